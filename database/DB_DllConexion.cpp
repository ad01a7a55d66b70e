// Apertura de la conexión: SQL Server u Oracle, y Access.
#include "database/DB_Dll.h"
#include "platform/ado/CadenaConexion.h"

#include "core/ModGlobal.h"
#include "core/frmAcceso.h"
#include "database/LoginSQL.h"
#include "platform/ado/Constantes.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const QString kProveedorOracle = QStringLiteral("OraOLEDB.Oracle.1");

// El valor leído de Administrador corresponde a un administrador: 1, o el texto de un
// verdadero (una columna bit llega como booleano).
bool EsAdministrador(const vb::Variant& valor)
{
    if (vb::Val(valor) == 1)
        return true;
    return valor.isString() && valor.toString().compare(vb::CStr(vb::Variant(true)), Qt::CaseInsensitive) == 0;
}

// Un Variant tomado como condición: Empty, Null o lo que no es booleano cuentan como falso.
bool Verdadero(const vb::Variant& valor)
{
    if (valor.isEmpty() || valor.isNull())
        return false;
    try {
        return vb::CBool(valor);
    } catch (const vb::VbError&) {
        return false;
    }
}

void CerrarSinErrores(ado::Connection& cn)
{
    try {
        cn.Close();
    } catch (const vb::VbError&) {
    }
}

} // namespace

void DB_Dll::ArmarCadenaConexion()
{
    if (gServidor.contains(QLatin1Char('#'))) {
        gConnString = ado::CadenaOracle(gDBName, gUsuario, gUserPassWord);
        return;
    }
    QString cadena = ado::CadenaSqlServer(pSQLOLEDB(), gServidor, gDBName, gUsuario, gUserPassWord);
    if (!cadena.contains(QLatin1String("Connect Timeout="), Qt::CaseInsensitive))
        cadena += QStringLiteral("Connect Timeout=5;");
    cadena += gExtended;
    gConnString = cadena;
}

void DB_Dll::DialogoConexion()
{
    frmAcceso formulario;
    formulario.LlenarCuadros(gDBName, gServidor);

    ui::Interaction().MostrarModal(&formulario);

    if (formulario.Aceptar) {
        gOpenFlag = true;
        gDBName = formulario.TxtDbName->text();
        gServidor = formulario.TxtServidor->text();
        const LoginSQL login = LoginSQLInstalacion(gDBName);
        gUsuario = login.usuario;
        gUserPassWord = login.clave;
        if (formulario.CboPlataformaDB->currentIndex() > 0) {
            gProveedor = kProveedorOracle;
            if (!gServidor.contains(QLatin1Char('#')))
                gServidor = QStringLiteral("#") + gServidor;
        } else {
            gProveedor = gDBPrincipal->pSQLOLEDB();
        }
    } else {
        gOpenFlag = false;
    }
}

