#include "platform/ado/sqlite/FuncionesSQL.h"

#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace ado::sqlite {

namespace {

// ---------------------------------------------------------------- reloj

QMutex& MutexReloj()
{
    static QMutex m;
    return m;
}

std::function<QDateTime()>& Reloj()
{
    static std::function<QDateTime()> r;
    return r;
}

QDateTime Ahora()
{
    QMutexLocker bloqueo(&MutexReloj());
    if (Reloj())
        return Reloj()();
    return QDateTime::currentDateTime();
}

// ---------------------------------------------------------------- valores

QString TextoDe(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

bool EsNulo(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

bool EsNumero(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

void DevolverTexto(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void DevolverError(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

// Texto de un número como lo escribe la conversión a varchar.
QString TextoDeNumero(double d)
{
    if (std::isfinite(d) && std::fabs(d) < 1e15 && d == std::trunc(d))
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

QString TextoDeValor(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return TextoDeNumero(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return QString::fromLatin1(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        return TextoDe(v);
    }
}

// Número escrito en un texto (punto decimal, signo y exponente opcionales).
std::optional<double> LeerNumero(const QString& texto)
{
    const QString t = texto.trimmed();
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

std::optional<qint64> LeerEntero(const QString& texto)
{
    const QString t = texto.trimmed();
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+$"));
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// Redondeo alejándose del cero, a `decimales` (negativos: decenas, centenas...).
double Redondear(double x, int decimales, bool truncar = false)
{
    const double p = std::pow(10.0, decimales);
    double y = x * p;
    if (truncar)
        y = std::trunc(y);
    else
        y = std::round(y + std::copysign(std::fabs(y) * 1e-13, y));
    return y / p;
}

// ---------------------------------------------------------------- fechas

// Una fecha de la base no tiene zona: se guarda como valores de calendario (en UTC, que no
// tiene cambios de hora ni pide la zona del equipo en cada fila).
QDateTime FechaSinZona(const QDate& fecha, const QTime& hora)
{
    return QDateTime(fecha, hora, Qt::UTC);
}

const QDateTime& Base1900()
{
    static const QDateTime b = FechaSinZona(QDate(1900, 1, 1), QTime(0, 0, 0));
    return b;
}

int AnioDeDosCifras(int a)
{
    return a < 50 ? 2000 + a : 1900 + a;
}

// Hora opcional tras una fecha: " hh:mm[:ss[.fff]] [AM|PM]".
bool LeerHora(const QString& texto, QTime* hora)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        *hora = QTime(0, 0, 0);
        return true;
    }
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:[.:](\\d{1,7}))?)?\\s*([AaPp][Mm])?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return false;
    int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    int ms = 0;
    if (!m.captured(4).isEmpty())
        ms = (m.captured(4) + QStringLiteral("00")).left(3).toInt();
    const QString ampm = m.captured(5).toUpper();
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12)
            return false;
        if (ampm == u"PM" && h < 12)
            h += 12;
        if (ampm == u"AM" && h == 12)
            h = 0;
    }
    *hora = QTime(h, mi, s, ms);
    return hora->isValid();
}

// Con la forma de una fecha pero sin día válido (31/11, mes 13, antes de 1753) pone
// `fueraDeRango`: el servidor da otro error que para un texto que no es fecha.
QDateTime ArmarFecha(int a, int m, int d, const QString& resto, bool* fueraDeRango)
{
    QTime hora;
    if (!LeerHora(resto, &hora))
        return {};
    const QDate fecha(a, m, d);
    if (!fecha.isValid() || a < 1753 || a > 9999) {
        if (fueraDeRango)
            *fueraDeRango = true;
        return {};
    }
    return FechaSinZona(fecha, hora);
}

} // namespace

QDateTime LeerFechaSQL(const QString& texto, const QString& orden, bool compacta, bool* fueraDeRango)
{
    if (fueraDeRango)
        *fueraDeRango = false;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    // ISO: año primero, con "-", "/" o "."; la hora tras un blanco o una T.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})(?:(?:T|\\s+)(.*))?$"));
    auto m = iso.match(t);
    if (m.hasMatch())
        return ArmarFecha(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5),
                          fueraDeRango);
    if (compacta) {
        static const QRegularExpression compactaRe(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?:\\s+(.*))?$"));
        m = compactaRe.match(t);
        if (m.hasMatch())
            return ArmarFecha(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4),
                              fueraDeRango);
    }
    // Numérica en el orden de DATEFORMAT.
    static const QRegularExpression numerica(
        QStringLiteral("^(\\d{1,4})([-/.])(\\d{1,4})\\2(\\d{1,4})(?:\\s+(.*))?$"));
    m = numerica.match(t);
    if (m.hasMatch()) {
        const QString o = orden.toLower();
        const int partes[3] = {m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
        const int largos[3] = {int(m.captured(1).size()), int(m.captured(3).size()), int(m.captured(4).size())};
        int a = -1, me = -1, d = -1, largoAnio = 0;
        for (int k = 0; k < 3 && k < o.size(); ++k) {
            if (o[k] == u'y') {
                a = partes[k];
                largoAnio = largos[k];
            } else if (o[k] == u'm') {
                me = partes[k];
            } else if (o[k] == u'd') {
                d = partes[k];
            }
        }
        if (a < 0 || me < 0 || d < 0)
            return {};
        if (largoAnio <= 2)
            a = AnioDeDosCifras(a);
        else if (largoAnio == 3)
            return {};
        return ArmarFecha(a, me, d, m.captured(5), fueraDeRango);
    }
    // Solo la hora.
    QTime hora;
    if (t.contains(u':') && LeerHora(t, &hora))
        return FechaSinZona(Base1900().date(), hora);
    return {};
}

QString TextoFechaSQL(const QDateTime& fecha)
{
    return fecha.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// Fecha de un valor de SQLite: texto con fecha, o número de días desde 1900-01-01.
QDateTime FechaDe(sqlite3_value* v, bool* fueraDeRango = nullptr)
{
    if (fueraDeRango)
        *fueraDeRango = false;
    if (EsNumero(v)) {
        const double dias = sqlite3_value_double(v);
        return Base1900().addMSecs(qint64(std::llround(dias * 86400000.0)));
    }
    return LeerFechaSQL(TextoDe(v), QStringLiteral("dmy"), true, fueraDeRango);
}

// El error del servidor para un texto que no se pudo leer como fecha.
QString ErrorDeFecha(bool fueraDeRango)
{
    return QString::fromUtf8(fueraDeRango ? kErrorFechaFueraDeRango : kErrorFechaInvalida);
}

// Toma un argumento de fecha; false (con el error ya puesto) si no lo es.
bool ArgumentoFecha(sqlite3_context* ctx, sqlite3_value* v, QDateTime* f)
{
    bool fueraDeRango = false;
    *f = FechaDe(v, &fueraDeRango);
    if (!f->isValid()) {
        DevolverError(ctx, ErrorDeFecha(fueraDeRango));
        return false;
    }
    return true;
}

enum class Parte { Anio, Trimestre, Mes, DiaDelAnio, Dia, Semana, DiaSemana, Hora, Minuto, Segundo, Milisegundo, SemanaIso, Ninguna };

Parte LeerParte(const QString& texto)
{
    const QString p = texto.trimmed().toLower();
    static const QList<QPair<QStringList, Parte>> tabla = {
        {{"year", "yy", "yyyy"}, Parte::Anio},
        {{"quarter", "qq", "q"}, Parte::Trimestre},
        {{"month", "mm", "m"}, Parte::Mes},
        {{"dayofyear", "dy", "y"}, Parte::DiaDelAnio},
        {{"day", "dd", "d"}, Parte::Dia},
        {{"week", "wk", "ww"}, Parte::Semana},
        {{"weekday", "dw", "w"}, Parte::DiaSemana},
        {{"hour", "hh"}, Parte::Hora},
        {{"minute", "mi", "n"}, Parte::Minuto},
        {{"second", "ss", "s"}, Parte::Segundo},
        {{"millisecond", "ms"}, Parte::Milisegundo},
        {{"iso_week", "isowk", "isoww"}, Parte::SemanaIso},
    };
    for (const auto& [nombres, parte] : tabla)
        if (nombres.contains(p))
            return parte;
    return Parte::Ninguna;
}

bool ArgumentoParte(sqlite3_context* ctx, sqlite3_value* v, const char* funcion, Parte* parte)
{
    const QString texto = TextoDe(v);
    *parte = LeerParte(texto);
    if (*parte == Parte::Ninguna) {
        DevolverError(ctx, QStringLiteral("'%1' no es una opción de %2 reconocida.").arg(texto, QLatin1String(funcion)));
        return false;
    }
    return true;
}

QDateTime SumarMeses(const QDateTime& f, qint64 meses)
{
    return FechaSinZona(f.date().addMonths(int(meses)), f.time());
}

// Días desde el domingo 1899-12-31: base de las semanas de DATEDIFF.
qint64 DiasDesdeDomingo(const QDate& d)
{
    return QDate(1899, 12, 31).daysTo(d);
}

qint64 FloorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// ---------------------------------------------------------------- funciones

void FnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    DevolverTexto(ctx, TextoFechaSQL(Ahora()));
}

void FnGetUtcDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    DevolverTexto(ctx, TextoFechaSQL(Ahora().toUTC()));
}

void FnLen(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]))
        return sqlite3_result_null(ctx);
    QString s = TextoDeValor(a[0]);
    int n = int(s.size());
    while (n > 0 && s[n - 1] == u' ')
        --n;
    sqlite3_result_int64(ctx, n);
}

