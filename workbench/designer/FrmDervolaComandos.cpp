// Barra de comandos, teclas del formulario, estado de edición, limpieza y cajas de la cabecera.
#include "workbench/designer/FrmDervola.h"

#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "lookup/Def_QConsulta.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/kirovex2/VistaPlanilla.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/ui/TeclasVb.h"
#include "platform/ui/TreeView.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Pasos.h"
#include "uikit/UtilVex.h"
#include "workbench/designer/EditorSQL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Turns the command bar, keyboard, focus and mouse events of the form into actions on the query
// being edited. A command arrives as a text tag and becomes a queue of steps that ask about
// pending work, set the mode flags and then clear, save or reload the screen. Unsaved work is
// found by comparing a snapshot of the screen with the one taken after the last load or clear, so
// that snapshot must be taken last. Qt events pass through one event filter, which calls VB-style
// handlers for the header boxes and lets them alter or drop a typed character.
constexpr int kTeclaF5 = 116;
constexpr int kTeclaF11 = 122;
constexpr int kTeclaF12 = 123;

const QString kPreguntaScript =
    QStringLiteral("Falta generar el script de la consulta, desea generarlo antes de grabar? ");
const char* const kPreguntaAbandonar = "¿Esta seguro de abandonar la carga de datos?";

// Works on both kinds of header box, single-line and multi-line; any other widget is left
// untouched.
void CursorAlFinal(QWidget* caja, qsizetype posicion)
{
    if (auto* linea = qobject_cast<QLineEdit*>(caja)) {
        linea->setCursorPosition(static_cast<int>(posicion));
    } else if (auto* varias = qobject_cast<QPlainTextEdit*>(caja)) {
        QTextCursor c = varias->textCursor();
        // QTextCursor ignores a position beyond the end of the text, so it is capped first: asking
        // for 12 in a 10-character text gives 10. QLineEdit does its own capping.
        c.setPosition(static_cast<int>(qMin(posicion, static_cast<qsizetype>(varias->toPlainText().size()))));
        varias->setTextCursor(c);
    }
}

} // namespace

// ---- Barra de comandos ----

void FrmDervola::PreguntarScriptPendiente()
{
    // The flag is raised by the filter buttons when rows are added, changed or removed, and
    // LimpiarPantalla lowers it.
    if (!m_scriptPendiente)
        return;
    // Yes is the default answer. Answering No only skips the generation: the caller's remaining
    // steps still run, so this is not a way to cancel the command.
    if (ui::MsgBox(kPreguntaScript, ui::vbYesNo | ui::vbDefaultButton1, QStringLiteral("Atencion")) == ui::vbYes)
        CmdSQL_Click();
}

// The second button, No, is the default, so pressing Enter by reflex keeps the data. Returns true
// only for an explicit Yes.
bool FrmDervola::PreguntarAbandonar()
{
    return ui::MsgBox(QString::fromUtf8(kPreguntaAbandonar), ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2,
                      QStringLiteral("Atención!!!"))
           == ui::vbYes;
}

// True means the caller may replace what is on screen. The question appears only when something
// differs from the snapshot; nothing is cleared or saved here.
bool FrmDervola::AbandonarCambios()
{
    return !HayCambiosSinGrabar() || PreguntarAbandonar();
}

// ---- Cambios sin grabar ----

