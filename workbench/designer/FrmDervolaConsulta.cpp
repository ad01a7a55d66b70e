// Consulta guardada: el clic en el árbol, la carga de la fila en la pantalla y la apertura de
// la fila actual.
#include "workbench/designer/FrmDervola.h"

#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/ui/TreeView.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"
#include "workbench/designer/EditorSQL.h"
#include "workbench/designer/EntradasDisenador.h"
#include "workbench/engine/ModScript.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace {

using disenador::LiteralSQL;

// Loads a stored query into the designer, from a click in the tree or from the row already open in
// RsActual. The click first protects unsaved work, then looks the code up, opens its row in
// RsActual and validates the code box as if the user had confirmed it. AsignarDatos copies that
// shared row to the controls, then restores the selected fields and the filters. Both paths end by
// taking a new snapshot, so a freshly loaded query has no changes.
constexpr long kSinFilaActual = 3021;

// Nulls go through ValorNoNulo before becoming text, so callers can assign any column without
// checking it.
QString TextoDe(ado::Recordset& rs, const char* campo)
{
    return gUtil->ValorNoNulo(rs.Fields[campo].Value()).toString();
}

} // namespace

void FrmDervola::TreeV_NodeClick(ui::Node* Node)
{
    // Con cambios sin grabar se pregunta; con No queda todo como estaba, también la selección.
    if (!AbandonarCambios()) {
        // By now the tree has already moved to the clicked node, so the selection is put back on
        // the query being edited. A new query has no node, and then nothing is left selected.
        vb::EjecutarSinErrores({[this] {
            ui::Node* editado = !m_claveNodoSinCambios.isEmpty() && TreeV->ExisteClave(m_claveNodoSinCambios)
                                    ? TreeV->NodoPorClave(m_claveNodoSinCambios)
                                    : nullptr;
            TreeV->EstablecerSelectedItem(editado);
        }});
        return;
    }
    QString codigo;
    bool encontrado = false;
    vb::Pasos pasos([](const vb::VbError& error, int) { return TratamientoErroresGlobal(error); });
    pasos << [this] { m_listasCargadas = false; }
          << [this] {
                 bool grilla = false;
                 bool parametros = true;
                 InicializarGrillas(grilla, parametros);
             }
          << [&] {
                 // Node 1 is the root and holds no query. LimpiarPantalla takes its own snapshot,
                 // so leaving before the last step is correct.
                 if (Node->Index() == 1) {
                     LimpiarPantalla();
                     vb::Pasos::Salir();
                 }
             }
          << [&] { codigo = Node->Key().mid(1); }
          << [this] { FijarTextoCaja(0, QString()); }
          << [&] {
                 // The found row stays open in RsActual, from which the following steps read. The
                 // search is limited to rows marked CL.
                 encontrado = gDBPrincipal->ExisteEnTabla(
                     QStringLiteral("V_TA_SCRIPT"), QString(), QString(), &RsActual, vb::Variant(8),
                     QStringLiteral("CLAVE = ") + LiteralSQL(codigo) + QStringLiteral(" AND MARCA = 'CL'"), true);
             }
          << [&] {
                 if (encontrado)
                     return;
                 // Otra estación la borró: sólo se vacían código, nombre, comentarios y script.
                 for (int i = 0; i <= 2; ++i)
                     FijarTextoCaja(i, QString());
                 txtscript->clear();
                 bool grilla = true;
                 bool parametros = true;
                 InicializarGrillas(grilla, parametros);
                 // Salir skips the closing step of the sequence, so the emptied screen needs its
                 // snapshot here.
                 MarcarSinCambios();
                 vb::Pasos::Salir();
             }
          << [this] {
                 // The code is written as stored in the row and then validated through the same
                 // routine the confirm key uses in txtfields_KeyDown.
                 FijarTextoCaja(0, TextoDe(RsActual, "CLAVE"));
                 vb::Variant indice(0);
                 Campo_Valida(indice, txtFields.at(0));
             }
          << [this] {
                 // The grids are reset before CargarParametros fills them; the reverse order would
                 // work on rows about to be initialised.
                 bool grilla = true;
                 bool parametros = false;
                 InicializarGrillas(grilla, parametros);
             }
          << [this] { CargarParametros(); }
          << [this] {
                 // Sin grilla armada todavía no hay celda que elegir.
                 if (GridParametros->Rows() > 1 && GridParametros->Cols() > 2) {
                     GridParametros->Col(2);
                     GridParametros->Row(1);
                 }
                 GridParametros->setFocus();
                 update();
             }
          << [this] { MarcarSinCambios(); };
    pasos.Ejecutar();
}

