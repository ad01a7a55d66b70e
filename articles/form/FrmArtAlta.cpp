// FrmArtAlta: controles, carga, puesta a cero, activación, teclas, barra de comandos,
// casillas de modo, grabar, cancelar, base maestra y descarga.
#include "articles/form/FrmArtAlta.h"

#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/CajaTextoVb.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/EtiquetaRecortada.h"
#include "platform/ui/FormularioVb.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TeclasVb.h"
#include "platform/ui/ValorControlVb.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"
#include "uikit/AplicarEstilo.h"
#include "uikit/ModUltimosValores.h"
#include "uikit/UtilVex.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Form_Load reads this value and GrabarLimpiarPantalla writes it. Both build the section as
// gSeccionIni plus this suffix, so the file name, suffix and "Valor" key must stay the same on
// both sides or the saved setting is no longer found.
const QString kIni = QStringLiteral("RX500pr.INI");
const QString kSufijoIni = QStringLiteral("LimpiarPantallaDeArticulos");

// Restablece una bandera al salir del alcance.
struct Bandera
{
    // Holds a reference, so the flag must outlive the guard. The destructor sets it to false
    // rather than to its earlier value, so a second guard on the same flag would lower it too
    // early. That is why callers test the flag and return before creating one.
    explicit Bandera(bool& b) : m_b(b) { m_b = true; }
    ~Bandera() { m_b = false; }
    bool& m_b;
};

// "Mantener valores al grabar" del puesto en RX500pr.INI. Un archivo que no se puede
// escribir (disco lleno, carpeta de sólo lectura) queda como estaba: se avisa y la ventana
// sigue.
void GrabarLimpiarPantalla(int valor, const QString& rutina)
{
    try {
        gIni->GrabarClaveIni(kIni, gSeccionIni + kSufijoIni, QStringLiteral("Valor"),
                             vb::Variant(QString::number(valor)));
    } catch (const vb::VbError& error) {
        gUtil->DialogoError(error, ui::vbOKOnly | ui::vbCritical, rutina);
    }
}

// Accepts "SI" in any mix of case and nothing else. The text is not trimmed, so "SI " counts as
// no, as does an empty setting.
bool EsSi(const QString& valor)
{
    return valor.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

// The parent widget owns the label, so callers that ignore the returned pointer leak nothing.
// Coordinates are in twips, like those of the boxes, and RectTwips turns them into a Qt rectangle.
QLabel* NuevaEtiqueta(QWidget* padre, const QString& texto, double x, double y, double ancho, double alto)
{
    auto* l = new QLabel(texto, padre);
    l->setGeometry(ui::RectTwips(x, y, ancho, alto));
    return l;
}

// With NoFocus a mouse click leaves the focus in the text box, so the click alone never makes that
// box lose focus or validate. CmdAlta_Click therefore asks for the validation itself. With
// autoDefault off, Enter does not press the button.
QPushButton* NuevoBoton(QWidget* padre, const QString& nombre, const QString& texto, double x, double y,
                        double ancho, double alto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(ui::RectTwips(x, y, ancho, alto));
    return b;
}

QCheckBox* NuevaCasilla(QWidget* padre, const QString& nombre, const QString& texto, double x, double y,
                        double ancho)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(nombre);
    // Se llega con Tab; el clic la cambia sin sacar el foco de la caja en la que se escribe.
    c->setFocusPolicy(Qt::TabFocus);
    c->setGeometry(ui::RectTwips(x, y, ancho, 255));
    return c;
}

} // namespace

