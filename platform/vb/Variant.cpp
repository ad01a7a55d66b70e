#include "platform/vb/Variant.h"

#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"
#include "platform/vb/Interno.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include <cmath>
#include <limits>

namespace vb {

namespace {

constexpr long long kMinLong = -2147483648LL;
constexpr long long kMaxLong = 2147483647LL;

bool CabeEnLong(long long v) { return v >= kMinLong && v <= kMaxLong; }

Variant Entero(long long v)
{
    if (CabeEnLong(v))
        return Variant(static_cast<int>(v));
    return Variant(static_cast<double>(v));
}

QString TextoMoneda(long long crudo)
{
    const bool negativo = crudo < 0;
    const unsigned long long a = negativo ? 0ULL - static_cast<unsigned long long>(crudo)
                                          : static_cast<unsigned long long>(crudo);
    QString t = QString::number(a / 10000);
    unsigned long long frac = a % 10000;
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, '0');
        while (f.endsWith('0'))
            f.chop(1);
        t += Regional().separadorDecimal + f;
    }
    return negativo ? QStringLiteral("-") + t : t;
}

QString TextoFecha(double ole)
{
    QDate fecha;
    int h, m, s;
    DescomponerFecha(ole, fecha, h, m, s);
    const Variant v = Variant::FromDate(ole);
    if (fecha == interno::kFechaBase)
        return Format(v, Regional().formatoHora);
    if (h == 0 && m == 0 && s == 0)
        return Format(v, Regional().fechaCorta);
    return Format(v, Regional().fechaCorta) + ' ' + Format(v, Regional().formatoHora);
}

long long CrudoMoneda(double d)
{
    const double r = RedondeoBancario(d * 10000.0);
    if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18))
        Err_Raise(6);
    return static_cast<long long>(r);
}

int Signo(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

} // namespace

Variant::Variant() = default;
Variant::Variant(bool valor) : m_tipo(vbBoolean), m_entero(valor ? -1 : 0) {}
Variant::Variant(short valor) : m_tipo(vbInteger), m_entero(valor) {}
Variant::Variant(int valor) : m_tipo(vbLong), m_entero(valor) {}

Variant::Variant(long valor) : Variant(static_cast<long long>(valor)) {}

Variant::Variant(long long valor)
{
    if (CabeEnLong(valor)) {
        m_tipo = vbLong;
        m_entero = valor;
    } else {
        m_tipo = vbDouble;
        m_real = static_cast<double>(valor);
    }
}

Variant::Variant(unsigned int valor) : Variant(static_cast<long long>(valor)) {}
Variant::Variant(unsigned long valor) : Variant(static_cast<unsigned long long>(valor)) {}

Variant::Variant(unsigned long long valor)
{
    if (valor <= static_cast<unsigned long long>(kMaxLong)) {
        m_tipo = vbLong;
        m_entero = static_cast<long long>(valor);
    } else {
        m_tipo = vbDouble;
        m_real = static_cast<double>(valor);
    }
}

Variant::Variant(float valor) : m_tipo(vbSingle), m_real(valor) {}
Variant::Variant(double valor) : m_tipo(vbDouble), m_real(valor) {}
Variant::Variant(const QString& valor) : m_tipo(vbString), m_texto(valor) {}
Variant::Variant(const char* valor) : m_tipo(vbString), m_texto(QString::fromUtf8(valor)) {}
Variant::Variant(std::shared_ptr<QObject> objeto) : m_tipo(vbObject), m_objeto(std::move(objeto)) {}

Variant Variant::Null()
{
    Variant v;
    v.m_tipo = vbNull;
    return v;
}

Variant Variant::FromCurrency(long long diezmilesimos)
{
    Variant v;
    v.m_tipo = vbCurrency;
    v.m_entero = diezmilesimos;
    return v;
}

Variant Variant::FromDate(double fechaOle)
{
    Variant v;
    v.m_tipo = vbDate;
    v.m_real = fechaOle;
    return v;
}

Variant Variant::FromDate(const QDateTime& fecha)
{
    return FromDate(FechaOle(fecha));
}

Variant Variant::FromDate(const QDate& fecha)
{
    return FromDate(FechaOle(fecha));
}

Variant Variant::FromByte(unsigned char valor)
{
    Variant v;
    v.m_tipo = vbByte;
    v.m_entero = valor;
    return v;
}

