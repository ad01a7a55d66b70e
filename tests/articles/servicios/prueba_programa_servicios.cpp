// dervola-servicios sobre una carpeta donde no puede leer o guardar la clave del servicio: lo
// dice en la salida de errores con la ruta, termina con 1 sin caerse y deja RX500pr.INI como estaba.
#include "tests/Soporte.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// Each case makes the real program fail at one step of handling its key and compares the whole
// error text, so any change to the wording, the path or the system reason shows up here. A failed
// ASSERT leaves the whole test, so the cases after it do not run.
TEST(ProgramaServicios, SinPoderLeerOGuardarLaClaveLoDiceYTermina)
{
    struct Caso
    {
        const char* nombre;
        bool carpeta;      // RX500pr.INI es una carpeta
        const char* accion;
        int error;
    };
    const Caso casos[] = {
        {"RX500pr.INI es una carpeta", true, "leer", EISDIR},
        {"disco lleno", false, "guardar", EFBIG},
    };
    // The INI holds the address but no key, which is what makes the program try to save one in the
    // second case.
    const QByteArray bytes("[Articulos]\r\nProductInfoUrl=http://127.0.0.1:8765/api/v1\r\n");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QTemporaryDir carpeta;
        ASSERT_TRUE(carpeta.isValid());
        const QString ini = QDir(carpeta.path()).filePath(QStringLiteral("RX500pr.INI"));
        if (caso.carpeta)
            ASSERT_TRUE(QDir().mkdir(ini));
        else
            prueba::Escribir(ini, bytes);

        QProcess programa;
        {
            // The optional lives only in this block, so DiscoLleno is in force while the process
            // is launched and gone before the wait for its end. waitForStarted has to stay inside,
            // since start() returns before the launch is confirmed.
            std::optional<prueba::DiscoLleno> lleno;
            if (!caso.carpeta)
                lleno.emplace(bytes.size());
            programa.start(QStringLiteral(DERVOLA_SERVICIOS), {carpeta.path(), QStringLiteral("0")});
            ASSERT_TRUE(programa.waitForStarted(10000));
        }
        ASSERT_TRUE(programa.waitForFinished(20000));
        const QString errores = QString::fromUtf8(programa.readAllStandardError());
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << errores.toStdString();
        EXPECT_EQ(programa.exitCode(), 1);
        // The three-text arg() fills the markers in one pass: %2 puts the path in both places, and
        // a percent sign inside the path is not expanded again.
        EXPECT_EQ(errores, QStringLiteral("dervola-servicios: no se pudo %1 la clave del servicio en %2 "
                                          "(Error de acceso a la ruta o el archivo: %2 (%3)); no se atiende\n")
                               .arg(QString::fromLatin1(caso.accion), ini,
                                    QString::fromLocal8Bit(std::strerror(caso.error))));
        EXPECT_TRUE(programa.readAllStandardOutput().isEmpty());
        if (!caso.carpeta)
            EXPECT_EQ(prueba::Bytes(ini), bytes);
        // Hidden entries are listed too, so a temporary file left behind by a failed save would
        // break the comparison.
        EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("RX500pr.INI")});
    }
}

} // namespace
