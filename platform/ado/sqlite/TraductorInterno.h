#pragma once
// Piezas que comparten las partes del traductor (privado de platform/ado/sqlite):
// errores de traducción, recorrido de tokens, nombres compuestos, nodos de una
// expresión, el estado del lote y las dos clases que traducen.
//   TraductorInterno.cpp      recorrido de tokens, palabras y nombres
//   TraductorExpresiones.cpp  expresiones (Traductor::Region y lo que usa)
//   TraductorDatos.cpp        SELECT, INSERT, UPDATE, DELETE, DECLARE, SET
//   TraductorDefiniciones.cpp CREATE, definiciones de columna, DROP, ALTER
//   TraductorSQL.cpp          corte del lote, IF/BEGIN ... END y entrada pública
#include "platform/ado/Constantes.h"
#include "platform/ado/sqlite/FuncionesSQL.h"
#include "platform/ado/sqlite/TraductorSQL.h"
#include "platform/ado/sqlite/TokenizadorSQL.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace ado::sqlite::traduccion {

using Tokens = QList<Token>;

// ---------------------------------------------------------------- errores

// Lo que no se puede traducir: corta la sentencia y vuelve como su `error`.
struct ErrorTraduccion
{
    QString mensaje;
    long nativo = 0; // número de SQL Server del error (0: de sintaxis)
};

[[noreturn]] void Fallar(const QString& mensaje);
// Un texto que no se puede leer como fecha frente a una fecha: el error 241 del servidor.
[[noreturn]] void FallarConversionFecha();
// Un texto con la forma de una fecha que no existe ('2024-02-30'): el error 242 del servidor.
[[noreturn]] void FallarFechaFueraDeRango();
[[noreturn]] void NoAdmite(const QString& construccion);
[[noreturn]] void SintaxisCerca(const QString& texto);
[[noreturn]] void SintaxisFinal();

// Anidamiento que admite la traducción (paréntesis, funciones, CASE, subconsultas, IF y
// BEGIN ... END): cada nivel es una llamada más, y se traduce también en hilos secundarios
// de pila corta. Más hondo, la sentencia falla como en el servidor (error 191).
inline constexpr int kProfundidadMaxima = 100;

// Falla si los paréntesis o los CASE de `t` pasan el máximo: de una pasada, antes de
// traducir nivel por nivel.
void ComprobarAnidamiento(const Tokens& t);

// Un nivel más de anidamiento mientras vive; pasado el máximo, error de traducción.
class NivelAnidado
{
public:
    explicit NivelAnidado(int& profundidad);
    ~NivelAnidado() { --m_profundidad; }
    NivelAnidado(const NivelAnidado&) = delete;
    NivelAnidado& operator=(const NivelAnidado&) = delete;

private:
    int& m_profundidad;
};

// ---------------------------------------------------------------- palabras

const QSet<QString>& Reservadas();
// Palabras que empiezan una sentencia (fuera de paréntesis).
const QSet<QString>& InicioSentencia();

inline QString Mayus(const Token& t)
{
    return t.tipo == TipoToken::Palabra ? t.texto.toUpper() : QString();
}

inline bool EsReservada(const Token& t)
{
    return t.tipo == TipoToken::Palabra && Reservadas().contains(t.texto.toUpper());
}

inline bool EsOperador(const Token& t, const char* op)
{
    return t.tipo == TipoToken::Operador && t.texto == QLatin1String(op);
}

// ---------------------------------------------------------------- recorrido de tokens

// Siguiente token significativo desde `i` (t.size() si no hay).
inline int Sig(const Tokens& t, int i)
{
    while (i < t.size() && !EsSignificativo(t[i]))
        ++i;
    return i;
}

inline bool EnPalabra(const Tokens& t, int i, const char* palabra)
{
    return i >= 0 && i < t.size() && EsPalabra(t[i], palabra);
}

// Paréntesis que cierra el que abre en `abre`; -1 si falta.
int CierreOpcional(const Tokens& t, int abre);
// Igual, pero si falta es un error de traducción.
int Cierre(const Tokens& t, int abre);
// END que cierra el CASE de `i`.
int FinCase(const Tokens& t, int i);
Tokens Rango(const Tokens& t, int desde, int hasta);
QString Texto(const Tokens& t, int desde, int hasta);
bool Vacio(const Tokens& t);
// Parte en las comas de nivel 0.
QList<Tokens> PartirEnComas(const Tokens& t);
// Texto sin blancos ni comentarios al principio y al final.
Tokens Recortar(const Tokens& t);
Tokens Tokenizar(const QString& texto);
// Texto de un tipo ("varchar(10)", "decimal(18,2)") a partir de sus tokens.
QString TextoDeTipo(const Tokens& t);
// Envuelve entre paréntesis una condición con OR de nivel 0, para unirla con AND.
QString Envolver(const QString& condicion);
// a AND b (cualquiera de las dos puede faltar).
QString Y(const QString& a, const QString& b);
// Fin de una palabra GO sola en su línea.
bool EsGo(const Tokens& t, int i);
// Paréntesis que solo tiene sugerencias de tabla: (NOLOCK), (UPDLOCK, INDEX(ix)).
bool EsGrupoDeSugerencias(const Tokens& t);

