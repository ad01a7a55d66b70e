#include "platform/ado/odbc/ProveedorOdbcInterno.h"

#include "platform/ado/ErroresAdo.h"

namespace ado::odbc {

QList<RegistroDiag> LeerDiagnosticos(SQLSMALLINT tipo, SQLHANDLE h)
{
    QList<RegistroDiag> lista;
    if (h == SQL_NULL_HANDLE)
        return lista;
    for (SQLSMALLINT i = 1; i < 1000; ++i) {
        SQLWCHAR estado[6] = {};
        SQLINTEGER nativo = 0;
        SQLSMALLINT largo = 0;
        std::vector<SQLWCHAR> mensaje(1024);
        SQLRETURN r = SQLGetDiagRecW(tipo, h, i, estado, &nativo, mensaje.data(), SQLSMALLINT(mensaje.size()), &largo);
        if (!SQL_SUCCEEDED(r))
            break;
        if (largo >= SQLSMALLINT(mensaje.size())) {
            mensaje.resize(size_t(largo) + 1);
            r = SQLGetDiagRecW(tipo, h, i, estado, &nativo, mensaje.data(), SQLSMALLINT(mensaje.size()), &largo);
            if (!SQL_SUCCEEDED(r))
                break;
        }
        RegistroDiag d;
        d.estado = DeW(estado, 5);
        d.nativo = nativo;
        d.mensaje = DeW(mensaje.data(), std::min<qsizetype>(largo, qsizetype(mensaje.size()) - 1));
        lista.append(d);
    }
    return lista;
}

// ---- Errores ----

DiagnosticoProveedor ProveedorOdbc::Propio(long numero, const QString& estado, const QString& descripcion,
                            const QString& origen) const
{
    DiagnosticoProveedor d;
    d.numero = numero;
    d.sqlState = estado;
    d.descripcion = descripcion;
    d.origen = origen.isEmpty() ? m_cadena.origenErrores : origen;
    return d;
}

// Error provocado con un número nativo de SQL Server.
DiagnosticoProveedor ProveedorOdbc::Inyectado(long nativo, const QString& descripcion) const
{
    return DiagnosticoDeNativo(nativo, m_cadena.origenErrores, descripcion);
}

QString ProveedorOdbc::Limpiar(const QString& mensaje) const
{
    QString m = m_cadena.destino == DestinoOdbc::Directa ? mensaje : SinPrefijos(mensaje);
    // Un controlador que repita la contraseña en su mensaje no la deja ver.
    if (m_cadena.clave.size() >= 3)
        m.replace(m_cadena.clave, QStringLiteral("***"));
    return m;
}

bool ProveedorOdbc::ConexionCaida() const
{
    if (!m_conectado)
        return true;
    SQLUINTEGER muerta = SQL_CD_FALSE;
    return SQL_SUCCEEDED(SQLGetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_DEAD, &muerta, 0, nullptr))
        && muerta == SQL_CD_TRUE;
}

// Pasa los registros de diagnóstico a `errores`. Con un aviso (SQL_SUCCESS_WITH_INFO)
// solo entran los que no son de la clase 01; con un error entran todos.
void ProveedorOdbc::AgregarDiagnosticos(SQLSMALLINT tipo, SQLHANDLE h, SQLRETURN r, Fase fase, Diagnosticos& errores)
{
    const QList<RegistroDiag> registros = LeerDiagnosticos(tipo, h);
    Diagnosticos nuevos;
    for (const auto& reg : registros) {
        if (r != SQL_ERROR && (reg.estado.startsWith(QLatin1String("01")) || reg.estado.startsWith(QLatin1String("00"))))
            continue;
        DiagnosticoProveedor d;
        d.sqlState = reg.estado;
        d.nativo = reg.nativo;
        d.descripcion = Limpiar(reg.mensaje);
        d.origen = m_cadena.origenErrores;
        if (fase == Fase::Apertura) {
            d.numero = reg.estado == QLatin1String("28000") ? -2147217843L /* DB_SEC_E_AUTH_FAILED */
                                                              : long(hrErrorNoEspecificado);
            if (EsEstadoEnlace(reg.estado))
                d.nativo = nativoServidorNoExiste;
        } else {
            d.numero = NumeroAdoDeEstado(reg.estado);
            if (EsEstadoEnlace(reg.estado) || (EsEstadoTiempo(reg.estado) && ConexionCaida())) {
                d.nativo = nativoRed;
                d.numero = hrErrorNoEspecificado;
                m_enlacePerdido = true;
            }
        }
        bool repetido = false;
        for (const auto& y : nuevos)
            repetido = repetido
                || (y.sqlState == d.sqlState && y.nativo == d.nativo && y.descripcion == d.descripcion);
        if (!repetido)
            nuevos.append(d);
    }
    if (fase == Fase::Apertura) {
        // Lo que dice por qué no se pudo llegar al servidor va primero.
        std::stable_partition(nuevos.begin(), nuevos.end(),
                              [](const DiagnosticoProveedor& d) { return d.nativo == nativoServidorNoExiste; });
    }
    errores.append(nuevos);
}

// ---- Estado ----

bool ProveedorOdbc::Disponible(Diagnosticos& errores)
{
    if (EnlacePerdido({m_fallas})) {
        errores.append(Inyectado(nativoRed));
        return false;
    }
    if (!m_conectado) {
        errores.append(Propio(adErrInvalidConnection, QString(),
                              QStringLiteral("La conexión no se puede usar para realizar esta operación. "
                                             "Está cerrada o no es válida en este contexto."),
                              QStringLiteral("ADODB.Connection")));
        return false;
    }
    return true;
}

bool ProveedorOdbc::FallaInyectada(const QString& texto, Diagnosticos& errores)
{
    const auto falla = TomarFallaSentencia({m_fallas}, texto);
    if (!falla)
        return false;
    errores.append(Inyectado(falla->nativo, falla->descripcion));
    return true;
}

} // namespace ado::odbc
