// Generación del script desde el diseñador, sobre la base de demostración.
#include "tests/database/Entorno.h"
#include "tests/workbench/engine/FormularioPrueba.h"
#include "workbench/engine/CacheGlobal.h"
#include "workbench/engine/ModParametros.h"
#include "workbench/engine/ModScript.h"

#include <gtest/gtest.h>

namespace {

// The fixture gives a test an open gDBPrincipal, an empty type cache and a form already set to
// V_TA_SCRIPT. Generated scripts are compared character by character, double blanks and line ends
// included.
class Script : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        // The type cache outlives a test, so it is emptied before and after; otherwise the test
        // about a failed read would depend on what ran earlier.
        VaciarCacheTipos();
        PrepararPrincipal();
        gDBPrincipal->OpenServerADODB(false, 3, QString(), true, true);
        frm.ElegirTabla(QStringLiteral("V_TA_SCRIPT"));
    }
    void TearDown() override
    {
        VaciarCacheTipos();
        EntornoDatos::TearDown();
    }
    FormularioPrueba frm;
};

TEST_F(Script, DosFilasDeFiltroLetraPorLetra)
{
    // The column name is the text before the bar, and a repeat that differs only in case is
    // dropped: these three entries give [CLAVE], [GRUPO].
    frm.seleccionados = {"CLAVE", "GRUPO | algo", "clave"};
    // A row's last value joins it to the row before, so O yields OR ahead of ID and the Y of the
    // first row goes unused. CLAVE has no value and becomes the placeholder '<P>', quoted because
    // the column is text.
    frm.filtros = {{"CLAVE", frm.NombreOperador("="), "", "Y"}, {"ID", frm.NombreOperador(">"), "100", "O"}};
    frm.campos["CAMPOSORDENAR"] = QStringLiteral("CLAVE");
    CmdSQL_Click(frm);
    EXPECT_EQ(frm.script, "SELECT [CLAVE], [GRUPO]\r\nFROM V_TA_SCRIPT where CLAVE  = '<P>'\r\n OR ID  > 100  order by CLAVE");
    EXPECT_FALSE(frm.pendiente);
    EXPECT_EQ(frm.cargasParametros, 1);
    EXPECT_EQ(frm.solapa, 0);
}

