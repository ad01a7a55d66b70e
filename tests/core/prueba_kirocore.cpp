// Compañero web KiroCore: pedido del ticket contra un servidor HTTP de esta máquina.
#include "tests/database/Entorno.h"

#include "core/MenuExes.h"
#include "core/ModKiroCore.h"
#include "platform/vb/ArchivoIni.h"
#include "tests/platform/http/ServidorPrueba.h"

#include <QDir>

#include <string>
#include <vector>

namespace {

using prueba::ServidorHttp;
using ui::Guion;

// ---- Textos y direcciones ----

TEST(KiroCoreTextos, UrlEncodeUtf8)
{
    // Pairs of input and expected output. Escaping works on UTF-8 bytes, so the euro sign gives
    // three escapes. The emoji, held in QString as two UTF-16 units, must come out as one
    // four-byte sequence, not as two separate halves. A space becomes %20 and not a plus sign.
    const std::vector<std::pair<QString, QString>> casos = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {QString::fromUtf8("año"), "a%C3%B1o"},
        {QString::fromUtf8("€"), "%E2%82%AC"},
        {QString::fromUtf8("😀"), "%F0%9F%98%80"},
        {"/?#+%", "%2F%3F%23%2B%25"},
        {"", ""},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(UrlEncodeUtf8(texto), esperado) << texto.toStdString();
}

TEST(KiroCoreTextos, DireccionBaseYModuloDeLaEntrada)
{
    struct Caso
    {
        QString entrada, direccion, base, modulo;
    };
    // An unquoted address ends at the first space, while a quoted one keeps its inner spaces, and
    // without a closing quote it runs to the end of the entry. An address with no scheme is still
    // extracted, but yields neither base nor module.
    const std::vector<Caso> casos = {
        {"msedge --app=https://kc.example:8443/ventas/pedidos?directo=1#x --otro", "https://kc.example:8443/ventas/pedidos?directo=1#x",
         "https://kc.example:8443", "ventas/pedidos"},
        {"msedge --APP=\"https://kc.example/mi modulo?directo=1\" --otro", "https://kc.example/mi modulo?directo=1",
         "https://kc.example", "mi modulo"},
        {"msedge --app='https://kc.example/a'", "https://kc.example/a", "https://kc.example", "a"},
        {"msedge --app=\"https://kc.example/sin/cierre", "https://kc.example/sin/cierre", "https://kc.example", "sin/cierre"},
        {"msedge --app=https://kc.example", "https://kc.example", "https://kc.example", ""},
        {"msedge --app=kc.example/a", "kc.example/a", "", ""},
        {"msedge --app=   ", "", "", ""},
        {"msedge https://kc.example/a", "", "", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.entrada.toStdString());
        EXPECT_EQ(ExtraeUrlApp(caso.entrada), caso.direccion);
        // Both functions receive the expected address, not the extracted one, so a failure in
        // ExtraeUrlApp does not drag these two checks along. For the first case the base keeps
        // port 8443, and the module loses the leading slash, the query and the fragment.
        EXPECT_EQ(UrlBase(caso.direccion), caso.base);
        EXPECT_EQ(UrlModulo(caso.direccion), caso.modulo);
    }
}

TEST(KiroCoreTextos, CuerpoDelPedido)
{
    // The module is the first argument but comes seventh in the body. The empty session name and
    // the blank id must drop their fields entirely instead of sending them without a value.
    EXPECT_EQ(CuerpoTicket("ventas", "SRV 01", "EMPRESA", "sa", "p&w=1", QString::fromUtf8("José"), "x y", "", " "),
              "servidor=SRV%2001&baseDatos=EMPRESA&usuarioSql=sa&passwordSql=p%26w%3D1&usuarioSistema=Jos%C3%A9"
              "&passwordSistema=x%20y&modulo=ventas");
    EXPECT_EQ(CuerpoTicket("m", "s", "b", "u", "p", "a", "c", "dervola|A|PC", "15"),
              "servidor=s&baseDatos=b&usuarioSql=u&passwordSql=p&usuarioSistema=a&passwordSistema=c&modulo=m"
              "&nombreSesion=dervola%7CA%7CPC&idBaseCentral=15");
}

TEST(KiroCoreTextos, PistasDelDiagnostico)
{
    // 302 and 600 check the fallback hint. 599 and 600 also fix the upper limit of the server
    // failure range: 599 still belongs to it and 600 does not.
    const std::vector<std::pair<long, QString>> pistas = {
        {400, "La solicitud llego a KiroCore, pero algun dato enviado no es valido. Revisar nombres de campos y modulo."},
        {401, "KiroCore rechazo las credenciales o permisos. Revisar usuario/clave del sistema y credenciales SQL."},
        {403, "KiroCore rechazo las credenciales o permisos. Revisar usuario/clave del sistema y credenciales SQL."},
        {404, "No existe el endpoint en esa URL. Revisar serverBaseUrl, puerto y que KiroCore tenga publicado POST "
              "/api/vb6/auth-ticket."},
        {405, "El endpoint existe, pero no acepta POST. Revisar la ruta /api/vb6/auth-ticket en KiroCore."},
        {428, "Falta configurar Cfg(\"KIROCORE_IDBASE\") en este equipo (Id de la base en KIRO_CENTRAL)."},
        {500, "KiroCore recibio la solicitud pero fallo del lado servidor. Revisar logs de KiroCore."},
        {599, "KiroCore recibio la solicitud pero fallo del lado servidor. Revisar logs de KiroCore."},
        {302, "Revisar respuesta HTTP y logs de KiroCore."},
        {600, "Revisar respuesta HTTP y logs de KiroCore."},
    };
    // The last argument is a reply made only of blanks, so the text must end at the hint, with no
    // section for the KiroCore reply.
    for (const auto& [estado, pista] : pistas)
        EXPECT_EQ(DiagnosticoTicket(estado, "U/api", "U", "m", "s", "b", "a", "  "),
                  "No se pudo obtener el ticket de KiroCore.\r\n\r\nHTTP: " + QString::number(estado)
                      + "\r\nURL llamada: U/api\r\nURL base: U\r\nModulo: m\r\nServidor/Base SQL: s / b\r\n"
                        "Usuario sistema: a\r\n\r\nPista: "
                      + pista)
            << estado;
}

// ---- Pedido del ticket ----

class KiroCore : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        // A fatal failure inside AbrirPrincipal would by itself only leave that function. The
        // macro makes SetUp stop as well, before a test runs without its main connection.
        ASSERT_NO_FATAL_FAILURE(AbrirPrincipal());
        gUsuarioSistema = QStringLiteral("ADMIN");
        gPasswordSistema = QStringLiteral("demo");
    }

    // Writes the configured address that the one in the menu entry is compared with. It has to run
    // before the call under test, and calling it again replaces the previous value, which the
    // tests with several cases rely on.
    void Configurar(const QString& direccion) const
    {
        vb::GrabarIni(QDir(Programa()).filePath(QStringLiteral("RX500pr.INI")), kSeccionKiroCore,
                      QStringLiteral("Direccion"), direccion);
    }

    // The directo=1 parameter is what makes the entry count as KiroCore's; without it
    // AbrirKiroCore returns false and sends nothing.
    static QString Entrada(const QString& base) { return "msedge --app=" + base + "/ventas/pedidos?directo=1"; }

    // Builds the exact body, field order included, from the fixture's session data. The slash in
    // the module travels as %2F. The extra text is appended as is, so it must arrive already
    // encoded and with its leading ampersand.
    static QString CuerpoEsperado(const QString& extra = {})
    {
        return "servidor=sqlite&baseDatos=DERVOLA&usuarioSql=DERVOLA&passwordSql=DERVOLA&usuarioSistema=ADMIN"
               "&passwordSistema=demo&modulo=ventas%2Fpedidos&nombreSesion="
            + UrlEncodeUtf8(NombreSesionKiroCore()) + extra;
    }

    static QString Diagnostico(const QString& base, long estado, const QString& pista, const QString& respuesta)
    {
        QString texto = "No se pudo obtener el ticket de KiroCore.\r\n\r\nHTTP: " + QString::number(estado)
            + "\r\nURL llamada: " + base + "/api/vb6/auth-ticket\r\nURL base: " + base
            + "\r\nModulo: ventas/pedidos\r\nServidor/Base SQL: sqlite / DERVOLA\r\nUsuario sistema: ADMIN\r\n\r\n"
              "Pista: "
            + pista;
        // An empty reply leaves out the whole section, heading included, as the real message does.
        if (!respuesta.isEmpty())
            texto += "\r\n\r\nRespuesta KiroCore:\r\n" + respuesta;
        return texto;
    }

    static QString IdGuardado()
    {
        // Reads the table directly instead of asking the code under test. All matching rows are
        // joined with commas, so a duplicate would show as "DATOS=15,DATOS=15", and an id that was
        // never saved gives an empty string.
        ado::Recordset rs = gDBPrincipal->gCnn->Execute(
            QStringLiteral("SELECT GRUPO, VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'KIROCORE_IDBASE'"));
        QStringList filas;
        for (; !rs.EOF(); rs.MoveNext())
            filas << rs.Fields["GRUPO"].Value().toString() + "=" + rs.Fields["VALOR"].Value().toString();
        return filas.join(QLatin1Char(','));
    }
};

