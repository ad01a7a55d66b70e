// Ventana de alta de artículos: carga, puesta a cero, casillas de modo, teclas y grabar.
#include "tests/articles/form/EntornoArticulo.h"

#include "platform/ui/FormularioVb.h"
#include "platform/ui/ValorControlVb.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversiones.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "uikit/UtilVex.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using ui::Guion;

namespace {

// An empty fixture that only gives these tests their own suite name; the window, the database, the
// scripted boxes and helpers such as Abrir, Caja, Texto and Entrar come from EntornoArticulo. The
// usual path is to set configuration, call Abrir, act through keys, clicks or direct handler
// calls, and then read the controls, the form's flags and the tables. Replies to message boxes and
// file dialogs are scripted with Guion before the action that raises them.
class AltaArticulo : public EntornoArticulo
{
};

// Cuenta las teclas que llegan al formulario después de pasar por el control.
class ContadorTeclas : public QObject
{
public:
    int teclas = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Counts key presses only, so one keystroke with its release adds one. A test that expects
        // 1 therefore shows that the form got the key, and got it once.
        if (e->type() == QEvent::KeyPress)
            ++teclas;
        // Returning false lets the event go on to the form, so counting does not change how the
        // key is handled.
        return false;
    }
};

TEST_F(AltaArticulo, CargaListaIvaBarraYCasillas)
{
    Abrir();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Articulos"));
    EXPECT_EQ(form->size(), QSize(741, 626));
    EXPECT_EQ(form->LblLista->text(), QStringLiteral("Lista: 1 LISTA GENERAL"));
    EXPECT_EQ(form->pIdLista, QStringLiteral("1"));
    EXPECT_EQ(Texto("TasaIVA"), QStringLiteral("21"));
    EXPECT_EQ(ui::ValorCasilla(form->ChkBaseMaestra), 0);
    EXPECT_TRUE(form->lblPreciosIva->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Label1->isVisibleTo(form.get()));
    const auto& items = form->UtilVex1->Estado().items;
    // Must be an ASSERT: the loop below reads items 0 to 2, so a shorter list has to stop the test
    // first.
    ASSERT_EQ(form->UtilVex1->Estado().mCount, 3);
    const QStringList esperados = {"CONSULTAR|Consultar|F5 Consultar", "CANCELAR|Cancelar|ESC Cancelar",
                                   "GRABAR|Grabar|F2 Grabar"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(items[i].mTag + "|" + items[i].mCaption + "|" + items[i].mToolTip, esperados.at(int(i)));
    EXPECT_EQ(Foco(), Caja("Codigo"));

    // Drops the first window before the second mode is tried. With Abrir(true) the form is the
    // variant that stays on screen after saving, and Label1 is hidden in it.
    form.reset();
    Abrir(true);
    EXPECT_FALSE(form->Label1->isVisibleTo(form.get()));
}

// The expected length is the number of letters C in TIPOEAN, in upper or lower case: CCCCCC gives
// 6 and cccc gives 4. With no C at all, as in 2PPPPPX, the length falls back to 5.
TEST_F(AltaArticulo, LargoDelCodigoPesable)
{
    const struct
    {
        const char* tipoEan;
        int largo;
    } casos[] = {{"CCCCCC", 6}, {"cccc", 4}, {"", 5}, {"2PPPPPX", 5}};
    for (const auto& c : casos) {
        // Written before Abrir because the length is read from the form as soon as it has opened;
        // no later call recalculates it here.
        Configurar(QStringLiteral("TIPOEAN"), QString::fromLatin1(c.tipoEan));
        Abrir();
        EXPECT_EQ(form->LargoCodigoPesable, c.largo) << c.tipoEan;
    }
}

// The state of the mode boxes has to survive into a new window for the same user and must not leak
// to another one.
TEST_F(AltaArticulo, CasillasDeModoVuelvenParaElMismoUsuario)
{
    Abrir();
    form->ChkOrdenDP->click();
    form->ChkControlPrecios->click();
    // The second click turns the box off again, so the reopened window must show 0. This proves
    // that the last state is what gets stored, not the mere fact that the box was clicked.
    form->ChkControlPrecios->click();
    ASSERT_EQ(ui::ValorCasilla(form->ChkOrdenDP), 1);

    Abrir();
    EXPECT_EQ(ui::ValorCasilla(form->ChkOrdenDP), 1);
    EXPECT_EQ(ui::ValorCasilla(form->ChkControlPrecios), 0);

    // Only the user changes between the two openings, so the 0 that follows shows that the stored
    // value belongs to ADMIN and that OPERADOR starts unchecked.
    gUsuarioSistema = QStringLiteral("OPERADOR");
    Abrir();
    EXPECT_EQ(ui::ValorCasilla(form->ChkOrdenDP), 0);
}

TEST_F(AltaArticulo, MantenerValoresSeGuardaEnElIniYDecideLaPuestaACero)
{
    Abrir();
    // Sin clave en el INI la casilla queda sin marcar, y el clic la escribe.
    EXPECT_EQ(ui::ValorCasilla(form->ChkLimpiar), 0);
    EXPECT_EQ(gIni->LeerClaveIni(QStringLiteral("RX500pr.INI"), QStringLiteral("EQUIPO|ADMINLimpiarPantallaDeArticulos"),
                                 QStringLiteral("Valor")),
              QStringLiteral("0"));
    for (const char* campo : {"Descripcion", "IdArticulo", "Costo", "Codigo"})
        Caja(campo)->setText(QStringLiteral("X1"));
    // TxtDesc holds its controls under a more general type, hence the cast; Desc(0) reads the same
    // box back further down.
    qobject_cast<QLineEdit*>(form->TxtDesc.at(0))->setText(QStringLiteral("RUBRO"));
    form->Inicializa();
    for (const char* campo : {"Descripcion", "IdArticulo", "Costo", "Codigo"})
        EXPECT_EQ(Texto(campo), QString()) << campo;
    EXPECT_EQ(Desc(0), QString());
    // The rate is not part of the clearing: it stays at 21 while the other boxes are emptied.
    EXPECT_EQ(Texto("TasaIVA"), QStringLiteral("21"));

    form->ChkLimpiar->click();
    EXPECT_EQ(gIni->LeerClaveIni(QStringLiteral("RX500pr.INI"), QStringLiteral("EQUIPO|ADMINLimpiarPantallaDeArticulos"),
                                 QStringLiteral("Valor")),
              QStringLiteral("1"));
    // Codigo is left out of this second round, so the test fixes nothing about it when values are
    // kept.
    for (const char* campo : {"Descripcion", "IdArticulo", "Costo"})
        Caja(campo)->setText(QStringLiteral("X2"));
    form->Inicializa();
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("X2"));
    EXPECT_EQ(Texto("Costo"), QStringLiteral("X2"));
    // The identifier is cleared even with ChkLimpiar checked, unlike the description and the cost.
    // A kept identifier would tie the next article to the one just shown.
    EXPECT_EQ(Texto("IdArticulo"), QString());

    // La ventana siguiente lee el valor guardado.
    Abrir();
    EXPECT_EQ(ui::ValorCasilla(form->ChkLimpiar), 1);
}

