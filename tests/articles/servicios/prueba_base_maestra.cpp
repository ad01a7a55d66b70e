// Llenado de la ventana de alta desde el servicio de información de productos y desde la
// base maestra anterior, contra los servicios de demostración.
#include "tests/articles/form/EntornoArticulo.h"
#include "tests/articles/servicios/ServiciosPrueba.h"

#include "demo/BaseDemo.h"
#include "platform/ui/CajaTextoVb.h"
#include "platform/ui/FormularioVb.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/ListView.h"

#include <QHeaderView>
#include "platform/ui/ValorControlVb.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Formato.h"
#include "tests/platform/http/ServidorPrueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPushButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ui::Guion;

// One recorded paint call. The defaulted equality lets a test compare the whole vector of calls
// with an expected list in a single assertion.
struct Pintada
{
    // Row number counted from 1, as ListView1->Fila expects. It is kept as a plain int so the
    // record still holds after the row is removed from the list.
    int fila;
    long color;
    bool negrita;
    bool operator==(const Pintada&) const = default;
};

// La ventana, anotando lo que recibe PaintListviewItem.
class FrmArtAltaObservada : public FrmArtAlta
{
public:
    // Records first and then forwards to the real method, so the list is painted exactly as in
    // normal use while the test keeps the arguments.
    void PaintListviewItem(ui::ListItem* Fila, long Color, bool Negrita) override
    {
        pintadas.push_back({Fila->Index(), Color, Negrita});
        FrmArtAlta::PaintListviewItem(Fila, Color, Negrita);
    }
    // Calls in the order they arrive; a comparison therefore also checks the painting order.
    std::vector<Pintada> pintadas;
};

// Fixture that joins three things: the article test environment, a local demo server for the
// product, master and image services, and an open window pointed at it through the configuration.
// Tests act on the window and then check its controls, the database and the requests the server
// has recorded.
class BaseMaestra : public EntornoArticulo
{
protected:
    void SetUp() override
    {
        EntornoArticulo::SetUp();
        // The server receives the same ClavePrueba value that is stored below as
        // WS_PRODUCTINFO_API_KEY, so both ends agree on the key.
        servidor = std::make_unique<demo::ServidorServicios>(ClavePrueba());
        Configurar(QStringLiteral("WS_PRODUCTINFO_URL"), servidor->BaseProductos());
        Configurar(QStringLiteral("WS_PRODUCTINFO_API_KEY"), ClavePrueba());
        Configurar(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY"), cache.path());
        // The row is deleted before it is inserted, which leaves exactly one WSArticulos entry
        // whether or not the base environment already had one.
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'WSArticulos'"));
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', "
                                "'WSArticulos', '%1', '')")
                     .arg(servidor->PrefijoMaestra()));
        auto* f = new FrmArtAltaObservada();
        form.reset(f);
        // Second, non-owning pointer to the window held by form, typed so that tests can reach the
        // recorded paint calls. It dangles as soon as form is reset or given another window.
        observada = f;
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        form->Form_Activate();
        // The box must be ticked: with 0, ObtenerDescMaestra answers that the master is disabled
        // and sends no request.
        ui::EstablecerValorCasilla(form->ChkBaseMaestra, 1);
        // Drops whatever was requested while the window opened, so each test counts its own
        // requests from zero.
        servidor->Olvidar();
    }
    // Undoes SetUp in reverse: the window goes while its server still exists, and the base
    // environment goes last.
    void TearDown() override
    {
        form.reset();
        servidor.reset();
        EntornoArticulo::TearDown();
    }

    // Counts recorded requests whose path starts with the prefix, adding each bool as 0 or 1. A
    // prefix ending in "?" pins the whole path: "/ProductImage/7790001000011?" would not match a
    // longer code.
    int PedidosA(const char* prefijo) const
    {
        int n = 0;
        for (const auto& p : servidor->Pedidos())
            n += p.ruta.startsWith(prefijo);
        return n;
    }
    QString Proceso() const { return form->LblProceso->text(); }
    // Finds the description box by its DataField property, ignoring case, so "IdUnidad" and
    // "idUnidad" reach the same box. The first match wins, and the matching control has to be a
    // QLineEdit because the cast result is used unchecked.
    QString Desc(const char* campo) const
    {
        for (QWidget* w : form->TxtDesc)
            if (w->property("DataField").toString().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
                return qobject_cast<QLineEdit*>(w)->text();
        // A marker instead of an empty string, so a missing box cannot pass for a box left blank.
        return QStringLiteral("<sin caja>");
    }
    // Same search as Desc, over the labels instead of the boxes; the matching control must be a
    // QLabel.
    QString Etiqueta(const char* campo) const
    {
        for (QWidget* w : form->lblDesc)
            if (w->property("DataField").toString().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
                return qobject_cast<QLabel*>(w)->text();
        return QStringLiteral("<sin etiqueta>");
    }
    // Reads the first field of the first row, so the statement has to return at least one row, as
    // SELECT COUNT(*) does.
    static int Cantidad(const QString& sentencia)
    {
        return vb::CLng(gDBPrincipal->gCnn->Execute(sentencia).Fields[0].Value());
    }

    // Image cache folder of its own for each test; QTemporaryDir deletes it with its contents when
    // the fixture is destroyed, after TearDown.
    QTemporaryDir cache;
    std::unique_ptr<demo::ServidorServicios> servidor;
    FrmArtAltaObservada* observada = nullptr;
};

// Follows a full answer through the window: text boxes, name fields, downloaded image and price
// list. A second call then separates what is cached from what is asked again.
TEST_F(BaseMaestra, LlenadoCompletoConImagenYPrecios)
{
    QString codigo = QStringLiteral("7790001000011");
    EXPECT_EQ(form->ObtenerDescMaestra2025(codigo, false, QString(), false), QStringLiteral("GASEOSA COLA 2,25 LT"));
    EXPECT_EQ(Texto("Codigo"), codigo);
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("GASEOSA COLA 2,25 LT"));
    EXPECT_EQ(Desc("idTipo"), QStringLiteral("BURBUJA"));
    EXPECT_EQ(Desc("IdUnidad"), QStringLiteral("UNIDAD"));
    EXPECT_EQ(form->pDescriptionBrand, QStringLiteral("BURBUJA"));
    // Two names for one image: pImageName keeps the .png name, while ImageName has the .jpg name
    // under which the file is stored in the cache folder.
    EXPECT_EQ(form->pImageName, QStringLiteral("7790001000011.png"));
    EXPECT_EQ(form->ImageName, QStringLiteral("7790001000011.jpg"));
    EXPECT_EQ(form->Label9->property("Tag").toString(), codigo);
    EXPECT_EQ(Proceso(), QStringLiteral("Consultando Base Maestra..."));

    const QString foto = QDir(cache.path()).filePath(QStringLiteral("7790001000011.jpg"));
    EXPECT_EQ(Texto("RutaImagen"), foto);
    EXPECT_TRUE(QFile::exists(foto));
    EXPECT_TRUE(form->imglogo->TienePicture());
    EXPECT_EQ(PedidosA("/api/v1/ProductImage/7790001000011?"), 1);

    ui::ListView* lista = form->ListView1;
    // An ASSERT, because the lines below reach into rows 1 and 3 and make no sense if they are
    // absent.
    ASSERT_EQ(lista->CantidadFilas(), 3);
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    ui::ListItem* fila = lista->Fila(1);
    EXPECT_EQ(fila->Text(), QStringLiteral("Supermercado Centro"));
    // Expected cells for SubItems 1 to 5, the columns after the row text; SubItems(i) is matched
    // with at(i - 1). Prices use a decimal comma and no thousands separator: 1234.5 is displayed
    // as "$ 1234,50".
    const QStringList esperado = {hoy, QStringLiteral("$ 1234,50"), QStringLiteral("12"), QStringLiteral("SI"),
                                  QStringLiteral("https://centro.example/gaseosa-cola")};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(fila->SubItems(i), esperado.at(i - 1)) << i;
    EXPECT_EQ(lista->Fila(3)->SubItems(2), QStringLiteral("$ 990,00"));

    // Segunda vez: la imagen ya está en la carpeta y no se pide.
    servidor->Olvidar();
    form->ObtenerDescMaestra2025(codigo, false, QString(), false);
    EXPECT_EQ(PedidosA("/api/v1/ProductImage/"), 0);
    // The product data is requested again on the second call; the saving applies to the image
    // alone.
    EXPECT_EQ(PedidosA("/api/v1/ProductInfo/"), 1);
    EXPECT_EQ(Texto("RutaImagen"), foto);
}

