// Una tecla en el control de búsqueda de códigos sobre V_MA_ARTICULOS con 100.000 artículos:
// desde el cambio del texto hasta la lista llena, a lo largo de una secuencia de tipeo, frente a
// sqlite3 solo corriendo, sobre la misma base, la misma sentencia que el control manda en esa
// tecla (la que arma el control, ya traducida por el proveedor). Antes de medir se comprueba una
// vez que la lista del control tiene las filas de esa sentencia.
#include "bench/Medianas.h"
#include "bench/Preparacion.h"
#include "codesearch/BusquedaCodigo.h"
#include "demo/BaseDemo.h"
#include "platform/ado/sqlite/TraductorSQL.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kArticulos = 100000;

const char* const kProductos[] = {"ACEITE", "ARROZ", "AZUCAR", "CAFE", "FIDEOS", "GALLETITAS", "HARINA",
                                  "LECHE", "MERMELADA", "POLENTA", "SAL", "TE", "VINAGRE", "YERBA"};
const char* const kMarcas[] = {"ROSAMONTE", "TARAGUI", "CBSE", "AMANDA", "LA MERCED", "UNION", "PIPORE",
                               "CANARIAS", "NOBLEZA", "MAÑANITA"};
const char* const kMedidas[] = {"250 G", "500 G", "1 KG", "2 KG"};

const QStringList& Secuencia()
{
    static const QStringList s = {
        QStringLiteral("Y"),           QStringLiteral("YE"),           QStringLiteral("YER"),
        QStringLiteral("YERB"),        QStringLiteral("YERBA"),        QStringLiteral("YERBA "),
        QStringLiteral("YERBA R"),     QStringLiteral("YERBA RO"),     QStringLiteral("YERBA ROS"),
        QStringLiteral("YERBA ROSA"),  QStringLiteral("YERBA ROSAM"),  QStringLiteral("YERBA ROSAMONTE 5"),
        QStringLiteral("YERBA ROSAMONTE 500 G 9"), QStringLiteral("YERBA ROSAMONTE 500 G 99"),
        QStringLiteral("YERBA ROSAMONTE 500 G 998"), QStringLiteral("YERBA ROSAMONTE 500 G 9983"),
    };
    return s;
}

QString g_ruta;
codesearch::BusquedaCodigo* g_control = nullptr;
std::vector<double> g_tecla;
std::vector<double> g_sentencia;
std::vector<QByteArray> g_sentencias; // la de cada tecla de la secuencia, en el SQL de sqlite3

bool CargarArticulos(const QString& ruta)
{
    bench::LoteSqlite lote(ruta, "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, Suspendido) VALUES (?, ?, 0)");
    if (!lote.Abierto())
        return false;
    sqlite3_stmt* st = lote.st;
    const int productos = int(std::size(kProductos));
    for (int i = 1; i <= kArticulos; ++i) {
        const QString codigo = QStringLiteral("%1").arg(1000 + i, 25);
        const QString descripcion = QStringLiteral("%1 %2 %3 %4")
                                        .arg(QString::fromUtf8(kProductos[i % productos]),
                                             QString::fromUtf8(kMarcas[(i / productos) % std::size(kMarcas)]),
                                             QString::fromUtf8(kMedidas[(i / 7) % std::size(kMedidas)]))
                                        .arg(i, 5, 10, QLatin1Char('0'));
        const QByteArray c = codigo.toUtf8();
        const QByteArray d = descripcion.toUtf8();
        sqlite3_bind_text(st, 1, c.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, d.constData(), -1, SQLITE_TRANSIENT);
        if (!lote.Insertar())
            return false;
    }
    return lote.Confirmar("ANALYZE;");
}