Variant Variant::FromObject(std::shared_ptr<QObject> objeto)
{
    return Variant(std::move(objeto));
}

bool Variant::isNumber() const
{
    switch (m_tipo) {
    case vbInteger:
    case vbLong:
    case vbSingle:
    case vbDouble:
    case vbCurrency:
    case vbByte:
    case vbDecimal:
        return true;
    default:
        return false;
    }
}

QString Variant::toString() const
{
    switch (m_tipo) {
    case vbEmpty:
        return {};
    case vbNull:
        Err_Raise(94);
    case vbBoolean:
        return m_entero ? Regional().textoVerdadero : Regional().textoFalso;
    case vbInteger:
    case vbLong:
    case vbByte:
        return QString::number(m_entero);
    case vbSingle: {
        if (m_real == 0)
            return QStringLiteral("0");
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.7G", m_real);
        QString t = QString::fromLatin1(buf);
        t.replace('.', Regional().separadorDecimal);
        return t;
    }
    case vbDouble:
        return TextoDeDouble(m_real);
    case vbDecimal:
        return m_decimal.Texto(Regional().separadorDecimal);
    case vbCurrency:
        return TextoMoneda(m_entero);
    case vbDate:
        return TextoFecha(m_real);
    case vbString:
        return m_texto;
    case vbObject:
    case vbError:
        break;
    }
    Err_Raise(13);
}

double Variant::toDouble() const
{
    switch (m_tipo) {
    case vbEmpty:
        return 0;
    case vbNull:
        Err_Raise(94);
    case vbBoolean:
    case vbInteger:
    case vbLong:
    case vbByte:
        return static_cast<double>(m_entero);
    case vbSingle:
    case vbDouble:
    case vbDecimal:
    case vbDate:
        return m_real;
    case vbCurrency:
        return static_cast<double>(m_entero) / 10000.0;
    case vbString: {
        double d = 0;
        if (LeerNumeroRegional(m_texto, d))
            return d;
        Err_Raise(13);
    }
    case vbObject:
    case vbError:
        break;
    }
    Err_Raise(13);
}

long long Variant::toLongLong() const
{
    switch (m_tipo) {
    case vbBoolean:
    case vbInteger:
    case vbLong:
    case vbByte:
        return m_entero;
    case vbCurrency: {
        // Redondeo al par de las diezmilésimas.
        long long q = m_entero / 10000;
        const long long r = m_entero % 10000;
        if (r > 5000 || (r == 5000 && (q % 2 != 0)))
            ++q;
        else if (r < -5000 || (r == -5000 && (q % 2 != 0)))
            --q;
        return q;
    }
    case vbDecimal:
        return m_decimal.toLongLong();
    default: {
        const double d = RedondeoBancario(toDouble());
        if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
            Err_Raise(6);
        return static_cast<long long>(d);
    }
    }
}

int Variant::toInt() const
{
    const long long v = toLongLong();
    if (!CabeEnLong(v))
        Err_Raise(6);
    return static_cast<int>(v);
}

bool Variant::toBool() const
{
    switch (m_tipo) {
    case vbEmpty:
        return false;
    case vbNull:
        Err_Raise(94);
    case vbString: {
        const QString t = m_texto.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || t.compare(Regional().textoVerdadero, Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
            || t.compare(Regional().textoFalso, Qt::CaseInsensitive) == 0)
            return false;
        double d = 0;
        if (LeerNumeroRegional(t, d))
            return d != 0;
        Err_Raise(13);
    }
    case vbObject:
    case vbError:
        Err_Raise(13);
    case vbCurrency:
    case vbBoolean:
    case vbInteger:
    case vbLong:
    case vbByte:
        return m_entero != 0;
    default:
        return m_real != 0;
    }
}

double Variant::toOleDate() const
{
    double ole = 0;
    switch (m_tipo) {
    case vbDate:
        return m_real;
    case vbNull:
        Err_Raise(94);
    case vbString:
        if (!LeerFechaRegional(m_texto, ole))
            Err_Raise(13);
        break;
    case vbObject:
    case vbError:
        Err_Raise(13);
    default:
        ole = toDouble();
        break;
    }
    if (!interno::EnRangoOle(ole))
        Err_Raise(6);
    return ole;
}

QDateTime Variant::toDateTime() const
{
    return FechaDesdeOle(toOleDate());
}

