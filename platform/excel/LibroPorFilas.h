#pragma once
// Libro de una hoja que se escribe con libxlsxwriter a medida que se leen las filas de un
// recordset, con el mismo resultado que la hoja en memoria con estos pasos: la cabecera en
// negrita en la fila 1, CopyFromRecordset desde "A2", el formato de número de cada columna
// en el rango de la fila 2 a Cells(Rows.Count, 1).End(xlUp).Row, Columns.AutoFit y SaveAs.
// Sólo esperan hasta el final las filas sin valor en la columna A que siguen a la última
// que lo tiene (su formato depende de si después aparece otra).
#include "platform/excel/Excel.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace excel {

class LibroPorFilas
{
public:
    // formatos: uno por columna de la cabecera ("" o "General": sin formato propio).
    LibroPorFilas(const QString& ruta, const QStringList& cabecera, const std::vector<QString>& formatos);
    // Un libro que no se guardó no deja archivo.
    ~LibroPorFilas();
    LibroPorFilas(const LibroPorFilas&) = delete;
    LibroPorFilas& operator=(const LibroPorFilas&) = delete;

    // Escribe las filas desde la actual hasta el final, como CopyFromRecordset desde "A2": el
    // aviso, cada `cadaFilas` filas, detiene la copia si responde true; si no caben en la hoja
    // lanza el error 1004 sin copiar nada. Devuelve las filas copiadas.
    long CopiarFilas(ado::Recordset& rs, const AvisoCopia& aviso = {}, long cadaFilas = 5000);
    // Cells(Rows.Count, 1).End(xlUp).Row de lo copiado hasta ahora.
    long UltimaFila() const;
    // Anchos, cabecera y filas pendientes, y el libro en la ruta (los errores de SaveAs).
    void Guardar();
    QString Ruta() const { return m_ruta; }

private:
    struct Datos;
    void EscribirFila(long fila, const std::vector<vb::Variant>& valores, bool enRango);

    QString m_ruta;
    std::unique_ptr<Datos> d;
};

} // namespace excel
