// Rueda del ratón por subclasificación con un filtro de eventos: una línea por mensaje,
// tablas de mensajes, manejador antes y después, valor del usuario, liberación y errores.
#include "platform/ui/InteraccionGuionada.h"
#include "platform/ui/MSHFlexGrid.h"
#include "uikit/clsMW.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace kit_mw;

namespace {

// sendEvent delivers before returning, so the caller can read the scroll position on the next
// line. The turn travels in the vertical angle delta: 120 is one notch, and a negative value
// scrolls down, which raises the bar's value.
void Rueda(QWidget* destino, int giro)
{
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, giro), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(destino, &e);
}

// The key goes straight to the widget, so it needs neither focus nor a visible window. Just the
// press is sent, with no release after it.
void Tecla(QWidget* destino, Qt::Key tecla, const QString& texto)
{
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(destino, &e);
}

// The text is copied at the moment of the call; that copy is what later tells a call made before
// the control handled the key from one made after.
struct Llamada
{
    bool antes;
    long uMsg;
    QString textoDelControl; // lo que tenía la caja al llamar
};

// Manejador de otro objeto que anota sus llamadas.
class Anotador : public ObjetoRetrollamada
{
public:
    // May stay null, in which case the recorded text is empty. That is needed when the control is
    // being destroyed and must not be read.
    QLineEdit* caja = nullptr;
    std::vector<Llamada> llamadas;
    // When true, the call made before the control marks the message as handled, and the control
    // never gets it.
    bool atender = false;

    // Ordinal 1 is the one this object answers for, so asking for another, such as 5, makes the
    // registration fail.
    bool TieneMetodo(int nOrdinal) const override { return nOrdinal == 1; }
    // Results go back through the references. bHandled is touched only in the call made before,
    // and lParamUser grows by one per call, so the stored user value also counts the calls.
    void LlamarManejador(int, bool bBefore, bool& bHandled, long&, QWidget*, long uMsg, std::int32_t, std::int32_t,
                         long& lParamUser) override
    {
        llamadas.push_back({bBefore, uMsg, caja ? caja->text() : QString()});
        if (bBefore && atender)
            bHandled = true;
        ++lParamUser;
    }
    // Adding up what arrives reveals how many parameters were passed on: three of {1, 2, 3, 100}
    // give 6, while all four would give 106.
    long LlamarMetodo(int, const std::vector<long>& parametros) override
    {
        long suma = 0;
        for (long p : parametros)
            suma += p;
        return suma;
    }
};

// Errors surface as message boxes, so the tests script them through ui::Guion(). The script is
// emptied before each test, and any problem it has gathered by the end makes that test fail, even
// if its own checks passed.
class ClsMW : public ::testing::Test
{
protected:
    void SetUp() override { ui::Guion().Limpiar(); }
    void TearDown() override
    {
        EXPECT_TRUE(ui::Guion().Problemas().isEmpty()) << ui::Guion().Problemas().join(QLatin1Char('\n')).toStdString();
        ui::Guion().Limpiar();
    }
    // Call this before the statement that raises the error, because the box is answered from the
    // script while that statement runs. The routine name completes the title, as in "Error in
    // clsMW.zAddMsg".
    static void EsperarError(const QString& rutina, const QString& texto)
    {
        ui::Guion().EsperarMsgBox(ui::vbOK).Texto(texto).Titulo(QStringLiteral("Error in clsMW.") + rutina)
            .Estilo(ui::vbExclamation);
    }
};

} // namespace

