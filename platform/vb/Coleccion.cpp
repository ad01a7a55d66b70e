/*
 * Keeps the entries in insertion order in a vector and finds them by position or by key. Posicion
 * turns either kind of index into a position from 0 for Add, Item and Remove, and keys are looked
 * up one by one, so access by key takes longer as the collection grows.
 */
#include "platform/vb/Coleccion.h"

#include "platform/vb/VbError.h"

namespace vb {

long Collection::BuscarClave(const QString& clave) const
{
    // tieneClave separates an entry without a key from one whose key is the empty text, which is a
    // valid key.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].tieneClave && m_items[i].clave.compare(clave, Qt::CaseInsensitive) == 0)
            return static_cast<long>(i);
    return -1;
}

long Collection::Posicion(const Variant& indiceOClave, bool paraInsertar) const
{
    // A string is taken as a key even when it holds digits: "1" does not mean the first entry.
    if (indiceOClave.isString()) {
        const long i = BuscarClave(indiceOClave.toString());
        if (i < 0)
            Err_Raise(5);
        return i;
    }
    if (indiceOClave.isNull() || indiceOClave.isObject())
        Err_Raise(13);
    const long n = indiceOClave.toInt();
    if (n < 1 || n > Count())
        Err_Raise(paraInsertar ? 5 : 9);
    return n - 1;
}

void Collection::Add(Variant item, const Variant& key, const Variant& before, const Variant& after)
{
    if (!before.isEmpty() && !after.isEmpty())
        Err_Raise(5);
    Entrada e{std::move(item), QString(), false};
    if (!key.isEmpty()) {
        if (!key.isString())
            Err_Raise(13);
        e.clave = key.toString();
        e.tieneClave = true;
        if (BuscarClave(e.clave) >= 0)
            Err_Raise(457);
    }
    // The insertion comes after the checks, so an error leaves the collection as it was. With
    // before = 1 the entry goes to position 0, with after = 1 to position 1.
    size_t pos = m_items.size();
    if (!before.isEmpty())
        pos = static_cast<size_t>(Posicion(before, true));
    else if (!after.isEmpty())
        pos = static_cast<size_t>(Posicion(after, true)) + 1;
    m_items.insert(m_items.begin() + static_cast<long>(pos), std::move(e));
}

Variant Collection::Item(const Variant& indiceOClave) const
{
    return m_items[static_cast<size_t>(Posicion(indiceOClave, false))].item;
}

void Collection::Remove(const Variant& indiceOClave)
{
    m_items.erase(m_items.begin() + Posicion(indiceOClave, false));
}

bool Collection::Exists(const QString& clave) const
{
    return BuscarClave(clave) >= 0;
}

} // namespace vb
