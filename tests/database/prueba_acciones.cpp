// Sentencias de acción y guiones: EjecutaConsultaSQL y EjecutaConsultaRSQL.
#include "Entorno.h"
#include "ProveedorGrabador.h"

#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/App.h"

namespace {

using ui::Guion;

class Acciones : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        PrepararGrabador();
        ASSERT_NO_FATAL_FAILURE(AbrirPrincipalComoAdmin());
    }

    static QString UltimoTexto() { return Grabador().textos.isEmpty() ? QString() : Grabador().textos.last(); }

    static QString Descripcion(DB_Dll& db, const QString& caja)
    {
        return db
            .DatosTabla(QStringLiteral("@Admin_V_TA_CAJAS"), caja, QStringLiteral("Descripcion"),
                        QStringLiteral("IdCajas"), vb::Variant(8))
            .toString();
    }
};

// Vistas por usuario sólo para un guion que borra y crea sin DELETE ni "@ADMIN_";
// el prefijo se quita siempre. La variable de quien llama queda con el texto enviado.
TEST_F(Acciones, PreparaElTextoAntesDeEnviarlo)
{
    DB_Dll db;
    AbrirEnGrabador(db);
    struct Caso
    {
        bool admin;
        QString sentencia;
        QString enviada;
    };
    const QString guion = QStringLiteral("DROP VIEW VW_CAJAS\r\nGO\r\nCREATE VIEW VW_CAJAS AS SELECT IdCajas FROM V_TA_CAJAS \r\n");
    const std::vector<Caso> casos = {
        {false, "UPDATE MA_CUENTAS SET DESCRIPCION = DESCRIPCION WHERE CODIGO = 'x'",
         "UPDATE MA_CUENTAS SET DESCRIPCION = DESCRIPCION WHERE CODIGO = 'x'"},
        {false, "INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   9','CAJA 9')",
         "INSERT INTO V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   9','CAJA 9')"},
        {false, guion, "DROP VIEW VW_CAJAS\r\nGO\r\nCREATE VIEW VW_CAJAS AS SELECT IdCajas FROM SS_V_TA_CAJAS \r\n"},
        {true, guion, guion},
        {false, "drop view VW_DELETED create view VW_DELETED as select * from V_TA_CAJAS ",
         "drop view VW_DELETED create view VW_DELETED as select * from V_TA_CAJAS "},
        {false, "DROP VIEW VW_A CREATE VIEW VW_A AS SELECT * FROM @admin_V_TA_FAMILIAS, V_TA_CAJAS ",
         "DROP VIEW VW_A CREATE VIEW VW_A AS SELECT * FROM V_TA_FAMILIAS, V_TA_CAJAS "},
        {false, "UPDATE V_TA_CAJAS SET Descripcion = 'CREATED DROPDOWN' WHERE IdCajas = 'x'",
         "UPDATE SS_V_TA_CAJAS SET Descripcion = 'CREATED DROPDOWN' WHERE IdCajas = 'x'"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sentencia.toStdString());
        db.gEsAdmin = caso.admin;
        QString sentencia = caso.sentencia;
        long afectadas = 0;
        db.EjecutaConsultaSQL(sentencia, afectadas);
        EXPECT_EQ(sentencia, caso.enviada);
        EXPECT_EQ(UltimoTexto(), caso.enviada);
    }
    EXPECT_EQ(Descripcion(db, QStringLiteral("   9")), "CAJA 9");
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Acciones, FilasAfectadasYResultado)
{
    QString sentencia = QStringLiteral("UPDATE V_TA_CAJAS SET Descripcion = Descripcion");
    long afectadas = -7;
    gDBPrincipal->EjecutaConsultaSQL(sentencia, afectadas);
    EXPECT_EQ(afectadas, 3);

    ado::Recordset rs;
    sentencia = QStringLiteral("SELECT IdCajas FROM V_TA_CAJAS ORDER BY IdCajas");
    gDBPrincipal->EjecutaConsultaSQL(sentencia, afectadas, &rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Fields["IdCajas"].Value().toString(), "   1");
}

// Los errores no llegan a quien llama: quedan en la colección de la conexión principal.
TEST_F(Acciones, LosErroresQuedanEnLaColeccionPrincipal)
{
    struct Caso
    {
        const char* nombre;
        QString sentencia;
        long inyectado; // 0: el error propio de la sentencia
        long nativo;
    };
    const std::vector<Caso> casos = {
        {"clave duplicada", "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   1','OTRA')", 0, 2627},
        {"tabla inexistente", "UPDATE NO_EXISTE SET A = 1", 0, 208},
        // Un valor demasiado largo no se grabó: el error queda para quien llama.
        {"valor demasiado largo", "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   5','LARGA')", 8152, 8152},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ado::FallasGlobales().Limpiar();
        if (caso.inyectado)
            ado::FallasGlobales().FallarSentencia(caso.sentencia, caso.inyectado);
        QString sentencia = caso.sentencia;
        long afectadas = 0;
        EXPECT_NO_THROW(gDBPrincipal->EjecutaConsultaSQL(sentencia, afectadas));
        const ado::Errors& errores = gDBPrincipal->gCnn->Errors;
        ASSERT_GT(errores.Count(), 0);
        EXPECT_EQ(errores.Item(0).NativeError(), caso.nativo);
    }
    EXPECT_TRUE(Descripcion(gDBPrincipal(), QStringLiteral("   5")).isEmpty());
    EXPECT_EQ(Descripcion(gDBPrincipal(), QStringLiteral("   1")), "CAJA 1");
    EXPECT_TRUE(Guion().Cajas().empty());
}

