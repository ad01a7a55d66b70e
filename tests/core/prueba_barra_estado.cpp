// Barra de estado de la ventana principal y su llenado con la sesión.
#include "tests/database/Entorno.h"

#include "core/BarraEstado.h"
#include "core/ModBarraEstado.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"

#include <QCoreApplication>
#include <QLabel>

#include <vector>

namespace {

using ui::Guion;

// Panels answers to a 1-based index or to a key, and key lookup ignores case: "server" and 2 reach
// the same object, which the test proves by comparing addresses.
TEST(BarraEstadoPaneles, SietePanelesPorIndiceYPorClave)
{
    BarraEstado barra;
    EXPECT_EQ(barra.objectName(), "sbStatusBar");
    ASSERT_EQ(barra.CantidadPaneles(), 7);
    // The empty sixth entry stands for the panel without a key, so the loop skips its lookup by
    // key: an empty key raises 35601.
    const QStringList claves = {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "", "MENSAJE"};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(barra.Panels(i).Key(), claves[i - 1]);
        EXPECT_EQ(barra.Panels(i).Index(), i);
        if (!claves[i - 1].isEmpty()) {
            EXPECT_EQ(&barra.Panels(claves[i - 1].toLower()), &barra.Panels(i));
        }
    }
    // El panel sin clave es el de la fecha: la muestra siempre.
    PanelBarra& fecha = barra.Panels(6);
    EXPECT_EQ(fecha.Style(), PanelBarra::Estilo::Fecha);
    // Assigning text to the date panel has no visible effect: after "otro" it still reads back as
    // today's short date.
    fecha.Text(QStringLiteral("otro"));
    EXPECT_EQ(fecha.Text(), vb::Format(vb::Date(), QStringLiteral("Short Date")));

    // Two error numbers are told apart: 35601 for a key that matches nothing, the empty one
    // included, and 35600 for an index outside 1 to 7.
    for (const auto& [prueba, numero] : std::vector<std::pair<std::function<void()>, long>>{
             {[&] { barra.Panels(QStringLiteral("FECHA")); }, 35601},
             {[&] { barra.Panels(QString()); }, 35601},
             {[&] { barra.Panels(8); }, 35600},
             {[&] { barra.Panels(0); }, 35600}}) {
        try {
            prueba();
            // Reached only when the call did not throw; ADD_FAILURE records the failure and lets
            // the remaining cases run.
            ADD_FAILURE() << "sin error " << numero;
        } catch (const vb::VbError& error) {
            EXPECT_EQ(error.Number(), numero);
        }
    }
}

// Each test gets its own m_barra, so its first ConfiguraBarraEstado call does the full fill, over
// a main connection that is already open.
class BarraEstadoSesion : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        // The application version is global to the process, so the earlier value is kept here and
        // put back in TearDown.
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.106"));
        // A fatal assertion inside a helper only leaves that helper; this wrapper also stops SetUp
        // before gDBPrincipal is used.
        ASSERT_NO_FATAL_FAILURE(AbrirPrincipal());
        gDBPrincipal->gEsAdmin = true;
        gUsuarioSistema = QStringLiteral("ADMIN");
        m_barra.resize(600, 20); // 9000 twips
    }

    void TearDown() override
    {
        QCoreApplication::setApplicationVersion(m_version);
        EntornoDatos::TearDown();
    }

    // The condition is spliced between FROM and ORDER BY, so it has to be a complete WHERE clause.
    // Ids keep their padding, as in "   7|CAJA 7".
    static QStringList Cajas(const QString& condicion = {})
    {
        QStringList filas;
        ado::Recordset rs = gDBPrincipal->gCnn->Execute(QStringLiteral("SELECT IdCajas, Descripcion FROM V_TA_CAJAS ")
                                                        + condicion + QStringLiteral(" ORDER BY IdCajas"));
        for (; !rs.EOF(); rs.MoveNext())
            filas << rs.Fields["IdCajas"].Value().toString() + "|" + rs.Fields["Descripcion"].Value().toString();
        return filas;
    }

    QString Texto(const char* clave) { return m_barra.Panels(QString::fromLatin1(clave)).Text(); }

    BarraEstado m_barra;
    QString m_version;
};

