// El libro de Excel en memoria: celdas, bloque copiado de un recordset, End(xlUp), formatos de
// rango, AutoFit y SaveAs leído de vuelta del .xlsx.
#include "platform/excel/Excel.h"
#include "platform/ui/InteraccionGuionada.h"
#include "tests/platform/excel/LectorXlsx.h"
#include "tests/workbench/engine/FilasPrueba.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using prueba::Filas;

// Each test gets its own fixture object and so its own temporary folder, which is deleted with it;
// files from one test are not seen by another.
class LibroExcel : public PerfilRegional
{
protected:
    QString Ruta(const char* nombre) const { return QDir(dir.path()).filePath(QString::fromLatin1(nombre)); }
    QTemporaryDir dir;
};

TEST_F(LibroExcel, CeldasBloqueFormatosYAnchosSeLeenDelArchivo)
{
    excel::Application app;
    excel::Workbook& libro = app.WorkbooksAdd();
    excel::Worksheet& hoja = libro.Worksheets(1);
    hoja.Valor(1, 1, vb::Variant("Codigo"));
    hoja.Negrita(1, 1, true);
    hoja.Valor(1, 2, vb::Variant("Importe"));
    hoja.Negrita(1, 2, true);
    // Values are listed row by row: six values over two columns make three rows, (7, 1234.5),
    // (Null, 2.25) and ("", -3), which land in rows 2 to 4.
    ado::Recordset rs = Filas({{"A", ado::adInteger}, {"B", ado::adDouble}},
                              {vb::Variant(7), vb::Variant(1234.5), vb::Variant::Null(), vb::Variant(2.25),
                               vb::Variant(QString()), vb::Variant(-3.0)});
    EXPECT_EQ(hoja.CopyFromRecordset(2, 1, rs), 3);
    EXPECT_TRUE(rs.EOF());
    // La última celda usada de la columna A es la fila 2: las filas vacías al final no cuentan.
    EXPECT_EQ(hoja.FinArriba(hoja.FilasCount(), 1), 2);
    // A column with no values at all gives row 1, not 0.
    EXPECT_EQ(hoja.FinArriba(hoja.FilasCount(), 3), 1);
    hoja.FormatoNumero(2, 1, 2, 1, QStringLiteral("0"));
    // Only row 2 gets the format, so B3 and B4 must come back as "General" further down.
    hoja.FormatoNumero(2, 2, 2, 2, QStringLiteral("#,##0.00"));
    hoja.AutoAjustarColumnas();
    // The pattern is written with a comma for thousands and a point for decimals, while the shown
    // text follows the regional profile. The file keeps the bare 1234.5.
    EXPECT_EQ(hoja.TextoMostrado(2, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(hoja.TextoMostrado(4, 2), QStringLiteral("-3"));

    const QString ruta = Ruta("libro.xlsx");
    libro.SaveAs(ruta);
    EXPECT_EQ(libro.FullName(), ruta);
    const prueba::HojaLeida leida = prueba::LeerHoja(ruta);
    ASSERT_TRUE(leida.valida);
    prueba::EsperarCeldas(leida, {{"A1", "Codigo", "s", "General", true}, {"B1", "Importe", "s", "General", true},
                          {"A2", "7", "n", "0", false}, {"B2", "1234.5", "n", "#,##0.00", false},
                          {"B3", "2.25", "n", "General", false}, {"B4", "-3", "n", "General", false}});
    // Null and the empty string both leave no cell in the file, not even an empty one.
    EXPECT_FALSE(leida.celdas.contains("A3"));
    EXPECT_FALSE(leida.celdas.contains("A4"));
    // Anchos: "Codigo" en negrita (6 * 1,1 + 0,71) y "1.234,50" (8 + 0,71); el archivo guarda el
    // ancho en píxeles de 7 más el margen de la celda (5 píxeles).
    EXPECT_DOUBLE_EQ(hoja.AnchoColumna(1), 7.31);
    // The widest text wins: "Importe" in bold needs only 7 * 1.1 + 0.71 = 8.41, less than the 8.71
    // of the number below it.
    EXPECT_DOUBLE_EQ(hoja.AnchoColumna(2), 8.71);
    EXPECT_DOUBLE_EQ(hoja.AnchoColumna(3), excel::kAnchoPredeterminado);
    // 7.31 * 7 = 51.17, rounded to 51 pixels; with the margin, 56 / 7 = 8. For the second column
    // 8.71 * 7 = 60.97 rounds to 61, and 66 / 7 is about 9.43.
    EXPECT_NEAR(leida.anchos.value(1), (51 + 5) / 7.0, 0.01);
    EXPECT_NEAR(leida.anchos.value(2), (61 + 5) / 7.0, 0.01);
}

TEST_F(LibroExcel, RangoSobreLaCabeceraDejaFormatoEnCeldasVacias)
{
    excel::Application app;
    excel::Workbook& libro = app.WorkbooksAdd();
    excel::Worksheet& hoja = libro.Worksheets(1);
    hoja.Valor(1, 1, vb::Variant("F"));
    hoja.Negrita(1, 1, true);
    // Range(Cells(2, 1), Cells(1, 1)): las filas 1 y 2.
    hoja.FormatoNumero(2, 1, 1, 1, QStringLiteral("dd/mm/yyyy"));
    const QString ruta = Ruta("vacio.xlsx");
    libro.SaveAs(ruta);
    const prueba::HojaLeida leida = prueba::LeerHoja(ruta);
    ASSERT_TRUE(leida.valida);
    EXPECT_EQ(leida.Formato("A1"), "dd/mm/yyyy");
    EXPECT_TRUE(leida.Celda("A1").negrita);
    // Checked before the type and format because looking up an absent cell also returns an empty
    // type.
    ASSERT_TRUE(leida.celdas.contains("A2"));
    EXPECT_EQ(leida.Celda("A2").tipo, "");
    EXPECT_EQ(leida.Formato("A2"), "dd/mm/yyyy");
}

TEST_F(LibroExcel, NoReemplazaArchivosNiPasaElLimiteDeFilas)
{
    excel::Application app;
    excel::Workbook& libro = app.WorkbooksAdd();
    excel::Worksheet& hoja = libro.Worksheets(1);
    hoja.Valor(1, 1, vb::Variant(1));
    const QString ruta = Ruta("existe.xlsx");
    prueba::Escribir(ruta, "no tocar");
    // The target already exists: error 58, and the next check shows that its bytes are untouched.
    EXPECT_EQ(NUMERO_ERROR_VB(libro.SaveAs(ruta)), 58);
    EXPECT_EQ(prueba::Bytes(ruta), QByteArray("no tocar"));
    // The folder "falta" doesn't exist, which gives error 76 instead.
    EXPECT_EQ(NUMERO_ERROR_VB(libro.SaveAs(Ruta("falta/x.xlsx"))), 76);
    // Hidden files are listed too, so a temporary file left behind by either failed save would
    // show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"existe.xlsx"});

    // Dos filas desde la última de la hoja no caben: error 1004 y nada copiado.
    ado::Recordset rs = Filas({{"A", ado::adInteger}}, {vb::Variant(1), vb::Variant(2)});
    try {
        hoja.CopyFromRecordset(excel::kFilasHoja, 1, rs);
        // Without this line the test would pass when nothing is thrown, since the checks are
        // inside the catch.
        ADD_FAILURE() << "debía fallar";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), excel::kErrorExcel);
        EXPECT_EQ(e.Description(),
                  QStringLiteral("El resultado tiene 2 filas y no cabe en la hoja, que llega a la fila 1048576."));
    }
    // Only A1 has a value. Had the first of the two rows been written before the failure, the last
    // row of the sheet would be the answer.
    EXPECT_EQ(hoja.FinArriba(excel::kFilasHoja, 1), 1);
    // The recordset stays on its first row, so the size check happens without consuming it.
    EXPECT_EQ(rs.AbsolutePosition(), 1);
}

