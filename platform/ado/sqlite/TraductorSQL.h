#pragma once
// Traducción del texto de SQL Server que envía el sistema al SQL de SQLite.
// Corta el lote en sentencias y traduce cada una sobre las piezas del
// analizador léxico (TokenizadorSQL.h): los literales, los nombres entre corchetes
// o comillas dobles y los comentarios no se tocan. Lo que no se puede traducir
// vuelve con `error` (nunca una traducción falsa); el resto del lote se traduce igual.
//
// Las reglas están junto al código que las aplica, como el front end de SQLite:
//   TraductorSQL.cpp          corte del lote, IF, BEGIN ... END, transacciones
//   TraductorExpresiones.cpp  expresiones: funciones, +, -, fechas, intercalación
//   TraductorDatos.cpp        SELECT (TOP, INTO, UNION), INSERT, UPDATE, DELETE, DECLARE, SET
//   TraductorDefiniciones.cpp CREATE, columnas, DROP, ALTER
//   TraductorInterno.h/.cpp   recorrido de tokens y nombres (dbo., #temporal, sugerencias)
// Las funciones que nombra la traducción (TSQL_SUMA, TSQL_CONVERTIR...) están en FuncionesSQL.h.
#include <QList>
#include <QString>
#include <functional>

namespace ado::sqlite {

struct SentenciaTraducida
{
    QString original; // el texto de SQL Server de esta sentencia, tal como vino
    QString sql;      // el texto de SQLite ("" si no hay nada que ejecutar)
    enum class Clase { Normal, IniciarTransaccion, ConfirmarTransaccion, DeshacerTransaccion, Omitida } clase =
        Clase::Normal;
    QString error; // no vacío: la sentencia no se puede traducir
    long nativo = 0; // número de SQL Server de ese error (0: de sintaxis, 102)
    // Con error, la condición de SQLite de los IF que la rodean ("" si no hay): una sentencia
    // de una rama que no corre no llega a dar un error de ejecución.
    QString condicion;
    // false: lo que cambia no son filas del usuario (variables del lote, marca de un IF,
    // ALTER TABLE); no cuenta para las filas afectadas.
    bool cuentaFilas = true;
};

// Datos opcionales que el proveedor puede dar a la traducción.
struct OpcionesTraduccion
{
    // Tipo declarado de una columna ("" si no se conoce). Con él, un literal de fecha
    // escrito en una columna de fecha por INSERT ... VALUES o UPDATE ... SET se guarda en ISO,
    // y el tipo de las columnas decide entre ||, + y TSQL_SUMA y las comparaciones con fechas
    // (frente a una fecha conocida, un literal que no es fecha falla con el error 241).
    std::function<QString(const QString& tabla, const QString& columna)> tipoColumna;
};

// Corta un lote de SQL Server en sentencias (";", GO en su línea, o una palabra que
// empieza otra sentencia fuera de paréntesis, con o sin blancos, CR o LF entre ellas)
// y traduce cada una.
QList<SentenciaTraducida> TraducirLote(const QString& textoSqlServer);
QList<SentenciaTraducida> TraducirLote(const QString& textoSqlServer, const OpcionesTraduccion& opciones);
// Una sola sentencia (la de un recordset). Si el texto se traduce en varias
// sentencias ejecutables, vuelve con error.
SentenciaTraducida TraducirSentencia(const QString& textoSqlServer);

} // namespace ado::sqlite