void FnDataLength(sqlite3_context* ctx, int, sqlite3_value** a)
{
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: {
        const qint64 n = sqlite3_value_int64(a[0]);
        return sqlite3_result_int(ctx, (n >= INT32_MIN && n <= INT32_MAX) ? 4 : 8);
    }
    case SQLITE_FLOAT:
        return sqlite3_result_int(ctx, 8);
    case SQLITE_BLOB:
        return sqlite3_result_int(ctx, sqlite3_value_bytes(a[0]));
    default:
        // Un byte por carácter, como un varchar en la página de códigos del sistema.
        return sqlite3_result_int64(ctx, TextoDe(a[0]).size());
    }
}

void FnCharIndex(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    if (EsNulo(a[0]) || EsNulo(a[1]) || (n > 2 && EsNulo(a[2])))
        return sqlite3_result_null(ctx);
    const QString buscado = TextoDeValor(a[0]);
    const QString texto = TextoDeValor(a[1]);
    qint64 desde = n > 2 ? sqlite3_value_int64(a[2]) : 1;
    if (desde < 1)
        desde = 1;
    if (buscado.isEmpty() || desde > texto.size())
        return sqlite3_result_int(ctx, 0);
    const qsizetype p = texto.indexOf(buscado, desde - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, p < 0 ? 0 : p + 1);
}

void FnIzquierdaDerecha(sqlite3_context* ctx, sqlite3_value** a, bool izquierda)
{
    if (EsNulo(a[0]) || EsNulo(a[1]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(a[1]);
    if (n < 0)
        return DevolverError(ctx, QStringLiteral("Se pasó un parámetro de longitud no válido a la función %1.")
                                      .arg(izquierda ? QStringLiteral("left") : QStringLiteral("right")));
    const QString s = TextoDeValor(a[0]);
    DevolverTexto(ctx, izquierda ? s.left(n) : s.right(n));
}

void FnLeft(sqlite3_context* ctx, int, sqlite3_value** a) { FnIzquierdaDerecha(ctx, a, true); }
void FnRight(sqlite3_context* ctx, int, sqlite3_value** a) { FnIzquierdaDerecha(ctx, a, false); }

void FnSubstring(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]) || EsNulo(a[1]) || EsNulo(a[2]))
        return sqlite3_result_null(ctx);
    const qint64 inicio = sqlite3_value_int64(a[1]);
    const qint64 largo = sqlite3_value_int64(a[2]);
    if (largo < 0)
        return DevolverError(ctx, QStringLiteral("Se pasó un parámetro de longitud no válido a la función substring."));
    const QString s = TextoDeValor(a[0]);
    const qint64 desde = std::max<qint64>(inicio, 1);
    const qint64 hasta = std::min<qint64>(inicio + largo, s.size() + 1); // excluido
    if (hasta <= desde)
        return DevolverTexto(ctx, QString());
    DevolverTexto(ctx, s.mid(desde - 1, hasta - desde));
}

void FnReplicate(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]) || EsNulo(a[1]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(a[1]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    DevolverTexto(ctx, TextoDeValor(a[0]).repeated(n));
}

void FnSpace(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]) || sqlite3_value_int64(a[0]) < 0)
        return sqlite3_result_null(ctx);
    DevolverTexto(ctx, QString(sqlite3_value_int64(a[0]), u' '));
}

void FnStr(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    for (int k = 0; k < n; ++k)
        if (EsNulo(a[k]))
            return sqlite3_result_null(ctx);
    const double x = sqlite3_value_double(a[0]);
    const int largo = n > 1 ? sqlite3_value_int(a[1]) : 10;
    int decimales = n > 2 ? std::clamp(sqlite3_value_int(a[2]), 0, 16) : 0;
    if (largo <= 0)
        return sqlite3_result_null(ctx);
    QString s = QString::number(Redondear(x, decimales), 'f', decimales);
    while (s.size() > largo && decimales > 0) {
        --decimales;
        s = QString::number(Redondear(x, decimales), 'f', decimales);
    }
    if (s.size() > largo)
        s = QString(largo, u'*');
    DevolverTexto(ctx, s.rightJustified(largo, u' '));
}

