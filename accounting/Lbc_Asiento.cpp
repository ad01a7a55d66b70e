// Lbc_Asiento: creación, ejercicios, períodos y fechas.
#include "accounting/Lbc_Asiento.h"

#include "accounting/AsientoComun.h"
#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Formato.h"
#include "platform/vb/VbError.h"

using namespace asiento;

namespace {

const QString kFormatoFecha = QStringLiteral("dd/mm/yyyy");

QString SinEjercicios()
{
    return QStringLiteral("No se han creado Ejercicios!!!") + vb::vbCr
           + QStringLiteral("Para crear un Ejercicio debe hacerlo desde la configuración del sistema");
}

// A null pointer means the caller did not ask for that output, so the methods can write their
// optional results without testing them first.
void Escribir(vb::Variant* salida, const vb::Variant& valor)
{
    if (salida)
        *salida = valor;
}

} // namespace

Lbc_Asiento::Lbc_Asiento()
{
    // A failure here leaves the constructor by exception, so no object exists without a period and
    // the other methods use mPeriodo without checking it.
    mPeriodo = vb::CInt(vb::Variant(Cfg(QStringLiteral("PERIODO"))));
}

void Lbc_Asiento::UltimoAjuste(QString& fecha, QString& Periodo, vb::Variant& NroAsiento)
{
    // The outputs are reset before the query, so a period without an adjustment row returns two
    // empty texts and the number 0.
    fecha.clear();
    Periodo.clear();
    NroAsiento = vb::Variant(0);
    ado::Recordset rs;
    Abrir(QStringLiteral("SELECT top 1  * FROM MV_ASIENTOS WHERE PERIODO = ") + TextoNumero(mPeriodo)
              + QStringLiteral(" AND EsAjuste = 1"),
          rs, ado::adOpenDynamic, ado::adLockOptimistic);
    if (!rs.EOF()) {
        fecha = vb::Format(Campo(rs, QStringLiteral("fecha")), kFormatoFecha);
        Periodo = vb::CStr(Campo(rs, QStringLiteral("Ajuste_Hasta")));
        NroAsiento = Campo(rs, QStringLiteral("numero asiento"));
    }
    Cerrar(rs);
}

void Lbc_Asiento::EjercicioRango(QString& FhDesde, QString& FhHasta, const vb::Variant* Periodo)
{
    // A null pointer selects the current period. NumeroSQL may still throw on a given value that
    // is not a number; by then both outputs are already empty and nothing has been opened.
    const vb::Variant periodo = Periodo ? *Periodo : vb::Variant(mPeriodo);
    FhDesde.clear();
    FhHasta.clear();
    ado::Recordset rs;
    Abrir(QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO = ") + NumeroSQL(periodo), rs,
          ado::adOpenDynamic, ado::adLockOptimistic);
    // When the period has no row the user sees the message and both dates stay empty, which is the
    // one sign the caller receives.
    if (rs.EOF()) {
        Cerrar(rs);
        ui::MsgBox(SinEjercicios(), ui::vbOKOnly, vb::App::Title());
        return;
    }
    FhDesde = vb::Format(Campo(rs, QStringLiteral("Fecha DESDE")), kFormatoFecha);
    FhHasta = vb::Format(Campo(rs, QStringLiteral("Fecha Hasta")), kFormatoFecha);
    Cerrar(rs);
}

