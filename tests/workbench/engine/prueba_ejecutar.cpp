// EJECUTAR sobre la base de demostración, con el navegador sin ventana (la página se lee
// con su guion).
#include "core/ModGlobal.h"
#include "core/ServiciosKit.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/ui/NavegadorWeb.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Formato.h"
#include "tests/database/Entorno.h"
#include "tests/workbench/engine/FormularioPrueba.h"
#include "uikit/RegistroKit.h"
#include "workbench/engine/CacheGlobal.h"
#include "workbench/engine/ModCodigosParametros.h"
#include "workbench/engine/ModEjecutar.h"
#include "workbench/engine/ModExportarExcel.h"
#include "workbench/engine/ModScript.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

class Ejecutar : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        PrepararPrincipal();
        gDBPrincipal->OpenServerADODB(false, 3, QString(), true, true);
        nav = std::make_unique<NavegadorWeb>();
        nav->resize(900, 600);
        nav->show();
        frm.navegador = nav.get();
        nav->BeforeNavigate2 = [this](const QString& url, bool& cancelar) { wbGrid_BeforeNavigate2(frm, url, cancelar); };
    }
    void TearDown() override
    {
        FijarPlazoPagina(0);
        nav.reset();
        EntornoDatos::TearDown();
    }
    QString Guion(const QString& js) { return nav->EvaluarGuion(js); }
    QString Cuerpo() { return Guion(QStringLiteral("document.body.textContent")); }

    FormularioPrueba frm;
    std::unique_ptr<NavegadorWeb> nav;
};

TEST_F(Ejecutar, ScriptEnBlancoSinFilasYErrorDeSintaxis)
{
    frm.script = QStringLiteral("   ");
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral("No hay script para ejecutar")).Estilo(ui::vbOKOnly);
    CmdEjecutar_Click(frm);
    EXPECT_EQ(nav->ReadyState(), 0);

    frm.script = QStringLiteral("SELECT * FROM V_TA_SCRIPT WHERE 1 = 0");
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral("La consulta no devolvió datos.")).Estilo(ui::vbInformation);
    CmdEjecutar_Click(frm);
    EXPECT_EQ(Cuerpo(), QStringLiteral(" Leyendo datos\u00a0"));

    // Un error del servidor: su texto tal cual. El script llega sin pasar por el tratamiento de
    // sentencias del objeto de base: el prefijo "@Admin_" no se quita.
    for (const char* sql : {"SELEC * FRM V_TA_SCRIPT", "SELECT CLAVE FROM [@Admin_V_TA_SCRIPT]"}) {
        QString proveedor;
        try {
            gDBPrincipal->gCnn->Execute(QString::fromLatin1(sql)).Close();
        } catch (const vb::VbError& e) {
            proveedor = e.Description();
        }
        ASSERT_FALSE(proveedor.isEmpty()) << sql;
        frm.script = QString::fromLatin1(sql);
        ui::Guion()
            .EsperarMsgBox(ui::vbOK)
            .Texto(QStringLiteral("Error mostrando consulta: ") + proveedor)
            .Estilo(ui::vbCritical);
        CmdEjecutar_Click(frm);
        EXPECT_EQ(Cuerpo(), QStringLiteral(" Leyendo datos\u00a0"));
    }
    // Por el objeto de base la misma tabla se lee.
    ado::Recordset porLaBase;
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT CLAVE FROM [@Admin_V_TA_SCRIPT]"), porLaBase);
    EXPECT_FALSE(porLaBase.EOF());

    // Un valor que cambiaría la sentencia en un marcador suelto: no corre.
    frm.script = QStringLiteral("SELECT * FROM V_TA_SCRIPT WHERE ID = <P>");
    frm.valores = {QStringLiteral("1) OR (1=1")};
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral(
        "El valor del parámetro ID no es válido: se espera un número o una lista de números o de textos entre "
        "comillas, separados por comas."));
    CmdEjecutar_Click(frm);
}

