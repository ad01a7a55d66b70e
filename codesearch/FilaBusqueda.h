#pragma once
// Dibujo de una fila de la lista de búsqueda ("descripción", 50 blancos, "código"): la
// descripción a la izquierda, recortada con "…" si hace falta, y el código entero contra el
// borde derecho. El texto de la fila no cambia: sólo cómo se ve.
#include <QStyledItemDelegate>

namespace codesearch {

class FilaBusqueda : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // La descripción y el código de una fila; false si la fila no tiene los 50 blancos.
    static bool Partes(const QString& fila, QString& descripcion, QString& codigo);

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
    // Lo justo para el código: la fila toma el ancho de la lista y nunca se desplaza de costado.
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
};

} // namespace codesearch
