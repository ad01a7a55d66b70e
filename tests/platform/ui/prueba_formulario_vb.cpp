// Comportamiento de formulario de VB: vista previa de teclas, Validate con CausesValidation,
// orden de los eventos de foco, error 340 y el Picture de una caja de imagen.
#include "platform/ui/FormularioVb.h"
#include "platform/ui/EntradaRetenida.h"
#include "platform/ui/TeclasVb.h"
#include "platform/ui/TreeView.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class FormularioVb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        marco = new QWidget(form.get());
        a = new QLineEdit(marco);
        b = new QLineEdit(marco);
        c = new QLineEdit(form.get());
        eventos = new ui::EventosFormularioVb(form.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        a->setFocus();
    }
    // Los manejadores de cada prueba no ven los eventos de foco del cierre.
    void TearDown() override
    {
        delete eventos;
        form.reset();
    }
    static void Tecla(QWidget* w, int tecla, const QString& texto = {})
    {
        QKeyEvent previa(QEvent::ShortcutOverride, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &previa);
        QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &pulsada);
    }
    std::unique_ptr<QWidget> form;
    QWidget* marco;
    QLineEdit* a;
    QLineEdit* b;
    QLineEdit* c;
    ui::EventosFormularioVb* eventos;
};

TEST_F(FormularioVb, ElFormularioVeLaTeclaUnaVezYElControlLaRecibe)
{
    QStringList vistas;
    eventos->VistaPreviaTeclas([&](int codigo, int shift) { vistas << QString::number(codigo); });
    eventos->AlTeclaAbajo(a, [&](QWidget*, int& codigo, int) { vistas << QStringLiteral("a:%1").arg(codigo); });
    // F2 sube desde la caja por el marco hasta el formulario: una sola vez.
    Tecla(a, Qt::Key_F2);
    Tecla(a, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(vistas, (QStringList{"113", "a:113", "88", "a:88"}));
    EXPECT_EQ(a->text(), QStringLiteral("x"));
}

TEST_F(FormularioVb, UnaPulsacionEntregadaDosVecesSeAtiendeUnaVez)
{
    QStringList vistas;
    eventos->VistaPreviaTeclas([&](int codigo, int) { vistas << QString::number(codigo); });
    eventos->AlTeclaAbajo(a, [&](QWidget*, int& codigo, int) { vistas << QStringLiteral("a:%1").arg(codigo); });
    QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    EXPECT_FALSE(ui::TeclaAtendida(&pulsada));
    QApplication::sendEvent(a, &pulsada);
    EXPECT_TRUE(ui::TeclaAtendida(&pulsada));
    // La segunda entrega de la misma pulsación, al control o a otro del formulario.
    QApplication::sendEvent(a, &pulsada);
    QApplication::sendEvent(c, &pulsada);
    EXPECT_EQ(vistas, (QStringList{"114", "a:114"}));
}

TEST_F(FormularioVb, KeyPressCambiaODescartaElCaracter)
{
    eventos->AlPulsarTecla(a, [](QWidget*, int& ascii) {
        if (ascii == 'q')
            ascii = 0;
        else if (ascii == 'a')
            ascii = 'A';
    });
    Tecla(a, Qt::Key_Q, QStringLiteral("q"));
    Tecla(a, Qt::Key_A, QStringLiteral("a"));
    Tecla(a, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(a->text(), QStringLiteral("Ab"));
}

TEST_F(FormularioVb, ValidateAntesDeLostFocusSoloHaciaUnControlQueValida)
{
    QStringList orden;
    bool cancelar = false;
    eventos->AlValidar(a, [&](QWidget*, bool& cancel) {
        orden << QStringLiteral("validate");
        cancel = cancelar;
    });
    eventos->AlPerderFoco(a, [&](QWidget*) { orden << QStringLiteral("lost"); });
    eventos->AlRecibirFoco(b, [&](QWidget*) { orden << QStringLiteral("got b"); });
    b->setFocus();
    EXPECT_EQ(orden, (QStringList{"validate", "lost", "got b"}));

    // Hacia un control con CausesValidation falso no hay Validate.
    orden.clear();
    a->setFocus();
    ui::EstablecerCausesValidation(c, false);
    c->setFocus();
    EXPECT_EQ(orden, (QStringList{"lost"}));

    // Cancel devuelve el foco y no hay LostFocus.
    orden.clear();
    a->setFocus();
    cancelar = true;
    b->setFocus();
    EXPECT_EQ(orden, (QStringList{"validate"}));
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_FALSE(eventos->ValidarControlActivo());
}

TEST_F(FormularioVb, LasTeclasDeUnaCajaHijaDelFormularioSonSoloDeLaCaja)
{
    QStringList vistas;
    eventos->VistaPreviaTeclas([&](int codigo, int) { vistas << QString::number(codigo); });
    // Una caja de mensaje hija del formulario, contestada con Esc y con Enter desde el teclado.
    for (const int tecla : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        SCOPED_TRACE(tecla);
        vistas.clear();
        QMessageBox caja(QMessageBox::Information, QStringLiteral("Aviso"), QStringLiteral("Texto"),
                         QMessageBox::Ok, form.get());
        bool vista = false;
        QTimer::singleShot(0, &caja, [&] {
            vista = caja.isVisible();
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == &caja ? foco : static_cast<QWidget*>(&caja),
                            Qt::Key(tecla));
        });
        caja.exec();
        EXPECT_TRUE(vista);
        EXPECT_FALSE(caja.isVisible());
        EXPECT_EQ(vistas, QStringList());
    }
    // El formulario sigue viendo las teclas de sus controles.
    vistas.clear();
    QApplication::setActiveWindow(form.get());
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Escape);
    EXPECT_EQ(vistas, QStringList({"27"}));
}

