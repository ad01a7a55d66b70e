/*
 * Adds a search condition to SQL text without parsing it fully. PalabrasDeAfuera reduces the
 * sentence to its top-level words with their positions, BuscarFrase finds where the GROUP BY or
 * ORDER BY tail starts, and AgregarCondicionBusqueda cuts the original text at those positions and
 * inserts the condition. The other two functions stand alone: one tests for a leading SELECT, the
 * other quotes a literal.
 */
#include "lookup/CondicionBusqueda.h"

#include <vector>

namespace {

struct Palabra {
    int posicion;
    QString texto; // en minúsculas
};

bool EsLetraDeNombre(QChar c)
{
    // The dot and underscore count as name characters, so "dbo.Order" or "group_id" is one word
    // and cannot pass for a keyword.
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$' || c == u'.';
}

// Palabras del nivel de afuera: fuera de paréntesis, literales, comillas dobles y corchetes.
std::vector<Palabra> PalabrasDeAfuera(const QString& s)
{
    std::vector<Palabra> palabras;
    int nivel = 0;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c == u'\'' || c == u'"') {
            // Literal o nombre entre comillas; la comilla doblada sigue dentro.
            ++i;
            while (i < n) {
                if (s.at(i) == c) {
                    if (i + 1 < n && s.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'[') {
            while (i < n && s.at(i) != u']')
                ++i;
            // With no closing bracket i ends past n, which just ends the outer loop.
            ++i;
        } else if (c == u'(') {
            ++nivel;
            ++i;
        } else if (c == u')') {
            // A stray closing parenthesis must not take the level below zero, or later outer words
            // would be skipped.
            if (nivel > 0)
                --nivel;
            ++i;
        } else if (EsLetraDeNombre(c)) {
            const int inicio = i;
            while (i < n && EsLetraDeNombre(s.at(i)))
                ++i;
            if (nivel == 0)
                palabras.push_back({inicio, s.mid(inicio, i - inicio).toLower()});
        } else {
            ++i;
        }
    }
    return palabras;
}

// Posición de la primera frase de dos palabras ("order by"), o -1.
int BuscarFrase(const std::vector<Palabra>& palabras, const QString& primera, const QString& segunda)
{
    for (size_t k = 0; k + 1 < palabras.size(); ++k)
        if (palabras[k].texto == primera && palabras[k + 1].texto == segunda)
            return palabras[k].posicion;
    return -1;
}

} // namespace

bool EsSentenciaSelect(const QString& texto)
{
    const QString t = texto.trimmed();
    int fin = 0;
    while (fin < t.size() && EsLetraDeNombre(t.at(fin)))
        ++fin;
    return t.left(fin).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0;
}

QString LiteralSQL(const QString& texto)
{
    QString doblado = texto;
    doblado.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doblado + QLatin1Char('\'');
}

QString AgregarCondicionBusqueda(const QString& sentencia, const QString& condicion, const QString& conectorY,
                                 const QString& conectorDonde)
{
    const std::vector<Palabra> palabras = PalabrasDeAfuera(sentencia);
    // GROUP BY is tried first because it precedes ORDER BY in SQL, so the tail keeps both.
    int cola = BuscarFrase(palabras, QStringLiteral("group"), QStringLiteral("by"));
    if (cola < 0)
        cola = BuscarFrase(palabras, QStringLiteral("order"), QStringLiteral("by"));
    QString base = cola >= 0 ? sentencia.left(cola) : sentencia;
    const QString resto = cola >= 0 ? sentencia.mid(cola) : QString();
    const int finBase = cola >= 0 ? cola : static_cast<int>(sentencia.size());

    int donde = -1;
    bool hayO = false;
    for (const Palabra& p : palabras) {
        if (p.posicion >= finBase)
            break;
        if (donde < 0 && p.texto == QLatin1String("where"))
            donde = p.posicion;
        else if (donde >= 0 && p.texto == QLatin1String("or"))
            hayO = true;
    }
    if (donde < 0)
        return base + QLatin1Char(' ') + conectorDonde + QLatin1Char(' ') + condicion + QLatin1Char(' ') + resto;
    if (hayO) {
        // 5 is the length of "where". AND binds tighter than OR: "where a=1 or b=2" with "c=3"
        // becomes, spacing aside, "where (a=1 or b=2) and c=3"; without the parentheses, rows with
        // a=1 would escape the search.
        const int despues = donde + 5;
        base = base.left(despues) + QStringLiteral(" (") + base.mid(despues).trimmed() + QStringLiteral(") ");
    }
    return base + QLatin1Char(' ') + conectorY + QLatin1Char(' ') + condicion + QLatin1Char(' ') + resto;
}
