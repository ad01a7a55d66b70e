/*
 * Runs ADO-style batches, recordsets and row edits against a SQLite database while answering as
 * SQL Server would, down to error numbers, SQLSTATEs and message texts. Incoming text is
 * translated into a list of sentences, which are prepared, bound, stepped and gathered into
 * Resultado objects; SQLite failures come back through TraducirError as diagnostics. Cells stay in
 * SQLite's storage form inside AlmacenSQLite and become Variants when read. The provider shares
 * one connection handle and a transaction level that has to follow SQLite's autocommit state.
 * Abrir must succeed before the methods that use the handle, and Cerrar leaves the object ready
 * for another Abrir.
 */
#include "platform/ado/sqlite/ProveedorSQLite.h"

#include "platform/ado/sqlite/FuncionesSQL.h"
#include "platform/ado/sqlite/TiposSQLite.h"
#include "platform/ado/sqlite/TokenizadorSQL.h"
#include "platform/ado/sqlite/TraductorSQL.h"
#include "platform/vb/App.h"

#include <QFileInfo>
#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace ado {

namespace sqlite {

namespace {

const QString kOrigen = QStringLiteral("Microsoft OLE DB Provider for SQL Server");

using Enlazador = std::function<void(sqlite3_stmt*)>;

// ---- Errores ----

long NumeroAdoDeNativo(long nativo)
{
    // Several native numbers share one result: 195 and 2714 both give hrErrorTextoComando. A
    // number without a case, such as nativoRed, ends in hrErrorNoEspecificado, so a new native
    // constant needs an entry here, in EstadoDeNativo and in DescripcionDeNativo if it is to be
    // told apart.
    switch (nativo) {
    case nativoObjetoInvalido:
        return hrTablaInexistente;
    case nativoColumnaInvalida:
    case nativoSintaxis:
    case nativoProcedimientoInexistente:
    case nativoCommitSinBegin:
    case nativoRollbackSinBegin:
    case 195:
    case 2705:
    case 2714:
        return hrErrorTextoComando;
    case nativoClaveDuplicada:
    case nativoIndiceUnicoDuplicado:
    case nativoRestriccion:
    case nativoNuloNoPermitido:
        return hrIntegridad;
    case nativoDatosTruncados:
        return hrDatosDesbordados;
    case nativoConversion:
    case nativoConversionTexto:
        return hrConversion;
    default:
        return hrErrorNoEspecificado;
    }
}

QString EstadoDeNativo(long nativo)
{
    // The groups differ from those of NumeroAdoDeNativo: a syntax error and a COMMIT without BEGIN
    // share one ADO number there but get 42000 and 25000 here. Keep both switches in step when
    // adding a number.
    switch (nativo) {
    case nativoRed:
        return QStringLiteral("08S01");
    case nativoServidorNoExiste:
        return QStringLiteral("08001");
    case nativoObjetoInvalido:
        return QStringLiteral("42S02");
    case nativoColumnaInvalida:
        return QStringLiteral("42S22");
    case nativoClaveDuplicada:
    case nativoIndiceUnicoDuplicado:
    case nativoRestriccion:
    case nativoNuloNoPermitido:
        return QStringLiteral("23000");
    case nativoDatosTruncados:
        return QStringLiteral("22001");
    case nativoConversion:
    case nativoConversionTexto:
        return QStringLiteral("22018");
    case nativoBaseNoDisponible:
    case nativoSintaxis:
    case nativoProcedimientoInexistente:
    case 195:
    case 2705:
    case 2714:
        return QStringLiteral("42000");
    case nativoCommitSinBegin:
    case nativoRollbackSinBegin:
        return QStringLiteral("25000");
    default:
        return QStringLiteral("HY000");
    }
}

QString DescripcionDeNativo(long nativo)
{
    // Fallback text for callers of Diagnostico that have nothing more exact to say. A number
    // without a case still yields a text that carries it: 2714 gives "Error 2714."
    switch (nativo) {
    case nativoRed:
        return QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]General network error. Check your network documentation.");
    case nativoServidorNoExiste:
        return QStringLiteral("[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or access denied.");
    case nativoObjetoInvalido:
        return QStringLiteral("Invalid object name.");
    case nativoColumnaInvalida:
        return QStringLiteral("Invalid column name.");
    case nativoNuloNoPermitido:
        return QStringLiteral("Cannot insert the value NULL into column; column does not allow nulls.");
    case nativoRestriccion:
        return QStringLiteral("The statement conflicted with a constraint.");
    case nativoClaveDuplicada:
    case nativoIndiceUnicoDuplicado:
        return QStringLiteral("Violation of PRIMARY KEY constraint. Cannot insert duplicate key.");
    case nativoDatosTruncados:
        return QStringLiteral("String or binary data would be truncated.");
    case nativoConversion:
    case nativoConversionTexto:
        return QStringLiteral("Error converting data type.");
    case nativoSintaxis:
        return QStringLiteral("Incorrect syntax.");
    default:
        return QStringLiteral("Error %1.").arg(nativo);
    }
}

DiagnosticoProveedor Diagnostico(long nativo, const QString& descripcion = {}, long numero = 0)
{
    // A numero of 0 means "derive it from the native number", and an empty description means "use
    // the stock text". Timeouts and transaction errors pass native 0 together with an explicit
    // numero, because no native number stands for them.
    DiagnosticoProveedor d;
    d.nativo = nativo;
    d.numero = numero ? numero : NumeroAdoDeNativo(nativo);
    d.sqlState = EstadoDeNativo(nativo);
    d.descripcion = descripcion.isEmpty() ? DescripcionDeNativo(nativo) : descripcion;
    d.origen = kOrigen;
    return d;
}

QString PrimeraPalabra(const QString& sql)
{
    // Skips everything that is not a letter, then takes the run of letters in upper case: "
    // (select 1" gives "SELECT". Text without letters gives an empty string, which matches none of
    // the verbs the callers compare with.
    int i = 0;
    while (i < sql.size() && !sql[i].isLetter())
        ++i;
    int j = i;
    while (j < sql.size() && sql[j].isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}

QString Tras(const QString& mensaje, const QString& prefijo)
{
    // With "UNIQUE constraint failed: Clientes.Id" and the prefix "constraint failed:" this gives
    // "Clientes.Id". The prefix may stand anywhere in the message; when it is absent the result is
    // empty.
    const int i = mensaje.indexOf(prefijo);
    return i < 0 ? QString() : mensaje.mid(i + prefijo.size()).trimmed();
}

QString SinEsquema(QString nombre)
{
    // SQLite puts its schema name before some object names. The 5 is the length of "main.", so
    // "main.Clientes" becomes "Clientes" and a name without that prefix comes back as it was.
    if (nombre.startsWith("main.", Qt::CaseInsensitive))
        nombre = nombre.mid(5);
    return nombre;
}

// Error de SQLite con el número nativo de SQL Server del caso.
DiagnosticoProveedor TraducirError(sqlite3* db, int rc, const QString& sql)
{
    // sqlite3_errmsg describes the latest call on the connection, so this must run right after the
    // failing call, before another statement is prepared or stepped. Without a connection, the
    // generic text for rc is used instead.
    const int extendido = db ? sqlite3_extended_errcode(db) : rc;
    const QString mensaje = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString verbo = PrimeraPalabra(sql);
    // Only feeds the message texts. INSERT is also the answer for REPLACE and for any other verb,
    // so constraint messages always name one of three statements.
    const QString sentencia = (verbo == "UPDATE" || verbo == "DELETE") ? verbo : QStringLiteral("INSERT");

    // The message is examined before the code because missing tables, columns and functions all
    // arrive as the same general SQLite error and can only be told apart by their wording. The
    // codes are checked afterwards, from the most exact to the most general.
    if (mensaje.startsWith("no such table:")) {
        const QString nombre = SinEsquema(Tras(mensaje, "no such table:"));
        return Diagnostico(nativoObjetoInvalido, QStringLiteral("Invalid object name '%1'.").arg(nombre));
    }
    if (mensaje.startsWith("no such view:"))
        return Diagnostico(nativoObjetoInvalido,
                           QStringLiteral("Invalid object name '%1'.").arg(SinEsquema(Tras(mensaje, "no such view:"))));
    if (mensaje.startsWith("no such column:")) {
        QString nombre = Tras(mensaje, "no such column:");
        // Drops the qualifier in front of the column: "no such column: c.Precio" ends up as
        // "Precio".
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
        // The name is the second word of the message: "table Clientes already exists" gives
        // "Clientes". That is why the condition also demands that the message begin with the kind
        // of object.
        QString nombre = mensaje.section(' ', 1, 1);
        return Diagnostico(2714, QStringLiteral("There is already an object named '%1' in the database.").arg(nombre));
    }
    // Extended codes separate the kinds of constraint, which the primary code would lump together
    // as SQLITE_CONSTRAINT.
    switch (extendido) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID: {
        // From "UNIQUE constraint failed: Clientes.Zona, Clientes.Id" this keeps the list after
        // the colon, and the part before the first dot is the table, "Clientes". SQLite does not
        // report the constraint's own name, so the message builds one from the table with UQ_ or
        // PK_.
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
        // "NOT NULL constraint failed: Clientes.Nombre" is cut at the dot: the part after it is
        // the column, the part before it the table.
        const QString columna = Tras(mensaje, "constraint failed:");
        return Diagnostico(nativoNuloNoPermitido,
                           QStringLiteral("Cannot insert the value NULL into column '%1', table '%2'; column does not allow nulls. %3 fails.")
                               .arg(columna.section('.', 1), columna.section('.', 0, 0), sentencia));
    }
    // SQLite's message for foreign keys names neither table nor column, so only the verb can shape
    // the text: a DELETE is refused by rows that refer to it, the other verbs by a parent that
    // does not exist.
    case SQLITE_CONSTRAINT_FOREIGNKEY:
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
    // The low byte of an extended code is its primary code, so this catches the constraint kinds
    // without a case above. SQLITE_CONSTRAINT_TRIGGER, for example, is 1811 = 7 * 256 + 19, and 19
    // is SQLITE_CONSTRAINT.
    if ((extendido & 0xff) == SQLITE_CONSTRAINT)
        return Diagnostico(nativoRestriccion, QStringLiteral("The %1 statement conflicted with a constraint: %2.").arg(sentencia, mensaje));
    // A lock that could not be had within the busy timeout, or an interrupted statement, is what
    // an ADO caller knows as an expired timeout. The SQLSTATE is set by hand because
    // EstadoDeNativo works from the native number, which is 0 here.
    if ((extendido & 0xff) == SQLITE_BUSY || (extendido & 0xff) == SQLITE_LOCKED || rc == SQLITE_INTERRUPT) {
        DiagnosticoProveedor d = Diagnostico(0, QStringLiteral("Timeout expired"), hrTiempoAgotado);
        d.sqlState = QStringLiteral("HYT00");
        return d;
    }
    if (mensaje.contains("syntax error") || mensaje.contains("incomplete input") || mensaje.startsWith("near ")) {
        QString cerca = mensaje;
        // 6 is the length of the text up to and including the opening quote. In near "FRM": syntax
        // error the closing quote is at position 9, so 3 characters are taken from position 6:
        // FRM.
        if (mensaje.startsWith("near \"")) {
            const int fin = mensaje.indexOf('"', 6);
            cerca = mensaje.mid(6, fin - 6);
            return Diagnostico(nativoSintaxis, QStringLiteral("Incorrect syntax near '%1'.").arg(cerca));
        }
        // Reached when the message quotes no token, as with "incomplete input": the statement
        // ended too soon and there is no word to point at.
        return Diagnostico(nativoSintaxis, QStringLiteral("Incorrect syntax near the end of the statement."));
    }
    // Recognises conversion failures by a fragment of the word in either letter case, and passes
    // their message through unchanged. It comes after the other checks so that a more exact match
    // wins.
    if (mensaje.contains("conver", Qt::CaseInsensitive))
        return Diagnostico(nativoConversion, mensaje);
    return Diagnostico(nativoGeneral, mensaje);
}

// ---- Valores ----

vb::Variant Entero(long long v, DataTypeEnum tipo)
{
    // The declared type picks the Variant's width only if the value fits. SQLite does not enforce
    // integer widths, so 40000 in an adSmallInt column comes back as int, and 3000000000 as a
    // 64-bit value, instead of being cut.
    switch (tipo) {
    case adSmallInt:
        if (v >= -32768 && v <= 32767)
            return vb::Variant(short(v));
        break;
    case adUnsignedTinyInt:
        if (v >= 0 && v <= 255)
            return vb::Variant::FromByte((unsigned char)v);
        break;
    default:
        break;
    }
    if (v >= INT_MIN && v <= INT_MAX)
        return vb::Variant(int(v));
    return vb::Variant(v);
}

inline vb::Variant TextoDeColumna(sqlite3_stmt* st, int i)
{
    // The text is requested before its length on purpose: sqlite3_column_text may convert the
    // value, and sqlite3_column_bytes must count the converted bytes. Passing the length also
    // keeps embedded zero characters. Callers deal with NULL first.
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return vb::Variant(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
}

// Valor de una celda según la clase de su columna.
inline vb::Variant LeerValor(sqlite3_stmt* st, int i, const InfoTipo& t)
{
    // Reads one cell straight from a live statement; AlmacenSQLite::Valor applies the same rules
    // to stored cells, so a change in one belongs in the other. The storage type must be asked for
    // before any text or blob is fetched, because a conversion makes its answer undefined.
    const int almacen = sqlite3_column_type(st, i);
    if (almacen == SQLITE_NULL)
        return vb::Variant::Null();
    switch (t.clase) {
    case ClaseValor::Entero:
        return Entero(sqlite3_column_int64(st, i), t.tipoAdo);
    case ClaseValor::Booleano:
        // A boolean may have been stored as the word "true" or "false" in either letter case.
        // Other text goes through SQLite's integer conversion, so "1" is true and text without
        // leading digits is 0, that is, false.
        if (almacen == SQLITE_TEXT) {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            if (sqlite3_stricmp(p, "true") == 0)
                return vb::Variant(true);
            if (sqlite3_stricmp(p, "false") == 0)
                return vb::Variant(false);
        }
        return vb::Variant(sqlite3_column_int64(st, i) != 0);
    case ClaseValor::Moneda:
        // An integer goes to the currency without passing through a double, which holds exactly
        // only integers up to 53 bits.
        if (almacen == SQLITE_INTEGER)
            return MonedaDeEntero(sqlite3_column_int64(st, i));
        return MonedaDeReal(sqlite3_column_double(st, i));
    case ClaseValor::Real:
    case ClaseValor::Decimal:
        return vb::Variant(sqlite3_column_double(st, i));
    case ClaseValor::Simple:
        return vb::Variant(float(sqlite3_column_double(st, i)));
    case ClaseValor::Fecha: {
        // Text that FechaIsoAOle cannot read as a date is returned as plain text, so the caller
        // sees what is stored instead of losing it.
        if (almacen == SQLITE_TEXT) {
            double ole;
            if (FechaIsoAOle(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i), ole))
                return FechaDeOle(ole);
            return TextoDeColumna(st, i);
        }
        // OLE dates count days from 30 December 1899, which is Julian day 2415018.5. Julian day
        // 2451544.5 therefore gives 36526, 1 January 2000.
        if (almacen == SQLITE_FLOAT)
            return FechaDeOle(sqlite3_column_double(st, i) - 2415018.5); // día juliano
        // 25569 is the OLE date of 1 January 1970. A stored 86400 is one day after it and gives
        // 25570.
        return FechaDeOle(double(sqlite3_column_int64(st, i)) / 86400.0 + 25569.0); // segundos Unix
    }
    case ClaseValor::Texto:
        return TextoDeColumna(st, i);
    case ClaseValor::Binario: {
        // Latin-1 maps each byte to exactly one character, so the string is as long as the blob
        // and no byte is changed by decoding.
        const char* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return vb::Variant(QString::fromLatin1(p, sqlite3_column_bytes(st, i)));
    }
    case ClaseValor::SinTipo:
        break;
    }
    // Without a declared type the storage class of the cell itself decides, so two rows of the
    // same column may yield Variants of different types.
    switch (almacen) {
    case SQLITE_INTEGER:
        return Entero(sqlite3_column_int64(st, i), adInteger);
    case SQLITE_FLOAT:
        return vb::Variant(sqlite3_column_double(st, i));
    case SQLITE_BLOB: {
        const char* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return vb::Variant(QString::fromLatin1(p, sqlite3_column_bytes(st, i)));
    }
    default:
        return TextoDeColumna(st, i);
    }
}

ClaseValor ClaseDeTipoAdo(int tipo)
{
    // BuscarFila uses this to pick how a column is compared, starting from the ADO type of the
    // result column because the declared type is no longer at hand there. Types without a case
    // count as text, which means plain equality.
    switch (tipo) {
    case adSmallInt:
    case adInteger:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adBigInt:
        return ClaseValor::Entero;
    case adBoolean:
        return ClaseValor::Booleano;
    case adCurrency:
        return ClaseValor::Moneda;
    case adDouble:
        return ClaseValor::Real;
    case adSingle:
        return ClaseValor::Simple;
    case adNumeric:
    case adDecimal:
        return ClaseValor::Decimal;
    case adDate:
    case adDBDate:
    case adDBTimeStamp:
        return ClaseValor::Fecha;
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
        return ClaseValor::Binario;
    default:
        return ClaseValor::Texto;
    }
}

void Enlazar(sqlite3_stmt* st, int indice, const vb::Variant& v, bool soloFecha = false)
{
    // Turns a Variant into the storage form SQLite will compare and keep. `indice` is 1-based, as
    // in the SQLite interface. Empty, null and object values become NULL, and booleans become 1 or
    // 0, so that comparisons with numeric columns work.
    switch (v.type()) {
    case vb::vbEmpty:
    case vb::vbNull:
    case vb::vbObject:
        sqlite3_bind_null(st, indice);
        break;
    case vb::vbBoolean:
        sqlite3_bind_int(st, indice, v.toBool() ? 1 : 0);
        break;
    case vb::vbInteger:
    case vb::vbLong:
    case vb::vbByte:
        sqlite3_bind_int64(st, indice, v.toLongLong());
        break;
    case vb::vbCurrency:
        // The raw currency value is an integer scaled by 10000: 12345 is bound as 1.2345.
        sqlite3_bind_double(st, indice, double(v.currencyRaw()) / 10000.0);
        break;
    case vb::vbSingle:
    case vb::vbDouble:
    case vb::vbDecimal:
        sqlite3_bind_double(st, indice, v.toDouble());
        break;
    case vb::vbDate: {
        // SQLite has no date type, so the date travels as ISO text, the form FechaIsoAOle reads
        // back. `soloFecha` is set for adDBDate columns. SQLITE_TRANSIENT makes SQLite copy the
        // bytes, which is needed because the array dies at the end of this block, before the
        // statement is stepped.
        const QByteArray t = OleAFechaIso(v.toOleDate(), soloFecha).toUtf8();
        sqlite3_bind_text(st, indice, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, indice, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

QString Comillas(const QString& nombre)
{
    // Table and column names cannot be bound as parameters, so they enter the SQL text quoted,
    // with inner quotes doubled: a"b becomes "a""b". Names with spaces or reserved words work for
    // the same reason.
    QString n = nombre;
    n.replace('"', "\"\"");
    return "\"" + n + "\"";
}

QString Literal(const QString& texto)
{
    // Doubles the single quotes so that the text stays one literal: O'Brien becomes 'O''Brien'.
    // For places where a parameter cannot be bound, such as a view definition or a DECLARE prefix.
    QString t = texto;
    t.replace('\'', "''");
    return "'" + t + "'";
}

// Owns a prepared statement and finalizes it on leaving the scope, on error returns too. Copying
// is forbidden because two owners would finalize the same statement twice. A null pointer is fine,
// since sqlite3_finalize ignores it.
struct Sentencia
{
    sqlite3_stmt* st = nullptr;
    Sentencia() = default;
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    ~Sentencia() { sqlite3_finalize(st); }
};

bool EsBlanco(const char* p)
{
    // Tells whether what remains of a text holds nothing to run: spaces, semicolons and comments
    // count as blank, so " ; -- fin" gives true. A null pointer and a block comment without an end
    // are blank as well.
    while (p && *p) {
        if (*p == '-' && p[1] == '-') {
            // Stops on the line break without consuming it; the outer loop then skips it as a
            // space, and whatever follows on the next line is still examined.
            while (*p && *p != '\n')
                ++p;
            continue;
        }
        if (*p == '/' && p[1] == '*') {
            const char* fin = strstr(p + 2, "*/");
            if (!fin)
                return true;
            p = fin + 2;
            continue;
        }
        // The cast matters: isspace is undefined for negative values, and the bytes of UTF-8
        // letters beyond ASCII are negative where char is signed.
        if (!isspace((unsigned char)*p) && *p != ';')
            return false;
        ++p;
    }
    return true;
}

// "SELECT ..." con rowid como primera columna, o "" si la consulta no es de las que
// se pueden escribir fila por fila (DISTINCT, GROUP BY, UNION...).
QString ConsultaConRowid(const QString& sql)
{
    // Works on tokens and not on raw text, so a word such as "union" inside a string or a comment
    // does not rule the query out. Leading blanks and comments are skipped before the first word
    // is tested.
    const QList<Token> tokens = TokenizarSQL(sql);
    int primero = -1;
    for (int i = 0; i < tokens.size(); ++i)
        if (EsSignificativo(tokens[i])) {
            primero = i;
            break;
        }
    if (primero < 0 || !EsPalabra(tokens[primero], "select"))
        return {};
    int profundidad = 0;
    // `tras` is true just for the first significant token after SELECT, the place where DISTINCT
    // or ALL may stand. ALL is refused too, because the rowid is inserted right after SELECT and
    // would end up in front of it.
    bool tras = true;
    for (int i = primero + 1; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!EsSignificativo(t))
            continue;
        if (tras) {
            tras = false;
            if (EsPalabra(t, "distinct") || EsPalabra(t, "all"))
                return {};
        }
        // Only words at depth 0 belong to the outer query. A GROUP BY in "WHERE Id IN (SELECT ...
        // GROUP BY ...)" sits at depth 1 and does no harm, since the outer rows still correspond
        // to table rows.
        if (t.tipo == TipoToken::Abre)
            ++profundidad;
        else if (t.tipo == TipoToken::Cierra)
            --profundidad;
        else if (profundidad == 0
                 && (EsPalabra(t, "group") || EsPalabra(t, "union") || EsPalabra(t, "intersect")
                     || EsPalabra(t, "except") || EsPalabra(t, "having") || EsPalabra(t, "window")))
            return {};
    }
    // Copies the tokens back as they were and adds the column behind the first word: "SELECT Id
    // FROM T" becomes "SELECT rowid AS dervola_rowid, Id FROM T". Whether the result is valid is
    // not decided here; ConsultaUnica finds out by preparing it.
    QString salida;
    for (int i = 0; i < tokens.size(); ++i) {
        salida += tokens[i].texto;
        if (i == primero)
            salida += QStringLiteral(" rowid AS dervola_rowid,");
    }
    return salida;
}

bool CoincideSinMayusculas(const char* a, const QString& b)
{
    // SQLite returns a null name for a column that does not come straight from a table; that
    // counts as no match.
    return a && QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

// ---- Almacén de filas sin convertir ----

// Las celdas quedan como las da SQLite (entero, real, texto UTF-8, blob) en bloques de
// filas; el Variant se arma al leer, según el tipo de la columna.
class AlmacenSQLite final : public AlmacenFilas
{
public:
    // m_tipos is declared before the other members and so is initialised first; they take their
    // sizes from it and not from the parameter, which has been moved from by then. Changing the
    // declaration order would break this.
    explicit AlmacenSQLite(std::vector<InfoTipo> tipos)
        : m_tipos(std::move(tipos)), m_n(int(m_tipos.size())), m_fechaDeTexto(m_tipos.size(), 0),
          m_estadisticas(m_tipos.size())
    {
        // Remembers which columns have no declared type, so that AgregarFila gathers statistics
        // for those alone.
        for (size_t i = 0; i < m_tipos.size(); ++i)
            if (m_tipos[i].clase == ClaseValor::SinTipo)
                m_sinTipo.push_back(int(i));
    }

    long long Filas() const override { return m_filas; }

    // Copies the row the statement stands on, so call it once after each step that returned
    // SQLITE_ROW. `desde` is 1 when column 0 is the hidden rowid; cell c is then read from
    // statement column c + 1 and the rowid itself is not stored here.
    void AgregarFila(sqlite3_stmt* st, int desde)
    {
        // A new block starts when there is none yet or the last one is full. Space for its cells
        // is reserved at once, so the vectors do not regrow while the block fills.
        if (m_bloques.empty() || m_bloques.back().filas == kFilasPorBloque) {
            Bloque b;
            b.datos.reserve(size_t(kFilasPorBloque) * size_t(m_n));
            b.clases.reserve(size_t(kFilasPorBloque) * size_t(m_n));
            b.textos.reserve(m_largoTextos);
            m_bloques.push_back(std::move(b));
        }
        Bloque& b = m_bloques.back();
        for (int c = 0; c < m_n; ++c) {
            const int i = c + desde;
            long long dato = 0;
            unsigned char clase = cNulo;
            // Ask for the type first: fetching text or a blob may convert the value and leave the
            // type undefined.
            const int almacen = sqlite3_column_type(st, i);
            switch (almacen) {
            case SQLITE_INTEGER:
                clase = cEntero;
                dato = sqlite3_column_int64(st, i);
                break;
            case SQLITE_FLOAT: {
                clase = cReal;
                const double d = sqlite3_column_double(st, i);
                // Keeps the exact bits of the double in the integer slot. A cast would drop the
                // decimals; ComoReal undoes this copy.
                std::memcpy(&dato, &d, sizeof d);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const bool texto = almacen == SQLITE_TEXT;
                // The pointer is fetched before the length for the same reason as in
                // TextoDeColumna. It can be null for an empty blob, which is why the append below
                // falls back to "".
                const char* p = texto ? reinterpret_cast<const char*>(sqlite3_column_text(st, i))
                                      : static_cast<const char*>(sqlite3_column_blob(st, i));
                const size_t largo = size_t(sqlite3_column_bytes(st, i));
                clase = texto ? cTexto : cBlob;
                // Desplazamiento y largo en 32 bits cada uno.
                if (b.textos.size() + largo > 0xFFFFFFFFu)
                    throw std::length_error("bloque de textos demasiado grande");
                // The offset goes in the low half and the length in the high half. A text of 3
                // bytes at offset 10 is stored as 3 * 4294967296 + 10 = 12884901898. The limit
                // tested above keeps the offset from spilling into the length; Traer turns the
                // exception into a diagnostic.
                dato = (long long)b.textos.size() | ((long long)largo << 32);
                b.textos.append(p ? p : "", largo);
                break;
            }
            default:
                break;
            }
            // Every cell adds exactly one value and one class, NULL included (value 0, class
            // cNulo). Valor finds cells by arithmetic alone, so a skipped push would shift all the
            // cells after it.
            b.datos.push_back(dato);
            b.clases.push_back(clase);
        }
        ++b.filas;
        ++m_filas;
        // Estimates the text space of the next block from the one just filled, plus an eighth:
        // 80000 bytes lead to a reservation of 90000.
        if (b.filas == kFilasPorBloque)
            m_largoTextos = b.textos.size() + b.textos.size() / 8;
        // The row just added is the last m_n values of the block, so its column c sits at
        // datos.size() - m_n + c.
        for (int c : m_sinTipo)
            Observar(c, LeerCelda(b, b.datos.size() - size_t(m_n) + size_t(c)), b.textos);
    }

    // Tipo de las columnas sin tipo declarado, por sus valores.
    void CerrarTipos(std::vector<ColumnaResultado>& columnas)
    {
        // To be called once, after the last row, because it judges by the statistics of the whole
        // column. The branches go from strict to loose: texts that are all dates and have no
        // numbers beside them, then text or blobs, then reals, then integers. A column that mixes
        // integers and reals becomes adDouble, and one with no values at all a varchar of 255.
        for (int c : m_sinTipo) {
            const Estadistica& e = m_estadisticas[size_t(c)];
            ColumnaResultado& col = columnas[size_t(c)];
            col.escala = 255;
            if (e.textos && !e.enteros && !e.reales && e.todasFechas) {
                // Valor reads this mark to return dates instead of strings for the column, in
                // agreement with the type announced here.
                m_fechaDeTexto[size_t(c)] = 1;
                col.tipo = adDBTimeStamp;
                col.tamanoDefinido = 16;
                col.precision = 23;
                col.escala = 3;
            } else if (e.textos || e.blobs) {
                col.tipo = adVarChar;
                // The length is the longest text seen, in characters, and at least 1, so a column
                // that holds only empty strings still gets a usable size.
                col.tamanoDefinido = std::max<long>(1, e.largo);
                col.precision = 255;
            } else if (e.reales) {
                col.tipo = adDouble;
                col.tamanoDefinido = 8;
                col.precision = 15;
                col.atributos |= adFldFixed;
            } else if (e.enteros) {
                col.tipo = adInteger;
                col.tamanoDefinido = 4;
                col.precision = 10;
                col.atributos |= adFldFixed;
            } else {
                col.tipo = adVarChar;
                col.tamanoDefinido = 255;
                col.precision = 255;
            }
        }
    }

    // Builds the Variant on each call; nothing is cached. `fila` and `columna` are 0-based and
    // must lie within the stored rows and columns.
    vb::Variant Valor(long long fila, int columna) const override
    {
        // Each block except the last is full, so a division finds the block and the remainder the
        // row in it. With 4 columns, row 5000, column 1: block 1, row 904, cell 904 * 4 + 1 =
        // 3617.
        const Bloque& b = m_bloques[size_t(fila / kFilasPorBloque)];
        const Celda celda = LeerCelda(b, size_t(fila % kFilasPorBloque) * size_t(m_n) + size_t(columna));
        if (celda.clase == cNulo)
            return vb::Variant::Null();
        const InfoTipo& t = m_tipos[size_t(columna)];
        const char* texto = b.textos.data() + celda.i;
        switch (t.clase) {
        case ClaseValor::Entero:
            return Entero(ComoEntero(celda, texto), t.tipoAdo);
        case ClaseValor::Booleano:
            // The stored text has no terminator of its own, so it is copied with its length before
            // it is compared.
            if (celda.clase == cTexto) {
                const QByteArray v(texto, int(celda.largo));
                if (v.compare("true", Qt::CaseInsensitive) == 0)
                    return vb::Variant(true);
                if (v.compare("false", Qt::CaseInsensitive) == 0)
                    return vb::Variant(false);
            }
            return vb::Variant(ComoEntero(celda, texto) != 0);
        case ClaseValor::Moneda:
            if (celda.clase == cEntero)
                return MonedaDeEntero(celda.i);
            return MonedaDeReal(ComoReal(celda, texto));
        case ClaseValor::Real:
        case ClaseValor::Decimal:
            return vb::Variant(ComoReal(celda, texto));
        case ClaseValor::Simple:
            return vb::Variant(float(ComoReal(celda, texto)));
        case ClaseValor::Fecha:
            return Fecha(celda, texto);
        case ClaseValor::Texto:
            return vb::Variant(ComoTexto(celda, texto));
        case ClaseValor::Binario:
            return vb::Variant(QString::fromLatin1(texto, int(celda.largo)));
        case ClaseValor::SinTipo:
            break;
        }
        // Columns without a declared type go by the class of each cell, and text becomes a date
        // only if CerrarTipos found that every text in the column is one.
        switch (celda.clase) {
        case cEntero:
            return Entero(celda.i, adInteger);
        case cReal:
            return vb::Variant(ComoReal(celda, texto));
        case cBlob:
            return vb::Variant(QString::fromLatin1(texto, int(celda.largo)));
        default:
            if (m_fechaDeTexto[size_t(columna)])
                return Fecha(celda, texto);
            return vb::Variant(QString::fromUtf8(texto, int(celda.largo)));
        }
    }

private:
    // Rows per block. AgregarFila fills blocks up to this number and Valor divides by it, so both
    // depend on the same constant.
    static constexpr int kFilasPorBloque = 4096;
    // What the stored value of a cell means: the integer itself, the bits of a double, or an
    // offset and length into the block's text. cNulo comes first, so a cell is NULL until
    // something is stored.
    enum : unsigned char { cNulo, cEntero, cReal, cTexto, cBlob };

    struct Celda
    {
        long long i = 0;          // entero, bits del real o desplazamiento del texto
        unsigned largo = 0;       // bytes del texto
        unsigned char clase = cNulo;
    };

    // Por celda: 8 bytes de dato y 1 de clase (un texto guarda desplazamiento y largo).
    struct Bloque
    {
        std::vector<long long> datos;
        std::vector<unsigned char> clases;
        std::string textos;
        int filas = 0;
    };

    // Reverses the packing of AgregarFila: 12884901898 splits into length 3 and offset 10. The
    // shift is done unsigned so that a high length is not extended with its sign. Integers and
    // reals leave here untouched.
    static Celda LeerCelda(const Bloque& b, size_t k)
    {
        Celda c;
        c.clase = b.clases[k];
        c.i = b.datos[k];
        if (c.clase == cTexto || c.clase == cBlob) {
            c.largo = unsigned((unsigned long long)c.i >> 32);
            c.i &= 0xFFFFFFFFll;
        }
        return c;
    }

    // What has been seen in a column without a declared type. todasFechas starts as true and can
    // only fall, so it means something only together with `textos`.
    struct Estadistica
    {
        bool enteros = false, reales = false, textos = false, blobs = false, todasFechas = true;
        long largo = 0;
    };

    void Observar(int c, const Celda& celda, const std::string& textos)
    {
        // NULL cells leave no trace, so a column with some NULLs is judged by its other values.
        Estadistica& e = m_estadisticas[size_t(c)];
        switch (celda.clase) {
        case cEntero:
            e.enteros = true;
            break;
        case cReal:
            e.reales = true;
            break;
        case cBlob:
            e.blobs = true;
            break;
        case cTexto: {
            e.textos = true;
            const char* p = textos.data() + celda.i;
            long caracteres = 0;
            // Counts characters and not bytes: in UTF-8 the bytes of the form 10xxxxxx continue a
            // character and are skipped. "año" takes 4 bytes and counts as 3.
            for (unsigned k = 0; k < celda.largo; ++k)
                if ((static_cast<unsigned char>(p[k]) & 0xC0) != 0x80)
                    ++caracteres;
            e.largo = std::max(e.largo, caracteres);
            double ole;
            // One text that is not a date settles the matter for the column, and from then on the
            // parsing cost is saved.
            if (e.todasFechas)
                e.todasFechas = FechaIsoAOle(p, int(celda.largo), ole);
            break;
        }
        default:
            break;
        }
    }

    // Converts whatever was stored under an integer or boolean declaration. Reals lose their
    // decimals (2.9 gives 2); text is read up to the first character that is not a digit, so
    // "12abc" gives 12 and text without a number gives 0.
    static long long ComoEntero(const Celda& c, const char* texto)
    {
        if (c.clase == cEntero)
            return c.i;
        if (c.clase == cReal)
            return (long long)ComoReal(c, texto);
        return std::strtoll(std::string(texto, c.largo).c_str(), nullptr, 10);
    }

    // The copy into a std::string supplies the terminator strtod needs; in the block, the next
    // cell's text follows directly. Text that is not a number gives 0.
    static double ComoReal(const Celda& c, const char* texto)
    {
        if (c.clase == cReal) {
            double d;
            std::memcpy(&d, &c.i, sizeof d);
            return d;
        }
        if (c.clase == cEntero)
            return double(c.i);
        return std::strtod(std::string(texto, c.largo).c_str(), nullptr);
    }

    // For numbers kept in a column declared as text. Fifteen significant digits hide the noise of
    // binary fractions: 0.1 + 0.2 is shown as 0.3.
    static QString ComoTexto(const Celda& c, const char* texto)
    {
        if (c.clase == cEntero)
            return QString::number(c.i);
        if (c.clase == cReal)
            return QString::number(ComoReal(c, texto), 'g', 15);
        return QString::fromUtf8(texto, int(c.largo));
    }

    // Same three readings as the date case of LeerValor: ISO text, Julian day or Unix seconds.
    // They have to agree, or a row would change its value when Releer fetches it again.
    static vb::Variant Fecha(const Celda& c, const char* texto)
    {
        if (c.clase == cTexto) {
            double ole;
            if (FechaIsoAOle(texto, int(c.largo), ole))
                return FechaDeOle(ole);
            return vb::Variant(QString::fromUtf8(texto, int(c.largo)));
        }
        if (c.clase == cReal)
            return FechaDeOle(ComoReal(c, texto) - 2415018.5); // día juliano
        return FechaDeOle(double(c.i) / 86400.0 + 25569.0);    // segundos Unix
    }

    std::vector<InfoTipo> m_tipos;
    int m_n;
    // One mark per column, 0 until CerrarTipos sets it.
    std::vector<char> m_fechaDeTexto;
    std::vector<Estadistica> m_estadisticas;
    std::vector<int> m_sinTipo;
    std::vector<Bloque> m_bloques;
    long long m_filas = 0;
    // Text space to reserve for the next block: 64 KiB for the first, later the estimate made when
    // a block fills.
    size_t m_largoTextos = 65536;
};

// ---- Proveedor ----

class ProveedorSQLite final : public Proveedor
{
public:
    ~ProveedorSQLite() override { Cerrar(); }

    // Lends the handle without giving up ownership. It is null while closed, and Cerrar or a new
    // Abrir makes an earlier copy invalid.
    sqlite3* Nativa() const { return m_db; }

    QString Nombre() const override { return m_nombre; }

    // On failure leaves the object closed and at least one diagnostic in `errores`; on success the
    // connection has its functions, its catalogue views and transaction level 0.
    bool Abrir(const CadenaConexion& cadena, const OpcionesConexion& opciones, Diagnosticos& errores) override
    {
        Cerrar();
        // The fault settings are kept as a pointer and changed through it later, so the object
        // behind it has to outlive the connection. Null means there are none.
        m_fallas = opciones.fallas;
        // Spends one planned failure: with aperturasFallidas at 2, two calls fail and the third
        // goes on. The connection's own counter is tried first, and the global one is left alone
        // if that one already failed the call.
        auto consumir = [](InyeccionFallas* f) {
            if (f && f->aperturasFallidas > 0) {
                --f->aperturasFallidas;
                return true;
            }
            return false;
        };
        if (consumir(m_fallas) || consumir(&FallasGlobales())) {
            errores.append(Diagnostico(nativoServidorNoExiste));
            return false;
        }
        const QString base = cadena.Base().trimmed();
        const QString archivo = ResolverArchivoBase(base);
        if (archivo.isEmpty()) {
            errores.append(Diagnostico(nativoBaseNoDisponible,
                                       QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.")
                                           .arg(base)));
            return false;
        }
        // SQLITE_OPEN_CREATE is left out, so a file that does not exist is an error and not a new
        // empty database. SQLITE_OPEN_NOMUTEX drops SQLite's own locking per connection: the
        // caller must not use this connection from two threads at once.
        int rc = sqlite3_open_v2(archivo.toUtf8().constData(), &m_db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // SQLite usually hands over a handle even when opening fails. It is needed to read the
        // message and has to be released afterwards, which is why Cerrar is called only once the
        // text has been taken.
        if (rc != SQLITE_OK) {
            errores.append(Diagnostico(nativoBaseNoDisponible,
                                       QStringLiteral("Cannot open database \"%1\" requested by the login. %2")
                                           .arg(base, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)))));
            Cerrar();
            return false;
        }
        sqlite3_extended_result_codes(m_db, 1);
        // Has to come after opening, because the timeout is a property of the handle.
        FijarTiempoComando(opciones.tiempoComando);
        QString error;
        // SQLite leaves foreign keys unchecked unless each connection asks for them. The views
        // made last call dervola_tipo, so RegistrarPropias has to put that function on this same
        // connection.
        if (!Exec("PRAGMA foreign_keys = ON", errores) || !RegistrarFuncionesSQL(m_db, &error)
            || !RegistrarPropias(error) || !CrearVistas(base, error)) {
            // Exec has already added its own diagnostic and leaves `error` empty, while the other
            // three steps only fill `error`. The test avoids a second, blank diagnostic.
            if (!error.isEmpty())
                errores.append(Diagnostico(nativoGeneral, error));
            Cerrar();
            return false;
        }
        FijarNivelAislamiento(opciones.nivelAislamiento);
        // A path is reduced to its file name, so "C:/datos/Ventas.db" gives the catalogue
        // "Ventas"; a plain name is kept as the caller wrote it.
        m_catalogo = base.contains('/') || base.contains('\\') ? QFileInfo(archivo).completeBaseName() : base;
        m_nombre = cadena.Proveedor().isEmpty() ? QStringLiteral("SQLOLEDB") : cadena.Proveedor();
        m_nivel = 0;
        // La conexión vuelve a estar: el enlace perdido queda atrás.
        if (m_fallas)
            m_fallas->enlacePerdido = false;
        FallasGlobales().enlacePerdido = false;
        return true;
    }

    void Cerrar() override
    {
        // May be called repeatedly and on an object that was never opened. sqlite3_close_v2
        // accepts statements that are still alive and finishes closing when the last one is
        // finalized. An open transaction is rolled back by SQLite, hence level 0.
        if (m_db) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
        m_nivel = 0;
    }

    bool EjecutarLote(const QString& texto, ResultadoLote& salida, Diagnosticos& errores) override
    {
        if (EnlaceCaido(errores))
            return false;
        return EjecutarTraducidas(Traducir(texto), salida, errores, nullptr);
    }

    // Opens a recordset. A single ordinary sentence takes the direct road, which can bring row
    // keys for editing; anything else runs as a batch and hands back its first result set, without
    // keys.
    bool Consultar(const QString& texto, bool paraEscritura, Resultado& salida, Diagnosticos& errores) override
    {
        if (EnlaceCaido(errores))
            return false;
        QList<SentenciaTraducida> lista = Traducir(texto);
        QList<SentenciaTraducida> utiles;
        // Omitted sentences do not count when deciding whether there is just one, so a SET option
        // in front of a SELECT does not push it onto the batch road. Those that carry an error are
        // kept so that it gets reported.
        for (const auto& s : lista)
            if (s.clase != SentenciaTraducida::Clase::Omitida || !s.error.isEmpty())
                utiles.append(s);
        if (utiles.size() == 1 && utiles[0].clase == SentenciaTraducida::Clase::Normal && utiles[0].error.isEmpty()
            && !utiles[0].sql.trimmed().isEmpty()) {
            const SentenciaTraducida& s = utiles[0];
            if (FallaInyectada(s.original, errores))
                return false;
            // -1 means that nothing has been run yet, so the same list can go through the batch
            // road below without executing twice.
            int resultado = ConsultaUnica(s.sql, paraEscritura, salida, errores);
            if (resultado >= 0)
                return resultado == 1;
        }
        ResultadoLote lote;
        const bool ok = EjecutarTraducidas(lista, lote, errores, nullptr);
        // `salida` stays as it was when the batch produced no result set; the sets after the first
        // are dropped.
        if (!lote.conjuntos.empty())
            salida = std::move(lote.conjuntos.front());
        return ok;
    }

    bool EjecutarComando(const QString& texto, CommandTypeEnum tipo, const QList<ParametroComando>& parametros,
                         ResultadoLote& salida, Diagnosticos& errores) override
    {
        if (EnlaceCaido(errores))
            return false;
        QString cuerpo = texto;
        // For a stored procedure the text is its name. The fault check looks at that name here,
        // since later only the sentences of the body are compared.
        if (tipo == adCmdStoredProc) {
            if (FallaInyectada(texto, errores))
                return false;
            if (!CuerpoProcedimiento(texto, cuerpo, errores))
                return false;
        }
        // Lives outside the lambda because the lambda runs once per prepared statement: in "INSERT
        // ... VALUES (?, ?); UPDATE ... SET x = ?" the INSERT takes parameters 0 and 1 and the
        // UPDATE goes on with 2.
        int posicional = 0;
        Enlazador enlazar = [&](sqlite3_stmt* st) {
            const int n = sqlite3_bind_parameter_count(st);
            for (int i = 1; i <= n; ++i) {
                const char* nombre = sqlite3_bind_parameter_name(st, i);
                const ParametroComando* p = nullptr;
                // A marker without a name, or of the form ?1, takes the next parameter in order of
                // appearance. Markers beyond the end of the list are left without one and become
                // NULL below.
                if (!nombre || nombre[0] == '?') {
                    if (posicional < parametros.size())
                        p = &parametros[posicional++];
                } else {
                    // The marker's first character is dropped, and so is the prefix of the given
                    // name, if it has one. A parameter called "@Id" therefore fits the marker
                    // ":id". The first match wins, and the same parameter may serve several
                    // markers.
                    const QString buscado = QString::fromUtf8(nombre + 1);
                    for (const auto& q : parametros) {
                        QString n2 = q.nombre;
                        if (n2.startsWith('@') || n2.startsWith(':') || n2.startsWith('$'))
                            n2 = n2.mid(1);
                        if (n2.compare(buscado, Qt::CaseInsensitive) == 0) {
                            p = &q;
                            break;
                        }
                    }
                }
                // Bound explicitly, so that a marker without a parameter has a defined value.
                if (!p) {
                    sqlite3_bind_null(st, i);
                    continue;
                }
                vb::Variant v = p->valor;
                // Un parámetro de largo fijo se compara sin sus blancos finales, como en el servidor.
                if ((p->tipo == adChar || p->tipo == adWChar) && v.type() == vb::vbString) {
                    QString t = v.toString();
                    while (t.endsWith(' '))
                        t.chop(1);
                    v = vb::Variant(t);
                }
                Enlazar(st, i, v);
            }
        };
        QList<SentenciaTraducida> lista;
        if (tipo == adCmdStoredProc) {
            // Los parámetros del procedimiento son las @variables del lote.
            lista = Traducir(PrefijoParametros(parametros) + cuerpo);
        } else {
            lista = Traducir(cuerpo);
        }
        return EjecutarTraducidas(lista, salida, errores, &enlazar);
    }

    // `nivel` receives the depth after the call, 1 for an outermost transaction, and is left
    // untouched on failure.
    bool IniciarTransaccion(int& nivel, Diagnosticos& errores) override
    {
        if (EnlaceCaido(errores))
            return false;
        if (!Iniciar(errores))
            return false;
        nivel = m_nivel;
        return true;
    }

    bool ConfirmarTransaccion(Diagnosticos& errores) override
    {
        if (EnlaceCaido(errores))
            return false;
        // Called from the connection object, so the failure carries ADO's own number. A COMMIT
        // inside a batch is checked in EjecutarTraducidas, which reports the server's native
        // number instead.
        if (m_nivel == 0) {
            errores.append(Diagnostico(0, QStringLiteral("No hay ninguna transacción activa."), hrSinTransaccion));
            return false;
        }
        return Confirmar(errores);
    }

    bool DeshacerTransaccion(Diagnosticos& errores) override
    {
        if (EnlaceCaido(errores))
            return false;
        if (m_nivel == 0) {
            errores.append(Diagnostico(0, QStringLiteral("No hay ninguna transacción activa."), hrSinTransaccion));
            return false;
        }
        return Deshacer(errores);
    }

    int NivelTransaccion() const override { return m_nivel; }

    bool ListarTablas(QList<TablaEsquema>& salida, Diagnosticos& errores) override
    {
        if (EnlaceCaido(errores))
            return false;
        Sentencia s;
        // In LIKE the underscore stands for any character, so it is escaped with "!"; otherwise a
        // user table called "sqlitex" would be hidden along with SQLite's internal ones. The
        // procedures table is filtered out as well.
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

    bool ListarColumnas(const RestriccionColumnas& r, QList<ColumnaEsquema>& salida, Diagnosticos& errores) override
    {
        if (EnlaceCaido(errores))
            return false;
        // A catalogue or schema that does not match is not an error: the answer is simply an empty
        // list, as for a query without rows.
        if (!r.catalogo.isEmpty() && !EsCatalogo(r.catalogo))
            return true;
        if (!r.esquema.isEmpty() && r.esquema.compare("dbo", Qt::CaseInsensitive) != 0)
            return true;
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
                // SQLite numbers columns from 0 and the schema listing from 1, so the first column
                // gets position 1. The restriction by column name does not alter the position.
                c.posicion = sqlite3_column_int(s.st, 0) + 1;
                const InfoTipo tipo = InterpretarTipo(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 2)));
                c.tipoDeclarado = tipo.nombre;
                c.admiteNulos = sqlite3_column_int(s.st, 3) == 0;
                // A default is present when the expression is not NULL; the text kept is the
                // expression as written in the CREATE TABLE, not its value.
                c.tieneDefecto = sqlite3_column_type(s.st, 4) != SQLITE_NULL;
                if (c.tieneDefecto)
                    c.defecto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 4)));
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

    // Writes one inserted, updated or deleted row of a recordset and, except for a delete, reads
    // it back into `guardada`. The recordset must have been opened for writing, since
    // ConsultaUnica is what fills tablaActualizable. `columnas` and `valores` run in parallel:
    // valores[k] belongs to the result column columnas[k].
    bool AplicarCambio(const CambioFila& cambio, FilaGuardada& guardada, Diagnosticos& errores) override
    {
        if (EnlaceCaido(errores))
            return false;
        const Resultado& r = *cambio.origen;
        const QString tabla = Comillas(r.tablaActualizable);
        auto nombreColumna = [&](int i) {
            const auto& c = r.columnas[size_t(i)];
            // An alias only exists in the query, so the statement must use the table's own name:
            // for "SELECT Nombre AS N" the column written is Nombre.
            return c.columnaBase.isEmpty() ? c.nombre : c.columnaBase;
        };
        auto soloFecha = [&](int i) { return r.columnas[size_t(i)].tipo == adDBDate; };

        // Los textos no pueden pasar del largo declarado, como en el servidor.
        for (size_t k = 0; k < cambio.columnas.size(); ++k) {
            // SQLite accepts a text of 6 characters in a varchar(5), so the limit is checked here,
            // before anything is sent. A limit of 0 or less means there is none.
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
                // An INSERT with an empty column list is not valid SQL; this form lets the table's
                // defaults fill the row.
                sql = "INSERT INTO " + tabla + " DEFAULT VALUES";
            } else {
                QStringList nombres, marcas;
                for (int i : cambio.columnas) {
                    nombres << Comillas(nombreColumna(i));
                    marcas << "?";
                }
                sql = "INSERT INTO " + tabla + " (" + nombres.join(", ") + ") VALUES (" + marcas.join(", ") + ")";
            }
            if (FallaInyectada(sql, errores))
                return false;
            Sentencia s;
            if (!Preparar(sql, s, errores))
                return false;
            for (size_t k = 0; k < cambio.columnas.size(); ++k)
                Enlazar(s.st, int(k) + 1, cambio.valores[k], soloFecha(cambio.columnas[k]));
            if (!Paso(s, sql, errores))
                return false;
            // For a table with an INTEGER PRIMARY KEY this is also the new identity value, and
            // Releer uses it to find the row.
            rowid = sqlite3_last_insert_rowid(m_db);
        } else {
            // The rowid read along with the recordset is the exact key. Without one, the row is
            // looked up by the values it had when read.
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
            // The markers of the SET come first and the rowid takes the one after them: with two
            // changed columns it is number 3. A delete binds no columns, so it is number 1.
            int indice = 1;
            if (cambio.clase == CambioFila::Clase::Actualizar)
                for (size_t k = 0; k < cambio.columnas.size(); ++k)
                    Enlazar(s.st, indice++, cambio.valores[k], soloFecha(cambio.columnas[k]));
            sqlite3_bind_int64(s.st, indice, rowid);
            if (!Paso(s, sql, errores))
                return false;
            // The statement ran but touched nothing: the row was removed after it was read. ADO
            // callers expect an error then, not silence.
            if (sqlite3_changes(m_db) == 0) {
                errores.append(FilaNoEncontrada());
                return false;
            }
            // There is nothing left to read back, so `guardada` stays as it was.
            if (cambio.clase == CambioFila::Clase::Borrar)
                return true;
        }
        guardada.claveFila = rowid;
        guardada.tieneClave = true;
        return Releer(r, rowid, guardada, errores);
    }

    void FijarTiempoComando(int segundos) override
    {
        m_tiempoComando = segundos;
        // Governs how long SQLite waits for a lock, not how long a statement may run. 30 becomes
        // 30000 ms. Zero or less means waiting as long as an int allows, because SQLite would take
        // 0 as "do not wait". Above 2147483 seconds the product would overflow, so it is capped.
        if (m_db)
            sqlite3_busy_timeout(m_db, segundos <= 0 ? INT_MAX : (segundos > INT_MAX / 1000 ? INT_MAX : segundos * 1000));
    }

    void FijarNivelAislamiento(long nivel) override
    {
        if (!m_db)
            return;
        Diagnosticos ignorados;
        Exec(nivel == adXactReadUncommitted ? "PRAGMA read_uncommitted = 1" : "PRAGMA read_uncommitted = 0", ignorados);
    }

    bool FijarBaseDefecto(const QString& base, Diagnosticos& errores) override
    {
        if (EnlaceCaido(errores))
            return false;
        // Only records the name, which BaseDefecto then returns and EsCatalogo accepts. The open
        // file stays the same, so unqualified tables are still looked up in it.
        m_baseDefecto = base;
        return true;
    }

    QString BaseDefecto() const override { return m_baseDefecto.isEmpty() ? m_catalogo : m_baseDefecto; }

private:
    // Owned by this object; null means closed.
    sqlite3* m_db = nullptr;
    // Not owned. EnlaceCaido and FallaInyectada consult it together with the global settings.
    InyeccionFallas* m_fallas = nullptr;
    // Depth of nested BEGINs as seen by the caller. SQLite has a single real transaction, open
    // while this is above 0.
    int m_nivel = 0;
    int m_tiempoComando = 30;
    QString m_catalogo;
    QString m_baseDefecto;
    QString m_nombre = QStringLiteral("SQLOLEDB");

    // Traducción con los tipos declarados de las columnas a mano.
    QList<SentenciaTraducida> Traducir(const QString& texto)
    {
        // The translator calls back for the declared type of a column while it works, so this
        // needs an open connection. A table or column SQLite does not know, or one without a
        // declared type, gives an empty string.
        OpcionesTraduccion opciones;
        opciones.tipoColumna = [this](const QString& tabla, const QString& columna) -> QString {
            const char* declarado = nullptr;
            const QByteArray t = tabla.toUtf8();
            const QByteArray c = columna.toUtf8();
            if (sqlite3_table_column_metadata(m_db, "main", t.constData(), c.constData(), &declarado, nullptr, nullptr,
                                              nullptr, nullptr)
                    != SQLITE_OK
                || !declarado)
                return {};
            return QString::fromUtf8(declarado);
        };
        return TraducirLote(texto, opciones);
    }

    // ---- Fallas provocadas ----

    bool EnlaceCaido(Diagnosticos& errores) const
    {
        // The flag is not used up by being read: calls keep failing until a successful Abrir
        // clears it, as with a real broken link. Each call that finds it set adds a diagnostic.
        if ((m_fallas && m_fallas->enlacePerdido) || FallasGlobales().enlacePerdido) {
            errores.append(Diagnostico(nativoRed));
            return true;
        }
        return false;
    }

    bool FallaInyectada(const QString& texto, Diagnosticos& errores) const
    {
        // Looks for the first fault whose fragment occurs in the text, the connection's own before
        // the global ones. veces counts down when positive, so 2 fails two matches and lets the
        // third pass; 0 is used up, and a negative number never runs out. Only one fault is spent
        // per call.
        for (InyeccionFallas* f : {m_fallas, &FallasGlobales()}) {
            if (!f)
                continue;
            for (auto& falla : f->sentencias) {
                if (falla.veces == 0 || falla.fragmento.isEmpty() || !texto.contains(falla.fragmento, Qt::CaseInsensitive))
                    continue;
                if (falla.veces > 0)
                    --falla.veces;
                errores.append(Diagnostico(falla.nativo, falla.descripcion));
                return true;
            }
        }
        return false;
    }

    // ---- Ejecución ----

    bool Exec(const char* sql, Diagnosticos& errores)
    {
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            errores.append(TraducirError(m_db, rc, QString::fromUtf8(sql)));
            return false;
        }
        return true;
    }

