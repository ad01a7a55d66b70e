// Búsqueda mientras se escribe: las sentencias exactas, la lista, las teclas del cuadro y de la
// lista, las imágenes de confirmar y borrar, y la máscara de fecha.
#include "tests/codesearch/AnfitrionBusqueda.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"

#include <QFrame>
#include <QTest>
#include <QWindow>

namespace {

using ui::Guion;

const QString kBlancos(50, QLatin1Char(' '));

TEST_F(EntornoBusqueda, EscribirAlmBuscaConLaSentenciaExactaYListaLaFila)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros")));
    c_->TxtBusqueda->setFocus();
    Escribir(c_->TxtBusqueda, QStringLiteral("alm"));
    const QStringList busquedas = Busquedas();
    ASSERT_EQ(busquedas.size(), 3);
    EXPECT_EQ(busquedas.last(), QStringLiteral("select top 100 DESCRIPCION,IDRubro from V_TA_Rubros where (DESCRIPCION "
                                               "like '%alm%' or IDRubro like '%alm%' )   order by DESCRIPCION"));
    EXPECT_EQ(ItemsLista(), QStringList{QStringLiteral("ALMACEN") + kBlancos + QStringLiteral("   1")});
    EXPECT_EQ(c_->Buscar, QString());
    EXPECT_EQ(c_->TextoIngresado, QStringLiteral("alm"));
    EXPECT_EQ(c_->CodigoNoConfirmado, QStringLiteral("alm"));

    DobleClicFila(0);
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("1")});
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("ALMACEN"));
}

// Las búsquedas del control pasan, como toda lectura del usuario, por sus vistas SS_: quien no es
// administrador lee las cuentas por SS_MA_CUENTAS; el administrador, la tabla.
TEST_F(EntornoBusqueda, LaBusquedaLeeLasVistasDelUsuario)
{
    struct Caso {
        bool administrador;
        const char* tabla;
    };
    const Caso casos[] = {{false, "SS_MA_CUENTAS"}, {true, "MA_CUENTAS"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabla);
        gDBPrincipal->gEsAdmin = caso.administrador;
        ASSERT_TRUE(Preparar(QStringLiteral("MA_CUENTAS")));
        c_->TxtBusqueda->setText(QStringLiteral("caja"));
        gDBPrincipal->gEsAdmin = false;
        EXPECT_EQ(Busquedas(), QStringList{QStringLiteral("select top 100 Descripcion,Codigo from ") +
                                           QLatin1String(caso.tabla) +
                                           QStringLiteral(" where (Descripcion like '%caja%' or Codigo like '%caja%' )  "
                                                          " and Dada_De_Baja = 0  order by Descripcion")});
        EXPECT_GE(c_->LstBusqueda->count(), 1);
        c_->TxtBusqueda->clear();
    }
}

// Lo escrito llega sólo como literal: cualquier texto da una sentencia bien formada y, a lo
// sumo, una lista vacía.
TEST_F(EntornoBusqueda, LoEscritoEsSiempreUnLiteral)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros")));
    struct Caso {
        const char* escrito;
        const char* buscado; // entre los '%' de la sentencia
        int filas;
    };
    const Caso casos[] = {
        {"ab cd", "ab%cd", 0},
        {"l m", "l%m", 2},
        {"'", "''", 0},
        {"a' or '1'='1", "a''%or%''1''=''1", 0},
        {"[a-z]'; DROP TABLE V_TA_Rubros; --", "[a-z]'';%DROP%TABLE%V_TA_Rubros;%--", 0},
        {"]", "]", 0},
        {"   ", "%%%", 3},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.escrito);
        Grabador().textos.clear();
        c_->TxtBusqueda->setText(QString::fromLatin1(caso.escrito));
        const QString buscado = QString::fromLatin1(caso.buscado);
        EXPECT_EQ(Busquedas(), QStringList{QStringLiteral("select top 100 DESCRIPCION,IDRubro from V_TA_Rubros where "
                                                          "(DESCRIPCION like '%") +
                                           buscado + QStringLiteral("%' or IDRubro like '%") + buscado +
                                           QStringLiteral("%' )   order by DESCRIPCION")});
        EXPECT_EQ(c_->LstBusqueda->count(), caso.filas);
        EXPECT_EQ(c_->ConexionPropia()->Errors.Count(), 0);
        c_->TxtBusqueda->clear();
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_Rubros")), QStringList{QStringLiteral("3")});
}

