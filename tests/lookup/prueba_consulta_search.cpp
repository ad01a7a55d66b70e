// El protocolo de ConsultaSearch con los dos diálogos, manejados por la
// interacción guionada; y las listas sin base (CheckOpciones, MenuOpciones,
// ConsultaDesdeArchivo).
#include "tests/lookup/EntornoConsultas.h"

#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/EntradaRetenida.h"
#include "platform/ui/InteraccionQt.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Los argumentos por referencia de una consulta.
struct Argumentos {
    // Null unless a test sets it, so by default ConsultaSearch receives no collection of extra
    // columns. All the fields go in by reference, so what the query writes to them can be read
    // here afterwards.
    std::shared_ptr<vb::Collection> cmps;
    QString clave, campoBusqueda, where, opcional, valoresDefault;
    bool arbol = false;
};

// A null collection gives an empty list, the same as an empty one. Where the difference matters,
// the tests check the pointer itself, as in EXPECT_FALSE(c->Valores).
QStringList Textos(const std::shared_ptr<vb::Collection>& c)
{
    QStringList t;
    if (c)
        for (const vb::Variant& v : *c)
            t << v.toString();
    return t;
}

} // namespace

// Fixture with a small table of people and one Lib_ClsCons3 per test. A test first registers what
// the user will do in the dialog, then calls Consultar, which returns once the dialog is closed,
// and then looks at what was left in c and in the Argumentos.
class ConsultaSearch : public EntornoConsultas
{
protected:
    void SetUp() override
    {
        EntornoConsultas::SetUp();
        gEsAdministrador = true;
        Ejecutar(QStringLiteral("CREATE TABLE T_PERSONAS (CODIGO VARCHAR(10), NOMBRE VARCHAR(50), Dada_De_Baja BIT)"));
        // The codes and the names sort differently: by CODIGO the rows are JUAN, ANA, LUIS and by
        // NOMBRE they are ANA, JUAN, LUIS. Only LUIS has Dada_De_Baja = 1, so a filter on 0 leaves
        // two rows. Row numbers in the tests depend on this.
        Ejecutar(QStringLiteral("INSERT INTO T_PERSONAS VALUES ('A01', 'JUAN', 0), ('B02', 'ANA', 0), ('C03', 'LUIS', 1)"));
        c = Consultas();
    }

    // Spreads the fields of a over the reference parameters. The same object can be passed again,
    // but it then carries whatever the previous query left in it.
    void Consultar(const QString& sql, Argumentos& a)
    {
        c->ConsultaSearch(sql, a.cmps, a.clave, a.campoBusqueda, a.where, a.opcional, a.arbol, a.valoresDefault);
    }

    // La acción del diálogo en lista: elige la fila con ese texto y acepta, o cancela.
    void Lista(const QString& fila, std::function<void(Lib_FrmCons3*)> antes = {})
    {
        // The action runs later, when the dialog opens inside the query, so fila and antes are
        // captured by value. It must be registered before the query. A later registration for the
        // same dialog takes over, which the tests that call Lista twice rely on.
        Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3"), [fila, antes](QWidget* w) {
            auto* f = static_cast<Lib_FrmCons3*>(w);
            if (antes)
                antes(f);
            // The test is for null, not for empty: QString() cancels, while an empty but non-null
            // text would be searched for as a row.
            if (fila.isNull()) {
                f->CmdCancelar_Click();
                return;
            }
            // Rows are numbered from 1. The loop does not stop at a match, so with repeated texts
            // the last one stays selected; with no match the selection is left as the dialog had
            // it.
            for (int i = 1; i <= f->ListView1->CantidadFilas(); ++i)
                if (f->ListView1->Fila(i)->Text() == fila)
                    f->ListView1->EstablecerSelectedItem(f->ListView1->Fila(i));
            f->CmdAceptar_Click();
        });
    }

    std::unique_ptr<Lib_ClsCons3> c;
};

