#pragma once
// Ayudas comunes de los objetivos de fuzzing: textos desde los bytes de la entrada,
// archivos en una carpeta temporal propia del proceso y las fallas de una propiedad.
#include "platform/vb/VbError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QByteArray Bytes(const uint8_t* datos, size_t largo)
{
    return QByteArray(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
}

inline QString Texto(const uint8_t* datos, size_t largo)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
}

// Partes de la entrada separadas por el byte 0xFF (que nunca aparece en UTF-8).
inline QList<QByteArray> Partes(const uint8_t* datos, size_t largo, int minimo)
{
    QList<QByteArray> partes = Bytes(datos, largo).split('\xFF');
    while (partes.size() < minimo)
        partes.append(QByteArray());
    return partes;
}

// Carpeta temporal del proceso (la de cada trabajador de libFuzzer es distinta); se borra al salir.
// En memoria (/dev/shm) cuando se puede: los archivos se escriben una vez por entrada.
inline const QString& Carpeta()
{
    static QTemporaryDir carpeta(QDir(QStringLiteral("/dev/shm")).exists()
                                     ? QStringLiteral("/dev/shm/dervola-fuzz-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/dervola-fuzz-XXXXXX"));
    if (!carpeta.isValid())
        std::abort();
    static const QString ruta = carpeta.path();
    return ruta;
}

// Deja los bytes en un archivo de la carpeta temporal y devuelve su ruta.
inline QString Archivo(const QString& nombre, const QByteArray& bytes)
{
    const QString ruta = Carpeta() + QLatin1Char('/') + nombre;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    return ruta;
}

// Una propiedad que no se cumple: se informa y se corta (libFuzzer guarda la entrada).
[[noreturn]] inline void Falla(const char* propiedad, const QString& detalle = {})
{
    std::fprintf(stderr, "PROPIEDAD ROTA: %s\n%s\n", propiedad, qUtf8Printable(detalle));
    std::fflush(stderr);
    std::abort();
}

// Corre f; un error de VB (el comportamiento previsto ante datos malos) no es una falla.
template <typename F>
inline void Tolerando(F&& f)
{
    try {
        f();
    } catch (const vb::VbError&) {
    }
}

// Texto visible de un QString para los informes: los caracteres de control como \uXXXX.
inline QString Escapado(const QString& s)
{
    QString r;
    for (const QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() > 0x7E)
            r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            r += c;
    }
    return r;
}

} // namespace fuzz