FrmDervola::EstadoConsulta FrmDervola::EstadoEnPantalla() const
{
    // Collects what counts as an edit into plain texts that can be compared. A control left out of
    // this snapshot can change without the user ever being asked about it, so a new editable
    // control has to be added here.
    EstadoConsulta e;
    for (int i = 0; i < txtFields.size(); ++i)
        e.cabecera.append(TextoCaja(i));
    e.anclada = chkAlMenu->isChecked();
    e.script = txtscript->text();
    for (int i = 0; i < lstSeleccionado->count(); ++i)
        e.campos.append(lstSeleccionado->item(i)->text());
    // The four parts of a filter row become one tab-separated text, so a change in any part, such
    // as the connector going from Y to O, makes the row differ.
    for (const FilaFiltro& fila : Filtros())
        e.filtros.append(QStringList{fila.campo, fila.operador, fila.valor, fila.conector}.join(u'\t'));
    // Las filas de las tablas de consulta; la fila en blanco de la grilla vacía no cuenta.
    for (int fila = GridTConsultas->FixedRows(); fila < GridTConsultas->Rows(); ++fila) {
        // Fixed rows are headings and are skipped by starting at FixedRows. Cells are read up to
        // the current column count, so a change in the number of columns also alters the text.
        QStringList celdas;
        for (int col = 0; col < GridTConsultas->Cols(); ++col)
            celdas.append(GridTConsultas->TextMatrix(fila, col));
        if (!celdas.join(QString()).trimmed().isEmpty())
            e.tablasConsulta.append(celdas.join(u'\t'));
    }
    return e;
}

// Must run after the screen has been completely filled or cleared: whatever is written to the
// compared controls afterwards will look like an edit by the user.
void FrmDervola::MarcarSinCambios()
{
    m_estadoSinCambios = EstadoEnPantalla();
    m_claveNodoSinCambios.clear();
    const int clave = IndiceCaja(QStringLiteral("CLAVE"));
    // Only a stored query has a node to return to. The key is the letter A plus the trimmed code,
    // so code 12 gives A12; TreeV_NodeClick uses it to restore the selection when the user refuses
    // to leave.
    if (m_modoEdicion && clave >= 0 && !TextoCaja(clave).trimmed().isEmpty())
        m_claveNodoSinCambios = QStringLiteral("A") + TextoCaja(clave).trimmed();
}

// Compares copies, so the saved snapshot is not altered by the adjustment made for new queries.
bool FrmDervola::HayCambiosSinGrabar() const
{
    EstadoConsulta ahora = EstadoEnPantalla();
    EstadoConsulta antes = m_estadoSinCambios;
    // El código de una consulta nueva lo pone NUEVO o se teclea para empezarla: no es un cambio.
    const int clave = IndiceCaja(QStringLiteral("CLAVE"));
    // Outside edit mode the code is blanked on both sides before comparing. With a blank snapshot
    // and only 57 typed as the code the result is false; adding a description makes it true.
    if (!m_modoEdicion && clave >= 0) {
        // The two lists are checked separately because the saved one is still empty until
        // MarcarSinCambios has run once.
        if (clave < ahora.cabecera.size())
            ahora.cabecera[clave].clear();
        if (clave < antes.cabecera.size())
            antes.cabecera[clave].clear();
    }
    return !(ahora == antes);
}

void FrmDervola::FocoEnCodigo()
{
    // Box 0 holds the code. The cursor goes after its trimmed text, so padding blanks do not push
    // it to the right.
    QWidget* caja = txtFields.at(0);
    CursorAlFinal(caja, TextoCaja(0).trimmed().size());
    caja->setFocus();
}

