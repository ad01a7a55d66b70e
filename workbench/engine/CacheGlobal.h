#pragma once
// Tipos de las columnas de cada tabla (INFORMATION_SCHEMA.COLUMNS), leídos una vez por
// tabla en una conexión corta propia y guardados hasta el fin del proceso.
#include <QHash>
#include <QString>

// Nombre de columna en mayúsculas -> DATA_TYPE en minúsculas.
using TiposColumnas = QHash<QString, QString>;

void AseguraCache();
// Del caché o leídos ahora; un error de la lectura sale como vb::VbError y no queda en el caché.
TiposColumnas TiposColumnasTabla(const QString& tabla);
TiposColumnas CargaTiposColumnas(const QString& tabla);
bool RequiereComillas(const QString& columna, const TiposColumnas& tipos);
// Pruebas: vacía el caché.
void VaciarCacheTipos();