bool Lbc_Asiento::ValidaFechaSubdiario(const QString& fecha, const QString& Subdiario)
{
    ado::Recordset rs;
    Abrir(QStringLiteral("SELECT * FROM MV_CONTROL_AS_RES WHERE RTRIM(LTRIM(SUBDIARIO)) = '")
              + ComillasSQL(vb::Trim(Subdiario)) + QStringLiteral("' AND PERIODO = ") + TextoNumero(mPeriodo),
          rs, ado::adOpenDynamic, ado::adLockOptimistic);
    bool resultado = true;
    while (!rs.EOF()) {
        const vb::Variant desde = Campo(rs, QStringLiteral("Fecha_Desde"));
        const vb::Variant hasta = Campo(rs, QStringLiteral("Fecha_Hasta"));
        const vb::Variant anulado = Campo(rs, QStringLiteral("Anulado"));
        // A row with a Null in either limit or in Anulado blocks nothing. Otherwise both limits
        // belong to the range: with a row in force from 01/03 to 31/03, the date 31/03 returns
        // false and 01/04 goes on to the next row.
        if (!desde.isNull() && !hasta.isNull() && !anulado.isNull()) {
            // The text is converted here, once a complete row is found, so without such a row
            // fecha is not checked at all.
            const vb::Variant dia = vb::CDate(vb::Variant(fecha));
            if (dia >= vb::CDate(desde) && dia <= vb::CDate(hasta) && !vb::CBool(anulado)) {
                resultado = false;
                break;
            }
        }
        rs.MoveNext();
    }
    Cerrar(rs);
    return resultado;
}

void Lbc_Asiento::FechaValidada(const QString& Campo, QString& mensaje, bool& lHayError)
{
    if (vb::Trim(Campo).isEmpty()) {
        lHayError = true;
        mensaje = QStringLiteral("Debe ingresar una fecha");
    } else if (!vb::IsDate(vb::Variant(Campo))) {
        lHayError = true;
        mensaje = QStringLiteral("La fecha ingresada no es correcta!!");
    }
    // lHayError is read as well as written: a true value brought in by the caller skips the range
    // check below, so it must be false on entry.
    if (lHayError)
        return;
    const vb::Variant desde = vb::CDate(vb::Variant(Cfg(QStringLiteral("FECHAOPERDESDE"))));
    const vb::Variant hasta = vb::CDate(vb::Variant(Cfg(QStringLiteral("FECHAOPERHASTA"))));
    const vb::Variant dia = vb::CDate(vb::Variant(Campo));
    // Both ends of the operative range are accepted. The limits come from the configuration, and
    // an error while converting them goes straight to the caller, since this method has no
    // handler.
    if (dia > hasta || dia < desde) {
        mensaje = QStringLiteral("La fecha ingresada No es una Fecha Operativa posible!");
        lHayError = true;
    }
}

