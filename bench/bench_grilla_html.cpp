// Página de resultados de EJECUTAR sobre 50.000 filas y 10 columnas: el camino de la
// ejecución (recordset del lado del cliente y GenerarGrillaUtf8, con la ventana de progreso
// sin pantalla, las partes unidas en los bytes que se sirven) frente a un bucle de sqlite3 que
// escribe la misma tabla escapada. Imprime la razón entre ambos ("Razon P1"). Después carga
// las páginas de 5.000 y 50.000 filas en el navegador sin ventana y dice cuánto tardan en
// quedar listas y en qué se va el tiempo.
#include "bench/Medianas.h"
#include "bench/BasePrincipal.h"
#include "platform/ado/Ado.h"
#include "platform/ui/NavegadorWeb.h"
#include "platform/vb/Regional.h"
#include "uikit/RegistroKit.h"
#include "workbench/engine/ModEjecutar.h"
#include "workbench/engine/modHtmlGrid.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kFilas = 50000;
const char* kConsulta = "SELECT * FROM GRILLA_PRUEBA";

QString g_ruta;

void CrearTabla(const QString& ruta)
{
    bench::LoteSqlite lote(ruta, "INSERT INTO GRILLA_PRUEBA VALUES (?,?,?,?,?,?,?,?,?,?)",
                           "CREATE TABLE GRILLA_PRUEBA (ID INT PRIMARY KEY, CODIGO VARCHAR(20),"
                           " DESCRIPCION NVARCHAR(60), CANTIDAD INT, PRECIO MONEY, IMPORTE MONEY, PESO FLOAT,"
                           " FECHA DATETIME, RUBRO VARCHAR(20), NOTAS NVARCHAR(40));");
    sqlite3_stmt* st = lote.st;
    for (int i = 1; i <= kFilas; ++i) {
        char codigo[32], descripcion[96], fecha[32], rubro[32], notas[64];
        std::snprintf(codigo, sizeof codigo, "A&%08d", i);
        std::snprintf(descripcion, sizeof descripcion, "Artículo <%d> de \"prueba\" & más", i);
        std::snprintf(fecha, sizeof fecha, "2024-%02d-%02d 10:%02d:00", 1 + i % 12, 1 + i % 28, i % 60);
        std::snprintf(rubro, sizeof rubro, "Rubro %d", i / 1000);
        std::snprintf(notas, sizeof notas, "Nota > %d", i % 1000);
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, codigo, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, descripcion, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, i % 500);
        sqlite3_bind_double(st, 5, (i % 9973) * 1.25);
        if (i % 7 == 0)
            sqlite3_bind_null(st, 6);
        else
            sqlite3_bind_double(st, 6, i * 0.75);
        sqlite3_bind_double(st, 7, i / 3.0);
        if (i % 11 == 0)
            sqlite3_bind_null(st, 8);
        else
            sqlite3_bind_text(st, 8, fecha, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 9, rubro, -1, SQLITE_TRANSIENT);
        if (i % 5 == 0)
            sqlite3_bind_null(st, 10);
        else
            sqlite3_bind_text(st, 10, notas, -1, SQLITE_TRANSIENT);
        lote.Insertar();
    }
    lote.Confirmar();
}

void Escapar(std::string& salida, const unsigned char* texto)
{
    for (const unsigned char* p = texto; *p; ++p) {
        switch (*p) {
        case '&': salida += "&amp;"; break;
        case '<': salida += "&lt;"; break;
        case '>': salida += "&gt;"; break;
        case '"': salida += "&quot;"; break;
        default: salida += char(*p);
        }
    }
}