// Checks each column twice: the declared values of the header object and what the Qt view really
// uses, namely section size in pixels and cell alignment.
TEST_F(BaseMaestra, ColumnasDeLosPreciosDeReferencia)
{
    const struct
    {
        const char* titulo;
        // In twips, 1440 to the inch. A width of 1440 is therefore 96 pixels on a 96 dpi screen,
        // and the check below goes through TwipsAPixeles rather than a fixed pixel count.
        double ancho;
        int alineacion;
    } columnas[] = {{"Comencio", 3000, ui::lvwColumnLeft},    {"Fecha", 1440, ui::lvwColumnLeft},
                    {"Precio", 1440, ui::lvwColumnRight},     {"Cantidad Disponible", 1440, ui::lvwColumnRight},
                    {"Disponible", 1440, ui::lvwColumnRight}, {" URL", 2500, ui::lvwColumnLeft}};
    ui::ListView* lista = form->ListView1;
    ASSERT_EQ(lista->CantidadColumnas(), 6);
    QString codigo = QStringLiteral("7790001000011");
    // Rows are needed before the loop, since cell alignment is read from row 1.
    form->ObtenerDescMaestra2025(codigo, false, QString(), true);
    ASSERT_EQ(lista->CantidadFilas(), 3);
    for (int i = 0; i < 6; ++i) {
        // Columna counts from 1, while sectionSize and textAlignment count from 0, hence i + 1
        // here and plain i below.
        ui::ColumnHeader* c = lista->Columna(i + 1);
        EXPECT_EQ(c->Text(), QString::fromLatin1(columnas[i].titulo));
        EXPECT_EQ(c->Width(), columnas[i].ancho) << columnas[i].titulo;
        EXPECT_EQ(c->Alignment(), columnas[i].alineacion) << columnas[i].titulo;
        EXPECT_EQ(lista->header()->sectionSize(i), ui::TwipsAPixeles(columnas[i].ancho)) << columnas[i].titulo;
        // Column 0 holds the row text; its cell alignment is left out and only its header values
        // are checked.
        if (i > 0) {
            const Qt::Alignment esperada = columnas[i].alineacion == ui::lvwColumnRight ? Qt::AlignRight : Qt::AlignLeft;
            // The mask drops the vertical flags, so a cell that is also centred vertically still
            // compares equal to AlignRight or AlignLeft.
            EXPECT_EQ(Qt::Alignment(lista->Fila(1)->textAlignment(i)) & Qt::AlignHorizontal_Mask, esperada)
                << columnas[i].titulo;
        }
    }
}

