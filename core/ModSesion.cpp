#include "core/ModSesion.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "database/LoginSQL.h"
#include "database/ModAuditoria.h"
#include "database/ModCamposValores.h"
#include "database/ModLoteSQL.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"
#include "platform/vb/Pasos.h"

namespace {

// Programa de menú principal de la suite: no deja fila.
const QString kMenuPrincipal = QStringLiteral("RX500PR");

// Programas hermanos que se registran distinto.
enum class ClaseHermano {
    Nombrado,   // se registra con el nombre del programa bajo cuyo menú se habilita
    TareaFija,  // la tarea es el nombre dado, sin buscarla en el menú
    SinTarea,   // utilidades: tarea vacía
    SinFila     // no se registra
};

struct ProgramaHermano
{
    const char* ejecutable;
    ClaseHermano clase;
    const char* nombre;
};

constexpr ProgramaHermano kHermanos[] = {
    {"VENTASPOS", ClaseHermano::Nombrado, "VENTAS"},
    {"VENTASMOSTRADOR", ClaseHermano::Nombrado, "VENTAS"},
    {"COMANDAS2", ClaseHermano::Nombrado, "COMANDAS"},
    {"PLANILLAARTICULOS2", ClaseHermano::Nombrado, "PLANILLAARTICULOS"},
    {"PLANILLAPRECIOS2", ClaseHermano::Nombrado, "PLANILLAPRECIOS"},
    {"ARTICULOS2", ClaseHermano::Nombrado, "ARTICULOS"},
    {"PRECIOS2", ClaseHermano::Nombrado, "PRECIOS"},
    {"UTILFISCAL2", ClaseHermano::Nombrado, "UTILFISCAL"},
    {"ACUMULADOR", ClaseHermano::TareaFija, "ACUMULADOS"},
    {"UTILFISCAL", ClaseHermano::SinTarea, ""},
    {"CONTROLFISCAL", ClaseHermano::SinTarea, ""},
    {"CONTROLFISCAL2", ClaseHermano::SinTarea, ""},
    {"RELOJLIQUIDACION", ClaseHermano::SinTarea, ""},
    {"INTERFAZARTICULOS", ClaseHermano::SinTarea, ""},
    {"CONSULTAASIENTOS", ClaseHermano::SinTarea, ""},
    {"REPORTESTOCK", ClaseHermano::SinTarea, ""},
    {"MAPAS", ClaseHermano::SinTarea, ""},
    {"RECEPCIONMAESTROS", ClaseHermano::SinTarea, ""},
    {"SINCRONIZADOR", ClaseHermano::SinTarea, ""},
    {"RESPALDO", ClaseHermano::SinFila, ""},
};

const ProgramaHermano* BuscarHermano(const QString& programa)
{
    for (const ProgramaHermano& h : kHermanos)
        if (programa.compare(QLatin1String(h.ejecutable), Qt::CaseInsensitive) == 0)
            return &h;
    return nullptr;
}

bool EsMenuPrincipal() { return vb::App::EXEName().compare(kMenuPrincipal, Qt::CaseInsensitive) == 0; }

// El inicio de sesión SQL es el de la base (el de la instalación, o el de la convención de
// la suite: el nombre de la base) o el del supervisor.
bool LoginConTareaPropia()
{
    const DB_Dll& db = gDBPrincipal();
    const QString& usuario = db.gUsuario;
    return usuario.compare(vb::Trim(db.gDBName), Qt::CaseInsensitive) == 0
        || usuario.compare(LoginSQLInstalacion(db.gDBName).usuario, Qt::CaseInsensitive) == 0
        || usuario.compare(kLoginSupervisor, Qt::CaseInsensitive) == 0;
}

} // namespace

void RegistraIngresoTarea(QString& Formulario)
{
    QString programa;
    QString tarea;
    bool buscarTarea = true;
    ado::Recordset rs;
    QStringList sentencias;

    vb::Pasos pasos(vb::Pasos::IgnorarTodo);
    pasos << [&] { programa = Formulario.isEmpty() ? vb::App::EXEName() : Formulario; };
    pasos << [&] {
        if (gUsuarioSistema.isEmpty())
            gUsuarioSistema = gDBPrincipal->gUsuario;
    };
    pasos << [&] {
        const ProgramaHermano* hermano = BuscarHermano(programa);
        if (!hermano)
            return;
        switch (hermano->clase) {
        case ClaseHermano::Nombrado:
            programa = QString::fromLatin1(hermano->nombre);
            break;
        case ClaseHermano::TareaFija:
            tarea = QString::fromLatin1(hermano->nombre);
            buscarTarea = false;
            break;
        case ClaseHermano::SinTarea:
            buscarTarea = false;
            break;
        case ClaseHermano::SinFila:
            vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        if (!buscarTarea)
            return;
        DB_Dll& db = gDBPrincipal();
        const QString sentencia =
            QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre "
                           "FROM TA_TAREAS with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
                           "WHERE TA_TAREAS.USUARIO = ")
            + db.SQLValue(vb::Variant(gUsuarioSistema), QStringLiteral("'")).toString()
            + QStringLiteral(" AND TA_MENU.Proceso LIKE ")
            + db.SQLValue(vb::Variant(QLatin1Char('%') + programa + QLatin1Char('%')), QStringLiteral("'")).toString();
        db.AbrirRecordset(sentencia, rs, db.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly,
                          ado::adCmdUnspecified, true);
    };
    pasos << [&] {
        if (!buscarTarea)
            return;
        if (!rs.EOF())
            tarea = vb::CStr(gUtil->ValorNoNulo(rs.Fields["Nombre"].Value()));
        else if (!EsMenuPrincipal() && LoginConTareaPropia())
            tarea = vb::App::EXEName();
    };
    pasos << [&] { gDBPrincipal->CierraRecordset(rs); };
    pasos << [&] {
        if (EsMenuPrincipal())
            vb::Pasos::Salir();
    };
    const QString texto = QStringLiteral("'");
    pasos << [&] {
        AgregaCampoValor(QStringLiteral("Maquina"), vb::UCase(vb::Trim(gEquipo->NombreEquipo())), texto, true);
    };
    pasos << [&] { AgregaCampoValor(QStringLiteral("Usuario"), vb::UCase(vb::Trim(gUsuarioSistema)), texto, false); };
    pasos << [&] { AgregaCampoValor(QStringLiteral("Formulario"), vb::UCase(vb::Trim(programa)), texto, false); };
    pasos << [&] { AgregaCampoValor(QStringLiteral("Tarea"), vb::UCase(vb::Trim(tarea)), texto, false); };
    pasos << [&] {
        AgregaCampoValor(QStringLiteral("Ingreso"), vb::Format(vb::Now(), FmtFecha() + QLatin1Char(' ') + FmtHora()),
                         texto, false);
    };
    pasos << [&] { AgregaCampoValor(QStringLiteral("NombreUsuario"), gUsuarioSistema, texto, false); };
    pasos << [&] {
        sentencias = QStringList{QString()};
        ArmaSentencia(gCamposValores, sentencias, QStringLiteral("Control_Acceso"), false);
    };
    pasos << [&] {
        bool huboError = false;
        std::int32_t nroError = 0;
        QString lote;
        QString mensaje;
        GActualizarDatoScript(sentencias, huboError, nroError, false, false, lote, mensaje, true);
    };
    pasos.Ejecutar();
}

void RegistraIngresoTarea(const QString& Formulario)
{
    QString formulario = Formulario;
    RegistraIngresoTarea(formulario);
}