// Only builds the controls. Configuration and starting values wait for Form_Load, which runs on
// the first show, so DesdeConsulta has to be set before then to have its effect on Label1.
FrmArtAlta::FrmArtAlta(QWidget* padre) : QWidget(padre, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmArtAlta"));
    setProperty("TipoVb", QStringLiteral("Form"));
    setWindowTitle(QStringLiteral("Articulos"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(ui::TwipsAPixeles(11115), ui::TwipsAPixeles(9390));
    CrearControles();
}

// The children are destroyed by the QWidget base after this body, when the members of this class
// are already gone. The handlers in m_eventos capture this, so they must be removed first;
// otherwise a focus loss during teardown would run them on a half-destroyed window.
FrmArtAlta::~FrmArtAlta()
{
    // Los controles que se cierran no corren los manejadores de la ventana.
    delete m_eventos;
    m_eventos = nullptr;
}

// The value is read from the file on each call, with "rx500co" as the default. Inicializa compares
// it with the running executable's name to decide whether a sales price list applies.
QString FrmArtAlta::ProgramaCompras()
{
    return gIni->LeerClaveIni(kIni, QStringLiteral("Articulos"), QStringLiteral("ProgramaCompras"),
                              vb::Variant(QStringLiteral("rx500co")))
        .trimmed();
}

void FrmArtAlta::CrearControles()
{
    Label1 = NuevaEtiqueta(this, QStringLiteral("Articulo inexistente...! - Opcion Alta Directa por Codigo de Barra"),
                           120, 60, 10800, 330);
    QFont grande = Label1->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 2);
    Label1->setFont(grande);
    Label2 = NuevaEtiqueta(this,
                           QStringLiteral("Puede obtener los datos desde la base de codigos de barra (F7) o completar "
                                          "los datos y pulsar F2 para dar de alta el producto desde esta misma "
                                          "pantalla. El Rubro unidad y Marca pueden ser cambiados."),
                           120, 420, 10800, 480);
    Label2->setWordWrap(true);

    // txtFields: índice, DataField, Tag, largo máximo, etiqueta; posición en twips.
    struct DefCaja
    {
        const char* campo;
        const char* tag;
        int largo;
        double x, y, ancho;
    };
    // The position in this table is the box's index in txtFields, and the code relies on those
    // numbers: Caja(1) is the description, Caja(2) the price and Caja(8) the barcode. Inserting or
    // reordering rows also shifts the labels below and the tab order. A length of 0 sets no limit.
    const DefCaja cajas[14] = {
        {"IdArticulo", "v_ma_articulos", 25, 6720, 1020, 2000},
        {"Descripcion", "", 150, 2040, 1440, 4900},
        {"Precio", "", 0, 2040, 4380, 1800},
        {"IdUnidad", "V_ta_unidad", 4, 2040, 1860, 900},
        {"IdRubro", "v_ta_rubros", 4, 2040, 2280, 900},
        {"IdTipo", "v_ta_tipoArticulo", 4, 2040, 2700, 900},
        {"IdFamilia", "v_ta_familias", 4, 2040, 3120, 900},
        {"Costo", "", 0, 2040, 3120, 1200},
        {"Codigo", "V_MA_ARTICULOS", 25, 2040, 1020, 3000},
        {"TasaIVA", "", 0, 2040, 3960, 900},
        {"Utl_P1", "", 0, 2040, 3540, 900},
        {"CodigoArtProveedor", " ", 25, 2040, 5220, 3000},
        {"CuentaProveedor", "vt_proveedores", 15, 2040, 4800, 1800},
        {"RutaImagen", " ", 150, 2040, 5640, 3000},
    };
    // Runs parallel to cajas. A null entry means no label is made here: boxes 0, 4, 5, 6, 10, 11
    // and 12 get theirs from lbRubro below, and box 13 has none because it is hidden. Each label
    // sits 30 twips below the top of its box, so the description box at 1440 has its label at
    // 1470.
    const char* rotulos[14] = {nullptr, "Descripción", "Precio de venta....", "Unidad Medida:", nullptr, nullptr,
                               nullptr, "Costo......................", "Codigo de Barras", "Alicuota de IVA......",
                               nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < 14; ++i) {
        const DefCaja& d = cajas[i];
        auto* caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("txtFields"));
        caja->setProperty("TipoVb", QStringLiteral("TextBox"));
        caja->setProperty(kirovex2::kPropiedadCampo, QString::fromLatin1(d.campo));
        caja->setProperty("Tag", QString::fromLatin1(d.tag));
        if (d.largo > 0)
            ui::EstablecerMaxLength(caja, d.largo);
        caja->setGeometry(ui::RectTwips(d.x, d.y, d.ancho, 315));
        txtFields << caja;
        if (rotulos[i])
            NuevaEtiqueta(this, QString::fromUtf8(rotulos[i]), 120, d.y + 30, 1860, 285);
    }
    kirovex2::AyudaControles::FormarArreglo(txtFields);
    QFont negrita = Caja(1)->font();
    negrita.setBold(true);
    Caja(1)->setFont(negrita);
    Caja(2)->setFont(negrita);
    Caja(9)->setAlignment(Qt::AlignRight);
    NuevaEtiqueta(this, QStringLiteral("%"), 2980, 3990, 200, 285);
    NuevaEtiqueta(this, QStringLiteral("%"), 2980, 3570, 200, 285);
    // The family box occupies the same spot as the cost box (2040, 3120). It stays hidden and
    // disabled so that only the cost can be seen and typed into, and its label lbRubro(2) and
    // description TxtDesc(3) are hidden for the same reason.
    Caja(6)->hide();
    Caja(6)->setEnabled(false);
    Caja(13)->hide();
    Caja(11)->setToolTip(QStringLiteral("Este es el codigo de articulo que utiliza el proveedor"));

    const char* rotulosRubro[7] = {"Rubro:", "Marca", "Familia ( ** NO **)", "Codigo :", "Utilidad",
                                   "Codigo Proveedor", "Artículo Proveedor"};
    const double yRubro[7] = {2310, 2730, 3150, 1050, 3570, 4830, 5250};
    const double xRubro[7] = {120, 120, 120, 5700, 120, 120, 120};
    for (int i = 0; i < 7; ++i) {
        auto* l = NuevaEtiqueta(this, QString::fromUtf8(rotulosRubro[i]), xRubro[i], yRubro[i], 1860, 285);
        l->setObjectName(QStringLiteral("lbRubro"));
        lbRubro << l;
    }
    kirovex2::AyudaControles::FormarArreglo(lbRubro);
    lbRubro.at(2)->hide();
    lbRubro.at(4)->hide(); // "Utilidad": sólo en el modo retail

    // Descripciones de los códigos: cajas TxtDesc y etiquetas lblDesc.
    const char* camposDesc[4] = {"IdRubro", "idTipo", "IdUnidad", "idFamilia"};
    // These are the rows of the matching code boxes, in the order of camposDesc: boxes 4, 5, 3 and
    // 6. Moving one of those boxes in cajas means changing its entry here too.
    const double yDesc[4] = {2280, 2700, 1860, 3120};
    for (int i = 0; i < 4; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("TxtDesc"));
        t->setProperty("TipoVb", QStringLiteral("TextBox"));
        t->setProperty(kirovex2::kPropiedadCampo, QString::fromLatin1(camposDesc[i]));
        t->setProperty("Tag", QStringLiteral("Descripcion"));
        t->setGeometry(ui::RectTwips(3060, yDesc[i], 4000, 315));
        TxtDesc << t;
    }
    kirovex2::AyudaControles::FormarArreglo(TxtDesc);
    TxtDesc.at(3)->hide();
    const char* camposLbl[5] = {"IdRubro", "idTipo", "IdUnidad", "idFamilia", "CuentaProveedor"};
    const char* tagsLbl[5] = {"Descripcion", "Descripcion", "descripcion", "Descripcion", "RazonSocial"};
    for (int i = 0; i < 5; ++i) {
        // yDesc has four entries and this loop makes five labels, so the test for i == 4 also
        // keeps the index inside the array. The fifth label, the supplier's name, gets its own
        // position and is the only one left visible.
        auto* l = NuevaEtiqueta(this, QStringLiteral("..."), i == 4 ? 3960 : 7200, i == 4 ? 4830 : yDesc[i], 3600,
                                285);
        l->setObjectName(QStringLiteral("lblDesc"));
        l->setProperty(kirovex2::kPropiedadCampo, QString::fromLatin1(camposLbl[i]));
        l->setProperty("Tag", QString::fromLatin1(tagsLbl[i]));
        if (i < 4)
            l->hide();
        else
            l->setEnabled(false);
        lblDesc << l;
    }
    kirovex2::AyudaControles::FormarArreglo(lblDesc);

    const char* camposChk[2] = {"Exento", "Pesable"};
    const char* textosChk[2] = {"Exento de IVA", "Producto para Balanza"};
    for (int i = 0; i < 2; ++i) {
        auto* c = NuevaCasilla(this, QStringLiteral("ChkFields"), QString::fromLatin1(textosChk[i]), 3300,
                               i == 0 ? 3150 : 3570, 2400);
        c->setProperty(kirovex2::kPropiedadCampo, QString::fromLatin1(camposChk[i]));
        ChkFields << c;
    }
    kirovex2::AyudaControles::FormarArreglo(ChkFields);

    ChkBaseMaestra = NuevaCasilla(this, QStringLiteral("ChkBaseMaestra"), QStringLiteral("Buscar en Base Maestra"),
                                  120, 6120, 2600);
    ChkBuscarImagen = NuevaCasilla(this, QStringLiteral("ChkBuscarImagen"), QStringLiteral("Descargar imagen "),
                                   120, 6420, 2600);
    ChkOrdenDP = NuevaCasilla(this, QStringLiteral("ChkOrdenDP"), QStringLiteral("Descripcion y precio"), 2800,
                              6120, 2600);
    ChkControlPrecios = NuevaCasilla(this, QStringLiteral("ChkControlPrecios"),
                                     QStringLiteral("Modo control de precio. "), 2800, 6420, 2600);
    ChkControlPrecios->setToolTip(QStringLiteral("solo pide codigo de barra"));
    ChkLimpiar = NuevaCasilla(this, QStringLiteral("ChkLimpiar"), QStringLiteral("&Mantener valores al grabar"),
                              5400, 6120, 2800);
    // This is the value the first Inicializa sees, because Form_Load reads the INI file only
    // afterwards. It is also what remains if that file cannot be read.
    ChkLimpiar->setChecked(true);

    // La línea de estado es de una línea: un texto largo (el error de un servicio) se recorta en
    // el medio y entero se lee en su ayuda emergente.
    LblProceso = new ui::EtiquetaRecortada(QStringLiteral("..."), this);
    LblProceso->setGeometry(ui::RectTwips(120, 6780, 10800, 375));
    LblProceso->setObjectName(QStringLiteral("LblProceso"));
    LblProceso->setAlignment(Qt::AlignCenter);
    LblProceso->setFrameShape(QFrame::Box);
    LblProceso->setAutoFillBackground(true);
    ui::EstablecerBorderStyle(LblProceso, 1);
    lblMensaje = NuevaEtiqueta(this, QStringLiteral("..."), 7200, 5700, 3700, 285);
    LblLista = NuevaEtiqueta(this, QStringLiteral("LISTA:"), 4000, 4410, 3100, 285);
    lblPreciosIva = NuevaEtiqueta(this, QStringLiteral("El precios de Venta informado incluye IVA"), 3300, 3990, 3800,
                                  285);
    lblPreciosIva->hide();
    Label3 = NuevaEtiqueta(this, QStringLiteral("Pulse ESC para cerrar esta pantalla. "), 120, 8520, 5000, 285);
    Label9 = NuevaEtiqueta(this, QStringLiteral("Codigo de Barras"), 120, 1050, 1860, 285);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setProperty("Tag", QString());

    PicLogo = new ui::CajaImagenVb(this);
    PicLogo->setObjectName(QStringLiteral("PicLogo"));
    PicLogo->setGeometry(ui::RectTwips(7200, 1440, 3700, 3300));
    PicLogo->setFrameShape(QFrame::Box);
    imglogo = new ui::CajaImagenVb(this);
    imglogo->setObjectName(QStringLiteral("imglogo"));
    imglogo->setProperty("TipoVb", QStringLiteral("Image"));
    imglogo->hide();

    NuevaEtiqueta(this, QStringLiteral("PRECIOS DE REFERENCIA"), 120, 7200, 4000, 285);
    NuevaEtiqueta(this, QStringLiteral("<Haga doble click en un item para abrir la oferta>"), 5400, 7200, 5500, 285);
    ListView1 = new ui::ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(ui::RectTwips(120, 7500, 10800, 990));
    ListView1->setFocusPolicy(Qt::StrongFocus);
    const struct
    {
        const char* titulo;
        double ancho;
        int alineacion;
    } columnas[] = {{"Comencio", 3000, ui::lvwColumnLeft},           {"Fecha", 1440, ui::lvwColumnLeft},
                    {"Precio", 1440, ui::lvwColumnRight},            {"Cantidad Disponible", 1440, ui::lvwColumnRight},
                    {"Disponible", 1440, ui::lvwColumnRight},        {" URL", 2500, ui::lvwColumnLeft}};
    for (const auto& c : columnas)
        ListView1->AgregarColumna(QString::fromLatin1(c.titulo), c.ancho, c.alineacion);
    // Un título más ancho que su columna termina en "…" y se lee entero en su ayuda emergente.
    ListView1->header()->setTextElideMode(Qt::ElideRight);
    for (int i = 0; i < ListView1->columnCount(); ++i)
        ListView1->headerItem()->setToolTip(i, ListView1->headerItem()->text(i));
    ListView1->Evento_DblClick = [this] { ListView1_DblClick(); };
    ListView1->Evento_KeyDown = [this](int& KeyCode, int Shift) { ListView1_KeyDown(KeyCode, Shift); };

    CmdMaestro = NuevoBoton(this, QStringLiteral("CmdMaestro"), QStringLiteral("[F7] Obtener de Base Maestra"), 7200,
                            4800, 3700, 375);
    CmdPegar = NuevoBoton(this, QStringLiteral("CmdPegar"), QStringLiteral("PEGAR"), 7200, 5220, 900, 330);
    CmdBuscar1 = NuevoBoton(this, QStringLiteral("CmdBuscar1"), QStringLiteral("Buscar"), 8130, 5220, 900, 330);
    CmdGoogle = NuevoBoton(this, QStringLiteral("CmdGoogle"), QStringLiteral("Google"), 9060, 5220, 900, 330);
    CmdQuitar1 = NuevoBoton(this, QStringLiteral("CmdQuitar1"), QStringLiteral("Quitar"), 9990, 5220, 900, 330);
    CmdAlta = NuevoBoton(this, QStringLiteral("CmdAlta"), QStringLiteral("[F2] Grabar"), 0, 0, 1200, 375);
    CmdCancelar = NuevoBoton(this, QStringLiteral("CmdCancelar"), QStringLiteral("[ESC] Cancelar"), 0, 0, 1200, 375);
    CmdConsultar = NuevoBoton(this, QStringLiteral("CmdConsultar"), QStringLiteral("[F5] Consultar"), 0, 0, 1200, 375);
    CmdConsultar->setProperty("Tag", QStringLiteral("V_MA_ARTICULOS"));
    Command1 = NuevoBoton(this, QStringLiteral("Command1"), QStringLiteral("Command1"), 0, 0, 1200, 375);
    // These four are never seen, but their clicked signals still work: click() needs a button to
    // be enabled, not visible. The command bar uses that for CmdConsultar.
    for (QPushButton* b : {CmdAlta, CmdCancelar, CmdConsultar, Command1})
        b->hide();
    // Los botones de la imagen se alcanzan con Tab y se pulsan con Enter o la barra espaciadora.
    for (QPushButton* b : {CmdPegar, CmdBuscar1, CmdGoogle, CmdQuitar1}) {
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoDefault(true);
    }

    UtilVex1 = new UtilVex(this);
    UtilVex1->setObjectName(QStringLiteral("UtilVex1"));
    // Al pie, junto a la ayuda de Esc: cajas con su ícono enteras y el título debajo.
    UtilVex1->setGeometry(ui::RectTwips(5280, 8490, 5700, 900));
    UtilVex1->TopOffset(70);

    // Orden de tabulación: el código de barras primero.
    const int orden[] = {8, 0, 1, 3, 4, 5, 7, 10, 9, 2, 12, 11, 6, 13};
    QWidget* anterior = nullptr;
    for (int i : orden) {
        if (anterior)
            setTabOrder(anterior, Caja(i));
        anterior = Caja(i);
    }
    for (QWidget* t : TxtDesc) {
        setTabOrder(anterior, t);
        anterior = t;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ChkFields.at(0), ChkFields.at(1), CmdPegar, CmdBuscar1,
                                                      CmdGoogle, CmdQuitar1, ChkBaseMaestra, ChkBuscarImagen,
                                                      ChkOrdenDP, ChkControlPrecios, ChkLimpiar, ListView1}) {
        setTabOrder(anterior, w);
        anterior = w;
    }

    // Eventos de VB: vista previa de teclas, foco, Validate y teclas de cada caja.
    m_eventos = new ui::EventosFormularioVb(this);
    m_eventos->VistaPreviaTeclas([this](int codigo, int shift) { Form_KeyDown(codigo, shift); });
    // The index is captured by value because the handlers run long after this loop has ended. They
    // receive that index instead of the widget, so it must match the box's position in txtFields.
    for (int i = 0; i < txtFields.size(); ++i) {
        QWidget* caja = txtFields.at(i);
        m_eventos->AlRecibirFoco(caja, [this, i](QWidget*) { txtFields_GotFocus(i); });
        m_eventos->AlPerderFoco(caja, [this, i](QWidget*) { txtFields_LostFocus(i); });
        m_eventos->AlValidar(caja, [this, i](QWidget*, bool& cancelar) { txtFields_Validate(i, cancelar); });
        m_eventos->AlTeclaAbajo(caja, [this, i](QWidget*, int& codigo, int shift) { txtFields_KeyDown(i, codigo, shift); });
        m_eventos->AlPulsarTecla(caja, [this, i](QWidget*, int& ascii) { txtFields_KeyPress(i, ascii); });
    }

    // The checkboxes use clicked, which Qt emits for user action but not when code sets the state.
    // Loading stored values in Form_Load or Form_Activate therefore does not write them straight
    // back.
    QObject::connect(ChkBaseMaestra, &QCheckBox::clicked, this, [this] { ChkBaseMaestra_Click(); });
    QObject::connect(ChkBuscarImagen, &QCheckBox::clicked, this, [this] { ChkBuscarImagen_Click(); });
    QObject::connect(ChkOrdenDP, &QCheckBox::clicked, this, [this] { ChkOrdenDP_Click(); });
    QObject::connect(ChkControlPrecios, &QCheckBox::clicked, this, [this] { ChkControlPrecios_Click(); });
    QObject::connect(ChkLimpiar, &QCheckBox::clicked, this, [this] { ChkLimpiar_Click(); });
    QObject::connect(UtilVex1, &UtilVex::click, this, [this](const QString& tag) { UtilVex1_click(tag); });
    QObject::connect(CmdAlta, &QPushButton::clicked, this, [this] { CmdAlta_Click(); });
    QObject::connect(CmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    QObject::connect(CmdMaestro, &QPushButton::clicked, this, [this] { CmdMaestro_Click(); });
    QObject::connect(CmdConsultar, &QPushButton::clicked, this, [this] { CmdConsultar_Click(); });
    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    QObject::connect(CmdPegar, &QPushButton::clicked, this, [this] { CmdPegar_Click(); });
    QObject::connect(CmdBuscar1, &QPushButton::clicked, this, [this] { CmdBuscar1_Click(); });
    QObject::connect(CmdGoogle, &QPushButton::clicked, this, [this] { CmdGoogle_Click(); });
    QObject::connect(CmdQuitar1, &QPushButton::clicked, this, [this] { CmdQuitar1_Click(); });
}

