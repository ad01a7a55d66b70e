#pragma once
// Fórmula de emisión de un reporte personalizado: cada marcador "<P>" de la fórmula recibe el
// valor de su fila de parámetros; una condición sin valor se quita.
#include <QByteArray>
#include <QString>
#include <functional>

// Una fila de parámetros tal como la lee la emisión.
struct ParametroEmision
{
    QString parametro; // "{Tabla.Campo}"
    QString valor;
    bool fecha = false; // la fila es de fecha (Tag "FECHA")
};

// Fila n (desde 1); lanza vb::VbError cuando no hay tal fila.
using FilaEmision = std::function<ParametroEmision(int n)>;
// Tamaño de texto de un campo de una tabla (0 si no es texto).
using TamanoCampo = std::function<long(const QString& tabla, const QString& campo)>;

// La fórmula que recibe el reporte, sin recortar. Los tabuladores y saltos de línea pasan a
// blancos; cada marcador consume sólo su propio trozo; los valores entre apóstrofos llevan sus
// apóstrofos duplicados; un trozo que se quita deja sus paréntesis y los conectores sobrantes
// se quitan. El tamaño se busca sólo para un nombre simple de tabla.
QString ArmarFormulaEmision(const QString& formulaCaja, const FilaEmision& fila, const TamanoCampo& tamano);

// Quita los conectores (AND, OR, NOT) que quedaron sin condición y los paréntesis vacíos.
QString EquilibrarFormula(const QString& formula);

// Copia el archivo entero; false si falta el origen o falla la copia (sin dejar el destino a medias).
bool CopiarArchivoEntero(const QString& origen, const QString& destino);

// Inicia el programa de reportes de la suite (RX500R.EXE en la carpeta del programa) con el
// reporte y los datos de la conexión principal; con un nombre en blanco no hace nada.
void LlamarReporte(const QString& reporte);

