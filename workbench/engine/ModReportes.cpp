/*
 * Fills the "<P>" marks of a report formula, copies a file through vb::ArchivoSeguro and starts
 * the report program. ArmarFormulaEmision walks the template from left to right, cuts off one
 * piece per mark and asks its callback for rows 1, 2, 3 in that order. A piece whose value is
 * blank can leave stray connectors or "()" in the joined text, which EquilibrarFormula then
 * removes. Both rely on Fichas, which splits text into tokens so that words and parentheses inside
 * quoted texts or braces are not taken for syntax. LlamarReporte stands apart and reads the global
 * connection gDBPrincipal.
 */
#include "workbench/engine/ModReportes.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/reportes/FormulaReporte.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoSeguro.h"
#include "platform/vb/Cadenas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace {

struct Ficha
{
    // Half-open range [inicio, fin) in the string that was split; it stops being valid as soon as
    // that string changes.
    qsizetype inicio, fin;
    QString texto; // en mayúsculas para las palabras
};

// Fichas de la fórmula: textos entre apóstrofos, campos entre llaves, paréntesis y palabras.
std::vector<Ficha> Fichas(const QString& f)
{
    std::vector<Ficha> fichas;
    qsizetype i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        qsizetype fin = i + 1;
        if (c == u'\'') {
            // A doubled apostrophe belongs to the text: in 'O''B' the scan meets the pair at 2,
            // jumps to 4 and stops at the closing one at 5. An unclosed text runs to the end of
            // the string.
            while (fin < f.size()) {
                if (f[fin] == u'\'' && !(fin + 1 < f.size() && f[fin + 1] == u'\''))
                    break;
                fin += f[fin] == u'\'' ? 2 : 1;
            }
            fin = std::min(fin + 1, f.size());
        } else if (c == u'{') {
            const qsizetype cierre = f.indexOf(u'}', i);
            fin = cierre < 0 ? f.size() : cierre + 1;
        } else if (c.isLetterOrNumber() || c == u'_') {
            while (fin < f.size() && (f[fin].isLetterOrNumber() || f[fin] == u'_'))
                ++fin;
        }
        fichas.push_back({i, fin, f.mid(i, fin - i).toUpper()});
        i = fin;
    }
    return fichas;
}

bool Conector(const Ficha& f)
{
    return f.texto == u"AND" || f.texto == u"OR";
}

// Los paréntesis de un trozo, fuera de los textos.
QString Parentesis(const QString& trozo)
{
    QString p;
    for (const Ficha& f : Fichas(trozo))
        if (f.texto == u"(" || f.texto == u")")
            p += f.texto;
    return p;
}

} // namespace

QString EquilibrarFormula(const QString& formula)
{
    QString f = formula;
    for (bool cambio = true; cambio;) {
        cambio = false;
        // A removal shifts the positions held in t, so a pass makes one removal at most and the
        // next pass splits f again. The loop ends because each removal shortens f.
        const std::vector<Ficha> t = Fichas(f);
        for (size_t k = 0; k < t.size() && !cambio; ++k) {
            const bool primero = k == 0;
            const bool ultimo = k + 1 == t.size();
            const Ficha* ant = primero ? nullptr : &t[k - 1];
            const Ficha* sig = ultimo ? nullptr : &t[k + 1];
            auto quitar = [&](qsizetype desde, qsizetype hasta) {
                f.remove(desde, hasta - desde);
                cambio = true;
            };
            // A connector with nothing on its left goes together with the blanks up to the next
            // token, and takes a preceding NOT with it. One with nothing on its right goes alone;
            // of two in a row the second stays: "a AND OR b" becomes "a OR b".
            if (Conector(t[k])) {
                if (primero || ant->texto == u"(" || ant->texto == u"NOT")
                    quitar(primero ? 0 : (ant->texto == u"(" ? ant->fin : ant->inicio), sig ? sig->inicio : f.size());
                else if (ultimo || sig->texto == u")" || Conector(*sig))
                    quitar(ant->fin, t[k].fin);
            } else if (t[k].texto == u"NOT" && (ultimo || sig->texto == u")")) {
                quitar(primero ? 0 : ant->fin, t[k].fin);
            } else if (t[k].texto == u"(" && sig && sig->texto == u")") {
                // Emptied groups can expose a new stray connector, which the next pass takes:
                // "({a} = 1 AND ())" becomes "({a} = 1 AND )" and then "({a} = 1 )".
                quitar(t[k].inicio, sig->fin);
            }
        }
    }
    return f;
}

