/*
 * Implements the VB text functions over QString, turning VB's positions from 1 into Qt's positions
 * from 0. Arguments out of range raise error 5 through Err_Raise before the text is touched, and
 * the lines after each check rely on that call not returning. Searches and comparisons get their
 * case rule from Sensibilidad, while Chr and Asc go through the Windows-1252 conversion. The
 * functions in detalle serve the Variant templates of the header: they check the arguments, hand
 * Null back and pass other values as text to the QString versions. TextoABooleano compares whole
 * words after UCase.
 */
#include "platform/vb/Cadenas.h"

#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/VbError.h"

#include <algorithm>

namespace vb {

namespace {

bool EnLista(const QString& texto, std::initializer_list<const char*> palabras)
{
    // Only the text is converted, so the words in the list must be written in capitals or they
    // would not match.
    const QString mayus = UCase(texto);
    for (const char* p : palabras)
        if (mayus == QLatin1String(p))
            return true;
    return false;
}

Qt::CaseSensitivity Sensibilidad(int compare)
{
    // Whatever is not vbBinaryCompare ignores case, so vbDatabaseCompare behaves here like
    // vbTextCompare.
    return compare == vbBinaryCompare ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

} // namespace

QString Mid(const QString& s, long inicio)
{
    if (inicio < 1)
        Err_Raise(5);
    if (inicio > s.size())
        return {};
    return s.mid(inicio - 1);
}

QString Mid(const QString& s, long inicio, long largo)
{
    if (inicio < 1 || largo < 0)
        Err_Raise(5);
    if (inicio > s.size())
        return {};
    // mid stops at the end of the text, so a length that is too long is no error: Mid("abc", 2,
    // 10) gives "bc".
    return s.mid(inicio - 1, largo);
}

QString Left(const QString& s, long largo)
{
    if (largo < 0)
        Err_Raise(5);
    return s.left(largo);
}

QString Right(const QString& s, long largo)
{
    if (largo < 0)
        Err_Raise(5);
    return s.right(largo);
}

long Len(const QString& s)
{
    return static_cast<long>(s.size());
}

long InStr(const QString& s1, const QString& s2)
{
    return InStr(1, s1, s2, vbBinaryCompare);
}

long InStr(long inicio, const QString& s1, const QString& s2, int compare)
{
    if (inicio < 1)
        Err_Raise(5);
    if (s1.isEmpty() || inicio > s1.size())
        return 0;
    if (s2.isEmpty())
        return inicio;
    // indexOf gives -1 when nothing is found, and adding 1 turns that into VB's 0 as well as
    // moving a found position to base 1.
    return static_cast<long>(s1.indexOf(s2, inicio - 1, Sensibilidad(compare))) + 1;
}

long InStrRev(const QString& s1, const QString& s2, long inicio, int compare)
{
    if (inicio == 0 || inicio < -1)
        Err_Raise(5);
    if (s1.isEmpty())
        return 0;
    if (inicio == -1)
        inicio = static_cast<long>(s1.size());
    if (inicio > s1.size())
        return 0;
    if (s2.isEmpty())
        return inicio;
    // La coincidencia tiene que terminar en "inicio" o antes.
    const qsizetype desde = inicio - s2.size();
    // Qt counts a negative start from the end of the text, so without this exit an s2 longer than
    // the first "inicio" characters could be found too far right.
    if (desde < 0)
        return 0;
    // InStrRev("abcabc", "bc", 5) searches back from index 3: the match at index 4 would end at
    // position 6, so the one at index 1 is taken and the result is 2.
    return static_cast<long>(s1.lastIndexOf(s2, desde, Sensibilidad(compare))) + 1;
}

QString Replace(const QString& s, const QString& buscado, const QString& reemplazo, long inicio, long cuenta,
                int compare)
{
    if (inicio < 1 || cuenta < -1)
        Err_Raise(5);
    if (inicio > s.size())
        return {};
    // The part before "inicio" is dropped from the result: Replace("abcabc", "b", "x", 3) works on
    // "cabc" and gives "caxc".
    QString resto = s.mid(inicio - 1);
    if (buscado.isEmpty() || cuenta == 0)
        return resto;
    QString r;
    qsizetype pos = 0;
    long hechos = 0;
    const Qt::CaseSensitivity cs = Sensibilidad(compare);
    while (cuenta == -1 || hechos < cuenta) {
        const qsizetype i = resto.indexOf(buscado, pos, cs);
        if (i < 0)
            break;
        r += QStringView(resto).mid(pos, i - pos);
        r += reemplazo;
        // The search goes on after the match in the source text, so the replacement is not
        // searched again and changing "a" to "aa" ends normally.
        pos = i + buscado.size();
        ++hechos;
    }
    r += QStringView(resto).mid(pos);
    return r;
}

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == ' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == ' ')
        --n;
    return s.left(n);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}

QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }

QString Space(long n)
{
    if (n < 0)
        Err_Raise(5);
    return QString(n, ' ');
}

QString String(long n, const QString& caracter)
{
    if (n < 0 || caracter.isEmpty())
        Err_Raise(5);
    return QString(n, caracter.at(0));
}

