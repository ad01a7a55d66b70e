// El formulario principal se lee entero: barra con íconos y títulos enteros, etiquetas,
// casillas, opciones y solapas que muestran todo su texto, maximizado aun sin gestor de ventanas.
#include "tests/TextosCortados.h"
#include "tests/workbench/designer/FormularioPrincipal.h"

#include "platform/ui/Conversiones.h"
#include "platform/ui/FormularioVb.h"
#include "uikit/AplicarEstilo.h"
#include "uikit/UtilVexColores.h"
#include "uikit/UtilVexPintor.h"

#include <QGroupBox>
#include <QScreen>
#include <QTabWidget>

namespace {

class TextosEnteros : public FormularioPrincipal
{
protected:
    // Formulario a la vista (fuera de la pantalla) de W x H twips, distribuido como maximizado.
    FrmDervolaPrueba& Mostrado(double W, double H)
    {
        FrmDervolaPrueba& f = SinCarga();
        // La fuente y los colores que pone la carga (Segoe UI de 9 puntos por omisión).
        bool plano = true;
        AplicarEstilo(&f, plano, -1);
        f.setAttribute(Qt::WA_DontShowOnScreen);
        f.show();
        // Sin el gestor de ventanas que la maximice: se distribuye como maximizada en su tamaño.
        f.setWindowState(Qt::WindowNoState);
        f.resize(ui::TwipsAPixeles(W), ui::TwipsAPixeles(H));
        f.Form_Resize();
        EXPECT_EQ(f.Twips(f.UtilVex1).Width, f.AnchoForm());
        return f;
    }

    // Formulario de W x H twips, maximizado y distribuido, y sus textos cortados en cada solapa.
    QStringList CortadosEnCadaSolapa(double W, double H)
    {
        FrmDervolaPrueba& f = Mostrado(W, H);
        QStringList cortados;
        const auto anotar = [&](const QString& donde) {
            for (const QString& c : prueba::TextosCortados(&f))
                if (!cortados.contains(c))
                    cortados << donde + QStringLiteral(": ") + c;
        };
        for (int i = 0; i < f.SSTab1->count(); ++i) {
            f.SSTab1->setCurrentIndex(i);
            if (i != 2) {
                anotar(f.SSTab1->tabText(i));
                continue;
            }
            for (int j = 0; j < f.SSTab2->count(); ++j) {
                f.SSTab2->setCurrentIndex(j);
                anotar(f.SSTab1->tabText(i) + u'/' + f.SSTab2->tabText(j));
            }
        }
        return cortados;
    }
};

TEST_F(TextosEnteros, NingunTextoCortadoEnElTamanoDeDisenoNiEnUnaPantallaGrande)
{
    for (const auto& [W, H] : {std::pair{14415.0, 8685.0}, std::pair{24000.0, 15000.0}}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(W).arg(H).toStdString());
        EXPECT_EQ(CortadosEnCadaSolapa(W, H), QStringList());
    }
}

// Cada ítem a la vista de la barra del formulario: ícono dibujado dentro de su caja y título
// entero debajo, dentro de la barra.
TEST_F(TextosEnteros, BarraConIconosYTitulosEnteros)
{
    FrmDervolaPrueba& f = Mostrado(14415, 8685);
    f.UtilVex1->AddItem(QStringLiteral("EJECUTAR"), QStringLiteral("Ejecutar Consulta"), QStringLiteral("F5 Ejecutar Consulta"));
    f.UtilVex1->AddItem(QStringLiteral("EXCEL"), QStringLiteral("Exportar a Excel"), QStringLiteral("F11 Exportar a Excel"));
    f.UtilVex1->SetItemEnabled(QStringLiteral("BORRAR"), false);
    // Fondo gris neutro: el ícono apagado, gris sobre gris, no tiene color.
    f.UtilVex1->Estilo(2);
    const QImage imagen = f.UtilVex1->grab().toImage();
    const auto& e = f.UtilVex1->Estado();
    const QColor fondo = ui::ColorBGR(e.NormalBackColor);
    const QColor fondoApagado = ui::ColorBGR(utilvex::ShiftColor(e.NormalBackColor, -6));
    QStringList vistos;
    for (int i = 0; i < e.mCount; ++i) {
        if (!e.items[i].mVisible)
            continue;
        vistos << e.items[i].mTag;
        SCOPED_TRACE(e.items[i].mTag.toStdString());
        const auto& l = e.lugares[i];
        ASSERT_TRUE(l.icono.visible);
        const QRect caja = ui::RectTwips(l.icono.r.x(), l.icono.r.y(), l.icono.r.width(), l.icono.r.height())
                               .intersected(imagen.rect());
        const QColor propio = e.items[i].mEnabled ? fondo : fondoApagado;
        int dibujados = 0;
        int coloreados = 0;
        for (int y = caja.top(); y <= caja.bottom(); ++y)
            for (int x = caja.left(); x <= caja.right(); ++x) {
                const QColor c = imagen.pixelColor(x, y);
                if (c != propio) {
                    ++dibujados;
                    if (std::abs(c.red() - c.green()) > 24 || std::abs(c.green() - c.blue()) > 24)
                        ++coloreados;
                }
            }
        EXPECT_GT(dibujados, 100);
        // El ítem apagado dibuja su ícono en gris.
        if (!e.items[i].mEnabled)
            EXPECT_EQ(coloreados, 0);
        EXPECT_EQ(QString(l.texto.texto).replace(QChar(0xA0), u' '), e.items[i].mCaption);
        EXPECT_EQ(f.UtilVex1->Pintor().FitCaption(i, e.items[i].mCaption, l.texto.r.width() - 20), e.items[i].mCaption);
    }
    EXPECT_EQ(vistos, QStringList({"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR",
                                   "EJECUTAR", "EXCEL"}));
    EXPECT_EQ(prueba::TextosCortados(&f), QStringList());
}

// Sin gestor de ventanas nadie agranda la ventana maximizada: toma el área libre de la pantalla.
TEST(VentanaMaximizada, CubreLaPantallaSinGestorDeVentanas)
{
    // Fuera de la pantalla no hay quien atienda el pedido de maximizar, como sin gestor.
    QWidget ventana;
    ventana.setAttribute(Qt::WA_DontShowOnScreen);
    ventana.resize(300, 200);
    ventana.setWindowState(Qt::WindowMaximized);
    ventana.show();
    const QRect libre = ventana.screen()->availableGeometry();
    ASSERT_TRUE(ventana.windowState() & Qt::WindowMaximized);
    ASSERT_EQ(ventana.size(), QSize(300, 200));
    EXPECT_TRUE(ui::CubrirPantallaSiMaximizada(&ventana));
    EXPECT_EQ(ventana.frameGeometry().size(), libre.size());
    EXPECT_FALSE(ui::CubrirPantallaSiMaximizada(&ventana));
    ventana.setWindowState(Qt::WindowNoState);
    ventana.setGeometry(libre.x(), libre.y(), 300, 200);
    EXPECT_FALSE(ui::CubrirPantallaSiMaximizada(&ventana));
    EXPECT_EQ(ventana.size(), QSize(300, 200));
}

} // namespace
