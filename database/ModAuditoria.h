#pragma once
// Filas de auditoría (V_MV_CPTEACCIONES) y de sentencias fallidas (AUX_ERR), y los
// patrones de fecha y hora de las filas de sesión y de error.
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

// Una fila de auditoría del comprobante. Tipo de acción: 'ER' con Error; si no 'A' con Alta;
// si no 'M' con Modificacion; si no 'B' (Baja no se lee). Un IdComplemento vacío pasa a "0",
// también en la variable de quien llama. No informa nada: un paso que falla se saltea.
void RegistraAccionCpte(const QString& TC, const QString& IdComprobante, QString& IdComplemento, bool Alta,
                        bool Modificacion, bool Baja, const vb::Variant& Detalle, const QString& Cuenta,
                        bool Error);
void RegistraAccionCpte(const QString& TC, const QString& IdComprobante, const QString& IdComplemento, bool Alta,
                        bool Modificacion, bool Baja, const vb::Variant& Detalle, const QString& Cuenta,
                        bool Error);

// Una fila de AUX_ERR con la sentencia fallida. Un Proceso vacío pasa a ser el nombre
// del ejecutable, también en la variable de quien llama. No informa nada.
void RegistraAuxErr(const QString& Sentencia, QString& Proceso, std::int32_t NroError,
                    const vb::Variant& Descripcion);
void RegistraAuxErr(const QString& Sentencia, const QString& Proceso, std::int32_t NroError,
                    const vb::Variant& Descripcion);

// Patrones de fecha y hora de las filas de sesión y de error.
QString FmtFechaHora(); // "dd/mm/yy hh:mm"
QString FmtFecha();     // "dd/mm/yy"
QString FmtHora();      // "hh:mm"
