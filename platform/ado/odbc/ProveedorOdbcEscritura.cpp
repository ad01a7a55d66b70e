#include "platform/ado/odbc/ProveedorOdbcInterno.h"

#include "platform/ado/sqlite/TokenizadorSQL.h"

namespace ado::odbc {

bool ProveedorOdbc::AplicarCambio(const CambioFila& cambio, FilaGuardada& guardada, Diagnosticos& errores)
{
    if (!Disponible(errores))
        return false;
    if (!cambio.origen || cambio.origen->tablaActualizable.isEmpty()) {
        errores.append(Propio(hrErrorNoEspecificado, QString(),
                              QStringLiteral("Insufficient base table information for updating or refreshing."),
                              kMotorCursores));
        return false;
    }
    const Resultado& r = *cambio.origen;
    const QString tabla = r.tablaActualizable;
    switch (cambio.clase) {
    case CambioFila::Clase::Insertar:
        return Insertar(r, tabla, cambio, guardada, errores);
    case CambioFila::Clase::Actualizar: {
        Parametros p;
        QStringList asignaciones;
        for (size_t k = 0; k < cambio.columnas.size(); ++k) {
            const ColumnaResultado& c = r.columnas[size_t(cambio.columnas[k])];
            if (c.columnaBase.isEmpty())
                continue;
            asignaciones << Citar(c.columnaBase) + " = ?";
            p.Agregar(cambio.valores[k], c.tipo);
        }
        if (asignaciones.isEmpty())
            return true;
        Parametros pDonde;
        const QString donde = Condicion(r, cambio.originales, pDonde);
        Condicion(r, cambio.originales, p);
        if (FallaInyectada("UPDATE " + tabla, errores))
            return false;
        guardada.valores.assign(r.columnas.size(), vb::Variant());
        return UnaFila(tabla, donde, pDonde, "UPDATE " + tabla + " SET " + asignaciones.join(", ") + donde, p,
                       errores);
    }
    case CambioFila::Clase::Borrar: {
        Parametros p;
        const QString donde = Condicion(r, cambio.originales, p);
        if (FallaInyectada("DELETE FROM " + tabla, errores))
            return false;
        return UnaFila(tabla, donde, p, "DELETE FROM " + tabla + donde, p, errores);
    }
    }
    return false;
}

// La tabla de una consulta "SELECT ... FROM tabla [alias] [WITH (...)] [WHERE/ORDER ...]"
// de una sola tabla; false para uniones, agrupaciones, DISTINCT y subconsultas en el FROM.
bool ProveedorOdbc::TablaDeConsulta(const QString& texto, NombreTabla& salida)
{
    QList<sqlite::Token> tokens;
    for (const auto& t : sqlite::TokenizarSQL(texto))
        if (sqlite::EsSignificativo(t))
            tokens.append(t);
    while (!tokens.isEmpty() && tokens.back().tipo == sqlite::TipoToken::PuntoYComa)
        tokens.removeLast();
    if (tokens.isEmpty() || !sqlite::EsPalabra(tokens[0], "SELECT"))
        return false;
    int desde = -1;
    int nivel = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        const auto& t = tokens[i];
        if (t.tipo == sqlite::TipoToken::Abre)
            ++nivel;
        else if (t.tipo == sqlite::TipoToken::Cierra)
            --nivel;
        else if (t.tipo == sqlite::TipoToken::PuntoYComa && nivel == 0)
            return false;
        else if (nivel == 0) {
            for (const char* p : {"UNION", "INTERSECT", "EXCEPT", "GROUP", "HAVING", "DISTINCT", "INTO"})
                if (sqlite::EsPalabra(t, p))
                    return false;
            if (desde < 0 && sqlite::EsPalabra(t, "FROM"))
                desde = i;
        }
    }
    if (desde < 0)
        return false;
    int i = desde + 1;
    QStringList partes;
    QString sql;
    bool esperaNombre = true;
    for (; i < tokens.size(); ++i) {
        const auto& t = tokens[i];
        if (t.tipo == sqlite::TipoToken::Punto) {
            if (esperaNombre)
                partes << QString(); // "base..tabla"
            sql += t.texto;
            esperaNombre = true;
            continue;
        }
        if (!esperaNombre || (t.tipo != sqlite::TipoToken::Palabra && t.tipo != sqlite::TipoToken::Nombre))
            break;
        partes << sqlite::NombreSinDelimitar(t);
        sql += t.texto;
        esperaNombre = false;
    }
    if (partes.isEmpty() || esperaNombre || partes.size() > 3)
        return false;
    // Alias y sugerencias de tabla.
    static const char* const kFin[] = {"WHERE", "ORDER", "OPTION", "FOR", "WITH"};
    auto esFin = [&](const sqlite::Token& t) {
        for (const char* p : kFin)
            if (sqlite::EsPalabra(t, p))
                return true;
        return false;
    };
    if (i < tokens.size() && sqlite::EsPalabra(tokens[i], "AS"))
        ++i;
    if (i < tokens.size() && !esFin(tokens[i])
        && (tokens[i].tipo == sqlite::TipoToken::Palabra || tokens[i].tipo == sqlite::TipoToken::Nombre)) {
        for (const char* p : {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "OUTER", "NATURAL"})
            if (sqlite::EsPalabra(tokens[i], p))
                return false;
        ++i;
    }
    if (i < tokens.size() && sqlite::EsPalabra(tokens[i], "WITH") && i + 1 < tokens.size()
        && tokens[i + 1].tipo == sqlite::TipoToken::Abre)
        ++i;
    if (i < tokens.size() && tokens[i].tipo == sqlite::TipoToken::Abre) {
        int profundidad = 0;
        for (; i < tokens.size(); ++i) {
            if (tokens[i].tipo == sqlite::TipoToken::Abre)
                ++profundidad;
            else if (tokens[i].tipo == sqlite::TipoToken::Cierra && --profundidad == 0) {
                ++i;
                break;
            }
        }
    }
    if (i < tokens.size() && !esFin(tokens[i]))
        return false;
    salida.sql = sql;
    salida.tabla = partes.back();
    salida.esquema = partes.size() >= 2 ? partes[partes.size() - 2] : QString();
    salida.catalogo = partes.size() == 3 ? partes[0] : QString();
    return true;
}

