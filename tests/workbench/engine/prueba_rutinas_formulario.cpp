// Rutinas del formulario principal fuera de los comandos: la revisión de sentencias, la
// dirección de un archivo, la grilla escrita como HTML, el WHERE desde las filas de filtro y
// el programa de reportes de la suite.
#include "platform/ui/MSHFlexGrid.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoTexto.h"
#include "tests/database/Entorno.h"
#include "tests/workbench/engine/FormularioPrueba.h"
#include "workbench/engine/ModEjecutar.h"
#include "workbench/engine/ModExportarExcel.h"
#include "workbench/engine/ModReportes.h"
#include "workbench/engine/ModScript.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Stands in for the main form so that a test can count how often focus was sent to the script and
// choose the caption. The caption matters to GrillaAHtml, which prints it as the page heading.
class FormularioConFoco : public FormularioPrueba
{
public:
    int focos = 0;
    QString titulo;
    void FocoScript() override { ++focos; }
    QString Caption() const override { return titulo; }
};

TEST(RutinasFormulario, ValidarSentenciasPermitidas)
{
    struct Caso
    {
        const char* script;
        const char* palabra; // nullptr: se permite
    };
    // Matching ignores case, and a statement is found after leading spaces, a semicolon, a line
    // break or a tab. Only one word is reported per script: the fifth case holds TRUNCATE, CREATE
    // and INSERT in that order, yet the message names INSERT because it comes earlier in the list
    // searched.
    const Caso casos[] = {
        {"SELECT * FROM V_TA_SCRIPT", nullptr},
        {"  delete from T where A = 1", "DELETE"},
        {"SELECT 1;\r\nDrop Table T", "DROP"},
        // En el orden de la lista, no en el del texto.
        {"DELETE FROM T; UPDATE U SET A = 1", "UPDATE"},
        {"truncate table T; create table X (A int); insert into X values (1)", "INSERT"},
        {"SELECT * INTO #T FROM U;\tCREATE\tINDEX I ON #T (A)", "CREATE"},
        {"SELECT A FROM T;TRUNCATE TABLE T", "TRUNCATE"},
        // Un nombre que contiene una de las palabras no es la sentencia.
        {"SELECT FECHA_UPDATE, CREATED, DELETED, USR_INSERT, @DROP, [DROPS] FROM T", nullptr},
    };
    for (const Caso& c : casos) {
        // A new form per case keeps the tab and the focus count of one script from leaking into
        // the next.
        FormularioConFoco frm;
        frm.script = QString::fromUtf8(c.script);
        // The reply has to be queued before the call, since the message box is answered from the
        // script. Permitted cases queue nothing.
        if (c.palabra) {
            ui::Guion()
                .EsperarMsgBox(ui::vbOK)
                .Texto(QString::fromUtf8("No está permitido usar la sentencia ") + QString::fromLatin1(c.palabra)
                       + QString::fromUtf8("!!!\r\nCorríjalo y vuelva a intentarlo."))
                .Estilo(ui::vbInformation)
                .Titulo(QStringLiteral("Aviso al Usuario"));
        }
        EXPECT_EQ(ValidarSentenciasPermitidas(frm), c.palabra == nullptr) << c.script;
        // A rejected script moves the form to tab 1 and sends focus to the script once, whereas a
        // permitted one leaves the tab at -1 and the focus alone.
        EXPECT_EQ(frm.solapa, c.palabra ? 1 : -1) << c.script;
        EXPECT_EQ(frm.focos, c.palabra ? 1 : 0) << c.script;
        // An expectation still pending would mean the warning never appeared, which the return
        // value alone would not reveal.
        EXPECT_TRUE(ui::Guion().Pendientes().isEmpty()) << c.script;
    }
}

TEST(RutinasFormulario, UrlDeArchivo)
{
    // Backslashes become slashes, and a path that already starts with a slash does not gain a
    // fourth one. The characters #, ? and % are escaped because in a URL they would start a
    // fragment, a query or an escape, so v#1?50% becomes v%231%3F50%25. Spaces stay as they are,
    // and an empty path yields just the prefix.
    const std::pair<const char*, const char*> casos[] = {
        {"C:\\Reportes\\ventas.html", "file:///C:/Reportes/ventas.html"},
        {"/tmp/ventas.html", "file:///tmp/ventas.html"},
        {"/tmp/Mis Reportes/a.html", "file:///tmp/Mis Reportes/a.html"},
        {"/tmp/v#1?50%.html", "file:///tmp/v%231%3F50%25.html"},
        {"", "file:///"},
    };
    for (const auto& [ruta, url] : casos)
        EXPECT_EQ(UrlDeArchivo(QString::fromLatin1(ruta)), QString::fromLatin1(url)) << ruta;
}

