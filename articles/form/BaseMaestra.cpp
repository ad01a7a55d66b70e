// FrmArtAlta: llenado desde el servicio de información de productos (descripciones, imagen y
// precios de referencia) y desde la base maestra anterior.
#include "articles/form/FrmArtAlta.h"
#include "articles/form/JSON.h"
#include "articles/form/Rt_ImgThumbs.h"
#include "articles/form/ServicioProductos.h"
#include "articles/save/ElCodigo.h"

#include "core/ModConfiguracion.h"
#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/FormularioVb.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TeclasVb.h"
#include "platform/ui/ValorControlVb.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Formato.h"
#include "platform/vb/Pasos.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

// Colors are in the VB order, with red in the lowest byte: 0xFFFF is red plus green, hence yellow,
// and 255 is pure red.
constexpr long kAmarillo = 0xFFFF;
constexpr long kVerde = 0xFF00;
constexpr long kRojo = 255;
constexpr long kBlanco = 0xFFFFFF;

const QString kNoExiste = QStringLiteral("Actualmente el codigo informado no existe en la base maestra");
const QString kLlenadoDelServicio =
    QStringLiteral("Encontrado en el servicio de informacion de productos (no existe en la base maestra)");
// ObtenerDescMaestra2025 compares ErrMessage with this text to recognize an unknown code. If the
// wording of either one changes, an unknown code is treated like any other failure.
const QString kNoEncontrado = QStringLiteral("No se ha encontrado el CODIGO de BARRAS en nuestro web service");

void Estado(QLabel* etiqueta, const QString& texto, long color)
{
    etiqueta->setText(texto);
    ui::EstablecerBackColor(etiqueta, color);
    // Painted at once, because the service queries that follow keep the event loop from running
    // and the user would not see the message in time.
    etiqueta->repaint();
}

} // namespace