TEST_F(ClsMW, GrillaYBarraUnaLineaPorMensajeEnCadaSentido)
{
    // A hundred rows in a height of 150 pixels leave the grid's vertical bar with room to move;
    // without a range its value would stay at 0.
    ui::MSHFlexGrid grilla;
    grilla.Rows(100);
    grilla.resize(200, 150);
    grilla.show();
    QScrollBar barra(Qt::Vertical);
    barra.setRange(0, 50);
    barra.setValue(10);
    clsMW mw;
    mw.InitMouseWheel(&grilla);
    mw.InitMouseWheel(&barra);
    EXPECT_EQ(ClaseDeVentana(&grilla), QStringLiteral("MSHFlexGridWndClass"));
    EXPECT_EQ(ClaseDeVentana(&barra), QStringLiteral("ThunderVScrollBar"));
    EXPECT_EQ(ClaseDeVentana(grilla.verticalScrollBar()), QStringLiteral("ScrollBar"));

    struct Caso {
        int giro;
        int paso;
    };
    int esperadoGrilla = 0;
    int esperadoBarra = 10;
    // The size of the turn must not matter, just its sign: -360 is three notches and still moves
    // one line. The grid goes 0, 1, 2, 3, 2, 1 and the bar 10, 11, 12, 13, 12, 11.
    for (const Caso c : {Caso{-120, 1}, Caso{-120, 1}, Caso{-360, 1}, Caso{120, -1}, Caso{480, -1}}) {
        // The wheel is sent to the viewport, the child widget that receives it in a Qt scroll
        // area, not to the grid that was subclassed.
        Rueda(grilla.viewport(), c.giro);
        Rueda(&barra, c.giro);
        esperadoGrilla += c.paso;
        esperadoBarra += c.paso;
        EXPECT_EQ(grilla.verticalScrollBar()->value(), esperadoGrilla) << c.giro;
        EXPECT_EQ(barra.value(), esperadoBarra) << c.giro;
    }

    // Liberada, la rueda queda como la deja Qt: sin la línea de más.
    mw.ssc_UnSubclass(&barra);
    EXPECT_FALSE(mw.ssc_EstaSubclasificada(&barra));
    barra.setValue(10);
    Rueda(&barra, -120);
    // Without the filter one notch moves as many steps as Qt's setting says; with a setting of 3
    // the bar would go from 10 to 13.
    EXPECT_EQ(barra.value(), 10 + QApplication::wheelScrollLines());
}

TEST_F(ClsMW, SubclasificarDosVecesDejaLaPrimera)
{
    ui::MSHFlexGrid grilla;
    grilla.Rows(50);
    grilla.resize(200, 150);
    grilla.show();
    clsMW mw;
    mw.InitMouseWheel(&grilla);
    EsperarError(QStringLiteral("ssc_Subclass"), QStringLiteral("Window handle is already subclassed."));
    mw.InitMouseWheel(&grilla);
    EXPECT_TRUE(mw.ssc_EstaSubclasificada(&grilla));
    // One notch still moves one line. Had the rejected second attempt left another filter in
    // place, the value could be 2.
    Rueda(grilla.viewport(), -120);
    EXPECT_EQ(grilla.verticalScrollBar()->value(), 1);

    EsperarError(QStringLiteral("ssc_Subclass"), QStringLiteral("Invalid window handle."));
    EXPECT_FALSE(mw.ssc_Subclass(nullptr));
    QLineEdit caja;
    EsperarError(QStringLiteral("ssc_Subclass"), QStringLiteral("Callback method not found."));
    // The arguments are user value 0 and ordinal 2, with no callback object. The failed lookup
    // must leave the box unsubclassed, which the next check confirms.
    EXPECT_FALSE(mw.ssc_Subclass(&caja, 0, 2));
    EXPECT_FALSE(mw.ssc_EstaSubclasificada(&caja));
}

