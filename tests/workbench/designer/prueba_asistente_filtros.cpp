// Asistente: operadores, filas de filtro, valores posibles de una columna y condición de
// parámetro de un campo seleccionado.
#include "tests/workbench/designer/DisenadorConsultas.h"

#include "platform/ui/ListView.h"
#include "tests/database/ProveedorGrabador.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStackedWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

using ui::Guion;

// These cases drive the wizard's filter editor: the field, operator and value boxes and the Y/O
// buttons feed rows into lstFiltro, and clicking a row loads them back. Possible values for a
// column are read from the chosen table, and a checked field in lstSeleccionado asks for a
// parameter condition. Cargar must run first because the helpers work on its form. A dialog is
// scripted before the action that opens it. One case swaps the connection for a recording provider
// to look at the exact SQL sent.
class AsistenteFiltros : public DisenadorConsultas
{
protected:
    // Keeps the combo's own order, so comparing the result also checks sorting and duplicates.
    static QStringList Entradas(const QComboBox* combo)
    {
        QStringList textos;
        for (int i = 0; i < combo->count(); ++i)
            textos.append(combo->itemText(i));
        return textos;
    }

    // Una tabla de la lista con una columna de sí o no y otra de números.
    void TablaDeValores()
    {
        Ejecutar(QStringLiteral("CREATE TABLE MA_VALORES (Activo BIT, Numero INT, Nombre VARCHAR(20))"));
        // The rows include repeated values, nulls, an empty text and one made of blanks, so that
        // each kind of entry to be merged or dropped occurs at least once.
        Ejecutar(QStringLiteral("INSERT INTO MA_VALORES (Activo, Numero, Nombre) VALUES (1, 9, 'x'), (0, 10, ''), "
                                "(1, NULL, '  '), (0, 9, NULL)"));
        // The list is loaded again because the table has just been created, and a table outside
        // the list yields no values. Key 13 is Enter, which confirms the typed name.
        frm->Cargar_ListaDefiniciones();
        frm->CmbDefinicion->setEditText(QStringLiteral("MA_VALORES"));
        frm->CmbDefinicion_KeyDown(13, 0);
        // The fields are replaced by bare names in a known order, so the cases can pick a column
        // by index.
        frm->cboField->clear();
        frm->cboField->addItems({"Activo", "Numero", "Nombre"});
    }
};

TEST_F(AsistenteFiltros, LosSieteOperadoresYNombreOperador)
{
    FrmDervolaPrueba& f = Cargar();
    EXPECT_EQ(Entradas(f.cboOperator),
              QStringList({"Igual a                                        | =",
                           "Es distinto a                                  | <>",
                           "Es mayor que                                   | >",
                           "Es mayor o igual a                             | >=",
                           "Es menor que                                   | <",
                           "Es menor o igual a                             | <=",
                           "Contiene                                       | Like"}));
    EXPECT_EQ(f.cboOperator->currentIndex(), 0);
    // The lookup goes by the symbol after the bar and ignores case, so "like" finds the "Contiene"
    // entry. A symbol with no entry, such as IN, comes back unchanged.
    EXPECT_EQ(f.NombreOperador(QStringLiteral(">=")), "Es mayor o igual a                             | >=");
    EXPECT_EQ(f.NombreOperador(QStringLiteral("like")), "Contiene                                       | Like");
    EXPECT_EQ(f.NombreOperador(QStringLiteral("IN")), "IN");
}

