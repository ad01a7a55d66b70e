// Documento en flujo del navegador: la página que llega de a pedazos es la misma que la escrita
// de una vez, su guion corre al completarse, y un flujo vacío o abandonado no cuelga nada.
#include "tests/Soporte.h"
#include "platform/ui/NavegadorWeb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>

namespace {

// La página de resultados con la plantilla de la grilla: enteros, textos con caracteres de
// dos, tres y cuatro bytes, importes con miles y decimales, y el pie de totales.
QByteArray PaginaGrilla(int filas)
{
    QFile f(QStringLiteral(DERVOLA_PLANTILLA_GRILLA));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString pagina = QString::fromLatin1(f.readAll());
    QString cuerpo;
    for (int i = 1; i <= filas; ++i)
        cuerpo += QStringLiteral("<tr><td class=\"num\" data-v=\"%1\">%1</td><td>Ñandú € 😀 nº %1 &lt;&amp;&gt;</td>"
                                 "<td class=\"num\" data-v=\"%1000.25\">%1.000,25</td></tr>")
                      .arg(i);
    pagina.replace(QLatin1String("{{HEADERS}}"), QStringLiteral("<th>ID</th><th>Nombre</th><th>Importe</th>"));
    pagina.replace(QLatin1String("{{ROWS}}"), cuerpo);
    pagina.replace(QLatin1String("{{FOOT}}"),
                   QStringLiteral("<tr><td><b>Total</b></td><td></td><td><b>1.234,00</b></td></tr>"));
    return pagina.toUtf8();
}

class NavegadorFlujo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        nav = std::make_unique<NavegadorWeb>();
        nav->resize(900, 600);
        nav->show();
    }

    QString Guion(const QString& js) { return nav->EvaluarGuion(js); }

    // Espera a que la expresión dé true en la página (atendiendo los eventos).
    bool EsperarQue(const QString& js, int ms = 30000)
    {
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < ms) {
            if (Guion(QStringLiteral("String(!!(") + js + QStringLiteral("))")) == u"true")
                return true;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return false;
    }

    // Escribe los bytes en pedazos del tamaño dado, atendiendo los eventos cada tanto.
    void Escribir(const QByteArray& bytes, qsizetype pedazo)
    {
        for (qsizetype desde = 0, n = 0; desde < bytes.size(); desde += pedazo, ++n) {
            nav->DocumentoEscribirFlujo(QByteArrayView(bytes).sliced(desde, qMin(pedazo, bytes.size() - desde)));
            if (n % 64 == 0)
                QApplication::processEvents();
        }
    }

    QString Documento() { return Guion(QStringLiteral("document.documentElement.outerHTML")); }

    std::unique_ptr<NavegadorWeb> nav;
};

const QString kTabla = QStringLiteral("document.getElementById('t')");

TEST_F(NavegadorFlujo, LaPaginaEnPedazosEsLaMismaQueEscritaDeUnaVez)
{
    const QByteArray pagina = PaginaGrilla(400);
    nav->DocumentoAbrir();
    nav->DocumentoEscribir(QString::fromUtf8(pagina));
    nav->DocumentoCerrar();
    ASSERT_TRUE(nav->EsperarCompleto(30000));
    const QString entera = Documento();
    ASSERT_TRUE(entera.contains(QStringLiteral("Ñandú € 😀 nº 400 &lt;&amp;&gt;")));

    // 7 bytes parten los caracteres de dos, tres y cuatro bytes; 60.000, los tramos del productor.
    for (const qsizetype pedazo : {qsizetype(7), qsizetype(60000)}) {
        SCOPED_TRACE(pedazo);
        nav->DocumentoAbrirFlujo();
        Escribir(pagina, pedazo);
        QApplication::processEvents();
        EXPECT_EQ(nav->ReadyState(), 1) << "sin cerrar el flujo la página no está completa";
        nav->DocumentoCerrarFlujo();
        ASSERT_TRUE(nav->EsperarCompleto(30000));
        EXPECT_EQ(Documento(), entera);
        EXPECT_EQ(Guion(kTabla + QStringLiteral(".tBodies[0].rows.length + ''")), "400");
        EXPECT_EQ(Guion(kTabla + QStringLiteral(".tFoot.rows[0].textContent")), "Total1.234,00");
    }
}

