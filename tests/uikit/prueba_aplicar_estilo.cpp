// Motor de estilos: configuración del puesto, paletas, reglas por tipo de control y barras.
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MSHFlexGrid.h"
#include "tests/Soporte.h"
#include "uikit/AplicarEstilo.h"
#include "uikit/UtilVex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Red goes in the low byte, so hex literals read as blue, green, red: RGB(255, 0, 0) is 0x0000FF,
// and 0xC0FFFF is red 255, green 255, blue 192, a light yellow. Components must be 0 to 255, or
// they spill into the next byte.
constexpr long RGB(int r, int g, int b) { return long(r) | (long(g) << 8) | (long(b) << 16); }
// Has a bit set above the 24 that RGB() fills, so it can't equal a colour built from three bytes.
// The tests compare it as is, without resolving it to a real colour.
constexpr long kCaraBoton = 0x8000000FL;

// Carpeta del programa propia con RX500pr.INI y la base principal "Demo".
class Estilo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // gDBPrincipal outlives the test, so its name is kept here for TearDown. "Demo" has to
        // match the "_DEMO" that Configurar puts in the section names.
        m_base = gDBPrincipal->gDBName;
        gDBPrincipal->gDBName = QStringLiteral("Demo");
    }
    void TearDown() override { gDBPrincipal->gDBName = m_base; }

    // Secciones "<USUARIO>_DEMOFont", "...FontSize" y "...Styles" con las claves dadas.
    void Configurar(const QString& fuente, const QString& tamano, const QString& estilos) const
    {
        // A null argument leaves its section out, while an empty but non-null one writes the key
        // with no value. For user "ana" the sections are [ANA_DEMOFont], [ANA_DEMOFontSize] and
        // [ANA_DEMOStyles].
        const QString u = gEquipo->UsuarioWindows().toUpper() + QStringLiteral("_DEMO");
        QString ini;
        if (!fuente.isNull())
            ini += "[" + u + "Font]\r\nFont=" + fuente + "\r\n";
        if (!tamano.isNull())
            ini += "[" + u + "FontSize]\r\nFontSize=" + tamano + "\r\n";
        if (!estilos.isNull())
            ini += "[" + u + "Styles]\r\nStyles=" + estilos + "\r\n";
        prueba::Escribir(dir.path() + QStringLiteral("/RX500pr.INI"), ini.toLatin1());
    }

    QTemporaryDir dir;
    // Must stay below dir: members are initialised in declaration order and this initialiser reads
    // dir.path(). It is also built before SetUp runs.
    VariableTemporal home{"DERVOLA_HOME", QFile::encodeName(dir.path())};

private:
    QString m_base;
};

// Creates a named child owned by its parent. The text is set just for labels and buttons, because
// types such as QFrame or QTabWidget have no setText and would not compile; for other types the
// argument is ignored. The MS Sans Serif 8 font is a starting mark: a control that still has it
// after AplicarEstilo did not get the configured font.
template <class T>
T* Control(QWidget* padre, const QString& nombre, const QString& texto = {})
{
    auto* w = new T(padre);
    w->setObjectName(nombre);
    if constexpr (std::is_base_of_v<QLabel, T> || std::is_base_of_v<QAbstractButton, T>)
        w->setText(texto);
    w->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    return w;
}

// Two controls of the same C++ class can stand for different control types. "MsFlexGrid" and
// "GridParametros" are both ui::MSHFlexGrid, but the one tagged here is expected to be coloured
// and the other left alone. Returns the same widget so that the call can wrap Control.
QWidget* ConTipo(QWidget* w, const char* tipo)
{
    w->setProperty("TipoVb", QString::fromLatin1(tipo));
    return w;
}

