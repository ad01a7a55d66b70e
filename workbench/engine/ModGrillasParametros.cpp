/*
 * Keeps the parameter grids and the date range frame in step with the script, all on the controls
 * that the form hands out. CargarParametros resets both grids, writes parameter k (from 0) in row
 * k + 1 of each and ends in DetectarRangoFechas, which stores the rows of the two dates, or -1, in
 * the shared control set. The combo and the manual date boxes later write to column 2 of those
 * stored rows, so the rows must be searched again whenever the grid is refilled.
 * CargarTablasConsulta only compares the second grid with the rows stored in the database.
 */
#include "workbench/engine/ModGrillasParametros.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Ado.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"
#include "workbench/engine/ModParametros.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace {

// Handlers get their controls through here, so a form without parameter controls raises VB error
// 91 instead of dereferencing a null pointer.
ControlesParametros& Controles(FormularioMotor& frm)
{
    ControlesParametros* c = frm.Parametros();
    if (!c)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *c;
}

QString NoNulo(const vb::Variant& valor)
{
    return vb::CStr(gUtil->ValorNoNulo(valor));
}

// Pair kept per parameter: the two texts go to columns 1 and 2 of GridTConsultas.
struct FilaGuardada
{
    QString tabla;
    QString campo;
};

// Filas de parámetro guardadas de la consulta, en el orden de su ID.
std::vector<FilaGuardada> FilasGuardadas(FormularioMotor& frm)
{
    std::vector<FilaGuardada> filas;
    ado::Recordset rs;
    try {
        gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = ")
                                         + QString::number(frm.IdScriptActual())
                                         + QStringLiteral(" AND ESPARAMETRO = 1 ORDER BY ID"),
                                     rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
        // ORDER BY ID makes the position in this vector meaningful: callers pair row k with
        // parameter k and do not compare names.
        while (!rs.EOF()) {
            filas.push_back({NoNulo(rs.Fields["TABLACONSULTA"].Value()), NoNulo(rs.Fields["CampoRetorno"].Value())});
            rs.MoveNext();
        }
    } catch (...) {
        // The recordset is closed on the error path too, and the original error goes on to the
        // caller.
        gDBPrincipal->CierraRecordset(rs);
        throw;
    }
    gDBPrincipal->CierraRecordset(rs);
    return filas;
}

// Leaves the title row 0, fixed, and one empty row 1. CargarParametros counts on that empty row
// for its first parameter. Both lists need three entries, since the loop indexes them without
// checking their size.
void TitulosYAnchos(ui::MSHFlexGrid& g, const QStringList& titulos, const std::vector<long>& anchos)
{
    g.clearContents();
    g.Rows(2);
    g.Cols(3);
    g.FixedRows(1);
    g.FixedCols(0);
    for (int c = 0; c < 3; ++c) {
        g.TextMatrix(0, c, titulos[c]);
        g.TextMatrix(1, c, QString());
        g.ColWidth(c, anchos[std::size_t(c)]);
    }
}

// The text must pass IsDate and also convert under the regional settings. The time part is split
// off and dropped. The date is meant to be used only when the result is true.
bool LeerFecha(const QString& texto, QDate& fecha)
{
    if (!vb::IsDate(vb::Variant(texto)))
        return false;
    double ole = 0;
    if (!vb::LeerFechaRegional(texto, ole))
        return false;
    int h = 0, m = 0, s = 0;
    vb::DescomponerFecha(ole, fecha, h, m, s);
    return fecha.isValid();
}

// Pone la fecha de la caja en su fila; un texto que no es fecha no cambia la fila y la caja
// vuelve a mostrar la fecha que la consulta usa.
void FechaManual(FormularioMotor& frm, QLineEdit* caja, int fila)
{
    ControlesParametros& c = Controles(frm);
    QDate fecha;
    if (fila == -1 || !caja)
        return;
    // The grid holds the date in use, so a text that cannot be read is replaced by the grid's one
    // and the row stays as it was.
    if (!LeerFecha(caja->text(), fecha)) {
        caja->setText(c.GridParametros->TextMatrix(fila, 2));
        return;
    }
    // La misma fecha (la caja dejada sin cambio) no cambia el período elegido.
    const bool otra = TextoFecha(fecha) != c.GridParametros->TextMatrix(fila, 2);
    // The comparison above has to come before this write; afterwards both texts would be equal and
    // the change would go unnoticed.
    c.GridParametros->TextMatrix(fila, 2, TextoFecha(fecha));
    caja->setText(c.GridParametros->TextMatrix(fila, 2));
    // A date typed by hand no longer matches the chosen preset, so the combo is left with no
    // selection.
    if (otra && c.cboRangoFecha)
        c.cboRangoFecha->setCurrentIndex(-1);
}

} // namespace