void FnStuff(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]) || EsNulo(a[1]) || EsNulo(a[2]))
        return sqlite3_result_null(ctx);
    QString s = TextoDeValor(a[0]);
    const qint64 inicio = sqlite3_value_int64(a[1]);
    const qint64 largo = sqlite3_value_int64(a[2]);
    if (inicio < 1 || inicio > s.size() || largo < 0)
        return sqlite3_result_null(ctx);
    s.replace(inicio - 1, largo, EsNulo(a[3]) ? QString() : TextoDeValor(a[3]));
    DevolverTexto(ctx, s);
}

void FnReverse(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]))
        return sqlite3_result_null(ctx);
    QString s = TextoDeValor(a[0]);
    std::reverse(s.begin(), s.end());
    DevolverTexto(ctx, s);
}

void FnAscii(sqlite3_context* ctx, int, sqlite3_value** a)
{
    const QString s = EsNulo(a[0]) ? QString() : TextoDeValor(a[0]);
    if (s.isEmpty())
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, s[0].unicode());
}

void FnConcat(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    QString r;
    for (int k = 0; k < n; ++k)
        if (!EsNulo(a[k]))
            r += TextoDeValor(a[k]);
    DevolverTexto(ctx, r);
}

void FnUpper(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]))
        return sqlite3_result_null(ctx);
    DevolverTexto(ctx, TextoDeValor(a[0]).toUpper());
}

void FnLower(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]))
        return sqlite3_result_null(ctx);
    DevolverTexto(ctx, TextoDeValor(a[0]).toLower());
}

void FnReplace(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]) || EsNulo(a[1]) || EsNulo(a[2]))
        return sqlite3_result_null(ctx);
    QString s = TextoDeValor(a[0]);
    const QString buscado = TextoDeValor(a[1]);
    if (!buscado.isEmpty())
        s.replace(buscado, TextoDeValor(a[2]), Qt::CaseInsensitive);
    DevolverTexto(ctx, s);
}

void FnRound(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    if (EsNulo(a[0]) || EsNulo(a[1]))
        return sqlite3_result_null(ctx);
    const int decimales = sqlite3_value_int(a[1]);
    const bool truncar = n > 2 && !EsNulo(a[2]) && sqlite3_value_int(a[2]) != 0;
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) {
        const qint64 x = sqlite3_value_int64(a[0]);
        if (decimales >= 0)
            return sqlite3_result_int64(ctx, x);
        return sqlite3_result_int64(ctx, qint64(Redondear(double(x), decimales, truncar)));
    }
    std::optional<double> x = EsNumero(a[0]) ? std::optional<double>(sqlite3_value_double(a[0]))
                                            : LeerNumero(TextoDe(a[0]));
    if (!x)
        return DevolverError(ctx, QStringLiteral("Error al convertir el tipo de datos varchar a float."));
    sqlite3_result_double(ctx, Redondear(*x, decimales, truncar));
}

void FnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]))
        return sqlite3_result_int(ctx, 0);
    if (EsNumero(a[0]))
        return sqlite3_result_int(ctx, 1);
    QString t = TextoDe(a[0]).trimmed();
    if (t.startsWith(u'$'))
        t.remove(0, 1);
    t.remove(u',');
    sqlite3_result_int(ctx, LeerNumero(t) ? 1 : 0);
}

void FnIsDate(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]) || EsNumero(a[0]))
        return sqlite3_result_int(ctx, 0);
    sqlite3_result_int(ctx, LeerFechaSQL(TextoDe(a[0])).isValid() ? 1 : 0);
}

