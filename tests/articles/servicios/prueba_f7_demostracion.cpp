// F7 en la ventana de alta sobre la carpeta de demostración tal como la dejan dervola-demo
// (WSArticulos apunta a la base maestra de los servicios) y dervola-servicios (dirección y
// clave del servicio de información de productos en RX500pr.INI), con los servicios en un
// puerto libre.
#include "tests/articles/form/EntornoArticulo.h"
#include "tests/articles/servicios/ServiciosPrueba.h"

#include "demo/BaseDemo.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ValorControlVb.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/FormularioVb.h"
#include "platform/vb/ArchivoIni.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using ui::Guion;

class F7Demostracion : public EntornoArticulo
{
protected:
    void SetUp() override
    {
        EntornoArticulo::SetUp();
        DesviarTemp();
        servidor = std::make_unique<demo::ServidorServicios>(ClavePrueba());
        QString error;
        bool cambiada = false;
        ASSERT_TRUE(demo::ApuntarServiciosDemo(Programa(), servidor->Puerto(), &cambiada, &error))
            << error.toStdString();
        ASSERT_TRUE(cambiada);
        const QString ini = vb::RutaIniPrograma();
        vb::GrabarIni(ini, QStringLiteral("Articulos"), QStringLiteral("ProductInfoApiKey"), ClavePrueba(), true);
        vb::GrabarIni(ini, QStringLiteral("Articulos"), QStringLiteral("ProductInfoUrl"), servidor->BaseProductos(), true);
        Abrir();
    }
    void TearDown() override
    {
        form.reset();
        servidor.reset();
        EntornoArticulo::TearDown();
    }

    void F7(const QString& codigo)
    {
        Enfocar(Caja("Codigo"));
        Caja("Codigo")->setText(codigo);
        Tecla(Caja("Codigo"), Qt::Key_F7);
    }
    QString Proceso() const { return form->LblProceso->text(); }
    int PedidosA(const char* prefijo) const
    {
        int n = 0;
        for (const auto& p : servidor->Pedidos())
            n += p.ruta.startsWith(prefijo);
        return n;
    }

    std::unique_ptr<demo::ServidorServicios> servidor;
};

TEST_F(F7Demostracion, UnCodigoQueSoloConoceElServicioDeProductosLlenaLaVentana)
{
    ASSERT_EQ(ui::ValorCasilla(form->ChkBaseMaestra), 1);
    F7(QStringLiteral("7790005000016"));
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(Texto("Codigo"), QStringLiteral("7790005000016"));
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("GALLETITAS DE AGUA 300 G"));
    EXPECT_EQ(Desc(1), QStringLiteral("CROCANTE"));
    EXPECT_EQ(Desc(2), QStringLiteral("UNIDAD"));
    EXPECT_EQ(Proceso(),
              QStringLiteral("Encontrado en el servicio de informacion de productos (no existe en la base maestra)"));

    ui::ListView* precios = form->ListView1;
    ASSERT_EQ(precios->CantidadFilas(), 2);
    EXPECT_EQ(precios->Fila(1)->Text(), QStringLiteral("Supermercado Centro"));
    EXPECT_EQ(precios->Fila(1)->SubItems(2), QStringLiteral("$ 850,00"));
    EXPECT_EQ(precios->Fila(2)->SubItems(2), QStringLiteral("$ 799,90"));

    EXPECT_EQ(QFileInfo(Texto("RutaImagen")).fileName(), QStringLiteral("7790005000016.jpg"));
    EXPECT_EQ(form->imglogo->Picture().size(), QSize(320, 240));
    EXPECT_EQ(PedidosA("/maestra/7790005000016"), 1);
    EXPECT_EQ(PedidosA("/api/v1/ProductImage/7790005000016?"), 1);
}

TEST_F(F7Demostracion, UnCodigoDeLaBaseMaestraTraeSusDatosYLaImagen)
{
    F7(QStringLiteral("7790005000023"));
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("FIDEOS TIRABUZON 500 G"));
    EXPECT_EQ(Desc(0), QStringLiteral("ALMACEN"));
    EXPECT_EQ(Desc(1), QStringLiteral("LA MOLIENDA"));
    EXPECT_EQ(Desc(2), QStringLiteral("PAQUETE"));
    EXPECT_EQ(form->ListView1->CantidadFilas(), 0);
    EXPECT_EQ(form->imglogo->Picture().size(), QSize(320, 240));
    EXPECT_EQ(PedidosA("/maestra/7790005000023"), 1);
    EXPECT_EQ(PedidosA("/api/v1/ProductInfo/7790005000023?"), 1);
}

TEST_F(F7Demostracion, UnCodigoQueNingunServicioConoceLoDice)
{
    Guion().EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("El codigo de barras 7790009999990 no se encontro en la base maestra."))
        .Estilo(ui::vbInformation | ui::vbOKOnly)
        .Titulo(QStringLiteral("Atención"));
    F7(QStringLiteral("7790009999990"));
    EXPECT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Proceso(), QStringLiteral("Actualmente el codigo informado no existe en la base maestra"));
    EXPECT_EQ(Texto("Descripcion"), QString());
    EXPECT_EQ(form->ListView1->CantidadFilas(), 0);
    EXPECT_EQ(PedidosA("/maestra/7790009999990"), 1);
    EXPECT_EQ(PedidosA("/api/v1/"), 0);
}

} // namespace
