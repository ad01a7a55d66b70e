#include "platform/ui/Iconos.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QMap>
#include <QPainter>

#include <iterator>
#include <optional>

namespace ui {

namespace {

// Las carpetas "NxN/<contexto>" del juego de respaldo, por lado creciente y contexto por nombre.
struct CarpetaTamano
{
    int lado = 0;
    QStringList contextos; // rutas completas
};

struct OrigenIconos
{
    bool temaEscritorio = true;
    QString carpeta = CarpetaIconosRespaldo();
    QHash<QString, QIcon> memoria;
    std::optional<QList<CarpetaTamano>> tamanos; // leídas una vez por carpeta
};

OrigenIconos& Origen()
{
    static OrigenIconos origen;
    return origen;
}

const QList<CarpetaTamano>& Tamanos(OrigenIconos& o)
{
    if (o.tamanos)
        return *o.tamanos;
    QList<CarpetaTamano> tamanos;
    const QDir raiz(o.carpeta);
    for (const QString& tamano : raiz.entryList({QStringLiteral("*x*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int lado = tamano.section(QLatin1Char('x'), 0, 0).toInt(&ok);
        if (!ok || lado <= 0)
            continue;
        CarpetaTamano t;
        t.lado = lado;
        const QDir dirTamano(raiz.filePath(tamano));
        for (const QString& contexto : dirTamano.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            t.contextos << dirTamano.filePath(contexto);
        tamanos << t;
    }
    o.tamanos = tamanos;
    return *o.tamanos;
}

// Un ícono del tema sirve si da una imagen (un SVG sin su complemento no la da).
bool Dibujable(const QIcon& icono)
{
    return !icono.isNull() && !icono.pixmap(QSize(32, 32)).isNull();
}

// Ícono de un archivo por lado que lee sólo el archivo que se dibuja, cuando se dibuja: el que
// elegiría QIcon con todos cargados (el de menor área que cubra lo pedido, o el mayor), y con
// él QIcon hace lo de siempre (achicar, modos).
class IconoDeArchivos final : public QIconEngine
{
public:
    explicit IconoDeArchivos(QMap<int, QString> archivos) : m_archivos(std::move(archivos)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Elegido(size).pixmap(size, mode, state);
    }
    void paint(QPainter* pintor, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Elegido(rect.size()).paint(pintor, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Elegido(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> tamanos;
        for (const int lado : m_archivos.keys())
            tamanos << QSize(lado, lado);
        return tamanos;
    }
    QIconEngine* clone() const override { return new IconoDeArchivos(*this); }
    bool isNull() override { return m_archivos.isEmpty(); }
    QString key() const override { return QStringLiteral("IconoDeArchivos"); }

private:
    QIcon Elegido(const QSize& pedido)
    {
        const qint64 area = qint64(pedido.width()) * pedido.height();
        while (!m_archivos.isEmpty()) {
            // Los lados crecen: el primero que cubre el área pedida, o el último.
            auto it = m_archivos.begin();
            while (std::next(it) != m_archivos.end() && qint64(it.key()) * it.key() < area)
                ++it;
            const QSize lado(it.key(), it.key());
            QIcon& icono = m_leidos[it.key()];
            if (icono.isNull())
                icono.addFile(it.value(), lado);
            if (!icono.pixmap(lado).isNull())
                return icono;
            // Ilegible: como si no estuviera.
            m_leidos.remove(it.key());
            m_archivos.erase(it);
        }
        return {};
    }

    QMap<int, QString> m_archivos;
    QHash<int, QIcon> m_leidos;
};

// Los PNG del nombre en las carpetas "NxN/<contexto>" del juego de respaldo, uno por tamaño
// (el del primer contexto que lo tenga).
QIcon IconoDeCarpeta(OrigenIconos& o, const QString& nombre)
{
    if (o.carpeta.isEmpty() || nombre.isEmpty() || nombre.contains(QLatin1Char('/')) || nombre.startsWith(QLatin1Char('.')))
        return {};
    QMap<int, QString> archivos;
    for (const CarpetaTamano& t : Tamanos(o)) {
        for (const QString& contexto : t.contextos) {
            const QString archivo = contexto + QLatin1Char('/') + nombre + QStringLiteral(".png");
            if (QFileInfo(archivo).isFile()) {
                if (!archivos.contains(t.lado))
                    archivos.insert(t.lado, archivo);
                break;
            }
        }
    }
    return archivos.isEmpty() ? QIcon() : QIcon(new IconoDeArchivos(std::move(archivos)));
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
    o.tamanos.reset();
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
            const QIcon deCarpeta = IconoDeCarpeta(o, nombre);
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
