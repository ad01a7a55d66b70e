#include "platform/vb/Diccionario.h"

#include "platform/vb/VbError.h"

#include <bit>
#include <cmath>

namespace vb {

namespace {

// Clase de una clave: claves de clases distintas nunca son iguales (1 y "1" son dos claves).
char Clase(const Variant& key)
{
    switch (key.type()) {
    case vbEmpty:
        return 'E';
    case vbNull:
        return '0';
    case vbString:
        return 'S';
    case vbDate:
        return 'D';
    case vbObject:
        return 'O';
    default:
        return 'N';
    }
}

// Dos números son la misma clave si valen lo mismo (0 y -0 son una); todos los NaN son una.
bool MismoNumero(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b;
}

size_t HashNumero(double x)
{
    if (std::isnan(x))
        return 0x7FF8;
    if (x == 0)
        return 0;
    return qHash(std::bit_cast<quint64>(x));
}

} // namespace

size_t Dictionary::Hash(const Variant& key) const
{
    const char clase = Clase(key);
    switch (clase) {
    case 'S':
        return qHash(m_compare == vbBinaryCompare ? key.toString() : key.toString().toCaseFolded()) + 'S';
    case 'D':
        return HashNumero(key.toOleDate()) + 'D';
    case 'O':
        return qHash(reinterpret_cast<quintptr>(key.toObject().get())) + 'O';
    case 'N':
        return HashNumero(key.toDouble()) + 'N';
    default:
        return static_cast<size_t>(clase);
    }
}

bool Dictionary::Iguales(const Variant& a, const Variant& b) const
{
    const char clase = Clase(a);
    if (clase != Clase(b))
        return false;
    switch (clase) {
    case 'S':
        if (m_compare == vbBinaryCompare)
            return a.toString() == b.toString();
        return a.toString().toCaseFolded() == b.toString().toCaseFolded();
    case 'D':
        return MismoNumero(a.toOleDate(), b.toOleDate());
    case 'O':
        return a.toObject().get() == b.toObject().get();
    case 'N':
        return MismoNumero(a.toDouble(), b.toDouble());
    default:
        return true;
    }
}

long Dictionary::Buscar(const Variant& key, size_t hash) const
{
    if (m_tabla.empty()) {
        for (size_t i = 0; i < m_hashes.size(); ++i)
            if (m_hashes[i] == hash && Iguales(m_claves[i], key))
                return static_cast<long>(i);
        return -1;
    }
    const size_t mascara = m_tabla.size() - 1;
    for (size_t lugar = hash & mascara;; lugar = (lugar + 1) & mascara) {
        const std::int32_t v = m_tabla[lugar];
        if (v == 0)
            return -1;
        const size_t i = static_cast<size_t>(v - 1);
        if (m_hashes[i] == hash && Iguales(m_claves[i], key))
            return v - 1;
    }
}

void Dictionary::Ubicar(size_t entrada)
{
    const size_t mascara = m_tabla.size() - 1;
    size_t lugar = m_hashes[entrada] & mascara;
    while (m_tabla[lugar] != 0)
        lugar = (lugar + 1) & mascara;
    m_tabla[lugar] = static_cast<std::int32_t>(entrada + 1);
}

// Rehace la tabla desde los hash de las entradas (sin tabla mientras sean pocas).
void Dictionary::Reindexar()
{
    m_tabla.clear();
    if (m_hashes.size() <= kLargoSinTabla)
        return;
    // Al menos el doble de lugares que de entradas.
    m_tabla.assign(std::bit_ceil(m_hashes.size() * 2), 0);
    for (size_t i = 0; i < m_hashes.size(); ++i)
        Ubicar(i);
}

void Dictionary::Agregar(Variant key, Variant item, size_t hash)
{
    if (m_claves.capacity() == 0) {
        // Lo común son objetos de pocas claves: lugar para 4 de entrada.
        m_claves.reserve(4);
        m_items.reserve(4);
        m_hashes.reserve(4);
    }
    m_claves.push_back(std::move(key));
    m_items.push_back(std::move(item));
    m_hashes.push_back(hash);
    const size_t n = m_hashes.size();
    if (n > kLargoSinTabla && n * 2 > m_tabla.size())
        Reindexar();
    else if (!m_tabla.empty())
        Ubicar(n - 1);
}

void Dictionary::Add(Variant key, Variant item)
{
    const size_t hash = Hash(key);
    if (Buscar(key, hash) >= 0)
        Err_Raise(457);
    Agregar(std::move(key), std::move(item), hash);
}

Variant& Dictionary::operator[](const Variant& key)
{
    const size_t hash = Hash(key);
    long i = Buscar(key, hash);
    if (i < 0) {
        Agregar(key, Variant(), hash);
        i = static_cast<long>(m_items.size()) - 1;
    }
    return m_items[static_cast<size_t>(i)];
}

Variant Dictionary::Item(const Variant& key)
{
    return (*this)[key];
}

Variant Dictionary::Valor(const Variant& key) const
{
    const long i = Buscar(key);
    return i < 0 ? Variant() : m_items[static_cast<size_t>(i)];
}

void Dictionary::SetItem(const Variant& key, const Variant& item)
{
    (*this)[key] = item;
}

bool Dictionary::Exists(const Variant& key) const
{
    return Buscar(key) >= 0;
}

QList<Variant> Dictionary::Keys() const
{
    return QList<Variant>(m_claves.begin(), m_claves.end());
}

QList<Variant> Dictionary::Items() const
{
    return QList<Variant>(m_items.begin(), m_items.end());
}

void Dictionary::Remove(const Variant& key)
{
    const long i = Buscar(key);
    if (i < 0)
        Err_Raise(32811);
    m_claves.erase(m_claves.begin() + i);
    m_items.erase(m_items.begin() + i);
    m_hashes.erase(m_hashes.begin() + i);
    Reindexar();
}

void Dictionary::RemoveAll()
{
    m_claves.clear();
    m_items.clear();
    m_hashes.clear();
    m_tabla.clear();
}

void Dictionary::CambiarClave(const Variant& clave, const Variant& nueva)
{
    const long i = Buscar(clave);
    if (i < 0)
        Err_Raise(32811);
    const size_t hash = Hash(nueva);
    const long otra = Buscar(nueva, hash);
    if (otra >= 0 && otra != i)
        Err_Raise(457);
    m_claves[static_cast<size_t>(i)] = nueva;
    m_hashes[static_cast<size_t>(i)] = hash;
    Reindexar();
}

void Dictionary::SetCompareMode(int modo)
{
    if (!m_claves.empty() || modo < 0)
        Err_Raise(5);
    m_compare = modo;
}

} // namespace vb
