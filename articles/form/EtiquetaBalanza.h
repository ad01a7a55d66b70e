#pragma once
// Etiquetas de balanza: reconoce entre los códigos que llegan a la búsqueda de
// artículos los que imprime una balanza (artículo más peso, cantidad o importe),
// los descompone según gFormatoEtiqueta y, tras la búsqueda, ajusta la cantidad
// de un artículo que no se vende por kilo.
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

// Divisor de los importes y cantidades según los decimales (gDecimalesEtiqueta):
// 0 da 1, 1 da 10 ... 4 da 10000; cualquier otro valor da 0 (y dividir por él,
// el error 11).
double DivisorEtiqueta(const QString& decimales);

// Los 18 formatos de etiqueta, en el orden en que se comparan.
const QStringList& FormatosEtiqueta();

// Paso previo a la búsqueda por código. EsEtiqueta entra en True y sale en False si
// el código no puede ser una etiqueta; SignoEtiqueta sale en -1 si se quitó un "-"
// inicial. Con gFormatoEtiqueta vacío no se descompone nada. Importe es Currency.
// divisor: el de DivisorEtiqueta(gDecimalesEtiqueta), calculado una vez por búsqueda.
// desplazamiento (opcional): dónde empieza la parte del artículo (1 o 2).
void DecodificaEtiquetaBalanza(QString& Codigo, bool& EsEtiqueta, std::int16_t& SignoEtiqueta, double& Cantidad,
                               vb::Variant& Importe, double divisor, std::int16_t* desplazamiento = nullptr);

// Paso posterior: con una unidad base distinta de la del kilo, el peso vuelve a
// gramos (formatos "0CCCCCPPPPPP" y "0CCCCCPPPPP") o la cantidad pasa a ser el
// signo ("0CCCCCQQQQQ").
void AjustaCantidadEtiqueta(const QString& formato, const QString& unidadBase, const QString& unidadKG,
                            std::int16_t SignoEtiqueta, double& Cantidad);
