// Las herramientas de la demostración: su ayuda y sus opciones desconocidas, y la base
// maestra anterior de la base principal apuntada a los servicios de demostración.
#include "demo/BaseDemo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Holds the result of one run. The code starts at -1, so a program that does not start, does not
// end in time or crashes reports -1, which matches neither 0 nor 2, the codes the tests expect.
struct Corrida
{
    int codigo = -1;
    QString salida;
    QString errores;
};

// Runs a program to its end with carpeta as both its working directory and its DERVOLA_HOME, so a
// file created through either of them lands where the test can list it.
Corrida Correr(const QString& programa, const QStringList& argumentos, const QString& carpeta)
{
    QProcess proceso;
    proceso.setWorkingDirectory(carpeta);
    // La carpeta del programa de las herramientas que la toman del entorno.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("DERVOLA_HOME"), carpeta);
    // Una carpeta de ejecución propia: sin ella Qt lo avisa en la salida de errores.
    QTemporaryDir ejecucion;
    // This folder is apart from carpeta, so nothing put in it can show up in the listing that must
    // stay empty. It lives until the function returns, after the process has ended.
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), ejecucion.path());
    proceso.setProcessEnvironment(entorno);
    proceso.start(programa, argumentos);
    Corrida c;
    // waitForFinished also returns false when the program could not be started. After the kill,
    // the second wait lets the process really end before the QProcess object is destroyed.
    if (!proceso.waitForFinished(20000)) {
        proceso.kill();
        proceso.waitForFinished();
        return c;
    }
    // The exit code means nothing after a crash, so a crash is turned into -1 instead of passing
    // on whatever number was left there.
    c.codigo = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    c.salida = QString::fromUtf8(proceso.readAllStandardOutput());
    c.errores = QString::fromUtf8(proceso.readAllStandardError());
    return c;
}

// Asking for help gives code 0 with the usage on standard output; an unknown option gives code 2
// with the same usage on the error output. The other channel must be empty in both cases, and so
// must the folder. Help counts after a normal argument too, as in "datos --help", and "-1" in the
// place of the port is refused as an option.
TEST(HerramientasDemo, AyudaYOpcionesDesconocidasNoCreanNada)
{
    const QString usoDemo = QStringLiteral("uso: dervola-demo <carpeta> [puerto de los servicios]\n");
    const QString usoServicios = QStringLiteral("uso: dervola-servicios <carpeta del programa> [puerto]\n");
    const QString usoBusqueda = QStringLiteral("uso: dervola-busqueda <tabla> [usuario]\n");
    struct Caso
    {
        const char* programa;
        QStringList argumentos;
        QString uso;
        bool ayuda;
    };
    const Caso casos[] = {
        {DERVOLA_DEMO_EXE, {QStringLiteral("--help")}, usoDemo, true},
        {DERVOLA_DEMO_EXE, {QStringLiteral("-h")}, usoDemo, true},
        {DERVOLA_DEMO_EXE, {QStringLiteral("datos"), QStringLiteral("--help")}, usoDemo, true},
        {DERVOLA_DEMO_EXE, {QStringLiteral("--verbose")}, usoDemo, false},
        {DERVOLA_DEMO_EXE, {QStringLiteral("datos"), QStringLiteral("-1")}, usoDemo, false},
        {DERVOLA_SERVICIOS_EXE, {QStringLiteral("--help")}, usoServicios, true},
        {DERVOLA_SERVICIOS_EXE, {QStringLiteral("-h")}, usoServicios, true},
        {DERVOLA_SERVICIOS_EXE, {QStringLiteral("--puerto=0")}, usoServicios, false},
        {DERVOLA_BUSQUEDA_EXE, {QStringLiteral("--help")}, usoBusqueda, true},
        {DERVOLA_BUSQUEDA_EXE, {QStringLiteral("-h")}, usoBusqueda, true},
        {DERVOLA_BUSQUEDA_EXE, {QStringLiteral("V_MA_CLIENTES"), QStringLiteral("--help")}, usoBusqueda, true},
        {DERVOLA_BUSQUEDA_EXE, {QStringLiteral("--tabla=V_MA_CLIENTES")}, usoBusqueda, false},
        {DERVOLA_BUSQUEDA_EXE,
         {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--tabla=V_MA_CLIENTES")},
         usoBusqueda, false},
    };
    for (const Caso& c : casos) {
        // The label for failures is the last part of the program path plus the arguments: a path
        // ending in /prog with datos and -1 gives "prog datos -1".
        const std::string nombre = (QString::fromUtf8(c.programa).section(QLatin1Char('/'), -1) + QLatin1Char(' ')
                                    + c.argumentos.join(QLatin1Char(' ')))
                                       .toStdString();
        // A new folder for each case, so a file left by one run cannot be blamed on the next.
        QTemporaryDir carpeta;
        ASSERT_TRUE(carpeta.isValid());
        const Corrida r = Correr(QString::fromUtf8(c.programa), c.argumentos, carpeta.path());
        EXPECT_EQ(r.codigo, c.ayuda ? 0 : 2) << nombre;
        EXPECT_EQ(r.salida, c.ayuda ? c.uso : QString()) << nombre;
        EXPECT_EQ(r.errores, c.ayuda ? QString() : c.uso) << nombre;
        // Hidden entries are listed as well, so a dot file would also make the test fail.
        EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList())
            << nombre;
    }
}

