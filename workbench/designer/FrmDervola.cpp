// Controles del formulario principal, su geometría en twips y la interfaz que usa el motor.
#include "workbench/designer/FrmDervola.h"

#include "core/BarraEstado.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/CajaTextoVb.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/FormularioVb.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/ui/MarcasArranque.h"
#include "platform/ui/NavegadorWeb.h"
#include "platform/ui/TreeView.h"
#include "platform/vb/Cadenas.h"
#include "uikit/BolsaPropiedades.h"
#include "uikit/UtilVex.h"
#include "workbench/designer/EditorSQL.h"
#include "workbench/designer/EntradasDisenador.h"
#include "workbench/engine/modHtmlGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>

namespace {

// La lista de un combo se abre debajo del cuadro, como en Windows; la de Fusion se abre con el
// elemento elegido bajo el puntero, y el clic siguiente toma otro.
class EstiloListaDebajo : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* devuelto) const override
    {
        // Zero turns off the popup that covers the box; the other hints go on to the base style.
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, opcion, widget, devuelto);
    }
};

// La lista de tablas muestra de cada entrada su texto, sin el relleno ni el nombre que le siguen.
class DelegadoEntradaTabla : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& valor, const QLocale&) const override
    {
        // Only the painting is shortened. The item keeps its whole text, so TablaDeEntrada can
        // still cut the table name from character 201 on.
        return disenador::TextoDeEntrada(valor.toString());
    }
};

void ListaDebajo(QComboBox* combo)
{
    auto* estilo = new EstiloListaDebajo;
    // setStyle does not take ownership, so the combo becomes the parent of the style and deletes
    // it when it is destroyed itself.
    estilo->setParent(combo);
    combo->setStyle(estilo);
}

// Caja de texto ligada a un campo, con su índice en el arreglo.
void Ligar(QWidget* caja, const char* campo, int indice)
{
    // The field name and the index travel as dynamic properties, so a QLineEdit and a multi-line
    // box, which share no text interface, can be bound in the same way.
    caja->setProperty(kirovex2::kPropiedadCampo, QString::fromLatin1(campo));
    caja->setProperty(kirovex2::kPropiedadIndice, indice);
}

// Caja de varias líneas con el largo máximo de escritura (un texto puesto por código queda entero).
QPlainTextEdit* CajaMultilinea(QWidget* padre, int largoMaximo, bool barraVertical)
{
    auto* caja = new ui::CajaTextoMultilinea(padre);
    caja->EstablecerMaxLength(largoMaximo);
    // Tab moves on to the next control instead of writing a tab character into the field.
    caja->setTabChangesFocus(true);
    caja->setVerticalScrollBarPolicy(barraVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    return caja;
}

// Los recursos de una biblioteca estática se registran a mano, fuera de todo espacio de nombres.
void IniciarRecursos();

QFont FuenteMarlett()
{
    QFont f(QStringLiteral("Marlett"), 12);
    f.setBold(true);
    return f;
}

} // namespace

static void RegistrarRecursoDisenador()
{
    // The argument is the base name of the resource collection, so renaming that collection means
    // changing it here too.
    Q_INIT_RESOURCE(disenador);
}

namespace {

void IniciarRecursos()
{
    // The static local runs the registration on the first call only. The comma expression discards
    // the void result and leaves true as the value to store.
    static const bool hecho = (RegistrarRecursoDisenador(), true);
    (void)hecho;
}

} // namespace

FrmDervola::FrmDervola(QWidget* parent, bool adelantarNavegador) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmDervola"));
    setProperty("TipoVb", QStringLiteral("Form"));
    setWindowTitle(QString::fromUtf8("Diseñadoe de Consultas"));
    // Sin botón de maximizar: la ventana vive maximizada.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The controls have to exist before the rest of the constructor runs: the application filter
    // and Form_Activate can both be reached soon after, and they belong to a form that is expected
    // to be complete.
    CrearControles(adelantarNavegador);
    MarcarSinCambios();
    // This is the normal size, the one under the maximized state. At 15 twips per pixel, 14415 x
    // 8685 comes to 961 x 579 pixels.
    Twips(this) = {0, 0, 14415, 8685};
    AplicarTwips(this);
    setWindowState(Qt::WindowMaximized);
    // Vista previa de las teclas: el filtro ve la tecla antes que el control con el foco.
    qApp->installEventFilter(this);
    // Sin gestor de ventanas la primera activación llega después del primer clic: corre antes
    // que él, y no pisa lo que ese clic cargó ni le quita el foco.
    ui::ActivarAntesDeLaPrimeraEntrada(this, [this] { Form_Activate(); });
}

FrmDervola::~FrmDervola()
{
    // The filter covers the whole application, so it is taken off before the child controls are
    // destroyed along with the form.
    qApp->removeEventFilter(this);
}

QString FrmDervola::TextoEspera()
{
    return QString::fromUtf8("Listo para consultar…");
}