QString TextoFecha(const QDate& fecha)
{
    return vb::Format(vb::DateSerial(fecha.year(), fecha.month(), fecha.day()), QStringLiteral("dd/mm/yyyy"));
}

void InicializarGrillas(FormularioMotor& frm, bool LimpiarGrilla, bool LimpiarParametros)
{
    ControlesParametros& c = Controles(frm);
    // The results grid is optional here, while the two parameter grids below are used without a
    // check.
    if (LimpiarGrilla && c.MsFlexGrid) {
        c.MsFlexGrid->clearContents();
        c.MsFlexGrid->Rows(8);
        c.MsFlexGrid->Cols(13);
    }
    if (LimpiarParametros) {
        TitulosYAnchos(*c.GridParametros, {QStringLiteral("Parámetro"), QStringLiteral("Condición"), QStringLiteral("Valor")},
                       {4000, 1000, 6000});
        c.GridParametros->ColAlignment(0, 0);
        c.GridParametros->ColAlignment(1, 2);
        c.GridParametros->ColAlignment(2, 0);
        TitulosYAnchos(*c.GridTConsultas,
                       {QStringLiteral("Parámetro"), QStringLiteral("Tabla"), QStringLiteral("Campo De Retorno")},
                       {4000, 4000, 4000});
    }
}

// Rebuilds both grids from the current script text, so values typed earlier in column 2 are
// replaced by the defaults that the script gives.
void CargarParametros(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    InicializarGrillas(frm, false, true);
    QStringList nombres, operadores, predeterminados;
    GetSQLParametrosYOperadores(frm.TextoScript(), nombres, operadores, predeterminados);
    // Las filas guardadas se leen una vez: la k-ésima es la del k-ésimo parámetro.
    const std::vector<FilaGuardada> guardadas = nombres.isEmpty() ? std::vector<FilaGuardada>{} : FilasGuardadas(frm);
    ui::MSHFlexGrid& gp = *c.GridParametros;
    ui::MSHFlexGrid& gt = *c.GridTConsultas;
    for (int k = 0; k < nombres.size(); ++k) {
        // The reset already left one empty data row, so rows are added from the second parameter
        // on. Three parameters end with Rows() = 4, title included.
        if (k > 0) {
            gp.Rows(gp.Rows() + 1);
            gt.Rows(gt.Rows() + 1);
        }
        const int fp = gp.Rows() - 1;
        gp.TextMatrix(fp, 0, nombres[k]);
        gp.TextMatrix(fp, 1, operadores[k]);
        gp.TextMatrix(fp, 2, predeterminados[k]);
        const int ft = gt.Rows() - 1;
        gt.TextMatrix(ft, 0, nombres[k]);
        // ft is k + 1, so ft <= size means that a stored row k exists. With one stored row, the
        // second parameter has ft = 2 and falls to the other branch: no table, and its own name as
        // the return field.
        if (std::size_t(ft) <= guardadas.size()) {
            gt.TextMatrix(ft, 1, guardadas[std::size_t(ft - 1)].tabla);
            gt.TextMatrix(ft, 2, guardadas[std::size_t(ft - 1)].campo);
        } else {
            gt.TextMatrix(ft, 1, QString());
            gt.TextMatrix(ft, 2, nombres[k]);
        }
    }
    // Must come last, because it searches the names just written in column 0.
    DetectarRangoFechas(frm);
}

