/*
 * Builds an open recordset straight from column definitions and a flat list of values, with no
 * connection passed, plus short helpers for currency and text cells.
 */
#pragma once
// Recordsets en memoria para las pruebas de la grilla: columnas con su tipo ADO y filas.
#include "platform/ado/Ado.h"
#include "platform/vb/Variant.h"
#include "tests/Soporte.h"

#include <QString>
#include <utility>
#include <vector>

namespace prueba {

inline ado::Recordset Filas(const std::vector<std::pair<QString, ado::DataTypeEnum>>& columnas,
                            std::vector<vb::Variant> valores)
{
    ado::Resultado r;
    for (const auto& [nombre, tipo] : columnas) {
        ado::ColumnaResultado c;
        c.nombre = nombre;
        c.tipo = tipo;
        r.columnas.push_back(c);
    }
    r.valores = std::move(valores);
    ado::Recordset rs;
    rs.AbrirDesdeResultado(std::move(r), nullptr, QString(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    return rs;
}

// Currency is stored as an integer in ten-thousandths: 12.5 becomes 125000. The cast truncates, so
// digits past the fourth decimal are dropped.
inline vb::Variant Moneda(double v) { return vb::Variant::FromCurrency(static_cast<long long>(v * 10000)); }
inline vb::Variant Texto(const char* t) { return vb::Variant(QString::fromUtf8(t)); }

} // namespace prueba
