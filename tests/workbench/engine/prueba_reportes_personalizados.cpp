// Reportes personalizados sobre la base de demostración: la carga, los parámetros de la fórmula,
// el diseño, el examen, el editor de celda, la emisión y el ancla en el menú.
#include "core/ModConfiguracion.h"
#include "platform/reportes/EjecutorReportes.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/vb/App.h"
#include "platform/vb/Fechas.h"
#include "tests/TecleoRapido.h"
#include "tests/database/Entorno.h"
#include "workbench/engine/FrmCrystalRPT.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTabBar>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

const QString kAviso = QStringLiteral("Aviso al Usuario");

class ReportesPersonalizados : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        AbrirPrincipal();
        gEsAdministrador = true;
        gUsuarioSistema = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        frm.reset();
        gEsAdministrador = false;
        gUsuarioSistema.clear();
        EntornoDatos::TearDown();
    }
    // La consulta guardada con ese código, como la tiene el formulario principal.
    ConsultaReporte Consulta(const char* clave)
    {
        ado::Recordset q = Cnn().Execute(
            QStringLiteral("SELECT ID, GRUPO, sql, AlMenu, Tabla, CamposGrupo, CamposTotaliza, CamposOrdenar FROM V_TA_SCRIPT WHERE CLAVE = '")
            + QString::fromLatin1(clave) + u'\'');
        ConsultaReporte c;
        c.clave = QString::fromLatin1(clave);
        c.idScript = long(q.Fields[0].Value().toLongLong());
        c.grupo = q.Fields[1].Value().toString();
        c.script = q.Fields[2].Value().toString();
        c.alMenu = q.Fields[3].Value().toBool();
        c.tabla = q.Fields[4].Value().toString();
        c.camposGrupo = q.Fields[5].Value().toString();
        c.camposTotaliza = q.Fields[6].Value().toString();
        c.camposOrdenar = q.Fields[7].Value().toString();
        return c;
    }
    FrmCrystalRPT& Abrir(const ConsultaReporte& c)
    {
        frm = std::make_unique<FrmCrystalRPT>(c);
        frm->Form_Load();
        return *frm;
    }
    QString Valor(const QString& sql)
    {
        ado::Recordset rs = Cnn().Execute(sql);
        return rs.EOF() ? QStringLiteral("(nada)") : rs.Fields[0].Value().toString();
    }
    QStringList Menu()
    {
        QStringList filas;
        for (ado::Recordset rs = Cnn().Execute(QStringLiteral(
                 "SELECT CLAVE, NOMBRE, PROCESO FROM TA_MENU WHERE CLAVE LIKE 'D017099%' ORDER BY CLAVE"));
             !rs.EOF(); rs.MoveNext())
            filas << rs.Fields[0].Value().toString() + u'|' + rs.Fields[1].Value().toString() + u'|'
                         + rs.Fields[2].Value().toString();
        return filas;
    }
    // Copia a la carpeta del programa un archivo de los que lo acompañan.
    QString Activo(const QString& nombre)
    {
        const QString destino = QDir(Programa()).filePath(nombre);
        QFile::remove(destino);
        EXPECT_TRUE(QFile::copy(QStringLiteral(DERVOLA_ACTIVOS "/") + nombre, destino)) << nombre.toStdString();
        return destino;
    }
    // Lo que muestra el reporte: título, cabecera, una línea por grupo, las filas y los totales,
    // leídos con SQL propio.
    QString Reporte(const QString& titulo, const QString& sql, int grupo, const QList<int>& totales)
    {
        ado::Recordset rs = Cnn().Execute(sql);
        const int n = int(rs.Fields.Count());
        QStringList cabecera;
        for (int i = 0; i < n; ++i)
            cabecera << rs.Fields[i].Name();
        QString texto = titulo + u'\n' + cabecera.join(u'\t') + u'\n';
        std::vector<double> sumas(size_t(n), 0.0);
        QString anterior;
        for (bool primera = true; !rs.EOF(); rs.MoveNext(), primera = false) {
            QStringList fila;
            for (int i = 0; i < n; ++i)
                fila << (rs.Fields[i].Value().isNull() ? QString() : rs.Fields[i].Value().toString());
            if (grupo >= 0 && (primera || fila[grupo] != anterior))
                texto += fila[grupo] + u'\n';
            if (grupo >= 0)
                anterior = fila[grupo];
            texto += fila.join(u'\t') + u'\n';
            for (int t : totales)
                sumas[size_t(t)] += rs.Fields[t].Value().toDouble();
        }
        if (totales.isEmpty())
            return texto;
        QStringList pie;
        for (int i = 0; i < n; ++i)
            pie << (totales.contains(i) ? vb::Variant(sumas[size_t(i)]).toString() : i == 0 ? QStringLiteral("Total") : QString());
        return texto + pie.join(u'\t') + u'\n';
    }
    QStringList Filas(FrmCrystalRPT& f)
    {
        QStringList filas;
        for (int r = 1; r < f.GridParametros->Rows(); ++r)
            filas << f.GridParametros->TextMatrix(r, 0) + u'|' + f.GridParametros->TextMatrix(r, 1) + u'|'
                         + f.GridParametros->TextMatrix(r, 2);
        return filas;
    }

    std::unique_ptr<FrmCrystalRPT> frm;
};

TEST_F(ReportesPersonalizados, LaCargaGuardaLaCarpetaYArmaElArchivoYLosParametros)
{
    ASSERT_TRUE(Cfg(QStringLiteral("RutaRP_Personalizados")).trimmed().isEmpty());
    FrmCrystalRPT& f = Abrir(Consulta("0101"));
    const QString carpeta = vb::App::Path() + u'/';
    EXPECT_EQ(Cfg(QStringLiteral("RutaRP_Personalizados")), carpeta);
    EXPECT_EQ(f.Campo("UBICACION"), carpeta + QStringLiteral("Ventas por cliente.rpt"));
    EXPECT_EQ(f.Campo("nombre"), QStringLiteral("Ventas por cliente"));
    EXPECT_EQ(f.Campo("Formula"), QStringLiteral("{VT_VENTAS.Fecha} >= '<P>' AND {VT_VENTAS.Codigo} = '<P>'"));
    EXPECT_EQ(Filas(f), (QStringList{"{VT_VENTAS.Fecha}|>=|", "{VT_VENTAS.Codigo}|=|"}));
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);
    EXPECT_TRUE(f.chkAlMenu->isEnabled());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Reportes Personalizados"));

    // Con un archivo guardado se propone ése; la consulta anclada llega marcada sin tocar el menú.
    ConsultaReporte c = Consulta("04");
    c.rutaArchivo = QStringLiteral("/datos/clientes.rpt");
    const QStringList menu = Menu();
    FrmCrystalRPT& g = Abrir(c);
    EXPECT_EQ(g.Campo("Ubicacion"), "/datos/clientes.rpt");
    EXPECT_TRUE(g.chkAlMenu->isChecked());
    EXPECT_EQ(Menu(), menu);
    EXPECT_EQ(Filas(g), QStringList{"||"});
}

