// DERVOLA: programa principal.
#include "core/BarraEstado.h"
#include "core/ModBarraEstado.h"
#include "core/ModGlobal.h"
#include "core/ModInicio.h"
#include "platform/ado/Constantes.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/NavegadorWeb.h"
#include "platform/vb/App.h"
#include "lookup/RegistroConsultas.h"
#include "uikit/RegistroKit.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    RegistrarEsquemaNavegador();
    QApplication app(argc, argv);
    RegistrarKitEnNucleo();
    RegistrarConsultasEnNucleo();
    QCoreApplication::setApplicationVersion(QStringLiteral(DERVOLA_VERSION));

    // El arranque lee la línea de comandos del proceso; si la conexión o el usuario no
    // quedan listos, termina el programa adentro.
    QString conexion;
    VerificaConexion(false, QString(), conexion, ado::adUseClient);

    // Ventana principal provisoria hasta que exista FrmDervola: el título del programa y
    // la barra de estado con la sesión.
    QMainWindow ventana;
    ventana.setObjectName(QStringLiteral("FrmDervola"));
    ventana.setWindowTitle(vb::App::Title());
    auto* sbStatusBar = new BarraEstado(&ventana);
    ventana.setStatusBar(sbStatusBar);
    ventana.resize(1024, 700);
    gUtil->CentrarFormulario(&ventana);
    ventana.show();
    ConfiguraBarraEstado(*sbStatusBar, QString());
    return app.exec();
}