// La lista se abre debajo (o encima) del cuadro, nunca sobre él: el clic siguiente no cae en
// otro operador.
TEST_F(AsistenteFiltros, LaListaDeOperadoresNoSeAbreSobreElCuadro)
{
    FrmDervolaPrueba& f = Cargar();
    f.show();
    // Walks up from the combo and, in every stacked widget on the way, brings forward the page
    // that contains it. Otherwise the combo could sit on a hidden page and have no popup to
    // measure.
    for (QWidget* w = f.cboOperator; w->parentWidget(); w = w->parentWidget())
        if (auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget()))
            pila->setCurrentWidget(w);
    ASSERT_TRUE(f.cboOperator->isVisible());
    // First, middle and last entries are tried because some styles place the popup according to
    // the current item, which would lay it over the box.
    for (int elegido : {0, 4, 6}) {
        SCOPED_TRACE(elegido);
        f.cboOperator->setCurrentIndex(elegido);
        f.cboOperator->showPopup();
        // The view's window is the popup itself. Its geometry is in screen coordinates, which is
        // why the box is mapped to global ones before comparing.
        QWidget* lista = f.cboOperator->view()->window();
        ASSERT_TRUE(lista->isVisible());
        const QRect cuadro(f.cboOperator->mapToGlobal(QPoint(0, 0)), f.cboOperator->size());
        EXPECT_TRUE(lista->geometry().top() >= cuadro.bottom() || lista->geometry().bottom() <= cuadro.top())
            << lista->geometry().top() << " " << cuadro.top();
        f.cboOperator->hidePopup();
    }
}

TEST_F(AsistenteFiltros, AgregarModificarYBorrarFilas)
{
    FrmDervolaPrueba& f = Cargar();
    f.cboField->addItems({"Cliente", "Importe"});
    f.cboField->setCurrentIndex(0);
    // Index 6 is Like and 3, used below, is >=. The row keeps only the symbol, not the padded
    // description.
    f.cboOperator->setCurrentIndex(6);
    f.cboValue->setEditText(QStringLiteral("%ABC%"));
    // Cleared first, so that the true value shows that adding a filter marks the script as
    // pending.
    f.m_scriptPendiente = false;
    f.CmdAgregarFiltro_Click();
    EXPECT_TRUE(f.m_scriptPendiente);
    f.cboField->setCurrentIndex(1);
    f.cboOperator->setCurrentIndex(3);
    f.cboValue->setEditText(QStringLiteral("100"));
    f.optyo[1]->setChecked(true);
    f.CmdAgregarFiltro_Click();
    EXPECT_EQ(FilasFiltro(f), QStringList({"Cliente|Like|%ABC%|Y", "Importe|>=|100|O"}));

    // Sin fila elegida, Modificar y "Borrar " sólo marcan el script.
    f.lstFiltro->EstablecerSelectedItem(nullptr);
    for (void (FrmDervola::*accion)() : {&FrmDervola::CmdModificaFiltro_Click, &FrmDervola::CmdBorraCriterio_Click}) {
        f.m_scriptPendiente = false;
        (f.*accion)();
        EXPECT_TRUE(f.m_scriptPendiente);
        EXPECT_EQ(f.lstFiltro->CantidadFilas(), 2);
    }

    f.lstFiltro->EstablecerSelectedItem(f.lstFiltro->Fila(1));
    f.cboValue->setEditText(QStringLiteral("%XYZ%"));
    f.CmdModificaFiltro_Click();
    // Modifying copies the whole editor, not just the value. The editor still held Importe, >= and
    // O from the last addition, so the first row loses Cliente, Like and Y as well.
    EXPECT_EQ(FilasFiltro(f), QStringList({"Importe|>=|%XYZ%|O", "Importe|>=|100|O"}));
    f.lstFiltro->EstablecerSelectedItem(f.lstFiltro->Fila(2));
    f.CmdBorraCriterio_Click();
    EXPECT_EQ(FilasFiltro(f), QStringList({"Importe|>=|%XYZ%|O"}));
}

