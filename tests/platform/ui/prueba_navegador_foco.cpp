// Tab y Shift+Tab en el navegador dentro de una ventana: una página sin nada que recorrer se deja
// como cualquier control, y lo escrito detrás llega al control siguiente; en una página con
// campos Tab los recorre y al pasar el último (o antes del primero) sigue por la ventana.
#include "tests/Soporte.h"
#include "platform/ui/NavegadorWeb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class NavegadorFoco : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ventana = std::make_unique<QWidget>();
        auto* capa = new QVBoxLayout(ventana.get());
        antes = new QLineEdit(ventana.get());
        antes->setObjectName(QStringLiteral("antes"));
        nav = new NavegadorWeb(ventana.get());
        despues = new QLineEdit(ventana.get());
        despues->setObjectName(QStringLiteral("despues"));
        capa->addWidget(antes);
        capa->addWidget(nav, 1);
        capa->addWidget(despues);
        ventana->resize(600, 400);
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
    }

    void Cargar(const QString& html)
    {
        nav->DocumentoAbrir();
        nav->DocumentoEscribir(html);
        nav->DocumentoCerrar();
        ASSERT_TRUE(nav->EsperarCompleto(30000));
        // La respuesta de la página sobre lo que Tab recorre llega antes que esta.
        nav->EvaluarGuion(QStringLiteral("''"));
        // El control que dibuja la página es el que toma el foco (el navegador no lo toma).
        ASSERT_NE(nav->focusProxy(), nullptr);
        QWidget::setTabOrder(antes, nav->focusProxy());
        QWidget::setTabOrder(nav->focusProxy(), despues);
    }

    // Pulsación y suelta en la ventana, como las deja el sistema de ventanas.
    void Postear(int tecla, Qt::KeyboardModifiers mods, const QString& texto)
    {
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(ventana->windowHandle(), new QKeyEvent(tipo, tecla, mods, texto));
    }
    void Tab() { Postear(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")); }
    void ShiftTab() { Postear(Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t")); }

    // Atiende los eventos hasta que se cumpla la condición (o pase el plazo).
    static bool Esperar(const std::function<bool()>& condicion, int ms = 10000)
    {
        QElapsedTimer reloj;
        reloj.start();
        while (!condicion() && reloj.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return condicion();
    }
    static void Atender()
    {
        for (int i = 0; i < 50; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    bool EnLaPagina() const { return nav->isAncestorOf(QApplication::focusWidget()); }
    QString Activo() { return nav->EvaluarGuion(QStringLiteral("document.activeElement.id")); }

    std::unique_ptr<QWidget> ventana;
    QLineEdit* antes = nullptr;
    NavegadorWeb* nav = nullptr;
    QLineEdit* despues = nullptr;
};

TEST_F(NavegadorFoco, EnUnaPaginaSinCamposTabPasaDeLargoYLoQueSigueLlegaAlControlSiguiente)
{
    Cargar(QStringLiteral("<table><tr><th>Fecha</th></tr><tr><td>03/11/2026</td></tr></table>"));
    antes->setFocus();
    Atender();
    Tab();
    Tab();
    Postear(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    Atender();
    EXPECT_EQ(QApplication::focusWidget(), despues);
    EXPECT_EQ(despues->text(), QStringLiteral("x"));

    ShiftTab();
    ShiftTab();
    Postear(Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    Atender();
    EXPECT_EQ(QApplication::focusWidget(), antes);
    EXPECT_EQ(antes->text(), QStringLiteral("y"));
}

TEST_F(NavegadorFoco, EnUnaPaginaConCamposTabLosRecorreYDespuesSigueEnLaVentana)
{
    Cargar(QStringLiteral("<input id='a'><input id='b'>"));
    antes->setFocus();
    Atender();
    Tab();
    ASSERT_TRUE(Esperar([&] { return EnLaPagina() && Activo() == u"a"; }));
    Tab();
    ASSERT_TRUE(Esperar([&] { return Activo() == u"b"; }));
    EXPECT_TRUE(EnLaPagina());
    Tab();
    EXPECT_TRUE(Esperar([&] { return QApplication::focusWidget() == despues; }));

    ShiftTab();
    ASSERT_TRUE(Esperar([&] { return EnLaPagina() && Activo() == u"b"; }));
    ShiftTab();
    ASSERT_TRUE(Esperar([&] { return Activo() == u"a"; }));
    ShiftTab();
    EXPECT_TRUE(Esperar([&] { return QApplication::focusWidget() == antes; }));
}

} // namespace
