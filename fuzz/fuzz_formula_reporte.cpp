// Fórmula de selección de un reporte: cualquier texto termina, y o bien falla con el error 5
// de la gramática o bien da una condición en la que, fuera de los textos entre apóstrofos,
// sólo hay nombres de columna entre corchetes (con blancos o "-" en medio), números,
// comparaciones, LIKE, AND, OR, NOT y paréntesis.
#include "Comun.h"
#include "platform/reportes/FormulaReporte.h"

#include <QStringList>

namespace {

bool CaracterDeCondicion(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || u == ' ' || u == '(' || u == ')' || u == '=' || u == '<' || u == '>'
           || u == '.' || u == '-';
}

bool EsLetra(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

void Revisar(const QString& sql)
{
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'') {
            // Texto: termina en un apóstrofo que no va seguido de otro.
            for (++i;; ++i) {
                if (i >= n)
                    fuzz::Falla("texto sin apóstrofo de cierre", fuzz::Escapado(sql));
                if (sql[i] == u'\'') {
                    if (i + 1 < n && sql[i + 1] == u'\'') {
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
            }
        } else if (c == u'[') {
            const qsizetype fin = sql.indexOf(u']', i);
            if (fin < 0 || !reportes::NombreColumna(sql.mid(i + 1, fin - i - 1)))
                fuzz::Falla("campo que no es un nombre de columna", fuzz::Escapado(sql));
            i = fin + 1;
        } else if (EsLetra(c)) {
            qsizetype fin = i;
            while (fin < n && EsLetra(sql[fin]))
                ++fin;
            static const QStringList palabras{QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"),
                                              QStringLiteral("LIKE")};
            if (!palabras.contains(sql.mid(i, fin - i)))
                fuzz::Falla("palabra que no es AND, OR, NOT ni LIKE", fuzz::Escapado(sql));
            i = fin;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            fuzz::Falla("comentario de SQL", fuzz::Escapado(sql));
        } else if (!CaracterDeCondicion(c)) {
            fuzz::Falla("carácter fuera de la gramática", fuzz::Escapado(sql));
        } else {
            ++i;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const QList<QByteArray> partes = fuzz::Partes(datos, largo, 2);
    const QString formula = QString::fromUtf8(partes[0]);
    const QString origen = partes[1].isEmpty() ? QStringLiteral("T") : QString::fromUtf8(partes[1]);
    QString sql;
    try {
        sql = reportes::FormulaASql(formula, origen);
    } catch (const vb::VbError& e) {
        if (e.Number() != 5 || !e.Description().startsWith(QStringLiteral("Fórmula de selección no válida (posición ")))
            fuzz::Falla("error que no es el de la gramática", fuzz::Escapado(e.Description()));
        return 0;
    }
    if (formula.trimmed().isEmpty() != sql.isEmpty())
        fuzz::Falla("condición vacía sin fórmula vacía o al revés", fuzz::Escapado(sql));
    Revisar(sql);
    return 0;
}
