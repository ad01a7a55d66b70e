#include "demo/BaseDemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <sqlite3.h>

// Los recursos de una biblioteca estática se registran a mano.
static void IniciarRecursosDemo()
{
    static const bool iniciados = [] {
        Q_INIT_RESOURCE(demo);
        return true;
    }();
    (void)iniciados;
}

namespace demo {

namespace {

void PonerError(QString* error, const QString& texto)
{
    if (error)
        *error = texto;
}

// Ejecuta los guiones en orden dentro de una transacción sobre un archivo nuevo.
bool Construir(const QString& rutaArchivo, const QStringList& guiones, QString* error)
{
    if (rutaArchivo.trimmed().isEmpty()) {
        PonerError(error, QStringLiteral("No se indicó el archivo de la base de datos."));
        return false;
    }
    const QFileInfo destino(rutaArchivo);
    if (destino.exists()) {
        PonerError(error, QStringLiteral("La base de datos ya existe y no se modifica: %1")
                              .arg(QDir::toNativeSeparators(destino.absoluteFilePath())));
        return false;
    }
    if (!destino.absoluteDir().exists()) {
        PonerError(error, QStringLiteral("No existe la carpeta de la base de datos: %1")
                              .arg(QDir::toNativeSeparators(destino.absolutePath())));
        return false;
    }

    QString texto = QStringLiteral("BEGIN TRANSACTION;\n");
    for (const QString& nombre : guiones) {
        const QString guion = GuionDemo(nombre);
        if (guion.isEmpty()) {
            PonerError(error, QStringLiteral("Falta el guion %1.").arg(nombre));
            return false;
        }
        texto += guion;
        texto += QStringLiteral("\n");
    }
    texto += QStringLiteral("COMMIT;\n");

    // Se arma en un archivo provisorio de la misma carpeta y se renombra al terminar.
    const QString provisorio = destino.absolutePath() + QStringLiteral("/.") + destino.fileName()
                               + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128)
                               + QStringLiteral(".tmp");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(provisorio).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        PonerError(error, QStringLiteral("No se pudo crear la base de datos %1: %2")
                              .arg(QDir::toNativeSeparators(provisorio),
                                   QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))));
        sqlite3_close(db);
        QFile::remove(provisorio);
        return false;
    }

    char* mensaje = nullptr;
    rc = sqlite3_exec(db, texto.toUtf8().constData(), nullptr, nullptr, &mensaje);
    if (rc != SQLITE_OK) {
        const QString detalle = QString::fromUtf8(mensaje ? mensaje : sqlite3_errmsg(db));
        sqlite3_free(mensaje);
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QFile::remove(provisorio);
        QFile::remove(provisorio + QStringLiteral("-journal"));
        PonerError(error, QStringLiteral("Falló la construcción de %1: %2")
                              .arg(destino.fileName(), detalle));
        return false;
    }
    rc = sqlite3_close(db);
    if (rc != SQLITE_OK) {
        QFile::remove(provisorio);
        PonerError(error, QStringLiteral("No se pudo cerrar la base de datos %1.").arg(destino.fileName()));
        return false;
    }

    // El renombrado no pisa un archivo que haya aparecido mientras tanto.
    if (!QFile::rename(provisorio, destino.absoluteFilePath())) {
        QFile::remove(provisorio);
        PonerError(error, QStringLiteral("No se pudo guardar la base de datos como %1.")
                              .arg(QDir::toNativeSeparators(destino.absoluteFilePath())));
        return false;
    }
    return true;
}

}  // namespace

QString ArchivoBase(const QString& carpeta, const QString& nombreBase)
{
    QString ruta = QDir::fromNativeSeparators(carpeta);
    if (!ruta.isEmpty() && !ruta.endsWith(QLatin1Char('/')))
        ruta += QLatin1Char('/');
    return ruta + nombreBase + QStringLiteral(".db");
}

QString CarpetaDemo()
{
    const QString home = qEnvironmentVariable("DERVOLA_HOME");
    if (!home.trimmed().isEmpty())
        return QDir::fromNativeSeparators(home);
    return QCoreApplication::applicationDirPath();
}

