// Diálogo de conexión frmAcceso manejado sin pantalla.
#include "tests/core/EntornoBases.h"

#include "core/frmAcceso.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/App.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using ui::Guion;

// Text colour that sets a hint apart from a typed value. Both are ordinary text in the box, so the
// words alone would not tell them apart.
const QColor kColorIndicacion = ui::ColorBGR(2);

// Drives the dialog by setting its boxes and sending it events. The list of connections is filled
// when the form is built, so a test that needs DosConexiones calls it before declaring its
// frmAcceso.
class Acceso : public EntornoBases
{
protected:
    // Dos conexiones registradas; la primera con puerto.
    void DosConexiones() const
    {
        // One connection per line, ended by CR LF, with fields separated by commas; the password
        // field is encoded, or empty as in the second line. The last field holds the server and,
        // after a colon, an optional port: the first connection has 1500, the second none.
        Escribir(("EMPRESA / SRV01,empresa,sa," + kirovex2::Funciones().CodificarClave(QStringLiteral("x"))
                  + ",srv01:1500\r\nDERVOLA / SQLITE,DERVOLA,DERVOLA,,sqlite\r\n")
                     .toLatin1());
    }

    // Lo que hace quien llama antes de mostrarlo.
    static void LlenarComoQuienLlama(frmAcceso& f, const QString& base, const QString& servidor, const QString& usuario,
                                     const QString& clave)
    {
        // Passing an empty text is meaningful: for the base and the server it puts the hint back,
        // while the user box stays empty until it takes the focus. The port is not touched.
        f.TxtDbName->setText(base);
        f.TxtServidor->setText(servidor);
        f.TxtUserId->setText(usuario);
        f.TxtUserPassword->setText(clave);
        f.CboPlataformaDB->setCurrentIndex(0);
    }

    // Delivers the key straight to the control, whether or not it has the focus or its window is
    // active. The tests that depend on where the focus really is send keys to the window with
    // QTest::keyClick instead.
    static void Tecla(QWidget* control, int tecla, const QString& texto = {})
    {
        // A line edit inserts the text carried by the event, not the key code, so a letter needs
        // both arguments.
        QKeyEvent presionada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(control, &presionada);
        QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(control, &soltada);
    }

    static void ExpectIndicacion(QLineEdit* cuadro, const QString& texto)
    {
        // A hint has its own colour and is entirely selected, which is why the first key typed
        // replaces it.
        SCOPED_TRACE(cuadro->objectName().toStdString());
        EXPECT_EQ(cuadro->text(), texto);
        EXPECT_EQ(cuadro->palette().color(QPalette::Text), kColorIndicacion);
        // With nothing selected QLineEdit reports -1, which is what the password box gives, since
        // its hint is an empty text.
        EXPECT_EQ(cuadro->selectionStart(), texto.isEmpty() ? -1 : 0);
        EXPECT_EQ(cuadro->selectedText(), texto);
    }
};

