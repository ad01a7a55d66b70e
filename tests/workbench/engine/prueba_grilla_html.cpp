// Página de resultados: celdas, grupos, subtotales, pie, límite de filas, cancelación y plantilla.
#include "core/ModGlobal.h"
#include "demo/BaseTemporal.h"
#include "platform/ado/Connection.h"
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
#include <sqlite3.h>

#include <cmath>
#include <limits>

using prueba::Filas;
using prueba::Moneda;
using prueba::Texto;

namespace {

// Builds result pages from recordsets and compares the HTML with the expected text, both for the
// function that returns one string and for the one that delivers UTF-8 parts. The expected side is
// either written out by hand or put together with the general formatting functions, which serve as
// the reference for the direct cell writers. The fixture restores the regional profile and the
// globals and moves the program folder to a temporary directory. Building a page moves the
// recordset forward, so comparing two builders takes two recordsets with equal data.
const QString kPlantilla = QStringLiteral("<h>{{HEADERS}}</h><r>{{ROWS}}</r><f>{{FOOT}}</f>");

// Gives each test default regional settings, fresh globals and its own program folder, and puts
// the environment variable back afterwards.
class Grilla : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vb::RestablecerRegional();
        ReiniciarGlobalesParaPruebas();
        ASSERT_TRUE(m_home.isValid());
        // Kept apart from the value because qgetenv returns an empty array both for a variable
        // that is not set and for one set to nothing, and TearDown has to tell them apart.
        m_habiaHome = qEnvironmentVariableIsSet("DERVOLA_HOME");
        m_homeAnterior = qgetenv("DERVOLA_HOME");
        qputenv("DERVOLA_HOME", QFile::encodeName(m_home.path()));
    }
    void TearDown() override
    {
        ReiniciarGlobalesParaPruebas();
        // A variable that did not exist is removed again; setting it to empty would leave the
        // process different from how it was.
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
    // One date shared by the first two records; the third has Null there, to see an empty date
    // cell.
    const vb::Variant fecha = vb::Variant::FromDate(QDate(2024, 1, 31));
    // Values go record after record, four at a time in the order of the columns. Both records of
    // rubro A are together because a group changes when the value changes from one row to the
    // next.
    return Filas({{"RUBRO", ado::adVarWChar}, {"ARTICULO", ado::adVarWChar}, {"IMPORTE", ado::adCurrency},
                  {"FECHA", ado::adDBTimeStamp}},
                 {Texto("A"), Texto("x<y"), Moneda(10.5), fecha,                        //
                  Texto("A"), Texto("b&c"), vb::Variant::Null(), fecha,                 //
                  Texto("B"), Texto("\"q\""), Moneda(1234.25), vb::Variant::Null()});
}

