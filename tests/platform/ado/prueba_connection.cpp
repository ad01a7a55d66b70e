// Conexión: apertura por cadena, lotes con errores por sentencia, transacciones,
// listas de esquema y fallas provocadas.
#include "BaseDePrueba.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

using prueba::BaseDePrueba;
using prueba::ErrorDe;

class ConexionAdo : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        Crear("CREATE TABLE MV_ASIENTOS (NUMERO INT PRIMARY KEY, DETALLE VARCHAR(30) NOT NULL COLLATE NOCASE,"
              " IMPORTE MONEY, FECHA DATETIME, CUENTA CHAR(8) REFERENCES MA_CUENTAS(CUENTA));"
              "CREATE TABLE MA_CUENTAS (CUENTA CHAR(8) PRIMARY KEY, NOMBRE NVARCHAR(40), BAJA BIT DEFAULT (0),"
              " SALDO NUMERIC(18,2), TIPO NCHAR(1), NOTAS TEXT);"
              "INSERT INTO MA_CUENTAS (CUENTA, NOMBRE) VALUES ('1101', 'Caja');"
              "CREATE VIEW V_MA_CUENTAS AS SELECT CUENTA, NOMBRE FROM MA_CUENTAS WHERE BAJA = 0;");
    }

    long Contar(const char* tabla)
    {
        return Leer(QByteArray("SELECT count(*) FROM ").append(tabla).constData()).front().toLong();
    }
};

TEST_F(ConexionAdo, AbreYCierraConLosErroresDeEstado)
{
    auto cn = ado::Connection::Crear();
    EXPECT_EQ(cn->State(), ado::adStateClosed);
    EXPECT_EQ(ErrorDe([&] { cn->Close(); }), 3704);
    EXPECT_EQ(ErrorDe([&] { cn->Execute("SELECT 1"); }), 3709);
    EXPECT_EQ(ErrorDe([&] { cn->BeginTrans(); }), 3704);
    cn->ConnectionTimeout(3);
    cn->CursorLocation(ado::adUseClient);
    cn->ConnectionString(Cadena());
    cn->Open("", "", "", ado::adOptionUnspecified);
    EXPECT_EQ(cn->State(), ado::adStateOpen);
    EXPECT_EQ(cn->Provider(), "SQLOLEDB");
    EXPECT_EQ(ErrorDe([&] { cn->Open(Cadena()); }), 3705);
    EXPECT_EQ(ErrorDe([&] { cn->ConnectionString("x"); }), 3705);
    cn->CommandTimeout(45);
    cn->IsolationLevel(ado::adXactReadUncommitted);
    cn->DefaultDatabase("DEMO");
    EXPECT_EQ(cn->DefaultDatabase(), "DEMO");
    EXPECT_EQ(cn->CommandTimeout(), 45);
    cn->Close();
    EXPECT_EQ(cn->State(), ado::adStateClosed);
    EXPECT_EQ(cn->ConnectionString(), Cadena());
}

TEST_F(ConexionAdo, ElNombreDeLaBaseSeBuscaComoArchivoDbEnLaCarpetaDelPrograma)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(QFile::copy(m_ruta, carpeta.filePath("Demo.DB")));
    qputenv("DERVOLA_HOME", carpeta.path().toUtf8());
    auto cn = ado::Connection::Crear();
    cn->Open("Provider=SQLOLEDB;SERVER= SQLite ;Database=DEMO;UId=sa;Pwd=;");
    EXPECT_EQ(cn->Execute("SELECT count(*) FROM MA_CUENTAS").Fields[0].Value().toInt(), 1);
    cn->Close();

    EXPECT_EQ(ErrorDe([&] { cn->Open("Provider=SQLOLEDB;Server=sqlite;Database=NOEXISTE;UId=sa;Pwd=;"); }),
              ado::hrErrorNoEspecificado);
    ASSERT_EQ(cn->Errors.Count(), 1);
    EXPECT_EQ(cn->Errors[0].NativeError(), 4060);
    EXPECT_EQ(cn->Errors[0].Description(),
              QStringLiteral("No se encuentra la base de datos \"NOEXISTE\": en la carpeta %1 no está el archivo "
                             "NOEXISTE.db.")
                  .arg(QDir::toNativeSeparators(carpeta.path())));
    EXPECT_EQ(cn->State(), ado::adStateClosed);
    qunsetenv("DERVOLA_HOME");
}

