/*
 * Gives Qt widgets the type names, colors and appearance values that VB code expects. TipoVb
 * classifies a widget, and JuntarControles uses it to walk a form and list its controls. The
 * appearance setters save the VB value in a dynamic property and, where there is an equivalent,
 * also change the palette or frame; their getters read that property first, so the value comes
 * back as it was given. Captions and the grid's own colors go straight to the widget instead.
 */
#include "platform/ui/ControlesVb.h"

#include "platform/ui/MSHFlexGrid.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

int PropiedadEntera(const QWidget* w, const char* nombre, int omision)
{
    const QVariant v = w ? w->property(nombre) : QVariant();
    return v.isValid() ? v.toInt() : omision;
}

} // namespace

QString TipoVb(const QWidget* w)
{
    if (!w)
        return {};
    // A TipoVb property overrides the class tests below, including the one for windows.
    const QVariant propio = w->property("TipoVb");
    if (propio.isValid())
        return propio.toString();
    if (w->isWindow())
        return QStringLiteral("Form");
    if (qobject_cast<const QCheckBox*>(w))
        return QStringLiteral("CheckBox");
    if (qobject_cast<const QRadioButton*>(w))
        return QStringLiteral("OptionButton");
    if (qobject_cast<const QPushButton*>(w))
        return QStringLiteral("CommandButton");
    if (qobject_cast<const QComboBox*>(w))
        return QStringLiteral("ComboBox");
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w))
        return QStringLiteral("TextBox");
    if (qobject_cast<const QListWidget*>(w))
        return QStringLiteral("ListBox");
    if (qobject_cast<const QLabel*>(w))
        return QStringLiteral("Label");
    if (qobject_cast<const QTabWidget*>(w))
        return QStringLiteral("SSTab");
    if (qobject_cast<const QGroupBox*>(w))
        return QStringLiteral("Frame");
    // These classes derive from QFrame, so they must be caught before the next test or they would
    // be called Frame. Labels, lists and text edits are tested earlier for the same reason.
    if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QStackedWidget*>(w))
        return {};
    if (qobject_cast<const QFrame*>(w))
        return QStringLiteral("Frame");
    return {};
}

