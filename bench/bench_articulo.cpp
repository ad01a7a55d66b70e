// Enter sobre un código de barras en la ventana de alta de artículos, hasta el artículo
// cargado (descripción, precio de la lista, utilidad, descripciones de los códigos), con
// 100.000 artículos y sus precios en la base, y el servicio de información de productos en
// un puerto cerrado de esta máquina. Antes de medir se comprueba una vez la carga.
#include "bench/BasePrincipal.h"
#include "bench/Medianas.h"
#include "articles/form/FrmArtAlta.h"
#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "demo/BaseDemo.h"
#include "lookup/RegistroConsultas.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/vb/Regional.h"
#include "uikit/RegistroKit.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kArticulos = 100000;

// Points at the form living on main's stack. Caja and Enter dereference it, so it must be set
// before either is called.
FrmArtAlta* g_form = nullptr;

QString CodigoBarra(int i)
{
    // The number is padded to 10 digits, so every code has 13: i = 1 gives 7790005000001 and i =
    // 100000 gives 7790005100000.
    return QStringLiteral("779%1").arg(5000000 + i, 10, 10, QLatin1Char('0'));
}

int PuertoCerrado()
{
    // Binding with port 0 lets the system pick a free port, getsockname reads which one, and
    // closing the socket leaves nobody listening there, so a connection is refused at once instead
    // of waiting on a network.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof(dir);
    ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof(dir));
    ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo);
    ::close(s);
    return ntohs(dir.sin_port);
}