TEST_F(ConexionAdo, UnaBasePorNombreEsSoloElArchivoDbDeLaCarpetaDelPrograma)
{
    // Archivos de la carpeta del programa ("" = una base de prueba; otro texto = ese contenido).
    struct Caso
    {
        QStringList archivos;
        QString base;
        QString descripcion; // "" = abre
    };
    const QString kEjecutable = QStringLiteral("\x7f" "ELF binario");
    const QList<Caso> casos = {
        {{"DERVOLA"}, "DERVOLA",
         "No se encuentra la base de datos \"DERVOLA\": en la carpeta %1 no está el archivo DERVOLA.db "
         "(\"DERVOLA\" no es una base de datos)."},
        {{"dervola"}, "DERVOLA",
         "No se encuentra la base de datos \"DERVOLA\": en la carpeta %1 no está el archivo DERVOLA.db "
         "(\"dervola\" no es una base de datos)."},
        {{"dervola", "Dervola.DB"}, "DERVOLA", ""},
        {{"Demo.db"}, "demo.DB", ""},
        {{"OTRA.db"}, "DERVOLA",
         "No se encuentra la base de datos \"DERVOLA\": en la carpeta %1 no está el archivo DERVOLA.db."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivos.join(',').toStdString() + " / " + c.base.toStdString());
        QTemporaryDir carpeta;
        for (const QString& nombre : c.archivos) {
            if (nombre.endsWith(".db", Qt::CaseInsensitive)) {
                ASSERT_TRUE(QFile::copy(m_ruta, carpeta.filePath(nombre)));
            } else {
                QFile f(carpeta.filePath(nombre));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(kEjecutable.toLatin1());
            }
        }
        qputenv("DERVOLA_HOME", carpeta.path().toUtf8());
        auto cn = ado::Connection::Crear();
        const QString cadena = "Provider=SQLOLEDB;Server=sqlite;Database=" + c.base + ";UId=sa;Pwd=;";
        if (c.descripcion.isEmpty()) {
            cn->Open(cadena);
            EXPECT_EQ(cn->Execute("SELECT count(*) FROM MA_CUENTAS").Fields[0].Value().toInt(), 1);
        } else {
            EXPECT_EQ(ErrorDe([&] { cn->Open(cadena); }), ado::hrErrorNoEspecificado);
            ASSERT_EQ(cn->Errors.Count(), 1);
            EXPECT_EQ(cn->Errors[0].NativeError(), 4060);
            EXPECT_EQ(cn->Errors[0].Description(), c.descripcion.arg(carpeta.path()));
            EXPECT_EQ(cn->State(), ado::adStateClosed);
        }
        qunsetenv("DERVOLA_HOME");
    }
}

TEST_F(ConexionAdo, UnaSentenciaQuePasaDelTiempoDelComandoSeInterrumpe)
{
    // Consultas sin fin, por Execute y por Recordset.Open.
    struct Caso
    {
        const char* sentencia;
        bool recordset;
    };
    const Caso casos[] = {
        {"WITH c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c", false},
        {"WITH c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c", true},
        {"BEGIN TRANSACTION\rUPDATE MA_CUENTAS SET SALDO = (WITH c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
         "SELECT count(*) FROM c)\rCOMMIT TRANSACTION", false},
    };
    auto cn = Abrir();
    cn->CommandTimeout(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sentencia);
        QElapsedTimer reloj;
        reloj.start();
        const long numero = ErrorDe([&] {
            if (c.recordset) {
                ado::Recordset rs;
                rs.Open(c.sentencia, cn);
            } else {
                cn->Execute(c.sentencia);
            }
        });
        EXPECT_LT(reloj.elapsed(), 5000);
        EXPECT_GE(reloj.elapsed(), 900);
        EXPECT_EQ(numero, ado::hrTiempoAgotado);
        ASSERT_GE(cn->Errors.Count(), 1);
        EXPECT_EQ(cn->Errors[0].Number(), ado::hrTiempoAgotado);
        EXPECT_EQ(cn->Errors[0].Description(), "Query timeout expired");
        EXPECT_EQ(cn->Errors[0].SQLState(), "HYT00");
        // La conexión sigue: una consulta normal corre y nada quedó a medias.
        EXPECT_EQ(cn->Execute("SELECT count(*) FROM MA_CUENTAS WHERE SALDO IS NULL").Fields[0].Value().toInt(), 1);
    }
}

