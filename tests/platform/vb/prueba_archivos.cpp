/*
 * Exercises text files, fixed-length records, INI files and path lookup on a real disk, and
 * compares raw bytes as well as decoded text, because the encoding and line endings are part of
 * the contract. The fixture gives its tests a temporary folder that is deleted with it, so no test
 * sees the files of another. The usual path is to write bytes or call a writer, then read the
 * result back through both the raw helper and the reader. The environment, the title and the
 * command line belong to the whole process, so the tests that change them also undo the change.
 */
#include "tests/Soporte.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/ArchivoTexto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

using namespace vb;

class ArchivosPrueba : public PerfilRegional
{
protected:
    QTemporaryDir dir;
    QString Ruta(const QString& nombre) const { return dir.path() + '/' + nombre; }
    // The prueba:: prefix is needed here and in Escribir: without it the name would resolve to
    // this same member and recurse.
    static QByteArray Bytes(const QString& ruta) { return prueba::Bytes(ruta); }
    static void Escribir(const QString& ruta, const QByteArray& bytes) { prueba::Escribir(ruta, bytes); }
    static int Modo(const QString& ruta)
    {
        struct stat st{};
        ::stat(QFile::encodeName(ruta).constData(), &st);
        // The mask drops the file type bits, so a regular file with mode 0100600 compares equal to
        // 0600.
        return st.st_mode & 0777;
    }
};

TEST_F(ArchivosPrueba, Windows1252IdaYVuelta)
{
    const QString texto = QStringLiteral("ñá€");
    // One byte per character: ñ is F1, á is E1 and € is 80. UTF-8 would need seven bytes for the
    // same text.
    EXPECT_EQ(ACp1252(texto), QByteArray("\xF1\xE1\x80"));
    ArchivoTexto::Grabar(Ruta("t.txt"), texto);
    EXPECT_EQ(Bytes(Ruta("t.txt")), QByteArray("\xF1\xE1\x80"));
    EXPECT_EQ(ArchivoTexto::Leer(Ruta("t.txt")), texto);

    // Byte 81 has no character in Windows-1252, so it maps to U+0081 instead of a replacement
    // mark. The round trip of the 256 byte values below depends on that.
    EXPECT_EQ(DesdeCp1252(QByteArray("\x85\x93\x94\x9F\x81")), QString::fromUtf8("…“”Ÿ\u0081"));
    // The emoji takes two UTF-16 units but must give a single question mark, so the encoder has to
    // work by code point.
    EXPECT_EQ(ACp1252(QStringLiteral("a中😀b")), QByteArray("a??b"));
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos += static_cast<char>(i);
    EXPECT_EQ(ACp1252(DesdeCp1252(todos)), todos);
}

TEST_F(ArchivosPrueba, LineasYAgregados)
{
    // CR LF counts as one line end, while a lone LF or CR also ends a line. The doubled CR LF
    // therefore yields exactly one empty line, before "seis".
    Escribir(Ruta("l.txt"), "uno\r\ndos\ntres\rcuatro\r\n\r\nseis");
    EXPECT_EQ(ArchivoTexto::LeerLineas(Ruta("l.txt")), QStringList({"uno", "dos", "tres", "cuatro", "", "seis"}));

    ArchivoTexto::AgregarLinea(Ruta("log.txt"), QStringLiteral("línea 1"));
    ArchivoTexto::AgregarLinea(Ruta("log.txt"), "linea 2");
    // The first call creates the file and both calls end their line with CR LF. Reading it back
    // gives two lines, not three, because a final line end opens no new line.
    EXPECT_EQ(Bytes(Ruta("log.txt")), QByteArray("l\xEDnea 1\r\nlinea 2\r\n"));
    EXPECT_EQ(ArchivoTexto::LeerLineas(Ruta("log.txt")), QStringList({QStringLiteral("línea 1"), "linea 2"}));

    ArchivoTexto::GrabarLineas(Ruta("g.txt"), {"a", "b"});
    EXPECT_EQ(Bytes(Ruta("g.txt")), QByteArray("a\r\nb\r\n"));

    EXPECT_EQ(NUMERO_ERROR_VB(ArchivoTexto::Leer(Ruta("no-esta.txt"))), 53);
    EXPECT_FALSE(ArchivoTexto::Existe(Ruta("no-esta.txt")));
    // A missing file is error 53 when reading, but a missing folder is error 75 when writing:
    // Grabar does not create folders.
    EXPECT_EQ(NUMERO_ERROR_VB(ArchivoTexto::Grabar(Ruta("no/hay/carpeta.txt"), "x")), 75);
}

