// Asistente: la lista de tablas y vistas, las columnas de la elegida, los campos seleccionados y
// las listas de agrupar, totalizar y ordenar.
#include "workbench/designer/FrmDervola.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "platform/vb/Pasos.h"
#include "workbench/designer/EntradasDisenador.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using disenador::ColumnaDeEntrada;
using disenador::TablaDeEntrada;
using disenador::TextoDeEntrada;

// Texto a mostrar de una tabla o vista por el comienzo de su nombre; vacío si no se lista.
QString TextoAMostrar(const QString& nombre)
{
    // The prefix test ignores case, while the returned text keeps the case of the stored name.
    auto empieza = [&nombre](const char* prefijo) { return nombre.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive); };
    // Three-character prefixes are cut: "MA_CLIENTES" is shown as "CLIENTES".
    if (empieza("MA_") || empieza("TA_") || empieza("MV_"))
        return nombre.mid(3);
    // These names are shown whole, prefix included.
    if (empieza("VTP") || empieza("VT_"))
        return nombre;
    // Of the P_MA_ names just P_MA_CLIENTES is listed, under a fixed text; the others return an
    // empty text, and Cargar_ListaDefiniciones drops entries without text.
    if (empieza("P_MA_"))
        return nombre.compare(QLatin1String("P_MA_CLIENTES"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CLIENTES_RRHH")
                                                                                       : QString();
    // Five-character prefixes are cut here: "V_TA_GRUPOS" gives "GRUPOS". A name that is nothing
    // but the prefix gives an empty text and so is not listed.
    for (const char* prefijo : {"P_TA_", "P_MV_", "P_AC_", "V_MA_", "V_TA_", "V_MV_", "V_AC_"})
        if (empieza(prefijo))
            return nombre.mid(5);
    return {};
}

bool Marcado(const QListWidgetItem* item)
{
    return item->checkState() == Qt::Checked;
}

// The mark is set before the item belongs to a list, so building it raises no itemChanged. The
// item has no owner yet; the list it is inserted into takes it over.
QListWidgetItem* ItemMarcable(const QString& texto, bool marcado)
{
    auto* item = new QListWidgetItem(texto);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Accepts single-line and multi-line boxes. A null pointer or another kind of widget fails both
// casts and nothing is written.
void FijarTexto(QWidget* caja, const QString& texto)
{
    if (auto* linea = qobject_cast<QLineEdit*>(caja))
        linea->setText(texto);
    else if (auto* varias = qobject_cast<QPlainTextEdit*>(caja))
        varias->setPlainText(texto);
}

// El clic de una de las listas de la solapa "Mas".
void ClicDeLista(FrmDervola& frm, QListWidget* lista)
{
    if (lista == frm.lstAgrupar)
        frm.lstAgrupar_Click();
    else if (lista == frm.lstTotalizar)
        frm.lstTotalizar_Click();
    else if (lista == frm.lstOrdenar)
        frm.lstOrdenar_Click();
}

// Avisa al formulario qué lista de la solapa "Mas" recibió el foco.
class FocoDeLista : public QObject
{
public:
    // The filter is made a child of the list it watches, so it is destroyed together with that
    // list.
    FocoDeLista(QObject* padre, std::function<void()> alRecibir) : QObject(padre), m_alRecibir(std::move(alRecibir)) {}

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusIn)
            m_alRecibir();
        // Returning false lets the focus event continue to the list; this filter just observes.
        return false;
    }

private:
    std::function<void()> m_alRecibir;
};

} // namespace

// ---- Eventos ----

