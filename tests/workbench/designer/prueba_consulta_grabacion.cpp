// Grabación y borrado de consultas guardadas: la fila, sus campos, su nodo y su entrada en el
// menú de reportes de la suite.
#include "tests/workbench/designer/DisenadorConsultas.h"

#include "platform/ado/InyeccionFallas.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MSHFlexGrid.h"
#include "tests/database/ProveedorGrabador.h"
#include "workbench/engine/MenuReportes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>

namespace {

using ui::Guion;

// Saves and deletes queries through the form and then reads the tables back with SQL, so the
// checks rest on stored rows as well as on what the screen shows. NuevaConsulta prepares a
// complete new query, GRABAR or BORRAR acts on it, and Filas and Menu return the rows as text
// joined with bars. Cargar has to run before frm is used, and expected messages are queued on
// Guion before the action that opens them. CamposConsulta and EntradasMenu reuse these helpers but
// call GrabarConfiguracion and PublicarEnMenu directly. The last test checks the menu SQL text
// without a form.
const QString kCodigoIncorrecto = QStringLiteral("La cuenta Ingresada no es correcta verifique la cantidad de Digitos");
const QString kAbandonar = QString::fromUtf8("¿Esta seguro de abandonar la carga de datos?");

class ConsultaGrabacion : public DisenadorConsultas
{
protected:
    // NUEVO con ese código, aceptado con Enter, y una consulta sobre VT_VENTAS con tres campos.
    void NuevaConsulta(const QString& codigo, const QString& nombre, bool anclada)
    {
        // NUEVO goes first because it empties the boxes; anything typed before it would be lost.
        frm->UtilVex1_click(QStringLiteral("NUEVO"));
        frm->FijarTextoCaja(0, codigo);
        int enter = 13;
        // Enter runs the validation of the code, which leaves the accepted form in gClaveValidada.
        frm->txtfields_KeyDown(0, enter, 0);
        frm->FijarTextoCaja(1, nombre);
        frm->FijarTextoCaja(2, QStringLiteral("Ventas del día"));
        frm->CmbDefinicion->setEditText(QStringLiteral("VT_VENTAS"));
        // The view must be accepted before the loop, which looks up its column names in lstTodos.
        frm->CmbDefinicion_KeyDown(13, 0);
        for (const char* campo : {"Importe", "Fecha", "Cliente"}) {
            // The position is looked up again on each pass because adding a field takes it out of
            // lstTodos and shifts the ones after it. A name that is not there gives -1, which
            // selects no row.
            frm->lstTodos->setCurrentRow(Textos(frm->lstTodos).indexOf(QString::fromLatin1(campo)));
            frm->cmdAgregar_Click();
        }
        frm->TextoScript(QStringLiteral("SELECT [Importe], [Fecha], [Cliente]\r\nFROM VT_VENTAS"));
        // A pending script would make the form ask whether to generate it, and no answer is queued
        // for that question. The flag is cleared after the script is set, so the hand-written text
        // is the one saved.
        frm->m_scriptPendiente = false;
        frm->chkAlMenu->setChecked(anclada);
    }

    // The condition goes into the WHERE as it is, so the caller must double any quote inside a
    // name. Each row comes back as CLAVE|NOMBRE|PROCESO, in key order.
    static QStringList Menu(const QString& condicion)
    {
        return Filas(QStringLiteral("SELECT CLAVE, NOMBRE, PROCESO FROM TA_MENU WHERE ") + condicion
                     + QStringLiteral(" ORDER BY CLAVE"));
    }
};

TEST_F(ConsultaGrabacion, UnaConsultaNuevaAncladaSeGrabaConSuEntradaSusCamposYSuNodo)
{
    FrmDervolaPrueba& f = Cargar();
    NuevaConsulta(QStringLiteral("05"), QStringLiteral("Ventas del dia"), true);
    EXPECT_TRUE(f.ModoNuevo());
    // El archivo de reporte elegido antes de la primera grabación llega a la fila.
    f.rutaArchivo = QStringLiteral("/reportes/ventas.rpt");
    f.UtilVex1_click(QStringLiteral("GRABAR"));

    const QStringList fila =
        Filas(QStringLiteral("SELECT ID, GRUPO, DESCRIPCION, Tabla, sql, ALMENU, rutaArchivo FROM V_TA_SCRIPT "
                             "WHERE CLAVE = '05' AND MARCA = 'CL'"));
    ASSERT_EQ(fila.size(), 1);
    // The id is assigned during the save, so it is cut from the row that was read and then used to
    // find the field rows.
    const QString id = fila.first().section(u'|', 0, 0);
    EXPECT_EQ(fila.first().section(u'|', 1),
              QString::fromUtf8("Ventas del dia|Ventas del día|VT_VENTAS|SELECT [Importe], [Fecha], [Cliente]\r\n"
                                "FROM VT_VENTAS|1|/reportes/ventas.rpt"));
    // The field rows follow the order in which the fields were added, not that of the view.
    // EsParametro is 0 in all three because the script has no '<P>'.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CAMPOSEL, EsParametro, TABLACONSULTA, CampoRetorno FROM V_TA_SCRIPT_CFG "
                                   "WHERE IDSCRIPT = ")
                    + id + QStringLiteral(" ORDER BY ID")),
              QStringList({"Importe|0||", "Fecha|0||", "Cliente|0||"}));
    // The key is the folder D017099 plus a two-digit number. The demonstration data already has
    // D01709901, so this entry gets 02.
    EXPECT_EQ(Menu(QStringLiteral("NOMBRE = 'Ventas del dia'")),
              QStringList({"D01709902|Ventas del dia|shell:DERVOLA @PARAMETROADICIONAL=05"}));
    // The entry also needs a task row for the current user, under the same key.
    EXPECT_EQ(Filas(QStringLiteral("SELECT USUARIO, SISTEMA FROM TA_TAREAS WHERE TAREA = 'D01709902'")),
              QStringList({"ADMIN|RX500PR"}));
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A05"))->Text(), "05 - Ventas del dia");
    // A two-digit code has no level above it, so its node hangs from the root, whose key is the
    // bare prefix A.
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A05"))->Parent()->Key(), "A");
    // La pantalla queda limpia.
    EXPECT_EQ(f.TextoCaja(0), QString());
    EXPECT_EQ(f.TextoCaja(1), QString());
    EXPECT_FALSE(f.ModoNuevo());
}

