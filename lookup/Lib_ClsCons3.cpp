/*
 * Builds the consultation object from the "DATOS" settings and supplies the shared instance on
 * first use. The constructor runs a list of small steps, where one that fails does not stop the
 * rest, and every setting is read through the injected function. The shared instance injects the
 * global settings reader, so the class itself stays independent of where settings are kept.
 */
#include "lookup/Lib_ClsCons3.h"

#include "core/ModConfiguracion.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Pasos.h"
#include "platform/vb/VbError.h"

namespace {

const QString kGrupo = QStringLiteral("DATOS");

// Un texto vacío pasa a ser el número 0.
void VacioACero(vb::Variant& valor)
{
    if (valor.isEmpty() || (valor.isString() && valor.toString().isEmpty()))
        valor = vb::Variant(static_cast<short>(0));
}

} // namespace

Lib_ClsCons3::Lib_ClsCons3(LectorCfg cfg) : m_Cfg(std::move(cfg))
{
    // Reading a level and turning a blank into 0 are separate steps, so a read that fails does not
    // prevent the conversion that follows it.
    vb::Pasos pasos(vb::Pasos::IgnorarTodo);
    pasos << [this] { CmpsDevueltos = std::make_shared<vb::Collection>(); }
          << [this] { Valores = std::make_shared<vb::Collection>(); }
          << [this] { MuestraStock = Cfg(QStringLiteral("MostrarStockenConsultas")); }
          << [this] { StkNivel1 = Cfg(QStringLiteral("Stk_Nivel1")); }
          << [this] { VacioACero(StkNivel1); }
          << [this] { StkNivel2 = Cfg(QStringLiteral("Stk_Nivel2")); }
          << [this] { VacioACero(StkNivel2); }
          << [this] { StkNivel3 = Cfg(QStringLiteral("Stk_Nivel3")); }
          << [this] { VacioACero(StkNivel3); }
          << [this] { StkNivel4 = Cfg(QStringLiteral("Stk_Nivel4")); }
          << [this] { VacioACero(StkNivel4); }
          << [this] { m_UsaConsultaLike = vb::UCase(Cfg(QStringLiteral("UsaConsultaLike"))) == QLatin1String("SI"); };
    pasos.Ejecutar();
}

Lib_ClsCons3::~Lib_ClsCons3()
{
    CmpsDevueltos.reset();
    Valores.reset();
}

void Lib_ClsCons3::GrabaConsultaDefault() {}

QString Lib_ClsCons3::Cfg(const QString& clave) const
{
    // Without a reader this raises on every read. The constructor skips the error, and
    // ArmarSentencia catches it and falls back to its default row limit.
    if (!m_Cfg)
        vb::Err_Raise(vb::vbErrObjetoNoEstablecido);
    return m_Cfg(clave, kGrupo);
}

template <>
Lib_ClsCons3& ObjetoCompartido<Lib_ClsCons3>::operator()()
{
    if (!m_objeto)
        m_objeto = new Lib_ClsCons3([](const QString& clave, const QString& grupo) {
            QString aux;
            return ::Cfg(clave, aux, grupo);
        });
    return *m_objeto;
}
