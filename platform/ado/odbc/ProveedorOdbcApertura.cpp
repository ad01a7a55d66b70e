#include "platform/ado/odbc/ProveedorOdbcInterno.h"

namespace ado::odbc {

QString ProveedorOdbc::Nombre() const
{
    return m_cadena.nombreProveedor.isEmpty() ? QStringLiteral("MSDASQL.1") : m_cadena.nombreProveedor;
}

bool ProveedorOdbc::Abrir(const CadenaConexion& cadena, const OpcionesConexion& opciones, Diagnosticos& errores)
{
    Cerrar();
    m_fallas = opciones.fallas;
    QString error;
    if (!TraducirCadena(cadena, m_cadena, error)) {
        DiagnosticoProveedor d;
        const bool sinProveedor = m_cadena.nombreProveedor.isEmpty();
        d.numero = sinProveedor ? long(adErrProviderNotFound) : long(hrErrorNoEspecificado);
        d.descripcion = error;
        d.sqlState = sinProveedor ? QString() : QStringLiteral("HY000");
        d.origen = sinProveedor ? QStringLiteral("ADODB.Connection") : m_cadena.origenErrores;
        errores.append(d);
        return false;
    }
    // La cadena lleva la contraseña: no queda guardada en el proveedor.
    const TextoW texto(m_cadena.texto);
    m_cadena.texto.clear();
    if (ConsumirAperturaFallida({m_fallas})) {
        errores.append(Inyectado(nativoServidorNoExiste));
        return false;
    }
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env))) {
        m_env = SQL_NULL_HENV;
        errores.append(Propio(hrErrorNoEspecificado, QStringLiteral("HY001"),
                              QStringLiteral("No se pudo iniciar el administrador de controladores ODBC.")));
        return false;
    }
    SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc))) {
        m_dbc = SQL_NULL_HDBC;
        AgregarDiagnosticos(SQL_HANDLE_ENV, m_env, SQL_ERROR, Fase::Apertura, errores);
        Liberar();
        return false;
    }
    const int tiempo = m_cadena.tiempoConexion >= 0 ? m_cadena.tiempoConexion : opciones.tiempoConexion;
    SQLSetConnectAttr(m_dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(std::max(0, tiempo))), 0);

    const SQLRETURN r =
        SQLDriverConnectW(m_dbc, nullptr, texto.Datos(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        const qsizetype antes = errores.size();
        AgregarDiagnosticos(SQL_HANDLE_DBC, m_dbc, SQL_ERROR, Fase::Apertura, errores);
        if (errores.size() == antes)
            errores.append(Propio(hrErrorNoEspecificado, QStringLiteral("08001"),
                                  QStringLiteral("No se pudo abrir la conexión.")));
        Liberar();
        return false;
    }
    m_conectado = true;
    m_motor = InfoTexto(SQL_DBMS_NAME);
    m_esSQLite = m_motor.contains(QLatin1String("SQLite"), Qt::CaseInsensitive);
    m_esSqlServer = m_motor.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive);
    m_tiempoComando = opciones.tiempoComando;
    m_nivel = 0;
    m_base = m_cadena.base;
    FijarNivelAislamiento(opciones.nivelAislamiento);
    // La conexión vuelve a estar: el enlace perdido queda atrás.
    m_enlacePerdido = false;
    if (m_fallas)
        m_fallas->enlacePerdido = false;
    return true;
}

void ProveedorOdbc::Cerrar()
{
    if (m_conectado) {
        if (m_nivel > 0) {
            SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
            SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        }
        SQLDisconnect(m_dbc);
        m_conectado = false;
    }
    m_nivel = 0;
    Liberar();
}

void ProveedorOdbc::FijarNivelAislamiento(long nivel)
{
    if (!m_conectado)
        return;
    SQLULEN valor;
    switch (nivel) {
    case adXactReadUncommitted: valor = SQL_TXN_READ_UNCOMMITTED; break;
    case adXactReadCommitted: valor = SQL_TXN_READ_COMMITTED; break;
    case adXactRepeatableRead: valor = SQL_TXN_REPEATABLE_READ; break;
    case adXactSerializable: valor = SQL_TXN_SERIALIZABLE; break;
    default: return;
    }
    // Un motor que no tiene ese nivel sigue con el suyo, como hace ADO.
    SQLSetConnectAttr(m_dbc, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(valor), 0);
}

bool ProveedorOdbc::FijarBaseDefecto(const QString& base, Diagnosticos& errores)
{
    if (!Disponible(errores))
        return false;
    TextoW texto(base);
    const SQLRETURN r = SQLSetConnectAttrW(m_dbc, SQL_ATTR_CURRENT_CATALOG, texto.Datos(), SQL_NTS);
    if (!SQL_SUCCEEDED(r)) {
        Diagnosticos propios;
        AgregarDiagnosticos(SQL_HANDLE_DBC, m_dbc, r, Fase::Sentencia, propios);
        // El motor sin catálogos (SQLite) no tiene otra base que la del archivo.
        const bool noAdmite = std::all_of(propios.begin(), propios.end(), [](const DiagnosticoProveedor& d) {
            return d.sqlState == QLatin1String("HYC00") || d.sqlState == QLatin1String("HY092")
                || d.sqlState == QLatin1String("S1C00") || d.sqlState == QLatin1String("S1092")
                || d.sqlState == QLatin1String("IM001");
        });
        if (!noAdmite || !m_esSQLite) {
            errores.append(propios);
            return false;
        }
    }
    m_base = base;
    return true;
}

QString ProveedorOdbc::BaseDefecto() const
{
    if (m_conectado && !m_esSQLite) {
        SQLWCHAR buf[512] = {};
        SQLINTEGER largo = 0;
        if (SQL_SUCCEEDED(SQLGetConnectAttrW(m_dbc, SQL_ATTR_CURRENT_CATALOG, buf, sizeof buf - sizeof(SQLWCHAR),
                                             &largo))) {
            const QString actual = QString::fromUtf16(reinterpret_cast<const char16_t*>(buf));
            if (!actual.isEmpty())
                return actual;
        }
    }
    return m_base;
}

void ProveedorOdbc::Liberar()
{
    if (m_dbc != SQL_NULL_HDBC) {
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = SQL_NULL_HDBC;
    }
    if (m_env != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_env = SQL_NULL_HENV;
    }
}

QString ProveedorOdbc::InfoTexto(SQLUSMALLINT clase) const
{
    SQLWCHAR buf[256] = {};
    SQLSMALLINT largo = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(m_dbc, clase, buf, sizeof buf - sizeof(SQLWCHAR), &largo)))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buf));
}

} // namespace ado::odbc

namespace ado {

std::unique_ptr<Proveedor> CrearProveedorOdbc() { return std::make_unique<odbc::ProveedorOdbc>(); }

} // namespace ado