QString FrmDervola::ImagenEspera()
{
    // The folder and the relative path are joined as they are, so CarpetaPrograma() has to end
    // with a separator.
    return CarpetaPrograma() + QStringLiteral("IMAGENES/logo.jpg");
}

// Creates the controls and notes their positions in m_twips through Twips(); nothing is placed on
// screen until AplicarTodo near the end. The order of creation matters: it sets the stacking and
// the tab order, and it fills txtFields, where boxes 0 to 2 come from the header and 3 to 5 from
// CrearSolapaAsistente.
void FrmDervola::CrearControles(bool adelantarNavegador)
{
    // El navegador se crea primero (arrancarlo es lo más largo) y entra al formulario más abajo.
    wbGridControl = new NavegadorWeb;
    wbGridControl->setObjectName(QStringLiteral("wbGrid"));
    wbGridControl->BeforeNavigate2 = [this](const QString& url, bool& cancelar) {
        if (url.isEmpty() || url.compare(QLatin1String("http://"), Qt::CaseInsensitive) == 0) {
            cancelar = true;
            ShowPlaceholder(TextoEspera(), QString());
        }
    };
    ui::MarcaArranque("navegador");
    if (adelantarNavegador) {
        // La página de espera es la primera del navegador: su proceso arranca y la carga mientras
        // se arma el resto; la carga del formulario la encuentra en camino y no la vuelve a pedir.
        wbGridControl->DocumentoAbrir();
        wbGridControl->DocumentoEscribir(PaginaEspera(TextoEspera(), ImagenEspera()));
        wbGridControl->DocumentoCerrar();
    }
    ui::MarcaArranque("espera");
    UtilVex1 = new UtilVex(this);
    ui::MarcaArranque("utilvex");
    UtilVex1->setObjectName(QStringLiteral("UtilVex1"));
    // This runs after UtilVex1 is created because it ends by handing the properties it read to
    // that control.
    LeerJuegoBarra();
    ui::MarcaArranque("barra");
    UtilVex1->Evento_click = [this](QString& BTag) { UtilVex1_click(BTag); };
    // Alto de la barra: la caja del ícono y su título debajo.
    constexpr double kAltoBarra = 975;
    Twips(UtilVex1) = {0, 0, 14415, kAltoBarra};

    TreeV = new ui::TreeView(this);
    TreeV->setObjectName(QStringLiteral("TreeV"));
    Twips(TreeV) = {0, kAltoBarra, 6000, 4000};

    // El "7" de Marlett (flecha circular), con su signo de Unicode.
    CmdRefresh = new QPushButton(QString::fromUtf8("↻"), this);
    CmdRefresh->setObjectName(QStringLiteral("CmdRefresh"));
    CmdRefresh->setFont(FuenteMarlett());
    CmdRefresh->setToolTip(QStringLiteral("Actualizar"));
    Twips(CmdRefresh) = {5640, kAltoBarra + 15, 345, 330};
    connect(CmdRefresh, &QPushButton::clicked, this, [this] { CmdRefresh_Click(); });

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Twips(Frame1) = {6000, kAltoBarra, 8215, 1215};
    // The position of a row in this table is the index of its box: it goes into the object name,
    // the index property and the place in txtFields. Reordering the rows would change which field
    // each index stands for.
    const struct {
        const char* campo;
        const char* etiqueta;
        double izq, arriba, ancho, alto;
    } cabecera[] = {
        {"CLAVE", "Código:", 1320, 180, 1500, 315},
        {"GRUPO", "Nombre:", 1320, 525, 3900, 315},
        {"DESCRIPCION", "Comentarios:", 1320, 870, 6000, 315},
    };
    for (int i = 0; i < 3; ++i) {
        auto* etiqueta = new QLabel(QString::fromUtf8(cabecera[i].etiqueta), Frame1);
        // The label is 255 twips high and its box 315, so starting 30 lower centres it: for the
        // second row the box spans 525 to 840 and the label 555 to 810.
        Twips(etiqueta) = {90, cabecera[i].arriba + 30, 1215, 255};
        QWidget* caja;
        // Only the comments box has several lines. The limits are 15 characters for the code and
        // 30 for the other two.
        if (i == 2) {
            caja = CajaMultilinea(Frame1, 30, false);
        } else {
            auto* linea = new QLineEdit(Frame1);
            ui::EstablecerMaxLength(linea, i == 0 ? 15 : 30);
            caja = linea;
        }
        caja->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        Ligar(caja, cabecera[i].campo, i);
        Twips(caja) = {cabecera[i].izq, cabecera[i].arriba, cabecera[i].ancho, cabecera[i].alto};
        txtFields.append(caja);
    }
    txtFields[0]->setProperty("Tag", QStringLiteral("V_TA_SCRIPT"));
    chkAlMenu = new QCheckBox(QString::fromUtf8("Anclar en el Menú Reportes"), Frame1);
    chkAlMenu->setObjectName(QStringLiteral("chkAlMenu"));
    Twips(chkAlMenu) = {5280, 525, 2880, 315};
    lblNiveles = new QLabel(QStringLiteral("Niveles: ..."), Frame1);
    lblNiveles->setObjectName(QStringLiteral("lblNiveles"));
    Twips(lblNiveles) = {2880, 210, 3000, 255};

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The tabs start right below Frame1, at 975 + 1215 = 2190 twips. The 1215 is the height of
    // that frame, so the two values have to change together.
    Twips(SSTab1) = {6000, kAltoBarra + 1215, 8215, 2400};
    const char* solapas[] = {"Parámetros", "Configuración", "Asistente", "Tablas de Consulta"};
    QWidget* paginas[4];
    for (int i = 0; i < 4; ++i) {
        // The page needs no parent here: addTab moves it into the inner stack of the tab control.
        // That is why AplicarTwips finds the QTabWidget two levels above the page.
        paginas[i] = new QWidget;
        SSTab1->addTab(paginas[i], QString::fromUtf8(solapas[i]));
    }
    CrearSolapaParametros(paginas[0]);
    CrearSolapaConfiguracion(paginas[1]);
    CrearSolapaAsistente(paginas[2]);
    CrearSolapaTablas(paginas[3]);
    // Connected after the tabs are added, because the first addTab already emits currentChanged
    // and would run SSTab1_Click on a form that is half built.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int actual) {
        // Qt reports the new tab, but SSTab1_Click expects the one being left. Going from tab 0 to
        // tab 2 stores 2 and calls SSTab1_Click(0). The member is updated before the call, so a
        // tab change made inside the handler also gets the right previous tab.
        const int previa = m_solapaAnterior;
        m_solapaAnterior = actual;
        SSTab1_Click(previa);
    });

    // Las cajas 3 a 5 viven en la solapa "Mas" del asistente (CrearSolapaAsistente).
    kirovex2::AyudaControles::FormarArreglo(txtFields);

    MsFlexGrid = new ui::MSHFlexGrid(this);
    MsFlexGrid->setObjectName(QStringLiteral("MsFlexGrid"));
    // The grid and the browser have the same left edge, top and width. A child hidden explicitly
    // stays hidden when the form is shown, so at first only the browser is seen there.
    MsFlexGrid->setVisible(false);
    Twips(MsFlexGrid) = {0, 4342, 14415, 3493};

    // Entra al formulario aquí: en la pila y en el orden del tabulador queda tras la grilla.
    wbGridControl->setParent(this);
    // Until the setParent above, the browser had no owner; from that point the form deletes it.
    Twips(wbGridControl) = {0, 4342, 14415, 3193};

    picNivel = new QFrame(this);
    picNivel->setObjectName(QStringLiteral("picNivel"));
    picNivel->setProperty("TipoVb", QStringLiteral("PictureBox"));
    picNivel->setFrameShape(QFrame::NoFrame);
    // Without this a plain frame does not paint its own background, and the palette colour set
    // below would not be seen.
    picNivel->setAutoFillBackground(true);
    picNivel->setCursor(Qt::SizeVerCursor);
    {
        QPalette p = picNivel->palette();
        // Red and blue are both 0x40 and green is 0, a dark purple that reads the same in BGR and
        // RGB order.
        p.setColor(QPalette::Window, ui::ColorBGR(0x400040));
        picNivel->setPalette(p);
    }
    // The strip runs from 4282 to 4387 and so covers the first 45 twips of the browser, which
    // starts at 4342. It stays on top because it joins the form later.
    Twips(picNivel) = {10, 4282, 14415, 105};
    picNivel->installEventFilter(this);

    sbStatusBar = new BarraEstado(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setSizeGripEnabled(false);

    CmdEjecutar = new QPushButton(QStringLiteral("Ejecutar"), this);
    CmdEjecutar->setObjectName(QStringLiteral("CmdEjecutar"));
    // The three buttons start hidden and get no entry in m_twips here, so AplicarTodo does not
    // place them. Their click handlers still work when code calls click().
    CmdEjecutar->setVisible(false);
    CmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    CmdExcel->setObjectName(QStringLiteral("CmdExcel"));
    CmdExcel->setVisible(false);
    cmdCrystal = new QPushButton(QStringLiteral("[]F12"), this);
    cmdCrystal->setObjectName(QStringLiteral("cmdCrystal"));
    cmdCrystal->setToolTip(QStringLiteral("[F12] Generar Reporte"));
    cmdCrystal->setVisible(false);
    connect(CmdEjecutar, &QPushButton::clicked, this, [this] { CmdEjecutar_Click(); });
    connect(CmdExcel, &QPushButton::clicked, this, [this] { CmdExcel_Click(); });
    connect(cmdCrystal, &QPushButton::clicked, this, [this] { cmdCrystal_Click(); });

    // By now txtFields holds all six boxes, those of the wizard included. Before
    // CrearSolapaAsistente this loop would reach only the three of the header.
    for (QWidget* caja : txtFields)
        caja->installEventFilter(this);
    ConectarDisenador();
    ConectarParametros();
    // Goes after the creation of the controls, since it places what is already in m_twips; an
    // entry written later needs its own AplicarTwips.
    AplicarTodo();
    ui::MarcaArranque("controles");
}

