// Consulta guardada y diseñador: carga en pantalla, validación, grabación, listas de tablas y
// operadores; y los procedimientos del motor que usa el formulario.
#include "workbench/designer/FrmDervola.h"

#include "workbench/engine/ModEjecutar.h"
#include "workbench/designer/EntradasDisenador.h"
#include "platform/ui/MSHFlexGrid.h"
#include "workbench/engine/FrmCrystalRPT.h"
#include "workbench/engine/ModExportarExcel.h"
#include "workbench/engine/ModScript.h"

#include <QListWidget>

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
    // La de la carga no se espera: la ventana se muestra antes.
    ::ShowPlaceholder(*this, Msg, imgPath, !m_enCarga);
}

// Procedimientos del motor que todavía no tienen efecto.

void FrmDervola::CmdExcel_Click()
{
    ::CmdExcel_Click(*this);
}

void FrmDervola::cmdCrystal_Click()
{
    ConsultaReporte c;
    c.script = TextoScript();
    c.clave = TextoCampo(QStringLiteral("CLAVE"));
    c.grupo = TextoCampo(QStringLiteral("GRUPO"));
    c.rutaArchivo = rutaArchivo;
    c.alMenu = AlMenu;
    c.idScript = IdConsultaGuardada(c.clave);
    for (int r = 1; GridTConsultas->Cols() >= 3 && r < GridTConsultas->Rows(); ++r)
        c.tablasConsulta.push_back({GridTConsultas->TextMatrix(r, 0), GridTConsultas->TextMatrix(r, 1), GridTConsultas->TextMatrix(r, 2)});
    // Lo que un reporte nuevo toma de la consulta.
    c.tabla = m_tablaActual.trimmed();
    for (int i = 0; i < lstSeleccionado->count(); ++i)
        c.columnas << disenador::ColumnaDeEntrada(lstSeleccionado->item(i)->text());
    c.camposGrupo = TextoCampo(QStringLiteral("CamposGrupo"));
    c.camposTotaliza = TextoCampo(QStringLiteral("CamposTotaliza"));
    c.camposOrdenar = TextoCampo(QStringLiteral("CamposOrdenar"));
    MostrarReportesPersonalizados(c);
    rutaArchivo = c.rutaArchivo;
    AlMenu = c.alMenu;
}