// Cancelling must wipe the earlier answer and also the settings meant for a single query.
// ValorDevuelto, Checks and CampoDevuelto are filled beforehand so that leaving them untouched
// would make the test fail.
TEST_F(ConsultaSearch, CancelarDejaValorVacioYValoresEnNada)
{
    c->ValorDevuelto = vb::Variant(QStringLiteral("anterior"));
    c->Checks = true;
    c->CampoDevuelto = QStringLiteral("CODIGO");
    Lista(QString());
    Argumentos a;
    Consultar(QStringLiteral("SELECT CODIGO, NOMBRE FROM T_PERSONAS"), a);
    // Comparing with QString() accepts any empty text, null or not. The collection is stricter:
    // Valores has to be a null pointer, not an empty collection.
    EXPECT_EQ(c->ValorDevuelto.toString(), QString());
    EXPECT_FALSE(c->Valores);
    EXPECT_FALSE(c->Checks);
    EXPECT_TRUE(c->CampoDevuelto.isEmpty());
    EXPECT_EQ(Guion().Modales(), QStringList{QStringLiteral("Lib_FrmCons3")});
}

TEST_F(ConsultaSearch, DosColumnasDevueltasYLaColeccionVuelveVacia)
{
    // A second owner of the collection, so that after the query the test can tell whether c still
    // holds the same object and whether it was emptied in place.
    const std::shared_ptr<vb::Collection> propia = c->CmpsDevueltos;
    propia->Add(vb::Variant(QStringLiteral("NOMBRE")));
    propia->Add(vb::Variant(QStringLiteral("CODIGO")));
    c->CampoDevuelto = QStringLiteral("CODIGO");
    Lib_FrmCons3* visto = nullptr;
    Lista(QStringLiteral("ANA"), [&](Lib_FrmCons3* f) {
        visto = f;
        EXPECT_EQ(f->CmpsDevueltos, propia); // la misma colección, no una copia
        EXPECT_TRUE(f->OrdenarPorLwv);
        EXPECT_EQ(f->gConnString, gDBPrincipal->gConnString);
    });
    Argumentos a;
    // The argument and c->CmpsDevueltos point to the same collection. After the query the argument
    // is null, whereas the member keeps its object with no elements.
    a.cmps = c->CmpsDevueltos;
    Consultar(QStringLiteral("SELECT NOMBRE, CODIGO FROM T_PERSONAS"), a);
    // Without this check a dialog that never opened would go unnoticed, because the expectations
    // inside the action would not have run.
    ASSERT_NE(visto, nullptr);
    // CODIGO is the second column of this SELECT and its value comes back with a leading space. In
    // the test with Checks it is the first column and comes back as plain A01.
    EXPECT_EQ(c->ValorDevuelto.toString(), QStringLiteral(" B02"));
    EXPECT_EQ(Textos(c->Valores), (QStringList{"ANA", " B02"}));
    EXPECT_EQ(c->CmpsDevueltos, propia);
    EXPECT_EQ(propia->Count(), 0);
    EXPECT_FALSE(a.cmps);
    EXPECT_EQ(c->gConnString, gDBPrincipal->gConnString);
}

// Covers two rewrites of the input: the condition is wrapped and handed back to the caller, and an
// ORDER BY is recognised in lower case. OrdenarPorLwv is true only while the statement brings no
// order of its own.
TEST_F(ConsultaSearch, WhereEnvueltoYOrderByEnMinusculas)
{
    Lista(QStringLiteral("JUAN"), [](Lib_FrmCons3* f) {
        EXPECT_TRUE(f->OrdenarPorLwv);
        EXPECT_EQ(f->ListView1->CantidadFilas(), 2);
    });
    Argumentos a;
    a.where = QStringLiteral("Dada_De_Baja = 0");
    c->CampoDevuelto = QStringLiteral("NOMBRE");
    Consultar(QStringLiteral("select NOMBRE, CODIGO from T_PERSONAS"), a);
    // The wrapped condition is written into the caller's variable, with a space on each side of
    // the parentheses. A caller that reuses the variable sends the wrapped form.
    EXPECT_EQ(a.where, QStringLiteral(" (Dada_De_Baja = 0) "));
    EXPECT_EQ(c->ValorDevuelto.toString(), QStringLiteral("JUAN"));

    Lista(QStringLiteral("ANA"), [](Lib_FrmCons3* f) { EXPECT_FALSE(f->OrdenarPorLwv); });
    Argumentos b;
    Consultar(QStringLiteral("SELECT NOMBRE FROM T_PERSONAS order by NOMBRE"), b);
}

