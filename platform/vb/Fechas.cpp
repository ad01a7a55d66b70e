#include "platform/vb/Fechas.h"

#include "platform/vb/Interno.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace vb {

namespace interno {

double LinealDesdeOle(double ole)
{
    if (ole >= 0)
        return ole;
    const double entera = std::trunc(ole);
    return entera + (entera - ole);
}

double OleDesdeLineal(double lineal)
{
    const double dia = std::floor(lineal);
    if (dia >= 0)
        return lineal;
    return dia - (lineal - dia);
}

bool EnRangoOle(double ole)
{
    return ole >= kFechaOleMinima && ole < 2958466.0; // falso también para NaN
}

long long SegundosDesdeOle(double ole)
{
    // Una fecha fuera del calendario (o no finita) nunca llega a un entero.
    if (!EnRangoOle(ole))
        Err_Raise(6);
    return std::llround(LinealDesdeOle(ole) * 86400.0);
}

double OleDesdeSegundos(long long segundos)
{
    const long long dias = DivPiso(segundos, 86400);
    const long long resto = segundos - dias * 86400;
    return OleDesdeLineal(static_cast<double>(dias) + static_cast<double>(resto) / 86400.0);
}

double OleDe(const Variant& v)
{
    return v.toOleDate();
}

QString Intervalo(const QString& intervalo)
{
    return intervalo.trimmed().toLower();
}

int DiaSemana(const QDate& fecha, int primerDia)
{
    if (primerDia == vbUseSystemDayOfWeek)
        primerDia = Regional().primerDiaSemana;
    if (primerDia < 1 || primerDia > 7)
        Err_Raise(5);
    const int domingoUno = fecha.dayOfWeek() % 7 + 1; // Qt: lunes = 1 ... domingo = 7
    return (domingoUno - primerDia + 7) % 7 + 1;
}

long long DivPiso(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

QChar SeparadorFecha()
{
    for (QChar c : Regional().fechaCorta)
        if (!c.isLetter())
            return c;
    return '/';
}

QChar SeparadorHora()
{
    for (QChar c : Regional().formatoHora)
        if (!c.isLetter())
            return c;
    return ':';
}

} // namespace interno

using namespace interno;

namespace {

std::optional<QDateTime>& AhoraFijo()
{
    static std::optional<QDateTime> ahora;
    return ahora;
}

QDateTime Ahora()
{
    if (AhoraFijo())
        return *AhoraFijo();
    QDateTime ahora = QDateTime::currentDateTime();
    const QTime t = ahora.time();
    ahora.setTime(QTime(t.hour(), t.minute(), t.second()));
    return ahora;
}

Variant FechaValida(double ole)
{
    if (!EnRangoOle(ole))
        Err_Raise(5);
    return Variant::FromDate(ole);
}

int AnioDosCifras(int anio)
{
    if (anio >= 0 && anio <= 29)
        return 2000 + anio;
    if (anio >= 30 && anio <= 99)
        return 1900 + anio;
    return anio;
}

// Inicio de la semana 1 del año según la regla de VB.
QDate InicioSemanaUno(int anio, int primerDia, int primeraSemana)
{
    const QDate enero1(anio, 1, 1);
    const int dia = DiaSemana(enero1, primerDia);
    switch (primeraSemana) {
    case vbFirstFourDays:
        return dia <= 4 ? enero1.addDays(-(dia - 1)) : enero1.addDays(8 - dia);
    case vbFirstFullWeek:
        return dia == 1 ? enero1 : enero1.addDays(8 - dia);
    case vbUseSystem:
    case vbFirstJan1:
        return enero1.addDays(-(dia - 1));
    default:
        Err_Raise(5);
    }
}

int SemanaDelAnio(const QDate& fecha, int primerDia, int primeraSemana)
{
    QDate inicio = InicioSemanaUno(fecha.year(), primerDia, primeraSemana);
    if (fecha < inicio)
        inicio = InicioSemanaUno(fecha.year() - 1, primerDia, primeraSemana);
    return static_cast<int>(inicio.daysTo(fecha) / 7) + 1;
}

const char* const kMeses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                              "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
const char* const kMesesCortos[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                    "jul", "ago", "sep", "oct", "nov", "dic"};
const char* const kDias[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
const char* const kDiasCortos[] = {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};

int MesPorNombre(const QString& nombre)
{
    const QString n = nombre.toLower();
    for (int i = 0; i < 12; ++i)
        if (n == QString::fromUtf8(kMeses[i]) || n == QString::fromUtf8(kMesesCortos[i]))
            return i + 1;
    if (n == QLatin1String("set") || n == QLatin1String("setiembre"))
        return 9;
    return 0;
}

} // namespace

void FijarAhora(const QDateTime& ahora)
{
    AhoraFijo() = ahora;
}

void LiberarAhora()
{
    AhoraFijo().reset();
}

Variant Now()
{
    return Variant::FromDate(Ahora());
}

Variant Date()
{
    return Variant::FromDate(Ahora().date());
}

Variant Time()
{
    const QTime t = Ahora().time();
    return Variant::FromDate((t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0);
}

double Timer()
{
    const QTime t = Ahora().time();
    return t.msecsSinceStartOfDay() / 1000.0;
}

Variant DateSerial(int anio, int mes, int dia)
{
    anio = AnioDosCifras(anio);
    const long long meses = static_cast<long long>(anio) * 12 + (static_cast<long long>(mes) - 1);
    const long long a = DivPiso(meses, 12);
    const int m = static_cast<int>(meses - a * 12) + 1;
    if (a < 100 || a > 9999)
        Err_Raise(5);
    const QDate fecha = QDate(static_cast<int>(a), m, 1).addDays(static_cast<long long>(dia) - 1);
    return FechaValida(FechaOle(fecha));
}

Variant TimeSerial(int hora, int minuto, int segundo)
{
    const long long s = static_cast<long long>(hora) * 3600 + static_cast<long long>(minuto) * 60 + segundo;
    return FechaValida(OleDesdeSegundos(s));
}

Variant DateValue(const Variant& v)
{
    if (v.isNull())
        return Variant::Null();
    return Variant::FromDate(OleDesdeLineal(std::floor(LinealDesdeOle(OleDe(v)))));
}

Variant TimeValue(const Variant& v)
{
    if (v.isNull())
        return Variant::Null();
    const long long s = SegundosDesdeOle(OleDe(v));
    return Variant::FromDate((s - DivPiso(s, 86400) * 86400) / 86400.0);
}

Variant DateAdd(const QString& intervalo, double numero, const Variant& fecha)
{
    const QString i = Intervalo(intervalo);
    const double ole = OleDe(fecha);
    const double redondeado = std::nearbyint(numero);
    if (!(redondeado >= -9.2233720368547758e18 && redondeado < 9.2233720368547758e18))
        Err_Raise(6);
    // Más allá de todo el calendario (unos 3,2e11 segundos) ninguna fecha cae en rango.
    if (std::fabs(redondeado) > 1e12)
        Err_Raise(5);
    const long long n = static_cast<long long>(redondeado);
    long long meses = 0;
    long long segundos = 0;
    if (i == QLatin1String("yyyy"))
        meses = n * 12;
    else if (i == QLatin1String("q"))
        meses = n * 3;
    else if (i == QLatin1String("m"))
        meses = n;
    else if (i == QLatin1String("y") || i == QLatin1String("d") || i == QLatin1String("w"))
        segundos = n * 86400;
    else if (i == QLatin1String("ww"))
        segundos = n * 7 * 86400;
    else if (i == QLatin1String("h"))
        segundos = n * 3600;
    else if (i == QLatin1String("n"))
        segundos = n * 60;
    else if (i == QLatin1String("s"))
        segundos = n;
    else
        Err_Raise(5);

    long long total = SegundosDesdeOle(ole);
    if (meses != 0) {
        if (meses > 120000 || meses < -120000)
            Err_Raise(5);
        const long long dias = DivPiso(total, 86400);
        const long long resto = total - dias * 86400;
        const QDate nueva = kFechaBase.addDays(dias).addMonths(static_cast<int>(meses));
        if (!nueva.isValid() || nueva.year() < 100 || nueva.year() > 9999)
            Err_Raise(5);
        total = kFechaBase.daysTo(nueva) * 86400 + resto;
    }
    total += segundos;
    return FechaValida(OleDesdeSegundos(total));
}

long long DateDiff(const QString& intervalo, const Variant& fecha1, const Variant& fecha2, int primerDiaSemana,
                   int primeraSemanaAnio)
{
    const QString i = Intervalo(intervalo);
    const long long s1 = SegundosDesdeOle(OleDe(fecha1));
    const long long s2 = SegundosDesdeOle(OleDe(fecha2));
    const long long d1 = DivPiso(s1, 86400);
    const long long d2 = DivPiso(s2, 86400);
    const QDate f1 = kFechaBase.addDays(d1);
    const QDate f2 = kFechaBase.addDays(d2);
    if (i == QLatin1String("yyyy"))
        return f2.year() - f1.year();
    if (i == QLatin1String("q"))
        return (f2.year() * 4LL + (f2.month() - 1) / 3) - (f1.year() * 4LL + (f1.month() - 1) / 3);
    if (i == QLatin1String("m"))
        return (f2.year() * 12LL + f2.month()) - (f1.year() * 12LL + f1.month());
    if (i == QLatin1String("y") || i == QLatin1String("d"))
        return d2 - d1;
    if (i == QLatin1String("w"))
        return (d2 - d1) / 7;
    if (i == QLatin1String("ww")) {
        const long long inicio1 = d1 - (DiaSemana(f1, primerDiaSemana) - 1);
        const long long inicio2 = d2 - (DiaSemana(f2, primerDiaSemana) - 1);
        return (inicio2 - inicio1) / 7;
    }
    if (i == QLatin1String("h"))
        return DivPiso(s2, 3600) - DivPiso(s1, 3600);
    if (i == QLatin1String("n"))
        return DivPiso(s2, 60) - DivPiso(s1, 60);
    if (i == QLatin1String("s"))
        return s2 - s1;
    Err_Raise(5);
}

int DatePart(const QString& intervalo, const Variant& fecha, int primerDiaSemana, int primeraSemanaAnio)
{
    const QString i = Intervalo(intervalo);
    QDate f;
    int h, m, s;
    DescomponerFecha(OleDe(fecha), f, h, m, s);
    if (i == QLatin1String("yyyy"))
        return f.year();
    if (i == QLatin1String("q"))
        return (f.month() - 1) / 3 + 1;
    if (i == QLatin1String("m"))
        return f.month();
    if (i == QLatin1String("y"))
        return f.dayOfYear();
    if (i == QLatin1String("d"))
        return f.day();
    if (i == QLatin1String("w"))
        return DiaSemana(f, primerDiaSemana);
    if (i == QLatin1String("ww"))
        return SemanaDelAnio(f, primerDiaSemana, primeraSemanaAnio);
    if (i == QLatin1String("h"))
        return h;
    if (i == QLatin1String("n"))
        return m;
    if (i == QLatin1String("s"))
        return s;
    Err_Raise(5);
}

int Year(const Variant& fecha) { return DatePart(QStringLiteral("yyyy"), fecha); }
int Month(const Variant& fecha) { return DatePart(QStringLiteral("m"), fecha); }
int Day(const Variant& fecha) { return DatePart(QStringLiteral("d"), fecha); }
int Hour(const Variant& fecha) { return DatePart(QStringLiteral("h"), fecha); }
int Minute(const Variant& fecha) { return DatePart(QStringLiteral("n"), fecha); }
int Second(const Variant& fecha) { return DatePart(QStringLiteral("s"), fecha); }

int Weekday(const Variant& fecha, int primerDiaSemana)
{
    return DatePart(QStringLiteral("w"), fecha, primerDiaSemana);
}

QString MonthName(int mes, bool abreviado)
{
    if (mes < 1 || mes > 12)
        Err_Raise(5);
    return QString::fromUtf8(abreviado ? kMesesCortos[mes - 1] : kMeses[mes - 1]);
}

QString WeekdayName(int dia, bool abreviado, int primerDiaSemana)
{
    if (dia < 1 || dia > 7)
        Err_Raise(5);
    if (primerDiaSemana == vbUseSystemDayOfWeek)
        primerDiaSemana = Regional().primerDiaSemana;
    if (primerDiaSemana < 1 || primerDiaSemana > 7)
        Err_Raise(5);
    const int domingoUno = (dia - 1 + primerDiaSemana - 1) % 7; // 0 = domingo
    return QString::fromUtf8(abreviado ? kDiasCortos[domingoUno] : kDias[domingoUno]);
}

double FechaOle(const QDate& fecha)
{
    return static_cast<double>(kFechaBase.daysTo(fecha));
}

double FechaOle(const QDateTime& fechaHora)
{
    const double dias = static_cast<double>(kFechaBase.daysTo(fechaHora.date()));
    return OleDesdeLineal(dias + fechaHora.time().msecsSinceStartOfDay() / 86400000.0);
}

QDateTime FechaDesdeOle(double fechaOle)
{
    if (!EnRangoOle(fechaOle))
        Err_Raise(6);
    const long long ms = std::llround(LinealDesdeOle(fechaOle) * 86400000.0);
    const long long dias = DivPiso(ms, 86400000LL);
    const long long resto = ms - dias * 86400000LL;
    return QDateTime(kFechaBase.addDays(dias), QTime::fromMSecsSinceStartOfDay(static_cast<int>(resto)));
}

void DescomponerFecha(double fechaOle, QDate& fecha, int& hora, int& minuto, int& segundo)
{
    const long long total = SegundosDesdeOle(fechaOle);
    const long long dias = DivPiso(total, 86400);
    long long resto = total - dias * 86400;
    fecha = kFechaBase.addDays(dias);
    hora = static_cast<int>(resto / 3600);
    resto %= 3600;
    minuto = static_cast<int>(resto / 60);
    segundo = static_cast<int>(resto % 60);
}

bool LeerFechaRegional(const QString& texto, double& fechaOle)
{
    // [fecha] [hora]: fecha d/m/a, d/m, a-m-d (mes en número o nombre); hora h:m[:s] [AM/PM].
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(?:(\\d{1,4}|[A-Za-zñÑ]{3,10})([/\\-])(\\d{1,2}|[A-Za-zñÑ]{3,10})(?:\\2(\\d{1,4}))?)?"
        "(?:(?:^|\\s+)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*(?:([AaPp])\\.?\\s*[Mm]\\.?)?)?\\s*$"));
    const QString t = texto;
    if (t.trimmed().isEmpty())
        return false;
    QString normal = t;
    const QChar sep = SeparadorFecha();
    if (sep != '/' && sep != '-' && !sep.isLetterOrNumber() && !sep.isSpace())
        normal.replace(sep, '/');
    const QRegularExpressionMatch m = re.match(normal);
    if (!m.hasMatch())
        return false;
    const bool hayFecha = m.capturedLength(1) > 0;
    const bool hayHora = m.capturedLength(5) > 0;
    if (!hayFecha && !hayHora)
        return false;

