/*
 * Turns a report's selection formula into a SQL condition in two passes. Fichas cuts the text into
 * tokens, checking fields and dates on the way, and Lector walks that list by recursive descent
 * and builds the condition from the tokens. The list ends with a Fin token, which tells the parser
 * where to stop. A problem in either pass goes through Falla, which throws, so no partial
 * condition is returned.
 */
#include "platform/reportes/FormulaReporte.h"

#include "platform/vb/VbError.h"

#include <QDate>
#include <QRegularExpression>
#include <vector>

namespace reportes {

namespace {

enum class Tipo { Campo, Texto, Numero, Fecha, Operador, Y, O, No, Abre, Cierra, Fin };

struct Ficha
{
    Tipo tipo;
    QString texto; // campo: la columna; texto: el valor sin comillas; número: tal cual; operador
    int posicion;  // desde 1
};

[[noreturn]] void Falla(const QString& detalle, int posicion)
{
    throw vb::VbError(vb::vbErrLlamadaNoValida, QStringLiteral("Fórmula de selección no válida (posición ")
                                                    + QString::number(posicion) + QStringLiteral("): ") + detalle);
}

// Sólo las cifras ASCII: las de otras escrituras (٣, ３) no son números de SQL.
bool Cifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool BlancoAscii(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// ( 'texto' ) desde i, con blancos entre las partes; deja i después del paréntesis.
bool Fecha(const QString& f, int& i, QString& texto)
{
    const int n = int(f.size());
    int k = i;
    const auto blancos = [&] {
        while (k < n && BlancoAscii(f[k]))
            ++k;
    };
    blancos();
    if (k >= n || f[k] != u'(')
        return false;
    ++k;
    blancos();
    if (k >= n || f[k] != u'\'')
        return false;
    const int fin = int(f.indexOf(u'\'', k + 1));
    if (fin < 0)
        return false;
    texto = f.mid(k + 1, fin - k - 1);
    k = fin + 1;
    blancos();
    if (k >= n || f[k] != u')')
        return false;
    i = k + 1;
    return true;
}

std::vector<Ficha> Fichas(const QString& f, const QString& origen)
{
    std::vector<Ficha> fichas;
    int i = 0;
    const int n = int(f.size());
    while (i < n) {
        const QChar c = f[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Positions are counted from 1 for the messages. This one is taken before i advances, so
        // an error points to the start of the token and not to where reading stopped.
        const int inicio = i + 1;
        if (c == u'{') {
            const int fin = int(f.indexOf(u'}', i));
            if (fin < 0)
                Falla(QStringLiteral("falta la llave que cierra el campo."), inicio);
            const QString dentro = f.mid(i + 1, fin - i - 1).trimmed();
            const int punto = int(dentro.indexOf(u'.'));
            const QString tabla = punto < 0 ? QString() : dentro.left(punto).trimmed();
            const QString campo = punto < 0 ? dentro : dentro.mid(punto + 1).trimmed();
            if (punto < 0 || !NombreSimple(tabla) || !NombreColumna(campo))
                Falla(QStringLiteral("el campo se escribe {Tabla.Campo}."), inicio);
            // The table is only checked, not kept: the token carries the field alone, which is why
            // Valor writes [Campo] without a prefix.
            if (tabla.compare(origen, Qt::CaseInsensitive) != 0)
                Falla(QStringLiteral("el campo {") + dentro + QStringLiteral("} no es de ") + origen + u'.', inicio);
            fichas.push_back({Tipo::Campo, campo, inicio});
            i = fin + 1;
        } else if (c == u'\'') {
            QString valor;
            ++i;
            for (;;) {
                if (i >= n)
                    Falla(QStringLiteral("falta el apóstrofo que cierra el texto."), inicio);
                if (f[i] == u'\'') {
                    // Two apostrophes in a row stand for one and the text goes on; a lone one
                    // closes it. 'O''Higgins' is kept as O'Higgins, and Literal doubles the
                    // apostrophe again on output.
                    if (i + 1 < n && f[i + 1] == u'\'') {
                        valor += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                valor += f[i++];
            }
            fichas.push_back({Tipo::Texto, valor, inicio});
        } else if (Cifra(c) || ((c == u'-' || c == u'.') && i + 1 < n && Cifra(f[i + 1]))) {
            // -?(cifras(.cifras?)?|.cifras): siempre consume al menos una cifra.
            int fin = i;
            if (f[fin] == u'-')
                ++fin;
            while (fin < n && Cifra(f[fin]))
                ++fin;
            // For .5 the loop above takes no digits and this step takes the dot and the 5. The
            // number later reaches the SQL exactly as typed, without conversion.
            if (fin < n && f[fin] == u'.') {
                ++fin;
                while (fin < n && Cifra(f[fin]))
                    ++fin;
            }
            fichas.push_back({Tipo::Numero, f.mid(i, fin - i), inicio});
            i = fin;
        } else if (c == u'(') {
            fichas.push_back({Tipo::Abre, QStringLiteral("("), inicio});
            ++i;
        } else if (c == u')') {
            fichas.push_back({Tipo::Cierra, QStringLiteral(")"), inicio});
            ++i;
        } else if (QStringView(f).mid(i, 3).compare(QLatin1String("<P>"), Qt::CaseInsensitive) == 0) {
            // This test comes before the comparison signs. Otherwise the < of <P> would be read as
            // an operator and the message would complain about the letter P instead of the
            // unfilled parameter.
            Falla(QStringLiteral("quedó un parámetro <P> sin valor."), inicio);
        } else if (c == u'=' || c == u'<' || c == u'>') {
            QString op(c);
            if (i + 1 < n && ((c == u'<' && (f[i + 1] == u'>' || f[i + 1] == u'=')) || (c == u'>' && f[i + 1] == u'=')))
                op += f[i + 1];
            fichas.push_back({Tipo::Operador, op, inicio});
            i += int(op.size());
        } else if (c.isLetter() || c == u'_') {
            int fin = i;
            // The whole word is read before it is compared, so ANDES is not taken as AND followed
            // by ES. The comparison uses an upper-case copy, so and, And and AND are the same.
            while (fin < n && (f[fin].isLetterOrNumber() || f[fin] == u'_'))
                ++fin;
            const QString palabra = f.mid(i, fin - i).toUpper();
            i = fin;
            if (palabra == u"AND")
                fichas.push_back({Tipo::Y, palabra, inicio});
            else if (palabra == u"OR")
                fichas.push_back({Tipo::O, palabra, inicio});
            else if (palabra == u"NOT")
                fichas.push_back({Tipo::No, palabra, inicio});
            else if (palabra == u"LIKE")
                fichas.push_back({Tipo::Operador, QStringLiteral("LIKE"), inicio});
            else if (palabra == u"CDATE") {
                // CDATE('dd/mm/yyyy'), con blancos entre las partes.
                QString texto;
                if (!Fecha(f, i, texto))
                    Falla(QStringLiteral("CDATE lleva una fecha entre apóstrofos: CDATE('dd/mm/yyyy')."), inicio);
                // fromString also checks the calendar: 31/02/2024 gives an invalid date and ends
                // in the error below, while 05/03/2024 becomes 2024-03-05T00:00:00.
                const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
                if (!d.isValid())
                    Falla(QStringLiteral("la fecha ") + texto + QStringLiteral(" no es dd/mm/yyyy."), inicio);
                // ISO 8601 con la T: el servidor la lee igual con cualquier idioma o DATEFORMAT, y la base
                // embebida la reconoce frente a cualquier columna (la forma 'yyyymmdd' sólo frente a una
                // columna de fecha conocida, que las de una vista no son).
                fichas.push_back({Tipo::Fecha, d.toString(Qt::ISODate) + QStringLiteral("T00:00:00"), inicio});
            } else
                Falla(QStringLiteral("no se esperaba ") + f.mid(inicio - 1, fin - inicio + 1) + u'.', inicio);
        } else {
            Falla(QStringLiteral("no se esperaba ") + QString(c) + u'.', inicio);
        }
    }
    // Its position is one past the last character, for errors such as a value missing at the end.
    // Without this token Actual would read beyond the vector.
    fichas.push_back({Tipo::Fin, QString(), int(n) + 1});
    return fichas;
}

QString Literal(const QString& valor)
{
    QString v = valor;
    return u'\'' + v.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Descenso recursivo: o := y (OR y)*; y := no (AND no)*; no := NOT no | primario;
// primario := ( o ) | valor op valor.
class Lector
{
public:
    explicit Lector(std::vector<Ficha> fichas) : m_f(std::move(fichas)) {}

    QString Todo()
    {
        QString sql = O();
        // A complete condition followed by something else is an error: in {V.A} = 1 ) the parser
        // stops at the parenthesis, and it is reported as left over.
        if (Actual().tipo != Tipo::Fin)
            Falla(QStringLiteral("sobra ") + Actual().texto + u'.', Actual().posicion);
        return sql;
    }

private:
    const Ficha& Actual() const { return m_f[m_i]; }

    // Paréntesis y NOT anidados sin tope agotarían la pila.
    void Bajar()
    {
        // Counts the levels open at this moment, not the total: No and Primario lower it on the
        // way out, so many groups side by side do not add up. The level after kAnidamientoMaximo
        // throws.
        if (++m_hondo > kAnidamientoMaximo)
            Falla(QStringLiteral("demasiados paréntesis o NOT anidados."), Actual().posicion);
    }

    QString O()
    {
        // OR is the outermost level, so a OR b AND c groups as a OR (b AND c). SQL uses the same
        // precedence, and for that reason the text is written back without extra parentheses.
        QString sql = Y();
        while (Actual().tipo == Tipo::O) {
            ++m_i;
            sql += QStringLiteral(" OR ") + Y();
        }
        return sql;
    }
    QString Y()
    {
        QString sql = No();
        while (Actual().tipo == Tipo::Y) {
            ++m_i;
            sql += QStringLiteral(" AND ") + No();
        }
        return sql;
    }
    QString No()
    {
        if (Actual().tipo == Tipo::No) {
            Bajar();
            ++m_i;
            // Calls itself and not Primario so that NOT NOT x is accepted. The NOT covers one
            // comparison or one group and leaves a following AND to Y.
            const QString sql = QStringLiteral("NOT ") + No();
            --m_hondo;
            return sql;
        }
        return Primario();
    }
    QString Primario()
    {
        if (Actual().tipo == Tipo::Abre) {
            Bajar();
            ++m_i;
            const QString dentro = O();
            if (Actual().tipo != Tipo::Cierra)
                Falla(QStringLiteral("falta el paréntesis que cierra."), Actual().posicion);
            ++m_i;
            --m_hondo;
            return u'(' + dentro + u')';
        }
        const QString izquierda = Valor();
        if (Actual().tipo != Tipo::Operador)
            Falla(QStringLiteral("se esperaba una comparación."), Actual().posicion);
        const QString op = Actual().texto;
        ++m_i;
        return izquierda + u' ' + op + u' ' + Valor();
    }
    QString Valor()
    {
        // The reference stays valid after the index moves because the vector does not change
        // during parsing. Advancing past Fin does no harm, since that case throws.
        const Ficha& f = Actual();
        ++m_i;
        switch (f.tipo) {
        case Tipo::Campo:
            return u'[' + f.texto + u']';
        case Tipo::Texto:
        case Tipo::Fecha:
            return Literal(f.texto);
        case Tipo::Numero:
            return f.texto;
        default:
            Falla(QStringLiteral("se esperaba un campo o un valor."), f.posicion);
        }
    }

    static constexpr int kAnidamientoMaximo = 100;
    std::vector<Ficha> m_f;
    size_t m_i = 0;
    int m_hondo = 0;
};

} // namespace

bool NombreSimple(const QString& nombre)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#@]*$"));
    return re.match(nombre).hasMatch();
}

bool NombreColumna(const QString& nombre)
{
    // Brackets are not among the accepted characters, so Valor can put the name inside [ ] without
    // escaping it. A trailing blank would match the expression, hence the separate endsWith test.
    static const QRegularExpression re(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_$#@ -]*$"));
    return nombre.size() <= 128 && !nombre.endsWith(u' ') && re.match(nombre).hasMatch();
}

QString FormulaASql(const QString& formula, const QString& origen)
{
    // Without this exit a blank formula would give a list with only Fin, and Valor would throw.
    if (formula.trimmed().isEmpty())
        return QString();
    return Lector(Fichas(formula, origen)).Todo();
}

} // namespace reportes
