// Miniaturas y rutas de las imágenes de los artículos.
#include "articles/form/Rt_ImgThumbs.h"
#include "articles/form/ServicioProductos.h"

#include "articles/save/GrabaArticulo.h"

#include "core/ModFunciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoSeguro.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// Copies an article's picture into the image folder, draws five reduced BMPs from that copy, and
// can delete or roll back those files. Data flows from a folder and a code, through the path
// functions, to final file names; GeneraThumbs then copies, reads the copy back, scales it for
// each box and writes the results. ResguardoImagenes must be built before GeneraThumbs runs,
// because it records what was on disk at that moment. GanchosImagenes ties this order together for
// the article save, sharing one backup between its copy and undo callbacks.
struct Caja
{
    const char* carpeta;
    int ancho;
    int alto;
};
// Both ArchivosDeImagen and GeneraThumbs walk this table, so the backup list follows the written
// thumbnails. BorraImagenesArticulo keeps its own list of these folder names and has to be changed
// along with it.
constexpr Caja kCajas[] = {{"thumbs0", 20, 24}, {"thumbs1", 60, 80}, {"thumbs2", 100, 120},
                           {"thumbs3", 200, 240}, {"thumbs4", 300, 360}};

// An empty path stays empty: adding a slash would turn a relative nothing into the root folder.
QString ConBarra(QString ruta)
{
    ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!ruta.isEmpty() && !ruta.endsWith(QLatin1Char('/')))
        ruta += QLatin1Char('/');
    return ruta;
}

QString CarpetaPrograma()
{
    return ConBarra(vb::App::Path());
}

// Two leading backslashes mean a network share and a colon in second place means a drive, so "C:x"
// also counts as absolute. A single leading backslash does not.
bool EsAbsoluta(const QString& ruta)
{
    return ruta.startsWith(QLatin1Char('/')) || ruta.startsWith(QLatin1String("\\\\"))
        || (ruta.size() > 1 && ruta.at(1) == QLatin1Char(':'));
}

// "_ 2" para el índice 2: el signo va como un blanco.
QString SufijoIndice(std::int16_t indice)
{
    return indice > 0 ? QStringLiteral("_ %1").arg(indice) : QString();
}

// With the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RedondeoPar(float v)
{
    return int(std::nearbyint(v));
}

} // namespace

// The callers join the name straight onto a folder, so a separator or ".." would lead out of it.
// The colon is refused as well, since on Windows it marks a drive or a file stream.
bool ComponenteSeguro(const QString& Nombre)
{
    if (Nombre.isEmpty() || Nombre == QLatin1String(".") || Nombre == QLatin1String(".."))
        return false;
    for (const QChar c : Nombre)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c == QLatin1Char(':'))
            return false;
    return true;
}

