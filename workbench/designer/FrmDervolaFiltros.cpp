// Asistente: operadores, filas de filtro, valores posibles de una columna y la condición de
// parámetro de un campo seleccionado.
#include "workbench/designer/FrmDervola.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"
#include "workbench/designer/EntradasDisenador.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

using disenador::ColumnaDeEntrada;
using disenador::TablaDeEntrada;

// Builds the filters of the query wizard and the parameter conditions of its selected fields. The
// filter combos are copied to a list row when adding or modifying, and a click on a row copies it
// back, with operators matched by symbol because the visible text is longer. Changes to the list
// mark the script as pending, which makes later commands offer to regenerate it. Two operations
// ask the database about a column: one lists its distinct values and the other finds whether its
// parameter needs quotes.
const char* const kSimbolos[] = {"=", "<>", ">", ">=", "<", "<=", "Like"};

// Símbolo de un operador: lo que sigue a su "|", o el texto entero si no lo tiene.
QString SimboloDe(const QString& operador)
{
    // Works on both forms: a text ending in |>= gives >=, and a bare >= stays the same. This lets
    // combo entries and stored rows be compared with each other.
    const qsizetype barra = operador.indexOf(u'|');
    return (barra >= 0 ? operador.mid(barra + 1) : operador).trimmed();
}

// Nombre de SQL Server entre corchetes.
QString Corchetes(const QString& nombre)
{
    QString doblado = nombre;
    // A closing bracket inside the name would end it early, so it is doubled: a]b becomes [a]]b].
    doblado.replace(u']', QStringLiteral("]]"));
    return u'[' + doblado + u']';
}

// Agrega el valor en su lugar del orden por texto, como una lista ordenada.
void AgregarOrdenado(QComboBox* combo, const QString& valor)
{
    // Needs a list that is empty or already in order. The order is by text, so 10 goes before 9,
    // and a value equal to an existing one is placed after it.
    int lugar = 0;
    while (lugar < combo->count() && combo->itemText(lugar).compare(valor, Qt::CaseInsensitive) <= 0)
        ++lugar;
    combo->insertItem(lugar, valor);
}

} // namespace

// ---- Operadores ----

void FrmDervola::CargarOperadores()
{
    cboOperator->clear();
    for (const char* simbolo : kSimbolos)
        cboOperator->addItem(NombreOperador(QString::fromLatin1(simbolo)));
    // Position 0 is the equals operator, which becomes the default choice.
    cboOperator->setCurrentIndex(0);
    // Measured after the entries are in, since the width depends on their texts.
    disenador::ListaTanAnchaComoSuTexto(cboOperator);
}

// ---- Filas de filtro ----

void FrmDervola::EscribirFilaFiltro(ui::ListItem* fila)
{
    // A row holds the field, the bare symbol, the value and the connector, in that order;
    // lstFiltro_ItemClick reads the same positions. The connector is Y for the first option button
    // and O otherwise.
    const QString operador = cboOperator->currentText();
    fila->EstablecerText(cboField->currentText());
    fila->EstablecerSubItems(1, operador.isEmpty() ? QString() : SimboloDe(operador));
    fila->EstablecerSubItems(2, cboValue->currentText());
    fila->EstablecerSubItems(3, optyo[0]->isChecked() ? QStringLiteral("Y") : QStringLiteral("O"));
}

void FrmDervola::CmdAgregarFiltro_Click()
{
    // From here on PreguntarScriptPendiente will ask before a new query, a deletion, a save or the
    // loading of another query.
    m_scriptPendiente = true;
    // The new row starts with only its field; the shared routine then fills in the rest, just as
    // when modifying.
    EscribirFilaFiltro(lstFiltro->AgregarFila(cboField->currentText()));
}

void FrmDervola::CmdModificaFiltro_Click()
{
    // Raised even when no row is selected and nothing changes, so the question may appear without
    // a real modification.
    m_scriptPendiente = true;
    if (ui::ListItem* fila = lstFiltro->SelectedItem())
        EscribirFilaFiltro(fila);
}

void FrmDervola::CmdBorraCriterio_Click()
{
    m_scriptPendiente = true;
    if (ui::ListItem* fila = lstFiltro->SelectedItem())
        lstFiltro->QuitarFila(fila->Index());
}

void FrmDervola::lstFiltro_ItemClick(ui::ListItem* Item)
{
    vb::EjecutarSinErrores({
        [&] {
            // MatchFixedString ignores case. A field missing from the list leaves the combo as it
            // was.
            const int i = cboField->findText(Item->Text(), Qt::MatchFixedString);
            if (i >= 0)
                cboField->setCurrentIndex(i);
        },
        [&] { cboValue->setEditText(Item->SubItems(2)); },
        [&] {
            // The row stores only the symbol while the combo shows the full text, so both are
            // reduced to the symbol before comparing.
            const QString simbolo = SimboloDe(Item->SubItems(1));
            for (int i = 0; i < cboOperator->count(); ++i) {
                if (SimboloDe(cboOperator->itemText(i)).compare(simbolo, Qt::CaseInsensitive) == 0) {
                    cboOperator->setCurrentIndex(i);
                    break;
                }
            }
        },
        [&] {
            const QString conector = Item->SubItems(3);
            auto es = [&conector](const char* texto) { return conector.compare(QLatin1String(texto), Qt::CaseInsensitive) == 0; };
            // Accepts the connector in Spanish or in SQL form; any other text leaves the option
            // buttons unchanged.
            if (es("Y") || es("AND"))
                optyo[0]->setChecked(true);
            else if (es("O") || es("OR"))
                optyo[1]->setChecked(true);
        },
    });
}

