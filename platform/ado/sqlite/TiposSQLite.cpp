/*
 * Interprets declared SQL column types and converts dates and money between their stored form and
 * the OLE form. LeerTipoDeclarado splits a declaration into name, arguments and family;
 * InterpretarTipo builds on it to fill an InfoTipo, whose methods then derive lengths, precision
 * and scale from those fields. The date functions share a day count from 1970 and the constant
 * kDiasOle to move between ISO text and OLE numbers. Values outside the OLE or Currency range
 * raise the VB overflow error instead of being clipped.
 */
#include "platform/ado/sqlite/TiposSQLite.h"

#include "platform/vb/VbError.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ado::sqlite {

namespace {

constexpr long kTextoLargo = 2147483647;
constexpr long kTextoLargoUnicode = 1073741823;

// Días desde 1970-01-01 de una fecha civil.
long long DiasDesdeCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March so the leap day comes last and month lengths follow one
    // formula. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097
    // + 135080 - 719468 gives 0.
    y -= m <= 2;
    // Subtracting 399 from negative years makes the division round down, so yoe stays within 0 to
    // 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

void CivilDesdeDias(long long z, int& y, int& m, int& d)
{
    // Inverse of DiasDesdeCivil, using the same March-based years and 400-year eras of 146097
    // days. Day 0 gives doe 135080, yoe 369, doy 306 and mp 10, hence January 1, and the year
    // moves up to 1970.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the previous March-based year, so the year is corrected here.
    y = int(yy + (m <= 2));
}

// Evaluates to -25569, the day number of the OLE epoch. It is subtracted when going to OLE and
// added when coming back.
const long long kDiasOle = DiasDesdeCivil(1899, 12, 30);

// Fecha OLE dentro del calendario de VB: 01/01/100 a 31/12/9999 23:59:59 (falso para NaN).
bool EnRangoOle(double ole)
{
    // The upper limit is exclusive: day 2958465 is 31/12/9999, so every time on that day still
    // fits.
    return ole >= -657434.0 && ole < 2958466.0;
}

[[noreturn]] void Desbordamiento()
{
    throw vb::VbError::Estandar(vb::vbErrDesbordamiento);
}

bool Digitos(const char* s, int n, int& valor)
{
    // Expects exactly n digits, with no sign or blanks. On failure valor may hold a partial
    // number, so callers must check the result first.
    valor = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        valor = valor * 10 + (s[i] - '0');
    }
    return true;
}

// "(n)" o "(p,s)" o "(max)" tras el nombre.
void Argumentos(const QString& resto, TipoDeclarado& t)
{
    // "(10,2)" sets largo to 10 and escala to 2, while "(max)" sets only max. Missing parentheses
    // or a non-numeric first argument leave the defaults in place, and an unreadable second one
    // still keeps largo.
    const int abre = resto.indexOf('(');
    const int cierra = resto.indexOf(')', abre + 1);
    if (abre < 0 || cierra < 0)
        return;
    const QStringList partes = resto.mid(abre + 1, cierra - abre - 1).split(',');
    if (partes[0].trimmed().compare("max", Qt::CaseInsensitive) == 0) {
        t.max = true;
        return;
    }
    bool ok = false;
    const int a = partes[0].trimmed().toInt(&ok);
    if (!ok)
        return;
    t.largo = a;
    if (partes.size() > 1) {
        const int b = partes[1].trimmed().toInt(&ok);
        if (ok)
            t.escala = b;
    }
}

FamiliaTipoSQL FamiliaDeNombre(const QString& nombre)
{
    // The comparison is case-sensitive, so the name must arrive in lower case as LeerTipoDeclarado
    // delivers it. InterpretarTipo keeps its own list of names, so a new type has to be considered
    // in both places.
    static const QStringList textos = {"char", "varchar", "nchar", "nvarchar", "text", "ntext", "sysname",
                                       "uniqueidentifier"};
    static const QStringList enteros = {"int", "integer", "bigint", "smallint", "tinyint"};
    static const QStringList decimales = {"decimal", "numeric", "money", "smallmoney", "dec"};
    static const QStringList flotantes = {"float", "real"};
    static const QStringList fechas = {"datetime", "smalldatetime", "date", "datetime2", "time", "datetimeoffset"};
    if (textos.contains(nombre))
        return FamiliaTipoSQL::Texto;
    if (enteros.contains(nombre))
        return FamiliaTipoSQL::Entero;
    if (nombre == "bit")
        return FamiliaTipoSQL::Bit;
    if (decimales.contains(nombre))
        return FamiliaTipoSQL::Decimal;
    if (flotantes.contains(nombre))
        return FamiliaTipoSQL::Flotante;
    if (fechas.contains(nombre))
        return FamiliaTipoSQL::Fecha;
    return FamiliaTipoSQL::Ninguna;
}

} // namespace

