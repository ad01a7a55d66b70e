#include "platform/vb/Formato.h"

#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Interno.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace vb {

namespace {

// ---------- Cifras decimales ----------

// 15 cifras significativas de |x| y el exponente decimal de la primera.
void CifrasSignificativas(double x, QString& cifras, int& exponente)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    const QString t = QString::fromLatin1(buf);
    const int e = t.indexOf('e');
    cifras = t.left(1) + t.mid(2, e - 2);
    exponente = t.mid(e + 1).toInt();
}

// Suma 1 a un entero escrito en cifras.
QString Incrementar(QString s)
{
    int i = s.size() - 1;
    while (i >= 0) {
        if (s[i] == '9') {
            s[i] = '0';
            --i;
        } else {
            s[i] = QChar(s[i].unicode() + 1);
            return s;
        }
    }
    return QStringLiteral("1") + s;
}

// |x| redondeado a "decimales" (la mitad se aleja del cero): parte entera sin ceros a la izquierda
// ("" para 0) y parte decimal de exactamente "decimales" cifras.
void Redondear(double x, int decimales, QString& entera, QString& fraccion)
{
    QString n;
    if (x != 0) {
        QString cifras;
        int exponente;
        CifrasSignificativas(x, cifras, exponente);
        const int corte = exponente + 1 + decimales;
        if (corte >= 15) {
            n = cifras + QString(corte - 15, '0');
        } else if (corte >= 0) {
            n = cifras.left(corte);
            if (cifras.at(corte) >= '5')
                n = Incrementar(n);
        }
    }
    if (n.size() <= decimales)
        n = QString(decimales - n.size() + 1, '0') + n;
    entera = n.left(n.size() - decimales);
    fraccion = n.right(decimales);
    int i = 0;
    while (i < entera.size() && entera[i] == '0')
        ++i;
    entera = entera.mid(i);
}

QString Agrupar(const QString& entera, QChar separador)
{
    QString r;
    const int n = entera.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += separador;
        r += entera[i];
    }
    return r;
}

// ---------- Patrones de número ----------

struct TokenNumero
{
    enum Tipo { Cero, Numeral, Punto, Literal, Exponente } tipo;
    QString texto;        // literal, o "E"/"e" del exponente
    bool expSiempre = false; // "E+" muestra siempre el signo
    int expMinimo = 1;
};

struct SeccionNumero
{
    std::vector<TokenNumero> tokens;
    bool miles = false;
    int escala = 0;
    bool porcentaje = false;
    bool cientifica = false;
};

SeccionNumero LeerSeccion(const QString& p)
{
    SeccionNumero s;
    bool punto = false, exponente = false;
    auto literal = [&s](const QString& t) {
        if (!s.tokens.empty() && s.tokens.back().tipo == TokenNumero::Literal)
            s.tokens.back().texto += t;
        else
            s.tokens.push_back({TokenNumero::Literal, t});
    };
    auto ultimoEsCifra = [&s]() {
        return !s.tokens.empty()
               && (s.tokens.back().tipo == TokenNumero::Cero || s.tokens.back().tipo == TokenNumero::Numeral);
    };
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == '"') {
            const int fin = p.indexOf('"', i + 1);
            literal(p.mid(i + 1, (fin < 0 ? p.size() : fin) - i - 1));
            i = fin < 0 ? p.size() : fin;
        } else if (c == '\\' || c == '*') {
            if (i + 1 < p.size())
                literal(QString(p[++i]));
        } else if (c == '_') {
            ++i;
        } else if (c == '0' || c == '#') {
            s.tokens.push_back({c == '0' ? TokenNumero::Cero : TokenNumero::Numeral, QString()});
        } else if (c == '.' && !punto && !exponente) {
            punto = true;
            s.tokens.push_back({TokenNumero::Punto, QString()});
        } else if (c == ',' && !punto && !exponente) {
            const QChar sig = i + 1 < p.size() ? p[i + 1] : QChar();
            if (sig == '0' || sig == '#') {
                if (ultimoEsCifra())
                    s.miles = true;
            } else if (ultimoEsCifra()) {
                ++s.escala;
            }
        } else if (c == '%') {
            s.porcentaje = true;
            literal(QStringLiteral("%"));
        } else if ((c == 'E' || c == 'e') && !exponente && i + 1 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-')) {
            exponente = true;
            s.cientifica = true;
            TokenNumero t{TokenNumero::Exponente, QString(c)};
            t.expSiempre = p[i + 1] == '+';
            ++i;
            // Las cifras que siguen son las del exponente.
            int ceros = 0;
            while (i + 1 < p.size() && (p[i + 1] == '0' || p[i + 1] == '#')) {
                if (p[i + 1] == '0')
                    ++ceros;
                ++i;
            }
            t.expMinimo = std::max(1, ceros);
            s.tokens.push_back(t);
        } else {
            literal(QString(c));
        }
    }
    return s;
}

