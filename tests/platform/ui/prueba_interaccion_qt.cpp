// La interacción con ventanas de Qt, sin pantalla: cada caja se contesta
// desde un temporizador mientras corre su propio lazo.
#include "tests/Soporte.h"
#include "platform/ui/InteraccionQt.h"
#include "platform/vb/VbError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>

using namespace ui;

namespace {

// Busca la ventana modal de tipo T y le aplica la acción; reintenta hasta que aparezca (hasta un
// minuto: en una máquina cargada un diálogo de archivos tarda segundos en mostrarse). Actúa
// recién dentro del bucle de la ventana: aceptada mientras se muestra, antes de que su exec
// arranque el bucle, quedaría oculta y el exec esperando para siempre.
template <typename T>
void AlAparecer(std::function<void(T*)> accion, int intentos = 6000, int nivel = -1)
{
    // The level is taken only on the first call, before the box opens its own loop, and retries
    // pass it on. Taking it again in a retry that already runs inside the box would raise the
    // threshold, and the action would never run.
    if (nivel < 0)
        nivel = QThread::currentThread()->loopLevel();
    // Attempts are 10 ms apart, so 6000 of them make the minute. The lambda copies its values
    // because it runs after this function has returned. What accion itself captures by reference
    // must stay alive until the box closes.
    QTimer::singleShot(10, [accion, intentos, nivel] {
        // A higher level means that a nested loop is running. If the test starts at level 0, the
        // exec of the box raises it to 1, and only then is it valid to close it.
        if (QThread::currentThread()->loopLevel() > nivel) {
            for (QWidget* ventana : QApplication::topLevelWidgets()) {
                // The list of top-level windows also includes hidden ones and other types. The
                // first visible one of type T gets the action, and the return keeps it from being
                // retried.
                if (auto* buscada = qobject_cast<T*>(ventana); buscada && buscada->isVisible()) {
                    accion(buscada);
                    return;
                }
            }
        }
        if (intentos > 0)
            AlAparecer<T>(accion, intentos - 1, nivel);
    });
}

// Keeps the order in which the box returns its buttons, since the tests compare the whole list.
QStringList TextosDeBotones(QMessageBox* caja)
{
    QStringList textos;
    for (QAbstractButton* boton : caja->buttons())
        textos << boton->text();
    return textos;
}

// The text has to match exactly, and an accelerator ampersand would count as part of it. Returns
// null if no button matches.
QAbstractButton* BotonConTexto(QMessageBox* caja, const QString& texto)
{
    for (QAbstractButton* boton : caja->buttons()) {
        if (boton->text() == texto)
            return boton;
    }
    return nullptr;
}

// The event goes straight to the window and sendEvent does not return until it is handled, so the
// caller can check on the next line whether the window closed.
void PulsarEscape(QWidget* ventana)
{
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(ventana, &tecla);
}

// Waits for a program running in another process, which the test cannot join. The existence of the
// file is not enough, as it may be half written: the final FIN line shows that the output is
// complete. It gives up after ten seconds.
bool EsperarArchivo(const QString& ruta)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 10000) {
        QFile archivo(ruta);
        if (archivo.open(QIODevice::ReadOnly) && archivo.readAll().endsWith("FIN\n"))
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

TEST(InteraccionQt, CajaDeMensajeConBotonesIconoYTituloDeVb)
{
    // Each case joins the call, what the user should see and what the user does. An empty pulsar
    // means Esc, since the boxes are otherwise answered by button text.
    struct Caso {
        int estilo;
        QString titulo;
        QStringList botones;
        QString predeterminado;
        QMessageBox::Icon icono;
        QString pulsar;  // vacío: Esc
        int respuesta;
    };
    // Without a default button in the style, the first button is the default. The two cases
    // answered with Esc show its two outcomes: OK when it is the only button, and Cancel when
    // there is one.
    const Caso casos[] = {
        {vbYesNo + vbQuestion + vbDefaultButton2, "ATENCIÓN", {"Sí", "No"}, "No", QMessageBox::Question, "No", vbNo},
        {18, "", {"Abortar", "Reintentar", "Ignorar"}, "Abortar", QMessageBox::Critical, "Ignorar", vbIgnore},
        {vbOKOnly + vbInformation, "Aviso", {"Aceptar"}, "Aceptar", QMessageBox::Information, "", vbOK},
        {vbRetryCancel + vbExclamation, "Aviso", {"Reintentar", "Cancelar"}, "Reintentar", QMessageBox::Warning, "",
         vbCancel},
        {vbYesNoCancel + vbDefaultButton3, "Aviso", {"Sí", "No", "Cancelar"}, "Cancelar", QMessageBox::NoIcon, "Sí",
         vbYes},
    };
    InteraccionQt qt;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.estilo);
        QStringList botones;
        QString predeterminado, titulo, texto;
        QMessageBox::Icon icono = QMessageBox::NoIcon;
        // MsgBox blocks until the box closes, so the answer is scheduled before the call. The
        // callback only copies what it sees, and the checks are made once MsgBox has returned.
        AlAparecer<QMessageBox>([&](QMessageBox* caja) {
            botones = TextosDeBotones(caja);
            // If there is no default button, the text stays empty and the comparison fails,
            // instead of dereferencing a null pointer.
            predeterminado = caja->defaultButton() ? caja->defaultButton()->text() : QString();
            titulo = caja->windowTitle();
            texto = caja->text();
            icono = caja->icon();
            // If the expected button is missing, done(0) closes the box anyway: the case fails in
            // the checks below instead of leaving the exec waiting.
            if (caso.pulsar.isEmpty())
                PulsarEscape(caja);
            else if (QAbstractButton* boton = BotonConTexto(caja, caso.pulsar))
                boton->click();
            else
                caja->done(0);
        });
        // The text mixes a lone \r with \r\n on purpose: each must become a single \n, with no
        // blank line between the second and the third.
        EXPECT_EQ(qt.MsgBox("Primera\rSegunda\r\nTercera", caso.estilo, caso.titulo), caso.respuesta);
        EXPECT_EQ(botones, caso.botones);
        EXPECT_EQ(predeterminado, caso.predeterminado);
        EXPECT_EQ(icono, caso.icono);
        EXPECT_EQ(titulo, caso.titulo.isEmpty() ? QString("DERVOLA") : caso.titulo);
        EXPECT_EQ(texto, "Primera\nSegunda\nTercera");
    }
}

