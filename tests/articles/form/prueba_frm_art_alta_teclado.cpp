// Ventana de alta de artículos manejada como la maneja el usuario: teclas y clics en la
// ventana, cajas de mensaje de verdad, y las filas que deja la grabación.
#include "tests/articles/form/EntornoArticulo.h"

#include "platform/kirovex2/AyudaControles.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/InteraccionQt.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ValorControlVb.h"
#include "platform/vb/Conversiones.h"

#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

using ui::Guion;

namespace {

// Runs the article window through real keystrokes and clicks, then reads back the rows that F2
// leaves in the database. Tests type with Escribir(), where "\r" is Enter, move with Pulsar() and
// Clic(), and identify the focused control by name through Nombre(). Leer() and DelArticulo()
// query the tables after saving. Message boxes are recorded by Guion(), except in the test that
// installs ui::InteraccionQt and answers real ones with ContestarCaja(). Many tests begin by
// typing a barcode, which puts the focus on the price; Tab counts start from there.
class TecladoArticulo : public EntornoArticulo
{
protected:

    // Nombre de la caja con el foco: su DataField ("desc " delante en las descripciones).
    QString Nombre(QWidget* w) const
    {
        if (!w)
            return QStringLiteral("<ninguno>");
        const QString campo = kirovex2::AyudaControles::CampoDe(w);
        // Checked before the plain field name because a description shares its field with the code
        // box: without the prefix, both category boxes would read IdRubro.
        if (form->TxtDesc.contains(w))
            return QStringLiteral("desc ") + campo;
        // Buttons, mode check boxes and the list have no field and are told apart by object name,
        // such as CmdPegar or ListView1.
        return campo.isEmpty() ? w->objectName() : campo;
    }

    // Returns the first column of the first row as text. With no rows it gives "<ninguna>", so an
    // article that was not saved cannot pass for one with an empty column.
    static QString Leer(const QString& sentencia)
    {
        ado::Recordset rs = gDBPrincipal->gCnn->Execute(sentencia);
        return rs.EOF() ? QStringLiteral("<ninguna>") : vb::CStr(gUtil->ValorNoNulo(rs.Fields[0].Value()));
    }
    // The column is inserted as an SQL expression, which lets callers ask for LTRIM(IdRubro) and
    // compare codes without their padding.
    static QString DelArticulo(const char* columna, const char* barras)
    {
        return Leer(QStringLiteral("SELECT %1 FROM V_MA_ARTICULOS WHERE LTRIM(CodigoBarra) = '%2'")
                        .arg(QString::fromLatin1(columna), QString::fromLatin1(barras)));
    }
};

// Contesta la próxima caja de mensaje con una tecla, en su propio lazo, como lo haría el usuario.
void ContestarCaja(Qt::Key tecla, QString* texto, int nivel = QThread::currentThread()->loopLevel(), int intentos = 500)
{
    QTimer::singleShot(10, [=] {
        // A box shown with exec runs a loop of its own, so a level deeper than the caller's means
        // that something modal is waiting. Before that, the key would reach the form.
        if (QThread::currentThread()->loopLevel() > nivel) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* caja = qobject_cast<QMessageBox*>(w);
                if (!caja || !caja->isVisible())
                    continue;
                *texto = caja->text();
                // The key goes to the focused button if it belongs to this box, and otherwise to
                // the box itself. The text was copied first because the key may close it.
                QWidget* foco = QApplication::focusWidget();
                QTest::keyClick(foco && foco->window() == caja ? foco : static_cast<QWidget*>(caja), tecla);
                return;
            }
        }
        // Tries again every 10 ms, for about 5 seconds with 500 attempts. If no box appears it
        // gives up quietly and the caller finds its text still empty.
        if (intentos > 0)
            ContestarCaja(tecla, texto, nivel, intentos - 1);
    });
}

