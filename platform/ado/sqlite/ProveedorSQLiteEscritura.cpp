/*
 * Writes one changed row of a recordset to its table and brings back what the database stored.
 * AplicarCambio checks the connection, the transaction and the text lengths, then inserts, updates
 * or deletes by rowid. When the change carries no key, BuscarFila finds the rowid from the values
 * first read. After an insert or update, Releer fills the saved row again, while a delete ends
 * without it. Values are bound as parameters, and names go through Comillas, so neither is pasted
 * raw into the SQL.
 */
#include "platform/ado/sqlite/ProveedorSQLiteInterno.h"

namespace ado::sqlite::proveedor {

bool ProveedorSQLite::AplicarCambio(const CambioFila& cambio, FilaGuardada& guardada, Diagnosticos& errores)
{
    const Plazo plazo(*this);
    if (EnlaceCaido(errores) || TransaccionTerminada(errores))
        return false;
    const Resultado& r = *cambio.origen;
    const QString tabla = Comillas(r.tablaActualizable);
    // A result column may have an alias: for SELECT Nombre AS Cliente the table knows only Nombre,
    // so the base name wins and the visible one is the fallback.
    auto nombreColumna = [&](int i) {
        const auto& c = r.columnas[size_t(i)];
        return c.columnaBase.isEmpty() ? c.nombre : c.columnaBase;
    };
    auto soloFecha = [&](int i) { return r.columnas[size_t(i)].tipo == adDBDate; };

    // Los textos no pueden pasar del largo declarado, como en el servidor.
    for (size_t k = 0; k < cambio.columnas.size(); ++k) {
        // Entry k of columnas is a position in the result and entry k of valores is its new value,
        // so both lists must run in step. A maximum of 0 or less means no limit. With a limit of
        // 10, a text of 11 stops the change before any SQL runs; a null is not a string and
        // passes.
        const auto& c = r.columnas[size_t(cambio.columnas[k])];
        const vb::Variant& v = cambio.valores[k];
        if (c.longitudMaxima > 0 && v.type() == vb::vbString && v.toString().size() > c.longitudMaxima) {
            errores.append(Diagnostico(nativoDatosTruncados));
            return false;
        }
    }

    long long rowid = 0;
    if (cambio.clase == CambioFila::Clase::Insertar) {
        QString sql;
        if (cambio.columnas.empty()) {
            // SQLite does not accept an empty column list, so a row with nothing assigned needs
            // this form.
            sql = "INSERT INTO " + tabla + " DEFAULT VALUES";
        } else {
            QStringList nombres, marcas;
            for (int i : cambio.columnas) {
                nombres << Comillas(nombreColumna(i));
                marcas << "?";
            }
            sql = "INSERT INTO " + tabla + " (" + nombres.join(", ") + ") VALUES (" + marcas.join(", ") + ")";
        }
        // The injected failure is asked for with the final SQL and before preparing it, so a
        // provoked error leaves the table untouched.
        if (FallaInyectada(sql, errores))
            return false;
        Sentencia s;
        if (!Preparar(sql, s, errores))
            return false;
        // SQLite numbers its parameters from 1, while k starts at 0.
        for (size_t k = 0; k < cambio.columnas.size(); ++k)
            Enlazar(s.st, int(k) + 1, cambio.valores[k], soloFecha(cambio.columnas[k]));
        if (!Paso(s, sql, errores))
            return false;
        // Must be read before another insert runs on this connection, which would replace it.
        rowid = sqlite3_last_insert_rowid(m_db);
    } else {
        // A stored key gives the row directly; the search by values costs a query and is used only
        // without one.
        if (cambio.tieneClave) {
            rowid = cambio.claveFila;
        } else if (!BuscarFila(r, cambio.originales, rowid, errores)) {
            return false;
        }
        QString sql;
        if (cambio.clase == CambioFila::Clase::Borrar) {
            sql = "DELETE FROM " + tabla + " WHERE rowid = ?";
        } else {
            QStringList asignaciones;
            for (int i : cambio.columnas)
                asignaciones << Comillas(nombreColumna(i)) + " = ?";
            sql = "UPDATE " + tabla + " SET " + asignaciones.join(", ") + " WHERE rowid = ?";
        }
        if (FallaInyectada(sql, errores))
            return false;
        Sentencia s;
        if (!Preparar(sql, s, errores))
            return false;
        // The rowid takes the parameter after the assigned values: with two columns it is number
        // 3, and in a delete it stays number 1.
        int indice = 1;
        if (cambio.clase == CambioFila::Clase::Actualizar)
            for (size_t k = 0; k < cambio.columnas.size(); ++k)
                Enlazar(s.st, indice++, cambio.valores[k], soloFecha(cambio.columnas[k]));
        sqlite3_bind_int64(s.st, indice, rowid);
        if (!Paso(s, sql, errores))
            return false;
        // An UPDATE or DELETE that matches nothing is not an error for SQLite. The count shows
        // that the row has gone since it was read.
        if (sqlite3_changes(m_db) == 0) {
            errores.append(FilaNoEncontrada());
            return false;
        }
        if (cambio.clase == CambioFila::Clase::Borrar)
            return true;
    }
    // The key is stored before reading again, so it is there even when Releer brings no values.
    guardada.claveFila = rowid;
    guardada.tieneClave = true;
    return Releer(r, rowid, guardada, errores);
}

// Shared by a write that touched no row and a search that found none, so the caller sees the same
// error in both. It does not go through Diagnostico because its origin is the cursor engine, not
// the server.
DiagnosticoProveedor ProveedorSQLite::FilaNoEncontrada()
{
    DiagnosticoProveedor d;
    d.numero = hrFilaNoLocalizada;
    d.descripcion = QStringLiteral("No se encuentra la fila para actualizar. Algunos valores pueden haber cambiado desde la última lectura.");
    d.sqlState = QStringLiteral("HY000");
    d.origen = QStringLiteral("Microsoft Cursor Engine");
    return d;
}

// La fila de la tabla que tiene los valores leídos (para tablas sin rowid a mano, p. ej. por vistas).
bool ProveedorSQLite::BuscarFila(const Resultado& r, const std::vector<vb::Variant>& originales, long long& rowid,
                Diagnosticos& errores)
{
    QStringList condiciones;
    std::vector<std::pair<vb::Variant, bool>> valores;
    // Builds one condition for each comparable column of the updatable table. Columns from
    // expressions or other tables say nothing about this row and are left out.
    for (size_t i = 0; i < r.columnas.size(); ++i) {
        const auto& c = r.columnas[i];
        if (c.columnaBase.isEmpty() || c.tablaBase.compare(r.tablaActualizable, Qt::CaseInsensitive) != 0)
            continue;
        const ClaseValor clase = ClaseDeTipoAdo(c.tipo);
        // These values cannot be compared as read: a Single has lost digits, so a stored 0.1 comes
        // back as about 0.100000001, and a binary has been turned into text.
        if (clase == ClaseValor::Simple || clase == ClaseValor::Binario)
            continue;
        const vb::Variant& v = originales[i];
        const QString col = Comillas(c.columnaBase);
        // A null takes no placeholder, so it must not enter valores either; the n-th entry there
        // belongs to the n-th question mark.
        if (v.isNull()) {
            condiciones << col + " IS NULL";
            continue;
        }
        // datetime brings both sides to one format, so "2024-01-05" equals "2024-01-05 00:00:00".
        // Currency is compared at its four decimals, where 12.34999999 and 12.35 agree.
        if (v.type() == vb::vbDate)
            condiciones << "datetime(" + col + ") IS datetime(?)";
        else if (clase == ClaseValor::Moneda)
            condiciones << "round(" + col + ", 4) IS round(?, 4)";
        else
            condiciones << col + " IS ?";
        valores.emplace_back(v, false);
    }
    QString sql = "SELECT rowid FROM " + Comillas(r.tablaActualizable);
    if (!condiciones.isEmpty())
        sql += " WHERE " + condiciones.join(" AND ");
    // One row is enough; if several hold the same values, the one SQLite gives first is taken.
    sql += " LIMIT 1";
    Sentencia s;
    if (!Preparar(sql, s, errores))
        return false;
    for (size_t k = 0; k < valores.size(); ++k)
        Enlazar(s.st, int(k) + 1, valores[k].first);
    // Stepped directly because the three outcomes differ: a row is the match, SQLITE_DONE means no
    // match, and anything else is a real failure to translate.
    const int rc = sqlite3_step(s.st);
    if (rc == SQLITE_ROW) {
        rowid = sqlite3_column_int64(s.st, 0);
        return true;
    }
    if (rc != SQLITE_DONE)
        errores.append(TraducirError(m_db, rc, sql));
    else
        errores.append(FilaNoEncontrada());
    return false;
}

// Vuelve a leer la fila guardada: identidad, valores por defecto y lo que la base haya ajustado.
bool ProveedorSQLite::Releer(const Resultado& r, long long rowid, FilaGuardada& guardada, Diagnosticos&)
{
    // One slot per result column, empty at first. Those that are not read below stay empty.
    guardada.valores.assign(r.columnas.size(), vb::Variant());
    QStringList columnas;
    // Maps position k of the shorter SELECT to its column in the result: if only columns 0 and 2
    // belong to the table, indices holds 0 and 2.
    std::vector<size_t> indices;
    for (size_t i = 0; i < r.columnas.size(); ++i) {
        const auto& c = r.columnas[i];
        if (c.columnaBase.isEmpty() || c.tablaBase.compare(r.tablaActualizable, Qt::CaseInsensitive) != 0)
            continue;
        columnas << Comillas(c.columnaBase);
        indices.push_back(i);
    }
    if (columnas.isEmpty())
        return true;
    const QString sql = "SELECT " + columnas.join(", ") + " FROM " + Comillas(r.tablaActualizable) + " WHERE rowid = ?";
    Sentencia s;
    Diagnosticos ignorados; // una tabla sin rowid no se relee: la fila ya quedó guardada
    if (!Preparar(sql, s, ignorados))
        return true;
    sqlite3_bind_int64(s.st, 1, rowid);
    if (sqlite3_step(s.st) == SQLITE_ROW) {
        for (size_t k = 0; k < indices.size(); ++k) {
            // The type declared in the table is read again here because it can differ from the one
            // in the result. On a mismatch the slot stays empty, except for nulls and untyped
            // values.
            const InfoTipo t = InterpretarTipo(sqlite3_column_decltype(s.st, int(k)));
            vb::Variant v = LeerValor(s.st, int(k), t);
            // Las columnas del resultado mandan en el tipo (una vista puede declarar otro).
            if (t.tipoAdo == r.columnas[indices[k]].tipo || t.clase == ClaseValor::SinTipo || v.isNull())
                guardada.valores[indices[k]] = std::move(v);
        }
    }
    // The write has already succeeded, so finding no row here does not turn it into a failure.
    return true;
}

} // namespace ado::sqlite::proveedor
