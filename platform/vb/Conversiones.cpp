/*
 * Converts between text, numbers and Variant values by VB's rules, and holds the type queries and
 * the rounding functions. Text is read in two ways: LeerNumeroRegional wants the whole text to be
 * a number written with the regional separators, while Val takes the leading number with a dot and
 * ignores the rest. Both build a plain ASCII number for ConvertirDecimal and share LeerHexOct for
 * "&" prefixes. The integer conversions round half to even before they check the range. Int, Fix
 * and Abs go through Numerica, which picks the result type from the type of the value.
 */
#include "platform/vb/Conversiones.h"
#include "platform/vb/Objetos.h"

#include "platform/vb/Fechas.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vb {

namespace {

// from_chars does not depend on the locale, wants a dot and accepts no "+", so callers must
// prepare the text that way. A number too large succeeds with infinity, which lets each caller
// choose: LeerNumeroRegional rejects it and Val raises error 6.
bool ConvertirDecimal(const std::string& texto, double& resultado)
{
    double valor = 0;
    const char* fin = texto.data() + texto.size();
    const auto r = std::from_chars(texto.data(), fin, valor);
    if (r.ec == std::errc::result_out_of_range) {
        resultado = std::numeric_limits<double>::infinity();
        return true;
    }
    if (r.ec != std::errc() || r.ptr != fin)
        return false;
    resultado = valor;
    return true;
}

int ValorHex(QChar c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c.unicode() - '0';
    else if (c >= 'a' && c <= 'f')
        v = c.unicode() - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c.unicode() - 'A' + 10;
    // A digit that does not exist in the base ends the number: "8" gives -1 in base 8.
    return v < base ? v : -1;
}

// "&H..." / "&O..." desde la posición de "&"; devuelve false si no hay cifras.
// saltar: caracteres que se ignoran entre cifras (Val los salta).
template <typename Saltar>
bool LeerHexOct(const QString& s, qsizetype& i, double& resultado, Saltar saltar)
{
    ++i; // '&'
    saltar(i);
    if (i >= s.size())
        return false;
    const QChar letra = s.at(i).toUpper();
    int base = 0;
    if (letra == 'H')
        base = 16;
    else if (letra == 'O')
        base = 8;
    else if (ValorHex(letra, 8) >= 0)
        base = 8; // "&17" es octal
    else
        return false;
    // Only a letter is consumed here; in "&17" the 1 is already a digit and must stay for the
    // loop.
    if (letra == 'H' || letra == 'O')
        ++i;
    unsigned long long valor = 0;
    int cifras = 0;
    for (;;) {
        saltar(i);
        if (i >= s.size())
            break;
        const int v = ValorHex(s.at(i), base);
        if (v < 0)
            break;
        valor = valor * base + v;
        // Checking after each digit keeps the total within 32 bits, so the next multiplication
        // cannot overflow the 64-bit variable.
        if (valor > 0xFFFFFFFFULL)
            Err_Raise(6);
        ++cifras;
        ++i;
    }
    bool largo = false;
    saltar(i);
    if (i < s.size() && s.at(i) == '&') {
        largo = true;
        ++i;
    }
    // "&H" with no digits after it counts as 0 and as a successful reading.
    if (cifras == 0) {
        resultado = 0;
        return true;
    }
    // Up to four hex digits are read as a 16-bit Integer with sign unless a closing "&" asks for a
    // Long: "&HFFFF" is -1 and "&HFFFF&" is 65535. Larger values take the sign of 32 bits, so
    // "&HFFFFFFFF" is -1 as well.
    if (!largo && valor <= 0xFFFF)
        resultado = static_cast<short>(static_cast<unsigned short>(valor));
    else
        resultado = static_cast<int>(static_cast<unsigned int>(valor));
    return true;
}

} // namespace

double RedondeoBancario(double valor)
{
    // nearbyint follows the current rounding mode, which by default takes halves to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(valor);
}

QString TextoDeDouble(double valor)
{
    // Negative zero also compares equal to 0, so it is not written as "-0".
    if (valor == 0)
        return QStringLiteral("0");
    char buf[64];
    // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 is written as 0.3.
    std::snprintf(buf, sizeof buf, "%.15G", valor);
    QString t = QString::fromLatin1(buf);
    t.replace('.', Regional().separadorDecimal);
    return t;
}

