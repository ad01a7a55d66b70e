/*
 * Opens the SQLite file that stands in for a server database, sets the connection up and finds the
 * file from the name in the connection string. Abrir runs in sequence: close what was open,
 * consume a provoked failure, resolve the file, open it, fix the timeout, register the SQL
 * functions and create the catalogue views that call them. A step that fails after the file is
 * open closes it again, so a failed opening leaves m_db null. The deadline kept in m_plazo is set
 * by Plazo and read by Progreso while SQLite is running a statement.
 */
#include "platform/ado/sqlite/ProveedorSQLiteInterno.h"

#include "platform/ado/sqlite/FuncionesSQL.h"
#include "platform/ado/sqlite/TokenizadorSQL.h"
#include "platform/vb/App.h"

#include <QDir>
#include <QFileInfo>

namespace ado::sqlite::proveedor {

bool ProveedorSQLite::Abrir(const CadenaConexion& cadena, const OpcionesConexion& opciones, Diagnosticos& errores)
{
    Cerrar();
    // May be null: the connection then depends on the global failures alone, hence the check
    // before clearing enlacePerdido further down.
    m_fallas = opciones.fallas;
    if (ConsumirAperturaFallida({m_fallas, &FallasGlobales()})) {
        errores.append(Diagnostico(nativoServidorNoExiste));
        return false;
    }
    const QString base = cadena.Base().trimmed();
    const QString archivo = ResolverArchivoBase(base);
    if (archivo.isEmpty()) {
        errores.append(Diagnostico(nativoBaseNoDisponible, TextoBaseNoEncontrada(base)));
        return false;
    }
    // There is no SQLITE_OPEN_CREATE, so a missing file is an error and not a new empty database.
    // SQLITE_OPEN_NOMUTEX removes the connection's own lock: two threads must not use it at the
    // same time.
    int rc = sqlite3_open_v2(archivo.toUtf8().constData(), &m_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite can hand back a handle even when opening fails. Its message has to be read before
    // Cerrar releases it; without a handle, the text comes from the code alone.
    if (rc != SQLITE_OK) {
        errores.append(Diagnostico(nativoBaseNoDisponible,
                                   QStringLiteral("Cannot open database \"%1\" requested by the login. %2")
                                       .arg(base, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)))));
        Cerrar();
        return false;
    }
    // With extended codes an error tells its exact reason, such as a unique key or a foreign key,
    // instead of a generic constraint failure.
    sqlite3_extended_result_codes(m_db, 1);
    FijarTiempoComando(opciones.tiempoComando);
    QString error;
    // Lectura de la base por memoria mapeada: un recorrido entero (una búsqueda con LIKE '%...%')
    // no paga una llamada al sistema por página.
    Diagnosticos sinMapa;
    // Failing here does not stop the opening: the diagnostic goes to a list that is dropped. The
    // figure is 256 MB in bytes.
    Exec("PRAGMA mmap_size = 268435456", sinMapa);
    // foreign_keys belongs to the connection and not to the file, so it is set at every opening.
    // The chain stops at the first failure: Exec writes straight to errores, the other three leave
    // their text in error.
    if (!Exec("PRAGMA foreign_keys = ON", errores) || !RegistrarFuncionesSQL(m_db, &error)
        || !RegistrarPropias(error) || !CrearVistas(base, error)) {
        if (!error.isEmpty())
            errores.append(Diagnostico(nativoGeneral, error));
        Cerrar();
        return false;
    }
    FijarNivelAislamiento(opciones.nivelAislamiento);
    // A path leaves its file name without the last extension, "datos/ventas.db" gives "ventas"; a
    // plain name stays as it was written.
    m_catalogo = base.contains('/') || base.contains('\\') ? QFileInfo(archivo).completeBaseName() : base;
    m_nombre = cadena.Proveedor().isEmpty() ? QStringLiteral("SQLOLEDB") : cadena.Proveedor();
    m_nivel = 0;
    m_transaccionTerminada = false;
    // La conexión vuelve a estar: el enlace perdido queda atrás.
    if (m_fallas)
        m_fallas->enlacePerdido = false;
    FallasGlobales().enlacePerdido = false;
    return true;
}