TEST_F(Acceso, FormaTextosYControles)
{
    frmAcceso f;
    EXPECT_EQ(f.objectName(), "frmAcceso");
    EXPECT_EQ(f.windowTitle(), "Control de Acceso");
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The size is given in twips. At the usual 15 twips per pixel it would be 579 by 313.
    EXPECT_EQ(f.size(), QSize(ui::TwipsAPixeles(8685), ui::TwipsAPixeles(4695)));
    EXPECT_FALSE(f.Aceptar);
    EXPECT_EQ(f.bcAceptar->text(), "Conectar");
    EXPECT_EQ(f.bcCancelar->text(), "Cancelar");
    EXPECT_EQ(f.CmdRegistrar->text(), "Registrar");
    EXPECT_EQ(f.CmdLineaComando->text(), "Crear Acceso Directo");
    EXPECT_EQ(f.Label7->text(), "KIRO VEX");
    EXPECT_EQ(f.Label8->text(), frmAcceso::DireccionWeb());
    EXPECT_EQ(f.TxtUserPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.TxtUserId->toolTip(), "Ingrese el nombre de usuario");
    EXPECT_EQ(f.TxtUserPassword->toolTip(), "Ingrese la contraseña");
    EXPECT_EQ(f.TxtDbName->toolTip(), "ingrese el nombre de la base de datos");
    EXPECT_EQ(f.TxtServidor->toolTip(), "ingrese el nombre del servidor e instancia");
    EXPECT_EQ(f.TxtPuerto->toolTip(), "Ingrese el Puerto ");
    // Sin conexiones registradas el puerto queda el de diseño.
    EXPECT_EQ(f.TxtPuerto->text(), "1433");
    ASSERT_EQ(f.CboPlataformaDB->count(), 2);
    EXPECT_EQ(f.CboPlataformaDB->itemText(0), "SQL Server");
    EXPECT_EQ(f.CboPlataformaDB->itemText(1), "ORACLE");
    // The texts of all the labels are gathered from the form, so the check needs no member names
    // and does not depend on their order.
    QStringList textos;
    for (QLabel* etiqueta : f.findChildren<QLabel*>())
        textos << etiqueta->text();
    // Read as UTF-8 because of "Contraseña"; taken as Latin-1 its ñ would become two characters
    // and not match.
    for (const char* texto : {"Usuario", "Contraseña", "Base de datos", "Servidor", "Plataforma",
                              "Conexiones registradas", "AUTENTICACION", "Control de Acceso"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(texto))) << texto;

    // Las indicaciones de la carga.
    ExpectIndicacion(f.TxtUserId, QStringLiteral("Ingrese el usuario"));
    ExpectIndicacion(f.TxtUserPassword, QString());
    ExpectIndicacion(f.TxtDbName, QStringLiteral("ingrese el nombre de la base de datos"));
    ExpectIndicacion(f.TxtServidor, QStringLiteral("ingrese el nombre del servidor e instancia"));
}

TEST_F(Acceso, CargaConConexionesRegistradasYLosValoresDeQuienLlama)
{
    // Has to be written before the form is built, which then selects the first connection and
    // copies its server, base and port.
    DosConexiones();
    frmAcceso f;
    ASSERT_EQ(f.lstBases->count(), 2);
    EXPECT_EQ(f.lstBases->currentRow(), 0);
    EXPECT_EQ(f.TxtServidor->text(), "SRV01");
    EXPECT_EQ(f.TxtDbName->text(), "empresa");
    EXPECT_EQ(f.TxtPuerto->text(), "1500");

    LlenarComoQuienLlama(f, QStringLiteral("DERVOLA"), QStringLiteral("sqlite"), QStringLiteral("ADMIN"),
                         QStringLiteral("demo"));
    EXPECT_EQ(f.TxtDbName->text(), "DERVOLA");
    EXPECT_EQ(f.TxtServidor->text(), "sqlite");
    EXPECT_EQ(f.TxtUserId->text(), "ADMIN");
    EXPECT_EQ(f.TxtUserPassword->text(), "demo");
    // The caller gives no port, so the one from the first connection stays even though the server
    // is now another.
    EXPECT_EQ(f.TxtPuerto->text(), "1500");

    // Un valor vacío de quien llama deja la indicación.
    LlenarComoQuienLlama(f, QString(), QStringLiteral("sqlite"), QStringLiteral("ADMIN"), QString());
    ExpectIndicacion(f.TxtDbName, QStringLiteral("ingrese el nombre de la base de datos"));
}

TEST_F(Acceso, LasIndicacionesSonTextoQueSeReemplazaAlEscribir)
{
    frmAcceso f;
    LlenarComoQuienLlama(f, QStringLiteral("DERVOLA"), QStringLiteral("sqlite"), QString(), QString());

    // Blanks alone count as an empty box.
    f.TxtServidor->setText(QStringLiteral("   "));
    ExpectIndicacion(f.TxtServidor, QStringLiteral("ingrese el nombre del servidor e instancia"));
    // One key is enough to leave just "s", because the hint was selected whole.
    Tecla(f.TxtServidor, Qt::Key_S, QStringLiteral("s"));
    EXPECT_EQ(f.TxtServidor->text(), "s");
    // Borrar lo escrito vuelve a poner la indicación, elegida.
    Tecla(f.TxtServidor, Qt::Key_Backspace);
    ExpectIndicacion(f.TxtServidor, QStringLiteral("ingrese el nombre del servidor e instancia"));

    // El usuario recibe la indicación al tomar el foco.
    f.TxtUserId->setText(QString());
    // The user box does not follow the others: emptied from code it stays empty, and the hint
    // arrives with the focus.
    EXPECT_EQ(f.TxtUserId->text(), "");
    QFocusEvent foco(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(f.TxtUserId, &foco);
    ExpectIndicacion(f.TxtUserId, QStringLiteral("Ingrese el usuario"));

    // Una indicación no es un valor: Conectar lleva el foco al cuadro que la muestra.
    f.TxtServidor->setText(QStringLiteral("sqlite"));
    // A marker: it would change to the contents of the user box if Conectar went through.
    gUsuarioSistema = QStringLiteral("antes");
    f.show();
    // QApplication::focusWidget() looks at the active window; without this it could not report the
    // box that took the focus.
    QApplication::setActiveWindow(&f);
    f.bcAceptar->click();
    EXPECT_FALSE(f.Aceptar);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.TxtUserId);
    ExpectIndicacion(f.TxtUserId, QStringLiteral("Ingrese el usuario"));
    EXPECT_EQ(gUsuarioSistema, "antes");
}

