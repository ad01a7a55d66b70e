// Conexiones a la base de estadísticas y a las bases remotas.
#include "core/ModConexiones.h"

#include "core/ModConfiguracion.h"
#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "database/LoginSQL.h"
#include "platform/ado/Constantes.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <cmath>
#include <limits>

namespace {

constexpr std::int16_t kTimeOutPorDefecto = 45;
constexpr long kTimeOutRemota = 360;
const QString kDatos = QStringLiteral("DATOS");

// Valores de la instalación cuando RX500pr.INI no los da.
const QString kServidorRemotoPorDefecto = QStringLiteral("KVESTADISTICAS");
const QString kServidorRespaldoPorDefecto = QStringLiteral("KVESTADISTICAS2");
const QString kNombresAnterioresPorDefecto = QStringLiteral("SRVESTADISTICAS;KIROESTADISTICAS");

// Programas del fabricante que dejan pendientes los datos maestros que no llegaron.
const QStringList kProgramasClientesProveedores{QStringLiteral("RXCLIPROV")};
const QStringList kProgramasTablas{QStringLiteral("RXTABLAS"), QStringLiteral("RXVENDEDORES")};
const QStringList kProgramasArticulos{QStringLiteral("RXARTICULOS"), QStringLiteral("RXARTICULOSABM"),
                                      QStringLiteral("RXPLANILLAARTICULOS"), QStringLiteral("RXPLANILLAPRECIOS")};

QString ValorInstalacion(const QString& clave, const QString& defecto)
{
    const QString archivo = vb::RutaIniPrograma();
    const QString valor = vb::Trim(vb::LeerIni(archivo, kSeccionEstadisticasRemotas, clave));
    return valor.isEmpty() ? defecto : valor;
}

QString NombrePrograma()
{
    QString nombre = vb::App::EXEName();
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    if (punto > 0)
        nombre.truncate(punto);
    return nombre;
}

bool EstaEn(const QString& nombre, const QStringList& lista)
{
    return lista.contains(vb::Trim(nombre), Qt::CaseInsensitive);
}

// Código de V_TA_TPV como literal: alineado como la clave y con las comillas dobladas.
QString LiteralCodigo(const QString& codigo)
{
    return vb::CStr(gDBPrincipal->SQLValue(vb::Variant(gUtil->FormatoCodigo(vb::Variant(codigo))),
                                           QStringLiteral("'")));
}

void EjecutarEnPrincipal(QString sentencia)
{
    long registros = 0;
    gDBPrincipal->EjecutaConsultaSQL(sentencia, registros);
}

// Un juego de datos del servidor remoto de estadísticas.
struct ServidorRemoto
{
    QString servidor;
    QString base;
    QString usuario;
    QString clave;
};

// El valor leído o, si está en blanco, el valor por omisión (escrito en la tabla si se pide).
QString ConDefecto(const QString& clave, const QString& valor, const QString& defecto, bool escribir)
{
    if (!vb::Trim(valor).isEmpty())
        return valor;
    if (escribir)
        GrabaCfgCV(clave, vb::Variant(defecto), QString(), false, kDatos, true);
    return defecto;
}

QString LeerCV(const QString& clave)
{
    QString aux;
    return CfgCV(clave, aux);
}

} // namespace

QString ServidorEstadisticasRemoto()
{
    return ValorInstalacion(QStringLiteral("Servidor"), kServidorRemotoPorDefecto);
}

QString ServidorEstadisticasRespaldo()
{
    return ValorInstalacion(QStringLiteral("Servidor1"), kServidorRespaldoPorDefecto);
}

QStringList NombresAnterioresEstadisticas()
{
    QStringList nombres;
    for (const QString& nombre :
         ValorInstalacion(QStringLiteral("NombresAnteriores"), kNombresAnterioresPorDefecto).split(QLatin1Char(';')))
        if (!vb::Trim(nombre).isEmpty())
            nombres << vb::Trim(nombre);
    return nombres;
}

