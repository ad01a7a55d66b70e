/*
 * Builds the code-search control and runs what surrounds the search: layout, key routing, the
 * connection with its settings, the error box and the delivery of the code. Keys reach eventFilter
 * before the child that has the focus; it calls the handlers, and the text change that follows
 * searches at once or, for keys typed in the window, through a timer. ObtieneCodigo writes codigo
 * first and then emits CodigoObtenido. The connection string must be assigned before
 * AbrirConexion, which sets Conectado and reads the two flags that disable searching.
 */
#include "codesearch/BusquedaCodigo.h"

#include "codesearch/FilaBusqueda.h"
#include "platform/ado/CadenaConexion.h"
#include "platform/ado/Command.h"
#include "platform/ado/Constantes.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/TeclasVb.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QApplication>
#include <QDate>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTimer>

namespace codesearch {

namespace {

constexpr long kBlanco = 0xFFFFFF;

// Dibujos de las tres imágenes (cualquier dibujo del tamaño diseñado sirve).
QPixmap Dibujo(char cual)
{
    QPixmap p(26, 26);
    // A new pixmap has undefined pixels, so it is made transparent before anything is drawn on it.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (cual) {
    case 'v':
        g.setPen(QPen(QColor(0, 140, 0), 4));
        g.drawPolyline(QPolygonF({QPointF(4, 14), QPointF(10, 21), QPointF(22, 5)}));
        break;
    case '+':
        g.setPen(QPen(QColor(0, 0, 200), 4));
        g.drawLine(13, 3, 13, 23);
        g.drawLine(3, 13, 23, 13);
        break;
    default:
        g.setPen(QPen(QColor(200, 0, 0), 4));
        g.drawLine(5, 5, 21, 21);
        g.drawLine(21, 5, 5, 21);
        break;
    }
    return p;
}

// Código de carácter (KeyAscii) de un evento; -1 si la tecla no da carácter.
int CodigoCaracter(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    default: break;
    }
    // Accepts exactly one UTF-16 unit from 32 up, except 127. The letter a gives 97, while an
    // arrow key (no text) or Ctrl+A (control character 1) gives -1 and causes no KeyPress.
    const QString t = e->text();
    if (t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127)
        return t.at(0).unicode();
    return -1;
}

} // namespace

// The click counts on release and only if the pointer is still over the image, so dragging off it
// before letting go cancels the click.
void ImagenClic::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (rect().contains(e->position().toPoint()))
        Q_EMIT Click();
}

// The base handler is not called because by default it treats the second press as an ordinary
// press, which would make the button react again.
void BotonDia::mouseDoubleClickEvent(QMouseEvent*)
{
    Q_EMIT DobleClic();
}

// The order matters: the layout code run by a resize uses the text box, the list, the images and
// Calendar, so all of them must exist before the control gets its size.
BusquedaCodigo::BusquedaCodigo(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("BusquedaCodigo"));
    CrearControles();
    CrearCalendario();
    resize(ui::TwipsAPixeles(3930), ui::TwipsAPixeles(3780));
    UserControl_Initialize();
}

BusquedaCodigo::~BusquedaCodigo() = default;

