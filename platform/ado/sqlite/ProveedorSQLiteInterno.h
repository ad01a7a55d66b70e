#pragma once
// La clase del proveedor de la base incrustada, repartida por archivos:
//   ProveedorSQLiteApertura.cpp        apertura, cierre, ajustes y vistas del catálogo
//   ProveedorSQLiteEjecucion.cpp       lotes, comandos y fallas provocadas
//   ProveedorSQLiteLectura.cpp         resultados completos (almacén de filas)
//   ProveedorSQLiteTransacciones.cpp   BEGIN/COMMIT/ROLLBACK y su nivel
//   ProveedorSQLiteEsquema.cpp         listas de tablas y columnas
//   ProveedorSQLiteEscritura.cpp       escritura de filas de un recordset
//   ProveedorSQLiteProcedimientos.cpp  procedimientos almacenados
//   ProveedorSQLiteErrores.cpp         errores de SQLite con los números de SQL Server
//   ProveedorSQLiteValores.cpp         valores de celdas y parámetros
#include "platform/ado/InyeccionFallas.h"
#include "platform/ado/Proveedor.h"
#include "platform/ado/sqlite/ProveedorSQLite.h"
#include "platform/ado/sqlite/TiposSQLite.h"
#include "platform/ado/sqlite/TraductorSQL.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <functional>

namespace ado::sqlite::proveedor {

using Enlazador = std::function<void(sqlite3_stmt*)>;

// Sentencia preparada que se finaliza sola.
struct Sentencia
{
    sqlite3_stmt* st = nullptr;
    Sentencia() = default;
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    ~Sentencia() { sqlite3_finalize(st); }
};

// ---- Errores ----

// Error con un número nativo de SQL Server y el origen de este proveedor.
DiagnosticoProveedor Diagnostico(long nativo, const QString& descripcion = {}, long numero = 0);
// Error de SQLite con el número nativo de SQL Server del caso.
DiagnosticoProveedor TraducirError(sqlite3* db, int rc, const QString& sql);
// Primera palabra de una sentencia, en mayúsculas.
QString PrimeraPalabra(const QString& sql);

// ---- Valores ----

// Entero con el tipo de la columna (Integer, Byte) si cabe; si no, Long o LongLong.
inline vb::Variant Entero(long long v, DataTypeEnum tipo)
{
    switch (tipo) {
    case adSmallInt:
        if (v >= -32768 && v <= 32767)
            return vb::Variant(short(v));
        break;
    case adUnsignedTinyInt:
        if (v >= 0 && v <= 255)
            return vb::Variant::FromByte((unsigned char)v);
        break;
    default:
        break;
    }
    if (v >= INT_MIN && v <= INT_MAX)
        return vb::Variant(int(v));
    return vb::Variant(v);
}

// Valor de una celda según la clase de su columna.
vb::Variant LeerValor(sqlite3_stmt* st, int i, const InfoTipo& t);
ClaseValor ClaseDeTipoAdo(int tipo);
void Enlazar(sqlite3_stmt* st, int indice, const vb::Variant& v, bool soloFecha = false);
// Nombre entre comillas dobles.
QString Comillas(const QString& nombre);
// Verdadero cuando no queda más que blancos, comentarios y ";".
bool EsBlanco(const char* p);

class ProveedorSQLite final : public Proveedor
{
public:
    ~ProveedorSQLite() override { Cerrar(); }

    QString Nombre() const override { return m_nombre; }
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
    bool ListarColumnas(const RestriccionColumnas& r, QList<ColumnaEsquema>& salida, Diagnosticos& errores) override;

    bool AplicarCambio(const CambioFila& cambio, FilaGuardada& guardada, Diagnosticos& errores) override;

    void FijarTiempoComando(int segundos) override;
    void FijarNivelAislamiento(long nivel) override;
    bool FijarBaseDefecto(const QString& base, Diagnosticos& errores) override;
    QString BaseDefecto() const override { return m_baseDefecto.isEmpty() ? m_catalogo : m_baseDefecto; }

private:
    sqlite3* m_db = nullptr;
    InyeccionFallas* m_fallas = nullptr;
    int m_nivel = 0;
    // La transacción terminó sola (SQLite la deshizo tras un disco lleno o un error de E/S)
    // o su BEGIN falló: toda sentencia falla hasta un ROLLBACK, para que nada de lo que
    // sigue del lote quede grabado fuera de ella.
    bool m_transaccionTerminada = false;
    int m_tiempoComando = 30;
    QString m_catalogo;
    QString m_baseDefecto;
    QString m_nombre = QStringLiteral("SQLOLEDB");

