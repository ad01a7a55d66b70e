#pragma once
// Scripting.Dictionary: claves Variant en el orden de alta, CompareMode binario o textual.
#include "platform/vb/Cadenas.h"
#include "platform/vb/Variant.h"
#include <QHash>
#include <QList>
#include <cstdint>
#include <vector>

namespace vb {

class Dictionary
{
public:
    // Clave repetida: error 457.
    void Add(Variant key, Variant item);
    // Como en VB, leer una clave que no existe la agrega con Empty.
    Variant Item(const Variant& key);
    // Lectura sin agregar: Empty si no está.
    Variant Valor(const Variant& key) const;
    void SetItem(const Variant& key, const Variant& item);  // agrega o reemplaza
    Variant& operator[](const Variant& key);                // agrega Empty si no está
    bool Exists(const Variant& key) const;
    QList<Variant> Keys() const;
    QList<Variant> Items() const;
    void Remove(const Variant& key);                        // inexistente: error 32811
    void RemoveAll();
    long Count() const { return static_cast<long>(m_claves.size()); }
    // Cambia la clave de una entrada (propiedad Key de VB).
    void CambiarClave(const Variant& clave, const Variant& nueva);

    int CompareMode() const { return m_compare; }
    void SetCompareMode(int modo);                          // con elementos: error 5

private:
    // Hasta este largo se busca recorriendo las entradas; más allá, con la tabla.
    static constexpr size_t kLargoSinTabla = 16;

    size_t Hash(const Variant& key) const;
    bool Iguales(const Variant& a, const Variant& b) const;
    long Buscar(const Variant& key, size_t hash) const;
    long Buscar(const Variant& key) const { return Buscar(key, Hash(key)); }
    void Agregar(Variant key, Variant item, size_t hash);
    void Ubicar(size_t entrada);
    void Reindexar();

    // Entradas en el orden de alta, en tres arreglos paralelos (pedidos chicos al sistema).
    std::vector<Variant> m_claves;
    std::vector<Variant> m_items;
    std::vector<size_t> m_hashes; // el de cada clave
    std::vector<std::int32_t> m_tabla; // direccionamiento abierto: entrada + 1, 0 = libre
    int m_compare = vbBinaryCompare;
};

} // namespace vb