// The query ends at a message before any dialog opens. That early exit has to clear the same
// things a cancel does, or the caller would take the answer of the previous query for a new one.
TEST_F(ConsultaSearch, ConsultaCortadaPorElAvisoNoDejaLaRespuestaAnterior)
{
    c->gUsarMascarasConsultas = true;
    // The definition registered for T_PERSONAS is one that leads to the message rather than to a
    // list.
    c->gRutaMascaraConsultas = Definiciones(Registro("T_PERSONAS", "|CODIGO|"));
    c->ValorDevuelto = vb::Variant(QStringLiteral("anterior"));
    c->Valores->Add(vb::Variant(QStringLiteral("anterior")));
    c->CmpsDevueltos->Add(vb::Variant(QStringLiteral("NOMBRE")));
    c->CampoDevuelto = QStringLiteral("CODIGO");
    // Declared before the call because the message box is answered while Consultar is still
    // running.
    Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral("Debe configurar la consulta para esta tabla"));
    Argumentos a;
    a.cmps = c->CmpsDevueltos;
    Consultar(QStringLiteral("T_PERSONAS"), a);
    EXPECT_EQ(c->ValorDevuelto.toString(), QString());
    EXPECT_FALSE(c->Valores);
    EXPECT_TRUE(c->CampoDevuelto.isEmpty());
    EXPECT_EQ(c->CmpsDevueltos->Count(), 0);
    // The message replaces the dialog: none may have been opened.
    EXPECT_TRUE(Guion().Modales().isEmpty());
}

// With Checks on, the answer is the set of ticked rows instead of the selected one. The flag lasts
// for one query and is off again afterwards.
TEST_F(ConsultaSearch, ChecksMarcaVariasYSeApaga)
{
    c->Checks = true;
    c->CampoDevuelto = QStringLiteral("CODIGO");
    Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3"), [](QWidget* w) {
        auto* f = static_cast<Lib_FrmCons3*>(w);
        EXPECT_TRUE(f->ListView1->CheckBoxes());
        // Ordered by CODIGO, row 1 is A01 and row 3 is C03. C03 has Dada_De_Baja = 1 but appears
        // anyway, since this query passes no condition.
        f->ListView1->Fila(1)->EstablecerChecked(true);
        f->ListView1->Fila(3)->EstablecerChecked(true);
        f->CmdAceptar_Click();
    });
    Argumentos a;
    Consultar(QStringLiteral("SELECT CODIGO, NOMBRE FROM T_PERSONAS ORDER BY CODIGO"), a);
    EXPECT_EQ(Textos(c->Valores), (QStringList{"A01", "C03"}));
    EXPECT_FALSE(c->Checks);
}

TEST_F(ConsultaSearch, ArbolDeFamiliasDevuelveElCodigoGuardado)
{
    // Cantidades is filled by the caller and the query must not touch it: the 7 is still there
    // after the tree has been accepted.
    c->Cantidades = std::make_shared<vb::Collection>();
    c->Cantidades->Add(vb::Variant(7));
    c->CampoDevuelto = QStringLiteral("IdFamilia");
    Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3Tree"), [](QWidget* w) {
        auto* f = static_cast<Lib_FrmCons3Tree*>(w);
        EXPECT_EQ(f->TreeV->CantidadNodos(), 10);
        // Writing into the combo and accepting straight away, with no node clicked, is enough: the
        // partial text conser, in lower case, leads to the family with code 0102.
        f->CmbSearch->setEditText(QStringLiteral("conser"));
        f->CmdAceptar_Click();
    });
    Argumentos a;
    a.arbol = true;
    Consultar(QStringLiteral("V_TA_FAMILIAS"), a);
    EXPECT_EQ(c->ValorDevuelto.toString(), QStringLiteral("0102"));
    EXPECT_EQ(Textos(c->Cantidades), QStringList{QStringLiteral("7")});
    EXPECT_TRUE(c->CampoDevuelto.isEmpty());

    // Cancelar el árbol.
    Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3Tree"),
                           [](QWidget* w) { static_cast<Lib_FrmCons3Tree*>(w)->CmdCancelar_Click(); });
    // The same arguments serve again, with arbol still true. The 0102 of the first query must not
    // survive the cancel.
    Consultar(QStringLiteral("V_TA_FAMILIAS"), a);
    EXPECT_EQ(c->ValorDevuelto.toString(), QString());
    EXPECT_FALSE(c->Valores);
}

