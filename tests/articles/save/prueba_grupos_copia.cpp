// Copia de los cambios de la base principal a las bases del grupo: alta, cambio y baja en cada
// base activa de V_TA_TPV y en la base del grupo, con las fallas avisadas y anotadas.
#include "tests/database/Entorno.h"
#include "tests/database/ProveedorGrabador.h"

#include "articles/save/ModGruposEmp.h"
#include "core/ModConfiguracion.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/Conversiones.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <gtest/gtest.h>

using ui::Guion;

namespace {

// Tests how a change in the main database is copied to the branches listed in V_TA_TPV and to the
// group database. Each test prepares the bases and a source row, scripts the expected dialogs in
// Guion, and calls ActualizaGEmpresas, mostly through Copiar. It then checks the statements
// recorded by Grabador(), the rows in the target databases and the notes in AUX_ERR. Recorded
// texts and scripted dialogs accumulate, so tests that copy more than once clear the recorder
// between steps.
const QString kSuc1 = QStringLiteral("DERVOLA_SUC1");
const QString kSuc2 = QStringLiteral("DERVOLA_SUC2"); // activa, sin archivo
const QString kSuc3 = QStringLiteral("DERVOLA_SUC3"); // exceptúa los precios
const QString kGrupo = QStringLiteral("DERVOLA_GRUPO");

// Un código de artículo como lo pasan los guardados: alineado a 25 y entre comillas.
QString Literal(const QString& codigo)
{
    // The code is padded before the quotes are added, and a quote inside it is not doubled, so
    // callers must pass codes without one.
    return QLatin1Char('\'') + codigo.rightJustified(25) + QLatin1Char('\'');
}

// Gives the tests several target databases, a server that records the statements sent to it, and
// helpers that read any of the databases directly.
class EntornoCopia : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        // DERVOLA_SUC2 is left out on purpose: a branch configured with it has no database file to
        // open and so plays the unreachable one.
        for (const QString& base : {kSuc1, kSuc3, kGrupo}) {
            QString error;
            ASSERT_TRUE(demo::ConstruirBaseDemo(demo::ArchivoBase(Programa(), base), &error)) << error.toStdString();
        }
        PrepararGrabador();
        AbrirPrincipal();
    }

    void TearDown() override
    {
        // The group connection and the list of bases are globals that outlive a test, so they are
        // released here or the next test would start with them.
        gDBGrupo.LiberarParaPruebas();
        gRsBases.LiberarParaPruebas();
        EntornoDatos::TearDown();
    }

    // Las bases del grupo por el servidor que anota cada texto: sucursales 1 (alcanzable),
    // 2 (sin archivo) y 3 (exceptúa los precios), y la base del grupo.
    void UsarBasesDePrueba(bool conBaseFaltante = true)
    {
        // The demonstration's own branches are removed first, so the counts in the tests depend
        // just on the five rows below.
        Ejecutar(QStringLiteral("DELETE FROM V_TA_TPV"));
        // Branches 4 (BAJA) and 5 (INTERNET) point to DERVOLA_SUC1, so copying to them would show
        // as repeated statements. Branch 2 is active and starts as connected when conBaseFaltante
        // is true, which lets a test see the mark fall to 0; otherwise it is closed. The null
        // exception of branch 1 counts as no exception.
        Ejecutar(QStringLiteral(
            "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA, CONECTADO, "
            "OL_ExceptoArticulos, OL_ExceptoPrecios, OL_ExceptoCuentas, OL_ExceptoTablas) VALUES "
            "('   1', 'SUCURSAL NORTE', 'grabador', 'DERVOLA_SUC1', 0, 0, 0, 0, NULL, 0, 0), "
            "('   2', 'SUCURSAL OESTE', 'grabador:1433', 'DERVOLA_SUC2', 0, %1, %2, 0, 0, 0, 0), "
            "('   3', 'SUCURSAL SUR', 'grabador', 'DERVOLA_SUC3', 0, 0, 0, 0, 1, 0, 0), "
            "('   4', 'SUCURSAL CERRADA', 'grabador', 'DERVOLA_SUC1', 0, 1, 0, 0, 0, 0, 0), "
            "('   5', 'TIENDA EN LINEA', 'grabador', 'DERVOLA_SUC1', 1, 0, 0, 0, 0, 0, 0)")
                     .arg(conBaseFaltante ? 0 : 1)
                     .arg(conBaseFaltante ? 1 : 0));
        // The group database is not a row of V_TA_TPV; it comes from these two settings.
        Fijar(QStringLiteral("GRP_Server"), QStringLiteral("grabador"));
        Fijar(QStringLiteral("GRP_Base"), kGrupo);
    }

    static void Ejecutar(const QString& sentencia) { Cnn().Execute(sentencia); }

    static void Fijar(const QString& clave, const QString& valor, const QString& valorAux = {})
    {
        // The delete before the insert leaves one row per key, whether or not the demonstration
        // already had it.
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', '%1', '%2', '%3')")
                     .arg(clave, valor, valorAux));
    }

    // Primer valor de la consulta en la base dada, como texto ("<ninguna>" sin filas).
    static QString Leer(const QString& base, const QString& sentencia)
    {
        // A separate connection on the sqlite server is used instead of grabador, so these reads
        // do not appear among the recorded texts that the tests compare.
        ado::Connection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=%1;").arg(base));
        ado::Recordset rs = cn.Execute(sentencia);
        const QString valor = rs.EOF() ? QStringLiteral("<ninguna>") : vb::CStr(gUtil->ValorNoNulo(rs.Fields[0].Value()));
        cn.Close();
        return valor;
    }

    // Returns the recorded statements that begin with the given word, in the order they were sent,
    // so one call can check both their number and their text.
    static QStringList Textos(const QString& comienzo)
    {
        QStringList textos;
        for (const QString& t : Grabador().textos)
            if (t.startsWith(comienzo, Qt::CaseInsensitive))
                textos << t;
        return textos;
    }

    // The row goes into the main database alone, as the source for a later copy. The description
    // is pasted into the SQL as it stands, so its quotes must arrive doubled. The text 'null'
    // checks that a word is not mistaken for a missing value.
    static void NuevoArticulo(const QString& codigo, const QString& descripcion = QStringLiteral("O''Brien"))
    {
        Ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, DescripcionAdicional, Costo, "
                                "fhalta, Pesable, OBSERVACIONES, TRANSMISION) VALUES (%1, '%2', 'null', 150.5, "
                                "'2026-03-15 10:30:00', 1, 'nota', '2026-03-16 00:00:00')")
                     .arg(Literal(codigo), descripcion));
    }

    static void Copiar(const QString& tabla, long operacion, const QString& valor1, const QString& valor2 = {},
                       const QString& valor3 = {}, const QString& condicion = {})
    {
        // ActualizaGEmpresas takes the table name by reference and may change it, so it works on a
        // local copy. As the tests show, operation 1 is a change, 2 inserts or updates depending
        // on the target row, 3 deletes and 4 writes nothing.
        QString t = tabla;
        ActualizaGEmpresas(t, operacion, valor1, valor2, valor3, {}, {}, {}, condicion, {}, false);
    }

    // Scripts the warning for the unreachable branch 2. Each expectation serves one dialog, so
    // this is called again before every copy made while that branch is active.
    static void EsperarBaseFaltante()
    {
        Guion()
            .EsperarMsgBox(ui::vbOK)
            .Texto(QStringLiteral("No se pudo conectar al Punto de ventas SUCURSAL OESTE"))
            .Titulo(QStringLiteral("Aviso al operador"))
            .Estilo(ui::vbInformation | ui::vbOKOnly);
    }

    static QString Articulo(const QString& base, const QString& codigo, const char* columna = "Descripcion")
    {
        return Leer(base, QStringLiteral("SELECT %1 FROM V_MA_ARTICULOS WHERE IdArticulo = %2")
                              .arg(QString::fromLatin1(columna), Literal(codigo)));
    }
};