// Un gestor de ventanas dibuja el título en negrita junto a su ícono y sus tres botones
// (minimizar, maximizar, cerrar): una caja angosta con un título largo no lo deja cortar.
TEST(InteraccionQt, CajaTanAnchaComoSuTitulo)
{
    struct Caso {
        QString texto;
        QString titulo;
    };
    const Caso casos[] = {
        {"El archivo no existe", "Aviso al Usuario"},
        {"No", "Aviso al Operador"},
        {"Se ha grabado correctamente", "Ha ocurrido un error en la rutina de grabacion de articulos"},
    };
    InteraccionQt qt;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.titulo.toStdString());
        int ancho = 0;
        int necesario = 0;
        AlAparecer<QMessageBox>([&](QMessageBox* caja) {
            QFont negrita = caja->font();
            negrita.setBold(true);
            // The icon and the three buttons are counted as squares as tall as the title bar: with
            // a bar of 24 pixels they add 96 to the width of the title.
            const int botonesDelMarco = 4 * caja->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, caja);
            // Measured inside the callback, with the font and style of the box itself, because
            // they may differ from those of the application.
            necesario = QFontMetrics(negrita).horizontalAdvance(caso.titulo) + botonesDelMarco;
            ancho = caja->width();
            caja->done(0);
        });
        qt.MsgBox(caso.texto, vbInformation, caso.titulo);
        // Both widths start at 0, so if the callback did not run the next comparison would hold as
        // 0 >= 0; this check rules that out.
        EXPECT_GT(necesario, 0);
        EXPECT_GE(ancho, necesario);
    }
    // Un texto largo sigue mandando: la caja no se achica por un título corto.
    int ancho = 0;
    AlAparecer<QMessageBox>([&](QMessageBox* caja) {
        ancho = caja->width();
        caja->done(0);
    });
    const QString largo = QStringLiteral("No se ha podido consultar el EAN en el webservice, ha ocurrido el error");
    qt.MsgBox(largo, vbInformation, "T");
    // The box also has margins and an icon, so it must be wider than its text measured on a single
    // line.
    EXPECT_GT(ancho, QFontMetrics(QApplication::font()).horizontalAdvance(largo));
}

