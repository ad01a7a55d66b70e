#pragma once
// Guardar un resultado fuera del navegador: diálogo del archivo, libro de Excel celda por celda
// y texto separado por ";". Ningún comando los llama todavía.
#include "platform/vb/Variant.h"

#include <QString>

namespace ado {
class Recordset;
}

// Diálogo "Guardar resultado" (confirma antes de reemplazar); "" al cancelar o ante un error.
QString ElegirArchivoResultado(const QString& nombrePredeterminado, bool ofrecerLibro);
// Libro con la cabecera en negrita y una fila por registro desde el primero; true si se guardó.
// Abortada la ventana de progreso pregunta "Desea cancelar" después de cada registro.
bool ExportarRecordsetExcel(ado::Recordset& rs, const QString& ruta);
// Texto en Windows-1252, líneas con CR LF, campos entre comillas separados por ";". Los errores
// (un archivo que no se puede crear, un recordset sin filas) pasan a quien llama.
void ExportarRecordsetCsv(ado::Recordset& rs, const QString& ruta);
// Null: ""; otro valor: su texto con el perfil regional.
QString ValorCsv(const vb::Variant& valor);
// El texto entre comillas, con cada comilla doble duplicada.
QString CampoCsv(const QString& texto);
