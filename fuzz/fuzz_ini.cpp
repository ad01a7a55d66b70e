// RX500pr.INI: cualquier contenido se lee por secciones y claves (funciones de perfil de
// vb y ArchivoIni de kirovex2); grabar una clave la deja legible y no cambia las demás secciones.
#include "Comun.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/vb/ArchivoIni.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const QString ruta = fuzz::Archivo(QStringLiteral("RX500pr.INI"), fuzz::Bytes(datos, largo));
    // Pocas lecturas por entrada: cada una vuelve a leer el archivo.
    const QStringList secciones = vb::LeerSeccionesIni(ruta).mid(0, 3);
    std::vector<std::vector<std::pair<QString, QString>>> antes;
    const kirovex2::ArchivoIni ini;
    for (const QString& s : secciones) {
        antes.push_back(vb::LeerSeccionIni(ruta, s));
        if (antes.back().empty())
            continue;
        const QString k = antes.back().front().first;
        const QString v = vb::LeerIni(ruta, s, k, QStringLiteral("\x01"));
        if (v != antes.back().front().second
            || ini.LeerClaveIni(ruta, s, k, vb::Variant(QStringLiteral("\x01"))) != v)
            fuzz::Falla("LeerIni, LeerSeccionIni y kirovex2 leen lo mismo", fuzz::Escapado(s + QLatin1Char('/') + k));
    }
    fuzz::Tolerando([&] {
        vb::GrabarIni(ruta, QStringLiteral("Fuzz"), QStringLiteral("Clave"), QStringLiteral("valor"));
        if (vb::LeerIni(ruta, QStringLiteral("Fuzz"), QStringLiteral("Clave")) != QLatin1String("valor"))
            fuzz::Falla("la clave grabada se lee");
        for (size_t i = 0; i < antes.size(); ++i) {
            if (secciones[i].trimmed().compare(QLatin1String("Fuzz"), Qt::CaseInsensitive) == 0)
                continue;
            if (vb::LeerSeccionIni(ruta, secciones[i]) != antes[i])
                fuzz::Falla("las otras secciones no cambian", fuzz::Escapado(secciones[i]));
        }
    });
    return 0;
}
