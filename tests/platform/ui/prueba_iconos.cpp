// Íconos del juego de respaldo: por nombre, el PNG de cada lado (el del primer contexto), y
// las mismas imágenes que un QIcon con todos los archivos cargados.
#include "tests/Soporte.h"
#include "platform/ui/Iconos.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Iconos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ui::FijarOrigenIconos(false, dir.path());
    }
    void TearDown() override { ui::FijarOrigenIconos(false, ui::CarpetaIconosRespaldo()); }

    QString Png(const QString& ruta, int lado, QColor color)
    {
        const QString archivo = dir.filePath(ruta);
        QDir().mkpath(QFileInfo(archivo).path());
        QImage imagen(lado, lado, QImage::Format_ARGB32);
        imagen.fill(color);
        // Un borde de otro color: al achicar se nota de qué archivo salió.
        for (int i = 0; i < lado; ++i)
            imagen.setPixelColor(i, 0, Qt::black);
        EXPECT_TRUE(imagen.save(archivo));
        return archivo;
    }

    QTemporaryDir dir;
};

TEST_F(Iconos, CadaLadoDeSuArchivoYLasMismasImagenesQueConTodosCargados)
{
    QIcon cargado;
    cargado.addFile(Png("16x16/actions/doc.png", 16, Qt::red), QSize(16, 16));
    cargado.addFile(Png("32x32/actions/doc.png", 32, Qt::green), QSize(32, 32));
    Png("32x32/legacy/doc.png", 32, Qt::yellow); // contexto posterior: no cuenta
    cargado.addFile(Png("48x48/status/doc.png", 48, Qt::blue), QSize(48, 48));
    Png("8x8/actions/otro.png", 8, Qt::cyan);
    QDir().mkpath(dir.filePath("scalable/actions"));

    const QIcon icono = ui::IconoDelTema({QStringLiteral("falta"), QStringLiteral("doc")});
    ASSERT_FALSE(icono.isNull());
    EXPECT_EQ(icono.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
    for (const int lado : {8, 16, 20, 32, 40, 48, 64}) {
        for (const QIcon::Mode modo : {QIcon::Normal, QIcon::Disabled}) {
            SCOPED_TRACE(lado);
            const QSize pedido(lado, lado);
            EXPECT_EQ(icono.actualSize(pedido, modo), cargado.actualSize(pedido, modo));
            EXPECT_EQ(icono.pixmap(pedido, 1.0, modo).toImage(), cargado.pixmap(pedido, 1.0, modo).toImage());
        }
    }
    EXPECT_EQ(icono.pixmap(QSize(32, 32), 1.0).toImage().pixelColor(5, 5), QColor(Qt::green));
    EXPECT_TRUE(ui::IconoDelTema({QStringLiteral("falta")}).isNull());
    // Un PNG ilegible es como si no estuviera: se dibuja el lado siguiente.
    Png("16x16/actions/roto.png", 16, Qt::red);
    QFile::resize(dir.filePath("16x16/actions/roto.png"), 20);
    Png("32x32/actions/roto.png", 32, Qt::green);
    const QIcon roto = ui::IconoDelTema({QStringLiteral("roto")});
    EXPECT_EQ(roto.pixmap(QSize(16, 16), 1.0).toImage().pixelColor(5, 5), QColor(Qt::green));
    EXPECT_TRUE(ui::IconoDelTema({QStringLiteral("../16x16/actions/doc")}).isNull());
}

} // namespace
