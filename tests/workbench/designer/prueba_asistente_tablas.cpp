// Asistente: lista de tablas y vistas, columnas de la elegida, botones de campos y listas de
// agrupar, totalizar y ordenar.
#include "tests/workbench/designer/DisenadorConsultas.h"

#include "platform/ado/Constantes.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// Drives the query assistant of the form through its own handlers, with no simulated mouse or
// keyboard. Each test loads a form with Cargar, fills the lists or boxes, calls Click or KeyDown
// handlers or changes check marks, and then compares item texts, the current row and the stored
// field texts. The order inside a test matters, because later steps start from the lists and
// selection that earlier ones left. Entrada ties the table tests to the layout of the combo
// entries, where the real name starts at character 200.
class AsistenteTablas : public DisenadorConsultas
{
protected:
    // Índice de la entrada de esa tabla en CmbDefinicion, -1 si no está.
    int Entrada(const QString& tabla) const
    {
        // The comparison is exact and case-sensitive, so callers must pass the name as the list
        // spells it. An entry shorter than 200 characters gives an empty string here and cannot
        // match a name.
        for (int i = 0; i < frm->CmbDefinicion->count(); ++i)
            if (frm->CmbDefinicion->itemText(i).mid(200) == tabla)
                return i;
        return -1;
    }
};

TEST_F(AsistenteTablas, LaListaDeTablasAdmitePorPrefijoYOrdenaVistasVTPVistasYTablas)
{
    FrmDervolaPrueba& f = Cargar();
    // Un esquema con los nombres que deciden la lista: se agregan a los de la demostración.
    for (const char* sql : {"CREATE TABLE AUX_X (A INT)", "CREATE TABLE MA_C (A INT)", "CREATE VIEW VTP_B AS SELECT 1 AS A",
                            "CREATE VIEW V_MA_A AS SELECT 1 AS A",
                            "CREATE TABLE P_MA_OTRO (A INT)", "CREATE TABLE AC_X (A INT)", "CREATE TABLE OTRA (A INT)"})
        Ejecutar(QString::fromLatin1(sql));
    // The list has to be read again after the CREATE statements, because the checks below look up
    // the names just added.
    f.Cargar_ListaDefiniciones();

    const int vtp = Entrada(QStringLiteral("VTP_B"));
    const int vista = Entrada(QStringLiteral("V_MA_A"));
    const int tabla = Entrada(QStringLiteral("MA_C"));
    // This check anchors the next two: once vtp is 0 or more, vista and tabla can only be greater
    // if neither is -1, so the chain proves that all three are present as well as ordered.
    ASSERT_GE(vtp, 0);
    EXPECT_LT(vtp, vista);
    EXPECT_LT(vista, tabla);
    // Entradas de exactamente 200 caracteres de texto y después el nombre.
    EXPECT_EQ(f.CmbDefinicion->itemText(tabla), QStringLiteral("C").leftJustified(200, u' ') + QStringLiteral("MA_C"));
    // The visible text drops the prefix of V_MA_A and MA_C, leaving A and C, while VTP_B keeps its
    // whole name. The hidden part after the padding still carries the full name.
    EXPECT_EQ(f.CmbDefinicion->itemText(vista), QStringLiteral("A").leftJustified(200, u' ') + QStringLiteral("V_MA_A"));
    EXPECT_EQ(f.CmbDefinicion->itemText(vtp), QStringLiteral("VTP_B").leftJustified(200, u' ') + QStringLiteral("VTP_B"));
    // Here the prefix becomes a suffix: P_MA_CLIENTES is shown as CLIENTES_RRHH. P_MA_OTRO shares
    // that prefix and is still expected to be left out below.
    EXPECT_EQ(f.CmbDefinicion->itemText(Entrada(QStringLiteral("P_MA_CLIENTES"))),
              QStringLiteral("CLIENTES_RRHH").leftJustified(200, u' ') + QStringLiteral("P_MA_CLIENTES"));
    for (const char* fuera : {"AUX_X", "V_MA_ARTICULOS", "P_MA_OTRO", "AC_X", "OTRA"})
        EXPECT_EQ(Entrada(QString::fromLatin1(fuera)), -1) << fuera;
    // Las vistas VTP van antes que toda otra vista, y toda vista antes que toda tabla.
    int ultimaVista = -1;
    // Neutral start values for the minimum and the maximum: the first table found lowers this one,
    // and the first view found raises ultimaVista from -1.
    int primeraTabla = f.CmbDefinicion->count();
    // The type of each name comes from the database schema, since the text of an entry doesn't
    // tell a view from a table. Names the list leaves out give -1 and are skipped, or they would
    // drag primeraTabla down to -1.
    ado::Recordset esquema = Cnn().OpenSchema(ado::adSchemaTables);
    for (; !esquema.EOF(); esquema.MoveNext()) {
        const int i = Entrada(esquema.Fields["TABLE_NAME"].Value().toString());
        if (i < 0)
            continue;
        if (esquema.Fields["TABLE_TYPE"].Value().toString() == "VIEW")
            ultimaVista = qMax(ultimaVista, i);
        else
            primeraTabla = qMin(primeraTabla, i);
    }
    EXPECT_LT(ultimaVista, primeraTabla);
}

