/*
 * Converts an executed ODBC statement into a Resultado. LeerCatalogo checks the outcome of a
 * catalog call and passes the statement to LeerResultado, which first describes the columns and
 * then fetches row by row. For each cell LeerValor chooses by ADO type between LeerFijo, for
 * values of fixed size, and LeerLargo, for data read in pieces. Cells are read from left to right,
 * the order SQLGetData requires of drivers without extensions. Problems collect in `errores` while
 * reading goes on where it can, so a filled result does not prove that everything was read.
 */
#include "platform/ado/odbc/ProveedorOdbcInterno.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>

namespace ado::odbc {

namespace {

// ---- Lectura de valores ----

// Moneda en diezmilésimas desde un texto decimal con punto.
bool MonedaDeTexto(const QString& texto, long long& raw)
{
    const QString t = texto.trimmed();
    // Exponent notation is left to double and rounded to four decimals; plain decimals below use
    // integers only, so no binary fraction error enters.
    if (t.contains('e', Qt::CaseInsensitive)) {
        bool ok = false;
        const double d = QLocale::c().toDouble(t, &ok);
        if (!ok)
            return false;
        raw = std::llround(d * 10000.0);
        return true;
    }
    int i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negativo = t[i++] == '-';
    long long entero = 0, fraccion = 0;
    int digitos = 0;
    bool alguno = false;
    for (; i < t.size() && t[i].isDigit(); ++i) {
        entero = entero * 10 + t[i].digitValue();
        alguno = true;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        // Four decimals are kept and the fifth rounds: "12.34565" gives 3456, then 3457, and raw
        // 123457. A carry works too, as "1.99995" reaches 10000 and adds one whole unit.
        for (; i < t.size() && t[i].isDigit(); ++i, ++digitos) {
            alguno = true;
            if (digitos < 4)
                fraccion = fraccion * 10 + t[i].digitValue();
            else if (digitos == 4 && t[i].digitValue() >= 5)
                fraccion += 1; // redondeo del quinto decimal
        }
    }
    // Rejects text without digits, such as ".", and anything left over after the number, such as
    // the comma in "1,5".
    if (!alguno || i != t.size())
        return false;
    // Pads short fractions to four places: "1.5" turns 5 into 5000, giving raw 15000.
    for (int d = std::min(digitos, 4); d < 4; ++d)
        fraccion *= 10;
    raw = entero * 10000 + fraccion;
    // The sign comes last, so halves round away from zero: "-1.00005" becomes -10001.
    if (negativo)
        raw = -raw;
    return true;
}

} // namespace

bool ProveedorOdbc::LeerCatalogo(SQLHSTMT st, SQLRETURN r, Resultado& filas, Diagnosticos& errores)
{
    if (!SQL_SUCCEEDED(r)) {
        AgregarDiagnosticos(SQL_HANDLE_STMT, st, r, Fase::Sentencia, errores);
        return false;
    }
    SQLSMALLINT columnas = 0;
    SQLNumResultCols(st, &columnas);
    if (columnas <= 0)
        return true;
    // LeerResultado returns nothing, so success is judged by whether the list grew; entries from
    // before the call do not count as failure.
    const qsizetype antes = errores.size();
    LeerResultado(st, columnas, filas, errores);
    return errores.size() == antes;
}

QString ProveedorOdbc::AtributoTexto(SQLHSTMT st, SQLUSMALLINT columna, SQLUSMALLINT campo) const
{
    // The size passed is in bytes and leaves out the last character, which stays zero and ends the
    // string. Longer names are cut, and a failed query gives an empty string.
    SQLWCHAR buf[512] = {};
    SQLSMALLINT largo = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(st, columna, campo, buf, sizeof buf - sizeof(SQLWCHAR), &largo, nullptr)))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buf));
}

SQLLEN ProveedorOdbc::AtributoNumero(SQLHSTMT st, SQLUSMALLINT columna, SQLUSMALLINT campo) const
{
    // A failed query reads as 0, so an attribute the driver does not support looks the same as one
    // that is off.
    SQLLEN valor = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(st, columna, campo, nullptr, 0, nullptr, &valor)))
        return 0;
    return valor;
}

