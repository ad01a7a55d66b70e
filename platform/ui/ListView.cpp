/*
 * Makes a Qt tree widget behave like VB's ListView in report form, with columns and rows counted
 * from 1, VB error numbers and events delivered through callbacks. The list owns its column
 * objects and the tree owns the rows; both point back to the list, where shared state such as the
 * sort settings lives. Widths are kept in twips, pushed to the header by code and read back when
 * the user drags a border. Changes made by code raise m_porCodigo so that the signal handlers do
 * not take them for user actions. The header and the cells show their full text as a tooltip when
 * it is cut off.
 */
#include "platform/ui/ListView.h"

#include "platform/ui/Conversiones.h"
#include "platform/vb/VbError.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QVariant>
#include <algorithm>

namespace ui {

namespace {

// The mark is kept apart from Qt's check state, so a row remembers it while the list shows no
// check boxes.
constexpr int RolMarcado = Qt::UserRole + 1;

[[noreturn]] void FueraDeLimites()
{
    throw vb::VbError(35600, QStringLiteral("Índice fuera de los límites"));
}

} // namespace

// ---------------------------------------------------------------- ColumnHeader

ColumnHeader::ColumnHeader(ListView* lista, int indice, QString clave, double ancho, int alineacion)
    : m_lista(lista), m_indice(indice), m_clave(std::move(clave)), m_ancho(ancho), m_alineacion(alineacion)
{
}

// The caption lives in the tree's header item, whose columns count from 0; this object does not
// keep a copy.
QString ColumnHeader::Text() const
{
    return m_lista->headerItem()->text(m_indice - 1);
}

void ColumnHeader::EstablecerText(const QString& texto)
{
    m_lista->headerItem()->setText(m_indice - 1, texto);
}

void ColumnHeader::EstablecerWidth(double twips)
{
    // A negative width becomes 0. The exact twips are stored here and the header receives them
    // converted to pixels, so reading the width back does not lose the rounding.
    m_ancho = twips < 0 ? 0 : twips;
    m_lista->AplicarAnchos();
}

// The place on screen, counted from 1. It differs from the index once the column has been moved.
int ColumnHeader::Position() const
{
    return m_lista->header()->visualIndex(m_indice - 1) + 1;
}

void ColumnHeader::EstablecerPosition(int posicion)
{
    if (posicion < 1 || posicion > m_lista->CantidadColumnas())
        throw vb::VbError::Estandar(380);
    QHeaderView* h = m_lista->header();
    // moveSection works with places on screen, so the column's index is first translated into its
    // current place.
    h->moveSection(h->visualIndex(m_indice - 1), posicion - 1);
}

// Adds the widths of the columns placed before this one on screen. With widths 1000, 500 and 300
// and the third moved to the front, the first one's Left is 300.
double ColumnHeader::Left() const
{
    const int propia = Position();
    double izquierda = 0;
    for (const auto& c : m_lista->m_columnas)
        if (c->Position() < propia)
            izquierda += c->m_ancho;
    return izquierda;
}

// -------------------------------------------------------------------- ListItem

ListItem::ListItem(ListView* lista, QString clave, const QString& texto)
    : QTreeWidgetItem(QTreeWidgetItem::UserType), m_lista(lista), m_clave(std::move(clave))
{
    // The row is not in the tree yet, so these changes do not raise itemChanged.
    setText(0, texto);
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    setData(0, RolMarcado, false);
}

int ListItem::Index() const
{
    // Counted from 1 by searching the list, so the value changes with sorting and with removals. A
    // row that is not in the list gives -1 + 1 = 0.
    return m_lista->indexOfTopLevelItem(const_cast<ListItem*>(this)) + 1;
}

void ListItem::ComprobarSubItem(int i) const
{
    // Column 0 is the row's own text, so with three columns the valid subitems are 1 and 2.
    if (i < 1 || i >= m_lista->CantidadColumnas())
        throw vb::VbError::Estandar(380);
}

QString ListItem::SubItems(int i) const
{
    ComprobarSubItem(i);
    return text(i);
}

void ListItem::EstablecerSubItems(int i, const QString& texto)
{
    ComprobarSubItem(i);
    setText(i, texto);
    // La celda se alinea como el encabezado de su columna.
    if (i < m_lista->CantidadColumnas()) {
        // Subitem i lies in column i + 1, because columns count from 1 and the first one holds the
        // row's text.
        const int alineacion = m_lista->Columna(i + 1)->Alignment();
        setTextAlignment(i, (alineacion == lvwColumnRight    ? Qt::AlignRight
                             : alineacion == lvwColumnCenter ? Qt::AlignHCenter
                                                             : Qt::AlignLeft)
                                | Qt::AlignVCenter);
    }
}

bool ListItem::Checked() const
{
    return data(0, RolMarcado).toBool();
}

// Sets the stored mark and, if the list has check boxes, the visible one. With the flag raised
// AlCambiarFila ignores both changes, so marking by code does not fire Evento_ItemCheck. The
// previous flag value is restored so that a call nested in another change does not lower it early.
void ListItem::EstablecerChecked(bool marcado)
{
    const bool antes = m_lista->m_porCodigo;
    m_lista->m_porCodigo = true;
    setData(0, RolMarcado, marcado);
    if (m_lista->m_casillas)
        setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    m_lista->m_porCodigo = antes;
}

bool ListItem::Selected() const
{
    return isSelected();
}

void ListItem::EstablecerSelected(bool seleccionado)
{
    // Selecting goes through the list, while deselecting touches this row alone.
    if (seleccionado)
        m_lista->EstablecerSelectedItem(this);
    else
        setSelected(false);
}

void ListItem::EnsureVisible()
{
    m_lista->scrollToItem(this);
}

bool ListItem::Bold(int celda) const
{
    // A cell whose font was never set has no font data and counts as not bold.
    const QVariant f = data(celda, Qt::FontRole);
    return f.isValid() && f.value<QFont>().bold();
}

void ListItem::EstablecerBold(bool negrita, int celda)
{
    // Starts from the cell's own font, or the list's if it has none, so that changing the weight
    // keeps the family and size.
    const QVariant actual = data(celda, Qt::FontRole);
    QFont f = actual.isValid() ? actual.value<QFont>() : m_lista->font();
    f.setBold(negrita);
    setFont(celda, f);
}

long ListItem::ForeColor(int celda) const
{
    const QVariant c = data(celda, Qt::ForegroundRole);
    // A cell without its own colour reports 0, which is black in VB.
    return c.isValid() ? ColorABGR(c.value<QBrush>().color()) : 0;
}

void ListItem::EstablecerForeColor(long color, int celda)
{
    setForeground(celda, QBrush(ColorBGR(color)));
}

// Order used both by the full sort and by the search in AgregarFila. It compares as text ignoring
// case, so "10" comes before "9".
bool ListItem::operator<(const QTreeWidgetItem& otro) const
{
    const int c = m_lista->m_columnaOrden;
    return QString::compare(text(c), otro.text(c), Qt::CaseInsensitive) < 0;
}

// ------------------------------------------------------------- CabeceraListView

CabeceraListView::CabeceraListView(QWidget* padre) : QHeaderView(Qt::Horizontal, padre) {}

namespace {

int AnchoDeEtiqueta(const QHeaderView& cabecera, QStyleOptionHeader opcion, int ancho)
{
    // The option is a copy, so changing its rectangle does not affect the caller's. The style then
    // tells how much of the section is left for the label.
    opcion.rect = QRect(0, 0, ancho, cabecera.height());
    const QRect lugar = cabecera.style()->subElementRect(QStyle::SE_HeaderLabel, &opcion, &cabecera);
    const int margen = 2 * cabecera.style()->pixelMetric(QStyle::PM_HeaderMargin, &opcion, &cabecera);
    return lugar.width() - margen;
}

} // namespace

// Returns the text as it fits the section's present width, with an ellipsis when it is too long.
// With eliding turned off the text comes back whole.
QString CabeceraListView::Recortar(const QString& texto, QStyleOptionHeader opcion, int logico) const
{
    if (textElideMode() == Qt::ElideNone)
        return texto;
    const int ancho = AnchoDeEtiqueta(*this, opcion, sectionSize(logico));
    if (opcion.fontMetrics.horizontalAdvance(texto) <= ancho)
        return texto;
    return opcion.fontMetrics.elidedText(texto, textElideMode(), ancho);
}

int CabeceraListView::AnchoDelTitulo(int logico) const
{
    QStyleOptionHeader opcion;
    initStyleOption(&opcion);
    // Calls the base version on purpose: this class's own override would also shorten the text,
    // which is not needed to measure the room.
    QHeaderView::initStyleOptionForIndex(&opcion, logico);
    return AnchoDeEtiqueta(*this, opcion, sectionSize(logico));
}

int CabeceraListView::AnchoParaTituloEntero(int logico) const
{
    QStyleOptionHeader opcion;
    initStyleOption(&opcion);
    // The base version leaves the whole title in the option. With the override a narrow column
    // would be measured by its already shortened text.
    QHeaderView::initStyleOptionForIndex(&opcion, logico);
    // Lo que la sección gasta fuera del título (bordes, márgenes), medido en una sección holgada.
    constexpr int holgada = 10000;
    // If 9988 of the 10000 pixels are left for the label, 12 are spent outside it, and a title 80
    // pixels wide needs a section of 92.
    const int fuera = holgada - AnchoDeEtiqueta(*this, opcion, holgada);
    return opcion.fontMetrics.horizontalAdvance(opcion.text) + fuera;
}

bool CabeceraListView::viewportEvent(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip && textElideMode() != Qt::ElideNone) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const int logico = logicalIndexAt(ayuda->pos());
        // Negative when the pointer is past the last section.
        if (logico >= 0) {
            const QString texto = model()->headerData(logico, orientation(), Qt::DisplayRole).toString();
            // Compares the model's title with the one drawn, so the tooltip appears just for
            // titles that were shortened.
            if (TextoMostrado(logico) != texto) {
                QToolTip::showText(ayuda->globalPos(), texto, this);
                return true;
            }
        }
    }
    return QHeaderView::viewportEvent(evento);
}

