/*
 * Prints startup timings and runs a callback once a window has been painted. The mark functions
 * share one clock that starts on first use, so the first mark reads about 0.0. The paint wait
 * ignores the environment switch: a filter object owned by the window waits for exposure, then
 * defers the callback through the event loop.
 */
#include "platform/ui/MarcasArranque.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <QtGlobal>
#include <cstdio>

namespace ui {

namespace {

QElapsedTimer& Reloj()
{
    static QElapsedTimer reloj = [] {
        QElapsedTimer r;
        r.start();
        return r;
    }();
    return reloj;
}

// Espera la primera exposición de la ventana; la pintura de esa exposición termina antes de que
// corra lo que se deja para la vuelta siguiente del bucle.
class EsperaPintura : public QObject
{
public:
    EsperaPintura(QWindow* ventana, std::function<void()> alPintarse)
        : QObject(ventana), m_alPintarse(std::move(alPintarse))
    {
        ventana->installEventFilter(this);
        // An already exposed window may send no further Expose event, which would leave the
        // callback waiting.
        if (ventana->isExposed())
            Avisar();
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Expose && static_cast<QWindow*>(objeto)->isExposed())
            Avisar();
        return false;
    }

private:
    void Avisar()
    {
        if (m_avisado)
            return;
        m_avisado = true;
        // With this as context, destroying the window first drops the pending call.
        QTimer::singleShot(0, this, [this] {
            m_alPintarse();
            deleteLater();
        });
    }
    std::function<void()> m_alPintarse;
    bool m_avisado = false;
};

} // namespace

void AlPintarseLaVentana(QWindow* ventana, std::function<void()> alPintarse)
{
    if (ventana)
        new EsperaPintura(ventana, std::move(alPintarse));
}

bool MarcasArranqueActivas()
{
    // Read once, so later changes to the variable have no effect.
    static const bool activas = qEnvironmentVariableIsSet("DERVOLA_MARCAS_ARRANQUE");
    return activas;
}

void MarcaArranque(const char* nombre)
{
    if (!MarcasArranqueActivas())
        return;
    // For example, 12345678 ns prints as 12.3.
    std::fprintf(stderr, "marca %s %.1f\n", nombre, Reloj().nsecsElapsed() / 1e6);
    std::fflush(stderr);
}

void MarcaListo()
{
    static bool escrita = false;
    if (!MarcasArranqueActivas() || escrita)
        return;
    escrita = true;
    MarcaArranque("listo");
    // The clock is read again, so this figure can slightly exceed the stderr one.
    std::fprintf(stdout, "DERVOLA_LISTO %.1f\n", Reloj().nsecsElapsed() / 1e6);
    std::fflush(stdout);
}

} // namespace ui
