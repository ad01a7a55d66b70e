// dervola-articulos [--desde-consulta] [línea de comandos de la suite]: hace el arranque del
// programa con la línea de comandos (sin ella, el diálogo de conexión) y abre la ventana de
// alta de artículos como la abre un programa de la suite. Al cerrarse u ocultarse escribe
// lo que lee quien llama: pAceptar y CodArtNuevo.
#include "articles/form/FrmArtAlta.h"
#include "core/ModInicio.h"
#include "lookup/RegistroConsultas.h"
#include "platform/ado/Constantes.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/Aplicacion.h"
#include "platform/ui/NavegadorWeb.h"
#include "platform/vb/App.h"
#include "uikit/RegistroKit.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    RegistrarEsquemaNavegador();
    QApplication app(argc, argv);
    ui::PrepararAplicacion();
    if (!ui::ComprobarNavegador())
        return 1;
    RegistrarKitEnNucleo();
    RegistrarConsultasEnNucleo();

    // La opción es de este anfitrión; el arranque lee el resto como línea de la suite.
    QStringList argumentos = app.arguments().mid(1);
    const bool desdeConsulta = argumentos.removeAll(QStringLiteral("--desde-consulta")) > 0;
    vb::FijarCommand(argumentos.join(QLatin1Char(' ')));

    QString conexion;
    VerificaConexion(false, QString(), conexion, ado::adUseClient);

    FrmArtAlta frm;
    frm.DesdeConsulta = desdeConsulta;
    ui::Interaction().MostrarModal(&frm);

    QTextStream salida(stdout);
    salida << "pAceptar: " << (frm.pAceptar ? "True" : "False") << "\n"
           << "CodArtNuevo: " << frm.CodArtNuevo << Qt::endl;
    return 0;
}
