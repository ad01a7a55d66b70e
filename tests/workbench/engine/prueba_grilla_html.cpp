// Página de resultados: celdas, grupos, subtotales, pie, límite de filas, cancelación y plantilla.
#include "core/ModGlobal.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"
#include "platform/vb/Regional.h"
#include "tests/workbench/engine/FilasPrueba.h"
#include "uikit/Lbf_CtrlDisplay.h"
#include "workbench/engine/modHtmlGrid.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using prueba::Filas;
using prueba::Moneda;
using prueba::Texto;

namespace {

const QString kPlantilla = QStringLiteral("<h>{{HEADERS}}</h><r>{{ROWS}}</r><f>{{FOOT}}</f>");

class Grilla : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vb::RestablecerRegional();
        ReiniciarGlobalesParaPruebas();
        ASSERT_TRUE(m_home.isValid());
        m_habiaHome = qEnvironmentVariableIsSet("DERVOLA_HOME");
        m_homeAnterior = qgetenv("DERVOLA_HOME");
        qputenv("DERVOLA_HOME", QFile::encodeName(m_home.path()));
    }
    void TearDown() override
    {
        ReiniciarGlobalesParaPruebas();
        if (m_habiaHome)
            qputenv("DERVOLA_HOME", m_homeAnterior);
        else
            qunsetenv("DERVOLA_HOME");
    }
    QTemporaryDir m_home;
    QByteArray m_homeAnterior;
    bool m_habiaHome = false;
};

// Rubros, artículos e importes: dos grupos, Null que no suma, textos para escapar.
ado::Recordset Rubros()
{
    const vb::Variant fecha = vb::Variant::FromDate(QDate(2024, 1, 31));
    return Filas({{"RUBRO", ado::adVarWChar}, {"ARTICULO", ado::adVarWChar}, {"IMPORTE", ado::adCurrency},
                  {"FECHA", ado::adDBTimeStamp}},
                 {Texto("A"), Texto("x<y"), Moneda(10.5), fecha,                        //
                  Texto("A"), Texto("b&c"), vb::Variant::Null(), fecha,                 //
                  Texto("B"), Texto("\"q\""), Moneda(1234.25), vb::Variant::Null()});
}

TEST_F(Grilla, GruposSubtotalesYPieConTextosEscapados)
{
    ado::Recordset rs = Rubros();
    const QString pagina = ArmarGrillaHtml(rs, kPlantilla, 50000, QStringLiteral("importe , NOEXISTE,"),
                                           QStringLiteral(" rubro "));
    EXPECT_EQ(pagina,
              "<h><th>RUBRO</th><th>ARTICULO</th><th>IMPORTE</th><th>FECHA</th></h><r>"
              "<tr class='grp'><td colspan='4'><b>RUBRO: A</b></td></tr>"
              "<tr><td>A</td><td>x&lt;y</td><td class=\"num\" data-v=\"10.5\">10,5</td>"
              "<td class=\"date\" data-v=\"2024-01-31 00:00:00\">31/01/2024</td></tr>"
              "<tr><td>A</td><td>b&amp;c</td><td class=\"num\"></td>"
              "<td class=\"date\" data-v=\"2024-01-31 00:00:00\">31/01/2024</td></tr>"
              "<tr class='grpTotal'><td><b>Subtotal</b></td><td></td><td class='num'><b>10,50</b></td><td></td></tr>"
              "<tr class='grp'><td colspan='4'><b>RUBRO: B</b></td></tr>"
              "<tr><td>B</td><td>&quot;q&quot;</td><td class=\"num\" data-v=\"1234.25\">1234,25</td>"
              "<td class=\"date\"></td></tr>"
              "<tr class='grpTotal'><td><b>Subtotal</b></td><td></td><td class='num'><b>1.234,25</b></td><td></td></tr>"
              "</r><f><tr><td><b>Total</b></td><td></td><td><b>1.244,75</b></td><td></td></tr></f>");
    EXPECT_TRUE(rs.EOF());
}

