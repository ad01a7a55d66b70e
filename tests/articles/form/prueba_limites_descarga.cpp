// Límites de las descargas del artículo leídos de RX500pr.INI.
#include "articles/form/ServicioProductos.h"
#include "tests/Soporte.h"

#include <QTemporaryDir>

namespace {

TEST(LimitesDescarga, LosValoresDeLaInstalacionQuedanAcotados)
{
    // Empty, negative and zero values fall back to 30 seconds and 8 MiB; large ones are capped at
    // one hour and 256 MiB. The two huge times sit on either side of a 64-bit overflow: multiplied
    // by 1000, 9200000000000000 still fits and 9300000000000000 does not.
    const struct
    {
        const char* segundos;
        const char* tope;
        long msTotal;
        qint64 topeCuerpo;
    } casos[] = {
        {"", "", 30000, 8 * 1024 * 1024},
        {"45", "1000", 45000, 1000},
        {"9200000000000000", "9223372036854775807", 3600000, 256LL * 1024 * 1024},
        {"9300000000000000", "99999999999999999999", 3600000, 256LL * 1024 * 1024},
        {"-1", "0", 30000, 8 * 1024 * 1024},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.segundos);
        QTemporaryDir carpeta;
        prueba::Escribir(carpeta.filePath(QStringLiteral("RX500pr.INI")),
                         QByteArray("[Articulos]\r\nDescargaSegundos=") + c.segundos + "\r\nDescargaTopeBytes=" + c.tope
                             + "\r\n");
        // LimitesDescarga finds the INI through this variable, so it must be set before the call,
        // once per row.
        VariableTemporal home("DERVOLA_HOME", carpeta.path().toUtf8());
        const http::Limites l = servicios::LimitesDescarga();
        EXPECT_EQ(l.msTotal, c.msTotal);
        EXPECT_EQ(l.topeCuerpo, c.topeCuerpo);
        EXPECT_LE(l.msConectar, l.msTotal);
        EXPECT_LE(l.msSinDatos, l.msTotal);
        EXPECT_EQ(l.redirecciones, 0);
    }
}

} // namespace
