// Arranque de DERVOLA sobre la base de demostración frente a un programa mínimo con una ventana
// y un QWebEngineView que carga una página chica (bench_arranque_base). Los dos corren como
// procesos bajo la misma pantalla, intercalados; el tiempo va desde que se lanza el proceso hasta
// su línea "DERVOLA_LISTO" (ventana pintada una vez y página cargada; la escriben con
// DERVOLA_MARCAS_ARRANQUE puesta). La primera corrida de cada uno no cuenta.
//
//   bench_arranque [repeticiones]      (por omisión 10; la plataforma es la del entorno)
#include "bench/Medianas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <unistd.h>

namespace {

struct Corrida
{
    double ms = -1;                  // hasta la línea de listo, medido desde afuera
    QMap<QString, double> marcas;    // las del programa (stderr)
};

Corrida Correr(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& entorno)
{
    Corrida c;
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    QElapsedTimer reloj;
    reloj.start();
    proceso.start(programa, argumentos);
    if (!proceso.waitForStarted(10000))
        return c;
    QByteArray salida;
    while (c.ms < 0 && reloj.elapsed() < 30000) {
        if (!proceso.waitForReadyRead(200) && proceso.state() == QProcess::NotRunning)
            break;
        salida += proceso.readAllStandardOutput();
        if (salida.contains("DERVOLA_LISTO"))
            c.ms = reloj.nsecsElapsed() / 1e6;
    }
    proceso.kill();
    proceso.waitForFinished(10000);
    for (const QByteArray& linea : proceso.readAllStandardError().split('\n')) {
        const QList<QByteArray> partes = linea.trimmed().split(' ');
        if (partes.size() == 3 && partes[0] == "marca")
            c.marcas.insert(QString::fromUtf8(partes[1]), partes[2].toDouble());
    }
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int repeticiones = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10;
    const QString binarios = QStringLiteral(DERVOLA_BINARIOS);
    const QString base = binarios + QStringLiteral("/bench/bench_arranque_base");
    const QString dervola = binarios + QStringLiteral("/app/dervola");

    // La carpeta del programa como la prepara run.sh: las bases de demostración y los archivos que lo acompañan.
    QTemporaryDir carpeta;
    if (!carpeta.isValid() || QProcess::execute(binarios + QStringLiteral("/demo/dervola-demo"), {carpeta.path()}) != 0) {
        std::fprintf(stderr, "no se pudo preparar la base de demostración\n");
        return 1;
    }
    const QDir activos(QStringLiteral(DERVOLA_ACTIVOS));
    for (const QString& archivo : activos.entryList(QDir::Files))
        QFile::copy(activos.filePath(archivo), QDir(carpeta.path()).filePath(archivo));

    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("DERVOLA_MARCAS_ARRANQUE"), QStringLiteral("1"));
    entorno.insert(QStringLiteral("DERVOLA_HOME"), carpeta.path());
    if (geteuid() == 0 && !entorno.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")))
        entorno.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    const QStringList linea = {QStringLiteral("@Server=sqlite; @DbName=DERVOLA; @Usuario=ADMIN; @Password=demo;")};

    std::vector<double> tiemposBase, tiemposDervola;
    QMap<QString, std::vector<double>> marcas;
    for (int i = 0; i <= repeticiones; ++i) {
        // El orden se alterna: la carga de la máquina en un momento cae sobre los dos.
        for (int k = 0; k < 2; ++k) {
            const bool esBase = (i + k) % 2 == 0;
            const Corrida c = esBase ? Correr(base, {}, entorno) : Correr(dervola, linea, entorno);
            if (c.ms < 0) {
                std::fprintf(stderr, "%s no llegó a estar listo\n", esBase ? "bench_arranque_base" : "dervola");
                return 1;
            }
            if (i == 0)
                continue;
            (esBase ? tiemposBase : tiemposDervola).push_back(c.ms);
            if (!esBase)
                for (auto it = c.marcas.cbegin(); it != c.marcas.cend(); ++it)
                    marcas[it.key()].push_back(it.value());
            QThread::msleep(100);
        }
    }

    QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (plataforma.isEmpty())
        plataforma = qEnvironmentVariableIsSet("DISPLAY") ? QByteArray("xcb ") + qgetenv("DISPLAY") : QByteArray("?");
    std::printf("Plataforma: %s, %d repeticiones\n", plataforma.constData(), repeticiones);
    std::printf("Marcas de DERVOLA (mediana, ms desde main):");
    std::vector<std::pair<double, QString>> ordenadas;
    for (auto it = marcas.cbegin(); it != marcas.cend(); ++it)
        ordenadas.push_back({bench::Mediana(it.value()), it.key()});
    std::sort(ordenadas.begin(), ordenadas.end());
    for (const auto& [ms, nombre] : ordenadas)
        std::printf(" %s %.0f", nombre.toUtf8().constData(), ms);
    std::printf("\n");
    const double mBase = bench::Mediana(tiemposBase);
    const double mDervola = bench::Mediana(tiemposDervola);
    std::printf("Base (ventana con QWebEngineView): %.0f ms; DERVOLA: %.0f ms (medianas)\n", mBase, mDervola);
    std::printf("Razon P4: %.2f (objetivo: <= 1.2)\n", mDervola / mBase);
    return 0;
}