void FrmDervola::TreeV_KeyPress(int& KeyAscii)
{
    // Lo que se escribe en el árbol va a la caja del código, también el carácter que la lleva
    // (quien escribe un código apenas arranca la ventana no pierde su primer dígito).
    const QChar caracter(KeyAscii);
    vb::EjecutarSinErrores({[this] { FocoEnCodigo(); }});
    KeyAscii = 0;
    QWidget* caja = txtFields.at(0);
    // If the code box could not take the focus, for example because it is disabled, the character
    // is dropped instead of going to another control.
    if (focusWidget() != caja)
        return;
    // Qt numbers letter keys by their capital, while the text keeps what was typed: for a, the key
    // is 65 and the text is a. Sent as a real key press, it gets the same checks as direct typing.
    QKeyEvent tecla(QEvent::KeyPress, caracter.toUpper().unicode(), Qt::NoModifier, QString(caracter));
    QCoreApplication::sendEvent(caja, &tecla);
}

void FrmDervola::AsignarDatos()
{
    vb::Pasos pasos([](const vb::VbError& error, int) {
        // Sin fila actual la carga termina callada, con la pantalla hasta donde llegó.
        if (error.Number() == kSinFilaActual)
            return 0;
        return static_cast<int>(TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("AsignarDatos")));
    });
    ado::Recordset campos;
    QString script;
    // Stays true during the whole load and recovers its former value on leaving the method,
    // whichever way it ends.
    const QScopedValueRollback<bool> cargando(m_cargandoConsulta, true);
    // Asked before the first control is overwritten, while the filters of the previous query are
    // still there to build the script from.
    pasos << [this] { PreguntarScriptPendiente(); }
          << [this] { m_idActual = vb::CLng(RsActual.Fields["ID"].Value()); }
          << [this] { rutaArchivo = TextoDe(RsActual, "rutaArchivo"); }
          << [this] {
                 chkAlMenu->setChecked(vb::TextoABooleano(TextoDe(RsActual, "AlMenu"), vb::Variant(false)));
             }
          << [this] {
                 // The table is set before the Enter key, 13, is simulated on the combo, so its
                 // handler finds the new name already in place.
                 const QString tabla = TextoDe(RsActual, "Tabla");
                 CmbDefinicion->setEditText(tabla);
                 m_tablaActual = tabla;
                 // Elegida sólo si la lista la tiene: si no, ninguna entrada es la última elegida.
                 m_textoTablaActual.clear();
                 CmbDefinicion_KeyDown(13, 0);
             }
          << [this] { m_modoEdicion = true; }
          << [this] {
                 for (int i = 0; i < txtFields.size(); ++i) {
                     // Each box names its own column, so there is no fixed list here. A new header
                     // box needs a column of that name in the row.
                     const QString campo = kirovex2::AyudaControles::CampoDe(txtFields.at(i));
                     FijarTextoCaja(i, TextoDe(RsActual, campo.toUtf8().constData()));
                 }
             }
          << [&] {
                 script = TextoDe(RsActual, "sql");
                 txtscript->setText(script);
             }
          << [this] {
                 const QString clave = QStringLiteral("A") + TextoDe(RsActual, "Clave");
                 // Nodes are numbered from 1. The comparison ignores case and stops at the first
                 // match; with no match the selection remains as it was.
                 for (int i = 1; i <= TreeV->CantidadNodos(); ++i) {
                     ui::Node* nodo = TreeV->Nodo(i);
                     if (nodo->Key().compare(clave, Qt::CaseInsensitive) == 0) {
                         TreeV->EstablecerSelectedItem(nodo);
                         nodo->EnsureVisible();
                         break;
                     }
                 }
             }
          << [&] {
                 SSTab1->setCurrentIndex(0);
                 // The <P> mark in the script is what tells a query with parameters. With it the
                 // grid is filled; without it the parameters are reset and the date range is
                 // hidden.
                 if (script.contains(QLatin1String("<P>"), Qt::CaseInsensitive)) {
                     CargarParametros();
                 } else {
                     bool grilla = false;
                     bool parametros = true;
                     InicializarGrillas(grilla, parametros);
                     FrameFechaRango->setVisible(false);
                 }
                 // Lo que se escriba en la grilla va al valor del primer parámetro, también con la
                 // consulta cargada por su código (sin cambiar de solapa ni pasar por el árbol).
                 if (GridParametros->Rows() > 1 && GridParametros->Cols() > 2) {
                     GridParametros->Col(2);
                     GridParametros->Row(1);
                 }
             }
          << [&] {
                 // Los campos vuelven en el orden en que se grabaron.
                 gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = ")
                                                  + QString::number(m_idActual) + QStringLiteral(" ORDER BY ID"),
                                              campos, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
             }
          << [this] { m_cargandoCampos = true; }
          << [&] {
                 // The state is checked first, because asking a closed recordset for EOF is an
                 // error in ADO.
                 if (campos.State() == ado::adStateClosed || campos.EOF())
                     return;
                 lstSeleccionado->clear();
                 for (; !campos.EOF(); campos.MoveNext()) {
                     const QString campo = TextoDe(campos, "CAMPOSEL");
                     // Una fila sin campo es sólo la consulta de un parámetro.
                     if (campo.isEmpty())
                         continue;
                     lstSeleccionado->addItem(campo);
                     const QString buscado = campo.trimmed();
                     // A field belongs to one list at a time, so the selected one leaves the
                     // available list. The search uses trimmed text although the stored text is
                     // shown unchanged.
                     for (int i = 0; i < lstTodos->count(); ++i) {
                         if (lstTodos->item(i)->text().compare(buscado, Qt::CaseInsensitive) == 0) {
                             // takeItem hands ownership to the caller, so the item must be
                             // deleted. The loop ends right there because the remaining positions
                             // have shifted.
                             delete lstTodos->takeItem(i);
                             break;
                         }
                     }
                 }
             }
          << [&] {
                 m_cargandoCampos = false;
                 gDBPrincipal->CierraRecordset(campos);
             }
          << [this] { CargarFiltrosDesdeSQL(*this); }
          << [this] { MarcarSinCambios(); };
    pasos.Ejecutar();
    // Repeated outside the sequence because an error can end it before the step that lowers the
    // flag; left raised, it would disable the parameter dialog.
    m_cargandoCampos = false;
}

void FrmDervola::Generar(const QString& Tabla)
{
    vb::Pasos pasos([](const vb::VbError& error, int) {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("Generar"));
    });
    pasos << [this] {
        LeerDigitosNiveles();
        LeerPosicionesNiveles();
    } << [&] {
        // Leaves RsActual open on at most one row, with a dynamic cursor and optimistic locking so
        // it can be updated. Tabla is inserted as received, so a name that needs brackets must
        // already have them. CANCELAR calls this after clearing the screen.
        gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT  top 1 * FROM ") + Tabla
                                         + QStringLiteral(" WHERE MARCA = 'CL'"),
                                     RsActual, gDBPrincipal->gCnn, ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
    };
    pasos.Ejecutar();
}
