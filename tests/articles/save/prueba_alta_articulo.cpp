// Alta de un artículo nuevo: código nuevo, sentencias del lote, imagen, balanza, réplica,
// artículo guardado por código de barras o por descripción, clases de precio.
#include "tests/articles/save/EntornoGrabacion.h"

#include "articles/form/ExisteArticulo.h"
#include "articles/form/Rt_ImgThumbs.h"
#include "core/ModGlobal.h"
#include "platform/ado/InyeccionFallas.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using ui::Guion;

namespace {

// Runs GrabacionArticulo on the demo databases that EntornoGrabacion builds, where the next free
// article code is 124; many expected codes here depend on that data. The image hooks of the
// fixture record calls instead of touching files, unless a test replaces them.
class PruebaAlta : public EntornoGrabacion
{
protected:
    // Deja en V_MA_ARTICULOS sólo los códigos dados (tal cual, sin alinear).
    static void SoloCodigos(const QStringList& codigos)
    {
        Ejecutar(QStringLiteral("DELETE FROM V_MA_ARTICULOS"));
        // n gives each row its own description and barcode (A1 and B1, then A2 and B2), so the
        // rows differ in those columns and the article codes decide the result.
        int n = 0;
        for (const QString& c : codigos)
            Ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CodigoBarra) VALUES ('%1', 'A%2', 'B%2')")
                         .arg(c)
                         .arg(++n));
    }
};

