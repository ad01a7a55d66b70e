// Ancla de la consulta en el menú de reportes del sistema (TA_MENU y TA_TAREAS).
#include "workbench/engine/FrmCrystalRPT.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Ado.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/Cadenas.h"
#include "workbench/engine/MenuReportes.h"

#include <QCheckBox>

// Refused requests end here with a notice and the box put back. Accepted ones go to AnclarEnMenu
// with the new state of the box, which by this point has already changed.
void FrmCrystalRPT::chkAlMenu_Click()
{
    if (CargandoMenu || !gEsAdministrador)
        return;
    const bool anclar = chkAlMenu->isChecked();
    // The same stripped code is built again in AnclarEnMenu, so what is validated here is what
    // reaches the menu command.
    const QString codigo = menureportes::CodigoDeMenu(m_consulta.clave);
    const QString nombre = vb::Trim(Campo(QStringLiteral("Nombre")));
    // El código va en la línea de comando del menú: sólo una consulta guardada, con letras y cifras.
    QString rechazo;
    if (codigo.isEmpty() || nombre.isEmpty())
        rechazo = QStringLiteral("Guarde la consulta con su código y su nombre antes de anclarla al menú.");
    else if (!menureportes::CodigoValido(codigo))
        rechazo = QString::fromUtf8("El código de la consulta no es válido para el menú: ") + vb::Trim(m_consulta.clave);
    if (!rechazo.isEmpty()) {
        ui::MsgBox(rechazo, ui::vbInformation, QStringLiteral("Aviso al Usuario"));
        // The flag covers the programmatic change: if it calls this handler again, the first test
        // returns and nothing is pinned or removed.
        CargandoMenu = true;
        chkAlMenu->setChecked(!anclar);
        CargandoMenu = false;
        return;
    }
    // Answer 4 (Retry) runs the whole operation again. That is possible because AnclarEnMenu rolls
    // back before it rethrows, so each attempt starts with no half-written rows.
    for (;;) {
        try {
            AnclarEnMenu(anclar);
            return;
        } catch (const vb::VbError& e) {
            if (gUtil->DialogoError(e) != 4)
                return;
        }
    }
}

// Todo en una transacción: o quedan la carpeta, el ítem, el permiso y ALMENU, o nada.
void FrmCrystalRPT::AnclarEnMenu(bool anclar)
{
    using namespace menureportes;
    ado::Connection& cnn = *gDBPrincipal->gCnn;
    const QString nombre = vb::Trim(Campo(QStringLiteral("Nombre")));
    const QString codigo = CodigoDeMenu(m_consulta.clave);
    cnn.BeginTrans();
    try {
        if (anclar) {
            // One read serves two purposes: no rows means the folder must be created, and the same
            // rows then give the next number. With no rows that number is 1.
            ado::Recordset rs = cnn.Execute(SentenciaCarpetaYEntradas());
            if (rs.EOF())
                cnn.Execute(SentenciaAltaCarpeta(false));
            const int numero = SiguienteNumeroEntrada(rs);
            // If this name and command already have an entry, neither the entry nor the user's
            // task is inserted again; ALMENU is still updated.
            if (cnn.Execute(SentenciaEntrada(nombre, codigo)).EOF()) {
                cnn.Execute(SentenciaAltaEntrada(numero, nombre, codigo, false));
                const QString tarea = ClaveEntrada(numero);
                if (cnn.Execute(QStringLiteral("SELECT TOP 1 * FROM TA_TAREAS WHERE ") + CondicionTarea(gUsuarioSistema, tarea))
                        .EOF())
                    cnn.Execute(SentenciaAltaTarea(gUsuarioSistema, tarea));
            }
        } else {
            cnn.Execute(SentenciaRetiroEntrada(nombre, codigo));
            // The folder goes away with its last entry; while others remain, its row is kept.
            if (cnn.Execute(SentenciaEntradasDeCarpeta()).EOF())
                cnn.Execute(SentenciaRetiroCarpeta());
        }
        cnn.Execute(SentenciaAlMenu(anclar ? 1 : 0, codigo));
        cnn.CommitTrans();
    } catch (...) {
        // A failure in the rollback is swallowed so that the caller receives the original error.
        try {
            cnn.RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}