// La tabla escrita directamente: encabezados, filas escapadas, clase de las columnas
// numéricas y el total de IMPORTE.
void BM_Sqlite3Html(benchmark::State& estado)
{
    sqlite3* db = bench::AbrirComoProveedor(g_ruta);
    for (auto _ : estado) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kConsulta, -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        std::string html = "<table><thead><tr>";
        std::vector<bool> numero(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            html += "<th>";
            Escapar(html, reinterpret_cast<const unsigned char*>(sqlite3_column_name(st, c)));
            html += "</th>";
            const std::string tipo = sqlite3_column_decltype(st, c);
            numero[size_t(c)] = tipo == "INT" || tipo == "MONEY" || tipo == "FLOAT";
        }
        html += "</tr></thead><tbody>";
        double total = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            html += "<tr>";
            for (int c = 0; c < n; ++c) {
                html += numero[size_t(c)] ? "<td class=\"num\">" : "<td>";
                if (c == 5 && sqlite3_column_type(st, c) != SQLITE_NULL)
                    total += sqlite3_column_double(st, c);
                if (const unsigned char* t = sqlite3_column_text(st, c))
                    Escapar(html, t);
                html += "</td>";
            }
            html += "</tr>";
        }
        sqlite3_finalize(st);
        char pie[64];
        std::snprintf(pie, sizeof pie, "</tbody><tfoot><tr><td>%.2f</td></tr></tfoot></table>", total);
        html += pie;
        benchmark::DoNotOptimize(html.data());
    }
    sqlite3_close(db);
    estado.SetItemsProcessed(estado.iterations() * kFilas);
}

// El camino de la ejecución: recordset del lado del cliente en la conexión principal y la página.
QString PaginaDeLaEjecucion(const QString& sql, long maxRows)
{
    ado::Recordset rs;
    rs.CursorLocation(ado::adUseClient);
    rs.Open(sql, gDBPrincipal->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
    QString html = GenerarGrillaHtml(rs, AsegurarPlantillaGrid(), maxRows, QStringLiteral("IMPORTE"), QString());
    rs.Close();
    return html;
}

// El camino de la ejecución en bytes: las partes de GenerarGrillaUtf8 unidas en un QByteArray,
// que es lo que se sirve a la vista.
QByteArray PaginaUtf8DeLaEjecucion(const QString& sql, long maxRows)
{
    ado::Recordset rs;
    rs.CursorLocation(ado::adUseClient);
    rs.Open(sql, gDBPrincipal->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
    QByteArray html;
    GenerarGrillaUtf8(rs, AsegurarPlantillaGrid(), maxRows, QStringLiteral("IMPORTE"), QString(),
                      [&](QByteArrayView parte) { AgregarParte(html, parte); });
    rs.Close();
    return html;
}

void BM_GrillaEjecucion(benchmark::State& estado)
{
    for (auto _ : estado) {
        const QByteArray html = PaginaUtf8DeLaEjecucion(QString::fromLatin1(kConsulta), kMaxFilasPagina);
        benchmark::DoNotOptimize(html.constData());
        estado.counters["bytes"] = double(html.size());
    }
    estado.SetItemsProcessed(estado.iterations() * kFilas);
}

BENCHMARK(BM_Sqlite3Html)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GrillaEjecucion)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);


// La página con el tiempo de cada corrida de la preparación del guion propio (sin forzar
// la distribución: se mide aparte).
QString PaginaMedida(QString html)
{
    html.replace(QStringLiteral("  function preparar() {\r\n    try {"),
                 QStringLiteral("  function preparar() {\r\n    var t0 = performance.now();\r\n    try {"));
    html.replace(QStringLiteral("    } catch (e) {}\r\n  }\r\n"),
                 QStringLiteral("    } catch (e) {}\r\n"
                                "    (window.__guion = window.__guion || []).push(performance.now() - t0);\r\n"
                                "  }\r\n"));
    return html;
}

using bench::Mediana;

double Numero(NavegadorWeb& nav, const QString& expresion)
{
    return nav.EvaluarGuion(QStringLiteral("String(") + expresion + u')', 600000).toDouble();
}

struct Carga
{
    double lista = 0;    // de escribir la página a que el navegador la da por cargada
    double lectura = 0;  // llegada y lectura del HTML (hasta el documento interactivo)
    double cierre = 0;   // del documento interactivo al completo (estilos de toda la tabla)
    double despues = 0;  // del evento load a la página lista (distribución de la tabla)
    double pendiente = 0; // distribución que todavía queda al estar lista
};

