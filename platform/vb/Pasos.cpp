#include "platform/vb/Pasos.h"

namespace vb {

namespace {

// Señal de Pasos::Salir(); no deriva de std::exception para no confundirse con un error.
struct SalidaDePasos
{
};

// Por hilo: el turno del hilo de la ventana no corre en los pasos de otro hilo.
thread_local std::function<void()> gTurno;
thread_local bool gEnTurno = false;

void DarTurno()
{
    if (!gTurno || gEnTurno)
        return;
    gEnTurno = true;
    struct Fin
    {
        ~Fin() { gEnTurno = false; }
    } fin;
    gTurno();
}

} // namespace

Pasos& Pasos::Agregar(Paso paso)
{
    m_pasos.push_back(std::move(paso));
    return *this;
}

void Pasos::Salir()
{
    throw SalidaDePasos{};
}

bool Pasos::Ejecutar()
{
    m_pasoFallido = 0;
    m_salio = false;
    m_ultimoError.reset();
    size_t i = 0;
    while (i < m_pasos.size()) {
        const int numero = static_cast<int>(i) + 1;
        std::optional<VbError> error;
        try {
            m_pasos[i]();
        } catch (const SalidaDePasos&) {
            m_salio = true;
            return true;
        } catch (const VbError& e) {
            error = e;
        } catch (const std::exception& e) {
            error = VbError(ErrorNoVb, QString::fromUtf8(e.what()));
        }
        if (!error) {
            DarTurno();
            ++i;
            continue;
        }
        m_ultimoError = error;
        if (!m_manejador)
            throw *error;
        const int respuesta = m_manejador(*error, numero);
        if (respuesta == Reintentar)
            continue;
        if (respuesta == Ignorar) {
            ++i;
            continue;
        }
        m_pasoFallido = numero;
        return false;
    }
    return true;
}

TurnoEntrePasos::TurnoEntrePasos(std::function<void()> turno) : m_anterior(std::move(gTurno))
{
    gTurno = std::move(turno);
}

TurnoEntrePasos::~TurnoEntrePasos()
{
    gTurno = std::move(m_anterior);
}

bool EjecutarPasos(std::vector<Pasos::Paso> pasos, Pasos::Manejador manejador)
{
    Pasos p(std::move(manejador));
    for (auto& paso : pasos)
        p.Agregar(std::move(paso));
    return p.Ejecutar();
}

void EjecutarSinErrores(std::vector<Pasos::Paso> pasos)
{
    EjecutarPasos(std::move(pasos), Pasos::IgnorarTodo);
}

} // namespace vb