// A relative cache folder must be resolved against the program folder, not the process's current
// directory.
TEST_F(BaseMaestra, CacheRelativaEnLaCarpetaDelPrograma)
{
    const QDir programa(vb::App::Path());
    // Precondition of the test: if both folders were the same, a path resolved against the wrong
    // one would give the same result and prove nothing.
    ASSERT_NE(QDir::current().canonicalPath(), programa.canonicalPath());
    ASSERT_TRUE(programa.mkpath(QStringLiteral("cache/productos")));
    Configurar(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY"), QStringLiteral("cache/productos"));
    QString codigo = QStringLiteral("7790001000011");
    form->ObtenerDescMaestra2025(codigo, false, QString(), false);
    const QString foto = programa.filePath(QStringLiteral("cache/productos/7790001000011.jpg"));
    EXPECT_EQ(Texto("RutaImagen"), foto);
    EXPECT_TRUE(QFile::exists(foto));
}

// Runs one query per kind of failure and checks that the status line names that failure and still
// fits in its label.
TEST_F(BaseMaestra, LaLineaDeErrorNombraLaFallaYSeVe)
{
    // Lowers the download time to 1 before the cases run, so the one with the silent server
    // reaches its timeout quickly.
    vb::GrabarIni(vb::RutaIniPrograma(), QStringLiteral("Articulos"), QStringLiteral("DescargaSegundos"),
                  QStringLiteral("1"));
    // Accepts the connection but gives no answer, which has to be told apart from a port where
    // nobody listens.
    prueba::ServidorHttp mudo({{-1, ""}});
    // Code 1 gets a successful status with an empty body, and code 2 a 503 that does have a body.
    // The first is reported for its emptiness, the second by its status number.
    servidor->Fijar("/api/v1/ProductInfo/1", {200, ""});
    servidor->Fijar("/api/v1/ProductInfo/2", {503, "ocupado"});
    const struct
    {
        // The service address is part of the case: code "1" appears three times and gives three
        // different reasons depending on the server it is asked from.
        QString base;
        const char* codigo;
        const char* motivo;
    } casos[] = {
        {QStringLiteral("http://127.0.0.1:%1/api/v1").arg(prueba::PuertoCerrado()), "1",
         "no se pudo conectar con el servidor."},
        {mudo.Base() + QStringLiteral("/api/v1"), "1", "el servidor no respondió a tiempo."},
        {servidor->BaseProductos(), "1", "la respuesta llegó vacía."},
        {servidor->BaseProductos(), "2", "HTTP Status = 503"},
    };
    for (const auto& c : casos) {
        // The window is already open, so this also relies on the address being read at each query
        // and not once at start.
        Configurar(QStringLiteral("WS_PRODUCTINFO_URL"), c.base);
        Caja("Codigo")->setText(QString::fromLatin1(c.codigo));
        form->Command1->click();
        // Fixed introduction plus the reason. The reason is read as UTF-8 because it has accented
        // letters ("respondió"), which fromLatin1 would turn into two wrong characters each.
        const QString linea =
            QStringLiteral("No se ha podido consultar el EAN en el webservice, ha ocurrido el siguiente error: ")
            + QString::fromUtf8(c.motivo);
        EXPECT_EQ(Proceso(), linea) << c.motivo;
        // Cabe en la etiqueta de estado, que muestra una sola línea.
        EXPECT_LE(form->LblProceso->fontMetrics().horizontalAdvance(linea), form->LblProceso->contentsRect().width())
            << c.motivo;
    }
}

// Pressing F7 on an unknown code must tell the user so in a message box, keep the typed code and
// leave the description blank.
TEST_F(BaseMaestra, F7ConUnCodigoQueElServicioNoConoceLoDice)
{
    // The expected box is registered before the key is sent, because the script has to answer it
    // while the key press is still being handled.
    Guion().EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("El codigo de barras 4444 no se encontro en la base maestra."))
        .Estilo(ui::vbInformation | ui::vbOKOnly)
        .Titulo(QStringLiteral("Atención"));
    Enfocar(Caja("Codigo"));
    Caja("Codigo")->setText(QStringLiteral("4444"));
    Tecla(Caja("Codigo"), Qt::Key_F7);
    EXPECT_EQ(Guion().Cajas().size(), 1u);
    // The script's own list of complaints is joined into the failure output, so a box with another
    // text, style or title can be recognised from the test log.
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Texto("Codigo"), QStringLiteral("4444"));
    EXPECT_EQ(Texto("Descripcion"), QString());
}

// Checks which rows of the price list are highlighted, according to the age, availability and
// price of each offer.
TEST_F(BaseMaestra, MejorOfertaYOfertasViejasOAgotadas)
{
    const QDate hoy = QDate::currentDate();
    // Builds one offer with its date counted back from today, so its age in days is the same
    // whenever the test runs.
    auto oferta = [&](const char* comercio, int dias, double precio, bool disponible, int cantidad) {
        return QJsonObject{{"commerce", comercio},
                           {"priceDate", hoy.addDays(-dias).toString(Qt::ISODate)},
                           {"currentPrice", precio},
                           {"isAvailable", disponible},
                           {"availableQuantity", cantidad},
                           {"url", "https://x.example/"}};
    };
    // The order fixes the row numbers: A is row 1 and F row 6. The ages of B and C, 4 and 5 days,
    // sit on either side of the limit for an old offer, and A and E tie at 100.
    const QJsonArray precios{oferta("A", 0, 100, true, 3), oferta("B", 4, 50, true, 3), oferta("C", 5, 40, true, 3),
                             oferta("D", 0, 10, false, 0), oferta("E", 0, 100, true, 2), oferta("F", 0, 80, true, 1)};
    servidor->Fijar("/api/v1/ProductInfo/55",
                    {200, QJsonDocument(QJsonObject{{"data", QJsonObject{{"description", "x"}, {"prices", precios}}}})
                              .toJson(QJsonDocument::Compact)});
    QString codigo = QStringLiteral("55");
    form->ObtenerDescMaestra2025(codigo, false, QString(), true);
    EXPECT_EQ(form->ListView1->CantidadFilas(), 6);
    // C (5 days) and D (unavailable) get 255; F, at 80, gets 0xFF00 in bold as the best offer. B
    // is cheaper at 50 but 4 days old: it is neither marked as old nor chosen. A and E stay
    // unpainted.
    EXPECT_EQ(observada->pintadas, (std::vector<Pintada>{{3, 255, false}, {4, 255, false}, {6, 0xFF00, true}}));
}

