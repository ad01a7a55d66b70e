#include "core/CfgMasUsadas.h"

#include "core/ColumnasDelArranque.h"
#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Conversiones.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Pasos.h"

#include <QStringList>

#include <cstdlib>

namespace {

// Programas de ventas, comandas, pedidos y facturación que toman CantidadDecimalesVentas.
const QStringList& ProgramasConDecimalesDeVentas()
{
    static const QStringList programas{
        QStringLiteral("RXVENTAS"),      QStringLiteral("RXPOS"),          QStringLiteral("RXPOSTACTIL"),
        QStringLiteral("RXPOSMOSTRADOR"), QStringLiteral("RXPOSDELIVERY"), QStringLiteral("RXPOSRESTO"),
        QStringLiteral("RXCOMANDAS"),    QStringLiteral("RXPEDIDOS"),      QStringLiteral("RXFACTURACION"),
        QStringLiteral("RXFACTURACIONAUTO")};
    return programas;
}

// Colores de la caja con el foco.
const long kColorFondoCorregido = ui::RGB(230, 243, 255);
const long kColorCian = ui::RGB(0, 255, 255);
const long kColorFondoSinValor = ui::RGB(255, 252, 229);

// Reglas de lectura; las comparaciones no distinguen mayúsculas.
bool Si(const QString& valor)
{
    return vb::UCase(valor) == QLatin1String("SI");
}

bool SiSinBlancos(const QString& valor)
{
    return vb::UCase(vb::Trim(valor)) == QLatin1String("SI");
}

// Presente (no en blanco) y distinto de "NO".
bool NoEsNo(const QString& valor)
{
    return !vb::Trim(valor).isEmpty() && vb::UCase(valor) != QLatin1String("NO");
}

// El número con que empieza el texto, como entero de 16 bits (fuera de rango: error 6).
std::int16_t Entero(const QString& valor)
{
    return vb::CInt(vb::Variant(vb::Val(valor)));
}

vb::Variant Importe(const QString& valor)
{
    return gUtil->TextoAMoneda(vb::Variant(valor));
}

std::int32_t Color(const QString& valor)
{
    return vb::CLng(Importe(valor));
}

QString Texto(const vb::Variant& valor)
{
    return vb::CStr(gUtil->ValorNoNulo(valor));
}

} // namespace

bool UsaFacturaProformaConfigurada()
{
    return Si(Cfg(QStringLiteral("UsaFacturaProforma")));
}

