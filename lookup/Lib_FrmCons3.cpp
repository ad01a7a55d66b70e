// Consulta en lista: diseño, carga, columnas, filas, anchos y ubicación.
#include "lookup/Lib_FrmCons3.h"

#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "lookup/ArchivoConsultas.h"
#include "platform/ado/Ado.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"
#include "uikit/AplicarEstilo.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace {

int Px(double twips)
{
    return ui::TwipsAPixeles(twips);
}

double Tw(int pixeles)
{
    return ui::PixelesATwips(pixeles);
}

double AnchoPantalla()
{
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? Tw(pantalla->geometry().width()) : 15360;
}

// Alto en pixeles del marco de una ventana (barra de título y bordes de arriba y abajo), que el
// gestor de ventanas dibuja fuera de ella: el alto de la ventana en sus medidas lo incluye.
int AltoDelMarco(const QWidget& ventana)
{
    // Qt's height() leaves the frame out, while the layout constants in Form_Resize count it, so
    // the style's metrics are used to add it back.
    const QStyle* estilo = ventana.style();
    return estilo->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &ventana)
           + 2 * estilo->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &ventana);
}

QPushButton* Boton(const QString& texto, const QString& nombre, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    return b;
}

} // namespace

Lib_FrmCons3::Lib_FrmCons3(QWidget* padre)
    : QWidget(padre, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_rs(std::make_unique<ado::Recordset>())
{
    setObjectName(QStringLiteral("Lib_FrmCons3"));
    setWindowTitle(QStringLiteral("Consulta..."));
    setGeometry(ui::RectTwips(60, 300, 7245, 5115));

    QFont calibri(QStringLiteral("Calibri"));
    calibri.setPointSizeF(8.25);
    CmdNuevo = Boton(QStringLiteral("N&uevo"), QStringLiteral("CmdNuevo"), this);
    CmdNuevo->setGeometry(ui::RectTwips(0, 0, 1095, 375));
    CmdNuevo->setFont(calibri);
    ui::EstablecerStyle(CmdNuevo, 1);
    Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(ui::RectTwips(1080, 0, 6135, 375));
    Label1->setFont(calibri);
    ui::EstablecerBackColor(Label1, 0x0080C0FF);
    CmdTodos = Boton(QStringLiteral("&Marcar"), QStringLiteral("CmdTodos"), this);
    CmdTodos->setGeometry(ui::RectTwips(1680, 0, 1455, 375));
    CmdTodos->setFont(calibri);
    ui::EstablecerStyle(CmdTodos, 1);

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    picFields->setProperty("TipoVb", QStringLiteral("PictureBox"));
    picFields->setGeometry(ui::RectTwips(0, 360, 7200, 4215));
    // The combo is created as a child of picFields, so the panel has to exist first.
    CmbSearch.push_back(NuevoCuadroBusqueda());
    CmbSearch[0]->setGeometry(ui::RectTwips(0, 0, 1815, 315));
    ListView1 = new ui::ListView(picFields);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(ui::RectTwips(0, 360, 7335, 3495));
    // Las columnas tienen el ancho de sus "X": un título que no entra termina en "…" y se lee
    // entero en su ayuda emergente, como las celdas.
    ListView1->header()->setTextElideMode(Qt::ElideRight);

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(ui::RectTwips(0, 4200, 7215, 255));
    HScroll1->setSingleStep(480);
    HScroll1->setPageStep(480);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setGeometry(ui::RectTwips(15, 4560, 7080, 375));
    CmdAceptar = Boton(QStringLiteral("&Aceptar"), QStringLiteral("CmdAceptar"), Frame1);
    CmdAceptar->setGeometry(ui::RectTwips(323, 0, 1695, 375));
    CmdAceptar->setDefault(true);
    CmdAceptar->setProperty("Default", true);
    CmdCancelar = Boton(QStringLiteral("&Cancelar"), QStringLiteral("CmdCancelar"), Frame1);
    CmdCancelar->setGeometry(ui::RectTwips(2760, 0, 1695, 375));
    CmdCancelar->setProperty("Cancel", true);
    CmdNueva = Boton(QStringLiteral("&Nueva Busqueda"), QStringLiteral("CmdNueva"), Frame1);
    CmdNueva->setGeometry(ui::RectTwips(5160, 0, 1695, 375));

    connect(CmdNuevo, &QPushButton::clicked, this, [this] { CmdNuevo_Click(); });
    connect(CmdTodos, &QPushButton::clicked, this, [this] { CmdTodos_Click(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    // The form sees the key first. If it sets KeyCode to 0 the key counts as handled, and the
    // list's own handler is not called.
    ListView1->Evento_KeyDown = [this](int& KeyCode, int Shift) {
        Form_KeyDown(KeyCode, Shift);
        if (KeyCode != 0)
            ListView1_KeyDown(KeyCode, Shift);
    };
    ListView1->Evento_ColumnClick = [this](ui::ColumnHeader* c) { ListView1_ColumnClick(c); };
    ListView1->Evento_DblClick = [this] { CmdAceptar_Click(); };
}

Lib_FrmCons3::~Lib_FrmCons3()
{
    // The combos are child widgets, destroyed by the base class after this class's part is gone.
    // Removing the filters now keeps their last events from reaching an object that is already
    // half destroyed.
    for (QComboBox* cuadro : CmbSearch) {
        cuadro->removeEventFilter(this);
        if (cuadro->lineEdit())
            cuadro->lineEdit()->removeEventFilter(this);
    }
}

QComboBox* Lib_FrmCons3::NuevoCuadroBusqueda()
{
    auto* cuadro = new QComboBox(picFields);
    // The index is the position the combo will take in CmbSearch and is captured by its handlers.
    // The caller must therefore append the result before creating another, or two combos would
    // share an index.
    const int indice = static_cast<int>(CmbSearch.size());
    cuadro->setObjectName(QStringLiteral("CmbSearch"));
    cuadro->setProperty("Index", indice);
    // This has to come before the filter is installed below, since a combo box has no line edit
    // until it is editable.
    cuadro->setEditable(true);
    cuadro->setInsertPolicy(QComboBox::InsertAlphabetically);
    cuadro->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    cuadro->installEventFilter(this);
    if (cuadro->lineEdit())
        cuadro->lineEdit()->installEventFilter(this);
    // Typing and picking from the list lead to the same handler, and so does a text set from code.
    connect(cuadro, &QComboBox::editTextChanged, this, [this, indice] { CmbSearch_Change(indice); });
    connect(cuadro, qOverload<int>(&QComboBox::activated), this, [this, indice] { CmbSearch_Change(indice); });
    return cuadro;
}

void Lib_FrmCons3::showEvent(QShowEvent* e)
{
    AsegurarCargado();
    QWidget::showEvent(e);
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void Lib_FrmCons3::AsegurarCargado()
{
    if (m_cargado)
        return;
    // The flag is raised before loading, so a show event that arrives while Form_Load is running
    // does not start a second load. Form_Unload lowers it again.
    m_cargado = true;
    Form_Load();
}

// Loads the form as a chain of steps that depend on each other: open the recordset, build the
// columns, read the rows, close it, then settle the widths. Errors in a step go to the global
// handler. With a blank statement the chain ends early and leaves an empty list for the caller to
// fill.
void Lib_FrmCons3::Form_Load()
{
    m_cargado = true;
    auto estilo = [this] {
        bool plano = true;
        AplicarEstilo(this, plano, -1);
    };
    vb::Pasos pasos([&](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("FORM_LOAD"));
    });
    pasos << [this] { m_EsArticulo = sql.contains(QLatin1String("articulos"), Qt::CaseInsensitive); }
          << [this] {
                 // Created before the early exit below, so that lists without a statement also
                 // have somewhere to leave their answer.
                 Valores = std::make_shared<vb::Collection>();
                 Cantidades = std::make_shared<vb::Collection>();
             }
          << [this] {
                 ListView1->QuitarFilas();
                 QFont f = ListView1->font();
                 f.setBold(true);
                 f.setPointSizeF(10);
                 ListView1->setFont(f);
             }
          << [this] {
                 // Sin sentencia no se lee nada: quien la usa agrega columnas y filas.
                 if (vb::Trim(sql).isEmpty()) {
                     // Salir ends the whole chain, not just this step, so no connection is used.
                     // It also makes "completa" false, which skips the widening at the end.
                     gUtil->CentrarFormulario(this, false);
                     vb::Pasos::Salir();
                 }
             }
          << [this] { sql += QLatin1Char(' '); }
          << [this] {
                 // Takes the word after "from". In "select * from Clientes " p is 10, the search
                 // from 15 finds the blank at 23, and the 9 characters from 14 trim to "Clientes".
                 // The blank appended in the previous step ends the name when the table is the
                 // last word.
                 const int p = static_cast<int>(vb::InStr(1, sql, QStringLiteral("from"), vb::vbTextCompare));
                 const int blanco = static_cast<int>(vb::InStr(p + 5, sql, QStringLiteral(" ")));
                 m_NombreTabla = vb::Trim(vb::Mid(sql, p + 4, std::max(0, blanco - (p + 4))));
             }
          << [this] {
                 // Keeps the first statement loaded; later loads with a changed sql leave it
                 // alone.
                 if (m_SqlOriginal.isEmpty())
                     m_SqlOriginal = sql;
             }
          << [this] {
                 // The connection is chosen here and again when closing, so UsarUDBC must not
                 // change between the two steps.
                 DB_Dll& db = UsarUDBC ? gDBConsultas() : gDBPrincipal();
                 db.AbrirRecordset(sql, *m_rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                   ado::adCmdUnspecified, true);
             }
          << [this] { ListView1->EstablecerCheckBoxes(CheckBoxes); }
          << [this] { Encolumnar(); }
          << [this] { Leer(1, false); }
          << [this] {
                 if (OrdenarPorLwv)
                     ListView1->EstablecerSorted(true);
             }
          << [this] {
                 // Setting the text fires CmbSearch_Change, so it waits until the rows are in the
                 // list.
                 if (!vb::Trim(FiltroInicial).isEmpty())
                     CmbSearch[0]->setEditText(FiltroInicial);
             }
          << [this] {
                 DB_Dll& db = UsarUDBC ? gDBConsultas() : gDBPrincipal();
                 db.CierraRecordset(*m_rs);
             }
          << [this] {
                 // Saved widths come first, because CalcularAncho derives the combos, the panel
                 // and the form from the column widths.
                 LeerAnchosColumnas();
                 CalcularAncho();
             }
          << [this] { gUtil->CentrarFormulario(this, false); };
    const bool completa = pasos.Ejecutar() && !pasos.Salio();
    // The style is applied outside the chain, so the form gets it even if the chain ended early.
    // It can change the font, which is why the content is measured after it.
    estilo();
    // Con la letra que dejó el estilo, cada columna se ensancha hasta mostrar enteros su título
    // y sus valores (un código nunca queda en "…").
    if (completa && AnchosAlContenido()) {
        CalcularAncho();
        gUtil->CentrarFormulario(this, false);
    }
}

// Widens columns to fit their content and tells whether any changed, so Form_Load repeats the
// layout only when needed. It relies on the flags that LeerAnchosColumnas fills.
bool Lib_FrmCons3::AnchosAlContenido()
{
    const double tope = Tw(QFontMetrics(font()).horizontalAdvance(QString(m_topeLetras, QLatin1Char('X'))));
    bool cambio = false;
    for (int i = 1; i <= ListView1->CantidadColumnas(); ++i) {
        // A width read from the file is left as it was saved.
        if (i - 1 < static_cast<int>(m_anchoGuardado.size()) && m_anchoGuardado[i - 1])
            continue;
        ui::ColumnHeader* columna = ListView1->Columna(i);
        // Columns grow up to the limit and are not made narrower. With content of 5000 and a limit
        // of 4000, a column of 3000 grows to 4000, while one already at 4500 stays at 4500.
        const double necesario = std::min(ListView1->AnchoDelContenido(i), std::max(tope, columna->Width()));
        if (necesario > columna->Width()) {
            columna->EstablecerWidth(necesario);
            cambio = true;
        }
    }
    return cambio;
}

void Lib_FrmCons3::Encolumnar()
{
    try {
        ListView1->QuitarColumnas();
        const int campos = static_cast<int>(m_rs->Fields.Count());
        const bool articulos = sql.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) ||
                               sql.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive);
        // The higher limit goes with the 10 extra letters that "@10" adds below, where a column
        // may reach 60 + 10 = 70. Article statements do not get that addition and keep 60.
        m_topeLetras = !articulos && ValoresDefault == QLatin1String("@10") ? 70 : 60;
        const QFontMetrics medida(font());
        for (int j = 0; j < campos; ++j) {
            ado::Field& campo = m_rs->Fields(long(j));
            // The width is counted in letters: a text field of 200 is cut to 60, or becomes 70
            // with "@10", and one of 15 stays at 15. Currency and numeric fields use 12, whatever
            // size they declare.
            double w = campo.DefinedSize();
            if (campo.Type() == ado::adCurrency || campo.Type() == ado::adNumeric)
                w = 12;
            // The first combo comes from the constructor. The others are created as columns need
            // them and reused if the form loads again.
            if (j > 0 && j >= static_cast<int>(CmbSearch.size()))
                CmbSearch.push_back(NuevoCuadroBusqueda());
            // Linking each combo to the one before makes the Tab key follow the order of the
            // columns.
            if (j > 0)
                QWidget::setTabOrder(CmbSearch[j - 1], CmbSearch[j]);
            CmbSearch[j]->setProperty("DataField", campo.Name());
            CmbSearch[j]->setVisible(true);
            if (w >= 60)
                w = 60;
            QString encabezado = campo.Name();
            if (articulos) {
                for (int k = 1; k <= 8; ++k)
                    if (campo.Name().compare(QStringLiteral("PRECIO%1").arg(k), Qt::CaseInsensitive) == 0) {
                        // The column heading comes from the settings: PRECIO3 shows the text
                        // stored under NOM_PCLASE3.
                        QString aux;
                        encabezado = Cfg(QStringLiteral("NOM_PCLASE%1").arg(k), aux, QStringLiteral("DATOS"));
                    }
            } else if (ValoresDefault == QLatin1String("@10")) {
                w += 10;
            }
            const int letras = static_cast<int>(vb::RedondeoBancario(w));
            ListView1->AgregarColumna(encabezado, Tw(medida.horizontalAdvance(QString(letras, QLatin1Char('X')))));
        }
    } catch (const vb::VbError& e) {
        // The message does not stop the load: the columns added so far remain and the following
        // steps still run.
        ui::MsgBox(e.Description());
    }
}

// Picks a colour by comparing stock with the reorder point. With a point of 0, a stock of 5 gives
// StkNivel1; with a point of 10, a stock of 20 gives StkNivel2 and 4 gives StkNivel3. The
// remaining cases, such as 10 against 10 or 0 against 0, give StkNivel4.
QString Lib_FrmCons3::ColorStock(ado::Recordset& rs) const
{
    // Both columns are needed; without either, the empty result tells Leer to leave the row
    // uncoloured.
    if (rs.Fields.Buscar(QStringLiteral("PUNTOPEDIDO")) < 0 || rs.Fields.Buscar(QStringLiteral("Stock")) < 0)
        return {};
    const double pp = vb::CDbl(gUtil->TextoAMoneda(gUtil->ValorNoNulo(rs.Fields(QStringLiteral("PUNTOPEDIDO")).Value())));
    const double s = vb::CDbl(gUtil->TextoAMoneda(gUtil->ValorNoNulo(rs.Fields(QStringLiteral("Stock")).Value())));
    const vb::Variant* nivel = &StkNivel4;
    if (pp == 0 && s > 0)
        nivel = &StkNivel1;
    else if (pp > 0 && s > pp)
        nivel = &StkNivel2;
    else if (pp > 0 && s < pp)
        nivel = &StkNivel3;
    return nivel->isNull() ? QString() : vb::CStr(*nivel);
}

bool Lib_FrmCons3::PreMarcada(const QString& valor) const
{
    // Valores enteros de la lista separada por comas; un valor vacío nunca se marca.
    if (valor.isEmpty())
        return false;
    // Blanks around each item are ignored, so "A1, b2" marks a row whose value is "B2". The value
    // itself is compared as it comes, and Leer trims it beforehand.
    const QStringList valores = ValoresDefault.split(QLatin1Char(','));
    for (const QString& v : valores)
        if (vb::Trim(v).compare(valor, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Copies the open recordset into the list, from the current row to the end. Both parameters are
// ignored. It expects the columns to exist already and leaves closing the recordset to Form_Load.
void Lib_FrmCons3::Leer(int, bool)
{
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("FORM_LOAD"));
    });
    ado::Recordset& rs = *m_rs;
    pasos << [&] {
        // Right after opening, BOF is true only when there are no rows.
        if (rs.BOF())
            vb::Pasos::Salir();
        const int campos = static_cast<int>(rs.Fields.Count());
        // A negative position means the returned field is not among the columns; no row is then
        // checked in advance.
        const int columnaDevuelta = rs.Fields.Buscar(CampoDevuelto);
        const bool colorear = MuestraStock.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
        while (!rs.EOF()) {
            // Worked out once per row and reused for its cells. Statements that do not mention
            // articles skip it.
            const QString color = m_EsArticulo ? ColorStock(rs) : QString();
            ui::ListItem* fila =
                ListView1->AgregarFila(vb::Trim(vb::CStr(gUtil->ValorNoNulo(rs.Fields(0L).Value()))));
            if (CheckBoxes && columnaDevuelta >= 0 &&
                PreMarcada(vb::Trim(vb::CStr(gUtil->ValorNoNulo(rs.Fields(long(columnaDevuelta)).Value())))))
                fila->EstablecerChecked(true);
            for (int i = 1; i < campos; ++i) {
                // The first field is the row's own text, so the sub-items start at 1 and their
                // index matches the field index.
                fila->EstablecerSubItems(i, gUtil->FormatoCodigo(gUtil->ValorNoNulo(rs.Fields(long(i)).Value())));
                if (colorear && m_EsArticulo && !vb::Trim(color).isEmpty()) {
                    try {
                        // The conversion comes before any painting, so a level that is not a
                        // number leaves the row plain and the reading goes on.
                        const long c = vb::CLng(vb::Variant(color));
                        fila->EstablecerBold(true, 0);
                        fila->EstablecerForeColor(c, 0);
                        fila->EstablecerBold(true, i);
                        fila->EstablecerForeColor(c, i);
                    } catch (const vb::VbError&) {
                    }
                }
            }
            rs.MoveNext();
        }
    };
    pasos.Ejecutar();
}

void Lib_FrmCons3::LeerAnchosColumnas()
{
    // The flags are reset before any return, so that AnchosAlContenido finds one per column even
    // if there is no widths file.
    m_anchoGuardado.assign(static_cast<size_t>(ListView1->CantidadColumnas()), false);
    if (!QFileInfo(RutaArchivoAnchos()).isFile())
        return;
    // Both names share one set of widths. The change stays in m_NombreTabla, so
    // GrabarAnchosColumnas later saves under this same name.
    if (m_NombreTabla.compare(QLatin1String("Stk_ma_articulos"), Qt::CaseInsensitive) == 0)
        m_NombreTabla = QStringLiteral("VT_MA_ARTICULOS");
    try {
        for (QString anchos : AnchosConsulta(m_NombreTabla)) {
            for (int i = 1; i <= ListView1->CantidadColumnas(); ++i) {
                // Each width ends in a bar. "1200|900|" sets the first column to 1200 and the
                // second to 900; a third column finds no bar, and keeps the width Encolumnar gave
                // it.
                const int barra = anchos.indexOf(QLatin1Char('|'));
                if (barra < 0)
                    return; // línea corta: la lectura termina aquí
                const double ancho = vb::CDbl(gUtil->TextoAMoneda(anchos.left(barra)));
                ListView1->Columna(i)->EstablecerWidth(ancho);
                m_anchoGuardado[static_cast<size_t>(i - 1)] = true;
                if (i - 1 < static_cast<int>(CmbSearch.size())) {
                    QComboBox* cuadro = CmbSearch[i - 1];
                    // The search combo is moved along with its column so that it stays above it.
                    cuadro->setGeometry(Px(ListView1->Columna(i)->Left()), cuadro->y(), Px(ancho), cuadro->height());
                }
                anchos = anchos.mid(barra + 1);
            }
        }
    } catch (const vb::VbError&) {
    }
}

// Lays out everything that depends on the column widths: combos, list, panel, scroll bar and
// finally the form. It must be called again whenever a column width changes, as Form_Load does
// after widening.
void Lib_FrmCons3::CalcularAncho()
{
    double total = 0;
    for (int i = 1; i <= ListView1->CantidadColumnas(); ++i) {
        ui::ColumnHeader* columna = ListView1->Columna(i);
        if (i - 1 < static_cast<int>(CmbSearch.size())) {
            QComboBox* cuadro = CmbSearch[i - 1];
            cuadro->setGeometry(Px(columna->Left()), cuadro->y(), Px(std::max(0.0, columna->Width() - 50)),
                                cuadro->height());
        }
        total += columna->Width();
    }
    ListView1->resize(Px(total + 360), ListView1->height());
    picFields->resize(Px(vb::RedondeoBancario(total) + 360), picFields->height());
    HScroll1->resize(Px(total), HScroll1->height());
    RangoHScroll1();
    const double lista = Tw(ListView1->width());
    const double pantalla = AnchoPantalla();
    // The form follows the list until it nears the screen width. On a screen of 15360 twips, a
    // list of 5000 gives a form of 5280, while one of 15200 is limited to 14880 and the scroll bar
    // covers the rest.
    resize(Px(lista + 360 < pantalla ? lista + 280 : pantalla - 480), height());
    // Called directly because a resize to the same size sends no event, and a form that is still
    // hidden gets its event later.
    Form_Resize();
}

// Places the controls from the form's current size. The steps build on each other: the panel's
// height sets the list and the scroll bar, and the panel's width sets the scroll range. An error
// in one step does not keep the later ones from running.
void Lib_FrmCons3::Form_Resize()
{
    const double H = Tw(height() + AltoDelMarco(*this));
    const double W = Tw(width());
    // Heights and widths are held at 0 or more, since the subtractions below go negative on a very
    // small form.
    auto alto = [](QWidget* w, double twips) { w->resize(w->width(), Px(std::max(0.0, twips))); };
    auto ancho = [](QWidget* w, double twips) { w->resize(Px(std::max(0.0, twips)), w->height()); };
    auto izquierda = [](QWidget* w, double twips) { w->move(Px(twips), w->y()); };
    auto arriba = [](QWidget* w, double twips) { w->move(w->x(), Px(twips)); };
    vb::EjecutarSinErrores({
        [&] {
            // With a height of 5500 and a button frame of 375, the panel gets 4645 and the list
            // inside it 3670.
            alto(picFields, H - Tw(Frame1->height()) - 480);
            alto(ListView1, Tw(picFields->height()) - Tw(Frame1->height()) - 600);
        },
        [&] {
            // El panel y la lista llevan todas las columnas; la barra desplaza lo que no entra.
            ancho(picFields, std::max(W - 120, AnchoColumnas() + 360));
            ancho(ListView1, Tw(picFields->width()) - 20);
        },
        [&] {
            arriba(Frame1, H - Tw(Frame1->height()) - 520);
            // The bar belongs to the form and not to the panel, so it stays in place while the
            // panel slides beneath it.
            arriba(HScroll1, Tw(picFields->height()) - Tw(HScroll1->height()) - 120);
            ancho(HScroll1, W - 120);
            // The range compares the widths of panel and bar, so it is recalculated after both
            // have been set.
            RangoHScroll1();
        },
        [&] {
            izquierda(Frame1, 0);
            ancho(Frame1, W);
            izquierda(CmdAceptar, Tw(Frame1->x()) + 100);
            izquierda(CmdCancelar, (Tw(Frame1->width()) - Tw(CmdCancelar->width())) / 2);
            izquierda(CmdNueva, Tw(Frame1->width()) - (Tw(CmdCancelar->width()) + 150));
        },
        [&] {
            // Tests for an explicit hide, as ListaSinBase does. A visibility test would also be
            // false while the form itself has not been shown yet.
            if (!CmdNueva->isHidden())
                return;
            // Two buttons of 1695 plus 400 of spacing need 3790 twips. In a narrower frame Aceptar
            // is halved and Cancelar takes the same width against the right edge; otherwise
            // Cancelar moves into the place of the hidden button.
            if (Tw(CmdAceptar->width()) + Tw(CmdCancelar->width()) + 400 > Tw(Frame1->width())) {
                ancho(CmdAceptar, Tw(CmdAceptar->width()) / 2);
                ancho(CmdCancelar, Tw(CmdAceptar->width()));
                izquierda(CmdAceptar, Tw(Frame1->x()) + 100);
                izquierda(CmdCancelar, Tw(Frame1->width()) - (Tw(CmdCancelar->width()) + 150));
                izquierda(CmdNueva, Tw(CmdCancelar->x()));
            } else {
                izquierda(CmdCancelar, Tw(CmdNueva->x()));
            }
        },
        [&] { ancho(Label1, Tw(ListView1->width()) - Tw(CmdNuevo->width())); },
    });
}

double Lib_FrmCons3::AnchoColumnas() const
{
    double total = 0;
    for (int i = 1; i <= ListView1->CantidadColumnas(); ++i)
        total += ListView1->Columna(i)->Width();
    return total;
}

// La barra llega hasta que el borde derecho del panel (la última columna) queda al borde de
// lo que se ve, y no más allá.
void Lib_FrmCons3::RangoHScroll1()
{
    // With a panel of 1200 pixels and a bar of 800, 400 pixels are out of sight, which is 6000
    // twips at 15 per pixel. When everything fits, the maximum is 0 and the bar does not move.
    const int sobra = std::max(0, picFields->width() - HScroll1->width());
    HScroll1->setMaximum(static_cast<int>(vb::RedondeoBancario(Tw(sobra))));
}

void Lib_FrmCons3::HScroll1_Change()
{
    // The combos and the list are children of the panel, so moving it left scrolls them together
    // and keeps them aligned.
    picFields->move(-Px(HScroll1->value()), picFields->y());
}

// Saves the column widths and empties the list, but leaves the form and its answer in memory.
// Owners call it themselves once the dialog has closed.
void Lib_FrmCons3::Form_Unload()
{
    try {
        UsarUDBC = false;
        // The widths are saved before the rows are removed; if saving fails, the error is shown
        // and the rows stay.
        GrabarAnchosColumnas();
        ListView1->QuitarFilas();
    } catch (const vb::VbError& e) {
        ui::MsgBox(e.Description(), ui::vbCritical, QStringLiteral("Aviso al Operador"));
    }
    // Outside the guarded block, so the next AsegurarCargado loads again even if the unload
    // failed.
    m_cargado = false;
}

void Lib_FrmCons3::GrabarAnchosColumnas()
{
    if (!GrabarCfg)
        return;
    QString anchos;
    // The closing bar after the last width matters, because LeerAnchosColumnas accepts a number
    // only when a bar follows it.
    for (int i = 1; i <= ListView1->CantidadColumnas(); ++i)
        anchos += vb::CStr(vb::Variant(static_cast<float>(ListView1->Columna(i)->Width()))) + QLatin1Char('|');
    GrabaAnchosConsulta(m_NombreTabla, anchos);
}

// Returns a position counted from 1, or 0 if no heading matches. When headings repeat, the first
// one is returned.
int Lib_FrmCons3::IndiceColumna(const QString& Columna) const
{
    const QString buscada = vb::Trim(Columna);
    for (int i = 1; i <= ListView1->CantidadColumnas(); ++i)
        if (vb::Trim(ListView1->Columna(i)->Text()).compare(buscada, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

bool Lib_FrmCons3::ValorDeColumna(const ui::ListItem* fila, const QString& encabezado, QString& valor) const
{
    const int i = IndiceColumna(encabezado);
    // On failure "valor" keeps what the caller had in it, so the result must be checked before
    // using it.
    if (i == 0 || !fila)
        return false;
    // The first column is the row's text and the rest are sub-items, one position behind: column 3
    // is SubItems(2).
    valor = i == 1 ? fila->Text() : fila->SubItems(i - 1);
    return true;
}

// Finds the first row whose value begins with the text, ignoring case. Cual counts columns from 0,
// but the returned row counts from 1, with 0 for no match: over "Abad" and "Abril", "abr" returns
// 2.
int Lib_FrmCons3::Busqueda(int Cual, const QString& QueValor) const
{
    const QString buscado = vb::Trim(QueValor);
    for (int i = 1; i <= ListView1->CantidadFilas(); ++i) {
        const ui::ListItem* fila = ListView1->Fila(i);
        const QString valor = Cual == 0 ? fila->Text() : fila->SubItems(Cual);
        if (vb::Trim(valor).startsWith(buscado, Qt::CaseInsensitive))
            return i;
    }
    return 0;
}