// Las columnas de V_MA_ARTICULOS que lleva un alta: todas menos ID, IMAGEN, TRANSMISION,
// RECEPCION, OBSERVACIONES e IMAGE.
const char* const kColumnasAlta =
    "IdArticulo,DesdeTrigger,CodigoBarra,CODIGOBARRADUN,UD_TTE,CODIGOBARRA1,UMCB1,CODIGOBARRA2,UMCB2,CODIGOBARRA3,"
    "UMCB3,CODIGOBARRA4,UMCB4,Descripcion,DescripcionAdicional,IdUnidad,idTipo,idRubro,IdFamilia,UsaSerie,UsaLote,"
    "Exento,Suspendido,Pesable,fhultimocosto,fhalta,Costo,Precio1,Precio2,Precio3,Precio4,Precio5,Precio6,Precio7,"
    "Precio8,Precio9,TasaIVA,PuntoPedido,CuentaProveedor,CodigoArtProveedor,RutaImagen";

// Follows one article through three copies: an insert where it is missing, an update with the
// changed columns, and a copy that finds nothing different to write.
TEST_F(EntornoCopia, AltaCambioYNadaEnCadaBaseAlcanzable)
{
    UsarBasesDePrueba();
    NuevoArticulo(QStringLiteral("9001"));

    // The dialog has to be scripted before the copy, because the copy shows it while it runs.
    EsperarBaseFaltante();
    Copiar(QStringLiteral("V_MA_ARTICULOS"), 2, Literal(QStringLiteral("9001")));
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();

    // The expected text fixes the formats: missing values as Null without quotes, the date in ISO
    // form, 150.5 with a point, and the quote doubled again although the source stores it single.
    const QString alta = QStringLiteral("INSERT INTO V_MA_ARTICULOS(") + QString::fromLatin1(kColumnasAlta)
                         + QStringLiteral(")  VALUES (") + Literal(QStringLiteral("9001"))
                         + QStringLiteral(",0,Null,Null,Null,Null,Null,Null,Null,Null,Null,Null,Null,'O''Brien',"
                                          "'null',Null,Null,Null,Null,0,0,0,0,1,Null,'2026-03-15T10:30:00',150.5,"
                                          "0,0,0,0,0,0,0,0,0,21,0,Null,Null,Null)");
    // Sucursal 1, sucursal 3 (sólo exceptúa precios) y base del grupo.
    EXPECT_EQ(Textos(QStringLiteral("INSERT")), QStringList({alta, alta, alta}));
    for (const QString& base : {kSuc1, kSuc3, kGrupo}) {
        SCOPED_TRACE(base.toStdString());
        EXPECT_EQ(Articulo(base, QStringLiteral("9001")), QStringLiteral("O'Brien"));
        // The word 'null' must arrive as text, not as a missing value.
        EXPECT_EQ(Articulo(base, QStringLiteral("9001"), "DescripcionAdicional"), QStringLiteral("null"));
        // The value is read back through CStr, which writes the decimal comma; in the recorded SQL
        // it has a point.
        EXPECT_EQ(Articulo(base, QStringLiteral("9001"), "Costo"), QStringLiteral("150,5"));
        EXPECT_EQ(Articulo(base, QStringLiteral("9001"), "fhalta"), QStringLiteral("15/03/2026 10:30:00"));
        // Both columns have a value in the source row, so two dashes show that the insert left
        // them out.
        EXPECT_EQ(Articulo(base, QStringLiteral("9001"), "ISNULL(OBSERVACIONES, '-') + ISNULL(TRANSMISION, '-')"),
                  QStringLiteral("--"));
    }
    // La base que falta queda anotada en V_TA_TPV y en AUX_ERR; las demás, conectadas.
    EXPECT_EQ(Leer(demo::kBasePrincipal, QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE CODIGO = '   2' AND "
                                                        "CONECTADO = 0 AND ULTIMA_DETECCION IS NOT NULL")),
              QStringLiteral("1"));
    // Two are connected, branches 1 and 3. Branch 2 began with the mark set and lost it when its
    // database could not be opened.
    EXPECT_EQ(Leer(demo::kBasePrincipal, QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE CONECTADO = 1")),
              QStringLiteral("2"));
    // The note keeps the SELECT that identifies the source row, so it says which change the branch
    // has missed.
    EXPECT_EQ(Leer(demo::kBasePrincipal, QStringLiteral("SELECT sql + ' | ' + RTRIM(Descripcion) FROM AUX_ERR WHERE Proceso LIKE '%/grabador/DERVOLA_SUC2'")),
              QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Literal(QStringLiteral("9001"))
                  + QStringLiteral(" | No se pudo conectar al Punto de ventas SUCURSAL OESTE"));

    // Cambio: sólo las columnas cambiadas, números con punto y comillas dobladas.
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = 'MESA O''BRIEN', Costo = 99.25, "
                            "OBSERVACIONES = 'otra', DescripcionAdicional = 'otra' WHERE IdArticulo = %1")
                 .arg(Literal(QStringLiteral("9001"))));
    // The recorder still holds the three inserts from the first copy; without clearing it, the
    // check for no INSERT below would fail.
    Grabador().textos.clear();
    EsperarBaseFaltante();
    Copiar(QStringLiteral("V_MA_ARTICULOS"), 1, Literal(QStringLiteral("9001")));
    // TRANSMISION no va en el alta: el primer cambio la lleva.
    const QString cambio = QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion='MESA O''BRIEN'  , Costo=99.25  , "
                                          "TRANSMISION='2026-03-16T00:00:00'   WHERE IDARTICULO = ")
                           + Literal(QStringLiteral("9001"));
    // OBSERVACIONES and DescripcionAdicional were changed in the source as well, but they are not
    // part of the expected UPDATE.
    EXPECT_EQ(Textos(QStringLiteral("UPDATE")), QStringList({cambio, cambio, cambio}));
    EXPECT_TRUE(Textos(QStringLiteral("INSERT")).isEmpty());
    EXPECT_EQ(Articulo(kGrupo, QStringLiteral("9001"), "Costo"), QStringLiteral("99,25"));

    // Sin cambios: nada que escribir (las mayúsculas no cuentan).
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = 'mesa o''brien' WHERE IdArticulo = %1")
                 .arg(Literal(QStringLiteral("9001"))));
    Grabador().textos.clear();
    EsperarBaseFaltante();
    // Operation 2 finds the row in every reachable database and compares it, ignoring case. The
    // unreachable branch still warns, since it is tried before anything can be compared.
    Copiar(QStringLiteral("V_MA_ARTICULOS"), 2, Literal(QStringLiteral("9001")));
    EXPECT_TRUE(Textos(QStringLiteral("UPDATE")).isEmpty());
    EXPECT_TRUE(Textos(QStringLiteral("INSERT")).isEmpty());
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
}

