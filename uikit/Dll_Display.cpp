#include "uikit/Dll_Display.h"

#include "platform/ui/Interaccion.h"
#include "platform/vb/Pasos.h"
#include "uikit/Lbf_CtrlDisplay.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// Texto de una línea: Null, Empty o un valor sin texto dan "".
QString TextoLinea(const vb::Variant& valor)
{
    if (valor.isNull() || valor.isEmpty())
        return {};
    try {
        return valor.toString();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

Dll_Display::~Dll_Display()
{
    // Al terminar el proceso la aplicación puede no existir ya.
    if (m_ventana && QCoreApplication::instance())
        delete m_ventana.data();
}

Lbf_CtrlDisplay* Dll_Display::Ventana()
{
    if (m_ventana)
        return m_ventana;
    auto* ventana = new Lbf_CtrlDisplay;
    m_ventana = ventana;
    ventana->Form_Load();
    return ventana;
}

void Dll_Display::CartelInicio(const QString& Titulo, bool PermiteCancelar)
{
    vb::EjecutarSinErrores({
        [this] {
            QTimer* timer = Ventana()->Timer1;
            timer->setInterval(100);
            timer->start();
        },
        [this, &Titulo] { Ventana()->setWindowTitle(Titulo); },
        [this, PermiteCancelar] { Ventana()->CmdDisplayCancelar->setVisible(PermiteCancelar); },
        [this] { ui::Interaction().Mostrar(Ventana()); },
    });
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1,
                                const std::optional<vb::Variant>& l2, const std::optional<vb::Variant>& l3)
{
    Lbf_CtrlDisplay* ventana = Ventana();
    // Pintar a cada llamada frena a quien llama a cada fila: la ventana se pinta a lo sumo cada
    // 100 ms; entremedio las líneas cambian sin pintarse y el pintado pendiente muestra las últimas.
    const bool pintar = !m_repintado.isValid() || m_repintado.elapsed() >= s_intervaloRepintado;
    if (!pintar && ventana->updatesEnabled()) {
        ventana->setUpdatesEnabled(false);
        QPointer<Lbf_CtrlDisplay> pendiente(ventana);
        QTimer::singleShot(std::max<qint64>(1, s_intervaloRepintado - m_repintado.elapsed()), ventana, [pendiente] {
            if (pendiente)
                pendiente->setUpdatesEnabled(true);
        });
    }
    const std::optional<vb::Variant>* lineas[] = {&L1, &l2, &l3};
    for (int i = 0; i < 3; ++i) {
        if (*lineas[i])
            ventana->LblCtrol[i]->setText(TextoLinea(**lineas[i]));
    }
    if (pintar) {
        ventana->setUpdatesEnabled(true);
        ventana->repaint();
        m_repintado.start();
    }
    Cancelado = ventana->CmdDisplayCancelar->text() == Lbf_CtrlDisplay::TextoAbortado;
    ui::DoEvents();
}

void Dll_Display::CartelCerrar()
{
    if (!m_ventana)
        return;
    m_repintado.invalidate();
    vb::EjecutarSinErrores({
        [this] {
            if (!m_ventana)
                return;
            m_ventana->Timer1->setInterval(0);
            m_ventana->Timer1->stop();
        },
        [this] {
            if (m_ventana)
                m_ventana->hide();
        },
        [this] {
            // Descarga: la próxima llamada parte de una ventana nueva.
            Lbf_CtrlDisplay* ventana = m_ventana.data();
            m_ventana.clear();
            if (!ventana)
                return;
            // Cerrada desde un evento atendido durante su propia carga.
            if (ventana->Cargando())
                ventana->deleteLater();
            else
                delete ventana;
        },
    });
}

void Dll_Display::Siempre_Visible(bool valor)
{
    vb::EjecutarSinErrores({[this, valor] {
        Lbf_CtrlDisplay* ventana = Ventana();
        const bool visible = ventana->isVisible();
        const QRect lugar = ventana->geometry();
        const double opacidad = ventana->windowOpacity();
        // Cambiar la marca oculta la ventana: se vuelve a mostrar donde estaba.
        ventana->setWindowFlag(Qt::WindowStaysOnTopHint, valor);
        ventana->setGeometry(lugar);
        ventana->setWindowOpacity(opacidad);
        if (visible) {
            ventana->show();
            ventana->raise();
            ventana->activateWindow();
        }
    }});
}
