#include "platform/ado/InyeccionFallas.h"

namespace ado {

InyeccionFallas& FallasGlobales()
{
    static InyeccionFallas fallas;
    return fallas;
}

bool EnlacePerdido(std::initializer_list<InyeccionFallas*> fuentes)
{
    for (const InyeccionFallas* f : fuentes)
        if (f && f->enlacePerdido)
            return true;
    return false;
}

bool ConsumirAperturaFallida(std::initializer_list<InyeccionFallas*> fuentes)
{
    for (InyeccionFallas* f : fuentes)
        if (f && f->aperturasFallidas > 0) {
            --f->aperturasFallidas;
            return true;
        }
    return false;
}

std::optional<InyeccionFallas::FallaSentencia> TomarFallaSentencia(std::initializer_list<InyeccionFallas*> fuentes,
                                                                   const QString& texto)
{
    for (InyeccionFallas* f : fuentes) {
        if (!f)
            continue;
        for (auto& falla : f->sentencias) {
            if (falla.veces == 0 || falla.fragmento.isEmpty() || !texto.contains(falla.fragmento, Qt::CaseInsensitive))
                continue;
            if (falla.veces > 0)
                --falla.veces;
            return falla;
        }
    }
    return std::nullopt;
}

} // namespace ado
