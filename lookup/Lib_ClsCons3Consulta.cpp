// Objeto de consultas: la consulta en lista o en árbol y las listas sin base.
#include "lookup/Lib_ClsCons3.h"

#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/ListView.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// Un diálogo por consulta: se descarga y se libera al terminar.
template <class Dialogo>
struct DialogoDeConsulta {
    std::unique_ptr<Dialogo> d = std::make_unique<Dialogo>();
    // The unload runs on every way out of ConsultaSearch. A VbError is swallowed here because an
    // exception that leaves a destructor ends the program.
    ~DialogoDeConsulta()
    {
        try {
            d->Form_Unload();
        } catch (const vb::VbError&) {
        }
    }
    Dialogo* operator->() const { return d.get(); }
};

double AnchoPantallaTwips()
{
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? ui::PixelesATwips(pantalla->geometry().width()) : 15360;
}

} // namespace

// Builds the statement, shows it in one of two dialogs and copies the answer into the members
// before the dialog is destroyed. Checks applies to one consultation: each path sets it back to
// false, so a caller that wants check boxes must set it again before the next call.
void Lib_ClsCons3::ConsultaSearch(const QString& sql, std::shared_ptr<vb::Collection>& CmpsDevueltos, QString& Clave,
                                  QString& CampoBusqueda, QString& Where, QString& SentenciaOpcional, bool& TreeView,
                                  QString& ValoresDefault)
{
    // Lo que toda consulta deja al terminar, también cuando el armado la corta con su aviso.
    auto terminar = [&] {
        // Items are removed from position 1 until none is left, which empties the collection
        // itself and not just this reference. The list dialog receives the same pointer, so this
        // must run after the dialog has closed. The parameter hides the member of the same name.
        vb::EjecutarSinErrores({
            [this] { CampoDevuelto.clear(); },
            [&] {
                if (CmpsDevueltos)
                    while (CmpsDevueltos->Count() > 0)
                        CmpsDevueltos->Remove(vb::Variant(1));
            },
            [&] { CmpsDevueltos.reset(); },
        });
    };

    QString sentencia;
    bool armada = false;
    try {
        armada = ArmarSentencia(sql, CampoBusqueda, Where, SentenciaOpcional, sentencia);
    } catch (const vb::VbError&) {
        // An error is treated differently from a false result: the dialog still opens, with
        // whatever the statement holds. ArmarSentencia assigns it just before returning, so after
        // an error it is normally empty and the form loads without rows.
        armada = true; // un paso que falla se saltea
    }
    if (!armada) {
        // La consulta no se mostró: no queda la respuesta de la anterior.
        ValorDevuelto = vb::Variant(QString());
        Valores.reset();
        Checks = false;
        terminar();
        return;
    }

    if (TreeView) {
        DialogoDeConsulta<Lib_FrmCons3Tree> arbol;
        vb::EjecutarSinErrores({
            [&] {
                arbol->sql = sentencia;
                arbol->CampoDevuelto = CampoDevuelto;
                arbol->CheckBoxes = Checks;
            },
            [this] { Valores.reset(); },
            [&] { ui::Interaction().MostrarModal(arbol.d.get()); },
            [&] {
                // The answer has to be copied here, since the tree dialog is destroyed when this
                // block ends.
                ValorDevuelto = arbol->ValorDevuelto;
                Valores = arbol->Valores;
                Checks = false;
            },
        });
        terminar();
        return;
    }

    DialogoDeConsulta<Lib_FrmCons3> lista;
    vb::EjecutarSinErrores({
        [&] {
            lista->StkNivel1 = StkNivel1;
            lista->StkNivel2 = StkNivel2;
            lista->StkNivel3 = StkNivel3;
            lista->StkNivel4 = StkNivel4;
            lista->MuestraStock = MuestraStock;
            lista->CfgUsaConsultaLIKE = m_UsaConsultaLike;
        },
        [&] { lista->OrdenarPorLwv = !sentencia.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive); },
        [&] {
            lista->FiltroInicial = Clave;
            lista->CampoBusqueda = CampoBusqueda;
        },
        [this] {
            // The main connection string is stored in the member, so later consultations on this
            // object reuse it until someone changes it.
            if (gConnString.isEmpty())
                gConnString = gDBPrincipal->gConnString;
        },
        [&] {
            lista->sql = sentencia;
            lista->gConnString = gConnString;
            lista->CampoDevuelto = CampoDevuelto;
            lista->CheckBoxes = Checks;
            lista->UsaCantidades = UsaCantidades;
            lista->ValoresDefault = ValoresDefault;
        },
        [&] {
            // The dialog starts with null collections and Form_Load creates fresh ones, so the
            // values read back after closing belong to this consultation alone.
            Valores.reset();
            Cantidades.reset();
            lista->CmpsDevueltos = CmpsDevueltos;
            lista->Valores = Valores;
            lista->Cantidades = Cantidades;
        },
        [&] {
            if (!Checks)
                return;
            // Rows exist only after Form_Load, which would otherwise wait for the show event.
            // Forcing it here lets the loop clear the check of each row, and the loaded flag keeps
            // the show event from reading everything again.
            lista->AsegurarCargado();
            for (int i = 1; i <= lista->ListView1->CantidadFilas(); ++i)
                lista->ListView1->Fila(i)->EstablecerChecked(false);
        },
        [&] { ui::Interaction().MostrarModal(lista.d.get()); },
        [&] {
            Checks = false;
            Valores = lista->Valores;
            Cantidades = lista->Cantidades;
            ValorDevuelto = lista->ValorDevuelto;
            lista->CampoDevuelto.clear();
        },
    });
    terminar();
    // This drops the dialog's references only. Valores and Cantidades of this object point to the
    // same collections and keep them alive.
    vb::EjecutarSinErrores({[&] {
        lista->Valores.reset();
        lista->Cantidades.reset();
    }});
}