TEST_F(EntornoBusqueda, VaciarElCuadroVaciaLaListaSinConsultar)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros")));
    c_->TxtBusqueda->setText(QStringLiteral("a"));
    ASSERT_EQ(c_->LstBusqueda->count(), 3);
    Grabador().textos.clear();
    c_->TxtBusqueda->setText(QString());
    EXPECT_EQ(c_->LstBusqueda->count(), 0);
    EXPECT_TRUE(Grabador().textos.isEmpty());
}

TEST_F(EntornoBusqueda, ArticulosDeUnaListaDePreciosYModelos)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_MA_ARTICULOS")));
    c_->idLista = QStringLiteral("1");
    c_->TxtBusqueda->setText(QStringLiteral("arroz"));
    EXPECT_EQ(Busquedas(),
              QStringList{QStringLiteral(
                  "select top 100 DESCRIPCION, v_ma_articulos.IDarticulo from v_ma_articulos inner join v_ma_precios on "
                  "v_ma_articulos.idarticulo = v_ma_precios.idarticulo and idlista = '   1'   where "
                  "(v_ma_articulos.idarticulo like '%arroz%' or Descripcion like '%arroz%')  and SUSPENDIDO = 0 order by "
                  "DESCRIPCION ")});
    ASSERT_EQ(c_->LstBusqueda->count(), 1);
    EXPECT_TRUE(c_->LstBusqueda->item(0)->text().startsWith(QLatin1String("ARROZ LARGO FINO 1 KG") + kBlancos));

    c_->idLista.clear();
    ASSERT_TRUE(Preparar(QStringLiteral("ma_modelos")));
    c_->TxtBusqueda->setText(QStringLiteral("a"));
    EXPECT_EQ(Busquedas(), QStringList{QStringLiteral(
                               "select top 100 NOMBRE from MA_MODELOS where NOMBRE like '%a%'  GROUP BY NOMBRE ")});
}

// Vehículos muestran cinco columnas: cada una se busca y la fila las lleva juntas.
TEST_F(EntornoBusqueda, LosVehiculosBuscanYMuestranSusCincoColumnas)
{
    ASSERT_TRUE(Preparar(QStringLiteral("MA_VEHICULOS")));
    c_->TxtBusqueda->setText(QStringLiteral("ford"));
    EXPECT_EQ(Busquedas(),
              QStringList{QStringLiteral(
                  "select top 100 PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO,PATENTE from MA_VEHICULOS where (PATENTE "
                  "like '%ford%' or TIPO_VEHICULO like '%ford%' or MARCA like '%ford%' or MODELO like '%ford%' or TIPO "
                  "like '%ford%' or PATENTE like '%ford%' )   order by PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO")});
    EXPECT_EQ(ItemsLista(), QStringList{QStringLiteral("AB123CD CAMION FORD CARGO 1722 PROPIO") + kBlancos +
                                        QStringLiteral("AB123CD")});
    DobleClicFila(0);
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("AB123CD")});
}

QString SentenciaRubros(const QString& buscado)
{
    return QStringLiteral("select top 100 DESCRIPCION,IDRubro from V_TA_Rubros where (DESCRIPCION like '%") + buscado +
           QStringLiteral("%' or IDRubro like '%") + buscado + QStringLiteral("%' )   order by DESCRIPCION");
}

