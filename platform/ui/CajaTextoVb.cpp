#include "platform/ui/CajaTextoVb.h"

#include <QEvent>
#include <QLineEdit>
#include <QTextCursor>
#include <QVariant>

namespace ui {

namespace {

const char* const kLargo = "MaxLength";
const char* const kVisto = "TextoVisto";   // el último texto que avisó textChanged
const char* const kPrevio = "TextoPrevio"; // el anterior a ése

bool EsEntradaDelUsuario(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

QString TextoLimitado(const QString& antes, const QString& despues, int largo, int* cursor)
{
    const qsizetype menor = std::min(antes.size(), despues.size());
    qsizetype prefijo = 0;
    while (prefijo < menor && antes.at(prefijo) == despues.at(prefijo))
        ++prefijo;
    qsizetype sufijo = 0;
    while (sufijo < menor - prefijo && antes.at(antes.size() - 1 - sufijo) == despues.at(despues.size() - 1 - sufijo))
        ++sufijo;
    const qsizetype insertado = despues.size() - prefijo - sufijo;
    // Lo que no se reemplazó queda; lo insertado entra hasta el límite.
    const qsizetype permitido = std::max<qsizetype>(0, largo - (prefijo + sufijo));
    if (largo <= 0 || despues.size() <= largo || despues.size() <= antes.size() || insertado <= permitido) {
        if (cursor)
            *cursor = int(prefijo + insertado);
        return despues;
    }
    if (cursor)
        *cursor = int(prefijo + permitido);
    return despues.left(prefijo + permitido) + despues.right(sufijo);
}

void EstablecerMaxLength(QLineEdit* caja, int largo)
{
    const bool conectada = caja->property(kLargo).isValid();
    caja->setProperty(kLargo, std::max(0, largo));
    caja->setProperty(kVisto, caja->text());
    caja->setProperty(kPrevio, caja->text());
    if (conectada)
        return;
    // El texto que la caja tiene de verdad: tras un recorte, el aviso atrasado del cambio
    // original no debe contar.
    QObject::connect(caja, &QLineEdit::textChanged, caja, [caja](const QString&) {
        caja->setProperty(kPrevio, caja->property(kVisto));
        caja->setProperty(kVisto, caja->text());
    });
    // Sólo lo que cambia el usuario pasa por aquí; setText no.
    QObject::connect(caja, &QLineEdit::textEdited, caja, [caja](const QString& texto) {
        const int limite = caja->property(kLargo).toInt();
        if (limite <= 0)
            return;
        // textEdited puede llegar antes o después de textChanged.
        const QString visto = caja->property(kVisto).toString();
        const QString antes = visto == texto ? caja->property(kPrevio).toString() : visto;
        int cursor = 0;
        const QString limitado = TextoLimitado(antes, texto, limite, &cursor);
        if (limitado == texto)
            return;
        caja->setText(limitado);
        caja->setCursorPosition(cursor);
        caja->setModified(true);
    });
}

int MaxLength(const QWidget* caja)
{
    if (const auto* multilinea = dynamic_cast<const CajaTextoMultilinea*>(caja))
        return multilinea->MaxLength();
    return caja ? caja->property(kLargo).toInt() : 0;
}

CajaTextoMultilinea::CajaTextoMultilinea(QWidget* padre) : QPlainTextEdit(padre) {}

void CajaTextoMultilinea::EstablecerMaxLength(int largo)
{
    m_largo = std::max(0, largo);
}

bool CajaTextoMultilinea::event(QEvent* e)
{
    return PorElUsuario(e, &CajaTextoMultilinea::EventoBase);
}

bool CajaTextoMultilinea::viewportEvent(QEvent* e)
{
    return PorElUsuario(e, &CajaTextoMultilinea::EventoVistaBase);
}

// Un cambio hecho mientras se atiende una entrada del usuario se limita; uno hecho por código, no.
bool CajaTextoMultilinea::PorElUsuario(QEvent* e, bool (CajaTextoMultilinea::*base)(QEvent*))
{
    if (m_largo <= 0 || isReadOnly() || !EsEntradaDelUsuario(e->type()))
        return (this->*base)(e);
    const QString antes = toPlainText();
    const bool resultado = (this->*base)(e);
    const QString despues = toPlainText();
    int cursor = 0;
    const QString limitado = TextoLimitado(antes, despues, m_largo, &cursor);
    if (limitado != despues) {
        // Se quita sólo lo que sobra de lo insertado: el resto del texto y el deshacer quedan.
        const int sobra = int(despues.size() - limitado.size());
        QTextCursor c(document());
        c.setPosition(cursor);
        c.setPosition(cursor + sobra, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        QTextCursor final = textCursor();
        final.setPosition(cursor);
        setTextCursor(final);
    }
    return resultado;
}

} // namespace ui