// ---- Listas sin base ----

Lib_FrmCons3* Lib_ClsCons3::ListaSinBase(const QString& Titulo, bool casillas)
{
    // The dialog has no parent and the caller owns the returned pointer; the three callers put it
    // in a unique_ptr at once.
    auto* dialogo = new Lib_FrmCons3();
    dialogo->setWindowTitle(Titulo);
    dialogo->CmdNueva->setVisible(false);
    dialogo->OrdenarPorLwv = true;
    dialogo->sql.clear();
    dialogo->gConnString.clear();
    dialogo->CampoDevuelto = Titulo;
    dialogo->CheckBoxes = casillas;
    // The statement must already be blank here, because that makes Form_Load stop before it
    // touches the database. Loading must also come before the column and rows are added, since
    // Form_Load removes the rows and the show event would trigger it later.
    dialogo->AsegurarCargado(); // sin sentencia: no lee filas
    dialogo->ListView1->EstablecerCheckBoxes(casillas);
    const int ancho = dialogo->ListView1->width();
    dialogo->CmbSearch[0]->resize(ancho, dialogo->CmbSearch[0]->height());
    dialogo->ListView1->QuitarColumnas();
    // The single column takes the full width of the list, measured after loading.
    dialogo->ListView1->AgregarColumna(Titulo, ui::PixelesATwips(ancho));
    return dialogo;
}

namespace {

// Ancho del diálogo: 120 twips por carácter del texto más largo, a lo sumo la pantalla.
void AjustarAncho(Lib_FrmCons3* dialogo, int largo)
{
    // A longest text of 30 characters gives 3600 twips. On a screen 15360 twips wide, the limit is
    // reached at 128 characters.
    double ancho = 120.0 * largo;
    const double pantalla = AnchoPantallaTwips();
    if (ancho >= pantalla)
        ancho = pantalla;
    dialogo->resize(ui::TwipsAPixeles(ancho), dialogo->height());
}

void Mostrar(Lib_FrmCons3* dialogo, int largo)
{
    AjustarAncho(dialogo, largo);
    dialogo->update();
    ui::Interaction().MostrarModal(dialogo);
}

// La fila elegida de una lista de una columna ("" si no se eligió) y la descarga.
QString Elegida(Lib_FrmCons3* dialogo, int largo)
{
    Mostrar(dialogo, largo);
    // The choice is read before the unload, and an empty value becomes an empty string so that
    // callers can test for "nothing chosen".
    const QString elegida = dialogo->ValorDevuelto.isEmpty() ? QString() : vb::CStr(dialogo->ValorDevuelto);
    dialogo->Form_Unload();
    return elegida;
}

} // namespace

void Lib_ClsCons3::CheckOpciones(const QString& Titulo, const std::shared_ptr<vb::Collection>&, const QStringList& Opc)
{
    std::unique_ptr<Lib_FrmCons3> dialogo(ListaSinBase(Titulo, true));
    int largo = static_cast<int>(Titulo.size());
    for (const QString& opcion : Opc) {
        // Each option is its own guarded step, so one that fails is left out and the rest are
        // still added.
        vb::EjecutarSinErrores({[&] {
            // The first character is the mark and the rest is the text: "1Rojo" gives a checked
            // row "Rojo", and "0Azul" an unchecked row "Azul". An empty option gives a blank,
            // unchecked row.
            ui::ListItem* fila = dialogo->ListView1->AgregarFila(opcion.mid(1));
            fila->EstablecerChecked(opcion.left(1) == QLatin1String("1"));
            largo = std::max(largo, static_cast<int>(opcion.size()));
        }});
    }
    Mostrar(dialogo.get(), largo);
    // Takes a share of the dialog's collection, which therefore survives the dialog being freed at
    // the end of this method.
    Valores = dialogo->Valores;
    dialogo->Form_Unload();
}

QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QStringList& Opc)
{
    std::unique_ptr<Lib_FrmCons3> dialogo(ListaSinBase(Titulo, false));
    int largo = static_cast<int>(Titulo.size());
    for (const QString& opcion : Opc) {
        dialogo->ListView1->AgregarFila(opcion);
        largo = std::max(largo, static_cast<int>(opcion.size()));
    }
    return Elegida(dialogo.get(), largo);
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString&)
{
    // The check comes before the dialog is created, so a missing file costs one message and
    // returns an empty string.
    if (!ExisteArchivo(QueArchivo)) {
        ui::MsgBox(QStringLiteral("No existe el archivo ") + QueArchivo + QStringLiteral(" que desea consultar consulta "),
                   ui::vbOKOnly);
        return {};
    }
    std::unique_ptr<Lib_FrmCons3> dialogo(ListaSinBase(Titulo, false));
    int largo = static_cast<int>(Titulo.size());
    QStringList lineas;
    try {
        lineas = vb::ArchivoTexto::LeerLineas(QueArchivo);
    } catch (const vb::VbError&) {
        // Un archivo que no se puede leer da la lista vacía.
    }
    for (const QString& linea : lineas) {
        dialogo->ListView1->AgregarFila(linea);
        largo = std::max(largo, static_cast<int>(linea.size()));
    }
    return Elegida(dialogo.get(), largo);
}
