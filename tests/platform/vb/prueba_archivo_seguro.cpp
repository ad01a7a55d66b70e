// Reemplazo de archivos enteros: una falla de escritura o de renombre deja el archivo anterior.
#include "tests/Soporte.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/ArchivoSeguro.h"
#include "platform/vb/ArchivoTexto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace vb;

namespace {

const QByteArray kIni = "[Articulos]\r\nDescargaSegundos=30\r\nServicio=http://xyz\r\n"; // 55 bytes

class ArchivoSeguroPrueba : public PerfilRegional
{
protected:
    QTemporaryDir dir;
    QString Ruta(const QString& nombre) const { return dir.path() + '/' + nombre; }
    QStringList Archivos() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    static int Modo(const QString& ruta)
    {
        struct stat st{};
        ::stat(QFile::encodeName(ruta).constData(), &st);
        return st.st_mode & 0777;
    }
};

TEST_F(ArchivoSeguroPrueba, UnDiscoLlenoDejaElArchivoAnterior)
{
    ASSERT_EQ(kIni.size(), 55);
    const QString largo(5000, QLatin1Char('x'));
    const struct
    {
        const char* nombre;
        std::function<void(const QString&)> grabar;
    } escritores[] = {
        {"Grabar", [&](const QString& r) { ArchivoTexto::Grabar(r, largo); }},
        {"GrabarLineas", [&](const QString& r) { ArchivoTexto::GrabarLineas(r, {largo, largo}); }},
        {"GrabarIni", [&](const QString& r) { GrabarIni(r, QStringLiteral("Articulos"), QStringLiteral("Clave"), largo); }},
        {"GrabarIni sólo del dueño",
         [&](const QString& r) { GrabarIni(r, QStringLiteral("Articulos"), QStringLiteral("Clave"), largo, true); }},
    };
    for (const auto& e : escritores) {
        SCOPED_TRACE(e.nombre);
        const QString ruta = Ruta("RX500pr.INI");
        prueba::Escribir(ruta, kIni);
        long numero = 0;
        {
            prueba::DiscoLleno lleno(1024);
            numero = NUMERO_ERROR_VB(e.grabar(ruta));
        }
        EXPECT_EQ(numero, 75);
        EXPECT_EQ(prueba::Bytes(ruta), kIni);
        EXPECT_EQ(Archivos(), QStringList{QStringLiteral("RX500pr.INI")}); // sin temporales
    }
}

TEST_F(ArchivoSeguroPrueba, EscrituraPorPartesYConfirmacion)
{
    const QString ruta = Ruta("a.txt");
    prueba::Escribir(ruta, "anterior");
    {
        // Una escritura que falla a medias: Confirmar no reemplaza nada.
        ArchivoSeguro archivo(ruta);
        ASSERT_TRUE(archivo.Abrir());
        EXPECT_TRUE(archivo.Escribir("poco"));
        {
            prueba::DiscoLleno lleno(100);
            EXPECT_FALSE(archivo.Escribir(QByteArray(200, 'z')));
        }
        EXPECT_FALSE(archivo.Falla().isEmpty());
        EXPECT_FALSE(archivo.Escribir("más"));
        EXPECT_FALSE(archivo.Confirmar());
    }
    EXPECT_EQ(prueba::Bytes(ruta), "anterior");
    {
        // Sin Confirmar: nada cambia.
        ArchivoSeguro archivo(ruta);
        ASSERT_TRUE(archivo.Abrir());
        EXPECT_TRUE(archivo.Escribir("descartado"));
    }
    EXPECT_EQ(prueba::Bytes(ruta), "anterior");
    EXPECT_EQ(Archivos(), QStringList{QStringLiteral("a.txt")});

    ArchivoSeguro archivo(ruta);
    ASSERT_TRUE(archivo.Abrir());
    EXPECT_TRUE(archivo.Escribir("uno "));
    EXPECT_TRUE(archivo.Escribir(QByteArray("dos")));
    EXPECT_TRUE(archivo.Confirmar());
    EXPECT_EQ(prueba::Bytes(ruta), "uno dos");
    EXPECT_EQ(Archivos(), QStringList{QStringLiteral("a.txt")});
}

TEST_F(ArchivoSeguroPrueba, PermisosYEnlaces)
{
    // El reemplazo conserva los permisos del anterior; sólo del dueño los fuerza a 0600.
    const QString ruta = Ruta("p.txt");
    prueba::Escribir(ruta, "x");
    ::chmod(QFile::encodeName(ruta).constData(), 0640);
    ASSERT_TRUE(ReemplazarArchivo(ruta, "nuevo"));
    EXPECT_EQ(Modo(ruta), 0640);
    ASSERT_TRUE(ReemplazarArchivo(ruta, "clave", true));
    EXPECT_EQ(Modo(ruta), 0600);
    EXPECT_EQ(prueba::Bytes(ruta), "clave");

    // Un enlace sigue siendo enlace: se reemplaza su destino.
    ASSERT_TRUE(QFile::link(ruta, Ruta("enlace.txt")));
    ASSERT_TRUE(ReemplazarArchivo(Ruta("enlace.txt"), "por el enlace"));
    EXPECT_TRUE(QFileInfo(Ruta("enlace.txt")).isSymLink());
    EXPECT_EQ(prueba::Bytes(ruta), "por el enlace");

    // Una carpeta que no existe: falla sin crear nada.
    EXPECT_FALSE(ReemplazarArchivo(Ruta("no/hay.txt"), "x"));
    EXPECT_FALSE(QFileInfo::exists(Ruta("no")));
}

// Un enlace relativo dentro de una carpeta enlazada: ".." es la carpeta de arriba de la real, como
// la ve el sistema, y el archivo se reemplaza donde está.
TEST_F(ArchivoSeguroPrueba, EnlaceRelativoEnUnaCarpetaEnlazada)
{
    ASSERT_TRUE(QDir().mkpath(Ruta("real/app/prog")));
    ASSERT_TRUE(QDir().mkpath(Ruta("real/app/conf")));
    ASSERT_TRUE(QFile::link(Ruta("real/app/prog"), Ruta("prog")));
    prueba::Escribir(Ruta("real/app/conf/RX500pr.INI"), kIni);
    ASSERT_EQ(::symlink("../conf/RX500pr.INI", QFile::encodeName(Ruta("real/app/prog/RX500pr.INI")).constData()), 0);

    GrabarIni(Ruta("prog/RX500pr.INI"), QStringLiteral("Articulos"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(prueba::Bytes(Ruta("real/app/conf/RX500pr.INI")), kIni + "K=v\r\n");
    EXPECT_TRUE(QFileInfo(Ruta("real/app/prog/RX500pr.INI")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(Ruta("conf")));
}

// Un enlace a un archivo que no se puede reemplazar (/proc/version: en su carpeta no se crea
// nada): la caja nombra el archivo pedido y dice qué falló y dónde, no que el archivo no existe.
TEST_F(ArchivoSeguroPrueba, EnlaceAUnArchivoQueNoSePuedeReemplazarDiceDondeFalla)
{
    const QString destino = QStringLiteral("/proc/version");
    if (!QFileInfo::exists(destino))
        GTEST_SKIP() << "sin /proc";
    // Lo que da crear un archivo en esa carpeta.
    const int sonda = ::open("/proc/.sonda_dervola", O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_LT(sonda, 0);
    const int error = errno;
    const QString ini = Ruta("RX500pr.INI");
    ASSERT_TRUE(QFile::link(destino, ini));
    try {
        GrabarIni(ini, QStringLiteral("Articulos"), QStringLiteral("K"), QStringLiteral("v"));
        ADD_FAILURE() << "sin error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number(), 75);
        EXPECT_EQ(e.Description(), QStringLiteral("Error de acceso a la ruta o el archivo: ") + ini
                                       + QStringLiteral(" (no se pudo crear un archivo en la carpeta /proc: ")
                                       + QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(")"));
    }
    EXPECT_TRUE(QFileInfo(ini).isSymLink());
    EXPECT_EQ(Archivos(), QStringList{QStringLiteral("RX500pr.INI")});
}

// Una carpeta de sólo lectura impide el temporal: el archivo queda (root no tiene ese límite).
TEST_F(ArchivoSeguroPrueba, CarpetaDeSoloLectura)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root escribe en una carpeta de sólo lectura";
    const QString carpeta = Ruta("ro");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString ruta = carpeta + QStringLiteral("/RX500pr.INI");
    prueba::Escribir(ruta, kIni);
    ::chmod(QFile::encodeName(carpeta).constData(), 0555);
    EXPECT_EQ(NUMERO_ERROR_VB(GrabarIni(ruta, QStringLiteral("Articulos"), QStringLiteral("K"), QStringLiteral("v"))), 75);
    ::chmod(QFile::encodeName(carpeta).constData(), 0755);
    EXPECT_EQ(prueba::Bytes(ruta), kIni);
}

} // namespace
