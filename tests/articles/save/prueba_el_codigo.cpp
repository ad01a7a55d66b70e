// Códigos de las descripciones de un artículo: búsqueda, código nuevo por clases, familias
// por niveles, colores y talles en la configuración, sexo.
#include "tests/database/Entorno.h"

#include "articles/save/ElCodigo.h"
#include "platform/vb/Conversiones.h"

#include <gtest/gtest.h>

using ui::Guion;

namespace {

// Checks how ElCodigo turns a description into a code: it returns the stored code when the
// description exists and otherwise assigns the next one and inserts the row. The fixture opens the
// main database, Codigo makes the call for tests that ignore the cleaned description, and Leer
// reads the result back from the table. The tests prepare rows first, because the next code
// depends on the highest one already stored. They cover four-character codes by class, family
// levels, colours and sizes kept in the configuration, and sex letters.
class EntornoCodigo : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        AbrirPrincipal();
    }

    static void Ejecutar(const QString& sentencia) { gDBPrincipal->gCnn->Execute(sentencia); }

    static QString Leer(const QString& sentencia)
    {
        ado::Recordset rs = gDBPrincipal->gCnn->Execute(sentencia);
        // The marker keeps a missing row apart from a row whose value is empty or null.
        return rs.EOF() ? QStringLiteral("<ninguna>") : vb::CStr(gUtil->ValorNoNulo(rs.Fields[0].Value()));
    }

    static QString Codigo(const char* tabla, const QString& descripcion)
    {
        // ElCodigo takes the description by reference and rewrites it, so a local copy lets
        // callers pass a temporary. Tests that check the cleaned text call ElCodigo directly.
        QString valor = descripcion;
        return ElCodigo(QString::fromLatin1(tabla), valor);
    }
};

TEST_F(EntornoCodigo, CodigoNuevoPorClases)
{
    // The next code follows the highest stored one, not the number of rows: 1005 and 1002 give
    // 1006. A blank-led class counts in three digits, so "  12" leads to " 013". A full class
    // moves to the next, 1999 to 2000, and with 1 to 9 and A full the result is B001.
    struct Caso
    {
        const char* codigos; // filas previas, separadas por "|"
        const char* esperado;
    } casos[] = {
        {"", "1000"},
        {"1000", "1001"},
        {"1005|1002", "1006"},
        {"  12|   3", " 013"},
        // La clase en blanco lee su mayor con indulgencia: letras sin número cuentan como 0.
        {"  UD|  KG", " 001"},
        {"  UD| 001", " 002"},
        {"1999", "2000"},
        {"1999|2999|3999|4999|5999|6999|7999|8999|9999|A999", "B001"},
    };
    for (const Caso& caso : casos) {
        Ejecutar(QStringLiteral("DELETE FROM V_TA_TIPOARTICULO"));
        int n = 0;
        // SkipEmptyParts makes the empty case insert nothing, which tests the empty table. The
        // leading blanks of a code are kept because they decide its class.
        for (const QString& c : QString::fromLatin1(caso.codigos).split(QLatin1Char('|'), Qt::SkipEmptyParts))
            Ejecutar(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (idTipo, Descripcion) VALUES ('%1', 'X%2')")
                         .arg(c)
                         .arg(++n));
        EXPECT_EQ(Codigo("V_TA_TipoArticulo", QStringLiteral("NUEVA")), QString::fromLatin1(caso.esperado))
            << caso.codigos;
        // The returned code must also be the one stored, so the call has really inserted the row.
        EXPECT_EQ(Leer(QStringLiteral("SELECT idTipo FROM V_TA_TIPOARTICULO WHERE Descripcion = 'NUEVA'")),
                  QString::fromLatin1(caso.esperado));
    }
}

