// Lectura y escritura de las configuraciones (TA_CONFIGURACION).
#include "core/ModConfiguracion.h"

#include "core/ColumnasDelArranque.h"
#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Pasos.h"

#include <QStringList>
#include <functional>

namespace {

const QString kDatos = QStringLiteral("DATOS");
const QString kTablaCV = QStringLiteral("TA_CONFIGURACION");
// Límite en bytes de lo que se guarda en la caché al precargar.
constexpr int kLimiteCache = 8000;

bool EsGrupoDatos(const QString& grupo)
{
    return grupo.compare(kDatos, Qt::CaseInsensitive) == 0;
}

void TablaPorDefecto()
{
    if (vb::Trim(gTablaConfiguracion).isEmpty())
        gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
}

// Literal de texto de SQL (comillas internas dobladas).
QString Literal(const QString& texto)
{
    return gDBPrincipal->SQLValue(vb::Variant(texto), QStringLiteral("'")).toString();
}

QString Texto(const vb::Variant& valor)
{
    return vb::CStr(gUtil->ValorNoNulo(valor));
}

// Las fechas de operación se buscan con la sentencia en mayúsculas.
void MayusculasSiEsFecha(const QString& clave, QString& sentencia)
{
    const QString k = vb::UCase(vb::Trim(clave));
    if (k == QLatin1String("[FECHA DESDE]") || k == QLatin1String("[FECHA HASTA]"))
        sentencia = vb::UCase(sentencia);
}

// "THEME" sin valor vale "1".
void TemaPorDefecto(const QString& clave, QString& resultado)
{
    if (clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && vb::Trim(resultado).isEmpty())
        resultado = QStringLiteral("1");
}

// Deja el recordset en la primera fila del grupo; con "DATOS" también vale un grupo en
// blanco. Falso si no hay ninguna: la fila de otro grupo no se toca.
bool UbicarFilaDelGrupo(ado::Recordset& rs, const QString& grupo)
{
    const bool datos = EsGrupoDatos(vb::Trim(grupo));
    while (!rs.EOF()) {
        const QString g = vb::Trim(Texto(rs.Fields[ta_configuracion::Grupo].Value()));
        if (datos ? (g.isEmpty() || EsGrupoDatos(g)) : g.compare(vb::Trim(grupo), Qt::CaseInsensitive) == 0)
            return true;
        rs.MoveNext();
    }
    return false;
}

// Campos de la fila ubicada (o nueva): grupo, clave, valor, política y valor auxiliar.
void AsignarFila(ado::Recordset& rs, const QString& Clave, const vb::Variant& Valor, const QString& ValorAux,
                 bool PoliticaNegocio, const QString& Grupo, bool TrimValor, bool TrimAux, vb::Pasos& pasos)
{
    pasos << [=, &rs] { rs.Fields["Grupo"].Value(vb::Variant(Grupo)); };
    pasos << [=, &rs] { rs.Fields["Clave"].Value(vb::Variant(vb::UCase(vb::Trim(Clave)))); };
    pasos << [=, &rs] {
        if (Valor.isNull())
            rs.Fields["valor"].Value(Valor);
        else
            rs.Fields["valor"].Value(vb::Variant(TrimValor ? vb::Trim(vb::CStr(Valor)) : vb::CStr(Valor)));
    };
    pasos << [=, &rs] { rs.Fields["PoliticaNegocio"].Value(vb::Variant(PoliticaNegocio)); };
    pasos << [=, &rs] {
        if (!ValorAux.isEmpty())
            rs.Fields["ValorAux"].Value(vb::Variant(TrimAux ? vb::Trim(ValorAux) : ValorAux));
    };
    pasos << [&rs] { rs.Update(); };
}

// La tabla de configuraciones de la base principal (o de la de estadísticas) no se puede leer
// por su forma (no existe, le falta una columna, su clave no es texto): las lecturas siguientes
// dan "" sin volver a preguntar (llenarían el arranque de cajas). Otra falla (un tiempo agotado,
// un enlace caído) pregunta cada vez, como siempre.
bool gCfgFallida = false;
bool gCfgCVFallida = false;

// Lectura de una configuración con la sentencia dada en la base indicada.
// Respuestas: 5 sigue con el paso siguiente; 4 repite el paso sólo con "reintenta";
// cualquier otra sale con "". Si falló por la forma de la tabla, "fallida" queda en verdadero
// y las lecturas siguientes devuelven "" sin consultar ni mostrar nada.
QString LeerConfiguracion(DB_Dll& base, const QString& Clave, QString& ValorAux, QString sentencia,
                          const QString& rutina, bool reintenta, bool& fallida,
                          const std::function<void(QString&)>& alFinal)
{
    if (fallida)
        return QString();
    QString resultado;
    ado::Recordset rs;
    bool salir = false;

    vb::Pasos pasos([&](const vb::VbError& error, int) -> int {
        const int respuesta = TratamientoErroresGlobal(error, std::nullopt, rutina);
        if (reintenta && respuesta == vb::Pasos::Reintentar)
            return respuesta;
        if (FallaPorLaFormaDeLaTabla(error, base.gCnn.get()))
            fallida = true;
        if (respuesta == vb::Pasos::Ignorar)
            return respuesta;
        salir = true;
        return 0;
    });
    pasos << [&] { MayusculasSiEsFecha(Clave, sentencia); };
    pasos << [&] {
        base.AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                            ado::adCmdUnspecified, true);
    };
    pasos << [&] {
        if (rs.EOF()) {
            resultado = QStringLiteral(" ");
            ValorAux.clear();
        } else {
            resultado = Texto(rs.Fields[ta_configuracion::Valor].Value());
            ValorAux = Texto(rs.Fields[ta_configuracion::ValorAux].Value());
        }
    };
    pasos << [&] { base.CierraRecordset(rs); };
    pasos << [&] { TemaPorDefecto(Clave, resultado); };
    pasos << [&] {
        if (alFinal)
            alFinal(resultado);
    };
    pasos.Ejecutar();

