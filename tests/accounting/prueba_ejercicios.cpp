// Lbc_Asiento: creación, ejercicios, períodos y fechas operativas.
#include "tests/accounting/Entorno.h"

#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Formato.h"
#include "platform/vb/VbError.h"

namespace {

using ui::Guion;

// The two sentences are joined by a bare carriage return, with no line feed. The text is compared
// exactly, both as a returned message and as the body of a box.
const QString kSinEjercicios = QStringLiteral("No se han creado Ejercicios!!!") + QStringLiteral("\r")
                               + QStringLiteral("Para crear un Ejercicio debe hacerlo desde la configuración del sistema");

// Adds nothing to EntornoAsientos. The tests count on its starting rows, with 2025 closed and
// cancelled and 2026 open, and several of them rewrite those rows first.
class Ejercicios : public EntornoAsientos
{
};

TEST_F(Ejercicios, CreacionLeeElPeriodo)
{
    EXPECT_EQ(Lbc_Asiento().Periodo(), 2026);
    // 40000 is a valid number but lies above 32767, the top of a 16-bit Integer, so the conversion
    // overflows with error 6 instead of 13.
    Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '40000' WHERE CLAVE = 'PERIODO'"));
    EXPECT_EQ(NumeroDeError([] { Lbc_Asiento a; }), 6);
    Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'DOS MIL' WHERE CLAVE = 'PERIODO'"));
    EXPECT_EQ(NumeroDeError([] { Lbc_Asiento a; }), 13);
    // A missing row gives the same type mismatch as unreadable text: there is no default year to
    // fall back on.
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'PERIODO'"));
    EXPECT_EQ(NumeroDeError([] { Lbc_Asiento a; }), 13);
}

TEST_F(Ejercicios, PeriodoCerradoYCanceladoPasaASerElActual)
{
    Lbc_Asiento asiento;
    QString mensaje = QStringLiteral("previo");
    vb::Variant cierre, cancelacion, noCreado;
    // Without a period argument the check runs on the object's own year, 2026. A valid result
    // leaves the caller's message as it came.
    EXPECT_TRUE(asiento.ValidaEstadoPeriodoActual(mensaje, &cierre, &cancelacion, &noCreado));
    EXPECT_EQ(mensaje, QStringLiteral("previo"));

    // The answer is false, yet the object moves to 2025 all the same, so a caller that gets false
    // must not assume that Periodo is unchanged.
    EXPECT_FALSE(asiento.ValidaEstadoPeriodoActual(mensaje, &cierre, &cancelacion, &noCreado, QStringLiteral("2025")));
    EXPECT_EQ(mensaje,
              QStringLiteral("El Periodo tiene realizado el Cierre y la Cancelacion de saldos de cuentas de resultados"));
    EXPECT_TRUE(vb::CBool(cierre));
    EXPECT_TRUE(vb::CBool(cancelacion));
    EXPECT_TRUE(noCreado.isEmpty());
    EXPECT_EQ(asiento.Periodo(), 2025);

    QString desde, hasta;
    // No period is given, so the range comes from the year the previous call switched to, 2025,
    // and not from the configured 2026.
    asiento.EjercicioRango(desde, hasta);
    EXPECT_EQ(desde, QStringLiteral("01/01/2025"));
    EXPECT_EQ(hasta, QStringLiteral("31/12/2025"));
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Ejercicios, MensajesDelEstadoDelPeriodo)
{
    struct Caso
    {
        const char* cambio;
        const char* periodo;
        bool resultado;
        QString mensaje;
    };
    // The updates pile up, so the order of the rows matters: the fifth sets just Cerrado and
    // relies on the Cancelacion = 0 left by the fourth. A null Cerrado in 2025 lets 2026 through,
    // while 0 stops it. The trailing space in the first message is part of the expected text.
    const std::vector<Caso> casos = {
        {"UPDATE MV_EJERCICIOS SET Cerrado = 1, Cancelacion = 0 WHERE PERIODO = 2025", "2025", false,
         QStringLiteral("El Periodo tiene realizado el Cierre de libros contables ")},
        {"UPDATE MV_EJERCICIOS SET Cerrado = 0, Cancelacion = 1 WHERE PERIODO = 2025", "2025", false,
         QStringLiteral("El Periodo tiene realizada la Cancelacion de saldos de cuentas de resultados")},
        {"UPDATE MV_EJERCICIOS SET Cerrado = 0, Cancelacion = 0 WHERE PERIODO = 2025", "2026", false,
         QStringLiteral("El Periodo anterior (2025) no tiene realizado el cierre")},
        {"UPDATE MV_EJERCICIOS SET Cerrado = NULL, Cancelacion = 0 WHERE PERIODO = 2025", "2026", true, QString()},
        {"UPDATE MV_EJERCICIOS SET Cerrado = 0 WHERE PERIODO = 2025", "2025", true, QString()},
        {"UPDATE MV_EJERCICIOS SET Cerrado = 0 WHERE PERIODO = 2025", "2030", true, QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cambio);
        Ejecutar(QString::fromUtf8(caso.cambio));
        // A new object per row, because the check can change the object's year and that would
        // carry over into the next case.
        Lbc_Asiento asiento;
        QString mensaje;
        EXPECT_EQ(asiento.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, QString::fromUtf8(caso.periodo)),
                  caso.resultado);
        EXPECT_EQ(mensaje, caso.mensaje);
    }
}

