// Literales de SQL, clases de tipos de ADO y nombres de objetos.
#include "database/DB_Dll.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"
#include "tests/Soporte.h"

#include <QDate>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

class LiteralesSQL : public PerfilRegional
{
protected:
    DB_Dll db;
};

TEST_F(LiteralesSQL, SQLValuePorMarca)
{
    struct Caso
    {
        const char* nombre;
        vb::Variant valor;
        QString marca;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        {"Null con @ es 0", vb::Variant::Null(), "@", "0"},
        {"Null con comilla sin comillas", vb::Variant::Null(), "'", "NULL"},
        {"Null sin marca", vb::Variant::Null(), "", "NULL"},
        {"Null con otra marca", vb::Variant::Null(), "x", "NULL"},
        {"entero sin decimales", vb::Variant(3), "@", "3"},
        {"decimal con punto", vb::Variant(1234.5), "@", "1234.5"},
        {"sin agrupar miles", vb::Variant(1234567.25), "@", "1234567.25"},
        {"negativo", vb::Variant(-0.75), "@", "-0.75"},
        {"a lo sumo cuatro decimales", vb::Variant(2.123456), "@", "2.1235"},
        {"mitad al par", vb::Variant(QStringLiteral("0,00005")), "@", "0"},
        {"texto con coma decimal", vb::Variant(QStringLiteral("1,5")), "@", "1.5"},
        {"texto con miles y coma", vb::Variant(QStringLiteral("1.234,56")), "@", "1234.56"},
        {"texto vacío con @", vb::Variant(QString()), "@", "0"},
        {"moneda", vb::Variant::FromCurrency(123400), "@", "12.34"},
        {"texto entre comillas", vb::Variant(QStringLiteral("ABC")), "'", "'ABC'"},
        {"comillas dobladas", vb::Variant(QStringLiteral("O'Brien")), "'", "'O''Brien'"},
        {"una comilla sola", vb::Variant(QStringLiteral("'")), "'", "''''"},
        {"texto vacío con comilla", vb::Variant(QString()), "'", "''"},
        {"número entre comillas con coma regional", vb::Variant(1.5), "'", "'1,5'"},
        {"fecha entre comillas", vb::Variant::FromDate(QDate(2024, 3, 5)), "'", "'05/03/2024'"},
        {"otra marca: el texto tal cual", vb::Variant(QStringLiteral("O'Brien")), "", "O'Brien"},
        {"otra marca: número con coma regional", vb::Variant(1.5), "#", "1,5"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const vb::Variant r = db.SQLValue(caso.valor, caso.marca);
        ASSERT_TRUE(r.isString());
        EXPECT_EQ(r.toString(), caso.esperado);
        EXPECT_EQ(db.SQLValue2(caso.valor, caso.marca).toString(), caso.esperado);
    }
}

TEST_F(LiteralesSQL, SQLValueNumericoNoDependeDelSeparadorRegional)
{
    vb::Regional().separadorDecimal = QLatin1Char('.');
    vb::Regional().separadorMiles = QLatin1Char(',');
    EXPECT_EQ(db.SQLValue(vb::Variant(1234.5), QStringLiteral("@")).toString(), "1234.5");
    EXPECT_EQ(db.SQLValue(vb::Variant(1234567.0), QStringLiteral("@")).toString(), "1234567");
}

TEST_F(LiteralesSQL, SQLValueNumericoRechazaLoQueNoEsNumero)
{
    try {
        db.SQLValue(vb::Variant(QStringLiteral("abc")), QStringLiteral("@"));
        FAIL() << "se esperaba el error 13";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 13);
    }
}

