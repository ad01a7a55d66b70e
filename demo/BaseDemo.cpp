#include "demo/BaseDemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

}  // namespace demo