void FnNewId(sqlite3_context* ctx, int, sqlite3_value**)
{
    DevolverTexto(ctx, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

void FnHostName(sqlite3_context* ctx, int, sqlite3_value**)
{
    DevolverTexto(ctx, QSysInfo::machineHostName());
}

void FnAnioMesDia(sqlite3_context* ctx, sqlite3_value** a, int cual)
{
    if (EsNulo(a[0]))
        return sqlite3_result_null(ctx);
    QDateTime f;
    if (!ArgumentoFecha(ctx, a[0], &f))
        return;
    sqlite3_result_int(ctx, cual == 0 ? f.date().year() : cual == 1 ? f.date().month() : f.date().day());
}

void FnYear(sqlite3_context* ctx, int, sqlite3_value** a) { FnAnioMesDia(ctx, a, 0); }
void FnMonth(sqlite3_context* ctx, int, sqlite3_value** a) { FnAnioMesDia(ctx, a, 1); }
void FnDay(sqlite3_context* ctx, int, sqlite3_value** a) { FnAnioMesDia(ctx, a, 2); }

void FnDateAdd(sqlite3_context* ctx, int, sqlite3_value** a)
{
    Parte parte;
    if (!ArgumentoParte(ctx, a[0], "dateadd", &parte))
        return;
    if (EsNulo(a[1]) || EsNulo(a[2]))
        return sqlite3_result_null(ctx);
    QDateTime f;
    if (!ArgumentoFecha(ctx, a[2], &f))
        return;
    const qint64 n = qint64(std::trunc(sqlite3_value_double(a[1])));
    QDateTime r;
    switch (parte) {
    case Parte::Anio: r = SumarMeses(f, n * 12); break;
    case Parte::Trimestre: r = SumarMeses(f, n * 3); break;
    case Parte::Mes: r = SumarMeses(f, n); break;
    case Parte::DiaDelAnio:
    case Parte::Dia:
    case Parte::DiaSemana: r = f.addDays(n); break;
    case Parte::Semana:
    case Parte::SemanaIso: r = f.addDays(n * 7); break;
    case Parte::Hora: r = f.addSecs(n * 3600); break;
    case Parte::Minuto: r = f.addSecs(n * 60); break;
    case Parte::Segundo: r = f.addSecs(n); break;
    case Parte::Milisegundo: r = f.addMSecs(n); break;
    case Parte::Ninguna: break;
    }
    if (!r.isValid() || r.date().year() < 1753 || r.date().year() > 9999)
        return DevolverError(ctx, QStringLiteral("Desbordamiento al sumar un valor a una columna de tipo datetime."));
    DevolverTexto(ctx, TextoFechaSQL(r));
}

void FnDateDiff(sqlite3_context* ctx, int, sqlite3_value** a)
{
    Parte parte;
    if (!ArgumentoParte(ctx, a[0], "datediff", &parte))
        return;
    if (EsNulo(a[1]) || EsNulo(a[2]))
        return sqlite3_result_null(ctx);
    QDateTime f1, f2;
    if (!ArgumentoFecha(ctx, a[1], &f1) || !ArgumentoFecha(ctx, a[2], &f2))
        return;
    const QDate d1 = f1.date(), d2 = f2.date();
    const qint64 dias = d1.daysTo(d2);
    const qint64 ms1 = f1.time().msecsSinceStartOfDay(), ms2 = f2.time().msecsSinceStartOfDay();
    qint64 r = 0;
    switch (parte) {
    case Parte::Anio: r = d2.year() - d1.year(); break;
    case Parte::Trimestre:
        r = (d2.year() * 4 + (d2.month() - 1) / 3) - (d1.year() * 4 + (d1.month() - 1) / 3);
        break;
    case Parte::Mes: r = (d2.year() * 12 + d2.month()) - (d1.year() * 12 + d1.month()); break;
    case Parte::DiaDelAnio:
    case Parte::Dia:
    case Parte::DiaSemana: r = dias; break;
    case Parte::Semana:
    case Parte::SemanaIso: r = FloorDiv(DiasDesdeDomingo(d2), 7) - FloorDiv(DiasDesdeDomingo(d1), 7); break;
    case Parte::Hora: r = dias * 24 + (ms2 / 3600000 - ms1 / 3600000); break;
    case Parte::Minuto: r = dias * 1440 + (ms2 / 60000 - ms1 / 60000); break;
    case Parte::Segundo: r = dias * 86400 + (ms2 / 1000 - ms1 / 1000); break;
    case Parte::Milisegundo: r = dias * 86400000 + (ms2 - ms1); break;
    case Parte::Ninguna: break;
    }
    sqlite3_result_int64(ctx, r);
}

void FnDatePart(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    Parte parte;
    if (!ArgumentoParte(ctx, a[0], "datepart", &parte))
        return;
    if (EsNulo(a[1]))
        return sqlite3_result_null(ctx);
    QDateTime f;
    if (!ArgumentoFecha(ctx, a[1], &f))
        return;
    // Primer día de la semana (SET DATEFIRST): 1 lunes ... 7 domingo.
    const int primerDia = (n > 2 && !EsNulo(a[2])) ? std::clamp(sqlite3_value_int(a[2]), 1, 7) : 1;
    const QDate d = f.date();
    int r = 0;
    switch (parte) {
    case Parte::Anio: r = d.year(); break;
    case Parte::Trimestre: r = (d.month() - 1) / 3 + 1; break;
    case Parte::Mes: r = d.month(); break;
    case Parte::DiaDelAnio: r = d.dayOfYear(); break;
    case Parte::Dia: r = d.day(); break;
    case Parte::DiaSemana: r = ((d.dayOfWeek() - primerDia + 7) % 7) + 1; break;
    case Parte::Semana: {
        const QDate enero(d.year(), 1, 1);
        const int desfase = ((enero.dayOfWeek() - primerDia + 7) % 7); // días de la semana 1 antes del 1/1
        r = (enero.daysTo(d) + desfase) / 7 + 1;
        break;
    }
    case Parte::SemanaIso: r = d.weekNumber(); break;
    case Parte::Hora: r = f.time().hour(); break;
    case Parte::Minuto: r = f.time().minute(); break;
    case Parte::Segundo: r = f.time().second(); break;
    case Parte::Milisegundo: r = f.time().msec(); break;
    case Parte::Ninguna: break;
    }
    sqlite3_result_int(ctx, r);
}

// ---------------------------------------------------------------- CONVERT

// Fecha ISO guardada como texto (la forma que escribe la base embebida).
std::optional<QDateTime> FechaIso(sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return std::nullopt;
    const QString t = TextoDe(v);
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-')
        return std::nullopt;
    const QDateTime f = LeerFechaSQL(t, QStringLiteral("ymd"), false);
    if (!f.isValid())
        return std::nullopt;
    return f;
}


QString NombreTipoOrigen(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QStringLiteral("int");
    case SQLITE_FLOAT: return QStringLiteral("float");
    default: return QStringLiteral("varchar");
    }
}

// Fecha en texto según el estilo de CONVERT; vacío si el estilo no se conoce.
QString FechaConEstilo(const QDateTime& f, int estilo)
{
    auto fmt = [&](const char* patron) { return f.toString(QLatin1String(patron)); };
    switch (estilo) {
    case 0:
    case 100: {
        static const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        int h = f.time().hour() % 12;
        if (h == 0)
            h = 12;
        return QStringLiteral("%1 %2 %3 %4:%5%6")
            .arg(QLatin1String(meses[f.date().month() - 1]))
            .arg(f.date().day(), 2)
            .arg(f.date().year())
            .arg(h, 2)
            .arg(f.time().minute(), 2, 10, QChar(u'0'))
            .arg(f.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    case 1: return fmt("MM/dd/yy");
    case 101: return fmt("MM/dd/yyyy");
    case 2: return fmt("yy.MM.dd");
    case 102: return fmt("yyyy.MM.dd");
    case 3: return fmt("dd/MM/yy");
    case 103: return fmt("dd/MM/yyyy");
    case 4: return fmt("dd.MM.yy");
    case 104: return fmt("dd.MM.yyyy");
    case 5: return fmt("dd-MM-yy");
    case 105: return fmt("dd-MM-yyyy");
    case 8:
    case 24:
    case 108: return fmt("HH:mm:ss");
    case 10: return fmt("MM-dd-yy");
    case 110: return fmt("MM-dd-yyyy");
    case 11: return fmt("yy/MM/dd");
    case 111: return fmt("yyyy/MM/dd");
    case 12: return fmt("yyMMdd");
    case 112: return fmt("yyyyMMdd");
    case 20:
    case 120: return fmt("yyyy-MM-dd HH:mm:ss");
    case 21:
    case 25:
    case 121: return fmt("yyyy-MM-dd HH:mm:ss.zzz");
    case 23: return fmt("yyyy-MM-dd");
    case 126:
    case 127: return f.time().msec() ? fmt("yyyy-MM-ddTHH:mm:ss.zzz") : fmt("yyyy-MM-ddTHH:mm:ss");
    default: return {};
    }
}

// Orden de las partes de una fecha numérica según el estilo de entrada.
QString OrdenDeEstilo(int estilo)
{
    switch (estilo % 100) {
    case 1:
    case 10:
    case 22: return QStringLiteral("mdy");
    case 2:
    case 11:
    case 12:
    case 20:
    case 21:
    case 23:
    case 26:
    case 27: return QStringLiteral("ymd");
    default: return QStringLiteral("dmy");
    }
}

void Convertir(sqlite3_context* ctx, int n, sqlite3_value** a, bool intentar)
{
    const TipoDeclarado tipo = LeerTipoDeclarado(TextoDe(a[0]));
    sqlite3_value* v = a[1];
    const bool conEstilo = n > 2 && !EsNulo(a[2]);
    const int estilo = conEstilo ? sqlite3_value_int(a[2]) : 0;
    const FamiliaTipoSQL cat = tipo.familia;
    if (cat == FamiliaTipoSQL::Ninguna)
        return DevolverError(ctx, QStringLiteral("Tipo de datos no soportado por la base embebida: %1").arg(tipo.escrito));
    if (EsNulo(v))
        return sqlite3_result_null(ctx);

    auto fallar = [&](const QString& mensaje) {
        if (intentar)
            sqlite3_result_null(ctx);
        else
            DevolverError(ctx, mensaje);
    };
    auto errorValor = [&]() {
        fallar(QStringLiteral("Error de conversión al convertir el valor %1 '%2' al tipo de datos %3.")
                   .arg(NombreTipoOrigen(v), TextoDeValor(v), tipo.escrito));
    };

    switch (cat) {
    case FamiliaTipoSQL::Texto: {
        QString s;
        // Con estilo, solo una fecha guardada (texto ISO) se escribe como fecha;
        // un texto cualquiera pasa tal cual, como varchar a varchar en el servidor.
        if (sqlite3_value_type(v) == SQLITE_TEXT && conEstilo) {
            if (const auto f = FechaIso(v)) {
                s = FechaConEstilo(*f, estilo);
                if (s.isNull())
                    return fallar(QStringLiteral("Estilo de fecha %1 no soportado por la base embebida.").arg(estilo));
            } else {
                s = TextoDe(v);
            }
        } else {
            s = TextoDeValor(v);
        }
        int largo = tipo.max ? 0 : tipo.largo;
        if (largo < 0 && tipo.nombre != u"text" && tipo.nombre != u"ntext")
            largo = (tipo.nombre == u"sysname") ? 128 : 30;
        if (largo > 0 && s.size() > largo)
            s.truncate(largo);
        if (largo > 0 && (tipo.nombre == u"char" || tipo.nombre == u"nchar"))
            s = s.leftJustified(largo, u' ');
        return DevolverTexto(ctx, s);
    }
    case FamiliaTipoSQL::Entero: {
        if (sqlite3_value_type(v) == SQLITE_INTEGER)
            return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        if (sqlite3_value_type(v) == SQLITE_FLOAT)
            return sqlite3_result_int64(ctx, qint64(std::trunc(sqlite3_value_double(v))));
        const QString t = TextoDe(v);
        if (t.trimmed().isEmpty())
            return sqlite3_result_int(ctx, 0);
        if (const auto e = LeerEntero(t))
            return sqlite3_result_int64(ctx, *e);
        return errorValor();
    }
    case FamiliaTipoSQL::Bit: {
        if (EsNumero(v))
            return sqlite3_result_int(ctx, sqlite3_value_double(v) != 0 ? 1 : 0);
        const QString t = TextoDe(v).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return sqlite3_result_int(ctx, 1);
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return sqlite3_result_int(ctx, 0);
        if (const auto d = LeerNumero(t))
            return sqlite3_result_int(ctx, *d != 0 ? 1 : 0);
        return errorValor();
    }
    case FamiliaTipoSQL::Decimal:
    case FamiliaTipoSQL::Flotante: {
        std::optional<double> d;
        if (EsNumero(v))
            d = sqlite3_value_double(v);
        else if (cat == FamiliaTipoSQL::Flotante && TextoDe(v).trimmed().isEmpty())
            d = 0.0;
        else
            d = LeerNumero(TextoDe(v));
        if (!d)
            return fallar(QStringLiteral("Error al convertir el tipo de datos %1 a %2.").arg(NombreTipoOrigen(v), tipo.escrito));
        if (cat == FamiliaTipoSQL::Flotante)
            return sqlite3_result_double(ctx, *d);
        int escala = tipo.escala;
        if (tipo.nombre == u"money" || tipo.nombre == u"smallmoney")
            escala = 4;
        else if (escala < 0)
            escala = 0;
        const double r = Redondear(*d, escala);
        if (escala == 0 && std::fabs(r) < 9.2e18)
            return sqlite3_result_int64(ctx, qint64(r));
        return sqlite3_result_double(ctx, r);
    }
    case FamiliaTipoSQL::Fecha: {
        QDateTime f;
        bool fueraDeRango = false;
        if (EsNumero(v)) {
            f = FechaDe(v);
        } else {
            const QString t = TextoDe(v);
            if (t.trimmed().isEmpty())
                f = Base1900();
            else
                f = LeerFechaSQL(t, conEstilo ? OrdenDeEstilo(estilo) : QStringLiteral("dmy"), true, &fueraDeRango);
        }
        if (!f.isValid())
            return fallar(ErrorDeFecha(fueraDeRango));
        if (tipo.nombre == u"date")
            return DevolverTexto(ctx, f.toString(QStringLiteral("yyyy-MM-dd")));
        if (tipo.nombre == u"time")
            return DevolverTexto(ctx, f.toString(QStringLiteral("HH:mm:ss")));
        if (tipo.nombre == u"smalldatetime") {
            const int seg = f.time().second();
            f = FechaSinZona(f.date(), QTime(f.time().hour(), f.time().minute())).addSecs(seg >= 30 ? 60 : 0);
        }
        return DevolverTexto(ctx, TextoFechaSQL(f));
    }
    case FamiliaTipoSQL::Ninguna:
        break;
    }
}

void FnConvertir(sqlite3_context* ctx, int n, sqlite3_value** a) { Convertir(ctx, n, a, false); }
void FnIntentarConvertir(sqlite3_context* ctx, int n, sqlite3_value** a) { Convertir(ctx, n, a, true); }

// ---------------------------------------------------------------- + y -

// Número de un operando: los textos se convierten como en SQL Server.
bool OperandoNumerico(sqlite3_context* ctx, sqlite3_value* v, double* d, bool* entero)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        *d = double(sqlite3_value_int64(v));
        return true;
    }
    if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        *d = sqlite3_value_double(v);
        *entero = false;
        return true;
    }
    const QString t = TextoDeValor(v);
    if (const auto e = LeerEntero(t)) {
        *d = double(*e);
        return true;
    }
    if (const auto x = LeerNumero(t)) {
        *d = *x;
        *entero = false;
        return true;
    }
    DevolverError(ctx, QStringLiteral("Error de conversión al convertir el valor varchar '%1' al tipo de datos int.").arg(t));
    return false;
}