void ProveedorOdbc::PrepararEscritura(const QString& texto, Resultado& r)
{
    NombreTabla t;
    if (!TablaDeConsulta(texto, t))
        return;
    QList<ColumnaEsquema> columnas;
    Diagnosticos ignorados;
    if (!Columnas(t.catalogo, t.esquema, t.tabla, QString(), columnas, ignorados) || columnas.isEmpty())
        return;
    const QStringList claves = ClavePrimaria(t.catalogo, t.esquema, t.tabla);
    bool alguna = false;
    for (auto& col : r.columnas) {
        const QString base = col.columnaBase.isEmpty() ? col.nombre : col.columnaBase;
        const bool deOtraTabla = !col.tablaBase.isEmpty() && col.tablaBase.compare(t.tabla, Qt::CaseInsensitive) != 0;
        col.columnaBase.clear();
        col.tablaBase.clear();
        if (deOtraTabla)
            continue;
        for (const auto& c : columnas) {
            if (c.nombre.compare(base, Qt::CaseInsensitive) != 0)
                continue;
            col.columnaBase = c.nombre;
            col.tablaBase = t.tabla;
            col.esIdentidad = col.esIdentidad || c.tipoDeclarado.contains(QLatin1String("identity"), Qt::CaseInsensitive);
            col.esClave = claves.contains(c.nombre, Qt::CaseInsensitive);
            if (col.esClave)
                col.atributos |= adFldKeyColumn;
            if (!col.esIdentidad)
                col.atributos |= adFldUpdatable;
            alguna = true;
            break;
        }
    }
    if (alguna)
        r.tablaActualizable = t.sql;
}

QString ProveedorOdbc::Citar(const QString& columna) const
{
    if (m_esSqlServer) {
        QString n = columna;
        n.replace(']', QLatin1String("]]"));
        return '[' + n + ']';
    }
    QString n = columna;
    n.replace('"', QLatin1String("\"\""));
    return '"' + n + '"';
}

// Las fechas no se comparan: el texto o la precisión con que el motor las guarda puede
// no coincidir con la del parámetro (texto en SQLite, datetime contra datetime2 en el servidor).
bool ProveedorOdbc::Comparable(DataTypeEnum t)
{
    return !EsTipoLargo(t) && t != adVariant && t != adDBTimeStamp && t != adDate && t != adDBDate
        && t != adDBTime;
}

// " WHERE ..." que ubica la fila leída: por la clave primaria si el resultado la tiene,
// si no por todos los valores que se pueden comparar.
QString ProveedorOdbc::Condicion(const Resultado& r, const std::vector<vb::Variant>& originales, Parametros& p) const
{
    bool porClave = false;
    for (const auto& c : r.columnas)
        porClave = porClave || (c.esClave && !c.columnaBase.isEmpty());
    QStringList partes;
    for (size_t i = 0; i < r.columnas.size() && i < originales.size(); ++i) {
        const ColumnaResultado& c = r.columnas[i];
        if (c.columnaBase.isEmpty() || (porClave && !c.esClave) || !Comparable(c.tipo))
            continue;
        const vb::Variant& v = originales[i];
        if (v.isNull() || v.isEmpty()) {
            partes << Citar(c.columnaBase) + " IS NULL";
            continue;
        }
        partes << Citar(c.columnaBase) + " = ?";
        p.Agregar(v, c.tipo);
    }
    return partes.isEmpty() ? QString() : " WHERE " + partes.join(" AND ");
}

DiagnosticoProveedor ProveedorOdbc::ErrorCursor(long numero, const QString& descripcion)
{
    DiagnosticoProveedor d;
    d.numero = numero;
    d.descripcion = descripcion;
    d.sqlState = QStringLiteral("HY000");
    d.origen = kMotorCursores;
    return d;
}