// Teclas de la ventana que llegan antes de que el ciclo de eventos corra: una sola búsqueda, la
// del último texto, en la vuelta siguiente del ciclo (sin demora fija); mientras tanto el cuadro
// y el código sin confirmar ya tienen lo tecleado.
TEST_F(EntornoBusqueda, LasTeclasQueEsperanBuscanUnaSolaVezLoUltimo)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros")));
    c_->TxtBusqueda->setFocus();
    QTest::keyClicks(c_->TxtBusqueda, QStringLiteral("alm"));
    EXPECT_TRUE(Busquedas().isEmpty());
    EXPECT_EQ(c_->CodigoNoConfirmado, QStringLiteral("alm"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Busquedas(), QStringList{SentenciaRubros(QStringLiteral("alm"))});
    EXPECT_EQ(ItemsLista(), QStringList{QStringLiteral("ALMACEN") + kBlancos + QStringLiteral("   1")});
    EXPECT_EQ(c_->TextoIngresado, QStringLiteral("alm"));
    EXPECT_EQ(c_->Buscar, QString());

    // Una tecla sola también tiene su lista en esa vuelta.
    Grabador().textos.clear();
    QTest::keyClick(c_->TxtBusqueda, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    EXPECT_EQ(Busquedas(), QStringList{SentenciaRubros(QStringLiteral("al"))});
    EXPECT_EQ(ItemsLista(), Filas(QStringLiteral("SELECT DESCRIPCION + '") + kBlancos +
                                  QStringLiteral("' + IDRubro FROM V_TA_Rubros WHERE DESCRIPCION LIKE '%al%' OR IDRubro "
                                                 "LIKE '%al%' ORDER BY DESCRIPCION")));
    EXPECT_GE(c_->LstBusqueda->count(), 1);
}

// Las teclas que leen la lista (flecha abajo, Enter) buscan antes lo tecleado que espera, y esa
// búsqueda no vuelve a correr después.
TEST_F(EntornoBusqueda, FlechaAbajoYEnterVenLaListaDeLoRecienTecleado)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros"), QStringLiteral("ADMIN")));
    ASSERT_FALSE(c_->imgMas->isHidden());
    c_->TxtBusqueda->setFocus();
    QTest::keyClicks(c_->TxtBusqueda, QStringLiteral("alm"));
    QTest::keyClick(c_->TxtBusqueda, Qt::Key_Down);
    EXPECT_EQ(c_->LstBusqueda->currentRow(), 0);
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("ALMACEN"));

    // Con la lista de "limpi" Enter toma el texto sin preguntar por un alta.
    c_->TxtBusqueda->setFocus();
    c_->TxtBusqueda->clear();
    QTest::keyClicks(c_->TxtBusqueda, QStringLiteral("limpi"));
    QTest::keyClick(c_->TxtBusqueda, Qt::Key_Return);
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("limpi")});
    EXPECT_EQ(ItemsLista(), QStringList{QStringLiteral("LIMPIEZA") + kBlancos + QStringLiteral("   3")});
    QCoreApplication::processEvents();
    EXPECT_EQ(Busquedas(), (QStringList{SentenciaRubros(QStringLiteral("alm")), SentenciaRubros(QStringLiteral("limpi"))}));
}

TEST_F(EntornoBusqueda, ElegirUnaFilaLlevaSuDescripcionAlCuadroSinBuscarDeNuevo)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros")));
    c_->TxtBusqueda->setFocus();
    c_->TxtBusqueda->setText(QStringLiteral("a"));
    ASSERT_EQ(c_->LstBusqueda->count(), 3);
    Grabador().textos.clear();

    // Flecha abajo: a la lista, primera fila.
    Tecla(c_->TxtBusqueda, Qt::Key_Down);
    EXPECT_EQ(c_->LstBusqueda->currentRow(), 0);
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("ALMACEN"));
    c_->LstBusqueda->setCurrentRow(2);
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("LIMPIEZA"));
    EXPECT_EQ(c_->Buscar, QStringLiteral("LIMPIEZA"));
    EXPECT_EQ(c_->LstBusqueda->count(), 3);
    EXPECT_TRUE(Busquedas().isEmpty());

    // Retroceso en la lista acorta el texto y busca otra vez.
    c_->LstBusqueda_KeyUp(8);
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("LIMPIEZ"));
    EXPECT_EQ(Busquedas().size(), 1);
    EXPECT_EQ(ItemsLista(), QStringList{QStringLiteral("LIMPIEZA") + kBlancos + QStringLiteral("   3")});

    // Enter en la lista toma la fila; la confirmación con fila elegida, también.
    c_->LstBusqueda->setCurrentRow(0);
    short enter = 13;
    c_->LstBusqueda_KeyPress(enter);
    c_->IMGOK_Click();
    EXPECT_EQ(form_->codigos, (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
}

TEST_F(EntornoBusqueda, ElFocoEnLaListaNoEligeFila)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros")));
    c_->TxtBusqueda->setText(QStringLiteral("a"));
    ASSERT_EQ(c_->LstBusqueda->count(), 3);
    QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(c_->LstBusqueda, &foco);
    EXPECT_EQ(c_->LstBusqueda->currentRow(), -1);
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("a"));
}