TEST_F(ReportesPersonalizados, ParametrosDeLaFormula)
{
    FrmCrystalRPT& f = Abrir(Consulta("01"));
    struct Caso {
        const char* formula;
        QStringList filas;
    };
    for (const Caso& c : {
             Caso{"{Tabla.Fecha} >= '<P>' AND {Tabla.Zona} = 'N' AND {Tabla.Cliente} = <P>",
                  {"{Tabla.Fecha}|>=|", "{Tabla.Cliente}|=|"}},
             Caso{"{T.A} = 1", {"||"}},
             // Lo que no se puede leer no vuelve a leerse.
             Caso{"{abcdefgh<P>", {"||"}},
             Caso{"{a}{bcdefg<P>", {"||"}},
             // Una condición pegada a su marcador queda sin comparación.
             Caso{"{T.A} = <P>\r\nAND {T.B}=<P>", {"{T.A}|=|", "{T.B}||"}},
         }) {
        f.Campo("Formula", QString::fromUtf8(c.formula));
        f.SSTab1->setCurrentIndex(1);
        f.SSTab1->setCurrentIndex(0);
        EXPECT_EQ(Filas(f), c.filas) << c.formula;
    }
    // Volver a "Parámetros" vacía lo escrito.
    f.Campo("Formula", QStringLiteral("{T.A} = <P>"));
    f.SSTab1->setCurrentIndex(1);
    f.SSTab1->setCurrentIndex(0);
    f.GridParametros->TextMatrix(1, 2, QStringLiteral("7"));
    f.SSTab1->setCurrentIndex(1);
    f.SSTab1->setCurrentIndex(0);
    EXPECT_EQ(Filas(f), QStringList{"{T.A}|=|"});

    // Un marcador sin llaves: el aviso (con dos blancos) y la solapa de la fórmula.
    f.Campo("Formula", QStringLiteral("{T.A} = 1 AND Zona = <P>"));
    ui::Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QString::fromUtf8("Hay parámetros que no  están entre llaves.\r\nLa sintaxis correcta sería "
                                 "{Nombre de la Tabla.Nombre del Campo} = <P>"))
        .Estilo(ui::vbInformation)
        .Titulo(kAviso);
    f.SSTab1->setCurrentIndex(1);
    f.SSTab1->setCurrentIndex(0);
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_EQ(f.CajaFormula()->textCursor().selectedText(), QStringLiteral("AND Zona = <P>"));
}

TEST_F(ReportesPersonalizados, ExaminarYDisenar)
{
    FrmCrystalRPT& f = Abrir(Consulta("01"));
    const QString propuesto = f.Campo("Ubicacion");
    ui::Guion().EsperarDialogoGuardar(QString()).Filtro(QStringLiteral("Crystal Reports (*.rpt)|*.rpt"));
    f.cmdExaminar_Click();
    EXPECT_EQ(f.Campo("Ubicacion"), propuesto);
    EXPECT_EQ(ui::Guion().Cajas().back().nombreInicial, "Ventas");

    // Un programa no se abre; un .rpt que no es un reporte tampoco.
    const QString programa = QDir(Programa()).filePath(QStringLiteral("ventas.sh"));
    prueba::Escribir(programa, "#!/bin/sh\n");
    f.Campo("Ubicacion", programa);
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QString::fromUtf8("Sólo se diseñan archivos de reporte (.rpt).")).Titulo(kAviso);
    f.Form_KeyDown(112);
    const QString falso = QDir(Programa()).filePath(QStringLiteral("falso.rpt"));
    prueba::Escribir(falso, "{}");
    f.Campo("Ubicacion", falso);
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QString::fromUtf8("El archivo falso.rpt no es una definición de reporte.")).Titulo(kAviso);
    f.CmdDiseño_Click();
    EXPECT_TRUE(ui::Guion().LlamadasShell().empty());

    // Sin plantilla: el aviso y nada creado; con ella, la copia exacta abierta con el escritorio.
    f.Campo("Ubicacion", propuesto);
    ui::Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QString::fromUtf8("La plantilla para la creación de reportes no existe."))
        .Estilo(ui::vbInformation)
        .Titulo(kAviso);
    f.CmdDiseño_Click();
    EXPECT_FALSE(QFile::exists(propuesto));
    const QByteArray plantilla = EjecutorReportes::EscribirDefinicion({});
    prueba::Escribir(QDir(Programa()).filePath(QStringLiteral("PlantQueryDesign.cvx")), plantilla);
    f.CmdDiseño_Click();
    // La copia queda completada con la consulta; la plantilla no cambia.
    DefinicionReporte creado = EjecutorReportes::LeerDefinicion(propuesto);
    EXPECT_EQ(creado.origen, "VT_VENTAS");
    EXPECT_EQ(creado.titulo, "Ventas");
    EXPECT_EQ(prueba::Bytes(QDir(Programa()).filePath(QStringLiteral("PlantQueryDesign.cvx"))), plantilla);
    ASSERT_EQ(ui::Guion().LlamadasShell().size(), 1u);
    EXPECT_EQ(ui::Guion().LlamadasShell()[0].archivo, propuesto);
    EXPECT_EQ(ui::Guion().LlamadasShell()[0].mostrar, 6);
    EXPECT_FALSE(f.cmdExaminar->isEnabled());

    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral("No se encontro archivo: \"/no/esta\"")).Estilo(ui::vbOKOnly);
    EXPECT_FALSE(f.CopyFile(QStringLiteral("/no/esta"), falso));
}

TEST_F(ReportesPersonalizados, ElEditorTomaLosDatosDeLaConsultaPorSuId)
{
    ConsultaReporte c = Consulta("0101");
    c.grupo = QStringLiteral("Ventas");  // el nombre de otra consulta: cuenta el ID
    FrmCrystalRPT& f = Abrir(c);
    f.GridParametros->Row(1);
    f.GridParametros->Col(2);
    f.GridParametros_EnterCell();
    EXPECT_EQ(f.txtEdit->property("Tag").toString(), "FECHA");
    EXPECT_EQ(f.txtEdit->maxLength(), 10);
    EXPECT_TRUE(f.cmdConsultar->isEnabled());
    f.GridParametros->Row(2);
    f.GridParametros_EnterCell();
    EXPECT_EQ(f.txtEdit->property("Tag").toString(), "VT_CLIENTES");
    EXPECT_EQ(f.txtEdit->property("DataField").toString(), "Codigo");
    EXPECT_EQ(f.txtEdit->maxLength(), 250);

    // Una consulta sin filas de parámetros guardadas: nada queda de la fila anterior.
    ConsultaReporte sinDatos = Consulta("01");
    sinDatos.script = c.script;
    FrmCrystalRPT& g = Abrir(sinDatos);
    g.GridParametros->Row(1);
    g.GridParametros_EnterCell();
    g.txtEdit->setProperty("Tag", QStringLiteral("FECHA"));
    g.GridParametros->Row(2);
    g.GridParametros_EnterCell();
    EXPECT_EQ(g.txtEdit->property("Tag").toString(), "");
    EXPECT_FALSE(g.cmdConsultar->isEnabled());
    // F5 sin tabla no hace nada.
    g.Form_KeyDown(116);

    // Lo escrito en el editor llega a la celda con Enter y pasa a la fila siguiente.
    g.GridParametros->Row(1);
    g.GridParametros->Col(2);
    g.MsflexGridEdt('0');
    EXPECT_EQ(g.txtEdit->text(), "0");
    g.txtEdit->setText(QStringLiteral("01/01/2024"));
    g.EditKeyCode(13, 0);
    EXPECT_EQ(g.GridParametros->TextMatrix(1, 2), "01/01/2024");
    EXPECT_EQ(g.GridParametros->Row(), 2);
    EXPECT_TRUE(g.txtEdit->isHidden());
}