// Tras una ejecución correcta, un aviso de valor truncado (8152) que quedó en la colección
// principal se borra: sólo con una o dos entradas y sin "TRANS" en el texto.
TEST_F(Acciones, TrasUnaEjecucionCorrectaSeBorraElAvisoDeValorTruncado)
{
    DB_Dll otro;
    AbrirEnGrabador(otro);
    struct Caso
    {
        const char* nombre;
        std::vector<long> nativos; // entradas de la colección principal antes de ejecutar
        QString sentencia;
        int quedan;
    };
    const QString actualiza = QStringLiteral("UPDATE V_TA_CAJAS SET Descripcion = Descripcion WHERE IdCajas = 'x'");
    const std::vector<Caso> casos = {
        {"una entrada", {8152}, actualiza, 0},
        {"dos entradas", {8152, 3621}, actualiza, 0},
        {"tres entradas", {8152, 3621, 3621}, actualiza, 3},
        {"otro nativo primero", {3621, 8152}, actualiza, 2},
        {"con TRANS en el texto", {8152},
         QStringLiteral("UPDATE V_TA_CAJAS SET Descripcion = 'TRANSPORTE' WHERE IdCajas = 'x'"), 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ado::Errors& principal = gDBPrincipal->gCnn->Errors;
        principal.Clear();
        for (long nativo : caso.nativos) {
            ado::DiagnosticoProveedor d;
            d.numero = -2147217900;
            d.descripcion = QStringLiteral("aviso");
            d.nativo = nativo;
            principal.Agregar(d);
        }
        QString sentencia = caso.sentencia;
        long afectadas = 0;
        otro.EjecutaConsultaSQL(sentencia, afectadas);
        EXPECT_EQ(otro.gCnn->Errors.Count(), 0);
        EXPECT_EQ(principal.Count(), caso.quedan);
    }
    EXPECT_TRUE(Guion().Cajas().empty());
}

// La falla de otro objeto no se ve en la colección principal.
TEST_F(Acciones, LaFallaDeOtroObjetoNoSeVeEnLaPrincipal)
{
    DB_Dll otro;
    AbrirEnGrabador(otro);
    QString sentencia = QStringLiteral("UPDATE NO_EXISTE SET A = 1");
    long afectadas = 0;
    otro.EjecutaConsultaSQL(sentencia, afectadas);
    EXPECT_EQ(gDBPrincipal->gCnn->Errors.Count(), 0);
    ASSERT_GT(otro.gCnn->Errors.Count(), 0);
    EXPECT_EQ(otro.gCnn->Errors.Item(0).NativeError(), 208);
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Acciones, EnlacePerdidoReconectaYEjecuta)
{
    gDBPrincipal->gCnn->Fallas().PerderEnlace();
    QString sentencia = QStringLiteral("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   6','SEIS')");
    long afectadas = 0;
    gDBPrincipal->EjecutaConsultaSQL(sentencia, afectadas);
    EXPECT_EQ(afectadas, 1);
    EXPECT_EQ(gDBPrincipal->gCnn->Errors.Count(), 0);
    EXPECT_EQ(Descripcion(gDBPrincipal(), QStringLiteral("   6")), "SEIS");
    EXPECT_TRUE(Guion().Cajas().empty());
}

// Con "TRANS" en cualquier lugar del texto no se reconecta: el error queda.
TEST_F(Acciones, ConTransEnElTextoNoReconecta)
{
    for (const QString& texto : {QStringLiteral("BEGIN TRANSACTION"),
                                 QStringLiteral("INSERT INTO TRANSPORTES (ID) VALUES (1)")}) {
        SCOPED_TRACE(texto.toStdString());
        gDBPrincipal->gCnn->Fallas().PerderEnlace();
        const long tiempoComando = gDBPrincipal->gCnn->CommandTimeout();
        QString sentencia = texto;
        long afectadas = 0;
        gDBPrincipal->EjecutaConsultaSQL(sentencia, afectadas);
        ASSERT_GT(gDBPrincipal->gCnn->Errors.Count(), 0);
        EXPECT_EQ(gDBPrincipal->gCnn->Errors.Item(0).NativeError(), 11);
        EXPECT_EQ(gDBPrincipal->gCnn->CommandTimeout(), tiempoComando); // no se reabrió
        EXPECT_TRUE(gDBPrincipal->gCnn->Fallas().enlacePerdido);
        gDBPrincipal->gCnn->Fallas().Limpiar();
    }
    EXPECT_TRUE(Guion().Cajas().empty());
}

// En Oracle el guion va al ejecutor de guiones: LRCS no se toca, las filas se suman y
// el texto queda vacío tras una ejecución completa.
TEST_F(Acciones, EnOracleUsaElEjecutorDeGuiones)
{
    DB_Dll db;
    AbrirEnGrabador(db, CadenaGrabadorOracle());
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CAJAS"), rs, nullptr, ado::adOpenForwardOnly,
                      ado::adLockReadOnly, ado::adCmdUnspecified, false);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    Grabador().textos.clear();

    QString sentencia = QStringLiteral(
        "BEGIN TRANSACTION\r\nINSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   7','SIETE')\r\nGO\r\n"
        "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   8','OCHO')\r\nCOMMIT TRANSACTION");
    long afectadas = 5;
    db.EjecutaConsultaSQL(sentencia, afectadas, &rs);
    EXPECT_TRUE(sentencia.isEmpty());
    EXPECT_EQ(afectadas, 7);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Source(), "SELECT * FROM V_TA_CAJAS");
    ASSERT_FALSE(Grabador().textos.isEmpty());
    EXPECT_EQ(Grabador().textos.first(), "<BeginTrans>");
    EXPECT_EQ(Grabador().textos.last(), "<CommitTrans>");
    EXPECT_EQ(Grabador().textos.filter(QStringLiteral("INSERT INTO")).size(), 2);
    EXPECT_EQ(Descripcion(gDBPrincipal(), QStringLiteral("   8")), "OCHO");
    EXPECT_TRUE(Guion().Cajas().empty());
}

