// Conexiones registradas en BASES.TXT y el botón Registrar del diálogo de acceso.
#include "tests/core/EntornoBases.h"

#include "core/ModBases.h"
#include "core/frmAcceso.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using ui::Guion;

// Expected lines are built with the program's own encoder, so the tests check where the encoded
// password goes and not how it is encoded.
QString Clave(const QString& clave)
{
    return kirovex2::Funciones().CodificarClave(clave);
}

// The base fixture clears gRutaBases and gPuertoBase around each test. That matters because
// RegistraBase takes the port from gPuertoBase and leaves the file path in gRutaBases.
class Bases : public EntornoBases
{
protected:
    // El diálogo con los valores de una conexión escritos en sus cuadros.
    static void Mostrar(frmAcceso& f, const QString& servidor, const QString& base, const QString& usuario = {},
                        const QString& clave = {})
    {
        // The port box is left alone, so a test that depends on the port has to set TxtPuerto
        // itself.
        f.TxtServidor->setText(servidor);
        f.TxtDbName->setText(base);
        f.TxtUserId->setText(usuario);
        f.TxtUserPassword->setText(clave);
    }

    // La principal abierta en la base de demostración.
    void AbrirPrincipal()
    {
        PrepararPrincipal();
        gDBPrincipal->OpenServerADODB(false, 3, QString(), false, false);
        // A failure here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(gDBPrincipal->gOpenFlag);
    }
};

// ---- Lectura ----

TEST_F(Bases, UnaLineaConMenosCamposCorreLasSiguientes)
{
    // Fields are taken five at a time, in the order name, base, user, password, server, and a line
    // break does not complete a short line. F therefore becomes the server of A, and G, H, I, J
    // start the second entry, whose server stays empty.
    const QList<LineaBase> lineas = LineasDeBases(QStringLiteral("A,B,C,D\r\nF,G,H,I,J\r\n"));
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[0].Nombre, "A");
    EXPECT_EQ(lineas[0].Servidor, "F");
    EXPECT_EQ(lineas[1].Nombre, "G");
    EXPECT_EQ(lineas[1].Clave, "J");
    EXPECT_EQ(lineas[1].Servidor, "");
}

// ---- RegistraBase ----

TEST_F(Bases, RegistraBaseEscribeLaLineaExactaYElArchivoEsDelDueno)
{
    // The blanks around each argument are trimmed, but those inside "EMPRESA / SRV01" stay.
    RegistraBase(QStringLiteral(" EMPRESA / SRV01 "), QStringLiteral(" empresa"), QStringLiteral("sa "),
                 QStringLiteral("secreto"), QStringLiteral(" srv01:1433 "), QString(), false);
    const QByteArray esperado = "EMPRESA / SRV01,empresa,sa," + Clave("secreto").toLatin1() + ",srv01:1433\r\n";
    EXPECT_EQ(Contenido(Archivo()), esperado);
    // SetUp left this path empty, so the value comes from RegistraBase.
    EXPECT_EQ(gRutaBases, QDir(Programa()).filePath(QStringLiteral("BASES.TXT")));
    const QFileDevice::Permissions permisos = QFile::permissions(Archivo());
    EXPECT_TRUE(permisos.testFlag(QFileDevice::ReadOwner));
    // The file holds logins, so neither the group nor other users may read or write it.
    EXPECT_FALSE(permisos & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                             | QFileDevice::WriteOther));
    EXPECT_FALSE(Contenido(Archivo()).contains("secreto"));
}

// El archivo es Windows-1252: una letra acentuada ocupa un byte y se lee igual.
TEST_F(Bases, ElArchivoEsWindows1252)
{
    RegistraBase(QStringLiteral("AÑO / SRV"), QStringLiteral("Año"), QStringLiteral("sa"), QString(),
                 QStringLiteral("srv"), QString(), false);
    // \xD1 and \xF1 are the single bytes for Ñ and ñ. A hex escape swallows any hex digits that
    // follow it, so a letter from A to F right after one would need a split literal.
    EXPECT_EQ(Contenido(Archivo()), QByteArray("A\xD1O / SRV,A\xF1o,sa,,srv\r\n"));
    // Building the dialog reads the file, fills the list and shows the first connection in the
    // text boxes.
    frmAcceso f;
    ASSERT_EQ(f.lstBases->count(), 1);
    EXPECT_EQ(f.lstBases->item(0)->text(), QStringLiteral("AÑO / SRV"));
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("Año"));
}

