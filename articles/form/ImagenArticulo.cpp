// FrmArtAlta: la imagen del artículo en la ventana.
#include "articles/form/FrmArtAlta.h"
#include "articles/form/Rt_ImgThumbs.h"

#include "core/ModFunciones.h"
#include "platform/ui/FormularioVb.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/VbError.h"

void FrmArtAlta::AsignarFoto(QString& Imagen)
{
    try {
        if (ExisteArchivo(Imagen)) {
            const QImage imagen = CreaPicture(Imagen);
            if (imagen.isNull())
                throw vb::VbError::Estandar(481);
            imglogo->EstablecerPicture(QPixmap::fromImage(imagen));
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
