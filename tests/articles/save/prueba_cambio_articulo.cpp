// Cambio de un artículo guardado, alta por la vía del cambio (equivalencias y fila de precios)
// y fallas de cada sentencia de los dos lotes: no queda nada de la grabación.
#include "tests/articles/save/EntornoGrabacion.h"

#include "platform/ado/InyeccionFallas.h"

#include <gtest/gtest.h>

using ui::Guion;

namespace {

// Drives article saves against a demonstration database and checks both the SQL batch and the rows
// it leaves. The tests fill a DatosArticulo, usually from Articulo1, script the expected dialogs
// in Guion, call AltaArticulos or ActualizarDatos, and then compare Lote() and values read back
// from the tables. Guion().Problemas() must end up empty where it is checked, so an unexpected or
// missing dialog fails the test. For failed saves, Estado condenses the affected tables into one
// string that must be equal before and after.
class PruebaCambio : public EntornoGrabacion
{
protected:
    // El artículo 1 como lo muestra la ventana tras leer su código de barras.
    static DatosArticulo Articulo1()
    {
        // IdArticulo stays unset, so a save through AltaArticulos has to find article 1 by its bar
        // code. Codes keep their left padding to four characters, and amounts are text with a
        // decimal comma, as in 77,7778, which must reach the SQL as 77.7778.
        DatosArticulo d;
        d.Codigo = QStringLiteral("7790001000011");
        d.Descripcion = QStringLiteral("GASEOSA COLA 2,25 LT");
        d.IdRubro = QStringLiteral("   1");
        d.DescRubro = d.EtiqRubro = QStringLiteral("ALMACEN");
        d.IdTipo = QStringLiteral("   2");
        d.DescTipo = d.EtiqTipo = QStringLiteral("SOL DEL VALLE");
        d.IdUnidad = QStringLiteral("  UD");
        d.DescUnidad = d.EtiqUnidad = QStringLiteral("UNIDAD");
        d.IdFamilia = QStringLiteral("010101");
        d.Costo = QStringLiteral("900");
        d.Precio = QStringLiteral("1600");
        d.Utl_P1 = QStringLiteral("77,7778");
        d.TasaIva = QStringLiteral("21");
        d.CuentaProveedor = QStringLiteral("2.1.1.001");
        d.CodigoArtProveedor = QStringLiteral("SV-0001");
        return d;
    }

