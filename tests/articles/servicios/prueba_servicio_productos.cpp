// Cliente del servicio de información de productos contra el servicio de demostración.
#include "tests/articles/form/EntornoArticulo.h"
#include "tests/articles/servicios/ServiciosPrueba.h"

#include "articles/form/FrmArtAlta.h"
#include "platform/vb/VbError.h"
#include "tests/platform/http/ServidorPrueba.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Joins a local demonstration server and the form under test with the same key. A test fixes an
// answer on the server or relies on its own data, calls the form, then checks both the members the
// form filled and the request the server noted.
class ServicioProductos : public EntornoArticulo
{
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the server lives entirely inside the
        // environment that the base class sets up.
        EntornoArticulo::SetUp();
        servidor = std::make_unique<demo::ServidorServicios>(ClavePrueba());
        form = std::make_unique<FrmArtAlta>();
        form->URL_SERVICE = servidor->BaseProductos();
        form->API_KEY = ClavePrueba();
    }
    void TearDown() override
    {
        servidor.reset();
        EntornoArticulo::TearDown();
    }

    // Gives path and query of the latest request. With no requests it returns an empty text, so a
    // comparison fails normally instead of reading the back of an empty container.
    QByteArray UltimaRuta() const
    {
        const auto pedidos = servidor->Pedidos();
        return pedidos.empty() ? QByteArray() : pedidos.back().ruta;
    }

    std::unique_ptr<demo::ServidorServicios> servidor;
};

TEST_F(ServicioProductos, RespuestaDeDatosLlenaLosMiembrosYLosPrecios)
{
    servidor->Fijar("/api/v1/ProductInfo/7790009", {200, R"({"data":{"description":"Yerba \u00f1and\u00fa 1 kg",
        "imageLinkToDownload":null,"imageName":"7790009.png","descriptionBrand":"Monte","descriptionUnitOfMeasurement":"Unidad",
        "prices":[{"commerce":"Centro","priceDate":"2024-03-07T10:30:00Z","currentPrice":1234.5,"isAvailable":true,
                   "availableQuantity":12,"url":"https://centro.example/y"},
                  {"commerce":"Sur","priceDate":"2024-03-07","currentPrice":99.995,"isAvailable":false,
                   "availableQuantity":2.5,"url":""}]}})"});
    ASSERT_TRUE(form->GetProductInfo(QStringLiteral("7790009"))) << form->ErrMessage.toStdString();
    EXPECT_EQ(form->ErrMessage, QString());
    EXPECT_EQ(form->Description, QStringLiteral("Yerba \u00f1and\u00fa 1 kg"));
    // A null link becomes an empty text, unlike a null description, which makes the whole call
    // fail in CadaRespuestaDaSuResultado.
    EXPECT_EQ(form->ImageLinkToDownload, QString());
    EXPECT_EQ(form->ImageName, QStringLiteral("7790009.png"));
    EXPECT_EQ(form->DescriptionBrand, QStringLiteral("Monte"));
    EXPECT_EQ(form->DescriptionUnitOfMeasurement, QStringLiteral("Unidad"));
    ASSERT_EQ(form->PreciosReferencia.size(), 2u);
    const PriceListItem& a = form->PreciosReferencia[0];
    EXPECT_EQ(a.commerce, QStringLiteral("Centro"));
    // The time and zone of the first price are dropped and only the day is kept; the second price
    // arrives as a bare date and must give the same value.
    EXPECT_EQ(a.priceDate, QDate(2024, 3, 7));
    // The raw value of a currency is the amount times 10000, so 1234.5 gives 12345000.
    EXPECT_EQ(a.currentPrice.currencyRaw(), 12345000);
    EXPECT_TRUE(a.isAvailable);
    EXPECT_EQ(a.availableQuantity, 12);
    EXPECT_EQ(a.url, QStringLiteral("https://centro.example/y"));
    const PriceListItem& b = form->PreciosReferencia[1];
    EXPECT_EQ(b.priceDate, QDate(2024, 3, 7));
    // 99.995 keeps its third decimal as 999950; rounding to cents on the way would give 1000000 or
    // 999900.
    EXPECT_EQ(b.currentPrice.currencyRaw(), 999950);
    EXPECT_FALSE(b.isAvailable);
    EXPECT_EQ(b.availableQuantity, 2); // mitad al par

    const auto pedidos = servidor->Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].metodo, QByteArray("GET"));
    EXPECT_EQ(pedidos[0].ruta, "/api/v1/ProductInfo/7790009?ApiKey=" + ClavePrueba().toLatin1());
    EXPECT_TRUE(CabecerasPropias(pedidos[0]).isEmpty()) << CabecerasPropias(pedidos[0]).join(',').toStdString();
    EXPECT_TRUE(pedidos[0].cuerpo.isEmpty());
}

