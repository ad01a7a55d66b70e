#pragma once
// Aviso de sí o no con la casilla "No volver a mostrar". Quien llama pone
// mensaje, lo muestra modal, lee Opcion (y Mostrar) cuando se oculta y lo descarga.
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

class frmMsgBox : public QWidget
{
    Q_OBJECT

public:
    explicit frmMsgBox(QWidget* parent = nullptr);

    bool Opcion = false;   // true: "Si"; false: "No" o cerrado
    QString mensaje;
    QString Titulo;        // no se usa: el título queda "Aviso al Usuario"
    short Espera = 0;      // no se usa
    bool Mostrar = true;   // false: el usuario pidió no volver a ver el aviso

    QLabel* lblTexto;
    QLabel* Image1;
    QPushButton* cmdSi;
    QPushButton* cmdNO;
    QCheckBox* chkMostrar;

    void Form_Load();
    void cmdSi_Click();
    void cmdNO_Click();
    void chkMostrar_Click();
    // Descarga: la próxima muestra vuelve a cargar.
    void Descargar();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_cargado = false;
};
