/*
 * Looks up stored procedure bodies in a table of the main database and builds the T-SQL lines that
 * give their parameters values. CuerpoProcedimiento turns a name into the stored text, or into a
 * diagnostic when no row is found. PrefijoParametros turns the parameter list into DECLARE and SET
 * lines meant for that text, without querying the database.
 */
#include "platform/ado/sqlite/ProveedorSQLiteInterno.h"

#include "platform/ado/sqlite/TokenizadorSQL.h"

namespace ado::sqlite::proveedor {

bool ProveedorSQLite::CuerpoProcedimiento(const QString& nombre, QString& cuerpo, Diagnosticos& errores)
{
    // The schema goes first and the brackets second, so "dbo.[Alta]" becomes "[Alta]" and then
    // "Alta", the form compared with NOMBRE.
    QString n = nombre.trimmed();
    if (n.startsWith("dbo.", Qt::CaseInsensitive))
        n = n.mid(4);
    if (n.startsWith('[') && n.endsWith(']'))
        n = n.mid(1, n.size() - 2);
    Sentencia s;
    Diagnosticos ignorados;
    const QString sql = QStringLiteral("SELECT SENTENCIA FROM main.") + kTablaProcedimientos
        + " WHERE NOMBRE = ?1 COLLATE NOCASE";
    // A failed prepare, a failed step and an absent row all end in the same "Could not find"
    // diagnostic, with cuerpo left untouched.
    if (Preparar(sql, s, ignorados)) {
        const QByteArray b = n.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which matters because the statement
        // outlives b.
        sqlite3_bind_text(s.st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s.st) == SQLITE_ROW) {
            cuerpo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0)));
            return true;
        }
    }
    errores.append(Diagnostico(nativoProcedimientoInexistente,
                               QStringLiteral("Could not find stored procedure '%1'.").arg(nombre.trimmed())));
    return false;
}

// DECLARE/SET de SQL Server con los valores de los parámetros, para el cuerpo del procedimiento.
QString ProveedorSQLite::PrefijoParametros(const QList<ParametroComando>& parametros)
{
    // A Long 7 named "id" yields "DECLARE @id int" and "SET @id = 7", each ended by CR LF. A
    // parameter with an empty or invalid name is dropped whole, without a diagnostic.
    QString prefijo;
    for (const auto& p : parametros) {
        QString nombre = p.nombre.trimmed();
        if (nombre.isEmpty())
            continue;
        if (!nombre.startsWith('@'))
            nombre.prepend('@');
        // Solo nombres simples: el nombre entra en el texto del lote.
        bool valido = nombre.size() > 1;
        for (int i = 1; i < nombre.size() && valido; ++i)
            valido = nombre[i].isLetterOrNumber() || nombre[i] == '_';
        if (!valido)
            continue;
        QString valor;
        const vb::Variant& v = p.valor;
        switch (v.type()) {
        case vb::vbEmpty:
        case vb::vbNull:
        case vb::vbObject:
            valor = QStringLiteral("NULL");
            break;
        case vb::vbBoolean:
            valor = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case vb::vbInteger:
        case vb::vbLong:
        case vb::vbByte:
            valor = QString::number(v.toLongLong());
            break;
        case vb::vbCurrency:
        case vb::vbSingle:
        case vb::vbDouble:
        case vb::vbDecimal:
            // Currency is held as an integer scaled by 10000, so raw 12345 is written as 1.2345.
            // Seventeen significant digits are enough to recover the same double.
            valor = QString::number(v.type() == vb::vbCurrency ? double(v.currencyRaw()) / 10000.0 : v.toDouble(), 'g', 17);
            break;
        case vb::vbDate:
            valor = LiteralSQL(OleAFechaIso(v.toOleDate()));
            break;
        default: {
            QString t = v.toString();
            // Fixed-width types lose their trailing blanks: "AB  " is sent as "AB".
            if (p.tipo == adChar || p.tipo == adWChar)
                while (t.endsWith(' '))
                    t.chop(1);
            valor = LiteralSQL(t);
        }
        }
        QString tipo;
        switch (v.type()) {
        case vb::vbBoolean:
        case vb::vbInteger:
        case vb::vbLong:
        case vb::vbByte:
            tipo = QStringLiteral("int");
            break;
        case vb::vbCurrency:
        case vb::vbSingle:
        case vb::vbDouble:
        case vb::vbDecimal:
            tipo = QStringLiteral("float");
            break;
        case vb::vbDate:
            tipo = QStringLiteral("datetime");
            break;
        default:
            // Null, empty and object values also land here, so they are declared as varchar
            // holding NULL.
            tipo = QStringLiteral("varchar(8000)");
        }
        prefijo += "DECLARE " + nombre + " " + tipo + "\r\nSET " + nombre + " = " + valor + "\r\n";
    }
    return prefijo;
}

} // namespace ado::sqlite::proveedor