QString RutaCompleta(const QString& Ruta)
{
    // Too short to be a usable path; BorraImagenesArticulo relies on this empty result to stop
    // before it builds names to delete.
    if (Ruta.size() < 3)
        return QString();
    QString ruta = Ruta;
    // A dot beyond the first character marks the path as a file, which gets no final slash:
    // "fotos/a.jpg" only receives the program folder in front, while "fotos" becomes "fotos/"
    // below it. Network paths keep their backslashes in both cases.
    if (ruta.indexOf(QLatin1Char('.')) >= 1) {
        if (EsAbsoluta(ruta))
            return ruta.startsWith(QLatin1String("\\\\")) ? ruta : ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return CarpetaPrograma() + ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    if (EsAbsoluta(ruta))
        return ruta.startsWith(QLatin1String("\\\\")) ? (ruta.endsWith(QLatin1Char('\\')) ? ruta : ruta + "\\")
                                                       : ConBarra(ruta);
    return CarpetaPrograma() + ConBarra(ruta);
}

QString RutaDelPrograma(const QString& Ruta)
{
    if (EsAbsoluta(Ruta))
        return Ruta;
    return CarpetaPrograma() + QString(Ruta).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Splits off a known lower-case extension, changes the dots in the rest and joins both again:
// "a.b.jpeg" gives "a_b.jpeg". With no known extension the whole name is treated as the base, so
// each of its dots changes.
QString NombreThumb(const QString& Nombre)
{
    QString base = Nombre;
    QString final;
    // Five characters are tested first because the four-character list also holds "jpeg", which
    // would leave the dot in the base and turn it into "_".
    if (Nombre.right(5).trimmed() == QLatin1String(".jpeg")) {
        base = Nombre.left(Nombre.size() - 5);
        final = Nombre.right(5);
    } else {
        const QString cola = Nombre.right(4).trimmed();
        for (const char* e : {".bmp", ".jpg", ".png", "jpeg", ".gif"})
            if (cola == QLatin1String(e)) {
                base = Nombre.left(std::max<qsizetype>(0, Nombre.size() - 4));
                final = Nombre.right(4);
                break;
            }
    }
    base.replace(QLatin1Char('.'), QLatin1Char('_'));
    return base + final;
}

void ReduceProporcional(float& Lado, float& Otro, float Cantidad)
{
    // The percentage has to be taken before Lado changes. For 400 by 300 less 300, p is 75, Lado
    // becomes 100 and Otro 75. A side of zero or less gives 0 rather than a division by zero.
    const float p = Lado <= 0 ? 0.0f : float(Otro * 100.0f / Lado);
    Lado = float(Lado - Cantidad);
    Otro = float(Lado * p / 100.0f);
}

void AjustaProporcion(float Ancho, float Alto, float AnchoCaja, float AltoCaja, float& AnchoAjustado,
                      float& AltoAjustado)
{
    float w = Ancho, h = Alto;
    // One pass may not be enough. For 100 by 110 in a 20 by 24 box, the height goes to 24 and the
    // width to about 21.8, still too wide; the second pass gives 20 by about 22. The limit of
    // eight ends the loop even if float rounding keeps a side just above the box. A picture that
    // already fits is never enlarged.
    for (int vuelta = 0; vuelta < 8; ++vuelta) {
        if (w > AnchoCaja) {
            if (h <= AltoCaja || w >= h)
                ReduceProporcional(w, h, w - AnchoCaja);
            else
                ReduceProporcional(h, w, h - AltoCaja);
        } else if (h > AltoCaja) {
            ReduceProporcional(h, w, h - AltoCaja);
        } else {
            break;
        }
    }
    AnchoAjustado = w;
    AltoAjustado = h;
}

bool GrabaImagen(const QImage& Imagen, const QString& Archivo, const char* Formato)
{
    // Encoding goes to memory first, so a codec failure returns before the target file is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter escritor(&buffer, Formato);
    if (!escritor.write(Imagen))
        return false;
    buffer.close();
    return vb::ReemplazarArchivo(Archivo, bytes);
}

QImage CreaPicture(const QString& Archivo)
{
    QImageReader lector(Archivo);
    // The extension can't be relied on: with ForzarJpg the copy is named "jpg" whatever the suffix
    // of the source.
    lector.setDecideFormatFromContent(true);
    lector.setAllocationLimit(servicios::kTopeImagenMiB);
    return lector.read();
}

bool ExisteCarpeta(const QString& Ruta)
{
    return QFileInfo(Ruta).isDir();
}

bool CreaCarpeta(const QString& Ruta)
{
    QString ruta = Ruta;
    // The final slashes are removed before mkdir, but a lone "/" is kept so that the root does not
    // become an empty path.
    while (ruta.endsWith(QLatin1Char('/')) && ruta.size() > 1)
        ruta.chop(1);
    return QDir().mkdir(ruta);
}

// Must build the same names as GeneraThumbs, or the backup would miss a file that gets
// overwritten. Returns an empty list for a code or extension that GeneraThumbs would also refuse.
QStringList ArchivosDeImagen(const QString& Carpeta, const QString& Codigo, std::int16_t Indice, bool ForzarJpg,
                             const QString& Origen)
{
    const QString extension = ForzarJpg ? QStringLiteral("jpg") : QFileInfo(Origen).suffix();
    const QString carpeta = ConBarra(Carpeta);
    const QString codigo = Codigo.trimmed();
    if (!ComponenteSeguro(codigo) || (!extension.isEmpty() && !ComponenteSeguro(extension)))
        return {};
    QStringList archivos{RutaCompleta(carpeta + codigo + SufijoIndice(Indice) + QLatin1Char('.') + extension)};
    // Thumbnail names carry no index, so all the pictures of one code share the same five files.
    for (const Caja& c : kCajas)
        archivos << ConBarra(RutaCompleta(carpeta + QLatin1String(c.carpeta))) + codigo + ".bmp";
    return archivos;
}

ResguardoImagenes::ResguardoImagenes(const QString& Carpeta, const QString& Codigo, std::int16_t Indice,
                                     bool ForzarJpg, const QString& Origen)
{
    for (const QString& ruta : ArchivosDeImagen(Carpeta, Codigo, Indice, ForzarJpg, Origen)) {
        Archivo archivo{ruta, {}};
        if (QFileInfo(ruta).isFile()) {
            // The temporary folder is created only when the first existing file turns up.
            // Automatic removal is off because the local object dies here while the copies must
            // remain.
            if (m_carpeta.isEmpty()) {
                QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/dervola-imagenes-XXXXXX"));
                dir.setAutoRemove(false);
                m_carpeta = dir.isValid() ? dir.path() : QString();
            }
            // The position in the list serves as the copy's name, which avoids clashes between the
            // thumbnails, all called code plus ".bmp" in their own folders.
            archivo.copia = m_carpeta + QStringLiteral("/%1").arg(m_archivos.size());
            // Lo que no se pudo guardar aparte no se toca al deshacer.
            if (m_carpeta.isEmpty() || !QFile::copy(ruta, archivo.copia))
                continue;
        }
        m_archivos << archivo;
    }
}

ResguardoImagenes::~ResguardoImagenes()
{
    // Una copia que no se pudo devolver no se borra.
    if (!m_carpeta.isEmpty() && m_archivos.isEmpty())
        QDir(m_carpeta).removeRecursively();
}

bool ResguardoImagenes::Deshacer()
{
    // Entries that fail are collected here and replace the list at the end, so a second call
    // retries just those. Once everything has been restored, another call does nothing and returns
    // true.
    QList<Archivo> pendientes;
    for (const Archivo& a : std::as_const(m_archivos)) {
        if (a.copia.isEmpty()) {
            if (QFile::exists(a.ruta) && !QFile::remove(a.ruta))
                pendientes << a;
            continue;
        }
        // Lo anterior vuelve entero o no se toca lo que hay.
        QFile copia(a.copia);
        if (!copia.open(QIODevice::ReadOnly)) {
            pendientes << a;
            continue;
        }
        // The copy is read whole and its length checked before the target is replaced; a short
        // read would otherwise overwrite the current picture with a truncated one.
        const QByteArray bytes = copia.readAll();
        if (copia.error() != QFileDevice::NoError || bytes.size() != copia.size()
            || !vb::ReemplazarArchivo(a.ruta, bytes))
            pendientes << a;
    }
    m_archivos = pendientes;
    return m_archivos.isEmpty();
}

void GanchosImagenes(GanchosArticulo& Ganchos)
{
    // The shared pointer gives both lambdas the same slot, and the unique pointer inside lets each
    // new copy put a fresh backup in it. Undo therefore reaches only the latest GeneraThumbs call,
    // and does nothing if there was none.
    auto resguardo = std::make_shared<std::unique_ptr<ResguardoImagenes>>();
    Ganchos.GeneraThumbs = [resguardo](const QString& carpeta, const QString& ruta, const QString& codigo,
                                       QString& guardado) {
        *resguardo = std::make_unique<ResguardoImagenes>(carpeta, codigo, 0, true);
        QString c = carpeta;
        return GeneraThumbs(c, ruta, codigo, 0, guardado, true);
    };
    Ganchos.BorraImagenes = [](const QString& carpeta, const QString& codigo) {
        BorraImagenesArticulo(carpeta, codigo, 0);
    };
    Ganchos.DeshaceImagenes = [resguardo](const QString&, const QString&) {
        if (*resguardo)
            (*resguardo)->Deshacer();
    };
}

bool GeneraThumbs(QString& Carpeta, const QString& Origen, const QString& Codigo, std::int16_t Indice,
                  QString& NombreDestino, bool ForzarJpg)
{
    QString extension = ForzarJpg ? QStringLiteral("jpg") : QFileInfo(Origen).suffix();
    Carpeta = ConBarra(Carpeta);
    const QString codigo = Codigo.trimmed();
    NombreDestino = Carpeta + codigo + SufijoIndice(Indice) + QLatin1Char('.') + extension;
    // El código y la extensión son un solo componente dentro de la carpeta.
    if (!ComponenteSeguro(codigo) || (!extension.isEmpty() && !ComponenteSeguro(extension)))
        return false;

    // When the source is already the destination the copy is skipped and only the thumbnails are
    // redrawn. The second comparison covers a full source path against a destination relative to
    // the program folder, ignoring case.
    const bool enSuLugar = Origen == NombreDestino
        || Origen.trimmed().toUpper() == (CarpetaPrograma() + NombreDestino).trimmed().toUpper();
    const QString base = EsAbsoluta(Carpeta) ? Carpeta : CarpetaPrograma() + Carpeta;
    if (!ExisteCarpeta(base))
        CreaCarpeta(base);
    for (const Caja& c : kCajas)
        if (!ExisteCarpeta(base + QLatin1String(c.carpeta)))
            CreaCarpeta(base + QLatin1String(c.carpeta));

    const QString destino = RutaCompleta(NombreDestino);
    if (!enSuLugar && !CopiaArchivo(RutaDelPrograma(Origen), destino)) {
        ui::MsgBox(QStringLiteral("No se pudo cargar la imagen ") + Origen + QStringLiteral("\r\n") + QStringLiteral("en ")
                       + NombreDestino,
                   ui::vbOKOnly, vb::App::Title());
        return false;
    }
    // Reads the copy, not the source, so the thumbnails match the stored file. An undecodable
    // picture returns false here with the copy already in place.
    const QImage imagen = CreaPicture(destino);
    if (imagen.width() < 1 || imagen.height() < 1)
        return false;
    bool todas = true;
    for (const Caja& c : kCajas) {
        float ancho = 0, alto = 0;
        AjustaProporcion(float(imagen.width()), float(imagen.height()), float(c.ancho), float(c.alto), ancho, alto);
        // Each side is held to at least one pixel: 1000 by 10 in the 20 by 24 box gives 20 by 0.2,
        // which rounds to 0 and would produce a null image.
        const QImage miniatura =
            imagen.scaled(std::max(1, RedondeoPar(ancho)), std::max(1, RedondeoPar(alto)), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        const QString archivo = ConBarra(RutaCompleta(Carpeta + QLatin1String(c.carpeta))) + codigo + ".bmp";
        // A failed write does not stop the loop, so the remaining sizes are still drawn.
        if (!GrabaImagen(miniatura, archivo, "BMP"))
            todas = false;
    }
    return todas;
}

void BorraImagenesArticulo(const QString& Carpeta, const QString& Codigo, std::int16_t Indice)
{
    const QString codigo = Codigo.trimmed();
    if (!ComponenteSeguro(codigo))
        return;
    const QString carpeta = RutaCompleta(Carpeta);
    if (carpeta.isEmpty())
        return;
    const QString base = carpeta + codigo + SufijoIndice(Indice) + QLatin1Char('.');
    // The extension of the stored copy is not passed in, so each possible one is tried.
    for (const char* e : {"jpg", "jpeg", "bmp", "gif", "png"})
        if (ExisteArchivo(base + QLatin1String(e)))
            QFile::remove(base + QLatin1String(e));
    for (const char* t : {"thumbs4", "thumbs3", "thumbs2", "thumbs1", "thumbs0"}) {
        const QString archivo = carpeta + QLatin1String(t) + QLatin1Char('/') + codigo + ".bmp";
        if (ExisteArchivo(archivo))
            QFile::remove(archivo);
    }
}
