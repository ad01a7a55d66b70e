// Carga de una consulta guardada en la pantalla: clic en el árbol, la fila, sus campos y sus
// filtros.
#include "tests/workbench/designer/DisenadorConsultas.h"

#include "platform/ui/CajaTextoVb.h"
#include "platform/ui/ListView.h"
#include "tests/database/ProveedorGrabador.h"
#include "workbench/designer/EditorSQL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

using ui::Guion;

// Clicks nodes of the query tree and checks what the form then shows: header boxes, script, field
// lists, filter rows and state flags. Each test begins with Cargar, which supplies the form over
// the demonstration data, and then clicks a node, calls a handler or changes rows with Ejecutar
// without telling the form. Expected messages are queued on Guion before the action that opens
// them, because the answer has to be ready when the box appears.
class ConsultaCarga : public DisenadorConsultas
{
};

const QString kScript0101 = QStringLiteral("SELECT [Fecha], [Cod], [Comprobante], [Codigo], [Cliente], [Importe]\r\n"
                                           "FROM VT_VENTAS with(nolock)\r\nWHERE 1 = 1\r\n AND Fecha >= '<P>'\r\n"
                                           " AND Codigo = '<P>'\r\n  order by Fecha ");

// Las consultas de la demostración entran en las cajas de la cabecera que las muestran: se
// pueden editar sin cortarlas antes.
TEST_F(ConsultaCarga, LasConsultasDeLaDemostracionEntranEnSusCajas)
{
    FrmDervolaPrueba& f = Cargar();
    QStringList claves;
    for (ado::Recordset rs = gDBPrincipal->gCnn->Execute(QStringLiteral("SELECT CLAVE FROM V_TA_SCRIPT ORDER BY CLAVE"));
         !rs.EOF(); rs.MoveNext())
        claves << rs.Fields[0].Value().toString();
    // An empty list would let the loop below pass without checking a single query, so the count is
    // asserted first.
    ASSERT_EQ(claves.size(), 12);
    for (const QString& clave : claves) {
        SCOPED_TRACE(clave.toStdString());
        ClicNodo(clave);
        // If the click had not loaded the query, the lengths would be measured on the texts of the
        // previous one.
        ASSERT_EQ(f.TextoCaja(0), clave);
        for (int i = 0; i < 6; ++i) {
            const int largo = ui::MaxLength(f.txtFields[i]);
            ASSERT_GT(largo, 0);
            EXPECT_LE(f.TextoCaja(i).size(), largo) << f.TextoCaja(i).toStdString();
        }
    }
}

TEST_F(ConsultaCarga, UnClicEnUnNodoCargaLaConsultaEnLaPantalla)
{
    FrmDervolaPrueba& f = Cargar();
    // The connection is reopened through the recorder only after Cargar, so the recorded
    // statements belong to the click and not to the start of the form.
    gDBPrincipal->gCnn->Close();
    PrepararGrabador();
    AbrirEnGrabador(gDBPrincipal());
    ClicNodo(QStringLiteral("0101"));

    QStringList cajas;
    for (int i = 0; i < 6; ++i)
        cajas.append(f.TextoCaja(i));
    EXPECT_EQ(cajas, QStringList({"0101", "Ventas por cliente", "Un cliente desde una fecha", "", "Importe ", "Fecha "}));
    EXPECT_EQ(f.TextoScript(), kScript0101);
    EXPECT_EQ(f.TablaActual(), "VT_VENTAS");
    // The combo text is the view name padded to 200 characters followed by the name again: 9
    // letters, 191 blanks and 9 letters, 209 in all.
    EXPECT_EQ(f.CmbDefinicion->currentText(),
              QStringLiteral("VT_VENTAS").leftJustified(200, u' ') + QStringLiteral("VT_VENTAS"));
    // The two lists split the ten columns of the view: the six named in the script are chosen, in
    // script order, and the other four stay available.
    EXPECT_EQ(Textos(f.lstSeleccionado), QStringList({"Fecha", "Cod", "Comprobante", "Codigo", "Cliente", "Importe"}));
    EXPECT_EQ(Textos(f.lstTodos), QStringList({"UNegocio", "Vendedor", "Neto", "Iva"}));
    EXPECT_TRUE(Grabador().textos.contains("SELECT * FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = 2 ORDER BY ID"));
    // Las filas de filtro vuelven leídas del script.
    const QString igual = f.NombreOperador(QStringLiteral("="));
    // The condition 1 = 1 also comes back as a filter row, without a connector because it is the
    // first one. A '<P>' in the script becomes an empty value.
    EXPECT_EQ(FilasFiltro(f), QStringList({QStringLiteral("1|") + igual + QStringLiteral("|1|"),
                                           QStringLiteral("Fecha|") + f.NombreOperador(QStringLiteral(">="))
                                               + QStringLiteral("||AND"),
                                           QStringLiteral("Codigo|") + igual + QStringLiteral("||AND")}));
    EXPECT_EQ(f.IdActual(), 2);
    EXPECT_TRUE(f.ModoEdicion());
    EXPECT_FALSE(f.ModoNuevo());
    EXPECT_FALSE(f.chkAlMenu->isChecked());
    EXPECT_EQ(f.rutaArchivo, QString());
    EXPECT_EQ(f.TreeV->SelectedItem()->Key(), "A0101");
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);
    EXPECT_EQ(gClaveValidada, "0101");
    EXPECT_TRUE(f.Item("GRABAR")->mEnabled);

    // La consulta anclada marca la casilla, sin tocar AlMenu.
    f.AlMenu = false;
    ClicNodo(QStringLiteral("04"));
    EXPECT_TRUE(f.chkAlMenu->isChecked());
    EXPECT_FALSE(f.AlMenu);
}