// Las opciones propias de Qt (-platform, -style, -reverse) son de Qt: dervola-busqueda toma
// la tabla de lo que queda y abre su ventana.
TEST(HerramientasDemo, DervolaBusquedaDejaLasOpcionesDeQtAQt)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    QProcess proceso;
    proceso.setWorkingDirectory(carpeta.path());
    // XDG_RUNTIME_DIR is not set here: the error output is searched for a text and not compared
    // whole, so extra lines from Qt do no harm.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("DERVOLA_HOME"), carpeta.path());
    proceso.setProcessEnvironment(entorno);
    // waitForReadyRead only reacts to the current read channel. Without this line the loop below
    // would wait for standard output while the notice arrives on the error output.
    proceso.setReadChannel(QProcess::StandardError);
    // Una tabla que el control no admite: el programa lo dice y sigue con su ventana abierta.
    proceso.start(QStringLiteral(DERVOLA_BUSQUEDA_EXE),
                  {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
                   QStringLiteral("fusion"), QStringLiteral("-reverse"), QStringLiteral("NOEXISTE"),
                   QStringLiteral("ADMIN")});
    const QString aviso = QStringLiteral("dervola-busqueda: la tabla NOEXISTE no admite la búsqueda\n");
    QString errores;
    // The notice may arrive in pieces, so the text is accumulated until it is complete. The loop
    // also ends when the process stops or when 60 seconds pass without new output; that limit
    // applies to each wait, not to the whole loop.
    while (!errores.contains(aviso) && proceso.state() != QProcess::NotRunning && proceso.waitForReadyRead(60000))
        errores += QString::fromUtf8(proceso.readAllStandardError());
    errores += QString::fromUtf8(proceso.readAllStandardError());
    EXPECT_TRUE(errores.contains(aviso)) << errores.toStdString();
    EXPECT_FALSE(errores.contains(QStringLiteral("uso:"))) << errores.toStdString();
    // This has to be checked before the kill: it is what shows that the program went on running
    // after its notice.
    EXPECT_EQ(proceso.state(), QProcess::Running);
    proceso.kill();
    proceso.waitForFinished();
}

