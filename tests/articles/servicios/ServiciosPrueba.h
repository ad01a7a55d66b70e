#pragma once
// Los servicios de afuera en un puerto libre de esta máquina, con una clave de prueba.
#include "demo/servicios/ServidorServicios.h"

#include <QString>

#include <algorithm>
#include <memory>

inline QString ClavePrueba()
{
    // 168 caracteres del alfabeto de base64, como la de una instalación.
    QString clave;
    const QString alfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    for (int i = 0; i < 168; ++i)
        clave += alfabeto.at((i * 7 + 3) % 64);
    return clave;
}

// Nombres de las cabeceras de un pedido que no sean las del propio protocolo.
inline QList<QByteArray> CabecerasPropias(const demo::PedidoServicio& pedido)
{
    QList<QByteArray> propias;
    for (const auto& [nombre, valor] : pedido.cabeceras)
        if (nombre != "host" && nombre != "accept")
            propias.append(nombre);
    return propias;
}
