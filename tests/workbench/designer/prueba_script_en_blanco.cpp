// EJECUTAR y EXCEL del formulario principal con un script que sólo tiene espacios en blanco.
#include "tests/workbench/designer/FormularioPrincipal.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST_F(FormularioPrincipal, UnScriptDeBlancosYSaltosDeLineaNoSeCorre)
{
    FrmDervolaPrueba& f = SinCarga();
    const char* scripts[] = {"\r\n", "\t", " \r\n\t \r\n", "\n\n  \r"};
    for (const char* script : scripts) {
        f.TextoScript(QString::fromLatin1(script));
        for (const bool excel : {false, true}) {
            ui::Guion()
                .EsperarMsgBox(ui::vbOK)
                .Texto(QStringLiteral("No hay script para ejecutar"))
                .Estilo(ui::vbOKOnly);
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

} // namespace
