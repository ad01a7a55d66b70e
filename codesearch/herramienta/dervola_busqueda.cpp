// dervola-busqueda <tabla> [usuario]: un formulario mínimo que coloca el control de búsqueda de
// códigos sobre la base de demostración (la de DERVOLA_HOME, o la carpeta del programa; las
// bases que falten se construyen), lo prepara para la tabla y muestra cada código obtenido.
#include "codesearch/BusquedaCodigo.h"
#include "demo/BaseDemo.h"
#include "platform/ui/Aplicacion.h"

#include <QApplication>
#include <QByteArray>
#include <QFontMetrics>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const char* const kUso = "uso: dervola-busqueda <tabla> [usuario]\n";

} // namespace

int main(int argc, char** argv)
{
    // La ayuda se atiende antes de abrir ventana alguna (sirve sin pantalla).
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h") {
            QTextStream(stdout) << kUso;
            return 0;
        }
    }

    // Qt toma sus propias opciones (-platform, -style, -reverse...); lo que queda es del programa.
    QApplication app(argc, argv);
    ui::PrepararAplicacion();
    QTextStream salida(stdout);
    QTextStream errores(stderr);

    const QStringList argumentos = app.arguments();
    const bool opcionDesconocida = std::any_of(argumentos.begin() + 1, argumentos.end(),
                                               [](const QString& a) { return a.startsWith(QLatin1Char('-')); });
    if (opcionDesconocida || argumentos.size() < 2 || argumentos.size() > 3 || argumentos.at(1).trimmed().isEmpty()) {
        errores << kUso;
        return 2;
    }
    const QString carpeta = demo::CarpetaDemo();
    QString error;
    if (!demo::PrepararCarpetaDemo(carpeta, nullptr, &error)) {
        errores << "dervola-busqueda: " << error << "\n";
        return 1;
    }

    QWidget formulario;
    formulario.setWindowTitle(QStringLiteral("Búsqueda de códigos: ") + argumentos.at(1));
    auto* disposicion = new QVBoxLayout(&formulario);
    auto* elegido = new QLabel(QStringLiteral("codigo:"), &formulario);
    auto* control = new codesearch::BusquedaCodigo(&formulario);
    disposicion->addWidget(control, 1);
    disposicion->addWidget(elegido);

    control->ConnString(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=") +
                        demo::ArchivoBase(carpeta, demo::kBasePrincipal) + QStringLiteral(";"));
    if (argumentos.size() == 3)
        control->Usuario = argumentos.at(2);
    QObject::connect(control, &codesearch::BusquedaCodigo::CodigoObtenido, &formulario, [&] {
        elegido->setText(QStringLiteral("codigo: ") + control->codigo);
        salida << "codigo: " << control->codigo << Qt::endl;
    });

    QString tabla = argumentos.at(1);
    if (!control->BusquedaDisponible(tabla))
        errores << "dervola-busqueda: la tabla " << argumentos.at(1) << " no admite la búsqueda" << Qt::endl;
    // Lo bastante ancho para que el título entre entero junto a los botones de la ventana.
    const int anchoTitulo = QFontMetrics(QApplication::font()).horizontalAdvance(formulario.windowTitle()) + 160;
    formulario.resize(std::max(320, anchoTitulo), 300);
    formulario.show();
    return app.exec();
}
