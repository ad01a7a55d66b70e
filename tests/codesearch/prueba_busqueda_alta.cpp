// Alta rápida desde el control: la pregunta, el código siguiente, la fila nueva, las ocho filas
// de entrada de un motivo (juntas con su fila o ninguna) y las fallas.
#include "tests/codesearch/AnfitrionBusqueda.h"

namespace {

using ui::Guion;

// Common opening of the failure box; the tests append the table and the INSERT that the control
// reports.
const QString kFalla = QStringLiteral("ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENÚ CORRESPONDIENTE.");

// Follows the whole path from Enter: question, check for an equal description, highest code, check
// that the next code is free, and insert. The order of the recorded texts is part of what is
// tested.
TEST_F(EntornoBusqueda, BazarConEnterPreguntaYDaDeAltaElCuatro)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros"), QStringLiteral("ADMIN")));
    EXPECT_EQ(c_->LargoCodigoActual(), 4);
    c_->TxtBusqueda->setText(QStringLiteral("BAZAR"));
    // The question is expected when the text finds nothing, so an empty list is a condition for
    // the rest of the test.
    ASSERT_EQ(c_->LstBusqueda->count(), 0);
    // The answer has to be scripted before the key is sent, because the box opens while the key is
    // being handled.
    Guion()
        .EsperarMsgBox(ui::vbYes)
        .Texto(QStringLiteral("Rubros\r\nDesea dar de alta un registro nuevo?"))
        .Titulo(QStringLiteral("Aviso al operador"))
        .Estilo(ui::vbYesNo);
    // Setting the text may already have sent searches; they are dropped so that index 0 is the
    // first statement caused by Enter.
    Grabador().textos.clear();
    Tecla(c_->TxtBusqueda, Qt::Key_Return, QStringLiteral("\r"));

    // The event gives the code without blanks, while the box and the table keep it right-aligned
    // to the four characters of the column.
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("4")});
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("   4"));
    // The description is stored padded to 50 characters: the 5 of BAZAR plus 45 blanks.
    EXPECT_EQ(Filas(QStringLiteral("SELECT idRubro, Descripcion FROM V_TA_RUBROS WHERE idRubro = '   4'")),
              QStringList{QStringLiteral("   4|BAZAR") + QString(45, QLatin1Char(' '))});
    ASSERT_GE(Grabador().textos.size(), 3);
    EXPECT_EQ(Grabador().textos[0],
              QStringLiteral("select DESCRIPCION from V_TA_Rubros where LTRIM(RTRIM(DESCRIPCION)) = 'BAZAR'"));
    // Only codes that start with a blank or a 9 take part in the maximum, so a code such as 1000
    // does not affect it.
    EXPECT_EQ(Grabador().textos[1],
              QStringLiteral("select max(IDRubro) as IDRubro from V_TA_Rubros where substring(IDRubro,1,1) in (' ','9')"));
    EXPECT_EQ(Grabador().textos[2],
              QStringLiteral("select IDRubro from V_TA_Rubros where LTRIM(RTRIM(IDRubro)) = '4'"));
    ASSERT_GE(Grabador().textos.size(), 4);
    EXPECT_EQ(Grabador().textos[3], QStringLiteral("INSERT INTO V_TA_Rubros (IDRubro,DESCRIPCION) VALUES ('   4','BAZAR") +
                                        QString(45, QLatin1Char(' ')) + QStringLiteral("')"));
}

TEST_F(EntornoBusqueda, UnaDescripcionQueYaEstaNoSeAgrega)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros"), QStringLiteral("ADMIN")));
    // The blanks around the word check that the comparison ignores them. The text still has to
    // come back untouched, so the operator can look for the existing row.
    c_->TxtBusqueda->setText(QStringLiteral(" ALMACEN "));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("El detalle ingresado ya existe, seleccionelo de la lista"))
        .Estilo(ui::vbOKOnly)
        .Titulo(ui::TituloAplicacion());
    // The click goes straight to the insert without the yes or no question of the Enter path, so
    // the only box expected is the warning.
    c_->imgMas_Click();
    EXPECT_TRUE(form_->codigos.isEmpty());
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral(" ALMACEN "));
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_RUBROS")), QStringList{QStringLiteral("3")});
}

