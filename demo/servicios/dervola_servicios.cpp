// dervola-servicios <carpeta del programa> [puerto]: atiende en 127.0.0.1 los servicios de
// afuera de la ventana de artículos hasta que lo detienen. La clave del servicio de
// información de productos es la de RX500pr.INI, [Articulos] ProductInfoApiKey; si la
// instalación no tiene una, crea una al azar y la guarda allí, legible sólo por su dueño.
#include "demo/servicios/ServidorServicios.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>

#include <csignal>
#include <stdexcept>

namespace {

const char* const kUso = "uso: dervola-servicios <carpeta del programa> [puerto]\n";

volatile std::sig_atomic_t gDetener = 0;

void Detener(int)
{
    gDetener = 1;
}

QString ClaveNueva()
{
    // 126 bytes al azar dan 168 caracteres de base64.
    QByteArray bytes(126, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    for (qsizetype i = bytes.size() / 4 * 4; i < bytes.size(); ++i)
        bytes[i] = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    const QStringList argumentos = app.arguments();
    for (const QString& a : argumentos.mid(1))
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            salida << kUso;
            return 0;
        }
    bool opcionDesconocida = false;
    for (const QString& a : argumentos.mid(1))
        opcionDesconocida = opcionDesconocida || a.startsWith(QLatin1Char('-'));
    if (opcionDesconocida || argumentos.size() < 2 || argumentos.size() > 3) {
        errores << kUso;
        return 2;
    }
    bool numero = true;
    const int puerto = argumentos.size() == 3 ? argumentos.at(2).toInt(&numero) : 8765;
    if (!numero || puerto < 0 || puerto > 65535) {
        errores << "dervola-servicios: puerto no válido\n";
        return 2;
    }
    // El archivo de la instalación, como lo buscan sus lectores (sin distinguir mayúsculas).
    const QString ini = vb::BuscarArchivoSinMayusculas(argumentos.at(1), QStringLiteral("RX500pr.INI"));
    const QString seccion = QStringLiteral("Articulos");
    // Sin la clave guardada la ventana de artículos no puede llamar al servicio: no se atiende.
    QString clave;
    const char* accion = "leer";
    try {
        clave = vb::LeerIni(ini, seccion, QStringLiteral("ProductInfoApiKey")).trimmed();
        if (clave.isEmpty()) {
            clave = ClaveNueva();
            accion = "guardar";
            vb::GrabarIni(ini, seccion, QStringLiteral("ProductInfoApiKey"), clave, true);
            salida << "dervola-servicios: clave nueva guardada en " << QDir::toNativeSeparators(ini) << "\n";
        }
    } catch (const vb::VbError& e) {
        errores << "dervola-servicios: no se pudo " << accion << " la clave del servicio en "
                << QDir::toNativeSeparators(ini) << " (" << e.Description() << "); no se atiende\n";
        return 1;
    }
    try {
        demo::ServidorServicios servidor(clave, quint16(puerto));
        try {
            // Vacía o la de estos servicios en otro puerto: la de ahora. Otra dirección queda.
            static const QRegularExpression kDeLaDemo(QStringLiteral("^http://127\\.0\\.0\\.1:[0-9]+/api/v1$"));
            const QString url = vb::LeerIni(ini, seccion, QStringLiteral("ProductInfoUrl")).trimmed();
            if (url != servidor.BaseProductos() && (url.isEmpty() || kDeLaDemo.match(url).hasMatch()))
                vb::GrabarIni(ini, seccion, QStringLiteral("ProductInfoUrl"), servidor.BaseProductos(), true);
        } catch (const vb::VbError& e) {
            // La ventana de artículos sigue con la dirección guardada o con la suya por omisión.
            errores << "dervola-servicios: no se pudo guardar la dirección del servicio en "
                    << QDir::toNativeSeparators(ini) << " (" << e.Description() << ")\n";
            errores.flush();
        }
        salida << "dervola-servicios: información de productos en " << servidor.BaseProductos()
               << ", base maestra en " << servidor.PrefijoMaestra() << ", imágenes en " << servidor.BaseImagenes()
               << "\n";
        salida.flush();
        std::signal(SIGINT, Detener);
        std::signal(SIGTERM, Detener);
        while (!gDetener)
            ::pause();
    } catch (const std::runtime_error& e) {
        errores << "dervola-servicios: " << e.what() << " (" << puerto << ")\n";
        return 1;
    }
    return 0;
}
