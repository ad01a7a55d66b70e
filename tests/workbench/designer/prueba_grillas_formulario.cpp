// Grillas de parámetros en el formulario principal: llenado, marco de fechas, editor de
// celda desde el teclado, CONSULTAR según la fila y el botón derecho.
#include "platform/ui/MSHFlexGrid.h"
#include "platform/vb/Fechas.h"
#include "tests/workbench/designer/FormularioPrincipal.h"
#include "uikit/FrmCalendarioModerno.h"
#include "workbench/engine/ModGrillasParametros.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class GrillasFormulario : public FormularioPrincipal
{
protected:
    static void Escribir(QWidget* control, const QString& texto)
    {
        for (const QChar c : texto) {
            QKeyEvent evento(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(control, &evento);
        }
    }
    // Supr con el texto que le da Qt (U+007F).
    static void Supr(QWidget* control)
    {
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_Delete, QString(QChar(0x7F)), Qt::NoModifier);
    }
    static void Tecla(QWidget* control, Qt::Key tecla)
    {
        QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &evento);
    }
};

TEST_F(GrillasFormulario, EditorYConsultaDesdeElFormulario)
{
    FrmDervolaPrueba& f = SinCarga();
    f.TextoScript(QStringLiteral("set @fecha_desde = '01/01/2024'\r\nset @fecha_hasta = '31/01/2024'\r\n"
                                 "SELECT * FROM VT_CLIENTES WHERE Codigo = '<P>'"));
    f.CargarParametros();
    ASSERT_EQ(f.GridParametros->Rows(), 4);
    EXPECT_EQ(f.GridParametros->TextMatrix(3, 0), QStringLiteral("Codigo"));
    EXPECT_EQ(f.GridTConsultas->TextMatrix(3, 2), QStringLiteral("Codigo"));
    EXPECT_FALSE(f.FrameFechaRango->isHidden());
    EXPECT_EQ(f.FilaFechaDesde, 1);
    EXPECT_EQ(f.txtFechaHastaManual->text(), QStringLiteral("31/01/2024"));

    // Un preset elegido en el combo llega a la grilla.
    // (la lista la llena la carga del formulario, que aquí no corre)
    f.cboRangoFecha->addItems(PresetsRangoFecha());
    vb::FijarAhora(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    f.cboRangoFecha->setCurrentIndex(4);
    Q_EMIT f.cboRangoFecha->activated(4);
    vb::LiberarAhora();
    EXPECT_EQ(f.GridParametros->TextMatrix(1, 2), QStringLiteral("01/01/2023"));
    EXPECT_EQ(f.GridParametros->TextMatrix(2, 2), QStringLiteral("31/12/2023"));
    EXPECT_EQ(f.txtFechaDesdeManual->text(), QStringLiteral("01/01/2023"));

    // Teclas de verdad sobre la grilla: el carácter abre el editor, Enter en el editor lo confirma.
    f.GridParametros->Row(3);
    f.GridParametros->Col(2);
    Escribir(f.GridParametros, QStringLiteral("C"));
    ASSERT_FALSE(f.txtEdit->isHidden());
    EXPECT_EQ(f.txtEdit->text(), QStringLiteral("C"));
    Escribir(f.txtEdit, QStringLiteral("1"));
    f.txtEdit->setText(QStringLiteral("C1"));
    Tecla(f.txtEdit, Qt::Key_Return);
    EXPECT_TRUE(f.txtEdit->isHidden());
    EXPECT_EQ(f.ValoresParametros().last(), QStringLiteral("C1"));

    // En una fila de fecha el filtro de teclas del editor cambia "-" por "/" y deja fuera las letras.
    f.GridTConsultas->TextMatrix(1, 1, QStringLiteral("FECHA"));
    f.GridParametros->Row(1);
    f.GridParametros->Col(2);
    Escribir(f.GridParametros, QStringLiteral("1"));
    Escribir(f.txtEdit, QStringLiteral("5-3x"));
    EXPECT_EQ(f.txtEdit->text(), QStringLiteral("15/3"));
    EXPECT_EQ(f.txtEdit->maxLength(), 10);
    Tecla(f.txtEdit, Qt::Key_Escape);
    EXPECT_TRUE(f.txtEdit->isHidden());
    EXPECT_EQ(f.GridParametros->TextMatrix(1, 2), QStringLiteral("01/01/2023"));

    // CONSULTAR sigue al Tag de la fila; el botón derecho llama a la consulta de valores.
    f.GridTConsultas->TextMatrix(3, 1, QStringLiteral("VT_CLIENTES"));
    f.GridParametros->Row(2);
    f.GridParametros->Click();
    EXPECT_FALSE(f.UtilVex1->ItemEnabled(QStringLiteral("CONSULTAR")));
    f.GridParametros->Row(3);
    EXPECT_TRUE(f.UtilVex1->ItemEnabled(QStringLiteral("CONSULTAR")));
    f.GridParametros->MouseDown(1, 0, 0, 0);
    EXPECT_TRUE(f.llamadas.isEmpty());
    f.GridParametros->MouseDown(2, 0, 0, 0);
    EXPECT_EQ(f.llamadas, QStringList({"ConsultarValor"}));
}

// Supr sobre el valor de un parámetro lo vacía; en el editor de la celda Supr borra y Ctrl+A
// elige todo, como en cualquier caja de texto (también en una fila de fecha).
TEST_F(GrillasFormulario, SuprVaciaElValorYCtrlAEligeTodoEnElEditor)
{
    FrmDervolaPrueba& f = SinCarga();
    f.TextoScript(QStringLiteral("SELECT * FROM VT_VENTAS WHERE Fecha >= '<P>'\r\n AND Codigo = '<P>'"));
    f.CargarParametros();
    f.GridTConsultas->TextMatrix(1, 1, QStringLiteral("FECHA"));
    f.show();
    QApplication::setActiveWindow(&f);
    for (int fila : {1, 2}) {
        SCOPED_TRACE(fila);
        f.GridParametros->setFocus();
        f.GridParametros->Row(fila);
        f.GridParametros->Col(2);
        f.GridParametros->TextMatrix(fila, 2, QStringLiteral("01/11/2026"));
        Supr(f.GridParametros);
        EXPECT_TRUE(f.txtEdit->isHidden());
        EXPECT_EQ(f.GridParametros->TextMatrix(fila, 2), QString());

        Escribir(f.GridParametros, QStringLiteral("1"));
        ASSERT_FALSE(f.txtEdit->isHidden());
        Escribir(f.txtEdit, QStringLiteral("5/11"));
        QTest::keyClick(f.txtEdit, Qt::Key_Left);
        Supr(f.txtEdit);
        EXPECT_EQ(f.txtEdit->text(), QStringLiteral("15/1"));
        // El texto de Ctrl+A es "a" o el carácter de control, según el teclado.
        for (const QString& texto : {QStringLiteral("a"), QStringLiteral("\x01")}) {
            f.txtEdit->deselect();
            QTest::sendKeyEvent(QTest::Click, f.txtEdit, Qt::Key_A, texto, Qt::ControlModifier);
            EXPECT_EQ(f.txtEdit->selectedText(), QStringLiteral("15/1"));
            EXPECT_EQ(f.txtEdit->text(), QStringLiteral("15/1"));
        }
        Supr(f.txtEdit);
        EXPECT_EQ(f.txtEdit->text(), QString());
        Escribir(f.txtEdit, QStringLiteral("7"));
        Tecla(f.txtEdit, Qt::Key_Return);
        EXPECT_EQ(f.GridParametros->TextMatrix(fila, 2), QStringLiteral("7"));
    }
    // El nombre y la condición no se borran.
    f.GridParametros->Col(0);
    Supr(f.GridParametros);
    EXPECT_EQ(f.GridParametros->TextMatrix(2, 0), QStringLiteral("Codigo"));
}

// F5 sobre un parámetro sin tabla de consulta lo dice; con tabla, la consulta.
TEST_F(GrillasFormulario, F5EnUnParametroSinTablaDeConsultaLoDice)
{
    FrmDervolaPrueba& f = SinCarga();
    f.TextoScript(QStringLiteral("SELECT * FROM VT_CLIENTES WHERE Codigo = '<P>'\r\n AND Localidad = '<P>'"));
    f.CargarParametros();
    f.GridTConsultas->TextMatrix(1, 1, QStringLiteral("VT_CLIENTES"));
    f.show();
    QApplication::setActiveWindow(&f);
    f.GridParametros->setFocus();
    f.GridParametros->Row(2);
    f.GridParametros->Col(2);
    ui::Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QString::fromUtf8("El parámetro Localidad no tiene tabla de consulta."))
        .Estilo(ui::vbInformation)
        .Titulo(QStringLiteral("Aviso al operador..."));
    QTest::keyClick(f.GridParametros, Qt::Key_F5);
    EXPECT_TRUE(f.llamadas.isEmpty());
    f.GridParametros->Row(1);
    QTest::keyClick(f.GridParametros, Qt::Key_F5);
    EXPECT_EQ(f.llamadas, QStringList({"ConsultarValor"}));
}

