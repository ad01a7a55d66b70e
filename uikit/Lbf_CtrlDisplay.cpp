#include "uikit/Lbf_CtrlDisplay.h"

#include "platform/ui/Conversiones.h"
#include "platform/ui/EntradaRetenida.h"
#include "platform/vb/Pasos.h"
#include "uikit/AplicarEstilo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int CantidadCuadros = 12;
constexpr long Blanco = 0xFFFFFF;
constexpr long ColorAnimacion = 0xD77800; // azul
constexpr double Opacidad = 200.0 / 255.0;

// Animación de espera: doce rayos en círculo; el rayo destacado avanza un
// lugar por cuadro y los anteriores se van apagando.
QList<QPixmap> CuadrosAnimacion(int lado)
{
    QList<QPixmap> cuadros;
    const QColor base = ui::ColorBGR(ColorAnimacion);
    for (int cuadro = 0; cuadro < CantidadCuadros; ++cuadro) {
        QPixmap imagen(lado, lado);
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(lado / 2.0, lado / 2.0);
        const double radio = lado / 2.0 - 4;
        for (int rayo = 0; rayo < CantidadCuadros; ++rayo) {
            const int distancia = (cuadro - rayo + CantidadCuadros) % CantidadCuadros;
            QColor color = base;
            color.setAlphaF(1.0 - distancia * 0.075);
            QPen lapiz(color, lado / 12.0, Qt::SolidLine, Qt::RoundCap);
            p.setPen(lapiz);
            p.save();
            p.rotate(rayo * 360.0 / CantidadCuadros);
            p.drawLine(QPointF(0, -radio * 0.45), QPointF(0, -radio));
            p.restore();
        }
        cuadros << imagen;
    }
    return cuadros;
}

void FondoBlanco(QWidget* w)
{
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::Window, ui::ColorBGR(Blanco));
    paleta.setColor(QPalette::Button, ui::ColorBGR(Blanco));
    w->setPalette(paleta);
    w->setAutoFillBackground(true);
}

} // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    // El botón de cancelar atiende mientras el proceso cede el turno.
    setProperty(ui::kAtiendeEntradaEnTurnos, true);
    setFixedSize(ui::TwipsAPixeles(7845), ui::TwipsAPixeles(2790));
    FondoBlanco(this);

    const QFont fuente(QStringLiteral("MS Sans Serif"), 12, QFont::Bold);
    const int arribas[] = {120, 480, 840};
    for (int i = 0; i < 3; ++i) {
        auto* etiqueta = new QLabel(this);
        etiqueta->setObjectName(QStringLiteral("LblCtrol"));
        etiqueta->setProperty("Index", i);
        etiqueta->setGeometry(ui::RectTwips(0, arribas[i], 7815, 290));
        etiqueta->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        etiqueta->setFont(fuente);
        FondoBlanco(etiqueta);
        LblCtrol[i] = etiqueta;
    }

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(ui::RectTwips(3480, 1320, 1095, 975));
    Image1->setAlignment(Qt::AlignCenter);
    ImageList1 = CuadrosAnimacion(std::min(Image1->width(), Image1->height()));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    CmdDisplayCancelar = new QPushButton(QStringLiteral("&Cancelar "), this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    CmdDisplayCancelar->setGeometry(ui::RectTwips(3120, 2400, 1695, 375));
    CmdDisplayCancelar->setAutoDefault(false);
    FondoBlanco(CmdDisplayCancelar);
    connect(CmdDisplayCancelar, &QPushButton::clicked, this, [this] { CmdDisplayCancelar_Click(); });
}

void Lbf_CtrlDisplay::Form_Load()
{
    m_cargando = true;
    vb::EjecutarSinErrores({
        [this] {
            bool plano = true;
            AplicarEstilo(this, plano, -1);
        },
        // Centrada en la pantalla.
        [this] {
            const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
            if (!pantalla)
                return;
            const QRect area = pantalla->geometry();
            const double arriba = (ui::PixelesATwips(area.height()) - ui::PixelesATwips(height())) / 2;
            const double izquierda = (ui::PixelesATwips(area.width()) - ui::PixelesATwips(width())) / 2;
            move(area.left() + ui::TwipsAPixeles(izquierda), area.top() + ui::TwipsAPixeles(arriba));
        },
        [this] { CmdDisplayCancelar->setText(TextoCancelar); },
        [this] { MostrarCuadro(1); },
        // Translúcida (sin compositor no tiene efecto).
        [this] { setWindowOpacity(Opacidad); },
    });
    m_cargando = false;
}

void Lbf_CtrlDisplay::Timer1_Timer()
{
    vb::EjecutarSinErrores({[this] {
        ++m_cuadro;
        MostrarCuadro(m_cuadro);
        if (m_cuadro == CantidadCuadros)
            m_cuadro = 0;
    }});
}

void Lbf_CtrlDisplay::CmdDisplayCancelar_Click()
{
    CmdDisplayCancelar->setText(TextoAbortado);
}

void Lbf_CtrlDisplay::MostrarCuadro(int numero)
{
    if (numero < 1 || numero > ImageList1.size())
        return;
    Image1->setPixmap(ImageList1[numero - 1]);
}
