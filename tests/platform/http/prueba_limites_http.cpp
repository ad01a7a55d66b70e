// Límites de los pedidos: los valores de la instalación quedan en un rango sano.
#include "platform/http/ClienteHttp.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(LimitesHttp, AjusteAcotado)
{
    const qint64 maximo = 3600, defecto = 30;
    const struct
    {
        const char* texto;
        qint64 esperado;
    } casos[] = {
        {"45", 45},
        {" 45 ", 45},
        {"+45", 45},
        {"3600", 3600},
        {"3601", 3600},
        {"9200000000000000", 3600},     // por mil ya no hay tiempo límite
        {"9300000000000000", 3600},     // por mil desborda
        {"9223372036854775807", 3600},
        {"99999999999999999999999", 3600}, // no entra en 64 bits
        {"", 30},
        {"0", 30},
        {"-5", 30},
        {"-99999999999999999999999", 30},
        {"1e9", 30},
        {"12abc", 30},
        {"1.5", 30},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(http::AjusteAcotado(QString::fromLatin1(c.texto), maximo, defecto), c.esperado);
    }
}

TEST(LimitesHttp, AcotadosLlevaCadaLimiteASuRango)
{
    http::Limites l;
    l.msConectar = LONG_MIN;
    l.msTotal = LONG_MAX;
    l.msSinDatos = 0;
    l.topeCuerpo = LLONG_MAX;
    l.redirecciones = 99;
    const http::Limites a = http::Acotados(l);
    EXPECT_EQ(a.msConectar, 1);
    EXPECT_EQ(a.msTotal, 3600000);
    EXPECT_EQ(a.msSinDatos, 1);
    EXPECT_EQ(a.topeCuerpo, 256LL * 1024 * 1024);
    EXPECT_EQ(a.redirecciones, 3);

    const http::Limites sinCambio = http::Acotados(http::Limites{});
    EXPECT_EQ(sinCambio.msConectar, 10000);
    EXPECT_EQ(sinCambio.msTotal, 50000);
    EXPECT_EQ(sinCambio.msSinDatos, 30000);
    EXPECT_EQ(sinCambio.topeCuerpo, 8 * 1024 * 1024);
}

} // namespace