QString CabeceraListView::TextoMostrado(int logico) const
{
    QStyleOptionHeader opcion;
    initStyleOption(&opcion);
    // Goes through the override below, so the text obtained is the drawn one, ellipsis included.
    initStyleOptionForIndex(&opcion, logico);
    return opcion.text;
}

void CabeceraListView::initStyleOptionForIndex(QStyleOptionHeader* opcion, int logico) const
{
    // The base fills in the text and the font first; Recortar needs both to measure.
    QHeaderView::initStyleOptionForIndex(opcion, logico);
    opcion->text = Recortar(opcion->text, *opcion, logico);
}

// -------------------------------------------------------------------- ListView

ListView::ListView(QWidget* padre) : ArbolVb(padre)
{
    // Installed before the connections below, which attach to whichever header is current at that
    // moment. AnchoDelContenido also relies on this type to measure titles.
    setHeader(new CabeceraListView(this));
    setProperty("TipoVb", QStringLiteral("ListView"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    // The tree keeps one blank column even while the list has none of its own.
    setColumnCount(1);
    headerItem()->setText(0, QString());
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int logico) { ColumnClick(logico + 1); });
    connect(header(), &QHeaderView::sectionResized, this, [this](int logico, int, int nuevo) {
        // A drag by the user updates the stored width. Without the flag test, AplicarAnchos would
        // overwrite the exact twips with values rounded to pixels. The second test leaves out the
        // blank column of a list without columns.
        if (!m_porCodigo && logico < CantidadColumnas())
            m_columnas[logico]->m_ancho = PixelesATwips(nuevo);
    });
    connect(this, &QTreeWidget::itemChanged, this, &ListView::AlCambiarFila);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* fila, int) {
        // The cast relies on the rows being ListItem objects, as AgregarFila creates them.
        if (Evento_ItemClick)
            Evento_ItemClick(static_cast<ListItem*>(fila));
    });
}