// sqlite3 solo, con la base abierta como la abre el proveedor (también la lectura por memoria
// mapeada) pero sin sus funciones: el LIKE es el de SQLite.
sqlite3* AbrirDesnuda()
{
    sqlite3* db = bench::AbrirComoProveedor(g_ruta);
    sqlite3_exec(db, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    return db;
}

// La sentencia que el control manda para el texto, como la ejecuta el proveedor.
QByteArray SentenciaSqlite(const QString& texto)
{
    const ado::sqlite::SentenciaTraducida t = ado::sqlite::TraducirSentencia(g_control->SentenciaBusqueda(texto));
    return t.error.isEmpty() ? t.sql.toUtf8() : QByteArray();
}

// Las filas de la sentencia, con la forma de las filas de la lista.
QStringList Filas(sqlite3* db, const QByteArray& sql)
{
    QStringList filas;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        return filas;
    const QString relleno(50, QLatin1Char(' '));
    while (sqlite3_step(st) == SQLITE_ROW)
        filas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + relleno +
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return filas;
}

QStringList Lista()
{
    QStringList r;
    for (int i = 0; i < g_control->LstBusqueda->count(); ++i)
        r << g_control->LstBusqueda->item(i)->text();
    return r;
}

// Cada iteración es una tecla de la secuencia; el cuadro se vacía (sin medir) al empezar otra vuelta.
void BM_TeclaControl(benchmark::State& estado)
{
    size_t i = 0;
    for (auto _ : estado) {
        const QString& texto = Secuencia().at(int(i % Secuencia().size()));
        if (i % Secuencia().size() == 0)
            g_control->TxtBusqueda->clear();
        const auto inicio = std::chrono::steady_clock::now();
        g_control->TxtBusqueda->setText(texto);
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        benchmark::DoNotOptimize(g_control->LstBusqueda->count());
        estado.SetIterationTime(segundos);
        g_tecla.push_back(segundos * 1000);
        ++i;
    }
}

void BM_SentenciaSqlite3(benchmark::State& estado)
{
    sqlite3* db = AbrirDesnuda();
    size_t i = 0;
    for (auto _ : estado) {
        const QByteArray& sql = g_sentencias.at(i % g_sentencias.size());
        const auto inicio = std::chrono::steady_clock::now();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        long long bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            bytes += sqlite3_column_bytes(st, 0) + sqlite3_column_bytes(st, 1);
        sqlite3_finalize(st);
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        benchmark::DoNotOptimize(bytes);
        estado.SetIterationTime(segundos);
        g_sentencia.push_back(segundos * 1000);
        ++i;
    }
    sqlite3_close(db);
}

// Cinco repeticiones intercaladas de cuatro vueltas a la secuencia.
const int kIteraciones = 16 * 4;
BENCHMARK(BM_TeclaControl)->UseManualTime()->Iterations(kIteraciones)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SentenciaSqlite3)->UseManualTime()->Iterations(kIteraciones)->Repetitions(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::SinVentana();
    QApplication app(argc, argv);
    QTemporaryDir carpeta;
    g_ruta = carpeta.filePath(QStringLiteral("DERVOLA.db"));
    QString error;
    if (!demo::ConstruirBaseDemo(g_ruta, &error) || !CargarArticulos(g_ruta)) {
        std::fprintf(stderr, "no se pudo preparar la base: %s\n", qPrintable(error));
        return 1;
    }

    codesearch::BusquedaCodigo control;
    g_control = &control;
    control.ConnString(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=") + g_ruta + QStringLiteral(";"));
    QString tabla = QStringLiteral("V_MA_ARTICULOS");
    if (!control.BusquedaDisponible(tabla)) {
        std::fprintf(stderr, "el control no acepta V_MA_ARTICULOS\n");
        return 1;
    }
    control.show();

    // Una vez: la lista del control tiene las filas de la sentencia de cada tecla.
    sqlite3* db = AbrirDesnuda();
    for (const QString& texto : Secuencia()) {
        const QByteArray sql = SentenciaSqlite(texto);
        control.TxtBusqueda->setText(texto);
        const QStringList esperadas = Filas(db, sql);
        if (esperadas.isEmpty() || Lista() != esperadas) {
            std::fprintf(stderr, "la lista de \"%s\" no coincide: %lld filas, se esperaban %lld\n", qPrintable(texto),
                         static_cast<long long>(Lista().size()), static_cast<long long>(esperadas.size()));
            return 1;
        }
        g_sentencias.push_back(sql);
    }
    sqlite3_close(db);
    control.TxtBusqueda->clear();

    bench::CorrerMedianas(std::vector<char*>(argv, argv + argc));
    const double m = bench::Mediana(g_tecla);
    const double b = bench::Mediana(g_sentencia);
    std::printf("Busqueda por tecla: mediana %.2f ms, la sentencia en sqlite3 %.2f ms\n", m, b);
    std::printf("Razon P5: %.2f (objetivo: <= 1.1)\n", b > 0 ? m / b : -1.0);
    return 0;
}