TEST_F(FormularioVb, ElementoQueNoExisteDaError340)
{
    const QList<QWidget*> arreglo{a, nullptr, b};
    EXPECT_EQ(ui::ElementoArreglo<QLineEdit>(arreglo, 2), b);
    for (int indice : {-1, 1, 3}) {
        try {
            ui::ElementoArreglo(arreglo, indice);
            ADD_FAILURE() << indice;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), 340);
        }
    }
}

TEST_F(FormularioVb, PictureEsAparteDeLoDibujado)
{
    ui::CajaImagenVb caja;
    EXPECT_FALSE(caja.TienePicture());
    QPixmap dibujo(10, 10);
    dibujo.fill(Qt::red);
    caja.Dibujar(dibujo);
    EXPECT_FALSE(caja.TienePicture());
    QPixmap imagen(20, 10);
    imagen.fill(Qt::blue);
    caja.EstablecerPicture(imagen);
    EXPECT_TRUE(caja.TienePicture());
    caja.Dibujar(dibujo);
    EXPECT_EQ(caja.Picture().size(), QSize(20, 10));
    caja.EstablecerPicture(QPixmap());
    EXPECT_FALSE(caja.TienePicture());
}

// Una ventana recién mostrada, con su activación todavía en la cola (sin gestor de ventanas llega
// después del primer clic): el primer clic o la primera tecla corren antes la activación, una
// vez, aunque ésta ceda el turno y la ventana se active en el medio; después la entrada sigue
// hacia donde iba. Una ventana ya activada no la corre por la entrada.
TEST(ActivacionVb, LaPrimeraEntradaAntesDeActivarseLaVentanaCorreAntesLaActivacion)
{
    enum Primera { Clic, Tecla, YaActiva };
    for (const Primera primera : {Clic, Tecla, YaActiva}) {
        SCOPED_TRACE(int(primera));
        QWidget ventana;
        auto* boton = new QPushButton(QStringLiteral("Aceptar"), &ventana);
        boton->setGeometry(10, 10, 100, 30);
        auto* caja = new QLineEdit(&ventana);
        caja->setGeometry(10, 50, 100, 30);
        boton->setFocus();
        QStringList orden;
        QObject::connect(boton, &QPushButton::clicked, [&] { orden << QStringLiteral("clic"); });
        QObject::connect(caja, &QLineEdit::textEdited, [&](const QString& t) { orden << QStringLiteral("texto:") + t; });
        ui::ActivarAntesDeLaPrimeraEntrada(&ventana, [&] {
            orden << QStringLiteral("activar");
            caja->setFocus();
            ui::AtenderEventosPendientes();
        });
        ventana.show();
        if (primera == YaActiva) {
            QCoreApplication::processEvents();
            ASSERT_TRUE(ventana.isActiveWindow());
        } else {
            ASSERT_FALSE(ventana.isActiveWindow());
        }
        if (primera == Tecla)
            QTest::keyClick(ventana.windowHandle(), Qt::Key_X);
        else
            QTest::mouseClick(ventana.windowHandle(), Qt::LeftButton, Qt::NoModifier, boton->geometry().center());
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(ventana.isActiveWindow());
        const QStringList esperado = primera == Clic   ? QStringList({"activar", "clic"})
                                     : primera == Tecla ? QStringList({"activar", "texto:x"})
                                                        : QStringList({"clic"});
        EXPECT_EQ(orden, esperado);
        EXPECT_EQ(ui::EntradaRetenida(), 0);
    }
}


