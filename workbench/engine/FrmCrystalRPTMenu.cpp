// Ancla de la consulta en el menú de reportes del sistema (TA_MENU y TA_TAREAS).
#include "workbench/engine/FrmCrystalRPT.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Ado.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/Cadenas.h"

#include <QCheckBox>
#include <QRegularExpression>

namespace {

QString Comillas(QString texto)
{
    return texto.replace(u'\'', QStringLiteral("''"));
}

} // namespace

void FrmCrystalRPT::chkAlMenu_Click()
{
    if (CargandoMenu || !gEsAdministrador)
        return;
    const bool anclar = chkAlMenu->isChecked();
    const QString codigo = vb::Trim(m_consulta.clave);
    const QString nombre = vb::Trim(Campo(QStringLiteral("Nombre")));
    // El código va en la línea de comando del menú: sólo una consulta guardada con su clave por niveles.
    QString rechazo;
    if (codigo.isEmpty() || nombre.isEmpty())
        rechazo = QStringLiteral("Guarde la consulta con su código y su nombre antes de anclarla al menú.");
    else if (!QRegularExpression(QStringLiteral("^[0-9]+$")).match(codigo).hasMatch())
        rechazo = QString::fromUtf8("El código de la consulta no es válido para el menú: ") + codigo;
    if (!rechazo.isEmpty()) {
        ui::MsgBox(rechazo, ui::vbInformation, QStringLiteral("Aviso al Usuario"));
        CargandoMenu = true;
        chkAlMenu->setChecked(!anclar);
        CargandoMenu = false;
        return;
    }
    for (;;) {
        try {
            AnclarEnMenu(anclar);
            return;
        } catch (const vb::VbError& e) {
            if (gUtil->DialogoError(e) != 4)
                return;
        }
    }
}

// Todo en una transacción: o quedan la carpeta, el ítem, el permiso y ALMENU, o nada.
void FrmCrystalRPT::AnclarEnMenu(bool anclar)
{
    ado::Connection& cnn = *gDBPrincipal->gCnn;
    const QString nombre = Comillas(vb::Trim(Campo(QStringLiteral("Nombre"))));
    const QString codigo = Comillas(vb::Trim(m_consulta.clave));
    const QString usuario = Comillas(gUsuarioSistema);
    const QString proceso = QStringLiteral("shell:DERVOLA @PARAMETROADICIONAL=") + codigo;
    cnn.BeginTrans();
    try {
        if (anclar) {
            ado::Recordset rs = cnn.Execute(QStringLiteral(
                "SELECT * FROM TA_MENU WHERE TITULO =  'D017099' OR CLAVE ='D017099' ORDER BY CLAVE"));
            int numero = 1;
            if (rs.EOF()) {
                cnn.Execute(QStringLiteral("INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO) ")
                            + QStringLiteral(" VALUES(") + QStringLiteral("'KIRO',") + QStringLiteral("'D0170',")
                            + QStringLiteral("'D017099' ,") + QStringLiteral("'Reportes Personalizados',")
                            + QStringLiteral("'Reportes',") + QStringLiteral("'',") + QStringLiteral("1)"));
            } else {
                // El número sigue al mayor de los ítems (no al último en orden de texto).
                int mayor = 0;
                for (; !rs.EOF(); rs.MoveNext()) {
                    const QString clave = vb::Trim(rs.Fields["CLAVE"].Value().toString());
                    if (clave.size() > 7)
                        mayor = std::max(mayor, clave.mid(7).toInt());
                }
                numero = mayor + 1;
            }
            ado::Recordset item = cnn.Execute(QStringLiteral("SELECT * FROM TA_MENU WHERE TITULO = 'D017099' AND NOMBRE = '")
                                              + nombre + QStringLiteral("' AND PROCESO = '") + proceso + u'\'');
            if (item.EOF()) {
                const QString tarea = QStringLiteral("D017099") + QString::number(numero).rightJustified(2, u'0');
                cnn.Execute(QStringLiteral("INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO) ")
                            + QStringLiteral(" VALUES(") + QStringLiteral("'KIRO',") + QStringLiteral("'D017099',")
                            + u'\'' + tarea + QStringLiteral("',") + u'\'' + nombre + QStringLiteral("',")
                            + QStringLiteral("'Reportes',") + u'\'' + proceso + QStringLiteral("',") + QStringLiteral("1)"));
                ado::Recordset permiso = cnn.Execute(QStringLiteral("SELECT TOP 1 * FROM TA_TAREAS WHERE USUARIO = '") + usuario
                                                     + QStringLiteral("' AND SISTEMA = 'RX500PR' AND TAREA = '") + tarea + u'\'');
                if (permiso.EOF())
                    cnn.Execute(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO,SISTEMA,TAREA) VALUES ('") + usuario
                                + QStringLiteral("','RX500PR','") + tarea + QStringLiteral("')"));
            }
        } else {
            // Sólo el ítem de esta consulta.
            cnn.Execute(QStringLiteral("DELETE TA_MENU WHERE TITULO = 'D017099' AND NOMBRE = '") + nombre
                        + QStringLiteral("' AND PROCESO = '") + proceso + u'\'');
            ado::Recordset resto = cnn.Execute(QStringLiteral("SELECT * FROM TA_MENU WHERE TITULO = 'D017099'"));
            if (resto.EOF())
                cnn.Execute(QStringLiteral("DELETE TA_MENU WHERE CLAVE = 'D017099'"));
        }
        cnn.Execute(QStringLiteral("UPDATE V_TA_SCRIPT SET ALMENU = ") + (anclar ? QStringLiteral("1") : QStringLiteral("0"))
                    + QStringLiteral(" WHERE CLAVE = '") + codigo + QStringLiteral("' AND MARCA = 'CL'"));
        cnn.CommitTrans();
    } catch (...) {
        try {
            cnn.RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}