// The result is written only on success, so after false the caller's variable keeps its earlier
// value.
bool LeerNumeroRegional(const QString& texto, double& resultado)
{
    const ConfiguracionRegional& r = Regional();
    QString s = texto;
    qsizetype ini = 0, fin = s.size();
    auto blanco = [](QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == QChar(0xA0); };
    while (ini < fin && blanco(s.at(ini)))
        ++ini;
    while (fin > ini && blanco(s.at(fin - 1)))
        --fin;
    s = s.mid(ini, fin - ini);
    if (s.isEmpty())
        return false;

    qsizetype i = 0;
    if (s.at(0) == '&') {
        double v = 0;
        // The empty function skips nothing, so unlike Val this reading does not allow blanks
        // between the digits.
        if (!LeerHexOct(s, i, v, [](qsizetype&) {}) || i != s.size())
            return false;
        resultado = v;
        return true;
    }

    std::string normal;
    if (s.at(i) == '+' || s.at(i) == '-') {
        // Only the minus is copied, because from_chars would reject a plus sign.
        if (s.at(i) == '-')
            normal += '-';
        ++i;
        while (i < s.size() && s.at(i) == ' ')
            ++i;
    }
    int cifras = 0;
    bool decimal = false;
    while (i < s.size()) {
        const QChar c = s.at(i);
        // isDigit also accepts digits of other scripts; the limit of 128 leaves only 0 to 9, which
        // fit in the ASCII text. With "." for thousands and "," for decimals, "1.234,5" is built
        // as "1234.5". The size of the groups is not checked.
        if (c.isDigit() && c.unicode() < 128) {
            normal += static_cast<char>(c.unicode());
            ++cifras;
        } else if (!decimal && c == r.separadorMiles && cifras > 0) {
            // separador de miles: se acepta entre cifras de la parte entera
        } else if (!decimal && c == r.separadorDecimal) {
            decimal = true;
            normal += '.';
        } else {
            break;
        }
        ++i;
    }
    if (cifras == 0)
        return false;
    if (i < s.size() && (s.at(i) == 'E' || s.at(i) == 'e' || s.at(i) == 'D' || s.at(i) == 'd')) {
        ++i;
        // VB's D exponent is changed to "e", the only form besides "E" that from_chars knows.
        normal += 'e';
        if (i < s.size() && (s.at(i) == '+' || s.at(i) == '-')) {
            normal += static_cast<char>(s.at(i).unicode());
            ++i;
        }
        int cifrasExp = 0;
        while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) {
            normal += static_cast<char>(s.at(i).unicode());
            ++cifrasExp;
            ++i;
        }
        if (cifrasExp == 0)
            return false;
    }
    if (i != s.size())
        return false;
    double v = 0;
    if (!ConvertirDecimal(normal, v) || std::isinf(v))
        return false;
    resultado = v;
    return true;
}

double Val(const QString& texto)
{
    const QString& s = texto;
    qsizetype i = 0;
    // Blanks, tabs and LF are skipped even inside the number, so Val("1 2 3") gives 123.
    auto saltar = [&s](qsizetype& k) {
        while (k < s.size() && (s.at(k) == ' ' || s.at(k) == '\t' || s.at(k) == '\n'))
            ++k;
    };
    saltar(i);
    if (i >= s.size())
        return 0;
    if (s.at(i) == '&') {
        double v = 0;
        return LeerHexOct(s, i, v, saltar) ? v : 0;
    }
    std::string normal;
    if (s.at(i) == '+' || s.at(i) == '-') {
        if (s.at(i) == '-')
            normal += '-';
        ++i;
    }
    int cifras = 0;
    bool punto = false;
    for (;;) {
        saltar(i);
        if (i >= s.size())
            break;
        const QChar c = s.at(i);
        if (c >= '0' && c <= '9') {
            normal += static_cast<char>(c.unicode());
            ++cifras;
        } else if (c == '.' && !punto) {
            // The dot is the decimal sign whatever the regional settings are: Val("1,5") stops at
            // the comma and gives 1.
            punto = true;
            normal += '.';
        } else {
            break;
        }
        ++i;
    }
    if (cifras == 0)
        return 0;
    if (i < s.size() && (s.at(i) == 'E' || s.at(i) == 'e' || s.at(i) == 'D' || s.at(i) == 'd')) {
        // The exponent is read apart with its own position and added only if it has digits, so
        // "12e" gives 12 instead of failing.
        qsizetype k = i + 1;
        std::string exp = "e";
        saltar(k);
        if (k < s.size() && (s.at(k) == '+' || s.at(k) == '-')) {
            exp += static_cast<char>(s.at(k).unicode());
            ++k;
        }
        int cifrasExp = 0;
        for (;;) {
            saltar(k);
            if (k >= s.size() || !(s.at(k) >= '0' && s.at(k) <= '9'))
                break;
            exp += static_cast<char>(s.at(k).unicode());
            ++cifrasExp;
            ++k;
        }
        if (cifrasExp > 0)
            normal += exp;
    }
    // There is at least one digit by now, so "normal" is not empty and back() is valid.
    if (normal.back() == '.')
        normal.pop_back();
    double v = 0;
    if (!ConvertirDecimal(normal, v))
        return 0;
    if (std::isinf(v))
        Err_Raise(6);
    return v;
}

