/*
 * Edits the cells of two grids through one text box and one combo box laid over the current cell.
 * A key or double click opens the editor with MsflexGridEdt; Enter, Esc and the arrows go through
 * EditKeyCode; leaving the cell or focusing the grid writes the text back with ConfirmarEditor.
 * Both grids share row numbers: a row of GridParametros takes its lookup table and field from the
 * same row of GridTConsultas. Whether the editor is hidden is the shared state that says if an
 * edit is pending. ConectarEdicion must run first, with the form's controls already created.
 */
#include "workbench/engine/ModEdicionGrilla.h"

#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Ado.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/ui/TeclasVb.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Formato.h"
#include "platform/vb/Pasos.h"
#include "uikit/FrmCalendarioModerno.h"
#include "workbench/engine/ModGrillasParametros.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace {

constexpr int kErrLlamadaNoValida = 5;
const char* const kCian = "QLineEdit, QComboBox { background-color: #00ffff; border: none; }";

// Handlers use this to get a reference without testing for null; a form with no controls raises
// error 91. Code that must tolerate that case calls frm.Parametros() directly.
ControlesParametros& Controles(FormularioMotor& frm)
{
    ControlesParametros* c = frm.Parametros();
    if (!c)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *c;
}

// A null object does not match. Case is ignored, so "TxtEdit" also finds an object named txtEdit.
bool MismoNombre(const QObject* objeto, const char* nombre)
{
    return objeto && objeto->objectName().trimmed().compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// Manejador de errores de las dos rutinas: el error 5 sigue con el paso siguiente.
vb::Pasos::Manejador Manejador(const VarianteEdicion& variante, const QString& rutina)
{
    // The variant is captured by reference and must outlive the steps. Both routines run their
    // steps before returning, so the caller's temporary is still alive.
    return [&variante, rutina](const vb::VbError& e, int) -> int {
        if (e.Number() == kErrLlamadaNoValida)
            return vb::Pasos::Ignorar;
        if (variante.tratarError)
            return variante.tratarError(e, rutina);
        return TratamientoErroresGlobal(e, std::nullopt, rutina);
    };
}

// Foco al editor; sin ventana activa su GotFocus se llama aquí.
void DarFocoEditor(ui::MSHFlexGrid* grid, QWidget* editor)
{
    grid->FocoPerdido();
    editor->setFocus(Qt::OtherFocusReason);
    // The event sent by hand passes through EventosEditor like a real one, so the focus record,
    // attributes and colour are set in both cases.
    if (QApplication::focusWidget() != editor) {
        QFocusEvent foco(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(editor, &foco);
    }
}

// La grilla toma el foco (su GotFocus confirma el editor) y corren los eventos pendientes.
void FocoYEspera(ui::MSHFlexGrid* grid)
{
    grid->SetFocus();
    ui::Interaction().DoEvents();
}

// Moves one row per call. With a grid height of 100, a cell that starts at 90 and is 20 high ends
// at 110, so the view scrolls.
void BajarSiHaceFalta(ui::MSHFlexGrid* grid)
{
    if (grid->Height() < grid->CellTop() + grid->CellHeight())
        grid->TopRow(grid->TopRow() + 1);
}

// Reads the Tag left by TextPropiedades, so ActivoTexto has to run before it; otherwise the button
// would follow the previous row.
void ConsultaSegunTag(FormularioMotor& frm)
{
    frm.ConsultaEnabled(!Controles(frm).txtEdit->property("Tag").toString().isEmpty());
}

// Besides recording the active control, it reloads the box's limit and lookup data for the current
// row, which is why nearly every handler of this grid begins with it.
void ActivoTexto(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    c.ControlActivo = c.txtEdit;
    TextPropiedades(frm, c.txtEdit, c.GridParametros->Col());
}

void ActivoCombo(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    c.ControlActivo = c.cboTyC;
    TextPropiedades(frm, c.cboTyC, c.GridTConsultas->Col());
}

// Después de cambiar el valor de una fila: las cajas de fechas toman la fila de su fecha, y una
// fecha que ya no es la del período elegido deja el período sin elegir.
void RefrescarCajasFecha(ControlesParametros& c)
{
    // Each pair joins a row number with its box. The comparison comes before setText: confirming
    // the same date leaves the period selected, and a different one clears it.
    const int fila = c.GridParametros->Row();
    bool cambio = false;
    for (const auto& [filaFecha, caja] : {std::pair{c.FilaFechaDesde, c.txtFechaDesdeManual},
                                          std::pair{c.FilaFechaHasta, c.txtFechaHastaManual}}) {
        if (fila != filaFecha || !caja)
            continue;
        const QString valor = c.GridParametros->TextMatrix(fila, 2);
        cambio = cambio || caja->text() != valor;
        caja->setText(valor);
    }
    if (cambio && c.cboRangoFecha)
        c.cboRangoFecha->setCurrentIndex(-1);
}

// Teclas que el editor pasa a EditKeyCode: las de confirmar de la biblioteca y Esc, arriba y abajo.
bool TeclaDelEditor(int KeyCode)
{
    return gControles->EsTeclaConfirmar(KeyCode) || KeyCode == ui::vbKeyEscape || KeyCode == ui::vbKeyUp
           || KeyCode == ui::vbKeyDown;
}

// Eventos de Qt de un editor hacia sus manejadores.
class EventosEditor : public QObject
{
public:
    EventosEditor(QWidget* editor, FormularioMotor& frm, bool texto)
        : QObject(editor), m_frm(frm), m_texto(texto)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::FocusIn:
            // Returning false afterwards lets the editor process its own focus change, such as
            // showing the cursor.
            m_texto ? txtEdit_GotFocus(m_frm) : cboTyC_GotFocus(m_frm);
            break;
        case QEvent::FocusOut:
            if (m_texto)
                txtEdit_LostFocus(m_frm);
            break;
        case QEvent::KeyPress: {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            bool adelante = true;
            // Tab is taken before the other keys and consumed; otherwise Qt would move the focus a
            // second time.
            if (EsTabDeSalida(tecla, adelante)) {
                m_texto ? txtEdit_Tab(m_frm, adelante) : cboTyC_Tab(m_frm, adelante);
                return true;
            }
            int codigo = ui::CodigoTeclaVb(tecla);
            if (codigo != 0) {
                m_texto ? txtEdit_KeyDown(m_frm, codigo, ui::ShiftVb(tecla->modifiers()))
                        : cboTyC_KeyDown(m_frm, codigo, ui::ShiftVb(tecla->modifiers()));
                // Enter and Esc are consumed in both editors. The arrows are consumed in the text
                // box, but in the combo they continue on to Qt so that they can move through its
                // list.
                if (codigo == ui::vbKeyReturn || codigo == ui::vbKeyEscape || codigo == ui::vbKeyUp
                    || codigo == ui::vbKeyDown)
                    return m_texto || codigo == ui::vbKeyReturn || codigo == ui::vbKeyEscape;
            }
            // Keys that are not editor commands reach the character filter. The combo has no such
            // filter.
            if (m_texto && FiltrarCaracterEditor(qobject_cast<QLineEdit*>(parent()), tecla,
                                                 [this](int& ascii) { txtEdit_KeyPress(m_frm, ascii); }))
                return true;
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* raton = static_cast<QMouseEvent*>(evento);
            if (m_texto && raton->button() == Qt::RightButton) {
                txtEdit_MouseDown(m_frm, 2, ui::ShiftVb(raton->modifiers()), 0, 0);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    FormularioMotor& m_frm;
    bool m_texto;
};

} // namespace

// ---- Editor ----

bool EditorVisible(const QWidget* editor)
{
    return editor && !editor->isHidden();
}

// Null or any other kind of widget gives empty text.
QString TextoEditor(const QWidget* editor)
{
    if (auto* caja = qobject_cast<const QLineEdit*>(editor))
        return caja->text();
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText();
    return {};
}

// In a combo this changes the edit text without choosing an item from the list, so it needs an
// editable combo to have effect.
void FijarTextoEditor(QWidget* editor, const QString& texto)
{
    if (auto* caja = qobject_cast<QLineEdit*>(editor))
        caja->setText(texto);
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setEditText(texto);
}

// The text goes to the grid's current cell, so it must be called before the cursor moves. Once
// hidden, a second call returns false and writes nothing; that lets GotFocus and LeaveCell both
// call it for the same edit. Callers use the result to refresh the date boxes only after a real
// write.
bool ConfirmarEditor(ui::MSHFlexGrid* grid, QWidget* editor)
{
    if (!EditorVisible(editor))
        return false;
    grid->TextMatrix(grid->Row(), grid->Col(), TextoEditor(editor));
    editor->hide();
    return true;
}

// Shift+Tab may arrive as Backtab or as Tab with Shift, and both mean backwards. With Ctrl or Alt
// it is not an exit. When the result is false, adelante keeps its previous value.
bool EsTabDeSalida(const QKeyEvent* tecla, bool& adelante)
{
    if (tecla->type() != QEvent::KeyPress || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (tecla->key() == Qt::Key_Backtab || (tecla->key() == Qt::Key_Tab && (tecla->modifiers() & Qt::ShiftModifier)))
        adelante = false;
    else if (tecla->key() == Qt::Key_Tab)
        adelante = true;
    else
        return false;
    return true;
}

void SalirDeLaGrilla(ui::MSHFlexGrid* grid, QWidget* editor, bool adelante, const std::function<void()>& confirmar)
{
    // El control siguiente (o el anterior) a la grilla en el orden de tabulación, fuera de ella
    // y de su editor.
    QWidget* ventana = grid->window();
    // The editor sits over the grid but need not be its child, so it is excluded separately, along
    // with anything inside either of them.
    const auto fuera = [&](QWidget* w) {
        return w != grid && !grid->isAncestorOf(w) && w != editor && !(editor && editor->isAncestorOf(w));
    };
    QWidget* destino = nullptr;
    // Qt's focus chain is circular: coming back to the grid means that no candidate was found.
    for (QWidget* w = adelante ? grid->nextInFocusChain() : grid->previousInFocusChain(); w && w != grid;
         w = adelante ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // A candidate must accept Tab, be enabled and be visible in this same window. A focus
        // proxy is checked too, since a control that passes its focus to the grid or the editor
        // would bring it straight back.
        if (w->window() == ventana && fuera(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled()
            && w->isVisibleTo(ventana) && (!w->focusProxy() || fuera(w->focusProxy()))) {
            destino = w;
            break;
        }
    }
    // El foco sale antes de confirmar: al ocultarse el editor no lo tiene.
    if (destino)
        destino->setFocus(adelante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (confirmar)
        confirmar();
    // With nowhere to go, the grid takes the focus so that it does not stay in the editor that was
    // just hidden.
    if (!destino)
        grid->SetFocus();
}

void MsflexKey(ui::MSHFlexGrid*, int)
{
}

// Both functions keep a reference to the form. The arrows belong to the grid unless the combo is
// open, when they move through its list and EditKeyCode must not change rows.
VarianteEdicion VariantePrincipal(FormularioMotor& frm)
{
    VarianteEdicion v;
    v.atributos = [&frm](QWidget* editor, int columna) { TextPropiedades(frm, editor, columna); };
    v.flechasParaLaGrilla = [&frm] { return !EditorVisible(Controles(frm).cboTyC); };
    return v;
}

// Codes 0 to 32 open the editor with the cell's text; any other character replaces it. The steps
// run in order, and Salir abandons the remaining ones, so a cell that cannot be edited leaves the
// editor unopened.
void MsflexGridEdt(ui::MSHFlexGrid* grid, QWidget* editor, int KeyAscii, const VarianteEdicion& variante)
{
    // Saved before the editor is touched, to restore it if the character that opens it is
    // rejected.
    const bool estabaVisible = EditorVisible(editor);
    const QString textoAnterior = TextoEditor(editor);
    vb::Pasos pasos(Manejador(variante, QStringLiteral("MSFLEXGRIDEDT")));
    pasos << [&] {
        // La fila de títulos no se edita: el cursor pasa a la primera fila de datos.
        if (grid->Row() < grid->FixedRows() && grid->Rows() > grid->FixedRows())
            grid->Row(grid->FixedRows());
    };
    pasos << [&] {
        // This is the column where the key arrived; it stays fixed while the lines below move the
        // grid's cursor. The name is read again on each call because the row may have been
        // corrected in the previous step.
        const int columna = grid->Col();
        const auto nombreVacio = [&] { return grid->TextMatrix(grid->Row(), 0).trimmed().isEmpty(); };
        if (variante.dialogo || MismoNombre(grid, "GridParametros")) {
            if (columna == 0 || columna == 1) {
                // Un carácter escrito en el nombre o la condición de un parámetro es el primero
                // de su valor; las demás teclas sólo llevan el cursor a la derecha.
                if (KeyAscii <= 32 || nombreVacio()) {
                    // Enter (13) in column 0 moves to column 1 and opens nothing. An "A" (65)
                    // there, in a row with a name, jumps to column 2 and starts the value.
                    grid->Col(columna + 1);
                    vb::Pasos::Salir();
                }
                grid->Col(2);
            }
            if (columna == 2 && nombreVacio())
                vb::Pasos::Salir();
        } else if (MismoNombre(grid, "GridTConsultas")) {
            // Column 0 is the name and is not edited, so the cursor goes to column 1. The later
            // test reads Col again: column 2 lists the fields of the table in column 1 and needs
            // that table filled in.
            if (columna == 0)
                grid->Col(1);
            if (nombreVacio())
                vb::Pasos::Salir();
            if (grid->Col() == 2 && grid->TextMatrix(grid->Row(), 1).trimmed().isEmpty())
                vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        const QRect r = grid->RectCeldaEnPadre();
        // The combo keeps its own height and takes only position and width from the cell; the text
        // box covers the cell completely.
        if (qobject_cast<QComboBox*>(editor))
            editor->setGeometry(r.left(), r.top(), r.width(), editor->height());
        else
            editor->setGeometry(r);
    };
    // Los atributos de la caja de texto pueden leer la base, que cede el turno: se leen con la
    // caja todavía oculta, así un foco que llega entonces a la grilla (la ventana que vuelve a
    // activarse) no confirma el texto que la caja tenía de antes. El combo los lee ya visible.
    const bool caja = qobject_cast<QLineEdit*>(editor) != nullptr;
    const auto atributos = [&] {
        if (variante.atributos)
            variante.atributos(editor, grid->Col());
    };
    if (caja)
        pasos << atributos;
    pasos << [&] { editor->show(); };
    if (!caja)
        pasos << atributos;
    pasos << [&] {
        // The existing text is kept for editing, with the cursor at its end.
        if (KeyAscii >= 0 && KeyAscii <= 32) {
            FijarTextoEditor(editor, grid->TextMatrix(grid->Row(), grid->Col()));
            if (auto* caja = qobject_cast<QLineEdit*>(editor))
                caja->setCursorPosition(std::min<int>(1000, int(caja->text().size())));
        } else {
            int caracter = KeyAscii;
            if (auto* caja = qobject_cast<QLineEdit*>(editor)) {
                // El carácter que abre el editor pasa el mismo filtro que los que siguen;
                // uno descartado no lo abre.
                caja->clear();
                // The filter receives the code by reference and sets it to 0 to discard it. The
                // box is cleared first, so the filter judges the character as the first of a new
                // value.
                gControles->FiltrarTecla(caja, caracter);
                if (caracter == 0) {
                    caja->setText(textoAnterior);
                    // An editor that was already open stays open with its previous text.
                    if (!estabaVisible)
                        caja->hide();
                    vb::Pasos::Salir();
                }
            }
            FijarTextoEditor(editor, QString(QChar(caracter)));
            // The cursor goes after the first character so that the next one is added behind it.
            if (auto* caja = qobject_cast<QLineEdit*>(editor))
                caja->setCursorPosition(1);
        }
    };
    pasos << [&] { BajarSiHaceFalta(grid); };
    pasos << [&] { DarFocoEditor(grid, editor); };
    pasos.Ejecutar();
}

// Handles keys pressed inside an open editor. Enter and the arrows first give the focus to the
// grid, which confirms the text in its cell, and then move the cursor. Reversing that order would
// move the cursor with the edit still pending.
void EditKeyCode(ui::MSHFlexGrid* grid, QWidget* editor, int KeyCode, int, const VarianteEdicion& variante)
{
    vb::Pasos pasos(Manejador(variante, QStringLiteral("EditKeyCode")));
    pasos << [&] {
        switch (KeyCode) {
        case ui::vbKeyReturn:
            FocoYEspera(grid);
            // From row 3, column 2, Enter goes to row 4: column 2 in GridParametros or a dialog,
            // column 1 in GridTConsultas. On the last row the cursor stays. From another column it
            // moves one to the right, except in a dialog.
            if (grid->Col() == 2) {
                if (grid->Row() < grid->Rows() - 1) {
                    grid->Row(grid->Row() + 1);
                    grid->Col((variante.dialogo || MismoNombre(grid, "GridParametros")) ? 2 : 1);
                }
            } else if (!variante.dialogo) {
                grid->Col(grid->Col() + 1);
            }
            break;
        case ui::vbKeyEscape:
            // Hiding comes before the focus change: the grid's GotFocus then finds no visible
            // editor and the typed text is discarded. Swapping these two lines would turn Esc into
            // a confirmation.
            editor->hide();
            grid->SetFocus();
            break;
        case ui::vbKeyUp:
            // A variant without this function gives the arrows to the grid. The upper limit is the
            // first data row, so the titles are not reached.
            if (variante.dialogo || !variante.flechasParaLaGrilla || variante.flechasParaLaGrilla()) {
                FocoYEspera(grid);
                if (grid->Row() > grid->FixedRows())
                    grid->Row(grid->Row() - 1);
            }
            break;
        case ui::vbKeyDown:
            if (variante.dialogo || !variante.flechasParaLaGrilla || variante.flechasParaLaGrilla()) {
                FocoYEspera(grid);
                if (grid->Row() < grid->Rows() - 1) {
                    grid->Row(grid->Row() + 1);
                    // Down returns to column 0, whereas Up keeps the column.
                    grid->Col(0);
                }
            }
            break;
        default:
            break;
        }
    };
    pasos << [&] { BajarSiHaceFalta(grid); };
    pasos.Ejecutar();
}

// ---- Formulario principal ----

void MsflexGridEdt(FormularioMotor& frm, ui::MSHFlexGrid* grid, QWidget* editor, int KeyAscii)
{
    MsflexGridEdt(grid, editor, KeyAscii, VariantePrincipal(frm));
}

void EditKeyCode(FormularioMotor& frm, ui::MSHFlexGrid* grid, QWidget* editor, int KeyCode, int Shift)
{
    EditKeyCode(grid, editor, KeyCode, Shift, VariantePrincipal(frm));
}

// Prepares an editor for the current row. The text box takes its data from GridTConsultas even
// though it edits GridParametros, so the rows of both grids must stay aligned.
void TextPropiedades(FormularioMotor& frm, QWidget* editor, int columna)
{
    ControlesParametros& c = Controles(frm);
    if (MismoNombre(editor, "TxtEdit")) {
        auto* caja = qobject_cast<QLineEdit*>(editor);
        const int r = c.GridParametros->Row();
        // One box serves all the rows, so the limit is set again each time; without this, the 10
        // characters of a date such as 31/12/2024 would carry over to the next parameter.
        caja->setMaxLength(250);
        // Column 1 holds the lookup source, or FECHA for a date, and column 2 the field to return.
        // ConsultarValor reads both from these properties.
        const QString tag = c.GridTConsultas->TextMatrix(r, 1);
        caja->setProperty("Tag", tag);
        if (tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0)
            caja->setMaxLength(10);
        caja->setProperty("DataField", c.GridTConsultas->TextMatrix(r, 2));
    } else if (MismoNombre(editor, "cboTyC")) {
        // An open combo is left alone, since reloading its list would disturb the text being
        // edited.
        if (EditorVisible(editor))
            return;
        if (columna == 1)
            frm.Cargar_ListaDefiniciones();
        else if (columna == 2)
            CargarCamposTabla(frm, qobject_cast<QComboBox*>(editor));
    }
}

void CargarCamposTabla(FormularioMotor& frm, QComboBox* combo)
{
    ControlesParametros& c = Controles(frm);
    ado::Recordset rs;
    vb::Pasos pasos([](const vb::VbError& e, int) -> int { return TratamientoErroresGlobal(e); });
    pasos << [&] { combo->clear(); };
    pasos << [&] {
        const QString tabla = c.GridTConsultas->TextMatrix(c.GridTConsultas->Row(), 1);
        // This return ends just this step; the list is already empty and the recordset is still
        // closed below.
        if (tabla.trimmed().isEmpty())
            return;
        // Sólo los nombres de las columnas: ninguna fila.
        gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT TOP 0 * FROM ") + tabla, rs, nullptr,
                                     ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        // Names are stored in brackets so that fields with blanks work in SQL; the parameter
        // lookup removes them before using the name.
        for (int i = 0; i < rs.Fields.Count(); ++i)
            combo->addItem(QLatin1Char('[') + rs.Fields[i].Name() + QLatin1Char(']'));
    };
    pasos.Ejecutar();
    gDBPrincipal->CierraRecordset(rs);
}

// Acts as if the user pressed Enter in the text box, so it also moves the cursor as Enter does.
// Errors are ignored, including the one for a form without controls.
void ConfirmarEdicion(FormularioMotor& frm)
{
    vb::EjecutarSinErrores({[&] {
        ControlesParametros& c = Controles(frm);
        c.txtEdit->setFocus();
        int tecla = ui::vbKeyReturn;
        txtEdit_KeyDown(frm, tecla, 0);
    }});
}

void ConfigurarFlexGridModern(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    for (ui::MSHFlexGrid* g : {c.GridParametros, c.GridTConsultas}) {
        g->Appearance(0);
        g->BorderStyle(0);
        g->Fuente(QStringLiteral("Segoe UI"), 9);
        g->GridLines(1);
        g->GridLinesFixed(1);
        g->GridColor(0xDCDCDC);
        g->GridColorFixed(0xB4B4B4);
        g->BackColor(0xFAFAFA);
        g->BackColorFixed(0xE6E6E6);
        g->ForeColorFixed(0);
        g->FixedRows(1);
        // La fila de títulos: negrita y centrada.
        const auto enter = std::exchange(g->AlEnterCell, nullptr);
        const auto leave = std::exchange(g->AlLeaveCell, nullptr);
        const int fila = g->Row(), columna = g->Col();
        // The cell properties below apply to the selection, which here runs from the first to the
        // last column of row 0.
        g->Row(0);
        g->Col(0);
        g->ColSel(g->Cols() - 1);
        g->CellFontBold(true);
        g->CellAlignment(4);
        // El cursor vuelve a su celda: la fila de títulos nunca queda como actual.
        g->Row(std::max(fila, std::min(g->FixedRows(), g->Rows() - 1)));
        g->Col(columna);
        g->AlEnterCell = enter;
        g->AlLeaveCell = leave;
        g->SelectionMode(0);
        g->FocusRect(0);
        g->HighLight(1);
        g->RowHeightMin(310);
        g->BackColorSel(0xFFDCC8);
        g->ForeColorSel(0);
    }
}

// For callers about to read the parameters, as text still in the editor is not yet in the grid. It
// accepts a form without controls and does nothing there.
void ConfirmarEditoresPendientes(FormularioMotor& frm)
{
    ControlesParametros* c = frm.Parametros();
    if (!c || !c->GridParametros)
        return;
    if (ConfirmarEditor(c->GridParametros, c->txtEdit))
        RefrescarCajasFecha(*c);
}

// ---- Manejadores ----

void GridParametros_Click(FormularioMotor& frm)
{
    ActivoTexto(frm);
    ConsultaSegunTag(frm);
}

// In the value column, a parameter whose name starts with "fecha" opens the calendar. A recognised
// date is stored as dd/mm/yyyy and other text as it came. If nothing is chosen, it continues to
// the normal editor; code 32 makes that editor keep the cell's text.
void GridParametros_DblClick(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    ui::MSHFlexGrid* g = c.GridParametros;
    const int fila = g->Row();
    if (g->Col() == 2 && g->TextMatrix(fila, 0).trimmed().toLower().startsWith(QLatin1String("fecha"))) {
        FrmCalendarioModerno calendario;
        ui::Interaction().MostrarModal(&calendario);
        const QString elegida = calendario.FechaCalendario.trimmed();
        if (!elegida.isEmpty()) {
            g->TextMatrix(fila, 2, vb::IsDate(vb::Variant(elegida))
                                       ? vb::Format(vb::CDate(vb::Variant(elegida)), QStringLiteral("dd/mm/yyyy"))
                                       : elegida);
            RefrescarCajasFecha(c);
            return;
        }
    }
    MsflexGridEdt(frm, g, c.txtEdit, 32);
}

// Besides recording the focus, it is the point where edits are confirmed: EditKeyCode relies on it
// when it passes the focus to the grid. The attributes are reloaded first, with the current cell
// still the edited one.
void GridParametros_GotFocus(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    c.ControlConFoco = c.GridParametros;
    ActivoTexto(frm);
    ConsultaSegunTag(frm);
    if (ConfirmarEditor(c.GridParametros, c.txtEdit))
        RefrescarCajasFecha(c);
}

// Runs while the grid is still on the old cell, so the text lands where it was typed. txtEdit_Tab
// calls it too when leaving the grid.
void GridParametros_LeaveCell(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    if (ConfirmarEditor(c.GridParametros, c.txtEdit))
        RefrescarCajasFecha(c);
}

void GridParametros_KeyPress(FormularioMotor& frm, int& KeyAscii)
{
    ControlesParametros& c = Controles(frm);
    MsflexGridEdt(frm, c.GridParametros, c.txtEdit, KeyAscii);
}

void GridParametros_EnterCell(FormularioMotor& frm)
{
    ActivoTexto(frm);
    ConsultaSegunTag(frm);
}

void GridParametros_KeyDown(FormularioMotor& frm, int& KeyCode, int Shift)
{
    ControlesParametros& c = Controles(frm);
    MsflexKey(c.GridParametros, KeyCode);
    ActivoTexto(frm);
    // Supr vacía el valor del parámetro, como en una caja de texto.
    ui::MSHFlexGrid* g = c.GridParametros;
    // The key acts on the value column of a named data row. With the editor open it is left out,
    // because there Delete belongs to the text being edited.
    if (KeyCode == ui::vbKeyDelete && Shift == 0 && g->Col() == 2 && g->Row() >= g->FixedRows()
        && !g->TextMatrix(g->Row(), 0).trimmed().isEmpty() && !EditorVisible(c.txtEdit)) {
        g->TextMatrix(g->Row(), 2, QString());
        RefrescarCajasFecha(c);
    }
}

void GridParametros_MouseDown(FormularioMotor& frm, int Button, int, float, float)
{
    if (Button != 2)
        return;
    ControlesParametros& c = Controles(frm);
    // ConsultarValor chooses the lookup from this field, so it is set before the call without
    // relying on the click having moved the focus.
    c.ControlConFoco = c.GridParametros;
    frm.ConsultarValor();
}

void txtEdit_GotFocus(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    // Records the box itself, not the grid; ConsultarValor accepts either one for the parameter
    // lookup.
    c.ControlConFoco = c.txtEdit;
    ActivoTexto(frm);
    c.txtEdit->setStyleSheet(QString::fromLatin1(kCian));
    ConsultaSegunTag(frm);
}

// Also called directly with Enter by the lookup and by ConfirmarEdicion to confirm a value, so
// what it does with that key affects them as well.
void txtEdit_KeyDown(FormularioMotor& frm, int& KeyCode, int)
{
    if (!TeclaDelEditor(KeyCode))
        return;
    ControlesParametros& c = Controles(frm);
    ActivoTexto(frm);
    EditKeyCode(frm, c.GridParametros, c.txtEdit, KeyCode, 0);
}

// Returns true when the key is used up. If the filter turns "a" (97) into "A" (65), the "A" is
// inserted here and the key consumed, or both letters would appear. An unchanged character returns
// false and the box inserts it; codes below 32 skip the filter.
bool FiltrarCaracterEditor(QLineEdit* caja, QKeyEvent* tecla, const std::function<void(int&)>& filtro)
{
    const int original = ui::CaracterVb(tecla);
    if (original < 32)
        return false;
    int ascii = original;
    filtro(ascii);
    if (ascii == 0)
        return true;
    // El filtro cambió el carácter: entra el cambiado.
    if (ascii != original) {
        if (caja)
            caja->insert(QString(QChar(ascii)));
        return true;
    }
    return false;
}

// The confirmation reuses LeaveCell, so leaving with Tab writes the value and refreshes the date
// boxes just as changing cell does.
void txtEdit_Tab(FormularioMotor& frm, bool adelante)
{
    ControlesParametros& c = Controles(frm);
    SalirDeLaGrilla(c.GridParametros, c.txtEdit, adelante, [&frm] { GridParametros_LeaveCell(frm); });
}

void cboTyC_Tab(FormularioMotor& frm, bool adelante)
{
    ControlesParametros& c = Controles(frm);
    SalirDeLaGrilla(c.GridTConsultas, c.cboTyC, adelante, [&frm] { GridTConsultas_LeaveCell(frm); });
}

void txtEdit_KeyPress(FormularioMotor& frm, int& KeyAscii)
{
    ActivoTexto(frm);
    // The same filter is applied to the opening character in MsflexGridEdt, so the first character
    // follows the same rules as the rest.
    gControles->FiltrarTecla(Controles(frm).txtEdit, KeyAscii);
}

void txtEdit_MouseDown(FormularioMotor& frm, int Button, int, float, float)
{
    if (Button != 2)
        return;
    ControlesParametros& c = Controles(frm);
    c.ControlConFoco = c.txtEdit;
    frm.ConsultarValor();
}

void GridTConsultas_Click(FormularioMotor& frm)
{
    ActivoCombo(frm);
}

void GridTConsultas_DblClick(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    MsflexGridEdt(frm, c.GridTConsultas, c.cboTyC, 32);
}

void GridTConsultas_GotFocus(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    // This grid has no lookup of its own: with null, ConsultarValor goes to the query code in the
    // header.
    c.ControlConFoco = nullptr;
    ActivoCombo(frm);
    // Confirming comes after ActivoCombo on purpose: while the combo is still visible
    // TextPropiedades does not reload its list, so the text to be written is intact.
    ConfirmarEditor(c.GridTConsultas, c.cboTyC);
}

void GridTConsultas_LeaveCell(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    ConfirmarEditor(c.GridTConsultas, c.cboTyC);
}

void GridTConsultas_KeyPress(FormularioMotor& frm, int& KeyAscii)
{
    ControlesParametros& c = Controles(frm);
    MsflexGridEdt(frm, c.GridTConsultas, c.cboTyC, KeyAscii);
}

void GridTConsultas_EnterCell(FormularioMotor& frm)
{
    // Entering a cell with the combo closed loads the list for that column: definitions in column
    // 1, fields of the row's table in column 2.
    ActivoCombo(frm);
}

void GridTConsultas_KeyDown(FormularioMotor& frm, int& KeyCode, int)
{
    MsflexKey(Controles(frm).GridTConsultas, KeyCode);
    ActivoCombo(frm);
}

void cboTyC_GotFocus(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    c.ControlConFoco = nullptr;
    ActivoCombo(frm);
    c.cboTyC->setStyleSheet(QString::fromLatin1(kCian));
}

// Up and Down reach EditKeyCode too, but with the combo open VariantePrincipal stops them from
// changing rows.
void cboTyC_KeyDown(FormularioMotor& frm, int& KeyCode, int)
{
    if (!TeclaDelEditor(KeyCode))
        return;
    ControlesParametros& c = Controles(frm);
    ActivoCombo(frm);
    EditKeyCode(frm, c.GridTConsultas, c.cboTyC, KeyCode, 0);
}

// Makes later lookups use the header's query code. It accepts a form without controls, where there
// is nothing to clear.
void FocoFueraDeParametros(FormularioMotor& frm)
{
    if (ControlesParametros* c = frm.Parametros())
        c->ControlConFoco = nullptr;
}

// The functions keep a pointer to the form, which must live as long as the grids can raise events.
// Call it once per set of controls: the grid handlers would simply be replaced, but each call adds
// another event filter to both editors.
void ConectarEdicion(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    FormularioMotor* f = &frm;
    ui::MSHFlexGrid* gp = c.GridParametros;
    gp->AlClick = [f] { GridParametros_Click(*f); };
    gp->AlDblClick = [f] { GridParametros_DblClick(*f); };
    gp->AlGotFocus = [f] { GridParametros_GotFocus(*f); };
    gp->AlLeaveCell = [f] { GridParametros_LeaveCell(*f); };
    gp->AlEnterCell = [f] { GridParametros_EnterCell(*f); };
    gp->AlKeyPress = [f](int& k) { GridParametros_KeyPress(*f, k); };
    gp->AlKeyDown = [f](int& k, int s) { GridParametros_KeyDown(*f, k, s); };
    gp->AlMouseDown = [f](int b, int s, float x, float y) { GridParametros_MouseDown(*f, b, s, x, y); };
    ui::MSHFlexGrid* gt = c.GridTConsultas;
    gt->AlClick = [f] { GridTConsultas_Click(*f); };
    gt->AlDblClick = [f] { GridTConsultas_DblClick(*f); };
    gt->AlGotFocus = [f] { GridTConsultas_GotFocus(*f); };
    gt->AlLeaveCell = [f] { GridTConsultas_LeaveCell(*f); };
    gt->AlEnterCell = [f] { GridTConsultas_EnterCell(*f); };
    gt->AlKeyPress = [f](int& k) { GridTConsultas_KeyPress(*f, k); };
    gt->AlKeyDown = [f](int& k, int s) { GridTConsultas_KeyDown(*f, k, s); };
    c.txtEdit->installEventFilter(new EventosEditor(c.txtEdit, frm, true));
    c.cboTyC->installEventFilter(new EventosEditor(c.cboTyC, frm, false));
}
