// Arranque del programa y control de la conexión.
#include "core/ModInicio.h"
#include "platform/ado/CadenaConexion.h"

#include "core/CfgMasUsadas.h"
#include "core/ColumnasDelArranque.h"
#include "core/ModConexiones.h"
#include "core/ModConfiguracion.h"
#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "core/ModLogin.h"
#include "core/ModSesion.h"
#include "core/frmAcceso.h"
#include "database/DB_Dll.h"
#include "database/LoginSQL.h"
#include "platform/ado/Constantes.h"
#include "platform/ado/sqlite/ProveedorSQLite.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/reportes/EjecutorReportes.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/Terminar.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Pasos.h"
#include "core/ServiciosConsultas.h"
#include "core/ServiciosKit.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QtGlobal>

namespace {

constexpr int kLargoClavePuesto = 50;
constexpr std::int32_t kBlanco = 16777215;

// Usuario SQL por omisión de los últimos valores del puesto.
const QString kUsuarioPorOmision = QStringLiteral("Corvane");
// Clave por omisión de la base: ajuste de la instalación ([LoginSQL] ClavePorOmision, en
// forma almacenada); la instalación la entrega con este valor.
const QString kClaveClavePorOmision = QStringLiteral("ClavePorOmision");
const QString kClavePorOmisionEntregada = QStringLiteral("quenpar");

void CerrarCartel()
{
    try {
        gCartel->CartelCerrar();
    } catch (...) {
    }
}

// Errores de archivo de VB (52 a 76): el archivo, su ruta y el motivo van en la descripción.
bool EsErrorDeArchivo(long numero)
{
    return numero >= 52 && numero <= 76;
}

// Un error que no es de argumento termina el programa; queda su rastro en la salida de
// errores (sin datos de la conexión). Un archivo que no se pudo abrir o escribir se dice
// antes en una caja: el usuario del escritorio no ve la salida de errores.
[[noreturn]] void TerminarPorError(const vb::VbError& error)
{
    qWarning("DERVOLA: el arranque terminó por el error %ld (%s)", error.Number(), qPrintable(error.Description()));
    if (EsErrorDeArchivo(error.Number())) {
        CerrarCartel();
        try {
            ui::MsgBox(kirovex2::Funciones::TextoError(error, QStringLiteral("VerificaConexion"))
                           + QStringLiteral("\r\n\r\nEl programa se cerrará."),
                       ui::vbOKOnly | ui::vbCritical, kirovex2::Funciones::TituloError());
        } catch (const std::exception&) {
        }
    }
    ui::Terminar(1);
}

// Cada acción del arranque: el error 5 cierra la ventana de progreso y sigue con la
// próxima; cualquier otro termina el programa.
int ManejadorArranque(const vb::VbError& error, int)
{
    if (error.Number() == vb::vbErrLlamadaNoValida) {
        CerrarCartel();
        return vb::Pasos::Ignorar;
    }
    TerminarPorError(error);
}

void Acciones(std::vector<vb::Pasos::Paso> pasos)
{
    vb::EjecutarPasos(std::move(pasos), ManejadorArranque);
}

QString ClavePorOmision()
{
    const QString almacenada = vb::Trim(gIni->LeerClaveIni(vb::RutaIniPrograma(), kSeccionLoginSQL, kClaveClavePorOmision));
    if (almacenada.isEmpty())
        return kClavePorOmisionEntregada;
    return gUtil->DecodificarClave(almacenada);
}

// Lo que el programa lee de una tabla del arranque: sus columnas, buscadas con una clave de
// texto como en sus lecturas. Una base en la que no se puede leer no es una base del sistema.
struct LecturaDelArranque
{
    QString tabla;
    QString sentencia;
};

LecturaDelArranque LecturaDe(const QString& tabla, const QStringList& columnas, const QString& condicion)
{
    return {tabla, QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabla
                       + QStringLiteral(" WHERE ") + condicion};
}

LecturaDelArranque LecturaConfiguracion()
{
    return LecturaDe(QStringLiteral("TA_CONFIGURACION"), ta_configuracion::Leidas(),
                     ta_configuracion::Clave + QStringLiteral(" = 'THEME' AND ") + ta_configuracion::Grupo
                         + QStringLiteral(" = 'DATOS'"));
}

// Una columna que sólo se lee con una configuración se pide sólo con ella.
LecturaDelArranque LecturaUsuarios(bool usaFacturaProforma)
{
    return LecturaDe(QStringLiteral("TA_USUARIOS"), ta_usuarios::Leidas(usaFacturaProforma),
                     ta_usuarios::Nombre + QStringLiteral(" = 'ADMIN' AND ") + ta_usuarios::Sistema
                         + QStringLiteral(" = 'KIRO'"));
}

// Por qué la tabla no se puede leer en la base abierta ("" si se puede). Sólo cuenta la forma
// (una tabla o columna que falta, una clave que no es texto); cualquier otra falla la atienden
// los pasos que siguen.
QString MotivoSinLectura(ado::Connection& cn, const LecturaDelArranque& lectura)
{
    try {
        cn.Execute(lectura.sentencia);
        return {};
    } catch (const vb::VbError& error) {
        if (error.Number() == ado::hrTablaInexistente)
            return QStringLiteral("no tiene la tabla ") + lectura.tabla;
        if (FallaPorLaFormaDeLaTabla(error, &cn)) {
            QString descripcion = vb::Trim(error.Description());
            if (descripcion.endsWith(QLatin1Char('.')))
                descripcion.chop(1);
            return QStringLiteral("no se puede leer su tabla ") + lectura.tabla + QStringLiteral(" (") + descripcion
                + QLatin1Char(')');
        }
        return {};
    }
}

// Nombre de la base para un mensaje: la embebida con su archivo, la de un servidor con él.
QString NombreDeLaBase(DB_Dll& db)
{
    if (db.gCnn->EsSQLite()) {
        const QString archivo = ado::sqlite::ResolverArchivoBase(db.gDBName);
        return archivo.isEmpty() ? db.gDBName
                                 : db.gDBName + QStringLiteral(" (") + QDir::toNativeSeparators(archivo)
                + QLatin1Char(')');
    }
    return db.gDBName + QStringLiteral(" del servidor ") + db.gServidor;
}

// La base recién abierta tiene las tablas del sistema con las columnas que se leen. Si le falta
// una o no se puede leer (un archivo vacío, la base de otro programa) se dice una vez y el
// arranque termina como con una conexión que no se abrió, en lugar de fallar en cada lectura.
void ComprobarTablasDelSistema()
{
    ado::Connection& cn = *gDBPrincipal->gCnn;
    QString motivo = MotivoSinLectura(cn, LecturaConfiguracion());
    // Con las configuraciones legibles, las columnas del usuario que pide la suya.
    if (motivo.isEmpty())
        motivo = MotivoSinLectura(cn, LecturaUsuarios(UsaFacturaProformaConfigurada()));
    if (!motivo.isEmpty()) {
        CerrarCartel();
        ui::MsgBox(QStringLiteral("La base de datos ") + NombreDeLaBase(gDBPrincipal())
                       + QStringLiteral(" no es una base del sistema: ") + motivo + QStringLiteral("."),
                   ui::vbOKOnly | ui::vbCritical, QStringLiteral(" Error de Conexion a Base de Datos"));
        ui::Terminar(1);
    }
}

bool PrincipalAbierta()
{
    return gDBPrincipal->gOpenFlag && gDBPrincipal->gCnn && gDBPrincipal->gCnn->State() == ado::adStateOpen;
}

// Lo que queda de un intento aceptado y válido en el diálogo.
struct ResultadoIntentos
{
    bool otraConexion = false;
    QString base;
    QString servidor;
};

// Hasta tres intentos en el diálogo de conexión. Vuelve sólo con un usuario válido;
// cancelar o agotar los intentos termina el programa.
ResultadoIntentos IntentosDeInicio()
{
    ui::MsgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!") + vb::vbCrLf
                   + QStringLiteral("Intentelo nuevamente"),
               ui::vbCritical, QStringLiteral("Atencion!"));
    for (int intento = 1; intento <= 3; ++intento) {
        frmAcceso formulario;
        formulario.LlenarCuadros(gDBPrincipal->gDBName, gDBPrincipal->gServidor);
        ui::Interaction().MostrarModal(&formulario);
        if (!formulario.Aceptar)
            ui::Terminar(0);

        if (!UsuarioValido(gUsuarioSistema, gPasswordSistema)) {
            ui::MsgBox(QStringLiteral("Usuario o Clave incorrecta"), ui::vbInformation, QStringLiteral("Atencion"));
            RegistraLoginFallido();
            continue;
        }
        ResultadoIntentos resultado;
        resultado.base = formulario.TxtDbName->text();
        resultado.servidor = formulario.TxtServidor->text();
        resultado.otraConexion =
            resultado.base.compare(gDBPrincipal->gDBName, Qt::CaseInsensitive) != 0
            || resultado.servidor.compare(gDBPrincipal->gServidor, Qt::CaseInsensitive) != 0;
        return resultado;
    }
    ui::MsgBox(QStringLiteral("Demasiados intentos para iniciar sesion!") + vb::vbCrLf
                   + QStringLiteral("Comuniquese con el administrador de sistemas"),
               ui::vbCritical, QStringLiteral("Atencion!"));
    ui::Terminar(1);
}