TEST_F(TecladoArticulo, UnCodigoVacioNoSeBuscaYElClicQuedaDondeSeHizo)
{
    Abrir();
    // Counted before touching the form, to compare at the end: leaving the brand empty must not
    // create a brand.
    const QString marcas = Leer(QStringLiteral("SELECT COUNT(*) FROM V_TA_TIPOARTICULO"));
    Escribir(QStringLiteral("7790009999976\r"));
    ASSERT_EQ(Foco(), Caja("Precio"));
    Clic(Caja("Descripcion"));
    Escribir(QStringLiteral("LAVANDINA 1 LT"));
    Clic(Caja("IdRubro"));
    Escribir(QStringLiteral("3\r"));
    EXPECT_EQ(Desc(0), QStringLiteral("LIMPIEZA"));
    // Enter deja el foco en la marca vacía; el usuario hace clic en el precio y escribe en él.
    ASSERT_EQ(Foco(), Caja("IdTipo"));
    // The click takes the focus out of the empty brand box. Validating that box on the way out
    // must not look up an empty code nor pull the focus elsewhere.
    Clic(Caja("Precio"));
    EXPECT_EQ(Nombre(Foco()), QStringLiteral("Precio"));
    Escribir(QStringLiteral("250\r"));
    EXPECT_EQ(Desc(1), QString());
    Pulsar(Qt::Key_F2);

    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_FALSE(form->ErrorAlGrabar);
    EXPECT_TRUE(form->LblProceso->text().startsWith(QStringLiteral("Se ha grabado correctamente el articulo ")));
    EXPECT_EQ(DelArticulo("Descripcion", "7790009999976"), QStringLiteral("LAVANDINA 1 LT"));
    // Compared as a number, so the way the column is written as text (250 or 250.00) does not
    // matter.
    EXPECT_EQ(vb::CDbl(vb::Variant(DelArticulo("Precio1", "7790009999976"))), 250.0);
    EXPECT_EQ(DelArticulo("LTRIM(IdRubro)", "7790009999976"), QStringLiteral("3"));
    // Empty and not "<ninguna>": the article row exists and has no brand.
    EXPECT_EQ(DelArticulo("LTRIM(IdTipo)", "7790009999976"), QString());
    EXPECT_EQ(vb::CDbl(vb::Variant(Leer(QStringLiteral("SELECT p.PRECIO1 FROM V_MA_PRECIOS p JOIN V_MA_ARTICULOS a ON "
                                                      "a.IdArticulo = p.IdArticulo WHERE LTRIM(a.CodigoBarra) = "
                                                      "'7790009999976'")))),
              250.0);
    // Ninguna marca nueva.
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_TA_TIPOARTICULO")), marcas);
}

TEST_F(TecladoArticulo, TabYShiftTabLleganATodasLasCajas)
{
    Abrir();
    Escribir(QStringLiteral("7790009999976\r"));
    ASSERT_EQ(Foco(), Caja("Precio"));
    QStringList atras;
    for (int i = 0; i < 9; ++i) {
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so both are sent.
        Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
        atras << Nombre(Foco());
    }
    EXPECT_EQ(atras, QStringList({"TasaIVA", "Utl_P1", "Costo", "IdTipo", "IdRubro", "IdUnidad", "Descripcion",
                                  "IdArticulo", "Codigo"}));
    QStringList adelante;
    // 26 stops and one more Tab to close the circle: the last name is Codigo, where the walk
    // began.
    for (int i = 0; i < 27; ++i) {
        Pulsar(Qt::Key_Tab);
        adelante << Nombre(Foco());
    }
    EXPECT_EQ(adelante,
              QStringList({"IdArticulo", "Descripcion", "IdUnidad", "IdRubro", "IdTipo", "Costo", "Utl_P1", "TasaIVA",
                           "Precio", "CuentaProveedor", "CodigoArtProveedor", "desc IdRubro", "desc idTipo",
                           "desc IdUnidad", "Exento", "Pesable", "CmdPegar", "CmdBuscar1", "CmdGoogle", "CmdQuitar1",
                           "ChkBaseMaestra", "ChkBuscarImagen", "ChkOrdenDP", "ChkControlPrecios", "ChkLimpiar",
                           "ListView1", "Codigo"}));
    EXPECT_TRUE(Guion().Cajas().empty());
    // Enter sigue llevando del código de barras al precio.
    Escribir(QStringLiteral("\r"));
    EXPECT_EQ(Foco(), Caja("Precio"));
}