TEST_F(Ejercicios, SinEjercicios)
{
    Ejecutar(QStringLiteral("DELETE FROM MV_EJERCICIOS"));
    Lbc_Asiento asiento;
    QString mensaje;
    vb::Variant noCreado;
    EXPECT_FALSE(asiento.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, &noCreado));
    EXPECT_EQ(mensaje, kSinEjercicios);
    EXPECT_TRUE(vb::CBool(noCreado));
    EXPECT_TRUE(Guion().Cajas().empty());

    // Unlike the check above, EjercicioRango shows a box for this condition, so the answer has to
    // be queued before the call. The starting "x" and "y" prove that the method itself clears both
    // outputs.
    Guion().EsperarMsgBox(ui::vbOK).Texto(kSinEjercicios).Estilo(ui::vbOKOnly).Titulo(vb::App::Title());
    QString desde = QStringLiteral("x"), hasta = QStringLiteral("y");
    asiento.EjercicioRango(desde, hasta);
    EXPECT_TRUE(desde.isEmpty());
    EXPECT_TRUE(hasta.isEmpty());
    EXPECT_EQ(Guion().Cajas().size(), 1u);

    // With no years the result is date serial 0, still of Date type. IsDate can't tell it from a
    // real date, so a caller must look at the value.
    EXPECT_EQ(vb::CDbl(asiento.FechaHastaUltimoPeriodo()), 0.0);
    EXPECT_TRUE(vb::IsDate(asiento.FechaHastaUltimoPeriodo()));
    // With no stored years there is nothing to overlap with and no earlier year left open, so both
    // checks answer true.
    EXPECT_TRUE(asiento.ValidaRangoFechaEjercicio(QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026")));
    QString anterior = QStringLiteral("2026");
    EXPECT_TRUE(asiento.EjercicioAnteriorCerrado(anterior));
}

TEST_F(Ejercicios, EjercicioRangoConPeriodoQueNoEsNumeroFallaSinLlegarAlSql)
{
    Lbc_Asiento asiento;
    QString desde, hasta;
    const vb::Variant periodo(QStringLiteral("2026 OR 1=1"));
    EXPECT_EQ(NumeroDeError([&] { asiento.EjercicioRango(desde, hasta, &periodo); }), 13);
    const vb::Variant p2026(QStringLiteral("2026"));
    asiento.EjercicioRango(desde, hasta, &p2026);
    EXPECT_EQ(desde, QStringLiteral("01/01/2026"));
    EXPECT_EQ(hasta, QStringLiteral("31/12/2026"));
}

TEST_F(Ejercicios, FechaValidada)
{
    struct Caso
    {
        const char* campo;
        bool error;
        QString mensaje;
    };
    // The checks run in order: blank, not a date, outside the operative dates. Both limits are
    // inclusive: 01/01/2026 and 31/12/2026 pass, while the days next to them, 31/12/2025 and
    // 01/01/2027, fail.
    const std::vector<Caso> casos = {
        {"   ", true, QStringLiteral("Debe ingresar una fecha")},
        {"31/02/2026", true, QStringLiteral("La fecha ingresada no es correcta!!")},
        {"01/01/2027", true, QStringLiteral("La fecha ingresada No es una Fecha Operativa posible!")},
        {"31/12/2025", true, QStringLiteral("La fecha ingresada No es una Fecha Operativa posible!")},
        {"31/12/2026", false, QStringLiteral("previo")},
        {"01/01/2026", false, QStringLiteral("previo")},
    };
    Lbc_Asiento asiento;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.campo);
        QString mensaje = QStringLiteral("previo");
        bool error = false;
        asiento.FechaValidada(QString::fromUtf8(caso.campo), mensaje, error);
        EXPECT_EQ(error, caso.error);
        EXPECT_EQ(mensaje, caso.mensaje);
    }
    // Un error que ya venía: sólo los dos primeros controles, nunca se borra.
    QString mensaje = QStringLiteral("previo");
    bool error = true;
    asiento.FechaValidada(QStringLiteral("01/01/2027"), mensaje, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(mensaje, QStringLiteral("previo"));
}