// Primer índice de nivel 0 (fuera de paréntesis y de CASE) en que `prueba` es cierta.
template <typename F> int BuscarNivel0(const Tokens& t, int desde, F prueba)
{
    for (int i = desde; i < t.size(); ++i) {
        if (t[i].tipo == TipoToken::Abre) {
            i = Cierre(t, i);
            continue;
        }
        if (EsPalabra(t[i], "CASE")) {
            i = FinCase(t, i);
            continue;
        }
        if (EsSignificativo(t[i]) && prueba(i))
            return i;
    }
    return int(t.size());
}

// ---------------------------------------------------------------- nombres

struct NombreCompuesto
{
    QStringList salida;  // como se escribe (con sus corchetes)
    QStringList limpios; // sin delimitadores
    int fin = -1;        // último token del nombre
};

// Lee a.b.c (también a..b y t.*) desde `i`: dbo., base..x e INFORMATION_SCHEMA resueltos.
NombreCompuesto LeerNombre(const Tokens& t, int i);
bool EmpiezaNombre(const Token& k);

// ---------------------------------------------------------------- tipos de una expresión

enum class Tipo { Desconocido, Texto, Numero, Fecha };

// Tipo de un tipo declarado ("varchar(10)", "datetime"); time no cuenta como fecha.
Tipo TipoDeDeclaracion(const QString& tipo);

// ---------------------------------------------------------------- nodos de una expresión

enum class ClaseNodo { Espacio, Clave, Operador, Coma, Operando, Otro };

struct Nodo
{
    ClaseNodo clase = ClaseNodo::Otro;
    QString texto;
    QString clave; // palabra clave en mayúsculas u operador
    Tipo tipo = Tipo::Desconocido;
    bool literalTexto = false;
    bool literalNumero = false;
    QString valor; // contenido del literal de texto
    bool columna = false;
    bool fechaEnvuelta = false;
    bool columnaEntreParentesis = false; // (col): SQLite le da la intercalación de la columna
    bool conCollate = false;             // lleva un COLLATE escrito (dentro o detrás)
    bool compuesto = false;              // a || b: va entre paréntesis antes de un COLLATE
};

bool EsOp(const Nodo& n, std::initializer_list<const char*> ops);
// Un operando que SQLite compararía con BINARY y que puede ser texto.
bool SinIntercalacion(const Nodo& n);
// Nombre de un alias sin delimitadores, para buscarlo en ORDER BY ("" si tiene partes).
QString NombreDeAlias(const Nodo& n);

// Columnas de una lista de SELECT que son textos sin intercalación, por alias y por posición.
struct ListaSinIntercalacion
{
    QSet<QString> alias;
    QSet<int> posiciones;
};

// ---------------------------------------------------------------- ámbito de columnas

struct TablaAmbito
{
    QString tabla;
    QString alias;
};

struct Ambito
{
    QList<TablaAmbito> tablas;
    const Ambito* padre = nullptr;
};

// ---------------------------------------------------------------- estado del lote

struct Estado
{
    OpcionesTraduccion opciones;
    QString orden = QStringLiteral("dmy");
    int primerDia = 0;
    QHash<QString, QString> variables; // nombre sin @ en minúsculas -> tipo declarado
    int contadorSi = 0;
    int profundidad = 0; // de las expresiones y consultas que se traducen
};

// Lectura de una @variable (o de la marca de un IF) en la tabla de variables.
QString RefVariable(const QString& clave);

struct Resultado
{
    QString texto;
    bool unico = false;
    Nodo nodo;
    QList<Nodo> significativos;
};

struct OpcionesConsulta
{
    QString* into = nullptr;              // SELECT ... INTO: el destino
    QStringList* asignadas = nullptr;     // SELECT @v = ...: las variables, en orden
    QStringList* tiposAsignados = nullptr;
};

// ---------------------------------------------------------------- traductor de expresiones y consultas