TEST_F(Grilla, GruposSubtotalesYPieConTextosEscapados)
{
    ado::Recordset rs = Rubros();
    // The lists are written untidily on purpose: other case, blanks around the names, a column
    // that does not exist and a trailing comma. They must still find IMPORTE and RUBRO.
    const QString pagina = ArmarGrillaHtml(rs, kPlantilla, 50000, QStringLiteral("importe , NOEXISTE,"),
                                           QStringLiteral(" rubro "));
    // Group A adds 10.5 and a Null, which contributes nothing: 10,50. Group B gives 1.234,25 and
    // the foot 1.244,75. A cell shows the plain text of the number without thousands separator,
    // 1234,25, and carries in data-v a form that does not depend on the regional profile, 1234.25;
    // subtotals and totals use two decimals and the separator.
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
    // The page consumes the recordset down to the end.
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
        // Made again for each case, because the previous page left its recordset at the end.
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
    // Awkward points of the date scale: midnight, a full date and time, day zero with and without
    // time, a year of three digits and the last second of year 9999. In -1.25 the whole part
    // counts days back and the fraction still goes forward, so it is 29/12/1899 at 06:00.
    const double fechas[] = {vb::FechaOle(QDateTime(QDate(2024, 1, 31), QTime(0, 0))),
                             vb::FechaOle(QDateTime(QDate(2024, 12, 5), QTime(7, 8, 9))),
                             vb::FechaOle(QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59))),
                             vb::FechaOle(QDateTime(QDate(1899, 12, 30), QTime(0, 0))),
                             vb::FechaOle(QDateTime(QDate(812, 3, 4), QTime(12, 0, 30))),
                             vb::FechaOle(QDate(9999, 12, 31)) + 0.99999,
                             -1.25};
    // The second pattern changes order, separators and year length and uses a twelve-hour clock,
    // so a cell with a fixed layout would not pass.
    const QString patrones[][2] = {{"dd/mm/yyyy", "hh:mm:ss"}, {"d-m-yy", "h.mm AM/PM"}};
    for (const auto& patron : patrones) {
        vb::Regional().fechaCorta = patron[0];
        vb::Regional().formatoHora = patron[1];
        std::vector<vb::Variant> valores;
        QString esperado;
        for (double f : fechas) {
            const vb::Variant v = vb::Variant::FromDate(f);
            valores.push_back(v);
            // The visible text follows the regional profile through CStr, while data-v keeps one
            // fixed layout through Format. The expected row is put together with those same
            // functions.
            esperado += "<tr><td class=\"date\" data-v=\"" + vb::Format(v, "yyyy-mm-dd hh:nn:ss") + "\">"
                        + EscaparHtml(vb::CStr(v)) + "</td></tr>";
        }
        ado::Recordset rs = Filas({{"F", ado::adDBTimeStamp}}, std::move(valores));
        // A template made of the rows marker alone returns the rows and nothing else to compare.
        EXPECT_EQ(ArmarGrillaHtml(rs, "{{ROWS}}", 50000, {}, {}), esperado) << patron[0].toStdString();
    }
    vb::RestablecerRegional();
    // These two are written by hand with the default profile, so an error shared by the page and
    // CStr would also show. The date of day zero has no day to display and is seen as a time
    // alone.
    ado::Recordset rs = Filas({{"F", ado::adDBTimeStamp}}, {vb::Variant::FromDate(fechas[4]), vb::Variant::FromDate(fechas[2])});
    EXPECT_EQ(ArmarGrillaHtml(rs, "{{ROWS}}", 50000, {}, {}),
              "<tr><td class=\"date\" data-v=\"0812-03-04 12:00:30\">04/03/0812 12:00:30</td></tr>"
              "<tr><td class=\"date\" data-v=\"1899-12-30 23:59:59\">23:59:59</td></tr>");
}

TEST_F(Grilla, LosMarcadoresEnLosDatosSeVenTalCual)
{
    // The column name and the value are themselves markers. Text already inserted must not be
    // searched again, or the rows would end up inside the header.
    ado::Recordset rs = Filas({{"{{ROWS}}", ado::adVarWChar}}, {Texto("{{FOOT}} y {{HEADERS}}")});
    EXPECT_EQ(ArmarGrillaHtml(rs, kPlantilla, 50000, {}, {}),
              "<h><th>{{ROWS}}</th></h><r><tr><td>{{FOOT}} y {{HEADERS}}</td></tr></r><f></f>");
    // Una plantilla con el pie antes de las filas y las filas dos veces.
    ado::Recordset otro = Filas({{"N", ado::adInteger}}, {vb::Variant(7)});
    // Repeated markers are filled in each place, and the foot can come before the rows although
    // its total is known after reading them. N is the first column and is totalled, so its sum
    // takes the place of the "Total" label.
    EXPECT_EQ(ArmarGrillaHtml(otro, "{{FOOT}}|{{ROWS}}|{{ROWS}}|{{HEADERS}}{{FOOT}}", 50000, "N", {}),
              "<tr><td><b>7,00</b></td></tr>|<tr><td class=\"num\" data-v=\"7\">7</td></tr>|"
              "<tr><td class=\"num\" data-v=\"7\">7</td></tr>|<th>N</th><tr><td><b>7,00</b></td></tr>");
}

TEST_F(Grilla, PasadoElLimiteElPieLoAvisa)
{
    // The limit itself and one row more: the notice must appear with the second and not with the
    // first.
    for (long filas : {50000L, 50001L}) {
        std::vector<vb::Variant> valores;
        for (long i = 0; i < filas; ++i)
            valores.push_back(vb::Variant(1));
        ado::Recordset rs = Filas({{"N", ado::adInteger}}, std::move(valores));
        // The path does not exist, so the page comes from the built-in template.
        const QString pagina = GenerarGrillaHtml(rs, QStringLiteral("/no/existe/grid_tpl.html"), 50000, "N", {});
        EXPECT_EQ(pagina.count(QLatin1String("<tr><td class=\"num\"")), 50000) << filas;
        // The records hold a 1, so the sum is also the count of rows added: 50.000,00 in both
        // cases, because row 50,001 is left out of the total.
        EXPECT_TRUE(pagina.contains(QLatin1String("<tfoot>\r\n<tr><td><b>50.000,00</b></td></tr>"))) << filas;
        const QString aviso = QStringLiteral(
            "<tr class='aviso'><td colspan='1'>Se muestran las primeras 50.000 filas; la consulta devolvió más. "
            "Los totales suman sólo las filas mostradas.</td></tr>");
        // This notice goes in the foot, as a row across the columns; the next check looks for the
        // one above the table.
        EXPECT_EQ(pagina.contains(aviso), filas > 50000) << filas;
        EXPECT_EQ(pagina.contains(QLatin1String("<div class='aviso'>Se muestran las primeras 50.000 filas;")),
                  filas > 50000)
            << filas;
    }
}