TEST_F(ReportesPersonalizados, TeclasDelEditorDeCelda)
{
    struct Caso
    {
        const char* nombre;
        int fila;
        int tecla;
        QString celda;  // la celda en la que se abrió, después de la tecla
        int filaFinal, columnaFinal;
    };
    const Caso casos[] = {
        {"Enter confirma y baja en la columna del valor", 1, 13, "x", 2, 2},
        {"Esc descarta", 1, 27, "", 1, 2},
        {"abajo confirma y va a la columna 0", 1, 40, "x", 2, 0},
        {"arriba confirma y sube", 2, 38, "x", 1, 2},
        {"Enter en la última fila confirma y no se mueve", 3, 13, "x", 3, 2},
    };
    for (const Caso& c : casos) {
        ConsultaReporte consulta = Consulta("01");
        consulta.script = Consulta("0101").script;
        FrmCrystalRPT& f = Abrir(consulta);
        f.GridParametros->Rows(4);
        for (int r = 1; r < 4; ++r) {
            f.GridParametros->TextMatrix(r, 0, QStringLiteral("p%1").arg(r));
            f.GridParametros->TextMatrix(r, 2, QString());
        }
        f.GridParametros->Row(c.fila);
        f.GridParametros->Col(2);
        f.MsflexGridEdt('x');
        ASSERT_FALSE(f.txtEdit->isHidden()) << c.nombre;
        // El editor queda sobre la celda, debajo de la fila de títulos.
        EXPECT_EQ(f.txtEdit->geometry(), f.GridParametros->RectCeldaEnPadre()) << c.nombre;
        f.EditKeyCode(c.tecla, 0);
        EXPECT_EQ(f.GridParametros->TextMatrix(c.fila, 2), c.celda) << c.nombre;
        EXPECT_TRUE(f.txtEdit->isHidden()) << c.nombre;
        EXPECT_EQ(f.GridParametros->Row(), c.filaFinal) << c.nombre;
        EXPECT_EQ(f.GridParametros->Col(), c.columnaFinal) << c.nombre;
    }

    // En las columnas del nombre y de la condición un blanco lleva el cursor a la derecha sin
    // abrir; un carácter abre el valor con él.
    FrmCrystalRPT& f = *frm;
    f.GridParametros->Row(1);
    f.GridParametros->Col(0);
    f.MsflexGridEdt(32);
    EXPECT_EQ(f.GridParametros->Col(), 1);
    EXPECT_TRUE(f.txtEdit->isHidden());
    f.MsflexGridEdt('x');
    EXPECT_EQ(f.GridParametros->Col(), 2);
    ASSERT_FALSE(f.txtEdit->isHidden());
    EXPECT_EQ(f.txtEdit->text(), QStringLiteral("x"));
    f.EditKeyCode(27, 0);
    // Sin nombre de parámetro el valor no se edita; en el nombre, el carácter sólo corre el cursor.
    f.GridParametros->TextMatrix(1, 0, QStringLiteral("  "));
    f.MsflexGridEdt('x');
    EXPECT_TRUE(f.txtEdit->isHidden());
    f.GridParametros->Col(0);
    f.MsflexGridEdt('x');
    EXPECT_EQ(f.GridParametros->Col(), 1);
    EXPECT_TRUE(f.txtEdit->isHidden());
}

// Lo escrito más rápido de lo que el diálogo atiende (cada apertura del editor lee la base):
// cada tecla llega, en orden, a la celda para la que se escribió; una letra no abre la fecha.
TEST_F(ReportesPersonalizados, LoEscritoDeCorridoQuedaEnSusCeldas)
{
    FrmCrystalRPT& f = Abrir(Consulta("0101"));
    f.show();
    f.GridParametros->Row(1);
    f.GridParametros->Col(2);
    f.GridParametros->setFocus();
    HastaQuieto();
    ASSERT_EQ(f.GridParametros->Rows(), 3);
    ASSERT_EQ(f.focusWidget(), f.GridParametros);

    PostearTecleo(f.windowHandle(), QStringLiteral("x01/11/2026\r00012\r"));
    HastaQuieto();
    EXPECT_EQ(f.GridParametros->TextMatrix(1, 2), QStringLiteral("01/11/2026"));
    EXPECT_EQ(f.GridParametros->TextMatrix(2, 2), QStringLiteral("00012"));
    EXPECT_TRUE(f.txtEdit->isHidden());

    // En el editor de la fecha el filtro deja fuera las letras y cambia "-" por "/".
    f.GridParametros->Row(1);
    f.GridParametros->Col(2);
    PostearTecleo(f.windowHandle(), QStringLiteral("5-a3"));
    HastaQuieto();
    EXPECT_EQ(f.txtEdit->text(), QStringLiteral("5/3"));
    EXPECT_EQ(f.txtEdit->maxLength(), 10);
}

TEST_F(ReportesPersonalizados, F5EnUnaFilaDeFechaPoneLaFechaElegida)
{
    FrmCrystalRPT& f = Abrir(Consulta("0101"));
    f.GridParametros->Row(1);
    f.GridParametros->Col(2);
    f.GridParametros_EnterCell();
    ui::Guion().RegistrarModal(QStringLiteral("FrmElegirFecha"), [](QWidget* w) {
        w->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2024, 4, 1));
        qobject_cast<QDialog*>(w)->accept();
    });
    f.Form_KeyDown(116);
    EXPECT_EQ(ui::Guion().Modales(), QStringList{"FrmElegirFecha"});
    EXPECT_EQ(f.GridParametros->TextMatrix(1, 2), "01/04/2024");
    EXPECT_EQ(f.GridParametros->Row(), 2);
    EXPECT_TRUE(f.txtEdit->isHidden());
}

// La reactivación del diálogo al cerrarse el selector la manda el servidor gráfico más tarde:
// aquí llega mientras el editor se abre (cuando la lectura de sus atributos cede el turno).
// Cada fecha elegida queda en su celda, también la segunda de dos seguidas.
TEST_F(ReportesPersonalizados, CadaFechaElegidaConF5QuedaEnSuCeldaAunqueElDialogoSeReactiveAlAbrirElEditor)
{
    FrmCrystalRPT& f = Abrir(Consulta("0101"));
    f.show();
    QApplication::setActiveWindow(&f);
    f.GridParametros->setFocus();
    HastaQuieto();
    ASSERT_EQ(f.focusWidget(), f.GridParametros);
    for (int dia : {3, 10}) {
        SCOPED_TRACE(dia);
        f.GridParametros->Row(1);
        f.GridParametros->Col(2);
        ui::Guion().RegistrarModal(QStringLiteral("FrmElegirFecha"), [&f, dia](QWidget* w) {
            // El selector se lleva el foco; la vuelta del foco a la grilla queda en la cola.
            f.GridParametros->clearFocus();
            QMetaObject::invokeMethod(
                f.GridParametros, [g = f.GridParametros] { g->setFocus(Qt::ActiveWindowFocusReason); },
                Qt::QueuedConnection);
            w->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2026, 12, dia));
            qobject_cast<QDialog*>(w)->accept();
        });
        f.Form_KeyDown(116);
        HastaQuieto();
        EXPECT_EQ(f.GridParametros->TextMatrix(1, 2), QDate(2026, 12, dia).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(f.txtEdit->isHidden());
        EXPECT_EQ(f.GridParametros->Row(), 2);
    }
}

