/*
 * Finds the icon files for each item, loads them or falls back to a built-in picture, and picks
 * which file matches the item's current state. BuscarCarpetaIconos yields a folder, AsignarIconos
 * turns folder and key into up to three paths, and LoadItemIcon settles between file and built-in
 * picture. Decoding goes through ImagenDeArchivo, which remembers images by path in a process-wide
 * table. Missing files are not errors here: paths come back empty, images null, and a message goes
 * to the debug receiver if one is set.
 */
#include "uikit/UtilVexIconos.h"

#include "uikit/ModUtilVexBar.h"
#include "platform/ui/Iconos.h"
#include "platform/vb/App.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace utilvex {

namespace {

// A function-local static is built on first use, so it can be called from the initialisation of
// other globals. The table and the switch below follow the same pattern; none of them is locked,
// so callers should stay on one thread.
std::function<void(const QString&)>& Receptor()
{
    static std::function<void(const QString&)> receptor;
    return receptor;
}

// Un ícono más grande que esto no se decodifica; la memoria guarda a lo sumo tantas imágenes.
constexpr int kLadoMaximo = 4096;
constexpr qsizetype kImagenesGuardadas = 256;

// An entry counts as current only while both the modification time and the size match the file on
// disk.
struct ImagenGuardada {
    QDateTime modificado;
    qint64 tamano = -1;
    QImage imagen;
};

bool& MemoriaActiva()
{
    static bool activa = true;
    return activa;
}

QHash<QString, ImagenGuardada>& Memoria()
{
    static QHash<QString, ImagenGuardada> memoria;
    return memoria;
}

// Un nombre hecho con una clave es un solo tramo dentro de su carpeta.
bool NombreSeguro(const QString& nombre)
{
    // Separators are refused because the name comes from an item key: a key A/B would give A/B.png
    // and take the lookup into a subfolder.
    return !nombre.isEmpty() && nombre != QLatin1String(".") && nombre != QLatin1String("..")
        && !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\')) && !nombre.contains(QChar(0));
}

// Archivo de la carpeta con ese nombre, sin distinguir mayúsculas; "" si no está.
QString ArchivoEnCarpeta(const QString& carpeta, const QString& nombre)
{
    if (!NombreSeguro(nombre))
        return {};
    const QString ruta = vb::BuscarArchivoSinMayusculas(carpeta, nombre);
    const QFileInfo info(ruta);
    // Drops a folder that happens to carry the name, as well as an empty result.
    return info.isFile() ? ruta : QString();
}

QString ConBarra(const QString& ruta)
{
    // An empty path would come out as "/", the root folder, which is why ModuleFolder tests for
    // empty before calling.
    QString r = ruta;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/');
}

// Subcarpeta (uno o más tramos) sin distinguir mayúsculas, con barra; "" si no existe.
QString SubcarpetaExistente(const QString& base, const QString& sub)
{
    if (base.isEmpty())
        return {};
    const QString ruta = vb::BuscarArchivoSinMayusculas(base, sub);
    return FolderExists(ruta) ? ConBarra(ruta) : QString();
}

} // namespace

void DebugLog(const QString& texto)
{
    // Text is dropped while no receiver is set. The DebugMode property is not consulted here.
    if (Receptor())
        Receptor()(texto);
}

// Replaces the previous receiver; passing an empty function turns the messages off.
void FijarReceptorDebug(std::function<void(const QString&)> receptor) { Receptor() = std::move(receptor); }

QString AddBackslash(const QString& ruta)
{
    const QString r = ruta.trimmed();
    // A blank path stays blank instead of becoming the root, so an unset ImageFolder fails
    // FolderExists and the search continues.
    if (r.isEmpty())
        return r;
    return (r.endsWith(QLatin1Char('\\')) || r.endsWith(QLatin1Char('/'))) ? r : r + QLatin1Char('/');
}

bool FolderExists(const QString& ruta)
{
    if (ruta.trimmed().isEmpty())
        return false;
    QString r = ruta.trimmed();
    // Outside Windows a backslash is an ordinary character in a name, so separators are unified
    // before the path is resolved.
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(vb::ResolverRutaSinMayusculas(r)).isDir();
}