TEST_F(KiroCore, UnaRespuesta2xxAbreLaDireccionDeConsumoConElTicket)
{
    // The ticket comes wrapped in blanks and with an accented letter in UTF-8. It must be trimmed,
    // decoded and then escaped: TK+1/é ends up as TK%2B1%2F%C3%A9 in the consume address.
    ServidorHttp servidor({{200, "  TK+1/\xC3\xA9  "}});
    // The configured address ends in a slash and the entry's base does not; the comparison must
    // accept them as equal.
    Configurar(servidor.Base() + "/");

    QString entrada = Entrada(servidor.Base());
    QString extra;
    // Goes in through MenuExes, whereas the other tests call AbrirKiroCore directly, so this one
    // also covers the step from the menu to KiroCore.
    EXPECT_EQ(MenuExes(entrada, extra), 1);

    // Fatal on purpose: with an empty list, the index below would read out of range.
    ASSERT_EQ(Guion().LlamadasShell().size(), 1u);
    EXPECT_EQ(Guion().LlamadasShell()[0].archivo, "msedge.exe");
    EXPECT_EQ(Guion().LlamadasShell()[0].parametros, "--app=" + servidor.Base() + "/vb6/consume?t=TK%2B1%2F%C3%A9");
    EXPECT_TRUE(Guion().Cajas().empty());

    const auto pedidos = servidor.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].metodo, "POST");
    EXPECT_EQ(pedidos[0].ruta, "/api/vb6/auth-ticket");
    EXPECT_EQ(pedidos[0].cabeceras.at("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(pedidos[0].cabeceras.at("accept"), "text/plain");
    EXPECT_EQ(QString::fromStdString(pedidos[0].cuerpo), CuerpoEsperado());
}

TEST_F(KiroCore, Un428PideElIdLoGuardaYReenviaUnaVez)
{
    // The first 428 triggers the question for the id. The second answers the resend and must end
    // in the error box, not in another question, which is how the limit of one retry is proved.
    ServidorHttp servidor({{428, "falta el id"}, {428, ""}});
    Configurar(servidor.Base());
    // The blanks around the answer must disappear: both the saved value and the resent field are a
    // bare 15.
    Guion()
        .EsperarInputBox(" 15 ")
        .Titulo("KiroCore - Falta un dato de configuracion")
        .Texto("Este equipo todavia no tiene configurado el Id de base de KiroCore SaaS.\r\n\r\n"
               "Es el numero que identifica esta base en KIRO_CENTRAL (Admin > Bases dentro de KiroCore).\r\n\r\n"
               "Si no lo sabes, consultale al administrador del sistema o escribinos por WhatsApp al "
               + ContactoKiroCore() + ".");
    const QString pista = "Falta configurar Cfg(\"KIROCORE_IDBASE\") en este equipo (Id de la base en KIRO_CENTRAL).";
    Guion().EsperarMsgBox(ui::vbOK).Texto(Diagnostico(servidor.Base(), 428, pista, "")).Estilo(ui::vbCritical).Titulo(
        "KiroCore");

    // True means that the entry was KiroCore's and has been dealt with, not that it opened. Here
    // it is returned even though no ticket was obtained.
    EXPECT_TRUE(AbrirKiroCore(Entrada(servidor.Base()), true));

    const auto pedidos = servidor.Pedidos();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(QString::fromStdString(pedidos[0].cuerpo), CuerpoEsperado());
    EXPECT_EQ(QString::fromStdString(pedidos[1].cuerpo), CuerpoEsperado("&idBaseCentral=15"));
    EXPECT_EQ(IdGuardado(), "DATOS=15");
    EXPECT_TRUE(Guion().LlamadasShell().empty());
}

TEST_F(KiroCore, RespuestasDelIdQueNoSirven)
{
    struct Caso
    {
        QString respuesta;
        QString texto;
        int estilo;
    };
    const QString contacto = ContactoKiroCore();
    // A blank answer counts as giving up and only informs. "doce" fails as a number, while "-4"
    // and "0,4" pass that check and are rejected as ids, hence the different text.
    const std::vector<Caso> casos = {
        {"  ", "No se configuro el Id de base.\r\nConsultale al administrador del sistema o escribinos por WhatsApp al "
                   + contacto + " para poder abrir este modulo.",
         ui::vbInformation},
        {"doce", "El Id de base tiene que ser un numero.\r\nConsultale al administrador del sistema o escribinos por "
                 "WhatsApp al " + contacto + ".",
         ui::vbExclamation},
        {"-4", "El Id de base no es valido.", ui::vbExclamation},
        {"0,4", "El Id de base no es valido.", ui::vbExclamation},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.respuesta.toStdString());
        // Each round has its own server, so its address must be written to the INI again before
        // the call.
        ServidorHttp servidor({{428, ""}});
        Configurar(servidor.Base());
        Guion().Limpiar();
        Guion().EsperarInputBox(caso.respuesta);
        Guion().EsperarMsgBox(ui::vbOK).Texto(caso.texto).Estilo(caso.estilo).Titulo("KiroCore");
        EXPECT_TRUE(AbrirKiroCore(Entrada(servidor.Base()), true));
        // A single request shows that there is no resend without a usable id.
        EXPECT_EQ(servidor.Pedidos().size(), 1u);
        EXPECT_EQ(IdGuardado(), "");
    }
}

