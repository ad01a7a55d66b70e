#pragma once
// Lo que QDialog da a un diálogo, para un formulario que se muestra modal sin serlo:
//  - el primer foco donde el usuario escribe primero: el control que el formulario eligió
//    (el que tiene su foco antes de mostrarse, o su focusProxy), si no su primer cuadro de
//    texto o lista en el orden de tabulación;
//  - Esc, que ningún control atendió, pulsa el botón marcado Cancel (propiedad dinámica);
//  - Enter, que ningún control atendió, pulsa el botón con el foco, si no el predeterminado
//    (isDefault o la propiedad dinámica Default).
// Un QDialog ya hace lo suyo con las teclas: sólo recibe el primer foco.
#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace ui {

// Primer cuadro de texto (editable) o lista del formulario en el orden de tabulación,
// habilitado y a la vista; nullptr si no tiene.
QWidget* PrimerControlDeEscritura(QWidget* formulario);
// Botón marcado Cancel del formulario (habilitado y a la vista); nullptr si no tiene.
QPushButton* BotonCancelar(QWidget* formulario);
// Botón predeterminado del formulario (habilitado y a la vista); nullptr si no tiene.
QPushButton* BotonPredeterminado(QWidget* formulario);

// Vive mientras el formulario se muestra modal.
class TecladoModal : public QObject
{
public:
    // Antes de mostrar el formulario: fija su primer foco y toma sus teclas.
    explicit TecladoModal(QWidget* formulario);
    ~TecladoModal() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<QWidget> m_formulario;
};

} // namespace ui
