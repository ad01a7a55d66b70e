#pragma once
// Errores propios de ADO (3704, 3705, 3021...) con sus descripciones, y los errores de
// los proveedores con los números nativos de SQL Server: su SQLState, su número de ADO
// y su descripción habitual.
#include "platform/ado/Proveedor.h"

#include <QString>

namespace ado {

QString DescripcionErrorAdo(long numero);
// Lanza vb::VbError con el número, su descripción y el origen ("ADODB.Recordset"...).
[[noreturn]] void LanzarErrorAdo(long numero, const QString& origen);

// Número de ADO (HRESULT) de un número nativo de SQL Server.
long NumeroAdoDeNativo(long nativo);
// SQLState de un número nativo de SQL Server ("HY000" si no es de los conocidos).
QString EstadoDeNativo(long nativo);
// Descripción habitual de un número nativo ("Error N." si no es de los conocidos).
QString DescripcionDeNativo(long nativo);

// Error de proveedor con un número nativo de SQL Server: la descripción y el número de
// ADO dados, o los habituales de ese número.
DiagnosticoProveedor DiagnosticoDeNativo(long nativo, const QString& origen, const QString& descripcion = {},
                                         long numero = 0);

} // namespace ado
