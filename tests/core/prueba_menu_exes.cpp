// Lanzador del menú: programas hermanos, rutas completas, Edge y la aplicación web local.
#include "tests/database/Entorno.h"

#include "core/MenuExes.h"
#include "core/ModInicio.h"

#include <QDir>
#include <QFile>

namespace {

using ui::Guion;

// The line a started sibling program must receive, without the leading blank that
// LineaComandosHermanos puts in front. Its values are those SetUp stores in the globals, with "B
// C" as the additional parameter, so both have to change together.
const QString kLinea = QStringLiteral("; @server=SRV01\\SQLEXPRESS; @dbname=EMPRESA; @usuario=JUAN; @Password=s3creta;"
                                      " @ParametroAdicional=B C; kiro@ ; @UsuarioLogeado = JUAN; @Caja=2;");

// Each test calls MenuExes or its helpers with the session globals already set. Guion stands in
// for the desktop: it records the programs and shell calls and answers the message boxes in the
// order they were queued.
class MenuExesLanzador : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        DesviarTemp();
        // With these set, an Edge installed on the test machine could be found and the not-found
        // case would no longer fail.
        for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "LocalAppData"})
            qunsetenv(variable);
        gDBPrincipal->gServidor = QStringLiteral("SRV01\\SQLEXPRESS");
        gDBPrincipal->gDBName = QStringLiteral("EMPRESA");
        gUsuarioSistema = QStringLiteral("JUAN");
        gPasswordSistema = QStringLiteral("s3creta");
        gCaja = QStringLiteral("2");
    }

    void TearDown() override
    {
        // EdgeQueNoSeEncuentra points LocalAppData at its temporary folder, which must not reach
        // the next test. The variables are left unset, not put back to their earlier values.
        for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "LocalAppData"})
            qunsetenv(variable);
        EntornoDatos::TearDown();
    }

    // Leaves an empty file that its owner may execute and returns its full path, creating missing
    // folders on the way. The file is opened first because its permissions can only be read and
    // extended once it exists.
    static QString Crear(const QString& carpeta, const QString& nombre)
    {
        QDir().mkpath(carpeta);
        const QString ruta = QDir(carpeta).filePath(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return ruta;
    }

    // A folder apart from Programa(), so a program found here was reached by its full path or
    // through LocalAppData.
    QTemporaryDir m_otra;
};

TEST_F(MenuExesLanzador, LaLineaDeLosHermanosSeLeeDeVueltaEnElArranque)
{
    EXPECT_EQ(LineaComandosHermanos(QStringLiteral("B C")), QStringLiteral(" ") + kLinea);

    // Builds the line from the globals and parses it again, so writer and reader must agree on
    // each key. The user travels twice, as @usuario and as @UsuarioLogeado, and both must come
    // back.
    const LineaArranque v = LeerLineaArranque(LineaComandosHermanos(QStringLiteral("0401")));
    EXPECT_EQ(v.Servidor, "SRV01\\SQLEXPRESS");
    EXPECT_EQ(v.DbName, "EMPRESA");
    EXPECT_EQ(v.Usuario, "JUAN");
    EXPECT_EQ(v.UsuarioLogeado, "JUAN");
    EXPECT_EQ(v.Password, "s3creta");
    EXPECT_EQ(v.ParametroAdicional, "0401");
    EXPECT_EQ(v.Caja, "2");
}

