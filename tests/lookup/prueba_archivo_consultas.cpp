/*
 * Checks how two files of the program folder are read and written: CONSULTAS.CVX, with fixed
 * records of 1202 bytes, and CONSULTASLEN.CVX, with one text line of column widths per table. The
 * fixture gives each test its own temporary folder and points DERVOLA_HOME at it, and the
 * functions that take no path work on the files there. Most checks compare raw bytes as well as
 * the values read back, so padding, code page and line order are part of what is fixed. Failures
 * are provoked with a file size limit, a missing folder or a directory standing where a file
 * should be.
 */
#include "CarpetaPrograma.h"
#include "lookup/ArchivoConsultas.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/vb/VbError.h"

#include <csignal>
#include <sys/resource.h>

namespace {

// The table comes first here, while Registro takes the title first, so the order has to be turned
// around when the expected bytes are built.
struct Definicion
{
    QByteArray tabla, titulo, campos;
};

// The order is that of the records in the file: entry i is expected at byte i * 1202, so
// V_TA_Tareas, with index 8, starts at byte 9616. Upper and lower case count, since the comparison
// is byte by byte.
const Definicion kDefiniciones[] = {
    {"V_MA_ARTICULOS", "ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"VT_CLIENTES", "CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"VT_PROVEEDORES", "PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"MA_CONTACTOS", "CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"V_TA_VENDEDORES", "VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"V_TA_TECNICOS", "TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"V_MA_MANTENIMIENTOS", "MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"MA_CUENTAS", "CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"V_TA_Tareas", "TAREAS", "|Descripcion|IdTarea|"},
    {"V_TA_UnidadNegocio", "UnidadNegocio", "|Descripcion|Codigo|"},
    {"V_TA_DEPOSITO", "DEPOSITO", "|Descripcion|IdDeposito|"},
};

// One width for each column of the definition, seven here and nine in the next constant, with a
// bar after the last one too. A column added to one of these definitions needs its width here.
const QByteArray kAnchosTropa = "1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|";
const QByteArray kAnchosTropaStock =
    "1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|";

} // namespace

class ArchivoConsultasPrueba : public CarpetaPrograma
{
protected:
    // Como el arranque: la ruta en minúsculas dentro de la carpeta del programa.
    void CrearPorDefecto()
    {
        // A new object with nothing but the path set: the path is all these tests give to
        // CreaConsultasPorDefecto.
        Lib_ClsCons3 consultas;
        consultas.gRutaMascaraConsultas = Ruta("consultas.cvx");
        CreaConsultasPorDefecto(consultas);
    }
};

TEST_F(ArchivoConsultasPrueba, PorDefectoCreaOnceRegistrosDe1202Bytes)
{
    CrearPorDefecto();

    // The path was given in lower case, but a new file is created with its name in upper case.
    EXPECT_EQ(Archivos(), QStringList{"CONSULTAS.CVX"});
    const QByteArray bytes = Bytes(Ruta("CONSULTAS.CVX"));
    // Eleven records of 1202 bytes, each made of 100 + 100 + 500 + 500 bytes plus the two of the
    // line end.
    ASSERT_EQ(bytes.size(), 13222);
    for (int i = 0; i < 11; ++i) {
        const Definicion& d = kDefiniciones[i];
        EXPECT_EQ(bytes.mid(i * 1202, 1202), Registro(d.titulo, d.tabla, d.campos)) << "registro " << i + 1;
    }
    // Registro 9, byte a byte.
    const QByteArray r9 = bytes.mid(8 * 1202, 1202);
    // The fields start at 0, 100, 200 and 700 and the line end at 1200. "TAREAS" has 6 bytes, so
    // 94 blanks follow; "|Descripcion|IdTarea|" has 21, so 479 follow.
    EXPECT_EQ(r9.mid(0, 100), "TAREAS" + QByteArray(94, ' '));
    EXPECT_EQ(r9.mid(100, 100), "V_TA_Tareas" + QByteArray(89, ' '));
    EXPECT_EQ(r9.mid(200, 500), "|Descripcion|IdTarea|" + QByteArray(479, ' '));
    EXPECT_EQ(r9.mid(700, 500), QByteArray(500, ' '));
    EXPECT_EQ(r9.mid(1200), "\r\n");
}