    // Filas de todas las tablas que una grabación puede tocar, en la principal y en la sucursal.
    static QString Estado()
    {
        // The article count has to stay first: the failure test takes it back out with section(0,
        // 0) to confirm that its trial run was rolled back.
        QStringList partes;
        for (const char* t : {"V_MA_ARTICULOS", "V_MA_PRECIOS", "V_TA_RUBROS", "V_TA_TIPOARTICULO", "V_TA_UNIDAD", "S_TA_EQUIV"})
            partes << Cuenta(t);
        // Row counts alone would miss an UPDATE that survived a failed save, so stored values of
        // article 1 are part of the string too.
        partes << Leer(QStringLiteral("SELECT Precio1 || Descripcion || idRubro FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'")
                           .arg(A25("1")));
        partes << Leer(QStringLiteral("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IdArticulo = '%1' AND IDLISTA = '   1'").arg(A25("1")));
        partes << Leer(QStringLiteral("SELECT group_concat(Descripcion) FROM V_TA_RUBROS"));
        // The branch is counted as well, so an article row that reached it from a failed save
        // would change the string.
        partes << Cuenta("V_MA_ARTICULOS", QStringLiteral("DERVOLA_SUC1"));
        return partes.join(QLatin1Char('|'));
    }
};

// Eight statements are expected: an insert-if-missing and an update-if-present for rubro, tipo and
// unidad (3 x 2 = 6), then the UPDATE of the article and the UPDATE of its price row.
TEST_F(PruebaCambio, ArticuloPorCodigoDeBarrasEnUnLote)
{
    DatosArticulo d = Articulo1();
    // The apostrophe must be doubled in both UPDATE statements and come back single when the row
    // is read.
    d.Descripcion = QStringLiteral("GASEOSA O'NEILL");
    g.AltaArticulos(d);
    EXPECT_FALSE(g.ErrorAlGrabar);
    EXPECT_TRUE(g.ModificaArticulo);
    EXPECT_TRUE(g.CodArtNuevo.isEmpty());
    const QStringList lote = Lote();
    // This has to be an ASSERT, because the at() calls below would run past the end of a shorter
    // list.
    ASSERT_EQ(lote.size(), 8);
    EXPECT_EQ(lote.at(0), QStringLiteral("if not exists(select idrubro from v_ta_rubros where idrubro = '   1') \r\n"
                                         " insert into v_ta_rubros (idrubro, descripcion) values ('   1','ALMACEN')"));
    EXPECT_EQ(lote.at(5), QStringLiteral("if exists(select idunidad from v_ta_unidad where idunidad = '  UD') \r\n"
                                         " update v_ta_unidad set descripcion = 'UNIDAD' where idunidad = '  UD'"));
    const QString c = A25("1");
    // The whole text is compared, so column order, spacing and format are fixed here: numbers go
    // unquoted, article and bar codes are right-aligned to 25, and the flags are quoted '0'.
    EXPECT_EQ(lote.at(6),
              QStringLiteral("UPDATE v_ma_articulos SET IdArticulo = '") + c
                  + QStringLiteral("',Descripcion = 'GASEOSA O''NEILL',Precio1 = 1600,IdUnidad = '  UD',IdRubro = '   1',"
                                   "IdTipo = '   2',IdFamilia = '010101',Costo = 900,CodigoBarra = '")
                  + A25("7790001000011")
                  + QStringLiteral("',TasaIVA = 21,CodigoArtProveedor = '") + A25("SV-0001")
                  + QStringLiteral("',CuentaProveedor = '2.1.1.001',RutaImagen = '',Exento = '0',Pesable = '0',"
                                   "DESDETRIGGER = '0'  Where IdArticulo = '")
                  + c + QStringLiteral("'"));
    // The price row is found by article and list together; without IDLISTA in the condition the
    // prices of this article in other lists would be overwritten.
    EXPECT_EQ(lote.at(7),
              QStringLiteral("UPDATE V_MA_PRECIOS SET NOMBRE = 'LISTA GENERAL',PRECIO1 = 1600,IDMONEDA = '   1',Costo = 900,"
                             "DESDETRIGGER = 0,TIPOLISTA = 'V',UTILIDAD = 77.7778,DESCRIPCIONARTICULO = 'GASEOSA O''NEILL',"
                             "RUBRO = '   1',Idunidad = '  UD'  Where IdArticulo = '")
                  + c + QStringLiteral("' AND IDLISTA = '   1'"));
    // Changing an existing article must leave its unit equivalences alone; they are written when
    // the article is new.
    EXPECT_FALSE(lote.join(QString()).contains(QStringLiteral("s_ta_equiv"), Qt::CaseInsensitive));
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion || '|' || Precio1 || '|' || idRubro || '|' || idTipo || '|' || IdUnidad FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'")
                       .arg(A25("1"))),
              QStringLiteral("GASEOSA O'NEILL|1600|   1|   2|  UD"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT PRECIO1 || '|' || IDMONEDA || '|' || NOMBRE FROM V_MA_PRECIOS WHERE IdArticulo = '%1' AND IDLISTA = '   1'")
                       .arg(A25("1"))),
              QStringLiteral("1600|   1|LISTA GENERAL"));
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
}

// An emptied description takes its pair of statements out of the batch. With rubro and tipo
// silent, 8 - 2 - 2 = 4 remain: two for the unit, one for the article and one for the price.
TEST_F(PruebaCambio, CodigosEscritosSeConservanYUnaDescripcionVaciaNoEscribe)
{
    DatosArticulo d = Articulo1();
    d.DescRubro.clear(); // la caja vacía no borra la descripción de ALMACEN
    d.DescTipo.clear();
    d.EtiqTipo.clear();
    d.IdUnidad.clear(); // código en blanco: el de la descripción
    d.DescUnidad = QStringLiteral("CAJA");
    g.AltaArticulos(d);
    ASSERT_FALSE(g.ErrorAlGrabar);
    // AltaArticulos writes the resolved codes back into d. Typed codes survive even with a blank
    // description, while the blank unit code is filled from CAJA as "  CJ".
    EXPECT_EQ(d.IdRubro, QStringLiteral("   1"));
    EXPECT_EQ(d.IdTipo, QStringLiteral("   2"));
    EXPECT_EQ(d.IdUnidad, QStringLiteral("  CJ"));
    EXPECT_EQ(Lote().size(), 4);
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_TA_RUBROS WHERE idRubro = '   1'")), QStringLiteral("ALMACEN"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_TA_TIPOARTICULO WHERE idTipo = '   2'")),
              QStringLiteral("SOL DEL VALLE"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT idRubro || '|' || idTipo || '|' || IdUnidad FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'")
                       .arg(A25("1"))),
              QStringLiteral("   1|   2|  CJ"));
}