// Queries the product service and fills the window in steps: texts, picture, then reference
// prices. With SoloLista the description, brand and unit boxes are left alone and only the picture
// and prices are loaded; the result is then empty, since pDescription is cleared and not filled
// again. ObtenerDescMaestra uses both modes. The unnamed parameters have no effect.
QString FrmArtAlta::ObtenerDescMaestra2025(QString& CodigoBarra, bool, const QString&, bool SoloLista)
{
    QString archivo;
    bool cacheUsable = false;
    int mejorFila = 0;
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return gUtil->DialogoError(error, QStringLiteral("ObtenerDescMaestra2025"));
    });
    pasos << [&] {
        // A return ends only this step and the next ones still run, whereas Salir ends them all.
        if (SoloLista)
            return;
        Inicializa();
        Caja(QStringLiteral("Codigo"))->setText(CodigoBarra);
    };
    pasos << [&] { Label9->setProperty("Tag", CodigoBarra); };
    pasos << [&] {
        // The configured address and key win, and the installation's own values fill in whichever
        // is blank. Both are settled before GetProductInfo is called.
        URL_SERVICE = Cfg(QStringLiteral("WS_PRODUCTINFO_URL")).trimmed();
        if (URL_SERVICE.isEmpty())
            URL_SERVICE = servicios::UrlServicioInstalacion();
        API_KEY = Cfg(QStringLiteral("WS_PRODUCTINFO_API_KEY")).trimmed();
        if (API_KEY.isEmpty())
            API_KEY = servicios::ClaveServicioInstalacion();
    };
    pasos << [&] {
        // Data of the previous product is removed before asking, so a failed query leaves neither
        // old prices nor an old description to return. The row numbers used further down also rely
        // on the list starting empty.
        ListView1->QuitarFilas();
        LblProceso->clear();
        pDescription.clear();
        pDescriptionBrand.clear();
        pDescriptionUnitOfMeasurement.clear();
        pImageLinkToDownload.clear();
        pImageName.clear();
    };
    pasos << [&] { Estado(LblProceso, QStringLiteral("Consultando Base Maestra..."), kAmarillo); };
    pasos << [&] {
        if (!GetProductInfo(CodigoBarra)) {
            // Only a clear answer that the code is not there marks it as unknown. A network or
            // service error says nothing about the code.
            m_codigoDesconocido = ErrMessage == kNoEncontrado;
            // En una sola línea: la etiqueta de estado no muestra una segunda.
            LblProceso->setVisible(true);
            LblProceso->setText(QStringLiteral("No se ha podido consultar el EAN en el webservice, ha ocurrido el "
                                               "siguiente error: ")
                                + ErrMessage);
            vb::Pasos::Salir();
        }
        // Remembers which code the window was filled for, and only once the service has answered
        // with data.
        m_llenadoPara = vb::Trim(CodigoBarra);
    };
    pasos << [&] {
        if (SoloLista)
            return;
        Caja(QStringLiteral("Descripcion"))->setText(Description.toUpper());
        CajaDesc(QStringLiteral("idTipo"))->setText(DescriptionBrand.toUpper());
        CajaDesc(QStringLiteral("IdUnidad"))->setText(DescriptionUnitOfMeasurement.toUpper());
        // Read back from the boxes and not from the service's texts, so these copies match what
        // the boxes really hold, in upper case and with any cut a box makes.
        pDescription = Caja(QStringLiteral("Descripcion"))->text();
        pDescriptionBrand = CajaDesc(QStringLiteral("idTipo"))->text();
        pDescriptionUnitOfMeasurement = CajaDesc(QStringLiteral("IdUnidad"))->text();
        pImageLinkToDownload = ImageLinkToDownload;
        // The name as the service gave it is kept here, because ImageName is rewritten just below.
        pImageName = ImageName;
        // The name is cut at its first dot: "foto.grande.png" becomes "foto.jpg", and "foto"
        // becomes "foto.jpg" too. An empty name turns into ".jpg", which the picture step rejects.
        const qsizetype punto = ImageName.indexOf(QLatin1Char('.'));
        ImageName = (punto < 0 ? ImageName : ImageName.left(punto)) + QStringLiteral(".jpg");
        const QString cache = Cfg(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY")).trimmed();
        // A configured folder that does not exist is treated as if none were configured, and the
        // temporary folder is used instead.
        cacheUsable = !cache.isEmpty() && QFileInfo(RutaDelPrograma(cache)).isDir();
    };
    pasos << [&] {
        if (ui::ValorCasilla(ChkBaseMaestra) != 1)
            return;
        const QString carpeta =
            cacheUsable ? RutaDelPrograma(Cfg(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY")).trimmed())
                        : CarpetaTemporal();
        // Keeps what follows the last slash of either kind. Without one, both searches give -1 and
        // the whole name is taken.
        const QString nombre = ImageName.mid(std::max(ImageName.lastIndexOf(QLatin1Char('\\')),
                                                      ImageName.lastIndexOf(QLatin1Char('/')))
                                             + 1);
        // El nombre que da el servicio es un solo archivo dentro de la carpeta.
        if (!ComponenteSeguro(nombre) || nombre == QLatin1String(".jpg")) {
            archivo.clear();
            return;
        }
        archivo = gUtil->CarpetaConBarra(carpeta) + nombre;
        // A picture already in the folder is used as it is, without asking the service again.
        if (!ExisteArchivo(archivo)) {
            const vb::Variant jpg(QStringLiteral("JPG"));
            // A failed download only leaves the window without a new picture; the prices are still
            // listed in the next step.
            if (!DownloadProductImage(CodigoBarra, archivo, ErrMessage, &jpg))
                archivo.clear();
        }
        if (archivo.isEmpty())
            return;
        // Lo que no se lee como imagen se salta sin mensaje.
        const QImage imagen = CreaPicture(archivo);
        if (!imagen.isNull())
            imglogo->EstablecerPicture(QPixmap::fromImage(imagen));
        Caja(QStringLiteral("RutaImagen"))->setText(archivo);
        Escalar_Imagen(imglogo->Picture(), PicLogo);
    };
    pasos << [&] {
        // Zero stands for no best price yet, so the first offer that qualifies is taken whatever
        // its price. Comparing the raw currency values avoids rounding.
        vb::Variant mejorPrecio = vb::Variant::FromCurrency(0);
        const QDate hoy = QDate::currentDate();
        for (size_t i = 0; i < PreciosReferencia.size(); ++i) {
            const PriceListItem& p = PreciosReferencia[i];
            AddGetPriceListItem(ListView1, p);
            // To be the best, an offer must be dated today or later, have stock and be available.
            // With 120, 95 and 110 all qualifying, the second is chosen and mejorFila is 2; on a
            // tie the earlier one stays.
            if (p.priceDate >= hoy && p.availableQuantity > 0 && p.isAvailable
                && (mejorPrecio.currencyRaw() == 0 || p.currentPrice.currencyRaw() < mejorPrecio.currencyRaw())) {
                mejorPrecio = p.currentPrice;
                // Rows count from 1 and offers from 0. This holds as long as each offer adds
                // exactly one row, in the same order.
                mejorFila = int(i) + 1;
            }
            // An offer dated five or more days ago, or one without stock or not available, is
            // reported as red. One dated one to four days ago is neither red nor a candidate for
            // the best price. PaintListviewItem currently leaves the look of the row unchanged.
            if (p.priceDate.daysTo(hoy) >= 5 || p.availableQuantity == 0 || !p.isAvailable)
                PaintListviewItem(ListView1->Fila(int(i) + 1), kRojo, false);
        }
    };
    pasos << [&] {
        if (mejorFila > 0)
            PaintListviewItem(ListView1->Fila(mejorFila), kVerde, true);
    };
    // A failed run returns empty even if the description had already been read, so the caller does
    // not take a partial fill for a result.
    if (!pasos.Ejecutar())
        return QString();
    return pDescription;
}

// Adds one offer as one row. Column 5 holds the address that ListView1_DblClick opens, so the two
// must change together.
void FrmArtAlta::AddGetPriceListItem(ui::ListView* Lista, const PriceListItem& Item)
{
    ui::ListItem* fila = nullptr;
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return gUtil->DialogoError(error, QStringLiteral("AddGetPriceListItem"));
    });
    pasos << [&] {
        // Sin iconos de comercio: el índice es siempre 0.
        IndiceIconoComercio(QStringLiteral("D") + gUtil->CodificarClave(Item.commerce));
        fila = Lista->AgregarFila(Item.commerce);
    };
    pasos << [&] {
        fila->EstablecerSubItems(1, Item.priceDate.toString(QStringLiteral("dd/MM/yy")));
        fila->EstablecerSubItems(2, QStringLiteral("$ ") + vb::Format(Item.currentPrice, QStringLiteral("########0.00")));
        fila->EstablecerSubItems(3, QString::number(Item.availableQuantity));
        fila->EstablecerSubItems(4, Item.isAvailable ? QStringLiteral("SI") : QStringLiteral("NO"));
        fila->EstablecerSubItems(5, Item.url);
    };
    pasos.Ejecutar();
}

