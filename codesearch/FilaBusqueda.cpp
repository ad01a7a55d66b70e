/*
 * Draws each list row as two columns and measures it, without touching the row's text. Painting
 * and measuring both split the row through Partes, so they agree on what counts as the code. A row
 * that Partes rejects is handed to the base delegate with the original option, and so looks like
 * an ordinary item.
 */
#include "codesearch/FilaBusqueda.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace codesearch {

namespace {

constexpr int kBlancos = 50;

} // namespace

// On false the two outputs are left as they were. In "Tornillo", 50 blanks, "A12", the last 50
// characters are 47 blanks and the code, so trimming yields "A12"; a row without a code gives an
// empty one.
bool FilaBusqueda::Partes(const QString& fila, QString& descripcion, QString& codigo)
{
    // Como la lee el control: la descripción es la fila menos sus últimos 50 caracteres.
    if (fila.size() < kBlancos || !fila.contains(QString(kBlancos, QLatin1Char(' '))))
        return false;
    descripcion = fila.left(fila.size() - kBlancos).trimmed();
    codigo = fila.right(kBlancos).trimmed();
    return true;
}

void FilaBusqueda::paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const
{
    QStyleOptionViewItem o(opcion);
    initStyleOption(&o, indice);
    QString descripcion, codigo;
    if (!Partes(o.text, descripcion, codigo)) {
        QStyledItemDelegate::paint(pintor, opcion, indice);
        return;
    }
    const QWidget* vista = o.widget;
    const QStyle* estilo = vista ? vista->style() : QApplication::style();
    // Measured while the option still holds its text, since the style lays the item out from it.
    // The text is then cleared so that drawControl paints background, selection and focus but no
    // words.
    const QRect lugar = estilo->subElementRect(QStyle::SE_ItemViewItemText, &o, vista);
    o.text.clear();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, pintor, vista);

    const int margen = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1;
    const QRect texto = lugar.adjusted(margen, 0, -margen, 0);
    const int anchoCodigo = o.fontMetrics.horizontalAdvance(codigo);
    const int separacion = codigo.isEmpty() ? 0 : 2 * o.fontMetrics.horizontalAdvance(QLatin1Char(' '));
    QRect lugarDescripcion = texto;
    // The code's width is set aside first: in 200 pixels, a code of 30 and a gap of 8 leave 162
    // for the description.
    lugarDescripcion.setRight(texto.right() - anchoCodigo - separacion);

    // Disabled is tested before active, so a disabled row looks disabled even in the active
    // window.
    const QPalette::ColorGroup grupo = !(o.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (o.state & QStyle::State_Active) ? QPalette::Normal
                                                                          : QPalette::Inactive;
    // The view uses the same painter for other rows, so font and pen must be restored.
    pintor->save();
    pintor->setFont(o.font);
    pintor->setPen(o.palette.color(grupo, (o.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                             : QPalette::Text));
    if (lugarDescripcion.width() > 0)
        pintor->drawText(lugarDescripcion, Qt::AlignLeft | Qt::AlignVCenter,
                         o.fontMetrics.elidedText(descripcion, Qt::ElideRight, lugarDescripcion.width()));
    if (!codigo.isEmpty())
        pintor->drawText(texto, Qt::AlignRight | Qt::AlignVCenter, codigo);
    pintor->restore();
}

QSize FilaBusqueda::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const
{
    QStyleOptionViewItem o(opcion);
    initStyleOption(&o, indice);
    QString descripcion, codigo;
    if (!Partes(o.text, descripcion, codigo))
        return QStyledItemDelegate::sizeHint(opcion, indice);
    // Measuring the code alone keeps a long description from widening the row; paint shortens it
    // instead.
    o.text = codigo;
    const QWidget* vista = o.widget;
    const QStyle* estilo = vista ? vista->style() : QApplication::style();
    return estilo->sizeFromContents(QStyle::CT_ItemViewItem, &o, QSize(), vista);
}

} // namespace codesearch