// The batch grows to 12 statements: six for the codes, the article INSERT at index 6, a delete and
// insert for two equivalences at 7 to 10, and the price INSERT at 11.
TEST_F(PruebaCambio, ArticuloNuevoPorLaViaDelCambio)
{
    DatosArticulo d = Articulo1();
    d.Codigo = QStringLiteral("999");
    d.IdArticulo = QStringLiteral("200");
    // ActualizarDatos is called directly here, so the test itself sets the flags that mark the
    // article as new.
    g.ArticuloNuevo = true;
    g.ModificaArticulo = false;
    // The list is given unpadded and must appear in the price INSERT as '   1'.
    g.pIdLista = QStringLiteral("1");
    g.ActualizarDatos(d);
    EXPECT_FALSE(g.ErrorAlGrabar);
    const QString c = A25("200");
    const QStringList lote = Lote();
    ASSERT_EQ(lote.size(), 12) << lote.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lote.at(6).startsWith(QStringLiteral("INSERT INTO v_ma_articulos")));
    // The delete goes before the insert of the same unit pair, so a pair already stored is
    // replaced instead of duplicated.
    EXPECT_EQ(lote.at(7), QStringLiteral("delete s_ta_equiv where idarticulo = '") + c
                              + QStringLiteral("' and idunidad = '  PK' and IDUNIDAD_EQUIV = '  UD'"));
    EXPECT_EQ(lote.at(8), QStringLiteral("INSERT INTO S_TA_EQUIV (IdArticulo,IdUnidad,IDUNIDAD_EQUIV,Coeficiente,PARATODOS) VALUES ('")
                              + c + QStringLiteral("','  PK','  UD',6,'1')"));
    EXPECT_EQ(lote.at(9), QStringLiteral("delete s_ta_equiv where idarticulo = '") + c
                              + QStringLiteral("' and idunidad = '  UD' and IDUNIDAD_EQUIV = '  CJ'"));
    EXPECT_EQ(lote.at(11), QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA,NOMBRE,IDARTICULO,COSTO,PRECIO1,IDMONEDA,TIPOLISTA,"
                                          "DESDETRIGGER,DESCRIPCIONARTICULO,RUBRO,Idunidad) VALUES ('   1','LISTA GENERAL','")
                               + c + QStringLiteral("',900,1600,'   1','V',0,'GASEOSA COLA 2,25 LT','   1','  UD')"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM S_TA_EQUIV WHERE IdArticulo = '%1'").arg(c)), QStringLiteral("2"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IdArticulo = '%1'").arg(c)), QStringLiteral("1600"));

    // Sin lista no se escribe una fila de precios con la lista en blanco.
    d.IdArticulo = QStringLiteral("201");
    // The same object saves a second article with no list: the article row must exist, but no
    // price row may appear for it.
    g.pIdLista.clear();
    g.ActualizarDatos(d);
    EXPECT_FALSE(g.ErrorAlGrabar);
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IdArticulo = '%1'").arg(A25("201"))),
              QStringLiteral("0"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("201"))),
              QStringLiteral("1"));
}