void BusquedaCodigo::CrearControles()
{
    setAutoFillBackground(true);

    TxtBusqueda = new QLineEdit(this);
    TxtBusqueda->setObjectName(QStringLiteral("TxtBusqueda"));
    TxtBusqueda->setGeometry(ui::RectTwips(0, 0, 3045, 285));
    QFont letra(QStringLiteral("Arial Rounded MT Bold"));
    letra.setPointSizeF(8.25);
    TxtBusqueda->setFont(letra);
    TxtBusqueda->setProperty("Tag", QString());

    LstBusqueda = new QListWidget(this);
    LstBusqueda->setObjectName(QStringLiteral("LstBusqueda"));
    LstBusqueda->setGeometry(ui::RectTwips(30, 280, 3885, 1590));
    // Leaves the list with no current row, which TextoLista reports as an empty text.
    LstBusqueda->setCurrentIndex(QModelIndex());
    // setItemDelegate does not take ownership, so the list is also given as the parent and deletes
    // the delegate with itself.
    LstBusqueda->setItemDelegate(new FilaBusqueda(LstBusqueda));

    // The pointer comes in by reference so that the member itself receives the new image.
    auto imagen = [this](ImagenClic*& img, const char* nombre, char dibujo, QRect r) {
        img = new ImagenClic(this);
        img->setObjectName(QString::fromLatin1(nombre));
        img->setScaledContents(true);
        img->setPixmap(Dibujo(dibujo));
        img->setGeometry(r);
    };
    imagen(IMGOK, "IMGOK", 'v', ui::RectTwips(3160, 10, 200, 200));
    imagen(imgMas, "imgMas", '+', ui::RectTwips(3435, 0, 195, 195));
    imagen(ImgX, "ImgX", 'x', ui::RectTwips(3660, 10, 195, 195));

    m_busquedaTecleada = new QTimer(this);
    m_busquedaTecleada->setSingleShot(true);
    m_busquedaTecleada->setInterval(0);
    connect(m_busquedaTecleada, &QTimer::timeout, this, [this] { TxtBusqueda_Change(); });

    // Reacciones directas: cada una corre entera dentro del paso que la provoca, salvo la
    // búsqueda de lo tecleado, que espera a las teclas que ya están en camino.
    connect(TxtBusqueda, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (texto == m_textoAnterior)
            return;
        m_textoAnterior = texto;
        if (m_tecleando) {
            // Both texts are updated now although the search waits, so whoever reads them in
            // between sees what the box holds.
            Buscar = texto;
            CodigoNoConfirmado = texto;
            m_busquedaTecleada->start();
            return;
        }
        // A change made by code searches immediately. Any search still waiting is dropped first,
        // since it would repeat this one on the next turn of the event loop.
        m_busquedaTecleada->stop();
        TxtBusqueda_Change();
    }, Qt::DirectConnection);
    connect(LstBusqueda, &QListWidget::currentRowChanged, this, [this](int fila) {
        // Row -1 means that there is no current row, for example after the list is emptied, and
        // must not count as a click.
        if (fila >= 0)
            LstBusqueda_Click();
    }, Qt::DirectConnection);
    connect(LstBusqueda, &QListWidget::itemDoubleClicked, this, [this] { LstBusqueda_DblClick(); },
            Qt::DirectConnection);
    connect(IMGOK, &ImagenClic::Click, this, &BusquedaCodigo::IMGOK_Click, Qt::DirectConnection);
    connect(imgMas, &ImagenClic::Click, this, &BusquedaCodigo::imgMas_Click, Qt::DirectConnection);
    connect(ImgX, &ImagenClic::Click, this, &BusquedaCodigo::ImgX_Click, Qt::DirectConnection);

    TxtBusqueda->installEventFilter(this);
    LstBusqueda->installEventFilter(this);
}

kirovex2::Funciones& BusquedaCodigo::Util()
{
    if (!m_funciones)
        m_funciones = std::make_unique<kirovex2::Funciones>();
    return *m_funciones;
}

// Creates the object without opening it. AbrirConexion does the opening, so a caller can receive a
// closed connection here.
ado::Connection& BusquedaCodigo::ConexionCreada()
{
    if (!Conexion)
        Conexion = ado::Connection::Crear();
    return *Conexion;
}

// ---------------------------------------------------------------- aspecto y medidas

void BusquedaCodigo::EstiloPlano()
{
    vb::EjecutarSinErrores({
        [&] { ui::EstablecerBackColor(this, kBlanco); },
        [&] {
            ui::EstablecerAppearance(TxtBusqueda, 0);
            ui::EstablecerBorderStyle(TxtBusqueda, 0);
            TxtBusqueda->setFrame(false);
            ui::EstablecerBackColor(TxtBusqueda, kBlanco);
            ui::EstablecerForeColor(TxtBusqueda, 0);
        },
    });
}

void BusquedaCodigo::UserControl_Initialize()
{
    EstiloPlano();
}

void BusquedaCodigo::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    UserControl_Resize();
}

