/*
 * Turns a recordset into an HTML page by filling a template that marks where headers, rows and
 * footer go. The callers load a template and pass it to a single builder, which prepares
 * per-column data once, walks the recordset forward from its current row and hands UTF-8 chunks to
 * a callback; the variants that return a QString just collect those chunks. Numbers, dates and
 * valid UTF-8 text take fast paths that write bytes directly, and whatever they refuse goes
 * through the general conversion functions. Failures in a single field, cell or progress step are
 * swallowed so that the page still comes out. The rest reads and writes template files, embeds
 * images and builds small static pages.
 */
#include "workbench/engine/modHtmlGrid.h"

#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"
#include "platform/vb/Regional.h"
#include "uikit/Dll_Display.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Flush threshold in bytes. It is checked only after a complete row, so a chunk can be larger than
// this but does not end in the middle of a row.
constexpr qsizetype kBuffer = 60000;

// Corre un paso; sus errores se ignoran.
template <typename F>
void SinErrores(F&& paso)
{
    // Only exceptions derived from std::exception are stopped here. Whatever the step changed
    // before throwing stays changed, so callers set a usable default first.
    try {
        paso();
    } catch (const std::exception&) {
    }
}

// Names are trimmed and stored in upper case, so lookups must upper-case the field name too. Blank
// pieces are dropped: " Zona,,mes " gives ZONA and MES, and an empty list gives an empty set,
// which the builder reads as "no totals" or "no groups".
QSet<QString> ConjuntoDeNombres(const QString& lista)
{
    QSet<QString> nombres;
    for (const QString& pieza : lista.split(u',')) {
        const QString n = pieza.trimmed();
        if (!n.isEmpty())
            nombres.insert(n.toUpper());
    }
    return nombres;
}

QString DosDecimales(double valor)
{
    return vb::Format(vb::Variant(valor), QStringLiteral("#,##0.00"));
}

// Un tramo de la plantilla: su texto literal y el marcador que lo sigue (-1 al final).
struct Tramo
{
    QStringView texto;
    int marca;
};

// Parte la plantilla por {{HEADERS}} (0), {{ROWS}} (1) y {{FOOT}} (2) en una sola pasada.
std::vector<Tramo> PartirPlantilla(const QString& plantilla)
{
    // The position in this array is the number stored in Tramo::marca, and it also indexes the
    // textos arrays given to AgregarTramos. Reordering the markers means reordering those arrays
    // as well.
    static const QLatin1String marcas[] = {QLatin1String("{{HEADERS}}"), QLatin1String("{{ROWS}}"),
                                           QLatin1String("{{FOOT}}")};
    // The pieces are views into the template, so the template must outlive them and stay
    // unmodified. For "A{{HEADERS}}B{{ROWS}}C" the result is (A,0), (B,1), (C,-1).
    std::vector<Tramo> tramos;
    qsizetype desde = 0;
    for (;;) {
        qsizetype mejor = -1;
        int cual = -1;
        // Searches for the three markers from the current position and keeps the nearest, so they
        // may appear in any order and more than once.
        for (int i = 0; i < 3; ++i) {
            const qsizetype p = plantilla.indexOf(marcas[i], desde);
            if (p >= 0 && (mejor < 0 || p < mejor)) {
                mejor = p;
                cual = i;
            }
        }
        if (mejor < 0)
            break;
        tramos.push_back({QStringView(plantilla).mid(desde, mejor - desde), cual});
        desde = mejor + marcas[cual].size();
    }
    // The closing piece is added even when it is empty, so the list has at least one element and
    // the text after the last marker is kept.
    tramos.push_back({QStringView(plantilla).mid(desde), -1});
    return tramos;
}

// Agrega a la página los tramos [desde, hasta) con el texto de cada marcador.
void AgregarTramos(QString& pagina, const std::vector<Tramo>& tramos, size_t desde, size_t hasta,
                   const QString* const textos[3])
{
    // The inserted text is not scanned again, so a cell value that happens to contain "{{FOOT}}"
    // stays as plain text.
    for (size_t i = desde; i < hasta; ++i) {
        pagina += tramos[i].texto;
        if (tramos[i].marca >= 0)
            pagina += *textos[tramos[i].marca];
    }
}

// Agrega el texto escapado como EscaparHtml, sin copias si no hay nada que escapar.
void AgregarEscapado(QString& destino, QStringView texto)
{
    // Start of the pending run not yet copied. Plain characters only advance i; a special one
    // first flushes the run and then writes its entity, so "a<b" is appended as "a", "&lt;", "b".
    qsizetype desde = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        QLatin1String reemplazo;
        switch (texto[i].unicode()) {
        case u'&': reemplazo = QLatin1String("&amp;"); break;
        case u'<': reemplazo = QLatin1String("&lt;"); break;
        case u'>': reemplazo = QLatin1String("&gt;"); break;
        case u'"': reemplazo = QLatin1String("&quot;"); break;
        default: continue;
        }
        destino += texto.mid(desde, i - desde);
        destino += reemplazo;
        desde = i + 1;
    }
    destino += texto.mid(desde);
}

// ---- La página en bytes UTF-8 ----

using Bytes = std::string;

