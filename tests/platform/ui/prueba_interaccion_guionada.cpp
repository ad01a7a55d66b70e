// Interacción guionada, Terminar y las funciones comunes del servicio.
#include "tests/Soporte.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/ui/Terminar.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>

using namespace ui;

namespace {

// Creates an empty file at ruta: opening it for writing is enough, and the QFile closes when the
// function ends. The folder must already exist, because open does not create it. ASSERT_TRUE needs
// a function that returns void, and on failure it leaves only this helper, not the test that
// called it.
void CrearArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
}

} // namespace

// Expectations are queued first and the boxes come after, since each call takes the next
// expectation at once and returns its scripted answer. The record in Cajas is then checked in the
// same order.
TEST(InteraccionGuionada, RespondeEnOrdenYRegistraCadaCaja)
{
    auto& guion = Guion();
    // Only what is chained here gets compared. The next expectation gives part of the text and
    // nothing about style or title, so its box may use style 18 without a title and still match.
    guion.EsperarMsgBox(vbYes).Texto("¿Desea eliminar?").Estilo(vbYesNo + vbQuestion + vbDefaultButton2).Titulo(
        "ATENCIÓN");
    guion.EsperarMsgBox(vbRetry).Contiene("Error (5)");
    guion.EsperarInputBox("12").Predeterminado("0").Titulo("Carga de Datos");

    EXPECT_EQ(MsgBox("¿Desea eliminar?", vbYesNo + vbQuestion + vbDefaultButton2, "ATENCIÓN"), vbYes);
    // 18 is vbCritical (16) plus vbAbortRetryIgnore (2), so the box does have the Retry button
    // that its expectation answers with.
    EXPECT_EQ(MsgBox("Ha ocurrido el Siguiente Error (5) x", 18), vbRetry);
    EXPECT_EQ(InputBox("Ingrese la Cantidad", "Carga de Datos", "0"), "12");

    const auto& cajas = guion.Cajas();
    ASSERT_EQ(cajas.size(), 3u);
    EXPECT_EQ(cajas[0].tipo, TipoCaja::MsgBox);
    // The accessors split the summed style back into its groups: 4 + 32 + 256 = 292 gives vbYesNo,
    // vbQuestion and vbDefaultButton2.
    EXPECT_EQ(cajas[0].Botones(), vbYesNo);
    EXPECT_EQ(cajas[0].Icono(), vbQuestion);
    EXPECT_EQ(cajas[0].BotonPredeterminado(), vbDefaultButton2);
    EXPECT_EQ(cajas[0].respuesta, vbYes);
    EXPECT_EQ(cajas[1].texto, "Ha ocurrido el Siguiente Error (5) x");
    EXPECT_EQ(cajas[1].Botones(), vbAbortRetryIgnore);
    EXPECT_EQ(cajas[1].Icono(), vbCritical);
    // The record keeps both titles: the one the caller passed, empty here, and the one the user
    // would see, which falls back to the application title.
    EXPECT_EQ(cajas[1].titulo, "");
    EXPECT_EQ(cajas[1].tituloMostrado, "DERVOLA");
    EXPECT_EQ(cajas[2].tipo, TipoCaja::InputBox);
    EXPECT_EQ(cajas[2].predeterminado, "0");
    EXPECT_EQ(cajas[2].respuestaTexto, "12");
    // An expectation left unconsumed would be listed here, so an empty list shows that the three
    // of them were used.
    EXPECT_TRUE(guion.Problemas().isEmpty());
}

TEST(InteraccionGuionada, TituloVacioEsElDeLaAplicacion)
{
    EstablecerTituloAplicacion("OTRO");
    // The expected title is compared with the title shown, not with the argument: MsgBox receives
    // no title, yet it matches "OTRO".
    Guion().EsperarMsgBox(vbOK).Titulo("OTRO");
    MsgBox("x");
    // The application title outlives the test, so it is put back before ending; other tests expect
    // "DERVOLA" for a box without a title.
    EstablecerTituloAplicacion("DERVOLA");
    EXPECT_EQ(TituloEfectivo(""), "DERVOLA");
    EXPECT_EQ(TituloEfectivo("Atencion"), "Atencion");
}

