#pragma once
// Miniaturas y rutas de las imágenes de los artículos.
#include <QString>

// Ruta completa de una carpeta o un archivo de imágenes, relativa a la carpeta del programa.
QString RutaCompleta(const QString& Ruta);