bool Lbc_Asiento::ValidaEstadoPeriodoActual(QString& mensaje, vb::Variant* lCierre, vb::Variant* lCancelacion,
                                            vb::Variant* lNoCreado, const QString& Periodo)
{
    bool resultado = false;
    ado::Recordset rs;
    // The steps share one recordset and depend on its order by PERIODO: find the row of the
    // period, check its flags, then step back one row to look at the exercise before it. Salir
    // ends the sequence with the result set so far, and the recordset is closed after Ejecutar.
    vb::Pasos pasos(Manejador(QStringLiteral("ValidaEstadoPeriodoActual")));
    pasos << [&] {
        // A period given here replaces mPeriodo for the whole object, so later calls to other
        // methods work on it too.
        if (!Periodo.isEmpty())
            mPeriodo = vb::CInt(vb::Variant(Periodo));
    };
    pasos << [&] {
        Abrir(QStringLiteral("SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO"), rs, ado::adOpenDynamic,
              ado::adLockOptimistic);
    };
    pasos << [&] {
        if (!rs.EOF())
            return;
        mensaje = SinEjercicios();
        Escribir(lNoCreado, vb::Variant(true));
        resultado = false;
        vb::Pasos::Salir();
    };
    pasos << [&] {
        while (!rs.EOF() && vb::CDbl(Campo(rs, QStringLiteral("PERIODO"))) != mPeriodo)
            rs.MoveNext();
        // A period without a row of its own is accepted, provided the table holds some exercise.
        // lCierre and lCancelacion are then left unwritten.
        if (rs.EOF()) {
            resultado = true;
            vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        const vb::Variant cerrado = Campo(rs, QStringLiteral("Cerrado"));
        const vb::Variant cancelacion = Campo(rs, QStringLiteral("Cancelacion"));
        // The stored values are handed over before any decision, so the caller gets them even when
        // the period is rejected, and may receive a Null. The tests below use Marcado, which takes
        // Null as not marked.
        Escribir(lCierre, cerrado);
        Escribir(lCancelacion, cancelacion);
        // The combined case has to come first; after either single test its message could not be
        // reached.
        if (Marcado(cancelacion) && Marcado(cerrado)) {
            mensaje = QStringLiteral("El Periodo tiene realizado el Cierre y la Cancelacion de saldos de cuentas de resultados");
            resultado = false;
            vb::Pasos::Salir();
        }
        if (Marcado(cerrado)) {
            mensaje = QStringLiteral("El Periodo tiene realizado el Cierre de libros contables ");
            resultado = false;
            vb::Pasos::Salir();
        }
        if (Marcado(cancelacion)) {
            mensaje = QStringLiteral("El Periodo tiene realizada la Cancelacion de saldos de cuentas de resultados");
            resultado = false;
            vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        // This relies on the ascending order: with periods 5, 6 and 7 and mPeriodo at 6, it lands
        // on 5. BOF means the period is the first exercise and has no earlier one to check.
        rs.MovePrevious();
        if (rs.BOF()) {
            resultado = true;
            vb::Pasos::Salir();
        }
        const vb::Variant cerrado = Campo(rs, QStringLiteral("Cerrado"));
        // An explicit false is needed to block the period. A Null in Cerrado of the earlier
        // exercise lets it through.
        if (!cerrado.isNull() && !vb::CBool(cerrado)) {
            mensaje = QStringLiteral("El Periodo anterior (") + Texto(Campo(rs, QStringLiteral("PERIODO")))
                      + QStringLiteral(") no tiene realizado el cierre");
            resultado = false;
        } else {
            resultado = true;
        }
    };
    pasos.Ejecutar();
    Cerrar(rs);
    return resultado;
}

vb::Variant Lbc_Asiento::FechaHastaUltimoPeriodo()
{
    // This value remains if the table is empty, or if a read fails and the handler ends the
    // sequence.
    vb::Variant resultado = vb::Variant::FromDate(0.0);
    ado::Recordset rs;
    vb::Pasos pasos(Manejador(QStringLiteral("FechaHastaUltimoPeriodo")));
    pasos << [&] {
        Abrir(QStringLiteral("SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO"), rs, ado::adOpenDynamic,
              ado::adLockOptimistic);
    };
    pasos << [&] {
        if (rs.EOF())
            vb::Pasos::Salir();
        // The last row by PERIODO holds the latest date as long as periods are numbered in date
        // order.
        rs.MoveLast();
    };
    pasos << [&] { resultado = vb::CDate(Campo(rs, QStringLiteral("Fecha Hasta"))); };
    pasos.Ejecutar();
    Cerrar(rs);
    return resultado;
}

bool Lbc_Asiento::ValidaRangoFechaEjercicio(const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                            const vb::Variant* lPeriodo)
{
    ado::Recordset rs;
    Abrir(QStringLiteral("SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO"), rs, ado::adOpenDynamic,
          ado::adLockOptimistic);
    // La fecha cae en un ejercicio que no es el de lPeriodo.
    auto fuera = [&](const QString& fecha) {
        // The lambda reads the row where rs stands, so it depends on the loop below to move
        // through the exercises. Both limits of the exercise count as inside.
        const vb::Variant dia = vb::CDate(vb::Variant(fecha));
        if (!(dia >= vb::CDate(Campo(rs, QStringLiteral("Fecha DESDE")))
              && dia <= vb::CDate(Campo(rs, QStringLiteral("Fecha Hasta")))))
            return false;
        // Without lPeriodo, any exercise that contains the date is a conflict. With it, the row of
        // that same period is excused.
        if (!lPeriodo)
            return true;
        // Val on both sides compares numbers and not spelling, so "07" and 7 are the same period.
        return vb::Val(Texto(Campo(rs, QStringLiteral("PERIODO")))) != vb::Val(*lPeriodo);
    };
    bool resultado = true;
    while (!rs.EOF()) {
        if (fuera(Fecha_Desde) || fuera(Fecha_Hasta)) {
            resultado = false;
            break;
        }
        rs.MoveNext();
    }
    Cerrar(rs);
    return resultado;
}

bool Lbc_Asiento::EjercicioAnteriorCerrado(QString& QueEjercicio)
{
    // The -1 is replaced in the caller's own string, which is how the caller learns the period
    // used.
    if (vb::CDbl(vb::Variant(QueEjercicio)) == -1)
        QueEjercicio = TextoNumero(mPeriodo);
    ado::Recordset rs;
    Abrir(QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO < ") + NumeroSQL(vb::Variant(QueEjercicio))
              + QStringLiteral(" ORDER BY PERIODO"),
          rs, ado::adOpenDynamic, ado::adLockOptimistic);
    if (rs.EOF()) {
        Cerrar(rs);
        return true;
    }
    // The query returns earlier periods in ascending order, so the last row is the nearest one:
    // for 7, with 3, 5 and 6 present, it reads 6.
    rs.MoveLast();
    // Both flags are copied before Cerrar, because the fields cannot be read once the recordset is
    // closed.
    const vb::Variant cierre = Campo(rs, QStringLiteral("Cierre"));
    const vb::Variant cerrado = Campo(rs, QStringLiteral("Cerrado"));
    Cerrar(rs);
    // Un Null en la expresión: True sólo si el otro es verdadero; si no, no es un Boolean.
    const bool cierreV = !cierre.isNull() && vb::CBool(cierre);
    const bool cerradoV = !cerrado.isNull() && vb::CBool(cerrado);
    // Either flag is enough. Null with true gives true; Null with false is undecided and raises
    // the invalid use of Null error instead of reporting the exercise as open.
    if (cierreV || cerradoV)
        return true;
    if (cierre.isNull() || cerrado.isNull())
        throw vb::VbError::Estandar(vb::vbErrUsoNull);
    return false;
}

bool Lbc_Asiento::ExistenMovFueraPeriodo(const QString& Periodo, const QString& NFecha_Desde,
                                         const QString& NFecha_Hasta)
{
    bool resultado = false;
    QString desde, hasta;
    ado::Recordset rs;
    vb::Pasos pasos(Manejador(QStringLiteral("ExistenMovFueraPeriodo")));
    // Each date is converted in its own step, so a repeat ordered by the handler applies just to
    // the conversion that failed.
    pasos << [&] { desde = gUtil->FechaSQL(vb::Variant(NFecha_Desde)); };
    pasos << [&] { hasta = gUtil->FechaSQL(vb::Variant(NFecha_Hasta)); };
    pasos << [&] {
        // The cast and Val make both sides numeric, so "07" finds period 7. A Periodo that does
        // not begin with a number becomes 0 and raises no error.
        Abrir(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE CAST(PERIODO AS INT) = ")
                  + TextoNumero(vb::Val(Periodo)) + QStringLiteral(" AND (FECHA <= ") + desde
                  + QStringLiteral(" OR FECHA >= ") + hasta + QStringLiteral(")"),
              rs, ado::adOpenDynamic, ado::adLockOptimistic);
    };
    pasos << [&] { resultado = !rs.EOF(); };
    pasos.Ejecutar();
    gDBPrincipal->CierraRecordset(rs);
    return resultado;
}

short Lbc_Asiento::UltimoDiaMes(const QString& Mes, const QString& Anio)
{
    // De 31 a 28: un mes o un año sin ningún día válido no es un mes (error 13).
    for (short dia = 31; dia >= 28; --dia) {
        const vb::Variant texto(QString::number(dia) + QStringLiteral("/") + Mes + QStringLiteral("/") + Anio);
        if (vb::IsDate(texto)) {
            vb::CDate(texto);
            return dia;
        }
    }
    throw vb::VbError::Estandar(vb::vbErrTipos);
}