class Arranque
{
public:
    Arranque(bool ultimoValor, const QString& lineaComandos, QString& connString, long cursor)
        : m_ultimoValor(ultimoValor), m_lineaArgumento(lineaComandos), m_connString(connString), m_cursor(cursor)
    {
    }

    void Ejecutar()
    {
        Preparar();
        if (!gDBPrincipal->gOpenFlag) {
            LeerLinea();
            Conectar();
        }
        PrepararSesion();
        ValidarUsuario();
        Acciones({[] { RegistraIngresoTarea(QString()); }, [] { gCartel->CartelCerrar(); }});
    }

private:
    // Pasos 1 a 6: ventana de progreso, carpeta, colores, línea y clave del puesto.
    void Preparar()
    {
        Acciones({
            [] { gCartel->CartelInicio(QStringLiteral("Conectando Base de Datos"), false); },
            [] {
                gCartel->CartelMostrar(gCancelado, vb::Variant(QStringLiteral("Iniciando Aplicacion")),
                                       vb::Variant(vb::App::EXEName()), vb::Variant(QStringLiteral("Espere por favor")));
            },
            [this] { m_carpeta = gUtil->CarpetaConBarra(vb::App::Path()); },
            [this] { gArchivoAyuda = m_carpeta + QStringLiteral("htmlhelp/kirovexplus.chm"); },
            [] { gColorFondo = kBlanco; },
            [] { gColorLetra = 0; },
            [this] { m_linea = m_lineaArgumento.isEmpty() ? vb::Command() : m_lineaArgumento; },
            [this] {
                if (vb::Trim(m_linea).isEmpty() && m_ultimoValor)
                    m_linea = LineaUltimosValores();
            },
            [] { gSeccionIni = ClavePuesto(gEquipo->NombreEquipo(), gEquipo->UsuarioWindows()); },
        });
    }

