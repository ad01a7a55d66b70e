// Ventana de alta de artículos: carga por código de barras, validación de cada caja,
// precio y utilidad, consultas con F5.
#include "tests/articles/form/EntornoArticulo.h"

#include "lookup/Lib_FrmCons3.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/ValorControlVb.h"
#include "platform/vb/Pasos.h"

using ui::Guion;

namespace {

// Drives the article window one box at a time and checks what is left behind: text, related
// descriptions, focus, colours and the new/modify flags. Tests open the form with Abrir(), then
// either type through Entrar() or set the text directly and call CampoValida, CalcularPrecio or
// VerRelacion. Message boxes and modal lookups are answered by Guion(), so an answer has to be
// registered before the action that opens the box. Expected values rest on rows already in the
// database, such as article 7790001000011 or account P0002.
class CamposArticulo : public EntornoArticulo
{
protected:
    // Un mensaje crítico de CampoValida.
    static void EsperarAviso(const QString& texto)
    {
        Guion().EsperarMsgBox(ui::vbOK).Texto(texto).Estilo(ui::vbCritical).Titulo(QStringLiteral("Aviso al operador..."));
    }
};

TEST_F(CamposArticulo, CodigoDeBarrasCargaElArticulo)
{
    // The same code with blanks around it must find the same article. The form is reopened on each
    // pass, so the second code cannot succeed on values left by the first.
    for (const char* codigo : {"7790001000011", "  7790001000011  "}) {
        Abrir();
        Entrar("Codigo", QString::fromLatin1(codigo));
        EXPECT_EQ(Texto("Descripcion"), QStringLiteral("GASEOSA COLA 2,25 LT")) << codigo;
        EXPECT_EQ(Texto("Precio"), QStringLiteral("1500"));
        EXPECT_EQ(form->pIdLista, QStringLiteral("1"));
        EXPECT_EQ(Texto("Costo"), QStringLiteral("900"));
        EXPECT_EQ(Texto("TasaIVA"), QStringLiteral("21"));
        // The margin is worked back from the price without IVA: 1500 / 1,21 = 1239,67, and 1239,67
        // over a cost of 900 is 37,74 % above it.
        EXPECT_EQ(Texto("Utl_P1"), QStringLiteral("37,74"));
        // Raw currency counts ten-thousandths, so 377400 is 37,74: the stored margin is already
        // rounded to two decimals.
        EXPECT_EQ(form->UltimaUtilidad.currencyRaw(), 377400);
        EXPECT_EQ(Desc(0), QStringLiteral("ALMACEN"));
        EXPECT_EQ(Desc(1), QStringLiteral("SOL DEL VALLE"));
        EXPECT_EQ(Desc(2), QStringLiteral("UNIDAD"));
        EXPECT_EQ(Lbl(4), QStringLiteral("SOL DEL VALLE S.R.L."));
        // El aviso de producto existente da paso al estado de la consulta de precios de referencia
        // (aquí sin el servicio de información de productos).
        EXPECT_TRUE(form->LblProceso->text().startsWith(
            QStringLiteral("No se ha podido consultar el EAN en el webservice, ha ocurrido el siguiente error: ")))
            << form->LblProceso->text().toStdString();
        // These two flags move in opposite directions: a code that is found gives modify = true
        // and new = false, and the next test checks the reverse for an unknown code.
        EXPECT_TRUE(form->ModificaArticulo);
        EXPECT_FALSE(form->ArticuloNuevo.toBool());
        EXPECT_EQ(ui::ValorCasilla(Exento()), 0);
        EXPECT_EQ(Foco(), Caja("Precio"));
    }
}

TEST_F(CamposArticulo, CodigoNuevoSegunMantenerValores)
{
    Abrir();
    // A known article is loaded first so that there is a description for the unknown code to empty
    // or to keep.
    Entrar("Codigo", QStringLiteral("7790001000011"));
    // Sin mantener valores: la descripción se vacía, sin mensaje.
    Entrar("Codigo", QStringLiteral("7790009999990"));
    EXPECT_EQ(Texto("Descripcion"), QString());
    EXPECT_TRUE(form->ArticuloNuevo.toBool());
    EXPECT_FALSE(form->ModificaArticulo);

    // Manteniendo valores: el código del artículo se vacía y se avisa.
    Entrar("Codigo", QStringLiteral("7790001000011"));
    // Despite the name of the control, 1 here means that the values are kept; the description
    // below survives the unknown code.
    ui::EstablecerValorCasilla(form->ChkLimpiar, 1);
    Guion().EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!"))
        .Estilo(ui::vbInformation)
        .Titulo(QStringLiteral("Atenciòn"));
    Entrar("Codigo", QStringLiteral("7790009999990"));
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("GASEOSA COLA 2,25 LT"));
    // The kept values must not include the article's own code, or saving the new barcode could be
    // taken for a change to article 7790001000011.
    EXPECT_EQ(Texto("IdArticulo"), QString());
    EXPECT_TRUE(form->ArticuloNuevo.toBool());
}