void FrmDervola::UtilVex1_click(QString BTag)
{
    BTag = BTag.toUpper();
    // An error in a step goes to the global handler, and its result is handed back to the step
    // runner.
    vb::Pasos pasos([](const vb::VbError& error, int) {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("Utilvex1_Click"));
    });
    auto es = [&BTag](const char* clave) { return BTag.compare(QLatin1String(clave), Qt::CaseInsensitive) == 0; };
    // Crear, borrar y grabar consultas es cosa de administradores.
    const bool soloAdministrador = es("NUEVO") || es("BORRAR") || es("GRABAR");
    // Leaves silently and before any question is asked. This check is separate from the disabled
    // buttons in HabilitarEdicion, so it also covers a tag that arrives by another route.
    if (soloAdministrador && !gEsAdministrador)
        return;

    if (es("NUEVO")) {
        // The order matters: the script question comes first because LimpiarPantalla drops both
        // the filters and the pending flag, and the mode is set afterwards because LimpiarPantalla
        // resets all three mode flags.
        pasos << [this] { PreguntarScriptPendiente(); }
              << [this] { LimpiarPantalla(); }
              << [this] {
                     m_modoNuevo = true;
                     m_modoBorrar = false;
                     m_modoEdicion = false;
                 }
              << [this] { FijarTextoCaja(0, BuscaCodigoMax()); }
              << [this] { FocoEnCodigo(); };
    } else if (es("BORRAR")) {
        pasos << [this] { PreguntarScriptPendiente(); }
              << [this] {
                     // Deleting and saving both end in ActualizarRegistro, which takes no
                     // argument, so the mode flags have to be in place before the call.
                     m_modoNuevo = false;
                     m_modoBorrar = true;
                     m_modoEdicion = false;
                 }
              << [this] { ActualizarRegistro(); }
              << [this] { FocoEnCodigo(); };
    } else if (es("GRABAR")) {
        pasos << [this] { PreguntarScriptPendiente(); }
              << [this] { m_grabando = true; }
              << [this] {
                     // The loaded mark is dropped only when validation passes. After a failed
                     // validation it stays, so CANCELAR still asks before discarding the data.
                     if (ValidarCampos()) {
                         m_datosCargados = false;
                         ActualizarRegistro();
                     }
                 }
              << [this] { m_grabando = false; }
              << [this] {
                     // The focus returns to the code only when no validated key remains.
                     if (gClaveValidada.isEmpty())
                         FocoEnCodigo();
                 };
    } else if (es("PLANILLA")) {
        pasos << [this] {
            gPlanilla->MostrarPlanilla(QStringLiteral("SELECT * FROM ") + m_tablaBase, gDBPrincipal->gConnString,
                                       QStringLiteral("Familias"));
        };
    } else if (es("CONSULTAR")) {
        pasos << [this] { ConsultarValor(); };
    } else if (es("REPORTE")) {
        return;
    } else if (es("CERRAR")) {
        pasos << [this] {
            int cancelar = 0;
            Form_Unload(cancelar);
        };
    } else if (es("EJECUTAR")) {
        pasos << [this] { CmdEjecutar_Click(); };
    } else if (es("EXCEL")) {
        pasos << [this] { CmdExcel_Click(); };
    } else if (es("CANCELAR")) {
        pasos << [this] {
            // Salir ends the whole sequence, so after a No neither the clearing nor the reload
            // below takes place. This question depends on m_datosCargados, not on the snapshot
            // comparison.
            if (m_datosCargados && !PreguntarAbandonar())
                vb::Pasos::Salir();
        } << [this] { m_datosCargados = false; }
              << [this] { LimpiarPantalla(); }
              << [this] { Generar(m_tablaBase); }
              << [this] { FocoEnCodigo(); };
    } else {
        return;
    }
    // The branches above only queue steps; nothing has run before this call. That is why the
    // unknown tags could return early without leaving anything half done.
    pasos.Ejecutar();
}

// ---- Teclas ----

void FrmDervola::Form_KeyDown(int KeyCode, int Shift)
{
    switch (KeyCode) {
    case kTeclaF12:
        // The function keys follow the enabled state of their buttons, so a key cannot start an
        // action that HabilitarEdicion has switched off.
        if (cmdCrystal->isEnabled())
            cmdCrystal_Click();
        break;
    case kTeclaF11:
        if (CmdExcel->isEnabled())
            CmdExcel_Click();
        break;
    case kTeclaF5: {
        // When the warning applies, F5 stops here and never reaches the command bar.
        if (AvisoParametroSinConsulta())
            break;
        short tecla = static_cast<short>(KeyCode);
        UtilVex1->KeyAnalisis(tecla);
        break;
    }
    default:
        break;
    }
}

