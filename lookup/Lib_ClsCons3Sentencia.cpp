// Objeto de consultas: armado de la sentencia que muestra una consulta.
#include "lookup/Lib_ClsCons3.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "lookup/CondicionBusqueda.h"
#include "platform/ado/Ado.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"

namespace {

bool Igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// Tries the sources in a fixed order and stops at the first that applies: a complete SELECT, the
// definition file, SentenciaOpcional, and last the columns of the table. CampoBusqueda and Where
// are the caller's own variables, so the parentheses and the chosen search field are visible to
// the caller afterwards.
bool Lib_ClsCons3::ArmarSentencia(const QString& sql, QString& CampoBusqueda, QString& Where,
                                  const QString& SentenciaOpcional, QString& Sentencia)
{
    kirovex2::Funciones util;

    // 1. La condición de quien llama va entre paréntesis.
    if (vb::Trim(Where).size() > 1 && !Where.startsWith(QLatin1Char('(')))
        Where = QStringLiteral(" (") + Where + QStringLiteral(") ");

    // 2. Límite de filas: TopConsArt, 0 o en blanco es 1000.
    long limite = 0;
    // The setting is text: "50" gives 50, while a blank gives 0 and so 1000. Rounding is to the
    // even neighbour, so "0.5" also becomes 0 and then 1000. A failed read leaves the 0 set above.
    try {
        limite = static_cast<long>(vb::RedondeoBancario(vb::Val(Cfg(QStringLiteral("TopConsArt")))));
    } catch (const vb::VbError&) {
    }
    if (limite == 0)
        limite = 1000;
    const QString top = QString::number(limite);

    // 3. Una sentencia entera.
    if (EsSentenciaSelect(sql)) {
        // A complete statement gets no TOP, so the row limit does not apply to it. The work is
        // done on a copy because sql belongs to the caller.
        QString s = sql;
        if (s.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive))
            s = util.ReemplazarTexto(s, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS"));
        if (!vb::Trim(Where).isEmpty()) {
            QString condicion = Where;
            // The keyword is added unless the condition already has it. With "SELECT * FROM T" and
            // a Where of "A=1", step 1 has produced " (A=1) " and the result is "SELECT * FROM T
            // WHERE  (A=1) ".
            if (!condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
                condicion = QStringLiteral(" WHERE ") + condicion;
            s += condicion;
        }
        Sentencia = s;
        return true;
    }

    // 4. La definición del archivo de consultas. Un archivo que falta o no se puede leer
    // no tiene definición: la sentencia se arma como sin ella.
    if (gUsarMascarasConsultas) {
        long numero = 0;
        try {
            numero = BuscarConsultaTabla(gRutaMascaraConsultas, sql, m_RegConsulta);
        } catch (const vb::VbError&) {
            // Zero means "no definition found" and sends control on to step 5.
            numero = 0;
        }
        if (numero > 0) {
            QString tabla = m_RegConsulta.TablaLimpia();
            // The definition separates fields with bars: "Codigo|Nombre|" becomes
            // "Codigo,Nombre,". One comma is then cut from each end, because a stray one would
            // break the SELECT list, and an empty list becomes "*".
            QString campos = vb::Trim(util.ReemplazarValor(m_RegConsulta.Campos.Texto(), QStringLiteral("|"),
                                                           QStringLiteral(",")));
            if (campos.startsWith(QLatin1Char(',')))
                campos.remove(0, 1);
            if (campos.endsWith(QLatin1Char(',')))
                campos.chop(1);
            if (campos.isEmpty())
                campos = QStringLiteral("*");
            if (CampoBusqueda.isEmpty()) {
                // Without a search field from the caller, the first column is used:
                // "Codigo,Nombre" gives "Codigo". A list with no comma, such as "*", offers no
                // such column; this is the one case that returns false, and ConsultaSearch then
                // discards the previous answer.
                const int coma = static_cast<int>(campos.indexOf(QLatin1Char(',')));
                if (coma < 0) {
                    ui::MsgBox(QStringLiteral("Debe configurar la consulta para esta tabla"),
                               ui::vbInformation | ui::vbOKOnly, QStringLiteral("Aviso al operador"));
                    return false;
                }
                CampoBusqueda = campos.left(coma);
            }
            // La condición de la definición y la de quien llama valen las dos.
            QString condicion = m_RegConsulta.CondicionLimpia();
            // Both conditions are wrapped before being joined, so that an OR inside either cannot
            // change the meaning of the other: "A=1 OR B=2" and "C=3" must both hold.
            if (!vb::Trim(Where).isEmpty())
                condicion = condicion.isEmpty()
                                ? Where
                                : QStringLiteral("(") + condicion + QStringLiteral(") AND (") + Where + QStringLiteral(")");
            // These default filters apply when neither the definition nor the caller gave a
            // condition. Any condition replaces them, so a caller that passes one must add the
            // filter itself if it wants it.
            if (Igual(tabla, "VT_PROVEEDORES") || Igual(tabla, "VT_CLIENTES")) {
                if (condicion.isEmpty())
                    condicion = QStringLiteral("Dada_De_Baja = 0");
            } else if (Igual(tabla, "V_MA_ARTICULOS")) {
                tabla = QStringLiteral("VT_MA_ARTICULOS");
                if (condicion.isEmpty())
                    condicion = QStringLiteral("SUSPENDIDO = 0");
            }
            // The keyword depends on the final condition, after the defaults above, so a blank one
            // leaves no dangling WHERE.
            const QString donde = vb::Trim(condicion).isEmpty() ? QString() : QStringLiteral(" WHERE ");
            if (!CampoBusqueda.isEmpty())
                Sentencia = QStringLiteral("SELECT TOP ") + top + QLatin1Char(' ') + campos + QStringLiteral(" FROM ") +
                            tabla + QStringLiteral("  with(nolock) ") + donde + condicion +
                            QStringLiteral(" ORDER BY ") + CampoBusqueda;
            else
                Sentencia = QStringLiteral("SELECT TOP ") + top + QLatin1Char(' ') + campos + QStringLiteral(" FROM ") +
                            tabla + QStringLiteral(" with(nolock) ") + donde + condicion;
            return true;
        }
    }

    // 5. Sin definición.
    if (!SentenciaOpcional.isEmpty()) {
        // Used exactly as given: neither the row limit nor Where is added, and CampoBusqueda stays
        // as the caller sent it.
        Sentencia = SentenciaOpcional;
        return true;
    }
    QString campos;
    QString busqueda;
    if (Igual(sql, "V_TA_Unidad")) {
        // The trailing comma is required, because the last character of the list is cut off
        // further down.
        campos = QStringLiteral("Descripcion,IdUnidad,");
        busqueda = QStringLiteral("IdUnidad");
    } else if (Igual(sql, "V_TA_DEPOSITO")) {
        campos = QStringLiteral("Descripcion,Unidad,IdDeposito,");
        busqueda = QStringLiteral("IdDeposito");
    } else if (Igual(sql, "V_TA_STATUS")) {
        campos = QStringLiteral("Descripcion,Tipo,CodigoEstado,");
        busqueda = QStringLiteral("CodigoEstado");
    } else {
        ado::Recordset rs;
        try {
            // One row is requested because just the column names are needed; the values are not
            // read.
            gDBPrincipal->AbrirRecordset(QStringLiteral("select top 1 * from ") + sql, rs, nullptr,
                                         ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified, true);
            const bool conIdentidad = Igual(sql, "v_mv_mutuales") || Igual(sql, "V_MV_TROPA_STOCK");
            for (long i = 0; rs.State() == ado::adStateOpen && i < rs.Fields.Count(); ++i) {
                // Identity and timestamp columns are left out, except for the two tables checked
                // above. The first listed column is the initial search field, and a
                // description-like column replaces it, the last one winning: Codigo, Nombre, ID
                // gives the list "Codigo,Nombre" and the search field "Nombre".
                const QString nombre = rs.Fields(i).Name();
                if (Igual(nombre, "ID") || Igual(nombre, "FECHAHORA_MODIFICACION") ||
                    Igual(nombre, "FECHAHORA_GRABACION")) {
                    if (conIdentidad) {
                        campos += nombre + QLatin1Char(',');
                        busqueda = nombre;
                    }
                } else if (Igual(nombre, "DESCRIPCION") || Igual(nombre, "NOMBRE") || Igual(nombre, "DETALLE")) {
                    campos += nombre + QLatin1Char(',');
                    busqueda = nombre;
                } else {
                    if (campos.isEmpty())
                        busqueda = nombre;
                    campos += nombre + QLatin1Char(',');
                }
            }
        } catch (const vb::VbError&) {
        }
        // Closing has its own guard, so it is attempted even when opening or reading the columns
        // failed.
        try {
            gDBPrincipal->CierraRecordset(rs);
        } catch (const vb::VbError&) {
        }
    }
    // A field found in the table overrides the one the caller sent; when none was found, the
    // caller's stays.
    if (!busqueda.isEmpty())
        CampoBusqueda = busqueda;
    // With no columns gathered, all are selected. Otherwise the final comma is removed.
    campos = vb::Trim(campos).isEmpty() ? QStringLiteral(" * ") : campos.left(campos.size() - 1);
    const QString condicion = QLatin1Char(' ') + Where;
    Sentencia = QStringLiteral("SELECT TOP ") + top + QLatin1Char(' ') + campos + QStringLiteral(" FROM ") + sql +
                (vb::Trim(condicion).isEmpty() ? QString() : QStringLiteral(" WHERE ")) + condicion +
                QStringLiteral(" ORDER BY ") + CampoBusqueda;
    return true;
}
