#include "core/ModGlobal.h"
#include "core/ModConfiguracion.h"
#include "database/DB_Dll.h"
#include "database/ModCamposValores.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/kirovex2/VistaPlanilla.h"
#include "platform/reportes/EjecutorReportes.h"
#include "core/ServiciosConsultas.h"
#include "core/ServiciosKit.h"

void ReiniciarGlobalesParaPruebas()
{
    gDBPrincipal.LiberarParaPruebas();
    gDBEstadistica.LiberarParaPruebas();
    gDBRemota.LiberarParaPruebas();
    gDBConsultas.LiberarParaPruebas();
    if (ConsultasDelNucleo* c = ConsultasRegistradas())
        c->LiberarParaPruebas();
    gCartel.LiberarParaPruebas();
    gUtil.LiberarParaPruebas();
    gIni.LiberarParaPruebas();
    gEquipo.LiberarParaPruebas();
    gControles.LiberarParaPruebas();
    gPlanilla.LiberarParaPruebas();
    gReporte.LiberarParaPruebas();

    gUsuarioSistema.clear();
    gPasswordSistema.clear();
    gEsAdministrador = false;
    gSeccionIni.clear();
    gParametroAdicional.clear();
    gClaveValidada.clear();
    gCaja.clear();
    gColorFondo = 0;
    gColorLetra = 0;
    gTimeOut = 0;
    gCancelado = false;
    gConfidencialidad = false;
    ReiniciarCfgMasUsadasParaPruebas();
    ReiniciarConfiguracionParaPruebas();

    gCamposValores.reset();
}
