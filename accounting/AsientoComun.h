#pragma once
// Piezas comunes de Lbc_Asiento: lectura de campos, números sin comillas, aperturas.
#include "platform/ado/Ado.h"
#include "platform/vb/Pasos.h"
#include "platform/vb/Variant.h"

#include <QString>

namespace asiento {

// Texto de un valor de la base (Null: vacío).
QString Texto(const vb::Variant& valor);
// Valor de un campo de la fila actual.
vb::Variant Campo(ado::Recordset& rs, const QString& nombre);
// Un valor que va sin comillas: debe ser número (si no, error 13); se escribe en dígitos.
QString NumeroSQL(const vb::Variant& valor);
// Un número como texto: sin ceros a la izquierda ni decimales si es entero.
QString TextoNumero(double valor);
// Un valor que va entre comillas simples, con las comillas duplicadas.
QString ComillasSQL(const QString& valor);
// Abre la sentencia en gDBPrincipal (opciones -1, con conversión Oracle).
void Abrir(const QString& sentencia, ado::Recordset& rs, int cursor, int bloqueo);
// Cierra el recordset si está abierto.
void Cerrar(ado::Recordset& rs);
// Cierra al terminar un método que trata sus propios errores: una fila pendiente (la que el
// servidor rechazó) se cancela antes y nada se lanza.
void CerrarAlFinal(ado::Recordset& rs);
// Manejador de la convención de errores: TratamientoErroresGlobal con el rótulo.
vb::Pasos::Manejador Manejador(const QString& rutina);
// Un indicador guardado (Null: no marcado).
bool Marcado(const vb::Variant& valor);

} // namespace asiento
