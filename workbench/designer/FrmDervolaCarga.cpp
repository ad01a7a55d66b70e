// Carga, primera activación, distribución en twips, divisor, solapas y descarga.
#include "workbench/designer/FrmDervola.h"

#include "core/BarraEstado.h"
#include "core/ModBarraEstado.h"
#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "core/ModInicio.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/FormularioVb.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/ui/MarcasArranque.h"
#include "platform/ui/NavegadorWeb.h"
#include "platform/ui/Terminar.h"
#include "platform/ui/TreeView.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"
#include "uikit/AplicarEstilo.h"
#include "uikit/UtilVex.h"
#include "workbench/engine/ModEjecutar.h"
#include "workbench/engine/modHtmlGrid.h"

#include "workbench/designer/EditorSQL.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <memory>

namespace {

// Drives the life of the query designer window: loading, first activation, layout, divider, tabs
// and closing. Loading prepares the controls, the tree and the browser before the window is shown;
// the first activation then selects the query named by the startup parameter and restores the
// divider position saved for the user. Layout methods compute geometry in twips from the form size
// and the top of the grid, and AplicarTodo afterwards carries it to the widgets. Closing writes
// back the same divider setting that activation reads, then ends the program.
const QString kArchivoIni = QStringLiteral("RX500pr.INI");

// Sección del puesto en RX500pr.INI: la configuración "NOMBRE" (vacía si falta).
QString SeccionPuesto()
{
    return Cfg(QStringLiteral("NOMBRE")).trimmed();
}

// The routine name is captured by value because the handler is called later, when the argument may
// no longer exist.
vb::Pasos::Manejador TratamientoCon(const QString& rutina)
{
    return [rutina](const vb::VbError& error, int) { return TratamientoErroresGlobal(error, std::nullopt, rutina); };
}

} // namespace

// ---- Carga ----

void FrmDervola::Arrancar()
{
    Form_Load();
    ui::MarcaArranque("carga");
    showMaximized();
    // Sin gestor de ventanas nadie activa la ventana al mostrarla (Windows sí): se pide, así la
    // primera activación (la consulta de la línea de arranque) no espera al primer clic.
    activateWindow();
    ui::MarcaArranque("mostrado");
    if (ui::MarcasArranqueActivas()) {
        // Listo: la ventana ya se pintó una vez y el navegador tiene la página de espera.
        auto pintada = std::make_shared<bool>(false);
        // Painting and page loading can finish in either order, so both events call this check and
        // the later one finds both conditions true. The shared flag outlives this method because
        // the two callbacks keep it.
        auto listo = [this, pintada] {
            if (*pintada && wbGridControl->ReadyState() == 4
                && wbGridControl->url().scheme() == QLatin1String("dervola"))
                ui::MarcaListo();
        };
        connect(wbGridControl, &QWebEngineView::loadFinished, this, listo);
        ui::AlPintarseLaVentana(windowHandle(), [pintada, listo] {
            *pintada = true;
            ui::MarcaArranque("pintado");
            listo();
        });
    }
}