TEST_F(AsistenteFiltros, UnaFilaLeidaDelScriptYUnaDelEditorCarganIgual)
{
    FrmDervolaPrueba& f = Cargar();
    f.cboField->addItems({"Cliente", "Importe"});
    // The same filter in two spellings: the full operator entry with "OR", and the bare symbol
    // with "O". Both must select operator index 2 and the second option button.
    f.AgregarFiltro({QStringLiteral("Importe"), f.NombreOperador(QStringLiteral(">")), QStringLiteral("5"),
                     QStringLiteral("OR")});
    f.AgregarFiltro({QStringLiteral("Importe"), QStringLiteral(">"), QStringLiteral("5"), QStringLiteral("O")});
    f.AgregarFiltro({QStringLiteral("NoEsta"), QStringLiteral("?"), QStringLiteral("7"), QString()});
    for (int fila = 1; fila <= 2; ++fila) {
        // The editor is set to different contents before each click, so matching values can only
        // come from the row.
        f.cboField->setCurrentIndex(0);
        f.cboOperator->setCurrentIndex(0);
        f.cboValue->setEditText(QString());
        f.optyo[0]->setChecked(true);
        f.lstFiltro_ItemClick(f.lstFiltro->Fila(fila));
        EXPECT_EQ(f.cboField->currentText(), "Importe") << fila;
        EXPECT_EQ(f.cboOperator->currentIndex(), 2) << fila;
        EXPECT_EQ(f.cboValue->currentText(), "5") << fila;
        EXPECT_TRUE(f.optyo[1]->isChecked()) << fila;
    }
    // Un campo o un operador que no están, y un Y/O vacío, dejan el editor como estaba.
    f.lstFiltro_ItemClick(f.lstFiltro->Fila(3));
    EXPECT_EQ(f.cboField->currentText(), "Importe");
    EXPECT_EQ(f.cboOperator->currentIndex(), 2);
    // The value is loaded even though the field and operator were not found, so 7 replaces the
    // earlier 5.
    EXPECT_EQ(f.cboValue->currentText(), "7");
    EXPECT_TRUE(f.optyo[1]->isChecked());
}

TEST_F(AsistenteFiltros, ValoresPosiblesDeUnaColumnaDeSiONoYDeNumeros)
{
    FrmDervolaPrueba& f = Cargar();
    TablaDeValores();
    // A leftover entry from another column, which the reading must clear out.
    f.cboValue->addItem(QStringLiteral("de otra columna"));
    f.cboField->setCurrentIndex(0);
    f.cmdGetValues_Click();
    // The four rows hold only two distinct values; they are offered once each as 0 and 1, and the
    // first is left chosen.
    EXPECT_EQ(Entradas(f.cboValue), QStringList({"0", "1"}));
    EXPECT_EQ(f.cboValue->currentText(), "0");

    // Orden por texto: 10 antes que 9; Null y blancos no se ofrecen.
    f.cboField->setCurrentIndex(1);
    f.cmdGetValues_Click();
    EXPECT_EQ(Entradas(f.cboValue), QStringList({"10", "9"}));
    f.cboField->setCurrentIndex(2);
    f.cmdGetValues_Click();
    EXPECT_EQ(Entradas(f.cboValue), QStringList({"x"}));
}