// RX500pr.INI que no se puede escribir (disco lleno al cargar, una carpeta en su lugar al
// descargar): una caja por escritura, la ventana sigue y el archivo queda como estaba.
TEST_F(AltaArticulo, IniQueNoSePuedeEscribirSeAvisaYLaVentanaSigue)
{
    const QString ini = kirovex2::ArchivoIni::RutaArchivo(QStringLiteral("RX500pr.INI"));
    // Has no entry for the checkbox, which is what makes loading try to write one.
    const QByteArray bytes("[Articulos]\r\nProgramaCompras=rx500co\r\n");
    prueba::Escribir(ini, bytes);
    // The path is joined in first, leaving %1 for the procedure that failed and %2 for the
    // system's reason. Both are later filled by a single arg call, so text put in for one is not
    // searched for the other.
    const QString texto = QStringLiteral("Se produjo el error 75 en %1.\r\n\r\nError de acceso a la ruta o el archivo: ")
        + ini + QStringLiteral(" (%2)");
    const auto motivo = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };

    {
        // Sin clave en el archivo la carga desmarca la casilla y su clic escribe.
        prueba::DiscoLleno lleno(bytes.size());
        Guion()
            .EsperarMsgBox(ui::vbOK)
            .Texto(texto.arg(QStringLiteral("ChkLimpiar_Click"), motivo(EFBIG)))
            .Estilo(ui::vbOKOnly | ui::vbCritical)
            .Titulo(QStringLiteral("Error"));
        Abrir();
    }
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join("; ").toStdString();
    // The count accumulates over the test: one box here for the load, two after the unload. A
    // repeated warning for the same write would show up as a higher number.
    EXPECT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ui::ValorCasilla(form->ChkLimpiar), 0);
    EXPECT_EQ(prueba::Bytes(ini), bytes);

    ASSERT_TRUE(QFile::rename(ini, ini + QStringLiteral(".bak")));
    // With the real file moved aside, a directory takes its name, and opening a directory for
    // writing fails with EISDIR. The moved copy is compared at the end to show that its bytes did
    // not change.
    ASSERT_TRUE(QDir().mkdir(ini));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(texto.arg(QStringLiteral("Form_Unload"), motivo(EISDIR)))
        .Estilo(ui::vbOKOnly | ui::vbCritical);
    form->cmdCancelar_Click();
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join("; ").toStdString();
    EXPECT_EQ(Guion().Cajas().size(), 2u);
    EXPECT_TRUE(form->Descargada());
    EXPECT_FALSE(form->pAceptar);
    // Lo demás de la descarga se hizo: los valores de la ventana quedaron para el usuario.
    ado::Recordset rs = gDBPrincipal->gCnn->Execute(
        QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE RTRIM(FORMULARIO) = 'FrmArtAlta' AND RTRIM(USUARIO) = 'ADMIN'"));
    // A lower bound rather than an exact count, so adding a control with a stored value does not
    // break the test. It shows that the failed INI write did not cut short the saving to the
    // table.
    EXPECT_GT(rs.Fields[0].Value().toInt(), 4);
    EXPECT_EQ(prueba::Bytes(ini + QStringLiteral(".bak")), bytes);
}

