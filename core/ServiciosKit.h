#pragma once
// Lo que el núcleo usa del kit de interfaz, que está por encima: la ventana de
// progreso y el estilo común de los formularios. La aplicación (y el arranque
// de las pruebas) registra las implementaciones del kit al empezar.
#include "platform/vb/Variant.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

// Ventana de progreso del proceso (la implementa el kit).
class CartelProgreso
{
public:
    virtual ~CartelProgreso() = default;
    virtual void CartelInicio(const QString& Titulo, bool PermiteCancelar) = 0;
    virtual void CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1,
                               const std::optional<vb::Variant>& l2,
                               const std::optional<vb::Variant>& l3) = 0;
    virtual void CartelCerrar() = 0;
    virtual void Siempre_Visible(bool valor) = 0;
};

using FabricaCartel = std::unique_ptr<CartelProgreso> (*)();
using FuncionAplicarEstilo = void (*)(QWidget* Formulario, bool& EstiloPlano, short EstiloForzado);

// Registro de las implementaciones del kit (una vez, al arrancar).
void RegistrarServiciosKit(FabricaCartel fabrica, FuncionAplicarEstilo aplicarEstilo);

// gCartel: delega en la ventana del kit, creada en el primer uso. Sin kit
// registrado no muestra nada y no informa aborto.
class Cartel
{
public:
    void CartelInicio(const QString& Titulo, bool PermiteCancelar);
    void CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1 = std::nullopt,
                       const std::optional<vb::Variant>& l2 = std::nullopt,
                       const std::optional<vb::Variant>& l3 = std::nullopt);
    void CartelCerrar();
    void Siempre_Visible(bool valor);

private:
    CartelProgreso* Ventana();
    std::unique_ptr<CartelProgreso> m_ventana;
};

// Estilo común de un formulario del núcleo, por medio del kit registrado.
void AplicarEstiloComun(QWidget* Formulario, bool& EstiloPlano, short EstiloForzado);