// Escribe la página, espera a que esté completa y reparte el tiempo con los del documento.
Carga CargarPagina(NavegadorWeb& nav, const QString& html)
{
    Carga c;
    nav.Navigate(QStringLiteral("about:blank"));
    nav.EsperarCompleto(60000);
    const double inicio = double(QDateTime::currentMSecsSinceEpoch());
    QElapsedTimer reloj;
    reloj.start();
    nav.DocumentoAbrir();
    nav.DocumentoEscribir(html);
    nav.DocumentoCerrar();
    if (!nav.EsperarCompleto(600000))
        return {-1, -1, -1, -1, -1};
    c.lista = double(reloj.nsecsElapsed()) / 1e6;
    const QString n = QStringLiteral("performance.getEntriesByType('navigation')[0]");
    c.lectura = Numero(nav, n + QStringLiteral(".domInteractive"));
    c.cierre = Numero(nav, n + QStringLiteral(".domComplete - ") + n + QStringLiteral(".domInteractive"));
    c.despues = inicio + c.lista - Numero(nav, QStringLiteral("performance.timeOrigin + ") + n + QStringLiteral(".loadEventEnd"));
    c.pendiente = Numero(nav, QStringLiteral("(function () { var a = performance.now();"
                                             " document.body.offsetHeight; return performance.now() - a; })()"));
    return c;
}

