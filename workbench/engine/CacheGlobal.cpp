/*
 * Tells which SQL type each column of a table has, and whether a value for that column needs
 * quotes. TiposColumnasTabla answers from one cache shared by the whole process and, on a miss,
 * has CargaTiposColumnas query the database and stores the result. RequiereComillas works on the
 * map its caller passes in and never touches the cache.
 */
#include "workbench/engine/CacheGlobal.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Ado.h"

#include <memory>
#include <optional>

namespace {

std::optional<QHash<QString, TiposColumnas>>& Cache()
{
    static std::optional<QHash<QString, TiposColumnas>> cache;
    return cache;
}

// Doubles single quotes so a name can stand inside a SQL literal: O'Neil becomes O''Neil.
QString Literal(const QString& texto)
{
    return QString(texto).replace(u'\'', QStringLiteral("''"));
}

} // namespace

void AseguraCache()
{
    if (!Cache())
        Cache().emplace();
}

void VaciarCacheTipos()
{
    Cache().reset();
}

TiposColumnas TiposColumnasTabla(const QString& tabla)
{
    // Must come first, because the optional is dereferenced right below.
    AseguraCache();
    // Case and outer blanks do not matter, but brackets and schema stay in the key: "dbo.X" and
    // "X" are two entries.
    const QString clave = tabla.trimmed().toUpper();
    const auto it = Cache()->constFind(clave);
    if (it != Cache()->constEnd())
        return *it;
    TiposColumnas tipos = CargaTiposColumnas(tabla);
    Cache()->insert(clave, tipos);
    return tipos;
}

TiposColumnas CargaTiposColumnas(const QString& tabla)
{
    QString nombre = tabla.trimmed();
    nombre.remove(u'[').remove(u']');
    QString esquema = QStringLiteral("dbo");
    if (nombre.contains(u'.')) {
        const QStringList partes = nombre.split(u'.');
        // "[ventas].[Lineas]" gives schema "ventas" and name "Lineas".
        esquema = partes.at(0);
        nombre = partes.at(1);
    }
    auto cn = ado::Connection::Crear();
    cn->Open(gDBPrincipal->gConnString, QString(), QString(), ado::adOptionUnspecified);
    TiposColumnas tipos;
    try {
        ado::Recordset rs = cn->Execute(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE ") + QStringLiteral("FROM INFORMATION_SCHEMA.COLUMNS ")
                                        + QStringLiteral("WHERE TABLE_SCHEMA = '") + Literal(esquema) + QStringLiteral("' ")
                                        + QStringLiteral("AND TABLE_NAME = '") + Literal(nombre) + QStringLiteral("'"));
        while (!rs.EOF()) {
            const vb::Variant columna = rs.Fields[0].Value();
            const vb::Variant tipo = rs.Fields[1].Value();
            tipos.insert(columna.isNull() ? QString() : columna.toString().toUpper(),
                         tipo.isNull() ? QString() : tipo.toString().toLower());
            rs.MoveNext();
        }
        rs.Close();
    } catch (...) {
        // Closes the connection on failure too, then passes the error on.
        cn->Close();
        throw;
    }
    cn->Close();
    return tipos;
}

bool RequiereComillas(const QString& columna, const TiposColumnas& tipos)
{
    const auto it = tipos.constFind(columna.toUpper());
    // An unknown column is treated as text and quoted.
    if (it == tipos.constEnd())
        return true;
    static const QStringList conComillas = {"char", "nchar", "varchar", "nvarchar", "text", "ntext", "uniqueidentifier",
                                            "date", "datetime", "smalldatetime", "datetime2", "datetimeoffset", "time"};
    return conComillas.contains(*it);
}
