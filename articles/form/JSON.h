#pragma once
// Lector de JSON indulgente: comillas simples, claves sin comillas, comentarios,
// paréntesis como blancos y comas que faltan. Nunca lanza un error a quien lo
// llama: lo que no pudo leer queda en líneas de un texto de errores del módulo.
#include "platform/vb/Objetos.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

class cStringBuilder;
struct ClavesJSON;

// Valor leído: Dictionary (objeto), Collection (arreglo), String, Decimal,
// Boolean, Null o Empty (un número que llega al final del texto).
using ValorJSON = vb::Variant;

// Objeto de nivel superior: un Dictionary si el texto (tras blancos y comentarios)
// empieza con "{", una Collection si empieza con "[", y Nothing en otro caso
// ("Invalid JSON"). Los números se leen con "." como separador decimal.
vb::Variant ParseJSON(const QString& texto);
// Copia del texto de errores de la última lectura ("" si leyó todo).
QString ErroresParser();

// Anidamiento máximo de objetos y arreglos; más hondo falla el objeto o arreglo
// que lo contiene, con su línea en el texto de errores. La segunda vez que se pasa
// del máximo la lectura termina ahí: cada objeto o arreglo abierto termina con lo leído.
inline constexpr int kAnidamientoMaximoJSON = 200;

// Pasos del lector: toman el texto y la posición (desde 1) y dejan la posición
// después de lo que consumieron.
struct LecturaJSON
{
    const QString& texto;
    std::int32_t posicion = 1;
    int profundidad = 0;
    cStringBuilder* cadena = nullptr; // reutilizado por todas las cadenas de la lectura
    ClavesJSON* claves = nullptr;     // claves ya leídas: los objetos comparten sus textos
    bool literalFallido = false;      // el último true, false o null no se pudo leer
    int excesos = 0;                  // veces que se pasó del anidamiento máximo
    bool detenida = false;            // la lectura terminó: nadie lee más
};

void SaltaBlancos(LecturaJSON& l);
ValorJSON ParseValor(LecturaJSON& l);
ValorJSON ParseObjeto(LecturaJSON& l);
ValorJSON ParseArreglo(LecturaJSON& l);
QString ParseClave(LecturaJSON& l);
QString ParseCadena(LecturaJSON& l);
ValorJSON ParseNumero(LecturaJSON& l);
bool ParseBooleano(LecturaJSON& l);
ValorJSON ParseNulo(LecturaJSON& l);