TEST_F(ConsultaGrabacion, SinLaCarpetaEnElMenuLaCarpetaYSuTareaVanPrimero)
{
    FrmDervolaPrueba& f = Cargar();
    // The pattern takes the folder itself and its entries, so the save has to create the folder
    // again and numbering starts at 01.
    Ejecutar(QStringLiteral("DELETE FROM TA_MENU WHERE CLAVE LIKE 'D017099%'"));
    Ejecutar(QStringLiteral("DELETE FROM TA_TAREAS WHERE TAREA LIKE 'D017099%'"));
    NuevaConsulta(QStringLiteral("05"), QStringLiteral("Ventas del dia"), true);
    // The recorder takes over once the query is prepared, so the recorded texts are those of
    // GRABAR alone.
    gDBPrincipal->gCnn->Close();
    PrepararGrabador();
    AbrirEnGrabador(gDBPrincipal());
    f.UtilVex1_click(QStringLiteral("GRABAR"));

    QStringList escrituras;
    // The first prefix matches TA_MENU and TA_TAREAS but not the V_TA_ tables. The second matches
    // only the statement that writes the table name without quotes, so the update of the row
    // itself, which quotes it, stays out of the list.
    for (const QString& texto : Grabador().textos)
        if (texto.startsWith(QLatin1String("INSERT INTO TA_")) || texto.startsWith(QLatin1String("UPDATE V_TA_SCRIPT SET")))
            escrituras.append(texto);
    // The order is part of the check: folder, task of the folder, entry, task of the entry, and
    // the ALMENU mark at the end. The texts are compared whole, so the double blanks before VALUES
    // and the uneven spacing around commas count too.
    EXPECT_EQ(escrituras,
              QStringList({"INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO, ORDEN,DESCRIPCION)  "
                           "VALUES('KIRO','D0170','D017099' ,'Reportes Personalizados','Reportes','',1,'D017099','')",
                           "INSERT INTO TA_TAREAS (USUARIO,SISTEMA,TAREA) VALUES ('ADMIN','RX500PR','D017099')",
                           "INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO, ORDEN, DESCRIPCION)  "
                           "VALUES('KIRO','D017099','D01709901','Ventas del dia','Reportes',"
                           "'shell:DERVOLA @PARAMETROADICIONAL=05',1,'D01709901','')",
                           "INSERT INTO TA_TAREAS (USUARIO,SISTEMA,TAREA) VALUES ('ADMIN','RX500PR','D01709901')",
                           "UPDATE V_TA_SCRIPT SET ALMENU = 1 WHERE CLAVE = '05' AND MARCA = 'CL'"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT ALMENU FROM V_TA_SCRIPT WHERE CLAVE = '05'")), QStringList({"1"}));
}

TEST_F(ConsultaGrabacion, ElCodigoEscritoConGuionesEsElMismoEnLaFilaElArbolYElMenu)
{
    FrmDervolaPrueba& f = Cargar();
    NuevaConsulta(QStringLiteral("01-05"), QStringLiteral("Con guiones"), true);
    // Validation drops the hyphens, 01-05 becoming 0105, and from there the row, the node and the
    // menu process must all use that form.
    EXPECT_EQ(gClaveValidada, "0105");
    f.UtilVex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CLAVE, ALMENU FROM V_TA_SCRIPT WHERE GRUPO = 'Con guiones'")),
              QStringList({"0105|1"}));
    // The parent is the code without its last two digits: 0105 hangs from 01.
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A0105"))->Parent()->Key(), "A01");
    EXPECT_EQ(Menu(QStringLiteral("NOMBRE = 'Con guiones'")),
              QStringList({"D01709902|Con guiones|shell:DERVOLA @PARAMETROADICIONAL=0105"}));
}

TEST_F(ConsultaGrabacion, UnCodigoSinNivelPadreNoGuardaNadaNiEnElMenu)
{
    FrmDervolaPrueba& f = Cargar();
    // 0601 needs a query 06 above it, and the demonstration data has none.
    NuevaConsulta(QStringLiteral("0601"), QStringLiteral("Huerfana"), true);
    Guion().EsperarMsgBox(ui::vbOK).Contiene(QString::fromUtf8("Código Incorrecto."));
    f.UtilVex1_click(QStringLiteral("GRABAR"));
    EXPECT_TRUE(Filas(QStringLiteral("SELECT ID FROM V_TA_SCRIPT WHERE CLAVE = '0601'")).isEmpty());
    EXPECT_TRUE(Menu(QStringLiteral("NOMBRE = 'Huerfana'")).isEmpty());
    // D01709902 is the key the entry would have received, so its absence shows that no task was
    // left without an entry.
    EXPECT_TRUE(Filas(QStringLiteral("SELECT * FROM TA_TAREAS WHERE TAREA = 'D01709902'")).isEmpty());
    // The screen keeps the code, the name and the three fields, so the user can correct the code
    // and save again.
    EXPECT_EQ(f.TextoCaja(0), "0601");
    EXPECT_EQ(f.TextoCaja(1), "Huerfana");
    EXPECT_EQ(f.lstSeleccionado->count(), 3);
}

TEST_F(ConsultaGrabacion, UnCodigoConOtrosCaracteresODeOtroLargoNoSeGrabaYLaPantallaQueda)
{
    FrmDervolaPrueba& f = Cargar();
    // Al escribirlo, la validación lo rechaza con su mensaje.
    f.UtilVex1_click(QStringLiteral("NUEVO"));
    f.FijarTextoCaja(0, QStringLiteral("01;@Caj"));
    Guion().EsperarMsgBox(ui::vbOK).Texto(kCodigoIncorrecto).Titulo(QStringLiteral("Aviso al operador..."));
    int enter = 13;
    f.txtfields_KeyDown(0, enter, 0);
    EXPECT_TRUE(f.ValidacionFallida());

    // The first pass raises no question about abandoning data, so the answer is queued from the
    // second pass on, when the rejected edit of the previous one is still on the screen.
    bool cambiada = false;
    // The first code has characters that are not digits, and the second has three digits where
    // levels take two each. The third looks longer, but without its hyphen it is 010 again.
    for (const char* codigo : {"01;@Caj", "010", "01-0"}) {
        // Lo cambiado y no grabado se abandona con Sí.
        if (cambiada)
            Guion().EsperarMsgBox(ui::vbYes).Texto(kAbandonar);
        ClicNodo(QStringLiteral("01"));
        cambiada = true;
        f.FijarTextoCaja(0, QString::fromLatin1(codigo));
        f.FijarTextoCaja(1, QStringLiteral("Otro nombre"));
        Guion().EsperarMsgBox(ui::vbOK).Texto(kCodigoIncorrecto);
        f.UtilVex1_click(QStringLiteral("GRABAR"));
        EXPECT_EQ(f.TextoCaja(1), "Otro nombre") << codigo;
        EXPECT_EQ(f.TextoScript().left(6), "SELECT") << codigo;
        // These are the five fields of query 01: the rejected save must not clear the lists.
        EXPECT_EQ(f.lstSeleccionado->count(), 5) << codigo;
    }
    // The stored name proves that 01 was not overwritten, and the count below that no thirteenth
    // row was added.
    EXPECT_EQ(Filas(QStringLiteral("SELECT GRUPO FROM V_TA_SCRIPT WHERE CLAVE = '01'")), QStringList({"Ventas"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_SCRIPT")), QStringList({"12"}));
}

TEST_F(ConsultaGrabacion, UnCambioQueLaBaseRechazaLoDiceYConservaPantallaYCampos)
{
    FrmDervolaPrueba& f = Cargar();
    // The ids are read along with the fields, so rows deleted and inserted again with the same
    // content would still show up as a difference.
    const QStringList campos = Filas(QStringLiteral("SELECT ID, CAMPOSEL FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = 2"));
    ClicNodo(QStringLiteral("0101"));
    f.FijarTextoCaja(1, QStringLiteral("Nombre nuevo"));
    // Adding every column takes the list from six fields to ten, so the screen now differs from
    // the stored rows and a partial save would be noticed.
    f.cmdAgregarTodos_Click();
    f.m_scriptPendiente = false;

    // La fila rechazada: ni campos ni pantalla cambian.
    ado::FallasGlobales().FallarSentencia(QStringLiteral("UPDATE \"V_TA_SCRIPT\""), 547);
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Contiene(QStringLiteral("The statement conflicted with a constraint."))
        .Estilo(ui::vbOKOnly | ui::vbCritical);
    f.UtilVex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(f.TextoCaja(1), "Nombre nuevo");
    EXPECT_EQ(f.lstSeleccionado->count(), 10);
    EXPECT_EQ(Filas(QStringLiteral("SELECT GRUPO FROM V_TA_SCRIPT WHERE ID = 2")), QStringList({"Ventas por cliente"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT ID, CAMPOSEL FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = 2")), campos);

    // Un campo rechazado a mitad de camino: los campos quedan como estaban, todos.
    ado::FallasGlobales().Limpiar();
    ado::FallasGlobales().FallarSentencia(QStringLiteral("INSERT INTO \"V_TA_SCRIPT_CFG\""), 547, {}, -1);
    // The rejected save left its changes on the screen, so loading the query again asks first.
    Guion().EsperarMsgBox(ui::vbYes).Texto(kAbandonar);
    ClicNodo(QStringLiteral("0101"));
    f.cmdAgregarTodos_Click();
    f.m_scriptPendiente = false;
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Contiene(QStringLiteral("The statement conflicted with a constraint."))
        .Estilo(ui::vbOKOnly | ui::vbCritical);
    f.UtilVex1_click(QStringLiteral("GRABAR"));
    // The ids match as well, so the old field rows were neither replaced nor lost when the insert
    // failed.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ID, CAMPOSEL FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = 2")), campos);
    EXPECT_EQ(f.TextoCaja(0), "0101");
    EXPECT_EQ(f.lstSeleccionado->count(), 10);
}

// GRABAR sin cambios deja el comentario entero: el largo máximo de la caja limita lo que se
// teclea, no el texto cargado de la fila.
TEST_F(ConsultaGrabacion, GrabarSinCambiosNoCortaLosTextosCargados)
{
    FrmDervolaPrueba& f = Cargar();
    const QString comentario = QStringLiteral("Ventas de un cliente desde una fecha"); // 36 letras
    const QString nombre = QStringLiteral("Ventas por cliente con un nombre largo"); // 38 letras
    // The long texts are written to the row before the click, so they reach the boxes by loading
    // and not by typing.
    Ejecutar(QStringLiteral("UPDATE V_TA_SCRIPT SET GRUPO = '") + nombre + QStringLiteral("', DESCRIPCION = '") + comentario
             + QStringLiteral("' WHERE ID = 2"));
    ClicNodo(QStringLiteral("0101"));
    EXPECT_EQ(f.TextoCaja(1), nombre);
    EXPECT_EQ(f.TextoCaja(2), comentario);
    f.m_scriptPendiente = false;
    f.UtilVex1_click(QStringLiteral("GRABAR"));
    // Both texts must come back whole; a save that trimmed them to the length of the box would
    // alter the row although the user changed nothing.
    EXPECT_EQ(Filas(QStringLiteral("SELECT GRUPO, DESCRIPCION FROM V_TA_SCRIPT WHERE ID = 2")),
              QStringList{nombre + QLatin1Char('|') + comentario});
}

TEST_F(ConsultaGrabacion, BorrarUnaConsultaConNivelesInferioresSeRechaza)
{
    FrmDervolaPrueba& f = Cargar();
    // 01 has queries below it, such as 0101, and deleting it would leave them without a parent.
    ClicNodo(QStringLiteral("01"));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QString::fromUtf8("No se puede eliminar esta cuenta porque posee un nivel inferior\rElimine primero las "
                                 "demás cuentas e inténtelo nuevamente"))
        .Estilo(ui::vbCritical)
        .Titulo(QStringLiteral("Aviso al Usuario"));
    f.UtilVex1_click(QStringLiteral("BORRAR"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT GRUPO FROM V_TA_SCRIPT WHERE CLAVE = '01'")), QStringList({"Ventas"}));
    // A refused delete is reported like a failed validation, with the query still on the screen.
    EXPECT_TRUE(f.ValidacionFallida());
    EXPECT_EQ(f.TextoCaja(1), "Ventas");
}

TEST_F(ConsultaGrabacion, BorrarPideConfirmacionYQuitaFilaCamposYEntradaDelNombreGuardado)
{
    FrmDervolaPrueba& f = Cargar();
    // Query 0202 gets a menu entry and a field row of its own, so the delete has something to
    // remove in each of the three tables. Its row has id 8.
    Ejecutar(QStringLiteral("INSERT INTO TA_MENU (MENU, TITULO, CLAVE, NOMBRE, IMAGEN, PROCESO, HABILITADO) VALUES "
                            "('KIRO', 'D017099', 'D01709902', 'Bajo punto de pedido', 'Reportes', "
                            "'shell:DERVOLA @PARAMETROADICIONAL=0202', 1)"));
    Ejecutar(QStringLiteral("INSERT INTO V_TA_SCRIPT_CFG (IDSCRIPT, CAMPOSEL) VALUES (8, 'Stock')"));
    // The message joins the code and the description right after the question mark. The
    // description differs from the stored name, Bajo punto de pedido, which is the one the menu
    // entry carries.
    const QString confirmacion = QStringLiteral("Confirma la baja de este registro?0202 Stock bajo el punto de pedido");
    const QStringList menuAntes = Menu(QStringLiteral("TITULO = 'D017099'"));

    // Con No no cambia nada.
    ClicNodo(QStringLiteral("0202"));
    Guion()
        .EsperarMsgBox(ui::vbNo)
        .Texto(confirmacion)
        .Estilo(ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2)
        .Titulo(QString::fromUtf8("Atención!"));
    f.UtilVex1_click(QStringLiteral("BORRAR"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_SCRIPT WHERE ID = 8")), QStringList({"1"}));
    // The whole folder is compared with its earlier state, so an entry removed before the answer
    // would be seen.
    EXPECT_EQ(Menu(QStringLiteral("TITULO = 'D017099'")), menuAntes);

    // Con Sí, aunque la caja del nombre diga el de otra consulta anclada.
    ClicNodo(QStringLiteral("0202"));
    f.FijarTextoCaja(1, QStringLiteral("Clientes activos"));
    Guion().EsperarMsgBox(ui::vbYes).Texto(confirmacion);
    f.UtilVex1_click(QStringLiteral("BORRAR"));
    EXPECT_TRUE(Filas(QStringLiteral("SELECT * FROM V_TA_SCRIPT WHERE ID = 8")).isEmpty());
    EXPECT_TRUE(Filas(QStringLiteral("SELECT * FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = 8")).isEmpty());
    // The entry of query 04 bears the name typed in the box, yet it stays: the entry to remove is
    // found by the stored name.
    EXPECT_EQ(Menu(QStringLiteral("TITULO = 'D017099'")),
              QStringList({"D01709901|Clientes activos|shell:DERVOLA @PARAMETROADICIONAL=04"}));
    EXPECT_FALSE(f.TreeV->ExisteClave(QStringLiteral("A0202")));
    EXPECT_EQ(f.TextoCaja(0), QString());
}

TEST_F(ConsultaGrabacion, UnaSentenciaDelBorradoRechazadaMuestraElErrorYSigueConLaSiguiente)
{
    FrmDervolaPrueba& f = Cargar();
    Ejecutar(QStringLiteral("INSERT INTO TA_MENU (MENU, TITULO, CLAVE, NOMBRE, PROCESO) VALUES ('KIRO', 'D017099', "
                            "'D01709902', 'Bajo punto de pedido', 'shell:DERVOLA @PARAMETROADICIONAL=0202')"));
    Ejecutar(QStringLiteral("INSERT INTO V_TA_SCRIPT_CFG (IDSCRIPT, CAMPOSEL) VALUES (8, 'Stock')"));
    ClicNodo(QStringLiteral("0202"));
    // Only the delete of the field rows is made to fail, so the test can tell which of the
    // remaining statements still run.
    ado::FallasGlobales().FallarSentencia(QStringLiteral("V_TA_SCRIPT_cfg"), 547);
    Guion().EsperarMsgBox(ui::vbYes).Contiene(QStringLiteral("Confirma la baja"));
    // The error box is queued second because it comes up after the confirmation.
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("The statement conflicted with a constraint."))
        .Estilo(ui::vbOKOnly)
        .Titulo(vb::App::Title());
    f.UtilVex1_click(QStringLiteral("BORRAR"));
    // The injected failure is lifted before reading, since the queries below name the same table.
    ado::FallasGlobales().Limpiar();
    EXPECT_TRUE(Filas(QStringLiteral("SELECT * FROM V_TA_SCRIPT WHERE ID = 8")).isEmpty());
    // The field row survives while the query and its menu entry are gone: the statements of a
    // delete do not undo one another.
    EXPECT_FALSE(Filas(QStringLiteral("SELECT * FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = 8")).isEmpty());
    EXPECT_TRUE(Menu(QStringLiteral("NOMBRE = 'Bajo punto de pedido'")).isEmpty());
}

// Desde y hasta una fecha y el vendedor como parámetros, diseñados con el asistente: cada
// parámetro guarda su tabla de consulta y su campo de retorno, los vuelve a mostrar al cargar la
// consulta y los conserva en la grabación siguiente.
TEST_F(ConsultaGrabacion, CadaParametroConservaSuTablaDeConsultaAlGrabarYAlCargar)
{
    FrmDervolaPrueba& f = Cargar();
    // With this flag CmdSQL_Click really builds the script, which the test needs because its
    // parameters come from the generated text.
    f.generarDeVerdad = true;
    f.UtilVex1_click(QStringLiteral("NUEVO"));
    f.FijarTextoCaja(0, QStringLiteral("05"));
    int enter = 13;
    f.txtfields_KeyDown(0, enter, 0);
    f.FijarTextoCaja(1, QStringLiteral("Ventas por vendedor"));
    f.FijarTextoCaja(2, QStringLiteral("Entre fechas"));
    f.FijarTextoCaja(3, QStringLiteral("Vendedor"));
    // Box 5 holds the sort fields and ends up after order by in the script.
    f.FijarTextoCaja(5, QStringLiteral("Vendedor, Fecha"));
    f.CmbDefinicion->setEditText(QStringLiteral("VT_VENTAS"));
    f.CmbDefinicion_KeyDown(13, 0);
    for (const char* campo : {"Fecha", "Comprobante", "Vendedor", "Importe"}) {
        f.lstTodos->setCurrentRow(Textos(f.lstTodos).indexOf(QString::fromLatin1(campo)));
        f.cmdAgregar_Click();
    }
    f.SSTab2->setCurrentIndex(1);
    // The numbers are positions in cboOperator. As the generated script shows, 3 gives >=, 5 gives
    // <= and 0 gives =.
    const std::pair<const char*, int> filtros[] = {{"Fecha", 3}, {"Fecha", 5}, {"Vendedor", 0}};
    for (const auto& [campo, operador] : filtros) {
        f.cboField->setCurrentIndex(f.cboField->findText(QString::fromLatin1(campo)));
        f.cboOperator->setCurrentIndex(operador);
        // A filter with no value is what makes a parameter: the script gets '<P>' in its place.
        f.cboValue->setEditText(QString());
        f.CmdAgregarFiltro_Click();
    }
    f.CmdSQL_Click();
    ASSERT_EQ(f.TextoScript(), "SELECT [Fecha], [Comprobante], [Vendedor], [Importe]\r\nFROM VT_VENTAS where Fecha "
                               ">= '<P>'\r\n AND Fecha <= '<P>'\r\n AND Vendedor = '<P>'  order by Vendedor, Fecha");
    // One heading row and three parameters. Fecha takes two rows because each of its conditions is
    // a separate parameter.
    ASSERT_EQ(f.GridTConsultas->Rows(), 4);
    // Only the table is written for the two dates; their return field is already Fecha.
    f.GridTConsultas->TextMatrix(1, 1, QStringLiteral("FECHA"));
    f.GridTConsultas->TextMatrix(2, 1, QStringLiteral("FECHA"));
    f.GridTConsultas->TextMatrix(3, 1, QStringLiteral("V_TA_VENDEDORES"));
    // The return field may carry its table in front. What is stored is the part after the dot,
    // idvendedor.
    f.GridTConsultas->TextMatrix(3, 2, QStringLiteral("V_TA_VENDEDORES.idvendedor"));
    f.UtilVex1_click(QStringLiteral("GRABAR"));

    const QStringList fila = Filas(QStringLiteral("SELECT ID FROM V_TA_SCRIPT WHERE CLAVE = '05' AND MARCA = 'CL'"));
    ASSERT_EQ(fila.size(), 1);
    // The condition on ESPARAMETRO leaves out the plain fields, so the result has one row per
    // parameter, in the order of the script.
    const QString parametros = QStringLiteral("SELECT TABLACONSULTA, CampoRetorno FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = ")
                               + fila.first() + QStringLiteral(" AND ESPARAMETRO = 1 ORDER BY ID");
    const QStringList esperadas = {"FECHA|Fecha", "FECHA|Fecha", "V_TA_VENDEDORES|idvendedor"};
    EXPECT_EQ(Filas(parametros), esperadas);

    // Al cargarla, cada fila de la grilla de consultas es la de su parámetro; los campos elegidos
    // son los del diseño.
    ClicNodo(QStringLiteral("05"));
    ASSERT_EQ(f.GridTConsultas->Rows(), 4);
    QStringList grilla;
    for (int r = 1; r < 4; ++r)
        grilla << f.GridTConsultas->TextMatrix(r, 0) + u'|' + f.GridTConsultas->TextMatrix(r, 1) + u'|'
                      + f.GridTConsultas->TextMatrix(r, 2);
    EXPECT_EQ(grilla, QStringList({"Fecha|FECHA|Fecha", "Fecha|FECHA|Fecha", "Vendedor|V_TA_VENDEDORES|idvendedor"}));
    // Fecha comes back once although two parameters use it, so the second parameter must not load
    // as one more chosen field.
    EXPECT_EQ(Textos(f.lstSeleccionado), QStringList({"Fecha", "Comprobante", "Vendedor", "Importe"}));
    EXPECT_FALSE(f.HayCambiosTablasConsulta());

    // Grabada otra vez sin cambios, queda igual.
    f.UtilVex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(Filas(parametros), esperadas);
}

// La tabla de consulta elegida para el parámetro de una consulta nueva es la que se graba,
// aunque GRABAR la valide desde la solapa "Tablas de Consulta"; y también la que se cambia
// después sobre la consulta ya grabada.
TEST_F(ConsultaGrabacion, LaTablaDeConsultaElegidaEsLaQueSeGraba)
{
    FrmDervolaPrueba& f = Cargar();
    f.generarDeVerdad = true;
    f.show();
    // The %1 is filled with the code of each query. Joining by code avoids having to know the id
    // given by each save.
    const QString filasParametro = QStringLiteral(
        "SELECT c.CAMPOSEL, c.EsParametro, c.TABLACONSULTA, c.CampoRetorno FROM V_TA_SCRIPT_CFG c "
        "JOIN V_TA_SCRIPT s ON s.ID = c.IDSCRIPT WHERE s.MARCA = 'CL' AND s.CLAVE = '%1' ORDER BY c.ID");
    // La tabla escrita en la celda Tabla del parámetro, como la escribe el usuario, y Enter.
    auto elegirTabla = [&f](const QString& tabla) {
        f.SSTab1->setCurrentIndex(3);
        ASSERT_EQ(f.GridTConsultas->TextMatrix(1, 0), "IdFamilia");
        f.GridTConsultas->setFocus();
        f.GridTConsultas->Row(1);
        f.GridTConsultas->Col(1);
        // The first letter typed on the cell opens cboTyC over it, and the rest has to go to the
        // combo, which is why the name is split.
        QTest::keyClicks(f.GridTConsultas, tabla.left(1));
        ASSERT_FALSE(f.cboTyC->isHidden());
        QTest::keyClicks(f.cboTyC, tabla.mid(1));
        // Enter writes the choice into the cell and hides the combo; until then the grid does not
        // have the new table.
        QTest::keyClick(f.cboTyC, Qt::Key_Return);
        ASSERT_TRUE(f.cboTyC->isHidden());
        ASSERT_EQ(f.GridTConsultas->TextMatrix(1, 1), tabla);
    };
    // Both queries use the same parameter, IdFamilia, with different tables. A table remembered by
    // field name from the first one would appear in the second.
    const struct {
        const char* codigo;
        const char* tabla;
    } nuevas[] = {{"0204", "V_TA_FAMILIAS"}, {"0205", "V_TA_RUBROS"}};
    for (const auto& c : nuevas) {
        SCOPED_TRACE(c.codigo);
        f.UtilVex1_click(QStringLiteral("NUEVO"));
        f.FijarTextoCaja(0, QString::fromLatin1(c.codigo));
        int enter = 13;
        f.txtfields_KeyDown(0, enter, 0);
        ASSERT_TRUE(f.ModoNuevo());
        f.FijarTextoCaja(1, QStringLiteral("Articulos de una familia"));
        f.FijarTextoCaja(2, QStringLiteral("Por familia"));
        // Asistente: la vista, tres columnas y un filtro sin valor sobre IdFamilia; generar.
        f.SSTab1->setCurrentIndex(2);
        f.CmbDefinicion->setEditText(QStringLiteral("VT_MA_ARTICULOS"));
        f.CmbDefinicion_KeyDown(13, 0);
        for (const char* campo : {"IdArticulo", "Descripcion", "IdFamilia"}) {
            f.lstTodos->setCurrentRow(Textos(f.lstTodos).indexOf(QString::fromLatin1(campo)));
            f.cmdAgregar_Click();
        }
        f.SSTab2->setCurrentIndex(1);
        f.cboField->setCurrentIndex(f.cboField->findText(QStringLiteral("IdFamilia")));
        f.cboOperator->setCurrentIndex(0);
        f.cboValue->setEditText(QString());
        f.CmdAgregarFiltro_Click();
        f.SSTab1->setCurrentIndex(2);
        // The script must exist before a table is chosen, because the rows of the grid are the
        // parameters found in it.
        f.CmdSQL_Click();
        ASSERT_TRUE(f.TextoScript().contains(QLatin1String("IdFamilia = '<P>'")));
        // GRABAR is pressed with this tab still in front, so the choice has to be saved without
        // leaving the tab first.
        elegirTabla(QString::fromLatin1(c.tabla));
        f.UtilVex1_click(QStringLiteral("GRABAR"));
        // The return field stays IdFamilia for either table, since only the table cell was
        // changed.
        EXPECT_EQ(Filas(filasParametro.arg(QString::fromLatin1(c.codigo))),
                  QStringList({"IdArticulo|0||", "Descripcion|0||",
                               QStringLiteral("IdFamilia|1|") + QString::fromLatin1(c.tabla) + QStringLiteral("|IdFamilia")}));
    }

    // Ya grabada: otra tabla elegida es la que queda.
    ClicNodo(QStringLiteral("0204"));
    ASSERT_EQ(f.TextoCaja(0), "0204");
    EXPECT_EQ(f.GridTConsultas->TextMatrix(1, 1), "V_TA_FAMILIAS");
    elegirTabla(QStringLiteral("V_TA_RUBROS"));
    f.UtilVex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(Filas(filasParametro.arg(QStringLiteral("0204"))),
              QStringList({"IdArticulo|0||", "Descripcion|0||", "IdFamilia|1|V_TA_RUBROS|IdFamilia"}));

    // Al dejar la solapa, "No" a guardar el cambio lo descarta: la grilla y GRABAR siguen con la guardada.
    const QString pregunta = QString::fromUtf8("¿Desea guardar los cambios realizados sobre las tablas de consultas?");
    ClicNodo(QStringLiteral("0204"));
    elegirTabla(QStringLiteral("V_TA_FAMILIAS"));
    // Leaving the tab is what raises the question, so the answer is queued before the index
    // changes.
    Guion().EsperarMsgBox(ui::vbNo).Texto(pregunta);
    f.SSTab1->setCurrentIndex(0);
    EXPECT_EQ(f.GridTConsultas->TextMatrix(1, 1), "V_TA_RUBROS");
    // After No there is nothing pending in the grid, so this save asks nothing and writes back the
    // table already stored.
    f.UtilVex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(Filas(filasParametro.arg(QStringLiteral("0204"))),
              QStringList({"IdArticulo|0||", "Descripcion|0||", "IdFamilia|1|V_TA_RUBROS|IdFamilia"}));
    ClicNodo(QStringLiteral("0204"));
    elegirTabla(QStringLiteral("V_TA_FAMILIAS"));
    Guion().EsperarMsgBox(ui::vbYes).Texto(pregunta);
    // With Yes the change reaches the table on leaving the tab, without pressing GRABAR.
    f.SSTab1->setCurrentIndex(0);
    EXPECT_EQ(Filas(filasParametro.arg(QStringLiteral("0204"))),
              QStringList({"IdArticulo|0||", "Descripcion|0||", "IdFamilia|1|V_TA_FAMILIAS|IdFamilia"}));

    // Lo elegido para otra consulta no pasa a una nueva: tras 0101 (Codigo en VT_CLIENTES), el
    // código nuevo empieza sin parámetros y su Codigo, sin tabla.
    ClicNodo(QStringLiteral("0101"));
    // Codigo is the second parameter of 0101, after Fecha. Its table is checked first, so that
    // there is a previous choice that could leak into the new query.
    ASSERT_EQ(f.GridTConsultas->TextMatrix(2, 1), "VT_CLIENTES");
    f.FijarTextoCaja(0, QStringLiteral("0206"));
    int enter = 13;
    // Accepting a code with no row turns the loaded query into a new one.
    f.txtfields_KeyDown(0, enter, 0);
    ASSERT_TRUE(f.ModoNuevo());
    // A grid without parameters still has two rows, the heading and one blank row.
    EXPECT_EQ(f.GridTConsultas->Rows(), 2);
    EXPECT_EQ(f.GridTConsultas->TextMatrix(1, 0), QString());
    // The new script uses the same field name as 0101, and its parameter must still start with no
    // table.
    f.TextoScript(QStringLiteral("SELECT * FROM VT_CLIENTES WHERE Codigo = '<P>'"));
    f.CargarParametros();
    EXPECT_EQ(f.GridTConsultas->TextMatrix(1, 0) + u'|' + f.GridTConsultas->TextMatrix(1, 1), "Codigo|");
}

// ---- Filas de campos ----

class CamposConsulta : public ConsultaGrabacion
{
protected:
    // Accepts the view and fills the grid by hand with two parameter rows below the heading, so
    // that the tests depend on known cells and not on a generated script.
    void SetUp() override
    {
        ConsultaGrabacion::SetUp();
        Cargar();
        frm->CmbDefinicion->setEditText(QStringLiteral("VT_VENTAS"));
        frm->CmbDefinicion_KeyDown(13, 0);
        frm->GridTConsultas->Rows(3);
        frm->GridTConsultas->Cols(3);
        // The cell holds a visible text padded to 200 characters and then the real table name.
        // Saving takes what follows the padding, MA_CLIENTES, and from Clientes.Codigo it keeps
        // Codigo.
        frm->GridTConsultas->TextMatrix(1, 1, QStringLiteral("CLIENTES").leftJustified(200, u' ') + "MA_CLIENTES");
        frm->GridTConsultas->TextMatrix(1, 2, QStringLiteral("Clientes.Codigo"));
        // A cell without padding is stored as it stands.
        frm->GridTConsultas->TextMatrix(2, 1, QStringLiteral("solo el texto"));
        frm->GridTConsultas->TextMatrix(2, 2, QStringLiteral("Importe"));
    }

    // Sets the fields and the script, saves only the field rows and returns them in id order.
    // Repeated calls use the same id by default, so each save has to replace the rows of the one
    // before.
    QStringList Grabar(const QStringList& campos, const QString& script, std::int32_t id = 40000)
    {
        Llenar(frm->lstSeleccionado, campos);
        frm->TextoScript(script);
        frm->GrabarConfiguracion(id);
        return Filas(QStringLiteral("SELECT IDSCRIPT, CAMPOSEL, EsParametro, TABLACONSULTA, CampoRetorno FROM "
                                    "V_TA_SCRIPT_CFG WHERE IDSCRIPT = ")
                     + QString::number(id) + QStringLiteral(" ORDER BY ID"));
    }
};

// Las filas de parámetro, en el orden de su ID, son los parámetros del script en su orden: el
// p-ésimo con la fila p de la grilla. Un campo elegido lo es cuando es el parámetro que sigue;
// los demás parámetros van después, con el campo en blanco.
TEST_F(CamposConsulta, LosParametrosTomanSuFilaDeLaGrillaEnOrden)
{
    // In the second case the parameters are Cliente, Fecha, Fecha. Field Fecha comes up while
    // Cliente is the next parameter, so it is stored as a plain field, and Cliente then takes grid
    // row 1. The two Fecha parameters follow with a blank field: one takes row 2, and the other,
    // past the end of the grid, gets the current view and no return field. In the third case Cod =
    // 5 has a fixed value, so it uses up no grid row.
    const struct {
        const char* caso;
        QStringList campos;
        const char* script;
        QStringList filas;
    } casos[] = {
        {"en el orden de los campos",
         {"Fecha", "Cliente", "Importe"},
         "SELECT *\r\nFROM VT_VENTAS where [Cliente] = '<P>'\r\n AND [Importe] > <P>",
         {"40000|Fecha|0||", "40000|Cliente|1|MA_CLIENTES|Codigo", "40000|Importe|1|solo el texto|Importe"}},
        {"un campo con dos parámetros, y los campos en otro orden",
         {"Fecha", "Cliente"},
         "SELECT *\r\nFROM VT_VENTAS where Cliente = '<P>'\r\n AND Fecha >= '<P>'\r\n AND Fecha <= '<P>'",
         {"40000|Fecha|0||", "40000|Cliente|1|MA_CLIENTES|Codigo", "40000||1|solo el texto|Importe",
          "40000||1|VT_VENTAS|"}},
        {"Codigo no es Cod; la entrada con su condición",
         {"Cod", "Cliente | [Cliente] = '<P>'"},
         "SELECT *\r\nFROM VT_VENTAS where [Cod] = 5\r\n AND [Cliente] = '<P>'",
         {"40000|Cod|0||", "40000|Cliente | [Cliente] = '<P>'|1|MA_CLIENTES|Codigo"}},
        {"sin parámetros", {"Fecha"}, "SELECT [Fecha]\r\nFROM VT_VENTAS", {"40000|Fecha|0||"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Grabar(c.campos, QString::fromUtf8(c.script)), c.filas) << c.caso;
}

TEST_F(CamposConsulta, ConIdCeroPreguntaAntesYNoEscribe)
{
    Guion()
        .EsperarMsgBox(ui::vbNo)
        .Texto(QString::fromUtf8("El registro no ha sido grabado todavía, para grabar los cambios sobre las tablas de "
                                 "consutas previamente debe grabar el registro.\r\n¿Desea grabar el registro?"))
        .Estilo(ui::vbYesNo | ui::vbQuestion)
        .Titulo(QString::fromUtf8("ATENCIÓN"));
    // An id of 0 means the query has no row yet. Answering No must leave no field rows under that
    // id.
    EXPECT_TRUE(Grabar({"Fecha"}, QStringLiteral("SELECT * FROM VT_VENTAS WHERE Fecha = '<P>'"), 0).isEmpty());
}

// ---- Numeración de las entradas del menú ----

class EntradasMenu : public ConsultaGrabacion
{
protected:
    // Publishes query 0101 under the given name and returns the key of its entry, or an empty text
    // if there is none. The code is the same on each call, so a new name is what makes a new
    // entry.
    QString Anclar(const QString& nombre)
    {
        frm->FijarTextoCaja(0, QStringLiteral("0101"));
        frm->FijarTextoCaja(1, nombre);
        frm->chkAlMenu->setChecked(true);
        frm->PublicarEnMenu();
        QString literal = nombre;
        // The name goes into a quoted SQL literal, where a single quote has to be written twice.
        literal.replace(u'\'', QStringLiteral("''"));
        const QStringList fila = Menu(QStringLiteral("TITULO = 'D017099' AND NOMBRE = '") + literal + u'\'');
        return fila.isEmpty() ? QString() : fila.first().section(u'|', 0, 0);
    }

    // Adds an entry to the folder with the number the test needs; the key doubles as its name.
    static void Entrada(const QString& clave)
    {
        Ejecutar(QStringLiteral("INSERT INTO TA_MENU (MENU, TITULO, CLAVE, NOMBRE) VALUES ('KIRO', 'D017099', '") + clave
                 + QStringLiteral("', '") + clave + QStringLiteral("')"));
    }
};

TEST_F(EntradasMenu, ElNumeroSigueAlMayorDeLaCarpetaTambienPasadoEl99)
{
    Cargar();
    Entrada(QStringLiteral("D01709903"));
    // The folder holds 01 and 03. The next number is one more than the highest, 04, and the gap at
    // 02 is not filled.
    EXPECT_EQ(Anclar(QStringLiteral("Cuarta")), "D01709904");
    Entrada(QStringLiteral("D01709999"));
    // After 99 the number grows to three digits instead of starting again.
    EXPECT_EQ(Anclar(QStringLiteral("Centesima")), "D017099100");
    // As text D017099100 sorts before D01709999, so taking the last key in text order would give
    // 100 again. The highest number has to be found by value to reach 101.
    EXPECT_EQ(Anclar(QStringLiteral("Siguiente")), "D017099101");
    EXPECT_EQ(Filas(QStringLiteral("SELECT TAREA FROM TA_TAREAS WHERE TAREA = 'D017099101'")), QStringList({"D017099101"}));
    // Una consulta cuyo nombre ya tiene entrada no agrega otra; desanclarla la quita.
    EXPECT_EQ(Anclar(QStringLiteral("Cuarta")), "D01709904");
    EXPECT_EQ(Menu(QStringLiteral("NOMBRE = 'Cuarta'")).size(), 1);
    frm->chkAlMenu->setChecked(false);
    // The same method publishes or removes depending on the check box, and it also updates ALMENU
    // in the row.
    frm->PublicarEnMenu();
    EXPECT_TRUE(Menu(QStringLiteral("NOMBRE = 'Cuarta'")).isEmpty());
    EXPECT_EQ(Filas(QStringLiteral("SELECT ALMENU FROM V_TA_SCRIPT WHERE CLAVE = '0101'")), QStringList({"0"}));
}

TEST_F(EntradasMenu, LaEntradaDeOtraConsultaDelMismoNombreNoSeTocaNiSeToma)
{
    Cargar();
    // This entry has the name used below but opens query 04, as its PROCESO says.
    Ejecutar(QStringLiteral("INSERT INTO TA_MENU (MENU, TITULO, CLAVE, NOMBRE, PROCESO) VALUES ('KIRO', 'D017099', "
                            "'D01709905', 'Compartido', 'shell:DERVOLA @PARAMETROADICIONAL=04')"));
    frm->FijarTextoCaja(0, QStringLiteral("0101"));
    frm->FijarTextoCaja(1, QStringLiteral("Compartido"));
    frm->chkAlMenu->setChecked(true);
    frm->PublicarEnMenu();
    // Entries are told apart by the query they open as well as by name, so 0101 gets its own,
    // numbered 06 after the existing 05.
    EXPECT_EQ(Menu(QStringLiteral("NOMBRE = 'Compartido'")),
              QStringList({"D01709905|Compartido|shell:DERVOLA @PARAMETROADICIONAL=04",
                           "D01709906|Compartido|shell:DERVOLA @PARAMETROADICIONAL=0101"}));
    frm->chkAlMenu->setChecked(false);
    frm->PublicarEnMenu();
    // Removing 0101 from the menu takes only the entry that opens 0101.
    EXPECT_EQ(Menu(QStringLiteral("NOMBRE = 'Compartido'")),
              QStringList({"D01709905|Compartido|shell:DERVOLA @PARAMETROADICIONAL=04"}));
}

TEST_F(EntradasMenu, UnNombreConComillaSeEscribeDoblada)
{
    Cargar();
    EXPECT_EQ(Anclar(QStringLiteral("Ventas d'Oro")), "D01709902");
    // The quote is doubled in the condition but stored once, so the menu shows the name as it was
    // typed.
    EXPECT_EQ(Menu(QStringLiteral("NOMBRE = 'Ventas d''Oro'")),
              QStringList({"D01709902|Ventas d'Oro|shell:DERVOLA @PARAMETROADICIONAL=0101"}));
}

} // namespace

namespace {

// El diálogo de reportes escribe las mismas filas sin ORDEN ni DESCRIPCION.
TEST(SentenciasMenu, LaFormaSinOrdenParaLaCasillaDelDialogoDeReportes)
{
    // With false the columns ORDEN and DESCRIPCION drop out together with their values; both lists
    // must stay the same length.
    EXPECT_EQ(menureportes::SentenciaAltaCarpeta(false),
              "INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO)  "
              "VALUES('KIRO','D0170','D017099' ,'Reportes Personalizados','Reportes','',1)");
    // Number 2 is padded to 02 to complete the key, and the quote in N'x is doubled inside the
    // literal.
    EXPECT_EQ(menureportes::SentenciaAltaEntrada(2, QStringLiteral("N'x"), QStringLiteral("05"), false),
              "INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO)  "
              "VALUES('KIRO','D017099','D01709902','N''x','Reportes','shell:DERVOLA @PARAMETROADICIONAL=05',1)");
    // This statement matches by folder and name alone, without looking at the process of the
    // entry.
    EXPECT_EQ(menureportes::SentenciaRetiroEntrada(QStringLiteral("N'x")),
              "DELETE TA_MENU WHERE TITULO = 'D017099' AND NOMBRE = 'N''x'");
    EXPECT_EQ(menureportes::SentenciaAlMenu(0, QStringLiteral("05")),
              "UPDATE V_TA_SCRIPT SET ALMENU = 0 WHERE CLAVE = '05' AND MARCA = 'CL'");
    // The number is padded to two digits but never cut, so 100 keeps its three.
    EXPECT_EQ(menureportes::ClaveEntrada(100), "D017099100");
}

} // namespace