void FrmDervola::ConectarDisenador()
{
    TreeV->Evento_NodeClick = [this](ui::Node* nodo) { TreeV_NodeClick(nodo); };
    TreeV->Evento_KeyPress = [this](int& KeyAscii) { TreeV_KeyPress(KeyAscii); };
    // The activated signal is raised by a choice of the user, not by setCurrentIndex, so the code
    // that moves the index itself does not set off a reload of the columns.
    connect(CmbDefinicion, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbDefinicion_Click(); });
    // lineEdit() is null while the combo is not editable. Enter in the edit field is passed on as
    // key code 13.
    if (QLineEdit* edicion = CmbDefinicion->lineEdit())
        connect(edicion, &QLineEdit::returnPressed, this, [this] { CmbDefinicion_KeyDown(13, 0); });
    connect(lstTodos, &QListWidget::itemDoubleClicked, this, [this] { lstTodos_DblClick(); });
    connect(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
    connect(cmdAgregarTodos, &QPushButton::clicked, this, [this] { cmdAgregarTodos_Click(); });
    connect(cmdQuitar, &QPushButton::clicked, this, [this] { cmdQuitar_Click(); });
    connect(cmdQuitartodos, &QPushButton::clicked, this, [this] { cmdQuitartodos_Click(); });
    connect(cmdSubir, &QPushButton::clicked, this, [this] { cmdSubir_Click(); });
    connect(cmdBajar, &QPushButton::clicked, this, [this] { cmdBajar_Click(); });
    connect(lstSeleccionado, &QListWidget::itemEntered, this, [this] { lstSeleccionado_MouseMove(); });
    // Without mouse tracking, itemEntered would be raised only while a mouse button is held down.
    lstSeleccionado->setMouseTracking(true);
    // itemChanged is raised for any change in an item's data, not just its mark; the flag test
    // skips items that cannot be marked.
    connect(lstSeleccionado, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsUserCheckable)
            lstSeleccionado_ItemCheck(lstSeleccionado->row(item));
    });
    // The 0 is a filler: SSTab2_Click ignores its argument and asks the tab widget for the current
    // page.
    connect(SSTab2, &QTabWidget::currentChanged, this, [this](int) { SSTab2_Click(0); });
    // The three lists of the "Mas" tab share the same wiring, so the table pairs each with the
    // method that rewrites its text box.
    const std::pair<QListWidget*, void (FrmDervola::*)()> clics[] = {
        {lstAgrupar, &FrmDervola::lstAgrupar_Click},
        {lstTotalizar, &FrmDervola::lstTotalizar_Click},
        {lstOrdenar, &FrmDervola::lstOrdenar_Click},
    };
    for (const auto& par : clics) {
        QListWidget* const lista = par.first;
        const auto clic = par.second;
        // Code that changes marks or texts also raises this signal; during a load LlenarTxt
        // returns at once because m_cargandoListas is set.
        connect(lista, &QListWidget::itemChanged, this, [this, clic] { (this->*clic)(); });
        connect(lista, &QListWidget::currentRowChanged, this, [this, clic] { (this->*clic)(); });
        // The mark outlives the focus: when the user presses the move buttons the list has lost
        // it, and m_listaEnFoco still tells cmdSubirF_Click and cmdBajarF_Click which list to
        // move.
        lista->installEventFilter(new FocoDeLista(lista, [this, lista] { m_listaEnFoco = lista; }));
    }
    connect(cmdSubirF, &QPushButton::clicked, this, [this] { cmdSubirF_Click(); });
    connect(cmdBajarF, &QPushButton::clicked, this, [this] { cmdBajarF_Click(); });
    connect(CmdAgregarFiltro, &QPushButton::clicked, this, [this] { CmdAgregarFiltro_Click(); });
    connect(CmdModificaFiltro, &QPushButton::clicked, this, [this] { CmdModificaFiltro_Click(); });
    connect(CmdBorraCriterio, &QPushButton::clicked, this, [this] { CmdBorraCriterio_Click(); });
    connect(cmdGetValues, &QPushButton::clicked, this, [this] { cmdGetValues_Click(); });
    lstFiltro->Evento_ItemClick = [this](ui::ListItem* fila) { lstFiltro_ItemClick(fila); };
}

// ---- Tablas y vistas ----