// El texto en UTF-8 como QString::toUtf8 (un sustituto suelto da "?"); con `escapar`, además
// como EscaparHtml.
void AgregarUtf8(Bytes& d, QStringView texto, bool escapar)
{
    const char16_t* p = texto.utf16();
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80) {
            if (escapar) {
                // The continue statements belong to the for loop, not to the switch: an escaped
                // character is finished and must not reach the push_back below.
                switch (c) {
                case u'&': d.append("&amp;", 5); continue;
                case u'<': d.append("&lt;", 4); continue;
                case u'>': d.append("&gt;", 4); continue;
                case u'"': d.append("&quot;", 6); continue;
                default: break;
                }
            }
            d.push_back(char(c));
        } else if (c < 0x800) {
            // Two-byte form, up to U+07FF: five high bits and then six low bits. For U+00F1,
            // 0xC0|3 gives C3 and 0x80|0x31 gives B1.
            d.push_back(char(0xC0 | (c >> 6)));
            d.push_back(char(0x80 | (c & 0x3F)));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            // The pre-increment consumes the low surrogate, so the loop does not see it again as a
            // loose one.
            const char32_t u = QChar::surrogateToUcs4(c, p[++i]);
            d.push_back(char(0xF0 | (u >> 18)));
            d.push_back(char(0x80 | ((u >> 12) & 0x3F)));
            d.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            d.push_back(char(0x80 | (u & 0x3F)));
        } else if (QChar::isSurrogate(c)) {
            d.push_back('?');
        } else {
            // Three-byte form for the rest of the basic plane. Surrogates were handled above, so
            // none is encoded here; U+20AC becomes E2 82 AC.
            d.push_back(char(0xE0 | (c >> 12)));
            d.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            d.push_back(char(0x80 | (c & 0x3F)));
        }
    }
}

// Bytes UTF-8 escapados como EscaparHtml (los cuatro caracteres son ASCII: nunca caen
// dentro de un carácter de varios bytes).
void AgregarEscapadoUtf8(Bytes& d, const char* p, size_t n)
{
    size_t desde = 0;
    for (size_t i = 0; i < n; ++i) {
        const char* reemplazo;
        size_t largo;
        switch (p[i]) {
        case '&': reemplazo = "&amp;"; largo = 5; break;
        case '<': reemplazo = "&lt;"; largo = 4; break;
        case '>': reemplazo = "&gt;"; largo = 4; break;
        case '"': reemplazo = "&quot;"; largo = 6; break;
        default: continue;
        }
        d.append(p + desde, i - desde);
        d.append(reemplazo, largo);
        desde = i + 1;
    }
    d.append(p + desde, n - desde);
}

// Bytes que QString::fromUtf8 y toUtf8 devuelven iguales: UTF-8 válido sin la marca de orden
// inicial (fromUtf8 la quita).
bool Utf8Directo(QByteArrayView bytes)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Pure ASCII is settled with this scan alone. Otherwise validation starts at the first
    // non-ASCII byte, since everything before it is already known to be valid.
    while (i < n && p[i] < 0x80)
        ++i;
    if (i == n)
        return true;
    // The mark can only be at the very start. Such text is sent through the general path, which
    // decodes it to a QString before writing it.
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return false;
    return bytes.sliced(i).isValidUtf8();
}

// Writes exactly two characters with no terminator. n must be between 0 and 99, because a larger
// value would produce a character that is not a digit.
void DosDigitos(char* p, int n)
{
    p[0] = char('0' + n / 10);
    p[1] = char('0' + n % 10);
}

// Lo que la celda de un número o de una fecha necesita: su texto (como CStr) y su valor de
// orden, en ASCII sin nada que escapar.
struct TextoDirecto
{
    // Neither array is zero-terminated; the lengths below say how much is valid. The longest date
    // takes 19 characters, and a Currency at most 21: sign, 15 digits, separator and 4 decimals.
    char texto[48];
    char orden[48];
    int largoTexto = 0;
    int largoOrden = 0;
};

// El separador decimal del perfil cuando los textos de los números se pueden armar aquí
// (ASCII y nada que escapar); 0 si no: entonces van las funciones generales.
char SeparadorDirecto()
{
    const char16_t c = vb::Regional().separadorDecimal.unicode();
    // The separator goes into the page without escaping, so it has to be printable ASCII and not
    // one of the four characters that HTML needs escaped.
    if (c < 0x20 || c >= 0x7F || c == u'&' || c == u'<' || c == u'>' || c == u'"')
        return 0;
    return char(c);
}

