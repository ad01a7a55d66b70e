/*
 * Shows the rows of a query as a tree and hands the chosen code, or the checked ones, back to its
 * caller. The first show event loads the form once through AsegurarCargado, and Form_Load then
 * builds the nodes from sql in one of two ways picked by Armar. The search box, the tree and the
 * buttons all work on those nodes, whose keys are the root letter followed by the code. Accepting
 * or cancelling leaves the result in public fields and only hides the window, so the caller can
 * still read them. sql, CampoDevuelto and CheckBoxes have to be set before it is shown, and
 * Form_Unload must run before a later show loads again.
 */
#include "lookup/Lib_FrmCons3Tree.h"

#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "lookup/CondicionBusqueda.h"
#include "platform/ado/Ado.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/TeclasVb.h"
#include "platform/ui/TreeView.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"
#include "uikit/AplicarEstilo.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Key of the root node and also the prefix of the other keys: code "0101" has key "A0101".
// CodigoDe takes it off by dropping one character, so it has to stay one character long.
const QString kRaiz = QStringLiteral("A");

QPushButton* Boton(const QString& texto, const QString& nombre, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setGeometry(0, 0, ui::TwipsAPixeles(1695), ui::TwipsAPixeles(495));
    return b;
}

// Corre "accion" con el tratamiento de errores de la rutina: 4 la repite, 5 sigue
// (devuelve true) y otra respuesta termina (devuelve false).
bool ConTratamiento(const QString& rutina, const std::function<void()>& accion)
{
    // A retry runs the whole action again from its start, not from the statement that failed, so
    // an action should hold only work that can be repeated.
    for (;;) {
        try {
            accion();
            return true;
        } catch (const vb::VbError& e) {
            const int respuesta = TratamientoErroresGlobal(e, std::nullopt, rutina);
            if (respuesta == vb::Pasos::Reintentar)
                continue;
            return respuesta == vb::Pasos::Ignorar;
        }
    }
}

} // namespace

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* padre)
    : QWidget(padre, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
    setWindowTitle(QStringLiteral("Consulta..."));
    resize(ui::TwipsAPixeles(5910), ui::TwipsAPixeles(4755));
    gUtil->CentrarFormulario(this, false);

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    picFields->setProperty("TipoVb", QStringLiteral("PictureBox"));
    picFields->setGeometry(ui::RectTwips(0, 0, 5955, 4185));
    CmbSearch = new QComboBox(picFields);
    CmbSearch->setObjectName(QStringLiteral("CmbSearch"));
    CmbSearch->setProperty("Index", 0);
    CmbSearch->setEditable(true);
    CmbSearch->setInsertPolicy(QComboBox::InsertAlphabetically);
    CmbSearch->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    CmbSearch->setGeometry(ui::RectTwips(0, 0, 5895, 315));
    // The combo is editable, so typed keys usually go to its inner line edit. The filter sits on
    // both objects so that Enter, Escape and F5 work whichever of them has the focus.
    CmbSearch->installEventFilter(this);
    if (CmbSearch->lineEdit())
        CmbSearch->lineEdit()->installEventFilter(this);
    TreeV = new ui::TreeView(picFields);
    TreeV->setObjectName(QStringLiteral("TreeV"));
    TreeV->setGeometry(ui::RectTwips(0, 330, 5895, 3705));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setGeometry(ui::RectTwips(0, 4095, 6180, 615));
    CmdAceptar = Boton(QStringLiteral("&Aceptar"), QStringLiteral("CmdAceptar"), Frame1);
    CmdAceptar->move(ui::TwipsAPixeles(120), 0);
    CmdAceptar->setDefault(true);
    CmdCancelar = Boton(QStringLiteral("&Cancelar"), QStringLiteral("CmdCancelar"), Frame1);
    CmdCancelar->move(ui::TwipsAPixeles(2040), 0);
    CmdCancelar->setProperty("Cancel", true);
    CmdNueva = Boton(QStringLiteral("&Nueva Busqueda"), QStringLiteral("CmdNueva"), Frame1);
    CmdNueva->move(ui::TwipsAPixeles(3915), 0);

    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    // Typing arrives through editTextChanged; activated also covers picking the entry whose text
    // is already in the box, which changes no text.
    connect(CmbSearch, &QComboBox::editTextChanged, this, [this] { CmbSearch_Change(); });
    connect(CmbSearch, qOverload<int>(&QComboBox::activated), this, [this] { CmbSearch_Change(); });
    TreeV->Evento_NodeCheck = [this](ui::Node* n) { TreeV_NodeCheck(n); };
    TreeV->Evento_DblClick = [this] { CmdAceptar_Click(); };
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree()
{
    // The child widgets are deleted later, by the base destructor, so the filters are taken off
    // here while the form is still whole.
    CmbSearch->removeEventFilter(this);
    if (CmbSearch->lineEdit())
        CmbSearch->lineEdit()->removeEventFilter(this);
}

QString Lib_FrmCons3Tree::SentenciaFamilias()
{
    // relative is the highest code that is both lower and shorter than the row's own. With 01,
    // 0101, 0102 and 02, row 0102 gets 01 (0101 has the same length), and 02 gets NULL because 01
    // is not shorter. Since relative is always a lower code, the final ORDER BY IdFamilia brings
    // each parent before its children, as ArmarTreeVFamilias needs.
    return QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ") +
           QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ") +
           QStringLiteral(" Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
                          "Len(LTrim(RTrim(b.IdFamilia)))) ") +
           QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' "
                          "ORDER BY IdFamilia");
}