// Can be called with nothing open, as Abrir does. sqlite3_close_v2 accepts statements that are not
// finalized yet and puts off the release until they are.
void ProveedorSQLite::Cerrar()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_nivel = 0;
    m_transaccionTerminada = false;
}

// With no base open it just stores the seconds; the handlers need a handle, and so Abrir calls
// this after opening.
void ProveedorSQLite::FijarTiempoComando(int segundos)
{
    m_tiempoComando = segundos;
    if (!m_db)
        return;
    // Seconds become milliseconds without overflowing int: 30 gives 30000, while zero, a negative
    // or anything above 2147483 gives INT_MAX, nearly 25 days.
    sqlite3_busy_timeout(m_db, segundos <= 0 ? INT_MAX : (segundos > INT_MAX / 1000 ? INT_MAX : segundos * 1000));
    // Una sentencia que pasa del tiempo del comando se interrumpe (cada tantas instrucciones de SQLite).
    sqlite3_progress_handler(m_db, segundos > 0 ? 4096 : 0, segundos > 0 ? &ProveedorSQLite::Progreso : nullptr, this);
}

// SQLite calls this during a statement; returning 1 interrupts it. The steady clock keeps a change
// of the system time from moving the limit, and without an active deadline the answer is 0.
int ProveedorSQLite::Progreso(void* proveedor)
{
    const auto* p = static_cast<const ProveedorSQLite*>(proveedor);
    return p->m_plazo.activo && std::chrono::steady_clock::now() > p->m_plazo.limite ? 1 : 0;
}

// The outermost Plazo sets the limit and the nested ones leave it alone, so a whole batch shares
// one allowance. With 30 seconds, a second statement starting at second 20 has 10 left.
ProveedorSQLite::Plazo::Plazo(ProveedorSQLite& p) : m_p(p)
{
    if (p.m_plazo.activo || p.m_tiempoComando <= 0)
        return;
    m_propio = true;
    p.m_plazo.activo = true;
    p.m_plazo.limite = std::chrono::steady_clock::now() + std::chrono::seconds(p.m_tiempoComando);
}

ProveedorSQLite::Plazo::~Plazo()
{
    // Just the one that set the limit removes it; otherwise an inner call would leave the rest of
    // the outer one without a deadline.
    if (m_propio)
        m_p.m_plazo.activo = false;
}

// Levels other than adXactReadUncommitted all give 0. Nothing is remembered when the base is
// closed, so the level has to be given again on opening.
void ProveedorSQLite::FijarNivelAislamiento(long nivel)
{
    if (!m_db)
        return;
    Diagnosticos ignorados;
    Exec(nivel == adXactReadUncommitted ? "PRAGMA read_uncommitted = 1" : "PRAGMA read_uncommitted = 0", ignorados);
}

bool ProveedorSQLite::FijarBaseDefecto(const QString& base, Diagnosticos& errores)
{
    if (EnlaceCaido(errores))
        return false;
    // The name is stored for EsCatalogo to accept; the open file stays the same.
    m_baseDefecto = base;
    return true;
}

// With m_catalogo "ventas", the names "VENTAS", "Ventas.db" and "datos/ventas.db" all match, the
// last two through the base name without extension.
bool ProveedorSQLite::EsCatalogo(const QString& nombre) const
{
    return nombre.compare(m_catalogo, Qt::CaseInsensitive) == 0
        || (!m_baseDefecto.isEmpty() && nombre.compare(m_baseDefecto, Qt::CaseInsensitive) == 0)
        || QFileInfo(nombre).completeBaseName().compare(m_catalogo, Qt::CaseInsensitive) == 0;
}

