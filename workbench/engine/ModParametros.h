#pragma once
// Parámetros de un script: líneas "set @Nombre = valor" y marcadores "<P>".
// Funciones puras sobre el texto del script y la lista de valores de la grilla
// (el valor de la fila k + 1 es valores[k]; una fila que falta cuenta como blanco).
// Toda comparación y búsqueda ignora mayúsculas; las líneas se separan sólo en CR LF.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QRegularExpression;

// Lee la lista de parámetros: nombres, operadores y valores por omisión (las tres vacías
// primero; quedan del mismo largo).
void GetSQLParametrosYOperadores(const QString& script, QStringList& nombres, QStringList& operadores,
                                 QStringList& predeterminados);

// Pone los valores en el script. Un valor en una línea set va entre comillas simples; en un
// marcador entre comillas reemplaza al marcador con sus comillas dobladas; en un marcador
// suelto (fuera de comillas) sólo se acepta un número o una lista separada por comas de
// números o de textos entre comillas. Si un valor no se acepta el script queda como estaba,
// devuelve false y deja en `rechazo` el mensaje que nombra al parámetro.
// Una línea de marcador sin valor se quita; si su condición seguía a un WHERE (o a un HAVING)
// en la misma línea, queda lo anterior y la palabra pasa a la línea siguiente en lugar de su
// AND u OR (la primera condición en blanco no se lleva el FROM). El ORDER BY, GROUP BY o
// HAVING que sigue a la condición en su línea queda en el script.
// `ajuste`, si se da, recibe el nombre, el operador y el valor (recortado) de cada marcador con
// nombre que está entre comillas y devuelve el valor que se pone (antes de doblar sus comillas).
using AjusteValor = std::function<QString(const QString& nombre, const QString& operador, const QString& valor)>;
bool RemplazaParametros(QString& script, const QStringList& valores, QString* rechazo = nullptr,
                        const AjusteValor& ajuste = {});

// Lectura antigua, sólo de nombres (nadie la llama).
QStringList GetSQLParametros(const QString& script);

// Reglas de una línea; la posición del marcador se cuenta desde 1.
QString NombreVariableSet(const QString& linea);
QString ValorDeSet(const QString& linea);
bool EsExpresionSQL(const QString& valor);
QString NombreAntesDeParametro(const QString& linea, long posicion);
QString OperadorAntesDeParametro(const QString& linea, long posicion);

// true: la línea, tras sus blancos iniciales, empieza con "set".
bool EsLineaSet(const QString& linea);
// Un solo texto entre comillas simples, con las de adentro dobladas.
bool EsTextoEntreComillas(const QString& texto);
// Valor aceptable en un marcador suelto: número o lista de números o de textos entre comillas.
bool ValorSueltoAceptable(const QString& valor);

// Una palabra clave hallada en un texto de SQL.
struct PalabraSQL
{
    qsizetype inicio = 0;
    qsizetype largo = 0;
};
// Dónde empieza `palabra` (anclada en cada posición; debe terminar en \b) como palabra entera,
// fuera de textos entre comillas, de corchetes y de paréntesis abiertos en el texto.
std::vector<PalabraSQL> PalabrasDeNivel(const QString& texto, const QRegularExpression& palabra);
