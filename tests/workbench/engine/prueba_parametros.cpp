// Parámetros de un script: lectura de la lista y sustitución de los valores.
#include "workbench/engine/ModCodigosParametros.h"
#include "workbench/engine/ModParametros.h"

#include <gtest/gtest.h>

#include "tests/workbench/engine/FilasPrueba.h"



namespace {

// Checks how a script's parameters are found and how the values typed for them are put back into
// its text. Most tests run a table of cases, each pairing a script with the lists or the text
// expected from it. Reading yields names, operators and defaults in order of appearance, and
// substitution takes its values in that same order, so both must agree on what counts as a
// parameter. The last tests cover the rejection of values and the one-line helpers.
struct CasoLectura
{
    const char* script;
    // Parallel lists: the same position in the three describes one parameter.
    QStringList nombres, operadores, predeterminados;
};

TEST(Parametros, LecturaDeLaLista)
{
    // A set line counts when its right side is a literal, which becomes the default, and not when
    // it is an expression such as getdate(). Elsewhere a marker needs a name before it, so "<P> =
    // 1" gives nothing. The operator is the one directly before the marker: Like '<P>' gives LIKE,
    // but Like '%<P>%' gives an empty operator because the % stands between, and NOT IN gives just
    // IN.
    const CasoLectura casos[] = {
        {"SELECT * FROM T", {}, {}, {}},
        {"SET DATEFORMAT dmy\r\nSET NOCOUNT ON\r\nSELECT 1", {}, {}, {}},
        {"set @Hoy = getdate()\r\nset @Limite = (select max(ID) from T)", {}, {}, {}},
        {"set @Desde = '<P>'", {"Desde"}, {"="}, {""}},
        {"  set @Texto = 'A;B' -- nota\r\nset @N = 5;\r\nSET @X = ''", {"Texto", "N", "X"}, {"=", "=", "="}, {"A;B", "5", ""}},
        {"SELECT * FROM T WHERE 1=1\r\n AND FECHA >= '<P>'\r\n AND IMPORTE <> <P>\r\nAND CODIGO IN (<P>)",
         {"FECHA", "IMPORTE", "CODIGO"}, {">=", "<>", "IN"}, {"", "", ""}},
        {"AND NOMBRE Like '<P>'\r\nAND NOMBRE Like '%<P>%'\r\nAND CODIGO NOT IN (<P>)", {"NOMBRE", "NOMBRE", "CODIGO"},
         {"LIKE", "", "IN"}, {"", "", ""}},
        {"<P> = 1", {}, {}, {}},
        {"<P> OR CODIGO = '<P>'", {"CODIGO"}, {"="}, {""}},
        {"and cod => <p>", {"cod"}, {"=>"}, {""}},
        // Sólo CR LF separa líneas.
        {"AND A = <P>\nAND B < <P>", {"A", "B"}, {"=", "<"}, {"", ""}},
        // "--" entre comillas no es comentario; un texto entre comillas no es una expresión.
        {"set @T = 'a--b' -- nota\r\nset @P = 'podcast'\r\nset @Q = '(a)'", {"T", "P", "Q"}, {"=", "=", "="},
         {"a--b", "podcast", "(a)"}},
        // Dos marcadores con nombre en una línea: cada uno es un parámetro con el nombre de su columna.
        {"AND FECHA BETWEEN '<P>' AND '<P>'", {"FECHA", "FECHA"}, {"BETWEEN", ""}, {"", ""}},
    };
    for (const CasoLectura& c : casos) {
        // The lists start with a stray element, so a call that appended without clearing them
        // would fail even for scripts with no parameters.
        QStringList n{"x"}, o{"x"}, p{"x"};
        GetSQLParametrosYOperadores(QString::fromUtf8(c.script), n, o, p);
        EXPECT_EQ(n, c.nombres) << c.script;
        EXPECT_EQ(o, c.operadores) << c.script;
        EXPECT_EQ(p, c.predeterminados) << c.script;
    }
}

// The values are positional, one for each parameter found in the script; fewer are allowed.
struct CasoSustitucion
{
    const char* script;
    QStringList valores;
    const char* esperado;
};

TEST(Parametros, SustitucionDeLosValores)
{
    // An empty or blank value removes the whole condition line but keeps its line break, which is
    // why "\r\n\r\n" appears in the results. One blank value among the two of a BETWEEN is enough
    // to drop the line. Lines that are not parameters use up no value: with getdate() on the first
    // set line, "7" goes to @N, and the nameless marker in "<P> = 1" leaves "3" for A. Values are
    // trimmed, and quotes inside a quoted marker are doubled.
    const CasoSustitucion casos[] = {
        {"SELECT * FROM T\r\nWHERE 1=1", {}, "SELECT * FROM T\r\nWHERE 1=1"},
        {"SET NOCOUNT ON\r\nset @Desde = '<P>'\r\nSELECT 1", {"01/02/2024"},
         "SET NOCOUNT ON\r\nset @Desde = '01/02/2024'\r\nSELECT 1"},
        {"SET NOCOUNT ON\r\nset @Desde = '<P>'\r\nSELECT 1", {""}, "SET NOCOUNT ON\r\n\r\nSELECT 1"},
        {"set @Texto = 'ABC' -- texto", {"It's"}, "set @Texto = 'It''s'"},
        {"set @Hoy = getdate()\r\nset @N = 5", {"7"}, "set @Hoy = getdate()\r\nset @N = '7'"},
        {"set @N = 5", {}, "set @N = 5"},
        // Menos filas que parámetros: sin fila, el marcador se va con su línea y la línea set
        // sólo si lleva el marcador.
        {"set @Desde = '<P>'\r\nAND A = <P>\r\nset @N = 5\r\nSELECT 1", {}, "\r\n\r\nset @N = 5\r\nSELECT 1"},
        {"WHERE X=1\r\n AND NOMBRE = '<P>'", {"Rock'n'Roll"}, "WHERE X=1\r\n AND NOMBRE = 'Rock''n''Roll'"},
        {"<P> = 1\r\nAND A = <P>", {"3"}, "\r\nAND A = 3"},
        {"<P> OR CODIGO = '<P>'", {"5"}, "5 OR CODIGO = '5'"},
        {"AND A = '<P>'\r\nAND B = '<P>'", {"x"}, "AND A = 'x'\r\n"},
        {"AND A = '<P>'", {"  x  "}, "AND A = 'x'"},
        {"AND A = '<P>'\r\nAND B = 1", {"   "}, "\r\nAND B = 1"},
        {"WHERE CODIGO IN (<P>)", {"1, 2,-3.5"}, "WHERE CODIGO IN (1, 2,-3.5)"},
        {"WHERE CODIGO IN (<P>)", {"'A','O''B'"}, "WHERE CODIGO IN ('A','O''B')"},
        {"AND NOMBRE Like '%<P>%'", {"a'b"}, "AND NOMBRE Like '%a''b%'"},
        {"AND FECHA BETWEEN '<P>' AND '<P>'\r\nAND C = <P>", {"01/01/2024", "31/01/2024", "9"},
         "AND FECHA BETWEEN '01/01/2024' AND '31/01/2024'\r\nAND C = 9"},
        {"AND FECHA BETWEEN '<P>' AND '<P>'", {"01/01/2024", ""}, ""},
        {"and cod = <p>", {"4"}, "and cod = 4"},
        // Un texto entre comillas en la línea set no es expresión: toma su fila.
        {"set @P = 'podcast'\r\nAND A = <P>", {"x", "2"}, "set @P = 'x'\r\nAND A = 2"},
    };
    for (const CasoSustitucion& c : casos) {
        // A fresh copy for each case, because the call rewrites the script in place.
        QString script = QString::fromUtf8(c.script);
        QString rechazo;
        EXPECT_TRUE(RemplazaParametros(script, c.valores, &rechazo)) << c.script;
        EXPECT_EQ(script, QString::fromUtf8(c.esperado)) << c.script;
        EXPECT_TRUE(rechazo.isEmpty());
    }
}

// ORDER BY, GROUP BY y HAVING quedan cuando se quita la línea de su condición.
TEST(Parametros, LasClausulasQuedanAunqueSeQuiteLaCondicion)
{
    // When the condition that carried where or HAVING is removed, the keyword moves to the next
    // one that stays. With "" and "1", "HAVING SUM(I) > <P>" disappears and "AND COUNT(*) > <P>"
    // becomes "HAVING COUNT(*) > 1". If no condition stays, the keyword goes too.
    const CasoSustitucion casos[] = {
        {"SELECT *\r\nFROM T where A = '<P>'\r\n AND B = '<P>'  order by A, B", {"1", ""},
         "SELECT *\r\nFROM T where A = '1'\r\n order by A, B"},
        {"SELECT *\r\nFROM T where A = '<P>'\r\n AND B = '<P>'  order by A, B", {"", ""},
         "SELECT *\r\nFROM T\r\n order by A, B"},
        {"FROM T where A = <P> GROUP BY V HAVING COUNT(*) > 1 ORDER BY V", {""},
         "FROM T GROUP BY V HAVING COUNT(*) > 1 ORDER BY V"},
        {"GROUP BY V HAVING SUM(I) > <P>\r\n AND COUNT(*) > <P>\r\nORDER BY V", {"", "1"},
         "GROUP BY V\r\n HAVING COUNT(*) > 1\r\nORDER BY V"},
        // Lo que está dentro de un texto o de una subconsulta se va con la condición.
        {"WHERE X = 1\r\n AND N = '<P> order by x'", {""}, "WHERE X = 1\r\n"},
        {"FROM T where A IN (SELECT X FROM U WHERE Y = '<P>' ORDER BY X)\r\n AND B = 1", {""},
         "FROM T\r\n where B = 1"},
    };
    for (const CasoSustitucion& c : casos) {
        QString script = QString::fromUtf8(c.script);
        EXPECT_TRUE(RemplazaParametros(script, c.valores)) << c.script;
        EXPECT_EQ(script, QString::fromUtf8(c.esperado)) << c.script;
    }
}

// Un código escrito para una columna de código se compara alineado como lo guarda la base.
TEST(Parametros, ElCodigoEscritoSeAlineaAlAnchoDeSuColumna)
{
    // Gives the width of a code column, with 0 for a column whose values are left as typed. It
    // compares the whole name, so the prefix in R.IDRUBRO must be gone before it is asked.
    const AnchoColumna anchos = [](const QString& columna) {
        return columna.compare(QLatin1String("IDRUBRO"), Qt::CaseInsensitive) == 0 ? 4 : 0;
    };
    struct Caso {
        const char* script;
        const char* valor;
        const char* esperado;
    };
    // The value is trimmed and then padded on the left to the width: " 12 " becomes "  12". The
    // width is counted before quotes are doubled, so O'1 has three characters and gets one blank.
    // A longer value such as 12345 is not cut.
    const Caso casos[] = {
        {"WHERE IdRubro = '<P>'", "1", "WHERE IdRubro = '   1'"},
        {"WHERE R.IDRUBRO <> '<P>'", " 12 ", "WHERE R.IDRUBRO <> '  12'"},
        {"AND IDRUBRO >= '<P>'", "O'1", "AND IDRUBRO >= ' O''1'"},
        {"AND IDRUBRO = '<P>'", "1234", "AND IDRUBRO = '1234'"},
        {"AND IDRUBRO = '<P>'", "12345", "AND IDRUBRO = '12345'"},
        // LIKE, un marcador suelto, una línea set y otra columna quedan como se escribieron.
        {"AND IDRUBRO Like '%<P>%'", "1", "AND IDRUBRO Like '%1%'"},
        {"AND IDRUBRO IN (<P>)", "1,2", "AND IDRUBRO IN (1,2)"},
        {"set @IDRUBRO = '<P>'", "1", "set @IDRUBRO = '1'"},
        {"AND CUENTA = '<P>'", "1.1.1", "AND CUENTA = '1.1.1'"},
    };
    for (const Caso& c : casos) {
        QString script = QString::fromUtf8(c.script);
        EXPECT_TRUE(RemplazaParametros(script, {QString::fromUtf8(c.valor)}, nullptr, AjusteCodigos(anchos))) << c.script;
        EXPECT_EQ(script, QString::fromUtf8(c.esperado)) << c.script;
    }
}

TEST(Parametros, TablasQueLeeElScript)
{
    // The dbo prefix and the brackets are dropped from the name. A from followed by a parenthesis
    // names no table itself, but the from inside it does, which is how Otra is reached.
    EXPECT_EQ(TablasDelScript(QStringLiteral("SELECT * FROM dbo.[MA_CASH-DETALLE] d\r\n inner JOIN V_TA_RUBROS r ON 1=1"
                                             " WHERE X IN (select a from(select b from Otra))")),
              (QStringList{QStringLiteral("MA_CASH-DETALLE"), QStringLiteral("V_TA_RUBROS"), QStringLiteral("Otra")}));
    // The from inside DESDE_FROM is not a whole word and does not count, and after a comma T2 is
    // not listed.
    EXPECT_EQ(TablasDelScript(QStringLiteral("select DESDE_FROM from\tT1, T2")), QStringList{QStringLiteral("T1")});
}

TEST(Parametros, UnMarcadorSueltoRechazaLoQueNoEsNumeroNiListaDeTextos)
{
    const QString original = QStringLiteral("SELECT * FROM T\r\nWHERE CODIGO = '<P>'\r\n AND IMPORTE <> <P>");
    // An unquoted marker puts the value straight into the SQL, so its form is checked: 'a' 'b'
    // lacks the comma, and in 'a'' the doubled quote leaves the text unclosed.
    for (const char* valor : {"1) OR (1=1", "0; DELETE FROM TA_USUARIOS --", "abc", "1 OR 1=1", "'a' 'b'", "'a''"}) {
        QString script = original;
        QString rechazo;
        EXPECT_FALSE(RemplazaParametros(script, {"x", QString::fromUtf8(valor)}, &rechazo)) << valor;
        // The value for CODIGO was acceptable, yet nothing of it is written: one rejected value
        // leaves the whole script as it was.
        EXPECT_EQ(script, original) << valor;
        EXPECT_EQ(rechazo, QStringLiteral("El valor del parámetro IMPORTE no es válido: se espera un número o una lista "
                                          "de números o de textos entre comillas, separados por comas."));
    }
}

TEST(Parametros, ReglasDeUnaLinea)
{
    EXPECT_EQ(NombreVariableSet("set @FechaDesde = '01/01/2024'"), "FechaDesde");
    EXPECT_EQ(NombreVariableSet("set FechaDesde = 1"), "");
    EXPECT_EQ(NombreVariableSet("set @Fecha"), "");
    EXPECT_EQ(ValorDeSet("set @Cliente = 'ABC'; -- cliente"), "ABC");
    // The doubled quote comes back as written in the script, not reduced to one.
    EXPECT_EQ(ValorDeSet("set @C = 'It''s'"), "It''s");
    EXPECT_EQ(ValorDeSet("set @C"), "");
    EXPECT_TRUE(EsExpresionSQL("DateAdd(d, 1, @x)"));
    // Words are judged outside quotes: bare podcast counts as an expression, 'podcast' does not,
    // and 'a' + cast(...) does because the cast is outside the text.
    EXPECT_TRUE(EsExpresionSQL("podcast"));
    EXPECT_FALSE(EsExpresionSQL("'podcast'"));
    EXPECT_FALSE(EsExpresionSQL("'getdate()'"));
    EXPECT_TRUE(EsExpresionSQL("'a' + cast(1 as varchar)"));
    EXPECT_FALSE(EsExpresionSQL("01/02/2024"));
    // The second argument is the position of the marker's "<" counted from 1: here fourteen
    // characters come before it. Like is skipped as an operator, but is taken as the name when
    // nothing precedes it.
    EXPECT_EQ(NombreAntesDeParametro("NOMBRE Like '%<P>%'", 15), "NOMBRE");
    EXPECT_EQ(NombreAntesDeParametro("like <P>", 6), "like");
    EXPECT_EQ(NombreAntesDeParametro("<P>", 1), "");
    EXPECT_EQ(OperadorAntesDeParametro("CODIGO IN (<P>)", 12), "IN");
    EXPECT_EQ(OperadorAntesDeParametro("X << <P>", 6), "<<");
    // This list holds just the parameters with a marker, so @B = 1 is left out, and the second
    // marker on the last line repeats the name C.
    EXPECT_EQ(GetSQLParametros("set @A = '<P>'\r\nset @B = 1\r\nAND C = <P> OR <P>"), (QStringList{"A", "C", "C"}));
}

} // namespace
