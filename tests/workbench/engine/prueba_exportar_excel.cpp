// EXCEL sobre la base de demostración: el libro se lee de vuelta del .xlsx guardado.
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/App.h"
#include "tests/database/Entorno.h"
#include "tests/platform/excel/LectorXlsx.h"
#include "tests/workbench/engine/CartelGrabado.h"
#include "tests/workbench/engine/FormularioPrueba.h"
#include "workbench/engine/ModEjecutar.h"
#include "workbench/engine/ModExportarExcel.h"

#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

namespace {

using prueba::CartelGrabado;

// Runs the Excel export command on the demonstration database with a scripted user interface, then
// reads the saved workbook back to check cells, formats, file name and the order of the progress
// notices. The fixture opens the main connection and puts a recording progress window in place; a
// typical test sets a script on the form, queues the expected message box, runs the command and
// follows the shell call that opens the workbook. Boxes have to be queued before the command runs.
// Shell calls and notices pile up within a test, so a second export clears whatever it is going to
// compare.
const QString kFin = QStringLiteral("Exportación finalizada correctamente.");

// Holds the form and the path of the last exported workbook, so a test can look at the file after
// Exportar has returned its sheet.
class ExportarAExcel : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        AbrirPrincipal();
        CartelGrabado::Instalar();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the progress window is put back while the base
        // environment still exists.
        CartelGrabado::Restaurar();
        EntornoDatos::TearDown();
    }
    // Libros de la carpeta del programa.
    QStringList Libros() const { return QDir(Programa()).entryList({"*.xlsx", ".*.parcial"}, QDir::Files | QDir::Hidden); }
    // Exporta el script y devuelve la hoja del libro que se abrió con el escritorio.
    prueba::HojaLeida Exportar(const QString& script)
    {
        frm.script = script;
        // The box opens while the command is running, so its text, style and answer have to be
        // waiting beforehand.
        ui::Guion().EsperarMsgBox(ui::vbOK).Texto(kFin).Estilo(ui::vbInformation);
        CmdExcel_Click(frm);
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // sheet. The count is therefore checked with EXPECT, and the empty list leaves by hand so
        // that back() has an element to read.
        EXPECT_EQ(ui::Guion().LlamadasShell().size(), 1u);
        if (ui::Guion().LlamadasShell().empty())
            return {};
        ruta = ui::Guion().LlamadasShell().back().archivo;
        return prueba::LeerHoja(ruta);
    }
    // Tables made here go through the fixture's connection, so the export that follows can select
    // from them.
    void Ejecutar(const QString& sql) { Cnn().Execute(sql); }

    FormularioPrueba frm;
    QString ruta;
};

TEST_F(ExportarAExcel, ConsultaGuardadaVentas)
{
    // The query comes from the stored script with key 01 and is not repeated here, so the test
    // exercises what the demonstration database really holds.
    ado::Recordset q = Cnn().Execute(QStringLiteral("SELECT sql FROM V_TA_SCRIPT WHERE CLAVE = '01'"));
    const prueba::HojaLeida hoja = Exportar(q.Fields[0].Value().toString());
    ASSERT_TRUE(hoja.valida) << ruta.toStdString();
    EXPECT_EQ(ui::Guion().LlamadasShell()[0].verbo, "open");
    // El nombre: la carpeta del programa, "ventas", fecha y hora y un número al azar.
    const QFileInfo info(ruta);
    EXPECT_EQ(info.absolutePath(), QDir(Programa()).absolutePath());
    // Eight digits for the date, six for the time and one to four for the random number:
    // ventas_20240131_070809_42.xlsx would match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ventas_\\d{8}_\\d{6}_\\d{1,4}\\.xlsx$")).match(info.fileName()).hasMatch())
        << info.fileName().toStdString();
    // Libros also lists hidden ".parcial" files, so a list with this single name proves that no
    // half-written file stayed behind.
    EXPECT_EQ(Libros(), QStringList{info.fileName()});

    const QStringList cabecera = {"Fecha", "Cod", "Comprobante", "Cliente", "Importe"};
    const QStringList columnas = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(hoja.Valor(columnas[i] + "1"), cabecera[i]);
        EXPECT_TRUE(hoja.Celda(columnas[i] + "1").negrita);
    }
    // Read again straight from the view to have values to compare with. The sheet's row 2 is
    // checked against this first record, so both queries must start with the same sale.
    ado::Recordset rs = Cnn().Execute(QStringLiteral("SELECT Fecha, Cod, Importe FROM VT_VENTAS ORDER BY Fecha"));
    ASSERT_FALSE(rs.EOF());
    const long filas = rs.RecordCount();
    EXPECT_EQ(hoja.Formato("A2"), "dd/mm/yyyy");
    EXPECT_EQ(hoja.Celda("A2").tipo, "n");
    // The sheet stores a date as a day number and leaves its look to the format: 31/01/2024 is
    // 45322. That is why the cell type is "n" and the comparison is between numbers.
    EXPECT_DOUBLE_EQ(hoja.Valor("A2").toDouble(), rs.Fields[0].Value().toOleDate());
    EXPECT_EQ(hoja.Formato("B2"), "General");
    EXPECT_EQ(hoja.Valor("B2"), rs.Fields[1].Value().toString());
    // Importe es MONEY: la moneda queda con el formato predeterminado.
    EXPECT_EQ(hoja.Formato("E2"), "General");
    EXPECT_FALSE(hoja.Celda("E2").negrita);
    // The header takes row 1, so n records end in row n + 1. With 3 records, A4 exists and A5 does
    // not.
    const QString ultima = QString::number(filas + 1);
    EXPECT_TRUE(hoja.celdas.contains("A" + ultima));
    EXPECT_FALSE(hoja.celdas.contains("A" + QString::number(filas + 2)));
    // 8.43 is Excel's default column width; a greater value shows that the export set one.
    EXPECT_GT(hoja.anchos.value(4), 8.43);

    // Five columns give a single notice, for the first one. The two closings are the one before
    // the final box and the one at the end of the command.
    EXPECT_EQ(CartelGrabado::Registro(),
              (QStringList{"inicio:Exportando a Excel...", "Aplicando formato columnas (1/5)", "cerrar", "cerrar"}));
}

