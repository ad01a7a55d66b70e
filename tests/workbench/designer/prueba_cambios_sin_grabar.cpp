// Lo cambiado y no grabado: la caja de cierre y el clic en el árbol preguntan antes de dejarlo,
// y sólo entonces. Una consulta nueva empieza sin tabla ni filtros.
#include "tests/workbench/designer/DisenadorConsultas.h"

#include "platform/ui/MSHFlexGrid.h"
#include "platform/ui/Terminar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <functional>

namespace {

using ui::Guion;

const QString kAbandonar = QString::fromUtf8("¿Esta seguro de abandonar la carga de datos?");

class CambiosSinGrabar : public DisenadorConsultas
{
public:
    // NUEVO y Enter en el código: la consulta nueva queda lista para escribirla.
    void Nueva()
    {
        frm->UtilVex1_click(QStringLiteral("NUEVO"));
        int enter = 13;
        frm->txtfields_KeyDown(0, enter, 0);
        ASSERT_FALSE(frm->ModoEdicion());
        ASSERT_TRUE(frm->Item("GRABAR")->mEnabled);
    }

    // Lo que se ve de la consulta: cabecera, script y campos.
    QString Pantalla() const
    {
        QStringList partes;
        for (int i = 0; i < 6; ++i)
            partes << frm->TextoCaja(i);
        partes << frm->TextoScript() << Textos(frm->lstSeleccionado).join(u',');
        return partes.join(u'|');
    }

    // Clic en el nodo: como con el ratón, el nodo queda elegido antes del evento.
    void ClicElegido(const QString& codigo)
    {
        ui::Node* nodo = frm->TreeV->NodoPorClave(QStringLiteral("A") + codigo);
        frm->TreeV->EstablecerSelectedItem(nodo);
        frm->TreeV_NodeClick(nodo);
    }

    // La pregunta de abandonar, contestada con No.
    static void EsperarPregunta()
    {
        Guion()
            .EsperarMsgBox(ui::vbNo)
            .Texto(kAbandonar)
            .Estilo(ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2)
            .Titulo(QString::fromUtf8("Atención!!!"));
    }

