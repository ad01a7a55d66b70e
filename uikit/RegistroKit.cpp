/*
 * Hands the core a factory that builds a new Dll_Display per call, plus AplicarEstilo.
 */
#include "uikit/RegistroKit.h"

#include "core/ServiciosKit.h"
#include "uikit/AplicarEstilo.h"
#include "uikit/Dll_Display.h"

void RegistrarKitEnNucleo()
{
    RegistrarServiciosKit([]() -> std::unique_ptr<CartelProgreso> { return std::make_unique<Dll_Display>(); },
                          &AplicarEstilo);
}