TEST_F(AsistenteTablas, EnterConElNombreListaLasColumnasYLaCajaEnBlancoTomaLaPrimera)
{
    FrmDervolaPrueba& f = Cargar();
    // A leftover entry, so that the count of 0 further down proves that choosing a table empties
    // the selected fields.
    f.lstSeleccionado->addItem(QStringLiteral("Viejo"));
    // Typed in lower case on purpose: the match ignores case, and both TablaActual and the combo
    // end up with the spelling of the list, VT_VENTAS. Key code 13 is Enter.
    f.CmbDefinicion->setEditText(QStringLiteral("vt_ventas"));
    f.CmbDefinicion_KeyDown(13, 0);
    EXPECT_EQ(Textos(f.lstTodos), QStringList({"Fecha", "Cod", "Comprobante", "Codigo", "Cliente", "UNegocio", "Vendedor",
                                               "Neto", "Iva", "Importe"}));
    EXPECT_TRUE(f.lstSeleccionado->count() == 0);
    EXPECT_EQ(f.TablaActual(), "VT_VENTAS");
    EXPECT_EQ(f.CmbDefinicion->currentText().mid(200), "VT_VENTAS");

    // Un nombre que ninguna entrada lleva no hace nada.
    f.CmbDefinicion->setEditText(QStringLiteral("NO_EXISTE"));
    f.CmbDefinicion_KeyDown(13, 0);
    EXPECT_EQ(f.TablaActual(), "VT_VENTAS");
    // The ten columns of VT_VENTAS are still there, so a failed lookup leaves the column list
    // untouched as well as the table.
    EXPECT_EQ(f.lstTodos->count(), 10);

    f.CmbDefinicion->setEditText(QString());
    f.CmbDefinicion_KeyDown(13, 0);
    EXPECT_EQ(f.CmbDefinicion->currentText(), f.CmbDefinicion->itemText(0));
    EXPECT_EQ(f.TablaActual(), f.CmbDefinicion->itemText(0).mid(200).trimmed());
}

