/*
 * Runs a query and keeps its rows in memory in SQLite's own form, converting a cell only when it
 * is asked for. ConsultaUnica prepares the statement and, for a writable recordset over a single
 * table, tries a second version that also brings the rowid. Traer describes the columns, steps
 * through the rows and feeds them to AlmacenSQLite, which then settles the columns without a
 * declared type. The result receives the store only after the last row, so a failed read hands
 * over no partial set.
 */
#include "platform/ado/sqlite/ProveedorSQLiteInterno.h"

#include "platform/ado/ArenaFilas.h"
#include "platform/ado/sqlite/TokenizadorSQL.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace ado::sqlite::proveedor {

namespace {

// "SELECT ..." con rowid como primera columna, o "" si la consulta no es de las que
// se pueden escribir fila por fila (DISTINCT, GROUP BY, UNION...).
QString ConsultaConRowid(const QString& sql)
{
    // Works on tokens rather than raw text, so a word like "union" inside a string or comment is
    // not mistaken for SQL.
    const QList<Token> tokens = TokenizarSQL(sql);
    int primero = -1;
    for (int i = 0; i < tokens.size(); ++i)
        if (EsSignificativo(tokens[i])) {
            primero = i;
            break;
        }
    // A query that begins with WITH, or with anything else but SELECT, is left as it is.
    if (primero < 0 || !EsPalabra(tokens[primero], "select"))
        return {};
    int profundidad = 0;
    // True only for the first significant token after SELECT, where DISTINCT or ALL may stand.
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
        // The grouping words count only at depth 0: a UNION inside a subquery in parentheses does
        // not stop the outer rows from matching table rows.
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
    // "SELECT Nombre FROM Clientes" becomes "SELECT rowid AS dervola_rowid, Nombre FROM Clientes";
    // the remaining tokens are copied unchanged.
    for (int i = 0; i < tokens.size(); ++i) {
        salida += tokens[i].texto;
        if (i == primero)
            salida += QStringLiteral(" rowid AS dervola_rowid,");
    }
    return salida;
}

// SQLite gives a null table name for an expression, and that never matches.
bool CoincideSinMayusculas(const char* a, const QString& b)
{
    return a && QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

// ---- Almacén de filas sin convertir ----

// Las celdas quedan como las da SQLite (entero, real, texto UTF-8, blob) en bloques de
// filas dentro de una arena; el Variant se arma al leer, según el tipo de la columna.
class AlmacenSQLite final : public AlmacenFilas
{
public:
    // Each cell takes 9 bytes, so a block has room for 32768 / 9 = 3640 cells: with 10 columns
    // that makes 364 rows. The inner max avoids dividing by zero without columns, and the outer
    // one leaves at least one row per block for very wide results.
    explicit AlmacenSQLite(std::vector<InfoTipo> tipos)
        : m_tipos(std::move(tipos)), m_n(int(m_tipos.size())),
          m_filasPorBloque(std::max(1, int(kBytesBloque / (sizeof(long long) + 1) / size_t(std::max(1, m_n))))),
          m_fechaDeTexto(m_tipos.size(), 0), m_estadisticas(m_tipos.size())
    {
        for (size_t i = 0; i < m_tipos.size(); ++i)
            if (m_tipos[i].clase == ClaseValor::SinTipo)
                m_sinTipo.push_back(int(i));
    }

    long long Filas() const override { return m_filas; }

    // Copies the current row of the statement, skipping the first desde columns. It has to run
    // before the next step, because the text and blob pointers from SQLite last only until then.
    void AgregarFila(sqlite3_stmt* st, int desde)
    {
        if (m_libresEnBloque == 0)
            NuevoBloque();
        // The row is reserved and the write position moved on first; datos and clases keep its
        // start for the loop.
        --m_libresEnBloque;
        long long* datos = m_datos;
        unsigned char* clases = m_clases;
        m_datos += m_n;
        m_clases += m_n;
        for (int c = 0; c < m_n; ++c) {
            const int i = c + desde;
            // The storage type is asked for before reading the value, since a conversion by SQLite
            // would leave it undefined. It belongs to the cell, not the column: one column may mix
            // integers and texts.
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                clases[c] = cEntero;
                datos[c] = sqlite3_column_int64(st, i);
                break;
            case SQLITE_FLOAT: {
                clases[c] = cReal;
                const double d = sqlite3_column_double(st, i);
                // The bits of the double are copied as they are into the 8-byte slot, with no
                // numeric conversion; ComoReal reverses this.
                std::memcpy(&datos[c], &d, sizeof d);
                break;
            }
            case SQLITE_TEXT:
                clases[c] = cTexto;
                datos[c] = GuardarTexto(sqlite3_column_text(st, i), sqlite3_column_bytes(st, i));
                break;
            case SQLITE_BLOB:
                clases[c] = cBlob;
                datos[c] = GuardarTexto(sqlite3_column_blob(st, i), sqlite3_column_bytes(st, i));
                break;
            default:
                clases[c] = cNulo;
                datos[c] = 0;
                break;
            }
        }
        ++m_filas;
        // Only columns without a declared type are examined, so the others pay nothing for it.
        for (int c : m_sinTipo)
            Observar(c, LeerCelda(datos, clases, size_t(c)));
    }

    // Tipo de las columnas sin tipo declarado, por sus valores.
    void CerrarTipos(std::vector<ColumnaResultado>& columnas)
    {
        for (int c : m_sinTipo) {
            const Estadistica& e = m_estadisticas[size_t(c)];
            ColumnaResultado& col = columnas[size_t(c)];
            col.escala = 255;
            // The order of the cases sets the priority. Integers with one real give a double, and
            // integers with one text give a varchar. A column with only nulls, or no rows, ends as
            // varchar.
            if (e.textos && !e.enteros && !e.reales && e.todasFechas) {
                // Valor and TextoUtf8 consult this mark, so the cells agree with the date type
                // announced for the column.
                m_fechaDeTexto[size_t(c)] = 1;
                col.tipo = adDBTimeStamp;
                col.tamanoDefinido = 16;
                col.precision = 23;
                col.escala = 3;
            } else if (e.textos || e.blobs) {
                col.tipo = adVarChar;
                // The size is the longest text in characters, with 1 as the minimum so that empty
                // texts do not leave a size of 0.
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

    // Finds the cell by division: with 10 columns and 364 rows per block, row 1000 and column 3
    // fall in block 2, row 272, cell 2723. The indexes are not checked, so the row must be below
    // Filas() and the column within the result.
    vb::Variant Valor(long long fila, int columna) const override
    {
        const Bloque& b = m_bloques[size_t(fila / m_filasPorBloque)];
        const size_t k = size_t(fila % m_filasPorBloque) * size_t(m_n) + size_t(columna);
        const Celda celda = LeerCelda(b.datos, b.clases, k);
        if (celda.clase == cNulo)
            return vb::Variant::Null();
        const InfoTipo& t = m_tipos[size_t(columna)];
        const char* texto = celda.texto;
        // The declared class decides first and the storage type adapts to it, so a text "12" in an
        // integer column comes out as the number 12.
        switch (t.clase) {
        case ClaseValor::Entero:
            return Entero(ComoEntero(celda), t.tipoAdo);
        case ClaseValor::Booleano:
            // Only the words true and false get special care, in any case. Other texts are read as
            // numbers: "1" is true, and a text without leading digits is 0, so false.
            if (celda.clase == cTexto) {
                const QByteArray v(texto, int(celda.largo));
                if (v.compare("true", Qt::CaseInsensitive) == 0)
                    return vb::Variant(true);
                if (v.compare("false", Qt::CaseInsensitive) == 0)
                    return vb::Variant(false);
            }
            return vb::Variant(ComoEntero(celda) != 0);
        case ClaseValor::Moneda:
            // An integer amount does not pass through double, which cannot hold every 64-bit
            // integer exactly.
            if (celda.clase == cEntero)
                return MonedaDeEntero(celda.i);
            return MonedaDeReal(ComoReal(celda));
        case ClaseValor::Real:
        case ClaseValor::Decimal:
            return vb::Variant(ComoReal(celda));
        case ClaseValor::Simple:
            return vb::Variant(float(ComoReal(celda)));
        case ClaseValor::Fecha:
            return Fecha(celda);
        case ClaseValor::Texto:
            return vb::Variant(ComoTexto(celda));
        case ClaseValor::Binario:
            // Latin-1 gives each byte one character of the same value, so no byte is lost or
            // merged as UTF-8 decoding would do.
            return vb::Variant(QString::fromLatin1(texto, qsizetype(celda.largo)));
        case ClaseValor::SinTipo:
            break;
        }
        // Without a declared type the cell's own storage decides. Nulls have already left above,
        // so the default case is text.
        switch (celda.clase) {
        case cEntero:
            return Entero(celda.i, adInteger);
        case cReal:
            return vb::Variant(ComoReal(celda));
        case cBlob:
            return vb::Variant(QString::fromLatin1(texto, qsizetype(celda.largo)));
        default:
            if (m_fechaDeTexto[size_t(columna)])
                return Fecha(celda);
            return vb::Variant(QString::fromUtf8(texto, qsizetype(celda.largo)));
        }
    }

    // Gives the stored bytes without building a string. The view points into the arena, so it must
    // not outlive this store. False means that the caller has to go through Valor.
    bool TextoUtf8(long long fila, int columna, QByteArrayView& bytes) const override
    {
        const Bloque& b = m_bloques[size_t(fila / m_filasPorBloque)];
        const size_t k = size_t(fila % m_filasPorBloque) * size_t(m_n) + size_t(columna);
        if (b.clases[k] != cTexto)
            return false;
        // Los mismos casos en que Valor arma el texto con QString::fromUtf8.
        const ClaseValor clase = m_tipos[size_t(columna)].clase;
        // A text in a date or number column is refused, because there Valor converts it to
        // something else.
        if (clase != ClaseValor::Texto && (clase != ClaseValor::SinTipo || m_fechaDeTexto[size_t(columna)]))
            return false;
        const Celda celda = LeerCelda(b.datos, b.clases, k);
        bytes = QByteArrayView(celda.texto, qsizetype(celda.largo));
        return true;
    }

private:
    // Celdas de un bloque: 8 bytes de dato y 1 de clase cada una, pocas decenas de KiB.
    static constexpr size_t kBytesBloque = 32 * 1024;
    // The list must fit in one byte, since that is the space each cell has for its class.
    enum : unsigned char { cNulo, cEntero, cReal, cTexto, cBlob };

    struct Bloque
    {
        long long* datos;       // entero, bits del real o dirección del texto
        unsigned char* clases;
    };

    struct Celda
    {
        long long i = 0;
        const char* texto = nullptr; // bytes del texto o blob
        size_t largo = 0;
        unsigned char clase = cNulo;
    };

    void NuevoBloque()
    {
        const size_t celdas = size_t(m_filasPorBloque) * size_t(m_n);
        Bloque b;
        // One request holds both arrays, data first, so that only the start needs the alignment of
        // long long and the class bytes can follow at once. For 3640 cells it asks for 29120 +
        // 3640 = 32760 bytes.
        b.datos = reinterpret_cast<long long*>(m_arena.Pedir(celdas * sizeof(long long) + celdas, alignof(long long)));
        b.clases = reinterpret_cast<unsigned char*>(b.datos + celdas);
        m_bloques.push_back(b);
        m_datos = b.datos;
        m_clases = b.clases;
        m_libresEnBloque = m_filasPorBloque;
    }

    // Un texto o blob se guarda en la arena con su largo delante (4 bytes); la celda guarda
    // la dirección.
    long long GuardarTexto(const void* p, int largo)
    {
        // A negative length counts as zero. With zero bytes the second copy is skipped, because
        // SQLite may give a null pointer for an empty blob.
        const uint32_t n = uint32_t(largo > 0 ? largo : 0);
        // A text of 5 bytes takes 9, and no terminator is added, so readers must rely on the
        // length.
        char* destino = m_arena.Pedir(sizeof n + n);
        std::memcpy(destino, &n, sizeof n);
        if (n)
            std::memcpy(destino + sizeof n, p, n);
        // The address travels as a number in the cell, so what the arena has handed out must stay
        // in place while the store lives.
        return (long long)reinterpret_cast<intptr_t>(destino);
    }

    // Serves both the row just written and any finished block: k counts from whatever start the
    // two pointers share.
    static Celda LeerCelda(const long long* datos, const unsigned char* clases, size_t k)
    {
        Celda c;
        c.clase = clases[k];
        c.i = datos[k];
        if (c.clase == cTexto || c.clase == cBlob) {
            const char* p = reinterpret_cast<const char*>(static_cast<intptr_t>(c.i));
            uint32_t n;
            // The length may lie at an address that is not a multiple of 4, so it is copied
            // instead of read through an integer pointer.
            std::memcpy(&n, p, sizeof n);
            c.largo = n;
            c.texto = p + sizeof n;
        }
        return c;
    }

    struct Estadistica
    {
        // todasFechas starts as true and only a text can lower it, so it means something only
        // together with textos.
        bool enteros = false, reales = false, textos = false, blobs = false, todasFechas = true;
        long largo = 0;
    };

    void Observar(int c, const Celda& celda)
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
            const char* p = celda.texto;
            long caracteres = 0;
            // Counts characters, not bytes, by skipping UTF-8 continuation bytes, which begin with
            // bits 10. "año" has 4 bytes but counts as 3.
            for (size_t k = 0; k < celda.largo; ++k)
                if ((static_cast<unsigned char>(p[k]) & 0xC0) != 0x80)
                    ++caracteres;
            e.largo = std::max(e.largo, caracteres);
            double ole;
            // After the first text that is not a date the answer is settled, and later ones are
            // not parsed.
            if (e.todasFechas)
                e.todasFechas = FechaIsoAOle(p, int(celda.largo), ole);
            break;
        }
        default:
            break;
        }
    }

    // A real loses its decimals toward zero, so -2.7 gives -2. A text gives its leading number:
    // "12abc" is 12 and "abc" is 0.
    static long long ComoEntero(const Celda& c)
    {
        if (c.clase == cEntero)
            return c.i;
        if (c.clase == cReal)
            return (long long)ComoReal(c);
        // The copy to std::string supplies the final zero that strtoll needs and the arena text
        // lacks.
        return std::strtoll(std::string(c.texto, c.largo).c_str(), nullptr, 10);
    }

    static double ComoReal(const Celda& c)
    {
        if (c.clase == cReal) {
            double d;
            std::memcpy(&d, &c.i, sizeof d);
            return d;
        }
        if (c.clase == cEntero)
            return double(c.i);
        return std::strtod(std::string(c.texto, c.largo).c_str(), nullptr);
    }

    static QString ComoTexto(const Celda& c)
    {
        if (c.clase == cEntero)
            return QString::number(c.i);
        // Fifteen digits hide binary noise: 0.1 + 0.2 is shown as 0.3 and not as
        // 0.30000000000000004.
        if (c.clase == cReal)
            return QString::number(ComoReal(c), 'g', 15);
        return QString::fromUtf8(c.texto, qsizetype(c.largo));
    }

    // Returns a date when it can. A text that cannot be read as one is handed back as text, so the
    // data is not lost.
    static vb::Variant Fecha(const Celda& c)
    {
        if (c.clase == cTexto) {
            double ole;
            if (FechaIsoAOle(c.texto, int(c.largo), ole))
                return FechaDeOle(ole);
            return vb::Variant(QString::fromUtf8(c.texto, qsizetype(c.largo)));
        }
        // The OLE day 0 is 1899-12-30, which is Julian day 2415018.5. So 2440587.5 gives 25569,
        // that is, 1970-01-01.
        if (c.clase == cReal)
            return FechaDeOle(ComoReal(c) - 2415018.5); // día juliano
        // 25569 is the OLE day of 1970-01-01; 86400 seconds are one day more and give 25570.
        return FechaDeOle(double(c.i) / 86400.0 + 25569.0);    // segundos Unix
    }

    // Members are initialised in the order of declaration, and the ones below take their sizes
    // from m_tipos and m_n, so these two must stay ahead.
    std::vector<InfoTipo> m_tipos;
    int m_n;
    int m_filasPorBloque;
    std::vector<char> m_fechaDeTexto;
    std::vector<Estadistica> m_estadisticas;
    std::vector<int> m_sinTipo;
    // Owns the memory of all blocks and texts; the pointers in m_bloques and in the cells only
    // borrow it.
    ArenaFilas m_arena;
    std::vector<Bloque> m_bloques;
    long long* m_datos = nullptr;        // fila siguiente del bloque en curso
    unsigned char* m_clases = nullptr;
    // Starting at 0 makes the first row open the first block, so an empty result asks for none.
    int m_libresEnBloque = 0;
    long long m_filas = 0;
};

} // namespace