TEST_F(EntornoBusqueda, UnMotivoNuevoLlevaSusOchoFilasDeEntrada)
{
    // Repuestos, Servicios y Otros son cuentas: se copian enteras, no como el número 4.
    EjecutarDirecto(QStringLiteral("UPDATE V_TA_Input_Ventas SET Repuestos = '4.1.01', Servicios = '4.1.02', "
                                   "Otros = '4.1.03'"));
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_MotivoVta"), QStringLiteral("ADMIN")));
    // The comma and the apostrophe are dropped before saving, as the stored description below
    // shows.
    c_->TxtBusqueda->setText(QStringLiteral("VENTA MAYORISTA, O'HIGGINS"));
    c_->imgMas_Click();
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("13")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT RTRIM(DESCRIPCION) FROM V_TA_MOTIVOVTA WHERE IDMotivoVta = '  13'")),
              QStringList{QStringLiteral("VENTA MAYORISTA OHIGGINS")});
    // One row is expected for each CondIva from 1 to 8, right-aligned to four characters. The
    // accounts must equal the ones in the existing rows, which serve as the model.
    QStringList esperadas;
    for (int i = 1; i <= 8; ++i)
        esperadas << QStringLiteral("  13|   %1|4.1.01|4.1.02|4.1.03|4.1.001|2.1.2.001|5.1.001").arg(i);
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdMotivoVta, CondIva, Repuestos, Servicios, Otros, V_DFI_CTAVTA, DFI_IVARI, "
                                   "COSTO_MERCADERIA FROM V_TA_Input_Ventas WHERE IdMotivoVta = '  13' ORDER BY CondIva")),
              esperadas);
    // Un solo lote: cada sentencia tras un CR LF, con el esquema y las columnas entre corchetes.
    const auto lote = std::find_if(Grabador().textos.begin(), Grabador().textos.end(), [](const QString& t) {
        return t.startsWith(QLatin1String("\r\nINSERT INTO [dbo].[V_TA_Input_Ventas] ([IdMotivoVta],[CondIva],"));
    });
    // Checked with ASSERT because the next line dereferences the iterator.
    ASSERT_NE(lote, Grabador().textos.end());
    // Eight inserts inside a single recorded text: the rows travel together, not one by one.
    EXPECT_EQ(lote->count(QStringLiteral("\r\nINSERT INTO [dbo].[V_TA_Input_Ventas] (")), 8);
    EXPECT_TRUE(Grabador().textos.contains(QStringLiteral("<BeginTrans>")));
    EXPECT_TRUE(Grabador().textos.contains(QStringLiteral("<CommitTrans>")));
}

TEST_F(EntornoBusqueda, UnMotivoDeCompraSinModeloSoloLlevaSuFila)
{
    // Without rows to copy from there is no model, and the new motive is still accepted, just with
    // no input rows.
    EjecutarDirecto(QStringLiteral("DELETE FROM V_TA_Input_Compras"));
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_MotivoCpra"), QStringLiteral("ADMIN")));
    c_->TxtBusqueda->setText(QStringLiteral("FLETES"));
    c_->imgMas_Click();
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("3")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_Input_Compras")), QStringList{QStringLiteral("0")});
}

