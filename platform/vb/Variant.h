#pragma once
// Variant de VB: Empty, Null, Boolean, Integer, Long, Single, Double,
// Currency, Decimal, Date, String y Object, con las conversiones y comparaciones de VB.
#include "platform/vb/Decimal.h"
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <concepts>
#include <memory>
#include <optional>

namespace vb {

enum VbVarType {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbSingle = 4,
    vbDouble = 5,
    vbCurrency = 6,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbError = 10,
    vbBoolean = 11,
    vbDecimal = 14,
    vbByte = 17
};

class Variant
{
public:
    Variant(); // Empty
    Variant(bool valor);
    Variant(short valor);          // Integer
    Variant(int valor);            // Long
    Variant(long valor);           // Long si cabe en 32 bits, si no Double
    Variant(long long valor);      // Long si cabe en 32 bits, si no Double
    Variant(unsigned int valor);   // Long si cabe en 32 bits, si no Double
    Variant(unsigned long valor);
    Variant(unsigned long long valor);
    Variant(float valor);          // Single
    Variant(double valor);         // Double
    Variant(const QString& valor); // String
    Variant(const char* valor);    // String (UTF-8)
    Variant(std::shared_ptr<QObject> objeto); // Object (nullptr = Nothing)
    template <typename T>
        requires(std::derived_from<T, QObject> && !std::same_as<T, QObject>)
    Variant(std::shared_ptr<T> objeto) : Variant(std::static_pointer_cast<QObject>(std::move(objeto)))
    {
    }

    static Variant Null();
    static Variant Empty() { return Variant(); }
    static Variant FromCurrency(long long diezmilesimos);
    static Variant FromDate(double fechaOle);
    static Variant FromDate(const QDateTime& fecha);
    static Variant FromDate(const QDate& fecha);
    static Variant FromByte(unsigned char valor);
    static Variant FromObject(std::shared_ptr<QObject> objeto);
    static Variant FromDecimal(const Decimal& valor);

    VbVarType type() const { return m_tipo; }
    bool isNull() const { return m_tipo == vbNull; }
    bool isEmpty() const { return m_tipo == vbEmpty; }
    bool isObject() const { return m_tipo == vbObject; }
    bool isString() const { return m_tipo == vbString; }
    bool isDate() const { return m_tipo == vbDate; }
    // Integer, Long, Single, Double, Currency, Byte, Decimal (no Boolean ni Date).
    bool isNumber() const;

    // CStr (perfil regional); Null lanza 94.
    QString toString() const;
    // CDbl; Null lanza 94, texto no numérico lanza 13.
    double toDouble() const;
    // Entero de 64 bits con redondeo bancario; texto no numérico lanza 13.
    long long toLongLong() const;
    // CLng (redondeo bancario, desbordamiento 6).
    int toInt() const;
    // CBool.
    bool toBool() const;
    // CDate como QDateTime (hora local).
    QDateTime toDateTime() const;
    // CDate como fecha OLE.
    double toOleDate() const;
    // CCur en diezmilésimas.
    long long currencyRaw() const;
    // CDec (textos según el perfil regional; fuera de rango: error 6).
    Decimal toDecimal() const;
    // El objeto guardado (nullptr si no es Object o es Nothing).
    std::shared_ptr<QObject> toObject() const;

    // Comparaciones de VB: números numéricamente, textos binarios; con Null nunca son ciertas.
    friend bool operator==(const Variant& a, const Variant& b);
    friend bool operator!=(const Variant& a, const Variant& b);
    friend bool operator<(const Variant& a, const Variant& b);
    friend bool operator<=(const Variant& a, const Variant& b);
    friend bool operator>(const Variant& a, const Variant& b);
    friend bool operator>=(const Variant& a, const Variant& b);

    // Aritmética de VB: + suma números o une dos textos; Null se propaga.
    friend Variant operator+(const Variant& a, const Variant& b);
    friend Variant operator-(const Variant& a, const Variant& b);
    friend Variant operator*(const Variant& a, const Variant& b);
    friend Variant operator/(const Variant& a, const Variant& b);

private:
    VbVarType m_tipo = vbEmpty;
    long long m_entero = 0;  // Boolean, Integer, Long, Byte, Currency (diezmilésimas)
    double m_real = 0.0;     // Single, Double, Date (OLE)
    QString m_texto;
    std::shared_ptr<QObject> m_objeto;
    Decimal m_decimal;       // Decimal (m_real guarda además su Double)
};

// Resultado de comparar como VB: -1, 0, 1; vacío si alguno es Null.
// textual = comparación de textos sin distinguir mayúsculas (Option Compare Text).
std::optional<int> Comparar(const Variant& a, const Variant& b, bool textual = false);

// Operador & de VB: Null cuenta como "" salvo que ambos sean Null (resultado Null).
Variant Concat(const Variant& a, const Variant& b);

} // namespace vb
