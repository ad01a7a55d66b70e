#include "database/LoginSQL.h"

#include "platform/kirovex2/Funciones.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/Cadenas.h"

namespace {

bool TieneClave(const QStringList& claves, const QString& clave)
{
    for (const QString& c : claves)
        if (c.compare(clave, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

LoginSQL LoginSQLInstalacion(const QString& base)
{
    const QString nombre = vb::Trim(base);
    LoginSQL login{nombre, nombre};
    const QString archivo = vb::RutaIniPrograma();
    const QStringList claves = vb::LeerClavesIni(archivo, kSeccionLoginSQL);
    const QString claveUsuario = nombre + QStringLiteral("_Usuario");
    const QString claveClave = nombre + QStringLiteral("_Clave");
    if (TieneClave(claves, claveUsuario))
        login.usuario = vb::LeerIni(archivo, kSeccionLoginSQL, claveUsuario);
    if (TieneClave(claves, claveClave))
        login.clave = kirovex2::Funciones().DecodificarClave(vb::LeerIni(archivo, kSeccionLoginSQL, claveClave));
    return login;
}
