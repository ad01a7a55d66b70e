#include "core/ServiciosConsultas.h"

namespace {
ConsultasDelNucleo* gConsultasRegistradas = nullptr;
} // namespace

void RegistrarServiciosConsultas(ConsultasDelNucleo* consultas)
{
    gConsultasRegistradas = consultas;
}

ConsultasDelNucleo* ConsultasRegistradas()
{
    return gConsultasRegistradas;
}
