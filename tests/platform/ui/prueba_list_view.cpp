// ListView en vista de informe: encabezados en twips, sub-elementos, casillas,
// negrita y color por celda, orden por texto sin distinguir mayúsculas.
#include "platform/ui/ControlesVb.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TeclasVb.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// Runs the action and reduces its outcome to one number, so a test can check an error code in a
// single comparison. 0 means that no VbError came out; an exception of another type is not caught
// here and reaches gtest.
long ErrorDe(const std::function<void()>& accion)
{
    try {
        accion();
    } catch (const vb::VbError& e) {
        return e.Number();
    }
    return 0;
}

// Reads one column from top to bottom in the current row order, which is what the sorting tests
// compare. Rows count from 1, so the loop includes CantidadFilas; column 0 is the row's own Text
// and higher numbers go to SubItems unchanged.
QStringList Textos(const ui::ListView& lista, int columna = 0)
{
    QStringList t;
    for (int i = 1; i <= lista.CantidadFilas(); ++i)
        t << (columna == 0 ? lista.Fila(i)->Text() : lista.Fila(i)->SubItems(columna));
    return t;
}

} // namespace

TEST(ListView, EncabezadosEnTwipsConPosicionYBorde)
{
    ui::ListView lista;
    EXPECT_EQ(ui::TipoVb(&lista), QStringLiteral("ListView"));
    lista.AgregarColumna(QStringLiteral("CODIGO"), 1500);
    lista.AgregarColumna(QStringLiteral("NOMBRE"), 3000);
    lista.AgregarColumna(QStringLiteral("PRECIO"), 900);
    ASSERT_EQ(lista.CantidadColumnas(), 3);
    EXPECT_EQ(lista.Columna(2)->Text(), QStringLiteral("NOMBRE"));
    EXPECT_EQ(lista.Columna(2)->Width(), 3000);
    EXPECT_EQ(lista.header()->sectionSize(1), 200);  // 3000 twips a 15 por pixel
    // Left adds up the widths of the columns shown before this one: 1500 + 3000 = 4500.
    EXPECT_EQ(lista.Columna(3)->Left(), 4500);
    // Moving a header changes its Position but not its number: Columna(3) is still PRECIO, now
    // shown first, and CODIGO slides to second place.
    lista.Columna(3)->EstablecerPosition(1);
    EXPECT_EQ(lista.Columna(3)->Position(), 1);
    EXPECT_EQ(lista.Columna(1)->Position(), 2);
    // CODIGO now starts after PRECIO, so its Left is that column's 900 twips.
    EXPECT_EQ(lista.Columna(1)->Left(), 900);
    EXPECT_EQ(lista.Columna(3)->Left(), 0);
    lista.Columna(1)->EstablecerWidth(2250);
    // Left follows a width change at once: PRECIO 900 plus the new CODIGO width 2250 gives 3150.
    EXPECT_EQ(lista.Columna(2)->Left(), 3150);
    // Columns count from 1, so with three of them 4 is the first number out of range.
    EXPECT_EQ(ErrorDe([&] { lista.Columna(4); }), 35600);
    lista.QuitarColumnas();
    EXPECT_EQ(lista.CantidadColumnas(), 0);
}

TEST(ListView, FilasConSubElementosYClaves)
{
    ui::ListView lista;
    lista.AgregarColumna(QStringLiteral("A"));
    lista.AgregarColumna(QStringLiteral("B"));
    ui::ListItem* fila = lista.AgregarFila(QStringLiteral("uno"), QStringLiteral("k1"));
    fila->EstablecerSubItems(1, QStringLiteral("sub"));
    EXPECT_EQ(lista.Fila(1)->SubItems(1), QStringLiteral("sub"));
    EXPECT_EQ(fila->Index(), 1);
    // Keys ignore case: the row added as "k1" is found as "K1", and for the same reason the next
    // line's "K1" is refused as a duplicate.
    EXPECT_EQ(lista.FilaPorClave(QStringLiteral("K1")), fila);
    EXPECT_EQ(ErrorDe([&] { lista.AgregarFila(QStringLiteral("dos"), QStringLiteral("K1")); }), 35602);
    EXPECT_EQ(ErrorDe([&] { lista.FilaPorClave(QStringLiteral("k9")); }), 35601);
    // Two columns leave room for sub-item 1 alone, since column 0 is the text. A bad sub-item
    // gives 380, unlike a bad row number (35600) or an unknown key (35601).
    EXPECT_EQ(ErrorDe([&] { fila->SubItems(2); }), 380);
    EXPECT_EQ(ErrorDe([&] { lista.Fila(2); }), 35600);
    lista.AgregarFila(QStringLiteral("dos"));
    // The rows below move up, so "dos" becomes row 1. The pointer in fila is not used after this
    // point.
    lista.QuitarFila(1);
    EXPECT_EQ(Textos(lista), QStringList{QStringLiteral("dos")});
    lista.QuitarFilas();
    EXPECT_EQ(lista.CantidadFilas(), 0);
}