// Tab y Shift+Tab llevan el foco fuera de la grilla, al control siguiente y al anterior; con el
// editor abierto lo escrito queda antes en su celda.
TEST_F(ReportesPersonalizados, TabYShiftTabSalenDeLaGrilla)
{
    FrmCrystalRPT& f = Abrir(Consulta("0101"));
    f.show();
    QApplication::setActiveWindow(&f);
    HastaQuieto();
    const auto tab = [&f](bool atras) {
        const Qt::KeyboardModifiers mods = atras ? Qt::ShiftModifier : Qt::NoModifier;
        const int tecla = atras ? int(Qt::Key_Backtab) : int(Qt::Key_Tab);
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(f.windowHandle(), new QKeyEvent(tipo, tecla, mods, QStringLiteral("\t")));
        HastaQuieto();
    };
    for (const bool atras : {false, true}) {
        SCOPED_TRACE(atras ? "Shift+Tab" : "Tab");
        QWidget* esperado = atras ? static_cast<QWidget*>(f.SSTab1->tabBar()) : f.chkAlMenu;
        f.GridParametros->setFocus();
        f.GridParametros->Row(2);
        f.GridParametros->Col(2);
        HastaQuieto();
        tab(atras);
        EXPECT_EQ(f.focusWidget(), esperado);
        tab(!atras);
        EXPECT_EQ(f.focusWidget(), f.GridParametros);

        PostearTecleo(f.windowHandle(), atras ? QStringLiteral("00034") : QStringLiteral("00012"));
        HastaQuieto();
        ASSERT_FALSE(f.txtEdit->isHidden());
        tab(atras);
        EXPECT_EQ(f.focusWidget(), esperado);
        EXPECT_TRUE(f.txtEdit->isHidden());
        EXPECT_EQ(f.GridParametros->TextMatrix(2, 2), atras ? QStringLiteral("00034") : QStringLiteral("00012"));
        EXPECT_EQ(f.GridParametros->Row(), 2);
    }
}

// Las columnas de la grilla se reparten el ancho que la grilla tiene en el diálogo a la vista
// (menos la barra de desplazamiento cuando hay más parámetros de los que entran): el nombre del
// parámetro se ve entero y un clic en el valor no corre la grilla de costado.
TEST_F(ReportesPersonalizados, LasColumnasEntranEnLaGrillaYUnClicEnElValorNoLaCorre)
{
    FrmCrystalRPT& f = Abrir(Consulta("0101"));
    f.show();
    QApplication::setActiveWindow(&f);
    HastaQuieto();
    ui::MSHFlexGrid* g = f.GridParametros;
    QStringList muchos;
    for (int i = 0; i < 12; ++i)
        muchos << QStringLiteral("{VT_VENTAS.Fecha} >= '<P>'");
    for (const int parametros : {2, 12}) {
        SCOPED_TRACE(parametros);
        if (parametros == 12) {
            f.Campo(QStringLiteral("Formula"), muchos.join(QStringLiteral(" AND ")));
            f.SSTab1->setCurrentIndex(1);
            f.SSTab1->setCurrentIndex(0);
            HastaQuieto();
        }
        ASSERT_EQ(g->Rows(), parametros + 1);
        const bool barra = g->verticalScrollBar()->isVisible();
        EXPECT_EQ(barra, parametros == 12);
        const long ancho = long(g->width() - (barra ? g->verticalScrollBar()->width() : 0)) * 15;
        EXPECT_EQ(g->ColWidth(0), ancho / 2 - 500);
        EXPECT_EQ(g->ColWidth(1), 1000);
        EXPECT_EQ(g->ColWidth(2), ancho / 2 - 700);
        const int columnas = g->columnWidth(0) + g->columnWidth(1) + g->columnWidth(2);
        EXPECT_LE(columnas, g->viewport()->width());

        PostearClic(g->viewport(), g->visualRect(g->model()->index(1, 2)).center());
        HastaQuieto();
        ASSERT_EQ(g->Row(), 1);
        ASSERT_EQ(g->Col(), 2);
        EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(g->columnViewportPosition(0), 0);
        const QString nombre = g->TextMatrix(1, 0);
        ASSERT_EQ(nombre, QStringLiteral("{VT_VENTAS.Fecha}"));
        EXPECT_LT(g->fontMetrics().horizontalAdvance(nombre), g->columnWidth(0));
    }
}

