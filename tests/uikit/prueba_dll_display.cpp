// Ventana de progreso: apertura sin bloqueo, líneas, aborto, animación y cierre.
#include "core/ModGlobal.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/Regional.h"
#include "tests/TecleoRapido.h"
#include "uikit/Dll_Display.h"
#include "uikit/Lbf_CtrlDisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Ventanas de progreso existentes (ocultas o no).
QList<Lbf_CtrlDisplay*> Ventanas()
{
    QList<Lbf_CtrlDisplay*> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<Lbf_CtrlDisplay*>(w))
            ventanas << v;
    return ventanas;
}

// Returns null both when there is no window and when there is more than one, so a non-null result
// also proves that no second window was created.
Lbf_CtrlDisplay* Ventana()
{
    const auto ventanas = Ventanas();
    return ventanas.size() == 1 ? ventanas.front() : nullptr;
}

QStringList Lineas(const Lbf_CtrlDisplay* v)
{
    return {v->LblCtrol[0]->text(), v->LblCtrol[1]->text(), v->LblCtrol[2]->text()};
}

// Deja correr el bucle de eventos durante ms milisegundos.
void Correr(int ms)
{
    // The short sleep keeps the loop from taking a whole processor. The time is checked between
    // passes, so the wait may last somewhat longer than ms.
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Un clic en el botón que llega con los eventos pendientes.
void ClicPendiente(QPushButton* boton)
{
    // The click is queued and takes effect when some code processes events, for example inside
    // CartelMostrar, not when this function returns.
    QMetaObject::invokeMethod(boton, &QPushButton::click, Qt::QueuedConnection);
}

using Linea = std::optional<vb::Variant>;

} // namespace

