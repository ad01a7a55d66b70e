#pragma once
// Exportación del resultado del script a un libro de Excel (EXCEL y F11).
#include "workbench/engine/FormularioMotor.h"

#include <QString>
#include <memory>

namespace ado {
class Connection;
}
namespace ui {
class MSHFlexGrid;
}

// Filas copiadas entre dos avisos de la ventana de progreso durante la copia.
inline constexpr long kFilasAvisoCopia = 5000;

// Clic de CmdExcel: pone los parámetros, muestra la página de carga y exporta el resultado a
// un libro nuevo en la carpeta del programa ("ventas_...xlsx"), que después se abre.
void CmdExcel_Click(FormularioMotor& frm);
// Ruta de un libro nuevo: la carpeta del programa, Prefijo, "_", fecha y hora "yyyymmdd_hhnnss",
// "_", un número al azar de 0 a 9999 y ".xlsx". Nunca el nombre de un archivo que ya está.
QString ArchivoExcelRandom(const QString& Prefijo);
// Corre la sentencia en la conexión y arma, guarda y muestra el libro (sin archivo: lo muestra
// sin guardarlo). Los errores terminan en "Error al exportar a Excel: " y no dejan archivo.
void ExportarExcel(const QString& sql, std::shared_ptr<ado::Connection> cnn, const QString& file);
// Formato de número de una columna por su tipo ADO ("" = el predeterminado de Excel).
QString FormatoExcelPorTipo(int tipo);
// true mientras corre una exportación.
bool ExportandoExcel();
// "&nbsp" para 1; si no, count veces "&nbsp;" ("" para 0).
QString RellenoNbsp(short count);
// Escribe el texto de la grilla como una tabla HTML en el archivo (lo crea o lo reemplaza),
// con el título del formulario; la fila 0 son los encabezados.
void GrillaAHtml(FormularioMotor& frm, const QString& path, ui::MSHFlexGrid& grilla);
