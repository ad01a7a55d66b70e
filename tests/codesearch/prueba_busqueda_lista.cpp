// Cómo se ve la lista de búsqueda: cada fila muestra entero su código contra el borde derecho,
// sin desplazarse de costado, y su descripción a la izquierda.
#include "tests/codesearch/AnfitrionBusqueda.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QTextItem>

namespace {

// Lienzo que anota cada texto que se dibuja en él, con su lugar en el lienzo.
class LienzoDeTextos : public QPaintDevice
{
public:
    struct Texto {
        QString texto;
        QRectF lugar;
    };

    explicit LienzoDeTextos(QSize tamano) : m_tamano(tamano) {}
    QPaintEngine* paintEngine() const override { return &m_motor; }
    const std::vector<Texto>& Textos() const { return m_motor.textos; }

protected:
    int metric(PaintDeviceMetric medida) const override
    {
        switch (medida) {
        case PdmWidth: return m_tamano.width();
        case PdmHeight: return m_tamano.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(medida);
        }
    }

private:
    class Motor : public QPaintEngine
    {
    public:
        Motor() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& estado) override
        {
            if (estado.state() & QPaintEngine::DirtyTransform)
                m_transformacion = estado.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& punto, const QTextItem& item) override
        {
            const QRectF lugar(punto.x(), punto.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            textos.push_back({item.text(), m_transformacion.mapRect(lugar)});
        }
        Type type() const override { return QPaintEngine::User; }
        std::vector<Texto> textos;

    private:
        QTransform m_transformacion;
    };
    QSize m_tamano;
    mutable Motor m_motor;
};

// Los clientes tienen códigos de cuenta largos y razones sociales de distinto largo: en la lista
// del ancho del control cada código se dibuja entero dentro de lo que se ve.
TEST_F(EntornoBusqueda, CadaFilaMuestraEnteroSuCodigoDentroDeLaLista)
{
    form_->resize(320, 300);
    ASSERT_TRUE(Preparar(QStringLiteral("VT_CLIENTES")));
    c_->TxtBusqueda->setText(QStringLiteral("a"));
    ASSERT_GE(c_->LstBusqueda->count(), 3);
    QListWidget* lista = c_->LstBusqueda;
    QWidget* vista = lista->viewport();
    const int visible = std::min(vista->width(), c_->width() - lista->x() - vista->x());
    EXPECT_EQ(lista->horizontalScrollBar()->maximum(), 0);

    LienzoDeTextos lienzo(lista->size());
    QPainter pintor(&lienzo);
    lista->render(&pintor, QPoint(), QRegion(), QWidget::DrawChildren);
    pintor.end();

    for (int i = 0; i < lista->count(); ++i) {
        const QString fila = lista->item(i)->text();
        const QString codigo = fila.right(50).trimmed();
        const QString descripcion = fila.left(fila.size() - 50).trimmed();
        SCOPED_TRACE(fila.toStdString());
        // En las medidas de la lista, como lo que se dibujó.
        const QRect renglon = lista->visualItemRect(lista->item(i)).translated(vista->pos());
        bool dibujado = false;
        for (const auto& t : lienzo.Textos()) {
            if (!renglon.contains(t.lugar.center().toPoint()))
                continue;
            if (t.texto == codigo) {
                dibujado = true;
                EXPECT_GE(t.lugar.left(), vista->x());
                EXPECT_LE(t.lugar.right(), vista->x() + visible);
            } else {
                // Lo demás del renglón es la descripción, entera o terminada en "…", a la izquierda.
                EXPECT_TRUE(t.texto == descripcion
                            || (t.texto.endsWith(QChar(0x2026)) && descripcion.startsWith(t.texto.chopped(1))))
                    << t.texto.toStdString();
            }
        }
        EXPECT_TRUE(dibujado) << "sin el código " << codigo.toStdString();
    }
}

} // namespace
