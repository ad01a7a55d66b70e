// F7 en la ventana de alta sobre la carpeta de demostración tal como la dejan dervola-demo
// (WSArticulos apunta a la base maestra de los servicios) y dervola-servicios (dirección y
// clave del servicio de información de productos en RX500pr.INI), con los servicios en un
// puerto libre.
#include "tests/articles/form/EntornoArticulo.h"
#include "tests/articles/servicios/ServiciosPrueba.h"

#include "demo/BaseDemo.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ValorControlVb.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/FormularioVb.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/Conversiones.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ui::Guion;

// Runs the article window against a services server on a local port, after pointing the program
// folder's database and INI file at it. A test enters a barcode with F7 or Enter, then compares
// the fields, price list and picture with what the services delivered, and in several cases checks
// the server's request log too. Tests that save with F2 read the result back from the main
// database and, where it matters, from the two group databases. Server and settings must be ready
// before the window opens, and the window must go before the server.
class F7Demostracion : public EntornoArticulo
{
protected:
    void SetUp() override
    {
        EntornoArticulo::SetUp();
        DesviarTemp();
        servidor = std::make_unique<demo::ServidorServicios>(ClavePrueba());
        QString error;
        bool cambiada = false;
        ASSERT_TRUE(demo::ApuntarServiciosDemo(Programa(), servidor->Puerto(), &cambiada, &error))
            << error.toStdString();
        // Success alone is not enough: the flag must also report a real change, or the tests could
        // run against an address the folder already held.
        ASSERT_TRUE(cambiada);
        const QString ini = vb::RutaIniPrograma();
        // This is the same key the server was constructed with; if the two differed, requests to
        // the product service would carry a key the server was not given.
        vb::GrabarIni(ini, QStringLiteral("Articulos"), QStringLiteral("ProductInfoApiKey"), ClavePrueba(), true);
        vb::GrabarIni(ini, QStringLiteral("Articulos"), QStringLiteral("ProductInfoUrl"), servidor->BaseProductos(), true);
        // Opening comes last, so anything the window reads while opening already has this server's
        // port and key.
        Abrir();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the window is destroyed while its server is still alive, and the
        // base fixture is taken down last.
        form.reset();
        servidor.reset();
        EntornoArticulo::TearDown();
    }

    // setText replaces the whole code at once, so a previous code needs no selecting first, unlike
    // the tests that type with Escribir. Focus goes to the box before the key is sent.
    void F7(const QString& codigo)
    {
        Enfocar(Caja("Codigo"));
        Caja("Codigo")->setText(codigo);
        Tecla(Caja("Codigo"), Qt::Key_F7);
    }
    QString Proceso() const { return form->LblProceso->text(); }
    // Must run before the saves that look at the group databases. The ASSERT inside a void helper
    // leaves just this helper, so the calling test goes on after a failure here.
    void BasesDelGrupo()
    {
        for (const QString& base : {QStringLiteral("DERVOLA_SUC1"), QStringLiteral("DERVOLA_GRUPO")}) {
            QString error;
            ASSERT_TRUE(demo::ConstruirBaseDemo(demo::ArchivoBase(Programa(), base), &error)) << error.toStdString();
        }
    }
    // Primer valor de la consulta ("<ninguna>" sin filas), en la base principal o en otra.
    static QString Leer(const QString& sentencia, const QString& base = {})
    {
        if (base.isEmpty()) {
            ado::Recordset rs = gDBPrincipal->gCnn->Execute(sentencia);
            // The marker keeps a missing row apart from an empty value: a test that expects an
            // empty string therefore also proves that the row exists.
            return rs.EOF() ? QStringLiteral("<ninguna>") : vb::CStr(gUtil->ValorNoNulo(rs.Fields[0].Value()));
        }
        ado::Connection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=%1;").arg(base));
        ado::Recordset rs = cn.Execute(sentencia);
        const QString valor = rs.EOF() ? QStringLiteral("<ninguna>") : vb::CStr(gUtil->ValorNoNulo(rs.Fields[0].Value()));
        // The value has already been copied out of the recordset, so the connection to the other
        // database can be closed before returning.
        cn.Close();
        return valor;
    }
    // The column text goes into the SELECT as it is, so expressions work too. With COUNT(*) there
    // is a row even when no article matches, and the result is "0", not "<ninguna>". LTRIM lets a
    // barcode stored with leading blanks match.
    static QString DelArticulo(const char* columna, const char* barras, const QString& base = {})
    {
        return Leer(QStringLiteral("SELECT %1 FROM V_MA_ARTICULOS WHERE LTRIM(CodigoBarra) = '%2'")
                        .arg(QString::fromLatin1(columna), QString::fromLatin1(barras)),
                    base);
    }
    // Matches by prefix. A code followed by "?" pins the whole code whatever the query parameters
    // are, while "/api/v1/" alone counts every call to the product service.
    int PedidosA(const char* prefijo) const
    {
        int n = 0;
        for (const auto& p : servidor->Pedidos())
            n += p.ruta.startsWith(prefijo);
        return n;
    }