TEST_F(CamposArticulo, PrecioUtilidadEIva)
{
    Abrir();
    // Rows with campo "Precio" go from price to margin; the others go from cost and margin to
    // price. With cost 100, margin 30 and rate 21 the price is 100 * 1,30 * 1,21 = 157,30, and
    // from 157,30 the way back gives 30 again.
    struct Caso
    {
        const char* costo;
        const char* utilidad;
        // An empty rate calculates like 21, and the box must stay empty: 100 with 30 still gives
        // 157,30, and a price of 121 gives a margin of 0.
        const char* tasa;
        // An exempt article leaves the tax out even with a rate of 21 in its box: 100 * 1,30 =
        // 130,00.
        bool exento;
        const char* campo;  // lo que cambió
        const char* precio; // precio escrito antes
        // A margin of 0 does not overwrite a written price: 55 stays 55 instead of becoming 100 *
        // 1,21 = 121.
        const char* precioEsperado;
        const char* utilidadEsperada;
        // Holds the signed margin, which the box does not show when it is negative. A price of 90
        // is 74,38 without IVA, 25,62 % below the cost of 100, so this is -256200 while the box
        // stays at 0. With cost 0 there is no base for a percentage and it stays 0.
        long long ultimaUtilidad; // diezmilésimas
    } casos[] = {
        {"100", "30", "21", false, "Utl_P1", "", "157,30", "30", 0},
        {"100", "30", "21", false, "Costo", "", "157,30", "30", 0},
        {"100", "0", "21", false, "Precio", "157,30", "157,30", "30", 300000},
        {"100", "0", "21", false, "Precio", "90", "90", "0", -256200},
        {"100", "30", "21", true, "Utl_P1", "", "130,00", "30", 0},
        {"100", "0", "21", false, "Utl_P1", "55", "55", "0", 0},
        {"100", "30", "", false, "Utl_P1", "", "157,30", "30", 0},
        {"100", "0", "", false, "Precio", "121", "121", "0", 0},
        {"0", "0", "21", false, "Precio", "121", "121", "0", 0},
    };
    for (const Caso& c : casos) {
        // The form is shared by the whole table and keeps its last margin. Without this reset the
        // exempt row, which expects 0, would still see the -256200 of the row before it.
        form->UltimaUtilidad = vb::Variant::FromCurrency(0);
        Caja("Costo")->setText(QString::fromLatin1(c.costo));
        Caja("Utl_P1")->setText(QString::fromLatin1(c.utilidad));
        Caja("TasaIVA")->setText(QString::fromLatin1(c.tasa));
        Caja("Precio")->setText(QString::fromLatin1(c.precio));
        ui::EstablecerValorCasilla(Exento(), c.exento ? 1 : 0);
        // Asks for a recalculation just for the margin rows. The "Costo" row reaches 157,30 with
        // false, so a cost change does not depend on this flag.
        const bool recalcular = QByteArray(c.campo) == "Utl_P1";
        form->CalcularPrecio(QString::fromLatin1(c.campo), recalcular);
        const std::string caso = std::string(c.campo) + " " + c.costo + "/" + c.utilidad + "/" + c.tasa + "/" + c.precio;
        EXPECT_EQ(Texto("Precio"), QString::fromLatin1(c.precioEsperado)) << caso;
        EXPECT_EQ(Texto("Utl_P1"), QString::fromLatin1(c.utilidadEsperada)) << caso;
        EXPECT_EQ(Texto("TasaIVA"), QString::fromLatin1(c.tasa)) << caso;
        EXPECT_EQ(form->UltimaUtilidad.currencyRaw(), c.ultimaUtilidad) << caso;
    }
}

TEST_F(CamposArticulo, IvaSoloConPreciosConIva)
{
    Configurar(QStringLiteral("MAESTROARTICULOCONIVA"), QStringLiteral("NO"));
    Abrir();
    Caja("Costo")->setText(QStringLiteral("100"));
    Caja("Utl_P1")->setText(QStringLiteral("30"));
    form->CalcularPrecio(QStringLiteral("UTL_P1"), true);
    // The rate is ignored when master prices are without IVA: 100 * 1,30 = 130,00, with the
    // article not marked as exempt.
    EXPECT_EQ(Texto("Precio"), QStringLiteral("130,00"));
    // isVisibleTo asks whether the label would show along with the form, so the answer does not
    // depend on the form being on screen.
    EXPECT_FALSE(form->lblPreciosIva->isVisibleTo(form.get()));
}