// A rejection in one database must not stop the copy to the others, and the configured SQL login
// must not show up in dialogs or in the error table.
TEST_F(EntornoCopia, SentenciaRechazadaSoloFaltaEnSuBaseYNoMuestraElInicioDeSesion)
{
    UsarBasesDePrueba();
    const QString ini = QDir(Programa()).filePath(QStringLiteral("RX500pr.INI"));
    // Each database gets its own login entry in the INI file, with the password stored in encoded
    // form.
    for (const QString& base : {kSuc1, kSuc3, kGrupo}) {
        vb::GrabarIni(ini, QStringLiteral("LoginSQL"), base + QStringLiteral("_Usuario"), QStringLiteral("usuario_sql_reservado"));
        vb::GrabarIni(ini, QStringLiteral("LoginSQL"), base + QStringLiteral("_Clave"),
                      kirovex2::Funciones().CodificarClave(QStringLiteral("clave-sql-reservada")), true);
    }
    NuevoArticulo(QStringLiteral("9002"));
    // Article 1 already exists in the targets, so copying it gives an UPDATE; with one column
    // different, the statement recorded in AUX_ERR stays short and predictable.
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET Costo = 10.5 WHERE IdArticulo = %1").arg(Literal(QStringLiteral("1"))));

    // La primera base que recibe cada sentencia (la sucursal 1) la rechaza.
    ado::FallasGlobales().FallarSentencia(QStringLiteral("INSERT INTO V_MA_ARTICULOS"), 2627,
                                         QStringLiteral("Clave duplicada en la sucursal"), 1);
    ado::FallasGlobales().FallarSentencia(QStringLiteral("UPDATE V_MA_ARTICULOS"), 50000,
                                         QStringLiteral("El disparador rechazó el cambio"), 1);
    // A rejected insert and a rejected update are reported by different dialogs. In both copies
    // the warning for branch 2 follows, because the branches are handled in order.
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("Error en base de datos Clave duplicada en la sucursal"))
        .Titulo(QStringLiteral("Atencion"))
        .Estilo(ui::vbInformation | ui::vbOKOnly);
    EsperarBaseFaltante();
    Copiar(QStringLiteral("V_MA_ARTICULOS"), 2, Literal(QStringLiteral("9002")));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("El disparador rechazó el cambio\r\nNo se pudo actualizar la base de datos DERVOLA_SUC1 "
                              "Server: grabador"))
        .Titulo(QStringLiteral("Atención"))
        .Estilo(ui::vbCritical | ui::vbOKOnly);
    EsperarBaseFaltante();
    Copiar(QStringLiteral("V_MA_ARTICULOS"), 2, Literal(QStringLiteral("1")));
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();

    // Branch 1 keeps its earlier state: the new article is missing and article 1 still costs 900.
    EXPECT_EQ(Articulo(kSuc1, QStringLiteral("9002")), QStringLiteral("<ninguna>"));
    EXPECT_EQ(Articulo(kSuc1, QStringLiteral("1"), "Costo"), QStringLiteral("900"));
    for (const QString& base : {kSuc3, kGrupo}) {
        EXPECT_EQ(Articulo(base, QStringLiteral("9002")), QStringLiteral("O'Brien")) << base.toStdString();
        EXPECT_EQ(Articulo(base, QStringLiteral("1"), "Costo"), QStringLiteral("10,5")) << base.toStdString();
    }

    // Cada rechazo con su sentencia, su número y su base en AUX_ERR.
    const QString filas = QStringLiteral("SELECT CAST(Error AS VARCHAR(10)) + ' ' + Proceso + ' ' + sql FROM AUX_ERR "
                                         "WHERE Proceso LIKE '%/DERVOLA_SUC1' AND sql LIKE '%1%'");
    const QString exe = vb::App::EXEName();
    // The row joins the error number, the process (program, server and database) and the full
    // statement, compared with the text the recorder saw first.
    EXPECT_EQ(Leer(demo::kBasePrincipal, filas.arg(QStringLiteral("INSERT"))),
              QStringLiteral("2627 ") + exe + QStringLiteral("/grabador/DERVOLA_SUC1 ") + Textos(QStringLiteral("INSERT")).first());
    EXPECT_EQ(Leer(demo::kBasePrincipal, filas.arg(QStringLiteral("UPDATE"))),
              QStringLiteral("50000 ") + exe + QStringLiteral("/grabador/DERVOLA_SUC1 UPDATE V_MA_ARTICULOS SET Costo=10.5   WHERE IDARTICULO = ")
                  + Literal(QStringLiteral("1")));

    // El inicio de sesión se usó y no aparece en ninguna caja ni fila de AUX_ERR.
    EXPECT_EQ(gDBGrupo->gUsuario, QStringLiteral("usuario_sql_reservado"));
    // Dialog texts, titles and four columns of AUX_ERR are gathered into one string, so a leak in
    // any of them is found by the same searches.
    QStringList vistos;
    for (const auto& caja : Guion().Cajas())
        vistos << caja.texto << caja.titulo;
    ado::Recordset rs = Cnn().Execute(QStringLiteral("SELECT Proceso, Descripcion, sql, Usuario FROM AUX_ERR"));
    for (; !rs.EOF(); rs.MoveNext())
        for (int i = 0; i < 4; ++i)
            vistos << vb::CStr(gUtil->ValorNoNulo(rs.Fields[i].Value()));
    const QString todo = vistos.join(QLatin1Char('\n'));
    EXPECT_FALSE(todo.contains(QStringLiteral("usuario_sql_reservado"), Qt::CaseInsensitive));
    EXPECT_FALSE(todo.contains(QStringLiteral("clave-sql-reservada"), Qt::CaseInsensitive));
    // The encoded password is searched for too, since showing it would also expose the login.
    EXPECT_FALSE(todo.contains(kirovex2::Funciones().CodificarClave(QStringLiteral("clave-sql-reservada"))));
}

