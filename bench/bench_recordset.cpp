// Abrir un recordset del lado del cliente de 100.000 filas y 10 columnas frente a un
// bucle de sqlite3_step que lee las mismas celdas. Imprime la razón entre ambos.
#include "bench/Medianas.h"
#include "bench/Preparacion.h"
#include "platform/ado/Ado.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

// This count sets both the rows inserted and the items reported per iteration, so changing it
// keeps the rows-per-second figures consistent.
constexpr int kFilas = 100000;
const char* kConsulta = "SELECT * FROM ARTICULOS";

QString g_ruta;

void CrearBase(const QString& ruta)
{
    // The INSERT names no columns, so parameters 1 to 10 must follow the column order of the
    // CREATE TABLE; moving a column means renumbering the binds below.
    bench::LoteSqlite lote(ruta, "INSERT INTO ARTICULOS VALUES (?,?,?,?,?,?,?,?,?,?)",
                           "CREATE TABLE ARTICULOS (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(20),"
                           " DESCRIPCION VARCHAR(60), PRECIO MONEY, CANTIDAD INT, FECHA DATETIME, ACTIVO BIT,"
                           " PESO FLOAT, RUBRO CHAR(4), NOTAS NVARCHAR(40));");
    sqlite3_stmt* st = lote.st;
    for (int i = 1; i <= kFilas; ++i) {
        char codigo[32], descripcion[80], fecha[32], notas[64];
        std::snprintf(codigo, sizeof codigo, "%010d", i);
        std::snprintf(descripcion, sizeof descripcion, "Articulo de prueba numero %d", i);
        // Days stop at 28 so that the date exists in every month. For i = 100000 the remainders
        // are 4, 12 and 40, which gives 2024-05-13 10:40:00.
        std::snprintf(fecha, sizeof fecha, "2024-%02d-%02d 10:%02d:00", 1 + i % 12, 1 + i % 28, i % 60);
        std::snprintf(notas, sizeof notas, "Nota %d", i % 1000);
        sqlite3_bind_int(st, 1, i);
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because these buffers last for a
        // single turn of the loop. The literal bound to column 9 outlives the statement, so
        // SQLITE_STATIC avoids that copy.
        sqlite3_bind_text(st, 2, codigo, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, descripcion, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, i * 1.25);
        sqlite3_bind_int(st, 5, i % 500);
        sqlite3_bind_text(st, 6, fecha, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 7, i % 2);
        sqlite3_bind_double(st, 8, i / 3.0);
        sqlite3_bind_text(st, 9, "RB01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 10, notas, -1, SQLITE_TRANSIENT);
        lote.Insertar();
    }
    lote.Confirmar();
}

// Lectura directa: cada celda con la función de su clase. La base se abre como la abre el
// proveedor (sin mutex por llamada), para no cargarle al bucle un costo que el recordset no tiene.
void BM_Sqlite3Step(benchmark::State& estado)
{
    sqlite3* db = bench::AbrirComoProveedor(g_ruta);
    for (auto _ : estado) {
        sqlite3_stmt* st = nullptr;
        // Preparing inside the loop charges each iteration for compiling the query, just as the
        // other benchmark reopens its recordset every time.
        sqlite3_prepare_v2(db, kConsulta, -1, &st, nullptr);
        long long suma = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 10; ++c) {
                // The class belongs to the stored value, not to the column. PRECIO has numeric
                // affinity, so 1.25 (i = 1) arrives as a float while 5.0 (i = 4) is stored as an
                // integer and takes the first case.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    suma += sqlite3_column_int64(st, c);
                    break;
                case SQLITE_FLOAT:
                    suma += (long long)sqlite3_column_double(st, c);
                    break;
                case SQLITE_TEXT:
                    // Adding the length and the first byte makes the loop use both results: "RB01"
                    // contributes 4 + 82 = 86.
                    suma += sqlite3_column_bytes(st, c) + *sqlite3_column_text(st, c);
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(suma);
    }
    sqlite3_close(db);
    estado.SetItemsProcessed(estado.iterations() * kFilas);
}

void BM_RecordsetCliente(benchmark::State& estado)
{
    auto cn = ado::Connection::Crear();
    // The connection is opened once, outside the timed loop, so only opening, counting and closing
    // the recordset are measured.
    cn->Open("PROVIDER=SQLOLEDB;Server=sqlite;Database=" + g_ruta + ";UId=sa;Pwd=;");
    for (auto _ : estado) {
        ado::Recordset rs;
        rs.Open(kConsulta, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        benchmark::DoNotOptimize(rs.RecordCount());
        rs.Close();
    }
    cn->Close();
    estado.SetItemsProcessed(estado.iterations() * kFilas);
}

BENCHMARK(BM_Sqlite3Step)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RecordsetCliente)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    // The folder is deleted when carpeta is destroyed, so it must outlive the benchmarks, and the
    // table must be filled before they run.
    g_ruta = carpeta.filePath("bench.db");
    CrearBase(g_ruta);

    const auto tiempos = bench::CorrerMedianas(std::vector<char*>(argv, argv + argc));

    const double razon = bench::Razon(tiempos, "BM_RecordsetCliente", "BM_Sqlite3Step");
    // A negative ratio prints nothing. The exit code is 0 either way, so exceeding the target does
    // not fail the run.
    if (razon >= 0)
        std::printf("Razon P3: %.2f (objetivo: <= 1.1)\n", razon);
    return 0;
}
