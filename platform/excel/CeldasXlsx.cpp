/*
 * Turns values into what a spreadsheet cell shows and writes them with libxlsxwriter. One path
 * measures the text to get a column width, another gives the text itself, and a third writes the
 * cell, taking its format from a per-book cache so that cells with the same look share one. The
 * rest covers saving: the destination is checked first, the book is written under a provisional
 * name in the same folder, and a rename puts it in place at the end.
 */
#include "platform/excel/CeldasXlsx.h"

#include "platform/vb/Formato.h"
#include "platform/vb/Interno.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>

namespace excel::celdas {

namespace {

// Cifras decimales de un entero sin signo.
int Cifras(quint64 n)
{
    // Starts at 1 so that 0 counts as one digit; 1234 is divided three times and gives 4.
    int cifras = 1;
    while (n >= 10) {
        n /= 10;
        ++cifras;
    }
    return cifras;
}

quint64 Absoluto(qint64 n)
{
    // The sign is changed in unsigned arithmetic because the lowest qint64 has no positive
    // counterpart and negating it as signed would overflow.
    return n < 0 ? quint64(0) - quint64(n) : quint64(n);
}

// Largo del entero con separadores de miles cada tres cifras.
int LargoAgrupado(qint64 entero)
{
    const int cifras = Cifras(Absoluto(entero));
    // With -1234567 there are 7 digits, (7 - 1) / 3 = 2 separators and the sign: 10 characters.
    return cifras + (cifras - 1) / 3 + (entero < 0 ? 1 : 0);
}

} // namespace

bool EsGeneral(const QString& formato)
{
    return formato.isEmpty() || formato.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
}

QString FormatoFechaAutomatico(double ole)
{
    // The whole part is the day and the fraction the time: 0.75 gives only the time, 45000 only
    // the date and 45000.5 both.
    const double dia = std::floor(ole);
    if (dia == 0.0)
        return QStringLiteral("hh:mm:ss");
    if (ole == dia)
        return QStringLiteral("dd/mm/yyyy");
    return QStringLiteral("dd/mm/yyyy hh:mm");
}

// Los formatos de la exportación se calculan sin armar el texto; los demás pasan por Format.
int LargoMostrado(const vb::Variant& v, const QString& formato)
{
    switch (v.type()) {
    case vb::vbString:
        return int(std::min<qsizetype>(v.toString().size(), kLargoTextoCelda));
    case vb::vbBoolean:
        return v.toBool() ? 9 : 5; // VERDADERO, FALSO
    case vb::vbDate: {
        const double ole = v.toOleDate();
        // Día y mes de dos cifras, año de cuatro y dos separadores de un carácter.
        if (formato == QLatin1String("dd/mm/yyyy") && vb::interno::EnRangoOle(ole))
            return 10;
        return int(vb::Format(v, EsGeneral(formato) ? FormatoFechaAutomatico(ole) : formato).size());
    }
    default:
        break;
    }
    if (!v.isNumber())
        return 0;
    const double d = v.toDouble();
    if (formato == QLatin1String("0")) {
        // The sign comes from the rounded number, so -0.4 becomes 0 and measures one character.
        const qint64 n = qint64(std::llround(d));
        return Cifras(Absoluto(n)) + (n < 0 ? 1 : 0);
    }
    // Rounds to two decimals before dropping them so that a carry counts: 999.999 becomes 1000, 5
    // characters grouped, plus 3 for the decimal separator and two digits. The sign is added apart
    // because the integer part of -0.5 is 0.
    if (formato == QLatin1String("#,##0.00"))
        return LargoAgrupado(qint64(std::trunc(std::abs(std::round(d * 100) / 100)))) + (d < 0 ? 1 : 0) + 3;
    if (EsGeneral(formato)) {
        // General: hasta once caracteres.
        return int(std::min<qsizetype>(QString::number(d, 'g', 10).size(), 11));
    }
    return int(vb::Format(v, formato).size());
}

QString TextoMostradoValor(const vb::Variant& v, const QString& formato)
{
    switch (v.type()) {
    case vb::vbString:
        return v.toString().left(kLargoTextoCelda);
    case vb::vbBoolean:
        return v.toBool() ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    case vb::vbDate:
        return vb::Format(v, EsGeneral(formato) ? FormatoFechaAutomatico(v.toOleDate()) : formato);
    default:
        break;
    }
    if (!v.isNumber())
        return QString();
    if (EsGeneral(formato))
        return vb::Format(v);
    return vb::Format(v, formato);
}

double AnchoPara(int caracteres, bool negrita)
{
    if (caracteres <= 0)
        return 0.0;
    // Ten characters give 10.71, or 11.71 in bold; 255 is the widest column Excel accepts.
    const double ancho = caracteres * (negrita ? 1.1 : 1.0) + 0.71;
    return std::min(255.0, std::round(ancho * 100) / 100);
}

lxw_format* FormatosXlsx::Formato(bool negrita, const QString& numero)
{
    const bool general = EsGeneral(numero);
    if (!negrita && general)
        return nullptr;
    // The part before the bar keeps bold apart: "b|0" and "|0" are two formats.
    const QString clave = (negrita ? QStringLiteral("b|") : QStringLiteral("|")) + numero;
    auto it = m_formatos.find(clave);
    if (it != m_formatos.end())
        return *it;
    // The book owns the format and workbook_close frees it, so the cache must not be used after
    // closing.
    lxw_format* f = workbook_add_format(m_libro);
    if (negrita)
        format_set_bold(f);
    if (!general)
        format_set_num_format(f, numero.toUtf8().constData());
    m_formatos.insert(clave, f);
    return f;
}

const char* TextoUtf8::De(const QString& texto)
{
    // The cut counts UTF-16 units and can split a surrogate pair at the limit; the half left over
    // goes through the branch for encoding errors below.
    const QStringView vista = QStringView(texto).left(kLargoTextoCelda);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype maximo = utf8.requiredSpace(vista.size()) + 1;
    if (m_bytes.size() < maximo)
        m_bytes.resize(std::max(maximo, qsizetype(256)));
    char* fin = utf8.appendToBuffer(m_bytes.data(), vista);
    // Un sustituto suelto va como lo escribe toUtf8 ("?").
    if (utf8.hasError()) {
        const QByteArray bytes = vista.toUtf8();
        std::copy(bytes.begin(), bytes.end(), m_bytes.data());
        fin = m_bytes.data() + bytes.size();
    }
    *fin = '\0';
    return m_bytes.constData();
}

bool EscribirConFormato(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna, const vb::Variant& v,
                        lxw_format* formato, bool formatoPropio, TextoUtf8& texto)
{
    switch (v.type()) {
    case vb::vbString:
        worksheet_write_string(hoja, fila, columna, texto.De(v.toString()), formato);
        return true;
    case vb::vbBoolean:
        worksheet_write_boolean(hoja, fila, columna, v.toBool() ? 1 : 0, formato);
        return true;
    case vb::vbDate:
        // Returns before writing anything, so the caller can still write the whole cell.
        if (!formatoPropio)
            return false;
        worksheet_write_number(hoja, fila, columna, v.toOleDate(), formato);
        return true;
    default:
        break;
    }
    if (v.isNumber())
        worksheet_write_number(hoja, fila, columna, v.toDouble(), formato);
    return true;
}

void EscribirCelda(lxw_worksheet* hoja, FormatosXlsx& formatos, long fila, int columna, const vb::Variant& v,
                   bool negrita, const QString& numero)
{
    // One buffer per thread, reused from cell to cell; libxlsxwriter keeps its own copy of the
    // text.
    static thread_local TextoUtf8 texto;
    const lxw_row_t r = lxw_row_t(fila - 1);
    const lxw_col_t c = lxw_col_t(columna - 1);
    if (v.type() == vb::vbDate && EsGeneral(numero)) {
        const double ole = v.toOleDate();
        worksheet_write_number(hoja, r, c, ole, formatos.Formato(negrita, FormatoFechaAutomatico(ole)));
        return;
    }
    if (v.isString() || v.type() == vb::vbBoolean || v.isDate() || v.isNumber())
        EscribirConFormato(hoja, r, c, v, formatos.Formato(negrita, numero), true, texto);
}

QFileInfo DestinoNuevo(const QString& ruta)
{
    if (ruta.trimmed().isEmpty())
        throw vb::VbError(1004, QStringLiteral("Falta el nombre del archivo."));
    const QFileInfo destino(ruta);
    if (destino.exists())
        throw vb::VbError(58, QStringLiteral("El archivo ya existe: ") + destino.fileName());
    if (!destino.absoluteDir().exists())
        throw vb::VbError(76, QStringLiteral("No se encontró la carpeta: ") + destino.absolutePath());
    return destino;
}

QString RutaParcial(const QFileInfo& destino)
{
    // Staying in the same folder keeps the rename within one volume, and the random number makes
    // it unlikely that two saves share a provisional file.
    return destino.absoluteDir().filePath(QStringLiteral(".") + destino.fileName() + QStringLiteral(".")
                                          + QString::number(QRandomGenerator::global()->bounded(1u << 30))
                                          + QStringLiteral(".parcial"));
}

void PonerEnSuLugar(const QString& parcial, const QFileInfo& destino)
{
    // QFile::rename refuses to replace an existing file, so one created since DestinoNuevo was
    // called is kept.
    if (QFile::rename(parcial, destino.absoluteFilePath()))
        return;
    QFile::remove(parcial);
    if (destino.exists())
        throw vb::VbError(58, QStringLiteral("El archivo ya existe: ") + destino.fileName());
    throw vb::VbError(75, QStringLiteral("No se pudo guardar el libro en ") + destino.absoluteFilePath());
}

OpcionesLibro::OpcionesLibro() : temporal(QFile::encodeName(QDir::tempPath()))
{
    // Points into the bytes of temporal, so it is good only while this object lives and temporal
    // does not change.
    opciones.tmpdir = temporal.data();
}

} // namespace excel::celdas
