// Consulta de valores: el código de la cabecera y los valores de los parámetros, con los
// diálogos de consulta manejados por la interacción guionada.
#include "lookup/Lib_FrmCons3Tree.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Regional.h"
#include "tests/lookup/ConsultaGuionada.h"
#include "tests/workbench/engine/FormularioGrillas.h"

#include <QCalendarWidget>
#include <QDialog>
#include <gtest/gtest.h>

namespace {

class ConsultarValorPrueba : public EntornoConsultaGuionada
{
protected:
    void SetUp() override
    {
        EntornoConsultaGuionada::SetUp();
        vb::RestablecerRegional();
        frm.script = QStringLiteral("SELECT * FROM VT_VENTAS WHERE 1 = 1\r\nAND Fecha >= '<P>'\r\nAND Rubro = '<P>'\r\n"
                                    "AND Codigo = '<P>'\r\nAND Familia = '<P>'");
        CargarParametros(frm);
        gt()->TextMatrix(1, 1, QStringLiteral("Fecha"));
        gt()->TextMatrix(3, 1, QStringLiteral("SELECT Codigo, Razon_Social FROM VT_CLIENTES"));
        gt()->TextMatrix(3, 2, QStringLiteral("[Codigo]"));
        gt()->TextMatrix(4, 1, QStringLiteral("V_TA_FAMILIAS"));
        gt()->TextMatrix(4, 2, QStringLiteral("IdFamilia"));
        for (int f = 1; f <= 4; ++f)
            gp()->TextMatrix(f, 2, QStringLiteral("antes"));
    }

    ui::MSHFlexGrid* gp() { return frm.c.GridParametros; }
    ui::MSHFlexGrid* gt() { return frm.c.GridTConsultas; }
    QString Valores() const { return frm.ValoresParametros().join(QLatin1Char('|')); }
    QString Editor() const { return EditorVisible(frm.c.txtEdit) ? TextoEditor(frm.c.txtEdit) : QStringLiteral("-"); }

    // Celda "Valor" de la fila con el foco en la grilla.
    void EnLaFila(int fila)
    {
        gp()->Row(fila);
        gp()->Col(2);
        gp()->GotFocus();
    }