TEST_F(ArchivoConsultasPrueba, PorDefectoAgregaDetrasDelUltimoRegistroEntero)
{
    // Un registro entero y uno incompleto: el incompleto se pisa.
    const QByteArray primero = Registro("PROPIO", "V_PROPIA", "|A|B|", "A > 1");
    // 1202 + 300 bytes hold one whole record, so writing goes on at byte 1202, over the 300 loose
    // bytes. Appending at the real end would shift every later record off its 1202-byte boundary.
    Escribir(Ruta("Consultas.Cvx"), primero + QByteArray(300, 'x'));

    CrearPorDefecto();

    // An existing file is found whatever the case of its name, and no second file appears beside
    // it.
    EXPECT_EQ(Archivos(), QStringList{"Consultas.Cvx"});
    const QByteArray bytes = Bytes(Ruta("Consultas.Cvx"));
    ASSERT_EQ(bytes.size(), 12 * 1202);
    EXPECT_EQ(bytes.left(1202), primero);
    EXPECT_EQ(bytes.mid(1202, 1202), Registro("ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"));
    EXPECT_EQ(bytes.mid(11 * 1202), Registro("DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"));
}

TEST_F(ArchivoConsultasPrueba, PorDefectoQueFallaNoDejaArchivoAMedias)
{
    // Límite de tamaño de archivo: el cuarto registro no entra.
    rlimit anterior{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &anterior), 0);
    // Going over the limit raises SIGXFSZ, which by default kills the process. With the signal
    // ignored the write fails instead, and the code under test can react to it.
    auto* senalAnterior = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = anterior;
    // 3 * 1202 + 100 is 3706 bytes: three records fit and the fourth, which would end at 4808,
    // does not. Only the soft limit is lowered, so it can be raised again afterwards.
    limite.rlim_cur = 3 * 1202 + 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);

    long numero = 0;
    // The error is kept in a variable so that the limit and the signal handler are restored before
    // anything is checked. Both belong to the whole process and would affect the tests that
    // follow. If nothing is thrown, the number stays 0 and the check fails.
    try {
        CrearPorDefecto();
    } catch (const vb::VbError& e) {
        numero = e.Number();
    }
    setrlimit(RLIMIT_FSIZE, &anterior);
    std::signal(SIGXFSZ, senalAnterior);

    EXPECT_EQ(numero, 75);
    // The folder must be empty: no file with just the records that did fit.
    EXPECT_TRUE(Archivos().isEmpty()) << Archivos().join(',').toStdString();

    // Sin carpeta: el error llega a quien llama.
    Lib_ClsCons3 consultas;
    consultas.gRutaMascaraConsultas = Ruta("no-esta/consultas.cvx");
    EXPECT_THROW(CreaConsultasPorDefecto(consultas), vb::VbError);
}

