// Modelo de controles VB: tipo por la clase o por TipoVb, colores &HBBGGRR.
#include "platform/ui/ControlesVb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QApplication>
#include <gtest/gtest.h>

// Checks the VB view of Qt widgets through free functions that take the widget as argument: type
// names, colours, style values and the controls found under a form. Setters are verified both
// through their matching getters and through the Qt palette or button state they change. The later
// tests build small widget trees, because there the result depends on parents and children.
TEST(ControlesVb, TipoPorClaseYPropiedad)
{
    QWidget formulario;
    struct Caso {
        QWidget* w;
        const char* tipo;
    };
    auto* lista = new QComboBox(&formulario);
    auto* grilla = new QFrame(&formulario);
    // The property outranks the class: this frame reports MSHFlexGrid, while the plain QFrame in
    // the list below reports Frame.
    grilla->setProperty("TipoVb", QStringLiteral("MSHFlexGrid"));
    for (const Caso c : {Caso{&formulario, "Form"}, Caso{new QLineEdit(&formulario), "TextBox"},
                         Caso{new QCheckBox(&formulario), "CheckBox"}, Caso{lista, "ComboBox"},
                         Caso{new QLabel(&formulario), "Label"}, Caso{new QPushButton(&formulario), "CommandButton"},
                         Caso{new QTabWidget(&formulario), "SSTab"}, Caso{new QFrame(&formulario), "Frame"},
                         Caso{grilla, "MSHFlexGrid"}})
        EXPECT_EQ(ui::TipoVb(c.w), QString::fromLatin1(c.tipo));
}

TEST(ControlesVb, ColoresYAspectos)
{
    QLabel etiqueta;
    // The style is set before the colour, so the checks below show that assigning a colour does
    // not turn the background fill back on.
    ui::EstablecerBackStyle(&etiqueta, 0);
    ui::EstablecerBackColor(&etiqueta, 0xD77800);
    ui::EstablecerForeColor(&etiqueta, 0x4040C4);
    EXPECT_EQ(ui::BackColor(&etiqueta), 0xD77800);
    EXPECT_EQ(ui::ForeColor(&etiqueta), 0x4040C4);
    // 0xD77800 holds blue D7, green 78 and red 00 from high to low byte, which QColor takes in the
    // reverse order.
    EXPECT_EQ(etiqueta.palette().color(QPalette::Window), QColor(0x00, 0x78, 0xD7));
    EXPECT_EQ(etiqueta.palette().color(QPalette::WindowText), QColor(0xC4, 0x40, 0x40));
    EXPECT_FALSE(etiqueta.autoFillBackground());
    EXPECT_EQ(ui::BackStyle(&etiqueta), 0);

    QPushButton boton;
    EXPECT_EQ(ui::Appearance(&boton), 1);
    ui::EstablecerAppearance(&boton, 0);
    // Style is set after Appearance, and the button must still be flat afterwards.
    ui::EstablecerStyle(&boton, 1);
    EXPECT_TRUE(boton.isFlat());
    EXPECT_EQ(ui::Style(&boton), 1);
    EXPECT_EQ(ui::ColorVbDe(ui::ColorVb(0x123456)), 0x123456);
}

TEST(ControlesVb, ControlesDelFormularioSinPiezasInternas)
{
    QWidget formulario;
    auto nombrar = [](QWidget* w, const char* nombre) {
        w->setObjectName(QString::fromLatin1(nombre));
        return w;
    };
    auto* combo = new QComboBox(&formulario);
    // An editable combo box creates its own inner QLineEdit, which must not show up as a control
    // of the form.
    combo->setEditable(true);
    nombrar(combo, "CboEditable");
    // The helper returns a plain QWidget pointer, so the cast is needed to call addTab.
    auto* pestanias = static_cast<QTabWidget*>(nombrar(new QTabWidget(&formulario), "SSTab1"));
    // The page gets no name and is missing from the expected list, yet the frame and check box
    // inside it are still found.
    auto* pagina = new QWidget;
    pestanias->addTab(pagina, QStringLiteral("Uno"));
    auto* marco = nombrar(new QFrame(pagina), "Frame1");
    nombrar(new QCheckBox(marco), "Check1");
    // Unnamed widgets are left out, along with the inner parts they create.
    nombrar(new QSpinBox(&formulario), "");
    nombrar(new QTableWidget(3, 3, &formulario), "");
    auto* lista = nombrar(new QTableWidget(&formulario), "Grilla");
    lista->setProperty("TipoVb", QStringLiteral("MSHFlexGrid"));
    nombrar(new QLineEdit(&formulario), "TxtNombre");

    QStringList nombres;
    for (QWidget* w : ui::ControlesDe(&formulario))
        nombres << w->objectName() + QLatin1Char(':') + ui::TipoVb(w);
    // Order matters in this comparison: a container comes before its contents, and siblings follow
    // their creation order.
    EXPECT_EQ(nombres, QStringList({"CboEditable:ComboBox", "SSTab1:SSTab", "Frame1:Frame", "Check1:CheckBox",
                                    "Grilla:MSHFlexGrid", "TxtNombre:TextBox"}));
    // The lookup ignores case, and a name that is not found gives a null pointer.
    EXPECT_EQ(ui::ControlPorNombre(&formulario, QStringLiteral("check1"))->objectName(), QStringLiteral("Check1"));
    EXPECT_EQ(ui::ControlPorNombre(&formulario, QStringLiteral("Otro")), nullptr);
}

TEST(ControlesVb, ColorDeSistemaYFondoQueNoPasaALosControles)
{
    // The high bit marks a system colour and the low byte selects it: 0F gives the button colour
    // and 05 the text box background.
    EXPECT_EQ(ui::ColorVb(0x8000000FL), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(ui::ColorVb(0x80000005L), QApplication::palette().color(QPalette::Base));

    QWidget formulario;
    auto* caja = new QLineEdit(&formulario);
    auto* boton = new QPushButton(&formulario);
    // Taken from the application palette, so the test does not depend on the theme's base colour
    // being pure white.
    const long blanco = ui::ColorVbDe(QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(ui::BackColor(caja), blanco);
    // Qt hands a parent's palette changes down to its children, so the box and the button are
    // checked for keeping their own colours.
    ui::EstablecerBackColor(&formulario, 0x202020);
    EXPECT_EQ(ui::BackColor(caja), blanco);
    EXPECT_EQ(boton->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));
    ui::EstablecerBackColor(caja, 0xC0FFFF);
    EXPECT_EQ(caja->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));

    QTableWidget grilla;
    // A colour that was not set reads as -1, which no packed BBGGRR value can equal.
    EXPECT_EQ(ui::ColorDe(&grilla, "GridColor"), -1);
    ui::EstablecerColor(&grilla, "GridColor", 0xD2D4D6);
    EXPECT_EQ(ui::ColorDe(&grilla, "GridColor"), 0xD2D4D6);
}