TEST_F(LiteralesSQL, ClasesDeTiposADO)
{
    const std::set<long> fechas{7, 64, 133, 134, 135, 137};
    const std::set<long> textos{8, 129, 130, 200, 201, 202, 203};
    const std::set<long> numeros{2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131};
    for (long codigo = -1; codigo <= 260; ++codigo) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(db.adodate(codigo), fechas.count(codigo) == 1);
        EXPECT_EQ(db.ADOText(codigo), textos.count(codigo) == 1);
        EXPECT_EQ(db.ADONumeric(codigo), numeros.count(codigo) == 1);
        EXPECT_EQ(db.ADOCurrency(codigo), codigo == 6);
        EXPECT_EQ(db.ADOBoolean(codigo), codigo == 11);
        const bool comilla = fechas.count(codigo) == 1 || textos.count(codigo) == 1;
        EXPECT_EQ(db.ADOComilla(codigo), comilla ? QStringLiteral("'") : QString());
    }
}

TEST_F(LiteralesSQL, StSTFYStripOwner)
{
    QString nombre = QStringLiteral("dbo.MA_CUENTAS");
    EXPECT_EQ(db.stSTF(nombre, 0), "dbo");
    EXPECT_EQ(db.stSTF(nombre, -1), "MA_CUENTAS");
    EXPECT_EQ(nombre, "dbo.MA_CUENTAS");

    // Dos puntos: se quita todo hasta el primero, también en la variable.
    nombre = QStringLiteral("BASE.dbo.MA_CUENTAS");
    EXPECT_EQ(db.stSTF(nombre, 0), "dbo.MA_CUENTAS");
    EXPECT_EQ(nombre, "dbo.MA_CUENTAS");

    nombre = QStringLiteral("MA_CUENTAS");
    EXPECT_EQ(db.stSTF(nombre, -1), "MA_CUENTAS");

    nombre = QStringLiteral("dbo.V_TA_SCRIPT");
    EXPECT_EQ(db.StripOwner(nombre), "V_TA_SCRIPT");
    EXPECT_EQ(nombre, "V_TA_SCRIPT");
    nombre = QStringLiteral("V_TA_SCRIPT");
    EXPECT_EQ(db.StripOwner(nombre), "V_TA_SCRIPT");
}

TEST_F(LiteralesSQL, AyudasDeNombres)
{
    struct Caso
    {
        QString (*funcion)(const DB_Dll&, const QString&);
        QString entrada;
        QString esperado;
    };
    auto corchetes = [](const DB_Dll& d, const QString& s) { return d.AddBrackets(s); };
    auto conexion = [](const DB_Dll& d, const QString& s) { return d.StripConnect(s); };
    auto sinCorchetes = [](const DB_Dll& d, const QString& s) { return d.StripBrackets(s); };
    auto carpeta = [](const DB_Dll& d, const QString& s) { return d.StripFileName(s); };
    const std::vector<Caso> casos = {
        {corchetes, "MI TABLA", "[MI TABLA]"},
        {corchetes, "[MI TABLA]", "[MI TABLA]"},
        {corchetes, "TABLA", "TABLA"},
        {conexion, "TABLA->BASE", "TABL"},
        {conexion, "T->BASE", ""},
        {conexion, "TABLA", "TABLA"},
        {sinCorchetes, "[MI TABLA]", "MI TABLA"},
        {sinCorchetes, "[MI TABLA", "MI TABL"},
        {sinCorchetes, "[]", ""},
        {sinCorchetes, "TABLA]", "TABLA]"},
        {carpeta, "C:\\DATOS\\BASE.MDB", "C:\\DATOS"},
        {carpeta, "C:\\DATOS\\", "C:\\DATOS"},
        {carpeta, "/srv/datos/base.db", "/srv/datos"},
        {carpeta, "BASE.MDB", ""},
        {carpeta, "", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.entrada.toStdString());
        EXPECT_EQ(caso.funcion(db, caso.entrada), caso.esperado);
    }
}

TEST_F(LiteralesSQL, NombresQueNoAlcanzanDanArgumentoNoValido)
{
    for (const auto& prueba : std::vector<std::function<void()>>{[&] { db.StripConnect(QStringLiteral("->BASE")); },
                                                                  [&] { db.StripBrackets(QStringLiteral("[")); }}) {
        try {
            prueba();
            ADD_FAILURE() << "se esperaba el error 5";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), 5);
        }
    }
}

} // namespace