// ---- Listas sin base ----

TEST_F(ConsultaSearch, MenuOpcionesDevuelveLaElegida)
{
    for (const QStringList& opciones : {QStringList{"Caja", "Banco", "Tarjeta"}}) {
        Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3"), [](QWidget* w) {
            auto* f = static_cast<Lib_FrmCons3*>(w);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Cuenta"));
            EXPECT_TRUE(f->CmdNueva->isHidden());
            // An ASSERT inside the action returns from the action only. The test itself goes on
            // with the result of MenuOpciones.
            ASSERT_EQ(f->ListView1->CantidadColumnas(), 1);
            EXPECT_EQ(f->ListView1->Columna(1)->Text(), QStringLiteral("Cuenta"));
            ASSERT_EQ(f->ListView1->CantidadFilas(), 3);
            // Rows count from 1 in the order given, so row 2 is Banco.
            f->ListView1->EstablecerSelectedItem(f->ListView1->Fila(2));
            f->CmdAceptar_Click();
        });
        EXPECT_EQ(c->MenuOpciones(QStringLiteral("Cuenta"), opciones), QStringLiteral("Banco"));
    }
    // Cancelling gives an empty text, which a caller can tell apart from the options as long as
    // none of them is empty.
    Lista(QString());
    EXPECT_EQ(c->MenuOpciones(QStringLiteral("Cuenta"), {"Caja", "Banco"}), QString());
    // Una sola opción también se muestra.
    Lista(QStringLiteral("Caja"));
    EXPECT_EQ(c->MenuOpciones(QStringLiteral("Cuenta"), {"Caja"}), QStringLiteral("Caja"));
}

// In each option the first character is the initial mark and the rest is the text shown: 1CODIGO
// appears ticked as CODIGO. Any other first character leaves the row unticked here, as the 0 and
// the X show.
TEST_F(ConsultaSearch, CheckOpcionesDevuelveLasMarcadas)
{
    // The width is copied while the dialog exists, because it is compared after CheckOpciones has
    // returned.
    int ancho = 0;
    Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3"), [&](QWidget* w) {
        auto* f = static_cast<Lib_FrmCons3*>(w);
        ancho = f->width();
        ASSERT_EQ(f->ListView1->CantidadFilas(), 4);
        EXPECT_EQ(f->ListView1->Fila(3)->Text(), QStringLiteral("NOMBRE"));
        EXPECT_FALSE(f->ListView1->Fila(3)->Checked());
        f->CmdAceptar_Click();
    });
    c->CheckOpciones(QStringLiteral("Columnas"), nullptr,
                     {"1CODIGO", "0" + QString(29, QLatin1Char('L')), "XNOMBRE", "1PRECIO"});
    // Accepting without touching anything returns the rows that started ticked, without their mark
    // and in the original order.
    EXPECT_EQ(Textos(c->Valores), (QStringList{"CODIGO", "PRECIO"}));
    // 30 caracteres a 120 twips (salvo que la pantalla sea más angosta).
    const double pantalla = ui::PixelesATwips(QGuiApplication::primaryScreen()->geometry().width());
    // The longest option is the 0 followed by 29 letters, 30 characters counting the mark, and 30
    // * 120 = 3600 twips. On a screen narrower than that, the width of the screen is the limit.
    EXPECT_EQ(ancho, ui::TwipsAPixeles(std::min(3600.0, pantalla)));

    Lista(QString());
    c->CheckOpciones(QStringLiteral("Columnas"), nullptr, {"1CODIGO"});
    EXPECT_FALSE(c->Valores);
}

TEST_F(ConsultaSearch, ConsultaDesdeArchivo)
{
    const QString ruta = Programa() + QStringLiteral("/lineas.txt");
    // The last line also ends in a line break and must not add an empty row: two lines give two
    // rows.
    prueba::Escribir(ruta, "uno\r\ndos\r\n");
    Lista(QStringLiteral("dos"), [](Lib_FrmCons3* f) { EXPECT_EQ(f->ListView1->CantidadFilas(), 2); });
    // The separator does not occur in the lines, so each one comes back whole.
    EXPECT_EQ(c->ConsultaDesdeArchivo(QStringLiteral("Lineas"), ruta, QStringLiteral(";")), QStringLiteral("dos"));

    const QString falta = Programa() + QStringLiteral("/no_esta.txt");
    Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral("No existe el archivo ") + falta +
                                          QStringLiteral(" que desea consultar consulta ")).Estilo(ui::vbOKOnly);
    EXPECT_EQ(c->ConsultaDesdeArchivo(QStringLiteral("Lineas"), falta), QString());
    // The one dialog counted is that of the first file. The missing file gives its message and an
    // empty text without opening another.
    EXPECT_EQ(Guion().Modales().size(), 1);
}