void DevolverNumero(sqlite3_context* ctx, double d, bool entero)
{
    if (entero && std::fabs(d) < 9.2e18)
        sqlite3_result_int64(ctx, qint64(d));
    else
        sqlite3_result_double(ctx, d);
}

QDateTime SumarDias(const QDateTime& f, double dias)
{
    return f.addMSecs(qint64(std::llround(dias * 86400000.0)));
}

void FnSuma(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]) || EsNulo(a[1]))
        return sqlite3_result_null(ctx);
    const bool texto0 = !EsNumero(a[0]), texto1 = !EsNumero(a[1]);
    if (texto0 && texto1)
        return DevolverTexto(ctx, TextoDeValor(a[0]) + TextoDeValor(a[1]));
    // Fecha + número: días.
    for (int k = 0; k < 2; ++k) {
        if (const auto f = FechaIso(a[k]); f && EsNumero(a[1 - k]))
            return DevolverTexto(ctx, TextoFechaSQL(SumarDias(*f, sqlite3_value_double(a[1 - k]))));
    }
    double x = 0, y = 0;
    bool entero = true;
    if (!OperandoNumerico(ctx, a[0], &x, &entero) || !OperandoNumerico(ctx, a[1], &y, &entero))
        return;
    DevolverNumero(ctx, x + y, entero);
}

