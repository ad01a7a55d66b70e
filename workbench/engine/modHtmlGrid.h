#pragma once
// Página HTML de resultados: la grilla armada desde un recordset y la plantilla
// grid_tpl.html, la página de espera con el logo y la página "Leyendo datos".
#include "platform/ado/Recordset.h"
#include "platform/vb/Variant.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <vector>

// Avance de la grilla: `cancelado` se lee antes de cada fila; `avance` recibe la cuenta
// después de cada 50 filas. Vacíos: sin cancelación ni avance.
struct AvanceGrilla
{
    std::function<bool()> cancelado;
    std::function<void(long filas)> avance;
};

// La página desde la fila actual del recordset, con a lo sumo maxRows filas, totales de
// las columnas numéricas de totalCols y filas de grupo por groupCols (listas separadas por
// comas, sin distinguir mayúsculas). Los marcadores {{HEADERS}}, {{ROWS}} y {{FOOT}} de la
// plantilla se reemplazan en una sola pasada: un dato que los contenga se ve tal cual.
// Si quedan filas después de maxRows, el pie lo avisa. Los errores de cada paso se ignoran.
QString ArmarGrillaHtml(ado::Recordset& rs, const QString& plantilla, long maxRows, const QString& totalCols,
                        const QString& groupCols, const AvanceGrilla& avance = {});

// ArmarGrillaHtml en bytes UTF-8, entregados a `salida` por partes en el orden de la página:
// primero todo hasta el texto de antes de {{ROWS}} inclusive, después las filas en partes de
// unos 60.000 bytes a medida que se juntan, y al final el resto (las últimas filas, el
// subtotal, el pie, el aviso y la cola de la plantilla). Unidas son ArmarGrillaHtml(...).toUtf8().
// Con una plantilla de marcadores repetidos o fuera de orden la página sale entera al final.
void ArmarGrillaUtf8(ado::Recordset& rs, const QString& plantilla, long maxRows, const QString& totalCols,
                     const QString& groupCols, const AvanceGrilla& avance,
                     const std::function<void(QByteArrayView)>& salida);

// Agrega una parte de la página al final de `pagina`, con la capacidad al doble cuando no
// alcanza (append solo pide un bloque nuevo y copia la página en cada crecimiento).
void AgregarParte(QByteArray& pagina, QByteArrayView parte);

// ArmarGrillaHtml con la plantilla leída de la ruta (la propia si no se puede leer) y la
// ventana de progreso del proceso ("Generando informe", gCancelado).
QString GenerarGrillaHtml(ado::Recordset& rs, const QString& rutaPlantilla, long maxRows, const QString& totalCols,
                          const QString& groupCols);
// GenerarGrillaHtml en bytes UTF-8 por partes, como ArmarGrillaUtf8.
void GenerarGrillaUtf8(ado::Recordset& rs, const QString& rutaPlantilla, long maxRows, const QString& totalCols,
                       const QString& groupCols, const std::function<void(QByteArrayView)>& salida);

// El texto de la plantilla (líneas separadas por CR LF).
QString PlantillaGrid();
// Graba la plantilla en la carpeta del programa y devuelve la ruta; nunca falla.
QString AsegurarPlantillaGrid();
void EscribirPlantillaGrid(const QString& ruta);
// Archivo completo en Windows-1252; "" si no se puede leer.
QString LeeArchivoCompleto(const QString& ruta);
// Crea o reemplaza el archivo con el texto y un fin de línea, en Windows-1252; ignora errores.
void EscribirArchivoTexto(const QString& ruta, const QString& texto);
// Carpeta del programa con la barra final.
QString CarpetaPrograma();

QString AgregarFilaGrupo(ado::Recordset& rs, const std::vector<bool>& grupo, int columnas);
QString AgregarFilaSubtotal(const std::vector<double>& sumas, const std::vector<bool>& total, int columnas);

// "n" número, "d" fecha, "s" lo demás (por el tipo ADO del campo).
QString TipoCampo(const ado::Field& campo);
QString ClaseCssCampo(const ado::Field& campo);   // "num", "date" o ""
QString ValorOrdenCampo(const ado::Field& campo); // data-v; "" para Null y para textos
QString TextoNoNulo(const vb::Variant& valor);    // CStr regional; "" para Null

QString EscaparHtml(const QString& valor);        // & < > "
QString EscaparTextoHtml(const QString& texto);   // & < >

// El archivo como dirección data: ("" si falta o no se puede leer).
QString ImagenADataUri(const QString& ruta);
// Página de espera: la tarjeta con el logo (si se puede leer) y el mensaje.
QString PaginaEspera(const QString& Msg, const QString& imgPath);
// Página "Leyendo datos" que se ve mientras se leen las filas.
QString PaginaLeyendoDatos();
