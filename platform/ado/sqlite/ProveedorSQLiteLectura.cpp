#include "platform/ado/sqlite/ProveedorSQLiteInterno.h"

#include "platform/ado/sqlite/TokenizadorSQL.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace ado::sqlite::proveedor {

namespace {

// "SELECT ..." con rowid como primera columna, o "" si la consulta no es de las que
// se pueden escribir fila por fila (DISTINCT, GROUP BY, UNION...).
QString ConsultaConRowid(const QString& sql)
{
    const QList<Token> tokens = TokenizarSQL(sql);
    int primero = -1;
    for (int i = 0; i < tokens.size(); ++i)
        if (EsSignificativo(tokens[i])) {
            primero = i;
            break;
        }
    if (primero < 0 || !EsPalabra(tokens[primero], "select"))
        return {};
    int profundidad = 0;
    bool tras = true;
    for (int i = primero + 1; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!EsSignificativo(t))
            continue;
        if (tras) {
            tras = false;
            if (EsPalabra(t, "distinct") || EsPalabra(t, "all"))
                return {};
        }
        if (t.tipo == TipoToken::Abre)
            ++profundidad;
        else if (t.tipo == TipoToken::Cierra)
            --profundidad;
        else if (profundidad == 0
                 && (EsPalabra(t, "group") || EsPalabra(t, "union") || EsPalabra(t, "intersect")
                     || EsPalabra(t, "except") || EsPalabra(t, "having") || EsPalabra(t, "window")))
            return {};
    }
    QString salida;
    for (int i = 0; i < tokens.size(); ++i) {
        salida += tokens[i].texto;
        if (i == primero)
            salida += QStringLiteral(" rowid AS dervola_rowid,");
    }
    return salida;
}