bool CargarArticulos(const QString& ruta)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(ruta.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // A single transaction covers the 200,000 inserts and the configuration change; committing row
    // by row would make the load far slower.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* art = nullptr;
    sqlite3_stmt* pre = nullptr;
    // Only code, barcode and description vary. Cost 900, price 1500 and rate 21 are the same for
    // every article, and main's check of the loaded form depends on them.
    sqlite3_prepare_v2(db,
                       "INSERT INTO V_MA_ARTICULOS (IdArticulo, CodigoBarra, Descripcion, IdUnidad, idTipo, idRubro, "
                       "Costo, Precio1, TasaIVA, CuentaProveedor) VALUES (?1, ?2, ?3, '  UD', '   2', '   1', 900, 1500, "
                       "21, '2.1.1.001')",
                       -1, &art, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO V_MA_PRECIOS (IDLISTA, IdArticulo, TIPOLISTA, NOMBRE, Precio1) VALUES "
                       "('   1', ?1, 'V', 'LISTA GENERAL', 1500)",
                       -1, &pre, nullptr);
    for (int i = 1; i <= kArticulos; ++i) {
        // Right-aligned to 25 characters: i = 1 is stored as 21 spaces followed by 1001. The
        // barcode gets the same padding, although Enter types it without the spaces.
        const QByteArray codigo = QStringLiteral("%1").arg(1000 + i, 25).toUtf8();
        const QByteArray barra = QStringLiteral("%1").arg(CodigoBarra(i), 25).toUtf8();
        const QByteArray descripcion = QStringLiteral("ARTICULO %1").arg(i).toUtf8();
        sqlite3_bind_text(art, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(art, 2, barra.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(art, 3, descripcion.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(pre, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(art) != SQLITE_DONE || sqlite3_step(pre) != SQLITE_DONE)
            return false;
        // A statement that has been stepped must be reset before new values can be bound to it on
        // the next turn.
        sqlite3_reset(art);
        sqlite3_reset(pre);
    }
    sqlite3_finalize(art);
    sqlite3_finalize(pre);
    const QByteArray servicio =
        QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'http://127.0.0.1:%1' WHERE CLAVE = 'WS_PRODUCTINFO_URL'")
            .arg(PuertoCerrado())
            .toUtf8();
    sqlite3_exec(db, servicio.constData(), nullptr, nullptr, nullptr);
    // The result is true only if both the commit and the ANALYZE succeed, since sqlite3_exec stops
    // at the first error.
    const bool bien = sqlite3_exec(db, "COMMIT; ANALYZE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return bien;
}

QLineEdit* Caja(const char* campo)
{
    // Finds the box through its field name, so callers need no control index. The cast yields null
    // if that control is not a QLineEdit.
    return qobject_cast<QLineEdit*>(
        g_form->txtFields.at(gControles->IndiceDeCampo(QString::fromLatin1(campo), g_form->txtFields)));
}

void Enter(int i)
{
    Caja("Codigo")->setText(CodigoBarra(i));
    int tecla = 13;
    // Calls the key handler directly with code 13, the Enter key, bypassing Qt's event queue. The
    // callers read the loaded fields as soon as it returns.
    g_form->txtFields_KeyDown(8, tecla, 0);
}

void BM_EnterCodigoDeBarras(benchmark::State& estado)
{
    int i = 1;
    for (auto _ : estado) {
        // Jumps around the table in a repeatable order: 1, 7920, 18481. The result stays between 1
        // and 100,000, and the largest product, 791,900,000, fits in an int. Odd and even numbers
        // alternate, so the same article never comes twice in a row.
        i = (i * 7919) % kArticulos + 1;
        Enter(i);
        benchmark::DoNotOptimize(Caja("Descripcion")->text());
    }
}
BENCHMARK(BM_EnterCodigoDeBarras)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Keeps a platform already given by the environment and otherwise uses offscreen; it must run
    // before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    RegistrarKitEnNucleo();
    RegistrarConsultasEnNucleo();
    demo::BaseTemporal base(demo::BaseTemporal::Principal);
    if (!bench::BaseValida(base) || !CargarArticulos(base.RutaPrincipal())) {
        std::fprintf(stderr, "no se pudo preparar la base\n");
        return 1;
    }
    // Fixes the decimal comma regardless of the machine's locale, as the check below compares
    // against 37,74.
    vb::Regional().separadorDecimal = ',';
    vb::Regional().separadorMiles = '.';
    if (!bench::AbrirPrincipal(base))
        return 1;
    // The user, permissions and decimals are set before the form is constructed.
    gDBPrincipal->gEsAdmin = true;
    gEsAdministrador = true;
    gUsuarioSistema = QStringLiteral("ADMIN");
    gSeccionIni = QStringLiteral("EQUIPO|ADMIN");
    gCantidadDecimales = QStringLiteral("2");

    FrmArtAlta form;
    g_form = &form;
    form.show();
    Enter(kArticulos / 2);
    // The expected margin follows from the loaded row: 1500 / 1.21 = 1239.67 without tax, and
    // 1239.67 / 900 = 1.3774, that is 37,74 percent over cost.
    if (Caja("Descripcion")->text() != QStringLiteral("ARTICULO %1").arg(kArticulos / 2) ||
        Caja("Precio")->text() != QStringLiteral("1500") || Caja("Utl_P1")->text() != QStringLiteral("37,74")) {
        std::fprintf(stderr, "el artículo no se cargó: \"%s\" %s %s\n", qPrintable(Caja("Descripcion")->text()),
                     qPrintable(Caja("Precio")->text()), qPrintable(Caja("Utl_P1")->text()));
        return 1;
    }
    // The copy stops before argv's closing null because CorrerMedianas appends its own after any
    // extra option.
    const auto tiempos = bench::CorrerMedianas(std::vector<char*>(argv, argv + argc));
    const auto it = tiempos.find("BM_EnterCodigoDeBarras");
    // Stays at -1 when no median was reported, for instance if a filter argument excluded the
    // benchmark. The 50 ms target is only printed and does not affect the exit code.
    const double m = it == tiempos.end() ? -1 : it->second;
    std::printf("Enter sobre un código de barras: mediana %.2f ms (objetivo: menos de 50 ms)\n", m);
    return 0;
}