ListView::~ListView()
{
    // The rows are deleted here, while the list's members still exist, because handlers and rows
    // use them. The flag stays raised since nothing is to be reported any more.
    m_porCodigo = true;
    clear();
}

ColumnHeader* ListView::AgregarColumna(const QString& texto, double anchoTwips, int alineacion,
                                       const QString& clave)
{
    const int indice = CantidadColumnas() + 1;
    // Added before the headers are updated, because ActualizarEncabezados takes the number of tree
    // columns from this vector. The title and alignment can be set after that, when the tree
    // column exists.
    m_columnas.push_back(std::unique_ptr<ColumnHeader>(new ColumnHeader(this, indice, clave, anchoTwips, alineacion)));
    ActualizarEncabezados();
    headerItem()->setText(indice - 1, texto);
    const Qt::Alignment al = alineacion == lvwColumnRight    ? Qt::AlignRight
                             : alineacion == lvwColumnCenter ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    headerItem()->setTextAlignment(indice - 1, al | Qt::AlignVCenter);
    AplicarAnchos();
    // The list keeps ownership. Adding more columns does not move the object, so the pointer stays
    // valid until QuitarColumnas.
    return m_columnas.back().get();
}

ColumnHeader* ListView::Columna(int indice) const
{
    if (indice < 1 || indice > CantidadColumnas())
        FueraDeLimites();
    return m_columnas[indice - 1].get();
}