TEST_F(KiroCore, UnIdQueNoSePuedeGuardarSeAvisa)
{
    ServidorHttp servidor({{428, ""}});
    Configurar(servidor.Base());
    // The fault is tied to a fragment of the INSERT text. If that statement is reworded, the
    // fragment no longer matches and the save would succeed.
    ado::FallasGlobales().FallarSentencia(QStringLiteral("VALUES ('DATOS', 'KIROCORE_IDBASE'"), 229, QStringLiteral("permiso denegado"));
    Guion().EsperarInputBox("15");
    Guion().EsperarMsgBox(ui::vbOK).Contiene("No se pudo guardar el Id de base.\r\n").Estilo(ui::vbCritical).Titulo(
        "KiroCore");

    EXPECT_TRUE(AbrirKiroCore(Entrada(servidor.Base()), true));
    // The id is not resent if it could not be saved, even though the number typed was valid.
    EXPECT_EQ(servidor.Pedidos().size(), 1u);
}

TEST_F(KiroCore, Un503MuestraLaPistaYLosPrimeros500Caracteres)
{
    // Trimming must come before cutting. If the cut came first, the three leading blanks would use
    // up places and only 497 letters "a" would remain, instead of the 500 expected.
    const std::string cuerpo = "   " + std::string(500, 'a') + std::string(300, 'b') + "   ";
    ServidorHttp servidor({{503, cuerpo}});
    Configurar(servidor.Base());
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(Diagnostico(servidor.Base(), 503,
                           "KiroCore recibio la solicitud pero fallo del lado servidor. Revisar logs de KiroCore.",
                           QString(500, QLatin1Char('a'))))
        .Estilo(ui::vbCritical)
        .Titulo("KiroCore");

    EXPECT_TRUE(AbrirKiroCore(Entrada(servidor.Base()), true));
    // Counted before the second call, so that the silent attempt does not affect the figure.
    EXPECT_EQ(servidor.Pedidos().size(), 1u);
    // Sin mostrar errores no hay caja.
    EXPECT_TRUE(AbrirKiroCore(Entrada(servidor.Base()), false));
}

