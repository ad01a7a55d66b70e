#pragma once
// Archivos de íconos de la barra de comandos: carpeta, nombres por clave,
// estado de cada ítem, carga de imágenes y vuelta a la imagen incorporada.
#include "uikit/UtilVexEstado.h"

#include <QIcon>
#include <QImage>
#include <QString>
#include <functional>

namespace utilvex {

// Carpeta de íconos, terminada en barra.
QString BuscarCarpetaIconos(const UtilVexEstado& e);
// Carpeta del módulo que contiene el control (la del ejecutable), con barra.
QString ModuleFolder(const UtilVexEstado& e);
QString AddBackslash(const QString& ruta);
bool FolderExists(const QString& ruta);
// carpeta + clave + ".png" si existe (sin distinguir mayúsculas), si no "".
QString IconFilePath(const QString& carpeta, const QString& clave);
// carpeta + clave + "_" + estado + ".png" si existe, si no "".
QString IconStateFilePath(const QString& carpeta, const QString& clave, const QString& estado);
// Fija mHasFileIcon y mFilePicture del ítem, o vuelve a la imagen incorporada.
void LoadItemIcon(UtilVexEstado& e, int i);
void UseBuiltinIcon(UtilVexEstado& e, int i);
// Asigna los tres archivos del ítem según la carpeta y carga su ícono.
void AsignarIconos(UtilVexEstado& e, int i, const QString& carpeta);
// Archivo a dibujar ahora ("" fuera de los ítems en uso).
QString IconPathForState(const UtilVexEstado& e, int i);
// Imagen de un archivo (cualquier formato legible), o nula.
QImage LoadPictureFile(const QString& archivo);
// Imagen de un PNG, o nula (otro nombre: nula).
QImage LoadPngAsPicture(const QString& archivo);
void TakeBuiltinPictures(UtilVexEstado& e);

// Nombres de freedesktop del ícono de una clave, en orden de preferencia (vacío si no tiene).
QStringList NombresTemaDeClave(const QString& clave);
// Ícono del tema de escritorio (o del juego de respaldo) de una clave; nulo si no tiene. Se usa
// sólo donde la carpeta de íconos no dio archivo para el ítem.
QIcon IconoTemaDeClave(const QString& clave);

// Imagen decodificada de un archivo, guardada por ruta, fecha de modificación y tamaño.
QImage ImagenDeArchivo(const QString& archivo);
// Activa o desactiva la memoria de imágenes decodificadas (activa por omisión).
void UsarMemoriaImagenes(bool activa);
void VaciarMemoriaImagenes();

// Textos de diagnóstico: se descartan salvo que haya un receptor (pruebas).
void DebugLog(const QString& texto);
void FijarReceptorDebug(std::function<void(const QString&)> receptor);

} // namespace utilvex
