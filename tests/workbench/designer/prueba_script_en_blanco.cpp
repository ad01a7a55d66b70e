// EJECUTAR y EXCEL del formulario principal con un script que sólo tiene espacios en blanco,
// y la revisión de sentencias del script en el formulario.
#include "tests/workbench/designer/FormularioPrincipal.h"
#include "workbench/engine/ModEjecutar.h"

#include <QDir>
#include <QTabWidget>
#include "workbench/designer/EditorSQL.h"
#include <gtest/gtest.h>

namespace {

// Puts four blank scripts through both buttons, eight clicks in all, and expects each click to end
// in the same message box with a single OK button.
TEST_F(FormularioPrincipal, UnScriptDeBlancosYSaltosDeLineaNoSeCorre)
{
    FrmDervolaPrueba& f = SinCarga();
    const char* scripts[] = {"\r\n", "\t", " \r\n\t \r\n", "\n\n  \r"};
    for (const char* script : scripts) {
        f.TextoScript(QString::fromLatin1(script));
        for (const bool excel : {false, true}) {
            // The expected box is declared before the click because the handler raises it during
            // the call; Problemas is then checked in each round.
            ui::Guion()
                .EsperarMsgBox(ui::vbOK)
                .Texto(QStringLiteral("No hay script para ejecutar"))
                .Estilo(ui::vbOKOnly);
            // The qualified names run FrmDervola's own handlers even if FrmDervolaPrueba overrides
            // them.
            if (excel)
                f.FrmDervola::CmdExcel_Click();
            else
                f.FrmDervola::CmdEjecutar_Click();
            EXPECT_TRUE(ui::Guion().Problemas().isEmpty()) << excel << ' ' << script;
        }
    }
    // Ni la página de carga ni un libro.
    EXPECT_EQ(f.wbGrid()->ReadyState(), 0);
    EXPECT_TRUE(ui::Guion().LlamadasShell().empty());
    EXPECT_TRUE(QDir(Programa()).entryList({QStringLiteral("*.xlsx")}, QDir::Files).isEmpty());
}

TEST_F(FormularioPrincipal, UnaSentenciaNoPermitidaLlevaAlScriptConElFoco)
{
    FrmDervolaPrueba& f = SinCarga();
    // Starts on tab 0 with the focus in another control, so the final checks on tab 1 and
    // txtscript show that the call moved both.
    f.SSTab1->setCurrentIndex(0);
    f.txtFields[1]->setFocus();
    ASSERT_EQ(f.focusWidget(), f.txtFields[1]);
    // The refused statement comes second and is written Update while the message says UPDATE,
    // which exercises both its position and its letter case.
    f.TextoScript(QStringLiteral("SELECT * FROM V_TA_SCRIPT;\r\nUpdate V_TA_SCRIPT SET GRUPO = ''"));
    ui::Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QString::fromUtf8("No está permitido usar la sentencia UPDATE!!!\r\nCorríjalo y vuelva a intentarlo."))
        .Estilo(ui::vbInformation)
        .Titulo(QStringLiteral("Aviso al Usuario"));
    EXPECT_FALSE(ValidarSentenciasPermitidas(f));
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_EQ(f.focusWidget(), f.txtscript);
    EXPECT_EQ(f.Caption(), QString::fromUtf8("Diseñadoe de Consultas"));
}

} // namespace