void CfgMasUsadas(const QString& Carpeta)
{
    // Cada paso que falla se saltea y sigue el siguiente.
    vb::Pasos pasos(vb::Pasos::IgnorarTodo);

    pasos << [] { std::srand(static_cast<unsigned>(vb::Timer())); };
    pasos << [] { gTablaConfiguracion = QStringLiteral("ta_configuracion"); };
    pasos << [] { CfgCachePrecargarConfiguracion(true); };

    pasos << [] { gMostrarStockenConsultas = Si(Cfg(QStringLiteral("MostrarStockenConsultas"))); };
    pasos << [] { gTituloClientes = vb::Trim(Cfg(QStringLiteral("TituloClientes"))); };
    pasos << [] { gTituloProveedores = vb::Trim(Cfg(QStringLiteral("TituloProveedores"))); };
    pasos << [&] { gArchivoDocTareas = Carpeta + QStringLiteral("CVDOCTareas.cvx"); };
    pasos << [] { gExigeClaveConsultaLike = Si(Cfg(QStringLiteral("EXIGECLAVECONSULTALIKEARTICULOS"))); };
    pasos << [] { gUsaConsultaLike = Si(Cfg(QStringLiteral("UsaConsultaLike"))); };
    pasos << [] { gCantidadDecimales = Cfg(QStringLiteral("CantidadDecimales")); };
    pasos << [] { gConfidencialidad = Si(Cfg(QStringLiteral("SS_CONFIDENCIALIDAD"))); };
    pasos << [] {
        if (!ProgramasConDecimalesDeVentas().contains(vb::UCase(vb::App::EXEName()), Qt::CaseInsensitive))
            return;
        const QString ventas = Cfg(QStringLiteral("CantidadDecimalesVentas"));
        if (vb::Val(ventas) > 0)
            gCantidadDecimales = ventas;
    };

    pasos << [] { gUsaMultilesMonedas = Si(Cfg(QStringLiteral("UsaMultilesMonedas"))); };
    pasos << [] { gUsaFacturaProforma = UsaFacturaProformaConfigurada(); };
    pasos << [] { gUsaCCosto = Si(Cfg(QStringLiteral("USACCOSTO"))); };
    pasos << [] { gUsaStkStockUdKg = Si(Cfg(QStringLiteral("USA_STK_STOCK_UDKG"))); };

    // La fila del usuario.
    ado::Recordset rs;
    QString sentencia;
    bool hayFila = false;
    pasos << [&] {
        sentencia = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ")
            + gDBPrincipal->SQLValue(vb::Variant(gUsuarioSistema), QStringLiteral("'")).toString();
    };
    pasos << [&] {
        gDBPrincipal->AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                     ado::adCmdUnspecified, true);
    };
    pasos << [&] { hayFila = !rs.EOF(); };
    pasos << [&] {
        if (hayFila)
            gUNegocio = Texto(rs.Fields[ta_usuarios::UNegocio].Value());
    };
    pasos << [&] {
        // Null deja el valor de la configuración.
        if (hayFila && gUsaFacturaProforma)
            gUsaFacturaProforma = vb::CBool(rs.Fields[ta_usuarios::VerProforma].Value());
    };
    pasos << [&] {
        if (hayFila)
            gClasePUsa = gUtil->QuitarCaracteres(vb::Trim(vb::CStr(rs.Fields[ta_usuarios::ClasePUsa].Value())),
                                                 QStringLiteral(","));
    };
    pasos << [&] { gDBPrincipal->CierraRecordset(rs); };
    pasos << [] {
        if (gUNegocio.isEmpty())
            gUNegocio = QStringLiteral("   1");
    };

    pasos << [] { gUnidadMedidaM3 = vb::Trim(Cfg(QStringLiteral("UNIDADDEMEDIDA_M3"))); };
    pasos << [] { gUnidadMedidaBL = vb::Trim(Cfg(QStringLiteral("UNIDADDEMEDIDA_BL"))); };
    pasos << [] { gUnidadMedidaKG = vb::Trim(Cfg(QStringLiteral("UNIDADDEMEDIDA_KG"))); };
    pasos << [] { gPeriodo = Entero(Cfg(QStringLiteral("PERIODO"))); };
    pasos << [] { gRazonSocialPorUneg = SiSinBlancos(Cfg(QStringLiteral("RazonSocialPorUneg"))); };
    pasos << [] { gValidaCodigoBarra = SiSinBlancos(Cfg(QStringLiteral("VALIDACODIGOBARRA"))); };

    // Colores de la caja con el foco.
    pasos << [] { gColorFondo = Color(Cfg(QStringLiteral("CFondo"))); };
    pasos << [] { gColorLetra = Color(Cfg(QStringLiteral("CLetra"))); };
    bool iguales = false;
    pasos << [&] { iguales = gColorFondo == gColorLetra; };
    pasos << [&] {
        if (iguales)
            GrabaCfg(QStringLiteral("CFondo"), vb::Variant(kColorFondoCorregido), QString(), false,
                     QStringLiteral("DATOS"), true, false);
    };
    pasos << [&] {
        if (iguales)
            GrabaCfg(QStringLiteral("CLetra"), vb::Variant(0), QString(), false, QStringLiteral("DATOS"), true, false);
    };
    pasos << [&] {
        if (iguales)
            gColorFondo = static_cast<std::int32_t>(kColorFondoCorregido);
    };
    pasos << [] {
        if (gColorFondo == kColorCian)
            gColorFondo = static_cast<std::int32_t>(kColorFondoCorregido);
    };
    pasos << [] {
        if (gColorFondo == 0)
            gColorFondo = static_cast<std::int32_t>(kColorFondoSinValor);
    };

    pasos << [] { gModuloOrdenDeTrabajo = vb::UCase(vb::Trim(Cfg(QStringLiteral("ModuloOrdenDeTrabajo")))) != QLatin1String("NO"); };
    pasos << [] { gVModificaCPrecio = NoEsNo(Cfg(QStringLiteral("V_ModificaCPrecio"))); };
    pasos << [] { gCModificaCPrecio = NoEsNo(Cfg(QStringLiteral("C_ModificaCPrecio"))); };
    pasos << [] { gMaderera = NoEsNo(Cfg(QStringLiteral("MADERERA"))); };
    pasos << [] { gMadTiras = vb::Trim(Cfg(QStringLiteral("MAD_TIRAS"))); };
    pasos << [] { gMadP2 = vb::Trim(Cfg(QStringLiteral("MAD_P2"))); };
    pasos << [] { gMadML = vb::Trim(Cfg(QStringLiteral("MAD_ML"))); };
    pasos << [] { gMadM2 = vb::Trim(Cfg(QStringLiteral("MAD_M2"))); };
    pasos << [] { gMadHojas = vb::Trim(Cfg(QStringLiteral("MAD_HOJAS"))); };
    pasos << [] { gMadMLP2 = vb::Trim(Cfg(QStringLiteral("MAD_ML_P2"))); };
    pasos << [] { gMadM2P2 = vb::Trim(Cfg(QStringLiteral("MAD_M2_P2"))); };
    pasos << [] { gMadMLM2 = vb::Trim(Cfg(QStringLiteral("MAD_ML_M2"))); };
    pasos << [] { gCuentaCtroDist = vb::Trim(Cfg(QStringLiteral("CuentaCtroDist"))); };
    pasos << [] { gMaxDto = Importe(vb::Trim(Cfg(QStringLiteral("MaxDto")))); };
    pasos << [] { gMaxDtoProforma = Importe(vb::Trim(Cfg(QStringLiteral("MaxDtoProforma")))); };
    pasos << [] { gPideClaveStockNeg = NoEsNo(Cfg(QStringLiteral("PideClave_StockNeg"))); };
    pasos << [] { gPideClaveMarkUpBase = NoEsNo(Cfg(QStringLiteral("PideClave_MarkUpBase"))); };
    pasos << [] { gPideClaveLimiteCredito = NoEsNo(Cfg(QStringLiteral("PideClave_LimiteCredito"))); };
    pasos << [] { gSSBloqueoActivo = Si(Cfg(QStringLiteral("SS_BloqueoActivo"))); };
    pasos << [] { gUtilizarFechaDia = Si(Cfg(QStringLiteral("UTILIZARFECHADIA"))); };
    pasos << [] { gLoteAutomaticoING = Si(Cfg(QStringLiteral("AsignacionAutomaticaDeLoteING"))); };
    pasos << [] { gLoteAutomaticoINGOP = Si(Cfg(QStringLiteral("AsignacionAutomaticaDeLoteINGOP"))); };

    // Condición de IVA.
    pasos << [] { gCondIvaEmpresa = Entero(Cfg(QStringLiteral("CONDIVAEMPRESA"))); };
    pasos << [] {
        if (gCondIvaEmpresa == 0)
            gCondIvaEmpresa = Entero(Cfg(QStringLiteral("CONDIVA")));
    };
    pasos << [] {
        QString razonSocial, cuit, inicio, ingresos, condicion, pdv, domicilio;
        DatosEmpresa(gUNegocio, razonSocial, cuit, inicio, ingresos, condicion, pdv, domicilio);
    };
    pasos << [] {
        if (vb::IsNumeric(vb::Variant(gCondicionIvaTexto)))
            gCondIvaEmpresa = vb::CInt(vb::Variant(gCondicionIvaTexto));
    };
    pasos << [] {
        if (gCondIvaEmpresa == 0)
            gCondIvaEmpresa = 1;
    };

    pasos << [] {
        gTopDefault = Cfg(QStringLiteral("Top_Default"));
        if (vb::Trim(gTopDefault).isEmpty())
            gTopDefault = QStringLiteral("1000");
    };

    pasos.Ejecutar();
}

