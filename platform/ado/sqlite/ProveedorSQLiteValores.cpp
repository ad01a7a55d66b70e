/*
 * Converts values between SQLite cells and vb::Variant in both directions. LeerValor picks the
 * conversion from the class of the declared column type and then from how the cell is really
 * stored, since SQLite lets the two differ. Enlazar does the reverse for statement parameters,
 * choosing by Variant type. ClaseDeTipoAdo gives the value class for an ADO type, and Comillas
 * quotes identifiers.
 */
#include "platform/ado/sqlite/ProveedorSQLiteInterno.h"

#include <cmath>

namespace ado::sqlite::proveedor {

namespace {

vb::Variant TextoDeColumna(sqlite3_stmt* st, int i)
{
    // The text is requested before its length because sqlite3_column_text may convert the cell,
    // and sqlite3_column_bytes must measure the converted form.
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return vb::Variant(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
}

} // namespace

// Valor de una celda según la clase de su columna.
vb::Variant LeerValor(sqlite3_stmt* st, int i, const InfoTipo& t)
{
    // The storage class is read before any sqlite3_column_* conversion, after which SQLite leaves
    // its result undefined.
    const int almacen = sqlite3_column_type(st, i);
    if (almacen == SQLITE_NULL)
        return vb::Variant::Null();
    switch (t.clase) {
    case ClaseValor::Entero:
        return Entero(sqlite3_column_int64(st, i), t.tipoAdo);
    case ClaseValor::Booleano:
        // Text other than "true" or "false" falls through to the integer conversion: "1" gives
        // True and "abc", converted to 0, gives False.
        if (almacen == SQLITE_TEXT) {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            if (sqlite3_stricmp(p, "true") == 0)
                return vb::Variant(true);
            if (sqlite3_stricmp(p, "false") == 0)
                return vb::Variant(false);
        }
        return vb::Variant(sqlite3_column_int64(st, i) != 0);
    case ClaseValor::Moneda:
        // Integer cells avoid the double path, whose 53-bit mantissa would lose digits of large
        // amounts.
        if (almacen == SQLITE_INTEGER)
            return MonedaDeEntero(sqlite3_column_int64(st, i));
        return MonedaDeReal(sqlite3_column_double(st, i));
    case ClaseValor::Real:
    case ClaseValor::Decimal:
        return vb::Variant(sqlite3_column_double(st, i));
    case ClaseValor::Simple:
        return vb::Variant(float(sqlite3_column_double(st, i)));
    case ClaseValor::Fecha: {
        if (almacen == SQLITE_TEXT) {
            double ole;
            // Text that does not parse as an ISO date is returned unchanged as a string, so the
            // caller can get a non-date from a date column.
            if (FechaIsoAOle(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i), ole))
                return FechaDeOle(ole);
            return TextoDeColumna(st, i);
        }
        // Both numeric forms are shifted to the OLE epoch, 30/12/1899: Julian day 2440587.5 and
        // Unix second 0 both give 25569, which is 01/01/1970.
        if (almacen == SQLITE_FLOAT)
            return FechaDeOle(sqlite3_column_double(st, i) - 2415018.5); // día juliano
        return FechaDeOle(double(sqlite3_column_int64(st, i)) / 86400.0 + 25569.0); // segundos Unix
    }
    case ClaseValor::Texto:
        return TextoDeColumna(st, i);
    case ClaseValor::Binario: {
        const char* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        // Latin-1 maps each byte to one character, so the string length equals the byte count.
        return vb::Variant(QString::fromLatin1(p, sqlite3_column_bytes(st, i)));
    }
    case ClaseValor::SinTipo:
        break;
    }
    // Without a declared class the storage class decides; NULL was already handled above.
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
        // Types not listed, adGUID among them, are treated as text.
        return ClaseValor::Texto;
    }
}

void Enlazar(sqlite3_stmt* st, int indice, const vb::Variant& v, bool soloFecha)
{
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
        // Undoes the scale of 10000, so raw 125000 is stored as the REAL 12.5.
        sqlite3_bind_double(st, indice, double(v.currencyRaw()) / 10000.0);
        break;
    case vb::vbSingle:
    case vb::vbDouble:
    case vb::vbDecimal:
        sqlite3_bind_double(st, indice, v.toDouble());
        break;
    case vb::vbDate: {
        const QByteArray t = OleAFechaIso(v.toOleDate(), soloFecha).toUtf8();
        // The buffer t dies at the end of this block, before the statement runs, so SQLite has to
        // take its own copy.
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
    QString n = nombre;
    // An inner quote is doubled so it cannot end the identifier: a"b becomes "a""b".
    n.replace('"', "\"\"");
    return "\"" + n + "\"";
}
} // namespace ado::sqlite::proveedor