void FrmDervola::Cargar_ListaDefiniciones()
{
    // Three separate lists give the order of the combo: VTP views first, then the other views,
    // then the tables, each in the order the schema returns them.
    QStringList vistasVTP;
    QStringList vistas;
    QStringList tablas;
    ado::Recordset rs = gDBPrincipal->gCnn->OpenSchema(ado::adSchemaTables);
    for (; !rs.EOF(); rs.MoveNext()) {
        const QString nombre = rs.Fields["TABLE_NAME"].Value().toString().trimmed();
        if (nombre.startsWith(QLatin1String("AUX_"), Qt::CaseInsensitive)
            || nombre.startsWith(QLatin1String("AC_"), Qt::CaseInsensitive))
            continue;
        const QString texto = TextoAMostrar(nombre);
        const QString tipo = rs.Fields["table_type"].Value().toString();
        // The type is compared with exact case, and whatever is neither "TABLE" nor "VIEW" is
        // skipped below, such as system tables.
        const bool esVista = tipo == QLatin1String("VIEW");
        if (texto.isEmpty() || (tipo != QLatin1String("TABLE") && !esVista))
            continue;
        bool excluida = false;
        // V_MA_ARTICULOS and v_ma_mantenimientos would pass the prefix test of TextoAMostrar, so
        // they are left out by their full name, ignoring case.
        for (const char* nombreExcluido : {"V_MA_ARTICULOS", "Aux_Articulos", "v_ma_mantenimientos"})
            excluida = excluida || nombre.compare(QLatin1String(nombreExcluido), Qt::CaseInsensitive) == 0;
        if (excluida)
            continue;
        // One entry carries two things: the text to show, padded to a fixed width, and the real
        // name behind it. TextoDeEntrada and TablaDeEntrada take them apart again, so the padding
        // must stay in step with them.
        const QString entrada = gUtil->AjustarIzquierda(texto, disenador::kAnchoTextoTabla) + nombre;
        if (esVista && nombre.startsWith(QLatin1String("VTP"), Qt::CaseInsensitive))
            vistasVTP.append(entrada);
        else if (esVista)
            vistas.append(entrada);
        else
            tablas.append(entrada);
    }
    CmbDefinicion->clear();
    CmbDefinicion->addItems(vistasVTP + vistas + tablas);
    // La caja muestra la tabla de la consulta (ninguna en una consulta nueva), no la primera entrada.
    int actual = -1;
    // A blank current table never enters the loop and leaves the index at -1. The comparison uses
    // the real name in the entry, not the text shown.
    for (int i = 0; i < CmbDefinicion->count() && !m_tablaActual.trimmed().isEmpty(); ++i)
        if (TablaDeEntrada(CmbDefinicion->itemText(i)).compare(m_tablaActual.trimmed(), Qt::CaseInsensitive) == 0) {
            actual = i;
            break;
        }
    // Qt selects the first entry when an empty combo is filled, so the index is set even when it
    // is -1.
    CmbDefinicion->setCurrentIndex(actual);
    // A table that is not in the list is still shown, as plain text in the edit field.
    if (actual < 0)
        CmbDefinicion->setEditText(m_tablaActual);
    if (QLineEdit* edicion = CmbDefinicion->lineEdit())
        edicion->setCursorPosition(0);
    disenador::ListaTanAnchaComoSuTexto(CmbDefinicion);
}

// Widens the drop-down list to its longest entry. The minimum is set on the view, so the closed
// combo keeps its own width.
void disenador::ListaTanAnchaComoSuTexto(QComboBox* combo)
{
    QAbstractItemView* vista = combo->view();
    QStyleOptionViewItem opcion;
    // Takes font and style from the view, so the delegate measures the text as it will be drawn.
    opcion.initFrom(vista);
    int ancho = 0;
    for (int i = 0; i < combo->count(); ++i)
        ancho = qMax(ancho, vista->itemDelegate()->sizeHint(opcion, combo->model()->index(i, 0)).width());
    // Room is added for both frame sides, for a scroll bar whether or not it shows, and 4 pixels
    // more. With a widest entry of 500, a frame of 1 and a bar of 17 the result is 500 + 2 + 17 +
    // 4 = 523.
    vista->setMinimumWidth(ancho + 2 * vista->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, vista)
                           + vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vista) + 4);
}

