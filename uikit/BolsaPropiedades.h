#pragma once
// Juego de propiedades guardado de un control (nombres sin distinguir mayúsculas).
#include "platform/vb/Variant.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class BolsaPropiedades
{
public:
    // Valor guardado o el predeterminado.
    vb::Variant ReadProperty(const QString& nombre, const vb::Variant& predeterminado = {}) const;
    // Guarda el valor; si es igual al predeterminado la entrada queda fuera del juego.
    void WriteProperty(const QString& nombre, const vb::Variant& valor,
                       const std::optional<vb::Variant>& predeterminado = std::nullopt);
    bool Contiene(const QString& nombre) const { return m_valores.contains(nombre.toLower()); }
    // Nombres en el orden de grabación (en minúsculas).
    QStringList Nombres() const { return m_orden; }
    void Limpiar();

private:
    QMap<QString, vb::Variant> m_valores;
    QStringList m_orden;
};