TEST(Dll_Display, CartelInicioAbreSinBloquearConLaFormaDeLaVentana)
{
    Dll_Display cartel;
    cartel.CartelInicio("Conectando Base de Datos", false);

    Lbf_CtrlDisplay* v = Ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    // The opening call has already returned with the window visible; having no modal widget
    // confirms that the rest of the program is not blocked either.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(v->windowTitle(), "Conectando Base de Datos");
    EXPECT_EQ(ui::Guion().Mostrados(), QStringList{"Lbf_CtrlDisplay"});
    EXPECT_TRUE(v->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(v->windowType(), Qt::Tool);
    EXPECT_FALSE(v->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Opacity may be stored in steps of 1/255, about 0.0039, so the tolerance is just above one
    // step.
    EXPECT_NEAR(v->windowOpacity(), 200.0 / 255.0, 0.005);

    // Sizes are given in twips, 1440 to the inch. At 96 dots per inch there are 15 to the pixel,
    // which makes this window 523 by 186 pixels.
    EXPECT_EQ(v->size(), QSize(ui::TwipsAPixeles(7845), ui::TwipsAPixeles(2790)));
    EXPECT_EQ(v->LblCtrol[0]->geometry(), ui::RectTwips(0, 120, 7815, 290));
    EXPECT_EQ(v->LblCtrol[1]->geometry(), ui::RectTwips(0, 480, 7815, 290));
    EXPECT_EQ(v->LblCtrol[2]->geometry(), ui::RectTwips(0, 840, 7815, 290));
    EXPECT_EQ(v->Image1->geometry(), ui::RectTwips(3480, 1320, 1095, 975));
    EXPECT_EQ(v->CmdDisplayCancelar->geometry(), ui::RectTwips(3120, 2400, 1695, 375));
    // Blanca en el diseño; el estilo común le da el fondo de formulario del estilo 4.
    EXPECT_EQ(v->palette().color(QPalette::Window), QColor(235, 236, 238));

    // Centrada en la pantalla.
    const QRect pantalla = v->screen()->geometry();
    // One pixel of difference is accepted because halving an odd size in whole numbers rounds the
    // centre.
    EXPECT_LE(std::abs(v->geometry().center().x() - pantalla.center().x()), 1);
    EXPECT_LE(std::abs(v->geometry().center().y() - pantalla.center().y()), 1);

    EXPECT_EQ(Lineas(v), QStringList({"", "", ""}));
    EXPECT_FALSE(v->CmdDisplayCancelar->isVisible());
    EXPECT_EQ(v->CmdDisplayCancelar->text(), "&Cancelar");
    EXPECT_TRUE(v->Timer1->isActive());
    EXPECT_EQ(v->Timer1->interval(), 100);
    EXPECT_EQ(v->Cuadro(), 0);
    ASSERT_EQ(v->ImageList1.size(), 12);
    // Equal cache keys mean that the label shows that very pixmap of the list, without comparing
    // pixels.
    EXPECT_EQ(v->Image1->pixmap().cacheKey(), v->ImageList1[0].cacheKey());
}

TEST(Dll_Display, CartelMostrarPoneLasLineasDadasYConservaLasOtras)
{
    // The expected "1,5" depends on the decimal comma, so the regional settings are restored first
    // in case another test changed them.
    vb::RestablecerRegional();
    struct Caso {
        Linea l1, l2, l3;
        QStringList esperadas;
    };
    // Each case starts from the lines left by the previous one, so the order matters. nullopt
    // keeps a line as it was, whereas Null, an empty Variant, an empty text or an object leave it
    // blank. Spaces are kept, as " x " shows.
    const Caso casos[] = {
        {"Iniciando Aplicacion", "DERVOLA", "Espere por favor", {"Iniciando Aplicacion", "DERVOLA", "Espere por favor"}},
        {"Procesando filas: 50", std::nullopt, std::nullopt, {"Procesando filas: 50", "DERVOLA", "Espere por favor"}},
        {std::nullopt, vb::Variant::Null(), "", {"Procesando filas: 50", "", ""}},
        {12, 1.5, vb::Variant(), {"12", "1,5", ""}},
        {vb::Variant(std::make_shared<QObject>()), std::nullopt, " x ", {"", "1,5", " x "}},
    };

    Dll_Display cartel;
    cartel.CartelInicio("procesando vista", true);
    for (const Caso& c : casos) {
        // Starts as true so that the check proves the call writes false, rather than leaving the
        // variable alone.
        bool cancelado = true;
        cartel.CartelMostrar(cancelado, c.l1, c.l2, c.l3);
        ASSERT_NE(Ventana(), nullptr);
        EXPECT_EQ(Lineas(Ventana()), c.esperadas);
        EXPECT_FALSE(cancelado);
    }
}

TEST(Dll_Display, CartelMostrarAtiendeUnaVezLosEventosPendientes)
{
    Dll_Display cartel;
    cartel.CartelInicio("Generando informe", true);
    bool atendido = false;
    // A timer of zero fires once events are processed, so atendido becomes true only if the call
    // yields to the event loop.
    QTimer::singleShot(0, [&] { atendido = true; });
    const int antes = ui::Guion().CantidadDoEvents();

    bool cancelado = false;
    cartel.CartelMostrar(cancelado, "Procesando filas: 50");

    // The counter accumulates, hence the comparison with the earlier value: one call must yield
    // exactly once, neither skipping it nor repeating it.
    EXPECT_EQ(ui::Guion().CantidadDoEvents(), antes + 1);
    EXPECT_TRUE(atendido);
}

// Cuenta los pintados de la ventana.
class Pintados : public QObject
{
public:
    int cantidad = 0;

protected:
    // Returning false lets the event continue to the window, so counting does not prevent the
    // painting that is being measured.
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint)
            ++cantidad;
        return false;
    }
};

TEST(Dll_Display, CartelMostrarRepintaAloSumoCadaCienMilisegundosYLaUltimaLineaSeVe)
{
    Dll_Display cartel;
    cartel.CartelInicio("Exportando a Excel...", true);
    // Lets the first paintings after opening happen before the filter is installed, so that they
    // are not counted.
    Correr(50);
    Pintados pintados;
    Ventana()->installEventFilter(&pintados);
    QElapsedTimer reloj;
    reloj.start();
    bool cancelado = false;
    // The calls come with no pause between them, far faster than the repaint limit, so most of the
    // texts are never painted.
    for (int i = 1; i <= 200; ++i)
        cartel.CartelMostrar(cancelado, QStringLiteral("Fila %1").arg(i));
    const qint64 transcurrido = reloj.elapsed();
    // Una vez al empezar y después a lo sumo una cada 100 ms (la forzada y la pendiente).
    EXPECT_LE(pintados.cantidad, 2 + 2 * int(transcurrido / 100)) << transcurrido;

    // La última línea queda pintada con los eventos pendientes.
    const int antes = pintados.cantidad;
    // 150 ms exceed the 100 ms interval, so a repaint that was put off falls due within this wait.
    Correr(150);
    EXPECT_GT(pintados.cantidad, antes);
    // Updates must not stay disabled once the throttling ends, or later changes to the window
    // would never be painted.
    EXPECT_TRUE(Ventana()->updatesEnabled());
    EXPECT_EQ(Ventana()->LblCtrol[0]->text(), "Fila 200");
    Ventana()->removeEventFilter(&pintados);
    cartel.CartelCerrar();
}