TEST_F(Grilla, CasosDeGruposYTotales)
{
    struct Caso
    {
        const char* totales;
        const char* grupos;
        const char* filas;
        const char* pie;
    };
    // Filas: (CANT 2, "x"), (CANT Null, Null), (CANT 3, "X"); Null y "" van juntos, "x" y "X" no.
    const Caso casos[] = {
        // El primer campo es de total: sin rótulo.
        {"CANT", "", "<tr><td class=\"num\" data-v=\"2\">2</td><td>x</td></tr><tr><td class=\"num\"></td><td></td></tr>"
                     "<tr><td class=\"num\" data-v=\"3\">3</td><td>X</td></tr>",
         "<tr><td><b>5,00</b></td><td></td></tr>"},
        // Un total que no es número: pie y subtotales con celdas vacías.
        {"NOMBRE", "NOMBRE",
         "<tr class='grp'><td colspan='2'><b>NOMBRE: x</b></td></tr><tr><td class=\"num\" data-v=\"2\">2</td><td>x</td></tr>"
         "<tr class='grpTotal'><td><b>Subtotal</b></td><td></td></tr>"
         "<tr class='grp'><td colspan='2'><b>NOMBRE: </b></td></tr><tr><td class=\"num\"></td><td></td></tr>"
         "<tr class='grpTotal'><td><b>Subtotal</b></td><td></td></tr>"
         "<tr class='grp'><td colspan='2'><b>NOMBRE: X</b></td></tr><tr><td class=\"num\" data-v=\"3\">3</td><td>X</td></tr>"
         "<tr class='grpTotal'><td><b>Subtotal</b></td><td></td></tr>",
         "<tr><td><b>Total</b></td><td></td></tr>"},
        // Grupos que no nombran columnas: ninguna fila de grupo, un subtotal antes del pie.
        {"CANT", "OTRA", "<tr><td class=\"num\" data-v=\"2\">2</td><td>x</td></tr><tr><td class=\"num\"></td><td></td></tr>"
                         "<tr><td class=\"num\" data-v=\"3\">3</td><td>X</td></tr>"
                         "<tr class='grpTotal'><td class='num'><b>5,00</b></td><td></td></tr>",
         "<tr><td><b>5,00</b></td><td></td></tr>"},
    };
    for (const Caso& c : casos) {
        ado::Recordset rs = Filas({{"CANT", ado::adInteger}, {"NOMBRE", ado::adVarWChar}},
                                  {vb::Variant(2), Texto("x"), vb::Variant::Null(), vb::Variant::Null(), vb::Variant(3),
                                   Texto("X")});
        const QString pagina = ArmarGrillaHtml(rs, kPlantilla, 50000, c.totales, c.grupos);
        EXPECT_EQ(pagina, QStringLiteral("<h><th>CANT</th><th>NOMBRE</th></h><r>") + c.filas
                              + QStringLiteral("</r><f>") + c.pie + QStringLiteral("</f>"))
            << c.totales << " / " << c.grupos;
    }
}

// Las celdas de fecha dicen lo mismo que CStr y Format con cualquier perfil regional.
TEST_F(Grilla, CeldasDeFechaComoCStrYFormat)
{
    const double fechas[] = {vb::FechaOle(QDateTime(QDate(2024, 1, 31), QTime(0, 0))),
                             vb::FechaOle(QDateTime(QDate(2024, 12, 5), QTime(7, 8, 9))),
                             vb::FechaOle(QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59))),
                             vb::FechaOle(QDateTime(QDate(1899, 12, 30), QTime(0, 0))),
                             vb::FechaOle(QDateTime(QDate(812, 3, 4), QTime(12, 0, 30))),
                             vb::FechaOle(QDate(9999, 12, 31)) + 0.99999,
                             -1.25};
    const QString patrones[][2] = {{"dd/mm/yyyy", "hh:mm:ss"}, {"d-m-yy", "h.mm AM/PM"}};
    for (const auto& patron : patrones) {
        vb::Regional().fechaCorta = patron[0];
        vb::Regional().formatoHora = patron[1];
        std::vector<vb::Variant> valores;
        QString esperado;
        for (double f : fechas) {
            const vb::Variant v = vb::Variant::FromDate(f);
            valores.push_back(v);
            esperado += "<tr><td class=\"date\" data-v=\"" + vb::Format(v, "yyyy-mm-dd hh:nn:ss") + "\">"
                        + EscaparHtml(vb::CStr(v)) + "</td></tr>";
        }
        ado::Recordset rs = Filas({{"F", ado::adDBTimeStamp}}, std::move(valores));
        EXPECT_EQ(ArmarGrillaHtml(rs, "{{ROWS}}", 50000, {}, {}), esperado) << patron[0].toStdString();
    }
    vb::RestablecerRegional();
    ado::Recordset rs = Filas({{"F", ado::adDBTimeStamp}}, {vb::Variant::FromDate(fechas[4]), vb::Variant::FromDate(fechas[2])});
    EXPECT_EQ(ArmarGrillaHtml(rs, "{{ROWS}}", 50000, {}, {}),
              "<tr><td class=\"date\" data-v=\"0812-03-04 12:00:30\">04/03/0812 12:00:30</td></tr>"
              "<tr><td class=\"date\" data-v=\"1899-12-30 23:59:59\">23:59:59</td></tr>");
}