// Runs the startup sequence in an order that matters: the connection comes before the steps that
// query the database, and m_tablaBase is set before Generar receives it.
void FrmDervola::Form_Load()
{
    m_enCarga = true;
    struct Fin
    {
        // The destructor lowers the loading flag on whatever path the method leaves by, including
        // an exception.
        bool& enCarga;
        ~Fin() { enCarga = false; }
    } fin{m_enCarga};
    // Mientras el navegador carga (la página pedida al crear el formulario), entre paso y paso
    // atiende su carga: termina mientras se arma el resto y no después de mostrarse la ventana.
    vb::TurnoEntrePasos turno([this] {
        if (!wbGridControl->Quieto())
            ui::DoEvents();
    });
    vb::EjecutarSinErrores({
        [this] {
            gUtil->CentrarFormulario(this, false);
            ui::MarcaArranque("centrado");
        },
        [] {
            QString conexion;
            VerificaConexion(false, QString(), conexion, ado::adUseClient);
            ui::MarcaArranque("conexion");
        },
        [this] {
            bool plano = true;
            AplicarEstilo(this, plano, -1);
            ui::MarcaArranque("estilo");
        },
        [this] {
            UtilVex1->Theme(1);
            UtilVex1->AddItem(QStringLiteral("EJECUTAR"), QStringLiteral("Ejecutar Consulta"),
                              QStringLiteral("F5 Ejecutar Consulta"));
            UtilVex1->AddItem(QStringLiteral("EXCEL"), QStringLiteral("Exportar a Excel"),
                              QStringLiteral("F11 Exportar a Excel"));
        },
        [this] {
            FilaFechaDesde = -1;
            FilaFechaHasta = -1;
            cboRangoFecha->clear();
            for (const char* rango : {"Ultima semana", "Semana actual", "Mes anterior", "Mes actual", "Año anterior",
                                      "Año actual"})
                cboRangoFecha->addItem(QString::fromUtf8(rango));
            FrameFechaRango->setVisible(false);
        },
        [this] { m_tablaBase = QStringLiteral("V_TA_SCRIPT"); },
        [] {
            // Goes over the three V_TA_SCRIPT columns before Generar works with that table.
            for (const char* campo : {"CamposTotaliza", "CamposGrupo", "CamposOrdenar"})
                gDBPrincipal->VerCampoDB(QStringLiteral("V_TA_SCRIPT"), QString::fromLatin1(campo), true,
                                         QStringLiteral("nvarchar(250)"), true, vb::Variant(0));
        },
        [this] { ConfigurarEditor(); },
        [this] {
            ConfigurarFlexGridModern();
            LeerDigitosNiveles();
            LeerPosicionesNiveles();
        },
        [this] {
            // Los triángulos de Marlett ("5" y "6"), con sus signos de Unicode.
            QFont marlett(QStringLiteral("Marlett"), 12);
            for (QPushButton* b : {cmdSubir, cmdSubirF}) {
                b->setFont(marlett);
                b->setText(QString::fromUtf8("▲"));
            }
            for (QPushButton* b : {cmdBajar, cmdBajarF}) {
                b->setFont(marlett);
                b->setText(QString::fromUtf8("▼"));
            }
        },
        [this] { LimpiarPantalla(); },
        [this] { Generar(m_tablaBase); },
        [this] { ConfiguraBarraEstado(*sbStatusBar, QString()); },
        [this] { ArmarTreeVAutomatico(); },
        [this] { FijarTextoCaja(IndiceCaja(QStringLiteral("CLAVE")), QString()); },
        [this] { Cargar_ListaDefiniciones(); },
        [this] {
            wbGridControl->Silent(true);
            // Sin esperar: pasa antes por "about:blank" si hace falta y no vuelve a pedir la página
            // que ya está o viene en camino (la pedida al crear el formulario).
            ShowPlaceholder(TextoEspera(), ImagenEspera());
        },
        [this] { CargarOperadores(); },
        [this] {
            // Without administrator rights tabs 1 to 3 are disabled and tab 0 stays usable.
            if (!gEsAdministrador) {
                for (int solapa = 1; solapa <= 3; ++solapa)
                    SSTab1->setTabEnabled(solapa, false);
                chkAlMenu->setEnabled(false);
            }
        },
    });
}