// Los códigos se guardan alineados ("   1"): el 1 escrito como parámetro encuentra su fila, y el
// esquema se lee de la tabla del script.
TEST_F(Ejecutar, UnCodigoEscritoComoParametroEncuentraSuFila)
{
    frm.script = QStringLiteral("SELECT IDRUBRO, DESCRIPCION FROM V_TA_RUBROS\r\nWHERE IDRUBRO = '<P>'");
    frm.valores = {QStringLiteral("1")};
    CmdEjecutar_Click(frm);
    EXPECT_EQ(Guion(QStringLiteral("Array.from(document.querySelectorAll('#t tbody td')).map(function (c) {"
                                   " return c.textContent; }).join('|')")),
              QStringLiteral("   1|ALMACEN"));

    const AnchoColumna anchos = AnchosDelScript(QStringLiteral("SELECT * FROM V_TA_RUBROS r JOIN V_MA_ARTICULOS a "
                                                               "ON a.IDRUBRO = r.IDRUBRO"));
    EXPECT_EQ(anchos(QStringLiteral("idrubro")), 4);
    EXPECT_EQ(anchos(QStringLiteral("IDARTICULO")), 25);
    EXPECT_EQ(anchos(QStringLiteral("DESCRIPCION")), 0);
    EXPECT_EQ(anchos(QStringLiteral("NOEXISTE")), 0);
}

TEST_F(Ejecutar, ConsultaGuardadaConGruposSubtotalesYPie)
{
    ado::Recordset q = gDBPrincipal->gCnn->Execute(
        QStringLiteral("SELECT sql, CamposTotaliza, CamposGrupo FROM V_TA_SCRIPT WHERE CLAVE = '0101001'"));
    ASSERT_FALSE(q.EOF());
    frm.script = q.Fields[0].Value().toString();
    frm.campos["CAMPOSTOTALIZA"] = q.Fields[1].Value().toString();
    frm.campos["CAMPOSGRUPO"] = q.Fields[2].Value().toString();
    CmdEjecutar_Click(frm);
    ASSERT_EQ(nav->ReadyState(), 4);
    // Cada fila de grupo abre un rubro distinto del anterior; cada subtotal cierra su grupo.
    const QString secuencia = Guion(QStringLiteral(
        "Array.prototype.map.call(document.querySelectorAll('#t tbody tr'), function (r) {"
        " return r.className === 'grp' ? 'G' : r.className === 'grpTotal' ? 'S' : 'd'; }).join('')"));
    ASSERT_FALSE(secuencia.isEmpty());
    EXPECT_TRUE(secuencia.startsWith(u'G')) << secuencia.toStdString();
    EXPECT_TRUE(secuencia.endsWith(u'S')) << secuencia.toStdString();
    EXPECT_EQ(secuencia.count(u'G'), secuencia.count(u'S'));
    EXPECT_FALSE(secuencia.contains(QLatin1String("GS"))) << secuencia.toStdString();
    EXPECT_FALSE(secuencia.contains(QLatin1String("dG"))) << secuencia.toStdString();
    // Textos del primer grupo, su subtotal y el pie, con las sumas del servidor.
    ado::Recordset sumas = gDBPrincipal->gCnn->Execute(QStringLiteral(
        "SELECT Rubro, SUM(Cantidad), SUM(Importe) FROM VTP_VENTASRUBRO GROUP BY Rubro ORDER BY Rubro"));
    ado::Recordset total = gDBPrincipal->gCnn->Execute(
        QStringLiteral("SELECT SUM(Cantidad), SUM(Importe) FROM VTP_VENTASRUBRO"));
    const auto dos = [](const vb::Variant& v) { return vb::Format(v, QStringLiteral("#,##0.00")); };
    EXPECT_EQ(Guion(QStringLiteral("document.querySelector('#t tbody tr.grp').textContent")),
              QStringLiteral("Rubro: ") + vb::CStr(sumas.Fields[0].Value()));
    EXPECT_EQ(Guion(QStringLiteral("document.querySelector('#t tbody tr.grpTotal').textContent")),
              QStringLiteral("Subtotal") + dos(sumas.Fields[1].Value()) + dos(sumas.Fields[2].Value()));
    EXPECT_EQ(Guion(QStringLiteral("document.querySelector('#t tfoot tr').textContent")),
              QStringLiteral("Total") + dos(total.Fields[0].Value()) + dos(total.Fields[1].Value()));
    // El guion de la página tipa y ajusta las columnas y marca la fila en la que se hace clic.
    EXPECT_EQ(Guion(QStringLiteral("Array.prototype.map.call(document.querySelectorAll('#t thead th'),"
                                   " function (h) { return h.getAttribute('data-t'); }).join(',')")),
              "n,s,s,n,n");
    EXPECT_EQ(Guion(QStringLiteral("document.querySelectorAll('#t colgroup col').length")), "5");
    EXPECT_EQ(Guion(QStringLiteral("document.querySelector('#t thead th').style.width")), "137px");
    EXPECT_EQ(Guion(QStringLiteral("var f = document.querySelectorAll('#t tbody tr')[1]; f.className = ' x  ';"
                                   " f.cells[0].click(); document.querySelectorAll('#t tbody tr')[2].click();"
                                   " f.click(); f.className + '|' + document.querySelectorAll('#t tbody tr.sel').length")),
              "x sel|1");
}

