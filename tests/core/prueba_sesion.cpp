// Fila de Control_Acceso de cada ingreso.
#include "tests/database/Entorno.h"

#include "core/ModSesion.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/Cadenas.h"

#include <QDir>

#include <vector>

namespace {

using ui::Guion;

// Each test prepares users, tasks or the SQL login, calls RegistraIngresoTarea and reads the
// stored rows back through Filas. The main connection has to be open before either of them runs.
class Sesion : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        DesviarTemp();
        ASSERT_NO_FATAL_FAILURE(AbrirPrincipal());
        // A fixed clock makes the stored time predictable: 5 March 2024 14:07:41 is saved as
        // "05/03/24 14:07", day first and without the seconds.
        vb::FijarAhora(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 41)));
        // The row keeps the machine name trimmed and in upper case, so the expected value is
        // prepared the same way.
        m_maquina = vb::UCase(vb::Trim(gEquipo->NombreEquipo()));
    }

    struct Fila
    {
        QString maquina, usuario, formulario, tarea, ingreso, nombreUsuario;
    };

    // Rows come back in ID order, copied as text, so the tests can compare them after the
    // recordset is gone.
    static std::vector<Fila> Filas()
    {
        std::vector<Fila> filas;
        ado::Recordset rs = Cnn().Execute(QStringLiteral(
            "SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario FROM Control_Acceso ORDER BY ID"));
        for (; !rs.EOF(); rs.MoveNext()) {
            // Reads from the recordset's current row, so all six fields have to be taken before
            // MoveNext.
            auto texto = [&](const char* c) { return gUtil->ValorNoNulo(rs.Fields[c].Value()).toString(); };
            filas.push_back({texto("Maquina"), texto("Usuario"), texto("Formulario"), texto("Tarea"), texto("Ingreso"),
                             texto("NombreUsuario")});
        }
        return filas;
    }

    QString m_maquina;
};

// La tarea "Clientes activos" tiene un proceso que nombra a este programa.
TEST_F(Sesion, LaTareaDelMenuQueNombraAlPrograma)
{
    // The task is stored for CONSULTOR while the session user is "Consultor"; the match must
    // ignore case.
    Cnn().Execute(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, SISTEMA, TAREA) VALUES ('CONSULTOR', 'RX500PR', 'D01709901')"));
    gUsuarioSistema = QStringLiteral("Consultor");
    RegistraIngresoTarea();
    // A null name must behave like a call without arguments: both rows carry the same form and
    // task.
    RegistraIngresoTarea(QString());
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 2u); // una fila por llamada
    for (const Fila& f : filas) {
        EXPECT_EQ(f.maquina, m_maquina);
        EXPECT_EQ(f.usuario, "CONSULTOR");
        EXPECT_EQ(f.formulario, "DERVOLA");
        EXPECT_EQ(f.tarea, "CLIENTES ACTIVOS");
        EXPECT_EQ(f.ingreso, "05/03/24 14:07");
        // Usuario is stored in upper case, while NombreUsuario keeps the spelling of the session.
        EXPECT_EQ(f.nombreUsuario, "Consultor");
    }
    EXPECT_TRUE(Guion().Cajas().empty());
}

// Sin tarea: el ejecutable con el inicio de sesión de la base (convención o instalación) o el del
// supervisor; si no, vacía.
TEST_F(Sesion, SinTareaSegunElInicioDeSesionSQL)
{
    struct Caso
    {
        QString loginSQL;
        QString loginInstalacion; // el de RX500pr.INI para la base; vacío: ninguno
        QString tarea;
    };
    // The login is compared without regard to case, so "Servicio" matches the SERVICIO of the INI
    // file. An INI entry alone is not enough: in the last case OTRO does not match it and the task
    // stays empty.
    const std::vector<Caso> casos = {
        {"DERVOLA", "", "DERVOLA"},
        {"dervola", "", "DERVOLA"},
        {"SUPERVISOR CORVANE DX", "", "DERVOLA"},
        {"OTRO", "", ""},
        {"Servicio", "SERVICIO", "DERVOLA"},
        {"OTRO", "SERVICIO", ""},
    };
    const QString ini = QDir(Programa()).filePath(QStringLiteral("RX500pr.INI"));
    for (const auto& caso : casos) {
        SCOPED_TRACE((caso.loginSQL + " / " + caso.loginInstalacion).toStdString());
        // Removed on each pass so that a login written for one case cannot decide the next.
        QFile::remove(ini);
        if (!caso.loginInstalacion.isEmpty())
            vb::GrabarIni(ini, QStringLiteral("LoginSQL"), QStringLiteral("DERVOLA_Usuario"), caso.loginInstalacion);
        // Without this the rows of earlier passes would pile up and filas[0] would belong to the
        // first case.
        Cnn().Execute(QStringLiteral("DELETE FROM Control_Acceso"));
        // VISITA gets no task from the menu, as the empty results show, so the SQL login alone
        // decides the outcome.
        gUsuarioSistema = QStringLiteral("VISITA");
        gDBPrincipal->gUsuario = caso.loginSQL;
        RegistraIngresoTarea();
        const auto filas = Filas();
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(filas[0].usuario, "VISITA");
        EXPECT_EQ(filas[0].tarea, caso.tarea);
    }
}

