/*
 * Emulates nested transactions over the single one SQLite offers, by counting levels in m_nivel.
 * Only the outermost level issues BEGIN and COMMIT, while a rollback at any depth ends everything.
 * SincronizarNivel detects that SQLite has closed the transaction by itself and raises
 * m_transaccionTerminada, which makes new begins fail until a confirm or a rollback clears it.
 */
#include "platform/ado/sqlite/ProveedorSQLiteInterno.h"

namespace ado::sqlite::proveedor {

bool ProveedorSQLite::IniciarTransaccion(int& nivel, Diagnosticos& errores)
{
    if (EnlaceCaido(errores) || TransaccionTerminada(errores))
        return false;
    if (!Iniciar(errores))
        return false;
    nivel = m_nivel;
    return true;
}

bool ProveedorSQLite::ConfirmarTransaccion(Diagnosticos& errores)
{
    if (EnlaceCaido(errores))
        return false;
    // The confirm reports the lost transaction once and clears the flag, so the next begin can
    // work.
    if (TransaccionTerminada(errores)) {
        m_transaccionTerminada = false;
        return false;
    }
    if (m_nivel == 0) {
        errores.append(Diagnostico(0, QStringLiteral("No hay ninguna transacción activa."), hrSinTransaccion));
        return false;
    }
    return Confirmar(errores);
}

bool ProveedorSQLite::DeshacerTransaccion(Diagnosticos& errores)
{
    if (EnlaceCaido(errores))
        return false;
    // The work is already undone, so the rollback succeeds by just clearing the flag.
    if (m_transaccionTerminada) {
        m_transaccionTerminada = false;
        return true;
    }
    if (m_nivel == 0) {
        errores.append(Diagnostico(0, QStringLiteral("No hay ninguna transacción activa."), hrSinTransaccion));
        return false;
    }
    return Deshacer(errores);
}

void ProveedorSQLite::SincronizarNivel()
{
    // Autocommit is on only outside a transaction; with m_nivel above 0 it means SQLite rolled
    // back on its own, as it may after a full disk or an I/O error.
    if (m_nivel > 0 && sqlite3_get_autocommit(m_db)) {
        m_nivel = 0;
        m_transaccionTerminada = true;
    }
}

bool ProveedorSQLite::TransaccionTerminada(Diagnosticos& errores) const
{
    if (!m_transaccionTerminada)
        return false;
    errores.append(Diagnostico(nativoTransaccionTerminada));
    return true;
}

bool ProveedorSQLite::Iniciar(Diagnosticos& errores)
{
    if (m_nivel == 0 && !Exec("BEGIN", errores))
        return false;
    ++m_nivel;
    return true;
}

bool ProveedorSQLite::Confirmar(Diagnosticos& errores)
{
    // From level 2 this only drops to 1, and the next call runs COMMIT. If COMMIT fails the level
    // stays at 1.
    if (m_nivel == 1 && !Exec("COMMIT", errores))
        return false;
    --m_nivel;
    return true;
}

bool ProveedorSQLite::Deshacer(Diagnosticos& errores)
{
    m_nivel = 0;
    if (!sqlite3_get_autocommit(m_db))
        return Exec("ROLLBACK", errores);
    return true;
}

} // namespace ado::sqlite::proveedor