double Val(const Variant& v)
{
    if (v.isNull())
        Err_Raise(94);
    // Numbers do not pass through text, since the text version reads only a dot and would cut the
    // decimals after a regional comma.
    if (v.isNumber() || v.type() == vbBoolean)
        return v.toDouble();
    return Val(v.toString());
}

QString CStr(const Variant& v) { return v.toString(); }
double CDbl(const Variant& v) { return v.toDouble(); }

float CSng(const Variant& v)
{
    const double d = v.toDouble();
    if (std::fabs(d) > std::numeric_limits<float>::max())
        Err_Raise(6);
    return static_cast<float>(d);
}

short CInt(const Variant& v)
{
    const double d = RedondeoBancario(v.toDouble());
    // The condition is written as a negation so that NaN, which fails both comparisons, raises the
    // error too. The range is checked after rounding: 32767.5 becomes 32768 and overflows.
    if (!(d >= -32768.0 && d <= 32767.0))
        Err_Raise(6);
    return static_cast<short>(d);
}

int CLng(const Variant& v)
{
    return v.toInt();
}

unsigned char CByte(const Variant& v)
{
    const double d = RedondeoBancario(v.toDouble());
    // Rounding first lets -0.5 in as 0, while 255.5 becomes 256 and raises error 6.
    if (!(d >= 0.0 && d <= 255.0))
        Err_Raise(6);
    return static_cast<unsigned char>(d);
}

Variant CCur(const Variant& v) { return Variant::FromCurrency(v.currencyRaw()); }
bool CBool(const Variant& v) { return v.toBool(); }
Variant CDate(const Variant& v) { return Variant::FromDate(v.toOleDate()); }
Variant CVar(const Variant& v) { return v; }

bool IsNumeric(const Variant& v)
{
    switch (v.type()) {
    case vbEmpty:
    case vbBoolean:
        return true;
    case vbString: {
        double d;
        return LeerNumeroRegional(v.toString(), d);
    }
    default:
        return v.isNumber();
    }
}

bool IsDate(const Variant& v)
{
    if (v.type() == vbDate)
        return true;
    // Numbers are not dates here, even though CDate converts through toOleDate; only text that
    // reads as a regional date counts.
    if (v.type() != vbString)
        return false;
    double ole;
    return LeerFechaRegional(v.toString(), ole);
}

bool IsNull(const Variant& v) { return v.isNull(); }
bool IsEmpty(const Variant& v) { return v.isEmpty(); }
bool IsObject(const Variant& v) { return v.isObject(); }
int VarType(const Variant& v) { return v.type(); }

QString TypeName(const Variant& v)
{
    switch (v.type()) {
    case vbEmpty: return QStringLiteral("Empty");
    case vbNull: return QStringLiteral("Null");
    case vbInteger: return QStringLiteral("Integer");
    case vbLong: return QStringLiteral("Long");
    case vbSingle: return QStringLiteral("Single");
    case vbDouble: return QStringLiteral("Double");
    case vbCurrency: return QStringLiteral("Currency");
    case vbDate: return QStringLiteral("Date");
    case vbString: return QStringLiteral("String");
    case vbBoolean: return QStringLiteral("Boolean");
    case vbByte: return QStringLiteral("Byte");
    case vbDecimal: return QStringLiteral("Decimal");
    case vbError: return QStringLiteral("Error");
    case vbObject: {
        const auto o = v.toObject();
        if (!o)
            return QStringLiteral("Nothing");
        // The two wrappers are tested first to give their VB names; other objects show their Qt
        // class name.
        if (dynamic_cast<const DictionaryObjeto*>(o.get()))
            return QStringLiteral("Dictionary");
        if (dynamic_cast<const CollectionObjeto*>(o.get()))
            return QStringLiteral("Collection");
        return QString::fromLatin1(o->metaObject()->className());
    }
    }
    return QStringLiteral("Unknown");
}