TEST_F(CamposArticulo, CostoYPrecioConEnter)
{
    Abrir();
    Caja("Utl_P1")->setText(QStringLiteral("30"));
    // The margin was set beforehand without validation, so the cost is what triggers the
    // calculation: 100 * 1,30 * 1,21 = 157,30.
    Entrar("Costo", QStringLiteral("100"));
    EXPECT_EQ(Texto("Precio"), QStringLiteral("157,30"));
    // El mismo costo otra vez no vuelve a calcular: el precio escrito queda.
    Caja("Precio")->setText(QStringLiteral("200"));
    Entrar("Costo", QStringLiteral("100"));
    EXPECT_EQ(Texto("Precio"), QStringLiteral("200"));
    // Once caracteres: el cálculo corre, el aviso se ve y el foco queda.
    EsperarAviso(QStringLiteral("Verifique el campo COSTO, limite 10 caracteres"));
    Entrar("Costo", QStringLiteral("200,0000000"));
    // The length check does not hold back the calculation: 200 * 1,30 * 1,21 = 314,60 is already
    // in the price when the cost is rejected. A true ErrorAlGrabar therefore does not mean that
    // the other boxes were left alone.
    EXPECT_EQ(Texto("Precio"), QStringLiteral("314,60"));
    EXPECT_TRUE(form->ErrorAlGrabar);
    EXPECT_EQ(Foco(), Caja("Costo"));
}

TEST_F(CamposArticulo, MensajesDeLaValidacion)
{
    Abrir();
    struct Caso
    {
        const char* campo;
        const char* texto;
        const char* mensaje; // vacío: aceptado sin caja
        // A rejected text stays in its box for correction. An accepted one may be rewritten, as
        // when the optional code P0002 becomes the account 2.1.1.002.
        const char* queda;   // texto de la caja después
    } casos[] = {
        {"TasaIVA", "150", "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100", "150"},
        {"TasaIVA", "-1", "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100", "-1"},
        {"TasaIVA", "15", "Alicuota de IVA no habilitada en configuración", "15"},
        {"TasaIVA", "27", "", "27"},
        {"TasaIVA", "0", "", "0"},
        {"TasaIVA", "", "", ""},
        {"Precio", "12345678901", "Verifique el campo precio, limite 10 caracteres", "12345678901"},
        {"CuentaProveedor", "9.9.9", "El Codigo Ingresado es inexistente!!!", "9.9.9"},
        {"CuentaProveedor", "O'X", "El Codigo Ingresado es inexistente!!!", "O'X"},
        {"CuentaProveedor", "1.1.1.001", "El Codigo Ingresado no Corresponde a un Proveedor ", "1.1.1.001"},
        {"CuentaProveedor", "P0002", "", "2.1.1.002"},
        {"CuentaProveedor", "1.1.3.001", "", "1.1.3.001"},
    };
    for (const Caso& c : casos) {
        // The expected messages contain accented letters (configuración), so they are read as
        // UTF-8; as Latin-1 the comparison with the real text would fail.
        const QString mensaje = QString::fromUtf8(c.mensaje);
        if (!mensaje.isEmpty())
            EsperarAviso(mensaje);
        Caja(c.campo)->setText(QString::fromUtf8(c.texto));
        form->CampoValida(Caja(c.campo));
        // The flag has to be set again by each validation: rows that are accepted come after
        // rejected ones on the same form and expect false.
        EXPECT_EQ(form->ErrorAlGrabar, !mensaje.isEmpty()) << c.campo << " " << c.texto;
        EXPECT_EQ(Texto(c.campo), QString::fromUtf8(c.queda)) << c.campo << " " << c.texto;
        // An answer still pending would mean that the expected message was not shown.
        EXPECT_TRUE(Guion().Pendientes().isEmpty()) << c.campo << " " << c.texto;
        Caja(c.campo)->clear();
    }
}

TEST_F(CamposArticulo, ProveedorPorCodigoOpcional)
{
    Abrir();
    Entrar("CuentaProveedor", QStringLiteral("P0002"));
    EXPECT_EQ(Texto("CuentaProveedor"), QStringLiteral("2.1.1.002"));
    EXPECT_EQ(Lbl(4), QStringLiteral("DISTRIBUIDORA LOS ALAMOS"));
    QString codigo = QStringLiteral("P0003");
    ado::Recordset rs;
    bool opcional = false;
    EXPECT_TRUE(ExisteCuenta(codigo, rs, true, opcional));
    EXPECT_TRUE(opcional);
    EXPECT_EQ(codigo, QStringLiteral("2.1.1.003"));
}

