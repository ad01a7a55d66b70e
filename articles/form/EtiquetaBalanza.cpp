/*
 * Turns the text printed by a weighing scale into an article code, a quantity and an amount.
 * kFormatos ties each mask to the rules that say which characters feed each value.
 * DecodificaEtiquetaBalanza first rejects codes that cannot be a label, then strips the sign,
 * fixes the offset o and applies the row whose mask equals gFormatoEtiqueta.
 * AjustaCantidadEtiqueta comes later, once the article's base unit is known, and works on the sign
 * and quantity decoded before.
 */
#include "articles/form/EtiquetaBalanza.h"

#include "core/ModGlobal.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/VbError.h"

#include <QStringList>

namespace {

// Qué hace cada formato: de dónde sale el código del artículo, la cantidad y el importe.
enum class ReglaCantidad {
    Igual,            // sin cambio
    Signo,            // el signo de la etiqueta
    PesoSeisSigno,    // v(o+5, 6) / 1000 × signo
    PesoCincoSigno,   // v(o+6, 5) / 1000 × signo
    CantidadCinco,    // v(o+6, 5) / d
    CantidadCincoSigno // v(o+6, 5) / d × signo
};
enum class ReglaImporte {
    Igual,
    SeisSi1213,       // con 12 o 13 caracteres v(o+5, 6) / d; luego × signo
    CincoSi1213,      // con 12 o 13 caracteres v(o+6, 5) / d; luego × signo
    SeisOCinco,       // 12: v(o+5, 6) / d, 13: v(o+6, 5) / d; luego × signo
    Cinco             // v(o+6, 5) / d
};

// The letters of mascara are not interpreted: the text is only the key compared with
// gFormatoEtiqueta. What gets read depends on the other columns, so a new row needs its rules and
// positions worked out by hand. Positions count from 1.
struct Formato
{
    const char* mascara;
    ReglaCantidad cantidad;
    ReglaImporte importe;
    int desdeCodigo;       // posición del artículo: o + desdeCodigo
    int largoCodigo;
    bool codigoSolo1213;   // el código cambia sólo con 12 o 13 caracteres
    bool codigoNumerico;   // el artículo se lee como número, × signo
};

// First row with 2123450012509, o = 2 and divisor 100: characters 2 to 6 give article 12345,
// characters 7 to 12 give 001250, so Importe is 12.50 and Cantidad is just the sign.
const Formato kFormatos[] = {
    {"2CCCCCTTTTTT0", ReglaCantidad::Signo, ReglaImporte::SeisSi1213, 0, 5, true, false},
    {"0CCCCCPPPPPP", ReglaCantidad::PesoSeisSigno, ReglaImporte::Igual, 0, 5, false, false},
    {"0CCCCCTTTTT", ReglaCantidad::Signo, ReglaImporte::CincoSi1213, 1, 5, true, false},
    {"CCCCCTTTTTT", ReglaCantidad::Signo, ReglaImporte::SeisOCinco, 0, 5, true, false},
    {"CCCC0TTTTTT", ReglaCantidad::Signo, ReglaImporte::Igual, 0, 4, false, false},
    {"CCCCCCTTTTT", ReglaCantidad::Signo, ReglaImporte::Cinco, 0, 6, false, false},
    {"CCCCC0PPPPP", ReglaCantidad::Igual, ReglaImporte::Igual, 0, 4, false, false},
    {"CCCCC0QQQQQ", ReglaCantidad::Igual, ReglaImporte::Igual, 0, 5, false, false},
    {"CCCCCCPPPPP", ReglaCantidad::PesoCincoSigno, ReglaImporte::Igual, 0, 6, false, false},
    {"CCCCCTTTTT", ReglaCantidad::Signo, ReglaImporte::Cinco, 1, 5, false, false},
    {"CCCCTTTTT", ReglaCantidad::Signo, ReglaImporte::Cinco, 2, 4, false, false},
    {"CCCCCCQQQQQ", ReglaCantidad::CantidadCinco, ReglaImporte::Igual, 0, 6, false, true},
    {"00CCCCPPPPP", ReglaCantidad::PesoCincoSigno, ReglaImporte::Igual, 2, 4, false, false},
    {"00CCCCQQQQQ", ReglaCantidad::CantidadCincoSigno, ReglaImporte::Igual, 2, 4, false, false},
    {"0CCCCCPPPPP", ReglaCantidad::PesoCincoSigno, ReglaImporte::Igual, 1, 5, false, false},
    {"0CCCCCQQQQQ", ReglaCantidad::CantidadCincoSigno, ReglaImporte::Igual, 1, 5, false, false},
    {"7CCCPPPPPP", ReglaCantidad::PesoCincoSigno, ReglaImporte::Igual, 1, 3, false, false},
    {"CCCCCPPPPPP", ReglaCantidad::PesoCincoSigno, ReglaImporte::Igual, 1, 5, false, false},
};

// Mid$ sin error más allá del final.
QString Parte(const QString& codigo, long posicion, long largo)
{
    if (posicion < 1 || posicion > codigo.size())
        return {};
    // QString::mid counts from 0 and these positions from 1, hence the minus 1. A group that runs
    // past the end comes back shortened.
    return codigo.mid(posicion - 1, largo);
}

// Un grupo de cifras leído con TextoAMoneda, como Double.
double Grupo(const QString& codigo, long posicion, long largo)
{
    return gUtil->TextoAMoneda(vb::Variant(Parte(codigo, posicion, largo))).toDouble();
}

// Importe o cantidad dividido por el divisor de los decimales: con divisor 0, error 11.
double Dividir(double valor, double divisor)
{
    // In floating point a zero divisor would give infinity without any error, so it is tested
    // first. It arrives when gDecimalesEtiqueta is not one of 0 to 4.
    if (divisor == 0)
        vb::Err_Raise(vb::vbErrDivisionPorCero);
    return valor / divisor;
}

bool Empieza(const QString& codigo, const char* prefijo)
{
    return codigo.startsWith(QLatin1String(prefijo));
}

} // namespace

