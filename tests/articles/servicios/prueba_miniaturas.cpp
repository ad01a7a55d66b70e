// Miniaturas, rutas y nombres de las imágenes de los artículos.
#include "articles/form/Rt_ImgThumbs.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/App.h"
#include "tests/Soporte.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// La carpeta del programa es una carpeta temporal mientras dura la prueba.
class Miniaturas : public ::testing::Test
{
protected:
    // Points DERVOLA_HOME at the temporary folder, so relative paths such as "Fotos" resolve
    // inside it.
    void SetUp() override
    {
        previo = qEnvironmentVariable("DERVOLA_HOME");
        // Kept apart from the value because an unset variable and an empty one both read as an
        // empty string; TearDown needs to know which of them to restore.
        teniaPrevio = qEnvironmentVariableIsSet("DERVOLA_HOME");
        qputenv("DERVOLA_HOME", programa.path().toUtf8());
    }
    void TearDown() override
    {
        if (teniaPrevio)
            qputenv("DERVOLA_HOME", previo.toUtf8());
        else
            qunsetenv("DERVOLA_HOME");
    }
    QString Ruta(const QString& relativa) const { return programa.filePath(relativa); }
    // Writes PNG data whatever the extension says. The fill has a red level of 10, which the
    // full-disk test later uses to tell this image from a red one.
    void Imagen(const QString& relativa, int ancho, int alto) const
    {
        QImage imagen(ancho, alto, QImage::Format_RGB32);
        imagen.fill(qRgb(10, 120, 200));
        ASSERT_TRUE(imagen.save(Ruta(relativa), "PNG"));
    }
    // The folder must already exist, since opening a file does not create it; that is why the
    // tests call mkpath first.
    void Archivo(const QString& relativa, const QByteArray& bytes = "x") const
    {
        QFile f(Ruta(relativa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Goes one level down and lists nested files as "folder/name". A subfolder without files
    // leaves no entry, so a result can be empty although folders exist.
    QStringList Archivos(const QString& carpeta) const
    {
        QStringList lista;
        QDir dir(Ruta(carpeta));
        for (const QString& n : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (QFileInfo(dir.filePath(n)).isDir())
                for (const QString& m : QDir(dir.filePath(n)).entryList(QDir::Files, QDir::Name))
                    lista << n + "/" + m;
            else
                lista << n;
        }
        // Puts everything in plain character order, which the expected lists follow: "7.txt" comes
        // before "70.jpg", and "7_ 2.jpg" after it.
        lista.sort();
        return lista;
    }

    QTemporaryDir programa;
    QString previo;
    bool teniaPrevio = false;
};

TEST(AjustaProporcion, EncajesDeLasCincoCajas)
{
    struct Caso
    {
        int ancho, alto;
        int esperado[5][2];
    };
    // Width and height of the five boxes. The second is 3:4 and the others are 5:6, so 480 x 640
    // fills 60 x 80 exactly but becomes 18 x 24 in the first.
    const int cajas[5][2] = {{20, 24}, {60, 80}, {100, 120}, {200, 240}, {300, 360}};
    // Images are reduced to fit but never enlarged: 100 x 90 becomes 60 x 54 in the second box and
    // stays 100 x 90 in the last three.
    const Caso casos[] = {
        {640, 480, {{20, 15}, {60, 45}, {100, 75}, {200, 150}, {300, 225}}},
        {480, 640, {{18, 24}, {60, 80}, {90, 120}, {180, 240}, {270, 360}}},
        {100, 90, {{20, 18}, {60, 54}, {100, 90}, {100, 90}, {100, 90}}},
        {290, 300, {{20, 21}, {60, 62}, {100, 103}, {200, 207}, {290, 300}}},
        {300, 360, {{20, 24}, {60, 72}, {100, 120}, {200, 240}, {300, 360}}},
        {50, 50, {{20, 20}, {50, 50}, {50, 50}, {50, 50}, {50, 50}}},
    };
    for (const Caso& c : casos)
        for (int i = 0; i < 5; ++i) {
            float w = 0, h = 0;
            AjustaProporcion(float(c.ancho), float(c.alto), float(cajas[i][0]), float(cajas[i][1]), w, h);
            // The function returns fractions, so the test rounds to the nearest whole number: 290
            // x 300 in the 60-wide box gives a height of 62.07, hence 62, and in the 200-wide box
            // 206.9, hence 207.
            EXPECT_EQ(int(std::nearbyint(w)), c.esperado[i][0]) << c.ancho << "x" << c.alto << " caja " << i;
            EXPECT_EQ(int(std::nearbyint(h)), c.esperado[i][1]) << c.ancho << "x" << c.alto << " caja " << i;
        }
    float w = 0, h = 0;
    // Width is the limit here: 300 * 20 / 290 = 20.69. This shows that the function itself does
    // not round the height.
    AjustaProporcion(290, 300, 20, 24, w, h);
    EXPECT_FLOAT_EQ(w, 20.0f);
    EXPECT_NEAR(h, 20.69f, 0.01f);
}

TEST_F(Miniaturas, RutaCompletaYNombreThumb)
{
    const QString p = QDir::cleanPath(programa.path()) + "/";
    struct Caso
    {
        const char* ruta;
        QString esperado;
    };
    // A two-letter text gives an empty path. Relative paths get the program folder in front, while
    // drive, root and network paths do not. A name without a dot is taken as a folder and ends in
    // a slash; "Fotos.2024" has a dot and gets none, but a dot in first position, as in ".oculta",
    // does not count.
    const Caso casos[] = {
        {"ab", QString()},
        {"Fotos", p + "Fotos/"},
        {"Fotos\\", p + "Fotos/"},
        {"C:\\Fotos", "C:/Fotos/"},
        {"Fotos\\1.jpg", p + "Fotos/1.jpg"},
        {"\\\\server\\fotos\\1.jpg", "\\\\server\\fotos\\1.jpg"},
        {"Fotos.2024", p + "Fotos.2024"},
        {"/srv/fotos", "/srv/fotos/"},
        {"/srv/fotos/1.jpg", "/srv/fotos/1.jpg"},
        {".oculta", p + ".oculta/"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RutaCompleta(QString::fromLatin1(c.ruta)), c.esperado) << c.ruta;

    // Dots turn into underscores except the one before a recognised extension: "foto.2.jpg" keeps
    // its last dot. In "A.1" the ending is not recognised, and neither is "JPG" in capitals, so
    // both lose theirs.
    const std::pair<const char*, const char*> nombres[] = {
        {"123", "123"}, {"A.1", "A_1"}, {"foto.2.jpg", "foto_2.jpg"}, {"foto.2.jpeg", "foto_2.jpeg"},
        {"FOTO.JPG", "FOTO_JPG"}, {"a.png", "a.png"}, {"", ""},
    };
    for (const auto& [nombre, esperado] : nombres)
        EXPECT_EQ(NombreThumb(QString::fromLatin1(nombre)), QString::fromLatin1(esperado)) << nombre;
}

TEST_F(Miniaturas, GeneraLaCopiaYCincoBmp)
{
    Imagen("origen.png", 640, 480);
    QString carpeta = QStringLiteral("Fotos");
    QString nombre;
    // The folder does not exist yet, so the call has to create it along with the five subfolders.
    // It also trims the code, rewrites carpeta with a final slash and returns the name of the copy
    // in nombre.
    ASSERT_TRUE(GeneraThumbs(carpeta, Ruta("origen.png"), QStringLiteral(" 123 "), 0, nombre, true));
    EXPECT_EQ(carpeta, QStringLiteral("Fotos/"));
    EXPECT_EQ(nombre, QStringLiteral("Fotos/123.jpg"));
    EXPECT_EQ(Archivos("Fotos"), QStringList({"123.jpg", "thumbs0/123.bmp", "thumbs1/123.bmp", "thumbs2/123.bmp",
                                               "thumbs3/123.bmp", "thumbs4/123.bmp"}));
    // The same results as the 640 x 480 row of the proportion test, one per box.
    const int esperado[5][2] = {{20, 15}, {60, 45}, {100, 75}, {200, 150}, {300, 225}};
    for (int i = 0; i < 5; ++i) {
        QFile f(Ruta(QStringLiteral("Fotos/thumbs%1/123.bmp").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Checks the signature in the raw bytes, so a file in another format under a .bmp name
        // would fail.
        EXPECT_TRUE(bytes.startsWith("BM"));
        const QImage m = QImage::fromData(bytes, "BMP");
        EXPECT_EQ(m.width(), esperado[i][0]);
        EXPECT_EQ(m.height(), esperado[i][1]);
    }
    // Ya en su lugar: no copia y vuelve a dibujar desde esa copia.
    QFile::remove(Ruta("origen.png"));
    ASSERT_TRUE(GeneraThumbs(carpeta, QStringLiteral("Fotos/123.jpg"), QStringLiteral("123"), 0, nombre, true));
    EXPECT_EQ(QDir(programa.path()).entryList(QDir::Files), QStringList());
    // The copy plus five thumbnails: the second run replaced files and added none.
    EXPECT_EQ(Archivos("Fotos").size(), 6);
}

TEST_F(Miniaturas, FallasDevuelvenFalso)
{
    Imagen("origen.png", 50, 50);
    QString nombre;
    // Una miniatura que no se puede escribir: thumbs2 es un archivo.
    ASSERT_TRUE(QDir(programa.path()).mkpath("Fotos"));
    // A plain file with the folder's name makes it impossible to write anything under thumbs2.
    Archivo("Fotos/thumbs2");
    QString carpeta = QStringLiteral("Fotos");
    EXPECT_FALSE(GeneraThumbs(carpeta, Ruta("origen.png"), QStringLiteral("9"), 0, nombre, true));
    // One failed size makes the result false but does not stop the rest: thumbs4 is still written
    // after thumbs2 fails.
    EXPECT_TRUE(QFile::exists(Ruta("Fotos/thumbs4/9.bmp")));
    EXPECT_EQ(QImage(Ruta("Fotos/thumbs1/9.bmp")).size(), QSize(50, 50));

    // Lo que no es imagen, y una de 30000 x 30000: falso, sin miniaturas.
    Archivo("texto.jpg", "no es una imagen");
    EXPECT_FALSE(GeneraThumbs(carpeta, Ruta("texto.jpg"), QStringLiteral("10"), 0, nombre, true));
    // A BMP header built by hand: 14 bytes of file header plus 40 of image header make the 54. The
    // fields are little-endian whatever the machine, hence the conversions.
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(54 + 16, bmp.data() + 2);
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(30000, bmp.data() + 18);
    qToLittleEndian<qint32>(30000, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(32, bmp.data() + 28);
    // The header announces 30000 x 30000 at 32 bits, which is 3,600,000,000 bytes of pixels, but
    // just 16 follow.
    Archivo("enorme.bmp", bmp + QByteArray(16, '\x7f'));
    EXPECT_FALSE(GeneraThumbs(carpeta, Ruta("enorme.bmp"), QStringLiteral("11"), 0, nombre, true));
    EXPECT_TRUE(CreaPicture(Ruta("enorme.bmp")).isNull());
    // The last size is the telling one, because the first case showed that it gets written even
    // when an earlier size fails.
    EXPECT_FALSE(QFile::exists(Ruta("Fotos/thumbs4/10.bmp")));
    EXPECT_FALSE(QFile::exists(Ruta("Fotos/thumbs4/11.bmp")));

    // Copia fallida: el mensaje y el nombre de destino igual.
    ui::Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("No se pudo cargar la imagen ") + Ruta("falta.png") + "\r\nen Fotos/12.jpg")
        .Estilo(ui::vbOKOnly)
        .Titulo(vb::App::Title());
    EXPECT_FALSE(GeneraThumbs(carpeta, Ruta("falta.png"), QStringLiteral("12"), 0, nombre, true));
    EXPECT_EQ(nombre, QStringLiteral("Fotos/12.jpg"));
}

TEST_F(Miniaturas, CodigosQueNoSonUnComponenteNoTocanNada)
{
    Imagen("origen.png", 50, 50);
    // Bait: from inside Fotos, the code "../afuera" with .jpg added would lead to this file.
    Archivo("afuera.jpg");
    // With thumbs0 present, a path that climbs out through it could really resolve, so the test
    // does not pass merely for lack of a folder.
    ASSERT_TRUE(QDir(programa.path()).mkpath("Fotos/thumbs0"));
    // Parent and current folder, both kinds of separator, and codes that are empty or become so
    // once trimmed. Generating and deleting must both refuse them.
    for (const char* codigo : {"..", ".", "../afuera", "a/b", "a\\b", "", "   "}) {
        QString carpeta = QStringLiteral("Fotos");
        QString nombre;
        EXPECT_FALSE(GeneraThumbs(carpeta, Ruta("origen.png"), QString::fromLatin1(codigo), 0, nombre, true)) << codigo;
        BorraImagenesArticulo(QStringLiteral("Fotos"), QString::fromLatin1(codigo), 0);
    }
    EXPECT_TRUE(QFile::exists(Ruta("afuera.jpg")));
    // Empty although thumbs0 exists, because Archivos lists files and not bare folders.
    EXPECT_EQ(Archivos("Fotos"), QStringList());
    EXPECT_EQ(QDir(programa.path()).entryList(QDir::Files, QDir::Name), QStringList({"afuera.jpg", "origen.png"}));
}

TEST_F(Miniaturas, BorraLasDiezDelCodigoYNadaMas)
{
    ASSERT_TRUE(QDir(programa.path()).mkpath("Fotos"));
    // Five extensions here plus one bitmap in each of the five thumbnail folders make the ten
    // files.
    for (const char* e : {"jpg", "jpeg", "bmp", "gif", "png"})
        Archivo(QStringLiteral("Fotos/7.%1").arg(e));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(QDir(programa.path()).mkpath(QStringLiteral("Fotos/thumbs%1").arg(i)));
        Archivo(QStringLiteral("Fotos/thumbs%1/7.bmp").arg(i));
        // Code 70 starts with 7, so deleting by prefix instead of by whole name would take these
        // too.
        Archivo(QStringLiteral("Fotos/thumbs%1/70.bmp").arg(i));
    }
    // Near misses that must survive: a longer code, a prefixed name, an extension outside the
    // five, and the image numbered 2 of the same code.
    for (const char* otro : {"Fotos/70.jpg", "Fotos/TMP_7.jpg", "Fotos/7.txt", "Fotos/7_ 2.jpg"})
        Archivo(QString::fromLatin1(otro));
    BorraImagenesArticulo(QStringLiteral("Fotos"), QStringLiteral(" 7 "), 0);
    EXPECT_EQ(Archivos("Fotos"),
              QStringList({"7.txt", "70.jpg", "7_ 2.jpg", "TMP_7.jpg", "thumbs0/70.bmp", "thumbs1/70.bmp",
                           "thumbs2/70.bmp", "thumbs3/70.bmp", "thumbs4/70.bmp"}));
    // The last argument selects a numbered image. With 2 the name becomes "7_ 2", with a blank
    // before the digit; the call above, with 0, left that file alone.
    BorraImagenesArticulo(QStringLiteral("Fotos"), QStringLiteral("7"), 2);
    EXPECT_FALSE(QFile::exists(Ruta("Fotos/7_ 2.jpg")));
}

// Disco lleno: las miniaturas que no se pudieron escribir quedan como estaban, byte por byte.
TEST_F(Miniaturas, ConElDiscoLlenoLasMiniaturasAnterioresQuedan)
{
    Imagen("origen.png", 640, 480);
    QString carpeta = QStringLiteral("Fotos");
    QString nombre;
    ASSERT_TRUE(GeneraThumbs(carpeta, Ruta("origen.png"), QStringLiteral("123"), 0, nombre, true));
    const QStringList antes = Archivos("Fotos");
    QList<QByteArray> anteriores;
    // Kept as raw bytes, so even a partial rewrite of a thumbnail would show in the comparison.
    for (int i = 0; i < 5; ++i)
        anteriores << prueba::Bytes(Ruta(QStringLiteral("Fotos/thumbs%1/123.bmp").arg(i)));

    // Otra imagen ya en su lugar; las miniaturas no caben.
    QImage otra(640, 480, QImage::Format_RGB32);
    otra.fill(qRgb(200, 30, 30));
    ASSERT_TRUE(otra.save(Ruta("Fotos/123.jpg"), "JPG"));
    {
        // The limit lasts as long as this block. It has to be lifted before the thumbnails are
        // generated again below.
        prueba::DiscoLleno lleno(500);
        EXPECT_FALSE(GeneraThumbs(carpeta, QStringLiteral("Fotos/123.jpg"), QStringLiteral("123"), 0, nombre, true));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(prueba::Bytes(Ruta(QStringLiteral("Fotos/thumbs%1/123.bmp").arg(i))), anteriores.at(i)) << i;
    EXPECT_EQ(Archivos("Fotos"), antes); // sin temporales

    // Con lugar, las cinco se rehacen.
    ASSERT_TRUE(GeneraThumbs(carpeta, QStringLiteral("Fotos/123.jpg"), QStringLiteral("123"), 0, nombre, true));
    // Pixel (5, 5) lies inside the 20 x 15 thumbnail. The new image has red 200 and the first one
    // 10, so 150 separates them and leaves room for JPEG losses.
    EXPECT_GT(QImage(Ruta("Fotos/thumbs0/123.bmp")).pixelColor(5, 5).red(), 150); // la roja, no la azul
}

// Deshacer con el disco lleno no pierde lo anterior: queda pendiente y vuelve después.
TEST_F(Miniaturas, DeshacerConElDiscoLlenoNoPierdeLaImagenAnterior)
{
    ASSERT_TRUE(QDir(programa.path()).mkpath("Fotos/thumbs0"));
    ASSERT_TRUE(QDir(programa.path()).mkpath("Fotos/thumbs1"));
    // Both earlier contents, 300 and 200 bytes, are larger than the limit of 10 used below, so
    // neither can be restored on the first attempt.
    const QByteArray anterior(300, 'v');
    const QByteArray miniatura(200, 'm');
    prueba::Escribir(Ruta("Fotos/5.jpg"), anterior);
    prueba::Escribir(Ruta("Fotos/thumbs0/5.bmp"), miniatura);
    // Must be created before the new files are written: it captures the two existing files and the
    // fact that thumbs1 had none.
    ResguardoImagenes resguardo(QStringLiteral("Fotos"), QStringLiteral("5"), 0, true);
    // Lo que escribió la grabación: dos que pisan y una nueva.
    prueba::Escribir(Ruta("Fotos/5.jpg"), "nueva");
    prueba::Escribir(Ruta("Fotos/thumbs0/5.bmp"), "nueva");
    prueba::Escribir(Ruta("Fotos/thumbs1/5.bmp"), "nueva");
    {
        prueba::DiscoLleno lleno(10);
        // False means that something is still pending; the object keeps the earlier contents and
        // can be asked again.
        EXPECT_FALSE(resguardo.Deshacer());
    }
    // The failed restore left the newer file whole instead of cutting it short.
    EXPECT_EQ(prueba::Bytes(Ruta("Fotos/5.jpg")), QByteArray("nueva"));
    // Removing the file that did not exist before needs no disk space, so this part is done even
    // on the failed attempt.
    EXPECT_FALSE(QFile::exists(Ruta("Fotos/thumbs1/5.bmp")));
    // The same object finishes the work once there is room, and reports success just then.
    EXPECT_TRUE(resguardo.Deshacer());
    EXPECT_EQ(prueba::Bytes(Ruta("Fotos/5.jpg")), anterior);
    EXPECT_EQ(prueba::Bytes(Ruta("Fotos/thumbs0/5.bmp")), miniatura);
    // The list holds the two earlier files and nothing else, so no temporary file is left behind
    // by either attempt.
    EXPECT_EQ(Archivos("Fotos"), QStringList({"5.jpg", "thumbs0/5.bmp"}));
}

} // namespace