TEST_F(Ejercicios, FechaValidadaSinFechasOperativasFallaAQuienLlama)
{
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERHASTA'"));
    Lbc_Asiento asiento;
    QString mensaje;
    bool error = false;
    // 01/06/2026 passes the first two checks, so the call gets as far as the missing setting. The
    // failure is raised as error 13, not reported through the error flag.
    EXPECT_EQ(NumeroDeError([&] { asiento.FechaValidada(QStringLiteral("01/06/2026"), mensaje, error); }), 13);
}

TEST_F(Ejercicios, ValidaFechaSubdiario)
{
    Lbc_Asiento asiento;
    // The November summary for VTA closes the whole month, so its first and last days both fail,
    // while 1 December and the CPR subdiary stay open. Case and outer spaces in the code don't
    // matter.
    EXPECT_FALSE(asiento.ValidaFechaSubdiario(QStringLiteral("30/11/2026"), QStringLiteral("VTA")));
    EXPECT_FALSE(asiento.ValidaFechaSubdiario(QStringLiteral("01/11/2026"), QStringLiteral(" vta ")));
    EXPECT_TRUE(asiento.ValidaFechaSubdiario(QStringLiteral("01/12/2026"), QStringLiteral("VTA")));
    EXPECT_TRUE(asiento.ValidaFechaSubdiario(QStringLiteral("30/11/2026"), QStringLiteral("CPR")));
    Ejecutar(QStringLiteral("UPDATE MV_CONTROL_AS_RES SET Anulado = 1"));
    EXPECT_TRUE(asiento.ValidaFechaSubdiario(QStringLiteral("30/11/2026"), QStringLiteral("VTA")));
    // A null Anulado frees the month just as 1 does.
    Ejecutar(QStringLiteral("UPDATE MV_CONTROL_AS_RES SET Anulado = NULL"));
    EXPECT_TRUE(asiento.ValidaFechaSubdiario(QStringLiteral("30/11/2026"), QStringLiteral("VTA")));
}

TEST_F(Ejercicios, UltimoAjuste)
{
    Lbc_Asiento asiento;
    QString fecha = QStringLiteral("x"), periodo = QStringLiteral("y");
    vb::Variant numero(7);
    asiento.UltimoAjuste(fecha, periodo, numero);
    EXPECT_TRUE(fecha.isEmpty());
    EXPECT_TRUE(periodo.isEmpty());
    EXPECT_EQ(vb::CLng(numero), 0);

    // AJUSTE_HASTA guarda el mes hasta el que ajusta, como número aaaamm.
    Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET ESAJUSTE = 1, AJUSTE_HASTA = 202610 WHERE MES_OPERATIVO = 12"));
    asiento.UltimoAjuste(fecha, periodo, numero);
    EXPECT_EQ(fecha, QStringLiteral("10/12/2026"));
    EXPECT_EQ(periodo, QStringLiteral("202610"));
    EXPECT_EQ(vb::CLng(numero), 1);
}

