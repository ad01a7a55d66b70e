/*
 * Passes a tree's keys and double clicks to VB-style handlers. A key goes first to KeyDown and
 * then, if it gives a printable character, to KeyPress; a zero left by either handler stops it
 * there, otherwise QTreeWidget receives it.
 */
#include "platform/ui/ArbolVb.h"

#include "platform/ui/TeclasVb.h"

#include <QKeyEvent>

namespace ui {

void ArbolVb::DblClick()
{
    if (Evento_DblClick)
        Evento_DblClick();
}

int ArbolVb::KeyDown(int KeyCode, int Shift)
{
    // The handler receives this local copy by reference, so its change reaches the caller only
    // through the returned value.
    if (Evento_KeyDown)
        Evento_KeyDown(KeyCode, Shift);
    return KeyCode;
}

QTreeWidgetItem* ArbolVb::PrimerElegido() const
{
    const QList<QTreeWidgetItem*> elegidos = selectedItems();
    return elegidos.isEmpty() ? nullptr : elegidos.first();
}

void ArbolVb::Elegir(QTreeWidgetItem* item)
{
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
}

void ArbolVb::keyPressEvent(QKeyEvent* evento)
{
    const int codigo = CodigoTeclaVb(evento);
    if (codigo != 0 && KeyDown(codigo, ShiftVb(evento->modifiers())) == 0) {
        evento->accept();
        return;
    }
    const QString texto = evento->text();
    if (Evento_KeyPress && texto.size() == 1 && texto.at(0).unicode() >= 32) {
        int ascii = texto.at(0).unicode();
        Evento_KeyPress(ascii);
        if (ascii == 0) {
            evento->accept();
            return;
        }
    }
    QTreeWidget::keyPressEvent(evento);
}

void ArbolVb::mouseDoubleClickEvent(QMouseEvent* evento)
{
    QTreeWidget::mouseDoubleClickEvent(evento);
    DblClick();
}

} // namespace ui
