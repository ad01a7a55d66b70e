/*
 * Turns SQLite failures into diagnostics in the style of SQL Server, with a native number and,
 * where the case is recognised, that server's wording. TraducirError is the way in: it reads the
 * error state of the connection, tries the message text first and the result code second, and
 * builds its answer through Diagnostico, which adds the common origin. The order of the tests
 * matters because the first match decides. Code and message belong to the last call on the
 * connection, so translate before running anything else on it.
 */
#include "platform/ado/sqlite/ProveedorSQLiteInterno.h"
#include "platform/ado/sqlite/FuncionesSQL.h"

#include "platform/ado/ErroresAdo.h"

namespace ado::sqlite::proveedor {

namespace {

const QString kOrigen = QStringLiteral("Microsoft OLE DB Provider for SQL Server");

// The prefix may sit anywhere, not just at the start, so "constraint failed:" also works on
// "UNIQUE constraint failed: Pedidos.Numero" and leaves "Pedidos.Numero". Without the prefix the
// result is a null string.
QString Tras(const QString& mensaje, const QString& prefijo)
{
    const int i = mensaje.indexOf(prefijo);
    return i < 0 ? QString() : mensaje.mid(i + prefijo.size()).trimmed();
}

// Strips main alone, five characters with its dot; names under temp or an attached database keep
// their prefix.
QString SinEsquema(QString nombre)
{
    if (nombre.startsWith("main.", Qt::CaseInsensitive))
        nombre = nombre.mid(5);
    return nombre;
}

} // namespace

DiagnosticoProveedor Diagnostico(long nativo, const QString& descripcion, long numero)
{
    return DiagnosticoDeNativo(nativo, kOrigen, descripcion, numero);
}

QString PrimeraPalabra(const QString& sql)
{
    // Skips blanks and signs up to the first letter, then takes letters only: " (select 1" gives
    // "SELECT", and a text without letters gives an empty string.
    int i = 0;
    while (i < sql.size() && !sql[i].isLetter())
        ++i;
    int j = i;
    while (j < sql.size() && sql[j].isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}

// Error de SQLite con el número nativo de SQL Server del caso.
DiagnosticoProveedor TraducirError(sqlite3* db, int rc, const QString& sql)
{
    // The extended code tells one kind of constraint from another. Without a connection rc is the
    // only source for both code and message.
    const int extendido = db ? sqlite3_extended_errcode(db) : rc;
    const QString mensaje = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString verbo = PrimeraPalabra(sql);
    // The constraint messages do not name the statement, so the verb comes from the SQL text.
    // Anything other than UPDATE and DELETE, REPLACE included, is reported as INSERT.
    const QString sentencia = (verbo == "UPDATE" || verbo == "DELETE") ? verbo : QStringLiteral("INSERT");

    // A nonzero number here wins over every test below, and the message passes unchanged.
    if (const long nativo = NativoDeErrorSQL(mensaje))
        return Diagnostico(nativo, mensaje);
    if (mensaje.startsWith("no such table:")) {
        const QString nombre = SinEsquema(Tras(mensaje, "no such table:"));
        return Diagnostico(nativoObjetoInvalido, QStringLiteral("Invalid object name '%1'.").arg(nombre));
    }
    if (mensaje.startsWith("no such view:"))
        return Diagnostico(nativoObjetoInvalido,
                           QStringLiteral("Invalid object name '%1'.").arg(SinEsquema(Tras(mensaje, "no such view:"))));
    if (mensaje.startsWith("no such column:")) {
        // "no such column: c.Ciudad" ends as "Ciudad": only what follows the last dot stays.
        QString nombre = Tras(mensaje, "no such column:");
        if (nombre.contains('.'))
            nombre = nombre.mid(nombre.lastIndexOf('.') + 1);
        return Diagnostico(nativoColumnaInvalida, QStringLiteral("Invalid column name '%1'.").arg(nombre));
    }
    if (mensaje.startsWith("no such function:"))
        return Diagnostico(195, QStringLiteral("'%1' is not a recognized built-in function name.")
                                    .arg(Tras(mensaje, "no such function:")));
    if (mensaje.startsWith("duplicate column name:"))
        return Diagnostico(2705, QStringLiteral("Column names in each table must be unique. Column name '%1' is specified more than once.")
                                     .arg(Tras(mensaje, "duplicate column name:")));
    if (mensaje.contains("already exists") && (mensaje.startsWith("table") || mensaje.startsWith("view")
                                               || mensaje.startsWith("index") || mensaje.startsWith("trigger"))) {
        // In "table Pedidos already exists" the second word is the name.
        QString nombre = mensaje.section(' ', 1, 1);
        return Diagnostico(2714, QStringLiteral("There is already an object named '%1' in the database.").arg(nombre));
    }
    switch (extendido) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID: {
        // With several columns, as in "Pedidos.Anio, Pedidos.Numero", the text before the first
        // dot is still just the table. It fills both %1 marks of the message.
        const QString columnas = Tras(mensaje, "constraint failed:");
        const QString tabla = columnas.section('.', 0, 0);
        if (extendido == SQLITE_CONSTRAINT_UNIQUE)
            return Diagnostico(nativoClaveDuplicada,
                               QStringLiteral("Violation of UNIQUE KEY constraint 'UQ_%1'. Cannot insert duplicate key in object 'dbo.%1'.")
                                   .arg(tabla));
        return Diagnostico(nativoClaveDuplicada,
                           QStringLiteral("Violation of PRIMARY KEY constraint 'PK_%1'. Cannot insert duplicate key in object 'dbo.%1'.")
                               .arg(tabla));
    }
    case SQLITE_CONSTRAINT_NOTNULL: {
        const QString columna = Tras(mensaje, "constraint failed:");
        // "Clientes.Nombre" splits at the dot into column and table. The three values go in a
        // single arg call, so a percent mark inside a name is not taken for a placeholder.
        return Diagnostico(nativoNuloNoPermitido,
                           QStringLiteral("Cannot insert the value NULL into column '%1', table '%2'; column does not allow nulls. %3 fails.")
                               .arg(columna.section('.', 1), columna.section('.', 0, 0), sentencia));
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        // A delete breaks the link from the referenced side, hence its separate wording.
        return Diagnostico(nativoRestriccion,
                           sentencia == "DELETE"
                               ? QStringLiteral("The DELETE statement conflicted with the REFERENCE constraint.")
                               : QStringLiteral("The %1 statement conflicted with the FOREIGN KEY constraint.").arg(sentencia));
    case SQLITE_CONSTRAINT_CHECK:
        return Diagnostico(nativoRestriccion, QStringLiteral("The %1 statement conflicted with the CHECK constraint \"%2\".")
                                                  .arg(sentencia, Tras(mensaje, "constraint failed:")));
    case SQLITE_MISMATCH:
        return Diagnostico(nativoConversion, QStringLiteral("Error converting data type: %1.").arg(mensaje));
    default:
        break;
    }
    // The low byte is the primary code, so constraint kinds without a case above land here:
    // SQLITE_CONSTRAINT_TRIGGER is 1811, and 1811 & 0xff is 19, SQLITE_CONSTRAINT.
    if ((extendido & 0xff) == SQLITE_CONSTRAINT)
        return Diagnostico(nativoRestriccion, QStringLiteral("The %1 statement conflicted with a constraint: %2.").arg(sentencia, mensaje));
    if ((extendido & 0xff) == SQLITE_BUSY || (extendido & 0xff) == SQLITE_LOCKED || rc == SQLITE_INTERRUPT) {
        // Interrumpida: pasó el tiempo del comando; ocupada: pasó la espera de un bloqueo.
        DiagnosticoProveedor d = Diagnostico(0, rc == SQLITE_INTERRUPT ? QStringLiteral("Query timeout expired")
                                                                      : QStringLiteral("Timeout expired"),
                                             hrTiempoAgotado);
        // Native number 0 says nothing about a timeout, so the ODBC state for one is set by hand.
        d.sqlState = QStringLiteral("HYT00");
        return d;
    }
    if (mensaje.contains("syntax error") || mensaje.contains("incomplete input") || mensaje.startsWith("near ")) {
        QString cerca = mensaje;
        if (mensaje.startsWith("near \"")) {
            // In near "FORM": syntax error the word starts at 6, the length of the opening text
            // with its quote, and the next quote is at 10, which leaves FORM.
            const int fin = mensaje.indexOf('"', 6);
            cerca = mensaje.mid(6, fin - 6);
            return Diagnostico(nativoSintaxis, QStringLiteral("Incorrect syntax near '%1'.").arg(cerca));
        }
        return Diagnostico(nativoSintaxis, QStringLiteral("Incorrect syntax near the end of the statement."));
    }
    // Catches both "convert" and "conversion". It comes after the syntax test, so a syntax error
    // near CONVERT is not reported as a failed conversion.
    if (mensaje.contains("conver", Qt::CaseInsensitive))
        return Diagnostico(nativoConversion, mensaje);
    return Diagnostico(nativoGeneral, mensaje);
}
} // namespace ado::sqlite::proveedor