TEST_F(Grilla, LosMarcadoresEnLosDatosSeVenTalCual)
{
    ado::Recordset rs = Filas({{"{{ROWS}}", ado::adVarWChar}}, {Texto("{{FOOT}} y {{HEADERS}}")});
    EXPECT_EQ(ArmarGrillaHtml(rs, kPlantilla, 50000, {}, {}),
              "<h><th>{{ROWS}}</th></h><r><tr><td>{{FOOT}} y {{HEADERS}}</td></tr></r><f></f>");
    // Una plantilla con el pie antes de las filas y las filas dos veces.
    ado::Recordset otro = Filas({{"N", ado::adInteger}}, {vb::Variant(7)});
    EXPECT_EQ(ArmarGrillaHtml(otro, "{{FOOT}}|{{ROWS}}|{{ROWS}}|{{HEADERS}}{{FOOT}}", 50000, "N", {}),
              "<tr><td><b>7,00</b></td></tr>|<tr><td class=\"num\" data-v=\"7\">7</td></tr>|"
              "<tr><td class=\"num\" data-v=\"7\">7</td></tr>|<th>N</th><tr><td><b>7,00</b></td></tr>");
}

TEST_F(Grilla, PasadoElLimiteElPieLoAvisa)
{
    for (long filas : {50000L, 50001L}) {
        std::vector<vb::Variant> valores;
        for (long i = 0; i < filas; ++i)
            valores.push_back(vb::Variant(1));
        ado::Recordset rs = Filas({{"N", ado::adInteger}}, std::move(valores));
        const QString pagina = GenerarGrillaHtml(rs, QStringLiteral("/no/existe/grid_tpl.html"), 50000, "N", {});
        EXPECT_EQ(pagina.count(QLatin1String("<tr><td class=\"num\"")), 50000) << filas;
        EXPECT_TRUE(pagina.contains(QLatin1String("<tfoot>\r\n<tr><td><b>50.000,00</b></td></tr>"))) << filas;
        const QString aviso = QStringLiteral(
            "<tr class='aviso'><td colspan='1'>Se muestran las primeras 50.000 filas; la consulta devolvió más. "
            "Los totales suman sólo las filas mostradas.</td></tr>");
        EXPECT_EQ(pagina.contains(aviso), filas > 50000) << filas;
    }
}

TEST_F(Grilla, ElBotonDeCancelarCortaLasFilasConSusTotales)
{
    std::vector<vb::Variant> valores;
    for (int i = 0; i < 500; ++i)
        valores.push_back(vb::Variant(2));
    ado::Recordset rs = Filas({{"N", ado::adInteger}}, std::move(valores));
    gCancelado = false;
    // En la primera pausa (fila 50) se aprieta el botón; la ventana lo informa en la fila 100.
    QTimer apretar;
    QObject::connect(&apretar, &QTimer::timeout, [&apretar] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<Lbf_CtrlDisplay*>(w); v && v->isVisible()) {
                v->CmdDisplayCancelar->click();
                apretar.stop();
            }
    });
    apretar.start(0);
    const QString pagina = GenerarGrillaHtml(rs, AsegurarPlantillaGrid(), 50000, "N", {});
    EXPECT_EQ(pagina.count(QLatin1String("<tr><td class=\"num\"")), 100);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<tr><td><b>200,00</b></td></tr>   <!-- acá va")));
    EXPECT_FALSE(pagina.contains(QLatin1String("aviso")));
    EXPECT_FALSE(rs.EOF());
    EXPECT_TRUE(gCancelado);
}