TEST_F(TecladoArticulo, PasarConTabPorElCodigoSinCambiarloNoLoVuelveABuscar)
{
    // Sin mantener valores se borraba lo escrito en la descripción; manteniéndolos volvía el aviso.
    for (const int mantener : {0, 1}) {
        SCOPED_TRACE(mantener);
        Abrir();
        ui::EstablecerValorCasilla(form->ChkLimpiar, mantener);
        // Drops the records of the previous pass before registering the OK. With mantener 0 that
        // answer is not used, since an unknown code gives no notice then.
        Guion().Limpiar();
        Guion().EsperarMsgBox(ui::vbOK);
        Escribir(QStringLiteral("7790009999976\r"));
        // The number of boxes equals the option: none when values are cleared, one notice when
        // they are kept.
        ASSERT_EQ(Guion().Cajas().size(), static_cast<std::size_t>(mantener));
        // Clears that notice and any unused answer, so the empty list checked below speaks just
        // for the Tab walk.
        Guion().Limpiar();
        ASSERT_EQ(Foco(), Caja("Precio"));
        Escribir(QStringLiteral("250"));
        Clic(Caja("Descripcion"));
        Escribir(QStringLiteral("LAVANDINA 1 LT"));
        // Two steps back from the description: the article code, then the barcode.
        Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
        Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(Nombre(Foco()), QStringLiteral("Codigo"));
        // The barcode is left without having been changed. A new search here would empty the
        // description or repeat the notice, depending on the option.
        Pulsar(Qt::Key_Tab);
        EXPECT_EQ(Nombre(Foco()), QStringLiteral("IdArticulo"));
        EXPECT_TRUE(Guion().Cajas().empty());
        EXPECT_EQ(Texto("Descripcion"), QStringLiteral("LAVANDINA 1 LT"));
    }
    // Saves the form of the last pass, the one that keeps values, to prove that what was typed
    // reaches the table.
    Pulsar(Qt::Key_F2);
    EXPECT_EQ(DelArticulo("Descripcion", "7790009999976"), QStringLiteral("LAVANDINA 1 LT"));
    EXPECT_EQ(vb::CDbl(vb::Variant(DelArticulo("Precio1", "7790009999976"))), 250.0);
}

TEST_F(TecladoArticulo, LasTeclasDelAvisoDeProductoInexistenteSonDelAviso)
{
    // From here on boxes are real windows with their own loop, not scripted answers; otherwise the
    // keys would have no box to go to.
    ui::EstablecerInteraccion(std::make_unique<ui::InteraccionQt>());
    Abrir();
    ui::EstablecerValorCasilla(form->ChkLimpiar, 1);
    for (const Qt::Key tecla : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(tecla);
        // The real box of the previous pass took the activation, so the form is made active again
        // before clicking in it.
        QApplication::setActiveWindow(form.get());
        Clic(Caja("Codigo"));
        QString texto;
        // Armed before typing: the "\r" below opens the box and waits inside it until this answer
        // arrives.
        ContestarCaja(tecla, &texto);
        Escribir(QStringLiteral("7790009999990\r"));
        EXPECT_EQ(texto, QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!"));
        // Escape has to end in the box. If it also reached the form it could close it, and a
        // Return could move the focus past the price.
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->Descargada());
        // Asks the form for its own focused child, which is known even if the window has not
        // recovered the activation after the box.
        EXPECT_EQ(Nombre(form->focusWidget()), QStringLiteral("Precio"));
    }
}

