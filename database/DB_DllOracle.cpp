// Dialecto de Oracle: traducción de sentencias escritas para SQL Server y ejecución
// de guiones sentencia por sentencia con las transacciones de la conexión.
#include "database/DB_Dll.h"
#include "database/ModOracle.h"

#include "core/ModGlobal.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Formato.h"

#include <array>
#include <utility>

namespace {

using vb::vbTextCompare;

long Busca(const QString& texto, const QString& buscado, long inicio = 1)
{
    return vb::InStr(inicio, texto, buscado, vbTextCompare);
}

QString Cambia(const QString& texto, const QString& buscado, const QString& escrito)
{
    return vb::Replace(texto, buscado, escrito, 1, -1, vbTextCompare);
}

bool EsOracle(const QString& cadena)
{
    return Busca(cadena, QStringLiteral("ORACLE")) > 0;
}

// Palabras de comienzo de sentencia de un guion, en este orden.
const std::array<QString, 12> kPalabrasSentencia{
    QStringLiteral("INSERT "),       QStringLiteral("DELETE "),   QStringLiteral("UPDATE "),
    QStringLiteral("CREATE "),       QStringLiteral("DROP "),     QStringLiteral("ALTER "),
    QStringLiteral("SET TRANSACTION"), QStringLiteral("COMMIT"),  QStringLiteral("ROLLBACK"),
    QStringLiteral("IF NOT EXIST"),  QStringLiteral("IF EXIST"),  QStringLiteral("GRANT "),
};

// Posición "ninguna" de los cortes del guion.
constexpr long kSinPosicion = 1999999;

// Errores de la conexión que sólo informan un éxito (0x40EC9).
constexpr long kAvisoExito = 265929;

// La sentencia sin blancos ni fines de línea alrededor, para reconocer los pasos de
// transacción de un guion escrito con CR LF.
QString SinBordes(const QString& sentencia)
{
    QString texto = sentencia;
    while (!texto.isEmpty() && (texto.front() == QLatin1Char(' ') || texto.front() == QLatin1Char('\n')))
        texto.remove(0, 1);
    while (!texto.isEmpty() && (texto.back() == QLatin1Char(' ') || texto.back() == QLatin1Char('\n')))
        texto.chop(1);
    return texto;
}

// La consulta entre los paréntesis de "IF NOT EXISTS (...)"; vacía si no la hay.
QString ConsultaDeCondicion(const QString& sentencia)
{
    const qsizetype abre = sentencia.indexOf(QLatin1Char('('));
    if (abre < 0)
        return {};
    int nivel = 0;
    bool enLiteral = false;
    for (qsizetype i = abre; i < sentencia.size(); ++i) {
        const QChar c = sentencia.at(i);
        if (c == QLatin1Char('\''))
            enLiteral = !enLiteral;
        else if (!enLiteral && c == QLatin1Char('('))
            ++nivel;
        else if (!enLiteral && c == QLatin1Char(')') && --nivel == 0)
            return sentencia.mid(abre + 1, i - abre - 1).trimmed();
    }
    return {};
}

} // namespace

