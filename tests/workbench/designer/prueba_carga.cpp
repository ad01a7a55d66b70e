// Carga del formulario principal sobre la base de demostración y derechos del usuario.
#include "tests/workbench/designer/FormularioPrincipal.h"

#include "core/BarraEstado.h"
#include "workbench/designer/EditorSQL.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/TreeView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <sqlite3.h>

namespace {

using ui::Guion;

// Deja V_TA_SCRIPT sin las tres columnas que la carga agrega.
void QuitarColumnasScript(const QString& ruta)
{
    sqlite3* db = nullptr;
    // A fatal assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    for (const char* columna : {"CamposTotaliza", "CamposGrupo", "CamposOrdenar"}) {
        // SQLite drops one column per ALTER TABLE, hence one statement for each name.
        const QByteArray sql = QByteArray("ALTER TABLE V_TA_SCRIPT DROP COLUMN ") + columna;
        char* error = nullptr;
        // A non-fatal check, so that a failure still reaches the release of the message and the
        // closing of the database. sqlite3_free accepts the null left when there was no error.
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

QStringList ColumnasScript()
{
    ado::Recordset rs;
    QStringList nombres;
    // Reads through the program's own connection, so a form must have been loaded first. Only the
    // field names are used, whatever rows the table holds.
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_SCRIPT"), rs, nullptr, ado::adOpenForwardOnly,
                                 ado::adLockReadOnly);
    for (long i = 0; i < rs.Fields.Count(); ++i)
        nombres.append(rs.Fields[i].Name());
    return nombres;
}

QString sbStatusBarTexto(FrmDervolaPrueba& f, const char* clave)
{
    return f.sbStatusBar->Panels(QString::fromLatin1(clave)).Text();
}

TEST_F(FormularioPrincipal, LaCargaArrancaLaSesionYArmaLaPantalla)
{
    // The columns must be gone before the form loads. Only then does finding them further down
    // prove that the load adds them.
    QuitarColumnasScript(Programa() + QStringLiteral("/DERVOLA.db"));
    FrmDervolaPrueba& f = Cargar();

    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_EQ(gUsuarioSistema, "ADMIN");
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Diseñadoe de Consultas"));
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);

    // La barra: los siete ítems visibles del juego, luego EJECUTAR y EXCEL.
    QStringList visibles;
    const auto& e = f.UtilVex1->Estado();
    // Hidden items such as PLANILLA stay in the array, so they are filtered out here and the
    // expected list gives just the visible order.
    for (int i = 0; i < e.mCount; ++i)
        if (e.items[i].mVisible)
            visibles.append(e.items[i].mTag);
    EXPECT_EQ(visibles, QStringList({"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR",
                                     "EJECUTAR", "EXCEL"}));
    ASSERT_NE(f.Item("EJECUTAR"), nullptr);
    EXPECT_EQ(f.Item("EJECUTAR")->mCaption, "Ejecutar Consulta");
    EXPECT_EQ(f.Item("EJECUTAR")->mToolTip, "F5 Ejecutar Consulta");
    EXPECT_EQ(f.Item("EXCEL")->mCaption, "Exportar a Excel");
    EXPECT_EQ(f.Item("EXCEL")->mToolTip, "F11 Exportar a Excel");
    EXPECT_FALSE(f.Item("PLANILLA")->mVisible);
    EXPECT_EQ(f.UtilVex1->ItemHeight(), 600);

    QStringList rangos;
    for (int i = 0; i < f.cboRangoFecha->count(); ++i)
        rangos.append(f.cboRangoFecha->itemText(i));
    EXPECT_EQ(rangos, QStringList({"Ultima semana", "Semana actual", "Mes anterior", "Mes actual",
                                   QString::fromUtf8("Año anterior"), QString::fromUtf8("Año actual")}));
    EXPECT_TRUE(f.FrameFechaRango->isHidden());
    // With no query loaded there is no parameter row for either date, and -1 stands for that.
    EXPECT_EQ(f.FilaFechaDesde, -1);
    EXPECT_EQ(f.FilaFechaHasta, -1);
    EXPECT_EQ(f.TablaBase(), "V_TA_SCRIPT");