TEST_F(ExportarAExcel, FormatosPorTipoYUltimaFila)
{
    // Un grupo de tipos por columna; la primera termina antes que las demás.
    Ejecutar(QStringLiteral(
        "CREATE TABLE TIPOS (A INT, B SMALLINT, C BIGINT, D REAL, E FLOAT, F NUMERIC(18,4), G DATETIME, H MONEY,"
        " I VARCHAR(10), J BIT)"));
    // Ordered by B, this record (B = 2) lands in row 2 and the one with a null A (B = 5) in row 3.
    // Column A then ends one row before the others, which is the case under test.
    Ejecutar(QStringLiteral("INSERT INTO TIPOS VALUES (1, 2, 3, 1.5, 2.5, 3.25, '2024-01-31 00:00:00', 4.5, 'x', 1)"));
    Ejecutar(QStringLiteral("INSERT INTO TIPOS VALUES (NULL, 5, 6, 7, 8, 9, '2024-02-01 00:00:00', 10, 'y', 0)"));
    prueba::HojaLeida hoja = Exportar(QStringLiteral("SELECT * FROM TIPOS ORDER BY B"));
    ASSERT_TRUE(hoja.valida);
    // One entry per column, A to J: three integer types, three with decimals, the date, and then
    // money, text and bit, which get no format of their own.
    const QStringList formatos = {"0", "0", "0", "#,##0.00", "#,##0.00", "#,##0.00", "dd/mm/yyyy", "General", "General", "General"};
    for (int c = 0; c < 10; ++c) {
        // The table's columns are named like the sheet's, so the same letter serves for both: 0
        // gives A and 9 gives J.
        const QString col = QString(QChar(u'A' + c));
        SCOPED_TRACE(col.toStdString());
        EXPECT_EQ(hoja.Formato(col + "2"), formatos[c]);
        // La última fila de la columna A es la 2: la fila 3 queda sin el formato del rango (una fecha
        // muestra la fecha con el formato que Excel le da solo).
        EXPECT_EQ(hoja.Formato(col + "3"), c == 6 ? "dd/mm/yyyy" : "General");
        EXPECT_EQ(hoja.Formato(col + "1"), "General");
    }
    // "b" is the cell type that xlsx uses for booleans, so the bit arrives as a logical value and
    // not as the number 1.
    EXPECT_EQ(hoja.Celda("J2").tipo, "b");
    EXPECT_EQ(hoja.Valor("H3"), "10");
    EXPECT_EQ(hoja.Valor("I3"), "y");

    // Sin valores en la columna A la última fila es la 1: los formatos van a las filas 1 y 2.
    Ejecutar(QStringLiteral("UPDATE TIPOS SET A = NULL"));
    // Exportar demands exactly one shell call, so the one from the first export has to go.
    ui::Guion().Limpiar();
    hoja = Exportar(QStringLiteral("SELECT * FROM TIPOS ORDER BY B"));
    ASSERT_TRUE(hoja.valida);
    // A range that runs from row 2 back to row 1 covers both rows. The header therefore receives
    // the number format too, and must keep its bold.
    EXPECT_EQ(hoja.Formato("A1"), "0");
    EXPECT_TRUE(hoja.Celda("A1").negrita);
    EXPECT_EQ(hoja.Formato("A2"), "0");
    EXPECT_EQ(hoja.Formato("G1"), "dd/mm/yyyy");
    EXPECT_EQ(hoja.Formato("G2"), "dd/mm/yyyy");
    EXPECT_EQ(hoja.Formato("H1"), "General");
}

