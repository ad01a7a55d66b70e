#pragma once
// La clase del proveedor ODBC, repartida por archivos:
//   ProveedorOdbcApertura.cpp       apertura, cierre y ajustes de la conexión
//   ProveedorOdbcEjecucion.cpp      lotes y comandos
//   ProveedorOdbcLectura.cpp        resultados y valores leídos
//   ProveedorOdbcTransacciones.cpp  transacciones
//   ProveedorOdbcEsquema.cpp        listas de tablas, columnas y claves
//   ProveedorOdbcEscritura.cpp      escritura de filas de un recordset
//   ProveedorOdbcErrores.cpp        diagnósticos del controlador, estado y fallas provocadas
//   ParametrosOdbc.cpp              parámetros enlazados
#include "platform/ado/InyeccionFallas.h"
#include "platform/ado/odbc/ProveedorOdbc.h"

#include <QByteArray>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ado::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "SQLWCHAR debe ser UTF-16");

inline const QString kMotorCursores = QStringLiteral("Microsoft Cursor Engine");

// Texto UTF-16 terminado en cero para las funciones W.
class TextoW
{
public:
    explicit TextoW(const QString& texto)
        : m_texto(reinterpret_cast<const char16_t*>(texto.utf16()), size_t(texto.size()))
    {
    }
    ~TextoW() { std::fill(m_texto.begin(), m_texto.end(), u'\0'); }
    TextoW(const TextoW&) = delete;
    TextoW& operator=(const TextoW&) = delete;

    SQLWCHAR* Datos() const { return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(m_texto.data())); }
    SQLINTEGER Largo() const { return SQLINTEGER(m_texto.size()); }

private:
    std::u16string m_texto;
};

inline QString DeW(const SQLWCHAR* p, qsizetype n) { return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), n); }

// Manejador de sentencia que se libera solo.
class Sentencia
{
public:
    explicit Sentencia(SQLHDBC dbc)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h)))
            h = SQL_NULL_HSTMT;
    }
    ~Sentencia()
    {
        if (h != SQL_NULL_HSTMT) {
            SQLFreeStmt(h, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, h);
        }
    }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    SQLHSTMT h = SQL_NULL_HSTMT;
};

struct RegistroDiag
{
    QString estado;
    long nativo = 0;
    QString mensaje;
};

// Registros de diagnóstico de un manejador.
QList<RegistroDiag> LeerDiagnosticos(SQLSMALLINT tipo, SQLHANDLE h);

// Parámetros enlazados de una sentencia.
class Parametros
{
public:
    // Agrega un valor que va a una columna (o parámetro) del tipo de ADO dado.
    void Agregar(const vb::Variant& valor, DataTypeEnum tipoDestino, SQLSMALLINT direccion = SQL_PARAM_INPUT);

    bool Enlazar(SQLHSTMT st) const;

    bool Vacio() const { return m_lista.empty(); }

private:
    struct Enlace
    {
        SQLSMALLINT direccion = SQL_PARAM_INPUT;
        SQLSMALLINT tipoC = SQL_C_WCHAR;
        SQLSMALLINT tipoSql = SQL_WVARCHAR;
        SQLULEN tamano = 1;
        SQLSMALLINT decimales = 0;
        mutable std::vector<char> datos;
        mutable SQLLEN indicador = 0;
    };

    static void Copiar(Enlace& e, const void* p, size_t n);

    std::vector<std::unique_ptr<Enlace>> m_lista;
};

class ProveedorOdbc final : public Proveedor
{
public:
    ~ProveedorOdbc() override { Cerrar(); }
    QString Nombre() const override;
    bool Abrir(const CadenaConexion& cadena, const OpcionesConexion& opciones, Diagnosticos& errores) override;
    void Cerrar() override;
    bool EjecutarLote(const QString& texto, ResultadoLote& salida, Diagnosticos& errores) override;
    bool Consultar(const QString& texto, bool paraEscritura, Resultado& salida, Diagnosticos& errores) override;
    bool EjecutarComando(const QString& texto, CommandTypeEnum tipo, const QList<ParametroComando>& parametros,
                         ResultadoLote& salida, Diagnosticos& errores) override;
    bool IniciarTransaccion(int& nivel, Diagnosticos& errores) override;
    bool ConfirmarTransaccion(Diagnosticos& errores) override;
    bool DeshacerTransaccion(Diagnosticos& errores) override;
    int NivelTransaccion() const override { return m_nivel; }
    bool ListarTablas(QList<TablaEsquema>& salida, Diagnosticos& errores) override;
    bool ListarColumnas(const RestriccionColumnas& restriccion, QList<ColumnaEsquema>& salida,
                        Diagnosticos& errores) override;
    bool AplicarCambio(const CambioFila& cambio, FilaGuardada& guardada, Diagnosticos& errores) override;
    void FijarTiempoComando(int segundos) override { m_tiempoComando = std::max(0, segundos); }
    void FijarNivelAislamiento(long nivel) override;
    bool FijarBaseDefecto(const QString& base, Diagnosticos& errores) override;
    QString BaseDefecto() const override;

private:
    enum class Fase { Apertura, Sentencia };
    struct InfoColumna
    {
        SQLSMALLINT tipoSql = SQL_WVARCHAR;
        DataTypeEnum tipo = adVarWChar;
    };

