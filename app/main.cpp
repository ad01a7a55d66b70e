// DERVOLA: programa principal.
#include "platform/ui/Aplicacion.h"
#include "platform/ui/MarcasArranque.h"
#include "platform/ui/NavegadorWeb.h"
#include "lookup/RegistroConsultas.h"
#include "uikit/RegistroKit.h"
#include "workbench/designer/FrmDervola.h"

#include <QApplication>

int main(int argc, char** argv)
{
    ui::MarcaArranque("main");
    // Esquema de las páginas y contextos OpenGL compartidos (Qt::AA_ShareOpenGLContexts),
    // antes de la QApplication.
    RegistrarEsquemaNavegador();
    QApplication app(argc, argv);
    ui::MarcaArranque("qapplication");
    ui::PrepararAplicacion();
    if (!ui::ComprobarNavegador())
        return 1;
    RegistrarKitEnNucleo();
    RegistrarConsultasEnNucleo();
    QCoreApplication::setApplicationVersion(QStringLiteral(DERVOLA_VERSION));

    // La carga del formulario hace el arranque: lee la línea de comandos del proceso y, si
    // la conexión o el usuario no quedan listos, termina el programa adentro.
    ui::MarcaArranque("formulario");
    FrmDervola frm(nullptr, true);
    frm.Arrancar();
    return app.exec();
}