void FrmDervola::CrearSolapaParametros(QWidget* solapa)
{
    FrameFechaRango = new QGroupBox(QStringLiteral("Rango de Fechas"), solapa);
    FrameFechaRango->setObjectName(QStringLiteral("FrameFechaRango"));
    // The top of 350 is measured from the edge of the tab control, not from the page. AplicarTwips
    // takes off the height of the tabs.
    Twips(FrameFechaRango) = {0, 350, 8000, 700};
    cboRangoFecha = new QComboBox(FrameFechaRango);
    cboRangoFecha->setObjectName(QStringLiteral("cboRangoFecha"));
    // The controls inside the frame are measured from the frame. Two levels above it is the inner
    // stack, not the QTabWidget, so AplicarTwips leaves these positions unshifted.
    Twips(cboRangoFecha) = {120, 270, 2400, 315};
    txtFechaDesdeManual = new QLineEdit(FrameFechaRango);
    txtFechaDesdeManual->setObjectName(QStringLiteral("txtFechaDesdeManual"));
    Twips(txtFechaDesdeManual) = {2640, 270, 1400, 315};
    txtFechaHastaManual = new QLineEdit(FrameFechaRango);
    txtFechaHastaManual->setObjectName(QStringLiteral("txtFechaHastaManual"));
    Twips(txtFechaHastaManual) = {4160, 270, 1400, 315};

    GridParametros = new ui::MSHFlexGrid(solapa);
    GridParametros->setObjectName(QStringLiteral("GridParametros"));
    Twips(GridParametros) = {0, 1100, 8000, 1500};
    txtEdit = new QLineEdit(solapa);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setFrame(false);
    // Created after the grid and on the same page, the box lies above the grid whenever it is made
    // visible.
    txtEdit->setVisible(false);
    Twips(txtEdit) = {0, 0, 1000, 285};
}