TEST_F(ArchivosPrueba, RegistrosDeLargoFijo)
{
    const QString r = Ruta("CONSULTAS.CVX");
    // Record 2 of length 10 starts at byte 10. The file is new, so the gap left by record 1 is
    // filled with blanks, and "año" (three bytes) is padded with seven.
    ArchivoTexto::GrabarRegistro(r, 2, 10, QStringLiteral("año"));
    EXPECT_EQ(Bytes(r), QByteArray(10, ' ') + QByteArray("a\xF1o       "));
    ArchivoTexto::GrabarRegistro(r, 1, 10, "0123456789ABC"); // se corta al largo
    EXPECT_EQ(ArchivoTexto::LeerRegistro(r, 1, 10), "0123456789");
    EXPECT_EQ(ArchivoTexto::LeerRegistro(r, 2, 10), QStringLiteral("año       "));
    // Reading past the last record returns empty text and raises nothing. With 20 bytes and length
    // 10 the count is 2.
    EXPECT_EQ(ArchivoTexto::LeerRegistro(r, 3, 10), "");
    EXPECT_EQ(ArchivoTexto::CantidadRegistros(r, 10), 2);
    EXPECT_EQ(ArchivoTexto::LeerRegistro(Ruta("consultas.cvx"), 1, 10), "0123456789"); // sin mayúsculas
    // Records count from 1, so number 0 is rejected with error 63.
    EXPECT_EQ(NUMERO_ERROR_VB(ArchivoTexto::LeerRegistro(r, 0, 10)), 63);
}

TEST_F(ArchivosPrueba, ArchivoSoloDelPropietario)
{
    ArchivoTexto::Grabar(Ruta("clave.txt"), "secreto", true);
    EXPECT_EQ(Modo(Ruta("clave.txt")), 0600);
    ArchivoTexto::AgregarLinea(Ruta("clave2.txt"), "secreto", true);
    EXPECT_EQ(Modo(Ruta("clave2.txt")), 0600);
    GrabarIni(Ruta("cred.ini"), "S", "k", "v", true);
    EXPECT_EQ(Modo(Ruta("cred.ini")), 0600);
    GrabarIni(Ruta("cred.ini"), "S", "k", "w"); // al reescribir conserva los permisos
    EXPECT_EQ(Modo(Ruta("cred.ini")), 0600);
}