    // Pasos 8 y 9: las claves de la línea y Oracle.
    void LeerLinea()
    {
        Acciones({[this] { m_valores = LeerLineaArranque(m_linea, CerrarCartel); }});
        Acciones({
            [this] { gParametroAdicional = m_valores.ParametroAdicional; },
            [this] { gUsuarioSistema = m_valores.UsuarioLogeado; },
            [this] {
                if (m_valores.HayPassword)
                    gPasswordSistema = m_valores.Password;
            },
            [this] { gCaja = m_valores.Caja; },
            [this] {
                if (vb::Trim(m_valores.Servidor).isEmpty() || !m_valores.Servidor.startsWith(QLatin1Char('#')))
                    return;
                m_valores.Servidor = vb::Mid(m_valores.Servidor, 2);
                if (m_connString.isEmpty())
                    m_connString = ado::CadenaOracle(m_valores.DbName, m_valores.Usuario, m_valores.Password);
            },
        });
    }

    // Pasos 10 a 12: valores de la conexión, apertura y base de estadísticas.
    void Conectar()
    {
        Acciones({
            [this] { gDBPrincipal->gDBName = m_valores.DbName; },
            [this] {
                const LoginSQL login = LoginSQLInstalacion(m_valores.DbName);
                gDBPrincipal->gUsuario = login.usuario;
                gDBPrincipal->gUserPassWord = login.clave;
            },
            [this] { gDBPrincipal->gServidor = ObtieneIP(m_valores.Servidor); },
            [this] {
                const bool pedir = vb::Trim(m_valores.Servidor).isEmpty() || vb::Trim(m_valores.Usuario).isEmpty();
                gDBPrincipal->OpenServerADODB(pedir, m_cursor, m_connString, true, true);
            },
            [] {
                if (!PrincipalAbierta())
                    ui::Terminar(1);
            },
            [] { ComprobarTablasDelSistema(); },
            [] { VerificaConexionCV(); },
            [] { gDBPrincipal->gCnn->CommandTimeout(gTimeOut); },
            [] { gDBPrincipal->gCnn->IsolationLevel(ado::adXactReadUncommitted); },
        });
    }

