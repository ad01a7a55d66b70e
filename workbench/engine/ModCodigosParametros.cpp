/*
 * Pads parameter values to the width of the code column they are compared with. The script's FROM
 * and JOIN clauses give the tables, each table's schema gives the widths, and AjusteCodigos uses
 * those widths to adjust the value. AnchosDelScript links these stages and reads a table when a
 * column is first looked up, keeping the result for later. A width of 0 means "leave the value
 * alone", and read errors end in that same result.
 */
#include "workbench/engine/ModCodigosParametros.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"

#include <QHash>
#include <QRegularExpression>

#include <memory>
#include <optional>

namespace {

// Exclusive limit: a fixed column of 29 characters is a code, one of 30 is not.
constexpr int kAnchoMaximoCodigo = 30;

bool EsComparacion(const QString& operador)
{
    static const QStringList comparaciones = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                              QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">=")};
    return comparaciones.contains(operador);
}

// Columnas de una tabla (nombre en mayúsculas -> ancho de código, 0 si no es de código); vacío
// si no se pudo leer.
QHash<QString, int> ColumnasDeCodigo(const QString& tabla)
{
    QHash<QString, int> anchos;
    try {
        ado::Recordset rs;
        static const QRegularExpression simple(QStringLiteral(R"(^[\w#@$]+$)"));
        // A name with blanks or other signs needs brackets to be valid SQL; a simple one goes as
        // it is.
        const QString nombre = simple.match(tabla).hasMatch() ? tabla : QLatin1Char('[') + tabla + QLatin1Char(']');
        gDBPrincipal->AbrirRecordset(QStringLiteral("Select top 1 *  from ") + nombre, rs, nullptr,
                                     ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified, true);
        if (rs.State() == ado::adStateOpen) {
            for (long i = 0; i < rs.Fields.Count(); ++i) {
                const ado::Field& campo = rs.Fields[i];
                const long tipo = campo.Type();
                const long ancho = campo.DefinedSize();
                // CHAR(4) gives 4, while VARCHAR(4) and CHAR(30) give 0. Columns with 0 are stored
                // too, so that "not a code" differs from "not in this table".
                const bool codigo = (tipo == ado::adChar || tipo == ado::adWChar) && ancho > 0 &&
                                    ancho < kAnchoMaximoCodigo;
                anchos.insert(campo.Name().toUpper(), codigo ? int(ancho) : 0);
            }
        }
        gDBPrincipal->CierraRecordset(rs);
    } catch (const vb::VbError&) {
        // Sin esquema no se alinea nada.
    }
    return anchos;
}

} // namespace

// With width 4, "1" becomes "   1", while "12345" stays whole because nothing is cut. Empty values
// and operators such as LIKE also pass unchanged.
AjusteValor AjusteCodigos(const AnchoColumna& ancho)
{
    return [ancho](const QString& nombre, const QString& operador, const QString& valor) {
        if (valor.isEmpty() || !EsComparacion(operador) || !ancho)
            return valor;
        const int largo = ancho(nombre);
        if (largo <= 0 || valor.size() >= largo)
            return valor;
        return gUtil->FormatoCodigo(vb::Variant(valor), largo);
    };
}

int AnchoDeCodigo(const QString& tabla, const QString& columna)
{
    return ColumnasDeCodigo(tabla).value(columna.toUpper(), 0);
}

QStringList TablasDelScript(const QString& script)
{
    static const QRegularExpression tras(QStringLiteral(R"((?:^|[\s(])(?:from|join)\s+((?:(?:\[[^\]]+\]|[A-Za-z_#@][\w#@$]*)\.)*(?:\[[^\]]+\]|[A-Za-z_#@][\w#@$]*)))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList tablas;
    for (auto it = tras.globalMatch(script); it.hasNext();) {
        QString nombre = it.next().captured(1);
        // dbo.TABLA y base.dbo.[TABLA]: la tabla es la última parte, sin corchetes.
        if (nombre.endsWith(QLatin1Char(']')))
            nombre = nombre.mid(nombre.lastIndexOf(QLatin1Char('[')) + 1).chopped(1);
        else
            nombre = nombre.section(QLatin1Char('.'), -1);
        // Repeated tables are dropped regardless of case, and the order of appearance is kept
        // because AnchosDelScript searches in that order.
        if (!nombre.isEmpty() && !tablas.contains(nombre, Qt::CaseInsensitive))
            tablas << nombre;
    }
    return tablas;
}

AnchoColumna AnchosDelScript(const QString& script)
{
    // Shared pointers let copies of the returned function use the same cache.
    auto tablas = std::make_shared<QStringList>(TablasDelScript(script));
    auto leidas = std::make_shared<QHash<QString, QHash<QString, int>>>();
    return [tablas, leidas](const QString& columna) {
        for (const QString& tabla : *tablas) {
            auto it = leidas->find(tabla.toUpper());
            // A table that could not be read is stored as empty, so it is not queried again for
            // each column.
            if (it == leidas->end())
                it = leidas->insert(tabla.toUpper(), ColumnasDeCodigo(tabla));
            const auto ancho = it->constFind(columna.toUpper());
            // A width of 0 also ends the search: if the first table has the column as VARCHAR, a
            // CHAR column of that name in a later table does not count.
            if (ancho != it->constEnd())
                return *ancho;
        }
        return 0;
    };
}
