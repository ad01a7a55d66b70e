#pragma once
// MaxLength de las cajas de texto de VB: limita lo que el usuario escribe, pega o suelta; un
// texto puesto por código queda entero aunque sea más largo. Con un texto que ya pasa el
// límite, el usuario puede borrar pero no agregar.
#include <QPlainTextEdit>
#include <QString>

class QLineEdit;

namespace ui {

// 0: sin límite. Para un QLineEdit o una CajaTextoMultilinea.
void EstablecerMaxLength(QLineEdit* caja, int largo);
int MaxLength(const QWidget* caja);

// El texto que queda cuando el usuario cambió "antes" por "despues": lo insertado se corta
// para que el total no pase de "largo" (o no crezca, si ya lo pasaba). En *cursor, el lugar
// que sigue a lo insertado.
QString TextoLimitado(const QString& antes, const QString& despues, int largo, int* cursor = nullptr);

// Caja de varias líneas con MaxLength de VB.
class CajaTextoMultilinea : public QPlainTextEdit
{
public:
    explicit CajaTextoMultilinea(QWidget* padre = nullptr);
    void EstablecerMaxLength(int largo);
    int MaxLength() const { return m_largo; }

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    bool PorElUsuario(QEvent* e, bool (CajaTextoMultilinea::*base)(QEvent*));
    bool EventoBase(QEvent* e) { return QPlainTextEdit::event(e); }
    bool EventoVistaBase(QEvent* e) { return QPlainTextEdit::viewportEvent(e); }

    int m_largo = 0;
};

} // namespace ui
