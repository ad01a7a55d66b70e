// Edición en la grilla de parámetros y en la de tablas de consulta, manejada por sus eventos.
#include "platform/ui/InteraccionGuionada.h"
#include "platform/ui/TeclasVb.h"
#include "platform/vb/Regional.h"
#include "tests/database/Entorno.h"
#include "tests/workbench/engine/FormularioGrillas.h"
#include "uikit/FrmCalendarioModerno.h"
#include "workbench/engine/ModEjecutar.h"

#include <gtest/gtest.h>

namespace {

class EdicionGrilla : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        AbrirPrincipal();
        vb::RestablecerRegional();
        frm.script = QStringLiteral("set @fecha_desde = '01/01/2024'\r\nset @fecha_hasta = ''\r\nSELECT * FROM VT_CLIENTES "
                                    "WHERE 1 = 1\r\nAND Codigo = '<P>'");
        CargarParametros(frm);
        gt()->TextMatrix(1, 1, QStringLiteral("fecha"));
        gt()->TextMatrix(3, 1, QStringLiteral("VT_CLIENTES"));
        gt()->TextMatrix(3, 2, QStringLiteral("[Codigo]"));
    }

    ui::MSHFlexGrid* gp() { return frm.c.GridParametros; }
    ui::MSHFlexGrid* gt() { return frm.c.GridTConsultas; }
    QString Valores() const { return frm.ValoresParametros().join(QLatin1Char('|')); }

    // Pasos: "k<c>" tecla en la grilla, "t<texto>" texto del editor, "E" Enter, "X" Esc,
    // "U" arriba, "D" abajo en el editor, "r<n>" la grilla pasa a la fila n.
    void Correr(ui::MSHFlexGrid* g, QWidget* editor, const QStringList& pasos)
    {
        for (const QString& paso : pasos) {
            const QChar p = paso.at(0);
            const QString resto = paso.mid(1);
            int tecla = 0;
            if (p == u'k') {
                tecla = resto.at(0).unicode();
                g->KeyPress(tecla);
            } else if (p == u't') {
                FijarTextoEditor(editor, resto);
            } else if (p == u'r') {
                g->Row(resto.toInt());
            } else {
                tecla = p == u'E' ? ui::vbKeyReturn : p == u'X' ? ui::vbKeyEscape : p == u'U' ? ui::vbKeyUp : ui::vbKeyDown;
                if (editor == frm.c.txtEdit)
                    txtEdit_KeyDown(frm, tecla, 0);
                else
                    cboTyC_KeyDown(frm, tecla, 0);
            }
        }
    }

    static QString Editor(QWidget* e) { return EditorVisible(e) ? TextoEditor(e) : QStringLiteral("-"); }

    FormularioGrillas frm;
};

TEST_F(EdicionGrilla, EditorDeParametros)
{
    struct Caso
    {
        int fila, col;
        QStringList pasos;
        QString valores;   // columna "Valor" de las tres filas
        int filaFin, colFin;
        QString editor;    // "-" oculto
        QString desde;     // caja txtFechaDesdeManual
    };
    const Caso casos[] = {
        // Un carácter en el nombre o la condición es el primero del valor; blanco (como las
        // demás teclas de 0 a 32) sólo lleva el cursor a la derecha.
        {1, 0, {"k7"}, "01/01/2024||", 1, 2, "7", "01/01/2024"},
        {1, 1, {"k7"}, "01/01/2024||", 1, 2, "7", "01/01/2024"},
        {1, 0, {"k ", "k8"}, "01/01/2024||", 1, 2, "8", "01/01/2024"},
        {1, 1, {"k "}, "01/01/2024||", 1, 2, "-", "01/01/2024"},
        // Escribir 5 sobre "10" deja "5"; blanco abre con el texto de la celda.
        {3, 2, {"t", "k5"}, "01/01/2024||", 3, 2, "5", "01/01/2024"},
        {1, 2, {"k "}, "01/01/2024||", 1, 2, "01/01/2024", "01/01/2024"},
        // Enter confirma y va al valor de la fila siguiente; en la última se queda. La caja
        // de fechas muestra la fecha confirmada.
        {1, 2, {"k ", "t02/02/2024", "E"}, "02/02/2024||", 2, 2, "-", "02/02/2024"},
        {3, 2, {"kA", "E"}, "01/01/2024||A", 3, 2, "-", "01/01/2024"},
        // Esc descarta.
        {1, 2, {"k9", "X"}, "01/01/2024||", 1, 2, "-", "01/01/2024"},
        // Abajo confirma y va a la columna 0 de la fila siguiente; arriba en la fila 1 se queda.
        {2, 2, {"k3", "D"}, "01/01/2024|3|", 3, 0, "-", "01/01/2024"},
        {1, 2, {"k3", "U"}, "3||", 1, 2, "-", "3"},
        {2, 2, {"k4", "U"}, "01/01/2024|4|", 1, 2, "-", "01/01/2024"},
        // Dejar la celda confirma y refresca la caja de la fecha.
        {1, 2, {"k1", "t05/05/2024", "r2"}, "05/05/2024||", 2, 2, "-", "05/05/2024"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.pasos.join(QLatin1Char(',')).toStdString());
        CargarParametros(frm);
        frm.c.txtEdit->hide();
        gp()->Row(caso.fila);
        gp()->Col(caso.col);
        if (caso.fila == 3)
            gp()->TextMatrix(3, 2, QStringLiteral("10"));
        Correr(gp(), frm.c.txtEdit, caso.pasos);
        QString valores = caso.valores;
        if (caso.fila == 3 && caso.valores.endsWith(u'|'))
            valores += QStringLiteral("10");
        EXPECT_EQ(Valores(), valores);
        EXPECT_EQ(gp()->Row(), caso.filaFin);
        EXPECT_EQ(gp()->Col(), caso.colFin);
        EXPECT_EQ(Editor(frm.c.txtEdit), caso.editor);
        EXPECT_EQ(frm.c.txtFechaDesdeManual->text(), caso.desde);
    }
}