TEST_F(ServicioProductos, DatosDeDemostracionConOfertas)
{
    // No answer is fixed for this code, so the server replies from its own demonstration data.
    ASSERT_TRUE(form->GetProductInfo(QStringLiteral("7790001000011"))) << form->ErrMessage.toStdString();
    EXPECT_EQ(form->Description, QStringLiteral("Gaseosa cola 2,25 lt"));
    EXPECT_EQ(form->ImageName, QStringLiteral("7790001000011.png"));
    ASSERT_EQ(form->PreciosReferencia.size(), 3u);
    EXPECT_EQ(form->PreciosReferencia[0].priceDate, QDate::currentDate());
    EXPECT_EQ(form->PreciosReferencia[0].currentPrice.currencyRaw(), 12345000);
}

TEST_F(ServicioProductos, CadaRespuestaDaSuResultado)
{
    const QString errorNulo = vb::VbError::DescripcionEstandar(vb::vbErrUsoNull);
    const QString errorObjeto = vb::VbError::DescripcionEstandar(424);
    struct Caso
    {
        int estado;
        QByteArray cuerpo;
        bool resultado;
        QString mensaje; // "*" : el cuerpo entero
    };
    // The cases mark the borders of what counts as an answer. A 404 wins over a valid body, a
    // blank after the opening brace returns the body as the message although it is valid JSON,
    // "Data" is not "data", and an "error" nested under another member does not spoil a good
    // answer. A missing price list is an error, while an empty one is not.
    const Caso casos[] = {
        {200, R"({"data":{"description":"Fideos","prices":[]}})", true, QString()},
        {200, R"({"error":{"message":"barcode not found"}})", false,
         QStringLiteral("No se ha encontrado el CODIGO de BARRAS en nuestro web service")},
        {200, R"({"error":{"message":"Cuota agotada"}})", false, QStringLiteral("Cuota agotada")},
        {200, R"({"error":{"message":"   "}})", false, QStringLiteral("*")},
        {404, R"({"data":{"description":"x","prices":[]}})", false, QStringLiteral("HTTP Status = 404")},
        {200, R"({ "data":{"description":"x","prices":[]}})", false, QStringLiteral("*")},
        {200, R"({"Data":{"description":"x","prices":[]}})", false, errorObjeto},
        {200, R"({"data":{"description":"x"}})", false, errorObjeto},
        {200, R"({"data":{"description":null,"prices":[]}})", false, errorNulo},
        {200, R"({"data":{"description":"d","prices":[]},"x":{"error":1}})", true, QString()},
        {200, R"(x{"data":1})", false, QStringLiteral("Error parsing JSON")},
        {200, "servicio en mantenimiento", false, QStringLiteral("*")},
    };
    for (const Caso& c : casos) {
        // All the cases use the same path, so each one replaces the answer of the previous one.
        servidor->Fijar("/api/v1/ProductInfo/1", {c.estado, c.cuerpo});
        // The old text shows whether the call really sets the message: success has to clear it,
        // not just leave it alone.
        form->ErrMessage = QStringLiteral("anterior");
        EXPECT_EQ(form->GetProductInfo(QStringLiteral("1")), c.resultado) << c.cuerpo.constData();
        EXPECT_EQ(form->ErrMessage, c.mensaje == QStringLiteral("*") ? QString::fromUtf8(c.cuerpo) : c.mensaje)
            << c.cuerpo.constData();
    }
    // The last case of the table left a failing answer in place, so a good one is fixed again
    // before looking at the prices.
    servidor->Fijar("/api/v1/ProductInfo/1", {200, R"({"data":{"description":"Fideos","prices":[]}})"});
    ASSERT_TRUE(form->GetProductInfo(QStringLiteral("1")));
    EXPECT_TRUE(form->PreciosReferencia.empty());
}