TEST_F(LibroExcel, LaCopiaAvisaCadaTantasFilasYSeDetiene)
{
    excel::Application app;
    excel::Worksheet& hoja = app.WorkbooksAdd().Worksheets(1);
    std::vector<vb::Variant> valores;
    for (int i = 1; i <= 10; ++i)
        valores.emplace_back(i);
    ado::Recordset rs = Filas({{"N", ado::adInteger}}, valores);
    std::vector<long> avisos;
    // The callback gets the running total every 3 rows and stops the copy by returning true. At 3
    // it returns false, at 6 true, so the notice at 9 never comes and the result is 6.
    EXPECT_EQ(hoja.CopyFromRecordset(2, 1, rs, [&](long n) { avisos.push_back(n); return n >= 6; }, 3), 6);
    EXPECT_EQ(avisos, (std::vector<long>{3, 6}));
    // Six rows starting at row 2 end at row 7; the rows copied before the stop stay in the sheet.
    EXPECT_EQ(hoja.FinArriba(excel::kFilasHoja, 1), 7);
}

TEST_F(LibroExcel, VisibleAbreLosLibrosGuardadosConElEscritorio)
{
    excel::Application app;
    excel::Workbook& libro = app.WorkbooksAdd();
    libro.Worksheets(1).Valor(1, 1, vb::Variant("x"));
    const QString ruta = Ruta("ver.xlsx");
    libro.SaveAs(ruta);
    // The workbook is closed and then opened again by its path, so what Visible shows comes from
    // WorkbooksOpen.
    libro.Close(false);
    app.WorkbooksOpen(ruta);
    // This file was never saved. The failed open must not add it to the list, which is why a
    // single shell call is expected below.
    EXPECT_EQ(NUMERO_ERROR_VB(app.WorkbooksOpen(Ruta("otro.xlsx"))), excel::kErrorExcel);
    app.Visible(true);
    // An ASSERT, because the following lines index the first call.
    ASSERT_EQ(ui::Guion().LlamadasShell().size(), 1u);
    EXPECT_EQ(ui::Guion().LlamadasShell()[0].verbo, "open");
    EXPECT_EQ(ui::Guion().LlamadasShell()[0].archivo, ruta);
    EXPECT_EQ(app.Mostrados(), QStringList{ruta});
    // La hoja lleva el nombre de la planilla en español.
    EXPECT_EQ(prueba::NombresDeHojas(ruta), QStringList{QStringLiteral("Hoja1")});
}