QString AplicarSeccion(const SeccionNumero& s, double x)
{
    const ConfiguracionRegional& r = Regional();
    x = std::fabs(x);
    if (s.porcentaje)
        x *= 100;
    for (int i = 0; i < s.escala; ++i)
        x /= 1000;
    // Un valor infinito o indefinido no tiene cifras: desbordamiento, como VB.
    if (!std::isfinite(x))
        Err_Raise(6);

    int enteras = 0, decimales = 0, minEnteras = 0, minDecimales = 0;
    bool punto = false, primerCero = false;
    for (const auto& t : s.tokens) {
        if (t.tipo == TokenNumero::Punto)
            punto = true;
        else if (t.tipo == TokenNumero::Exponente)
            break;
        else if (t.tipo == TokenNumero::Cero || t.tipo == TokenNumero::Numeral) {
            if (!punto) {
                ++enteras;
                if (t.tipo == TokenNumero::Cero)
                    primerCero = true;
                if (primerCero)
                    ++minEnteras;
            } else {
                ++decimales;
                if (t.tipo == TokenNumero::Cero)
                    minDecimales = decimales;
            }
        }
    }

    QString entera, fraccion, textoExp;
    int exponente = 0;
    if (s.cientifica) {
        const int p = std::max(1, enteras);
        if (x != 0) {
            QString cifras;
            int e10;
            CifrasSignificativas(x, cifras, e10);
            const int sig = p + decimales;
            QString n = sig >= 15 ? cifras + QString(sig - 15, '0') : cifras.left(sig);
            exponente = e10 - (p - 1);
            if (sig < 15 && cifras.at(sig) >= '5') {
                n = Incrementar(n);
                if (n.size() > sig) {
                    n.chop(1);
                    ++exponente;
                }
            }
            entera = n.left(p);
            fraccion = n.mid(p);
        } else {
            entera = QString(p, '0');
            fraccion = QString(decimales, '0');
        }
        int i = 0;
        while (i < entera.size() && entera[i] == '0')
            ++i;
        entera = entera.mid(i);
    } else {
        Redondear(x, decimales, entera, fraccion);
    }
    if (entera.size() < minEnteras)
        entera = QString(minEnteras - entera.size(), '0') + entera;
    while (fraccion.size() > minDecimales && fraccion.endsWith('0'))
        fraccion.chop(1);
    if (s.miles)
        entera = Agrupar(entera, r.separadorMiles);

    QString salida;
    int lugarEntero = 0;    // marcadores enteros ya recorridos
    int lugarDecimal = 0;
    punto = false;
    const int sobrantes = s.miles ? 0 : std::max(0, static_cast<int>(entera.size()) - enteras);
    for (const auto& t : s.tokens) {
        switch (t.tipo) {
        case TokenNumero::Literal:
            salida += t.texto;
            break;
        case TokenNumero::Punto:
            if (enteras == 0)
                salida += entera;
            punto = true;
            salida += r.separadorDecimal;
            break;
        case TokenNumero::Cero:
        case TokenNumero::Numeral:
            if (!punto) {
                if (s.miles) {
                    if (lugarEntero == 0)
                        salida += entera;
                } else {
                    if (lugarEntero == 0)
                        salida += entera.left(sobrantes);
                    // el marcador k desde la derecha toma la cifra k desde la derecha
                    const int k = enteras - 1 - lugarEntero;
                    const int pos = static_cast<int>(entera.size()) - 1 - k;
                    if (pos >= sobrantes && pos >= 0)
                        salida += entera[pos];
                }
                ++lugarEntero;
            } else {
                if (lugarDecimal < fraccion.size())
                    salida += fraccion[lugarDecimal];
                ++lugarDecimal;
            }
            break;
        case TokenNumero::Exponente: {
            salida += t.texto;
            if (exponente < 0)
                salida += '-';
            else if (t.expSiempre)
                salida += '+';
            salida += QString::number(std::abs(exponente)).rightJustified(t.expMinimo, '0');
            punto = true;
            break;
        }
        }
    }
    return salida;
}