    FormularioGrillas frm;
};

TEST_F(ConsultarValorPrueba, CodigoDeLaCabecera)
{
    // Antes de usar la grilla: la lista de consultas guardadas; el código elegido, sin
    // blancos, en la caja, que se confirma.
    lista.Registrar(QStringLiteral("0101"));
    ConsultarValor(frm);
    EXPECT_EQ(lista.sentencia, QStringLiteral("SELECT CLAVE AS CÓDIGO, GRUPO AS NOMBRE, DESCRIPCION AS COMENTARIO FROM "
                                              "V_TA_SCRIPT WHERE MARCA = 'CL'"));
    EXPECT_EQ(lista.campoDevuelto, QStringLiteral("CÓDIGO"));
    EXPECT_EQ(frm.cajas[0], QStringLiteral("0101"));
    EXPECT_EQ(frm.confirmadas, std::vector<int>({0}));
    EXPECT_TRUE(gClsCons->gUsarMascarasConsultas);
    EXPECT_TRUE(gClsCons->gRutaMascaraConsultas.endsWith(QStringLiteral("/CONSULTAS.CVX")));

    // Cerrada sin elegir, la caja queda como estaba.
    lista.Registrar(QString());
    ConsultarValor(frm);
    EXPECT_EQ(frm.cajas[0], QStringLiteral("0101"));
    EXPECT_EQ(frm.confirmadas, std::vector<int>({0}));

    // Sirve al control con el foco: después de usar la grilla, desde la cabecera vuelve a ser
    // la lista de consultas guardadas y la grilla no cambia.
    EnLaFila(3);
    FocoFueraDeParametros(frm);
    lista.Registrar(QStringLiteral("04"));
    ConsultarValor(frm);
    EXPECT_EQ(frm.cajas[0], QStringLiteral("04"));
    EXPECT_EQ(Valores(), QStringLiteral("antes|antes|antes|antes"));
    EXPECT_EQ(lista.veces, 3);
}

TEST_F(ConsultarValorPrueba, ValoresDeLosParametros)
{
    // FECHA (cualquier caso): el selector de fecha y la fecha en la celda.
    ui::Guion().RegistrarModal(QStringLiteral("FrmElegirFecha"), [](QWidget* w) {
        w->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2024, 3, 5));
        qobject_cast<QDialog*>(w)->accept();
    });
    EnLaFila(1);
    ConsultarValor(frm);
    EXPECT_EQ(Valores(), QStringLiteral("05/03/2024|antes|antes|antes"));
    EXPECT_FALSE(EditorVisible(frm.c.txtEdit));

    // Una sentencia: la lista sobre ella, el campo sin corchetes y el valor elegido en la celda,
    // también con el cursor en el nombre de la fila (botón derecho).
    lista.Registrar(QStringLiteral("1.1.3.002"));
    gp()->Row(3);
    gp()->Col(0);
    gp()->MouseDown(2, 0, 0, 0);
    EXPECT_EQ(lista.sentencia.left(44), QStringLiteral("SELECT Codigo, Razon_Social FROM VT_CLIENTES"));
    EXPECT_EQ(lista.campoDevuelto, QStringLiteral("Codigo"));
    EXPECT_EQ(Valores(), QStringLiteral("05/03/2024|antes|1.1.3.002|antes"));

    // Cerrada sin elegir, la celda queda como estaba.
    lista.Registrar(QString());
    EnLaFila(3);
    ConsultarValor(frm);
    EXPECT_EQ(Valores(), QStringLiteral("05/03/2024|antes|1.1.3.002|antes"));

    // V_TA_FAMILIAS abre el árbol.
    int arboles = 0;
    ui::Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3Tree"), [&arboles](QWidget* w) {
        ++arboles;
        static_cast<Lib_FrmCons3Tree*>(w)->CmdCancelar_Click();
    });
    EnLaFila(4);
    ConsultarValor(frm);
    EXPECT_EQ(arboles, 1);
    EXPECT_EQ(Valores(), QStringLiteral("05/03/2024|antes|1.1.3.002|antes"));

    // Sin tabla de consulta no pasa nada (ningún diálogo).
    EnLaFila(2);
    ConsultarValor(frm);
    frm.c.txtEdit->hide();
    txtEdit_MouseDown(frm, 2, 0, 0, 0);
    EXPECT_EQ(Valores(), QStringLiteral("05/03/2024|antes|1.1.3.002|antes"));
    EXPECT_EQ(lista.veces, 2);
}

// F5 en una fecha: el calendario empieza en la fecha que muestra la celda (la del editor abierto
// sobre ella), u hoy; cerrado sin elegir, la celda y el editor quedan como estaban.
TEST_F(ConsultarValorPrueba, ElCalendarioEmpiezaEnLaFechaDeLaCelda)
{
    vb::FijarAhora(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    QList<QDate> inicios;
    ui::Guion().RegistrarModal(QStringLiteral("FrmElegirFecha"), [&inicios](QWidget* w) {
        inicios << w->findChild<QCalendarWidget*>()->selectedDate();
        qobject_cast<QDialog*>(w)->reject();
    });
    gp()->TextMatrix(1, 2, QStringLiteral("15/11/2026"));
    EnLaFila(1);
    ConsultarValor(frm);
    EXPECT_EQ(Valores(), QStringLiteral("15/11/2026|antes|antes|antes"));
    EXPECT_EQ(gp()->Row(), 1);

    int tecla = '0';
    gp()->KeyPress(tecla);
    FijarTextoEditor(frm.c.txtEdit, QStringLiteral("01/12/2026"));
    ConsultarValor(frm);
    EXPECT_EQ(Editor(), QStringLiteral("01/12/2026"));
    EXPECT_EQ(Valores(), QStringLiteral("15/11/2026|antes|antes|antes"));

    frm.c.txtEdit->hide();
    gp()->TextMatrix(1, 2, QString());
    EnLaFila(1);
    ConsultarValor(frm);
    vb::LiberarAhora();
    EXPECT_EQ(inicios, QList<QDate>({QDate(2026, 11, 15), QDate(2026, 12, 1), QDate(2026, 12, 18)}));
    EXPECT_EQ(Valores(), QStringLiteral("|antes|antes|antes"));
}

} // namespace
