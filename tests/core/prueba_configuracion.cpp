// Configuraciones: Cfg, GrabaCfg, CfgCV, GrabaCfgCV y la caché.
#include "core/ModConfiguracion.h"
#include "lookup/Lib_ClsCons3.h"
#include "tests/database/Entorno.h"
#include "tests/database/ProveedorGrabador.h"

#include "platform/ui/InteraccionGuionada.h"

namespace {

using ui::Guion;

// Connection string for the statistics database, served by the same recorder as the main one.
// SetUp opens just the main connection, so a test that calls CfgCV or GrabaCfgCV first passes this
// string to AbrirEnGrabador together with gDBEstadistica().
QString CadenaEstadisticas()
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=grabador;Database=") + demo::kBaseEstadisticas
        + QStringLiteral(";UId=DERVOLA;Pwd=DERVOLA;");
}

// Runs the configuration functions against a recorded connection, so a test can check three
// things: the value returned, the rows left in the table (Filas) and the exact SQL sent
// (Grabador().textos).
class Configuracion : public EntornoDatos
{
protected:
    // The ASSERT makes a missing temporary directory stop the test before its body runs.
    void SetUp() override
    {
        EntornoDatos::SetUp();
        ASSERT_TRUE(m_temp.isValid());
        // Kept before the overwrite, because the environment belongs to the whole process and a
        // changed TEMP would reach the tests that follow.
        m_tempAnterior = qgetenv("TEMP");
        qputenv("TEMP", QFile::encodeName(m_temp.path())); // CVERR.LOG de la caja central
        PrepararGrabador();
        AbrirEnGrabador(gDBPrincipal());
    }
    // TEMP goes back before m_temp is destroyed with the fixture object, so the variable does not
    // name a deleted directory.
    void TearDown() override
    {
        qputenv("TEMP", m_tempAnterior);
        EntornoDatos::TearDown();
    }

    // Writes straight to the main connection without going through GrabaCfg. That is how rows get
    // states such as a NULL value or a key in a foreign group. Tests that compare recorded SQL
    // clear Grabador().textos after it.
    static void Ejecutar(const QString& sentencia) { gDBPrincipal->gCnn->Execute(sentencia); }