TEST_F(LibroExcel, SinProgramaParaLaPlanillaSeDiceDondeQuedo)
{
    excel::Application app;
    const QString ruta = Ruta("sin_programa.xlsx");
    excel::Workbook& libro = app.WorkbooksAdd();
    libro.Worksheets(1).Valor(1, 1, vb::Variant("x"));
    libro.SaveAs(ruta);
    // The shell result and the expected message are queued before Visible, which consumes both.
    ui::Guion().EncolarResultadoShell(ui::ShellSinAsociacion);
    ui::Guion().EsperarMsgBox(ui::vbOK)
        .Texto(QString::fromUtf8("Ningún programa del escritorio abre los archivos de planilla (.xlsx).\r\n\r\n"
                                 "La planilla está en:\r\n")
               + ruta)
        .Estilo(ui::vbInformation)
        .Titulo(QStringLiteral("Aviso al Usuario"));
    app.Visible(true);
    ASSERT_EQ(ui::Guion().LlamadasShell().size(), 1u);
    EXPECT_EQ(ui::Guion().LlamadasShell()[0].archivo, ruta);
    // A file that no program could open doesn't count as shown.
    EXPECT_TRUE(app.Mostrados().isEmpty());
    // Nothing left pending proves that the message really appeared.
    EXPECT_TRUE(ui::Guion().Pendientes().isEmpty());
}

} // namespace
