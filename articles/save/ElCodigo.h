#pragma once
// Código de una descripción de artículo en su tabla de códigos (tipos, rubros, unidades,
// familias, colores, talles y sexo); crea la fila que falta.
#include <QString>

// valor vuelve sin apóstrofos, comillas dobles ni comas (en familias, con el último nivel).
// Una tabla desconocida da "". Si la fila nueva no quedó grabada da el código con que
// la descripción esté guardada, o "".
QString ElCodigo(const QString& Tabla, QString& valor);

// Lo mismo para rubros, tipos y unidades sin escribir nada: el código guardado de la
// descripción o el próximo libre, que quien llama graba dentro de su propio lote.
QString ElCodigoSinGrabar(const QString& Tabla, QString& valor);

// El código guardado de la descripción en rubros, tipos o unidades, o "" si no está; no escribe.
QString CodigoGuardado(const QString& Tabla, QString& valor);
