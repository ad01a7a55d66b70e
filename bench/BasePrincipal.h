#pragma once
// La base de demostración temporal de los benchmarks con la conexión principal abierta.
#include "bench/Preparacion.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "demo/BaseDemo.h"
#include "demo/BaseTemporal.h"

#include <QFile>

#include <cstdio>

namespace bench {

// Avisa en stderr si la base temporal no quedó construida.
inline bool BaseValida(const demo::BaseTemporal& base)
{
    if (base.Valida())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(base.Error()));
    return false;
}

// La conexión principal abierta sobre la base de demostración, con la carpeta de datos del
// programa en la de la base.
inline bool AbrirPrincipal(const demo::BaseTemporal& base)
{
    qputenv("DERVOLA_HOME", QFile::encodeName(base.Carpeta()));
    gDBPrincipal->gServidor = QStringLiteral("sqlite");
    gDBPrincipal->gDBName = demo::kBasePrincipal;
    gDBPrincipal->gUsuario = QStringLiteral("DERVOLA");
    gDBPrincipal->gUserPassWord = QStringLiteral("DERVOLA");
    gDBPrincipal->OpenServerADODB(false, 3, QString(), true, true);
    if (!gDBPrincipal->gOpenFlag) {
        std::fprintf(stderr, "No se pudo abrir la base de demostración\n");
        return false;
    }
    return true;
}

} // namespace bench
