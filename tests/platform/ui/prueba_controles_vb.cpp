// Modelo de controles VB: tipo por la clase o por TipoVb, colores &HBBGGRR.
#include "platform/ui/ControlesVb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

TEST(ControlesVb, TipoPorClaseYPropiedad)
{
    QWidget formulario;
    struct Caso {
        QWidget* w;
        const char* tipo;
    };
    auto* lista = new QComboBox(&formulario);
    auto* grilla = new QFrame(&formulario);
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
    ui::EstablecerBackStyle(&etiqueta, 0);
    ui::EstablecerBackColor(&etiqueta, 0xD77800);
    ui::EstablecerForeColor(&etiqueta, 0x4040C4);
    EXPECT_EQ(ui::BackColor(&etiqueta), 0xD77800);
    EXPECT_EQ(ui::ForeColor(&etiqueta), 0x4040C4);
    EXPECT_EQ(etiqueta.palette().color(QPalette::Window), QColor(0x00, 0x78, 0xD7));
    EXPECT_EQ(etiqueta.palette().color(QPalette::WindowText), QColor(0xC4, 0x40, 0x40));
    EXPECT_FALSE(etiqueta.autoFillBackground());
    EXPECT_EQ(ui::BackStyle(&etiqueta), 0);

    QPushButton boton;
    EXPECT_EQ(ui::Appearance(&boton), 1);
    ui::EstablecerAppearance(&boton, 0);
    ui::EstablecerStyle(&boton, 1);
    EXPECT_TRUE(boton.isFlat());
    EXPECT_EQ(ui::Style(&boton), 1);
    EXPECT_EQ(ui::ColorVbDe(ui::ColorVb(0x123456)), 0x123456);
}
