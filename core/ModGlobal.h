#pragma once
// Objetos compartidos del proceso y valores de la sesión.
//
// Cada objeto compartido se crea la primera vez que se usa (gDBPrincipal(),
// gDBPrincipal->...) y vive hasta el fin del proceso: nadie lo libera ni lo reemplaza.
// Los valores de la sesión se leen y escriben directamente por su nombre.
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

// Los objetos compartidos se declaran con sus clases sin definir: quien los usa incluye
// la cabecera de la clase.
class DB_Dll;
class Cartel;
class EjecutorReportes;
namespace kirovex2 {
class ArchivoIni;
class AyudaControles;
class Funciones;
class InfoSistema;
class VistaPlanilla;
} // namespace kirovex2

// Un objeto del proceso que nace en su primer uso.
template <class T>
class ObjetoCompartido
{
public:
    constexpr ObjetoCompartido() = default;
    ObjetoCompartido(const ObjetoCompartido&) = delete;
    ObjetoCompartido& operator=(const ObjetoCompartido&) = delete;

    T& operator()()
    {
        if (!m_objeto)
            m_objeto = new T();
        return *m_objeto;
    }
    T* operator->() { return &(*this)(); }

    // Ya fue creado.
    bool Existe() const { return m_objeto != nullptr; }

    // Sólo para las pruebas: el próximo uso crea uno nuevo.
    void LiberarParaPruebas()
    {
        delete m_objeto;
        m_objeto = nullptr;
    }

private:
    // No se destruye al terminar el proceso: el fin del proceso libera el objeto y sus conexiones.
    T* m_objeto = nullptr;
};

// ---- Objetos compartidos ----
inline ObjetoCompartido<DB_Dll> gDBPrincipal;     // la conexión de las lecturas y escrituras del sistema
inline ObjetoCompartido<DB_Dll> gDBEstadistica;   // base de estadísticas
inline ObjetoCompartido<DB_Dll> gDBRemota;        // base remota del punto de venta
inline ObjetoCompartido<DB_Dll> gDBConsultas;     // conexión propia de la consulta en lista
inline ObjetoCompartido<Cartel> gCartel;          // ventana de progreso
inline ObjetoCompartido<kirovex2::Funciones> gUtil;
inline ObjetoCompartido<kirovex2::ArchivoIni> gIni;
inline ObjetoCompartido<kirovex2::InfoSistema> gEquipo;
inline ObjetoCompartido<kirovex2::AyudaControles> gControles;
inline ObjetoCompartido<kirovex2::VistaPlanilla> gPlanilla;
inline ObjetoCompartido<EjecutorReportes> gReporte;

// ---- Valores de la sesión (textos vacíos, falsos y ceros al empezar) ----
inline QString gUsuarioSistema;        // usuario de la aplicación
inline QString gPasswordSistema;       // su contraseña
inline bool gEsAdministrador = false;  // columna Administrador del usuario
inline QString gSeccionIni;            // clave del puesto en RX500pr.INI (hasta 50 caracteres)
inline QString gParametroAdicional;    // "@ParametroAdicional" de la línea de comandos
inline QString gClaveValidada;         // código aceptado por la última validación de la cabecera
inline QString gCaja;                  // caja de la sesión
inline std::int32_t gColorFondo = 0;   // color de fondo del cuadro con el foco (24 bits)
inline std::int32_t gColorLetra = 0;   // color de letra (24 bits)
inline std::int16_t gTimeOut = 0;      // segundos de espera de los comandos
inline bool gCancelado = false;        // el usuario abortó la ventana de progreso
inline bool gConfidencialidad = false; // SS_CONFIDENCIALIDAD = "SI"
inline QString gFormatoEtiqueta;       // formato de las etiquetas de balanza (nadie lo asigna)
inline QString gDecimalesEtiqueta;     // decimales de sus importes y cantidades (nadie lo asigna)

// Sólo para las pruebas: libera los objetos y vuelve los valores a su estado inicial.
void ReiniciarGlobalesParaPruebas();

