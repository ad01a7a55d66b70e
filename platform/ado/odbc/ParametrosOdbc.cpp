#include "platform/ado/odbc/ProveedorOdbcInterno.h"

#include <QDateTime>

namespace ado::odbc {

// Agrega un valor que va a una columna (o parámetro) del tipo de ADO dado.
void Parametros::Agregar(const vb::Variant& valor, DataTypeEnum tipoDestino, SQLSMALLINT direccion)
{
    auto e = std::make_unique<Enlace>();
    e->direccion = direccion;
    if (direccion == SQL_PARAM_OUTPUT) {
        e->tipoC = SQL_C_WCHAR;
        e->tipoSql = SQLSMALLINT(TipoSqlDeAdo(tipoDestino));
        e->tamano = 4000;
        e->datos.assign(8002, 0);
        e->indicador = 0;
        m_lista.push_back(std::move(e));
        return;
    }
    const bool destinoBinario = tipoDestino == adBinary || tipoDestino == adVarBinary || tipoDestino == adLongVarBinary;
    switch (valor.type()) {
    case vb::vbEmpty:
    case vb::vbNull:
    case vb::vbObject:
    case vb::vbError:
        e->tipoC = destinoBinario ? SQL_C_BINARY : SQL_C_WCHAR;
        e->tipoSql = SQLSMALLINT(TipoSqlDeAdo(tipoDestino));
        e->tamano = 1;
        if (e->tipoSql == SQL_DECIMAL) {
            e->tamano = 19;
            e->decimales = 4;
        } else if (e->tipoSql == SQL_TYPE_TIMESTAMP) {
            e->tamano = 23;
            e->decimales = 3;
        }
        e->datos.assign(2, 0);
        e->indicador = SQL_NULL_DATA;
        break;
    case vb::vbBoolean: {
        const unsigned char b = valor.toBool() ? 1 : 0;
        Copiar(*e, &b, sizeof b);
        e->tipoC = SQL_C_BIT;
        e->tipoSql = SQL_BIT;
        e->tamano = 1;
        break;
    }
    case vb::vbInteger:
    case vb::vbLong:
    case vb::vbByte: {
        const SQLBIGINT n = valor.toLongLong();
        Copiar(*e, &n, sizeof n);
        e->tipoC = SQL_C_SBIGINT;
        e->tipoSql = SQL_BIGINT;
        e->tamano = 19;
        break;
    }
    case vb::vbSingle:
    case vb::vbDouble:
    case vb::vbDecimal: {
        const double d = valor.toDouble();
        Copiar(*e, &d, sizeof d);
        e->tipoC = SQL_C_DOUBLE;
        e->tipoSql = SQL_DOUBLE;
        e->tamano = 15;
        break;
    }
    case vb::vbCurrency: {
        const long long raw = valor.currencyRaw();
        const unsigned long long absoluto = raw < 0 ? 0ULL - (unsigned long long)raw : (unsigned long long)raw;
        const QByteArray texto = (raw < 0 ? QByteArray("-") : QByteArray())
            + QByteArray::number(absoluto / 10000) + '.'
            + QByteArray::number(absoluto % 10000).rightJustified(4, '0');
        Copiar(*e, texto.constData(), size_t(texto.size()));
        e->tipoC = SQL_C_CHAR;
        e->tipoSql = SQL_DECIMAL;
        e->tamano = 19;
        e->decimales = 4;
        break;
    }
    case vb::vbDate: {
        const QDateTime f = valor.toDateTime();
        SQL_TIMESTAMP_STRUCT ts = {};
        ts.year = SQLSMALLINT(f.date().year());
        ts.month = SQLUSMALLINT(f.date().month());
        ts.day = SQLUSMALLINT(f.date().day());
        ts.hour = SQLUSMALLINT(f.time().hour());
        ts.minute = SQLUSMALLINT(f.time().minute());
        ts.second = SQLUSMALLINT(f.time().second());
        ts.fraction = SQLUINTEGER(f.time().msec()) * 1000000u;
        Copiar(*e, &ts, sizeof ts);
        e->tipoC = SQL_C_TYPE_TIMESTAMP;
        e->tipoSql = SQL_TYPE_TIMESTAMP;
        e->tamano = 23;
        e->decimales = 3;
        break;
    }
    default: {
        const QString texto = valor.toString();
        if (destinoBinario) {
            const QByteArray bytes = texto.toLatin1();
            Copiar(*e, bytes.constData(), size_t(bytes.size()));
            e->tipoC = SQL_C_BINARY;
            e->tipoSql = SQLSMALLINT(TipoSqlDeAdo(tipoDestino));
            e->tamano = SQLULEN(std::max<qsizetype>(1, bytes.size()));
            break;
        }
        Copiar(*e, texto.utf16(), size_t(texto.size()) * sizeof(char16_t));
        e->tipoC = SQL_C_WCHAR;
        const bool ansi = tipoDestino == adChar || tipoDestino == adVarChar || tipoDestino == adLongVarChar;
        const bool largo = tipoDestino == adLongVarChar || tipoDestino == adLongVarWChar;
        e->tipoSql = largo ? (ansi ? SQL_LONGVARCHAR : SQL_WLONGVARCHAR) : (ansi ? SQL_VARCHAR : SQL_WVARCHAR);
        e->tamano = SQLULEN(std::max<qsizetype>(1, texto.size()));
        break;
    }
    }
    m_lista.push_back(std::move(e));
}

bool Parametros::Enlazar(SQLHSTMT st) const
{
    SQLUSMALLINT numero = 1;
    for (const auto& e : m_lista) {
        const SQLRETURN r = SQLBindParameter(st, numero++, e->direccion, e->tipoC, e->tipoSql, e->tamano,
                                             e->decimales, e->datos.data(), SQLLEN(e->datos.size()),
                                             &e->indicador);
        if (!SQL_SUCCEEDED(r))
            return false;
    }
    return true;
}

void Parametros::Copiar(Enlace& e, const void* p, size_t n)
{
    const char* c = static_cast<const char*>(p);
    e.datos.assign(c, c + n);
    // El búfer nunca queda vacío; el largo real va en el indicador.
    if (e.datos.empty())
        e.datos.assign(2, 0);
    e.indicador = SQLLEN(n);
}

} // namespace ado::odbc