// Formulario de prueba con cada tipo de control.
struct Formulario {
    // Root of the ownership tree: the controls hang from it directly or through the tab, so
    // destroying the struct frees them. The raw pointers below are valid only while it lives.
    QWidget form;
    QTabWidget* tab;
    QWidget* pagina;
    QFrame* marcoEnTab;
    Formulario()
    {
        form.setObjectName(QStringLiteral("frmPrueba"));
        tab = Control<QTabWidget>(&form, QStringLiteral("SSTab1"));
        // Created without a parent because addTab hands it over to the tab widget.
        pagina = new QWidget;
        tab->addTab(pagina, QStringLiteral("Datos"));
        marcoEnTab = Control<QFrame>(pagina, QStringLiteral("FraTab"));
        // Same kind of box inside the tab and, next, directly on the form: the first is expected
        // to take the button face as background, the second the form's colour.
        Control<QCheckBox>(marcoEnTab, QStringLiteral("ChkEnTab"), QStringLiteral("Activo"));
        Control<QCheckBox>(&form, QStringLiteral("ChkForm"), QStringLiteral("Activo"));
        Control<QRadioButton>(&form, QStringLiteral("OptForm"), QStringLiteral("Uno"));
        Control<QGroupBox>(&form, QStringLiteral("Frame1"));
        Control<QLabel>(&form, QStringLiteral("LblNombre"), QStringLiteral("Nombre"));
        // Red text on yellow, both set explicitly: a label with its own colours, which the style
        // is expected to respect.
        auto* total = Control<QLabel>(&form, QStringLiteral("LblTotal"), QStringLiteral("0,00"));
        ui::EstablecerForeColor(total, 0x0000FF);
        ui::EstablecerBackColor(total, 0x00FFFF);
        // White text on a transparent label would be lost on a light form, so this one is expected
        // to end up opaque with a black background.
        auto* aviso = Control<QLabel>(&form, QStringLiteral("LblAviso"), QStringLiteral("Aviso"));
        ui::EstablecerForeColor(aviso, 0xFFFFFF);
        ui::EstablecerBackStyle(aviso, 0);
        // White text on dark blue stays as it is; the next label has white text on light yellow,
        // where the text is expected to turn black because the background gives no contrast.
        auto* oscura = Control<QLabel>(&form, QStringLiteral("LblOscura"), QStringLiteral("Oscura"));
        ui::EstablecerForeColor(oscura, 0xFFFFFF);
        ui::EstablecerBackColor(oscura, 0x800000);
        auto* clara = Control<QLabel>(&form, QStringLiteral("LblClara"), QStringLiteral("Clara"));
        ui::EstablecerForeColor(clara, 0xFFFFFF);
        ui::EstablecerBackColor(clara, 0xC0FFFF);
        Control<QLabel>(&form, QStringLiteral("LblTitulo"), QStringLiteral("Título"))
            ->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
        // The two text boxes differ in background. The white one keeps its red text, while the
        // light yellow one is repainted with the palette's entry and text colours.
        auto* blanca = Control<QLineEdit>(&form, QStringLiteral("TxtBlanca"));
        ui::EstablecerBackColor(blanca, 0xFFFFFF);
        ui::EstablecerForeColor(blanca, 0x0000FF);
        ui::EstablecerBackColor(Control<QLineEdit>(&form, QStringLiteral("TxtAmarilla")), 0xC0FFFF);
        Control<QComboBox>(&form, QStringLiteral("CboLista"));
        Control<QListWidget>(&form, QStringLiteral("LstLista"));
        Control<QPushButton>(&form, QStringLiteral("CmdConectar"), QStringLiteral("Conectar"));
        Control<QPushButton>(&form, QStringLiteral("CmdCancelar"), QStringLiteral("[ESC] Cancelar"));
        Control<QPushButton>(&form, QStringLiteral("CmdReintentar"), QStringLiteral("Reintentar"));
        // The caption confirms but the Cancel property is set: the property is expected to win,
        // giving the cancel colour instead of the confirm one.
        Control<QPushButton>(&form, QStringLiteral("CmdAceptar"), QStringLiteral("&Aceptar"))
            ->setProperty("Cancel", true);
        Control<QPushButton>(&form, QStringLiteral("CmdRefresh"), QStringLiteral("q"))
            ->setFont(QFont(QStringLiteral("Marlett"), 8));
        // Marlett appears only in the FontName property here, not in the QFont as in CmdRefresh.
        // Both must keep the font they have, since the new one would break their symbols.
        Control<QPushButton>(&form, QStringLiteral("CmdArriba"), QString(QChar(0x25B2)))
            ->setProperty("FontName", QStringLiteral("Marlett"));
        Control<ui::ListView>(&form, QStringLiteral("lstFiltro"));
        ConTipo(Control<ui::MSHFlexGrid>(&form, QStringLiteral("MsFlexGrid")), "MSFlexGrid");
        Control<ui::MSHFlexGrid>(&form, QStringLiteral("GridParametros"));
        ConTipo(Control<QFrame>(&form, QStringLiteral("Picture1")), "PictureBox");
        Control<UtilVex>(&form, QStringLiteral("UtilVex1"));
    }
    QWidget* operator[](const char* nombre) { return ui::ControlPorNombre(&form, QString::fromLatin1(nombre)); }
    // The cast is unchecked: it holds because the constructor creates "UtilVex1" as a UtilVex.
    // Renaming that control would make the lookup fail here.
    UtilVex* Barra() { return static_cast<UtilVex*>((*this)["UtilVex1"]); }
};