TEST_F(ServicioProductos, ElCodigoVaComoUnTramoCodificado)
{
    // The result is ignored because only the path that reached the server matters. An unescaped
    // slash would split the code into two segments.
    form->GetProductInfo(QStringLiteral("77 90/1"));
    EXPECT_EQ(UltimaRuta(), "/api/v1/ProductInfo/77%2090%2F1?ApiKey=" + ClavePrueba().toLatin1());
    // The letter goes as its two UTF-8 bytes, C3 B1. Left as they are, the question mark would
    // start the query early and the hash would cut off the rest, key included.
    form->GetProductInfo(QStringLiteral("a\u00f1o?&#"));
    EXPECT_EQ(UltimaRuta(), "/api/v1/ProductInfo/a%C3%B1o%3F%26%23?ApiKey=" + ClavePrueba().toLatin1());
}

TEST_F(ServicioProductos, SinHttpsFueraDeEsteEquipoNoSeEnviaLaClave)
{
    // Names under .invalid never resolve, so an attempt to connect would end in a network error
    // and not in the text expected here.
    form->URL_SERVICE = QStringLiteral("http://datos.example.invalid/api/v1");
    EXPECT_FALSE(form->GetProductInfo(QStringLiteral("7790001000011")));
    EXPECT_EQ(form->ErrMessage, FrmArtAlta::kServicioSinHttps);
    QString error;
    QTemporaryDir carpeta;
    // Both downloads follow the same rule as the query and report it through their error argument
    // instead of ErrMessage.
    EXPECT_FALSE(form->DownloadProductImage(QStringLiteral("1"), carpeta.filePath("a.jpg"), error));
    EXPECT_EQ(error, FrmArtAlta::kServicioSinHttps);
    EXPECT_FALSE(form->DownloadCommerceFavIcon(QStringLiteral("Sur"), carpeta.filePath("a.ico"), error));
    EXPECT_EQ(error, FrmArtAlta::kServicioSinHttps);
    EXPECT_TRUE(servidor->Pedidos().empty());
}

TEST_F(ServicioProductos, SinConexionLaClaveNoApareceEnElMensaje)
{
    // Nothing listens on this port, so the failure comes from the network. The key travels in the
    // query, and an error text that quoted the requested address would show it.
    form->URL_SERVICE = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(prueba::PuertoCerrado());
    EXPECT_FALSE(form->GetProductInfo(QStringLiteral("7790001000011")));
    EXPECT_FALSE(form->ErrMessage.isEmpty());
    EXPECT_FALSE(form->ErrMessage.contains(ClavePrueba()));
    EXPECT_FALSE(form->ErrMessage.contains(QStringLiteral("ApiKey")));
}

