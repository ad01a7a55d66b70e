#pragma once
// Filtro de teclas de las cajas de la cabecera del formulario principal, largo de un texto y
// definiciones de consulta por tabla.
#include <QString>
#include <QStringList>
#include <cstdint>

// Con el interruptor encendido, TeclaPermitida pasa a mayúsculas las letras, cifras y puntos.
// Nada del sistema lo enciende.
inline bool gFiltraTeclas = false;

// Código (0 a 255, Windows-1252) que debe usar quien llama en lugar de la tecla: la letra en
// mayúscula cuando el interruptor está encendido y el carácter es del alfabeto del filtro; si
// no, la tecla sin cambios.
std::int16_t TeclaPermitida(const std::int16_t& KeyAscii);

// Cantidad de caracteres del texto; la marca no se lee.
std::int32_t LargoTexto(const QString& Texto, const bool& Marca);

// Columnas de la consulta de una tabla de códigos por la primera regla que coincide con su nombre
// (sin distinguir mayúsculas): descripción, clave y extra. Una tabla sin regla deja las tres
// como vinieron. "TA_COMPROBANTES" y "V_TA_Cpte" pasan a "VT_TA_Cpte". Devuelve la tabla.
QString ReglaDefinicionConsulta(QString& NombreTabla, QString& CampoDescripcion, QString& CampoClave,
                                QString& CampoExtra);

// Programas hermanos de la suite que no usan el archivo de definiciones: RX500pr.INI,
// [Consultas] ProgramasSinDefiniciones, separados por comas.
QStringList ProgramasSinDefiniciones();
// CONSULTAS.CVX está en la carpeta del programa y el programa no es uno de esos.
bool UsaDefinicionesConsulta();

// Aplica la regla de la tabla y consulta en lista con gClsCons: con el archivo de definiciones,
// por la tabla con la sentencia de la regla como opcional (la extra vuelve en CampoExtra); sin él y
// con ConsultarSiempre, por la sentencia de la regla. CampoClave vuelve con el código elegido, o
// vacío si no se eligió nada (con el archivo, CampoExtra también). Una tabla sin columna clave se
// consulta por su nombre: el objeto de consultas arma la sentencia y devuelve su primera columna.
void DefinicionConsulta(QString& NombreTabla, QString& CampoDescripcion, QString& CampoClave, QString& CampoExtra,
                        bool ConsultarSiempre, const QString& TextoWhere);
