/*
 * Provides the parts of the interaction service that are the same whichever implementation is
 * installed: the process-wide instance, the reading of VB message box styles and dialog filters,
 * and the search for programs on disk. Shell cuts its command line with SepararComando, which
 * tries candidate names through ResolverPrograma, and then hands both halves to the virtual
 * IniciarPrograma, so the installed object decides what launching means. The instance is created
 * on first use and can be replaced later.
 */
#include "platform/ui/Interaccion.h"

#include "platform/ui/EntradaRetenida.h"
#include "platform/ui/InteraccionQt.h"
#include "platform/vb/App.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

namespace ui {

namespace {

std::unique_ptr<Interaccion>& Instancia()
{
    static std::unique_ptr<Interaccion> instancia;
    return instancia;
}

// Only leading spaces go; tabs and trailing blanks stay, so arguments are otherwise passed on as
// written.
QString SinBlancosIniciales(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' '))
        ++i;
    return texto.mid(i);
}

// Archivo existente con esa ruta, sin distinguir mayúsculas ("" si no hay).
QString ArchivoExistente(const QString& ruta)
{
    const QString real = vb::ResolverRutaSinMayusculas(ruta);
    return QFileInfo(real).isFile() ? real : QString();
}

} // namespace

QList<int> RespuestasDeEstilo(int estilo)
{
    // Icon and default button bits are masked off first: 36 (vbYesNo + vbQuestion) leaves 4 and
    // gives {vbYes, vbNo}.
    switch (BotonesDeEstilo(estilo)) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

int RespuestaEscape(int estilo)
{
    const QList<int> respuestas = RespuestasDeEstilo(estilo);
    if (respuestas.contains(vbCancel))
        return vbCancel;
    if (respuestas == QList<int>{vbOK})
        return vbOK;
    // vbAbortRetryIgnore and vbYesNo end here: neither has Cancel nor a lone OK.
    return 0;
}

QString TituloAplicacion()
{
    return vb::App::Title();
}

void EstablecerTituloAplicacion(const QString& titulo)
{
    vb::App::SetTitle(titulo);
}

QString TituloEfectivo(const QString& titulo)
{
    return titulo.isEmpty() ? TituloAplicacion() : titulo;
}

QString FiltroVbAQt(const QString& filtroVb)
{
    if (filtroVb.isEmpty())
        return {};
    const QStringList partes = filtroVb.split(QLatin1Char('|'));
    QStringList filtros;
    // Parts are read in pairs, so a last description without its pattern is dropped, and a text
    // with no bar gives an empty filter.
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QStringList patrones;
        const QStringList crudos = partes.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& crudo : crudos) {
            const QString patron = crudo.trimmed();
            if (patron.isEmpty())
                continue;
            // Los diálogos nativos distinguen mayúsculas; se ofrecen ambas formas.
            for (const QString& variante : {patron, patron.toLower(), patron.toUpper()}) {
                // "*.txt" gives "*.txt *.TXT", while "*.*" has no case and appears once.
                if (!patrones.contains(variante))
                    patrones << variante;
            }
        }
        if (patrones.isEmpty())
            continue;
        filtros << partes.at(i).trimmed() + QStringLiteral(" (") + patrones.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filtros.join(QStringLiteral(";;"));
}

QString ResolverPrograma(const QString& ruta)
{
    if (ruta.trimmed().isEmpty())
        return {};
    const QFileInfo info(ruta);
    if (info.isFile())
        return info.filePath();

    QString sinExe;
    if (ruta.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        sinExe = ruta.left(ruta.size() - 4);

    const bool conCarpeta = ruta.contains(QLatin1Char('/'));
    const QString base = conCarpeta ? ruta : QDir::current().filePath(ruta);
    QString hallado = ArchivoExistente(base);
    // The full name goes before the one without ".exe" in each place, so "visor.exe" wins over
    // "visor" when both exist.
    if (hallado.isEmpty() && !sinExe.isEmpty())
        hallado = ArchivoExistente(conCarpeta ? sinExe : QDir::current().filePath(sinExe));
    // A path with a folder is never looked up in the PATH.
    if (conCarpeta)
        return hallado;

    // Sin carpeta: también el PATH.
    if (hallado.isEmpty())
        hallado = QStandardPaths::findExecutable(ruta);
    if (hallado.isEmpty() && !sinExe.isEmpty())
        hallado = QStandardPaths::findExecutable(sinExe);
    return hallado;
}

ComandoSeparado SepararComando(const QString& comando)
{
    const QString texto = SinBlancosIniciales(comando);
    if (texto.startsWith(QLatin1Char('"'))) {
        const qsizetype cierre = texto.indexOf(QLatin1Char('"'), 1);
        // With no closing quote, all the rest is the program and there are no arguments.
        if (cierre < 0)
            return {texto.mid(1), {}};
        return {texto.mid(1, cierre - 1), SinBlancosIniciales(texto.mid(cierre + 1))};
    }
    // Sin comillas: el primer corte en un blanco que nombra un programa existente.
    for (qsizetype i = texto.indexOf(QLatin1Char(' ')); i >= 0; i = texto.indexOf(QLatin1Char(' '), i + 1)) {
        // For "/opt/mi visor -n 3" it tries "/opt/mi", then "/opt/mi visor"; if the second exists,
        // the arguments are "-n 3".
        if (!ResolverPrograma(texto.left(i)).isEmpty())
            return {texto.left(i), SinBlancosIniciales(texto.mid(i + 1))};
    }
    // The loop only tests text that ends before a space, so the whole line still has to be tried.
    if (!ResolverPrograma(texto).isEmpty())
        return {texto, {}};
    const qsizetype blanco = texto.indexOf(QLatin1Char(' '));
    if (blanco < 0)
        return {texto, {}};
    return {texto.left(blanco), SinBlancosIniciales(texto.mid(blanco + 1))};
}

void Interaccion::Mostrar(QWidget* formulario)
{
    if (!formulario)
        return;
    // show() does nothing on a form already visible; raise and activateWindow bring that one to
    // the front.
    formulario->show();
    formulario->raise();
    formulario->activateWindow();
}

long Interaccion::Shell(const QString& comando, int estiloVentana)
{
    const ComandoSeparado partes = SepararComando(comando);
    return IniciarPrograma(partes.programa, partes.argumentos, estiloVentana);
}

void Interaccion::DoEvents()
{
    AtenderEventosPendientes();
}

Interaccion& Interaction()
{
    auto& instancia = Instancia();
    if (!instancia)
        instancia = std::make_unique<InteraccionQt>();
    return *instancia;
}

void EstablecerInteraccion(std::unique_ptr<Interaccion> interaccion)
{
    // The previous service is destroyed here, so references obtained earlier from Interaction()
    // stop being valid. Installing a null pointer makes the next Interaction() create the Qt one.
    Instancia() = std::move(interaccion);
}

} // namespace ui