    double ole = 0;
    if (hayFecha) {
        const QString p1 = m.captured(1), p2 = m.captured(3), p3 = m.captured(4);
        auto esNumero = [](const QString& s) { return !s.isEmpty() && s.at(0).isDigit(); };
        int anio = 0, mes = 0, dia = 0;
        bool anioCorto = false;
        auto leerAnio = [&](const QString& s) {
            anio = s.toInt();
            anioCorto = s.size() <= 2;
        };
        auto leerMes = [&](const QString& s) { mes = esNumero(s) ? s.toInt() : MesPorNombre(s); };
        if (esNumero(p1) && p1.size() >= 3) { // año-mes-día
            if (p3.isEmpty() || !esNumero(p2))
                return false;
            leerAnio(p1);
            anioCorto = false;
            leerMes(p2);
            dia = p3.toInt();
        } else {
            // Orden del perfil: posición de d, m, y en la fecha corta.
            const QString fc = Regional().fechaCorta.toLower();
            const int pd = fc.indexOf('d'), pm = fc.indexOf('m'), py = fc.indexOf('y');
            const bool mesPrimero = pm >= 0 && pd >= 0 && pm < pd && (py < 0 || py > pm);
            if (!esNumero(p1) && !esNumero(p2))
                return false;
            if (!esNumero(p1)) { // "mar/05/2024" -> mes primero
                leerMes(p1);
                dia = p2.toInt();
            } else if (!esNumero(p2)) {
                dia = p1.toInt();
                leerMes(p2);
            } else if (mesPrimero) {
                leerMes(p1);
                dia = p2.toInt();
            } else {
                dia = p1.toInt();
                leerMes(p2);
            }
            if (p3.isEmpty()) {
                anio = Ahora().date().year();
            } else {
                if (!esNumero(p3))
                    return false;
                leerAnio(p3);
            }
        }
        if (anioCorto)
            anio = AnioDosCifras(anio);
        if (anio < 100 || anio > 9999)
            return false;
        const QDate fecha(anio, mes, dia);
        if (!fecha.isValid())
            return false;
        ole = FechaOle(fecha);
    }
    if (hayHora) {
        int h = m.captured(5).toInt();
        const int mi = m.captured(6).toInt();
        const int s = m.capturedLength(7) > 0 ? m.captured(7).toInt() : 0;
        const QString ampm = m.captured(8).toLower();
        if (!ampm.isEmpty()) {
            if (h > 12)
                return false;
            if (ampm == QLatin1String("p") && h < 12)
                h += 12;
            else if (ampm == QLatin1String("a") && h == 12)
                h = 0;
        }
        if (h > 23 || mi > 59 || s > 59)
            return false;
        const double frac = (h * 3600 + mi * 60 + s) / 86400.0;
        ole = ole >= 0 ? ole + frac : ole - frac;
    }
    fechaOle = ole;
    return true;
}

} // namespace vb
