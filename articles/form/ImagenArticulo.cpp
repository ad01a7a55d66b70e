// FrmArtAlta: la imagen del artículo en la ventana.
#include "articles/form/FrmArtAlta.h"
#include "articles/form/Rt_ImgThumbs.h"
#include "articles/form/ServicioProductos.h"

#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/ui/FormularioVb.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Pasos.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

// Shows the file in imglogo, with a scaled copy in PicLogo, and leaves its path as the tooltip. If
// the file does not exist, both pictures are emptied and the tooltip says so. RutaImagen is not
// touched: the caller has to set it.
void FrmArtAlta::AsignarFoto(QString& Imagen)
{
    try {
        if (ExisteArchivo(Imagen)) {
            const QImage imagen = CreaPicture(Imagen);
            // A file that exists but gives no image is turned into an error, so it ends in the
            // same catch and message as a failed read.
            if (imagen.isNull())
                throw vb::VbError::Estandar(481);
            imglogo->EstablecerPicture(QPixmap::fromImage(imagen));
            // The scaled copy is made from what imglogo holds, so the assignment above has to come
            // first.
            Escalar_Imagen(imglogo->Picture(), PicLogo);
            imglogo->setToolTip(Imagen);
        } else {
            imglogo->setToolTip(QStringLiteral("No existe el archivo..."));
            imglogo->EstablecerPicture(QPixmap());
            PicLogo->EstablecerPicture(QPixmap());
            PicLogo->Cls();
        }
    } catch (const vb::VbError& e) {
        ui::MsgBox(e.Description(), ui::vbCritical, QStringLiteral("Aviso al operador!!!"));
        imglogo->EstablecerPicture(QPixmap());
    }
}

// Fetches the picture for the barcode, saves it as a working copy and shows it. When nothing is
// obtained it only reports it in lblMensaje, but a downloaded file that cannot be opened throws,
// so callers need a handler; CampoValida calls it inside a step for which it has one.
void FrmArtAlta::DescargarImagen()
{
    lblMensaje->setText(QStringLiteral("Descargando imagen..."));
    QString codigo = Caja(QStringLiteral("Codigo"))->text();
    if (codigo.trimmed().isEmpty())
        codigo = ui::InputBox(QStringLiteral("Ingrese el codigo de barras"), QStringLiteral("Codigo de Barra"));
    codigo = codigo.trimmed();
    if (codigo.isEmpty()) {
        lblMensaje->setText(QStringLiteral("para descargar la imagen debe informar el codigo de barras..."));
        return;
    }
    // The trimmed code goes back to the box, because CampoValida later compares the trimmed text
    // with m_llenadoPara.
    Caja(QStringLiteral("Codigo"))->setText(codigo);
    // Code 123 asks for /UPC/123.png on the image server.
    const QString direccion = servicios::ServidorImagenesInstalacion() + QStringLiteral("/UPC/")
        + servicios::CodificarTramo(codigo) + QStringLiteral(".png");
    // Qt stacks override cursors, so each one set needs its restore. There is no return between
    // the two calls, and a VbError from the download is caught before reaching the restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblMensaje->setText(QStringLiteral("Descargando imagen..."));
    // La copia de trabajo es un solo archivo dentro de la carpeta de imágenes.
    const QString nombre = QStringLiteral("TMP_") + Caja(QStringLiteral("IdArticulo"))->text().trimmed()
        + QStringLiteral(".jpg");
    const QString destino =
        gUtil->CarpetaConBarra(RutaDelPrograma(gUtil->CarpetaConBarra(CarpetaImagenes))) + nombre;
    // Una copia de trabajo anterior (que puede ser la imagen elegida) no cuenta como descargada.
    bool descargada = false;
    // The name includes text from the IdArticulo box. If it is not accepted as a single file name,
    // nothing is requested or written and the search ends as not found.
    if (ComponenteSeguro(nombre)) {
        try {
            const http::Respuesta r = http::Get(direccion, {}, servicios::LimitesDescarga());
            // Both conditions are checked before writing, so an error page or a damaged reply does
            // not overwrite an earlier working copy.
            if (r.estado == 200 && servicios::EsImagenValida(r.cuerpo)) {
                // The bytes are saved as received, so the .jpg in the name does not tell the real
                // format.
                servicios::EscribirArchivo(destino, r.cuerpo);
                descargada = true;
            }
        } catch (const vb::VbError&) {
        }
    }
    QApplication::restoreOverrideCursor();
    if (!descargada || !ExisteArchivo(destino)) {
        lblMensaje->setText(QStringLiteral("No se encontro la imagen para el Codigo ") + codigo);
        return;
    }
    lblMensaje->setText(QStringLiteral("Imagen descargada con exito..."));
    const QImage imagen = CreaPicture(destino);
    if (imagen.isNull()) {
        // The unusable copy is deleted before the error is raised, so it is not left behind as the
        // article's image. The window has not been changed yet.
        QFile::remove(destino);
        throw vb::VbError::Estandar(481);
    }
    // Queda como una imagen elegida: en imglogo y con su ruta, para que la grabación la guarde.
    const QPixmap foto = QPixmap::fromImage(imagen);
    imglogo->EstablecerPicture(foto);
    imglogo->setToolTip(destino);
    Caja(QStringLiteral("RutaImagen"))->setText(destino);
    PicLogo->EstablecerPicture(foto);
    // La imagen es de este código: otro código de barras nuevo no se la lleva.
    m_llenadoPara = codigo;
}

