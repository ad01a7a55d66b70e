// Lbc_Asiento: números de asiento, asientos resumen, cuentas, dígito verificador y bienes de uso.
#include "tests/accounting/Entorno.h"

#include "platform/vb/App.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/VbError.h"

namespace {

using ui::Guion;

class Numeros : public EntornoAsientos
{
protected:
    // Un operador que no es administrador, con la vista de asientos que no le muestra ninguno.
    static void OperadorSinAsientosVisibles()
    {
        // The view is rebuilt with its columns but no rows, so a query on it still runs and simply
        // finds nothing. Code that reads the base table is unaffected.
        Ejecutar(QStringLiteral("DROP VIEW SS_MV_ASIENTOS"));
        Ejecutar(QStringLiteral("CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS WHERE 1 = 0"));
        gDBPrincipal->gEsAdmin = false;
        gConfidencialidad = true;
    }
};

// La caja de error central mostró el rótulo del método.
void CajaDeErrorCon(const QString& rutina, size_t cajas)
{
    // ASSERT_EQ leaves just this helper, not the calling test. The spaces around the routine name
    // make it match as a whole word, so a longer name with the same start doesn't pass.
    ASSERT_EQ(Guion().Cajas().size(), cajas);
    for (const auto& caja : Guion().Cajas())
        EXPECT_TRUE(caja.titulo.contains(QStringLiteral(" - ") + rutina + QStringLiteral(" "))) << caja.titulo.toStdString();
}

TEST_F(Numeros, UltimoNumeroAsiento)
{
    Lbc_Asiento asiento;
    const vb::Variant vta(QStringLiteral(" VTA ")), cpr(QStringLiteral("CPR")), p2025(QStringLiteral("2025"));
    // Despite its name, the method returns the next number: December's last entry is 1, so the
    // answer is 2.
    EXPECT_EQ(asiento.UltimoNumeroAsiento(vb::Variant(12)), 2);
    EXPECT_EQ(asiento.UltimoNumeroAsiento(vb::Variant(QStringLiteral("11")), &vta), 2);
    EXPECT_EQ(asiento.UltimoNumeroAsiento(vb::Variant(11), &cpr), 3);
    // Without a subdiary, the VTA and CPR entries of November don't count, so numbering starts at
    // 1. The period matters as well: CPR gives 3 for November 2026 and 1 for November 2025.
    EXPECT_EQ(asiento.UltimoNumeroAsiento(vb::Variant(11)), 1);
    EXPECT_EQ(asiento.UltimoNumeroAsiento(vb::Variant(3)), 1);
    EXPECT_EQ(asiento.UltimoNumeroAsiento(vb::Variant(11), &cpr, &p2025), 1);
    // Sin subdiario cuentan también los de tipo "ÿRS".
    Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET TIPO_REG = '") + QChar(0x00FF)
             + QStringLiteral("RS', [NUMERO ASIENTO] = 7 WHERE MES_OPERATIVO = 12"));
    // The entry was renumbered to 7, so the next one is 8.
    EXPECT_EQ(asiento.UltimoNumeroAsiento(vb::Variant(12)), 8);
}

TEST_F(Numeros, UltimoNumeroAsientoCuentaLosAsientosQueElOperadorNoVe)
{
    OperadorSinAsientosVisibles();
    Lbc_Asiento asiento;
    const vb::Variant vta(QStringLiteral("VTA"));
    // A count taken from the empty view would give 1. The 2 shows that hidden entries still hold
    // their numbers, which keeps this operator from being given a number already in use.
    EXPECT_EQ(asiento.UltimoNumeroAsiento(vb::Variant(11), &vta), 2);
}

TEST_F(Numeros, UltimoNumeroAsientoConMesQueNoEsNumeroVaALaCajaDeError)
{
    Lbc_Asiento asiento;
    Guion().EsperarMsgBox(ui::vbAbort).Contiene(QStringLiteral("(13)"));
    // The error stays inside the method: it shows the box and, on Abort, returns 0, a value that
    // can't be mistaken for a number because numbering starts at 1.
    EXPECT_EQ(asiento.UltimoNumeroAsiento(vb::Variant(QStringLiteral("11 OR 1=1"))), 0);
    CajaDeErrorCon(QStringLiteral("UltimoNumeroAsiento"), 1);
}

