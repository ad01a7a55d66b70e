/*
 * Splits a text into fields in one pass from left to right, with "i" as the reading position. Each
 * turn of the main loop skips blanks, reads a quoted or a plain field and then consumes one
 * separator. Quotes protect commas but not line ends, so a missing closing quote affects a single
 * line.
 */
#include "platform/vb/CamposEntrada.h"

namespace vb {

namespace {

bool EsBlanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool EsFinDeLinea(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
bool EsSeparador(QChar c) { return c == QLatin1Char(',') || EsFinDeLinea(c); }

QString SinBlancosAlrededor(const QString& texto, qsizetype inicio, qsizetype fin)
{
    while (inicio < fin && EsBlanco(texto.at(inicio)))
        ++inicio;
    while (fin > inicio && EsBlanco(texto.at(fin - 1)))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

} // namespace

QStringList CamposEntrada(const QString& texto, bool* comillasSinCerrar)
{
    // The warning is cleared at the start and then only set, so it tells whether at least one
    // field of the whole text had unclosed quotes.
    if (comillasSinCerrar)
        *comillasSinCerrar = false;
    QStringList campos;
    const qsizetype n = texto.size();
    qsizetype i = 0;
    bool despuesDeComa = false;
    while (i < n) {
        while (i < n && EsBlanco(texto.at(i)))
            ++i;
        if (i >= n)
            break;
        QString campo;
        if (texto.at(i) == QLatin1Char('"')) {
            // Las comillas se cierran en su misma línea; si no, el campo llega al fin de la línea.
            qsizetype cierre = i + 1;
            while (cierre < n && texto.at(cierre) != QLatin1Char('"') && !EsFinDeLinea(texto.at(cierre)))
                ++cierre;
            if (cierre >= n || texto.at(cierre) != QLatin1Char('"')) {
                campo = texto.mid(i + 1, cierre - i - 1);
                // The line end is left unread, so the common code below consumes it as the
                // separator of this field.
                i = cierre;
                if (comillasSinCerrar)
                    *comillasSinCerrar = true;
            } else {
                campo = texto.mid(i + 1, cierre - i - 1);
                i = cierre + 1;
                // Lo que sigue a las comillas hasta el separador no cuenta.
                while (i < n && !EsSeparador(texto.at(i)))
                    ++i;
            }
        } else {
            qsizetype fin = i;
            while (fin < n && !EsSeparador(texto.at(fin)))
                ++fin;
            campo = SinBlancosAlrededor(texto, i, fin);
            i = fin;
        }
        campos << campo;
        despuesDeComa = false;
        if (i < n) {
            if (texto.at(i) == QLatin1Char(',')) {
                despuesDeComa = true;
                ++i;
            } else if (texto.at(i) == QLatin1Char('\r')) {
                ++i;
                // CR LF counts as one separator; otherwise the LF would start an extra empty
                // field.
                if (i < n && texto.at(i) == QLatin1Char('\n'))
                    ++i;
            } else {
                ++i;
            }
        }
    }
    // A comma promises another field. "a," ends the loop with the flag set and gives "a" and an
    // empty field, while in "a," plus LF the loop itself adds the empty field and clears the flag.
    if (despuesDeComa)
        campos << QString();
    return campos;
}

} // namespace vb