void FrmDervola::ConfigurarEditor()
{
    // Courier New, o la que la reemplaza (Liberation Mono); de última, la de ancho fijo del sistema.
    QFont fuente(QStringLiteral("Courier New"), 10);
    fuente.setStyleHint(QFont::TypeWriter);
    // Giving the lexer the editor as parent ties its lifetime to it. Fonts and colours go on the
    // lexer because, once attached, it decides how the text is styled.
    auto* lexer = new QsciLexerSQL(txtscript);
    lexer->setDefaultFont(fuente);
    lexer->setFont(fuente);
    // Cadenas en &H800080.
    lexer->setColor(ui::ColorBGR(0x800080), QsciLexerSQL::SingleQuotedString);
    lexer->setColor(ui::ColorBGR(0x800080), QsciLexerSQL::DoubleQuotedString);
    txtscript->setLexer(lexer);
    txtscript->setFont(fuente);
    // Números de línea blancos sobre RGB(0,153,255), el margen izquierdo del mismo color.
    txtscript->setMarginType(0, QsciScintilla::NumberMargin);
    // The margin takes the width of five digits measured in the current font, so the font has to
    // be set before this call.
    txtscript->setMarginWidth(0, QStringLiteral("00000"));
    txtscript->setMarginLineNumbers(0, true);
    txtscript->setMarginsBackgroundColor(ui::ColorBGR(ui::RGB(0, 153, 255)));
    txtscript->setMarginsForegroundColor(ui::ColorBGR(0xFFFFFF));
    txtscript->setFoldMarginColors(ui::ColorBGR(ui::RGB(0, 153, 255)), ui::ColorBGR(ui::RGB(0, 153, 255)));
    // Línea resaltada en &HFF, translúcida para que el texto se lea encima.
    txtscript->setCaretLineVisible(true);
    // Colours here follow the Visual Basic order, with red in the low byte, so 0xFF is pure red.
    // An alpha of 48 out of 255 leaves it at roughly 19 percent opacity.
    QColor resaltada = ui::ColorBGR(0xFF);
    resaltada.setAlpha(48);
    txtscript->setCaretLineBackgroundColor(resaltada);
    txtscript->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    txtscript->setAutoIndent(true);
    txtscript->setIndentationGuides(true);
    txtscript->setUtf8(true);
    txtscript->setEolMode(QsciScintilla::EolWindows);
    txtscript->setTabWidth(4);
}

// ---- Primera activación ----

void FrmDervola::Form_Activate()
{
    if (m_yaActivado)
        return;
    m_yaActivado = true;
    const QString claveNodo = QStringLiteral("A") + gParametroAdicional;
    // Evaluated once and shared by the steps below, which leave the tree, the code box and the
    // validation untouched when there are no nodes.
    const bool hayNodos = TreeV->CantidadNodos() > 0;
    ui::Node* nodo = nullptr;
    double valor = 0;
    vb::EjecutarSinErrores({
        [&] {
            if (hayNodos)
                nodo = TreeV->NodoPorClave(claveNodo);
        },
        [&] {
            if (hayNodos)
                TreeV->setFocus();
        },
        [&] {
            if (hayNodos && nodo)
                TreeV->EstablecerSelectedItem(nodo);
        },
        [&] {
            if (hayNodos)
                FijarTextoCaja(0, gParametroAdicional);
        },
        [&] {
            // Validation comes after the code has been placed in box 0, and is skipped for a blank
            // parameter.
            if (hayNodos && !gParametroAdicional.trimmed().isEmpty()) {
                vb::Variant indice(0);
                Campo_Valida(indice, txtFields.at(0));
            }
        },
        [&] {
            // The position is stored per user, under the key that Form_Unload writes. Half the
            // form height is the default when nothing was saved. Conversion precedes the
            // assignment, so a value that cannot be converted leaves the divider where it was.
            const QString guardado = gIni->LeerClaveIni(kArchivoIni, SeccionPuesto(),
                                                        QStringLiteral("Posicion_") + gUsuarioSistema,
                                                        vb::Variant(AltoForm() / 2));
            valor = vb::CDbl(vb::Variant(guardado));
            Twips(picNivel).Top = valor;
        },
        [&] { Twips(MsFlexGrid).Top = Twips(picNivel).Top; },
        [&] { AcomodarPantalla(); },
    });
    AplicarTodo();
}

// ---- Distribución ----