TEST_F(AsistenteTablas, LosBotonesDeCamposMuevenEntradasYMarcanElScriptPendiente)
{
    FrmDervolaPrueba& f = Cargar();
    const QStringList columnas = {"CODIGO", "NOMBRE", "IMPORTE"};
    Llenar(f.lstTodos, columnas);

    f.m_scriptPendiente = false;
    f.cmdAgregar_Click(); // sin entrada elegida
    // The flag is raised even though nothing moved, so it follows the click and not a real change
    // in the lists.
    EXPECT_TRUE(f.m_scriptPendiente);
    EXPECT_EQ(f.lstSeleccionado->count(), 0);

    f.cmdAgregarTodos_Click();
    EXPECT_EQ(Textos(f.lstSeleccionado), columnas);
    EXPECT_EQ(f.lstTodos->count(), 0);
    // Moving everything leaves the first row current in lstSeleccionado, but the way back leaves
    // the last one current in lstTodos, row 2 of three.
    EXPECT_EQ(f.lstSeleccionado->currentRow(), 0);
    f.cmdQuitartodos_Click();
    EXPECT_EQ(Textos(f.lstTodos), columnas);
    EXPECT_EQ(f.lstSeleccionado->count(), 0);
    EXPECT_EQ(f.lstTodos->currentRow(), 2);

    // ">" con la última elegida: queda elegida la anterior.
    f.lstTodos->setCurrentRow(2);
    f.cmdAgregar_Click();
    EXPECT_EQ(Textos(f.lstSeleccionado), QStringList({"IMPORTE"}));
    EXPECT_EQ(f.lstTodos->currentRow(), 1);
    f.lstTodos->setCurrentRow(0);
    f.cmdAgregar_Click();
    // Entries are appended, so the selected fields keep the order of the clicks and not that of
    // the table: IMPORTE was taken first.
    EXPECT_EQ(Textos(f.lstSeleccionado), QStringList({"IMPORTE", "CODIGO"}));

    // "<" sobre la última: vuelve al final de lstTodos, elegida, y queda elegida la nueva última.
    f.lstSeleccionado->setCurrentRow(1);
    f.cmdQuitar_Click();
    EXPECT_EQ(Textos(f.lstSeleccionado), QStringList({"IMPORTE"}));
    EXPECT_EQ(f.lstSeleccionado->currentRow(), 0);
    EXPECT_EQ(Textos(f.lstTodos), QStringList({"NOMBRE", "CODIGO"}));
    EXPECT_EQ(f.lstTodos->currentRow(), 1);

    // Subir y bajar.
    Llenar(f.lstSeleccionado, columnas);
    f.lstSeleccionado->setCurrentRow(2);
    // IMPORTE moves from row 2 to row 1 and stays the current entry, so repeated clicks keep
    // moving the same field.
    f.cmdSubir_Click();
    EXPECT_EQ(Textos(f.lstSeleccionado), QStringList({"CODIGO", "IMPORTE", "NOMBRE"}));
    EXPECT_EQ(f.lstSeleccionado->currentRow(), 1);
    f.lstSeleccionado->setCurrentRow(0);
    f.cmdBajar_Click();
    EXPECT_EQ(Textos(f.lstSeleccionado), QStringList({"IMPORTE", "CODIGO", "NOMBRE"}));
    EXPECT_EQ(f.lstSeleccionado->currentRow(), 1);
    f.lstSeleccionado->setCurrentRow(2);
    // The current entry is already the last one, so moving down changes nothing.
    f.cmdBajar_Click();
    EXPECT_EQ(Textos(f.lstSeleccionado), QStringList({"IMPORTE", "CODIGO", "NOMBRE"}));
}

TEST_F(AsistenteTablas, LasListasDeMasSiguenALosCamposYArmanSusTextos)
{
    FrmDervolaPrueba& f = Cargar();
    Llenar(f.lstTodos, {"ID", "CODIGO", "NOMBRE", "IDCLIENTE"});
    // The third field carries a criterion after the bar. The combo and the three lists must show
    // only NOMBRE, the part before it.
    Llenar(f.lstSeleccionado, {"ID", "CODIGO", "NOMBRE | [NOMBRE] = '<P>'"});
    f.FijarTextoCaja(f.IndiceCaja(QStringLiteral("CamposGrupo")), QStringLiteral("IDCLIENTE"));
    f.FijarTextoCaja(f.IndiceCaja(QStringLiteral("CamposOrdenar")), QStringLiteral("NOMBRE , CODIGO "));

    // Changing to this tab is what fills the combo and the lists, so the fields and both stored
    // texts have to be set before it.
    f.SSTab2->setCurrentIndex(2);
    QStringList campos;
    for (int i = 0; i < f.cboField->count(); ++i)
        campos.append(f.cboField->itemText(i));
    EXPECT_EQ(campos, QStringList({"ID", "CODIGO", "NOMBRE"}));
    // La prueba de texto contenido marca ID por IDCLIENTE.
    EXPECT_EQ(Marcados(f.lstAgrupar), QStringList({"ID"}));
    // Marked fields go first, in the order of the selected fields and not in that of the stored
    // text: ID, CODIGO, NOMBRE with the last two marked becomes CODIGO, NOMBRE, ID.
    EXPECT_EQ(Textos(f.lstOrdenar), QStringList({"CODIGO", "NOMBRE", "ID"}));
    EXPECT_EQ(Marcados(f.lstOrdenar), QStringList({"CODIGO", "NOMBRE"}));
    // El texto guarda su orden hasta el primer clic.
    EXPECT_EQ(f.TextoCampo(QStringLiteral("CamposOrdenar")), "NOMBRE , CODIGO ");

    // A click rebuilds the text from the marked entries in list order, each name separated by " ,
    // " and one space at the end. Marking NOMBRE again therefore gives "CODIGO , NOMBRE " and the
    // old order is lost.
    f.lstOrdenar->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(f.TextoCampo(QStringLiteral("CamposOrdenar")), "CODIGO ");
    f.lstOrdenar->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(f.TextoCampo(QStringLiteral("CamposOrdenar")), "CODIGO , NOMBRE ");
    f.lstOrdenar->item(0)->setCheckState(Qt::Unchecked);
    f.lstOrdenar->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(f.TextoCampo(QStringLiteral("CamposOrdenar")), QString());

    // Subir NOMBRE por encima de CODIGO en la lista con el foco rehace su texto.
    f.lstTotalizar->item(0)->setCheckState(Qt::Checked);
    f.lstTotalizar->item(2)->setCheckState(Qt::Checked);
    // cmdSubirF acts on the list that last got the focus, so this call must come before the
    // clicks.
    f.lstTotalizar_GotFocus();
    f.lstTotalizar->setCurrentRow(2);
    // NOMBRE goes from row 2 to 1 and then to 0, taking its mark along, and the text follows the
    // new order.
    f.cmdSubirF_Click();
    f.cmdSubirF_Click();
    EXPECT_EQ(Textos(f.lstTotalizar), QStringList({"NOMBRE", "ID", "CODIGO"}));
    EXPECT_EQ(Marcados(f.lstTotalizar), QStringList({"NOMBRE", "ID"}));
    EXPECT_EQ(f.TextoCampo(QStringLiteral("CamposTotaliza")), "NOMBRE , ID ");
}

