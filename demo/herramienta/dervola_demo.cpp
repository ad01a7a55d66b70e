// dervola-demo <carpeta>: construye en la carpeta las bases de demostración que falten
// (DERVOLA.db, PQ_MORVELUNTAKB.db, DERVOLA_SUC1.db y DERVOLA_GRUPO.db); las existentes no se tocan.
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>

#include "demo/BaseDemo.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream salida(stdout);
    QTextStream errores(stderr);

    const QStringList argumentos = app.arguments();
    if (argumentos.size() != 2 || argumentos.at(1).trimmed().isEmpty()) {
        errores << "uso: dervola-demo <carpeta>\n";
        return 2;
    }
    const QString carpeta = argumentos.at(1);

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
    return 0;
}
