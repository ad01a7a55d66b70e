#pragma once
// Rt_ImgThumbs: la copia de la imagen de un artículo en la carpeta de imágenes, sus cinco
// miniaturas (thumbs0 a thumbs4, BMP) y las rutas y nombres de esos archivos.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct GanchosArticulo;

// Ruta completa de una carpeta o un archivo de imágenes, relativa a la carpeta del programa
// (una ruta que empieza con "/", "\\" o "X:" se toma como está).
QString RutaCompleta(const QString& Ruta);
// Una ruta relativa (de la configuración o guardada con el artículo) dentro de la carpeta del
// programa (vacía: la carpeta del programa); una absoluta queda como está.
QString RutaDelPrograma(const QString& Ruta);
// Nombre base de una imagen pegada: los puntos del nombre pasan a "_" (la extensión queda).
QString NombreThumb(const QString& Nombre);
// Encaja un ancho y un alto en una caja sin cambiar la proporción (precisión simple).
void AjustaProporcion(float Ancho, float Alto, float AnchoCaja, float AltoCaja, float& AnchoAjustado,
                      float& AltoAjustado);
// Quita la cantidad al lado y cambia el otro lado en proporción.
void ReduceProporcional(float& Lado, float& Otro, float Cantidad);

// Copia la imagen como <código>.<ext> en la carpeta y dibuja las cinco miniaturas. Falso si
// la copia falla, la imagen no se carga o alguna miniatura no se pudo escribir. Carpeta
// vuelve con la barra final; NombreDestino queda fijado antes de tocar archivos.
bool GeneraThumbs(QString& Carpeta, const QString& Origen, const QString& Codigo, std::int16_t Indice,
                  QString& NombreDestino, bool ForzarJpg = false);
// Borra las copias y las miniaturas del artículo (sólo dentro de la carpeta de imágenes).
void BorraImagenesArticulo(const QString& Carpeta, const QString& Codigo, std::int16_t Indice);
// Los archivos que GeneraThumbs escribe para el código: la copia y sus cinco miniaturas.
QStringList ArchivosDeImagen(const QString& Carpeta, const QString& Codigo, std::int16_t Indice,
                             bool ForzarJpg = false, const QString& Origen = {});

// Guarda aparte los archivos que GeneraThumbs va a pisar, para deshacer la copia si la
// grabación no queda: Deshacer borra lo escrito y devuelve lo que había.
class ResguardoImagenes
{
public:
    ResguardoImagenes(const QString& Carpeta, const QString& Codigo, std::int16_t Indice, bool ForzarJpg = false,
                      const QString& Origen = {});
    ~ResguardoImagenes();
    ResguardoImagenes(const ResguardoImagenes&) = delete;
    ResguardoImagenes& operator=(const ResguardoImagenes&) = delete;
    // Falso si algún archivo no se pudo devolver: queda pendiente, con su copia, para otra vez.
    bool Deshacer();

private:
    struct Archivo
    {
        QString ruta;
        QString copia; // vacía: no existía
    };
    QList<Archivo> m_archivos;
    QString m_carpeta; // copias de esta grabación
};

// Las rutinas de imagen de una grabación de artículos: copia con miniaturas (lo que pisa queda
// aparte mientras viven los ganchos), borrado y deshacer la copia.
void GanchosImagenes(GanchosArticulo& Ganchos);

// Graba la imagen en el formato dado reemplazando el archivo entero; falso (y el archivo
// anterior intacto) si no se pudo codificar o escribir.
bool GrabaImagen(const QImage& Imagen, const QString& Archivo, const char* Formato);

// Imagen del archivo leída por su contenido, con tope de memoria; nula si no se puede.
QImage CreaPicture(const QString& Archivo);
bool ExisteCarpeta(const QString& Ruta);
// Crea un nivel de carpeta (la de arriba tiene que existir).
bool CreaCarpeta(const QString& Ruta);

// Un código o nombre que puede ir como un solo componente dentro de su carpeta:
// no vacío, ni "." ni "..", sin "/", "\" ni caracteres de control.
bool ComponenteSeguro(const QString& Nombre);