TEST(InteraccionGuionada, DialogosDeArchivo)
{
    auto& guion = Guion();
    guion.EsperarDialogoAbrir("/datos/base.mdb").Titulo("Buscar Base de Datos").Filtro(
        "Base de Datos de Microsoft Access |*.MDB");
    // An empty path is how a cancelled file dialog answers, so the caller gets "" and no error.
    guion.EsperarDialogoGuardar("");
    EXPECT_EQ(Interaction().DialogoAbrir("Buscar Base de Datos", "Base de Datos de Microsoft Access |*.MDB"),
              "/datos/base.mdb");
    EXPECT_EQ(Interaction().DialogoGuardar("Guardar", "Excel|*.xlsx", "/tmp", "ventas.xlsx"), "");
    ASSERT_EQ(guion.Cajas().size(), 2u);
    EXPECT_EQ(guion.Cajas()[1].tipo, TipoCaja::DialogoGuardar);
    EXPECT_EQ(guion.Cajas()[1].carpeta, "/tmp");
    EXPECT_EQ(guion.Cajas()[1].nombreInicial, "ventas.xlsx");
}

// Cada caso muestra una caja que el guion no admite: lanza, queda registrada y no se cuenta como respondida.
TEST(InteraccionGuionada, CajaNoEsperadaLanzaYQuedaRegistrada)
{
    // Each case keeps preparation and display apart because the expectation has to be queued
    // before the box is shown. The message is compared only by its beginning, so inicio can stop
    // before the details of the box.
    struct Caso {
        const char* nombre;
        std::function<void(InteraccionGuionada&)> preparar;
        std::function<void()> mostrar;
        QString inicio;
    };
    // The first case has an empty queue, and its message writes the line break as visible \r\n.
    // The others differ from their expectation in one respect. An accent is enough to make a title
    // different, and vbYes is refused because a box with the default style has only the OK button.
    const std::vector<Caso> casos = {
        {"sin guion", [](InteraccionGuionada&) {}, [] { MsgBox("Hola\r\nmundo", vbInformation, "T"); },
         "Caja no esperada: MsgBox(texto=\"Hola\\r\\nmundo\", estilo=64, titulo=\"T\")"},
        {"otro texto", [](InteraccionGuionada& g) { g.EsperarMsgBox(vbOK).Texto("A"); }, [] { MsgBox("B"); },
         "Caja distinta de la esperada (otro texto)"},
        {"otro estilo", [](InteraccionGuionada& g) { g.EsperarMsgBox(vbYes).Estilo(vbYesNo + vbCritical); },
         [] { MsgBox("x", vbYesNo + vbQuestion); }, "Caja distinta de la esperada (otro estilo)"},
        {"otro titulo", [](InteraccionGuionada& g) { g.EsperarMsgBox(vbOK).Titulo("Atencion"); },
         [] { MsgBox("x", vbOKOnly, "Atención"); }, "Caja distinta de la esperada (otro título)"},
        {"respuesta sin boton", [](InteraccionGuionada& g) { g.EsperarMsgBox(vbYes); }, [] { MsgBox("x"); },
         "Caja distinta de la esperada (la caja no tiene el botón de la respuesta)"},
        {"otro tipo", [](InteraccionGuionada& g) { g.EsperarInputBox("1"); }, [] { MsgBox("x"); },
         "Caja distinta de la esperada (otro tipo de caja"},
        {"no contiene", [](InteraccionGuionada& g) { g.EsperarInputBox("1").Contiene("Id"); },
         [] { InputBox("Clave"); }, "Caja distinta de la esperada (el texto no contiene lo esperado)"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        auto& guion = Guion();
        caso.preparar(guion);
        // The exception comes out of the call that shows the box, so the code under test cannot go
        // on with an invented answer.
        EXPECT_THROW(caso.mostrar(), InteraccionInesperada);
        ASSERT_EQ(guion.Inesperadas().size(), 1);
        EXPECT_TRUE(guion.Inesperadas().first().startsWith(caso.inicio)) << guion.Inesperadas().first().toStdString();
        EXPECT_TRUE(guion.Cajas().empty());
        // The expectation that did not match is gone too; it does not stay queued to be matched by
        // a later box.
        EXPECT_TRUE(guion.Pendientes().isEmpty());
        // The script is shared between cases: without this, the next case would find two
        // unexpected boxes instead of one.
        guion.Limpiar();
    }
}

TEST(InteraccionGuionada, EsperaSinConsumirEsUnProblema)
{
    auto& guion = Guion();
    guion.EsperarMsgBox(vbNo).Texto("Desea cancelar").Estilo(vbYesNo);
    // The description prints the numeric values and only the conditions that were set: vbNo is 7,
    // vbYesNo is 4, and no title appears because none was asked for.
    EXPECT_EQ(guion.Problemas(),
              QStringList{"Se esperaba y no se mostró: MsgBox que responde 7, texto=\"Desea cancelar\", estilo=4"});
    guion.Limpiar();
    EXPECT_TRUE(guion.Problemas().isEmpty());
}

// MostrarModal shows the form, looks up the action by its object name and runs it in place of the
// user; it returns once the form is hidden.
TEST(InteraccionGuionada, ModalEjecutaLaAccionRegistrada)
{
    QWidget formulario;
    formulario.setObjectName("frmAcceso");
    auto* usuario = new QLineEdit(&formulario);
    auto* aceptar = new QPushButton("Aceptar", &formulario);
    bool aceptado = false;
    // Hiding the form is what ends the modal. An action that left it visible would make
    // MostrarModal throw.
    QObject::connect(aceptar, &QPushButton::clicked, [&] {
        aceptado = true;
        formulario.hide();
    });

    auto& guion = Guion();
    bool visibleAlEntrar = false;
    int veces = 0;
    // The action is not used up when it runs: one registration serves both calls below, so veces
    // reaches 2.
    guion.RegistrarModal("frmAcceso", [&](QWidget* w) {
        visibleAlEntrar = w->isVisible();
        ++veces;
        usuario->setText("ADMIN");
        aceptar->click();
    });
    Interaction().MostrarModal(&formulario);
    Interaction().MostrarModal(&formulario);

    EXPECT_TRUE(visibleAlEntrar);
    EXPECT_EQ(veces, 2);
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(usuario->text(), "ADMIN");
    EXPECT_FALSE(formulario.isVisible());
    // The modality applied for the call is undone, so the form can later be shown as an ordinary
    // window.
    EXPECT_EQ(formulario.windowModality(), Qt::NonModal);
    EXPECT_EQ(guion.Modales(), (QStringList{"frmAcceso", "frmAcceso"}));
}

TEST(InteraccionGuionada, ModalPorNombreDeClaseYFormularioDescargado)
{
    auto& guion = Guion();
    // This dialog has no object name, so the class name is used to find the action. The action
    // deletes the form, which is why it is created with new, and MostrarModal must not touch it
    // after the action returns.
    guion.RegistrarModal("QDialog", [](QWidget* w) { delete w; });
    auto* dialogo = new QDialog;
    Interaction().MostrarModal(dialogo);
    EXPECT_EQ(guion.Modales(), QStringList{"QDialog"});
}

TEST(InteraccionGuionada, ModalSinAccionOQueQuedaAbiertoEsUnProblema)
{
    auto& guion = Guion();
    QWidget formulario;
    formulario.setObjectName("FrmCrystalRPT");
    // Without an action nobody could close the form, so the call throws instead of waiting, and
    // the form is not left visible.
    EXPECT_THROW(Interaction().MostrarModal(&formulario), InteraccionInesperada);
    EXPECT_EQ(guion.Inesperadas(), QStringList{"Formulario modal sin acción registrada: FrmCrystalRPT"});
    EXPECT_FALSE(formulario.isVisible());
    // The checks compare the whole list of unexpected interactions, so the first one is cleared
    // before provoking the second.
    guion.Limpiar();

    // An action that does nothing leaves the form open. That is reported with its own message, and
    // the form is hidden before the exception reaches the test.
    guion.RegistrarModal("FrmCrystalRPT", [](QWidget*) {});
    EXPECT_THROW(Interaction().MostrarModal(&formulario), InteraccionInesperada);
    EXPECT_EQ(guion.Inesperadas(),
              QStringList{"El formulario modal sigue a la vista después de su acción: FrmCrystalRPT"});
    EXPECT_FALSE(formulario.isVisible());
    guion.Limpiar();
}

TEST(InteraccionGuionada, MostrarSinModalidadPasaDeLargo)
{
    QWidget ventana;
    ventana.setObjectName("frmReconectar");
    // A form shown without modality needs no registered action and does not block. It really
    // becomes visible, and is noted in Mostrados, not in Modales.
    Interaction().Mostrar(&ventana);
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(Guion().Modales(), QStringList{});
    EXPECT_EQ(Guion().Mostrados(), QStringList{"frmReconectar"});
}

TEST(InteraccionGuionada, ShellRegistraSinAbrirNada)
{
    auto& guion = Guion();
    // A single result is queued for two calls: the first one takes it and the second, with the
    // queue empty, gets ShellCorrecto.
    guion.EncolarResultadoShell(ShellArchivoNoEncontrado);
    EXPECT_EQ(Interaction().AbrirConShell("open", "msedge.exe", "--app=http://x/", "", 1), ShellArchivoNoEncontrado);
    EXPECT_EQ(Interaction().AbrirConShell("", "/tmp/reporte.rpt", "", "/tmp", 3), ShellCorrecto);
    const auto& llamadas = guion.LlamadasShell();
    ASSERT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(llamadas[0].verbo, "open");
    EXPECT_EQ(llamadas[0].archivo, "msedge.exe");
    EXPECT_EQ(llamadas[0].parametros, "--app=http://x/");
    EXPECT_EQ(llamadas[0].resultado, ShellArchivoNoEncontrado);
    EXPECT_EQ(llamadas[1].carpeta, "/tmp");
    EXPECT_EQ(llamadas[1].mostrar, 3);
}

TEST(InteraccionGuionada, ProgramasSeBuscanSinMayusculasYNoSeInician)
{
    QTemporaryDir temporal;
    ASSERT_TRUE(temporal.isValid());
    // The folder name has a blank on purpose, so Shell cannot simply cut an unquoted command at
    // the first blank: ".../Mis" names no program.
    const QString carpeta = temporal.filePath("Mis Programas");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // The names on disk differ from those requested: rx500r.exe has to find RX500R.EXE, and
    // VENTAS.EXE has to find ventas, without regard to case or to the .EXE extension.
    CrearArchivo(carpeta + "/RX500R.EXE");
    CrearArchivo(carpeta + "/ventas");

    auto& guion = Guion();
    // IniciarPrograma receives path and arguments separately and keeps the arguments as they are,
    // with their leading blank. Shell separates them itself and drops that blank.
    const long tarea = Interaction().IniciarPrograma(carpeta + "/rx500r.exe", " ; @server=S; kiro@", 1);
    EXPECT_GT(tarea, 0);
    // Sin comillas, la ruta con blancos se corta donde nombra un programa existente.
    Interaction().Shell(carpeta + "/VENTAS.EXE ; @server=S; @dbname=D;");
    Interaction().Shell("\"" + carpeta + "/RX500R.EXE\" @Menu=1;kiro@");
    try {
        // A missing program gives error 53, but the attempt is still recorded, as the fourth entry
        // with an empty resolved path.
        Interaction().IniciarPrograma(carpeta + "/NOESTA.EXE", "x", 1);
        ADD_FAILURE() << "no lanzó";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.Number(), 53);
    }

    const auto& programas = guion.Programas();
    ASSERT_EQ(programas.size(), 4u);
    EXPECT_EQ(programas[0].rutaResuelta, carpeta + "/RX500R.EXE");
    EXPECT_EQ(programas[0].lineaComandos, " ; @server=S; kiro@");
    EXPECT_EQ(programas[0].tarea, tarea);
    EXPECT_EQ(programas[1].ruta, carpeta + "/VENTAS.EXE");
    EXPECT_EQ(programas[1].rutaResuelta, carpeta + "/ventas");
    EXPECT_EQ(programas[1].lineaComandos, "; @server=S; @dbname=D;");
    EXPECT_EQ(programas[2].ruta, carpeta + "/RX500R.EXE");
    EXPECT_EQ(programas[2].lineaComandos, "@Menu=1;kiro@");
    EXPECT_EQ(programas[3].rutaResuelta, "");
}