TEST_F(KiroCore, SinDirectoNoEsDeKiroCoreYNoSeEnviaNada)
{
    ServidorHttp servidor({});
    Configurar(servidor.Base());
    EXPECT_FALSE(AbrirKiroCore("msedge --app=" + servidor.Base() + "/ventas/pedidos", true));
    EXPECT_FALSE(AbrirKiroCore("msedge --app=" + servidor.Base() + "?directo=1", true)); // sin módulo
    EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(KiroCore, LasCredencialesVanSoloALaDireccionConfiguradaPorHttpsOLocal)
{
    ServidorHttp servidor({});
    const QString pie = "\r\nNo se enviaron los datos de la conexion.";
    struct Caso
    {
        QString configurada;
        QString base;
        QString texto;
    };
    // The first two cases fail because the address differs from the configured one. In the third
    // they match, which isolates the other rule: plain HTTP is refused for a host that is not this
    // machine.
    const std::vector<Caso> casos = {
        {"", servidor.Base(),
         "La direccion de KiroCore no es la configurada en este equipo.\r\nURL: " + servidor.Base()
             + "\r\nConfigurada: (ninguna)" + pie},
        {"https://kc.example", servidor.Base(),
         "La direccion de KiroCore no es la configurada en este equipo.\r\nURL: " + servidor.Base()
             + "\r\nConfigurada: https://kc.example" + pie},
        {"http://192.0.2.10:8080", "http://192.0.2.10:8080",
         "KiroCore solo se usa por HTTPS o en este mismo equipo.\r\nURL: http://192.0.2.10:8080" + pie},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.configurada.toStdString());
        Configurar(caso.configurada);
        Guion().EsperarMsgBox(ui::vbOK).Texto(caso.texto).Estilo(ui::vbCritical).Titulo("KiroCore");
        EXPECT_TRUE(AbrirKiroCore(Entrada(caso.base), true));
    }
    EXPECT_TRUE(servidor.Pedidos().empty());

    // Las que sí se aceptan.
    Configurar("https://KC.example:443/");
    // Host case, the explicit default HTTPS port and the final slash do not count as differences.
    // An empty reason means accepted.
    EXPECT_EQ(MotivoRechazoDireccion("https://kc.example"), "");
    Configurar("http://localhost:5000");
    EXPECT_EQ(MotivoRechazoDireccion("http://LOCALHOST:5000"), "");
    // The port does count: 5001 is rejected with 5000 configured, even on the local machine.
    EXPECT_NE(MotivoRechazoDireccion("http://localhost:5001"), "");
}