void ProveedorOdbc::LeerResultado(SQLHSTMT st, SQLSMALLINT n, Resultado& r, Diagnosticos& errores)
{
    std::vector<InfoColumna> info(static_cast<size_t>(n));
    r.columnas.resize(size_t(n));
    for (SQLSMALLINT c = 1; c <= n; ++c) {
        std::vector<SQLWCHAR> nombre(256);
        SQLSMALLINT largoNombre = 0, tipoSql = 0, decimales = 0, nulos = SQL_NULLABLE_UNKNOWN;
        SQLULEN tamano = 0;
        SQLDescribeColW(st, SQLUSMALLINT(c), nombre.data(), SQLSMALLINT(nombre.size()), &largoNombre, &tipoSql,
                        &tamano, &decimales, &nulos);
        // The reported length excludes the terminator, so 256 or more means the name was cut. A
        // name of 300 characters is described again with room for 301.
        if (largoNombre >= SQLSMALLINT(nombre.size())) {
            nombre.resize(size_t(largoNombre) + 1);
            SQLDescribeColW(st, SQLUSMALLINT(c), nombre.data(), SQLSMALLINT(nombre.size()), &largoNombre,
                            &tipoSql, &tamano, &decimales, &nulos);
        }
        ColumnaResultado& col = r.columnas[size_t(c - 1)];
        col.nombre = DeW(nombre.data(), std::min<qsizetype>(largoNombre, qsizetype(nombre.size()) - 1));
        const QString nombreTipo = AtributoTexto(st, SQLUSMALLINT(c), SQL_DESC_TYPE_NAME);
        const DataTypeEnum tipo = TipoAdo(tipoSql, nombreTipo);
        // SQLULEN can be wider than long; clamping keeps huge sizes from wrapping to negative
        // values.
        const long tam = tamano > SQLULEN(std::numeric_limits<long>::max()) ? std::numeric_limits<long>::max()
                                                                             : long(tamano);
        col.tipo = tipo;
        col.tamanoDefinido = TamanoDefinido(tipo, tam);
        // 255 remains in place for types the switch does not adjust, and for the scale of those
        // where it sets only the precision.
        col.precision = 255;
        col.escala = 255;
        switch (tipo) {
        case adNumeric:
        case adDecimal:
            // A size outside 1 to 38 is not taken as a precision; 18 is used in its place.
            col.precision = tam > 0 && tam <= 38 ? int(tam) : 18;
            col.escala = decimales;
            break;
        case adCurrency: col.precision = 19; col.escala = 4; break;
        case adInteger: col.precision = 10; break;
        case adSmallInt: col.precision = 5; break;
        case adUnsignedTinyInt:
        case adTinyInt: col.precision = 3; break;
        case adBigInt: col.precision = 19; break;
        case adDouble: col.precision = 15; break;
        case adSingle: col.precision = 7; break;
        case adDBTimeStamp: col.precision = 23; col.escala = 3; break;
        default: break;
        }
        col.atributos = 0;
        // SQL_NULLABLE_UNKNOWN also sets the flags, so only a column reported as SQL_NO_NULLS is
        // treated as mandatory.
        if (nulos != SQL_NO_NULLS)
            col.atributos |= adFldIsNullable | adFldMayBeNull;
        if (!EsTipoTexto(tipo) && tipo != adVarBinary && tipo != adLongVarBinary)
            col.atributos |= adFldFixed;
        // The previous test excludes all text types, so the two fixed-length ones get the flag
        // back here.
        if (tipo == adChar || tipo == adWChar)
            col.atributos |= adFldFixed;
        if (EsTipoLargo(tipo))
            col.atributos |= adFldLong;
        col.longitudMaxima = EsTipoTexto(tipo) && !EsTipoLargo(tipo) ? tam : 0;
        col.esIdentidad = AtributoNumero(st, SQLUSMALLINT(c), SQL_DESC_AUTO_UNIQUE_VALUE) == SQL_TRUE;
        col.tablaBase = AtributoTexto(st, SQLUSMALLINT(c), SQL_DESC_BASE_TABLE_NAME);
        col.columnaBase = AtributoTexto(st, SQLUSMALLINT(c), SQL_DESC_BASE_COLUMN_NAME);
        info[size_t(c - 1)] = {tipoSql, tipo};
    }
    for (;;) {
        const SQLRETURN f = SQLFetch(st);
        if (f == SQL_NO_DATA)
            break;
        // An error ends the reading but keeps the rows already stored; the new diagnostic is what
        // tells the caller the result is partial.
        if (f == SQL_ERROR) {
            AgregarDiagnosticos(SQL_HANDLE_STMT, st, f, Fase::Sentencia, errores);
            break;
        }
        if (f == SQL_SUCCESS_WITH_INFO)
            AgregarDiagnosticos(SQL_HANDLE_STMT, st, f, Fase::Sentencia, errores);
        if (!SQL_SUCCEEDED(f))
            break;
        // Each cell pushes exactly one value, Null if it could not be read, because readers of
        // `valores` find a row by multiplying its number by the column count.
        for (SQLSMALLINT c = 1; c <= n; ++c)
            r.valores.push_back(LeerValor(st, SQLUSMALLINT(c), info[size_t(c - 1)], errores));
        // Checked after the whole row is stored, so even a lost link leaves no half row behind.
        if (m_enlacePerdido)
            break;
    }
}