TEST_F(Bases, RegistraBaseSufijosDelServidor)
{
    struct Caso
    {
        const char* nombre;
        QString instancia;
        QString puerto;
        bool oracle;
        QByteArray servidor;
    };
    // An instance brings its own colon even without a port, as in "srv/KIROVEX:", whereas a port
    // alone gives "srv:1500". Oracle is marked by a leading "#".
    const std::vector<Caso> casos = {
        {"sin instancia ni puerto", "", "", false, "srv"},
        {"con puerto", "", "1500", false, "srv:1500"},
        {"con instancia y sin puerto", "KIROVEX", "", false, "srv/KIROVEX:"},
        {"con instancia y puerto", "KIROVEX", "1500", false, "srv/KIROVEX:1500"},
        {"oracle", "", "", true, "#srv"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // RegistraBase appends, so without this removal each case would also find the lines of the
        // cases before it.
        QFile::remove(Archivo());
        // The port is not an argument: it reaches RegistraBase through this global.
        gPuertoBase = caso.puerto;
        RegistraBase(QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("U"), QString(), QStringLiteral("srv"),
                     caso.instancia, caso.oracle);
        EXPECT_EQ(Contenido(Archivo()), "N,B,U,," + caso.servidor + "\r\n");
    }
}

// A lone CR goes in front of the new line only when the last line has content and no terminator.
// Without it "E" and "N" would join into one field, "EN".
TEST_F(Bases, SiLaUltimaLineaNoTerminaLaNuevaEmpiezaConUnCR)
{
    struct Caso
    {
        const char* nombre;
        QByteArray antes;
        QByteArray prefijo;
    };
    for (const Caso& caso : {Caso{"terminada", "A,B,C,D,E\r\n", ""}, Caso{"sin terminar", "A,B,C,D,E", "\r"},
                             Caso{"blancos despues del ultimo CR LF", "A,B,C,D,E\r\n   ", ""},
                             Caso{"vacio", "", ""}}) {
        SCOPED_TRACE(caso.nombre);
        // Escribir truncates the file, so each case starts from exactly these bytes.
        Escribir(caso.antes);
        RegistraBase(QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("U"), QString(), QStringLiteral("S"),
                     QString(), false);
        // Earlier bytes are kept as they were; only the prefix and the new line are added.
        EXPECT_EQ(Contenido(Archivo()), caso.antes + caso.prefijo + "N,B,U,,S\r\n");
    }
    // Las dos líneas se leen.
    Escribir("A,B,C,D,E");
    RegistraBase(QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("U"), QString(), QStringLiteral("S"),
                 QString(), false);
    frmAcceso f;
    ASSERT_EQ(f.lstBases->count(), 2);
    EXPECT_EQ(f.lstBases->item(0)->text(), "A");
    EXPECT_EQ(f.lstBases->item(1)->text(), "N");
}

// Lo que quedó al final del archivo o una línea mala no corren ni esconden las demás líneas.
TEST_F(Bases, UnaLineaNuevaOUnaMalaNoCorrenNiEsconden)
{
    // antes is the file before registering, and prefijo is what RegistraBase must put between that
    // content and its own line.
    struct Caso
    {
        const char* nombre;
        QByteArray antes;
        QByteArray prefijo;
        QStringList nombres;   // las líneas leídas después de registrar N
        QStringList servidores;
    };
    // An unclosed quote ends at its line break and the fields still missing stay empty, so the
    // next line is not shifted. In the case A,"B,C,D,E the rest of the line is a single field, the
    // server is empty and F still starts its own entry. Blank lines yield no entry, and a lone LF
    // or CR ends a line as well as CR LF does.
    const std::vector<Caso> casos = {
        {"termina en LF solo", "A,B,C,D,E\n", "", {"A", "N"}, {"E", "S"}},
        {"termina en CR solo", "A,B,C,D,E\r", "", {"A", "N"}, {"E", "S"}},
        {"la ultima linea es un tabulador", "A,B,C,D,E\r\n\t", "", {"A", "N"}, {"E", "S"}},
        {"LF y una linea sin terminar", "A,B,C,D,E\nF,G,H,I,J", "\r", {"A", "F", "N"}, {"E", "J", "S"}},
        {"lineas en blanco en el medio", "A,B,C,D,E\r\n\r\n \t\r\nF,G,H,I,J\r\n", "", {"A", "F", "N"},
         {"E", "J", "S"}},
        {"comillas sin cerrar al empezar", "\"A,B,C,D,E\r\nF,G,H,I,J\r\n", "", {"A,B,C,D,E", "F", "N"},
         {"", "J", "S"}},
        {"comillas sin cerrar en un campo", "A,\"B,C,D,E\r\nF,G,H,I,J\r\n", "", {"A", "F", "N"}, {"", "J", "S"}},
        {"comillas sin cerrar en la ultima linea", "A,B,C,D,\"E", "\r", {"A", "N"}, {"E", "S"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Escribir(caso.antes);
        RegistraBase(QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("U"), QString(), QStringLiteral("S"),
                     QString(), false);
        const QByteArray escrito = Contenido(Archivo());
        EXPECT_EQ(escrito, caso.antes + caso.prefijo + "N,B,U,,S\r\n");
        QStringList nombres, servidores;
        // The file is read back with the program's own reader, which shows that the separators
        // written are ones it understands.
        for (const LineaBase& linea : LineasDeBases(QString::fromLatin1(escrito))) {
            nombres << linea.Nombre;
            servidores << linea.Servidor;
        }
        EXPECT_EQ(nombres, caso.nombres);
        EXPECT_EQ(servidores, caso.servidores);
    }
}

TEST_F(Bases, RegistraBaseRechazaLoQueCorreriaLosCampos)
{
    Escribir("A,B,C,D,E\r\n");
    // Each value would break the five-field layout: "EMP,RESA" would make six fields and push the
    // server into the next entry.
    for (const QString& base : {QStringLiteral("EMP,RESA"), QStringLiteral("EMP\"RESA"), QStringLiteral("EMP\r\nX")}) {
        try {
            RegistraBase(QStringLiteral("N"), base, QStringLiteral("U"), QString(), QStringLiteral("S"), QString(),
                         false);
            ADD_FAILURE() << "se registro " << base.toStdString();
        } catch (const vb::VbError& error) {
            EXPECT_EQ(error.Number(), 5);
        }
    }
    // The rejection comes before any write, so the existing line is intact and no partial line
    // follows it.
    EXPECT_EQ(Contenido(Archivo()), "A,B,C,D,E\r\n");
}

// ---- Registrar ----

TEST_F(Bases, RegistrarLaBaseDeDemostracionYLeerlaDeNuevo)
{
    AbrirPrincipal();
    // Kept to check afterwards that registering left the session on this very connection and did
    // not open another in its place.
    const auto conexion = gDBPrincipal->gCnn;
    frmAcceso f;
    ASSERT_EQ(f.lstBases->count(), 0);
    // The blanks around server and base are there to be trimmed. The name is then built as base, "
    // / " and the server in capitals, while the server field keeps "sqlite" as typed.
    Mostrar(f, QStringLiteral(" sqlite "), QStringLiteral("DERVOLA "), QStringLiteral("ADMIN"), QStringLiteral("demo"));
    f.CmdRegistrar->click();

    // El inicio de sesión guardado es el de la instalación para la base, no el escrito.
    EXPECT_EQ(Contenido(Archivo()), "DERVOLA / SQLITE,DERVOLA,DERVOLA," + Clave("DERVOLA").toLatin1() + ",sqlite\r\n");
    // La lista se llenó de nuevo y muestra la conexión sin usuario ni contraseña.
    ASSERT_EQ(f.lstBases->count(), 1);
    EXPECT_EQ(f.lstBases->currentRow(), 0);
    EXPECT_EQ(f.lstBases->item(0)->text(), "DERVOLA / SQLITE");
    EXPECT_EQ(f.TxtServidor->text(), "sqlite");
    EXPECT_EQ(f.TxtDbName->text(), "DERVOLA");
    EXPECT_EQ(f.TxtUserId->text(), "");
    EXPECT_EQ(f.TxtUserPassword->text(), "");
    // The stored server carries no port, yet the box shows 1433.
    EXPECT_EQ(f.TxtPuerto->text(), "1433");
    // La conexión principal de la sesión sigue abierta y sin cambios.
    EXPECT_EQ(gDBPrincipal->gCnn, conexion);
    EXPECT_EQ(gDBPrincipal->gCnn->State(), ado::adStateOpen);
    EXPECT_TRUE(gDBPrincipal->gOpenFlag);
    EXPECT_EQ(gDBPrincipal->gUsuario, "DERVOLA");
    EXPECT_EQ(gDBPrincipal->gDBName, "DERVOLA");
    // Sin "ODBC.exe" en la carpeta no se inicia nada.
    EXPECT_TRUE(Guion().Programas().empty());

    // Leída de nuevo, la clave vuelve decodificada.
    EXPECT_TRUE(DatosBase(f, QStringLiteral(" DERVOLA / SQLITE ")));
    // DatosBase leaves what it read in f.Bases. The blanks around the requested name did not
    // prevent the match.
    EXPECT_EQ(f.Bases.Servidor, "sqlite");
    EXPECT_EQ(f.Bases.Base, "DERVOLA");
    EXPECT_EQ(f.Bases.Usuario, "DERVOLA");
    EXPECT_EQ(f.Bases.Clave, "DERVOLA");
    // El nombre se compara con las mismas mayúsculas.
    EXPECT_FALSE(DatosBase(f, QStringLiteral("dervola / sqlite")));

    // La segunda vez avisa y no escribe nada.
    const QByteArray antes = Contenido(Archivo());
    // The expected box has to be scripted before the click, because it is answered while click()
    // is still running.
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("La conexion que intenta registrar ya existe "))
        .Estilo(ui::vbInformation)
        .Titulo(QStringLiteral("Atencion"));
    f.CmdRegistrar->click();
    EXPECT_EQ(Contenido(Archivo()), antes);
}

TEST_F(Bases, UnaLineaDelMismoNombreSinServidorNoCuenta)
{
    // The name matches the one that registering would build, but the fifth field, the server, is
    // empty. The line is therefore not taken as an existing connection, and a complete one is
    // added after it.
    Escribir("DERVOLA / SQLITE,DERVOLA,DERVOLA,x,\r\n");
    frmAcceso f;
    Mostrar(f, QStringLiteral("sqlite"), QStringLiteral("DERVOLA"));
    f.CmdRegistrar->click();
    EXPECT_EQ(Contenido(Archivo()), "DERVOLA / SQLITE,DERVOLA,DERVOLA,x,\r\nDERVOLA / SQLITE,DERVOLA,DERVOLA,"
                                        + Clave("DERVOLA").toLatin1() + ",sqlite\r\n");
}

TEST_F(Bases, RegistrarAvisaAlProgramaDeRegistroSiEstaEnLaCarpeta)
{
    QFile programa(QDir(Programa()).filePath(QStringLiteral("ODBC.exe")));
    // An empty file is enough, since only its presence in the folder decides whether the program
    // is started.
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    programa.close();
    frmAcceso f;
    Mostrar(f, QStringLiteral("sqlite "), QStringLiteral(" DERVOLA"));
    f.CmdRegistrar->click();
    // This must be a fatal check: front() on an empty list would be undefined behaviour.
    ASSERT_EQ(Guion().Programas().size(), 1u);
    const ui::LlamadaPrograma& llamada = Guion().Programas().front();
    EXPECT_EQ(llamada.ruta, Programa() + QStringLiteral("/ODBC.exe"));
    // The command line carries the trimmed values, though both boxes were filled with a stray
    // blank.
    EXPECT_EQ(llamada.lineaComandos, "Server=sqlite;DB=DERVOLA;");
    EXPECT_EQ(llamada.estiloVentana, 6);
}

// Two boxes are expected in this order: the failure of the opening with the typed user, answered
// No, and then the final notice that the server could not be reached.
TEST_F(Bases, SiNingunaAperturaFuncionaAvisaYNoEscribe)
{
    AbrirPrincipal();
    const auto conexion = gDBPrincipal->gCnn;
    frmAcceso f;
    Mostrar(f, QStringLiteral("sqlite"), QStringLiteral("NOEXISTE"), QStringLiteral("ADMIN"), QStringLiteral("demo"));
    // La apertura con el usuario escrito muestra su caja de falla; "No" la deja cerrada.
    Guion().EsperarMsgBox(ui::vbNo).Titulo(QStringLiteral(" Error de Conexion a Base de Datos"));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR sqlite VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD "
                              "INGRESADO"))
        .Estilo(ui::vbInformation)
        .Titulo(QStringLiteral("AVISO AL OPERADOR"));
    f.CmdRegistrar->click();
    // The file is not even created, so a later start still finds no registered connections.
    EXPECT_FALSE(QFile::exists(Archivo()));
    EXPECT_EQ(gDBPrincipal->gCnn, conexion);
    EXPECT_EQ(gDBPrincipal->gCnn->State(), ado::adStateOpen);
    // Trying NOEXISTE does not leak into the session: base, user and connection remain those of
    // the main one.
    EXPECT_EQ(gDBPrincipal->gDBName, "DERVOLA");
    EXPECT_EQ(gDBPrincipal->gUsuario, "DERVOLA");
}