TEST_F(ArchivosPrueba, IniConMayusculasYBlancos)
{
    // The last literal is split after \xF1 because a hex escape takes as many hex digits as follow
    // it, and the "a" of "Peña" would be read as one of them.
    const QByteArray original = "; comentario\r\n"
                                "[General]\r\n"
                                "  Servidor =  sqlite  \r\n"
                                "Base=demo\r\n"
                                "\r\n"
                                "[ Usuario_Demo ]\r\n"
                                "Estilo = 3\r\n"
                                "Clave=\"con espacios \"\r\n"
                                "Url=http://x/?a=b\r\n"
                                "Nombre=Pe\xF1" "a\r\n";
    const QString ini = Ruta("RX500pr.INI");
    Escribir(ini, original);

    // Section and key match without regard to case, and the blanks around names and values are
    // dropped, even inside the brackets of the second section.
    EXPECT_EQ(LeerIni(ini, "general", "SERVIDOR", "x"), "sqlite");
    EXPECT_EQ(LeerIni(ini, "GENERAL", "base"), "demo");
    EXPECT_EQ(LeerIni(ini, "usuario_demo", "estilo", "0"), "3");
    // Quotes are removed but protect the blank before the closing one.
    EXPECT_EQ(LeerIni(ini, "Usuario_Demo", "Clave"), "con espacios ");
    // Only the first equals sign separates key and value, so the one in the query stays in the
    // value.
    EXPECT_EQ(LeerIni(ini, "Usuario_Demo", "url"), "http://x/?a=b");
    EXPECT_EQ(LeerIni(ini, "Usuario_Demo", "Nombre"), QStringLiteral("Peña"));
    EXPECT_EQ(LeerIni(ini, "General", "Estilo", "def"), "def");   // la clave es de otra sección
    EXPECT_EQ(LeerIni(ini, "Falta", "Base", "def"), "def");
    EXPECT_EQ(LeerIni(Ruta("no.ini"), "General", "Base", "def"), "def");
    EXPECT_EQ(LeerIni(Ruta("rx500PR.ini"), "general", "base"), "demo"); // el archivo, sin mayúsculas
    EXPECT_EQ(LeerClavesIni(ini, "usuario_demo"), QStringList({"Estilo", "Clave", "Url", "Nombre"}));
    const auto seccion = LeerSeccionIni(ini, "GENERAL");
    // This must stop the test on failure, since the next lines index into the list.
    ASSERT_EQ(seccion.size(), 2u);
    EXPECT_EQ(seccion[0].first, "Servidor");
    EXPECT_EQ(seccion[0].second, "sqlite");
    EXPECT_EQ(LeerSeccionesIni(ini), QStringList({"General", "Usuario_Demo"}));

    GrabarIni(Ruta("rx500pr.ini"), "GENERAL", "base", QStringLiteral("otra ñ"));
    GrabarIni(ini, "general", "Nueva", "1");
    GrabarIni(ini, "Nueva Seccion", "k", "v");
    GrabarIni(ini, "usuario_demo", "ESTILO", "4");
    // Only the touched lines change. Base is replaced in place, Nueva goes after the last key of
    // its section and before the blank line, and the new section is added at the end after a blank
    // line. Estilo keeps the spelling of the file, not that of the call, but loses the blanks
    // around its equals sign; the untouched Servidor line keeps its own.
    const QByteArray esperado = "; comentario\r\n"
                                "[General]\r\n"
                                "  Servidor =  sqlite  \r\n"
                                "Base=otra \xF1\r\n"
                                "Nueva=1\r\n"
                                "\r\n"
                                "[ Usuario_Demo ]\r\n"
                                "Estilo=4\r\n"
                                "Clave=\"con espacios \"\r\n"
                                "Url=http://x/?a=b\r\n"
                                "Nombre=Pe\xF1" "a\r\n"
                                "\r\n"
                                "[Nueva Seccion]\r\n"
                                "k=v\r\n";
    EXPECT_EQ(Bytes(ini), esperado);
    EXPECT_FALSE(QFile::exists(Ruta("rx500pr.ini"))); // no creó otro archivo

    BorrarClaveIni(ini, "general", "NUEVA");
    EXPECT_EQ(LeerIni(ini, "General", "Nueva", "no"), "no");

    // A line break inside a value would be read back as another key, so CR LF is turned into one
    // blank.
    GrabarIni(Ruta("nuevo.ini"), "S", "k", "a\r\nb=c");
    EXPECT_EQ(Bytes(Ruta("nuevo.ini")), QByteArray("[S]\r\nk=a b=c\r\n"));
}

