/*
 * Turns VB-style requests for message boxes, modal forms, file dialogs, the clipboard and program
 * launches into Qt calls, and hands back VB answer numbers or strings. Boxes and dialogs are built
 * on the stack over the active window and block until they are answered; cancelling an input or
 * file dialog gives an empty string. A launch request passes through ordered tests (Edge name,
 * address, folder, executable, document) and the first match decides what gets opened.
 * AbrirConShell reports failure through its return code, while IniciarPrograma throws a VbError.
 * The class declares no fields, so calls leave no state behind in it.
 */
#include "platform/ui/InteraccionQt.h"

#include "platform/ui/EntradaRetenida.h"
#include "platform/ui/TecladoModal.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QStyle>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace ui {

namespace {

// Programa que el escritorio asocia al tipo del archivo, como lo busca xdg-open: el tipo de
// "xdg-mime query filetype" y su programa de "xdg-mime query default" (vacío: ninguno).
// nullopt cuando no se puede saber (sin xdg-mime o si falla).
std::optional<QString> ProgramaAsociado(const QString& ruta)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return std::nullopt;
    auto consultar = [&](const QStringList& argumentos) -> std::optional<QString> {
        QProcess proceso;
        proceso.start(xdgMime, argumentos);
        // Also false when the process could not start. After a timeout of five seconds the process
        // is killed and waited for, so that the QProcess is not destroyed while its child still
        // runs.
        if (!proceso.waitForFinished(5000)) {
            proceso.kill();
            proceso.waitForFinished();
            return std::nullopt;
        }
        if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(proceso.readAllStandardOutput()).trimmed();
    };
    const std::optional<QString> tipo = consultar({QStringLiteral("query"), QStringLiteral("filetype"), ruta});
    // Without a type there is nothing to ask about, so the answer is "unknown" and not "no
    // program": the caller refuses to open a file just in the second case.
    if (!tipo || tipo->isEmpty())
        return std::nullopt;
    // The type may carry parameters, which are cut off: "text/plain; charset=utf-8" is looked up
    // as "text/plain".
    return consultar({QStringLiteral("query"), QStringLiteral("default"), tipo->section(u';', 0, 0).trimmed()});
}

// En VB un CR solo también corta la línea.
QString TextoDeCaja(const QString& texto)
{
    QString resultado = texto;
    // The pairs go first. If lone CRs were replaced before them, "a\r\nb" would become two line
    // breaks instead of one.
    resultado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    resultado.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return resultado;
}

QString TextoDeBoton(int respuesta)
{
    switch (respuesta) {
    case vbOK:
        return QStringLiteral("Aceptar");
    case vbCancel:
        return QStringLiteral("Cancelar");
    case vbAbort:
        return QStringLiteral("Abortar");
    case vbRetry:
        return QStringLiteral("Reintentar");
    case vbIgnore:
        return QStringLiteral("Ignorar");
    case vbYes:
        return QStringLiteral("Sí");
    case vbNo:
        return QStringLiteral("No");
    default:
        return {};
    }
}

// A style without one of the four icon values shows no icon.
QMessageBox::Icon IconoDeCaja(int estilo)
{
    switch (IconoDeEstilo(estilo)) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Ancho que pide el título de una ventana: el gestor de ventanas lo dibuja en negrita con la
// letra de los títulos del escritorio, centrado entre su ícono a un lado y sus tres botones
// (minimizar, maximizar, cerrar) al otro, y lo corta si la ventana es más angosta.
int AnchoDelTitulo(const QWidget& ventana, const QString& titulo)
{
    // The desktop may report no larger title font than the window's own, so the window's size is
    // used as the minimum; bold is applied afterwards because it widens the text to be measured.
    QFont negrita = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    if (negrita.pointSizeF() < ventana.font().pointSizeF())
        negrita.setPointSizeF(ventana.font().pointSizeF());
    negrita.setBold(true);
    const int boton = ventana.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &ventana);
    // The title is centred, so the room of three buttons is reserved on both sides. With a title
    // bar 24 pixels high that is 2 * 3 * 24 = 144 pixels besides the text.
    return QFontMetrics(negrita).horizontalAdvance(titulo) + 2 * 3 * boton;
}