    // ---- Errores ----
    DiagnosticoProveedor Propio(long numero, const QString& estado, const QString& descripcion,
                                const QString& origen = {}) const;
    // Error con un número nativo de SQL Server (fallas provocadas).
    DiagnosticoProveedor Inyectado(long nativo, const QString& descripcion = {}) const;
    QString Limpiar(const QString& mensaje) const;
    bool ConexionCaida() const;
    // Pasa los registros de diagnóstico a `errores`. Con un aviso (SQL_SUCCESS_WITH_INFO)
    // solo entran los que no son de la clase 01; con un error entran todos.
    void AgregarDiagnosticos(SQLSMALLINT tipo, SQLHANDLE h, SQLRETURN r, Fase fase, Diagnosticos& errores);

    // ---- Estado ----
    bool Disponible(Diagnosticos& errores);
    bool FallaInyectada(const QString& texto, Diagnosticos& errores);
    void Liberar();
    QString InfoTexto(SQLUSMALLINT clase) const;
    bool FijarAutocommit(bool activo, Diagnosticos& errores);
    bool Terminar(SQLSMALLINT como, Diagnosticos& errores);

    // ---- Ejecución ----
    // Las sentencias de un lote: entero para el servidor; cortado en los ";" de fuera de
    // los literales para un motor que acepta una sola por llamada.
    QStringList Sentencias(const QString& texto) const;
    // Ejecuta un texto y recorre todos sus resultados: los que traen columnas se leen
    // enteros; los demás suman sus filas afectadas. Devuelve false si hubo errores.
    bool Correr(const QString& sql, const Parametros* parametros, ResultadoLote& salida, Diagnosticos& errores);
    bool LeerCatalogo(SQLHSTMT st, SQLRETURN r, Resultado& filas, Diagnosticos& errores);
    QString AtributoTexto(SQLHSTMT st, SQLUSMALLINT columna, SQLUSMALLINT campo) const;
    SQLLEN AtributoNumero(SQLHSTMT st, SQLUSMALLINT columna, SQLUSMALLINT campo) const;
    void LeerResultado(SQLHSTMT st, SQLSMALLINT n, Resultado& r, Diagnosticos& errores);
    template <typename T>
    bool LeerFijo(SQLHSTMT st, SQLUSMALLINT c, SQLSMALLINT tipoC, T& valor, bool& nulo, Diagnosticos& errores);
    // Texto en trozos (SQL_C_WCHAR), o bytes (SQL_C_BINARY / SQL_C_CHAR) si `bytes`.
    bool LeerLargo(SQLHSTMT st, SQLUSMALLINT c, SQLSMALLINT tipoC, QString& texto, QByteArray& bytes, bool& nulo,
                   Diagnosticos& errores);
    vb::Variant LeerValor(SQLHSTMT st, SQLUSMALLINT c, const InfoColumna& info, Diagnosticos& errores);
    static QString Texto(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }
    static int Entero(const vb::Variant& v, int porDefecto);

    // ---- Esquema ----
    bool Columnas(const QString& catalogo, const QString& esquema, const QString& tabla, const QString& columna,
                  QList<ColumnaEsquema>& salida, Diagnosticos& errores);
    QStringList ClavePrimaria(const QString& catalogo, const QString& esquema, const QString& tabla);

    // ---- Escritura de filas ----
    struct NombreTabla
    {
        QString sql;      // como se escribió en la consulta
        QString catalogo;
        QString esquema;
        QString tabla;
    };
    // La tabla de una consulta "SELECT ... FROM tabla [alias] [WITH (...)] [WHERE/ORDER ...]"
    // de una sola tabla; false para uniones, agrupaciones, DISTINCT y subconsultas en el FROM.
    static bool TablaDeConsulta(const QString& texto, NombreTabla& salida);
    void PrepararEscritura(const QString& texto, Resultado& r);
    QString Citar(const QString& columna) const;
    // Las fechas no se comparan: el texto o la precisión con que el motor las guarda puede
    // no coincidir con la del parámetro (texto en SQLite, datetime contra datetime2 en el servidor).
    static bool Comparable(DataTypeEnum t);
    // " WHERE ..." que ubica la fila leída: por la clave primaria si el resultado la tiene,
    // si no por todos los valores que se pueden comparar.
    QString Condicion(const Resultado& r, const std::vector<vb::Variant>& originales, Parametros& p) const;
    static DiagnosticoProveedor ErrorCursor(long numero, const QString& descripcion);
    // UPDATE o DELETE que debe tocar exactamente una fila: antes se cuentan las filas que
    // cumplen la condición, y con otra cantidad no se escribe nada.
    bool UnaFila(const QString& tabla, const QString& donde, const Parametros& parametrosDonde, const QString& sql,
                 const Parametros& parametros, Diagnosticos& errores);
    bool Insertar(const Resultado& r, const QString& tabla, const CambioFila& cambio, FilaGuardada& guardada,
                  Diagnosticos& errores);

    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_conectado = false;
    CadenaOdbc m_cadena;
    QString m_motor;
    bool m_esSQLite = false;
    bool m_esSqlServer = false;
    int m_tiempoComando = 30;
    int m_nivel = 0;
    QString m_base;
    bool m_enlacePerdido = false;
    InyeccionFallas* m_fallas = nullptr;
};

} // namespace ado::odbc