void ListView::QuitarColumnas()
{
    // Destroys the column objects, so pointers obtained from AgregarColumna or Columna must not be
    // used afterwards. The rows remain.
    m_columnas.clear();
    ActualizarEncabezados();
}

void ListView::ActualizarEncabezados()
{
    const bool antes = m_porCodigo;
    m_porCodigo = true;
    const int n = CantidadColumnas();
    setColumnCount(std::max(1, n));
    if (n == 0) {
        headerItem()->setText(0, QString());
        // Sin encabezados las posiciones vuelven al orden de los índices.
        QHeaderView* h = header();
        // Places the sections from left to right; those already placed are not disturbed, because
        // each move takes a section from further right.
        for (int i = 0; i < h->count(); ++i)
            if (h->visualIndex(i) != i)
                h->moveSection(h->visualIndex(i), i);
    }
    m_porCodigo = antes;
}

void ListView::AplicarAnchos()
{
    // The resizes raise sectionResized for each changed section; the flag keeps that handler from
    // writing the rounded width back.
    const bool antes = m_porCodigo;
    m_porCodigo = true;
    for (int i = 0; i < CantidadColumnas(); ++i)
        header()->resizeSection(i, TwipsAPixeles(m_columnas[i]->m_ancho));
    m_porCodigo = antes;
}

ListItem* ListView::AgregarFila(const QString& texto, const QString& clave)
{
    // Keys are unique without regard to case, while empty ones may repeat. The check runs before
    // the row is created, so a duplicate leaves the list unchanged. It walks through the rows, so
    // filling a long list with keys grows costly.
    if (!clave.isEmpty()) {
        for (int i = 0; i < topLevelItemCount(); ++i)
            if (static_cast<ListItem*>(topLevelItem(i))->m_clave.compare(clave, Qt::CaseInsensitive) == 0)
                throw vb::VbError(35602, QStringLiteral("La clave no es única en la colección"));
    }
    const bool antes = m_porCodigo;
    m_porCodigo = true;
    auto* fila = new ListItem(this, clave, texto);
    // Qt draws a check box for cells that have a check state, so an unmarked row needs an explicit
    // one.
    if (m_casillas)
        fila->setCheckState(0, Qt::Unchecked);
    int lugar = topLevelItemCount();
    if (m_ordenada) {
        // Búsqueda binaria del lugar: después de las iguales, como un orden estable.
        int bajo = 0, alto = lugar;
        // Assumes the rows are already in order. Adding "c" to A, C, C ascending: the middle is 1,
        // not before it, so bajo is 2; the middle is 2, again not before it, so bajo is 3 and the
        // row goes last.
        while (bajo < alto) {
            const int medio = (bajo + alto) / 2;
            const QTreeWidgetItem* otra = topLevelItem(medio);
            const bool antesDeOtra = m_sentidoOrden == lvwDescending ? *otra < *fila : *fila < *otra;
            if (antesDeOtra)
                alto = medio;
            else
                bajo = medio + 1;
        }
        lugar = bajo;
    }
    insertTopLevelItem(lugar, fila);
    m_porCodigo = antes;
    return fila;
}