    std::unique_ptr<demo::ServidorServicios> servidor;
};

TEST_F(F7Demostracion, UnCodigoQueSoloConoceElServicioDeProductosLlenaLaVentana)
{
    // F7 does not tick this box itself; the test depends on the window opening with it ticked.
    ASSERT_EQ(ui::ValorCasilla(form->ChkBaseMaestra), 1);
    F7(QStringLiteral("7790005000016"));
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(Texto("Codigo"), QStringLiteral("7790005000016"));
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("GALLETITAS DE AGUA 300 G"));
    // Index 1 is the description that goes with IdTipo and index 2 the one that goes with
    // IdUnidad, as the saving test further down confirms in the database.
    EXPECT_EQ(Desc(1), QStringLiteral("CROCANTE"));
    EXPECT_EQ(Desc(2), QStringLiteral("UNIDAD"));
    EXPECT_EQ(Proceso(),
              QStringLiteral("Encontrado en el servicio de informacion de productos (no existe en la base maestra)"));

    ui::ListView* precios = form->ListView1;
    // An ASSERT, because the rows are read next. Rows count from 1, so Fila(2) is the last one
    // here.
    ASSERT_EQ(precios->CantidadFilas(), 2);
    EXPECT_EQ(precios->Fila(1)->Text(), QStringLiteral("Supermercado Centro"));
    EXPECT_EQ(precios->Fila(1)->SubItems(2), QStringLiteral("$ 850,00"));
    EXPECT_EQ(precios->Fila(2)->SubItems(2), QStringLiteral("$ 799,90"));

    // Just the file name is compared, since the folder depends on where the test runs. The picture
    // size on the next line proves that the file was also loaded, not merely named.
    EXPECT_EQ(QFileInfo(Texto("RutaImagen")).fileName(), QStringLiteral("7790005000016.jpg"));
    EXPECT_EQ(form->imglogo->Picture().size(), QSize(320, 240));
    // Exactly one: a second lookup for the same key press would make this 2.
    EXPECT_EQ(PedidosA("/maestra/7790005000016"), 1);
    EXPECT_EQ(PedidosA("/api/v1/ProductImage/7790005000016?"), 1);
}

TEST_F(F7Demostracion, UnCodigoDeLaBaseMaestraTraeSusDatosYLaImagen)
{
    F7(QStringLiteral("7790005000023"));
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("FIDEOS TIRABUZON 500 G"));
    EXPECT_EQ(Desc(0), QStringLiteral("ALMACEN"));
    EXPECT_EQ(Desc(1), QStringLiteral("LA MOLIENDA"));
    EXPECT_EQ(Desc(2), QStringLiteral("PAQUETE"));
    // The product service is asked for this code as well, yet the list stays empty; the data shown
    // come from the master database.
    EXPECT_EQ(form->ListView1->CantidadFilas(), 0);
    EXPECT_EQ(form->imglogo->Picture().size(), QSize(320, 240));
    EXPECT_EQ(PedidosA("/maestra/7790005000023"), 1);
    EXPECT_EQ(PedidosA("/api/v1/ProductInfo/7790005000023?"), 1);
}

