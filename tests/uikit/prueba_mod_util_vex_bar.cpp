// Estilo de la barra según el usuario y la base en RX500pr.INI.
#include "EntornoBarra.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/vb/ArchivoIni.h"
#include "uikit/ModUtilVexBar.h"

using ModUtilVexBar = EntornoBarra;

// Runs EstiloSegunContexto against one INI text per case. A stored value from 0 to 4 gives the
// palette one higher, so Styles=2 gives 3.
TEST_F(ModUtilVexBar, SeccionesCandidatasYRespaldos)
{
    struct Caso {
        const char* nombre;
        QByteArray ini;
        short paleta;
    };
    // A value of 150 is skipped and the search goes on to the next section, where 3 gives 4. A
    // value of 5 does end the search but falls back to palette 2. With no file at all the result
    // is 1.
    const Caso casos[] = {
        {"usuario_base", "[OPERADOR1_EMPRESA1Styles]\r\nStyles=2\r\n", 3},
        {"equipo antes que usuario_base",
         "[OPERADOR1_EMPRESA1Styles]\r\nStyles=2\r\n[PUESTO1|OPERADOR1Styles]\r\nStyles=0\r\n", 1},
        {"150 no cuenta", "[OPERADOR1Styles]\r\nStyles=150\r\n[OPERADOR1_EMPRESA1Styles]\r\nStyles=3\r\n", 4},
        {"primera seccion STYLES", "[Otra]\r\nx=1\r\n[ZZStyles]\r\nStyles=3\r\n[YYSTYLES]\r\nStyles=4\r\n", 4},
        {"primera sin valor: la biblioteca da 0", "[ZZStyles]\r\nOtra=3\r\n[YYStyles]\r\nStyles=4\r\n", 1},
        {"3,7 se lee 3", "[OPERADOR1Styles]\r\nStyles=3,7\r\n", 4},
        {"1 da 2", "[OPERADOR1Styles]\r\nStyles=1\r\n", 2},
        {"5 da 2", "[OPERADOR1Styles]\r\nStyles=5\r\n", 2},
        {"sin archivo", {}, 1},
    };
    for (const Caso& c : casos) {
        // The previous case's file is removed first; otherwise the case with empty text, which
        // writes nothing, would read old sections.
        QFile::remove(Ruta("RX500pr.INI"));
        if (!c.ini.isEmpty())
            Escribir("RX500pr.INI", c.ini);
        EXPECT_EQ(EstiloSegunContexto("operador1", "empresa1"), c.paleta) << c.nombre;
    }
}

// La sección del usuario del equipo se lee del mismo RX500pr.INI que leen los demás, también
// cuando al lado queda otro con el nombre en minúsculas.
TEST_F(ModUtilVexBar, SeccionDelUsuarioDelEquipoEnRX500prINI)
{
    // The section name depends on the account that runs the test, so it is built here. ZZStyles
    // comes first and has no Styles value, which alone would give 1; getting 4 proves that the
    // account's own section was read.
    const QByteArray usuario = kirovex2::InfoSistema().UsuarioWindows().toUpper().toUtf8();
    Escribir("RX500pr.INI", "[ZZStyles]\r\nOtra=3\r\n[" + usuario + "Styles]\r\nStyles=3\r\n");
    EXPECT_EQ(EstiloSegunContexto("operador1", "empresa1"), 4);
    // If this second file were read, Styles=1 would give 2. The result must stay at 4.
    Escribir("rx500pr.ini", "[ZZStyles]\r\nOtra=1\r\n[" + usuario + "Styles]\r\nStyles=1\r\n");
    EXPECT_EQ(EstiloSegunContexto("operador1", "empresa1"), 4);
}