TEST_F(MenuExesLanzador, ProgramaHermanoEnLaCarpetaDelPrograma)
{
    const QString programa = Crear(Programa(), QStringLiteral("RXCLIPROV"));
    QString entrada = QStringLiteral("SHELL:RXCLIPROV");
    QString extra = QStringLiteral("A B C");

    const long tarea = MenuExes(entrada, extra);

    ASSERT_EQ(Guion().Programas().size(), 1u);
    const ui::LlamadaPrograma& llamada = Guion().Programas()[0];
    EXPECT_EQ(tarea, llamada.tarea);
    // A started program returns its task number, above 1. The web page and Edge return exactly 1,
    // and a failure returns 0.
    EXPECT_GT(tarea, 1);
    EXPECT_EQ(llamada.rutaResuelta, programa);
    EXPECT_EQ(llamada.lineaComandos, kLinea);
    EXPECT_EQ(llamada.estiloVentana, 1);
    // MenuExes drops the first word of the caller's variable: "A B C" becomes "B C", which is also
    // what the command line carries. The entry itself stays as it was.
    EXPECT_EQ(extra, "B C");
    EXPECT_EQ(entrada, "SHELL:RXCLIPROV");
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(MenuExesLanzador, ProgramaPorSuRutaYNombresQueLlevanShell)
{
    struct Caso
    {
        QString entrada;
        QString programa;
    };
    const QString completo = Crear(m_otra.path() + QStringLiteral("/Otros"), QStringLiteral("PROG"));
    const QString conShell = Crear(Programa(), QStringLiteral("RXSHELLX"));
    // The prefix is recognised in upper or lower case, and a blank after its colon is not taken as
    // part of the path.
    const std::vector<Caso> casos = {
        {QStringLiteral("SHELL:") + completo, completo},
        {QStringLiteral("shell: ") + completo, completo},
        {QStringLiteral("RXSHELLX"), conShell}, // "SHELL" dentro del nombre no recorta nada
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.entrada.toStdString());
        // Forgets the previous pass's programs; otherwise the count of one would fail from the
        // second case on.
        Guion().Limpiar();
        QString entrada = caso.entrada;
        // Set again on each pass because MenuExes shortens it. A reused variable would go from "B
        // C" to "C" and no longer match kLinea.
        QString extra = QStringLiteral("A B C");
        EXPECT_GT(MenuExes(entrada, extra), 1);
        ASSERT_EQ(Guion().Programas().size(), 1u);
        EXPECT_EQ(Guion().Programas()[0].rutaResuelta, caso.programa);
        EXPECT_EQ(Guion().Programas()[0].lineaComandos, kLinea);
    }
}

TEST_F(MenuExesLanzador, UnProgramaQueNoEstaPasaPorLaCajaDeErrores)
{
    // Ignorar sigue hasta el aviso final; Abortar sale sin más cajas.
    QString entrada = QStringLiteral("shell:D:\\Otros\\PROG.EXE");
    QString extra;
    // 53 is the Visual Basic error for a file not found. The two boxes are queued in the order
    // they must appear.
    Guion().EsperarMsgBox(ui::vbIgnore).Contiene("Ha ocurrido el Siguiente Error (53)");
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto("Opcion no Implementada!\rComuniquese con su proveedor de sistemas")
        .Estilo(ui::vbCritical)
        .Titulo("Atencion");
    EXPECT_EQ(MenuExes(entrada, extra), 0);
    ASSERT_EQ(Guion().Programas().size(), 1u);
    // The failed start is recorded too, with the path as written once the prefix is removed.
    EXPECT_EQ(Guion().Programas()[0].ruta, "D:\\Otros\\PROG.EXE");

    // Sin el prefijo la ruta queda entera.
    Guion().Limpiar();
    entrada = QStringLiteral("D:\\Otros\\PROG.EXE");
    Guion().EsperarMsgBox(ui::vbAbort).Contiene("Ha ocurrido el Siguiente Error (53)");
    EXPECT_EQ(MenuExes(entrada, extra), 0);
    ASSERT_EQ(Guion().Programas().size(), 1u);
    EXPECT_EQ(Guion().Programas()[0].ruta, "D:\\Otros\\PROG.EXE");
    EXPECT_EQ(Guion().Cajas().size(), 1u);
}

TEST_F(MenuExesLanzador, PaginaDeLaAplicacionWebLocal)
{
    QString entrada = QStringLiteral("shell:http://LOCALHOST:5055/pedidos?x=1");
    QString extra;
    EXPECT_EQ(MenuExes(entrada, extra), 1);
    // LOCALHOST is replaced by the machine part of gServidor: "SRV01\SQLEXPRESS" gives "SRV01",
    // without the instance. Port, path and query are kept, and the new address is also written
    // back to the caller's entry.
    EXPECT_EQ(entrada, "http://SRV01:5055/pedidos?x=1");
    ASSERT_EQ(Guion().LlamadasShell().size(), 1u);
    EXPECT_EQ(Guion().LlamadasShell()[0].verbo, "open");
    EXPECT_EQ(Guion().LlamadasShell()[0].archivo, "http://SRV01:5055/pedidos?x=1");
    EXPECT_TRUE(Guion().Programas().empty());
}

