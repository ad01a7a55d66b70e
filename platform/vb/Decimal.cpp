#include "platform/vb/Decimal.h"

#include "platform/vb/Regional.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vb {

namespace {

using u128 = unsigned __int128;

constexpr int kEscalaMaxima = 28;
constexpr int kCifrasMaximas = 29;
// 2^96 - 1
const u128 kMantisaMaxima = (static_cast<u128>(1) << 96) - 1;

u128 Potencia10(int n)
{
    u128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

u128 Mantisa(unsigned long long bajo, unsigned int alto)
{
    return (static_cast<u128>(alto) << 64) | bajo;
}

QString CifrasDe(u128 m)
{
    if (m == 0)
        return QStringLiteral("0");
    char buf[48];
    int i = sizeof buf;
    buf[--i] = 0;
    while (m != 0) {
        buf[--i] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    }
    return QString::fromLatin1(buf + i);
}

// Cociente de m / 10^n redondeado al par.
u128 DividirRedondeando(u128 m, int n)
{
    if (n <= 0)
        return m;
    if (n > 38)
        return 0;
    const u128 d = Potencia10(n);
    u128 q = m / d;
    const u128 r = m % d;
    const u128 mitad = d / 2;
    if (r > mitad || (r == mitad && (q % 2) != 0))
        ++q;
    return q;
}

// Magnitud y signo a 64 bits; fuera de rango: error 6.
long long ConSigno(u128 a, bool negativo)
{
    const u128 limite = static_cast<u128>(std::numeric_limits<long long>::max()) + (negativo ? 1 : 0);
    if (a > limite)
        Err_Raise(vbErrDesbordamiento);
    if (negativo)
        return static_cast<long long>(0ULL - static_cast<unsigned long long>(a));
    return static_cast<long long>(a);
}

} // namespace

Decimal Decimal::DeMantisa(unsigned long long bajo, unsigned int alto, int escala, bool negativo)
{
    if (escala < 0 || escala > kEscalaMaxima)
        Err_Raise(vbErrDesbordamiento);
    Decimal d;
    d.m_bajo = bajo;
    d.m_alto = alto;
    d.m_escala = static_cast<std::uint8_t>(escala);
    d.m_negativo = negativo && !d.EsCero();
    return d;
}

Decimal Decimal::DeEntero(long long valor)
{
    const bool negativo = valor < 0;
    const unsigned long long a = negativo ? 0ULL - static_cast<unsigned long long>(valor)
                                          : static_cast<unsigned long long>(valor);
    return DeMantisa(a, 0, 0, negativo);
}

Decimal Decimal::DeMoneda(long long diezmilesimos)
{
    const bool negativo = diezmilesimos < 0;
    const unsigned long long a = negativo ? 0ULL - static_cast<unsigned long long>(diezmilesimos)
                                          : static_cast<unsigned long long>(diezmilesimos);
    return DeMantisa(a, 0, 4, negativo);
}

Decimal Decimal::DeDouble(double valor)
{
    if (!std::isfinite(valor))
        Err_Raise(vbErrDesbordamiento);
    if (valor == 0)
        return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", valor);
    Decimal d;
    if (!Leer(QString::fromLatin1(buf), QLatin1Char('.'), d))
        Err_Raise(vbErrDesbordamiento);
    return d;
}

namespace {

// Camino corto de la lectura: signo, hasta 18 cifras y un separador decimal, nada más.
bool LeerCorto(QStringView texto, QChar separadorDecimal, Decimal& resultado)
{
    const QChar* c = texto.constData();
    const QChar* const fin = c + texto.size();
    bool negativo = false;
    if (c < fin && (*c == '+' || *c == '-'))
        negativo = *c++ == '-';
    unsigned long long m = 0;
    int cifras = 0, fraccion = 0;
    bool enFraccion = false;
    for (; c < fin; ++c) {
        if (*c >= '0' && *c <= '9') {
            if (++cifras > 18)
                return false;
            m = m * 10 + (c->unicode() - '0');
            fraccion += enFraccion;
        } else if (*c == separadorDecimal && !enFraccion) {
            enFraccion = true;
        } else {
            return false;
        }
    }
    if (cifras == 0)
        return false;
    resultado = Decimal::DeMantisa(m, 0, fraccion, negativo);
    return true;
}

} // namespace

bool Decimal::Leer(QStringView texto, QChar separadorDecimal, Decimal& resultado, QChar separadorMiles)
{
    if (LeerCorto(texto, separadorDecimal, resultado))
        return true;
    const QStringView t = texto.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negativo = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        negativo = t[i] == '-';
        ++i;
    }
    QString cifras;
    int fraccion = 0;
    bool hayCifra = false, enFraccion = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= '0' && c <= '9') {
            hayCifra = true;
            if (!cifras.isEmpty() || c != '0')
                cifras += c;
            if (enFraccion)
                ++fraccion;
        } else if (c == separadorDecimal && !enFraccion) {
            enFraccion = true;
        } else if (!separadorMiles.isNull() && c == separadorMiles && !enFraccion && hayCifra) {
            continue;
        } else {
            break;
        }
    }
    if (!hayCifra)
        return false;
    long long exponente = 0;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool expNegativo = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) {
            expNegativo = t[i] == '-';
            ++i;
        }
        bool hayCifraExp = false;
        for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) {
            hayCifraExp = true;
            if (exponente < 100000)
                exponente = exponente * 10 + (t[i].unicode() - '0');
        }
        if (!hayCifraExp)
            return false;
        if (expNegativo)
            exponente = -exponente;
    }
    if (i != n)
        return false;

    if (cifras.isEmpty()) {
        resultado = Decimal();
        return true;
    }
    long long escala = fraccion - exponente;
    if (escala < 0) {
        if (cifras.size() - escala > kCifrasMaximas)
            Err_Raise(vbErrDesbordamiento);
        cifras += QString(static_cast<qsizetype>(-escala), QLatin1Char('0'));
        escala = 0;
    }
    // Cifras que se descartan por la derecha (escala máxima, mantisa de 96 bits).
    long long descartar = escala > kEscalaMaxima ? escala - kEscalaMaxima : 0;
    const qsizetype largo = cifras.size();
    for (;;) {
        const qsizetype quedan = descartar >= largo ? 0 : largo - descartar;
        bool cabe = quedan <= kCifrasMaximas;
        u128 m = 0;
        if (cabe) {
            for (qsizetype k = 0; k < quedan; ++k)
                m = m * 10 + static_cast<unsigned>(cifras[k].unicode() - '0');
            if (descartar > 0 && descartar <= largo) {
                // Redondeo al par con las cifras descartadas.
                const int primera = cifras[quedan].unicode() - '0';
                bool restoNoCero = false;
                for (qsizetype k = quedan + 1; k < largo && !restoNoCero; ++k)
                    restoNoCero = cifras[k] != '0';
                if (primera > 5 || (primera == 5 && (restoNoCero || (m % 2) != 0)))
                    ++m;
            }
            cabe = m <= kMantisaMaxima;
        }
        if (cabe) {
            resultado = DeMantisa(static_cast<unsigned long long>(m), static_cast<unsigned int>(m >> 64),
                                  static_cast<int>(escala - descartar), negativo);
            return true;
        }
        if (escala - descartar <= 0)
            Err_Raise(vbErrDesbordamiento);
        ++descartar;
    }
}

