// Guardar un resultado: el diálogo, el texto separado por ";" byte por byte y el libro celda por celda.
#include "tests/platform/excel/LectorXlsx.h"
#include "tests/workbench/engine/CartelGrabado.h"
#include "tests/workbench/engine/FilasPrueba.h"
#include "workbench/engine/ModGuardarResultado.h"

#include "platform/ui/InteraccionGuionada.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using prueba::CartelGrabado;
using prueba::Filas;

// Exercises saving a query result through the save dialog, as text separated by ";" and as an
// Excel workbook. The tests build small recordsets in memory, export them into a temporary
// directory that belongs to the running test, and read the file back to compare it with literal
// expectations. Dialog and message box answers have to be queued before the call that consumes
// them. The recorded progress notice is installed around each test, and its log shows how far a
// workbook export got.
class GuardarResultado : public PerfilRegional
{
protected:
    void SetUp() override
    {
        PerfilRegional::SetUp();
        CartelGrabado::Instalar();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the notice is restored while the regional
        // profile is still in place.
        CartelGrabado::Restaurar();
        PerfilRegional::TearDown();
    }
    // Values are listed row by row across the three columns: six values make two records, the
    // second with Null in the text and date columns.
    ado::Recordset Pequeno()
    {
        return Filas({{"Código", ado::adVarChar}, {"Importe", ado::adDouble}, {"Alta", ado::adDBTimeStamp}},
                     {vb::Variant("dijo \"sí\""), vb::Variant(1234.5), vb::Variant::FromDate(QDate(2024, 1, 31)),
                      vb::Variant::Null(), vb::Variant(-2), vb::Variant::Null()});
    }
    QString Ruta(const char* nombre) const { return QDir(dir.path()).filePath(QString::fromLatin1(nombre)); }
    QTemporaryDir dir;
};

TEST_F(GuardarResultado, ElDialogoOfreceLosFiltrosYCancelarDaVacio)
{
    ui::Guion()
        .EsperarDialogoGuardar(QStringLiteral("/tmp/r.xlsx"))
        .Titulo(QStringLiteral("Guardar resultado"))
        .Filtro(QStringLiteral("Libro de Excel (*.xlsx)|*.xlsx|CSV (*.csv)|*.csv|Todos (*.*)|*.*"));
    EXPECT_EQ(ElegirArchivoResultado(QStringLiteral("ventas"), true), "/tmp/r.xlsx");
    // An empty path plays the cancelled dialog, and passing false drops the workbook filter from
    // the list.
    ui::Guion().EsperarDialogoGuardar(QString()).Filtro(QStringLiteral("CSV (*.csv)|*.csv|Todos (*.*)|*.*"));
    EXPECT_EQ(ElegirArchivoResultado(QStringLiteral("ventas"), false), "");
    EXPECT_EQ(ui::Guion().Cajas()[0].nombreInicial, "ventas");
    EXPECT_EQ(ui::Guion().Cajas()[0].indiceFiltro, 1);
}

TEST_F(GuardarResultado, TextoSeparadoPorPuntoYComa)
{
    ado::Recordset rs = Pequeno();
    // Leaves the cursor on the last record; both records are still expected in the file, so the
    // export has to go back to the first one itself.
    rs.MoveLast();
    const QString ruta = Ruta("r.csv");
    prueba::Escribir(ruta, "un archivo anterior más largo que el nuevo, que se reemplaza entero");
    ExportarRecordsetCsv(rs, ruta);
    EXPECT_TRUE(rs.EOF());
    // The accented letters are single bytes, not UTF-8. The first literal is split after \xF3
    // because the "d" that follows is a hexadecimal digit and would be read as part of the escape.
    EXPECT_EQ(prueba::Bytes(ruta), QByteArray("\"C\xF3" "digo\";\"Importe\";\"Alta\"\r\n"
                                              "\"dijo \"\"s\xED\"\"\";\"1234,5\";\"31/01/2024\"\r\n"
                                              "\"\";\"-2\";\"\"\r\n"));
    for (const auto& [texto, campo] : {std::pair{"", "\"\""}, {"\"", "\"\"\"\""}, {"a;b", "\"a;b\""}})
        EXPECT_EQ(CampoCsv(QString::fromUtf8(texto)), QString::fromUtf8(campo));
    EXPECT_EQ(ValorCsv(vb::Variant::Null()), "");
    EXPECT_EQ(ValorCsv(vb::Variant(0.5)), "0,5");

    // Sin filas: la cabecera queda escrita y el error pasa a quien llama.
    ado::Recordset vacio = Filas({{"A", ado::adInteger}}, {});
    // 3021 is the ADO error for having no current record.
    EXPECT_EQ(NUMERO_ERROR_VB(ExportarRecordsetCsv(vacio, ruta)), 3021);
    EXPECT_EQ(prueba::Bytes(ruta), QByteArray("\"A\"\r\n"));
}