QStringList Secciones(const QString& patron)
{
    QStringList r;
    QString actual;
    for (int i = 0; i < patron.size(); ++i) {
        const QChar c = patron[i];
        if (c == '"') {
            const int fin = patron.indexOf('"', i + 1);
            const int hasta = fin < 0 ? patron.size() - 1 : fin;
            actual += patron.mid(i, hasta - i + 1);
            i = hasta;
        } else if (c == '\\' && i + 1 < patron.size()) {
            actual += c;
            actual += patron[++i];
        } else if (c == ';') {
            r << actual;
            actual.clear();
        } else {
            actual += c;
        }
    }
    r << actual;
    return r;
}

QString FormatoNumero(double x, const QString& patron)
{
    const QStringList secciones = Secciones(patron);
    auto seccion = [&secciones](int i) {
        return (i < secciones.size() && !secciones[i].isEmpty()) ? secciones[i] : secciones[0];
    };
    if (x == 0 && secciones.size() >= 3 && !secciones[2].isEmpty())
        return AplicarSeccion(LeerSeccion(secciones[2]), 0);
    if (x < 0 && secciones.size() >= 2 && !secciones[1].isEmpty())
        return AplicarSeccion(LeerSeccion(secciones[1]), x);
    const QString t = AplicarSeccion(LeerSeccion(seccion(0)), x);
    return x < 0 ? QStringLiteral("-") + t : t;
}

// ---------- Patrones de fecha ----------

bool EmpiezaCon(const QString& p, int i, const char* texto, Qt::CaseSensitivity cs = Qt::CaseInsensitive)
{
    const QString t = QString::fromLatin1(texto);
    return p.mid(i, t.size()).compare(t, cs) == 0;
}

QString FormatoFecha(double ole, const QString& patron);

