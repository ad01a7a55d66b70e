// Búsqueda mientras se escribe: una sentencia por cada cambio del cuadro, la lista de
// coincidencias, las teclas del cuadro y de la lista y la máscara de fecha.
#include "codesearch/BusquedaCodigo.h"
#include "codesearch/Interno.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Command.h"
#include "platform/ui/CajaTextoVb.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>

namespace codesearch {

using interno::Comillas;
using interno::Igual;

// Runs whenever the text of the box changes, also when a handler below assigns it, so those
// handlers get a fresh list just by calling setText. Buscar has to be filled before Busqueda runs,
// since Busqueda searches for its value and empties it at the end.
void BusquedaCodigo::TxtBusqueda_Change()
{
    vb::EjecutarSinErrores({
        [&] { Buscar = TxtBusqueda->text(); },
        [&] { CodigoNoConfirmado = Buscar; },
        [&] { Busqueda(); },
    });
}

// The first branch that fits decides which tables are read. Blanks become % so that words may
// stand apart: "tor ac" gives like '%tor%ac%', which finds "tornillo acero". Where
// CondicionBusqueda is appended it follows a closing parenthesis, so it must bring its own AND,
// and the parentheses make it apply to all the OR alternatives.
QString BusquedaCodigo::SentenciaBusqueda(const QString& buscado)
{
    QString sentencia;
    // Lo escrito entra sólo como literal entre comillas.
    const QString texto = Comillas(QString(buscado).replace(QLatin1Char(' '), QLatin1Char('%')));
    // A list in idLista wins over m_tabla: the query reads articles, and the inner join keeps
    // those with a row in v_ma_precios for that list.
    if (!vb::Trim(idLista).isEmpty()) {
        const vb::Variant cuatro(4);
        sentencia = QStringLiteral("select top 100 DESCRIPCION, v_ma_articulos.IDarticulo from v_ma_articulos "
                                   "inner join v_ma_precios on v_ma_articulos.idarticulo = "
                                   "v_ma_precios.idarticulo and idlista = '") +
                    Comillas(FmtLeerCodigo(idLista, &cuatro)) +
                    QStringLiteral("'   where (v_ma_articulos.idarticulo like '%") + texto +
                    QStringLiteral("%' or Descripcion like '%") + texto + QStringLiteral("%')  ") +
                    CondicionBusqueda + QStringLiteral(" order by DESCRIPCION ");
    } else if (Igual(m_tabla, "MA_MODELOS")) {
        // GROUP BY makes a name that is repeated in the table appear once.
        sentencia = QStringLiteral("select top 100 NOMBRE from MA_MODELOS where NOMBRE like '%") + texto +
                    QStringLiteral("%'  GROUP BY NOMBRE ");
    } else if (CampoDescripcion.contains(QLatin1Char(','))) {
        // Varias columnas a la vista: cada una se busca por separado y la fila las muestra juntas.
        QString condicion;
        // Each column adds a test ending in "or", and the test on CampoCodigo closes the chain:
        // "NOMBRE,RUBRO" with "ana" gives NOMBRE like '%ana%' or RUBRO like '%ana%' or, followed
        // by the code test.
        for (const QString& columna : CampoDescripcion.split(QLatin1Char(',')))
            condicion += columna.trimmed() + QStringLiteral(" like '%") + texto + QStringLiteral("%' or ");
        sentencia = QStringLiteral("select top 100 ") + CampoDescripcion + QStringLiteral(",") + CampoCodigo +
                    QStringLiteral(" from ") + m_tabla + QStringLiteral(" where (") + condicion + CampoCodigo +
                    QStringLiteral(" like '%") + texto + QStringLiteral("%' )  ") + CondicionBusqueda +
                    QStringLiteral(" order by ") + CampoDescripcion;
    } else {
        sentencia = QStringLiteral("select top 100 ") + CampoDescripcion + QStringLiteral(",") + CampoCodigo +
                    QStringLiteral(" from ") + m_tabla + QStringLiteral(" where (") + CampoDescripcion +
                    QStringLiteral(" like '%") + texto + QStringLiteral("%' or ") + CampoCodigo +
                    QStringLiteral(" like '%") + texto + QStringLiteral("%' )  ") + CondicionBusqueda +
                    QStringLiteral(" order by ") + CampoDescripcion;
    }
    // Como toda lectura del usuario: las tablas restringidas, por sus vistas SS_.
    return gDBPrincipal->SS_TSinonimos(sentencia);
}

// Takes one of three paths: refresh the visible calendar, swallow a single call when
// SaltarBusqueda is set, or rebuild the list from a query. The calendar is tested first, so on
// that path the flag keeps its value.
void BusquedaCodigo::Busqueda()
{
    if (!Calendar->isHidden()) {
        vb::EjecutarSinErrores({
            [&] {
                if (!vb::Trim(TxtBusqueda->text()).isEmpty()) {
                    TextoIngresado = TxtBusqueda->text();
                    Buscar = TextoIngresado;
                } else {
                    TextoIngresado = Buscar;
                }
            },
            [&] { CargarCalendario(); },
            [&] { TxtBusqueda->setFocus(); },
        });
        return;
    }
    // LstBusqueda_Click sets this before copying a row into the box. Without it, the resulting
    // text change would clear the list the user has just clicked on.
    if (SaltarBusqueda) {
        SaltarBusqueda = false;
        return;
    }
    std::unique_ptr<ado::Command> cmd;
    ado::Recordset rs;
    QString sentencia;
    vb::EjecutarSinErrores({
        [&] {
            LstBusqueda->clear();
            // Sin fila actual declarada, la lista elegiría la primera al recibir el foco.
            LstBusqueda->setCurrentIndex(QModelIndex());
        },
        [&] { TextoIngresado = TxtBusqueda->text(); },
        [&] {
            // A plain return would end only this step and let the query step run next, so the date
            // case leaves the whole sequence instead.
            if (Igual(m_tabla, "FECHA"))
                vb::Pasos::Salir();
        },
        [&] {
            // This return, like the one for an empty result, ends its own step only; the last step
            // still empties Buscar.
            if (Buscar.isEmpty() || m_tabla.isEmpty())
                return;
            Buscar.replace(QLatin1Char(' '), QLatin1Char('%'));
            sentencia = SentenciaBusqueda(Buscar);
            cmd = std::make_unique<ado::Command>();
            cmd->ActiveConnection(Conexion);
            cmd->CommandText(sentencia);
            rs = cmd->Execute(nullptr, ado::adOptionUnspecified);
            if (rs.BOF())
                return;
            // Cada fila: la descripción, 50 blancos y el código.
            const QString relleno(50, QLatin1Char(' '));
            QStringList filas;
            try {
                // Fields are read one column at a time, so a combined CampoDescripcion is split
                // and trimmed here just as in SentenciaBusqueda. Values Ana and Sur are shown as
                // "Ana Sur".
                const QStringList aLaVista = CampoDescripcion.split(QLatin1Char(','));
                while (!rs.EOF()) {
                    QStringList valores;
                    for (const QString& columna : aLaVista)
                        valores << FieldVal(rs.Fields[columna.trimmed()].Value()).toString();
                    filas << valores.join(QLatin1Char(' ')) + relleno + FieldVal(rs.Fields[CampoCodigo].Value()).toString();
                    rs.MoveNext();
                }
            } catch (...) {
                // La lectura termina; quedan las filas ya leídas.
            }
            // The list is brought into view only when there are rows to show; an empty result
            // leaves its visibility as it was.
            if (!filas.isEmpty()) {
                LstBusqueda->show();
                LstBusqueda->addItems(filas);
            }
            rs.Close();
        },
        [&] { Buscar.clear(); },
    });
}

// ---------------------------------------------------------------- lista

void BusquedaCodigo::LstBusqueda_Click()
{
    // The flag must be set before setText, which triggers the search. The description is the row
    // less its last 50 characters, trimmed: "Tornillo", 50 blanks and "A12" make 61 characters,
    // the first 11 are kept and trimming leaves "Tornillo".
    vb::EjecutarSinErrores({
        [&] { SaltarBusqueda = true; },
        [&] {
            const QString fila = TextoLista();
            TxtBusqueda->setText(vb::Trim(vb::Left(fila, vb::Len(fila) - 50)));
        },
    });
}

void BusquedaCodigo::LstBusqueda_DblClick()
{
    ObtieneCodigo(false);
}

void BusquedaCodigo::LstBusqueda_KeyPress(short& KeyAscii)
{
    if (KeyAscii == 13)
        ObtieneCodigo(false);
}

void BusquedaCodigo::LstBusqueda_KeyUp(int KeyCode)
{
    // Backspace (8) edits the box while the focus stays in the list, and the new text starts
    // another search. The length is taken without outer blanks, so "torno" becomes "torn" and an
    // empty box is left alone.
    if (KeyCode != 8)
        return;
    vb::EjecutarSinErrores({[&] {
        const QString texto = TxtBusqueda->text();
        const long largo = vb::Len(vb::Trim(texto));
        if (largo > 0)
            TxtBusqueda->setText(vb::Left(texto, largo - 1));
    }});
}

// ---------------------------------------------------------------- cuadro

void BusquedaCodigo::TxtBusqueda_KeyDown(int KeyCode)
{
    // Down arrow (40) moves from the box to the first match. With the calendar in view the focus
    // stays in the box.
    if (KeyCode != 40)
        return;
    vb::EjecutarSinErrores({[&] {
        if (!Calendar->isHidden())
            return;
        LstBusqueda->setFocus();
        if (LstBusqueda->count() > 0)
            LstBusqueda->setCurrentRow(0);
    }});
}

void BusquedaCodigo::EnterEnCaja()
{
    vb::EjecutarSinErrores({[&] {
        // Creating a record is offered only when imgMas is visible, the list has no rows and the
        // trimmed text has at least 5 characters; otherwise Enter goes straight to ObtieneCodigo.
        if (imgMas->isHidden() || LstBusqueda->count() > 0 || vb::Len(vb::Trim(TxtBusqueda->text())) <= 4) {
            ObtieneCodigo(true);
            return;
        }
        // This name is only for the message. The longer prefixes go first: taking "ta_" out of
        // "v_ta_rubros" before "v_ta_" would leave "v_rubros" instead of "rubros".
        QString nombre = m_tabla;
        for (const char* prefijo : {"v_ta_", "v_ma_", "ta_", "ma_"})
            nombre.remove(QLatin1String(prefijo), Qt::CaseInsensitive);
        if (ui::MsgBox(nombre + vb::vbCrLf + QStringLiteral("Desea dar de alta un registro nuevo?"), ui::vbYesNo,
                       QStringLiteral("Aviso al operador")) == ui::vbYes)
            imgMas_Click();
        else
            ObtieneCodigo(true);
    }});
}

void BusquedaCodigo::TxtBusqueda_KeyPress(short& KeyAscii)
{
    if (KeyAscii == 13) {
        EnterEnCaja();
    } else if (KeyAscii == 27) {
        // Escape (27) empties the box before asking for the code, so ObtieneCodigo works with no
        // text. ImgX_Click does the same.
        vb::EjecutarSinErrores({
            [&] { TxtBusqueda->setText(QString()); },
            [&] { ObtieneCodigo(true); },
        });
    } else {
        // Una falla de la máscara deja pasar la tecla tal cual.
        const short antes = KeyAscii;
        try {
            ClsDatosOk(TxtBusqueda, KeyAscii);
        } catch (const vb::VbError&) {
            KeyAscii = antes;
        }
    }
}

void BusquedaCodigo::TxtBusqueda_GotFocus()
{
    vb::EjecutarSinErrores({[&] {
        // With the calendar hidden the cursor goes to the end, ready to go on typing. With it in
        // view the cursor returns to m_selStartInicial, or to the end if the text is shorter than
        // that.
        const int largo = TxtBusqueda->text().size();
        if (Calendar->isHidden())
            TxtBusqueda->setCursorPosition(largo);
        else
            TxtBusqueda->setCursorPosition(largo >= m_selStartInicial ? int(m_selStartInicial) : largo);
    }});
}

void BusquedaCodigo::TxtBusqueda_MouseDown()
{
    // Not a no-op: in a QLineEdit, setting the cursor position also drops the selection, while the
    // cursor stays where it was.
    TxtBusqueda->setCursorPosition(TxtBusqueda->cursorPosition());
}

void BusquedaCodigo::IMGOK_Click()
{
    // Comes before TextoLista is read, because the row found there decides between accepting the
    // list's choice and acting as Enter in the box.
    BuscarPendiente();
    if (!vb::Trim(TextoLista()).isEmpty())
        LstBusqueda_DblClick();
    else
        EnterEnCaja();
}

void BusquedaCodigo::ImgX_Click()
{
    vb::EjecutarSinErrores({
        [&] { TxtBusqueda->setText(QString()); },
        [&] { ObtieneCodigo(true); },
    });
}

// ---------------------------------------------------------------- máscara de fecha

void BusquedaCodigo::ClsDatosOk(QLineEdit* Textos, short& KeyAscii)
{
    // Without the FECHA tag the key is left untouched and the box behaves as free text.
    if (Textos->property("Tag").toString().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) != 0)
        return;
    QString s = Util().AjustarIzquierda(Textos->text(), 10);
    // p is the 1-based place to overwrite, and the cursor stands just after that character. Typing
    // 25122024 into an empty box writes places 1, 2, 4, 5, 7, 8, 9 and 10, stepping over the
    // slashes at 3 and 6.
    long p = Textos->cursorPosition();
    if (p == 0)
        p = 1;
    // Posiciones desde 1, como Mid; fuera del texto es el error 5.
    auto poner = [&s](long pos, QChar c) {
        if (pos < 1 || pos > s.size())
            throw vb::VbError::Estandar(vb::vbErrLlamadaNoValida);
        s[int(pos - 1)] = c;
    };
    poner(3, QLatin1Char('/'));
    poner(6, QLatin1Char('/'));
    // Cada asignación del texto pasa por el cambio del cuadro, que mueve el cursor: la
    // posición siguiente sale de p, nunca de donde quedó el cursor.
    if (KeyAscii >= 48 && KeyAscii <= 57) {
        // Sin ningún dígito la fecha empieza por el día, quede donde quede el cursor.
        if (!s.contains(QRegularExpression(QStringLiteral("[0-9]"))))
            p = 1;
        if (p == 3)
            p = 4;
        else if (p == 6)
            p = 7;
        poner(p, QChar(KeyAscii));
        Textos->setText(s);
        // At the maximum length p stays put, so a further digit overwrites the last place instead
        // of running past the text.
        if (p < ui::MaxLength(Textos))
            ++p;
        Textos->setCursorPosition(int(p));
    } else if (KeyAscii == 8) {
        // A slash is never blanked: from 6 the step goes back to 5, blanks that digit and leaves
        // the cursor at 4.
        if (p == 3)
            p = 2;
        else if (p == 6)
            p = 5;
        poner(p, QLatin1Char(' '));
        Textos->setText(s);
        // Blanqueado el primero, el cursor queda al principio.
        --p;
        Textos->setCursorPosition(int(p));
    } else if (KeyAscii == 13) {
        // Clearing s as well keeps the setText at the end from putting the rejected date back.
        if (!vb::IsDate(vb::Variant(Textos->text()))) {
            Textos->setText(QString());
            s.clear();
        }
    }
    // Indexes 2 and 5 are the slashes, counted from 0. Anything else that is not a digit becomes a
    // blank, so the text keeps its length and its fixed places.
    for (int i = 0; i < s.size(); ++i) {
        if (i != 2 && i != 5 && (s.at(i) < QLatin1Char('0') || s.at(i) > QLatin1Char('9')))
            s[i] = QLatin1Char(' ');
    }
    Textos->setText(s);
    Textos->setCursorPosition(int(p));
    // The mask has already written the text itself; a zero key keeps the box from inserting the
    // character again.
    KeyAscii = 0;
}

} // namespace codesearch