void DatosEmpresa(const QString& UNegocio, QString& RazonSocial, QString& Cuit, QString& InicioActividades,
                  QString& IngresosBrutos, QString& CondicionIva, QString& PDV, QString& Domicilio)
{
    if (!UNegocio.isEmpty()) {
        ado::Recordset rs;
        if (gDBPrincipal->ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), gUtil->FormatoCodigo(vb::Variant(UNegocio)),
                                        QStringLiteral("codigo"), &rs, vb::Variant(short(8)), QString(), true)) {
            RazonSocial = Texto(rs.Fields["razon_social"].Value());
            Cuit = Texto(rs.Fields["Cuit"].Value());
            if (!Cuit.isEmpty()) {
                const QString unidad = vb::Trim(UNegocio);
                InicioActividades = vb::Trim(Cfg(QStringLiteral("INICIO_ACTIVIDADES_UN_") + unidad));
                IngresosBrutos = vb::Trim(Cfg(QStringLiteral("INGRESOS_BRUTOS_UN_") + unidad));
                CondicionIva = vb::Trim(Cfg(QStringLiteral("CONDICIONIVA_UN_") + unidad));
                Domicilio = vb::Trim(Cfg(QStringLiteral("DOMICILIO_UN_") + unidad));
            } else {
                RazonSocial.clear();
                InicioActividades.clear();
                IngresosBrutos.clear();
                CondicionIva.clear();
                Domicilio.clear();
            }
            PDV = vb::Trim(Texto(rs.Fields["PDV"].Value()));
        }
        gDBPrincipal->CierraRecordset(rs);
    }

    // Lo que falta, de la empresa.
    if (RazonSocial.isEmpty())
        RazonSocial = Cfg(QStringLiteral("NOMBRE"));
    if (Cuit.isEmpty())
        Cuit = Cfg(QStringLiteral("cuit"));
    if (CondicionIva.isEmpty())
        CondicionIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    if (InicioActividades.isEmpty())
        InicioActividades = vb::Trim(Cfg(QStringLiteral("INICIOACTIVIDADES")));
    if (IngresosBrutos.isEmpty())
        IngresosBrutos = vb::Trim(Cfg(QStringLiteral("NROINGRESOSBRUTOS")));
    if (Domicilio.isEmpty())
        Domicilio = Cfg(QStringLiteral("CALLE")) + QStringLiteral(" ") + Cfg(QStringLiteral("NUMERO"))
            + QStringLiteral("  ") + Cfg(QStringLiteral("PISO")) + QStringLiteral(" ")
            + Cfg(QStringLiteral("Departamento"));

    gCondicionIvaTexto = CondicionIva;
    if (vb::IsNumeric(vb::Variant(CondicionIva)))
        gCondIvaEmpresa = vb::CInt(vb::Variant(CondicionIva));
}

