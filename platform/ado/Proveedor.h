#pragma once
// Interfaz de los proveedores de datos (SQLite incrustado, ODBC) detrás del modelo ADO.
// Un proveedor atiende una conexión abierta: ejecuta lotes, trae resultados completos
// con la descripción de sus columnas, maneja transacciones, listas de esquema y la
// escritura de filas de un recordset actualizable.
#include "platform/ado/CadenaConexion.h"
#include "platform/ado/Constantes.h"
#include "platform/vb/Variant.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ado {

struct InyeccionFallas;

// Un error del proveedor: lo que el modelo pone en Connection.Errors.
struct DiagnosticoProveedor
{
    long numero = hrErrorNoEspecificado; // Error.Number (HRESULT de ADO)
    QString descripcion;                 // Error.Description
    QString sqlState;                    // Error.SQLState
    long nativo = 0;                     // Error.NativeError
    QString origen;                      // Error.Source
};
using Diagnosticos = QList<DiagnosticoProveedor>;

// Descripción de una columna de un resultado.
struct ColumnaResultado
{
    QString nombre;                 // Field.Name
    DataTypeEnum tipo = adVarWChar; // Field.Type
    long tamanoDefinido = 0;        // Field.DefinedSize
    int precision = 0;              // Field.Precision
    int escala = 0;                 // Field.NumericScale
    long atributos = adFldIsNullable | adFldMayBeNull; // Field.Attributes
    QString tablaBase;              // tabla de origen ("" para una expresión)
    QString columnaBase;            // columna de origen en esa tabla
    bool esIdentidad = false;       // la asigna la base (identity / INTEGER PRIMARY KEY)
    bool esClave = false;           // parte de la clave primaria
    long longitudMaxima = 0;        // largo declarado para validar textos (0 = sin límite)
};

// Filas guardadas sin convertir: el proveedor las deja así y el valor se arma al leerlo
// (abrir un resultado grande no crea un Variant por celda).
class AlmacenFilas
{
public:
    virtual ~AlmacenFilas() = default;
    virtual long long Filas() const = 0;
    virtual vb::Variant Valor(long long fila, int columna) const = 0;
    // Los bytes de la celda cuando Valor da el texto QString::fromUtf8 de ellos: así se leen
    // sin armar el Variant. false en cualquier otro caso (entonces, Valor).
    virtual bool TextoUtf8(long long fila, int columna, QByteArrayView& bytes) const
    {
        Q_UNUSED(fila);
        Q_UNUSED(columna);
        Q_UNUSED(bytes);
        return false;
    }
};

// Un resultado completo: todas las filas traídas de una vez, en `valores` o en `almacen`.
struct Resultado
{
    std::vector<ColumnaResultado> columnas;
    std::vector<vb::Variant> valores;     // por filas: fila * columnas.size() + columna
    std::shared_ptr<const AlmacenFilas> almacen; // en lugar de `valores` (entonces vacío)
    std::vector<long long> clavesFila;    // clave física por fila (rowid); vacío si no hay
    // Escritura de filas: tabla de destino ("" = solo lectura).
    QString tablaActualizable;

    int CantidadColumnas() const { return int(columnas.size()); }
    long long CantidadFilas() const
    {
        if (almacen)
            return almacen->Filas();
        return columnas.empty() ? 0 : (long long)(valores.size() / columnas.size());
    }
    vb::Variant Valor(long long fila, int columna) const
    {
        if (almacen)
            return almacen->Valor(fila, columna);
        return valores[size_t(fila) * columnas.size() + size_t(columna)];
    }
    // Pasa las filas del almacén a `valores` (antes de cambiarlas).
    void Materializar()
    {
        if (!almacen)
            return;
        const long long filas = almacen->Filas();
        const int n = CantidadColumnas();
        valores.clear();
        valores.reserve(size_t(filas) * size_t(n));
        for (long long f = 0; f < filas; ++f)
            for (int c = 0; c < n; ++c)
                valores.push_back(almacen->Valor(f, c));
        almacen.reset();
    }
};

// Lo que deja un lote: los resultados con filas, en orden, y las filas afectadas.
struct ResultadoLote
{
    std::vector<Resultado> conjuntos;  // uno por sentencia que devolvió columnas
    long long filasAfectadas = -1;     // suma de INSERT/UPDATE/DELETE (-1 si no hubo)
};

// Un parámetro de Command.
struct ParametroComando
{
    QString nombre;
    DataTypeEnum tipo = adVarWChar;
    ParameterDirectionEnum direccion = adParamInput;
    long tamano = 0;
    vb::Variant valor;
};

// Listas de esquema (OpenSchema).
struct TablaEsquema
{
    QString catalogo;
    QString esquema;
    QString nombre;
    QString tipo; // "TABLE", "VIEW", "SYSTEM TABLE"
};

struct ColumnaEsquema
{
    QString catalogo;
    QString esquema;
    QString tabla;
    QString nombre;
    int posicion = 0;             // ORDINAL_POSITION (desde 1)
    bool tieneDefecto = false;
    QString defecto;
    bool admiteNulos = true;
    int tipoOleDb = adWChar;      // DATA_TYPE (indicador DBTYPE de OLE DB)
    long longitudMaxima = -1;     // CHARACTER_MAXIMUM_LENGTH (-1 = Null)
    long longitudOctetos = -1;    // CHARACTER_OCTET_LENGTH (-1 = Null)
    int precision = -1;           // NUMERIC_PRECISION (-1 = Null)
    int escala = -1;              // NUMERIC_SCALE (-1 = Null)
    int precisionFecha = -1;      // DATETIME_PRECISION (-1 = Null)
    QString tipoDeclarado;        // nombre del tipo en la base ("varchar", "int"...)
};