void FrmDervola::Form_Resize()
{
    vb::EjecutarSinErrores({
        [this] { SSTab1->setCurrentIndex(0); },
        [this] {
            const Qt::WindowStates estado = windowState();
            // This return leaves just the current step, so the browser is still placed; Salir
            // further down ends the remaining steps as well.
            if (estado & Qt::WindowMinimized)
                return;
            if (!(estado & Qt::WindowMaximized)) {
                // Una ventana normal se maximiza (eso vuelve a llamar aquí). Si el gestor de
                // ventanas no lo hace, se distribuye como maximizada y no se vuelve a pedir.
                if (!m_pidioMaximizar) {
                    // Fuera del cambio de estado en curso (Qt no admite otro dentro de él).
                    m_pidioMaximizar = true;
                    // The state is read again when the timer fires, because the window may have
                    // been maximized or minimized in the meantime.
                    QTimer::singleShot(0, this, [this] {
                        const Qt::WindowStates actual = windowState();
                        if (!(actual & (Qt::WindowMaximized | Qt::WindowMinimized)))
                            setWindowState((actual & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
                    });
                    vb::Pasos::Salir();
                }
            }
            DistribuirMaximizada(AnchoForm(), AltoForm());
        },
        [this] { UbicarNavegador(); },
    });
    AplicarTodo();
}

// Computes the layout from form width W and height H, in twips. The order counts: grid height
// depends on its top, tab height on the grid height, and the editors on the tab height. With H
// 15000, bar 600 and frame 1200, the grid starts at 7500 and is 6650 high, the tabs get 5650, the
// script 5250 and the tree 6750. Nothing moves on screen until the geometry is applied.
void FrmDervola::DistribuirMaximizada(double W, double H)
{
    GeometriaTwips& T = Twips(TreeV);
    GeometriaTwips& barra = Twips(UtilVex1);
    GeometriaTwips& marco = Twips(Frame1);
    GeometriaTwips& tab = Twips(SSTab1);
    GeometriaTwips& fechas = Twips(FrameFechaRango);
    GeometriaTwips& grilla = Twips(MsFlexGrid);
    barra.Width = W;
    T.Height = H - barra.Height - 1000;
    T.Width = 6000;
    marco.Left = T.Width;
    marco.Width = W - T.Width - 200;
    tab.Left = T.Width;
    tab.Width = W - T.Width - 200;
    marco.Width = tab.Width;
    // The comment box reaches the right edge of the frame, so it is sized after the frame's width
    // is final.
    GeometriaTwips& comentarios = Twips(txtFields.at(2));
    comentarios.Width = marco.Width - comentarios.Left;
    // Left, top and width are set here; the height is carried over until the tab height is known.
    Twips(txtscript) = {0, 350, W - T.Width - 250, Twips(txtscript).Height};
    fechas.Left = 0;
    fechas.Top = 350;
    fechas.Width = W - T.Width - 250;
    GeometriaTwips& parametros = Twips(GridParametros);
    parametros.Left = 0;
    parametros.Top = fechas.Height + 350 + 50;
    parametros.Width = W - T.Width - 250;
    GeometriaTwips& tablas = Twips(GridTConsultas);
    tablas.Top = 350;
    tablas.Width = W - T.Width - 250;
    grilla.Left = 0;
    grilla.Width = tab.Width + T.Width;
    grilla.Top = H / 2;
    grilla.Height = H - grilla.Top - 850;
    // The lower half is settled by now, and the tabs take what remains above it after the bar, the
    // frame and a 900 twip allowance.
    tab.Height = H - barra.Height - marco.Height - 900 - grilla.Height;
    Twips(txtscript).Height = tab.Height - 400;
    parametros.Height = tab.Height - 400 - fechas.Height - 50;
    tablas.Height = tab.Height - 400;
    T.Height = H - barra.Height - grilla.Height - 1000;
    GeometriaTwips& divisor = Twips(picNivel);
    divisor.Top = grilla.Top - 60;
    divisor.Width = grilla.Width;
    divisor.Left = 10;
    GeometriaTwips& refrescar = Twips(CmdRefresh);
    refrescar.Left = T.Left + T.Width - refrescar.Width;
}

// Lays the browser over the grid, 300 twips shorter. It copies the grid's geometry, so it has to
// follow the grid's layout, and it leaves applying the result to its caller.
void FrmDervola::UbicarNavegador()
{
    const GeometriaTwips& grilla = Twips(MsFlexGrid);
    GeometriaTwips& nav = Twips(wbGridControl);
    nav.Top = grilla.Top;
    nav.Left = grilla.Left;
    nav.Width = grilla.Width;
    nav.Height = grilla.Height - 300;
}

// Redistributes heights around the current top of the grid, leaving widths alone. The allowances
// of 850, 900, 400, 50 and 1000 match those in DistribuirMaximizada; changing one place alone
// would make the layout jump between a resize and a drag.
void FrmDervola::AcomodarPantalla()
{
    const double H = AltoForm();
    GeometriaTwips& grilla = Twips(MsFlexGrid);
    GeometriaTwips& tab = Twips(SSTab1);
    grilla.Height = H - grilla.Top - 850;
    tab.Height = H - Twips(UtilVex1).Height - Twips(Frame1).Height - 900 - grilla.Height;
    Twips(txtscript).Height = tab.Height - 400;
    Twips(GridParametros).Height = tab.Height - 400 - Twips(FrameFechaRango).Height - 50;
    Twips(GridTConsultas).Height = tab.Height - 400;
    Twips(TreeV).Height = H - Twips(UtilVex1).Height - grilla.Height - 1000;
    UbicarNavegador();
    AplicarTodo();
    // Raised last so that the grid and the browser, which meet it at the edge, do not cover it.
    picNivel->raise();
}

// ---- Divisor ----

void FrmDervola::picNivel_MouseDown(int Button, int Shift, double X, double Y)
{
    m_arrastrandoNivel = true;
    ui::EstablecerBackColor(picNivel, 0);
    picNivel->raise();
}

void FrmDervola::picNivel_MouseUp(int Button, int Shift, double X, double Y)
{
    vb::EjecutarSinErrores({
        [&] {
            if (!m_arrastrandoNivel)
                return;
            // Y is relative to the divider, so it is added as a displacement. With the grid at
            // 7500 and a form height of 15000, Y of -1200 gives 6300, while -5000 gives 2500 and
            // is raised to the quarter, 3750.
            double nuevo = Twips(MsFlexGrid).Top + Y;
            const double cuarto = AltoForm() / 4;
            if (cuarto > nuevo)
                nuevo = cuarto;
            Twips(MsFlexGrid).Top = nuevo;
            // The divider sits 60 twips above the grid, the same gap used when the window is laid
            // out.
            Twips(picNivel).Top = Twips(MsFlexGrid).Top - 60;
            AcomodarPantalla();
        },
    });
    // Cleared outside the steps, so a drag also ends when the release did not lead to a new
    // layout.
    m_arrastrandoNivel = false;
    AplicarTodo();
    picNivel->raise();
}

// ---- Solapas ----

void FrmDervola::SSTab1_Click(int PreviousTab)
{
    const int actual = SSTab1->currentIndex();
    // Quien recorre las solapas con las flechas sigue en la barra: el foco no entra a la página.
    const bool desdeLaBarra = SSTab1->tabBar()->hasFocus();
    vb::EjecutarSinErrores({
        [&] {
            // Asked before the parameters are loaded below, while the edits of tab 3 are still
            // pending. Without a group there is no question. Answering no discards the edits, so
            // they are not offered again on the next change of tab.
            if (PreviousTab == 3 && !TextoCampo(QStringLiteral("GRUPO")).trimmed().isEmpty()
                && HayCambiosTablasConsulta()) {
                if (ui::MsgBox(QString::fromUtf8("¿Desea guardar los cambios realizados sobre las tablas de consultas?"),
                               ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton1, QString::fromUtf8("ATENCIÓN"))
                    == ui::vbYes)
                    GrabarConfiguracion(m_idActual);
                else
                    DescartarTablasConsulta();
            }
        },
        [&] { txtscript->setVisible(false); },
        [&] { GridParametros->update(); },
        [&] {
            if (actual == 0 || actual == 3)
                CargarParametros();
        },
        [&] {
            // The starting cell is chosen before the grid receives the focus in the next step.
            if (actual == 0) {
                GridParametros->Row(1);
                GridParametros->Col(2);
            } else if (actual == 3) {
                GridTConsultas->Row(1);
                GridTConsultas->Col(1);
            }
        },
        [&] {
            if (actual == 0 && !desdeLaBarra)
                GridParametros->setFocus();
            else if (actual == 3 && !desdeLaBarra)
                GridTConsultas->setFocus();
            else if (actual == 1) {
                txtscript->setVisible(true);
                if (!desdeLaBarra)
                    txtscript->setFocus();
            } else if (actual == 2)
                SSTab2->setCurrentIndex(0);
        },
    });
}

// ---- Árbol visible ----

void FrmDervola::Treev_Estado(bool Mostrar)
{
    vb::Pasos pasos(TratamientoCon(QStringLiteral("Treev_Estado")));
    if (Mostrar) {
        pasos << [this] { TreeV->setVisible(true); }
              << [this] {
                     Twips(this).Width = 9795;
                     AplicarTwips(this);
                 }
              << [this] { update(); }
              << [this] { Twips(UtilVex1).Left = Twips(TreeV).Width + 100; }
              << [this] { Twips(Frame1).Left = Twips(TreeV).Width + 100; }
              << [this] { m_arbolVisible = true; }
              << [this] { ArmarTreeVAutomatico(); };
    } else {
        pasos << [this] { TreeV->setVisible(false); }
              << [this] {
                     Twips(this).Width = AnchoForm() - Twips(TreeV).Width;
                     AplicarTwips(this);
                 }
              << [this] { update(); }
              << [this] { Twips(UtilVex1).Left = 0; }
              << [this] { Twips(Frame1).Left = 0; }
              << [this] { m_arbolVisible = false; };
    }
    pasos << [this] { gUtil->CentrarFormulario(this, false); };
    pasos.Ejecutar();
    AplicarTodo();
}

// ---- Descarga ----

void FrmDervola::Form_Unload(int& Cancel)
{
    vb::Pasos pasos(TratamientoCon(QStringLiteral("Unload")));
    pasos << [this] { PreguntarScriptPendiente(); }
          << [this] {
                 gIni->GrabarClaveIni(kArchivoIni, SeccionPuesto(), QStringLiteral("Mostrar Treeview"),
                                      vb::Variant(m_arbolVisible));
             }
          << [this] {
                 gIni->GrabarClaveIni(kArchivoIni, SeccionPuesto(), QStringLiteral("Posicion_") + gUsuarioSistema,
                                      vb::Variant(Twips(picNivel).Top));
                 gClaveValidada.clear();
             }
          << [this] {
                 if (RsActual.State() != ado::adStateClosed)
                     RsActual.Close();
                 // Tells closeEvent that unloading is done, so a further close does not ask or
                 // unload again.
                 m_descargado = true;
                 hide();
             }
          << [] { ui::Terminar(0); };
    pasos.Ejecutar();
}

// ---- Eventos de Qt ----

void FrmDervola::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    Form_Resize();
}

void FrmDervola::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::WindowStateChange) {
        // Once maximized, a new request is allowed, so restoring the window later makes
        // Form_Resize ask to maximize it again.
        if (windowState() & Qt::WindowMaximized)
            m_pidioMaximizar = false;
        Form_Resize();
    }
}

void FrmDervola::showEvent(QShowEvent* evento)
{
    // The timer has this window as its context, so the call is dropped if the window is destroyed
    // within the 300 ms.
    QWidget::showEvent(evento);
    // Sin gestor de ventanas nadie la maximiza: pasado un momento, toma el área libre de la pantalla.
    QTimer::singleShot(300, this, [this] { ui::CubrirPantallaSiMaximizada(this); });
}

// Catches activation before the normal handling, which still runs because the event goes on to
// QWidget.
bool FrmDervola::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(evento);
}

void FrmDervola::closeEvent(QCloseEvent* evento)
{
    // Con cambios sin grabar la caja de cierre pregunta antes de dejarlos.
    if (!m_descargado && !AbandonarCambios()) {
        // Ignoring the event keeps the window open when the user decides not to leave the changes.
        evento->ignore();
        return;
    }
    if (!m_descargado) {
        int cancelar = 0;
        Form_Unload(cancelar);
    }
    // Si la descarga salió por un error, la caja de cierre igual cierra la ventana.
    evento->accept();
}
