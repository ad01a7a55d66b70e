/*
 * Writes a Variant tree as one line of text by calling itself on each dictionary value and
 * collection item, so a test can compare a whole tree with one string. An unexpected type gives
 * text starting with a question mark instead of stopping.
 */
#pragma once
// Texto de un árbol leído, para comparar en las pruebas: {clave:valor,...}, [a,b],
// textos entre comillas, números con punto, true/false, null y Empty.
#include "articles/form/JSON.h"
#include "platform/vb/Conversiones.h"

inline QString Arbol(const vb::Variant& v)
{
    switch (v.type()) {
    case vb::vbEmpty: return QStringLiteral("Empty");
    case vb::vbNull: return QStringLiteral("null");
    case vb::vbBoolean: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case vb::vbString: return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    // The point is passed explicitly, so 2.5 reads the same under a regional profile with a
    // decimal comma.
    case vb::vbDecimal: return v.toDecimal().Texto(QLatin1Char('.'));
    case vb::vbObject: {
        // Checked before the casts, so an empty reference isn't reported as an unknown object.
        if (!v.toObject())
            return QStringLiteral("Nothing");
        QStringList partes;
        if (auto d = vb::ComoDictionary(v)) {
            for (const vb::Variant& k : d->Keys())
                partes << k.toString() + QLatin1Char(':') + Arbol(d->Valor(k));
            return QLatin1Char('{') + partes.join(QLatin1Char(',')) + QLatin1Char('}');
        }
        if (auto c = vb::ComoCollection(v)) {
            for (const vb::Variant& item : *c)
                partes << Arbol(item);
            return QLatin1Char('[') + partes.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        return QStringLiteral("?objeto");
    }
    default: return QStringLiteral("?") + vb::TypeName(v);
    }
}
