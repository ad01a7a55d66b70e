#pragma once
// Diálogo de conexión: quien lo usa lo crea (corre su carga), llena sus cuadros,
// lo muestra en forma modal y lee Aceptar y los cuadros al volver. El usuario y la
// contraseña de la aplicación quedan en gUsuarioSistema y gPasswordSistema.
//
// Al lado de los cuadros lista las conexiones registradas de BASES.TXT (ModBases),
// registra la conexión que muestra y crea un acceso directo en el escritorio.
#include "core/ModBases.h"

#include <QDialog>
#include <initializer_list>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmAcceso : public QDialog
{
    Q_OBJECT

public:
    explicit frmAcceso(QWidget* parent = nullptr);

    QLineEdit* TxtUserId;
    QLineEdit* TxtUserPassword;
    QLineEdit* TxtDbName;
    QLineEdit* TxtServidor;
    QComboBox* CboPlataformaDB;   // "SQL Server", "ORACLE"
    QLineEdit* TxtPuerto;
    QListWidget* lstBases;        // conexiones registradas
    QPushButton* bcAceptar;       // "Conectar"
    QPushButton* bcCancelar;      // "Cancelar" (también Esc)
    QPushButton* CmdRegistrar;    // "Registrar"
    QPushButton* CmdLineaComando; // "Crear Acceso Directo"
    QLabel* Label7;               // "KIRO VEX"
    QLabel* Label8;               // dirección web del fabricante

    // Verdadero si se cerró con Conectar.
    bool Aceptar = false;

    // Valores de las conexiones registradas entre una operación y otra.
    EstadoBases Bases;

    // Dirección que muestra y abre Label8.
    static QString DireccionWeb();

    // Lo que hacen quienes lo usan antes de mostrarlo: la base y el servidor dados, el
    // usuario y la contraseña de la sesión, y la plataforma en su primera opción.
    void LlenarCuadros(const QString& DbName, const QString& Servidor);

    // Pone la indicación del cuadro cuando está en blanco o ya la muestra.
    void MensajeInicial(QLineEdit* cuadro);

    // Eventos.
    void bcAceptar_Click();
    void bcCancelar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void lstBases_Click();
    void lstBases_KeyPress();
    void lstBases_DblClick();
    void Label8_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

public:
    // Esc y el cierre de la ventana valen como Cancelar.
    void reject() override;

private:
    void Form_Load();
    // La indicación de cada cuadro ("" si no tiene).
    QString Indicacion(const QLineEdit* cuadro) const;
    // El cuadro muestra su indicación.
    bool MuestraIndicacion(const QLineEdit* cuadro) const;
    // Toda la indicación elegida, vista desde su comienzo (el cursor al principio).
    static void ElegirIndicacion(QLineEdit* cuadro);
    // El primero de esos cuadros que muestra su indicación recibe el foco, con ella elegida;
    // nullptr si ninguno la muestra.
    QLineEdit* EnfocarIndicacion(std::initializer_list<QLineEdit*> cuadros);
    // El texto del cuadro; "" mientras muestra su indicación.
    QString Valor(const QLineEdit* cuadro) const;
    // Enter en un cuadro lleva el foco al siguiente; en la contraseña, conecta.
    bool PasarFocoConEnter(QObject* objeto, QKeyEvent* evento);

    bool m_poniendoIndicacion = false;
    // Fila elegida en la lista cuando se apretó el ratón sobre ella.
    int m_filaAntesDelClic = -1;
};
