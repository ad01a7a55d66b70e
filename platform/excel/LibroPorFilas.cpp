/*
 * Streams a recordset into a one-sheet xlsx through libxlsxwriter. The constructor opens the
 * library workbook on a partial path, CopiarFilas may run several times and continues at the next
 * free row, and Guardar writes what was held back and moves the file into place. Rows with nothing
 * in column A wait in memory, because their number format depends on whether a later row has a
 * value there. Guardar ends the writing, since closing the workbook frees the sheet that the other
 * methods write to.
 */
#include "platform/excel/LibroPorFilas.h"

#include "platform/ado/Ado.h"
#include "platform/excel/CeldasXlsx.h"
#include "platform/vb/VbError.h"

#include <QFile>

#include <algorithm>

namespace excel {

using celdas::Vacio;

struct LibroPorFilas::Datos
{
    celdas::OpcionesLibro opciones;
    QString parcial;
    // Non-null means this object still has to free the workbook; Guardar clears it once the
    // library has done so.
    lxw_workbook* libro = nullptr;
    lxw_worksheet* hoja = nullptr;
    std::unique_ptr<celdas::FormatosXlsx> formatos;
    celdas::TextoUtf8 texto;

    QStringList cabecera;
    // Por columna: el formato del rango, su formato de libxlsxwriter y el ancho medido.
    std::vector<QString> numero;
    // A null entry means that column has no format of its own, so its empty cells are not written
    // at all.
    std::vector<lxw_format*> enRango;
    // Zero means nothing has been measured in the column, and Guardar then leaves its width alone.
    std::vector<double> anchos;

    long siguiente = 2;  // fila de la próxima que se copia
    long ultima = 1;     // última fila con valor en la columna A
    // Filas sin valor en la columna A después de la última que lo tiene, desde `primeraPendiente`.
    std::vector<std::vector<vb::Variant>> pendientes;
    // Pending rows are consecutive, so element p belongs to row primeraPendiente + p. The value
    // matters only while the list is not empty.
    long primeraPendiente = 0;

