#include "database/frmReconectar.h"

#include "platform/ui/Conversiones.h"
#include "platform/ui/EntradaRetenida.h"
#include "core/ServiciosKit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {

QPointer<frmReconectar>& Cargado()
{
    static QPointer<frmReconectar> instancia;
    return instancia;
}

const QString kTitulo = QStringLiteral("Intentando reconectar con el servidor") + QChar(0x2026);

} // namespace

frmReconectar* frmReconectar::Instancia()
{
    QPointer<frmReconectar>& instancia = Cargado();
    if (!instancia) {
        instancia = new frmReconectar();
        instancia->Form_Load();
    }
    return instancia.data();
}

bool frmReconectar::Cargada()
{
    return !Cargado().isNull();
}

void frmReconectar::Descargar()
{
    QPointer<frmReconectar>& instancia = Cargado();
    if (instancia) {
        instancia->hide();
        delete instancia.data();
    }
    instancia = nullptr;
}

frmReconectar::frmReconectar(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmReconectar"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(kTitulo);
    // Cancelar y Reintentar atienden mientras los intentos ceden el turno.
    setProperty(ui::kAtiendeEntradaEnTurnos, true);
    setFixedSize(ui::RectTwips(0, 0, 4560, 1905).size());

    lblMensaje = new QLabel(kTitulo, this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setGeometry(ui::RectTwips(120, 120, 4215, 615));
    lblMensaje->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMensaje->setWordWrap(true);
    QFont letra(QStringLiteral("Segoe UI"));
    letra.setPointSizeF(9.75);
    lblMensaje->setFont(letra);

    prgIntentos = new QProgressBar(this);
    prgIntentos->setObjectName(QStringLiteral("prgIntentos"));
    prgIntentos->setGeometry(ui::RectTwips(0, 960, 4575, 375));
    prgIntentos->setRange(0, 100);
    prgIntentos->setValue(0);

    CmdReintentar = new QPushButton(QStringLiteral("Reintentar"), this);
    CmdReintentar->setObjectName(QStringLiteral("CmdReintentar"));
    CmdReintentar->setGeometry(ui::RectTwips(600, 1440, 1455, 375));
    CmdReintentar->setEnabled(false);
    connect(CmdReintentar, &QPushButton::clicked, this, [this] { CmdReintentar_Click(); });

    cmdCancelar = new QPushButton(QStringLiteral("Cerrar Sistema"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(ui::RectTwips(2400, 1440, 1455, 375));
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

void frmReconectar::Form_Load()
{
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->availableGeometry();
        move(area.center() - rect().center());
    }
    Cancelar = false;
    prgIntentos->setValue(0);
    bool plano = true;
    AplicarEstiloComun(this, plano, -1);
}

void frmReconectar::CmdReintentar_Click()
{
    Reintentar = true;
}

void frmReconectar::cmdCancelar_Click()
{
    Cancelar = true;
}