TEST_F(ServicioProductos, DescargaDeLaImagen)
{
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("foto.jpg"));
    {
        // The block closes the earlier file before the download, so its content is on disk and
        // must be fully replaced by the image.
        QFile previo(archivo);
        ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
        previo.write("vieja");
    }
    QString error = QStringLiteral("anterior");
    // The value is deliberately not a format: the request still says format=JPG, so for product
    // images it is the presence of the argument that counts.
    const vb::Variant jpg(QStringLiteral("cualquiera"));
    ASSERT_TRUE(form->DownloadProductImage(QStringLiteral("7790001000011"), archivo, error, &jpg));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(UltimaRuta(), "/api/v1/ProductImage/7790001000011?ApiKey=" + ClavePrueba().toLatin1() + "&format=JPG");
    QFile escrito(archivo);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_EQ(escrito.readAll(), demo::ServidorServicios::ImagenDemo());

    // Sin formato la consulta termina en la clave; 404 da su texto y no toca el archivo.
    const QString otro = carpeta.filePath(QStringLiteral("otro.jpg"));
    EXPECT_FALSE(form->DownloadProductImage(QStringLiteral("999"), otro, error));
    EXPECT_EQ(error, QStringLiteral("HTTP Status: 404"));
    EXPECT_EQ(UltimaRuta(), "/api/v1/ProductImage/999?ApiKey=" + ClavePrueba().toLatin1());
    EXPECT_FALSE(QFile::exists(otro));

    // Lo que no es una imagen no deja archivo.
    servidor->Fijar("/api/v1/ProductImage/5", {200, "<html>no es una imagen</html>", "image/jpeg"});
    // Status 200 and an image type in the header are not enough; the content itself has to be an
    // image. The text of the error is left open, but it cannot be empty.
    EXPECT_FALSE(form->DownloadProductImage(QStringLiteral("5"), otro, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(otro));
}

TEST_F(ServicioProductos, IconoDelComercio)
{
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("sur.ico"));
    QString error;
    const vb::Variant ico(QStringLiteral("ICO"));
    ASSERT_TRUE(form->DownloadCommerceFavIcon(QStringLiteral("Don Tito+Hijos"), archivo, error, &ico));
    // In the name, the blank goes as %20 and the plus as %2B, since a bare plus may be read back
    // as a blank. On this route a plus in the key is expected as %2B too.
    EXPECT_EQ(UltimaRuta(), "/api/v1/CommerceFavIcon/Don%20Tito%2BHijos?ApiKey="
                                + ClavePrueba().toLatin1().replace("+", "%2B") + "&format=ICO");
    EXPECT_TRUE(QFile::exists(archivo));
}

TEST(URLEncode, EscapaHastaLaConsultaYCambiaBlancosPorMas)
{
    // With true, the part after the question mark is encoded as a form: blank to plus, and a real
    // plus to %2B. Before the question mark a blank is %20.
    EXPECT_EQ(FrmArtAlta::URLEncode(QStringLiteral("http://a/b c?d e+f"), true),
              QStringLiteral("http://a/b%20c?d+e%2Bf"));
    // With false, everything after the question mark stays as it is. The letter is escaped as the
    // single byte F1, not as the two UTF-8 bytes used in the product path.
    EXPECT_EQ(FrmArtAlta::URLEncode(QStringLiteral("http://a/b c%\u00f1?d e"), false),
              QStringLiteral("http://a/b%20c%25%F1?d e"));
    // 2048 characters is the longest text accepted; one more raises the error checked below.
    EXPECT_EQ(FrmArtAlta::URLEncode(QString(2048, QChar('a')), false), QString(2048, QChar('a')));
    try {
        FrmArtAlta::URLEncode(QString(2049, QChar('a')), false);
        FAIL() << "no lanzó";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), -2147166464); // &H8004D700
        EXPECT_EQ(e.Description(), QStringLiteral("URL parameter too long"));
        EXPECT_EQ(e.Source(), QStringLiteral("URLUtility.URLEncode"));
    }
    // The cut escape %2 at the end has only one digit and is kept as text instead of failing.
    EXPECT_EQ(FrmArtAlta::URLDecode(QStringLiteral("a+b%20c%F1%2"), true), QStringLiteral("a b c\u00f1%2"));
    EXPECT_EQ(FrmArtAlta::URLDecode(QStringLiteral("a+b"), false), QStringLiteral("a+b"));
}

} // namespace
