// Entrada del usuario durante un DoEvents: se retiene y se entrega en orden cuando el trabajo que
// cedió el turno volvió; la de una caja modal abierta en el turno y la de una ventana marcada pasa.
#include "tests/Soporte.h"
#include "tests/TecleoRapido.h"
#include "platform/ui/EntradaRetenida.h"
#include "platform/ui/Interaccion.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest/QTest>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Ventana con una caja de texto que tiene el foco.
struct Ventana
{
    std::unique_ptr<QWidget> ventana = std::make_unique<QWidget>();
    QLineEdit* caja = new QLineEdit(ventana.get());
    QPushButton* boton = new QPushButton(QStringLiteral("Cancelar"), ventana.get());
    int clics = 0;

    Ventana()
    {
        auto* capa = new QVBoxLayout(ventana.get());
        capa->addWidget(caja);
        capa->addWidget(boton);
        QObject::connect(boton, &QPushButton::clicked, [this] { ++clics; });
        ventana->show();
        caja->setFocus();
    }
    QWindow* Handle() const { return ventana->windowHandle(); }
};

// Lo que hace la caja con cada tecla, antes de escribirla.
class AlTeclear : public QObject
{
public:
    AlTeclear(QObject* control, std::function<void(const QString&)> accion) : m_accion(std::move(accion))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress)
            m_accion(static_cast<QKeyEvent*>(evento)->text());
        return false;
    }

private:
    std::function<void(const QString&)> m_accion;
};

// Lo que hace un control con una tecla: la atiende él, como un formulario que la mira primero.
class AlPulsar : public QObject
{
public:
    AlPulsar(QObject* control, Qt::Key tecla, std::function<void()> accion)
        : m_tecla(tecla), m_accion(std::move(accion))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evento)->key() != m_tecla)
            return false;
        m_accion();
        return true;
    }

private:
    Qt::Key m_tecla;
    std::function<void()> m_accion;
};

// La ventana activa, para que sus atajos respondan.
void Activar(QWidget* ventana)
{
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
}

// Lo que le llega del ratón a un control: tipo, botón y Ctrl.
class RegistroRaton : public QObject
{
public:
    explicit RegistroRaton(QObject* control) { control->installEventFilter(this); }
    QStringList vistos;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        const char* nombre = evento->type() == QEvent::MouseButtonPress     ? "press"
                             : evento->type() == QEvent::MouseButtonRelease ? "release"
                             : evento->type() == QEvent::MouseButtonDblClick ? "dblclick"
                                                                             : nullptr;
        if (nombre) {
            const auto* clic = static_cast<QMouseEvent*>(evento);
            QString texto = QString::fromLatin1(nombre);
            if (clic->modifiers() & Qt::ControlModifier)
                texto += QStringLiteral("+ctrl");
            vistos << texto;
        }
        return false;
    }
};

// Punto del control en las coordenadas de su ventana.
QPoint EnVentana(QWidget* control)
{
    return control->mapTo(control->window(), control->rect().center());
}

// Otra pulsación en el botón de la caja en el turno siguiente: un Espacio o un clic.
void OtraPulsacionEnElTurno(QDialog& caja, QPushButton* boton, bool conEspacio)
{
    QTimer::singleShot(0, &caja, [&caja, boton, conEspacio] {
        if (conEspacio)
            QTest::keyClick(caja.windowHandle(), Qt::Key_Space);
        else
            QTest::mouseClick(caja.windowHandle(), Qt::LeftButton, Qt::NoModifier, EnVentana(boton));
    });
}

} // namespace

TEST(EntradaRetenida, LasTeclasDeUnTurnoLleganEnOrdenDespuesDelTrabajo)
{
    Ventana v;
    QStringList traza;
    AlTeclear alTeclear(v.caja, [&](const QString& t) {
        traza << t + u'<';
        if (t == u"a") {
            ui::DoEvents();
            // El trabajo sigue después del turno: nada de lo retenido entró todavía.
            traza << v.caja->text();
            ui::DoEvents();
        } else if (t == u"b") {
            // Una tecla que llega mientras se entrega lo retenido va detrás de lo que esperaba.
            PostearTecleo(v.Handle(), QStringLiteral("d"));
            ui::DoEvents();
        }
        traza << t + u'>';
    });
    PostearTecleo(v.Handle(), QStringLiteral("abc"));
    HastaQuieto();
    EXPECT_EQ(traza, QStringList({"a<", "", "a>", "b<", "b>", "c<", "c>", "d<", "d>"}));
    EXPECT_EQ(v.caja->text(), QStringLiteral("abcd"));
    EXPECT_EQ(ui::EntradaRetenida(), 0);
}