TEST_F(KiroCore, FaltanDatosYNoSeEnviaNada)
{
    ServidorHttp servidor({});
    Configurar(servidor.Base());
    // The number is the position, within the list built below, of the argument left blank.
    const std::vector<std::pair<int, QString>> casos = {
        {0, "Falta serverBaseUrl."},      {1, "Falta modulo."},       {2, "Falta servidor SQL."},
        {3, "Falta base de datos."},      {4, "Falta usuario SQL."},  {5, "Falta clave SQL."},
        {6, "Falta usuario del sistema."}, {7, "Falta clave del sistema."},
    };
    for (const auto& [vacio, texto] : casos) {
        // Rebuilt in each round so that just one value is missing and the error can be attributed
        // to it. Two blanks must be treated the same as an empty value.
        QStringList v = {servidor.Base(), "m", "s", "b", "u", "p", "a", "c"};
        v[vacio] = QStringLiteral("  ");
        // Starts as true so that the later check proves the function clears it; otherwise a caller
        // could take the missing value for a request for the id.
        bool requiereId = true;
        QString error;
        EXPECT_FALSE(AbrirKiroCoreConTicket(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], "n", "", requiereId, error));
        EXPECT_EQ(error, texto);
        EXPECT_FALSE(requiereId);
    }
    EXPECT_TRUE(servidor.Pedidos().empty());

    // Una clave SQL vacía en la sesión: el aviso en la caja.
    gDBPrincipal->gUserPassWord.clear();
    Guion().EsperarMsgBox(ui::vbOK).Texto("Falta clave SQL.").Estilo(ui::vbCritical).Titulo("KiroCore");
    EXPECT_TRUE(AbrirKiroCore(Entrada(servidor.Base()), true));
    EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(KiroCore, SinRespuestaDelCompanero)
{
    // Nothing listens on that port, so the connection fails without any HTTP status. That leads to
    // a different message from the diagnosis by status code.
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(PuertoCerrado());
    Configurar(base);
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Contiene("No se pudo solicitar el ticket a KiroCore.\r\nURL: " + base
                  + "/api/vb6/auth-ticket\r\nModulo: ventas/pedidos\r\nBase: sqlite / DERVOLA\r\nDetalle: ")
        .Titulo("KiroCore");
    EXPECT_TRUE(AbrirKiroCore(Entrada(base), true));
}

TEST_F(KiroCore, EdgeQueNoArrancaConElTicket)
{
    ServidorHttp servidor({{200, "T1"}});
    Configurar(servidor.Base());
    // Queued before the call so that the launch with the ticket receives it. It is the code 2
    // shown at the end of the box; the request itself succeeds.
    Guion().EncolarResultadoShell(ui::ShellArchivoNoEncontrado);
    const QString consumo = servidor.Base() + "/vb6/consume?t=T1";
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto("No se pudo abrir KiroCore en modo app de Edge.\r\nURL: " + consumo + "\r\nComando: msedge --app=" + consumo
               + "\r\nCodigo ShellExecute: 2")
        .Titulo("KiroCore");
    EXPECT_TRUE(AbrirKiroCore(Entrada(servidor.Base()), true));
    // Es una entrada de KiroCore: no se abre además en Edge común.
    EXPECT_EQ(Guion().LlamadasShell().size(), 1u);
}

} // namespace