QString ModuleFolder(const UtilVexEstado& e)
{
    // Null and empty differ: a null string means the folder was never set and the executable's
    // folder is used, while an empty one that is not null means there is no module folder.
    if (!e.moduleFolder.isNull())
        return e.moduleFolder.isEmpty() ? QString() : ConBarra(e.moduleFolder);
    const QString carpeta = QCoreApplication::applicationDirPath();
    return carpeta.isEmpty() ? QString() : ConBarra(carpeta);
}

// Order of preference: the configured folder, the three subfolders of the module folder, the
// module folder itself, then the same steps under the application path. The application path is
// reached only when the module folder is empty or does not exist, because an existing one ends the
// search even without icons in it. The result is never empty, but the last fallback may name a
// folder that does not exist.
QString BuscarCarpetaIconos(const UtilVexEstado& e)
{
    static const QStringList subcarpetas = {QStringLiteral("img_menu"), QStringLiteral("imagenes/img_menu"),
                                            QStringLiteral("images/img_menu")};
    const QString propia = AddBackslash(e.ImageFolder);
    if (FolderExists(propia))
        return ConBarra(vb::ResolverRutaSinMayusculas(propia));
    const QString m = ModuleFolder(e);
    for (const QString& sub : subcarpetas) {
        if (const QString c = SubcarpetaExistente(m, sub); !c.isEmpty())
            return c;
    }
    if (FolderExists(m))
        return ConBarra(m);
    const QString p = AgregarBarra(vb::App::Path());
    for (const QString& sub : subcarpetas) {
        if (const QString c = SubcarpetaExistente(p, sub); !c.isEmpty())
            return c;
    }
    if (FolderExists(p))
        return ConBarra(p);
    return ConBarra(p) + QStringLiteral("img_menu/");
}

QString IconFilePath(const QString& carpeta, const QString& clave)
{
    if (carpeta.isEmpty() || clave.isEmpty())
        return {};
    // With key GRABAR this looks for GRABAR.png in any mix of case, and returns an empty string if
    // there is none.
    return ArchivoEnCarpeta(carpeta, clave + QStringLiteral(".png"));
}

QString IconStateFilePath(const QString& carpeta, const QString& clave, const QString& estado)
{
    if (carpeta.isEmpty() || clave.isEmpty() || estado.isEmpty())
        return {};
    // Key GRABAR with state over gives GRABAR_over.png.
    return ArchivoEnCarpeta(carpeta, clave + QLatin1Char('_') + estado.toLower() + QStringLiteral(".png"));
}

void TakeBuiltinPictures(UtilVexEstado& e)
{
    // Copies only once: UseBuiltinIcon overwrites imagenCaja afterwards, and a second copy would
    // take those replacements for the original pictures.
    if (e.mBuiltinsTaken)
        return;
    // Los lugares 0 a 18 del control entregado no llevan imagen.
    for (int n = 0; n < 19; ++n)
        e.mBuiltinPictures[n] = n < static_cast<int>(e.lugares.size()) ? e.lugares[n].imagenCaja : QImage();
    e.mBuiltinsTaken = true;
}

void UseBuiltinIcon(UtilVexEstado& e, int i)
{
    if (i < 0 || i > e.mUpper || i >= static_cast<int>(e.lugares.size()))
        return;
    // Has to run before the assignment at the end, which may overwrite a picture not yet copied.
    TakeBuiltinPictures(e);
    int n = BuiltinIconIndex(e.items[i].mTag);
    // An unknown key takes the picture of its own position: in slot 3 it gets number 3. From slot
    // 19 on there is none, and the box keeps the picture it had.
    if (n < 0)
        n = i;
    e.items[i].mFilePicture = QImage();
    // Strokes persist until cleared, so a file icon drawn earlier would otherwise remain over the
    // built-in one.
    e.lugares[i].icono.dibujo.clear();
    if (n <= 18)
        e.lugares[i].imagenCaja = e.mBuiltinPictures[n];
}

