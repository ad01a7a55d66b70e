#include "core/ModGlobal.h"
#include "core/ModConfiguracion.h"
#include "database/DB_Dll.h"
#include "database/ModCamposValores.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/kirovex2/VistaPlanilla.h"
#include "platform/reportes/EjecutorReportes.h"
#include "core/ServiciosKit.h"

void ReiniciarGlobalesParaPruebas()
{
    gDBPrincipal.LiberarParaPruebas();
    gDBEstadistica.LiberarParaPruebas();
    gDBRemota.LiberarParaPruebas();
    gDBConsultas.LiberarParaPruebas();
    gClsCons.LiberarParaPruebas();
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

template <>
Lib_ClsCons3& ObjetoCompartido<Lib_ClsCons3>::operator()()
{
    if (!m_objeto)
        m_objeto = new Lib_ClsCons3([](const QString& clave, const QString& grupo) {
            QString aux;
            return Cfg(clave, aux, grupo);
        });
    return *m_objeto;
}