// Covers the list-only mode, chosen by the last argument of ObtenerDescMaestra2025: first with an
// unknown code, then with image names that contain folder parts.
TEST_F(BaseMaestra, FallaDelServicioYSoloLista)
{
    QString codigo = QStringLiteral("4444");
    // Text placed beforehand, to prove that a failed query does not clear what the user already
    // had.
    Caja("Descripcion")->setText(QStringLiteral("QUEDA"));
    EXPECT_EQ(form->ObtenerDescMaestra2025(codigo, false, QString(), true), QString());
    EXPECT_EQ(Proceso(), QStringLiteral("No se ha podido consultar el EAN en el webservice, ha ocurrido el siguiente "
                                        "error: No se ha encontrado el CODIGO de BARRAS en nuestro web service"));
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("QUEDA"));
    EXPECT_EQ(form->ListView1->CantidadFilas(), 0);

    // Del nombre de la imagen sólo cuenta el archivo; "." y ".." no se descargan.
    servidor->Fijar("/api/v1/ProductInfo/66",
                    {200, R"({"data":{"description":"x","imageName":"..","prices":[]}})"});
    codigo = QStringLiteral("66");
    // The answer does have the description "x", yet the list-only call returns an empty string.
    EXPECT_EQ(form->ObtenerDescMaestra2025(codigo, false, QString(), true), QString());
    EXPECT_EQ(PedidosA("/api/v1/ProductImage/"), 0);
    EXPECT_EQ(Texto("RutaImagen"), QString());
    // The raw string reaches the service client as JSON, where the double backslash is one: the
    // name becomes ..\../afuera.png. Both kinds of separator have to be cut for "afuera.png" to
    // remain.
    servidor->Fijar("/api/v1/ProductInfo/7790001000011",
                    {200, R"({"data":{"description":"x","imageName":"..\\../afuera.png","prices":[]}})"});
    // This code is used again because the demo service has an image for it; only its product data
    // is replaced.
    codigo = QStringLiteral("7790001000011");
    // Holds the temporary folder variables while they are removed. Without them the window falls
    // back to ".temp" in the program folder, which gives the test a predictable path. On Windows
    // the names ignore case, so Temp and TEMP are a single variable and it is saved once.
    std::vector<std::pair<const char*, QByteArray>> guardadas;
    for (const char* v : {"Temp", "TEMP", "TMP"})
        if (qEnvironmentVariableIsSet(v)) {
            guardadas.emplace_back(v, qgetenv(v));
            qunsetenv(v);
        }
    form->ObtenerDescMaestra2025(codigo, false, QString(), true);
    // Restored right after the call and before any check, so the tests that follow find the
    // environment as it was.
    for (const auto& [v, valor] : guardadas)
        qputenv(v, valor);
    EXPECT_EQ(PedidosA("/api/v1/ProductImage/"), 1);
    // En sólo lista va a la carpeta temporal (aquí, ".temp" en la del programa).
    EXPECT_EQ(Texto("RutaImagen"), vb::App::Path() + QStringLiteral("/.temp/afuera.png"));
    EXPECT_TRUE(QFile::exists(Texto("RutaImagen")));
}

// A double click on an offer opens its address when the scheme is http or https, in any letter
// case; ftp and javascript addresses are ignored.
TEST_F(BaseMaestra, DobleClickAbreSoloDireccionesWeb)
{
    Guion().EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("Debe seleccionar un item para abrir. Verifiquelo y vuelva a intentarlo"))
        .Estilo(ui::vbCritical)
        .Titulo(QStringLiteral("Aviso al operador"));
    // The list is still empty, so there is no selected row and the warning box appears.
    form->ListView1->DblClick();
    for (const char* url : {"ftp://x.example/a", "HTTPS://centro.example/a", "javascript:alert(1)", "http://b.example/"}) {
        form->ListView1->QuitarFilas();
        ui::ListItem* fila = form->ListView1->AgregarFila(QStringLiteral("X"));
        // SubItem 5 is the sixth column, the one holding the address of the offer.
        fila->EstablecerSubItems(5, QString::fromLatin1(url));
        form->ListView1->EstablecerSelectedItem(fila);
        form->ListView1->DblClick();
    }
    const auto& llamadas = Guion().LlamadasShell();
    // Two of the four addresses went through. The size is asserted first because the next lines
    // index the calls, which keep the order of the loop.
    ASSERT_EQ(llamadas.size(), 2u);
    // The address is passed on as written, with its capitals; only the scheme comparison ignores
    // case.
    EXPECT_EQ(llamadas[0].archivo, QStringLiteral("HTTPS://centro.example/a"));
    EXPECT_EQ(llamadas[0].verbo, QStringLiteral("open"));
    EXPECT_EQ(llamadas[0].mostrar, 0);
    EXPECT_EQ(llamadas[1].archivo, QStringLiteral("http://b.example/"));
}