TEST_F(MenuExesLanzador, EdgeConSusArgumentos)
{
    struct Caso
    {
        QString entrada;
        QString parametros;
    };
    // What follows the word msedge is passed on as parameters. The second case has nothing after
    // it, and its outer blanks and prefix are dropped.
    const std::vector<Caso> casos = {
        {QStringLiteral("msedge --app=https://kiro.example/ventas"), QStringLiteral("--app=https://kiro.example/ventas")},
        {QStringLiteral(" SHELL:msedge "), QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.entrada.toStdString());
        Guion().Limpiar();
        QString entrada = caso.entrada;
        QString extra;
        EXPECT_EQ(MenuExes(entrada, extra), 1);
        ASSERT_EQ(Guion().LlamadasShell().size(), 1u);
        EXPECT_EQ(Guion().LlamadasShell()[0].archivo, "msedge.exe");
        EXPECT_EQ(Guion().LlamadasShell()[0].parametros, caso.parametros);
        EXPECT_TRUE(Guion().Cajas().empty());
    }
}

TEST_F(MenuExesLanzador, EdgeQueNoSeEncuentra)
{
    QString entrada = QStringLiteral("msedge --app=x");
    QString extra;
    // The queued result answers the next shell call. As no Edge folder is known at this point,
    // there is no second attempt and the box appears after one call.
    Guion().EncolarResultadoShell(ui::ShellArchivoNoEncontrado);
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto("No se pudo abrir Microsoft Edge.\r\nmsedge --app=x")
        .Estilo(ui::vbCritical)
        .Titulo("Atencion");
    EXPECT_EQ(MenuExes(entrada, extra), 0);
    EXPECT_EQ(Guion().LlamadasShell().size(), 1u);

    // En una de las carpetas de Edge: la segunda vez con la ruta completa.
    Guion().Limpiar();
    const QString edge = Crear(m_otra.path() + QStringLiteral("/Microsoft/Edge/Application"), QStringLiteral("msedge.exe"));
    qputenv("LocalAppData", QFile::encodeName(m_otra.path()));
    // RutaEdge finds the file by adding /Microsoft/Edge/Application/msedge.exe to the folder in
    // LocalAppData.
    EXPECT_EQ(RutaEdge(), edge);
    // Only the first call is made to fail. The retry with the full path meets no queued result and
    // succeeds, so no box is expected.
    Guion().EncolarResultadoShell(ui::ShellArchivoNoEncontrado);
    EXPECT_EQ(MenuExes(entrada, extra), 1);
    ASSERT_EQ(Guion().LlamadasShell().size(), 2u);
    EXPECT_EQ(Guion().LlamadasShell()[1].archivo, edge);
    EXPECT_EQ(Guion().LlamadasShell()[1].parametros, "--app=x");
}

TEST_F(MenuExesLanzador, AbrirURLAvisaLasFallas)
{
    // An address made only of blanks counts as empty: it is reported and never reaches the shell.
    Guion().EsperarMsgBox(ui::vbOK).Texto("URL vacia").Estilo(ui::vbExclamation).Titulo("DERVOLA");
    AbrirURL(QStringLiteral("   "));
    EXPECT_TRUE(Guion().LlamadasShell().empty());

    // The shell code for a missing association, 31, is shown in the box. The address appears there
    // without its outer blanks, as it was sent to the shell.
    Guion().EncolarResultadoShell(ui::ShellSinAsociacion);
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto("No se pudo abrir la URL: http://x/y\r\nCodigo: 31")
        .Estilo(ui::vbCritical)
        .Titulo("DERVOLA");
    AbrirURL(QStringLiteral(" http://x/y "));
    ASSERT_EQ(Guion().LlamadasShell().size(), 1u);
    EXPECT_EQ(Guion().LlamadasShell()[0].archivo, "http://x/y");
}

} // namespace
