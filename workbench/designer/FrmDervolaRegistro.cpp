// Consulta guardada y diseñador: carga en pantalla, validación, grabación, listas de tablas y
// operadores; y los procedimientos del motor que usa el formulario.
#include "workbench/designer/FrmDervola.h"

#include "workbench/engine/ModEjecutar.h"
#include "platform/ui/MSHFlexGrid.h"
#include "workbench/engine/FrmCrystalRPT.h"
#include "workbench/engine/ModExportarExcel.h"
#include "workbench/engine/ModScript.h"

// ---- Motor ----

void FrmDervola::CmdSQL_Click()
{
    ::CmdSQL_Click(*this);
}

void FrmDervola::CmdEjecutar_Click()
{
    ::CmdEjecutar_Click(*this);
}

void FrmDervola::ShowPlaceholder(const QString& Msg, const QString& imgPath)
{
    ::ShowPlaceholder(*this, Msg, imgPath);
}

// Procedimientos del motor que todavía no tienen efecto.

void FrmDervola::CmdExcel_Click()
{
    ::CmdExcel_Click(*this);
}

void FrmDervola::cmdCrystal_Click()
{
    ConsultaReporte c{TextoScript(), TextoCampo(QStringLiteral("CLAVE")), TextoCampo(QStringLiteral("GRUPO")), rutaArchivo, AlMenu, -1, {}};
    c.idScript = IdConsultaGuardada(c.clave);
    for (int r = 1; GridTConsultas->Cols() >= 3 && r < GridTConsultas->Rows(); ++r)
        c.tablasConsulta.push_back({GridTConsultas->TextMatrix(r, 0), GridTConsultas->TextMatrix(r, 1), GridTConsultas->TextMatrix(r, 2)});
    MostrarReportesPersonalizados(c);
    rutaArchivo = c.rutaArchivo;
    AlMenu = c.alMenu;
}