TEST_F(AltaArticulo, F2SinDescripcionDiceQueNoGrabaYLaVentanaQueda)
{
    Abrir();
    // A code sits both in this tag and in the box, so CodArtNuevo staying empty below means that
    // the refused save took neither of them.
    form->Label9->setProperty("Tag", QStringLiteral("7790001000028"));
    // The blanks at both ends are deliberate: the refused save must leave the text exactly as
    // typed, without trimming it.
    Caja("Codigo")->setText(QStringLiteral(" 7790009999990 "));
    Caja("Codigo")->setFocus();
    // The row count is taken before the key and compared afterwards, which catches an insert that
    // the form's flags would not reveal.
    const QString articulos = vb::CStr(gDBPrincipal->gCnn->Execute(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")).Fields[0].Value());
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("Complete la descripcion del articulo para grabarlo.\r\nNo se grabo el articulo."))
        .Titulo(QStringLiteral("Atención"))
        .Estilo(ui::vbExclamation | ui::vbOKOnly);
    Tecla(Caja("Codigo"), Qt::Key_F2);
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(form->pAceptar);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Descargada());
    EXPECT_TRUE(form->CodArtNuevo.isEmpty());
    EXPECT_EQ(Texto("Codigo"), QStringLiteral(" 7790009999990 "));
    EXPECT_EQ(Foco(), Caja("Descripcion"));
    EXPECT_EQ(vb::CStr(gDBPrincipal->gCnn->Execute(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")).Fields[0].Value()),
              articulos);
}

TEST_F(AltaArticulo, GrabarDesdeConsultaQuedaYEmpiezaOtroArticulo)
{
    Abrir(true);
    // The tag holds a different code from the box. CodArtNuevo must end up with the typed
    // 7790009999990, not with this one.
    form->Label9->setProperty("Tag", QStringLiteral("7790001000028"));
    Enfocar(Caja("Descripcion"));
    Caja("Codigo")->setText(QStringLiteral("7790009999990"));
    Caja("Descripcion")->setText(QStringLiteral("ARTICULO NUEVO"));
    form->CmdAlta_Click();
    EXPECT_TRUE(form->pAceptar);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CodArtNuevo, QStringLiteral("7790009999990"));
    // Identifiers are text padded on the left to 25 characters, so 124 appears after 22 blanks.
    // The message carries that padded form untrimmed.
    EXPECT_EQ(form->LblProceso->text(),
              QStringLiteral("Se ha grabado correctamente el articulo ") + QStringLiteral("124").rightJustified(25));
    EXPECT_FALSE(form->Grabando);
    // ChkLimpiar is unchecked by default, so the window that stays open is emptied for the next
    // article.
    EXPECT_EQ(Texto("Descripcion"), QString());
}

TEST_F(AltaArticulo, GrabacionFallidaDejaLaVentanaConSusDatos)
{
    Abrir();
    Enfocar(Caja("Descripcion"));
    Caja("Codigo")->setText(QStringLiteral("7790009999990"));
    Caja("Descripcion")->setText(QStringLiteral("ARTICULO NUEVO"));
    // Makes the insert fail inside the database layer with error 2627, so the form goes through
    // its real error path. The box then shows the number and the text joined as "2627 : clave
    // duplicada".
    ado::FallasGlobales().FallarSentencia(QStringLiteral("INSERT INTO V_MA_ARTICULOS"), 2627, QStringLiteral("clave duplicada"));
    Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral("2627 : clave duplicada\r\n")).Estilo(ui::vbCritical);
    Tecla(Caja("Descripcion"), Qt::Key_F2);
    EXPECT_TRUE(form->ErrorAlGrabar);
    EXPECT_FALSE(form->pAceptar);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("ARTICULO NUEVO"));
    EXPECT_EQ(Texto("Codigo"), QStringLiteral("7790009999990"));
    // Compares just the first 20 characters, the fixed start of the success message, because the
    // rest of it varies with the identifier.
    EXPECT_NE(form->LblProceso->text().left(20), QStringLiteral("Se ha grabado correc"));
}

