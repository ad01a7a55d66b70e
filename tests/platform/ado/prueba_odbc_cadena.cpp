// Cadenas de OLE DB reescritas para los controladores ODBC.
#include "platform/ado/odbc/CadenaOdbc.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ado::CadenaConexion;
using ado::odbc::CadenaOdbc;
using ado::odbc::DestinoOdbc;
using ado::odbc::TraducirCadena;

// Carpeta del programa propia y sin variables de controlador: cada prueba fija lo suyo.
class OdbcCadena : public ::testing::Test
{
protected:
    // The environment belongs to the whole process, so the old values are kept before they are
    // cleared. They are appended in the order of kVariables, which TearDown relies on to match
    // them by index.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* v : kVariables) {
            m_guardadas.append(qgetenv(v));
            qunsetenv(v);
        }
        // DERVOLA_HOME is itself in kVariables, so this has to come after the loop, which would
        // otherwise unset it again.
        qputenv("DERVOLA_HOME", m_dir.path().toUtf8());
    }

    void TearDown() override
    {
        for (int i = 0; i < 3; ++i) {
            // qgetenv gives a null array for a variable that did not exist and an empty one for a
            // variable set to nothing. Testing isNull keeps that difference when restoring.
            if (m_guardadas[i].isNull())
                qunsetenv(kVariables[i]);
            else
                qputenv(kVariables[i], m_guardadas[i]);
        }
    }

    // Returns a value, so it can only use EXPECT: the ASSERT macros need a void function. If the
    // translation fails the test goes on, and the caller's own comparisons run against whatever
    // was left in salida.
    static CadenaOdbc Traducir(const char* texto)
    {
        CadenaOdbc salida;
        QString error;
        EXPECT_TRUE(TraducirCadena(CadenaConexion(QString::fromUtf8(texto)), salida, error))
            << texto << " -> " << error.toStdString();
        return salida;
    }

    // The order ties each name to its slot in m_guardadas, and TearDown walks exactly three
    // entries.
    static constexpr const char* kVariables[3] = {"DERVOLA_ODBC_ORACLE", "DERVOLA_ODBC_SQLSERVER", "DERVOLA_HOME"};
    QTemporaryDir m_dir;
    QList<QByteArray> m_guardadas;
};

// One translation: the input, the exact ODBC text and the connection timeout. A tiempo of -1 means
// the string sets none, which is different from an explicit 0.
struct Caso
{
    const char* entrada;
    const char* esperado;
    int tiempo;
};

