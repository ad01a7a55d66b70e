#include "uikit/ModUltimosValores.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "database/ModLoteSQL.h"
#include "platform/ado/Recordset.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/ui/ValorControlVb.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/VbError.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

#include <functional>

namespace {

constexpr int kAnchoFormulario = 100;
constexpr int kAnchoColumna = 50;
constexpr int kFilasPorInsercion = 500;

const QString kInsercion = QStringLiteral(
    "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES ");

QString Comillas(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return r;
}

QString Ajustar(const QString& texto, int ancho = kAnchoColumna)
{
    return gUtil->AjustarIzquierda(texto, ancho);
}

bool MismoNombre(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void NoSoportada()
{
    vb::Err_Raise(438, QStringLiteral("El objeto no admite esta propiedad o método"));
}

struct ClaveFormulario
{
    QString formulario;
    QString usuario;
};

ClaveFormulario Clave(const QWidget* f, const QString& otros)
{
    const QString usuario = otros.contains(QLatin1Char('@')) ? QString() : gUsuarioSistema;
    return {Ajustar(f->objectName() + otros, kAnchoFormulario), Ajustar(usuario)};
}

// Se recorren los hijos de los contenedores; lo interno de un control (la caja de
// una lista editable, las barras de una grilla) no es un control del formulario.
bool EsContenedor(const QWidget* w)
{
    const QString tipo = ui::TipoVb(w).toUpper();
    if (tipo == QLatin1String("FRAME") || tipo == QLatin1String("SSTAB") || tipo == QLatin1String("PICTUREBOX"))
        return true;
    return tipo.isEmpty() && w->metaObject() == &QWidget::staticMetaObject;
}

void Recorrer(const QWidget* padre, QList<QWidget*>& salida)
{
    for (QObject* hijo : padre->children()) {
        auto* w = qobject_cast<QWidget*>(hijo);
        if (!w || w->isWindow())
            continue;
        salida << w;
        if (EsContenedor(w))
            Recorrer(w, salida);
    }
}

// Los controles del formulario en el orden de la colección: cada contenedor antes
// que los controles que tiene dentro.
QList<QWidget*> Controles(const QWidget* formulario)
{
    QList<QWidget*> salida;
    Recorrer(formulario, salida);
    return salida;
}

QString TextoDeCaja(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* e = qobject_cast<const QTextEdit*>(w))
        return e->toPlainText();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->toPlainText();
    NoSoportada();
}

void PonerTextoDeCaja(QWidget* w, const QString& texto)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(texto);
    else if (auto* e = qobject_cast<QTextEdit*>(w))
        e->setPlainText(texto);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->setPlainText(texto);
    else
        NoSoportada();
}

template <class T>
T* Como(QWidget* w)
{
    auto* c = qobject_cast<T*>(w);
    if (!c)
        NoSoportada();
    return c;
}

QString PropiedadTexto(const QWidget* w, const char* nombre)
{
    const QVariant v = w->property(nombre);
    if (!v.isValid())
        NoSoportada();
    return v.toString();
}

// Una propiedad dinámica numérica sigue siendo número al volver.
void PonerPropiedad(QWidget* w, const char* nombre, const QString& texto)
{
    const QVariant actual = w->property(nombre);
    if (!actual.isValid())
        NoSoportada();
    const int tipo = actual.typeId();
    if (tipo == QMetaType::Int || tipo == QMetaType::Long || tipo == QMetaType::LongLong || tipo == QMetaType::Short)
        w->setProperty(nombre, vb::CLng(vb::Variant(texto)));
    else
        w->setProperty(nombre, texto);
}

ui::MSHFlexGrid* GrillaInterna(QWidget* w)
{
    auto* g = w->findChild<ui::MSHFlexGrid*>(QStringLiteral("MsFlexGrid"));
    if (!g)
        NoSoportada();
    return g;
}

bool EsElementoDeArray(const QWidget* w)
{
    return gUtil->EsElementoDeArray(w);
}

QString Indice(const QWidget* w)
{
    return QString::number(kirovex2::AyudaControles::IndiceEnArreglo(w));
}

QString CampoDe(const QWidget* w)
{
    return kirovex2::AyudaControles::CampoDe(w);
}

