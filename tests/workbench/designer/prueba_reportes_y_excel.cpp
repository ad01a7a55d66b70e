// F11 y F12 del formulario principal llegan al motor: el libro de Excel y los reportes
// personalizados, que devuelven el archivo de reporte y el ancla.
#include "tests/workbench/designer/DisenadorConsultas.h"
#include "platform/reportes/EjecutorReportes.h"
#include "platform/ui/MSHFlexGrid.h"
#include "workbench/engine/FrmCrystalRPT.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Finds the text box through the index of its field name, so tests don't depend on the order of
// the boxes. A failed ASSERT here leaves only this helper: the calling test goes on with the box
// unset.
void Poner(FrmDervola& f, const char* campo, const QString& texto)
{
    const int i = gControles->IndiceDeCampo(QString::fromLatin1(campo), f.txtFields);
    ASSERT_GE(i, 0);
    qobject_cast<QLineEdit*>(f.txtFields[i])->setText(texto);
}

TEST_F(FormularioPrincipal, F12AbreLosReportesYTomaElArchivoYElAncla)
{
    FrmDervolaPrueba& f = SinCarga();
    // SinCarga does not run the form's load, so the stored SQL, the code and the title are put in
    // by hand.
    ado::Recordset q = Cnn().Execute(QStringLiteral("SELECT sql FROM V_TA_SCRIPT WHERE CLAVE = '0101'"));
    f.TextoScript(q.Fields[0].Value().toString());
    Poner(f, "CLAVE", QStringLiteral("0101"));
    Poner(f, "GRUPO", QStringLiteral("Ventas por cliente"));
    f.rutaArchivo = QStringLiteral("/reportes/anterior.rpt");
    int filas = 0;
    // Registered before the click because the dialog opens inside it; the lambda plays the user.
    ui::Guion().RegistrarModal(QStringLiteral("FrmCrystalRPT"), [&](QWidget* w) {
        auto* d = static_cast<FrmCrystalRPT*>(w);
        EXPECT_EQ(d->Campo(QStringLiteral("Ubicacion")), "/reportes/anterior.rpt");
        // Row 0 holds the titles: 3 rows less 1 gives the 2 parameters of query 0101, Fecha and
        // Codigo.
        filas = d->GridParametros->Rows() - 1;
        d->Campo(QStringLiteral("Ubicacion"), QStringLiteral("/reportes/nuevo.rpt"));
        d->chkAlMenu->setChecked(true);
        // 27 is Esc. The path and the tick set just before it must still reach the form.
        d->Form_KeyDown(27);
    });
    // The qualified name runs FrmDervola's own handler even if the test class redefines it.
    f.FrmDervola::cmdCrystal_Click();
    EXPECT_EQ(ui::Guion().Modales(), QStringList{"FrmCrystalRPT"});
    EXPECT_EQ(filas, 2);
    EXPECT_EQ(f.rutaArchivo, "/reportes/nuevo.rpt");
    EXPECT_TRUE(f.AlMenu);
    EXPECT_EQ(IdConsultaGuardada(QStringLiteral("0101")), 2);
    // A code that isn't stored gives -1, not an error.
    EXPECT_EQ(IdConsultaGuardada(QStringLiteral("9999")), -1);
}

TEST_F(FormularioPrincipal, F11ExportaElScriptAExcel)
{
    FrmDervolaPrueba& f = SinCarga();
    f.TextoScript(QStringLiteral("SELECT CLAVE, GRUPO FROM V_TA_SCRIPT"));
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QString::fromUtf8("Exportación finalizada correctamente."));
    f.FrmDervola::CmdExcel_Click();
    // ASSERT, not EXPECT, because the next line reads element 0.
    ASSERT_EQ(ui::Guion().LlamadasShell().size(), 1u);
    EXPECT_TRUE(QFile::exists(ui::Guion().LlamadasShell()[0].archivo));
}

// F12, F1 y F2 sobre la consulta 0101 cargada desde el árbol: el reporte nuevo se ve en seguida
// con las filas de la consulta, sus columnas, su total y su orden.
TEST_F(DisenadorConsultas, F12F1YF2MuestranElReporteNuevoDeLaConsulta)
{
    FrmDervolaPrueba& f = Cargar();
    ClicNodo(QStringLiteral("0101"));
    // The definition written here is empty, so the source, columns, total and order checked below
    // must come from the query.
    prueba::Escribir(QDir(Programa()).filePath(QStringLiteral("PlantQueryDesign.cvx")), EjecutorReportes::EscribirDefinicion({}));
    QString ruta;
    ui::Guion().RegistrarModal(QStringLiteral("VistaPreviaReporte"), [](QWidget* w) { w->hide(); });
    ui::Guion().RegistrarModal(QStringLiteral("FrmCrystalRPT"), [&](QWidget* w) {
        auto* d = static_cast<FrmCrystalRPT*>(w);
        ruta = d->Campo(QStringLiteral("Ubicacion"));
        d->Form_KeyDown(112);
        // Set between F1 (112) and F2 (113), so the preview filters by it: 15/11/2026 becomes
        // Fecha >= '2026-11-15T00:00:00' in the expected rows. Codigo stays blank and adds no
        // condition.
        d->GridParametros->TextMatrix(1, 2, QStringLiteral("15/11/2026"));
        d->Form_KeyDown(113);
        d->Form_KeyDown(27);
    });
    f.FrmDervola::cmdCrystal_Click();
    EXPECT_EQ(ui::Guion().Modales(), (QStringList{"FrmCrystalRPT", "VistaPreviaReporte"}));
    EXPECT_EQ(f.rutaArchivo, ruta);
    const DefinicionReporte d = EjecutorReportes::LeerDefinicion(ruta);
    EXPECT_EQ(d.origen, "VT_VENTAS");
    EXPECT_EQ(d.columnas, (QStringList{"Fecha", "Cod", "Comprobante", "Codigo", "Cliente", "Importe"}));
    EXPECT_EQ(d.totales, QStringList{"Importe"});
    EXPECT_EQ(d.orden, QStringList{"Fecha"});
    QStringList filas = Filas(QStringLiteral("SELECT Fecha, Cod, Comprobante, Codigo, Cliente, Importe FROM VT_VENTAS "
                                             "WHERE Fecha >= '2026-11-15T00:00:00' ORDER BY Fecha"));
    // With fewer than two rows the order by Fecha would prove nothing.
    ASSERT_GE(filas.size(), 2);
    const QString texto = gReporte->UltimoTexto();
    // replaceInStrings turns "a|b" into "a\tb" to match the report's tabs. The comparison ends at
    // "Total", so the amount itself is not checked.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Ventas por cliente\nFecha\tCod\tComprobante\tCodigo\tCliente\tImporte\n")
                                 + filas.replaceInStrings(QStringLiteral("|"), QStringLiteral("\t")).join(u'\n') + QStringLiteral("\nTotal\t")))
        << texto.toStdString();
    EXPECT_TRUE(ui::Guion().Problemas().isEmpty()) << ui::Guion().Problemas().join(u'\n').toStdString();
}

} // namespace