TEST_F(Sesion, UnUsuarioVacioTomaElDelInicioDeSesionSQL)
{
    // No session user is set here. The call takes the SQL login instead and writes it back to
    // gUsuarioSistema, not just to the row.
    gDBPrincipal->gUsuario = QStringLiteral("OTRO");
    RegistraIngresoTarea();
    EXPECT_EQ(gUsuarioSistema, "OTRO");
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].usuario, "OTRO");
    EXPECT_EQ(filas[0].nombreUsuario, "OTRO");
    EXPECT_EQ(filas[0].tarea, "");
}

// La comilla del nombre no cambia la búsqueda y se guarda tal cual.
TEST_F(Sesion, UnUsuarioConComilla)
{
    Cnn().Execute(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, SISTEMA, TAREA) VALUES ('O''Neil ', 'RX500PR', 'D01709901')"));
    // OTRO is a login that yields an empty task, so "CLIENTES ACTIVOS" below can only come from
    // the lookup by user name.
    gDBPrincipal->gUsuario = QStringLiteral("OTRO");
    gUsuarioSistema = QStringLiteral("O'Neil ");
    RegistraIngresoTarea();
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 1u);
    // From "O'Neil " the Usuario column gets the trimmed upper-case form, while NombreUsuario
    // keeps the final blank.
    EXPECT_EQ(filas[0].usuario, "O'NEIL");
    EXPECT_EQ(filas[0].nombreUsuario, "O'Neil ");
    EXPECT_EQ(filas[0].tarea, "CLIENTES ACTIVOS");
}

// Programas hermanos: con otro nombre, sin tarea, con una tarea fija o sin fila.
TEST_F(Sesion, ProgramasHermanos)
{
    // "Articulos2" is recorded as ARTICULOS, so the menu process must carry that name for its task
    // to be found.
    Cnn().Execute(QStringLiteral("UPDATE TA_MENU SET PROCESO = 'shell:ARTICULOS' WHERE CLAVE = 'D010160'"));
    struct Caso
    {
        QString formulario;
        bool fila;
        QString guardado;
        QString tarea;
    };
    // Names are stored in upper case. A name with no rule of its own, such as "Otro Programa",
    // still gets a row, with the executable's name as task.
    const std::vector<Caso> casos = {
        {"Articulos2", true, "ARTICULOS", "VENDEDORES"},
        {"mapas", true, "MAPAS", ""},
        {"ACUMULADOR", true, "ACUMULADOR", "ACUMULADOS"},
        {"Respaldo", false, "", ""},
        {"Otro Programa", true, "OTRO PROGRAMA", "DERVOLA"},
    };
    gUsuarioSistema = QStringLiteral("ADMIN");
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.formulario.toStdString());
        Cnn().Execute(QStringLiteral("DELETE FROM Control_Acceso"));
        QString formulario = caso.formulario;
        RegistraIngresoTarea(formulario);
        // The name is passed as a variable and must come back untouched, even when another one is
        // stored, as with "Articulos2".
        EXPECT_EQ(formulario, caso.formulario);
        const auto filas = Filas();
        // Respaldo must leave no row at all. The assertion also protects the access to filas[0]
        // below.
        ASSERT_EQ(filas.size(), caso.fila ? 1u : 0u);
        if (caso.fila) {
            EXPECT_EQ(filas[0].formulario, caso.guardado);
            EXPECT_EQ(filas[0].tarea, caso.tarea);
        }
    }
}

// Una grabación que falla se avisa y se registra; el ingreso sigue.
TEST_F(Sesion, UnaFallaAlGrabarNoDetieneElIngreso)
{
    gUsuarioSistema = QStringLiteral("ADMIN");
    // Makes only the insert into Control_Acceso fail, with SQL Server's truncation error. The
    // insert into AUX_ERR and the later reads still work.
    Cnn().Fallas().FallarSentencia(QStringLiteral("INSERT INTO Control_Acceso"), 8152);
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("8152 : String or binary data would be truncated.\r\n"))
        .Titulo(QStringLiteral("Aviso al Operador!"));
    RegistraIngresoTarea();
    EXPECT_TRUE(Filas().empty());
    // The failure leaves its number and the full statement in AUX_ERR, although the access row
    // itself is missing.
    ado::Recordset rs = Cnn().Execute(QStringLiteral("SELECT Error, sql FROM AUX_ERR"));
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs.Fields["Error"].Value().toInt(), 8152);
    EXPECT_TRUE(rs.Fields["sql"].Value().toString().contains(
        QStringLiteral("INSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario) VALUES ('")));
}

} // namespace