bool CargarTablasConsulta(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    const std::vector<FilaGuardada> guardadas = FilasGuardadas(frm);
    // With nothing stored there is nothing to differ from, so the answer is false whatever the
    // grid shows.
    if (guardadas.empty())
        return false;
    const ui::MSHFlexGrid& gt = *c.GridTConsultas;
    // A different number of rows already counts as a change. It also guarantees that the loop
    // below only reads rows the grid has.
    if (std::size_t(gt.Rows() - 1) != guardadas.size())
        return true;
    for (std::size_t k = 0; k < guardadas.size(); ++k) {
        const int fila = int(k) + 1;
        // Only table and return field are compared, ignoring case; the parameter name in column 0
        // takes no part.
        if (gt.TextMatrix(fila, 1).compare(guardadas[k].tabla, Qt::CaseInsensitive) != 0
            || gt.TextMatrix(fila, 2).compare(guardadas[k].campo, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

void DetectarRangoFechas(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    // Both rows go back to -1 first, so that a script without these parameters does not keep rows
    // from the previous one.
    c.FilaFechaDesde = -1;
    c.FilaFechaHasta = -1;
    const ui::MSHFlexGrid& gp = *c.GridParametros;
    // Row 0 is the title. If a name is repeated, the last row with it is kept.
    for (int f = 1; f < gp.Rows(); ++f) {
        const QString nombre = gp.TextMatrix(f, 0).trimmed();
        if (nombre.compare(QLatin1String("fecha_desde"), Qt::CaseInsensitive) == 0)
            c.FilaFechaDesde = f;
        else if (nombre.compare(QLatin1String("fecha_hasta"), Qt::CaseInsensitive) == 0)
            c.FilaFechaHasta = f;
    }
    // The frame is shown only when both dates exist. With just one, its row stays stored but the
    // frame is hidden.
    const bool ambas = c.FilaFechaDesde != -1 && c.FilaFechaHasta != -1;
    if (ambas) {
        if (c.cboRangoFecha)
            c.cboRangoFecha->setCurrentIndex(-1);
        if (c.txtFechaDesdeManual)
            c.txtFechaDesdeManual->setText(gp.TextMatrix(c.FilaFechaDesde, 2));
        if (c.txtFechaHastaManual)
            c.txtFechaHastaManual->setText(gp.TextMatrix(c.FilaFechaHasta, 2));
    }
    if (c.FrameFechaRango)
        c.FrameFechaRango->setVisible(ambas);
}

QStringList PresetsRangoFecha()
{
    // RangoDePreset selects by position in this list, so reordering or inserting a text means
    // changing its cases too.
    return {QStringLiteral("Ultima semana"), QStringLiteral("Semana actual"), QStringLiteral("Mes anterior"),
            QStringLiteral("Mes actual"),    QStringLiteral("Año anterior"),  QStringLiteral("Año actual")};
}

bool RangoDePreset(const QString& preset, const QDate& hoy, QDate& desde, QDate& hasta)
{
    // dayOfWeek() runs from 1 (Monday) to 7 (Sunday). On Wednesday the 15th it is 3, so the shift
    // is -2 and gives Monday the 13th; case 0 then yields Monday the 6th to Sunday the 12th.
    const QDate lunes = hoy.addDays(1 - hoy.dayOfWeek());
    const QDate primeroDelMes(hoy.year(), hoy.month(), 1);
    const int indice = PresetsRangoFecha().indexOf(preset);
    switch (indice) {
    case 0: desde = lunes.addDays(-7); hasta = lunes.addDays(-1); return true;
    case 1: desde = lunes; hasta = hoy; return true;
    // Going back one day from the first of the month gives the last day of the previous month
    // whatever its length, and in January it also crosses into the previous year.
    case 2: desde = primeroDelMes.addMonths(-1); hasta = primeroDelMes.addDays(-1); return true;
    case 3: desde = primeroDelMes; hasta = hoy; return true;
    case 4: desde = QDate(hoy.year() - 1, 1, 1); hasta = QDate(hoy.year() - 1, 12, 31); return true;
    case 5: desde = QDate(hoy.year(), 1, 1); hasta = hoy; return true;
    default: return false;
    }
}

// Writes the preset's two dates in the grid and in the boxes with the same text. Leaving a box
// untouched afterwards therefore counts as the same date in FechaManual and keeps the preset
// selected.
void cboRangoFecha_Click(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    if (c.FilaFechaDesde == -1 || c.FilaFechaHasta == -1 || !c.cboRangoFecha)
        return;
    const vb::Variant hoy = vb::Date();
    const QDate dia(vb::Year(hoy), vb::Month(hoy), vb::Day(hoy));
    QDate desde, hasta;
    // Clearing the selection from code (index -1) must not touch the dates, so no index means no
    // change, as does a text that is not a preset.
    if (!RangoDePreset(c.cboRangoFecha->currentText(), dia, desde, hasta) || c.cboRangoFecha->currentIndex() < 0)
        return;
    c.GridParametros->TextMatrix(c.FilaFechaDesde, 2, TextoFecha(desde));
    if (c.txtFechaDesdeManual)
        c.txtFechaDesdeManual->setText(TextoFecha(desde));
    c.GridParametros->TextMatrix(c.FilaFechaHasta, 2, TextoFecha(hasta));
    if (c.txtFechaHastaManual)
        c.txtFechaHastaManual->setText(TextoFecha(hasta));
}

void txtFechaDesdeManual_LostFocus(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    FechaManual(frm, c.txtFechaDesdeManual, c.FilaFechaDesde);
}

void txtFechaHastaManual_LostFocus(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    FechaManual(frm, c.txtFechaHastaManual, c.FilaFechaHasta);
}

void txtEdit_LostFocus(FormularioMotor& frm)
{
    ControlesParametros& c = Controles(frm);
    if (c.txtEdit)
        c.txtEdit->setStyleSheet(QStringLiteral("QLineEdit { background-color: #ffffff; border: none; }"));
}
