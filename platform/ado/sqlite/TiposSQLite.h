#pragma once
// Tipos declarados al estilo de SQL Server ("VARCHAR(25)", "NUMERIC(18,4)", "BIT") y su
// equivalente de ADO / OLE DB.
#include "platform/ado/Constantes.h"
#include "platform/vb/Variant.h"

#include <QString>

namespace ado::sqlite {

// Familia de un tipo declarado, de SQL Server o de SQLite ("varchar(10)",
// "decimal(18, 2)", "INTEGER", "datetime"). Ninguna: un tipo que TSQL_CONVERTIR no conoce.
enum class FamiliaTipoSQL { Texto, Entero, Bit, Decimal, Flotante, Fecha, Ninguna };

// Un tipo declarado leído una sola vez; lo usan el esquema de columnas (InterpretarTipo),
// CONVERT/CAST (TSQL_CONVERTIR) y el traductor.
struct TipoDeclarado
{
    QString nombre;  // en minúsculas, sinónimos resueltos: "double precision" -> "float",
                     // "character varying" -> "varchar", "national char" -> "nchar"
    QString escrito; // el nombre como vino, sin argumentos, en minúsculas (para los mensajes)
    int largo = -1;  // primer argumento: (n) o la precisión de (p, s); -1 sin dar
    int escala = -1; // segundo argumento; -1 sin dar
    bool max = false; // (max)
    FamiliaTipoSQL familia = FamiliaTipoSQL::Ninguna;
};

TipoDeclarado LeerTipoDeclarado(const QString& texto);
FamiliaTipoSQL FamiliaDeTipoSQL(const QString& tipo);

enum class ClaseValor { SinTipo, Entero, Booleano, Moneda, Real, Simple, Decimal, Fecha, Texto, Binario };

struct InfoTipo
{
    ClaseValor clase = ClaseValor::SinTipo;
    DataTypeEnum tipoAdo = adVarChar;  // Field.Type
    int tipoOleDb = adChar;            // DATA_TYPE del esquema de columnas
    long tamano = 0;                   // Field.DefinedSize
    int precision = 0;
    int escala = 0;
    long longitudMaxima = 0;           // largo de texto que se hace cumplir (0 = sin límite)
    QString nombre;                    // nombre del tipo en minúsculas ("varchar", "int")
    bool soloFecha = false;            // DATE: se guarda "yyyy-mm-dd"

    // Para el esquema de columnas: -1 = Null.
    long LongitudCaracteres() const;
    long LongitudOctetos() const;
    int PrecisionNumerica() const;
    int EscalaNumerica() const;
    int PrecisionFecha() const;
    // Largo en bytes al estilo de syscolumns.length.
    int LargoBytes() const;
};

// Interpreta un tipo declarado; nulo o vacío da ClaseValor::SinTipo.
InfoTipo InterpretarTipo(const char* declarado);
InfoTipo InterpretarTipo(const QString& declarado);

// Fecha ISO ("yyyy-mm-dd[ hh:mm[:ss[.fff]]]", también con "T") a fecha OLE.
bool FechaIsoAOle(const char* texto, int largo, double& ole);
// Fecha OLE a texto ISO ("yyyy-mm-dd hh:mm:ss", o "yyyy-mm-dd" con soloFecha); fuera del
// calendario de VB, error 6.
QString OleAFechaIso(double ole, bool soloFecha = false);

// Valores guardados leídos como los de ADO, dentro del rango de VB; fuera de él, error 6
// (desbordamiento), nunca un número que dio la vuelta.
//   MonedaDeEntero: un entero de una columna MONEY (unidades, no diezmilésimos).
//   MonedaDeReal:   un real de una columna MONEY.
//   FechaDeOle:     una fecha OLE (del 01/01/100 al 31/12/9999).
vb::Variant MonedaDeEntero(long long unidades);
vb::Variant MonedaDeReal(double valor);
vb::Variant FechaDeOle(double ole);

} // namespace ado::sqlite