TEST_F(AltaArticulo, F2ValidaLaCajaConElFocoYNoGrabaUnValorRechazado)
{
    Abrir();
    Caja("Descripcion")->setText(QStringLiteral("ARTICULO NUEVO"));
    QLineEdit* tasa = Caja("TasaIVA");
    // The focus stays in this box when F2 is pressed, so no change of focus can trigger its check.
    // The save itself has to validate the focused box, and 150 is above the limit of 100.
    tasa->setFocus();
    tasa->setText(QStringLiteral("150"));
    const QString rango = QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100");
    Guion().EsperarMsgBox(ui::vbOK).Texto(rango).Estilo(ui::vbCritical).Titulo(QStringLiteral("Aviso al operador..."));
    Tecla(tasa, Qt::Key_F2);
    EXPECT_FALSE(form->pAceptar);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("ARTICULO NUEVO"));
    EXPECT_EQ(Foco(), tasa);
    // Otra vez F2: el mensaje vuelve y nada se graba.
    Guion().EsperarMsgBox(ui::vbOK).Texto(rango);
    // Calls the handler directly instead of sending the key, so the check must hold on this route
    // too. The total of two boxes means one message for each attempt.
    form->CmdAlta_Click();
    EXPECT_FALSE(form->pAceptar);
    EXPECT_EQ(Guion().Cajas().size(), 2u);
}

TEST_F(AltaArticulo, F2NoGrabaUnProveedorRechazadoConEnter)
{
    Abrir();
    Caja("Descripcion")->setText(QStringLiteral("ARTICULO NUEVO"));
    const QString inexistente = QStringLiteral("El Codigo Ingresado es inexistente!!!");
    Guion().EsperarMsgBox(ui::vbOK).Texto(inexistente);
    Entrar("CuentaProveedor", QStringLiteral("9.9.9"));
    EXPECT_EQ(Foco(), Caja("CuentaProveedor"));
    // Moves away from the rejected supplier, whose code is still in its box. Unlike the rate test,
    // the bad value is no longer in the focused box, so F2 must check the supplier again and bring
    // the focus back to it.
    Enfocar(Caja("Descripcion"));
    Guion().EsperarMsgBox(ui::vbOK).Texto(inexistente).Estilo(ui::vbCritical);
    Tecla(Caja("Descripcion"), Qt::Key_F2);
    EXPECT_FALSE(form->pAceptar);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Foco(), Caja("CuentaProveedor"));
}