TEST_F(NavegadorFlujo, MientrasLlegaLaTablaEsFijaConLasPrimerasFilasYAlCompletarseQuedaComoLaDejaSuGuion)
{
    const QByteArray pagina = PaginaGrilla(3000);
    const qsizetype mitad = pagina.indexOf("<tr><td class=\"num\" data-v=\"2000\">");
    ASSERT_GT(mitad, 0);
    nav->DocumentoAbrirFlujo();
    Escribir(pagina.left(mitad), 60000);
    ASSERT_TRUE(EsperarQue(kTabla + QStringLiteral(" && ") + kTabla + QStringLiteral(".tBodies[0].rows.length >= 1999")));
    // Anchos por la muestra de 150 filas con la regla del guion de la página, sin tocar el documento.
    EXPECT_EQ(Guion(QStringLiteral("getComputedStyle(") + kTabla + QStringLiteral(").tableLayout")), "fixed");
    EXPECT_EQ(Guion(QStringLiteral("[].map.call(document.adoptedStyleSheets, function (h) { return [].map.call("
                                   "h.cssRules, function (r) { return r.cssText; }).join(' | '); }).join()")),
              "#t { table-layout: fixed; } | #t > tbody > tr:nth-child(n+201) { display: none; }"
              " | #t > thead > tr > th:nth-child(1) { width: 70px; }"
              " | #t > thead > tr > th:nth-child(2) { width: 165px; } | #t > thead > tr > th:nth-child(3) { width: 88px; }");
    EXPECT_EQ(Guion(kTabla + QStringLiteral(".getElementsByTagName('colgroup').length + ''")), "0");
    const QString mostradas = QStringLiteral("[0, 199, 200, 1998].map(function (i) { return getComputedStyle(")
                              + kTabla + QStringLiteral(".tBodies[0].rows[i]).display; }).join()");
    EXPECT_EQ(Guion(mostradas), "table-row,table-row,none,none");
    EXPECT_EQ(nav->ReadyState(), 1);

    nav->DocumentoEscribirFlujo(QByteArrayView(pagina).sliced(mitad));
    nav->DocumentoCerrarFlujo();
    ASSERT_TRUE(nav->EsperarCompleto(30000));
    EXPECT_EQ(Guion(QStringLiteral("getComputedStyle(") + kTabla + QStringLiteral(").tableLayout")), "auto");
    EXPECT_EQ(Guion(QStringLiteral("document.adoptedStyleSheets.length + ''")), "0");
    EXPECT_EQ(Guion(mostradas), "table-row,table-row,table-row,table-row");
    EXPECT_EQ(Guion(QStringLiteral("[].map.call(") + kTabla + QStringLiteral(".tHead.rows[0].cells, function (c) {"
                                                                             " return c.getAttribute('data-t') + ' '"
                                                                             " + c.style.width; }).join()")),
              "n 70px,s 165px,n 88px");
    EXPECT_EQ(Guion(QStringLiteral("[].map.call(") + kTabla + QStringLiteral(".querySelectorAll('col'), function (c) {"
                                                                             " return c.style.width; }).join()")),
              "70px,165px,88px");
    EXPECT_EQ(Guion(kTabla + QStringLiteral(".tBodies[0].rows.length + ''")), "3000");

    // Un clic en una fila la marca y desmarca la anterior.
    Guion(kTabla + QStringLiteral(".tBodies[0].rows[5].cells[1].click()"));
    Guion(kTabla + QStringLiteral(".tBodies[0].rows[2999].cells[0].click()"));
    EXPECT_EQ(Guion(QStringLiteral("[].map.call(") + kTabla + QStringLiteral(".querySelectorAll('tr.sel'), function (f) {"
                                                                             " return f.cells[0].textContent; }).join()")),
              "3000");
}

TEST_F(NavegadorFlujo, UnFlujoVacioTerminaConUnaPaginaVacia)
{
    nav->DocumentoAbrirFlujo();
    nav->DocumentoCerrarFlujo();
    ASSERT_TRUE(nav->EsperarCompleto(30000));
    EXPECT_EQ(nav->ReadyState(), 4);
    EXPECT_EQ(Documento(), "<html><head></head><body></body></html>");
}

TEST_F(NavegadorFlujo, UnFlujoAbandonadoNoCompletaAlSiguienteNiCuelga)
{
    const QByteArray pagina = PaginaGrilla(2000);
    nav->DocumentoAbrirFlujo();
    Escribir(pagina.left(pagina.size() / 2), 60000);
    ASSERT_TRUE(EsperarQue(kTabla + QStringLiteral(" && ") + kTabla + QStringLiteral(".tBodies[0].rows.length > 100")));

    // Otro documento antes de cerrar: el anterior termina y el nuevo sigue cargando hasta su cierre.
    nav->DocumentoAbrirFlujo();
    nav->DocumentoEscribirFlujo("<p>segunda</p>");
    EXPECT_FALSE(nav->EsperarCompleto(1500));
    EXPECT_EQ(nav->ReadyState(), 1);
    nav->DocumentoEscribirFlujo("<p>fin</p>");
    nav->DocumentoCerrarFlujo();
    ASSERT_TRUE(nav->EsperarCompleto(30000));
    EXPECT_EQ(Guion(QStringLiteral("document.body.innerHTML")), "<p>segunda</p><p>fin</p>");

    // Uno abandonado por una página escrita de una vez, y otro por el cierre del navegador.
    nav->DocumentoAbrirFlujo();
    nav->DocumentoEscribirFlujo(pagina.left(5000));
    nav->DocumentoAbrir();
    nav->DocumentoEscribir(QStringLiteral("<p>entera</p>"));
    nav->DocumentoCerrar();
    ASSERT_TRUE(nav->EsperarCompleto(30000));
    EXPECT_EQ(Guion(QStringLiteral("document.body.innerHTML")), "<p>entera</p>");
    nav->DocumentoAbrirFlujo();
    nav->DocumentoEscribirFlujo(pagina.left(5000));
    QApplication::processEvents();
    nav.reset();
    QApplication::processEvents();
}

