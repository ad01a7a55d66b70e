// Rango y vista de una cuenta contable, detalle de una cuenta y dos rutinas de teclas.
#include "workbench/designer/FrmDervola.h"

#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Finds which range an account falls in and returns its description, view, view type and due-date
// flag, and also holds a delete for account detail and two key routines. The range search shares
// local variables among queued steps: the first match is kept, copied to the outputs the caller
// asked for and then used to work out the view type. If that type is still blank, configured
// account prefixes decide it. Texts placed in SQL literals have their single quotes doubled.
QString Comillas(const QString& texto)
{
    return QString(texto).replace(u'\'', QStringLiteral("''"));
}

// Trimming removes the padding of fixed-length columns, which would otherwise upset the range
// comparison.
QString TextoColumna(ado::Recordset& rs, const char* campo)
{
    return vb::CStr(gUtil->ValorNoNulo(rs.Fields[campo].Value())).trimmed();
}

} // namespace

void FrmDervola::ObtieneVistaRangoVto(QString& Cuenta, vb::Variant* Rango, vb::Variant* Vista,
                                      vb::Variant* TipoVista, vb::Variant* PideVencimiento)
{
    // These variables are captured by reference and carry the result from one step to the next.
    // Cuenta is only read, and each output pointer may be null.
    ado::Recordset rs;
    QString descripcion;
    QString vista;
    bool vencimiento = false;
    bool hayFilas = false;
    vb::Pasos pasos([](const vb::VbError& error, int) {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("ObtieneVistaRango"));
    });
    pasos << [&] {
        gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM TA_RANGOS_DATOS_ADIC ORDER BY [CUENTA-DESDE]"), rs,
                                     nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        hayFilas = rs.State() != ado::adStateClosed && !rs.EOF();
    } << [&] {
        // This return ends only the current step, not the sequence, so the next step has to test
        // hayFilas again.
        if (!hayFilas)
            return;
        const QString cuenta = Cuenta.trimmed();
        for (; !rs.EOF(); rs.MoveNext()) {
            const QString desde = TextoColumna(rs, "CUENTA-DESDE");
            const QString hasta = TextoColumna(rs, "CUENTA-HASTA");
            // Both limits are included and the comparison is by text, not by number: in a range
            // from 100 to 199, account 15 also matches, because 5 sorts between 0 and 9. Where
            // ranges overlap, the one with the lowest start wins.
            if (cuenta.compare(desde, Qt::CaseInsensitive) >= 0 && cuenta.compare(hasta, Qt::CaseInsensitive) <= 0) {
                descripcion = TextoColumna(rs, "Descripcion");
                vista = TextoColumna(rs, "Vista");
                const vb::Variant pide = rs.Fields["PideVencimiento"].Value();
                // The null check goes first, since a null cannot be converted to a boolean; it
                // counts as no.
                vencimiento = !pide.isNull() && vb::CBool(pide);
                break;
            }
        }
    } << [&] {
        if (!hayFilas)
            return;
        // With rows but no match, the outputs receive empty texts and false. With no rows at all
        // they keep what the caller had in them.
        if (Rango)
            *Rango = vb::Variant(descripcion);
        if (Vista)
            *Vista = vb::Variant(vista);
        if (PideVencimiento)
            *PideVencimiento = vb::Variant(vencimiento);
        if (!TipoVista)
            return;
        // A range that has a description but no view gets NN. With no matching range the view name
        // is blank and is still looked up; if nothing is found, TipoVista is not touched.
        if (descripcion.isEmpty() || !vista.isEmpty()) {
            ado::Recordset vistas;
            gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT TipoVista FROM TA_VISTAS WHERE LTRIM(RTRIM(NOMBRE)) = '")
                                             + Comillas(vista) + QStringLiteral("'"),
                                         vistas, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
            if (vistas.State() != ado::adStateClosed && !vistas.EOF())
                *TipoVista = vb::Variant(TextoColumna(vistas, "TipoVista"));
        } else {
            *TipoVista = vb::Variant(QStringLiteral("NN"));
        }
    } << [&] {
        // A type that is already filled is respected, including one the caller passed in when the
        // table had no rows.
        if (!TipoVista || !vb::CStr(*TipoVista).trimmed().isEmpty())
            return;
        const std::pair<const char*, const char*> prefijos[] = {
            {"TituloClientes", "CL"},
            {"TituloProveedores", "PR"},
            {"TituloBancos", "BC"},
            {"TituloBancosDiferido", "BC"},
        };
        // There is no break, so the last matching prefix wins. With 11 for customers and 112 for
        // suppliers, account 1125 matches both and ends as PR.
        for (const auto& [configuracion, tipo] : prefijos) {
            // Una configuración que falta se lee como un blanco.
            const QString prefijo = Cfg(QString::fromLatin1(configuracion));
            // An empty prefix would match every account, so it is skipped.
            if (!prefijo.isEmpty() && Cuenta.left(prefijo.size()).compare(prefijo, Qt::CaseInsensitive) == 0)
                *TipoVista = vb::Variant(QString::fromLatin1(tipo));
        }
    };
    pasos.Ejecutar();
}

void FrmDervola::BorrarDetalleCuenta(const QString& Cuenta)
{
    // Removes all the detail rows of the account, ignoring outer blanks on both sides. There is no
    // confirmation here, and the number of rows is not returned to the caller.
    QString sql = QStringLiteral("DELETE FROM [MA_CASH-DETALLE] WHERE LTRIM(RTRIM(CUENTA)) = '")
                  + Comillas(Cuenta.trimmed()) + QStringLiteral("'");
    long filas = 0;
    gDBPrincipal->EjecutaConsultaSQL(sql, filas);
}

void FrmDervola::EnterComoTab(std::int16_t& KeyAscii)
{
    // Only Enter passes; any other key is zeroed and no Tab is sent.
    if (KeyAscii != 13) {
        KeyAscii = 0;
        return;
    }
    QWidget* foco = focusWidget();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // Without a focused control the form receives it.
    QApplication::sendEvent(foco ? foco : this, &tab);
}

void FrmDervola::AnularTecla(std::int16_t& Valor)
{
    Valor = 0;
}