TEST_F(Ejercicios, FechasDeLosEjercicios)
{
    Lbc_Asiento asiento;
    EXPECT_EQ(vb::Format(asiento.FechaHastaUltimoPeriodo(), QStringLiteral("dd/mm/yyyy")), QStringLiteral("31/12/2026"));

    const vb::Variant p2026(2026), p2025(QStringLiteral("2025"));
    // A new year may start the day after the last one ends. Sharing days with a stored year is
    // rejected, whether in part (15 to 31 December 2026) or in full (February 2026).
    EXPECT_TRUE(asiento.ValidaRangoFechaEjercicio(QStringLiteral("01/01/2027"), QStringLiteral("31/12/2027")));
    EXPECT_FALSE(asiento.ValidaRangoFechaEjercicio(QStringLiteral("15/12/2026"), QStringLiteral("14/12/2027")));
    EXPECT_FALSE(asiento.ValidaRangoFechaEjercicio(QStringLiteral("01/02/2026"), QStringLiteral("01/03/2026")));
    // The optional period leaves that year out of the comparison. Leaving out 2025 instead still
    // finds the clash with 2026.
    EXPECT_TRUE(asiento.ValidaRangoFechaEjercicio(QStringLiteral("01/02/2026"), QStringLiteral("01/03/2026"), &p2026));
    EXPECT_FALSE(asiento.ValidaRangoFechaEjercicio(QStringLiteral("01/02/2026"), QStringLiteral("01/03/2026"), &p2025));

    // "-1" asks for the latest year, and the method writes the year it used back into the
    // argument.
    QString que = QStringLiteral("-1");
    EXPECT_TRUE(asiento.EjercicioAnteriorCerrado(que));
    EXPECT_EQ(que, QStringLiteral("2026"));
    que = QStringLiteral("2025");
    EXPECT_TRUE(asiento.EjercicioAnteriorCerrado(que));
    Ejecutar(QStringLiteral("UPDATE MV_EJERCICIOS SET Cerrado = 0, Cierre = 0 WHERE PERIODO = 2025"));
    que = QStringLiteral("2026");
    EXPECT_FALSE(asiento.EjercicioAnteriorCerrado(que));
    // A null Cerrado in the preceding year raises error 94 here, whereas ValidaEstadoPeriodoActual
    // lets 2026 through with the same null.
    Ejecutar(QStringLiteral("UPDATE MV_EJERCICIOS SET Cerrado = NULL, Cierre = 0 WHERE PERIODO = 2025"));
    EXPECT_EQ(NumeroDeError([&] { asiento.EjercicioAnteriorCerrado(que); }), 94);
    que = QStringLiteral("2026; DELETE FROM MV_EJERCICIOS");
    EXPECT_EQ(NumeroDeError([&] { asiento.EjercicioAnteriorCerrado(que); }), 13);
}

TEST_F(Ejercicios, ExistenMovFueraPeriodoCuentaLosLimites)
{
    Lbc_Asiento asiento;
    EXPECT_TRUE(asiento.ExistenMovFueraPeriodo(QStringLiteral("2026"), QStringLiteral("03/11/2026"),
                                               QStringLiteral("31/12/2026")));
    // December's entry is dated 10/12/2026, so a range ending that very day still counts it as
    // outside. Moving the end to 31/12/2026 leaves nothing outside.
    EXPECT_TRUE(asiento.ExistenMovFueraPeriodo(QStringLiteral("2026"), QStringLiteral("01/01/2026"),
                                               QStringLiteral("10/12/2026")));
    EXPECT_FALSE(asiento.ExistenMovFueraPeriodo(QStringLiteral("2026"), QStringLiteral("01/01/2026"),
                                                QStringLiteral("31/12/2026")));
    EXPECT_FALSE(asiento.ExistenMovFueraPeriodo(QStringLiteral("2025"), QStringLiteral("01/01/2025"),
                                                QStringLiteral("31/12/2025")));
}

TEST_F(Ejercicios, UltimoDiaMes)
{
    Lbc_Asiento asiento;
    struct Caso
    {
        const char* mes;
        const char* anio;
        short dias;
    };
    // The day is found by trying dates from 31 downwards. For February 2024, 31 and 30 give no
    // date and 29 does; for 2023 the search goes on to 28.
    for (const Caso& caso : std::vector<Caso>{{"2", "2024", 29}, {"02", "2023", 28}, {"4", "2026", 30}, {"12", "2026", 31}})
        EXPECT_EQ(asiento.UltimoDiaMes(QString::fromUtf8(caso.mes), QString::fromUtf8(caso.anio)), caso.dias)
            << caso.mes << "/" << caso.anio;
    // Ningún día de 31 a 28 da una fecha: termina con error 13.
    EXPECT_EQ(NumeroDeError([&] { asiento.UltimoDiaMes(QStringLiteral("13"), QStringLiteral("2026")); }), 13);
    EXPECT_EQ(NumeroDeError([&] { asiento.UltimoDiaMes(QStringLiteral("2"), QString()); }), 13);
}

} // namespace