TEST_F(OdbcCadena, SqlServerYOracleSeEscribenParaSuControlador)
{
    const Caso casos[] = {
        // La cadena que arma el sistema, con el blanco de "Database =".
        {"PROVIDER=SQLOLEDB;Server=SRV01;Database =GESTION;UId=sa;Pwd=clave;Connect Timeout=5;",
         "Driver={FreeTDS};Server={SRV01};Database={GESTION};UID={sa};PWD={clave};TDS_Version=7.4;ClientCharset=UTF-8", 5},
        {"PROVIDER=SQLOLEDB;Server=SRV01\\KIROVEX;Database =GESTION;UId=sa;Pwd=;Connect Timeout=5;",
         "Driver={FreeTDS};Server={SRV01\\KIROVEX};Database={GESTION};UID={sa};PWD={};TDS_Version=7.4;ClientCharset=UTF-8", 5},
        {"PROVIDER=SQLOLEDB;Server=10.1.2.3,1433;Database =GESTION;UId=sa;Pwd=x;",
         "Driver={FreeTDS};Server={10.1.2.3};Port={1433};Database={GESTION};UID={sa};PWD={x};TDS_Version=7.4;ClientCharset=UTF-8", -1},
        {"PROVIDER=SQLOLEDB;Server=srv:1500;Database =GESTION;UId=sa;Pwd=x;Connect Timeout=0;",
         "Driver={FreeTDS};Server={srv};Port={1500};Database={GESTION};UID={sa};PWD={x};TDS_Version=7.4;ClientCharset=UTF-8", 0},
        {"PROVIDER=SQLOLEDB;Server=(local)\\KIROVEX;Database =GESTION;UId=sa;Pwd=x;",
         "Driver={FreeTDS};Server={localhost\\KIROVEX};Database={GESTION};UID={sa};PWD={x};TDS_Version=7.4;ClientCharset=UTF-8", -1},
        {"PROVIDER=SQLOLEDB;Server=tcp:srv\\INST,1444;Database =GESTION;UId=sa;Pwd=x;",
         "Driver={FreeTDS};Server={srv\\INST};Port={1444};Database={GESTION};UID={sa};PWD={x};TDS_Version=7.4;ClientCharset=UTF-8", -1},
        // Claves sin distinguir mayúsculas ni blancos alrededor.
        {" provider = sqloledb ; SERVER = srv ; database= db ;uid=u;PWD=p; connect timeout = 7",
         "Driver={FreeTDS};Server={srv};Database={db};UID={u};PWD={p};TDS_Version=7.4;ClientCharset=UTF-8", 7},
        {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=scott;Password=tiger;",
         "Driver={Oracle};DBQ={ORCL};UID={scott};PWD={tiger}", -1},
        // Una cadena ODBC directa pasa tal cual.
        {"Driver={SQLite3};Database=/tmp/base.db", "Driver={SQLite3};Database=/tmp/base.db", -1},
        {"DSN=Gestion;UID=u;PWD=p", "DSN=Gestion;UID=u;PWD=p", -1},
    };
    for (const auto& c : casos) {
        const CadenaOdbc s = Traducir(c.entrada);
        EXPECT_EQ(s.texto.toStdString(), c.esperado) << c.entrada;
        EXPECT_EQ(s.tiempoConexion, c.tiempo) << c.entrada;
    }
    // The translation also hands back the separate parts. The provider name gains its ".1" suffix
    // even though the input lacks it, and the password comes without the braces used in the text.
    const CadenaOdbc sql = Traducir("PROVIDER=SQLOLEDB;Server=s;Database =GESTION;UId=sa;Pwd=clave;");
    EXPECT_EQ(sql.destino, DestinoOdbc::SqlServer);
    EXPECT_EQ(sql.nombreProveedor, "SQLOLEDB.1");
    EXPECT_EQ(sql.base, "GESTION");
    EXPECT_EQ(sql.clave, "clave");
    EXPECT_EQ(Traducir("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;").destino, DestinoOdbc::Oracle);
    EXPECT_EQ(Traducir("Driver={SQLite3};Database=x").destino, DestinoOdbc::Directa);
}