// ---- Base remota ----

TEST_F(Acciones, RemotaSinConexionAvisaYNoEjecuta)
{
    gDBRemota->gConnString = CadenaGrabador();
    ado::DiagnosticoProveedor falla;
    falla.numero = -2147217843;
    falla.descripcion = QStringLiteral("Login failed for user 'DERVOLA'.");
    Grabador().falloApertura = falla;
    Guion().EsperarMsgBox(ui::vbAbort).Titulo(QStringLiteral("Error")).Contiene(QStringLiteral(" en AsegurarConexion."));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("No hay conexión con el servidor. Intentá de nuevo en unos segundos."))
        .Estilo(ui::vbExclamation)
        .Titulo(vb::App::Title());
    QString sentencia = QStringLiteral("UPDATE V_TA_TPV SET ESTADO = 1");
    long afectadas = 0;
    gDBRemota->EjecutaConsultaRSQL(sentencia, afectadas);
    EXPECT_TRUE(Grabador().textos.isEmpty());
    EXPECT_TRUE(Guion().Pendientes().isEmpty());
}

TEST_F(Acciones, RemotaAvisaLosErroresQueNoSonDeLaSentencia)
{
    AbrirEnGrabador(gDBRemota());
    struct Caso
    {
        const char* nombre;
        QString sentencia;
        long nativo;
        bool caja;
    };
    const std::vector<Caso> casos = {
        {"conversión", "UPDATE V_TA_CAJAS SET Descripcion = 'A' WHERE IdCajas = 'x'", 245, true},
        {"con TRANS", "UPDATE V_TA_CAJAS SET Descripcion = 'TRANS' WHERE IdCajas = 'x'", 245, false},
        {"integridad", "UPDATE V_TA_CAJAS SET Descripcion = 'B' WHERE IdCajas = 'x'", 2627, false},
        {"texto del comando", "UPDATE V_TA_CAJAS SET Descripcion = 'C' WHERE IdCajas = 'x'", 207, false},
        {"valor demasiado largo", "UPDATE V_TA_CAJAS SET Descripcion = 'D' WHERE IdCajas = 'x'", 8152, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Guion().Limpiar();
        ado::FallasGlobales().Limpiar();
        ado::FallasGlobales().FallarSentencia(caso.sentencia, caso.nativo, QStringLiteral("falla de prueba"));
        if (caso.caja)
            Guion()
                .EsperarMsgBox(ui::vbOK)
                .Texto(QStringLiteral("falla de prueba"))
                .Estilo(ui::vbCritical)
                .Titulo(QStringLiteral("Aviso al operador!!!"));
        QString sentencia = caso.sentencia;
        long afectadas = 0;
        gDBRemota->EjecutaConsultaRSQL(sentencia, afectadas);
        EXPECT_TRUE(Guion().Pendientes().isEmpty());
        EXPECT_EQ(Guion().Cajas().size(), caso.caja ? 1u : 0u);
        ASSERT_GT(gDBRemota->gCnn->Errors.Count(), 0);
        EXPECT_EQ(gDBRemota->gCnn->Errors.Item(0).NativeError(), caso.nativo);
    }
}

} // namespace
