/*
 * Builds a yes/no notice with a fixed layout and leaves the answer in public fields instead of
 * returning it. The first show runs Form_Load, which resets the fields and copies the message; the
 * buttons then store their answer and only hide the window, so the caller can still read it.
 * Closing or Descargar ends that cycle, and the next show loads again.
 */
#include "uikit/frmMsgBox.h"

#include "platform/ui/Conversiones.h"
#include "uikit/AplicarEstilo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

frmMsgBox::frmMsgBox(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMsgBox"));
    setWindowTitle(QStringLiteral("Aviso al Usuario"));
    resize(ui::TwipsAPixeles(4680), ui::TwipsAPixeles(1065));

    lblTexto = new QLabel(QStringLiteral("Label1"), this);
    lblTexto->setObjectName(QStringLiteral("lblTexto"));
    lblTexto->setWordWrap(true);
    lblTexto->setGeometry(ui::RectTwips(90, 90, 3600, 570));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(ui::RectTwips(3915, 90, 480, 480));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));

    cmdSi = new QPushButton(QStringLiteral("Si"), this);
    cmdSi->setObjectName(QStringLiteral("cmdSi"));
    cmdSi->setGeometry(ui::RectTwips(345, 735, 735, 330));
    connect(cmdSi, &QPushButton::clicked, this, [this] { cmdSi_Click(); });

    cmdNO = new QPushButton(QStringLiteral("No"), this);
    cmdNO->setObjectName(QStringLiteral("cmdNO"));
    cmdNO->setGeometry(ui::RectTwips(1185, 735, 735, 330));
    connect(cmdNO, &QPushButton::clicked, this, [this] { cmdNO_Click(); });

    chkMostrar = new QCheckBox(QStringLiteral("No volver a mostrar"), this);
    chkMostrar->setObjectName(QStringLiteral("chkMostrar"));
    chkMostrar->setGeometry(ui::RectTwips(2955, 855, 2070, 195));
    connect(chkMostrar, &QCheckBox::clicked, this, [this] { chkMostrar_Click(); });
}

void frmMsgBox::Form_Load()
{
    // With No as the starting answer, closing a fresh notice from its title bar counts as No.
    Opcion = false;
    chkMostrar->setChecked(false);
    Mostrar = true;
    // The text is copied only here, so mensaje has to be set before the window is shown.
    lblTexto->setText(mensaje);
    bool plano = true;
    AplicarEstilo(this, plano, -1);
}

void frmMsgBox::cmdSi_Click()
{
    Opcion = true;
    hide();
}

void frmMsgBox::cmdNO_Click()
{
    Opcion = false;
    hide();
}

void frmMsgBox::chkMostrar_Click()
{
    Mostrar = !chkMostrar->isChecked();
}

void frmMsgBox::Descargar()
{
    m_cargado = false;
    hide();
}

void frmMsgBox::showEvent(QShowEvent* e)
{
    // The buttons leave m_cargado set, so showing again without Descargar or a close keeps the old
    // text and answer.
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
    QWidget::showEvent(e);
}

void frmMsgBox::closeEvent(QCloseEvent* e)
{
    m_cargado = false;
    QWidget::closeEvent(e);
}