void VerificaConexionCV()
{
    DB_Dll& estadistica = gDBEstadistica();
    vb::Pasos pasos(vb::Pasos::IgnorarTodo);
    pasos << [] { gTimeOut = kTimeOutPorDefecto; };
    pasos << [&] {
        if (estadistica.gCnn->State() == ado::adStateOpen)
            estadistica.gCnn->Close();
    };
    pasos << [&] {
        const LoginSQL login = LoginSQLInstalacion(kBaseEstadisticas);
        estadistica.gProveedor = gDBPrincipal->pSQLOLEDB();
        estadistica.gServidor = gDBPrincipal->gServidor;
        estadistica.gDBName = kBaseEstadisticas;
        estadistica.gUsuario = login.usuario;
        estadistica.gUserPassWord = login.clave;
        estadistica.OpenServerADODB(false, ado::adUseClient, QString(), true, false);
    };
    pasos << [&] {
        if (estadistica.gOpenFlag)
            estadistica.gCnn->DefaultDatabase(kBaseEstadisticas);
    };
    pasos << [&] {
        if (!estadistica.gOpenFlag)
            return;
        QString aux;
        // El número del principio, redondeado; fuera del rango de 16 bits queda el anterior.
        const double segundos = vb::RedondeoBancario(vb::Val(CfgCV(QStringLiteral("TimeOut"), aux)));
        if (segundos < std::numeric_limits<std::int16_t>::min() || segundos > std::numeric_limits<std::int16_t>::max())
            throw vb::VbError::Estandar(vb::vbErrDesbordamiento);
        gTimeOut = static_cast<std::int16_t>(segundos);
    };
    pasos << [&] {
        if (estadistica.gOpenFlag && gTimeOut == 0)
            GrabaCfgCV(QStringLiteral("TimeOut"), vb::Variant(0), QString(), false, QStringLiteral("BaseDeDatos"), true);
    };
    pasos << [] {
        if (gTimeOut == 0)
            gTimeOut = kTimeOutPorDefecto;
    };
    pasos.Ejecutar();
}