void FrmArtAlta::PaintListviewItem(ui::ListItem*, long, bool)
{
    // Las filas quedan como las demás.
}

// The first variable with a value is used; the different spellings matter where environment names
// are case sensitive. Otherwise a .temp folder next to the program is used and created if needed.
// If that fails, the error goes to the step that called. The path may lack its final slash, which
// the caller adds.
QString FrmArtAlta::CarpetaTemporal() const
{
    for (const char* variable : {"Temp", "TEMP", "TMP"}) {
        const QString valor = vb::Environ(QString::fromLatin1(variable));
        if (!valor.isEmpty())
            return valor;
    }
    const QString carpeta = gUtil->CarpetaConBarra(vb::App::Path()) + QStringLiteral(".temp");
    if (!QFileInfo(carpeta).isDir() && !QDir().mkdir(carpeta))
        throw vb::VbError::Estandar(vb::vbErrAccesoArchivo);
    return carpeta;
}

QVariant FrmArtAlta::TryGetFavIconCommerce(const QString& Comercio, const QString& ArchivoIcono)
{
    bool resultado = false;
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return gUtil->DialogoError(error, QStringLiteral("TryGetFavIconCommerce"));
    });
    pasos << [&] {
        // An icon already on disk counts as success and saves the download.
        if (ExisteArchivo(ArchivoIcono)) {
            resultado = true;
            return;
        }
        // The error text stays here; the caller gets only whether the icon is available.
        QString error;
        const vb::Variant ico(QStringLiteral("ICO"));
        resultado = DownloadCommerceFavIcon(Comercio, ArchivoIcono, error, &ico);
    };
    pasos.Ejecutar();
    return QVariant(resultado);
}