QString Lib_FrmCons3Tree::CodigoDe(const ui::Node* nodo)
{
    // A null node and the root both give an empty code.
    return nodo ? nodo->Key().mid(1) : QString();
}

void Lib_FrmCons3Tree::showEvent(QShowEvent* e)
{
    // Loading goes before the base handling so that the tree is already filled when the window
    // appears. Hiding and showing again does not reload, because m_cargado stays set.
    AsegurarCargado();
    QWidget::showEvent(e);
}

void Lib_FrmCons3Tree::AsegurarCargado()
{
    if (!m_cargado)
        Form_Load();
}

void Lib_FrmCons3Tree::Form_Load()
{
    // Set before the steps run, so a load that fails halfway is not started again by the next show
    // event.
    m_cargado = true;
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("FORM_LOAD"));
    });
    // Each step goes separately to the error treatment. Valores starts as an empty collection on
    // every load, and the check box mode is set before Armar creates the nodes. F5 comes through
    // here too, so a new search drops the values gathered before.
    pasos << [this] { Valores = std::make_shared<vb::Collection>(); }
          << [this] { TreeV->QuitarNodos(); }
          << [this] { TreeV->EstablecerCheckBoxes(CheckBoxes); }
          << [this] { Armar(); };
    pasos.Ejecutar();
    bool plano = true;
    AplicarEstilo(this, plano, -1);
}

void Lib_FrmCons3Tree::Armar()
{
    // The choice depends only on the text of sql: "select * from V_TA_FAMILIAS" goes to the family
    // tree in any letter case, and anything else is nested by code prefix.
    if (sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive))
        ArmarTreeVFamilias();
    else
        ArmarTreeVAutomatico();
}

void Lib_FrmCons3Tree::Preparar()
{
    // Leaves the tree with just its expanded root. Both builders call this before adding rows,
    // because a row with no other parent hangs from kRaiz and that key must exist.
    TreeV->QuitarNodos();
    TreeV->EstablecerLineStyle(ui::tvwRootLines);
    TreeV->EstablecerStyle(ui::tvwTreelinesPlusMinusPictureText);
    TreeV->AgregarNodo(QString(), ui::tvwChild, kRaiz, QStringLiteral("Consulta..."))->EstablecerExpanded(true);
}