// Parent for new boxes. An open modal window goes first, so that the box appears above the window
// that is blocking the others. The result may be null, and then the box has no parent.
QWidget* VentanaActiva()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Termina el lazo local cuando el formulario se oculta (minimizarlo no cuenta).
class ObservadorOcultar : public QObject
{
public:
    explicit ObservadorOcultar(QEventLoop& lazo) : m_lazo(lazo) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Hide events sent by the window system, such as those of minimizing, are spontaneous;
        // those caused by hide() or close() are not. The event is passed on, so the form still
        // handles it.
        if (evento->type() == QEvent::Hide && !evento->spontaneous())
            m_lazo.quit();
        return QObject::eventFilter(objeto, evento);
    }

private:
    // Held by reference: the loop must be declared before the observer so that it outlives it.
    QEventLoop& m_lazo;
};

bool EsDireccion(const QString& texto)
{
    // At least two characters are required before the colon, so a drive letter is not taken for a
    // scheme: "mailto:x" matches and "C:\x" does not.
    static const QRegularExpression esquema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    return esquema.match(texto).hasMatch();
}

bool EsEdge(const QString& texto)
{
    // Cuts at the last slash and then at the last backslash, so both Unix and Windows paths are
    // reduced to the file name: "C:\Edge\msedge.exe" gives "msedge.exe".
    const QString nombre = texto.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    return nombre.compare(QLatin1String("msedge"), Qt::CaseInsensitive) == 0
        || nombre.compare(QLatin1String("msedge.exe"), Qt::CaseInsensitive) == 0;
}

bool EsEjecutable(const QFileInfo& info)
{
    // The execute permission alone does not decide, since some file systems give it to every file.
    // An "informe.pdf" that has it fails the suffix test below and is opened as a document.
    if (!info.isFile() || !info.isExecutable())
        return false;
    // The empty string accepts names without an extension, the usual form of a Unix program.
    static const QStringList sufijos = {QString(), QStringLiteral("exe"), QStringLiteral("sh"),
                                        QStringLiteral("appimage"), QStringLiteral("bin"), QStringLiteral("run")};
    return sufijos.contains(info.suffix().toLower());
}

void PrepararDialogoArchivo(QFileDialog& dialogo, const QString& filtro, const QString& carpetaInicial,
                            int indiceFiltro)
{
    const QString filtroQt = FiltroVbAQt(filtro);
    if (!filtroQt.isEmpty()) {
        const QStringList filtros = filtroQt.split(QStringLiteral(";;"));
        dialogo.setNameFilters(filtros);
        // The index counts from 1 as in VB: 2 picks filtros.at(1). An index outside the list
        // leaves the dialog's own choice.
        if (indiceFiltro >= 1 && indiceFiltro <= filtros.size())
            dialogo.selectNameFilter(filtros.at(indiceFiltro - 1));
    }
    if (!carpetaInicial.isEmpty())
        dialogo.setDirectory(carpetaInicial);
}

} // namespace

QString NavegadorChromium()
{
    // The order is the preference: the first name found in the PATH wins, and the Edge builds come
    // before the other browsers.
    static const char* const candidatos[] = {"microsoft-edge", "microsoft-edge-stable", "chromium",
                                             "chromium-browser", "google-chrome", "google-chrome-stable",
                                             "brave-browser"};
    for (const char* candidato : candidatos) {
        const QString ruta = QStandardPaths::findExecutable(QString::fromLatin1(candidato));
        if (!ruta.isEmpty())
            return ruta;
    }
    return {};
}