QString GuionDemo(const QString& nombreArchivo)
{
    IniciarRecursosDemo();
    QFile archivo(QStringLiteral(":/demo/") + nombreArchivo);
    if (!archivo.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(archivo.readAll());
}

bool ConstruirBaseDemo(const QString& rutaArchivo, QString* error)
{
    return Construir(rutaArchivo,
                     {QStringLiteral("esquema_principal.sql"), QStringLiteral("datos_principal.sql")}, error);
}

bool ConstruirBaseEstadisticas(const QString& rutaArchivo, QString* error)
{
    return Construir(rutaArchivo,
                     {QStringLiteral("esquema_estadisticas.sql"), QStringLiteral("datos_estadisticas.sql")}, error);
}

bool PrepararCarpetaDemo(const QString& carpeta, QStringList* creadas, QString* error)
{
    if (carpeta.trimmed().isEmpty()) {
        PonerError(error, QStringLiteral("No se indicó la carpeta de datos."));
        return false;
    }
    if (!QDir().mkpath(carpeta)) {
        PonerError(error, QStringLiteral("No se pudo crear la carpeta %1.").arg(QDir::toNativeSeparators(carpeta)));
        return false;
    }
    struct Base {
        QString nombre;
        bool (*construir)(const QString&, QString*);
    };
    const Base bases[] = {
        {kBasePrincipal, &ConstruirBaseDemo},
        {kBaseEstadisticas, &ConstruirBaseEstadisticas},
        {kBaseSucursal, &ConstruirBaseDemo},
        {kBaseGrupo, &ConstruirBaseDemo},
    };
    for (const Base& base : bases) {
        const QString ruta = ArchivoBase(carpeta, base.nombre);
        if (QFileInfo::exists(ruta))
            continue;
        if (!base.construir(ruta, error))
            return false;
        if (creadas)
            creadas->append(ruta);
    }
    return true;
}

QString PrefijoMaestraDemo(quint16 puerto)
{
    return QStringLiteral("http://127.0.0.1:%1/maestra/").arg(puerto);
}

bool ApuntarServiciosDemo(const QString& carpeta, quint16 puerto, bool* cambiada, QString* error)
{
    if (cambiada)
        *cambiada = false;
    const QString ruta = ArchivoBase(carpeta, kBasePrincipal);
    if (!QFileInfo(ruta).isFile()) {
        PonerError(error, QStringLiteral("No existe la base de datos %1.").arg(QDir::toNativeSeparators(ruta)));
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        PonerError(error, QStringLiteral("No se pudo abrir la base de datos %1: %2")
                              .arg(QDir::toNativeSeparators(ruta), QString::fromUtf8(sqlite3_errmsg(db))));
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    auto fallar = [&](const QString& paso) {
        PonerError(error, QStringLiteral("No se pudo %1 WSArticulos en %2: %3")
                              .arg(paso, QDir::toNativeSeparators(ruta), QString::fromUtf8(sqlite3_errmsg(db))));
        sqlite3_close(db);
        return false;
    };

    // CLAVE compara sin distinguir mayúsculas.
    sqlite3_stmt* leer = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'WSArticulos'", -1, &leer, nullptr)
        != SQLITE_OK)
        return fallar(QStringLiteral("leer"));
    bool hayFila = false;
    QString actual;
    int rc = sqlite3_step(leer);
    if (rc == SQLITE_ROW) {
        hayFila = true;
        const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(leer, 0));
        actual = texto ? QString::fromUtf8(texto).trimmed() : QString();
    }
    sqlite3_finalize(leer);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return fallar(QStringLiteral("leer"));

    static const QRegularExpression kDeLaDemo(QStringLiteral("^http://127\\.0\\.0\\.1:[0-9]+/maestra/$"));
    const QString prefijo = PrefijoMaestraDemo(puerto);
    if (actual == prefijo || (!actual.isEmpty() && !kDeLaDemo.match(actual).hasMatch())) {
        sqlite3_close(db);
        return true;
    }
    const char* sentencia = hayFila
                                ? "UPDATE TA_CONFIGURACION SET VALOR = ?1 WHERE CLAVE = 'WSArticulos'"
                                : "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX, PoliticaNegocio) "
                                  "VALUES ('DATOS', 'WSArticulos', ?1, '', 0)";
    sqlite3_stmt* escribir = nullptr;
    if (sqlite3_prepare_v2(db, sentencia, -1, &escribir, nullptr) != SQLITE_OK)
        return fallar(QStringLiteral("escribir"));
    const QByteArray valor = prefijo.toUtf8();
    sqlite3_bind_text(escribir, 1, valor.constData(), int(valor.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(escribir);
    sqlite3_finalize(escribir);
    if (rc != SQLITE_DONE)
        return fallar(QStringLiteral("escribir"));
    if (sqlite3_close(db) != SQLITE_OK) {
        PonerError(error, QStringLiteral("No se pudo cerrar la base de datos %1.").arg(QDir::toNativeSeparators(ruta)));
        return false;
    }
    if (cambiada)
        *cambiada = true;
    return true;
}

}  // namespace demo
