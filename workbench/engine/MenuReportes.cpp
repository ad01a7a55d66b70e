// Sentencias de la carpeta de reportes personalizados del menú de la suite.
#include "workbench/engine/MenuReportes.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Formato.h"

namespace menureportes {

namespace {

QString Literal(const QString& texto)
{
    QString doblado = texto;
    doblado.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doblado + u'\'';
}

} // namespace

QString ClaveEntrada(int numero)
{
    return kCarpeta + vb::Format(vb::Variant(numero), QStringLiteral("00"));
}

QString SentenciaCarpetaYEntradas()
{
    return QStringLiteral("SELECT * FROM TA_MENU WHERE TITULO =  'D017099' OR CLAVE ='D017099' ORDER BY CLAVE");
}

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

QString SentenciaAltaEntrada(int numero, const QString& nombre, const QString& codigo, bool conOrden)
{
    const QString clave = ClaveEntrada(numero);
    QString comando = QStringLiteral("shell:DERVOLA @PARAMETROADICIONAL=") + codigo;
    comando.replace(u'\'', QStringLiteral("''"));
    const QString columnas = conOrden
        ? QStringLiteral("INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO, ORDEN, DESCRIPCION) ")
        : QStringLiteral("INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO) ");
    const QString fin = conOrden ? QStringLiteral("1,'") + clave + QStringLiteral("','')") : QStringLiteral("1)");
    return columnas + QStringLiteral(" VALUES(") + QStringLiteral("'KIRO',") + QStringLiteral("'D017099',") + u'\''
           + clave + QStringLiteral("',") + Literal(nombre) + u',' + QStringLiteral("'Reportes',") + u'\'' + comando
           + QStringLiteral("',") + fin;
}

QString SentenciaEntradaPorNombre(const QString& nombre)
{
    return QStringLiteral("SELECT * FROM TA_MENU WHERE TITULO = 'D017099' AND NOMBRE = ") + Literal(nombre);
}

QString SentenciaRetiroEntrada(const QString& nombre)
{
    return QStringLiteral("DELETE TA_MENU WHERE TITULO = 'D017099' AND NOMBRE = ") + Literal(nombre);
}

QString SentenciaAlMenu(int valor, const QString& codigo)
{
    return QStringLiteral("UPDATE V_TA_SCRIPT SET ALMENU = ") + QString::number(valor)
           + QStringLiteral(" WHERE CLAVE = ") + Literal(codigo) + QStringLiteral(" AND MARCA = 'CL'");
}

int SiguienteNumeroEntrada(bool& existeCarpeta)
{
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(SentenciaCarpetaYEntradas(), rs, nullptr, ado::adOpenForwardOnly,
                                 ado::adLockReadOnly, -1, true);
    existeCarpeta = false;
    double mayor = 0;
    if (rs.State() != ado::adStateClosed) {
        existeCarpeta = !rs.EOF();
        for (; !rs.EOF(); rs.MoveNext()) {
            const QString clave = rs.Fields["CLAVE"].Value().toString().trimmed();
            if (clave.size() > kCarpeta.size())
                mayor = qMax(mayor, vb::Val(clave.mid(kCarpeta.size())));
        }
        gDBPrincipal->CierraRecordset(rs);
    }
    return static_cast<int>(mayor) + 1;
}

bool ExisteEntrada(const QString& nombre)
{
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(SentenciaEntradaPorNombre(nombre), rs, nullptr, ado::adOpenForwardOnly,
                                 ado::adLockReadOnly, -1, true);
    const bool existe = rs.State() != ado::adStateClosed && !rs.EOF();
    gDBPrincipal->CierraRecordset(rs);
    return existe;
}

void OtorgarTarea(const QString& usuario, const QString& tarea)
{
    const QString condicion = QStringLiteral("USUARIO = ") + Literal(usuario)
                              + QStringLiteral(" AND SISTEMA = 'RX500PR' AND TAREA = ") + Literal(tarea);
    if (gDBPrincipal->ExisteEnTabla(QStringLiteral("TA_TAREAS"), QString(), QString(), nullptr, vb::Variant(8),
                                    condicion, true))
        return;
    Ejecutar(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO,SISTEMA,TAREA) VALUES (") + Literal(usuario)
             + QStringLiteral(",'RX500PR',") + Literal(tarea) + u')');
}

void Ejecutar(const QString& sentencia)
{
    QString texto = sentencia;
    long afectados = 0;
    gDBPrincipal->EjecutaConsultaSQL(texto, afectados);
}

} // namespace menureportes