    // Filas de la tabla de configuraciones con esa clave: "GRUPO|VALOR|VALORAUX|PoliticaNegocio".
    static QStringList Filas(const QString& clave, DB_Dll& base = gDBPrincipal())
    {
        // The key is pasted into the SQL as it comes, so the caller doubles its quotes:
        // Filas("O''KEY") finds O'KEY. ORDER BY GRUPO fixes the order when two groups share a key,
        // which the list comparisons need.
        QStringList filas;
        ado::Recordset rs = base.gCnn->Execute(
            QStringLiteral("SELECT GRUPO, CLAVE, VALOR, VALORAUX, PoliticaNegocio FROM TA_CONFIGURACION WHERE CLAVE = '")
            + clave + QStringLiteral("' ORDER BY GRUPO"));
        while (!rs.EOF()) {
            QStringList campos;
            for (const char* c : {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}) {
                const vb::Variant v = rs.Fields[c].Value();
                // NULL gets its own mark because an empty text would look the same once joined:
                // "general||Falso" has an empty auxiliary value, "propio|<null>|Falso" has none.
                campos << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            filas << campos.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return filas;
    }

    // Keeps the recorded statements that begin with the given text, case-sensitively. With "SELECT
    // * FROM" a test sees the search made by a write, without whatever else was recorded during
    // it.
    static QStringList Consultas(const QString& comienzo)
    {
        QStringList textos;
        for (const QString& t : Grabador().textos)
            if (t.startsWith(comienzo))
                textos << t;
        return textos;
    }

private:
    QTemporaryDir m_temp;
    QByteArray m_tempAnterior;
};

TEST_F(Configuracion, CfgLeeElValorSinRecortar)
{
    // One row for each reading rule: blanks around the value, NULLs, a foreign group, an empty
    // group and a quote in the key.
    Ejecutar("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES "
             "('DATOS', 'PRUEBA_BLANCOS', '  valor  ', ' aux '), ('DATOS', 'PRUEBA_NULL', NULL, NULL), "
             "('OTRO', 'PRUEBA_GRUPO', 'de otro', 'aux otro'), ('', 'PRUEBA_VACIO', 'sin grupo', ''), "
             "('DATOS', 'O''KEY', 'comilla', '')");
    // Leaves THEME present but blank, so that the cases "theme" and " THEME" below can give
    // different results from the same row.
    Ejecutar("UPDATE TA_CONFIGURACION SET VALOR = '  ' WHERE CLAVE = 'THEME'");
    struct Caso
    {
        QString clave;
        QString grupo;
        QString valor;
        QString aux;
        QString sentencia;
    };
    // Two blanks before WHERE and a lowercase valoraux: the recorded text is compared character by
    // character, so this has to match what Cfg sends.
    const QString select = QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = ");
    // A missing row gives one blank, a NULL value gives an empty text. "DATOS", in either case,
    // adds no group filter, so PRUEBA_GRUPO is found although it is stored under OTRO; another
    // group, even an empty one, is added to the WHERE. The key is trimmed for the query, but the
    // THEME rule looks at it untrimmed: "theme" turns the blank value into "1", " THEME" returns
    // the two stored blanks. A key in brackets goes out in upper case with a differently written
    // SELECT.
    const std::vector<Caso> casos = {
        {"PRUEBA_BLANCOS", "DATOS", "  valor  ", " aux ", select + "'PRUEBA_BLANCOS'"},
        {" prueba_blancos ", "datos", "  valor  ", " aux ", select + "'prueba_blancos'"},
        {"NO_EXISTE", "DATOS", " ", "", select + "'NO_EXISTE'"},
        {"PRUEBA_NULL", "DATOS", "", "", select + "'PRUEBA_NULL'"},
        {"PRUEBA_GRUPO", "DATOS", "de otro", "aux otro", select + "'PRUEBA_GRUPO'"},
        {"PRUEBA_GRUPO", "OTRO", "de otro", "aux otro", select + "'PRUEBA_GRUPO' AND GRUPO ='OTRO'"},
        {"PRUEBA_GRUPO", "OTRA", " ", "", select + "'PRUEBA_GRUPO' AND GRUPO ='OTRA'"},
        {"PRUEBA_GRUPO", "", " ", "", select + "'PRUEBA_GRUPO' AND GRUPO =''"},
        {"PRUEBA_VACIO", "", "sin grupo", "", select + "'PRUEBA_VACIO' AND GRUPO =''"},
        {"O'Key", "DATOS", "comilla", "", select + "'O''Key'"},
        {"theme", "DATOS", "1", "", select + "'theme'"},
        {" THEME", "DATOS", "  ", "", select + "'THEME'"},
        {"[fecha desde]", "DATOS", " ", "",
         "SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WITH(NOLOCK)  WHERE CLAVE = '[FECHA DESDE]'"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE((caso.clave + "/" + caso.grupo).toStdString());
        Grabador().textos.clear();
        // A marker that no row contains: if Cfg left the auxiliary value alone for a missing or
        // NULL row, "previo" would still be here.
        QString aux = QStringLiteral("previo");
        EXPECT_EQ(Cfg(caso.clave, aux, caso.grupo), caso.valor);
        EXPECT_EQ(aux, caso.aux);
        // Comparing the whole list also proves that one call sends one query.
        EXPECT_EQ(Grabador().textos, QStringList{caso.sentencia});
    }
    EXPECT_EQ(Cfg(QStringLiteral("NOMBRE")), "DISTRIBUIDORA DEL SUR");
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_FALSE(gCacheConfiguracion); // fuera de los programas de ventas no hay caché
}

// With no row at all the default "1" still depends on the untrimmed key: "THEME" gets it, " THEME"
// gets the single blank of any missing key.
TEST_F(Configuracion, ThemeSinFilaEsUno)
{
    Ejecutar("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'THEME'");
    QString aux;
    EXPECT_EQ(Cfg(QStringLiteral("THEME"), aux), "1");
    EXPECT_EQ(Cfg(QStringLiteral(" THEME"), aux), " ");
}

TEST_F(Configuracion, CfgConLaConexionCerradaDaVacioSinTocarElAuxiliar)
{
    // The flag is lowered by hand. Cfg then answers without sending SQL, and unlike the
    // missing-row case it does not clear the auxiliary value.
    gDBPrincipal->gOpenFlag = false;
    Grabador().textos.clear();
    QString aux = QStringLiteral("previo");
    EXPECT_EQ(Cfg(QStringLiteral("NOMBRE"), aux), "");
    EXPECT_EQ(aux, "previo");
    EXPECT_TRUE(Grabador().textos.isEmpty());
}

// Cfg: sólo "Ignorar" sigue; cualquier otra respuesta, "Reintentar" incluida, sale con "".
// CfgCV: "Reintentar" repite el paso.
TEST_F(Configuracion, FallasDeLaLecturaVanALaCajaCentral)
{
    AbrirEnGrabador(gDBEstadistica(), CadenaEstadisticas());
    struct Caso
    {
        bool estadisticas;
        std::vector<int> respuestas; // las de la caja central
    };
    // Cfg takes one answer per case because whatever is chosen ends the question. CfgCV with Retry
    // needs a second answer: the repeated step fails again and asks again, so that case shows
    // three boxes, one from the opening and two from the central handler.
    const std::vector<Caso> casos = {
        {false, {ui::vbIgnore}}, {false, {ui::vbRetry}}, {false, {ui::vbAbort}},
        {true, {ui::vbIgnore}},  {true, {ui::vbRetry, ui::vbAbort}}, {true, {ui::vbAbort}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.estadisticas) + " " + std::to_string(caso.respuestas.front()));
        // A 208 failure silences later reads in the same database. Without this reset the second
        // case would return "" with no box, and its expected answers would go unused.
        ReiniciarConfiguracionParaPruebas(); // cada caso, la primera falla de una sesión
        Guion().Limpiar();
        ado::FallasGlobales().Limpiar();
        // The failure is tied to a piece of SQL text. The key appears in the WHERE, so naming the
        // key is enough to hit this read and leave others working.
        ado::FallasGlobales().FallarSentencia(QStringLiteral("PRUEBA_FALLA"), 208);
        // La apertura avisa en su propia caja y deja el recordset cerrado.
        Guion().EsperarMsgBox(ui::vbAbort).Titulo(QStringLiteral("Error"));
        const QString rutina = caso.estadisticas ? QStringLiteral("CfgCV") : QStringLiteral("Cfg");
        // Answers are queued in the order the boxes appear, so the one for the opening has to come
        // before these.
        for (int r : caso.respuestas)
            Guion().EsperarMsgBox(r);
        QString aux = QStringLiteral("previo");
        const QString valor = caso.estadisticas ? CfgCV(QStringLiteral("PRUEBA_FALLA"), aux)
                                                : Cfg(QStringLiteral("PRUEBA_FALLA"), aux);
        EXPECT_EQ(valor, "");
        EXPECT_EQ(aux, "previo");
        // An ASSERT, since a wrong count would make the title check below look at the wrong boxes.
        ASSERT_EQ(Guion().Cajas().size(), caso.respuestas.size() + 1);
        // Starts at 1: box 0 is the one from the opening, titled "Error" and without the routine
        // name.
        for (size_t i = 1; i < Guion().Cajas().size(); ++i)
            EXPECT_TRUE(Guion().Cajas()[i].tituloMostrado.contains(QStringLiteral("- ") + rutina + " Aviso al operador"))
                << Guion().Cajas()[i].tituloMostrado.toStdString();
    }
}

// Después de una lectura que falló por la forma de la tabla (no existe, le falta una columna,
// su clave no se compara con un texto: declarada fecha o número), las demás de la sesión en esa
// base dan "" sin consultar ni preguntar; la otra base sigue preguntando su primera vez.
TEST_F(Configuracion, TrasUnaLecturaFallidaNoSePreguntaMas)
{
    AbrirEnGrabador(gDBEstadistica(), CadenaEstadisticas());
    QString aux = QStringLiteral("previo");
    // SQL Server error numbers: 208 is an unknown table, 207 an unknown column, 241 a text that
    // does not convert to a date and 245 one that does not convert to a number.
    for (const long nativo : {208L, 207L, 241L, 245L}) {
        SCOPED_TRACE(nativo);
        // Makes this number the first failure of a session again; otherwise the silence left by
        // the previous one would hide the two boxes expected here.
        ReiniciarConfiguracionParaPruebas();
        Guion().Limpiar();
        ado::FallasGlobales().Limpiar();
        ado::FallasGlobales().FallarSentencia(QStringLiteral("PRUEBA_FALLA"), nativo);
        Guion().EsperarMsgBox(ui::vbAbort).Titulo(QStringLiteral("Error"));
        Guion().EsperarMsgBox(ui::vbAbort);
        EXPECT_EQ(Cfg(QStringLiteral("PRUEBA_FALLA"), aux), "");
        ASSERT_EQ(Guion().Cajas().size(), 2u);

        Grabador().textos.clear();
        // NOMBRE and THEME do not contain the failing text, so their queries would succeed if they
        // were sent. Getting "" for them shows that the read was skipped, and for THEME that not
        // even the default "1" applies.
        for (const char* clave : {"PRUEBA_FALLA", "NOMBRE", "THEME"}) {
            SCOPED_TRACE(clave);
            EXPECT_EQ(Cfg(QString::fromLatin1(clave), aux), "");
            EXPECT_EQ(aux, "previo");
        }
        EXPECT_TRUE(Grabador().textos.isEmpty());
        EXPECT_EQ(Guion().Cajas().size(), 2u);
    }

    // Estadísticas: su primera falla pregunta, las lecturas siguientes tampoco.
    ado::FallasGlobales().Limpiar();
    // The main database is still silenced by the last turn of the loop, yet this read returns its
    // value: the state is kept separately for each database.
    EXPECT_EQ(CfgCV(QStringLiteral("TimeOut"), aux), "30");
    ado::FallasGlobales().FallarSentencia(QStringLiteral("PRUEBA_FALLA"), 207);
    Guion().EsperarMsgBox(ui::vbAbort).Titulo(QStringLiteral("Error"));
    Guion().EsperarMsgBox(ui::vbAbort);
    EXPECT_EQ(CfgCV(QStringLiteral("PRUEBA_FALLA"), aux), "");
    // Two boxes remain from the last turn of the loop, plus the two of this failure.
    EXPECT_EQ(Guion().Cajas().size(), 4u);
    // The same key gave "30" a few lines above; now it gives "" and no new box.
    EXPECT_EQ(CfgCV(QStringLiteral("TimeOut"), aux), "");
    EXPECT_EQ(Guion().Cajas().size(), 4u);
}

// Una falla que no es de la tabla (aquí, una división por cero) no apaga las lecturas siguientes.
TEST_F(Configuracion, OtraFallaNoApagaLasLecturasSiguientes)
{
    ado::FallasGlobales().FallarSentencia(QStringLiteral("PRUEBA_FALLA"), 8134);
    Guion().EsperarMsgBox(ui::vbAbort).Titulo(QStringLiteral("Error"));
    Guion().EsperarMsgBox(ui::vbAbort);
    QString aux;
    EXPECT_EQ(Cfg(QStringLiteral("PRUEBA_FALLA"), aux), "");
    ASSERT_EQ(Guion().Cajas().size(), 2u);
    // Removes the simulated failure but does not reset the configuration state, so the write and
    // read below would show it if reads had been switched off.
    ado::FallasGlobales().Limpiar();
    Grabador().textos.clear();
    EXPECT_TRUE(GrabaCfg(QStringLiteral("x"), vb::Variant(QStringLiteral("12")), QString(), true));
    EXPECT_EQ(Cfg(QStringLiteral("x"), aux), "12");
    EXPECT_EQ(Guion().Cajas().size(), 2u);
}

TEST_F(Configuracion, GrabaCfgAgregaCambiaYBorra)
{
    const QString select = QStringLiteral("SELECT * FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = ");
    Grabador().textos.clear();
    // Blanks around the value and the auxiliary value are cut by default, and the key is stored in
    // upper case. The search still uses the key as given, 'x', so finding the row again relies on
    // a comparison that ignores case.
    EXPECT_TRUE(GrabaCfg(QStringLiteral("x"), vb::Variant(QStringLiteral(" 12 ")), QStringLiteral(" aux "), true));
    EXPECT_EQ(Consultas("SELECT * FROM"), QStringList{select + "'x'"});
    EXPECT_EQ(Filas("X"), QStringList{"DATOS|X|12|aux|Verdadero"});

    // La misma clave en mayúsculas cambia la fila; un número se guarda como texto y un
    // auxiliar vacío conserva el guardado.
    EXPECT_TRUE(GrabaCfg(QStringLiteral("X"), vb::Variant(16774118)));
    // The flag was left out of this call, so PoliticaNegocio went back to Falso; unlike the
    // auxiliary value, it is not preserved.
    EXPECT_EQ(Filas("X"), QStringList{"DATOS|X|16774118|aux|Falso"});

    // Sin recortar.
    EXPECT_TRUE(GrabaCfg(QStringLiteral("X"), vb::Variant(QStringLiteral(" 12 ")), QStringLiteral(" b "), false,
                         QStringLiteral("DATOS"), false));
    // The last argument, false, turns off trimming for both texts.
    EXPECT_EQ(Filas("X"), QStringList{"DATOS|X| 12 | b |Falso"});

    // Una clave con blancos alrededor se busca como se guarda: no duplica la fila.
    EXPECT_TRUE(GrabaCfg(QStringLiteral("  x "), vb::Variant(QStringLiteral("7"))));
    // The value is new but " b " keeps its blanks: trimming applies to what arrives, not to an
    // auxiliary value already stored.
    EXPECT_EQ(Filas("X"), QStringList{"DATOS|X|7| b |Falso"});

    // Una comilla en la clave.
    EXPECT_TRUE(GrabaCfg(QStringLiteral("O'Key"), vb::Variant(QStringLiteral("1"))));
    // The second write must find the row of the first; if the quote were handled differently when
    // searching and when storing, two rows would appear.
    EXPECT_TRUE(GrabaCfg(QStringLiteral("O'Key"), vb::Variant(QStringLiteral("2"))));
    EXPECT_EQ(Filas("O''KEY"), QStringList{"DATOS|O'KEY|2|<null>|Falso"});

    // Borrar.
    EXPECT_TRUE(GrabaCfg(QStringLiteral("x"), vb::Variant(), QString(), false, QStringLiteral("DATOS"), true, true));
    EXPECT_TRUE(Filas("X").isEmpty());
    // Deleting a key that is no longer there also returns true, and does not add a row.
    EXPECT_TRUE(GrabaCfg(QStringLiteral("x"), vb::Variant(), QString(), false, QStringLiteral("DATOS"), true, true));
    EXPECT_TRUE(Filas("X").isEmpty());
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Configuracion, GrabaCfgEnOtroGrupoBuscaPorClaveYGrupo)
{
    Ejecutar("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'COMPARTIDA', 'general', '')");
    Grabador().textos.clear();
    // A group other than "DATOS" goes into the search, so the general row does not match and a
    // second row is added. The key is stored in upper case, but the group keeps its spelling,
    // "Otro".
    EXPECT_TRUE(GrabaCfg(QStringLiteral("Compartida"), vb::Variant(QStringLiteral("propio")), QString(), false,
                         QStringLiteral("Otro")));
    EXPECT_EQ(Consultas("SELECT * FROM"),
              QStringList{"SELECT * FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'Compartida' AND GRUPO = 'Otro'"});
    EXPECT_EQ(Filas("COMPARTIDA"), (QStringList{"DATOS|COMPARTIDA|general||Falso", "Otro|COMPARTIDA|propio|<null>|Falso"}));
}

// Con "DATOS" la búsqueda es sólo por clave: la fila de otro grupo no se pasa a "DATOS".
TEST_F(Configuracion, GrabaCfgNoMueveLaFilaDeOtroGrupoADatos)
{
    // The only row with this key belongs to OTRO. A write for "DATOS" finds it by key and must
    // still add its own row instead of changing this one.
    Ejecutar("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('OTRO', 'COMPARTIDA', 'de otro', 'x')");
    EXPECT_TRUE(GrabaCfg(QStringLiteral("COMPARTIDA"), vb::Variant(QStringLiteral("general"))));
    EXPECT_EQ(Filas("COMPARTIDA"), (QStringList{"DATOS|COMPARTIDA|general|<null>|Falso", "OTRO|COMPARTIDA|de otro|x|Falso"}));
    // Una segunda escritura cambia la fila de "DATOS".
    EXPECT_TRUE(GrabaCfg(QStringLiteral("COMPARTIDA"), vb::Variant(QStringLiteral("otra vez"))));
    EXPECT_EQ(Filas("COMPARTIDA"), (QStringList{"DATOS|COMPARTIDA|otra vez|<null>|Falso", "OTRO|COMPARTIDA|de otro|x|Falso"}));
    // Y borrar con "DATOS" no borra la del otro grupo.
    EXPECT_TRUE(GrabaCfg(QStringLiteral("COMPARTIDA"), vb::Variant(), QString(), false, QStringLiteral("DATOS"), true, true));
    EXPECT_EQ(Filas("COMPARTIDA"), QStringList{"OTRO|COMPARTIDA|de otro|x|Falso"});
}

TEST_F(Configuracion, GrabaCfgQueFallaNoEscribeYDevuelveFalso)
{
    // The text includes with(nolock), which the query of Filas lacks. The search in GrabaCfg
    // fails, while Filas can still check the table afterwards.
    ado::FallasGlobales().FallarSentencia(QStringLiteral("with(nolock)  WHERE CLAVE = 'NUEVA'"), 208);
    Guion().EsperarMsgBox(ui::vbAbort).Titulo(QStringLiteral("Error")); // la caja de la apertura
    EXPECT_FALSE(GrabaCfg(QStringLiteral("NUEVA"), vb::Variant(QStringLiteral("1"))));
    EXPECT_TRUE(Filas("NUEVA").isEmpty());
    // A failed write shows the box of the opening and nothing more; a failed read also asks
    // through the central handler.
    EXPECT_EQ(Guion().Cajas().size(), 1u);
}

TEST_F(Configuracion, CfgCVYGrabaCfgCVEnLaBaseDeEstadisticas)
{
    AbrirEnGrabador(gDBEstadistica(), CadenaEstadisticas());
    Grabador().textos.clear();
    QString aux = QStringLiteral("previo");
    // The key is trimmed for the query and no group is added, so TimeOut is found although its row
    // belongs to BaseDeDatos.
    EXPECT_EQ(CfgCV(QStringLiteral(" TimeOut "), aux), "30");
    EXPECT_EQ(aux, "");
    EXPECT_EQ(CfgCV(QStringLiteral("grServer"), aux), " ");
    EXPECT_EQ(Grabador().textos,
              (QStringList{"SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'TimeOut'",
                           "SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'grServer'"}));

    Grabador().textos.clear();
    EXPECT_TRUE(GrabaCfgCV(QStringLiteral("grServer"), vb::Variant(QStringLiteral(" SRV ")), QStringLiteral(" aux "),
                           false, QStringLiteral("DATOS"), false));
    EXPECT_EQ(Consultas("SELECT * FROM"),
              QStringList{"SELECT * FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'grServer'"});
    // With trimming turned off GrabaCfgCV keeps the blanks of the value but still cuts the
    // auxiliary one: " SRV " stays and " aux " becomes "aux". GrabaCfg keeps both.
    EXPECT_EQ(Filas("GRSERVER", gDBEstadistica()), QStringList{"DATOS|GRSERVER| SRV |aux|Falso"});
    EXPECT_TRUE(Filas("GRSERVER").isEmpty()); // nada en la base principal
    EXPECT_EQ(CfgCV(QStringLiteral("grserver"), aux), " SRV ");
    EXPECT_EQ(aux, "aux");

    // Cambia la fila de su grupo.
    EXPECT_TRUE(GrabaCfgCV(QStringLiteral("TimeOut"), vb::Variant(0), QString(), false, QStringLiteral("BaseDeDatos")));
    // One row in the result means the existing one was changed. The number 0 is stored as the text
    // "0".
    EXPECT_EQ(Filas("TIMEOUT", gDBEstadistica()), QStringList{"BaseDeDatos|TIMEOUT|0||Falso"});
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Configuracion, CacheDeConfiguraciones)
{
    EXPECT_FALSE(EsProgramaVentas());
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    // The cache key is table, group and key joined by bars, with the key trimmed and all in upper
    // case. That is why "cfondo" in "Datos" below finds what was stored as "CFondo" in "DATOS".
    EXPECT_EQ(CfgClaveCache(QStringLiteral(" CFondo "), QStringLiteral("datos")), "TA_CONFIGURACION|DATOS|CFONDO");

    QString valor = QStringLiteral("v");
    QString aux = QStringLiteral("a");
    // A miss returns false and does not touch the output, so the caller's own value survives.
    EXPECT_FALSE(CfgCacheLeer(QStringLiteral("CFondo"), valor, aux, QStringLiteral("DATOS")));
    EXPECT_EQ(valor, "v");
    CfgCacheGuardar(QStringLiteral("CFondo"), QStringLiteral("123"), QStringLiteral("x"), QStringLiteral("DATOS"));
    CfgCacheGuardar(QStringLiteral("CLetra"), QStringLiteral("0"), QString(), QStringLiteral("DATOS"));
    EXPECT_TRUE(CfgCacheLeer(QStringLiteral("cfondo"), valor, aux, QStringLiteral("Datos")));
    EXPECT_EQ(valor, "123");
    EXPECT_EQ(aux, "x");

    CfgCacheQuitar(QStringLiteral("CFondo"), QStringLiteral("DATOS"));
    EXPECT_FALSE(CfgCacheLeer(QStringLiteral("CFondo"), valor, aux, QStringLiteral("DATOS")));
    // Removing one key leaves the others of its group in place.
    EXPECT_TRUE(CfgCacheLeer(QStringLiteral("CLetra"), valor, aux, QStringLiteral("DATOS")));

    gCacheConfiguracionCargada = true;
    // A blank key means the whole cache: it is emptied and the loaded flag is lowered, but the
    // object itself stays, as the checks below show.
    CfgCacheQuitar(QStringLiteral("  "), QStringLiteral("DATOS"));
    EXPECT_FALSE(CfgCacheLeer(QStringLiteral("CLetra"), valor, aux, QStringLiteral("DATOS")));
    EXPECT_FALSE(gCacheConfiguracionCargada);
    ASSERT_TRUE(gCacheConfiguracion);
    EXPECT_TRUE(gCacheConfiguracion->isEmpty());

    // La precarga sólo corre en los programas de ventas.
    Grabador().textos.clear();
    // EsProgramaVentas() is false here, so not even a true argument makes it query.
    CfgCachePrecargarConfiguracion(true);
    EXPECT_TRUE(Grabador().textos.isEmpty());
}

TEST_F(Configuracion, ElObjetoDeConsultasLeeConCfg)
{
    // Done before UsaConsultaLike is called, so the "SI" it must read as true is already in the
    // table.
    Ejecutar("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'USACONSULTALIKE'");
    EXPECT_TRUE(gClsCons->UsaConsultaLike());
    EXPECT_EQ(gClsCons->MuestraStock, "SI");
    EXPECT_EQ(gClsCons->StkNivel3.toString(), "255");
}

} // namespace