// El marco "Rango de Fechas" muestra las fechas que la consulta usa: una fecha cambiada en la
// grilla (calendario o escrita) llega a su caja y deja el período sin elegir; lo que no es una
// fecha no queda en la caja; un valor confirmado sin cambio no toca el período.
TEST_F(GrillasFormulario, ElRangoDeFechasMuestraLoQueLaConsultaUsa)
{
    FrmDervolaPrueba& f = SinCarga();
    f.cboRangoFecha->addItems(PresetsRangoFecha());
    f.TextoScript(QStringLiteral("set @fecha_desde = ''\r\nset @fecha_hasta = ''\r\n"
                                 "SELECT * FROM VT_VENTAS WHERE Fecha >= @fecha_desde AND Fecha <= @fecha_hasta"));
    f.CargarParametros();
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_FALSE(f.FrameFechaRango->isHidden());
    auto elegirMesAnterior = [&f] {
        vb::FijarAhora(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        f.cboRangoFecha->setFocus();
        f.cboRangoFecha->setCurrentIndex(1);
        QTest::keyClick(f.cboRangoFecha, Qt::Key_Down);
        vb::LiberarAhora();
        ASSERT_EQ(f.cboRangoFecha->currentText(), "Mes anterior");
        ASSERT_EQ(f.ValoresParametros(), QStringList({"01/02/2024", "29/02/2024"}));
    };
    auto marco = [&f] {
        return f.cboRangoFecha->currentText() + u'|' + f.txtFechaDesdeManual->text() + u'|'
               + f.txtFechaHastaManual->text();
    };

    // El calendario cambia fecha_desde.
    elegirMesAnterior();
    ui::Guion().RegistrarModal(QStringLiteral("FrmCalendarioModerno"), [](QWidget* w) {
        static_cast<FrmCalendarioModerno*>(w)->FechaCalendario = QStringLiteral("05/02/2024");
        w->hide();
    });
    f.GridParametros->setFocus();
    f.GridParametros->Row(1);
    f.GridParametros->Col(2);
    f.GridParametros->DblClick();
    EXPECT_EQ(f.ValoresParametros(), QStringList({"05/02/2024", "29/02/2024"}));
    EXPECT_EQ(marco(), "|05/02/2024|29/02/2024");

    // "abc" en Hasta no es una fecha: la caja vuelve a la fecha de la grilla.
    elegirMesAnterior();
    f.txtFechaHastaManual->setFocus();
    f.txtFechaHastaManual->selectAll();
    QTest::keyClicks(f.txtFechaHastaManual, QStringLiteral("abc"));
    QTest::keyClick(f.txtFechaHastaManual, Qt::Key_Return);
    EXPECT_EQ(f.ValoresParametros(), QStringList({"01/02/2024", "29/02/2024"}));
    EXPECT_EQ(marco(), "Mes anterior|01/02/2024|29/02/2024");

    // Abierta y confirmada con Enter sin cambio, el período sigue; escrita otra fecha, no.
    f.GridParametros->setFocus();
    f.GridParametros->Row(2);
    f.GridParametros->Col(2);
    QTest::keyClick(f.GridParametros, Qt::Key_Space);
    ASSERT_FALSE(f.txtEdit->isHidden());
    QTest::keyClick(f.txtEdit, Qt::Key_Return);
    EXPECT_EQ(marco(), "Mes anterior|01/02/2024|29/02/2024");
    f.GridParametros->Row(2);
    f.GridParametros->Col(2);
    Escribir(f.GridParametros, QStringLiteral("1"));
    ASSERT_FALSE(f.txtEdit->isHidden());
    Escribir(f.txtEdit, QStringLiteral("5/02/2024"));
    QTest::keyClick(f.txtEdit, Qt::Key_Return);
    EXPECT_EQ(f.ValoresParametros(), QStringList({"01/02/2024", "15/02/2024"}));
    EXPECT_EQ(marco(), "|01/02/2024|15/02/2024");
}

} // namespace
