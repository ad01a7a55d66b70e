#include "articles/form/Rt_ImgThumbs.h"

// Las imágenes de los artículos todavía no se guardan: ninguna ruta lleva a una imagen.
QString RutaCompleta(const QString& Ruta)
{
    return QString();
}