// Borde fijo sin maximizar ni minimizar: el gestor de ventanas no ofrece cambiar su tamaño ni
// dibuja el asa de hacerlo a lo largo del borde de abajo.
TEST_F(ReportesPersonalizados, VentanaDeBordeFijoSinMaximizarNiMinimizar)
{
    FrmCrystalRPT& f = Abrir(Consulta("0101"));
    f.show();
    HastaQuieto();
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_EQ(f.size(), f.minimumSize());
    const Qt::WindowFlags banderas = f.windowFlags();
    EXPECT_TRUE(banderas.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(banderas.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(banderas.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(banderas.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(banderas.testFlag(Qt::WindowMinimizeButtonHint));
    // Lo de abajo entra entero: la casilla del ancla dentro de la ventana.
    EXPECT_LE(f.chkAlMenu->geometry().bottom(), f.height());
}

TEST_F(ReportesPersonalizados, EliminarElArchivoDelReporte)
{
    FrmCrystalRPT& f = Abrir(Consulta("01"));
    const QString ruta = f.Campo("Ubicacion");
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral("El archivo no existe.\r\nImposible eliminar.")).Estilo(ui::vbInformation).Titulo(kAviso);
    f.EliminaReporte();
    prueba::Escribir(ruta, "x");
    const QString pregunta = QString::fromUtf8("¿Desea eliminar el archivo: \r\n") + ruta + QStringLiteral(" ?");
    ui::Guion().EsperarMsgBox(ui::vbNo).Texto(pregunta).Estilo(ui::vbYesNo + ui::vbQuestion).Titulo(QString::fromUtf8("ATENCIÓN"));
    f.EliminaReporte();
    EXPECT_TRUE(QFile::exists(ruta));
    ui::Guion().EsperarMsgBox(ui::vbYes).Texto(pregunta);
    f.EliminaReporte();
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST_F(ReportesPersonalizados, EmisionEnVentanaYEnImpresora)
{
    ConsultaReporte c = Consulta("0101");
    FrmCrystalRPT& f = Abrir(c);
    const QString reporte = f.Campo("Ubicacion");
    DefinicionReporte d;
    d.titulo = QStringLiteral("Ventas por cliente");
    d.origen = QStringLiteral("VT_VENTAS");
    d.columnas = QStringList{"Fecha", "Codigo", "Importe"};
    d.orden = QStringList{"Fecha"};
    prueba::Escribir(reporte, EjecutorReportes::EscribirDefinicion(d));
    // Un código se alinea al tamaño de su columna; el importe va como se escribe.
    f.Campo("Formula", QStringLiteral("{VT_VENTAS.Fecha} >= '<P>' AND\r\n{VT_VENTAS.Importe} >= <P>"));
    f.SSTab1->setCurrentIndex(1);
    f.SSTab1->setCurrentIndex(0);
    f.GridParametros->TextMatrix(2, 2, QStringLiteral("50000"));

    // Pantalla: la vista previa, con la fecha en blanco.
    ui::Guion().RegistrarModal(QStringLiteral("VistaPreviaReporte"), [](QWidget* w) { w->hide(); });
    f.Form_KeyDown(113);
    EXPECT_EQ(ui::Guion().Modales(), QStringList{"VistaPreviaReporte"});
    EXPECT_EQ(gReporte->DestinoSalida(), gReporte->DestinoVentana());

    // Impresora: la confirmación y un PDF con las filas de la consulta filtrada.
    gReporte->ArchivoPdf = QDir(Programa()).filePath(QStringLiteral("r.pdf"));
    f.GridParametros->TextMatrix(1, 2, QStringLiteral("01/01/2000"));
    ui::Guion().EsperarMsgBox(ui::vbNo).Texto(QString::fromUtf8("El reporte se enviará directamente a impresora.\r\n¿Confirma?"))
        .Estilo(ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1).Titulo(QString::fromUtf8("ATENCIÓN"));
    f.Form_KeyDown(114);
    EXPECT_FALSE(QFile::exists(gReporte->ArchivoPdf));
    ui::Guion().EsperarMsgBox(ui::vbYes);
    f.cmdImprimir_Click();
    EXPECT_TRUE(prueba::Bytes(gReporte->ArchivoPdf).startsWith("%PDF"));
    QStringList filas;
    for (ado::Recordset rs = Cnn().Execute(QStringLiteral(
             "SELECT Fecha, Codigo, Importe FROM VT_VENTAS WHERE Fecha >= '20000101' AND Importe >= 50000 ORDER BY Fecha"));
         !rs.EOF(); rs.MoveNext())
        filas << rs.Fields[0].Value().toString() + u'\t' + rs.Fields[1].Value().toString() + u'\t' + rs.Fields[2].Value().toString();
    ASSERT_FALSE(filas.isEmpty());
    EXPECT_EQ(gReporte->UltimoTexto(), QStringLiteral("Ventas por cliente\nFecha\tCodigo\tImporte\n") + filas.join(u'\n') + u'\n');

    // Sin archivo: el aviso y nada al ejecutor.
    f.Campo("Ubicacion", QDir(Programa()).filePath(QStringLiteral("no.rpt")));
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QStringLiteral("El archivo no existe")).Estilo(ui::vbInformation).Titulo(kAviso);
    f.cmdPantalla_Click();
    gReporte->ArchivoPdf.clear();
}

TEST_F(ReportesPersonalizados, LaFormulaDeLaConsultaDaLasFilasDelFiltro)
{
    // La fórmula que arma la carga para 0101; el código de cliente es de una columna de largo
    // variable y va como se escribe (alineado a su tamaño no encontraría nada).
    ConsultaReporte c = Consulta("0101");
    FrmCrystalRPT& f = Abrir(c);
    DefinicionReporte d;
    d.titulo = QStringLiteral("Ventas por cliente");
    d.origen = QStringLiteral("VT_VENTAS");
    d.columnas = QStringList{"Fecha", "Codigo", "Importe"};
    d.orden = QStringList{"Fecha"};
    prueba::Escribir(f.Campo("Ubicacion"), EjecutorReportes::EscribirDefinicion(d));
    EXPECT_EQ(f.Campo("Formula"), QStringLiteral("{VT_VENTAS.Fecha} >= '<P>' AND {VT_VENTAS.Codigo} = '<P>'"));
    f.GridParametros->TextMatrix(1, 2, QStringLiteral("01/12/2026"));
    f.GridParametros->TextMatrix(2, 2, QStringLiteral("1.1.3.002"));
    gReporte->ArchivoPdf = QDir(Programa()).filePath(QStringLiteral("r.pdf"));
    ui::Guion().EsperarMsgBox(ui::vbYes);
    f.cmdImprimir_Click();
    QStringList filas;
    for (ado::Recordset rs = Cnn().Execute(QStringLiteral(
             "SELECT Fecha, Codigo, Importe FROM VT_VENTAS WHERE Fecha >= '20261201' AND Codigo = '1.1.3.002' ORDER BY Fecha"));
         !rs.EOF(); rs.MoveNext())
        filas << rs.Fields[0].Value().toString() + u'\t' + rs.Fields[1].Value().toString() + u'\t' + rs.Fields[2].Value().toString();
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(gReporte->UltimoTexto(), QStringLiteral("Ventas por cliente\nFecha\tCodigo\tImporte\n") + filas.join(u'\n') + u'\n');

    // Un código de ancho fijo sí se alinea a la derecha, como lo guarda la base.
    d.titulo = QStringLiteral("Articulo");
    d.origen = QStringLiteral("V_MA_ARTICULOS");
    d.columnas = QStringList{"IdArticulo", "Descripcion"};
    d.orden.clear();
    prueba::Escribir(f.Campo("Ubicacion"), EjecutorReportes::EscribirDefinicion(d));
    // La primera fila es de fecha (la de la consulta) y queda en blanco.
    f.Campo("Formula", QStringLiteral("{V_MA_ARTICULOS.Descripcion} = '<P>' AND {V_MA_ARTICULOS.IdArticulo} = '<P>'"));
    f.SSTab1->setCurrentIndex(1);
    f.SSTab1->setCurrentIndex(0);
    f.GridParametros->TextMatrix(2, 2, QStringLiteral("1"));
    ui::Guion().EsperarMsgBox(ui::vbYes);
    f.cmdImprimir_Click();
    EXPECT_EQ(gReporte->UltimoTexto(), QStringLiteral("Articulo\nIdArticulo\tDescripcion\n")
                                           + QString(24, u' ') + QStringLiteral("1\t")
                                           + Valor(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IdArticulo = '") + QString(24, u' ') + QStringLiteral("1'"))
                                           + u'\n');
    gReporte->ArchivoPdf.clear();
}

TEST_F(ReportesPersonalizados, AnclaEnElMenu)
{
    // Una base sin la carpeta: la carpeta, el ítem 01 y el permiso.
    Cnn().Execute(QStringLiteral("DELETE FROM TA_MENU WHERE CLAVE LIKE 'D017099%'"));
    Cnn().Execute(QStringLiteral("DELETE FROM TA_TAREAS WHERE TAREA LIKE 'D017099%'"));
    ConsultaReporte ventas = Consulta("0101");
    FrmCrystalRPT& f = Abrir(ventas);
    f.chkAlMenu->setChecked(true);
    EXPECT_EQ(Menu(), (QStringList{"D017099|Reportes Personalizados|",
                                   "D01709901|Ventas por cliente|shell:DERVOLA @PARAMETROADICIONAL=0101"}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT TAREA FROM TA_TAREAS WHERE USUARIO = 'ADMIN' AND TAREA LIKE 'D017099%'")), "D01709901");
    EXPECT_EQ(Valor(QStringLiteral("SELECT ALMENU FROM V_TA_SCRIPT WHERE CLAVE = '0101'")), "Verdadero");
    f.chkAlMenu->setChecked(false);
    EXPECT_TRUE(Menu().isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT ALMENU FROM V_TA_SCRIPT WHERE CLAVE = '0101'")), "Falso");
}

TEST_F(ReportesPersonalizados, AnclaEnLaBaseDeDemostracion)
{
    const QStringList antes = Menu();
    ConsultaReporte c = Consulta("0101");
    c.grupo = QStringLiteral("Clientes activos");  // el nombre del ítem de otra consulta
    FrmCrystalRPT& f = Abrir(c);
    f.chkAlMenu->setChecked(true);
    EXPECT_EQ(Menu(), antes + QStringList{"D01709902|Clientes activos|shell:DERVOLA @PARAMETROADICIONAL=0101"});
    // Retirar quita sólo el ítem de esta consulta.
    f.chkAlMenu->setChecked(false);
    EXPECT_EQ(Menu(), antes);

    // El número sigue al mayor aunque pase de 99; un apóstrofo va duplicado.
    Cnn().Execute(QStringLiteral("INSERT INTO TA_MENU (MENU,TITULO,CLAVE,NOMBRE,IMAGEN,PROCESO,HABILITADO) VALUES "
                                 "('KIRO','D017099','D017099100','Cien','Reportes','shell:DERVOLA @PARAMETROADICIONAL=02',1)"));
    c.grupo = QStringLiteral("O'Brien");
    FrmCrystalRPT& g = Abrir(c);
    g.chkAlMenu->setChecked(true);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CLAVE FROM TA_MENU WHERE NOMBRE = 'O''Brien'")), "D017099101");
    g.chkAlMenu->setChecked(false);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CLAVE FROM TA_MENU WHERE NOMBRE = 'O''Brien'")), "(nada)");
}

TEST_F(ReportesPersonalizados, ElCodigoDelMenuEsElDelDisenador)
{
    // Letras y cifras, sin los guiones: el mismo código que acepta el diseñador.
    ConsultaReporte c = Consulta("0101");
    c.clave = QStringLiteral("AB-01");
    c.grupo = QStringLiteral("Con letras");
    FrmCrystalRPT& f = Abrir(c);
    f.chkAlMenu->setChecked(true);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PROCESO FROM TA_MENU WHERE NOMBRE = 'Con letras'")),
              "shell:DERVOLA @PARAMETROADICIONAL=AB01");
    f.chkAlMenu->setChecked(false);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CLAVE FROM TA_MENU WHERE NOMBRE = 'Con letras'")), "(nada)");
}

TEST_F(ReportesPersonalizados, AnclaRechazadaOSinPermiso)
{
    const QStringList antes = Menu();
    ConsultaReporte c = Consulta("0101");
    struct Caso {
        const char* clave;
        const char* grupo;
        const char* aviso;
    };
    for (const Caso& caso : {Caso{"", "Nueva", "Guarde la consulta con su código y su nombre antes de anclarla al menú."},
                             Caso{"0101", "", "Guarde la consulta con su código y su nombre antes de anclarla al menú."},
                             Caso{"01;@Server=otro", "Ventas", "El código de la consulta no es válido para el menú: 01;@Server=otro"}}) {
        c.clave = QString::fromUtf8(caso.clave);
        c.grupo = QString::fromUtf8(caso.grupo);
        FrmCrystalRPT& f = Abrir(c);
        ui::Guion().EsperarMsgBox(ui::vbOK).Texto(QString::fromUtf8(caso.aviso)).Titulo(kAviso);
        f.chkAlMenu->setChecked(true);
        EXPECT_FALSE(f.chkAlMenu->isChecked());
    }
    EXPECT_EQ(Menu(), antes);

    gEsAdministrador = false;
    c = Consulta("0101");
    FrmCrystalRPT& f = Abrir(c);
    EXPECT_FALSE(f.chkAlMenu->isEnabled());
    f.chkAlMenu->setChecked(true);
    f.chkAlMenu_Click();
    EXPECT_EQ(Menu(), antes);
    EXPECT_EQ(Valor(QStringLiteral("SELECT ALMENU FROM V_TA_SCRIPT WHERE CLAVE = '0101'")), "Falso");
}

TEST(DefinicionDeConsulta, TomaElOrigenLasColumnasYLaCabecera)
{
    struct Caso {
        const char* script;
        const char* tabla;
        QStringList columnasDisenador;
        const char* grupo;
        const char* totaliza;
        const char* ordenar;
        const char* origen;
        QStringList columnas, grupos, totales, orden;
    };
    for (const Caso& c : {
             Caso{"SELECT [Fecha], [Cod], [Comprobante], [Codigo], [Cliente], [Importe]\r\nFROM VT_VENTAS with(nolock)\r\nWHERE 1 = 1\r\n"
                  " AND Fecha >= '<P>'\r\n AND Codigo = '<P>'\r\n  order by Fecha ",
                  "VT_VENTAS", {}, "", "Importe ", "Fecha ", "VT_VENTAS",
                  {"Fecha", "Cod", "Comprobante", "Codigo", "Cliente", "Importe"}, {}, {"Importe"}, {"Fecha"}},
             Caso{"SELECT [Fecha], [Rubro], [Articulo], [Cantidad], [Importe]\r\nFROM VTP_VENTASRUBRO  order by Rubro , Articulo ",
                  "VTP_VENTASRUBRO", {}, "Rubro ", "Cantidad , Importe ", "Rubro , Articulo ", "VTP_VENTASRUBRO",
                  {"Fecha", "Rubro", "Articulo", "Cantidad", "Importe"}, {"Rubro"}, {"Cantidad", "Importe"}, {"Rubro", "Articulo"}},
             Caso{"select TOP 5 v.[NUMERO ASIENTO], [DEBE-HABER],Importe from dbo.[MV_ASIENTOS] v", "", {}, "", "", "", "MV_ASIENTOS",
                  {"NUMERO ASIENTO", "DEBE-HABER", "Importe"}, {}, {}, {}},
             // Una expresión o "*": todas las columnas del origen.
             Caso{"SELECT Vendedor, COUNT(*) AS Comprobantes, SUM(Importe) AS Total\r\nFROM VT_VENTAS with(nolock)\r\nGROUP BY Vendedor",
                  "VT_VENTAS", {}, "", "", "", "VT_VENTAS", {}, {}, {}, {}},
             Caso{"SELECT * FROM VT_CLIENTES", "", {}, "", "", "", "VT_CLIENTES", {}, {}, {}, {}},
             // Sin script: lo del diseñador.
             Caso{"", "VT_CLIENTES", {"Codigo", "Razon_Social"}, "[Localidad]", "", "", "VT_CLIENTES", {"Codigo", "Razon_Social"},
                  {"Localidad"}, {}, {}},
         }) {
        ConsultaReporte q;
        q.grupo = QStringLiteral("Consulta ");
        q.script = QString::fromUtf8(c.script);
        q.tabla = QString::fromUtf8(c.tabla);
        q.columnas = c.columnasDisenador;
        q.camposGrupo = QString::fromUtf8(c.grupo);
        q.camposTotaliza = QString::fromUtf8(c.totaliza);
        q.camposOrdenar = QString::fromUtf8(c.ordenar);
        const DefinicionReporte d = DefinicionDeConsulta(q);
        EXPECT_EQ(d.titulo, "Consulta") << c.script;
        EXPECT_EQ(d.origen, QString::fromUtf8(c.origen)) << c.script;
        EXPECT_EQ(d.columnas, c.columnas) << c.script;
        EXPECT_EQ(d.grupos, c.grupos) << c.script;
        EXPECT_EQ(d.totales, c.totales) << c.script;
        EXPECT_EQ(d.orden, c.orden) << c.script;
    }
}

TEST_F(ReportesPersonalizados, DisenoCreaUnReporteQueSeVeEnSeguidaConLasFilasDeLaConsulta)
{
    const QByteArray plantilla = prueba::Bytes(Activo(QStringLiteral("PlantQueryDesign.cvx")));
    FrmCrystalRPT& f = Abrir(Consulta("0101"));
    const QString ruta = f.Campo("Ubicacion");
    f.Form_KeyDown(112);
    ASSERT_EQ(ui::Guion().LlamadasShell().size(), 1u);
    EXPECT_EQ(ui::Guion().LlamadasShell()[0].archivo, ruta);
    const DefinicionReporte d = EjecutorReportes::LeerDefinicion(ruta);
    EXPECT_EQ(d.titulo, "Ventas por cliente");
    EXPECT_EQ(d.origen, "VT_VENTAS");
    EXPECT_EQ(d.columnas, (QStringList{"Fecha", "Cod", "Comprobante", "Codigo", "Cliente", "Importe"}));
    EXPECT_EQ(d.grupos, QStringList{});
    EXPECT_EQ(d.totales, QStringList{"Importe"});
    EXPECT_EQ(d.orden, QStringList{"Fecha"});
    EXPECT_EQ(prueba::Bytes(QDir(Programa()).filePath(QStringLiteral("PlantQueryDesign.cvx"))), plantilla);

    // F2: sin valores, todas las filas; con la fecha, las de esa fecha en adelante.
    const QString columnas = QStringLiteral("SELECT Fecha, Cod, Comprobante, Codigo, Cliente, Importe FROM VT_VENTAS");
    ui::Guion().RegistrarModal(QStringLiteral("VistaPreviaReporte"), [](QWidget* w) { w->hide(); });
    f.Form_KeyDown(113);
    EXPECT_EQ(ui::Guion().Modales(), QStringList{"VistaPreviaReporte"});
    const QString todas = Reporte(QStringLiteral("Ventas por cliente"), columnas + QStringLiteral(" ORDER BY Fecha"), -1, {5});
    EXPECT_EQ(gReporte->UltimoTexto(), todas);
    f.GridParametros->TextMatrix(1, 2, QStringLiteral("15/11/2026"));
    f.cmdPantalla_Click();
    const QString desde = Reporte(QStringLiteral("Ventas por cliente"), columnas + QStringLiteral(" WHERE Fecha >= '2026-11-15T00:00:00' ORDER BY Fecha"), -1, {5});
    EXPECT_EQ(gReporte->UltimoTexto(), desde);
    EXPECT_LT(desde.count(u'\n'), todas.count(u'\n'));
    EXPECT_GE(desde.count(u'\n'), 4) << desde.toStdString();
    EXPECT_TRUE(ui::Guion().Problemas().isEmpty()) << ui::Guion().Problemas().join(u'\n').toStdString();
}

TEST_F(ReportesPersonalizados, SinProgramaAsociadoDiceDondeEstaElArchivoYComoCambiarlo)
{
    Activo(QStringLiteral("PlantQueryDesign.cvx"));
    FrmCrystalRPT& f = Abrir(Consulta("0101"));
    const QString ruta = f.Campo("Ubicacion");
    ui::Guion().EncolarResultadoShell(ui::ShellSinAsociacion);
    ui::Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QString::fromUtf8("Ningún programa del escritorio abre los archivos de reporte (.rpt).\r\n\r\nEl reporte está en:\r\n") + ruta
               + QString::fromUtf8("\r\n\r\nEs un texto JSON (UTF-8): ábralo con un editor de texto para cambiar el título, el origen, "
                                   "las columnas, los grupos, los totales o el orden, grábelo y véalo con [F2] Pantalla. "
                                   "El formato se explica en reportes.md, en la carpeta del programa."))
        .Estilo(ui::vbInformation)
        .Titulo(kAviso);
    f.CmdDiseño_Click();
    EXPECT_TRUE(ui::Guion().Pendientes().isEmpty()) << ui::Guion().Pendientes().join(u'\n').toStdString();
    EXPECT_EQ(EjecutorReportes::LeerDefinicion(ruta).origen, "VT_VENTAS");

    // Con el archivo ya creado, la misma caja; el archivo no cambia.
    const QByteArray creado = prueba::Bytes(ruta);
    ui::Guion().EncolarResultadoShell(ui::ShellSinAsociacion);
    ui::Guion().EsperarMsgBox(ui::vbOK).Titulo(kAviso);
    f.CmdDiseño_Click();
    EXPECT_TRUE(ui::Guion().Pendientes().isEmpty());
    EXPECT_EQ(prueba::Bytes(ruta), creado);
    // Con programa, ninguna caja.
    f.CmdDiseño_Click();
    EXPECT_EQ(ui::Guion().LlamadasShell().size(), 3u);
    EXPECT_TRUE(ui::Guion().Problemas().isEmpty()) << ui::Guion().Problemas().join(u'\n').toStdString();
}

TEST_F(ReportesPersonalizados, UnaPlantillaSinCompletarSeCompletaConLaConsulta)
{
    FrmCrystalRPT& f = Abrir(Consulta("0101"));
    const QString ruta = f.Campo("Ubicacion");
    prueba::Escribir(ruta, EjecutorReportes::EscribirDefinicion({}));
    f.CmdDiseño_Click();
    const DefinicionReporte d = EjecutorReportes::LeerDefinicion(ruta);
    EXPECT_EQ(d.origen, "VT_VENTAS");
    EXPECT_EQ(d.totales, QStringList{"Importe"});
    // Una definición con origen queda como está.
    DefinicionReporte propia;
    propia.origen = QStringLiteral("VT_CLIENTES");
    prueba::Escribir(ruta, EjecutorReportes::EscribirDefinicion(propia));
    f.CmdDiseño_Click();
    EXPECT_EQ(prueba::Bytes(ruta), EjecutorReportes::EscribirDefinicion(propia));
    EXPECT_EQ(ui::Guion().LlamadasShell().size(), 2u);
}

TEST_F(ReportesPersonalizados, ElReporteDeLaDemostracionSeVe)
{
    const QString ruta = Activo(QStringLiteral("Detalle por articulo.rpt"));
    FrmCrystalRPT& f = Abrir(Consulta("0101001"));
    EXPECT_EQ(f.Campo("Ubicacion"), ruta);
    ui::Guion().RegistrarModal(QStringLiteral("VistaPreviaReporte"), [](QWidget* w) { w->hide(); });
    f.Form_KeyDown(113);
    EXPECT_EQ(ui::Guion().Modales(), QStringList{"VistaPreviaReporte"});
    const QString esperado = Reporte(QStringLiteral("Detalle por articulo"),
                                     QStringLiteral("SELECT Fecha, Rubro, Articulo, Cantidad, Importe FROM VTP_VENTASRUBRO ORDER BY Rubro, Articulo"),
                                     1, {3, 4});
    EXPECT_EQ(gReporte->UltimoTexto(), esperado);
    EXPECT_GE(esperado.count(u'\n'), 6) << esperado.toStdString();
    EXPECT_TRUE(ui::Guion().Problemas().isEmpty()) << ui::Guion().Problemas().join(u'\n').toStdString();
}

// ---- Con el teclado de un usuario, el diálogo mostrado como lo muestra F12 ----

// Una tecla sin texto (Tab, flechas, F5, Esc) en la ventana, como la deja el sistema de ventanas.
void PostearTecla(QWidget* ventana, Qt::Key tecla, const QString& texto = QString())
{
    for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(ventana->windowHandle(), new QKeyEvent(tipo, tecla, Qt::NoModifier, texto));
    HastaQuieto();
}

// El usuario se detiene un rato: el bucle corre sin entrada.
void Pausa()
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Tab hasta la grilla desde el primer foco del diálogo.
void TabHastaLaGrilla(FrmCrystalRPT& d)
{
    for (int i = 0; i < 4 && d.focusWidget() != d.GridParametros; ++i)
        PostearTecla(&d, Qt::Key_Tab, QStringLiteral("\t"));
}

// Lo primero que se escribe en la grilla es lo primero del valor, con pausa antes o sin ella,
// también después de bajar con la flecha (que deja el cursor en el nombre del parámetro).
TEST_F(ReportesPersonalizados, LoPrimeroQueSeEscribeEnLaGrillaEsLoPrimeroDelValor)
{
    struct Caso
    {
        const char* nombre;
        bool pausa;
        QString fecha;
        bool bajarConFlecha;
        QStringList filas;
    };
    const Caso casos[] = {
        {"con pausa", true, "15/11/2026\r", false, {"{VT_VENTAS.Fecha}|>=|15/11/2026", "{VT_VENTAS.Codigo}|=|"}},
        {"sin pausa", false, "07/11/2026\r", false, {"{VT_VENTAS.Fecha}|>=|07/11/2026", "{VT_VENTAS.Codigo}|=|"}},
        {"abajo y el código", true, "15/11/2026", true, {"{VT_VENTAS.Fecha}|>=|15/11/2026", "{VT_VENTAS.Codigo}|=|00012"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ConsultaReporte consulta = Consulta("0101");
        bool enLaGrilla = false;
        QStringList filas;
        ui::Guion().RegistrarModal(QStringLiteral("FrmCrystalRPT"), [&](QWidget* w) {
            auto& d = *static_cast<FrmCrystalRPT*>(w);
            QApplication::setActiveWindow(&d);
            HastaQuieto();
            TabHastaLaGrilla(d);
            enLaGrilla = d.focusWidget() == d.GridParametros;
            if (c.pausa)
                Pausa();
            PostearTecleo(d.windowHandle(), c.fecha);
            HastaQuieto();
            if (c.bajarConFlecha) {
                PostearTecla(&d, Qt::Key_Down);
                Pausa();
                PostearTecleo(d.windowHandle(), QStringLiteral("00012\r"));
                HastaQuieto();
            }
            filas = Filas(d);
            PostearTecla(&d, Qt::Key_Escape);
        });
        MostrarReportesPersonalizados(consulta);
        EXPECT_TRUE(enLaGrilla);
        EXPECT_EQ(filas, c.filas);
    }
    EXPECT_TRUE(ui::Guion().Problemas().isEmpty()) << ui::Guion().Problemas().join(u'\n').toStdString();
}

// F5 cerrado con Esc, sin elegir, deja la celda como estaba: el calendario (que empieza en la
// fecha de la celda, u hoy en una celda vacía) y la lista de consulta.
TEST_F(ReportesPersonalizados, F5CanceladoConEscDejaLaCeldaComoEstaba)
{
    vb::FijarAhora(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    QList<QDate> inicios;
    ui::Guion().RegistrarModal(QStringLiteral("FrmElegirFecha"), [&](QWidget* w) {
        inicios << w->findChild<QCalendarWidget*>()->selectedDate();
        PostearTecla(w, Qt::Key_Escape);
    });
    int listas = 0;
    ui::Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3"), [&](QWidget* w) {
        ++listas;
        PostearTecla(w, Qt::Key_Escape);
    });
    QStringList antes, despues, conElEditorAbierto;
    ui::Guion().RegistrarModal(QStringLiteral("FrmCrystalRPT"), [&](QWidget* w) {
        auto& d = *static_cast<FrmCrystalRPT*>(w);
        QApplication::setActiveWindow(&d);
        HastaQuieto();
        TabHastaLaGrilla(d);
        // Una celda vacía: el calendario en el día de hoy.
        PostearTecla(&d, Qt::Key_F5);
        PostearTecleo(d.windowHandle(), QStringLiteral("15/11/2026\r00012\r"));
        HastaQuieto();
        antes = Filas(d);
        PostearTecla(&d, Qt::Key_F5);
        PostearTecla(&d, Qt::Key_Up);
        PostearTecla(&d, Qt::Key_F5);
        despues = Filas(d);
        // Con el editor abierto, el calendario en la fecha escrita; Esc en él no la toca.
        PostearTecleo(d.windowHandle(), QStringLiteral("01/12/2026"));
        HastaQuieto();
        PostearTecla(&d, Qt::Key_F5);
        conElEditorAbierto << (d.txtEdit->isHidden() ? QStringLiteral("(oculto)") : d.txtEdit->text());
        PostearTecla(&d, Qt::Key_Return);
        conElEditorAbierto << Filas(d);
        PostearTecla(&d, Qt::Key_Escape);
    });
    ConsultaReporte consulta = Consulta("0101");
    MostrarReportesPersonalizados(consulta);
    vb::LiberarAhora();
    EXPECT_EQ(antes, QStringList({"{VT_VENTAS.Fecha}|>=|15/11/2026", "{VT_VENTAS.Codigo}|=|00012"}));
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(listas, 1);
    EXPECT_EQ(inicios, QList<QDate>({QDate(2026, 12, 18), QDate(2026, 11, 15), QDate(2026, 12, 1)}));
    EXPECT_EQ(conElEditorAbierto, QStringList({"01/12/2026", "{VT_VENTAS.Fecha}|>=|01/12/2026", "{VT_VENTAS.Codigo}|=|00012"}));
    EXPECT_TRUE(ui::Guion().Problemas().isEmpty()) << ui::Guion().Problemas().join(u'\n').toStdString();
}

} // namespace
