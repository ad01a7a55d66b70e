#include "platform/ui/MarcasArranque.h"

#include <QElapsedTimer>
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

} // namespace

bool MarcasArranqueActivas()
{
    static const bool activas = qEnvironmentVariableIsSet("DERVOLA_MARCAS_ARRANQUE");
    return activas;
}

void MarcaArranque(const char* nombre)
{
    if (!MarcasArranqueActivas())
        return;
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
    std::fprintf(stdout, "DERVOLA_LISTO %.1f\n", Reloj().nsecsElapsed() / 1e6);
    std::fflush(stdout);
}

} // namespace ui
