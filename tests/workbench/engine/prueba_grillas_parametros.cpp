// Grillas de parámetros sobre la base de demostración y el marco del rango de fechas.
#include "platform/vb/Fechas.h"
#include "platform/vb/Regional.h"
#include "tests/database/Entorno.h"
#include "tests/workbench/engine/FormularioGrillas.h"

#include <gtest/gtest.h>

namespace {

class GrillasParametros : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        AbrirPrincipal();
        vb::RestablecerRegional();
        ado::Recordset rs = Cnn().Execute(QStringLiteral("SELECT ID, sql FROM V_TA_SCRIPT WHERE CLAVE = '0101'"));
        frm.idScript = rs.Fields["ID"].Value().toInt();
        frm.script = rs.Fields["sql"].Value().toString();
    }
    void TearDown() override
    {
        vb::LiberarAhora();
        EntornoDatos::TearDown();
    }

    QString Parametro(int fila) const { return FormularioGrillas::Fila(frm.c.GridParametros, fila); }
    QString Tabla(int fila) const { return FormularioGrillas::Fila(frm.c.GridTConsultas, fila); }

    FormularioGrillas frm;
};

TEST_F(GrillasParametros, ConsultaGuardadaLlenaLasDosGrillas)
{
    CargarParametros(frm);
    ASSERT_EQ(frm.c.GridParametros->Rows(), 3);
    ASSERT_EQ(frm.c.GridTConsultas->Rows(), 3);
    EXPECT_EQ(Parametro(0), QStringLiteral("Parámetro|Condición|Valor"));
    EXPECT_EQ(Parametro(1), QStringLiteral("Fecha|>=|"));
    EXPECT_EQ(Parametro(2), QStringLiteral("Codigo|=|"));
    EXPECT_EQ(Tabla(0), QStringLiteral("Parámetro|Tabla|Campo De Retorno"));
    EXPECT_EQ(Tabla(1), QStringLiteral("Fecha|FECHA|"));
    EXPECT_EQ(Tabla(2), QStringLiteral("Codigo|VT_CLIENTES|Codigo"));
    EXPECT_EQ(frm.c.GridParametros->ColWidth(0), 4000);
    EXPECT_EQ(frm.c.GridParametros->ColWidth(1), 1000);
    EXPECT_EQ(frm.c.GridParametros->ColWidth(2), 6000);
    EXPECT_EQ(frm.c.GridParametros->ColAlignment(1), 2);
    EXPECT_EQ(frm.c.GridTConsultas->ColWidth(2), 4000);
    EXPECT_FALSE(CargarTablasConsulta(frm));

    // Un tercer marcador: su fila no tiene tabla guardada y devuelve su propio nombre.
    frm.script += QStringLiteral("\r\n AND Importe > <P>");
    CargarParametros(frm);
    ASSERT_EQ(frm.c.GridTConsultas->Rows(), 4);
    EXPECT_EQ(Parametro(3), QStringLiteral("Importe|>|"));
    EXPECT_EQ(Tabla(3), QStringLiteral("Importe||Importe"));
    EXPECT_TRUE(CargarTablasConsulta(frm));

    // Un solo parámetro: dos filas en cada grilla.
    frm.script = QStringLiteral("set @Cliente = 'ABC'\r\nSELECT * FROM VT_CLIENTES WHERE Codigo = @Cliente");
    CargarParametros(frm);
    EXPECT_EQ(frm.c.GridParametros->Rows(), 2);
    EXPECT_EQ(frm.c.GridTConsultas->Rows(), 2);
    EXPECT_EQ(Parametro(1), QStringLiteral("Cliente|=|ABC"));
    EXPECT_EQ(Tabla(1), QStringLiteral("Cliente|FECHA|"));

    // Sin parámetros: los títulos y una fila vacía.
    frm.script = QStringLiteral("SELECT 1");
    CargarParametros(frm);
    EXPECT_EQ(frm.c.GridParametros->Rows(), 2);
    EXPECT_EQ(Parametro(1), QStringLiteral("||"));
    EXPECT_EQ(Tabla(1), QStringLiteral("||"));
}

TEST_F(GrillasParametros, CambiosDeLasTablasDeConsulta)
{
    CargarParametros(frm);
    struct Caso
    {
        int fila, columna;
        const char* texto;
        bool cambio;
    };
    const Caso casos[] = {
        {2, 1, "VT_CLIENTES ", true},  // un blanco al final cuenta
        {2, 1, "vt_clientes", false},  // las mayúsculas no
        {2, 2, "CODIGO", false},
        {2, 2, "Codigo2", true},
        {1, 1, "", true},
        {2, 0, "otro nombre", false},   // los nombres no se comparan
    };
    for (const Caso& caso : casos) {
        CargarParametros(frm);
        frm.c.GridTConsultas->TextMatrix(caso.fila, caso.columna, QString::fromUtf8(caso.texto));
        EXPECT_EQ(CargarTablasConsulta(frm), caso.cambio) << caso.texto;
    }
    // Una consulta sin filas guardadas responde false, tenga la grilla lo que tenga.
    frm.idScript = 999999;
    EXPECT_FALSE(CargarTablasConsulta(frm));
}

