// Selector de fecha mostrado modal por el guion.
#include "platform/ui/ControlesVb.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/Fechas.h"
#include "uikit/FrmCalendarioModerno.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

struct HoyFijo {
    HoyFijo() { vb::FijarAhora(QDateTime(QDate(2025, 3, 12), QTime(10, 0))); }
    ~HoyFijo() { vb::LiberarAhora(); }
};

int Llenas(const FrmCalendarioModerno& f)
{
    int n = 0;
    for (const QPushButton* b : f.OptDia)
        n += b->text() != QStringLiteral(".");
    return n;
}

} // namespace

TEST(FrmCalendarioModerno, DiasDelMesYPrimeraCasilla)
{
    FrmCalendarioModerno f;
    struct Caso {
        int mes, anio, llenas, celdaDel1;
    };
    // Junio 2025 empieza en domingo; marzo 2025 en sábado.
    for (const Caso c : {Caso{2, 2024, 29, 4}, Caso{2, 2023, 28, 3}, Caso{12, 2025, 31, 1}, Caso{6, 2025, 30, 0},
                         Caso{3, 2025, 31, 6}}) {
        f.ArmarAlmanaque(c.mes, c.anio);
        EXPECT_EQ(Llenas(f), c.llenas) << c.mes << "/" << c.anio;
        EXPECT_EQ(f.OptDia[c.celdaDel1]->text(), QStringLiteral("1")) << c.mes << "/" << c.anio;
        const int ultima = c.celdaDel1 + c.llenas;
        if (ultima < 42) {
            EXPECT_EQ(f.OptDia[ultima]->text(), QStringLiteral("."));
            EXPECT_FALSE(f.OptDia[ultima]->isEnabled());
            EXPECT_EQ(ui::ForeColor(f.OptDia[ultima]), 0xC8C8C8);
        }
    }
    EXPECT_EQ(FrmCalendarioModerno::NombreMes(9), QStringLiteral("Septiembre"));
    EXPECT_EQ(FrmCalendarioModerno::NombreMes(13), QString());
    EXPECT_EQ(FrmCalendarioModerno::Nromes(QStringLiteral("dICIEMBRE")), 12);
    EXPECT_EQ(FrmCalendarioModerno::Nromes(QStringLiteral("Brumario")), 0);
}

TEST(FrmCalendarioModerno, DobleClicHoyEnterYCerrar)
{
    HoyFijo hoy;
    FrmCalendarioModerno f;

    // Doble clic en el 5 de marzo de 2025 (hoy es el 12: el 12 queda elegido al cargar).
    ui::Guion().RegistrarModal(QStringLiteral("FrmCalendarioModerno"), [](QWidget* w) {
        auto* c = static_cast<FrmCalendarioModerno*>(w);
        const int doce = c->IndCaption(QStringLiteral("12"));
        EXPECT_TRUE(c->OptDia[doce]->isChecked());
        // El estilo común va al final de la carga: el día elegido muestra los colores
        // de la paleta (estilo 4) hasta el primer clic.
        EXPECT_EQ(ui::BackColor(c->OptDia[doce]), 0xEEECEB);
        EXPECT_EQ(ui::ForeColor(c->OptDia[doce]), 0x2E2C2A);
        EXPECT_EQ(c->CmbMes->currentText(), QStringLiteral("Marzo"));
        EXPECT_EQ(c->CmbAño->currentText(), QStringLiteral("2025"));
        EXPECT_EQ(c->CmbAño->count(), 101);
        QTest::mouseDClick(c->OptDia[c->IndCaption(QStringLiteral("5"))], Qt::LeftButton);
    });
    ui::Interaction().MostrarModal(&f);
    EXPECT_EQ(f.FechaCalendario, QStringLiteral("05/03/2025"));

    // Cerrar sin elegir: "" aunque la muestra anterior eligió una fecha.
    ui::Guion().RegistrarModal(QStringLiteral("FrmCalendarioModerno"), [](QWidget* w) { w->close(); });
    ui::Interaction().MostrarModal(&f);
    EXPECT_EQ(f.FechaCalendario, QString());

    // Otro mes borra la elección: Enter no hace nada; un clic y Enter eligen.
    ui::Guion().RegistrarModal(QStringLiteral("FrmCalendarioModerno"), [](QWidget* w) {
        auto* c = static_cast<FrmCalendarioModerno*>(w);
        c->CmbMes->setCurrentIndex(1);
        c->CmbMes_Click();
        c->Form_KeyPress(13);
        EXPECT_TRUE(c->isVisible());
        c->OptDia[c->IndCaption(QStringLiteral("20"))]->click();
        EXPECT_EQ(ui::BackColor(c->OptDia[c->IndCaption(QStringLiteral("20"))]), 0xD77800);
        EXPECT_EQ(ui::ForeColor(c->OptDia[c->IndCaption(QStringLiteral("20"))]), 0xFFFFFF);
        // "Hoy" vuelve a marzo con el 12 elegido y no cierra.
        c->CmdHoy->click();
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(c->CmbMes->currentText(), QStringLiteral("Marzo"));
        EXPECT_TRUE(c->OptDia[c->IndCaption(QStringLiteral("12"))]->isChecked());
        QTest::keyClick(c->OptDia[0], Qt::Key_Return);
    });
    ui::Interaction().MostrarModal(&f);
    EXPECT_EQ(f.FechaCalendario, QStringLiteral("12/03/2025"));
}

