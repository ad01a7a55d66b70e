// Llenado de la barra de estado de la ventana principal con los datos de la sesión.
#include "core/ModBarraEstado.h"

#include "core/BarraEstado.h"
#include "core/ModCaja.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Pasos.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <iterator>

namespace {

// Parte del ancho de la barra de cada panel, en el orden de sus índices.
constexpr double kPartes[] = {0.05, 0.15, 0.15, 0.15, 0.1, 0.1, 0.3};

} // namespace

VersionPrograma VersionDelPrograma()
{
    const QStringList partes = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    VersionPrograma version;
    version.Major = partes.value(0).toInt();
    version.Minor = partes.value(1).toInt();
    version.Revision = partes.value(2).toInt();
    return version;
}

void ConfiguraBarraEstado(BarraEstado& Barra, const QString& Mensaje)
{
    long ancho = 0;
    QString descripcion;

    // Cada paso con los errores ignorados: el que falla se saltea.
    vb::Pasos pasos(vb::Pasos::IgnorarTodo);
    pasos << [&] { ancho = std::lround(Barra.Width()); };
    pasos << [&] { Barra.Panels(QStringLiteral("MENSAJE")).Text(Mensaje); };
    pasos << [&] {
        if (!Barra.Panels(QStringLiteral("SERVER")).Text().isEmpty())
            vb::Pasos::Salir();
    };
    for (int indice = 1; indice <= int(std::size(kPartes)); ++indice)
        pasos << [&, indice] { Barra.Panels(indice).Width(std::lround(ancho * kPartes[indice - 1])); };

    pasos << [&] { Barra.Panels(QStringLiteral("SERVER")).Text(QStringLiteral("Srv: ") + gDBPrincipal->gServidor); };
    pasos << [&] {
        const QString usuario = vb::Trim(gUsuarioSistema).isEmpty() ? gDBPrincipal->gUsuario : gUsuarioSistema;
        Barra.Panels(QStringLiteral("USUARIO")).Text(QStringLiteral("Uid: ") + usuario);
    };
    pasos << [&] { Barra.Panels(QStringLiteral("BASEDEDATOS")).Text(QStringLiteral("Db: ") + gDBPrincipal->gDBName); };

    // La caja de la sesión, dada de alta en la tabla misma si falta.
    pasos << [&] { descripcion = AseguraCajaSesion(); };
    pasos << [&] { Barra.Panels(QStringLiteral("CAJA")).Text(gCaja + QStringLiteral(" ") + descripcion); };

    pasos << [&] {
        const VersionPrograma version = VersionDelPrograma();
        Barra.Panels(QStringLiteral("VERSION"))
            .Text(QStringLiteral("V.") + QString::number(version.Major) + QStringLiteral(".")
                  + QString::number(version.Minor) + QStringLiteral(".") + QString::number(version.Revision));
    };
    for (const char* clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"})
        pasos << [&Barra, clave] {
            PanelBarra& panel = Barra.Panels(QString::fromLatin1(clave));
            panel.ToolTipText(panel.Text());
        };
    pasos.Ejecutar();
}