// El primer doble clic en una ventana que todavía no se activó: la pulsación espera a la
// activación, que cede el turno mientras llega el resto del doble clic del sistema de ventanas; el
// árbol recibe pulsación, suelta, doble clic y suelta, y el doble clic abre el nodo.
TEST(ActivacionVb, ElPrimerDobleClicAntesDeActivarseAbreElNodo)
{
    QWidget ventana;
    auto* arbol = new ui::TreeView(&ventana);
    (new QVBoxLayout(&ventana))->addWidget(arbol);
    arbol->AgregarNodo(QString(), ui::tvwChild, QStringLiteral("A"), QStringLiteral("Consultas - Listados"))
        ->EstablecerExpanded(true);
    ui::Node* ventas = arbol->AgregarNodo(QStringLiteral("A"), ui::tvwChild, QStringLiteral("A01"),
                                          QStringLiteral("01 - Ventas"));
    arbol->AgregarNodo(QStringLiteral("A01"), ui::tvwChild, QStringLiteral("A0101"),
                       QStringLiteral("0101 - Ventas por cliente"));
    arbol->AgregarNodo(QStringLiteral("A"), ui::tvwChild, QStringLiteral("A02"), QStringLiteral("02 - Compras"));
    QStringList vistos;
    int doblesClics = 0;
    arbol->Evento_DblClick = [&] { ++doblesClics; };
    struct Registro : QObject
    {
        QStringList& vistos;
        explicit Registro(QStringList& v) : vistos(v) {}
        bool eventFilter(QObject*, QEvent* evento) override
        {
            switch (evento->type()) {
            case QEvent::MouseButtonPress: vistos << QStringLiteral("press"); break;
            case QEvent::MouseButtonRelease: vistos << QStringLiteral("release"); break;
            case QEvent::MouseButtonDblClick: vistos << QStringLiteral("dblclick"); break;
            default: break;
            }
            return false;
        }
    } registro(vistos);
    arbol->viewport()->installEventFilter(&registro);
    QWindow* sistema = nullptr;
    QPointF punto, global;
    // Momentos del sistema de ventanas lejos de los de otras pruebas: la primera pulsación no
    // hace doble clic con una anterior.
    const int momento = 50000000;
    auto enviar = [&](QEvent::Type tipo, Qt::MouseButtons botones, int despues) {
        qt_handleMouseEvent(sistema, punto, global, botones, Qt::LeftButton, tipo, Qt::NoModifier, momento + despues);
    };
    ui::ActivarAntesDeLaPrimeraEntrada(&ventana, [&] {
        arbol->setFocus();
        arbol->EstablecerSelectedItem(arbol->NodoPorClave(QStringLiteral("A02")));
        QTimer::singleShot(0, [&] {
            enviar(QEvent::MouseButtonRelease, Qt::NoButton, 40);
            enviar(QEvent::MouseButtonPress, Qt::LeftButton, 120);
            enviar(QEvent::MouseButtonRelease, Qt::NoButton, 160);
        });
        ui::AtenderEventosPendientes();
    });
    ventana.resize(300, 200);
    ventana.show();
    ASSERT_FALSE(ventana.isActiveWindow());
    ventana.layout()->activate();
    sistema = ventana.windowHandle();
    punto = arbol->viewport()->mapTo(&ventana, arbol->visualItemRect(ventas).center());
    global = ventana.mapToGlobal(punto);
    ASSERT_FALSE(ventas->Expanded());
    enviar(QEvent::MouseButtonPress, Qt::LeftButton, 0);
    for (int i = 0; i < 2000 && (i < 20 || ui::EntradaRetenida() > 0); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(vistos, QStringList({"press", "release", "dblclick", "release"}));
    EXPECT_TRUE(ventas->Expanded());
    EXPECT_EQ(doblesClics, 1);
    EXPECT_EQ(arbol->SelectedItem(), ventas);
    EXPECT_EQ(ui::EntradaRetenida(), 0);
}

} // namespace