TEST_F(TecladoArticulo, UnErrorAlGrabarNoGrabaNadaYLaVentanaQuedaComoEstaba)
{
    // Una marca cuyo código no se puede calcular: el único código de la tabla no es un número.
    Ejecutar(QStringLiteral("DELETE FROM V_TA_TIPOARTICULO"));
    // With 1A2B as the single code there is no number to continue from, so creating a brand fails
    // with type mismatch, error 13.
    Ejecutar(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (idTipo, Descripcion) VALUES ('1A2B', 'RARA')"));
    const QString articulos = Leer(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS"));
    // Abort and Ignore must end alike: even when the user chooses to go on, nothing may be half
    // saved.
    for (const int respuesta : {ui::vbAbort, ui::vbIgnore}) {
        SCOPED_TRACE(respuesta);
        Abrir();
        Escribir(QStringLiteral("7790009999969\r"));
        Clic(Caja("Descripcion"));
        Escribir(QStringLiteral("ESPONJA"));
        // A brand description without a code makes saving create the brand first, which is where
        // the error arises.
        Clic(form->TxtDesc.at(1));
        Escribir(QStringLiteral("MARCA NUEVA"));
        Guion().EsperarMsgBox(respuesta);
        Pulsar(Qt::Key_F2);
        ASSERT_EQ(Guion().Cajas().size(), 1u);
        EXPECT_TRUE(Guion().Cajas().front().texto.contains(QStringLiteral("(13)"))) << Guion().Cajas().front().texto.toStdString();
        Guion().Limpiar();
        EXPECT_TRUE(form->ErrorAlGrabar);
        EXPECT_FALSE(form->pAceptar);
        EXPECT_TRUE(form->isVisible());
        // Codes assigned while saving must be gone again, while what the user typed, ESPONJA and
        // MARCA NUEVA, stays for another try.
        EXPECT_EQ(Texto("IdArticulo"), QString());
        EXPECT_EQ(Texto("IdTipo"), QString());
        EXPECT_EQ(Texto("IdUnidad"), QString());
        EXPECT_EQ(Texto("Descripcion"), QStringLiteral("ESPONJA"));
        EXPECT_EQ(Desc(1), QStringLiteral("MARCA NUEVA"));
        EXPECT_NE(form->LblProceso->text().left(20), QStringLiteral("Se ha grabado correc"));
        EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")), articulos);
        // Just the RARA row inserted above: no new brand was left behind by the failed save.
        EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_TA_TIPOARTICULO")), QStringLiteral("1"));
    }
}

TEST_F(TecladoArticulo, LaListaLasCasillasYLosBotonesSeUsanConElTeclado)
{
    Abrir();
    const struct
    {
        const char* comercio;
        const char* url;
    } ofertas[] = {{"ALMACEN NORTE", "https://norte.example/oferta"}, {"SUPER SUR", "https://sur.example/oferta"}};
    for (const auto& o : ofertas) {
        ui::ListItem* fila = form->ListView1->AgregarFila(QString::fromLatin1(o.comercio));
        // Column 5 carries the address that Enter opens for the row.
        fila->EstablecerSubItems(5, QString::fromLatin1(o.url));
    }
    ASSERT_EQ(Nombre(Foco()), QStringLiteral("Codigo"));
    // Desde el código de barras hacia atrás está la lista; Enter abre la oferta marcada.
    Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Foco(), form->ListView1);
    // Enter without moving first opens the first row, so the list already has a current row on
    // receiving the focus.
    Escribir(QStringLiteral("\r"));
    Pulsar(Qt::Key_Down);
    Escribir(QStringLiteral("\r"));
    // A reference to the live record, which is why the third call appears in it further down
    // without asking again.
    const auto& llamadas = Guion().LlamadasShell();
    ASSERT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(llamadas[0].archivo, QStringLiteral("https://norte.example/oferta"));
    EXPECT_EQ(llamadas[1].archivo, QStringLiteral("https://sur.example/oferta"));
    EXPECT_EQ(llamadas[1].verbo, QStringLiteral("open"));
    EXPECT_EQ(Nombre(Foco()), QStringLiteral("ListView1"));

    // Más atrás, las casillas de modo (la barra espaciadora las cambia) y los botones de la imagen.
    for (int i = 0; i < 5; ++i)
        Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Nombre(Foco()), QStringLiteral("ChkBaseMaestra"));
    const int antes = ui::ValorCasilla(form->ChkBaseMaestra);
    Pulsar(Qt::Key_Space);
    EXPECT_EQ(ui::ValorCasilla(form->ChkBaseMaestra), 1 - antes);
    Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
    Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Nombre(Foco()), QStringLiteral("CmdGoogle"));
    Escribir(QStringLiteral("\r"));
    ASSERT_EQ(llamadas.size(), 3u);
    // No article was loaded or typed, so the search goes out with an empty term and without a
    // warning.
    EXPECT_EQ(llamadas[2].archivo, QStringLiteral("https://www.google.com/search?q="));
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(TecladoArticulo, PasarPorLasCajasDelPrecioNoCambiaElPrecioGuardado)
{
    const struct
    {
        const char* barras;
        const char* precio;
    } casos[] = {{"7790001000011", "1500"}, {"7790001000028", "650"}};
    // Recalculating from the displayed margin would shift the price: 900 * 1,3774 * 1,21 = 1499,99
    // and not 1500. Passing through cost, margin and rate without typing must therefore calculate
    // nothing.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.barras);
        Abrir(true);
        Escribir(QString::fromLatin1(c.barras) + QStringLiteral("\r"));
        ASSERT_EQ(Foco(), Caja("Precio"));
        QStringList pasadas;
        for (int i = 0; i < 4; ++i) {
            Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
            pasadas << Nombre(Foco());
        }
        for (int i = 0; i < 4; ++i) {
            Pulsar(Qt::Key_Tab);
            pasadas << Nombre(Foco());
        }
        // A third run ends on the brand, so F2 is pressed after leaving the price boxes backwards
        // as well.
        for (int i = 0; i < 4; ++i) {
            Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
            pasadas << Nombre(Foco());
        }
        EXPECT_EQ(pasadas, QStringList({"TasaIVA", "Utl_P1", "Costo", "IdTipo", "Costo", "Utl_P1", "TasaIVA", "Precio",
                                        "TasaIVA", "Utl_P1", "Costo", "IdTipo"}));
        EXPECT_EQ(Texto("Precio"), QString::fromLatin1(c.precio));
        Pulsar(Qt::Key_F2);
        EXPECT_TRUE(Guion().Cajas().empty());
        EXPECT_TRUE(form->LblProceso->text().startsWith(QStringLiteral("Se ha grabado correctamente el articulo ")));
        EXPECT_EQ(DelArticulo("Precio1", c.barras), QString::fromLatin1(c.precio));
        // The price lives in two places, the article and its row in price list 1, and saving must
        // leave both at the original value.
        EXPECT_EQ(Leer(QStringLiteral("SELECT p.PRECIO1 FROM V_MA_PRECIOS p JOIN V_MA_ARTICULOS a ON a.IdArticulo = "
                                      "p.IdArticulo WHERE p.IDLISTA = '   1' AND LTRIM(a.CodigoBarra) = '%1'")
                           .arg(QString::fromLatin1(c.barras))),
                  QString::fromLatin1(c.precio));
    }
}