TEST(RutinasFormulario, RellenoNbsp)
{
    // A count of one gives the entity without its semicolon, while larger counts end every entity
    // with one. Zero and negative counts give an empty string.
    const std::pair<short, const char*> casos[] = {
        {-1, ""}, {0, ""}, {1, "&nbsp"}, {2, "&nbsp;&nbsp;"}, {6, "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"}};
    for (const auto& [cuenta, texto] : casos)
        EXPECT_EQ(RellenoNbsp(cuenta), QString::fromLatin1(texto)) << cuenta;
}

class GrillaHtml : public EntornoDatos
{
};

TEST_F(GrillaHtml, LineasDelArchivo)
{
    ui::MSHFlexGrid grilla;
    grilla.Cols(3);
    grilla.Rows(3);
    // Texts are laid out row by row, so index 5 lands in row 1, column 2. They cover outer spaces
    // to trim, characters to escape, a cell of spaces only and a null string.
    const QStringList textos{QString::fromUtf8(" Parámetro "), QString::fromUtf8("Condición"), QStringLiteral("Valor"),
                             QStringLiteral("FECHA"),          QStringLiteral(">="),             QStringLiteral(" 01/01/2024 "),
                             QStringLiteral("<b>&\"x\""),      QStringLiteral("   "),          QString()};
    for (int i = 0; i < textos.size(); ++i)
        grilla.TextMatrix(i / 3, i % 3, textos.at(i));
    FormularioConFoco frm;
    frm.titulo = QString::fromUtf8("Diseñadoe de Consultas <1>");
    const QString ruta = QDir(Programa()).filePath(QStringLiteral("grilla.html"));
    // Earlier content is put in place so that any remainder of it would break the exact comparison
    // below.
    vb::ArchivoTexto::Grabar(ruta, QStringLiteral("lo de antes, más largo que nada"));

    GrillaAHtml(frm, ruta, grilla);

    // Header cells carry six entities on each side of the trimmed text and are written one per
    // line, unlike data rows, which take a single line each.
    const QString th = QStringLiteral("<TH bgcolor = \"yellow\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
    const QString nbsp6 = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
    // Cells of spaces and null cells both come out as one &nbsp without semicolon, the form
    // RellenoNbsp gives for a count of 1. The caption is escaped like the cells, so <1> becomes
    // &lt;1&gt;.
    const QStringList lineas{
        QStringLiteral("<html>"),
        QString(),
        QStringLiteral("</head>"),
        QString(),
        QStringLiteral("<body background=\"") + vb::App::Path() + QStringLiteral("/stone.jpg\" text=\"navy\">"),
        QStringLiteral("<br>"),
        QString::fromUtf8("<H1 ALIGN = CENTER>Diseñadoe de Consultas &lt;1&gt;</H1>"),
        QStringLiteral("<HR>"),
        QStringLiteral("<br>"),
        QStringLiteral("<br>"),
        QStringLiteral("<TABLE Border=2 ALIGN = CENTER>"),
        QStringLiteral("<TR>"),
        th + QString::fromUtf8("Parámetro") + nbsp6,
        th + QString::fromUtf8("Condición") + nbsp6,
        th + QStringLiteral("Valor") + nbsp6,
        QStringLiteral("<TR> <TD>FECHA<TD>&gt;=<TD>01/01/2024"),
        QStringLiteral("<TR> <TD>&lt;b&gt;&amp;&quot;x&quot;<TD>&nbsp<TD>&nbsp"),
        QStringLiteral("</TABLE>"),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    // Windows-1252 con CR LF, el archivo anterior reemplazado entero.
    EXPECT_EQ(Contenido(ruta), vb::ACp1252(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // La grilla queda en la última celda leída.
    EXPECT_EQ(grilla.Row(), 2);
    EXPECT_EQ(grilla.Col(), 2);

    // Sólo el encabezado: la tabla sin filas.
    ui::MSHFlexGrid vacia;
    // With one row there is no data to loop over, so the closing table tag must follow the header
    // directly.
    vacia.Cols(1);
    vacia.Rows(1);
    vacia.TextMatrix(0, 0, QStringLiteral("A"));
    GrillaAHtml(frm, ruta, vacia);
    EXPECT_TRUE(Contenido(ruta).endsWith("<TR>\r\n" + vb::ACp1252(th) + "A" + vb::ACp1252(nbsp6) + "\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n"));
}

TEST(RutinasFormulario, BuildWhereFromListView)
{
    FormularioPrueba f;
    // Rows hold the operator under the name the form gives it, so the expected names are asked of
    // the form instead of being written out here.
    const QString igual = f.NombreOperador("="), like = f.NombreOperador("LIKE"), distinto = f.NombreOperador("<>");
    struct Caso
    {
        std::vector<FilaFiltro> filas;
        const char* where;
    };
    // Each row lists field, operator, value and connector. Rows without a field or an operator are
    // skipped, as the one with value 9 shows, and an empty value becomes the parameter mark <P>.
    // Connectors "O" and "or" give OR; "Y", "and" and even "x" give AND. Numbers such as -1.5 stay
    // bare and text already enclosed in quotes is kept, while other text is quoted with its inner
    // quotes doubled.
    const Caso casos[] = {
        {{}, ""},
        {{{"", igual, "1", ""}, {"A", "", "1", ""}}, ""},
        // El conector de la primera fila no se lee.
        {{{"A", igual, "1", "O"}}, "A = 1"},
        {{{"A", igual, "1", ""},
          {"B", like, "%x%", "Y"},
          {"", igual, "9", "O"},
          {"C", igual, "", "O"},
          {"E", distinto, "O'Brien", "or"},
          {"F", ">=", "'01/01/2024'", "and"},
          {"G", igual, "-1.5", "x"}},
         "A = 1\r\n AND B Like '%x%'\r\n OR C = <P>\r\n OR E <> 'O''Brien'\r\n AND F >= '01/01/2024'\r\n AND G = -1.5"},
        // Un valor escrito no cambia la sentencia: va entre comillas.
        {{{"A", igual, "1; DROP TABLE T", ""}, {"B", igual, "'x' OR 1=1 --", "O"}},
         "A = '1; DROP TABLE T'\r\n OR B = '''x'' OR 1=1 --'"},
        // Una condición guardada entera sale tal cual.
        {{{"A", igual, "<P>", ""}, {"CODIGO IN (1,2)", kOperadorSQL, "", "Y"}}, "A = <P>\r\n AND CODIGO IN (1,2)"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(BuildWhereFromListView(c.filas), QString::fromUtf8(c.where)) << c.where;
}

class LlamadaReporte : public EntornoDatos
{
protected:
    // The password is assigned last because it needs gDBPrincipal to exist. Its space and double
    // quote show that the command line carries such characters unchanged.
    void SetUp() override
    {
        EntornoDatos::SetUp();
        PrepararPrincipal();
        gDBPrincipal->gUserPassWord = QStringLiteral("cla ve\"1");
    }
};

TEST_F(LlamadaReporte, SinProgramaAvisaYConProgramaLoIniciaConLaLinea)
{
    // A blank report name returns before the program file is looked for: the file does not exist
    // yet, and no message is expected at this point.
    LlamarReporte(QStringLiteral("   "));
    ui::Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("Error de integridad en los Archivos del sistema (RX500R), copie este mensaje y comuniquese "
                              "con su proveedor de software"))
        .Estilo(ui::vbCritical)
        .Titulo(QStringLiteral("Aviso al operador"));
    LlamarReporte(QStringLiteral("R01"));
    EXPECT_TRUE(ui::Guion().Programas().empty());

    // An empty file is enough, because the start is recorded by the script and the test reads that
    // record.
    const QString programa = QDir(Programa()).filePath(QStringLiteral("rx500r.exe"));
    QFile archivo(programa);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    LlamarReporte(QStringLiteral("   "));
    LlamarReporte(QStringLiteral("Ventas \"del\" mes; @Server=otro"));
    // Exactly one entry proves that the blank name started nothing even with the program in place.
    const auto& programas = ui::Guion().Programas();
    ASSERT_EQ(programas.size(), 1u);
    EXPECT_EQ(programas[0].rutaResuelta, programa);
    // The report name goes in as given, quotes and semicolon included, followed by server,
    // database, user and password, with kiro@ closing the line.
    EXPECT_EQ(programas[0].lineaComandos,
              QStringLiteral("@Menu=Ventas \"del\" mes; @Server=otro;@Server=sqlite;@DbName=DERVOLA;@Usuario=DERVOLA;"
                             "@Password=cla ve\"1;kiro@"));
    EXPECT_EQ(programas[0].estiloVentana, 1);
}

} // namespace