// Cada sentencia de cada lote falla una vez: ninguna fila de la grabación queda en ninguna
// base, una sola caja, una fila de AUX_ERR y la imagen del artículo nuevo se borra.
TEST_F(PruebaCambio, FallaEnCadaSentenciaNoDejaNada)
{
    // datos is a function because a save modifies the data it receives, so every attempt needs a
    // fresh copy. nombre labels the failures and also selects the expected image entry.
    struct Grabacion
    {
        const char* nombre;
        std::function<DatosArticulo()> datos;
    } grabaciones[] = {
        {"alta", [] {
             DatosArticulo d = Nuevo();
             d.HayImagen = true;
             d.RutaImagen = QStringLiteral("/tmp/foto.jpg");
             return d;
         }},
        {"cambio", [] {
             DatosArticulo d = Articulo1();
             d.HayImagen = true;
             d.RutaImagen = QStringLiteral("/tmp/foto.jpg");
             // The price differs from the 1600 of Articulo1, so a price left behind by a failed
             // save shows up in Estado.
             d.Precio = QStringLiteral("1700");
             return d;
         }},
    };
    for (const Grabacion& grabacion : grabaciones) {
        // Una corrida sin falla da las sentencias; se deshace con una copia nueva de la base.
        QStringList sentencias;
        {
            const QString antes = Estado();
            // The trial run is there to collect the statements. It happens inside an open
            // transaction that is rolled back below, so the failing runs start without its rows in
            // the main database.
            Cnn().Execute(QStringLiteral("BEGIN TRANSACTION"));
            DatosArticulo d = grabacion.datos();
            // A new object is used for each save so that flags and codes from an earlier run
            // cannot leak in; it takes over the hooks from g.
            GrabacionArticulo prueba;
            prueba.Ganchos = g.Ganchos;
            prueba.AltaArticulos(d);
            ASSERT_FALSE(prueba.ErrorAlGrabar) << grabacion.nombre;
            // Blank entries are skipped, since they would give an empty fragment that identifies
            // no statement.
            for (const QString& s : prueba.SentenciasSQL)
                if (!s.trimmed().isEmpty())
                    sentencias << s;
            Cnn().Execute(QStringLiteral("ROLLBACK TRANSACTION"));
            ASSERT_EQ(Cuenta("V_MA_ARTICULOS"), antes.section(QLatin1Char('|'), 0, 0));
        }
        // A minimum size keeps the loop below from passing merely because few or no statements
        // were collected.
        ASSERT_GE(sentencias.size(), 9) << grabacion.nombre;
        for (int i = 0; i < sentencias.size(); ++i) {
            const QString& s = sentencias.at(i);
            const int salto = s.indexOf(QStringLiteral("\r\n"));
            // Conditional statements have their guard on the first line, so the fragment comes
            // from the second. For the rubro insert, trimming and cutting to 35 characters leaves
            // "insert into v_ta_rubros (idrubro, d", which tells it apart from the update.
            const QString fragmento = (salto >= 0 ? s.mid(salto + 2).trimmed() : s).left(35);
            ado::FallasGlobales().Limpiar();
            ado::FallasGlobales().FallarSentencia(fragmento, 547, QStringLiteral("falla de prueba"));
            // One dialog is scripted for the failure; a second one, or none, would be reported by
            // Problemas().
            Guion().EsperarMsgBox(ui::vbOK).Titulo(QStringLiteral("Aviso al Operador!"));
            const QString antes = Estado();
            const QString errores = Cuenta("AUX_ERR");
            // The hook lists belong to the fixture and keep growing, so they are emptied before
            // each attempt.
            copias.clear();
            borrados.clear();
            deshechos.clear();
            DatosArticulo d = grabacion.datos();
            GrabacionArticulo prueba;
            prueba.Ganchos = g.Ganchos;
            prueba.CarpetaImagenes = g.CarpetaImagenes;
            prueba.AltaArticulos(d);
            // The injected failure is removed before the checks, so that the queries they run
            // cannot trip over it.
            ado::FallasGlobales().Limpiar();
            const std::string donde = std::string(grabacion.nombre) + " " + std::to_string(i) + ": " + s.toStdString();
            EXPECT_TRUE(prueba.ErrorAlGrabar) << donde;
            EXPECT_TRUE(prueba.CodArtNuevo.isEmpty()) << donde;
            EXPECT_EQ(Estado(), antes) << donde;
            EXPECT_EQ(Cuenta("AUX_ERR").toInt(), errores.toInt() + 1) << donde;
            // La copia de la imagen se deshace también en un cambio; nada se borra por código.
            const bool alta = std::string(grabacion.nombre) == "alta";
            // Exactly one undone copy is expected, under 1 for the change of article 1 and under
            // 124 for the new article.
            EXPECT_EQ(deshechos, QStringList{alta ? QStringLiteral("IMAGENES|124") : QStringLiteral("IMAGENES|1")})
                << donde;
            EXPECT_TRUE(borrados.isEmpty()) << donde;
            EXPECT_TRUE(Guion().Problemas().isEmpty()) << donde << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
            Guion().Limpiar();
        }
    }
}

} // namespace