// Reads the WSArticulos value straight from the file, without going through the code under test. A
// missing row and a failed query both give "<sin fila>", while an empty or NULL value compares
// equal to QString(), so the tests can tell an empty value from an absent row. The text is copied
// before sqlite3_finalize, which ends the life of the pointer.
QString Valor(const QString& ruta)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QString valor = QStringLiteral("<sin fila>");
    if (sqlite3_prepare_v2(db, "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'WSArticulos'", -1, &st, nullptr)
            == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        valor = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return valor;
}

// Opens without the create flag, so a wrong path fails instead of leaving a new empty base. A
// failed ASSERT only leaves this helper; the test that called it goes on.
void Ejecutar(const QString& ruta, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sql.toStdString();
    sqlite3_close(db);
}

TEST(HerramientasDemo, LaBaseMaestraApuntaALosServiciosDeLaDemostracion)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    ASSERT_TRUE(demo::PrepararCarpetaDemo(carpeta.path(), nullptr, nullptr));
    const QString base = demo::ArchivoBase(carpeta.path(), demo::kBasePrincipal);
    EXPECT_EQ(Valor(base), QString());

    const QString nuevo = QStringLiteral("http://127.0.0.1:9001/maestra/");
    struct Caso
    {
        const char* antes; // nullptr: sin la fila
        QString despues;
        bool cambiada;
    };
    const Caso casos[] = {
        {"", nuevo, true},
        {"  ", nuevo, true},
        {nullptr, nuevo, true},
        {"http://127.0.0.1:8765/maestra/", nuevo, true},
        {"http://127.0.0.1:9001/maestra/", nuevo, false},
        {"https://maestra.example/ws/", QStringLiteral("https://maestra.example/ws/"), false},
        {"http://127.0.0.1:8765/otra/", QStringLiteral("http://127.0.0.1:8765/otra/"), false},
    };
    // The cases share one base and their order matters. The UPDATE that follows the case without a
    // row only finds something to change because ApuntarServiciosDemo has put the row back; an
    // UPDATE that matches no row still returns SQLITE_OK.
    for (const Caso& c : casos) {
        const std::string nombre = c.antes ? c.antes : "<sin fila>";
        if (c.antes)
            Ejecutar(base, QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'WSArticulos'")
                               .arg(QString::fromUtf8(c.antes)));
        else
            Ejecutar(base, QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'WSArticulos'"));
        // Starts with the opposite of the expected answer, so a call that never writes the flag is
        // noticed.
        bool cambiada = !c.cambiada;
        QString error;
        ASSERT_TRUE(demo::ApuntarServiciosDemo(carpeta.path(), 9001, &cambiada, &error)) << error.toStdString();
        EXPECT_EQ(cambiada, c.cambiada) << nombre;
        EXPECT_EQ(Valor(base), c.despues) << nombre;
    }

    QString error;
    // The folder does not exist, so the call must fail and name the full path of the base it
    // looked for.
    EXPECT_FALSE(demo::ApuntarServiciosDemo(carpeta.filePath(QStringLiteral("no")), 9001, nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("No existe la base de datos %1.")
                         .arg(carpeta.filePath(QStringLiteral("no/DERVOLA.db"))));
}

// The whole path through the tool: "datos" is relative and ends up inside carpeta, and port 18765
// must appear both in the last line printed and in the value stored in the base. Only the end of
// the output is compared, so earlier lines may change freely.
TEST(HerramientasDemo, LaHerramientaApuntaLaBaseMaestraAlPuertoPedido)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const Corrida r = Correr(QStringLiteral(DERVOLA_DEMO_EXE), {QStringLiteral("datos"), QStringLiteral("18765")},
                             carpeta.path());
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_TRUE(r.salida.endsWith(QStringLiteral("base maestra de la demostración (WSArticulos): "
                                                 "http://127.0.0.1:18765/maestra/\n")))
        << r.salida.toStdString();
    EXPECT_EQ(Valor(demo::ArchivoBase(carpeta.filePath(QStringLiteral("datos")), demo::kBasePrincipal)),
              QStringLiteral("http://127.0.0.1:18765/maestra/"));
}

} // namespace