bool FrmDervola::eventFilter(QObject* objeto, QEvent* evento)
{
    // El filtro es de toda la aplicación: sólo las teclas, el foco y el ratón se miran, y sólo en
    // los controles que atiende (el nivel, el control con el foco, el formulario y las cajas de la
    // cabecera), buscados por su dirección: los objetos ajenos (los del navegador, a medio armar o
    // sin información de tipos) no se tocan.
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::FocusIn && tipo != QEvent::FocusOut
        && tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease)
        return false;
    if (m_descargado)
        return false;
    QWidget* widget = nullptr;
    // Later matches replace earlier ones, so the form itself wins over the focused control if both
    // are the same object. Only addresses are compared; the object is not cast or asked for its
    // type.
    for (QWidget* propio : {static_cast<QWidget*>(picNivel), focusWidget(), static_cast<QWidget*>(this)})
        if (propio && objeto == static_cast<QObject*>(propio))
            widget = propio;
    // Header boxes are also searched when they are not the focused control, so that a box losing
    // the focus can still receive its LostFocus.
    for (QWidget* caja : txtFields)
        if (!widget && caja && objeto == static_cast<QObject*>(caja))
            widget = caja;
    if (!widget)
        return false;

    if (widget == picNivel && (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonRelease)) {
        const auto* raton = static_cast<QMouseEvent*>(evento);
        // The level handlers expect twips, as in VB, while Qt reports pixels.
        const double x = ui::PixelesATwips(raton->position().x());
        const double y = ui::PixelesATwips(raton->position().y());
        // VB button codes: 1 for left, 2 for right, and 4 for whatever other button was used.
        const int boton = raton->button() == Qt::LeftButton ? 1 : raton->button() == Qt::RightButton ? 2 : 4;
        if (tipo == QEvent::MouseButtonPress)
            picNivel_MouseDown(boton, 0, x, y);
        else
            picNivel_MouseUp(boton, 0, x, y);
        return false;
    }

    // Gives -1 when the control is not a header box; the tests on this index below rely on that.
    const int indice = txtFields.indexOf(widget);
    if (tipo == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Qt puede entregar la misma pulsación dos veces al control: se atiende una sola vez.
        if (ui::TeclaAtendida(tecla))
            return false;
        // Vista previa: el formulario ve la tecla una vez, en el control con el foco.
        QWidget* foco = focusWidget();
        int codigo = ui::CodigoTeclaVb(tecla);
        const int mayus = ui::ShiftVb(tecla->modifiers());
        // The form previews the key at the focused control, or at itself when nothing has the
        // focus. Without this test, a key that travels from a child to its parent could run a
        // function key twice.
        const bool previa = widget == foco || (!foco && widget == this);
        // The key is marked only if it is going to be handled here; otherwise it stays available
        // for the control it belongs to.
        if (previa || indice >= 0)
            ui::MarcarTeclaAtendida(tecla);
        if (previa)
            Form_KeyDown(codigo, mayus);
        if (indice < 0)
            return false;
        // Runs after the form's own handler, following the VB order of preview first and control
        // second.
        txtfields_KeyDown(indice, codigo, mayus);
        const QString texto = tecla->text();
        // Only a single character from code 32 up goes through KeyPress. Enter, with code 13, has
        // already been dealt with in KeyDown and is left to Qt here.
        if (texto.size() == 1 && texto.at(0).unicode() >= 32) {
            int ascii = vb::Asc(texto);
            const int original = ascii;
            txtfields_KeyPress(indice, ascii);
            // An unchanged character is left to Qt, which types it in the normal way.
            if (ascii == original)
                return false;
            // Zero means the character was rejected, so nothing is inserted. A changed one is
            // inserted by hand: if 97 comes back as 65, the box receives A.
            if (ascii != 0) {
                const QString nuevo = vb::Chr(ascii);
                if (auto* linea = qobject_cast<QLineEdit*>(widget))
                    linea->insert(nuevo);
                else if (auto* varias = qobject_cast<QPlainTextEdit*>(widget))
                    varias->insertPlainText(nuevo);
            }
            // Consumes the event; otherwise Qt would also type the original character.
            return true;
        }
        return false;
    }
    if (indice < 0)
        return false;
    if (tipo == QEvent::KeyRelease) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        int codigo = ui::CodigoTeclaVb(tecla);
        txtfields_KeyUp(indice, codigo, ui::ShiftVb(tecla->modifiers()));
    } else if (tipo == QEvent::FocusIn) {
        txtfields_GotFocus(indice);
    } else if (tipo == QEvent::FocusOut) {
        txtfields_LostFocus(indice);
    }
    // Releases and focus changes are only observed, so Qt still has to process them.
    return false;
}

