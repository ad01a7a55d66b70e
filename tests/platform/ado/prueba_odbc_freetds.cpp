// Conexiones a SQL Server por FreeTDS contra puertos locales sin servidor: la apertura
// falla dentro de su tiempo, deja un error útil y nunca muestra la contraseña.
#include "platform/ado/Ado.h"
#include "platform/vb/VbError.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kClave = QStringLiteral("Secreta#2024");

// Un puerto de 127.0.0.1 que escucha y nunca contesta (o, con `escuchar` en false, uno cerrado).
class PuertoLocal
{
public:
    explicit PuertoLocal(bool escuchar)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        dir.sin_port = 0;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0)
            return;
        socklen_t largo = sizeof dir;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&dir), &largo);
        m_puerto = ntohs(dir.sin_port);
        if (escuchar) {
            ::listen(m_fd, 4);
        } else {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~PuertoLocal()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Puerto() const { return m_puerto; }

private:
    int m_fd = -1;
    int m_puerto = 0;
};

QString CadenaSqlServer(int puerto, const QString& clave, int tiempo)
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =GESTION;UId=sa;Pwd=%2;Connect Timeout=%3;")
        .arg(puerto)
        .arg(clave)
        .arg(tiempo);
}

// Abre y devuelve el número del error y los segundos que tardó.
long AbrirConError(ado::Connection& cn, const QString& cadena, double& segundos)
{
    QElapsedTimer reloj;
    reloj.start();
    long numero = 0;
    try {
        cn.Open(cadena);
    } catch (const vb::VbError& e) {
        numero = e.Number();
    }
    segundos = reloj.elapsed() / 1000.0;
    return numero;
}

void SinClave(const ado::Connection& cn, const QString& clave)
{
    for (const auto& e : cn.Errors)
        EXPECT_FALSE(e.Description().contains(clave)) << e.Description().toStdString();
}

TEST(OdbcFreeTDS, PuertoCerradoFallaEnseguidaConErrorDeServidor)
{
    const PuertoLocal cerrado(false);
    ASSERT_GT(cerrado.Puerto(), 0);
    auto cn = ado::Connection::Crear();
    double segundos = 0;
    EXPECT_EQ(AbrirConError(*cn, CadenaSqlServer(cerrado.Puerto(), kClave, 2), segundos), ado::hrErrorNoEspecificado);
    EXPECT_LT(segundos, 10.0);
    EXPECT_EQ(cn->State(), ado::adStateClosed);
    ASSERT_GE(cn->Errors.Count(), 1);
    const ado::Error& e = cn->Errors[0];
    EXPECT_EQ(e.NativeError(), ado::nativoServidorNoExiste);
    EXPECT_TRUE(e.SQLState().startsWith("08")) << e.SQLState().toStdString();
    EXPECT_EQ(e.Source(), "Microsoft OLE DB Provider for SQL Server");
    EXPECT_FALSE(e.Description().isEmpty());
    EXPECT_FALSE(e.Description().startsWith('[')) << e.Description().toStdString();
    SinClave(*cn, kClave);
}

// El puerto acepta la conexión pero nadie contesta: manda el Connect Timeout de la cadena.
TEST(OdbcFreeTDS, ServidorMudoAgotaElTiempoDeLaCadena)
{
    const PuertoLocal mudo(true);
    ASSERT_GT(mudo.Puerto(), 0);
    auto cn = ado::Connection::Crear();
    cn->ConnectionTimeout(60); // la cadena manda
    double segundos = 0;
    EXPECT_NE(AbrirConError(*cn, CadenaSqlServer(mudo.Puerto(), kClave, 2), segundos), 0);
    EXPECT_GE(segundos, 1.0);
    EXPECT_LT(segundos, 10.0);
    EXPECT_EQ(cn->State(), ado::adStateClosed);
    ASSERT_GE(cn->Errors.Count(), 1);
    // Primero el "no se pudo llegar al servidor", después el tiempo agotado.
    EXPECT_EQ(cn->Errors[0].NativeError(), ado::nativoServidorNoExiste);
    EXPECT_EQ(cn->Errors[0].SQLState(), "08001");
    bool agotado = false;
    for (const auto& e : cn->Errors)
        agotado = agotado || e.SQLState() == "HYT00";
    EXPECT_TRUE(agotado);
    SinClave(*cn, kClave);
}

// Un ";" de la contraseña no llega a FreeTDS como otro atributo: DumpFile no se crea.
// La cadena directa con el mismo atributo sí lo crea, lo que prueba que el controlador lo atiende.
// Devuelve la primera comprobación que falla ("" si todas se cumplen).
QString ProbarContrasenaSinAtributos()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return "sin carpeta temporal";
    const PuertoLocal cerrado(false);
    const QString inyectado = dir.filePath("inyectado.log");
    const QString directo = dir.filePath("directo.log");

    double segundos = 0;
    auto cn = ado::Connection::Crear();
    AbrirConError(*cn, CadenaSqlServer(cerrado.Puerto(), "{x;DumpFile=" + inyectado + "}", 2), segundos);
    if (cn->State() != ado::adStateClosed)
        return "la conexión quedó abierta";
    if (QFileInfo::exists(inyectado))
        return "la contraseña agregó DumpFile";

    // Con "}" seguido de ";" no hay forma segura: no se llega al controlador.
    auto cn2 = ado::Connection::Crear();
    if (AbrirConError(*cn2, CadenaSqlServer(cerrado.Puerto(), "{x}};DumpFile=" + inyectado + "}", 2), segundos)
        != ado::hrErrorNoEspecificado)
        return "el valor con llave y punto y coma no se rechazó";
    if (cn2->Errors.Count() != 1
        || cn2->Errors[0].Description()
            != "El valor de PWD de la cadena de conexión tiene caracteres que el controlador ODBC no admite.")
        return "el rechazo no dejó el error esperado";
    if (QFileInfo::exists(inyectado))
        return "el valor con llave agregó DumpFile";

    auto cn3 = ado::Connection::Crear();
    AbrirConError(*cn3,
                  QStringLiteral("Driver={FreeTDS};Server=127.0.0.1;Port=%1;UID=sa;PWD=x;DumpFile=%2")
                      .arg(cerrado.Puerto())
                      .arg(directo),
                  segundos);
    if (!QFileInfo::exists(directo))
        return "la cadena directa no creó DumpFile: el control no prueba nada";
    return {};
}

// FreeTDS abre su archivo de volcado una sola vez por proceso: la prueba corre en uno propio.
TEST(OdbcFreeTDS, LaContrasenaNoAgregaAtributosAlControlador)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QString falla = ProbarContrasenaSinAtributos();
            if (!falla.isEmpty()) {
                std::fprintf(stderr, "%s\n", falla.toUtf8().constData());
                std::_Exit(1);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(OdbcFreeTDS, ProveedorDesconocidoEsElError3706)
{
    auto cn = ado::Connection::Crear();
    double segundos = 0;
    EXPECT_EQ(AbrirConError(*cn, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb", segundos),
              ado::adErrProviderNotFound);
    EXPECT_EQ(cn->State(), ado::adStateClosed);
}

} // namespace