// Restricciones de OpenSchema(adSchemaColumns): {catálogo, esquema, tabla, columna}; "" = cualquiera.
struct RestriccionColumnas
{
    QString catalogo;
    QString esquema;
    QString tabla;
    QString columna;
};

// Un cambio de fila de un recordset actualizable.
struct CambioFila
{
    enum class Clase { Insertar, Actualizar, Borrar } clase = Clase::Actualizar;
    const Resultado* origen = nullptr;      // columnas y tabla de destino
    long long claveFila = 0;                // rowid de la fila (si tieneClave)
    bool tieneClave = false;
    std::vector<vb::Variant> originales;    // la fila como se leyó (Actualizar, Borrar)
    std::vector<int> columnas;              // columnas asignadas (Insertar, Actualizar)
    std::vector<vb::Variant> valores;       // sus valores nuevos
};

// La fila como quedó guardada (identidad y valores por defecto incluidos).
struct FilaGuardada
{
    std::vector<vb::Variant> valores;  // una por columna del resultado
    long long claveFila = 0;
    bool tieneClave = false;
};

// Opciones con las que se abre una conexión.
struct OpcionesConexion
{
    int tiempoConexion = 15;   // ConnectionTimeout (segundos)
    int tiempoComando = 30;    // CommandTimeout (segundos, 0 = sin límite)
    long nivelAislamiento = adXactReadCommitted;
    InyeccionFallas* fallas = nullptr; // de la conexión; puede ser nulo
};

class Proveedor
{
public:
    virtual ~Proveedor() = default;

    // Nombre del proveedor (Connection.Provider).
    virtual QString Nombre() const = 0;

    // Abre la conexión. false con los errores en `errores`.
    virtual bool Abrir(const CadenaConexion& cadena, const OpcionesConexion& opciones,
                       Diagnosticos& errores) = 0;
    virtual void Cerrar() = 0;

    // Ejecuta un lote (una o varias sentencias). Un error de una sentencia queda en
    // `errores` y el resto del lote sigue, como en el servidor. Devuelve false cuando
    // hubo al menos un error.
    virtual bool EjecutarLote(const QString& texto, ResultadoLote& salida, Diagnosticos& errores) = 0;

    // Abre una sola sentencia y trae su resultado completo. Con `paraEscritura` el
    // proveedor prepara la escritura de filas (tabla de destino, claves de fila).
    virtual bool Consultar(const QString& texto, bool paraEscritura, Resultado& salida,
                           Diagnosticos& errores) = 0;

    // Ejecuta un texto (adCmdText) o un procedimiento (adCmdStoredProc) con parámetros.
    virtual bool EjecutarComando(const QString& texto, CommandTypeEnum tipo,
                                 const QList<ParametroComando>& parametros, ResultadoLote& salida,
                                 Diagnosticos& errores) = 0;

    // Transacciones (BeginTrans devuelve el nivel de anidamiento nuevo).
    virtual bool IniciarTransaccion(int& nivel, Diagnosticos& errores) = 0;
    virtual bool ConfirmarTransaccion(Diagnosticos& errores) = 0;
    virtual bool DeshacerTransaccion(Diagnosticos& errores) = 0;
    virtual int NivelTransaccion() const = 0;

    // Listas de esquema.
    virtual bool ListarTablas(QList<TablaEsquema>& salida, Diagnosticos& errores) = 0;
    virtual bool ListarColumnas(const RestriccionColumnas& restriccion, QList<ColumnaEsquema>& salida,
                                Diagnosticos& errores) = 0;

    // Escribe un cambio de fila de un recordset actualizable; en Insertar y Actualizar
    // devuelve la fila como quedó guardada.
    virtual bool AplicarCambio(const CambioFila& cambio, FilaGuardada& guardada, Diagnosticos& errores) = 0;

    // Ajustes de la conexión abierta.
    virtual void FijarTiempoComando(int segundos) = 0;
    virtual void FijarNivelAislamiento(long nivel) = 0;
    virtual bool FijarBaseDefecto(const QString& base, Diagnosticos& errores) = 0;
    virtual QString BaseDefecto() const = 0;
};

// ---- Registro de proveedores ----
// Cada proveedor se registra con un nombre y una prueba sobre la cadena de conexión;
// la conexión usa el primero (por prioridad) que acepta la cadena.
using FabricaProveedor = std::function<std::unique_ptr<Proveedor>()>;
using AceptaCadena = std::function<bool(const CadenaConexion&)>;

void RegistrarProveedor(const QString& nombre, int prioridad, AceptaCadena acepta, FabricaProveedor fabrica);
// nullptr cuando ningún proveedor registrado acepta la cadena.
std::unique_ptr<Proveedor> CrearProveedor(const CadenaConexion& cadena);

// Proveedor ODBC (SQL Server con FreeTDS, Oracle): lo declara odbc/ProveedorOdbc.h y lo
// define la carpeta odbc/. Se usa cuando la cadena no es de la base incrustada y ningún
// proveedor registrado la acepta.
std::unique_ptr<Proveedor> CrearProveedorOdbc();

// Verdadero cuando la cadena abre la base incrustada (Server=sqlite, sin distinguir mayúsculas).
bool EsCadenaSQLite(const CadenaConexion& cadena);

} // namespace ado