TEST_F(ArchivoConsultasPrueba, BuscaLaTablaSinMayusculasNiRelleno)
{
    // Blanks, zero bytes and 0xFF bytes all count as padding at the end of a field. VT_CLIENTES is
    // there twice, in different case, to show that the first record wins. The last record has only
    // 109 bytes.
    const QByteArray registros =
        Campo("PRIMERO", 100) + Campo("VT_CLIENTES", 100, '\0') + Campo("|RAZON_SOCIAL|CODIGO|", 500)
        + Campo("", 500, '\0') + "\r\n"
        + Registro("SEGUNDO", "vt_clientes", "|CODIGO|")
        + Campo("CUENTAS", 100) + Campo("MA_CUENTAS", 100, '\xFF') + Campo("|CODIGO|", 500)
        + Campo("CODIGO > '1'", 500, '\xFF') + "\r\n"
        + Registro("Dep\xF3sitos \x80", "  Dep\xF3sito", "|Descripci\xF3n|")
        + Campo("PARCIAL", 100) + "V_PARCIAL"; // registro incompleto al final
    Escribir(Ruta("CONSULTAS.CVX"), registros);

    struct Caso
    {
        QString tabla;
        long numero;
        QString titulo;
    };
    // Case and outer blanks are ignored, also for accented letters: DEPÓSITO finds "  Depósito".
    // The name must match whole, so VT_CLIENTES_2 gives 0, and so does an empty name. The cut
    // record at the end is still found, as number 5.
    const Caso casos[] = {
        {" vt_clientes ", 1, "PRIMERO"},
        {"VT_CLIENTES", 1, "PRIMERO"},
        {"ma_cuentas", 3, "CUENTAS"},
        {QStringLiteral("DEPÓSITO"), 4, QStringLiteral("Depósitos €")},
        {"v_parcial", 5, "PARCIAL"},
        {"VT_CLIENTES_2", 0, ""},
        {"", 0, ""},
    };
    for (const Caso& c : casos) {
        RegistroConsulta r;
        const long numero = BuscarConsultaTabla(Ruta("consultas.cvx"), c.tabla, r);
        EXPECT_EQ(numero, c.numero) << c.tabla.toStdString();
        if (numero) {
            EXPECT_EQ(CampoLimpio(r.Titulo), c.titulo) << c.tabla.toStdString();
        }
    }

    RegistroConsulta r;
    ASSERT_EQ(BuscarConsultaTabla(Ruta("CONSULTAS.CVX"), "MA_CUENTAS", r), 3);
    EXPECT_EQ(r.TablaLimpia(), "MA_CUENTAS");
    EXPECT_EQ(r.CondicionLimpia(), "CODIGO > '1'");
    ASSERT_EQ(BuscarConsultaTabla(Ruta("CONSULTAS.CVX"), "vt_clientes", r), 1);
    EXPECT_EQ(r.CondicionLimpia(), "");
    // Texto() keeps the padding: 21 characters of text and 479 blanks make up the 500 of the
    // field.
    EXPECT_EQ(r.Campos.Texto(), "|RAZON_SOCIAL|CODIGO|" + QString(479, ' '));

    // Por omisión se lee en el registro del proceso; sin archivo no hay definición.
    EXPECT_EQ(BuscarConsultaTabla(Ruta("CONSULTAS.CVX"), "ma_cuentas"), 3);
    // Without a third argument the result goes to this global, so a later search of the same kind
    // can replace it.
    EXPECT_EQ(gRegConsulta.TablaLimpia(), "MA_CUENTAS");
    EXPECT_EQ(BuscarConsultaTabla(Ruta("OTRO.CVX"), "MA_CUENTAS", r), 0);
}

// Comillas, comas y saltos de línea dentro de los campos no mueven los límites de los
// registros: cada registro se lee dentro de sus 1202 bytes.
TEST_F(ArchivoConsultasPrueba, LasComillasDeUnRegistroNoAlcanzanAOtro)
{
    // The condition of the first record ends in a line break followed by T2. A reader working by
    // lines would take that for the start of another record, and one that paired quotes would run
    // on into the second.
    const QByteArray registros = Registro("\"UNO", "\"T1", "|\"C1|,\"", "X = \"a,b\r\nT2")
        + Registro("DOS\"", "T2", "|C2|", "Y = '\"'")
        + Registro("\"TRES\"", "\"T3\"", "\"|C3|\"", "\"")
        + Campo("CUATRO", 100) + Campo("T4\"", 100) + "|C4"; // incompleto al final
    Escribir(Ruta("CONSULTAS.CVX"), registros);

    struct Caso
    {
        QString tabla;
        long numero;
        QString titulo;
        QString campos;
        QString condicion;
    };
    // Quotes are part of the name: "T1 with its quote finds record 1 and T1 without it finds
    // nothing. The last record stops after |C4, so its columns are read as far as they go and its
    // condition is empty.
    const Caso casos[] = {
        {"\"T1", 1, "\"UNO", "|\"C1|,\"", "X = \"a,b\r\nT2"},
        {"T1", 0, "", "", ""},
        {"T2", 2, "DOS\"", "|C2|", "Y = '\"'"},
        {"\"T3\"", 3, "\"TRES\"", "\"|C3|\"", "\""},
        {"T3", 0, "", "", ""},
        {"T4\"", 4, "CUATRO", "|C4", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla.toStdString());
        RegistroConsulta r;
        const long numero = BuscarConsultaTabla(Ruta("CONSULTAS.CVX"), c.tabla, r);
        EXPECT_EQ(numero, c.numero);
        if (!numero)
            continue;
        EXPECT_EQ(CampoLimpio(r.Titulo), c.titulo);
        EXPECT_EQ(r.TablaLimpia(), c.tabla);
        EXPECT_EQ(CampoLimpio(r.Campos), c.campos);
        EXPECT_EQ(r.CondicionLimpia(), c.condicion);
    }
}