    // Paso 13: informes, base por omisión, objeto de consultas y configuraciones.
    void PrepararSesion()
    {
        if (gDBPrincipal->gDBName.isEmpty())
            return;
        Acciones({
            [this] { gReporte->CarpetaBase = m_carpeta; },
            [] { gDBPrincipal->gCnn->DefaultDatabase(gDBPrincipal->gDBName); },
            [] {
                if (ConsultasDelNucleo* c = ConsultasRegistradas())
                    c->EstablecerConexion(gDBPrincipal->gConnString);
            },
            [] {
                if (ConsultasDelNucleo* c = ConsultasRegistradas())
                    c->EstablecerUsarDefiniciones(true);
            },
            [this] {
                if (ConsultasDelNucleo* c = ConsultasRegistradas())
                    c->EstablecerRutaDefiniciones(
                        vb::BuscarArchivoSinMayusculas(m_carpeta, QStringLiteral("consultas.cvx")));
            },
            [] {
                ConsultasDelNucleo* c = ConsultasRegistradas();
                if (c && !QFileInfo(c->RutaDefiniciones()).isFile())
                    c->CreaConsultasPorDefecto();
            },
            [this] { CfgMasUsadas(m_carpeta); },
        });
    }

    // Paso 14 y los intentos en el diálogo. Un error aquí termina el programa aunque sea
    // de argumento: seguir de largo dejaría entrar sin un usuario válido.
    void ValidarUsuario()
    {
        bool valido = false;
        Acciones({[&valido] { valido = UsuarioValido(gUsuarioSistema, gPasswordSistema); }});
        try {
            while (!valido) {
                const ResultadoIntentos intento = IntentosDeInicio();
                if (!intento.otraConexion)
                    break;
                m_valores.DbName = intento.base;
                m_valores.Servidor = intento.servidor;
                Conectar();
                PrepararSesion();
                valido = UsuarioValido(gUsuarioSistema, gPasswordSistema);
            }
        } catch (const vb::VbError& error) {
            TerminarPorError(error);
        } catch (const std::exception& error) {
            TerminarPorError(vb::VbError(vb::vbErrNoEspecificado, QString::fromUtf8(error.what())));
        }
    }

    bool m_ultimoValor;
    QString m_lineaArgumento;
    QString& m_connString;
    long m_cursor;
    QString m_carpeta;
    QString m_linea;
    LineaArranque m_valores;
};

} // namespace

