/*
 * Asks the ODBC driver for tables, columns and primary keys, each through a statement that lives
 * only for the call. LeerCatalogo turns the driver's reply into one flat list of values, and the
 * code here picks fields by their position in the row. The two listing methods append to `salida`
 * without clearing it. They also check Disponible first, whereas Columnas and ClavePrimaria go
 * straight to m_dbc and so rely on their caller for a working connection.
 */
#include "platform/ado/odbc/ProveedorOdbcInterno.h"

namespace ado::odbc {

bool ProveedorOdbc::ListarTablas(QList<TablaEsquema>& salida, Diagnosticos& errores)
{
    if (!Disponible(errores))
        return false;
    Sentencia s(m_dbc);
    // With no statement handle to question, the reason for the failure has to be read from the
    // connection handle.
    if (s.h == SQL_NULL_HSTMT) {
        AgregarDiagnosticos(SQL_HANDLE_DBC, m_dbc, SQL_ERROR, Fase::Sentencia, errores);
        return false;
    }
    TextoW todas(QStringLiteral("%"));
    const SQLRETURN r = SQLTablesW(s.h, nullptr, 0, nullptr, 0, todas.Datos(), SQL_NTS, nullptr, 0);
    Resultado filas;
    if (!LeerCatalogo(s.h, r, filas, errores))
        return false;
    const int n = filas.CantidadColumnas();
    for (long long f = 0; f < filas.CantidadFilas(); ++f) {
        // Values lie row after row, so row f starts at f * n: with 5 columns, row 2 starts at
        // index 10.
        const auto* v = &filas.valores[size_t(f * n)];
        TablaEsquema t;
        t.catalogo = Texto(v[0]);
        t.esquema = Texto(v[1]);
        t.nombre = Texto(v[2]);
        t.tipo = Texto(v[3]);
        salida.append(t);
    }
    return true;
}

bool ProveedorOdbc::ListarColumnas(const RestriccionColumnas& restriccion, QList<ColumnaEsquema>& salida,
                    Diagnosticos& errores)
{
    if (!Disponible(errores))
        return false;
    return Columnas(restriccion.catalogo, restriccion.esquema, restriccion.tabla, restriccion.columna, salida,
                    errores);
}

// ---- Esquema ----

bool ProveedorOdbc::Columnas(const QString& catalogo, const QString& esquema, const QString& tabla, const QString& columna,
              QList<ColumnaEsquema>& salida, Diagnosticos& errores)
{
    Sentencia s(m_dbc);
    if (s.h == SQL_NULL_HSTMT) {
        AgregarDiagnosticos(SQL_HANDLE_DBC, m_dbc, SQL_ERROR, Fase::Sentencia, errores);
        return false;
    }
    // Los nombres son patrones: "_" y "%" valen como comodines, así que se filtra después.
    TextoW cat(catalogo), esq(esquema), tab(tabla.isEmpty() ? QStringLiteral("%") : tabla),
        col(columna.isEmpty() ? QStringLiteral("%") : columna);
    // An empty catalog or schema is sent as null, meaning "do not filter"; an empty string would
    // ask ODBC for objects that have no catalog or schema.
    const SQLRETURN r = SQLColumnsW(s.h, catalogo.isEmpty() ? nullptr : cat.Datos(), catalogo.isEmpty() ? 0 : SQL_NTS,
                                    esquema.isEmpty() ? nullptr : esq.Datos(), esquema.isEmpty() ? 0 : SQL_NTS,
                                    tab.Datos(), SQL_NTS, col.Datos(), SQL_NTS);
    Resultado filas;
    if (!LeerCatalogo(s.h, r, filas, errores))
        return false;
    const int n = filas.CantidadColumnas();
    // Index 10 is read without further checks below, so a shorter row layout, including a reply
    // with no columns, yields success with nothing added.
    if (n < 11)
        return true;
    for (long long f = 0; f < filas.CantidadFilas(); ++f) {
        const auto* v = &filas.valores[size_t(f * n)];
        ColumnaEsquema c;
        c.catalogo = Texto(v[0]);
        c.esquema = Texto(v[1]);
        c.tabla = Texto(v[2]);
        c.nombre = Texto(v[3]);
        // Asking for "A_B" also brings "AXB" from the driver; this exact comparison, blind to
        // case, drops it.
        if (!tabla.isEmpty() && c.tabla.compare(tabla, Qt::CaseInsensitive) != 0)
            continue;
        if (!columna.isEmpty() && c.nombre.compare(columna, Qt::CaseInsensitive) != 0)
            continue;
        const int tipoSql = Entero(v[4], SQL_WVARCHAR);
        c.tipoDeclarado = Texto(v[5]);
        const DataTypeEnum tipo = TipoAdo(tipoSql, c.tipoDeclarado);
        c.tipoOleDb = TipoOleDb(tipo);
        const int tamano = Entero(v[6], -1);
        const int decimales = Entero(v[8], -1);
        // Unknown nullability counts as nullable; only an explicit SQL_NO_NULLS makes the column
        // mandatory.
        c.admiteNulos = Entero(v[10], SQL_NULLABLE) != SQL_NO_NULLS;
        if (n > 12 && !v[12].isNull() && !v[12].isEmpty()) {
            c.tieneDefecto = true;
            c.defecto = Texto(v[12]);
        }
        // Without a position from the driver, the next place in `salida` is used, counting entries
        // that were there before the call: with 3 present, this column gets 4.
        c.posicion = n > 16 ? Entero(v[16], int(salida.size()) + 1) : int(salida.size()) + 1;
        if (EsTipoTexto(tipo)) {
            c.longitudMaxima = tamano;
            const int octetos = n > 15 ? Entero(v[15], -1) : -1;
            // The driver's byte count wins. Failing that, wide text takes two bytes per character,
            // so size 50 gives 100, and an unknown size stays -1.
            c.longitudOctetos = octetos >= 0 ? octetos
                : tamano < 0                 ? -1
                : TipoOleDb(tipo) == adWChar ? long(tamano) * 2
                                             : tamano;
        } else if (tipo == adBinary || tipo == adVarBinary || tipo == adLongVarBinary) {
            c.longitudMaxima = tamano;
            c.longitudOctetos = tamano;
        } else if (tipo == adDBTimeStamp || tipo == adDBDate || tipo == adDBTime) {
            c.precisionFecha = decimales >= 0 ? decimales : 0;
        } else {
            c.precision = tamano;
            if (tipo == adNumeric || tipo == adDecimal || tipo == adCurrency)
                c.escala = decimales >= 0 ? decimales : 0;
        }
        salida.append(c);
    }
    return true;
}

// An empty list means either no key or a failed query: diagnostics go to a local list and are
// dropped, so callers cannot tell the two apart.
QStringList ProveedorOdbc::ClavePrimaria(const QString& catalogo, const QString& esquema, const QString& tabla)
{
    QStringList claves;
    Sentencia s(m_dbc);
    if (s.h == SQL_NULL_HSTMT)
        return claves;
    TextoW cat(catalogo), esq(esquema), tab(tabla);
    const SQLRETURN r = SQLPrimaryKeysW(s.h, catalogo.isEmpty() ? nullptr : cat.Datos(), catalogo.isEmpty() ? 0 : SQL_NTS,
                                        esquema.isEmpty() ? nullptr : esq.Datos(), esquema.isEmpty() ? 0 : SQL_NTS,
                                        tab.Datos(), SQL_NTS);
    Resultado filas;
    Diagnosticos ignorados;
    if (!LeerCatalogo(s.h, r, filas, ignorados))
        return claves;
    const int n = filas.CantidadColumnas();
    // The column name is at index 3, hence the n >= 4 test before any row is touched.
    for (long long f = 0; n >= 4 && f < filas.CantidadFilas(); ++f)
        claves << Texto(filas.valores[size_t(f * n + 3)]);
    return claves;
}

} // namespace ado::odbc
