// Entrada más rápida que el programa en el formulario principal: lo escrito de corrido en la
// grilla de parámetros queda en sus celdas y un segundo clic en el árbol durante la carga de la
// consulta no la carga dos veces a la vez.
#include "tests/TecleoRapido.h"
#include "tests/workbench/designer/DisenadorConsultas.h"

#include "platform/ui/MSHFlexGrid.h"
#include "platform/ui/NavegadorWeb.h"
#include "workbench/engine/modHtmlGrid.h"
#include "tests/database/ProveedorGrabador.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

class EntradaRapida : public DisenadorConsultas
{
protected:
    FrmDervolaPrueba& Mostrada()
    {
        FrmDervolaPrueba& f = Cargar();
        f.show();
        HastaQuieto();
        return f;
    }
    // Tab (o Shift+Tab) en la ventana, como la deja el sistema de ventanas.
    static void PostearTab(QWidget* ventana, bool atras = false)
    {
        const Qt::KeyboardModifiers mods = atras ? Qt::ShiftModifier : Qt::NoModifier;
        const int tecla = atras ? int(Qt::Key_Backtab) : int(Qt::Key_Tab);
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(ventana->windowHandle(), new QKeyEvent(tipo, tecla, mods, QStringLiteral("\t")));
        HastaQuieto();
    }
    // Recién mostrada: la activación que pidió la ventana al mostrarse todavía no llegó (sin
    // gestor de ventanas llega recién con el primer clic, y después de él).
    FrmDervolaPrueba& MostradaSinActivar()
    {
        FrmDervolaPrueba& f = Cargar();
        f.show();
        return f;
    }
    // Clic del sistema de ventanas en ese punto del control, entregado ya, antes de lo que el
    // sistema dejó en la cola (la activación); después corre el bucle.
    static void ClicAntesDeLaActivacion(QWidget* control, QPoint punto)
    {
        QWidget* ventana = control->window();
        QTest::mouseClick(ventana->windowHandle(), Qt::LeftButton, Qt::NoModifier, control->mapTo(ventana, punto));
        HastaQuieto();
    }
    static QStringList Parametros(const FrmDervola& f)
    {
        QStringList filas;
        for (int r = 1; r < f.GridParametros->Rows(); ++r)
            filas << f.GridParametros->TextMatrix(r, 0) + u'|' + f.GridParametros->TextMatrix(r, 2);
        return filas;
    }
};

TEST_F(EntradaRapida, LoEscritoDeCorridoEnLaGrillaDeParametrosQuedaEnSusCeldas)
{
    FrmDervolaPrueba& f = Mostrada();
    ClicNodo(QStringLiteral("0101"));
    HastaQuieto();
    ASSERT_EQ(Parametros(f), QStringList({"Fecha|", "Codigo|"}));
    ASSERT_EQ(f.focusWidget(), f.GridParametros);
    ASSERT_EQ(f.GridParametros->Row(), 1);
    ASSERT_EQ(f.GridParametros->Col(), 2);

    // Una letra no abre la celda de la fecha; el valor, Enter, el código y Enter, todo en la cola.
    PostearTecleo(f.windowHandle(), QStringLiteral("x01/11/2026\r00012\r"));
    HastaQuieto();
    EXPECT_EQ(Parametros(f), QStringList({"Fecha|01/11/2026", "Codigo|00012"}));
    EXPECT_TRUE(f.txtEdit->isHidden());
}

TEST_F(EntradaRapida, UnSegundoClicEnElArbolMientrasCargaLaConsultaLlegaDespues)
{
    FrmDervolaPrueba& f = Mostrada();
    gDBPrincipal->gCnn->Close();
    PrepararGrabador();
    AbrirEnGrabador(gDBPrincipal());
    ui::Node* nodo = f.TreeV->NodoPorClave(QStringLiteral("A0101"));
    f.TreeV->scrollToItem(nodo);
    HastaQuieto();
    const QPoint centro = f.TreeV->visualItemRect(nodo).center();
    // El segundo clic llega mientras la carga lee las filas de los parámetros para la grilla
    // (la segunda lectura de esas filas).
    const QString filasParametros = QStringLiteral("FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = 2 AND ESPARAMETRO = 1");
    int lecturas = 0;
    bool segundo = false;
    Grabador().antesDeEjecutar = [&](const QString& texto) {
        if (!segundo && texto.contains(filasParametros) && ++lecturas == 2) {
            segundo = true;
            PostearClic(f.TreeV->viewport(), centro);
        }
    };
    PostearClic(f.TreeV->viewport(), centro);
    HastaQuieto();
    Grabador().antesDeEjecutar = nullptr;
    ASSERT_TRUE(segundo);
    // Dos cargas enteras, una después de la otra: las mismas lecturas, dos veces seguidas.
    const QStringList& textos = Grabador().textos;
    ASSERT_EQ(textos.size() % 2, 0);
    EXPECT_EQ(textos.mid(0, textos.size() / 2), textos.mid(textos.size() / 2));
    EXPECT_EQ(f.TreeV->SelectedItem()->Key(), "A0101");
    EXPECT_EQ(Parametros(f), QStringList({"Fecha|", "Codigo|"}));
}

