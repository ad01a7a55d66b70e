#pragma once
// Archivo de definiciones de consultas (CONSULTAS.CVX, registros fijos de 1202 bytes) y
// archivo de anchos de columnas (CONSULTASLEN.CVX), ambos en Windows-1252 en la carpeta del programa.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Lib_ClsCons3;

// Texto de largo fijo, como "String * N" de VB: al asignar se corta o se rellena con blancos
// hasta N caracteres; cada carácter ocupa un byte de Windows-1252 (lo que no tiene código queda "?").
QString AjustarTextoFijo(const QString& texto, int largo);

template <int N>
class TextoFijo
{
public:
    static constexpr int Largo = N;
    TextoFijo() : m_texto(N, QLatin1Char(' ')) {}
    TextoFijo(const QString& texto) : m_texto(AjustarTextoFijo(texto, N)) {}
    TextoFijo& operator=(const QString& texto)
    {
        m_texto = AjustarTextoFijo(texto, N);
        return *this;
    }
    const QString& Texto() const { return m_texto; }
    operator const QString&() const { return m_texto; }

private:
    QString m_texto;
};

// Un registro del archivo de definiciones, campos en el orden del archivo.
struct RegistroConsulta
{
    static constexpr int Largo = 1202;

    TextoFijo<100> Titulo;      // bytes 0-99
    TextoFijo<100> Tabla;       // bytes 100-199, la clave
    TextoFijo<500> Campos;      // bytes 200-699: "|COL1|COL2|"
    TextoFijo<500> Condicion;   // bytes 700-1199: condición sin WHERE
    TextoFijo<2> Fin;           // bytes 1200-1201: CR LF

    // Los 1202 caracteres del registro (uno por byte).
    QString Registro() const;
    // Carga los campos desde el texto de un registro (lo que falte se toma como blancos).
    void DesdeRegistro(const QString& registro);
    // Tabla y Condicion sin Chr(0) ni Chr(255) y sin blancos a los lados.
    QString TablaLimpia() const;
    QString CondicionLimpia() const;
};

// El registro de trabajo del proceso: los que graban lo llenan entero y lo escriben; los que
// leen cargan un registro entero en él y luego miran sus campos.
extern RegistroConsulta gRegConsulta;

// Un campo de registro sin Chr(0) ni Chr(255) y sin blancos a los lados.
QString CampoLimpio(const QString& campo);

// --- Archivo de definiciones ---

// Ruta del archivo de definiciones de la carpeta del programa (el existente, sin distinguir
// mayúsculas; si no está, "CONSULTAS.CVX").
QString RutaArchivoConsultas();

// Agrega el registro detrás del último registro entero: número (largo del archivo \ 1202) + 1,
// calculado justo antes de grabar. Crea el archivo si no está. Devuelve el número grabado.
// Errores de archivo como VbError (75).
long AgregarRegistroConsulta(const QString& ruta, const RegistroConsulta& registro);

// Recorre los registros desde el primero y deja en "registro" el primero que cumple; devuelve su
// número, o 0 si ninguno cumple o el archivo no existe. Un último registro incompleto se lee
// completado con blancos. Un archivo que no se puede leer da VbError (75).
long BuscarRegistroConsulta(const QString& ruta, const std::function<bool(const RegistroConsulta&)>& cumple,
                            RegistroConsulta& registro = gRegConsulta);
// El registro de una tabla: Tabla limpia igual al nombre pedido sin blancos a los lados, sin
// distinguir mayúsculas.
long BuscarConsultaTabla(const QString& ruta, const QString& tabla, RegistroConsulta& registro = gRegConsulta);

// Abre el archivo de gRutaMascaraConsultas del objeto de consultas y agrega las once definiciones
// por omisión. Un error de archivo sale hacia quien llama (VbError); si el archivo no existía,
// no queda a medio escribir.
void CreaConsultasPorDefecto(const Lib_ClsCons3& consultas);

// Para "V_MV_TROPA" y "V_MV_TROPA_STOCK" (cualquier grafía) agrega su definición y graba sus
// anchos por omisión; otro nombre no hace nada. Un error termina sin aviso (sin grabar anchos).
void AgregaConsultasTropa(const QString& tabla);

// --- Archivo de anchos ---

struct LineaAnchos
{
    QString Tabla;
    QString Anchos; // "ancho1|ancho2|...|"
    QString Texto;  // la línea como está en el archivo
};

QString RutaArchivoAnchos();
// Las líneas del archivo en su orden, leídas como Input # (dos campos, comillas opcionales).
// Archivo inexistente: lista vacía; que no se puede leer: VbError.
QList<LineaAnchos> LeerArchivoAnchos(const QString& ruta);
// Los textos de anchos de cada línea de la tabla en el archivo de la carpeta del programa, en el
// orden del archivo (sin distinguir mayúsculas en el nombre).
QStringList AnchosConsulta(const QString& tabla);

// Deja "anchos" como la línea de la tabla en CONSULTASLEN.CVX: copia las líneas de las otras
// tablas, tal como están, a CONSULTASLEN.AUX, agrega la de la tabla al final y reemplaza el archivo por el auxiliar.
// No avisa nada; si algo falla, el archivo de anchos queda como estaba y no queda el auxiliar.
void GrabaAnchosConsulta(const QString& tabla, const QString& anchos);
