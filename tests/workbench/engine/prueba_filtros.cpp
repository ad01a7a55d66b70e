// Filtros leídos desde el WHERE del script.
#include "tests/workbench/engine/FilasPrueba.h"
#include "tests/workbench/engine/FormularioPrueba.h"
#include "workbench/engine/ModScript.h"

#include <gtest/gtest.h>

namespace {

// Loads filter rows from the WHERE clause of a script and compares them with the expected ones,
// then tries the function that splits one condition into field, operator and value. Conditions
// that fit those three parts become ordinary rows, and the rest stay whole under the SQL operator.
// Scripts without a WHERE of their own must leave the existing rows alone.
TEST(Filtros, CasosDeLectura)
{
    FormularioPrueba f;
    // Rows hold the form's name for an operator, not its SQL sign, so the expected values are
    // asked from the form.
    const QString igual = f.NombreOperador("="), like = f.NombreOperador("LIKE");
    struct Caso
    {
        const char* script;
        std::vector<FilaFiltro> filas;
    };
    // The fourth value is the word that joins a row to the previous one, empty in the first. In
    // the first script, A = 1 gives no connector, B gets AND and C gets OR, while '<P>' becomes an
    // empty value.
    const Caso casos[] = {
        {"SELECT *\r\nFROM T where A = 1\r\n AND B Like '%x%'\r\n OR C = '<P>' order by A",
         {{"A", igual, "1", ""}, {"B", like, "%x%", "AND"}, {"C", igual, "", "OR"}}},
        {"SELECT * FROM T WHERE T.COD = '<P>'", {{"COD", igual, "", ""}}},
        {"SELECT * FROM T WHERE T.COD = <P>", {{"T.COD", igual, "", ""}}},
        {"SELECT * FROM T WHERE FECHA >= '01/01/2024'", {{"FECHA", f.NombreOperador(">="), "01/01/2024", ""}}},
        {"SELECT * FROM T WHERE NOMBRE Like '<P>' and IMPORTE < <P>",
         {{"NOMBRE", like, "", ""}, {"IMPORTE", f.NombreOperador("<"), "", "AND"}}},
        {"SELECT * FROM T WHERE NOMBRE = 'O''Brien'", {{"NOMBRE", igual, "O'Brien", ""}}},
        // Lo que las filas no pueden expresar queda entero, con el operador SQL.
        {"SELECT * FROM T WHERE NOMBRE LIKE 'A<B'", {{"NOMBRE LIKE 'A<B'", kOperadorSQL, "", ""}}},
        {"SELECT * FROM T WHERE FECHA BETWEEN '<P>' AND '<P>' OR X = 2",
         {{"FECHA BETWEEN '<P>' AND '<P>'", kOperadorSQL, "", ""}, {"X", igual, "2", "OR"}}},
        {"SELECT * FROM T WHERE CODIGO IN (1,2)", {{"CODIGO IN (1,2)", kOperadorSQL, "", ""}}},
        {"SELECT * FROM T WHERE (A = 1 OR B = 2) AND C IS NULL",
         {{"(A = 1 OR B = 2)", kOperadorSQL, "", ""}, {"C IS NULL", kOperadorSQL, "", "AND"}}},
        {"SELECT * FROM T WHERE NOMBRE = 'Casa and Co' OR N = 'a|b'",
         {{"NOMBRE", igual, "Casa and Co", ""}, {"N", igual, "a|b", "OR"}}},
        {"SELECT * FROM T WHERE A = B + 1", {{"A = B + 1", kOperadorSQL, "", ""}}},
        // Sólo cuenta la palabra WHERE de arriba: la de una subconsulta queda en su condición.
        {"SELECT * FROM T WHERE A = 1 AND B IN (SELECT X FROM U WHERE Y = 2)",
         {{"A", igual, "1", ""}, {"B IN (SELECT X FROM U WHERE Y = 2)", kOperadorSQL, "", "AND"}}},
        {"SELECT * FROM T WHERE NOWHERE_ID = 1", {{"NOWHERE_ID", igual, "1", ""}}},
        {"SELECT * FROM (SELECT A FROM U WHERE B = 2) X\r\nwhere A = 'somewhere' order by A",
         {{"A", igual, "somewhere", ""}}},
        {"SELECT [WHERE] FROM T where N = 'x WHERE y'", {{"N", igual, "x WHERE y", ""}}},
    };
    for (const Caso& c : casos) {
        FormularioPrueba frm;
        // An old row is put in first, so that the comparison also shows it was replaced and not
        // added to.
        frm.filtros = {{"viejo", "", "", ""}};
        frm.script = QString::fromUtf8(c.script);
        CargarFiltrosDesdeSQL(frm);
        EXPECT_EQ(frm.filtros, c.filas) << c.script;
    }
    // Sin WHERE las filas quedan como estaban.
    FormularioPrueba sin;
    sin.filtros = {{"viejo", "", "", ""}};
    sin.script = QStringLiteral("SELECT * FROM T");
    CargarFiltrosDesdeSQL(sin);
    EXPECT_EQ(sin.filtros, (std::vector<FilaFiltro>{{"viejo", "", "", ""}}));
    // Ni el WHERE de una subconsulta ni el de un nombre cuentan como el del script.
    for (const char* script : {"SELECT * FROM T WHERE_X", "SELECT * FROM (SELECT A FROM U WHERE B = 1) X",
                               "SELECT NOWHERE_ID FROM T"}) {
        FormularioPrueba f;
        f.filtros = {{"viejo", "", "", ""}};
        f.script = QString::fromLatin1(script);
        CargarFiltrosDesdeSQL(f);
        EXPECT_EQ(f.filtros, (std::vector<FilaFiltro>{{"viejo", "", "", ""}})) << script;
    }
}

TEST(Filtros, SepararCondicion)
{
    // Filled with "x" so that a variable the function fails to write is noticed.
    QString campo = "x", operador = "x", valor = "x";
    SepararCondicion("IMPORTE < <P>", campo, operador, valor);
    EXPECT_EQ(campo, "IMPORTE");
    EXPECT_EQ(operador, "<");
    EXPECT_EQ(valor, "");
    SepararCondicion("NOMBRE like '%<P>%'", campo, operador, valor);
    EXPECT_EQ(operador, "LIKE");
    // The marker disappears when it is the whole value; surrounded by other text it is kept.
    EXPECT_EQ(valor, "%<P>%");
    SepararCondicion("CODIGO IN (1,2)", campo, operador, valor);
    // The joined text is empty only if the three are: a condition that cannot be split also erases
    // what the previous call left.
    EXPECT_EQ(campo + operador + valor, "");
}

} // namespace