TEST_F(GrillasParametros, RangoDeFechasPresets)
{
    frm.script = QStringLiteral("set @FECHA_DESDE = '01/01/2024'\r\nset @Fecha_Hasta = '<P>'\r\nSELECT 1");
    frm.idScript = 0;
    CargarParametros(frm);
    ASSERT_FALSE(frm.c.FrameFechaRango->isHidden());
    EXPECT_EQ(frm.c.FilaFechaDesde, 1);
    EXPECT_EQ(frm.c.FilaFechaHasta, 2);
    EXPECT_EQ(frm.c.txtFechaDesdeManual->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(frm.c.txtFechaHastaManual->text(), QString());

    struct Caso
    {
        QDate hoy;
        const char* preset;
        const char* desde;
        const char* hasta;
    };
    const Caso casos[] = {
        {{2024, 3, 10}, "Semana actual", "04/03/2024", "10/03/2024"},  // domingo
        {{2024, 3, 10}, "Ultima semana", "26/02/2024", "03/03/2024"},
        {{2024, 3, 11}, "Semana actual", "11/03/2024", "11/03/2024"},  // lunes
        {{2024, 1, 15}, "Mes anterior", "01/12/2023", "31/12/2023"},
        {{2024, 3, 1}, "Mes anterior", "01/02/2024", "29/02/2024"},
        {{2024, 3, 1}, "Mes actual", "01/03/2024", "01/03/2024"},
        {{2024, 3, 1}, "Año anterior", "01/01/2023", "31/12/2023"},
        {{2024, 3, 1}, "Año actual", "01/01/2024", "01/03/2024"},
    };
    for (const Caso& caso : casos) {
        vb::FijarAhora(QDateTime(caso.hoy, QTime(9, 0)));
        frm.c.cboRangoFecha->setCurrentText(QString::fromUtf8(caso.preset));
        cboRangoFecha_Click(frm);
        EXPECT_EQ(frm.c.GridParametros->TextMatrix(1, 2), QString::fromUtf8(caso.desde)) << caso.preset;
        EXPECT_EQ(frm.c.GridParametros->TextMatrix(2, 2), QString::fromUtf8(caso.hasta)) << caso.preset;
        EXPECT_EQ(frm.c.txtFechaDesdeManual->text(), QString::fromUtf8(caso.desde));
        EXPECT_EQ(frm.c.txtFechaHastaManual->text(), QString::fromUtf8(caso.hasta));
    }

    // Fecha escrita a mano: se normaliza en la celda y en la caja y borra el preset.
    frm.c.txtFechaDesdeManual->setText(QStringLiteral("5/3/2024"));
    txtFechaDesdeManual_LostFocus(frm);
    EXPECT_EQ(frm.c.GridParametros->TextMatrix(1, 2), QStringLiteral("05/03/2024"));
    EXPECT_EQ(frm.c.txtFechaDesdeManual->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(frm.c.cboRangoFecha->currentIndex(), -1);
    // Sin preset elegido no pasa nada.
    cboRangoFecha_Click(frm);
    EXPECT_EQ(frm.c.GridParametros->TextMatrix(1, 2), QStringLiteral("05/03/2024"));
    // Lo que no es fecha no cambia la grilla ni el preset; la caja vuelve a la fecha de la grilla.
    frm.c.cboRangoFecha->setCurrentIndex(1);
    frm.c.txtFechaHastaManual->setText(QStringLiteral("abc"));
    txtFechaHastaManual_LostFocus(frm);
    EXPECT_EQ(frm.c.GridParametros->TextMatrix(2, 2), QStringLiteral("01/03/2024"));
    EXPECT_EQ(frm.c.txtFechaHastaManual->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(frm.c.cboRangoFecha->currentIndex(), 1);
    // La misma fecha escrita de otro modo tampoco cambia el preset.
    frm.c.txtFechaHastaManual->setText(QStringLiteral("1/3/2024"));
    txtFechaHastaManual_LostFocus(frm);
    EXPECT_EQ(frm.c.txtFechaHastaManual->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(frm.c.cboRangoFecha->currentIndex(), 1);

    // Con una sola de las dos filas el marco se oculta.
    frm.script = QStringLiteral("set @fecha_desde = ''");
    CargarParametros(frm);
    EXPECT_TRUE(frm.c.FrameFechaRango->isHidden());
    EXPECT_EQ(frm.c.FilaFechaHasta, -1);
}

} // namespace