TEST(Dll_Display, ElAbortoSeInformaEnLaLlamadaSiguienteYDuraHastaCerrar)
{
    Dll_Display cartel;
    cartel.CartelInicio("procesando vista", true);
    Lbf_CtrlDisplay* v = Ventana();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->CmdDisplayCancelar->isVisible());

    bool cancelado = true;
    cartel.CartelMostrar(cancelado, "fila 1");
    EXPECT_FALSE(cancelado);

    // El clic se atiende en la pasada de mensajes del final de una llamada.
    ClicPendiente(v->CmdDisplayCancelar);
    cartel.CartelMostrar(cancelado, "fila 2");
    // The indicator is written before the events are processed. The button therefore already reads
    // "Abortado" while this call still reports false; the next one reports true.
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(v->CmdDisplayCancelar->text(), "Abortado");

    cartel.CartelMostrar(cancelado, "fila 3");
    EXPECT_TRUE(cancelado);
    // A second click does not undo the abort, and the button remains visible and enabled.
    v->CmdDisplayCancelar->click();
    EXPECT_EQ(v->CmdDisplayCancelar->text(), "Abortado");
    EXPECT_TRUE(v->CmdDisplayCancelar->isVisible());
    EXPECT_TRUE(v->CmdDisplayCancelar->isEnabled());

    // Volver a abrirla sin cerrar: cambia el texto de la ventana y el botón, nada más.
    cartel.CartelInicio("Generando informe", false);
    // The same object is reused, so it keeps its lines and its abort mark; closing is what clears
    // them.
    ASSERT_EQ(Ventana(), v);
    EXPECT_EQ(v->windowTitle(), "Generando informe");
    EXPECT_FALSE(v->CmdDisplayCancelar->isVisible());
    EXPECT_EQ(Lineas(v), QStringList({"fila 3", "", ""}));
    cancelado = false;
    // With no lines given, the call just reports the state. The abort is still true even though
    // the window was reopened without its button.
    cartel.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);

    // Cerrar y abrir de nuevo: ventana nueva, sin aborto.
    cartel.CartelCerrar();
    EXPECT_TRUE(Ventanas().isEmpty());
    cartel.CartelInicio("procesando vista", true);
    v = Ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->CmdDisplayCancelar->text(), "&Cancelar");
    EXPECT_EQ(Lineas(v), QStringList({"", "", ""}));
    EXPECT_EQ(v->Cuadro(), 0);
    EXPECT_EQ(v->Image1->pixmap().cacheKey(), v->ImageList1[0].cacheKey());
    // cancelado arrives as true from the earlier call, so the false that follows comes from the
    // new window.
    cartel.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
}

// El proceso retiene la entrada del usuario mientras cede el turno, salvo la de esta ventana:
// el clic en Cancelar llega en la pasada de mensajes de la llamada.
TEST(Dll_Display, ElClicEnCancelarLlegaMientrasElProcesoCedeElTurno)
{
    Dll_Display cartel;
    cartel.CartelInicio("procesando vista", true);
    Lbf_CtrlDisplay* v = Ventana();
    ASSERT_NE(v, nullptr);
    // Gives the window time to be shown and laid out before a mouse click is aimed at the centre
    // of its button.
    Correr(50);
    bool cancelado = false;
    // Unlike click(), this posts input at a position, so it takes the same path as the user's
    // mouse and has to pass the hold on input.
    PostearClic(v->CmdDisplayCancelar, v->CmdDisplayCancelar->rect().center());
    cartel.CartelMostrar(cancelado, "fila 1");
    EXPECT_EQ(v->CmdDisplayCancelar->text(), "Abortado");
    cartel.CartelMostrar(cancelado, "fila 2");
    EXPECT_TRUE(cancelado);
    cartel.CartelCerrar();
}

TEST(Dll_Display, SinBotonDeCancelarElIndicadorQuedaSiempreEnFalso)
{
    Dll_Display cartel;
    cartel.CartelInicio("Conectando Base de Datos", false);
    ASSERT_NE(Ventana(), nullptr);
    EXPECT_FALSE(Ventana()->CmdDisplayCancelar->isVisible());
    for (int i = 0; i < 3; ++i) {
        // Set to true again on every turn, so each of the three calls has to write false by
        // itself.
        bool cancelado = true;
        cartel.CartelMostrar(cancelado, "Iniciando Aplicacion");
        EXPECT_FALSE(cancelado);
    }
}