// La consulta cargada con su código y Enter (sin pasar por el árbol): Tab hasta la grilla y lo
// escrito llena el primer parámetro; la fila de títulos queda como está.
TEST_F(EntradaRapida, LaConsultaCargadaPorSuCodigoSeEscribeEnSuPrimerParametro)
{
    FrmDervolaPrueba& f = Mostrada();
    QApplication::setActiveWindow(&f);
    f.txtFields.at(0)->setFocus();
    HastaQuieto();
    PostearTecleo(f.windowHandle(), QStringLiteral("0101\r"));
    HastaQuieto();
    ASSERT_EQ(Parametros(f), QStringList({"Fecha|", "Codigo|"}));
    for (int i = 0; i < 40 && f.focusWidget() != f.GridParametros; ++i)
        PostearTab(&f);
    ASSERT_EQ(f.focusWidget(), f.GridParametros);

    PostearTecleo(f.windowHandle(), QStringLiteral("01/01/2020\r"));
    HastaQuieto();
    EXPECT_EQ(f.GridParametros->TextMatrix(0, 2), QStringLiteral("Valor"));
    EXPECT_EQ(Parametros(f), QStringList({"Fecha|01/01/2020", "Codigo|"}));
}

// Con el foco en el árbol (como al arrancar), un código escrito de corrido y Enter carga la
// consulta: la tecla que lleva el foco a la caja del código también se escribe en ella.
TEST_F(EntradaRapida, UnCodigoEscritoConElFocoEnElArbolLlegaEnteroALaCajaDelCodigo)
{
    FrmDervolaPrueba& f = Mostrada();
    QApplication::setActiveWindow(&f);
    f.TreeV->setFocus();
    HastaQuieto();
    PostearTecleo(f.windowHandle(), QStringLiteral("0101\r"));
    HastaQuieto();
    EXPECT_EQ(f.TextoCaja(0), QStringLiteral("0101"));
    EXPECT_EQ(f.TextoCaja(1), QStringLiteral("Ventas por cliente"));
    EXPECT_EQ(Parametros(f), QStringList({"Fecha|", "Codigo|"}));
}

// Tab y Shift+Tab llevan el foco fuera de la grilla de parámetros, al control siguiente y al
// anterior; con el editor abierto, lo escrito queda antes en su celda.
TEST_F(EntradaRapida, TabYShiftTabSalenDeLaGrillaDeParametros)
{
    FrmDervolaPrueba& f = Mostrada();
    QApplication::setActiveWindow(&f);
    ClicNodo(QStringLiteral("0101"));
    HastaQuieto();
    ASSERT_EQ(f.focusWidget(), f.GridParametros);
    for (const bool atras : {false, true}) {
        SCOPED_TRACE(atras ? "Shift+Tab" : "Tab");
        f.GridParametros->setFocus();
        f.GridParametros->Row(2);
        f.GridParametros->Col(2);
        HastaQuieto();
        PostearTab(&f, atras);
        QWidget* fuera = f.focusWidget();
        EXPECT_NE(fuera, f.GridParametros);
        EXPECT_NE(fuera, f.txtEdit);
        EXPECT_EQ(f.GridParametros->Row(), 2);
        EXPECT_EQ(f.GridParametros->Col(), 2);
        EXPECT_TRUE(f.isAncestorOf(fuera));
        // Tab va al navegador de resultados; Shift+Tab a la barra de solapas (o a su flecha).
        if (atras)
            EXPECT_TRUE(fuera == f.SSTab1->tabBar() || f.SSTab1->tabBar()->isAncestorOf(fuera))
                << fuera->metaObject()->className();
        else
            EXPECT_TRUE(fuera == f.wbGridControl || f.wbGridControl->isAncestorOf(fuera))
                << fuera->metaObject()->className();
        f.GridParametros->setFocus();
        HastaQuieto();

        // Con el editor abierto.
        PostearTecleo(f.windowHandle(), atras ? QStringLiteral("00034") : QStringLiteral("00012"));
        HastaQuieto();
        ASSERT_FALSE(f.txtEdit->isHidden());
        PostearTab(&f, atras);
        EXPECT_EQ(f.focusWidget(), fuera);
        EXPECT_TRUE(f.txtEdit->isHidden());
        EXPECT_EQ(Parametros(f), QStringList({"Fecha|", atras ? "Codigo|00034" : "Codigo|00012"}));
    }

    // En la grilla de las tablas de consulta, con el combo abierto: lo escrito queda en la celda.
    f.SSTab1->setCurrentIndex(3);
    HastaQuieto();
    ASSERT_EQ(f.focusWidget(), f.GridTConsultas);
    f.GridTConsultas->Row(2);
    f.GridTConsultas->Col(1);
    PostearTecleo(f.windowHandle(), QStringLiteral("VT_CLIENTES"));
    HastaQuieto();
    ASSERT_FALSE(f.cboTyC->isHidden());
    PostearTab(&f);
    EXPECT_TRUE(f.cboTyC->isHidden());
    EXPECT_NE(f.focusWidget(), f.GridTConsultas);
    EXPECT_NE(f.focusWidget(), f.cboTyC);
    EXPECT_EQ(f.GridTConsultas->TextMatrix(2, 1), QStringLiteral("VT_CLIENTES"));
}

