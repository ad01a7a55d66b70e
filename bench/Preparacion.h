#pragma once
// Preparación común de los benchmarks: la plataforma sin ventana y las bases de sqlite3
// (la carga de filas de a lote y la apertura de los bucles de comparación).
#include <QString>
#include <QtGlobal>
#include <sqlite3.h>

#include <string>

namespace bench {

// Sin ventanas salvo que el entorno pida otra plataforma.
inline void SinVentana()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// El navegador sin el sandbox de Chromium, salvo que el entorno diga otra cosa.
inline void NavegadorSinSandbox()
{
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// La base abierta como la abre el proveedor (sin mutex por llamada), para los bucles de
// sqlite3 con los que se comparan los del sistema.
inline sqlite3* AbrirComoProveedor(const QString& ruta)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    return db;
}

// Filas insertadas de a una con una sentencia preparada, todas en una transacción.
class LoteSqlite
{
public:
    // `antes` corre antes de abrir la transacción (por ejemplo, el CREATE TABLE).
    LoteSqlite(const QString& ruta, const char* insertar, const char* antes = nullptr)
    {
        if (sqlite3_open(ruta.toUtf8().constData(), &db_) != SQLITE_OK)
            return;
        if (antes)
            sqlite3_exec(db_, antes, nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, insertar, -1, &st, nullptr);
    }
    ~LoteSqlite()
    {
        sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    LoteSqlite(const LoteSqlite&) = delete;
    LoteSqlite& operator=(const LoteSqlite&) = delete;

    bool Abierto() const { return st != nullptr; }

    // Inserta la fila con los valores ligados en `st`; true si quedó.
    bool Insertar()
    {
        const bool hecho = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        return hecho;
    }

    // Confirma la transacción y corre `despues` (por ejemplo, ANALYZE); true si anduvo.
    bool Confirmar(const char* despues = nullptr)
    {
        sqlite3_finalize(st);
        st = nullptr;
        std::string sql = "COMMIT;";
        if (despues)
            sql += despues;
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    sqlite3_stmt* st = nullptr;

private:
    sqlite3* db_ = nullptr;
};

} // namespace bench