TEST(Dll_Display, ElTemporizadorAnimaMientrasEstaAbiertaYSeDetieneAlCerrar)
{
    Dll_Display cartel;
    cartel.CartelInicio("Exportando a Excel...", true);
    Lbf_CtrlDisplay* v = Ventana();
    ASSERT_NE(v, nullptr);
    // A QPointer turns null when its object is destroyed, so it can still be examined after
    // closing, when v is no longer valid.
    QPointer<QTimer> timer = v->Timer1;
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);

    int ticks = 0;
    QObject::connect(timer, &QTimer::timeout, [&] { ++ticks; });
    Correr(450);
    // About four ticks fit in 450 ms at one every 100; two are enough here, to tolerate a loaded
    // machine.
    EXPECT_GE(ticks, 2);
    EXPECT_NE(v->Cuadro(), 0);

    cartel.CartelCerrar();
    // The timer is already gone when CartelCerrar returns, without waiting for another pass of the
    // event loop.
    EXPECT_TRUE(timer.isNull());
    EXPECT_TRUE(Ventanas().isEmpty());
    const int alCerrar = ticks;
    Correr(250);
    EXPECT_EQ(ticks, alCerrar);
}

TEST(Dll_Display, LaAnimacionRecorreLosDoceCuadros)
{
    Dll_Display cartel;
    cartel.CartelInicio("procesando vista", true);
    Lbf_CtrlDisplay* v = Ventana();
    ASSERT_NE(v, nullptr);
    // With the timer stopped, the frame advances just through the direct calls below, and the
    // count is exact.
    v->Timer1->stop();

    for (int tick = 1; tick <= 13; ++tick) {
        v->Timer1_Timer();
        // A tick shows the current frame and then advances. Tick 1 shows image 0 and leaves Cuadro
        // at 1; tick 12 shows image 11 and wraps it to 0; tick 13 shows image 0 again.
        const int cuadro = (tick - 1) % 12 + 1;
        EXPECT_EQ(v->Image1->pixmap().cacheKey(), v->ImageList1[cuadro - 1].cacheKey()) << "tick " << tick;
        EXPECT_EQ(v->Cuadro(), tick % 12) << "tick " << tick;
    }

    // Sin cuadros la imagen queda como estaba.
    const qint64 mostrado = v->Image1->pixmap().cacheKey();
    v->ImageList1.clear();
    v->Timer1_Timer();
    EXPECT_EQ(v->Image1->pixmap().cacheKey(), mostrado);
    // Cuadro was 1 after tick 13 and still moves on to 2: with an empty list the counter advances,
    // but the image is not touched.
    EXPECT_EQ(v->Cuadro(), 2);
}

TEST(Dll_Display, CartelMostrarAntesDeAbrirCargaLaVentanaOculta)
{
    Dll_Display cartel;
    bool cancelado = true;
    // The window is created on demand but stays hidden with its timer stopped; showing it and
    // starting the animation is left to CartelInicio.
    cartel.CartelMostrar(cancelado, "Generando el Reporte", "0003-0000125");
    EXPECT_FALSE(cancelado);
    Lbf_CtrlDisplay* v = Ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->isVisible());
    EXPECT_FALSE(v->Timer1->isActive());

    cartel.CartelInicio("Generando Reporte de Subdiarios", true);
    ASSERT_EQ(Ventana(), v);
    EXPECT_TRUE(v->isVisible());
    // Lines written before opening survive it, because CartelInicio takes the existing window
    // instead of making another.
    EXPECT_EQ(Lineas(v), QStringList({"Generando el Reporte", "0003-0000125", ""}));
}

TEST(Dll_Display, CartelCerrarSinVentanaNoHaceNada)
{
    Dll_Display cartel;
    cartel.CartelCerrar();
    EXPECT_TRUE(Ventanas().isEmpty());

    cartel.CartelInicio("procesando vista", false);
    cartel.CartelCerrar();
    // Closing twice in a row is allowed; the second call finds no window and does nothing.
    cartel.CartelCerrar();
    EXPECT_TRUE(Ventanas().isEmpty());

    // La llamada siguiente parte de una ventana nueva.
    bool cancelado = true;
    cartel.CartelMostrar(cancelado, std::nullopt, "x");
    ASSERT_NE(Ventana(), nullptr);
    EXPECT_EQ(Lineas(Ventana()), QStringList({"", "x", ""}));
    EXPECT_FALSE(cancelado);
}