// Desde y hasta una fecha y el vendedor como parámetros, agrupado por vendedor y ordenado por
// vendedor y fecha, corrido sólo con las fechas: el orden queda y hay un grupo por vendedor.
TEST_F(Ejecutar, SinElUltimoParametroElOrdenQuedaYHayUnGrupoPorVendedor)
{
    VaciarCacheTipos();
    frm.ElegirTabla(QStringLiteral("VT_VENTAS"));
    frm.seleccionados = {"Fecha", "Comprobante", "Vendedor", "Importe"};
    frm.filtros = {{"Fecha", frm.NombreOperador(">="), "", "Y"},
                   {"Fecha", frm.NombreOperador("<="), "", "Y"},
                   {"Vendedor", frm.NombreOperador("="), "", "Y"}};
    frm.campos["CAMPOSORDENAR"] = QStringLiteral("Vendedor, Fecha");
    frm.campos["CAMPOSGRUPO"] = QStringLiteral("Vendedor");
    frm.campos["CAMPOSTOTALIZA"] = QStringLiteral("Importe");
    CmdSQL_Click(frm);
    ASSERT_EQ(frm.script, "SELECT [Fecha], [Comprobante], [Vendedor], [Importe]\r\nFROM VT_VENTAS where Fecha  >= "
                          "'<P>'\r\n AND Fecha  <= '<P>'\r\n AND Vendedor  = '<P>'  order by Vendedor, Fecha");
    frm.valores = {"01/11/2026", "31/12/2026", ""};
    CmdEjecutar_Click(frm);
    ASSERT_EQ(nav->ReadyState(), 4);
    EXPECT_EQ(Guion(QStringLiteral("Array.prototype.map.call(document.querySelectorAll('#t tbody tr.grp'),"
                                   " function (r) { return r.textContent; }).join('|')")),
              QStringLiteral("Vendedor:    1|Vendedor:    2"));
    VaciarCacheTipos();
}

TEST_F(Ejecutar, UnaPaginaQueNoTerminaEnElPlazoDaElError)
{
    FijarPlazoPagina(1);
    frm.script = QStringLiteral("SELECT CLAVE FROM V_TA_SCRIPT");
    ui::Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("Error mostrando consulta: la página no terminó de cargarse en 1 segundos."))
        .Estilo(ui::vbCritical);
    CmdEjecutar_Click(frm);
    EXPECT_EQ(PlazoPagina(0), 1);
    FijarPlazoPagina(0);
    EXPECT_EQ(PlazoPagina(20'000'000), 30000 + 21 * 6000);
}

// La página escrita se lee sin mostrarse (sin distribuir la tabla en cada tramo leído) y se
// muestra al terminar de cargarse; un navegador oculto sigue oculto.
TEST_F(Ejecutar, LaPaginaEscritaSeMuestraAlTerminarDeCargarse)
{
    MostrarCargando(frm);
    ASSERT_TRUE(nav->page()->isVisible());
    nav->DocumentoAbrir();
    nav->DocumentoEscribir(QStringLiteral("<p>hola</p>"));
    nav->DocumentoCerrar();
    EXPECT_FALSE(nav->page()->isVisible());
    ASSERT_TRUE(nav->EsperarCompleto(30000));
    EXPECT_TRUE(nav->page()->isVisible());
    EXPECT_EQ(Cuerpo(), "hola");

    nav->hide();
    nav->DocumentoAbrir();
    nav->DocumentoEscribir(QStringLiteral("<p>chau</p>"));
    nav->DocumentoCerrar();
    ASSERT_TRUE(nav->EsperarCompleto(30000));
    EXPECT_FALSE(nav->page()->isVisible());
    EXPECT_EQ(Cuerpo(), "chau");
}

