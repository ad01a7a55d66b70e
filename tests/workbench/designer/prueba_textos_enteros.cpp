// El formulario principal se lee entero: barra con íconos y títulos enteros, etiquetas,
// casillas, opciones y solapas que muestran todo su texto, maximizado aun sin gestor de ventanas.
#include "tests/TextosCortados.h"
#include "tests/workbench/designer/FormularioPrincipal.h"

#include "platform/ui/Conversiones.h"
#include "platform/ui/FormularioVb.h"
#include "uikit/AplicarEstilo.h"
#include "uikit/UtilVexColores.h"
#include "uikit/UtilVexPintor.h"

#include "platform/ui/ListView.h"
#include "platform/ui/MSHFlexGrid.h"
#include "workbench/designer/EditorSQL.h"
#include "workbench/designer/EntradasDisenador.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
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

// La lista de tablas muestra el nombre entero de cada entrada, sin cortarlo en el medio ni al
// final, y sin el relleno del texto guardado en la entrada.
TEST_F(TextosEnteros, LaListaDeTablasMuestraCadaNombreEntero)
{
    FrmDervolaPrueba& f = Mostrado(14415, 8685);
    f.Cargar_ListaDefiniciones();
    f.SSTab1->setEnabled(true);
    f.SSTab1->setCurrentIndex(2);
    ASSERT_GT(f.CmbDefinicion->count(), 5);
    f.CmbDefinicion->showPopup();
    QAbstractItemView* vista = f.CmbDefinicion->view();
    auto* delegado = qobject_cast<QStyledItemDelegate*>(vista->itemDelegate());
    ASSERT_NE(delegado, nullptr);
    const QFontMetrics fm(vista->font());
    QStringList cortados;
    for (int i = 0; i < f.CmbDefinicion->count(); ++i) {
        const QString entrada = f.CmbDefinicion->itemText(i);
        const QString mostrado = delegado->displayText(entrada, QLocale());
        const QString nombre = disenador::TextoDeEntrada(entrada);
        QStyleOptionViewItem opcion;
        opcion.initFrom(vista);
        const int ancho = delegado->sizeHint(opcion, f.CmbDefinicion->model()->index(i, 0)).width();
        if (mostrado != nombre || ancho > vista->viewport()->width()
            || fm.horizontalAdvance(nombre) + 6 > vista->viewport()->width())
            cortados << QStringLiteral("%1 \"%2\" %3 > %4").arg(nombre, mostrado).arg(ancho).arg(vista->viewport()->width());
    }
    f.CmbDefinicion->hidePopup();
    EXPECT_EQ(cortados, QStringList());
    EXPECT_NE(vista->textElideMode(), Qt::ElideMiddle);

    // La caja, con una tabla elegida, muestra su texto desde el principio (no el nombre del final).
    f.CmbDefinicion->setEditText(QStringLiteral("VT_VENTAS"));
    f.CmbDefinicion_KeyDown(13, 0);
    QLineEdit* edicion = f.CmbDefinicion->lineEdit();
    EXPECT_EQ(f.TablaActual(), "VT_VENTAS");
    EXPECT_EQ(edicion->cursorPosition(), 0);
    EXPECT_EQ(edicion->selectedText(), QString());
}

// La caja de operadores muestra el nombre entero del operador elegido, sea cual sea.
TEST_F(TextosEnteros, LaCajaDeOperadoresMuestraElNombreEntero)
{
    FrmDervolaPrueba& f = Mostrado(14415, 8685);
    f.CargarOperadores();
    f.SSTab1->setEnabled(true);
    f.SSTab1->setCurrentIndex(2);
    f.SSTab2->setCurrentIndex(1);
    QStringList cortados;
    for (int i = 0; i < f.cboOperator->count(); ++i) {
        f.cboOperator->setCurrentIndex(i);
        QStyleOptionComboBox opcion;
        opcion.initFrom(f.cboOperator);
        opcion.editable = false;
        opcion.currentText = f.cboOperator->currentText();
        const QRect campo =
            f.cboOperator->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, f.cboOperator);
        const QString nombre = opcion.currentText.section(u'|', 0, 0).trimmed();
        const QString visto = f.cboOperator->fontMetrics().elidedText(opcion.currentText, Qt::ElideRight, campo.width());
        if (!visto.startsWith(nombre))
            cortados << QStringLiteral("\"%1\" se ve \"%2\"").arg(nombre, visto);
    }
    EXPECT_EQ(cortados, QStringList());
    // La caja del valor sigue a la derecha del operador, sin taparse.
    EXPECT_LE(f.cboOperator->geometry().right(), f.cboValue->geometry().left());
    EXPECT_EQ(f.lblLabels[4]->geometry().left(), f.cboValue->geometry().left());
    EXPECT_LT(f.cboValue->geometry().right(), f.optyo[0]->geometry().left());
}

