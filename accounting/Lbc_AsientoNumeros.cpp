// Lbc_Asiento: números de asiento y asientos resumen.
#include "accounting/Lbc_Asiento.h"

#include "accounting/AsientoComun.h"
#include "core/ModGlobal.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"

using namespace asiento;

// Both sides of the separator pass through Val, which drops leading zeros, and are then joined:
// "05-0000123" becomes "5123". Text without the separator is returned unchanged. A Tipo of 2 or 3
// asks for a number instead of text.
vb::Variant Lbc_Asiento::EliminaCarNroAsiento(const QString& QueAsiento, const vb::Variant* Tipo,
                                              const vb::Variant* Char)
{
    const QString separador = Char ? vb::CStr(*Char) : QStringLiteral("-");
    QString trabajo;
    if (!QueAsiento.isEmpty()) {
        const long pos = vb::InStr(1, QueAsiento, separador, vb::vbTextCompare);
        if (pos > 0)
            trabajo = TextoNumero(vb::Val(vb::Left(QueAsiento, pos - 1)))
                      + TextoNumero(vb::Val(vb::Mid(QueAsiento, pos + separador.size())));
        else
            trabajo = QueAsiento;
    }
    if (Tipo && (vb::Val(*Tipo) == 3 || vb::Val(*Tipo) == 2))
        return vb::Variant(vb::CLng(vb::Variant(trabajo)));
    return vb::Variant(trabajo);
}

// NroAsiento_ConFomato must have the form month, dash, number: "05-0000123" searches month 05 and
// number 0000123 within mPeriodo. When the entry is already reversed, the user is told here, so
// the caller need not show a message of its own.
bool Lbc_Asiento::AsientoResumenAnulado(const QString& Subdiario, const QString& NroAsiento_ConFomato)
{
    bool resultado = false;
    QString mes, numero;
    ado::Recordset rs;
    vb::Pasos pasos(Manejador(QStringLiteral("AsientoResumenAnulado")));
    pasos << [&] {
        const long pos = vb::InStr(NroAsiento_ConFomato, QStringLiteral("-"));
        mes = vb::Left(NroAsiento_ConFomato, pos - 1);
        numero = vb::Mid(NroAsiento_ConFomato, pos + 1);
    };
    pasos << [&] {
        Abrir(QStringLiteral("SELECT * FROM MV_CONTROL_AS_RES WHERE SUBDIARIO='") + ComillasSQL(vb::Trim(Subdiario))
                  + QStringLiteral("' AND ID=") + NumeroSQL(vb::Variant(numero))
                  + QStringLiteral(" AND MONTH(FECHA_DESDE) = ") + NumeroSQL(vb::Variant(mes))
                  + QStringLiteral(" AND PERIODO = ") + TextoNumero(mPeriodo),
              rs, ado::adOpenDynamic, ado::adLockOptimistic);
    };
    pasos << [&] {
        // No matching summary entry counts as not reversed.
        if (rs.EOF())
            vb::Pasos::Salir();
        if (Marcado(Campo(rs, QStringLiteral("Anulado")))) {
            ui::MsgBox(QStringLiteral("Este Asiento Resumen ya fue Contrasentado!!!"), ui::vbOKOnly | ui::vbCritical,
                       vb::App::Title());
            resultado = true;
        }
    };
    pasos.Ejecutar();
    Cerrar(rs);
    return resultado;
}

// What comes back is the next free number, the maximum plus one, and not the last one used. The
// first entry of a month gets 1. The initial 0 survives only when the last step did not assign a
// result, so 0 is not a number to use.
int Lbc_Asiento::UltimoNumeroAsiento(const vb::Variant& Mes, const vb::Variant* Tipo_Reg, const vb::Variant* Periodo)
{
    int resultado = 0;
    QString sentencia;
    ado::Recordset rs;
    vb::Pasos pasos(Manejador(QStringLiteral("UltimoNumeroAsiento")));
    pasos << [&] {
        const QString mes = NumeroSQL(vb::Variant(vb::CStr(Mes)));
        // Without Periodo the search uses the object's own mPeriodo.
        const QString periodo = TextoNumero(Periodo ? vb::Val(vb::CStr(*Periodo)) : double(mPeriodo));
        const QString tipo = Tipo_Reg ? vb::Trim(vb::CStr(*Tipo_Reg)) : QString();
        sentencia = QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WHERE MES_OPERATIVO = ")
                    + mes + QStringLiteral(" AND PERIODO = '") + periodo;
        // The quote opened before the period is closed by whichever branch runs, so each must
        // begin with one. With no type given, the maximum covers the rows of the fixed type ÿRS
        // and those with an empty type.
        if (!tipo.isEmpty())
            sentencia += QStringLiteral("' AND TIPO_REG = '") + ComillasSQL(tipo) + QStringLiteral("' ");
        else
            sentencia += QStringLiteral("' AND (TIPO_REG = '") + QChar(0x00FF) + QStringLiteral("RS' OR TIPO_REG = '') ");
    };
    pasos << [&] { Abrir(sentencia, rs, ado::adOpenForwardOnly, ado::adLockReadOnly); };
    pasos << [&] {
        const vb::Variant maximo = rs.EOF() ? vb::Variant::Null() : Campo(rs, QStringLiteral("Nro_Asiento"));
        resultado = maximo.isNull() ? 1 : vb::CLng(maximo) + 1;
    };
    pasos.Ejecutar();
    Cerrar(rs);
    return resultado;
}

// The month comes from the date and the number is padded to seven digits: entry 123 dated in March
// shows as "03-0000123". FormatNroAsiento undoes this.
QString Lbc_Asiento::FormatDisplayNroAsiento(const vb::Variant& NroAsiento, const vb::Variant& fecha)
{
    return vb::Format(vb::Variant(vb::Month(fecha)), QStringLiteral("00")) + QStringLiteral("-")
           + vb::Format(vb::Variant(vb::CLng(NroAsiento)), QStringLiteral("0000000"));
}

// Only the part after the first dash is kept, without its leading zeros: "03-0000123" gives "123".
// Text without a dash is converted whole.
QString Lbc_Asiento::FormatNroAsiento(const QString& Nro_Con_Formato)
{
    const long pos = vb::InStr(Nro_Con_Formato, QStringLiteral("-"));
    const QString parte = pos > 0 ? vb::Mid(Nro_Con_Formato, pos + 1) : Nro_Con_Formato;
    return TextoNumero(vb::Val(parte));
}

// Dashes are removed first, so the text may come with or without them: "03123" and "03-0000123"
// both give "03-0000123". The first two characters are taken as the month, so a one-digit month
// must arrive with its zero.
QString Lbc_Asiento::FMTNroAsiento(const QString& NroAsiento)
{
    const QString resto = vb::Trim(gUtil->QuitarCaracteres(NroAsiento, QStringLiteral("-")));
    // With fewer than three characters nothing would be left after the month, so the input goes
    // back untouched.
    if (resto.size() < 3)
        return NroAsiento;
    return vb::Trim(vb::Left(resto, 2)) + QStringLiteral("-")
           + vb::Format(vb::Variant(vb::Val(vb::Trim(vb::Mid(resto, 3)))), QStringLiteral("0000000"));
}
