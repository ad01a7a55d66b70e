// Caja de la sesión: lectura de su descripción y alta si falta.
#include "core/ModCaja.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Pasos.h"

QString AseguraCajaSesion()
{
    QString descripcion;
    const QString comilla = QStringLiteral("'");
    vb::EjecutarSinErrores({
        [&] {
            if (gCaja.isEmpty())
                gCaja = QStringLiteral("1");
        },
        [&] {
            descripcion = gDBPrincipal->DatosTabla(QStringLiteral("@Admin_V_TA_Cajas"), gCaja,
                                                   QStringLiteral("Descripcion"), QStringLiteral("IdCajas"),
                                                   vb::Variant(8), QString(), true, true)
                              .toString();
        },
        [&] {
            if (!vb::Trim(descripcion).isEmpty())
                return;
            QString sentencia =
                QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(")
                + gDBPrincipal->SQLValue(vb::Variant(gUtil->FormatoCodigo(vb::Variant(vb::Trim(gCaja)))), comilla)
                      .toString()
                + QStringLiteral(",")
                + gDBPrincipal->SQLValue(vb::Variant(QStringLiteral("CAJA ") + gCaja), comilla).toString()
                + QStringLiteral(")");
            long registros = 0;
            gDBPrincipal->EjecutaConsultaSQL(sentencia, registros);
        },
        [&] { descripcion.clear(); },
        [&] {
            descripcion = gDBPrincipal->DatosTabla(QStringLiteral("V_TA_Cajas"), gCaja, QStringLiteral("Descripcion"),
                                                   QStringLiteral("IdCajas"), vb::Variant(8), QString(), true, true)
                              .toString();
        },
    });
    return descripcion;
}
