/*
 * Shows a modal dialog where the user picks the .rpt file of a query, fills in the parameters of
 * its selection formula, and then previews, prints or edits the report. The <P> markers of the
 * formula become rows of GridParametros, and one floating editor, txtEdit, serves the current
 * cell. TextPropiedades ties that editor to a row through its Tag and DataField, so it has to run
 * for the row before either is read. When a report file has no origin, DefinicionDeConsulta
 * derives the missing parts from the query's SQL.
 */
#include "workbench/engine/FrmCrystalRPT.h"

#include "platform/vb/ArchivoSeguro.h"

#include "core/ModConfiguracion.h"
#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "core/ServiciosKit.h"
#include "database/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/Ado.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/reportes/EjecutorReportes.h"
#include "platform/reportes/FormulaReporte.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/ui/TeclasVb.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Pasos.h"
#include "workbench/engine/ModCodigosParametros.h"
#include "workbench/engine/ModConsultarValor.h"
#include "workbench/engine/ModEdicionGrilla.h"
#include "workbench/engine/ModReportes.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

constexpr int kF1 = 112, kF2 = 113, kF3 = 114, kF5 = 116, kEsc = 27, kEnter = 13, kArriba = 38, kAbajo = 40;
const QString kAvisoUsuario = QStringLiteral("Aviso al Usuario");
const QString kAtencion = QString::fromUtf8("ATENCIÓN");
const QString kMarcador = QStringLiteral("<P>");

// El editor de celda del diálogo: sus atributos y la caja de error de la biblioteca.
VarianteEdicion VarianteDialogo(FrmCrystalRPT& frm)
{
    // The callbacks hold a reference to the form, so the variant must not outlive it; it is built
    // anew for each call.
    VarianteEdicion v;
    v.dialogo = true;
    v.atributos = [&frm](QWidget* editor, int columna) { frm.TextPropiedades(editor, columna); };
    v.tratarError = [](const vb::VbError& error, const QString& rutina) { return gUtil->DialogoError(error, rutina); };
    return v;
}

int Contiene(const QString& texto, const QString& buscado)
{
    // Gives the position of the first match, ignoring case, or -1.
    return int(texto.indexOf(buscado, 0, Qt::CaseInsensitive));
}

// Quita la primera aparición (sin distinguir mayúsculas).
QString QuitarPrimera(const QString& texto, const QString& buscado)
{
    // The search text can be empty: CargaParametrosFormula passes an empty condition when no blank
    // follows it.
    if (buscado.isEmpty())
        return texto;
    const int i = Contiene(texto, buscado);
    // Later appearances stay in the text, so a formula with several markers can be consumed one at
    // a time.
    return i < 0 ? texto : texto.left(i) + texto.mid(i + buscado.size());
}

QPushButton* Boton(const QString& texto, const QString& ayuda, const char* nombre, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromUtf8(nombre));
    b->setToolTip(ayuda);
    return b;
}

} // namespace

void MostrarReportesPersonalizados(ConsultaReporte& consulta)
{
    FrmCrystalRPT dialogo(consulta);
    // The constructor just builds the controls; the query's data is loaded here, before the dialog
    // is shown.
    dialogo.Form_Load();
    ui::Interaction().MostrarModal(&dialogo);
    // Leaving the dialog hides it without destroying it, so its controls can still be read. There
    // is no way to cancel: path and menu choice are copied back however it was closed.
    consulta.rutaArchivo = dialogo.Campo(QStringLiteral("Ubicacion"));
    consulta.alMenu = dialogo.chkAlMenu->checkState() != Qt::Unchecked;
}

