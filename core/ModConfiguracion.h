#pragma once
// Configuraciones del sistema: filas de TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX,
// PoliticaNegocio) de la base principal y de la base de estadísticas.
#include "platform/vb/Variant.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <memory>

namespace ado {
class Connection;
}
namespace vb {
class VbError;
}

// Tabla de configuraciones de la base principal ("TA_CONFIGURACION" si está en blanco).
inline QString gTablaConfiguracion;

// Caché de configuraciones: "TABLA|GRUPO|CLAVE" -> (valor, valor auxiliar); claves exactas.
// No existe hasta que la crea la primera operación que la necesita.
using CacheConfiguracion = QHash<QString, QPair<QString, QString>>;
inline std::unique_ptr<CacheConfiguracion> gCacheConfiguracion;
// La caché tiene la tabla completa.
inline bool gCacheConfiguracionCargada = false;

// Valor de una configuración, sin recortar. Con el grupo "DATOS" se busca sólo por clave.
// Una clave que no está da " " (y ValorAux ""); un valor Null da ""; con la conexión
// principal cerrada da "" y no toca ValorAux.
QString Cfg(const QString& Clave, QString& ValorAux, const QString& Grupo = QStringLiteral("DATOS"));
// La misma lectura en el grupo "DATOS", sin el valor auxiliar.
QString Cfg(const QString& Clave);

// Agrega, cambia o borra una configuración; la clave se guarda sin blancos y en mayúsculas.
// Un ValorAux vacío conserva el guardado. Devuelve falso si algún paso falló.
bool GrabaCfg(const QString& Clave, const vb::Variant& Valor, const QString& ValorAux = {},
              bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"), bool TrimValor = true,
              bool Eliminar = false);

// Lo mismo en la base de estadísticas, siempre por clave y en "TA_CONFIGURACION".
QString CfgCV(const QString& Clave, QString& ValorAux);
bool GrabaCfgCV(const QString& Clave, const vb::Variant& Valor, const QString& ValorAux = {},
                bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"), bool TrimValor = true);

// Caché (sólo en los programas de ventas).
void CfgCachePrecargarConfiguracion(bool Forzar);
bool CfgCacheLeer(const QString& Clave, QString& Valor, QString& ValorAux, const QString& Grupo);
void CfgCacheGuardar(const QString& Clave, const QString& Valor, const QString& ValorAux, const QString& Grupo);
// Una clave en blanco vacía toda la caché y la marca no cargada.
void CfgCacheQuitar(const QString& Clave, const QString& Grupo);
QString CfgClaveCache(const QString& Clave, const QString& Grupo);
void CfgCacheCrear();
// El programa en ejecución es uno de los programas de ventas.
bool EsProgramaVentas();

// La falla de una lectura es de la forma de la tabla, no del momento: la tabla no existe, le
// falta una columna que se lee, o una clave de texto no se puede comparar con la columna (una
// CLAVE declarada fecha o número). Mira el error dado y los que dejó la conexión, si se da.
bool FallaPorLaFormaDeLaTabla(const vb::VbError& error, const ado::Connection* conexion);

// Sólo para las pruebas: sin tabla elegida y sin caché.
void ReiniciarConfiguracionParaPruebas();
