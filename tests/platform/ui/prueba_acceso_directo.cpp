// Lanzadores .desktop del escritorio.
#include "tests/Soporte.h"
#include "platform/ui/AccesoDirecto.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fija o quita DERVOLA_HOME mientras vive y la deja como estaba.
class CarpetaDelPrograma
{
public:
    explicit CarpetaDelPrograma(const QByteArray& valor)
        : m_anterior(qgetenv("DERVOLA_HOME")), m_estaba(qEnvironmentVariableIsSet("DERVOLA_HOME"))
    {
        if (valor.isEmpty())
            qunsetenv("DERVOLA_HOME");
        else
            qputenv("DERVOLA_HOME", valor);
    }
    ~CarpetaDelPrograma()
    {
        if (m_estaba)
            qputenv("DERVOLA_HOME", m_anterior);
        else
            qunsetenv("DERVOLA_HOME");
    }

private:
    QByteArray m_anterior;
    bool m_estaba;
};

QByteArray Contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(AccesoDirecto, CadaTextoVaCitadoYEscapado)
{
    struct Caso
    {
        const char* nombre;
        QByteArray carpeta;
        QString programa;
        QString argumentos;
        QByteArray exec;
        QByteArray icono;
    };
    const Caso casos[] = {
        {"simple", "", "/opt/dervola/dervola", " ; @server=srv;", "\"/opt/dervola/dervola\" \" ; @server=srv;\"",
         "/opt/dervola/dervola"},
        {"comillas, acentos graves, pesos, barras y por ciento", "", "/opt/a b/dervola", "x\"; `id` $HOME %f \\",
         "\"/opt/a b/dervola\" \"x\\\\\"; \\\\`id\\\\` \\\\$HOME %%f \\\\\\\\\"", "/opt/a b/dervola"},
        {"saltos de línea", "", "/p", "a\nb\tc\rd", "\"/p\" \"a\\nb\\tc\\rd\"", "/p"},
        {"con la carpeta del programa", "/srv/dervola", "/p", "x", "env \"DERVOLA_HOME=/srv/dervola\" \"/p\" \"x\"",
         "/p"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir casa;
        const CarpetaDelPrograma carpeta(c.carpeta);
        const QString ruta = casa.filePath(QStringLiteral("Escritorio/Mi Programa.desktop"));
        ui::GrabarAccesoDirecto(ruta, c.programa, c.argumentos);
        EXPECT_EQ(Contenido(ruta), "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Mi Programa\nExec=" + c.exec
                                       + "\nIcon=" + c.icono + "\nTerminal=false\n");
        EXPECT_EQ(QFile::permissions(ruta),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                      | QFileDevice::ReadOther | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    }
}

TEST(AccesoDirecto, SinCarpetaDondeGrabarLanza75)
{
    QTemporaryDir casa;
    QFile estorbo(casa.filePath(QStringLiteral("Escritorio")));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    try {
        ui::GrabarAccesoDirecto(casa.filePath(QStringLiteral("Escritorio/X.desktop")), QStringLiteral("/p"),
                                QStringLiteral("x"));
        FAIL() << "no lanzó";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.Number(), 75);
    }
}