// Looks for the typed text among the real table names, ignoring case; the text shown in the
// entries does not count. Indice is written only on a match, so the caller's starting value
// survives a false result. With equal names the first entry wins.
bool FrmDervola::ExisteEnCombo(std::int16_t& Indice) const
{
    const QString texto = CmbDefinicion->currentText();
    if (texto.trimmed().isEmpty())
        return false;
    for (int i = 0; i < CmbDefinicion->count(); ++i) {
        if (TablaDeEntrada(CmbDefinicion->itemText(i)).compare(texto, Qt::CaseInsensitive) == 0) {
            Indice = static_cast<std::int16_t>(i);
            return true;
        }
    }
    return false;
}

void FrmDervola::CmbDefinicion_Click()
{
    vb::EjecutarSinErrores({
        [this] {
            const QString texto = TextoDeEntrada(CmbDefinicion->currentText());
            // Choosing the table already shown must not reload it, because Obtener_Campos empties
            // the selected fields. With no current table the load goes ahead. The return leaves
            // just this step.
            if (!m_tablaActual.trimmed().isEmpty() && texto.compare(m_textoTablaActual, Qt::CaseInsensitive) == 0)
                return;
            m_textoTablaActual = texto;
            m_tablaActual = TablaDeEntrada(CmbDefinicion->currentText());
            Obtener_Campos(CmbDefinicion->currentText());
        },
        [this] {
            // Drops the selection and puts the cursor at the start, so the beginning of the long
            // entry is what shows.
            if (QLineEdit* edicion = CmbDefinicion->lineEdit())
                edicion->setSelection(0, 0);
        },
    });
}

void FrmDervola::CmbDefinicion_KeyDown(int KeyCode, int Shift)
{
    if (!gControles->EsTeclaConfirmar(KeyCode))
        return;
    std::int16_t indice = 0;
    vb::EjecutarSinErrores({
        [&] {
            // A text that names no listed table stops the sequence here, and the current table and
            // its columns stay as they were.
            if (!CmbDefinicion->currentText().trimmed().isEmpty() && !ExisteEnCombo(indice))
                vb::Pasos::Salir();
            // Con la caja en blanco se toma la primera entrada.
            CmbDefinicion->setCurrentIndex(indice);
            // From here the edit field holds the whole entry instead of the typed name, which is
            // the form the next steps take apart.
            CmbDefinicion->setEditText(CmbDefinicion->itemText(indice));
        },
        [this] {
            // Unlike CmbDefinicion_Click, there is no test for the same table: confirming with the
            // key reloads the columns and empties the selected fields.
            m_textoTablaActual = TextoDeEntrada(CmbDefinicion->currentText());
            m_tablaActual = TablaDeEntrada(CmbDefinicion->currentText());
        },
        [this] { Obtener_Campos(CmbDefinicion->currentText()); },
    });
}

// Fills lstTodos with the columns of the table in the combo and empties lstSeleccionado. The
// parameter is not used: the name is read from the combo, so callers must have set its text first.
void FrmDervola::Obtener_Campos(const QString& Definicion)
{
    Q_UNUSED(Definicion);
    QString tabla;
    ado::Recordset rs;
    vb::Pasos pasos([](const vb::VbError& error, int) {
        return gUtil->DialogoError(error, QStringLiteral("VerificaCampos"));
    });
    // The lists are emptied before the schema is read; if the read fails, they do not go on
    // showing the previous table's columns.
    pasos << [this] {
        lstSeleccionado->clear();
        lstTodos->clear();
    } << [&] {
        tabla = TablaDeEntrada(CmbDefinicion->currentText());
        // For these two views the columns are read from their vt_ counterparts. Only the local
        // name changes; m_tablaActual keeps what was chosen.
        if (tabla.compare(QLatin1String("v_ma_articulos"), Qt::CaseInsensitive) == 0)
            tabla = QStringLiteral("vt_ma_articulos");
        else if (tabla.compare(QLatin1String("v_ma_MANTENIMIENTOS"), Qt::CaseInsensitive) == 0)
            tabla = QStringLiteral("vt_MANTENIMIENTOS");
    } << [&] {
        // The restrictions are catalog, schema, table and column, in that order; the empty
        // variants leave schema and column open.
        rs = gDBPrincipal->gCnn->OpenSchema(
            ado::adSchemaColumns,
            {vb::Variant(gDBPrincipal->gDBName), vb::Variant(), vb::Variant(tabla), vb::Variant()});
    } << [&] {
        for (; !rs.EOF(); rs.MoveNext())
            lstTodos->addItem(rs.Fields["COLUMN_NAME"].Value().toString());
    } << [this] {
        if (QLineEdit* edicion = CmbDefinicion->lineEdit())
            // Sin selección y desde el principio: se ve el texto de la entrada, no el nombre del final.
            edicion->setSelection(0, 0);
    };
    pasos.Ejecutar();
}