// ---- Con el teclado solo, en ventanas de verdad ----

namespace {

// Cuando la consulta de tipo T está a la vista y activa (lee su base antes de mostrarse),
// el usuario hace lo suyo.
template <typename T>
void AlAparecer(std::function<void(T*)> usuario)
{
    // 500 looks, 10 ms apart, give the dialog about five seconds to appear before the failure is
    // recorded.
    auto intentos = std::make_shared<int>(500);
    // The function is held through a shared pointer so that it can schedule itself again after
    // AlAparecer has returned. It therefore owns itself, and clearing it once the user has acted
    // breaks that cycle; the timer runs its own copy.
    auto mirar = std::make_shared<std::function<void()>>();
    *mirar = [usuario, intentos, mirar] {
        // Gives null both when no modal window is open and when the open one is of another type.
        // In either case the look is repeated later.
        auto* f = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!f || !f->isVisible()) {
            if (--*intentos > 0)
                QTimer::singleShot(10, *mirar);
            else
                ADD_FAILURE() << "sin consulta a la vista";
            return;
        }
        // A window that is visible may still not be active, and without activation the keys would
        // not reach the control with the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        usuario(f);
        *mirar = nullptr;
    };
    // Nothing happens until an event loop runs, normally that of the dialog itself. So this is
    // called before the query, which does not return until the dialog closes.
    QTimer::singleShot(10, *mirar);
}

} // namespace

TEST_F(ConsultaSearch, ListaConElTecladoSolo)
{
    // Takes the place of the scripted interaction, so the dialogs are really shown and have to be
    // closed with real key and mouse events.
    ui::EstablecerInteraccion(std::make_unique<ui::InteraccionQt>());
    struct Caso {
        const char* nombre;
        std::function<void(Lib_FrmCons3*)> usuario;
        QString devuelto;
    };
    // Las teclas van a la ventana, que las da al control con el foco.
    auto teclas = [](Lib_FrmCons3* f, const QString& texto) {
        for (const QChar ch : texto)
            QTest::keyClick(f->windowHandle(), ch.toLatin1());
    };
    auto clicEnFila = [](Lib_FrmCons3* f, int fila) {
        ui::ListView* lista = f->ListView1;
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list. topLevelItem counts from 0 while fila counts from 1.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->topLevelItem(fila - 1)).center());
    };
    // The rows come ordered as ANA, JUAN, LUIS. The letters an find ANA; a click on row 1 and one
    // step down reach JUAN; Esc returns nothing, even after a click on row 2 has selected a name.
    const Caso casos[] = {
        {"letras y Enter", [&](Lib_FrmCons3* f) {
             teclas(f, QStringLiteral("an"));
             QTest::keyClick(f->windowHandle(), Qt::Key_Return);
         }, QStringLiteral("ANA")},
        {"Esc al abrir", [](Lib_FrmCons3* f) { QTest::keyClick(f->windowHandle(), Qt::Key_Escape); }, QString()},
        {"clic en la lista y Esc", [&](Lib_FrmCons3* f) {
             clicEnFila(f, 2);
             QTest::keyClick(f->windowHandle(), Qt::Key_Escape);
         }, QString()},
        {"clic en la lista, abajo y Enter", [&](Lib_FrmCons3* f) {
             clicEnFila(f, 1);
             QTest::keyClick(f->windowHandle(), Qt::Key_Down);
             QTest::keyClick(f->windowHandle(), Qt::Key_Enter);
         }, QStringLiteral("JUAN")},
        {"Esc con el foco en un botón", [&](Lib_FrmCons3* f) {
             f->CmdNueva->setFocus(Qt::TabFocusReason);
             QTest::keyClick(f->windowHandle(), Qt::Key_Escape);
         }, QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        c->ValorDevuelto = vb::Variant(QStringLiteral("anterior"));
        c->CampoDevuelto = QStringLiteral("NOMBRE");
        bool abierta = false;
        AlAparecer<Lib_FrmCons3>([&](Lib_FrmCons3* f) {
            // The search combo must have the focus on opening, because the typed letters go to
            // whichever control holds it.
            EXPECT_EQ(QApplication::focusWidget(), f->CmbSearch[0]);
            caso.usuario(f);
            // If the keys did not close the dialog, this is noted and the dialog is cancelled by
            // code. Otherwise Consultar would never return and the failure would turn into a hang.
            abierta = f->isVisible();
            if (abierta)
                f->CmdCancelar_Click();
        });
        Argumentos a;
        Consultar(QStringLiteral("SELECT NOMBRE, CODIGO FROM T_PERSONAS ORDER BY NOMBRE"), a);
        EXPECT_FALSE(abierta);
        EXPECT_EQ(c->ValorDevuelto.toString(), caso.devuelto);
    }
}

