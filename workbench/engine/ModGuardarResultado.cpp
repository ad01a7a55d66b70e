/*
 * Saves an open recordset outside the browser, as a workbook filled cell by cell or as
 * semicolon-separated text, after a dialog that gives the path. Both exports start from the first
 * record and leave the recordset open for the caller. They report failure differently: the
 * workbook export returns false, while the text export throws. In the text export each value goes
 * through ValorCsv and then CampoCsv before its line is written.
 */
#include "workbench/engine/ModGuardarResultado.h"

#include "core/ModGlobal.h"
#include "core/ServiciosKit.h"
#include "platform/ado/Ado.h"
#include "platform/excel/Excel.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/ArchivoSeguro.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/VbError.h"


// A VbError from the dialog becomes an empty path, so the caller handles it just like a cancelled
// dialog.
QString ElegirArchivoResultado(const QString& nombrePredeterminado, bool ofrecerLibro)
{
    const QString filtro = ofrecerLibro ? QStringLiteral("Libro de Excel (*.xlsx)|*.xlsx|CSV (*.csv)|*.csv|Todos (*.*)|*.*")
                                        : QStringLiteral("CSV (*.csv)|*.csv|Todos (*.*)|*.*");
    try {
        return ui::Interaction().DialogoGuardar(QStringLiteral("Guardar resultado"), filtro, QString(),
                                                nombrePredeterminado, 1);
    } catch (const vb::VbError&) {
        return QString();
    }
}

// False covers both a cancel confirmed by the user and any VbError, without telling them apart.
// SaveAs comes after the last record, so leaving earlier saves nothing at that path.
bool ExportarRecordsetExcel(ado::Recordset& rs, const QString& ruta)
{
    bool cancelado = false;
    try {
        excel::Application xl;
        excel::Workbook& wb = xl.WorkbooksAdd();
        excel::Worksheet& ws = wb.Worksheets(1);
        gCartel->CartelInicio(QStringLiteral("exportando a excel"), true);
        const int campos = int(rs.Fields.Count());
        for (int i = 0; i < campos; ++i) {
            ws.Valor(1, i + 1, vb::Variant(rs.Fields[i].Name()));
            ws.Negrita(1, i + 1, true);
        }
        // ADO raises an error here when there are no records, so an empty result ends in the catch
        // and returns false.
        rs.MoveFirst();
        // Row 1 has the titles, so the records start at row 2. Fields count from 0 and sheet
        // columns from 1, hence the i + 1.
        long fila = 2;
        while (!rs.EOF()) {
            for (int i = 0; i < campos; ++i)
                ws.Valor(fila, i + 1, rs.Fields[i].Value());
            ++fila;
            gCartel->CartelMostrar(cancelado, vb::Variant(fila));
            // The box appears only once the progress window reports a cancel; answering No goes on
            // with the next record.
            if (cancelado && ui::MsgBox(QStringLiteral("Desea cancelar"), ui::vbYesNo) == ui::vbYes) {
                gCartel->CartelCerrar();
                return false;
            }
            rs.MoveNext();
        }
        ws.AutoAjustarColumnas(1, campos);
        wb.SaveAs(ruta);
        wb.Close(false);
        xl.Quit();
        gCartel->CartelCerrar();
        return true;
    } catch (const vb::VbError&) {
        gCartel->CartelCerrar();
        return false;
    }
}

// Lines go to a vb::ArchivoSeguro, and the result takes its place only through Confirmar. A
// failure on the title line leaves without confirming.
void ExportarRecordsetCsv(ado::Recordset& rs, const QString& ruta)
{
    vb::ArchivoSeguro f(ruta);
    if (!f.Abrir())
        throw vb::VbError(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + ruta);
    const auto errorEscritura = [&] { return vb::VbError(57, QStringLiteral("Error de E/S del dispositivo: ") + ruta); };
    bool escrituraFallida = false;
    auto linea = [&](const QStringList& partes) {
        if (!f.Escribir(vb::ACp1252(partes.join(u';') + QStringLiteral("\r\n")))) {
            // Write errors are VbError as well, so this flag is what lets the catch below tell
            // them from read errors.
            escrituraFallida = true;
            throw errorEscritura();
        }
    };
    auto cerrar = [&] {
        if (!f.Confirmar())
            throw errorEscritura();
    };
    const int campos = int(rs.Fields.Count());
    QStringList partes;
    for (int i = 0; i < campos; ++i)
        partes << CampoCsv(rs.Fields[i].Name());
    linea(partes);
    // With no records MoveFirst raises an error: the title line is already written, so the file is
    // confirmed with that line alone and the error still reaches the caller.
    try {
        rs.MoveFirst();
        while (!rs.EOF()) {
            partes.clear();
            for (int i = 0; i < campos; ++i)
                partes << CampoCsv(ValorCsv(rs.Fields[i].Value()));
            linea(partes);
            rs.MoveNext();
        }
    } catch (const vb::VbError&) {
        // Una lectura que falla deja el archivo con las líneas ya escritas; una escritura que
        // falla deja el archivo anterior.
        if (!escrituraFallida)
            cerrar();
        // The caller gets the read error, unless confirming the file failed too, in which case
        // error 57 has already left in its place.
        throw;
    }
    cerrar();
}

QString ValorCsv(const vb::Variant& valor)
{
    // Null and Empty both give an empty text, which CampoCsv then writes as two quotes.
    if (valor.isNull() || valor.isEmpty())
        return QString();
    return valor.toString();
}

QString CampoCsv(const QString& texto)
{
    QString t = texto;
    // Every field is quoted, so a semicolon or line break inside a value does not split it. For
    // example, 5" x 3 is written as "5"" x 3".
    return u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
}
