/*
 * Lists tables, views and their columns from SQLite's own catalogue, in the shape of a SQL Server
 * schema with dbo as the schema name. ListarColumnas walks the output of ListarTablas and asks
 * SQLite for the columns of each table that passes the filters, so whatever the first leaves out
 * is absent from the second too. Both add to the list they receive without clearing it.
 */
#include "platform/ado/sqlite/ProveedorSQLiteInterno.h"

namespace ado::sqlite::proveedor {

bool ProveedorSQLite::ListarTablas(QList<TablaEsquema>& salida, Diagnosticos& errores)
{
    const Plazo plazo(*this);
    if (EnlaceCaido(errores))
        return false;
    Sentencia s;
    // In LIKE the underscore matches any character, so it is escaped to hide only names that begin
    // with "sqlite_". The provider's own procedures table is hidden as well.
    const char* sql = "SELECT name, type FROM main.sqlite_master WHERE type IN ('table','view') "
                      "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' AND name <> 'dervola_procedimientos' "
                      "ORDER BY name COLLATE NOCASE";
    if (!Preparar(sql, s, errores))
        return false;
    while (sqlite3_step(s.st) == SQLITE_ROW) {
        TablaEsquema t;
        t.catalogo = m_catalogo;
        t.esquema = QStringLiteral("dbo");
        t.nombre = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0)));
        t.tipo = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 1)), "view") == 0
            ? QStringLiteral("VIEW")
            : QStringLiteral("TABLE");
        salida.append(t);
    }
    return true;
}

bool ProveedorSQLite::ListarColumnas(const RestriccionColumnas& r, QList<ColumnaEsquema>& salida, Diagnosticos& errores)
{
    const Plazo plazo(*this);
    if (EnlaceCaido(errores))
        return false;
    // A filter for another catalogue or schema is a valid question with no answer: the list gains
    // nothing and the call succeeds.
    if (!r.catalogo.isEmpty() && !EsCatalogo(r.catalogo))
        return true;
    if (!r.esquema.isEmpty() && r.esquema.compare("dbo", Qt::CaseInsensitive) != 0)
        return true;
    // The inner call opens its own Plazo, but the outer one keeps the clock, so the whole listing
    // shares a single time limit.
    QList<TablaEsquema> tablas;
    if (!ListarTablas(tablas, errores))
        return false;
    for (const auto& t : tablas) {
        if (!r.tabla.isEmpty() && t.nombre.compare(r.tabla, Qt::CaseInsensitive) != 0)
            continue;
        Sentencia s;
        if (!Preparar("SELECT cid, name, type, \"notnull\", dflt_value FROM pragma_table_info(?1)", s, errores))
            return false;
        const QByteArray nombre = t.nombre.toUtf8();
        sqlite3_bind_text(s.st, 1, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s.st) == SQLITE_ROW) {
            ColumnaEsquema c;
            c.catalogo = m_catalogo;
            c.esquema = QStringLiteral("dbo");
            c.tabla = t.nombre;
            c.nombre = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 1)));
            if (!r.columna.isEmpty() && c.nombre.compare(r.columna, Qt::CaseInsensitive) != 0)
                continue;
            // SQLite counts columns from 0 and the schema from 1.
            c.posicion = sqlite3_column_int(s.st, 0) + 1;
            const InfoTipo tipo = InterpretarTipo(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 2)));
            c.tipoDeclarado = tipo.nombre;
            c.admiteNulos = sqlite3_column_int(s.st, 3) == 0;
            // dflt_value holds the default as SQL text, and NULL means that none was declared.
            c.tieneDefecto = sqlite3_column_type(s.st, 4) != SQLITE_NULL;
            if (c.tieneDefecto)
                c.defecto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 4)));
            // A column without a declared type is listed as wide text.
            c.tipoOleDb = tipo.clase == ClaseValor::SinTipo ? adWChar : tipo.tipoOleDb;
            c.longitudMaxima = tipo.LongitudCaracteres();
            c.longitudOctetos = tipo.LongitudOctetos();
            c.precision = tipo.PrecisionNumerica();
            c.escala = tipo.EscalaNumerica();
            c.precisionFecha = tipo.PrecisionFecha();
            salida.append(c);
        }
    }
    return true;
}

} // namespace ado::sqlite::proveedor