double Decimal::toDouble() const
{
    // Mantisa y potencia de diez exactas en un Double: una sola división, bien redondeada.
    static const double kPotencias[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (m_alto == 0 && m_bajo < (1ULL << 53) && m_escala <= 22) {
        const double d = static_cast<double>(m_bajo) / kPotencias[m_escala];
        return m_negativo ? -d : d;
    }
    const QString t = CifrasDe(Mantisa(m_bajo, m_alto)) + QStringLiteral("e-") + QString::number(m_escala);
    const double d = t.toDouble();
    return m_negativo ? -d : d;
}

long long Decimal::toMoneda() const
{
    const u128 m = Mantisa(m_bajo, m_alto);
    u128 a = 0;
    if (m_escala <= 4) {
        a = m * Potencia10(4 - m_escala); // hasta 2^96 * 10^4: cabe en 128 bits
    } else {
        a = DividirRedondeando(m, m_escala - 4);
    }
    return ConSigno(a, m_negativo);
}

long long Decimal::toLongLong() const
{
    const u128 a = DividirRedondeando(Mantisa(m_bajo, m_alto), m_escala);
    return ConSigno(a, m_negativo);
}

int Decimal::toLong() const
{
    const long long v = toLongLong();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Err_Raise(vbErrDesbordamiento);
    return static_cast<int>(v);
}

QString Decimal::Texto(QChar separadorDecimal) const
{
    QString cifras = CifrasDe(Mantisa(m_bajo, m_alto));
    if (m_escala > 0) {
        if (cifras.size() <= m_escala)
            cifras = QString(m_escala + 1 - cifras.size(), QLatin1Char('0')) + cifras;
        QString entera = cifras.left(cifras.size() - m_escala);
        QString fraccion = cifras.mid(cifras.size() - m_escala);
        while (fraccion.endsWith(QLatin1Char('0')))
            fraccion.chop(1);
        cifras = fraccion.isEmpty() ? entera : entera + separadorDecimal + fraccion;
    }
    return m_negativo ? QStringLiteral("-") + cifras : cifras;
}

int CompararDecimales(const Decimal& a, const Decimal& b)
{
    if (a.EsCero() && b.EsCero())
        return 0;
    if (a.m_negativo != b.m_negativo)
        return a.m_negativo ? -1 : 1;
    // Misma escala: se lleva la menor a la mayor (en 256 bits no hace falta: se compara por partes).
    u128 ma = Mantisa(a.m_bajo, a.m_alto), mb = Mantisa(b.m_bajo, b.m_alto);
    int ea = a.m_escala, eb = b.m_escala;
    // Partes enteras y restos, para no desbordar al escalar.
    const u128 ia = ma / Potencia10(ea), ib = mb / Potencia10(eb);
    int c = 0;
    if (ia != ib) {
        c = ia < ib ? -1 : 1;
    } else {
        u128 ra = ma % Potencia10(ea), rb = mb % Potencia10(eb);
        // Los restos tienen menos de 29 cifras: escalados a 28 decimales caben en 128 bits.
        ra *= Potencia10(kEscalaMaxima - ea);
        rb *= Potencia10(kEscalaMaxima - eb);
        c = ra < rb ? -1 : (ra > rb ? 1 : 0);
    }
    return a.m_negativo ? -c : c;
}

// ---- Variant ----

Variant Variant::FromDecimal(const Decimal& valor)
{
    Variant v;
    v.m_tipo = vbDecimal;
    v.m_decimal = valor;
    v.m_real = valor.toDouble();
    return v;
}

Decimal Variant::toDecimal() const
{
    switch (m_tipo) {
    case vbEmpty:
        return {};
    case vbNull:
        Err_Raise(vbErrUsoNull);
    case vbBoolean:
    case vbInteger:
    case vbLong:
    case vbByte:
        return Decimal::DeEntero(m_entero);
    case vbCurrency:
        return Decimal::DeMoneda(m_entero);
    case vbSingle:
    case vbDouble:
    case vbDate:
        return Decimal::DeDouble(m_real);
    case vbDecimal:
        return m_decimal;
    case vbString: {
        Decimal d;
        if (Decimal::Leer(m_texto, Regional().separadorDecimal, d, Regional().separadorMiles))
            return d;
        Err_Raise(vbErrTipos);
    }
    case vbObject:
    case vbError:
        break;
    }
    Err_Raise(vbErrTipos);
}

Decimal CDec(const Variant& v)
{
    return v.toDecimal();
}

} // namespace vb