TEST_F(TecladoArticulo, ElPrecioSaleDeLaUtilidadEscritaONoRedondeada)
{
    // Artículo 1: costo 900, precio 1500 con IVA 21; la utilidad se ve como 37,74.
    const struct
    {
        const char* caja;
        int atras; // Shift+Tab desde el precio
        const char* escrito;
        const char* precio;
    } casos[] = {
        // La utilidad que el usuario escribe, tal cual: 900 * 1,40125 * 1,21.
        {"Utl_P1", 2, "40,125", "1525,96"},
        // Otro costo con la utilidad del artículo: la de 1500 sobre 900, no la de 37,74.
        {"Costo", 3, "1000", "1666,67"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        Abrir(true);
        Escribir(QStringLiteral("7790001000011\r"));
        ASSERT_EQ(Texto("Utl_P1"), QStringLiteral("37,74"));
        // Two steps back from the price pass the rate and reach the margin; a third reaches the
        // cost.
        for (int i = 0; i < c.atras; ++i)
            Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(Nombre(Foco()), QString::fromLatin1(c.caja));
        // Typing replaces the old content of a box entered by keyboard; there is no need to clear
        // it first.
        Escribir(QString::fromLatin1(c.escrito));
        Pulsar(Qt::Key_Tab);
        EXPECT_EQ(Texto("Precio"), QString::fromLatin1(c.precio));
        Pulsar(Qt::Key_F2);
        EXPECT_TRUE(Guion().Cajas().empty());
        EXPECT_EQ(DelArticulo("Precio1", "7790001000011"), QString::fromLatin1(c.precio));
        // F2 has just saved another cost or price for this article. Cost and both prices go back
        // to 900 and 1500, or the next pass would not find a margin of 37,74.
        Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET Costo = 900, Precio1 = 1500 WHERE IdArticulo = "
                                "'                        1'"));
        Ejecutar(QStringLiteral("UPDATE V_MA_PRECIOS SET Precio1 = 1500 WHERE IDLISTA = '   1' AND IdArticulo = "
                                "'                        1'"));
    }
}