TEST_F(ConexionAdo, LaCadenaSeLeeSinDistinguirMayusculasNiBlancosEnLasClaves)
{
    const ado::CadenaConexion c("PROVIDER=SQLOLEDB;Server=sqlite;Database =C:\\datos;UId=sa;Pwd={a;b}};c};"
                                "Connect Timeout=5;");
    EXPECT_EQ(c.Proveedor(), "SQLOLEDB");
    EXPECT_EQ(c.Servidor(), "sqlite");
    EXPECT_EQ(c.Base(), "C:\\datos");
    EXPECT_EQ(c.Usuario(), "sa");
    EXPECT_EQ(c.Clave(), "a;b};c");
    EXPECT_EQ(c.TiempoConexion(15), 5);
    EXPECT_TRUE(ado::EsCadenaSQLite(c));
    EXPECT_FALSE(ado::EsCadenaSQLite(ado::CadenaConexion("PROVIDER=SQLOLEDB;Server=SRV01\\SQL;Database=X;")));
    EXPECT_FALSE(ado::EsCadenaSQLite(ado::CadenaConexion("Provider=OraOLEDB.Oracle.1;Data Source=sqlite;")));
    EXPECT_FALSE(c.TextoSinClave().contains("a;b"));
}

// Un valor citado vuelve entero al leer la cadena y no agrega atributos.
TEST_F(ConexionAdo, UnValorCitadoNoAgregaAtributos)
{
    struct Caso { const char* valor; const char* escrito; };
    const Caso casos[] = {
        {"simple", "simple"},
        {"a;Database=otra", "\"a;Database=otra\""},
        {"\"con\"comillas", "\"\"\"con\"\"comillas\""},
        {"{llave", "\"{llave\""},
        {" 'apostrofo", "\" 'apostrofo\""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor);
        const QString escrito = ado::CitarValorCadena(QString::fromUtf8(caso.valor));
        EXPECT_EQ(escrito, QString::fromUtf8(caso.escrito));
        const ado::CadenaConexion c("Server=sqlite;Pwd=" + escrito + ";Database=buena;");
        EXPECT_EQ(c.Clave().trimmed(), QString::fromUtf8(caso.valor).trimmed());
        EXPECT_EQ(c.Base(), "buena");
    }
}

TEST_F(ConexionAdo, UnLoteConUnaSentenciaQueFallaCorreLasDemasYDejaElError)
{
    auto cn = Abrir();
    long afectados = 0;
    const long numero = ErrorDe([&] {
        cn->Execute("INSERT INTO MV_ASIENTOS (NUMERO, DETALLE) VALUES (1, 'uno')\r"
                    "INSERT INTO NOEXISTE (A) VALUES (2)\r"
                    "INSERT INTO MV_ASIENTOS (NUMERO, DETALLE) VALUES (3, 'tres')\r",
                    afectados);
    });
    EXPECT_EQ(numero, ado::hrTablaInexistente);
    ASSERT_EQ(cn->Errors.Count(), 1);
    EXPECT_EQ(cn->Errors[0].NativeError(), 208);
    EXPECT_EQ(cn->Errors[0].SQLState(), "42S02");
    EXPECT_EQ(cn->Errors[0].Description(), "Invalid object name 'NOEXISTE'.");
    EXPECT_EQ(cn->Errors[0].Source(), "Microsoft OLE DB Provider for SQL Server");
    EXPECT_EQ(cn->Errors.Item(0).Number(), ado::hrTablaInexistente);
    EXPECT_EQ(ErrorDe([&] { cn->Errors.Item(1); }), 3265);
    EXPECT_EQ(afectados, 2);
    EXPECT_EQ(Leer("SELECT NUMERO FROM MV_ASIENTOS ORDER BY NUMERO"), QStringList({"1", "3"}));
    cn->Errors.Clear();
    EXPECT_EQ(cn->Errors.Count(), 0);
    // Dos sentencias que fallan: una entrada por cada una, en orden.
    EXPECT_EQ(ErrorDe([&] { cn->Execute("SELECT NADA FROM MA_CUENTAS\rINSERT INTO OTRA (A) VALUES (2)", afectados); }),
              ado::hrErrorTextoComando);
    ASSERT_EQ(cn->Errors.Count(), 2);
    EXPECT_EQ(cn->Errors[0].NativeError(), 207);
    EXPECT_EQ(cn->Errors[1].NativeError(), 208);
    EXPECT_EQ(cn->Errors[1].Description(), "Invalid object name 'OTRA'.");

    // La operación siguiente limpia Errors.
    cn->Execute("UPDATE MV_ASIENTOS SET DETALLE = 'x'", afectados);
    EXPECT_EQ(cn->Errors.Count(), 0);
    EXPECT_EQ(afectados, 2);
}