// Seen from the dialog, a value that would shift the fields ends in a message box; no error
// escapes from click() and no file appears.
TEST_F(Bases, UnDatoConComaSeRechazaConUnMensaje)
{
    frmAcceso f;
    Mostrar(f, QStringLiteral("sqlite"), QStringLiteral("DER,VOLA"));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("No se puede registrar la conexion: la base de datos, el servidor y el usuario no pueden "
                              "llevar comas, comillas ni saltos de linea."))
        .Estilo(ui::vbExclamation)
        .Titulo(QStringLiteral("Atencion"));
    f.CmdRegistrar->click();
    EXPECT_FALSE(QFile::exists(Archivo()));
}

TEST_F(Bases, UnErrorDelRegistroMuestraLaCajaYSigueDesdeElProgramaDeRegistro)
{
    Escribir("OTRA / SRV,OTRA,u,,srv:1500\r\n");
    frmAcceso f;
    Mostrar(f, QStringLiteral("sqlite"), QStringLiteral("DERVOLA"));
    // A port that is not a number is what makes registering fail here; the box reports it as error
    // 13.
    f.TxtPuerto->setText(QStringLiteral("abc"));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Contiene(QStringLiteral("SQL Server start failed.  \rSQL-DMO error:   13 "))
        .Estilo(ui::vbOKOnly)
        .Titulo(vb::App::Title());
    f.CmdRegistrar->click();
    // The failed attempt added nothing to the file.
    EXPECT_EQ(Contenido(Archivo()), "OTRA / SRV,OTRA,u,,srv:1500\r\n");
    // La lista se llenó de nuevo.
    EXPECT_EQ(f.TxtServidor->text(), "SRV");
    // Refilling the list selects the stored connection again, so its port replaces the "abc" that
    // was typed.
    EXPECT_EQ(f.TxtPuerto->text(), "1500");
}