TEST_F(EntornoBusqueda, FlechaAbajoConLaListaVaciaNoEligeNada)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros")));
    c_->TxtBusqueda->setText(QStringLiteral("zzz"));
    c_->TxtBusqueda_KeyDown(40);
    EXPECT_EQ(c_->LstBusqueda->currentRow(), -1);
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("zzz"));
}

TEST_F(EntornoBusqueda, EnterConFilasTomaElTextoDelCuadroYBorrarEntregaVacio)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros"), QStringLiteral("ADMIN")));
    c_->TxtBusqueda->setText(QStringLiteral("alm"));
    c_->LstBusqueda->setCurrentRow(0);
    c_->TxtBusqueda->setText(QStringLiteral("almac"));
    ASSERT_GT(c_->LstBusqueda->count(), 0);
    Tecla(c_->TxtBusqueda, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("almac")});

    form_->codigos.clear();
    c_->ImgX_Click();
    EXPECT_EQ(form_->codigos, QStringList{QString()});
    EXPECT_EQ(c_->TxtBusqueda->text(), QString());
    EXPECT_EQ(c_->LstBusqueda->count(), 0);
}

TEST_F(EntornoBusqueda, EnterSinFilasPreguntaSoloConTextosLargos)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_MotivoVta"), QStringLiteral("ADMIN")));
    ASSERT_FALSE(c_->imgMas->isHidden());
    c_->TxtBusqueda->setText(QStringLiteral("abcd"));
    ASSERT_EQ(c_->LstBusqueda->count(), 0);
    c_->IMGOK_Click();
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("abcd")});

    form_->codigos.clear();
    c_->TxtBusqueda->setText(QStringLiteral("abcde"));
    Guion()
        .EsperarMsgBox(ui::vbNo)
        .Texto(QStringLiteral("MotivoVta\r\nDesea dar de alta un registro nuevo?"))
        .Titulo(QStringLiteral("Aviso al operador"))
        .Estilo(ui::vbYesNo);
    Tecla(c_->TxtBusqueda, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("abcde")});
    EXPECT_TRUE(Filas(QStringLiteral("SELECT 1 FROM V_TA_MotivoVta WHERE DESCRIPCION LIKE 'abcde%'")).isEmpty());
}

TEST_F(EntornoBusqueda, ElCursorVaAlFinalAlTomarElFoco)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros")));
    c_->TxtBusqueda->setText(QStringLiteral("zzzz"));
    c_->TxtBusqueda->setCursorPosition(1);
    c_->TxtBusqueda_GotFocus();
    EXPECT_EQ(c_->TxtBusqueda->cursorPosition(), 4);
}