// Sin línea de comandos la base y el servidor muestran sus indicaciones: Enter en la
// contraseña no conecta a un servidor "ingrese el nombre...", lleva el foco a lo que falta.
TEST_F(Acceso, EnterConUnaIndicacionALaVistaLlevaElFocoAEseCuadro)
{
    frmAcceso f;
    LlenarComoQuienLlama(f, QString(), QString(), QString(), QString());
    f.show();
    QApplication::setActiveWindow(&f);
    f.TxtUserId->setFocus();
    // Types into the window, not into a given box, so the letters land wherever the focus is. A
    // wrong jump after Enter therefore also shows up as text in the wrong place.
    auto escribir = [&](const QString& texto) {
        for (const QChar c : texto)
            QTest::keyClick(f.windowHandle(), c.toLatin1());
        QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    };
    escribir(QStringLiteral("ADMIN"));
    EXPECT_EQ(QApplication::focusWidget(), f.TxtUserPassword);
    escribir(QStringLiteral("demo"));
    // Enter in the password tries to connect, finds the base and the server still showing hints
    // and stops at the first of them, the base.
    EXPECT_FALSE(f.Aceptar);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.TxtDbName);
    ExpectIndicacion(f.TxtDbName, QStringLiteral("ingrese el nombre de la base de datos"));

    // La base escrita reemplaza la indicación; el servidor todavía la muestra.
    escribir(QStringLiteral("DERVOLA"));
    EXPECT_EQ(f.TxtDbName->text(), "DERVOLA");
    EXPECT_EQ(QApplication::focusWidget(), f.TxtServidor);
    // Back in the password with the base filled in, so the same key must now stop at the server.
    f.TxtUserPassword->setFocus();
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(f.Aceptar);
    EXPECT_EQ(QApplication::focusWidget(), f.TxtServidor);
    ExpectIndicacion(f.TxtServidor, QStringLiteral("ingrese el nombre del servidor e instancia"));

    escribir(QStringLiteral("sqlite"));
    EXPECT_EQ(QApplication::focusWidget(), f.bcAceptar);
    // Conectar, alcanzado con Enter, muestra que tiene el foco.
    const QImage boton = f.bcAceptar->grab().toImage();
    // A pixel of the left edge, half way down, belongs to the border and is clear of the corners
    // and the caption.
    EXPECT_EQ(boton.pixelColor(0, boton.height() / 2), f.bcAceptar->palette().color(QPalette::Highlight));
    // Sent to the window again: the focused button has to react to Enter by itself.
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(f.Aceptar);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.TxtServidor->text(), "sqlite");
    EXPECT_EQ(gUsuarioSistema, "ADMIN");
    EXPECT_EQ(gPasswordSistema, "demo");
}

// Registrar con una indicación a la vista no registra nada.
TEST_F(Acceso, RegistrarConUnaIndicacionNoRegistra)
{
    // No connections were written, so the file does not exist beforehand, and finding it later
    // would mean that something was registered. The base is filled in, which leaves the server as
    // the box that stops it.
    frmAcceso f;
    LlenarComoQuienLlama(f, QStringLiteral("DERVOLA"), QString(), QString(), QString());
    f.show();
    QApplication::setActiveWindow(&f);
    f.CmdRegistrar->click();
    EXPECT_EQ(QApplication::focusWidget(), f.TxtServidor);
    EXPECT_FALSE(QFileInfo::exists(Archivo()));
}

