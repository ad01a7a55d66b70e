/*
 * Replaces the Windows font families that forms ask for with free fonts, at two levels.
 * RegistrarSustitucionesFuentes gives Qt a list of replacements per family, and
 * PrepararFuentesConocidas builds a private fontconfig setup that exposes only a fixed set of font
 * files. Each can be used without the other, but the second works through an environment variable,
 * so it has to run before fontconfig is first loaded, which in practice means before the
 * QApplication is created.
 */
#include "platform/ui/Fuentes.h"

#include "platform/vb/ArchivoSeguro.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>

namespace ui {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSansAngosta = QStringLiteral("Liberation Sans Narrow");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");
const QString kDejaVu = QStringLiteral("DejaVu Sans");

// Carpeta de cada paquete de fuentes y los archivos que se toman de ella.
struct ArchivosPaquete
{
    // Used only in the error text, to tell which package a missing file belongs to.
    const char* paquete;
    const char* carpeta;
    std::vector<const char*> archivos;
};

const std::vector<ArchivosPaquete>& Paquetes()
{
    static const std::vector<ArchivosPaquete> paquetes{
        {"fonts-liberation", "/usr/share/fonts/truetype/liberation",
         {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
          "LiberationSans-BoldItalic.ttf", "LiberationSansNarrow-Regular.ttf", "LiberationSansNarrow-Bold.ttf",
          "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationMono-Regular.ttf",
          "LiberationMono-Bold.ttf"}},
        {"fonts-crosextra-carlito", "/usr/share/fonts/truetype/crosextra",
         {"Carlito-Regular.ttf", "Carlito-Bold.ttf"}},
        // Flechas y símbolos que las Liberation no tienen (▲ ▼ ↻).
        {"fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}},
    };
    return paquetes;
}

} // namespace

const std::vector<std::pair<QString, QStringList>>& SustitucionesFuentes()
{
    // Order is preference: the first family is tried first and the rest are fallbacks. The
    // Liberation and Carlito fonts share the character widths of Arial, Times New Roman, Courier
    // New and Calibri, which keeps text fitting in forms laid out for those. Verdana is the one
    // row that starts with DejaVu Sans.
    static const std::vector<std::pair<QString, QStringList>> tabla{
        {QStringLiteral("Arial"), {kSans, kDejaVu}},
        {QStringLiteral("Helvetica"), {kSans, kDejaVu}},
        {QStringLiteral("MS Sans Serif"), {kSans, kDejaVu}},
        {QStringLiteral("Microsoft Sans Serif"), {kSans, kDejaVu}},
        {QStringLiteral("MS Shell Dlg"), {kSans, kDejaVu}},
        {QStringLiteral("MS Shell Dlg 2"), {kSans, kDejaVu}},
        {QStringLiteral("Segoe UI"), {kSans, kDejaVu}},
        {QStringLiteral("Tahoma"), {kSans, kDejaVu}},
        {QStringLiteral("Verdana"), {kDejaVu, kSans}},
        {QStringLiteral("Arial Narrow"), {kSansAngosta, kSans}},
        {QStringLiteral("Calibri"), {QStringLiteral("Carlito"), kSans}},
        {QStringLiteral("Times New Roman"), {kSerif}},
        {QStringLiteral("Times"), {kSerif}},
        {QStringLiteral("Courier New"), {kMono}},
        {QStringLiteral("Courier"), {kMono}},
        {QStringLiteral("Consolas"), {kMono}},
        {QStringLiteral("Lucida Console"), {kMono}},
    };
    return tabla;
}

void RegistrarSustitucionesFuentes()
{
    for (const auto& [familia, reemplazos] : SustitucionesFuentes()) {
        // insertSubstitutions adds to the end of an existing list, so an earlier entry would stay
        // ahead of these.
        QFont::removeSubstitutions(familia);
        QFont::insertSubstitutions(familia, reemplazos);
    }
}

QFont FuenteFormularios()
{
    QFont fuente(QStringLiteral("MS Sans Serif"));
    // The fraction matters: 8.25 points are exactly 11 pixels at 96 dpi (8.25 x 96 / 72), while 8
    // points would give 10.67.
    fuente.setPointSizeF(8.25);
    return fuente;
}

void FijarFuentePorOmision()
{
    // Reaches widgets that set no font of their own; the family name still depends on the
    // substitutions to be resolved.
    QApplication::setFont(FuenteFormularios());
}

QStringList ArchivosFuentesConocidas()
{
    QStringList rutas;
    for (const ArchivosPaquete& p : Paquetes())
        for (const char* archivo : p.archivos)
            rutas << QString::fromLatin1(p.carpeta) + QLatin1Char('/') + QString::fromLatin1(archivo);
    return rutas;
}

bool PrepararFuentesConocidas(const QString& carpeta, QString* error)
{
    const QString fuentes = carpeta + QStringLiteral("/fuentes");
    const QString cache = carpeta + QStringLiteral("/cache");
    if (!QDir().mkpath(fuentes) || !QDir().mkpath(cache)) {
        if (error)
            *error = QStringLiteral("no se pudo crear %1").arg(carpeta);
        return false;
    }
    for (const ArchivosPaquete& p : Paquetes()) {
        for (const char* archivo : p.archivos) {
            const QString origen = QString::fromLatin1(p.carpeta) + QLatin1Char('/') + QString::fromLatin1(archivo);
            // The first missing file ends the preparation; links made before it stay and are
            // reused by the next run.
            if (!QFileInfo::exists(origen)) {
                if (error)
                    *error = QStringLiteral("falta %1 (paquete %2)").arg(origen, QString::fromLatin1(p.paquete));
                return false;
            }
            const QString enlace = fuentes + QLatin1Char('/') + QString::fromLatin1(archivo);
            // An existing link is kept, because QFile::link does not overwrite.
            if (!QFileInfo::exists(enlace) && !QFile::link(origen, enlace)) {
                if (error)
                    *error = QStringLiteral("no se pudo enlazar %1").arg(origen);
                return false;
            }
        }
    }

    // No system configuration is included, so fonts installed elsewhere stay out of view.
    QString conf = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n");
    // Escaping keeps a path with an ampersand from breaking the XML. Passing both values in one
    // arg call keeps a %2 inside the first path from being taken as a placeholder.
    conf += QStringLiteral("  <dir>%1</dir>\n  <cachedir>%2</cachedir>\n").arg(fuentes.toHtmlEscaped(), cache.toHtmlEscaped());
    const std::pair<const char*, QString> genericas[] = {
        {"sans-serif", kSans}, {"serif", kSerif}, {"monospace", kMono}};
    // DejaVu Sans comes second in each alias to supply symbols the first family lacks.
    for (const auto& [generica, familia] : genericas)
        conf += QStringLiteral("  <alias binding=\"same\"><family>%1</family><prefer><family>%2</family>"
                               "<family>%3</family></prefer></alias>\n")
                    .arg(QString::fromLatin1(generica), familia, kDejaVu);
    // Una familia que no está cae en la genérica sin serifa.
    conf += QStringLiteral("  <match target=\"pattern\">\n"
                           "    <test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>sans-serif</string></test>\n"
                           "    <test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>serif</string></test>\n"
                           "    <test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>monospace</string></test>\n"
                           "    <edit name=\"family\" mode=\"append_last\"><string>sans-serif</string></edit>\n"
                           "  </match>\n");
    conf += QStringLiteral("</fontconfig>\n");

    const QString ruta = carpeta + QStringLiteral("/fonts.conf");
    if (!vb::ReemplazarArchivo(ruta, conf.toUtf8())) {
        if (error)
            *error = QStringLiteral("no se pudo escribir %1").arg(ruta);
        return false;
    }
    // Set last, so a failure above leaves the process with the font setup it had.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(ruta));
    return true;
}

} // namespace ui