TEST(ListView, CasillasPorCodigoYPorUsuario)
{
    ui::ListView lista;
    lista.AgregarColumna(QStringLiteral("A"));
    ui::ListItem* a = lista.AgregarFila(QStringLiteral("a"));
    a->EstablecerChecked(true);  // marcada antes de mostrar casillas: se conserva
    ui::ListItem* b = lista.AgregarFila(QStringLiteral("b"));
    QList<ui::ListItem*> avisos;
    // Connected before the boxes are turned on, so the empty list checked below covers both
    // showing them and the change made by code.
    lista.Evento_ItemCheck = [&](ui::ListItem* f) { avisos << f; };
    lista.EstablecerCheckBoxes(true);
    EXPECT_EQ(a->checkState(0), Qt::Checked);
    EXPECT_EQ(b->checkState(0), Qt::Unchecked);
    b->EstablecerChecked(true);
    EXPECT_TRUE(avisos.isEmpty());  // por código no hay evento
    a->setCheckState(0, Qt::Unchecked);  // como lo hace la casilla en pantalla
    EXPECT_FALSE(a->Checked());
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos.first(), a);
    // Hiding the boxes removes the Qt check data, so there is nothing to draw, yet Checked keeps
    // its value: b was ticked by code and still reads true.
    lista.EstablecerCheckBoxes(false);
    EXPECT_FALSE(a->data(0, Qt::CheckStateRole).isValid());
    EXPECT_TRUE(b->Checked());
}

TEST(ListView, NegritaYColorPorCelda)
{
    ui::ListView lista;
    lista.AgregarColumna(QStringLiteral("A"));
    lista.AgregarColumna(QStringLiteral("B"));
    lista.AgregarColumna(QStringLiteral("C"));
    ui::ListItem* fila = lista.AgregarFila(QStringLiteral("x"));
    // Here the column counts from 0 with the row's text first, so 2 is the third column; the other
    // two must stay plain.
    fila->EstablecerBold(true, 2);
    fila->EstablecerForeColor(0x0000FF, 2);
    EXPECT_TRUE(fila->Bold(2));
    EXPECT_FALSE(fila->Bold(0));
    EXPECT_FALSE(fila->Bold(1));
    EXPECT_EQ(fila->ForeColor(2), 0x0000FF);
    // The colour number holds red in its lowest byte, so 0x0000FF is pure red and not blue as in
    // the usual RRGGBB order.
    EXPECT_EQ(fila->foreground(2).color(), QColor(255, 0, 0));
    EXPECT_EQ(fila->ForeColor(1), 0);
}

TEST(ListView, OrdenPorTextoSinMayusculas)
{
    ui::ListView lista;
    lista.AgregarColumna(QStringLiteral("A"));
    lista.AgregarColumna(QStringLiteral("B"));
    const QStringList textos{QStringLiteral("beta"), QStringLiteral("Alfa"), QStringLiteral("10"),
                             QStringLiteral("9"), QStringLiteral("alfa")};
    // Column 1 gets a falling number, from "5" for beta to "1" for the last alfa, so sorting by it
    // gives a different order from sorting by the text.
    for (int i = 0; i < textos.size(); ++i)
        lista.AgregarFila(textos[i])->EstablecerSubItems(1, QString::number(textos.size() - i));
    EXPECT_EQ(Textos(lista), textos);  // sin Sorted, el orden de alta
    lista.EstablecerSorted(true);
    // Texto, no número: "10" antes que "9"; iguales sin mayúsculas quedan en su orden.
    EXPECT_EQ(Textos(lista), (QStringList{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("Alfa"),
                                          QStringLiteral("alfa"), QStringLiteral("beta")}));
    lista.AgregarFila(QStringLiteral("ALFA0"));  // con Sorted entra en su lugar
    EXPECT_EQ(lista.Fila(5)->Text(), QStringLiteral("ALFA0"));
    // The sort key counts from 0 like Textos, so 1 means the first sub-item. Changing key or
    // direction reorders the rows without setting Sorted again.
    lista.EstablecerSortKey(1);
    lista.EstablecerSortOrder(ui::lvwDescending);
    // The ALFA0 row never received a sub-item, so it reads as an empty string, the smallest value,
    // and ends last in descending order.
    EXPECT_EQ(Textos(lista, 1), (QStringList{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                                             QStringLiteral("2"), QStringLiteral("1"), QString()}));
}