TEST_F(Acceso, EnterPasaElFocoYEscCancela)
{
    frmAcceso f;
    f.show();
    QApplication::setActiveWindow(&f);
    f.TxtUserId->setFocus();
    // The password is left out because Enter there connects instead of moving on.
    const std::vector<std::pair<QWidget*, QWidget*>> pasos = {
        {f.TxtUserId, f.TxtUserPassword},
        {f.TxtDbName, f.TxtServidor},
        {f.TxtServidor, f.bcAceptar},
    };
    for (const auto& [desde, hasta] : pasos) {
        SCOPED_TRACE(desde->objectName().toStdString());
        Tecla(desde, Qt::Key_Return, QStringLiteral("\r"));
        // The focus inside the form, which does not depend on the window being active.
        EXPECT_EQ(f.focusWidget(), hasta);
    }
    // Enter en los cuadros no cierra el diálogo.
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.Aceptar);

    // Raised by hand so that the false below can only come from Esc. The key goes to the list to
    // show that it also cancels from a control that is not a text box.
    f.Aceptar = true;
    Tecla(f.lstBases, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(f.Aceptar);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Acceso, EnterEnLaContrasenaConecta)
{
    DosConexiones();
    frmAcceso f;
    LlenarComoQuienLlama(f, QStringLiteral("DERVOLA"), QStringLiteral("sqlite"), QStringLiteral("ADMIN"),
                         QStringLiteral("demo"));
    f.show();
    QApplication::setActiveWindow(&f);
    f.TxtUserPassword->setFocus();
    // All four boxes hold real values, so Enter connects directly: the form closes and the user
    // and password reach the globals.
    Tecla(f.TxtUserPassword, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(f.Aceptar);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(gUsuarioSistema, "ADMIN");
    EXPECT_EQ(gPasswordSistema, "demo");
}

// Un clic con el ratón en un cuadro que muestra su indicación y luego escribir: el cuadro
// queda sólo con lo escrito. La indicación se ve desde su comienzo.
TEST_F(Acceso, ClicEnUnCuadroConIndicacionYEscribirLaReemplaza)
{
    struct Caso
    {
        // A pointer to member and not to the box itself, because a new form is built for each
        // case; f.*c.cuadro then picks the box in that form.
        QLineEdit* frmAcceso::*cuadro;
        QString indicacion;
        // A negative value counts from the right edge: -5 in a box of 200 pixels clicks at 195.
        int x; // dónde cae el clic: al comienzo, en el medio, al final
    };
    const std::vector<Caso> casos = {
        {&frmAcceso::TxtDbName, "ingrese el nombre de la base de datos", 40},
        {&frmAcceso::TxtServidor, "ingrese el nombre del servidor e instancia", 5},
        {&frmAcceso::TxtUserId, "Ingrese el usuario", 60},
        {&frmAcceso::TxtDbName, "ingrese el nombre de la base de datos", -5},
    };
    for (const Caso& c : casos) {
        frmAcceso f;
        f.show();
        QApplication::setActiveWindow(&f);
        QLineEdit* cuadro = f.*c.cuadro;
        SCOPED_TRACE(cuadro->objectName().toStdString());
        // Antes del clic: la indicación elegida entera, vista desde su comienzo.
        ExpectIndicacion(cuadro, c.indicacion);
        // The selection ends at its beginning. A plain selectAll() leaves the cursor at the end,
        // and a hint longer than the box would then show its last words.
        EXPECT_EQ(cuadro->cursorPosition(), 0);
        // El foco está en otro cuadro; el clic lo trae.
        f.bcCancelar->setFocus();
        const int x = c.x < 0 ? cuadro->width() + c.x : c.x;
        QTest::mouseClick(cuadro, Qt::LeftButton, Qt::NoModifier, QPoint(x, cuadro->height() / 2));
        EXPECT_EQ(f.focusWidget(), cuadro);
        // A click in a line edit normally drops the selection and places the cursor. The whole
        // hint has to be selected again afterwards, or the typed text would be inserted in the
        // middle of it.
        ExpectIndicacion(cuadro, c.indicacion);
        QTest::keyClicks(cuadro, QStringLiteral("DERVOLA"));
        EXPECT_EQ(cuadro->text(), "DERVOLA");
    }
}

TEST_F(Acceso, LaIndicacionSeVeDesdeSuComienzo)
{
    frmAcceso f;
    f.show();
    // A real text first, which leaves the cursor after its fifth letter; when the hint returns the
    // cursor must be at 0, not where it was.
    f.TxtServidor->setText(QStringLiteral("srv01"));
    f.TxtServidor->setText(QString());
    ExpectIndicacion(f.TxtServidor, "ingrese el nombre del servidor e instancia");
    EXPECT_EQ(f.TxtServidor->cursorPosition(), 0);
    // Un clic en un cuadro con texto propio pone el cursor como siempre.
    f.TxtServidor->setText(QStringLiteral("srv01"));
    QApplication::setActiveWindow(&f);
    // Three pixels from the right edge is well past a text this short, so the cursor lands at its
    // end and the "x" is added after "srv01".
    QTest::mouseClick(f.TxtServidor, Qt::LeftButton, Qt::NoModifier, QPoint(f.TxtServidor->width() - 3, 5));
    EXPECT_EQ(f.TxtServidor->selectedText(), "");
    QTest::keyClicks(f.TxtServidor, QStringLiteral("x"));
    EXPECT_EQ(f.TxtServidor->text(), "srv01x");
}

// Un clic en la conexión ya elegida (la primera, al cargar) la muestra en los cuadros.
TEST_F(Acceso, UnClicEnUnaConexionRegistradaLlenaLosCuadros)
{
    DosConexiones();
    frmAcceso f;
    LlenarComoQuienLlama(f, QStringLiteral("OTRA"), QStringLiteral("otro"), QStringLiteral("ADMIN"),
                         QStringLiteral("demo"));
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_EQ(f.lstBases->currentRow(), 0);
    // Row 0 is already the current one and row 1 comes twice. In both cases the selection does not
    // change, so filling the boxes cannot depend on a change of row.
    const std::vector<int> filas = {0, 1, 1};
    for (int fila : filas) {
        SCOPED_TRACE(fila);
        // Other values before each click, so that a box the click fails to fill does not pass with
        // those of the previous turn.
        LlenarComoQuienLlama(f, QStringLiteral("OTRA"), QStringLiteral("otro"), QStringLiteral("ADMIN"),
                             QStringLiteral("demo"));
        QListWidgetItem* item = f.lstBases->item(fila);
        // In a Qt list the mouse events arrive at the viewport, and visualItemRect gives its
        // rectangle in those same coordinates.
        QTest::mouseClick(f.lstBases->viewport(), Qt::LeftButton, Qt::NoModifier,
                          f.lstBases->visualItemRect(item).center());
        EXPECT_EQ(f.lstBases->currentRow(), fila);
        EXPECT_EQ(f.TxtServidor->text(), fila == 0 ? "SRV01" : "sqlite");
        EXPECT_EQ(f.TxtDbName->text(), fila == 0 ? "empresa" : "DERVOLA");
        // Choosing a connection empties the user and the password, so those of the previous one
        // are not carried over.
        EXPECT_EQ(f.TxtUserId->text(), "");
        EXPECT_EQ(f.TxtUserPassword->text(), "");
    }
    EXPECT_FALSE(f.Aceptar);
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Acceso, DobleClicEnUnaConexionLlenaLosCuadrosYEsperaElUsuario)
{
    DosConexiones();
    frmAcceso f;
    LlenarComoQuienLlama(f, QStringLiteral("OTRA"), QStringLiteral("otro"), QStringLiteral("ADMIN"),
                         QStringLiteral("demo"));
    gUsuarioSistema = QStringLiteral("antes");
    f.show();
    QApplication::setActiveWindow(&f);
    f.lstBases->setCurrentRow(1);
    // The signal is emitted directly, with the row already current, so what is checked is the
    // reply to a double click and not the mouse handling.
    Q_EMIT f.lstBases->itemDoubleClicked(f.lstBases->item(1));
    // La conexión no tiene usuario: no se conecta ni se gasta un intento.
    EXPECT_FALSE(f.Aceptar);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.TxtServidor->text(), "sqlite");
    EXPECT_EQ(f.TxtDbName->text(), "DERVOLA");
    EXPECT_EQ(f.TxtUserPassword->text(), "");
    // An attempt to connect was made and stopped at the empty user box. The focus put its hint
    // there, selected, so typing the user replaces it.
    EXPECT_EQ(f.focusWidget(), f.TxtUserId);
    ExpectIndicacion(f.TxtUserId, "Ingrese el usuario");
    EXPECT_EQ(gUsuarioSistema, "antes");
    // Con el usuario y la clave escritos, Enter en la clave conecta.
    QTest::keyClicks(f.TxtUserId, QStringLiteral("ADMIN"));
    f.TxtUserPassword->setText(QStringLiteral("demo"));
    Tecla(f.TxtUserPassword, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(f.Aceptar);
    EXPECT_EQ(gUsuarioSistema, "ADMIN");
    EXPECT_EQ(gPasswordSistema, "demo");
}

TEST_F(Acceso, UnaTeclaEnLaListaMuestraLaConexion)
{
    DosConexiones();
    frmAcceso f;
    LlenarComoQuienLlama(f, QStringLiteral("OTRA"), QStringLiteral("otro"), QStringLiteral("ADMIN"),
                         QStringLiteral("demo"));
    // The space does not move the selection, it shows the current row. The arrow moves to the
    // second row and shows that one.
    Tecla(f.lstBases, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(f.TxtServidor->text(), "SRV01");
    EXPECT_EQ(f.TxtDbName->text(), "empresa");
    EXPECT_EQ(f.TxtUserId->text(), "");
    Tecla(f.lstBases, Qt::Key_Down);
    EXPECT_EQ(f.TxtServidor->text(), "sqlite");
}

TEST_F(Acceso, CancelarDejaAceptarFalsoComoLoLeeQuienLlama)
{
    // Leaves in place, under the form's object name, what to do when it is shown as modal; it has
    // to come before MostrarModal. The cast relies on that name belonging to a frmAcceso.
    Guion().RegistrarModal(QStringLiteral("frmAcceso"), [](QWidget* w) {
        static_cast<frmAcceso*>(w)->bcCancelar->click();
    });
    frmAcceso f;
    LlenarComoQuienLlama(f, QStringLiteral("DERVOLA"), QStringLiteral("sqlite"), QStringLiteral("ADMIN"),
                         QStringLiteral("demo"));
    ui::Interaction().MostrarModal(&f);
    EXPECT_FALSE(f.Aceptar);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(gUsuarioSistema, "");
    EXPECT_FALSE(QFile::exists(Archivo()));
}

TEST_F(Acceso, LaDireccionWebSeAbreMinimizada)
{
    frmAcceso f;
    // Only the release is sent, so the label must react to it without a previous press.
    QMouseEvent clic(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(f.Label8, &clic);
    ASSERT_EQ(Guion().LlamadasShell().size(), 1u);
    EXPECT_EQ(Guion().LlamadasShell().front().archivo, frmAcceso::DireccionWeb());
    // 6 is the Win32 value SW_MINIMIZE.
    EXPECT_EQ(Guion().LlamadasShell().front().mostrar, 6);
}

// ---- Acceso directo ----

// Argumentos de una línea Exec de un archivo .desktop, sin los escapes del valor y sin comillas.
QStringList ArgumentosExec(const QString& valor)
{
    // First pass: the escapes that a .desktop file applies to any text value. The quoting rules of
    // Exec come on top of them, so they are undone second. A backslash inside an argument is
    // therefore written four times: this pass leaves two, the next one leaves one.
    QString linea;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        // A backslash at the very end has nothing to escape, so it takes the other branch and is
        // kept.
        if (valor[i] == '\\' && i + 1 < valor.size()) {
            const QChar c = valor[++i];
            linea += c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c == 'r' ? QChar('\r') : c == 's' ? QChar(' ') : c;
        } else {
            linea += valor[i];
        }
    }
    QStringList argumentos;
    QString actual;
    bool citado = false;
    // Tells whether an argument has begun, which the text alone cannot: "" in quotes is an empty
    // argument and must be kept, while two blanks in a row must not create one.
    bool hay = false;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QChar c = linea[i];
        if (citado) {
            // Inside quotes a backslash makes the next character literal, so an escaped quote does
            // not close the argument.
            if (c == '\\' && i + 1 < linea.size()) {
                actual += linea[++i];
            } else if (c == '"') {
                citado = false;
            } else {
                actual += c;
            }
        } else if (c == '"') {
            // A quote opens a stretch without starting a new argument, so a"b c" is read as the
            // single argument ab c.
            citado = true;
            hay = true;
        } else if (c == ' ') {
            if (hay)
                argumentos << actual;
            actual.clear();
            hay = false;
        } else {
            // Fuera de comillas no debe quedar nada reservado.
            EXPECT_FALSE(QStringLiteral("\t\n\"'\\><~|&;$*?#()`").contains(c)) << "reservado sin comillas";
            actual += c;
            hay = true;
        }
    }
    // The last argument has no blank after it to close it.
    if (hay)
        argumentos << actual;
    // Exec writes a percent sign as two, because one alone begins a field code such as %f.
    for (QString& a : argumentos)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return argumentos;
}

QString Clave(const QString& contenido, const QString& clave)
{
    // The equals sign is part of the comparison, so asking for Name does not stop at a longer key
    // that starts the same. For "Type=Application" the result starts at position 5. A missing key
    // gives an empty text, and the caller's comparison fails.
    for (const QString& linea : contenido.split('\n'))
        if (linea.startsWith(clave + '='))
            return linea.mid(clave.size() + 1);
    return {};
}

// Moves the user's home to a temporary directory, so the shortcuts are created there and not on
// the real desktop.
class AccesoDirecto : public Acceso
{
protected:
    void SetUp() override
    {
        Acceso::SetUp();
        // Also notes whether the variable existed: qgetenv returns an empty value both for one
        // that is unset and for one that is set but empty.
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME"}) {
            m_anteriores.push_back({variable, qgetenv(variable), qEnvironmentVariableIsSet(variable)});
        }
        qputenv("HOME", QFile::encodeName(m_casa.path()));
        // The desktop folder can be redefined in user-dirs.dirs inside this directory. With an
        // empty one the default applies, Desktop under HOME, which is what Escritorio() returns.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_casa.filePath(QStringLiteral(".config"))));
    }

    void TearDown() override
    {
        for (const auto& [variable, valor, estaba] : m_anteriores) {
            if (estaba)
                qputenv(variable, valor);
            else
                qunsetenv(variable);
        }
        // The title is shared by the whole program and names the .desktop file. One test changes
        // it, so it is put back for those that expect DERVOLA.desktop.
        vb::App::SetTitle(QStringLiteral("DERVOLA"));
        Acceso::TearDown();
    }

    QString Escritorio() const { return m_casa.filePath(QStringLiteral("Desktop")); }

    QTemporaryDir m_casa;
    std::vector<std::tuple<const char*, QByteArray, bool>> m_anteriores;
};