TEST_F(Grilla, PlantillaEnLaCarpetaDelProgramaYSinElla)
{
    const QString ruta = AsegurarPlantillaGrid();
    EXPECT_EQ(ruta, m_home.path() + QStringLiteral("/grid_tpl.html"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, vb::ACp1252(PlantillaGrid() + QStringLiteral("\r\n")));
    const QStringList lineas = PlantillaGrid().split(QStringLiteral("\r\n"));
    ASSERT_GE(lineas.size(), 16);
    EXPECT_EQ(lineas.mid(0, 5), (QStringList{"<!doctype html>", "<!-- GRID_TPL_VER:1.4 -->",
                                             "<meta http-equiv='X-UA-Compatible' content='IE=edge'>",
                                             "<meta charset='utf-8'>", "<style>"}));
    EXPECT_EQ(lineas.at(10), "tr.grp      { background:#e8f1ff; font-weight:bold; }");
    EXPECT_EQ(lineas.at(18), "tr.sel { background:#fdecc8 !important; } /* fila seleccionada */");
    EXPECT_EQ(lineas.mid(19, 8), (QStringList{"</style>", "<table id='t'><thead><tr>{{HEADERS}}</tr></thead><tbody>",
                                              "{{ROWS}}", "</tbody>", "<tfoot>",
                                              QStringLiteral("{{FOOT}}   <!-- acá va la fila de totales -->"),
                                              "</tfoot>", "</table>"}));
    EXPECT_TRUE(lineas.at(27).startsWith(QLatin1String("<script type='text/javascript'>")));
    EXPECT_EQ(lineas.last(), "</script>");

    // Un archivo cambiado no dura; uno que no se puede leer da la página de la plantilla propia.
    vb::ArchivoTexto::Grabar(ruta, QStringLiteral("roto"));
    EXPECT_EQ(AsegurarPlantillaGrid(), ruta);
    ado::Recordset rs = Filas({{"A", ado::adVarWChar}}, {Texto("v")});
    const QString pagina = GenerarGrillaHtml(rs, m_home.path() + QStringLiteral("/falta/grid_tpl.html"), 10, {}, {});
    EXPECT_TRUE(pagina.startsWith(QLatin1String("<!doctype html>\r\n")));
    EXPECT_TRUE(pagina.contains(QLatin1String("<thead><tr><th>A</th></tr></thead><tbody>\r\n<tr><td>v</td></tr>\r\n")));
}

TEST_F(Grilla, PaginaDeEsperaYPaginaDeCarga)
{
    const QString sinImagen = PaginaEspera(QStringLiteral("Listo para consultar… <b>"), m_home.path() + "/IMAGENES/logo.jpg");
    EXPECT_EQ(sinImagen,
              QStringLiteral("<!doctype html><meta http-equiv='X-UA-Compatible' content='IE=edge'><meta charset='utf-8'>"
                             "<style>body{margin:0;background:#f5f5f5;font:13px Segoe UI,Arial}"
                             ".wrap{min-height:100vh;display:flex;align-items:center;justify-content:center}"
                             ".card{background:#fff;border:1px solid #e6e6e6;border-radius:10px;padding:28px 32px;"
                             "box-shadow:0 2px 12px rgba(0,0,0,.06);text-align:center}"
                             "h1{font-size:18px;margin:8px 0 4px}p{color:#666;margin:0}"
                             "</style><div class='wrap'><div class='card'><h1>Listo para consultar… &lt;b&gt;</h1>"
                             "<p>Usá <b>Ejecutar</b> para ver resultados.</p></div></div>"));
    QFile logo(m_home.path() + "/logo.PNG");
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write("\x89PNG\r\n");
    logo.close();
    EXPECT_EQ(ImagenADataUri(logo.fileName()), "data:image/png;base64,iVBORw0K");
    EXPECT_TRUE(PaginaEspera("Hola", logo.fileName())
                    .contains("<div class='card'><img src='data:image/png;base64,iVBORw0K' "
                              "style='max-width:60%;height:auto;margin:0 0 12px 0;' alt=''><h1>Hola</h1>"));
    EXPECT_EQ(ImagenADataUri(m_home.path() + "/nada.gif"), "");
    EXPECT_EQ(EscaparHtml("a&<>\"'"), "a&amp;&lt;&gt;&quot;'");
    EXPECT_EQ(EscaparTextoHtml("a&<>\"'"), "a&amp;&lt;&gt;\"'");
    EXPECT_TRUE(PaginaLeyendoDatos().startsWith("<html><head><meta charset='utf-8'><style>body{font-family:Segoe UI,Arial;"));
    EXPECT_TRUE(PaginaLeyendoDatos().endsWith("</style></head><body> Leyendo datos&nbsp;<span class='dot'></span><span "
                                              "class='dot'></span><span class='dot'></span></body></html>"));
}

} // namespace
