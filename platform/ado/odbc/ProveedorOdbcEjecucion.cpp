#include "platform/ado/odbc/ProveedorOdbcInterno.h"

#include "platform/ado/sqlite/TokenizadorSQL.h"

namespace ado::odbc {

bool ProveedorOdbc::EjecutarLote(const QString& texto, ResultadoLote& salida, Diagnosticos& errores)
{
    if (!Disponible(errores))
        return false;
    const qsizetype antes = errores.size();
    for (const QString& sentencia : Sentencias(texto)) {
        if (FallaInyectada(sentencia, errores))
            continue;
        Correr(sentencia, nullptr, salida, errores);
        if (m_enlacePerdido)
            break;
    }
    return errores.size() == antes;
}

bool ProveedorOdbc::Consultar(const QString& texto, bool paraEscritura, Resultado& salida, Diagnosticos& errores)
{
    ResultadoLote lote;
    const bool ok = EjecutarLote(texto, lote, errores);
    salida = lote.conjuntos.empty() ? Resultado() : std::move(lote.conjuntos.front());
    if (ok && paraEscritura && !salida.columnas.empty())
        PrepararEscritura(texto, salida);
    return ok;
}

bool ProveedorOdbc::EjecutarComando(const QString& texto, CommandTypeEnum tipo, const QList<ParametroComando>& parametros,
                     ResultadoLote& salida, Diagnosticos& errores)
{
    if (!Disponible(errores))
        return false;
    if (FallaInyectada(texto, errores))
        return false;
    Parametros enlazados;
    QString sql = texto;
    if (tipo == adCmdStoredProc) {
        const ParametroComando* retorno = nullptr;
        QStringList marcas;
        for (const auto& p : parametros) {
            if (p.direccion == adParamReturnValue)
                retorno = &p;
            else
                marcas << QStringLiteral("?");
        }
        sql = QString(retorno ? "{? = call " : "{call ") + texto.trimmed()
            + (marcas.isEmpty() ? QString() : "(" + marcas.join(',') + ")") + "}";
        if (retorno)
            enlazados.Agregar(vb::Variant(), adInteger, SQL_PARAM_OUTPUT);
    }
    for (const auto& p : parametros) {
        if (tipo == adCmdStoredProc && p.direccion == adParamReturnValue)
            continue;
        const SQLSMALLINT direccion = p.direccion == adParamOutput ? SQLSMALLINT(SQL_PARAM_OUTPUT)
            : p.direccion == adParamInputOutput                    ? SQLSMALLINT(SQL_PARAM_INPUT_OUTPUT)
                                                                   : SQLSMALLINT(SQL_PARAM_INPUT);
        enlazados.Agregar(p.valor, p.tipo, direccion);
    }
    const qsizetype antes = errores.size();
    Correr(sql, &enlazados, salida, errores);
    return errores.size() == antes;
}

// ---- Ejecución ----

// Las sentencias de un lote: entero para el servidor; cortado en los ";" de fuera de
// los literales para un motor que acepta una sola por llamada.
QStringList ProveedorOdbc::Sentencias(const QString& texto) const
{
    if (!m_esSQLite)
        return {texto};
    QStringList lista;
    QList<sqlite::Token> actual;
    bool util = false;
    auto cerrar = [&] {
        if (util)
            lista << sqlite::TextoDeTokens(actual);
        actual.clear();
        util = false;
    };
    for (const auto& t : sqlite::TokenizarSQL(texto)) {
        if (t.tipo == sqlite::TipoToken::PuntoYComa) {
            cerrar();
            continue;
        }
        actual.append(t);
        util = util || sqlite::EsSignificativo(t);
    }
    cerrar();
    return lista;
}

// Ejecuta un texto y recorre todos sus resultados: los que traen columnas se leen
// enteros; los demás suman sus filas afectadas. Devuelve false si hubo errores.
bool ProveedorOdbc::Correr(const QString& sql, const Parametros* parametros, ResultadoLote& salida, Diagnosticos& errores)
{
    Sentencia s(m_dbc);
    if (s.h == SQL_NULL_HSTMT) {
        AgregarDiagnosticos(SQL_HANDLE_DBC, m_dbc, SQL_ERROR, Fase::Sentencia, errores);
        if (errores.isEmpty())
            errores.append(Propio(hrErrorNoEspecificado, QStringLiteral("HY001"),
                                  QStringLiteral("No se pudo preparar la sentencia.")));
        return false;
    }
    if (m_tiempoComando > 0)
        SQLSetStmtAttr(s.h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(m_tiempoComando)), 0);
    if (parametros && !parametros->Enlazar(s.h)) {
        AgregarDiagnosticos(SQL_HANDLE_STMT, s.h, SQL_ERROR, Fase::Sentencia, errores);
        return false;
    }
    const qsizetype antes = errores.size();
    SQLRETURN r;
    {
        TextoW texto(sql);
        r = SQLExecDirectW(s.h, texto.Datos(), texto.Largo());
    }
    QString firmaAnterior;
    for (int vuelta = 0; vuelta < 1000000; ++vuelta) {
        if (r == SQL_ERROR) {
            const qsizetype previos = errores.size();
            AgregarDiagnosticos(SQL_HANDLE_STMT, s.h, r, Fase::Sentencia, errores);
            if (errores.size() == previos || m_enlacePerdido)
                break;
            // El mismo error otra vez: el controlador no avanza.
            const DiagnosticoProveedor& ultimo = errores.back();
            const QString firma = ultimo.sqlState + QString::number(ultimo.nativo) + ultimo.descripcion;
            if (firma == firmaAnterior)
                break;
            firmaAnterior = firma;
        } else if (r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO) {
            firmaAnterior.clear();
            if (r == SQL_SUCCESS_WITH_INFO)
                AgregarDiagnosticos(SQL_HANDLE_STMT, s.h, r, Fase::Sentencia, errores);
            SQLSMALLINT columnas = 0;
            SQLNumResultCols(s.h, &columnas);
            if (columnas > 0) {
                Resultado resultado;
                LeerResultado(s.h, columnas, resultado, errores);
                salida.conjuntos.push_back(std::move(resultado));
            } else {
                SQLLEN filas = -1;
                if (SQL_SUCCEEDED(SQLRowCount(s.h, &filas)) && filas >= 0)
                    salida.filasAfectadas = std::max(0LL, salida.filasAfectadas) + filas;
            }
            if (m_enlacePerdido)
                break;
        } else if (r == SQL_NO_DATA) {
            // Una sentencia que no tocó filas.
            if (vuelta == 0)
                salida.filasAfectadas = std::max(0LL, salida.filasAfectadas);
        } else {
            errores.append(Propio(hrErrorNoEspecificado, QStringLiteral("HY000"),
                                  QStringLiteral("El controlador ODBC devolvió un estado inesperado (%1).").arg(r)));
            break;
        }
        r = SQLMoreResults(s.h);
        if (r == SQL_NO_DATA)
            break;
        if (r == SQL_ERROR) {
            // Un controlador que no admite seguir tras un error responde con HY010.
            const QList<RegistroDiag> regs = LeerDiagnosticos(SQL_HANDLE_STMT, s.h);
            const bool secuencia = !regs.isEmpty() && std::all_of(regs.begin(), regs.end(), [](const RegistroDiag& d) {
                return d.estado == QLatin1String("HY010") || d.estado == QLatin1String("S1010");
            });
            if (secuencia)
                break;
        }
    }
    return errores.size() == antes;
}

} // namespace ado::odbc
