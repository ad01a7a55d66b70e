// Comandos de la barra, teclas del formulario y estado de edición.
#include "tests/workbench/designer/FormularioPrincipal.h"

#include "platform/ui/MSHFlexGrid.h"
#include "platform/ui/Terminar.h"
#include "tests/TecleoRapido.h"
#include "workbench/designer/EditorSQL.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include "platform/ui/ControlesVb.h"
#include <QTabBar>
#include <QTabWidget>
#include <vector>

namespace {

using ui::Guion;

const QString kPregunta = QStringLiteral("Falta generar el script de la consulta, desea generarlo antes de grabar? ");

// Habilitado por sí mismo (sin mirar a sus contenedores).
bool Propio(const QWidget* w)
{
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

class Comandos : public FormularioPrincipal
{
protected:
    // Pulsa una tecla en el control: la vista previa del formulario la ve primero.
    static void Pulsar(QWidget* control, Qt::Key tecla)
    {
        QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &evento);
    }
};

TEST_F(Comandos, EstadoDeEdicionPorTabla)
{
    struct Caso
    {
        bool habilitar;
        QString parametro;
        bool administrador;
        // NUEVO BORRAR GRABAR CERRAR CANCELAR PLANILLA CONSULTAR REPORTE
        std::array<bool, 8> barra;
        // Frame1 txt0 txt1 txt2 chkAlMenu SSTab1 CmdEjecutar CmdExcel cmdCrystal
        std::array<bool, 9> controles;
    };
    const Caso casos[] = {
        {true, {}, true, {1, 1, 1, 0, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {false, {}, true, {1, 0, 0, 1, 0, 1, 1, 0}, {1, 1, 0, 0, 0, 0, 0, 0, 0}},
        // Abierta desde el menú de la suite, CERRAR queda encendido también editando.
        {true, "0101", true, {0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 1, 1, 1, 1}},
        {false, "0101", true, {0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Quien no es administrador no crea, borra ni graba, ni ancla en el menú.
        {true, {}, false, {0, 0, 0, 0, 1, 1, 1, 0}, {1, 1, 1, 1, 0, 1, 1, 1, 1}},
        {false, {}, false, {0, 0, 0, 1, 0, 1, 1, 0}, {1, 1, 0, 0, 0, 0, 0, 0, 0}},
    };
    FrmDervolaPrueba& f = SinCarga();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.habilitar << " '" << c.parametro.toStdString() << "' " << c.administrador);
        gParametroAdicional = c.parametro;
        gEsAdministrador = c.administrador;
        // Lo que la tabla deja sin cambios empieza encendido.
        f.UtilVex1->PlanillaEnabled(true);
        f.UtilVex1->ConsultaEnabled(true);
        f.Frame1->setEnabled(true);
        f.HabilitarEdicion(c.habilitar);
        const char* claves[] = {"NUEVO", "BORRAR", "GRABAR", "CERRAR", "CANCELAR", "PLANILLA", "CONSULTAR", "REPORTE"};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(f.Item(QString::fromLatin1(claves[i]))->mEnabled, c.barra[i]) << claves[i];
        const QWidget* controles[] = {f.Frame1,  f.txtFields[0], f.txtFields[1], f.txtFields[2], f.chkAlMenu,
                                      f.SSTab1, f.CmdEjecutar,  f.CmdExcel,     f.cmdCrystal};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(Propio(controles[i]), c.controles[i]) << controles[i]->objectName().toStdString();
    }
}

TEST_F(Comandos, NuevoEnMinusculasPreguntaPorElScriptYGeneraAntesDeLimpiar)
{
    FrmDervolaPrueba& f = SinCarga();
    f.FijarTextoCaja(1, QStringLiteral("Ventas"));
    f.m_scriptPendiente = true;
    Guion().EsperarMsgBox(ui::vbYes).Texto(kPregunta).Estilo(ui::vbYesNo).Titulo(QStringLiteral("Atencion"));
    f.UtilVex1_click(QStringLiteral("nuevo"));
    EXPECT_EQ(f.llamadas, QStringList({"CmdSQL|Ventas"}));
    EXPECT_EQ(f.TextoCaja(1), QString());
    EXPECT_EQ(f.TextoCaja(0), "05");
    EXPECT_TRUE(f.ModoNuevo());
    EXPECT_FALSE(f.ModoBorrar());
    EXPECT_FALSE(f.ScriptPendiente());

    // Con No limpia igual y no genera.
    f.llamadas.clear();
    f.FijarTextoCaja(1, QStringLiteral("Otra"));
    f.m_scriptPendiente = true;
    Guion().EsperarMsgBox(ui::vbNo).Texto(kPregunta);
    f.UtilVex1_click(QStringLiteral("NUEVO"));
    EXPECT_TRUE(f.llamadas.isEmpty());
    EXPECT_EQ(f.TextoCaja(1), QString());

    // Una clave que no está en la tabla no hace nada.
    f.FijarTextoCaja(1, QStringLiteral("Queda"));
    f.UtilVex1_click(QStringLiteral("PANTALLA"));
    f.UtilVex1_click(QStringLiteral("REPORTE"));
    EXPECT_EQ(f.TextoCaja(1), "Queda");
    EXPECT_TRUE(f.llamadas.isEmpty());
}

TEST_F(Comandos, CancelarPreguntaConNoPorOmisionSoloConDatosCargados)
{
    FrmDervolaPrueba& f = SinCarga();
    f.HabilitarEdicion(true);
    f.FijarTextoCaja(1, QStringLiteral("Ventas"));
    f.m_datosCargados = true;
    const QString pregunta = QString::fromUtf8("¿Esta seguro de abandonar la carga de datos?");
    Guion()
        .EsperarMsgBox(ui::vbNo)
        .Texto(pregunta)
        .Estilo(ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2)
        .Titulo(QString::fromUtf8("Atención!!!"));
    f.UtilVex1_click(QStringLiteral("CANCELAR"));
    EXPECT_EQ(f.TextoCaja(1), "Ventas");
    EXPECT_TRUE(f.DatosCargados());

    Guion().EsperarMsgBox(ui::vbYes).Texto(pregunta);
    f.UtilVex1_click(QStringLiteral("CANCELAR"));
    EXPECT_EQ(f.TextoCaja(1), QString());
    EXPECT_FALSE(f.DatosCargados());
    EXPECT_TRUE(f.Item("CERRAR")->mEnabled);

    // Sin datos cargados no pregunta.
    f.FijarTextoCaja(1, QStringLiteral("Otra"));
    f.UtilVex1_click(QStringLiteral("CANCELAR"));
    EXPECT_EQ(f.TextoCaja(1), QString());
}

// Mientras se edita, CERRAR está apagado y la caja de cierre de la ventana pregunta como
// CANCELAR: No deja la ventana abierta con lo cargado; Sí sigue con la descarga.
TEST_F(Comandos, LaCajaDeCierrePreguntaMientrasSeEdita)
{
    FrmDervolaPrueba& f = SinCarga();
    f.show();
    f.HabilitarEdicion(true);
    f.FijarTextoCaja(1, QStringLiteral("Ventas"));
    ASSERT_FALSE(f.Item("CERRAR")->mEnabled);
    const QString pregunta = QString::fromUtf8("¿Esta seguro de abandonar la carga de datos?");
    Guion()
        .EsperarMsgBox(ui::vbNo)
        .Texto(pregunta)
        .Estilo(ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2)
        .Titulo(QString::fromUtf8("Atención!!!"));
    QCloseEvent cierre;
    QCoreApplication::sendEvent(&f, &cierre);
    EXPECT_FALSE(cierre.isAccepted());
    EXPECT_FALSE(f.isHidden());
    EXPECT_EQ(f.TextoCaja(1), "Ventas");

    Guion().EsperarMsgBox(ui::vbYes).Texto(pregunta);
    QCloseEvent otro;
    EXPECT_THROW(QCoreApplication::sendEvent(&f, &otro), ui::ProgramaTerminado);
    EXPECT_TRUE(f.isHidden());
}

TEST_F(Comandos, GrabarQueNoValidaNoGrabaYDejaGrabandoApagado)
{
    FrmDervolaPrueba& f = SinCarga();
    f.m_datosCargados = true;
    // Sin código: la validación de la cabecera lo rechaza.
    Guion().EsperarMsgBox(ui::vbOK).Contiene(QStringLiteral("La cuenta Ingresada no es correcta"));
    f.UtilVex1_click(QStringLiteral("GRABAR"));
    EXPECT_TRUE(f.DatosCargados());
    EXPECT_FALSE(f.Grabando());
}

TEST_F(Comandos, TeclasDeFuncionYComandosDelMotor)
{
    FrmDervolaPrueba& f = SinCarga();
    QStringList clics;
    QObject::connect(f.UtilVex1, &UtilVex::click, f.UtilVex1, [&clics](const QString& clave) { clics.append(clave); });
    f.show();
    f.HabilitarEdicion(false);

    // Con la edición apagada F11 y F12 no hacen nada; EXCEL y EJECUTAR actúan igual.
    f.txtFields[0]->setFocus();
    Pulsar(f.txtFields[0], Qt::Key_F11);
    Pulsar(f.txtFields[0], Qt::Key_F12);
    EXPECT_TRUE(f.llamadas.isEmpty());
    f.UtilVex1_click(QStringLiteral("EXCEL"));
    f.UtilVex1_click(QStringLiteral("ejecutar"));
    EXPECT_EQ(f.llamadas, QStringList({"CmdExcel", "CmdEjecutar"}));

    f.llamadas.clear();
    f.HabilitarEdicion(true);
    Pulsar(f.txtFields[0], Qt::Key_F11);
    Pulsar(f.txtFields[0], Qt::Key_F12);
    EXPECT_EQ(f.llamadas, QStringList({"CmdExcel", "cmdCrystal"}));

    // F5 es CONSULTAR, y sólo desde la caja del código (la que tiene Tag).
    f.llamadas.clear();
    f.txtfields_GotFocus(0);
    Pulsar(f.txtFields[0], Qt::Key_F5);
    EXPECT_EQ(clics, QStringList({"CONSULTAR"}));
    EXPECT_EQ(f.llamadas, QStringList({"ConsultarValor"}));
    f.txtFields[1]->setFocus();
    f.txtfields_GotFocus(1);
    Pulsar(f.txtFields[1], Qt::Key_F5);
    EXPECT_EQ(clics, QStringList({"CONSULTAR"}));

    // Las demás teclas de función no llegan a la barra.
    for (Qt::Key tecla : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F6, Qt::Key_F10, Qt::Key_Escape})
        Pulsar(f.txtFields[1], tecla);
    EXPECT_EQ(clics, QStringList({"CONSULTAR"}));
    EXPECT_EQ(f.llamadas, QStringList({"ConsultarValor"}));
}

TEST_F(Comandos, CajasDeLaCabecera)
{
    FrmDervolaPrueba& f = SinCarga();
    gColorFondo = 0xE5FCFF;
    f.txtfields_GotFocus(1);
    EXPECT_FALSE(f.Item("CONSULTAR")->mEnabled);
    EXPECT_EQ(ui::BackColor(f.txtFields[1]), 0xE5FCFF);
    f.txtfields_LostFocus(1);
    EXPECT_EQ(ui::BackColor(f.txtFields[1]), 0xFFFFFF);
    f.txtfields_GotFocus(0);
    EXPECT_TRUE(f.Item("CONSULTAR")->mEnabled);
    int tecla = 97;
    f.txtfields_KeyPress(0, tecla);
    EXPECT_EQ(tecla, 97);
    EXPECT_EQ(f.IndiceCaja(QStringLiteral("camposordenar")), 5);
    EXPECT_EQ(f.IndiceCaja(QStringLiteral("DESCRIPCION")), 2);
}

TEST_F(Comandos, EnterValidaLaCajaYPasaAlSiguienteSalvoEnLosComentarios)
{
    FrmDervolaPrueba& f = SinCarga();
    f.show();
    f.HabilitarEdicion(true);
    f.FijarTextoCaja(2, QStringLiteral("Ventas del mes"));
    f.txtFields[2]->setFocus();
    Pulsar(f.txtFields[2], Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.txtFields[2]);

    f.HabilitarEdicion(false);
    f.txtFields[0]->setFocus();
    f.FijarTextoCaja(0, QStringLiteral("0101"));
    Pulsar(f.txtFields[0], Qt::Key_Return);
    EXPECT_EQ(f.TextoCaja(1), "Ventas por cliente");
    EXPECT_FALSE(f.ValidacionFallida());
    EXPECT_NE(f.focusWidget(), f.txtFields[0]);
}

// Con el foco en la barra de solapas, las flechas recorren todas las solapas a las que el
// usuario llega, sin meterse en el editor del script ni en las grillas.
class Solapas : public Comandos
{
protected:
    // Carga 0101 con ese usuario, lleva el foco con Shift+Tab a la barra de solapas y anota la
    // solapa tras cada flecha (cuatro a la derecha y cuatro a la izquierda).
    std::vector<int> Recorrer(const QString& usuario)
    {
        std::vector<int> vistas;
        FrmDervolaPrueba& f = Cargar(usuario);
        f.show();
        HastaQuieto();
        f.txtFields[0]->setFocus();
        PostearTecleo(f.windowHandle(), QStringLiteral("0101\r"));
        HastaQuieto();
        EXPECT_EQ(f.TextoCaja(1), "Ventas por cliente");
        EXPECT_TRUE(f.SSTab1->isEnabled());
        // Desde la grilla de parámetros, Shift+Tab llega a la barra (en una ventana angosta
        // pasa antes por sus botones de desplazamiento).
        QTabBar* barra = f.SSTab1->tabBar();
        f.GridParametros->setFocus();
        HastaQuieto();
        for (int i = 0; i < 3 && f.focusWidget() != barra; ++i) {
            for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(f.windowHandle(),
                                            new QKeyEvent(tipo, Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t")));
            HastaQuieto();
        }
        EXPECT_EQ(f.focusWidget(), barra);
        for (Qt::Key tecla : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left,
                              Qt::Key_Left, Qt::Key_Left}) {
            for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(f.windowHandle(), new QKeyEvent(tipo, tecla, Qt::NoModifier));
            HastaQuieto();
            vistas.push_back(f.SSTab1->currentIndex());
            EXPECT_EQ(f.focusWidget(), barra) << "solapa " << vistas.back();
        }
        return vistas;
    }
};

TEST_F(Solapas, UnAdministradorRecorreLasCuatroConLasFlechas)
{
    EXPECT_EQ(Recorrer(QStringLiteral("ADMIN")), std::vector<int>({1, 2, 3, 3, 2, 1, 0, 0}));
    // Elegida sin el foco en la barra (un clic), la solapa sigue llevando el foco a su control.
    frm->txtFields[1]->setFocus();
    frm->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(frm->focusWidget(), static_cast<QWidget*>(frm->txtscript));
    frm->SSTab1->setCurrentIndex(3);
    EXPECT_EQ(frm->focusWidget(), frm->GridTConsultas);
}

TEST_F(Solapas, UnOperadorSoloLlegaAParametros)
{
    EXPECT_EQ(Recorrer(QStringLiteral("OPERADOR")), std::vector<int>(8, 0));
}

} // namespace
