#include "uikit/FrmCalendarioModerno.h"

#include "platform/ui/Conversiones.h"
#include "platform/ui/ControlesVb.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"
#include "uikit/AplicarEstilo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr long kBlanco = 0xFFFFFF;
constexpr long kTextoSemana = 0x333333;
constexpr long kTextoFinDeSemana = 0x4040C4;
constexpr long kTextoVacia = 0xC8C8C8;
constexpr long kFondoElegido = 0xD77800;

const char* const kMeses[12] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                 "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

bool FinDeSemana(int indice) { return indice % 7 == 0 || indice % 7 == 6; }

} // namespace

FrmCalendarioModerno::FrmCalendarioModerno(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmCalendarioModerno"));
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(ui::TwipsAPixeles(4500), ui::TwipsAPixeles(4740));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ui::RectTwips(0, 0, 4500, 4680));
    ui::EstablecerBackColor(Frame1, kBlanco);

    CmbMes = new QComboBox(Frame1);
    CmbMes->setObjectName(QStringLiteral("CmbMes"));
    CmbMes->setGeometry(ui::RectTwips(140, 180, 1540, 345));
    connect(CmbMes, &QComboBox::activated, this, [this] { CmbMes_Click(); });

    CmbAño = new QComboBox(Frame1);
    CmbAño->setObjectName(QStringLiteral("CmbAño"));
    CmbAño->setGeometry(ui::RectTwips(1780, 180, 1140, 345));
    connect(CmbAño, &QComboBox::activated, this, [this] { CmbAnio_Click(); });

    CmdHoy = new QPushButton(QStringLiteral("Hoy"), Frame1);
    CmdHoy->setObjectName(QStringLiteral("CmdHoy"));
    CmdHoy->setGeometry(ui::RectTwips(3020, 180, 1340, 345));
    connect(CmdHoy, &QPushButton::clicked, this, [this] { CmdHoy_Click(); });

    static const char* const dias[7] = {"Dom", "Lun", "Mar", "Mié", "Jue", "Vié", "Sáb"};
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(QString::fromUtf8(dias[i]), Frame1);
        l->setObjectName(QStringLiteral("LblDesc"));
        l->setProperty("Index", i);
        l->setGeometry(ui::RectTwips(160 + 600 * i, 620, 560, 255));
        QFont f(QStringLiteral("Segoe UI"), 9);
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        ui::EstablecerBackStyle(l, 0);
        ui::EstablecerForeColor(l, 0x787878);
        LblDesc[i] = l;
    }
    for (int i = 0; i < 42; ++i) {
        auto* b = new QPushButton(QStringLiteral("."), Frame1);
        b->setObjectName(QStringLiteral("OptDia"));
        b->setProperty("Index", i);
        b->setProperty("TipoVb", QStringLiteral("OptionButton"));
        ui::EstablecerStyle(b, 1);
        b->setCheckable(true);
        b->setFlat(true);
        b->setGeometry(ui::RectTwips(160 + 600 * (i % 7), 940 + 600 * (i / 7), 560, 560));
        ui::EstablecerBackColor(b, kBlanco);
        ui::EstablecerForeColor(b, FinDeSemana(i) ? kTextoFinDeSemana : kTextoSemana);
        connect(b, &QPushButton::clicked, this, [this, i] { OptDia_Click(i); });
        b->installEventFilter(this);
        OptDia[i] = b;
    }
    CmbMes->installEventFilter(this);
    CmbAño->installEventFilter(this);
    CmdHoy->installEventFilter(this);
}

QString FrmCalendarioModerno::NombreMes(int mes)
{
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(kMeses[mes - 1]) : QString();
}

int FrmCalendarioModerno::Nromes(const QString& nombre)
{
    for (int m = 1; m <= 12; ++m)
        if (nombre.compare(QString::fromLatin1(kMeses[m - 1]), Qt::CaseInsensitive) == 0)
            return m;
    return 0;
}

int FrmCalendarioModerno::CantidadDeDiasDelmes(int mes, int anio)
{
    if (mes == 12)
        return 31;
    return QDate(anio, mes, 1).daysTo(QDate(anio, mes + 1, 1));
}

