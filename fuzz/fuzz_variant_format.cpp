// Variant y Format: un valor de cada tipo (sus bits salen de la entrada) pasa por las
// conversiones, la aritmética, las funciones de fecha y Format con un patrón cualquiera.
// Lo que no se puede convertir lanza el error de VB; nunca un comportamiento indefinido.
#include "Comun.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"
#include "platform/vb/Variant.h"

#include <cstring>

namespace {

// Lee n bytes de la entrada como entero (ceros si se acaba).
template <typename T>
T Tomar(const uint8_t*& p, const uint8_t* fin)
{
    T v{};
    const size_t n = std::min<size_t>(sizeof(T), static_cast<size_t>(fin - p));
    std::memcpy(&v, p, n);
    p += n;
    return v;
}

vb::Variant Valor(uint8_t tipo, double real, long long entero, const QString& texto)
{
    switch (tipo % 11) {
    case 0: return vb::Variant();
    case 1: return vb::Variant::Null();
    case 2: return vb::Variant(static_cast<short>(entero));
    case 3: return vb::Variant(static_cast<int>(entero));
    case 4: return vb::Variant(static_cast<float>(real));
    case 5: return vb::Variant(real);
    case 6: return vb::Variant::FromCurrency(entero);
    case 7: return vb::Variant::FromDate(real);
    case 8: return vb::Variant(texto);
    case 9: return vb::Variant((entero & 1) != 0);
    default: return vb::Variant::FromByte(static_cast<unsigned char>(entero));
    }
}

// Una operación por entrada (la elige op): cada ejecución es corta y las cubre todas.
void Operar(int op, const vb::Variant& v, const vb::Variant& otro, const QString& patron, const QString& intervalo,
            int k)
{
    switch (op % 34) {
    case 0: (void)vb::CStr(v); break;
    case 1: (void)vb::CDbl(v); break;
    case 2: (void)vb::CSng(v); break;
    case 3: (void)vb::CInt(v); break;
    case 4: (void)vb::CLng(v); break;
    case 5: (void)vb::CByte(v); break;
    case 6: (void)vb::CCur(v).toString(); break;
    case 7: (void)vb::CBool(v); break;
    case 8: (void)vb::CDate(v).toString(); break;
    case 9: (void)v.toDateTime(); break;
    case 10: (void)vb::Val(v); break;
    case 11: (void)vb::IsNumeric(v); (void)vb::IsDate(v); (void)vb::TypeName(v); break;
    case 12: (void)vb::Int(v).toString(); break;
    case 13: (void)vb::Fix(v).toString(); break;
    case 14: (void)vb::Abs(v).toString(); break;
    case 15: (void)vb::Sgn(v); break;
    case 16: (void)vb::Round(v, k % 32); break;
    case 17: (void)vb::Hex(v); (void)vb::Oct(v); break;
    case 18: (void)vb::Format(v); break;
    case 19: (void)(v + otro).toString(); break;
    case 20: (void)(v - otro).toString(); break;
    case 21: (void)(v * otro).toString(); break;
    case 22: (void)(v / otro).toString(); break;
    case 23: (void)vb::Concat(v, otro); break;
    case 24: (void)vb::Comparar(v, otro, k & 1); break;
    case 25: (void)vb::DateAdd(intervalo, vb::CDbl(otro), v).toString(); break;
    case 26: (void)vb::DateDiff(intervalo, v, otro, k % 8, (k / 8) % 4); break;
    case 27: (void)vb::DatePart(intervalo, v, k % 8, (k / 8) % 4); break;
    case 28: (void)vb::DateValue(v).toString(); (void)vb::TimeValue(v).toString(); break;
    case 29: {
        double d = 0;
        (void)vb::Val(patron);
        (void)vb::LeerNumeroRegional(patron, d);
        (void)vb::LeerFechaRegional(patron, d);
        break;
    }
    case 30: (void)vb::DateSerial(vb::CLng(v), vb::CLng(otro), k - 128); break;
    case 31: (void)vb::TimeSerial(vb::CLng(v), vb::CLng(otro), k - 128); break;
    default: (void)vb::Format(v, patron); break; // Format con patrón: dos de cada 34
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const uint8_t* p = datos;
    const uint8_t* fin = datos + largo;
    const uint8_t tipo = Tomar<uint8_t>(p, fin);
    const uint8_t tipoOtro = Tomar<uint8_t>(p, fin);
    const double real = Tomar<double>(p, fin);
    const long long entero = Tomar<long long>(p, fin);
    const double realOtro = Tomar<double>(p, fin);
    const int k = Tomar<uint8_t>(p, fin);
    // El resto: texto del valor, patrón de Format, texto del otro valor e intervalo, separados por 0xFF.
    const QList<QByteArray> partes = fuzz::Partes(p, static_cast<size_t>(fin - p), 4);
    const QString texto = QString::fromUtf8(partes[0]);
    const QString patron = QString::fromUtf8(partes[1]);
    const QString textoOtro = QString::fromUtf8(partes[2]);
    const QString intervalo = QString::fromUtf8(partes[3]);

    const vb::Variant v = Valor(tipo, real, entero, texto);
    const vb::Variant otro = Valor(tipoOtro, realOtro, entero ^ 0x5A5A5A5A5A5A5A5ALL, textoOtro);
    fuzz::Tolerando([&] { Operar(tipo / 11 + tipoOtro / 11 * 24, v, otro, patron, intervalo, k); });
    return 0;
}