TEST_F(F7Demostracion, UnCodigoQueNingunServicioConoceLoDice)
{
    // The answer has to be queued before F7 is pressed, because the box appears while the key is
    // being handled.
    Guion().EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("El codigo de barras 7790009999990 no se encontro en la base maestra."))
        .Estilo(ui::vbInformation | ui::vbOKOnly)
        .Titulo(QStringLiteral("Atención"));
    F7(QStringLiteral("7790009999990"));
    EXPECT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Proceso(), QStringLiteral("Actualmente el codigo informado no existe en la base maestra"));
    EXPECT_EQ(Texto("Descripcion"), QString());
    EXPECT_EQ(form->ListView1->CantidadFilas(), 0);
    EXPECT_EQ(PedidosA("/maestra/7790009999990"), 1);
    // The single /maestra answer settles that the code is unknown; neither product data nor an
    // image is requested afterwards.
    EXPECT_EQ(PedidosA("/api/v1/"), 0);
}

TEST_F(F7Demostracion, UnCodigoNuevoNoSeLlevaLoQueElServicioTrajoParaOtro)
{
    BasesDelGrupo();
    const struct
    {
        // Value given to ChkLimpiar: 1 keeps the description when another code is entered, 0
        // clears it. The other field chooses F7 instead of Enter for the second code.
        int mantener;
        bool f7;
    } casos[] = {{0, false}, {1, false}, {0, true}};
    for (const auto& [mantener, f7] : casos) {
        SCOPED_TRACE(mantener);
        SCOPED_TRACE(f7);
        // A fresh window for each case, so nothing left by the previous one can hide or cause a
        // failure.
        Abrir();
        ui::EstablecerValorCasilla(form->ChkLimpiar, mantener);
        // The trailing carriage return acts as Enter, which starts the lookup without F7.
        Escribir(QStringLiteral("7790005000016\r"));
        ASSERT_EQ(Desc(1), QStringLiteral("CROCANTE"));
        ASSERT_EQ(form->ListView1->CantidadFilas(), 2);
        ASSERT_TRUE(form->imglogo->TienePicture());

        Clic(Caja("Codigo"));
        // Selects the old code so that typing replaces it; otherwise the new digits would be added
        // to the first code.
        QTest::keyClick(Destino(), Qt::Key_A, Qt::ControlModifier);
        // The box depends on the case: {0, false} shows none, {1, false} asks for the description,
        // and {0, true} reports that the code was not found.
        if (mantener)
            Guion().EsperarMsgBox(ui::vbOK)
                .Texto(QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!"));
        if (f7)
            Guion().EsperarMsgBox(ui::vbOK)
                .Texto(QStringLiteral("El codigo de barras 7790009999983 no se encontro en la base maestra."));
        Escribir(QStringLiteral("7790009999983"));
        QTest::keyClick(Destino(), f7 ? Qt::Key_F7 : Qt::Key_Return);
        EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Texto("Codigo"), QStringLiteral("7790009999983"));
        for (int i = 0; i <= 2; ++i)
            EXPECT_EQ(Desc(i), QString()) << i;
        for (const char* campo : {"IdTipo", "IdUnidad", "IdRubro", "RutaImagen"})
            EXPECT_EQ(Texto(campo), QString()) << campo;
        // Lo que se mantiene es lo que queda después de grabar: la descripción escrita.
        EXPECT_EQ(Texto("Descripcion"), mantener ? QStringLiteral("GALLETITAS DE AGUA 300 G") : QString());
        EXPECT_FALSE(form->imglogo->TienePicture());
        EXPECT_FALSE(form->PicLogo->TienePicture());
        EXPECT_EQ(form->ListView1->CantidadFilas(), 0);
    }

    // Grabado: ni la marca ni la imagen del otro producto; sin imagen no va a las bases del grupo.
    Clic(Caja("Descripcion"));
    // The window is still the one from the last case, {0, true}: the new code is in place and the
    // description is empty.
    QTest::keyClick(Destino(), Qt::Key_A, Qt::ControlModifier);
    Escribir(QStringLiteral("TOSTADAS DE ARROZ"));
    Clic(Caja("Precio"));
    Escribir(QStringLiteral("125\r"));
    // Drops the box recorded by the F7 case, so the check after F2 counts just the boxes that
    // saving raises.
    Guion().Limpiar();
    QTest::keyClick(Destino(), Qt::Key_F2);
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_FALSE(form->ErrorAlGrabar);
    EXPECT_EQ(DelArticulo("Descripcion", "7790009999983"), QStringLiteral("TOSTADAS DE ARROZ"));
    EXPECT_EQ(DelArticulo("LTRIM(IdTipo)", "7790009999983"), QString());
    // The window's unit was empty, and saving stores UD in its place, whereas the type above stays
    // empty.
    EXPECT_EQ(DelArticulo("LTRIM(IdUnidad)", "7790009999983"), QStringLiteral("UD"));
    EXPECT_EQ(DelArticulo("COALESCE(RutaImagen, '')", "7790009999983"), QString());
    // Saving must not create a type from the description that belonged to the first code.
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_TA_TIPOARTICULO WHERE Descripcion = 'CROCANTE'")),
              QStringLiteral("0"));
    for (const QString base : {QStringLiteral("DERVOLA_SUC1"), QStringLiteral("DERVOLA_GRUPO")})
        EXPECT_EQ(DelArticulo("COUNT(*)", "7790009999983", base), QStringLiteral("0")) << base.toStdString();
}