// ---- Mostrar una conexión ----

TEST_F(Bases, ElegirUnaConexionSeparaElPuertoYLoConserva)
{
    // One server has a port and the other has none, to cover both ways of filling the boxes.
    Escribir(("EMPRESA / SRV01,empresa,sa," + Clave("x") + ",srv01:1433\r\n"
              "OTRA / SRV02,otra,sa,,srv02\r\n")
                 .toLatin1());
    frmAcceso f;
    ASSERT_EQ(f.lstBases->count(), 2);
    // With a port in the field, the box shows the server in capitals and without ":1433". The
    // second connection, which has none, is shown exactly as stored, "srv02".
    EXPECT_EQ(f.TxtServidor->text(), "SRV01");
    EXPECT_EQ(f.TxtDbName->text(), "empresa");
    EXPECT_EQ(f.TxtPuerto->text(), "1433");
    EXPECT_EQ(f.Bases.Clave, "x");
    // Sin ":" el puerto queda el último tomado.
    f.lstBases->setCurrentRow(1);
    // Changing the current row is enough to load the other connection into the boxes; no click is
    // needed.
    EXPECT_EQ(f.TxtServidor->text(), "srv02");
    EXPECT_EQ(f.TxtDbName->text(), "otra");
    EXPECT_EQ(f.TxtPuerto->text(), "1433");
}