TEST(InteraccionGuionada, EsperasDoEventsYPortapapeles)
{
    auto& guion = Guion();
    Interaction().Esperar(500);
    Interaction().Esperar(500);
    bool atendido = false;
    // A queued call runs only when events are processed, so atendido shows that DoEvents really
    // attends the queue and does not just count the call.
    QMetaObject::invokeMethod(qApp, [&] { atendido = true; }, Qt::QueuedConnection);
    DoEvents();
    EXPECT_TRUE(atendido);
    EXPECT_EQ(guion.CantidadDoEvents(), 1);
    EXPECT_EQ(guion.Esperas(), (std::vector<int>{500, 500}));
    Interaction().EscribirPortapapeles("SELECT 1");
    EXPECT_EQ(Interaction().LeerPortapapeles(), "SELECT 1");
}

TEST(Terminar, EnPruebasLanzaConSuCodigo)
{
    // The rest of the test relies on Terminar throwing, so it does not go on unless this mode is
    // active.
    ASSERT_TRUE(TerminarEnPruebas());
    try {
        Terminar(3);
        ADD_FAILURE() << "no lanzó";
    } catch (const ProgramaTerminado& fin) {
        EXPECT_EQ(fin.Codigo(), 3);
    }
    EXPECT_THROW(Terminar(), ProgramaTerminado);
}