TEST_F(PruebaAlta, CodigoNuevo)
{
    // The rows fix this rule: the highest number plus one, with its zeros kept (00099 gives
    // 00100), and 1 when there is no number. ABC and 1e10 do not count as numbers. When that
    // candidate is taken, as 124 is by a row stored without alignment, the answer is the lowest
    // code whose successor is free: with 2, 3, 4, 6 and 123, the successors 3 and 4 are taken and
    // 5 is free.
    struct Caso
    {
        QStringList codigos;
        QString esperado;
    } casos[] = {
        {{}, A25("1")},
        {{QStringLiteral("ABC")}, A25("1")},
        {{A25("123"), A25("7")}, A25("124")},
        {{A25("00099")}, A25("00100")},
        {{A25("2"), A25("3"), A25("4"), A25("6"), A25("123"), QStringLiteral("124")}, A25("5")},
        {{A25("123"), A25("1e10")}, A25("124")},
        {{A25("123"), QStringLiteral("124"), A25("4")}, A25("5")},
    };
    for (const Caso& caso : casos) {
        SoloCodigos(caso.codigos);
        DatosArticulo d;
        // The code is returned right-aligned to 25 characters, the form used for article codes in
        // the table, while d receives it trimmed.
        EXPECT_EQ(g.NuevoCodigo(d), caso.esperado) << caso.codigos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(d.IdArticulo, caso.esperado.trimmed());
    }
    // El candidato sigue tomado y no hay numéricos por encima: el mayor de todos más uno, sin
    // caja de error.
    g.Ganchos.ExisteArticulo = [](QString&) { return false; };
    // 123 leads to 124, which the unaligned row already holds, so the expected code is 124 + 1.
    SoloCodigos({A25("123"), QStringLiteral("124")});
    DatosArticulo d;
    EXPECT_EQ(g.NuevoCodigo(d), A25("125"));
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PruebaAlta, UnCodigoQueNoSePuedeCalcularNoGrabaNadaContesteLoQueConteste)
{
    // El único código de marcas no es un número: el código de la marca nueva no se puede leer.
    Ejecutar(QStringLiteral("DELETE FROM V_TA_TIPOARTICULO"));
    Ejecutar(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (idTipo, Descripcion) VALUES ('1A2B', 'RARA')"));
    const QString articulos = Cuenta("V_MA_ARTICULOS");
    // Neither Abort nor Ignore may let the save go on with a brand code that was not computed.
    for (const int respuesta : {ui::vbAbort, ui::vbIgnore}) {
        SCOPED_TRACE(respuesta);
        DatosArticulo d = Nuevo();
        d.Codigo = QStringLiteral("7790009999969");
        // An empty brand code with a new description forces the calculation of a new code, which
        // is the step that fails.
        d.IdTipo.clear();
        d.DescTipo = QStringLiteral("MARCA NUEVA");
        Guion().EsperarMsgBox(respuesta);
        g.AltaArticulos(d);
        ASSERT_EQ(Guion().Cajas().size(), 1u);
        // 13 is the Visual Basic number for a type mismatch.
        EXPECT_TRUE(Guion().Cajas().front().texto.contains(QStringLiteral("(13)")));
        // Clears the recorded boxes, or the second round would count two.
        Guion().Limpiar();
        EXPECT_TRUE(g.ErrorAlGrabar);
        EXPECT_TRUE(g.CodArtNuevo.isEmpty());
        EXPECT_EQ(Cuenta("V_MA_ARTICULOS"), articulos);
        // The one row is the 1A2B inserted above, and the three categories are those of the demo
        // data: the new category GALLETITAS is not stored either, so the failure leaves nothing
        // half done.
        EXPECT_EQ(Cuenta("V_TA_TIPOARTICULO"), QStringLiteral("1"));
        EXPECT_EQ(Cuenta("V_TA_RUBROS"), QStringLiteral("3"));
    }
}

TEST_F(PruebaAlta, ArticuloNuevoConRubroNuevoEnUnLote)
{
    QStringList estados;
    g.Ganchos.Estado = [&](const QString& t) { estados << t; };
    DatosArticulo d = Nuevo();
    d.HayImagen = true;
    // The file need not exist, because the fixture's hook just notes the path and returns a
    // destination.
    d.RutaImagen = QStringLiteral("/tmp/foto.jpg");
    g.AltaArticulos(d);
    EXPECT_FALSE(g.ErrorAlGrabar);
    EXPECT_EQ(g.CodArtNuevo, A25("124"));
    EXPECT_EQ(d.IdArticulo, QStringLiteral("124"));
    // Category codes are four characters wide. The demo data has three categories, so the new one
    // is 004 behind a space; the blank unit becomes UD in the same width.
    EXPECT_EQ(d.IdRubro, QStringLiteral(" 004"));
    EXPECT_EQ(d.IdUnidad, QStringLiteral("  UD"));
    const QString c = A25("124");
    // The order matters: category, brand and unit first, since the article row refers to them,
    // then the article, its image path and finally its prices. Each catalogue entry is a guarded
    // insert followed by a guarded update, so the same pair serves new and known codes. The
    // apostrophe in O'NEILL must be doubled and 150,5 written as 150.5 to form valid SQL. Lote
    // masks the dates because they change from run to run.
    EXPECT_EQ(Lote(),
              (QStringList{
                  QStringLiteral("if not exists(select idrubro from v_ta_rubros where idrubro = ' 004') \r\n"
                                 " insert into v_ta_rubros (idrubro, descripcion) values (' 004','GALLETITAS')"),
                  QStringLiteral("if exists(select idrubro from v_ta_rubros where idrubro = ' 004') \r\n"
                                 " update v_ta_rubros set descripcion = 'GALLETITAS' where idrubro = ' 004' "),
                  QStringLiteral("if not exists(select idtipo from v_ta_tipoArticulo where idTipo = '   2') \r\n"
                                 " insert into v_ta_TipoArticulo (idTipo, descripcion) values ('   2','SOL DEL VALLE')"),
                  QStringLiteral("if exists(select idtipo from v_ta_tipoArticulo where idTipo = '   2') \r\n"
                                 " update v_ta_TipoArticulo set descripcion = 'SOL DEL VALLE' where idTipo = '   2'"),
                  QStringLiteral("if not exists(select idunidad from v_ta_unidad where idunidad = '  UD') \r\n"
                                 " insert into v_ta_unidad (idunidad, descripcion) values ('  UD','UNIDAD')"),
                  QStringLiteral("if exists(select idunidad from v_ta_unidad where idunidad = '  UD') \r\n"
                                 " update v_ta_unidad set descripcion = 'UNIDAD' where idunidad = '  UD'"),
                  QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo,DesdeTrigger,CodigoBarra,Descripcion,IdUnidad,"
                                 "UsaSerie,UsaLote,Exento,Suspendido,Pesable,idTipo,idRubro, fhultimocosto, fhalta, "
                                 "Costo, precio1, CuentaProveedor, CodigoArtProveedor,RutaImagen) VALUES ('")
                      + c + QStringLiteral("',0,'") + A25("") + QStringLiteral("','GALLETITAS O''NEILL','  UD',0,0,0,0,0,'   2',' 004',<F>,<F>,100,150.5,'','")
                      + A25("") + QStringLiteral("','/tmp/foto.jpg')"),
                  QStringLiteral("UPDATE v_ma_articulos SET Imagen = NULL, desdetrigger = 1, RutaImagen = 'IMAGENES/124.jpg' WHERE IDARTICULO = '")
                      + c + QStringLiteral("'"),
                  QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA,DESDETRIGGER,descripcionarticulo,IdArticulo,ConIVA,"
                                 "TipoLista, Nombre, Costo, Utilidad,Precio, PRECIO1) VALUES ('   1',0,'GALLETITAS O''NEILL','")
                      + c + QStringLiteral("',1,'V','LISTA GENERAL',100,50.5,100,150.5)"),
                  QStringLiteral("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0, PRECIO1=150.5 WHERE IDARTICULO='") + c
                      + QStringLiteral("' AND IDLISTA='   1' and tipolista = 'V'"),
              }));
    EXPECT_EQ(copias, QStringList{QStringLiteral("IMAGENES|/tmp/foto.jpg|124")});
    EXPECT_TRUE(borrados.isEmpty());
    // The path returned by the hook replaces the source path in d, so the caller sees where the
    // image ended up.
    EXPECT_EQ(d.RutaImagen, QStringLiteral("IMAGENES/124.jpg"));
    const QString donde = QStringLiteral(" WHERE IdArticulo = '%1'").arg(c);
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_TA_RUBROS WHERE idRubro = ' 004'")), QStringLiteral("GALLETITAS"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion || '|' || RutaImagen || '|' || DesdeTrigger || '|' || idRubro FROM V_MA_ARTICULOS") + donde),
              QStringLiteral("GALLETITAS O'NEILL|IMAGENES/124.jpg|1| 004"));
    // Read as a number, the price passes through CStr and takes the comma of the profile; prices
    // joined with || inside the SQL come back as text with a dot, as in ClasesDePrecio.
    EXPECT_EQ(Leer(QStringLiteral("SELECT PRECIO1 FROM V_MA_PRECIOS") + donde + QStringLiteral(" AND IDLISTA = '   1'")),
              QStringLiteral("150,5"));
    // The row has reached the branch database as well; SinImagenNiBalanzaNoSeReplica is the
    // counterpart without an image, where it does not.
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS") + donde, QStringLiteral("DERVOLA_SUC1")),
              QStringLiteral("GALLETITAS O'NEILL"));
    EXPECT_TRUE(estados.isEmpty());
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PruebaAlta, SinImagenNiBalanzaNoSeReplica)
{
    DatosArticulo d = Nuevo();
    g.AltaArticulos(d);
    EXPECT_FALSE(g.ErrorAlGrabar);
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("124"))),
              QStringLiteral("GALLETITAS O'NEILL"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("124")),
                   QStringLiteral("DERVOLA_SUC1")),
              QStringLiteral("0"));
    EXPECT_TRUE(copias.isEmpty());
}