TEST(ListView, SinEdicionYEventos)
{
    ui::ListView lista;
    EXPECT_EQ(lista.editTriggers(), QAbstractItemView::NoEditTriggers);
    lista.AgregarColumna(QStringLiteral("A"));
    lista.AgregarColumna(QStringLiteral("B"));
    ui::ListItem* a = lista.AgregarFila(QStringLiteral("a"));
    lista.AgregarFila(QStringLiteral("b"));
    lista.EstablecerSelectedItem(a);
    EXPECT_EQ(lista.SelectedItem(), a);
    EXPECT_TRUE(a->Selected());

    QString columna;
    lista.Evento_ColumnClick = [&](ui::ColumnHeader* c) { columna = c->Text(); };
    lista.ColumnClick(2);
    EXPECT_EQ(columna, QStringLiteral("B"));

    int recibida = 0;
    lista.Evento_KeyDown = [&](int& KeyCode, int Shift) {
        // Packs both arguments into one number: Insert, 45, with a shift mask of 1 gives 1045.
        // KeyCode arrives by reference, so setting it to 0 cancels the key for whoever called
        // KeyDown.
        recibida = KeyCode + 1000 * Shift;
        if (KeyCode == ui::vbKeyF5)
            KeyCode = 0;
    };
    // Sent as a real Qt event to check the translation to VB codes; the calls below use KeyDown
    // directly and check the value the handler leaves behind.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&lista, &tecla);
    EXPECT_EQ(recibida, ui::vbKeyInsert + 1000 * ui::vbShiftMask);
    EXPECT_EQ(lista.KeyDown(ui::vbKeyF5, 0), 0);
    EXPECT_EQ(lista.KeyDown(ui::vbKeyReturn, 0), ui::vbKeyReturn);
}

// El ancho que muestra entero el contenido cuenta el texto más largo aunque esté en la última de
// muchas filas, y no menos que el título.
TEST(ListView, AnchoDelContenidoConMuchasFilas)
{
    ui::ListView lista;
    lista.AgregarColumna(QStringLiteral("NOMBRE"), 1500);
    // 300 twips are only 20 pixels, narrower than the content, so the current column width cannot
    // pass for the measured one.
    lista.AgregarColumna(QStringLiteral("CODIGO"), 300);
    for (int i = 0; i < 2000; ++i)
        lista.AgregarFila(QStringLiteral("A"))->EstablecerSubItems(1, QStringLiteral("1"));
    // Measured while every cell in the column is "1", so the title sets the minimum; the long text
    // arrives afterwards in row 2001.
    const double corto = lista.AnchoDelContenido(2);
    lista.AgregarFila(QStringLiteral("A"))->EstablecerSubItems(1, QStringLiteral("1234567890"));
    const double largo = lista.AnchoDelContenido(2);
    const double texto = ui::PixelesATwips(lista.fontMetrics().horizontalAdvance(QStringLiteral("1234567890")));
    EXPECT_GE(largo, texto);
    EXPECT_GT(largo, corto);
    EXPECT_GE(corto, ui::PixelesATwips(lista.header()->fontMetrics().horizontalAdvance(QStringLiteral("CODIGO"))));
}

TEST(TeclasVb, CodigosDeTecla)
{
    struct Caso {
        int tecla;
        Qt::KeyboardModifiers mod;
        int codigo;
    };
    // The keypad modifier tells 5 (53) from keypad 5 (101), while Return and Enter share 13.
    // Letters give the capital's code with or without Shift, and a key with no VB code gives 0.
    const Caso casos[] = {{Qt::Key_A, Qt::NoModifier, 'A'},        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
                          {Qt::Key_5, Qt::NoModifier, '5'},        {Qt::Key_5, Qt::KeypadModifier, 101},
                          {Qt::Key_F5, Qt::NoModifier, 116},       {Qt::Key_F12, Qt::NoModifier, 123},
                          {Qt::Key_Return, Qt::NoModifier, 13},    {Qt::Key_Enter, Qt::KeypadModifier, 13},
                          {Qt::Key_Insert, Qt::NoModifier, 45},    {Qt::Key_Delete, Qt::NoModifier, 46},
                          {Qt::Key_PageDown, Qt::NoModifier, 34},  {Qt::Key_Escape, Qt::NoModifier, 27},
                          {Qt::Key_Plus, Qt::KeypadModifier, 107}, {Qt::Key_Eacute, Qt::NoModifier, 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(ui::CodigoTeclaVb(c.tecla, c.mod), c.codigo) << c.tecla;
    EXPECT_EQ(ui::ShiftVb(Qt::ShiftModifier | Qt::AltModifier), ui::vbShiftMask | ui::vbAltMask);
    EXPECT_EQ(ui::ShiftVb(Qt::ControlModifier), ui::vbCtrlMask);
}