TEST_F(Bases, ConectarSinArchivoRegistraLaConexionMostrada)
{
    frmAcceso f;
    Mostrar(f, QStringLiteral("sqlite"), QStringLiteral("DERVOLA"), QStringLiteral("ADMIN"), QStringLiteral("demo"));
    f.bcAceptar->click();
    EXPECT_TRUE(f.Aceptar);
    // The typed user and password become those of the session, while the line in the file carries
    // the installation's login for the base.
    EXPECT_EQ(gUsuarioSistema, "ADMIN");
    EXPECT_EQ(gPasswordSistema, "demo");
    EXPECT_EQ(Contenido(Archivo()), "DERVOLA / SQLITE,DERVOLA,DERVOLA," + Clave("DERVOLA").toLatin1() + ",sqlite\r\n");

    // Con el archivo presente, Conectar no registra.
    frmAcceso g;
    // The base differs from the registered one, so registering it would have added a line. The
    // unchanged file shows that Conectar skipped that step because the file exists.
    Mostrar(g, QStringLiteral("sqlite"), QStringLiteral("PQ_MORVELUNTAKB"));
    g.bcAceptar->click();
    EXPECT_EQ(Contenido(Archivo()), "DERVOLA / SQLITE,DERVOLA,DERVOLA," + Clave("DERVOLA").toLatin1() + ",sqlite\r\n");
}