    const QStringList columnas = ColumnasScript();
    for (const char* c : {"CamposTotaliza", "CamposGrupo", "CamposOrdenar"})
        EXPECT_TRUE(columnas.contains(QString::fromLatin1(c), Qt::CaseInsensitive)) << c;

    ASSERT_GT(f.TreeV->CantidadNodos(), 1);
    const ui::Node* raiz = f.TreeV->NodoPorClave(QStringLiteral("A"));
    EXPECT_EQ(raiz->Text(), "Consultas - Listados");
    EXPECT_TRUE(raiz->Expanded());
    // A node key is the letter A followed by the code, and the parent is the node of the shorter
    // code: A0101 hangs from A01, and A01 from the root A.
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A01"))->Parent(), raiz);
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A01"))->Text(), "01 - Ventas");
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A0101"))->Text(), "0101 - Ventas por cliente");
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A0101"))->Parent()->Key(), "A01");
    EXPECT_EQ(f.TreeV->LineStyle(), ui::tvwRootLines);

    // The levels are the digits each step adds to a code: with 2-2-3, the code 0101001 is split
    // into 01, 0101 and 0101001.
    EXPECT_EQ(f.lblNiveles->text(), "Niveles: 2-2-3-0-0-0-0-0-0-0");
    // El editor: SQL con números de línea, cadenas en &H800080 y 10 puntos.
    auto* sql = qobject_cast<QsciLexerSQL*>(f.txtscript->lexer());
    ASSERT_NE(sql, nullptr);
    EXPECT_EQ(sql->color(QsciLexerSQL::SingleQuotedString), QColor(0x80, 0x00, 0x80));
    EXPECT_EQ(sql->font(QsciLexerSQL::Default).pointSize(), 10);
    EXPECT_TRUE(f.txtscript->marginLineNumbers(0));
    // The test form records its calls to the browser instead of making them. Comparing the whole
    // list also proves that the load made no other recorded call.
    EXPECT_EQ(f.llamadas, QStringList({QString::fromUtf8("ShowPlaceholder|Listo para consultar…|") + Programa()
                                       + QStringLiteral("/IMAGENES/logo.jpg")}));
    EXPECT_TRUE(f.wbGrid()->Silent());

    // Pantalla vacía, edición apagada, solapa 0; un administrador llega a las cuatro solapas.
    EXPECT_EQ(f.TextoCaja(0), QString());
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);
    EXPECT_FALSE(f.SSTab1->isEnabled());
    // The code box stays open while the rest of the header is off, because a code has to be
    // entered before there is anything to edit.
    EXPECT_TRUE(f.txtFields[0]->isEnabled());
    EXPECT_FALSE(f.txtFields[1]->isEnabled());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(f.SSTab1->isTabEnabled(i)) << i;
    EXPECT_TRUE(f.Item("NUEVO")->mEnabled);
    EXPECT_FALSE(f.Item("GRABAR")->mEnabled);
    EXPECT_TRUE(f.Item("CERRAR")->mEnabled);
    EXPECT_FALSE(f.Item("REPORTE")->mEnabled);
    EXPECT_EQ(sbStatusBarTexto(f, "USUARIO"), "Uid: ADMIN");
}

// The rights are checked in three states: just loaded, with editing switched on, and when the
// toolbar handler is called directly.
TEST_F(FormularioPrincipal, UnOperadorSoloLlegaALosParametros)
{
    FrmDervolaPrueba& f = Cargar(QStringLiteral("OPERADOR"));
    EXPECT_EQ(gUsuarioSistema, "OPERADOR");
    EXPECT_FALSE(gEsAdministrador);
    EXPECT_TRUE(f.SSTab1->isTabEnabled(0));
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(f.SSTab1->isTabEnabled(i)) << i;
    EXPECT_FALSE(f.chkAlMenu->isEnabled());
    for (const char* clave : {"NUEVO", "BORRAR", "GRABAR"})
        EXPECT_FALSE(f.Item(QString::fromLatin1(clave))->mEnabled) << clave;

    // Con la edición encendida sigue sin crear, borrar ni grabar, ni anclar en el menú.
    f.HabilitarEdicion(true);
    for (const char* clave : {"NUEVO", "BORRAR", "GRABAR"})
        EXPECT_FALSE(f.Item(QString::fromLatin1(clave))->mEnabled) << clave;
    EXPECT_TRUE(f.Item("CANCELAR")->mEnabled);
    EXPECT_FALSE(f.chkAlMenu->isEnabled());

    // Tampoco por la barra: NUEVO no limpia ni propone código.
    f.FijarTextoCaja(0, QStringLiteral("0101"));
    f.UtilVex1_click(QStringLiteral("NUEVO"));
    EXPECT_EQ(f.TextoCaja(0), "0101");
    EXPECT_FALSE(f.ModoNuevo());
}

} // namespace