TEST(EntradaRetenida, UnaCajaModalAbiertaEnElTurnoRecibeSuEntrada)
{
    Ventana v;
    int resultado = -1;
    PostearTecleo(v.Handle(), QStringLiteral("x"));
    QTimer::singleShot(0, [&] {
        QDialog caja(v.ventana.get());
        auto* texto = new QLineEdit(&caja);
        QTimer::singleShot(0, &caja, [&] {
            texto->setFocus();
            PostearTecleo(caja.windowHandle(), QStringLiteral("ok"));
            QCoreApplication::postEvent(caja.windowHandle(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        // Sin respuesta en 5 s la caja se cierra sola y la prueba falla.
        QTimer::singleShot(5000, &caja, [&] { caja.done(99); });
        resultado = caja.exec();
        EXPECT_EQ(texto->text(), QStringLiteral("ok"));
    });
    ui::DoEvents();
    EXPECT_EQ(resultado, int(QDialog::Rejected));
    // La tecla de la ventana principal esperó al trabajo.
    EXPECT_EQ(v.caja->text(), QString());
    EXPECT_EQ(ui::EntradaRetenida(), 2);
    HastaQuieto();
    EXPECT_EQ(v.caja->text(), QStringLiteral("x"));
}

TEST(EntradaRetenida, LaVentanaMarcadaAtiendeYUnaVentanaCerradaPierdeSoloLoSuyo)
{
    Ventana progreso, principal, otra;
    progreso.ventana->setProperty(ui::kAtiendeEntradaEnTurnos, true);
    PostearTecleo(progreso.Handle(), QStringLiteral("p"));
    PostearClic(progreso.boton, progreso.boton->rect().center());
    PostearTecleo(principal.Handle(), QStringLiteral("q"));
    PostearClic(principal.boton, principal.boton->rect().center());
    PostearTecleo(otra.Handle(), QStringLiteral("r"));
    ui::DoEvents();
    EXPECT_EQ(progreso.clics, 1);
    EXPECT_EQ(progreso.caja->text(), QStringLiteral("p"));
    EXPECT_EQ(principal.clics, 0);
    EXPECT_EQ(principal.caja->text(), QString());
    EXPECT_EQ(ui::EntradaRetenida(), 6);
    otra.ventana.reset();
    HastaQuieto();
    EXPECT_EQ(principal.clics, 1);
    EXPECT_EQ(principal.caja->text(), QStringLiteral("q"));
    EXPECT_EQ(ui::EntradaRetenida(), 0);
}

// Un clic del sistema de ventanas en otra caja durante el turno le da el foco al entregarse: lo
// que se escribió después va a esa caja.
TEST(EntradaRetenida, ElClicRetenidoDaElFocoALaCajaDondeSeEscribeDespues)
{
    Ventana v;
    auto* otra = new QLineEdit(v.ventana.get());
    v.ventana->layout()->addWidget(otra);
    HastaQuieto();
    ASSERT_EQ(v.ventana->focusWidget(), v.caja);
    const QPointF punto = otra->mapTo(v.ventana.get(), otra->rect().center());
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        auto* clic = new QMouseEvent(tipo, punto, punto, otra->mapToGlobal(otra->rect().center()), Qt::LeftButton,
                                     tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(clic);
        QCoreApplication::postEvent(v.Handle(), clic);
    }
    PostearTecleo(v.Handle(), QStringLiteral("z"));
    ui::DoEvents();
    EXPECT_EQ(ui::EntradaRetenida(), 4);
    HastaQuieto();
    EXPECT_EQ(v.caja->text(), QString());
    EXPECT_EQ(otra->text(), QStringLiteral("z"));
}

// Una espera con su propio bucle retiene lo que llega; si el mismo trabajo después cede el turno
// con DoEvents, lo retenido sigue esperando a que el trabajo vuelva.
TEST(EntradaRetenida, LoRetenidoEnUnaEsperaConBucleNoEntraEnElTurnoQueLaSigue)
{
    Ventana v;
    QStringList traza;
    AlTeclear alTeclear(v.caja, [&](const QString& t) {
        traza << t + u'<';
        if (t == u"a") {
            {
                ui::TurnoSinEntrada espera(true);
                QEventLoop bucle;
                QTimer::singleShot(0, [&] { PostearTecleo(v.Handle(), QStringLiteral("b")); });
                QTimer::singleShot(30, &bucle, &QEventLoop::quit);
                bucle.exec();
            }
            EXPECT_EQ(ui::EntradaRetenida(), 2);
            // Más que el reintento de la entrega (20 ms).
            QElapsedTimer reloj;
            reloj.start();
            while (reloj.elapsed() < 80)
                ui::DoEvents();
            traza << v.caja->text();
        }
        traza << t + u'>';
    });
    // "a" desde un temporizador, como llega una tecla del sistema de ventanas: lo que se pide
    // mientras se atiende se atiende en el DoEvents siguiente.
    QTimer::singleShot(5, [&] {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(v.Handle(), &tecla);
    });
    for (QElapsedTimer reloj; !reloj.isValid() || (reloj.elapsed() < 1000 && traza.size() < 5);) {
        if (!reloj.isValid())
            reloj.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    HastaQuieto();
    EXPECT_EQ(traza, QStringList({"a<", "", "a>", "b<", "b>"}));
    EXPECT_EQ(v.caja->text(), QStringLiteral("ab"));
}

// Lo retenido antes de que corra un bucle de eventos (la carga del formulario antes del bucle
// principal) se entrega en el bucle que corre después.
TEST(EntradaRetenida, LoRetenidoSinBucleSeEntregaEnElBucleQueSigue)
{
    Ventana v;
    PostearTecleo(v.Handle(), QStringLiteral("x"));
    ui::DoEvents();
    ASSERT_EQ(ui::EntradaRetenida(), 2);
    QString enElBucle;
    QEventLoop bucle;
    QTimer::singleShot(100, &bucle, [&] {
        enElBucle = v.caja->text();
        bucle.quit();
    });
    bucle.exec();
    EXPECT_EQ(enElBucle, QStringLiteral("x"));
    EXPECT_EQ(ui::EntradaRetenida(), 0);
}

// Un segundo clic o un Espacio en el botón de una caja mientras su acción cede el turno no vuelve a
// correr la acción cuando la caja ya se cerró (y sigue viva después de su exec).
TEST(EntradaRetenida, LaEntradaDeUnaCajaCerradaEntretantoSePierde)
{
    for (const bool conEspacio : {false, true}) {
        SCOPED_TRACE(conEspacio ? "Espacio" : "clic");
        Ventana v;
        QDialog caja(v.ventana.get());
        auto* boton = new QPushButton(QStringLiteral("Aceptar"), &caja);
        (new QVBoxLayout(&caja))->addWidget(boton);
        int acciones = 0;
        QObject::connect(boton, &QPushButton::clicked, &caja, [&] {
            if (++acciones > 1)
                return;
            OtraPulsacionEnElTurno(caja, boton, conEspacio);
            ui::DoEvents();
            caja.accept();
        });
        QTimer::singleShot(0, &caja, [&] {
            boton->setFocus();
            QTest::mouseClick(caja.windowHandle(), Qt::LeftButton, Qt::NoModifier, EnVentana(boton));
        });
        QTimer::singleShot(2000, &caja, [&] { caja.done(99); });
        EXPECT_EQ(caja.exec(), int(QDialog::Accepted));
        HastaQuieto();
        EXPECT_EQ(acciones, 1);
        EXPECT_EQ(ui::EntradaRetenida(), 0);
    }
}

// Lo retenido en una espera con su propio bucle (la de una página) sigue retenido cuando el mismo
// trabajo abre después una caja: ni la caja lo bloquea ni un atajo corre debajo de ella; llega
// entero cuando el trabajo vuelve.
TEST(EntradaRetenida, LoDeUnaEsperaAguardaAlTrabajoAunqueEsteAbraUnaCaja)
{
    Ventana v;
    Activar(v.ventana.get());
    int atajos = 0;
    QShortcut atajo(QKeySequence(Qt::Key_F5), v.ventana.get());
    QObject::connect(&atajo, &QShortcut::activated, [&] { ++atajos; });
    QStringList conLaCaja;
    bool volvio = false;
    QTimer::singleShot(0, [&] {
        {
            ui::TurnoSinEntrada espera(true);
            QEventLoop bucle;
            QTimer::singleShot(0, [&] {
                QTest::keyClick(v.Handle(), 'a');
                QTest::keyClick(v.Handle(), 'b');
                QTest::mouseClick(v.Handle(), Qt::LeftButton, Qt::NoModifier, EnVentana(v.boton));
                QTest::keyClick(v.Handle(), Qt::Key_F5);
            });
            QTimer::singleShot(30, &bucle, &QEventLoop::quit);
            bucle.exec();
        }
        QMessageBox caja(QMessageBox::Information, QStringLiteral("Consulta"), QStringLiteral("Terminada"),
                         QMessageBox::Ok, v.ventana.get());
        // Más que el reintento de la entrega (20 ms).
        QTimer::singleShot(150, &caja, [&] {
            conLaCaja = {v.caja->text(), QString::number(v.clics), QString::number(atajos)};
            caja.done(QMessageBox::Ok);
        });
        caja.exec();
        volvio = true;
    });
    HastaQuieto();
    ASSERT_TRUE(volvio);
    EXPECT_EQ(conLaCaja, QStringList({"", "0", "0"}));
    EXPECT_EQ(v.caja->text(), QStringLiteral("ab"));
    EXPECT_EQ(v.clics, 1);
    EXPECT_EQ(atajos, 1);
}

// Las teclas escritas después de la que abre una caja, retenidas todas, van a la caja como irían
// sin retener nada (un atajo de la ventana de atrás tampoco corre), no a la ventana de atrás.
TEST(EntradaRetenida, LasTeclasTrasLaQueAbreUnaCajaVanALaCaja)
{
    Ventana v;
    Activar(v.ventana.get());
    int atajos = 0;
    QShortcut atajo(QKeySequence(Qt::Key_F5), v.ventana.get());
    QObject::connect(&atajo, &QShortcut::activated, [&] { ++atajos; });
    int resultado = -1;
    QString enLaCaja;
    AlPulsar alPulsar(v.caja, Qt::Key_F2, [&] {
        QDialog caja(v.ventana.get());
        auto* texto = new QLineEdit(&caja);
        auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), &caja);
        aceptar->setDefault(true);
        QObject::connect(aceptar, &QPushButton::clicked, &caja, &QDialog::accept);
        auto* capa = new QVBoxLayout(&caja);
        capa->addWidget(texto);
        capa->addWidget(aceptar);
        texto->setFocus();
        QTimer::singleShot(1000, &caja, [&] { caja.done(99); });
        resultado = caja.exec();
        enLaCaja = texto->text();
    });
    QTimer::singleShot(0, [&] {
        QTest::keyClick(v.Handle(), Qt::Key_F2);
        QTest::keyClick(v.Handle(), 'x');
        QTest::keyClick(v.Handle(), Qt::Key_F5);
        QTest::keyClick(v.Handle(), 'y');
        QTest::keyClick(v.Handle(), Qt::Key_Return);
    });
    ui::DoEvents();
    EXPECT_EQ(ui::EntradaRetenida(), 10);
    HastaQuieto();
    EXPECT_EQ(resultado, int(QDialog::Accepted));
    EXPECT_EQ(enLaCaja, QStringLiteral("xy"));
    EXPECT_EQ(v.caja->text(), QString());
    EXPECT_EQ(atajos, 0);
    EXPECT_EQ(ui::EntradaRetenida(), 0);
}

// Lo que se escribe mientras cede el turno el trabajo que empezó una tecla retenida (una consulta
// con sus esperas) no entra en la caja que ese trabajo abre después: espera a que el trabajo vuelva.
TEST(EntradaRetenida, LoEscritoEnLaEsperaDeUnaTeclaEntregadaNoEntraEnLaCajaQueAbre)
{
    Ventana v;
    Activar(v.ventana.get());
    QString enLaCaja = QStringLiteral("?");
    AlPulsar alPulsar(v.caja, Qt::Key_F3, [&] {
        {
            ui::TurnoSinEntrada espera(true);
            QEventLoop bucle;
            QTimer::singleShot(0, [&] {
                QTest::keyClick(v.Handle(), 'a');
                QTest::keyClick(v.Handle(), 'b');
            });
            QTimer::singleShot(30, &bucle, &QEventLoop::quit);
            bucle.exec();
        }
        QDialog caja(v.ventana.get());
        auto* texto = new QLineEdit(&caja);
        (new QVBoxLayout(&caja))->addWidget(texto);
        texto->setFocus();
        QTimer::singleShot(150, &caja, [&] {
            enLaCaja = texto->text();
            caja.accept();
        });
        caja.exec();
    });
    QTimer::singleShot(0, [&] { QTest::keyClick(v.Handle(), Qt::Key_F3); });
    ui::DoEvents();
    HastaQuieto();
    EXPECT_EQ(enLaCaja, QString());
    EXPECT_EQ(v.caja->text(), QStringLiteral("ab"));
}

// Un doble clic del sistema de ventanas (pulsar, soltar, pulsar, soltar: Qt arma el doble clic
// con la segunda pulsación) llega a la lista igual retenido en un turno que sin retener: pulsación,
// suelta, doble clic y suelta, sin otra pulsación; con Ctrl en una lista de elección extendida la
// fila queda elegida.
TEST(EntradaRetenida, ElDobleClicRetenidoLlegaComoLoDioElSistemaDeVentanas)
{
    for (const bool retenido : {false, true}) {
        SCOPED_TRACE(retenido ? "retenido" : "directo");
        QWidget ventana;
        auto* lista = new QListWidget(&ventana);
        lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
        lista->addItems({QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")});
        (new QVBoxLayout(&ventana))->addWidget(lista);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        lista->setCurrentRow(0);
        HastaQuieto();
        RegistroRaton registro(lista->viewport());
        const QPoint punto =
            lista->viewport()->mapTo(&ventana, lista->visualItemRect(lista->item(1)).center());
        auto dobleClic = [&] {
            QTest::mouseDClick(ventana.windowHandle(), Qt::LeftButton, Qt::ControlModifier, punto);
        };
        if (retenido) {
            QTimer::singleShot(0, dobleClic);
            ui::DoEvents();
            EXPECT_TRUE(registro.vistos.isEmpty());
            EXPECT_GT(ui::EntradaRetenida(), 0);
        } else {
            dobleClic();
        }
        HastaQuieto();
        EXPECT_EQ(registro.vistos,
                  QStringList({"press+ctrl", "release+ctrl", "dblclick+ctrl", "release+ctrl"}));
        EXPECT_TRUE(lista->item(1)->isSelected());
        EXPECT_TRUE(lista->item(0)->isSelected());
        EXPECT_EQ(ui::EntradaRetenida(), 0);
    }
}

// Lo retenido mientras el botón de una caja cede el turno, la oculta y sigue con lo suyo era de
// esa vez: la caja mostrada de nuevo enseguida no lo recibe (un clic o un Espacio retenidos no aceptan una caja que
// el usuario no vio).
TEST(EntradaRetenida, LoRetenidoEnUnaCajaQueSeOcultaNoLlegaAlMostrarseDeNuevo)
{
    for (const bool conEspacio : {false, true}) {
        SCOPED_TRACE(conEspacio ? "Espacio" : "clic");
        Ventana v;
        QDialog caja(v.ventana.get());
        auto* boton = new QPushButton(QStringLiteral("Aceptar"), &caja);
        (new QVBoxLayout(&caja))->addWidget(boton);
        int acciones = 0;
        QObject::connect(boton, &QPushButton::clicked, &caja, [&] {
            if (++acciones == 1) {
                OtraPulsacionEnElTurno(caja, boton, conEspacio);
                ui::DoEvents();
                EXPECT_GT(ui::EntradaRetenida(), 0);
                // Oculta la caja y sigue con lo suyo, que también cede el turno.
                caja.accept();
                ui::DoEvents();
                return;
            }
            caja.accept();
        });
        // El primer clic, del sistema de ventanas, sin atender nada después.
        QTimer::singleShot(0, &caja, [&] {
            boton->setFocus();
            const QPointF punto = EnVentana(boton);
            const QPointF global = caja.windowHandle()->mapToGlobal(punto);
            qt_handleMouseEvent(caja.windowHandle(), punto, global, Qt::LeftButton, Qt::LeftButton,
                                QEvent::MouseButtonPress, Qt::NoModifier, 60000000);
            qt_handleMouseEvent(caja.windowHandle(), punto, global, Qt::NoButton, Qt::LeftButton,
                                QEvent::MouseButtonRelease, Qt::NoModifier, 60000010);
        });
        QTimer::singleShot(2000, &caja, [&] { caja.done(99); });
        ASSERT_EQ(caja.exec(), int(QDialog::Accepted));
        // Otra vez a la vista: sin nada del usuario la cierra el reloj.
        boton->setFocus();
        QTimer::singleShot(150, &caja, [&] { caja.done(98); });
        EXPECT_EQ(caja.exec(), 98);
        EXPECT_EQ(acciones, 1);
        EXPECT_EQ(ui::EntradaRetenida(), 0);
    }
}