TEST_F(Numeros, FormatosDelNumero)
{
    Lbc_Asiento asiento;
    const vb::Variant diciembre = vb::DateSerial(2026, 12, 5);
    // The month comes from the date and the number is padded to seven digits. Seven is a minimum
    // width: an eight-digit number is shown whole.
    EXPECT_EQ(asiento.FormatDisplayNroAsiento(vb::Variant(7), diciembre), QStringLiteral("12-0000007"));
    EXPECT_EQ(asiento.FormatDisplayNroAsiento(vb::Variant(12345678), diciembre), QStringLiteral("12-12345678"));
    EXPECT_EQ(asiento.FormatDisplayNroAsiento(vb::Variant(QStringLiteral("125")), vb::DateSerial(2024, 3, 5)),
              QStringLiteral("03-0000125"));

    // The reverse step keeps what follows the dash and drops its leading zeros. A missing number
    // becomes "0", and text without a dash is taken as the number itself.
    for (const auto& [entrada, salida] : std::vector<std::pair<const char*, const char*>>{
             {"03-0000125", "125"}, {"", "0"}, {"03-", "0"}, {"0000125", "125"}})
        EXPECT_EQ(asiento.FormatNroAsiento(QString::fromUtf8(entrada)), QString::fromUtf8(salida)) << entrada;

    // The dash doesn't mark where the month ends: the first two digits do. "3-125" loses its dash,
    // becomes 3125 and splits into 31 and 25, so a one-digit month needs its leading zero. The two
    // shortest inputs come back as they are.
    for (const auto& [entrada, salida] : std::vector<std::pair<const char*, const char*>>{
             {"12", "12"}, {"3-5", "3-5"}, {"03-125", "03-0000125"}, {"03125", "03-0000125"}, {"3-125", "31-0000025"}})
        EXPECT_EQ(asiento.FMTNroAsiento(QString::fromUtf8(entrada)), QString::fromUtf8(salida)) << entrada;
}

TEST_F(Numeros, EliminaCarNroAsiento)
{
    Lbc_Asiento asiento;
    const vb::Variant tres(3), ocho(8), barra(QStringLiteral("/"));
    // Month and number each lose their leading zeros and are then joined as text: 03 and 0000125
    // give "3" and "125", hence "3125".
    EXPECT_EQ(asiento.EliminaCarNroAsiento(QStringLiteral("03-0000125")).toString(), QStringLiteral("3125"));
    EXPECT_EQ(asiento.EliminaCarNroAsiento(QStringLiteral("12-0000005")).toString(), QStringLiteral("125"));
    // The optional second argument is a Variant type code: 3 returns a Long, 8 a string. The third
    // replaces the dash as separator.
    const vb::Variant numero = asiento.EliminaCarNroAsiento(QStringLiteral("03-0000125"), &tres);
    EXPECT_EQ(numero.type(), vb::vbLong);
    EXPECT_EQ(numero.toInt(), 3125);
    EXPECT_EQ(asiento.EliminaCarNroAsiento(QStringLiteral("03/0000125"), &ocho, &barra).toString(), QStringLiteral("3125"));
    // Without a separator the text comes back whole, zeros included; they disappear when a Long is
    // asked for. Empty text stays empty as a string but can't become a Long, hence error 13.
    EXPECT_EQ(asiento.EliminaCarNroAsiento(QStringLiteral("0000125")).toString(), QStringLiteral("0000125"));
    EXPECT_EQ(asiento.EliminaCarNroAsiento(QStringLiteral("0000125"), &tres).toInt(), 125);
    EXPECT_EQ(asiento.EliminaCarNroAsiento(QString()).toString(), QString());
    EXPECT_EQ(NumeroDeError([&] { asiento.EliminaCarNroAsiento(QString(), &tres); }), 13);
}

TEST_F(Numeros, AsientoResumenAnulado)
{
    Lbc_Asiento asiento;
    EXPECT_FALSE(asiento.AsientoResumenAnulado(QStringLiteral("VTA"), QStringLiteral("11-0000001")));
    EXPECT_FALSE(asiento.AsientoResumenAnulado(QStringLiteral("VTA"), QStringLiteral("10-0000001")));
    Ejecutar(QStringLiteral("UPDATE MV_CONTROL_AS_RES SET Anulado = 1"));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("Este Asiento Resumen ya fue Contrasentado!!!"))
        .Estilo(ui::vbOKOnly | ui::vbCritical)
        .Titulo(vb::App::Title());
    // A cancelled summary is both reported to the user and returned as true, so a caller needn't
    // show a message of its own.
    EXPECT_TRUE(asiento.AsientoResumenAnulado(QStringLiteral(" VTA "), QStringLiteral("11-0000001")));
    EXPECT_EQ(Guion().Cajas().size(), 1u);
    // Sin "-" falla al tomar el mes; con Ignorar, la sentencia falla a su vez.
    Guion().Limpiar();
    // The answers are queued in the order the boxes appear: Ignore lets the method carry on to the
    // second failure, and Abort ends it with false.
    Guion().EsperarMsgBox(ui::vbIgnore).Contiene(QStringLiteral("(5)"));
    Guion().EsperarMsgBox(ui::vbAbort).Contiene(QStringLiteral("(13)"));
    EXPECT_FALSE(asiento.AsientoResumenAnulado(QStringLiteral("VTA"), QStringLiteral("110000001")));
    CajaDeErrorCon(QStringLiteral("AsientoResumenAnulado"), 2);
}

class Cuentas : public EntornoAsientos
{
};