// Body of dervola_tipo(type, property), which the catalogue views call for each column. A null
// property asks for the name, and an unknown one gives NULL.
void ProveedorSQLite::FuncionTipo(sqlite3_context* ctx, int, sqlite3_value** args)
{
    const InfoTipo t = InterpretarTipo(reinterpret_cast<const char*>(sqlite3_value_text(args[0])));
    const char* que = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
    // A negative figure means that the property does not apply to the type, and reaches the query
    // as NULL.
    auto numero = [&](long n) {
        if (n < 0)
            sqlite3_result_null(ctx);
        else
            sqlite3_result_int64(ctx, n);
    };
    if (!que || qstrcmp(que, "nombre") == 0) {
        const QByteArray b = t.nombre.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since b is destroyed on leaving this
        // block.
        sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    } else if (qstrcmp(que, "largo") == 0) {
        numero(t.LongitudCaracteres());
    } else if (qstrcmp(que, "precision") == 0) {
        numero(t.PrecisionNumerica());
    } else if (qstrcmp(que, "escala") == 0) {
        numero(t.EscalaNumerica());
    } else if (qstrcmp(que, "bytes") == 0) {
        sqlite3_result_int(ctx, t.LargoBytes());
    } else if (qstrcmp(que, "oledb") == 0) {
        sqlite3_result_int(ctx, t.clase == ClaseValor::SinTipo ? adWChar : t.tipoOleDb);
    } else {
        sqlite3_result_null(ctx);
    }
}