TEST_F(TecladoArticulo, TabYShiftTabDejanElProveedorDespuesDeValidarlo)
{
    Abrir();
    Escribir(QStringLiteral("7790001000011\r"));
    ASSERT_EQ(Foco(), Caja("Precio"));
    Pulsar(Qt::Key_Tab);
    ASSERT_EQ(Foco(), Caja("CuentaProveedor"));
    EXPECT_EQ(ui::BackColor(Caja("CuentaProveedor")), gColorFondo);
    // Por el código opcional: al dejar la caja queda el código de la cuenta y su razón social.
    Escribir(QStringLiteral("P0002"));
    // Leaving with Tab validates as Enter does: the optional code is resolved to its account
    // before the focus settles on the next box.
    Pulsar(Qt::Key_Tab);
    EXPECT_EQ(Nombre(Foco()), QStringLiteral("CodigoArtProveedor"));
    EXPECT_EQ(ui::BackColor(Foco()), gColorFondo);
    EXPECT_EQ(Texto("CuentaProveedor"), QStringLiteral("2.1.1.002"));
    EXPECT_EQ(Lbl(4), QStringLiteral("DISTRIBUIDORA LOS ALAMOS"));
    // White again on the box that was left and coloured on the one entered; validation in between
    // must not leave both marked.
    EXPECT_EQ(ui::BackColor(Caja("CuentaProveedor")), 0xFFFFFF);
    EXPECT_EQ(ui::BackColor(Caja("CodigoArtProveedor")), gColorFondo);
    // A typed letter proves where the keyboard really goes, beyond what the focus and the colour
    // say.
    Escribir(QStringLiteral("X"));
    EXPECT_EQ(Texto("CodigoArtProveedor"), QStringLiteral("X"));

    Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Foco(), Caja("CuentaProveedor"));
    EXPECT_EQ(ui::BackColor(Caja("CuentaProveedor")), gColorFondo);
    // The account is validated again on the way back, now by its full code, and must let the focus
    // go on to the price.
    Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Nombre(Foco()), QStringLiteral("Precio"));
    EXPECT_EQ(ui::BackColor(Foco()), gColorFondo);
    EXPECT_EQ(ui::BackColor(Caja("CuentaProveedor")), 0xFFFFFF);
    // The 7 lands in the price, replacing 1500, and the supplier keeps its account: the keystroke
    // did not go to the box just validated.
    Escribir(QStringLiteral("7"));
    EXPECT_EQ(Texto("Precio"), QStringLiteral("7"));
    EXPECT_EQ(Texto("CuentaProveedor"), QStringLiteral("2.1.1.002"));
    EXPECT_TRUE(Guion().Cajas().empty());
}

} // namespace