// Una sola sentencia para abrir un recordset. 1 bien, 0 error, -1 no es una sola (ir por lote).
int ProveedorSQLite::ConsultaUnica(const QString& sql, bool paraEscritura, Resultado& salida, Diagnosticos& errores)
{
    // resto points into these bytes, so they must stay alive until EsBlanco has looked at it.
    const QByteArray texto = sql.toUtf8();
    Sentencia s;
    const char* resto = nullptr;
    int rc = sqlite3_prepare_v2(m_db, texto.constData(), int(texto.size()), &s.st, &resto);
    if (rc != SQLITE_OK) {
        errores.append(TraducirError(m_db, rc, sql));
        return 0;
    }
    // A null statement means that the text was only blanks or comments. In both cases nothing has
    // been stepped yet, so the caller can run the whole text as a batch without repeating work.
    if (!s.st || !EsBlanco(resto))
        return -1;
    QString tabla;
    // Row writing makes sense only for a statement that returns columns and changes nothing
    // itself; otherwise tabla stays empty and the result is not marked as updatable.
    if (paraEscritura && sqlite3_column_count(s.st) > 0 && sqlite3_stmt_readonly(s.st))
        tabla = TablaUnica(s.st);
    int columnaClave = -1;
    Sentencia conRowid;
    if (!tabla.isEmpty()) {
        const QString otra = ConsultaConRowid(sql);
        if (!otra.isEmpty()) {
            const QByteArray t2 = otra.toUtf8();
            // The version with rowid is used only if it prepares, has exactly one more column and
            // takes its rowid from the table found. If not, the original query runs and no error
            // is reported, since the rowid is just a help for writing.
            if (sqlite3_prepare_v2(m_db, t2.constData(), int(t2.size()), &conRowid.st, nullptr) == SQLITE_OK
                && conRowid.st && sqlite3_column_count(conRowid.st) == sqlite3_column_count(s.st) + 1
                && CoincideSinMayusculas(sqlite3_column_table_name(conRowid.st, 0), tabla)) {
                columnaClave = 0;
            }
        }
    }
    Sentencia& usada = columnaClave == 0 ? conRowid : s;
    const bool ok = Traer(usada.st, salida, columnaClave, errores);
    // Done even when the read failed, because the statement may have changed the state of the
    // transaction either way.
    SincronizarNivel();
    if (!ok)
        return 0;
    // The table is noted even without a rowid: AplicarCambio can then find the row by its values.
    // Computed columns do not get the updatable flag.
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
        // An expression has no table and does not spoil the result: SELECT Precio * 2, Nombre FROM
        // Articulos still gives Articulos.
        if (!t)
            continue;
        // Only tables of the main database qualify; one column from temp or an attached database
        // is enough to give up.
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
bool ProveedorSQLite::Traer(sqlite3_stmt* st, Resultado& r, int columnaClave, Diagnosticos& errores)
{
    const int total = sqlite3_column_count(st);
    // The rowid column is used internally, so it is kept out of the columns and of the store. From
    // here on, position i of the statement is i - desde in the result.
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
        // Starts from the cautious assumption that nulls may appear; the flags are removed below
        // only when the table declares NOT NULL.
        c.atributos = adFldIsNullable | adFldMayBeNull | adFldUnknownUpdatable;
        if (t.clase != ClaseValor::Texto && t.clase != ClaseValor::Binario && t.clase != ClaseValor::SinTipo)
            c.atributos |= adFldFixed;
        if (t.tamano >= 1073741823)
            c.atributos |= adFldLong;
        // Null for expressions, which then keep empty base names and no key or identity data.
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
                // In SQLite a primary key declared exactly INTEGER is an alias of the rowid and
                // numbers itself even without AUTOINCREMENT. One declared INT does not, hence the
                // comparison of the full word.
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
    // The store takes over the types, which run parallel to r.columnas; tipos must not be used
    // after this.
    auto almacen = std::make_shared<AlmacenSQLite>(std::move(tipos));
    int rc;
    try {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // Filled once per row and before the row is stored, so key n belongs to row n. It
            // stays empty when there is no rowid column.
            if (desde)
                r.clavesFila.push_back(sqlite3_column_int64(st, 0));
            almacen->AgregarFila(st, desde);
        }
    } catch (const std::exception&) {
        // Growing the store or the keys may throw. The exception stops here and becomes an
        // ordinary error for the caller.
        errores.append(Diagnostico(nativoGeneral, QStringLiteral("No hay memoria suficiente para el resultado.")));
        return false;
    }
    // The loop also ends on a timeout or a lock, so anything but SQLITE_DONE is a failure and the
    // rows read so far are dropped.
    if (rc != SQLITE_DONE) {
        errores.append(TraducirError(m_db, rc, QString::fromUtf8(sqlite3_sql(st))));
        return false;
    }
    // Must come after the last row and before the result is handed over, so that the announced
    // types already match what Valor returns.
    almacen->CerrarTipos(r.columnas);
    // También para escribir: el recordset pasa las filas a Variant recién al primer cambio.
    r.almacen = std::move(almacen);
    return true;
}

} // namespace ado::sqlite::proveedor
