// Arranque del programa: la ventana se muestra sin esperar al navegador y la página de espera
// llega después; EJECUTAR recién arrancado muestra su resultado.
#include "tests/workbench/designer/FormularioPrincipal.h"

#include "workbench/designer/EditorSQL.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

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

TEST_F(FormularioPrincipal, ElArranqueMuestraLaVentanaAntesQueLaPaginaDeEspera)
{
    vb::FijarCommand(Linea(QStringLiteral("ADMIN")));
    FrmDervola f(nullptr, true);
    AlMostrarse mostrar(f);
    f.Arrancar();

    // La carga quedó hecha (el árbol) y la ventana está a la vista, sin la página todavía.
    EXPECT_GT(f.TreeV->CantidadNodos(), 1);
    EXPECT_TRUE(mostrar.mostrada);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(mostrar.paginaCargadaAlMostrarse);

    // La página de espera llega después, con el logo si está.
    NavegadorWeb* nav = f.wbGrid();
    ASSERT_TRUE(nav->EsperarCompleto(20000));
    EXPECT_EQ(nav->url().scheme(), QStringLiteral("dervola"));
    EXPECT_EQ(Titulo(nav), QString::fromUtf8("Listo para consultar…"));
    EXPECT_EQ(nav->EvaluarGuion(QStringLiteral("document.querySelector('p').textContent")),
              QString::fromUtf8("Usá Ejecutar para ver resultados."));
    EXPECT_TRUE(nav->Silent());
}

// EJECUTAR apenas arrancado, con la página de espera todavía en camino: queda el resultado,
// y la página de espera no lo tapa después.
TEST_F(FormularioPrincipal, EjecutarApenasArrancadoMuestraElResultado)
{
    vb::FijarCommand(Linea(QStringLiteral("ADMIN")));
    FrmDervola f(nullptr, true);
    f.Arrancar();
    NavegadorWeb* nav = f.wbGrid();
    ASSERT_FALSE(nav->ReadyState() == 4 && nav->url().scheme() == QLatin1String("dervola"));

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

} // namespace