// La máscara de fecha: cada dígito pisa su lugar y salta las barras; la caja nunca recibe la
// tecla por sí misma.
TEST_F(EntornoBusqueda, LaMascaraDeFechaArmaLaFechaTeclaPorTecla)
{
    vb::FijarAhora(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    ASSERT_TRUE(Preparar(QStringLiteral("FECHA")));
    ASSERT_FALSE(c_->Calendar->isHidden());
    c_->TxtBusqueda->setCursorPosition(0);
    Escribir(c_->TxtBusqueda, QStringLiteral("0705"));
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("07/05/    "));
    Tecla(c_->TxtBusqueda, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("07/05/    "));
    Escribir(c_->TxtBusqueda, QStringLiteral("2024"));
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("07/05/2024"));
    // Completa, el almanaque pasa a mayo de 2024 con el 7 presionado.
    EXPECT_EQ(c_->CmbMes->currentText(), QStringLiteral("Mayo"));
    EXPECT_TRUE(c_->OptDia[c_->IndCaption(7)]->isChecked());
    Escribir(c_->TxtBusqueda, QStringLiteral("9"));
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("07/05/2029"));
    EXPECT_TRUE(form_->codigos.isEmpty());

    // Retroceso blanquea el dígito anterior al cursor y salta la barra.
    c_->TxtBusqueda->setCursorPosition(6);
    short retroceso = 8;
    c_->ClsDatosOk(c_->TxtBusqueda, retroceso);
    EXPECT_EQ(retroceso, 0);
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("07/0 /2029"));
    EXPECT_EQ(c_->TxtBusqueda->cursorPosition(), 4);
}

TEST_F(EntornoBusqueda, ClsDatosOkSinFechaNoTocaNadaYConEnterVaciaUnaFechaImposible)
{
    QLineEdit cuadro;
    cuadro.setProperty("Tag", QStringLiteral("V_TA_Rubros"));
    cuadro.setText(QStringLiteral("ab"));
    short tecla = '7';
    c_->ClsDatosOk(&cuadro, tecla);
    EXPECT_EQ(tecla, '7');
    EXPECT_EQ(cuadro.text(), QStringLiteral("ab"));

    cuadro.setProperty("Tag", QStringLiteral("fecha"));
    struct Caso {
        const char* texto;
        short tecla;
        const char* despues;
    };
    const Caso casos[] = {
        {"31/02/2024", 13, ""}, {"07/05/2024", 13, "07/05/2024"}, {"", 13, ""}, {"", 'x', "  /  /    "},
    };
    for (const Caso& caso : casos) {
        cuadro.setText(QString::fromLatin1(caso.texto));
        tecla = caso.tecla;
        c_->ClsDatosOk(&cuadro, tecla);
        EXPECT_EQ(cuadro.text(), QString::fromLatin1(caso.despues)) << caso.texto;
        EXPECT_EQ(tecla, 0);
    }
}

} // namespace

// Una fecha tecleada por el usuario en la ventana, después de vaciar el cuadro con Fin y
// retrocesos: los dígitos llenan día, mes y año en orden, y una fecha que no existe no se
// entrega como código.
TEST_F(EntornoBusqueda, LaFechaTecleadaTrasVaciarElCuadroLlenaDiaMesYAnioEnOrden)
{
    vb::FijarAhora(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    ASSERT_TRUE(Preparar(QStringLiteral("FECHA")));
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    c_->TxtBusqueda->setFocus();
    QWindow* ventana = form_->windowHandle();
    const auto teclear = [&](const char* digitos) {
        for (const char* d = digitos; *d; ++d)
            QTest::keyClick(ventana, *d);
    };
    const auto vaciar = [&] {
        QTest::keyClick(ventana, Qt::Key_End);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(ventana, Qt::Key_Backspace);
    };

    teclear("05032026");
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("05/03/2026"));
    QTest::keyClick(ventana, Qt::Key_Return);
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("05/03/2026")});

    vaciar();
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("  /  /    "));
    teclear("31022026");
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("31/02/2026"));
    QTest::keyClick(ventana, Qt::Key_Return);
    // El 31 de febrero no existe: no se entrega como código.
    ASSERT_EQ(form_->codigos.size(), 2);
    EXPECT_EQ(form_->codigos.at(1), QString());
    EXPECT_EQ(c_->TxtBusqueda->text(), QString());

    vaciar();
    teclear("15062026");
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("15/06/2026"));
    QTest::keyClick(ventana, Qt::Key_Return);
    EXPECT_EQ(form_->codigos, (QStringList{QStringLiteral("05/03/2026"), QString(), QStringLiteral("15/06/2026")}));

    // Vacío, con el cursor al final: la fecha empieza igual por el día.
    vaciar();
    QTest::keyClick(ventana, Qt::Key_End);
    teclear("01012025");
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("01/01/2025"));
}