TEST_F(ClsMW, TablaDeMensajesDeTreintaYDos)
{
    QLineEdit caja;
    clsMW mw;
    ASSERT_TRUE(mw.ssc_Subclass(&caja));
    // Fills the table of messages seen before the control exactly to its limit, using distinct
    // numbers because a repeated one would not take a place.
    for (long m = 0x300; m < 0x300 + MSG_ENTRIES; ++m)
        mw.ssc_AddMsg(&caja, MSG_BEFORE, {m});
    mw.ssc_AddMsg(&caja, MSG_AFTER, {0x300}); // la otra tabla tiene lugar
    EsperarError(QStringLiteral("zAddMsg"),
                 QStringLiteral("Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
                                "ALL_MESSAGES instead of specific message values."));
    // This is one message more than the table holds, so it is rejected with the overflow text. The
    // number lies outside the range added above and cannot pass as a duplicate.
    mw.ssc_AddMsg(&caja, MSG_BEFORE, {0x400});

    // Un mensaje ya presente no cambia nada; uno borrado deja su lugar libre.
    QLineEdit otra;
    ASSERT_TRUE(mw.ssc_Subclass(&otra));
    // WM_KEYDOWN is given twice but stored once. That is why a single deletion removes it and the
    // second deletion finds nothing; the error shows its number in hexadecimal, &H100.
    mw.ssc_AddMsg(&otra, MSG_BEFORE, {WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP});
    mw.ssc_DelMsg(&otra, MSG_BEFORE, {WM_KEYDOWN});
    EsperarError(QStringLiteral("zDelMsg"), QStringLiteral("Message &H100 not found in table."));
    mw.ssc_DelMsg(&otra, MSG_BEFORE, {WM_KEYDOWN});
}