// Ventana de progreso que, en la línea pedida, cuenta las filas que el navegador ya tiene.
class CartelQueMira : public CartelProgreso
{
public:
    static inline NavegadorWeb* navegador = nullptr;
    static inline QString linea;
    static inline int filasVistas = -1;

    void CartelInicio(const QString&, bool) override {}
    void CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1, const std::optional<vb::Variant>&,
                       const std::optional<vb::Variant>&) override
    {
        Cancelado = false;
        if (!L1 || L1->toString() != linea)
            return;
        // Lo enviado se lee en otro proceso: se le da un momento.
        QElapsedTimer reloj;
        reloj.start();
        do
            filasVistas = navegador->EvaluarGuion(QStringLiteral("String(document.querySelectorAll('#t tbody tr').length)"))
                              .toInt();
        while (filasVistas == 0 && reloj.elapsed() < 10000);
    }
    void CartelCerrar() override {}
    void Siempre_Visible(bool) override {}
    static std::unique_ptr<CartelProgreso> Crear() { return std::make_unique<CartelQueMira>(); }
    static void SinEstilo(QWidget*, bool&, short) {}
};

// La página llega al navegador mientras se arma: a las 4.000 de 5.000 filas ya muestra las
// primeras; al terminar tiene todas, a la vista.
TEST_F(Ejecutar, LasPrimerasFilasSeVenMientrasSeArmaLaPagina)
{
    CartelQueMira::navegador = nav.get();
    CartelQueMira::linea = QStringLiteral("Procesando filas: 4000");
    CartelQueMira::filasVistas = -1;
    gCartel.LiberarParaPruebas();
    RegistrarServiciosKit(&CartelQueMira::Crear, &CartelQueMira::SinEstilo);
    frm.script = QStringLiteral("WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)\r\n"
                                "SELECT i AS NUMERO, i * 2 AS DOBLE FROM n");
    CmdEjecutar_Click(frm);
    gCartel.LiberarParaPruebas();
    RegistrarKitEnNucleo();
    ASSERT_EQ(nav->ReadyState(), 4);
    EXPECT_GT(CartelQueMira::filasVistas, 0);
    EXPECT_LT(CartelQueMira::filasVistas, 4000);
    EXPECT_EQ(Guion(QStringLiteral("String(document.querySelectorAll('#t tbody tr').length)")), "5000");
    EXPECT_EQ(Guion(QStringLiteral("var f = document.querySelectorAll('#t tbody tr'); f[f.length - 1].cells[1].textContent"
                                   " + '|' + (f[f.length - 1].getBoundingClientRect().height > 0)")),
              "10000|true");
}

TEST_F(Ejecutar, LaGuardaDeNavegacionVuelveALaPaginaDeEspera)
{
    for (const char* url : {"HTTP://", ""}) {
        MostrarCargando(frm);
        ASSERT_EQ(Cuerpo(), QStringLiteral(" Leyendo datos\u00a0"));
        nav->Navigate(QString::fromLatin1(url));
        EXPECT_EQ(Guion(QStringLiteral("document.querySelector('h1').textContent")), QStringLiteral("Listo para consultar…"))
            << url;
        EXPECT_EQ(Guion(QStringLiteral("String(document.querySelectorAll('img').length)")), "0") << url;
    }
    // Cualquier otra dirección sigue.
    for (const char* url : {"about:blank", "https://www.example.com/", "http://x"}) {
        bool cancelar = false;
        wbGrid_BeforeNavigate2(frm, QString::fromLatin1(url), cancelar);
        EXPECT_FALSE(cancelar) << url;
    }
}

// Animaciones de la página que están andando.
const QString kAnimacionesAndando = QStringLiteral(
    "String(document.getAnimations().filter(function (a) { return a.playState === 'running'; }).length)");

// Ventana de progreso y cajas que anotan cuántas animaciones anda la página al abrirse la ventana
// (la lectura empieza) y al mostrarse cada caja (la lectura terminó).
class CartelQueCuenta : public CartelProgreso
{
public:
    static inline NavegadorWeb* navegador = nullptr;
    static inline QStringList registro;

    void CartelInicio(const QString& titulo, bool) override
    {
        registro << titulo + QStringLiteral(":") + navegador->EvaluarGuion(kAnimacionesAndando);
    }
    void CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>&, const std::optional<vb::Variant>&,
                       const std::optional<vb::Variant>&) override
    {
        Cancelado = false;
    }
    void CartelCerrar() override {}
    void Siempre_Visible(bool) override {}
    static std::unique_ptr<CartelProgreso> Crear() { return std::make_unique<CartelQueCuenta>(); }
    static void SinEstilo(QWidget*, bool&, short) {}
};

