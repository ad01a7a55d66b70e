// Compañero web KiroCore: ticket de acceso y apertura en una ventana de aplicación.
#include "core/ModKiroCore.h"

#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/http/ClienteHttp.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/VbError.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QUrl>

#include <limits>

namespace {

const QString kTitulo = QStringLiteral("KiroCore");
const QString kClaveDireccion = QStringLiteral("Direccion");
const QString kClaveContacto = QStringLiteral("WhatsApp");
// Used when the installation has no contact of its own: ContactoKiroCore returns it if the
// "WhatsApp" key reads as empty or blank, so the notices that quote a number have one to show.
const QString kContactoPorOmision = QStringLiteral("+54 9 11 0000-0000");

// Tiempos de espera en milisegundos: resolver, conectar, enviar y recibir.
constexpr long kResolver = 5000;
constexpr long kConectar = 5000;
constexpr long kEnviar = 10000;
// Counts twice in PostFormulario: as part of the total time and, alone, as the longest silence
// allowed.
constexpr long kRecibir = 30000;

const QString kCrLf = vb::vbCrLf;

// POST de un formulario, sincrónico, sin seguir redirecciones. Una falla de la
// comunicación (nombre, conexión, tiempo agotado) lanza VbError con su descripción.
http::Respuesta PostFormulario(const QString& direccion, const QByteArray& cuerpo)
{
    http::Limites limite;
    // Resolver y conectar; enviar y recibir: un total y un corte si nada llega en el tiempo de recibir.
    limite.msConectar = kResolver + kConectar;
    // The four waits add up to one limit for the whole call: 5000 + 5000 + 10000 + 30000 = 50000
    // ms. A new phase has to be added here too, or it would eat into the time of the others.
    limite.msTotal = kResolver + kConectar + kEnviar + kRecibir;
    limite.msSinDatos = kRecibir;
    // The body carries the SQL and system passwords, so it must not be sent again to an address
    // that the server names. A 3xx answer comes back as it is, and SolicitaTicket treats it as a
    // failure.
    limite.redirecciones = 0;
    return http::Post(direccion, cuerpo,
                      {"Content-Type: application/x-www-form-urlencoded; charset=utf-8", "Accept: text/plain", "Expect:"},
                      limite);
}

// ---- Direcciones ----

int PuertoDe(const QUrl& url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool MismaBase(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && PuertoDe(a) == PuertoDe(b);
}

// Decides by the text of the host, without resolving names: "localhost", the 127.x.x.x form and
// the two spellings of the IPv6 loopback. A machine's own network name or LAN address does not
// count as local. The host is expected without brackets, as QUrl::host() gives it.
bool EsEstaMaquina(const QString& maquina)
{
    if (maquina.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    static const QRegularExpression ipv4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return ipv4.match(maquina).hasMatch() || maquina == QLatin1String("::1")
        || maquina.compare(QLatin1String("0:0:0:0:0:0:0:1"), Qt::CaseInsensitive) == 0;
}

// Trimming makes a value of blanks the same as an empty one, which both readers depend on: the
// address then counts as not configured and the contact falls back to its default.
QString LeerInstalacion(const QString& clave)
{
    return vb::Trim(gIni->LeerClaveIni(vb::RutaIniPrograma(), kSeccionKiroCore, clave));
}

QString TextoAvisoContacto()
{
    return QStringLiteral("Consultale al administrador del sistema o escribinos por WhatsApp al ") + ContactoKiroCore();
}

// Corre una sentencia en la conexión principal; un error queda en la conexión y se lanza.
void EjecutarGuardandoId(QString sentencia)
{
    long registros = 0;
    gDBPrincipal->EjecutaConsultaSQL(sentencia, registros);
    const auto& conexion = gDBPrincipal->gCnn;
    // A failed statement may leave its error in the connection instead of throwing, so the
    // collection is examined after each run. The first error is turned into a VbError, which is
    // what PideIdBaseKiroCore catches to report that nothing was saved.
    if (conexion && conexion->Errors.Count() > 0) {
        const ado::Error& error = conexion->Errors.Item(0);
        throw vb::VbError(error.Number(), error.Description());
    }
}

} // namespace

QString DireccionKiroCoreConfigurada()
{
    return LeerInstalacion(kClaveDireccion);
}

QString ContactoKiroCore()
{
    const QString contacto = LeerInstalacion(kClaveContacto);
    return contacto.isEmpty() ? kContactoPorOmision : contacto;
}

// Returns the text that explains the refusal, or "" when the address is accepted. Two conditions
// must hold: same scheme, host and port as the configured address, and then HTTPS, or HTTP within
// this machine. With nothing configured every address is refused.
QString MotivoRechazoDireccion(const QString& UrlBaseServidor)
{
    // This statement holds only while SolicitaTicket calls this check before it builds and posts
    // the body; keep that order.
    const QString pie = kCrLf + QStringLiteral("No se enviaron los datos de la conexion.");
    // Strict parsing leaves a malformed address invalid instead of repairing it, and an invalid
    // one is refused below.
    const QUrl base(vb::Trim(UrlBaseServidor), QUrl::StrictMode);
    const QString configurada = DireccionKiroCoreConfigurada();
    // Only the part before the path is compared, so the setting may include a path. A setting
    // without "://" gives an empty base, which is not a valid QUrl, and is refused like a missing
    // one.
    const QUrl esperada(UrlBase(configurada), QUrl::StrictMode);
    if (configurada.isEmpty() || !esperada.isValid() || !base.isValid() || !MismaBase(base, esperada))
        return QStringLiteral("La direccion de KiroCore no es la configurada en este equipo.") + kCrLf
            + QStringLiteral("URL: ") + UrlBaseServidor + kCrLf + QStringLiteral("Configurada: ")
            + (configurada.isEmpty() ? QStringLiteral("(ninguna)") : configurada) + pie;
    const bool segura = base.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const bool local = base.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && EsEstaMaquina(base.host());
    if (!segura && !local)
        return QStringLiteral("KiroCore solo se usa por HTTPS o en este mismo equipo.") + kCrLf
            + QStringLiteral("URL: ") + UrlBaseServidor + pie;
    return {};
}

// Joins program, system user and machine as "program|user|machine". The environment variable has
// priority for the machine name; gEquipo supplies it only when the variable is empty.
QString NombreSesionKiroCore()
{
    QString equipo = vb::Environ(QStringLiteral("COMPUTERNAME"));
    if (equipo.isEmpty())
        equipo = gEquipo->NombreEquipo();
    return vb::App::EXEName() + QStringLiteral("|") + gUsuarioSistema + QStringLiteral("|") + equipo;
}

// Takes a command line with "--app=", splits its address into base and module, and has
// AbrirKiroCoreConTicket request the ticket and open the window. False means the entry is not for
// this route: no address, no "directo=1", or no base or module. Once an attempt begins the result
// is true even if it fails, because the failure has been dealt with here; true does not prove that
// a window opened. An exception also gives true.
bool AbrirKiroCore(const QString& Entrada, bool MostrarErrores)
{
    try {
        const QString direccion = ExtraeUrlApp(Entrada);
        if (direccion.isEmpty() || vb::InStr(1, direccion, QStringLiteral("directo=1"), vb::vbTextCompare) == 0)
            return false;
        const QString base = UrlBase(direccion);
        const QString modulo = UrlModulo(direccion);
        if (base.isEmpty() || modulo.isEmpty())
            return false;
        const QString sesion = NombreSesionKiroCore();

        bool idPreguntado = false;
        // Runs at most twice. The second pass happens only after the user has saved an Id, and
        // idPreguntado stops a server that keeps asking for it from causing an endless series of
        // questions.
        for (;;) {
            QString auxiliar;
            // Read inside the loop so that the second pass asks for the Id again after
            // PideIdBaseKiroCore has stored it.
            const QString id = vb::Trim(Cfg(kClaveIdBaseKiroCore, auxiliar, QStringLiteral("DATOS")));
            bool requiereId = false;
            QString error;
            const DB_Dll& db = gDBPrincipal();
            if (AbrirKiroCoreConTicket(base, modulo, db.gServidor, db.gDBName, db.gUsuario, db.gUserPassWord,
                                       gUsuarioSistema, gPasswordSistema, sesion, id, requiereId, error))
                return true;
            if (requiereId && !idPreguntado) {
                idPreguntado = true;
                // PideIdBaseKiroCore shows its own message when it returns false, so the ticket
                // error is not shown as well. MostrarErrores does not silence those boxes.
                if (PideIdBaseKiroCore())
                    continue;
                return true;
            }
            if (MostrarErrores)
                ui::MsgBox(error, ui::vbCritical, kTitulo);
            return true;
        }
    } catch (const std::exception& error) {
        // Both kinds of exception arrive as std::exception; the cast recovers the VbError, whose
        // Description is preferred over what().
        const vb::VbError* vbError = dynamic_cast<const vb::VbError*>(&error);
        if (MostrarErrores)
            ui::MsgBox(QStringLiteral("No se pudo abrir KiroCore.") + kCrLf
                           + (vbError ? vbError->Description() : QString::fromUtf8(error.what())),
                       ui::vbCritical, kTitulo);
        return true;
    }
}

// Checks the data, requests the ticket and opens Edge with it; true only if the shell accepted the
// launch. On false, MensajeError holds the text to show, and RequiereIdBase tells the caller that
// an Id could solve it. Exceptions derived from std::exception become a message and do not leave
// this method.
bool AbrirKiroCoreConTicket(QString UrlBaseServidor, QString Modulo, const QString& ServidorSQL,
                            const QString& BaseDatos, const QString& UsuarioSQL, const QString& PasswordSQL,
                            const QString& UsuarioSistema, const QString& PasswordSistema,
                            const QString& NombreSesion, const QString& IdBaseCentral, bool& RequiereIdBase,
                            QString& MensajeError)
{
    MensajeError.clear();
    RequiereIdBase = false;
    try {
        UrlBaseServidor = vb::Trim(UrlBaseServidor);
        Modulo = vb::Trim(Modulo);
        if (UrlBaseServidor.endsWith(QLatin1Char('/')))
            UrlBaseServidor.chop(1);

        // The order decides which message appears when several values are missing, since the loop
        // stops at the first. NombreSesion and IdBaseCentral are left out because they are
        // optional in CuerpoTicket.
        const std::pair<const QString*, const char*> requeridos[] = {
            {&UrlBaseServidor, "Falta serverBaseUrl."},   {&Modulo, "Falta modulo."},
            {&ServidorSQL, "Falta servidor SQL."},        {&BaseDatos, "Falta base de datos."},
            {&UsuarioSQL, "Falta usuario SQL."},          {&PasswordSQL, "Falta clave SQL."},
            {&UsuarioSistema, "Falta usuario del sistema."}, {&PasswordSistema, "Falta clave del sistema."},
        };
        for (const auto& [valor, texto] : requeridos) {
            if (vb::Trim(*valor).isEmpty()) {
                MensajeError = QString::fromLatin1(texto);
                return false;
            }
        }

        const QString ticket = SolicitaTicket(UrlBaseServidor, Modulo, ServidorSQL, BaseDatos, UsuarioSQL, PasswordSQL,
                                              UsuarioSistema, PasswordSistema, NombreSesion, IdBaseCentral,
                                              RequiereIdBase, MensajeError);
        if (ticket.isEmpty()) {
            // SolicitaTicket leaves both results empty when a 2xx answer has a blank body; this
            // gives that case a message.
            if (MensajeError.isEmpty())
                MensajeError = QStringLiteral("KiroCore no devolvio ticket.");
            return false;
        }

        // The ticket travels in the query, where characters such as "+" or "&" would change its
        // meaning; "a+b" goes as "a%2Bb".
        const QString consumo = UrlBaseServidor + QStringLiteral("/vb6/consume?t=") + UrlEncodeUtf8(ticket);
        const long resultado = AbrirEdgeApp(consumo);
        // By the ShellExecute convention, values above 32 mean success and the rest are error
        // codes, so comparing with 0 would take failures for successes.
        if (resultado > 32)
            return true;
        MensajeError = QStringLiteral("No se pudo abrir KiroCore en modo app de Edge.") + kCrLf + QStringLiteral("URL: ")
            + consumo + kCrLf + QStringLiteral("Comando: msedge --app=") + consumo + kCrLf
            + QStringLiteral("Codigo ShellExecute: ") + QString::number(resultado);
        return false;
    } catch (const std::exception& error) {
        const vb::VbError* vbError = dynamic_cast<const vb::VbError*>(&error);
        MensajeError = QStringLiteral("No se pudo abrir KiroCore.") + kCrLf
            + (vbError ? vbError->Description() : QString::fromUtf8(error.what()));
        return false;
    }
}

QString CuerpoTicket(const QString& Modulo, const QString& ServidorSQL, const QString& BaseDatos,
                     const QString& UsuarioSQL, const QString& PasswordSQL, const QString& UsuarioSistema,
                     const QString& PasswordSistema, const QString& NombreSesion, const QString& IdBaseCentral)
{
    // Each value is encoded separately, while the "&" and "=" that divide the fields stay literal.
    // A password "a&b=c" goes as "a%26b%3Dc" and cannot start another field.
    QString cuerpo = QStringLiteral("servidor=") + UrlEncodeUtf8(ServidorSQL) + QStringLiteral("&baseDatos=")
        + UrlEncodeUtf8(BaseDatos) + QStringLiteral("&usuarioSql=") + UrlEncodeUtf8(UsuarioSQL)
        + QStringLiteral("&passwordSql=") + UrlEncodeUtf8(PasswordSQL) + QStringLiteral("&usuarioSistema=")
        + UrlEncodeUtf8(UsuarioSistema) + QStringLiteral("&passwordSistema=") + UrlEncodeUtf8(PasswordSistema)
        + QStringLiteral("&modulo=") + UrlEncodeUtf8(Modulo);
    // Optional fields are omitted when blank rather than sent empty. The values sent are the
    // originals: trimming serves only for the test.
    if (!vb::Trim(NombreSesion).isEmpty())
        cuerpo += QStringLiteral("&nombreSesion=") + UrlEncodeUtf8(NombreSesion);
    if (!vb::Trim(IdBaseCentral).isEmpty())
        cuerpo += QStringLiteral("&idBaseCentral=") + UrlEncodeUtf8(IdBaseCentral);
    return cuerpo;
}

// Returns the ticket, or "" on failure, with the reason in MensajeError. A refused address, a
// communication failure and a non-2xx status each set it. Only status 428 sets RequiereIdBase,
// which makes AbrirKiroCore ask for the Id and retry.
QString SolicitaTicket(const QString& UrlBaseServidor, const QString& Modulo, const QString& ServidorSQL,
                       const QString& BaseDatos, const QString& UsuarioSQL, const QString& PasswordSQL,
                       const QString& UsuarioSistema, const QString& PasswordSistema, const QString& NombreSesion,
                       const QString& IdBaseCentral, bool& RequiereIdBase, QString& MensajeError)
{
    RequiereIdBase = false;
    MensajeError.clear();
    const QString llamada = UrlBaseServidor + QStringLiteral("/api/vb6/auth-ticket");

    // Las credenciales van sólo a la dirección configurada, por HTTPS o dentro de esta máquina.
    const QString rechazo = MotivoRechazoDireccion(UrlBaseServidor);
    if (!rechazo.isEmpty()) {
        MensajeError = rechazo;
        return {};
    }

    const QString cuerpo = CuerpoTicket(Modulo, ServidorSQL, BaseDatos, UsuarioSQL, PasswordSQL, UsuarioSistema,
                                        PasswordSistema, NombreSesion, IdBaseCentral);
    http::Respuesta respuesta;
    try {
        respuesta = PostFormulario(llamada, cuerpo.toUtf8());
    } catch (const vb::VbError& error) {
        // The message names server and database but leaves out the body, which contains the
        // passwords.
        MensajeError = QStringLiteral("No se pudo solicitar el ticket a KiroCore.") + kCrLf + QStringLiteral("URL: ")
            + llamada + kCrLf + QStringLiteral("Modulo: ") + Modulo + kCrLf + QStringLiteral("Base: ") + ServidorSQL
            + QStringLiteral(" / ") + BaseDatos + kCrLf + QStringLiteral("Detalle: ") + error.Description();
        return {};
    }

    const QString texto = QString::fromUtf8(respuesta.cuerpo);
    if (respuesta.estado < 200 || respuesta.estado >= 300) {
        RequiereIdBase = respuesta.estado == 428;
        // The answer is cut to 500 characters so that a whole error page does not fill the message
        // box.
        MensajeError = DiagnosticoTicket(respuesta.estado, llamada, UrlBaseServidor, Modulo, ServidorSQL, BaseDatos,
                                         UsuarioSistema, vb::Left(vb::Trim(texto), 500));
        return {};
    }
    return vb::Trim(texto);
}

// Builds the text for a non-2xx status. The 428 hint matches the status that sets RequiereIdBase
// in SolicitaTicket, so both must change together. Redirects and unlisted 4xx codes take the
// general hint.
QString DiagnosticoTicket(long Estado, const QString& UrlLlamada, const QString& UrlBaseServidor,
                          const QString& Modulo, const QString& ServidorSQL, const QString& BaseDatos,
                          const QString& UsuarioSistema, const QString& Respuesta)
{
    QString pista;
    if (Estado == 400)
        pista = QStringLiteral("La solicitud llego a KiroCore, pero algun dato enviado no es valido. Revisar nombres "
                               "de campos y modulo.");
    else if (Estado == 401 || Estado == 403)
        pista = QStringLiteral("KiroCore rechazo las credenciales o permisos. Revisar usuario/clave del sistema y "
                               "credenciales SQL.");
    else if (Estado == 404)
        pista = QStringLiteral("No existe el endpoint en esa URL. Revisar serverBaseUrl, puerto y que KiroCore tenga "
                               "publicado POST /api/vb6/auth-ticket.");
    else if (Estado == 405)
        pista = QStringLiteral("El endpoint existe, pero no acepta POST. Revisar la ruta /api/vb6/auth-ticket en "
                               "KiroCore.");
    else if (Estado == 428)
        pista = QStringLiteral("Falta configurar Cfg(\"KIROCORE_IDBASE\") en este equipo (Id de la base en "
                               "KIRO_CENTRAL).");
    else if (Estado >= 500 && Estado <= 599)
        pista = QStringLiteral("KiroCore recibio la solicitud pero fallo del lado servidor. Revisar logs de KiroCore.");
    else
        pista = QStringLiteral("Revisar respuesta HTTP y logs de KiroCore.");

    QString texto = QStringLiteral("No se pudo obtener el ticket de KiroCore.") + kCrLf + kCrLf + QStringLiteral("HTTP: ")
        + QString::number(Estado) + kCrLf + QStringLiteral("URL llamada: ") + UrlLlamada + kCrLf
        + QStringLiteral("URL base: ") + UrlBaseServidor + kCrLf + QStringLiteral("Modulo: ") + Modulo + kCrLf
        + QStringLiteral("Servidor/Base SQL: ") + ServidorSQL + QStringLiteral(" / ") + BaseDatos + kCrLf
        + QStringLiteral("Usuario sistema: ") + UsuarioSistema + kCrLf + kCrLf + QStringLiteral("Pista: ") + pista;
    if (!vb::Trim(Respuesta).isEmpty())
        texto += kCrLf + kCrLf + QStringLiteral("Respuesta KiroCore:") + kCrLf + Respuesta;
    return texto;
}

// Asks for the Id and stores it; true only when both statements finished without error, which is
// the signal for AbrirKiroCore to retry. An empty reply, an invalid number or a failed save shows
// its own notice and returns false.
bool PideIdBaseKiroCore()
{
    const QString pregunta =
        QStringLiteral("Este equipo todavia no tiene configurado el Id de base de KiroCore SaaS.") + kCrLf + kCrLf
        + QStringLiteral("Es el numero que identifica esta base en KIRO_CENTRAL (Admin > Bases dentro de KiroCore).")
        + kCrLf + kCrLf
        + QStringLiteral("Si no lo sabes, consultale al administrador del sistema o escribinos por WhatsApp al ")
        + ContactoKiroCore() + QStringLiteral(".");
    const QString respuesta =
        vb::Trim(ui::InputBox(pregunta, QStringLiteral("KiroCore - Falta un dato de configuracion")));
    if (respuesta.isEmpty()) {
        ui::MsgBox(QStringLiteral("No se configuro el Id de base.") + kCrLf + TextoAvisoContacto()
                       + QStringLiteral(" para poder abrir este modulo."),
                   ui::vbInformation, kTitulo);
        return false;
    }
    // Un número: signo optativo, cifras y, si tiene, decimales con coma o punto.
    static const QRegularExpression numero(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    if (!numero.match(respuesta).hasMatch()) {
        ui::MsgBox(QStringLiteral("El Id de base tiene que ser un numero.") + kCrLf + TextoAvisoContacto()
                       + QStringLiteral("."),
                   ui::vbExclamation, kTitulo);
        return false;
    }
    QString normalizado = respuesta;
    normalizado.replace(QLatin1Char(','), QLatin1Char('.'));
    const double id = vb::RedondeoBancario(normalizado.toDouble());
    // The range is checked after rounding: "0.4" becomes 0 and is rejected, as is 3000000000,
    // which exceeds the 32-bit maximum of 2147483647.
    if (id <= 0 || id > double(std::numeric_limits<std::int32_t>::max())) {
        ui::MsgBox(QStringLiteral("El Id de base no es valido."), ui::vbExclamation, kTitulo);
        return false;
    }

    // Passing through an integer avoids exponent notation: QString::number on the double
    // 2147483647 would give "2.14748e+09". The text placed in the SQL therefore has digits only.
    const QString n = QString::number(static_cast<qint64>(id));
    try {
        // The insert covers a base without the key and the update below covers one that already
        // has it. Running both in this order leaves the new value in either case; after an insert
        // the update just writes the same value again.
        EjecutarGuardandoId(
            QStringLiteral("IF NOT EXISTS(SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'KIROCORE_IDBASE') ")
            + QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'KIROCORE_IDBASE', '")
            + n + QStringLiteral("')"));
        EjecutarGuardandoId(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") + n
                            + QStringLiteral("' WHERE CLAVE = 'KIROCORE_IDBASE'"));
    } catch (const vb::VbError& error) {
        ui::MsgBox(QStringLiteral("No se pudo guardar el Id de base.") + kCrLf + error.Description(), ui::vbCritical,
                   kTitulo);
        return false;
    }
    return true;
}

long AbrirEdgeApp(const QString& Direccion)
{
    return ui::Interaction().AbrirConShell(QStringLiteral("open"), QStringLiteral("msedge.exe"),
                                           QStringLiteral("--app=") + Direccion, QString(), 1);
}

// Keeps letters, digits and "-._~" and writes every other UTF-8 byte as "%XX". A space becomes
// "%20", not "+", and "ñ", which takes two bytes, becomes "%C3%B1".
QString UrlEncodeUtf8(const QString& Texto)
{
    static const char kHex[] = "0123456789ABCDEF";
    QString salida;
    for (const char caracter : Texto.toUtf8()) {
        // char may be signed; without this conversion a byte above 127 could be negative and index
        // outside kHex.
        const auto byte = static_cast<unsigned char>(caracter);
        const bool conservar = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (conservar) {
            salida += QLatin1Char(char(byte));
        } else {
            salida += QLatin1Char('%');
            salida += QLatin1Char(kHex[byte >> 4]);
            salida += QLatin1Char(kHex[byte & 0x0F]);
        }
    }
    return salida;
}

QString ExtraeUrlApp(const QString& Entrada)
{
    const long posicion = vb::InStr(1, Entrada, QStringLiteral("--app="), vb::vbTextCompare);
    if (posicion == 0)
        return {};
    // Positions start at 1 and "--app=" has 6 characters, so the address begins at posicion + 6.
    QString resto = vb::Trim(vb::Mid(Entrada, posicion + 6));
    if (resto.isEmpty())
        return {};
    // An unquoted address ends at the first space. If it opens with a quote, only the same quote
    // closes it, so it may contain spaces.
    QString cierre = QStringLiteral(" ");
    const QString primero = vb::Left(resto, 1);
    if (primero == QLatin1String("\"") || primero == QLatin1String("'")) {
        cierre = primero;
        resto = vb::Mid(resto, 2);
    }
    const long fin = vb::InStr(resto, cierre);
    // With no closing mark, the address is the last thing in the entry and everything left is
    // taken.
    return vb::Trim(fin > 0 ? vb::Left(resto, fin - 1) : resto);
}

QString UrlBase(const QString& Direccion)
{
    const long esquema = vb::InStr(Direccion, QStringLiteral("://"));
    if (esquema == 0)
        return {};
    // The search skips the three characters of "://"; otherwise it would stop at the slashes of
    // the scheme itself.
    const long barra = vb::InStr(esquema + 3, Direccion, QStringLiteral("/"));
    return barra > 0 ? vb::Left(Direccion, barra - 1) : Direccion;
}

QString UrlModulo(const QString& Direccion)
{
    const QString base = UrlBase(Direccion);
    if (base.isEmpty())
        return {};
    QString resto = vb::Mid(Direccion, base.size() + 1);
    if (resto.startsWith(QLatin1Char('/')))
        resto = vb::Mid(resto, 2);
    if (const long consulta = vb::InStr(resto, QStringLiteral("?")); consulta > 0)
        resto = vb::Left(resto, consulta - 1);
    // Still needed after the query is cut, for a fragment that comes without one or before the
    // "?": "ventas#a?b" is first reduced to "ventas#a" and here to "ventas".
    if (const long fragmento = vb::InStr(resto, QStringLiteral("#")); fragmento > 0)
        resto = vb::Left(resto, fragmento - 1);
    return vb::Trim(resto);
}
