// Arranque del programa: la página de espera se pide al crear el formulario, la ventana se
// muestra sin esperar al navegador; EJECUTAR recién arrancado muestra su resultado.
#include "tests/workbench/designer/FormularioPrincipal.h"

#include "workbench/designer/EditorSQL.h"
#include "workbench/engine/modHtmlGrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Anota, en el momento en que la ventana se muestra, si el navegador ya tenía la página de espera.
class AlMostrarse : public QObject
{
public:
    AlMostrarse(FrmDervola& frm) : m_frm(frm) { frm.installEventFilter(this); }
    bool mostrada = false;
    bool paginaCargadaAlMostrarse = false;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == &m_frm && evento->type() == QEvent::Show && !mostrada) {
            mostrada = true;
            NavegadorWeb* nav = m_frm.wbGrid();
            paginaCargadaAlMostrarse = nav->ReadyState() == 4 && nav->url().scheme() == QLatin1String("dervola");
        }
        return false;
    }

private:
    FrmDervola& m_frm;
};

QString Titulo(NavegadorWeb* nav)
{
    return nav->EvaluarGuion(QStringLiteral("document.querySelector('h1') ? document.querySelector('h1').textContent : ''"));
}

void Esperar(int milisegundos)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < milisegundos)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// La página de espera es la primera del navegador, pedida al crear el formulario; la carga
// la encuentra en camino y no la vuelve a pedir.
TEST_F(FormularioPrincipal, LaPaginaDeEsperaSePideAlCrearElFormulario)
{
    vb::FijarCommand(Linea(QStringLiteral("ADMIN")));
    FrmDervola f(nullptr, true);
    NavegadorWeb* nav = f.wbGrid();
    QSignalSpy cargas(nav, &QWebEngineView::loadStarted);
    const QString espera = PaginaEspera(QString::fromUtf8("Listo para consultar…"), Programa() + "/IMAGENES/logo.jpg");
    EXPECT_TRUE(nav->DocumentoEs(espera));
    EXPECT_EQ(nav->ReadyState(), 1);

    f.Arrancar();
    ASSERT_TRUE(nav->EsperarCompleto(20000));
    Esperar(300);
    EXPECT_EQ(cargas.count(), 1);
    EXPECT_TRUE(nav->DocumentoEs(espera));
    EXPECT_EQ(Titulo(nav), QString::fromUtf8("Listo para consultar…"));
    EXPECT_EQ(nav->EvaluarGuion(QStringLiteral("document.querySelector('p').textContent")),
              QString::fromUtf8("Usá Ejecutar para ver resultados."));
    EXPECT_TRUE(nav->Silent());
}

// La ventana se muestra sin esperar al navegador: con una carga que no termina, el arranque
// igual muestra el formulario, y la página de espera llega cuando esa carga termina.
TEST_F(FormularioPrincipal, ElArranqueMuestraLaVentanaSinEsperarAlNavegador)
{
    vb::FijarCommand(Linea(QStringLiteral("ADMIN")));
    FrmDervola f(nullptr, true);
    NavegadorWeb* nav = f.wbGrid();
    nav->DocumentoAbrirFlujo();
    AlMostrarse mostrar(f);
    f.Arrancar();

    // La carga quedó hecha (el árbol) y la ventana está a la vista, sin la página todavía.
    EXPECT_GT(f.TreeV->CantidadNodos(), 1);
    EXPECT_TRUE(mostrar.mostrada);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(mostrar.paginaCargadaAlMostrarse);
    EXPECT_FALSE(nav->Quieto());

    nav->DocumentoCerrarFlujo();
    ASSERT_TRUE(nav->EsperarCompleto(20000));
    EXPECT_EQ(Titulo(nav), QString::fromUtf8("Listo para consultar…"));
}

// EJECUTAR apenas arrancado, con la página de espera todavía en camino (cargándose, o
// esperando a que termine otra carga): queda el resultado, y la página de espera no lo tapa
// después.
TEST_F(FormularioPrincipal, EjecutarApenasArrancadoMuestraElResultado)
{
    for (const bool otraCarga : {false, true}) {
        SCOPED_TRACE(otraCarga);
        vb::FijarCommand(Linea(QStringLiteral("ADMIN")));
        FrmDervola f(nullptr, true);
        NavegadorWeb* nav = f.wbGrid();
        if (otraCarga) {
            nav->DocumentoAbrirFlujo();
            QTimer::singleShot(300, nav, [nav] { nav->DocumentoCerrarFlujo(); });
        }
        f.Arrancar();

        f.TextoScript(QStringLiteral("SELECT CLAVE, GRUPO FROM V_TA_SCRIPT WHERE CLAVE = '0101'"));
        f.UtilVex1_click(QStringLiteral("EJECUTAR"));
        EXPECT_TRUE(ui::Guion().Cajas().empty());
        ASSERT_TRUE(nav->EsperarCompleto(20000));
        const QString celdas = QStringLiteral("Array.from(document.querySelectorAll('tbody td')).map(c => c.textContent.trim()).join('|')");
        EXPECT_EQ(nav->EvaluarGuion(celdas), QStringLiteral("0101|Ventas por cliente"));
        EXPECT_EQ(Titulo(nav), QString());

        Esperar(500);
        EXPECT_EQ(nav->EvaluarGuion(celdas), QStringLiteral("0101|Ventas por cliente"));
        EXPECT_EQ(Titulo(nav), QString());
    }
}

} // namespace