// ---- Botones de campos ----

void FrmDervola::lstTodos_DblClick()
{
    cmdAgregar_Click();
}

void FrmDervola::cmdAgregar_Click()
{
    // The script is marked as pending before the checks, so it counts as pending even when no
    // field moves.
    m_scriptPendiente = true;
    vb::EjecutarSinErrores({[this] {
        const int i = lstTodos->currentRow();
        // currentRow() is -1 when nothing is selected, and item(-1) would be null; the range is
        // tested before the text is read.
        if (lstTodos->count() == 0 || i < 0 || lstTodos->item(i)->text().trimmed().isEmpty())
            return;
        lstSeleccionado->addItem(lstTodos->item(i)->text());
        // takeItem removes the row and hands over its ownership, so it must be deleted here. The
        // text was copied to the other list first.
        delete lstTodos->takeItem(i);
        // Selects the row that moved into the gap, so repeated clicks walk down the list. After
        // taking row 4 of five rows, min(4, 3) selects row 3.
        if (lstTodos->count() > 0)
            lstTodos->setCurrentRow(qMin(i, lstTodos->count() - 1));
        else
            lstTodos->setCurrentRow(-1);
        lstSeleccionado->setCurrentRow(lstSeleccionado->count() - 1);
    }});
}

void FrmDervola::cmdAgregarTodos_Click()
{
    m_scriptPendiente = true;
    vb::EjecutarSinErrores({[this] {
        // The texts are added behind the fields already selected, and the source is cleared only
        // after the copy.
        for (int i = 0; i < lstTodos->count(); ++i)
            lstSeleccionado->addItem(lstTodos->item(i)->text());
        lstTodos->clear();
        if (lstSeleccionado->count() > 0)
            lstSeleccionado->setCurrentRow(0);
    }});
}

void FrmDervola::cmdQuitar_Click()
{
    m_scriptPendiente = true;
    vb::EjecutarSinErrores({[this] {
        const int i = lstSeleccionado->currentRow();
        if (lstSeleccionado->count() == 0 || i < 0 || lstSeleccionado->item(i)->text().trimmed().isEmpty())
            return;
        // The field returns to the end of lstTodos, not to the place it had in the table.
        lstTodos->addItem(lstSeleccionado->item(i)->text());
        lstTodos->setCurrentRow(lstTodos->count() - 1);
        delete lstSeleccionado->takeItem(i);
        if (lstSeleccionado->count() > 0)
            lstSeleccionado->setCurrentRow(qMin(i, lstSeleccionado->count() - 1));
    }});
}

void FrmDervola::cmdQuitartodos_Click()
{
    m_scriptPendiente = true;
    vb::EjecutarSinErrores({[this] {
        for (int i = 0; i < lstSeleccionado->count(); ++i)
            lstTodos->addItem(lstSeleccionado->item(i)->text());
        lstSeleccionado->clear();
        if (lstTodos->count() > 0)
            lstTodos->setCurrentRow(lstTodos->count() - 1);
    }});
}

