#include "platform/kirovex2/Funciones.h"

#include "platform/kirovex2/AyudaControles.h"
#include "platform/kirovex2/ClaveAlmacenada.h"
#include "platform/kirovex2/LecturaNumero.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace kirovex2 {

namespace {

// Calendario del selector de fechas.
class FrmElegirFecha : public QDialog
{
public:
    explicit FrmElegirFecha(const QDate& inicial)
    {
        setObjectName(QStringLiteral("FrmElegirFecha"));
        setWindowTitle(QStringLiteral("Elegir fecha"));
        calendario = new QCalendarWidget(this);
        calendario->setObjectName(QStringLiteral("calFecha"));
        calendario->setGridVisible(true);
        // Meses y días en castellano, la semana desde el lunes, sea cual sea el idioma del equipo.
        calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
        calendario->setFirstDayOfWeek(Qt::Monday);
        calendario->setSelectedDate(inicial);
        auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
        botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
        auto* disposicion = new QVBoxLayout(this);
        disposicion->addWidget(calendario);
        disposicion->addWidget(botones);
        connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(calendario, &QCalendarWidget::activated, this, &QDialog::accept);
    }

    QCalendarWidget* calendario = nullptr;
};

bool EsTextoOVacio(const vb::Variant& v)
{
    return v.isString() || v.isEmpty();
}

QString TextoDe(const vb::Variant& v)
{
    return v.isEmpty() ? QString() : vb::CStr(v);
}

bool EsRelleno(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0) || c == QChar(0xFF);
}

} // namespace

QString Funciones::AjustarDerecha(const QString& texto, int ancho) const
{
    if (ancho <= 0)
        return {};
    if (texto.size() >= ancho)
        return texto.right(ancho);
    return QString(ancho - texto.size(), QLatin1Char(' ')) + texto;
}

QString Funciones::AjustarIzquierda(const QString& texto, int ancho) const
{
    if (ancho <= 0)
        return {};
    if (texto.size() >= ancho)
        return texto.left(ancho);
    return texto + QString(ancho - texto.size(), QLatin1Char(' '));
}

vb::Variant Funciones::TextoAMoneda(const vb::Variant& texto) const
{
    if (!EsTextoOVacio(texto))
        return vb::CCur(texto);
    return vb::Variant::FromCurrency(detalle::EnteroEscalado(detalle::LeerNumero(TextoDe(texto)), 4));
}

int Funciones::TextoAEntero(const vb::Variant& texto) const
{
    if (!EsTextoOVacio(texto))
        return vb::CLng(texto);
    const long long valor = detalle::EnteroEscalado(detalle::LeerNumero(TextoDe(texto)), 0);
    if (valor < std::numeric_limits<int>::min() || valor > std::numeric_limits<int>::max())
        throw vb::VbError::Estandar(vb::vbErrDesbordamiento);
    return int(valor);
}

double Funciones::TextoADoble(const vb::Variant& texto) const
{
    if (!EsTextoOVacio(texto))
        return vb::CDbl(texto);
    return detalle::ComoDoble(detalle::LeerNumero(TextoDe(texto)));
}

void Funciones::DividirRuta(const QString& ruta, QString& carpeta, QString& archivo, QString& extension,
                            QString& nombre) const
{
    const qsizetype barra = std::max(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char('\\')));
    carpeta = barra < 0 ? QString() : ruta.left(barra + 1).replace(QLatin1Char('\\'), QLatin1Char('/'));
    archivo = ruta.mid(barra + 1);
    const qsizetype punto = archivo.lastIndexOf(QLatin1Char('.'));
    if (punto > 0) {
        extension = archivo.mid(punto + 1);
        nombre = archivo.left(punto);
    } else {
        extension.clear();
        nombre = archivo;
    }
}

vb::Variant Funciones::ValorNoNulo(const vb::Variant& valor) const
{
    return valor.isNull() ? vb::Variant(QString()) : valor;
}

int Funciones::ContarPalabras(const QString& texto) const
{
    static const QRegularExpression separador(QStringLiteral("[ \\t\\r\\n]+"));
    return int(texto.split(separador, Qt::SkipEmptyParts).size());
}

QString Funciones::QuitarCaracteres(const QString& texto, const QString& caracter1, const QString& caracter2,
                                    const QString& caracter3) const
{
    QString resultado = texto;
    for (const QString* c : {&caracter1, &caracter2, &caracter3})
        if (!c->isEmpty())
            resultado.remove(*c);
    return resultado;
}

QString Funciones::ReemplazarValor(const QString& texto, const QString& buscado, const QString& reemplazo) const
{
    if (buscado.isEmpty())
        return texto;
    return QString(texto).replace(buscado, reemplazo, Qt::CaseSensitive);
}

QString Funciones::ReemplazarTexto(const QString& texto, const QString& buscado, const QString& reemplazo) const
{
    if (buscado.isEmpty())
        return texto;
    return QString(texto).replace(buscado, reemplazo, Qt::CaseInsensitive);
}

