/*
 * Draws a one-line label whose text is shortened in the middle to fit its current width. Painting
 * and the tooltip both ask TextoMostrado for the fitted text and compare it with the full one, so
 * they agree on when something is hidden.
 */
#include "platform/ui/EtiquetaRecortada.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace ui {

EtiquetaRecortada::EtiquetaRecortada(const QString& texto, QWidget* padre) : QLabel(texto, padre)
{
    setTextFormat(Qt::PlainText);
}

QString EtiquetaRecortada::TextoMostrado() const
{
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Una sola línea: los saltos se leen como blancos.
    QString texto = text();
    // The CR LF pair goes first so that it leaves one blank; with only LF replaced, the CR would
    // stay in the line.
    texto.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (fontMetrics().horizontalAdvance(texto) <= r.width())
        return texto;
    return fontMetrics().elidedText(texto, Qt::ElideMiddle, r.width());
}

void EtiquetaRecortada::paintEvent(QPaintEvent* evento)
{
    const QString mostrado = TextoMostrado();
    if (mostrado == text()) {
        QLabel::paintEvent(evento);
        return;
    }
    // Only the frame: QLabel would draw the full text underneath.
    QFrame::paintEvent(evento);
    QPainter pintor(this);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&pintor, r, int(alignment()), palette(), isEnabled(), mostrado, foregroundRole());
}

bool EtiquetaRecortada::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip && toolTip().isEmpty() && Recortado()) {
        QToolTip::showText(static_cast<QHelpEvent*>(evento)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(evento);
}

} // namespace ui