void FrmArtAlta::ListView1_BeforeLabelEdit(int& Cancel)
{
    // A nonzero Cancel stops the edit, so the names in the list cannot be changed by the user.
    Cancel = 1;
}

void FrmArtAlta::ListView1_DblClick()
{
    ui::ListItem* fila = ListView1->SelectedItem();
    if (!fila) {
        ui::MsgBox(QStringLiteral("Debe seleccionar un item para abrir. Verifiquelo y vuelva a intentarlo"),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("Aviso al operador"));
        return;
    }
    const QString url = fila->SubItems(5);
    // The address comes from the service and "open" starts whatever it is given, so only web
    // addresses are passed on. Anything else, an empty address included, is ignored without a
    // message.
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        gEquipo->AbrirConShell(this, QStringLiteral("open"), url, QString(), QString(), 0);
}

void FrmArtAlta::ListView1_KeyDown(int& KeyCode, int Shift)
{
    // Enter abre la oferta como el doble clic: la elegida, o la fila marcada por el teclado.
    if (KeyCode != ui::vbKeyReturn || Shift != 0)
        return;
    // Zero marks the key as used, so Enter does nothing more in the window.
    KeyCode = 0;
    if (!ListView1->SelectedItem())
        if (auto* fila = static_cast<ui::ListItem*>(ListView1->currentItem()))
            ListView1->EstablecerSelectedItem(fila);
    ListView1_DblClick();
}

// Draws the picture centered and in proportion on a canvas the size of the box. If
// AjustaProporcion gives 100 x 50 for a box of 100 x 100, drawing starts at 0, 25. A null picture
// returns before Cls, so the box keeps what it had.
void FrmArtAlta::Escalar_Imagen(const QPixmap& Img1, ui::CajaImagenVb* Destino)
{
    if (Img1.isNull())
        return;
    Destino->Cls();
    float ancho = 0, alto = 0;
    AjustaProporcion(float(Img1.width()), float(Img1.height()), float(Destino->width()), float(Destino->height()),
                     ancho, alto);
    QPixmap dibujo(Destino->size());
    dibujo.fill(Qt::transparent);
    QPainter pintor(&dibujo);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    pintor.drawPixmap(QRectF((Destino->width() - ancho) / 2, (Destino->height() - alto) / 2, ancho, alto), Img1,
                      QRectF(Img1.rect()));
    // Painting must be finished before the pixmap is handed over, because a QPixmap should not be
    // copied while a painter is active on it.
    pintor.end();
    Destino->Dibujar(dibujo);
}

