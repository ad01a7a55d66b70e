// Twips, colores de VB y sus conversiones.
#include "tests/Soporte.h"
#include "platform/ui/Conversiones.h"
#include "platform/vb/VbError.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace ui;

// Checks the numeric conversions between VB units and Qt values: twips to pixels and back, and
// packed colours to QColor and back. Tables cover ordinary values, and separate checks cover
// rounding, out-of-range components and system colours.
TEST(Conversiones, TwipsYPixeles)
{
    // A pixel is 15 twips, so 1470 gives 98, and 520 gives 34.67, which rounds to 35.
    const std::pair<double, int> casos[] = {
        {0, 0}, {15, 1}, {1470, 98}, {4800, 320}, {-15, -1},
        {7.5, 0},   // 0,5 -> 0 (mitades al par)
        {22.5, 2},  // 1,5 -> 2
        {37.5, 2},  // 2,5 -> 2
        {14, 1},    {520, 35},
    };
    for (const auto& [twips, pixeles] : casos)
        EXPECT_EQ(TwipsAPixeles(twips), pixeles) << twips;
    EXPECT_EQ(PixelesATwips(42), 630);
    // Going to twips keeps the fraction, unlike the conversion to whole pixels.
    EXPECT_EQ(PixelesATwips(0.5), 7.5);
    EXPECT_EQ(RectTwips(1470, 330, 4800, 315), QRect(98, 22, 320, 21));
}

TEST(Conversiones, ColoresAzulVerdeRojo)
{
    struct Caso {
        int r, g, b;
        long valor;
    };
    // In the first row 204 is CC, 138 is 8A and 96 is 60, packed with blue highest as 0xCC8A60.
    const Caso casos[] = {
        {96, 138, 204, 0xCC8A60}, {20, 78, 170, 0xAA4E14}, {35, 75, 150, 0x964B23},
        {255, 255, 255, 0xFFFFFF}, {0, 0, 0, 0},           {230, 243, 255, 0xFFF3E6},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor);
        EXPECT_EQ(RGB(caso.r, caso.g, caso.b), caso.valor);
        EXPECT_EQ(ColorBGR(caso.valor), QColor(caso.r, caso.g, caso.b));
        EXPECT_EQ(ColorABGR(QColor(caso.r, caso.g, caso.b)), caso.valor);
    }
    // Components above 255 are capped and do not wrap: 256 gives FF, not 00. Negative ones raise
    // an error.
    EXPECT_EQ(RGB(300, 0, 256), 0xFF00FF);
    EXPECT_THROW(RGB(-1, 0, 0), vb::VbError);
}

TEST(Conversiones, ColoresDelSistema)
{
    const QColor cara = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    EXPECT_EQ(ColorBGR(0x8000000FL), cara);
    EXPECT_EQ(ColorBGR(-2147483633L), cara);  // &H8000000F& leído como Long con signo
    EXPECT_EQ(ColorBGR(0x80000005L), QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
}

TEST(Conversiones, QBColor)
{
    EXPECT_EQ(QBColor(0), 0x000000);
    // Blue sits in the high byte, so 0x800000 is a dark blue and 0x0000FF below is pure red.
    EXPECT_EQ(QBColor(1), 0x800000);
    EXPECT_EQ(QBColor(7), 0xC0C0C0);
    EXPECT_EQ(QBColor(12), 0x0000FF);
    EXPECT_EQ(QBColor(15), 0xFFFFFF);
    // 15 is the last valid index, so 16 is the first to throw.
    EXPECT_THROW(QBColor(16), vb::VbError);
}
