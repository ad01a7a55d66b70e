// Traductor de SQL Server a SQLite: cualquier texto como lote y como sentencia, con y sin
// tipos de columnas. Nunca una caída: lo que no se traduce vuelve con error.
#include "Comun.h"
#include "platform/ado/sqlite/TraductorSQL.h"

#include <QHash>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const QString texto = fuzz::Texto(datos, largo);
    fuzz::Tolerando([&] { (void)ado::sqlite::TraducirSentencia(texto); });
    fuzz::Tolerando([&] { (void)ado::sqlite::TraducirLote(texto); });
    ado::sqlite::OpcionesTraduccion opciones;
    opciones.tipoColumna = [](const QString& tabla, const QString& columna) {
        static const char* const tipos[] = {"", "DATETIME", "VARCHAR(25)", "INT", "NUMERIC(18,4)", "MONEY", "BIT", "DATE"};
        return QString::fromLatin1(tipos[qHash(tabla.toLower() + '.' + columna.toLower()) % 8]);
    };
    fuzz::Tolerando([&] { (void)ado::sqlite::TraducirLote(texto, opciones); });
    return 0;
}
