// F11 y F12 del formulario principal llegan al motor: el libro de Excel y los reportes
// personalizados, que devuelven el archivo de reporte y el ancla.
#include "tests/workbench/designer/FormularioPrincipal.h"
#include "platform/ui/MSHFlexGrid.h"
#include "workbench/engine/FrmCrystalRPT.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

void Poner(FrmDervola& f, const char* campo, const QString& texto)
{
    const int i = gControles->IndiceDeCampo(QString::fromLatin1(campo), f.txtFields);
    ASSERT_GE(i, 0);
    qobject_cast<QLineEdit*>(f.txtFields[i])->setText(texto);
}

TEST_F(FormularioPrincipal, F12AbreLosReportesYTomaElArchivoYElAncla)
{
    FrmDervolaPrueba& f = SinCarga();
    ado::Recordset q = Cnn().Execute(QStringLiteral("SELECT sql FROM V_TA_SCRIPT WHERE CLAVE = '0101'"));
    f.TextoScript(q.Fields[0].Value().toString());
    Poner(f, "CLAVE", QStringLiteral("0101"));
    Poner(f, "GRUPO", QStringLiteral("Ventas por cliente"));
    f.rutaArchivo = QStringLiteral("/reportes/anterior.rpt");
    int filas = 0;
    ui::Guion().RegistrarModal(QStringLiteral("FrmCrystalRPT"), [&](QWidget* w) {
        auto* d = static_cast<FrmCrystalRPT*>(w);
        EXPECT_EQ(d->Campo(QStringLiteral("Ubicacion")), "/reportes/anterior.rpt");
        filas = d->GridParametros->Rows() - 1;
        d->Campo(QStringLiteral("Ubicacion"), QStringLiteral("/reportes/nuevo.rpt"));
        d->chkAlMenu->setChecked(true);
        d->Form_KeyDown(27);
    });
    f.FrmDervola::cmdCrystal_Click();
    EXPECT_EQ(ui::Guion().Modales(), QStringList{"FrmCrystalRPT"});
    EXPECT_EQ(filas, 2);
    EXPECT_EQ(f.rutaArchivo, "/reportes/nuevo.rpt");
    EXPECT_TRUE(f.AlMenu);
    EXPECT_EQ(IdConsultaGuardada(QStringLiteral("0101")), 2);
    EXPECT_EQ(IdConsultaGuardada(QStringLiteral("9999")), -1);
}

TEST_F(FormularioPrincipal, F11ExportaElScriptAExcel)
{
    FrmDervolaPrueba& f = SinCarga();
    f.TextoScript(QStringLiteral("SELECT CLAVE, GRUPO FROM V_TA_SCRIPT"));
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QString::fromUtf8("Exportación finalizada correctamente."));
    f.FrmDervola::CmdExcel_Click();
    ASSERT_EQ(ui::Guion().LlamadasShell().size(), 1u);
    EXPECT_TRUE(QFile::exists(ui::Guion().LlamadasShell()[0].archivo));
}

} // namespace
