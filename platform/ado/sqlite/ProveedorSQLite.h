#pragma once
// Proveedor de la base incrustada (SQLite), sustituto de un SQL Server: recibe el texto
// de SQL Server que manda el sistema, lo traduce al ejecutar y devuelve los errores con
// los números nativos de SQL Server.
#include "platform/ado/InyeccionFallas.h"
#include "platform/ado/Proveedor.h"

#include <memory>

namespace ado {

std::unique_ptr<Proveedor> CrearProveedorSQLite();

namespace sqlite {

// Tabla de los procedimientos almacenados de la base incrustada: NOMBRE, SENTENCIA
// (texto de SQL Server cuyos parámetros se nombran como en el servidor: @Campo).
inline constexpr const char* kTablaProcedimientos = "dervola_procedimientos";

// Ruta del archivo de la base para el valor Database de la cadena: una ruta, o un nombre
// que se busca como "<nombre>.db" en la carpeta del programa sin distinguir mayúsculas.
// "" si no existe.
QString ResolverArchivoBase(const QString& base);
// Descripción del error de una base que no se encuentra: la del servidor, o, cuando en la
// carpeta del programa hay un archivo con el nombre pero sin .db, cuál es la carpeta y
// qué archivo falta.
QString TextoBaseNoEncontrada(const QString& base);

} // namespace sqlite
} // namespace ado