    // Tiempo del comando en curso: pasado el límite, SQLite interrumpe la sentencia.
    struct
    {
        bool activo = false;
        std::chrono::steady_clock::time_point limite;
    } m_plazo;
    // Cuenta el tiempo del comando mientras vive (el de más afuera, si se anidan).
    class Plazo
    {
    public:
        explicit Plazo(ProveedorSQLite& p);
        ~Plazo();
        Plazo(const Plazo&) = delete;
        Plazo& operator=(const Plazo&) = delete;

    private:
        ProveedorSQLite& m_p;
        bool m_propio = false;
    };
    static int Progreso(void* proveedor);

    // ---- Apertura ----
    bool EsCatalogo(const QString& nombre) const;
    static void FuncionTipo(sqlite3_context* ctx, int, sqlite3_value** args);
    bool RegistrarPropias(QString& error);
    // Vistas temporales que imitan el catálogo de SQL Server.
    bool CrearVistas(const QString& base, QString& error);

    // ---- Ejecución ----
    // Traducción con los tipos declarados de las columnas a mano.
    QList<SentenciaTraducida> Traducir(const QString& texto);
    bool EnlaceCaido(Diagnosticos& errores) const;
    bool FallaInyectada(const QString& texto, Diagnosticos& errores);
    bool Exec(const char* sql, Diagnosticos& errores);
    bool Preparar(const QString& sql, Sentencia& s, Diagnosticos& errores);
    bool Paso(Sentencia& s, const QString& sql, Diagnosticos& errores);
    // Corre las sentencias traducidas: un error de una queda en `errores` y el resto sigue,
    // salvo uno que termina el lote (TerminaElLote).
    bool EjecutarTraducidas(const QList<SentenciaTraducida>& lista, ResultadoLote& salida, Diagnosticos& errores,
                            const Enlazador* enlazar);
    // Uno o varios enunciados de SQLite (la traducción de una sentencia). Sin `cuentaFilas`
    // (variables del lote, marca de un IF, ALTER TABLE) no suma filas afectadas.
    void EjecutarTexto(const QString& sql, ResultadoLote& salida, Diagnosticos& errores, const Enlazador* enlazar,
                       bool cuentaFilas);

    // ---- Transacciones ----
    static bool TerminaElLote(long nativo);
    bool CondicionVerdadera(const QString& condicion, const Enlazador* enlazar);
    // El lote terminó por un error: la transacción abierta se deshace y no queda ninguna.
    void AbortarLote(Diagnosticos& errores);
    void SincronizarNivel();
    // Con la transacción terminada deja el error del caso y devuelve true.
    bool TransaccionTerminada(Diagnosticos& errores) const;
    bool Iniciar(Diagnosticos& errores);
    bool Confirmar(Diagnosticos& errores);
    bool Deshacer(Diagnosticos& errores);

    // ---- Lectura ----
    // Una sola sentencia para abrir un recordset. 1 bien, 0 error, -1 no es una sola (ir por lote).
    int ConsultaUnica(const QString& sql, bool paraEscritura, Resultado& salida, Diagnosticos& errores);
    // La tabla de la que salen todas las columnas con origen, o "" si son varias o ninguna.
    QString TablaUnica(sqlite3_stmt* st) const;
    // Trae todas las filas al almacén, sin convertir. `columnaClave` 0: la primera columna es el rowid.
    bool Traer(sqlite3_stmt* st, Resultado& r, int columnaClave, Diagnosticos& errores);

    // ---- Escritura de filas ----
    static DiagnosticoProveedor FilaNoEncontrada();
    // La fila de la tabla que tiene los valores leídos (para tablas sin rowid a mano, p. ej. por vistas).
    bool BuscarFila(const Resultado& r, const std::vector<vb::Variant>& originales, long long& rowid,
                    Diagnosticos& errores);
    // Vuelve a leer la fila guardada: identidad, valores por defecto y lo que la base haya ajustado.
    bool Releer(const Resultado& r, long long rowid, FilaGuardada& guardada, Diagnosticos&);

    // ---- Procedimientos almacenados ----
    bool CuerpoProcedimiento(const QString& nombre, QString& cuerpo, Diagnosticos& errores);
    // DECLARE/SET de SQL Server con los valores de los parámetros, para el cuerpo del procedimiento.
    static QString PrefijoParametros(const QList<ParametroComando>& parametros);
};

} // namespace ado::sqlite::proveedor