TEST_F(EdicionGrilla, AtributosDelEditorYConsultar)
{
    // Con la tabla FECHA (cualquier caso) el editor acepta 10 caracteres; si no, 250.
    gp()->Row(1);
    gp()->Col(2);
    frm.consultaEnabled.clear();
    int tecla = '0';
    gp()->KeyPress(tecla);
    EXPECT_EQ(frm.c.txtEdit->maxLength(), 10);
    EXPECT_EQ(frm.c.txtEdit->property("Tag").toString(), QStringLiteral("fecha"));
    EXPECT_EQ(frm.c.ControlActivo, frm.c.txtEdit);
    EXPECT_EQ(frm.consultaEnabled, std::vector<bool>({true}));
    frm.c.txtEdit->setText(QStringLiteral("123456789012345"));
    EXPECT_EQ(frm.c.txtEdit->text(), QStringLiteral("1234567890"));

    // Fila sin tabla: CONSULTAR apagado; con tabla, encendido y el campo de retorno.
    frm.consultaEnabled.clear();
    gp()->Row(2);
    EXPECT_EQ(frm.c.txtEdit->maxLength(), 250);
    gp()->Row(3);
    EXPECT_EQ(frm.c.txtEdit->property("DataField").toString(), QStringLiteral("[Codigo]"));
    gp()->Click();
    EXPECT_EQ(frm.consultaEnabled, std::vector<bool>({false, true, true}));

    // Un nombre vacío no deja abrir el valor.
    gp()->TextMatrix(2, 0, QStringLiteral("  "));
    gp()->Row(2);
    gp()->Col(2);
    tecla = '5';
    gp()->KeyPress(tecla);
    gp()->DblClick();
    EXPECT_FALSE(EditorVisible(frm.c.txtEdit));
}

TEST_F(EdicionGrilla, EjecutarConElEditorAbierto)
{
    // Lo escrito en el editor abierto es lo que usa la corrida: con la celda vacía la
    // condición se quitaría y habría filas; con "NOEXISTE" no hay ninguna.
    frm.script = QStringLiteral("SELECT Codigo FROM VT_CLIENTES WHERE 1 = 1\r\nAND Codigo = '<P>'");
    CargarParametros(frm);
    gp()->Row(1);
    gp()->Col(2);
    int tecla = 'X';
    gp()->KeyPress(tecla);
    frm.c.txtEdit->setText(QStringLiteral("NOEXISTE"));
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral("La consulta no devolvió datos.")).Estilo(ui::vbInformation);
    CmdEjecutar_Click(frm);
    EXPECT_EQ(Valores(), QStringLiteral("NOEXISTE"));
    EXPECT_FALSE(EditorVisible(frm.c.txtEdit));
}

TEST_F(EdicionGrilla, CalendarioEnLaFilaDeFecha)
{
    auto& guion = ui::Guion();
    guion.RegistrarModal(QStringLiteral("FrmCalendarioModerno"), [](QWidget* w) {
        static_cast<FrmCalendarioModerno*>(w)->FechaCalendario = QStringLiteral("5/3/2024");
        w->hide();
    });
    gp()->Row(1);
    gp()->Col(2);
    gp()->DblClick();
    EXPECT_EQ(gp()->TextMatrix(1, 2), QStringLiteral("05/03/2024"));
    EXPECT_EQ(frm.c.txtFechaDesdeManual->text(), QStringLiteral("05/03/2024"));
    EXPECT_FALSE(EditorVisible(frm.c.txtEdit));

    // Sin fecha elegida se abre el editor con el texto de la celda.
    guion.RegistrarModal(QStringLiteral("FrmCalendarioModerno"), [](QWidget* w) { w->hide(); });
    gp()->DblClick();
    EXPECT_EQ(Editor(frm.c.txtEdit), QStringLiteral("05/03/2024"));
    EXPECT_EQ(guion.Modales(), QStringList({"FrmCalendarioModerno", "FrmCalendarioModerno"}));
}

