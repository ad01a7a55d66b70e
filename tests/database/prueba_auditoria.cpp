// Filas de auditoría y de error, y los patrones de fecha.
#include "Entorno.h"

#include "database/ModAuditoria.h"
#include "database/ModCamposValores.h"
#include "platform/ado/sqlite/FuncionesSQL.h"
#include "platform/vb/Formato.h"

#include <QDir>
#include <vector>

namespace {

TEST(PatronesDeFecha, TextosYSeparadoresDelPuesto)
{
    EXPECT_EQ(FmtFechaHora(), "dd/mm/yy hh:mm");
    EXPECT_EQ(FmtFecha(), "dd/mm/yy");
    EXPECT_EQ(FmtHora(), "hh:mm");
    vb::RestablecerRegional();
    const vb::Variant fecha = vb::Variant::FromDate(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59)));
    EXPECT_EQ(vb::Format(fecha, FmtFechaHora()), "05/03/24 14:07");
    vb::Regional().fechaCorta = QStringLiteral("dd-mm-yyyy");
    vb::Regional().formatoHora = QStringLiteral("hh.mm.ss");
    EXPECT_EQ(vb::Format(fecha, FmtFecha() + " " + FmtHora()), "05-03-24 14.07");
    vb::RestablecerRegional();
}

class Auditoria : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        ASSERT_NO_FATAL_FAILURE(AbrirPrincipal());
        gUsuarioSistema = QStringLiteral("ADMIN");
        const QDateTime ahora(QDate(2024, 3, 5), QTime(14, 7, 33));
        vb::FijarAhora(ahora);
        ado::sqlite::FijarRelojSQL([ahora] { return ahora; });
    }

    void TearDown() override
    {
        ado::sqlite::FijarRelojSQL({});
        EntornoDatos::TearDown();
    }

    static ado::Recordset Filas(const QString& sentencia) { return gDBPrincipal->gCnn->Execute(sentencia); }
};

TEST_F(Auditoria, RegistraAccionCpteEscribeLaFila)
{
    gParametroAdicional = QStringLiteral("04");
    QString complemento;
    RegistraAccionCpte(QString(), QStringLiteral("0001-00000012"), complemento, true, false, false,
                       vb::Variant(QStringLiteral("Intento de inicio de sesion fallido")),
                       QStringLiteral("  1.1.01.001.0001.99 "), false);
    EXPECT_EQ(complemento, "0");
    EXPECT_FALSE(gCamposValores); // la lista queda borrada

    ado::Recordset rs = Filas(QStringLiteral("SELECT * FROM V_MV_CPTEACCIONES"));
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs.Fields["TC"].Value().toString(), "    ");
    EXPECT_EQ(rs.Fields["IdComprobante"].Value().toString(), "0001-00000012");
    EXPECT_EQ(rs.Fields["IdComplemento"].Value().toInt(), 0);
    EXPECT_EQ(rs.Fields["Tipo_accion"].Value().toString(), "A");
    EXPECT_EQ(rs.Fields["FECHAHORA"].Value().toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 33)));
    EXPECT_EQ(rs.Fields["Usuario"].Value().toString(), "ADMIN");
    EXPECT_EQ(rs.Fields["PC"].Value().toString(), gEquipo->NombreEquipo());
    EXPECT_EQ(rs.Fields["SYSTEMUSER"].Value().toString(), "Intento de inicio de sesion fallido");
    const QString proceso = rs.Fields["Proceso"].Value().toString();
    EXPECT_EQ(proceso, "dervola 04" + QString(255 - 10, ' '));
    EXPECT_EQ(rs.Fields["ProcesoLote"].Value().toString(), "");
    EXPECT_EQ(rs.Fields["Cuenta"].Value().toString(), "1.1.01.001.0001");
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
}

