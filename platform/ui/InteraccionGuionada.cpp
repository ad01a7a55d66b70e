/*
 * Answers the program's boxes, dialogs and modal forms from a script prepared in advance, and
 * records what was requested. The test queues expectations in the order the boxes will appear;
 * each box builds a CajaMostrada and passes it to Consumir, which takes the first expectation,
 * compares them and supplies the answer. Modal forms are driven by actions registered by name
 * instead of by the queue. Anything outside the script is noted and thrown as
 * InteraccionInesperada, and Problemas joins those notes with the expectations nobody used.
 */
#include "platform/ui/InteraccionGuionada.h"
#include "platform/ui/EntradaRetenida.h"
#include "platform/ui/TecladoModal.h"

#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <stdexcept>

namespace ui {

namespace {

// Line breaks become the visible text \r and \n, so a description fits on one line and differences
// in line endings can be seen.
QString Visible(const QString& texto)
{
    QString resultado = texto;
    resultado.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    resultado.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + resultado + QLatin1Char('"');
}

QString NombreTipo(TipoCaja tipo)
{
    switch (tipo) {
    case TipoCaja::MsgBox:
        return QStringLiteral("MsgBox");
    case TipoCaja::InputBox:
        return QStringLiteral("InputBox");
    case TipoCaja::DialogoAbrir:
        return QStringLiteral("DialogoAbrir");
    case TipoCaja::DialogoGuardar:
        return QStringLiteral("DialogoGuardar");
    }
    return {};
}

QString NombreDeClase(const QWidget* formulario)
{
    const QString clase = QString::fromLatin1(formulario->metaObject()->className());
    // Keeps what follows the last "::", so "ui::FormX" becomes "FormX".
    return clase.section(QStringLiteral("::"), -1);
}

QString NombreDeFormulario(const QWidget* formulario)
{
    return formulario->objectName().isEmpty() ? NombreDeClase(formulario) : formulario->objectName();
}

} // namespace

// Message and input boxes show the effective title, the same one Consumir compares, so a failure
// message shows the value that was tested.
QString DescribirCaja(const CajaMostrada& caja)
{
    switch (caja.tipo) {
    case TipoCaja::MsgBox:
        return QStringLiteral("MsgBox(texto=%1, estilo=%2, titulo=%3)")
            .arg(Visible(caja.texto))
            .arg(caja.estilo)
            .arg(Visible(caja.tituloMostrado));
    case TipoCaja::InputBox:
        return QStringLiteral("InputBox(texto=%1, titulo=%2, predeterminado=%3)")
            .arg(Visible(caja.texto), Visible(caja.tituloMostrado), Visible(caja.predeterminado));
    case TipoCaja::DialogoAbrir:
    case TipoCaja::DialogoGuardar:
        return QStringLiteral("%1(titulo=%2, filtro=%3, carpeta=%4)")
            .arg(NombreTipo(caja.tipo), Visible(caja.titulo), Visible(caja.filtro), Visible(caja.carpeta));
    }
    return {};
}

// ---- CajaEsperada

CajaEsperada& CajaEsperada::Texto(const QString& texto)
{
    // A condition that was never set is not compared; setting an empty text is different, since it
    // demands an empty text.
    m_texto = texto;
    return *this;
}

CajaEsperada& CajaEsperada::Contiene(const QString& parte)
{
    m_contiene = parte;
    return *this;
}

CajaEsperada& CajaEsperada::Estilo(int estilo)
{
    // The whole number is compared, icon and default button included: expecting 4 does not accept
    // 36.
    m_estilo = estilo;
    return *this;
}

CajaEsperada& CajaEsperada::Titulo(const QString& titulo)
{
    // Compared with the title shown: for a message or input box opened without one, that is the
    // application title.
    m_titulo = titulo;
    return *this;
}

CajaEsperada& CajaEsperada::Predeterminado(const QString& texto)
{
    m_predeterminado = texto;
    return *this;
}

CajaEsperada& CajaEsperada::Filtro(const QString& filtroVb)
{
    m_filtro = filtroVb;
    return *this;
}

QString CajaEsperada::Describir() const
{
    QString resultado = NombreTipo(m_tipo) + QStringLiteral(" que responde ");
    resultado += m_tipo == TipoCaja::MsgBox ? QString::number(m_respuesta) : Visible(m_respuestaTexto);
    if (m_texto)
        resultado += QStringLiteral(", texto=") + Visible(*m_texto);
    if (m_contiene)
        resultado += QStringLiteral(", texto que contiene ") + Visible(*m_contiene);
    if (m_estilo)
        resultado += QStringLiteral(", estilo=") + QString::number(*m_estilo);
    if (m_titulo)
        resultado += QStringLiteral(", titulo=") + Visible(*m_titulo);
    if (m_predeterminado)
        resultado += QStringLiteral(", predeterminado=") + Visible(*m_predeterminado);
    if (m_filtro)
        resultado += QStringLiteral(", filtro=") + Visible(*m_filtro);
    return resultado;
}

// ---- InteraccionGuionada: guion

CajaEsperada& InteraccionGuionada::Encolar(TipoCaja tipo)
{
    CajaEsperada esperada;
    esperada.m_tipo = tipo;
    m_esperadas.push_back(esperada);
    // Returns the stored element, not the local copy, so conditions chained by the caller reach
    // the queue. The reference must not be used once the expectation is consumed or Limpiar is
    // called.
    return m_esperadas.back();
}

CajaEsperada& InteraccionGuionada::EsperarMsgBox(int respuesta)
{
    CajaEsperada& esperada = Encolar(TipoCaja::MsgBox);
    // Whether the box has this button can't be checked yet, because its style is known only when
    // it is shown; Consumir does it.
    esperada.m_respuesta = respuesta;
    return esperada;
}

CajaEsperada& InteraccionGuionada::EsperarInputBox(const QString& respuesta)
{
    CajaEsperada& esperada = Encolar(TipoCaja::InputBox);
    esperada.m_respuestaTexto = respuesta;
    return esperada;
}

CajaEsperada& InteraccionGuionada::EsperarDialogoAbrir(const QString& ruta)
{
    CajaEsperada& esperada = Encolar(TipoCaja::DialogoAbrir);
    esperada.m_respuestaTexto = ruta;
    return esperada;
}

CajaEsperada& InteraccionGuionada::EsperarDialogoGuardar(const QString& ruta)
{
    CajaEsperada& esperada = Encolar(TipoCaja::DialogoGuardar);
    esperada.m_respuestaTexto = ruta;
    return esperada;
}

void InteraccionGuionada::RegistrarModal(const QString& nombre, AccionModal accion)
{
    // MostrarModal does not remove the action, so one registration serves repeated showings until
    // Limpiar.
    m_accionesModales.insert(nombre, std::move(accion));
}

void InteraccionGuionada::EncolarResultadoShell(long resultado)
{
    // Results are used up in order, one per AbrirConShell call; with none left, the call returns
    // ShellCorrecto.
    m_resultadosShell.push_back(resultado);
}

QStringList InteraccionGuionada::Pendientes() const
{
    QStringList pendientes;
    for (const CajaEsperada& esperada : m_esperadas)
        pendientes << QStringLiteral("Se esperaba y no se mostró: ") + esperada.Describir();
    return pendientes;
}

QStringList InteraccionGuionada::Problemas() const
{
    // Boxes that failed come first, then expectations still queued. Neither list is emptied by
    // asking.
    return m_inesperadas + Pendientes();
}

void InteraccionGuionada::Limpiar()
{
    m_esperadas.clear();
    m_cajas.clear();
    m_inesperadas.clear();
    m_accionesModales.clear();
    m_modales.clear();
    m_mostrados.clear();
    m_resultadosShell.clear();
    m_shell.clear();
    m_programas.clear();
    m_esperas.clear();
    // The task counter is not reset, so identifiers keep growing after a cleanup.
    m_doEvents = 0;
    m_portapapeles.clear();
}

void InteraccionGuionada::Inesperada(const QString& descripcion)
{
    // Noted before throwing: if the code under test catches the exception, Problemas still reports
    // it.
    m_inesperadas << descripcion;
    throw InteraccionInesperada(descripcion);
}

CajaEsperada InteraccionGuionada::Consumir(const CajaMostrada& caja)
{
    // Inesperada always throws, so front() is never reached with an empty queue.
    if (m_esperadas.empty())
        Inesperada(QStringLiteral("Caja no esperada: ") + DescribirCaja(caja));

    // Copied before pop_front destroys the original. It is removed even if the comparison then
    // fails, so a mismatched expectation is not reported again as pending.
    const CajaEsperada esperada = m_esperadas.front();
    m_esperadas.pop_front();

    // Differences are gathered instead of stopping at the first, so one message tells them all.
    QStringList diferencias;
    if (esperada.m_tipo != caja.tipo)
        diferencias << QStringLiteral("otro tipo de caja");
    if (esperada.m_texto && *esperada.m_texto != caja.texto)
        diferencias << QStringLiteral("otro texto");
    if (esperada.m_contiene && !caja.texto.contains(*esperada.m_contiene))
        diferencias << QStringLiteral("el texto no contiene lo esperado");
    if (esperada.m_estilo && *esperada.m_estilo != caja.estilo)
        diferencias << QStringLiteral("otro estilo");
    if (esperada.m_titulo && *esperada.m_titulo != caja.tituloMostrado)
        diferencias << QStringLiteral("otro título");
    if (esperada.m_predeterminado && *esperada.m_predeterminado != caja.predeterminado)
        diferencias << QStringLiteral("otro valor predeterminado");
    if (esperada.m_filtro && *esperada.m_filtro != caja.filtro)
        diferencias << QStringLiteral("otro filtro");
    // Answering vbOK (1) to a vbYesNo box fails, since it only offers 6 and 7. With different box
    // types this check is skipped: the answer number only matters for MsgBox.
    if (esperada.m_tipo == TipoCaja::MsgBox && caja.tipo == TipoCaja::MsgBox
        && !RespuestasDeEstilo(caja.estilo).contains(esperada.m_respuesta))
        diferencias << QStringLiteral("la caja no tiene el botón de la respuesta");

    if (!diferencias.isEmpty())
        Inesperada(QStringLiteral("Caja distinta de la esperada (%1): se mostró %2; se esperaba %3")
                       .arg(diferencias.join(QStringLiteral(", ")), DescribirCaja(caja), esperada.Describir()));
    return esperada;
}

// ---- InteraccionGuionada: servicio

int InteraccionGuionada::MsgBox(const QString& texto, int estilo, const QString& titulo)
{
    CajaMostrada caja;
    caja.tipo = TipoCaja::MsgBox;
    caja.texto = texto;
    caja.estilo = estilo;
    caja.titulo = titulo;
    caja.tituloMostrado = TituloEfectivo(titulo);
    // Consumir may throw, so the box is stored only after being answered: m_cajas holds no
    // rejected boxes.
    caja.respuesta = Consumir(caja).m_respuesta;
    m_cajas.push_back(caja);
    return caja.respuesta;
}

QString InteraccionGuionada::InputBox(const QString& texto, const QString& titulo, const QString& predeterminado)
{
    CajaMostrada caja;
    caja.tipo = TipoCaja::InputBox;
    caja.texto = texto;
    caja.titulo = titulo;
    caja.tituloMostrado = TituloEfectivo(titulo);
    caja.predeterminado = predeterminado;
    caja.respuestaTexto = Consumir(caja).m_respuestaTexto;
    m_cajas.push_back(caja);
    return caja.respuestaTexto;
}

QString InteraccionGuionada::DialogoAbrir(const QString& titulo, const QString& filtro,
                                          const QString& carpetaInicial, int indiceFiltro)
{
    CajaMostrada caja;
    caja.tipo = TipoCaja::DialogoAbrir;
    caja.titulo = titulo;
    // Dialog titles stay as requested; an empty one is not replaced by the application title.
    caja.tituloMostrado = titulo;
    caja.filtro = filtro;
    caja.carpeta = carpetaInicial;
    // Recorded for the test to inspect; Consumir does not compare the filter index or the initial
    // folder.
    caja.indiceFiltro = indiceFiltro;
    caja.respuestaTexto = Consumir(caja).m_respuestaTexto;
    m_cajas.push_back(caja);
    return caja.respuestaTexto;
}

QString InteraccionGuionada::DialogoGuardar(const QString& titulo, const QString& filtro,
                                            const QString& carpetaInicial, const QString& nombreInicial,
                                            int indiceFiltro)
{
    CajaMostrada caja;
    caja.tipo = TipoCaja::DialogoGuardar;
    caja.titulo = titulo;
    caja.tituloMostrado = titulo;
    caja.filtro = filtro;
    caja.carpeta = carpetaInicial;
    // The proposed name is also only recorded, without being part of the comparison.
    caja.nombreInicial = nombreInicial;
    caja.indiceFiltro = indiceFiltro;
    caja.respuestaTexto = Consumir(caja).m_respuestaTexto;
    m_cajas.push_back(caja);
    return caja.respuestaTexto;
}

void InteraccionGuionada::MostrarModal(QWidget* formulario)
{
    if (!formulario)
        return;
    const QString nombre = NombreDeFormulario(formulario);
    // Noted before looking for the action, so a form without one also appears in m_modales.
    m_modales << nombre;

    const QString clase = QString::fromLatin1(formulario->metaObject()->className());
    // The object name wins over the class, and the full class name over the short one, so an
    // action can target one particular form among several of its class.
    const QStringList claves = {formulario->objectName(), clase, NombreDeClase(formulario)};
    AccionModal accion;
    for (const QString& clave : claves) {
        if (!clave.isEmpty() && m_accionesModales.contains(clave)) {
            accion = m_accionesModales.value(clave);
            break;
        }
    }
    // Throws before the form is shown or its modality is touched.
    if (!accion)
        Inesperada(QStringLiteral("Formulario modal sin acción registrada: ") + nombre);

    // The action may delete the form; the guarded pointer then becomes null and the steps after it
    // are skipped.
    QPointer<QWidget> vigilado(formulario);
    // Qt applies modality only to windows, so an embedded widget is made one first.
    if (!formulario->isWindow())
        formulario->setWindowFlag(Qt::Window, true);
    // Set before show(), because Qt ignores a modality change on a window already visible until it
    // is hidden and shown again.
    formulario->setWindowModality(Qt::ApplicationModal);
    // Lives until the method ends, also when the action throws.
    TecladoModal teclado(formulario);
    formulario->show();
    // No event loop waits here: the action plays the user and must leave the form hidden or
    // deleted before returning.
    accion(formulario);
    if (vigilado && vigilado->isVisible()) {
        // Hidden and made non-modal before throwing; otherwise the form would go on blocking the
        // other windows after the failure.
        vigilado->hide();
        vigilado->setWindowModality(Qt::NonModal);
        Inesperada(QStringLiteral("El formulario modal sigue a la vista después de su acción: ") + nombre);
    }
    if (vigilado)
        vigilado->setWindowModality(Qt::NonModal);
}

void InteraccionGuionada::Mostrar(QWidget* formulario)
{
    if (!formulario)
        return;
    m_mostrados << NombreDeFormulario(formulario);
    Interaccion::Mostrar(formulario);
}

long InteraccionGuionada::AbrirConShell(const QString& verbo, const QString& archivo, const QString& parametros,
                                        const QString& carpeta, int mostrar)
{
    long resultado = ShellCorrecto;
    if (!m_resultadosShell.empty()) {
        resultado = m_resultadosShell.front();
        m_resultadosShell.pop_front();
    }
    // Nothing is opened: the call is stored together with the result it was given.
    m_shell.push_back({verbo, archivo, parametros, carpeta, mostrar, resultado});
    return resultado;
}

long InteraccionGuionada::IniciarPrograma(const QString& ruta, const QString& lineaComandos, int estiloVentana)
{
    // The program is looked for on the real disk, so it must exist even though it is never
    // started.
    LlamadaPrograma llamada{ruta, ResolverPrograma(ruta), lineaComandos, estiloVentana, 0};
    if (llamada.rutaResuelta.isEmpty()) {
        // The failed attempt is recorded too, with an empty resolved path and task 0, before
        // raising the error.
        m_programas.push_back(llamada);
        throw vb::VbError::Estandar(vb::vbErrArchivoNoEncontrado);
    }
    llamada.tarea = m_proximaTarea++;
    m_programas.push_back(llamada);
    return llamada.tarea;
}

void InteraccionGuionada::DoEvents()
{
    ++m_doEvents;
    // Events are really processed here, unlike the scripted boxes, so pending Qt work does
    // advance.
    AtenderEventosPendientes();
}

void InteraccionGuionada::Esperar(int milisegundos)
{
    // Returns at once: the requested time is noted, not waited.
    m_esperas.push_back(milisegundos);
}

InteraccionGuionada& Guion()
{
    // With nothing installed, Interaction() creates the Qt service, so the cast fails and this
    // throws; the scripted one has to be installed first.
    auto* guion = dynamic_cast<InteraccionGuionada*>(&Interaction());
    if (!guion)
        throw std::logic_error("La interacción instalada no es la guionada");
    return *guion;
}

} // namespace ui