void FnResta(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (EsNulo(a[0]) || EsNulo(a[1]))
        return sqlite3_result_null(ctx);
    if (const auto f = FechaIso(a[0])) {
        if (EsNumero(a[1]))
            return DevolverTexto(ctx, TextoFechaSQL(SumarDias(*f, -sqlite3_value_double(a[1]))));
        if (const auto g = FechaIso(a[1]))
            return sqlite3_result_double(ctx, double(g->msecsTo(*f)) / 86400000.0);
    }
    double x = 0, y = 0;
    bool entero = true;
    if (!OperandoNumerico(ctx, a[0], &x, &entero) || !OperandoNumerico(ctx, a[1], &y, &entero))
        return;
    DevolverNumero(ctx, x - y, entero);
}

// Número de `n` cifras; -1 si alguna no lo es.
int Cifras(const unsigned char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// "yyyy-mm-dd" (10 bytes) o "yyyy-mm-dd hh:mm:ss" (19), la forma en que la base guarda las
// fechas, con un día y una hora que existen.
bool FechaGuardada(const unsigned char* p, int n)
{
    if ((n != 10 && n != 19) || p[4] != '-' || p[7] != '-')
        return false;
    const int anio = Cifras(p, 4), mes = Cifras(p + 5, 2), dia = Cifras(p + 8, 2);
    if (anio < 1753 || mes < 1 || mes > 12 || dia < 1)
        return false;
    static const int diasDelMes[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisiesto = (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
    if (dia > diasDelMes[mes - 1] + (mes == 2 && bisiesto ? 1 : 0))
        return false;
    if (n == 10)
        return true;
    if (p[10] != ' ' || p[13] != ':' || p[16] != ':')
        return false;
    const int hora = Cifras(p + 11, 2), minuto = Cifras(p + 14, 2), segundo = Cifras(p + 17, 2);
    return hora >= 0 && hora < 24 && minuto >= 0 && minuto < 60 && segundo >= 0 && segundo < 60;
}

// Corre en cada fila de un filtro por fecha: una fecha ya guardada en su forma vuelve sin
// convertirse; las demás formas se leen como valores de calendario.
void FnFecha(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
        const unsigned char* p = sqlite3_value_text(a[0]);
        const int n = sqlite3_value_bytes(a[0]);
        if (p && FechaGuardada(p, n)) {
            if (n == 19)
                return sqlite3_result_value(ctx, a[0]);
            char completa[19];
            std::memcpy(completa, p, 10);
            std::memcpy(completa + 10, " 00:00:00", 9);
            return sqlite3_result_text(ctx, completa, 19, SQLITE_TRANSIENT);
        }
        const QDateTime f = LeerFechaSQL(TextoDe(a[0]), QStringLiteral("dmy"), false);
        if (f.isValid())
            return DevolverTexto(ctx, TextoFechaSQL(f));
    }
    sqlite3_result_value(ctx, a[0]);
}

// ---------------------------------------------------------------- LIKE

QChar Plegar(QChar c)
{
    return c.toCaseFolded();
}

// Compara con el patrón de SQL Server: % _ [abc] [a-z] [^...], escape opcional.
bool CoincideLike(const QString& texto, const QString& patron, QChar escape, bool conEscape)
{
    const qsizetype nt = texto.size(), np = patron.size();
    qsizetype t = 0, p = 0, tEstrella = -1, pEstrella = -1;

    // Ve si el elemento del patrón en `p` acepta `c`; deja en `sig` el siguiente elemento.
    auto elemento = [&](qsizetype pos, QChar c, qsizetype* sig) -> bool {
        const QChar pc = patron[pos];
        if (conEscape && pc == escape && pos + 1 < np) {
            *sig = pos + 2;
            return Plegar(patron[pos + 1]) == Plegar(c);
        }
        if (pc == u'_') {
            *sig = pos + 1;
            return true;
        }
        if (pc == u'[') {
            const qsizetype cierre = patron.indexOf(u']', pos + 2);
            if (cierre > pos) {
                qsizetype k = pos + 1;
                bool negado = false;
                if (patron[k] == u'^') {
                    negado = true;
                    ++k;
                }
                bool dentro = false;
                const QChar cc = Plegar(c);
                while (k < cierre) {
                    if (k + 2 < cierre && patron[k + 1] == u'-') {
                        const QChar desde = Plegar(patron[k]), hasta = Plegar(patron[k + 2]);
                        if (cc >= desde && cc <= hasta)
                            dentro = true;
                        k += 3;
                    } else {
                        if (Plegar(patron[k]) == cc)
                            dentro = true;
                        ++k;
                    }
                }
                *sig = cierre + 1;
                return dentro != negado;
            }
        }
        *sig = pos + 1;
        return Plegar(pc) == Plegar(c);
    };

    while (t < nt) {
        if (p < np && patron[p] == u'%' && !(conEscape && escape == u'%')) {
            tEstrella = t;
            pEstrella = ++p;
            continue;
        }
        qsizetype sig = 0;
        if (p < np && elemento(p, texto[t], &sig)) {
            p = sig;
            ++t;
            continue;
        }
        if (pEstrella >= 0) {
            p = pEstrella;
            t = ++tEstrella;
            continue;
        }
        return false;
    }
    while (p < np && patron[p] == u'%')
        ++p;
    return p == np;
}

// Camino corto del caso más común: patrón ASCII sin _ ni [ ni escape, sólo letras y %.
// Los trozos entre % aparecen en orden, sin distinguir mayúsculas. El patrón, ya en minúsculas
// y cortado en trozos, queda guardado en la sentencia mientras no cambie. Sin respuesta cuando
// no aplica.
struct TrozoPatron
{
    int desde = 0;   // en `minusculas`
    int largo = 0;
    // Bytes en los que se detiene strcspn: el primero del trozo en minúscula y mayúscula y, con
    // k o s en el patrón, los del signo de kelvin y la s larga.
    char parar[5] = {};
};

struct PatronSimple
{
    bool simple = false;
    // Fuera de ASCII sólo el signo de kelvin (E2 84 AA) y la s larga (C5 BF) se pliegan a una
    // letra ASCII (k y s): con k o s en el patrón, la búsqueda también se detiene en esos bytes.
    bool conKoS = false;
    bool entrePorcientos = false; // empieza y termina con %
    QByteArray minusculas;
    std::vector<TrozoPatron> trozos; // los trozos entre %, vacíos incluidos
};

unsigned char MinusculaAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c | 0x20) : c;
}