TipoDeclarado LeerTipoDeclarado(const QString& declarado)
{
    TipoDeclarado t;
    const QString texto = declarado.trimmed();
    if (texto.isEmpty())
        return t;
    // escrito keeps all the words before the parenthesis, while nombre below takes only the first
    // word and may then be replaced by its SQL Server equivalent.
    t.escrito = texto.section(u'(', 0, 0).simplified().toLower();
    int fin = 0;
    while (fin < texto.size() && (texto[fin].isLetterOrNumber() || texto[fin] == '_'))
        ++fin;
    QString nombre = texto.left(fin).toLower();
    const QString resto = texto.mid(fin);
    // Multiword names are reduced in steps whose order matters: "character varying(20)" becomes
    // "char" here, and only then does the next test turn it into "varchar". "double precision"
    // becomes "float".
    if (nombre == "double" || nombre == "character")
        nombre = nombre == "double" ? "float" : "char";
    if (nombre == "char" && resto.trimmed().toLower().startsWith("varying"))
        nombre = "varchar";
    // "national character varying(30)" becomes "nvarchar" and "national char(10)" becomes "nchar";
    // the length is read from the rest of the text.
    if (nombre == "national")
        nombre = resto.toLower().contains("varying") ? "nvarchar" : "nchar";
    t.nombre = nombre;
    Argumentos(resto, t);
    t.familia = FamiliaDeNombre(nombre);
    return t;
}

FamiliaTipoSQL FamiliaDeTipoSQL(const QString& tipo)
{
    return LeerTipoDeclarado(tipo).familia;
}