// ---- Configuraciones más usadas (las carga CfgMasUsadas al arrancar) ----
inline bool gMostrarStockenConsultas = false;  // MostrarStockenConsultas = "SI"
inline QString gTituloClientes;                // TituloClientes, sin blancos alrededor
inline QString gTituloProveedores;             // TituloProveedores, sin blancos alrededor
inline QString gArchivoDocTareas;              // carpeta del programa + "CVDOCTareas.cvx"
inline bool gExigeClaveConsultaLike = false;   // EXIGECLAVECONSULTALIKEARTICULOS = "SI"
inline bool gUsaConsultaLike = false;          // UsaConsultaLike = "SI"
inline QString gCantidadDecimales;             // CantidadDecimales tal como se lee
inline bool gUsaMultilesMonedas = false;       // UsaMultilesMonedas = "SI"
inline bool gUsaFacturaProforma = false;       // UsaFacturaProforma = "SI" y verproforma del usuario
inline bool gUsaCCosto = false;                // USACCOSTO = "SI"
inline bool gUsaStkStockUdKg = false;          // USA_STK_STOCK_UDKG = "SI"
inline QString gUNegocio;                      // unidad de negocio del usuario ("   1" si no tiene)
inline QString gClasePUsa;                     // CLASEPUSA del usuario, sin comas
inline QString gUnidadMedidaM3;                // UNIDADDEMEDIDA_M3
inline QString gUnidadMedidaBL;                // UNIDADDEMEDIDA_BL
inline QString gUnidadMedidaKG;                // UNIDADDEMEDIDA_KG
inline std::int16_t gPeriodo = 0;              // PERIODO
inline bool gRazonSocialPorUneg = false;       // RazonSocialPorUneg = "SI"
inline bool gValidaCodigoBarra = false;        // VALIDACODIGOBARRA = "SI"
inline bool gModuloOrdenDeTrabajo = false;     // ModuloOrdenDeTrabajo distinto de "NO"
inline bool gVModificaCPrecio = false;         // V_ModificaCPrecio presente y distinto de "NO"
inline bool gCModificaCPrecio = false;         // C_ModificaCPrecio presente y distinto de "NO"
inline bool gMaderera = false;                 // MADERERA presente y distinto de "NO"
inline QString gMadTiras;                      // MAD_TIRAS
inline QString gMadP2;                         // MAD_P2
inline QString gMadML;                         // MAD_ML
inline QString gMadM2;                         // MAD_M2
inline QString gMadHojas;                      // MAD_HOJAS
inline QString gMadMLP2;                       // MAD_ML_P2
inline QString gMadM2P2;                       // MAD_M2_P2
inline QString gMadMLM2;                       // MAD_ML_M2
inline QString gCuentaCtroDist;                // CuentaCtroDist
inline vb::Variant gMaxDto = vb::Variant::FromCurrency(0);          // MaxDto (importe)
inline vb::Variant gMaxDtoProforma = vb::Variant::FromCurrency(0);  // MaxDtoProforma (importe)
inline bool gPideClaveStockNeg = false;        // PideClave_StockNeg presente y distinto de "NO"
inline bool gPideClaveMarkUpBase = false;      // PideClave_MarkUpBase presente y distinto de "NO"
inline bool gPideClaveLimiteCredito = false;   // PideClave_LimiteCredito presente y distinto de "NO"
inline bool gSSBloqueoActivo = false;          // SS_BloqueoActivo = "SI"
inline bool gUtilizarFechaDia = false;         // UTILIZARFECHADIA = "SI"
inline bool gLoteAutomaticoING = false;        // AsignacionAutomaticaDeLoteING = "SI"
inline bool gLoteAutomaticoINGOP = false;      // AsignacionAutomaticaDeLoteINGOP = "SI"
inline std::int16_t gCondIvaEmpresa = 0;       // condición de IVA de la empresa (1 si no hay)
inline QString gCondicionIvaTexto;             // condición de IVA como texto (DatosEmpresa)
inline QString gTopDefault;                    // Top_Default ("1000" si está en blanco)

// Vuelve a sus valores iniciales las configuraciones más usadas.
void ReiniciarCfgMasUsadasParaPruebas();

