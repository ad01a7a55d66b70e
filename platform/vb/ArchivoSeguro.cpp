#include "platform/vb/ArchivoSeguro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

QByteArray Nativa(const QString& ruta) { return QFile::encodeName(ruta); }

// El destino real: un enlace simbólico se reemplaza en su destino, no se pisa el enlace. Un
// destino que existe se toma con sus carpetas resueltas (una cadena de enlaces, un ".." tras
// una carpeta enlazada); uno que todavía no existe, como lo dice el enlace.
QString RutaFinal(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (info.isSymLink()) {
        const QString real = info.canonicalFilePath();
        if (!real.isEmpty())
            return real;
        const QString destino = info.symLinkTarget();
        if (!destino.isEmpty())
            return destino;
    }
    return info.absoluteFilePath();
}

} // namespace

ArchivoSeguro::ArchivoSeguro(const QString& ruta, bool soloPropietario)
    : m_ruta(RutaFinal(ruta)), m_soloPropietario(soloPropietario)
{
}

ArchivoSeguro::~ArchivoSeguro()
{
    Descartar();
}

bool ArchivoSeguro::Fallar(int error, const QString& contexto)
{
    if (!m_fallo) {
        m_falla = QString::fromLocal8Bit(std::strerror(error));
        if (!contexto.isEmpty())
            m_falla = contexto + QStringLiteral(": ") + m_falla;
    }
    m_fallo = true;
    return false;
}

bool ArchivoSeguro::Abrir()
{
    Descartar();
    m_fallo = false;
    m_falla.clear();
    m_escritos = 0;
    const QFileInfo destino(m_ruta);
    const QString carpeta = destino.absolutePath();
    // El temporal nunca pisa otro archivo: O_EXCL con un nombre al azar.
    for (int intento = 0; intento < 100; ++intento) {
        const QString nombre = QStringLiteral(".") + destino.fileName() + QStringLiteral(".")
            + QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral(".tmp");
        const QString temporal = carpeta + QLatin1Char('/') + nombre;
        const int fd = ::open(Nativa(temporal).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              m_soloPropietario ? 0600 : 0666);
        if (fd < 0) {
            const int error = errno;
            if (error == EEXIST)
                continue;
            // El archivo existe; lo que falla es el temporal a su lado: se dice dónde.
            return Fallar(error, QStringLiteral("no se pudo crear un archivo en la carpeta ")
                                     + QDir::toNativeSeparators(carpeta));
        }
        m_fd = fd;
        m_temporal = temporal;
        break;
    }
    if (m_fd < 0)
        return Fallar(EEXIST);
    // Los permisos del archivo anterior pasan al nuevo, salvo que deba quedar sólo para su dueño.
    struct stat anterior{};
    if (m_soloPropietario) {
        if (::fchmod(m_fd, 0600) != 0) {
            Fallar(errno);
            Descartar();
            return false;
        }
    } else if (::stat(Nativa(m_ruta).constData(), &anterior) == 0 && S_ISREG(anterior.st_mode)) {
        ::fchmod(m_fd, anterior.st_mode & 07777);
    }
    return true;
}

bool ArchivoSeguro::Escribir(const QByteArray& bytes)
{
    return Escribir(bytes.constData(), bytes.size());
}

bool ArchivoSeguro::Escribir(const char* datos, qint64 largo)
{
    if (m_fallo || m_fd < 0)
        return false;
    while (largo > 0) {
        const ssize_t n = ::write(m_fd, datos, size_t(largo));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fallar(errno);
        }
        if (n == 0)
            return Fallar(ENOSPC);
        datos += n;
        largo -= n;
        m_escritos += n;
    }
    return true;
}

bool ArchivoSeguro::Confirmar()
{
    if (m_fd < 0) {
        Fallar(EBADF);
        Descartar();
        return false;
    }
    if (m_fallo) {
        Descartar();
        return false;
    }
    struct stat st{};
    if (::fsync(m_fd) != 0)
        Fallar(errno);
    else if (::fstat(m_fd, &st) != 0)
        Fallar(errno);
    else if (qint64(st.st_size) != m_escritos)
        Fallar(EIO);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        Fallar(errno);
    if (!m_fallo && ::rename(Nativa(m_temporal).constData(), Nativa(m_ruta).constData()) != 0) {
        const int error = errno;
        Fallar(error, QStringLiteral("no se pudo reemplazar ") + QDir::toNativeSeparators(m_ruta));
    }
    if (m_fallo) {
        Descartar();
        return false;
    }
    m_temporal.clear();
    // El nombre nuevo también debe llegar al disco.
    const int carpeta = ::open(Nativa(QFileInfo(m_ruta).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpeta >= 0) {
        ::fsync(carpeta);
        ::close(carpeta);
    }
    return true;
}

void ArchivoSeguro::Descartar()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporal.isEmpty()) {
        ::unlink(Nativa(m_temporal).constData());
        m_temporal.clear();
    }
}

bool ReemplazarArchivo(const QString& ruta, const QByteArray& bytes, bool soloPropietario, QString* falla)
{
    ArchivoSeguro archivo(ruta, soloPropietario);
    const bool hecho = archivo.Abrir() && archivo.Escribir(bytes) && archivo.Confirmar();
    if (!hecho && falla)
        *falla = archivo.Falla();
    return hecho;
}

} // namespace vb