TEST_F(EdicionGrilla, EditorDeTablasDeConsulta)
{
    // Escribir en el nombre abre el combo en la tabla con lo escrito.
    gt()->Row(2);
    gt()->Col(0);
    int tecla = 'V';
    gt()->KeyPress(tecla);
    EXPECT_EQ(gt()->Col(), 1);
    EXPECT_EQ(Editor(frm.c.cboTyC), QStringLiteral("V"));
    Correr(gt(), frm.c.cboTyC, {"tV_TA_FAMILIAS", "E"});
    EXPECT_EQ(gt()->TextMatrix(2, 1), QStringLiteral("V_TA_FAMILIAS"));
    EXPECT_EQ(gt()->Col(), 2);
    // Entrar al campo de retorno de esa fila llena la lista con sus columnas entre corchetes.
    QStringList items;
    for (int i = 0; i < frm.c.cboTyC->count(); ++i)
        items << frm.c.cboTyC->itemText(i);
    EXPECT_EQ(items, QStringList({"[IdFamilia]", "[Descripcion]"}));
    EXPECT_EQ(frm.c.ControlActivo, frm.c.cboTyC);
    // Del campo de retorno, Enter va a la tabla de la fila siguiente.
    Correr(gt(), frm.c.cboTyC, {"k ", "t[IdFamilia]", "E"});
    EXPECT_EQ(gt()->TextMatrix(2, 2), QStringLiteral("[IdFamilia]"));
    EXPECT_EQ(gt()->Row(), 3);
    EXPECT_EQ(gt()->Col(), 1);
    // Sin tabla el campo de retorno no se abre; las flechas quedan para el combo.
    gt()->TextMatrix(2, 1, QString());
    gt()->Row(2);
    gt()->Col(2);
    tecla = 'x';
    gt()->KeyPress(tecla);
    EXPECT_FALSE(EditorVisible(frm.c.cboTyC));
    gt()->Col(1);
    gt()->KeyPress(tecla);
    Correr(gt(), frm.c.cboTyC, {"D"});
    EXPECT_EQ(gt()->Row(), 2);
    EXPECT_EQ(Editor(frm.c.cboTyC), QStringLiteral("x"));
    // Con el combo abierto, arriba y abajo en el editor de parámetros no hacen nada.
    gp()->Row(2);
    gp()->Col(2);
    tecla = '1';
    gp()->KeyPress(tecla);
    Correr(gp(), frm.c.txtEdit, {"D"});
    EXPECT_EQ(gp()->Row(), 2);
    EXPECT_EQ(Editor(frm.c.txtEdit), QStringLiteral("1"));
}

TEST_F(EdicionGrilla, ErroresDeLaAperturaVanALaCajaCentral)
{
    // Una fila sin su par en GridTConsultas: los atributos fallan; Ignorar sigue con el texto
    // inicial y el foco.
    DesviarTemp();
    gp()->Row(3);
    gp()->Col(2);
    gt()->Rows(2);
    // Los atributos al abrir y los del foco del editor.
    for (int i = 0; i < 2; ++i)
        ui::Guion().EsperarMsgBox(ui::vbIgnore).Titulo(QStringLiteral("MSHFlexGrid - MSFLEXGRIDEDT Aviso al operador!!! - 2 "));
    int tecla = '7';
    gp()->KeyPress(tecla);
    EXPECT_EQ(Editor(frm.c.txtEdit), QStringLiteral("7"));
}

TEST_F(EdicionGrilla, AspectoDeLasGrillas)
{
    ConfigurarFlexGridModern(frm);
    for (ui::MSHFlexGrid* g : {gp(), gt()}) {
        EXPECT_EQ(g->Appearance(), 0);
        EXPECT_EQ(g->BorderStyle(), 0);
        EXPECT_EQ(g->GridColor(), 0xDCDCDC);
        EXPECT_EQ(g->GridColorFixed(), 0xB4B4B4);
        EXPECT_EQ(g->BackColor(), 0xFAFAFA);
        EXPECT_EQ(g->BackColorFixed(), 0xE6E6E6);
        EXPECT_EQ(g->BackColorSel(), 0xFFDCC8);
        EXPECT_EQ(g->RowHeightMin(), 310);
        EXPECT_EQ(g->font().family(), QStringLiteral("Segoe UI"));
        EXPECT_TRUE(g->item(0, 2)->font().bold());
        EXPECT_EQ(g->item(0, 2)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
        EXPECT_FALSE(g->item(1, 2) && g->item(1, 2)->font().bold());
    }
}

} // namespace