// A Yes/No box has no answer for Esc, so the key must leave it open. The test then answers Yes so
// that the exec can end.
TEST(InteraccionQt, EscNoCierraUnaCajaSiNoNo)
{
    InteraccionQt qt;
    bool sigueAbierta = false;
    AlAparecer<QMessageBox>([&](QMessageBox* caja) {
        PulsarEscape(caja);
        sigueAbierta = caja->isVisible();
        BotonConTexto(caja, "Sí")->click();
    });
    EXPECT_EQ(qt.MsgBox("¿Seguro?", vbYesNo, "T"), vbYes);
    EXPECT_TRUE(sigueAbierta);
}

TEST(InteraccionQt, CajaDeEntrada)
{
    InteraccionQt qt;
    QString predeterminado, titulo;
    AlAparecer<QInputDialog>([&](QInputDialog* dialogo) {
        predeterminado = dialogo->textValue();
        titulo = dialogo->windowTitle();
        // The default value is read before it is overwritten, because the dialog has only one text
        // value.
        dialogo->setTextValue("42");
        dialogo->accept();
    });
    EXPECT_EQ(qt.InputBox("Ingrese la Cantidad del Articulo...", "Carga de Datos", "0,00"), "42");
    EXPECT_EQ(predeterminado, "0,00");
    EXPECT_EQ(titulo, "Carga de Datos");

    AlAparecer<QInputDialog>([](QInputDialog* dialogo) {
        // The text is changed before cancelling to show that cancelling discards it: the result is
        // "", neither what was typed nor the default "y".
        dialogo->setTextValue("no cuenta");
        dialogo->reject();
    });
    EXPECT_EQ(qt.InputBox("x", "", "y"), "");
}