bool CoincideSinMayusculas(const char* a, const QString& b)
{
    return a && QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

// ---- Almacén de filas sin convertir ----

// Las celdas quedan como las da SQLite (entero, real, texto UTF-8, blob) en bloques de
// filas; el Variant se arma al leer, según el tipo de la columna.
class AlmacenSQLite final : public AlmacenFilas
{
public:
    explicit AlmacenSQLite(std::vector<InfoTipo> tipos)
        : m_tipos(std::move(tipos)), m_n(int(m_tipos.size())), m_fechaDeTexto(m_tipos.size(), 0),
          m_estadisticas(m_tipos.size())
    {
        for (size_t i = 0; i < m_tipos.size(); ++i)
            if (m_tipos[i].clase == ClaseValor::SinTipo)
                m_sinTipo.push_back(int(i));
    }

    long long Filas() const override { return m_filas; }

    void AgregarFila(sqlite3_stmt* st, int desde)
    {
        if (m_bloques.empty() || m_bloques.back().filas == kFilasPorBloque) {
            Bloque b;
            b.datos.reserve(size_t(kFilasPorBloque) * size_t(m_n));
            b.clases.reserve(size_t(kFilasPorBloque) * size_t(m_n));
            b.textos.reserve(m_largoTextos);
            m_bloques.push_back(std::move(b));
        }
        Bloque& b = m_bloques.back();
        for (int c = 0; c < m_n; ++c) {
            const int i = c + desde;
            long long dato = 0;
            unsigned char clase = cNulo;
            const int almacen = sqlite3_column_type(st, i);
            switch (almacen) {
            case SQLITE_INTEGER:
                clase = cEntero;
                dato = sqlite3_column_int64(st, i);
                break;
            case SQLITE_FLOAT: {
                clase = cReal;
                const double d = sqlite3_column_double(st, i);
                std::memcpy(&dato, &d, sizeof d);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const bool texto = almacen == SQLITE_TEXT;
                const char* p = texto ? reinterpret_cast<const char*>(sqlite3_column_text(st, i))
                                      : static_cast<const char*>(sqlite3_column_blob(st, i));
                const size_t largo = size_t(sqlite3_column_bytes(st, i));
                clase = texto ? cTexto : cBlob;
                // Desplazamiento y largo en 32 bits cada uno.
                if (b.textos.size() + largo > 0xFFFFFFFFu)
                    throw std::length_error("bloque de textos demasiado grande");
                dato = (long long)b.textos.size() | ((long long)largo << 32);
                b.textos.append(p ? p : "", largo);
                break;
            }
            default:
                break;
            }
            b.datos.push_back(dato);
            b.clases.push_back(clase);
        }
        ++b.filas;
        ++m_filas;
        if (b.filas == kFilasPorBloque)
            m_largoTextos = b.textos.size() + b.textos.size() / 8;
        for (int c : m_sinTipo)
            Observar(c, LeerCelda(b, b.datos.size() - size_t(m_n) + size_t(c)), b.textos);
    }

    // Tipo de las columnas sin tipo declarado, por sus valores.
    void CerrarTipos(std::vector<ColumnaResultado>& columnas)
    {
        for (int c : m_sinTipo) {
            const Estadistica& e = m_estadisticas[size_t(c)];
            ColumnaResultado& col = columnas[size_t(c)];
            col.escala = 255;
            if (e.textos && !e.enteros && !e.reales && e.todasFechas) {
                m_fechaDeTexto[size_t(c)] = 1;
                col.tipo = adDBTimeStamp;
                col.tamanoDefinido = 16;
                col.precision = 23;
                col.escala = 3;
            } else if (e.textos || e.blobs) {
                col.tipo = adVarChar;
                col.tamanoDefinido = std::max<long>(1, e.largo);
                col.precision = 255;
            } else if (e.reales) {
                col.tipo = adDouble;
                col.tamanoDefinido = 8;
                col.precision = 15;
                col.atributos |= adFldFixed;
            } else if (e.enteros) {
                col.tipo = adInteger;
                col.tamanoDefinido = 4;
                col.precision = 10;
                col.atributos |= adFldFixed;
            } else {
                col.tipo = adVarChar;
                col.tamanoDefinido = 255;
                col.precision = 255;
            }
        }
    }

    vb::Variant Valor(long long fila, int columna) const override
    {
        const Bloque& b = m_bloques[size_t(fila / kFilasPorBloque)];
        const Celda celda = LeerCelda(b, size_t(fila % kFilasPorBloque) * size_t(m_n) + size_t(columna));
        if (celda.clase == cNulo)
            return vb::Variant::Null();
        const InfoTipo& t = m_tipos[size_t(columna)];
        const char* texto = b.textos.data() + celda.i;
        switch (t.clase) {
        case ClaseValor::Entero:
            return Entero(ComoEntero(celda, texto), t.tipoAdo);
        case ClaseValor::Booleano:
            if (celda.clase == cTexto) {
                const QByteArray v(texto, int(celda.largo));
                if (v.compare("true", Qt::CaseInsensitive) == 0)
                    return vb::Variant(true);
                if (v.compare("false", Qt::CaseInsensitive) == 0)
                    return vb::Variant(false);
            }
            return vb::Variant(ComoEntero(celda, texto) != 0);
        case ClaseValor::Moneda:
            if (celda.clase == cEntero)
                return MonedaDeEntero(celda.i);
            return MonedaDeReal(ComoReal(celda, texto));
        case ClaseValor::Real:
        case ClaseValor::Decimal:
            return vb::Variant(ComoReal(celda, texto));
        case ClaseValor::Simple:
            return vb::Variant(float(ComoReal(celda, texto)));
        case ClaseValor::Fecha:
            return Fecha(celda, texto);
        case ClaseValor::Texto:
            return vb::Variant(ComoTexto(celda, texto));
        case ClaseValor::Binario:
            return vb::Variant(QString::fromLatin1(texto, int(celda.largo)));
        case ClaseValor::SinTipo:
            break;
        }
        switch (celda.clase) {
        case cEntero:
            return Entero(celda.i, adInteger);
        case cReal:
            return vb::Variant(ComoReal(celda, texto));
        case cBlob:
            return vb::Variant(QString::fromLatin1(texto, int(celda.largo)));
        default:
            if (m_fechaDeTexto[size_t(columna)])
                return Fecha(celda, texto);
            return vb::Variant(QString::fromUtf8(texto, int(celda.largo)));
        }
    }

private:
    static constexpr int kFilasPorBloque = 4096;
    enum : unsigned char { cNulo, cEntero, cReal, cTexto, cBlob };

    struct Celda
    {
        long long i = 0;          // entero, bits del real o desplazamiento del texto
        unsigned largo = 0;       // bytes del texto
        unsigned char clase = cNulo;
    };

    // Por celda: 8 bytes de dato y 1 de clase (un texto guarda desplazamiento y largo).
    struct Bloque
    {
        std::vector<long long> datos;
        std::vector<unsigned char> clases;
        std::string textos;
        int filas = 0;
    };

    static Celda LeerCelda(const Bloque& b, size_t k)
    {
        Celda c;
        c.clase = b.clases[k];
        c.i = b.datos[k];
        if (c.clase == cTexto || c.clase == cBlob) {
            c.largo = unsigned((unsigned long long)c.i >> 32);
            c.i &= 0xFFFFFFFFll;
        }
        return c;
    }

    struct Estadistica
    {
        bool enteros = false, reales = false, textos = false, blobs = false, todasFechas = true;
        long largo = 0;
    };

    void Observar(int c, const Celda& celda, const std::string& textos)
    {
        Estadistica& e = m_estadisticas[size_t(c)];
        switch (celda.clase) {
        case cEntero:
            e.enteros = true;
            break;
        case cReal:
            e.reales = true;
            break;
        case cBlob:
            e.blobs = true;
            break;
        case cTexto: {
            e.textos = true;
            const char* p = textos.data() + celda.i;
            long caracteres = 0;
            for (unsigned k = 0; k < celda.largo; ++k)
                if ((static_cast<unsigned char>(p[k]) & 0xC0) != 0x80)
                    ++caracteres;
            e.largo = std::max(e.largo, caracteres);
            double ole;
            if (e.todasFechas)
                e.todasFechas = FechaIsoAOle(p, int(celda.largo), ole);
            break;
        }
        default:
            break;
        }
    }

    static long long ComoEntero(const Celda& c, const char* texto)
    {
        if (c.clase == cEntero)
            return c.i;
        if (c.clase == cReal)
            return (long long)ComoReal(c, texto);
        return std::strtoll(std::string(texto, c.largo).c_str(), nullptr, 10);
    }

    static double ComoReal(const Celda& c, const char* texto)
    {
        if (c.clase == cReal) {
            double d;
            std::memcpy(&d, &c.i, sizeof d);
            return d;
        }
        if (c.clase == cEntero)
            return double(c.i);
        return std::strtod(std::string(texto, c.largo).c_str(), nullptr);
    }

    static QString ComoTexto(const Celda& c, const char* texto)
    {
        if (c.clase == cEntero)
            return QString::number(c.i);
        if (c.clase == cReal)
            return QString::number(ComoReal(c, texto), 'g', 15);
        return QString::fromUtf8(texto, int(c.largo));
    }

    static vb::Variant Fecha(const Celda& c, const char* texto)
    {
        if (c.clase == cTexto) {
            double ole;
            if (FechaIsoAOle(texto, int(c.largo), ole))
                return FechaDeOle(ole);
            return vb::Variant(QString::fromUtf8(texto, int(c.largo)));
        }
        if (c.clase == cReal)
            return FechaDeOle(ComoReal(c, texto) - 2415018.5); // día juliano
        return FechaDeOle(double(c.i) / 86400.0 + 25569.0);    // segundos Unix
    }

    std::vector<InfoTipo> m_tipos;
    int m_n;
    std::vector<char> m_fechaDeTexto;
    std::vector<Estadistica> m_estadisticas;
    std::vector<int> m_sinTipo;
    std::vector<Bloque> m_bloques;
    long long m_filas = 0;
    size_t m_largoTextos = 65536;
};

} // namespace

