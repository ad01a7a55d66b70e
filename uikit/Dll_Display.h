#pragma once
// Ventana de progreso del proceso: la abren las operaciones largas, la
// actualizan a cada unidad de trabajo, le preguntan si el usuario la abortó y
// la cierran al final. Nunca bloquea a quien llama.
//
// El aborto es el texto del botón de cancelar ("Abortado") y dura hasta
// cerrar la ventana: después de apretarlo, cada CartelMostrar informa true
// hasta CartelCerrar; sólo una ventana nueva (CartelInicio) vuelve a false.
#include "core/ServiciosKit.h"
#include "platform/vb/Variant.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <optional>

class Lbf_CtrlDisplay;

class Dll_Display : public CartelProgreso
{
public:
    Dll_Display() = default;
    ~Dll_Display() override;
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Abre la ventana sin bloquear: anima cada 100 ms, pone Titulo como texto
    // de la ventana y muestra el botón de cancelar sólo si PermiteCancelar.
    // Abierta ya, sólo cambia el texto y el botón; líneas y aborto quedan.
    void CartelInicio(const QString& Titulo, bool PermiteCancelar) override;

    // Pone las líneas dadas (Null o un valor sin texto: línea vacía; una línea
    // no dada conserva su texto), repinta (a lo sumo cada 100 ms; entre medio
    // las líneas se pintan con los eventos pendientes), deja en Cancelado si el usuario
    // abortó la ventana y atiende una vez los eventos pendientes.
    void CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1 = std::nullopt,
                       const std::optional<vb::Variant>& l2 = std::nullopt,
                       const std::optional<vb::Variant>& l3 = std::nullopt) override;

    // Intervalo mínimo entre dos repintados forzados (100 ms; 0: a cada llamada).
    static void IntervaloRepintado(int ms) { s_intervaloRepintado = ms; }

    // Detiene la animación, oculta y descarga la ventana. Sin ventana no hace nada.
    void CartelCerrar() override;

    // Propiedad de sólo escritura: true pone la ventana por encima de todas,
    // false la devuelve a las ventanas comunes. No cambia lugar ni tamaño.
    void Siempre_Visible(bool valor) override;

private:
    // La ventana, creada y cargada (oculta) si no existe.
    Lbf_CtrlDisplay* Ventana();

    QPointer<Lbf_CtrlDisplay> m_ventana;
    // Desde el último repintado forzado.
    QElapsedTimer m_repintado;
    static inline int s_intervaloRepintado = 100;
};