class GuionQueCuenta : public ui::InteraccionGuionada
{
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override
    {
        CartelQueCuenta::registro << QStringLiteral("caja:") + CartelQueCuenta::navegador->EvaluarGuion(kAnimacionesAndando);
        return InteraccionGuionada::MsgBox(texto, estilo, titulo);
    }
};

// Los puntos de "Leyendo datos" laten mientras se leen las filas; cuando la lectura termina sin
// página de resultados (sin filas, con error, una exportación) el aviso queda, quieto, ya desde
// la caja que lo dice: el programa en reposo no sigue dibujando la página.
TEST_F(Ejecutar, ElAvisoDeLecturaQuedaQuietoCuandoTerminaLaLectura)
{
    ui::EstablecerInteraccion(std::make_unique<GuionQueCuenta>());
    CartelQueCuenta::navegador = nav.get();
    gCartel.LiberarParaPruebas();
    RegistrarServiciosKit(&CartelQueCuenta::Crear, &CartelQueCuenta::SinEstilo);
    struct Caso
    {
        void (*comando)(FormularioMotor&);
        const char* script;
        QStringList cajas;
        QString cartel;
        long resultadoShell = 0; // 2: ningún programa del escritorio abre el libro
    };
    const QString vista = QStringLiteral("procesando vista:3");
    const QString excel = QStringLiteral("Exportando a Excel...:3");
    const Caso casos[] = {
        {&CmdEjecutar_Click, "SELECT * FROM V_TA_SCRIPT WHERE 1 = 0", {QStringLiteral("La consulta no devolvió datos.")}, vista},
        {&CmdEjecutar_Click, "SELEC * FRM V_TA_SCRIPT", {QStringLiteral("Error mostrando consulta: ")}, vista},
        {&CmdExcel_Click, "SELECT CLAVE FROM V_TA_SCRIPT", {QStringLiteral("Exportación finalizada correctamente.")}, excel},
        {&CmdExcel_Click,
         "SELECT CLAVE FROM V_TA_SCRIPT",
         {QString::fromUtf8("Ningún programa del escritorio abre los archivos de planilla (.xlsx)."),
          QStringLiteral("Exportación finalizada correctamente.")},
         excel,
         2},
        {&CmdExcel_Click, "SELECT * FROM V_TA_SCRIPT WHERE 1 = 0", {QStringLiteral("La consulta no devolvió datos.")}, excel},
        {&CmdExcel_Click, "SELEC * FRM V_TA_SCRIPT", {QStringLiteral("Error al exportar a Excel: ")}, excel},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.script) + " " + std::to_string(c.resultadoShell));
        ui::Guion().Limpiar();
        CartelQueCuenta::registro.clear();
        if (c.resultadoShell)
            ui::Guion().EncolarResultadoShell(c.resultadoShell);
        QStringList registro{c.cartel};
        for (const QString& caja : c.cajas) {
            ui::Guion().EsperarMsgBox(ui::vbOK).Contiene(caja);
            registro << QStringLiteral("caja:0");
        }
        frm.script = QString::fromLatin1(c.script);
        c.comando(frm);
        EXPECT_TRUE(ui::Guion().Problemas().isEmpty()) << ui::Guion().Problemas().join("; ").toStdString();
        EXPECT_EQ(CartelQueCuenta::registro, registro);
        EXPECT_EQ(Cuerpo(), QStringLiteral(" Leyendo datos\u00a0"));
        EXPECT_EQ(Guion(kAnimacionesAndando), "0");
        EXPECT_EQ(Guion(QStringLiteral("getComputedStyle(document.querySelector('.dot')).animationName")), "none");
    }
    // La ejecución siguiente que encuentra filas muestra su página.
    frm.script = QStringLiteral("SELECT CLAVE FROM V_TA_SCRIPT WHERE CLAVE = '01'");
    CmdEjecutar_Click(frm);
    EXPECT_EQ(Guion(QStringLiteral("String(document.querySelectorAll('#t tbody tr').length)")), "1");
    gCartel.LiberarParaPruebas();
    RegistrarKitEnNucleo();
}

} // namespace
