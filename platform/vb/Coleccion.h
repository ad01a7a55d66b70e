#pragma once
// Collection de VB (desde 1, claves sin distinguir mayúsculas) y su iteración.
#include "platform/vb/Variant.h"
#include <QString>
#include <vector>

namespace vb {

class Collection
{
public:
    // key: Empty = sin clave; before/after: índice (desde 1) o clave; no ambos (error 5).
    // Clave repetida: error 457.
    void Add(Variant item, const Variant& key = {}, const Variant& before = {}, const Variant& after = {});
    // Índice fuera de rango: error 9; clave inexistente: error 5.
    Variant Item(const Variant& indiceOClave) const;
    Variant operator()(const Variant& indiceOClave) const { return Item(indiceOClave); }
    void Remove(const Variant& indiceOClave);
    long Count() const { return static_cast<long>(m_items.size()); }
    bool Exists(const QString& clave) const;
    void Clear() { m_items.clear(); }

    struct Entrada {
        Variant item;
        QString clave;
        bool tieneClave = false;
    };
    class const_iterator
    {
    public:
        explicit const_iterator(std::vector<Entrada>::const_iterator it) : m_it(it) {}
        const Variant& operator*() const { return m_it->item; }
        const Variant* operator->() const { return &m_it->item; }
        const_iterator& operator++() { ++m_it; return *this; }
        bool operator==(const const_iterator& o) const { return m_it == o.m_it; }
        bool operator!=(const const_iterator& o) const { return m_it != o.m_it; }
    private:
        std::vector<Entrada>::const_iterator m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    long Posicion(const Variant& indiceOClave, bool paraInsertar) const; // desde 0; -1 si no está la clave
    long BuscarClave(const QString& clave) const;
    std::vector<Entrada> m_items;
};

} // namespace vb