// UPDATE o DELETE que debe tocar exactamente una fila: antes se cuentan las filas que
// cumplen la condición, y con otra cantidad no se escribe nada.
bool ProveedorOdbc::UnaFila(const QString& tabla, const QString& donde, const Parametros& parametrosDonde, const QString& sql,
             const Parametros& parametros, Diagnosticos& errores)
{
    ResultadoLote cuenta;
    if (!Correr("SELECT COUNT(*) FROM " + tabla + donde, &parametrosDonde, cuenta, errores))
        return false;
    long long filas = -1;
    if (!cuenta.conjuntos.empty() && !cuenta.conjuntos.front().valores.empty())
        filas = cuenta.conjuntos.front().valores.front().toLongLong();
    if (filas > 1) {
        errores.append(ErrorCursor(hrErrorNoEspecificado,
                                   QStringLiteral("La información de las columnas clave es insuficiente o "
                                                  "incorrecta. La actualización afectaría a demasiadas filas.")));
        return false;
    }
    ResultadoLote lote;
    if (filas == 0 || !Correr(sql, &parametros, lote, errores) || lote.filasAfectadas == 0) {
        if (filas == 0 || lote.filasAfectadas == 0)
            errores.append(ErrorCursor(hrFilaNoLocalizada,
                                       QStringLiteral("No se encuentra la fila para actualizar. Algunos valores "
                                                      "pueden haber cambiado desde la última lectura.")));
        return false;
    }
    return true;
}

bool ProveedorOdbc::Insertar(const Resultado& r, const QString& tabla, const CambioFila& cambio, FilaGuardada& guardada,
              Diagnosticos& errores)
{
    Parametros p;
    QStringList nombres, marcas;
    for (size_t k = 0; k < cambio.columnas.size(); ++k) {
        const ColumnaResultado& c = r.columnas[size_t(cambio.columnas[k])];
        if (c.columnaBase.isEmpty())
            continue;
        nombres << Citar(c.columnaBase);
        marcas << QStringLiteral("?");
        p.Agregar(cambio.valores[k], c.tipo);
    }
    int identidad = -1;
    for (size_t i = 0; i < r.columnas.size(); ++i)
        if (r.columnas[i].esIdentidad && !r.columnas[i].columnaBase.isEmpty()) {
            identidad = int(i);
            break;
        }
    QString sql = "INSERT INTO " + tabla
        + (nombres.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                             : " (" + nombres.join(", ") + ") VALUES (" + marcas.join(", ") + ")");
    // En el servidor la identidad se pide en el mismo lote (mismo alcance que el INSERT).
    if (identidad >= 0 && m_esSqlServer)
        sql += QStringLiteral("; SELECT CAST(SCOPE_IDENTITY() AS bigint)");
    if (FallaInyectada(sql, errores))
        return false;
    ResultadoLote lote;
    if (!Correr(sql, &p, lote, errores))
        return false;
    guardada.valores.assign(r.columnas.size(), vb::Variant());
    if (identidad < 0)
        return true;
    vb::Variant id;
    if (m_esSqlServer) {
        if (!lote.conjuntos.empty() && !lote.conjuntos.front().valores.empty())
            id = lote.conjuntos.front().valores.front();
    } else if (m_esSQLite) {
        ResultadoLote ultimo;
        if (!Correr(QStringLiteral("SELECT last_insert_rowid()"), nullptr, ultimo, errores))
            return false;
        if (!ultimo.conjuntos.empty() && !ultimo.conjuntos.front().valores.empty())
            id = ultimo.conjuntos.front().valores.front();
    }
    if (id.isNull() || id.isEmpty())
        return true;
    // Se relee la fila: identidad y valores por defecto como quedaron.
    QStringList columnas;
    std::vector<size_t> indices;
    for (size_t i = 0; i < r.columnas.size(); ++i) {
        if (r.columnas[i].columnaBase.isEmpty())
            continue;
        columnas << Citar(r.columnas[i].columnaBase);
        indices.push_back(i);
    }
    Parametros clave;
    clave.Agregar(id, adBigInt);
    ResultadoLote fila;
    Diagnosticos ignorados;
    if (Correr("SELECT " + columnas.join(", ") + " FROM " + tabla + " WHERE "
                   + Citar(r.columnas[size_t(identidad)].columnaBase) + " = ?",
               &clave, fila, ignorados)
        && !fila.conjuntos.empty() && fila.conjuntos.front().CantidadFilas() == 1) {
        for (size_t k = 0; k < indices.size(); ++k)
            guardada.valores[indices[k]] = fila.conjuntos.front().valores[k];
    } else {
        const DataTypeEnum tipo = r.columnas[size_t(identidad)].tipo;
        const long long n = id.toLongLong();
        guardada.valores[size_t(identidad)] = tipo == adInteger ? vb::Variant(int(n))
            : tipo == adSmallInt                                 ? vb::Variant(short(n))
            : tipo == adBigInt                                   ? vb::Variant(n)
                                                                 : id;
    }
    return true;
}

} // namespace ado::odbc