// Walks ObtenerDescMaestra through its outcomes in turn: disabled, not configured, blank code,
// unknown code, known code and an answer with empty descriptions. The error flag and the message
// come back through the arguments.
TEST_F(BaseMaestra, MaestraAnteriorTextosYCodigos)
{
    QString codigo = QStringLiteral("7790001000011");
    bool error = false;
    QString mensaje;

    ui::EstablecerValorCasilla(form->ChkBaseMaestra, 0);
    EXPECT_EQ(form->ObtenerDescMaestra(codigo, error, mensaje), QString());
    EXPECT_EQ(Proceso(), QStringLiteral("Consultando Base Maestra DESACTIVADA..."));
    EXPECT_TRUE(servidor->Pedidos().empty());
    ui::EstablecerValorCasilla(form->ChkBaseMaestra, 1);

    // A value made only of spaces counts as not configured.
    Configurar(QStringLiteral("WSArticulos"), QStringLiteral("   "));
    // Set to true on purpose: the check below proves that this path clears the flag and does not
    // merely leave it alone.
    error = true;
    EXPECT_EQ(form->ObtenerDescMaestra(codigo, error, mensaje), QString());
    EXPECT_EQ(Proceso(), QStringLiteral("NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya a Utilidades, "
                                        "Configuracion del Sistema, Solapa Articulos"));
    EXPECT_FALSE(error);
    Configurar(QStringLiteral("WSArticulos"), servidor->PrefijoMaestra());

    QString blanco = QStringLiteral("   ");
    Guion().EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("Debe informar el numero de Codigo de Barras"))
        .Estilo(ui::vbCritical)
        .Titulo(QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(form->ObtenerDescMaestra(blanco, error, mensaje), QString());
    EXPECT_TRUE(error);
    EXPECT_EQ(mensaje, QStringLiteral("Debe informar el codigo."));
    // The blank code is rejected before anything is sent, so the record of requests is still
    // empty.
    EXPECT_TRUE(servidor->Pedidos().empty());

    QString desconocido = QStringLiteral("123");
    error = false;
    EXPECT_EQ(form->ObtenerDescMaestra(desconocido, error, mensaje), QString());
    EXPECT_TRUE(error);
    EXPECT_EQ(mensaje, QStringLiteral("Actualmente el codigo informado no existe en la base maestra"));
    EXPECT_EQ(Proceso(), mensaje);
    // The old master answered that it does not know the code, and that is final: the newer service
    // is not asked. Falling back to it is for a failed connection, as
    // SinConexionConLaMaestraLlenaElServicioNuevo checks.
    EXPECT_EQ(PedidosA("/maestra/123"), 1);
    EXPECT_EQ(PedidosA("/api/v1/"), 0);

    // Row counts taken before the successful query, to compare with the counts after it.
    const int rubros = Cantidad(QStringLiteral("SELECT COUNT(*) FROM V_TA_RUBROS"));
    const int marcas = Cantidad(QStringLiteral("SELECT COUNT(*) FROM V_TA_TIPOARTICULO"));
    const int unidades = Cantidad(QStringLiteral("SELECT COUNT(*) FROM V_TA_UNIDAD"));
    error = false;
    EXPECT_EQ(form->ObtenerDescMaestra(codigo, error, mensaje), QStringLiteral("GASEOSA COLA 2,25 LT"));
    EXPECT_FALSE(error);
    // La respuesta no escribe en las tablas de códigos: las descripciones nuevas quedan en sus
    // cajas para la grabación; la que ya está da su código.
    EXPECT_EQ(Cantidad(QStringLiteral("SELECT COUNT(*) FROM V_TA_RUBROS")), rubros);
    EXPECT_EQ(Cantidad(QStringLiteral("SELECT COUNT(*) FROM V_TA_TIPOARTICULO")), marcas);
    EXPECT_EQ(Cantidad(QStringLiteral("SELECT COUNT(*) FROM V_TA_UNIDAD")), unidades);
    EXPECT_EQ(Texto("idRubro"), QString());
    EXPECT_EQ(Texto("idTipo"), QString());
    // The expected code is looked up by description instead of being written here, and both sides
    // are trimmed so that padding in the stored code does not matter.
    EXPECT_EQ(Texto("idUnidad").trimmed(),
              vb::CStr(gDBPrincipal->gCnn->Execute(QStringLiteral("SELECT TRIM(IdUnidad) FROM V_TA_UNIDAD WHERE "
                                                                  "Descripcion = 'UNIDAD'"))
                           .Fields[0]
                           .Value()));
    EXPECT_EQ(Desc("idRubro"), QStringLiteral("BEBIDAS"));
    EXPECT_EQ(Desc("idTipo"), QStringLiteral("BURBUJA"));
    EXPECT_EQ(Desc("idUnidad"), QStringLiteral("UNIDAD"));
    EXPECT_EQ(Etiqueta("idRubro"), QStringLiteral("BEBIDAS"));
    EXPECT_EQ(Etiqueta("idTipo"), QStringLiteral("BURBUJA"));
    // The old master route fills the price list too, with the same 3 rows that
    // ObtenerDescMaestra2025 gives for this code.
    EXPECT_EQ(form->ListView1->CantidadFilas(), 3);

    // Una descripción vacía no crea un código: la caja queda en blanco.
    servidor->Fijar("/maestra/777", {200, R"([{"descripcion":"ARROZ [X]","descRubro":"ALMACEN NUEVO",)"
                                          R"("descMarca":"","descUnidad":"  "}])"});
    QString otro = QStringLiteral("777");
    // Counted again just before the query, so the comparison covers this answer alone.
    const int marcas2 = Cantidad(QStringLiteral("SELECT COUNT(*) FROM V_TA_TIPOARTICULO"));
    // The square brackets are removed from the description: "ARROZ [X]" becomes "ARROZ X".
    EXPECT_EQ(form->ObtenerDescMaestra(otro, error, mensaje), QStringLiteral("ARROZ X"));
    EXPECT_EQ(Texto("idTipo"), QString());
    // The unit came as two spaces, which is treated like the empty brand: no code and no
    // description.
    EXPECT_EQ(Texto("idUnidad"), QString());
    EXPECT_EQ(Desc("idTipo"), QString());
    EXPECT_EQ(Cantidad(QStringLiteral("SELECT COUNT(*) FROM V_TA_TIPOARTICULO")), marcas2);
    EXPECT_EQ(Desc("idRubro"), QStringLiteral("ALMACEN NUEVO"));
    EXPECT_EQ(Cantidad(QStringLiteral("SELECT COUNT(*) FROM V_TA_RUBROS WHERE Descripcion = 'ALMACEN NUEVO'")), 0);
}

