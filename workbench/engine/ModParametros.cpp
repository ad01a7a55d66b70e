/*
 * Finds the parameters of a SQL script and later puts their values in, working on lines separated
 * by CR LF. GetSQLParametrosYOperadores lists them and RemplazaParametros consumes the values in
 * that same order. Both read each line with LeerLinea, because the k-th value is matched to the
 * k-th parameter by position alone. A condition left without a value is taken out, and its WHERE
 * or HAVING is carried to the next line that is not blank. No state is kept between calls.
 */
#include "workbench/engine/ModParametros.h"

#include <QRegularExpression>

#include <vector>

namespace {

// Searched without regard to case. Its length is written as 3 wherever positions advance past a
// marker, so a marker of another length means changing those places too.
const QString kMarcador = QStringLiteral("<P>");

// ASCII only. Dot and @ are left out, so a qualified T.CODIGO gives the name CODIGO.
bool EsIdentificador(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

// Unlike EsIdentificador it takes no digits or underscore: it serves to read operator words and to
// spot where a keyword may start.
bool EsLetra(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Trim de VB: sólo blancos.
QString SinBlancos(const QString& s)
{
    // Tabs and other white space stay in the text.
    qsizetype i = 0, f = s.size();
    while (i < f && s.at(i) == u' ')
        ++i;
    while (f > i && s.at(f - 1) == u' ')
        --f;
    return s.mid(i, f - i);
}

QString DoblarComillas(const QString& s)
{
    QString r = s;
    return r.replace(u'\'', QStringLiteral("''"));
}

// Posiciones (desde 0) de los marcadores de la línea, de izquierda a derecha.
std::vector<qsizetype> Marcadores(const QString& linea)
{
    std::vector<qsizetype> posiciones;
    qsizetype p = linea.indexOf(kMarcador, 0, Qt::CaseInsensitive);
    while (p >= 0) {
        posiciones.push_back(p);
        p = linea.indexOf(kMarcador, p + 3, Qt::CaseInsensitive);
    }
    return posiciones;
}

// El texto después del primer "=", cortado en el primer "--" fuera de comillas,
// sin blancos y sin el ";" final; "" si no hay "=".
QString ValorCrudoDeSet(const QString& linea)
{
    const qsizetype igual = linea.indexOf(u'=');
    if (igual < 0)
        return {};
    // Traced with SET @a = 'x--y'; -- nota: the dashes inside the quotes are skipped, the cut
    // falls at the second pair, and trimming and dropping the semicolon leaves 'x--y' with its
    // quotes.
    QString resto = linea.mid(igual + 1);
    bool enComillas = false;
    for (qsizetype i = 0; i < resto.size(); ++i) {
        // A doubled quote flips the flag twice, so the scan is still inside the text after it.
        if (resto.at(i) == u'\'')
            enComillas = !enComillas;
        else if (!enComillas && resto.at(i) == u'-' && i + 1 < resto.size() && resto.at(i + 1) == u'-') {
            resto.truncate(i);
            break;
        }
    }
    resto = SinBlancos(resto);
    if (resto.endsWith(u';'))
        resto = SinBlancos(resto.chopped(1));
    return resto;
}

// Un solo literal de texto: entre comillas y con las de adentro dobladas.
bool EsLiteralEntreComillas(const QString& t)
{
    if (t.size() < 2 || !t.startsWith(u'\'') || !t.endsWith(u'\''))
        return false;
    // The limits leave out the outer quotes, so an inner quote cannot pair with the closing one.
    // 'a''b' is accepted; 'a' + 'b' is not, since its second quote stands alone.
    for (qsizetype i = 1; i < t.size() - 1; ++i) {
        if (t.at(i) != u'\'')
            continue;
        if (i + 1 < t.size() - 1 && t.at(i + 1) == u'\'')
            ++i;
        else
            return false;
    }
    return true;
}

// Needs the value with its quotes still on: '(x)' is plain text, but (x) without quotes is an
// expression.
bool EsExpresionCruda(const QString& crudo)
{
    if (EsLiteralEntreComillas(SinBlancos(crudo)))
        return false;
    return EsExpresionSQL(crudo);
}

QString QuitarComillasExteriores(const QString& valor)
{
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (valor.size() >= 2 && valor.startsWith(u'\'') && valor.endsWith(u'\''))
        return valor.mid(1, valor.size() - 2);
    return valor;
}

struct Marcador
{
    qsizetype posicion = 0; // en la línea sin blancos a los lados
    // Empty when no word comes before the marker; such a marker has no row of its own.
    QString nombre;
    QString operador;
};

// Lo que la lectura saca de una línea.
struct LineaLeida
{
    // When true the line stands for exactly one parameter and the marker list stays empty.
    bool esParametroSet = false;
    QString nombreSet;
    QString predeterminado;
    std::vector<Marcador> marcadores; // vacío si la línea no se buscó
};

// Single reading shared by the listing and the replacement. Any change to which lines or markers
// count affects both at once and keeps rows and values aligned.
LineaLeida LeerLinea(const QString& original)
{
    LineaLeida r;
    const QString linea = SinBlancos(original);
    if (linea.isEmpty())
        return r;
    // A SET without a variable, as in SET CODIGO = followed by a marker, gives no name here and
    // goes on to the marker search below.
    if (EsLineaSet(linea)) {
        const QString nombre = NombreVariableSet(linea);
        if (!nombre.isEmpty()) {
            const QString crudo = ValorCrudoDeSet(linea);
            // A computed value such as GETDATE() is not a parameter: the result is still empty, so
            // the line gets no row and is left as written.
            if (EsExpresionCruda(crudo))
                return r;
            const QString valor = QuitarComillasExteriores(crudo);
            r.esParametroSet = true;
            r.nombreSet = nombre;
            // A marker as the value means there is no default, so the grid row starts empty.
            if (SinBlancos(valor).compare(kMarcador, Qt::CaseInsensitive) != 0)
                r.predeterminado = valor;
            return r;
        }
    }
    // The two functions take positions counted from 1, while the search gives them from 0; hence p
    // + 1.
    for (qsizetype p : Marcadores(linea))
        r.marcadores.push_back({p, NombreAntesDeParametro(linea, p + 1), OperadorAntesDeParametro(linea, p + 1)});
    return r;
}

QString ValorDeFila(const QStringList& valores, qsizetype k)
{
    // Fewer values than parameters is not an error: the missing ones count as blank.
    return k < valores.size() ? SinBlancos(valores.at(k)) : QString();
}

// Comillas simples antes de la posición: impar = el marcador está dentro de un texto.
bool DentroDeComillas(const QString& linea, qsizetype posicion)
{
    // Quotes doubled inside a text add two and do not alter the parity.
    return linea.left(posicion).count(u'\'') % 2 == 1;
}

QString MensajeRechazo(const QString& nombre)
{
    return QStringLiteral("El valor del parámetro ") + nombre
           + QStringLiteral(" no es válido: se espera un número o una lista de números o de textos entre "
                            "comillas, separados por comas.");
}

// Palabra clave pendiente ("where" o "having") de una condición quitada con su línea.
struct ClausulaSuelta
{
    // Kept as written in the script, case included; empty means nothing is pending.
    QString palabra;
};

// La línea de un marcador sin valor se quita. Si su condición seguía a un WHERE o a un HAVING
// de la misma línea ("FROM T where CODIGO = '<P>'"), queda el texto anterior y la palabra pasa a
// la línea siguiente en lugar de su AND u OR. Un ORDER BY, GROUP BY o HAVING que sigue a la
// condición en la misma línea queda siempre.
QString SinCondicion(const QString& linea, const std::vector<qsizetype>& marcadores, ClausulaSuelta& suelta)
{
    if (marcadores.empty())
        return {};
    static const QRegularExpression corte(QStringLiteral("(?:where|having)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clausula(QStringLiteral("(?:order\\s+by|group\\s+by|having)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString resto;
    // Only the text before the first marker is searched, and the last word found wins. A WHERE
    // inside parentheses closed before the marker does not count.
    const std::vector<PalabraSQL> palabras = PalabrasDeNivel(linea.left(marcadores.front()), corte);
    if (!palabras.empty()) {
        const PalabraSQL& p = palabras.back();
        suelta.palabra = linea.mid(p.inicio, p.largo);
        // In FROM T where CODIGO = plus a marker, the word starts at 7: FROM T remains and where
        // is left pending.
        resto = linea.left(p.inicio);
        while (resto.endsWith(u' '))
            resto.chop(1);
    }
    const qsizetype despues = marcadores.back() + 3;
    // The whole line is scanned, not just the part after the marker. Starting there would take the
    // quote that closes the marker's text for an opening one and hide the ORDER BY.
    for (const PalabraSQL& p : PalabrasDeNivel(linea, clausula))
        if (p.inicio >= despues) {
            resto += u' ' + linea.mid(p.inicio);
            break;
        }
    return resto;
}

// La primera línea no vacía después de una palabra quitada la recibe en lugar de su AND u OR.
void PasarClausula(QString& linea, ClausulaSuelta& suelta)
{
    // Blank lines, including those left by removed conditions, do not use up the pending word.
    if (suelta.palabra.isEmpty() || SinBlancos(linea).isEmpty())
        return;
    const QString palabra = suelta.palabra;
    // Cleared before looking for the connector: if the next line is an ORDER BY, for instance, no
    // condition is left and the word is dropped.
    suelta.palabra.clear();
    // The lookahead asks for white space after the word, so ORDER is not taken for OR. The
    // indentation is in its own group and is kept.
    static const QRegularExpression conector(QStringLiteral("^(\\s*)(and|or)(?=\\s)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = conector.match(linea);
    if (m.hasMatch())
        linea.replace(m.capturedStart(2), m.capturedLength(2), palabra);
}

} // namespace

bool EsTextoEntreComillas(const QString& texto)
{
    return EsLiteralEntreComillas(texto);
}

// Looks only at the three characters after the leading blanks; LeerLinea also asks for a variable
// name before treating the line as a parameter.
bool EsLineaSet(const QString& linea)
{
    qsizetype i = 0;
    while (i < linea.size() && linea.at(i) == u' ')
        ++i;
    return linea.mid(i, 3).compare(QLatin1String("set"), Qt::CaseInsensitive) == 0;
}

QString NombreVariableSet(const QString& linea)
{
    const qsizetype arroba = linea.indexOf(u'@');
    if (arroba < 0)
        return {};
    const qsizetype igual = linea.indexOf(u'=', arroba + 1);
    if (igual < 0)
        return {};
    // In SET @desde = 5 the @ is at 4 and the equals sign at 11: six characters from position 5,
    // trimmed to desde.
    return SinBlancos(linea.mid(arroba + 1, igual - arroba - 1));
}

QString ValorDeSet(const QString& linea)
{
    return QuitarComillasExteriores(ValorCrudoDeSet(linea));
}

bool EsExpresionSQL(const QString& valor)
{
    const QString v = SinBlancos(valor).toLower();
    if (EsLiteralEntreComillas(v))
        return false;
    // Any pair of parentheses outside a single quoted literal is enough; the words below are
    // searched anywhere in the text, not as whole words.
    if (v.contains(u'(') && v.contains(u')'))
        return true;
    for (const char* palabra :
         {"getdate", "dateadd", "datediff", "convert", "cast", "current_timestamp", "sysdatetime"})
        if (v.contains(QLatin1String(palabra)))
            return true;
    return false;
}

// Walks back from the marker, whose position counts from 1, to the nearest word that is not a
// connector. In CODIGO between marker and marker, the second one skips and, then between, and also
// gets CODIGO, so that name takes two rows.
QString NombreAntesDeParametro(const QString& linea, long posicion)
{
    if (posicion <= 1)
        return {};
    // Un marcador anterior de la misma línea no da nombre: se lee como blancos.
    QString w = linea.left(posicion - 1);
    // Without this the P of the earlier marker would be read as the name. Three blanks keep the
    // length, so the remaining positions are still right.
    for (qsizetype p : Marcadores(w))
        w.replace(p, 3, QStringLiteral("   "));
    static const QStringList claves = {"between", "like", "and", "or", "in", "not"};
    for (;;) {
        qsizetype fin = w.size();
        while (fin > 0 && !EsIdentificador(w.at(fin - 1)))
            --fin;
        if (fin == 0)
            return {};
        qsizetype inicio = fin;
        while (inicio > 0 && EsIdentificador(w.at(inicio - 1)))
            --inicio;
        const QString palabra = w.mid(inicio, fin - inicio);
        if (claves.contains(palabra, Qt::CaseInsensitive) && inicio > 0) {
            // Each round shortens the text, so the loop ends.
            w.truncate(inicio);
            continue;
        }
        return palabra;
    }
}

// Reads the operator that ends just before the marker, past quotes, blanks and parentheses, so IN
// (' gives IN. The second marker of a BETWEEN finds AND and gets an empty operator.
QString OperadorAntesDeParametro(const QString& linea, long posicion)
{
    if (posicion <= 1)
        return {};
    QString h = linea.left(posicion - 1);
    while (!h.isEmpty() && QStringLiteral("\t '\"()").contains(h.back()))
        h.chop(1);
    if (h.isEmpty())
        return {};
    const QChar c = h.back();
    const QChar antes = h.size() >= 2 ? h.at(h.size() - 2) : QChar();
    // The preceding character decides between one and two symbols: after X >= the last is an
    // equals sign and the one before it makes the result >=.
    if (c == u'=')
        return (antes == u'>' || antes == u'<') ? QString(antes) + u'=' : QStringLiteral("=");
    if (c == u'>' || c == u'<')
        return (antes == u'>' || antes == u'<' || antes == u'=') ? QString(antes) + c : QString(c);
    qsizetype inicio = h.size();
    while (inicio > 0 && EsLetra(h.at(inicio - 1)))
        --inicio;
    const QString palabra = h.mid(inicio).toUpper();
    if (palabra == QLatin1String("LIKE") || palabra == QLatin1String("IN") || palabra == QLatin1String("BETWEEN"))
        return palabra;
    return {};
}

// The three lists grow together, one entry per parameter, so the same index serves for all of
// them. Repeated names are not merged.
void GetSQLParametrosYOperadores(const QString& script, QStringList& nombres, QStringList& operadores,
                                 QStringList& predeterminados)
{
    nombres.clear();
    operadores.clear();
    predeterminados.clear();
    for (const QString& original : script.split(QStringLiteral("\r\n"))) {
        const LineaLeida l = LeerLinea(original);
        if (l.esParametroSet) {
            nombres << l.nombreSet;
            operadores << QStringLiteral("=");
            predeterminados << l.predeterminado;
            continue;
        }
        for (const Marcador& m : l.marcadores) {
            // A marker without a name adds no row; RemplazaParametros likewise takes no value for
            // it, and the two rules must change together.
            if (m.nombre.isEmpty())
                continue;
            nombres << m.nombre;
            operadores << m.operador;
            predeterminados << QString();
        }
    }
}

// Works on a copy of the lines and assigns the script only at the end, so a rejected value leaves
// it untouched. The rejection text is optional.
bool RemplazaParametros(QString& script, const QStringList& valores, QString* rechazo, const AjusteValor& ajuste)
{
    QStringList lineas = script.split(QStringLiteral("\r\n"));
    qsizetype fila = 0;
    ClausulaSuelta suelta;
    for (QString& original : lineas) {
        // Has to run before the line is read: if AND B = marker receives a pending where and its
        // own value is blank too, SinCondicion finds that where and passes it on again.
        PasarClausula(original, suelta);
        const LineaLeida l = LeerLinea(original);
        if (l.esParametroSet) {
            // The index advances even when the value is blank, or later parameters would take
            // their neighbour's value.
            const QString valor = ValorDeFila(valores, fila++);
            // Everything after the equals sign is rewritten as quoted text: SET @a = 5; -- nota
            // with value 7 becomes SET @a = '7'. With a blank value, a line holding a marker is
            // emptied and one with a fixed default stays as it is.
            if (!valor.isEmpty())
                original = original.left(original.indexOf(u'=') + 1) + QStringLiteral(" '") + DoblarComillas(valor)
                           + u'\'';
            else if (original.contains(kMarcador, Qt::CaseInsensitive))
                original.clear();
            continue;
        }
        if (l.marcadores.empty())
            continue;
        // Cada marcador con nombre toma su fila; uno sin nombre, la del primero que lo tiene.
        std::vector<QString> propios;
        QString primero, nombrePrimero;
        bool hayNombre = false, hayBlanco = false;
        for (const Marcador& m : l.marcadores) {
            QString v;
            if (!m.nombre.isEmpty()) {
                v = ValorDeFila(valores, fila++);
                if (!hayNombre) {
                    primero = v;
                    nombrePrimero = m.nombre;
                    hayNombre = true;
                }
                // One blank value is enough to drop the whole line, so a BETWEEN with only one end
                // given is removed.
                hayBlanco = hayBlanco || v.isEmpty();
            }
            propios.push_back(v);
        }
        if (!hayNombre || hayBlanco) {
            // The line may become empty but keeps its place in the list, so the number of lines
            // does not change.
            original = SinCondicion(original, Marcadores(original), suelta);
            continue;
        }
        // Los marcadores, en la línea tal como está escrita (el mismo orden y la misma cantidad).
        const std::vector<qsizetype> posiciones = Marcadores(original);
        QString nueva;
        qsizetype desde = 0;
        for (size_t i = 0; i < posiciones.size(); ++i) {
            const Marcador& m = l.marcadores[i];
            const QString valor = m.nombre.isEmpty() ? primero : propios[i];
            QString puesto;
            // Tested on the original line, so quotes brought in by values already placed do not
            // affect the count.
            if (DentroDeComillas(original, posiciones[i])) {
                // The caller's adjustment comes first and the doubling after it, so quotes that it
                // adds are doubled as well. Markers without a name reuse the first value
                // unadjusted.
                puesto = DoblarComillas(ajuste && !m.nombre.isEmpty() ? ajuste(m.nombre, m.operador, valor) : valor);
            } else if (ValorSueltoAceptable(valor)) {
                puesto = valor;
            } else {
                // Outside quotes the value becomes part of the statement, so only lists of numbers
                // and quoted texts get in. The message names the parameter whose value was used.
                if (rechazo)
                    *rechazo = MensajeRechazo(m.nombre.isEmpty() ? nombrePrimero : m.nombre);
                return false;
            }
            nueva += original.mid(desde, posiciones[i] - desde) + puesto;
            desde = posiciones[i] + 3;
        }
        original = nueva + original.mid(desde);
    }
    script = lineas.join(QStringLiteral("\r\n"));
    return true;
}

// Reads lines by its own rules and not through LeerLinea: only those with a marker count, so SET
// @a = 5 is missing here but listed by GetSQLParametrosYOperadores. Its positions therefore cannot
// stand in for those of the values list.
QStringList GetSQLParametros(const QString& script)
{
    QStringList nombres;
    for (const QString& linea : script.split(QStringLiteral("\r\n"))) {
        if (!linea.contains(kMarcador, Qt::CaseInsensitive))
            continue;
        if (linea.toLower().contains(QLatin1String("set @"))) {
            const QString nombre = NombreVariableSet(linea);
            if (!nombre.isEmpty())
                nombres << nombre;
            continue;
        }
        for (qsizetype p : Marcadores(linea)) {
            const QString nombre = NombreAntesDeParametro(linea, p + 1);
            if (!nombre.isEmpty())
                nombres << nombre;
        }
    }
    return nombres;
}

bool ValorSueltoAceptable(const QString& valor)
{
    // Anchored at both ends. It accepts 1, -2.5, 'a''b' and rejects an empty text, a trailing
    // comma or a bare word. The decimal sign is the dot: 1,5 is read as two numbers.
    static const QRegularExpression lista(QStringLiteral(
        R"(^\s*(?:[+-]?(?:\d+(?:\.\d+)?|\.\d+)|'(?:[^']|'')*')(?:\s*,\s*(?:[+-]?(?:\d+(?:\.\d+)?|\.\d+)|'(?:[^']|'')*'))*\s*$)"));
    return lista.match(valor).hasMatch();
}

// Finds the pattern outside quotes, brackets and parentheses, giving start and length. In a (where
// b) where c only the second where is returned, at 12 with length 5.
std::vector<PalabraSQL> PalabrasDeNivel(const QString& texto, const QRegularExpression& palabra)
{
    std::vector<PalabraSQL> halladas;
    int nivel = 0;
    QChar cierre; // fin del texto entre comillas o corchetes en el que se está
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (!cierre.isNull()) {
            // A doubled quote closes the text and the next character opens it again, so nothing
            // between them is read as code.
            if (c == cierre)
                cierre = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            cierre = c;
        } else if (c == u'[') {
            cierre = u']';
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            // May go below zero when the text closes a parenthesis opened on an earlier line; that
            // still counts as the outer level.
            --nivel;
        } else if (nivel <= 0 && EsLetra(c) && (i == 0 || !EsIdentificador(texto.at(i - 1)))) {
            // Matching is tried only at the start of a word and anchored there, so the patterns
            // need a word boundary just at their end.
            const QRegularExpressionMatch m =
                palabra.match(texto, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                halladas.push_back({i, m.capturedLength(0)});
                // One less than the length, because the loop adds one itself.
                i += m.capturedLength(0) - 1;
            }
        }
    }
    return halladas;
}
