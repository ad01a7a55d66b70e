// DERVOLA: programa principal.
#include "platform/ui/NavegadorWeb.h"
#include "lookup/RegistroConsultas.h"
#include "uikit/RegistroKit.h"
#include "workbench/designer/FrmDervola.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    // Esquema de las páginas y contextos OpenGL compartidos (Qt::AA_ShareOpenGLContexts),
    // antes de la QApplication.
    RegistrarEsquemaNavegador();
    QApplication app(argc, argv);
    // Fusion dibuja las paletas tal como las pone el estilo común.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    RegistrarKitEnNucleo();
    RegistrarConsultasEnNucleo();
    QCoreApplication::setApplicationVersion(QStringLiteral(DERVOLA_VERSION));

    // La carga del formulario hace el arranque: lee la línea de comandos del proceso y, si
    // la conexión o el usuario no quedan listos, termina el programa adentro.
    FrmDervola frm;
    frm.Form_Load();
    frm.showMaximized();
    return app.exec();
}