    // Only grows, and keeps the three vectors the same length so one column index is valid in all
    // of them. Columns beyond the given formats get no format and no width.
    void Columnas(int n)
    {
        if (n <= int(numero.size()))
            return;
        numero.resize(size_t(n));
        enRango.resize(size_t(n), nullptr);
        anchos.resize(size_t(n), 0.0);
    }
};

LibroPorFilas::LibroPorFilas(const QString& ruta, const QStringList& cabecera, const std::vector<QString>& formatos)
    : m_ruta(ruta), d(std::make_unique<Datos>())
{
    d->parcial = celdas::RutaParcial(QFileInfo(ruta));
    d->libro = workbook_new_opt(QFile::encodeName(d->parcial).constData(), &d->opciones.opciones);
    if (!d->libro)
        throw vb::VbError(kErrorExcel, QStringLiteral("No se pudo crear el libro."));
    d->hoja = workbook_add_worksheet(d->libro, celdas::NombreHoja(1).constData());
    d->formatos = std::make_unique<celdas::FormatosXlsx>(d->libro);
    d->cabecera = cabecera;
    d->Columnas(int(std::max<size_t>(size_t(cabecera.size()), formatos.size())));
    for (size_t c = 0; c < formatos.size(); ++c) {
        d->numero[c] = formatos[c];
        d->enRango[c] = d->formatos->Formato(false, formatos[c]);
    }
}

// Reached with a live workbook when Guardar was not called or threw before closing it.
LibroPorFilas::~LibroPorFilas()
{
    // Sin guardar: se suelta sin escribir nada.
    if (d->libro)
        lxw_workbook_free(d->libro);
}

// Writes one row and widens the column measurements. With enRango the column formats apply;
// without it cells are written as General and empty ones are skipped. The vectors must already
// cover valores.size() columns, which CopiarFilas ensures through Columnas.
void LibroPorFilas::EscribirFila(long fila, const std::vector<vb::Variant>& valores, bool enRango)
{
    static const QString general = QStringLiteral("General");
    const lxw_row_t r = lxw_row_t(fila - 1);
    for (size_t c = 0; c < valores.size(); ++c) {
        const vb::Variant& v = valores[c];
        lxw_format* formato = enRango ? d->enRango[c] : nullptr;
        if (Vacio(v)) {
            // Una celda vacía del rango queda con su formato.
            if (formato)
                worksheet_write_blank(d->hoja, r, lxw_col_t(c), formato);
            continue;
        }
        const QString& numero = enRango ? d->numero[c] : general;
        // A false result means the value was not written with the prepared format, so the general
        // cell writer takes over.
        if (!celdas::EscribirConFormato(d->hoja, r, lxw_col_t(c), v, formato, formato != nullptr, d->texto))
            celdas::EscribirCelda(d->hoja, *d->formatos, fila, int(c) + 1, v, false, general);
        d->anchos[c] = std::max(d->anchos[c], celdas::AnchoPara(celdas::LargoMostrado(v, numero), false));
    }
}

long LibroPorFilas::CopiarFilas(ado::Recordset& rs, const AvisoCopia& aviso, long cadaFilas)
{
    // Runs before any row is read or written, so a recordset that does not fit leaves the book as
    // it was.
    ComprobarCabida(d->siguiente, 1, rs);
    const int campos = int(rs.Fields.Count());
    d->Columnas(campos);
    std::vector<ado::Field*> f;
    for (int i = 0; i < campos; ++i)
        f.push_back(&rs.Fields[i]);
    std::vector<vb::Variant> valores(static_cast<size_t>(campos));
    long copiadas = 0;
    while (!rs.EOF()) {
        for (int i = 0; i < campos; ++i)
            valores[size_t(i)] = f[size_t(i)]->Value();
        // The row number is taken even if the row ends up pending, so held rows keep their place.
        // With column A filled in rows 2 and 5 only, rows 3 and 4 wait; row 5 then writes 3 and 4
        // with format, itself after them, and ultima becomes 5. An empty row 6 would wait for
        // Guardar.
        const long fila = d->siguiente++;
        if (campos > 0 && !Vacio(valores[0])) {
            // Las filas pendientes quedan dentro del rango de formato.
            for (size_t p = 0; p < d->pendientes.size(); ++p)
                EscribirFila(d->primeraPendiente + long(p), d->pendientes[p], true);
            d->pendientes.clear();
            EscribirFila(fila, valores, true);
            d->ultima = fila;
        } else {
            if (d->pendientes.empty())
                d->primeraPendiente = fila;
            d->pendientes.push_back(valores);
        }
        rs.MoveNext();
        ++copiadas;
        // The recordset has already moved on, so after a stop a new call resumes with the first
        // row not copied.
        if (aviso && cadaFilas > 0 && copiadas % cadaFilas == 0 && aviso(copiadas))
            break;
    }
    return copiadas;
}

long LibroPorFilas::UltimaFila() const
{
    return d->ultima;
}

void LibroPorFilas::Guardar()
{
    // The destination is settled before anything is written or closed.
    const QFileInfo destino = celdas::DestinoNuevo(m_ruta);
    // Sin valores en la columna A el rango de formato es el de las filas 1 y 2.
    const bool hastaLaPrimera = d->ultima == 1;
    // These rows lie below the last value in column A and so outside the formatted range. The
    // exception is row 2 when column A has no values, because the range from row 2 to row 1 covers
    // both.
    for (size_t p = 0; p < d->pendientes.size(); ++p) {
        const long fila = d->primeraPendiente + long(p);
        EscribirFila(fila, d->pendientes[p], hastaLaPrimera && fila == 2);
    }
    d->pendientes.clear();
    static const QString general = QStringLiteral("General");
    for (int c = 0; c < d->cabecera.size(); ++c) {
        const vb::Variant nombre(d->cabecera[c]);
        // For the same reason the header takes the column's number format when column A is empty.
        const QString& numero = hastaLaPrimera ? d->numero[size_t(c)] : general;
        if (Vacio(nombre)) {
            worksheet_write_blank(d->hoja, 0, lxw_col_t(c), d->formatos->Formato(true, numero));
            continue;
        }
        celdas::EscribirCelda(d->hoja, *d->formatos, 1, c + 1, nombre, true, numero);
        d->anchos[size_t(c)] = std::max(d->anchos[size_t(c)], celdas::AnchoPara(celdas::LargoMostrado(nombre, numero), true));
    }
    for (size_t c = 0; c < d->anchos.size(); ++c)
        if (d->anchos[c] > 0.0 && d->anchos[c] != kAnchoPredeterminado)
            worksheet_set_column(d->hoja, lxw_col_t(c), lxw_col_t(c), d->anchos[c], nullptr);
    const lxw_error error = workbook_close(d->libro);
    // workbook_close frees the workbook even when it fails, so the pointer is cleared before the
    // error check; otherwise the destructor would free it twice.
    d->libro = nullptr;
    if (error != LXW_NO_ERROR) {
        QFile::remove(d->parcial);
        throw vb::VbError(kErrorExcel, QStringLiteral("No se pudo guardar el libro: ") + QString::fromUtf8(lxw_strerror(error)));
    }
    celdas::PonerEnSuLugar(d->parcial, destino);
}

} // namespace excel
