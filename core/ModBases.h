#pragma once
// Conexiones registradas: el archivo BASES.TXT de la carpeta del programa.
//
// Una línea por conexión, terminada en CR LF (una línea puede empezar con un CR
// solo), cinco campos separados por comas, sin comillas:
//   nombre ("BASE / SERVIDOR"), base, usuario SQL, clave en la forma de
//   CodificarClave, servidor ("#" delante para Oracle; puede terminar en ":" y un puerto).
// El archivo guarda claves: se crea legible sólo por su dueño.
#include "platform/vb/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

class frmAcceso;

inline const QString kArchivoBases = QStringLiteral("BASES.TXT");

// Ruta de BASES.TXT de RegistraBase; se llena en su primer uso.
inline QString gRutaBases;
// Puerto que RegistraBase agrega al servidor (vacío: ninguno).
inline QString gPuertoBase;

// Campos de una línea de BASES.TXT.
struct LineaBase
{
    QString Nombre;
    QString Base;
    QString Usuario;
    QString Clave;      // forma almacenada
    QString Servidor;
};

// Lo que el diálogo de conexión guarda entre sus operaciones.
struct EstadoBases
{
    QString RutaBases;      // BASES.TXT del diálogo
    LineaBase UltimaLinea;  // la última leída
    // Conexión encontrada por DatosBase (clave ya decodificada).
    QString Servidor;
    QString Base;
    QString Usuario;
    QString Clave;
    vb::Variant Puerto;     // puerto actual; vacío hasta que se toma o se calcula
};

// Ruta de BASES.TXT en la carpeta del programa.
QString RutaArchivoBases();

// Las líneas de un texto de BASES.TXT, de cinco campos en cinco leídos como Input #
// (vb::CamposEntrada; a la última le faltan los campos que no estén). Las líneas en
// blanco no cuentan, y una con comillas sin cerrar vale como una línea entera.
QList<LineaBase> LineasDeBases(const QString& texto);

// Un valor que no se puede guardar en un campo sin correr los demás
// (coma, comillas o fin de línea).
bool ValorRompeBases(const QString& valor);

// Agrega una línea a BASES.TXT con la clave en su forma almacenada.
// No atrapa errores; un valor que rompería el archivo lanza el error 5.
void RegistraBase(const QString& Nombre, const QString& BaseDeDatos, const QString& Usuario, const QString& Password,
                  const QString& Servidor, const QString& Instancia, bool Oracle);

// Una conexión de prueba con estos valores se abre. Usa una conexión propia:
// la conexión principal de la sesión no se toca.
bool ExisteBaseDeDatos(const QString& Servidor, const QString& BaseDeDatos, const QString& Usuario,
                       const QString& Password, const QString& Proveedor);

// ---- Operaciones del diálogo de conexión ----

// Llena lstBases con los nombres del archivo y elige el primero.
void llenarList(frmAcceso& formulario);
// Busca la línea de ese nombre y deja sus datos como la conexión encontrada.
// Devuelve si la encontró (sin archivo, la encontrada conserva sus valores).
bool DatosBase(frmAcceso& formulario, const QString& Nombre);
// Muestra en los cuadros la conexión elegida en lstBases.
void AsignarDatosBase(frmAcceso& formulario);
// Registra la conexión que se muestra cuando BASES.TXT no existe.
void RegistrarBases(frmAcceso& formulario);
// Botón Registrar: prueba la conexión que se muestra, la agrega al archivo, avisa al
// programa de registro "ODBC.exe" si está en la carpeta y vuelve a llenar la lista.
void RegistrarConexion(frmAcceso& formulario);
