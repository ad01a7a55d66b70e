// Base de datos de demostración embebida: construye los archivos SQLite de la base principal,
// de la base de estadísticas, de la base de la sucursal y de la base del grupo a partir de los
// guiones SQL del programa.
#pragma once

#include <QString>
#include <QStringList>

namespace demo {

// Nombres de las bases; el proveedor SQLite busca "<nombre>.db" en la carpeta de datos.
// La principal lleva el nombre del programa; la de estadísticas el que usa la suite en el mismo
// servidor; la sucursal es la base del grupo que figura activa en V_TA_TPV; la base del grupo
// de empresas es la que nombran GRP_Server y GRP_Base.
inline const QString kBasePrincipal = QStringLiteral("DERVOLA");
inline const QString kBaseEstadisticas = QStringLiteral("PQ_MORVELUNTAKB");
inline const QString kBaseSucursal = QStringLiteral("DERVOLA_SUC1");
inline const QString kBaseGrupo = QStringLiteral("DERVOLA_GRUPO");

// Ruta del archivo de una base dentro de una carpeta: "<carpeta>/<nombre>.db".
QString ArchivoBase(const QString& carpeta, const QString& nombreBase);

// Carpeta de datos por omisión: la de la variable DERVOLA_HOME, o la del ejecutable.
QString CarpetaDemo();

// Crean el archivo con el esquema y los datos, todo en una transacción. El archivo no debe
// existir: si existe no se toca y la respuesta es false con el motivo en error. Ante cualquier
// falla no queda archivo a medias.
bool ConstruirBaseDemo(const QString& rutaArchivo, QString* error);
bool ConstruirBaseEstadisticas(const QString& rutaArchivo, QString* error);

// Crea en la carpeta (y la carpeta, si falta) las cuatro bases que falten; las existentes no se
// tocan. En creadas deja las rutas de los archivos nuevos.
bool PrepararCarpetaDemo(const QString& carpeta, QStringList* creadas, QString* error);

// Prefijo de la base maestra anterior de los servicios de demostración (dervola-servicios) que
// atienden en el puerto: "http://127.0.0.1:<puerto>/maestra/".
QString PrefijoMaestraDemo(quint16 puerto);

// Apunta WSArticulos (TA_CONFIGURACION de la base principal de la carpeta) a la base maestra de
// los servicios de demostración del puerto cuando está vacía, falta o apunta a los de otro
// puerto; otra dirección queda como está. En cambiada dice si la escribió.
bool ApuntarServiciosDemo(const QString& carpeta, quint16 puerto, bool* cambiada, QString* error);

// Texto de un guion embebido ("esquema_principal.sql", ...); vacío si no existe.
QString GuionDemo(const QString& nombreArchivo);

}  // namespace demo
