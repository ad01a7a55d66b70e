// ArchivoIni, DialogoArchivo e InfoSistema.
#include "tests/Soporte.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/DialogoArchivo.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/ArchivoTexto.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

using namespace kirovex2;

namespace {

class ArchivosPrueba : public PerfilRegional
{
protected:
    void SetUp() override
    {
        PerfilRegional::SetUp();
        ASSERT_TRUE(carpeta.isValid());
    }

    QTemporaryDir carpeta;
    VariableTemporal home{"DERVOLA_HOME", carpeta.path().toUtf8()};
    ArchivoIni ini;
};

} // namespace

TEST_F(ArchivosPrueba, LeerYGrabarClavesIni)
{
    const QString archivo = carpeta.filePath("conf.ini");
    EXPECT_EQ(ini.LeerClaveIni(archivo, "Usuario", "Styles", "0"), "0"); // sin archivo
    EXPECT_EQ(ini.LeerClaveIni(archivo, "Usuario", "Posicion", vb::Variant(150)), "150");
    EXPECT_EQ(ini.LeerClaveIni(archivo, "Usuario", "Posicion", vb::Variant::Null()), "");

    ini.GrabarClaveIni(archivo, "USUARIOStyles", "Styles", vb::Variant(3));
    ini.GrabarClaveIni(archivo, "Otra", "Valor", "a|b\\c");
    ini.GrabarClaveIni(archivo, "usuariostyles", "STYLES", "5"); // reemplaza, sin distinguir mayúsculas
    EXPECT_EQ(ini.LeerClaveIni(archivo, "UsuarioStyles", "styles", "0"), "5");
    EXPECT_EQ(ini.LeerClaveIni(archivo, "otra", "valor"), "a|b\\c");
    EXPECT_EQ(ini.LeerClaveIni(archivo, "Otra", "Falta", "def"), "def");
    const QString contenido = vb::ArchivoTexto::Leer(archivo);
    EXPECT_EQ(contenido.count("styles=", Qt::CaseInsensitive), 1) << contenido.toStdString();
    EXPECT_TRUE(contenido.contains("\r\n"));
}

TEST_F(ArchivosPrueba, UnNombreSinCarpetaEsDeLaCarpetaDelPrograma)
{
    vb::ArchivoTexto::Grabar(carpeta.filePath("RX500pr.INI"), "[Equipo|Usuario]\r\nCaja = 3 \r\n");
    EXPECT_EQ(ini.LeerClaveIni("rx500pr.ini", "EQUIPO|USUARIO", "caja", "1"), "3");

    ini.GrabarClaveIni("nuevo.ini", "S", "K", "v");
    EXPECT_TRUE(QFileInfo::exists(carpeta.filePath("nuevo.ini")));
    EXPECT_EQ(ini.LeerClaveIni(carpeta.filePath("nuevo.ini"), "S", "K"), "v");
}

TEST_F(ArchivosPrueba, UnArchivoConUnaClaveAlmacenadaQuedaSoloParaSuDueno)
{
    const QString archivo = carpeta.filePath("claves.ini");
    ini.GrabarClaveIni(archivo, "BaseDeDatos", "Usuario", Funciones().CodificarClave("Corvane"));
    const QFile::Permissions permisos = QFile(archivo).permissions();
    EXPECT_TRUE(permisos.testFlag(QFile::ReadOwner));
    EXPECT_FALSE(permisos.testFlag(QFile::ReadGroup));
    EXPECT_FALSE(permisos.testFlag(QFile::ReadOther));
    EXPECT_EQ(Funciones().DecodificarClave(ini.LeerClaveIni(archivo, "BaseDeDatos", "Usuario")), "Corvane");
}

TEST(DialogoArchivo, GuardaElResultadoYMarcaLaCancelacion)
{
    auto& guion = ui::Guion();
    const QString filtro = "Imágenes|*.jpg;*.png|Todos|*.*";
    guion.EsperarDialogoAbrir("/tmp/fotos/casa.jpg").Filtro(filtro);
    guion.EsperarDialogoAbrir("");

    DialogoArchivo dialogo;
    dialogo.FiltroArchivos(filtro);
    dialogo.TituloDialogo("Buscar imagen");
    dialogo.IndiceFiltro(2);
    dialogo.OpcionDialogo(0x1000);
    EXPECT_TRUE(dialogo.MostrarAbrir());
    EXPECT_EQ(dialogo.NombreArchivo(), "/tmp/fotos/casa.jpg");
    EXPECT_FALSE(dialogo.DialogoCancelado());

    EXPECT_FALSE(dialogo.MostrarAbrir());
    EXPECT_EQ(dialogo.NombreArchivo(), "");
    EXPECT_TRUE(dialogo.DialogoCancelado());
    EXPECT_EQ(dialogo.FiltroArchivos(), filtro);
    EXPECT_EQ(dialogo.OpcionDialogo(), 0x1000);

    const auto& cajas = guion.Cajas();
    ASSERT_EQ(cajas.size(), 2u);
    EXPECT_EQ(cajas[0].titulo, "Buscar imagen");
    EXPECT_EQ(cajas[0].indiceFiltro, 2);
    EXPECT_EQ(cajas[0].carpeta, "");
    EXPECT_EQ(cajas[1].carpeta, "/tmp/fotos"); // vuelve a la carpeta del último elegido
}

TEST(InfoSistema, EquipoUsuarioCarpetaYApertura)
{
    InfoSistema info;
    EXPECT_FALSE(info.NombreEquipo().isEmpty());
    EXPECT_EQ(info.NombreEquipo(), QSysInfo::machineHostName());
    EXPECT_EQ(info.UsuarioWindows(), QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
    const QFileInfo temporal(info.CarpetaSistema());
    EXPECT_TRUE(temporal.isDir());
    EXPECT_TRUE(temporal.isWritable());

    auto& guion = ui::Guion();
    guion.EncolarResultadoShell(ui::ShellArchivoNoEncontrado);
    EXPECT_EQ(info.AbrirConShell(nullptr, "open", "/tmp/no/esta.pdf", "", "", 6), ui::ShellArchivoNoEncontrado);
    EXPECT_EQ(info.AbrirConShell(nullptr, "", "https://example.com/"), ui::ShellCorrecto);
    const auto& llamadas = guion.LlamadasShell();
    ASSERT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(llamadas[0].verbo, "open");
    EXPECT_EQ(llamadas[0].archivo, "/tmp/no/esta.pdf");
    EXPECT_EQ(llamadas[0].mostrar, 6);
    EXPECT_EQ(llamadas[1].archivo, "https://example.com/");
}