TEST_F(AccesoDirecto, SeCreaUnaVezConLasClavesYSinLaContrasena)
{
    frmAcceso f;
    // Textos que en una línea de comandos sin comillas agregarían órdenes o argumentos.
    const QString servidor = QStringLiteral("srv\"; rm -rf ~ ; echo `id` $HOME %f \\ ");
    LlenarComoQuienLlama(f, QStringLiteral("DERVOLA"), servidor, QStringLiteral("ADMIN"), QStringLiteral("secreto"));
    // Queued before the click, because the box is shown and answered while click() is still
    // running.
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("Acceso directo creado correctamente en el escritorio."))
        .Estilo(ui::vbInformation)
        .Titulo(QStringLiteral("Acceso Directo"));
    f.CmdLineaComando->click();

    const QString ruta = QDir(Escritorio()).filePath(QStringLiteral("DERVOLA.desktop"));
    ASSERT_TRUE(QFile::exists(ruta));
    const QByteArray bytes = Contenido(ruta);
    const QString contenido = QString::fromUtf8(bytes);
    // Looks through the whole file, not just the command line, for the password typed in the form.
    EXPECT_FALSE(contenido.contains(QStringLiteral("secreto")));
    EXPECT_EQ(Clave(contenido, QStringLiteral("Type")), "Application");
    EXPECT_EQ(Clave(contenido, QStringLiteral("Name")), "DERVOLA");
    EXPECT_EQ(Clave(contenido, QStringLiteral("Icon")), QCoreApplication::applicationFilePath());

    // The server appears exactly as typed, with its quote, its semicolons and its final blank,
    // while the field for the password is left empty.
    const QString argumentos = QStringLiteral(" ; @server=") + servidor
        + QStringLiteral("; @dbname=DERVOLA; @usuario=ADMIN; @Password=; @ParametroAdicional=; kiro@ ; "
                         "@UsuarioLogeado = ; @Caja=;");
    // La carpeta del programa viaja con el programa; la línea de comandos es un solo argumento.
    EXPECT_EQ(ArgumentosExec(Clave(contenido, QStringLiteral("Exec"))),
              (QStringList{QStringLiteral("env"), QStringLiteral("DERVOLA_HOME=") + Programa(),
                           QCoreApplication::applicationFilePath(), argumentos}));
    EXPECT_TRUE(QFile::permissions(ruta).testFlag(QFileDevice::ExeOwner));

    // La segunda vez avisa y no cambia el archivo.
    f.TxtServidor->setText(QStringLiteral("otro"));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("El acceso directo ya existe."))
        .Estilo(ui::vbInformation)
        .Titulo(QStringLiteral("Acceso Directo"));
    f.CmdLineaComando->click();
    // The server was changed before the second click, so rewriting the file would have changed its
    // bytes.
    EXPECT_EQ(Contenido(ruta), bytes);
}

