#include "platform/ado/ArenaFilas.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace ado {

namespace {

// Trozos libres que dejaron las arenas destruidas. No se destruye: una arena estática
// puede cerrarse después que ella al salir del programa.
struct Reserva
{
    std::mutex cerrojo;
    std::vector<char*> libres;
};

Reserva& LaReserva()
{
    static Reserva* reserva = [] {
        auto* r = new Reserva;
        r->libres.reserve(ArenaFilas::kTopeReserva / ArenaFilas::kTrozo); // devolver no pide memoria
        return r;
    }();
    return *reserva;
}

char* TomarTrozo()
{
    {
        Reserva& r = LaReserva();
        std::lock_guard<std::mutex> bloqueo(r.cerrojo);
        if (!r.libres.empty()) {
            char* t = r.libres.back();
            r.libres.pop_back();
            return t;
        }
    }
    void* t = std::aligned_alloc(ArenaFilas::kTrozo, ArenaFilas::kTrozo);
    if (!t)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(t, ArenaFilas::kTrozo, MADV_HUGEPAGE); // solo un consejo: sin páginas grandes sigue igual
#endif
    return static_cast<char*>(t);
}

} // namespace

ArenaFilas::~ArenaFilas()
{
    if (m_trozos.empty())
        return;
    Reserva& r = LaReserva();
    std::lock_guard<std::mutex> bloqueo(r.cerrojo);
    for (char* t : m_trozos) {
        if (!t)
            continue;
        if (r.libres.size() * kTrozo < kTopeReserva)
            r.libres.push_back(t);
        else
            std::free(t);
    }
}

char* ArenaFilas::PedirEnOtroTrozo(size_t bytes, size_t alineacion)
{
    if (bytes + alineacion > kAparte) {
        // Lo grande (un texto largo) va aparte y no consume el trozo en curso.
        std::unique_ptr<char[]> pieza(new char[bytes]);
        char* p = pieza.get();
        m_aparte.push_back(std::move(pieza));
        return p;
    }
    // Trozo chico (de malloc, que lo recicla sin volver al sistema) mientras no pase de
    // kUltimoChico: el doble de lo tomado, o más si la pieza no entra.
    size_t chico = std::max(kPrimerTrozo, m_tomados);
    while (chico < bytes + alineacion)
        chico *= 2;
    if (chico <= kUltimoChico) {
        std::unique_ptr<char[]> pieza(new char[chico]); // alineado a 16
        m_actual = pieza.get();
        m_aparte.push_back(std::move(pieza));
        m_capacidad = chico;
    } else {
        m_trozos.push_back(nullptr); // si esto falla, no se tomó nada
        m_actual = m_trozos.back() = TomarTrozo();
        m_capacidad = kTrozo;
    }
    m_tomados += m_capacidad;
    m_usado = bytes;
    return m_actual;
}

} // namespace ado