// ---- Valores posibles ----

void FrmDervola::cmdGetValues_Click()
{
    // The wait cursor must be switched off on both exits, after success and in the catch.
    gUtil->PunteroEspera(true);
    ado::Recordset rs;
    try {
        // La tabla sale sólo de la lista de tablas; la columna va entre corchetes.
        QString tabla;
        // Stops at the first entry whose table matches the current one, ignoring case. The SQL
        // uses the name from the list, not the text held in m_tablaActual.
        for (int i = 0; i < CmbDefinicion->count() && tabla.isEmpty(); ++i) {
            const QString nombre = TablaDeEntrada(CmbDefinicion->itemText(i));
            if (nombre.compare(m_tablaActual.trimmed(), Qt::CaseInsensitive) == 0)
                tabla = nombre;
        }
        // Checked before the values are cleared and before any query is sent.
        if (tabla.isEmpty() || cboField->currentText().trimmed().isEmpty())
            throw vb::VbError(5, QStringLiteral("La tabla no está en la lista de tablas."));
        cboValue->clear();
        gDBPrincipal->AbrirRecordset(QStringLiteral("Select Distinct ") + Corchetes(cboField->currentText())
                                         + QStringLiteral(" from ") + Corchetes(tabla),
                                     rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
        const bool booleano = rs.Fields[0].Type() == ado::adBoolean;
        for (; !rs.EOF(); rs.MoveNext()) {
            const vb::Variant valor = rs.Fields[0].Value();
            // Nulls and blanks are not offered as filter values.
            if (valor.isNull() || valor.toString().trimmed().isEmpty())
                continue;
            // Booleans are shown as 1 or 0, the form in which SQL Server compares a bit column.
            if (booleano)
                AgregarOrdenado(cboValue, vb::CBool(valor) ? QStringLiteral("1") : QStringLiteral("0"));
            else
                AgregarOrdenado(cboValue, valor.toString());
        }
        gDBPrincipal->CierraRecordset(rs);
        // Proposes the first value in text order, or a blank when the column gave none.
        cboValue->setEditText(cboValue->count() > 0 ? cboValue->itemText(0) : QString());
        cboValue->setFocus();
        gUtil->PunteroEspera(false);
    } catch (const std::exception&) {
        // A failure shows no message: the cursor returns to normal and the value is left blank.
        gUtil->PunteroEspera(false);
        cboValue->setEditText(QString());
    }
}

// ---- Condición de parámetro de un campo seleccionado ----

void FrmDervola::lstSeleccionado_ItemCheck(int Item)
{
    // Ignores the signals raised while AsignarDatos fills the list, and positions outside it.
    if (lstSeleccionado->count() == 0 || m_cargandoCampos || Item < 0 || Item >= lstSeleccionado->count())
        return;
    QListWidgetItem* entrada = lstSeleccionado->item(Item);
    // Changing the text or the check mark below emits the list's change signal again; without the
    // block this method would call itself.
    const QSignalBlocker bloqueo(lstSeleccionado);
    if (entrada->checkState() == Qt::Checked) {
        const QString texto = entrada->text();
        const QString columna = ColumnaDeEntrada(texto);
        QString comilla;
        if (!texto.trimmed().isEmpty()) {
            vb::EjecutarSinErrores({[&] {
                ado::Recordset rs;
                const QString tabla = TablaDeEntrada(CmbDefinicion->currentText());
                // One row is enough, since only the column type matters and the value is not used.
                gDBPrincipal->AbrirRecordset(QStringLiteral("Select top 1 ") + Corchetes(columna)
                                                 + QStringLiteral(" from ") + Corchetes(tabla),
                                             rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
                if (rs.State() != ado::adStateClosed && !rs.EOF()) {
                    const int tipo = rs.Fields[0].Type();
                    // Quotes are proposed for these types only. With an empty table the type is
                    // not examined and the proposal has no quotes.
                    if (tipo == 135 || tipo == 202 || tipo == 203 || tipo == 205)
                        comilla = QStringLiteral("'");
                }
                gDBPrincipal->CierraRecordset(rs);
            }});
        }
        // For a column NOMBRE of type 202 that is not last, this proposes [NOMBRE] = '<P>' AND
        // with a closing blank; in the last position the AND is left out. <P> is the mark
        // AsignarDatos looks for in the script.
        const QString propuesta = u'[' + columna + QStringLiteral("] = ") + comilla + QStringLiteral("<P>") + comilla
                                  + (Item < lstSeleccionado->count() - 1 ? QStringLiteral(" AND ") : QString());
        const QString respuesta =
            ui::InputBox(QString::fromUtf8("Ingrese la configuración del parámetro seleccionado:"),
                         QString::fromUtf8("Configuración de Parámetros"), propuesta);
        // The answer is added after the original text, separated by a bar. A blank or cancelled
        // answer removes the check mark and leaves the text as it was.
        if (!respuesta.trimmed().isEmpty())
            entrada->setText(texto + QStringLiteral(" | ") + respuesta);
        else
            entrada->setCheckState(Qt::Unchecked);
    } else {
        // Unchecking cuts the entry back to its column, which discards the condition.
        entrada->setText(ColumnaDeEntrada(entrada->text()));
    }
    // Reordering is blocked while any field is checked, because the proposed AND depends on the
    // position and would no longer fit after a move.
    bool hayMarcados = false;
    for (int i = 0; i < lstSeleccionado->count(); ++i)
        hayMarcados = hayMarcados || lstSeleccionado->item(i)->checkState() == Qt::Checked;
    cmdSubir->setEnabled(!hayMarcados);
    cmdBajar->setEnabled(!hayMarcados);
}