// Which databases receive a change depends on the table: branches may opt out of articles, prices,
// accounts or other tables, and the group database takes the tables named in GRP_Tablas.
TEST_F(EntornoCopia, CadaTablaVaALasBasesDeSuFamilia)
{
    UsarBasesDePrueba(false);
    // TA_CONFIGURACION is missing from this list, so its row must not reach the group database.
    Fijar(QStringLiteral("GRP_Tablas"), QString(), QStringLiteral("|V_MA_ARTICULOS|V_MA_PRECIOS|MV_ASIENTOS|"));
    // Branch 3 now opts out of all four groups of tables, yet the configuration row is still
    // expected there.
    Ejecutar(QStringLiteral("UPDATE V_TA_TPV SET OL_ExceptoArticulos = 1, OL_ExceptoCuentas = 1, OL_ExceptoTablas = 1 "
                            "WHERE CODIGO = '   3'"));
    Ejecutar(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, IdArticulo, TIPOLISTA, NOMBRE, Precio) VALUES "
                            "('  99', '                        1', 'V', 'LISTA NUEVA', 12.5)"));
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'PRUEBA_COPIA', 'X')"));
    Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, CUENTA, IMPORTE) "
                            "VALUES (2026, 3, 9001, 1, '1.1.1.01', 10)"));

    // lectura is run in each database and compared with suc1, suc3 and grupo. The price skips
    // branch 3, the configuration reaches both branches but not the group, and the accounting
    // entry, found by condicion, goes to the group alone.
    struct Caso
    {
        const char* tabla;
        const char* valor1;
        const char* valor2;
        const char* valor3;
        const char* condicion;
        const char* lectura;
        const char* suc1;
        const char* suc3;
        const char* grupo;
    } casos[] = {
        {"@admin_V_MA_PRECIOS", "'  99'", "'V'", "'                        1'", "",
         "SELECT NOMBRE FROM V_MA_PRECIOS WHERE IDLISTA = '  99'", "LISTA NUEVA", "<ninguna>", "LISTA NUEVA"},
        {"TA_CONFIGURACION", "'PRUEBA_COPIA'", "", "", "",
         "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'PRUEBA_COPIA'", "X", "X", "<ninguna>"},
        {"MV_ASIENTOS", "", "", "", "[NUMERO ASIENTO] = 9001",
         "SELECT IMPORTE FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 9001", "<ninguna>", "<ninguna>", "10"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabla);
        QString tabla = QString::fromLatin1(caso.tabla);
        // The call is made directly, not through Copiar, so the test can see the table name
        // change: the prefix in "@admin_V_MA_PRECIOS" must be gone afterwards.
        ActualizaGEmpresas(tabla, 2, QString::fromLatin1(caso.valor1), QString::fromLatin1(caso.valor2),
                           QString::fromLatin1(caso.valor3), {}, {}, {}, QString::fromLatin1(caso.condicion), {}, false);
        EXPECT_FALSE(tabla.contains(QLatin1Char('@')));
        const QString lectura = QString::fromLatin1(caso.lectura);
        EXPECT_EQ(Leer(kSuc1, lectura), QString::fromLatin1(caso.suc1));
        EXPECT_EQ(Leer(kSuc3, lectura), QString::fromLatin1(caso.suc3));
        EXPECT_EQ(Leer(kGrupo, lectura), QString::fromLatin1(caso.grupo));
    }
    // Una tabla sin familia no prueba ninguna sucursal.
    EXPECT_EQ(Leer(demo::kBasePrincipal, QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE CONECTADO = 1")),
              QStringLiteral("2"));
    // The marks from the earlier copies are cleared, so any branch tried by the next copy would
    // show up as connected again.
    Ejecutar(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 0"));
    Grabador().textos.clear();
    Copiar(QStringLiteral("MV_ASIENTOS"), 2, {}, {}, {}, QStringLiteral("[NUMERO ASIENTO] = 9001"));
    EXPECT_EQ(Leer(demo::kBasePrincipal, QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE CONECTADO = 1")),
              QStringLiteral("0"));

    // GRP_Tipos "110": la baja no llega a la base del grupo. Operacion 4 no escribe nada.
    Fijar(QStringLiteral("GRP_Tipos"), QStringLiteral("110"));
    // Branch 3 accepts articles again, which is why two deletes are expected further down.
    Ejecutar(QStringLiteral("UPDATE V_TA_TPV SET OL_ExceptoArticulos = 0"));
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET Costo = 1 WHERE IdArticulo = %1").arg(Literal(QStringLiteral("2"))));
    Grabador().textos.clear();
    // The source cost is now 1, so an ordinary copy would write an UPDATE; the branch must keep
    // its 350.
    Copiar(QStringLiteral("V_MA_ARTICULOS"), 4, Literal(QStringLiteral("2")));
    EXPECT_TRUE(Textos(QStringLiteral("UPDATE")).isEmpty());
    EXPECT_EQ(Articulo(kSuc1, QStringLiteral("2"), "Costo"), QStringLiteral("350"));

    // The row is deleted in the main database first, so the copy has to work from the key value
    // without a source row.
    Ejecutar(QStringLiteral("DELETE FROM V_MA_ARTICULOS WHERE IdArticulo = %1").arg(Literal(QStringLiteral("3"))));
    Copiar(QStringLiteral("V_MA_ARTICULOS"), 3, Literal(QStringLiteral("3")));
    // Two equal statements, for branches 1 and 3. The third digit of GRP_Tipos is 0, so the group
    // database gets none and keeps the article.
    EXPECT_EQ(Textos(QStringLiteral("DELETE")),
              QStringList(2, QStringLiteral("DELETE V_MA_ARTICULOS WHERE IDARTICULO = ") + Literal(QStringLiteral("3"))));
    EXPECT_EQ(Articulo(kSuc1, QStringLiteral("3")), QStringLiteral("<ninguna>"));
    EXPECT_EQ(Articulo(kSuc3, QStringLiteral("3")), QStringLiteral("<ninguna>"));
    EXPECT_EQ(Articulo(kGrupo, QStringLiteral("3")), QStringLiteral("ARVEJAS EN LATA 350 G"));
    EXPECT_TRUE(Guion().Cajas().empty());
}

// A copy that cannot name exactly one row must stop before any database is contacted, because its
// statement could affect other rows.
TEST_F(EntornoCopia, FilaNoIdentificadaNoTocaNingunaBase)
{
    UsarBasesDePrueba();
    const QString articulos = Leer(demo::kBasePrincipal, QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS"));
    // The cases are a delete without key or condition, a condition made of blanks, a table without
    // known key columns, and a condition that matches every article instead of one.
    struct Caso
    {
        const char* tabla;
        long operacion;
        const char* valor1;
        const char* condicion;
        QString motivo;
    } casos[] = {
        {"V_MA_ARTICULOS", 3, "", "", QStringLiteral("la fila no queda identificada.")},
        {"V_MA_ARTICULOS", 2, "", "  ", QStringLiteral("la fila no queda identificada.")},
        {"V_TA_STATUS", 2, "'1'", "", QStringLiteral("la tabla no tiene columnas clave conocidas.")},
        {"V_MA_ARTICULOS", 2, "", "Costo > 0", QStringLiteral("la condición encuentra %1 filas.").arg(articulos)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabla);
        Guion().Limpiar();
        Grabador().textos.clear();
        // The last ID is kept so that the check below counts just the notes written by this case;
        // two cases share the same reason text.
        const QString errores = Leer(demo::kBasePrincipal, QStringLiteral("SELECT ISNULL(MAX(ID), 0) FROM AUX_ERR"));
        Guion()
            .EsperarMsgBox(ui::vbOK)
            .Texto(QStringLiteral("No se copió el cambio de ") + QString::fromLatin1(caso.tabla)
                   + QStringLiteral(" a las bases del grupo: ") + caso.motivo)
            .Titulo(QStringLiteral("Atención"))
            .Estilo(ui::vbCritical | ui::vbOKOnly);
        Copiar(QString::fromLatin1(caso.tabla), caso.operacion, QString::fromLatin1(caso.valor1), {}, {},
               QString::fromLatin1(caso.condicion));
        EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
        // Not even a read may have reached the recording server.
        EXPECT_TRUE(Grabador().textos.isEmpty()) << Grabador().textos.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Leer(demo::kBasePrincipal, QStringLiteral("SELECT COUNT(*) FROM AUX_ERR WHERE RTRIM(Descripcion) = '%1' "
                                                            "AND Proceso LIKE '%/ActualizaGEmpresas' AND ID > %2")
                                                 .arg(caso.motivo, errores)),
                  QStringLiteral("1"));
    }
    // The one connected row is branch 2, which starts with the mark set. Trying the branches would
    // have cleared it and marked 1 and 3.
    EXPECT_EQ(Leer(demo::kBasePrincipal, QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE CONECTADO = 1")),
              QStringLiteral("1"));
    EXPECT_EQ(Leer(kSuc1, QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")), articulos);
}

// If the group database cannot be opened, the branches must still receive the change, and the
// failure has to be reported and noted.
TEST_F(EntornoCopia, BaseDelGrupoQueNoAbreNoSeEscribe)
{
    UsarBasesDePrueba(false);
    Fijar(QStringLiteral("GRP_Base"), QStringLiteral("DERVOLA_NOESTA"));
    NuevoArticulo(QStringLiteral("9003"));
    // La capa pregunta si reintentar; sin reintento gDBGrupo queda cerrada.
    Guion().EsperarMsgBox(ui::vbNo).Titulo(QStringLiteral(" Error de Conexion a Base de Datos"));
    // A second dialog follows the refused retry and names the database that missed the change.
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("No hay conexión con la base de datos.\r\nNo se pudo actualizar la base de datos "
                              "DERVOLA_NOESTA Server: grabador"))
        .Titulo(QStringLiteral("Atención"))
        .Estilo(ui::vbCritical | ui::vbOKOnly);
    Copiar(QStringLiteral("V_MA_ARTICULOS"), 2, Literal(QStringLiteral("9003")));
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(gDBGrupo->gOpenFlag);
    // Las sucursales sí; ninguna sentencia pasó por la base cerrada.
    EXPECT_EQ(Textos(QStringLiteral("INSERT")).size(), 2);
    EXPECT_EQ(Articulo(kSuc3, QStringLiteral("9003")), QStringLiteral("O'Brien"));
    EXPECT_EQ(Leer(demo::kBasePrincipal,
                   QStringLiteral("SELECT sql FROM AUX_ERR WHERE Proceso LIKE '%/grabador/DERVOLA_NOESTA'")),
              QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Literal(QStringLiteral("9003")));
}

// A copy requested while another is running must not mix its statements with the first, and both
// must be finished when the outer call returns.
TEST_F(EntornoCopia, LlamadaDuranteLaCopiaEsperaSuTurno)
{
    UsarBasesDePrueba(false);
    NuevoArticulo(QStringLiteral("9004"), QStringLiteral("PRIMERO"));
    NuevoArticulo(QStringLiteral("9005"), QStringLiteral("SEGUNDO"));
    bool llamada = false;
    // Llega por el bucle de mensajes mientras corre la primera.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            llamada = true;
            Copiar(QStringLiteral("V_MA_ARTICULOS"), 2, Literal(QStringLiteral("9005")));
        },
        Qt::QueuedConnection);
    Copiar(QStringLiteral("V_MA_ARTICULOS"), 2, Literal(QStringLiteral("9004")));
    // If the second request never arrived during the first copy, the order checks below would be
    // meaningless, so the test stops here.
    ASSERT_TRUE(llamada);

    const QStringList textos = Grabador().textos;
    qsizetype ultimaPrimera = -1;
    qsizetype primeraSegunda = -1;
    // Finds the last statement that mentions 9004 and the first that mentions 9005; the first copy
    // ended before the second began if the former index is lower.
    for (qsizetype i = 0; i < textos.size(); ++i) {
        if (textos[i].contains(QStringLiteral("9004")))
            ultimaPrimera = i;
        if (textos[i].contains(QStringLiteral("9005")) && primeraSegunda < 0)
            primeraSegunda = i;
    }
    // The index stays at -1 when no statement mentions 9005, so this is checked before the two are
    // compared.
    ASSERT_GE(primeraSegunda, 0);
    EXPECT_LT(ultimaPrimera, primeraSegunda);
    // Waiting must not mean losing the request: both articles have to be in all three databases.
    for (const QString& base : {kSuc1, kSuc3, kGrupo}) {
        EXPECT_EQ(Articulo(base, QStringLiteral("9004")), QStringLiteral("PRIMERO")) << base.toStdString();
        EXPECT_EQ(Articulo(base, QStringLiteral("9005")), QStringLiteral("SEGUNDO")) << base.toStdString();
    }
}

TEST_F(EntornoCopia, ErrorDeUnaFilaDeLaListaSegunLaRespuesta)
{
    // Una base sin servidor no se puede leer: Ignorar sigue con las demás, Anular deja de copiar.
    DesviarTemp();
    UsarBasesDePrueba(false);
    // A null server makes reading the entry of branch 1 fail, before any connection to it is
    // attempted.
    Ejecutar(QStringLiteral("UPDATE V_TA_TPV SET Server = NULL WHERE CODIGO = '   1'"));
    // Each answer is paired with what the remaining databases should hold: after Ignore they
    // receive the article, after Abort they do not.
    const std::pair<int, const char*> casos[] = {{ui::vbIgnore, "O'Brien"}, {ui::vbAbort, "<ninguna>"}};
    int n = 9010;
    for (const auto& [respuesta, esperado] : casos) {
        // The code is raised before use, giving 9011 and 9012, so the second case does not find
        // the article copied by the first.
        const QString codigo = QString::number(++n);
        SCOPED_TRACE(codigo.toStdString());
        NuevoArticulo(codigo);
        Guion()
            .EsperarMsgBox(respuesta)
            .Contiene(QStringLiteral("Uso no válido de Null"))
            .Titulo(QStringLiteral("DERVOLA - ActualizaGEmpresas Aviso al operador!!! - 2 "));
        // La base que no recibió el cambio queda nombrada y anotada con cualquier respuesta.
        Guion()
            .EsperarMsgBox(ui::vbOK)
            .Texto(QStringLiteral("Uso no válido de Null\r\nNo se pudo actualizar el Punto de ventas SUCURSAL NORTE "
                                  "(base DERVOLA_SUC1)"))
            .Titulo(QStringLiteral("Atención"))
            .Estilo(ui::vbCritical | ui::vbOKOnly);
        Copiar(QStringLiteral("V_MA_ARTICULOS"), 2, Literal(codigo));
        EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
        // The doubled percent sign leaves a wildcard in front of the inserted code: for 9011 the
        // pattern becomes '%9011%'. That picks the note of this case from those of branch 1.
        EXPECT_EQ(Leer(demo::kBasePrincipal,
                       QStringLiteral("SELECT sql || ' | ' || RTRIM(Descripcion) FROM AUX_ERR WHERE Proceso LIKE '%/DERVOLA_SUC1' "
                                      "AND sql LIKE '%%1%'")
                           .arg(codigo)),
                  QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Literal(codigo)
                      + QStringLiteral(" | Uso no válido de Null"));
        EXPECT_EQ(Articulo(kSuc1, codigo), QStringLiteral("<ninguna>"));
        // Branch 3 comes after the failing one, so its content shows whether the answer let the
        // copy continue.
        EXPECT_EQ(Articulo(kSuc3, codigo), QString::fromLatin1(esperado));
        EXPECT_EQ(Articulo(kGrupo, codigo), QString::fromLatin1(esperado));
    }
}

// The source row must be read from the table itself. Read through the user's view, family 02 would
// not be found and its new description would not be copied.
TEST_F(EntornoCopia, ElCambioLeeLaFilaAunqueLaVistaDelUsuarioLaOculte)
{
    UsarBasesDePrueba(false);
    Ejecutar(QStringLiteral("DROP VIEW SS_V_TA_FAMILIAS"));
    Ejecutar(QStringLiteral("CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS WHERE IdFamilia <> '02'"));
    Ejecutar(QStringLiteral("UPDATE V_TA_FAMILIAS SET Descripcion = 'LIMPIEZA HOGAR' WHERE IdFamilia = '02'"));
    // The user loses administrator rights after the setup statements, so the restricted view
    // applies to the copy.
    gDBPrincipal->gEsAdmin = false;
    Copiar(QStringLiteral("V_TA_FAMILIAS"), 2, QStringLiteral("'02'"));
    for (const QString& base : {kSuc1, kSuc3})
        EXPECT_EQ(Leer(base, QStringLiteral("SELECT Descripcion FROM V_TA_FAMILIAS WHERE IdFamilia = '02'")),
                  QStringLiteral("LIMPIEZA HOGAR"))
            << base.toStdString();
    EXPECT_TRUE(Guion().Cajas().empty());
}

// La demostración tal como se entrega: la sucursal y la base del grupo reciben el alta.
TEST_F(EntornoCopia, LaDemostracionCopiaALaSucursalYALaBaseDelGrupo)
{
    // UsarBasesDePrueba is not called here, so the copy works with the branches and group settings
    // that the demonstration database brings.
    NuevoArticulo(QStringLiteral("9006"));
    Copiar(QStringLiteral("V_MA_ARTICULOS"), 2, Literal(QStringLiteral("9006")));
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_EQ(Articulo(kSuc1, QStringLiteral("9006")), QStringLiteral("O'Brien"));
    EXPECT_EQ(Articulo(kGrupo, QStringLiteral("9006")), QStringLiteral("O'Brien"));
    // The group connection stays open under the configured name after the copy.
    EXPECT_EQ(gDBGrupo->gDBName, kGrupo);
}

} // namespace

namespace {

// Una lectura que no se puede hacer (la lista de bases, la fila de origen, los ajustes GRP_):
// cada base que no recibe el cambio queda nombrada en una caja y anotada en AUX_ERR.
TEST_F(EntornoCopia, LecturaFallidaNombraYAnotaCadaBaseSinElCambio)
{
    UsarBasesDePrueba(false);
    // In suc1 and grupo, "150,5" is a mark for a database that received the article and is
    // replaced by its description when compared. The three cases break the list of bases, the
    // source row and the group settings, and a failure in one part must not stop the others.
    struct Caso
    {
        const char* fragmento;
        QStringList avisos;    // las cajas propias, tras la de la capa de datos (Ignorar)
        int cajasDeLaCapa;     // cajas de error antes de cada aviso
        const char* suc1;
        const char* grupo;
        const char* proceso;   // AUX_ERR.Proceso de la primera anotación
    } casos[] = {
        {"V_TA_TPV  with",
         {QStringLiteral("lectura rota\r\nNo se pudo leer la lista de bases de V_TA_TPV: ningún Punto de ventas "
                         "recibió el cambio de V_MA_ARTICULOS")},
         1, "<ninguna>", "150,5", "%/ActualizaGEmpresas"},
        {".DBO.V_MA_ARTICULOS",
         {QStringLiteral("lectura rota\r\nNo se pudo actualizar la base de datos DERVOLA_SUC1 Server: grabador"),
          QStringLiteral("lectura rota\r\nNo se pudo actualizar la base de datos DERVOLA_SUC3 Server: grabador"),
          QStringLiteral("lectura rota\r\nNo se pudo actualizar la base de datos DERVOLA_GRUPO Server: grabador")},
         1, "<ninguna>", "<ninguna>", "%/grabador/DERVOLA_SUC1"},
        {"'GRP_Tipos'",
         {QStringLiteral("lectura rota\r\nNo se pudieron leer los ajustes de la base del grupo: la base del grupo no "
                         "recibió el cambio de V_MA_ARTICULOS")},
         2, "150,5", "<ninguna>", "%/ActualizaGEmpresas"},
    };
    int n = 9100;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.fragmento);
        const QString codigo = QString::number(++n);
        NuevoArticulo(codigo);
        // Notes are counted from this ID onward, so those of the previous case are left out.
        const QString errores = Leer(demo::kBasePrincipal, QStringLiteral("SELECT ISNULL(MAX(ID), 0) FROM AUX_ERR"));
        Guion().Limpiar();
        // No limit is given, so the failure repeats on every matching read. The source row is read
        // for each target, which is why that case expects three warnings.
        ado::FallasGlobales().FallarSentencia(QString::fromLatin1(caso.fragmento), 50000, QStringLiteral("lectura rota"));
        // The dialogs are scripted in the order they appear: those of the data layer, answered
        // with Ignore, and then the warning of the copy. For the group settings that makes three:
        // the failed read, one with (3704), and the warning.
        for (const QString& aviso : caso.avisos) {
            // La capa de datos avisa la lectura fallida (y Cfg, el recordset que quedó cerrado).
            Guion().EsperarMsgBox(ui::vbIgnore).Contiene(QStringLiteral("lectura rota"));
            for (int i = 1; i < caso.cajasDeLaCapa; ++i)
                Guion().EsperarMsgBox(ui::vbIgnore).Contiene(QStringLiteral("(3704)"));
            Guion().EsperarMsgBox(ui::vbOK).Texto(aviso).Titulo(QStringLiteral("Atención")).Estilo(ui::vbCritical | ui::vbOKOnly);
        }
        Copiar(QStringLiteral("V_MA_ARTICULOS"), 2, Literal(codigo));
        // The failure is removed before the checks, so their own queries run normally.
        ado::FallasGlobales().Limpiar();
        EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Articulo(kSuc1, codigo), QString::fromLatin1(caso.suc1).replace(QStringLiteral("150,5"), QStringLiteral("O'Brien")));
        EXPECT_EQ(Articulo(kGrupo, codigo), QString::fromLatin1(caso.grupo).replace(QStringLiteral("150,5"), QStringLiteral("O'Brien")));
        // One note per warning: three when the source row cannot be read, one in the other two
        // cases.
        EXPECT_EQ(Leer(demo::kBasePrincipal, QStringLiteral("SELECT COUNT(*) FROM AUX_ERR WHERE ID > %1").arg(errores)),
                  QString::number(caso.avisos.size()));
        // The process must match exactly one of those notes. With the source row unreadable, that
        // is the note of branch 1, while the other two carry their own database names.
        EXPECT_EQ(Leer(demo::kBasePrincipal,
                       QStringLiteral("SELECT COUNT(*) FROM AUX_ERR WHERE ID > %1 AND Proceso LIKE '%2' AND "
                                      "RTRIM(Descripcion) = 'lectura rota'")
                           .arg(errores, QString::fromLatin1(caso.proceso))),
                  QStringLiteral("1"));
        Guion().Limpiar();
    }
}

} // namespace
