// dervola-demo <carpeta> [puerto de los servicios]: construye en la carpeta las bases de
// demostración que falten (DERVOLA.db, PQ_MORVELUNTAKB.db, DERVOLA_SUC1.db y DERVOLA_GRUPO.db);
// las existentes no se tocan, salvo WSArticulos de DERVOLA.db, que apunta a la base maestra de
// dervola-servicios en ese puerto (8765 si no se indica) cuando está vacía o es la de otro puerto.
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>

#include "demo/BaseDemo.h"

namespace {

const char* const kUso = "uso: dervola-demo <carpeta> [puerto de los servicios]\n";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream salida(stdout);
    QTextStream errores(stderr);

    const QStringList argumentos = app.arguments().mid(1);
    for (const QString& a : argumentos)
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            salida << kUso;
            return 0;
        }
    bool opcionDesconocida = false;
    for (const QString& a : argumentos)
        opcionDesconocida = opcionDesconocida || a.startsWith(QLatin1Char('-'));
    if (opcionDesconocida || argumentos.isEmpty() || argumentos.size() > 2 || argumentos.at(0).trimmed().isEmpty()) {
        errores << kUso;
        return 2;
    }
    const QString carpeta = argumentos.at(0);
    bool numero = true;
    const int puerto = argumentos.size() == 2 ? argumentos.at(1).toInt(&numero) : 8765;
    if (!numero || puerto < 1 || puerto > 65535) {
        errores << "dervola-demo: puerto no válido\n";
        return 2;
    }

    QStringList creadas;
    QString error;
    if (!demo::PrepararCarpetaDemo(carpeta, &creadas, &error)) {
        errores << "dervola-demo: " << error << "\n";
        return 1;
    }
    for (const QString& ruta : creadas)
        salida << "creada: " << QDir::toNativeSeparators(ruta) << "\n";
    if (creadas.isEmpty())
        salida << "las bases de demostración ya existen en " << QDir::toNativeSeparators(carpeta) << "\n";
    bool cambiada = false;
    if (!demo::ApuntarServiciosDemo(carpeta, quint16(puerto), &cambiada, &error)) {
        errores << "dervola-demo: " << error << "\n";
        return 1;
    }
    if (cambiada)
        salida << "base maestra de la demostración (WSArticulos): " << demo::PrefijoMaestraDemo(quint16(puerto)) << "\n";
    return 0;
}