TEST_F(EntornoCodigo, DescripcionLimpiaBuscadaYAnchoDeRubros)
{
    // Existe: el código tal como está guardado, sin escribir nada.
    EXPECT_EQ(Codigo("v_ta_rubros", QStringLiteral("FIAMBRERIA")), QStringLiteral("   2"));
    QString valor = QStringLiteral("O'NEILL, \"HNOS\"");
    Ejecutar(QStringLiteral("INSERT INTO V_TA_RUBROS (idRubro, Descripcion) VALUES ('  40', 'ONEILL HNOS')"));
    // Quotes and the comma are removed before the search, so this text matches the stored ONEILL
    // HNOS and returns its code without creating another.
    EXPECT_EQ(ElCodigo(QStringLiteral("V_TA_RUBROS"), valor), QStringLiteral("  40"));
    EXPECT_EQ(valor, QStringLiteral("ONEILL HNOS"));
    // Nuevo: el mayor de la clase en blanco es "  40"; se ajusta a 4.
    EXPECT_EQ(Codigo("v_ta_rubros", QStringLiteral("O'NEILL")), QStringLiteral(" 041"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_TA_RUBROS WHERE idRubro = ' 041'")), QStringLiteral("ONEILL"));
    // Asking again with the already clean text finds the row just created instead of adding a
    // duplicate.
    EXPECT_EQ(Codigo("v_ta_rubros", QStringLiteral("ONEILL")), QStringLiteral(" 041"));
    // Tabla desconocida: "" y el valor igual limpio.
    valor = QStringLiteral("A,B");
    EXPECT_EQ(ElCodigo(QStringLiteral("V_TA_OTRA"), valor), QString());
    EXPECT_EQ(valor, QStringLiteral("AB"));
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(EntornoCodigo, TodasLasClasesLlenasNoInsertan)
{
    Ejecutar(QStringLiteral("DELETE FROM V_TA_TIPOARTICULO"));
    QString filas;
    int n = 0;
    // n is captured by reference so that each row gets its own description, X1, X2 and so on.
    auto agregar = [&](const QString& codigo) {
        Ejecutar(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (idTipo, Descripcion) VALUES ('%1', 'X%2')").arg(codigo).arg(++n));
    };
    // The blank class is full at 999 because its first position is taken by the blank. With 1 to 9
    // and A to Z this makes 1 + 9 + 26 = 36 full classes.
    agregar(QStringLiteral(" 999"));
    for (char c = '1'; c <= '9'; ++c)
        agregar(QString(QLatin1Char(c)) + QStringLiteral("999"));
    for (char c = 'A'; c <= 'Z'; ++c)
        agregar(QString(QLatin1Char(c)) + QStringLiteral("999"));
    // Las minúsculas comparan como las mayúsculas en la base de demostración: también llenas.
    EXPECT_EQ(Codigo("v_ta_tipoarticulo", QStringLiteral("LLENA")), QString());
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_TA_TIPOARTICULO WHERE Descripcion = 'LLENA'")), QStringLiteral("0"));
}

TEST_F(EntornoCodigo, InsercionRechazadaNoDaCodigoSinFila)
{
    // The insert is made to fail after the search has found nothing. An empty result tells the
    // caller that no row backs a code.
    ado::FallasGlobales().FallarSentencia(QStringLiteral("insert into v_ta_rubros"), 547, QStringLiteral("rubros cerrados"));
    Guion().EsperarMsgBox(1);
    EXPECT_EQ(Codigo("v_ta_rubros", QStringLiteral("NUEVO")), QString());
    // The size is asserted first because front() on an empty list is undefined.
    ASSERT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_TRUE(Guion().Cajas().front().texto.contains(QStringLiteral("rubros cerrados")));
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_TA_RUBROS WHERE Descripcion = 'NUEVO'")), QStringLiteral("0"));
}

TEST_F(EntornoCodigo, FamiliasPorNiveles)
{
    Ejecutar(QStringLiteral("DELETE FROM V_TA_FAMILIAS"));
    // Character 0xFF separates the levels of a family path.
    const QString camino = QStringLiteral("BEBIDAS") + QChar(0xFF) + QStringLiteral("GASEOSAS");
    QString valor = camino;
    // Each level adds two digits to its parent's code: BEBIDAS becomes 01 and GASEOSAS under it
    // 0101. The missing parent is inserted too, which accounts for the two rows counted below.
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_familias"), valor), QStringLiteral("0101"));
    EXPECT_EQ(valor, QStringLiteral("GASEOSAS"));
    // The path has to be set again because the first call left just the last level in valor.
    valor = camino;
    EXPECT_EQ(ElCodigo(QStringLiteral("V_TA_FAMILIAS"), valor), QStringLiteral("0101"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM V_TA_FAMILIAS")), QStringLiteral("2"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_TA_FAMILIAS WHERE IdFamilia = '01'")), QStringLiteral("BEBIDAS"));
    // Un hermano del segundo nivel y una familia nueva del primero.
    valor = QStringLiteral("BEBIDAS") + QChar(0xFF) + QStringLiteral("AGUAS");
    // Numbering runs within the parent: AGUAS follows 0101 as 0102, while a new first-level family
    // follows 01 as 02.
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_familias"), valor), QStringLiteral("0102"));
    valor = QStringLiteral("LIMPIEZA");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_familias"), valor), QStringLiteral("02"));
}

TEST_F(EntornoCodigo, ElMaximoLeeLaTablaEnteraAunqueLaVistaDelUsuarioOculteFilas)
{
    // Un usuario que no ve la familia 03: el código nuevo no choca con ella.
    Ejecutar(QStringLiteral("DROP VIEW SS_V_TA_FAMILIAS"));
    Ejecutar(QStringLiteral("CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS WHERE IdFamilia <> '03'"));
    // Without administrator rights the user's view applies, and it hides 03. Taking the maximum
    // from that view would give 03 again and collide with the hidden family.
    gDBPrincipal->gEsAdmin = false;
    QString valor = QStringLiteral("PERFUMERIA");
    EXPECT_EQ(ElCodigo(QStringLiteral("V_TA_FAMILIAS"), valor), QStringLiteral("04"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_TA_FAMILIAS WHERE IdFamilia = '03'")), QStringLiteral("FIAMBRERIA"));
    EXPECT_EQ(Leer(QStringLiteral("SELECT Descripcion FROM V_TA_FAMILIAS WHERE IdFamilia = '04'")), QStringLiteral("PERFUMERIA"));
}

TEST_F(EntornoCodigo, ColoresYTallesEnLaConfiguracion)
{
    // El demo tiene ROJO 1 y AZUL 2.
    EXPECT_EQ(Codigo("Color", QStringLiteral("ROJO")), QStringLiteral("1").rightJustified(25));
    // The surrounding blanks are dropped and the colour takes the number after 2, right-aligned to
    // 25.
    EXPECT_EQ(Codigo("Color", QStringLiteral(" VERDE ")), QStringLiteral("3").rightJustified(25));
    // In the configuration row the number is kept in DESCRIPCION and the colour name in VALOR; the
    // key is built from the name.
    EXPECT_EQ(Leer(QStringLiteral("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_VERDE' AND VALOR = 'VERDE'")),
              QStringLiteral("3").rightJustified(25));
    EXPECT_EQ(Codigo("Color", QStringLiteral("VERDE")), QStringLiteral("3").rightJustified(25));
    // Sizes are numbered apart from colours: this one gives 2 although the colours have already
    // reached 3.
    EXPECT_EQ(Codigo("talle", QStringLiteral("44")), QStringLiteral("2").rightJustified(25));
    EXPECT_EQ(Codigo("Color", QStringLiteral("  ")), QString());
}

TEST_F(EntornoCodigo, SexoSinBase)
{
    // The first letter decides, in either case, and an empty text counts as F. Blanks are not
    // trimmed here, so " M" starts with a space and falls to U like any unknown text.
    const std::pair<const char*, const char*> casos[] = {
        {"masculino", "M"}, {"MEN", "M"}, {"", "F"}, {"Female", "F"}, {"derecha", "D"},
        {"I", "I"}, {" M", "U"}, {"otro", "U"},
    };
    for (const auto& [texto, letra] : casos)
        EXPECT_EQ(Codigo("SEXO", QString::fromLatin1(texto)), QString::fromLatin1(letra)) << texto;
}

} // namespace