// The C type code must match T, since the driver writes straight into `valor`. False means a
// failed read; a database null returns true with `nulo` set.
template <typename T>
bool ProveedorOdbc::LeerFijo(SQLHSTMT st, SQLUSMALLINT c, SQLSMALLINT tipoC, T& valor, bool& nulo, Diagnosticos& errores)
{
    SQLLEN indicador = 0;
    const SQLRETURN r = SQLGetData(st, c, tipoC, &valor, sizeof valor, &indicador);
    if (!SQL_SUCCEEDED(r)) {
        AgregarDiagnosticos(SQL_HANDLE_STMT, st, r, Fase::Sentencia, errores);
        return false;
    }
    nulo = indicador == SQL_NULL_DATA;
    return true;
}

// Texto en trozos (SQL_C_WCHAR), o bytes (SQL_C_BINARY / SQL_C_CHAR) si `bytes`.
bool ProveedorOdbc::LeerLargo(SQLHSTMT st, SQLUSMALLINT c, SQLSMALLINT tipoC, QString& texto, QByteArray& bytes, bool& nulo,
               Diagnosticos& errores)
{
    const bool ancho = tipoC == SQL_C_WCHAR;
    const bool terminado = tipoC != SQL_C_BINARY;
    std::vector<char> buf(8192);
    nulo = false;
    for (;;) {
        SQLLEN indicador = 0;
        const SQLRETURN r = SQLGetData(st, c, tipoC, buf.data(), SQLLEN(buf.size()), &indicador);
        // Reached when an earlier piece already delivered the last data; what has been gathered is
        // complete.
        if (r == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(r)) {
            AgregarDiagnosticos(SQL_HANDLE_STMT, st, r, Fase::Sentencia, errores);
            return false;
        }
        if (indicador == SQL_NULL_DATA) {
            nulo = true;
            return true;
        }
        // The driver spends part of each piece on a terminator: of 8192 bytes, 8190 are usable for
        // wide text, 8191 for narrow text and all for binary.
        const size_t fin = terminado ? (ancho ? sizeof(SQLWCHAR) : 1) : 0;
        const size_t util = buf.size() - fin;
        // The indicator gives what remained before this call, not what was copied. For 20000 bytes
        // of wide text the pieces are 8190, 8190 and 3620.
        size_t n = (indicador == SQL_NO_TOTAL || size_t(indicador) > util) ? util : size_t(indicador);
        if (ancho) {
            n -= n % sizeof(SQLWCHAR);
            texto.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(buf.data()),
                                            qsizetype(n / sizeof(SQLWCHAR))));
        } else {
            bytes.append(buf.data(), qsizetype(n));
        }
        // Plain success marks the last piece; success with info means the data was truncated, so
        // the loop asks for more.
        if (r == SQL_SUCCESS)
            return true;
    }
}

