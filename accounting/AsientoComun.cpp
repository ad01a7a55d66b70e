/*
 * These helpers turn database values into text or SQL literals and manage recordsets on
 * gDBPrincipal. A statement is built with NumeroSQL for unquoted values and ComillasSQL for quoted
 * ones, opened with Abrir, read through Campo and ended with Cerrar or CerrarAlFinal. Manejador
 * connects a sequence of steps to the global error handler.
 */
#include "accounting/AsientoComun.h"

#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace asiento {

QString Texto(const vb::Variant& valor)
{
    return vb::CStr(gUtil->ValorNoNulo(valor));
}

vb::Variant Campo(ado::Recordset& rs, const QString& nombre)
{
    return rs.Fields[nombre].Value();
}

QString TextoNumero(double valor)
{
    // The 1e15 bound keeps the cast within long long. So 125.0 gives "125", while 2.5 takes the
    // 15-digit format.
    if (valor == std::floor(valor) && std::fabs(valor) < 1e15)
        return QString::number(static_cast<long long>(valor));
    return QString::number(valor, 'g', 15);
}

QString NumeroSQL(const vb::Variant& valor)
{
    // CDbl acepta sólo un número completo (blancos alrededor); cualquier otra cosa: 13.
    if (valor.isNull() || valor.isEmpty() || !vb::IsNumeric(valor))
        throw vb::VbError::Estandar(vb::vbErrTipos);
    return TextoNumero(vb::CDbl(valor));
}

QString ComillasSQL(const QString& valor)
{
    QString texto = valor;
    return texto.replace(QLatin1Char('\''), QStringLiteral("''"));
}

void Abrir(const QString& sentencia, ado::Recordset& rs, int cursor, int bloqueo)
{
    gDBPrincipal->AbrirRecordset(sentencia, rs, nullptr, cursor, bloqueo, ado::adCmdUnspecified, true);
}

void Cerrar(ado::Recordset& rs)
{
    if (rs.State() != ado::adStateClosed)
        rs.Close();
}

void CerrarAlFinal(ado::Recordset& rs)
{
    // The order matters: ADO refuses to close a recordset while an edit is in progress.
    vb::EjecutarSinErrores({
        [&] {
            if (rs.State() != ado::adStateClosed && rs.EditMode() != ado::adEditNone)
                rs.CancelUpdate();
        },
        [&] { Cerrar(rs); },
    });
}

vb::Pasos::Manejador Manejador(const QString& rutina)
{
    // rutina is captured by value because the handler outlives this call.
    return [rutina](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, rutina);
    };
}

bool Marcado(const vb::Variant& valor)
{
    return !valor.isNull() && vb::CBool(valor);
}

} // namespace asiento
