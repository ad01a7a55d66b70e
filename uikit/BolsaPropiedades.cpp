/*
 * Keeps saved properties in a map for lookup and a list for save order, both keyed by lowercased
 * name; a value equal to its default is dropped from both, and a later read returns the default
 * its caller passes.
 */
#include "uikit/BolsaPropiedades.h"

vb::Variant BolsaPropiedades::ReadProperty(const QString& nombre, const vb::Variant& predeterminado) const
{
    const auto it = m_valores.find(nombre.toLower());
    return it == m_valores.end() ? predeterminado : *it;
}

void BolsaPropiedades::WriteProperty(const QString& nombre, const vb::Variant& valor,
                                     const std::optional<vb::Variant>& predeterminado)
{
    const QString clave = nombre.toLower();
    bool igual = false;
    if (predeterminado) {
        const auto numero = [](const vb::Variant& v, double& d) {
            if (v.type() == vb::vbBoolean) {
                // True counts as -1, so it equals a numeric default of -1.
                d = v.toBool() ? -1 : 0;
                return true;
            }
            if (v.isNumber()) {
                d = v.toDouble();
                return true;
            }
            return false;
        };
        double a = 0, b = 0;
        if (numero(valor, a) && numero(*predeterminado, b))
            igual = a == b;
        else if (valor.type() == vb::vbString && predeterminado->type() == vb::vbString)
            igual = valor.toString() == predeterminado->toString();
    }
    // Removing first moves a rewritten name to the end of the order.
    m_valores.remove(clave);
    m_orden.removeAll(clave);
    if (igual)
        return;
    m_valores.insert(clave, valor);
    m_orden << clave;
}

void BolsaPropiedades::Limpiar()
{
    m_valores.clear();
    m_orden.clear();
}