namespace {

TEST_F(FormularioPrincipal, DesdeElMenuAbreLaConsultaDeLaLineaYNoDejaCambiarla)
{
    // The second argument is the code that arrives from the menu, and the load leaves it in
    // gParametroAdicional.
    FrmDervolaPrueba& f = Cargar(QStringLiteral("ADMIN"), QStringLiteral("0101"));
    EXPECT_EQ(gParametroAdicional, "0101");
    // El árbol sólo tiene el código y los que empiezan con él.
    EXPECT_EQ(f.TreeV->CantidadNodos(), 3);
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A0101001"))->Parent()->Key(), "A0101");

    // The node is chosen and its query loaded on activation, so the checks on the selection and
    // the boxes come after this call.
    f.Form_Activate();
    ASSERT_NE(f.TreeV->SelectedItem(), nullptr);
    EXPECT_EQ(f.TreeV->SelectedItem()->Key(), "A0101");
    EXPECT_EQ(f.TextoCaja(0), "0101");
    EXPECT_EQ(f.TextoCaja(1), "Ventas por cliente");
    for (const char* clave : {"NUEVO", "BORRAR", "GRABAR", "CANCELAR", "PLANILLA", "CONSULTAR"})
        EXPECT_FALSE(f.Item(QString::fromLatin1(clave))->mEnabled) << clave;
    EXPECT_TRUE(f.CmdEjecutar->isEnabled());

    // Cada limpieza vuelve a elegir y abrir el nodo y deja CERRAR.
    f.TreeV->EstablecerSelectedItem(f.TreeV->NodoPorClave(QStringLiteral("A")));
    f.TreeV->NodoPorClave(QStringLiteral("A0101"))->EstablecerExpanded(false);
    f.LimpiarPantalla();
    EXPECT_EQ(f.TreeV->SelectedItem()->Key(), "A0101");
    EXPECT_TRUE(f.TreeV->NodoPorClave(QStringLiteral("A0101"))->Expanded());
    for (const char* clave : {"NUEVO", "BORRAR", "GRABAR", "CANCELAR", "PLANILLA", "CONSULTAR"})
        EXPECT_FALSE(f.Item(QString::fromLatin1(clave))->mEnabled) << clave;
    EXPECT_TRUE(f.Item("CERRAR")->mEnabled);
}

// Abierta desde el menú de la suite, la consulta se carga con la edición encendida y CERRAR
// sigue siendo la salida: un clic en él, como lo da el sistema de ventanas, termina el programa.
TEST_F(FormularioPrincipal, DesdeElMenuCerrarQuedaEncendidoYTermina)
{
    FrmDervolaPrueba& f = Cargar(QStringLiteral("ADMIN"), QStringLiteral("0101"));
    // The window has to be shown and its events processed before the click, which needs a native
    // window handle and a toolbar already laid out.
    f.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    f.Form_Activate();
    ASSERT_EQ(f.TextoCaja(0), "0101");
    // Editing is on and CANCELAR is off, so CERRAR is the way out that this test has to find
    // enabled.
    ASSERT_TRUE(f.SSTab1->isEnabled());
    ASSERT_FALSE(f.Item("CANCELAR")->mEnabled);
    EXPECT_TRUE(f.Item("CERRAR")->mEnabled);

    const auto& e = f.UtilVex1->Estado();
    const int i = e.FindItem(QStringLiteral("CERRAR"));
    ASSERT_GE(i, 0);
    // The toolbar keeps its places in twips, and RectTwips turns them into the pixels that mouse
    // events use. LugarEn then confirms that the centre really falls on CERRAR before the click.
    const QRectF r = e.lugares[i].caja.r;
    const QPoint centro = ui::RectTwips(r.x(), r.y(), r.width(), r.height()).center();
    ASSERT_EQ(f.UtilVex1->LugarEn(centro), i);
    // La descarga oculta la ventana y termina (en las pruebas, Terminar lanza y el clic lo descarta).
    ASSERT_EQ(gClaveValidada, "0101");
    // The click goes to the native window, so the point is translated from toolbar to form
    // coordinates.
    QTest::mouseClick(f.windowHandle(), Qt::LeftButton, Qt::NoModifier, f.UtilVex1->mapTo(&f, centro));
    EXPECT_TRUE(f.isHidden());
    // Closing also empties the validated key, which was "0101" just before the click.
    EXPECT_EQ(gClaveValidada, QString());
}

TEST_F(FormularioPrincipal, UnCodigoSinNodoIgualVaALaCajaYSeValida)
{
    FrmDervolaPrueba& f = Cargar(QStringLiteral("ADMIN"), QStringLiteral("0999"));
    // No code starts with 0999, so only the root is left in the tree.
    EXPECT_EQ(f.TreeV->CantidadNodos(), 1);
    f.Form_Activate();
    // Having no selected node and having one with an empty key both count as no selection here.
    EXPECT_EQ(f.TreeV->SelectedItem() ? f.TreeV->SelectedItem()->Key() : QString(), QString());
    EXPECT_EQ(f.TextoCaja(0), "0999");
}

} // namespace