TEST_F(PruebaAlta, PesableSinCodigoDeBarrasTomaElCodigoConCeros)
{
    // Removing 123 and adding 122 makes 123 the next code. The expected barcode is built from it:
    // padded to the five places of LargoCodigoPesable, it is 00123.
    Ejecutar(QStringLiteral("DELETE FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("123")));
    Ejecutar(QStringLiteral("DELETE FROM V_MA_PRECIOS WHERE IdArticulo = '%1'").arg(A25("123")));
    Ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES ('%1', 'X')").arg(A25("122")));
    DatosArticulo d = Nuevo();
    d.Pesable = 1;
    g.LargoCodigoPesable = 5;
    g.AltaArticulos(d);
    EXPECT_FALSE(g.ErrorAlGrabar);
    EXPECT_EQ(d.Codigo, QStringLiteral("00123"));
    // Alineado a 25 como los demás códigos de barras.
    EXPECT_EQ(Leer(QStringLiteral("SELECT CodigoBarra || '|' || Pesable FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("123"))),
              A25("00123") + QStringLiteral("|1"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT CodigoBarra FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("123")),
                   QStringLiteral("DERVOLA_SUC1")),
              A25("00123"));

    // La búsqueda exacta y la etiqueta de la balanza lo encuentran.
    gFormatoEtiqueta = QStringLiteral("0CCCCCPPPPPP");
    gUnidadMedidaKG = QStringLiteral("  KG");
    // The second text is a scale label. Against 0CCCCCPPPPPP, its first digit matches the 0 and
    // the next five, 00123, fill the C places and identify the article; 001250 fills the P places
    // and the thirteenth digit lies past the format.
    for (const char* leido : {"00123", "0001230012505"}) {
        SCOPED_TRACE(leido);
        QString codigo = QString::fromLatin1(leido);
        std::shared_ptr<ado::Recordset> rs;
        bool porCodigo = true;
        QString descripcion, unidad, lote;
        double cantidad = 0;
        vb::Variant importe = vb::Variant::FromCurrency(0);
        std::int16_t modo = 0;
        EXPECT_TRUE(ExisteArticulo(codigo, rs, true, porCodigo, descripcion, QString(), unidad, QString(), cantidad,
                                   importe, lote, QString(), modo));
        // codigo goes in as the text read and comes out as the aligned article code, the same for
        // both readings.
        EXPECT_EQ(codigo, A25("123"));
    }
    // These globals outlive the test, so they are emptied to keep the label format from affecting
    // later searches.
    gFormatoEtiqueta.clear();
    gUnidadMedidaKG.clear();
}

TEST_F(PruebaAlta, ClasesDePrecio)
{
    Fijar(QStringLiteral("RETAIL"), QStringLiteral("SI"));
    Fijar(QStringLiteral("ClasePrecioListaProv"), QString());
    // With 2 as the sale class, the 150.5 goes to Precio2 and Precio1 receives the cost of 100, in
    // both the article and the price list.
    Fijar(QStringLiteral("ClasePrecioVenta"), QStringLiteral("2"));
    g.EsRetail = true;
    DatosArticulo d = Nuevo();
    g.AltaArticulos(d);
    ASSERT_FALSE(g.ErrorAlGrabar);
    EXPECT_EQ(Leer(QStringLiteral("SELECT Costo || '|' || Precio1 || '|' || Precio2 FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'")
                       .arg(A25("124"))),
              QStringLiteral("100|100|150.5"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT Precio1 || '|' || PRECIO2 FROM V_MA_PRECIOS WHERE IdArticulo = '%1'").arg(A25("124"))),
              QStringLiteral("100|150.5"));

    // Una clase que no es un número de 1 a 9 no llega a ninguna sentencia.
    for (const char* mala : {"1;DROP TABLE X", "0", "10", "A"}) {
        // The class number becomes part of a column name such as Precio2, so it cannot travel as a
        // quoted value and has to be checked before it reaches a statement.
        Fijar(QStringLiteral("ClasePrecioVenta"), QString::fromLatin1(mala));
        Guion()
            .EsperarMsgBox(ui::vbOK)
            .Texto(QStringLiteral("El valor de ClasePrecioVenta en la configuracion no es una clase de precio valida "
                                  "(un numero de 1 a 9).\r\nNo se grabo el articulo."))
            .Titulo(QStringLiteral("Atención"));
        const QString antes = Cuenta("V_MA_ARTICULOS");
        DatosArticulo otro = Nuevo();
        g.AltaArticulos(otro);
        EXPECT_TRUE(g.ErrorAlGrabar) << mala;
        EXPECT_EQ(Cuenta("V_MA_ARTICULOS"), antes);
    }
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PruebaAlta, CodigoQueEsCodigoDeBarrasDeOtroArticulo)
{
    // The next code will be 124, and a search for 124 could also match this barcode, so the
    // article is refused instead of being created with an ambiguous code.
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET CodigoBarra = '124' WHERE IdArticulo = '%1'").arg(A25("5")));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("Error al obtener el nuevo codigo ") + A25("124")
               + QStringLiteral("\r\nNo se pudo dar de alta automaticamente"))
        .Titulo(QStringLiteral("Atención"))
        .Estilo(ui::vbCritical | ui::vbOKOnly);
    const QString antes = Cuenta("V_MA_ARTICULOS");
    DatosArticulo d = Nuevo();
    g.AltaArticulos(d);
    EXPECT_TRUE(g.ErrorAlGrabar);
    EXPECT_TRUE(g.CodArtNuevo.isEmpty());
    EXPECT_EQ(Cuenta("V_MA_ARTICULOS"), antes);
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_TA_RUBROS WHERE Descripcion = 'GALLETITAS'")), QStringLiteral("0"));
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PruebaAlta, DescripcionDeOtroArticuloSinCodigoDeBarrasPreguntaAntes)
{
    // Nuevo leaves the barcode empty, so the description is what links these data to article 6.
    DatosArticulo d = Nuevo();
    d.Descripcion = QStringLiteral("LAVANDINA 1 LT");
    Guion()
        .EsperarMsgBox(ui::vbNo)
        .Texto(QStringLiteral("Ya existe el articulo 6 - LAVANDINA 1 LT (codigo de barras 7790003000024) con esa "
                              "descripcion.\r\nDesea reemplazar sus datos con los de la ventana?"))
        .Titulo(QStringLiteral("Atención"));
    g.AltaArticulos(d);
    EXPECT_TRUE(g.ErrorAlGrabar);
    // Answering No keeps the stored barcode and the cost of 450, and no batch is left prepared.
    EXPECT_EQ(Leer(QStringLiteral("SELECT CodigoBarra || '|' || Costo FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("6"))),
              A25("7790003000024") + QStringLiteral("|450"));
    EXPECT_TRUE(g.SentenciasSQL.isEmpty());

    Guion().EsperarMsgBox(ui::vbYes).Contiene(QStringLiteral("Ya existe el articulo 6 - LAVANDINA 1 LT"));
    // The same d is used again; with Yes the save turns into a change of article 6, whose cost
    // goes from 450 to the 100 of Nuevo.
    g.AltaArticulos(d);
    EXPECT_FALSE(g.ErrorAlGrabar);
    EXPECT_TRUE(g.ModificaArticulo);
    EXPECT_EQ(Leer(QStringLiteral("SELECT Costo FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("6"))),
              QStringLiteral("100"));
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// Con la copia de imágenes de la ventana: la imagen queda con el código y sus cinco miniaturas.
TEST_F(PruebaAlta, ImagenYMiniaturasDelArticuloNuevo)
{
    // Replaces the recording hooks of the fixture with ones that write files, so this test checks
    // the disk and not copias or borrados.
    GanchosImagenes(g.Ganchos);
    const QString origen = m_carpetaTemp.filePath(QStringLiteral("foto.png"));
    QImage imagen(320, 200, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    ASSERT_TRUE(imagen.save(origen));
    DatosArticulo d = Nuevo();
    d.HayImagen = true;
    d.RutaImagen = origen;
    g.AltaArticulos(d);
    ASSERT_FALSE(g.ErrorAlGrabar);
    EXPECT_EQ(Leer(QStringLiteral("SELECT RutaImagen FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("124"))),
              QStringLiteral("IMAGENES/124.jpg"));
    const QString carpeta = RutaCompleta(QStringLiteral("IMAGENES"));
    EXPECT_TRUE(QFile::exists(QDir(carpeta).filePath(QStringLiteral("124.jpg")))) << carpeta.toStdString();
    int miniaturas = 0;
    for (int i = 0; i < 5; ++i)
        miniaturas += QDir(QDir(carpeta).filePath(QStringLiteral("thumbs%1").arg(i)))
                          .entryList({QStringLiteral("124.*")}, QDir::Files)
                          .size();
    EXPECT_EQ(miniaturas, 5);
    EXPECT_EQ(Leer(QStringLiteral("SELECT RutaImagen FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("124")),
                   QStringLiteral("DERVOLA_SUC1")),
              QStringLiteral("IMAGENES/124.jpg"));

    // Un lote que falla no deja la imagen del artículo nuevo.
    ado::FallasGlobales().FallarSentencia(QStringLiteral("INSERT INTO V_MA_PRECIOS"), 547);
    // The injected failure hits the price insert, which comes after the article and its image path
    // in the batch, so no file for code 125 may remain. 547 is the SQL Server number for a
    // constraint conflict.
    Guion().EsperarMsgBox(ui::vbOK).Titulo(QStringLiteral("Aviso al Operador!"));
    DatosArticulo otro = Nuevo();
    // A different description avoids the question about replacing the article saved above.
    otro.Descripcion = QStringLiteral("OTRO");
    otro.HayImagen = true;
    otro.RutaImagen = origen;
    g.AltaArticulos(otro);
    EXPECT_TRUE(g.ErrorAlGrabar);
    EXPECT_FALSE(QFile::exists(QDir(carpeta).filePath(QStringLiteral("125.jpg"))));
    EXPECT_TRUE(QDir(QDir(carpeta).filePath(QStringLiteral("thumbs0"))).entryList({QStringLiteral("125.*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
    ado::FallasGlobales().Limpiar();

    // Un cambio con otra imagen cuyo lote falla deja la imagen anterior y sus miniaturas.
    const auto color = [&](const QString& archivo) { return QImage(QDir(carpeta).filePath(archivo)).pixelColor(0, 0); };
    const QString roja = m_carpetaTemp.filePath(QStringLiteral("roja.png"));
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(roja));
    ado::FallasGlobales().FallarSentencia(QStringLiteral("UPDATE v_ma_articulos SET IdArticulo"), 547);
    Guion().EsperarMsgBox(ui::vbOK).Titulo(QStringLiteral("Aviso al Operador!"));
    DatosArticulo cambio = Nuevo();
    cambio.IdArticulo = QStringLiteral("124");
    cambio.HayImagen = true;
    cambio.RutaImagen = roja;
    g.ArticuloNuevo = false;
    g.ModificaArticulo = true;
    g.ActualizarDatos(cambio);
    // Withdrawn here because the last save of the test repeats the same update and must succeed.
    ado::FallasGlobales().Limpiar();
    EXPECT_TRUE(g.ErrorAlGrabar);
    // The red image must not have replaced the green one, in the main file or in the five
    // thumbnails, and the stored path stays as it was.
    EXPECT_EQ(color(QStringLiteral("124.jpg")), QColor(Qt::darkGreen));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(color(QStringLiteral("thumbs%1/124.bmp").arg(i)), QColor(Qt::darkGreen)) << i;
    EXPECT_EQ(Leer(QStringLiteral("SELECT RutaImagen FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("124"))),
              QStringLiteral("IMAGENES/124.jpg"));

    // El mismo cambio grabado deja la imagen nueva.
    cambio.RutaImagen = roja;
    g.ActualizarDatos(cambio);
    ASSERT_FALSE(g.ErrorAlGrabar);
    // JPEG compression is lossy, so just the red channel is compared here; the BMP thumbnail keeps
    // exact colours and is compared whole.
    EXPECT_EQ(color(QStringLiteral("124.jpg")).red(), 255);
    EXPECT_EQ(color(QStringLiteral("thumbs4/124.bmp")), QColor(Qt::red));
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
}

} // namespace