InfoTipo InterpretarTipo(const QString& declarado)
{
    InfoTipo t;
    const TipoDeclarado d = LeerTipoDeclarado(declarado);
    // An empty declaration returns a default InfoTipo, with no name set.
    if (d.escrito.isEmpty())
        return t;
    const QString& nombre = d.nombre;
    t.nombre = nombre;
    const bool max = d.max;
    // Number of arguments given, inferred from largo and escala, which must be negative when
    // absent. "max" counts as one, but a then holds no real length, so text and binary types test
    // max separately.
    const int cuantos = max ? 1 : d.escala >= 0 ? 2 : d.largo >= 0 ? 1 : 0;
    const int a = d.largo, b = d.escala;

    auto entero = [&](DataTypeEnum tipo, long tamano, int precision) {
        t.clase = ClaseValor::Entero;
        t.tipoAdo = tipo;
        t.tipoOleDb = tipo;
        t.tamano = tamano;
        t.precision = precision;
        t.escala = 255;
    };
    auto texto_ = [&](DataTypeEnum tipo, int oleDb, long porDefecto) {
        t.clase = ClaseValor::Texto;
        t.tipoAdo = tipo;
        t.tipoOleDb = oleDb;
        // A positive declared length is used both as size and as limit: varchar(50) gives 50 and
        // 50. Plain varchar gives a size of 1 and longitudMaxima 0, which here stands for no
        // declared length.
        t.tamano = cuantos >= 1 && !max && a > 0 ? a : porDefecto;
        t.longitudMaxima = cuantos >= 1 && !max && a > 0 ? a : 0;
        t.precision = 255;
        t.escala = 255;
    };

    if (nombre == "int" || nombre == "integer" || nombre == "mediumint") {
        entero(adInteger, 4, 10);
    } else if (nombre == "smallint" || nombre == "int2") {
        entero(adSmallInt, 2, 5);
    } else if (nombre == "tinyint") {
        entero(adUnsignedTinyInt, 1, 3);
    } else if (nombre == "bigint" || nombre == "int8") {
        entero(adBigInt, 8, 19);
    } else if (nombre == "bit" || nombre == "boolean" || nombre == "bool") {
        t.clase = ClaseValor::Booleano;
        t.tipoAdo = adBoolean;
        t.tipoOleDb = adBoolean;
        t.tamano = 2;
        t.precision = 255;
        t.escala = 255;
    } else if (nombre == "money" || nombre == "smallmoney") {
        t.clase = ClaseValor::Moneda;
        t.tipoAdo = adCurrency;
        t.tipoOleDb = adCurrency;
        t.tamano = 8;
        t.precision = nombre == "money" ? 19 : 10;
        t.escala = 4;
    } else if (nombre == "decimal" || nombre == "numeric" || nombre == "dec") {
        t.clase = ClaseValor::Decimal;
        t.tipoAdo = adNumeric;
        t.tipoOleDb = adNumeric;
        t.tamano = 19;
        t.precision = cuantos >= 1 ? a : 18;
        t.escala = cuantos >= 2 ? b : 0;
    } else if (nombre == "float") {
        // float(24) and below become single precision and the rest double, so a plain float is a
        // double. "double precision" also arrives here, already renamed.
        if (cuantos >= 1 && a <= 24) {
            t.clase = ClaseValor::Simple;
            t.tipoAdo = adSingle;
            t.tipoOleDb = adSingle;
            t.tamano = 4;
            t.precision = 7;
        } else {
            t.clase = ClaseValor::Real;
            t.tipoAdo = adDouble;
            t.tipoOleDb = adDouble;
            t.tamano = 8;
            t.precision = 15;
        }
        t.escala = 255;
    } else if (nombre == "real") {
        t.clase = ClaseValor::Simple;
        t.tipoAdo = adSingle;
        t.tipoOleDb = adSingle;
        t.tamano = 4;
        t.precision = 7;
        t.escala = 255;
    } else if (nombre == "datetime" || nombre == "smalldatetime" || nombre == "datetime2" || nombre == "date"
               || nombre == "timestamp") {
        t.clase = ClaseValor::Fecha;
        t.tipoAdo = adDBTimeStamp;
        t.tipoOleDb = adDBTimeStamp;
        t.tamano = 16;
        t.precision = nombre == "smalldatetime" ? 16 : nombre == "date" ? 10 : 23;
        // For dates, escala holds the digits of the fractional seconds, and PrecisionFecha returns
        // it unchanged.
        t.escala = nombre == "datetime" || nombre == "datetime2" || nombre == "timestamp" ? 3 : 0;
        t.soloFecha = nombre == "date";
    } else if (nombre == "char") {
        texto_(adChar, adChar, 1);
    } else if (nombre == "varchar") {
        if (max)
            texto_(adLongVarChar, adChar, kTextoLargo);
        else
            texto_(adVarChar, adChar, 1);
    } else if (nombre == "nchar") {
        texto_(adWChar, adWChar, 1);
    } else if (nombre == "nvarchar") {
        if (max)
            texto_(adLongVarWChar, adWChar, kTextoLargoUnicode);
        else
            texto_(adVarWChar, adWChar, 1);
    } else if (nombre == "text" || nombre == "clob") {
        texto_(adLongVarChar, adChar, kTextoLargo);
        // Overwrites what texto_ stored, so that a length written after the type, as in text(16),
        // has no effect.
        t.tamano = kTextoLargo;
        t.longitudMaxima = 0;
    } else if (nombre == "ntext") {
        texto_(adLongVarWChar, adWChar, kTextoLargoUnicode);
        t.tamano = kTextoLargoUnicode;
        t.longitudMaxima = 0;
    } else if (nombre == "uniqueidentifier") {
        t.clase = ClaseValor::Texto;
        t.tipoAdo = adGUID;
        t.tipoOleDb = adGUID;
        t.tamano = 16;
    } else if (nombre == "binary" || nombre == "varbinary" || nombre == "image" || nombre == "blob") {
        t.clase = ClaseValor::Binario;
        t.tipoAdo = nombre == "binary" ? adBinary : (nombre == "varbinary" && !max) ? adVarBinary : adLongVarBinary;
        t.tipoOleDb = adBinary;
        t.tamano = (nombre == "image" || nombre == "blob" || max) ? kTextoLargo : (cuantos >= 1 ? a : 1);
    } else {
        // Afinidad de SQLite para lo demás.
        const QString n = declarado.trimmed().toLower();
        // The search covers the whole declaration and its order decides, with "int" first as in
        // SQLite's affinity rules: "floating point" ends up as Entero because "point" contains
        // "int". "varchar2(30)" matches "char" and keeps its length of 30. When nothing matches,
        // SinTipo leaves the choice to each cell's storage class.
        if (n.contains("int"))
            entero(adInteger, 4, 10);
        else if (n.contains("char") || n.contains("clob") || n.contains("text"))
            texto_(adVarWChar, adWChar, 255);
        else if (n.contains("real") || n.contains("floa") || n.contains("doub")) {
            t.clase = ClaseValor::Real;
            t.tipoAdo = adDouble;
            t.tipoOleDb = adDouble;
            t.tamano = 8;
            t.precision = 15;
        } else
            t.clase = ClaseValor::SinTipo;
    }
    return t;
}