TEST_F(ConsultaSearch, ArbolConElTecladoSolo)
{
    ui::EstablecerInteraccion(std::make_unique<ui::InteraccionQt>());
    struct Caso {
        const char* nombre;
        std::function<void(Lib_FrmCons3Tree*)> usuario;
        QString devuelto;
    };
    auto clicEnNodo = [](Lib_FrmCons3Tree* f, const QString& clave) {
        for (int i = 1; i <= f->TreeV->CantidadNodos(); ++i) {
            ui::Node* nodo = f->TreeV->Nodo(i);
            if (nodo->Key() == clave) {
                // A node out of view has a rectangle outside the visible area and the click would
                // miss it, so it is scrolled into view first.
                f->TreeV->scrollToItem(nodo);
                QTest::mouseClick(f->TreeV->viewport(), Qt::LeftButton, {}, f->TreeV->visualItemRect(nodo).center());
            }
        }
    };
    // The node is found by its key, A01, but the answer is the code without the letter, 01.
    const Caso casos[] = {
        {"letras y Enter", [](Lib_FrmCons3Tree* f) {
             // Going through std::string leaves out the terminating zero that a loop over the
             // literal itself would also send as a key.
             for (const char ch : std::string("conser"))
                 QTest::keyClick(f->windowHandle(), ch);
             QTest::keyClick(f->windowHandle(), Qt::Key_Return);
         }, QStringLiteral("0102")},
        {"Esc al abrir", [](Lib_FrmCons3Tree* f) { QTest::keyClick(f->windowHandle(), Qt::Key_Escape); }, QString()},
        {"clic en el árbol y Esc", [&](Lib_FrmCons3Tree* f) {
             clicEnNodo(f, QStringLiteral("A01"));
             QTest::keyClick(f->windowHandle(), Qt::Key_Escape);
         }, QString()},
        {"clic en el árbol y Enter", [&](Lib_FrmCons3Tree* f) {
             clicEnNodo(f, QStringLiteral("A01"));
             QTest::keyClick(f->windowHandle(), Qt::Key_Return);
         }, QStringLiteral("01")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        c->ValorDevuelto = vb::Variant(QStringLiteral("anterior"));
        c->CampoDevuelto = QStringLiteral("IdFamilia");
        bool abierta = false;
        AlAparecer<Lib_FrmCons3Tree>([&](Lib_FrmCons3Tree* f) {
            EXPECT_EQ(QApplication::focusWidget(), f->CmbSearch);
            caso.usuario(f);
            abierta = f->isVisible();
            if (abierta)
                f->CmdCancelar_Click();
        });
        Argumentos a;
        a.arbol = true;
        Consultar(QStringLiteral("V_TA_FAMILIAS"), a);
        EXPECT_FALSE(abierta);
        // Blanks around the code are ignored here; only the code itself is compared.
        EXPECT_EQ(c->ValorDevuelto.toString().trimmed(), caso.devuelto);
    }
}

// F5 en un campo abre la consulta en árbol; lo escrito a la vez que F5, que llega mientras el
// árbol se carga (cede el turno al leer su base) o mientras el campo prepara la consulta (también
// cede el turno), es del árbol: Esc lo cierra sin elegir, letras y Enter eligen. Nada queda en el
// campo.
TEST_F(ConsultaSearch, LoEscritoConF5VaAlArbolQueSeAbre)
{
    ui::EstablecerInteraccion(std::make_unique<ui::InteraccionQt>());
    struct Caso {
        const char* nombre;
        // When true, the field runs pending events before it asks for the query, so the keys
        // already queued are handled while no tree exists yet.
        bool cedeAntes;
        std::vector<std::pair<int, QString>> teclas;
        QString devuelto;
    };
    // Each key carries its code and its text. The text is what an edit control inserts, so Esc and
    // F5 go without one.
    const std::vector<std::pair<int, QString>> letras = {{Qt::Key_C, "c"}, {Qt::Key_O, "o"}, {Qt::Key_N, "n"},
                                                         {Qt::Key_S, "s"}, {Qt::Key_E, "e"}, {Qt::Key_R, "r"},
                                                         {Qt::Key_Return, "\r"}};
    const Caso casos[] = {
        {"Esc", false, {{Qt::Key_Escape, QString()}}, QString()},
        {"letras y Enter", false, letras, QStringLiteral("0102")},
        {"Esc, el campo cede antes", true, {{Qt::Key_Escape, QString()}}, QString()},
        {"letras y Enter, el campo cede antes", true, letras, QStringLiteral("0102")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QWidget ventana;
        auto* campo = new QLineEdit(&ventana);
        ventana.show();
        campo->setFocus();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        bool seguiaAbierta = false;
        // Differs from all the expected results, so a case where F5 never started the query fails,
        // including those that expect an empty answer.
        QString devuelto = QStringLiteral("sin consulta");
        struct AlF5 : QObject {
            std::function<void()> accion;
            bool eventFilter(QObject*, QEvent* e) override
            {
                // Only the press of F5 starts the query; its release passes through. Returning
                // true keeps the F5 press from reaching the field.
                if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F5)
                    return false;
                accion();
                return true;
            }
        } alF5;
        alF5.accion = [&] {
            // Si lo escrito no llega al árbol, el árbol sigue abierto: se cierra desde aquí.
            QTimer guardia;
            guardia.setSingleShot(true);
            QObject::connect(&guardia, &QTimer::timeout, [&] {
                if (auto* f = dynamic_cast<Lib_FrmCons3Tree*>(QApplication::activeModalWidget())) {
                    seguiaAbierta = true;
                    f->CmdCancelar_Click();
                }
            });
            // The guard fires inside the event loop of the tree after two seconds. It is local to
            // the action, so it disappears with it and cannot close the tree of the next case.
            guardia.start(2000);
            if (caso.cedeAntes)
                ui::DoEvents();
            c->ValorDevuelto = vb::Variant(QStringLiteral("anterior"));
            c->CampoDevuelto = QStringLiteral("IdFamilia");
            Argumentos a;
            a.arbol = true;
            Consultar(QStringLiteral("V_TA_FAMILIAS"), a);
            devuelto = c->ValorDevuelto.toString().trimmed();
        };
        campo->installEventFilter(&alF5);
        // Todo en la cola antes de que se atienda F5, como lo deja el sistema de ventanas.
        auto tecla = [&](int codigo, const QString& texto) {
            // The events go to the window, not to the field, so the receiver is decided on
            // delivery by the focus of that moment. The queue takes ownership of each event.
            for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(ventana.windowHandle(), new QKeyEvent(tipo, codigo, Qt::NoModifier, texto));
        };
        tecla(Qt::Key_F5, QString());
        for (const auto& [codigo, texto] : caso.teclas)
            tecla(codigo, texto);
        // Runs at least 20 rounds, since at first nothing is held back and the count alone would
        // end the loop before F5 was handled. After that it goes on only while input is still
        // held, up to 2000 rounds.
        for (int i = 0; i < 2000 && (i < 20 || ui::EntradaRetenida() > 0); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_FALSE(seguiaAbierta);
        EXPECT_EQ(devuelto, caso.devuelto);
        // A letter that had slipped past the tree would show up here.
        EXPECT_EQ(campo->text(), QString());
        EXPECT_EQ(ui::EntradaRetenida(), 0);
        campo->removeEventFilter(&alF5);
    }
}
