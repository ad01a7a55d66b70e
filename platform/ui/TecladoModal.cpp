#include "platform/ui/TecladoModal.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace ui {

namespace {

bool Disponible(const QWidget* control, const QWidget* formulario)
{
    return control && control->window() == formulario && control->isEnabled() &&
           control->isVisibleTo(const_cast<QWidget*>(formulario));
}

bool EsDeEscritura(const QWidget* control)
{
    if (auto* cuadro = qobject_cast<const QLineEdit*>(control))
        return !cuadro->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->isEditable();
    if (auto* texto = qobject_cast<const QTextEdit*>(control))
        return !texto->isReadOnly();
    if (auto* texto = qobject_cast<const QPlainTextEdit*>(control))
        return !texto->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(control) || qobject_cast<const QAbstractItemView*>(control);
}

QPushButton* BotonCon(QWidget* formulario, bool (*condicion)(const QPushButton*))
{
    if (!formulario)
        return nullptr;
    const QList<QPushButton*> botones = formulario->findChildren<QPushButton*>();
    for (QPushButton* boton : botones)
        if (Disponible(boton, formulario) && condicion(boton))
            return boton;
    return nullptr;
}

bool EsEnter(const QKeyEvent* tecla)
{
    const Qt::KeyboardModifiers resto = tecla->modifiers() & ~Qt::KeypadModifier;
    return (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && resto == Qt::NoModifier;
}

bool EsEsc(const QKeyEvent* tecla)
{
    return tecla->key() == Qt::Key_Escape && tecla->modifiers() == Qt::NoModifier;
}

} // namespace

QWidget* PrimerControlDeEscritura(QWidget* formulario)
{
    if (!formulario)
        return nullptr;
    for (QWidget* control = formulario->nextInFocusChain(); control && control != formulario;
         control = control->nextInFocusChain()) {
        if (control->focusProxy() || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        if (Disponible(control, formulario) && EsDeEscritura(control))
            return control;
    }
    return nullptr;
}

QPushButton* BotonCancelar(QWidget* formulario)
{
    return BotonCon(formulario, [](const QPushButton* b) { return b->property("Cancel").toBool(); });
}

QPushButton* BotonPredeterminado(QWidget* formulario)
{
    return BotonCon(formulario,
                    [](const QPushButton* b) { return b->isDefault() || b->property("Default").toBool(); });
}

TecladoModal::TecladoModal(QWidget* formulario) : m_formulario(formulario)
{
    if (!formulario)
        return;
    // La elección del formulario: el que hace de foco del formulario, o un control con su foco.
    QWidget* elegido = formulario->focusProxy();
    if (!Disponible(elegido, formulario))
        elegido = formulario->focusWidget();
    if (!Disponible(elegido, formulario))
        elegido = PrimerControlDeEscritura(formulario);
    if (elegido && elegido != formulario->focusWidget())
        elegido->setFocus(Qt::OtherFocusReason);
    if (!qobject_cast<QDialog*>(formulario))
        formulario->installEventFilter(this);
}

TecladoModal::~TecladoModal()
{
    if (m_formulario)
        m_formulario->removeEventFilter(this);
}

bool TecladoModal::eventFilter(QObject* objeto, QEvent* evento)
{
    // Al formulario llegan las teclas que el control con el foco dejó pasar.
    if (objeto != m_formulario || evento->type() != QEvent::KeyPress)
        return QObject::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    QPushButton* boton = nullptr;
    if (EsEsc(tecla)) {
        boton = BotonCancelar(m_formulario);
    } else if (EsEnter(tecla)) {
        auto* conFoco = qobject_cast<QPushButton*>(m_formulario->focusWidget());
        boton = Disponible(conFoco, m_formulario) ? conFoco : BotonPredeterminado(m_formulario);
    }
    if (!boton)
        return QObject::eventFilter(objeto, evento);
    tecla->accept();
    boton->click();
    return true;
}

} // namespace ui
