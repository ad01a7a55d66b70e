#pragma once
// Consultas por parte de un texto: arman un SELECT con LIKE sobre la columna de búsqueda de la
// tabla, lo muestran con gClsCons y devuelven la clave de la fila elegida.
#include <QString>
#include <cstdint>

// Límite de filas de estas consultas: TopConsArt, o 1000 cuando vale 0. Cada pasada lo vuelve a leer.
inline long gTopConsArt = 0;

// Columnas de la definición de la tabla en el archivo de consultas, listas para ir detrás de
// SELECT, y su columna de búsqueda (la primera). "STK_MA_ARTICULOS" toma la definición de
// "V_MA_ARTICULOS" con las columnas del depósito y el stock. Sin definición, o sin columnas: "*"
// y búsqueda vacía.
void CamposConsultaTabla(const QString& Tabla, QString& Campos, QString& CampoBusqueda);

// Busca en la tabla por lo escrito (Texto) y deja en Valor la clave de la fila elegida, vacía si
// no se eligió ninguna o la consulta terminó con un aviso. Texto vuelve vacío si era uno de los
// títulos de clientes o proveedores, y con "%" en lugar de blancos en la búsqueda por contenido de
// artículos. SoloActivos (artículos): sólo los no suspendidos, por IdArticulo. Condicion es la
// condición de quien llama, sin WHERE. Extra1: el id de la tropa o la sucursal del destinatario;
// Extra2 (destinatarios): vacío; Extra3: el cliente del destinatario. Numero no se lee.
// Los errores van a la caja de error central ("SubConsultaLike").
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Valor, const long& Numero,
                     const std::int16_t& SoloActivos, const QString& Condicion, QString& Extra1, QString& Extra2,
                     QString& Extra3);
