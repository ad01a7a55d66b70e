/*
 * Keeps a small spreadsheet model in memory and turns it into an .xlsx file on saving. A sheet
 * stores recordset copies as blocks of columns and loose cells in an ordered map, with bold marks
 * and number format ranges kept apart from the values. Lookups try the blocks first and then the
 * map. No cell reaches libxlsxwriter until SaveAs, which has each sheet write itself into a
 * provisional file and then renames it. Making the application visible saves books without a path
 * to the temporary folder and opens them with the desktop's program.
 */
#include "platform/excel/Excel.h"

#include "platform/excel/CeldasXlsx.h"

#include "platform/ado/Ado.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Formato.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QtMath>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace excel {

using celdas::AnchoPara;
using celdas::LargoMostrado;
using celdas::TextoMostradoValor;
using celdas::Vacio;

QString NombreCelda(long fila, int columna)
{
    QString letras;
    // Letters count in base 26 without a zero, hence the c - 1: column 28 gives B, then (28 - 1) /
    // 26 = 1 gives A, and the result is AB.
    for (int c = columna; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(fila);
}

long ComprobarCabida(long fila, int columna, ado::Recordset& rs)
{
    const int campos = int(rs.Fields.Count());
    long total = 0;
    if (!rs.EOF()) {
        // Counts only from the current record on: with 100 records and position 11, 90 are left. A
        // position of zero or less counts them all.
        const long pos = rs.AbsolutePosition();
        total = rs.RecordCount() - (pos > 0 ? pos - 1 : 0);
    }
    if (total > 0 && fila + total - 1 > kFilasHoja)
        throw vb::VbError(kErrorExcel, QStringLiteral("El resultado tiene ") + QString::number(total)
                                           + QStringLiteral(" filas y no cabe en la hoja, que llega a la fila ")
                                           + QString::number(kFilasHoja) + QStringLiteral("."));
    if (columna + campos - 1 > kColumnasHoja)
        throw vb::VbError(kErrorExcel, QStringLiteral("El resultado tiene más columnas de las que caben en la hoja."));
    return total;
}

QString RutaLibroTemporal()
{
    QString ruta;
    // The name is only known to be free at this moment; SaveAs checks the destination again.
    do
        ruta = QDir(QDir::tempPath()).filePath(QStringLiteral("Libro") + QString::number(QRandomGenerator::global()->bounded(1000000)) + QStringLiteral(".xlsx"));
    while (QFileInfo::exists(ruta));
    return ruta;
}

// ---- Worksheet ----

const vb::Variant* Worksheet::Buscar(long fila, int columna) const
{
    // A cell inside a block is answered from the block even if it is empty there, and the first
    // block that covers it wins.
    for (const Bloque& b : m_bloques) {
        const int c = columna - b.columna;
        const long f = fila - b.fila;
        if (c >= 0 && c < int(b.columnas.size()) && f >= 0 && f < b.Filas())
            return &b.columnas[size_t(c)][size_t(f)];
    }
    auto it = m_celdas.find(Clave(fila, columna));
    return it == m_celdas.end() ? nullptr : &it->second;
}

void Worksheet::Valor(long fila, int columna, const vb::Variant& valor)
{
    if (fila < 1 || fila > kFilasHoja || columna < 1 || columna > kColumnasHoja)
        throw vb::VbError(kErrorExcel, QStringLiteral("La celda está fuera de la hoja."));
    // Same search order as Buscar, so a value written over a copied cell is the one read back.
    // Blocks are rectangular, so an empty value is stored in its place and not removed.
    for (Bloque& b : m_bloques) {
        const int c = columna - b.columna;
        const long f = fila - b.fila;
        if (c >= 0 && c < int(b.columnas.size()) && f >= 0 && f < b.Filas()) {
            b.columnas[size_t(c)][size_t(f)] = valor;
            return;
        }
    }
    // Empty values are erased so that they do not stretch UltimaFila and UltimaColumna.
    if (Vacio(valor))
        m_celdas.erase(Clave(fila, columna));
    else
        m_celdas[Clave(fila, columna)] = valor;
}

vb::Variant Worksheet::Valor(long fila, int columna) const
{
    const vb::Variant* v = Buscar(fila, columna);
    return v && !Vacio(*v) ? *v : vb::Variant();
}

void Worksheet::Negrita(long fila, int columna, bool valor)
{
    if (valor)
        m_negritas.insert(Clave(fila, columna));
    else
        m_negritas.remove(Clave(fila, columna));
}

bool Worksheet::Negrita(long fila, int columna) const
{
    return m_negritas.contains(Clave(fila, columna));
}

long Worksheet::CopyFromRecordset(long fila, int columna, ado::Recordset& rs, const AvisoCopia& aviso, long cadaFilas)
{
    const int campos = int(rs.Fields.Count());
    // Checked before anything is copied, so a result that does not fit throws with the sheet as it
    // was.
    const long total = ComprobarCabida(fila, columna, rs);
    Bloque b;
    b.fila = fila;
    b.columna = columna;
    b.columnas.resize(size_t(campos));
    for (auto& col : b.columnas)
        col.reserve(size_t(total));
    // The fields are looked up once; each pointer gives the value of the current record after
    // every MoveNext.
    std::vector<ado::Field*> f;
    for (int i = 0; i < campos; ++i)
        f.push_back(&rs.Fields[i]);
    long copiadas = 0;
    while (!rs.EOF()) {
        for (int i = 0; i < campos; ++i)
            b.columnas[size_t(i)].push_back(f[size_t(i)]->Value());
        rs.MoveNext();
        ++copiadas;
        // The notice runs after MoveNext, so when it returns true the copy stops with the
        // recordset on the first record not copied, and the rows already read stay in the sheet.
        if (aviso && cadaFilas > 0 && copiadas % cadaFilas == 0 && aviso(copiadas))
            break;
    }
    if (copiadas > 0)
        m_bloques.push_back(std::move(b));
    return copiadas;
}

long Worksheet::FinArriba(long fila, int columna) const
{
    long ultima = 0;
    for (const Bloque& b : m_bloques) {
        const int c = columna - b.columna;
        if (c < 0 || c >= int(b.columnas.size()))
            continue;
        const auto& col = b.columnas[size_t(c)];
        // Starts at the nearer of the end of the block and the row asked for: a 10-row block at
        // row 2 with fila 6 gives min(10, 5) = 5, which is row 2 + 5 - 1 = 6. A block that begins
        // below fila gives zero or less and is skipped.
        for (long f = std::min<long>(b.Filas(), fila - b.fila + 1); f > 0; --f)
            if (!Vacio(col[size_t(f - 1)])) {
                ultima = std::max(ultima, b.fila + f - 1);
                break;
            }
    }
    // The key holds the column in its low 16 bits and the row above them.
    for (const auto& [clave, v] : m_celdas)
        if (int(clave & 0xFFFF) == columna && long(clave >> 16) <= fila && !Vacio(v))
            ultima = std::max(ultima, long(clave >> 16));
    return ultima > 0 ? ultima : 1;
}

void Worksheet::FormatoNumero(long f1, int c1, long f2, int c2, const QString& formato)
{
    // The corners may come in any order. Earlier ranges are left as they are; where they overlap,
    // the last one added wins because lookups run backwards.
    m_rangos.push_back({std::min(f1, f2), std::max(f1, f2), std::min(c1, c2), std::max(c1, c2), formato});
}

QString Worksheet::FormatoNumero(long fila, int columna) const
{
    for (auto it = m_rangos.rbegin(); it != m_rangos.rend(); ++it)
        if (fila >= it->f1 && fila <= it->f2 && columna >= it->c1 && columna <= it->c2)
            return it->formato;
    return QStringLiteral("General");
}

void Worksheet::AutoAjustarColumnas(int columna1, int columna2)
{
    m_ajustes.emplace_back(columna1, columna2);
}

QString Worksheet::TextoMostrado(long fila, int columna) const
{
    const vb::Variant* v = Buscar(fila, columna);
    return v ? TextoMostradoValor(*v, FormatoNumero(fila, columna)) : QString();
}

int Worksheet::UltimaColumna() const
{
    int ultima = 0;
    for (const Bloque& b : m_bloques)
        ultima = std::max(ultima, b.columna + int(b.columnas.size()) - 1);
    for (const auto& [clave, v] : m_celdas)
        ultima = std::max(ultima, int(clave & 0xFFFF));
    // Bold marks and format ranges count even over empty cells, because Escribir can write those
    // cells too.
    for (quint64 clave : m_negritas)
        ultima = std::max(ultima, int(clave & 0xFFFF));
    for (const Rango& r : m_rangos)
        ultima = std::max(ultima, r.c2);
    return ultima;
}

long Worksheet::UltimaFila() const
{
    long ultima = 0;
    for (const Bloque& b : m_bloques)
        ultima = std::max(ultima, b.fila + b.Filas() - 1);
    // The map is ordered by key and the row is in the high bits, so the last key has the highest
    // row; columns have no such shortcut.
    if (!m_celdas.empty())
        ultima = std::max(ultima, long(m_celdas.rbegin()->first >> 16));
    for (quint64 clave : m_negritas)
        ultima = std::max(ultima, long(clave >> 16));
    for (const Rango& r : m_rangos)
        ultima = std::max(ultima, r.f2);
    return ultima;
}

double Worksheet::AnchoColumna(int columna) const
{
    bool ajustada = false;
    // A second column of 0 leaves the adjustment open to the right.
    for (const auto& [a, b] : m_ajustes)
        if (columna >= a && (b == 0 || columna <= b))
            ajustada = true;
    if (!ajustada)
        return kAnchoPredeterminado;
    // Los formatos de la columna, del último al primero, para no buscar celda por celda.
    std::vector<const Rango*> rangos;
    for (auto it = m_rangos.rbegin(); it != m_rangos.rend(); ++it)
        if (columna >= it->c1 && columna <= it->c2)
            rangos.push_back(&*it);
    auto formato = [&](long fila) -> const QString* {
        for (const Rango* r : rangos)
            if (fila >= r->f1 && fila <= r->f2)
                return &r->formato;
        return nullptr;
    };
    static const QString general = QStringLiteral("General");
    double ancho = 0.0;
    auto medir = [&](long fila, const vb::Variant& v) {
        if (Vacio(v))
            return;
        const QString* fmt = formato(fila);
        ancho = std::max(ancho, AnchoPara(LargoMostrado(v, fmt ? *fmt : general), Negrita(fila, columna)));
    };
    for (const Bloque& b : m_bloques) {
        const int c = columna - b.columna;
        if (c < 0 || c >= int(b.columnas.size()))
            continue;
        const auto& col = b.columnas[size_t(c)];
        for (size_t f = 0; f < col.size(); ++f)
            medir(b.fila + long(f), col[f]);
    }
    for (const auto& [clave, v] : m_celdas)
        if (int(clave & 0xFFFF) == columna)
            medir(long(clave >> 16), v);
    return ancho > 0.0 ? ancho : kAnchoPredeterminado;
}

void Worksheet::Escribir(lxw_worksheet* h, celdas::FormatosXlsx& formatos) const
{
    static const QString general = QStringLiteral("General");
    // Formatos por columna, del último al primero.
    auto formatoDe = [this](long fila, int columna) -> const QString& {
        for (auto it = m_rangos.rbegin(); it != m_rangos.rend(); ++it)
            if (fila >= it->f1 && fila <= it->f2 && columna >= it->c1 && columna <= it->c2)
                return it->formato;
        return general;
    };
    auto escribir = [&](long fila, int columna, const vb::Variant& v) {
        celdas::EscribirCelda(h, formatos, fila, columna, v, Negrita(fila, columna), formatoDe(fila, columna));
    };
    for (const Bloque& b : m_bloques)
        for (size_t c = 0; c < b.columnas.size(); ++c) {
            const int columna = b.columna + int(c);
            const auto& col = b.columnas[c];
            for (size_t f = 0; f < col.size(); ++f)
                if (!Vacio(col[f]))
                    escribir(b.fila + long(f), columna, col[f]);
        }
    for (const auto& [clave, v] : m_celdas)
        escribir(long(clave >> 16), int(clave & 0xFFFF), v);
    // Las celdas vacías con formato o negrita.
    auto vaciaConFormato = [&](long fila, int columna) {
        // A cell with a value is already written with its format; a blank here would replace it.
        const vb::Variant* v = Buscar(fila, columna);
        if (v && !Vacio(*v))
            return;
        if (lxw_format* f = formatos.Formato(Negrita(fila, columna), formatoDe(fila, columna)))
            worksheet_write_blank(h, lxw_row_t(fila - 1), lxw_col_t(columna - 1), f);
    };
    // Ranges can overlap and visit a cell twice; the format is looked up by cell, so the second
    // blank equals the first.
    for (const Rango& r : m_rangos)
        for (int c = r.c1; c <= r.c2; ++c)
            for (long f = r.f1; f <= r.f2; ++f)
                vaciaConFormato(f, c);
    for (quint64 clave : m_negritas)
        vaciaConFormato(long(clave >> 16), int(clave & 0xFFFF));
    // Anchos ajustados.
    if (!m_ajustes.empty())
        for (int c = 1, ultima = UltimaColumna(); c <= ultima; ++c) {
            const double ancho = AnchoColumna(c);
            // An exact comparison is enough because AnchoColumna returns this same constant when
            // there is nothing to adjust.
            if (ancho != kAnchoPredeterminado)
                worksheet_set_column(h, lxw_col_t(c - 1), lxw_col_t(c - 1), ancho, nullptr);
        }
}

// ---- Workbook ----

Worksheet& Workbook::Worksheets(int indice)
{
    // Sheets are numbered from 1, and error 9 is VB's subscript out of range. A closed book has no
    // sheets, so any index fails.
    if (indice < 1 || indice > int(m_hojas.size()))
        throw vb::VbError::Estandar(9);
    return *m_hojas[size_t(indice - 1)];
}

void Workbook::SaveAs(const QString& ruta)
{
    const QFileInfo destino = celdas::DestinoNuevo(ruta);
    // Se escribe aparte en la misma carpeta y se renombra sin reemplazar nada.
    const QString parcial = celdas::RutaParcial(destino);
    const QByteArray nombre = QFile::encodeName(parcial);
    celdas::OpcionesLibro opciones;
    lxw_workbook* libro = workbook_new_opt(nombre.constData(), &opciones.opciones);
    if (!libro)
        throw vb::VbError(kErrorExcel, QStringLiteral("No se pudo crear el libro."));
    celdas::FormatosXlsx formatos(libro);
    // Las hojas llevan los nombres de la planilla en español: Hoja1, Hoja2...
    int numero = 0;
    for (const auto& hoja : m_hojas)
        hoja->Escribir(workbook_add_worksheet(libro, celdas::NombreHoja(++numero).constData()), formatos);
    // Writes the file and frees the book with its formats, even on error, so neither libro nor
    // formatos may be used from here on.
    const lxw_error error = workbook_close(libro);
    if (error != LXW_NO_ERROR) {
        QFile::remove(parcial);
        throw vb::VbError(kErrorExcel, QStringLiteral("No se pudo guardar el libro: ") + QString::fromUtf8(lxw_strerror(error)));
    }
    celdas::PonerEnSuLugar(parcial, destino);
    // Set only after the rename, so a failed save leaves the earlier path.
    m_ruta = destino.absoluteFilePath();
}

void Workbook::Close(bool guardarCambios)
{
    if (guardarCambios && !m_ruta.isEmpty())
        throw vb::VbError(kErrorExcel, QStringLiteral("El libro ya está guardado."));
    m_cerrado = true;
    // References taken from Worksheets stop being good here; the book object itself stays in the
    // application until Quit.
    m_hojas.clear();
}

// ---- Application ----

Workbook& Application::WorkbooksAdd()
{
    // Books are held by pointer so that the references handed out stay good when the list grows.
    auto libro = std::make_unique<Workbook>(this);
    libro->m_hojas.push_back(std::make_unique<Worksheet>());
    m_libros.push_back(std::move(libro));
    return *m_libros.back();
}

Workbook& Application::WorkbooksOpen(const QString& ruta)
{
    const QFileInfo archivo(ruta);
    if (!archivo.isFile())
        throw vb::VbError(kErrorExcel, QStringLiteral("No se encontró el libro ") + ruta);
    auto libro = std::make_unique<Workbook>(this);
    // Only the path is kept: the contents are not read and no sheet is added.
    libro->m_ruta = archivo.absoluteFilePath();
    m_libros.push_back(std::move(libro));
    return *m_libros.back();
}

void Application::Visible(bool valor)
{
    // Acts only on the change from hidden to visible, so a second True does not open the books
    // again.
    if (valor && !m_visible)
        for (const auto& libro : m_libros) {
            if (libro->Cerrado())
                continue;
            if (libro->FullName().isEmpty()) {
                // Un libro sin archivo se guarda en la carpeta temporal para mostrarlo.
                libro->SaveAs(RutaLibroTemporal());
            }
            const QString ruta = libro->FullName();
            // As with ShellExecute, a result above 32 means that it opened.
            if (ui::Interaction().AbrirConShell(QStringLiteral("open"), ruta) > 32) {
                m_mostrados << ruta;
                continue;
            }
            // Sin programa asociado: dónde quedó el libro.
            ui::Interaction().MsgBox(QString::fromUtf8("Ningún programa del escritorio abre los archivos de planilla (.xlsx).")
                                         + vb::vbCrLf + vb::vbCrLf + QString::fromUtf8("La planilla está en:") + vb::vbCrLf
                                         + QDir::toNativeSeparators(ruta),
                                     ui::vbInformation, QStringLiteral("Aviso al Usuario"));
        }
    // Set after the loop: if a SaveAs throws, the application still counts as hidden and the
    // change can be tried again.
    m_visible = valor;
}

void Application::Quit()
{
    // Destroys the books, so references to them and to their sheets end here; files already saved
    // remain on disk.
    m_libros.clear();
    m_visible = false;
}

} // namespace excel
