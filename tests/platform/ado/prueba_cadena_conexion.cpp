// Cadenas de conexión armadas por el sistema: cada valor vuelve entero al leerlas.
#include "platform/ado/CadenaConexion.h"
#include "platform/ado/odbc/CadenaOdbc.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Valores que una lectura sin comillas no devolvería iguales, y algunos que sí.
const char* const kValores[] = {
    "\t\"",
    "a\";Pwd=other;x=\"",
    "  \"a\";UId=sa",
    " \t'x';Database=otra",
    " {llave};Server=otro",
    "{llave}",
    "'apostrofo",
    " blanco",
    "blanco ",
    "\ttab",
    "tab\t",
    "\r\nlinea",
    "a;b",
    "a=b",
    "x\"y",
    "\"\"",
    "",
    "simple",
    "con blanco",
};

QString Valor(const char* v) { return QString::fromUtf8(v); }

// Sin el controlador de la instalación: la traducción usa los nombres por omisión.
class CadenaArmada : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home = qgetenv("DERVOLA_HOME");
        qputenv("DERVOLA_HOME", m_dir.path().toUtf8());
    }
    void TearDown() override
    {
        if (m_home.isNull())
            qunsetenv("DERVOLA_HOME");
        else
            qputenv("DERVOLA_HOME", m_home);
    }

    QTemporaryDir m_dir;
    QByteArray m_home;
};

} // namespace

TEST_F(CadenaArmada, SqlServerDevuelveCadaValorSinOtroAtributo)
{
    for (const char* v : kValores) {
        SCOPED_TRACE(testing::PrintToString(std::string(v)));
        const QString valor = Valor(v);
        // El valor en cada lugar, con otros valores normales en los demás.
        const QString cadenas[] = {
            ado::CadenaSqlServer("SQLOLEDB", valor, "base", "usuario", "clave"),
            ado::CadenaSqlServer("SQLOLEDB", "srv", valor, "usuario", "clave"),
            ado::CadenaSqlServer("SQLOLEDB", "srv", "base", valor, "clave"),
            ado::CadenaSqlServer("SQLOLEDB", "srv", "base", "usuario", valor),
        };
        for (int lugar = 0; lugar < 4; ++lugar) {
            const ado::CadenaConexion leida(cadenas[lugar]);
            ASSERT_EQ(leida.Pares().size(), 5) << cadenas[lugar].toStdString();
            EXPECT_EQ(leida.Proveedor(), "SQLOLEDB");
            EXPECT_EQ(leida.Servidor(), lugar == 0 ? valor : "srv");
            EXPECT_EQ(leida.Base(), lugar == 1 ? valor : "base");
            EXPECT_EQ(leida.Usuario(), lugar == 2 ? valor : "usuario");
            EXPECT_EQ(leida.Clave(), lugar == 3 ? valor : "clave");

            // Hacia el controlador ODBC: la base y la clave llegan enteras; sólo un valor con
            // "}" puede no tener escritura segura, y entonces se niega.
            ado::odbc::CadenaOdbc odbc;
            QString error;
            if (!ado::odbc::TraducirCadena(leida, odbc, error)) {
                EXPECT_TRUE(valor.contains('}')) << error.toStdString();
                EXPECT_TRUE(odbc.texto.isEmpty());
                continue;
            }
            EXPECT_EQ(odbc.base, lugar == 1 ? valor : "base");
            EXPECT_EQ(odbc.clave, lugar == 3 ? valor : "clave");
            const ado::CadenaConexion controlador(odbc.texto);
            if (lugar >= 2) {
                EXPECT_EQ(controlador.Valor("UID"), lugar == 2 ? valor : "usuario");
                EXPECT_EQ(controlador.Valor("PWD"), lugar == 3 ? valor : "clave");
            }
        }
    }
}

TEST_F(CadenaArmada, OracleDevuelveCadaValorSinOtroAtributo)
{
    for (const char* v : kValores) {
        SCOPED_TRACE(testing::PrintToString(std::string(v)));
        const QString valor = Valor(v);
        const QString cadenas[] = {
            ado::CadenaOracle(valor, "scott", "tiger"),
            ado::CadenaOracle("XE", valor, "tiger"),
            ado::CadenaOracle("XE", "scott", valor),
        };
        for (int lugar = 0; lugar < 3; ++lugar) {
            const ado::CadenaConexion leida(cadenas[lugar]);
            ASSERT_EQ(leida.Pares().size(), 4) << cadenas[lugar].toStdString();
            EXPECT_EQ(leida.Proveedor(), "OraOLEDB.Oracle.1");
            EXPECT_EQ(leida.Valor("Data Source"), lugar == 0 ? valor : "XE");
            EXPECT_EQ(leida.Usuario(), lugar == 1 ? valor : "scott");
            EXPECT_EQ(leida.Clave(), lugar == 2 ? valor : "tiger");
        }
    }
}

// Los textos exactos de los casos que llegaban sin comillas.
TEST(CitarValorCadena, LoQueNoVuelveIgualVaEntreComillas)
{
    struct Caso
    {
        const char* valor;
        const char* escrito;
    };
    const Caso casos[] = {
        {"\t\"", "\"\t\"\"\""},
        {"a\";Pwd=other;x=\"", "\"a\"\";Pwd=other;x=\"\"\""},
        {" blanco", "\" blanco\""},
        {"blanco ", "\"blanco \""},
        {"\t'x'", "\"\t'x'\""},
        {"a=b", "a=b"},
        {"x\"y", "x\"y"},
        {"", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.valor)));
        EXPECT_EQ(ado::CitarValorCadena(Valor(c.valor)), Valor(c.escrito));
    }
}
