#include "platform/vb/ArchivoTexto.h"

#include "platform/vb/App.h"
#include "platform/vb/ArchivoSeguro.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstring>

namespace vb {

void ErrorArchivo(long numero, const QString& ruta, const QString& motivo)
{
    QString descripcion = VbError::DescripcionEstandar(numero) + QStringLiteral(": ") + ruta;
    if (!motivo.isEmpty())
        descripcion += QStringLiteral(" (") + motivo + QLatin1Char(')');
    throw VbError(numero, descripcion);
}

namespace {

// 0x80-0x9F de Windows-1252; los cinco sin asignar (0x81, 0x8D, 0x8F, 0x90, 0x9D) quedan como U+0081...
const char16_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const QHash<char16_t, char>& TablaInversa()
{
    static const QHash<char16_t, char> tabla = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 32; ++i)
            t.insert(kAlto[i], static_cast<char>(0x80 + i));
        return t;
    }();
    return tabla;
}

constexpr QFileDevice::Permissions kSoloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString Motivo(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Motivo de una escritura de QFile que falló: el texto del sistema cuando errno lo dice (Qt
// informa "error desconocido" cuando falla al vaciar su búfer). Quien escribe pone errno en 0 antes.
QString MotivoEscritura(const QFile& f)
{
    const int error = errno;
    return error ? Motivo(error) : f.errorString();
}

QByteArray LeerBytes(const QString& ruta)
{
    const QString real = ResolverRutaSinMayusculas(ruta);
    QFile f(real);
    if (!f.exists())
        ErrorArchivo(53, ruta);
    if (QFileInfo(real).isDir())
        ErrorArchivo(75, ruta, Motivo(EISDIR));
    if (!f.open(QIODevice::ReadOnly))
        ErrorArchivo(75, ruta, f.errorString());
    return f.readAll();
}

// Abre para escribir; crea el archivo (0600 si se pide) cuando no está.
void Abrir(QFile& f, QIODevice::OpenMode modo, bool soloPropietario)
{
    const bool existia = f.exists();
    bool ok;
    if (!existia && soloPropietario)
        ok = f.open(modo, kSoloDueno);
    else
        ok = f.open(modo);
    if (!ok)
        ErrorArchivo(75, f.fileName(), QFileInfo(f.fileName()).isDir() ? Motivo(EISDIR) : f.errorString());
    if (existia && soloPropietario)
        f.setPermissions(kSoloDueno);
}

void GrabarBytes(const QString& ruta, const QByteArray& bytes, bool soloPropietario)
{
    // Nunca se escribe sobre el archivo: una falla (disco lleno, carpeta sin permiso) lo deja como estaba.
    QString falla;
    if (!ReemplazarArchivo(ResolverRutaSinMayusculas(ruta), bytes, soloPropietario, &falla))
        ErrorArchivo(75, ruta, falla);
}

} // namespace

QByteArray ACp1252(const QString& texto)
{
    QByteArray r;
    r.reserve(texto.size());
    const auto& inversa = TablaInversa();
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            r += static_cast<char>(c);
        } else if (auto it = inversa.constFind(c); it != inversa.constEnd()) {
            r += it.value();
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate())
                ++i;
            r += '?';
        }
    }
    return r;
}

QString DesdeCp1252(const QByteArray& bytes)
{
    QString r(bytes.size(), Qt::Uninitialized);
    QChar* d = r.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes.at(i));
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kAlto[b - 0x80]) : QChar(static_cast<char16_t>(b));
    }
    return r;
}

bool ArchivoTexto::Existe(const QString& ruta)
{
    return QFileInfo::exists(ResolverRutaSinMayusculas(ruta));
}

QString ArchivoTexto::Leer(const QString& ruta)
{
    return DesdeCp1252(LeerBytes(ruta));
}

void ArchivoTexto::Grabar(const QString& ruta, const QString& texto, bool soloPropietario)
{
    GrabarBytes(ruta, ACp1252(texto), soloPropietario);
}

