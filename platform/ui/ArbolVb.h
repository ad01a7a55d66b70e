#pragma once
// Lo común de ListView y TreeView de VB sobre un QTreeWidget: el elemento
// elegido y los eventos DblClick, KeyDown y KeyPress.
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <functional>

namespace ui {

class ArbolVb : public QTreeWidget
{
public:
    explicit ArbolVb(QWidget* padre = nullptr) : QTreeWidget(padre) {}

    // Eventos de VB: quien los recibe fija el manejador; el control los llama.
    std::function<void()> Evento_DblClick;
    std::function<void(int& KeyCode, int Shift)> Evento_KeyDown;
    std::function<void(int& KeyAscii)> Evento_KeyPress;

    void DblClick();
    // La tecla pasa al manejador; si este no la anula (KeyCode 0) queda para
    // el control. Devuelve el KeyCode que quedó.
    int KeyDown(int KeyCode, int Shift);

protected:
    // El primero de los elegidos, o nullptr.
    QTreeWidgetItem* PrimerElegido() const;
    // Elige el elemento (nullptr: ninguno).
    void Elegir(QTreeWidgetItem* item);

    void keyPressEvent(QKeyEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
};

} // namespace ui
