// Sentencias de la carpeta de reportes personalizados del menú de la suite.
#include "workbench/engine/MenuReportes.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Formato.h"

#include <QRegularExpression>

namespace menureportes {

namespace {

// Builds an SQL text literal, quotes included: D'Angelo becomes 'D''Angelo'. Names and codes pass
// through here before being joined to a statement, so callers must not add quotes of their own.
QString Literal(const QString& texto)
{
    QString doblado = texto;
    doblado.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doblado + u'\'';
}

} // namespace

// " 12-34 " becomes "1234". Blanks inside the text are kept, and CodigoValido then rejects them.
QString CodigoDeMenu(const QString& texto)
{
    return texto.trimmed().remove(u'-');
}

// The pattern needs at least one character, so an empty code is not valid; neither are accents,
// blanks or hyphens.
bool CodigoValido(const QString& codigo)
{
    static const QRegularExpression patron(QStringLiteral("^[0-9A-Za-z]+$"));
    return patron.match(codigo).hasMatch();
}

// This text is both what gets stored in PROCESO and what the searches compare with. If its form
// changes, entries already stored are no longer found or removed.
QString ComandoDeConsulta(const QString& codigo)
{
    return QStringLiteral("shell:DERVOLA @PARAMETROADICIONAL=") + codigo;
}

// Number 7 gives D01709907 and number 100 gives D017099100: two digits are the minimum, not a
// limit.
QString ClaveEntrada(int numero)
{
    return kCarpeta + vb::Format(vb::Variant(numero), QStringLiteral("00"));
}

// The folder is matched by its own CLAVE and the entries by their TITULO, which holds the key of
// their parent.
QString SentenciaCarpetaYEntradas()
{
    return QStringLiteral("SELECT * FROM TA_MENU WHERE TITULO =  'D017099' OR CLAVE ='D017099' ORDER BY CLAVE");
}

// The folder's own row stays out because its TITULO is D0170, so an empty result means that no
// entries are left.
QString SentenciaEntradasDeCarpeta()
{
    return QStringLiteral("SELECT * FROM TA_MENU WHERE TITULO = 'D017099'");
}

QString SentenciaRetiroCarpeta()
{
    return QStringLiteral("DELETE TA_MENU WHERE CLAVE = 'D017099'");
}

// Both forms write the same first seven values; conOrden adds the folder's own key as ORDEN and an
// empty DESCRIPCION. The column list and the values must change together.
QString SentenciaAltaCarpeta(bool conOrden)
{
    if (conOrden)
        return QStringLiteral("INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO, ORDEN,DESCRIPCION) ")
               + QStringLiteral(" VALUES(") + QStringLiteral("'KIRO',") + QStringLiteral("'D0170',")
               + QStringLiteral("'D017099' ,") + QStringLiteral("'Reportes Personalizados',")
               + QStringLiteral("'Reportes',") + QStringLiteral("'',") + QStringLiteral("1,'D017099','')");
    return QStringLiteral("INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO) ")
           + QStringLiteral(" VALUES(") + QStringLiteral("'KIRO',") + QStringLiteral("'D0170',")
           + QStringLiteral("'D017099' ,") + QStringLiteral("'Reportes Personalizados',") + QStringLiteral("'Reportes',")
           + QStringLiteral("'',") + QStringLiteral("1)");
}

// With conOrden, ORDEN receives the entry's key: number 7 is stored with CLAVE and ORDEN both
// D01709907. The number must come from SiguienteNumeroEntrada so that the key is not already
// taken.
QString SentenciaAltaEntrada(int numero, const QString& nombre, const QString& codigo, bool conOrden)
{
    const QString clave = ClaveEntrada(numero);
    const QString columnas = conOrden
        ? QStringLiteral("INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO, ORDEN, DESCRIPCION) ")
        : QStringLiteral("INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO) ");
    const QString fin = conOrden ? QStringLiteral("1,'") + clave + QStringLiteral("','')") : QStringLiteral("1)");
    return columnas + QStringLiteral(" VALUES(") + QStringLiteral("'KIRO',") + QStringLiteral("'D017099',") + u'\''
           + clave + QStringLiteral("',") + Literal(nombre) + u',' + QStringLiteral("'Reportes',")
           + Literal(ComandoDeConsulta(codigo)) + u',' + fin;
}

QString SentenciaEntradaPorNombre(const QString& nombre)
{
    return QStringLiteral("SELECT * FROM TA_MENU WHERE TITULO = 'D017099' AND NOMBRE = ") + Literal(nombre);
}

// This overload removes every entry of the folder with that name, whatever its command; the one
// with a code narrows it to a single query's command.
QString SentenciaRetiroEntrada(const QString& nombre)
{
    return QStringLiteral("DELETE TA_MENU WHERE TITULO = 'D017099' AND NOMBRE = ") + Literal(nombre);
}

// The command is appended to the search by name, so both conditions must hold.
QString SentenciaEntrada(const QString& nombre, const QString& codigo)
{
    return SentenciaEntradaPorNombre(nombre) + QStringLiteral(" AND PROCESO = ") + Literal(ComandoDeConsulta(codigo));
}

QString SentenciaRetiroEntrada(const QString& nombre, const QString& codigo)
{
    return SentenciaRetiroEntrada(nombre) + QStringLiteral(" AND PROCESO = ") + Literal(ComandoDeConsulta(codigo));
}

QString CondicionTarea(const QString& usuario, const QString& tarea)
{
    return QStringLiteral("USUARIO = ") + Literal(usuario) + QStringLiteral(" AND SISTEMA = 'RX500PR' AND TAREA = ")
           + Literal(tarea);
}

QString SentenciaAltaTarea(const QString& usuario, const QString& tarea)
{
    return QStringLiteral("INSERT INTO TA_TAREAS (USUARIO,SISTEMA,TAREA) VALUES (") + Literal(usuario)
           + QStringLiteral(",'RX500PR',") + Literal(tarea) + u')';
}

// The filter on MARCA keeps the update away from other rows of V_TA_SCRIPT that share the key. The
// caller passes 1 to pin and 0 to unpin.
QString SentenciaAlMenu(int valor, const QString& codigo)
{
    return QStringLiteral("UPDATE V_TA_SCRIPT SET ALMENU = ") + QString::number(valor)
           + QStringLiteral(" WHERE CLAVE = ") + Literal(codigo) + QStringLiteral(" AND MARCA = 'CL'");
}

// If the recordset did not open, the result is number 1 and existeCarpeta false. EOF is read
// before numbering because numbering consumes the rows.
int SiguienteNumeroEntrada(bool& existeCarpeta)
{
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(SentenciaCarpetaYEntradas(), rs, nullptr, ado::adOpenForwardOnly,
                                 ado::adLockReadOnly, -1, true);
    existeCarpeta = false;
    int numero = 1;
    if (rs.State() != ado::adStateClosed) {
        existeCarpeta = !rs.EOF();
        numero = SiguienteNumeroEntrada(rs);
        gDBPrincipal->CierraRecordset(rs);
    }
    return numero;
}

// Keys D017099, D01709909 and D01709912 give 13: the folder has no suffix and is skipped, and the
// highest suffix is 12. The maximum is kept over all the rows because text order would put 100
// before 99. The recordset ends at EOF.
int SiguienteNumeroEntrada(ado::Recordset& carpetaYEntradas)
{
    double mayor = 0;
    for (; !carpetaYEntradas.EOF(); carpetaYEntradas.MoveNext()) {
        const QString clave = carpetaYEntradas.Fields["CLAVE"].Value().toString().trimmed();
        if (clave.size() > kCarpeta.size())
            mayor = qMax(mayor, vb::Val(clave.mid(kCarpeta.size())));
    }
    return static_cast<int>(mayor) + 1;
}

// A recordset that did not open counts as "no entry".
bool ExisteEntrada(const QString& nombre, const QString& codigo)
{
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(SentenciaEntrada(nombre, codigo), rs, nullptr, ado::adOpenForwardOnly,
                                 ado::adLockReadOnly, -1, true);
    const bool existe = rs.State() != ado::adStateClosed && !rs.EOF();
    gDBPrincipal->CierraRecordset(rs);
    return existe;
}

// The prior check avoids a second row for the same user, system and task.
void OtorgarTarea(const QString& usuario, const QString& tarea)
{
    if (gDBPrincipal->ExisteEnTabla(QStringLiteral("TA_TAREAS"), QString(), QString(), nullptr, vb::Variant(8),
                                    CondicionTarea(usuario, tarea), true))
        return;
    Ejecutar(SentenciaAltaTarea(usuario, tarea));
}

// The number of affected rows is discarded, so callers cannot tell a statement that changed
// nothing from one that did.
void Ejecutar(const QString& sentencia)
{
    QString texto = sentencia;
    long afectados = 0;
    gDBPrincipal->EjecutaConsultaSQL(texto, afectados);
}

} // namespace menureportes