TEST_F(AltaArticulo, EscCancelaDescargaYGuarda)
{
    Abrir();
    form->ChkLimpiar->click();
    // Set to true beforehand so that the false expected after Esc proves that cancelling resets
    // it, rather than that it was never set.
    form->pAceptar = true;
    ContadorTeclas contador;
    form->installEventFilter(&contador);
    Caja("Costo")->setFocus();
    Tecla(Caja("Costo"), Qt::Key_Escape);
    EXPECT_FALSE(form->pAceptar);
    EXPECT_TRUE(form->Descargada());
    EXPECT_FALSE(form->isVisible());
    // One press seen by the form: the text box did not swallow Esc, and it was not delivered
    // twice.
    EXPECT_EQ(contador.teclas, 1);
    ado::Recordset rs = gDBPrincipal->gCnn->Execute(
        QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE RTRIM(FORMULARIO) = 'FrmArtAlta' AND RTRIM(USUARIO) = 'ADMIN'"));
    EXPECT_GT(rs.Fields[0].Value().toInt(), 4);
    // Una ventana descargada no atiende más teclas.
    form->CmdAlta_Click();
    EXPECT_FALSE(form->pAceptar);
}

TEST_F(AltaArticulo, F7YF5ActuanUnaVezYLaCajaRecibeLaTecla)
{
    Abrir();
    // Keeps the values of the window. Both tests that script the warning about a product that does
    // not exist run with this box checked.
    ui::EstablecerValorCasilla(form->ChkLimpiar, 1);
    ContadorTeclas contador;
    form->installEventFilter(&contador);

    // F5 en la caja de la unidad abre una consulta.
    Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3"), [](QWidget* w) { w->hide(); });
    Enfocar(Caja("IdUnidad"));
    Tecla(Caja("IdUnidad"), Qt::Key_F5);
    EXPECT_EQ(Guion().Modales().size(), 1);
    EXPECT_EQ(contador.teclas, 1);

    // F7 vuelve a buscar el código: un artículo inexistente avisa una sola vez.
    Enfocar(Caja("Codigo"));
    Caja("Codigo")->setText(QStringLiteral("7790009999990"));
    Guion().EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!"))
        .Estilo(ui::vbInformation)
        .Titulo(QStringLiteral("Atenciòn"));
    Tecla(Caja("Codigo"), Qt::Key_F7);
    // The counter is never reset, so 2 is the F5 from before plus this F7.
    EXPECT_EQ(contador.teclas, 2);
    EXPECT_EQ(Texto("Codigo"), QStringLiteral("7790009999990"));
    EXPECT_TRUE(form->ArticuloNuevo.toBool());
}

TEST_F(AltaArticulo, BaseMaestraConfiguradaSeMarcaYSeGuarda)
{
    Configurar(QStringLiteral("WSARTICULOS"), QStringLiteral("http://127.0.0.1:9/articulos/"));
    Abrir();
    // The box is checked during loading because WSARTICULOS has a value; the test never clicks it.
    // The row read next must already hold 1 while the window is still open.
    EXPECT_EQ(ui::ValorCasilla(form->ChkBaseMaestra), 1);
    ado::Recordset rs = gDBPrincipal->gCnn->Execute(
        QStringLiteral("SELECT RTRIM(VALOR) FROM TA_CONFIG_FORM WHERE RTRIM(FORMULARIO) = 'FrmArtAlta' AND "
                       "RTRIM(USUARIO) = 'ADMIN' AND RTRIM(NOMBRE) = 'ChkBaseMaestra'"));
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs.Fields[0].Value().toString(), QStringLiteral("1"));
}

TEST_F(AltaArticulo, LaAlicuotaDelArticuloCargadoQuedaParaElSiguiente)
{
    // The LIKE with a leading wildcard is needed because bar codes are stored padded on the left,
    // so an equality with the bare digits would find no row.
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET TasaIVA = 10.5 WHERE CodigoBarra LIKE '%7790001000011'"));
    Abrir();
    Entrar("Codigo", QStringLiteral("7790001000011"));
    // The stored 10.5 is shown with a decimal comma. It then outlives Inicializa, which empties
    // the description but does not return the rate to 21.
    EXPECT_EQ(Texto("TasaIVA"), QStringLiteral("10,5"));
    form->Inicializa();
    EXPECT_EQ(Texto("TasaIVA"), QStringLiteral("10,5"));
    EXPECT_EQ(Texto("Descripcion"), QString());
}

TEST_F(AltaArticulo, ModoRetailMuestraPrecioYUtilidad)
{
    Abrir();
    EXPECT_FALSE(form->lbRubro.at(4)->isVisibleTo(form.get()));
    Configurar(QStringLiteral("RETAIL"), QStringLiteral("si"));
    Configurar(QStringLiteral("MAESTROARTICULOCONIVA"), QStringLiteral("NO"));
    // Disabled by hand so that finding it enabled later proves that Inicializa turned it on. The
    // two settings change after Abrir, which also shows that Inicializa reads them again.
    Caja("Precio")->setEnabled(false);
    form->Inicializa();
    EXPECT_TRUE(form->EsRetail);
    EXPECT_FALSE(form->PreciosConIva);
    EXPECT_TRUE(form->lbRubro.at(4)->isVisibleTo(form.get()));
    EXPECT_TRUE(Caja("Precio")->isEnabled());
    EXPECT_TRUE(form->lblPreciosIva->isVisibleTo(form.get()));
}

