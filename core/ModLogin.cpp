#include "core/ModLogin.h"

#include "core/ColumnasDelArranque.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "database/ModAuditoria.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"

namespace {

// Sistemas de TA_USUARIOS que dan acceso al programa que corre.
QString CondicionSistema()
{
    if (vb::App::EXEName().compare(QLatin1String("GALMEX"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SISTEMA = 'GALMEX'");
    return QStringLiteral("(SISTEMA = 'rx500pr' OR SISTEMA = 'KIRO')");
}

} // namespace

bool UsuarioValido(QString& Usuario, QString& Password)
{
    DB_Dll& db = gDBPrincipal();
    const QString sentencia = QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = ")
        + db.SQLValue(vb::Variant(vb::Trim(Usuario)), QStringLiteral("'")).toString() + QStringLiteral(" AND ")
        + CondicionSistema();

    ado::Recordset rs;
    db.AbrirRecordset(sentencia, rs, db.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified,
                      true);
    if (rs.EOF()) {
        db.CierraRecordset(rs);
        return false;
    }

    gUsuarioSistema = Usuario;
    const QString almacenada = vb::CStr(gUtil->ValorNoNulo(rs.Fields[ta_usuarios::Password].Value()));
    bool formaValida = false;
    const QString clave = gUtil->DecodificarClave(almacenada, &formaValida);
    const bool iguales = formaValida && clave.compare(Password, Qt::CaseInsensitive) == 0;
    gEsAdministrador = vb::CBool(rs.Fields[ta_usuarios::Administrador].Value());
    db.gEsAdmin = gEsAdministrador;
    db.CierraRecordset(rs);
    return iguales;
}

bool UsuarioValido(const QString& Usuario, const QString& Password)
{
    QString usuario = Usuario;
    QString clave = Password;
    return UsuarioValido(usuario, clave);
}

void RegistraLoginFallido()
{
    RegistraAccionCpte(QString(), QString(), QStringLiteral("0"), true, false, false,
                       vb::Variant(QStringLiteral("Intento de inicio de sesion fallido")), QString(), false);
}
