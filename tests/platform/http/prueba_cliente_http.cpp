// Cliente HTTP contra un servidor de prueba en esta máquina.
#include "platform/http/ClienteHttp.h"
#include "platform/vb/VbError.h"
#include "tests/platform/http/ServidorPrueba.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {

using prueba::ServidorHttp;

// El error que lanza la acción (vacío si no lanza).
template <class Accion>
std::optional<vb::VbError> ErrorDe(Accion accion)
{
    try {
        accion();
    } catch (const vb::VbError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(ClienteHttp, GetDevuelveEstadoYCuerpoYEnviaLasCabeceras)
{
    ServidorHttp servidor({{404, "no est\xC3\xA1"}});
    const http::Respuesta respuesta = http::Get(servidor.Base() + "/a/b?c=1", {"Accept: text/plain", "X-Uno: 1"});
    EXPECT_EQ(respuesta.estado, 404);
    EXPECT_EQ(respuesta.cuerpo, QByteArray("no est\xC3\xA1"));
    const auto pedidos = servidor.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].metodo, "GET");
    EXPECT_EQ(pedidos[0].ruta, "/a/b?c=1");
    EXPECT_EQ(pedidos[0].cabeceras.at("accept"), "text/plain");
    EXPECT_EQ(pedidos[0].cabeceras.at("x-uno"), "1");
    EXPECT_EQ(pedidos[0].cuerpo, "");
}

TEST(ClienteHttp, PostEnviaElCuerpo)
{
    ServidorHttp servidor({{200, "ok"}});
    const http::Respuesta respuesta =
        http::Post(servidor.Base() + "/api", "a=1&b=%20", {"Content-Type: application/x-www-form-urlencoded"});
    EXPECT_EQ(respuesta.estado, 200);
    EXPECT_EQ(respuesta.cuerpo, QByteArray("ok"));
    const auto pedidos = servidor.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].metodo, "POST");
    EXPECT_EQ(pedidos[0].cabeceras.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(pedidos[0].cuerpo, "a=1&b=%20");
}

TEST(ClienteHttp, RedireccionesHastaElLimiteYNuncaMasDeTres)
{
    struct Caso
    {
        int limite;
        long estado;
        size_t pedidos;
    };
    const std::vector<Caso> casos = {{0, 302, 1}, {2, 303, 3}, {3, 302, 4}, {9, 302, 4}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.limite);
        // Cuatro redirecciones seguidas y luego la respuesta.
        ServidorHttp servidor({{302, "", "Location: {base}/1\r\n"},
                               {301, "", "Location: /2\r\n"},
                               {303, "", "Location: {base}/3\r\n"},
                               {302, "", "Location: {base}/4\r\n"},
                               {200, "fin"}});
        http::Limites limite;
        limite.redirecciones = caso.limite;
        const http::Respuesta respuesta = http::Get(servidor.Base() + "/0", {}, limite);
        EXPECT_EQ(respuesta.estado, caso.estado);
        const auto pedidos = servidor.Pedidos();
        ASSERT_EQ(pedidos.size(), caso.pedidos);
        for (size_t i = 0; i < pedidos.size(); ++i)
            EXPECT_EQ(pedidos[i].ruta, "/" + std::to_string(i));
    }
    // Una respuesta final dentro del límite se sigue hasta ella.
    ServidorHttp corto({{302, "", "Location: {base}/1\r\n"}, {200, "fin"}});
    http::Limites limite;
    limite.redirecciones = 3;
    const http::Respuesta respuesta = http::Get(corto.Base() + "/0", {}, limite);
    EXPECT_EQ(respuesta.estado, 200);
    EXPECT_EQ(respuesta.cuerpo, QByteArray("fin"));
}

TEST(ClienteHttp, UnPostRedirigidoSigueConGetSalvoCon307)
{
    ServidorHttp servidor({{302, "", "Location: {base}/b\r\n"},
                           {200, "ok"},
                           {307, "", "Location: {base}/d\r\n"},
                           {200, "ok"}});
    http::Limites limite;
    limite.redirecciones = 1;
    EXPECT_EQ(http::Post(servidor.Base() + "/a", "x=1", {}, limite).estado, 200);
    EXPECT_EQ(http::Post(servidor.Base() + "/c", "x=2", {}, limite).estado, 200);
    const auto pedidos = servidor.Pedidos();
    ASSERT_EQ(pedidos.size(), 4u);
    EXPECT_EQ(pedidos[1].metodo + pedidos[1].ruta + pedidos[1].cuerpo, "GET/b");
    EXPECT_EQ(pedidos[3].metodo + pedidos[3].ruta + pedidos[3].cuerpo, "POST/dx=2");
}

TEST(ClienteHttp, SoloHttpYHttps)
{
    ServidorHttp servidor({{302, "", "Location: ftp://127.0.0.1/x\r\n"}});
    http::Limites limite;
    limite.redirecciones = 3;
    const auto redirigido = ErrorDe([&] { http::Get(servidor.Base(), {}, limite); });
    ASSERT_TRUE(redirigido);
    EXPECT_EQ(redirigido->Description(), "Se rechazó una redirección a una dirección no permitida.");
    EXPECT_EQ(servidor.Pedidos().size(), 1u);

    for (const QString& direccion : {QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://127.0.0.1:%1/x").arg(servidor.Puerto())}) {
        SCOPED_TRACE(direccion.toStdString());
        const auto error = ErrorDe([&] { http::Get(direccion); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Number(), vb::vbErrNoEspecificado);
    }
    EXPECT_EQ(servidor.Pedidos().size(), 1u);
}

TEST(ClienteHttp, TopeDelCuerpo)
{
    ServidorHttp servidor({{200, "0123456789"}, {200, "0123456789A"}});
    http::Limites limite;
    limite.topeCuerpo = 10;
    EXPECT_EQ(http::Get(servidor.Base(), {}, limite).cuerpo, QByteArray("0123456789"));
    const auto error = ErrorDe([&] { http::Get(servidor.Base(), {}, limite); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number(), vb::vbErrNoEspecificado);
    EXPECT_EQ(error->Description(), "La respuesta supera los 10 bytes permitidos.");
}

TEST(ClienteHttp, SinConexionLanzaElErrorDeWinHttp)
{
    const auto error = ErrorDe([] { http::Get(QStringLiteral("http://127.0.0.1:%1/").arg(prueba::PuertoCerrado())); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number(), http::kErrorSinConexion);
    EXPECT_EQ(error->Number(), -2147012867);
    EXPECT_EQ(error->Source(), "WinHttp.WinHttpRequest");
    EXPECT_FALSE(error->Description().isEmpty());
}

TEST(ClienteHttp, UnServidorQueNoContestaCorta)
{
    ServidorHttp servidor({{-1, ""}});
    http::Limites limite;
    limite.msTotal = 300;
    QElapsedTimer reloj;
    reloj.start();
    const auto error = ErrorDe([&] { http::Get(servidor.Base(), {}, limite); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number(), http::kErrorTiempoAgotado);
    EXPECT_LT(reloj.elapsed(), 5000);
}

} // namespace