// Expresiones (TraductorExpresiones.cpp) y consultas SELECT (TraductorDatos.cpp).
class Traductor
{
public:
    explicit Traductor(Estado& estado) : e(estado) {}

    Resultado Region(const Tokens& t, const Ambito* amb);
    QString Consulta(const Tokens& t, const Ambito* padre, OpcionesConsulta* oc = nullptr);
    Ambito AmbitoDeFrom(const Tokens& t, int desde, int hasta, const Ambito* padre) const;
    QString Conversion(const QString& funcion, const QString& tipo, const QString& expr, QString estilo) const;
    QString Variable(const Token& k, Tipo* tipo) const;
    QString TipoColumnaDeclarado(const QString& tabla, const QString& columna) const;
    Tipo TipoColumna(const Ambito* amb, const QStringList& partes) const;
    std::optional<QString> LiteralFecha(const QString& valor, bool compacta, bool soloFecha = false) const;
    QString LiteralComoFecha(const QString& valor) const;

private:
    Estado& e;
    const ListaSinIntercalacion* m_lista = nullptr; // la del SELECT cuyo ORDER BY se traduce

    int PalabraONombre(const Tokens& t, int i, const Ambito* amb, QList<Nodo>& nodos);
    Nodo Funcion(const NombreCompuesto& nombre, const Tokens& dentro, const Ambito* amb);
    Nodo Grupo(const Tokens& dentro, const Ambito* amb);
    void Divisores(QList<Nodo>& v);
    void Encadenar(QList<Nodo>& v);
    void Comparaciones(QList<Nodo>& v);
    void Intercalar(QList<Nodo>& v);
    bool AplicarFecha(Nodo& otro, Nodo& literal);
    Nodo ListaDeFechas(const Tokens& dentro, const Ambito* amb);
    QString Top(const Tokens& t, int k, const Ambito* padre, int* fin);
    QString Miembro(const Tokens& t, const Ambito* padre, bool enUnion, bool ultimo, OpcionesConsulta* oc);
};

// ---------------------------------------------------------------- sentencias

struct Salida
{
    QString sql;
    SentenciaTraducida::Clase clase = SentenciaTraducida::Clase::Normal;
    bool cuentaFilas = true;
};

// Una sentencia simple: Traducir (TraductorSQL.cpp) la pasa a la de su familia.
class TraductorSentencias
{
public:
    explicit TraductorSentencias(Estado& estado) : e(estado), tr(estado) {}

    Salida Traducir(const Tokens& t, const QString& predicado);
    QString Condicion(const Tokens& t)
    {
        ComprobarAnidamiento(t);
        return tr.Region(t, nullptr).texto.trimmed();
    }
    QString InsertarVariable(const QString& clave, const QString& valor) const
    {
        return QStringLiteral("INSERT OR REPLACE INTO %1 (nombre, valor) VALUES (%2, %3)")
            .arg(QLatin1String(kTablaVariables), LiteralSQL(clave), valor);
    }

private:
    Estado& e;
    Traductor tr;

    // TraductorDatos.cpp
    Salida Select(const Tokens& t, const QString& pred);
    Salida Insert(const Tokens& t, const QString& pred);
    Salida Update(const Tokens& t, const QString& pred);
    Salida Delete(const Tokens& t, const QString& pred);
    Salida Declare(const Tokens& t, const QString& pred);
    Salida Set(const Tokens& t, const QString& pred);
    int SaltarSugerencias(const Tokens& t, int i) const;
    struct Destino
    {
        NombreCompuesto nombre;
        QString tabla; // sin delimitadores
        int tras = 0;  // primer token tras el nombre y sus sugerencias
    };
    Destino LeerDestino(const Tokens& t, const char* verbo, const char* optativa) const;
    QString ValorParaColumna(const QString& tabla, const QString& columna, const Tokens& valor, const Ambito* amb);

    // TraductorDefiniciones.cpp
    Salida Create(const Tokens& t);
    Salida CrearTabla(const Tokens& t, int k);
    Salida CrearVista(const Tokens& t, int k);
    Salida CrearIndice(const Tokens& t, int i, bool unico);
    Salida Drop(const Tokens& t);
    Salida Alter(const Tokens& t);

    struct Columna
    {
        QString nombre;
        QString texto;
        bool identidad = false;
        bool clavePrimaria = false;
        bool admiteNulos = true;
        bool conDefault = false;
        bool conValores = false;
    };
    Columna DefinicionColumna(const Tokens& t, bool enAlter);
    QString TextoConNombres(const Tokens& t) const;
};

} // namespace ado::sqlite::traduccion