    if (salir) {
        try {
            if (rs.State() != ado::adStateClosed)
                rs.Close();
        } catch (const std::exception&) {
        }
        return QString();
    }
    return resultado;
}

} // namespace

// ---- Forma de la tabla ----

namespace {

// Estados de SQL de una tabla o columna desconocida y de una conversión que no se puede hacer.
bool EstadoDeForma(const QString& estado)
{
    static const QStringList kEstados{QStringLiteral("42S02"), QStringLiteral("S0002"), QStringLiteral("42S22"),
                                      QStringLiteral("S0022"), QStringLiteral("22005"), QStringLiteral("22007"),
                                      QStringLiteral("22008"), QStringLiteral("22018")};
    return kEstados.contains(estado, Qt::CaseInsensitive);
}

bool NumeroDeForma(long numero)
{
    return numero == ado::hrTablaInexistente || numero == ado::hrConversion;
}

} // namespace

bool FallaPorLaFormaDeLaTabla(const vb::VbError& error, const ado::Connection* conexion)
{
    if (NumeroDeForma(error.Number()))
        return true;
    if (!conexion)
        return false;
    // La apertura deja sus errores en la conexión (el paso que sigue falla con el recordset cerrado).
    for (long i = 0; i < conexion->Errors.Count(); ++i) {
        const ado::Error& e = conexion->Errors.Item(i);
        if (NumeroDeForma(e.Number()) || EstadoDeForma(e.SQLState()))
            return true;
    }
    return false;
}

// ---- Caché ----

bool EsProgramaVentas()
{
    // Programas de ventas, puntos de venta y facturación automática de la suite.
    static const QStringList kProgramas{QStringLiteral("RXVENTAS"),  QStringLiteral("RXPOS"),
                                        QStringLiteral("RXPOSTACTIL"), QStringLiteral("RXPOSMOSTRADOR"),
                                        QStringLiteral("RXPOSDELIVERY"), QStringLiteral("RXPOSRESTO"),
                                        QStringLiteral("RXFACTURACIONAUTO")};
    QString nombre = vb::App::EXEName();
    const int punto = nombre.lastIndexOf(QLatin1Char('.'));
    if (punto > 0)
        nombre.truncate(punto);
    return kProgramas.contains(vb::UCase(nombre), Qt::CaseInsensitive);
}

void CfgCacheCrear()
{
    if (!gCacheConfiguracion)
        gCacheConfiguracion = std::make_unique<CacheConfiguracion>();
}

QString CfgClaveCache(const QString& Clave, const QString& Grupo)
{
    TablaPorDefecto();
    return vb::UCase(vb::Trim(gTablaConfiguracion)) + QStringLiteral("|") + vb::UCase(vb::Trim(Grupo))
        + QStringLiteral("|") + vb::UCase(vb::Trim(Clave));
}