TEST(Dll_Display, Siempre_VisibleCambiaSoloElOrdenDeLasVentanas)
{
    Dll_Display cartel;
    cartel.CartelInicio("Generando Reporte de Subdiarios", true);
    Lbf_CtrlDisplay* v = Ventana();
    ASSERT_NE(v, nullptr);
    // The window is moved away from the centre so that an unwanted recentring would show up in the
    // geometry checks.
    v->move(v->pos() + QPoint(17, 9));
    const QRect lugar = v->geometry();

    cartel.Siempre_Visible(true);
    EXPECT_TRUE(v->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing window flags in Qt hides the widget, so it has to be shown again afterwards, in the
    // same place.
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->geometry(), lugar);

    cartel.Siempre_Visible(false);
    EXPECT_FALSE(v->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->geometry(), lugar);
    // The borderless flag and the opacity must survive both changes, since replacing the flags as
    // a whole could lose them.
    EXPECT_TRUE(v->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_NEAR(v->windowOpacity(), 200.0 / 255.0, 0.005);

    // Sin ventana la crea oculta.
    cartel.CartelCerrar();
    cartel.Siempre_Visible(true);
    ASSERT_NE(Ventana(), nullptr);
    EXPECT_FALSE(Ventana()->isVisible());
}

TEST(Dll_Display, CerrarDesdeUnEventoAtendidoDuranteLaCargaNoRompeNada)
{
    Dll_Display cartel;
    // The closing is queued here and runs inside CartelMostrar, when it processes events. The call
    // must then finish without relying on a window that may have been closed under it.
    QTimer::singleShot(0, [&] { cartel.CartelCerrar(); });
    bool cancelado = true;
    cartel.CartelMostrar(cancelado, "Iniciando Aplicacion");
    EXPECT_FALSE(cancelado);
    // Objects released with deleteLater disappear when their deferred deletion event is delivered,
    // so it is delivered here before looking for windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Ventanas().isEmpty());

    cartel.CartelInicio("Conectando Base de Datos", false);
    ASSERT_NE(Ventana(), nullptr);
    // Blank lines show that this is a new window: the text given to the closed one did not carry
    // over.
    EXPECT_EQ(Lineas(Ventana()), QStringList({"", "", ""}));
}

// La ventana de progreso del proceso (gCartel) informa el aborto en gCancelado.
namespace {

// These tests share the process-wide gCartel and gCancelado, unlike those above with their own
// Dll_Display, so both ends of the test reset them.
class CartelDelProceso : public ::testing::Test
{
protected:
    void SetUp() override { ReiniciarGlobalesParaPruebas(); }
    void TearDown() override { ReiniciarGlobalesParaPruebas(); }
};

TEST_F(CartelDelProceso, ElAbortoLlegaAGCanceladoHastaCerrarLaVentana)
{
    // No window object may exist until the first access through the arrow; the reset in SetUp
    // guarantees this starting point.
    EXPECT_FALSE(gCartel.Existe());
    gCartel->CartelInicio(QStringLiteral("Exportando a Excel..."), true);
    ASSERT_EQ(Ventanas().size(), 1);
    Lbf_CtrlDisplay* v = Ventanas().front();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(ui::Guion().Mostrados(), QStringList{"Lbf_CtrlDisplay"});

    // Un valor anterior de quien llama se pisa mientras no se abortó.
    gCancelado = true;
    gCartel->CartelMostrar(gCancelado, vb::Variant(QStringLiteral("Exportando fila 1")));
    EXPECT_FALSE(gCancelado);

    // The click is handled at once, outside CartelMostrar, so the first call of the loop already
    // reports it. With a queued click it would be the second.
    v->CmdDisplayCancelar->click();
    for (const char* linea : {"Exportando fila 2", "Exportando fila 3"}) {
        gCartel->CartelMostrar(gCancelado, vb::Variant(QString::fromLatin1(linea)));
        EXPECT_TRUE(gCancelado) << linea;
        // Lines keep being updated after the abort: the window reports it, and stopping is up to
        // the caller.
        EXPECT_EQ(v->LblCtrol[0]->text(), QString::fromLatin1(linea));
    }

    // Cerrada y abierta de nuevo: sin aborto.
    gCartel->CartelCerrar();
    EXPECT_TRUE(Ventanas().isEmpty());
    gCartel->CartelInicio(QStringLiteral("Exportando a Excel..."), true);
    // gCancelado is still true from the loop, so this call has to write false over it for the new
    // window.
    gCartel->CartelMostrar(gCancelado);
    EXPECT_FALSE(gCancelado);
    gCartel->CartelCerrar();
    EXPECT_TRUE(Ventanas().isEmpty());
}

} // namespace