// A modal can end in three ways, and in each of them MostrarModal has to return: the form is
// hidden, it is deleted, or the dialog is accepted.
TEST(InteraccionQt, ModalVuelveAlOcultarse)
{
    InteraccionQt qt;
    QWidget formulario;
    bool eraModal = false;
    // MostrarModal does not return while the form is visible, so what the user does is scheduled
    // beforehand and runs inside its loop.
    QTimer::singleShot(10, [&] {
        eraModal = QApplication::activeModalWidget() == &formulario;
        formulario.hide();
    });
    qt.MostrarModal(&formulario);
    EXPECT_TRUE(eraModal);
    EXPECT_FALSE(formulario.isVisible());
    EXPECT_EQ(formulario.windowModality(), Qt::NonModal);

    // The form is deleted while MostrarModal is still running, which is why it is created with
    // new. The call must notice and return without using it again.
    auto* descargado = new QWidget;
    QTimer::singleShot(10, [descargado] { delete descargado; });
    qt.MostrarModal(descargado);

    QDialog dialogo;
    QTimer::singleShot(10, [&] { dialogo.accept(); });
    qt.MostrarModal(&dialogo);
    // Showing the dialog through MostrarModal does not lose its result, so the caller can still
    // tell accepting from cancelling.
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

TEST(InteraccionQt, DialogoAbrirConFiltroDeVb)
{
    QTemporaryDir temporal;
    ASSERT_TRUE(temporal.isValid());
    // The extension is in capitals and so is the VB pattern. The file has to exist for the open
    // dialog to accept it.
    const QString ruta = temporal.filePath("Base.MDB");
    {
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    }
    InteraccionQt qt;
    QStringList filtros;
    QString filtroElegido, titulo;
    AlAparecer<QFileDialog>([&](QFileDialog* dialogo) {
        filtros = dialogo->nameFilters();
        filtroElegido = dialogo->selectedNameFilter();
        titulo = dialogo->windowTitle();
        dialogo->selectFile(ruta);
        // Con el foco ya en el nombre (según cuándo llega), selectFile no lo escribe.
        if (auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nombre->setText(ruta);
        // accept is protected in QFileDialog but public in QDialog. The cast only allows the call:
        // as it is virtual, the version of the file dialog still runs.
        static_cast<QDialog*>(dialogo)->accept();
    });
    EXPECT_EQ(qt.DialogoAbrir("Buscar Base de Datos", "Access|*.MDB|Todos|*.*", temporal.path(), 2), ruta);
    EXPECT_EQ(filtros, (QStringList{"Access (*.MDB *.mdb)", "Todos (*.*)"}));
    EXPECT_EQ(filtroElegido, "Todos (*.*)");
    EXPECT_EQ(titulo, "Buscar Base de Datos");

    // Cancelling gives an empty path even though the call proposed a file name.
    AlAparecer<QFileDialog>([](QFileDialog* dialogo) { static_cast<QDialog*>(dialogo)->reject(); });
    EXPECT_EQ(qt.DialogoGuardar("Guardar", "Excel|*.xlsx", temporal.path(), "ventas.xlsx", 1), "");
}

TEST(InteraccionQt, PortapapelesYDoEvents)
{
    InteraccionQt qt;
    qt.EscribirPortapapeles("SELECT * FROM V_TA_SCRIPT");
    EXPECT_EQ(qt.LeerPortapapeles(), "SELECT * FROM V_TA_SCRIPT");

    bool atendido = false;
    // The call stays in the queue until events are processed, so the flag changes only if DoEvents
    // attends them.
    QMetaObject::invokeMethod(qApp, [&] { atendido = true; }, Qt::QueuedConnection);
    qt.DoEvents();
    EXPECT_TRUE(atendido);
}

TEST(InteraccionQt, ShellInformaLoQueNoExiste)
{
    QTemporaryDir temporal;
    ASSERT_TRUE(temporal.isValid());
    InteraccionQt qt;
    // A name made only of blanks counts as a file that does not exist.
    EXPECT_EQ(qt.AbrirConShell("open", "   ", "", "", 1), ShellArchivoNoEncontrado);
    EXPECT_EQ(qt.AbrirConShell("open", temporal.filePath("no.rpt"), "", "", 1), ShellArchivoNoEncontrado);
    // Here the folder is missing as well, and that has its own code: a missing file in an existing
    // folder gives ShellArchivoNoEncontrado, as in the line above.
    EXPECT_EQ(qt.AbrirConShell("open", temporal.filePath("falta/no.rpt"), "", "", 1), ShellRutaNoEncontrada);
    try {
        // Starting a missing program does not return a code as AbrirConShell does: it throws VB
        // error 53.
        qt.IniciarPrograma(temporal.filePath("NOESTA.EXE"), "x", 1);
        ADD_FAILURE() << "no lanzó";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.Number(), 53);
    }
}

// Un documento cuyo tipo no tiene programa en el escritorio (xdg-mime no da ninguno) no se
// abre y lo dice, en lugar de dar éxito sin abrir nada.
TEST(InteraccionQt, ShellSinProgramaAsociado)
{
    QTemporaryDir temporal;
    ASSERT_TRUE(temporal.isValid());
    // A script takes the place of xdg-mime, so the result does not depend on the programs
    // associated on the machine that runs the test.
    const QString xdgMime = temporal.filePath("xdg-mime");
    {
        QFile guion(xdgMime);
        ASSERT_TRUE(guion.open(QIODevice::WriteOnly));
        // The script notes its arguments in consultas.txt, next to itself. It answers the query
        // for the file type, adding a charset, and prints nothing for the default program, which
        // means there is none.
        guion.write("#!/bin/sh\n"
                    "echo \"$@\" >> \"$(dirname \"$0\")/consultas.txt\"\n"
                    "if [ \"$2\" = filetype ]; then echo 'application/json; charset=utf-8'; fi\n");
        // Without the execute permission the script could not be run as a program.
        guion.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString reporte = temporal.filePath("ventas.rpt");
    {
        QFile f(reporte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{}\n");
    }
    // The temporary folder goes first so that the script is found before the real xdg-mime; the
    // system folders stay because the script itself calls dirname.
    VariableTemporal path("PATH", QFile::encodeName(temporal.path()) + ":/usr/bin:/bin");
    InteraccionQt qt;
    EXPECT_EQ(qt.AbrirConShell("open", reporte, "", "", 6), ShellSinAsociacion);
    QFile consultas(temporal.filePath("consultas.txt"));
    ASSERT_TRUE(consultas.open(QIODevice::ReadOnly));
    // The order and text of both queries matter: first the type of the file, then the program for
    // that type, asked for without the "; charset=utf-8" that came in the answer.
    EXPECT_EQ(consultas.readAll(), "query filetype " + QFile::encodeName(reporte) + "\nquery default application/json\n");
}

// El programa recibe la línea de comandos entera como un solo argumento.
TEST(InteraccionQt, ProgramaRecibeLaLineaComoUnArgumento)
{
    QTemporaryDir temporal;
    ASSERT_TRUE(temporal.isValid());
    const QString programa = temporal.filePath("hermano");
    {
        // The block closes the file before it is run: until then, what was written could still be
        // in the buffer.
        QFile guion(programa);
        ASSERT_TRUE(guion.open(QIODevice::WriteOnly));
        // The script writes how many arguments it received, the first one and FIN, which is what
        // EsperarArchivo looks for. The output name comes from SALIDA, so it does not alter the
        // arguments being tested.
        guion.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" FIN > \"$(dirname \"$0\")/$SALIDA\"\n");
        guion.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // It starts with a blank and has others inside, even in a value ("DB 1"). Split at the blanks
    // it would give several arguments; the test requires one, identical to the original.
    const QByteArray linea = " ; @server=SRV01; @dbname=DB 1; kiro@ ; @UsuarioLogeado = ADMIN;";
    InteraccionQt qt;

    // The program inherits this variable when it starts, so it is set before each launch. Each
    // launch uses a different file, so that an earlier output is not taken for the new one.
    qputenv("SALIDA", "por_programa.txt");
    // HERMANO.EXE does not exist with that name: the search ignores case and the .EXE extension
    // and finds hermano.
    EXPECT_GT(qt.IniciarPrograma(temporal.filePath("HERMANO.EXE"), QString::fromUtf8(linea), 1), 0);
    ASSERT_TRUE(EsperarArchivo(temporal.filePath("por_programa.txt")));
    QFile salida(temporal.filePath("por_programa.txt"));
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_EQ(salida.readAll(), "1\n" + linea + "\nFIN\n");

    qputenv("SALIDA", "por_shell.txt");
    // The name has no path and is found in the folder passed in the call. The parameters also
    // arrive as one argument, in spite of their blank.
    EXPECT_EQ(qt.AbrirConShell("open", "hermano", "--app=http://localhost/x y", temporal.path(), 1), ShellCorrecto);
    ASSERT_TRUE(EsperarArchivo(temporal.filePath("por_shell.txt")));
    QFile salidaShell(temporal.filePath("por_shell.txt"));
    ASSERT_TRUE(salidaShell.open(QIODevice::ReadOnly));
    EXPECT_EQ(salidaShell.readAll(), "1\n--app=http://localhost/x y\nFIN\n");

    // Una ruta con blancos llega entre comillas dobles, como la arma quien abre un documento.
    ASSERT_TRUE(QFile::copy(programa, temporal.filePath("mi hermano")));
    qputenv("SALIDA", "por_comillas.txt");
    // The quotes only delimit the path and are not part of the name: the file found is "mi
    // hermano", and "z" is its only argument.
    EXPECT_EQ(qt.AbrirConShell("open", "\"" + temporal.filePath("mi hermano") + "\"", "z", "", 1), ShellCorrecto);
    ASSERT_TRUE(EsperarArchivo(temporal.filePath("por_comillas.txt")));
    QFile salidaComillas(temporal.filePath("por_comillas.txt"));
    ASSERT_TRUE(salidaComillas.open(QIODevice::ReadOnly));
    EXPECT_EQ(salidaComillas.readAll(), "1\nz\nFIN\n");
    // The environment belongs to the whole process, so the variable is removed to keep it from
    // programs started later.
    qunsetenv("SALIDA");
}

namespace {

// Formulario con un botón antes que sus cuadros, un cuadro de texto, una lista y sus
// botones Aceptar (predeterminado) y Cancelar (Cancel); anota el botón pulsado y se oculta.
class FormularioConBotones : public QWidget
{
public:
    FormularioConBotones()
    {
        setObjectName("FormularioConBotones");
        auto* disposicion = new QVBoxLayout(this);
        // The buttons are created before the text box, and Qt takes the tab order from the order
        // of creation. A plain window would therefore give the first focus to a button, which lets
        // the tests see that MostrarModal chooses cuadro.
        for (QPushButton** b : {&nuevo, &aceptar, &cancelar})
            *b = new QPushButton(this);
        nuevo->setText("N&uevo");
        cuadro = new QLineEdit(this);
        lista = new QListWidget(this);
        lista->addItems({"uno", "dos"});
        aceptar->setText("&Aceptar");
        aceptar->setDefault(true);
        cancelar->setText("&Cancelar");
        // QPushButton has no Cancel property: this adds a dynamic one, and it is the mark that
        // tells MostrarModal which button Esc presses.
        cancelar->setProperty("Cancel", true);
        // The layout decides only where each control is seen; it does not change the tab order
        // given by creation.
        for (QWidget* w : std::initializer_list<QWidget*>{nuevo, cuadro, lista, aceptar, cancelar})
            disposicion->addWidget(w);
        // b is captured by value because it changes with each turn of the loop; by reference, the
        // slots would use a variable that no longer exists.
        for (QPushButton* b : {nuevo, aceptar, cancelar})
            connect(b, &QPushButton::clicked, this, [this, b] {
                // The text keeps its ampersand, so the cases expect "&Cancelar" and not
                // "Cancelar".
                pulsado = b->text();
                // Hiding the form is what makes MostrarModal return.
                hide();
            });
    }
    QPushButton* nuevo;
    QLineEdit* cuadro;
    QListWidget* lista;
    QPushButton* aceptar;
    QPushButton* cancelar;
    // Stays empty while no button has been pressed, so a key that does nothing can be told from
    // one that presses a button.
    QString pulsado;
};

} // namespace

TEST(InteraccionQt, ModalConElTecladoComoUnDialogo)
{
    struct Caso {
        const char* foco;  // control al que el usuario lleva el foco antes de la tecla ("": el primero)
        Qt::Key tecla;
        QString pulsado;
    };
    // Esc presses Cancelar wherever the focus is. Enter presses the default button from the text
    // box or the list, but with the focus on another button it presses that one: on nuevo it gives
    // "N&uevo" and not "&Aceptar". Both Enter keys, main and keypad, are tried.
    const Caso casos[] = {
        {"", Qt::Key_Escape, "&Cancelar"},  {"", Qt::Key_Return, "&Aceptar"},
        {"lista", Qt::Key_Escape, "&Cancelar"}, {"lista", Qt::Key_Enter, "&Aceptar"},
        {"nuevo", Qt::Key_Escape, "&Cancelar"}, {"nuevo", Qt::Key_Return, "N&uevo"},
        {"aceptar", Qt::Key_Escape, "&Cancelar"},
    };
    InteraccionQt qt;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.foco) + " " + std::to_string(caso.tecla));
        // A new form for each case, because the previous one was left hidden, with its focus moved
        // and its pulsado filled in.
        FormularioConBotones f;
        QWidget* primerFoco = nullptr;
        QTimer::singleShot(10, [&] {
            // Until the window is active there is no reliable focus to read, and the key might not
            // reach the control.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
            // Noted before the case moves the focus, since it checks the initial choice of
            // MostrarModal in every case.
            primerFoco = QApplication::focusWidget();
            const QString foco = QString::fromLatin1(caso.foco);
            if (foco == "lista")
                QTest::mouseClick(f.lista->viewport(), Qt::LeftButton, {}, f.lista->visualItemRect(f.lista->item(1)).center());
            else if (foco == "nuevo")
                f.nuevo->setFocus(Qt::TabFocusReason);
            else if (foco == "aceptar")
                f.aceptar->setFocus(Qt::TabFocusReason);
            // The key goes to the native window and not to a control, so Qt delivers it to
            // whichever has the focus, as with a real keyboard.
            QTest::keyClick(f.windowHandle(), caso.tecla);
            // If the key closed nothing, the form is hidden by hand: the case fails, but
            // MostrarModal returns and the test does not hang.
            if (f.isVisible()) {
                ADD_FAILURE() << "la tecla no cerró el formulario";
                f.hide();
            }
        });
        qt.MostrarModal(&f);
        EXPECT_EQ(primerFoco, f.cuadro);
        EXPECT_EQ(f.pulsado, caso.pulsado);
    }
}