void FrmDervola::cmdSubir_Click()
{
    m_scriptPendiente = true;
    vb::EjecutarSinErrores({[this] {
        const int i = lstSeleccionado->currentRow();
        // Covers both no selection (-1) and the first row, which cannot go higher.
        if (i <= 0)
            return;
        // The copy goes in above and pushes the original one row down. Moving row 2: the copy
        // lands in row 1, the original is now in row 3 and is deleted there.
        lstSeleccionado->insertItem(i - 1, lstSeleccionado->item(i)->text());
        delete lstSeleccionado->takeItem(i + 1);
        lstSeleccionado->setCurrentRow(i - 1);
    }});
}

void FrmDervola::cmdBajar_Click()
{
    m_scriptPendiente = true;
    vb::EjecutarSinErrores({[this] {
        const int i = lstSeleccionado->currentRow();
        if (i < 0 || i >= lstSeleccionado->count() - 1)
            return;
        // The original is still in place when the copy is inserted, hence i + 2. Moving row 1: the
        // copy enters at row 3, row 1 is deleted, and the copy ends in row 2.
        lstSeleccionado->insertItem(i + 2, lstSeleccionado->item(i)->text());
        delete lstSeleccionado->takeItem(i);
        lstSeleccionado->setCurrentRow(i + 1);
    }});
}

void FrmDervola::lstSeleccionado_MouseMove()
{
    QListWidgetItem* item = lstSeleccionado->currentItem();
    lstSeleccionado->setToolTip(item ? item->text() : QString());
}

// ---- Solapas "Filtro" y "Mas" ----

void FrmDervola::SSTab2_Click(int PreviousTab)
{
    Q_UNUSED(PreviousTab);
    // The lists are built on the first tab change after they became stale. m_cargandoListas stays
    // set from that load until tab 2 is shown, so nothing rewrites the text boxes in between.
    if (!m_listasCargadas)
        CargarSeleccionado();
    // Being on tab 0 marks the lists as stale, so the next tab change rebuilds them from the
    // fields selected by then.
    if (SSTab2->currentIndex() == 0)
        m_listasCargadas = false;
    else if (SSTab2->currentIndex() == 2)
        m_cargandoListas = false;
}

void FrmDervola::CargarSeleccionado()
{
    // Must be set before the lists change: their signals reach LlenarTxt, which would overwrite
    // the very boxes whose texts decide the marks below.
    m_cargandoListas = true;
    cboField->clear();
    lstAgrupar->clear();
    lstTotalizar->clear();
    lstOrdenar->clear();
    // With no field selected, the columns left in lstTodos are offered instead.
    QListWidget* origen = lstSeleccionado->count() > 0 ? lstSeleccionado : lstTodos;
    const QString grupo = TextoCampo(QStringLiteral("CamposGrupo"));
    const QString totaliza = TextoCampo(QStringLiteral("CamposTotaliza"));
    const QString ordenar = TextoCampo(QStringLiteral("CamposOrdenar"));
    for (int i = 0; i < origen->count(); ++i) {
        const QString columna = ColumnaDeEntrada(origen->item(i)->text());
        cboField->addItem(columna);
        // A row is marked when its column appears in the box's text, ignoring case: "Rubro ,
        // Articulo " marks Rubro and Articulo.
        lstAgrupar->addItem(ItemMarcable(columna, grupo.contains(columna, Qt::CaseInsensitive)));
        lstTotalizar->addItem(ItemMarcable(columna, totaliza.contains(columna, Qt::CaseInsensitive)));
        lstOrdenar->addItem(ItemMarcable(columna, ordenar.contains(columna, Qt::CaseInsensitive)));
    }
    ReordenarListBox(lstAgrupar);
    ReordenarListBox(lstTotalizar);
    ReordenarListBox(lstOrdenar);
    m_listasCargadas = true;
}

