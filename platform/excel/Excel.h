#pragma once
// Libro de Excel con la forma de su modelo de automatización (Application, Workbooks,
// Worksheets, Cells, Range, CopyFromRecordset, End, NumberFormat, AutoFit, SaveAs, Visible).
// La hoja se arma en memoria; SaveAs la escribe como .xlsx con libxlsxwriter. "Visible"
// abre los libros guardados con la planilla del escritorio (Interaction().AbrirConShell).
#include "platform/vb/Variant.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ado {
class Recordset;
}
struct lxw_worksheet;

namespace excel {

namespace celdas {
class FormatosXlsx;
}

// Dirección de End(): hacia arriba.
inline constexpr int xlUp = -4162;
// Filas y columnas de una hoja.
inline constexpr long kFilasHoja = 1048576;
inline constexpr int kColumnasHoja = 16384;
// Error de la aplicación (definido por la aplicación o por el objeto).
inline constexpr long kErrorExcel = 1004;
// Ancho de columna predeterminado (caracteres).
inline constexpr double kAnchoPredeterminado = 8.43;

// Progreso de CopyFromRecordset: recibe las filas copiadas y devuelve true para detener la copia.
using AvisoCopia = std::function<bool(long filasCopiadas)>;

class Worksheet
{
public:
    // Cells(fila, columna).Value (desde 1). Null, Empty o "" dejan la celda vacía.
    void Valor(long fila, int columna, const vb::Variant& valor);
    vb::Variant Valor(long fila, int columna) const;
    // Cells(fila, columna).Font.Bold.
    void Negrita(long fila, int columna, bool valor);
    bool Negrita(long fila, int columna) const;

    // Range(celda).CopyFromRecordset rs: copia las filas desde la actual hasta el final, en bloque,
    // y devuelve cuántas copió. Con aviso, lo llama cada `cadaFilas` filas; si responde true
    // deja de copiar. Si las filas no caben en la hoja lanza el error 1004 sin copiar nada.
    long CopyFromRecordset(long fila, int columna, ado::Recordset& rs, const AvisoCopia& aviso = {},
                           long cadaFilas = 5000);

    // Rows.Count.
    long FilasCount() const { return kFilasHoja; }
    // Cells(fila, columna).End(xlUp).Row: la última celda usada de la columna hasta esa fila (1 sin ninguna).
    long FinArriba(long fila, int columna) const;

    // Range(Cells(f1, c1), Cells(f2, c2)).NumberFormat = formato (las esquinas en cualquier orden).
    void FormatoNumero(long f1, int c1, long f2, int c2, const QString& formato);
    // NumberFormat de una celda ("General" sin formato propio).
    QString FormatoNumero(long fila, int columna) const;

    // Columns.AutoFit: los anchos de esas columnas se ajustan al guardar (todas con columna2 = 0).
    void AutoAjustarColumnas(int columna1 = 1, int columna2 = 0);
    // Ancho de la columna (el ajustado si se pidió AutoFit, si no el predeterminado).
    double AnchoColumna(int columna) const;
    // Texto que muestra la celda con su formato (el que mide AutoFit).
    QString TextoMostrado(long fila, int columna) const;

    // Columnas y última fila con algún valor, formato o negrita.
    int UltimaColumna() const;
    long UltimaFila() const;

private:
    friend class Workbook;
    struct Rango {
        long f1, f2;
        int c1, c2;
        QString formato;
    };
    // Bloque copiado de un recordset: columnas de valores desde (fila, columna).
    struct Bloque {
        long fila = 0;
        int columna = 0;
        std::vector<std::vector<vb::Variant>> columnas;
        long Filas() const { return columnas.empty() ? 0 : long(columnas.front().size()); }
    };

    const vb::Variant* Buscar(long fila, int columna) const;
    // Celdas, formatos y anchos de la hoja en la hoja de libxlsxwriter.
    void Escribir(lxw_worksheet* hoja, celdas::FormatosXlsx& formatos) const;
    static quint64 Clave(long fila, int columna) { return (quint64(fila) << 16) | quint64(columna); }

    std::map<quint64, vb::Variant> m_celdas;
    std::vector<Bloque> m_bloques;
    QSet<quint64> m_negritas;
    std::vector<Rango> m_rangos;
    std::vector<std::pair<int, int>> m_ajustes;
};

class Application;

class Workbook
{
public:
    explicit Workbook(Application* aplicacion) : m_aplicacion(aplicacion) {}
    // Worksheets(indice), desde 1; un libro nuevo tiene una hoja.
    Worksheet& Worksheets(int indice);
    // SaveAs ruta: escribe el libro. Nunca reemplaza un archivo: si la ruta existe lanza el error 58;
    // se escribe aparte y se renombra al final, así que una falla no deja un archivo a medias.
    void SaveAs(const QString& ruta);
    // Close: suelta el libro (sin guardar; el modelo no guarda solo).
    void Close(bool guardarCambios = false);
    // Ruta con la que se guardó o abrió ("" si nunca).
    QString FullName() const { return m_ruta; }
    bool Cerrado() const { return m_cerrado; }

private:
    friend class Application;
    Application* m_aplicacion;
    std::vector<std::unique_ptr<Worksheet>> m_hojas;
    QString m_ruta;
    bool m_cerrado = false;
};

class Application
{
public:
    // Workbooks.Add: un libro nuevo con una hoja.
    Workbook& WorkbooksAdd();
    // Workbooks.Open ruta: el archivo tiene que existir (si no, error 1004).
    Workbook& WorkbooksOpen(const QString& ruta);
    // Visible = true: muestra los libros abiertos; los que tienen archivo se abren con la planilla
    // del escritorio, los otros se guardan antes en la carpeta temporal.
    void Visible(bool valor);
    bool Visible() const { return m_visible; }
    // Quit: suelta todos los libros.
    void Quit();
    // Rutas abiertas con el escritorio, en orden.
    const QStringList& Mostrados() const { return m_mostrados; }

private:
    std::vector<std::unique_ptr<Workbook>> m_libros;
    QStringList m_mostrados;
    bool m_visible = false;
};

// "A1" de una celda (columna desde 1).
QString NombreCelda(long fila, int columna);
// Filas que CopyFromRecordset copiaría desde la actual de rs a partir de (fila, columna); si no
// caben en la hoja lanza el error 1004.
long ComprobarCabida(long fila, int columna, ado::Recordset& rs);
// Ruta nueva en la carpeta temporal para mostrar un libro que no se guardó ("LibroN.xlsx").
QString RutaLibroTemporal();

} // namespace excel
