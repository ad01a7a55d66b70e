// MaxLength de las cajas de texto: limita lo que se teclea, no el texto puesto por código.
#include "platform/ui/CajaTextoVb.h"
#include "tests/Soporte.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

namespace {

// Sends synthetic key events to text boxes and checks that a maximum length stops typed characters
// while text set from code stays whole. One test gives ui::TextoLimitado before and after strings
// directly, without a widget. The other two fill a single-line and a multi-line box past the limit
// from code, try to type, delete one character, then empty the box and type again.
void Teclear(QWidget* caja, const QString& texto)
{
    for (const QChar c : texto) {
        // The character travels in the event's text, so the key code can stay unknown. sendEvent
        // delivers synchronously, which lets the event live on the stack.
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(caja, &tecla);
    }
}

void Borrar(QWidget* caja)
{
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(caja, &tecla);
}

TEST(CajaTexto, TextoLimitado)
{
    const struct
    {
        const char* antes;
        const char* despues;
        int largo;
        // In the third row five minus the three existing characters leaves room for two, so XY
        // enters at position 1 and the cursor ends at 3.
        const char* queda;
        int cursor;
    } casos[] = {
        {"abc", "abcd", 5, "abcd", 4},
        {"abcde", "abcdef", 5, "abcde", 5},
        {"abc", "aXYZWbc", 5, "aXYbc", 3},        // pegado en medio: entra lo que cabe
        {"0123456789", "01234567890", 5, "0123456789", 10}, // ya pasaba el límite: no crece
        {"0123456789", "012345678", 5, "012345678", 9},     // pero se puede borrar
        {"0123456789", "01AB89", 5, "01AB89", 4},           // ni reemplazar por algo más corto
        {"abc", "abcdefgh", 0, "abcdefgh", 8},              // 0: sin límite
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.antes) + " -> " + c.despues);
        // No row expects -1, so a call that leaves the cursor unwritten fails below.
        int cursor = -1;
        EXPECT_EQ(ui::TextoLimitado(QString::fromLatin1(c.antes), QString::fromLatin1(c.despues), c.largo, &cursor),
                  QString::fromLatin1(c.queda));
        EXPECT_EQ(cursor, c.cursor);
    }
}

TEST(CajaTexto, UnaLineaGuardaElTextoDelCodigoYLimitaLoTecleado)
{
    QLineEdit caja;
    ui::EstablecerMaxLength(&caja, 5);
    EXPECT_EQ(ui::MaxLength(&caja), 5);
    caja.setText(QStringLiteral("un texto más largo"));
    EXPECT_EQ(caja.text(), QStringLiteral("un texto más largo"));
    // Moves to the end without selecting, so the backspace removes one character and not a
    // selection.
    caja.end(false);
    Teclear(&caja, QStringLiteral("xy"));
    EXPECT_EQ(caja.text(), QStringLiteral("un texto más largo"));
    Borrar(&caja);
    EXPECT_EQ(caja.text(), QStringLiteral("un texto más larg"));

    caja.setText(QString());
    Teclear(&caja, QStringLiteral("abcdefgh"));
    EXPECT_EQ(caja.text(), QStringLiteral("abcde"));
    EXPECT_EQ(caja.cursorPosition(), 5);
    // setText clears the modified flag, so it is the typing that has set it again.
    EXPECT_TRUE(caja.isModified());
}

TEST(CajaTexto, VariasLineasGuardaElTextoDelCodigoYLimitaLoTecleado)
{
    ui::CajaTextoMultilinea caja;
    caja.EstablecerMaxLength(5);
    EXPECT_EQ(ui::MaxLength(&caja), 5);
    const QString largo = QStringLiteral("Comentario de treinta y seis letras");
    caja.setPlainText(largo);
    EXPECT_EQ(caja.toPlainText(), largo);
    caja.moveCursor(QTextCursor::End);
    Teclear(&caja, QStringLiteral("xy"));
    EXPECT_EQ(caja.toPlainText(), largo);
    Borrar(&caja);
    EXPECT_EQ(caja.toPlainText(), largo.chopped(1));

    caja.setPlainText(QString());
    Teclear(&caja, QStringLiteral("abcdefgh"));
    EXPECT_EQ(caja.toPlainText(), QStringLiteral("abcde"));
    // With five characters present, a sixth is refused at the start too, and the last one is not
    // pushed out.
    caja.moveCursor(QTextCursor::Start);
    Teclear(&caja, QStringLiteral("z"));
    EXPECT_EQ(caja.toPlainText(), QStringLiteral("abcde"));
}

} // namespace