TEST_F(Script, CasosDeCondiciones)
{
    struct Caso
    {
        FilaFiltro fila;
        const char* condicion;
    };
    FormularioPrueba f;
    // Outer quotes are taken off before inner ones are doubled, so O'Brien gives 'O''Brien' with
    // or without them. A numeric column leaves 100 bare but quotes a value that is not a number,
    // and an unknown column is treated as text. With kOperadorSQL the field holds the whole
    // condition.
    const Caso casos[] = {
        {{"CLAVE", f.NombreOperador("="), "'abc'", ""}, "CLAVE  = 'abc'"},
        {{"CLAVE", f.NombreOperador("="), "abc", ""}, "CLAVE  = 'abc'"},
        {{"GRUPO", f.NombreOperador("="), "O'Brien", ""}, "GRUPO  = 'O''Brien'"},
        {{"GRUPO", f.NombreOperador("="), "'O'Brien'", ""}, "GRUPO  = 'O''Brien'"},
        {{"GRUPO", f.NombreOperador("LIKE"), "%x%", ""}, "GRUPO  Like '%x%'"},
        {{"ID", f.NombreOperador("="), "100", ""}, "ID  = 100"},
        {{"ID", f.NombreOperador("="), "", ""}, "ID  = <P>"},
        {{"ID", f.NombreOperador("="), "1 OR 1=1", ""}, "ID  = '1 OR 1=1'"},
        {{"NOEXISTE", f.NombreOperador("="), "5", ""}, "NOEXISTE  = '5'"},
        {{"CODIGO IN (1,2)", kOperadorSQL, "", ""}, "CODIGO IN (1,2)"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ArmaWhereDesdeFiltro("V_TA_SCRIPT", {c.fila}), c.condicion) << c.condicion;
    // Filas sin campo u operador se saltan; la siguiente pasa a ser la primera.
    EXPECT_EQ(ArmaWhereDesdeFiltro("V_TA_SCRIPT", {{"", "=", "1", ""}, {"ID", "", "1", ""}, {"ID", "| =", "1", "O"},
                                                   {"ID", "| <>", "2", ""}}),
              "ID  = 1\r\n AND ID  <> 2");
}

TEST_F(Script, SinColumnasNiFiltrosYOrdenEnBlanco)
{
    // Blank text is not the same as no order: the clause is written and these two blanks follow
    // its own separating blank, hence three at the end.
    frm.campos["CAMPOSORDENAR"] = QStringLiteral("  ");
    CmdSQL_Click(frm);
    EXPECT_EQ(frm.script, "SELECT *\r\nFROM V_TA_SCRIPT  order by   ");
    EXPECT_EQ(frm.cargasParametros, 0);
}

TEST_F(Script, LaPrimeraCondicionEnBlancoNoSeLlevaElFrom)
{
    frm.filtros = {{"CLAVE", frm.NombreOperador("="), "", ""}, {"ID", frm.NombreOperador(">"), "", "Y"}};
    frm.campos["CAMPOSORDENAR"] = QStringLiteral("CLAVE");
    CmdSQL_Click(frm);
    ASSERT_EQ(frm.script, "SELECT *\r\nFROM V_TA_SCRIPT where CLAVE  = '<P>'\r\n AND ID  > <P>  order by CLAVE");
    struct Caso
    {
        QStringList valores;
        const char* esperado;
    };
    // Values fill the placeholders in order, and an empty one removes its whole condition. With
    // {"", "3"} CLAVE goes and the AND before ID turns into where; with both empty the where goes
    // too, but FROM and order by stay.
    const Caso casos[] = {
        {{"", "3"}, "SELECT *\r\nFROM V_TA_SCRIPT\r\n where ID  > 3  order by CLAVE"},
        {{"", ""}, "SELECT *\r\nFROM V_TA_SCRIPT\r\n order by CLAVE"},
        {{"01", ""}, "SELECT *\r\nFROM V_TA_SCRIPT where CLAVE  = '01'\r\n order by CLAVE"},
    };
    for (const Caso& c : casos) {
        // RemplazaParametros rewrites its argument, so each case works on a copy.
        QString script = frm.script;
        ASSERT_TRUE(RemplazaParametros(script, c.valores));
        EXPECT_EQ(script, c.esperado);
        // Cada texto corre en el servidor.
        EXPECT_NO_THROW(gDBPrincipal->gCnn->Execute(script).Close()) << c.esperado;
    }
    // Una sola condición en blanco conserva el orden.
    QString uno = QStringLiteral("SELECT *\r\nFROM V_TA_SCRIPT where CLAVE  = '<P>'  order by CLAVE");
    ASSERT_TRUE(RemplazaParametros(uno, {""}));
    EXPECT_EQ(uno, "SELECT *\r\nFROM V_TA_SCRIPT order by CLAVE");
}

TEST_F(Script, GenerarDespuesDeLeerLosFiltrosConservaElWhere)
{
    // Reading back must not split at the AND inside BETWEEN nor double the quotes of 'O''B' again.
    // IN and BETWEEN return word for word, while the comparison is rebuilt with two blanks after
    // CLAVE.
    frm.script = QStringLiteral("SELECT *\r\nFROM V_TA_SCRIPT where ID IN (1,2)\r\n AND CLAVE = 'O''B' OR "
                                "ID BETWEEN 1 AND 9");
    CargarFiltrosDesdeSQL(frm);
    CmdSQL_Click(frm);
    EXPECT_EQ(frm.script, "SELECT *\r\nFROM V_TA_SCRIPT where ID IN (1,2)\r\n AND CLAVE  = 'O''B'\r\n OR ID BETWEEN 1 AND 9");
    EXPECT_NO_THROW(gDBPrincipal->gCnn->Execute(frm.script).Close());
}

TEST_F(Script, SoloCuentaElWhereDeArribaYElScriptVuelveASerValido)
{
    struct Caso
    {
        const char* tabla;
        const char* script;
        const char* generado;
    };
    // The first case keeps the subquery, with its own WHERE, inside one condition. The second has
    // where inside a name and a literal, neither of which starts a clause; NOWHERE_ID gets '2' in
    // quotes, as the unknown column did above.
    const Caso casos[] = {
        {"V_TA_SCRIPT",
         "SELECT *\r\nFROM V_TA_SCRIPT WHERE ID = 1 AND ID IN (SELECT IDSCRIPT FROM V_TA_SCRIPT_CFG WHERE "
         "EsParametro = 1)",
         "SELECT *\r\nFROM V_TA_SCRIPT where ID  = 1\r\n AND ID IN (SELECT IDSCRIPT FROM V_TA_SCRIPT_CFG WHERE "
         "EsParametro = 1)"},
        {"(SELECT ID AS NOWHERE_ID, GRUPO FROM V_TA_SCRIPT) T",
         "SELECT *\r\nFROM (SELECT ID AS NOWHERE_ID, GRUPO FROM V_TA_SCRIPT) T WHERE NOWHERE_ID = 2 OR GRUPO = "
         "'somewhere'",
         "SELECT *\r\nFROM (SELECT ID AS NOWHERE_ID, GRUPO FROM V_TA_SCRIPT) T where NOWHERE_ID  = '2'\r\n OR "
         "GRUPO  = 'somewhere'"},
    };
    for (const Caso& c : casos) {
        FormularioPrueba f;
        f.ElegirTabla(QString::fromLatin1(c.tabla));
        f.script = QString::fromLatin1(c.script);
        CargarFiltrosDesdeSQL(f);
        CmdSQL_Click(f);
        EXPECT_EQ(f.script, QString::fromLatin1(c.generado)) << c.script;
        EXPECT_NO_THROW(gDBPrincipal->gCnn->Execute(f.script).Close()) << c.script;
    }
}

TEST_F(Script, LosTiposSeLeenUnaVezYUnErrorVaALaCaja)
{
    EXPECT_TRUE(RequiereComillas("clave", TiposColumnasTabla("V_TA_SCRIPT")));
    EXPECT_FALSE(RequiereComillas("ID", TiposColumnasTabla(" v_ta_script ")));
    // La segunda lectura no abre conexión: una falla provocada no cambia nada.
    ado::FallasGlobales().FallarAperturas(1);
    // If the click read the types again, this error would surface; a correct script shows they
    // came from the cache.
    ado::FallasGlobales().FallarSentencia("INFORMATION_SCHEMA", 208);
    frm.filtros = {{"ID", frm.NombreOperador("="), "7", ""}};
    CmdSQL_Click(frm);
    EXPECT_EQ(frm.script, "SELECT *\r\nFROM V_TA_SCRIPT where ID  = 7");
    ado::FallasGlobales().Limpiar();

    // Una tabla nueva cuya lectura falla: la caja de errores, el editor sin cambios, y sin
    // quedar en el caché.
    ado::FallasGlobales().FallarSentencia("INFORMATION_SCHEMA", 208);
    frm.ElegirTabla(QStringLiteral("V_TA_SCRIPT_CFG"));
    frm.script = QStringLiteral("antes");
    ui::Guion().EsperarMsgBox(ui::vbAbort).Contiene(QStringLiteral("Ha ocurrido el Siguiente Error ("));
    CmdSQL_Click(frm);
    EXPECT_EQ(frm.script, "antes");
    ado::FallasGlobales().Limpiar();
    // The filter set earlier is still there, and a bare 7 shows that the types were read this
    // time.
    CmdSQL_Click(frm);
    EXPECT_EQ(frm.script, "SELECT *\r\nFROM V_TA_SCRIPT_CFG where ID  = 7");
}

} // namespace