// Con más filas que las que entran, el aviso del límite está también arriba, antes de la
// tabla, y se ve al abrir la página; cuentan las filas desde la fila actual del recordset.
TEST_F(Grilla, ConFilasDeMasElAvisoVaTambienArribaDeLaTabla)
{
    const QString aviso = QStringLiteral(
        "Se muestran las primeras 2 filas; la consulta devolvió más. Los totales suman sólo las filas mostradas.");
    struct Caso
    {
        int filas;
        int salteadas;
        bool aviso;
    };
    // With a limit of 2, what counts is the rows left from the current one: 3 rows with 1 skipped
    // leave 2 and fit, while 4 with 1 skipped leave 3 and bring the notice.
    for (const Caso& c : {Caso{3, 0, true}, Caso{2, 0, false}, Caso{3, 1, false}, Caso{4, 1, true}}) {
        std::vector<vb::Variant> valores;
        for (int i = 0; i < c.filas; ++i)
            valores.push_back(vb::Variant(i));
        ado::Recordset rs = Filas({{"N", ado::adInteger}}, std::move(valores));
        // The page starts at the current record and does not go back to the first.
        for (int i = 0; i < c.salteadas; ++i)
            rs.MoveNext();
        const QString pagina = ArmarGrillaHtml(rs, PlantillaGrid(), 2, {}, {});
        SCOPED_TRACE(QStringLiteral("%1 filas, %2 salteadas").arg(c.filas).arg(c.salteadas).toStdString());
        EXPECT_EQ(pagina.contains(QStringLiteral("</style>\r\n<div class='aviso'>") + aviso
                                  + QStringLiteral("</div>\r\n<table id='t'><thead>")),
                  c.aviso);
        // Twice when there are rows to spare: above the table and in the foot.
        EXPECT_EQ(pagina.count(aviso), c.aviso ? 2 : 0);
        // One comparison for both cases. With a notice, its first position must come before the
        // header cell; without one, indexOf returns -1, which is less than 0.
        EXPECT_LT(pagina.indexOf(aviso), c.aviso ? pagina.indexOf(QLatin1String("<th>N</th>")) : 0);
    }
}

TEST_F(Grilla, ElBotonDeCancelarCortaLasFilasConSusTotales)
{
    std::vector<vb::Variant> valores;
    for (int i = 0; i < 500; ++i)
        valores.push_back(vb::Variant(2));
    ado::Recordset rs = Filas({{"N", ado::adInteger}}, std::move(valores));
    // A global that the cancellation leaves set, so it starts from a known value.
    gCancelado = false;
    // En la primera pausa (fila 50) se aprieta el botón; la ventana lo informa en la fila 100.
    QTimer apretar;
    // The window is created inside the call under test, so there is no pointer to it beforehand.
    // The timer looks for it among the top-level windows and stops itself after the click, which
    // keeps it from pressing again.
    QObject::connect(&apretar, &QTimer::timeout, [&apretar] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<Lbf_CtrlDisplay*>(w); v && v->isVisible()) {
                v->CmdDisplayCancelar->click();
                apretar.stop();
            }
    });
    // An interval of 0 fires as soon as events are processed. The call below does not return in
    // between, so that happens in the pauses it makes to attend to its window.
    apretar.start(0);
    const QString pagina = GenerarGrillaHtml(rs, AsegurarPlantillaGrid(), 50000, "N", {});
    // The click comes at row 50 and is noticed at the next pause, so 100 rows are written; at 2
    // each, the foot says 200,00.
    EXPECT_EQ(pagina.count(QLatin1String("<tr><td class=\"num\"")), 100);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<tr><td><b>200,00</b></td></tr>   <!-- acá va")));
    // A cancelled page is not one that passed the limit, so it carries no notice.
    EXPECT_FALSE(pagina.contains(QLatin1String("aviso")));
    // The remaining records are left unread, and gCancelado lets the caller know why.
    EXPECT_FALSE(rs.EOF());
    EXPECT_TRUE(gCancelado);
}