// En el archivo de anchos cada línea es de una tabla: unas comillas sin cerrar no toman
// la línea siguiente.
TEST_F(ArchivoConsultasPrueba, LasComillasDeUnaLineaDeAnchosNoAlcanzanALaSiguiente)
{
    // In the first line the quoted part is A, with its comma, and the 1| after the closing quote
    // is dropped, so no widths remain. In the second the quote before 2| is never closed and the
    // field ends with the line.
    Escribir(Ruta("CONSULTASLEN.CVX"), "\"A,\"1|\r\n\"B\",\"2|\r\n\"C\",\"3|\"\r\n");
    const QList<LineaAnchos> lineas = LeerArchivoAnchos(Ruta("CONSULTASLEN.CVX"));
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[0].Tabla, "A,");
    EXPECT_EQ(lineas[0].Anchos, ""); // lo que sigue a las comillas hasta la coma no cuenta
    EXPECT_EQ(lineas[1].Tabla, "B");
    EXPECT_EQ(lineas[1].Anchos, "2|");
    // The widths come back as one unsplit text for each line of the table.
    EXPECT_EQ(AnchosConsulta("C"), QStringList{"3|"});
}

TEST_F(ArchivoConsultasPrueba, RegistroEnWindows1252DeLargoFijo)
{
    RegistroConsulta r;
    // The euro sign exists in Windows-1252 as byte 0x80, but 中 has no place there and is written
    // as a question mark.
    r.Titulo = QStringLiteral("Depósitos € 中");
    r.Tabla = QString(120, 'T'); // se corta al largo del campo
    r.Campos = QStringLiteral("|Descripción|Año|");
    r.Condicion = QString();
    r.Fin = "\r\n";
    EXPECT_EQ(r.Titulo.Texto().size(), 100);
    // The call returns the number of the record it has just written, counted from 1.
    EXPECT_EQ(AgregarRegistroConsulta(Ruta("CONSULTAS.CVX"), r), 1);
    EXPECT_EQ(AgregarRegistroConsulta(Ruta("CONSULTAS.CVX"), r), 2);

    const QByteArray bytes = Bytes(Ruta("CONSULTAS.CVX"));
    ASSERT_EQ(bytes.size(), 2 * 1202);
    EXPECT_EQ(bytes.left(1202),
              Registro("Dep\xF3sitos \x80 ?", QByteArray(100, 'T'), "|Descripci\xF3n|A\xF1o|"));

    RegistroConsulta leido;
    ASSERT_EQ(BuscarRegistroConsulta(
                  Ruta("CONSULTAS.CVX"), [](const RegistroConsulta&) { return true; }, leido),
              1);
    // The two records are equal although the title was set with 中: both sides carry the question
    // mark by now.
    EXPECT_EQ(leido.Registro(), r.Registro());
    EXPECT_EQ(CampoLimpio(leido.Campos), QStringLiteral("|Descripción|Año|"));
}