const PatronSimple* PatronDe(sqlite3_context* ctx, sqlite3_value* patronV)
{
    if (auto* guardado = static_cast<const PatronSimple*>(sqlite3_get_auxdata(ctx, 0)))
        return guardado;
    auto* nuevo = new PatronSimple;
    const auto* p = reinterpret_cast<const unsigned char*>(sqlite3_value_text(patronV));
    const int np = sqlite3_value_bytes(patronV);
    nuevo->simple = p != nullptr;
    for (int i = 0; nuevo->simple && i < np; ++i) {
        if (p[i] >= 0x80 || p[i] == '_' || p[i] == '[')
            nuevo->simple = false;
        else
            nuevo->minusculas.append(char(MinusculaAscii(p[i])));
    }
    const QByteArray& m = nuevo->minusculas;
    nuevo->conKoS = m.contains('k') || m.contains('s');
    nuevo->entrePorcientos = !m.isEmpty() && m.front() == '%' && m.back() == '%';
    for (int i = 0; nuevo->simple && i <= m.size(); ++i) {
        TrozoPatron trozo;
        trozo.desde = i;
        while (i < m.size() && m[i] != '%')
            ++i;
        trozo.largo = i - trozo.desde;
        int n = 0;
        if (trozo.largo > 0 && m[trozo.desde] != 0) {
            const char primero = m[trozo.desde];
            trozo.parar[n++] = primero;
            if (primero >= 'a' && primero <= 'z')
                trozo.parar[n++] = char(primero - 0x20);
        }
        if (nuevo->conKoS) {
            trozo.parar[n++] = '\xE2';
            trozo.parar[n++] = '\xC5';
        }
        nuevo->trozos.push_back(trozo);
    }
    sqlite3_set_auxdata(ctx, 0, nuevo, [](void* d) { delete static_cast<PatronSimple*>(d); });
    // SQLite puede soltarlo enseguida si el patrón no es constante: se vuelve a pedir.
    return static_cast<const PatronSimple*>(sqlite3_get_auxdata(ctx, 0));
}

constexpr int kCaminoLargo = -2;

// Posición del trozo en t[0, largoTexto) desde `pos`; -1 si no está; kCaminoLargo si antes
// aparece un byte del signo de kelvin o de la s larga (con k o s en el patrón). El primer
// carácter se salta con strcspn (el texto termina en un nulo; uno dentro del texto también
// detiene a strcspn y se pasa de largo, salvo que sea lo buscado).
int BuscarTrozo(const PatronSimple& patron, const TrozoPatron& trozo, const unsigned char* t, int pos, int largoTexto)
{
    const int largo = trozo.largo;
    if (largo == 0)
        return pos;
    const auto* p = reinterpret_cast<const unsigned char*>(patron.minusculas.constData()) + trozo.desde;
    const unsigned char primero = p[0];
    const int ultimoInicio = largoTexto - largo;
    for (int i = pos; i <= ultimoInicio; ++i) {
        i += int(std::strcspn(reinterpret_cast<const char*>(t + i), trozo.parar));
        if (patron.conKoS && (t[i] == 0xE2 || t[i] == 0xC5))
            return kCaminoLargo;
        if (i > ultimoInicio)
            return -1;
        if (t[i] == 0 && primero != 0)
            continue;
        int k = 1;
        while (k < largo && MinusculaAscii(t[i + k]) == p[k])
            ++k;
        if (k == largo)
            return i;
    }
    return -1;
}

// 1 coincide, 0 no, kCaminoLargo: decide el camino largo. El primer trozo va al comienzo, el
// último al final y los del medio, en orden, lo antes posible.
int CoincideSimple(const PatronSimple& patron, const unsigned char* t, int largoTexto)
{
    const std::vector<TrozoPatron>& trozos = patron.trozos;
    const int ultimo = int(trozos.size()) - 1;
    int pos = 0;
    for (int i = 0; i < ultimo; ++i) {
        const TrozoPatron& trozo = trozos[size_t(i)];
        if (trozo.largo == 0)
            continue;
        int en;
        if (i == 0) {
            en = BuscarTrozo(patron, trozo, t, 0, trozo.largo <= largoTexto ? trozo.largo : largoTexto);
            if (en != kCaminoLargo && en != 0)
                en = -1;
        } else {
            en = BuscarTrozo(patron, trozo, t, pos, largoTexto);
        }
        if (en == kCaminoLargo)
            return kCaminoLargo;
        if (en < 0)
            return 0;
        pos = en + trozo.largo;
    }
    // El último trozo: sin % antes, el texto entero; con %, al final del texto.
    const TrozoPatron& trozo = trozos[size_t(ultimo)];
    const int desde = largoTexto - trozo.largo;
    if (ultimo == 0 ? desde != 0 : desde < pos)
        return 0;
    const int en = BuscarTrozo(patron, trozo, t, desde, largoTexto);
    return en == kCaminoLargo ? kCaminoLargo : en == desde ? 1 : 0;
}

std::optional<bool> LikeAsciiSimple(sqlite3_context* ctx, sqlite3_value* patronV, sqlite3_value* textoV)
{
    if (sqlite3_value_type(patronV) != SQLITE_TEXT || sqlite3_value_type(textoV) != SQLITE_TEXT)
        return std::nullopt;
    const PatronSimple* patron = PatronDe(ctx, patronV);
    if (!patron || !patron->simple)
        return std::nullopt;
    const auto* t = reinterpret_cast<const unsigned char*>(sqlite3_value_text(textoV));
    const int nt = sqlite3_value_bytes(textoV);
    if (!t)
        return std::nullopt;
    int r = CoincideSimple(*patron, t, nt);
    if (r == 0) {
        // Los blancos finales del valor no cuentan.
        int sinBlancos = nt;
        while (sinBlancos > 0 && t[sinBlancos - 1] == ' ')
            --sinBlancos;
        if (sinBlancos != nt)
            r = CoincideSimple(*patron, t, sinBlancos);
    }
    if (r == kCaminoLargo)
        return std::nullopt;
    if (r == 1 || !patron->conKoS)
        return r == 1;
    // Un sí vale siempre. Un no con el patrón entre % ya recorrió todo el texto; si no, falta
    // mirar si el texto tiene esos bytes.
    if (patron->entrePorcientos)
        return false;
    for (int i = 0; i < nt; ++i) {
        i += int(std::strcspn(reinterpret_cast<const char*>(t + i), "\xE2\xC5"));
        if (i < nt && t[i] != 0)
            return std::nullopt;
    }
    return false;
}

void FnLike(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    // El camino corto sólo toma dos textos (nunca Null).
    if (n == 2) {
        if (const std::optional<bool> rapido = LikeAsciiSimple(ctx, a[0], a[1]))
            return sqlite3_result_int(ctx, *rapido ? 1 : 0);
    }
    if (EsNulo(a[0]) || EsNulo(a[1]) || (n > 2 && EsNulo(a[2])))
        return sqlite3_result_null(ctx);
    const QString patron = TextoDeValor(a[0]);
    const QString texto = TextoDeValor(a[1]);
    QChar escape;
    bool conEscape = false;
    if (n > 2) {
        const QString e = TextoDe(a[2]);
        if (e.size() != 1)
            return DevolverError(ctx, QStringLiteral("El carácter de escape debe ser de un solo carácter."));
        escape = e[0];
        conEscape = true;
    }
    bool r = CoincideLike(texto, patron, escape, conEscape);
    if (!r) {
        // Los blancos finales del valor no cuentan.
        QString recortado = texto;
        while (recortado.endsWith(u' '))
            recortado.chop(1);
        if (recortado.size() != texto.size())
            r = CoincideLike(recortado, patron, escape, conEscape);
    }
    sqlite3_result_int(ctx, r ? 1 : 0);
}