TEST_F(CamposArticulo, ArticuloDelProveedorSoloAvisaEnUnArticuloNuevo)
{
    Abrir();
    Caja("CuentaProveedor")->setText(QStringLiteral("2.1.1.001"));
    Caja("CodigoArtProveedor")->setText(QStringLiteral("SV-0001"));
    Guion().EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!\r\nEs solo un aviso, puede continuar"))
        .Estilo(ui::vbInformation)
        .Titulo(QStringLiteral("Atencion"));
    form->CampoValida(Caja("CodigoArtProveedor"));
    EXPECT_FALSE(form->ErrorAlGrabar);
    // Same supplier and article code as above, but now as a modification: no box is registered for
    // this call, since the article would be warned about its own code.
    form->ModificaArticulo = true;
    form->CampoValida(Caja("CodigoArtProveedor"));
    // Comillas en los dos valores: literales bien formados, sin error de SQL.
    form->ModificaArticulo = false;
    Caja("CuentaProveedor")->setText(QStringLiteral("2.1'1"));
    Caja("CodigoArtProveedor")->setText(QStringLiteral("SV'0001"));
    form->CampoValida(Caja("CodigoArtProveedor"));
}

TEST_F(CamposArticulo, RubroMarcaPesableYUnidadInexistente)
{
    Abrir();
    Entrar("IdRubro", QStringLiteral("2"));
    // Validating the category drives this check box in both directions: 2 ticks it and 1 below
    // clears it again.
    EXPECT_EQ(ui::ValorCasilla(Pesable()), 1);
    EXPECT_EQ(Desc(0), QStringLiteral("FIAMBRERIA"));
    EXPECT_EQ(Lbl(0), QStringLiteral("FIAMBRERIA"));
    Entrar("IdRubro", QStringLiteral("1"));
    EXPECT_EQ(ui::ValorCasilla(Pesable()), 0);
    Entrar("IdTipo", QStringLiteral("4"));
    EXPECT_EQ(Desc(1), QStringLiteral("BRILLOSUR"));
    // Una unidad que no existe lleva el foco a su descripción, sin mensaje ni error.
    Entrar("IdUnidad", QStringLiteral("ZZ"));
    EXPECT_FALSE(form->ErrorAlGrabar);
    EXPECT_EQ(Foco(), form->TxtDesc.at(2));
    Entrar("IdUnidad", QStringLiteral("O'Z"));
    // The quote in O'Z must be treated as part of a code that does not exist, with the same result
    // as ZZ, and not break the query.
    EXPECT_EQ(Foco(), form->TxtDesc.at(2));
}

TEST_F(CamposArticulo, F5EnLaUnidadEligeYValida)
{
    Abrir();
    // The handler stands in for the user inside the modal list. Rows count from 1; column 0 is
    // read with Text() and the rest with SubItems(j).
    Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3"), [](QWidget* w) {
        auto* f = static_cast<Lib_FrmCons3*>(w);
        for (int i = 1; i <= f->ListView1->CantidadFilas(); ++i) {
            ui::ListItem* fila = f->ListView1->Fila(i);
            for (int j = 0; j < f->ListView1->CantidadColumnas(); ++j)
                if ((j == 0 ? fila->Text() : fila->SubItems(j)) == QStringLiteral("  LT"))
                    f->ListView1->EstablecerSelectedItem(fila);
        }
        f->CmdAceptar_Click();
    });
    Enfocar(Caja("IdUnidad"));
    Tecla(Caja("IdUnidad"), Qt::Key_F5);
    EXPECT_EQ(Guion().Modales().size(), 1);
    // The list shows the code padded on the left ("  LT"), but the box receives it trimmed.
    // Description and focus then advance as if the unit had been typed and accepted.
    EXPECT_EQ(Texto("IdUnidad"), QStringLiteral("LT"));
    EXPECT_EQ(Lbl(2), QStringLiteral("LITRO"));
    EXPECT_EQ(Desc(2), QStringLiteral("LITRO"));
    EXPECT_EQ(Foco(), Caja("IdRubro"));

    // Sin tabla, o con la de un blanco: nada.
    for (const char* campo : {"Precio", "CodigoArtProveedor"}) {
        Enfocar(Caja(campo));
        Tecla(Caja(campo), Qt::Key_F5);
        // The count is cumulative, so still 1 means that F5 opened no second list.
        EXPECT_EQ(Guion().Modales().size(), 1) << campo;
    }
}

