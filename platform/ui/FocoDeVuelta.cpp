/*
 * Gives activation back to the window that was active before a modal one was shown. One filter on
 * the application notes the active window when a modal window shows, takes that note out when it
 * hides, and reactivates the noted window from a zero timer. No event is consumed.
 */
#include "platform/ui/FocoDeVuelta.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

class FocoDeVuelta : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        if ((tipo != QEvent::Show && tipo != QEvent::Hide) || !objeto->isWidgetType())
            return false;
        auto* ventana = static_cast<QWidget*>(objeto);
        if (!ventana->isWindow() || !ventana->isModal())
            return false;
        if (tipo == QEvent::Show) {
            QWidget* activa = QApplication::activeWindow();
            if (activa && activa != ventana)
                m_anteriores.insert(ventana, activa);
            return false;
        }
        const QPointer<QWidget> anterior = m_anteriores.take(ventana);
        const QPointer<QWidget> cerrada = ventana;
        if (!anterior)
            return false;
        // Después de que la ventana se ocultó del todo: si ninguna otra tomó el foco, vuelve a la de antes.
        QTimer::singleShot(0, anterior, [anterior, cerrada] {
            // The closed window can still count as active here, so it does not stop the return; a
            // different active window does.
            QWidget* activa = QApplication::activeWindow();
            if (!anterior || !anterior->isVisible() || (activa && activa != cerrada))
                return;
            // With another modal window open, only a return to that same window goes ahead; a
            // window behind it is left alone.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != anterior->window())
                return;
            anterior->activateWindow();
        });
        return false;
    }

private:
    QHash<QWidget*, QPointer<QWidget>> m_anteriores;
};

} // namespace

void InstalarFocoDeVuelta()
{
    static FocoDeVuelta* filtro = nullptr;
    if (filtro || !QCoreApplication::instance())
        return;
    filtro = new FocoDeVuelta(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtro);
}

} // namespace ui