TEST_F(ModUtilVexBar, PrimeraSeccionYLecturas)
{
    // The header has blanks around it, and two sections without the Styles ending come before it.
    // The name must come back without the blanks and with its own capitals, while lookups ignore
    // case.
    Escribir("RX500pr.INI", "[a]\r\n[x]\r\n  [DbStyles]  \r\nStyles=7\r\n[KiroGestion]\r\nPathSistema=/opt/kiro\r\n");
    EXPECT_EQ(PrimeraSeccionEstilos("rx500pr.ini"), "DbStyles");
    EXPECT_EQ(EstilosDeSeccion("rx500pr.ini", "dbstyles"), 7);
    // An empty section name gives -1, which can't be confused with a stored 0, a valid style.
    EXPECT_EQ(EstilosDeSeccion("rx500pr.ini", ""), -1);
    EXPECT_EQ(LeerIni("rx500pr.ini", "kirogestion", "pathsistema", "x"), "/opt/kiro");
    EXPECT_EQ(LeerIni("rx500pr.ini", "KiroGestion", "Falta", "x"), "x");
    EXPECT_EQ(LeerIni("", "KiroGestion", "PathSistema", "x"), "x");
    EXPECT_EQ(RutaIni(""), "");
    EXPECT_EQ(RutaIni("/tmp/otro.ini"), "/tmp/otro.ini");
    EXPECT_EQ(RutaIni("rx500pr.ini"), Ruta("RX500pr.INI"));
    // Sin el archivo, el mismo camino que el de los demás lectores de la instalación.
    QFile::remove(Ruta("RX500pr.INI"));
    EXPECT_EQ(RutaIni("Rx500PR.ini"), vb::RutaIniPrograma());
    EXPECT_EQ(PrimeraSeccionEstilos("no_existe.ini"), "");
}

TEST_F(ModUtilVexBar, BaseDeLaLineaDeComandos)
{
    struct Caso {
        const char* linea;
        const char* base;
    };
    // GDBNAME is the fallback when the command line yields no base. The third case lacks the
    // equals sign, so it ends in ENTORNO like the empty line.
    qputenv("GDBNAME", "entorno");
    const Caso casos[] = {
        {"@server=S1; @dbname=EMPRESA1; @usuario=u", "EMPRESA1"},
        {"@server=S1; @DbName = \"Empresa1\" ;x", "EMPRESA1"},
        {"@dbname EMPRESA1;", "ENTORNO"},
        {"", "ENTORNO"},
    };
    for (const Caso& c : casos) {
        vb::FijarCommand(QString::fromUtf8(c.linea));
        EXPECT_EQ(BaseContexto(), c.base) << c.linea;
    }
    // An explicit argument wins over the environment, and is trimmed and put in capitals.
    EXPECT_EQ(BaseContexto("  otra "), "OTRA");
    qunsetenv("GDBNAME");
    vb::FijarCommand(QString());
    EXPECT_EQ(BaseContexto(), "DEFAULT");
    // With both variables set, CDX_DBNAME goes before DBNAME.
    qputenv("DBNAME", "ultima");
    qputenv("CDX_DBNAME", "primera");
    EXPECT_EQ(BaseContexto(), "PRIMERA");
    EXPECT_EQ(UsuarioContexto(), "OPERADOR1");
    EXPECT_EQ(UsuarioContexto(" ana "), "ANA");
}

TEST_F(ModUtilVexBar, MapasYBusquedasSinLlamador)
{
    // Goes one step below and two above the valid range: -1, 5 and 6 give 2, while 0 to 4 give 1
    // to 5.
    for (short n = -1; n <= 6; ++n)
        EXPECT_EQ(MapearEstilo(n), (n >= 0 && n <= 4) ? n + 1 : 2) << n;
    EXPECT_EQ(NormalizeStyle(0), 2);
    EXPECT_EQ(NormalizeStyle(5), 5);
    EXPECT_EQ(AgregarBarra(" /a/b "), "/a/b/");
    EXPECT_EQ(AgregarBarra(""), "");
    EXPECT_EQ(StyleFromIniFile(Ruta("falta.ini")), 0);
    Escribir("estilos.ini", "[UtilVexBar]\r\nEstilo=4\r\nSkin=3\r\n");
    // The file holds both Estilo=4 and Skin=3, and Estilo wins. A missing file gives 0 instead.
    EXPECT_EQ(StyleFromIniFile(Ruta("estilos.ini")), 4);
    EXPECT_EQ(StyleFromUserSections(Ruta("estilos.ini")), 4);
}