// Both a database null and a failed read give Null; only the entry added to `errores` sets them
// apart.
vb::Variant ProveedorOdbc::LeerValor(SQLHSTMT st, SQLUSMALLINT c, const InfoColumna& info, Diagnosticos& errores)
{
    bool nulo = false;
    switch (info.tipo) {
    case adBoolean: {
        unsigned char b = 0;
        if (!LeerFijo(st, c, SQL_C_BIT, b, nulo, errores) || nulo)
            return vb::Variant::Null();
        return vb::Variant(b != 0);
    }
    case adUnsignedTinyInt:
    case adTinyInt: {
        unsigned char b = 0;
        if (!LeerFijo(st, c, SQL_C_UTINYINT, b, nulo, errores) || nulo)
            return vb::Variant::Null();
        return vb::Variant::FromByte(b);
    }
    case adSmallInt: {
        SQLSMALLINT n = 0;
        if (!LeerFijo(st, c, SQL_C_SSHORT, n, nulo, errores) || nulo)
            return vb::Variant::Null();
        return vb::Variant(short(n));
    }
    case adInteger: {
        SQLINTEGER n = 0;
        if (!LeerFijo(st, c, SQL_C_SLONG, n, nulo, errores) || nulo)
            return vb::Variant::Null();
        return vb::Variant(int(n));
    }
    case adBigInt: {
        SQLBIGINT n = 0;
        if (!LeerFijo(st, c, SQL_C_SBIGINT, n, nulo, errores) || nulo)
            return vb::Variant::Null();
        return vb::Variant((long long)n);
    }
    case adSingle: {
        SQLREAL n = 0;
        if (!LeerFijo(st, c, SQL_C_FLOAT, n, nulo, errores) || nulo)
            return vb::Variant::Null();
        return vb::Variant(float(n));
    }
    case adDouble: {
        SQLDOUBLE n = 0;
        if (!LeerFijo(st, c, SQL_C_DOUBLE, n, nulo, errores) || nulo)
            return vb::Variant::Null();
        return vb::Variant(double(n));
    }
    case adCurrency:
    case adNumeric:
    case adDecimal: {
        QString texto;
        QByteArray bytes;
        // Exact decimals travel as text so that currency reaches its scaled integer without
        // passing through double, exponents aside. Numeric and decimal do end up as double. Text
        // that cannot be parsed is returned as it came.
        if (!LeerLargo(st, c, SQL_C_CHAR, texto, bytes, nulo, errores) || nulo)
            return vb::Variant::Null();
        const QString t = QString::fromLatin1(bytes).trimmed();
        if (info.tipo == adCurrency) {
            long long raw = 0;
            if (MonedaDeTexto(t, raw))
                return vb::Variant::FromCurrency(raw);
        } else {
            bool ok = false;
            const double d = QLocale::c().toDouble(t, &ok);
            if (ok)
                return vb::Variant(d);
        }
        return vb::Variant(t);
    }
    case adDBTimeStamp:
    case adDate: {
        SQL_TIMESTAMP_STRUCT ts = {};
        if (!LeerFijo(st, c, SQL_C_TYPE_TIMESTAMP, ts, nulo, errores) || nulo)
            return vb::Variant::Null();
        const QDate fecha(ts.year, ts.month, ts.day);
        // ODBC gives the fraction in nanoseconds; dividing by a million leaves milliseconds, so
        // 123456789 becomes 123 and the rest is lost.
        const QTime hora(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000u));
        return vb::Variant::FromDate(QDateTime(fecha, hora));
    }
    case adDBDate: {
        SQL_DATE_STRUCT d = {};
        if (!LeerFijo(st, c, SQL_C_TYPE_DATE, d, nulo, errores) || nulo)
            return vb::Variant::Null();
        return vb::Variant::FromDate(QDate(d.year, d.month, d.day));
    }
    case adDBTime: {
        SQL_TIME_STRUCT t = {};
        if (!LeerFijo(st, c, SQL_C_TYPE_TIME, t, nulo, errores) || nulo)
            return vb::Variant::Null();
        // A time alone is stored as a fraction of a day: 18:00:00 is 64800 / 86400 = 0.75.
        return vb::Variant::FromDate((t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0);
    }
    case adBinary:
    case adVarBinary:
    case adLongVarBinary: {
        QString texto;
        QByteArray bytes;
        if (!LeerLargo(st, c, SQL_C_BINARY, texto, bytes, nulo, errores) || nulo)
            return vb::Variant::Null();
        // Latin-1 maps each byte to the character of the same number, so byte 0xFF becomes U+00FF.
        return vb::Variant(QString::fromLatin1(bytes));
    }
    // Types without a case of their own are read as wide text, GUIDs among them.
    default: {
        QString texto;
        QByteArray bytes;
        if (!LeerLargo(st, c, SQL_C_WCHAR, texto, bytes, nulo, errores) || nulo)
            return vb::Variant::Null();
        // GUIDs that arrive without braces are put in upper case and wrapped; those already braced
        // keep their case.
        if (info.tipo == adGUID && !texto.startsWith('{'))
            texto = '{' + texto.toUpper() + '}';
        return vb::Variant(texto);
    }
    }
}

int ProveedorOdbc::Entero(const vb::Variant& v, int porDefecto)
{
    // Lets catalog readers tell a missing number from a real 0, for example by passing -1 as the
    // default.
    return v.isNull() || v.isEmpty() ? porDefecto : int(v.toLongLong());
}

} // namespace ado::odbc
