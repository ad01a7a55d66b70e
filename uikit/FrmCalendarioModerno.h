#pragma once
// Selector de fecha: un mes en 42 casillas bajo el mes, el año y "Hoy". Un
// doble clic o Enter sobre un día deja la fecha "dd/mm/yyyy" en FechaCalendario
// y descarga el diálogo.
#include <QString>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

class FrmCalendarioModerno : public QWidget
{
    Q_OBJECT

public:
    explicit FrmCalendarioModerno(QWidget* parent = nullptr);

    // Fecha elegida en esta muestra; "" si se cerró sin elegir.
    QString FechaCalendario;

    QFrame* Frame1;
    QComboBox* CmbMes;
    QComboBox* CmbAño;
    QPushButton* CmdHoy;
    QLabel* LblDesc[7];
    QPushButton* OptDia[42];

    void Form_Load();
    void CargarMesAño();
    void ArmarAlmanaque(int mes, int anio);
    void Seleccionar(int indice);
    int IndCaption(const QString& valor) const;
    static int CantidadDeDiasDelmes(int mes, int anio);
    static QString NombreMes(int mes);
    // Ancho de ventana en el que ese título se ve entero en la barra de título.
    static int AnchoParaTitulo(const QString& titulo);
    static int Nromes(const QString& nombre);

    // Eventos, con los códigos de tecla de VB.
    void OptDia_Click(int indice);
    void OptDia_DblClick(int indice);
    void Form_KeyPress(int KeyAscii);
    void CmbMes_Click();
    void CmbAnio_Click();
    void CmbAnio_KeyPress(int& KeyAscii);
    void CmdHoy_Click();
    // Descarga: la próxima muestra vuelve a cargar.
    void Descargar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ColorearCelda(int indice);
    void AjustarAnchoAlTitulo();
    bool m_clicActivo = false;
    bool m_cargado = false;
};
