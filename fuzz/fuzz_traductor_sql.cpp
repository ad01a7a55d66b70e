// Traductor de SQL Server a SQLite: cualquier texto como lote y como sentencia, con y sin
// tipos de columnas (una forma por entrada). Nunca una caída: lo que no se traduce vuelve con error.
#include "Comun.h"
#include "platform/ado/sqlite/TraductorSQL.h"

#include <QHash>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    // El primer byte elige la forma (sentencia, lote, lote con tipos de columnas); el resto es el texto.
    if (largo == 0)
        return 0;
    const QString texto = fuzz::Texto(datos + 1, largo - 1);
    switch (datos[0] % 3) {
    case 0:
        fuzz::Tolerando([&] { (void)ado::sqlite::TraducirSentencia(texto); });
        break;
    case 1:
        fuzz::Tolerando([&] { (void)ado::sqlite::TraducirLote(texto); });
        break;
    default: {
        ado::sqlite::OpcionesTraduccion opciones;
        opciones.tipoColumna = [](const QString& tabla, const QString& columna) {
            static const char* const tipos[] = {"", "DATETIME", "VARCHAR(25)", "INT", "NUMERIC(18,4)", "MONEY", "BIT", "DATE"};
            return QString::fromLatin1(tipos[qHash(tabla.toLower() + '.' + columna.toLower()) % 8]);
        };
        fuzz::Tolerando([&] { (void)ado::sqlite::TraducirLote(texto, opciones); });
        break;
    }
    }
    return 0;
}