// Family and size in one string to compare with the tables, such as "Segoe UI 9". A whole size
// prints without decimals, and bold is not included, so it needs its own check.
QString Fuente(const QWidget* w)
{
    return w->font().family() + QLatin1Char(' ') + QString::number(w->font().pointSizeF());
}

} // namespace

TEST_F(Estilo, SinConfiguracionCadaTipoDeControl)
{
    Formulario f;
    bool plano = true;
    // -1 forces no style, and this test writes no INI, so the defaults apply: style 4 and Segoe UI
    // 9. The bar's theme is the style plus one, hence 5.
    AplicarEstilo(&f.form, plano, -1);
    EXPECT_TRUE(plano);
    EXPECT_EQ(EstiloActual(), 4);
    EXPECT_EQ(ui::BackColor(&f.form), RGB(235, 236, 238));
    EXPECT_EQ(f.Barra()->Theme(), 5);

    // Estilo 4: fondo 235,236,238; entrada blanca; texto 42,44,46; título de marco
    // 88,90,92; cara de botón 218,221,224; grilla 218,220,222, 210,212,214 y 188,192,196.
    struct Caso {
        const char* control;
        long fondo;
        long texto;
        const char* fuente;
    };
    const long texto = RGB(42, 44, 46);
    // In the colour columns -1 is what ColorDe gives when the control has no such colour assigned,
    // as in Picture1. The confirm colour of CmdConectar is the button face mixed with 46,160,67 at
    // 0.55: 218*0.45 + 46*0.55 = 123.4, 221*0.45 + 160*0.55 = 187.45 and 224*0.45 + 67*0.55 =
    // 137.65, which round to 123,187,138.
    const Caso casos[] = {
        {"SSTab1", kCaraBoton, texto, "Segoe UI 9"},
        {"FraTab", kCaraBoton, RGB(88, 90, 92), "Segoe UI 9"},
        {"ChkEnTab", kCaraBoton, texto, "Segoe UI 9"},
        {"ChkForm", RGB(235, 236, 238), texto, "Segoe UI 9"},
        {"OptForm", RGB(235, 236, 238), texto, "Segoe UI 9"},
        {"Frame1", RGB(235, 236, 238), RGB(88, 90, 92), "Segoe UI 9"},
        {"LblNombre", -1, texto, "Segoe UI 9"},
        {"LblTotal", 0x00FFFF, 0x0000FF, "Segoe UI 9"},
        {"LblAviso", 0, 0xFFFFFF, "Segoe UI 9"},
        {"LblOscura", 0x800000, 0xFFFFFF, "Segoe UI 9"},
        {"LblClara", 0xC0FFFF, 0, "Segoe UI 9"},
        {"LblTitulo", -1, texto, "Tahoma 14"},
        {"TxtBlanca", 0xFFFFFF, 0x0000FF, "Segoe UI 9"},
        {"TxtAmarilla", RGB(255, 255, 255), texto, "Segoe UI 9"},
        {"CboLista", RGB(255, 255, 255), texto, "Segoe UI 9"},
        {"LstLista", RGB(255, 255, 255), texto, "Segoe UI 9"},
        {"CmdConectar", RGB(123, 187, 138), 0, "Segoe UI 9"},
        {"CmdCancelar", RGB(206, 131, 132), 0, "Segoe UI 9"},
        {"CmdReintentar", RGB(218, 221, 224), 0, "Segoe UI 9"},
        {"CmdAceptar", RGB(206, 131, 132), 0, "Segoe UI 9"},
        {"CmdRefresh", RGB(218, 221, 224), 0, "Marlett 8"},
        {"CmdArriba", RGB(218, 221, 224), 0, "MS Sans Serif 8"},
        {"lstFiltro", RGB(255, 255, 255), texto, "Segoe UI 9"},
        {"MsFlexGrid", RGB(255, 255, 255), texto, "Segoe UI 9"},
        {"GridParametros", -1, -1, "MS Sans Serif 8"},
        {"Picture1", -1, -1, "MS Sans Serif 8"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.control);
        QWidget* w = f[c.control];
        // Fatal on purpose: a name in the table that the form lacks would otherwise be
        // dereferenced in the next checks.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(ui::ColorDe(w, "BackColor"), c.fondo);
        EXPECT_EQ(ui::ColorDe(w, "ForeColor"), c.texto);
        EXPECT_EQ(Fuente(w), QString::fromLatin1(c.fuente));
    }
    // Fuente leaves the weight out, so the title's bold is checked apart from its "Tahoma 14".
    EXPECT_TRUE(f["LblTitulo"]->font().bold());
    // Etiquetas: transparente con el color de texto; blanca sobre negro opaca.
    EXPECT_EQ(ui::BackStyle(f["LblNombre"]), 0);
    EXPECT_FALSE(f["LblNombre"]->autoFillBackground());
    EXPECT_EQ(ui::BackStyle(f["LblAviso"]), 1);
    EXPECT_TRUE(f["LblAviso"]->autoFillBackground());
    // Looks at the palette Qt paints with, besides the stored BackColor property: the two could
    // disagree if only one were updated.
    EXPECT_EQ(f["LblAviso"]->palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(ui::BackStyle(f["LblTotal"]), 1);
    // Aspecto plano: botones gráficos, cajas y combos planos, la caja blanca también.
    for (const char* nombre : {"CmdConectar", "CmdReintentar", "CmdRefresh"}) {
        EXPECT_EQ(ui::Style(f[nombre]), 1) << nombre;
        EXPECT_EQ(ui::Appearance(f[nombre]), 0) << nombre;
    }
    // TxtBlanca keeps its colours but not its border: the exception for white boxes covers colour
    // alone.
    for (const char* nombre : {"TxtBlanca", "TxtAmarilla"}) {
        EXPECT_EQ(ui::BorderStyle(f[nombre]), 1) << nombre;
        EXPECT_EQ(ui::Appearance(f[nombre]), 0) << nombre;
        EXPECT_FALSE(static_cast<QLineEdit*>(f[nombre])->hasFrame()) << nombre;
    }
    EXPECT_EQ(ui::Appearance(f["CboLista"]), 0);
    EXPECT_EQ(ui::ColorDe(f["MsFlexGrid"], "BackColorFixed"), RGB(218, 220, 222));
    EXPECT_EQ(ui::ColorDe(f["MsFlexGrid"], "ForeColorFixed"), texto);
    EXPECT_EQ(ui::ColorDe(f["MsFlexGrid"], "GridColor"), RGB(210, 212, 214));
    EXPECT_EQ(ui::ColorDe(f["MsFlexGrid"], "GridColorFixed"), RGB(188, 192, 196));
    const auto* grilla = static_cast<ui::MSHFlexGrid*>(f["MsFlexGrid"]);
    EXPECT_EQ(grilla->BackColorFixed(), RGB(218, 220, 222));
    EXPECT_EQ(grilla->GridColorFixed(), RGB(188, 192, 196));
    // La grilla jerárquica no se toca.
    EXPECT_EQ(ui::ColorDe(f["GridParametros"], "GridColor"), 0xC0C0C0);
    // El fondo del formulario no pasa a las cajas ni a los botones.
    EXPECT_EQ(f["TxtBlanca"]->palette().color(QPalette::Base), QColor(255, 255, 255));
    // The form's palette is inherited by its children, so a background set on the form could leak
    // into roles they did not set themselves.
    EXPECT_EQ(f["CmdConectar"]->palette().color(QPalette::Button), QColor(123, 187, 138));

    // Otra vez: las reglas se aplican a los valores de ese momento. Todo queda igual
    // salvo la etiqueta clara, que ya no tiene texto blanco.
    AplicarEstilo(&f.form, plano, -1);
    // The first pass turned LblClara's text from white to black, so now it counts as an ordinary
    // label: it takes the palette's text colour and becomes transparent, though its stored
    // BackColor is still 0xC0FFFF. The other rows must give the same result twice, which lets a
    // form be styled again without drifting.
    for (const Caso& c : casos) {
        const bool clara = QLatin1String(c.control) == QLatin1String("LblClara");
        EXPECT_EQ(ui::ColorDe(f[c.control], "BackColor"), c.fondo) << c.control;
        EXPECT_EQ(ui::ColorDe(f[c.control], "ForeColor"), clara ? texto : c.texto) << c.control;
    }
    EXPECT_EQ(ui::BackStyle(f["LblClara"]), 0);
    // A null form must be tolerated without throwing.
    EXPECT_NO_THROW(AplicarEstilo(nullptr, plano, -1));
}

TEST_F(Estilo, SinAspectoPlanoLosBotonesSoloTomanElTextoDeBoton)
{
    Formulario f;
    bool plano = false;
    // With plano false the confirm and cancel colours disappear: the three buttons share one text
    // colour, get no BackColor and stay at Style 0, against Style 1 in the flat case.
    AplicarEstilo(&f.form, plano, -1);
    EXPECT_FALSE(plano);
    for (const char* nombre : {"CmdConectar", "CmdCancelar", "CmdReintentar"}) {
        EXPECT_EQ(ui::ColorDe(f[nombre], "BackColor"), -1) << nombre;
        EXPECT_EQ(ui::ColorDe(f[nombre], "ForeColor"), RGB(36, 38, 40)) << nombre;
        EXPECT_EQ(ui::Style(f[nombre]), 0) << nombre;
    }
    // The red text of the white box survives in both modes, but here the box and the combo keep
    // Appearance 1 instead of 0.
    EXPECT_EQ(ui::ColorDe(f["TxtBlanca"], "ForeColor"), 0x0000FF);
    EXPECT_EQ(ui::Appearance(f["TxtBlanca"]), 1);
    EXPECT_EQ(ui::Appearance(f["CboLista"]), 1);
}

TEST_F(Estilo, NumeroDeEstiloFuenteYTemaDeLaConfiguracion)
{
    // One row is a Styles value and what must come out of it. forzado other than -1 beats the INI:
    // with "4" in the file and 2 forced, the result is 2. fondo and tema are the form's background
    // and the bar's theme.
    struct Caso {
        const char* estilos;
        const char* formulario;
        short forzado;
        short anterior; // estilo del proceso antes de la llamada
        short estilo;
        long fondo;
        short tema;
    };
    // Text is read by its leading number: " 3 estilos" gives 3, "2.5" gives 2 and "abc" gives 0. 7
    // and -1 are kept as the style number but share a fallback background and theme 2. 70000 does
    // not fit in a short, whose maximum is 32767, so the style already in force, 3, remains. Style
    // 1 has one background for frmMDI and another for the rest.
    const Caso casos[] = {
        {"1", "frmMDI", -1, 4, 1, RGB(38, 40, 42), 2},
        {"1", "frmPrueba", -1, 4, 1, RGB(205, 208, 211), 2},
        {"0", "frmPrueba", -1, 4, 0, RGB(239, 245, 250), 1},
        {" 3 estilos", "frmPrueba", -1, 4, 3, RGB(238, 238, 244), 4},
        {"7", "frmPrueba", -1, 4, 7, RGB(244, 245, 247), 2},
        {"-1", "frmPrueba", -1, 4, -1, RGB(244, 245, 247), 2},
        {"abc", "frmPrueba", -1, 4, 0, RGB(239, 245, 250), 1},
        {"2.5", "frmPrueba", -1, 4, 2, RGB(242, 241, 225), 3},
        {"4", "frmPrueba", 2, 4, 2, RGB(242, 241, 225), 3},
        {"70000", "frmPrueba", -1, 3, 3, RGB(238, 238, 244), 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estilos);
        // The null third argument leaves Styles out, so the process style before the real call
        // comes just from c.anterior. Without this step a row would start from the style the
        // previous row left, and the 70000 case would depend on the order of the table.
        Configurar(QStringLiteral("DejaVu Sans"), QStringLiteral(" 11 "), QString());
        bool plano = true;
        {
            // The inner scope destroys this first form before the one under test is built.
            Formulario previo;
            AplicarEstilo(&previo.form, plano, c.anterior);
        }
        Configurar(QStringLiteral("DejaVu Sans"), QStringLiteral(" 11 "), QString::fromLatin1(c.estilos));
        Formulario f;
        // The name has to change before AplicarEstilo, which picks the MDI treatment by it.
        f.form.setObjectName(QString::fromLatin1(c.formulario));
        AplicarEstilo(&f.form, plano, c.forzado);
        EXPECT_EQ(EstiloActual(), c.estilo);
        EXPECT_EQ(ui::BackColor(&f.form), c.fondo);
        EXPECT_EQ(f.Barra()->Theme(), c.tema);
        // For the MDI form the label must still have no ForeColor and keep the font Control gave
        // it; for the others it gets the configured font, with " 11 " read as 11 despite the
        // spaces.
        const bool mdi = QString::fromLatin1(c.formulario) == QLatin1String("frmMDI");
        // En "FRMMDI" sólo se colorea el formulario.
        EXPECT_EQ(ui::ColorDe(f["LblNombre"], "ForeColor") == -1, mdi);
        EXPECT_EQ(Fuente(f["LblNombre"]), mdi ? QStringLiteral("MS Sans Serif 8") : QStringLiteral("DejaVu Sans 11"));
    }
}

TEST_F(Estilo, BotonConfirmarEnElMdiOscuroYTamanoQueNoEsNumero)
{
    // "grande" cannot be read as a size, so the label stays at the 8 points set by Control rather
    // than falling back to the 9 used without configuration.
    Configurar(QStringLiteral("Segoe UI"), QStringLiteral("grande"), QStringLiteral("1"));
    Formulario f;
    bool plano = true;
    AplicarEstilo(&f.form, plano, -1);
    // Un tamaño que no es número deja el de cada control; el nombre sí cambia.
    EXPECT_EQ(Fuente(f["LblNombre"]), QStringLiteral("Segoe UI 8"));
    // Estilo 1 de los demás formularios: cara de botón 218,220,222.
    EXPECT_EQ(ui::ColorDe(f["CmdConectar"], "BackColor"), MezclaColor(RGB(218, 220, 222), RGB(46, 160, 67), 0.55f));
    // Con la paleta oscura un botón que confirma queda en 54,118,69 con texto blanco.
    EXPECT_EQ(MezclaColor(RGB(64, 67, 72), RGB(46, 160, 67), 0.55f), RGB(54, 118, 69));
    // Dark enough to need white text. The mix behind it is 64*0.45 + 46*0.55 = 54.1, 67*0.45 +
    // 160*0.55 = 118.15 and 72*0.45 + 67*0.55 = 69.25.
    EXPECT_TRUE(EsColorOscuro(RGB(54, 118, 69)));
}

TEST_F(Estilo, MensajeDeInicioEnLasVentanasDeLaSuite)
{
    // These windows are not passed to AplicarEstilo: the message is expected to reach them by
    // object name while another form is being styled. They must be alive at the time of the call.
    QWidget splash;
    splash.setObjectName(QStringLiteral("frmSplash"));
    auto* version = Control<QLabel>(&splash, QStringLiteral("lblVersion"), QStringLiteral("1.0"));
    // Hidden explicitly so that the later check proves the call showed it.
    version->setVisible(false);
    QWidget mdi;
    mdi.setObjectName(QStringLiteral("FRMMDI"));
    auto* desc = Control<QLabel>(&mdi, QStringLiteral("LblDescBotonera"));
    QWidget otro;
    otro.setObjectName(QStringLiteral("frmOtro"));
    otro.setWindowTitle(QStringLiteral("Otro"));

    Formulario f;
    bool plano = true;
    AplicarEstilo(&f.form, plano, -1);
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("KIRO GESTION - Aplicando estilo liviano..."));
    EXPECT_EQ(version->text(), QStringLiteral("Aplicando estilo liviano..."));
    // isHidden rather than isVisible: the splash itself is never shown, so isVisible would be
    // false even after the label was made visible.
    EXPECT_FALSE(version->isHidden());
    EXPECT_EQ(desc->text(), QStringLiteral("Aplicando estilo liviano..."));
    // A window with another name must keep its title.
    EXPECT_EQ(otro.windowTitle(), QStringLiteral("Otro"));

    const int antes = ui::Guion().CantidadDoEvents();
    // Blank text is reduced to the ellipsis alone, and it replaces the former message instead of
    // adding to it. With false as second argument the DoEvents count must not move.
    MuestraMensajeInicio(QStringLiteral("   "), false);
    EXPECT_EQ(desc->text(), QStringLiteral("..."));
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("KIRO GESTION - ..."));
    EXPECT_EQ(ui::Guion().CantidadDoEvents(), antes);
}

