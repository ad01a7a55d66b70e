#pragma once
// Memoria de las filas de un resultado: se pide por partes a una arena y se suelta toda
// junta al cerrar el resultado. Los primeros trozos son chicos y crecen al doble hasta
// 128 KiB (un resultado de pocas filas no toca más memoria que la que usa); después trabaja
// con trozos de 2 MiB alineados, que el sistema puede servir con una página grande en lugar
// de 512 pequeñas. Los trozos grandes de las arenas destruidas quedan guardados (hasta un
// tope) para las siguientes, así abrir y cerrar resultados grandes no vuelve a pedir al
// sistema páginas nuevas que hay que mapear y poner a cero.
#include <cstddef>
#include <memory>
#include <vector>

namespace ado {

class ArenaFilas
{
public:
    static constexpr size_t kTrozo = size_t(2) << 20;     // 2 MiB
    static constexpr size_t kAparte = kTrozo / 8;         // desde aquí, memoria propia
    static constexpr size_t kTopeReserva = 16 * kTrozo;   // trozos guardados entre arenas
    static constexpr size_t kPrimerTrozo = 16 * 1024;     // el primero de los chicos
    static constexpr size_t kUltimoChico = 128 * 1024;    // el más grande de los chicos

    ArenaFilas() = default;
    ~ArenaFilas();
    ArenaFilas(const ArenaFilas&) = delete;
    ArenaFilas& operator=(const ArenaFilas&) = delete;

    // `bytes` sin inicializar, alineados a `alineacion` (potencia de 2, hasta 16); viven
    // hasta que se destruye la arena.
    char* Pedir(size_t bytes, size_t alineacion = 1)
    {
        const size_t inicio = (m_usado + alineacion - 1) & ~(alineacion - 1);
        if (inicio + bytes <= m_capacidad) {
            m_usado = inicio + bytes;
            return m_actual + inicio;
        }
        return PedirEnOtroTrozo(bytes, alineacion);
    }

    // Bytes que la arena tomó para sus trozos (sin las piezas grandes que van aparte).
    size_t BytesTomados() const { return m_tomados; }

private:
    char* PedirEnOtroTrozo(size_t bytes, size_t alineacion);

    char* m_actual = nullptr;
    size_t m_usado = 0;
    size_t m_capacidad = 0;
    size_t m_tomados = 0;
    std::vector<char*> m_trozos;
    std::vector<std::unique_ptr<char[]>> m_aparte;
};

} // namespace ado
