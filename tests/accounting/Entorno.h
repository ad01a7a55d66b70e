#pragma once
// Base de demostración abierta en gDBPrincipal, como la usa el formulario de asientos.
#include "tests/database/Entorno.h"

#include "accounting/Lbc_Asiento.h"
#include "platform/ui/InteraccionGuionada.h"

class EntornoAsientos : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        PrepararPrincipal();
        gUsuarioSistema = QStringLiteral("ADMIN");
        gDBPrincipal->OpenServerADODB(false, 3, QString(), true, true);
        ASSERT_TRUE(gDBPrincipal->gOpenFlag);
    }

    static void Ejecutar(const QString& sentencia) { gDBPrincipal->gCnn->Execute(sentencia); }
};