void BusquedaCodigo::UserControl_Resize()
{
    // In date mode the resize() below can raise another resize event that comes back here. The
    // flag cuts that recursion short.
    if (m_enResize)
        return;
    m_enResize = true;
    auto tw = [](int pixeles) { return ui::PixelesATwips(pixeles); };
    auto px = [](double twips) { return ui::TwipsAPixeles(twips); };
    vb::EjecutarSinErrores({
        [&] { EstiloPlano(); },
        [&] {
            // In date mode the control takes its size from its content: as wide as the calendar
            // and as high as the text box plus the calendar. In any other mode the list takes the
            // calendar's place.
            if (TxtBusqueda->property("Tag").toString().compare(QLatin1String("Fecha"), Qt::CaseInsensitive) == 0) {
                resize(Calendar->width(), TxtBusqueda->height() + Calendar->height());
                LstBusqueda->hide();
            } else {
                Calendar->hide();
                LstBusqueda->show();
            }
        },
        [&] {
            // The box gets what the three images and 100 twips of margin leave free. With a
            // control of 3930 twips and images of 200, 195 and 195 that is 3930 - 690 = 3240,
            // before rounding to pixels.
            const double ancho = tw(width()) - (tw(ImgX->width()) + tw(imgMas->width()) + tw(IMGOK->width()) + 100);
            TxtBusqueda->resize(px(ancho), TxtBusqueda->height());
        },
        [&] {
            // Each image is placed from the edge of the one before it, so this step needs the new
            // width of the box and must keep this order. With a box 3240 wide at 0, the images
            // start at 3250, 3460 and 3665.
            IMGOK->move(px(tw(TxtBusqueda->x()) + tw(TxtBusqueda->width()) + 10), IMGOK->y());
            imgMas->move(px(tw(IMGOK->x()) + tw(IMGOK->width()) + 10), imgMas->y());
            ImgX->move(px(tw(imgMas->x()) + tw(imgMas->width()) + 10), ImgX->y());
        },
        [&] {
            LstBusqueda->setGeometry(px(20), px(tw(TxtBusqueda->y()) + tw(TxtBusqueda->height()) + 20),
                                     px(tw(width()) - 40), height());
        },
    });
    m_enResize = false;
}

// ---------------------------------------------------------------- teclas