// Un ";" dentro de un valor nunca agrega un atributo; un "}" que el controlador leería
// mal hace fallar la traducción sin mostrar el valor.
TEST_F(OdbcCadena, UnValorNoPuedeAgregarAtributos)
{
    // Braces in the input quote a value, so "{a;DumpFile=/tmp/x}" is one password and is written
    // back inside braces. "{s;Port=99}" likewise stays a server name and yields no Port. Inside
    // braces "}}" stands for one "}": "{ab}}c}" is read as "ab}c". An opening brace is not
    // doubled.
    const Caso aceptados[] = {
        {"PROVIDER=SQLOLEDB;Server=s;UId=sa;Pwd={a;DumpFile=/tmp/x};",
         "Driver={FreeTDS};Server={s};UID={sa};PWD={a;DumpFile=/tmp/x};TDS_Version=7.4;ClientCharset=UTF-8", -1},
        {"PROVIDER=SQLOLEDB;Server={s;Port=99};UId=sa;Pwd=x;",
         "Driver={FreeTDS};Server={s;Port=99};UID={sa};PWD={x};TDS_Version=7.4;ClientCharset=UTF-8", -1},
        // Con "}" y sin ";" el valor va sin llaves: todos los controladores lo leen hasta el ";".
        {"PROVIDER=SQLOLEDB;Server=s;UId=sa;Pwd=ab}c;",
         "Driver={FreeTDS};Server={s};UID={sa};PWD=ab}c;TDS_Version=7.4;ClientCharset=UTF-8", -1},
        {"PROVIDER=SQLOLEDB;Server=s;UId=sa;Pwd={ab}}c};",
         "Driver={FreeTDS};Server={s};UID={sa};PWD=ab}c;TDS_Version=7.4;ClientCharset=UTF-8", -1},
        {"PROVIDER=SQLOLEDB;Server=s;UId={{x};Pwd=p;",
         "Driver={FreeTDS};Server={s};UID={{x};PWD={p};TDS_Version=7.4;ClientCharset=UTF-8", -1},
    };
    // Only the text is compared here, so the -1 of these cases is not checked.
    for (const auto& c : aceptados)
        EXPECT_EQ(Traducir(c.entrada).texto.toStdString(), c.esperado) << c.entrada;

    struct Rechazado
    {
        const char* entrada;
        const char* error;
    };
    // Once unquoted, the first value is "x};DumpFile=/tmp/y": with braces it would end at the "}",
    // and without them at the ";". The second is "{a}", which written bare would look like a
    // quoted "a". The message names the ODBC key, so Password is reported as PWD.
    const Rechazado rechazados[] = {
        {"PROVIDER=SQLOLEDB;Server=s;UId=sa;Pwd={x}};DumpFile=/tmp/y};",
         "El valor de PWD de la cadena de conexión tiene caracteres que el controlador ODBC no admite."},
        {"PROVIDER=SQLOLEDB;Server=s;UId={{a}}};Pwd=p;",
         "El valor de UID de la cadena de conexión tiene caracteres que el controlador ODBC no admite."},
        {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password={p}};UID=otro};",
         "El valor de PWD de la cadena de conexión tiene caracteres que el controlador ODBC no admite."},
    };
    for (const auto& c : rechazados) {
        CadenaOdbc s;
        QString error;
        EXPECT_FALSE(TraducirCadena(CadenaConexion(QString::fromUtf8(c.entrada)), s, error)) << c.entrada;
        EXPECT_EQ(error.toStdString(), c.error) << c.entrada;
        // A rejected string leaves no half-built text that a caller could send to the driver.
        EXPECT_TRUE(s.texto.isEmpty()) << c.entrada;
    }
}

TEST_F(OdbcCadena, ProveedorDesconocidoNoSeTraduce)
{
    CadenaOdbc s;
    QString error;
    EXPECT_FALSE(TraducirCadena(CadenaConexion("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb"), s, error));
    // An unknown provider leaves its name empty as well as setting the error. Opening a connection
    // with this same string reports adErrProviderNotFound.
    EXPECT_TRUE(s.nombreProveedor.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// El controlador sale de la variable de entorno, si no de RX500pr.INI, si no el de siempre.
TEST_F(OdbcCadena, ElControladorSaleDeLosAjustes)
{
    // The three sources are added from weakest to strongest, so each step shows the new one
    // overriding the last. The first result needs the clean environment and empty folder left by
    // SetUp.
    const char* oracle = "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;";
    const char* sql = "PROVIDER=SQLOLEDB;Server=s;UId=u;Pwd=p;";
    EXPECT_EQ(Traducir(oracle).texto, "Driver={Oracle};DBQ={ORCL};UID={u};PWD={p}");

    QFile ini(m_dir.filePath("rx500pr.ini")); // el nombre se busca sin distinguir mayúsculas
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\r\nX=1\r\n[ODBC]\r\nDriverOracle = Oracle 19 ODBC driver\r\nDriverSqlServer=TDS\r\n");
    // Closing flushes the buffered text to disk; the translation reads the file on its own and
    // could otherwise find it empty.
    ini.close();
    // The same input now gives another driver within one process, so the settings cannot be
    // remembered from the first call. Blanks around "=" are dropped, while those inside the driver
    // name stay.
    EXPECT_EQ(Traducir(oracle).texto, "Driver={Oracle 19 ODBC driver};DBQ={ORCL};UID={u};PWD={p}");
    EXPECT_EQ(Traducir(sql).texto, "Driver={TDS};Server={s};UID={u};PWD={p};TDS_Version=7.4;ClientCharset=UTF-8");

    // The INI still names another Oracle driver at this point, so this shows that the variable
    // wins. TearDown removes it or puts the earlier value back.
    qputenv("DERVOLA_ODBC_ORACLE", "OracleEntorno");
    EXPECT_EQ(Traducir(oracle).texto, "Driver={OracleEntorno};DBQ={ORCL};UID={u};PWD={p}");
}

} // namespace
