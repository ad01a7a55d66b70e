#include "platform/ado/odbc/CadenaOdbc.h"

#include "platform/ado/Constantes.h"
#include "platform/ado/ErroresAdo.h"
#include "platform/vb/ArchivoIni.h"

namespace ado::odbc {

namespace {

bool EmpiezaCon(const QString& texto, const char* prefijo)
{
    return texto.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

bool EsProveedorSqlServer(const QString& p)
{
    return EmpiezaCon(p, "SQLOLEDB") || EmpiezaCon(p, "SQLNCLI") || EmpiezaCon(p, "MSOLEDBSQL");
}

bool EsProveedorOracle(const QString& p) { return EmpiezaCon(p, "OraOLEDB") || EmpiezaCon(p, "MSDAORA"); }

QString Ajuste(const char* variable, const char* clave, const char* porDefecto)
{
    const QString entorno = qEnvironmentVariable(variable).trimmed();
    if (!entorno.isEmpty())
        return entorno;
    const QString ini = vb::RutaIniPrograma();
    const QString valor = vb::LeerIni(ini, QStringLiteral("ODBC"), QLatin1String(clave)).trimmed();
    return valor.isEmpty() ? QLatin1String(porDefecto) : valor;
}

// Agrega "clave=valor;" o deja el nombre de la clave en `mala` si el valor no se puede escribir.
void Agregar(QString& texto, const char* clave, const QString& valor, QString& mala)
{
    QString escrito;
    if (!ValorOdbc(valor, escrito)) {
        if (mala.isEmpty())
            mala = QLatin1String(clave);
        return;
    }
    if (!texto.isEmpty())
        texto += ';';
    texto += QLatin1String(clave) + '=' + escrito;
}

} // namespace

bool ValorOdbc(const QString& valor, QString& salida)
{
    if (valor.contains(QChar(0)))
        return false;
    if (!valor.contains('}')) {
        salida = '{' + valor + '}';
        return true;
    }
    // Con "}" no hay escritura entre llaves que todos los controladores lean igual
    // (FreeTDS termina el valor en el primer "};" y no reconoce "}}").
    if (valor.contains(';') || valor.startsWith('{') || valor.front().isSpace() || valor.back().isSpace())
        return false;
    salida = valor;
    return true;
}

void SepararServidor(const QString& servidor, QString& host, QString& puerto)
{
    QString t = servidor.trimmed();
    if (EmpiezaCon(t, "tcp:"))
        t = t.mid(4).trimmed();
    puerto.clear();
    const int coma = t.lastIndexOf(',');
    if (coma >= 0) {
        puerto = t.mid(coma + 1).trimmed();
        t = t.left(coma).trimmed();
    } else if (t.count(':') == 1) {
        const int dos = t.indexOf(':');
        puerto = t.mid(dos + 1).trimmed();
        t = t.left(dos).trimmed();
    }
    QString nombre = t;
    QString instancia;
    const int barra = t.indexOf('\\');
    if (barra >= 0) {
        nombre = t.left(barra).trimmed();
        instancia = t.mid(barra + 1).trimmed();
    }
    if (nombre == QLatin1String(".") || nombre.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        nombre = QStringLiteral("localhost");
    host = instancia.isEmpty() ? nombre : nombre + '\\' + instancia;
}

QString DriverSqlServer() { return Ajuste("DERVOLA_ODBC_SQLSERVER", "DriverSqlServer", "FreeTDS"); }

QString DriverOracle() { return Ajuste("DERVOLA_ODBC_ORACLE", "DriverOracle", "Oracle"); }

bool TraducirCadena(const CadenaConexion& cadena, CadenaOdbc& salida, QString& error)
{
    salida = CadenaOdbc();
    error.clear();
    const QString proveedor = cadena.Proveedor().trimmed();
    const bool directa = cadena.Tiene(QStringLiteral("Driver")) || cadena.Tiene(QStringLiteral("DSN"))
        || cadena.Tiene(QStringLiteral("FileDSN"));
    salida.clave = cadena.Clave();
    if (cadena.Tiene(QStringLiteral("Connect Timeout")) || cadena.Tiene(QStringLiteral("Connection Timeout")))
        salida.tiempoConexion = cadena.TiempoConexion(-1);

    QString mala;
    if (EsProveedorOracle(proveedor)) {
        salida.destino = DestinoOdbc::Oracle;
        salida.nombreProveedor = QStringLiteral("OraOLEDB.Oracle.1");
        salida.origenErrores = QStringLiteral("OraOLEDB");
        const QString origen = cadena.Valor({"Data Source"});
        Agregar(salida.texto, "Driver", DriverOracle(), mala);
        if (!origen.isEmpty())
            Agregar(salida.texto, "DBQ", origen, mala);
        if (!cadena.Usuario().isEmpty() || !salida.clave.isEmpty()) {
            Agregar(salida.texto, "UID", cadena.Usuario(), mala);
            Agregar(salida.texto, "PWD", salida.clave, mala);
        }
    } else if (EsProveedorSqlServer(proveedor) || (proveedor.isEmpty() && !directa && !cadena.Servidor().isEmpty())) {
        salida.destino = DestinoOdbc::SqlServer;
        salida.nombreProveedor = QStringLiteral("SQLOLEDB.1");
        salida.origenErrores = QStringLiteral("Microsoft OLE DB Provider for SQL Server");
        salida.base = cadena.Base();
        QString host, puerto;
        SepararServidor(cadena.Servidor(), host, puerto);
        Agregar(salida.texto, "Driver", DriverSqlServer(), mala);
        Agregar(salida.texto, "Server", host, mala);
        if (!puerto.isEmpty())
            Agregar(salida.texto, "Port", puerto, mala);
        if (!salida.base.isEmpty())
            Agregar(salida.texto, "Database", salida.base, mala);
        if (!cadena.Usuario().isEmpty() || !salida.clave.isEmpty()) {
            Agregar(salida.texto, "UID", cadena.Usuario(), mala);
            Agregar(salida.texto, "PWD", salida.clave, mala);
        }
        salida.texto += QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");
    } else if ((proveedor.isEmpty() || EmpiezaCon(proveedor, "MSDASQL")) && directa) {
        salida.destino = DestinoOdbc::Directa;
        salida.nombreProveedor = QStringLiteral("MSDASQL.1");
        salida.origenErrores = QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers");
        salida.base = cadena.Base();
        salida.texto = cadena.Texto();
    } else {
        // Sin nombreProveedor: la conexión lo informa como proveedor no encontrado.
        error = DescripcionErrorAdo(adErrProviderNotFound);
        return false;
    }
    if (!mala.isEmpty()) {
        error = QStringLiteral("El valor de %1 de la cadena de conexión tiene caracteres que el controlador ODBC no admite.")
                    .arg(mala);
        salida.texto.clear();
        return false;
    }
    return true;
}

} // namespace ado::odbc