QString ValorLineaComandos(const QString& linea, const QString& clave, bool* encontrada)
{
    const long posicion = vb::InStr(1, linea, clave, vb::vbTextCompare);
    if (encontrada)
        *encontrada = posicion > 0;
    if (posicion == 0)
        return {};
    const long inicio = posicion + clave.size();
    const long fin = vb::InStr(posicion, linea, QStringLiteral(";"));
    QString valor;
    if (fin == 0 && clave.compare(kClaveParametroAdicional, Qt::CaseInsensitive) == 0)
        valor = vb::Mid(linea, inicio, clave.size());
    else
        valor = vb::Mid(linea, inicio, fin - inicio); // sin ";": largo negativo, error 5
    return vb::Trim(vb::Replace(valor, QStringLiteral("="), QString()));
}

LineaArranque LeerLineaArranque(const QString& linea, const std::function<void()>& alErrorArgumento)
{
    LineaArranque valores;
    auto leer = [&](const QString& clave, QString& destino, bool* encontrada = nullptr) {
        try {
            destino = ValorLineaComandos(linea, clave, encontrada);
        } catch (const vb::VbError& error) {
            if (error.Number() != vb::vbErrLlamadaNoValida)
                throw;
            destino.clear();
            if (alErrorArgumento)
                alErrorArgumento();
        }
    };
    leer(kClaveParametroAdicional, valores.ParametroAdicional);
    leer(kClaveMenu, valores.Menu);
    leer(kClaveServidor, valores.Servidor);
    leer(kClaveDbName, valores.DbName);
    leer(kClaveUsuario, valores.Usuario);
    bool hayLogeado = false;
    leer(kClaveUsuarioLogeado, valores.UsuarioLogeado, &hayLogeado);
    if (!hayLogeado || vb::Trim(valores.UsuarioLogeado).isEmpty())
        valores.UsuarioLogeado = valores.Usuario;
    leer(kClavePassword, valores.Password, &valores.HayPassword);
    bool hayCaja = false;
    QString caja;
    leer(kClaveCaja, caja, &hayCaja);
    if (hayCaja)
        valores.Caja = caja;
    return valores;
}

QString ClavePuesto(const QString& equipo, const QString& usuarioSistema)
{
    const QString clave = vb::Trim(vb::UCase(equipo) + QStringLiteral("|") + vb::UCase(usuarioSistema));
    return clave.size() > kLargoClavePuesto ? vb::Left(clave, kLargoClavePuesto) : clave;
}

QString LineaUltimosValores()
{
    const QString seccion = vb::UCase(gEquipo->NombreEquipo()) + QStringLiteral("|")
        + vb::UCase(gEquipo->UsuarioWindows()) + QStringLiteral("BaseDeDatos");
    auto leer = [&seccion](const QString& clave, const QString& defecto) {
        return gIni->LeerClaveIni(vb::RutaIniPrograma(), seccion, clave, vb::Variant(defecto));
    };
    const QString barra = QStringLiteral("|");
    const QString servidor = gUtil->QuitarCaracteres(leer(QStringLiteral("Servidor"), QString()), barra);
    const QString base = gUtil->QuitarCaracteres(leer(QStringLiteral("DbName"), QString()), barra);
    const QString usuario = gUtil->QuitarCaracteres(
        gUtil->DecodificarClave(leer(QStringLiteral("Usuario"), gUtil->CodificarClave(kUsuarioPorOmision))), barra);
    const QString clave = gUtil->QuitarCaracteres(
        gUtil->DecodificarClave(leer(QStringLiteral("UserPassWord"), gUtil->CodificarClave(ClavePorOmision()))), barra);
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname= ") + base + QStringLiteral("; @usuario= ")
        + usuario + QStringLiteral("; @Password= ") + clave + QStringLiteral("; @ParametroAdicional=; @Caja=1;kiro@");
}

void VerificaConexion(bool UltimoValor, const QString& LineaComandos, QString& ConnString, long lCursor)
{
    try {
        Arranque(UltimoValor, LineaComandos, ConnString, lCursor).Ejecutar();
    } catch (const vb::VbError& error) {
        TerminarPorError(error);
    } catch (const std::exception& error) {
        TerminarPorError(vb::VbError(vb::vbErrNoEspecificado, QString::fromUtf8(error.what())));
    }
}
