#include "platform/ui/Iconos.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace ui {

namespace {

struct OrigenIconos
{
    bool temaEscritorio = true;
    QString carpeta = CarpetaIconosRespaldo();
    QHash<QString, QIcon> memoria;
};

OrigenIconos& Origen()
{
    static OrigenIconos origen;
    return origen;
}

// Un ícono del tema sirve si da una imagen (un SVG sin su complemento no la da).
bool Dibujable(const QIcon& icono)
{
    return !icono.isNull() && !icono.pixmap(QSize(32, 32)).isNull();
}

// Los PNG del nombre en las carpetas "NxN/<contexto>" del juego de respaldo, uno por tamaño.
QIcon IconoDeCarpeta(const QString& carpeta, const QString& nombre)
{
    QIcon icono;
    if (carpeta.isEmpty() || nombre.isEmpty() || nombre.contains(QLatin1Char('/')) || nombre.startsWith(QLatin1Char('.')))
        return icono;
    const QDir raiz(carpeta);
    for (const QString& tamano : raiz.entryList({QStringLiteral("*x*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int lado = tamano.section(QLatin1Char('x'), 0, 0).toInt(&ok);
        if (!ok || lado <= 0)
            continue;
        const QDir dirTamano(raiz.filePath(tamano));
        for (const QString& contexto : dirTamano.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString archivo = dirTamano.filePath(contexto + QLatin1Char('/') + nombre + QStringLiteral(".png"));
            if (QFileInfo(archivo).isFile()) {
                icono.addFile(archivo, QSize(lado, lado));
                break;
            }
        }
    }
    return icono;
}

} // namespace

QString CarpetaIconosRespaldo()
{
    return QStringLiteral("/usr/share/icons/Adwaita");
}

void FijarOrigenIconos(bool temaEscritorio, const QString& carpetaRespaldo)
{
    OrigenIconos& o = Origen();
    o.temaEscritorio = temaEscritorio;
    o.carpeta = carpetaRespaldo;
    o.memoria.clear();
}

QIcon IconoDelTema(const QStringList& nombres)
{
    OrigenIconos& o = Origen();
    const QString clave = nombres.join(QLatin1Char('|'));
    if (const auto it = o.memoria.constFind(clave); it != o.memoria.constEnd())
        return *it;
    QIcon icono;
    if (o.temaEscritorio && !QIcon::themeName().isEmpty()) {
        for (const QString& nombre : nombres) {
            if (!QIcon::hasThemeIcon(nombre))
                continue;
            const QIcon delTema = QIcon::fromTheme(nombre);
            if (Dibujable(delTema)) {
                icono = delTema;
                break;
            }
        }
    }
    if (icono.isNull()) {
        for (const QString& nombre : nombres) {
            const QIcon deCarpeta = IconoDeCarpeta(o.carpeta, nombre);
            if (Dibujable(deCarpeta)) {
                icono = deCarpeta;
                break;
            }
        }
    }
    o.memoria.insert(clave, icono);
    return icono;
}

} // namespace ui
