// Validación del usuario de la aplicación y fila de auditoría de un intento fallido.
#include "tests/database/Entorno.h"

#include "core/ModLogin.h"
#include "core/ModSesion.h"
#include "database/ModLoteSQL.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/App.h"

#include <QDir>
#include <vector>

namespace {

class Login : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        DesviarTemp();
        ASSERT_NO_FATAL_FAILURE(AbrirPrincipal());
        // Las claves en su forma almacenada.
        const QString demo = gUtil->CodificarClave(QStringLiteral("demo"));
        Cnn().Execute(QStringLiteral("UPDATE TA_USUARIOS SET Password = '%1'").arg(demo));
        Cnn().Execute(QStringLiteral(
                          "INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador) VALUES "
                          "('GALMEXUSR', 'GALMEX', '%1', 0), ('O''Brien', 'KIRO', '%1', 1), "
                          "('PLANO', 'KIRO', 'demo', 0), ('SINCLAVE', 'rx500pr', NULL, 0)")
                          .arg(demo));
    }
};

TEST_F(Login, UsuarioValidoComparaLaClaveYFijaLosAdministradores)
{
    struct Caso
    {
        QString usuario;
        QString clave;
        bool valido;
        bool conFila;      // fija el usuario y los administradores
        bool administrador;
    };
    const std::vector<Caso> casos = {
        {"ADMIN", "demo", true, true, true},
        {"OPERADOR", "DeMo", true, true, false},  // sin distinguir mayúsculas
        {"  ADMIN ", "demo", true, true, true},   // el nombre se busca sin blancos
        {"ADMIN", "otra", false, true, true},     // clave mala: igual fija los administradores
        {"OPERADOR", "", false, true, false},
        {"O'Brien", "demo", true, true, true},    // la comilla se busca tal cual
        {"NADIE", "demo", false, false, false},
        {"NADIE' OR '1'='1", "demo", false, false, false},
        {"GALMEXUSR", "demo", false, false, false}, // sólo tiene fila de otro sistema
        {"PLANO", "demo", false, true, false},      // clave guardada sin su forma: no coincide
        {"PLANO", "", false, true, false},
        {"SINCLAVE", "", true, true, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE((caso.usuario + " / " + caso.clave).toStdString());
        for (const bool previo : {false, true}) {
            gUsuarioSistema = QStringLiteral("previo");
            gEsAdministrador = previo;
            gDBPrincipal->gEsAdmin = previo;
            EXPECT_EQ(UsuarioValido(caso.usuario, caso.clave), caso.valido);
            EXPECT_EQ(gUsuarioSistema, caso.conFila ? caso.usuario : QStringLiteral("previo"));
            const bool esperado = caso.conFila ? caso.administrador : previo;
            EXPECT_EQ(gEsAdministrador, esperado);
            EXPECT_EQ(gDBPrincipal->gEsAdmin, esperado);
        }
    }
    EXPECT_TRUE(ui::Guion().Cajas().empty());
}

// Un intento fallido deja su fila de auditoría; ni la clave escrita ni la del inicio de sesión
// SQL quedan en las filas de registro del ingreso ni en el registro de errores.
TEST_F(Login, ElIntentoFallidoDejaSuFilaSinLaClave)
{
    const QString secreta = QStringLiteral("Secreta-123");
    const QString secretaSQL = QStringLiteral("ClaveSQL-456");
    gDBPrincipal->gUserPassWord = secretaSQL;
    gPasswordSistema = secreta;
    QString usuario = QStringLiteral("ADMIN");
    QString clave = secreta;
    ASSERT_FALSE(UsuarioValido(usuario, clave));
    RegistraLoginFallido();

    ado::Recordset rs = Cnn().Execute(QStringLiteral("SELECT * FROM V_MV_CPTEACCIONES"));
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs.Fields["TC"].Value().toString(), "    ");
    EXPECT_EQ(rs.Fields["IdComprobante"].Value().toString(), "");
    EXPECT_EQ(rs.Fields["IdComplemento"].Value().toInt(), 0);
    EXPECT_EQ(rs.Fields["Tipo_accion"].Value().toString(), "A");
    EXPECT_EQ(rs.Fields["Usuario"].Value().toString(), "ADMIN");
    EXPECT_EQ(rs.Fields["SYSTEMUSER"].Value().toString(), "Intento de inicio de sesion fallido");
    EXPECT_EQ(rs.Fields["Cuenta"].Value().toString(), "");
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());

    // El resto de lo que se registra al ingresar: la fila de sesión, un lote que falla
    // (su fila de AUX_ERR) y una caja central (su línea de CVERR.LOG).
    RegistraIngresoTarea();
    bool hubo = false;
    std::int32_t nro = 0;
    QString lote, mensaje;
    GActualizarDatoScript(QStringList{QString(), QStringLiteral("INSERT INTO NO_EXISTE (A) VALUES (1)")}, hubo, nro,
                          false, false, lote, mensaje, false);
    ASSERT_TRUE(hubo);
    ui::Guion().EsperarMsgBox(ui::vbIgnore);
    MensajeErrorActualizar(vb::VbError(5, QStringLiteral("Falla al grabar"), QStringLiteral("Prueba")),
                           vb::Variant(QStringLiteral("Campo")));

    for (const char* tabla : {"V_MV_CPTEACCIONES", "AUX_ERR", "Control_Acceso"}) {
        SCOPED_TRACE(tabla);
        ado::Recordset filas = Cnn().Execute(QStringLiteral("SELECT * FROM ") + QLatin1String(tabla));
        EXPECT_FALSE(filas.EOF());
        for (; !filas.EOF(); filas.MoveNext())
            for (auto& campo : filas.Fields) {
                EXPECT_FALSE(campo.Value().toString().contains(secreta));
                EXPECT_FALSE(campo.Value().toString().contains(secretaSQL));
            }
    }
    const QByteArray log = Contenido(vb::BuscarArchivoSinMayusculas(m_carpetaTemp.path(), QStringLiteral("CVERR.LOG")));
    EXPECT_TRUE(log.contains("Falla al grabar"));
    for (const QString& carpeta : {m_carpetaTemp.path(), Programa()}) {
        const QByteArray texto = Contenido(vb::BuscarArchivoSinMayusculas(carpeta, QStringLiteral("CVERR.LOG")));
        EXPECT_FALSE(texto.contains(secreta.toUtf8()));
        EXPECT_FALSE(texto.contains(secretaSQL.toUtf8()));
    }
}

} // namespace
