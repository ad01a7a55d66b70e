#include "platform/reportes/EjecutorReportes.h"

#include "platform/ado/Ado.h"
#include "platform/reportes/FormulaReporte.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

const QString kMarca = QStringLiteral("dervola-reporte");

QStringList Lista(const QJsonValue& v)
{
    QStringList l;
    for (const QJsonValue& e : v.toArray())
        l << e.toString();
    return l;
}

QJsonArray Arreglo(const QStringList& l)
{
    QJsonArray a;
    for (const QString& s : l)
        a.append(s);
    return a;
}

QString Columna(const QString& nombre)
{
    if (!reportes::NombreColumna(nombre))
        throw vb::VbError(vb::vbErrLlamadaNoValida, QStringLiteral("La columna ") + nombre + QStringLiteral(" del reporte no es un nombre de columna."));
    return u'[' + nombre + u']';
}

QString Texto(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Arma el documento del reporte: título, una tabla con la cabecera, las líneas de grupo y los totales.
void ArmarDocumento(const DefinicionReporte& d, ado::Recordset& rs, QTextDocument& doc, QString& texto)
{
    const int n = int(rs.Fields.Count());
    QStringList nombres;
    for (int i = 0; i < n; ++i)
        nombres << rs.Fields[i].Name();
    QString html = QStringLiteral("<h2>") + d.titulo.toHtmlEscaped() + QStringLiteral("</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    texto = d.titulo + u'\n' + nombres.join(u'\t') + u'\n';
    for (const QString& nombre : nombres)
        html += QStringLiteral("<th>") + nombre.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    std::vector<int> grupos, totales;
    for (const QString& g : d.grupos)
        grupos.push_back(rs.Fields.Buscar(g));
    for (const QString& t : d.totales)
        totales.push_back(rs.Fields.Buscar(t));
    std::vector<double> sumas(size_t(n), 0.0);
    QString grupoAnterior;
    bool primero = true;
    while (!rs.EOF()) {
        QStringList valores;
        for (int i = 0; i < n; ++i)
            valores << Texto(rs.Fields[i].Value());
        QStringList grupo;
        for (int g : grupos)
            if (g >= 0)
                grupo << valores[g];
        if (!grupos.empty() && (primero || grupo.join(u'|') != grupoAnterior)) {
            html += QStringLiteral("<tr><td colspan=\"") + QString::number(n) + QStringLiteral("\"><b>")
                    + grupo.join(QStringLiteral(" - ")).toHtmlEscaped() + QStringLiteral("</b></td></tr>");
            texto += grupo.join(QStringLiteral(" - ")) + u'\n';
        }
        grupoAnterior = grupo.join(u'|');
        primero = false;
        html += QStringLiteral("<tr>");
        for (const QString& v : valores)
            html += QStringLiteral("<td>") + v.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
        texto += valores.join(u'\t') + u'\n';
        for (int t : totales)
            if (t >= 0) {
                const vb::Variant v = rs.Fields[t].Value();
                if (v.isNumber())
                    sumas[size_t(t)] += v.toDouble();
            }
        rs.MoveNext();
    }
    if (!totales.empty()) {
        QStringList fila;
        for (int i = 0; i < n; ++i) {
            const bool suma = std::find(totales.begin(), totales.end(), i) != totales.end();
            fila << (suma ? vb::Variant(sumas[size_t(i)]).toString() : i == 0 ? QStringLiteral("Total") : QString());
        }
        html += QStringLiteral("<tr>");
        for (const QString& v : fila)
            html += QStringLiteral("<td><b>") + v.toHtmlEscaped() + QStringLiteral("</b></td>");
        html += QStringLiteral("</tr>");
        texto += fila.join(u'\t') + u'\n';
    }
    html += QStringLiteral("</table>");
    doc.setHtml(html);
}

} // namespace

DefinicionReporte EjecutorReportes::LeerDefinicion(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw vb::VbError(53, QStringLiteral("No se encontró el reporte ") + QFileInfo(ruta).fileName() + u'.');
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.read(4 * 1024 * 1024), &error);
    const QJsonObject o = doc.object();
    if (error.error != QJsonParseError::NoError || o.value(QStringLiteral("formato")).toString() != kMarca)
        throw vb::VbError(vb::vbErrLlamadaNoValida, QStringLiteral("El archivo ") + QFileInfo(ruta).fileName()
                                                        + QStringLiteral(" no es una definición de reporte."));
    DefinicionReporte d;
    d.titulo = o.value(QStringLiteral("titulo")).toString();
    d.origen = o.value(QStringLiteral("origen")).toString();
    d.columnas = Lista(o.value(QStringLiteral("columnas")));
    d.grupos = Lista(o.value(QStringLiteral("grupos")));
    d.totales = Lista(o.value(QStringLiteral("totales")));
    d.orden = Lista(o.value(QStringLiteral("orden")));
    return d;
}