TEST_F(Bases, LaPruebaDeConexionUsaUnaConexionPropia)
{
    AbrirPrincipal();
    const auto conexion = gDBPrincipal->gCnn;
    // The first call names a base that exists and the second one that does not; the result is a
    // plain true or false, without a message box.
    EXPECT_TRUE(ExisteBaseDeDatos(QStringLiteral("sqlite"), QStringLiteral("DERVOLA"), QStringLiteral("DERVOLA"),
                                  QStringLiteral("DERVOLA"), QStringLiteral("SQLOLEDB")));
    EXPECT_FALSE(ExisteBaseDeDatos(QStringLiteral("sqlite"), QStringLiteral("NOEXISTE"), QStringLiteral("DERVOLA"),
                                   QStringLiteral("DERVOLA"), QStringLiteral("SQLOLEDB")));
    // Un ";" en un valor queda dentro del valor.
    ASSERT_TRUE(QFile::copy(demo::ArchivoBase(Programa(), demo::kBasePrincipal),
                            QDir(Programa()).filePath(QStringLiteral("DER;VOLA.db"))));
    // The copied file is named "DER;VOLA.db", so this opens only if the whole value reaches the
    // connection. Split at the semicolon, the base would be "DER", which is not the copied file.
    EXPECT_TRUE(ExisteBaseDeDatos(QStringLiteral("sqlite"), QStringLiteral("DER;VOLA"), QStringLiteral("DERVOLA"),
                                  QStringLiteral("DERVOLA"), QStringLiteral("SQLOLEDB")));
    // After three trials, one of them failed, the session still holds the same connection, and it
    // is open.
    EXPECT_EQ(gDBPrincipal->gCnn, conexion);
    EXPECT_EQ(gDBPrincipal->gCnn->State(), ado::adStateOpen);
    EXPECT_TRUE(gDBPrincipal->gOpenFlag);
}

} // namespace