struct CasoError
{
    const char* sentencia;
    long numero;
    long nativo;
    const char* descripcion;
};

TEST_F(ConexionAdo, LosErroresDeSQLiteLlevanLosNumerosDeSqlServer)
{
    const CasoError casos[] = {
        {"INSERT INTO MA_CUENTAS (CUENTA) VALUES ('1101')", ado::hrIntegridad, 2627,
         "Violation of PRIMARY KEY constraint 'PK_MA_CUENTAS'. Cannot insert duplicate key in object 'dbo.MA_CUENTAS'."},
        {"INSERT INTO MV_ASIENTOS (NUMERO) VALUES (5)", ado::hrIntegridad, 515,
         "Cannot insert the value NULL into column 'DETALLE', table 'MV_ASIENTOS'; column does not allow nulls. INSERT fails."},
        {"INSERT INTO MV_ASIENTOS (NUMERO, DETALLE, CUENTA) VALUES (6, 'x', '9999')", ado::hrIntegridad, 547,
         "The INSERT statement conflicted with the FOREIGN KEY constraint."},
        {"SELECT NOEXISTE FROM MA_CUENTAS", ado::hrErrorTextoComando, 207, "Invalid column name 'NOEXISTE'."},
        {"SELECT * FROM NOEXISTE", ado::hrTablaInexistente, 208, "Invalid object name 'NOEXISTE'."},
    };
    auto cn = Abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentencia);
        EXPECT_EQ(ErrorDe([&] { cn->Execute(c.sentencia); }), c.numero);
        ASSERT_EQ(cn->Errors.Count(), 1);
        EXPECT_EQ(cn->Errors[0].NativeError(), c.nativo);
        EXPECT_EQ(cn->Errors[0].Description(), c.descripcion);
    }
}

TEST_F(ConexionAdo, ExecuteDevuelveElResultadoYLasFilasAfectadas)
{
    auto cn = Abrir();
    long afectados = -5;
    ado::Recordset rs = cn->Execute("SELECT CUENTA, NOMBRE FROM MA_CUENTAS", afectados);
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Fields["nombre"].Value().toString(), "Caja");
    EXPECT_EQ(afectados, -1);
    rs = cn->Execute("INSERT INTO MA_CUENTAS (CUENTA) VALUES ('2'); INSERT INTO MA_CUENTAS (CUENTA) VALUES ('3')",
                     afectados);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_EQ(afectados, 2);
}

TEST_F(ConexionAdo, RollbackEnElLoteYRollbackTransDeshacen)
{
    auto cn = Abrir();
    EXPECT_EQ(ErrorDe([&] {
                  cn->Execute("BEGIN TRANSACTION \r\rINSERT INTO MA_CUENTAS (CUENTA) VALUES ('2')\r"
                              "INSERT INTO MA_CUENTAS (CUENTA) VALUES ('1101')\r");
              }),
              ado::hrIntegridad);
    cn->Execute("ROLLBACK TRANSACTION");
    EXPECT_EQ(Contar("MA_CUENTAS"), 1);

    // Todo en un mismo texto: lo que corrió entre BEGIN y ROLLBACK no queda.
    cn->Execute("BEGIN TRANSACTION\r\nINSERT INTO MA_CUENTAS (CUENTA) VALUES ('8')\r\n"
                "UPDATE MA_CUENTAS SET NOMBRE = 'otra' WHERE CUENTA = '1101'\r\nROLLBACK TRANSACTION");
    EXPECT_EQ(Leer("SELECT CUENTA, NOMBRE FROM MA_CUENTAS"), QStringList({"1101|Caja"}));

    cn->Execute("BEGIN TRANSACTION\rINSERT INTO MA_CUENTAS (CUENTA) VALUES ('2')\rCOMMIT TRANSACTION");
    EXPECT_EQ(Contar("MA_CUENTAS"), 2);

    EXPECT_EQ(cn->BeginTrans(), 1);
    cn->Execute("DELETE FROM MA_CUENTAS WHERE CUENTA = '2'");
    cn->RollbackTrans();
    EXPECT_EQ(Contar("MA_CUENTAS"), 2);

    cn->BeginTrans();
    cn->Execute("DELETE FROM MA_CUENTAS WHERE CUENTA = '2'");
    cn->CommitTrans();
    EXPECT_EQ(Contar("MA_CUENTAS"), 1);

    EXPECT_EQ(ErrorDe([&] { cn->CommitTrans(); }), ado::hrSinTransaccion);
    EXPECT_EQ(ErrorDe([&] { cn->Execute("ROLLBACK TRANSACTION"); }), ado::hrErrorTextoComando);
    EXPECT_EQ(cn->Errors[0].NativeError(), 3903);
}