bool CfgCacheLeer(const QString& Clave, QString& Valor, QString& ValorAux, const QString& Grupo)
{
    try {
        CfgCacheCrear();
        const auto entrada = gCacheConfiguracion->constFind(CfgClaveCache(Clave, Grupo));
        if (entrada == gCacheConfiguracion->constEnd())
            return false;
        Valor = entrada->first;
        ValorAux = entrada->second;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void CfgCacheGuardar(const QString& Clave, const QString& Valor, const QString& ValorAux, const QString& Grupo)
{
    try {
        CfgCacheCrear();
        gCacheConfiguracion->insert(CfgClaveCache(Clave, Grupo), qMakePair(Valor, ValorAux));
    } catch (const std::exception&) {
    }
}

void CfgCacheQuitar(const QString& Clave, const QString& Grupo)
{
    try {
        if (!gCacheConfiguracion)
            return;
        if (!vb::Trim(Clave).isEmpty()) {
            gCacheConfiguracion->remove(CfgClaveCache(Clave, Grupo));
        } else {
            gCacheConfiguracion->clear();
            gCacheConfiguracionCargada = false;
        }
    } catch (const std::exception&) {
    }
}

void CfgCachePrecargarConfiguracion(bool Forzar)
{
    if (!EsProgramaVentas() || !gDBPrincipal->gOpenFlag)
        return;
    TablaPorDefecto();
    CfgCacheCrear();
    if (gCacheConfiguracionCargada && !Forzar)
        return;

    const double inicio = vb::Timer();
    gCacheConfiguracion->clear();

    const QString limite = QString::number(kLimiteCache);
    QString sentencia = QStringLiteral("SELECT CLAVE, GRUPO,") + QStringLiteral(" CASE WHEN DATALENGTH(VALOR) > ")
        + limite + QStringLiteral(" THEN NULL ELSE VALOR END AS VALOR,")
        + QStringLiteral(" CASE WHEN DATALENGTH(VALORAUX) > ") + limite
        + QStringLiteral(" THEN NULL ELSE VALORAUX END AS VALORAUX,") + QStringLiteral(" CASE WHEN DATALENGTH(VALOR) > ")
        + limite + QStringLiteral(" OR DATALENGTH(VALORAUX) > ") + limite
        + QStringLiteral(" THEN 1 ELSE 0 END AS Excedido,")
        + QStringLiteral(" DATALENGTH(VALOR) AS BytesValor, DATALENGTH(VALORAUX) AS BytesValorAux")
        + QStringLiteral(" FROM ") + gTablaConfiguracion + QStringLiteral(" with(nolock)");

    ado::Recordset rs;
    long excedidas = 0;
    try {
        gDBPrincipal->AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                     ado::adCmdUnspecified, true);
        while (!rs.EOF()) {
            const QString clave = Texto(rs.Fields["Clave"].Value());
            QString grupo = vb::Trim(Texto(rs.Fields["Grupo"].Value()));
            if (grupo.isEmpty())
                grupo = kDatos;
            if (vb::Val(Texto(rs.Fields["Excedido"].Value())) != 1) {
                CfgCacheGuardar(clave, Texto(rs.Fields["valor"].Value()), Texto(rs.Fields["ValorAux"].Value()), grupo);
            } else {
                ++excedidas;
                LogTiempoInicio(QStringLiteral("CfgCachePrecargarConfiguracion clave excedida, no se cachea"), inicio,
                                QStringLiteral("Clave=") + clave + QStringLiteral(" Grupo=") + grupo
                                    + QStringLiteral(" BytesValor=") + Texto(rs.Fields["BytesValor"].Value())
                                    + QStringLiteral(" BytesValorAux=") + Texto(rs.Fields["BytesValorAux"].Value()));
            }
            rs.MoveNext();
        }
        gDBPrincipal->CierraRecordset(rs);
        gCacheConfiguracionCargada = true;
        LogTiempoInicio(QStringLiteral("CfgCachePrecargarConfiguracion"), inicio,
                        QStringLiteral("Claves=") + QString::number(gCacheConfiguracion->size())
                            + QStringLiteral(" Excedidas=") + QString::number(excedidas));
    } catch (const vb::VbError& error) {
        LogTiempoInicio(QStringLiteral("CfgCachePrecargarConfiguracion error"), inicio,
                        QStringLiteral("Err=") + QString::number(error.Number()) + QStringLiteral(" ")
                            + error.Description());
        try {
            if (rs.State() != ado::adStateClosed)
                rs.Close();
        } catch (const std::exception&) {
        }
    }
}

// ---- Base principal ----

QString Cfg(const QString& Clave, QString& ValorAux, const QString& Grupo)
{
    if (!gDBPrincipal->gOpenFlag)
        return QString();
    TablaPorDefecto();

    if (EsProgramaVentas()) {
        QString valor;
        QString aux;
        if (CfgCacheLeer(Clave, valor, aux, Grupo)) {
            ValorAux = aux;
            return valor;
        }
    }

    QString sentencia = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion
        + QStringLiteral(" with(nolock)  WHERE CLAVE = ") + Literal(vb::Trim(Clave));
    if (!EsGrupoDatos(Grupo))
        sentencia += QStringLiteral(" AND GRUPO =") + Literal(Grupo);

    return LeerConfiguracion(gDBPrincipal(), Clave, ValorAux, sentencia, QStringLiteral("Cfg"), false, gCfgFallida,
                             [&](QString& resultado) {
                                 if (EsProgramaVentas())
                                     CfgCacheGuardar(Clave, resultado, ValorAux, Grupo);
                             });
}

QString Cfg(const QString& Clave)
{
    QString aux;
    return Cfg(Clave, aux, kDatos);
}

bool GrabaCfg(const QString& Clave, const vb::Variant& Valor, const QString& ValorAux, bool PoliticaNegocio,
              const QString& Grupo, bool TrimValor, bool Eliminar)
{
    bool fallo = false;
    bool hayFila = false;
    QString sentencia;
    ado::Recordset rs;

    vb::Pasos pasos([&](const vb::VbError&, int) -> int {
        fallo = true;
        return vb::Pasos::Ignorar;
    });
    pasos << [&] { TablaPorDefecto(); };
    pasos << [&] {
        // Se busca con la clave tal como se guarda (sin blancos alrededor).
        sentencia = QStringLiteral("SELECT * FROM ") + gTablaConfiguracion
            + QStringLiteral(" with(nolock)  WHERE CLAVE = ") + Literal(vb::Trim(Clave));
        if (!EsGrupoDatos(Grupo))
            sentencia += QStringLiteral(" AND GRUPO = ") + Literal(Grupo);
    };
    pasos << [&] {
        gDBPrincipal->AbrirRecordset(sentencia, rs, gDBPrincipal->gCnn, ado::adOpenDynamic, ado::adLockOptimistic,
                                     ado::adCmdUnspecified, true);
    };
    pasos << [&] {
        // Con "DATOS" la búsqueda es sólo por clave: la fila de otro grupo no se cambia.
        hayFila = EsGrupoDatos(Grupo) ? UbicarFilaDelGrupo(rs, Grupo) : !rs.EOF();
    };
    if (Eliminar) {
        pasos << [&] {
            if (hayFila)
                rs.Delete();
        };
    } else {
        pasos << [&] {
            if (!hayFila)
                rs.AddNew();
        };
        AsignarFila(rs, Clave, Valor, ValorAux, PoliticaNegocio, Grupo, TrimValor, TrimValor, pasos);
    }
    pasos << [&] { gDBPrincipal->CierraRecordset(rs); };
    pasos << [&] { CfgCacheQuitar(Clave, Grupo); };
    pasos.Ejecutar();
    return !fallo;
}

// ---- Base de estadísticas ----

QString CfgCV(const QString& Clave, QString& ValorAux)
{
    const QString sentencia = QStringLiteral("SELECT VALOR, valoraux FROM ") + kTablaCV
        + QStringLiteral(" with(nolock)  WHERE CLAVE = ") + Literal(vb::Trim(Clave));
    return LeerConfiguracion(gDBEstadistica(), Clave, ValorAux, sentencia, QStringLiteral("CfgCV"), true, gCfgCVFallida, {});
}

bool GrabaCfgCV(const QString& Clave, const vb::Variant& Valor, const QString& ValorAux, bool PoliticaNegocio,
                const QString& Grupo, bool TrimValor)
{
    bool fallo = false;
    bool hayFila = false;
    ado::Recordset rs;
    QString sentencia = QStringLiteral("SELECT * FROM ") + kTablaCV + QStringLiteral(" with(nolock)  WHERE CLAVE = ")
        + Literal(vb::Trim(Clave));

    vb::Pasos pasos([&](const vb::VbError&, int) -> int {
        fallo = true;
        return vb::Pasos::Ignorar;
    });
    pasos << [&] {
        gDBEstadistica->AbrirRecordset(sentencia, rs, gDBEstadistica->gCnn, ado::adOpenDynamic,
                                       ado::adLockOptimistic, ado::adCmdUnspecified, true);
    };
    // La búsqueda es sólo por clave: la fila de otro grupo no se cambia.
    pasos << [&] { hayFila = UbicarFilaDelGrupo(rs, Grupo); };
    pasos << [&] {
        if (!hayFila)
            rs.AddNew();
    };
    AsignarFila(rs, Clave, Valor, ValorAux, PoliticaNegocio, Grupo, TrimValor, true, pasos);
    pasos << [&] { gDBEstadistica->CierraRecordset(rs); };
    pasos.Ejecutar();
    return !fallo;
}

void ReiniciarConfiguracionParaPruebas()
{
    gTablaConfiguracion.clear();
    gCacheConfiguracion.reset();
    gCacheConfiguracionCargada = false;
    gCfgFallida = false;
    gCfgCVFallida = false;
}
