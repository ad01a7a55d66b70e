#pragma once
// Fallas provocadas por las pruebas en los proveedores: enlace perdido, aperturas que
// fallan y sentencias que fallan con un número nativo de SQL Server.
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

namespace ado {

struct InyeccionFallas
{
    struct FallaSentencia
    {
        QString fragmento;   // la sentencia que lo contenga (sin distinguir mayúsculas) falla
        long nativo = 0;     // número nativo del error
        QString descripcion; // "" = la descripción habitual de ese número
        int veces = -1;      // -1 = siempre
        // La base incrustada además termina la transacción abierta, como SQLite tras un
        // disco lleno o un error de E/S.
        bool terminaTransaccion = false;
        // El enlace se pierde en esa sentencia: ella y todo lo que sigue falla con el nativo 11
        // hasta que la conexión se cierre y se abra.
        bool pierdeEnlace = false;
    };

    static constexpr long nativoEnlace = 11;

    // Cada llamada falla con el nativo 11 hasta que la conexión se cierre y se abra.
    bool enlacePerdido = false;
    // Las próximas N aperturas fallan (nativo 17, SQLState 08001).
    int aperturasFallidas = 0;
    QList<FallaSentencia> sentencias;

    void PerderEnlace() { enlacePerdido = true; }
    void FallarAperturas(int n) { aperturasFallidas = n; }
    void FallarSentencia(const QString& fragmento, long nativo, const QString& descripcion = {},
                         int veces = -1)
    {
        sentencias.append({fragmento, nativo, descripcion, veces});
    }
    void FallarSentenciaTerminandoTransaccion(const QString& fragmento, long nativo, const QString& descripcion = {},
                                              int veces = -1)
    {
        sentencias.append({fragmento, nativo, descripcion, veces, true});
    }
    void PerderEnlaceEn(const QString& fragmento, int veces = 1)
    {
        FallaSentencia falla{fragmento, nativoEnlace, {}, veces};
        falla.pierdeEnlace = true;
        sentencias.append(falla);
    }
    void Limpiar()
    {
        enlacePerdido = false;
        aperturasFallidas = 0;
        sentencias.clear();
    }
};

// Fallas que valen para toda conexión de la base incrustada (además de las de cada conexión).
InyeccionFallas& FallasGlobales();

// Verdadero cuando alguna de las fuentes (las nulas no cuentan) tiene el enlace perdido.
bool EnlacePerdido(std::initializer_list<InyeccionFallas*> fuentes);
// Consume una apertura fallida de la primera fuente que tenga alguna: true si esta apertura falla.
bool ConsumirAperturaFallida(std::initializer_list<InyeccionFallas*> fuentes);
// La primera falla de sentencia de las fuentes, en orden, cuyo fragmento está en el texto;
// cuenta una vez de las suyas.
std::optional<InyeccionFallas::FallaSentencia> TomarFallaSentencia(std::initializer_list<InyeccionFallas*> fuentes,
                                                                   const QString& texto);

} // namespace ado
