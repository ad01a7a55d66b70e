#pragma once
// Archivos INI con la semántica de las funciones de perfil de Windows:
// secciones y claves sin distinguir mayúsculas, el valor es lo que sigue al primer "=",
// sin blancos alrededor (y sin comillas que lo encierren); Windows-1252 y CR LF.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace vb {

// Valor de la clave, o "defecto" si no están el archivo, la sección o la clave.
QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                const QString& defecto = {});
// Crea archivo, sección y clave según haga falta y conserva el resto del archivo.
void GrabarIni(const QString& archivo, const QString& seccion, const QString& clave, const QString& valor,
               bool soloPropietario = false);
// Borra la clave (no hace nada si no está).
void BorrarClaveIni(const QString& archivo, const QString& seccion, const QString& clave);
// Pares clave/valor de una sección, en el orden del archivo (vacío si no está).
std::vector<std::pair<QString, QString>> LeerSeccionIni(const QString& archivo, const QString& seccion);
QStringList LeerClavesIni(const QString& archivo, const QString& seccion);
QStringList LeerSeccionesIni(const QString& archivo);

// El archivo de la instalación, RX500pr.INI, en la carpeta del programa: el que esté,
// sin distinguir mayúsculas; si no está, con esa grafía.
QString RutaIniPrograma();

} // namespace vb