bool ConexionBaseRemota(QString& Servidor, QString& BaseDeDatos, QString& Usuario, QString& Password,
                        QString& CodigoTPV, const vb::Variant& Puerto)
{
    bool resultado = false;
    DB_Dll& remota = gDBRemota();
    ServidorRemoto datos;

    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        if (error.Number() == ado::adErrObjectClosed)
            return vb::Pasos::Ignorar;
        const int respuesta = TratamientoErroresGlobal(error, ui::vbRetryCancel, QStringLiteral("Conexion Base Remota"));
        return respuesta == vb::Pasos::Reintentar ? vb::Pasos::Reintentar : 0;
    });

    // El puerto de MySQL no es de esta suite: se rechaza sin tocar la conexión abierta.
    pasos << [&] {
        if (vb::Trim(vb::CStr(gUtil->ValorNoNulo(Puerto))) == QLatin1String("3306"))
            vb::Pasos::Salir();
    };
    pasos << [&] {
        if (remota.gCnn->State() == ado::adStateOpen)
            remota.gCnn->Close();
    };

    auto abrir = [&remota](const ServidorRemoto& d) {
        remota.gProveedor = gDBPrincipal->pSQLOLEDB();
        remota.gServidor = ObtieneIP(vb::Trim(d.servidor));
        remota.gDBName = vb::Trim(d.base);
        remota.gUsuario = vb::Trim(d.usuario);
        remota.gUserPassWord = vb::Trim(d.clave);
        ui::DoEvents();
        remota.OpenServerADODB(false, ado::adUseClient, QString(), true, false);
    };
    auto abierta = [&remota] {
        remota.gCnn->DefaultDatabase(remota.gDBName);
        remota.gCnn->CommandTimeout(kTimeOutRemota);
    };

    if (!Servidor.isEmpty()) {
        // Una base del grupo: queda anotado en V_TA_TPV si se la alcanzó.
        pasos << [&] { abrir({Servidor, BaseDeDatos, Usuario, Password}); };
        pasos << [&] {
            if (remota.gOpenFlag)
                abierta();
        };
        pasos << [&] {
            if (remota.gOpenFlag && !CodigoTPV.isEmpty())
                EjecutarEnPrincipal(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 1 WHERE CODIGO = ")
                                    + LiteralCodigo(CodigoTPV));
        };
        pasos << [&] {
            if (remota.gOpenFlag) {
                resultado = true;
                vb::Pasos::Salir();
            }
        };
        pasos << [&] {
            if (CodigoTPV.isEmpty())
                vb::Pasos::Salir();
            // La fecha va en la forma que el servidor lee igual con cualquier idioma.
            EjecutarEnPrincipal(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = ")
                                + gUtil->FechaSQL(FechaServidor()) + QStringLiteral(" WHERE CODIGO = ")
                                + LiteralCodigo(CodigoTPV));
        };
        pasos << [&] {
            const QString programa = NombrePrograma();
            const QString codigo = LiteralCodigo(CodigoTPV);
            if (EstaEn(programa, kProgramasClientesProveedores))
                EjecutarEnPrincipal(QStringLiteral("UPDATE V_TA_TPV SET PEND_CLIENTES= 1, PEND_PROVEEDORES = 1 WHERE CODIGO = ")
                                    + codigo);
            else if (EstaEn(programa, kProgramasTablas))
                EjecutarEnPrincipal(QStringLiteral("UPDATE V_TA_TPV SET PEND_TABLAS = 1 WHERE CODIGO = ") + codigo);
            else if (EstaEn(programa, kProgramasArticulos))
                EjecutarEnPrincipal(
                    QStringLiteral("UPDATE V_TA_TPV SET PEND_ARTICULOS = 1,PEND_PRECIOS = 1 WHERE CODIGO = ") + codigo);
        };
        pasos.Ejecutar();
        return resultado;
    }

    // Sin servidor: el servidor remoto de estadísticas, y si no responde el de respaldo.
    // Las claves por omisión son de la instalación: no se escriben en la tabla.
    auto leer = [&datos](const QString& sufijo, const QString& servidorPorDefecto) {
        const LoginSQL login = LoginSQLInstalacion(kBaseEstadisticasRemota);
        const QString claveServidor = QStringLiteral("grServer") + sufijo;
        QString servidor = LeerCV(claveServidor);
        if (sufijo.isEmpty() && EstaEn(servidor, NombresAnterioresEstadisticas())) {
            servidor = servidorPorDefecto;
            GrabaCfgCV(claveServidor, vb::Variant(servidor), QString(), false, kDatos, true);
        }
        datos.servidor = ConDefecto(claveServidor, servidor, servidorPorDefecto, true);
        const QString claveBase = QStringLiteral("grdbname") + sufijo;
        datos.base = ConDefecto(claveBase, LeerCV(claveBase), kBaseEstadisticasRemota, true);
        const QString claveUsuario = QStringLiteral("gruser") + sufijo;
        datos.usuario = ConDefecto(claveUsuario, LeerCV(claveUsuario), login.usuario, true);
        const QString claveClave = QStringLiteral("grpass") + sufijo;
        datos.clave = ConDefecto(claveClave, LeerCV(claveClave), login.clave, false);
    };
    for (const auto& [sufijo, servidorPorDefecto] :
         {std::pair{QString(), ServidorEstadisticasRemoto()}, std::pair{QStringLiteral("1"), ServidorEstadisticasRespaldo()}}) {
        pasos << [&, sufijo = sufijo, servidorPorDefecto = servidorPorDefecto] { leer(sufijo, servidorPorDefecto); };
        pasos << [&] { remota.gCnn->CommandTimeout(gTimeOut); };
        pasos << [&] { abrir(datos); };
        pasos << [&] {
            if (!remota.gOpenFlag)
                return;
            abierta();
            resultado = true;
            vb::Pasos::Salir();
        };
    }
    pasos.Ejecutar();
    return resultado;
}