TEST_F(Auditoria, RegistraAccionCpteTipoDetalleYProceso)
{
    struct Caso
    {
        QString tc;
        bool alta, cambio, error;
        QString detalle;
        QString tcGuardado, tipo, detalleGuardado;
    };
    const QString largo = QString(300, 'x');
    const std::vector<Caso> casos = {
        {"F", true, true, false, "O'Brien", "   F", "A", "O'Brien"},
        {" FA ", false, true, false, largo, "  FA", "M", QString(255, 'x')},
        {"NC", false, false, false, "  con blancos ", "  NC", "B", "con blancos"},
        {"FB", true, true, true, "d", "  FB", "ER", "d"},
    };
    gParametroAdicional = QString(300, 'p');
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tc.toStdString());
        Filas(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
        RegistraAccionCpte(caso.tc, QStringLiteral("1"), QStringLiteral("7"), caso.alta, caso.cambio, true,
                           vb::Variant(caso.detalle), QString(), caso.error);
        ado::Recordset rs = Filas(QStringLiteral("SELECT * FROM V_MV_CPTEACCIONES"));
        ASSERT_FALSE(rs.EOF());
        EXPECT_EQ(rs.Fields["TC"].Value().toString(), caso.tcGuardado);
        EXPECT_EQ(rs.Fields["Tipo_accion"].Value().toString(), caso.tipo);
        EXPECT_EQ(rs.Fields["IdComplemento"].Value().toInt(), 7);
        EXPECT_EQ(rs.Fields["SYSTEMUSER"].Value().toString(), caso.detalleGuardado);
        EXPECT_EQ(rs.Fields["Proceso"].Value().toString(), ("dervola " + QString(300, 'p')).left(255));
    }
}

// El complemento va como número: un texto no cambia la sentencia.
TEST_F(Auditoria, RegistraAccionCpteNoEjecutaElComplemento)
{
    const int antes = Filas(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS")).Fields[0].Value().toInt();
    RegistraAccionCpte(QStringLiteral("F"), QStringLiteral("1"), QStringLiteral("0,'A','B',NULL,'u','p','s','x','','c'); DELETE FROM TA_USUARIOS; --"),
                       true, false, false, vb::Variant(QStringLiteral("d")), QString(), false);
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS")).Fields[0].Value().toInt(), antes);
    EXPECT_TRUE(Filas(QStringLiteral("SELECT * FROM V_MV_CPTEACCIONES")).EOF());
    EXPECT_FALSE(gCamposValores);
}

TEST_F(Auditoria, RegistraAuxErrEscribeLaFila)
{
    QString proceso;
    RegistraAuxErr(QStringLiteral("INSERT INTO X VALUES (1)"), proceso, 2627, vb::Variant(QStringLiteral("Duplicada")));
    EXPECT_EQ(proceso, "dervola");
    RegistraAuxErr(QStringLiteral("UPDATE Y"), QStringLiteral("dervola/SERVIDOR2"), -5, vb::Variant(QString()));

    ado::Recordset rs = Filas(QStringLiteral("SELECT Proceso, fecha, Error, Descripcion, sql, PC, Usuario FROM AUX_ERR ORDER BY ID"));
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs.Fields["Proceso"].Value().toString(), "dervola");
    // La fecha del puesto al minuto, con el día y el mes en su lugar.
    EXPECT_EQ(rs.Fields["fecha"].Value().toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(rs.Fields["Error"].Value().toInt(), 2627);
    EXPECT_EQ(rs.Fields["Descripcion"].Value().toString(), "Duplicada" + QString(241, ' '));
    EXPECT_EQ(rs.Fields["sql"].Value().toString(), "INSERT INTO X VALUES (1)");
    EXPECT_EQ(rs.Fields["PC"].Value().toString(), gEquipo->NombreEquipo());
    EXPECT_EQ(rs.Fields["Usuario"].Value().toString(), "ADMIN");
    rs.MoveNext();
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs.Fields["Proceso"].Value().toString(), "dervola/SERVIDOR2");
    EXPECT_EQ(rs.Fields["Error"].Value().toInt(), -5);
    EXPECT_EQ(rs.Fields["Descripcion"].Value().toString(), QString(250, ' '));
    EXPECT_TRUE(ui::Guion().Cajas().empty());
}

} // namespace
