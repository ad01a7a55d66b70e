#pragma once
// Evaluador de guiones escritos en JSON: un arreglo de textos, que se escriben
// tal cual, y de objetos de órdenes (alert, input, switch, set, get, if, return)
// o de marcadores "<%" NOMBRE "(" argumentos ")%>" que quedan en el texto.
// Las cajas pasan por el servicio de interacción.
#include "platform/vb/Diccionario.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>
#include <memory>

class cJSONScript
{
public:
    // El texto de salida de todo el guion; "" (y la caja "Parser Error") si no se pudo leer.
    QString Eval(const QString& sJSON);
    // Evalúa un valor leído y devuelve su texto. Pasados 41 niveles de anidamiento
    // da "ERROR: Nesting level exceeded.".
    QString ExecCommand(vb::Variant& value);

    // Evaluaciones en curso (0 fuera de una evaluación, también tras un error).
    std::int32_t NivelAnidamiento() const { return m_nivel; }

private:
    QString Orden(const QString& clave, vb::Variant& valor);
    vb::Dictionary& Variables();

    std::unique_ptr<vb::Dictionary> m_variables; // nombre -> texto, nace en su primer uso
    std::int32_t m_nivel = 0;
};