TEST_F(AsistenteTablas, UnOrdenLargoNoSeCortaEnMedioDeUnNombre)
{
    FrmDervolaPrueba& f = Cargar();
    QStringList columnas;
    // Twelve names give 111 characters, the eleven separators 33 and the final space 1: a text of
    // 145 characters, well over the 30 the test demands.
    for (int i = 1; i <= 12; ++i)
        columnas.append(QStringLiteral("COLUMNA_%1").arg(i));
    Llenar(f.lstSeleccionado, columnas);
    f.SSTab2->setCurrentIndex(2);
    for (int i = 0; i < f.lstOrdenar->count(); ++i)
        f.lstOrdenar->item(i)->setCheckState(Qt::Checked);
    const QString esperado = columnas.join(QStringLiteral(" , ")) + u' ';
    ASSERT_GT(esperado.size(), 30);
    EXPECT_EQ(f.TextoCampo(QStringLiteral("CamposOrdenar")), esperado);
}

TEST_F(AsistenteTablas, ReordenarSubeLasMarcadasConElDobleCicloLiteral)
{
    FrmDervolaPrueba& f = Cargar();
    f.lstAgrupar->clear();
    for (const auto& [texto, marcado] : {std::pair{"A", false}, {"B", false}, {"C", true}}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(texto));
        // The list widget takes ownership of each item when it is added, so the test doesn't
        // delete them.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
        f.lstAgrupar->addItem(item);
    }
    f.ReordenarListBox(f.lstAgrupar);
    // Las marcadas arriba en su orden; las otras cambian de orden por los intercambios.
    EXPECT_EQ(Textos(f.lstAgrupar), QStringList({"C", "B", "A"}));
    EXPECT_EQ(Marcados(f.lstAgrupar), QStringList({"C"}));
}

TEST_F(AsistenteTablas, CopiarComboCopiaEntradasDatosYEleccion)
{
    FrmDervolaPrueba& f = Cargar();
    QComboBox origen;
    QComboBox destino;
    // An old entry in the target: the count of 2 shows that the copy replaces the contents and
    // doesn't add to them.
    destino.addItem(QStringLiteral("viejo"));
    origen.addItem(QStringLiteral("uno"), 1);
    origen.addItem(QStringLiteral("dos"), 2);
    origen.setCurrentIndex(1);
    f.CopiarCombo(&origen, &destino);
    ASSERT_EQ(destino.count(), 2);
    EXPECT_EQ(destino.itemText(0), "uno");
    EXPECT_EQ(destino.itemData(1).toInt(), 2);
    EXPECT_EQ(destino.currentIndex(), 1);
}

} // namespace