void LoadItemIcon(UtilVexEstado& e, int i)
{
    if (i < 0 || i >= e.mCount)
        return;
    ItemVex& it = e.items[i];
    const QString tag = it.mTag;
    const QString f = it.mIconFile.trimmed();
    // Shared exit for each failure: it drops the file flag, and UseBuiltinIcon clears the loaded
    // picture, so no trace of an earlier file icon is left on the item.
    auto base = [&] {
        it.mHasFileIcon = false;
        UseBuiltinIcon(e, i);
    };
    try {
        if (f.isEmpty()) {
            base();
            DebugLog(QStringLiteral("Tag=") + tag + QStringLiteral(" sin PNG. Se usa icono base."));
            return;
        }
        if (!QFileInfo(f).isFile()) {
            base();
            DebugLog(QStringLiteral("Tag=") + tag + QStringLiteral(" PNG inexistente: ") + f + QStringLiteral(" | Se usa icono base."));
            return;
        }
        if (!f.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
            // Other formats are decoded now, so a damaged file is noticed here and replaced by the
            // built-in icon.
            const QImage imagen = LoadPictureFile(f);
            if (imagen.isNull()) {
                base();
                DebugLog(QStringLiteral("Tag=") + tag + QStringLiteral(" ERROR al cargar PNG: ") + f + QStringLiteral(" | Se usa icono base."));
            } else {
                it.mFilePicture = imagen;
                it.mHasFileIcon = true;
                DebugLog(QStringLiteral("Tag=") + tag + QStringLiteral(" cargado: ") + f);
            }
            return;
        }
        // El PNG se decodifica al dibujarlo.
        it.mHasFileIcon = true;
        // Discards a picture left from an earlier file. For a PNG the flag set above says only
        // that the file exists, not that it can be decoded.
        it.mFilePicture = QImage();
        DebugLog(QStringLiteral("Tag=") + tag + QStringLiteral(" PNG cargado: ") + f);
    } catch (const vb::VbError& error) {
        base();
        DebugLog(QStringLiteral("Tag=") + tag + QStringLiteral(" ERROR al cargar PNG: ") + f + QStringLiteral(" | ")
                 + QString::number(error.Number()) + QStringLiteral(" - ") + error.Description() + QStringLiteral(" | Se usa icono base."));
    } catch (const std::exception& error) {
        base();
        DebugLog(QStringLiteral("Tag=") + tag + QStringLiteral(" ERROR al cargar PNG: ") + f + QStringLiteral(" | ")
                 + QString::number(vb::vbErrNoEspecificado) + QStringLiteral(" - ") + QString::fromLocal8Bit(error.what())
                 + QStringLiteral(" | Se usa icono base."));
    }
}

void AsignarIconos(UtilVexEstado& e, int i, const QString& carpeta)
{
    if (i < 0 || i >= e.mCount)
        return;
    ItemVex& it = e.items[i];
    // An empty folder means no files at all: the three paths are cleared so that IconPathForState
    // cannot return one from a previous folder.
    if (carpeta.isEmpty()) {
        it.mIconFile.clear();
        it.mIconOverFile.clear();
        it.mIconDisFile.clear();
        it.mHasFileIcon = false;
        UseBuiltinIcon(e, i);
        return;
    }
    const QString k = it.mTag.toUpper();
    it.mIconFile = IconFilePath(carpeta, k);
    // The over and dis files are optional; an empty path makes IconPathForState fall through to
    // the main icon.
    it.mIconOverFile = IconStateFilePath(carpeta, k, QStringLiteral("over"));
    it.mIconDisFile = IconStateFilePath(carpeta, k, QStringLiteral("dis"));
    LoadItemIcon(e, i);
}

QStringList NombresTemaDeClave(const QString& clave)
{
    // Theme icon names listed in order of preference. The keys overlap with those of
    // BuiltinIconIndex but the tables are independent, so a new synonym such as CAJA for CAJERO
    // has to be added to both.
    static const std::vector<std::pair<QStringList, QStringList>> tabla = {
        {{"NUEVO"}, {"document-new"}},
        {{"BORRAR"}, {"edit-delete"}},
        {{"REPORTE"}, {"document-print", "x-office-document"}},
        {{"CONSULTAR"}, {"system-search", "edit-find"}},
        {{"PLANILLA", "EXCEL"}, {"x-office-spreadsheet"}},
        {{"CANCELAR"}, {"process-stop"}},
        {{"GRABAR"}, {"document-save"}},
        {{"CERRAR"}, {"window-close"}},
        {{"CLIENTE"}, {"avatar-default", "x-office-address-book"}},
        {{"PEDIDO"}, {"x-office-document", "text-x-generic"}},
        {{"REMITO"}, {"document-send", "mail-send"}},
        {{"CAJERO", "CAJA"}, {"accessories-calculator"}},
        {{"UNIDADNEGOCIO", "UNIDAD DE NEGOCIO", "CAMBIAR", "CHANGE"}, {"system-switch-user", "go-jump"}},
        {{"IMPORTAR"}, {"document-import", "document-open"}},
        {{"PROCESARIA", "PROCESAR IA", "PROCESAR CON IA", "PROCESAR CON I.A.", "AI"}, {"applications-science", "emblem-system"}},
        {{"PANTALLA"}, {"video-display"}},
        {{"IMPRESORA"}, {"printer", "document-print"}},
        {{"COMPARTIR"}, {"emblem-shared", "send-to", "mail-send"}},
        {{"AJUSTES"}, {"preferences-system", "emblem-system"}},
        {{"EJECUTAR"}, {"system-run", "media-playback-start"}},
        {{"FILES"}, {"system-file-manager", "folder"}},
        {{"SEARCH"}, {"system-search", "edit-find"}},
        {{"GIT"}, {"emblem-documents", "document-properties"}},
        {{"RUN"}, {"media-playback-start", "system-run"}},
        {{"EXT"}, {"application-x-addon", "system-software-install"}},
    };
    const QString k = clave.trimmed().toUpper();
    for (const auto& [claves, nombres] : tabla) {
        if (claves.contains(k))
            return nombres;
    }
    return {};
}

