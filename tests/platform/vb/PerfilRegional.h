#pragma once
// El perfil regional de las pruebas vive en la cabecera común.
#include "tests/Soporte.h"
