#pragma once
// Consulta en lista: corre una sentencia, muestra sus filas con un cuadro de
// búsqueda sobre cada columna y deja la fila elegida (o las marcadas) en
// ValorDevuelto y Valores. Quien la usa pone los miembros, la muestra modal,
// lee la respuesta cuando se oculta y la descarga (Form_Unload) y libera.
// Con sql vacío no lee nada: quien la usa agrega columnas y filas.
#include "platform/vb/Coleccion.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
namespace ado {
class Recordset;
}
namespace ui {
class ColumnHeader;
class ListItem;
class ListView;
} // namespace ui

class Lib_FrmCons3 : public QWidget
{
public:
    explicit Lib_FrmCons3(QWidget* padre = nullptr);
    ~Lib_FrmCons3() override;

    // Miembros en el orden de la interfaz.
    vb::Variant StkNivel1;
    vb::Variant StkNivel2;
    vb::Variant StkNivel3;
    vb::Variant StkNivel4;
    QString MuestraStock;
    QString sql;
    QString CampoDevuelto;
    std::shared_ptr<vb::Collection> CmpsDevueltos;
    bool CheckBoxes = false;
    QString gConnString;
    vb::Variant ValorDevuelto;
    QString FiltroInicial;
    QString CampoBusqueda;
    bool OrdenarPorLwv = false;
    std::shared_ptr<vb::Collection> Valores;
    std::shared_ptr<vb::Collection> Cantidades;
    bool UsaCantidades = false;
    QString ValoresDefault;
    bool CfgUsaConsultaLIKE = false;
    bool GrabarCfg = false;
    bool UsarUDBC = false;

    // Controles.
    QPushButton* CmdNuevo;
    QLabel* Label1;
    QPushButton* CmdTodos;
    QWidget* picFields;
    std::vector<QComboBox*> CmbSearch;
    ui::ListView* ListView1;
    QScrollBar* HScroll1;
    QFrame* Frame1;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;
    QPushButton* CmdNueva;

    // Métodos públicos.
    void CalcularAncho();
    void Leer(int Cdesde, bool Cuantas);
    void Encolumnar();
    void OrdenarPorFecha(const QString& Cual);
    // Índice (desde 1) de la primera fila cuyo valor en la columna Cual (0: el texto de la
    // fila) empieza con QueValor, sin blancos a los lados y sin distinguir mayúsculas; 0 si no hay.
    int Busqueda(int Cual, const QString& QueValor) const;
    // Número (desde 1) del primer encabezado igual a Columna; 0 si no hay.
    int IndiceColumna(const QString& Columna) const;

    // Carga (la primera muestra, o quien toca la lista antes); F5, "&Nueva Busqueda" y el
    // orden por fecha la vuelven a correr.
    void AsegurarCargado();
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void HScroll1_Change();

    // Búsqueda, teclas, orden y elección.
    void CmbSearch_Change(int Index);
    void CmbSearch_GotFocus(int Index);
    void CmbSearch_LostFocus(int Index);
    void CmbSearch_KeyDown(int Index, int& KeyCode, int Shift);
    void ListView1_KeyDown(int& KeyCode, int Shift);
    void ListView1_ColumnClick(ui::ColumnHeader* ColumnHeader);
    void Form_KeyDown(int& KeyCode, int Shift);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void CmdNuevo_Click();
    void CmdTodos_Click();

    // Nombre de la tabla de la sentencia (clave del archivo de anchos y de "N&uevo").
    QString NombreTabla() const { return m_NombreTabla; }
    int IndiceBusqueda() const { return m_IndiceBusqueda; }
    // Valor de la fila en la columna de ese encabezado; fuera: "valor" sin cambios.
    bool ValorDeColumna(const ui::ListItem* fila, const QString& encabezado, QString& valor) const;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QComboBox* NuevoCuadroBusqueda();
    void LeerAnchosColumnas();
    void GrabarAnchosColumnas();
    bool AnchosAlContenido();
    double AnchoColumnas() const;
    void RangoHScroll1();
    QString ColorStock(ado::Recordset& rs) const;
    bool PreMarcada(const QString& valor) const;
    void NuevaConsulta(int Index);
    void Cantidad(int KeyCode, int Shift);
    void InformarFaltante();
    QString ProgramaNuevo(QString& argumento) const;

    bool m_cargado = false;
    bool m_EsArticulo = false;
    QString m_SqlOriginal;
    QString m_NombreTabla;
    int m_IndiceBusqueda = 0;
    // Columnas (desde 0) cuyo ancho vino del archivo de anchos.
    std::vector<bool> m_anchoGuardado;
    // Letras del ancho más grande de una columna ("@10" suma 10).
    int m_topeLetras = 60;
    std::unique_ptr<ado::Recordset> m_rs;
};
