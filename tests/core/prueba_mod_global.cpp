// Objetos compartidos y valores de la sesión.
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/kirovex2/VistaPlanilla.h"
#include "platform/reportes/EjecutorReportes.h"
#include "uikit/Dll_Display.h"

#include <gtest/gtest.h>

namespace {

// The shared objects and session values outlive a test, so they are reset before and after each
// one. That way nothing leaks in from an earlier test or out to a later one.
class Globales : public ::testing::Test
{
protected:
    void SetUp() override { ReiniciarGlobalesParaPruebas(); }
    void TearDown() override { ReiniciarGlobalesParaPruebas(); }
};

TEST_F(Globales, LosObjetosNacenEnSuPrimerUsoYSonUnoSolo)
{
    // Existe only asks, while the call operator and the arrow create the object. These checks must
    // therefore come before any other use.
    EXPECT_FALSE(gDBPrincipal.Existe());
    EXPECT_FALSE(gClsCons.Existe());
    EXPECT_FALSE(gCartel.Existe());
    EXPECT_FALSE(gReporte.Existe());

    DB_Dll& principal = gDBPrincipal();
    EXPECT_TRUE(gDBPrincipal.Existe());
    EXPECT_EQ(&principal, &gDBPrincipal());
    EXPECT_EQ(&principal, gDBPrincipal.operator->());
    // Usar uno no crea los demás.
    EXPECT_FALSE(gDBEstadistica.Existe());

    // Cuatro objetos de datos distintos.
    const DB_Dll* objetos[] = {&gDBPrincipal(), &gDBEstadistica(), &gDBRemota(), &gDBConsultas()};
    // Starting j at i + 1 compares each pair once, six pairs for the four objects.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(objetos[i], objetos[j]);

    // Lo que se escribe en uno se lee en el siguiente uso.
    gDBRemota->gServidor = QStringLiteral("10.0.0.1");
    // The second arrow must reach the object written above, not a fresh one.
    EXPECT_EQ(gDBRemota->gServidor, "10.0.0.1");

    EXPECT_EQ(&gUtil(), &gUtil());
    EXPECT_EQ(&gIni(), &gIni());
    EXPECT_EQ(&gEquipo(), &gEquipo());
    EXPECT_EQ(&gControles(), &gControles());
    EXPECT_EQ(&gPlanilla(), &gPlanilla());
    EXPECT_EQ(&gCartel(), &gCartel());
}

TEST_F(Globales, UnaConsultaAntesDelArranqueEncuentraLaCadenaVacia)
{
    // The arrow creates the object right here, with no start-up code run, and its connection
    // string must be empty rather than undefined.
    EXPECT_TRUE(gClsCons->gConnString.isEmpty());
    EXPECT_TRUE(gReporte->CarpetaBase.isEmpty());
}

TEST_F(Globales, ValoresInicialesYReinicio)
{
    // Used after the fixture's reset and again after the explicit one, so both must lead to the
    // same starting state.
    auto verificarIniciales = [] {
        EXPECT_TRUE(gUsuarioSistema.isEmpty());
        EXPECT_TRUE(gPasswordSistema.isEmpty());
        EXPECT_FALSE(gEsAdministrador);
        EXPECT_TRUE(gSeccionIni.isEmpty());
        EXPECT_TRUE(gParametroAdicional.isEmpty());
        EXPECT_TRUE(gCaja.isEmpty());
        EXPECT_EQ(gColorFondo, 0);
        EXPECT_EQ(gColorLetra, 0);
        EXPECT_EQ(gTimeOut, 0);
        EXPECT_FALSE(gCancelado);
        EXPECT_FALSE(gConfidencialidad);
    };
    verificarIniciales();

    // Each value differs from its initial one, so a variable left out of the reset makes the
    // second check fail.
    gUsuarioSistema = QStringLiteral("ADMIN");
    gPasswordSistema = QStringLiteral("demo");
    gEsAdministrador = true;
    gSeccionIni = QStringLiteral("EQUIPO|USUARIO");
    gParametroAdicional = QStringLiteral("0101");
    gCaja = QStringLiteral("1");
    gColorFondo = 16777215;
    gColorLetra = 255;
    gTimeOut = 45;
    gCancelado = true;
    gConfidencialidad = true;
    gDBPrincipal->gOpenFlag = true;
    gReporte->CarpetaBase = QStringLiteral("/opt/dervola/");

    ReiniciarGlobalesParaPruebas();
    verificarIniciales();
    // Asked before the arrows below, which create new objects and would make Existe answer true.
    EXPECT_FALSE(gDBPrincipal.Existe());
    EXPECT_FALSE(gReporte.Existe());
    EXPECT_FALSE(gDBPrincipal->gOpenFlag);
    EXPECT_TRUE(gReporte->CarpetaBase.isEmpty());
}

} // namespace