namespace {

// Una alícuota que no es número detiene el armado en el mensaje de la grabación; Abortar
// termina sin escribir nada, tampoco las filas de códigos.
TEST_F(PruebaCambio, ErrorAlArmarYAbortarNoDejaNada)
{
    // The rubro description is changed along with the article, so the test can tell whether the
    // code rows were written before the bad rate stopped the save.
    DatosArticulo d = Articulo1();
    d.TasaIva = QStringLiteral("abc");
    d.Descripcion = QStringLiteral("GASEOSA CAMBIADA");
    d.DescRubro = QStringLiteral("ALMACEN NUEVO");
    Guion()
        .EsperarMsgBox(ui::vbAbort)
        .Texto(QStringLiteral("Ha ocurrido el Siguiente Error (13) No coinciden los tipos"))
        .Titulo(QStringLiteral("DERVOLA - Actualizar Datos Aviso al operador!!! - 2 "));
    g.AltaArticulos(d);
    EXPECT_TRUE(g.ErrorAlGrabar);
    EXPECT_TRUE(g.CampoConError.isEmpty());
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("1"))),
              QStringLiteral("GASEOSA COLA 2,25 LT"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_TA_RUBROS WHERE idRubro = '   1'")), QStringLiteral("ALMACEN"));
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// Un código con comilla llega a la sucursal y a la base del grupo: la condición de la copia
// lleva la comilla doblada.
TEST_F(PruebaCambio, CodigoConComillaSeCopiaALasBasesDelGrupo)
{
    const QString codigo = QStringLiteral("O'1");
    const QString errores = Cuenta("AUX_ERR");
    // Padding comes before doubling the quote. "O'1" gets 22 spaces, so the stored value has 25
    // characters although the SQL text has 26; doubling first would store one space too few.
    const QString literal = A25("O'1").replace(QLatin1Char('\''), QStringLiteral("''"));
    // The old row is inserted in the main database alone, so finding the new description elsewhere
    // shows that the copy arrived.
    Ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES ('%1', 'VIEJA')").arg(literal));
    DatosArticulo d = Articulo1();
    // Without a bar code, the article is identified by IdArticulo, passed here unpadded and with a
    // single quote.
    d.Codigo.clear();
    d.IdArticulo = codigo;
    d.Descripcion = QStringLiteral("CON COMILLA");
    d.HayImagen = true; // con imagen (aquí en blanco) el cambio se copia
    g.ModificaArticulo = true;
    g.ActualizarDatos(d);
    ASSERT_FALSE(g.ErrorAlGrabar);
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
    // The empty name stands for the main database in Leer; the other two are the branch and the
    // group database.
    for (const QString& base : {QString(), QStringLiteral("DERVOLA_SUC1"), QStringLiteral("DERVOLA_GRUPO")})
        EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(literal), base),
                  QStringLiteral("CON COMILLA"))
            << base.toStdString();
    // A copy that failed on the quote would have added a row to AUX_ERR.
    EXPECT_EQ(Cuenta("AUX_ERR"), errores);
}

// CodigoBarraAutomatico da el número de registro sólo a un artículo sin código de barras.
TEST_F(PruebaCambio, CodigoBarraAutomaticoNoPisaElEscrito)
{
    Fijar(QStringLiteral("CodigoBarraAutomatico"), QStringLiteral("si"));
    const QString id = Leer(QStringLiteral("SELECT ID FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("1")));
    // The first case stores the typed bar code. The second then leaves it blank, and the record
    // number read above must replace that stored value, right-aligned to 25.
    struct
    {
        const char* escrito;
        QString guardado;
    } casos[] = {{"7790001000099", A25("7790001000099")}, {"", id.rightJustified(25)}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.escrito);
        DatosArticulo d = Articulo1();
        d.Codigo = QString::fromLatin1(caso.escrito);
        // The code is given explicitly because the blank bar code of the second case could not
        // lead to article 1.
        d.IdArticulo = QStringLiteral("1");
        // The flags are set again in each round so that the second save does not depend on what
        // the first one left in g.
        g.ModificaArticulo = true;
        g.ArticuloNuevo = false;
        g.ActualizarDatos(d);
        ASSERT_FALSE(g.ErrorAlGrabar);
        EXPECT_EQ(Leer(QStringLiteral("SELECT CodigoBarra FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'").arg(A25("1"))),
                  caso.guardado);
    }
}

} // namespace