QString DB_Dll::TextoFallaConexion() const
{
    const QString cr = QStringLiteral("\r");
    const QString crlf = QStringLiteral("\r\n");
    const ado::Error& e = gCnn->Errors.Item(0);
    return QStringLiteral(" Estado de Sql: ") + e.SQLState() + cr
        + QStringLiteral("Numero de Error: ") + QString::number(e.Number()) + cr
        + QStringLiteral("Descripcion: ") + e.Description() + cr
        + QStringLiteral("Codigo Nativo: ") + QString::number(e.NativeError()) + cr + crlf
        + QStringLiteral("Nombre de Proceso: ") + vb::App::EXEName() + cr + crlf + crlf
        + QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + crlf
        + QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, por ejemplo : ")
        + gDBPrincipal->gServidor + QStringLiteral("\\KIROVEX") + crlf
        + QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + gDBPrincipal->gUsuario
        + QStringLiteral(" existe") + crlf + crlf + crlf + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString, bool ValidaAdmin,
                             bool MuestraError)
{
    bool reintento3705 = false;

    vb::Pasos pasos;
    pasos << [&] {
        gOpenFlag = true;
        reintento3705 = false;
        if (gProveedor.isEmpty())
            gProveedor = pSQLOLEDB();
    };
    pasos << [&] {
        if (vb::Trim(ConnString).isEmpty())
            ArmarCadenaConexion();
        else
            gConnString = ConnString;
    };
    pasos << [&] {
        if (!PideParametrosSQL)
            return;
        DialogoConexion();
        if (!gOpenFlag)
            vb::Pasos::Salir();
        ArmarCadenaConexion();
    };
    pasos << [&] { gCnn->ConnectionTimeout(3); };
    pasos << [&] { gCnn->CursorLocation(int(lCursor)); };
    pasos << [&] { gCnn->Open(gConnString, QString(), QString(), ado::adOptionUnspecified); };

    // Administrador.
    pasos << [&] {
        if (!ValidaAdmin) {
            gEsAdmin = true;
            vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        if (vb::Trim(gDBName).isEmpty())
            vb::Pasos::Salir();
    };
    pasos << [&] { gCnn->DefaultDatabase(gDBName); };
    pasos << [&] {
        if (!gDBPrincipal->ExisteTablaDB(QStringLiteral("TA_USUARIOS")))
            vb::Pasos::Salir();
    };
    pasos << [&] {
        if (!MuestraError) {
            gEsAdmin = true;
            vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        const vb::Variant valor = DatosTabla(QStringLiteral("ta_usuarios"), gUsuarioSistema,
                                             QStringLiteral("Administrador"), QStringLiteral("nombre"), vb::Variant(8),
                                             QString(), true, false);
        gEsAdmin = EsAdministrador(valor);
    };

    // Un 3705 (ya abierta) se resuelve una vez por llamada: se cierra y se repite el paso.
    auto reintentarAbierta = [&](const vb::VbError& error) {
        if (error.Number() != ado::adErrObjectOpen || reintento3705)
            return false;
        reintento3705 = true;
        CerrarSinErrores(*gCnn);
        return true;
    };

    pasos.FijarManejador([&](const vb::VbError& error, int) -> int {
        if (!MuestraError) {
            if (reintentarAbierta(error))
                return vb::Pasos::Reintentar;
            gOpenFlag = false;
            return 0;
        }
        if (gCnn->Errors.Count() > 0) {
            const int respuesta = ui::MsgBox(TextoFallaConexion(), ui::vbYesNo | ui::vbCritical,
                                             QStringLiteral(" Error de Conexion a Base de Datos"));
            if (respuesta != ui::vbYes) {
                gOpenFlag = false;
                return 0;
            }
            gCnn->Errors.Clear();
            DialogoConexion();
            if (!gOpenFlag)
                return 0;
            ArmarCadenaConexion();
            return vb::Pasos::Reintentar;
        }
        if (reintentarAbierta(error))
            return vb::Pasos::Reintentar;
        ui::MsgBox(error.Description(), ui::vbOKOnly, QString());
        // Abierta sólo si la conexión quedó abierta.
        gOpenFlag = gCnn->State() == ado::adStateOpen;
        return 0;
    });
    pasos.Ejecutar();
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD)
{
    QString clausulaClave;
    bool elegirArchivo = vb::Trim(gDBName).isEmpty();
    bool claveDeMiembroUsada = false;
    for (;;) {
        if (elegirArchivo) {
            if (!CmdDlg)
                CmdDlg = std::make_shared<kirovex2::DialogoArchivo>();
            CmdDlg->TituloDialogo(QStringLiteral("Buscar Base de Datos"));
            CmdDlg->FiltroArchivos(QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
            CmdDlg->MostrarAbrir();
            if (CmdDlg->DialogoCancelado())
                return;
            gDBName = CmdDlg->NombreArchivo();
        }
        QString cadena = ConnString;
        if (cadena.isEmpty())
            cadena = QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";") + QStringLiteral("Data Source =")
                + ado::CitarValorCadena(gDBName) + QStringLiteral(";") + CadenaID + QStringLiteral("=") + ado::CitarValorCadena(gUsuario)
                + QStringLiteral(";") + CadenaPWD + QStringLiteral("=") + ado::CitarValorCadena(gUserPassWord)
                + QStringLiteral(";") + gExtended + clausulaClave;
        try {
            gCnn->Open(cadena, QString(), QString(), ado::adOptionUnspecified);
            gConnString = cadena;
            return;
        } catch (const vb::VbError& error) {
            if (gCnn->Errors.Count() > 0) {
                const QString estado = gCnn->Errors.Item(0).SQLState();
                if (estado == QLatin1String("3024") || estado == QLatin1String("3051")
                    || estado == QLatin1String("3044")) {
                    elegirArchivo = true;
                    continue;
                }
                if (estado == QLatin1String("3031")) {
                    if (Verdadero(gIgnoraPassWord)) {
                        // La clave del miembro se prueba una vez; si vuelve a fallar, es un error más.
                        if (!claveDeMiembroUsada) {
                            claveDeMiembroUsada = true;
                            clausulaClave = QStringLiteral("Jet OLEDB:Database Password=") + ado::CitarValorCadena(gUserPassWord)
                                + QStringLiteral(";");
                            continue;
                        }
                    } else {
                        const QString clave = ui::InputBox(QStringLiteral("ingrese el password:"),
                                                           QStringLiteral("Password Access"));
                        // Sin clave (o cancelado) termina sin conexión.
                        if (clave.isEmpty())
                            return;
                        clausulaClave = QStringLiteral(" Jet OLEDB:Database Password=") + ado::CitarValorCadena(clave)
                            + QStringLiteral(";");
                        continue;
                    }
                }
            }
            ui::MsgBox(QString::number(error.Number()) + QStringLiteral("  ") + error.Description(), ui::vbCritical,
                       QString());
            return;
        }
    }
}