void FrmDervola::CrearSolapaConfiguracion(QWidget* solapa)
{
    txtscript = new QsciScintilla(solapa);
    txtscript->setObjectName(QStringLiteral("txtscript"));
    Twips(txtscript) = {0, 350, 8000, 1500};
}

void FrmDervola::CrearSolapaAsistente(QWidget* solapa)
{
    Label1 = new QLabel(QStringLiteral("Seleccionar Tabla:"), solapa);
    Label1->setObjectName(QStringLiteral("Label1"));
    Twips(Label1) = {60, 390, 1650, 255};
    CmbDefinicion = new QComboBox(solapa);
    CmbDefinicion->setObjectName(QStringLiteral("CmbDefinicion"));
    // The user can type in the combo, but NoInsert keeps the typed text from becoming another
    // entry in the list of tables.
    CmbDefinicion->setEditable(true);
    CmbDefinicion->setInsertPolicy(QComboBox::NoInsert);
    CmbDefinicion->setItemDelegate(new DelegadoEntradaTabla(CmbDefinicion));
    CmbDefinicion->view()->setTextElideMode(Qt::ElideRight);
    Twips(CmbDefinicion) = {1740, 330, 3960, 315};
    CmdSQL = new QPushButton(QStringLiteral("&Generar script de consulta"), solapa);
    CmdSQL->setObjectName(QStringLiteral("CmdSQL"));
    Twips(CmdSQL) = {5760, 330, 2400, 345};
    connect(CmdSQL, &QPushButton::clicked, this, [this] { CmdSQL_Click(); });

    SSTab2 = new QTabWidget(solapa);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    Twips(SSTab2) = {120, 720, 9615, 3975};
    auto* campos = new QWidget;
    auto* filtro = new QWidget;
    auto* mas = new QWidget;
    SSTab2->addTab(campos, QStringLiteral("Campos"));
    SSTab2->addTab(filtro, QStringLiteral("Filtro"));
    SSTab2->addTab(mas, QStringLiteral("Mas"));

    const QFont arial(QStringLiteral("Arial"), 8);
    QFont flechas(QStringLiteral("MS Sans Serif"), 10);
    flechas.setBold(true);
    // These three helpers create a control, name it and note its twips so that AplicarTodo places
    // it. Controls made without them, such as cboField, repeat those steps by hand.
    auto etiqueta = [this](QWidget* padre, const QString& texto, const char* nombre, GeometriaTwips g) {
        auto* l = new QLabel(texto, padre);
        l->setObjectName(QString::fromLatin1(nombre));
        Twips(l) = g;
        return l;
    };
    auto boton = [this](QWidget* padre, const QString& texto, const char* nombre, GeometriaTwips g) {
        auto* b = new QPushButton(texto, padre);
        b->setObjectName(QString::fromLatin1(nombre));
        Twips(b) = g;
        return b;
    };
    auto lista = [this, &arial](QWidget* padre, const char* nombre, GeometriaTwips g) {
        auto* l = new QListWidget(padre);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setFont(arial);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        Twips(l) = g;
        return l;
    };

    // Solapa "Campos".
    lblAll = etiqueta(campos, QStringLiteral("Todos los campos"), "lblAll", {135, 360, 2000, 255});
    lblAll->setFont(arial);
    lstTodos = lista(campos, "lstTodos", {120, 570, 2685, 3000});
    cmdAgregar = boton(campos, QStringLiteral(">"), "cmdAgregar", {2880, 720, 576, 336});
    cmdAgregarTodos = boton(campos, QStringLiteral(">>"), "cmdAgregarTodos", {2880, 1095, 576, 336});
    cmdQuitar = boton(campos, QStringLiteral("<"), "cmdQuitar", {2880, 1485, 576, 336});
    cmdQuitartodos = boton(campos, QStringLiteral("<<"), "cmdQuitartodos", {2880, 1845, 576, 336});
    for (QPushButton* b : {cmdAgregar, cmdAgregarTodos, cmdQuitar, cmdQuitartodos})
        b->setFont(flechas);
    cmdSubir = boton(campos, QString(), "cmdSubir", {2970, 2355, 390, 435});
    cmdBajar = boton(campos, QString(), "cmdBajar", {2985, 2820, 375, 435});
    lblSelected = etiqueta(campos, QStringLiteral("Campos Seleccionados"), "lblSelected", {3645, 360, 2000, 255});
    lblSelected->setFont(arial);
    lstSeleccionado = lista(campos, "lstSeleccionado", {3600, 555, 2685, 3000});
    // Las pestañas de aquí son más altas que las del original: el renglón de cada título llega
    // al borde de su lista. El texto va desde arriba de su caja y por encima de la lista, entero.
    for (QLabel* titulo : {lblAll, lblSelected}) {
        titulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        titulo->raise();
    }

    // Solapa "Filtro".
    lblLabels[3] = etiqueta(filtro, QStringLiteral("Nombre del campo:"), "lblLabels_3", {120, 360, 2000, 255});
    lblLabels[5] = etiqueta(filtro, QStringLiteral("Operador:"), "lblLabels_5", {2880, 360, 1500, 255});
    // El operador más largo ("Es mayor o igual a") entra entero: la caja del valor va a su derecha.
    lblLabels[4] = etiqueta(filtro, QStringLiteral("Valor:"), "lblLabels_4", {5040, 360, 1500, 255});
    // The keys are 3, 4 and 5, not a run from zero, so the loop walks the map itself and gives
    // each label its own key as its index.
    for (auto it = lblLabels.begin(); it != lblLabels.end(); ++it)
        it.value()->setProperty(kirovex2::kPropiedadIndice, it.key());
    cboField = new QComboBox(filtro);
    cboField->setObjectName(QStringLiteral("cboField"));
    Twips(cboField) = {120, 600, 2655, 315};
    cboOperator = new QComboBox(filtro);
    cboOperator->setObjectName(QStringLiteral("cboOperator"));
    ListaDebajo(cboOperator);
    Twips(cboOperator) = {2880, 600, 2100, 315};
    cboValue = new QComboBox(filtro);
    cboValue->setObjectName(QStringLiteral("cboValue"));
    cboValue->setEditable(true);
    // Unlike CmbDefinicion, a value typed here and confirmed with Enter joins the list in
    // alphabetical position. With Qt's default settings a value already listed is not added again.
    cboValue->setInsertPolicy(QComboBox::InsertAlphabetically);
    Twips(cboValue) = {5040, 600, 2520, 315};
    cmdGetValues = boton(filtro, QStringLiteral("&Lista de posibles valores"), "cmdGetValues", {4560, 960, 2655, 220});
    cmdGetValues->setVisible(false);
    optyo[0] = new QRadioButton(QStringLiteral("&Y"), filtro);
    optyo[1] = new QRadioButton(QStringLiteral("&O"), filtro);
    for (int i = 0; i < 2; ++i) {
        optyo[i]->setObjectName(QStringLiteral("optyo_%1").arg(i));
        optyo[i]->setProperty(kirovex2::kPropiedadIndice, i);
        Twips(optyo[i]) = {7680, i == 0 ? 600.0 : 840.0, 540, 255};
    }
    // Both buttons share a parent, so Qt keeps them exclusive: checking one clears the other. Y is
    // the connector selected at the start.
    optyo[0]->setChecked(true);
    CmdAgregarFiltro = boton(filtro, QStringLiteral("Agregar"), "CmdAgregarFiltro", {8280, 360, 975, 315});
    QFont negrita(QStringLiteral("MS Sans Serif"), 8);
    negrita.setBold(true);
    CmdAgregarFiltro->setFont(negrita);
    CmdBorraCriterio = boton(filtro, QStringLiteral("Borrar "), "CmdBorraCriterio", {8280, 660, 975, 315});
    CmdModificaFiltro = boton(filtro, QStringLiteral("Modificar"), "CmdModificaFiltro", {8280, 960, 975, 315});
    lstFiltro = new ui::ListView(filtro);
    lstFiltro->setObjectName(QStringLiteral("lstFiltro"));
    // El operador se ve entero, con su símbolo ("Es mayor o igual a ... | >=").
    const struct {
        const char* titulo;
        double ancho;
    } columnasFiltro[] = {{"Campo", 2400}, {"Operador", 3600}, {"Valor", 2400}, {"Y/O", 600}};
    // The column order is a contract with Filtros and AgregarFiltro: the field is the text of the
    // row, and operator, value and connector are its subitems 1, 2 and 3.
    for (const auto& columna : columnasFiltro)
        lstFiltro->AgregarColumna(QString::fromLatin1(columna.titulo), columna.ancho);
    Twips(lstFiltro) = {120, 1320, 9255, 2535};

    // Solapa "Mas".
    const struct {
        // This is the index of the title, which does not always match that of the box below it:
        // "Campos Agrupar" is title 4 over box 3, and "Campos Totalizar" is title 3 over box 4.
        int indice;
        const char* titulo;
        double izq;
        double anchoCaja;
        const char* lista;
        const char* campo;
    } mases[] = {
        {4, "Campos Agrupar", 240, 2655, "lstAgrupar", "CamposGrupo"},
        {3, "Campos Totalizar", 3120, 2655, "lstTotalizar", "CamposTotaliza"},
        {5, "Campos Ordenar", 5880, 2775, "lstOrdenar", "CamposOrdenar"},
    };
    QListWidget* listas[3];
    QWidget* cajas[3];
    for (int i = 0; i < 3; ++i) {
        auto* t = etiqueta(mas, QString::fromLatin1(mases[i].titulo), "LblTitulo", {mases[i].izq, 360, 2655, 255});
        // Replaces the common name given by the helper, so that the three titles can be told
        // apart. From left to right they are LblTitulo_4, LblTitulo_3 and LblTitulo_5.
        t->setObjectName(QStringLiteral("LblTitulo_%1").arg(mases[i].indice));
        t->setAlignment(Qt::AlignCenter);
        t->setProperty(kirovex2::kPropiedadIndice, mases[i].indice);
        LblTitulo[mases[i].indice] = t;
        listas[i] = lista(mas, mases[i].lista, {mases[i].izq, 600, 2685, 1740});
        auto* caja = CajaMultilinea(mas, 250, true);
        // Numbering goes on from the three header boxes, so i + 3 equals the position the box will
        // take in txtFields. TextoCaja depends on that match.
        caja->setObjectName(QStringLiteral("txtFields_%1").arg(i + 3));
        Ligar(caja, mases[i].campo, i + 3);
        Twips(caja) = {mases[i].izq, 2400, mases[i].anchoCaja, 1125};
        cajas[i] = caja;
    }
    lstAgrupar = listas[0];
    lstTotalizar = listas[1];
    lstOrdenar = listas[2];
    // El arreglo sigue el orden de los índices: 3 CamposGrupo, 4 CamposTotaliza, 5 CamposOrdenar.
    for (QWidget* caja : cajas)
        txtFields.append(caja);
    cmdSubirF = boton(mas, QString(), "cmdSubirF", {8640, 1200, 390, 435});
    cmdBajarF = boton(mas, QString(), "cmdBajarF", {8655, 1665, 375, 435});
}