// ---------------------------------------------------------------- escrituras que el servidor rechaza

// Divisor de / y %: el mismo valor (la división la hace SQLite como siempre), o el error del
// servidor si vale cero, donde SQLite daría Null. Un texto vale lo que SQLite lee de él.
void FnDivisor(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (!EsNulo(a[0]) && sqlite3_value_double(a[0]) == 0.0)
        return DevolverError(ctx, QString::fromUtf8(kErrorDivisionPorCero));
    sqlite3_result_value(ctx, a[0]);
}

// Valor para una columna de texto de largo declarado: el mismo valor, o el error del servidor
// si su texto no cabe (SQLite lo guardaría entero). Como en el servidor, lo que sobra si son
// solo blancos finales se corta sin error.
void FnLargo(sqlite3_context* ctx, int, sqlite3_value** a)
{
    const int tipo = sqlite3_value_type(a[0]);
    const qint64 largo = sqlite3_value_int64(a[1]);
    if (tipo == SQLITE_NULL || tipo == SQLITE_BLOB || sqlite3_value_bytes(a[0]) <= largo)
        return sqlite3_result_value(ctx, a[0]);
    const QString texto = TextoDe(a[0]);
    if (texto.size() <= largo)
        return sqlite3_result_value(ctx, a[0]);
    for (qsizetype i = largo; i < texto.size(); ++i)
        if (texto[i] != u' ')
            return DevolverError(ctx, QString::fromUtf8(kErrorTruncado));
    DevolverTexto(ctx, texto.left(largo));
}

// ---------------------------------------------------------------- intercalación

int CompararSqlSrv(void*, int n1, const void* p1, int n2, const void* p2)
{
    QString a = QString::fromUtf8(static_cast<const char*>(p1), n1);
    QString b = QString::fromUtf8(static_cast<const char*>(p2), n2);
    while (a.endsWith(u' '))
        a.chop(1);
    while (b.endsWith(u' '))
        b.chop(1);
    return a.compare(b, Qt::CaseInsensitive);
}

struct Definicion
{
    const char* nombre;
    int argumentos;
    void (*funcion)(sqlite3_context*, int, sqlite3_value**);
    bool determinista;
};

} // namespace

long NativoDeErrorSQL(const QString& mensaje)
{
    if (mensaje == QLatin1String(kErrorTruncado))
        return nativoDatosTruncados;
    if (mensaje == QLatin1String(kErrorDivisionPorCero))
        return nativoDivisionPorCero;
    return 0;
}

void FijarRelojSQL(std::function<QDateTime()> reloj)
{
    QMutexLocker bloqueo(&MutexReloj());
    Reloj() = std::move(reloj);
}

bool RegistrarFuncionesSQL(sqlite3* db, QString* error)
{
    static const Definicion definiciones[] = {
        {"GETDATE", 0, FnGetDate, false},
        {"SYSDATETIME", 0, FnGetDate, false},
        {"GETUTCDATE", 0, FnGetUtcDate, false},
        {"LEN", 1, FnLen, true},
        {"DATALENGTH", 1, FnDataLength, true},
        {"CHARINDEX", 2, FnCharIndex, true},
        {"CHARINDEX", 3, FnCharIndex, true},
        {"TSQL_LEFT", 2, FnLeft, true},
        {"TSQL_RIGHT", 2, FnRight, true},
        {"SUBSTRING", 3, FnSubstring, true},
        {"REPLICATE", 2, FnReplicate, true},
        {"SPACE", 1, FnSpace, true},
        {"STR", 1, FnStr, true},
        {"STR", 2, FnStr, true},
        {"STR", 3, FnStr, true},
        {"STUFF", 4, FnStuff, true},
        {"REVERSE", 1, FnReverse, true},
        {"ASCII", 1, FnAscii, true},
        {"CONCAT", -1, FnConcat, true},
        {"UPPER", 1, FnUpper, true},
        {"LOWER", 1, FnLower, true},
        {"REPLACE", 3, FnReplace, true},
        {"ROUND", 2, FnRound, true},
        {"ROUND", 3, FnRound, true},
        {"ISNUMERIC", 1, FnIsNumeric, true},
        {"ISDATE", 1, FnIsDate, true},
        {"NEWID", 0, FnNewId, false},
        {"HOST_NAME", 0, FnHostName, false},
        {"YEAR", 1, FnYear, true},
        {"MONTH", 1, FnMonth, true},
        {"DAY", 1, FnDay, true},
        {"DATEADD", 3, FnDateAdd, true},
        {"DATEDIFF", 3, FnDateDiff, true},
        {"DATEPART", 2, FnDatePart, true},
        {"DATEPART", 3, FnDatePart, true},
        {"TSQL_CONVERTIR", 2, FnConvertir, true},
        {"TSQL_CONVERTIR", 3, FnConvertir, true},
        {"TSQL_INTENTAR_CONVERTIR", 2, FnIntentarConvertir, true},
        {"TSQL_INTENTAR_CONVERTIR", 3, FnIntentarConvertir, true},
        {"TSQL_SUMA", 2, FnSuma, true},
        {"TSQL_RESTA", 2, FnResta, true},
        {"TSQL_FECHA", 1, FnFecha, true},
        {"TSQL_DIVISOR", 1, FnDivisor, true},
        {"TSQL_LARGO", 2, FnLargo, true},
        {"like", 2, FnLike, true},
        {"like", 3, FnLike, true},
    };
    auto fallar = [&](const QString& mensaje) {
        if (error)
            *error = mensaje;
        return false;
    };
    if (!db)
        return fallar(QStringLiteral("Conexión no abierta."));
    for (const Definicion& d : definiciones) {
        const int banderas = SQLITE_UTF8 | (d.determinista ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, d.nombre, d.argumentos, banderas, nullptr, d.funcion, nullptr, nullptr,
                                       nullptr) != SQLITE_OK)
            return fallar(QStringLiteral("No se pudo registrar la función %1: %2")
                              .arg(QLatin1String(d.nombre), QString::fromUtf8(sqlite3_errmsg(db))));
    }
    if (sqlite3_create_collation_v2(db, "SQLSRV", SQLITE_UTF8, nullptr, CompararSqlSrv, nullptr) != SQLITE_OK)
        return fallar(QStringLiteral("No se pudo registrar la intercalación SQLSRV: %1")
                          .arg(QString::fromUtf8(sqlite3_errmsg(db))));
    const QByteArray crear = QByteArray("CREATE TEMP TABLE IF NOT EXISTS ") + kTablaVariables
        + " (nombre TEXT COLLATE NOCASE PRIMARY KEY, valor)";
    char* mensaje = nullptr;
    if (sqlite3_exec(db, crear.constData(), nullptr, nullptr, &mensaje) != SQLITE_OK) {
        const QString texto = QString::fromUtf8(mensaje ? mensaje : "");
        sqlite3_free(mensaje);
        return fallar(QStringLiteral("No se pudo crear la tabla de variables: %1").arg(texto));
    }
    return true;
}

} // namespace ado::sqlite
