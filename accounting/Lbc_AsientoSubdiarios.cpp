// Lbc_Asiento: informe de subdiarios (AUX_SUBDIARIOS del usuario).
#include "accounting/Lbc_Asiento.h"

#include "accounting/AsientoComun.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Formato.h"
#include "uikit/Dll_Display.h"
#include "uikit/Lbf_CtrlDisplay.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

using namespace asiento;

namespace {

// Mientras la transacción está abierta en la conexión principal, las demás ventanas
// no reciben teclado ni ratón: ninguna orden puede empezar trabajo en la base.
class BloqueoEntrada : public QObject
{
public:
    BloqueoEntrada()
    {
        // Installed on the application object, the filter sees events before the object they are
        // meant for, whatever window that object belongs to.
        if (qApp)
            qApp->installEventFilter(this);
    }
    ~BloqueoEntrada() override
    {
        // Removal in the destructor gives input back on every way out of the function that holds
        // this object, exceptions included.
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    // Returning true swallows the event and false lets it go on. Only keyboard, mouse button and
    // wheel events are judged, so painting and timers keep working while the report runs.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel: {
            // Events also reach objects that are not widgets. They have no window() to judge by,
            // so they go through.
            auto* widget = qobject_cast<QWidget*>(objeto);
            if (!widget)
                return false;
            QWidget* ventana = widget->window();
            // La ventana de progreso y las cajas modales siguen atendiendo.
            return !(qobject_cast<Lbf_CtrlDisplay*>(ventana) || ventana->isModal());
        }
        default:
            return false;
        }
    }
};

// One side of an entry, debit or credit: its rows, and their number as taken when the query was
// opened.
struct Lado
{
    ado::Recordset rs;
    long cantidad = 0;
};

} // namespace