// El largo máximo de la descripción limita lo tecleado; la que trae la respuesta queda entera.
TEST_F(BaseMaestra, LaDescripcionDeLaRespuestaQuedaEnteraYLoTecleadoSeLimita)
{
    // 12 characters plus 148 make 160, ten more than the limit of 150 checked below.
    const QString larga = QStringLiteral("ARROZ LARGO ") + QString(148, QLatin1Char('X'));
    servidor->Fijar("/maestra/777",
                    {200, R"([{"descripcion":")" + larga.toLatin1() + R"(","descRubro":"","descMarca":"","descUnidad":""}])"});
    QLineEdit* caja = Caja("Descripcion");
    EXPECT_EQ(ui::MaxLength(caja), 150);
    // Entering the code is what triggers the query, so the description arrives by the same route
    // as in real use.
    Entrar("Codigo", QStringLiteral("777"));
    EXPECT_EQ(Texto("Descripcion"), larga);

    // Sends the text one key at a time. Setting it with setText would not go through the keyboard
    // and so would not exercise the limit.
    auto teclear = [caja](const QString& texto) {
        for (const QChar c : texto)
            Tecla(caja, Qt::Key_unknown, QString(c));
    };
    Enfocar(caja);
    // Moves the cursor to the end without selecting; typing over a selection would replace the
    // text instead of trying to extend it.
    caja->end(false);
    teclear(QStringLiteral("12"));
    EXPECT_EQ(Texto("Descripcion"), larga);
    caja->clear();
    // 152 keys against a limit of 150: the last two are refused and the first 150 stay.
    teclear(QString(152, QLatin1Char('7')));
    EXPECT_EQ(Texto("Descripcion"), QString(150, QLatin1Char('7')));
}

// Compares two endings of the same answer: cancelling leaves no trace in the code tables, while
// saving creates the missing rows and links the article to them.
TEST_F(BaseMaestra, LosCodigosNuevosDeLaMaestraSeCreanAlGrabarElArticulo)
{
    servidor->Fijar("/maestra/777", {200, R"([{"descripcion":"ARROZ LARGO","descRubro":"ALMACEN NUEVO",)"
                                          R"("descMarca":"MARCA NUEVA","descUnidad":"UNIDAD"}])"});
    const QString rubro = QStringLiteral("SELECT COUNT(*) FROM V_TA_RUBROS WHERE Descripcion = 'ALMACEN NUEVO'");
    const QString marca = QStringLiteral("SELECT COUNT(*) FROM V_TA_TIPOARTICULO WHERE Descripcion = 'MARCA NUEVA'");
    const int unidades = Cantidad(QStringLiteral("SELECT COUNT(*) FROM V_TA_UNIDAD"));

    // Cargada la respuesta y cancelado el artículo, no queda ninguna fila.
    Entrar("Codigo", QStringLiteral("777"));
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("ARROZ LARGO"));
    EXPECT_EQ(Cantidad(rubro), 0);
    EXPECT_EQ(Cantidad(marca), 0);
    form->cmdCancelar_Click();
    EXPECT_EQ(Cantidad(rubro), 0);
    EXPECT_EQ(Cantidad(marca), 0);

    // Grabado, el artículo lleva los códigos nuevos, creados en su lote.
    ui::EstablecerValorCasilla(form->ChkBaseMaestra, 0); // sin imagen: nada que replicar
    // The old window is destroyed before the next one is built. From here on observada no longer
    // points to a live object and must not be used in this test.
    form.reset();
    auto* f = new FrmArtAlta();
    form.reset(f);
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    form->Form_Activate();
    ui::EstablecerValorCasilla(form->ChkBaseMaestra, 1);
    Entrar("Codigo", QStringLiteral("777"));
    // Asserted right before saving, so the count of 1 afterwards can only come from the save.
    ASSERT_EQ(Cantidad(rubro), 0);
    form->CmdAlta_Click();
    ASSERT_FALSE(form->ErrorAlGrabar);
    EXPECT_EQ(Cantidad(rubro), 1);
    EXPECT_EQ(Cantidad(marca), 1);
    // The unit "UNIDAD" already existed, so its code is reused and no row is added.
    EXPECT_EQ(Cantidad(QStringLiteral("SELECT COUNT(*) FROM V_TA_UNIDAD")), unidades);
    // Joins the article to both tables: it is counted only if it carries the codes of the rows
    // just created, not merely if those rows exist.
    EXPECT_EQ(Cantidad(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS a JOIN V_TA_RUBROS r ON r.IdRubro = "
                                      "a.IdRubro JOIN V_TA_TIPOARTICULO t ON t.IdTipo = a.IdTipo WHERE "
                                      "TRIM(a.CodigoBarra) = '777' AND r.Descripcion = 'ALMACEN NUEVO' AND "
                                      "t.Descripcion = 'MARCA NUEVA'")),
              1);
}

// When the old master cannot be reached, ObtenerDescMaestra fills the window from the newer
// service and does not report the failed connection as an error.
TEST_F(BaseMaestra, SinConexionConLaMaestraLlenaElServicioNuevo)
{
    Configurar(QStringLiteral("WSArticulos"),
               QStringLiteral("http://127.0.0.1:%1/maestra/").arg(prueba::PuertoCerrado()));
    QString codigo = QStringLiteral("7790005000016");
    bool error = false;
    // A value of its own, to prove that the fallback leaves the caller's message untouched.
    QString mensaje = QStringLiteral("igual");
    EXPECT_EQ(form->ObtenerDescMaestra(codigo, error, mensaje), QStringLiteral("GALLETITAS DE AGUA 300 G"));
    EXPECT_FALSE(error);
    EXPECT_EQ(mensaje, QStringLiteral("igual"));
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("GALLETITAS DE AGUA 300 G"));
    EXPECT_EQ(form->ListView1->CantidadFilas(), 2);
}