QString FechaLarga(double ole)
{
    return FormatoFecha(ole, QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy"));
}

QString FormatoFecha(double ole, const QString& p)
{
    QDate f;
    int h, mi, s;
    DescomponerFecha(ole, f, h, mi, s);
    // Con AM/PM la hora va de 1 a 12.
    bool doceHoras = false;
    for (int i = 0; i < p.size(); ++i) {
        if (p[i] == '"') {
            const int fin = p.indexOf('"', i + 1);
            i = fin < 0 ? p.size() : fin;
        } else if (p[i] == '\\') {
            ++i;
        } else if (EmpiezaCon(p, i, "AM/PM") || EmpiezaCon(p, i, "A/P") || EmpiezaCon(p, i, "AMPM")) {
            doceHoras = true;
        }
    }
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    const int hora = doceHoras ? h12 : h;

    QString r;
    bool trasHora = false;
    auto dos = [](int n) { return QString::number(n).rightJustified(2, '0'); };
    for (int i = 0; i < p.size();) {
        const QChar c = p[i];
        const QChar cl = c.toLower();
        int n = 1;
        while (i + n < p.size() && p[i + n].toLower() == cl)
            ++n;
        if (c == '"') {
            const int fin = p.indexOf('"', i + 1);
            r += p.mid(i + 1, (fin < 0 ? p.size() : fin) - i - 1);
            i = fin < 0 ? p.size() : fin + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < p.size())
                r += p[i + 1];
            i += 2;
            continue;
        }
        if (EmpiezaCon(p, i, "AM/PM")) {
            const bool mayus = p[i].isUpper();
            r += h < 12 ? (mayus ? "AM" : "am") : (mayus ? "PM" : "pm");
            i += 5;
            continue;
        }
        if (EmpiezaCon(p, i, "A/P")) {
            const bool mayus = p[i].isUpper();
            r += h < 12 ? (mayus ? "A" : "a") : (mayus ? "P" : "p");
            i += 3;
            continue;
        }
        if (EmpiezaCon(p, i, "AMPM")) {
            r += h < 12 ? QStringLiteral("a.m.") : QStringLiteral("p.m.");
            i += 4;
            continue;
        }
        bool esHora = false;
        if (cl == 'd') {
            if (n == 1)
                r += QString::number(f.day());
            else if (n == 2)
                r += dos(f.day());
            else if (n == 3)
                r += WeekdayName(Weekday(Variant::FromDate(ole)), true);
            else if (n == 4)
                r += WeekdayName(Weekday(Variant::FromDate(ole)), false);
            else if (n == 5)
                r += FormatoFecha(ole, Regional().fechaCorta);
            else
                r += FechaLarga(ole);
            n = std::min(n, 6);
        } else if (cl == 'w') {
            n = std::min(n, 2);
            r += QString::number(n == 1 ? Weekday(Variant::FromDate(ole))
                                        : DatePart(QStringLiteral("ww"), Variant::FromDate(ole)));
        } else if (cl == 'm') {
            n = std::min(n, 4);
            if (n <= 2 && trasHora)
                r += n == 1 ? QString::number(mi) : dos(mi);
            else if (n == 1)
                r += QString::number(f.month());
            else if (n == 2)
                r += dos(f.month());
            else
                r += MonthName(f.month(), n == 3);
        } else if (cl == 'q') {
            n = 1;
            r += QString::number((f.month() - 1) / 3 + 1);
        } else if (cl == 'y') {
            if (n >= 4) {
                n = 4;
                r += QString::number(f.year()).rightJustified(4, '0');
            } else if (n >= 2) {
                n = 2;
                r += dos(f.year() % 100);
            } else {
                r += QString::number(f.dayOfYear());
            }
        } else if (cl == 'h') {
            n = std::min(n, 2);
            r += n == 1 ? QString::number(hora) : dos(hora);
            esHora = true;
        } else if (cl == 'n') {
            n = std::min(n, 2);
            r += n == 1 ? QString::number(mi) : dos(mi);
        } else if (cl == 's') {
            n = std::min(n, 2);
            r += n == 1 ? QString::number(s) : dos(s);
        } else if (cl == 't' && n >= 5) {
            n = 5;
            r += FormatoFecha(ole, Regional().formatoHora);
        } else if (cl == 'c') {
            n = 1;
            r += Variant::FromDate(ole).toString();
        } else if (c == '/') {
            n = 1;
            r += interno::SeparadorFecha();
            i += 1;
            continue; // no corta la regla de los minutos
        } else if (c == ':') {
            n = 1;
            r += interno::SeparadorHora();
            i += 1;
            continue;
        } else {
            r += p.mid(i, n);
            i += n;
            continue;
        }
        trasHora = esHora;
        i += n;
    }
    return r;
}

// ---------- Patrones de texto ----------

QString FormatoTexto(const QString& valor, const QString& p)
{
    bool izquierda = false, mayus = false, minus = false;
    int marcadores = 0;
    for (QChar c : p) {
        if (c == '!')
            izquierda = true;
        else if (c == '>')
            mayus = true;
        else if (c == '<')
            minus = true;
        else if (c == '@' || c == '&')
            ++marcadores;
    }
    QString v = mayus ? valor.toUpper() : (minus ? valor.toLower() : valor);
    // Reparte los caracteres entre los marcadores; lo que sobra va al principio (o al final con "!").
    const int sobra = std::max(0, static_cast<int>(v.size()) - marcadores);
    const int faltan = std::max(0, marcadores - static_cast<int>(v.size()));
    QString r;
    int k = 0; // marcador actual
    int pos = izquierda ? 0 : sobra;
    if (!izquierda)
        r += v.left(sobra);
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == '@' || c == '&') {
            const bool vacio = izquierda ? (k >= marcadores - faltan) : (k < faltan);
            if (vacio) {
                if (c == '@')
                    r += ' ';
            } else {
                r += v[pos++];
            }
            ++k;
        } else if (c == '!' || c == '<' || c == '>') {
        } else if (c == '\\' && i + 1 < p.size()) {
            r += p[++i];
        } else if (c == '"') {
            const int fin = p.indexOf('"', i + 1);
            r += p.mid(i + 1, (fin < 0 ? p.size() : fin) - i - 1);
            i = fin < 0 ? p.size() : fin;
        } else {
            r += c;
        }
    }
    if (izquierda)
        r += v.mid(pos);
    return r;
}

enum class Clase { Numero, Fecha, Texto };

