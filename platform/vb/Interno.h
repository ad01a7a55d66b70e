#pragma once
// Ayudas internas de la biblioteca (no para otros módulos).
#include "platform/vb/Variant.h"
#include <QDate>

namespace vb::interno {

inline const QDate kFechaBase(1899, 12, 30);
constexpr double kFechaOleMinima = -657434.0;   // 01/01/100
constexpr double kFechaOleMaxima = 2958465.99999; // 31/12/9999 23:59:59

// Una fecha OLE negativa guarda la hora como fracción positiva: -1,25 es el 29/12/1899 06:00.
// "Lineal" es la misma fecha sobre una recta continua (días desde la base).
double LinealDesdeOle(double ole);
double OleDesdeLineal(double lineal);
// Dentro del calendario de VB (01/01/100 a 31/12/9999); falso para NaN.
bool EnRangoOle(double ole);
// Segundos enteros desde la base (redondeado al segundo); fuera del calendario: error 6.
long long SegundosDesdeOle(double ole);
double OleDesdeSegundos(long long segundos);
// Fecha OLE de un Variant como CDate (Null: 94; no fecha: 13; fuera de rango: 6).
double OleDe(const Variant& v);
// Nombre de intervalo de DateAdd/DateDiff/DatePart normalizado a minúsculas.
QString Intervalo(const QString& intervalo);
// Día de la semana de VB (domingo = 1) relativo al primer día pedido.
int DiaSemana(const QDate& fecha, int primerDia);
long long DivPiso(long long a, long long b);
QChar SeparadorFecha();
QChar SeparadorHora();

} // namespace vb::interno
