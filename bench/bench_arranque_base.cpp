// Programa de comparación del arranque: una ventana con un solo QWebEngineView que carga una
// página chica. Escribe "DERVOLA_LISTO <ms>" en stdout cuando la ventana se pintó una vez y la
// página está cargada (ms desde el comienzo de main); con DERVOLA_MARCAS_ARRANQUE, marcas en stderr.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>
#include <cstdio>
#include <functional>

namespace {

QElapsedTimer gReloj;

void Marca(const char* nombre)
{
    if (qEnvironmentVariableIsSet("DERVOLA_MARCAS_ARRANQUE"))
        std::fprintf(stderr, "marca %s %.1f\n", nombre, gReloj.nsecsElapsed() / 1e6);
}

const char* kPagina = "<!doctype html><meta charset='utf-8'><style>body{margin:0;background:#f5f5f5;"
                      "font:13px Arial}.card{background:#fff;margin:40px auto;width:300px;padding:28px;"
                      "text-align:center}</style><div class='card'><h1>Listo</h1><p>Página chica.</p></div>";

// La primera exposición de la ventana; su pintura termina antes de la vuelta siguiente del bucle.
class Pintura : public QObject
{
public:
    std::function<void()> alPintar;
    bool pintada = false;

    void Esperar(QWindow* ventana)
    {
        ventana->installEventFilter(this);
        if (ventana->isExposed())
            Avisar();
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Expose && static_cast<QWindow*>(objeto)->isExposed())
            Avisar();
        return false;
    }

private:
    void Avisar()
    {
        if (m_avisado)
            return;
        m_avisado = true;
        QTimer::singleShot(0, this, [this] {
            pintada = true;
            Marca("ventana-pintada");
            alPintar();
        });
    }
    bool m_avisado = false;
};

} // namespace

int main(int argc, char** argv)
{
    gReloj.start();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Marca("qapplication");
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* vista = new QWebEngineView(&ventana);
    capa->addWidget(vista);
    Marca("vista-creada");
    bool cargada = false;
    bool escrita = false;
    Pintura pintura;
    auto listo = [&] {
        if (escrita || !cargada || !pintura.pintada)
            return;
        escrita = true;
        std::printf("DERVOLA_LISTO %.1f\n", gReloj.nsecsElapsed() / 1e6);
        std::fflush(stdout);
    };
    QObject::connect(vista, &QWebEngineView::loadFinished, [&](bool ok) {
        cargada = ok;
        Marca("pagina-cargada");
        listo();
    });
    pintura.alPintar = listo;
    vista->setHtml(QString::fromUtf8(kPagina));
    ventana.resize(1200, 800);
    ventana.showMaximized();
    Marca("ventana-mostrada");
    pintura.Esperar(ventana.windowHandle());
    return app.exec();
}
