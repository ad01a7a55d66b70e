// Vistas por usuario (SS_) y prefijo "@Admin_" de las sentencias.
#include "Entorno.h"

#include "platform/vb/App.h"

#include <vector>

namespace {

struct Tabla
{
    QString tabla;
    QString vista;
};

// The view can't be derived by adding "SS_": the last one has an extra underscore,
// AC_CUENTASDIARIO_CCOSTO becoming SS_AC_CUENTAS_DIARIO_CCOSTO. Also, AC_CUENTASDIARIO is the
// beginning of that longer name, so the rewriting has to look at what follows the name.
const std::vector<Tabla> kTablas = {
    {"MA_CUENTAS", "SS_MA_CUENTAS"},
    {"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO"},
    {"MV_ASIENTOS", "SS_MV_ASIENTOS"},
    {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS"},
    {"V_TA_CAJAS", "SS_V_TA_CAJAS"},
    {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO"},
    {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO"},
};

// Must match the name of the test executable, which SinonimosObjeto checks. It has none of the
// exceptions that other programs have.
const QString kPrograma = QStringLiteral("dervola");

// The defaults are the case where everything is rewritten: a user who isn't an administrator, with
// confidentiality on. It calls the form that takes all its conditions as arguments, so these tests
// need no object or database.
QString Reescribe(const QString& texto, bool esAdmin = false, bool confidencialidad = true,
                  const QString& programa = kPrograma)
{
    return DB_Dll::SS_TSinonimos(texto, esAdmin, confidencialidad, programa);
}

// Cada tabla, escrita en minúsculas, con cada vecino que la reescritura acepta.
TEST(SinonimosReglas, CadaTablaConCadaVecinoPasaALaVistaEnMayusculas)
{
    for (const Tabla& t : kTablas) {
        // Text before and after the name. A blank or a parenthesis before it accepts a blank or a
        // dot after it; a comma only accepts the dot.
        std::vector<std::pair<QString, QString>> vecinos = {{" ", " "}, {"(", " "}, {" ", "."}, {"(", "."}, {",", "."}};
        if (t.tabla == "MA_CUENTAS")
            vecinos.push_back({"{", "."});
        for (const auto& [antes, despues] : vecinos) {
            // For example, "select a(ma_cuentas.codigo from x" becomes "select
            // a(SS_MA_CUENTAS.codigo from x": the view comes out in capitals and the rest keeps
            // its case.
            const QString texto = "select a" + antes + t.tabla.toLower() + despues + "codigo from x";
            SCOPED_TRACE(texto.toStdString());
            EXPECT_EQ(Reescribe(texto), "select a" + antes + t.vista + despues + "codigo from x");
        }
    }
}

// Lugares donde un nombre de tabla no se reescribe.
TEST(SinonimosReglas, NombresQueNoSeReescriben)
{
    // Each text fails on one of the neighbours, or has no table from the list. The name at the
    // end, for instance, has nothing after it, and a line break or a tab doesn't count as a blank.
    // The empty text comes back empty.
    const std::vector<QString> textos = {
        "SELECT * FROM MA_CUENTAS",                       // al final del texto
        "SELECT * FROM\r\nMA_CUENTAS WHERE 1 = 1",        // después de un fin de línea
        "SELECT * FROM\tMA_CUENTAS WHERE 1 = 1",          // después de un tabulador
        "SELECT * FROM [MA_CUENTAS] WHERE 1 = 1",         // entre corchetes
        "SELECT * FROM dbo.MA_CUENTAS WHERE 1 = 1",       // después del dueño
        "SELECT * FROM X,MA_CUENTAS WHERE 1 = 1",         // coma y blanco detrás
        "SELECT * FROM MA_CUENTASX WHERE 1 = 1",          // nombre más largo
        "SELECT {V_TA_CAJAS.CAJA} FROM X",                // la llave sólo vale para MA_CUENTAS
        "SELECT * FROM MA_CUENTAS_HIST WHERE 1 = 1",
        "UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'X'",
        "",
    };
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(Reescribe(texto), texto);
    }
}

TEST(SinonimosReglas, CasosDeAdministradorConfidencialidadYPrefijo)
{
    struct Caso
    {
        const char* nombre;
        bool esAdmin;
        bool confidencialidad;
        QString programa;
        QString texto;
        QString esperado;
    };
    // The order of the conditions shows in the results. An administrator only loses the prefix, in
    // any letter case. With confidentiality off, MV_ASIENTOS anywhere stops all the views, even
    // for MA_CUENTAS. Otherwise a prefixed name goes to its table while the same name without
    // prefix goes to the view, except MA_CUENTAS, which stays a table if the prefix appears
    // anywhere. The program name then exempts deposits or families, but not both.
    const std::vector<Caso> casos = {
        {"administrador: sólo se quita el prefijo", true, true, kPrograma,
         "SELECT * FROM @Admin_MA_CUENTAS C, V_TA_CAJAS K WHERE C.X IN (SELECT 1 FROM @ADMIN_MV_ASIENTOS )",
         "SELECT * FROM MA_CUENTAS C, V_TA_CAJAS K WHERE C.X IN (SELECT 1 FROM MV_ASIENTOS )"},
        {"confidencialidad apagada: un asiento deja todo sin vistas", false, false, kPrograma,
         "SELECT * FROM MV_ASIENTOS A INNER JOIN MA_CUENTAS C ON A.CUENTA = C.CUENTA ",
         "SELECT * FROM MV_ASIENTOS A INNER JOIN MA_CUENTAS C ON A.CUENTA = C.CUENTA "},
        {"confidencialidad apagada: MV_ASIENTOS dentro de otro nombre también", false, false, kPrograma,
         "SELECT * FROM @admin_mv_asientos A, MA_CUENTAS C ",
         "SELECT * FROM mv_asientos A, MA_CUENTAS C "},
        {"confidencialidad encendida: las dos tablas pasan a vistas", false, true, kPrograma,
         "SELECT * FROM MV_ASIENTOS A INNER JOIN MA_CUENTAS C ON A.CUENTA = C.CUENTA ",
         "SELECT * FROM SS_MV_ASIENTOS A INNER JOIN SS_MA_CUENTAS C ON A.CUENTA = C.CUENTA "},
        {"confidencialidad apagada sin asientos: se reescribe", false, false, kPrograma,
         "SELECT * FROM ma_cuentas WHERE cuenta = 'a' ", "SELECT * FROM SS_MA_CUENTAS WHERE cuenta = 'a' "},
        {"@admin_ en cualquier lugar deja MA_CUENTAS y deshace SS_MA_CUENTAS", false, true, kPrograma,
         "SELECT * FROM @admin_V_TA_FAMILIAS F, MA_CUENTAS C WHERE C.X IN (SELECT 1 FROM SS_MA_CUENTAS ) AND "
         "F.Y IN (SELECT 1 FROM V_TA_FAMILIAS )",
         "SELECT * FROM V_TA_FAMILIAS F, MA_CUENTAS C WHERE C.X IN (SELECT 1 FROM MA_CUENTAS ) AND "
         "F.Y IN (SELECT 1 FROM SS_V_TA_FAMILIAS )"},
        {"@Admin_MA_CUENTAS llega a la tabla", false, true, kPrograma,
         "SELECT CUENTA FROM @Admin_MA_CUENTAS WHERE X = 1", "SELECT CUENTA FROM MA_CUENTAS WHERE X = 1"},
        {"@Admin_V_TA_Cajas a la tabla y el calificador a la vista", false, true, kPrograma,
         "INSERT INTO @Admin_V_TA_Cajas (CAJA) SELECT V_TA_CAJAS.CAJA FROM X",
         "INSERT INTO V_TA_Cajas (CAJA) SELECT SS_V_TA_CAJAS.CAJA FROM X"},
        {"sin tablas ni prefijo queda igual", false, true, kPrograma, "SELECT * FROM TA_USUARIOS WHERE 1 = 1 ",
         "SELECT * FROM TA_USUARIOS WHERE 1 = 1 "},
        {"programa de stock: depósitos sin vista", false, true, "rx500fichastock",
         "SELECT * FROM V_TA_DEPOSITO D, V_TA_FAMILIAS F ",
         "SELECT * FROM V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F "},
        {"el otro programa de stock", false, true, "RX500INFSTOCK", "SELECT * FROM (V_TA_DEPOSITO.X) ",
         "SELECT * FROM (V_TA_DEPOSITO.X) "},
        {"programa del árbol de familias: familias sin vista", false, true, "RX500ARBOLFAM",
         "SELECT * FROM V_TA_DEPOSITO D, V_TA_FAMILIAS F ",
         "SELECT * FROM SS_V_TA_DEPOSITO D, V_TA_FAMILIAS F "},
        {"el otro programa hermano", false, true, "Rx500ListaPrecios", "SELECT * FROM V_TA_FAMILIAS ",
         "SELECT * FROM V_TA_FAMILIAS "},
        {"este programa: todo a vistas", false, true, kPrograma, "SELECT * FROM V_TA_DEPOSITO D, V_TA_FAMILIAS F ",
         "SELECT * FROM SS_V_TA_DEPOSITO D, SS_V_TA_FAMILIAS F "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Reescribe(c.texto, c.esAdmin, c.confidencialidad, c.programa), c.esperado);
    }
}

// La operación del objeto toma gEsAdmin, gConfidencialidad y el nombre del ejecutable.
class SinonimosObjeto : public EntornoDatos
{
};

TEST_F(SinonimosObjeto, UsaElAdministradorDelObjetoYLaConfidencialidadDelProceso)
{
    // The object takes the program name from the executable. Under one of the exempted names,
    // V_TA_DEPOSITO would stay a table and the expected text would be wrong.
    ASSERT_EQ(vb::App::EXEName(), kPrograma);
    DB_Dll db;
    const QString texto = QStringLiteral("SELECT * FROM MV_ASIENTOS A, @Admin_V_TA_CAJAS K, V_TA_DEPOSITO D ");

    // Process-wide value, so it is set before each group instead of relying on what an earlier
    // test left.
    gConfidencialidad = true;
    EXPECT_EQ(db.SS_TSinonimos(texto), "SELECT * FROM SS_MV_ASIENTOS A, V_TA_CAJAS K, SS_V_TA_DEPOSITO D ");
    // Only this value changes, and V_TA_DEPOSITO stays a table as well, because the statement
    // mentions MV_ASIENTOS.
    gConfidencialidad = false;
    EXPECT_EQ(db.SS_TSinonimos(texto), "SELECT * FROM MV_ASIENTOS A, V_TA_CAJAS K, V_TA_DEPOSITO D ");
    gConfidencialidad = true;
    // Confidentiality is on again, so the result without views can only come from the
    // administrator flag of the object.
    db.gEsAdmin = true;
    EXPECT_EQ(db.SS_TSinonimos(texto), "SELECT * FROM MV_ASIENTOS A, V_TA_CAJAS K, V_TA_DEPOSITO D ");
}

// Las vistas con los nombres que escribe la reescritura existen en la base.
TEST_F(SinonimosObjeto, LasSentenciasReescritasLeenLasVistasDeLaBase)
{
    ASSERT_NO_FATAL_FAILURE(AbrirPrincipalComoAdmin());
    // The connection was opened as administrator. Without lowering the flag the statements would
    // keep the tables and no view would be read.
    gDBPrincipal->gEsAdmin = false;
    gConfidencialidad = true;
    for (const Tabla& t : kTablas) {
        // The closing condition isn't filler: a name at the end of the text is not rewritten, so
        // something has to follow it.
        const QString sentencia = gDBPrincipal->SS_TSinonimos("SELECT COUNT(*) FROM " + t.tabla + " WHERE 1 = 1");
        SCOPED_TRACE(sentencia.toStdString());
        EXPECT_EQ(sentencia, "SELECT COUNT(*) FROM " + t.vista + " WHERE 1 = 1");
        // The count makes the database resolve the view, so a name that the rewriting produces but
        // the database lacks would fail here.
        ado::Recordset rs = gDBPrincipal->gCnn->Execute(sentencia);
        EXPECT_EQ(rs.State(), ado::adStateOpen);
        rs.Close();
    }
}

} // namespace