// Texto de un número como CStr (enteros, Currency, Double con 15 cifras y Single con 7, "%G"
// con el separador del perfil) y su valor de orden (las comas por puntos). false para otros
// tipos y para lo que no es un número finito.
bool NumeroDirecto(const vb::Variant& v, char separador, TextoDirecto& t)
{
    char* const b = t.texto;
    char* fin = b;
    switch (v.type()) {
    case vb::vbInteger:
    case vb::vbLong:
    case vb::vbByte:
        fin = std::to_chars(b, b + sizeof t.texto, v.toLongLong()).ptr;
        break;
    case vb::vbCurrency: {
        const long long crudo = v.currencyRaw();
        // The magnitude is computed in unsigned arithmetic because negating the lowest 64-bit
        // value as a signed number would overflow.
        const unsigned long long a = crudo < 0 ? 0ULL - static_cast<unsigned long long>(crudo)
                                               : static_cast<unsigned long long>(crudo);
        if (crudo < 0)
            *fin++ = '-';
        fin = std::to_chars(fin, b + sizeof t.texto, a / 10000).ptr;
        // Currency is an integer scaled by 10000. Raw 12500 gives 1 and a fraction of 2500; a zero
        // fraction writes neither separator nor decimals.
        unsigned frac = unsigned(a % 10000);
        if (frac != 0) {
            *fin++ = separador;
            int cifras = 4;
            // Drops trailing zeros while counting the digits left: 2500 becomes 25 with cifras 2.
            // The loop ends because frac is not zero here.
            while (frac % 10 == 0) {
                frac /= 10;
                --cifras;
            }
            // Fills from right to left so that leading zeros survive. Raw 10050 leaves frac 5 with
            // cifras 3, which is written as "005" and gives 1.005 with a point as separator.
            for (int k = cifras - 1; k >= 0; --k, frac /= 10)
                fin[k] = char('0' + frac % 10);
            fin += cifras;
        }
        break;
    }
    case vb::vbDouble:
    case vb::vbSingle: {
        const double d = v.toDouble();
        // Zero is handled apart so that negative zero is not written as "-0".
        if (d == 0) {
            *fin++ = '0';
            break;
        }
        if (!std::isfinite(d))
            return false;
        // to_chars con precisión escribe lo mismo que printf("%.*g").
        const auto r = std::to_chars(b, b + sizeof t.texto, d, std::chars_format::general,
                                     v.type() == vb::vbDouble ? 15 : 7);
        if (r.ec != std::errc())
            return false;
        fin = r.ptr;
        // to_chars ignores the locale and writes a point and a lower-case "e", so both are adapted
        // in place without changing the length.
        for (char* p = b; p < fin; ++p) {
            if (*p == '.')
                *p = separador;
            else if (*p == 'e')
                *p = 'E';
        }
        break;
    }
    default:
        return false;
    }
    t.largoTexto = int(fin - b);
    // The sort value must have a point whatever the profile uses: with a comma separator, 1.5 is
    // shown as "1,5" and sorted as "1.5".
    for (int i = 0; i < t.largoTexto; ++i)
        t.orden[i] = b[i] == ',' ? '.' : b[i];
    t.largoOrden = t.largoTexto;
    return true;
}

// Texto (como CStr) y valor de orden de una fecha con los formatos regionales de siempre
// ("dd/mm/yyyy" y "hh:mm:ss"), armados sin el intérprete de formatos. false con una fecha
// fuera de rango: entonces van las funciones generales.
bool FechaDirecta(const vb::Variant& valor, TextoDirecto& t)
{
    // Day zero of the date serial. A value that falls on this day is treated as a time without a
    // date.
    static const QDate kBase(1899, 12, 30);
    if (!valor.isDate())
        return false;
    QDate f;
    int h = 0, mi = 0, s = 0;
    try {
        vb::DescomponerFecha(valor.toDouble(), f, h, mi, s);
    } catch (const std::exception&) {
        return false;
    }
    const int anio = f.year();
    // The layouts below reserve exactly four digits for the year; anything else is left to the
    // general functions.
    if (anio < 0 || anio > 9999)
        return false;
    // "yyyy-mm-dd hh:mm:ss"
    char* o = t.orden;
    // The separators come from this pattern and only the digit positions are overwritten. The year
    // goes in as two pairs: 2024 is 20 and 24.
    std::memcpy(o, "0000-00-00 00:00:00", 19);
    DosDigitos(o, anio / 100);
    DosDigitos(o + 2, anio % 100);
    DosDigitos(o + 5, f.month());
    DosDigitos(o + 8, f.day());
    DosDigitos(o + 11, h);
    DosDigitos(o + 14, mi);
    DosDigitos(o + 17, s);
    t.largoOrden = 19;
    // "dd/mm/yyyy", "hh:mm:ss" o las dos partes, como el texto de una fecha.
    char* x = t.texto;
    // The time is copied from the sort value already built, where it starts at position 11.
    // Midnight of day zero is therefore shown as "00:00:00", not as an empty cell.
    if (f == kBase) {
        std::memcpy(x, o + 11, 8);
        t.largoTexto = 8;
        return true;
    }
    DosDigitos(x, f.day());
    x[2] = '/';
    DosDigitos(x + 3, f.month());
    x[5] = '/';
    std::memcpy(x + 6, o, 4);
    t.largoTexto = 10;
    // At exactly midnight the date stands alone. Otherwise nine characters are copied from the
    // sort value: the space and the eight of the time.
    if (h != 0 || mi != 0 || s != 0) {
        std::memcpy(x + 10, o + 10, 9);
        t.largoTexto = 19;
    }
    return true;
}

// La página desde sus bytes; una marca de orden al principio es de la plantilla y queda.
QString DesdeUtf8(const QByteArray& bytes)
{
    // By default the decoder would drop an initial byte order mark; this flag keeps it as a
    // character of the page.
    QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decodificador.decode(bytes);
}

} // namespace

QString EscaparHtml(const QString& valor)
{
    QString r;
    r.reserve(valor.size() + 8);
    AgregarEscapado(r, valor);
    return r;
}