TEST(FrmCalendarioModerno, ElAnioEnCursoDespuesDe2030)
{
    vb::FijarAhora(QDateTime(QDate(2033, 7, 1), QTime(9, 0)));
    FrmCalendarioModerno f;
    f.CargarMesAño();
    vb::LiberarAhora();
    EXPECT_EQ(f.CmbAño->currentText(), QStringLiteral("2033"));
    EXPECT_EQ(f.CmbAño->itemText(0), QStringLiteral("1930"));
}

// Con el teclado solo: Tab y las flechas pasan por los cuadros (que descartan los caracteres),
// Enter elige el día marcado; Esc no hace nada (no hay botón Cancelar).
TEST(FrmCalendarioModerno, ConElTecladoSolo)
{
    HoyFijo hoy;
    FrmCalendarioModerno f;
    ui::Guion().RegistrarModal(QStringLiteral("FrmCalendarioModerno"), [](QWidget* w) {
        auto* c = static_cast<FrmCalendarioModerno*>(w);
        QApplication::setActiveWindow(c);
        ASSERT_TRUE(QTest::qWaitForWindowActive(c));
        c->CmbMes->setFocus(Qt::TabFocusReason);
        QWindow* ventana = c->windowHandle();
        QTest::keyClick(ventana, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), c->CmbAño);
        QTest::keyClick(ventana, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), c->CmdHoy);
        QTest::keyClick(ventana, Qt::Key_Backtab);
        QTest::keyClick(ventana, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), c->CmbMes);
        QTest::keyClick(ventana, Qt::Key_X);
        QTest::keyClick(ventana, Qt::Key_Down);
        EXPECT_EQ(c->CmbMes->currentText(), QStringLiteral("Abril"));
        EXPECT_EQ(c->OptDia[2]->text(), QStringLiteral("1"));  // abril de 2025 empieza en martes
        QTest::keyClick(ventana, Qt::Key_Escape);
        EXPECT_TRUE(c->isVisible());
        c->CmdHoy->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ventana, Qt::Key_Space);
        QTest::keyClick(ventana, Qt::Key_Return);
    });
    ui::Interaction().MostrarModal(&f);
    EXPECT_EQ(f.FechaCalendario, QStringLiteral("12/03/2025"));
}

// La fecha larga del título entra en la barra de título: la ventana se ensancha, los
// controles quedan donde están.
TEST(FrmCalendarioModerno, ElTituloLargoEntraEnLaVentana)
{
    vb::FijarAhora(QDateTime(QDate(2026, 9, 30), QTime(9, 0)));
    FrmCalendarioModerno f;
    const QRect hoyAntes = f.CmdHoy->geometry();
    f.Form_Load();
    vb::LiberarAhora();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("miércoles, 30 de septiembre de 2026"));
    EXPECT_GE(f.width(), FrmCalendarioModerno::AnchoParaTitulo(f.windowTitle()));
    EXPECT_GT(f.width(), ui::TwipsAPixeles(4500));
    EXPECT_EQ(f.Frame1->width(), f.width());
    EXPECT_EQ(f.CmdHoy->geometry(), hoyAntes);
}