int InteraccionQt::MsgBox(const QString& texto, int estilo, const QString& titulo)
{
    QMessageBox caja(VentanaActiva());
    caja.setWindowTitle(TituloEfectivo(titulo));
    // Keeps Qt from reading text that contains tags as HTML; it is shown literally.
    caja.setTextFormat(Qt::PlainText);
    caja.setText(TextoDeCaja(texto));
    caja.setIcon(IconoDeCaja(estilo));

    // Todos con el mismo papel: conservan el orden de VB y Esc solo cierra
    // donde VB lo permite.
    QHash<QAbstractButton*, int> respuestas;
    QList<QPushButton*> botones;
    for (int respuesta : RespuestasDeEstilo(estilo)) {
        QPushButton* boton = caja.addButton(TextoDeBoton(respuesta), QMessageBox::ActionRole);
        respuestas.insert(boton, respuesta);
        botones << boton;
    }
    // VB stores the default button in steps of 256, so 256 >> 8 = 1 points to the second button,
    // counting from 0. A position beyond the last button falls back to the first.
    const int predeterminado = PredeterminadoDeEstilo(estilo) >> 8;
    caja.setDefaultButton(botones.value(predeterminado < botones.size() ? predeterminado : 0));
    const int escape = RespuestaEscape(estilo);
    // Esc and the window's close button answer with the button whose value RespuestaEscape gives.
    // If no button has that value, none is assigned here.
    for (QPushButton* boton : botones) {
        if (respuestas.value(boton) == escape)
            caja.setEscapeButton(boton);
    }

    // La caja toma el ancho de su contenido: uno mínimo, a lo ancho de todas sus columnas, la
    // hace tan ancha como su título.
    if (auto* grilla = qobject_cast<QGridLayout*>(caja.layout())) {
        // The spacer lies inside the margins, so they are subtracted from the width wanted for the
        // whole box; the result never goes below zero.
        const int margenes = grilla->contentsMargins().left() + grilla->contentsMargins().right();
        // Takes a new row under the existing ones and has no height, so it widens the box without
        // moving its contents. The layout becomes owner of the spacer.
        grilla->addItem(new QSpacerItem(std::max(0, AnchoDelTitulo(caja, caja.windowTitle()) - margenes), 0,
                                        QSizePolicy::Minimum, QSizePolicy::Fixed),
                        grilla->rowCount(), 0, 1, grilla->columnCount());
    }

    caja.exec();
    // Maps the pressed button back to its VB number, since the result of exec() is not a VB value
    // for custom buttons.
    if (QAbstractButton* pulsado = caja.clickedButton(); pulsado && respuestas.contains(pulsado))
        return respuestas.value(pulsado);
    // Reached when the box closed without one of its buttons. With no escape answer the first
    // button's value is returned, which relies on RespuestasDeEstilo giving at least one button.
    return escape != 0 ? escape : respuestas.value(botones.first());
}

QString InteraccionQt::InputBox(const QString& texto, const QString& titulo, const QString& predeterminado)
{
    QInputDialog dialogo(VentanaActiva());
    dialogo.setInputMode(QInputDialog::TextInput);
    dialogo.setWindowTitle(TituloEfectivo(titulo));
    dialogo.setLabelText(TextoDeCaja(texto));
    dialogo.setTextValue(predeterminado);
    dialogo.setOkButtonText(QStringLiteral("Aceptar"));
    dialogo.setCancelButtonText(QStringLiteral("Cancelar"));
    // Cancelling returns an empty string, so a caller that tests for emptiness cannot tell it from
    // accepting an empty field, as with VB's InputBox.
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.textValue();
}

