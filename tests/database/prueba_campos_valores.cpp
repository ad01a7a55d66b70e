// Lista de pares pendientes: literales por marca y por tipo de columna, y las sentencias.
#include "Entorno.h"

#include "database/ModCamposValores.h"
#include "platform/vb/VbError.h"

#include <vector>

namespace {

class CamposValores : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        ASSERT_NO_FATAL_FAILURE(AbrirPrincipal());
    }

    static std::vector<CampoValor> Lista(std::initializer_list<CampoValor> pares) { return pares; }
};

TEST_F(CamposValores, AgregaCampoValorEscribeElLiteralSegunLaMarca)
{
    struct Caso
    {
        QString valor;
        QString marca;
        QString literal;
        QString variable; // la variable de quien llama después
    };
    const std::vector<Caso> casos = {
        {"null", "@", "Null", "null"},
        {"NuLL", "'", "Null", "NuLL"},
        {"NULL", "", "Null", "NULL"},
        {"abc", "'", "'abc'", "abc"},
        {"O'Brien", "'", "'O''Brien'", "O'Brien"}, // un texto conserva su comilla
        {"12,5", "@", "12.5", "12,5"},
        {"1'000", "@", "1000", "1000"},            // fuera de un texto la comilla se quita
        {"GETDATE()", "", "GETDATE()", "GETDATE()"},
        {"1); DELETE FROM X; --'", "", "1); DELETE FROM X; --", "1); DELETE FROM X; --"},
        {"", "'", "''", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE((caso.valor + " | " + caso.marca).toStdString());
        QString valor = caso.valor;
        AgregaCampoValor(QStringLiteral("Col"), valor, caso.marca, true);
        ASSERT_TRUE(gCamposValores);
        ASSERT_EQ(gCamposValores->size(), 1u);
        EXPECT_EQ(gCamposValores->front().Campo, "Col");
        EXPECT_EQ(gCamposValores->front().Valor, caso.literal);
        EXPECT_EQ(valor, caso.variable);
    }
}

TEST_F(CamposValores, LaListaCreceYSinAsignarDaError9)
{
    AgregaCampoValor(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("@"), true);
    AgregaCampoValor(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("'"), false);
    ASSERT_EQ(gCamposValores->size(), 2u);
    EXPECT_EQ(gCamposValores->at(1).Valor, "'x'");

    AgregaCampoValor(QStringLiteral("C"), QStringLiteral("2"), QStringLiteral("@"), true);
    EXPECT_EQ(gCamposValores->size(), 1u); // una lista nueva descarta la anterior

    gCamposValores.reset();
    try {
        AgregaCampoValor(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("@"), false);
        FAIL() << "sin error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
}

TEST_F(CamposValores, ArmaSentenciaInsertYUpdate)
{
    gCamposValores = Lista({{"Maquina", "'PC1'"}, {"Cant", "3"}, {"Obs", "Null"}});
    QStringList sentencias{QString()};
    ArmaSentencia(gCamposValores, sentencias, QStringLiteral("Control_Acceso"), false);
    ASSERT_EQ(sentencias.size(), 2);
    EXPECT_EQ(sentencias[1], "INSERT INTO Control_Acceso (Maquina,Cant,Obs) VALUES ('PC1',3,Null)");
    // Sin Conserva queda un solo par vacío.
    ASSERT_TRUE(gCamposValores);
    ASSERT_EQ(gCamposValores->size(), 1u);
    EXPECT_TRUE(gCamposValores->front().Campo.isEmpty());
    EXPECT_TRUE(gCamposValores->front().Valor.isEmpty());

    struct Caso
    {
        QString condicion;
        QString condicionDespues;
        QString sentencia;
    };
    const std::vector<Caso> casos = {
        {"ID = 1", " WHERE ID = 1", "UPDATE T SET A = 'x',B = 2  WHERE ID = 1"},
        {" where ID = 1", " where ID = 1", "UPDATE T SET A = 'x',B = 2  where ID = 1"},
        {"", " WHERE ", "UPDATE T SET A = 'x',B = 2  WHERE "},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.condicion.toStdString());
        gCamposValores = Lista({{"A", "'x'"}, {"B", "2"}});
        QStringList lote{QString()};
        QString condicion = caso.condicion;
        ArmaSentencia(gCamposValores, lote, QStringLiteral("T"), true, condicion, true);
        EXPECT_EQ(condicion, caso.condicionDespues);
        ASSERT_EQ(lote.size(), 2);
        EXPECT_EQ(lote[1], caso.sentencia);
        EXPECT_EQ(gCamposValores->size(), 2u); // con Conserva la lista sigue
    }
}

TEST_F(CamposValores, ArmaValuesCompletaYBorraLaLista)
{
    gCamposValores = Lista({{"TC", "'   F'"}, {"IdComplemento", "0"}});
    QString texto = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    ArmaValues(texto, gCamposValores, false);
    EXPECT_EQ(texto, " INSERT INTO V_MV_CPTEACCIONES (TC,IdComplemento) VALUES ('   F',0)");
    EXPECT_TRUE(gCamposValores);
    QString otro;
    ArmaValues(otro, gCamposValores, true);
    EXPECT_FALSE(gCamposValores);
}

TEST_F(CamposValores, AgregaCampoSegunTipoSigueElTipoDeLaColumna)
{
    gDBPrincipal->gCnn->Execute(QStringLiteral(
        "CREATE TABLE PRUEBA_TIPOS (Codigo CHAR(4), Nombre VARCHAR(50), Importe NUMERIC(18,4), Precio MONEY, "
        "Activo BIT, Alta DATETIME, Clave UNIQUEIDENTIFIER)"));
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM PRUEBA_TIPOS"), rs, nullptr, ado::adOpenForwardOnly,
                                 ado::adLockReadOnly, ado::adCmdUnspecified, true);
    ASSERT_EQ(rs.State(), ado::adStateOpen);

    vb::Regional().separadorDecimal = ',';
    struct Caso
    {
        QString campo;
        QString valor;
        QString columna;
        QString literal;
    };
    const std::vector<Caso> casos = {
        {"[Codigo]", "1", "Codigo", "'   1'"},
        {"Codigo", "   ", "Codigo", "Null"},
        {"Codigo", "ABCDE", "Codigo", "'ABCDE'"},
        {"Codigo", "O'", "Codigo", "'  O'''"},
        {"Nombre", "  Juan  ", "Nombre", "'Juan'"},
        {"Importe", "1234,5", "Importe", "1234.5"},
        {"Precio", "2", "Precio", "2"},
        {"Activo", "no", "Activo", "'0'"},
        {"Activo", "Falso", "Activo", "'0'"},
        {"Activo", "", "Activo", "'0'"},
        {"Activo", "SI", "Activo", "'1'"},
        {"Activo", "X", "Activo", "'1'"},
        // Fechas en la forma que el servidor no puede leer con día y mes cambiados.
        {"Alta", "05/03/2024 14:07", "Alta", "'20240305 14:07:00'"},
        {"Alta", "05/03/2024", "Alta", "'20240305'"},
        {"Alta", "14:07", "Alta", "'14:07:00'"},
        {"Alta", "hola", "Alta", "Null"},
        {"[Clave]", "abc", "Clave", "'abc'"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE((caso.campo + " = " + caso.valor).toStdString());
        QString campo = caso.campo;
        QString valor = caso.valor;
        AgregaCampoSegunTipo(rs, campo, valor, true);
        EXPECT_EQ(campo, caso.columna);
        ASSERT_EQ(gCamposValores->size(), 1u);
        EXPECT_EQ(gCamposValores->front().Campo, caso.columna);
        EXPECT_EQ(gCamposValores->front().Valor, caso.literal);
    }

    try {
        AgregaCampoSegunTipo(rs, QStringLiteral("NoEsta"), QStringLiteral("1"), true);
        FAIL() << "sin error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 3265);
    }
    gDBPrincipal->CierraRecordset(rs);
}

// La fila armada por tipo se guarda con el mismo día, mes y la misma comilla.
TEST_F(CamposValores, LaFilaArmadaGuardaLosValoresSinCambios)
{
    gDBPrincipal->gCnn->Execute(
        QStringLiteral("CREATE TABLE PRUEBA_FILA (Codigo CHAR(4), Nombre VARCHAR(50), Alta DATETIME)"));
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM PRUEBA_FILA"), rs, nullptr, ado::adOpenForwardOnly,
                                 ado::adLockReadOnly, ado::adCmdUnspecified, true);
    AgregaCampoSegunTipo(rs, QStringLiteral("Codigo"), QStringLiteral("7"), true);
    AgregaCampoSegunTipo(rs, QStringLiteral("Nombre"), QStringLiteral("D'Angelo"), false);
    AgregaCampoSegunTipo(rs, QStringLiteral("Alta"), QStringLiteral("05/03/2024 14:07"), false);
    gDBPrincipal->CierraRecordset(rs);
    QStringList sentencias{QString()};
    ArmaSentencia(gCamposValores, sentencias, QStringLiteral("PRUEBA_FILA"), false);
    gDBPrincipal->gCnn->Execute(sentencias[1]);

    ado::Recordset leido = gDBPrincipal->gCnn->Execute(QStringLiteral("SELECT Codigo, Nombre, Alta FROM PRUEBA_FILA"));
    ASSERT_FALSE(leido.EOF());
    EXPECT_EQ(leido.Fields["Codigo"].Value().toString(), "   7");
    EXPECT_EQ(leido.Fields["Nombre"].Value().toString(), "D'Angelo");
    const QDateTime alta = leido.Fields["Alta"].Value().toDateTime();
    EXPECT_EQ(alta, QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
}

} // namespace