// Downloads by bar code from the image server, then the cases without a result: another code, an
// unknown code, no code and an article code that is not a plain name.
TEST_F(BaseMaestra, DescargaDeLaImagenDelServidorDeImagenes)
{
    vb::GrabarIni(vb::RutaIniPrograma(), QStringLiteral("Articulos"), QStringLiteral("ServidorImagenes"),
                  servidor->Base() + QStringLiteral("/imagenes"));
    form->CarpetaImagenes = QStringLiteral("Fotos");
    const QDir programa(vb::App::Path());
    ASSERT_TRUE(programa.mkpath(QStringLiteral("Fotos")));
    // Emptied first, so the 320 by 240 size checked later has to come from the download.
    form->PicLogo->EstablecerPicture(QPixmap());

    Caja("Codigo")->setText(QStringLiteral(" 7790001000011 "));
    Caja("IdArticulo")->setText(QStringLiteral("55"));
    form->DescargarImagen();
    EXPECT_EQ(form->lblMensaje->text(), QStringLiteral("Imagen descargada con exito..."));
    EXPECT_EQ(Texto("Codigo"), QStringLiteral("7790001000011"));
    EXPECT_EQ(form->PicLogo->Picture().size(), QSize(320, 240));
    // Queda como una imagen elegida: el archivo, la imagen y su ruta para la grabación.
    const QString descargada = programa.filePath(QStringLiteral("Fotos/TMP_55.jpg"));
    EXPECT_TRUE(QFile::exists(descargada));
    // Canonical paths are compared because the same file may be written in more than one way. For
    // a missing file they are empty, so its existence is checked first.
    EXPECT_EQ(QFileInfo(Texto("RutaImagen")).canonicalFilePath(), QFileInfo(descargada).canonicalFilePath());
    EXPECT_EQ(form->imglogo->Picture().size(), QSize(320, 240));
    ASSERT_EQ(servidor->Pedidos().size(), 1u);
    // The request asks for a .png named after the trimmed bar code, although the working copy is
    // saved as .jpg and named after the article.
    EXPECT_EQ(servidor->Pedidos()[0].ruta, QByteArray("/imagenes/UPC/7790001000011.png"));

    // La imagen es del código descargado: otro código de barras nuevo no se la lleva.
    Caja("Codigo")->setText(QStringLiteral("7790009999976"));
    // Runs the validation of the code box directly; that step is what discards the image belonging
    // to the previous code.
    form->CampoValida(Caja("Codigo"));
    EXPECT_FALSE(form->imglogo->TienePicture());
    EXPECT_EQ(Texto("RutaImagen"), QString());

    Caja("Codigo")->setText(QStringLiteral("999"));
    form->DescargarImagen();
    EXPECT_EQ(form->lblMensaje->text(), QStringLiteral("No se encontro la imagen para el Codigo 999"));

    Caja("Codigo")->clear();
    // With no bar code the window asks for one; the script answers with nothing, which ends the
    // download with the message checked below.
    Guion().EsperarInputBox(QString()).Texto(QStringLiteral("Ingrese el codigo de barras"))
        .Titulo(QStringLiteral("Codigo de Barra"));
    form->DescargarImagen();
    EXPECT_EQ(form->lblMensaje->text(), QStringLiteral("para descargar la imagen debe informar el codigo de barras..."));

    // Un código de artículo que no es un solo nombre no escribe nada fuera de la carpeta.
    servidor->Olvidar();
    Caja("Codigo")->setText(QStringLiteral("7790001000011"));
    // Appended to "Fotos/TMP_", this would climb two levels and end at x.jpg in the program
    // folder, the file checked last. The code is rejected before any request is sent, with the
    // same message as an image not found.
    Caja("IdArticulo")->setText(QStringLiteral("/../../x"));
    form->DescargarImagen();
    EXPECT_EQ(form->lblMensaje->text(), QStringLiteral("No se encontro la imagen para el Codigo 7790001000011"));
    EXPECT_TRUE(servidor->Pedidos().empty());
    EXPECT_FALSE(QFile::exists(programa.filePath(QStringLiteral("x.jpg"))));
}

