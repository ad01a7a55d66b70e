// Teclas escritas justo después de la que abre una ventana modal, con un servidor X de verdad:
// la prueba levanta su propio Xvfb y escribe con XTest, como un teclado.
#include "platform/ui/Aplicacion.h"
#include "platform/ui/EntradaRetenida.h"
#include "platform/ui/Fuentes.h"
#include "platform/ui/InteraccionQt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

xcb_connection_t* Conexion()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// El código de tecla de un símbolo en el mapa del servidor (0 si no está).
xcb_keycode_t CodigoDe(xcb_keysym_t simbolo)
{
    xcb_connection_t* c = Conexion();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int primero = setup->min_keycode, cuantos = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapa =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(cuantos)), nullptr);
    if (!mapa)
        return 0;
    const xcb_keysym_t* simbolos = xcb_get_keyboard_mapping_keysyms(mapa);
    const int porCodigo = mapa->keysyms_per_keycode;
    xcb_keycode_t codigo = 0;
    for (int k = 0; k < cuantos && !codigo; ++k)
        for (int i = 0; i < porCodigo; ++i)
            if (simbolos[k * porCodigo + i] == simbolo) {
                codigo = xcb_keycode_t(primero + k);
                break;
            }
    std::free(mapa);
    return codigo;
}

// Teclas pulsadas y soltadas en el servidor, todas de una vez, como las deja un lector de códigos.
void Escribir(const std::vector<xcb_keysym_t>& simbolos)
{
    xcb_connection_t* c = Conexion();
    for (xcb_keysym_t s : simbolos) {
        const xcb_keycode_t codigo = CodigoDe(s);
        ASSERT_NE(codigo, 0) << "sin código para el símbolo " << s;
        xcb_test_fake_input(c, XCB_KEY_PRESS, codigo, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, codigo, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    xcb_flush(c);
}

constexpr xcb_keysym_t kF5 = 0xffc2;
constexpr xcb_keysym_t kEscape = 0xff1b;
constexpr xcb_keysym_t kAbajo = 0xff54;
constexpr xcb_keysym_t kEnter = 0xff0d;

// F5 en la caja de la ventana abre un formulario modal con su caja de texto; lo escrito a la vez
// que F5 es del formulario. Se cierra cuando deja de recibir teclas o con Esc.
struct Escena
{
    QWidget ventana;
    QLineEdit* fondo = new QLineEdit(&ventana);
    QString recibido;
    bool abierto = false;

    Escena()
    {
        ventana.resize(400, 200);
        ventana.show();
        fondo->setFocus();
        ventana.activateWindow();
    }

    void AlF5(std::function<void(QDialog&, QLineEdit&)> mientras)
    {
        struct Filtro : QObject
        {
            std::function<void()> accion;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F5)
                    return false;
                accion();
                return true;
            }
        };
        auto* filtro = new Filtro;
        filtro->setParent(&ventana);
        filtro->accion = [this, mientras] {
            QDialog caja(&ventana);
            caja.setObjectName(QStringLiteral("CajaDePrueba"));
            auto* campo = new QLineEdit(&caja);
            (new QVBoxLayout(&caja))->addWidget(campo);
            abierto = true;
            mientras(caja, *campo);
            ui::Interaction().MostrarModal(&caja);
            recibido = campo->text();
        };
        fondo->installEventFilter(filtro);
    }
};

void HastaQue(const std::function<bool()>& listo, int ms = 5000)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!listo() && reloj.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Con tres letras en su campo (o al rato, sin ellas) la caja se cierra y lo marca en `cerrada`.
void CerrarConTresLetras(QDialog& caja, QLineEdit& campo, bool& cerrada)
{
    auto* reloj = new QTimer(&caja);
    QElapsedTimer desde;
    desde.start();
    QObject::connect(reloj, &QTimer::timeout, &caja, [&caja, &campo, desde] {
        if (campo.text().size() >= 3 || desde.elapsed() > 3000)
            caja.reject();
    });
    reloj->start(50);
    QObject::connect(&caja, &QDialog::finished, [&cerrada] { cerrada = true; });
}

} // namespace

TEST(TeclasAntesDelFoco, LoEscritoConLaTeclaQueAbreLaCajaLlegaALaCaja)
{
    Escena e;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.ventana));
    bool cerrada = false;
    e.AlF5([&](QDialog& caja, QLineEdit& campo) {
        CerrarConTresLetras(caja, campo, cerrada);
    });
    Escribir({kF5, 'a', 'b', 'c'});
    HastaQue([&] { return cerrada; });
    EXPECT_TRUE(e.abierto);
    EXPECT_EQ(e.recibido, QStringLiteral("abc"));
    EXPECT_EQ(e.fondo->text(), QString());
    EXPECT_EQ(ui::EntradaRetenida(), 0);
}