// Espera a que la preparación del guion haya corrido dos veces (al completarse y a los 50 ms).
void EsperarGuion(NavegadorWeb& nav)
{
    QElapsedTimer reloj;
    reloj.start();
    while (Numero(nav, QStringLiteral("(window.__guion || []).length")) < 2 && reloj.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void MedirCargas(int repeticiones)
{
    NavegadorWeb nav;
    nav.resize(1200, 800);
    nav.show();
    std::printf("\nCarga de la página en el navegador sin ventana (medianas de %d):\n", repeticiones);
    for (long filas : {5000L, 50000L}) {
        const QString html = PaginaDeLaEjecucion(QString::fromLatin1(kConsulta), filas);
        QString sinGuion = html;
        sinGuion.truncate(sinGuion.indexOf(QLatin1String("<script type='text/javascript'>")));
        const QString medida = PaginaMedida(html);
        std::vector<double> lista, lectura, cierre, despues, pendiente, listaSin, primera, segunda;
        for (int i = 0; i < repeticiones; ++i) {
            const Carga con = CargarPagina(nav, html);
            lista.push_back(con.lista);
            lectura.push_back(con.lectura);
            cierre.push_back(con.cierre);
            despues.push_back(con.despues);
            pendiente.push_back(con.pendiente);
            listaSin.push_back(CargarPagina(nav, sinGuion).lista);
            CargarPagina(nav, medida);
            EsperarGuion(nav);
            primera.push_back(Numero(nav, QStringLiteral("window.__guion[0]")));
            segunda.push_back(Numero(nav, QStringLiteral("window.__guion[1]")));
        }
        std::printf("  %ld filas (%lld caracteres, plazo %d s): lista en %.0f ms (sin el guion: %.0f ms)\n", filas,
                    (long long)html.size(), PlazoPagina(html.size()) / 1000, Mediana(lista), Mediana(listaSin));
        std::printf("    llegada y lectura del HTML %.0f ms, cierre del documento (estilos) %.0f ms,"
                    " del evento load a lista (distribución) %.0f ms, distribución pendiente %.0f ms\n",
                    Mediana(lectura), Mediana(cierre), Mediana(despues), Mediana(pendiente));
        std::printf("    guion propio: %.1f ms al completarse el documento, %.1f ms a los 50 ms\n", Mediana(primera),
                    Mediana(segunda));
    }
}

// Marca, en las páginas en flujo, cuándo quedó pintada la primera pantalla de filas: con las
// filas que llenan la ventana en la tabla, dos cuadros después (el segundo empieza cuando el
// primero ya se presentó).
const char* const kMarcaPrimeraPantalla = R"JS(
(function () {
  if (!/^\?f/.test(location.search)) return;
  var listo = false;
  function mirar() {
    if (listo) return;
    var t = document.getElementById('t');
    var n = Math.ceil(window.innerHeight / 20);
    if (!t || !t.tBodies.length || t.tBodies[0].rows.length < n) return;
    listo = true;
    vigia.disconnect();
    requestAnimationFrame(function () {
      t.tBodies[0].rows[n - 1].getBoundingClientRect();
      requestAnimationFrame(function () { window.__primeraPantalla = performance.timeOrigin + performance.now(); });
    });
  }
  var vigia = new MutationObserver(mirar);
  vigia.observe(document, {childList: true, subtree: true});
})();
)JS";

// Espera (atendiendo los eventos) a lo sumo ms milisegundos.
void Atender(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

QString Evaluar(QWebEnginePage* pagina, const QString& guion)
{
    QString resultado;
    bool listo = false;
    QEventLoop bucle;
    pagina->runJavaScript(guion, [&](const QVariant& v) {
        resultado = v.toString();
        listo = true;
        bucle.quit();
    });
    QTimer::singleShot(600000, &bucle, &QEventLoop::quit);
    if (!listo)
        bucle.exec();
    return resultado;
}

struct Flujo
{
    double armado = 0;         // leer las filas y armar la página (el camino de la ejecución)
    double primeraPantalla = 0; // del principio del flujo a la primera pantalla de filas pintada
    double completa = 0;       // del principio del flujo a la página completa y distribuida
};

// La ejecución tal como corre en el programa: las filas se leen y la página se escribe en el
// navegador mientras se arma (EscribirGrillaEnFlujo), desde antes de abrir el recordset hasta
// la primera pantalla pintada y hasta la página completa y distribuida.
Flujo CargarEnFlujo(NavegadorWeb& nav, double armado)
{
    Flujo f;
    f.armado = armado;
    nav.Navigate(QStringLiteral("about:blank"));
    nav.EsperarCompleto(60000);
    const double inicio = double(QDateTime::currentMSecsSinceEpoch());
    QElapsedTimer reloj;
    reloj.start();
    ado::Recordset rs;
    rs.CursorLocation(ado::adUseClient);
    rs.Open(QString::fromLatin1(kConsulta), gDBPrincipal->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly,
            ado::adCmdUnspecified);
    try {
        EscribirGrillaEnFlujo(&nav, rs, kMaxFilasPagina, QStringLiteral("IMPORTE"), QString());
    } catch (const vb::VbError&) {
        return {armado, -1, -1};
    }
    Numero(nav, QStringLiteral("document.body.offsetHeight"));
    f.completa = double(reloj.nsecsElapsed()) / 1e6;
    const double pintada = Numero(nav, QStringLiteral("window.__primeraPantalla || -1"));
    f.primeraPantalla = pintada < 0 ? -1 : pintada - inicio;
    return f;
}

// Un QWebEngineView sin nada propio que carga de un archivo la tabla sola (sin estilos ni guion)
// hasta tenerla distribuida.
double CargarTablaEstatica(const QString& archivo)
{
    QWebEngineView vista;
    vista.resize(1200, 800);
    vista.show();
    QElapsedTimer reloj;
    QEventLoop bucle;
    QObject::connect(&vista, &QWebEngineView::loadFinished, &bucle, &QEventLoop::quit);
    reloj.start();
    vista.load(QUrl::fromLocalFile(archivo));
    bucle.exec();
    Evaluar(vista.page(), QStringLiteral("String(document.body.offsetHeight)"));
    return double(reloj.nsecsElapsed()) / 1e6;
}

// La página de 50.000 filas en flujo frente al armado de la misma página (primera pantalla) y
// frente a la tabla estática en un navegador pelado (página completa). Devuelve las medianas.
std::pair<double, double> MedirFlujo(int repeticiones)
{
    NavegadorWeb nav;
    nav.resize(1200, 800);
    nav.show();
    QWebEngineScript marca;
    marca.setName(QStringLiteral("primera-pantalla"));
    marca.setWorldId(QWebEngineScript::MainWorld);
    marca.setInjectionPoint(QWebEngineScript::DocumentCreation);
    marca.setRunsOnSubFrames(false);
    marca.setSourceCode(QString::fromUtf8(kMarcaPrimeraPantalla));
    nav.page()->scripts().insert(marca);

    QTemporaryDir carpeta;
    const QString archivo = QDir(carpeta.path()).filePath(QStringLiteral("tabla.html"));
    std::vector<double> armado, primera, completa, estatica, razonPrimera, razonCompleta;
    for (int i = 0; i < repeticiones; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        const QByteArray armada = PaginaUtf8DeLaEjecucion(QString::fromLatin1(kConsulta), kMaxFilasPagina);
        const double tArmado = double(reloj.nsecsElapsed()) / 1e6;
        if (i == 0) {
            const QString html = QString::fromUtf8(armada);
            const qsizetype desde = html.indexOf(QLatin1String("<table"));
            const qsizetype hasta = html.indexOf(QLatin1String("</table>")) + 8;
            QFile f(archivo);
            if (!f.open(QIODevice::WriteOnly) || desde < 0 || hasta < desde)
                return {-1, -1};
            f.write(QStringLiteral("<!doctype html><meta charset='utf-8'>").toUtf8() + html.mid(desde, hasta - desde).toUtf8());
        }
        const Flujo fl = CargarEnFlujo(nav, tArmado);
        const double est = CargarTablaEstatica(archivo);
        armado.push_back(fl.armado);
        primera.push_back(fl.primeraPantalla);
        completa.push_back(fl.completa);
        estatica.push_back(est);
        razonPrimera.push_back(fl.primeraPantalla / fl.armado);
        razonCompleta.push_back(fl.completa / est);
        std::printf("  flujo %d: armado %.0f ms, primera pantalla %.0f ms, completa %.0f ms; tabla estática %.0f ms\n",
                    i + 1, fl.armado, fl.primeraPantalla, fl.completa, est);
        std::fflush(stdout);
    }
    std::printf("Página de %d filas en flujo (medianas de %d): armado %.0f ms, primera pantalla pintada %.0f ms,"
                " completa %.0f ms; tabla estática en un navegador pelado %.0f ms\n",
                kFilas, repeticiones, Mediana(armado), Mediana(primera), Mediana(completa), Mediana(estatica));
    return {Mediana(razonPrimera), Mediana(razonCompleta)};
}

} // namespace

int main(int argc, char** argv)
{
    bench::SinVentana();
    bench::NavegadorSinSandbox();
    RegistrarEsquemaNavegador();
    QApplication app(argc, argv);
    RegistrarKitEnNucleo();
    vb::RestablecerRegional();

    demo::BaseTemporal base(demo::BaseTemporal::Principal);
    if (!bench::BaseValida(base))
        return 1;
    g_ruta = base.RutaPrincipal();
    CrearTabla(g_ruta);
    if (!bench::AbrirPrincipal(base))
        return 1;

    // Sin --cargas=0 también se mide la carga de las páginas en el navegador; sin --flujo=0, la
    // página en flujo (primera pantalla y página completa).
    std::vector<char*> args(argv, argv + argc);
    int cargas = 3, flujo = 3;
    args.erase(std::remove_if(args.begin(), args.end(),
                              [&](const char* a) {
                                  if (std::strncmp(a, "--cargas=", 9) == 0)
                                      cargas = std::atoi(a + 9);
                                  else if (std::strncmp(a, "--flujo=", 8) == 0)
                                      flujo = std::atoi(a + 8);
                                  else
                                      return false;
                                  return true;
                              }),
               args.end());
    const auto tiempos = bench::CorrerMedianas(args);

    if (cargas > 0)
        MedirCargas(cargas);
    std::pair<double, double> razonesFlujo{-1, -1};
    if (flujo > 0)
        razonesFlujo = MedirFlujo(flujo);

    const double razon = bench::Razon(tiempos, "BM_GrillaEjecucion", "BM_Sqlite3Html");
    if (razon >= 0)
        std::printf("Razon P1: %.2f (objetivo: <= 1.5)\n", razon);
    if (razonesFlujo.first >= 0)
        std::printf("Razon P6: %.2f (primera pantalla pintada / leer y armar la página; objetivo: <= 1.5)\n",
                    razonesFlujo.first);
    if (razonesFlujo.second >= 0)
        std::printf("Razon P6 pagina completa: %.2f (página en flujo completa / tabla estática en un navegador"
                    " pelado; objetivo: <= 1.3)\n",
                    razonesFlujo.second);
    return 0;
}