// Si las filas de entrada fallan, el motivo tampoco queda: caja de falla y ningún evento.
TEST_F(EntornoBusqueda, UnaFallaDeLasFilasDeEntradaNoDejaElMotivo)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_MotivoVta"), QStringLiteral("ADMIN")));
    // The brackets matter: only the batch of input rows writes the table name that way, so the
    // INSERT of the motive itself gets through and there is something to undo.
    c_->ConexionPropia()->Fallas().FallarSentencia(QStringLiteral("[V_TA_Input_Ventas]"), 547);
    c_->TxtBusqueda->setText(QStringLiteral("VENTA MAYORISTA"));
    // The box shows the INSERT of the motive and not the batch that failed. The description has 15
    // characters, so 35 blanks complete the 50.
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(kFalla + QStringLiteral("\r\nV_TA_MotivoVta\r\nINSERT INTO V_TA_MotivoVta (IDMotivoVta,DESCRIPCION) "
                                       "VALUES ('  13','VENTA MAYORISTA") +
               QString(35, QLatin1Char(' ')) + QStringLiteral("')"))
        .Estilo(ui::vbOKOnly);
    c_->imgMas_Click();
    EXPECT_TRUE(form_->codigos.isEmpty());
    // Both counts are needed: a motive without input rows, or the reverse, would mean the two
    // writes were not in the same transaction.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_MOTIVOVTA WHERE IDMotivoVta = '  13'")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_Input_Ventas WHERE IdMotivoVta = '  13'")),
              QStringList{QStringLiteral("0")});
    EXPECT_TRUE(Grabador().textos.contains(QStringLiteral("<RollbackTrans>")));
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("VENTA MAYORISTA"));
}

// Un código más ancho que la columna no se intenta: el servidor lo rechazaría.
TEST_F(EntornoBusqueda, UnCodigoMasAnchoQueLaColumnaDaLaCajaDeFalla)
{
    // 9999 starts with 9 and becomes the maximum, so the next code would be 10000, five characters
    // for a column of four.
    EjecutarDirecto(QStringLiteral("INSERT INTO V_TA_RUBROS (idRubro, Descripcion) VALUES ('9999', 'ULTIMO')"));
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros"), QStringLiteral("ADMIN")));
    c_->TxtBusqueda->setText(QStringLiteral("BAZAR"));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(kFalla + QStringLiteral("\r\nV_TA_Rubros\r\nINSERT INTO V_TA_Rubros (IDRubro,DESCRIPCION) VALUES "
                                       "('10000','BAZAR") +
               QString(45, QLatin1Char(' ')) + QStringLiteral("')"));
    c_->imgMas_Click();
    EXPECT_TRUE(form_->codigos.isEmpty());
    // The three rows of the demonstration base plus ULTIMO; BAZAR was not added.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_RUBROS")), QStringList{QStringLiteral("4")});
}

TEST_F(EntornoBusqueda, LosCodigosNuevosSiguenAlMayorQueEmpiezaConBlancoONueve)
{
    struct Caso {
        const char* claves; // separadas por "|"
        const char* nuevo;
    };
    // With 0001 and 1000 no key qualifies, so numbering starts at 1. The maximum is by text: "
    // 12" is above "   7" because its third character is a digit and not a blank, giving 13. 9005
    // is above any key that starts with a blank, giving 9006. In the last case 1000 is left out
    // and 7 leads to 8.
    const Caso casos[] = {
        {"0001|1000", "   1"},
        {"   7|  12", "  13"},
        {"  12|9005", "9006"},
        {"   7|1000", "   8"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.claves);
        // Both tables are emptied so that only the keys of the case decide the new code.
        EjecutarDirecto(QStringLiteral("DELETE FROM V_TA_Input_Ventas"));
        EjecutarDirecto(QStringLiteral("DELETE FROM V_TA_MOTIVOVTA"));
        for (const QString& clave : QString::fromLatin1(caso.claves).split(QLatin1Char('|')))
            EjecutarDirecto(QStringLiteral("INSERT INTO V_TA_MOTIVOVTA VALUES ('%1', 'M%1')").arg(clave));
        ASSERT_TRUE(Preparar(QStringLiteral("V_TA_MotivoVta"), QStringLiteral("ADMIN")));
        c_->TxtBusqueda->setText(QStringLiteral("NUEVO MOTIVO"));
        form_->codigos.clear();
        c_->imgMas_Click();
        EXPECT_EQ(form_->codigos, QStringList{QString::fromLatin1(caso.nuevo).trimmed()});
        // The LIKE ends in a percent sign because the stored description carries padding. Here the
        // code is compared with its blanks, which the event does not show.
        EXPECT_EQ(Filas(QStringLiteral("SELECT IDMotivoVta FROM V_TA_MOTIVOVTA WHERE DESCRIPCION LIKE 'NUEVO MOTIVO%'")),
                  QStringList{QString::fromLatin1(caso.nuevo)});
    }
}