long long Variant::currencyRaw() const
{
    switch (m_tipo) {
    case vbCurrency:
        return m_entero;
    case vbDecimal:
        return m_decimal.toMoneda();
    case vbBoolean:
    case vbInteger:
    case vbLong:
    case vbByte:
        return m_entero * 10000;
    default:
        return CrudoMoneda(toDouble());
    }
}

std::shared_ptr<QObject> Variant::toObject() const
{
    return m_tipo == vbObject ? m_objeto : nullptr;
}

// ---- Comparaciones ----

namespace {

enum class Clase { Vacio, Nulo, Numero, Fecha, Texto, Objeto };

Clase ClaseDe(const Variant& v)
{
    switch (v.type()) {
    case vbEmpty: return Clase::Vacio;
    case vbNull: return Clase::Nulo;
    case vbDate: return Clase::Fecha;
    case vbString: return Clase::Texto;
    case vbObject:
    case vbError: return Clase::Objeto;
    default: return Clase::Numero;
    }
}

int CompararNumeros(const Variant& a, const Variant& b)
{
    if (a.type() == vbCurrency && b.type() == vbCurrency)
        return Signo(static_cast<double>((a.currencyRaw() > b.currencyRaw()) - (a.currencyRaw() < b.currencyRaw())));
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

int CompararTextos(const QString& a, const QString& b, bool textual)
{
    const int c = QString::compare(a, b, textual ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Número (o fecha) contra texto: numérica si el texto se lee; si no, el número es menor.
int NumeroContraTexto(const Variant& numero, const QString& texto)
{
    double d = 0;
    if (ClaseDe(numero) == Clase::Fecha && LeerFechaRegional(texto, d))
        return CompararNumeros(numero, Variant(d));
    if (LeerNumeroRegional(texto, d))
        return CompararNumeros(numero, Variant(d));
    return -1;
}

} // namespace

std::optional<int> Comparar(const Variant& a, const Variant& b, bool textual)
{
    const Clase ca = ClaseDe(a), cb = ClaseDe(b);
    if (ca == Clase::Nulo || cb == Clase::Nulo)
        return std::nullopt;
    if (ca == Clase::Objeto || cb == Clase::Objeto)
        Err_Raise(13);
    if (ca == Clase::Vacio && cb == Clase::Vacio)
        return 0;
    if (ca == Clase::Texto && cb == Clase::Texto)
        return CompararTextos(a.toString(), b.toString(), textual);
    if (ca == Clase::Vacio)
        return cb == Clase::Texto ? CompararTextos(QString(), b.toString(), textual) : CompararNumeros(Variant(0), b);
    if (cb == Clase::Vacio)
        return ca == Clase::Texto ? CompararTextos(a.toString(), QString(), textual) : CompararNumeros(a, Variant(0));
    if (ca == Clase::Texto)
        return -NumeroContraTexto(b, a.toString());
    if (cb == Clase::Texto)
        return NumeroContraTexto(a, b.toString());
    return CompararNumeros(a, b);
}

bool operator==(const Variant& a, const Variant& b)
{
    if (a.isObject() && b.isObject())
        return a.m_objeto == b.m_objeto;
    const auto c = Comparar(a, b);
    return c && *c == 0;
}

bool operator!=(const Variant& a, const Variant& b)
{
    if (a.isObject() && b.isObject())
        return a.m_objeto != b.m_objeto;
    const auto c = Comparar(a, b);
    return c && *c != 0;
}

bool operator<(const Variant& a, const Variant& b)
{
    const auto c = Comparar(a, b);
    return c && *c < 0;
}

bool operator<=(const Variant& a, const Variant& b)
{
    const auto c = Comparar(a, b);
    return c && *c <= 0;
}

bool operator>(const Variant& a, const Variant& b)
{
    const auto c = Comparar(a, b);
    return c && *c > 0;
}

bool operator>=(const Variant& a, const Variant& b)
{
    const auto c = Comparar(a, b);
    return c && *c >= 0;
}

// ---- Aritmética ----

namespace {

// Tipo numérico de un operando: Empty y Boolean cuentan como Integer; el texto como Double.
Variant ComoNumero(const Variant& v)
{
    switch (v.type()) {
    case vbEmpty:
        return Variant(short(0));
    case vbBoolean:
        return Variant(static_cast<short>(v.toBool() ? -1 : 0));
    case vbString:
        return Variant(v.toDouble());
    case vbObject:
    case vbError:
        Err_Raise(13);
    default:
        return v;
    }
}

int Rango(VbVarType t)
{
    switch (t) {
    case vbByte: return 0;
    case vbInteger: return 1;
    case vbLong: return 2;
    case vbSingle: return 3;
    case vbCurrency: return 4;
    case vbDouble:
    case vbDecimal: return 5;
    default: return 5;
    }
}

Variant Operar(const Variant& a0, const Variant& b0, char op)
{
    if (a0.isNull() || b0.isNull())
        return Variant::Null();
    const Variant a = ComoNumero(a0), b = ComoNumero(b0);
    const VbVarType ta = a.type(), tb = b.type();

    if (ta == vbDate || tb == vbDate) {
        const double x = a.toDouble(), y = b.toDouble();
        // Una fecha que sale del calendario desborda (error 6), como en VB.
        auto fecha = [](double ole) {
            if (!interno::EnRangoOle(ole))
                Err_Raise(6);
            return Variant::FromDate(ole);
        };
        switch (op) {
        case '+': return fecha(x + y);
        case '-':
            if (ta == vbDate && tb == vbDate)
                return Variant(x - y);
            return fecha(x - y);
        case '*': return Variant(x * y);
        default:
            if (y == 0)
                Err_Raise(x == 0 ? 6 : 11);
            return Variant(x / y);
        }
    }

    const int ra = Rango(ta), rb = Rango(tb);
    const int r = std::max(ra, rb);

    if (op == '/') {
        const double x = a.toDouble(), y = b.toDouble();
        if (y == 0)
            Err_Raise(x == 0 ? 6 : 11);
        if (r <= 3 && (ta == vbSingle || tb == vbSingle) && ra != 2 && rb != 2)
            return Variant(static_cast<float>(x / y));
        return Variant(x / y);
    }

    if (r == 5 || (r == 3 && (ra == 2 || rb == 2))) {
        const double x = a.toDouble(), y = b.toDouble();
        return Variant(op == '+' ? x + y : op == '-' ? x - y : x * y);
    }
    if (r == 3) {
        const double x = a.toDouble(), y = b.toDouble();
        return Variant(static_cast<float>(op == '+' ? x + y : op == '-' ? x - y : x * y));
    }
    if (r == 4) {
        const long long x = a.currencyRaw(), y = b.currencyRaw();
        long long res = 0;
        if (op == '+') {
            if (__builtin_add_overflow(x, y, &res))
                Err_Raise(6);
        } else if (op == '-') {
            if (__builtin_sub_overflow(x, y, &res))
                Err_Raise(6);
        } else {
            const __int128 p = static_cast<__int128>(x) * y;
            __int128 q = p / 10000;
            const __int128 resto = p % 10000;
            if (resto > 5000 || (resto == 5000 && (q % 2 != 0)))
                ++q;
            else if (resto < -5000 || (resto == -5000 && (q % 2 != 0)))
                --q;
            if (q > std::numeric_limits<long long>::max() || q < std::numeric_limits<long long>::min())
                Err_Raise(6);
            res = static_cast<long long>(q);
        }
        return Variant::FromCurrency(res);
    }
    // Byte, Integer, Long: se amplía al tipo siguiente si desborda.
    const long long x = a.toLongLong(), y = b.toLongLong();
    const long long res = op == '+' ? x + y : op == '-' ? x - y : x * y;
    if (r == 0 && res >= 0 && res <= 255)
        return Variant::FromByte(static_cast<unsigned char>(res));
    if (r <= 1 && res >= -32768 && res <= 32767)
        return Variant(static_cast<short>(res));
    return Entero(res);
}

} // namespace

Variant operator+(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull())
        return Variant::Null();
    if (a.isString() && b.isString())
        return Variant(a.m_texto + b.m_texto);
    if (a.isEmpty() && b.isString())
        return b;
    if (a.isString() && b.isEmpty())
        return a;
    return Operar(a, b, '+');
}

Variant operator-(const Variant& a, const Variant& b) { return Operar(a, b, '-'); }
Variant operator*(const Variant& a, const Variant& b) { return Operar(a, b, '*'); }
Variant operator/(const Variant& a, const Variant& b) { return Operar(a, b, '/'); }

Variant Concat(const Variant& a, const Variant& b)
{
    if (a.isNull() && b.isNull())
        return Variant::Null();
    const QString x = a.isNull() ? QString() : a.toString();
    const QString y = b.isNull() ? QString() : b.toString();
    return Variant(x + y);
}

} // namespace vb