// Shows the form and returns once it is hidden or destroyed. A QDialog runs its own loop; another
// widget gets a local event loop that ObservadorOcultar ends. Both ways block the application's
// other windows meanwhile.
void InteraccionQt::MostrarModal(QWidget* formulario)
{
    if (!formulario)
        return;
    // Modality has effect on windows, so an embedded widget is first turned into one.
    if (!formulario->isWindow())
        formulario->setWindowFlag(Qt::Window, true);
    // Lives until the method returns, and so covers both the dialog path and the local loop.
    TecladoModal teclado(formulario);
    // Lo que se escribe mientras el formulario se carga es suyo.
    AperturaDeCaja apertura(formulario);
    // Lo que ya llegó detrás de la tecla que lo abre se retiene antes de mostrarlo (mostrado, la
    // ventana de atrás queda bloqueada y se perdería): se le entrega cuando tiene el foco.
    AtenderEventosPendientes();
    if (auto* dialogo = qobject_cast<QDialog*>(formulario)) {
        dialogo->setWindowModality(Qt::ApplicationModal);
        dialogo->exec();
        return;
    }

    // The form's own code may delete it while it is open; this pointer then becomes null and the
    // steps after the loop are skipped.
    QPointer<QWidget> vigilado(formulario);
    QEventLoop lazo;
    ObservadorOcultar observador(lazo);
    formulario->installEventFilter(&observador);
    // A form deleted while open must end the loop too, or this call would never return.
    QObject::connect(formulario, &QObject::destroyed, &lazo, &QEventLoop::quit);
    formulario->setWindowModality(Qt::ApplicationModal);
    formulario->show();
    formulario->raise();
    formulario->activateWindow();
    // Showing the form runs its code, which may already have hidden or deleted it. The quit would
    // then have come before the loop started and been lost, leaving exec() waiting forever.
    if (vigilado && vigilado->isVisible())
        lazo.exec(QEventLoop::DialogExec);
    if (vigilado) {
        vigilado->removeEventFilter(&observador);
        // Un Show posterior sin modalidad no debe quedar modal.
        if (!vigilado->isVisible())
            vigilado->setWindowModality(Qt::NonModal);
    }
}

QString InteraccionQt::DialogoAbrir(const QString& titulo, const QString& filtro, const QString& carpetaInicial,
                                    int indiceFiltro)
{
    QFileDialog dialogo(VentanaActiva(), titulo);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    PrepararDialogoArchivo(dialogo, filtro, carpetaInicial, indiceFiltro);
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string if the list is empty, where an index would be out of range.
    return dialogo.selectedFiles().value(0);
}

QString InteraccionQt::DialogoGuardar(const QString& titulo, const QString& filtro, const QString& carpetaInicial,
                                      const QString& nombreInicial, int indiceFiltro)
{
    QFileDialog dialogo(VentanaActiva(), titulo);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // Accepts a name that does not exist yet, as saving a new file needs.
    dialogo.setFileMode(QFileDialog::AnyFile);
    PrepararDialogoArchivo(dialogo, filtro, carpetaInicial, indiceFiltro);
    // Done after the folder has been set, so that a name without a path is placed in that folder.
    if (!nombreInicial.isEmpty())
        dialogo.selectFile(nombreInicial);
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.selectedFiles().value(0);
}

QString InteraccionQt::LeerPortapapeles()
{
    return QGuiApplication::clipboard()->text();
}

QImage InteraccionQt::LeerImagenPortapapeles()
{
    return QGuiApplication::clipboard()->image();
}

void InteraccionQt::EscribirPortapapeles(const QString& texto)
{
    QGuiApplication::clipboard()->setText(texto);
}