// Un código calculado que ya existe sigue con el próximo libre: tras " 999" el alta no se traba
// en 1000, que no empieza con blanco ni con 9.
TEST_F(EntornoBusqueda, UnCodigoQueYaExisteSigueConElProximoLibre)
{
    struct Caso {
        const char* claves; // separadas por "|"
        const char* nuevos; // los códigos de dos altas seguidas
    };
    // From " 999" the first insert takes 1000. The second still sees 999 as the maximum, because
    // 1000 starts with 1, finds 1000 taken and moves on to 1001. With 1003 already there, the
    // second insert jumps from 1002 to 1004.
    const Caso casos[] = {
        {" 999", "1000|1001"},
        {" 999|1000", "1001|1002"},
        {" 999|1000|1001|1003", "1002|1004"},
        {"   7|  12", "  13|  14"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.claves);
        EjecutarDirecto(QStringLiteral("DELETE FROM V_TA_RUBROS"));
        for (const QString& clave : QString::fromLatin1(caso.claves).split(QLatin1Char('|')))
            EjecutarDirecto(QStringLiteral("INSERT INTO V_TA_RUBROS (idRubro, Descripcion) VALUES ('%1', 'R%1')").arg(clave));
        ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros"), QStringLiteral("ADMIN")));
        form_->codigos.clear();
        const QStringList nuevos = QString::fromLatin1(caso.nuevos).split(QLatin1Char('|'));
        // Two inserts in a row on the same control, without preparing it again, so the second one
        // has to read the table as the first left it.
        for (const QString& descripcion : {QStringLiteral("PRIMERO"), QStringLiteral("SEGUNDO")}) {
            c_->TxtBusqueda->setText(descripcion);
            c_->imgMas_Click();
        }
        EXPECT_EQ(form_->codigos, (QStringList{nuevos[0].trimmed(), nuevos[1].trimmed()}));
        // Ordering by description puts PRIMERO before SEGUNDO, the same order as the expected
        // codes.
        EXPECT_EQ(Filas(QStringLiteral("SELECT idRubro FROM V_TA_RUBROS WHERE Descripcion LIKE 'PRIMERO%' OR "
                                       "Descripcion LIKE 'SEGUNDO%' ORDER BY Descripcion")),
                  nuevos);
    }
}

// Otra estación toma el número entre la lectura y el alta: el alta sigue con el próximo libre
// en lugar de fallar o repetir el código.
TEST_F(EntornoBusqueda, DosEstacionesALaVezNoTomanElMismoCodigo)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros"), QStringLiteral("ADMIN")));
    c_->TxtBusqueda->setText(QStringLiteral("BAZAR"));
    // The function acts just before the INSERT runs, when the control has already read 4 as free.
    // The rival row enters through a separate connection, so the collision appears only at the
    // INSERT and not in the earlier check.
    Grabador().antesDeEjecutar = [this](const QString& texto) {
        if (!texto.startsWith(QLatin1String("INSERT INTO V_TA_Rubros")))
            return;
        Grabador().antesDeEjecutar = nullptr;
        EjecutarDirecto(QStringLiteral("INSERT INTO V_TA_RUBROS (idRubro, Descripcion) VALUES ('   4', 'OTRA ESTACION')"));
    };
    c_->imgMas_Click();
    // Covers the case in which no INSERT arrived: the function captures this test object and must
    // not outlive it.
    Grabador().antesDeEjecutar = nullptr;

    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("5")});
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("   5"));
    // Both rows have to be there: the other station keeps its 4 and BAZAR is saved once, with the
    // 5.
    EXPECT_EQ(Filas(QStringLiteral("SELECT idRubro, RTRIM(Descripcion) FROM V_TA_RUBROS WHERE idRubro IN ('   4','   5') "
                                   "ORDER BY idRubro")),
              (QStringList{QStringLiteral("   4|OTRA ESTACION"), QStringLiteral("   5|BAZAR")}));
}