FrmCrystalRPT::FrmCrystalRPT(const ConsultaReporte& consulta, QWidget* parent) : QDialog(parent), m_consulta(consulta)
{
    setObjectName(QStringLiteral("FrmCrystalRPT"));
    setWindowTitle(QStringLiteral("Reportes Personalizados"));
    // Borde fijo, sin maximizar ni minimizar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout;
    CmdDiseño = Boton(QString::fromUtf8("Diseño"), QString::fromUtf8("[F1] Diseño"), "CmdDiseño", this);
    cmdPantalla = Boton(QStringLiteral("Pantalla"), QStringLiteral("[F2] Pantalla"), "cmdPantalla", this);
    cmdImprimir = Boton(QStringLiteral("Imprimir"), QStringLiteral("[F3] Imprimir"), "cmdImprimir", this);
    cmdConsultar = Boton(QStringLiteral("Consultar"), QStringLiteral("[F5] Consultar"), "cmdConsultar", this);
    cmdSalir = Boton(QStringLiteral("Salir"), QStringLiteral("[ESC] Salir"), "cmdSalir", this);
    for (QPushButton* b : {CmdDiseño, cmdPantalla, cmdImprimir, cmdConsultar, cmdSalir})
        botones->addWidget(b);
    botones->addStretch();
    raiz->addLayout(botones);

    auto* banda = new QWidget(this);
    banda->setAutoFillBackground(true);
    QPalette p = banda->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    banda->setPalette(p);
    auto* filas = new QVBoxLayout(banda);
    auto etiqueta = [banda](const QString& texto) {
        auto* l = new QLabel(texto, banda);
        l->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        return l;
    };
    auto* ubicacion = new QLineEdit(banda);
    auto* nombre = new QLineEdit(banda);
    nombre->setReadOnly(true);
    cmdExaminar = Boton(QStringLiteral("..."), QString(), "cmdExaminar", banda);
    auto* fila1 = new QHBoxLayout;
    fila1->addWidget(etiqueta(QStringLiteral("Archivo:")));
    fila1->addWidget(ubicacion, 1);
    fila1->addWidget(cmdExaminar);
    auto* fila2 = new QHBoxLayout;
    fila2->addWidget(etiqueta(QStringLiteral("Nombre:")));
    fila2->addWidget(nombre, 1);
    filas->addLayout(fila1);
    filas->addLayout(fila2);
    raiz->addWidget(banda);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* pagina = new QWidget;
    GridParametros = new ui::MSHFlexGrid(pagina);
    GridParametros->setObjectName(QStringLiteral("GridParametros"));
    auto* capa = new QVBoxLayout(pagina);
    capa->addWidget(GridParametros);
    // The editor is a child of the page but is not in its layout, so it can be placed freely over
    // a cell. It stays hidden until a cell is edited.
    txtEdit = new QLineEdit(pagina);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setFrame(false);
    txtEdit->hide();
    // Created without a parent; addTab hands it over to the tab widget.
    auto* formula = new QPlainTextEdit;
    SSTab1->addTab(pagina, QString::fromUtf8("Parámetros"));
    SSTab1->addTab(formula, QString::fromUtf8("Fórmula de Selección"));
    raiz->addWidget(SSTab1, 1);
    chkAlMenu = new QCheckBox(QString::fromUtf8("Anclar en el Menú Reportes"), this);
    chkAlMenu->setObjectName(QStringLiteral("chkAlMenu"));
    raiz->addWidget(chkAlMenu, 0, Qt::AlignRight);
    // The size is at least 640 by 420 and grows if the controls need more.
    setFixedSize(QSize(640, 420).expandedTo(minimumSizeHint()));

    // The order is a contract: the names in campos follow it, and CajaFormula takes the formula
    // box from position 2.
    txtFields = {ubicacion, nombre, formula};
    const char* campos[] = {"Ubicacion", "Nombre", "Formula"};
    for (int i = 0; i < 3; ++i) {
        // Campo finds a box by this property through IndiceDeCampo, not by its object name, which
        // is the same for the three.
        txtFields[i]->setProperty(kirovex2::kPropiedadCampo, QString::fromLatin1(campos[i]));
        txtFields[i]->setProperty(kirovex2::kPropiedadIndice, i);
        txtFields[i]->setObjectName(QStringLiteral("txtFields"));
    }

    connect(CmdDiseño, &QPushButton::clicked, this, [this] { CmdDiseño_Click(); });
    connect(cmdPantalla, &QPushButton::clicked, this, [this] { cmdPantalla_Click(); });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
    connect(cmdConsultar, &QPushButton::clicked, this, [this] { cmdConsultar_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
    connect(cmdExaminar, &QPushButton::clicked, this, [this] { cmdExaminar_Click(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int s) { SSTab1_Click(s); });
    connect(chkAlMenu, &QCheckBox::toggled, this, [this] { chkAlMenu_Click(); });
    // The editor's text is stored before GridParametros_EnterCell gives the editor the properties
    // of the new cell.
    connect(GridParametros, &QTableWidget::currentCellChanged, this, [this](int f, int c, int fa, int ca) {
        if (f != fa || c != ca) {
            ConfirmarEditor();
            GridParametros_EnterCell();
        }
    });
    // Double click opens the editor as the space key (32) does, with the cell's text in it.
    connect(GridParametros, &QTableWidget::cellDoubleClicked, this, [this] { MsflexGridEdt(32); });
    GridParametros->AlGotFocus = [this] { GridParametros_GotFocus(); };

    // Vista previa de teclas: el formulario las ve antes que sus controles.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // findChildren returns descendants only, so the dialog adds itself. This has to come last, as
    // a control created afterwards would not be filtered.
    installEventFilter(this);
}

// Reads a box by its data field name; an unknown name gives an empty text.
QString FrmCrystalRPT::Campo(const QString& campoDatos) const
{
    const int i = gControles->IndiceDeCampo(campoDatos, txtFields);
    if (i < 0)
        return QString();
    if (auto* l = qobject_cast<QLineEdit*>(txtFields[i]))
        return l->text();
    // The multi-line box separates lines with LF, while the rest of the code expects CR LF. The
    // setter does the reverse. The cast holds because txtFields contains nothing but line edits
    // and this one plain text box.
    return static_cast<QPlainTextEdit*>(txtFields[i])->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void FrmCrystalRPT::Campo(const QString& campoDatos, const QString& texto)
{
    const int i = gControles->IndiceDeCampo(campoDatos, txtFields);
    // An unknown field name is ignored.
    if (i < 0)
        return;
    if (auto* l = qobject_cast<QLineEdit*>(txtFields[i]))
        l->setText(texto);
    else
        static_cast<QPlainTextEdit*>(txtFields[i])->setPlainText(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QPlainTextEdit* FrmCrystalRPT::CajaFormula() const
{
    return static_cast<QPlainTextEdit*>(txtFields[2]);
}

// ---- Carga ----

void FrmCrystalRPT::Form_Load()
{
    const QString carpetaPrograma = gUtil->CarpetaConBarra(vb::App::Path());
    // The steps are only queued by <<; they run in order at Ejecutar, and an error in one of them
    // goes to DialogoError.
    vb::Pasos pasos([](const vb::VbError& error, int) { return gUtil->DialogoError(error); });
    pasos << [&] {
        // With no report folder configured, the program's own folder is stored as the setting, so
        // the next step finds a value.
        if (vb::Trim(Cfg(QStringLiteral("RutaRP_Personalizados"))).isEmpty())
            GrabaCfg(QStringLiteral("RutaRP_Personalizados"), vb::Variant(carpetaPrograma), QString(), false,
                     QStringLiteral("DATOS"), true, false);
    } << [&] {
        // A path already stored with the query wins. Otherwise it is made from the folder and the
        // group: "C:\Reportes" and "Ventas" give "C:\Reportes\Ventas.rpt".
        if (!vb::Trim(m_consulta.rutaArchivo).isEmpty())
            Campo(QStringLiteral("Ubicacion"), m_consulta.rutaArchivo);
        else
            Campo(QStringLiteral("Ubicacion"), gUtil->CarpetaConBarra(vb::Trim(Cfg(QStringLiteral("RutaRP_Personalizados"))))
                                                    + m_consulta.grupo + QStringLiteral(".rpt"));
    } << [&] { Campo(QStringLiteral("Nombre"), m_consulta.grupo); }
          << [&] {
                 // The conversion works on a copy, so m_consulta.script keeps the SQL that
                 // DefinicionDeConsulta parses later. The formula box must be filled before
                 // CargaParametrosFormula runs, because the grid is built from it.
                 QString script = m_consulta.script;
                 Campo(QStringLiteral("Formula"), gReporte->ConvertirFormula(script).remove(u'[').remove(u']'));
             }
          << [&] {
                 // setChecked raises toggled and so calls chkAlMenu_Click; the flag is up
                 // meanwhile to tell this change from a click of the user.
                 CargandoMenu = true;
                 chkAlMenu->setChecked(m_consulta.alMenu);
                 CargandoMenu = false;
             }
          << [&] {
                 cmdExaminar->setEnabled(true);
                 // Anchoring the report in the menu is reserved for administrators.
                 chkAlMenu->setEnabled(gEsAdministrador);
             }
          << [&] { CargaParametrosFormula(); } << [&] { SSTab1->setCurrentIndex(0); };
    pasos.Ejecutar();
    bool plano = true;
    AplicarEstiloComun(this, plano, -1);
}

void FrmCrystalRPT::InicializaGrillaParametros()
{
    // The editor is hidden first, since the cell it covers is about to be cleared.
    txtEdit->hide();
    GridParametros->clearContents();
    // One heading row and one blank row. The blank one takes the first parameter, and it remains
    // when the formula has none.
    GridParametros->Rows(2);
    GridParametros->Cols(3);
    GridParametros->FixedRows(1);
    GridParametros->TextMatrix(0, 0, QString::fromUtf8("Parámetro"));
    GridParametros->TextMatrix(0, 1, QString::fromUtf8("Condición"));
    GridParametros->TextMatrix(0, 2, QStringLiteral("Valor"));
    AnchosGrillaParametros();
    for (int c = 0; c < 3; ++c)
        GridParametros->TextMatrix(1, c, QString());
}

// Anchos por el ancho de la grilla, sin la barra de desplazamiento cuando se muestra; se vuelven
// a tomar cuando cambia el área de las celdas (la carga corre antes de que el diálogo se
// distribuya, y la barra aparece con las filas).
void FrmCrystalRPT::AnchosGrillaParametros()
{
    const QScrollBar* barra = GridParametros->verticalScrollBar();
    // Half the width goes to the field and half to the value, less fixed amounts that make room
    // for the middle column. For 600 pixels without a bar, ancho is 9000 and the columns get 4000,
    // 1000 and 3800, which leaves 200 spare.
    const long ancho = long(GridParametros->width() - (barra->isVisible() ? barra->width() : 0)) * 15;
    GridParametros->ColWidth(0, ancho / 2 - 500);
    GridParametros->ColWidth(1, 1000);
    GridParametros->ColWidth(2, ancho / 2 - 700);
}

// Rebuilds the grid from the formula's text, so values typed earlier are lost. "{V.Fecha} >= <P>
// and {V.Cliente} = <P>" gives the rows "{V.Fecha}", ">=" and "{V.Cliente}", "=", both with an
// empty value.
void FrmCrystalRPT::CargaParametrosFormula()
{
    InicializaGrillaParametros();
    // The parsing splits at blanks, so line ends are turned into blanks first.
    QString resto = Campo(QStringLiteral("Formula")).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    int parametros = 0;
    while (Contiene(resto, kMarcador) >= 0) {
        // A marker is left but no brace opens before or after it, so it cannot be tied to a field.
        // The user is told, the formula tab is shown and the unread text is selected.
        if (!resto.contains(u'{')) {
            ui::MsgBox(QString::fromUtf8("Hay parámetros que no  están entre llaves.") + vb::vbCrLf
                           + QStringLiteral("La sintaxis correcta sería {Nombre de la Tabla.Nombre del Campo} = <P>"),
                       ui::vbInformation, kAvisoUsuario);
            SSTab1->setCurrentIndex(1);
            const QString caja = CajaFormula()->toPlainText();
            const int blanco = int(resto.indexOf(u' '));
            // Skips the first word and looks for the rest in the box. When it is not found, -1 + 1
            // gives 0 and the selection starts at the beginning.
            const int inicio = blanco < 0 ? 0 : Contiene(caja, resto.mid(blanco)) + 1;
            QTextCursor cursor(CajaFormula()->document());
            // Both ends are limited to the length of the box, because QTextCursor refuses a
            // position beyond the end of the document.
            cursor.setPosition(std::min<int>(std::max(inicio, 0), int(caja.size())));
            cursor.setPosition(std::min<int>(std::max(inicio, 0) + int(resto.size()), int(caja.size())), QTextCursor::KeepAnchor);
            CajaFormula()->setTextCursor(cursor);
            return;
        }
        const QString antes = resto;
        // Jumps to the next field, dropping connectors such as "and" on the way.
        resto = resto.mid(resto.indexOf(u'{'));
        // The braces stay part of the field. Without a closing brace, -1 + 1 takes zero characters
        // and the field is empty.
        const QString campo = resto.left(resto.indexOf(u'}') + 1);
        resto = vb::Trim(QuitarPrimera(resto, campo));
        // The condition is the word up to the next blank, such as ">=".
        const int blanco = int(resto.indexOf(u' '));
        const QString condicion = blanco < 0 ? QString() : vb::Trim(resto.left(blanco));
        resto = vb::Trim(QuitarPrimera(resto, condicion));
        // Just the next five characters are examined, so the marker must follow the condition
        // directly. In "{A} = 5 and {B} = <P>" they are "5 and": A gets no row, and the next round
        // moves on to {B}.
        if (Contiene(vb::Trim(resto.left(5)), kMarcador) >= 0) {
            // The first parameter uses the blank row left by InicializaGrillaParametros; a row is
            // added from the second on.
            if (++parametros > 1)
                GridParametros->Rows(GridParametros->Rows() + 1);
            const int fila = GridParametros->Rows() - 1;
            GridParametros->TextMatrix(fila, 0, campo);
            GridParametros->TextMatrix(fila, 1, condicion);
            GridParametros->TextMatrix(fila, 2, QString());
            // The used marker is removed, otherwise the loop condition would count it again.
            resto = vb::Trim(QuitarPrimera(resto, kMarcador));
        }
        // Un trozo que no se puede leer no se vuelve a leer.
        if (resto == antes)
            return;
    }
}

// ---- Comandos ----

bool FrmCrystalRPT::Form_KeyDown(int KeyCode)
{
    // Returns true when the key has been handled; eventFilter then stops the event before the
    // focused control gets it.
    switch (KeyCode) {
    case kF1:
        CmdDiseño_Click();
        return true;
    case kF2:
        cmdPantalla_Click();
        return true;
    case kF3:
        cmdImprimir_Click();
        return true;
    case kF5:
        cmdConsultar_Click();
        return true;
    case kEsc:
        // While the editor is open, Esc belongs to it: false lets eventFilter pass the key to
        // EditKeyCode instead of closing the dialog.
        if (txtEdit->isVisible())
            return false;
        cmdSalir_Click();
        return true;
    default:
        return false;
    }
}

bool FrmCrystalRPT::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == GridParametros->viewport() && evento->type() == QEvent::Resize)
        AnchosGrillaParametros();
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const int codigo = ui::CodigoTeclaVb(tecla);
        // The dialog's function keys come first, whichever control has the focus.
        if (Form_KeyDown(codigo))
            return true;
        bool adelante = true;
        if (objeto == txtEdit && EsTabDeSalida(tecla, adelante)) {
            // Tab leaves the grid, not just the cell; the callback lets the text being edited be
            // stored on the way out.
            SalirDeLaGrilla(GridParametros, txtEdit, adelante, [this] { ConfirmarEditor(); });
            return true;
        }
        if (objeto == txtEdit && (codigo == kEnter || codigo == kEsc || codigo == kArriba || codigo == kAbajo)) {
            // Refreshes the editor's Tag and DataField for the current row before the key is
            // processed.
            TextPropiedades(txtEdit, GridParametros->Col());
            EditKeyCode(codigo, 0);
            return true;
        }
        // The character goes by reference through txtEdit_KeyPress, where FiltrarTecla can change
        // it.
        if (objeto == txtEdit
            && FiltrarCaracterEditor(txtEdit, tecla, [this](int& ascii) { txtEdit_KeyPress(ascii); }))
            return true;
        // Typing over the grid opens the editor with the typed character; keys without printable
        // text are left to the grid.
        if (objeto == GridParametros && !tecla->text().isEmpty() && tecla->text()[0].isPrint()) {
            MsflexGridEdt(tecla->text()[0].unicode());
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// The window's close button ends here too, so it takes the same way out as the Salir button.
void FrmCrystalRPT::reject()
{
    cmdSalir_Click();
}

void FrmCrystalRPT::cmdSalir_Click()
{
    hide();
}

void FrmCrystalRPT::SSTab1_Click(int solapa)
{
    // The formula may have been edited on the other tab, so the parameter rows are rebuilt on
    // return, with empty values.
    if (solapa == 0) {
        vb::EjecutarSinErrores({[&] { CargaParametrosFormula(); }, [&] { GridParametros->setFocus(); }});
    } else {
        vb::EjecutarSinErrores({[&] { CajaFormula()->setFocus(); }});
    }
}

void FrmCrystalRPT::cmdExaminar_Click()
{
    // Al cancelar la caja queda como estaba.
    QString elegido;
    vb::EjecutarSinErrores({[&] {
        elegido = ui::Interaction().DialogoGuardar(QString(), QStringLiteral("Crystal Reports (*.rpt)|*.rpt"), QString(),
                                                   Campo(QStringLiteral("Nombre")), 1);
    }});
    if (!elegido.isEmpty())
        Campo(QStringLiteral("Ubicacion"), elegido);
}

void FrmCrystalRPT::CmdDiseño_Click()
{
    DisenoReporte();
}

void FrmCrystalRPT::DisenoReporte()
{
    const QString ruta = Campo(QStringLiteral("Ubicacion"));
    // Sólo se abre un archivo de reporte, nunca un programa.
    if (QFileInfo(ruta).suffix().compare(QLatin1String("rpt"), Qt::CaseInsensitive) != 0) {
        ui::MsgBox(QStringLiteral("Sólo se diseñan archivos de reporte (.rpt)."), ui::vbInformation, kAvisoUsuario);
        return;
    }
    // CompletarDefinicion has already told the user when it returns false.
    if (ExisteArchivo(ruta)) {
        // Una definición sin origen (la plantilla tal cual) se completa con la consulta.
        if (!CompletarDefinicion(ruta))
            return;
        AbrirEnDisenador(ruta);
        chkAlMenu->setEnabled(gEsAdministrador);
        return;
    }
    // With no report at that path, one is made from the template in the program's folder and then
    // completed with the query, just like an existing file without an origin.
    const QString plantilla = vb::ResolverRutaSinMayusculas(gUtil->CarpetaConBarra(vb::App::Path()) + QStringLiteral("PlantQueryDesign.cvx"));
    if (!ExisteArchivo(plantilla)) {
        ui::MsgBox(QString::fromUtf8("La plantilla para la creación de reportes no existe."), ui::vbInformation, kAvisoUsuario);
        return;
    }
    if (!CopyFile(plantilla, ruta)) {
        ui::MsgBox(QStringLiteral("El reporte no se pudo crear"), ui::vbCritical, kAtencion);
        return;
    }
    // Must follow the copy, since it reads and rewrites the file at ruta.
    if (!CompletarDefinicion(ruta))
        return;
    AbrirEnDisenador(ruta);
}

// Makes sure the report file has an origin, filling gaps from the query. True means the file can
// be opened; false means a message was shown, either because the file could not be read or because
// it could not be written.
bool FrmCrystalRPT::CompletarDefinicion(const QString& ruta)
{
    DefinicionReporte d;
    try {
        d = EjecutorReportes::LeerDefinicion(ruta);
    } catch (const vb::VbError& e) {
        ui::MsgBox(e.Description(), ui::vbInformation, kAvisoUsuario);
        return false;
    }
    // A definition that has an origin is left as it is, and the file is not rewritten.
    if (!vb::Trim(d.origen).isEmpty())
        return true;
    const DefinicionReporte consulta = DefinicionDeConsulta(m_consulta);
    // From here just the empty parts are filled, so a title, columns, groups, totals or order
    // already in the file are kept. The origin is known to be blank at this point.
    if (vb::Trim(d.titulo).isEmpty())
        d.titulo = consulta.titulo;
    d.origen = consulta.origen;
    if (d.columnas.isEmpty())
        d.columnas = consulta.columnas;
    if (d.grupos.isEmpty())
        d.grupos = consulta.grupos;
    if (d.totales.isEmpty())
        d.totales = consulta.totales;
    if (d.orden.isEmpty())
        d.orden = consulta.orden;
    if (!vb::ReemplazarArchivo(ruta, EjecutorReportes::EscribirDefinicion(d))) {
        ui::MsgBox(QStringLiteral("El reporte no se pudo crear"), ui::vbCritical, kAtencion);
        return false;
    }
    return true;
}

void FrmCrystalRPT::AbrirEnDisenador(const QString& ruta)
{
    // The result follows the rule of ShellExecute, where values above 32 mean success.
    const long resultado = gEquipo->AbrirConShell(nullptr, QStringLiteral("open"), ruta, QString(), QString(), 6);
    // Browsing for another file is turned off whether or not a program opened this one.
    cmdExaminar->setEnabled(false);
    if (resultado > 32)
        return;
    // Sin programa asociado: dónde está el archivo y cómo se cambia.
    ui::MsgBox(QString::fromUtf8("Ningún programa del escritorio abre los archivos de reporte (.rpt).") + vb::vbCrLf + vb::vbCrLf
                   + QString::fromUtf8("El reporte está en:") + vb::vbCrLf + ruta + vb::vbCrLf + vb::vbCrLf
                   + QString::fromUtf8("Es un texto JSON (UTF-8): ábralo con un editor de texto para cambiar el título, el origen, "
                                       "las columnas, los grupos, los totales o el orden, grábelo y véalo con [F2] Pantalla. "
                                       "El formato se explica en reportes.md, en la carpeta del programa."),
               ui::vbInformation, kAvisoUsuario);
}

bool FrmCrystalRPT::CopyFile(const QString& origen, const QString& destino)
{
    // A missing source gets its own message here, before the caller reports that the copy failed.
    if (!ExisteArchivo(origen)) {
        ui::MsgBox(QStringLiteral("No se encontro archivo: \"") + origen + u'"', ui::vbOKOnly, QString());
        return false;
    }
    return CopiarArchivoEntero(origen, destino);
}

void FrmCrystalRPT::EliminaReporte()
{
    const QString ruta = Campo(QStringLiteral("Ubicacion"));
    if (!ExisteArchivo(ruta)) {
        ui::MsgBox(QStringLiteral("El archivo no existe.") + vb::vbCrLf + QStringLiteral("Imposible eliminar."), ui::vbInformation,
                   kAvisoUsuario);
        return;
    }
    // The file is removed only after the user answers yes.
    if (ui::MsgBox(QString::fromUtf8("¿Desea eliminar el archivo: ") + vb::vbCrLf + ruta + QStringLiteral(" ?"),
                   ui::vbYesNo + ui::vbQuestion, kAtencion)
        == ui::vbYes)
        QFile::remove(ruta);
}

void FrmCrystalRPT::cmdPantalla_Click()
{
    EmitirReporte(false);
}

void FrmCrystalRPT::cmdImprimir_Click()
{
    // Unlike the preview, printing asks for confirmation first.
    if (ui::MsgBox(QString::fromUtf8("El reporte se enviará directamente a impresora.") + vb::vbCrLf
                       + QString::fromUtf8("¿Confirma?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1, kAtencion)
        == ui::vbYes)
        EmitirReporte(true);
}

// Common path of preview and print: store the open cell, set the destination, build the formula
// from the grid, run the report. The order matters, since the later steps read what the earlier
// ones leave.
void FrmCrystalRPT::EmitirReporte(bool imprimir)
{
    QString formula;
    vb::Pasos pasos([](const vb::VbError& error, int) { return gUtil->DialogoError(error); });
    pasos << [&] {
        GridParametros->setFocus();
        // Stores a value still being typed; without this the formula would be built from the old
        // text of the cell.
        ConfirmarEditor();
    } << [&] { gReporte->DestinoSalida(imprimir ? gReporte->DestinoImpresora() : gReporte->DestinoVentana()); }
          << [&] {
                 auto fila = [this](int n) {
                     // TextPropiedades looks up the grid's current row, so the grid has to move to
                     // row n before the Tag is read. A Tag of FECHA marks the value as a date. As
                     // a side effect, the current row changes.
                     GridParametros->Row(n);
                     TextPropiedades(txtEdit, GridParametros->Col());
                     ControlActivo = txtEdit;
                     return ParametroEmision{GridParametros->TextMatrix(n, 0), GridParametros->TextMatrix(n, 2),
                                             txtEdit->property("Tag").toString().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0};
                 };
                 // Sólo los códigos de ancho fijo se guardan alineados a la derecha: un valor para
                 // una columna de largo variable va como se escribe (alineado no encontraría nada).
                 auto tamano = [](const QString& tabla, const QString& campo) -> long {
                     return AnchoDeCodigo(tabla, campo);
                 };
                 // The row reader and the width lookup are passed as callbacks, so the builder
                 // asks for the rows as it needs them.
                 formula = ArmarFormulaEmision(Campo(QStringLiteral("Formula")), fila, tamano);
             }
          << [&] {
                 QString ruta = Campo(QStringLiteral("Ubicacion"));
                 if (!ExisteArchivo(ruta)) {
                     ui::MsgBox(QStringLiteral("El archivo no existe"), ui::vbInformation, kAvisoUsuario);
                     return;
                 }
                 QStringList parametros(6);
                 // The destination chosen two steps earlier decides whether this run goes to the
                 // window or to the printer.
                 QString f = vb::Trim(formula);
                 QString conexion = gDBPrincipal->gConnString;
                 vb::Variant auxiliar(QString{});
                 QString a, b, c;
                 gReporte->EjecutarReporte(ruta, parametros, f, conexion, auxiliar, nullptr, nullptr, nullptr, nullptr, a, b, c);
             };
    pasos.Ejecutar();
}

// ---- Consulta de un valor ----

void FrmCrystalRPT::cmdConsultar_Click()
{
    // Null until the grid has taken the focus or changed cell.
    if (!ControlActivo)
        return;
    const QString tag = vb::Trim(ControlActivo->property("Tag").toString());
    // A row without a Tag has no table to search, so there is nothing to consult.
    if (tag.isEmpty())
        return;
    vb::Pasos pasos([](const vb::VbError& error, int) { return gUtil->DialogoError(error); });
    QString valor;
    // FECHA is not a table name: it sends the request to the date picker instead of the search.
    const bool fecha = tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0;
    pasos << [&] {
        // The search object is shared, so its mask settings are set before it is used.
        gClsCons->gUsarMascarasConsultas = true;
        gClsCons->gRutaMascaraConsultas = gUtil->CarpetaConBarra(vb::App::Path()) + QStringLiteral("CONSULTAS.CVX");
    } << [&] {
        if (fecha) {
            valor = ElegirFechaDeLaCelda(GridParametros, txtEdit);
            return;
        }
        // Names the column whose value the search must return, without brackets; the result is
        // read from ValorDevuelto afterwards.
        gClsCons->CampoDevuelto = ControlActivo->property("DataField").toString().remove(u'[').remove(u']');
        std::shared_ptr<vb::Collection> ninguna;
        QString clave, busqueda, where, opcional, defaults;
        bool arbol = tag.compare(QLatin1String("V_TA_FAMILIAS"), Qt::CaseInsensitive) == 0;
        gClsCons->ConsultaSearch(tag, ninguna, clave, busqueda, where, opcional, arbol, defaults);
        // A null or empty result becomes an empty text, which the next step takes as no choice.
        valor = gClsCons->ValorDevuelto.isNull() || gClsCons->ValorDevuelto.isEmpty() ? QString() : gClsCons->ValorDevuelto.toString();
    } << [&] {
        // Sin elección la celda queda como estaba.
        if (valor.isEmpty())
            vb::Pasos::Salir();
        // El editor se abre sobre la celda del valor (con su texto) y recién entonces toma el valor
        // elegido: abrirlo lee la base y cede el turno, y lo que llegue entonces (la reactivación
        // del diálogo, que da el foco a la grilla) no debe encontrar el valor en un editor a medio abrir.
        if (GridParametros->Col() != 2)
            GridParametros->Col(2);
        // 32 stands for the space key, which opens the editor with the cell's text, as double
        // click does.
        MsflexGridEdt(32);
        // If the editor did not open, the chosen value is dropped. isHidden looks at the editor's
        // own state, while isVisible would also depend on its parents.
        if (txtEdit->isHidden())
            return;
        txtEdit->setText(valor);
        // Finishes as if the user had pressed Enter, so the value takes the same road into the
        // cell as a typed one.
        EditKeyCode(kEnter, 0);
    };
    pasos.Ejecutar();
}

// ---- Editor de celda ----

void FrmCrystalRPT::MsflexGridEdt(int KeyAscii)
{
    ::MsflexGridEdt(GridParametros, txtEdit, KeyAscii, VarianteDialogo(*this));
}

// The leading :: reaches the free function of the same name; without it the lookup would stop at
// this method.
void FrmCrystalRPT::ConfirmarEditor()
{
    ::ConfirmarEditor(GridParametros, txtEdit);
}

void FrmCrystalRPT::GridParametros_GotFocus()
{
    ControlActivo = txtEdit;
    TextPropiedades(txtEdit, GridParametros->Col());
    // Focus back on the grid means the editor was left, so its text is stored.
    ConfirmarEditor();
}

void FrmCrystalRPT::GridParametros_EnterCell()
{
    ControlActivo = txtEdit;
    TextPropiedades(txtEdit, GridParametros->Col());
    // Consultar is enabled only when the row has a table or date to consult, the same condition
    // cmdConsultar_Click tests.
    cmdConsultar->setEnabled(!vb::Trim(txtEdit->property("Tag").toString()).isEmpty());
}

void FrmCrystalRPT::txtEdit_KeyPress(int& KeyAscii)
{
    // The properties are refreshed before the key is filtered, so FiltrarTecla gets the editor set
    // up for the current row.
    ControlActivo = txtEdit;
    TextPropiedades(txtEdit, GridParametros->Col());
    gControles->FiltrarTecla(txtEdit, KeyAscii);
}

void FrmCrystalRPT::EditKeyCode(int KeyCode, int Shift)
{
    ::EditKeyCode(GridParametros, txtEdit, KeyCode, Shift, VarianteDialogo(*this));
}

void FrmCrystalRPT::MsflexKey(int KeyCode)
{
    ::MsflexKey(GridParametros, KeyCode);
}

// Sets on the editor the lookup table (Tag), the column to return (DataField) and the length limit
// for the grid's current row; the column argument is not used. The stored configuration of a saved
// query comes first, and the query's own list in memory fills in when that gives no Tag. A saved
// query is read from the database on each call.
void FrmCrystalRPT::TextPropiedades(QWidget* editor, int)
{
    // Cada fila empieza sin los datos de la anterior.
    editor->setProperty("Tag", QString());
    editor->setProperty("DataField", QString());
    QString base;
    // Stays at -1 for a query that is not stored, which skips the configuration read below.
    long id = -1;
    const int r = GridParametros->Row();
    auto* caja = qobject_cast<QLineEdit*>(editor);
    vb::EjecutarSinErrores({
        [&] {
            // La consulta guardada, por su ID.
            if (m_consulta.idScript < 0)
                return;
            ado::Recordset rs;
            gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT ID, Tabla FROM V_TA_SCRIPT WHERE ID = ") + QString::number(m_consulta.idScript),
                                         rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified, true);
            if (rs.State() == ado::adStateOpen && !rs.EOF()) {
                base = gUtil->ValorNoNulo(rs.Fields["Tabla"].Value()).toString();
                if (!rs.Fields["ID"].Value().isNull())
                    id = long(rs.Fields["ID"].Value().toLongLong());
            }
            gDBPrincipal->CierraRecordset(rs);
        },
    });
    // Other editors leave with both properties empty; the rest applies to txtEdit alone.
    if (editor->objectName().trimmed().compare(QLatin1String("TxtEdit"), Qt::CaseInsensitive) != 0)
        return;
    vb::EjecutarSinErrores({
        [&] {
            // General limit; date rows lower it to 10 further down. It is set again on each call,
            // so a limit of 10 does not carry over to the next row.
            if (caja)
                caja->setMaxLength(250);
        },
        [&] {
            // Row 0 is the heading and has no parameter.
            if (id < 0 || r < 1)
                return;
            ado::Recordset rs;
            // The rows are read in ID order up to the current one and the last is kept: for grid
            // row 3, three records are read and the third sets the properties.
            gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT TOP ") + QString::number(r)
                                             + QStringLiteral(" * FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = ") + QString::number(id)
                                             + QStringLiteral(" AND ESPARAMETRO = 1 ORDER BY ID"),
                                         rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified, true);
            if (rs.State() == ado::adStateOpen && !rs.EOF()) {
                vb::Variant tabla, campo;
                while (!rs.EOF()) {
                    tabla = rs.Fields["TABLACONSULTA"].Value();
                    campo = rs.Fields["CampoRetorno"].Value();
                    rs.MoveNext();
                }
                const QString tag = gUtil->ValorNoNulo(tabla).toString();
                editor->setProperty("Tag", tag);
                // With these two tables as base, a FECHA parameter keeps the general limit of 250
                // characters instead of 10.
                const bool mensual = base.compare(QLatin1String("AC_VENTASMES"), Qt::CaseInsensitive) == 0
                                     || base.compare(QLatin1String("AC_COMPRASMES"), Qt::CaseInsensitive) == 0;
                if (!mensual && tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0 && caja)
                    caja->setMaxLength(10);
                editor->setProperty("DataField", gUtil->ValorNoNulo(campo).toString());
            }
            gDBPrincipal->CierraRecordset(rs);
        },
        [&] {
            // Runs only if the database gave no Tag. Grid rows count from 1 and the list from 0,
            // so row 1 uses element 0.
            if (!editor->property("Tag").toString().isEmpty() || r < 1 || r > int(m_consulta.tablasConsulta.size()))
                return;
            const auto& fila = m_consulta.tablasConsulta[size_t(r - 1)];
            QString tag = fila[0];
            const bool mensual = base.compare(QLatin1String("AC_VENTASMES"), Qt::CaseInsensitive) == 0
                                 || base.compare(QLatin1String("AC_COMPRASMES"), Qt::CaseInsensitive) == 0;
            // "[FECHA]" counts as a date except with the two monthly tables, while "FECHA" without
            // brackets always does. Both end as plain FECHA, the form that EmitirReporte and
            // cmdConsultar_Click compare with.
            if ((!mensual && tag.compare(QLatin1String("[FECHA]"), Qt::CaseInsensitive) == 0)
                || tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0) {
                if (caja)
                    caja->setMaxLength(10);
                tag = QStringLiteral("FECHA");
            }
            editor->setProperty("Tag", tag);
            editor->setProperty("DataField", fila[2]);
        },
    });
}

// Finds the ID of a stored query by its key. A blank key, no match or a null ID gives -1, the
// value TextPropiedades takes as not stored.
long IdConsultaGuardada(const QString& clave)
{
    if (vb::Trim(clave).isEmpty())
        return -1;
    ado::Recordset rs;
    // Quotes in the key are doubled so that it stays inside the literal.
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT ID FROM V_TA_SCRIPT WHERE CLAVE = '") + QString(vb::Trim(clave)).replace(u'\'', QStringLiteral("''"))
                                     + QStringLiteral("' AND MARCA = 'CL'"),
                                 rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified, true);
    long id = -1;
    if (rs.State() == ado::adStateOpen && !rs.EOF() && !rs.Fields[0].Value().isNull())
        id = long(rs.Fields[0].Value().toLongLong());
    gDBPrincipal->CierraRecordset(rs);
    return id;
}

namespace {

// "Rubro , Articulo " -> {"Rubro", "Articulo"}.
QStringList ListaDeCaja(const QString& caja)
{
    QStringList l;
    // Pieces left blank are dropped, so an empty box gives an empty list and a final comma adds
    // nothing.
    for (QString c : caja.split(u','))
        if (!(c = c.remove(u'[').remove(u']').trimmed()).isEmpty())
            l << c;
    return l;
}

// Las columnas de la lista del SELECT ("[Fecha]", "v.Cliente"); vacía (todas) con "*" o con
// una expresión en la lista.
QStringList ColumnasDelSelect(const QString& script)
{
    // Finds where the column list starts, past an optional DISTINCT and TOP n.
    static const QRegularExpression inicio(QStringLiteral("(?i)\\bSELECT\\s+(?:DISTINCT\\s+)?(?:TOP\\s+\\d+\\s+)?"));
    const auto m = inicio.match(script);
    if (!m.hasMatch())
        return {};
    QStringList elementos;
    QString actual;
    // Commas and FROM count only outside parentheses and quotes. nivel is the depth of open
    // parentheses, and cierre the character that ends the current quote or bracket, null when
    // outside. In "Rubro, SUM(F(a, b))" this yields two elements, not three.
    int nivel = 0;
    QChar cierre;
    for (qsizetype i = m.capturedEnd(); i < script.size(); ++i) {
        const QChar c = script[i];
        if (!cierre.isNull()) {
            // A doubled quote inside a literal closes it and opens it again at once, so 'O''Neil'
            // is passed over correctly.
            if (c == cierre)
                cierre = QChar();
        } else if (c == u'\'' || c == u'[' || c == u'"') {
            cierre = c == u'[' ? QChar(u']') : c;
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            --nivel;
        } else if (nivel == 0 && c == u',') {
            elementos << actual.trimmed();
            actual.clear();
            // Skips the append below, so the comma is not part of any element.
            continue;
        } else if (nivel == 0 && (c == u'F' || c == u'f') && (i == 0 || !script[i - 1].isLetterOrNumber())
                   && QStringView(script).mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0
                   && (i + 4 >= script.size() || !script[i + 4].isLetterOrNumber())) {
            // The characters on both sides were checked, so a name such as FromDate does not end
            // the list.
            break;
        }
        actual += c;
    }
    // The last element has no comma after it and is added here.
    elementos << actual.trimmed();
    // Accepts a name, or a name in brackets, with at most one prefix: "v.Cliente" and
    // "v.[Cliente]" both give "Cliente". One of the two captures is filled, so joining them gives
    // the name. Aliased or computed elements do not match.
    static const QRegularExpression columna(QStringLiteral("^(?:\\w+\\.)?(?:\\[([^\\]]+)\\]|(\\w+))$"));
    QStringList columnas;
    for (const QString& e : elementos) {
        // An asterisk asks for all the columns, which an empty list stands for.
        if (e == u"*" || e.endsWith(QLatin1String(".*")))
            return {};
        const auto c = columna.match(e);
        const QString nombre = c.hasMatch() ? c.captured(1) + c.captured(2) : QString();
        // Una expresión no es del origen: el reporte muestra entonces todas sus columnas.
        if (!reportes::NombreColumna(nombre))
            return {};
        columnas << nombre;
    }
    return columnas;
}

} // namespace

// Builds a report definition from a query: title from the group, origin and columns from the SQL,
// and groups, totals and order from the texts of their boxes.
DefinicionReporte DefinicionDeConsulta(const ConsultaReporte& consulta)
{
    DefinicionReporte d;
    d.titulo = vb::Trim(consulta.grupo);
    // Takes the name behind the first FROM, brackets and dots included.
    static const QRegularExpression from(QStringLiteral("(?i)\\bFROM\\s+([\\[\\]\\w.$#@]+)"));
    const auto m = from.match(consulta.script);
    if (m.hasMatch()) {
        d.origen = m.captured(1).remove(u'[').remove(u']');
        // Keeps the part after the last dot: "[dbo].[V_VENTAS]" becomes "dbo.V_VENTAS" and then
        // "V_VENTAS". Without a dot, -1 + 1 keeps the whole name.
        d.origen = d.origen.mid(d.origen.lastIndexOf(u'.') + 1);
    }
    // A script without a readable FROM falls back on the query's table.
    if (d.origen.isEmpty())
        d.origen = vb::Trim(consulta.tabla);
    // When the script has a FROM, its SELECT decides the columns, even if the result is an empty
    // list, meaning all. The query's own column list is used only without a FROM, and names that
    // NombreColumna rejects are left out.
    d.columnas = m.hasMatch() ? ColumnasDelSelect(consulta.script) : QStringList();
    if (!m.hasMatch())
        for (const QString& c : consulta.columnas)
            if (reportes::NombreColumna(vb::Trim(c)))
                d.columnas << vb::Trim(c);
    d.grupos = ListaDeCaja(consulta.camposGrupo);
    d.totales = ListaDeCaja(consulta.camposTotaliza);
    d.orden = ListaDeCaja(consulta.camposOrdenar);
    return d;
}