QLineEdit* FrmArtAlta::Caja(int indice) const
{
    return ui::ElementoArreglo<QLineEdit>(txtFields, indice);
}

// Lets callers name a field instead of remembering its index, and then goes through the numeric
// overload. It searches txtFields only.
QLineEdit* FrmArtAlta::Caja(const QString& campo) const
{
    return Caja(gControles->IndiceDeCampo(campo, txtFields));
}

QCheckBox* FrmArtAlta::Casilla(const kirovex2::ArregloControles& arreglo, const QString& campo) const
{
    return ui::ElementoArreglo<QCheckBox>(arreglo, gControles->IndiceDeCampo(campo, arreglo));
}

// The same field name exists in several arrays with different indices: "IdRubro" is 4 in txtFields
// but 0 in lblDesc and TxtDesc. This method searches the labels and CajaDesc the description
// boxes, so the choice of method decides which control is changed.
QLabel* FrmArtAlta::Etiqueta(const QString& campo) const
{
    return ui::ElementoArreglo<QLabel>(lblDesc, gControles->IndiceDeCampo(campo, lblDesc));
}

QLineEdit* FrmArtAlta::CajaDesc(const QString& campo) const
{
    return ui::ElementoArreglo<QLineEdit>(TxtDesc, gControles->IndiceDeCampo(campo, TxtDesc));
}

