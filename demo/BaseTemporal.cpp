#include "demo/BaseTemporal.h"

#include "demo/BaseDemo.h"

namespace demo {

BaseTemporal::BaseTemporal(int bases)
    : carpeta_(QDir::tempPath() + QStringLiteral("/dervola-demo-XXXXXX"))
{
    if (!carpeta_.isValid()) {
        error_ = QStringLiteral("No se pudo crear la carpeta temporal: %1").arg(carpeta_.errorString());
        return;
    }
    QString error;
    if ((bases & Principal) && !ConstruirBaseDemo(RutaPrincipal(), &error))
        error_ = error;
    else if ((bases & Estadisticas) && !ConstruirBaseEstadisticas(RutaEstadisticas(), &error))
        error_ = error;
    else if ((bases & Sucursal) && !ConstruirBaseDemo(RutaSucursal(), &error))
        error_ = error;
    else if ((bases & Grupo) && !ConstruirBaseDemo(RutaGrupo(), &error))
        error_ = error;
}

QString BaseTemporal::Carpeta() const
{
    return carpeta_.path();
}

QString BaseTemporal::RutaPrincipal() const
{
    return ArchivoBase(Carpeta(), kBasePrincipal);
}

QString BaseTemporal::RutaEstadisticas() const
{
    return ArchivoBase(Carpeta(), kBaseEstadisticas);
}

QString BaseTemporal::RutaSucursal() const
{
    return ArchivoBase(Carpeta(), kBaseSucursal);
}

QString BaseTemporal::RutaGrupo() const
{
    return ArchivoBase(Carpeta(), kBaseGrupo);
}

}  // namespace demo
