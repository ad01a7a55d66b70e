#include "platform/ui/AccesoDirecto.h"

#include "platform/vb/ArchivoSeguro.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ui {

namespace {

// Valor de texto de un archivo .desktop.
QString ValorDesktop(const QString& texto)
{
    QString valor;
    for (const QChar c : texto) {
        if (c == QLatin1Char('\\'))
            valor += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            valor += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            valor += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            valor += QLatin1String("\\r");
        else
            valor += c;
    }
    return valor;
}

// Argumento de la línea Exec de un archivo .desktop: entre comillas, con \ " ` $
// precedidos de \, "%" como "%%" (no es código de campo) y luego el escape de los
// valores de texto del archivo (\\, \n, \t, \r). Así ningún texto agrega argumentos.
QString ArgumentoExec(const QString& argumento)
{
    QString citado;
    for (const QChar c : argumento) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            citado += QLatin1Char('\\');
        citado += c;
    }
    citado = QLatin1Char('"') + citado + QLatin1Char('"');
    citado.replace(QLatin1String("%"), QLatin1String("%%"));
    return ValorDesktop(citado);
}

} // namespace

QString CarpetaEscritorio()
{
    const QString escritorio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (escritorio.isEmpty())
        throw vb::VbError(76, QStringLiteral("No se encontró la carpeta del escritorio"));
    return escritorio;
}

void GrabarAccesoDirecto(const QString& ruta, const QString& programa, const QString& argumentos)
{
    // La línea de comandos va entera como un solo argumento; la carpeta del programa
    // se pasa cuando no es la del ejecutable.
    QString exec;
    const QString carpeta = qEnvironmentVariable("DERVOLA_HOME");
    if (!carpeta.isEmpty())
        exec = QStringLiteral("env ") + ArgumentoExec(QStringLiteral("DERVOLA_HOME=") + carpeta) + QStringLiteral(" ");
    exec += ArgumentoExec(programa) + QStringLiteral(" ") + ArgumentoExec(argumentos);
    const QString nombre = QFileInfo(ruta).completeBaseName();
    const QString contenido = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=")
        + ValorDesktop(nombre) + QStringLiteral("\nExec=") + exec + QStringLiteral("\nIcon=") + ValorDesktop(programa)
        + QStringLiteral("\nTerminal=false\n");

    QDir().mkpath(QFileInfo(ruta).absolutePath());
    vb::ArchivoSeguro archivo(ruta);
    if (!archivo.Abrir())
        throw vb::VbError(75, QStringLiteral("No se pudo crear el archivo ") + ruta);
    if (!archivo.Escribir(contenido.toUtf8()) || !archivo.Confirmar())
        throw vb::VbError(75, QStringLiteral("No se pudo grabar el archivo ") + ruta);
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace ui