int FrmCalendarioModerno::IndCaption(const QString& valor) const
{
    for (int i = 0; i < 42; ++i)
        if (OptDia[i]->text().compare(valor, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

void FrmCalendarioModerno::Form_Load()
{
    FechaCalendario.clear();
    m_clicActivo = false;
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->geometry().width() / 2 - width() / 2, pantalla->geometry().height() / 2 - height() / 2);
    setWindowTitle(vb::Format(vb::Date(), QStringLiteral("Long Date")));
    AjustarAnchoAlTitulo();
    CargarMesAño();
    const vb::Variant hoy = vb::Date();
    ArmarAlmanaque(vb::Month(hoy), vb::Year(hoy));
    Seleccionar(IndCaption(QString::number(vb::Day(hoy))));
    bool plano = true;
    AplicarEstilo(this, plano, -1);
}

int FrmCalendarioModerno::AnchoParaTitulo(const QString& titulo)
{
    // La barra de título del escritorio: letra negrita algo mayor que la de las ventanas,
    // más el ícono y los botones.
    QFont fuente = QApplication::font();
    fuente.setBold(true);
    fuente.setPointSizeF(std::max(10.0, fuente.pointSizeF() * 1.25));
    return QFontMetrics(fuente).horizontalAdvance(titulo) + 120;
}

void FrmCalendarioModerno::AjustarAnchoAlTitulo()
{
    // La fecha larga se ve entera: la ventana y el marco se ensanchan, los controles no se mueven.
    const int ancho = std::max(ui::TwipsAPixeles(4500), AnchoParaTitulo(windowTitle()));
    const int antes = width();
    setFixedSize(ancho, ui::TwipsAPixeles(4740));
    Frame1->resize(ancho, Frame1->height());
    move(x() - (ancho - antes) / 2, y());  // sigue centrada
}

void FrmCalendarioModerno::CargarMesAño()
{
    const vb::Variant hoy = vb::Date();
    CmbMes->clear();
    for (int m = 1; m <= 12; ++m)
        CmbMes->addItem(NombreMes(m));
    CmbMes->setCurrentIndex(vb::Month(hoy) - 1);
    // Hasta 2030, o hasta el año en curso si es posterior.
    CmbAño->clear();
    const int ultimo = std::max(2030, vb::Year(hoy));
    for (int a = 1930; a <= ultimo; ++a)
        CmbAño->addItem(QString::number(a));
    CmbAño->setCurrentText(QString::number(vb::Year(hoy)));
}

void FrmCalendarioModerno::ArmarAlmanaque(int mes, int anio)
{
    const QDate primero(anio, mes, 1);
    const int desde = primero.dayOfWeek() % 7;  // domingo 0 ... sábado 6
    const int dias = CantidadDeDiasDelmes(mes, anio);
    m_clicActivo = false;
    int dia = 0;
    for (int i = 0; i < 42; ++i) {
        QPushButton* b = OptDia[i];
        if (i < desde || i > desde + dias - 1) {
            b->setText(QStringLiteral("."));
            b->setEnabled(false);
            ui::EstablecerForeColor(b, kTextoVacia);
        } else {
            b->setText(QString::number(++dia));
            b->setEnabled(true);
            ui::EstablecerForeColor(b, FinDeSemana(i) ? kTextoFinDeSemana : kTextoSemana);
        }
        ui::EstablecerBackColor(b, kBlanco);
        b->setChecked(false);
    }
    m_clicActivo = true;
}

void FrmCalendarioModerno::ColorearCelda(int indice)
{
    QPushButton* b = OptDia[indice];
    ui::EstablecerBackColor(b, kBlanco);
    if (b->text() == QStringLiteral("."))
        ui::EstablecerForeColor(b, kTextoVacia);
    else
        ui::EstablecerForeColor(b, FinDeSemana(indice) ? kTextoFinDeSemana : kTextoSemana);
}

void FrmCalendarioModerno::Seleccionar(int indice)
{
    for (int i = 0; i < 42; ++i)
        ColorearCelda(i);
    m_clicActivo = false;
    for (int i = 0; i < 42; ++i)
        OptDia[i]->setChecked(i == indice);
    ui::EstablecerBackColor(OptDia[indice], kFondoElegido);
    ui::EstablecerForeColor(OptDia[indice], kBlanco);
    m_clicActivo = true;
}

void FrmCalendarioModerno::OptDia_Click(int indice)
{
    if (!m_clicActivo)
        return;
    Seleccionar(IndCaption(OptDia[indice]->text()));
}

void FrmCalendarioModerno::OptDia_DblClick(int indice)
{
    const int dia = OptDia[indice]->text().trimmed().toInt();
    FechaCalendario = QStringLiteral("%1/%2/%3")
                          .arg(dia, 2, 10, QLatin1Char('0'))
                          .arg(Nromes(CmbMes->currentText().trimmed()), 2, 10, QLatin1Char('0'))
                          .arg(CmbAño->currentText().trimmed());
    Descargar();
}

void FrmCalendarioModerno::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    // Sin un día elegido, Enter no hace nada.
    for (int i = 0; i < 42; ++i) {
        if (OptDia[i]->isChecked()) {
            OptDia_DblClick(i);
            return;
        }
    }
}

void FrmCalendarioModerno::CmbMes_Click()
{
    ArmarAlmanaque(Nromes(CmbMes->currentText()), CmbAño->currentText().toInt());
}

void FrmCalendarioModerno::CmbAnio_Click()
{
    CmbMes_Click();
}

void FrmCalendarioModerno::CmbAnio_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13)
        CmbAnio_Click();
    else
        KeyAscii = 0;
}

void FrmCalendarioModerno::CmdHoy_Click()
{
    const vb::Variant hoy = vb::Date();
    CmbMes->setCurrentIndex(vb::Month(hoy) - 1);
    CmbAño->setCurrentText(QString::number(vb::Year(hoy)));
    ArmarAlmanaque(vb::Month(hoy), vb::Year(hoy));
    Seleccionar(IndCaption(QString::number(vb::Day(hoy))));
}

void FrmCalendarioModerno::Descargar()
{
    m_cargado = false;
    hide();
}

bool FrmCalendarioModerno::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 42; ++i)
            if (objeto == OptDia[i] && OptDia[i]->isEnabled()) {
                OptDia_DblClick(i);
                return true;
            }
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (enter)
            Form_KeyPress(13);
        // Los cuadros descartan los caracteres; Tab, las flechas y las teclas de función
        // siguen su curso, como en VB (no dan KeyPress).
        const bool caracter = enter || (!tecla->text().isEmpty() && tecla->key() != Qt::Key_Tab &&
                                        tecla->key() != Qt::Key_Backtab);
        if (objeto == CmbMes)
            return caracter;
        if (objeto == CmbAño) {
            if (!caracter)
                return false;
            int codigo = enter ? 13 : 1;
            CmbAnio_KeyPress(codigo);
            return true;
        }
        return enter;
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmCalendarioModerno::showEvent(QShowEvent* e)
{
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
    QWidget::showEvent(e);
}

void FrmCalendarioModerno::closeEvent(QCloseEvent* e)
{
    m_cargado = false;
    QWidget::closeEvent(e);
}