bool ProveedorSQLite::RegistrarPropias(QString& error)
{
    // The result depends on the two arguments alone, which is what SQLITE_DETERMINISTIC promises
    // to SQLite.
    if (sqlite3_create_function(m_db, "dervola_tipo", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &FuncionTipo,
                                nullptr, nullptr)
        != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

// Vistas temporales que imitan el catálogo de SQL Server.
bool ProveedorSQLite::CrearVistas(const QString& base, QString& error)
{
    // The name is written into the text as a literal because a view definition does not admit
    // bound parameters.
    const QString catalogo = LiteralSQL(base);
    // The ! makes the underscore literal: "sqlite_sequence" is left out, while a table called
    // "sqlitedatos" is kept.
    const QString filtro = QStringLiteral("m.type IN ('table','view') AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!' "
                                          "AND m.name <> 'dervola_procedimientos'");
    // Being TEMP, the views live in the connection and leave the file untouched, so each opening
    // creates them again. sysobjects and syscolumns share the rowid of sqlite_master as id and can
    // be joined by it. cid starts at 0, hence the + 1: the first column is number 1.
    const QStringList vistas = {
        "CREATE TEMP VIEW information_schema_tables AS SELECT " + catalogo
            + " AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name AS TABLE_NAME, "
              "CASE m.type WHEN 'view' THEN 'VIEW' ELSE 'BASE TABLE' END AS TABLE_TYPE "
              "FROM main.sqlite_master m WHERE "
            + filtro,
        "CREATE TEMP VIEW information_schema_columns AS SELECT " + catalogo
            + " AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name AS TABLE_NAME, p.name AS COLUMN_NAME, "
              "p.cid + 1 AS ORDINAL_POSITION, p.dflt_value AS COLUMN_DEFAULT, "
              "CASE WHEN p.\"notnull\" THEN 'NO' ELSE 'YES' END AS IS_NULLABLE, "
              "dervola_tipo(p.type, 'nombre') AS DATA_TYPE, "
              "dervola_tipo(p.type, 'largo') AS CHARACTER_MAXIMUM_LENGTH, "
              "dervola_tipo(p.type, 'precision') AS NUMERIC_PRECISION, "
              "dervola_tipo(p.type, 'escala') AS NUMERIC_SCALE "
              "FROM main.sqlite_master m JOIN pragma_table_info(m.name, 'main') p WHERE "
            + filtro,
        "CREATE TEMP VIEW sysobjects AS SELECT m.name AS name, m.rowid AS id, "
        "CASE m.type WHEN 'view' THEN 'V' ELSE 'U' END AS xtype, "
        "CASE m.type WHEN 'view' THEN 'V' ELSE 'U' END AS type "
        "FROM main.sqlite_master m WHERE "
            + filtro,
        "CREATE TEMP VIEW syscolumns AS SELECT p.name AS name, m.rowid AS id, "
        "dervola_tipo(p.type, 'bytes') AS length, p.cid + 1 AS colid "
        "FROM main.sqlite_master m JOIN pragma_table_info(m.name, 'main') p WHERE "
            + filtro,
    };
    for (const QString& v : vistas) {
        char* mensaje = nullptr;
        if (sqlite3_exec(m_db, v.toUtf8().constData(), nullptr, nullptr, &mensaje) != SQLITE_OK) {
            // The message is copied before sqlite3_free, which also accepts a null pointer.
            error = QString::fromUtf8(mensaje ? mensaje : sqlite3_errmsg(m_db));
            sqlite3_free(mensaje);
            return false;
        }
    }
    return true;
}

} // namespace ado::sqlite::proveedor

namespace ado {

namespace sqlite {

namespace {

bool EsNombreDeBase(const QString& b) { return !b.isEmpty() && b != ":memory:" && !b.contains('/') && !b.contains('\\'); }

// El archivo de una base dada por nombre: "<nombre>.db" (o el nombre, si ya termina en .db).
QString ArchivoDeNombre(const QString& b)
{
    return b.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) ? b : b + QStringLiteral(".db");
}

} // namespace

// An empty result means not found. ":memory:" is returned as it is, with no file to check.
QString ResolverArchivoBase(const QString& base)
{
    const QString b = base.trimmed();
    if (b.isEmpty())
        return {};
    if (b == ":memory:")
        return b;
    // A path is tried as written, with its backslashes turned into slashes, and then without
    // regard to case: "Datos\Ventas.db" can find "datos/ventas.db". isFile rejects a folder of
    // that name.
    if (!EsNombreDeBase(b)) {
        QString ruta = b;
        ruta.replace('\\', '/');
        if (QFileInfo(ruta).isFile())
            return ruta;
        const QString real = vb::ResolverRutaSinMayusculas(ruta);
        return QFileInfo(real).isFile() ? real : QString();
    }
    // Solo "<nombre>.db": otro archivo con el mismo nombre (el ejecutable del programa) no es la base.
    const QString ruta = vb::BuscarArchivoSinMayusculas(vb::App::Path(), ArchivoDeNombre(b));
    return QFileInfo(ruta).isFile() ? ruta : QString();
}

// Meant for a name that ResolverArchivoBase did not find. If the folder holds an entry "ventas"
// and the base asked for is "Ventas", the text says that Ventas.db is missing and that "ventas" is
// not a database. Paths and an empty name get the server's message.
QString TextoBaseNoEncontrada(const QString& base)
{
    const QString b = base.trimmed();
    const QString carpeta = vb::App::Path();
    if (EsNombreDeBase(b) && QFileInfo(vb::BuscarArchivoSinMayusculas(carpeta, b)).exists())
        return QStringLiteral("No se encuentra la base de datos \"%1\": en la carpeta %2 no está el archivo %3 "
                              "(\"%4\" no es una base de datos).")
            .arg(b, QDir::toNativeSeparators(carpeta), ArchivoDeNombre(b),
                 QFileInfo(vb::BuscarArchivoSinMayusculas(carpeta, b)).fileName());
    // Por nombre: la carpeta y el archivo que se buscaron.
    if (EsNombreDeBase(b))
        return QStringLiteral("No se encuentra la base de datos \"%1\": en la carpeta %2 no está el archivo %3.")
            .arg(b, QDir::toNativeSeparators(carpeta), ArchivoDeNombre(b));
    return QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(b);
}

} // namespace sqlite

std::unique_ptr<Proveedor> CrearProveedorSQLite() { return std::make_unique<sqlite::proveedor::ProveedorSQLite>(); }

} // namespace ado