QString DB_Dll::ORACLE_Dicc(const QString& valor)
{
    if (!EsOracle(gConnString))
        return valor;

    if (m_util.ContarPalabras(valor) <= 1) {
        if (valor.compare(QLatin1String("LEN"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("LENGTH");
        return valor;
    }

    QString texto = valor;

    // TOP n: límite con ROWNUM detrás de la condición, antes de GROUP BY / ORDER BY.
    if (Busca(valor, QStringLiteral("top ")) > 0) {
        const long pos = Busca(valor, QStringLiteral("top"));
        const QString cabeza = vb::Left(valor, pos - 1);
        const QString resto = vb::Trim(vb::Mid(valor, pos + 3));
        const long blanco = vb::InStr(resto, QStringLiteral(" "));
        const QString cantidad = vb::Left(resto, blanco - 1);
        QString campos = vb::Mid(resto, blanco + 1);

        QString grupo;
        QString orden;
        if (const long p = Busca(valor, QStringLiteral(" GROUP BY ")); p > 0)
            grupo = vb::Mid(valor, p);
        else if (const long q = Busca(valor, QStringLiteral("ORDER BY ")); q > 0)
            orden = vb::Mid(valor, q);

        const QString limite = Busca(valor, QStringLiteral(" WHERE ")) == 0
            ? QStringLiteral(" WHERE ROWNUM <= ") + cantidad
            : QStringLiteral(" AND ROWNUM <= ") + cantidad;

        if (!vb::Trim(grupo).isEmpty())
            campos = Cambia(campos, vb::Trim(grupo), QStringLiteral(" "));
        if (!vb::Trim(orden).isEmpty())
            campos = Cambia(campos, vb::Trim(orden), QStringLiteral(" "));

        texto = cabeza + QLatin1Char(' ') + campos + QLatin1Char(' ') + limite + QLatin1Char(' ') + grupo
            + QLatin1Char(' ') + orden;
    }

    // LEN con cero a cuatro blancos antes del paréntesis.
    for (const char* len : {" LEN(", " LEN (", " LEN  (", " LEN   (", " LEN    ("})
        texto = Cambia(texto, QLatin1String(len), QStringLiteral(" LENGTH("));

    texto = Cambia(texto, QStringLiteral("["), QStringLiteral("\""));
    texto = Cambia(texto, QStringLiteral("]"), QStringLiteral("\""));

    // Literales de fecha: TO_DATE con la máscara día/mes/año, una sola vez.
    {
        QString copia = texto;
        long inicio = 1;
        for (;;) {
            const long abre = vb::InStr(inicio, texto, QStringLiteral("'"));
            if (abre == 0)
                break;
            const long cierra = vb::InStr(abre + 1, texto, QStringLiteral("'"));
            // Una comilla sin pareja da el error 5, como Mid con largo negativo.
            const QString literal = vb::Mid(texto, abre + 1, cierra - abre - 1);
            const vb::Variant valorLiteral(literal);
            if (vb::IsDate(valorLiteral)) {
                const QString fecha = vb::Format(vb::CDate(valorLiteral), QStringLiteral("DD/MM/YYYY"));
                copia = Cambia(copia, QLatin1Char('\'') + literal + QLatin1Char('\''),
                               QStringLiteral("TO_DATE('") + fecha + QStringLiteral("','DD/MM/YYYY')"));
            }
            inicio = cierra + 1;
        }
        while (Busca(copia, QStringLiteral("TO_DATE(TO_DATE(")) > 0) {
            copia = Cambia(copia, QStringLiteral("TO_DATE(TO_DATE("), QStringLiteral("TO_DATE("));
            copia = Cambia(copia, QStringLiteral("'DD/MM/YYYY'),'DD/MM/YYYY')"), QStringLiteral("'DD/MM/YYYY')"));
        }
        texto = copia;
    }

    texto = Cambia(texto, QStringLiteral("Charindex"), QStringLiteral("InStr"));
    texto = Cambia(texto, QStringLiteral("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("));
    texto = Cambia(texto, QStringLiteral("CONVERT(INT,"), QStringLiteral("TO_NUMBER("));

    // Comparaciones con el texto vacío, desde el WHERE.
    if (const long p = Busca(texto, QStringLiteral("WHERE ")); p > 0) {
        QString condicion = vb::Mid(texto, p);
        condicion = Cambia(condicion, QStringLiteral("= ''"), QStringLiteral(" IS NULL "));
        condicion = Cambia(condicion, QStringLiteral("=''"), QStringLiteral(" IS NULL "));
        texto = vb::Left(texto, p - 1) + condicion;
    }

    // Estilo 103 de un TO_CHAR: máscara día/mes/año.
    for (long p = vb::InStr(1, texto, QStringLiteral("103")); p > 0;
         p = vb::InStr(p + 3, texto, QStringLiteral("103"))) {
        const long parentesis = vb::InStrRev(texto, QStringLiteral("("), p);
        if (vb::Right(vb::Left(texto, parentesis), 8).compare(QLatin1String("TO_CHAR("), Qt::CaseInsensitive) == 0)
            texto = vb::Left(texto, p - 1) + QStringLiteral("'DD/MM/YYYY'") + vb::Mid(texto, p + 3);
    }

    texto = Cambia(texto, QStringLiteral("SUBSTRING("), QStringLiteral("SUBSTR("));
    texto = Cambia(texto, QStringLiteral("ISNULL("), QStringLiteral("NVL("));
    return texto;
}

QString DB_Dll::DescartaSentencia(QString& sentencia)
{
    if (Busca(sentencia, QStringLiteral("SET NOCOUNT")) > 0 || Busca(sentencia, QStringLiteral("IF NOT EXIST")) > 0)
        sentencia.clear();
    return sentencia;
}

void DB_Dll::EjecutaScriptOracle(QString& script, long& RecordsAffected)
{
    static const std::array<std::pair<QString, QString>, 12> kNormalizar{{
        {QStringLiteral("SET NOCOUNT ON"), QString()},
        {QStringLiteral("SET NOCOUNT OFF"), QString()},
        {QStringLiteral(" GO "), QStringLiteral(" ")},
        {QStringLiteral("\r\nGO "), QStringLiteral(" ")},
        {QStringLiteral("\r\nGO\r\n"), QStringLiteral(" ")},
        {QStringLiteral("\r"), QStringLiteral(" ")},
        {QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION")},
        {QStringLiteral("BEGIN TRANS"), QStringLiteral("SET TRANSACTION")},
        {QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("COMMIT")},
        {QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT")},
        {QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK")},
        {QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK")},
    }};
    for (const auto& [buscado, escrito] : kNormalizar)
        script = Cambia(script, buscado, escrito);

    // Oracle no tiene IF: la condición se consulta aquí y, si no se cumple, la
    // sentencia que sigue no se ejecuta.
    bool saltarSiguiente = false;

    for (;;) {
        long inicio = kSinPosicion;
        for (const QString& palabra : kPalabrasSentencia)
            if (const long p = Busca(script, palabra); p > 0 && p < inicio)
                inicio = p;
        if (inicio == kSinPosicion)
            break;

        long fin = kSinPosicion;
        for (const QString& palabra : kPalabrasSentencia)
            if (const long p = Busca(script, palabra, inicio + 1); p > inicio && p - 1 < fin)
                fin = p - 1;

        const QString sentencia = vb::Trim(fin == kSinPosicion ? vb::Mid(script, inicio)
                                                               : vb::Mid(script, inicio, fin - inicio + 1));
        const QString paso = SinBordes(sentencia);
        const bool saltar = std::exchange(saltarSiguiente, false);
        if (paso.compare(QLatin1String("SET TRANSACTION"), Qt::CaseInsensitive) == 0) {
            gCnn->BeginTrans();
        } else if (paso.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            gCnn->CommitTrans();
        } else if (paso.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0) {
            gCnn->RollbackTrans();
        } else if (saltar) {
            // La condición "IF NOT EXISTS" anterior encontró filas.
        } else if (paso.startsWith(QLatin1String("IF NOT EXIST"), Qt::CaseInsensitive)) {
            const QString consulta = ConsultaDeCondicion(paso);
            if (!consulta.isEmpty()) {
                ado::Recordset filas = gCnn->Execute(ORACLE_Dicc(consulta), nullptr, -1);
                saltarSiguiente = filas.State() == ado::adStateOpen && !filas.EOF();
                if (filas.State() == ado::adStateOpen)
                    filas.Close();
            }
        } else {
            QString traducida = ORACLE_Dicc(sentencia);
            DescartaSentencia(traducida);
            if (!vb::Trim(traducida).isEmpty()) {
                long afectados = 0;
                gCnn->Execute(traducida, afectados, -1);
                RecordsAffected += afectados;
            }
        }

        script = fin == kSinPosicion ? QString() : vb::Mid(script, fin + 1);
    }

    if (gCnn->Errors.Count() == 1 && gCnn->Errors.Item(0).Number() == kAvisoExito)
        gCnn->Errors.Clear();
}

QString AdaptaSQLOracle(const QString& texto)
{
    if (Busca(gDBPrincipal->gConnString, QStringLiteral("oracle")) == 0)
        return texto;

    if (gUtil->ContarPalabras(texto) <= 1) {
        if (texto.compare(QLatin1String("LEN"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("LENGTH");
        return texto;
    }
    if (Busca(texto, QStringLiteral("top ")) == 0)
        return texto;

    const long pos = Busca(texto, QStringLiteral("top"));
    const QString cabeza = vb::Left(texto, pos - 1);
    const QString resto = vb::Mid(texto, pos + 3);
    const long asterisco = vb::InStr(resto, QStringLiteral("*"));
    const QString cantidad = vb::Left(resto, asterisco - 1);
    const QString cola = vb::Mid(resto, asterisco + 1);
    return cabeza + QStringLiteral(" * ") + cola + QStringLiteral(" WHERE ROWNUM <= ") + cantidad;
}