// Three buttons in turn: choosing an image file, searching the web for the description and
// removing the image.
TEST_F(BaseMaestra, BuscarBuscarEnLaWebYQuitar)
{
    QTemporaryDir dir;
    const QString foto = dir.filePath(QStringLiteral("foto.png"));
    QImage imagen(64, 32, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(foto, "PNG"));
    Guion().EsperarDialogoAbrir(foto)
        .Titulo(QStringLiteral("Buscar Archivos"))
        .Filtro(QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico"));
    form->CmdBuscar1->click();
    EXPECT_EQ(Texto("RutaImagen"), foto);
    EXPECT_EQ(form->imglogo->Picture().size(), QSize(64, 32));

    Caja("Descripcion")->setText(QStringLiteral(" YERBA MATE 1/2 KG \u00d1 "));
    form->CmdGoogle->click();
    ASSERT_EQ(Guion().LlamadasShell().size(), 1u);
    EXPECT_EQ(Guion().LlamadasShell()[0].archivo,
              QStringLiteral("https://www.google.com/search?q=YERBA+MATE+1%2F2+KG+%C3%91"));
    EXPECT_EQ(Guion().LlamadasShell()[0].mostrar, 0);

    form->CmdQuitar1->click();
    EXPECT_FALSE(form->imglogo->TienePicture());
    EXPECT_EQ(Texto("RutaImagen"), QString());
    // Removing the image clears the window but does not delete the user's file.
    EXPECT_TRUE(QFile::exists(foto));
}

TEST_F(BaseMaestra, PegarGrabaLaImagenDelPortapapelesComoBmp)
{
    form->CarpetaImagenes = QStringLiteral("Fotos");
    const QDir programa(vb::App::Path());
    ASSERT_TRUE(programa.mkpath(QStringLiteral("Fotos")));
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    Guion().EscribirImagenPortapapeles(imagen);

    // The code is trimmed and its dot replaced: " A.1 " gives the file name TMP_A_1.jpg.
    Caja("IdArticulo")->setText(QStringLiteral(" A.1 "));
    form->CmdPegar->click();
    const QString ruta = gUtil->CarpetaConBarra(vb::App::Path()) + QStringLiteral("Fotos/TMP_A_1.jpg");
    EXPECT_EQ(Texto("RutaImagen"), ruta);
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(archivo.read(2), QByteArray("BM")); // mapa de bits, aunque el nombre diga .jpg
    EXPECT_EQ(form->imglogo->Picture().size(), QSize(40, 20));
    EXPECT_FALSE(form->PicLogo->pixmap().isNull()); // lo dibujado, no Picture
    EXPECT_TRUE(Guion().Cajas().empty());
}

// Disco lleno: la copia de trabajo anterior queda byte por byte y el error se muestra.
TEST_F(BaseMaestra, PegarConElDiscoLlenoDejaLaCopiaAnterior)
{
    form->CarpetaImagenes = QStringLiteral("Fotos");
    const QDir programa(vb::App::Path());
    ASSERT_TRUE(programa.mkpath(QStringLiteral("Fotos")));
    const QString ruta = programa.filePath(QStringLiteral("Fotos/TMP_7.jpg"));
    const QByteArray anterior(2000, 'a');
    prueba::Escribir(ruta, anterior);
    // 200 by 200 pixels need 120,000 bytes even at 24 bits each, far beyond the 4096 given to
    // DiscoLleno, so the write cannot finish.
    QImage imagen(200, 200, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    Guion().EscribirImagenPortapapeles(imagen);
    Caja("IdArticulo")->setText(QStringLiteral("7"));
    // Answering the error box with Abort ends the operation.
    Guion().EsperarMsgBox(ui::vbAbort);
    {
        // Lives just for the click; the block closes before the checks so that they run with the
        // disk back to normal.
        prueba::DiscoLleno lleno(4096);
        form->CmdPegar->click();
    }
    ASSERT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_EQ(Guion().Cajas()[0].texto, QStringLiteral("Ha ocurrido el Siguiente Error (75) Error de acceso a la ruta o el archivo"));
    EXPECT_EQ(prueba::Bytes(ruta), anterior);
    // The previous copy is the sole file in the folder: the failed attempt leaves no partial or
    // temporary file behind.
    EXPECT_EQ(QDir(programa.filePath(QStringLiteral("Fotos"))).entryList(QDir::Files), QStringList({"TMP_7.jpg"}));
    EXPECT_EQ(Texto("RutaImagen"), QString());
}

// Two ways for pasting to fail, an empty clipboard and an article code with slashes. Both show one
// error box and leave the image path blank.
TEST_F(BaseMaestra, PegarSinImagenOConUnCodigoQueSaleDeLaCarpetaNoGrabaNada)
{
    form->CarpetaImagenes = QStringLiteral("Fotos");
    const QDir programa(vb::App::Path());
    ASSERT_TRUE(programa.mkpath(QStringLiteral("Fotos")));
    Caja("IdArticulo")->setText(QStringLiteral("7"));
    // Sin imagen en el portapapeles: la grabación falla y la caja de error deja terminar.
    Guion().EsperarMsgBox(ui::vbAbort);
    form->CmdPegar->click();
    EXPECT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_FALSE(QFile::exists(programa.filePath(QStringLiteral("Fotos/TMP_7.jpg"))));
    EXPECT_EQ(Texto("RutaImagen"), QString());

    // Un código que no es un solo nombre no escribe fuera de la carpeta de imágenes.
    QImage imagen(8, 8, QImage::Format_RGB32);
    imagen.fill(Qt::green);
    Guion().EscribirImagenPortapapeles(imagen);
    Caja("IdArticulo")->setText(QStringLiteral("/../x"));
    Guion().EsperarMsgBox(ui::vbAbort);
    form->CmdPegar->click();
    // The boxes add up over the whole test: one from the empty clipboard and one from this code.
    EXPECT_EQ(Guion().Cajas().size(), 2u);
    EXPECT_EQ(Texto("RutaImagen"), QString());
}

} // namespace

namespace {

// La imagen descargada por el código de barras se guarda al grabar el artículo.
TEST_F(BaseMaestra, LaImagenDescargadaSeGrabaConElArticulo)
{
    // Builds two further demo databases before saving. This article has an image, unlike the one
    // in LosCodigosNuevosDeLaMaestraSeCreanAlGrabarElArticulo, which avoids an image so that there
    // is nothing to replicate.
    for (const QString& base : {QStringLiteral("DERVOLA_SUC1"), QStringLiteral("DERVOLA_GRUPO")}) {
        QString error;
        ASSERT_TRUE(demo::ConstruirBaseDemo(demo::ArchivoBase(Programa(), base), &error)) << error.toStdString();
    }
    vb::GrabarIni(vb::RutaIniPrograma(), QStringLiteral("Articulos"), QStringLiteral("ServidorImagenes"),
                  servidor->Base() + QStringLiteral("/imagenes"));
    form->CarpetaImagenes = QStringLiteral("Fotos");
    const QDir programa(vb::App::Path());
    ASSERT_TRUE(programa.mkpath(QStringLiteral("Fotos")));
    // With the master switched off, entering the code brings no image, so the one saved comes from
    // DescargarImagen.
    ui::EstablecerValorCasilla(form->ChkBaseMaestra, 0);
    Entrar("Codigo", QStringLiteral("7790001000011"));
    // Forgets what the script noted so far; the check for problems then covers just the download
    // and the save.
    Guion().Limpiar();
    form->PicLogo->EstablecerPicture(QPixmap());
    form->DescargarImagen();
    ASSERT_EQ(form->lblMensaje->text(), QStringLiteral("Imagen descargada con exito..."));
    form->CmdAlta_Click();
    EXPECT_FALSE(form->ErrorAlGrabar);
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
    // Article codes are stored right-aligned in 25 characters, so "1" is looked up as 24 spaces
    // and a 1. The saved path is relative to the program folder and uses the final name, without
    // the TMP_ prefix.
    EXPECT_EQ(vb::CStr(gDBPrincipal->gCnn->Execute(QStringLiteral("SELECT RutaImagen FROM V_MA_ARTICULOS WHERE IdArticulo = '%1'")
                                                     .arg(QStringLiteral("1").rightJustified(25)))
                           .Fields[0]
                           .Value()),
              QStringLiteral("Fotos/1.jpg"));
    // The saved file keeps the full 320 by 240 size; the reduced copy is a separate .bmp under
    // thumbs4.
    EXPECT_EQ(QImage(programa.filePath(QStringLiteral("Fotos/1.jpg"))).size(), QSize(320, 240));
    EXPECT_TRUE(QFile::exists(programa.filePath(QStringLiteral("Fotos/thumbs4/1.bmp"))));
}

} // namespace