// ---- Estado de edición ----

void FrmDervola::HabilitarEdicion(bool Habilitar)
{
    // The blocks of this method go from general to specific and later ones override earlier ones:
    // first the requested state, then the limits for non-administrators, and last the limits for a
    // form opened with gParametroAdicional. Moving a block changes the result.
    for (QWidget* caja : txtFields)
        caja->setEnabled(Habilitar);
    chkAlMenu->setEnabled(Habilitar);
    if (!gEsAdministrador)
        chkAlMenu->setEnabled(false);
    // With editing off, the code box stays usable, since typing a code is how a query is started
    // or found.
    if (!Habilitar)
        txtFields.at(0)->setEnabled(true);

    UtilVex1->NuevoEnabled(true);
    UtilVex1->BorrarEnabled(Habilitar);
    UtilVex1->GrabarEnabled(Habilitar);
    // Closing and cancelling are opposites here: during editing the way out is CANCELAR, and
    // outside it CERRAR.
    UtilVex1->CerrarEnabled(!Habilitar);
    UtilVex1->CancelarEnabled(Habilitar);
    UtilVex1->ReporteEnabled(false);
    // Quien no es administrador sólo usa la solapa de parámetros: no crea, borra ni graba.
    if (!gEsAdministrador) {
        UtilVex1->NuevoEnabled(false);
        UtilVex1->BorrarEnabled(false);
        UtilVex1->GrabarEnabled(false);
    }

    if (!gParametroAdicional.isEmpty()) {
        UtilVex1->NuevoEnabled(false);
        UtilVex1->BorrarEnabled(false);
        UtilVex1->GrabarEnabled(false);
        UtilVex1->CancelarEnabled(false);
        // Abierta desde el menú de la suite no se cancela ni se graba: CERRAR es la salida.
        UtilVex1->CerrarEnabled(true);
        UtilVex1->PlanillaEnabled(false);
        UtilVex1->ConsultaEnabled(false);
        Frame1->setEnabled(false);
        // Overrides the exception made above for the code box: in this mode neither of the first
        // two boxes can be changed.
        txtFields.at(0)->setEnabled(false);
        txtFields.at(1)->setEnabled(false);
    }

    // Follows Habilitar in every mode, so a user who cannot save can still open the tabs and run
    // or export a loaded query.
    SSTab1->setEnabled(Habilitar);
    CmdEjecutar->setEnabled(Habilitar);
    CmdExcel->setEnabled(Habilitar);
    cmdCrystal->setEnabled(Habilitar);
}

