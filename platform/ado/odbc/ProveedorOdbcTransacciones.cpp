/*
 * Nested transactions are a counter, m_nivel, over a single ODBC transaction. The first start
 * turns autocommit off, inner commits only lower the counter, and the outermost one commits and
 * turns autocommit on again. A rollback at any depth undoes everything.
 */
#include "platform/ado/odbc/ProveedorOdbcInterno.h"

namespace ado::odbc {

bool ProveedorOdbc::IniciarTransaccion(int& nivel, Diagnosticos& errores)
{
    if (!Disponible(errores))
        return false;
    // Autocommit changes before the counter does, so a failure here leaves the level at 0.
    if (m_nivel == 0 && !FijarAutocommit(false, errores))
        return false;
    nivel = ++m_nivel;
    return true;
}

bool ProveedorOdbc::ConfirmarTransaccion(Diagnosticos& errores)
{
    if (!Disponible(errores))
        return false;
    if (m_nivel == 0) {
        errores.append(Propio(hrSinTransaccion, QString(), QStringLiteral("No hay ninguna transacción activa.")));
        return false;
    }
    if (m_nivel > 1) {
        --m_nivel;
        return true;
    }
    // If the commit fails, the level stays at 1 with autocommit off, so the caller can still roll
    // back.
    if (!Terminar(SQL_COMMIT, errores))
        return false;
    m_nivel = 0;
    return FijarAutocommit(true, errores);
}

bool ProveedorOdbc::DeshacerTransaccion(Diagnosticos& errores)
{
    if (!Disponible(errores))
        return false;
    if (m_nivel == 0) {
        errores.append(Propio(hrSinTransaccion, QString(), QStringLiteral("No hay ninguna transacción activa.")));
        return false;
    }
    // Drops all levels at once, from 3 straight to 0; later commits by outer callers then report
    // that no transaction is active.
    m_nivel = 0;
    const bool ok = Terminar(SQL_ROLLBACK, errores);
    // FijarAutocommit stands first in the condition so that it runs even when the rollback failed.
    return FijarAutocommit(true, errores) && ok;
}

bool ProveedorOdbc::FijarAutocommit(bool activo, Diagnosticos& errores)
{
    const SQLRETURN r = SQLSetConnectAttr(
        m_dbc, SQL_ATTR_AUTOCOMMIT,
        reinterpret_cast<SQLPOINTER>(SQLULEN(activo ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)), 0);
    if (!SQL_SUCCEEDED(r)) {
        AgregarDiagnosticos(SQL_HANDLE_DBC, m_dbc, r, Fase::Sentencia, errores);
        return false;
    }
    return true;
}

bool ProveedorOdbc::Terminar(SQLSMALLINT como, Diagnosticos& errores)
{
    const SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, m_dbc, como);
    if (!SQL_SUCCEEDED(r)) {
        AgregarDiagnosticos(SQL_HANDLE_DBC, m_dbc, r, Fase::Sentencia, errores);
        return false;
    }
    return true;
}

} // namespace ado::odbc