void ReiniciarCfgMasUsadasParaPruebas()
{
    gMostrarStockenConsultas = false;
    gTituloClientes.clear();
    gTituloProveedores.clear();
    gArchivoDocTareas.clear();
    gExigeClaveConsultaLike = false;
    gUsaConsultaLike = false;
    gCantidadDecimales.clear();
    gUsaMultilesMonedas = false;
    gUsaFacturaProforma = false;
    gUsaCCosto = false;
    gUsaStkStockUdKg = false;
    gUNegocio.clear();
    gClasePUsa.clear();
    gUnidadMedidaM3.clear();
    gUnidadMedidaBL.clear();
    gUnidadMedidaKG.clear();
    gPeriodo = 0;
    gRazonSocialPorUneg = false;
    gValidaCodigoBarra = false;
    gModuloOrdenDeTrabajo = false;
    gVModificaCPrecio = false;
    gCModificaCPrecio = false;
    gMaderera = false;
    gMadTiras.clear();
    gMadP2.clear();
    gMadML.clear();
    gMadM2.clear();
    gMadHojas.clear();
    gMadMLP2.clear();
    gMadM2P2.clear();
    gMadMLM2.clear();
    gCuentaCtroDist.clear();
    gMaxDto = vb::Variant::FromCurrency(0);
    gMaxDtoProforma = vb::Variant::FromCurrency(0);
    gPideClaveStockNeg = false;
    gPideClaveMarkUpBase = false;
    gPideClaveLimiteCredito = false;
    gSSBloqueoActivo = false;
    gUtilizarFechaDia = false;
    gLoteAutomaticoING = false;
    gLoteAutomaticoINGOP = false;
    gCondIvaEmpresa = 0;
    gCondicionIvaTexto.clear();
    gTopDefault.clear();
}