ListItem* ListView::Fila(int indice) const
{
    if (indice < 1 || indice > CantidadFilas())
        FueraDeLimites();
    return static_cast<ListItem*>(topLevelItem(indice - 1));
}

ListItem* ListView::FilaPorClave(const QString& clave) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto* fila = static_cast<ListItem*>(topLevelItem(i));
        // Rows without a key are skipped, so searching for an empty key ends in the error below
        // instead of returning the first of them.
        if (!fila->m_clave.isEmpty() && fila->m_clave.compare(clave, Qt::CaseInsensitive) == 0)
            return fila;
    }
    throw vb::VbError(35601, QStringLiteral("No se encontró el elemento"));
}

void ListView::QuitarFila(int indice)
{
    // Deleting the row also takes it out of the tree. An index out of range throws in Fila before
    // anything is deleted; pointers to the row are no longer valid afterwards.
    delete Fila(indice);
}

void ListView::QuitarFilas()
{
    const bool antes = m_porCodigo;
    m_porCodigo = true;
    // Deletes the row objects but keeps the columns and their titles.
    clear();
    m_porCodigo = antes;
}

void ListView::EstablecerCheckBoxes(bool casillas)
{
    const bool antes = m_porCodigo;
    m_porCodigo = true;
    m_casillas = casillas;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto* fila = static_cast<ListItem*>(topLevelItem(i));
        // Showing the boxes restores each row's stored mark. Hiding them clears Qt's check state,
        // which removes the box, and leaves the stored mark alone.
        if (casillas)
            fila->setCheckState(0, fila->Checked() ? Qt::Checked : Qt::Unchecked);
        else
            fila->setData(0, Qt::CheckStateRole, QVariant());
    }
    m_porCodigo = antes;
}

void ListView::EstablecerSorted(bool ordenada)
{
    // Turning sorting off leaves the rows in their present order, since Ordenar then does nothing.
    m_ordenada = ordenada;
    Ordenar();
}

void ListView::EstablecerSortKey(int columna)
{
    // 0 sorts by the row's text and n by subitem n, the same numbering as the tree's columns. A
    // negative value is taken as 0.
    m_columnaOrden = std::max(0, columna);
    Ordenar();
}

void ListView::EstablecerSortOrder(int sentido)
{
    // A value other than lvwDescending counts as ascending.
    m_sentidoOrden = sentido == lvwDescending ? lvwDescending : lvwAscending;
    Ordenar();
}