InfoTipo InterpretarTipo(const char* declarado)
{
    // Null and empty declarations are equivalent; SQLite gives a null declared type for result
    // columns that are expressions.
    if (!declarado || !*declarado)
        return InfoTipo();
    return InterpretarTipo(QString::fromUtf8(declarado));
}

long InfoTipo::LongitudCaracteres() const
{
    // -1 means that a length does not apply. adGUID is excluded by hand because its class is
    // Texto.
    if (clase == ClaseValor::Texto && tipoAdo != adGUID)
        return tamano;
    if (clase == ClaseValor::Binario)
        return tamano;
    return -1;
}

long InfoTipo::LongitudOctetos() const
{
    if (clase == ClaseValor::Binario)
        return tamano;
    if (clase != ClaseValor::Texto || tipoAdo == adGUID)
        return -1;
    // Wide characters take two bytes, so nvarchar(50) gives 100. The largest size returns the
    // fixed maximum instead of being doubled.
    if (tipoOleDb == adWChar)
        return tamano >= kTextoLargoUnicode ? kTextoLargo : tamano * 2;
    return tamano;
}

int InfoTipo::PrecisionNumerica() const
{
    // Classes outside this list return -1, which hides the 255 that InterpretarTipo stores for
    // text and bit columns.
    switch (clase) {
    case ClaseValor::Entero:
    case ClaseValor::Moneda:
    case ClaseValor::Decimal:
    case ClaseValor::Real:
    case ClaseValor::Simple:
        return precision;
    default:
        return -1;
    }
}

int InfoTipo::EscalaNumerica() const
{
    switch (clase) {
    case ClaseValor::Entero:
        // Integers store 255 in escala, so the real scale of 0 is given explicitly.
        return 0;
    case ClaseValor::Moneda:
    case ClaseValor::Decimal:
        return escala;
    default:
        return -1;
    }
}

int InfoTipo::PrecisionFecha() const
{
    if (clase != ClaseValor::Fecha)
        return -1;
    return escala;
}

int InfoTipo::LargoBytes() const
{
    // Gives storage size in bytes, which can differ from tamano: a bit has tamano 2 but yields 1
    // here.
    switch (clase) {
    case ClaseValor::Entero:
    case ClaseValor::Real:
        return int(tamano);
    case ClaseValor::Simple:
        return 4;
    case ClaseValor::Booleano:
        return 1;
    case ClaseValor::Moneda:
        return nombre == "smallmoney" ? 4 : 8;
    case ClaseValor::Decimal:
        // The size grows in steps with the precision: decimal(9) takes 5 bytes and decimal(18)
        // takes 9.
        return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17;
    case ClaseValor::Fecha:
        return nombre == "smalldatetime" ? 4 : nombre == "date" ? 3 : 8;
    case ClaseValor::Texto:
        if (tipoAdo == adGUID)
            return 16;
        if (nombre == "text" || nombre == "ntext")
            return 16;
        // This follows the "text" and "ntext" test, so those give 16 while varchar(max) and
        // nvarchar(max) give -1. Below the limit, nchar(10) gives 20.
        if (tamano >= kTextoLargoUnicode)
            return -1;
        return int(tipoOleDb == adWChar ? tamano * 2 : tamano);
    case ClaseValor::Binario:
        return tamano >= kTextoLargo ? 16 : int(tamano);
    default:
        return 0;
    }
}

