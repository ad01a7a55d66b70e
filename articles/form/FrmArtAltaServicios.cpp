// FrmArtAlta: servicios de información de productos, base maestra, imágenes y grabación.
// Ninguno está conectado todavía: no cambian la ventana ni la base.
#include "articles/form/FrmArtAlta.h"

#include "articles/save/ElCodigo.h"

void FrmArtAlta::AsignarFoto(QString& Imagen)
{
}

QString FrmArtAlta::ObtenerDescMaestra2025(QString& CodigoBarra, bool Error, const QString& Mensaje, bool SoloLista)
{
    return QString();
}

QString FrmArtAlta::ObtenerDescMaestra(QString& CodigoBarra, bool& Error, QString& Mensaje)
{
    return QString();
}

void FrmArtAlta::DescargarImagen()
{
}

void FrmArtAlta::AltaArticulos()
{
}

QString FrmArtAlta::ElCodigo(const QString& Tabla, QString& Valor)
{
    return ::ElCodigo(Tabla, Valor);
}