QIcon IconoTemaDeClave(const QString& clave)
{
    const QStringList nombres = NombresTemaDeClave(clave);
    return nombres.isEmpty() ? QIcon() : ui::IconoDelTema(nombres);
}

QString IconPathForState(const UtilVexEstado& e, int i)
{
    if (!e.EnUso(i))
        return {};
    const ItemVex& it = e.items[i];
    const bool habilitado = it.mEnabled && e.mBarEnabled;
    // Disabled wins over hover and active. A disabled item without a dis file gets the main icon,
    // never the over one.
    if (!it.mIconDisFile.isEmpty() && !habilitado)
        return it.mIconDisFile;
    if (!it.mIconOverFile.isEmpty() && habilitado && (i == e.mHover || i == e.mActive))
        return it.mIconOverFile;
    return it.mIconFile;
}

QImage ImagenDeArchivo(const QString& archivo)
{
    const QFileInfo info(archivo);
    if (!info.isFile())
        return {};
    const auto leer = [&] {
        QImageReader lector(archivo);
        // The format is taken from the content, so a JPEG saved with a .png name still loads.
        lector.setDecideFormatFromContent(true);
        // The size is asked for before decoding, so an oversized image costs no pixel memory: 5000
        // x 100 is refused, 4096 x 4096 passes. If the format cannot tell its size, the read goes
        // ahead.
        const QSize tamano = lector.size();
        if (tamano.isValid() && (tamano.width() > kLadoMaximo || tamano.height() > kLadoMaximo))
            return QImage();
        return lector.read();
    };
    if (!MemoriaActiva())
        return leer();
    const QString clave = info.absoluteFilePath();
    auto it = Memoria().find(clave);
    if (it != Memoria().end() && it->modificado == info.lastModified() && it->tamano == info.size())
        return it->imagen;
    // A failed read is stored too, as a null image, so a damaged file is not decoded again until
    // its time or size changes.
    ImagenGuardada guardada{info.lastModified(), info.size(), leer()};
    // Reaching 256 entries empties the whole table instead of evicting one, which bounds memory
    // without tracking use. Images already handed out stay valid because QImage shares its data by
    // reference count.
    if (Memoria().size() >= kImagenesGuardadas)
        Memoria().clear();
    Memoria().insert(clave, guardada);
    return guardada.imagen;
}

void UsarMemoriaImagenes(bool activa)
{
    MemoriaActiva() = activa;
    // Emptied on switching off, so that switching on again starts from fresh reads.
    if (!activa)
        Memoria().clear();
}

void VaciarMemoriaImagenes() { Memoria().clear(); }

QImage LoadPictureFile(const QString& archivo)
{
    const QString f = archivo.trimmed();
    if (f.isEmpty())
        return {};
    const QImage imagen = ImagenDeArchivo(f);
    if (!imagen.isNull())
        return imagen;
    return LoadPngAsPicture(f);
}

QImage LoadPngAsPicture(const QString& archivo)
{
    const QString f = archivo.trimmed();
    // Checks the name only; the content is judged later by the reader, and other extensions give a
    // null image.
    if (!f.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return {};
    return ImagenDeArchivo(f);
}

} // namespace utilvex