TEST_F(AccesoDirecto, CopiaLosCuadrosSinRecortarYVaciosQuedanVacios)
{
    // The blanks around the title do not reach the file name, "Mi Programa.desktop", whereas the
    // final blank of the server does stay in the command line.
    vb::App::SetTitle(QStringLiteral("  Mi Programa  "));
    frmAcceso f;
    f.TxtServidor->setText(QStringLiteral("srv "));
    // A value first and then an empty text, to make sure the box ends up showing its hint.
    f.TxtDbName->setText(QStringLiteral("x"));
    f.TxtDbName->setText(QString()); // queda la indicación
    f.TxtUserId->setText(QString());
    Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral("Acceso directo creado correctamente en el escritorio."));
    f.CmdLineaComando->click();
    const QString contenido =
        QString::fromUtf8(Contenido(QDir(Escritorio()).filePath(QStringLiteral("Mi Programa.desktop"))));
    const QStringList argumentos = ArgumentosExec(Clave(contenido, QStringLiteral("Exec")));
    // last() must not be called on an empty list, so the test stops here if Exec is missing.
    ASSERT_FALSE(argumentos.isEmpty());
    // Una indicación no es un valor: la base queda vacía.
    EXPECT_EQ(argumentos.last(), " ; @server=srv ; @dbname=; @usuario=; "
                                 "@Password=; @ParametroAdicional=; kiro@ ; @UsuarioLogeado = ; @Caja=;");
}