    static QString Elegido(const FrmDervolaPrueba& f)
    {
        const ui::Node* nodo = f.TreeV->SelectedItem();
        return nodo ? nodo->Key() : QStringLiteral("(ninguno)");
    }
};

// Cada caso deja la pantalla de una manera; la caja de cierre y el clic en otra consulta
// preguntan sólo si hay algo sin grabar. Con No todo queda como estaba.
TEST_F(CambiosSinGrabar, LaCajaDeCierreYElClicEnElArbolPreguntanSoloConCambios)
{
    struct Caso
    {
        const char* nombre;
        std::function<void(CambiosSinGrabar&, FrmDervolaPrueba&)> preparar;
        bool pregunta;
        const char* nodoConNo; // el nodo elegido tras contestar No
    };
    const Caso casos[] = {
        {"nueva sin tocar", [](CambiosSinGrabar& t, FrmDervolaPrueba&) { t.Nueva(); }, false, ""},
        {"nueva con script",
         [](CambiosSinGrabar& t, FrmDervolaPrueba& f) {
             t.Nueva();
             f.TextoScript(QStringLiteral("SELECT * FROM VT_VENTAS"));
         },
         true, "(ninguno)"},
        {"nueva con nombre",
         [](CambiosSinGrabar& t, FrmDervolaPrueba& f) {
             t.Nueva();
             f.FijarTextoCaja(1, QStringLiteral("Ventas nuevas"));
         },
         true, "(ninguno)"},
        {"guardada abierta y ejecutada",
         [](CambiosSinGrabar& t, FrmDervolaPrueba& f) {
             t.ClicElegido(QStringLiteral("0101"));
             // Los valores de los parámetros son para correrla, no parte de la consulta.
             f.GridParametros->TextMatrix(1, 2, QStringLiteral("01/01/2024"));
             f.UtilVex1_click(QStringLiteral("EJECUTAR"));
             ASSERT_TRUE(f.llamadas.contains(QStringLiteral("CmdEjecutar")));
         },
         false, ""},
        {"guardada con el script cambiado",
         [](CambiosSinGrabar& t, FrmDervolaPrueba& f) {
             t.ClicElegido(QStringLiteral("0101"));
             f.TextoScript(f.TextoScript() + QStringLiteral(", Cliente"));
         },
         true, "A0101"},
        {"guardada con la cabecera cambiada",
         [](CambiosSinGrabar& t, FrmDervolaPrueba& f) {
             t.ClicElegido(QStringLiteral("0101"));
             f.FijarTextoCaja(2, QStringLiteral("Otro comentario"));
         },
         true, "A0101"},
        {"guardada con otros campos",
         [](CambiosSinGrabar& t, FrmDervolaPrueba& f) {
             t.ClicElegido(QStringLiteral("0101"));
             f.cmdAgregarTodos_Click();
             f.m_scriptPendiente = false;
         },
         true, "A0101"},
        {"guardada con otra tabla de consulta",
         [](CambiosSinGrabar& t, FrmDervolaPrueba& f) {
             t.ClicElegido(QStringLiteral("0101"));
             f.GridTConsultas->TextMatrix(2, 1, QStringLiteral("VT_VENDEDORES"));
         },
         true, "A0101"},
        {"guardada después de GRABAR",
         [](CambiosSinGrabar& t, FrmDervolaPrueba& f) {
             t.ClicElegido(QStringLiteral("0101"));
             f.FijarTextoCaja(1, QStringLiteral("Ventas por cliente bis"));
             f.UtilVex1_click(QStringLiteral("GRABAR"));
             ASSERT_EQ(Filas(QStringLiteral("SELECT GRUPO FROM V_TA_SCRIPT WHERE CLAVE = '0101'")),
                       QStringList({"Ventas por cliente bis"}));
         },
         false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clic en otra consulta.
        {
            FrmDervolaPrueba& f = Cargar();
            c.preparar(*this, f);
            EXPECT_EQ(f.HayCambiosSinGrabar(), c.pregunta);
            const QString antes = Pantalla();
            if (c.pregunta) {
                EsperarPregunta();
                ClicElegido(QStringLiteral("0102"));
                EXPECT_EQ(Pantalla(), antes);
                EXPECT_EQ(Elegido(f), QString::fromLatin1(c.nodoConNo));
                EXPECT_TRUE(f.HayCambiosSinGrabar());
                Guion().EsperarMsgBox(ui::vbYes).Texto(kAbandonar);
            }
            ClicElegido(QStringLiteral("0102"));
            EXPECT_EQ(f.TextoCaja(0), "0102");
            EXPECT_EQ(Elegido(f), "A0102");
            // Recién cargada, no hay nada que preguntar.
            EXPECT_FALSE(f.HayCambiosSinGrabar());
        }
        // La caja de cierre.
        {
            FrmDervolaPrueba& f = Cargar();
            f.show();
            // La primera activación, ahora y no a mitad de lo que sigue.
            f.Form_Activate();
            c.preparar(*this, f);
            const QString antes = Pantalla();
            if (c.pregunta) {
                EsperarPregunta();
                QCloseEvent cierre;
                QCoreApplication::sendEvent(&f, &cierre);
                EXPECT_FALSE(cierre.isAccepted());
                EXPECT_FALSE(f.isHidden());
                EXPECT_EQ(Pantalla(), antes);
                Guion().EsperarMsgBox(ui::vbYes).Texto(kAbandonar);
            }
            QCloseEvent cierre;
            EXPECT_THROW(QCoreApplication::sendEvent(&f, &cierre), ui::ProgramaTerminado);
            EXPECT_TRUE(f.isHidden());
        }
    }
}

// Después de ver 0103 (sus filtros y una tabla que la lista no tiene), NUEVO empieza sin
// filtros ni tabla, y elegir cualquier tabla de la lista lee sus columnas.
TEST_F(CambiosSinGrabar, NuevoEmpiezaSinFiltrosNiTablaYElegirUnaTablaLeeSusColumnas)
{
    FrmDervolaPrueba& f = Cargar();
    ClicNodo(QStringLiteral("0101"));
    ClicNodo(QStringLiteral("0103"));
    ASSERT_EQ(f.TablaActual(), "AC_VENTASMES");
    ASSERT_EQ(FilasFiltro(f).size(), 2);

    f.UtilVex1_click(QStringLiteral("NUEVO"));
    EXPECT_EQ(FilasFiltro(f), QStringList());
    EXPECT_EQ(f.TablaActual(), QString());
    EXPECT_EQ(f.CmbDefinicion->currentIndex(), -1);
    EXPECT_EQ(f.CmbDefinicion->currentText(), QString());
    EXPECT_EQ(f.cboField->count(), 0);

    const int ventas = f.CmbDefinicion->findText(QStringLiteral("VT_VENTAS"), Qt::MatchStartsWith);
    ASSERT_GE(ventas, 0);
    f.CmbDefinicion->setCurrentIndex(ventas);
    f.CmbDefinicion_Click();
    EXPECT_EQ(f.TablaActual(), "VT_VENTAS");
    EXPECT_EQ(Textos(f.lstTodos), QStringList({"Fecha", "Cod", "Comprobante", "Codigo", "Cliente", "UNegocio",
                                                "Vendedor", "Neto", "Iva", "Importe"}));
}

// Cargada una consulta cuya tabla no está en la lista, elegir de la lista la tabla que se
// eligió antes la vuelve a leer: ninguna entrada era la elegida.
TEST_F(CambiosSinGrabar, TrasUnaTablaFueraDeLaListaLaAnteriorSeVuelveALeer)
{
    FrmDervolaPrueba& f = Cargar();
    ClicNodo(QStringLiteral("0101"));
    ClicNodo(QStringLiteral("0103"));
    const int ventas = f.CmbDefinicion->findText(QStringLiteral("VT_VENTAS"), Qt::MatchStartsWith);
    ASSERT_GE(ventas, 0);
    f.CmbDefinicion->setCurrentIndex(ventas);
    f.CmbDefinicion_Click();
    EXPECT_EQ(f.TablaActual(), "VT_VENTAS");
    EXPECT_EQ(f.lstTodos->count() + f.lstSeleccionado->count(), 10);
    // La lista de tablas leída de nuevo muestra la tabla de la consulta, no la primera.
    f.Cargar_ListaDefiniciones();
    EXPECT_EQ(f.CmbDefinicion->currentIndex(), ventas);
    f.UtilVex1_click(QStringLiteral("NUEVO"));
    f.Cargar_ListaDefiniciones();
    EXPECT_EQ(f.CmbDefinicion->currentIndex(), -1);
    EXPECT_EQ(f.CmbDefinicion->currentText(), QString());
}

} // namespace