TEST_F(F7Demostracion, DespuesDeGrabarNoQuedanLosPreciosNiLaImagenDelProductoGrabado)
{
    BasesDelGrupo();
    ui::EstablecerValorCasilla(form->ChkLimpiar, 1);
    Escribir(QStringLiteral("7790005000016\r"));
    ASSERT_EQ(form->ListView1->CantidadFilas(), 2);
    QTest::keyClick(Destino(), Qt::Key_F2);
    EXPECT_TRUE(Guion().Cajas().empty());
    // If the save had failed, the checks on the cleared fields below would say nothing about what
    // happens after saving.
    ASSERT_FALSE(form->ErrorAlGrabar);
    EXPECT_EQ(DelArticulo("Descripcion", "7790005000016"), QStringLiteral("GALLETITAS DE AGUA 300 G"));
    EXPECT_EQ(form->ListView1->CantidadFilas(), 0);
    EXPECT_FALSE(form->imglogo->TienePicture());
    EXPECT_EQ(Texto("RutaImagen"), QString());
    // Mantener valores deja la descripción, como siempre.
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("GALLETITAS DE AGUA 300 G"));
}

TEST_F(F7Demostracion, ElArticuloDeLaBaseMaestraSeGrabaConSuUnidadNueva)
{
    BasesDelGrupo();
    // Taken before saving, since the test later expects exactly one unit more.
    const QString unidades = Leer(QStringLiteral("SELECT COUNT(*) FROM V_TA_UNIDAD"));
    F7(QStringLiteral("7790005000023"));
    ASSERT_EQ(Desc(2), QStringLiteral("PAQUETE"));
    // The description arrived but no identifier did, which is the state that makes saving create
    // the unit.
    ASSERT_EQ(Texto("IdUnidad"), QString());
    QTest::keyClick(Destino(), Qt::Key_F2);
    EXPECT_TRUE(Guion().Cajas().empty()) << (Guion().Cajas().empty() ? std::string() : Guion().Cajas().front().texto.toStdString());
    EXPECT_FALSE(form->ErrorAlGrabar);
    // The number is padded to 25 characters: "124" is preceded by 22 blanks.
    EXPECT_EQ(Proceso(), QStringLiteral("Se ha grabado correctamente el articulo ") + QStringLiteral("124").rightJustified(25));
    // La unidad PAQUETE toma el código siguiente de la clase en blanco y su fila.
    EXPECT_EQ(DelArticulo("IdUnidad", "7790005000023"), QStringLiteral(" 001"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_TA_UNIDAD WHERE IdUnidad = ' 001'")), QStringLiteral("PAQUETE"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_TA_UNIDAD")), QString::number(unidades.toInt() + 1));
    // The join follows the saved IdTipo, so it proves that the identifier leads to the right type
    // and not merely that some value was stored.
    EXPECT_EQ(Leer(QStringLiteral("SELECT t.Descripcion FROM V_MA_ARTICULOS a JOIN V_TA_TIPOARTICULO t ON t.IdTipo = "
                                  "a.IdTipo WHERE LTRIM(a.CodigoBarra) = '7790005000023'")),
              QStringLiteral("LA MOLIENDA"));
    // Con su imagen, la fila pasa a las bases del grupo con la misma unidad.
    for (const QString base : {QStringLiteral("DERVOLA_SUC1"), QStringLiteral("DERVOLA_GRUPO")})
        EXPECT_EQ(DelArticulo("IdUnidad", "7790005000023", base), QStringLiteral(" 001")) << base.toStdString();
}

} // namespace