// El control ve cada tecla antes que el control hijo que tiene el foco (vista previa) y no la
// cambia: después la recibe el hijo.
bool BusquedaCodigo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Two codes are taken from the same event: the key code, which every key press passes to
        // the KeyDown handlers, and the character, which feeds KeyPress only when the key produces
        // one.
        const int codigoTecla = ui::CodigoTeclaVb(tecla);
        const int caracter = CodigoCaracter(tecla);
        // Enter y flecha abajo leen la lista: primero la de lo último tecleado.
        if (objeto == TxtBusqueda && (codigoTecla == 13 || codigoTecla == 40))
            BuscarPendiente();
        // Runs before the box's own handlers and before m_tecleando is set, so the text cleared by
        // Escape counts as a change made by code and does not wait for the timer.
        UserControl_KeyDown(codigoTecla);
        if (objeto == TxtBusqueda) {
            TxtBusqueda_KeyDown(codigoTecla);
            if (caracter >= 0) {
                short ascii = short(caracter);
                // The handler receives the character by reference and can set it to 0 to reject
                // it. Returning true then keeps the key from reaching the box.
                TxtBusqueda_KeyPress(ascii);
                if (ascii == 0)
                    return true;
            }
            if (tecla->spontaneous()) {
                // Una tecla de la ventana: el cambio que cause busca cuando lleguen las que esperan.
                const QScopedValueRollback<bool> tecleando(m_tecleando, true);
                // Calling event() directly skips the event filters, so this does not re-enter the
                // function. True is returned afterwards because the box has already handled the
                // key, and letting it through would insert the character twice.
                TxtBusqueda->event(evento);
                return true;
            }
        } else if (objeto == LstBusqueda) {
            if (caracter >= 0) {
                short ascii = short(caracter);
                LstBusqueda_KeyPress(ascii);
            }
        } else if (auto* boton = qobject_cast<BotonDia*>(objeto)) {
            if (caracter >= 0) {
                short ascii = short(caracter);
                OptDia_KeyPress(boton->property("Index").toInt(), ascii);
            }
        }
        return false;
    }
    if (evento->type() == QEvent::KeyRelease && objeto == LstBusqueda) {
        LstBusqueda_KeyUp(ui::CodigoTeclaVb(static_cast<QKeyEvent*>(evento)));
        return false;
    }
    if (objeto == TxtBusqueda && evento->type() == QEvent::FocusIn) {
        // Primero el cuadro toma el foco a su manera; después se ubica el cursor.
        TxtBusqueda->event(evento);
        TxtBusqueda_GotFocus();
        return true;
    }
    if (objeto == TxtBusqueda && evento->type() == QEvent::MouseButtonPress) {
        // The box places its cursor for the press first, so the handler works on the final
        // position. Returning true avoids handling the same press again.
        TxtBusqueda->event(evento);
        TxtBusqueda_MouseDown();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void BusquedaCodigo::BuscarPendiente()
{
    if (!m_busquedaTecleada->isActive())
        return;
    // Stopped before searching so that the timer does not run the same search a second time.
    m_busquedaTecleada->stop();
    TxtBusqueda_Change();
}

// Escape empties the box and reports an empty code. The box is cleared first because
// ObtieneCodigo(true) reads the code from it.
void BusquedaCodigo::UserControl_KeyDown(int KeyCode)
{
    if (KeyCode != 27)
        return;
    vb::EjecutarSinErrores({
        [&] { TxtBusqueda->setText(QString()); },
        [&] { Buscar.clear(); },
        [&] { ObtieneCodigo(true); },
    });
}

// ---------------------------------------------------------------- conexión y ajustes

QString BusquedaCodigo::BaseDeLaCadena(const QString& cadena)
{
    // For "Server=srv;Database=ventas;UID=u" the word is found at 12 regardless of case. The rest
    // is cut after its first semicolon to "Database=ventas;", the semicolon is removed, and what
    // follows the equals sign at 9 is "ventas".
    const long desde = vb::InStr(1, cadena, QStringLiteral("database"), vb::vbTextCompare);
    QString resto = vb::Mid(cadena, desde); // sin "database": error 5
    resto = vb::Left(resto, vb::InStr(resto, QStringLiteral(";")));
    resto.remove(QLatin1Char(';'));
    return vb::Mid(resto, vb::InStr(resto, QStringLiteral("=")) + 1);
}

void BusquedaCodigo::AbrirConexion()
{
    QString base;
    // The button pressed in the error box is handed back to the step sequence as its decision on
    // how to go on.
    vb::Pasos pasos([this](const vb::VbError& e, int) { return TratamientoErrores(e); });
    pasos << [&] {
        // Without a connection string there is nothing to open: the control is marked as not
        // connected and the remaining steps are skipped, with no error box.
        if (vb::Trim(m_cadenaConexion).isEmpty()) {
            Conectado = false;
            vb::Pasos::Salir();
        }
    } << [&] { base = BaseDeLaCadena(m_cadenaConexion); } << [&] {
        ado::Connection& cn = ConexionCreada();
        cn.ConnectionString(m_cadenaConexion);
        cn.Open(QString(), QString(), QString(), ado::adOptionUnspecified);
    } << [&] {
        // Una apertura fallida e ignorada deja el control sin conectar: la próxima llamada reintenta.
        Conectado = ConexionCreada().State() == ado::adStateOpen;
    }
      << [&] { ConexionCreada().DefaultDatabase(base); }
      << [&] { ConexionCreada().CommandTimeout(60); }
      << [&] {
             // Read after opening because sp_Cfg uses this same connection. The flag is set only
             // by a value that equals SI once upper-cased; a missing setting comes back as one
             // blank and leaves it false. The auxiliary value is not used.
             QString aux;
             DeshabilitarBCArticulos =
                 vb::UCase(sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigoArt"), aux)) == QLatin1String("SI");
         }
      << [&] {
             QString aux;
             DeshabilitarBCTodos =
                 vb::UCase(sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigo"), aux)) == QLatin1String("SI");
         };
    pasos.Ejecutar();
}

QString BusquedaCodigo::sp_Cfg(const QString& Campo, QString& ValorAux)
{
    QString resultado;
    ado::Recordset rs;
    std::unique_ptr<ado::Command> cmd;
    // Lives outside the steps because the error handler passes its address to TratamientoErrores,
    // which adds it to the box title.
    const vb::Variant rutina(QStringLiteral("sp_Cfg"));
    // Sólo Ignorar sigue; cualquier otra respuesta (también Reintentar) termina sin resultado.
    vb::Pasos pasos([&](const vb::VbError& e, int) {
        return TratamientoErrores(e, nullptr, &rutina) == vb::Pasos::Ignorar ? vb::Pasos::Ignorar : 0;
    });
    pasos << [&] {
        cmd = std::make_unique<ado::Command>();
        cmd->ActiveConnection(Conexion);
        cmd->CommandType(ado::adCmdStoredProc);
        cmd->CommandText(QStringLiteral("sp1_getCfg"));
        cmd->Parameters.Append(
            cmd->CreateParameter(QStringLiteral("@Campo"), ado::adChar, ado::adParamInput, 50, vb::Variant(Campo)));
    } << [&] {
        ui::DoEvents();
        // If the first step failed before creating the command and the operator chose to ignore
        // it, this raises the VB error for an object that is not set instead of using a null
        // pointer.
        if (!cmd)
            throw vb::VbError::Estandar(vb::vbErrObjetoNoEstablecido);
        rs = cmd->Execute(nullptr, ado::adOptionUnspecified);
        cmd.reset();
    } << [&] {
        // A setting with no row gives one blank, which lets the caller tell it apart from the
        // empty text returned when the steps are abandoned.
        if (rs.BOF()) {
            resultado = QStringLiteral(" ");
            ValorAux.clear();
        } else {
            resultado = FieldVal(rs.Fields[QStringLiteral("Valor")].Value()).toString();
            ValorAux = FieldVal(rs.Fields[QStringLiteral("ValorAux")].Value()).toString();
        }
    } << [&] {
        static const QStringList mensajes = {QStringLiteral("Mensaje_Respuesta"), QStringLiteral("Mensaje_Recibido"),
                                             QStringLiteral("Mensaje_Bienvenida"), QStringLiteral("Mensaje_FueraHorario"),
                                             QStringLiteral("Mensaje_ContactosIgnorados")};
        // For these five settings the auxiliary value stands in for an empty main value. A setting
        // with no row is unaffected, since its result is a blank and its auxiliary value is empty.
        if (mensajes.contains(Campo, Qt::CaseInsensitive) && resultado.isEmpty() && !ValorAux.isEmpty())
            resultado = ValorAux;
    };
    if (!pasos.Ejecutar())
        return QString();
    return resultado;
}

// ---------------------------------------------------------------- caja de error

QString BusquedaCodigo::SinSecretos(const QString& texto) const
{
    QString limpio = texto;
    // With a blank connection string there is nothing to hide, and replacing an empty text would
    // insert the replacement between all the characters.
    if (m_cadenaConexion.trimmed().isEmpty())
        return limpio;
    const ado::CadenaConexion cadena(m_cadenaConexion);
    // The whole string goes first, because masking its parts beforehand would keep it from
    // matching.
    limpio.replace(m_cadenaConexion, cadena.TextoSinClave(), Qt::CaseInsensitive);
    for (const auto& par : cadena.Pares()) {
        const QString clave = par.first.toLower();
        if (clave != QLatin1String("pwd") && clave != QLatin1String("password"))
            continue;
        // An empty password has nothing to mask, and searching for it on its own would match
        // everywhere.
        if (par.second.isEmpty())
            continue;
        limpio.replace(par.first + QLatin1Char('=') + par.second, par.first + QStringLiteral("=****"),
                       Qt::CaseInsensitive);
        // Una clave muy corta suelta no se distingue del resto del texto.
        if (par.second.size() >= 4)
            limpio.replace(par.second, QStringLiteral("****"));
    }
    return limpio;
}

int BusquedaCodigo::TratamientoErrores(const vb::VbError& CodErr, const vb::Variant* Botones, const vb::Variant* Rutina)
{
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") +
                            vb::Trim(vb::CStr(vb::Variant(static_cast<long long>(CodErr.Number())))) +
                            QStringLiteral(") ") + vb::Trim(CodErr.Description());
    QString titulo = CodErr.Source();
    // For a failure inside sp_Cfg the title is the error's source, then " - sp_Cfg", then the
    // fixed notice.
    if (Rutina)
        titulo += QStringLiteral(" - ") + vb::CStr(*Rutina);
    titulo += QStringLiteral(" Aviso al operador!!! ");
    const int botones = Botones ? vb::CLng(*Botones) : 18;
    // Error 0 means no error: no box is shown and the caller gets 0, which matches none of the
    // buttons.
    if (CodErr.Number() == 0)
        return 0;
    // Both texts are filtered, since the description and source of a database error may quote the
    // connection string.
    return ui::MsgBox(SinSecretos(mensaje), botones, SinSecretos(titulo));
}

// ---------------------------------------------------------------- conversiones

QString BusquedaCodigo::FmtLeerCodigo(const QString& Codigo, const vb::Variant* Largo)
{
    long ancho = vb::Len(Codigo);
    // Largo replaces the width only when it is given and positive. Otherwise the width is the
    // length of the code as received, blanks included.
    if (Largo && !Largo->isEmpty()) {
        const int largo = vb::CInt(*Largo);
        if (largo > 0)
            ancho = largo;
    }
    // Codes that are not numeric are only trimmed, and the width does not apply to them.
    if (!vb::IsNumeric(vb::Variant(Codigo)))
        return vb::Trim(Codigo);
    const QString recortado = vb::Trim(Codigo);
    // Numeric codes are aligned to the right with blanks and cut if too long. With a width of 6,
    // "42" becomes four blanks and "42"; with a width of 4, "1234567" becomes "1234".
    return vb::RSet(recortado.size() > ancho ? vb::Left(recortado, ancho) : recortado, ancho);
}

vb::Variant BusquedaCodigo::FieldVal(const vb::Variant& recFieldVal)
{
    vb::Variant resultado;
    vb::EjecutarSinErrores({[&] {
        // Null is turned into an empty string first because CStr does not accept it. Other values
        // come out as text, whatever the type of the column.
        resultado = recFieldVal.isNull() ? vb::Variant(QString()) : vb::Variant(vb::CStr(recFieldVal));
    }});
    return resultado;
}

// ---------------------------------------------------------------- elegir un código

QString BusquedaCodigo::TextoLista() const
{
    const QListWidgetItem* item = LstBusqueda->currentItem();
    return item && LstBusqueda->currentRow() >= 0 ? item->text() : QString();
}

bool BusquedaCodigo::EsModoFecha() const
{
    return TxtBusqueda->property("Tag").toString().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0;
}

bool BusquedaCodigo::EsFechaCompleta(const QString& texto)
{
    // Día, mes y año de cuatro cifras, día primero, y una fecha del almanaque.
    static const QRegularExpression forma(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    // The pattern checks only the shape and QDate checks the calendar, taking year, month and day
    // in that order. "31/2/2024" passes the pattern but is no real date, and "1/2/24" already
    // fails on its two-digit year.
    return m.hasMatch() && QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

// The signal is sent in every mode, even when codigo ends up empty, so whoever listens must accept
// an empty code. It goes last, so codigo already has its final value when the form reads it.
void BusquedaCodigo::ObtieneCodigo(bool DesdeTxt)
{
    vb::EjecutarSinErrores({
        [&] {
            if (DesdeTxt) {
                codigo = vb::Trim(TxtBusqueda->text());
            } else if (!Calendar->isHidden()) {
                // While the calendar is open the date is in the text box, so the code comes from
                // there and the calendar closes. isHidden looks at the calendar's own state, so
                // the answer holds even if the form is not on screen yet.
                codigo = vb::Trim(TxtBusqueda->text());
                Calendar->hide();
            } else {
                // The code is expected in the last 15 characters of the row. The row is trimmed
                // before the cut so trailing blanks do not use up those 15, and again afterwards
                // to drop the padding: a row ending in ten blanks and "A-100" gives "A-100".
                codigo = vb::Trim(vb::Right(vb::Trim(TextoLista()), 15));
            }
        },
        [&] {
            // En modo fecha sólo una fecha que existe es un código: lo demás se entrega vacío
            // y el cuadro queda vacío como lo que se entregó.
            if (!EsModoFecha() || EsFechaCompleta(codigo))
                return;
            // Emptied before the box, because setText runs the text-change handlers at once and
            // they must not find the rejected date in codigo.
            codigo.clear();
            TxtBusqueda->setText(QString());
        },
        [&] { Q_EMIT CodigoObtenido(); },
    });
}

} // namespace codesearch