QString ArmarFormulaEmision(const QString& formulaCaja, const FilaEmision& fila, const TamanoCampo& tamano)
{
    QString resto = formulaCaja;
    resto.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
    const QString marcador = QStringLiteral("<P>");
    QString resultado;
    int n = 0;
    for (qsizetype pos; (pos = resto.indexOf(marcador, 0, Qt::CaseInsensitive)) >= 0;) {
        // Rows are numbered from 1 and one is used up per mark, even when its value is blank. The
        // error thrown for a row that does not exist passes through to the caller.
        const ParametroEmision p = fila(++n);
        const bool entreApostrofos = pos > 0 && resto[pos - 1] == u'\'' && pos + 3 < resto.size() && resto[pos + 3] == u'\'';
        // The closing apostrophe must leave with its piece; otherwise resto would begin inside a
        // text. Since resto is cut here, a value that itself contains "<P>" is not searched again.
        const qsizetype fin = pos + 3 + (entreApostrofos ? 1 : 0);
        QString trozo = resto.left(fin);
        resto = resto.mid(fin);
        const QString v = p.valor;
        if (vb::Trim(v).isEmpty()) {
            // Field, operator and leading connector are dropped, but the parentheses stay because
            // their partners may be in another piece.
            resultado += Parentesis(trozo);
            continue;
        }
        auto apostrofos = [](QString t) { return t.replace(u'\'', QStringLiteral("''")); };
        if (p.fecha) {
            const qsizetype desde = entreApostrofos ? pos - 1 : pos;
            // CDATE brings its own apostrophes, so those around the mark are replaced too: '<P>'
            // is five characters, from pos - 1 up to fin.
            trozo.replace(desde, fin - desde, QStringLiteral("CDATE('") + apostrofos(v) + QStringLiteral("')"));
        } else {
            long tam = 0;
            QString campo;
            const QString& nombre = p.parametro;
            if (nombre.contains(u'.') && nombre.startsWith(u'{')) {
                // "{Tabla.Campo}" is cut at its first dot, and chop drops the closing brace. With
                // any other form tam stays 0 and the value goes in as it came.
                const qsizetype punto = nombre.indexOf(u'.');
                const QString tabla = nombre.mid(1, punto - 1);
                campo = nombre.mid(punto + 1);
                campo.chop(1);
                if (!tabla.isEmpty() && reportes::NombreSimple(tabla) && tamano)
                    tam = tamano(tabla, campo);
            }
            QString valor = tam == 0                                                      ? v
                            : campo.compare(QLatin1String("CUENTA"), Qt::CaseInsensitive) == 0 ? vb::Trim(v)
                                                                                           : gUtil->FormatoCodigo(vb::Variant(v), int(tam));
            if (entreApostrofos)
                valor = apostrofos(valor);
            trozo.replace(pos, 3, valor);
        }
        resultado += trozo;
    }
    auto sinConector = [](QString& t) {
        const QString r = vb::Trim(t);
        if (r.startsWith(QLatin1String("AND"), Qt::CaseInsensitive))
            t = vb::Trim(r.mid(3));
        else if (r.startsWith(QLatin1String("OR"), Qt::CaseInsensitive))
            t = vb::Trim(r.mid(2));
    };
    // When the first condition was dropped, the text now begins with the connector of the next
    // one: "{T.A} = <P> AND {T.B} = <P>" with a blank and 5 gives " AND {T.B} = 5", and the AND
    // goes here. If no piece left any text, the tail after the last mark is treated instead.
    if (!vb::Trim(resultado).isEmpty())
        sinConector(resultado);
    else if (!vb::Trim(resto).isEmpty())
        sinConector(resto);
    return EquilibrarFormula(resultado + u' ' + resto);
}

bool CopiarArchivoEntero(const QString& origen, const QString& destino)
{
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
        return false;
    vb::ArchivoSeguro salida(destino);
    if (!salida.Abrir())
        return false;
    QByteArray bloque;
    while (!(bloque = entrada.read(1 << 16)).isEmpty())
        if (!salida.Escribir(bloque))
            return false;
    // read returns an empty block both at the end and on failure; only this check tells them
    // apart, and it must come before Confirmar.
    if (entrada.error() != QFileDevice::NoError)
        return false;
    return salida.Confirmar();
}

void LlamarReporte(const QString& reporte)
{
    try {
        if (vb::Trim(reporte).isEmpty())
            return;
        // gDBPrincipal must already point to a connection, as it is read without a null check.
        const QString linea = QStringLiteral("@Menu=") + reporte + QStringLiteral(";") + QStringLiteral("@Server=")
                              + gDBPrincipal->gServidor + QStringLiteral(";") + QStringLiteral("@DbName=")
                              + gDBPrincipal->gDBName + QStringLiteral(";") + QStringLiteral("@Usuario=")
                              + gDBPrincipal->gUsuario + QStringLiteral(";") + QStringLiteral("@Password=")
                              + gDBPrincipal->gUserPassWord + QStringLiteral(";") + QStringLiteral("kiro@");
        const QString programa = ui::ResolverPrograma(QDir(vb::App::Path()).filePath(QStringLiteral("RX500R.EXE")));
        if (programa.isEmpty()) {
            ui::MsgBox(QStringLiteral("Error de integridad en los Archivos del sistema (RX500R), copie este mensaje y "
                                      "comuniquese con su proveedor de software"),
                       ui::vbCritical, QStringLiteral("Aviso al operador"));
            return;
        }
        // La línea va como un solo argumento: ni el nombre del reporte ni los datos de la
        // conexión se leen como parte de la orden.
        ui::Interaction().IniciarPrograma(programa, linea, 1);
    } catch (const vb::VbError&) {
    }
}