TEST(AplicarEstilo, AtiendeLosEventosPendientes)
{
    QWidget formulario;
    bool atendido = false;
    // No event loop is running in the test, so this zero timer can fire only if AplicarEstilo
    // itself processes events. The counter then checks that it does so exactly once through the
    // scripted interaction.
    QTimer::singleShot(0, [&] { atendido = true; });
    const int antes = ui::Guion().CantidadDoEvents();
    bool plano = true;
    AplicarEstilo(&formulario, plano, -1);
    EXPECT_TRUE(atendido);
    EXPECT_EQ(ui::Guion().CantidadDoEvents(), antes + 1);
}

TEST(AplicarEstilo, PapelDeBotonMezclaYColorOscuro)
{
    struct CasoRol {
        const char* texto;
        bool cancel;
        int rol;
    };
    // Roles: 1 confirms, 2 cancels, 0 is neither. "&Aceptar" alone would read as a confirmation,
    // but its Cancel property makes it 2.
    for (const CasoRol c : {CasoRol{"Conectar", false, 1}, CasoRol{"[ESC] Cancelar", false, 2},
                            CasoRol{"Reintentar", false, 0}, CasoRol{"&Aceptar", true, 2}}) {
        QPushButton boton(QString::fromUtf8(c.texto));
        if (c.cancel)
            boton.setProperty("Cancel", true);
        EXPECT_EQ(RolBoton(&boton), c.rol) << c.texto;
    }
    // Same byte order as RGB() above, written with products: rgb(1, 3, 5) is 1 + 768 + 327680.
    auto rgb = [](long r, long g, long b) { return r + g * 256 + b * 65536; };
    // The third argument is the weight of the second colour. Against black, 46*0.55 = 25.3,
    // 160*0.55 = 88 and 67*0.55 = 36.85, rounded to 25, 88 and 37.
    EXPECT_EQ(MezclaColor(0, rgb(46, 160, 67), 0.55f), rgb(25, 88, 37));
    // Mitades al par: 0,5 -> 0 y 1,5 -> 2.
    EXPECT_EQ(MezclaColor(0, rgb(1, 3, 5), 0.5f), rgb(0, 2, 2));
    EXPECT_TRUE(EsColorOscuro(rgb(54, 118, 69)));
    // The confirm and cancel colours of the light palette must not count as dark, which agrees
    // with the black text expected for them in the first test.
    EXPECT_FALSE(EsColorOscuro(rgb(123, 187, 138)));
    EXPECT_FALSE(EsColorOscuro(rgb(206, 131, 132)));
    // Same value as kCaraBoton. It is not a byte triple, and the expected answer for it is dark.
    EXPECT_TRUE(EsColorOscuro(0x80000000L | 0x0F));
}

