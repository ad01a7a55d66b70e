#include "platform/ui/ControlesVb.h"

#include <QAbstractButton>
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
    if (qobject_cast<const QFrame*>(w))
        return QStringLiteral("Frame");
    return {};
}

QColor ColorVb(long color)
{
    const long c = color & 0xFFFFFF;
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

long ColorVbDe(const QColor& c)
{
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

long BackColor(const QWidget* w)
{
    const QVariant v = w ? w->property("BackColor") : QVariant();
    if (v.isValid())
        return v.toLongLong();
    return w ? ColorVbDe(w->palette().color(w->backgroundRole())) : 0;
}

void EstablecerBackColor(QWidget* w, long color)
{
    if (!w)
        return;
    w->setProperty("BackColor", qlonglong(color));
    QPalette p = w->palette();
    const QColor c = ColorVb(color);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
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
    if (auto* f = qobject_cast<QFrame*>(w))
        f->setFrameShape(borde == 0 ? QFrame::NoFrame : QFrame::Box);
}

int Style(const QWidget* w) { return PropiedadEntera(w, "Style", 0); }

void EstablecerStyle(QWidget* w, int estilo)
{
    if (w)
        w->setProperty("Style", estilo);
}

} // namespace ui