TEST_F(ClsMW, ManejadorAntesYDespuesAtendidoYValorDelUsuario)
{
    QLineEdit caja;
    Anotador anotador;
    anotador.caja = &caja;
    clsMW mw;
    // The user value starts at 40 and the handler is ordinal 1 of anotador. Both the box and
    // anotador are declared before mw, so they outlive it when the test ends.
    ASSERT_TRUE(mw.ssc_Subclass(&caja, 40, 1, &anotador));
    // The message enters both tables, so one key press produces two calls to the handler.
    mw.ssc_AddMsg(&caja, MSG_BEFORE_AFTER, {WM_KEYDOWN});

    Tecla(&caja, Qt::Key_A, QStringLiteral("a"));
    ASSERT_EQ(anotador.llamadas.size(), 2u);
    EXPECT_TRUE(anotador.llamadas[0].antes);
    EXPECT_EQ(anotador.llamadas[0].uMsg, WM_KEYDOWN);
    EXPECT_EQ(anotador.llamadas[0].textoDelControl, QString());
    EXPECT_FALSE(anotador.llamadas[1].antes);
    EXPECT_EQ(anotador.llamadas[1].textoDelControl, QStringLiteral("a")); // después del procedimiento propio
    // 40 plus one for the call before and one for the call after: the change made through the
    // reference is kept between calls.
    EXPECT_EQ(mw.ssc_GetData(&caja), 42);

    // Atendido antes: el control no lo recibe, el manejador de después sí.
    anotador.atender = true;
    // The total goes from 2 calls to 4 although the text stays "a": marking the message as handled
    // skips the control, not the later call.
    Tecla(&caja, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(caja.text(), QStringLiteral("a"));
    EXPECT_EQ(anotador.llamadas.size(), 4u);
    mw.ssc_SetData(&caja, 7);
    EXPECT_EQ(mw.ssc_GetData(&caja), 7);

    // Liberada: ni el manejador ni las tablas.
    mw.ssc_UnSubclass(&caja);
    anotador.atender = false;
    Tecla(&caja, Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(anotador.llamadas.size(), 4u);
    // The "b" is missing because it was swallowed while atender was true; "c" arrives normally
    // after the release.
    EXPECT_EQ(caja.text(), QStringLiteral("ac"));
    // The error text identifies the window by its address turned into a number, so the expected
    // text has to be built at run time.
    const long id = long(reinterpret_cast<std::intptr_t>(&caja));
    EsperarError(QStringLiteral("zMap_VFunction"),
                 QStringLiteral("Thunk type for ID of ") + QString::number(id) + QStringLiteral(" does not exist."));
    mw.ssc_AddMsg(&caja, MSG_BEFORE, {WM_KEYUP});
}

TEST_F(ClsMW, VentanaDestruidaPasaPorWM_DESTROY)
{
    Anotador anotador;
    clsMW mw;
    // This must come before the first ssc_Subclass. An instance that has subclassed nothing
    // answers with this text, while one that has released its window says that the ID does not
    // exist.
    EsperarError(QStringLiteral("zMap_VFunction"), QStringLiteral("Thunk hasn't been initialized."));
    mw.ssc_AddMsg(nullptr, MSG_BEFORE, {WM_DESTROY});
    auto* caja = new QLineEdit;
    ASSERT_TRUE(mw.ssc_Subclass(caja, 0, 1, &anotador));
    mw.ssc_AddMsg(caja, MSG_BEFORE, {WM_DESTROY});
    // The handler is called during the delete itself, so the record can be checked right after.
    // anotador.caja was left null, so the call does not read a box that is half destroyed.
    delete caja;
    ASSERT_EQ(anotador.llamadas.size(), 1u);
    EXPECT_EQ(anotador.llamadas[0].uMsg, WM_DESTROY);
}

TEST_F(ClsMW, Retrollamadas)
{
    Anotador anotador;
    clsMW mw;
    // Asks for a callback with three parameters on ordinal 1. Asking again with the same arguments
    // returns the same pointer, not a second callback.
    const Retrollamada* r = mw.scb_SetCallbackAddr(3, 1, &anotador);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(mw.scb_SetCallbackAddr(3, 1, &anotador), r);
    // Four values are supplied but the callback was set up for three, so the 100 is dropped and
    // the sum is 6.
    EXPECT_EQ((*r)({1, 2, 3, 100}), 6);
    EsperarError(QStringLiteral("scb_SetCallbackAddr"), QStringLiteral("Invalid Parameter count."));
    EXPECT_EQ(mw.scb_SetCallbackAddr(-1), nullptr);
    EsperarError(QStringLiteral("scb_SetCallbackAddr"), QStringLiteral("Callback address not found.."));
    // The count of 2 is valid; what fails is ordinal 5, which TieneMetodo denies.
    EXPECT_EQ(mw.scb_SetCallbackAddr(2, 5, &anotador), nullptr);
    // The callback is released by its ordinal, not by its pointer. r must not be used from here
    // on, and a second release no longer finds ID 1.
    mw.scb_ReleaseCallback(1);
    EsperarError(QStringLiteral("zMap_VFunction"), QStringLiteral("Thunk type for ID of 1 does not exist."));
    mw.scb_ReleaseCallback(1);
}

TEST_F(ClsMW, DataGridMueveSuBarraDividida)
{
    QWidget rejilla;
    // A plain widget stands for the grid: ClaseDeVentana takes the window class from the TipoVb
    // property.
    rejilla.setProperty("TipoVb", QStringLiteral("DataGrid"));
    rejilla.resize(200, 150);
    clsMW mw;
    mw.InitMouseWheel(&rejilla);
    EXPECT_EQ(ClaseDeVentana(&rejilla), QStringLiteral("DataGridWndClass"));
    Rueda(&rejilla, -120); // sin la barra dividida no hace nada

    // A decoy with the same title but another class, created first so that a search by title alone
    // would pick it. The bar that must move has to match in both title and class.
    auto* otra = new QScrollBar(Qt::Vertical, &rejilla);
    otra->setProperty("TipoVb", QStringLiteral("VScrollBar"));
    otra->setWindowTitle(QStringLiteral("DataGridSplitVScroll"));
    otra->setRange(0, 20);
    auto* dividida = new QScrollBar(Qt::Vertical, &rejilla);
    dividida->setProperty("TipoVb", QStringLiteral("ScrollBar"));
    dividida->setWindowTitle(QStringLiteral("DataGridSplitVScroll"));
    dividida->setRange(0, 20);
    EXPECT_EQ(ClaseDeVentana(otra), QStringLiteral("ThunderVScrollBar"));
    Rueda(&rejilla, -120);
    Rueda(&rejilla, -120);
    Rueda(&rejilla, 120);
    // Two notches down and one up: 0, 1, 2, 1. The decoy stays at 0.
    EXPECT_EQ(dividida->value(), 1);
    EXPECT_EQ(otra->value(), 0);
}