namespace {

// La ventana cargada y a la vista se dibuja entera; con DERVOLA_CAPTURA la imagen queda en ese archivo.
TEST_F(FormularioPrincipal, LaVentanaCargadaSeDibuja)
{
    FrmDervolaPrueba& f = Cargar();
    f.showMaximized();
    f.Form_Activate();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QImage imagen = f.grab().toImage();
    // The grabbed image is in device pixels, so the form size is multiplied by the pixel ratio for
    // the check to hold on scaled screens.
    EXPECT_EQ(imagen.size(), f.size() * f.devicePixelRatio());
    QSet<QRgb> colores;
    // Sampling one pixel in seven each way is enough to tell a drawn window from a blank one,
    // which would give very few colours.
    for (int y = 0; y < imagen.height(); y += 7)
        for (int x = 0; x < imagen.width(); x += 7)
            colores.insert(imagen.pixel(x, y));
    EXPECT_GT(colores.size(), 8);
    EXPECT_TRUE(f.TreeV->isVisible());
    EXPECT_TRUE(f.wbGrid()->isVisible());
    EXPECT_GT(f.TreeV->height(), 0);
    if (const QByteArray ruta = qgetenv("DERVOLA_CAPTURA"); !ruta.isEmpty())
        imagen.save(QFile::decodeName(ruta));
}

} // namespace

namespace {

// Sin doble: la carga deja en el navegador la página de espera del motor.
TEST_F(FormularioPrincipal, LaCargaDejaLaPaginaDeEsperaEnElNavegador)
{
    // The command line must be set before Form_Load, which takes the user from it. This test
    // builds the real form itself, without Cargar.
    vb::FijarCommand(Linea(QStringLiteral("ADMIN")));
    FrmDervola f;
    f.Form_Load();
    NavegadorWeb* nav = f.wbGrid();
    // The page loads asynchronously, so the scripts below can only read its elements once it is
    // complete. If it never completes, the test stops here.
    ASSERT_TRUE(nav->EsperarCompleto(20000));
    EXPECT_EQ(nav->EvaluarGuion(QStringLiteral("document.querySelector('h1').textContent")),
              QString::fromUtf8("Listo para consultar…"));
    EXPECT_EQ(nav->EvaluarGuion(QStringLiteral("document.querySelector('p').textContent")),
              QString::fromUtf8("Usá Ejecutar para ver resultados."));
}

} // namespace
