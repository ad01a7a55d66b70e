// Barra de estado de la ventana principal.
#include "core/BarraEstado.h"

#include "platform/ui/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"
#include "platform/vb/VbError.h"

#include <QLabel>
#include <QTimer>

namespace {

constexpr long kErrorIndice = 35600;
constexpr long kErrorClave = 35601;

// Claves en el orden de sus índices; el sexto es el de la fecha.
constexpr const char* kClaves[] = {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "", "MENSAJE"};
// Counted from 1 and tied to the empty entry in kClaves; if the order of the keys changes, this
// must change too.
constexpr int kIndiceFecha = 6;

} // namespace

// ---- Paneles ----

PanelBarra::PanelBarra(QLabel* etiqueta, int indice, QString clave, Estilo estilo)
    : m_etiqueta(etiqueta), m_indice(indice), m_clave(std::move(clave)), m_estilo(estilo)
{
    // Gives a date panel its text at once rather than at the first timer tick; a text panel is
    // unaffected.
    RefrescarFecha();
}

QString PanelBarra::Text() const
{
    // RefrescarFecha writes only to the label, so for a date panel the label holds the current
    // value, not m_texto.
    return m_estilo == Estilo::Fecha ? m_etiqueta->text() : m_texto;
}

void PanelBarra::Text(const QString& texto)
{
    // A date panel stores the text but goes on showing the date.
    m_texto = texto;
    if (m_estilo == Estilo::Texto)
        m_etiqueta->setText(texto);
}

void PanelBarra::Width(long twips)
{
    m_ancho = twips;
    // The width is an upper limit: with a minimum of 0 the layout may still shrink the panel when
    // the window is narrow.
    m_etiqueta->setMinimumWidth(0);
    m_etiqueta->setMaximumWidth(ui::TwipsAPixeles(double(twips)));
}

QString PanelBarra::ToolTipText() const
{
    return m_etiqueta->toolTip();
}

void PanelBarra::ToolTipText(const QString& texto)
{
    m_etiqueta->setToolTip(texto);
}

void PanelBarra::RefrescarFecha()
{
    if (m_estilo == Estilo::Fecha)
        m_etiqueta->setText(vb::Format(vb::Date(), QStringLiteral("Short Date")));
}

// ---- Barra ----

BarraEstado::BarraEstado(QWidget* parent) : QStatusBar(parent), m_reloj(new QTimer(this))
{
    setObjectName(QStringLiteral("sbStatusBar"));
    setSizeGripEnabled(false);
    int indice = 0;
    for (const char* definicion : kClaves) {
        ++indice;
        auto* etiqueta = new QLabel(this);
        const QString clave = QString::fromLatin1(definicion);
        etiqueta->setObjectName(clave.isEmpty() ? QStringLiteral("FECHA") : clave);
        etiqueta->setFrameShape(QFrame::Panel);
        etiqueta->setFrameShadow(QFrame::Sunken);
        etiqueta->setTextFormat(Qt::PlainText);
        // The panel after the date, MENSAJE, is the one with stretch, so it takes the space the
        // others leave.
        addWidget(etiqueta, indice == kIndiceFecha + 1 ? 1 : 0);
        m_paneles << new PanelBarra(etiqueta, indice, clave,
                                    indice == kIndiceFecha ? PanelBarra::Estilo::Fecha : PanelBarra::Estilo::Texto);
    }
    // El panel de fecha se mantiene al día.
    connect(m_reloj, &QTimer::timeout, this, [this] { m_paneles.at(kIndiceFecha - 1)->RefrescarFecha(); });
    // Checked once a minute, so the date changes within about a minute after midnight.
    m_reloj->start(60 * 1000);
}

BarraEstado::~BarraEstado()
{
    // Only the panel objects are deleted here; the labels and the timer are children of the bar
    // and Qt deletes them.
    qDeleteAll(m_paneles);
}

double BarraEstado::Width() const
{
    return ui::PixelesATwips(width());
}

PanelBarra& BarraEstado::Panels(int indice)
{
    // Indexes run from 1, so 0 is an error and Panels(6) is the date. The reference is valid only
    // while the bar exists.
    if (indice < 1 || indice > m_paneles.size())
        throw vb::VbError(kErrorIndice, QStringLiteral("Index out of bounds"));
    return *m_paneles.at(indice - 1);
}

PanelBarra& BarraEstado::Panels(const QString& clave)
{
    // Empty keys are skipped, so the date panel cannot be reached by key: "FECHA" is just its
    // label's object name and ends in the error below.
    for (PanelBarra* panel : m_paneles)
        if (!panel->Key().isEmpty() && panel->Key().compare(clave, Qt::CaseInsensitive) == 0)
            return *panel;
    throw vb::VbError(kErrorClave, QStringLiteral("Element not found"));
}
