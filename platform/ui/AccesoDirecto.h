#pragma once
// Accesos directos del escritorio: lanzadores .desktop (el .lnk de Windows).
#include <QString>

namespace ui {

// La carpeta del escritorio del usuario. VbError 76 si no se encuentra.
QString CarpetaEscritorio();

// Graba en "ruta" (creando su carpeta) un lanzador que arranca "programa" con "argumentos"
// como un solo argumento; cuando DERVOLA_HOME está fijada, la carpeta del programa viaja
// con él. Name es el nombre del archivo sin extensión e Icon el programa. Cada texto va
// citado y escapado: ninguno agrega argumentos, órdenes ni claves al archivo. El archivo
// queda ejecutable por su dueño. VbError 75 si no se puede grabar.
void GrabarAccesoDirecto(const QString& ruta, const QString& programa, const QString& argumentos);

} // namespace ui
