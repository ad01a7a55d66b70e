#pragma once
// Decimal de VB: mantisa entera de 96 bits, signo y escala de 0 a 28
// (valor = mantisa / 10^escala), hasta 28 o 29 cifras significativas.
#include <QChar>
#include <QString>
#include <cstdint>

namespace vb {

class Variant;

class Decimal
{
public:
    Decimal() = default; // 0

    static Decimal DeEntero(long long valor);
    // Currency en diezmilésimas (escala 4).
    static Decimal DeMoneda(long long diezmilesimos);
    // Double con 15 cifras significativas, como CDec(Double); fuera de rango o no finito: error 6.
    static Decimal DeDouble(double valor);
    // Mantisa (hasta 2^96 - 1), escala (0 a 28) y signo; fuera de esos límites: error 6.
    static Decimal DeMantisa(unsigned long long bajo, unsigned int alto, int escala, bool negativo);

    // Lee un texto: blancos alrededor, signo, cifras con el separador decimal dado,
    // exponente ("E" o "e" con signo opcional). Los separadores de miles (si se da uno)
    // se saltan en la parte entera. Las cifras que no caben en 28 decimales se redondean
    // al par. Devuelve false si el texto no es un número; un valor fuera del rango
    // del Decimal lanza el error 6.
    static bool Leer(QStringView texto, QChar separadorDecimal, Decimal& resultado,
                     QChar separadorMiles = QChar());
    static bool Leer(const QString& texto, QChar separadorDecimal, Decimal& resultado,
                     QChar separadorMiles = QChar())
    {
        return Leer(QStringView(texto), separadorDecimal, resultado, separadorMiles);
    }

    bool Negativo() const { return m_negativo; }
    int Escala() const { return m_escala; }
    bool EsCero() const { return m_bajo == 0 && m_alto == 0; }
    unsigned long long MantisaBaja() const { return m_bajo; }
    unsigned int MantisaAlta() const { return m_alto; }

    // CDbl: el Double más cercano.
    double toDouble() const;
    // CCur en diezmilésimas, redondeo al par; fuera de rango: error 6.
    long long toMoneda() const;
    // Entero redondeado al par; fuera de 64 bits: error 6.
    long long toLongLong() const;
    // CLng: entero de 32 bits redondeado al par; fuera de rango: error 6.
    int toLong() const;
    // Todas las cifras, sin ceros finales en la fracción ni exponente, con el separador dado.
    QString Texto(QChar separadorDecimal) const;

    // Comparación exacta: -1, 0 o 1.
    friend int CompararDecimales(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return CompararDecimales(a, b) == 0; }

private:
    unsigned long long m_bajo = 0; // 64 bits bajos de la mantisa
    unsigned int m_alto = 0;       // 32 bits altos
    std::uint8_t m_escala = 0;
    bool m_negativo = false;
};

// CDec: Decimal de un Variant; los textos según el perfil regional.
// Null: error 94; texto no numérico u objeto: error 13; fuera de rango: error 6.
Decimal CDec(const Variant& v);

} // namespace vb
