// Ventas de un cliente desde una fecha (la consulta 0101) sobre 200.000 ventas y 20.000 clientes:
// el texto de SQL Server con la fecha como la escribe el usuario, por un recordset del proveedor,
// frente a un bucle de sqlite3_step con la misma consulta y la fecha en ISO. Imprime la razón.
#include "bench/Medianas.h"
#include "bench/Preparacion.h"
#include "platform/ado/Ado.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kVentas = 200000;
constexpr int kClientes = 20000;

const char* kSqlServer = "SELECT [Fecha], [Cod], [Comprobante], [Codigo], [Cliente], [Importe]\r\n"
                         "FROM VT_VENTAS with(nolock)\r\n"
                         "WHERE 1 = 1\r\n"
                         " AND Fecha >= '01/06/2026'\r\n"
                         " AND Codigo = '00012'\r\n"
                         "  order by Fecha ";
const char* kSqlite = "SELECT Fecha, Cod, Comprobante, Codigo, Cliente, Importe FROM VT_VENTAS"
                      " WHERE 1 = 1 AND Fecha >= '2026-06-01' AND Codigo = '00012' ORDER BY Fecha";

QString g_ruta;

void CrearBase(const QString& ruta)
{
    bench::LoteSqlite lote(ruta, "INSERT INTO VT_VENTAS VALUES (?,?,?,?,?,?)",
                           "CREATE TABLE VT_VENTAS (Fecha DATETIME, Cod VARCHAR(4), Comprobante VARCHAR(13),"
                           " Codigo VARCHAR(10), Cliente VARCHAR(60), Importe MONEY);");
    sqlite3_stmt* st = lote.st;
    for (int i = 0; i < kVentas; ++i) {
        // Seis años de ventas, con la hora del comprobante; algunas sin hora.
        const int dia = i % 2190;
        const int anio = 2021 + dia / 365, diaDelAnio = dia % 365;
        const int mes = 1 + diaDelAnio / 31 % 12, diaDelMes = 1 + diaDelAnio % 28;
        char fecha[32], comprobante[16], codigo[16], cliente[64];
        if (i % 10 == 0)
            std::snprintf(fecha, sizeof fecha, "%04d-%02d-%02d", anio, mes, diaDelMes);
        else
            std::snprintf(fecha, sizeof fecha, "%04d-%02d-%02d %02d:%02d:%02d", anio, mes, diaDelMes, 8 + i % 12,
                          i % 60, (i * 7) % 60);
        std::snprintf(comprobante, sizeof comprobante, "0001-%08d", i);
        std::snprintf(codigo, sizeof codigo, "%05d", i % kClientes);
        std::snprintf(cliente, sizeof cliente, "Cliente numero %d", i % kClientes);
        sqlite3_bind_text(st, 1, fecha, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, i % 7 ? "  FC" : "  NC", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, comprobante, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, codigo, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, cliente, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 6, 100 + i % 997 * 1.25);
        lote.Insertar();
    }
    lote.Confirmar();
}

// La misma consulta en sqlite3 solo, leyendo cada celda de cada fila que vuelve.
void BM_Sqlite3FechaIso(benchmark::State& estado)
{
    sqlite3* db = bench::AbrirComoProveedor(g_ruta);
    long long filas = 0;
    for (auto _ : estado) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kSqlite, -1, &st, nullptr);
        long long suma = 0;
        filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++filas;
            for (int c = 0; c < 6; ++c)
                suma += sqlite3_column_bytes(st, c);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(suma);
    }
    sqlite3_close(db);
    estado.counters["filas"] = double(filas);
}

void BM_ProveedorFechaDelUsuario(benchmark::State& estado)
{
    auto cn = ado::Connection::Crear();
    cn->Open("PROVIDER=SQLOLEDB;Server=sqlite;Database=" + g_ruta + ";UId=sa;Pwd=;");
    long filas = 0;
    for (auto _ : estado) {
        ado::Recordset rs;
        rs.Open(kSqlServer, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        filas = rs.RecordCount();
        benchmark::DoNotOptimize(filas);
        rs.Close();
    }
    cn->Close();
    estado.counters["filas"] = double(filas);
}

BENCHMARK(BM_Sqlite3FechaIso)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProveedorFechaDelUsuario)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Como en un escritorio común: sin TZ, la hora local sale de /etc/localtime.
    qunsetenv("TZ");
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    g_ruta = carpeta.filePath("ventas.db");
    CrearBase(g_ruta);

    const auto tiempos = bench::CorrerMedianas(std::vector<char*>(argv, argv + argc));

    const double razon = bench::Razon(tiempos, "BM_ProveedorFechaDelUsuario", "BM_Sqlite3FechaIso");
    if (razon >= 0)
        std::printf("Razon filtro de fecha: %.2f (objetivo: <= 3)\n", razon);
    return 0;
}