void ListView::Ordenar()
{
    if (!m_ordenada)
        return;
    const bool antes = m_porCodigo;
    m_porCodigo = true;
    // Remembered by pointer and not by index, because sorting changes the indices. It is made
    // current again afterwards.
    ListItem* seleccionada = SelectedItem();
    sortItems(m_columnaOrden, m_sentidoOrden == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (seleccionada)
        setCurrentItem(seleccionada);
    m_porCodigo = antes;
}

ListItem* ListView::SelectedItem() const
{
    return static_cast<ListItem*>(PrimerElegido());
}

void ListView::EstablecerSelectedItem(ListItem* fila)
{
    Elegir(fila);
}

void ListView::AlCambiarFila(QTreeWidgetItem* item, int columna)
{
    // itemChanged arrives for changes of text, font or colour as well as for the box. Those made
    // under the flag, in other columns or without check boxes are ignored.
    if (m_porCodigo || columna != 0 || !m_casillas)
        return;
    auto* fila = static_cast<ListItem*>(item);
    const bool marcada = fila->checkState(0) == Qt::Checked;
    // If the box agrees with the stored mark, something else in the cell changed and there is
    // nothing to report.
    if (marcada == fila->Checked())
        return;
    // The stored mark is updated before the callback, so the handler already sees the new Checked
    // value. The flag can simply be lowered, since the method returns above when it was raised.
    m_porCodigo = true;
    fila->setData(0, RolMarcado, marcada);
    m_porCodigo = false;
    if (Evento_ItemCheck)
        Evento_ItemCheck(fila);
}

bool ListView::CeldaRecortada(const ListItem* fila, int celda) const
{
    if (!fila || celda < 0 || celda >= columnCount() || textElideMode() == Qt::ElideNone)
        return false;
    // A cell without a visible rectangle, for instance in a hidden column, is not considered cut
    // off.
    const QModelIndex indice = indexFromItem(fila, celda);
    const QRect lugar = visualRect(indice);
    if (!indice.isValid() || lugar.isEmpty())
        return false;
    QStyleOptionViewItem opcion;
    initViewItemOption(&opcion);
    opcion.rect = lugar;
    // The delegate says how wide the cell would like to be, with its margins and box included;
    // more than the room available means the text is shortened.
    return itemDelegateForIndex(indice)->sizeHint(opcion, indice).width() > lugar.width();
}

// Width in twips that the column needs to show its title and its measured cells whole. It does not
// change the column; a hidden header does not count, and an invalid index throws in Columna.
double ListView::AnchoDelContenido(int indice) const
{
    const int celda = Columna(indice)->Index() - 1;
    int ancho = 0;
    if (const auto* cabecera = dynamic_cast<const CabeceraListView*>(header()); cabecera && !cabecera->isHidden())
        ancho = cabecera->AnchoParaTituloEntero(celda);
    QStyleOptionViewItem opcion;
    initViewItemOption(&opcion);
    // Con muchas filas se miden sólo las de los textos más largos (medir cada celda de una lista de
    // miles de filas demora la apertura).
    constexpr int kMedidas = 64;
    std::vector<std::pair<qsizetype, int>> largos;
    largos.reserve(size_t(topLevelItemCount()));
    for (int i = 0; i < topLevelItemCount(); ++i)
        largos.emplace_back(topLevelItem(i)->text(celda).size(), i);
    if (largos.size() > size_t(kMedidas)) {
        // Moves the 64 longest texts to the front without sorting the rest, so a list of 5000 rows
        // measures 64 cells. Length in characters stands in for width, so a shorter text with
        // wider letters may be missed.
        std::nth_element(largos.begin(), largos.begin() + kMedidas, largos.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        largos.resize(kMedidas);
    }
    for (const auto& [largo, i] : largos) {
        const QModelIndex lugar = indexFromItem(topLevelItem(i), celda);
        ancho = std::max(ancho, itemDelegateForIndex(lugar)->sizeHint(opcion, lugar).width());
    }
    return PixelesATwips(ancho);
}

bool ListView::viewportEvent(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const QModelIndex indice = indexAt(ayuda->pos());
        auto* fila = static_cast<ListItem*>(itemFromIndex(indice.siblingAtColumn(0)));
        // Outside the rows the index is invalid and fila is null. A cell with its own tooltip
        // keeps it, because the event then goes on to the base class.
        if (fila && !indice.data(Qt::ToolTipRole).isValid() && CeldaRecortada(fila, indice.column())) {
            QToolTip::showText(ayuda->globalPos(), fila->text(indice.column()), viewport(), visualRect(indice));
            return true;
        }
    }
    return ArbolVb::viewportEvent(evento);
}

void ListView::ColumnClick(int indice)
{
    // The blank column of a list without columns can also be clicked; the range test keeps that
    // click from reaching Columna, which would throw.
    if (indice >= 1 && indice <= CantidadColumnas() && Evento_ColumnClick)
        Evento_ColumnClick(Columna(indice));
}

} // namespace ui
