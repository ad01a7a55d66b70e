#include "platform/ado/Error.h"

#include "platform/ado/ErroresAdo.h"
#include "platform/vb/VbError.h"

#include <algorithm>

namespace ado {

const Error& Errors::Item(long indice) const
{
    if (indice < 0 || indice >= Count())
        LanzarErrorAdo(adErrItemNotFound, "ADODB.Errors");
    return m_lista[size_t(indice)];
}

void Errors::QuitarNativo(long nativo)
{
    m_lista.erase(std::remove_if(m_lista.begin(), m_lista.end(),
                                 [nativo](const Error& e) { return e.NativeError() == nativo; }),
                  m_lista.end());
}

void Errors::Agregar(const Diagnosticos& lista)
{
    for (const auto& d : lista)
        Agregar(d);
}

} // namespace ado