TEST_F(AltaArticulo, UnCodigoNuevoTrasUnArticuloCargadoEmpiezaOtroArticulo)
{
    // La fila con imagen pasa a las bases del grupo.
    for (const QString& base : {QStringLiteral("DERVOLA_SUC1"), QStringLiteral("DERVOLA_GRUPO")}) {
        QString error;
        ASSERT_TRUE(demo::ConstruirBaseDemo(demo::ArchivoBase(Programa(), base), &error)) << error.toStdString();
    }
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', "
                            "'RutaImagenes', 'IMAGENES', '')"));
    QTemporaryDir dir;
    const QString foto = dir.filePath(QStringLiteral("foto.png"));
    QImage imagen(64, 32, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(foto, "PNG"));

    // El artículo 124, con su imagen.
    Abrir();
    Entrar("Codigo", QStringLiteral("7790009000012"));
    Caja("Descripcion")->setText(QStringLiteral("ARTICULO CON FOTO"));
    Caja("Costo")->setText(QStringLiteral("100"));
    Caja("Precio")->setText(QStringLiteral("150"));
    // The answer to the file dialog has to be queued before the click, since the click opens the
    // dialog.
    Guion().EsperarDialogoAbrir(foto);
    form->CmdBuscar1->click();
    form->CmdAlta_Click();
    ASSERT_FALSE(form->ErrorAlGrabar);
    const QString c124 = QStringLiteral("124").rightJustified(25);
    ASSERT_EQ(vb::CStr(gDBPrincipal->gCnn->Execute(
                           QStringLiteral("SELECT RutaImagen FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(c124))
                           .Fields[0]
                           .Value()),
              QStringLiteral("IMAGENES/124.jpg"));

    // The first window was opened without the mode that stays on screen, so a new one is needed to
    // load article 124 again with its picture.
    Abrir();
    Entrar("Codigo", QStringLiteral("7790009000012"));
    ASSERT_EQ(Texto("IdArticulo").trimmed(), QStringLiteral("124"));
    ASSERT_TRUE(form->imglogo->TienePicture());

    // Otro código de barras: nada del 124 queda en la ventana.
    Entrar("Codigo", QStringLiteral("7790009000029"));
    EXPECT_EQ(Texto("Codigo"), QStringLiteral("7790009000029"));
    for (const char* campo : {"IdArticulo", "Descripcion", "Costo", "Precio", "RutaImagen"})
        EXPECT_EQ(Texto(campo), QString()) << campo;
    EXPECT_FALSE(form->imglogo->TienePicture());
    EXPECT_FALSE(form->PicLogo->TienePicture());
    // Together with ArticuloNuevo, this decides that the next save adds a row. If the form still
    // counted as editing, the second article could overwrite 124.
    EXPECT_FALSE(form->ModificaArticulo);
    EXPECT_TRUE(form->ArticuloNuevo.toBool());

    Caja("Descripcion")->setText(QStringLiteral("ARTICULO SIN FOTO"));
    Enfocar(Caja("Descripcion"));
    // Discards the boxes recorded so far, so the checks below speak only about this F2.
    Guion().Limpiar();
    Tecla(Caja("Descripcion"), Qt::Key_F2);
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_FALSE(form->ErrorAlGrabar);
    EXPECT_TRUE(form->pAceptar);
    EXPECT_EQ(form->CodArtNuevo, QStringLiteral("7790009000029"));
    ado::Recordset rs = gDBPrincipal->gCnn->Execute(
        QStringLiteral("SELECT IdArticulo, COALESCE(RutaImagen, ''), Costo FROM V_MA_ARTICULOS WHERE CodigoBarra = '%1'")
            .arg(QStringLiteral("7790009000029").rightJustified(25)));
    ASSERT_FALSE(rs.EOF());
    // 125 is the number after 124, which confirms a new row. Its image is empty and its cost, left
    // blank in the window, is stored as 0.
    EXPECT_EQ(vb::CStr(rs.Fields[0].Value()), QStringLiteral("125").rightJustified(25));
    EXPECT_EQ(vb::CStr(rs.Fields[1].Value()), QString());
    EXPECT_EQ(vb::CDbl(rs.Fields[2].Value()), 0.0);
    // El artículo 124 sigue con su imagen.
    EXPECT_TRUE(QFile::exists(gUtil->CarpetaConBarra(vb::App::Path()) + QStringLiteral("IMAGENES/124.jpg")));
}

TEST_F(AltaArticulo, LaImagenGuardadaSeLeeDesdeLaCarpetaDelPrograma)
{
    for (const QString& base : {QStringLiteral("DERVOLA_SUC1"), QStringLiteral("DERVOLA_GRUPO")}) {
        QString error;
        ASSERT_TRUE(demo::ConstruirBaseDemo(demo::ArchivoBase(Programa(), base), &error)) << error.toStdString();
    }
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', "
                            "'RutaImagenes', 'IMAGENES', '')"));
    QTemporaryDir dir;
    const QString foto = dir.filePath(QStringLiteral("foto.png"));
    QImage imagen(64, 32, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(foto, "PNG"));
    // La carpeta de trabajo no es la del programa.
    ASSERT_NE(QDir::current().canonicalPath(), QDir(vb::App::Path()).canonicalPath());

    Abrir(true); // queda en pantalla tras grabar
    form->ChkLimpiar->click(); // mantener valores: la imagen no pasa sola al artículo siguiente
    const QString noExiste = QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!");
    Guion().EsperarMsgBox(ui::vbOK).Texto(noExiste);
    Entrar("Codigo", QStringLiteral("7790009000012"));
    Caja("Descripcion")->setText(QStringLiteral("PRIMERO"));
    Guion().EsperarDialogoAbrir(foto);
    form->CmdBuscar1->click();
    form->CmdAlta_Click();
    ASSERT_FALSE(form->ErrorAlGrabar);
    ASSERT_EQ(vb::CStr(gDBPrincipal->gCnn->Execute(
                           QStringLiteral("SELECT RutaImagen FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'")
                               .arg(QStringLiteral("124").rightJustified(25)))
                           .Fields[0]
                           .Value()),
              QStringLiteral("IMAGENES/124.jpg"));
    // The path and the picture are emptied after saving even though values are being kept, so the
    // next article does not inherit them.
    EXPECT_EQ(Texto("RutaImagen"), QString());
    EXPECT_FALSE(form->imglogo->TienePicture());

    // El artículo guardado, cargado otra vez y grabado: su imagen se lee por la ruta relativa
    // guardada, desde la carpeta del programa.
    Guion().Limpiar();
    Entrar("Codigo", QStringLiteral("7790009000012"));
    ASSERT_EQ(Texto("RutaImagen"), QStringLiteral("IMAGENES/124.jpg"));
    ASSERT_TRUE(form->imglogo->TienePicture());
    Caja("Descripcion")->setText(QStringLiteral("PRIMERO CAMBIADO"));
    form->CmdAlta_Click();
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(form->ErrorAlGrabar);
    // Saving again after changing only the description must leave the same relative path, neither
    // emptied nor turned into an absolute one.
    EXPECT_EQ(vb::CStr(gDBPrincipal->gCnn->Execute(
                           QStringLiteral("SELECT RutaImagen FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'")
                               .arg(QStringLiteral("124").rightJustified(25)))
                           .Fields[0]
                           .Value()),
              QStringLiteral("IMAGENES/124.jpg"));
    const QDir programa(vb::App::Path());
    // An image that cannot be read has size 0 by 0, so this checks at once that the file is
    // readable and that it keeps the 64 by 32 of the original photo.
    EXPECT_EQ(QImage(programa.filePath(QStringLiteral("IMAGENES/124.jpg"))).size(), QSize(64, 32));
    EXPECT_TRUE(QFile::exists(programa.filePath(QStringLiteral("IMAGENES/thumbs4/124.bmp"))));
}

// PonerCodigo moves the pending code into the box without its outer blanks and then empties
// CodArtNuevo, so the same code is not applied a second time.
TEST_F(AltaArticulo, PonerCodigo)
{
    Abrir();
    form->CodArtNuevo = QStringLiteral("  7790001000011 ");
    form->PonerCodigo();
    EXPECT_EQ(Texto("Codigo"), QStringLiteral("7790001000011"));
    EXPECT_EQ(form->CodArtNuevo, QString());
}

} // namespace
