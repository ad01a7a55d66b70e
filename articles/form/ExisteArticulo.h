#pragma once
// Búsqueda de un artículo de V_MA_ARTICULOS por cualquiera de sus códigos: el propio,
// los códigos de barras, el del proveedor, con cantidad delante ("3*código"), de lote
// ("15A código") o una etiqueta de balanza.
#include "platform/ado/Recordset.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// Programas de la suite que deciden dos pasos de la búsqueda; RX500pr.INI, [Articulos]:
// ProgramasMaestroArticulos (sin cantidad delante ni lote) y ProgramasVentas (con el control
// de la unidad de negocio), nombres separados por comas.
QStringList ProgramasMaestroArticulos();
QStringList ProgramasVentas();

// True si el artículo existe (y la unidad de negocio no lo rechaza). Rs nulo: se crea uno.
// Importe es Currency. ModoUnidadNegocio: 0 avisa y no lo da por encontrado, 1 pasa a 2.
bool ExisteArticulo(QString& Codigo, std::shared_ptr<ado::Recordset>& Rs, bool SoloLectura, bool& BuscarPorCodigo,
                    QString& Descripcion, const QString& CuentaProveedor, QString& UnidadBase, const QString& IdLista,
                    double& Cantidad, vb::Variant& Importe, QString& Lote, const QString& TipoComprobante,
                    std::int16_t& ModoUnidadNegocio);

// Sólo la existencia del código, como la preguntan el alta de un artículo y la búsqueda de un
// código libre: sin recordset, de sólo lectura, sin buscar primero por código, sin proveedor
// ni lista, cantidad e importe en 0 y modo de unidad de negocio 0. Codigo toma el IdArticulo
// guardado cuando lo halla.
bool ExisteCodigoArticulo(QString& Codigo);