// Un disco lleno a mitad del texto: error 57 y el archivo anterior queda entero.
TEST_F(GuardarResultado, TextoConDiscoLlenoDejaElArchivoAnterior)
{
    ado::Recordset rs = Pequeno();
    const QString ruta = Ruta("r.csv");
    const QByteArray anterior = "\"anterior\"\r\n";
    prueba::Escribir(ruta, anterior);
    long numero = 0;
    {
        // Lives only inside this block, so the file is read back once the simulated condition has
        // ended.
        prueba::DiscoLleno lleno(20);
        numero = NUMERO_ERROR_VB(ExportarRecordsetCsv(rs, ruta));
    }
    EXPECT_EQ(numero, 57);
    EXPECT_EQ(prueba::Bytes(ruta), anterior);
    // Hidden files are listed too, so a leftover temporary file would fail here.
    EXPECT_EQ(QDir(QFileInfo(ruta).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"r.csv"});
}

TEST_F(GuardarResultado, LibroCeldaPorCelda)
{
    ado::Recordset rs = Pequeno();
    const QString ruta = Ruta("r.xlsx");
    ASSERT_TRUE(ExportarRecordsetExcel(rs, ruta));
    const prueba::HojaLeida hoja = prueba::LeerHoja(ruta);
    ASSERT_TRUE(hoja.valida);
    EXPECT_EQ(hoja.Valor("A1"), QStringLiteral("Código"));
    EXPECT_TRUE(hoja.Celda("C1").negrita);
    EXPECT_EQ(hoja.Valor("A2"), QStringLiteral("dijo \"sí\""));
    EXPECT_EQ(hoja.Valor("B3"), "-2");
    // A Null leaves its cell out of the sheet instead of writing an empty one.
    EXPECT_FALSE(hoja.celdas.contains("A3"));
    // The two records sit on sheet rows 2 and 3 but are logged as 3 and 4, one above their row.
    EXPECT_EQ(CartelGrabado::Registro(), (QStringList{"inicio:exportando a excel", "3", "4", "cerrar"}));

    // Sin filas: false y sin libro.
    ado::Recordset vacio = Filas({{"A", ado::adInteger}}, {});
    EXPECT_FALSE(ExportarRecordsetExcel(vacio, Ruta("v.xlsx")));
    EXPECT_FALSE(QFile::exists(Ruta("v.xlsx")));
}

TEST_F(GuardarResultado, DeseaCancelarNoSigueYSiDevuelveFalse)
{
    std::vector<vb::Variant> valores;
    for (int i = 1; i <= 4; ++i)
        valores.emplace_back(i);
    ado::Recordset rs = Filas({{"N", ado::adInteger}}, valores);
    CartelGrabado::AbortarEn() = 1;
    // Answers are used in order: No lets the export go on, Yes ends it.
    ui::Guion().EsperarMsgBox(ui::vbNo).Texto(QStringLiteral("Desea cancelar")).Estilo(ui::vbYesNo);
    ui::Guion().EsperarMsgBox(ui::vbYes).Texto(QStringLiteral("Desea cancelar")).Estilo(ui::vbYesNo);
    EXPECT_FALSE(ExportarRecordsetExcel(rs, Ruta("c.xlsx")));
    EXPECT_FALSE(QFile::exists(Ruta("c.xlsx")));
    // Four records were given but the log stops at the second, and the notice is closed on
    // cancelling as well.
    EXPECT_EQ(CartelGrabado::Registro(), (QStringList{"inicio:exportando a excel", "3", "4", "cerrar"}));
}

} // namespace