QByteArray EjecutorReportes::EscribirDefinicion(const DefinicionReporte& d)
{
    QJsonObject o;
    o.insert(QStringLiteral("formato"), kMarca);
    o.insert(QStringLiteral("version"), 1);
    o.insert(QStringLiteral("titulo"), d.titulo);
    o.insert(QStringLiteral("origen"), d.origen);
    o.insert(QStringLiteral("columnas"), Arreglo(d.columnas));
    o.insert(QStringLiteral("grupos"), Arreglo(d.grupos));
    o.insert(QStringLiteral("totales"), Arreglo(d.totales));
    o.insert(QStringLiteral("orden"), Arreglo(d.orden));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

QString EjecutorReportes::SentenciaReporte(const DefinicionReporte& d, const QString& formula)
{
    if (d.origen.trimmed().isEmpty())
        throw vb::VbError(vb::vbErrLlamadaNoValida, QStringLiteral("El reporte no tiene tabla de origen: complete su definición."));
    if (!reportes::NombreSimple(d.origen))
        throw vb::VbError(vb::vbErrLlamadaNoValida, QStringLiteral("El origen del reporte no es un nombre simple de tabla o vista."));
    QStringList columnas;
    for (const QString& c : d.columnas)
        columnas << Columna(c);
    QString sql = QStringLiteral("SELECT ") + (columnas.isEmpty() ? QStringLiteral("*") : columnas.join(QStringLiteral(", ")))
                  + QStringLiteral(" FROM ") + d.origen;
    const QString where = reportes::FormulaASql(formula, d.origen);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // Primero los grupos; una columna que se repite ordena una sola vez (el servidor la rechaza dos veces).
    QStringList orden;
    for (const QString& c : d.grupos + d.orden)
        if (!orden.contains(Columna(c), Qt::CaseInsensitive))
            orden << Columna(c);
    if (!orden.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
    return sql;
}

void EjecutorReportes::EjecutarReporte(QString& Reporte, QStringList&, QString& Formula, QString& Conexion, vb::Variant&,
                                       vb::Variant*, vb::Variant*, vb::Variant*, vb::Variant*, QString&, QString&, QString&)
{
    if (QFileInfo(Reporte).suffix().compare(QLatin1String("rpt"), Qt::CaseInsensitive) != 0)
        throw vb::VbError(vb::vbErrLlamadaNoValida, QStringLiteral("Sólo se ejecutan archivos de reporte (.rpt)."));
    const DefinicionReporte d = LeerDefinicion(Reporte);
    const QString sql = SentenciaReporte(d, Formula);
    ado::Recordset rs;
    rs.CursorLocation(ado::adUseClient);
    try {
        rs.Open(sql, Conexion, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    } catch (const vb::VbError& e) {
        // La cadena de conexión puede llevar la clave: no va en el texto del error.
        QString descripcion = e.Description();
        if (!Conexion.isEmpty())
            descripcion.replace(Conexion, QStringLiteral("…"), Qt::CaseInsensitive);
        static const QRegularExpression clave(QStringLiteral("(?i)(pwd|password)\\s*=[^;]*"));
        descripcion.replace(clave, QStringLiteral("\\1=…"));
        throw vb::VbError(e.Number(), QStringLiteral("No se pudieron leer los datos del reporte: ") + descripcion);
    }
    QTextDocument doc;
    ArmarDocumento(d, rs, doc, m_ultimoTexto);
    rs.Close();
    if (m_destino == kImpresora) {
        QPrinter impresora(QPrinter::HighResolution);
        if (!ArchivoPdf.isEmpty()) {
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(ArchivoPdf);
        } else if (QPrinterInfo::defaultPrinter().isNull()) {
            throw vb::VbError(482, QStringLiteral("No hay una impresora instalada."));
        }
        impresora.setDocName(d.titulo);
        doc.print(&impresora);
        return;
    }
    QPrintPreviewDialog vista;
    vista.setObjectName(QStringLiteral("VistaPreviaReporte"));
    vista.setWindowTitle(d.titulo.isEmpty() ? QFileInfo(Reporte).completeBaseName() : d.titulo);
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, [&doc](QPrinter* p) { doc.print(p); });
    ui::Interaction().MostrarModal(&vista);
}

QString EjecutorReportes::ConvertirFormula(QString& Script)
{
    // La tabla: la primera palabra después de FROM, sin corchetes ni esquema.
    static const QRegularExpression from(QStringLiteral("(?i)\\bFROM\\s+([\\[\\]\\w.$#@]+)"));
    const auto mf = from.match(Script);
    if (!mf.hasMatch())
        return QString();
    QString tabla = mf.captured(1).remove(u'[').remove(u']');
    tabla = tabla.mid(tabla.lastIndexOf(u'.') + 1);
    // El WHERE: hasta GROUP BY, ORDER BY o el final.
    static const QRegularExpression where(QStringLiteral("(?is)\\bWHERE\\b(.*?)(\\bGROUP\\s+BY\\b|\\bORDER\\s+BY\\b|$)"));
    const auto mw = where.match(Script, mf.capturedEnd());
    if (!mw.hasMatch())
        return QString();
    // Condiciones separadas por AND u OR fuera de apóstrofos.
    const QString cuerpo = mw.captured(1);
    QStringList condiciones, conectores;
    QString actual;
    QString conector;
    bool enTexto = false;
    static const QRegularExpression separador(QStringLiteral("(?i)^\\s(AND|OR)\\s"));
    for (qsizetype i = 0; i < cuerpo.size(); ++i) {
        if (cuerpo[i] == u'\'')
            enTexto = !enTexto;
        if (!enTexto && cuerpo[i].isSpace()) {
            const auto m = separador.match(QStringView(cuerpo).mid(i));
            if (m.hasMatch()) {
                condiciones << actual;
                conectores << conector;
                conector = m.captured(1).toUpper();
                actual.clear();
                i += m.capturedLength(0) - 1;
                continue;
            }
        }
        actual += cuerpo[i];
    }
    condiciones << actual;
    conectores << conector;
    static const QRegularExpression condicion(QStringLiteral(
        "(?i)^\\s*(?:\\w+\\.)?\\[?([A-Za-z_][\\w$#@ -]*?)\\]?\\s*(<>|<=|>=|=|<|>|\\bLIKE\\b)\\s*('<P>'|<P>|'(?:[^']|'')*'|-?\\d+(?:\\.\\d+)?)\\s*$"));
    QString formula;
    for (qsizetype i = 0; i < condiciones.size(); ++i) {
        const auto m = condicion.match(condiciones[i]);
        if (!m.hasMatch())
            continue;
        QString op = m.captured(2);
        if (op.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0)
            op = QStringLiteral("LIKE");
        if (!formula.isEmpty())
            formula += u' ' + (conectores[i].isEmpty() ? QStringLiteral("AND") : conectores[i]) + u' ';
        formula += u'{' + tabla + u'.' + m.captured(1).trimmed() + QStringLiteral("} ") + op + u' ' + m.captured(3);
    }
    return formula;
}
