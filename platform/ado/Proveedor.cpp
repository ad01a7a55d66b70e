#include "platform/ado/Proveedor.h"

#include "platform/ado/sqlite/ProveedorSQLite.h"

#include <algorithm>
#include <mutex>
#include <vector>

#if __has_include("platform/ado/odbc/ProveedorOdbc.h")
#include "platform/ado/odbc/ProveedorOdbc.h"
#define DERVOLA_ADO_CON_ODBC 1
#endif

namespace ado {

namespace {

struct Registrado
{
    QString nombre;
    int prioridad;
    AceptaCadena acepta;
    FabricaProveedor fabrica;
};

std::mutex& Cerrojo()
{
    static std::mutex cerrojo;
    return cerrojo;
}

std::vector<Registrado>& Registro()
{
    static std::vector<Registrado> registro;
    return registro;
}

} // namespace

bool EsCadenaSQLite(const CadenaConexion& cadena)
{
    if (cadena.Proveedor().contains("ora", Qt::CaseInsensitive))
        return false;
    return cadena.Servidor().trimmed().compare("sqlite", Qt::CaseInsensitive) == 0;
}

void RegistrarProveedor(const QString& nombre, int prioridad, AceptaCadena acepta, FabricaProveedor fabrica)
{
    std::lock_guard<std::mutex> guarda(Cerrojo());
    auto& registro = Registro();
    registro.erase(std::remove_if(registro.begin(), registro.end(),
                                  [&](const Registrado& r) { return r.nombre.compare(nombre, Qt::CaseInsensitive) == 0; }),
                   registro.end());
    registro.push_back({nombre, prioridad, std::move(acepta), std::move(fabrica)});
    std::stable_sort(registro.begin(), registro.end(),
                     [](const Registrado& a, const Registrado& b) { return a.prioridad > b.prioridad; });
}

std::unique_ptr<Proveedor> CrearProveedor(const CadenaConexion& cadena)
{
    {
        std::lock_guard<std::mutex> guarda(Cerrojo());
        for (const auto& r : Registro())
            if (r.acepta && r.acepta(cadena))
                return r.fabrica();
    }
    if (EsCadenaSQLite(cadena))
        return CrearProveedorSQLite();
#ifdef DERVOLA_ADO_CON_ODBC
    return CrearProveedorOdbc();
#else
    return nullptr;
#endif
}

} // namespace ado