// Una sola sentencia para abrir un recordset. 1 bien, 0 error, -1 no es una sola (ir por lote).
int ProveedorSQLite::ConsultaUnica(const QString& sql, bool paraEscritura, Resultado& salida, Diagnosticos& errores)
{
    const QByteArray texto = sql.toUtf8();
    Sentencia s;
    const char* resto = nullptr;
    int rc = sqlite3_prepare_v2(m_db, texto.constData(), int(texto.size()), &s.st, &resto);
    if (rc != SQLITE_OK) {
        errores.append(TraducirError(m_db, rc, sql));
        return 0;
    }
    if (!s.st || !EsBlanco(resto))
        return -1;
    QString tabla;
    if (paraEscritura && sqlite3_column_count(s.st) > 0 && sqlite3_stmt_readonly(s.st))
        tabla = TablaUnica(s.st);
    int columnaClave = -1;
    Sentencia conRowid;
    if (!tabla.isEmpty()) {
        const QString otra = ConsultaConRowid(sql);
        if (!otra.isEmpty()) {
            const QByteArray t2 = otra.toUtf8();
            if (sqlite3_prepare_v2(m_db, t2.constData(), int(t2.size()), &conRowid.st, nullptr) == SQLITE_OK
                && conRowid.st && sqlite3_column_count(conRowid.st) == sqlite3_column_count(s.st) + 1
                && CoincideSinMayusculas(sqlite3_column_table_name(conRowid.st, 0), tabla)) {
                columnaClave = 0;
            }
        }
    }
    Sentencia& usada = columnaClave == 0 ? conRowid : s;
    const bool ok = Traer(usada.st, salida, columnaClave, paraEscritura, errores);
    SincronizarNivel();
    if (!ok)
        return 0;
    if (!tabla.isEmpty()) {
        salida.tablaActualizable = tabla;
        for (auto& c : salida.columnas)
            if (!c.columnaBase.isEmpty() && c.tablaBase.compare(tabla, Qt::CaseInsensitive) == 0)
                c.atributos |= adFldUpdatable;
    }
    return 1;
}