TEST_F(Grilla, PlantillaEnLaCarpetaDelProgramaYSinElla)
{
    // Writes the template into the folder that the environment variable names and returns its
    // path, here the temporary one.
    const QString ruta = AsegurarPlantillaGrid();
    EXPECT_EQ(ruta, m_home.path() + QStringLiteral("/grid_tpl.html"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Bytes are compared and not text, because the file is saved in Windows-1252: the "á" of the
    // foot comment takes one byte there and two in UTF-8. The file also has one line ending more
    // than the string.
    EXPECT_EQ(bytes, vb::ACp1252(PlantillaGrid() + QStringLiteral("\r\n")));
    const QStringList lineas = PlantillaGrid().split(QStringLiteral("\r\n"));
    ASSERT_GE(lineas.size(), 16);
    // The first lines are compared literally, version mark included, so a change of template has
    // to be repeated here.
    EXPECT_EQ(lineas.mid(0, 5), (QStringList{"<!doctype html>", "<!-- GRID_TPL_VER:1.4 -->",
                                             "<meta http-equiv='X-UA-Compatible' content='IE=edge'>",
                                             "<meta charset='utf-8'>", "<style>"}));
    EXPECT_EQ(lineas.at(10), "tr.grp      { background:#e8f1ff; font-weight:bold; }");
    EXPECT_EQ(lineas.at(18), "tr.sel { background:#fdecc8 !important; } /* fila seleccionada */");
    // The tags sit on lines of their own, which is what the pages above depend on when they look
    // for a line break after <tfoot> or <tbody>.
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
    // The folder "falta" does not exist, so reading fails and the built-in template takes over.
    const QString pagina = GenerarGrillaHtml(rs, m_home.path() + QStringLiteral("/falta/grid_tpl.html"), 10, {}, {});
    EXPECT_TRUE(pagina.startsWith(QLatin1String("<!doctype html>\r\n")));
    EXPECT_TRUE(pagina.contains(QLatin1String("<thead><tr><th>A</th></tr></thead><tbody>\r\n<tr><td>v</td></tr>\r\n")));
}

TEST_F(Grilla, PaginaDeEsperaYPaginaDeCarga)
{
    // The image is missing, so the card has no img tag, and the title is escaped: <b> is shown as
    // text.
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
    // Six bytes, two full groups of three, so the base64 text has eight characters and no padding.
    // There is no need for a valid picture, since the content is encoded without being drawn.
    logo.write("\x89PNG\r\n");
    logo.close();
    // The extension is in capitals and the type still comes out as image/png.
    EXPECT_EQ(ImagenADataUri(logo.fileName()), "data:image/png;base64,iVBORw0K");
    EXPECT_TRUE(PaginaEspera("Hola", logo.fileName())
                    .contains("<div class='card'><img src='data:image/png;base64,iVBORw0K' "
                              "style='max-width:60%;height:auto;margin:0 0 12px 0;' alt=''><h1>Hola</h1>"));
    // A file that cannot be read gives an empty text, which is how the waiting page knows to leave
    // the image out.
    EXPECT_EQ(ImagenADataUri(m_home.path() + "/nada.gif"), "");
    // The two functions differ in the double quote, which matters inside an attribute. Neither
    // changes the apostrophe, so attributes with data, such as data-v, must be delimited by double
    // quotes.
    EXPECT_EQ(EscaparHtml("a&<>\"'"), "a&amp;&lt;&gt;&quot;'");
    EXPECT_EQ(EscaparTextoHtml("a&<>\"'"), "a&amp;&lt;&gt;\"'");
    EXPECT_TRUE(PaginaLeyendoDatos().startsWith("<html><head><meta charset='utf-8'><style>body{font-family:Segoe UI,Arial;"));
    EXPECT_TRUE(PaginaLeyendoDatos().endsWith("</style></head><body> Leyendo datos&nbsp;<span class='dot'></span><span "
                                              "class='dot'></span><span class='dot'></span></body></html>"));
}

// ---- La página en bytes ----

std::vector<QByteArray> Partes(ado::Recordset& rs, const QString& plantilla, long maxRows, const QString& totales,
                               const QString& grupos, const AvanceGrilla& avance = {})
{
    std::vector<QByteArray> partes;
    // The view does not own its bytes, so each part is copied before the call that delivers it
    // returns.
    ArmarGrillaUtf8(rs, plantilla, maxRows, totales, grupos, avance,
                    [&](QByteArrayView parte) { partes.emplace_back(parte.toByteArray()); });
    return partes;
}

// Rubros de 100 filas con importes y descripciones para escapar; `filas` en total.
ado::Recordset Articulos(int filas)
{
    // The accents, the € sign and the characters to escape make bytes, characters and escaped
    // length differ, so a size counted in the wrong unit would show.
    std::vector<vb::Variant> valores;
    for (int i = 0; i < filas; ++i) {
        // Whole division puts a hundred consecutive rows in each rubro: rows 0 to 99 are in 0 and
        // row 100 starts 1.
        valores.push_back(vb::Variant(QStringLiteral("Rubro ñ %1").arg(i / 100)));
        valores.push_back(vb::Variant(QStringLiteral("Artículo <%1> & \"más\" €").arg(i)));
        // Currency is given in ten-thousandths. Row 0 is -50000, that is -5; row 1 is -37655,
        // -3,7655; from row 5 on the amounts are positive.
        valores.push_back(vb::Variant::FromCurrency(i * 12345LL - 50000));
    }
    return Filas({{"RUBRO", ado::adVarWChar}, {"DESCRIPCION", ado::adVarWChar}, {"IMPORTE", ado::adCurrency}},
                 std::move(valores));
}

// Las partes unidas son la página de texto en UTF-8: la primera llega hasta antes de la
// primera fila, las de filas pasan de 60.000 bytes y terminan en una fila, la última cierra
// la plantilla. Con grupos y totales, con el aviso del límite y con la cancelación.
TEST_F(Grilla, LasPartesUnidasSonLaPaginaEnUtf8)
{
    struct Caso
    {
        const char* nombre;
        int filas;
        long maxRows;
        const char* grupos;
        long cancelarEn; // fila antes de la cual se cancela; 0 nunca
        bool aviso;
    };
    const Caso casos[] = {
        {"grupos y totales", 2000, 50000, "RUBRO", 0, false},
        {"límite", 1501, 1500, "", 0, true},
        {"cancelado", 2000, 50000, "RUBRO", 1234, false},
    };
    const QString plantilla = PlantillaGrid();
    const qsizetype marca = plantilla.indexOf(QLatin1String("{{ROWS}}"));
    // What the first part must contain: the template up to the rows marker, with the headers
    // already in place.
    QString cabeza = plantilla.left(marca);
    cabeza.replace(QLatin1String("{{HEADERS}}"), QLatin1String("<th>RUBRO</th><th>DESCRIPCION</th><th>IMPORTE</th>"));
    // The closing of the template from </tfoot> on. The foot before it varies with the case and is
    // checked through the comparison with the whole page.
    const QByteArray cola = plantilla.mid(plantilla.indexOf(QLatin1String("</tfoot>"))).toUtf8();
    for (const Caso& c : casos) {
        long preguntas = 0;
        AvanceGrilla avance;
        // Asked once before each row. With 1234, the answers for rows 0 to 1233 are no and the
        // next is yes, so 1234 rows are written. With 0 the counter is not even touched.
        avance.cancelado = [&] { return c.cancelarEn > 0 && preguntas++ == c.cancelarEn; };
        ado::Recordset rs = Articulos(c.filas);
        const std::vector<QByteArray> partes = Partes(rs, plantilla, c.maxRows, "IMPORTE", c.grupos, avance);
        // Both builders share the counter through the lambda, so it goes back to zero for the
        // second one to cancel at the same row.
        preguntas = 0;
        ado::Recordset otro = Articulos(c.filas);
        const QString pagina = ArmarGrillaHtml(otro, plantilla, c.maxRows, "IMPORTE", c.grupos, avance);

        // The head, at least two parts of rows and the closing. With fewer, the indexes below
        // would not exist, hence an ASSERT.
        ASSERT_GE(partes.size(), 4u) << c.nombre;
        // Con filas de más, el aviso va arriba de la tabla desde la primera parte.
        QString cabezaCaso = cabeza;
        if (c.aviso)
            cabezaCaso.replace(QLatin1String("<table id='t'>"),
                               QStringLiteral("<div class='aviso'>Se muestran las primeras 1.500 filas; la consulta "
                                              "devolvió más. Los totales suman sólo las filas mostradas.</div>\r\n"
                                              "<table id='t'>"));
        EXPECT_EQ(partes.front(), cabezaCaso.toUtf8()) << c.nombre;
        // An empty list of groups starts with the null character, so the test on its first
        // character chooses between a group heading and a plain row.
        EXPECT_TRUE(partes[1].startsWith(*c.grupos ? "<tr class='grp'><td colspan='3'><b>RUBRO: Rubro ñ 0</b>"
                                                   : "<tr><td>Rubro ñ 0</td>"))
            << c.nombre;
        QByteArray unidas;
        for (size_t i = 0; i < partes.size(); ++i) {
            if (i > 0 && i + 1 < partes.size()) {
                // A part is sent when it passes 60,000 bytes, and it is cut at the end of a row.
                // The head is exempt, and so is the last part, which takes the rows left over
                // together with the foot.
                EXPECT_GT(partes[i].size(), 60000) << c.nombre << " " << i;
                EXPECT_LT(partes[i].size(), 61000) << c.nombre << " " << i;
                EXPECT_TRUE(partes[i].endsWith("</tr>")) << c.nombre << " " << i;
            }
            unidas += partes[i];
        }
        EXPECT_TRUE(partes.back().endsWith(cola)) << c.nombre;
        EXPECT_EQ(unidas, pagina.toUtf8()) << c.nombre;
        EXPECT_EQ(pagina.contains(QLatin1String("<tr class='aviso'>")), c.aviso) << c.nombre;
        // A cancellation decides the count if there is one; otherwise it is the smaller of rows
        // and limit: 1,501 rows with a limit of 1,500 give 1,500.
        const long tomadas = c.cancelarEn ? c.cancelarEn : std::min<long>(c.filas, c.maxRows);
        // Group headings start with <tr class=, so this text counts data rows alone.
        EXPECT_EQ(pagina.count(QLatin1String("<tr><td>Rubro")), tomadas) << c.nombre;
    }
}

// Una plantilla con marcadores repetidos o fuera de orden da la página en una sola parte.
TEST_F(Grilla, PlantillaRaraEnUnaSolaParte)
{
    ado::Recordset rs = Articulos(1000);
    // A thousand of these rows take more than the 60,000 bytes of a normal part, so getting one
    // part is due to the template and not to a small page. With the foot ahead of the rows, the
    // total is needed before anything can be sent.
    const std::vector<QByteArray> partes = Partes(rs, "{{FOOT}}|{{ROWS}}|{{ROWS}}", 50000, "IMPORTE", {});
    ado::Recordset otro = Articulos(1000);
    ASSERT_EQ(partes.size(), 1u);
    EXPECT_EQ(partes.front(), ArmarGrillaHtml(otro, "{{FOOT}}|{{ROWS}}|{{ROWS}}", 50000, "IMPORTE", {}).toUtf8());
}

// Cada fila de `rs` como la escriben las funciones generales (TextoNoNulo, ValorOrdenCampo,
// EscaparHtml), en UTF-8.
QByteArray FilasGenerales(ado::Recordset& rs)
{
    QString filas;
    for (; !rs.EOF(); rs.MoveNext()) {
        filas += QLatin1String("<tr>");
        for (int i = 0; i < rs.Fields.Count(); ++i) {
            ado::Field& f = rs.Fields[i];
            QString texto, orden;
            // A value that cannot be converted does not stop the page. The cell keeps what was
            // obtained before the failure: if the sort value is what fails, the text remains and
            // data-v is left out.
            try {
                texto = TextoNoNulo(f.Value());
                orden = ValorOrdenCampo(f);
            } catch (const std::exception&) {
            }
            // Asked outside the try because it goes by the field: a Null number still has its
            // class, as the empty "num" cells above show.
            const QString clase = ClaseCssCampo(f);
            filas += QLatin1String("<td");
            if (!clase.isEmpty())
                filas += QLatin1String(" class=\"") + clase + u'"';
            if (!orden.isEmpty())
                filas += QLatin1String(" data-v=\"") + EscaparHtml(orden) + u'"';
            filas += u'>' + EscaparHtml(texto) + QLatin1String("</td>");
        }
        filas += QLatin1String("</tr>");
    }
    return filas.toUtf8();
}

// The regional settings that affect a cell: the two separators and the date and time patterns.
struct Perfil
{
    const char* nombre;
    QChar decimal;
    QChar miles;
    const char* fecha;
    const char* hora;
};
// The third profile has separators that take two bytes each in UTF-8, so a writer that stores the
// decimal separator in a single byte would fail with it.
const Perfil kPerfiles[] = {
    {"por omisión", u',', u'.', "dd/mm/yyyy", "hh:mm:ss"},
    {"punto decimal", u'.', u',', "mm/dd/yyyy", "h:mm:ss AM/PM"},
    {"decimal no ASCII", QChar(0x066B), QChar(0x066C), "dd/mm/yyyy", "hh:mm:ss"},
};

void Fijar(const Perfil& p)
{
    // Starts from the defaults, so that settings outside Perfil do not carry over from the
    // previous profile.
    vb::RestablecerRegional();
    vb::Regional().separadorDecimal = p.decimal;
    vb::Regional().separadorMiles = p.miles;
    vb::Regional().fechaCorta = QString::fromLatin1(p.fecha);
    vb::Regional().formatoHora = QString::fromLatin1(p.hora);
}

// Midnight unless a time is given, and a date at midnight is displayed without the time.
vb::Variant Fecha(int anio, int mes, int dia, int h = 0, int m = 0, int s = 0)
{
    return vb::Variant::FromDate(vb::FechaOle(QDateTime(QDate(anio, mes, dia), QTime(h, m, s))));
}

// Los textos directos de números, fechas y textos son los de las funciones generales, valor
// por valor, con el perfil por omisión y con otros.
TEST_F(Grilla, CeldasDirectasComoLasFuncionesGenerales)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Each type comes with its borders. Numbers have both ends of their range, negative zero,
    // infinities, and magnitudes around 15 digits, where the text changes to exponent form. The
    // smallest int is written as a subtraction because 2147483648 does not fit in an int literal.
    // Some values do not match their column, such as a text in a numeric one or "hoy" among the
    // dates, and must still agree with the general functions. The texts include characters outside
    // the basic plane, halves of a surrogate pair and a byte order mark.
    const std::vector<std::pair<ado::DataTypeEnum, std::vector<vb::Variant>>> columnas = {
        {ado::adInteger,
         {vb::Variant(0), vb::Variant(-7), vb::Variant(int(-2147483647 - 1)), vb::Variant(2147483647),
          vb::Variant(short(-32768)), vb::Variant::FromByte(255), vb::Variant::Null(), vb::Variant()}},
        {ado::adDouble,
         {vb::Variant(0.0), vb::Variant(-0.0), vb::Variant(1.5), vb::Variant(-1234.5678), vb::Variant(0.1 + 0.2),
          vb::Variant(1.0 / 3), vb::Variant(2.5), vb::Variant(1e15), vb::Variant(123456789012345.0),
          vb::Variant(1234567890123456.0), vb::Variant(-1e20), vb::Variant(1e-5), vb::Variant(0.0001),
          vb::Variant(1e-300), vb::Variant(5e-324), vb::Variant(std::numeric_limits<double>::max()),
          vb::Variant(999999999999999.9), vb::Variant(inf), vb::Variant(-inf), vb::Variant(std::nan("")),
          vb::Variant::Null()}},
        {ado::adSingle,
         {vb::Variant(0.0f), vb::Variant(1.1f), vb::Variant(-3.4e38f), vb::Variant(1e-7f), vb::Variant(16777216.0f),
          vb::Variant(123456.7f), vb::Variant(-0.5f)}},
        {ado::adCurrency,
         {vb::Variant::FromCurrency(0), vb::Variant::FromCurrency(-1), vb::Variant::FromCurrency(12345000),
          vb::Variant::FromCurrency(-5000), vb::Variant::FromCurrency(10),
          vb::Variant::FromCurrency(std::numeric_limits<long long>::min()),
          vb::Variant::FromCurrency(std::numeric_limits<long long>::max()), vb::Variant::Null()}},
        {ado::adNumeric,
         {vb::Variant::FromDecimal(vb::Decimal::DeMoneda(-123456789)), vb::Variant(QStringLiteral("12,5")),
          vb::Variant(true), vb::Variant(-3.75)}},
        {ado::adDBTimeStamp,
         {Fecha(2024, 1, 31), Fecha(2024, 12, 5, 7, 8, 9), Fecha(1899, 12, 30, 23, 59, 59), Fecha(1899, 12, 30),
          Fecha(1899, 12, 29, 0, 0, 1), Fecha(100, 1, 1), Fecha(9999, 12, 31, 23, 59, 59), Fecha(1, 1, 1),
          vb::Variant::FromDate(-1.25), vb::Variant::FromDate(2958465.99999), vb::Variant(QStringLiteral("hoy")),
          vb::Variant::Null()}},
        {ado::adVarWChar,
         {Texto(""), Texto("a&b<c>d\"e'f"), Texto("Artículo ñandú € {{ROWS}}"), Texto("😀 y 中文"),
          vb::Variant(QStringLiteral("x") + QChar(0xD800) + QStringLiteral("<")), vb::Variant(QString(QChar(0xDC00))),
          vb::Variant(QString(QChar(0xFEFF)) + QStringLiteral("bom")), vb::Variant(42), vb::Variant(1.5),
          Fecha(2024, 2, 29), vb::Variant::Null()}},
    };
    for (const Perfil& p : kPerfiles) {
        Fijar(p);
        for (const auto& [tipo, valores] : columnas) {
            // Two recordsets over the same values, because each side reads its own to the end.
            ado::Recordset rs = Filas({{"C", tipo}}, valores);
            ado::Recordset otro = Filas({{"C", tipo}}, valores);
            QByteArray pagina;
            // The parts are joined before comparing: where the cuts fall is the concern of another
            // test.
            for (const QByteArray& parte : Partes(rs, "{{ROWS}}", 50000, {}, {}))
                pagina += parte;
            EXPECT_EQ(pagina, FilasGenerales(otro)) << p.nombre << " / tipo " << int(tipo);
        }
    }
}

// Lo mismo con las filas del proveedor SQLite: los textos salen de sus bytes UTF-8 (con los
// que no son UTF-8 válido o empiezan con la marca de orden por el camino general).
TEST_F(Grilla, CeldasDirectasDeSQLiteComoLasFuncionesGenerales)
{
    demo::BaseTemporal base(demo::BaseTemporal::Principal);
    ASSERT_TRUE(base.Valida()) << base.Error().toStdString();
    // Escritas con sqlite3 directamente: los textos que no son UTF-8 válido llegan tal cual.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(base.RutaPrincipal()).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    // CAST from a blob to TEXT keeps the bytes as they are, which is how invalid text gets in: in
    // X'41C328' the C3 announces a second byte that 28 cannot be. SQLite does not enforce the
    // declared types either, so a date column can hold 'no es fecha' or the number 45000.5.
    EXPECT_EQ(sqlite3_exec(db,
        "CREATE TABLE CELDAS (T NVARCHAR(40), N FLOAT, M MONEY, I INT, F DATETIME);"
        "INSERT INTO CELDAS VALUES ('a&b<c>d\"e', -1234.5678, 1234.5, -7, '2024-01-31 00:00:00');"
        "INSERT INTO CELDAS VALUES ('Artículo ñandú €', 1e20, -0.0001, 2147483647, '1899-12-30 23:59:59');"
        "INSERT INTO CELDAS VALUES (CAST(X'F09F988041' AS TEXT), 0.1, 0, 0, '9999-12-31 23:59:59');"
        "INSERT INTO CELDAS VALUES (CAST(X'41C328' AS TEXT), 1.0/3, 922337203685477.5807, NULL, NULL);"
        "INSERT INTO CELDAS VALUES (CAST(X'EFBBBF41' AS TEXT), NULL, NULL, 5, '0100-01-01 12:00:00');"
        "INSERT INTO CELDAS VALUES (CAST(X'EDA080' AS TEXT), 5e-324, 1, NULL, 'no es fecha');"
        "INSERT INTO CELDAS VALUES (12, 2.5, 2.5, 2, 45000.5);"
        "INSERT INTO CELDAS VALUES ('', -0.0, NULL, NULL, '2024-02-29');", nullptr, nullptr, &error),
              SQLITE_OK) << (error ? error : "");
    // The message is allocated by sqlite3_exec and has to be released with its own function, which
    // accepts a null pointer when there was no error.
    sqlite3_free(error);
    // Closed before the ADO connection opens, so the file has a single user while the pages are
    // read.
    sqlite3_close(db);
    auto cn = ado::Connection::Crear();
    cn->Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=") + base.RutaPrincipal() + u';');
    // S sin tipo declarado: enteros y textos mezclados.
    const QString sql = QStringLiteral("SELECT T, N, M, I, F, coalesce(I, T) AS S FROM CELDAS ORDER BY rowid");
    for (const Perfil& p : kPerfiles) {
        Fijar(p);
        ado::Recordset rs, otro;
        // Both recordsets get the same cursor and options, so a difference can come from the way
        // the cells are written and not from the reading.
        rs.CursorLocation(ado::adUseClient);
        otro.CursorLocation(ado::adUseClient);
        rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
        otro.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
        QByteArray pagina;
        for (const QByteArray& parte : Partes(rs, "{{ROWS}}", 50000, {}, {}))
            pagina += parte;
        EXPECT_EQ(pagina, FilasGenerales(otro)) << p.nombre;
    }
    // Closed while `base` still exists, so the connection is gone by the time the temporary
    // database is dismantled.
    cn->Close();
}

} // namespace