// La lista de operadores, abierta, muestra cada operador entero, con su símbolo.
TEST_F(TextosEnteros, LaListaAbiertaDeOperadoresMuestraCadaUnoEntero)
{
    FrmDervolaPrueba& f = Mostrado(14415, 8685);
    f.CargarOperadores();
    f.SSTab1->setEnabled(true);
    f.SSTab1->setCurrentIndex(2);
    f.SSTab2->setCurrentIndex(1);
    f.cboOperator->showPopup();
    QAbstractItemView* vista = f.cboOperator->view();
    QStyleOptionViewItem opcion;
    opcion.initFrom(vista);
    QStringList cortados;
    for (int i = 0; i < f.cboOperator->count(); ++i) {
        const int ancho = vista->itemDelegate()->sizeHint(opcion, f.cboOperator->model()->index(i, 0)).width();
        if (ancho > vista->viewport()->width())
            cortados << QStringLiteral("\"%1\" %2 > %3").arg(f.cboOperator->itemText(i)).arg(ancho).arg(vista->viewport()->width());
    }
    f.cboOperator->hidePopup();
    EXPECT_EQ(cortados, QStringList());
}

// La lista de filtros muestra el operador de cada fila entero, con su símbolo.
TEST_F(TextosEnteros, LaListaDeFiltrosMuestraCadaOperadorEntero)
{
    FrmDervolaPrueba& f = Mostrado(14415, 8685);
    f.SSTab1->setEnabled(true);
    f.SSTab1->setCurrentIndex(2);
    f.SSTab2->setCurrentIndex(1);
    for (const char* simbolo : {"=", "<>", ">", ">=", "<", "<=", "Like"})
        f.AgregarFiltro({QStringLiteral("Fecha"), f.NombreOperador(QString::fromLatin1(simbolo)), QStringLiteral("1"),
                         QStringLiteral("AND")});
    QAbstractItemView* vista = f.lstFiltro;
    QStyleOptionViewItem opcion;
    opcion.initFrom(vista);
    QStringList cortados;
    for (int i = 0; i < vista->model()->rowCount(); ++i) {
        const QModelIndex indice = vista->model()->index(i, 1);
        const int ancho = vista->itemDelegate()->sizeHint(opcion, indice).width();
        if (ancho > f.lstFiltro->columnWidth(1))
            cortados << QStringLiteral("\"%1\" %2 > %3").arg(indice.data().toString()).arg(ancho).arg(f.lstFiltro->columnWidth(1));
    }
    EXPECT_EQ(cortados, QStringList());
    // Las cuatro columnas entran en la lista.
    int total = 0;
    for (int c = 0; c < 4; ++c)
        total += f.lstFiltro->columnWidth(c);
    EXPECT_LE(total, f.lstFiltro->viewport()->width());
}

// La primera línea del script se ve dentro de su solapa, no debajo de las pestañas; lo mismo
// el marco de fechas y las grillas que empiezan arriba de su solapa.
TEST_F(TextosEnteros, LaPrimeraLineaDelScriptSeVeDentroDeSuSolapa)
{
    FrmDervolaPrueba& f = Mostrado(14415, 8685);
    f.SSTab1->setEnabled(true);
    f.SSTab1->setCurrentIndex(1);
    f.txtscript->setText(QStringLiteral("SELECT *\r\nFROM VT_VENTAS"));
    QWidget* pagina = f.SSTab1->currentWidget();
    const QRect editor = f.txtscript->geometry();
    EXPECT_GE(editor.top(), 0);
    EXPECT_LE(editor.bottom(), pagina->height());
    // La primera línea entera dentro del área visible del editor.
    EXPECT_EQ(f.txtscript->firstVisibleLine(), 0);
    const int alto = int(f.txtscript->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0));
    EXPECT_LE(editor.top() + f.txtscript->viewport()->y() + alto, pagina->height());
    for (QWidget* w : {static_cast<QWidget*>(f.FrameFechaRango), static_cast<QWidget*>(f.GridTConsultas),
                       static_cast<QWidget*>(f.CmbDefinicion), static_cast<QWidget*>(f.Label1)})
        EXPECT_GE(w->geometry().top(), 0) << w->objectName().toStdString();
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