// El fin de la carga reemplazada (una página escrita de una vez o un flujo con todos sus bytes,
// los dos cargando todavía) no da por completo al documento que la reemplazó. La prueba espera
// lo que mira, no un tiempo: que la carga anterior haya empezado antes de reemplazarla, y que el
// documento nuevo ya se vea (la anterior quedó atrás) mientras su flujo sigue abierto.
TEST_F(NavegadorFlujo, ElFinDeUnaCargaReemplazadaNoCompletaAlDocumentoNuevo)
{
    const QByteArray pagina = PaginaGrilla(20000);
    const std::function<void()> anteriores[] = {
        [&] {
            nav->DocumentoAbrir();
            nav->DocumentoEscribir(QString::fromUtf8(pagina));
            nav->DocumentoCerrar();
        },
        [&] {
            nav->DocumentoAbrirFlujo();
            nav->DocumentoEscribirFlujo(pagina);
        },
    };
    // Cargas de la página en el orden en que llegan.
    QList<QWebEngineLoadingInfo> cargas;
    QObject::connect(nav->page(), &QWebEnginePage::loadingChanged, nav.get(),
                     [&](const QWebEngineLoadingInfo& info) { cargas << info; });
    const auto termino = [&](const QUrl& direccion) {
        return std::any_of(cargas.cbegin(), cargas.cend(), [&](const QWebEngineLoadingInfo& c) {
            return c.url() == direccion && c.status() != QWebEngineLoadingInfo::LoadStartedStatus;
        });
    };
    const QString nuevaVisible = QStringLiteral("document.body && document.body.innerHTML == '<p>nueva</p>'");
    for (size_t i = 0; i < std::size(anteriores); ++i) {
        SCOPED_TRACE(i);
        cargas.clear();
        anteriores[i]();
        QElapsedTimer reloj;
        reloj.start();
        while (cargas.isEmpty() && reloj.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(cargas.isEmpty()) << "la carga anterior no empezó";
        ASSERT_EQ(cargas.first().status(), QWebEngineLoadingInfo::LoadStartedStatus);
        const QUrl anterior = cargas.first().url();
        if (termino(anterior)) {
            // Una página de 20.000 filas no termina antes de volver aquí; si pasara, no hay
            // carga que reemplazar y el caso no dice nada.
            std::printf("la carga anterior terminó antes de reemplazarla\n");
            continue;
        }

        nav->DocumentoAbrirFlujo();
        nav->DocumentoEscribirFlujo("<p>nueva</p>");
        ASSERT_TRUE(EsperarQue(nuevaVisible));
        EXPECT_EQ(nav->ReadyState(), 1);
        EXPECT_FALSE(nav->EsperarCompleto(0));
        nav->DocumentoCerrarFlujo();
        ASSERT_TRUE(nav->EsperarCompleto(30000));
        EXPECT_EQ(Guion(QStringLiteral("document.body.innerHTML")), "<p>nueva</p>");
    }
}

} // namespace

namespace {

// DocumentoEs: la página escrita sigue siéndolo mientras carga y cargada, hasta que otra
// navegación (pedida o de la misma página) o un flujo la reemplazan.
TEST_F(NavegadorFlujo, DocumentoEsLaPaginaEscritaHastaQueOtraLaReemplaza)
{
    const QString a = QStringLiteral("<h1>A</h1>");
    auto escribirA = [&] {
        nav->DocumentoAbrir();
        nav->DocumentoEscribir(a);
        nav->DocumentoCerrar();
        EXPECT_TRUE(nav->DocumentoEs(a));
        EXPECT_FALSE(nav->DocumentoEs(QStringLiteral("<h1>B</h1>")));
        EXPECT_TRUE(nav->EsperarCompleto(20000));
        EXPECT_TRUE(nav->DocumentoEs(a));
    };

    escribirA();
    Guion(QStringLiteral("location.href = 'about:blank'; 1"));
    EXPECT_TRUE(EsperarQue(QStringLiteral("location.href == 'about:blank'")));
    EXPECT_FALSE(nav->DocumentoEs(a));

    escribirA();
    nav->Navigate(QStringLiteral("about:blank"));
    EXPECT_FALSE(nav->DocumentoEs(a));

    EXPECT_TRUE(nav->EsperarCompleto(20000));
    escribirA();
    nav->DocumentoAbrirFlujo();
    EXPECT_FALSE(nav->DocumentoEs(a));
    nav->DocumentoCerrarFlujo();
    EXPECT_TRUE(nav->EsperarCompleto(20000));
}

} // namespace