namespace {

bool EsContenedor(const QWidget* w, const QString& tipo)
{
    // A widget without a VB type is not listed, but it may wrap controls that are, so its children
    // are still searched. The exceptions hold internal parts instead, such as the line edit inside
    // a spin box.
    if (tipo.isEmpty())
        return !qobject_cast<const QAbstractSpinBox*>(w) && !qobject_cast<const QAbstractSlider*>(w) &&
               !qobject_cast<const QTabBar*>(w) &&
               (!qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QScrollArea*>(w));
    for (const char* t : {"Form", "Frame", "SSTab", "PictureBox"})
        if (tipo.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void JuntarControles(QWidget* contenedor, QList<QWidget*>& controles)
{
    for (QObject* hijo : contenedor->children()) {
        auto* w = qobject_cast<QWidget*>(hijo);
        // A child window is a form of its own, so neither it nor its controls belong to this one.
        if (!w || w->isWindow())
            continue;
        const QString tipo = TipoVb(w);
        if (!tipo.isEmpty())
            controles << w;
        if (EsContenedor(w, tipo))
            JuntarControles(w, controles);
    }
}

// Índice de color de sistema de Windows a su papel en la paleta de la aplicación.
QColor ColorDeSistema(long indice)
{
    const QPalette p = QApplication::palette();
    // Several indices share a role because the palette has no separate one for each. Indices with
    // no case, such as 15, take the button color.
    switch (indice) {
    case 5: case 4: return p.color(QPalette::Base);
    case 6: case 21: return p.color(QPalette::Shadow);
    case 7: case 8: return p.color(QPalette::Text);
    case 2: case 13: return p.color(QPalette::Highlight);
    case 9: case 14: return p.color(QPalette::HighlightedText);
    case 12: case 16: return p.color(QPalette::Dark);
    case 17: return p.color(QPalette::Disabled, QPalette::Text);
    case 18: return p.color(QPalette::ButtonText);
    case 20: return p.color(QPalette::Light);
    case 22: return p.color(QPalette::Midlight);
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    default: return p.color(QPalette::Button);
    }
}

} // namespace

QList<QWidget*> ControlesDe(QWidget* formulario)
{
    QList<QWidget*> controles;
    if (formulario)
        JuntarControles(formulario, controles);
    return controles;
}

QWidget* ControlPorNombre(QWidget* formulario, const QString& nombre)
{
    // The list is rebuilt on each call, and with repeated names the first one in the walk wins.
    for (QWidget* w : ControlesDe(formulario))
        if (w->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

QColor ColorVb(long color)
{
    // A top byte equal to kColorSistema means that the low byte is an index and not a red
    // component, so this test has to come before the split into components.
    if ((color & 0xFF000000L) == kColorSistema)
        return ColorDeSistema(color & 0xFF);
    const long c = color & 0xFFFFFF;
    // VB keeps red in the low byte: 0xFF8000 gives red 0, green 128 and blue 255.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

long ColorVbDe(const QColor& c)
{
    // Inverse of ColorVb for plain colors. A system index cannot be recovered from a QColor, which
    // is why the setters save the original value separately.
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

long BackColor(const QWidget* w)
{
    const QVariant v = w ? w->property("BackColor") : QVariant();
    if (v.isValid())
        return v.toLongLong();
    if (!w)
        return 0;
    // Sin color propio: el que muestra; las cajas de texto y las listas pintan su fondo con Base.
    const bool entrada = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
    return ColorVbDe(w->palette().color(entrada ? QPalette::Base : w->backgroundRole()));
}

void EstablecerBackColor(QWidget* w, long color)
{
    if (!w)
        return;
    w->setProperty("BackColor", qlonglong(color));
    // Sólo los papeles que pinta el propio control: el fondo de un formulario o
    // de un marco no pasa a las cajas ni a los botones que tiene dentro.
    QPalette p = w->palette();
    const QColor c = ColorVb(color);
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractScrollArea*>(w)) {
        p.setColor(QPalette::Base, c);
    } else if (qobject_cast<QComboBox*>(w)) {
        p.setColor(QPalette::Base, c);
        p.setColor(QPalette::Button, c);
    } else {
        p.setColor(QPalette::Window, c);
        if (qobject_cast<QAbstractButton*>(w))
            p.setColor(QPalette::Button, c);
    }
    w->setPalette(p);
    // Consults BackStyle so that assigning a color does not undo a transparent style set earlier.
    w->setAutoFillBackground(BackStyle(w) != 0);
}

long ForeColor(const QWidget* w)
{
    const QVariant v = w ? w->property("ForeColor") : QVariant();
    if (v.isValid())
        return v.toLongLong();
    return w ? ColorVbDe(w->palette().color(w->foregroundRole())) : 0;
}

void EstablecerForeColor(QWidget* w, long color)
{
    if (!w)
        return;
    w->setProperty("ForeColor", qlonglong(color));
    QPalette p = w->palette();
    const QColor c = ColorVb(color);
    // Qt widgets take their text color from different roles, labels from WindowText, entry boxes
    // from Text and buttons from ButtonText, so the three are set without asking the class.
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

int BackStyle(const QWidget* w) { return PropiedadEntera(w, "BackStyle", 1); }

void EstablecerBackStyle(QWidget* w, int estilo)
{
    if (!w)
        return;
    w->setProperty("BackStyle", estilo);
    w->setAutoFillBackground(estilo != 0);
}

int Appearance(const QWidget* w) { return PropiedadEntera(w, "Appearance", 1); }

void EstablecerAppearance(QWidget* w, int apariencia)
{
    if (!w)
        return;
    w->setProperty("Appearance", apariencia);
    // Labels are also QFrame and enter here. A push button with appearance 0 becomes flat, and
    // EstiloConFoco then draws its focus border.
    if (auto* f = qobject_cast<QFrame*>(w))
        f->setFrameShadow(apariencia == 0 ? QFrame::Plain : QFrame::Sunken);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setFrame(apariencia != 0);
    else if (auto* b = qobject_cast<QPushButton*>(w))
        b->setFlat(apariencia == 0);
}

int BorderStyle(const QWidget* w) { return PropiedadEntera(w, "BorderStyle", 1); }

void EstablecerBorderStyle(QWidget* w, int borde)
{
    if (!w)
        return;
    w->setProperty("BorderStyle", borde);
    // Only frames change on screen; for other widgets the value is just saved. Any value other
    // than 0 gives a box.
    if (auto* f = qobject_cast<QFrame*>(w))
        f->setFrameShape(borde == 0 ? QFrame::NoFrame : QFrame::Box);
}

int Style(const QWidget* w) { return PropiedadEntera(w, "Style", 0); }

void EstablecerStyle(QWidget* w, int estilo)
{
    if (w)
        w->setProperty("Style", estilo);
}

namespace {

// Colores propios de la grilla: sus miembros.
struct ColorDeGrilla {
    const char* nombre;
    // Reader and writer are pointers to members, so a new grid color needs only one more row in
    // the table.
    long (MSHFlexGrid::*leer)() const;
    void (MSHFlexGrid::*poner)(long);
};
const ColorDeGrilla kColoresDeGrilla[] = {
    {"BackColorFixed", &MSHFlexGrid::BackColorFixed, &MSHFlexGrid::BackColorFixed},
    {"ForeColorFixed", &MSHFlexGrid::ForeColorFixed, &MSHFlexGrid::ForeColorFixed},
    {"GridColor", &MSHFlexGrid::GridColor, &MSHFlexGrid::GridColor},
    {"GridColorFixed", &MSHFlexGrid::GridColorFixed, &MSHFlexGrid::GridColorFixed},
};

// Gives nullptr for a null widget, for one that is not a grid and for names outside the table, and
// the callers then fall back on dynamic properties. A non-null result also guarantees that their
// static_cast is to the right class.
const ColorDeGrilla* ColorPropioDeGrilla(const QWidget* w, const char* propiedad)
{
    if (!qobject_cast<const MSHFlexGrid*>(w))
        return nullptr;
    for (const ColorDeGrilla& c : kColoresDeGrilla)
        if (qstrcmp(c.nombre, propiedad) == 0)
            return &c;
    return nullptr;
}

} // namespace

long ColorDe(const QWidget* w, const char* propiedad)
{
    if (const ColorDeGrilla* c = ColorPropioDeGrilla(w, propiedad))
        return (static_cast<const MSHFlexGrid*>(w)->*c->leer)();
    const QVariant v = w ? w->property(propiedad) : QVariant();
    bool ok = false;
    // The result is -1 when there is no widget, no property or a value that cannot be converted to
    // a number. Black is 0, so it stays distinct from a missing color.
    const long color = v.isValid() ? long(v.toLongLong(&ok)) : -1;
    return ok ? color : -1;
}

void EstablecerColor(QWidget* w, const char* propiedad, long color)
{
    if (const ColorDeGrilla* c = ColorPropioDeGrilla(w, propiedad))
        (static_cast<MSHFlexGrid*>(w)->*c->poner)(color);
    else if (w)
        w->setProperty(propiedad, qlonglong(color));
}

QString Caption(const QWidget* w)
{
    // Check boxes, option buttons and push buttons all enter by QAbstractButton. Whatever is not a
    // label, button or group box uses the window title.
    if (auto* e = qobject_cast<const QLabel*>(w))
        return e->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return w ? w->windowTitle() : QString();
}

void EstablecerCaption(QWidget* w, const QString& texto)
{
    // Same order of tests as Caption, so what is set here is what is read there. A null widget is
    // ignored.
    if (auto* e = qobject_cast<QLabel*>(w))
        e->setText(texto);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(texto);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(texto);
    else if (w)
        w->setWindowTitle(texto);
}

} // namespace ui