TEST(Interaccion, RespuestasYEscapeDeCadaEstilo)
{
    struct Caso {
        int estilo;
        QList<int> respuestas;
        int escape;
    };
    // An escape value of 0 means that Esc gives no answer, as with Yes/No and Abort/Retry/Ignore,
    // which have no Cancel. With a single OK button, Esc counts as OK. The icon and default button
    // added to the style change neither result: vbYesNoCancel + vbDefaultButton3 is 3 + 512 and
    // still gives three answers.
    const Caso casos[] = {
        {vbOKOnly + vbInformation, {vbOK}, vbOK},
        {vbOKCancel, {vbOK, vbCancel}, vbCancel},
        {18, {vbAbort, vbRetry, vbIgnore}, 0},
        {vbYesNoCancel + vbDefaultButton3, {vbYes, vbNo, vbCancel}, vbCancel},
        {vbYesNo + vbCritical, {vbYes, vbNo}, 0},
        {vbRetryCancel, {vbRetry, vbCancel}, vbCancel},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.estilo);
        EXPECT_EQ(RespuestasDeEstilo(caso.estilo), caso.respuestas);
        EXPECT_EQ(RespuestaEscape(caso.estilo), caso.escape);
    }
}

TEST(Interaccion, FiltroDeVbAQt)
{
    // VB alternates description and pattern with bars, and Qt wants each pair as "description
    // (patterns)" joined by ";;". Each extension is repeated in the other case, the one given
    // first, because file names may be case sensitive; *.* has no letters and is not repeated. The
    // blank before the bar is dropped.
    const std::pair<QString, QString> casos[] = {
        {"", ""},
        {"Base de Datos de Microsoft Access |*.MDB", "Base de Datos de Microsoft Access (*.MDB *.mdb)"},
        {"Reportes|*.rpt|Todos|*.*", "Reportes (*.rpt *.RPT);;Todos (*.*)"},
        {"Imágenes|*.jpg;*.png", "Imágenes (*.jpg *.JPG *.png *.PNG)"},
    };
    for (const auto& [vb, qt] : casos)
        EXPECT_EQ(FiltroVbAQt(vb), qt) << vb.toStdString();
}