double DivisorEtiqueta(const QString& decimales)
{
    const double n = vb::Val(decimales);
    if (n == 0)
        return 1;
    if (n == 1)
        return 10;
    if (n == 2)
        return 100;
    if (n == 3)
        return 1000;
    if (n == 4)
        return 10000;
    // The 0 does not stop a search by itself: it matters only to the rules that call Dividir,
    // while the weight rules divide by a fixed 1000.
    return 0;
}

const QStringList& FormatosEtiqueta()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList lista = [] {
        QStringList l;
        for (const Formato& f : kFormatos)
            l << QString::fromLatin1(f.mascara);
        return l;
    }();
    return lista;
}

void DecodificaEtiquetaBalanza(QString& Codigo, bool& EsEtiqueta, std::int16_t& SignoEtiqueta, double& Cantidad,
                               vb::Variant& Importe, double divisor, std::int16_t* desplazamiento)
{
    // Un código de barras común no es una etiqueta.
    if (Codigo.size() > 12 && Empieza(Codigo, "77"))
        EsEtiqueta = false;
    // A minus is tolerated only as the first character, so the search for it starts at index 1.
    if (Codigo.contains(QLatin1Char('.')) || Codigo.contains(QLatin1Char('/')) || Codigo.contains(QLatin1Char('$'))
        || Codigo.contains(QLatin1Char('*')) || Codigo.indexOf(QLatin1Char('-'), 1) >= 0)
        EsEtiqueta = false;
    if (!EsEtiqueta)
        return;

    const long largo = Codigo.size();
    const auto recortado = [&] { return vb::Trim(Codigo).size(); };
    const bool numerico = vb::IsNumeric(vb::Variant(Codigo));
    const long t = recortado();
    // Codes starting with 2 or -2 are measured with their spaces, the others trimmed. A trimmed
    // length of 12 is enough by itself, with no prefix or numeric test.
    const bool candidato = (largo == 13 && Empieza(Codigo, "2") && numerico)
                           || (largo == 14 && Empieza(Codigo, "-2") && numerico)
                           || (t == 13 && (Empieza(Codigo, "-0") || Empieza(Codigo, "0") || Empieza(Codigo, "7")) && numerico)
                           || t == 12;
    if (!candidato) {
        EsEtiqueta = false;
        return;
    }

    // Desplazamiento y signo; cada prueba ve el código como lo dejó la anterior.
    std::int16_t o = 2;
    // Taking the minus off a 13-character code leaves 12, so neither of the next two length tests
    // matches afterwards.
    if (recortado() == 13 && Empieza(Codigo, "-")) {
        Codigo = Codigo.mid(1);
        o = 1;
        SignoEtiqueta = -1;
    }
    // A code that enters none of these three branches keeps the sign passed in, so the caller must
    // set it beforehand.
    if (recortado() == 13 && Empieza(Codigo, "0")) {
        o = 2;
        SignoEtiqueta = 1;
    }
    if (recortado() == 14 && Empieza(Codigo, "-")) {
        Codigo = Codigo.mid(1);
        o = 2;
        SignoEtiqueta = -1;
    }
    // With 12 characters the groups count from the first one; with 13, one leading character is
    // skipped.
    if (Codigo.size() == 12)
        o = 1;
    // Written before the format is looked up, so the offset is known even if no format applies,
    // but it stays untouched when the code was rejected above.
    if (desplazamiento)
        *desplazamiento = o;

    // Leaving here, or below when no mask matches, keeps EsEtiqueta true, and Codigo may already
    // have lost its minus.
    if (gFormatoEtiqueta.isEmpty())
        return;
    const Formato* formato = nullptr;
    for (const Formato& f : kFormatos) {
        if (gFormatoEtiqueta.compare(QLatin1String(f.mascara), Qt::CaseInsensitive) == 0) {
            formato = &f;
            break;
        }
    }
    if (!formato)
        return;

    // Todos los grupos se leen del código tal como empezó este paso.
    const QString codigo = Codigo;
    const bool de12o13 = codigo.size() == 12 || codigo.size() == 13;
    const double signo = SignoEtiqueta;

    switch (formato->cantidad) {
    case ReglaCantidad::Igual:
        break;
    case ReglaCantidad::Signo:
        Cantidad = signo;
        break;
    case ReglaCantidad::PesoSeisSigno:
        Cantidad = Grupo(codigo, o + 5, 6) / 1000 * signo;
        break;
    case ReglaCantidad::PesoCincoSigno:
        // 0CCCCCPPPPP with 012345015007: o is 1, characters 7 to 11 read 01500 and Cantidad is
        // 1.5; with a minus in front, -1.5.
        Cantidad = Grupo(codigo, o + 6, 5) / 1000 * signo;
        break;
    case ReglaCantidad::CantidadCinco:
        Cantidad = Dividir(Grupo(codigo, o + 6, 5), divisor);
        break;
    case ReglaCantidad::CantidadCincoSigno:
        Cantidad = Dividir(Grupo(codigo, o + 6, 5), divisor) * signo;
        break;
    }

    bool multiplicarImporte = false;
    switch (formato->importe) {
    case ReglaImporte::Igual:
        break;
    case ReglaImporte::SeisSi1213:
        if (de12o13)
            Importe = vb::CCur(vb::Variant(Dividir(Grupo(codigo, o + 5, 6), divisor)));
        // Set whatever the length: if it was neither 12 nor 13, the Importe that came in is kept
        // but still takes the sign.
        multiplicarImporte = true;
        break;
    case ReglaImporte::CincoSi1213:
        if (de12o13)
            Importe = vb::CCur(vb::Variant(Dividir(Grupo(codigo, o + 6, 5), divisor)));
        multiplicarImporte = true;
        break;
    case ReglaImporte::SeisOCinco:
        if (codigo.size() == 12)
            Importe = vb::CCur(vb::Variant(Dividir(Grupo(codigo, o + 5, 6), divisor)));
        else if (codigo.size() == 13)
            Importe = vb::CCur(vb::Variant(Dividir(Grupo(codigo, o + 6, 5), divisor)));
        multiplicarImporte = true;
        break;
    case ReglaImporte::Cinco:
        // No sign is applied here. The rows with this rule use ReglaCantidad::Signo, so the minus
        // travels in Cantidad.
        Importe = vb::CCur(vb::Variant(Dividir(Grupo(codigo, o + 6, 5), divisor)));
        break;
    }
    if (multiplicarImporte)
        Importe = vb::CCur(Importe * vb::Variant(SignoEtiqueta));

    // Quantity and amount are already assigned at this point; only Codigo is left whole.
    if (formato->codigoSolo1213 && !de12o13)
        return;
    const QString articulo = Parte(codigo, o + formato->desdeCodigo, formato->largoCodigo);
    // Reading the article as a number drops leading zeros: 001234 with sign 1 becomes 1234.
    if (formato->codigoNumerico)
        Codigo = vb::CStr(vb::Variant(vb::CDbl(vb::Variant(articulo)) * signo));
    else
        Codigo = articulo;
}

void AjustaCantidadEtiqueta(const QString& formato, const QString& unidadBase, const QString& unidadKG,
                            std::int16_t SignoEtiqueta, double& Cantidad)
{
    if (vb::Trim(unidadBase).compare(vb::Trim(unidadKG), Qt::CaseInsensitive) == 0)
        return;
    // Decoding divided these weights by 1000, so multiplying restores the printed figure: 1.5
    // becomes 1500. Formats not named here keep their Cantidad.
    if (formato.compare(QLatin1String("0CCCCCPPPPPP"), Qt::CaseInsensitive) == 0
        || formato.compare(QLatin1String("0CCCCCPPPPP"), Qt::CaseInsensitive) == 0)
        Cantidad *= 1000;
    else if (formato.compare(QLatin1String("0CCCCCQQQQQ"), Qt::CaseInsensitive) == 0)
        Cantidad = SignoEtiqueta;
}
