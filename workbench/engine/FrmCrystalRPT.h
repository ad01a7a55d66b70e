#pragma once
// Reportes personalizados (F12 del formulario principal): el archivo de reporte de la consulta
// abierta, los parámetros de su fórmula de selección, la vista previa y la impresión, el diseño
// con el programa del escritorio y el ancla en el menú de reportes.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
namespace ui {
class MSHFlexGrid;
}

// Lo que el diálogo lee del formulario principal y lo que le devuelve al cerrarse.
struct ConsultaReporte
{
    QString script;       // txtscript
    QString clave;        // CLAVE
    QString grupo;        // GRUPO
    QString rutaArchivo;  // archivo de reporte de la consulta
    bool alMenu = false;
    long idScript = -1;   // ID de la consulta guardada (-1 sin guardar)
    // GridTConsultas desde la fila 1: parámetro, tabla y campo de retorno.
    std::vector<std::array<QString, 3>> tablasConsulta;
    // Cabecera del diseñador: tabla, columnas elegidas y las cajas de agrupar, totalizar y
    // ordenar ("Rubro , Articulo").
    QString tabla;
    QStringList columnas;
    QString camposGrupo, camposTotaliza, camposOrdenar;
};

struct DefinicionReporte;

// Definición de reporte de la consulta: título su nombre; origen la tabla del FROM del script
// (la de la fórmula de selección) o la del diseñador; las columnas de la lista del SELECT
// (ninguna, es decir todas, con "*" o con una expresión en la lista; sin script, las del
// diseñador); grupos, totales y orden de la cabecera.
DefinicionReporte DefinicionDeConsulta(const ConsultaReporte& consulta);

// Muestra el diálogo modal y deja en la consulta el archivo y el ancla elegidos.
void MostrarReportesPersonalizados(ConsultaReporte& consulta);

class FrmCrystalRPT : public QDialog
{
    Q_OBJECT

public:
    explicit FrmCrystalRPT(const ConsultaReporte& consulta, QWidget* parent = nullptr);

    QPushButton* CmdDiseño;
    QPushButton* cmdPantalla;
    QPushButton* cmdImprimir;
    QPushButton* cmdConsultar;
    QPushButton* cmdSalir;
    QPushButton* cmdExaminar;
    // 0 "Ubicacion" (el archivo), 1 "Nombre" (la consulta), 2 "Formula".
    QList<QWidget*> txtFields;
    QTabWidget* SSTab1;
    ui::MSHFlexGrid* GridParametros;
    QLineEdit* txtEdit;
    QCheckBox* chkAlMenu;

    void Form_Load();
    // Teclas que el formulario ve antes que sus controles: F1, F2, F3, F5 y Esc.
    bool Form_KeyDown(int KeyCode);

    void CmdDiseño_Click();
    void cmdPantalla_Click();
    void cmdImprimir_Click();
    void cmdConsultar_Click();
    void cmdSalir_Click();
    void cmdExaminar_Click();
    void SSTab1_Click(int solapa);
    void chkAlMenu_Click();

    // Copia el archivo entero; false si falta el origen (con su aviso) o si la copia falla.
    bool CopyFile(const QString& origen, const QString& destino);
    void EliminaReporte();

    // Editor de celda de la grilla.
    void MsflexGridEdt(int KeyAscii);
    void EditKeyCode(int KeyCode, int Shift);
    void TextPropiedades(QWidget* editor, int columna);
    void MsflexKey(int KeyCode);
    void GridParametros_EnterCell();
    void GridParametros_GotFocus();
    // Carácter escrito en el editor: sus atributos y el filtro de teclas (0 lo descarta).
    void txtEdit_KeyPress(int& KeyAscii);

    // Textos de las cajas por su campo de datos.
    QString Campo(const QString& campoDatos) const;
    void Campo(const QString& campoDatos, const QString& texto);
    QPlainTextEdit* CajaFormula() const;

    QWidget* ControlActivo = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;

private:
    void InicializaGrillaParametros();
    void AnchosGrillaParametros();
    void CargaParametrosFormula();
    void DisenoReporte();
    void EmitirReporte(bool imprimir);
    void ConfirmarEditor();
    void AnclarEnMenu(bool anclar);
    // Completa con la consulta una definición sin origen; false (con su aviso) si no se pudo.
    bool CompletarDefinicion(const QString& ruta);
    void AbrirEnDisenador(const QString& ruta);

    ConsultaReporte m_consulta;
    bool CargandoMenu = false;
};

// ID de la consulta guardada con ese código (MARCA 'CL'); -1 si no está.
long IdConsultaGuardada(const QString& clave);