// La tabla de la que salen todas las columnas con origen, o "" si son varias o ninguna.
QString ProveedorSQLite::TablaUnica(sqlite3_stmt* st) const
{
    QString tabla;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        const char* t = sqlite3_column_table_name(st, i);
        const char* base = sqlite3_column_database_name(st, i);
        if (!t)
            continue;
        if (base && qstrcmp(base, "main") != 0)
            return {};
        const QString nombre = QString::fromUtf8(t);
        if (tabla.isEmpty())
            tabla = nombre;
        else if (tabla.compare(nombre, Qt::CaseInsensitive) != 0)
            return {};
    }
    return tabla;
}

// Trae todas las filas. `columnaClave` 0: la primera columna es el rowid.
bool ProveedorSQLite::Traer(sqlite3_stmt* st, Resultado& r, int columnaClave, bool materializar, Diagnosticos& errores)
{
    const int total = sqlite3_column_count(st);
    const int desde = columnaClave == 0 ? 1 : 0;
    const int n = total - desde;
    r.columnas.clear();
    r.columnas.reserve(size_t(n));
    std::vector<InfoTipo> tipos;
    tipos.reserve(size_t(n));
    for (int i = desde; i < total; ++i) {
        InfoTipo t = InterpretarTipo(sqlite3_column_decltype(st, i));
        ColumnaResultado c;
        c.nombre = QString::fromUtf8(sqlite3_column_name(st, i));
        c.tipo = t.tipoAdo;
        c.tamanoDefinido = t.tamano;
        c.precision = t.precision;
        c.escala = t.escala;
        c.longitudMaxima = t.longitudMaxima;
        c.atributos = adFldIsNullable | adFldMayBeNull | adFldUnknownUpdatable;
        if (t.clase != ClaseValor::Texto && t.clase != ClaseValor::Binario && t.clase != ClaseValor::SinTipo)
            c.atributos |= adFldFixed;
        if (t.tamano >= 1073741823)
            c.atributos |= adFldLong;
        if (const char* tabla = sqlite3_column_table_name(st, i)) {
            c.tablaBase = QString::fromUtf8(tabla);
            c.columnaBase = QString::fromUtf8(sqlite3_column_origin_name(st, i));
            const char* declarado = nullptr;
            const char* intercalacion = nullptr;
            int noNulo = 0, clave = 0, autoinc = 0;
            if (sqlite3_table_column_metadata(m_db, sqlite3_column_database_name(st, i), tabla,
                                              sqlite3_column_origin_name(st, i), &declarado, &intercalacion,
                                              &noNulo, &clave, &autoinc)
                == SQLITE_OK) {
                if (noNulo)
                    c.atributos &= ~long(adFldIsNullable | adFldMayBeNull);
                c.esClave = clave != 0;
                if (clave)
                    c.atributos |= adFldKeyColumn;
                c.esIdentidad = autoinc || (clave && declarado && sqlite3_stricmp(declarado, "INTEGER") == 0);
                if (c.esIdentidad)
                    c.atributos |= adFldRowID;
            }
        }
        r.columnas.push_back(std::move(c));
        tipos.push_back(std::move(t));
    }
    r.valores.clear();
    r.clavesFila.clear();
    auto almacen = std::make_shared<AlmacenSQLite>(std::move(tipos));
    int rc;
    try {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (desde)
                r.clavesFila.push_back(sqlite3_column_int64(st, 0));
            almacen->AgregarFila(st, desde);
        }
    } catch (const std::exception&) {
        errores.append(Diagnostico(nativoGeneral, QStringLiteral("No hay memoria suficiente para el resultado.")));
        return false;
    }
    if (rc != SQLITE_DONE) {
        errores.append(TraducirError(m_db, rc, QString::fromUtf8(sqlite3_sql(st))));
        return false;
    }
    almacen->CerrarTipos(r.columnas);
    r.almacen = std::move(almacen);
    if (materializar)
        r.Materializar();
    return true;
}

} // namespace ado::sqlite::proveedor