// ---- Ciclo de vida ----

void FrmArtAlta::showEvent(QShowEvent* evento)
{
    // The load runs before the base class handles the event, so the window is centred and filled
    // by the time it appears. Hiding and showing it again finds m_cargada set and keeps its
    // contents.
    if (!m_cargada) {
        gUtil->CentrarFormulario(this, true);
        Form_Load();
    }
    QWidget::showEvent(evento);
}

void FrmArtAlta::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    // Qt sends ActivationChange both when the window gains and when it loses activation, and
    // isActiveWindow keeps only the gain. The two flags leave out activations that arrive before
    // the load or after the unload.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && m_cargada && !m_descargada)
        Form_Activate();
}

void FrmArtAlta::closeEvent(QCloseEvent* evento)
{
    // Closing the window and calling Unload both lead to Form_Unload. Whichever comes first raises
    // m_descargada, so the settings are saved once. The close itself is always accepted.
    if (!m_descargada) {
        Form_Unload();
        m_descargada = true;
    }
    evento->accept();
}

void FrmArtAlta::Form_Load()
{
    // Set before any work, so that a show event arriving during the load, for instance around an
    // error dialog, does not start a second one.
    m_cargada = true;
    if (DesdeConsulta)
        Label1->hide();
    // Must come before the INI value is applied below. ChkLimpiar still has its starting check
    // here, so this first pass clears only the article code and leaves the other boxes to the
    // later steps.
    Inicializa();
    cargarbotones();
    CarpetaImagenes = Cfg(QStringLiteral("RutaImagenes")).trimmed();
    ui::EstablecerValorCasilla(ChkBaseMaestra, Cfg(QStringLiteral("WSArticulos")).trimmed().isEmpty() ? 0 : 1);
    // Un valor fuera de 0..2 en el archivo cuenta como 0. Un archivo que no se puede leer
    // se avisa y la casilla queda como está.
    try {
        // Val turns text into a number and the cast drops decimals, so "1.9" gives 1. The accepted
        // values are the three states of a VB checkbox: 0 unchecked, 1 checked, 2 grayed. A stored
        // 3 or -1 becomes 0.
        int limpiar = static_cast<int>(vb::Val(
            gIni->LeerClaveIni(kIni, gSeccionIni + kSufijoIni, QStringLiteral("Valor"), vb::Variant(0))));
        if (limpiar < 0 || limpiar > 2)
            limpiar = 0;
        ui::EstablecerValorCasilla(ChkLimpiar, limpiar);
    } catch (const vb::VbError& error) {
        gUtil->DialogoError(error, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Form_Load"));
    }
    // The length is the number of letters C in the TIPOEAN pattern, in either case and at any
    // position. A pattern "XXCCCCCCPP" gives 6. A pattern with no C, or an empty setting, gives 5.
    LargoCodigoPesable = 0;
    for (QChar c : Cfg(QStringLiteral("TIPOEAN")).trimmed())
        if (c == QLatin1Char('C') || c == QLatin1Char('c'))
            ++LargoCodigoPesable;
    if (LargoCodigoPesable == 0)
        LargoCodigoPesable = 5;
    bool plano = true;
    AplicarEstilo(this, plano, -1);
}

void FrmArtAlta::Inicializa()
{
    // Each lambda is a separate step, and an exception abandons the rest of its own lambda, so
    // statements that belong together share one. Order matters: the first step sets EsRetail and
    // PreciosConIva, which later steps read. This method also clears m_llenadoPara and
    // m_barrasBuscadas, so a caller that still needs them must save them first.
    vb::EjecutarSinErrores({
        [this] {
            EsRetail = EsSi(Cfg(QStringLiteral("RETAIL")));
            PreciosClase2ConIva = EsSi(Cfg(QStringLiteral("Clase2ConIva")));
            PreciosConIva = EsSi(Cfg(QStringLiteral("MaestroArticuloConIva")));
        },
        [this] {
            // Keeping the values spares most boxes, but the article code is emptied so that the
            // next product does not inherit it. Later steps reset some fields in either mode: the
            // VAT rate returns to its default, the first three descriptions are emptied and both
            // ChkFields boxes are unchecked.
            if (ui::ValorCasilla(ChkLimpiar) == 0)
                gControles->LimpiarFormulario(this);
            else
                Caja(QStringLiteral("IdArticulo"))->clear();
        },
        [this] {
            gControles->PrepararControl(Caja(8));
            Caja(8)->setFocus(Qt::OtherFocusReason);
        },
        [this] { PicLogo->EstablecerPicture(QPixmap()); },
        [this] { lblPreciosIva->setVisible(PreciosConIva); },
        [this] {
            if (EsRetail) {
                Caja(QStringLiteral("Precio"))->setEnabled(true);
                Caja(QStringLiteral("Precio"))->show();
                Caja(QStringLiteral("utl_p1"))->show();
                lbRubro.at(4)->show();
                // Runs after the step that sets this label from PreciosConIva, so in retail mode
                // the VAT notice is shown even when that setting is off. Swapping the two steps
                // would hide it again.
                lblPreciosIva->show();
            }
        },
        [this] { pIdLista.clear(); },
        [this] {
            // The default rate is read from the configuration only while it is still zero, so
            // later resets reuse the first value found. Comparing the raw scaled integer makes the
            // zero test exact.
            if (TasaIvaDefecto.currencyRaw() == 0)
                TasaIvaDefecto = gUtil->TextoAMoneda(vb::Variant(Cfg(QStringLiteral("PIVA"))));
        },
        [this] {
            // In the purchasing program pIdLista stays empty, as the previous step left it.
            // Elsewhere it is assigned before the name lookup, so a failed lookup leaves the new
            // list code in place with the old label text. The lookup uses the code formatted to 4,
            // while the label shows it as configured.
            if (vb::App::EXEName().compare(ProgramaCompras(), Qt::CaseInsensitive) == 0) {
                LblLista->setText(QStringLiteral("Lista: COMPRA"));
            } else {
                pIdLista = Cfg(QStringLiteral("Pelt_ListaPR"));
                LblLista->setText(QStringLiteral("Lista: ") + pIdLista + QStringLiteral(" ") +
                                  vb::CStr(gDBPrincipal->DatosTabla(
                                      QStringLiteral("V_MA_PRECIOSCAB"), gUtil->FormatoCodigo(vb::Variant(pIdLista), 4),
                                      QStringLiteral("Nombre"), QStringLiteral("IdLista"), vb::Variant(8), QString(),
                                      true, false)));
            }
        },
        [this] { Caja(QStringLiteral("TasaIva"))->setText(vb::CStr(TasaIvaDefecto)); },
        [this] {
            for (int i = 0; i <= 2; ++i)
                ui::ElementoArreglo<QLineEdit>(TxtDesc, i)->clear();
        },
        [this] {
            for (QWidget* c : ChkFields)
                ui::EstablecerValorCasilla(qobject_cast<QCheckBox*>(c), 0);
        },
        [this] {
            ui::EstablecerBackColor(LblProceso, 0xFFFFFF);
            Grabando = false;
            LblProceso->clear();
        },
        [this] {
            UltimoPrecio = vb::Variant::FromCurrency(0);
            UltimoCosto = vb::Variant::FromCurrency(0);
            UltimaUtilidad = vb::Variant::FromCurrency(0);
        },
        [this] {
            // Con los valores mantenidos la caja de la utilidad sigue mostrando la misma cifra.
            const QString utilidad = Caja(QStringLiteral("Utl_P1"))->text();
            // The exact margin is valid only together with the figure on display. If the box reads
            // 33.33 and that is the stored displayed value, both are kept. If it is blank or now
            // reads 30, both return to zero so that an outdated exact margin is not used.
            if (vb::Trim(utilidad).isEmpty()
                || gUtil->TextoAMoneda(vb::Variant(utilidad)).currencyRaw() != m_utilidadMostrada.currencyRaw()) {
                m_utilidadMostrada = vb::Variant::FromCurrency(0);
                m_utilidadExacta = vb::Variant::FromCurrency(0);
            }
        },
        [this] { m_llenadoPara.clear(); },
        [this] { m_barrasBuscadas.clear(); },
    });
}

void FrmArtAlta::Form_Activate()
{
    // Runs each time the window regains activation, not just the first time. The flag stops a
    // nested activation from starting the same work again while it is in progress.
    if (m_activando)
        return;
    Bandera b(m_activando);
    std::vector<vb::Pasos::Paso> pasos;
    // ChkLimpiar is absent because its state lives in the INI file. The names are string literals,
    // so the captured pointers stay valid when the steps run, and they must equal the names used
    // by the click handlers that store each box.
    for (const char* nombre : {"ChkBuscarImagen", "ChkBaseMaestra", "ChkOrdenDP", "ChkControlPrecios"})
        pasos.push_back([this, nombre] { RecuperaUltimosValoresDB(this, QString(), QString::fromLatin1(nombre)); });
    vb::EjecutarSinErrores(std::move(pasos));
}

void FrmArtAlta::Form_KeyDown(int KeyCode, int Shift)
{
    // After an unload the keys do nothing. Function key codes are consecutive, so vbKeyF1 + 1 is
    // F2 and vbKeyF1 + 6 is F7. Shift is not examined, so Shift+F2 also saves.
    if (m_descargada)
        return;
    if (KeyCode == ui::vbKeyF1 + 1)
        CmdAlta_Click();
    if (KeyCode == ui::vbKeyEscape)
        cmdCancelar_Click();
    if (KeyCode == ui::vbKeyF1 + 6)
        CmdMaestro_Click();
    if (KeyCode == ui::vbKeyF5)
        Consultar();
}

void FrmArtAlta::cargarbotones()
{
    // The bar is emptied first so that calling this again does not duplicate entries. The
    // uppercase codes must match those compared in UtilVex1_click, where an unknown code does
    // nothing.
    vb::EjecutarSinErrores({
        [this] { UtilVex1->ClearItems(); },
        [this] { UtilVex1->AddItem(QStringLiteral("CONSULTAR"), QStringLiteral("Consultar"), QStringLiteral("F5 Consultar")); },
        [this] { UtilVex1->AddItem(QStringLiteral("CANCELAR"), QStringLiteral("Cancelar"), QStringLiteral("ESC Cancelar")); },
        [this] { UtilVex1->AddItem(QStringLiteral("GRABAR"), QStringLiteral("Grabar"), QStringLiteral("F2 Grabar")); },
    });
}

void FrmArtAlta::UtilVex1_click(const QString& BTag)
{
    if (BTag.compare(QStringLiteral("CONSULTAR"), Qt::CaseInsensitive) == 0)
        CmdConsultar->click();
    else if (BTag.compare(QStringLiteral("GRABAR"), Qt::CaseInsensitive) == 0)
        CmdAlta_Click();
    else if (BTag.compare(QStringLiteral("CANCELAR"), Qt::CaseInsensitive) == 0)
        cmdCancelar_Click();
}

void FrmArtAlta::CmdConsultar_Click()
{
    Consultar();
}

void FrmArtAlta::Command1_Click()
{
    QString codigo = Caja(8)->text();
    ObtenerDescMaestra2025(codigo, false, QString(), false);
}

// ---- Casillas de modo ----

void FrmArtAlta::ChkBaseMaestra_Click()
{
    // Stored at the moment of the click, naming just this box. The four mode boxes follow the same
    // pattern.
    GrabaUltimosValoresDB(this, QString(), QStringLiteral("ChkBaseMaestra"), false);
}

void FrmArtAlta::ChkBuscarImagen_Click()
{
    GrabaUltimosValoresDB(this, QString(), QStringLiteral("ChkBuscarImagen"), false);
}

void FrmArtAlta::ChkOrdenDP_Click()
{
    GrabaUltimosValoresDB(this, QString(), QStringLiteral("ChkOrdenDP"), false);
}

void FrmArtAlta::ChkControlPrecios_Click()
{
    GrabaUltimosValoresDB(this, QString(), QStringLiteral("ChkControlPrecios"), false);
}

void FrmArtAlta::ChkLimpiar_Click()
{
    GrabarLimpiarPantalla(ui::ValorCasilla(ChkLimpiar), QStringLiteral("ChkLimpiar_Click"));
}

// ---- Comandos ----

void FrmArtAlta::CmdAlta_Click()
{
    // Una grabación en curso (que deja correr los mensajes) no admite otra orden.
    if (m_ocupado || m_descargada)
        return;
    // Stays raised until the method returns, including while a message box is open. Cancel and the
    // master search test the same flag, so Escape or F7 cannot close or reset the window in the
    // middle of a save.
    Bandera ocupado(m_ocupado);

    // La caja con el foco se valida como al dejarla; un valor rechazado no se graba.
    ErrorAlGrabar = false;
    // Neither F2 nor the command bar handler moves the focus, so the active box may hold text that
    // was never validated. ErrorAlGrabar is lowered just before so that a rejection here can be
    // told apart from an earlier one.
    m_eventos->ValidarControlActivo();
    if (ErrorAlGrabar)
        return;
    // Checks these boxes even when they do not have the focus. The first one with a reason for
    // rejection stops the save, shows that reason and receives the focus, so the user corrects
    // them one at a time.
    for (const char* campo : {"TasaIVA", "Costo", "Precio", "CuentaProveedor"}) {
        QLineEdit* caja = Caja(QString::fromLatin1(campo));
        QString motivo = RechazoDeCampo(caja);
        if (!motivo.isEmpty()) {
            ErrorAlGrabar = true;
            MostrarPendiente(motivo);
            caja->setFocus(Qt::OtherFocusReason);
            return;
        }
    }

    // Sin descripción no hay nada que grabar: se dice y la ventana queda para completarla.
    if (vb::Trim(Caja(1)->text()).isEmpty()) {
        ErrorAlGrabar = true;
        pAceptar = false;
        ui::Interaction().MsgBox(QStringLiteral("Complete la descripcion del articulo para grabarlo.\r\n"
                                                "No se grabo el articulo."),
                                 ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Atención"));
        Caja(1)->setFocus(Qt::OtherFocusReason);
        return;
    }

    // Copied now because Inicializa can empty the box, and the barcode is needed again at the end.
    const QString codigoBarra = vb::Trim(Caja(8)->text());
    pAceptar = true;
    Grabando = true;
    AltaArticulos();
    // ErrorAlGrabar is how a failure inside AltaArticulos reaches this method. Grabando has to be
    // lowered by hand on this path, while on success Inicializa does it.
    if (ErrorAlGrabar) {
        // La grabación falló: la ventana queda con sus datos.
        pAceptar = false;
        Grabando = false;
        return;
    }
    Inicializa();
    // Lo que se mantiene es lo escrito; la imagen y las ofertas eran del producto grabado.
    QuitarImagenYPrecios();
    // Inicializa empties this status line, so the success message must be written after it.
    ui::EstablecerBackColor(LblProceso, 0xFFFFFF);
    LblProceso->setText(QStringLiteral("Se ha grabado correctamente el articulo ") + CodArtNuevo);
    // The message above needs the article code, so CodArtNuevo is replaced only afterwards. From
    // here on it holds the barcode, which PonerCodigo can put back in the box.
    CodArtNuevo = codigoBarra;
    // When opened from a query the window stays open, ready for another article. Otherwise it is
    // only hidden, not unloaded, so its settings are saved later by Unload or by closing.
    if (!DesdeConsulta)
        hide();
}

void FrmArtAlta::cmdCancelar_Click()
{
    if (m_ocupado || m_descargada)
        return;
    // Cancelling discards the article but not the preferences, because Unload still stores the
    // checkbox settings through Form_Unload.
    pAceptar = false;
    hide();
    Unload();
}

void FrmArtAlta::CmdMaestro_Click()
{
    if (m_ocupado || m_descargada)
        return;
    Bandera ocupado(m_ocupado);
    QString codigo;
    // Lowered before the search so that the last step reacts only to a result from this run.
    m_codigoDesconocido = false;
    // La puesta a cero no olvida para qué código trajeron datos los servicios: si es otro,
    // la validación quita su imagen y sus precios.
    const QString llenado = m_llenadoPara;
    vb::EjecutarSinErrores({
        [&] { codigo = Caja(8)->text(); },
        [this] { Inicializa(); },
        [&] { m_llenadoPara = llenado; },
        [&] { Caja(8)->setText(codigo); },
        [this] {
            // Como si se hubiera entrado con Enter: el foco que CampoValida lleva al precio no
            // vuelve a validar el código (otra consulta a los servicios).
            ui::EstablecerCausesValidation(Caja(8), false);
            CampoValida(Caja(8));
        },
        [&] {
            // La ventana quedó vacía sin otro aviso: se dice que el código no se encontró.
            if (m_codigoDesconocido && vb::CBool(ArticuloNuevo) && vb::Trim(Caja(1)->text()).isEmpty()
                && ui::ValorCasilla(ChkLimpiar) == 0)
                ui::Interaction().MsgBox(QStringLiteral("El codigo de barras ") + vb::Trim(codigo)
                                             + QStringLiteral(" no se encontro en la base maestra."),
                                         ui::vbInformation | ui::vbOKOnly, QStringLiteral("Atención"));
        },
    });
}

void FrmArtAlta::PonerCodigo()
{
    // Hands the code over once: it is trimmed into the barcode box and then forgotten. A second
    // call without a new CodArtNuevo leaves the box empty.
    Caja(QStringLiteral("Codigo"))->setText(vb::Trim(CodArtNuevo));
    CodArtNuevo.clear();
}

void FrmArtAlta::Form_Unload()
{
    // Reads the checkboxes, so it must run while the controls still exist. It has no guard of its
    // own against running twice; closeEvent and Unload check m_descargada before calling it and
    // raise it afterwards.
    GrabaUltimosValoresDB(this, QString(), QString(), false);
    GrabarLimpiarPantalla(ui::ValorCasilla(ChkLimpiar), QStringLiteral("Form_Unload"));
}

void FrmArtAlta::Unload()
{
    // Makes repeated calls harmless. The object is not deleted here: the window is only hidden and
    // marked, after which the key, save, cancel and search handlers return at once.
    if (m_descargada)
        return;
    Form_Unload();
    m_descargada = true;
    hide();
}