// Calls the format function directly with type codes, which reaches types that the tables above do
// not have. An empty string means that the type gets no format, as happens with the MONEY column
// that stays "General" in the sheet.
TEST_F(ExportarAExcel, TablaDeFormatosPorTipoAdo)
{
    struct Caso {
        int tipo;
        const char* formato;
    };
    // The first element names Caso so that the type of the list can be deduced; the others are
    // converted to it.
    for (const Caso& c : {Caso{2, "0"}, {3, "0"}, {16, "0"}, {20, "0"}, {4, "#,##0.00"}, {5, "#,##0.00"},
                          {14, "#,##0.00"}, {131, "#,##0.00"}, {7, "dd/mm/yyyy"}, {133, "dd/mm/yyyy"},
                          {135, "dd/mm/yyyy"}, {6, ""}, {17, ""}, {18, ""}, {19, ""}, {134, ""}, {200, ""}, {11, ""}})
        EXPECT_EQ(FormatoExcelPorTipo(c.tipo), QString::fromLatin1(c.formato)) << c.tipo;
}

TEST_F(ExportarAExcel, DoceColumnasYCancelacion)
{
    const QString doce = QStringLiteral("SELECT 1 AS c1, 2 AS c2, 3 AS c3, 4 AS c4, 5 AS c5, 6 AS c6, 7 AS c7, 8 AS c8,"
                                        " 9 AS c9, 10 AS c10, 11 AS c11, 12 AS c12");
    ASSERT_TRUE(Exportar(doce).valida);
    // Notices come every five columns starting at the first: 1, 6 and 11 out of 12.
    EXPECT_EQ(CartelGrabado::Registro(),
              (QStringList{"inicio:Exportando a Excel...", "Aplicando formato columnas (1/12)",
                           "Aplicando formato columnas (6/12)", "Aplicando formato columnas (11/12)", "cerrar", "cerrar"}));

    // Abortada en el aviso de la columna 6: se detiene en la 7, sin libro y sin mensaje.
    for (const QString& libro : Libros())
        QFile::remove(QDir(Programa()).filePath(libro));
    ui::Guion().Limpiar();
    CartelGrabado::Registro().clear();
    // This counts notices, not columns: the second one is the notice for column 6.
    CartelGrabado::AbortarEn() = 2;
    gCartel.LiberarParaPruebas();
    // Exportar is not used here because it waits for the final box and a shell call, and a
    // cancelled export gives neither.
    frm.script = doce;
    CmdExcel_Click(frm);
    EXPECT_TRUE(ui::Guion().LlamadasShell().empty());
    EXPECT_TRUE(Libros().isEmpty()) << Libros().join(',').toStdString();
    // A single closing, against two in a completed export: with no final box, there is nothing to
    // close the window ahead of.
    EXPECT_EQ(CartelGrabado::Registro(),
              (QStringList{"inicio:Exportando a Excel...", "Aplicando formato columnas (1/12)",
                           "Aplicando formato columnas (6/12)", "cerrar"}));
}

TEST_F(ExportarAExcel, SinFilasSinScriptYErrores)
{
    // The condition is false for every record, so the query succeeds with columns but no rows,
    // which is a different ending from an error.
    frm.script = QStringLiteral("SELECT * FROM V_TA_SCRIPT WHERE 1 = 0");
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral("La consulta no devolvió datos.")).Estilo(ui::vbInformation);
    CmdExcel_Click(frm);
    // Se cierra antes de la caja y otra vez al final del comando.
    EXPECT_EQ(CartelGrabado::Registro(), (QStringList{"inicio:Exportando a Excel...", "cerrar", "cerrar"}));

    // Blanks alone count as no script. This box has a plain OK style, without the information icon
    // of the previous one.
    frm.script = QStringLiteral("  ");
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral("No hay script para ejecutar")).Estilo(ui::vbOKOnly);
    CmdExcel_Click(frm);

    frm.script = QStringLiteral("SELEC * FRM V_TA_SCRIPT");
    // Just the beginning is compared, because the rest of the text is the description of the
    // database error.
    ui::Guion().EsperarMsgBox(ui::vbOK).Contiene(QStringLiteral("Error al exportar a Excel: ")).Estilo(ui::vbCritical);
    CmdExcel_Click(frm);
    // Nothing was cleared between the three runs, so this covers them together.
    EXPECT_TRUE(ui::Guion().LlamadasShell().empty());
    EXPECT_TRUE(Libros().isEmpty());
}