// The definition goes after the eleven default records, at byte 13222, and the widths go to the
// other file as a quoted line. The table name is recognised in any case but must match exactly:
// V_MV_TROPAS changes nothing.
TEST_F(ArchivoConsultasPrueba, TropaAgregaDefinicionYAnchos)
{
    CrearPorDefecto();

    AgregaConsultasTropa("V_MV_TROPA");
    QByteArray bytes = Bytes(Ruta("CONSULTAS.CVX"));
    ASSERT_EQ(bytes.size(), 12 * 1202);
    EXPECT_EQ(bytes.mid(13222),
              Registro("TROPA", "V_MV_TROPA", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|"));
    EXPECT_EQ(Bytes(Ruta("CONSULTASLEN.CVX")), "\"V_MV_TROPA\",\"" + kAnchosTropa + "\"\r\n");

    // El nombre queda como lo pasó quien llama.
    AgregaConsultasTropa("v_mv_tropa_stock");
    bytes = Bytes(Ruta("CONSULTAS.CVX"));
    ASSERT_EQ(bytes.size(), 13 * 1202);
    EXPECT_EQ(bytes.mid(12 * 1202),
              Registro("TROPA_STOCK", "v_mv_tropa_stock",
                       "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|"));
    EXPECT_EQ(Bytes(Ruta("CONSULTASLEN.CVX")), "\"V_MV_TROPA\",\"" + kAnchosTropa + "\"\r\n"
                                                   + "\"v_mv_tropa_stock\",\"" + kAnchosTropaStock + "\"\r\n");
    EXPECT_EQ(BuscarConsultaTabla(Ruta("CONSULTAS.CVX"), "V_MV_TROPA_STOCK"), 13);

    // Otro nombre no toca nada.
    AgregaConsultasTropa("V_MV_TROPAS");
    AgregaConsultasTropa("VT_CLIENTES");
    EXPECT_EQ(Bytes(Ruta("CONSULTAS.CVX")).size(), 13 * 1202);
    EXPECT_EQ(Archivos(), QStringList({"CONSULTAS.CVX", "CONSULTASLEN.CVX"}));
}

TEST_F(ArchivoConsultasPrueba, TropaQueNoPuedeGrabarLaDefinicionNoGrabaAnchos)
{
    // A directory with the name of the file makes writing the definition fail. The call does not
    // throw, and it must not leave widths for a table that has no definition.
    ASSERT_TRUE(QDir(dir.path()).mkdir("CONSULTAS.CVX"));
    AgregaConsultasTropa("V_MV_TROPA");
    EXPECT_EQ(Archivos(), QStringList{"CONSULTAS.CVX"});

    // Sin archivo de definiciones se crea con el registro.
    ASSERT_TRUE(QDir(dir.path()).rmdir("CONSULTAS.CVX"));
    AgregaConsultasTropa("V_MV_TROPA");
    // The new file holds this one record, without the eleven defaults.
    EXPECT_EQ(Bytes(Ruta("CONSULTAS.CVX")).size(), 1202);
}

TEST_F(ArchivoConsultasPrueba, AnchosReemplazaLaLineaDeLaTablaYConservaLasOtras)
{
    // Covers quoted fields, a decimal comma inside quotes, a line without quotes and with loose
    // blanks, an empty line, and a second line for table A in lower case.
    Escribir(Ruta("CONSULTASLEN.CVX"), "\"A\",\"1|2|\"\r\n"
                                       "\"B\",\"3,5|4|\"\r\n"
                                       " C , 7|8| \r\n"
                                       "\r\n"
                                       "\"a\",\"9|\"\r\n");
    // A leftover auxiliary file must neither stop the next write nor mix its contents into the
    // result.
    Escribir(Ruta("CONSULTASLEN.AUX"), "resto de una grabacion anterior");

    const QList<LineaAnchos> lineas = LeerArchivoAnchos(Ruta("consultaslen.cvx"));
    // Five lines are written but four come back: the empty one is skipped.
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_EQ(lineas[1].Tabla, "B");
    EXPECT_EQ(lineas[1].Anchos, "3,5|4|");
    EXPECT_EQ(lineas[2].Tabla, "C");
    EXPECT_EQ(lineas[2].Anchos, "7|8|");
    EXPECT_EQ(AnchosConsulta("A"), QStringList({"1|2|", "9|"}));

    // Both lines of A, "A" and "a", are removed and a single new one goes to the end. The empty
    // line disappears as well.
    GrabaAnchosConsulta("A", "10|20|");
    // Las líneas de las otras tablas quedan como estaban, byte por byte.
    EXPECT_EQ(Bytes(Ruta("CONSULTASLEN.CVX")), "\"B\",\"3,5|4|\"\r\n"
                                               " C , 7|8| \r\n"
                                               "\"A\",\"10|20|\"\r\n");
    EXPECT_EQ(Archivos(), QStringList{"CONSULTASLEN.CVX"});

    // The line of B is replaced although the case differs, and the new line keeps the name as it
    // was given, in lower case.
    GrabaAnchosConsulta("b", "5|");
    EXPECT_EQ(Bytes(Ruta("CONSULTASLEN.CVX")), " C , 7|8| \r\n"
                                               "\"A\",\"10|20|\"\r\n"
                                               "\"b\",\"5|\"\r\n");
    EXPECT_EQ(AnchosConsulta("B"), QStringList{"5|"});
    EXPECT_EQ(AnchosConsulta("D"), QStringList{});
}

// Una línea de otra tabla que no se escribiría igual (comillas dentro, más campos, bytes
// fuera de ASCII) se copia sin cambios: antes "OTRA",5|"x" volvía a leerse como 5|.
TEST_F(ArchivoConsultasPrueba, AnchosCopiaLasLineasDeOtrasTablasByteAByte)
{
    // The literal is split after \xF1 because the a that follows is a hexadecimal digit and would
    // be taken as part of the escape.
    const QByteArray otras = "\"OTRA\",5|\"x\"\r\n"
                             "\"Se\xF1" "al \x80\",\"1|\",\"extra\"\r\n"
                             "\"Q\"\"Q\",\"2|\"\"3|\"\r\n"
                             "sin comillas,4|\r\n";
    Escribir(Ruta("CONSULTASLEN.CVX"), otras + "\"T\",\"1|\"\r\n");
    // The reading before the write is the reference, so the test does not depend on how this odd
    // line is interpreted, only on its not changing.
    const QStringList antes = AnchosConsulta("OTRA");

    GrabaAnchosConsulta("T", "9|");
    EXPECT_EQ(Bytes(Ruta("CONSULTASLEN.CVX")), otras + "\"T\",\"9|\"\r\n");
    EXPECT_EQ(AnchosConsulta("OTRA"), antes);
    EXPECT_EQ(Archivos(), QStringList{"CONSULTASLEN.CVX"});
}

TEST_F(ArchivoConsultasPrueba, AnchosSinArchivoYConOtraGrafia)
{
    EXPECT_EQ(AnchosConsulta("V_X"), QStringList{});
    GrabaAnchosConsulta(QStringLiteral("Señal"), "1440|");
    EXPECT_EQ(Archivos(), QStringList{"CONSULTASLEN.CVX"});
    EXPECT_EQ(Bytes(Ruta("CONSULTASLEN.CVX")), "\"Se\xF1" "al\",\"1440|\"\r\n");
    // Ñ and ñ match, so ignoring case is not limited to ASCII letters.
    EXPECT_EQ(AnchosConsulta(QStringLiteral("SEÑAL")), QStringList{"1440|"});

    // Un archivo existente con otra grafía se reescribe en su lugar.
    ASSERT_TRUE(QFile::rename(Ruta("CONSULTASLEN.CVX"), Ruta("consultaslen.cvx")));
    // The file found in lower case is rewritten under that name. On a file system that tells case
    // apart, creating the upper-case name would leave two files of widths.
    GrabaAnchosConsulta("V_X", "1|");
    EXPECT_EQ(Archivos(), QStringList{"consultaslen.cvx"});
    EXPECT_EQ(Bytes(Ruta("consultaslen.cvx")), "\"Se\xF1" "al\",\"1440|\"\r\n\"V_X\",\"1|\"\r\n");
}

TEST_F(ArchivoConsultasPrueba, AnchosQueNoSePuedenGrabarDejanElArchivoComoEstaba)
{
    const QByteArray original = "\"A\",\"1|\"\r\n\"B\",\"2|\"\r\n";
    Escribir(Ruta("CONSULTASLEN.CVX"), original);

    // El auxiliar no se puede crear.
    ASSERT_TRUE(QDir(dir.path()).mkdir("CONSULTASLEN.AUX"));
    GrabaAnchosConsulta("A", "9|");
    EXPECT_EQ(Bytes(Ruta("CONSULTASLEN.CVX")), original);
    ASSERT_TRUE(QDir(dir.path()).rmdir("CONSULTASLEN.AUX"));

    // El archivo de anchos no se puede reemplazar: no queda el auxiliar.
    ASSERT_TRUE(QFile::rename(Ruta("CONSULTASLEN.CVX"), Ruta("guardado")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("CONSULTASLEN.CVX"));
    // The directory needs something inside: an empty one could simply be removed to make way for
    // the new file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("CONSULTASLEN.CVX/dentro"));
    GrabaAnchosConsulta("A", "9|");
    EXPECT_EQ(Archivos(), QStringList({"CONSULTASLEN.CVX", "guardado"}));
}