// Asks the earlier article service first and turns to ObtenerDescMaestra2025 when that service
// cannot be reached or has no description. The description is returned, not written to its box
// here. Error and Mensaje are not touched on a normal find, so the caller must set them before
// calling.
QString FrmArtAlta::ObtenerDescMaestra(QString& CodigoBarra, bool& Error, QString& Mensaje)
{
    QString resultado;
    QString prefijo;
    vb::Variant json;
    bool terminado = false;
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("ObtenerDescMaestra"));
    });
    pasos << [&] {
        if (!vb::TextoABooleano(QString::number(ui::ValorCasilla(ChkBaseMaestra)), vb::Variant(true))) {
            Estado(LblProceso, QStringLiteral("Consultando Base Maestra DESACTIVADA..."), kAmarillo);
            // With the box unchecked neither service is asked and the result stays empty.
            vb::Pasos::Salir();
        }
    };
    pasos << [&] { Estado(LblProceso, QStringLiteral("Consultando Base Maestra..."), kAmarillo); };
    pasos << [&] {
        prefijo = Cfg(QStringLiteral("WSArticulos")).trimmed();
        if (prefijo.isEmpty()) {
            LblProceso->setText(QStringLiteral("NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya a Utilidades, "
                                               "Configuracion del Sistema, Solapa Articulos"));
            Error = false;
            vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        if (CodigoBarra.trimmed().isEmpty()) {
            Mensaje = QStringLiteral("Debe informar el codigo.");
            ui::MsgBox(QStringLiteral("Debe informar el numero de Codigo de Barras"), ui::vbCritical | ui::vbOKOnly,
                       QStringLiteral("Aviso al Operador"));
            Error = true;
            vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        // Written before the request so that it is already on view if the request fails. Later
        // outcomes replace it.
        LblProceso->setText(QStringLiteral("NO SE PUDO CONECTAR AL WEB SERVICE DE ARTICULOS"));
        QString texto;
        try {
            texto = http::Texto(http::Get(prefijo + servicios::CodificarTramo(CodigoBarra.trimmed()), {},
                                          servicios::LimitesDescarga()));
        } catch (const vb::VbError& e) {
            // Only a missing connection leads to the other service. Other errors are thrown again
            // and reach this method's error handler.
            if (e.Number() != http::kErrorSinConexion)
                throw;
            // Sin el servicio anterior, el de información de productos hace todo.
            resultado = ObtenerDescMaestra2025(CodigoBarra, false, QString(), false);
            vb::Pasos::Salir();
        }
        // The answer may come as a list, so "[{...}]" is reduced to the object that ParseJSON
        // reads, and an empty list "[]" becomes blank, which means that the code was not found.
        texto.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (texto.trimmed().isEmpty()) {
            m_codigoDesconocido = true;
            LblProceso->setText(QStringLiteral("NO HAY INFO"));
            Error = true;
            Mensaje = kNoExiste;
            Estado(LblProceso, kNoExiste, kBlanco);
            vb::Pasos::Salir();
        }
        json = ParseJSON(texto);
    };
    pasos << [&] {
        const QString descripcion = vb::CStr(servicios::Miembro(json, "descripcion"));
        if (descripcion.trimmed().isEmpty()) {
            // La descripción que puso el servicio de información de productos es el resultado:
            // vacío, quien llama borraría lo que ese llenado dejó en la ventana.
            resultado = ObtenerDescMaestra2025(CodigoBarra, false, QString(), false);
            // Error is true here even when the other service did find the product, because it
            // tells that the base maestra lacks the code. Whether there is a description must be
            // judged by the returned text.
            Error = true;
            Mensaje = kNoExiste;
            if (resultado.isEmpty())
                Estado(LblProceso, kNoExiste, kBlanco);
            else
                Estado(LblProceso, kLlenadoDelServicio, kVerde);
            // The return ends only this step; the flag keeps the next one from replacing the texts
            // just filled with blanks.
            terminado = true;
            return;
        }
        resultado = descripcion;
    };
    pasos << [&] {
        if (terminado)
            return;
        struct Codigo
        {
            const char* campo;
            const char* tabla;
            const char* miembro;
        };
        // Pairs each box with the table where its code is looked up and the member of the answer
        // that holds its description. The brand goes in idTipo.
        for (const Codigo& c : {Codigo{"idRubro", "v_ta_rubros", "descRubro"},
                                Codigo{"idTipo", "V_TA_TipoArticulo", "descMarca"},
                                Codigo{"idUnidad", "v_ta_unidad", "descUnidad"}}) {
            QString descripcion = vb::CStr(servicios::Miembro(json, c.miembro));
            // Sólo el código guardado: una descripción nueva va a su caja y la grabación del
            // artículo crea la fila en su lote. Vacía, la caja del código queda en blanco.
            const QString codigo = descripcion.trimmed().isEmpty()
                                       ? QString()
                                       : CodigoGuardado(QString::fromLatin1(c.tabla), descripcion);
            Caja(QString::fromLatin1(c.campo))->setText(codigo);
            Etiqueta(QString::fromLatin1(c.campo))->setText(descripcion);
            CajaDesc(QString::fromLatin1(c.campo))->setText(descripcion.trimmed().isEmpty() ? QString() : descripcion);
        }
        m_llenadoPara = vb::Trim(CodigoBarra);
        ui::EstablecerBackColor(LblProceso, kVerde);
        LblProceso->setText(QStringLiteral("Encontrado..."));
        LblProceso->repaint();
        // SoloLista is true so that the boxes just filled are not overwritten. The returned text
        // is ignored, because the description found above is already the result.
        ObtenerDescMaestra2025(CodigoBarra, false, QString(), true);
    };
    pasos.Ejecutar();
    return resultado;
}