void ArchivoTexto::AgregarLinea(const QString& ruta, const QString& linea, bool soloPropietario)
{
    QFile f(ResolverRutaSinMayusculas(ruta));
    Abrir(f, QIODevice::WriteOnly | QIODevice::Append, soloPropietario);
    const QByteArray bytes = ACp1252(linea) + "\r\n";
    // flush: un error al vaciar el búfer (disco lleno) también es un fallo de escritura.
    errno = 0;
    if (f.write(bytes) != bytes.size() || !f.flush())
        ErrorArchivo(75, ruta, MotivoEscritura(f));
}

QStringList ArchivoTexto::LeerLineas(const QString& ruta)
{
    const QString texto = Leer(ruta);
    QStringList lineas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == '\r' || c == '\n') {
            lineas << texto.mid(inicio, i - inicio);
            if (c == '\r' && i + 1 < texto.size() && texto.at(i + 1) == '\n')
                ++i;
            inicio = i + 1;
        }
    }
    if (inicio < texto.size())
        lineas << texto.mid(inicio);
    return lineas;
}

void ArchivoTexto::GrabarLineas(const QString& ruta, const QStringList& lineas, bool soloPropietario)
{
    QByteArray bytes;
    for (const QString& l : lineas)
        bytes += ACp1252(l) + "\r\n";
    GrabarBytes(ruta, bytes, soloPropietario);
}

QString ArchivoTexto::LeerRegistro(const QString& ruta, long numero, int largo)
{
    if (numero < 1 || largo < 1)
        Err_Raise(63);
    QFile f(ResolverRutaSinMayusculas(ruta));
    if (!f.exists())
        ErrorArchivo(53, ruta);
    if (!f.open(QIODevice::ReadOnly))
        ErrorArchivo(75, ruta);
    const qint64 desde = static_cast<qint64>(numero - 1) * largo;
    if (desde >= f.size())
        return {};
    f.seek(desde);
    QByteArray bytes = f.read(largo);
    if (bytes.size() < largo)
        bytes.append(QByteArray(largo - bytes.size(), ' '));
    return DesdeCp1252(bytes);
}

void ArchivoTexto::GrabarRegistro(const QString& ruta, long numero, int largo, const QString& texto,
                                  bool soloPropietario)
{
    if (numero < 1 || largo < 1)
        Err_Raise(63);
    QByteArray bytes = ACp1252(texto).left(largo);
    if (bytes.size() < largo)
        bytes.append(QByteArray(largo - bytes.size(), ' '));
    QFile f(ResolverRutaSinMayusculas(ruta));
    Abrir(f, QIODevice::ReadWrite, soloPropietario);
    const qint64 desde = static_cast<qint64>(numero - 1) * largo;
    errno = 0;
    if (desde > f.size()) { // el hueco se rellena con blancos
        f.seek(f.size());
        const QByteArray hueco(desde - f.size(), ' ');
        if (f.write(hueco) != hueco.size())
            ErrorArchivo(75, ruta, MotivoEscritura(f));
    }
    if (!f.seek(desde) || f.write(bytes) != bytes.size() || !f.flush())
        ErrorArchivo(75, ruta, MotivoEscritura(f));
}

long ArchivoTexto::CantidadRegistros(const QString& ruta, int largo)
{
    if (largo < 1)
        Err_Raise(5);
    const QFileInfo info(ResolverRutaSinMayusculas(ruta));
    if (!info.exists())
        return 0;
    return static_cast<long>((info.size() + largo - 1) / largo);
}

bool ArchivoLegible(const QString& Ruta)
{
    if (Ruta.isEmpty())
        return false;
    const QString ruta = ResolverRutaSinMayusculas(Ruta);
    if (QFileInfo(ruta).isDir())
        return false;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return false;
    archivo.close();
    return true;
}

} // namespace vb