std::vector<std::vector<vb::Variant>> Lib_FrmCons3Tree::LeerFilas(QString& sentencia, const QString& rutina)
{
    // The result is indexed by column first and row second, as GetRows delivers it: filas[1][4] is
    // the second field of the fifth row. No rows, or a failed opening, gives an empty vector,
    // which callers detect by its number of columns.
    std::vector<std::vector<vb::Variant>> filas;
    ado::Recordset rs;
    bool sigue = ConTratamiento(rutina, [&] {
        gDBPrincipal->AbrirRecordset(sentencia, rs, gDBPrincipal->gCnn, ado::adOpenForwardOnly,
                                     ado::adLockReadOnly, ado::adCmdUnspecified, true);
    });
    if (!sigue)
        return filas;
    // Reading is treated apart from opening, so retrying a failed read does not open the recordset
    // again.
    ConTratamiento(rutina, [&] {
        // BOF and EOF together mean there are no rows, and moving inside an empty recordset would
        // raise an error.
        if (rs.BOF() && rs.EOF())
            return;
        rs.MoveFirst();
        rs.MoveLast();
        // GetRows copies from the current position onwards, so the cursor has to be back on the
        // first row after the trip to the last one.
        rs.MoveFirst();
        filas = rs.GetRows(rs.RecordCount());
    });
    return filas;
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias()
{
    const QString rutina = QStringLiteral("ArmarTreeVFamilias");
    if (!ConTratamiento(rutina, [this] { Preparar(); }))
        return;
    // The sentence given by the caller only served to choose this builder; from here on sql holds
    // the fixed one. LeerFilas takes its argument by reference, so it gets a copy and sql keeps
    // its text.
    sql = SentenciaFamilias();
    QString sentencia = sql;
    const auto columnas = LeerFilas(sentencia, rutina);
    // Code, description and relative are all needed. An empty result also leaves here, with only
    // the root on show.
    if (columnas.size() < 3)
        return;
    const size_t filas = columnas[0].size();
    for (size_t i = 0; i < filas; ++i) {
        // The treatment is per row: ignoring an error skips that family and goes on, while ending
        // stops with the rows added so far still in the tree.
        const bool sigue = ConTratamiento(rutina, [&] {
            const QString codigo = vb::CStr(gUtil->ValorNoNulo(columnas[0][i]));
            const QString texto = codigo + QStringLiteral(" - ") + vb::CStr(gUtil->ValorNoNulo(columnas[1][i]));
            const vb::Variant& relativo = columnas[2][i];
            QString padre = relativo.isNull() ? kRaiz : kRaiz + vb::CStr(relativo);
            // Una familia cuyo padre no está entre las filas leídas (la vista del usuario no
            // lo incluye) cuelga de la raíz.
            if (!TreeV->ExisteClave(padre))
                padre = kRaiz;
            TreeV->AgregarNodo(padre, ui::tvwChild, kRaiz + codigo, texto);
        });
        if (!sigue)
            return;
    }
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico()
{
    const QString rutina = QStringLiteral("ArmarTreeVAutomatico");
    if (!ConTratamiento(rutina, [this] { Preparar(); }))
        return;
    QString sentencia = sql;
    const auto columnas = LeerFilas(sentencia, rutina);
    // Only the first two columns are used, as code and description; further ones are ignored.
    if (columnas.size() < 2)
        return;
    const size_t filas = columnas[0].size();
    for (size_t i = 0; i < filas; ++i) {
        const bool sigue = ConTratamiento(rutina, [&] {
            const QString codigo = vb::CStr(gUtil->ValorNoNulo(columnas[0][i]));
            const QString clave = kRaiz + codigo;
            const QString texto = codigo + QStringLiteral(" - ") + vb::CStr(gUtil->ValorNoNulo(columnas[1][i]));
            // El padre: el nodo de clave más larga que empieza la clave nueva (la raíz siempre).
            QString padre = kRaiz;
            // Tries ever shorter beginnings of the key, so the first hit is the closest ancestor.
            // With A01 and A0102 present, A010203 tries A01020, then finds A0102 and stops. Length
            // 1 is not tried because it is the root, already the default. Only nodes added earlier
            // can be found, so the sentence must bring shorter codes before the longer ones they
            // begin.
            for (int largo = static_cast<int>(clave.size()) - 1; largo > 1; --largo)
                if (TreeV->ExisteClave(clave.left(largo))) {
                    padre = clave.left(largo);
                    break;
                }
            TreeV->AgregarNodo(padre, ui::tvwChild, clave, texto);
        });
        if (!sigue)
            return;
    }
}

void Lib_FrmCons3Tree::CmbSearch_Change()
{
    try {
        // Selects the first node, in tree order, whose code or description begins with the typed
        // text. Empty text matches the first node, and when nothing matches the selection stays as
        // it was. Errors are dropped so that typing is never interrupted.
        const QString escrito = CmbSearch->currentText();
        for (int i = 1; i <= TreeV->CantidadNodos(); ++i) {
            ui::Node* nodo = TreeV->Nodo(i);
            const QString texto = nodo->Text();
            // Undoes the "code - description" text of the builders at its first hyphen: "0101 - Te
            // - Frio" gives "0101" and "Te - Frio". The root text has no hyphen, so it counts
            // wholly as description.
            const int guion = static_cast<int>(texto.indexOf(QLatin1Char('-')));
            const QString codigo = guion < 0 ? QString() : vb::Trim(texto.left(guion));
            const QString descripcion = vb::Trim(guion < 0 ? texto : texto.mid(guion + 1));
            if (codigo.left(escrito.size()).compare(escrito, Qt::CaseInsensitive) == 0 ||
                descripcion.left(escrito.size()).compare(escrito, Qt::CaseInsensitive) == 0) {
                nodo->EstablecerSelected(true);
                nodo->EnsureVisible();
                return;
            }
        }
    } catch (const vb::VbError&) {
    }
}

bool Lib_FrmCons3Tree::eventFilter(QObject* objeto, QEvent* evento)
{
    // Returning true consumes the key, so Enter and Escape end the form from the box without also
    // reaching the combo.
    if (evento->type() == QEvent::KeyPress && (objeto == CmbSearch || objeto == CmbSearch->lineEdit())) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        int codigo = ui::CodigoTeclaVb(tecla);
        if (codigo == ui::vbKeyReturn) {
            CmdAceptar_Click();
            return true;
        }
        if (codigo == ui::vbKeyEscape) {
            CmdCancelar_Click();
            return true;
        }
        if (codigo != 0) {
            CmbSearch_KeyDown(codigo, ui::ShiftVb(tecla->modifiers()));
            // CmbSearch_KeyDown gets the code by reference and sets it to zero when it has used
            // the key; any other key goes on to the box.
            return codigo == 0;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void Lib_FrmCons3Tree::CmbSearch_KeyDown(int& KeyCode, int)
{
    switch (KeyCode) {
    case ui::vbKeyF5:
        KeyCode = 0;
        try {
            CmbSearch->setProperty("DataField", QStringLiteral("Descripcion"));
            // F5 looks for the text anywhere in Descripcion, "ace" becoming %ace%, while
            // CmbSearch_Change only compares beginnings.
            const QString condicion = CmbSearch->property("DataField").toString() + QStringLiteral(" like ") +
                                      LiteralSQL(QStringLiteral("%") + CmbSearch->currentText() +
                                                 QStringLiteral("%"));
            // The extended sentence is stored back in sql, so a second F5 starts from the one
            // already filtered.
            sql = AgregarCondicionBusqueda(sql, condicion, QStringLiteral("and"), QStringLiteral("where"));
            // Must come after the condition is built, which reads this text. Clearing it also
            // fires CmbSearch_Change on the old nodes, before Form_Load replaces them.
            CmbSearch->setEditText(QString());
            Form_Load();
        } catch (const vb::VbError&) {
        }
        break;
    case ui::vbKeyDown:
    case ui::vbKeyUp:
    case ui::vbKeyPageDown:
    case ui::vbKeyPageUp:
        KeyCode = 0;
        // The key is used up by the change of focus, so the first press does not move the
        // selection in the tree.
        TreeV->setFocus();
        break;
    default:
        break;
    }
}

void Lib_FrmCons3Tree::TreeV_NodeCheck(ui::Node* Node)
{
    // La marca baja por toda la rama, a cualquier profundidad.
    std::function<void(ui::Node*)> bajar = [&](ui::Node* padre) {
        for (ui::Node* hijo = padre->Child(); hijo; hijo = hijo->Next()) {
            // The child is marked before going down, because the next level copies the mark from
            // it. Clearing a mark spreads in the same way, and ancestors are left alone.
            hijo->EstablecerChecked(padre->Checked());
            bajar(hijo);
        }
    };
    if (Node)
        bajar(Node);
}

void Lib_FrmCons3Tree::CmdAceptar_Click()
{
    const QString rutina = QStringLiteral("CmdAceptar_Click");
    const QString campo = CampoDevuelto.toUpper();
    // With check boxes the answer goes to Valores and ValorDevuelto is not touched; without them
    // it is the other way round. campo is the upper-case name used for comparing, while
    // CampoDevuelto keeps its spelling for reading the field.
    if (CheckBoxes) {
        for (int i = 1; i <= TreeV->CantidadNodos(); ++i) {
            const bool sigue = ConTratamiento(rutina, [&] {
                ui::Node* nodo = TreeV->Nodo(i);
                if (!nodo->Checked())
                    return;
                const QString codigo = CodigoDe(nodo);
                // For these two fields the code in the key is already the answer. IDPOSICION is
                // read from its table instead, and a code not found there adds nothing.
                if (campo == QLatin1String("IDFAMILIA") || campo == QLatin1String("CODIGO")) {
                    Valores->Add(vb::Variant(vb::Trim(codigo)));
                } else if (campo == QLatin1String("IDPOSICION")) {
                    ado::Recordset rs;
                    if (gDBPrincipal->ExisteEnTabla(QStringLiteral("MA_POSICIONES"), codigo,
                                                    QStringLiteral("IDPOSICION"), &rs, vb::Variant(8), QString(),
                                                    true))
                        Valores->Add(gUtil->ValorNoNulo(rs.Fields(CampoDevuelto).Value()));
                }
            });
            // Ending after an error leaves the window open; ignoring it only skips that node.
            if (!sigue)
                return;
        }
        hide();
        return;
    }
    QString codigo;
    vb::Pasos pasos([&](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, rutina);
    });
    pasos << [&] {
        ui::Node* nodo = TreeV->SelectedItem();
        // Accepting with nothing selected becomes an error here, so it goes through the same
        // treatment as a database failure.
        if (!nodo)
            vb::Err_Raise(vb::vbErrObjetoNoEstablecido);
        codigo = CodigoDe(nodo);
    } << [&] {
        auto buscar = [&](const QString& tabla, const QString& columna) {
            ado::Recordset rs;
            if (!gDBPrincipal->ExisteEnTabla(tabla, codigo, columna, &rs, vb::Variant(8), QString(), true))
                return false;
            ValorDevuelto = gUtil->ValorNoNulo(rs.Fields(CampoDevuelto).Value());
            return true;
        };
        // Stays true for a field that is none of the three, which leaves ValorDevuelto as it was.
        // For a known field, a code that is not found gives an empty string.
        bool hallado = true;
        if (campo == QLatin1String("IDFAMILIA"))
            hallado = buscar(QStringLiteral("@admin_V_TA_FAMILIAS"), QStringLiteral("IDFAMILIA"));
        else if (campo == QLatin1String("IDPOSICION"))
            hallado = buscar(QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"));
        else if (campo == QLatin1String("CODIGO"))
            hallado = buscar(QStringLiteral("TA_CCOSTO"), QStringLiteral("CODIGO")) ||
                      buscar(QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO"));
        if (!hallado)
            ValorDevuelto = vb::Variant(QString());
    } << [this] { hide(); };
    pasos.Ejecutar();
}

void Lib_FrmCons3Tree::CmdCancelar_Click()
{
    // Cancelling leaves Valores null, whereas accepting with nothing checked leaves an empty
    // collection, so a caller can tell them apart.
    ValorDevuelto = vb::Variant(QString());
    Valores.reset();
    hide();
}

void Lib_FrmCons3Tree::CmdNueva_Click()
{
    try {
        // Rebuilds the nodes from the current sql without passing through Form_Load, so Valores is
        // kept.
        Armar();
    } catch (const vb::VbError&) {
    }
}

void Lib_FrmCons3Tree::Form_Unload()
{
    try {
        TreeV->QuitarNodos();
    } catch (const vb::VbError& e) {
        ui::MsgBox(e.Description(), ui::vbCritical, QStringLiteral("Aviso al Operador"));
    }
    // Reached even when emptying the tree failed, so the next show always loads again.
    m_cargado = false;
}