QString Funciones::ElegirFecha(QString& fecha, bool* aceptada) const
{
    QDate inicial;
    double ole = 0;
    if (vb::LeerFechaRegional(fecha, ole))
        inicial = vb::FechaDesdeOle(ole).date();
    if (!inicial.isValid())
        inicial = vb::Date().toDateTime().date();

    FrmElegirFecha dialogo(inicial);
    CentrarFormulario(&dialogo);
    ui::Interaction().MostrarModal(&dialogo);
    const bool elegida = dialogo.result() == QDialog::Accepted;
    if (elegida)
        fecha = dialogo.calendario->selectedDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (aceptada)
        *aceptada = elegida;
    return fecha;
}

void Funciones::CentrarFormulario(QWidget* formulario, bool sobrePropietario) const
{
    if (!formulario)
        return;
    QRect zona;
    QWidget* dueno = formulario->parentWidget() ? formulario->parentWidget()->window() : nullptr;
    if (sobrePropietario && dueno) {
        zona = dueno->frameGeometry();
    } else {
        QScreen* pantalla = formulario->screen() ? formulario->screen() : QGuiApplication::primaryScreen();
        if (!pantalla)
            return;
        zona = pantalla->availableGeometry();
    }
    const QRect marco = formulario->frameGeometry();
    formulario->move(zona.x() + (zona.width() - marco.width()) / 2, zona.y() + (zona.height() - marco.height()) / 2);
}

void Funciones::PunteroEspera(bool encendido) const
{
    static bool enEspera = false;
    if (encendido == enEspera)
        return;
    if (encendido)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    enEspera = encendido;
}

QString Funciones::FormatoCodigo(const vb::Variant& codigo, int ancho) const
{
    const QString texto = codigo.isNull() ? QString() : TextoDe(codigo);
    if (texto.size() >= ancho)
        return texto;
    return QString(ancho - texto.size(), QLatin1Char(' ')) + texto;
}

QString Funciones::FechaSQL(const vb::Variant& fecha) const
{
    if (fecha.isEmpty() || (fecha.isString() && fecha.toString().trimmed().isEmpty()))
        throw vb::VbError::Estandar(vb::vbErrTipos);
    const vb::Variant valor = vb::CDate(fecha);
    QDate dia;
    int hora = 0, minuto = 0, segundo = 0;
    vb::DescomponerFecha(valor.toOleDate(), dia, hora, minuto, segundo);
    QString texto = dia.toString(QStringLiteral("yyyyMMdd"));
    if (hora || minuto || segundo)
        texto += QStringLiteral(" %1:%2:%3")
                     .arg(hora, 2, 10, QLatin1Char('0'))
                     .arg(minuto, 2, 10, QLatin1Char('0'))
                     .arg(segundo, 2, 10, QLatin1Char('0'));
    return QLatin1Char('\'') + texto + QLatin1Char('\'');
}

QString Funciones::TextoError(const vb::VbError& error, const QString& rutina)
{
    QString texto = QStringLiteral("Se produjo el error %1").arg(error.Number());
    if (!rutina.isEmpty())
        texto += QStringLiteral(" en ") + rutina;
    texto += QLatin1Char('.');
    if (!error.Description().isEmpty())
        texto += QStringLiteral("\r\n\r\n") + error.Description();
    return texto;
}

int Funciones::DialogoError(const vb::VbError& error, int botones, const QString& rutina) const
{
    if (ui::IconoDeEstilo(botones) == 0)
        botones |= ui::vbCritical;
    return ui::Interaction().MsgBox(TextoError(error, rutina), botones, TituloError());
}

int Funciones::DialogoError(const vb::VbError& error, const QString& rutina) const
{
    return DialogoError(error, BotonesError, rutina);
}

QString Funciones::CodificarClave(const QString& clave) const
{
    return detalle::CifrarClave(clave);
}

QString Funciones::DecodificarClave(const QString& almacenada, bool* valida) const
{
    return detalle::DescifrarClave(almacenada, valida);
}

QString Funciones::CarpetaConBarra(const QString& ruta) const
{
    if (ruta.isEmpty() || ruta.endsWith(QLatin1Char('/')))
        return ruta;
    if (ruta.endsWith(QLatin1Char('\\')))
        return ruta.left(ruta.size() - 1) + QLatin1Char('/');
    return ruta + QLatin1Char('/');
}

bool Funciones::EsElementoDeArray(const QWidget* control) const
{
    return control && AyudaControles::IndiceEnArreglo(control) >= 0;
}

bool Funciones::EstaEnLista(const vb::Variant& valor, const QStringList& textos) const
{
    if (valor.isNull())
        return false;
    const QString texto = TextoDe(valor);
    return std::any_of(textos.begin(), textos.end(), [&](const QString& t) {
        return QString::compare(t, texto, Qt::CaseInsensitive) == 0;
    });
}

QString Funciones::QuitarRelleno(const QString& campo) const
{
    qsizetype fin = campo.size();
    while (fin > 0 && EsRelleno(campo.at(fin - 1)))
        --fin;
    return campo.left(fin);
}

} // namespace kirovex2