TEST_F(CamposArticulo, F5EnElCodigoDeBarrasCargaElArticuloElegido)
{
    Abrir();
    auto Elegir = [](const QString& buscado) {
        // The text is captured by value because the handler runs later, when the argument of
        // Elegir no longer exists. An empty text stands for closing the list with Cancel.
        Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3"), [buscado](QWidget* w) {
            auto* f = static_cast<Lib_FrmCons3*>(w);
            if (buscado.isEmpty()) {
                f->CmdCancelar_Click();
                return;
            }
            for (int i = 1; i <= f->ListView1->CantidadFilas(); ++i) {
                ui::ListItem* fila = f->ListView1->Fila(i);
                for (int j = 0; j < f->ListView1->CantidadColumnas(); ++j)
                    if ((j == 0 ? fila->Text() : fila->SubItems(j)).trimmed() == buscado)
                        f->ListView1->EstablecerSelectedItem(fila);
            }
            f->CmdAceptar_Click();
        });
    };
    // Cerrada sin elegir: nada cambia.
    Elegir(QString());
    Enfocar(Caja("Codigo"));
    Tecla(Caja("Codigo"), Qt::Key_F5);
    EXPECT_EQ(Texto("Descripcion"), QString());
    EXPECT_FALSE(form->ModificaArticulo);

    Elegir(QStringLiteral("7790001000011"));
    Tecla(Caja("Codigo"), Qt::Key_F5);
    // The cancelled list counts too: one modal closed without choosing plus this one.
    EXPECT_EQ(Guion().Modales().size(), 2);
    EXPECT_EQ(Texto("Codigo"), QStringLiteral("7790001000011"));
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("GASEOSA COLA 2,25 LT"));
    EXPECT_EQ(Desc(1), QStringLiteral("SOL DEL VALLE"));
    EXPECT_TRUE(form->ModificaArticulo);
}

TEST_F(CamposArticulo, OrdenDescripcionPrecioYModoControlDePrecios)
{
    Abrir();
    Entrar("Descripcion", QStringLiteral("ARTICULO"));
    EXPECT_EQ(Foco(), Caja("IdUnidad"));
    form->ChkOrdenDP->click();
    Entrar("Descripcion", QStringLiteral("ARTICULO"));
    EXPECT_EQ(Foco(), Caja("Precio"));
    // CampoActual follows the box with the focus: 2 for the price here, 8 for the barcode below.
    EXPECT_EQ(form->CampoActual, 2);
    EXPECT_EQ(ui::BackColor(Caja("Precio")), gColorFondo);
    EXPECT_EQ(ui::BackColor(Caja("Descripcion")), 0xFFFFFF);

    form->ChkControlPrecios->click();
    // In price control mode the cost cannot hold the focus; it goes straight back to the barcode.
    Caja("Costo")->setFocus();
    EXPECT_EQ(Foco(), Caja("Codigo"));
    EXPECT_EQ(form->CampoActual, 8);
}

TEST_F(CamposArticulo, UnErrorDeLaValidacionVaALaCajaDeErrores)
{
    // The code is stored padded to four characters, like the other units, so that typing NN finds
    // this row.
    Ejecutar(QStringLiteral("INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('  NN', NULL)"));
    Abrir();
    // La descripción Null no se convierte: Ignorar sigue con lo que queda.
    Guion().EsperarMsgBox(vb::Pasos::Ignorar).Contiene(QStringLiteral("(94)"));
    Entrar("IdUnidad", QStringLiteral("NN"));
    EXPECT_FALSE(form->ErrorAlGrabar);
    ASSERT_EQ(Guion().Cajas().size(), 1u);
    // The title names the routine that failed, which tells this box apart from the validation
    // notices. ErrorAlGrabar stays false because the user chose to go on.
    EXPECT_TRUE(Guion().Cajas()[0].titulo.contains(QStringLiteral("CAMPO_VALIDA")));
}

TEST_F(CamposArticulo, VerRelacionConCodigoVacio)
{
    Abrir();
    Caja("CuentaProveedor")->setText(QStringLiteral("  2.1.1.001 "));
    // Works on the text as it stands: blanks around the account are ignored, and an empty box puts
    // "..." back so that the name of the previous supplier does not remain.
    form->VerRelacion();
    EXPECT_EQ(Lbl(4), QStringLiteral("SOL DEL VALLE S.R.L."));
    Caja("CuentaProveedor")->clear();
    form->VerRelacion();
    EXPECT_EQ(Lbl(4), QStringLiteral("..."));
}

} // namespace