TEST_F(ArchivosPrueba, AppYBusquedaSinMayusculas)
{
    const QByteArray anterior = qgetenv("DERVOLA_HOME");
    qputenv("DERVOLA_HOME", (dir.path() + "/").toUtf8());
    EXPECT_EQ(App::Path(), dir.path());
    qunsetenv("DERVOLA_HOME");
    EXPECT_EQ(App::Path(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(App::Path().endsWith('/'));
    // qgetenv gives an empty array for an unset variable, and by now the variable is already
    // unset, so only a previous value needs restoring.
    if (!anterior.isEmpty())
        qputenv("DERVOLA_HOME", anterior);

    EXPECT_EQ(App::Title(), "DERVOLA");
    App::SetTitle("Otro");
    EXPECT_EQ(App::Title(), "Otro");
    App::SetTitle("DERVOLA");
    EXPECT_EQ(App::EXEName(), "dervola");

    qputenv("DERVOLA_PRUEBA_VB", "valor");
    EXPECT_EQ(Environ("DERVOLA_PRUEBA_VB"), "valor");
    EXPECT_EQ(Environ("DERVOLA_NO_DEFINIDA_VB"), "");
    qunsetenv("DERVOLA_PRUEBA_VB");

    FijarCommand("DEMO usuario");
    EXPECT_EQ(Command(), "DEMO usuario");
    RestablecerCommand();
    // The first argument is the program name, which Command() leaves out.
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    EXPECT_EQ(Command(), args.join(' '));

    QDir(dir.path()).mkpath("Imagenes/Menu");
    Escribir(Ruta("Imagenes/Menu/Icono.PNG"), "x");
    Escribir(Ruta("BASES.TXT"), "x");
    EXPECT_EQ(BuscarArchivoSinMayusculas(dir.path(), "bases.txt"), Ruta("BASES.TXT"));
    // Folders are matched one by one as well as the file name, and backslashes are accepted as
    // separators.
    EXPECT_EQ(BuscarArchivoSinMayusculas(dir.path() + "/", "IMAGENES\\menu\\icono.png"),
              Ruta("Imagenes/Menu/Icono.PNG"));
    // With no match the requested name comes back unchanged, ready for creating the file. In the
    // next case the existing folder takes its real spelling and only the new name stays as given.
    EXPECT_EQ(BuscarArchivoSinMayusculas(dir.path(), "CVERR.LOG"), Ruta("CVERR.LOG"));
    EXPECT_EQ(BuscarArchivoSinMayusculas(dir.path(), "imagenes/Nuevo.txt"), Ruta("Imagenes/Nuevo.txt"));
    EXPECT_EQ(ResolverRutaSinMayusculas(Ruta("imagenes/MENU/icono.png")), Ruta("Imagenes/Menu/Icono.PNG"));
}

// Listing the folder can itself use a descriptor, so the number means something only when compared
// with another count taken the same way.
int DescriptoresAbiertos() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()); }

TEST(ArchivoLegible, SoloUnArchivoQueSePuedeAbrir)
{
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("Foto.JPG"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    EXPECT_FALSE(ArchivoLegible(QString()));
    EXPECT_FALSE(ArchivoLegible(carpeta.filePath(QStringLiteral("no.jpg"))));
    EXPECT_FALSE(ArchivoLegible(carpeta.path()));
    const int antes = DescriptoresAbiertos();
    EXPECT_TRUE(ArchivoLegible(archivo));
    EXPECT_TRUE(ArchivoLegible(carpeta.filePath(QStringLiteral("foto.jpg")))); // sin distinguir mayúsculas
    EXPECT_EQ(DescriptoresAbiertos(), antes);                                 // queda cerrado
    // Root can read a file regardless of its permission bits, so this check would fail for that
    // user.
    if (::geteuid() != 0) {
        QFile::setPermissions(archivo, QFileDevice::WriteOwner);
        EXPECT_FALSE(ArchivoLegible(archivo));
    }
}

// RX500pr.INI de la carpeta del programa: el que esté, con cualquier grafía.
TEST_F(ArchivosPrueba, IniDelProgramaSinMayusculas)
{
    const QByteArray anterior = qgetenv("DERVOLA_HOME");
    qputenv("DERVOLA_HOME", dir.path().toUtf8());
    // With no such file in the folder the default spelling is returned; once one exists with
    // another spelling, the result follows the disk.
    EXPECT_EQ(RutaIniPrograma(), Ruta("RX500pr.INI"));
    GrabarIni(Ruta("rx500PR.ini"), "S", "k", "v");
    EXPECT_EQ(RutaIniPrograma(), Ruta("rx500PR.ini"));
    EXPECT_EQ(LeerIni(RutaIniPrograma(), "s", "K"), "v");
    if (anterior.isEmpty())
        qunsetenv("DERVOLA_HOME");
    else
        qputenv("DERVOLA_HOME", anterior);
}
