#pragma once
// Archivos de texto en Windows-1252 con fin de línea CR LF, registros de largo fijo, y
// la prueba de que un archivo se puede leer.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vb {

// Codificación Windows-1252 propia (0x80-0x9F como Windows; lo que no tiene código da '?').
QByteArray ACp1252(const QString& texto);
QString DesdeCp1252(const QByteArray& bytes);

// El archivo se puede abrir para leer (una carpeta o una ruta vacía: no).
bool ArchivoLegible(const QString& Ruta);

// Error de archivo con la descripción estándar del número seguida de ": " y la ruta, y
// del motivo entre paréntesis cuando se da.
[[noreturn]] void ErrorArchivo(long numero, const QString& ruta, const QString& motivo = {});

// Las rutas que se leen o modifican se buscan sin distinguir mayúsculas; un archivo nuevo
// se crea con la grafía dada. soloPropietario: el archivo queda legible sólo por su dueño (0600).
// Errores: archivo inexistente 53; no se puede abrir o escribir 75; número de registro < 1: 63.
class ArchivoTexto
{
public:
    static bool Existe(const QString& ruta);
    static QString Leer(const QString& ruta);
    static void Grabar(const QString& ruta, const QString& texto, bool soloPropietario = false);
    // Agrega el texto y CR LF al final (crea el archivo si no está).
    static void AgregarLinea(const QString& ruta, const QString& linea, bool soloPropietario = false);
    // Líneas separadas por CR LF, LF o CR solo; un fin de línea al final no da una línea vacía más.
    static QStringList LeerLineas(const QString& ruta);
    // Graba las líneas, cada una seguida de CR LF.
    static void GrabarLineas(const QString& ruta, const QStringList& lineas, bool soloPropietario = false);

    // Registros de "largo" bytes; el número empieza en 1. Un registro más allá del final da "".
    static QString LeerRegistro(const QString& ruta, long numero, int largo);
    // El texto se corta o se rellena con blancos hasta "largo" bytes.
    static void GrabarRegistro(const QString& ruta, long numero, int largo, const QString& texto,
                               bool soloPropietario = false);
    static long CantidadRegistros(const QString& ruta, int largo);
};

} // namespace vb