// The order matters: the picture must be in imglogo and the path worked out before saving, and
// RutaImagen receives the path only after the save has succeeded.
void FrmArtAlta::CmdPegar_Click()
{
    QString ruta;
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("CmdPegar_Click"));
    });
    pasos << [&] { imglogo->EstablecerPicture(QPixmap::fromImage(ui::Interaction().LeerImagenPortapapeles())); };
    pasos << [&] {
        // La copia de trabajo es un solo archivo dentro de la carpeta de imágenes.
        const QString nombre = QStringLiteral("TMP_")
            + NombreThumb(Caja(QStringLiteral("IdArticulo"))->text().trimmed()) + QStringLiteral(".jpg");
        if (!ComponenteSeguro(nombre))
            throw vb::VbError::Estandar(52);
        ruta = gUtil->CarpetaConBarra(RutaDelPrograma(gUtil->CarpetaConBarra(CarpetaImagenes))) + nombre;
    };
    pasos << [&] {
        // Como SavePicture de un mapa de bits: se graba BMP aunque el nombre diga .jpg.
        const QPixmap imagen = imglogo->Picture();
        if (imagen.isNull())
            throw vb::VbError::Estandar(481);
        if (!GrabaImagen(imagen.toImage(), ruta, "BMP"))
            throw vb::VbError::Estandar(75);
    };
    pasos << [&] { Caja(QStringLiteral("RutaImagen"))->setText(ruta); };
    pasos << [&] {
        // The picture is read back from disk, so the window shows what was really saved, and a
        // file that cannot be reopened is noticed now.
        const QImage imagen = CreaPicture(ruta);
        if (imagen.isNull())
            throw vb::VbError::Estandar(481);
        imglogo->EstablecerPicture(QPixmap::fromImage(imagen));
        Escalar_Imagen(imglogo->Picture(), PicLogo);
    };
    pasos.Ejecutar();
}

// Closing the dialog without choosing gives an empty name and changes nothing. AsignarFoto reports
// its own VbError failures; one raised here, such as by the dialog, ends the action without a
// message.
void FrmArtAlta::CmdBuscar1_Click()
{
    try {
        QString nombre = ui::Interaction().DialogoAbrir(
            QStringLiteral("Buscar Archivos"), QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico"), {}, 1);
        if (nombre.isEmpty())
            return;
        Caja(QStringLiteral("RutaImagen"))->setText(nombre.trimmed());
        AsignarFoto(nombre);
    } catch (const vb::VbError&) {
    }
}

// Each word is encoded separately and then joined, so the plus signs remain separators: "leche
// entera 1l" becomes leche+entera+1l. Two spaces in a row leave an empty word and give two plus
// signs.
void FrmArtAlta::CmdGoogle_Click()
{
    QStringList palabras = Caja(QStringLiteral("Descripcion"))->text().trimmed().split(QLatin1Char(' '));
    for (QString& p : palabras)
        p = servicios::CodificarTramo(p);
    gEquipo->AbrirConShell(this, QStringLiteral("open"),
                           servicios::BuscadorWebInstalacion() + palabras.join(QLatin1Char('+')), QString(),
                           QString(), 0);
}

// Clears the pictures and the path in the window only; the image file stays on disk.
void FrmArtAlta::CmdQuitar1_Click()
{
    imglogo->EstablecerPicture(QPixmap());
    PicLogo->EstablecerPicture(QPixmap());
    PicLogo->Cls();
    Caja(QStringLiteral("RutaImagen"))->clear();
}