bool FechaIsoAOle(const char* s, int n, double& ole)
{
    // Accepts "YYYY-MM-DD", optionally followed by a blank or T and HH:MM, then :SS and a
    // fraction. The length is tested first so that the fixed positions exist. ole is written only
    // on success, and the OLE range is not checked here but in FechaDeOle.
    if (n < 10 || s[4] != '-' || s[7] != '-')
        return false;
    int y, m, d;
    if (!Digitos(s, 4, y) || !Digitos(s + 5, 2, m) || !Digitos(s + 8, 2, d))
        return false;
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    int h = 0, mi = 0, se = 0;
    double fraccion = 0;
    if (n > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || n < 16 || s[13] != ':')
            return false;
        if (!Digitos(s + 11, 2, h) || !Digitos(s + 14, 2, mi))
            return false;
        int i = 16;
        if (n > 16) {
            if (s[16] != ':' || n < 19 || !Digitos(s + 17, 2, se))
                return false;
            i = 19;
            if (n > 19) {
                if (s[19] != '.')
                    return false;
                double escala = 0.1;
                // Any number of decimals is accepted, each weighing a tenth of the one before:
                // ".25" adds 0.2 and 0.05.
                for (i = 20; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
                    fraccion += (s[i] - '0') * escala;
                    escala /= 10;
                }
            }
        }
        // Leftover characters, such as a time zone suffix after the seconds' fraction, make the
        // whole text invalid.
        if (i != n && n > 16)
            return false;
        if (h > 23 || mi > 59 || se > 59)
            return false;
    }
    const long long dias = DiasDesdeCivil(y, unsigned(m), unsigned(d)) - kDiasOle;
    // "1900-01-01 12:00" is 2 days after the epoch plus 43200 / 86400, which gives 2.5.
    ole = double(dias) + (h * 3600.0 + mi * 60.0 + se + fraccion) / 86400.0;
    return true;
}

QString OleAFechaIso(double ole, bool soloFecha)
{
    if (!EnRangoOle(ole))
        Desbordamiento();
    double entero = std::floor(ole);
    long long ms = std::llround((ole - entero) * 86400000.0);
    // Rounding to milliseconds can reach a full day, so the excess passes to the next date;
    // otherwise the text would show hour 24. This also applies when only the date is written.
    if (ms >= 86400000) {
        entero += 1;
        ms -= 86400000;
    }
    int y, m, d;
    CivilDesdeDias((long long)entero + kDiasOle, y, m, d);
    char buf[64];
    if (soloFecha) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    } else {
        const long long seg = ms / 1000;
        const int resto = int(ms % 1000);
        // Milliseconds are written only when they are not zero, so 2.5 gives "1900-01-01
        // 12:00:00".
        if (resto)
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02lld:%02lld:%02lld.%03d", y, m, d, seg / 3600,
                          (seg / 60) % 60, seg % 60, resto);
        else
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02lld:%02lld:%02lld", y, m, d, seg / 3600,
                          (seg / 60) % 60, seg % 60);
    }
    return QString::fromLatin1(buf);
}

vb::Variant MonedaDeEntero(long long unidades)
{
    constexpr long long kMaximo = 922337203685477; // 922.337.203.685.477,5807
    // The limit is tested before multiplying: the largest accepted value times 10000 is
    // 9223372036854770000, which still fits in 64 bits.
    if (unidades > kMaximo || unidades < -kMaximo)
        Desbordamiento();
    return vb::Variant::FromCurrency(unidades * 10000);
}

vb::Variant MonedaDeReal(double valor)
{
    const double diezmilesimos = std::round(valor * 10000.0);
    // 2^63: el primer valor que no cabe (también falso para NaN).
    if (!(diezmilesimos >= -9223372036854775808.0 && diezmilesimos < 9223372036854775808.0))
        Desbordamiento();
    // Keeps four decimals, so 12.34567 is stored as 123457, that is 12.3457. The range test has to
    // come first because llround gives no defined value for a number that does not fit.
    return vb::Variant::FromCurrency(std::llround(valor * 10000.0));
}

vb::Variant FechaDeOle(double ole)
{
    // Rejects out-of-range dates before a Variant exists, including those FechaIsoAOle accepted,
    // such as the year 0050.
    if (!EnRangoOle(ole))
        Desbordamiento();
    return vb::Variant::FromDate(ole);
}

} // namespace ado::sqlite
