// Evaluador de guiones en JSON: cualquier texto con una interacción que responde todas
// las cajas. Los errores de tipos llegan como errores de VB; el nivel de anidamiento
// vuelve siempre a 0.
//
// Un guion puede multiplicar una variable con cada "set" ([get v, get v, ...]): la salida
// crece como (gets)^(sets). Eso es del lenguaje, no una falla; las entradas donde ese
// producto pasa de 10^5 se saltan para que el fuzzing no termine por falta de memoria.
#include "Comun.h"
#include "articles/form/cJSONScript.h"
#include "platform/ui/Interaccion.h"

#include <cmath>

namespace {

class InteraccionQueResponde : public ui::Interaccion
{
public:
    int MsgBox(const QString&, int estilo, const QString&) override { return ui::RespuestasDeEstilo(estilo).value(0); }
    QString InputBox(const QString& texto, const QString&, const QString& predeterminado) override
    {
        return texto.size() % 2 ? predeterminado : texto.left(16);
    }
    void MostrarModal(QWidget*) override {}
    QString DialogoAbrir(const QString&, const QString&, const QString&, int) override { return {}; }
    QString DialogoGuardar(const QString&, const QString&, const QString&, const QString&, int) override { return {}; }
    QString LeerPortapapeles() override { return {}; }
    void EscribirPortapapeles(const QString&) override {}
    long AbrirConShell(const QString&, const QString&, const QString&, const QString&, int) override
    {
        return ui::ShellCorrecto;
    }
    long IniciarPrograma(const QString&, const QString&, int) override { return 1; }
    void DoEvents() override {}
    void Esperar(int) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ui::EstablecerInteraccion(std::make_unique<InteraccionQueResponde>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const QString texto = fuzz::Texto(datos, largo);
    const qsizetype sets = texto.count(QLatin1String("set"), Qt::CaseInsensitive);
    const qsizetype gets = texto.count(QLatin1String("get"), Qt::CaseInsensitive);
    if (sets > 0 && gets > 1 && std::pow(static_cast<double>(gets), 2.0 * static_cast<double>(sets)) > 1e5)
        return 0;
    cJSONScript guion;
    fuzz::Tolerando([&] { (void)guion.Eval(texto); });
    if (guion.NivelAnidamiento() != 0)
        fuzz::Falla("el nivel de anidamiento no volvió a 0");
    // Una segunda evaluación sobre el mismo evaluador (variables ya fijadas).
    fuzz::Tolerando([&] { (void)guion.Eval(texto); });
    if (guion.NivelAnidamiento() != 0)
        fuzz::Falla("el nivel de anidamiento no volvió a 0 en la segunda evaluación");
    return 0;
}