// Brings the marked rows to the top by exchanging text and mark between rows; the items stay where
// they are. Marked rows keep their relative order, unmarked ones may not: A, B, C with C marked
// becomes C, B, A.
void FrmDervola::ReordenarListBox(QListWidget* Lista)
{
    for (int i = 0; i < Lista->count(); ++i) {
        for (int j = i + 1; j < Lista->count(); ++j) {
            QListWidgetItem* a = Lista->item(i);
            QListWidgetItem* b = Lista->item(j);
            if (!Marcado(a) && Marcado(b)) {
                const QString texto = a->text();
                // These changes raise itemChanged, so the method relies on the caller having
                // m_cargandoListas set.
                a->setText(b->text());
                b->setText(texto);
                a->setCheckState(Qt::Checked);
                b->setCheckState(Qt::Unchecked);
            }
        }
    }
}

void FrmDervola::LlenarTxt(QWidget* Caja, QListWidget* Lista)
{
    // Leaves the box alone during a load and when the form has no box for that field.
    if (m_cargandoListas || !Caja)
        return;
    QString texto;
    for (int i = 0; i < Lista->count(); ++i)
        if (Marcado(Lista->item(i)))
            texto += Lista->item(i)->text() + QStringLiteral(" , ");
    // Drops the last comma and blank but keeps the blank before them: "Rubro , Articulo , "
    // becomes "Rubro , Articulo ". With nothing marked the box is emptied.
    if (!texto.isEmpty())
        texto.chop(2);
    FijarTexto(Caja, texto);
}

void FrmDervola::CopiarCombo(QComboBox* Origen, QComboBox* Destino)
{
    Destino->clear();
    // Copies the text and the default user data of the entries; data under other roles is not
    // carried over.
    for (int i = 0; i < Origen->count(); ++i)
        Destino->addItem(Origen->itemText(i), Origen->itemData(i));
    if (Origen->currentIndex() >= 0)
        Destino->setCurrentIndex(Origen->currentIndex());
}

void FrmDervola::lstAgrupar_Click()
{
    LlenarTxt(CajaDeCampo(QStringLiteral("CamposGrupo")), lstAgrupar);
}

void FrmDervola::lstTotalizar_Click()
{
    LlenarTxt(CajaDeCampo(QStringLiteral("CamposTotaliza")), lstTotalizar);
}

void FrmDervola::lstOrdenar_Click()
{
    LlenarTxt(CajaDeCampo(QStringLiteral("CamposOrdenar")), lstOrdenar);
}

void FrmDervola::lstAgrupar_GotFocus()
{
    m_listaEnFoco = lstAgrupar;
}

void FrmDervola::lstTotalizar_GotFocus()
{
    m_listaEnFoco = lstTotalizar;
}

void FrmDervola::lstOrdenar_GotFocus()
{
    m_listaEnFoco = lstOrdenar;
}

void FrmDervola::cmdSubirF_Click()
{
    vb::EjecutarSinErrores({[this] {
        // Null until one of the three lists has taken the focus.
        QListWidget* lista = m_listaEnFoco;
        if (!lista)
            return;
        const int i = lista->currentRow();
        if (i <= 0)
            return;
        // The mark is read before the row is replaced and given to the new item, since a row
        // inserted from text alone would lose it.
        const bool marcado = Marcado(lista->item(i));
        lista->insertItem(i - 1, ItemMarcable(lista->item(i)->text(), marcado));
        delete lista->takeItem(i + 1);
        lista->setCurrentRow(i - 1);
        // La lista rehace su texto como tras un clic.
        ClicDeLista(*this, lista);
    }});
}

void FrmDervola::cmdBajarF_Click()
{
    vb::EjecutarSinErrores({[this] {
        QListWidget* lista = m_listaEnFoco;
        if (!lista)
            return;
        const int i = lista->currentRow();
        if (i < 0 || i >= lista->count() - 1)
            return;
        const bool marcado = Marcado(lista->item(i));
        // As in cmdBajar_Click, the insertion point counts the original row, which is removed
        // next.
        lista->insertItem(i + 2, ItemMarcable(lista->item(i)->text(), marcado));
        delete lista->takeItem(i);
        lista->setCurrentRow(i + 1);
        // La lista rehace su texto como tras un clic.
        ClicDeLista(*this, lista);
    }});
}