TEST(InteraccionQt, ModalRespetaElPrimerFocoQueEligeElFormulario)
{
    InteraccionQt qt;
    FormularioConBotones f;
    // Asked for before the form is shown: the window remembers it, and MostrarModal must not
    // replace it with cuadro, its usual choice.
    f.lista->setFocus();
    QWidget* primerFoco = nullptr;
    QTimer::singleShot(10, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        primerFoco = QApplication::focusWidget();
        f.hide();
    });
    qt.MostrarModal(&f);
    EXPECT_EQ(primerFoco, f.lista);

    // También el control que hace de foco del formulario.
    FormularioConBotones conProxy;
    // Here no control asks for the focus directly; the form names the list as its proxy, and that
    // also counts as having chosen.
    conProxy.setFocusProxy(conProxy.lista);
    primerFoco = nullptr;
    QTimer::singleShot(10, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&conProxy));
        primerFoco = QApplication::focusWidget();
        conProxy.hide();
    });
    qt.MostrarModal(&conProxy);
    EXPECT_EQ(primerFoco, conProxy.lista);

    // Sin cuadros ni listas, el foco queda donde Qt lo pone; Esc sin botón Cancel no cierra.
    QWidget solo;
    // Its only control is a button without the Cancel mark, so there is neither a box to focus nor
    // a button for Esc to press.
    new QPushButton("Hoy", &solo);
    bool sigueAbierto = false;
    QTimer::singleShot(10, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&solo));
        QTest::keyClick(solo.windowHandle(), Qt::Key_Escape);
        // Noted before hiding the form, which is what ends the modal here; afterwards it would be
        // false in any case.
        sigueAbierto = solo.isVisible();
        solo.hide();
    });
    qt.MostrarModal(&solo);
    EXPECT_TRUE(sigueAbierto);
}
