#pragma once
// Ejecutor de pasos para los manejadores "On Error GoTo" que responden
// Reintentar / Ignorar / salir: cada paso corre; ante un error el manejador
// responde 4 (vuelve a correr el paso), 5 (sigue con el siguiente) u otra cosa (sale).
#include "platform/vb/VbError.h"
#include <functional>
#include <optional>
#include <vector>

namespace vb {

class Pasos
{
public:
    using Paso = std::function<void()>;
    // Recibe el error y el número del paso (desde 1); devuelve la respuesta.
    using Manejador = std::function<int(const VbError& error, int paso)>;

    static constexpr int Abortar = 3;    // vbAbort: sale sin seguir
    static constexpr int Reintentar = 4; // vbRetry
    static constexpr int Ignorar = 5;    // vbIgnore
    // Manejador de "On Error Resume Next": cada error sigue con el paso siguiente.
    static int IgnorarTodo(const VbError&, int) { return Ignorar; }
    // Número con que se traducen las excepciones que no son VbError (E_FAIL, 0x80004005).
    static constexpr long ErrorNoVb = -2147467259;

    Pasos() = default;
    explicit Pasos(Manejador manejador) : m_manejador(std::move(manejador)) {}

    // Agrega un paso; los pasos se numeran 1, 2, 3... en el orden en que se agregan.
    Pasos& Agregar(Paso paso);
    Pasos& operator<<(Paso paso) { return Agregar(std::move(paso)); }
    void FijarManejador(Manejador manejador) { m_manejador = std::move(manejador); }

    // Corre los pasos. true: terminaron todos o uno llamó a Salir();
    // false: el manejador respondió salir (PasoFallido() y UltimoError() lo cuentan).
    // Sin manejador, el error sale hacia quien llama.
    bool Ejecutar();

    // Termina la corrida sin error ("Exit Sub"); sólo dentro de un paso.
    [[noreturn]] static void Salir();

    int PasoFallido() const { return m_pasoFallido; }        // 0 si no salió por error
    bool Salio() const { return m_salio; }                   // terminó por Salir()
    const std::optional<VbError>& UltimoError() const { return m_ultimoError; }
    int Cantidad() const { return static_cast<int>(m_pasos.size()); }

private:
    std::vector<Paso> m_pasos;
    Manejador m_manejador;
    int m_pasoFallido = 0;
    bool m_salio = false;
    std::optional<VbError> m_ultimoError;
};

// Mientras vive, `turno` corre después de cada paso terminado sin error, en cualquier
// corrida de pasos del mismo hilo (no dentro de sí mismo). Hay uno solo a la vez por hilo:
// el nuevo tapa al anterior hasta que se destruye. El arranque lo usa para que el navegador atienda su carga
// mientras se arma el formulario.
class TurnoEntrePasos
{
public:
    explicit TurnoEntrePasos(std::function<void()> turno);
    ~TurnoEntrePasos();
    TurnoEntrePasos(const TurnoEntrePasos&) = delete;
    TurnoEntrePasos& operator=(const TurnoEntrePasos&) = delete;

private:
    std::function<void()> m_anterior;
};

// Forma corta: corre los pasos con el manejador dado.
bool EjecutarPasos(std::vector<Pasos::Paso> pasos, Pasos::Manejador manejador);

// "On Error Resume Next": corre los pasos; los errores no detienen la corrida.
void EjecutarSinErrores(std::vector<Pasos::Paso> pasos);

} // namespace vb