void FrmDervola::LimpiarPantalla()
{
    // The steps run from state to controls and finish with the snapshot, so the blank screen
    // becomes the point of comparison. Any new cleaning step belongs before that last one.
    vb::EjecutarSinErrores({
        [this] {
            m_modoNuevo = false;
            m_modoBorrar = false;
            m_modoEdicion = false;
            m_scriptPendiente = false;
        },
        [this] { chkAlMenu->setChecked(false); },
        [this] {
            LeerDigitosNiveles();
            LeerPosicionesNiveles();
        },
        [this] { gControles->LimpiarControles(txtFields, m_tablaBase, gDBPrincipal->gConnString); },
        [this] { txtscript->clear(); },
        [this] { VaciarFormulario(); },
        [this] { HabilitarEdicion(false); },
        [this] {
            // The box is looked up by column name and may not exist, hence the check before using
            // the index.
            const int clave = IndiceCaja(QStringLiteral("CLAVE"));
            if (clave >= 0)
                txtFields.at(clave)->setFocus();
        },
        [this] {
            // InicializarGrillas receives named variables instead of literals; both are true here,
            // whereas a query load passes different combinations.
            bool grilla = true;
            bool parametros = true;
            InicializarGrillas(grilla, parametros);
        },
        [this] {
            FrameFechaRango->setVisible(false);
            lstTodos->clear();
            lstSeleccionado->clear();
            SSTab1->setCurrentIndex(0);
        },
        [this] {
            // Una consulta nueva empieza como al arrancar: sin tabla y sin filtros.
            m_tablaActual.clear();
            m_textoTablaActual.clear();
            CmbDefinicion->setCurrentIndex(-1);
            CmbDefinicion->setEditText(QString());
            LimpiarFiltros();
            m_listasCargadas = false;
            cboField->clear();
            cboValue->setEditText(QString());
            lstAgrupar->clear();
            lstTotalizar->clear();
            lstOrdenar->clear();
        },
        [this] {
            // Opened for a fixed parameter, the form does not remain blank: editing is limited
            // again and its node is selected. This happens before the snapshot, so it does not
            // count as an edit.
            if (!gParametroAdicional.isEmpty()) {
                HabilitarEdicion(false);
                SeleccionarNodoParametro(true);
            }
        },
        [this] { MarcarSinCambios(); },
    });
}

void FrmDervola::VaciarFormulario()
{
    gControles->LimpiarFormulario(this, 1);
    txtscript->clear();
}

// ---- Cajas de la cabecera ----

void FrmDervola::txtfields_GotFocus(int Index)
{
    QWidget* caja = txtFields.at(Index);
    m_parametros.ControlConFoco = nullptr;
    // The lookup button is available only for boxes with a non-blank Tag property.
    UtilVex1->ConsultaEnabled(!caja->property("Tag").toString().trimmed().isEmpty());
    // Highlights the active box; txtfields_LostFocus puts it back to white.
    ui::EstablecerBackColor(caja, gColorFondo);
    if (kirovex2::AyudaControles::CampoDe(caja).compare(QLatin1String("Descripcion"), Qt::CaseInsensitive) == 0)
        CursorAlFinal(caja, TextoCaja(Index).size());
}

void FrmDervola::txtfields_KeyDown(int Index, int& KeyCode, int Shift)
{
    QWidget* caja = txtFields.at(Index);
    if (gControles->EsTeclaConfirmar(KeyCode)) {
        vb::Variant indice(Index);
        // Validation comes before the move because its result, m_validacionFallida, decides
        // whether the focus may leave the box.
        Campo_Valida(indice, caja);
        const bool comentarios =
            kirovex2::AyudaControles::CampoDe(caja).compare(QLatin1String("descripcion"), Qt::CaseInsensitive) == 0;
        // In the description box the confirm key validates but does not jump to the next control.
        if (!comentarios && !m_validacionFallida)
            gControles->PasarAlSiguiente(KeyCode, caja);
    }
    UtilVex1->ConsultaEnabled(!caja->property("Tag").toString().trimmed().isEmpty());
}

void FrmDervola::txtfields_KeyPress(int Index, int& KeyAscii)
{
    const std::int16_t tecla = static_cast<std::int16_t>(KeyAscii);
    // The result travels back to eventFilter by reference: the same code lets Qt type it, zero
    // drops it and a different one is inserted in its place.
    KeyAscii = TeclaPermitida(tecla);
}

void FrmDervola::txtfields_KeyUp(int Index, int& KeyCode, int Shift)
{
}

void FrmDervola::txtfields_LostFocus(int Index)
{
    ui::EstablecerBackColor(txtFields.at(Index), 0xFFFFFF);
}

void FrmDervola::CmdRefresh_Click()
{
    vb::Pasos pasos([](const vb::VbError& error, int) {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("ButtonClick"));
    });
    pasos << [this] { ArmarTreeVAutomatico(); };
    pasos.Ejecutar();
}
