#pragma once
// Fuentes de los formularios: las familias de Windows que nombran (Arial, MS Sans Serif,
// Segoe UI, Tahoma, Courier New...) se sustituyen por familias libres de métricas compatibles
// que instala la preparación del equipo.
#include <QFont>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace ui {

// Familia de Windows y las familias que la reemplazan, en orden de preferencia.
const std::vector<std::pair<QString, QStringList>>& SustitucionesFuentes();

// Registra las sustituciones en Qt (QFont::insertSubstitutions). Después de crear la
// QApplication; una familia que exista de verdad en el equipo se sigue usando.
void RegistrarSustitucionesFuentes();

// Fuente por omisión de los controles, la de un formulario de VB: MS Sans Serif de 8,25 puntos
// (con la sustitución, Liberation Sans). Así un texto mide lo mismo en cualquier equipo, sin
// depender de la familia sans-serif que elija fontconfig.
QFont FuenteFormularios();
void FijarFuentePorOmision();

// Archivos de fuentes conocidos (rutas absolutas) que usan las pruebas.
QStringList ArchivosFuentesConocidas();

// Antes de crear la QApplication de las pruebas: deja a fontconfig una configuración propia
// que sólo ve los archivos conocidos (enlazados en `carpeta`), con sans-serif, serif y monospace
// puestos en ellos, así el ancho de un texto o un píxel no dependen de lo que tenga el equipo.
// false (y el motivo) si falta algún archivo.
bool PrepararFuentesConocidas(const QString& carpeta, QString* error);

} // namespace ui