void FrmDervola::CrearSolapaTablas(QWidget* solapa)
{
    GridTConsultas = new ui::MSHFlexGrid(solapa);
    GridTConsultas->setObjectName(QStringLiteral("GridTConsultas"));
    Twips(GridTConsultas) = {0, 350, 8000, 1500};
    cboTyC = new QComboBox(solapa);
    cboTyC->setObjectName(QStringLiteral("cboTyC"));
    // Hidden from the start, and above the grid when shown because it is created after it on the
    // same page.
    cboTyC->setVisible(false);
    Twips(cboTyC) = {0, 0, 2000, 315};
}

// El juego de propiedades guardado de la barra en este formulario (recurso "nombre=valor").
void FrmDervola::LeerJuegoBarra()
{
    // Has to come before the file is opened: until the resource is registered, the ":/disenador"
    // path does not exist.
    IniciarRecursos();
    BolsaPropiedades bolsa;
    QFile archivo(QStringLiteral(":/disenador/FrmDervola_UtilVex1.txt"));
    // If the resource cannot be opened the bag stays empty, and UtilVex1 still gets its
    // ReadProperties call below.
    if (archivo.open(QIODevice::ReadOnly)) {
        QTextStream texto(&archivo);
        while (!texto.atEnd()) {
            const QString linea = texto.readLine().trimmed();
            const qsizetype igual = linea.indexOf(u'=');
            // Skips blank lines, those that start with "#", and those with no name before the "=".
            // For "=5" the position is 0, so it is left out.
            if (linea.isEmpty() || linea.startsWith(u'#') || igual < 1)
                continue;
            const QString nombre = linea.left(igual).trimmed();
            // Only the first "=" separates, so "a=b=c" gives the name "a" and the value "b=c".
            const QString valor = linea.mid(igual + 1).trimmed();
            vb::Variant v;
            // The type is worked out from the text, in this order: True or False in any case,
            // hexadecimal with "&H", whole number, and plain text for the rest. So "&H1F" becomes
            // 31, "12" becomes the number 12, and "12.5" stays as text because toInt rejects it.
            if (valor.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                v = vb::Variant(true);
            else if (valor.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                v = vb::Variant(false);
            else if (valor.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
                v = vb::Variant(static_cast<int>(valor.mid(2).toLong(nullptr, 16)));
            else if (bool numero = false; valor.toInt(&numero), numero)
                v = vb::Variant(valor.toInt());
            else
                v = vb::Variant(valor);
            bolsa.WriteProperty(nombre, v);
        }
    }
    UtilVex1->UserControl_ReadProperties(bolsa);
}

// ---- Geometría ----

GeometriaTwips& FrmDervola::Twips(QWidget* control)
{
    // Adds an entry when the control has none, which is what lets Twips(x) = {...} register a new
    // control.
    return m_twips[control];
}

GeometriaTwips FrmDervola::Twips(QWidget* control) const
{
    // The const version returns a copy, and for an unknown control a default value without adding
    // an entry.
    return m_twips.value(control);
}

void FrmDervola::AplicarTwips(QWidget* control)
{
    const GeometriaTwips& g = m_twips[control];
    // For the form itself only the size applies; its position is left to the window system.
    if (control == this) {
        resize(ui::TwipsAPixeles(g.Width), ui::TwipsAPixeles(g.Height));
        return;
    }
    QRect r = ui::RectTwips(g.Left, g.Top, g.Width, g.Height);
    // Dentro de una solapa las posiciones cuentan desde el borde del control de solapas,
    // encima de la fila de pestañas. Las pestañas de aquí son más altas que las del original:
    // lo que quedaría debajo de ellas empieza en el borde de la página; un control alto (el
    // editor, una grilla) se acorta por arriba y uno bajo (una caja, una etiqueta) baja entero.
    if (QWidget* pagina = control->parentWidget(); pagina && pagina->parentWidget())
        if (auto* solapas = qobject_cast<QTabWidget*>(pagina->parentWidget()->parentWidget())) {
            // sizeHint gives the height of the tabs even before the layout has run, as happens
            // when the controls are placed during construction.
            const int pestanas = solapas->tabBar()->sizeHint().height();
            r.translate(0, -pestanas);
            if (r.top() < 0) {
                // With tabs of 30 pixels, the script editor (top 23, height 100) moves up to -7;
                // as 100 is more than 60, setTop keeps its bottom edge and leaves it 93 high.
                // Label1 (top 26, height 17) moves to -4 and, being short, goes down to 0 with its
                // height unchanged.
                if (r.height() > 2 * pestanas)
                    r.setTop(0);
                else
                    r.moveTop(0);
            }
        }
    control->setGeometry(r);
}

void FrmDervola::AplicarTodo()
{
    // AplicarTwips looks up m_twips while this loop walks it. That does not disturb the iterator
    // because each key already exists and nothing is inserted. The form is left out so that
    // placing the controls again does not undo the current window size.
    for (auto it = m_twips.begin(); it != m_twips.end(); ++it)
        if (it.key() != this)
            AplicarTwips(const_cast<QWidget*>(it.key()));
    UbicarBarraEstado();
}

void FrmDervola::UbicarBarraEstado()
{
    // The bar has no twips: it takes the full width and its own preferred height at the bottom
    // edge. In an area 600 pixels high, a bar of 22 starts at 578.
    const int alto = sbStatusBar->sizeHint().height();
    sbStatusBar->setGeometry(0, height() - alto, width(), alto);
}

// El marco sólo se conoce con la ventana a la vista; oculta, cuenta el área de la ventana.
double FrmDervola::AnchoForm() const
{
    return ui::PixelesATwips(isWindow() && isVisible() ? frameGeometry().width() : width());
}

double FrmDervola::AltoForm() const
{
    // With the window in view this includes the title bar, so it is more than the height available
    // for the controls.
    return ui::PixelesATwips(isWindow() && isVisible() ? frameGeometry().height() : height());
}

// ---- Cajas de la cabecera ----

QString FrmDervola::TextoCaja(int indice) const
{
    // An index out of range, negative ones included, gives empty text, so TextoCampo can pass on
    // the result of IndiceCaja without checking it.
    if (indice < 0 || indice >= txtFields.size())
        return {};
    QWidget* caja = txtFields.at(indice);
    // Boxes 0 and 1 are single-line and 2 to 5 multi-line. Their common type is QWidget, which has
    // no text, so each kind is tried in turn.
    if (auto* linea = qobject_cast<QLineEdit*>(caja))
        return linea->text();
    if (auto* varias = qobject_cast<QPlainTextEdit*>(caja))
        return varias->toPlainText();
    return {};
}

void FrmDervola::FijarTextoCaja(int indice, const QString& texto)
{
    // An index out of range is ignored without notice, in line with the empty text that TextoCaja
    // returns for it.
    if (indice < 0 || indice >= txtFields.size())
        return;
    QWidget* caja = txtFields.at(indice);
    if (auto* linea = qobject_cast<QLineEdit*>(caja))
        linea->setText(texto);
    else if (auto* varias = qobject_cast<QPlainTextEdit*>(caja))
        varias->setPlainText(texto);
}

int FrmDervola::IndiceCaja(const QString& campoDatos) const
{
    // The result is used as a position in txtFields, so the boxes have to stay in the order of
    // their indices.
    return kirovex2::AyudaControles().IndiceDeCampo(campoDatos, txtFields);
}

// ---- Interfaz del motor ----

QString FrmDervola::TextoScript() const
{
    return txtscript->text();
}

void FrmDervola::TextoScript(const QString& texto)
{
    txtscript->setText(texto);
}

QString FrmDervola::TextoCampo(const QString& campoDatos) const
{
    return TextoCaja(IndiceCaja(campoDatos));
}

QString FrmDervola::TextoDefinicion() const
{
    // Returns the edit line uncut. For an entry chosen from the list that can include the padding
    // and the table name from character 201, which TablaDeEntrada extracts; for a short typed text
    // that function returns an empty string.
    return CmbDefinicion->currentText();
}

QStringList FrmDervola::Seleccionados() const
{
    QStringList lista;
    // The texts come out whole and in list order. Where an entry has " | ", ColumnaDeEntrada keeps
    // what goes before it.
    for (int i = 0; i < lstSeleccionado->count(); ++i)
        lista.append(lstSeleccionado->item(i)->text());
    return lista;
}

std::vector<FilaFiltro> FrmDervola::Filtros() const
{
    std::vector<FilaFiltro> filas;
    // The rows of this list count from 1, as in VB, so the loop includes the last number.
    for (int i = 1; i <= lstFiltro->CantidadFilas(); ++i) {
        const ui::ListItem* f = lstFiltro->Fila(i);
        // The values are matched by position, so this order has to follow the members of
        // FilaFiltro.
        filas.push_back({f->Text(), f->SubItems(1), f->SubItems(2), f->SubItems(3)});
    }
    return filas;
}

void FrmDervola::LimpiarFiltros()
{
    lstFiltro->QuitarFilas();
}

void FrmDervola::AgregarFiltro(const FilaFiltro& fila)
{
    // The reverse of Filtros: a row read there and added here keeps its four texts. The operator
    // is written as it arrives; turning a symbol into its long form is up to NombreOperador.
    ui::ListItem* f = lstFiltro->AgregarFila(fila.campo);
    f->EstablecerSubItems(1, fila.operador);
    f->EstablecerSubItems(2, fila.valor);
    f->EstablecerSubItems(3, fila.conector);
}

QString FrmDervola::NombreOperador(const QString& simbolo) const
{
    static const std::pair<const char*, const char*> operadores[] = {
        {"Igual a", "="},          {"Es distinto a", "<>"},       {"Es mayor que", ">"},
        {"Es mayor o igual a", ">="}, {"Es menor que", "<"},      {"Es menor o igual a", "<="},
        {"Contiene", "Like"},
    };
    // Compares the whole symbol, so "<" is not taken for "<=" whatever the order of the table. For
    // "=" the result is "Igual a" padded to 47 characters and then "| =". Case does not count:
    // "like" gives the entry that ends in "Like". An unknown symbol is returned unchanged.
    for (const auto& [nombre, simboloOperador] : operadores)
        if (simbolo.compare(QLatin1String(simboloOperador), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(nombre).leftJustified(47, u' ') + QStringLiteral("| ")
                   + QString::fromLatin1(simboloOperador);
    return simbolo;
}

QStringList FrmDervola::ValoresParametros() const
{
    QStringList valores;
    // Row 0 is skipped as the heading and the value is read from column 2. If the grid has fewer
    // than three columns, each row still adds an empty text, so the position in the list keeps
    // matching the row.
    for (int fila = 1; fila < GridParametros->Rows(); ++fila)
        valores.append(GridParametros->Cols() > 2 ? GridParametros->TextMatrix(fila, 2) : QString());
    return valores;
}

void FrmDervola::SeleccionarSolapa(int solapa)
{
    // Tabs count from 0. Moving to another one triggers currentChanged and with it SSTab1_Click;
    // asking for the current one triggers nothing.
    SSTab1->setCurrentIndex(solapa);
}

void FrmDervola::FocoScript()
{
    // The editor is on tab 1, so that tab has to be in view for the editor to receive the keyboard
    // at once.
    txtscript->setFocus();
}
