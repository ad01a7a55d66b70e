#pragma once
// Base de demostración abierta en gDBPrincipal, como la usa el formulario de asientos.
#include "tests/database/Entorno.h"

#include "accounting/Lbc_Asiento.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/VbError.h"

#include <functional>

// Número del vb::VbError que deja pasar la acción (0 si no falla).
inline long NumeroDeError(const std::function<void()>& accion)
{
    try {
        accion();
    } catch (const vb::VbError& e) {
        return e.Number();
    }
    return 0;
}

class EntornoAsientos : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        AbrirPrincipalComoAdmin();
    }

    static void Ejecutar(const QString& sentencia) { gDBPrincipal->gCnn->Execute(sentencia); }
};
