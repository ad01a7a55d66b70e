// La ventana de artículos se lee entera: etiquetas, casillas y títulos de la barra con su ícono.
#include "tests/TextosCortados.h"
#include "tests/articles/form/EntornoArticulo.h"

#include "platform/ui/EtiquetaRecortada.h"
#include "platform/ui/ListView.h"
#include "uikit/UtilVex.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>

namespace {

class TextosArticulo : public EntornoArticulo
{
};

TEST_F(TextosArticulo, NingunTextoCortadoYLaBarraConIconos)
{
    FrmArtAlta* f = Abrir();
    EXPECT_EQ(prueba::TextosCortados(f), QStringList());
    // También con los textos que aparecen en el modo retail y con precios con IVA.
    f->lbRubro.at(4)->show();
    f->lblPreciosIva->show();
    EXPECT_EQ(prueba::TextosCortados(f), QStringList());

    const auto& e = f->UtilVex1->Estado();
    QStringList conIcono;
    for (int i = 0; i < e.mCount; ++i)
        if (e.items[i].mVisible && e.lugares[i].icono.visible && !e.lugares[i].icono.dibujo.empty())
            conIcono << e.items[i].mTag;
    EXPECT_EQ(conIcono, QStringList({"CONSULTAR", "CANCELAR", "GRABAR"}));
}

TEST_F(TextosArticulo, ElErrorLargoDelServicioSeLeeEnteroSinMoverLaLineaDeEstado)
{
    FrmArtAlta* f = Abrir();
    const QRect lugar = f->LblProceso->geometry();
    auto* estado = dynamic_cast<ui::EtiquetaRecortada*>(f->LblProceso);
    ASSERT_NE(estado, nullptr);
    const QString error = QStringLiteral("No se ha podido consultar el EAN en el webservice, ha ocurrido el siguiente "
                                         "error: No se pudo conectar con el servidor 127.0.0.1:8773 (conexion "
                                         "rechazada) al pedir la informacion del producto");
    f->LblProceso->setText(error);
    EXPECT_EQ(f->LblProceso->text(), error);
    EXPECT_EQ(f->LblProceso->geometry(), lugar);
    // Se ven el principio y el final (el motivo), y lo que se muestra entra en la etiqueta.
    ASSERT_TRUE(estado->Recortado());
    const QString mostrado = estado->TextoMostrado();
    EXPECT_TRUE(mostrado.startsWith(QStringLiteral("No se ha podido consultar"))) << mostrado.toStdString();
    EXPECT_TRUE(mostrado.endsWith(QStringLiteral("informacion del producto"))) << mostrado.toStdString();
    EXPECT_LE(f->LblProceso->fontMetrics().horizontalAdvance(mostrado), f->LblProceso->contentsRect().width());
    // Entero en la ayuda emergente.
    QHelpEvent ayuda(QEvent::ToolTip, QPoint(10, 5), f->LblProceso->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(f->LblProceso, &ayuda);
    EXPECT_EQ(QToolTip::text(), error);
    QToolTip::hideText();
    // Un texto que entra se muestra tal cual.
    f->LblProceso->setText(QStringLiteral("Consultando Base Maestra..."));
    EXPECT_FALSE(estado->Recortado());
}

TEST_F(TextosArticulo, LosTitulosDeLosPreciosDeReferenciaSeLeenEnteros)
{
    FrmArtAlta* f = Abrir();
    auto* cabecera = dynamic_cast<ui::CabeceraListView*>(f->ListView1->header());
    ASSERT_NE(cabecera, nullptr);
    // "Cantidad Disponible" no entra en su columna: se dibuja desde su principio, terminado en
    // "…", y entero en la ayuda emergente; los que entran, tal cual.
    QStringList mostrados;
    for (int i = 0; i < f->ListView1->columnCount(); ++i) {
        mostrados << cabecera->TextoMostrado(i);
        EXPECT_EQ(f->ListView1->headerItem()->toolTip(i), f->ListView1->headerItem()->text(i));
    }
    ASSERT_EQ(mostrados.size(), 6);
    EXPECT_EQ(mostrados.at(0), QStringLiteral("Comencio"));
    EXPECT_EQ(mostrados.at(2), QStringLiteral("Precio"));
    EXPECT_TRUE(mostrados.at(3).startsWith(QStringLiteral("Cantidad"))) << mostrados.at(3).toStdString();
    EXPECT_TRUE(mostrados.at(3).endsWith(QChar(0x2026))) << mostrados.at(3).toStdString();
    EXPECT_EQ(f->ListView1->headerItem()->text(3), QStringLiteral("Cantidad Disponible"));
}

} // namespace
