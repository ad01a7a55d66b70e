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

void Todo(const vb::Variant& v, const vb::Variant& otro, const QString& patron, const QString& intervalo, int k)
{
    using fuzz::Tolerando;
    Tolerando([&] { (void)vb::CStr(v); });
    Tolerando([&] { (void)vb::CDbl(v); });
    Tolerando([&] { (void)vb::CSng(v); });
    Tolerando([&] { (void)vb::CInt(v); });
    Tolerando([&] { (void)vb::CLng(v); });
    Tolerando([&] { (void)vb::CByte(v); });
    Tolerando([&] { (void)vb::CCur(v).toString(); });
    Tolerando([&] { (void)vb::CBool(v); });
    Tolerando([&] { (void)vb::CDate(v).toString(); });
    Tolerando([&] { (void)v.toDateTime(); });
    Tolerando([&] { (void)vb::Val(v); });
    Tolerando([&] { (void)vb::IsNumeric(v); });
    Tolerando([&] { (void)vb::IsDate(v); });
    Tolerando([&] { (void)vb::TypeName(v); });
    Tolerando([&] { (void)vb::Int(v).toString(); });
    Tolerando([&] { (void)vb::Fix(v).toString(); });
    Tolerando([&] { (void)vb::Abs(v).toString(); });
    Tolerando([&] { (void)vb::Sgn(v); });
    Tolerando([&] { (void)vb::Round(v, k % 32); });
    Tolerando([&] { (void)vb::Hex(v); });
    Tolerando([&] { (void)vb::Oct(v); });
    Tolerando([&] { (void)vb::Format(v); });
    Tolerando([&] { (void)vb::Format(v, patron); });
    Tolerando([&] { (void)(v + otro).toString(); });
    Tolerando([&] { (void)(v - otro).toString(); });
    Tolerando([&] { (void)(v * otro).toString(); });
    Tolerando([&] { (void)(v / otro).toString(); });
    Tolerando([&] { (void)vb::Concat(v, otro); });
    Tolerando([&] { (void)vb::Comparar(v, otro, k & 1); });
    Tolerando([&] { (void)vb::DateAdd(intervalo, vb::CDbl(otro), v).toString(); });
    Tolerando([&] { (void)vb::DateDiff(intervalo, v, otro, k % 8, (k / 8) % 4); });
    Tolerando([&] { (void)vb::DatePart(intervalo, v, k % 8, (k / 8) % 4); });
    Tolerando([&] { (void)vb::DateValue(v).toString(); });
    Tolerando([&] { (void)vb::TimeValue(v).toString(); });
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
    Todo(v, otro, patron, intervalo, k);
    fuzz::Tolerando([&] { (void)vb::Val(texto); });
    fuzz::Tolerando([&] {
        double d = 0;
        (void)vb::LeerNumeroRegional(texto, d);
        (void)vb::LeerFechaRegional(texto, d);
    });
    fuzz::Tolerando([&] { (void)vb::DateSerial(static_cast<int>(entero), static_cast<int>(entero >> 32), k - 128); });
    fuzz::Tolerando([&] { (void)vb::TimeSerial(static_cast<int>(entero), static_cast<int>(entero >> 32), k - 128); });
    return 0;
}