TEST_F(Cuentas, CalculoDV)
{
    Lbc_Asiento asiento;
    // The results fit weights 9, 7, 5, 3, 1 repeated by position, with dots and letters adding
    // zero but keeping their place. "1.2.3" is 1*9 + 2*5 + 3*1 = 22, and "A1" is 1*7 = 7. A
    // three-digit sum loses its last digit: "9.8.7" gives 128, then 12.
    for (const auto& [cuenta, dv] : std::vector<std::pair<const char*, short>>{
             {"1.2.3", 22}, {"9.8.7", 12}, {"111111", 34}, {"", 0}, {"A1", 7}, {"99999", 22}, {"5", 45}})
        EXPECT_EQ(asiento.CalculoDV(vb::Variant(QString::fromUtf8(cuenta))), dv) << cuenta;
    // A thousand nines add up to 45000 with those weights, past the 16-bit limit of 32767, so the
    // sum overflows.
    EXPECT_EQ(NumeroDeError([&] { asiento.CalculoDV(vb::Variant(QString(1000, QLatin1Char('9')))); }), 6);
    EXPECT_EQ(NumeroDeError([&] { asiento.CalculoDV(vb::Variant::Null()); }), 94);
}

TEST_F(Cuentas, CuentaImputable)
{
    Lbc_Asiento asiento;
    for (const auto& [cuenta, imputable] : std::vector<std::pair<const char*, bool>>{
             {"1.1.1.001", true}, {" 1.1.1.001 ", true}, {"1.1.2.003", false}, {"5.1.004", false},
             {"1.1", false}, {"9.9.9", false}, {"x' OR '1'='1", false}})
        EXPECT_EQ(asiento.CuentaImputable(QString::fromUtf8(cuenta)), imputable) << cuenta;
}

TEST_F(Cuentas, ExisteCuentas)
{
    Lbc_Asiento asiento;
    vb::Variant tipo(QStringLiteral("t")), nombre(QStringLiteral("n")), bienes(QStringLiteral("b")),
        ajuste(QStringLiteral("a"));
    // The four outputs start with marker values because a false result must leave them untouched.
    // A caller that reuses its variables would otherwise mix data from two accounts.
    EXPECT_FALSE(asiento.ExisteCuentas(QStringLiteral("5.1.004"), &tipo, &nombre, &bienes, &ajuste));
    EXPECT_FALSE(asiento.ExisteCuentas(QStringLiteral("1.1.2.003"), &tipo, &nombre, &bienes, &ajuste));
    EXPECT_FALSE(asiento.ExisteCuentas(QStringLiteral("9.9"), &tipo, &nombre, &bienes, &ajuste));
    EXPECT_EQ(tipo.toString(), QStringLiteral("t"));
    EXPECT_EQ(nombre.toString(), QStringLiteral("n"));
    EXPECT_EQ(bienes.toString(), QStringLiteral("b"));
    EXPECT_EQ(ajuste.toString(), QStringLiteral("a"));

    EXPECT_TRUE(asiento.ExisteCuentas(QStringLiteral(" 1.2.1.001 "), &tipo, &nombre, &bienes, &ajuste));
    EXPECT_FALSE(vb::CBool(tipo));
    EXPECT_EQ(nombre.toString(), QStringLiteral("RODADOS"));
    EXPECT_TRUE(vb::CBool(bienes));
    EXPECT_FALSE(vb::CBool(ajuste));
    EXPECT_TRUE(asiento.ExisteCuentas(QStringLiteral("1.1.1.001")));
}

TEST_F(Cuentas, ExisteDatosAdicionalesDevuelveElRecordsetCerrado)
{
    Lbc_Asiento asiento;
    ado::Recordset rs;
    // The recordset is handed over open, so the closed state checked below comes from the method.
    // It is closed whether or not data is found, so callers get just the yes or no.
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_TRUE(asiento.ExisteDatosAdicionales(QStringLiteral("2.1.1.001"), rs));
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_FALSE(asiento.ExisteDatosAdicionales(QStringLiteral("1.1.1.001"), rs));
    EXPECT_EQ(rs.State(), ado::adStateClosed);
}

TEST_F(Cuentas, ProximosCodigosDeBienesDeUso)
{
    Lbc_Asiento asiento;
    // Like the entry numbers, these are the next free codes, returned as text. The sequence for
    // novelties is kept per asset, and an empty one starts at "1".
    EXPECT_EQ(asiento.UltimoIDBienDeUso(), QStringLiteral("3"));
    EXPECT_EQ(asiento.UltimoIDNovedadBienDeUso(QStringLiteral("1")), QStringLiteral("3"));
    EXPECT_EQ(asiento.UltimoIDNovedadBienDeUso(QStringLiteral(" 2 ")), QStringLiteral("1"));
    Ejecutar(QStringLiteral("DELETE FROM MA_BIENES"));
    EXPECT_EQ(asiento.UltimoIDBienDeUso(), QStringLiteral("1"));

    // Un código que no es número no llega al SQL: va a la caja de error con su rótulo.
    Guion().EsperarMsgBox(ui::vbAbort).Contiene(QStringLiteral("(13)"));
    EXPECT_EQ(asiento.UltimoIDNovedadBienDeUso(QStringLiteral("1 OR 1=1")), QString());
    // The label is spelled with "Id" while the method has "ID", and the comparison is
    // case-sensitive.
    CajaDeErrorCon(QStringLiteral("UltimoIdNovedadBienDeUso"), 1);
}

} // namespace
