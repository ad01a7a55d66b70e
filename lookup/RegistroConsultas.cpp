/*
 * Gives the core an adapter that passes its calls on to the process-wide gClsCons.
 */
#include "lookup/RegistroConsultas.h"

#include "core/ServiciosConsultas.h"
#include "lookup/ArchivoConsultas.h"
#include "lookup/Lib_ClsCons3.h"

namespace {

class ConsultasDelProceso final : public ConsultasDelNucleo
{
public:
    void EstablecerConexion(const QString& cadena) override { gClsCons->gConnString = cadena; }
    void EstablecerUsarDefiniciones(bool usar) override { gClsCons->gUsarMascarasConsultas = usar; }
    void EstablecerRutaDefiniciones(const QString& ruta) override { gClsCons->gRutaMascaraConsultas = ruta; }
    QString RutaDefiniciones() override { return gClsCons->gRutaMascaraConsultas; }
    // The leading :: is needed because the method's own name hides the global function in this
    // scope.
    void CreaConsultasPorDefecto() override { ::CreaConsultasPorDefecto(gClsCons()); }
    void LiberarParaPruebas() override { gClsCons.LiberarParaPruebas(); }
};

} // namespace

void RegistrarConsultasEnNucleo()
{
    // Static, so the address handed to the core stays valid after this function returns.
    static ConsultasDelProceso consultas;
    RegistrarServiciosConsultas(&consultas);
}
