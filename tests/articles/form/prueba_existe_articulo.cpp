// Búsqueda de artículos por código, código de barras, cantidad delante, lote, código del
// proveedor y unidad de negocio, sobre una copia de la base de demostración: las sentencias
// que llegan a la base se comparan tal cual.
#include "tests/articles/form/EntornoArticulo.h"

#include "articles/form/ExisteArticulo.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversiones.h"
#include "tests/database/ProveedorGrabador.h"

namespace {

using ui::Guion;

// Right-aligns to 25 characters with blanks in front, the form in which codes appear in the
// statements; a longer code is left whole.
QString A25(const QString& codigo) { return codigo.rightJustified(25, u' '); }

// The expected statements are compared character by character, so the double blanks count: the kC
// texts have two before FROM and these have one, which tells the two kinds of search apart.
const QString kD1 = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE idarticulo =  '");
const QString kD2 = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE codigobarra =  '");
const QString kC1 = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE IDARTICULO = '");
const QString kC2 = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE codigobarra =  '");
// The extra IDUNIDAD column holds the unit tied to that bar code, or the article's own unit when
// it has none.
QString Barras(const char* unidad, const char* columna)
{
    return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(%1,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE %2 = '")
        .arg(QLatin1String(unidad), QLatin1String(columna));
}
const QString kP2 = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE idarticulo = '");
// First half of the supplier search through a price list: it only yields the article code, which
// kP2 then uses to load the article.
QString P1(const QString& codigo, const QString& lista)
{
    return QStringLiteral("SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS WHERE "
                          "IDARTICULOPROVEEDOR = '")
        + codigo + QStringLiteral("' and IDLISTA = '") + lista + QStringLiteral("' AND TIPOLISTA = 'C'");
}
// Used when no price list is given: the supplier's code and account are looked up directly in the
// articles.
QString P3(const QString& codigo, const QString& cuenta)
{
    return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE CodigoArtProveedor = '") + codigo
           + QStringLiteral("' and CuentaProveedor = '") + cuenta + QStringLiteral("'");
}
// La cascada C2 a C7 con un código ya alineado.
QStringList Cascada(const QString& c25)
{
    // The order is part of what is tested, since the search stops at the first statement that
    // returns a row; the tests take the start of this list when a later column matches.
    return {kC2 + c25 + "'",
            Barras("UD_TTE", "CODIGOBARRADUN") + c25 + "'",
            Barras("UMCB1", "CODIGOBARRA1") + c25 + "'",
            Barras("UMCB2", "CODIGOBARRA2") + c25 + "'",
            Barras("UMCB3", "CODIGOBARRA3") + c25 + "'",
            Barras("UMCB4", "CODIGOBARRA4") + c25 + "'"};
}

const QString k123 = A25(QStringLiteral("123"));
const QString kArroz = QStringLiteral("ARROZ LARGO FINO 1 KG");

// Rows fill these fields by position, so a field added or moved here shifts the values in the
// table.
struct Caso
{
    const char* nombre;
    QString codigo;
    bool porCodigo;
    bool lote;           // gLoteAutomaticoING
    QString cuenta;
    QString lista;
    // Lo esperado.
    bool existe;
    // The code after the search: the aligned article code when it is found, or the text as it was
    // typed in the failing rows of the table.
    QString codigoFinal;
    bool porCodigoFinal;
    double cantidad;     // entra 5
    QString loteFinal;   // entra "9"
    QString unidad;
    QString descripcion; // entra "<nada>"
    QStringList sentencias;
};

class ExisteArticuloPrueba : public EntornoArticulo
{
protected:
    void SetUp() override
    {
        EntornoArticulo::SetUp();
        // The base fixture has already opened the connection; it is closed and opened again
        // through the recorder, which is what makes the statements readable afterwards.
        gDBPrincipal->gCnn->Close();
        PrepararGrabador();
        AbrirEnGrabador(gDBPrincipal());
        Guion().Limpiar();
    }
    void TearDown() override
    {
        // Checked before Limpiar, which would erase what the test left pending or unexpected.
        EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(" | ").toStdString();
        Guion().Limpiar();
        gFormatoEtiqueta.clear();
        gDecimalesEtiqueta.clear();
        EntornoArticulo::TearDown();
    }

    // The starting values are markers: quantity 5, lot "9" and "<nada>" show whether the search
    // wrote to an output or left it alone.
    struct Salida
    {
        bool existe = false;
        QString codigo;
        std::shared_ptr<ado::Recordset> rs;
        bool porCodigo = false;
        QString descripcion = QStringLiteral("<nada>");
        QString unidad = QStringLiteral("<nada>");
        double cantidad = 5;
        vb::Variant importe = vb::Variant::FromCurrency(0);
        QString lote = QStringLiteral("9");
        std::int16_t modo = 0;
    };
    Salida Buscar(const QString& codigo, bool porCodigo, const QString& cuenta = {}, const QString& lista = {},
                  const QString& comprobante = {}, std::int16_t modo = 0)
    {
        Salida s;
        s.codigo = codigo;
        s.porCodigo = porCodigo;
        s.modo = modo;
        // Leaves only the statements of this search, so updates a test runs beforehand don't enter
        // the comparison.
        Grabador().textos.clear();
        // The fields of s go in as arguments and are read back afterwards, because the search
        // rewrites the code, the flag, the quantity, the lot and the mode.
        s.existe = ExisteArticulo(s.codigo, s.rs, true, s.porCodigo, s.descripcion, cuenta, s.unidad, lista, s.cantidad,
                                  s.importe, s.lote, comprobante, s.modo);
        // A ceiling for every search, also in tests that don't compare the list of statements.
        EXPECT_LE(Grabador().textos.size(), 13);
        return s;
    }
};

TEST_F(ExisteArticuloPrueba, CodigosDeCadaForma)
{
    // With a quantity of 0 the prefix isn't split off, so the whole text "0*123" is aligned and
    // searched.
    const QString cero = A25(QStringLiteral("0*123"));
    const QString lote = A25(QStringLiteral("15A123"));
    const QString x = A25(QStringLiteral("X15A123"));
    // Se alinea el código y luego se duplican sus comillas.
    const QString comilla = A25(QStringLiteral("O'Brien")).replace(QStringLiteral("'"), QStringLiteral("''"));
    // "SV-0001" leads to article 1 through list 3, and "SV-0123" to article 123 through the
    // supplier's account alone.
    const QString sv1 = A25(QStringLiteral("SV-0001"));
    const QString sv123 = A25(QStringLiteral("SV-0123"));
    const QString etiqueta = A25(QStringLiteral("17790004000034"));
    const QString uno = A25(QStringLiteral("1"));
    // With the flag set, the search tries article code and bar code, then the cascade, and kC1
    // last; without it, kC1 goes first and the supplier statements come at the end. "123" shows
    // that a short code turns the flag off and needs a single statement. "15A123" splits into lot
    // 15 and article 123 only with the lot setting on, and "a123" gives an empty lot. When nothing
    // is found the unit is emptied, but the description keeps its marker.
    const Caso casos[] = {
        {"cantidad delante", "3*123", true, false, "", "", true, k123, true, 3, "9", "  UD", kArroz, {kD1 + k123 + "'"}},
        {"cantidad cero", "0*123", true, false, "", "", false, "0*123", true, 0, "9", "", "<nada>",
         QStringList{kD1 + cero + "'", kD2 + cero + "'"} + Cascada(cero) + QStringList{kC1 + cero + "'"}},
        {"lote con la marca", "15A123", true, true, "", "", true, k123, true, 5, "15", "  UD", kArroz,
         {kD1 + k123 + "'"}},
        {"lote sin número", "a123", true, true, "", "", true, k123, true, 5, "", "  UD", kArroz, {kD1 + k123 + "'"}},
        {"lote sin la marca", "15A123", true, false, "", "", false, "15A123", true, 5, "9", "", "<nada>",
         QStringList{kD1 + lote + "'", kD2 + lote + "'"} + Cascada(lote) + QStringList{kC1 + lote + "'"}},
        {"no es lote", "X15A123", false, true, "", "", false, "X15A123", false, 5, "9", "", "<nada>",
         QStringList{kC1 + x + "'"} + Cascada(x)},
        {"código de barras 2", "17790004000034", true, false, "", "", true, k123, true, 5, "9", "  UD", kArroz,
         {kD1 + etiqueta + "'", kD2 + etiqueta + "'", kC2 + etiqueta + "'",
          Barras("UD_TTE", "CODIGOBARRADUN") + etiqueta + "'", Barras("UMCB1", "CODIGOBARRA1") + etiqueta + "'",
          Barras("UMCB2", "CODIGOBARRA2") + etiqueta + "'"}},
        {"proveedor por la lista", "SV-0001", false, false, "2.1.1.001", "   3", true, uno, false, 5, "9", "  UD",
         "GASEOSA COLA 2,25 LT",
         QStringList{kC1 + sv1 + "'"} + Cascada(sv1)
             + QStringList{P1(sv1, "   3"), kP2 + uno + "'"}},
        {"proveedor sin lista", "SV-0123", false, false, "2.1.1.002", "", true, k123, false, 5, "9", "  UD", kArroz,
         QStringList{kC1 + sv123 + "'"} + Cascada(sv123) + QStringList{P3(sv123, "2.1.1.002")}},
        {"comillas duplicadas", "O'Brien", true, false, "", "", false, "O'Brien", true, 5, "9", "", "<nada>",
         QStringList{kD1 + comilla + "'", kD2 + comilla + "'"} + Cascada(comilla) + QStringList{kC1 + comilla + "'"}},
        {"código corto", "123", true, false, "", "", true, k123, false, 5, "9", "  UD", kArroz, {kC1 + k123 + "'"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Set for every row, so none inherits the lot setting of the one before.
        gLoteAutomaticoING = c.lote;
        const Salida s = Buscar(c.codigo, c.porCodigo, c.cuenta, c.lista);
        EXPECT_EQ(s.existe, c.existe);
        EXPECT_EQ(s.codigo, c.codigoFinal);
        EXPECT_EQ(s.porCodigo, c.porCodigoFinal);
        EXPECT_EQ(s.cantidad, c.cantidad);
        EXPECT_EQ(s.lote, c.loteFinal);
        EXPECT_EQ(s.unidad, c.unidad);
        EXPECT_EQ(s.descripcion, c.descripcion);
        EXPECT_EQ(Grabador().textos, c.sentencias);
        // A search that finds nothing still returns a recordset, placed at its end; the assertion
        // stops the test before a null one is used in the next line.
        ASSERT_TRUE(s.rs);
        EXPECT_EQ(s.rs->EOF(), !c.existe);
    }
}

TEST_F(ExisteArticuloPrueba, ElCodigoDeBarrasDevuelveLaUnidadDelCodigoYLaBaseAparte)
{
    const Salida s = Buscar(QStringLiteral("17790004000034"), true);
    ASSERT_TRUE(s.existe);
    // UDBASE es la unidad del artículo; la segunda IDUNIDAD, la del código de barras, y el
    // nombre repetido da la primera columna.
    EXPECT_EQ(vb::CStr(s.rs->Fields["UDBASE"].Value()), "  UD");
    EXPECT_EQ(vb::CStr(s.rs->Fields["IDUNIDAD"].Value()), "  UD");
    // The statement selects the table's columns, UDBASE and then the unit of the bar code, so that
    // unit can only be reached by position, as the last column. This code matches CODIGOBARRA2,
    // whose unit is "  CJ".
    EXPECT_EQ(vb::CStr(s.rs->Fields[s.rs->Fields.Count() - 1].Value()), "  CJ");
}

TEST_F(ExisteArticuloPrueba, CodigoEnBlancoNoTocaNada)
{
    const Salida s = Buscar(QStringLiteral("   "), true);
    EXPECT_FALSE(s.existe);
    EXPECT_EQ(s.codigo, "   ");
    EXPECT_TRUE(s.porCodigo);
    EXPECT_EQ(s.unidad, "<nada>");
    EXPECT_EQ(s.cantidad, 5);
    // A blank code returns before any query, so unlike a failed search it leaves no recordset.
    EXPECT_FALSE(s.rs);
    EXPECT_TRUE(Grabador().textos.isEmpty());
}

TEST_F(ExisteArticuloPrueba, CodigoDelProveedorConPuntoSinAlinear)
{
    // The supplier's code is stored without alignment, so the aligned attempt must fail before the
    // second one can match.
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET CodigoArtProveedor = 'AB.12' WHERE IdArticulo = '%1'")
                 .arg(A25(QStringLiteral("9"))));
    // The account arrives with blanks around it and is trimmed before it goes into the statement.
    const Salida s = Buscar(QStringLiteral("AB.12"), false, QStringLiteral(" 2.1.1.002 "));
    EXPECT_TRUE(s.existe);
    EXPECT_EQ(s.codigo, "AB.12");
    EXPECT_EQ(s.descripcion, "YERBA MATE 1 KG");
    const QString c = A25(QStringLiteral("AB.12"));
    // Both supplier attempts are expected, first the code aligned to 25 and then "AB.12" as typed,
    // after the seven ordinary statements.
    EXPECT_EQ(Grabador().textos, QStringList{kC1 + c + "'"} + Cascada(c)
                                     + QStringList({P3(c, "2.1.1.002"), P3("AB.12", "2.1.1.002")}));
    // Sin cuenta del proveedor no corre ninguna sentencia del proveedor.
    const Salida sin = Buscar(QStringLiteral("AB.12"), false);
    EXPECT_FALSE(sin.existe);
    EXPECT_EQ(Grabador().textos, QStringList{kC1 + c + "'"} + Cascada(c));
}

TEST_F(ExisteArticuloPrueba, UnidadDeNegocioEnLosProgramasDeVentas)
{
    // The check applies to the programs listed in this key; the running executable is added in
    // uppercase so that the test counts as one of them.
    gIni->GrabarClaveIni(QStringLiteral("RX500pr.INI"), QStringLiteral("Articulos"), QStringLiteral("ProgramasVentas"),
                         QStringLiteral("rx500ve, ") + vb::App::EXEName().toUpper());
    gRazonSocialPorUneg = true;
    gUNegocio = QStringLiteral("   1"); // el 123 es de la "   3"
    Guion().EsperarMsgBox(ui::vbOK).Texto(
        QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"));
    // With mode 0 the mismatch shows the message and rejects the article, though its code has
    // already been replaced by the aligned one.
    const Salida rechazado = Buscar(QStringLiteral("123"), false, {}, {}, QStringLiteral("FC"), 0);
    EXPECT_FALSE(rechazado.existe);
    EXPECT_EQ(rechazado.codigo, k123);
    EXPECT_EQ(rechazado.modo, 0);
    EXPECT_EQ(Guion().Cajas().size(), 1u);

    // Mode 1 accepts the article from the other unit without a message and comes back as 2 to tell
    // the caller.
    const Salida aceptado = Buscar(QStringLiteral("123"), false, {}, {}, QStringLiteral("FC"), 1);
    EXPECT_TRUE(aceptado.existe);
    EXPECT_EQ(aceptado.modo, 2);
    // The receipt type "np" skips the unit check, so the same article is found even with mode 0.
    const Salida compra = Buscar(QStringLiteral("123"), false, {}, {}, QStringLiteral("np"), 0);
    EXPECT_TRUE(compra.existe);
    // Still one box in total: neither of the last two searches opened another.
    EXPECT_EQ(Guion().Cajas().size(), 1u);
}

TEST_F(ExisteArticuloPrueba, UnErrorConAbortarDevuelveFalso)
{
    // Cinco decimales: el divisor es 0 y la etiqueta da el error 11.
    gFormatoEtiqueta = QStringLiteral("2CCCCCTTTTTT0");
    gDecimalesEtiqueta = QStringLiteral("5");
    Guion()
        .EsperarMsgBox(ui::vbAbort)
        .Texto(QStringLiteral("Ha ocurrido el Siguiente Error (11) División por cero"))
        .Titulo(QStringLiteral("DERVOLA - ExisteArticulo Aviso al operador!!! - 2 "));
    // Thirteen digits starting with 2 are taken for a label. Decoding runs before the first query,
    // so after the Abort answer no statement has been sent.
    const Salida s = Buscar(QStringLiteral("2001230012340"), false);
    EXPECT_FALSE(s.existe);
    EXPECT_TRUE(Grabador().textos.isEmpty());
}

TEST_F(ExisteArticuloPrueba, ExistenciaDeUnCodigoParaElAlta)
{
    // El alta pregunta con el código ya alineado; la búsqueda de un código libre, con el suyo.
    struct
    {
        QString codigo;
        bool existe;
        QString codigoFinal;
    } casos[] = {{k123, true, k123}, {QStringLiteral("123"), true, k123}, {A25(QStringLiteral("124")), false, A25(QStringLiteral("124"))}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        Grabador().textos.clear();
        // A copy, because the function replaces its argument with the aligned code: "123" comes
        // back with 25 characters.
        QString codigo = c.codigo;
        EXPECT_EQ(ExisteCodigoArticulo(codigo), c.existe);
        EXPECT_EQ(codigo, c.codigoFinal);
        const QString a25 = A25(c.codigo.trimmed());
        const QStringList todas = QStringList{kC1 + a25 + "'"} + Cascada(a25);
        // An existing code is settled by the first statement; a free one is reported only after
        // all seven have found nothing.
        EXPECT_EQ(Grabador().textos, c.existe ? todas.mid(0, 1) : todas);
    }
}

TEST_F(ExisteArticuloPrueba, EtiquetaDeBalanzaConPeso)
{
    // The label yields "00123", which isn't the article's own code, so it is stored as its first
    // bar code to let the search find it.
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET CODIGOBARRA1 = '%1' WHERE IdArticulo = '%2'")
                 .arg(A25(QStringLiteral("00123")), k123));
    gFormatoEtiqueta = QStringLiteral("0CCCCCPPPPPP");
    struct
    {
        const char* codigo;
        QString unidadKG;
        bool existe;
        QString codigoFinal;
        double cantidad;
    } casos[] = {
        // El artículo no se vende por kilo: el peso vuelve a gramos.
        {"0001230012505", QStringLiteral("  KG"), true, k123, 1250},
        {"0001230012505", QStringLiteral("  ud"), true, k123, 1.25},
        // Con cantidad delante no es una etiqueta.
        {"2*0001230012505", QStringLiteral("  KG"), false, QStringLiteral("0001230012505"), 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        gUnidadMedidaKG = c.unidadKG;
        const Salida s = Buscar(QString::fromLatin1(c.codigo), true);
        EXPECT_EQ(s.existe, c.existe);
        EXPECT_EQ(s.codigo, c.codigoFinal);
        EXPECT_EQ(s.cantidad, c.cantidad);
    }
    const QString etiqueta = A25(QStringLiteral("0001230012505"));
    const QString articulo = A25(QStringLiteral("00123"));
    gUnidadMedidaKG = QStringLiteral("  KG");
    Buscar(QStringLiteral("0001230012505"), true);
    // The full label is tried first as article and as bar code. Only then is the decoded "00123"
    // searched, as a bar code and through the cascade up to CODIGOBARRA1, where it matches.
    EXPECT_EQ(Grabador().textos,
              QStringList({kD1 + etiqueta + "'", kD2 + etiqueta + "'", kD2 + articulo + "'"})
                  + Cascada(articulo).mid(0, 3));
}

TEST_F(ExisteArticuloPrueba, ElAltaDeLaVentanaPreguntaPorElCodigoNuevo)
{
    Abrir(true);
    Enfocar(Caja("Descripcion"));
    Caja("Codigo")->setText(QStringLiteral("7790009999990"));
    Caja("Descripcion")->setText(QStringLiteral("ARTICULO NUEVO"));
    // Cleared after the window has loaded, so only the statements of the save are examined.
    Grabador().textos.clear();
    form->CmdAlta_Click();
    // The expected code is 124, the one the window assigns, and not the number typed in the Codigo
    // box.
    const QString nuevo = A25(QStringLiteral("124"));
    EXPECT_EQ(form->LblProceso->text(), QStringLiteral("Se ha grabado correctamente el articulo ") + nuevo);
    const QStringList pregunta = QStringList{kC1 + nuevo + "'"} + Cascada(nuevo);
    const qsizetype desde = Grabador().textos.indexOf(pregunta.first());
    // The save runs other statements as well, so the question is located by its first one. Without
    // a match the index is -1 and the comparison below would make no sense.
    ASSERT_GE(desde, 0);
    EXPECT_EQ(Grabador().textos.mid(desde, pregunta.size()), pregunta);
}

} // namespace
