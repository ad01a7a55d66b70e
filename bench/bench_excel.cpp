// Exportación a Excel de 50.000 filas y 10 columnas: ExportarExcel (recordset del lado del
// cliente, filas escritas al libro a medida que se leen, formatos por tipo, anchos ajustados y
// el libro guardado, sin abrirlo) frente a un bucle de sqlite3 y libxlsxwriter que escribe las mismas celdas, formatos
// y anchos. Imprime la razón entre las medianas de cinco repeticiones.
#include "bench/BasePrincipal.h"
#include "bench/Medianas.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "demo/BaseDemo.h"
#include "demo/BaseTemporal.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/Regional.h"
#include "uikit/RegistroKit.h"
#include "workbench/engine/ModExportarExcel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFilas = 50000;
const char* kConsulta = "SELECT * FROM EXCEL_PRUEBA";

QString g_ruta;
QString g_carpeta;

// The rows go in through one transaction, opened by the BEGIN that ends the creation script and
// closed by COMMIT, which avoids a commit per row. The declared types matter beyond storage:
// BM_Sqlite3Xlsx reads them back to choose each column's format.
void CrearTabla(const QString& ruta)
{
    sqlite3* db = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE EXCEL_PRUEBA (ID INT PRIMARY KEY, CODIGO VARCHAR(20), DESCRIPCION NVARCHAR(60),"
                 " CANTIDAD SMALLINT, PRECIO MONEY, IMPORTE NUMERIC(18,2), PESO FLOAT, FECHA DATETIME,"
                 " RUBRO VARCHAR(20), NOTAS NVARCHAR(40));"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO EXCEL_PRUEBA VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
    for (int i = 1; i <= kFilas; ++i) {
        char codigo[32], descripcion[96], fecha[32], rubro[32], notas[64];
        std::snprintf(codigo, sizeof codigo, "A%08d", i);
        std::snprintf(descripcion, sizeof descripcion, "Artículo %d de prueba", i);
        // Days stop at 28, so every month gets valid dates: i = 13 gives month 1 + 1 and day 1 +
        // 13, "2024-02-14".
        std::snprintf(fecha, sizeof fecha, "2024-%02d-%02d 00:00:00", 1 + i % 12, 1 + i % 28);
        std::snprintf(rubro, sizeof rubro, "Rubro %d", i / 1000);
        std::snprintf(notas, sizeof notas, "Nota %d", i % 1000);
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, codigo, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, descripcion, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, i % 500);
        sqlite3_bind_double(st, 5, (i % 9973) * 1.25);
        // The null must be bound explicitly because sqlite3_reset keeps earlier bindings: row 7
        // would otherwise repeat the 4.5 of row 6. The same holds for NOTAS in every fifth row.
        if (i % 7 == 0)
            sqlite3_bind_null(st, 6);
        else
            sqlite3_bind_double(st, 6, i * 0.75);
        sqlite3_bind_double(st, 7, i / 3.0);
        sqlite3_bind_text(st, 8, fecha, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 9, rubro, -1, SQLITE_TRANSIENT);
        if (i % 5 == 0)
            sqlite3_bind_null(st, 10);
        else
            sqlite3_bind_text(st, 10, notas, -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Días desde el 30/12/1899 (fecha de Excel) de "yyyy-mm-dd...".
double SerieExcel(const unsigned char* t)
{
    int a = 0, m = 0, d = 0;
    std::sscanf(reinterpret_cast<const char*>(t), "%d-%d-%d", &a, &m, &d);
    // January and February count as months of the previous year, which puts the leap day at the
    // end of the year and lets one formula serve all months. 2024-02-14 becomes year 2023, with
    // February as month 11 counted from March as 0.
    a -= m <= 2;
    const int era = (a >= 0 ? a : a - 399) / 400;
    const int ade = a - era * 400;
    // Days since 1 March: for 2024-02-14, (153 * 11 + 2) / 5 + 14 - 1 = 350.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = ade * 365 + ade / 4 - ade / 100 + doy;
    // An era is 400 years, or 146097 days. Subtracting 719468 counts from 1970 and adding 25569
    // moves the origin to Excel's. For 2024-02-14: 5 * 146097 + 8750 - 719468 + 25569 = 45336.
    return double(era * 146097 + doe - 719468 + 25569);
}

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). "Artículo" takes
// 9 bytes but gives 8, so accents don't widen the column.
int Utf8Largo(const unsigned char* t)
{
    int n = 0;
    for (; *t; ++t)
        n += (*t & 0xC0) != 0x80;
    return n;
}

// Width of a number shown as "#,##0.00": digits, one separator per further group of three, three
// places for the decimals and one for a minus sign. 37500 gives 5 + 1 + 3 = 9, as in "37,500.00".
// The truncation keeps "%.0f" from rounding 999.75 up to four digits.
int LargoAgrupado(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.0f", std::trunc(std::abs(v)));
    const int cifras = int(std::strlen(b));
    return cifras + (cifras - 1) / 3 + 3 + (v < 0);
}

// Las mismas celdas con libxlsxwriter: cabecera en negrita, formatos por tipo, anchos medidos.
void BM_Sqlite3Xlsx(benchmark::State& estado)
{
    sqlite3* db = nullptr;
    // The connection is opened once, outside the measured loop, and used from this thread alone,
    // so SQLite's per-connection mutex can be left out.
    sqlite3_open_v2(g_ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::string archivo = QDir(g_carpeta).filePath(QStringLiteral("directo.xlsx")).toStdString();
    for (auto _ : estado) {
        lxw_workbook* libro = workbook_new(archivo.c_str());
        lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
        lxw_format* negrita = workbook_add_format(libro);
        format_set_bold(negrita);
        lxw_format* entero = workbook_add_format(libro);
        format_set_num_format(entero, "0");
        lxw_format* decimal = workbook_add_format(libro);
        format_set_num_format(decimal, "#,##0.00");
        lxw_format* fecha = workbook_add_format(libro);
        format_set_num_format(fecha, "dd/mm/yyyy");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kConsulta, -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        std::vector<lxw_format*> formato(size_t(n), nullptr);
        std::vector<int> clase(size_t(n), 0); // 0 texto, 1 entero, 2 decimal, 3 fecha, 4 moneda
        std::vector<int> largo(size_t(n), 0);
        for (int c = 0; c < n; ++c) {
            const char* nombre = sqlite3_column_name(st, c);
            worksheet_write_string(hoja, 0, lxw_col_t(c), nombre, negrita);
            // Starting width taken from the heading plus ten percent, rounded up: the 11 letters
            // of DESCRIPCION give 13. Data can only widen it.
            largo[size_t(c)] = int(std::ceil(Utf8Largo(reinterpret_cast<const unsigned char*>(nombre)) * 1.1));
            // sqlite3_column_decltype returns null for an expression, and a std::string can't be
            // built from null. The query must therefore return plain table columns, as SELECT *
            // does here.
            const std::string tipo = sqlite3_column_decltype(st, c);
            if (tipo == "INT" || tipo == "SMALLINT") {
                clase[size_t(c)] = 1;
                formato[size_t(c)] = entero;
            } else if (tipo == "FLOAT" || tipo.rfind("NUMERIC", 0) == 0) {
                clase[size_t(c)] = 2;
                formato[size_t(c)] = decimal;
            } else if (tipo == "DATETIME") {
                clase[size_t(c)] = 3;
                formato[size_t(c)] = fecha;
            } else if (tipo == "MONEY") {
                // Only the class is set; the format stays null and the values go through the
                // default branch of the switch below.
                clase[size_t(c)] = 4;
            }
        }
        lxw_row_t fila = 1;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) {
                // A null leaves the cell unwritten and doesn't affect the column width.
                if (sqlite3_column_type(st, c) == SQLITE_NULL)
                    continue;
                const lxw_col_t col = lxw_col_t(c);
                int l = 0;
                switch (clase[size_t(c)]) {
                case 0: {
                    const unsigned char* t = sqlite3_column_text(st, c);
                    worksheet_write_string(hoja, fila, col, reinterpret_cast<const char*>(t), nullptr);
                    l = Utf8Largo(t);
                    break;
                }
                case 1: {
                    const long long v = sqlite3_column_int64(st, c);
                    worksheet_write_number(hoja, fila, col, double(v), entero);
                    l = int(std::to_string(v).size());
                    break;
                }
                case 2: {
                    const double v = sqlite3_column_double(st, c);
                    worksheet_write_number(hoja, fila, col, v, decimal);
                    l = LargoAgrupado(v);
                    break;
                }
                case 3:
                    worksheet_write_number(hoja, fila, col, SerieExcel(sqlite3_column_text(st, c)), fecha);
                    // "dd/mm/yyyy" takes ten characters whatever the date.
                    l = 10;
                    break;
                default: {
                    const double v = sqlite3_column_double(st, c);
                    worksheet_write_number(hoja, fila, col, v, nullptr);
                    char b[32];
                    // snprintf returns the length of the text, so 1.25 counts 4; the width is
                    // capped at 11.
                    l = std::min(11, std::snprintf(b, sizeof b, "%.10g", v));
                    break;
                }
                }
                largo[size_t(c)] = std::max(largo[size_t(c)], l);
            }
            ++fila;
        }
        sqlite3_finalize(st);
        // Widths are set after the last row because only then is the longest value of each column
        // known.
        for (int c = 0; c < n; ++c)
            worksheet_set_column(hoja, lxw_col_t(c), lxw_col_t(c), largo[size_t(c)] + 0.71, nullptr);
        // Closing writes the file and frees the workbook with its sheet and formats, so it belongs
        // to the measured time; deleting the file does not.
        workbook_close(libro);
        estado.PauseTiming();
        QFile::remove(QString::fromStdString(archivo));
        estado.ResumeTiming();
    }
    sqlite3_close(db);
    estado.SetItemsProcessed(estado.iterations() * kFilas);
}

// ExportarExcel a un libro guardado (la interacción guionada no lo abre).
void BM_ExportarExcel(benchmark::State& estado)
{
    int i = 0;
    for (auto _ : estado) {
        const QString ruta = QDir(g_carpeta).filePath(QStringLiteral("ventas_%1.xlsx").arg(++i));
        // The reply to the message box is queued before the export that will need it, and Limpiar
        // empties the script afterwards so nothing carries over to the next iteration.
        ui::Guion().EsperarMsgBox(ui::vbOK);
        ExportarExcel(QString::fromLatin1(kConsulta), gDBPrincipal->gCnn, ruta);
        estado.PauseTiming();
        // Checked off the clock: a run that left no file is reported as an error instead of
        // counting as a fast export.
        if (!QFile::exists(ruta))
            estado.SkipWithError("no se guardó el libro");
        QFile::remove(ruta);
        ui::Guion().Limpiar();
        estado.ResumeTiming();
    }
    estado.SetItemsProcessed(estado.iterations() * kFilas);
}

// Each repetition is a single full export, so the median comes from five exports per benchmark.
BENCHMARK(BM_Sqlite3Xlsx)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ExportarExcel)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when QApplication is built, so it must be set earlier. A platform
    // already chosen in the environment is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    RegistrarKitEnNucleo();
    vb::RestablecerRegional();
    ui::EstablecerInteraccion(std::make_unique<ui::InteraccionGuionada>());

    demo::BaseTemporal base(demo::BaseTemporal::Principal);
    if (!bench::BaseValida(base))
        return 1;
    g_carpeta = base.Carpeta();
    g_ruta = base.RutaPrincipal();
    // The table is created through a separate connection, closed before the main one opens, and
    // both benchmarks then read the same file.
    CrearTabla(g_ruta);
    if (!bench::AbrirPrincipal(base))
        return 1;

    const auto tiempos = bench::CorrerMedianas(std::vector<char*>(argv, argv + argc));
    const double razon = bench::Razon(tiempos, "BM_ExportarExcel", "BM_Sqlite3Xlsx");
    if (razon >= 0) {
        std::printf("Razon P2: %.2f (objetivo: <= 1.25)\n", razon);
    }
    return 0;
}