// Lo escrito mientras la caja aparece, antes de que el servidor le dé el foco (el servidor lo manda a
// la ventana de atrás, ya bloqueada).
TEST(TeclasAntesDelFoco, LoEscritoMientrasLaCajaApareceLlegaALaCaja)
{
    Escena e;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.ventana));
    bool cerrada = false;
    struct AlMostrarse : QObject
    {
        bool eventFilter(QObject*, QEvent* ev) override
        {
            if (ev->type() == QEvent::Show)
                Escribir({'d', 'e', 'f'});
            return false;
        }
    } alMostrarse;
    e.AlF5([&](QDialog& caja, QLineEdit& campo) {
        caja.installEventFilter(&alMostrarse);
        CerrarConTresLetras(caja, campo, cerrada);
    });
    Escribir({kF5});
    HastaQue([&] { return cerrada; });
    EXPECT_EQ(e.recibido, QStringLiteral("def"));
    EXPECT_EQ(e.fondo->text(), QString());
}

TEST(TeclasAntesDelFoco, EscConLaTeclaQueAbreLaCajaLaCierra)
{
    Escena e;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.ventana));
    bool cerrada = false;
    bool porTiempo = false;
    e.AlF5([&](QDialog& caja, QLineEdit&) {
        QTimer::singleShot(3000, &caja, [&] {
            porTiempo = true;
            caja.reject();
        });
        QObject::connect(&caja, &QDialog::finished, [&] { cerrada = true; });
    });
    Escribir({kF5, kEscape});
    HastaQue([&] { return cerrada; });
    EXPECT_TRUE(cerrada);
    EXPECT_FALSE(porTiempo);
    EXPECT_EQ(ui::EntradaRetenida(), 0);
    // Cerrada la caja, el foco vuelve a la ventana y lo que se escribe llega a su caja.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.ventana));
    Escribir({'x'});
    HastaQue([&] { return e.fondo->text() == QLatin1String("x"); }, 2000);
    EXPECT_EQ(e.fondo->text(), QStringLiteral("x"));
}

// Con la caja abierta, una lista desplegada de un combo suyo recibe sus teclas (es otra ventana, con
// el foco, y no la de atrás).
TEST(TeclasAntesDelFoco, LaListaDesplegadaDeUnComboDeLaCajaRecibeSusTeclas)
{
    Escena e;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.ventana));
    bool cerrada = false;
    bool desplegada = false;
    int elegido = -1;
    e.AlF5([&](QDialog& caja, QLineEdit&) {
        auto* combo = new QComboBox(&caja);
        combo->addItems({QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")});
        caja.layout()->addWidget(combo);
        auto* reloj = new QTimer(&caja);
        QObject::connect(reloj, &QTimer::timeout, &caja, [&caja, combo, reloj, &desplegada] {
            if (QApplication::activeWindow() != &caja)
                return;
            reloj->stop();
            combo->setFocus();
            combo->showPopup();
            // La lista desplegada es la ventana con el foco (la caja no).
            HastaQue([combo, &caja] {
                return combo->view()->isVisible() && QGuiApplication::focusWindow()
                       && QGuiApplication::focusWindow() != caja.windowHandle();
            });
            desplegada = combo->view()->isVisible();
            Escribir({kAbajo, kEnter});
            HastaQue([combo] { return !combo->view()->isVisible(); }, 2000);
            caja.reject();
        });
        reloj->start(50);
        QObject::connect(&caja, &QDialog::finished, [&, combo] {
            elegido = combo->currentIndex();
            cerrada = true;
        });
    });
    Escribir({kF5});
    HastaQue([&] { return cerrada; }, 8000);
    EXPECT_TRUE(desplegada);
    EXPECT_EQ(elegido, 1);
}

int main(int argc, char** argv)
{
    // Un Xvfb propio en la primera pantalla libre (la dice por el descriptor).
    int tubo[2];
    if (pipe(tubo) != 0)
        return 1;
    QProcess xvfb;
    xvfb.setProgram(QStringLiteral("Xvfb"));
    xvfb.setArguments({QStringLiteral("-displayfd"), QString::number(tubo[1]), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
    xvfb.start();
    ::close(tubo[1]);
    if (!xvfb.waitForStarted(10000)) {
        std::fprintf(stderr, "No arranca Xvfb (paquete xvfb)\n");
        return 1;
    }
    char numero[32] = {};
    const ssize_t leidos = ::read(tubo[0], numero, sizeof numero - 1);
    ::close(tubo[0]);
    if (leidos <= 0) {
        std::fprintf(stderr, "Xvfb no dijo su pantalla\n");
        return 1;
    }
    qputenv("DISPLAY", QByteArray(":") + QByteArray(numero).trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int codigo = 1;
    {
        QTemporaryDir carpetaFuentes;
        QString error;
        if (!carpetaFuentes.isValid() || !ui::PrepararFuentesConocidas(carpetaFuentes.path(), &error)) {
            std::fprintf(stderr, "Fuentes de las pruebas: %s\n", qPrintable(error));
            return 1;
        }
        QApplication app(argc, argv);
        ui::PrepararAplicacion();
        ui::EstablecerInteraccion(std::make_unique<ui::InteraccionQt>());
        ::testing::InitGoogleTest(&argc, argv);
        codigo = RUN_ALL_TESTS();
    }
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return codigo;
}