// Elemento 0 de "Txtfields" ligado a la clave del registro: no se guarda.
bool EsCajaClave(const QWidget* w, const QString& campo)
{
    if (!MismoNombre(w->objectName(), QStringLiteral("Txtfields")) || !EsElementoDeArray(w)
        || kirovex2::AyudaControles::IndiceEnArreglo(w) != 0)
        return false;
    return gUtil->EstaEnLista(vb::Variant(campo), {QStringLiteral("Codigo"), QStringLiteral("Cuenta")})
        || gUtil->EstaEnLista(vb::Variant(campo.left(2)), {QStringLiteral("ID")});
}

// Junta las filas en inserciones de a lo sumo 500.
class Colector
{
public:
    Colector(ClaveFormulario clave, QString solo) : m_clave(std::move(clave)), m_solo(std::move(solo)) {}

    void Tomar(const QString& tipo, const QString& nombre, const QString& propiedad, const QString& campo,
               const QString& valor)
    {
        if (!m_solo.isEmpty() && !MismoNombre(m_solo, nombre))
            return;
        m_filas << QStringLiteral("('") + Comillas(m_clave.formulario) + QStringLiteral("','")
                + Comillas(m_clave.usuario) + QStringLiteral("','") + Comillas(Ajustar(tipo))
                + QStringLiteral("','") + Comillas(Ajustar(nombre)) + QStringLiteral("','")
                + Comillas(Ajustar(propiedad)) + QStringLiteral("','") + Comillas(Ajustar(campo))
                + QStringLiteral("','") + Comillas(valor) + QStringLiteral("')");
        if (m_filas.size() >= kFilasPorInsercion)
            Enviar();
    }

    void Enviar()
    {
        if (m_filas.isEmpty())
            return;
        m_sentencias << kInsercion + m_filas.join(QLatin1Char(','));
        m_filas.clear();
    }

    QStringList& Sentencias() { return m_sentencias; }

private:
    ClaveFormulario m_clave;
    QString m_solo;
    QStringList m_filas;
    QStringList m_sentencias;
};

// Una fila por valor; el valor que el control no ofrece no da fila.
void TomarValor(Colector& colector, const QString& tipo, const QString& nombre, const QString& propiedad,
                const QString& campo, const std::function<QString()>& valor)
{
    QString texto;
    try {
        texto = valor();
    } catch (const vb::VbError&) {
        return;
    }
    colector.Tomar(tipo, nombre, propiedad, campo, texto);
}

QString Booleano(bool valor)
{
    return valor ? QStringLiteral("True") : QStringLiteral("False");
}

QString Numero(double valor)
{
    return vb::CStr(vb::Variant(valor));
}

double AnchoPantallaTwips(const QWidget* f)
{
    const QScreen* pantalla = f->screen() ? f->screen() : QGuiApplication::primaryScreen();
    return pantalla ? ui::PixelesATwips(pantalla->geometry().width()) : 0;
}

double AltoPantallaTwips(const QWidget* f)
{
    const QScreen* pantalla = f->screen() ? f->screen() : QGuiApplication::primaryScreen();
    return pantalla ? ui::PixelesATwips(pantalla->geometry().height()) : 0;
}

QString ClaveMapa(const QString& tipo, const QString& nombre, const QString& campo, const QString& propiedad)
{
    return vb::UCase(vb::Trim(tipo)) + QLatin1Char('|') + vb::UCase(vb::Trim(nombre)) + QLatin1Char('|')
        + vb::UCase(vb::Trim(campo)) + QLatin1Char('|') + vb::UCase(vb::Trim(propiedad));
}

bool EsTipoConCampo(const QString& tipo)
{
    return tipo == QLatin1String("TEXTBOX") || tipo == QLatin1String("CHECKBOX")
        || tipo == QLatin1String("OPTIONBUTTON") || tipo == QLatin1String("COMBOBOX")
        || tipo == QLatin1String("CVDBGRID");
}

// DATAFIELD de los controles que lo usan (texto, casilla, opción, lista, grilla).
QString CampoDelControl(const QWidget* w, const QString& tipo)
{
    if (tipo == QLatin1String("CHECKBOX"))
        return EsElementoDeArray(w) ? Indice(w) : CampoDe(w);
    if (tipo == QLatin1String("OPTIONBUTTON"))
        return EsElementoDeArray(w) ? Indice(w) : w->objectName();
    if (tipo == QLatin1String("CVDBGRID"))
        return {};
    return CampoDe(w);
}

struct ControlRecorrido
{
    QWidget* w;
    QString tipoVb;
    QString tipo; // en mayúsculas
    QString nombre;
    QString campo; // DATAFIELD del control
};

