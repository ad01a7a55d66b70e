#pragma once
// Busca textos que no entran en su control: etiquetas, casillas, botones de opción, solapas
// y títulos de la barra de comandos visibles bajo una ventana, con sus tamaños de ahora; y
// etiquetas cuyo texto tapa en parte un control hermano que se dibuja encima.
#include "platform/ui/ListView.h"
#include "uikit/UtilVex.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace prueba {

inline QString Nombre(const QWidget* w)
{
    return QStringLiteral("%1 \"%2\"").arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                    : w->objectName());
}

// Una línea por cada texto cortado: "Label1 "Seleccionar Tabla:" 90 > 86", o
// "lblAll "Todos los campos" tapada por lstTodos "" en 2 px".
inline QStringList TextosCortados(QWidget* ventana)
{
    QStringList cortados;
    const auto visible = [ventana](const QWidget* w) { return w->isVisibleTo(ventana) && w->width() > 0; };
    for (QLabel* l : ventana->findChildren<QLabel*>()) {
        if (!visible(l) || l->text().isEmpty() || l->textFormat() == Qt::RichText)
            continue;
        const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->wordWrap()) {
            const int alto = l->heightForWidth(l->width());
            if (alto > l->height())
                cortados << Nombre(l).arg(l->text()) + QStringLiteral(" alto %1 > %2").arg(alto).arg(l->height());
            continue;
        }
        const int ancho = l->fontMetrics().horizontalAdvance(l->text()) + std::max(l->indent(), 0);
        if (ancho > r.width())
            cortados << Nombre(l).arg(l->text()) + QStringLiteral(" %1 > %2").arg(ancho).arg(r.width());
        // El renglón tampoco queda cortado abajo ni tapado por un control que se dibuja encima.
        const int alto = l->fontMetrics().height();
        if (alto > r.height()) {
            cortados << Nombre(l).arg(l->text()) + QStringLiteral(" alto %1 > %2").arg(alto).arg(r.height());
            continue;
        }
        // La tinta del texto, donde la etiqueta la dibuja, en las coordenadas de su contenedor.
        const QRect renglon = QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                                                  QSize(std::min(ancho, r.width()), alto), r);
        const QRect texto = l->fontMetrics()
                                .tightBoundingRect(l->text())
                                .translated(renglon.left(), renglon.top() + l->fontMetrics().ascent())
                                .translated(l->pos());
        const QObjectList& hermanos = l->parentWidget()->children();
        for (qsizetype i = hermanos.indexOf(l) + 1; i < hermanos.size(); ++i) {
            auto* encima = qobject_cast<QWidget*>(hermanos.at(i));
            // Una etiqueta sin fondo propio sólo dibuja su texto: no tapa la de abajo.
            const auto* etiqueta = qobject_cast<QLabel*>(encima);
            if (!encima || encima->isWindow() || !visible(encima) || (etiqueta && !etiqueta->autoFillBackground()))
                continue;
            if (encima->geometry().intersects(texto))
                cortados << Nombre(l).arg(l->text()) + QStringLiteral(" tapada por ") + Nombre(encima).arg(QString())
                                + QStringLiteral(" en %1 px").arg((encima->geometry() & texto).height());
        }
    }
    for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) {
        if (!visible(b) || b->text().isEmpty() || (!qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b)))
            continue;
        const int ancho = b->sizeHint().width();
        if (ancho > b->width())
            cortados << Nombre(b).arg(b->text()) + QStringLiteral(" %1 > %2").arg(ancho).arg(b->width());
    }
    // Las solapas de un control de solapas entran enteras en su ancho, sin flechas.
    for (QTabWidget* solapas : ventana->findChildren<QTabWidget*>()) {
        if (!visible(solapas))
            continue;
        const QTabBar* t = solapas->tabBar();
        int total = 0;
        QStringList textos;
        for (int i = 0; i < t->count(); ++i) {
            total += t->fontMetrics().horizontalAdvance(QString(t->tabText(i)).remove(QLatin1Char('&')))
                     + t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
            textos << t->tabText(i);
        }
        if (total > solapas->width() - 4)
            cortados << Nombre(solapas).arg(textos.join(u'|')) + QStringLiteral(" %1 > %2").arg(total).arg(solapas->width() - 4);
    }
    // Los títulos de las columnas de una lista entran en su columna o terminan en "…".
    for (ui::ListView* lista : ventana->findChildren<ui::ListView*>()) {
        const auto* cabecera = dynamic_cast<const ui::CabeceraListView*>(lista->header());
        if (!visible(lista) || !cabecera || cabecera->isHidden())
            continue;
        for (int i = 0; i < cabecera->count(); ++i) {
            if (cabecera->isSectionHidden(i) || cabecera->sectionSize(i) == 0)
                continue;
            const QString mostrado = cabecera->TextoMostrado(i);
            const int ancho = cabecera->fontMetrics().horizontalAdvance(mostrado);
            if (ancho > cabecera->AnchoDelTitulo(i))
                cortados << Nombre(lista).arg(lista->headerItem()->text(i))
                                + QStringLiteral(" muestra \"%1\" en %2 > %3").arg(mostrado).arg(ancho).arg(cabecera->AnchoDelTitulo(i));
        }
    }
    for (UtilVex* barra : ventana->findChildren<UtilVex*>()) {
        if (!visible(barra))
            continue;
        const auto& e = barra->Estado();
        for (int i = 0; i < e.mCount; ++i) {
            if (!e.items[i].mVisible)
                continue;
            const auto& texto = e.lugares[i].texto;
            const QString mostrado = QString(texto.texto).replace(QChar(0xA0), QLatin1Char(' '));
            const QRect r = ui::RectTwips(texto.r.x(), texto.r.y(), texto.r.width(), texto.r.height());
            const QFontMetrics fm(texto.fuente);
            const int alto = texto.ajuste ? fm.boundingRect(r, Qt::TextWordWrap, mostrado).height() : fm.height();
            if (!texto.visible || mostrado != e.items[i].mCaption.trimmed() || fm.horizontalAdvance(mostrado) > r.width()
                || r.top() < 0 || r.top() + alto > barra->height())
                cortados << Nombre(barra).arg(e.items[i].mCaption)
                                + QStringLiteral(" muestra \"%1\" en %2,%3 %4x%5 de una barra de %6 de alto")
                                      .arg(mostrado).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(barra->height());
        }
    }
    return cortados;
}

} // namespace prueba