// The user's rows in AUX_SUBDIARIOS are replaced inside one transaction. A first query lists the
// entries in the date range. For each one the debit and credit lines are read separately and
// written side by side, one row per pair. An error undoes the whole run, while an abort by the
// user keeps the entries already written.
void Lbc_Asiento::GeneraAuxiliarSubdiarios(QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& TipoSub,
                                          const vb::Variant* EsArchivoLegal)
{
    // Declared first and therefore destroyed last: input stays blocked until the commit or
    // rollback is done and the recordsets are closed.
    BloqueoEntrada bloqueo;
    const auto conexion = gDBPrincipal->gCnn;
    const QString sub = ComillasSQL(vb::Trim(TipoSub));
    const QString titulo = EsArchivoLegal && vb::CBool(*EsArchivoLegal) ? QStringLiteral("Archivo Legal de Información")
                                                                        : QStringLiteral("Generando Reporte de Subdiarios");
    ado::Recordset lista, aux;
    bool cartelAbierto = false;
    bool fallo = false;

    vb::Pasos pasos(Manejador(QStringLiteral("GeneraAuxiliarSubdiarios")));
    pasos << [&] { conexion->BeginTrans(); };
    pasos << [&] {
        // Only the rows of the current user go, so reports of other users in the same table stay.
        conexion->Execute(QStringLiteral("DELETE AUX_SUBDIARIOS WHERE RTRIM(LTRIM(USUARIO)) = '")
                          + ComillasSQL(vb::Trim(gUsuarioSistema)) + QStringLiteral("'"));
    };
    pasos << [&] {
        // Fecha_Desde is a reference, so the caller sees this default too.
        if (vb::Trim(Fecha_Desde).isEmpty())
            Fecha_Desde = QStringLiteral("01/01/1990");
    };
    pasos << [&] {
        // DISTINCT reduces the lines of an entry to one row per period, month and number, which
        // are the keys used below to read each side.
        Abrir(QStringLiteral("SELECT DISTINCT Periodo,[MES_OPERATIVO],[NUMERO ASIENTO] FROM MV_ASIENTOS WHERE "
                             "RTRIM(LTRIM(TIPO_REG)) = '")
                  + sub + QStringLiteral("' AND FECHA >= ") + gUtil->FechaSQL(vb::Variant(Fecha_Desde))
                  + QStringLiteral(" AND FECHA <= ") + gUtil->FechaSQL(vb::Variant(Fecha_Hasta))
                  + QStringLiteral(" ORDER BY [MES_OPERATIVO],[NUMERO ASIENTO]"),
              lista, ado::adOpenDynamic, ado::adLockReadOnly);
    };
    pasos << [&] { Abrir(QStringLiteral("SELECT * FROM AUX_SUBDIARIOS"), aux, ado::adOpenDynamic, ado::adLockOptimistic); };
    pasos << [&] {
        // Leaving here skips the last step, so the commit has to be made now. It also makes the
        // deletion final: a range without entries leaves the user's report empty.
        if (lista.EOF()) {
            conexion->CommitTrans();
            vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        gCartel->CartelInicio(titulo, true);
        // Tells the cleanup after an error whether there is a progress window to close and a wait
        // cursor to restore.
        cartelAbierto = true;
        gUtil->PunteroEspera(true);
        lista.MoveFirst();
    };
    pasos << [&] {
        while (!lista.EOF()) {
            // These live for one turn of the loop. They are declared outside the steps because
            // several steps share them, and each entry starts with fresh recordsets and counters.
            QString periodo, mes, numero, linea2;
            bool abortar = false;
            Lado debe, haber;
            long fila = 0;
            vb::Pasos entrada(Manejador(QStringLiteral("GeneraAuxiliarSubdiarios")));
            entrada << [&] {
                periodo = vb::CStr(Campo(lista, QStringLiteral("Periodo")));
                mes = vb::CStr(Campo(lista, QStringLiteral("MES_OPERATIVO")));
                numero = vb::CStr(Campo(lista, QStringLiteral("NUMERO ASIENTO")));
            };
            entrada << [&] {
                // The progress text for month 5 and entry 123 is "0005-0000123".
                linea2 = vb::Format(vb::Variant(vb::Val(mes)), QStringLiteral("0000")) + QStringLiteral("-")
                         + vb::Format(vb::Variant(vb::Val(numero)), QStringLiteral("0000000"));
                bool cancelado = false;
                gCartel->CartelMostrar(cancelado, vb::Variant(QStringLiteral("Generando el Reporte")), vb::Variant(linea2));
                if (!cancelado)
                    return;
                // The progress window gives up its place on top while the question is shown, and
                // gets it back at the end of this step if the user goes on.
                gCartel->Siempre_Visible(false);
                if (ui::MsgBox(QStringLiteral("¿Realmente desea abortar el proceso?"), ui::vbYesNo | ui::vbQuestion,
                               vb::App::Title())
                    == ui::vbYes) {
                    // Leaving the steps is not enough to stop the run, because it only ends this
                    // entry. The flag makes the outer loop break before anything of this entry is
                    // written.
                    abortar = true;
                    vb::Pasos::Salir();
                }
                // The user chose to continue, so the window is closed and opened again with the
                // same title and entry before the work goes on.
                gCartel->CartelCerrar();
                gCartel->CartelInicio(titulo, true);
                gCartel->CartelMostrar(cancelado, vb::Variant(QStringLiteral("Generando el Reporte ")),
                                       vb::Variant(linea2));
                gCartel->Siempre_Visible(true);
            };
            for (auto* lado : {&debe, &haber}) {
                // lado is captured by value because the step runs later, in Ejecutar, when the
                // loop variable is gone. The pointer it holds stays good, since debe and haber
                // outlive the steps.
                entrada << [&, lado] {
                    const QString dh = lado == &debe ? QStringLiteral("D") : QStringLiteral("H");
                    Abrir(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE RTRIM(LTRIM(TIPO_REG)) = '") + sub
                              + QStringLiteral("' AND [NUMERO ASIENTO] = ") + NumeroSQL(vb::Variant(numero))
                              + QStringLiteral(" AND MES_OPERATIVO = ") + NumeroSQL(vb::Variant(mes))
                              + QStringLiteral(" AND RTRIM(LTRIM(PERIODO)) = ") + NumeroSQL(vb::Variant(periodo))
                              + QStringLiteral(" AND [DEBE-HABER] = '") + dh + QStringLiteral("' ORDER BY CUENTA"),
                          lado->rs, ado::adOpenDynamic, ado::adLockReadOnly);
                    // This has to be a real count of rows: it decides which side leads and how
                    // many rows are written.
                    lado->cantidad = lado->rs.RecordCount();
                };
            }
            entrada << [&] {
                // El lado con más renglones guía; con tantos como el otro, el debe.
                const bool guiaDebe = debe.cantidad >= haber.cantidad;
                // With 3 debit and 1 credit lines, three rows are written: the first has both
                // sides and the other two only the debit. With 1 debit and 2 credit lines, the
                // credit side leads and the second row has no debit.
                Lado& guia = guiaDebe ? debe : haber;
                Lado& otro = guiaDebe ? haber : debe;
                // Fills the columns of one side, with suffix D or H. Lines are paired by their
                // position in account order, so sharing a row does not mean that the two amounts
                // correspond.
                auto cuenta = [&](Lado& lado, const QString& sufijo) {
                    const vb::Variant codigo = Campo(lado.rs, QStringLiteral("CUENTA"));
                    aux.Fields[QStringLiteral("cuenta_") + sufijo] = gUtil->ValorNoNulo(codigo);
                    aux.Fields[QStringLiteral("descripcion_") + sufijo] = gUtil->ValorNoNulo(gDBPrincipal->DatosTabla(
                        QStringLiteral("MA_CUENTAS"), Texto(codigo), QStringLiteral("DESCRIPCION"),
                        QStringLiteral("CODIGO"), vb::Variant(8), QString(), true, false));
                    aux.Fields[QStringLiteral("importe_") + sufijo] = Campo(lado.rs, QStringLiteral("Importe"));
                };
                // The header columns are taken from the leading side, which has a current line on
                // every turn; the other side may have run out.
                for (; fila < guia.cantidad; ++fila) {
                    aux.AddNew();
                    aux.Fields[QStringLiteral("Usuario")] = vb::Variant(gUsuarioSistema);
                    aux.Fields[QStringLiteral("Periodo")] = vb::Variant(vb::Val(Texto(Campo(guia.rs, QStringLiteral("Periodo")))));
                    aux.Fields[QStringLiteral("Mes_Operativo")] =
                        vb::Variant(vb::Val(Texto(Campo(guia.rs, QStringLiteral("Mes_Operativo")))));
                    aux.Fields[QStringLiteral("numero asiento")] = Campo(guia.rs, QStringLiteral("numero asiento"));
                    const vb::Variant fecha = Campo(guia.rs, QStringLiteral("fecha"));
                    aux.Fields[QStringLiteral("fecha")] =
                        guiaDebe ? gUtil->ValorNoNulo(fecha) : vb::Variant(vb::Format(fecha, QStringLiteral("dd/mm/yy")));
                    for (const char* columna : {"TC", "Sucursal", "Numero", "Letra"})
                        aux.Fields[QString::fromUtf8(columna)] = gUtil->ValorNoNulo(Campo(guia.rs, QString::fromUtf8(columna)));
                    aux.Fields[QStringLiteral("CabImporte")] = Campo(guia.rs, QStringLiteral("CabImporte"));
                    aux.Fields[QStringLiteral("Concepto")] = gUtil->ValorNoNulo(Campo(guia.rs, QStringLiteral("Detalle")));
                    cuenta(guia, guiaDebe ? QStringLiteral("D") : QStringLiteral("H"));
                    // Checked once and kept, because it governs both the copy and the later
                    // advance. Moving past the end of an ADO recordset raises an error.
                    const bool conPar = !otro.rs.EOF();
                    if (conPar)
                        cuenta(otro, guiaDebe ? QStringLiteral("H") : QStringLiteral("D"));
                    // The row is stored before either side advances, so the lines just copied are
                    // still the current ones if the update fails.
                    aux.Update();
                    if (conPar)
                        otro.rs.MoveNext();
                    guia.rs.MoveNext();
                }
            };
            entrada << [&] {
                Cerrar(debe.rs);
                Cerrar(haber.rs);
                // This advance is what brings the outer loop to its end, and it comes after both
                // sides of the entry are closed.
                lista.MoveNext();
            };
            if (!entrada.Ejecutar()) {
                // Salir ends the outer steps without reporting an error, so this flag is what
                // leads to the rollback below. Leaving also skips the step that commits.
                fallo = true;
                vb::Pasos::Salir();
            }
            if (abortar)
                break;
        }
    };
    pasos << [&] {
        gUtil->PunteroEspera(false);
        gCartel->CartelCerrar();
        cartelAbierto = false;
        // Reached both when the list is finished and when the user aborts, so a partial report is
        // kept after an abort.
        conexion->CommitTrans();
    };
    if (!pasos.Ejecutar() || fallo) {
        // Un error que termina la corrida: todo vuelve atrás, también las filas borradas.
        vb::EjecutarSinErrores({[&] { conexion->RollbackTrans(); }});
        if (cartelAbierto) {
            gUtil->PunteroEspera(false);
            gCartel->CartelCerrar();
        }
    }
    // Tras un error la fila rechazada sigue pendiente en aux: se descarta al cerrar.
    CerrarAlFinal(lista);
    CerrarAlFinal(aux);
}