// Returns ShellCorrecto or the code of the failure, and does not wait for what it opens. The order
// of the tests matters: an address must be recognized before the text is treated as a path, and a
// folder before looking for a program.
long InteraccionQt::AbrirConShell(const QString& verbo, const QString& archivo, const QString& parametros,
                                  const QString& carpeta, int mostrar)
{
    QString objetivo = archivo.trimmed();
    // Como ShellExecute: una ruta entre comillas dobles se toma sin ellas.
    if (objetivo.size() >= 2 && objetivo.startsWith(QLatin1Char('"')) && objetivo.endsWith(QLatin1Char('"')))
        objetivo = objetivo.mid(1, objetivo.size() - 2).trimmed();
    if (objetivo.isEmpty())
        return ShellArchivoNoEncontrado;

    if (EsEdge(objetivo)) {
        const QString navegador = NavegadorChromium();
        if (navegador.isEmpty())
            return ShellArchivoNoEncontrado;
        // The parameters are split at spaces outside double quotes: --new-window "a b" becomes two
        // arguments, the second one being a b.
        return QProcess::startDetached(navegador, QProcess::splitCommand(parametros)) ? ShellCorrecto
                                                                                        : ShellAccesoDenegado;
    }

    if (EsDireccion(objetivo))
        return QDesktopServices::openUrl(QUrl(objetivo)) ? ShellCorrecto : ShellSinAsociacion;

    QString ruta = objetivo;
    // A relative path counts from the given folder, not from the process's current one:
    // "doc/a.pdf" with "/datos" becomes "/datos/doc/a.pdf".
    if (QFileInfo(ruta).isRelative() && !carpeta.isEmpty())
        ruta = QDir(carpeta).filePath(ruta);

    const QFileInfo comoCarpeta(ruta);
    if (comoCarpeta.isDir())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(comoCarpeta.absoluteFilePath())) ? ShellCorrecto
                                                                                              : ShellSinAsociacion;

    const QString hallado = ResolverPrograma(ruta);
    if (hallado.isEmpty()) {
        // Tells a missing folder from a missing file: "/datos/x/a.pdf" gives ShellRutaNoEncontrada
        // if "/datos/x" does not exist, and ShellArchivoNoEncontrado if it does.
        if (ruta.contains(QLatin1Char('/')) && !QFileInfo(ruta).dir().exists())
            return ShellRutaNoEncontrada;
        return ShellArchivoNoEncontrado;
    }

    const QFileInfo info(hallado);
    if (EsEjecutable(info)) {
        // The program is started detached, so it goes on running after this object and the
        // application are gone.
        QProcess proceso;
        proceso.setProgram(info.absoluteFilePath());
        if (!parametros.isEmpty())
            proceso.setArguments({parametros});
        if (!carpeta.isEmpty())
            proceso.setWorkingDirectory(carpeta);
        return proceso.startDetached() ? ShellCorrecto : ShellAccesoDenegado;
    }
    // Sin programa asociado xdg-open no abre nada y no lo dice.
    if (const std::optional<QString> programa = ProgramaAsociado(info.absoluteFilePath()); programa && programa->isEmpty())
        return ShellSinAsociacion;
    // Also reached when the association could not be determined; the desktop then decides.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? ShellCorrecto
                                                                                  : ShellSinAsociacion;
}

// Starts the program without waiting and returns its process identifier as the VB task number.
// Failures are thrown: one error when the program is not found, another when it is found but does
// not start.
long InteraccionQt::IniciarPrograma(const QString& ruta, const QString& lineaComandos, int estiloVentana)
{
    const QString programa = ResolverPrograma(ruta);
    if (programa.isEmpty())
        throw vb::VbError::Estandar(vb::vbErrArchivoNoEncontrado);
    QProcess proceso;
    proceso.setProgram(QFileInfo(programa).absoluteFilePath());
    // An empty command line passes no argument at all, rather than one empty argument.
    if (!lineaComandos.isEmpty())
        proceso.setArguments({lineaComandos});
    qint64 identificador = 0;
    if (!proceso.startDetached(&identificador))
        throw vb::VbError::Estandar(vb::vbErrLlamadaNoValida);
    return static_cast<long>(identificador);
}

void InteraccionQt::Esperar(int milisegundos)
{
    // Zero or a negative value returns at once; converted to unsigned, a negative one would become
    // an enormous wait. The sleep blocks the thread, so no events are handled meanwhile.
    if (milisegundos > 0)
        QThread::msleep(static_cast<unsigned long>(milisegundos));
}

} // namespace ui