Clase ClaseDePatron(const QString& p)
{
    bool fecha = false, texto = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == '"') {
            const int fin = p.indexOf('"', i + 1);
            i = fin < 0 ? p.size() : fin;
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '0' || c == '#')
            return Clase::Numero;
        const QChar l = c.toLower();
        if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's' || l == 'w' || l == 'q'
            || l == 'c' || l == 't' || EmpiezaCon(p, i, "AM/PM") || EmpiezaCon(p, i, "A/P"))
            fecha = true;
        if (c == '@' || c == '&' || c == '<' || c == '>' || c == '!')
            texto = true;
    }
    if (texto)
        return Clase::Texto;
    return fecha ? Clase::Fecha : Clase::Numero;
}

QString ConNombre(const Variant& v, const QString& nombre, bool& hecho)
{
    hecho = true;
    const QString n = nombre.trimmed().toLower();
    const ConfiguracionRegional& r = Regional();
    auto numero = [&v](const QString& patron) { return Format(v, patron); };
    auto verdad = [&v]() {
        double d = 0;
        if (v.type() == vbString && !LeerNumeroRegional(v.toString(), d))
            return std::optional<bool>();
        return std::optional<bool>(v.toDouble() != 0);
    };
    if (n == QLatin1String("general number")) {
        double d = 0;
        if (v.type() == vbString && !LeerNumeroRegional(v.toString(), d))
            return v.toString();
        return TextoDeDouble(v.type() == vbString ? d : v.toDouble());
    }
    if (n == QLatin1String("fixed"))
        return numero(QStringLiteral("0.00"));
    if (n == QLatin1String("standard"))
        return numero(QStringLiteral("#,##0.00"));
    if (n == QLatin1String("percent"))
        return numero(QStringLiteral("0.00%"));
    if (n == QLatin1String("scientific"))
        return numero(QStringLiteral("0.00E+00"));
    if (n == QLatin1String("yes/no") || n == QLatin1String("true/false") || n == QLatin1String("on/off")) {
        const auto b = verdad();
        if (!b)
            return v.toString();
        if (n == QLatin1String("yes/no"))
            return *b ? QStringLiteral("Sí") : QStringLiteral("No");
        if (n == QLatin1String("true/false"))
            return *b ? r.textoVerdadero : r.textoFalso;
        return *b ? QStringLiteral("Activado") : QStringLiteral("Desactivado");
    }
    if (n == QLatin1String("general date"))
        return Format(v, QStringLiteral("c"));
    if (n == QLatin1String("long date"))
        return Format(v, QStringLiteral("dddddd"));
    if (n == QLatin1String("medium date"))
        return Format(v, QStringLiteral("dd-mmm-yy"));
    if (n == QLatin1String("short date"))
        return Format(v, r.fechaCorta);
    if (n == QLatin1String("long time"))
        return Format(v, r.formatoHora);
    if (n == QLatin1String("medium time"))
        return Format(v, QStringLiteral("hh:mm AMPM"));
    if (n == QLatin1String("short time"))
        return Format(v, QStringLiteral("hh:mm"));
    hecho = false;
    return {};
}

} // namespace

QString Format(const Variant& valor, const QString& patron)
{
    if (valor.isNull())
        return {};
    if (patron.isEmpty())
        return valor.toString();
    bool hecho = false;
    const QString nombrado = ConNombre(valor, patron, hecho);
    if (hecho)
        return nombrado;

    switch (ClaseDePatron(patron)) {
    case Clase::Texto:
        return FormatoTexto(valor.toString(), patron);
    case Clase::Fecha: {
        double ole = 0;
        if (valor.type() == vbString) {
            if (!LeerFechaRegional(valor.toString(), ole) && !LeerNumeroRegional(valor.toString(), ole))
                return valor.toString();
        } else if (valor.isObject()) {
            Err_Raise(13);
        } else {
            ole = valor.toDouble();
        }
        if (!interno::EnRangoOle(ole))
            Err_Raise(5);
        return FormatoFecha(ole, patron);
    }
    case Clase::Numero: {
        double x = 0;
        if (valor.type() == vbString) {
            if (!LeerNumeroRegional(valor.toString(), x))
                return valor.toString();
        } else if (valor.isObject()) {
            Err_Raise(13);
        } else {
            x = valor.toDouble();
        }
        return FormatoNumero(x, patron);
    }
    }
    return {};
}

QString Format(const QDateTime& fechaHora, const QString& patron)
{
    return Format(Variant::FromDate(fechaHora), patron);
}

} // namespace vb