TEST_F(EntornoBusqueda, CondicionesDePagoConFechaSinAmbiguedadYMantenimientosConCuenta)
{
    // The clock is fixed so that the date written is known; TearDown releases it. On 7 May day and
    // month could be swapped without any error, which is why the order of the digits is worth
    // checking.
    vb::FijarAhora(QDateTime(QDate(2024, 5, 7), QTime(9, 30)));
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_CPRA_VTA"), QStringLiteral("ADMIN")));
    c_->TxtBusqueda->setText(QStringLiteral("CONTADO ANTICIPADO"));
    c_->imgMas_Click();
    ASSERT_EQ(form_->codigos.size(), 1);
    const QString codigo = form_->codigos[0];
    const auto alta = std::find_if(Grabador().textos.begin(), Grabador().textos.end(),
                                   [](const QString& t) { return t.startsWith(QLatin1String("INSERT")); });
    ASSERT_NE(alta, Grabador().textos.end());
    // The date goes as year, month and day without separators, a form that SQL Server reads the
    // same under any language setting.
    EXPECT_TRUE(alta->endsWith(QLatin1String("',1,'VC',100,'20240507')"))) << alta->toStdString();
    EXPECT_EQ(Filas(QStringLiteral("SELECT CantidadDias, HabilitadoPara, FechaHora_Grabacion FROM V_TA_CPRA_VTA "
                                   "WHERE DESCRIPCION LIKE 'CONTADO ANTICIPADO%'")),
              QStringList{QStringLiteral("1|VC|07/05/2024")});

    form_->codigos.clear();
    // The table is emptied so that the first code is 1, whatever the demonstration base contains.
    EjecutarDirecto(QStringLiteral("DELETE FROM V_MA_MANTENIMIENTOS"));
    // The account is given with blanks around it and must be stored without them.
    c_->Cuenta = QStringLiteral(" 1.1.3.001 ");
    ASSERT_TRUE(Preparar(QStringLiteral("V_MA_MANTENIMIENTOS"), QStringLiteral("ADMIN")));
    EXPECT_EQ(c_->LargoCodigoActual(), 25);
    c_->TxtBusqueda->setText(QStringLiteral("CAMBIO DE ACEITE"));
    c_->imgMas_Click();
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("1")});
    // The column has 25 characters, so the code 1 is saved behind 24 blanks.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, CUENTA FROM V_MA_MANTENIMIENTOS")),
              QStringList{QString(24, QLatin1Char(' ')) + QStringLiteral("1|1.1.3.001")});
}

TEST_F(EntornoBusqueda, SinTextoOSinTablaElAltaNoHaceNada)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros"), QStringLiteral("ADMIN")));
    c_->TxtBusqueda->setText(QStringLiteral("   "));
    Grabador().textos.clear();
    c_->imgMas_Click();
    c_->TxtBusqueda->setText(QStringLiteral("NUEVO"));
    c_->Tabla(QStringLiteral("  "));
    // Changing the text and the table may send statements of its own; the record is emptied so
    // that only those of the click would appear.
    Grabador().textos.clear();
    c_->imgMas_Click();
    EXPECT_TRUE(Grabador().textos.isEmpty());
    // Covers both clicks, the one with a blank text and the one with a blank table name.
    EXPECT_TRUE(form_->codigos.isEmpty());
}

} // namespace