TEST_F(AsistenteFiltros, LosValoresPosiblesLeenSoloColumnasEntreCorchetesDeUnaTablaDeLaLista)
{
    FrmDervolaPrueba& f = Cargar();
    TablaDeValores();
    // The connection is closed and opened again on the recording provider, whose textos keeps the
    // statements sent through it.
    gDBPrincipal->gCnn->Close();
    PrepararGrabador();
    AbrirEnGrabador(gDBPrincipal());

    // The name contains a closing bracket followed by a second statement. Doubling that bracket
    // keeps everything inside one identifier, so the server sees a single unknown column and the
    // query fails with the message expected below.
    f.cboField->addItem(QStringLiteral("Numero] from MA_VALORES; DELETE FROM V_TA_SCRIPT --"));
    f.cboField->setCurrentIndex(f.cboField->count() - 1);
    Guion().EsperarMsgBox(ui::vbAbort).Contiene(QStringLiteral("AbrirRecordset"));
    f.cmdGetValues_Click();
    ASSERT_FALSE(Grabador().textos.isEmpty());
    EXPECT_EQ(Grabador().textos.last(),
              "Select Distinct [Numero]] from MA_VALORES; DELETE FROM V_TA_SCRIPT --] from [MA_VALORES]");
    EXPECT_EQ(f.cboValue->currentText(), QString());
    // The 12 stored queries are still there, so the DELETE inside the name was not executed.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_SCRIPT")), QStringList({"12"}));

    // Una tabla guardada en una consulta que la lista no tiene no se lee.
    ClicNodo(QStringLiteral("0201"));
    EXPECT_EQ(f.TablaActual(), "STK_MA_ARTICULOS");
    // Emptied here because counting the rows and clicking the node may have left statements of
    // their own.
    Grabador().textos.clear();
    f.cboField->clear();
    f.cboField->addItem(QStringLiteral("Deposito"));
    f.cboValue->addItem(QStringLiteral("viejo"));
    f.cboValue->setEditText(QStringLiteral("viejo"));
    f.cmdGetValues_Click();
    // With a table that is not in the list, no statement goes out, yet the old value is still
    // cleared from the box.
    EXPECT_TRUE(Grabador().textos.isEmpty());
    EXPECT_EQ(f.cboValue->currentText(), QString());
}

TEST_F(AsistenteFiltros, LaCondicionDeParametroDeUnCampoSeleccionado)
{
    FrmDervolaPrueba& f = Cargar();
    Ejecutar(QStringLiteral("CREATE TABLE MA_PARAM (Texto NVARCHAR(20), Numero INT)"));
    Ejecutar(QStringLiteral("INSERT INTO MA_PARAM VALUES ('a', 1)"));
    f.Cargar_ListaDefiniciones();
    f.CmbDefinicion->setEditText(QStringLiteral("MA_PARAM"));
    f.CmbDefinicion_KeyDown(13, 0);
    f.cmdAgregarTodos_Click();
    for (int i = 0; i < f.lstSeleccionado->count(); ++i) {
        QListWidgetItem* item = f.lstSeleccionado->item(i);
        // The items are made checkable and unchecked before any dialog is scripted, so only the
        // later checks ask for a condition.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

    // The suggestion puts the field in brackets and quotes the <P> mark because the column is
    // text. It ends in AND because another field follows.
    Guion().EsperarInputBox(QStringLiteral("[Texto] = '<P>' AND "))
        .Texto(QString::fromUtf8("Ingrese la configuración del parámetro seleccionado:"))
        .Titulo(QString::fromUtf8("Configuración de Parámetros"))
        .Predeterminado(QStringLiteral("[Texto] = '<P>' AND "));
    f.lstSeleccionado->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(f.lstSeleccionado->item(0)->text(), "Texto | [Texto] = '<P>' AND ");
    // WA_ForceDisabled tells whether the button itself was disabled, whereas isEnabled would also
    // depend on its parents. Reordering is blocked while a field carries a condition.
    EXPECT_TRUE(f.cmdSubir->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_TRUE(f.cmdBajar->testAttribute(Qt::WA_ForceDisabled));

    // La última, de números: sin comillas ni nada después; cancelar la deja sin marcar.
    Guion().EsperarInputBox(QString()).Predeterminado(QStringLiteral("[Numero] = <P>"));
    f.lstSeleccionado->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(f.lstSeleccionado->item(1)->text(), "Numero");
    EXPECT_EQ(f.lstSeleccionado->item(1)->checkState(), Qt::Unchecked);

    f.lstSeleccionado->item(0)->setCheckState(Qt::Unchecked);
    // Unchecking strips the condition from the text without asking anything, and the order buttons
    // become available again.
    EXPECT_EQ(f.lstSeleccionado->item(0)->text(), "Texto");
    EXPECT_FALSE(f.cmdSubir->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_FALSE(f.cmdBajar->testAttribute(Qt::WA_ForceDisabled));
}

} // namespace