TEST_F(AccesoDirecto, SiNoSePuedeGrabarAvisaElErrorYNoAnunciaElAcceso)
{
    // Un archivo donde debería estar la carpeta del escritorio.
    QFile estorbo(Escritorio());
    // With a plain file under that name neither the folder nor the shortcut inside it can be
    // created.
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    frmAcceso f;
    // Just the beginning of the message is compared; what follows depends on the error reported.
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Contiene(QStringLiteral("Se ha producido un error: "))
        .Estilo(ui::vbCritical)
        .Titulo(QStringLiteral("Error"));
    f.CmdLineaComando->click();
    // A single box: the error is not followed by the message that announces the shortcut.
    EXPECT_EQ(Guion().Cajas().size(), 1u);
}

} // namespace

// Tab llega a la lista y a los botones (planos por el estilo común) y cada uno muestra que
// tiene el foco: un borde del color de resaltado que no tiene sin el foco.
TEST_F(Acceso, LaListaYLosBotonesMuestranElFocoDelTeclado)
{
    DosConexiones();
    frmAcceso f;
    f.show();
    QApplication::setActiveWindow(&f);
    // The Tab keys below go to the window, and the focus moves as expected only once it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.TxtUserId->setFocus();
    // Draws the control and reads a pixel of its left border, half way down, where neither text
    // nor a corner interferes.
    auto borde = [](QWidget* control) {
        const QImage imagen = control->grab().toImage();
        return imagen.pixelColor(0, imagen.height() / 2);
    };
    for (QWidget* control : std::initializer_list<QWidget*>{f.bcAceptar, f.bcCancelar, f.CmdRegistrar, f.lstBases}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Taken while another control has the focus; otherwise it would already have the highlight
        // colour and the last comparison would fail.
        const QColor sinFoco = borde(control);
        // Stops after 20 Tabs, so a control that the keyboard cannot reach ends in the ASSERT
        // below and not in an endless loop.
        for (int i = 0; i < 20 && QApplication::focusWidget() != control; ++i)
            QTest::keyClick(f.windowHandle(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control);
        const QColor resaltado = control->palette().color(QPalette::Highlight);
        EXPECT_EQ(borde(control), resaltado);
        EXPECT_NE(sinFoco, resaltado);
    }
}
