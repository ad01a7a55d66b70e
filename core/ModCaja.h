#pragma once
// Caja de la sesión en la tabla de cajas del sistema (V_TA_CAJAS).
#include <QString>

// Se asegura de que la caja de la sesión exista en V_TA_CAJAS (gCaja "1" si está vacía;
// la da de alta si falta) y devuelve su descripción. Cada sentencia corre con los errores
// ignorados: la que falla se saltea. No informa nada.
QString AseguraCajaSesion();