// Leaves double quotes as they are, so the result suits text between tags but not an attribute
// value. The ampersand must be replaced first, or the "&" of the entities added afterwards would
// be escaped again.
QString EscaparTextoHtml(const QString& texto)
{
    QString r = texto;
    r.replace(u'&', QLatin1String("&amp;"));
    r.replace(u'<', QLatin1String("&lt;"));
    r.replace(u'>', QLatin1String("&gt;"));
    return r;
}

// Reduces the provider's type code to "n", "d" or "s". That letter decides the CSS class, whether
// a sort value is written and whether the column can be totalled; unlisted codes are treated as
// text.
QString TipoCampo(const ado::Field& campo)
{
    switch (int(campo.Type())) {
    case 2: case 3: case 4: case 5: case 6: case 14: case 16: case 17: case 18: case 19: case 20: case 131:
        return QStringLiteral("n");
    case 7: case 133: case 134: case 135:
        return QStringLiteral("d");
    default:
        return QStringLiteral("s");
    }
}

QString ClaseCssCampo(const ado::Field& campo)
{
    const QString t = TipoCampo(campo);
    if (t == u"n")
        return QStringLiteral("num");
    if (t == u"d")
        return QStringLiteral("date");
    return {};
}

// Gives a value that sorts correctly as text or number regardless of regional settings. Null and
// text columns return an empty string. EscribirCelda repeats these rules, so a change here has to
// be made there too.
QString ValorOrdenCampo(const ado::Field& campo)
{
    const vb::Variant v = campo.Value();
    if (v.isNull())
        return {};
    const QString t = TipoCampo(campo);
    if (t == u"n")
        return TextoNoNulo(v).replace(u',', u'.');
    if (t == u"d")
        return vb::Format(v, QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    return {};
}

QString TextoNoNulo(const vb::Variant& valor)
{
    // Both Null and Empty become an empty string here, before CStr is asked to convert them.
    if (valor.isNull() || valor.isEmpty())
        return {};
    return vb::CStr(valor);
}

// Builds the group heading from the current row, joining the group columns in field order, for
// example "Zona: Norte - Mes: 3". With no group column among the first columnas fields it returns
// an empty string and no row is written. The grupo vector needs at least columnas elements.
QString AgregarFilaGrupo(ado::Recordset& rs, const std::vector<bool>& grupo, int columnas)
{
    QString texto;
    for (int i = 0; i < columnas; ++i) {
        if (!grupo[size_t(i)])
            continue;
        if (!texto.isEmpty())
            texto += QLatin1String(" - ");
        texto += rs.Fields[i].Name() + QLatin1String(": ") + TextoNoNulo(rs.Fields[i].Value());
    }
    if (texto.isEmpty())
        return {};
    return QStringLiteral("<tr class='grp'><td colspan='") + QString::number(columnas) + QStringLiteral("'><b>")
           + EscaparHtml(texto) + QStringLiteral("</b></td></tr>");
}

QString AgregarFilaSubtotal(const std::vector<double>& sumas, const std::vector<bool>& total, int columnas)
{
    QString fila = QStringLiteral("<tr class='grpTotal'>");
    for (int i = 0; i < columnas; ++i) {
        // The total is tested before the label, so if the first column is itself totalled its sum
        // is shown and the word "Subtotal" does not appear.
        if (total[size_t(i)])
            fila += QStringLiteral("<td class='num'><b>") + DosDecimales(sumas[size_t(i)]) + QStringLiteral("</b></td>");
        else if (i == 0)
            fila += QStringLiteral("<td><b>Subtotal</b></td>");
        else
            fila += QStringLiteral("<td></td>");
    }
    return fila + QStringLiteral("</tr>");
}

namespace {

// Lo que cada celda de una columna necesita, armado una vez.
struct Columna
{
    // Stays null if the field could not be obtained; the builder then writes an empty cell for it
    // in each row, which keeps the columns aligned.
    ado::Field* campo = nullptr;
    Bytes apertura = "<td"; // "<td" y la clase
    QChar tipo = u's';
    bool total = false;
};

// Una celda de datos desde el atributo data-v (si lo lleva) y el signo ">" hasta su texto;
// suma el valor a los totales. Un error antes de escribir lo deja al que llama.
void EscribirCelda(Bytes& d, const Columna& c, double& sumaTotal, double& sumaGrupo, bool agrupa, char separador,
                   bool fechasDirectas)
{
    // Un texto: sus bytes tal como los guardó el proveedor.
    if (c.tipo == u's') {
        QByteArrayView crudo;
        // Returning early here skips no sums, because total is set only for numeric columns.
        if (c.campo->TextoUtf8(crudo) && Utf8Directo(crudo)) {
            d.push_back('>');
            AgregarEscapadoUtf8(d, crudo.data(), size_t(crudo.size()));
            return;
        }
    }
    const vb::Variant v = c.campo->Value();
    if (v.isNull()) {
        d.push_back('>');
        return;
    }
    if (c.total)
        SinErrores([&] {
            // The conversion comes before both additions, so a value that cannot be converted
            // leaves the two sums untouched and the cell is still written.
            const double x = vb::CDbl(v);
            sumaTotal += x;
            if (agrupa)
                sumaGrupo += x;
        });
    TextoDirecto t;
    // A zero separator or non-standard date formats disable the fast path for the whole page. When
    // either function returns false nothing has been added to d yet, so the general path starts
    // clean.
    if ((c.tipo == u'n' && separador && NumeroDirecto(v, separador, t))
        || (c.tipo == u'd' && fechasDirectas && FechaDirecta(v, t))) {
        d.append(" data-v=\"", 9);
        d.append(t.orden, size_t(t.largoOrden));
        d.append("\">", 2);
        d.append(t.texto, size_t(t.largoTexto));
        return;
    }
    // Los mismos textos que TextoNoNulo y ValorOrdenCampo.
    QString texto, orden;
    // texto is assigned before orden, so if the sort value fails the cell still shows its text,
    // only without data-v.
    SinErrores([&] {
        texto = TextoNoNulo(v);
        if (c.tipo == u'n')
            orden = QString(texto).replace(u',', u'.');
        else if (c.tipo == u'd')
            orden = vb::Format(v, QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    });
    if (!orden.isEmpty()) {
        d.append(" data-v=\"", 9);
        AgregarUtf8(d, orden, true);
        d.push_back('"');
    }
    d.push_back('>');
    AgregarUtf8(d, texto, true);
}

// "Se muestran las primeras 50.000 filas; ..." con el límite dado.
QString TextoAvisoFilas(long maxRows)
{
    return QStringLiteral("Se muestran las primeras ") + vb::Format(vb::Variant(double(maxRows)), "#,##0")
           + QStringLiteral(" filas; la consulta devolvió más. Los totales suman sólo las filas mostradas.");
}

// Pone el aviso justo antes de la tabla de la página (la primera "<table"); sin tabla, no lo pone.
void AvisoAntesDeLaTabla(QString& pagina, const QString& aviso)
{
    if (aviso.isEmpty())
        return;
    const qsizetype tabla = pagina.indexOf(QLatin1String("<table"), 0, Qt::CaseInsensitive);
    if (tabla >= 0)
        pagina.insert(tabla, aviso);
}

} // namespace

// The view passed to salida points to memory that is reused or freed after the call, so the
// receiver must copy what it wants to keep. The chunks must be joined in order to form the page.
// The recordset is left where the walk stopped, and it is not rewound at the start.
void ArmarGrillaUtf8(ado::Recordset& rs, const QString& plantilla, long maxRows, const QString& totalCols,
                     const QString& groupCols, const AvanceGrilla& avance,
                     const std::function<void(QByteArrayView)>& salida)
{
    const QSet<QString> totales = ConjuntoDeNombres(totalCols);
    const QSet<QString> grupos = ConjuntoDeNombres(groupCols);
    const bool agrupa = !grupos.isEmpty();

    int n = 0;
    // If the count fails n stays at 0 and the page is built with no columns.
    SinErrores([&] { n = int(rs.Fields.Count()); });
    std::vector<Columna> columnas(static_cast<size_t>(n));
    std::vector<bool> esTotal(size_t(n), false), esGrupo(size_t(n), false);
    std::vector<double> sumaTotal(size_t(n), 0.0), sumaGrupo(size_t(n), 0.0);
    QString encabezados;
    for (int i = 0; i < n; ++i)
        SinErrores([&] {
            ado::Field& f = rs.Fields[i];
            Columna& c = columnas[size_t(i)];
            // Stored first, so a failure in a later step of this setup still leaves the column
            // with a field to read.
            c.campo = &f;
            encabezados += QStringLiteral("<th>") + EscaparHtml(f.Name()) + QStringLiteral("</th>");
            const QString nombre = f.Name().toUpper();
            const QString clase = ClaseCssCampo(f);
            if (!clase.isEmpty())
                c.apertura += " class=\"" + clase.toStdString() + '"';
            c.tipo = TipoCampo(f).at(0);
            // A name listed in totalCols is ignored unless its column is numeric. esTotal keeps
            // the same answer for the subtotal and footer rows.
            c.total = esTotal[size_t(i)] = totales.contains(nombre) && c.tipo == u'n';
            esGrupo[size_t(i)] = grupos.contains(nombre);
        });

    // Con la plantilla de siempre (las filas una vez, el pie después) la página sale por
    // partes: la cabeza, las filas a medida que se juntan y el resto. Si no, las filas se
    // guardan aparte y la página sale entera al final.
    const std::vector<Tramo> tramos = PartirPlantilla(plantilla);
    size_t tramoFilas = tramos.size();
    int marcasFilas = 0;
    bool pieAntes = false;
    for (size_t i = 0; i < tramos.size(); ++i) {
        // Only the first {{ROWS}} sets tramoFilas, while the counter goes on to detect repeats. A
        // {{FOOT}} before any {{ROWS}} prevents streaming because the footer holds totals known
        // only after the last row.
        if (tramos[i].marca == 1 && marcasFilas++ == 0)
            tramoFilas = i;
        if (tramos[i].marca == 2 && marcasFilas == 0)
            pieAntes = true;
    }
    // Con más filas que las que entran, el aviso va también arriba de la tabla, a la vista
    // al abrir la página (el recordset del cliente sabe cuántas filas le quedan).
    bool sobran = false;
    SinErrores([&] {
        // A negative count or position means the provider does not know it, and then no notice
        // goes on top. The position starts at 1: with 120 rows, position 1 and a limit of 100, 120
        // are left and the notice appears; from position 31 only 90 are left and it does not.
        if (!rs.EOF() && rs.RecordCount() >= 0 && rs.AbsolutePosition() >= 1)
            sobran = rs.RecordCount() - rs.AbsolutePosition() + 1 > maxRows;
    });
    const QString avisoArriba = sobran ? QStringLiteral("<div class='aviso'>") + TextoAvisoFilas(maxRows)
                                             + QStringLiteral("</div>\r\n")
                                       : QString();
    const QString sinTexto;
    QString cabeza;
    if (marcasFilas == 1 && !pieAntes) {
        const QString* const antes[3] = {&encabezados, &sinTexto, &sinTexto};
        AgregarTramos(cabeza, tramos, 0, tramoFilas, antes);
        // The text before {{ROWS}} is added by hand because its marker stands for rows that do not
        // exist yet. The empty strings in antes fill the slots for rows and footer, which do not
        // occur in these pieces.
        cabeza += tramos[tramoFilas].texto;
        AvisoAntesDeLaTabla(cabeza, avisoArriba);
    }
    // Partida en UTF-8 por separado, la cabeza tiene que terminar donde termina un carácter.
    const bool directo = marcasFilas == 1 && !pieAntes && (cabeza.isEmpty() || !cabeza.back().isHighSurrogate());
    // The head is sent before any row is read, so the receiver gets the headers without waiting
    // for the data.
    if (directo && !cabeza.isEmpty())
        salida(cabeza.toUtf8());

    const char separador = SeparadorDirecto();
    const vb::ConfiguracionRegional& regional = vb::Regional();
    const bool fechasDirectas = regional.fechaCorta == QLatin1String("dd/mm/yyyy")
                                && regional.formatoHora == QLatin1String("hh:mm:ss");
    Bytes buffer, filasAparte;
    buffer.reserve(size_t(kBuffer) + 8192);
    long tomadas = 0;
    bool cancelado = false;
    QString claveAnterior;
    auto alFinal = [&] {
        // Starts as true so that an error when asking for EOF ends the walk instead of repeating
        // it.
        bool fin = true;
        SinErrores([&] { fin = rs.EOF(); });
        return fin;
    };
    // The row limit also bounds the loop if MoveNext fails, since its error is ignored and tomadas
    // goes up anyway.
    while (!alFinal() && tomadas < maxRows) {
        if (avance.cancelado && avance.cancelado()) {
            cancelado = true;
            break;
        }
        if (agrupa)
            SinErrores([&] {
                // The key joins the group values of the current row with a bar before each. Only
                // consecutive rows are compared, so the data must arrive sorted by these columns;
                // otherwise the same group opens several times.
                QString clave;
                for (int i = 0; i < n; ++i)
                    if (esGrupo[size_t(i)])
                        clave += u'|' + TextoNoNulo(rs.Fields[i].Value());
                if (tomadas == 0) {
                    AgregarUtf8(buffer, AgregarFilaGrupo(rs, esGrupo, n), false);
                } else if (clave != claveAnterior) {
                    // This runs before the row's cells are added to sumaGrupo, so the subtotal
                    // covers only the group that ends. For rows A 10, A 5, B 7 the change to B
                    // writes 15, and the sums return to zero before 7 is added.
                    if (!totales.isEmpty())
                        AgregarUtf8(buffer, AgregarFilaSubtotal(sumaGrupo, esTotal, n), false);
                    std::fill(sumaGrupo.begin(), sumaGrupo.end(), 0.0);
                    AgregarUtf8(buffer, AgregarFilaGrupo(rs, esGrupo, n), false);
                }
                claveAnterior = clave;
            });
        buffer.append("<tr>", 4);
        for (int i = 0; i < n; ++i) {
            const Columna& c = columnas[size_t(i)];
            buffer += c.apertura;
            // The length just after the opening of the cell. On an exception the buffer goes back
            // to this point, which discards a half-written attribute and leaves a well-formed
            // empty cell.
            const size_t marca = buffer.size();
            try {
                if (!c.campo)
                    throw std::runtime_error("campo");
                EscribirCelda(buffer, c, sumaTotal[size_t(i)], sumaGrupo[size_t(i)], agrupa, separador,
                              fechasDirectas);
            } catch (const std::exception&) {
                buffer.resize(marca);
                buffer.push_back('>');
            }
            buffer.append("</td>", 5);
        }
        buffer.append("</tr>", 5);
        // Without streaming the rows go to filasAparte, since the page cannot be assembled until
        // they are all known. In both cases the buffer is emptied but keeps its capacity for the
        // next rows.
        if (buffer.size() > size_t(kBuffer)) {
            if (directo)
                salida(QByteArrayView(buffer.data(), qsizetype(buffer.size())));
            else
                filasAparte += buffer;
            buffer.clear();
        }
        ++tomadas;
        SinErrores([&] { rs.MoveNext(); });
        // Progress is reported every 50 rows, after moving on, so the number passed counts rows
        // already written.
        if (tomadas % 50 == 0 && avance.avance)
            SinErrores([&] { avance.avance(tomadas); });
    }
    // The change of key closes only the earlier groups; the last one has no following row and is
    // closed here, also after a cancellation.
    if (agrupa && tomadas > 0 && !totales.isEmpty())
        AgregarUtf8(buffer, AgregarFilaSubtotal(sumaGrupo, esTotal, n), false);

    // The footer shows a notice only if the limit stopped the walk: a cancelled page has totals of
    // what was read and no notice. The extra EOF check avoids it when the data has exactly maxRows
    // rows.
    QString pie;
    if (!totales.isEmpty()) {
        pie = QStringLiteral("<tr>");
        for (int i = 0; i < n; ++i) {
            if (esTotal[size_t(i)])
                pie += QStringLiteral("<td><b>") + DosDecimales(sumaTotal[size_t(i)]) + QStringLiteral("</b></td>");
            else if (i == 0)
                pie += QStringLiteral("<td><b>Total</b></td>");
            else
                pie += QStringLiteral("<td></td>");
        }
        pie += QStringLiteral("</tr>");
    }
    // Quedaron filas sin mostrar: el pie lo dice, y que los totales son sólo de lo mostrado.
    if (!cancelado && tomadas >= maxRows && !alFinal())
        pie += QStringLiteral("<tr class='aviso'><td colspan='") + QString::number(qMax(n, 1)) + QStringLiteral("'>")
               + TextoAvisoFilas(maxRows) + QStringLiteral("</td></tr>");

    QString pagina;
    if (directo) {
        // Las últimas filas y el resto de la plantilla en una parte.
        const QString* const textos[3] = {&encabezados, &sinTexto, &pie};
        // Starts after tramoFilas because that piece's text already went out with the head and its
        // marker has been replaced by the rows.
        AgregarTramos(pagina, tramos, tramoFilas + 1, tramos.size(), textos);
        AgregarUtf8(buffer, pagina, false);
        if (!buffer.empty())
            salida(QByteArrayView(buffer.data(), qsizetype(buffer.size())));
        return;
    }
    filasAparte += buffer;
    // Swapping with an empty temporary releases the memory, which clear() would retain, before the
    // rows are held again as UTF-16.
    Bytes().swap(buffer);
    const QString filas = QString::fromUtf8(filasAparte.data(), qsizetype(filasAparte.size()));
    Bytes().swap(filasAparte);
    // In this path a template may repeat {{ROWS}} and each occurrence receives the full set of
    // rows; with no such marker the rows do not appear.
    const QString* const textos[3] = {&encabezados, &filas, &pie};
    pagina.reserve(plantilla.size() + encabezados.size() + filas.size() + pie.size() + avisoArriba.size());
    AgregarTramos(pagina, tramos, 0, tramos.size(), textos);
    AvisoAntesDeLaTabla(pagina, avisoArriba);
    const QByteArray bytes = pagina.toUtf8();
    if (!bytes.isEmpty())
        salida(bytes);
}

void AgregarParte(QByteArray& pagina, QByteArrayView parte)
{
    const qsizetype falta = pagina.size() + parte.size();
    // Growing to at least double the capacity keeps repeated appends cheap: with capacity 100, a
    // need of 120 reserves 200, while a need of 500 reserves 500.
    if (falta > pagina.capacity())
        pagina.reserve(qMax(falta, 2 * pagina.capacity()));
    pagina.append(parte);
}

// The bytes are decoded once at the end, not chunk by chunk, so that no conversion state has to be
// carried between parts.
QString ArmarGrillaHtml(ado::Recordset& rs, const QString& plantilla, long maxRows, const QString& totalCols,
                        const QString& groupCols, const AvanceGrilla& avance)
{
    QByteArray bytes;
    ArmarGrillaUtf8(rs, plantilla, maxRows, totalCols, groupCols, avance,
                    [&](QByteArrayView parte) { AgregarParte(bytes, parte); });
    return DesdeUtf8(bytes);
}

void GenerarGrillaUtf8(ado::Recordset& rs, const QString& rutaPlantilla, long maxRows, const QString& totalCols,
                       const QString& groupCols, const std::function<void(QByteArrayView)>& salida)
{
    SinErrores([] { gCartel->CartelInicio(QStringLiteral("Generando informe"), true); });
    QString plantilla = LeeArchivoCompleto(rutaPlantilla);
    // A file that could not be read arrives as an empty string, so it also falls back to the
    // built-in template.
    if (!plantilla.contains(QLatin1String("{{ROWS}}")))
        plantilla = PlantillaGrid();
    AvanceGrilla avance;
    // Reads the global each time it is called, which is before each row, so a cancellation that
    // arrives during DoEvents takes effect on the next row.
    avance.cancelado = [] { return gCancelado; };
    avance.avance = [](long filas) {
        SinErrores([&] {
            gCartel->CartelMostrar(gCancelado, vb::Variant(QStringLiteral("Procesando filas: ") + QString::number(filas)));
        });
        ui::DoEvents();
    };
    ArmarGrillaUtf8(rs, plantilla, maxRows, totalCols, groupCols, avance, salida);
    SinErrores([] { gCartel->CartelCerrar(); });
}

QString GenerarGrillaHtml(ado::Recordset& rs, const QString& rutaPlantilla, long maxRows, const QString& totalCols,
                          const QString& groupCols)
{
    QByteArray bytes;
    GenerarGrillaUtf8(rs, rutaPlantilla, maxRows, totalCols, groupCols,
                      [&](QByteArrayView parte) { AgregarParte(bytes, parte); });
    return DesdeUtf8(bytes);
}

QString PlantillaGrid()
{
    // Registers the resource explicitly, which is needed when it is linked from a static library.
    // The macro must be used outside any namespace, so this function cannot move into one.
    Q_INIT_RESOURCE(motor);
    QFile f(QStringLiteral(":/motor/grid_tpl.html"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = vb::DesdeCp1252(f.readAll());
    // Goes through "\n" first so that existing "\r\n" pairs do not turn into "\r\r\n" when all the
    // line ends are converted.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(u'\n', QLatin1String("\r\n"));
    // The final line breaks are removed because EscribirArchivoTexto adds one when saving.
    while (texto.endsWith(QLatin1String("\r\n")))
        texto.chop(2);
    return texto;
}

QString CarpetaPrograma()
{
    QString carpeta = vb::App::Path();
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    return carpeta;
}

// Writes the template on each call without checking for an existing file. The path is returned
// even if writing failed, because that error is ignored; GenerarGrillaUtf8 then falls back to the
// built-in template if it finds no usable one there.
QString AsegurarPlantillaGrid()
{
    const QString ruta = CarpetaPrograma() + QStringLiteral("grid_tpl.html");
    EscribirPlantillaGrid(ruta);
    return ruta;
}

void EscribirPlantillaGrid(const QString& ruta)
{
    EscribirArchivoTexto(ruta, PlantillaGrid());
}

// An unreadable file and an empty one give the same result, so callers cannot tell them apart.
QString LeeArchivoCompleto(const QString& ruta)
{
    try {
        return vb::ArchivoTexto::Leer(ruta);
    } catch (const std::exception&) {
        return {};
    }
}

void EscribirArchivoTexto(const QString& ruta, const QString& texto)
{
    SinErrores([&] { vb::ArchivoTexto::Grabar(ruta, texto + QStringLiteral("\r\n")); });
}

QString ImagenADataUri(const QString& ruta)
{
    try {
        if (!ExisteArchivo(ruta))
            return {};
        const qsizetype punto = ruta.lastIndexOf(u'.');
        // Without a dot the whole path is compared, which normally matches no known type and
        // leaves the generic one.
        const QString ext = (punto >= 0 ? ruta.mid(punto + 1) : ruta).toLower();
        QString tipo = QStringLiteral("application/octet-stream");
        if (ext == u"png")
            tipo = QStringLiteral("image/png");
        else if (ext == u"jpg" || ext == u"jpeg")
            tipo = QStringLiteral("image/jpeg");
        else if (ext == u"gif")
            tipo = QStringLiteral("image/gif");
        else if (ext == u"bmp")
            tipo = QStringLiteral("image/bmp");
        QFile f(vb::ResolverRutaSinMayusculas(QString(ruta).remove(u'"')));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The image travels inside the page, so the page does not depend on the file once built.
        // Base64 takes four characters for every three bytes: a 300 KB image adds about 400 KB.
        return QStringLiteral("data:") + tipo + QStringLiteral(";base64,") + QString::fromLatin1(f.readAll().toBase64());
    } catch (const std::exception&) {
        return {};
    }
}

QString PaginaEspera(const QString& Msg, const QString& imgPath)
{
    QString imagen;
    // A missing or unreadable image simply leaves the card without one; the message is shown in
    // any case.
    if (!imgPath.isEmpty() && ExisteArchivo(imgPath)) {
        const QString dato = ImagenADataUri(imgPath);
        if (!dato.isEmpty())
            imagen = QStringLiteral("<img src='") + dato
                     + QStringLiteral("' style='max-width:60%;height:auto;margin:0 0 12px 0;' alt=''>");
    }
    return QStringLiteral("<!doctype html><meta http-equiv='X-UA-Compatible' content='IE=edge'><meta charset='utf-8'>"
                          "<style>body{margin:0;background:#f5f5f5;font:13px Segoe UI,Arial}"
                          ".wrap{min-height:100vh;display:flex;align-items:center;justify-content:center}"
                          ".card{background:#fff;border:1px solid #e6e6e6;border-radius:10px;padding:28px 32px;"
                          "box-shadow:0 2px 12px rgba(0,0,0,.06);text-align:center}"
                          "h1{font-size:18px;margin:8px 0 4px}p{color:#666;margin:0}"
                          "</style><div class='wrap'><div class='card'>")
           + imagen + QStringLiteral("<h1>") + EscaparTextoHtml(Msg)
           + QStringLiteral("</h1><p>Usá <b>Ejecutar</b> para ver resultados.</p></div></div>");
}

// The animation is pure CSS, with no script, so it needs nothing from the program while the data
// is being read.
QString PaginaLeyendoDatos()
{
    return QStringLiteral(
        "<html><head><meta charset='utf-8'><style>"
        "body{font-family:Segoe UI,Arial; font-size:13px; display:flex; align-items:center; justify-content:center; "
        "height:100vh; color:#444}"
        ".dot{width:10px;height:10px;background:#999;border-radius:50%;display:inline-block;margin:0 4px;animation:b 1s "
        "infinite}"
        ".dot:nth-child(2){animation-delay:.15s}.dot:nth-child(3){animation-delay:.3s}"
        "@keyframes b{0%,80%,100%{opacity:.2}40%{opacity:1}}"
        "</style></head><body> Leyendo datos&nbsp;<span class='dot'></span><span class='dot'></span><span "
        "class='dot'></span></body></html>");
}