TEST(AplicarEstilo, TemaDeBarraYControlEnPestania)
{
    // Styles 0 to 4 map to themes 1 to 5, so 4 gives 5; values outside, such as 5, 7 and -1, fall
    // back to theme 2.
    for (short estilo : {0, 1, 2, 3, 4, 5, 7, -1})
        EXPECT_EQ(TemaBarra(estilo), estilo >= 0 && estilo <= 4 ? estilo + 1 : 2) << estilo;

    QWidget formulario;
    auto* pestanias = new QTabWidget(&formulario);
    auto* pagina = new QWidget;
    pestanias->addTab(pagina, QStringLiteral("Datos"));
    auto* marco = new QFrame(pagina);
    auto* casilla = new QCheckBox(marco);
    auto* fuera = new QCheckBox(&formulario);
    // The tab is not the direct parent: the search has to climb through the frame and the page. A
    // box outside the tab and a null pointer both give false.
    EXPECT_TRUE(EstaEnSSTab(casilla));
    EXPECT_FALSE(EstaEnSSTab(fuera));
    EXPECT_FALSE(EstaEnSSTab(nullptr));

    // Se miran hasta 15 contenedores: 14 marcos y el SSTab sí, 15 marcos y el SSTab no.
    for (const int marcos : {14, 15}) {
        // Restarts from the page for each depth, so the two chains are independent branches of the
        // same tab.
        QWidget* dentro = pagina;
        for (int i = 0; i < marcos; ++i)
            dentro = new QFrame(dentro);
        // With 14 frames the tab is the 15th container and is found; with 15 it would be the 16th
        // and is out of reach. The page and the stack Qt places inside a tab widget also lie on
        // the way up, so they must not use up the limit.
        EXPECT_EQ(EstaEnSSTab(new QCheckBox(dentro)), marcos == 14) << marcos;
    }
}