TEST_F(ConexionAdo, RecordsetEscritoDentroDeUnaTransaccionSeDeshaceConElla)
{
    auto cn = Abrir();
    cn->BeginTrans();
    ado::Recordset rs;
    rs.Open("SELECT * FROM MA_CUENTAS WHERE 1 = 0", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.AddNew();
    rs.Fields["CUENTA"] = vb::Variant("77");
    rs.Update();
    EXPECT_TRUE(rs.Fields["BAJA"].Value().type() == vb::vbBoolean);
    cn->RollbackTrans();
    EXPECT_EQ(Contar("MA_CUENTAS"), 1);
}

TEST_F(ConexionAdo, FechasYMonedaSeGuardanEnElFormatoDeLaBase)
{
    auto cn = Abrir();
    ado::Recordset rs;
    rs.Open("SELECT NUMERO, FECHA, IMPORTE, DETALLE FROM MV_ASIENTOS WHERE 1 = 0", cn, ado::adOpenDynamic,
            ado::adLockOptimistic);
    rs.AddNew();
    rs.Fields["NUMERO"] = vb::Variant(1);
    rs.Fields["DETALLE"] = vb::Variant("uno");
    rs.Fields["FECHA"] = vb::Variant::FromDate(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    rs.Fields["IMPORTE"] = vb::Variant("1234,56"); // con la coma decimal del puesto
    rs.Update();
    rs.AddNew();
    rs.Fields["NUMERO"] = vb::Variant(2);
    rs.Fields["DETALLE"] = vb::Variant("dos");
    rs.Fields["FECHA"] = vb::Variant("31/12/2024");
    rs.Update();
    EXPECT_EQ(rs.Fields["FECHA"].Value().type(), vb::vbDate);
    EXPECT_EQ(Leer("SELECT NUMERO, FECHA, IMPORTE FROM MV_ASIENTOS ORDER BY NUMERO"),
              QStringList({"1|2024-02-29 13:45:10|1234.56", "2|2024-12-31 00:00:00|NULL"}));
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields["IMPORTE"].Value().currencyRaw(), 12345600);
    EXPECT_EQ(ErrorDe([&] { rs.Fields["FECHA"] = vb::Variant("no es fecha"); }), 3421);
}

TEST_F(ConexionAdo, EnlacePerdidoDaElNativo11HastaQueSeReabre)
{
    auto cn = Abrir();
    cn->Fallas().PerderEnlace();
    for (const auto& accion : std::vector<std::function<void()>>{
             [&] { cn->Execute("SELECT 1"); },
             [&] {
                 ado::Recordset rs;
                 rs.Open("SELECT * FROM MA_CUENTAS", cn);
             },
             [&] { cn->BeginTrans(); },
             [&] { cn->OpenSchema(ado::adSchemaTables); }}) {
        EXPECT_EQ(ErrorDe(accion), -2147467259);
        ASSERT_EQ(cn->Errors.Count(), 1);
        EXPECT_EQ(cn->Errors[0].NativeError(), 11);
        EXPECT_EQ(cn->Errors[0].SQLState(), "08S01");
    }
    EXPECT_EQ(cn->State(), ado::adStateOpen);
    cn->Close();
    cn->Open();
    EXPECT_EQ(cn->Execute("SELECT count(*) FROM MA_CUENTAS").Fields[0].Value().toInt(), 1);
}

TEST_F(ConexionAdo, AperturasQueFallanYSentenciasQueFallan)
{
    auto cn = ado::Connection::Crear();
    cn->Fallas().FallarAperturas(2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ErrorDe([&] { cn->Open(Cadena()); }), -2147467259);
        EXPECT_EQ(cn->Errors[0].NativeError(), 17);
        EXPECT_EQ(cn->State(), ado::adStateClosed);
    }
    cn->Open(Cadena());

    ado::FallasGlobales().FallarSentencia("INSERT INTO MA_CUENTAS", 2627, "duplicada", 1);
    EXPECT_EQ(ErrorDe([&] { cn->Execute("insert into ma_cuentas (CUENTA) values ('5')"); }), ado::hrIntegridad);
    EXPECT_EQ(cn->Errors[0].NativeError(), 2627);
    EXPECT_EQ(cn->Errors[0].Description(), "duplicada");
    cn->Execute("insert into ma_cuentas (CUENTA) values ('5')");
    EXPECT_EQ(Contar("MA_CUENTAS"), 2);

    // También la escritura de un recordset pasa por la falla.
    cn->Fallas().FallarSentencia("UPDATE \"MA_CUENTAS\"", 8152);
    ado::Recordset rs;
    rs.Open("SELECT * FROM MA_CUENTAS", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.Fields["NOMBRE"] = vb::Variant("x");
    EXPECT_EQ(ErrorDe([&] { rs.Update(); }), ado::hrDatosDesbordados);
    EXPECT_EQ(cn->Errors[0].NativeError(), 8152);
    rs.CancelUpdate();
}

TEST_F(ConexionAdo, OpenSchemaDeTablasYDeColumnas)
{
    auto cn = Abrir();
    ado::Recordset tablas = cn->OpenSchema(ado::adSchemaTables);
    QStringList vistas;
    while (!tablas.EOF()) {
        vistas << tablas.Fields["TABLE_NAME"].Value().toString() + ":" + tablas.Fields["table_type"].Value().toString();
        tablas.MoveNext();
    }
    EXPECT_EQ(vistas, QStringList({"MA_CUENTAS:TABLE", "MV_ASIENTOS:TABLE", "V_MA_CUENTAS:VIEW"}));

    const std::vector<vb::Variant> restricciones = {vb::Variant("prueba"), vb::Variant(), vb::Variant("ma_cuentas"),
                                                     vb::Variant()};
    ado::Recordset columnas = cn->OpenSchema(ado::adSchemaColumns, restricciones);
    QStringList filas;
    while (!columnas.EOF()) {
        const vb::Variant largo = columnas.Fields["CHARACTER_MAXIMUM_LENGTH"].Value();
        const vb::Variant precision = columnas.Fields["NUMERIC_PRECISION"].Value();
        filas << columnas.Fields["TABLE_NAME"].Value().toString() + "." + columnas.Fields["COLUMN_NAME"].Value().toString()
                + " " + columnas.Fields["DATA_TYPE"].Value().toString() + " "
                + (largo.isNull() ? QString("-") : largo.toString()) + " "
                + (precision.isNull() ? QString("-") : precision.toString());
        columnas.MoveNext();
    }
    EXPECT_EQ(filas, QStringList({"MA_CUENTAS.CUENTA 129 8 -", "MA_CUENTAS.NOMBRE 130 40 -",
                                  "MA_CUENTAS.BAJA 11 - -", "MA_CUENTAS.SALDO 131 - 18",
                                  "MA_CUENTAS.TIPO 130 1 -", "MA_CUENTAS.NOTAS 129 2147483647 -"}));

    // Otro catálogo: nada.
    EXPECT_TRUE(cn->OpenSchema(ado::adSchemaColumns, {vb::Variant("OTRA"), vb::Variant(), vb::Variant("MA_CUENTAS"),
                                                       vb::Variant()})
                    .EOF());
    // Columnas de una vista y de una sola columna.
    ado::Recordset una = cn->OpenSchema(ado::adSchemaColumns, {vb::Variant(), vb::Variant(), vb::Variant("MV_ASIENTOS"),
                                                                vb::Variant("fecha")});
    ASSERT_EQ(una.RecordCount(), 1);
    EXPECT_EQ(una.Fields["DATA_TYPE"].Value().toInt(), 135);
    EXPECT_EQ(una.Fields["ORDINAL_POSITION"].Value().toInt(), 4);
    EXPECT_EQ(cn->OpenSchema(ado::adSchemaColumns, {vb::Variant(), vb::Variant(), vb::Variant("V_MA_CUENTAS")})
                  .RecordCount(),
              2);
    EXPECT_EQ(ErrorDe([&] { cn->OpenSchema(99); }), 3251);
}

} // namespace
