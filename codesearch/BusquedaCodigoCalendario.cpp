// Almanaque del mes del modo fecha: combos de mes y año y 42 botones de día, domingo primero.
#include "codesearch/BusquedaCodigo.h"

#include "platform/ui/CajaTextoVb.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/Conversiones.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Pasos.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>

#include <cstring>

namespace codesearch {

namespace {

// Draws a month on 42 day buttons and turns the chosen day into date text. CrearCalendario has to
// run first, since the other steps use its combos and buttons. CargarCalendario fills the combos
// once and has ArmarAlmanaque lay out today's month, then the month of Buscar when that holds a
// full date. A click writes the button's day with the month and year of the combos into
// TxtBusqueda; a double click also calls ObtieneCodigo, as Enter does. CalendarioListo is false
// while code changes the pressed buttons, and OptDia_Click ignores what arrives meanwhile.
constexpr long kNegro = 0x000000;
// Colours are in OLE order, blue in the high byte and red in the low one, the reverse of the usual
// RGB notation.
constexpr long kAzul = 0xFF0000; // &H00FF0000&
constexpr long kRojo = 0x0000FF; // &H000000FF&
constexpr int kAnioDesde = 1930;
constexpr int kAnioHasta = 2049;

const QStringList& Meses()
{
    // The position is the month number minus one; NombreMes, Nromes and the month combo all depend
    // on this order.
    static const QStringList m = {
        QStringLiteral("Enero"),      QStringLiteral("Febrero"), QStringLiteral("Marzo"),     QStringLiteral("Abril"),
        QStringLiteral("Mayo"),       QStringLiteral("Junio"),   QStringLiteral("Julio"),     QStringLiteral("Agosto"),
        QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre"),
    };
    return m;
}

// Mes y año como fecha del primer día; un mes o un año que no forman fecha es el error 13.
QDate PrimerDia(const vb::Variant& mes, const vb::Variant& anio)
{
    if (!vb::IsNumeric(mes) || !vb::IsNumeric(anio))
        throw vb::VbError::Estandar(vb::vbErrTipos);
    const int m = vb::CInt(mes);
    const int a = vb::CInt(anio);
    const QDate d(a, m, 1);
    // Nromes gives 0 for an unknown month name, and that ends here as a type error. QDate also
    // refuses year 0.
    if (m < 1 || m > 12 || !d.isValid())
        throw vb::VbError::Estandar(vb::vbErrTipos);
    return d;
}

} // namespace

// Everything hangs from the Calendar frame, so showing or hiding that frame is enough for the
// whole almanac. It starts hidden until CargarCalendario shows it.
void BusquedaCodigo::CrearCalendario()
{
    Calendar = new QFrame(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setFrameShape(QFrame::NoFrame);
    Calendar->setGeometry(ui::RectTwips(0, 240, 2775, 3255));
    Calendar->setAutoFillBackground(true);
    ui::EstablecerBackColor(Calendar, 0xFFFFFF);

    CmbMes = new QComboBox(Calendar);
    CmbMes->setObjectName(QStringLiteral("CmbMes"));
    CmbMes->setGeometry(ui::RectTwips(120, 240, 1335, 315));
    CmbAño = new QComboBox(Calendar);
    CmbAño->setObjectName(QStringLiteral("CmbAño"));
    CmbAño->setGeometry(ui::RectTwips(1680, 240, 975, 315));
    // Sólo lo que elige el usuario cuenta como clic; asignar el texto desde el código no.
    connect(CmbMes, &QComboBox::activated, this, [this] { CmbMes_Click(); }, Qt::DirectConnection);
    connect(CmbAño, &QComboBox::activated, this, [this] { CmbAño_Click(); }, Qt::DirectConnection);
    CmbMes->installEventFilter(this);
    CmbAño->installEventFilter(this);

    // Iniciales por columna (domingo primero) y el índice de cada etiqueta.
    struct Inicial {
        int indice;
        const char* texto;
        int izquierda;
    };
    // The index is not the column: Sunday has index 6 but stands first, at 240 twips. The
    // positions advance by 360, the width of a day button.
    const Inicial iniciales[] = {{6, "D", 240},  {0, "L", 600},   {1, "Ma", 960}, {2, "Mi", 1320},
                                 {3, "J", 1680}, {4, "V", 2040}, {5, "S", 2400}};
    for (const Inicial& i : iniciales) {
        auto* etiqueta = new QLabel(QString::fromLatin1(i.texto), Calendar);
        etiqueta->setObjectName(QStringLiteral("LblDesc"));
        etiqueta->setProperty("Index", i.indice);
        ui::EstablecerBackStyle(etiqueta, 0);
        etiqueta->setGeometry(ui::RectTwips(i.izquierda, 720, std::strlen(i.texto) == 1 ? 135 : 255, 255));
        LblDesc[i.indice] = etiqueta;
    }

    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(8.25);
    for (int i = 0; i < 42; ++i) {
        auto* boton = new BotonDia(Calendar);
        boton->setObjectName(QStringLiteral("OptDia"));
        boton->setProperty("Index", i);
        boton->setCheckable(true);
        // With no automatic exclusion all buttons can be released at once, which ArmarAlmanaque
        // needs; in exchange, PresionarSolo has to release the others itself.
        boton->setAutoExclusive(false);
        boton->setFont(letra);
        // A dot marks a button with no day; Seleccionar recognises such buttons by this text.
        boton->setText(QStringLiteral("."));
        ui::EstablecerStyle(boton, 1);
        ui::EstablecerBackColor(boton, 0xFFFFFF);
        // Seven buttons per row: button 10 is in column 3 of row 1, at 120 + 1080 = 1200 twips
        // across and 960 + 360 = 1320 down.
        boton->setGeometry(ui::RectTwips(120 + 360 * (i % 7), 960 + 360 * (i / 7), 360, 360));
        connect(boton, &QToolButton::clicked, this, [this, i] { OptDia_Click(i); }, Qt::DirectConnection);
        connect(boton, &BotonDia::DobleClic, this, [this, i] { OptDia_DblClick(i); }, Qt::DirectConnection);
        boton->installEventFilter(this);
        OptDia[i] = boton;
    }
    Calendar->hide();
}

// A number outside 1 to 12 gives an empty text instead of an error.
QString BusquedaCodigo::NombreMes(int Nromes)
{
    return Nromes >= 1 && Nromes <= 12 ? Meses().at(Nromes - 1) : QString();
}

// The reverse of NombreMes, ignoring case; 0 means that the name is not a month.
int BusquedaCodigo::Nromes(const QString& NombreMes)
{
    for (int i = 0; i < 12; ++i) {
        if (Meses().at(i).compare(NombreMes, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

// Counts the days up to the first of the next month, so leap years need no rule: February 2024
// gives 29. A month or year that forms no date raises the error of PrimerDia.
int BusquedaCodigo::CantidadDeDiasDelmes(const vb::Variant& Mes, const vb::Variant& año)
{
    const QDate primero = PrimerDia(Mes, año);
    if (primero.month() == 12)
        return 31;
    return int(primero.daysTo(primero.addMonths(1)));
}

// Day and month get two digits and the year is added as received: "5", 3 and "2024" give
// "05/03/2024".
QString BusquedaCodigo::TextoFecha(const QString& dia, int mes, const QString& anio) const
{
    return QStringLiteral("%1/%2/").arg(int(vb::CInt(vb::Variant(dia))), 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')) +
           anio;
}

// Finds the button whose whole text matches, so 1 does not find 11. It returns 0 when there is
// none, which is also the index of the first button.
int BusquedaCodigo::IndCaption(const vb::Variant& Caption)
{
    const QString texto = vb::CStr(Caption);
    for (int i = 0; i < 42; ++i) {
        if (OptDia[i]->text() == texto)
            return i;
    }
    return 0;
}

// An index outside 0 to 41 matches no button and leaves them all released.
void BusquedaCodigo::PresionarSolo(int indice)
{
    for (int i = 0; i < 42; ++i)
        OptDia[i]->setChecked(i == indice);
}

// Appends to the combos without clearing them, so a second call would duplicate the entries;
// CargarCalendario guards against that by counting the months.
void BusquedaCodigo::CargarMesAño()
{
    const QDate hoy = vb::Date().toDateTime().date();
    CmbMes->addItems(Meses());
    CmbMes->setCurrentIndex(hoy.month() - 1);
    QStringList anios;
    for (int a = kAnioDesde; a <= kAnioHasta; ++a)
        anios << QString::number(a);
    CmbAño->addItems(anios);
    CmbAño->setCurrentText(QString::number(hoy.year()));
}

void BusquedaCodigo::ArmarAlmanaque(const vb::Variant& Mes, const vb::Variant& año)
{
    // These defaults matter when the date is not valid: with dias at 0, every button falls outside
    // the month and gets a dot.
    int desfase = 0;
    int dias = 0;
    int dia = 1;
    int mes = 0;
    int anio = 0;
    vb::EjecutarSinErrores({
        [&] {
            const QDate primero = PrimerDia(Mes, año);
            mes = primero.month();
            anio = primero.year();
            // Qt numbers Monday 1 to Sunday 7, and the remainder moves Sunday to 0 for the first
            // column.
            desfase = primero.dayOfWeek() % 7; // domingo 0 ... sábado 6
        },
        [&] { dias = CantidadDeDiasDelmes(Mes, año); },
        [&] {
            for (int i = 0; i < 42; ++i) {
                BotonDia* b = OptDia[i];
                QFont f = b->font();
                f.setBold(true);
                b->setFont(f);
                // March 2024 starts on a Friday: desfase is 5 and dias 31, so buttons 5 to 35
                // carry days 1 to 31 and the rest are disabled.
                if (i < desfase || i > desfase + dias - 1) {
                    b->setText(QStringLiteral("."));
                    b->setEnabled(false);
                    ui::EstablecerForeColor(b, kNegro);
                } else {
                    b->setText(QString::number(dia));
                    b->setEnabled(true);
                    ui::EstablecerForeColor(b, kAzul);
                    // Saturday is 6 and Sunday 7 in Qt; both are drawn in red over the blue just
                    // set.
                    const int diaSemana = QDate(anio, mes, dia).dayOfWeek();
                    if (diaSemana == 6 || diaSemana == 7)
                        ui::EstablecerForeColor(b, kRojo);
                    ++dia;
                }
                CalendarioListo = false;
                b->setChecked(false);
            }
        },
    });
    // Set outside the steps, so clicks work again even if drawing the month failed.
    CalendarioListo = true;
}

// DIA is the index of a button, not a day number; callers go from one to the other with
// IndCaption. Asignar swaps the red or blue of that button and leaves other colours alone.
void BusquedaCodigo::Seleccionar(const vb::Variant& DIA, bool Asignar)
{
    for (BotonDia* b : OptDia) {
        if (b->text() == QLatin1String("."))
            ui::EstablecerForeColor(b, kNegro);
    }
    // Checked before the array is used: an index outside 0 to 41 raises the subscript error.
    const int indice = vb::CInt(DIA);
    if (indice < 0 || indice > 41)
        throw vb::VbError::Estandar(vb::vbErrSubindice);
    if (Asignar) {
        const long color = ui::ForeColor(OptDia[indice]);
        if (color == kRojo)
            ui::EstablecerForeColor(OptDia[indice], kAzul);
        else if (color == kAzul)
            ui::EstablecerForeColor(OptDia[indice], kRojo);
    }
    CalendarioListo = false;
    PresionarSolo(indice);
    CalendarioListo = true;
}

void BusquedaCodigo::CargarCalendario()
{
    // Cada asignación del texto vuelve a entrar por el cambio del cuadro; la cadena termina
    // cuando el texto ya es el mismo, y no se deja crecer más allá de unas vueltas.
    if (m_profundidadCalendario >= 4)
        return;
    // Counts nested entries, and the decrement at the end must match it; otherwise the calendar
    // would stop loading after a few calls.
    ++m_profundidadCalendario;
    vb::EjecutarSinErrores({
        [&] {
            Calendar->show();
            LstBusqueda->hide();
            // Ten characters are exactly a date as dd/MM/yyyy.
            ui::EstablecerMaxLength(TxtBusqueda, 10);
        },
        [&] { TxtBusqueda->setText(Buscar); },
        [&] {
            // The cursor returns to its starting position unless the text is shorter: with
            // position 8 and 5 characters it goes to 5.
            const int largo = TxtBusqueda->text().size();
            TxtBusqueda->setCursorPosition(largo >= m_selStartInicial ? int(m_selStartInicial) : largo);
        },
        [&] {
            // Months already loaded mean that this is not the first time. The combos then keep
            // their entries and today's month is not drawn again.
            if (CmbMes->count() >= 2)
                return;
            CargarMesAño();
            const QDate hoy = vb::Date().toDateTime().date();
            ArmarAlmanaque(hoy.month(), hoy.year());
            Seleccionar(IndCaption(hoy.day()), false);
            CmbMes->setCurrentText(NombreMes(hoy.month()));
            CmbAño->setCurrentText(QString::number(hoy.year()));
        },
        [&] {
            // Asking for ten characters keeps the almanac still while a date is being typed:
            // "1/2/2024" may read as a date but has only eight.
            if (!vb::IsDate(vb::Variant(Buscar)) || vb::Len(vb::Trim(Buscar)) != 10)
                return;
            const QDate fecha = vb::CDate(vb::Variant(Buscar)).toDateTime().date();
            ArmarAlmanaque(fecha.month(), fecha.year());
            TxtBusqueda->setText(fecha.toString(QStringLiteral("dd/MM/yyyy")));
            Seleccionar(IndCaption(fecha.day()), false);
            CmbMes->setCurrentText(NombreMes(fecha.month()));
            CmbAño->setCurrentText(QString::number(fecha.year()));
        },
        [&] { TxtBusqueda->setFocus(); },
    });
    --m_profundidadCalendario;
}

void BusquedaCodigo::CmbMes_Click()
{
    // Only redraws the month; the text in the box does not change until a day is chosen.
    vb::EjecutarSinErrores({[&] { ArmarAlmanaque(Nromes(CmbMes->currentText()), vb::Variant(CmbAño->currentText())); }});
}

void BusquedaCodigo::CmbAño_Click()
{
    CmbMes_Click();
}

void BusquedaCodigo::OptDia_Click(int Index)
{
    if (!CalendarioListo) {
        // Presionado desde el código: nada que hacer.
        return;
    }
    // The button gives only the day; month and year come from the combos. The text is written
    // first and then the button is left as the only one pressed.
    vb::EjecutarSinErrores({
        [&] {
            TxtBusqueda->setText(TextoFecha(vb::Trim(OptDia[Index]->text()), Nromes(vb::Trim(CmbMes->currentText())),
                                            vb::Trim(CmbAño->currentText())));
        },
        [&] { Seleccionar(IndCaption(OptDia[Index]->text()), false); },
    });
}

// Writes the date before calling ObtieneCodigo, so the box already holds the chosen day. Unlike
// the single click, it does not look at CalendarioListo.
void BusquedaCodigo::OptDia_DblClick(int Index)
{
    vb::EjecutarSinErrores({
        [&] {
            TxtBusqueda->setText(TextoFecha(vb::Trim(OptDia[Index]->text()), Nromes(vb::Trim(CmbMes->currentText())),
                                            vb::Trim(CmbAño->currentText())));
        },
        [&] { ObtieneCodigo(false); },
    });
}

// The index is not used: Enter makes the same ObtieneCodigo(false) call that ends a double click.
void BusquedaCodigo::OptDia_KeyPress(int, short& KeyAscii)
{
    if (KeyAscii == 13)
        ObtieneCodigo(false);
}

} // namespace codesearch
