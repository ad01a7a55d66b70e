#pragma once
// Dictionary y Collection como objetos de un Variant (CreateObject("Scripting.Dictionary"),
// New Collection). TypeName los nombra "Dictionary" y "Collection".
#include "platform/vb/Coleccion.h"
#include "platform/vb/Diccionario.h"
#include "platform/vb/Variant.h"

#include <QObject>
#include <memory>

namespace vb {

class DictionaryObjeto : public QObject, public Dictionary
{
};

class CollectionObjeto : public QObject, public Collection
{
};

// El diccionario o la colección de un Variant; nullptr si guarda otra cosa.
inline std::shared_ptr<DictionaryObjeto> ComoDictionary(const Variant& v)
{
    return std::dynamic_pointer_cast<DictionaryObjeto>(v.toObject());
}
inline std::shared_ptr<CollectionObjeto> ComoCollection(const Variant& v)
{
    return std::dynamic_pointer_cast<CollectionObjeto>(v.toObject());
}

} // namespace vb
