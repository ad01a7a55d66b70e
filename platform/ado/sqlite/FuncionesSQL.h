#pragma once
// Funciones de SQL Server registradas en cada conexión de SQLite, con la
// semántica del servidor (LEN ignora los blancos finales, CHARINDEX cuenta
// desde 1 y no distingue mayúsculas, las fechas son texto ISO
// "yyyy-mm-dd hh:mm:ss"), más las auxiliares que usa la traducción:
//   TSQL_LEFT, TSQL_RIGHT            LEFT y RIGHT (palabras reservadas en SQLite)
//   TSQL_CONVERTIR(tipo, v[, estilo]) CONVERT y CAST; TSQL_INTENTAR_CONVERTIR da Null si no puede
//   TSQL_SUMA(a, b), TSQL_RESTA(a, b) + y - cuando el tipo de los operandos no se conoce
//   TSQL_FECHA(v)                    fecha normalizada para comparar, o v si no es fecha
//   TSQL_DIVISOR(v)                  v, o el error 8134 si vale cero (divisor de / y %)
//   TSQL_LARGO(v, n)                 v, o el error 8152 si su texto pasa de n caracteres
// También reemplaza like() por el LIKE de SQL Server ([a-z], [^0-9], sin
// distinguir mayúsculas), UPPER/LOWER/REPLACE/ROUND/SUBSTRING por los del
// servidor, registra la intercalación SQLSRV (sin mayúsculas, sin blancos
// finales) y crea la tabla temporal de variables del lote.
#include "platform/ado/sqlite/TiposSQLite.h"

#include <QDateTime>
#include <QString>
#include <functional>

struct sqlite3;

namespace ado::sqlite {

// Tabla temporal (nombre, valor) donde viven las @variables de un lote.
inline constexpr const char* kTablaVariables = "variables_tsql";

bool RegistrarFuncionesSQL(sqlite3* db, QString* error = nullptr);

// Errores que las funciones registradas dan con el texto del servidor, para que el
// proveedor los informe con su número nativo (y un lote se deshaga como en el servidor).
inline constexpr const char* kErrorTruncado = "String or binary data would be truncated.";
inline constexpr const char* kErrorDivisionPorCero = "Divide by zero error encountered.";
// Un texto que no es fecha (241) y uno con la forma de una fecha que no existe (242): los mismos
// textos al traducir un literal y al convertir al ejecutar.
inline constexpr const char* kErrorFechaInvalida = "Conversion failed when converting date and/or time from character string.";
inline constexpr const char* kErrorFechaFueraDeRango =
    "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.";
// Número nativo de SQL Server de uno de esos errores (0 si el mensaje no es uno de ellos).
long NativoDeErrorSQL(const QString& mensaje);

// Reloj de GETDATE() y SYSDATETIME(); sin función, el del sistema (hora local).
void FijarRelojSQL(std::function<QDateTime()> reloj);

// Lee una fecha escrita como la acepta SQL Server: ISO ("2024-02-01",
// "2024-02-01 10:30:00", "2024-02-01T10:30:00.000"), compacta ("20240201",
// solo si `compacta`), numérica con "/", "-" o "." en el `orden` de SET
// DATEFORMAT ("dmy", "mdy", "ymd", ...), o solo la hora (del 1900-01-01).
// Devuelve una fecha no válida si el texto no es una fecha; `fueraDeRango`, si se da, dice
// si tenía la forma de una fecha con un día que no existe ("2024-02-30", mes 13, año 1700).
QDateTime LeerFechaSQL(const QString& texto, const QString& orden = QStringLiteral("dmy"),
                       bool compacta = true, bool* fueraDeRango = nullptr);
// "yyyy-mm-dd hh:mm:ss".
QString TextoFechaSQL(const QDateTime& fecha);

} // namespace ado::sqlite
