#pragma once
// Ayudas comunes de las pruebas: textos de Qt legibles en los mensajes, el perfil
// regional fijo, variables de entorno cambiadas por un rato, archivos de bytes y el
// número de un VbError.
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <ostream>
#include <sys/resource.h>

inline void PrintTo(const QString& texto, std::ostream* salida)
{
    *salida << '"' << texto.toStdString() << '"';
}

inline void PrintTo(const QStringList& textos, std::ostream* salida)
{
    *salida << '{';
    for (qsizetype i = 0; i < textos.size(); ++i)
        *salida << (i ? ", " : "") << '"' << textos.at(i).toStdString() << '"';
    *salida << '}';
}

// Perfil regional fijo: decimal ",", miles ".", fecha corta "dd/mm/yyyy", hora "hh:mm:ss",
// dos decimales de moneda.
class PerfilRegional : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vb::ConfiguracionRegional& r = vb::Regional();
        r = vb::ConfiguracionRegional{};
        r.separadorDecimal = ',';
        r.separadorMiles = '.';
        r.fechaCorta = QStringLiteral("dd/mm/yyyy");
        r.formatoHora = QStringLiteral("hh:mm:ss");
        r.decimalesMoneda = 2;
    }
    void TearDown() override { vb::RestablecerRegional(); }
};

// Variable de entorno cambiada mientras vive el objeto; después vuelve a lo que era.
class VariableTemporal
{
public:
    VariableTemporal(const char* nombre, const QByteArray& valor) : m_nombre(nombre)
    {
        if (qEnvironmentVariableIsSet(nombre))
            m_anterior = qgetenv(nombre);
        qputenv(nombre, valor);
    }
    ~VariableTemporal()
    {
        if (m_anterior)
            qputenv(m_nombre, *m_anterior);
        else
            qunsetenv(m_nombre);
    }
    VariableTemporal(const VariableTemporal&) = delete;
    VariableTemporal& operator=(const VariableTemporal&) = delete;

private:
    const char* m_nombre;
    std::optional<QByteArray> m_anterior;
};

namespace prueba {

// Bytes de un archivo que tiene que estar.
inline QByteArray Bytes(const QString& ruta)
{
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return f.readAll();
}

// Crea o reemplaza el archivo con esos bytes.
inline void Escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Corre f en otro hilo y espera su resultado (o su excepción) a lo sumo ms milisegundos.
// Un hilo colgado no se puede parar: si no termina a tiempo, la prueba falla y el programa
// termina ahí mismo.
template <typename F>
decltype(auto) EnPlazo(int ms, F&& f)
{
    auto tarea = std::async(std::launch::async, std::forward<F>(f));
    if (tarea.wait_for(std::chrono::milliseconds(ms)) != std::future_status::ready) {
        ADD_FAILURE() << "no terminó en " << ms << " ms";
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }
    return tarea.get();
}

// Disco lleno de verdad mientras vive el objeto: toda escritura de un archivo común más allá
// de "bytes" falla con EFBIG (el límite de tamaño del proceso, con SIGXFSZ ignorada).
class DiscoLleno
{
public:
    explicit DiscoLleno(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_anterior);
        m_senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = m_anterior;
        limite.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~DiscoLleno()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_anterior);
        std::signal(SIGXFSZ, m_senal);
    }
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

private:
    rlimit m_anterior{};
    void (*m_senal)(int) = SIG_DFL;
};

} // namespace prueba

// Número del vb::VbError que lanza la expresión (0 si no lanza).
#define NUMERO_ERROR_VB(expr)                                                                                \
    ([&]() -> long {                                                                                        \
        try {                                                                                               \
            (void)(expr);                                                                                   \
        } catch (const vb::VbError& e) {                                                                    \
            return e.Number();                                                                              \
        }                                                                                                   \
        return 0;                                                                                           \
    }())