// Guion que anota cada caja en el registro de la ventana de progreso, para ver el orden.
class GuionConCartel : public ui::InteraccionGuionada
{
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override
    {
        // Written down before handing over to the base class, which still checks the box against
        // the script and gives the answer. Only the first line of the text is kept, so the log
        // entry stays on one line.
        CartelGrabado::Registro() << QStringLiteral("caja:") + texto.section(QStringLiteral("\r\n"), 0, 0);
        return InteraccionGuionada::MsgBox(texto, estilo, titulo);
    }
};

// Ninguna caja de la exportación (sin filas, con error, el libro sin planilla del escritorio
// que lo abra, el final) aparece sobre la ventana de progreso: ya está cerrada.
TEST_F(ExportarAExcel, LaVentanaDeProgresoSeCierraAntesDeCadaCaja)
{
    // Replaced before the loop, so that the boxes queued below and those written to the log belong
    // to the same script.
    ui::EstablecerInteraccion(std::make_unique<GuionConCartel>());
    struct Caso
    {
        QString script;
        long resultadoShell; // 0: el de siempre
        QStringList cajas;
        QStringList registro;
    };
    const QString inicio = QStringLiteral("inicio:Exportando a Excel...");
    // In the last case the shell answers 2: the missing program is reported first and the final
    // message still follows. The window closes once ahead of both boxes, not once for each.
    const Caso casos[] = {
        {QStringLiteral("SELECT * FROM V_TA_SCRIPT WHERE 1 = 0"), 0, {QStringLiteral("La consulta no devolvió datos.")},
         {inicio, "cerrar", "caja:La consulta no devolvió datos.", "cerrar"}},
        {QStringLiteral("SELEC * FRM V_TA_SCRIPT"), 0, {QStringLiteral("Error al exportar a Excel: ")},
         {inicio, "cerrar", "caja:Error al exportar a Excel: ", "cerrar"}},
        {QStringLiteral("SELECT 1 AS uno"), 0, {kFin},
         {inicio, "Aplicando formato columnas (1/1)", "cerrar", "caja:" + kFin, "cerrar"}},
        {QStringLiteral("SELECT 1 AS uno"), 2,
         {QString::fromUtf8("Ningún programa del escritorio abre los archivos de planilla (.xlsx)."), kFin},
         {inicio, "Aplicando formato columnas (1/1)", "cerrar",
          QString::fromUtf8("caja:Ningún programa del escritorio abre los archivos de planilla (.xlsx)."), "caja:" + kFin,
          "cerrar"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.script.toStdString() + " " + std::to_string(c.resultadoShell));
        ui::Guion().Limpiar();
        CartelGrabado::Registro().clear();
        if (c.resultadoShell)
            ui::Guion().EncolarResultadoShell(c.resultadoShell);
        for (const QString& caja : c.cajas)
            ui::Guion().EsperarMsgBox(ui::vbOK).Contiene(caja);
        frm.script = c.script;
        CmdExcel_Click(frm);
        EXPECT_TRUE(ui::Guion().Problemas().isEmpty()) << ui::Guion().Problemas().join("; ").toStdString();
        // A copy, so that shortening the error line does not touch the log itself.
        QStringList registro = CartelGrabado::Registro();
        // La caja del error trae además su descripción.
        for (QString& linea : registro)
            if (linea.startsWith(QStringLiteral("caja:Error al exportar a Excel: ")))
                linea = QStringLiteral("caja:Error al exportar a Excel: ");
        EXPECT_EQ(registro, c.registro);
    }
}

TEST_F(ExportarAExcel, MasFilasQueLaHojaNoDejaArchivo)
{
    // 32 elevado a 4 filas: con la cabecera no caben.
    Ejecutar(QStringLiteral("CREATE TABLE D (i INT)"));
    // 32 records are enough: crossing the table with itself four times gives 32 × 32 × 32 × 32 =
    // 1,048,576 rows without having to insert them.
    for (int i = 0; i < 32; ++i)
        Ejecutar(QStringLiteral("INSERT INTO D VALUES (%1)").arg(i));
    frm.script = QStringLiteral("SELECT a.i FROM D a, D b, D c, D d");
    // The row count equals the number of the sheet's last row, so the header alone makes it one
    // too many. This is the smallest result that has to be refused.
    ui::Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("Error al exportar a Excel: El resultado tiene 1048576 filas y no cabe en la hoja, que "
                              "llega a la fila 1048576."))
        .Estilo(ui::vbCritical);
    CmdExcel_Click(frm);
    EXPECT_TRUE(ui::Guion().LlamadasShell().empty());
    EXPECT_TRUE(Libros().isEmpty());
}