    bool Preparar(const QString& sql, Sentencia& s, Diagnosticos& errores)
    {
        // Compiles the first statement of the text. `s` must still be empty, because its pointer
        // is overwritten and an earlier statement would not be finalized.
        const QByteArray texto = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(m_db, texto.constData(), int(texto.size()), &s.st, nullptr);
        if (rc != SQLITE_OK) {
            errores.append(TraducirError(m_db, rc, sql));
            return false;
        }
        return true;
    }

    bool Paso(Sentencia& s, const QString& sql, Diagnosticos& errores)
    {
        int rc;
        // Steps to the end even if rows come out, since a statement's work is complete only at
        // SQLITE_DONE; the rows are discarded.
        while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            // The message is taken before SincronizarNivel and before `s` is finalized, while it
            // still belongs to this failure.
            errores.append(TraducirError(m_db, rc, sql));
            SincronizarNivel();
            return false;
        }
        return true;
    }

    void SincronizarNivel()
    {
        // Autocommit is on exactly when no transaction is open. SQLite ends a transaction by
        // itself after some errors, such as a full disk; if the level stayed above 0, a later
        // Confirmar would send a COMMIT with nothing to commit.
        if (m_nivel > 0 && sqlite3_get_autocommit(m_db))
            m_nivel = 0;
    }

    bool Iniciar(Diagnosticos& errores)
    {
        // Only the outermost level sends BEGIN, because SQLite refuses one inside another. Three
        // calls leave level 3 and one real transaction. The level rises only once BEGIN has
        // worked.
        if (m_nivel == 0 && !Exec("BEGIN", errores))
            return false;
        ++m_nivel;
        return true;
    }

    bool Confirmar(Diagnosticos& errores)
    {
        // From level 2 or more it just steps down, and the data is made durable at level 1.
        // Callers must check that the level is not 0. If COMMIT fails the level stays, so the
        // caller can try again or roll back.
        if (m_nivel == 1 && !Exec("COMMIT", errores))
            return false;
        --m_nivel;
        return true;
    }

    bool Deshacer(Diagnosticos& errores)
    {
        // Undoes all levels at once, as SQL Server does: after three Iniciar, one call leaves
        // level 0. The autocommit test avoids sending ROLLBACK when SQLite has already ended the
        // transaction.
        m_nivel = 0;
        if (!sqlite3_get_autocommit(m_db))
            return Exec("ROLLBACK", errores);
        return true;
    }

    // Corre las sentencias traducidas: un error de una queda en `errores` y el resto sigue.
    bool EjecutarTraducidas(const QList<SentenciaTraducida>& lista, ResultadoLote& salida, Diagnosticos& errores,
                            const Enlazador* enlazar)
    {
        // Success means that this run added no diagnostics, so it compares with the count on
        // entry: `errores` may already hold some from the caller.
        const qsizetype antes = errores.size();
        for (const auto& s : lista) {
            // Asked before each sentence. A broken link ends the batch, whereas an injected fault
            // or a translation error only loses its own sentence.
            if (EnlaceCaido(errores))
                break;
            if (FallaInyectada(s.original, errores))
                continue;
            if (!s.error.isEmpty()) {
                errores.append(Diagnostico(nativoSintaxis, s.error));
                continue;
            }
            switch (s.clase) {
            case SentenciaTraducida::Clase::Omitida:
                break;
            case SentenciaTraducida::Clase::IniciarTransaccion:
                Iniciar(errores);
                break;
            case SentenciaTraducida::Clase::ConfirmarTransaccion:
                if (m_nivel == 0)
                    errores.append(Diagnostico(nativoCommitSinBegin,
                                               QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")));
                else
                    Confirmar(errores);
                break;
            case SentenciaTraducida::Clase::DeshacerTransaccion:
                if (m_nivel == 0)
                    errores.append(Diagnostico(nativoRollbackSinBegin,
                                               QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.")));
                else
                    Deshacer(errores);
                break;
            case SentenciaTraducida::Clase::Normal:
                if (!s.sql.trimmed().isEmpty())
                    EjecutarTexto(s.sql, salida, errores, enlazar, s.cuentaFilas);
                break;
            }
        }
        return errores.size() == antes;
    }

    // Uno o varios enunciados de SQLite (la traducción de una sentencia). Sin `cuentaFilas`
    // (variables del lote, marca de un IF, ALTER TABLE) no suma filas afectadas.
    void EjecutarTexto(const QString& sql, ResultadoLote& salida, Diagnosticos& errores, const Enlazador* enlazar,
                       bool cuentaFilas)
    {
        const QByteArray texto = sql.toUtf8();
        // Compiles one statement at a time and only after running the one before, so a statement
        // can use a table the previous one created. SQLite returns where each ends, and the next
        // turn starts there.
        const char* resto = texto.constData();
        const char* fin = resto + texto.size();
        while (resto < fin && !EsBlanco(resto)) {
            Sentencia s;
            const char* siguiente = nullptr;
            int rc = sqlite3_prepare_v2(m_db, resto, int(fin - resto), &s.st, &siguiente);
            if (rc != SQLITE_OK) {
                // Without a compiled statement there is no reliable place to go on from, so the
                // rest of this text is dropped. The caller still continues with the next
                // translated sentence.
                errores.append(TraducirError(m_db, rc, sql));
                return;
            }
            resto = siguiente;
            // The piece held no statement, for example just a comment; `resto` has already moved
            // past it.
            if (!s.st)
                continue;
            if (enlazar)
                (*enlazar)(s.st);
            if (sqlite3_column_count(s.st) > 0) {
                Resultado r;
                if (!Traer(s.st, r, -1, false, errores)) {
                    SincronizarNivel();
                    return;
                }
                salida.conjuntos.push_back(std::move(r));
            } else {
                const QString verbo = PrimeraPalabra(QString::fromUtf8(sqlite3_sql(s.st)));
                if (!Paso(s, sql, errores))
                    return;
                // sqlite3_changes64 keeps the number of the last data change until another one
                // happens. Asking after a CREATE would add the previous statement's rows again,
                // hence the test on the verb.
                if (cuentaFilas && (verbo == "INSERT" || verbo == "UPDATE" || verbo == "DELETE" || verbo == "REPLACE")) {
                    // A negative total means that nothing has been counted yet. The first counted
                    // statement sets it to 0, so an UPDATE that touches no rows reports 0 and
                    // remains distinct from "no count".
                    if (salida.filasAfectadas < 0)
                        salida.filasAfectadas = 0;
                    salida.filasAfectadas += sqlite3_changes64(m_db);
                }
            }
            SincronizarNivel();
        }
    }

    // Una sola sentencia para abrir un recordset. 1 bien, 0 error, -1 no es una sola (ir por lote).
    int ConsultaUnica(const QString& sql, bool paraEscritura, Resultado& salida, Diagnosticos& errores)
    {
        const QByteArray texto = sql.toUtf8();
        Sentencia s;
        const char* resto = nullptr;
        int rc = sqlite3_prepare_v2(m_db, texto.constData(), int(texto.size()), &s.st, &resto);
        if (rc != SQLITE_OK) {
            errores.append(TraducirError(m_db, rc, sql));
            return 0;
        }
        // Checked before the first step: since nothing has run, the caller can send the whole text
        // through the batch road.
        if (!s.st || !EsBlanco(resto))
            return -1;
        QString tabla;
        // Editing is considered only for a statement that returns columns, does not write by
        // itself and draws on a single table.
        if (paraEscritura && sqlite3_column_count(s.st) > 0 && sqlite3_stmt_readonly(s.st))
            tabla = TablaUnica(s.st);
        int columnaClave = -1;
        Sentencia conRowid;
        if (!tabla.isEmpty()) {
            const QString otra = ConsultaConRowid(sql);
            if (!otra.isEmpty()) {
                const QByteArray t2 = otra.toUtf8();
                // The variant with the rowid is a trial. It counts only if it compiles, has
                // exactly one more column and that column belongs to the table being edited. A
                // table without rowid or a join can fail this; the plain query is then used and
                // edits find their row with BuscarFila.
                if (sqlite3_prepare_v2(m_db, t2.constData(), int(t2.size()), &conRowid.st, nullptr) == SQLITE_OK
                    && conRowid.st && sqlite3_column_count(conRowid.st) == sqlite3_column_count(s.st) + 1
                    && CoincideSinMayusculas(sqlite3_column_table_name(conRowid.st, 0), tabla)) {
                    columnaClave = 0;
                }
            }
        }
        // Only the chosen statement is stepped; the other is just finalized on leaving.
        Sentencia& usada = columnaClave == 0 ? conRowid : s;
        const bool ok = Traer(usada.st, salida, columnaClave, paraEscritura, errores);
        SincronizarNivel();
        if (!ok)
            return 0;
        if (!tabla.isEmpty()) {
            // Set even when no rowid could be added, so the recordset stays editable. Columns
            // calculated by the query have no base column and do not get the updatable mark.
            salida.tablaActualizable = tabla;
            for (auto& c : salida.columnas)
                if (!c.columnaBase.isEmpty() && c.tablaBase.compare(tabla, Qt::CaseInsensitive) == 0)
                    c.atributos |= adFldUpdatable;
        }
        return 1;
    }

    // La tabla de la que salen todas las columnas con origen, o "" si son varias o ninguna.
    QString TablaUnica(sqlite3_stmt* st) const
    {
        // Calculated columns are skipped: "SELECT Nombre, 1 + 1 FROM Clientes" still gives
        // Clientes. A second table, or one outside "main" such as those behind the temporary
        // schema, gives an empty name and so a recordset that is not editable.
        QString tabla;
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            const char* t = sqlite3_column_table_name(st, i);
            const char* base = sqlite3_column_database_name(st, i);
            if (!t)
                continue;
            if (base && qstrcmp(base, "main") != 0)
                return {};
            const QString nombre = QString::fromUtf8(t);
            if (tabla.isEmpty())
                tabla = nombre;
            else if (tabla.compare(nombre, Qt::CaseInsensitive) != 0)
                return {};
        }
        return tabla;
    }

    // Trae todas las filas. `columnaClave` 0: la primera columna es el rowid.
    bool Traer(sqlite3_stmt* st, Resultado& r, int columnaClave, bool materializar, Diagnosticos& errores)
    {
        // First describes the columns, then reads the rows to the end, so the statement can be
        // finalized as soon as this returns. With a rowid in front, `desde` is 1 and that column
        // is left out of the description.
        const int total = sqlite3_column_count(st);
        const int desde = columnaClave == 0 ? 1 : 0;
        const int n = total - desde;
        r.columnas.clear();
        r.columnas.reserve(size_t(n));
        std::vector<InfoTipo> tipos;
        tipos.reserve(size_t(n));
        for (int i = desde; i < total; ++i) {
            InfoTipo t = InterpretarTipo(sqlite3_column_decltype(st, i));
            ColumnaResultado c;
            c.nombre = QString::fromUtf8(sqlite3_column_name(st, i));
            c.tipo = t.tipoAdo;
            c.tamanoDefinido = t.tamano;
            c.precision = t.precision;
            c.escala = t.escala;
            c.longitudMaxima = t.longitudMaxima;
            c.atributos = adFldIsNullable | adFldMayBeNull | adFldUnknownUpdatable;
            if (t.clase != ClaseValor::Texto && t.clase != ClaseValor::Binario && t.clase != ClaseValor::SinTipo)
                c.atributos |= adFldFixed;
            if (t.tamano >= 1073741823)
                c.atributos |= adFldLong;
            // Null for calculated columns. Their tablaBase and columnaBase then stay empty, which
            // is how the editing methods recognise a column that cannot be written.
            if (const char* tabla = sqlite3_column_table_name(st, i)) {
                c.tablaBase = QString::fromUtf8(tabla);
                c.columnaBase = QString::fromUtf8(sqlite3_column_origin_name(st, i));
                const char* declarado = nullptr;
                const char* intercalacion = nullptr;
                int noNulo = 0, clave = 0, autoinc = 0;
                if (sqlite3_table_column_metadata(m_db, sqlite3_column_database_name(st, i), tabla,
                                                  sqlite3_column_origin_name(st, i), &declarado, &intercalacion,
                                                  &noNulo, &clave, &autoinc)
                    == SQLITE_OK) {
                    // Columns start out as nullable, and the mark is removed only when the table
                    // says NOT NULL.
                    if (noNulo)
                        c.atributos &= ~long(adFldIsNullable | adFldMayBeNull);
                    c.esClave = clave != 0;
                    if (clave)
                        c.atributos |= adFldKeyColumn;
                    // In SQLite a primary key declared exactly as INTEGER is the rowid under
                    // another name and gets its number by itself, even without AUTOINCREMENT. A
                    // key declared INT is not, hence the comparison with the full word.
                    c.esIdentidad = autoinc || (clave && declarado && sqlite3_stricmp(declarado, "INTEGER") == 0);
                    if (c.esIdentidad)
                        c.atributos |= adFldRowID;
                }
            }
            r.columnas.push_back(std::move(c));
            tipos.push_back(std::move(t));
        }
        r.valores.clear();
        r.clavesFila.clear();
        auto almacen = std::make_shared<AlmacenSQLite>(std::move(tipos));
        int rc;
        try {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                // One key per stored row and in the same order, so the position in clavesFila is
                // the row number in the store.
                if (desde)
                    r.clavesFila.push_back(sqlite3_column_int64(st, 0));
                almacen->AgregarFila(st, desde);
            }
        } catch (const std::exception&) {
            // Covers both a failed allocation and the length_error AgregarFila throws for a block
            // with too much text. The rows read so far are discarded with the local store.
            errores.append(Diagnostico(nativoGeneral, QStringLiteral("No hay memoria suficiente para el resultado.")));
            return false;
        }
        if (rc != SQLITE_DONE) {
            errores.append(TraducirError(m_db, rc, QString::fromUtf8(sqlite3_sql(st))));
            return false;
        }
        // Must follow the last row and precede the hand-over of the store, since it corrects the
        // types in r.columnas as well as the marks inside the store.
        almacen->CerrarTipos(r.columnas);
        r.almacen = std::move(almacen);
        if (materializar)
            r.Materializar();
        return true;
    }

    // Built by hand instead of with Diagnostico because its origin is the cursor engine and not
    // the server, which is how ADO reports a row that changed under the recordset.
    static DiagnosticoProveedor FilaNoEncontrada()
    {
        DiagnosticoProveedor d;
        d.numero = hrFilaNoLocalizada;
        d.descripcion = QStringLiteral("No se encuentra la fila para actualizar. Algunos valores pueden haber cambiado desde la última lectura.");
        d.sqlState = QStringLiteral("HY000");
        d.origen = QStringLiteral("Microsoft Cursor Engine");
        return d;
    }

    // La fila de la tabla que tiene los valores leídos (para tablas sin rowid a mano, p. ej. por vistas).
    bool BuscarFila(const Resultado& r, const std::vector<vb::Variant>& originales, long long& rowid,
                    Diagnosticos& errores)
    {
        // Builds one condition for each column of the edited table that can be compared reliably,
        // then takes the rowid of a row that meets them all. `originales` must follow the order of
        // r.columnas.
        QStringList condiciones;
        std::vector<std::pair<vb::Variant, bool>> valores;
        for (size_t i = 0; i < r.columnas.size(); ++i) {
            const auto& c = r.columnas[i];
            if (c.columnaBase.isEmpty() || c.tablaBase.compare(r.tablaActualizable, Qt::CaseInsensitive) != 0)
                continue;
            const ClaseValor clase = ClaseDeTipoAdo(c.tipo);
            // A single-precision value no longer equals the stored double (0.1 comes back as
            // 0.100000001...), and a blob read as a string does not equal a blob. Comparing them
            // would make the row impossible to find.
            if (clase == ClaseValor::Simple || clase == ClaseValor::Binario)
                continue;
            const vb::Variant& v = originales[i];
            const QString col = Comillas(c.columnaBase);
            // The condition for NULL has no marker, so nothing is added to `valores`; markers and
            // values have to stay in step.
            if (v.isNull()) {
                condiciones << col + " IS NULL";
                continue;
            }
            // datetime() brings both sides to the same text, to the second, so "2024-05-01T10:00"
            // matches "2024-05-01 10:00:00". Currency is rounded to its four decimals to absorb
            // the double it travels through.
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
        sql += " LIMIT 1";
        Sentencia s;
        if (!Preparar(sql, s, errores))
            return false;
        for (size_t k = 0; k < valores.size(); ++k)
            Enlazar(s.st, int(k) + 1, valores[k].first);
        // A row gives the key; a normal end without one means that somebody changed or deleted it
        // since it was read; anything else is a SQLite error.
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
    bool Releer(const Resultado& r, long long rowid, FilaGuardada& guardada, Diagnosticos&)
    {
        // Positions that are not read back, such as calculated columns, keep an empty Variant, so
        // the vector has one entry per result column. The method returns true even when nothing
        // could be read, because the write itself has already succeeded.
        guardada.valores.assign(r.columnas.size(), vb::Variant());
        QStringList columnas;
        std::vector<size_t> indices;
        for (size_t i = 0; i < r.columnas.size(); ++i) {
            const auto& c = r.columnas[i];
            if (c.columnaBase.isEmpty() || c.tablaBase.compare(r.tablaActualizable, Qt::CaseInsensitive) != 0)
                continue;
            columnas << Comillas(c.columnaBase);
            // Links the columns of the SELECT with those of the result: if columns 0 and 2 belong
            // to the table, `indices` is {0, 2} and the second value read goes to position 2.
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
                const InfoTipo t = InterpretarTipo(sqlite3_column_decltype(s.st, int(k)));
                vb::Variant v = LeerValor(s.st, int(k), t);
                // Las columnas del resultado mandan en el tipo (una vista puede declarar otro).
                if (t.tipoAdo == r.columnas[indices[k]].tipo || t.clase == ClaseValor::SinTipo || v.isNull())
                    guardada.valores[indices[k]] = std::move(v);
            }
        }
        return true;
    }

    // ---- Procedimientos almacenados ----

    bool CuerpoProcedimiento(const QString& nombre, QString& cuerpo, Diagnosticos& errores)
    {
        // Reduces the name to the form kept in the table: "dbo.[Alta]" loses the prefix, then
        // "[Alta]" loses its brackets and leaves "Alta". The comparison ignores ASCII letter case.
        QString n = nombre.trimmed();
        if (n.startsWith("dbo.", Qt::CaseInsensitive))
            n = n.mid(4);
        if (n.startsWith('[') && n.endsWith(']'))
            n = n.mid(1, n.size() - 2);
        Sentencia s;
        Diagnosticos ignorados;
        const QString sql = QStringLiteral("SELECT SENTENCIA FROM main.") + kTablaProcedimientos
            + " WHERE NOMBRE = ?1 COLLATE NOCASE";
        // A database without the procedures table fails here. That is reported like a procedure
        // that does not exist, so the SQLite message is discarded.
        if (Preparar(sql, s, ignorados)) {
            const QByteArray b = n.toUtf8();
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
    static QString PrefijoParametros(const QList<ParametroComando>& parametros)
    {
        // A parameter Id with value 5 yields "DECLARE @Id int" and "SET @Id = 5" on separate
        // lines. The translator then treats them as if the batch had declared them. Parameters
        // without a name are skipped, since the body could not refer to them.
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
                // Seventeen significant digits are enough to get the same double back when the
                // text is read again.
                valor = QString::number(v.type() == vb::vbCurrency ? double(v.currencyRaw()) / 10000.0 : v.toDouble(), 'g', 17);
                break;
            case vb::vbDate:
                valor = Literal(OleAFechaIso(v.toOleDate()));
                break;
            default: {
                QString t = v.toString();
                if (p.tipo == adChar || p.tipo == adWChar)
                    while (t.endsWith(' '))
                        t.chop(1);
                // Text enters the batch as a literal, so quotes have to be doubled by Literal.
                valor = Literal(t);
            }
            }
            QString tipo;
            // The type follows the value held by the Variant, not the declared type of the
            // parameter, so that it agrees with the literal written above. NULL falls into the
            // default and is declared as varchar(8000).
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
                tipo = QStringLiteral("varchar(8000)");
            }
            prefijo += "DECLARE " + nombre + " " + tipo + "\r\nSET " + nombre + " = " + valor + "\r\n";
        }
        return prefijo;
    }

    // ---- Apertura ----

    bool EsCatalogo(const QString& nombre) const
    {
        // Accepts the catalogue, the default database set by the caller, or a path whose file name
        // matches: with the catalogue "Ventas", "C:/datos/Ventas.db" also counts.
        return nombre.compare(m_catalogo, Qt::CaseInsensitive) == 0
            || (!m_baseDefecto.isEmpty() && nombre.compare(m_baseDefecto, Qt::CaseInsensitive) == 0)
            || QFileInfo(nombre).completeBaseName().compare(m_catalogo, Qt::CaseInsensitive) == 0;
    }

    static void FuncionTipo(sqlite3_context* ctx, int, sqlite3_value** args)
    {
        // Lets the catalogue views ask about a declared type in SQL. The first argument is the
        // type as written in the table, the second names the property wanted; a null second
        // argument means the name, and an unknown one gives NULL. The arity registered below
        // guarantees both arguments.
        const InfoTipo t = InterpretarTipo(reinterpret_cast<const char*>(sqlite3_value_text(args[0])));
        const char* que = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
        // Negative means that the property does not apply to the type, such as a length for a
        // number, and the view must show NULL for it.
        auto numero = [&](long n) {
            if (n < 0)
                sqlite3_result_null(ctx);
            else
                sqlite3_result_int64(ctx, n);
        };
        if (!que || qstrcmp(que, "nombre") == 0) {
            const QByteArray b = t.nombre.toUtf8();
            sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else if (qstrcmp(que, "largo") == 0) {
            numero(t.LongitudCaracteres());
        } else if (qstrcmp(que, "precision") == 0) {
            numero(t.PrecisionNumerica());
        } else if (qstrcmp(que, "escala") == 0) {
            numero(t.EscalaNumerica());
        } else if (qstrcmp(que, "bytes") == 0) {
            sqlite3_result_int(ctx, t.LargoBytes());
        } else if (qstrcmp(que, "oledb") == 0) {
            sqlite3_result_int(ctx, t.clase == ClaseValor::SinTipo ? adWChar : t.tipoOleDb);
        } else {
            sqlite3_result_null(ctx);
        }
    }

    bool RegistrarPropias(QString& error)
    {
        // The function is static because SQLite's C interface has no object to pass. It can be
        // declared deterministic since the result depends on its arguments alone.
        if (sqlite3_create_function(m_db, "dervola_tipo", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &FuncionTipo,
                                    nullptr, nullptr)
            != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        return true;
    }

    // Vistas temporales que imitan el catálogo de SQL Server.
    bool CrearVistas(const QString& base, QString& error)
    {
        // A view cannot contain bound parameters, so the catalogue name goes into its text as a
        // quoted literal.
        const QString catalogo = Literal(base);
        // The same filter as in ListarTablas, so the views and the schema listing hide the same
        // tables. A change here belongs there too.
        const QString filtro = QStringLiteral("m.type IN ('table','view') AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!' "
                                              "AND m.name <> 'dervola_procedimientos'");
        // TEMP views belong to this connection and are not written to the user's file, so they
        // have to be created on each opening. sysobjects and syscolumns both take id from the
        // rowid of sqlite_master, which is what makes a join between them by id work.
        const QStringList vistas = {
            "CREATE TEMP VIEW information_schema_tables AS SELECT " + catalogo
                + " AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name AS TABLE_NAME, "
                  "CASE m.type WHEN 'view' THEN 'VIEW' ELSE 'BASE TABLE' END AS TABLE_TYPE "
                  "FROM main.sqlite_master m WHERE "
                + filtro,
            "CREATE TEMP VIEW information_schema_columns AS SELECT " + catalogo
                + " AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name AS TABLE_NAME, p.name AS COLUMN_NAME, "
                  "p.cid + 1 AS ORDINAL_POSITION, p.dflt_value AS COLUMN_DEFAULT, "
                  "CASE WHEN p.\"notnull\" THEN 'NO' ELSE 'YES' END AS IS_NULLABLE, "
                  "dervola_tipo(p.type, 'nombre') AS DATA_TYPE, "
                  "dervola_tipo(p.type, 'largo') AS CHARACTER_MAXIMUM_LENGTH, "
                  "dervola_tipo(p.type, 'precision') AS NUMERIC_PRECISION, "
                  "dervola_tipo(p.type, 'escala') AS NUMERIC_SCALE "
                  "FROM main.sqlite_master m JOIN pragma_table_info(m.name, 'main') p WHERE "
                + filtro,
            "CREATE TEMP VIEW sysobjects AS SELECT m.name AS name, m.rowid AS id, "
            "CASE m.type WHEN 'view' THEN 'V' ELSE 'U' END AS xtype, "
            "CASE m.type WHEN 'view' THEN 'V' ELSE 'U' END AS type "
            "FROM main.sqlite_master m WHERE "
                + filtro,
            "CREATE TEMP VIEW syscolumns AS SELECT p.name AS name, m.rowid AS id, "
            "dervola_tipo(p.type, 'bytes') AS length, p.cid + 1 AS colid "
            "FROM main.sqlite_master m JOIN pragma_table_info(m.name, 'main') p WHERE "
                + filtro,
        };
        for (const QString& v : vistas) {
            char* mensaje = nullptr;
            if (sqlite3_exec(m_db, v.toUtf8().constData(), nullptr, nullptr, &mensaje) != SQLITE_OK) {
                // The text is copied before it is freed, because it belongs to SQLite.
                // sqlite3_free accepts null.
                error = QString::fromUtf8(mensaje ? mensaje : sqlite3_errmsg(m_db));
                sqlite3_free(mensaje);
                return false;
            }
        }
        return true;
    }
};

} // namespace

QString ResolverArchivoBase(const QString& base)
{
    // Gives the path of an existing file, ":memory:" as it is, or an empty string, which Abrir
    // reports as a database that cannot be opened.
    const QString b = base.trimmed();
    if (b.isEmpty())
        return {};
    if (b == ":memory:")
        return b;
    if (b.contains('/') || b.contains('\\')) {
        QString ruta = b;
        // Windows paths are accepted elsewhere too. The path is tried as written first, and only
        // then without regard to letter case.
        ruta.replace('\\', '/');
        if (QFileInfo(ruta).isFile())
            return ruta;
        const QString real = vb::ResolverRutaSinMayusculas(ruta);
        return QFileInfo(real).isFile() ? real : QString();
    }
    const QString carpeta = vb::App::Path();
    // A plain name is searched for in the program's folder, first with the extension: "Ventas"
    // tries "Ventas.db" and then "Ventas".
    for (const QString& nombre : {b + ".db", b}) {
        const QString ruta = vb::BuscarArchivoSinMayusculas(carpeta, nombre);
        if (QFileInfo(ruta).isFile())
            return ruta;
    }
    return {};
}

sqlite3* ConexionNativa(Proveedor& proveedor)
{
    // Null if the provider is of another kind or is closed. The provider remains the owner, so the
    // caller must not close the handle.
    auto* p = dynamic_cast<ProveedorSQLite*>(&proveedor);
    return p ? p->Nativa() : nullptr;
}

} // namespace sqlite

std::unique_ptr<Proveedor> CrearProveedorSQLite() { return std::make_unique<sqlite::ProveedorSQLite>(); }

} // namespace ado