// Del navegador de resultados se sale con Tab y Shift+Tab como de cualquier control, también
// cuando el usuario escribe de corrido: la tecla que sigue llega al control donde quedó el foco.
TEST_F(EntradaRapida, TabYShiftTabSalenDelNavegadorDeResultadosSinPerderLoQueSigue)
{
    FrmDervolaPrueba& f = Mostrada();
    QApplication::setActiveWindow(&f);
    ClicNodo(QStringLiteral("0101"));
    HastaQuieto();
    // Una página de resultados en el navegador.
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM VT_VENTAS"), rs, nullptr, ado::adOpenForwardOnly,
                                 ado::adLockReadOnly);
    f.wbGridControl->DocumentoAbrir();
    f.wbGridControl->DocumentoEscribir(ArmarGrillaHtml(rs, PlantillaGrid(), 100, QString(), QString()));
    f.wbGridControl->DocumentoCerrar();
    ASSERT_TRUE(f.wbGridControl->EsperarCompleto(10000));
    ASSERT_EQ(f.TreeV->SelectedItem()->Key(), "A0101");
    const auto postear = [&](int tecla, Qt::KeyboardModifiers mods, const QString& texto) {
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(f.windowHandle(), new QKeyEvent(tipo, tecla, mods, texto));
    };

    // Desde la grilla: Tab entra en el navegador, Tab sale al árbol y la flecha mueve el árbol.
    f.GridParametros->setFocus();
    HastaQuieto();
    postear(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    postear(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    postear(Qt::Key_Down, Qt::NoModifier, QString());
    HastaQuieto();
    EXPECT_EQ(f.focusWidget(), f.TreeV);
    EXPECT_EQ(f.TreeV->currentItem()->text(0), QStringLiteral("0102 - Ventas por vendedor"));

    // Desde el árbol, hacia atrás: el navegador y después la grilla, que recibe lo escrito.
    f.TreeV->setFocus();
    f.GridParametros->Row(2);
    f.GridParametros->Col(2);
    HastaQuieto();
    postear(Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t"));
    postear(Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t"));
    PostearTecleo(f.windowHandle(), QStringLiteral("00012\r"));
    HastaQuieto();
    EXPECT_EQ(f.focusWidget(), f.GridParametros);
    EXPECT_EQ(Parametros(f), QStringList({"Fecha|", "Codigo|00012"}));
}

// El primer clic en el árbol llega antes que la primera activación de la ventana: carga la
// consulta como cualquier otro clic, y la activación no la pisa.
TEST_F(EntradaRapida, ElPrimerClicEnElArbolAntesDeActivarseLaVentanaCargaLaConsulta)
{
    FrmDervolaPrueba& f = MostradaSinActivar();
    ASSERT_FALSE(f.isActiveWindow());
    ASSERT_EQ(f.TreeV->SelectedItem(), nullptr);
    ui::Node* nodo = f.TreeV->NodoPorClave(QStringLiteral("A04"));
    ClicAntesDeLaActivacion(f.TreeV->viewport(), f.TreeV->visualItemRect(nodo).center());
    ASSERT_TRUE(f.isActiveWindow());
    EXPECT_EQ(f.TextoCaja(0), QStringLiteral("04"));
    EXPECT_EQ(f.TextoCaja(1), QStringLiteral("Clientes activos"));
    EXPECT_EQ(f.TextoCaja(2), QStringLiteral("Clientes no dados de baja"));
    ASSERT_NE(f.TreeV->SelectedItem(), nullptr);
    EXPECT_EQ(f.TreeV->SelectedItem()->Key(), QStringLiteral("A04"));
    EXPECT_EQ(f.focusWidget(), f.GridParametros);
}

// El primer clic, en la caja del código, también antes de la activación: lo que se escribe
// después entra entero en la caja.
TEST_F(EntradaRapida, LoEscritoTrasElPrimerClicAntesDeActivarseLaVentanaNoSePierde)
{
    FrmDervolaPrueba& f = MostradaSinActivar();
    ASSERT_FALSE(f.isActiveWindow());
    QWidget* codigo = f.txtFields.at(0);
    ClicAntesDeLaActivacion(codigo, codigo->rect().center());
    ASSERT_TRUE(f.isActiveWindow());
    EXPECT_EQ(f.focusWidget(), codigo);
    PostearTecleo(f.windowHandle(), QStringLiteral("04\r"));
    HastaQuieto();
    EXPECT_EQ(f.TextoCaja(0), QStringLiteral("04"));
    EXPECT_EQ(f.TextoCaja(1), QStringLiteral("Clientes activos"));
    ASSERT_NE(f.TreeV->SelectedItem(), nullptr);
    EXPECT_EQ(f.TreeV->SelectedItem()->Key(), QStringLiteral("A04"));
}

} // namespace
