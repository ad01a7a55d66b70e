#pragma once
// Entrada rápida: todas las teclas (o clics) puestas en la cola antes de que corra el bucle de
// eventos, como las deja el sistema de ventanas cuando el usuario escribe más rápido de lo que
// el programa atiende; y el bucle corrido hasta que no queda nada por entregar.
#include "platform/ui/EntradaRetenida.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <QWindow>

// Pulsación y suelta de cada carácter en la ventana, que las da al control con el foco.
// "\r" es Enter.
inline void PostearTecleo(QWindow* ventana, const QString& texto)
{
    for (const QChar c : texto) {
        const int tecla = c == u'\r' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(ventana, new QKeyEvent(tipo, tecla, Qt::NoModifier, QString(c)));
    }
}

// Clic con el botón izquierdo en ese punto del control, por su ventana.
inline void PostearClic(QWidget* control, QPoint punto)
{
    QWidget* ventana = control->window();
    const QPointF enVentana = control->mapTo(ventana, punto);
    const QPointF global = control->mapToGlobal(punto);
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(ventana->windowHandle(),
                                    new QMouseEvent(tipo, enVentana, enVentana, global, Qt::LeftButton,
                                                    tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                    Qt::NoModifier));
}

// Corre el bucle hasta que no queda entrada retenida ni eventos pendientes.
inline void HastaQuieto()
{
    for (int i = 0; i < 2000 && (i < 20 || ui::EntradaRetenida() > 0); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