namespace {

double Piso(double d) { return std::floor(d); }
double Trunca(double d) { return std::trunc(d); }
double Absoluto(double d) { return std::fabs(d); }

// Int, Fix y Abs de un Currency en diezmilésimas, sin pasar por Double (pierde cifras);
// lo que no cabe desborda (error 6).
long long MonedaEntera(long long crudo, double (*f)(double))
{
    long long r = crudo;
    // The function pointer serves as the name of the operation and is not called here. Whatever is
    // neither Absoluto nor Piso is truncated, so a new operation would need its own branch.
    if (f == &Absoluto) {
        // The lowest 64-bit value has no positive counterpart, which is the case this check
        // catches.
        if (crudo < 0 && __builtin_sub_overflow(0LL, crudo, &r))
            Err_Raise(6);
        return r;
    }
    long long q = crudo / 10000;
    // Division in C++ truncates toward zero, so Int must go one lower for negatives with a
    // fraction: -1.5 is -15000, the quotient is -1, and the result is -20000 for Int and -10000
    // for Fix.
    if (f == &Piso && crudo % 10000 < 0)
        --q;
    if (__builtin_mul_overflow(q, 10000LL, &r))
        Err_Raise(6);
    return r;
}

// Aplica f a la parte numérica conservando el tipo cuando tiene sentido.
Variant Numerica(const Variant& v, double (*f)(double))
{
    // Null passes through, Empty becomes an Integer 0 and a Boolean comes back as an Integer.
    // Types without a case, such as text, give a Double.
    switch (v.type()) {
    case vbNull:
        return v;
    case vbEmpty:
        return Variant(short(0));
    case vbBoolean:
        return Variant(static_cast<short>(f(v.toDouble())));
    case vbInteger:
        return Variant(static_cast<short>(f(v.toDouble())));
    case vbByte:
        return Variant::FromByte(static_cast<unsigned char>(f(v.toDouble())));
    case vbLong: {
        const double d = f(v.toDouble());
        if (d > 2147483647.0)
            Err_Raise(6); // Abs(-2147483648)
        return Variant(static_cast<int>(d));
    }
    case vbSingle:
        return Variant(static_cast<float>(f(v.toDouble())));
    case vbCurrency:
        return Variant::FromCurrency(MonedaEntera(v.currencyRaw(), f));
    case vbDate:
        return Variant::FromDate(f(v.toOleDate()));
    default:
        return Variant(f(v.toDouble()));
    }
}

} // namespace

Variant Int(const Variant& v) { return Numerica(v, &Piso); }
Variant Fix(const Variant& v) { return Numerica(v, &Trunca); }

Variant Abs(const Variant& v)
{
    // 32768 does not fit in the short that Numerica would return, so this value is stopped
    // beforehand.
    if (v.type() == vbInteger && v.toDouble() == -32768)
        Err_Raise(6);
    return Numerica(v, &Absoluto);
}

int Sgn(const Variant& v)
{
    const double d = v.toDouble();
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

double Round(const Variant& v, int decimales)
{
    if (decimales < 0)
        Err_Raise(5);
    const double d = v.toDouble();
    if (decimales == 0)
        return RedondeoBancario(d);
    const double escala = std::pow(10.0, decimales);
    // Halves go to the even digit here too: 0.125 with two decimals is 12.5, then 12, and gives
    // 0.12.
    const double r = RedondeoBancario(d * escala) / escala;
    // With a very large value or many decimals the scaling overflows: 1E300 with 10 decimals
    // becomes infinite, and the number is returned unrounded.
    return std::isfinite(r) ? r : d;
}

namespace {

QString EnBase(const Variant& v, int base)
{
    if (v.isNull())
        Err_Raise(94);
    if (v.isEmpty())
        return QStringLiteral("0");
    const int n = v.toInt();
    unsigned int u = static_cast<unsigned int>(n);
    // Negative values of the short types are cut to 16 bits: -1 as an Integer gives "FFFF" in Hex
    // and as a Long "FFFFFFFF".
    if ((v.type() == vbInteger || v.type() == vbByte || v.type() == vbBoolean) && n >= -32768 && n < 0)
        u &= 0xFFFF;
    return QString::number(u, base).toUpper();
}

} // namespace

QString Hex(const Variant& v) { return EnBase(v, 16); }
QString Oct(const Variant& v) { return EnBase(v, 8); }

} // namespace vb