QString String(long n, int codigo)
{
    // The remainder of a negative number is negative in C++, hence the second step: -1 becomes
    // 255, and 321 becomes 65.
    return String(n, Chr(((codigo % 256) + 256) % 256));
}

QString StrReverse(const QString& s)
{
    QString r = s;
    std::reverse(r.begin(), r.end());
    return r;
}

QString LSet(const QString& s, long largo)
{
    if (largo < 0)
        Err_Raise(5);
    return s.size() >= largo ? s.left(largo) : s + QString(largo - s.size(), ' ');
}

QString RSet(const QString& s, long largo)
{
    if (largo < 0)
        Err_Raise(5);
    // A text that is too long keeps its left part here too: RSet("abcd", 2) gives "ab", while
    // RSet("ab", 4) puts two blanks in front.
    return s.size() >= largo ? s.left(largo) : QString(largo - s.size(), ' ') + s;
}

QStringList Split(const QString& s, const QString& delimitador, long limite, int compare)
{
    if (limite < -1)
        Err_Raise(5);
    QStringList r;
    if (s.isEmpty() || limite == 0)
        return r;
    // An empty delimiter has to leave here, because it would match at "pos" without moving forward
    // and the loop below would not end.
    if (delimitador.isEmpty() || limite == 1) {
        r << s;
        return r;
    }
    const Qt::CaseSensitivity cs = Sensibilidad(compare);
    qsizetype pos = 0;
    for (;;) {
        // One place is kept for the undivided rest: "a,b,c" with limit 2 gives "a" and "b,c".
        if (limite != -1 && r.size() == limite - 1)
            break;
        const qsizetype i = s.indexOf(delimitador, pos, cs);
        if (i < 0)
            break;
        r << s.mid(pos, i - pos);
        pos = i + delimitador.size();
    }
    r << s.mid(pos);
    return r;
}

QString Join(const QStringList& lista, const QString& delimitador)
{
    return lista.join(delimitador);
}

int StrComp(const QString& s1, const QString& s2, int compare)
{
    const int c = QString::compare(s1, s2, Sensibilidad(compare));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString Chr(int codigo)
{
    if (codigo < 0 || codigo > 255)
        Err_Raise(5);
    return DesdeCp1252(QByteArray(1, static_cast<char>(codigo)));
}

QString ChrW(int codigo)
{
    if (codigo < -32768 || codigo > 65535)
        Err_Raise(5);
    // The mask maps the negative codes of a VB Integer to the upper half of the range, so -1 is
    // 0xFFFF.
    return QString(QChar(static_cast<char16_t>(codigo & 0xFFFF)));
}

int Asc(const QString& s)
{
    if (s.isEmpty())
        Err_Raise(5);
    // Without the unsigned cast, codes above 127 could come out negative where char is signed: "ñ"
    // is 241, not -15.
    return static_cast<unsigned char>(ACp1252(s.left(1)).at(0));
}

int AscW(const QString& s)
{
    if (s.isEmpty())
        Err_Raise(5);
    return s.at(0).unicode();
}

namespace detalle {

Variant MidV(const Variant& v, long inicio, std::optional<long> largo)
{
    // The arguments are checked before Null, so a Null value with a wrong position still raises
    // error 5.
    if (inicio < 1 || (largo && *largo < 0))
        Err_Raise(5);
    if (v.isNull())
        return v;
    return largo ? Mid(v.toString(), inicio, *largo) : Mid(v.toString(), inicio);
}

Variant LeftV(const Variant& v, long largo)
{
    if (largo < 0)
        Err_Raise(5);
    return v.isNull() ? v : Variant(Left(v.toString(), largo));
}

Variant RightV(const Variant& v, long largo)
{
    if (largo < 0)
        Err_Raise(5);
    return v.isNull() ? v : Variant(Right(v.toString(), largo));
}

Variant LenV(const Variant& v)
{
    return v.isNull() ? v : Variant(static_cast<int>(v.toString().size()));
}

Variant TextoV(const Variant& v, QString (*f)(const QString&))
{
    return v.isNull() ? v : Variant(f(v.toString()));
}

} // namespace detalle

bool TextoABooleano(QString& Texto, const Variant& Predeterminado)
{
    if (Texto.isEmpty())
        Texto = QStringLiteral("0");
    const bool predeterminado = !Predeterminado.isNull() && !Predeterminado.isEmpty() && Predeterminado.toBool();
    // The default decides for words in neither list: "quizás" gives true here and false below.
    if (predeterminado)
        return !EnLista(Texto, {"FALSE", "FALSO", "0", "NO", "N"});
    return EnLista(Texto, {"TRUE", "VERDADERO", "-1", "1", "SI", "S"});
}

bool TextoABooleano(const QString& Texto, const Variant& Predeterminado)
{
    // The copy takes the change of an empty text to "0", and being non-const it selects the other
    // overload instead of calling this one again.
    QString copia = Texto;
    return TextoABooleano(copia, Predeterminado);
}

} // namespace vb
