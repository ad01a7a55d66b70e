#pragma once
// Reemplazo seguro de un archivo entero: el contenido nuevo va a un temporal en la misma
// carpeta; cada escritura, el vaciado y fsync se comprueban, el tamaño escrito se compara
// y recién entonces el temporal toma el nombre del archivo. Ante cualquier falla el
// temporal se borra y el archivo anterior queda como estaba, byte por byte.
#include <QByteArray>
#include <QString>

namespace vb {

class ArchivoSeguro
{
public:
    // soloPropietario: el archivo queda 0600. Si no, conserva los permisos del anterior
    // (un archivo nuevo, los habituales según la máscara del proceso).
    explicit ArchivoSeguro(const QString& ruta, bool soloPropietario = false);
    ~ArchivoSeguro(); // sin Confirmar, el temporal se descarta
    ArchivoSeguro(const ArchivoSeguro&) = delete;
    ArchivoSeguro& operator=(const ArchivoSeguro&) = delete;

    // Crea el temporal; false si no se pudo.
    bool Abrir();
    // false si no se escribieron todos los bytes (el archivo ya no se puede confirmar).
    bool Escribir(const QByteArray& bytes);
    bool Escribir(const char* datos, qint64 largo);
    // Vacía, sincroniza, compara el tamaño y renombra; false (y nada cambiado) si algo falla.
    bool Confirmar();
    // Borra el temporal sin tocar el archivo.
    void Descartar();

    // La ruta final (un enlace simbólico se sigue hasta su destino).
    QString Ruta() const { return m_ruta; }
    // Texto del sistema de la primera falla ("" si no hubo); la del temporal o la del renombre
    // dicen además en qué carpeta o archivo fue (el archivo pedido puede ser un enlace).
    QString Falla() const { return m_falla; }

private:
    bool Fallar(int error, const QString& contexto = {});

    QString m_ruta;
    QString m_temporal;
    bool m_soloPropietario;
    int m_fd = -1;
    qint64 m_escritos = 0;
    bool m_fallo = false;
    QString m_falla;
};

// Reemplaza el archivo por los bytes dados; false si algo falló (el anterior queda) y, si
// se pide, el texto del sistema de la falla en "falla".
bool ReemplazarArchivo(const QString& ruta, const QByteArray& bytes, bool soloPropietario = false,
                       QString* falla = nullptr);

} // namespace vb