TEST_F(ExportarAExcel, SinArchivoElLibroSeMuestraDesdeLaCarpetaTemporal)
{
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(kFin).Estilo(ui::vbInformation);
    // The third argument is the file name. Left empty, the workbook gets a "Libro" name with a
    // number in the temporary folder, and the one in the program folder is not created.
    ExportarExcel(QStringLiteral("SELECT 'a' AS x, 2 AS y"), gDBPrincipal->gCnn, QString());
    ASSERT_EQ(ui::Guion().LlamadasShell().size(), 1u);
    const QFileInfo info(ui::Guion().LlamadasShell()[0].archivo);
    EXPECT_EQ(info.absolutePath(), QDir(QDir::tempPath()).absolutePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Libro\\d+\\.xlsx$")).match(info.fileName()).hasMatch())
        << info.fileName().toStdString();
    const prueba::HojaLeida hoja = prueba::LeerHoja(info.absoluteFilePath());
    ASSERT_TRUE(hoja.valida);
    EXPECT_EQ(hoja.Valor("A1"), "x");
    EXPECT_TRUE(hoja.Celda("B1").negrita);
    EXPECT_EQ(hoja.Valor("A2"), "a");
    EXPECT_EQ(hoja.Valor("B2"), "2");
    EXPECT_EQ(hoja.Formato("B2"), "0");
    EXPECT_TRUE(Libros().isEmpty());
    // The temporary folder is shared with the rest of the system, so the test removes its own
    // workbook.
    QFile::remove(info.absoluteFilePath());
}

TEST_F(ExportarAExcel, NombresDistintosEnElMismoSegundo)
{
    // A set drops repeated names, so a size of 20 at the end means that the twenty were different.
    QSet<QString> nombres;
    for (int i = 0; i < 20; ++i) {
        const QString ruta = ArchivoExcelRandom(QStringLiteral("ventas"));
        EXPECT_TRUE(ruta.startsWith(vb::App::Path() + "/ventas_"));
        // The file is created straight away, so its name is already taken on disk when the next
        // one is requested.
        nombres.insert(ruta);
        prueba::Escribir(ruta, "x");
    }
    EXPECT_EQ(nombres.size(), 20);
}

// Un formulario que, al leer su script, intenta otro comando largo.
class FormularioQueInterrumpe : public FormularioPrueba
{
public:
    // Counts how often the form was asked for its script. Mutable, like alLeer, because
    // TextoScript is const.
    mutable int lecturas = 0;
    mutable std::function<void()> alLeer;
    QString TextoScript() const override
    {
        ++lecturas;
        // The action is taken out before it runs, so it fires once even if the script is read
        // again from inside it.
        if (auto accion = std::exchange(alLeer, nullptr))
            accion();
        return script;
    }
};

TEST_F(ExportarAExcel, EjecutarNoHaceNadaMientrasSeExportaNiExcelMientrasSeEjecuta)
{
    const QString sinScript = QStringLiteral("No hay script para ejecutar");
    FormularioQueInterrumpe largo;
    FormularioQueInterrumpe otro;

    // Reading the script happens inside the first command, so the second one starts while the
    // first is still busy.
    largo.alLeer = [&] { CmdEjecutar_Click(otro); };
    // One box for two commands: it belongs to the outer one, whose script is empty. The inner one
    // must return without showing anything.
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(sinScript);
    CmdExcel_Click(largo);
    // Zero reads show that the inner command gave up before it even looked at its form.
    EXPECT_EQ(otro.lecturas, 0);

    largo.alLeer = [&] { CmdExcel_Click(otro); };
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(sinScript);
    CmdEjecutar_Click(largo);
    EXPECT_EQ(otro.lecturas, 0);

    // Terminados, cada uno vuelve a correr.
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(sinScript);
    CmdEjecutar_Click(otro);
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(sinScript);
    CmdExcel_Click(otro);
    // One read for each of the last two commands; the two blocked attempts added none.
    EXPECT_EQ(otro.lecturas, 2);
}

} // namespace