TEST_F(BarraEstadoSesion, LlenaLosSietePaneles)
{
    gCaja = QStringLiteral("2");
    ConfiguraBarraEstado(m_barra, QString());

    // The widths are shares of the bar's 9000 twips: 5, 15, 15, 15, 10, 10 and 30 percent, adding
    // up to the whole.
    const std::vector<long> anchos = {450, 1350, 1350, 1350, 900, 900, 2700};
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(m_barra.Panels(i).Width(), anchos[i - 1]) << i;
    // At 15 twips per pixel, 1350 twips are 90 pixels.
    EXPECT_EQ(m_barra.Panels(QStringLiteral("SERVER")).Etiqueta()->maximumWidth(), 90);

    EXPECT_EQ(Texto("VERSION"), "V.1.0.106");
    EXPECT_EQ(Texto("SERVER"), "Srv: sqlite");
    EXPECT_EQ(Texto("BASEDEDATOS"), "Db: DERVOLA");
    EXPECT_EQ(Texto("USUARIO"), "Uid: ADMIN");
    EXPECT_EQ(Texto("CAJA"), "2 CAJA 2");
    EXPECT_EQ(Texto("MENSAJE"), "");
    for (const char* clave : {"SERVER", "BASEDEDATOS", "USUARIO", "CAJA"})
        EXPECT_EQ(m_barra.Panels(QString::fromLatin1(clave)).ToolTipText(), Texto(clave)) << clave;
    EXPECT_EQ(m_barra.Panels(QStringLiteral("VERSION")).ToolTipText(), "");
    EXPECT_EQ(m_barra.Panels(QStringLiteral("MENSAJE")).ToolTipText(), "");
    // Box 2 was already in the table, so filling the bar inserts no row.
    EXPECT_EQ(Cajas().size(), 3);
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(BarraEstadoSesion, UnaCajaQueFaltaSeAgregaUnaVez)
{
    gCaja = QStringLiteral("7");
    ConfiguraBarraEstado(m_barra, QString());
    // The new row stores its id padded with blanks to four characters, while the panel shows it
    // without them.
    EXPECT_EQ(Cajas("WHERE Descripcion = 'CAJA 7'"), QStringList{"   7|CAJA 7"});
    EXPECT_EQ(Texto("CAJA"), "7 CAJA 7");

    // Otra llamada sólo cambia el mensaje.
    gCaja = QStringLiteral("8");
    gUsuarioSistema = QStringLiteral("OTRO");
    ConfiguraBarraEstado(m_barra, QStringLiteral("Listo"));
    EXPECT_EQ(Texto("MENSAJE"), "Listo");
    EXPECT_EQ(Texto("CAJA"), "7 CAJA 7");
    EXPECT_EQ(Texto("USUARIO"), "Uid: ADMIN");
    // Three initial rows plus box 7; box 8 was never inserted because the second call did not look
    // at gCaja.
    EXPECT_EQ(Cajas().size(), 4);
}

TEST_F(BarraEstadoSesion, CajaVaciaEsLaUnoYSinUsuarioElDeSQL)
{
    gCaja.clear();
    // A user made only of blanks counts as no user, so the panel falls back to the login of the
    // connection.
    gUsuarioSistema = QStringLiteral("  ");
    ConfiguraBarraEstado(m_barra, QStringLiteral("m"));
    // The default is written back to the global itself, not just shown in the panel.
    EXPECT_EQ(gCaja, "1");
    EXPECT_EQ(Texto("CAJA"), "1 CAJA 1");
    EXPECT_EQ(Texto("USUARIO"), "Uid: DERVOLA");
    EXPECT_EQ(Cajas().size(), 3);
}

TEST_F(BarraEstadoSesion, UnaCajaConComillaVaComoLiteral)
{
    gCaja = QStringLiteral("9'");
    ConfiguraBarraEstado(m_barra, QString());
    // The id 9' is padded to "  9'", and its quote is doubled inside the literal, which gives '
    // 9'''.
    EXPECT_EQ(Cajas("WHERE IdCajas = '  9'''"), QStringList{"  9'|CAJA 9'"});
    EXPECT_EQ(Texto("CAJA"), "9' CAJA 9'");
    EXPECT_EQ(Cajas().size(), 4);
}

TEST_F(BarraEstadoSesion, UnaAltaQueFallaNoSeAvisaYLaCajaQuedaSinDescripcion)
{
    // The failure has to be armed before the call, since the insert happens inside
    // ConfiguraBarraEstado.
    ado::FallasGlobales().FallarSentencia(QStringLiteral("INSERT INTO V_TA_Cajas"), 8152);
    gCaja = QStringLiteral("12345");
    ConfiguraBarraEstado(m_barra, QStringLiteral("m"));
    EXPECT_EQ(Texto("SERVER"), "Srv: sqlite");
    // The trailing blank is the separator between id and description, left in place when the
    // description is empty.
    EXPECT_EQ(Texto("CAJA"), "12345 ");
    EXPECT_EQ(Texto("VERSION"), "V.1.0.106");
    EXPECT_EQ(m_barra.Panels(QStringLiteral("CAJA")).ToolTipText(), "12345 ");
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_EQ(Cajas().size(), 3);
}

} // namespace