TEST_F(ConsultaCarga, LaRaizLimpiaYUnaConsultaBorradaMientrasTantoVaciaSoloLaCabeceraYElScript)
{
    FrmDervolaPrueba& f = Cargar();
    ClicNodo(QStringLiteral("0101"));
    // The row goes away while its node stays in the tree, so the next click looks for a query that
    // no longer exists.
    Ejecutar(QStringLiteral("DELETE FROM V_TA_SCRIPT WHERE CLAVE = '0102'"));
    ClicNodo(QStringLiteral("0102"));
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(f.TextoCaja(i), QString()) << i;
    EXPECT_EQ(f.TextoScript(), QString());
    // Lo demás queda como estaba.
    EXPECT_EQ(f.TextoCaja(4), "Importe ");
    EXPECT_EQ(f.lstSeleccionado->count(), 6);
    EXPECT_EQ(f.lstFiltro->CantidadFilas(), 3);
    EXPECT_EQ(f.TablaActual(), "VT_VENTAS");

    ClicNodo(QString());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.TextoCaja(i), QString()) << i;
    EXPECT_EQ(f.lstSeleccionado->count(), 0);
    EXPECT_EQ(f.lstTodos->count(), 0);
    EXPECT_FALSE(f.ModoEdicion());
}

TEST_F(ConsultaCarga, ConElScriptPendienteLaCargaPreguntaYConNoQuedaPendiente)
{
    FrmDervolaPrueba& f = Cargar();
    f.m_scriptPendiente = true;
    Guion()
        .EsperarMsgBox(ui::vbNo)
        .Texto(QStringLiteral("Falta generar el script de la consulta, desea generarlo antes de grabar? "))
        .Titulo(QStringLiteral("Atencion"));
    ClicNodo(QStringLiteral("01"));
    // Answering No does not stop the load: the flag survives, box 0 already holds the new code and
    // no generation was recorded.
    EXPECT_TRUE(f.m_scriptPendiente);
    EXPECT_EQ(f.TextoCaja(0), "01");
    EXPECT_TRUE(f.llamadas.filter(QStringLiteral("CmdSQL")).isEmpty());
}

TEST_F(ConsultaCarga, UnaTeclaEnElArbolSeEscribeEnLaCajaDelCodigo)
{
    FrmDervolaPrueba& f = Cargar();
    ClicNodo(QStringLiteral("01"));
    int tecla = '0';
    f.TreeV_KeyPress(tecla);
    // A key code of zero means the key was consumed. Its character is appended to the loaded code,
    // so 01 becomes 010.
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(f.focusWidget(), f.txtFields.at(0));
    EXPECT_EQ(f.TextoCaja(0), "010");
}

TEST_F(ConsultaCarga, SinFilaActualLaCargaTerminaCallada)
{
    FrmDervolaPrueba& f = Cargar();
    ClicNodo(QStringLiteral("01"));
    Ejecutar(QStringLiteral("DELETE FROM V_TA_SCRIPT"));
    // Generar runs after the delete, so AsignarDatos finds no current row; it must keep the loaded
    // id and code and show no message.
    f.Generar(f.TablaBase());
    f.AsignarDatos();
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_EQ(f.IdActual(), 1);
    EXPECT_EQ(f.TextoCaja(0), "01");
}

TEST_F(ConsultaCarga, LosEventosDeLosControlesLleganASusManejadores)
{
    FrmDervolaPrueba& f = Cargar();
    // The events are raised on the controls instead of calling the handlers, so a lost connection
    // would make this test fail.
    f.TreeV->Evento_NodeClick(f.TreeV->NodoPorClave(QStringLiteral("A01")));
    EXPECT_EQ(f.TextoCaja(1), "Ventas");
    int tecla = 'a';
    f.TreeV->Evento_KeyPress(tecla);
    EXPECT_EQ(tecla, 0);

    f.cmdQuitartodos->click();
    EXPECT_EQ(f.lstSeleccionado->count(), 0);
    f.cmdAgregarTodos->click();
    EXPECT_EQ(f.lstTodos->count(), 0);
    f.cboField->addItem(QStringLiteral("Cliente"));
    f.cboValue->setEditText(QStringLiteral("X"));
    f.CmdAgregarFiltro->click();
    EXPECT_EQ(FilasFiltro(f).last(), "Cliente|=|X|Y");
    // With the value emptied first, the X checked below can only come from the clicked row.
    f.cboValue->setEditText(QString());
    f.lstFiltro->Evento_ItemClick(f.lstFiltro->Fila(1));
    EXPECT_EQ(f.cboValue->currentText(), "X");
}

} // namespace
