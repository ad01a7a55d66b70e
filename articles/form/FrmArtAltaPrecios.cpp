// FrmArtAlta: precio de venta desde costo y utilidad, utilidad desde el precio, alícuotas de IVA.
#include "articles/form/FrmArtAlta.h"

#include "core/ModConfiguracion.h"
#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/ValorControlVb.h"
#include "platform/vb/Conversiones.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// "On Error Resume Next" de una sentencia.
template <typename F>
void Sentencia(F&& f)
{
    // A body that throws leaves its target with the value it had, so in CalcularPrecio an amount
    // that cannot be read stays at the 0 it started with.
    try {
        f();
    } catch (const vb::VbError&) {
    } catch (const std::exception&) {
    }
}

vb::Variant Moneda(double valor)
{
    // Currency holds four decimals, so each intermediate result is rounded here: 1/3 becomes
    // 0.3333.
    return vb::CCur(vb::Variant(valor));
}

} // namespace

void FrmArtAlta::CalcularPrecio(const QString& Campo, bool Recalcular)
{
    QString campo = Campo;
    bool recalcular = Recalcular;
    // The arguments are now non-const variables, so this picks the overload taking references and
    // does not call itself. Any change to the field name is lost with the local copy.
    CalcularPrecio(campo, recalcular);
}

// Works in two directions. Recalcular, or a change in Costo, gives the price from cost and profit;
// a change in Precio gives the profit from the price. With cost 100, profit 30, rate 21 and tax
// included, the price is 130 × 1.21 = 157.30; going back, 157.30 / 1.21 = 130, which is 30 over
// cost.
void FrmArtAlta::CalcularPrecio(QString& Campo, bool& Recalcular)
{
    vb::Variant C = vb::Variant::FromCurrency(0);
    vb::Variant P = vb::Variant::FromCurrency(0);
    vb::Variant T = vb::Variant::FromCurrency(0);
    vb::Variant M = vb::Variant::FromCurrency(0);
    bool conIva = false;

    Sentencia([&] {
        // A change reported as UTL_P1 follows the Precio path, and the caller sees the new name
        // because Campo is a reference.
        if (Campo.compare(QStringLiteral("UTL_P1"), Qt::CaseInsensitive) == 0)
            Campo = QStringLiteral("Precio");
    });
    Sentencia([&] { C = gUtil->TextoAMoneda(vb::Variant(Caja(QStringLiteral("Costo"))->text())); });
    Sentencia([&] { P = gUtil->TextoAMoneda(vb::Variant(Caja(QStringLiteral("Precio"))->text())); });
    Sentencia([&] { T = gUtil->TextoAMoneda(vb::Variant(Caja(QStringLiteral("TasaIVA"))->text())); });
    Sentencia([&] {
        if (T.currencyRaw() == 0)
            T = gUtil->TextoAMoneda(vb::Variant(Cfg(QStringLiteral("PIVA"))));
    });
    Sentencia([&] {
        conIva = ui::ValorCasilla(Casilla(ChkFields, QStringLiteral("Exento"))) == 0 && PreciosConIva;
    });

    // Precio desde costo y utilidad.
    auto FijarPrecio = [&] {
        Sentencia([&] { P = C + Moneda(vb::CDbl(M * C) / 100); });
        Sentencia([&] {
            if (conIva)
                P = Moneda((vb::CDbl(T) / 100 + 1) * vb::CDbl(P));
        });
        Sentencia([&] { Caja(QStringLiteral("Precio"))->setText(FmtMoneda(vb::CStr(P), -1, false, 0)); });
        // Keeps the amount before formatting, which can differ from the text in the box.
        Sentencia([&] { UltimoPrecio = P; });
    };

    if (Recalcular) {
        Sentencia([&] { M = UtilidadVigente(); });
        // A zero or negative profit leaves the price box untouched.
        if (M.currencyRaw() > 0)
            FijarPrecio();
        return;
    }
    if (Campo.compare(QStringLiteral("Costo"), Qt::CaseInsensitive) == 0) {
        Sentencia([&] { M = UtilidadVigente(); });
        if (M.currencyRaw() > 0)
            FijarPrecio();
    }
    if (Campo.compare(QStringLiteral("Precio"), Qt::CaseInsensitive) == 0) {
        // Utilidad desde el precio (sin IVA cuando corresponde).
        Sentencia([&] {
            if (conIva)
                P = Moneda(vb::CDbl(P) / (vb::CDbl(T) / 100 + 1));
        });
        Sentencia([&] {
            const double costo = vb::CDbl(C);
            // Dividing doubles by zero gives infinity, not an exception, so the error is raised by
            // hand; the assignment is then skipped and M stays at 0.
            if (costo == 0)
                vb::Err_Raise(11, QStringLiteral("División por cero"));
            M = Moneda(vb::CDbl(P * vb::Variant(100)) / costo - 100);
        });
        const vb::Variant exacta = M;
        Sentencia([&] {
            M = gUtil->TextoAMoneda(vb::Variant(FmtMoneda(vb::CStr(M), -1, false, 0)));
            UltimaUtilidad = M;
        });
        Sentencia([&] {
            // A price at or below cost shows 0, but the real figure is kept: cost 100 and net
            // price 80 show "0" while m_utilidadExacta holds -20.
            const QString mostrada = C.currencyRaw() >= P.currencyRaw() ? QStringLiteral("0") : vb::CStr(M);
            Caja(QStringLiteral("Utl_P1"))->setText(mostrada);
            m_utilidadMostrada = gUtil->TextoAMoneda(vb::Variant(mostrada));
            m_utilidadExacta = exacta;
        });
    }
}

vb::Variant FrmArtAlta::UtilidadVigente() const
{
    // La cifra que la caja muestra redondeada vale lo que representa; otra, lo escrito.
    const vb::Variant escrita = gUtil->TextoAMoneda(vb::Variant(Caja(QStringLiteral("Utl_P1"))->text()));
    // Cost 3 and price 4 give 33.3333. If the box shows 33.33, the exact figure brings the price
    // back to 4, while the shown one would give 3.9999.
    return escrita.currencyRaw() == m_utilidadMostrada.currencyRaw() ? m_utilidadExacta : escrita;
}

bool FrmArtAlta::EsAlicuotaIVA(float Alicuota)
{
    for (const char* clave : {"PIVA", "PIVAREC", "PIVADIF", "PIVADIF1", "PIVADIF2"}) {
        const vb::Variant tasa = gUtil->TextoAMoneda(vb::Variant(Cfg(QString::fromLatin1(clave))));
        // Both sides are compared as float: a rate such as 2.1 differs between float and double,
        // so comparing in double would miss it.
        if (static_cast<float>(tasa.toDouble()) == Alicuota)
            return true;
    }
    return false;
}
