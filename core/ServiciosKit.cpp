#include "core/ServiciosKit.h"

namespace {
FabricaCartel gFabricaCartel = nullptr;
FuncionAplicarEstilo gAplicarEstilo = nullptr;
} // namespace

void RegistrarServiciosKit(FabricaCartel fabrica, FuncionAplicarEstilo aplicarEstilo)
{
    gFabricaCartel = fabrica;
    gAplicarEstilo = aplicarEstilo;
}

CartelProgreso* Cartel::Ventana()
{
    if (!m_ventana && gFabricaCartel)
        m_ventana = gFabricaCartel();
    return m_ventana.get();
}

void Cartel::CartelInicio(const QString& Titulo, bool PermiteCancelar)
{
    if (CartelProgreso* v = Ventana())
        v->CartelInicio(Titulo, PermiteCancelar);
}

void Cartel::CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1,
                           const std::optional<vb::Variant>& l2, const std::optional<vb::Variant>& l3)
{
    if (CartelProgreso* v = Ventana())
        v->CartelMostrar(Cancelado, L1, l2, l3);
    else
        Cancelado = false;
}

void Cartel::CartelCerrar()
{
    if (m_ventana)
        m_ventana->CartelCerrar();
}

void Cartel::Siempre_Visible(bool valor)
{
    if (CartelProgreso* v = Ventana())
        v->Siempre_Visible(valor);
}

void AplicarEstiloComun(QWidget* Formulario, bool& EstiloPlano, short EstiloForzado)
{
    if (gAplicarEstilo)
        gAplicarEstilo(Formulario, EstiloPlano, EstiloForzado);
}
