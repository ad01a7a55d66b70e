// Texto de una respuesta por su juego de caracteres, y direcciones que pueden llevar una clave.
#include "demo/servicios/ServidorServicios.h"
#include "platform/http/ClienteHttp.h"
#include "platform/vb/VbError.h"
#include "tests/platform/http/ServidorPrueba.h"

#include <gtest/gtest.h>

namespace {

TEST(TextoHttp, DecodificaPorElJuegoDeclaradoYSinoUtf8)
{
    struct Caso
    {
        const char* tipo;
        QByteArray cuerpo;
        QString esperado;
    };
    const QString nino = QStringLiteral("ni\u00F1o \u20AC");
    const Caso casos[] = {
        {"", QByteArray("ni\xC3\xB1o \xE2\x82\xAC"), nino},
        {"application/json", QByteArray("ni\xC3\xB1o \xE2\x82\xAC"), nino},
        {"text/plain; charset=UTF-8", QByteArray("ni\xC3\xB1o \xE2\x82\xAC"), nino},
        {"text/plain; charset=\"windows-1252\"", QByteArray("ni\xF1o \x80"), nino},
        {"text/html;charset=ISO-8859-1", QByteArray("ni\xF1o"), QStringLiteral("ni\u00F1o")},
        {"text/plain; charset=desconocido", QByteArray("ni\xC3\xB1o"), QStringLiteral("ni\u00F1o")},
    };
    for (const Caso& c : casos) {
        http::Respuesta r;
        r.tipo = c.tipo;
        r.cuerpo = c.cuerpo;
        EXPECT_EQ(http::Texto(r), c.esperado) << c.tipo;
    }
}

TEST(TextoHttp, LaRespuestaTraeSuTipo)
{
    demo::ServidorServicios servidor(QStringLiteral("k"));
    servidor.Fijar("/x", {200, QByteArray("ni\xF1o"), "text/plain; charset=windows-1252"});
    const http::Respuesta r = http::Get(servidor.Base() + "/x");
    EXPECT_EQ(r.tipo, QByteArray("text/plain; charset=windows-1252"));
    EXPECT_EQ(http::Texto(r), QStringLiteral("ni\u00F1o"));
}

TEST(TextoHttp, ConexionFallidaEsElErrorDeWinHttp)
{
    try {
        http::Get(QStringLiteral("http://127.0.0.1:%1/").arg(prueba::PuertoCerrado()));
        FAIL() << "no lanzó";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), -2147012867);
    }
}

TEST(DestinoParaClave, SoloHttpsOEsteEquipo)
{
    struct Caso
    {
        const char* url;
        bool seguro;
    };
    const Caso casos[] = {
        {"https://datos.example.com/api/v1", true},
        {"HTTPS://datos.example.com", true},
        {"http://127.0.0.1:8765/api/v1", true},
        {"http://127.8.9.10/api", true},
        {"http://localhost:80/api", true},
        {"http://[::1]:8765/api", true},
        {"http://datos.example.com/api/v1", false},
        {"http://10.0.0.5/api", false},
        {"http://127.0.0.1.example.com/api", false},
        {"ftp://127.0.0.1/api", false},
        {"", false},
        {"/api/v1", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(http::DestinoParaClave(QString::fromLatin1(c.url)), c.seguro) << c.url;
}

} // namespace