// Los controles con su tipo y DATAFIELD. campoGeometria queda con el DATAFIELD del
// último texto, casilla, opción, lista o grilla de datos: el de las filas de geometría.
QList<ControlRecorrido> Recorrido(const QWidget* formulario, QString& campoGeometria)
{
    QList<ControlRecorrido> salida;
    for (QWidget* w : Controles(formulario)) {
        ControlRecorrido c{w, ui::TipoVb(w), {}, w->objectName(), {}};
        c.tipo = c.tipoVb.toUpper();
        if (EsTipoConCampo(c.tipo)) {
            c.campo = CampoDelControl(w, c.tipo);
            campoGeometria = c.campo;
        }
        salida << c;
    }
    return salida;
}

} // namespace

GeometriaTwips LimitarGeometria(GeometriaTwips g, double anchoPantalla, double altoPantalla)
{
    if (g.Left < 0)
        g.Left = 0;
    if (g.Left > anchoPantalla)
        g.Left = 0;
    if (g.Top < 0)
        g.Top = 0;
    if (g.Top > altoPantalla)
        g.Top = 0;
    if (g.Width > anchoPantalla)
        g.Width = anchoPantalla;
    if (g.Width < 3500)
        g.Width = 3500;
    if (g.Height < 3500)
        g.Height = 3500;
    return g;
}

void GrabaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros, const QString& OnlyObjectName,
                           bool GrabarListas)
{
    if (!Formulario)
        return;
    const ClaveFormulario clave = Clave(Formulario, OtrosParametros);

    QString borrado = QStringLiteral("DELETE TA_CONFIG_FORM WHERE FORMULARIO = '") + Comillas(clave.formulario)
        + QStringLiteral("' AND USUARIO= '") + Comillas(clave.usuario);
    if (!OnlyObjectName.isEmpty())
        borrado += QStringLiteral("' and Nombre = '") + Comillas(Ajustar(OnlyObjectName));
    borrado += QLatin1Char('\'');

    Colector colector(clave, OnlyObjectName);
    colector.Sentencias() << borrado;
    QString campoGeometria;

    for (const ControlRecorrido& c : Recorrido(Formulario, campoGeometria)) {
        // Nombres sueltos en lugar de una descomposición: clang 14 no deja capturarla en lambdas.
        QWidget* const w = c.w;
        const QString &tipoVb = c.tipoVb, &tipo = c.tipo, &nombre = c.nombre, &campo = c.campo;
        auto tomar = [&](const QString& propiedad, const QString& dato, const std::function<QString()>& valor) {
            TomarValor(colector, tipoVb, nombre, propiedad, dato, valor);
        };

        if (tipo == QLatin1String("TEXTBOX")) {
            if (EsCajaClave(w, campo))
                continue;
            tomar(QStringLiteral("Text"), campo, [w] { return TextoDeCaja(w); });
        } else if (tipo == QLatin1String("CHECKBOX")) {
            tomar(QStringLiteral("Value"), campo,
                  [w] { return QString::number(ui::ValorCasilla(Como<QAbstractButton>(w))); });
        } else if (tipo == QLatin1String("OPTIONBUTTON")) {
            tomar(QStringLiteral("Value"), campo, [w] { return Booleano(Como<QAbstractButton>(w)->isChecked()); });
        } else if (tipo == QLatin1String("COMBOBOX")) {
            tomar(QStringLiteral("ListIndex"), campo,
                  [w] { return QString::number(Como<QComboBox>(w)->currentIndex()); });
        } else if (tipo == QLatin1String("LISTBOX")) {
            if (!GrabarListas)
                continue;
            auto* lista = qobject_cast<QListWidget*>(w);
            if (!lista)
                continue;
            const QString dato = CampoDe(w);
            for (int i = 0; i < lista->count(); ++i) {
                QListWidgetItem* item = lista->item(i);
                tomar(QStringLiteral("List"), dato, [item] { return item->text(); });
                tomar(QStringLiteral("Selected"), dato, [item] { return Booleano(item->isSelected()); });
            }
        } else if (tipo == QLatin1String("LISTVIEW")) {
            auto* vista = dynamic_cast<ui::ListView*>(w);
            if (!vista)
                continue;
            const int columnas = vista->CantidadColumnas();
            for (int i = 1; i <= columnas; ++i) {
                ui::ColumnHeader* h = vista->Columna(i);
                tomar(QStringLiteral("ColWidth"), h->Text(), [h] { return Numero(h->Width()); });
            }
            for (int i = 1; i <= columnas; ++i) {
                ui::ColumnHeader* h = vista->Columna(i);
                tomar(QStringLiteral("ColPosition"), h->Text(), [h] { return QString::number(h->Position()); });
            }
        } else if (tipo == QLatin1String("CVDBGRID")) {
            tomar(QStringLiteral("PageSize"), campo, [w] { return PropiedadTexto(w, "PageSize"); });
            tomar(QStringLiteral("CamposSel"), campo, [w] { return PropiedadTexto(w, "CamposSel"); });
            ui::MSHFlexGrid* grilla = nullptr;
            try {
                grilla = GrillaInterna(w);
            } catch (const vb::VbError&) {
                continue;
            }
            const int columnas = grilla->Cols();
            for (int c = 0; c < columnas; ++c)
                tomar(QStringLiteral("ColWidth"), campo, [grilla, c, columnas] {
                    return c == columnas - 1 ? QStringLiteral("0") : QString::number(grilla->ColWidth(c));
                });
        }
    }

    if (OtrosParametros.isEmpty()) {
        const QString nombre = Formulario->objectName();
        const double valores[] = {ui::PixelesATwips(Formulario->y()), ui::PixelesATwips(Formulario->x()),
                                  ui::PixelesATwips(Formulario->width()), ui::PixelesATwips(Formulario->height())};
        const QString propiedades[] = {QStringLiteral("Top"), QStringLiteral("Left"), QStringLiteral("Width"),
                                       QStringLiteral("Height")};
        for (int i = 0; i < 4; ++i)
            colector.Tomar(nombre, nombre, propiedades[i], campoGeometria, Numero(valores[i]));
    }
    colector.Enviar();

    // El borrado y las inserciones son una unidad: una inserción rechazada deja
    // las filas que había.
    bool huboError = false;
    std::int32_t nroError = 0;
    QString lote;
    QString mensaje;
    GActualizarDatoScript(colector.Sentencias(), huboError, nroError, false, false, lote, mensaje, false);
}

void RecuperaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros, const QString& OnlyObjectName)
{
    if (!Formulario)
        return;
    const ClaveFormulario clave = Clave(Formulario, OtrosParametros);

    QHash<QString, QStringList> mapa;
    try {
        QString consulta = QStringLiteral("SELECT TIPOOBJETO, NOMBRE, DATAFIELD, PROPIEDAD, VALOR FROM TA_CONFIG_FORM "
                                          "with(nolock) WHERE FORMULARIO = '")
            + Comillas(clave.formulario) + QStringLiteral("' AND USUARIO = '") + Comillas(clave.usuario)
            + QStringLiteral("' ORDER BY ID");
        ado::Recordset rs;
        gDBPrincipal->AbrirRecordset(consulta, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        if (rs.State() == ado::adStateClosed)
            return;
        auto texto = [&rs](const char* campo) { return vb::CStr(gUtil->ValorNoNulo(rs.Fields[QLatin1String(campo)].Value())); };
        while (!rs.EOF()) {
            mapa[ClaveMapa(texto("TIPOOBJETO"), texto("NOMBRE"), texto("DATAFIELD"), texto("PROPIEDAD"))]
                << texto("VALOR");
            rs.MoveNext();
        }
        gDBPrincipal->CierraRecordset(rs);
    } catch (const vb::VbError&) {
        return;
    }

    QString campoGeometria;
    for (const ControlRecorrido& c : Recorrido(Formulario, campoGeometria)) {
        // Nombres sueltos en lugar de una descomposición: clang 14 no deja capturarla en lambdas.
        QWidget* const w = c.w;
        const QString &tipoVb = c.tipoVb, &tipo = c.tipo, &nombre = c.nombre, &campo = c.campo;
        const bool elegido = OnlyObjectName.isEmpty() || MismoNombre(OnlyObjectName, nombre);
        auto buscar = [&](const QString& propiedad, const QString& dato) -> const QStringList* {
            if (!elegido)
                return nullptr;
            const auto it = mapa.constFind(ClaveMapa(tipoVb, nombre, dato, propiedad));
            return it == mapa.constEnd() || it->isEmpty() ? nullptr : &*it;
        };

        // Una falla deja el control como estaba y se sigue con el siguiente.
        try {
            if (tipo == QLatin1String("TEXTBOX")) {
                if (const QStringList* v = buscar(QStringLiteral("Text"), campo))
                    PonerTextoDeCaja(w, vb::Trim(v->first()));
            } else if (tipo == QLatin1String("CHECKBOX")) {
                if (const QStringList* v = buscar(QStringLiteral("Value"), campo))
                    ui::EstablecerValorCasilla(Como<QAbstractButton>(w), vb::CInt(vb::Variant(vb::Val(v->first()))));
            } else if (tipo == QLatin1String("OPTIONBUTTON")) {
                if (const QStringList* v = buscar(QStringLiteral("Value"), campo))
                    ui::EstablecerValorOpcion(Como<QAbstractButton>(w), vb::CBool(vb::Variant(vb::Trim(v->first()))));
            } else if (tipo == QLatin1String("COMBOBOX")) {
                if (MismoNombre(nombre, QStringLiteral("CboPlantilla")))
                    continue;
                if (const QStringList* v = buscar(QStringLiteral("ListIndex"), campo)) {
                    const double indice = vb::Val(v->first());
                    if (indice > 0)
                        ui::EstablecerListIndex(Como<QComboBox>(w), vb::CInt(vb::Variant(indice)));
                }
            } else if (tipo == QLatin1String("LISTVIEW")) {
                // Sólo los anchos, por el texto de cada encabezado; dos encabezados con
                // el mismo texto toman sus filas en orden.
                auto* vista = dynamic_cast<ui::ListView*>(w);
                if (!vista || vista->CheckBoxes())
                    continue;
                QHash<QString, int> vistos;
                for (int i = 1; i <= vista->CantidadColumnas(); ++i) {
                    ui::ColumnHeader* h = vista->Columna(i);
                    const int orden = vistos[vb::UCase(vb::Trim(h->Text()))]++;
                    const QStringList* anchos = buscar(QStringLiteral("ColWidth"), h->Text());
                    if (anchos && orden < anchos->size())
                        h->EstablecerWidth(vb::CDbl(vb::Variant(anchos->at(orden))));
                }
            } else if (tipo == QLatin1String("CVDBGRID")) {
                if (const QStringList* v = buscar(QStringLiteral("PageSize"), campo))
                    PonerPropiedad(w, "PageSize", vb::Trim(v->first()));
                if (const QStringList* v = buscar(QStringLiteral("CamposSel"), campo))
                    PonerPropiedad(w, "CamposSel", vb::Trim(v->first()));
                if (const QStringList* anchos = buscar(QStringLiteral("ColWidth"), campo)) {
                    ui::MSHFlexGrid* grilla = GrillaInterna(w);
                    int columnas = 0;
                    for (const QString& ancho : *anchos) {
                        ui::DoEvents();
                        ++columnas;
                        grilla->ColWidth(columnas - 1, vb::CLng(vb::Variant(ancho)));
                    }
                    grilla->ColWidth(columnas - 1, 0);
                }
            }
        } catch (const vb::VbError&) {
        }
    }

    if (!OtrosParametros.isEmpty())
        return;
    try {
        const QString nombre = Formulario->objectName();
        auto buscar = [&](const QString& propiedad) -> const QStringList* {
            const auto it = mapa.constFind(ClaveMapa(nombre, nombre, campoGeometria, propiedad));
            return it == mapa.constEnd() || it->isEmpty() ? nullptr : &*it;
        };
        GeometriaTwips g{ui::PixelesATwips(Formulario->y()), ui::PixelesATwips(Formulario->x()),
                         ui::PixelesATwips(Formulario->width()), ui::PixelesATwips(Formulario->height())};
        if (const QStringList* v = buscar(QStringLiteral("Top")))
            g.Top = vb::Val(v->first());
        if (const QStringList* v = buscar(QStringLiteral("Left")))
            g.Left = vb::Val(v->first());
        // Bordes fijos (1, 3 y 4): el tamaño guardado no vuelve.
        const QVariant borde = Formulario->property("BorderStyle");
        const int estiloBorde = borde.isValid() ? borde.toInt() : 2;
        if (estiloBorde != 1 && estiloBorde != 3 && estiloBorde != 4) {
            if (const QStringList* v = buscar(QStringLiteral("Width")))
                g.Width = vb::Val(v->first());
            if (const QStringList* v = buscar(QStringLiteral("Height")))
                g.Height = vb::Val(v->first());
        }
        g = LimitarGeometria(g, AnchoPantallaTwips(Formulario), AltoPantallaTwips(Formulario));
        Formulario->move(ui::TwipsAPixeles(g.Left), ui::TwipsAPixeles(g.Top));
        Formulario->resize(ui::TwipsAPixeles(g.Width), ui::TwipsAPixeles(g.Height));
    } catch (const vb::VbError&) {
    }
}
