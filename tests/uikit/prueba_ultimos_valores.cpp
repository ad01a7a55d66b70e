// Últimos valores de un formulario en TA_CONFIG_FORM sobre la base de demostración.
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "demo/BaseTemporal.h"
#include "platform/ado/Ado.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/vb/Fechas.h"
#include "tests/Soporte.h"
#include "tests/database/ProveedorGrabador.h"
#include "uikit/ModUltimosValores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Formulario de prueba con un control de cada tipo, dos grillas de datos (una dentro de un marco).
struct FormPrueba
{
    // Owns the controls, directly or through the frame, by Qt parentage; the pointers below are
    // plain references and must not be deleted.
    QWidget form;
    QLineEdit* clave;
    QLineEdit* descripcion;
    QLineEdit* nota;
    QCheckBox* casilla;
    QRadioButton* opcionA;
    QRadioButton* opcionB;
    QComboBox* lista;
    QComboBox* plantilla;
    QListWidget* listaSimple;
    QWidget* grilla1;
    QWidget* grilla2;
    ui::ListView* vista;
    ui::ListView* vistaConCasillas;
    // Qt emits clicked and activated for user actions or click(), not for setChecked or
    // setCurrentIndex. The two counters therefore show whether a recovery also fires the control's
    // event.
    int clicksCasilla = 0;
    int clicksLista = 0;

    FormPrueba()
    {
        // This name goes into the FORMULARIO column, followed by the suffix when a test passes
        // one, so the queries below depend on it.
        form.setObjectName(QStringLiteral("FrmPrueba"));
        // At 15 twips per pixel, 600 x 400 is saved as 9000 x 6000.
        form.resize(600, 400);
        clave = Caja(QStringLiteral("Txtfields"), QStringLiteral("Codigo"));
        descripcion = Caja(QStringLiteral("Txtfields"), QStringLiteral("Descripcion"));
        // Both boxes carry the same object name and are told apart by their place in the array:
        // clave is element 0 and descripcion element 1. The key field rule depends on that
        // position.
        kirovex2::AyudaControles::FormarArreglo({clave, descripcion});
        nota = Caja(QStringLiteral("TxtNota"), QStringLiteral("Nota"));
        casilla = new QCheckBox(&form);
        casilla->setObjectName(QStringLiteral("ChkBaseMaestra"));
        QObject::connect(casilla, &QCheckBox::clicked, [this] { ++clicksCasilla; });
        opcionA = new QRadioButton(&form);
        opcionA->setObjectName(QStringLiteral("OptA"));
        opcionB = new QRadioButton(&form);
        opcionB->setObjectName(QStringLiteral("OptB"));
        // B starts chosen so that choosing A is a real change. Both buttons share a parent, so Qt
        // unchecks one when the other is checked.
        opcionB->setChecked(true);
        lista = Lista(QStringLiteral("CboLista"));
        QObject::connect(lista, &QComboBox::activated, [this] { ++clicksLista; });
        plantilla = Lista(QStringLiteral("CboPlantilla"));
        listaSimple = new QListWidget(&form);
        listaSimple->setObjectName(QStringLiteral("LstItems"));
        grilla1 = Grilla(&form, QStringLiteral("CVDBGrid1"), 4);
        auto* marco = new QFrame(&form);
        marco->setObjectName(QStringLiteral("Frame1"));
        // The second grid hangs from the frame, not from the form, so saving and recovering must
        // reach nested controls too.
        grilla2 = Grilla(marco, QStringLiteral("CVDBGrid2"), 3);
        vista = Vista(QStringLiteral("LvwDatos"), false);
        vistaConCasillas = Vista(QStringLiteral("LvwMarcas"), true);
    }

    // Builds a list with three columns of 1500 twips. Columns are numbered from 1 in the tests,
    // unlike the grid columns, which start at 0.
    ui::ListView* Vista(const QString& nombre, bool casillas)
    {
        auto* v = new ui::ListView(&form);
        v->setObjectName(nombre);
        v->EstablecerCheckBoxes(casillas);
        for (const char* texto : {"Código", "Descripción", "Precio"})
            v->AgregarColumna(QString::fromUtf8(texto), 1500);
        return v;
    }

    // DataField is a dynamic property that ends up in the DATAFIELD column of the saved row.
    QLineEdit* Caja(const QString& nombre, const QString& campo)
    {
        auto* c = new QLineEdit(&form);
        c->setObjectName(nombre);
        c->setProperty("DataField", campo);
        return c;
    }
    QComboBox* Lista(const QString& nombre)
    {
        auto* c = new QComboBox(&form);
        c->setObjectName(nombre);
        c->setProperty("DataField", QStringLiteral("Lista"));
        c->addItems({QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")});
        return c;
    }
    // The outer widget is a plain QWidget that passes for a CVDBGRID through its TipoVb property.
    // PageSize and CamposSel live on it as properties, while the column widths belong to the inner
    // MsFlexGrid.
    static QWidget* Grilla(QWidget* padre, const QString& nombre, int columnas)
    {
        auto* g = new QWidget(padre);
        g->setObjectName(nombre);
        g->setProperty("TipoVb", QStringLiteral("CVDBGRID"));
        g->setProperty("PageSize", 50);
        g->setProperty("CamposSel", QStringLiteral("Codigo,Descripcion"));
        auto* interna = new ui::MSHFlexGrid(g);
        interna->setObjectName(QStringLiteral("MsFlexGrid"));
        interna->Cols(columnas);
        return g;
    }
    static ui::MSHFlexGrid* Interna(QWidget* grilla) { return grilla->findChild<ui::MSHFlexGrid*>(QStringLiteral("MsFlexGrid")); }
};

class UltimosValores : public ::testing::Test
{
protected:
    // The variables are set before the base is opened, and the globals are reset before the
    // recorder is prepared, so nothing from an earlier test reaches the connection. The user is
    // set last, after the reset of the globals.
    void SetUp() override
    {
        ASSERT_TRUE(m_base.Valida()) << m_base.Error().toStdString();
        // The optional delays the variable until the temporary base is known to be valid, and lets
        // TearDown end it at a chosen moment.
        m_home.emplace("DERVOLA_HOME", QFile::encodeName(m_base.Carpeta()));
        m_temp.emplace("TEMP", QFile::encodeName(m_carpetaTemp.path()));
        vb::RestablecerRegional();
        ado::FallasGlobales().Limpiar();
        ReiniciarGlobalesParaPruebas();
        PrepararGrabador();
        AbrirEnGrabador(gDBPrincipal());
        gUsuarioSistema = QStringLiteral("ADMIN");
    }
    // Undoes the setup with the globals first and the environment variables after them, in reverse
    // order of creation.
    void TearDown() override
    {
        ReiniciarGlobalesParaPruebas();
        ado::FallasGlobales().Limpiar();
        m_temp.reset();
        m_home.reset();
    }

    // Filas guardadas del formulario: "TIPOOBJETO|NOMBRE|PROPIEDAD|DATAFIELD|VALOR", sin el relleno, por ID.
    static QStringList Filas(const QString& formulario, const QString& usuario = QStringLiteral("ADMIN"))
    {
        // Both filters use rtrim because the stored texts may carry padding. Ordering by ID gives
        // the order of writing, which several tests compare. The trimming of the cells also
        // removes leading blanks.
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR FROM TA_CONFIG_FORM "
                               "WHERE rtrim(FORMULARIO) = '%1' AND rtrim(USUARIO) = '%2' ORDER BY ID")
                    .arg(formulario, usuario),
                gDBPrincipal->gCnn);
        QStringList filas;
        while (!rs.EOF()) {
            QStringList celdas;
            for (int i = 0; i < 5; ++i)
                celdas << rs.Fields[i].Value().toString().trimmed();
            filas << celdas.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return filas;
    }

    // Filas de cada INSERT que llegó al servidor.
    static QList<int> FilasPorInsercion()
    {
        // One recorded text may hold several statements, so it is split into lines first. Rows are
        // then counted by their opening, a parenthesis, a quote and the form name; with no closing
        // quote in the pattern, FrmPrueba_L counts as well.
        QList<int> cuentas;
        for (const QString& texto : Grabador().textos)
            for (const QString& sentencia : texto.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
                if (sentencia.startsWith(QLatin1String("INSERT INTO TA_CONFIG_FORM")))
                    cuentas << int(sentencia.count(QLatin1String("('FrmPrueba")));
        return cuentas;
    }

    QTemporaryDir m_carpetaTemp;

private:
    // Declared before the variables that point to its folder, so it is destroyed after them.
    demo::BaseTemporal m_base{demo::BaseTemporal::Principal};
    std::optional<VariableTemporal> m_home;
    std::optional<VariableTemporal> m_temp;
};

} // namespace

// Full round trip: fill the controls, save, check the rows in the table, change the values,
// recover and compare. The last part also fixes what must not come back.
TEST_F(UltimosValores, GrabaYRecuperaCadaTipoDeControl)
{
    FormPrueba f;
    f.clave->setText(QStringLiteral("A001"));
    // The leading blanks are lost on the way: the recovered text starts at "con".
    f.descripcion->setText(QStringLiteral("   con blancos delante"));
    // The apostrophe would end the SQL literal early if it were not escaped when saving.
    f.nota->setText(QStringLiteral("O'Brien"));
    f.casilla->setChecked(true);
    f.opcionA->setChecked(true);
    f.lista->setCurrentIndex(2);
    f.plantilla->setCurrentIndex(2);
    auto* g1 = FormPrueba::Interna(f.grilla1);
    auto* g2 = FormPrueba::Interna(f.grilla2);
    // Widths 1000, 1100, 1200 and 1300. The last column is saved as 0, so 1300 must appear neither
    // in the rows nor after recovery.
    for (int c = 0; c < 4; ++c)
        g1->ColWidth(c, 1000 + 100 * c);
    for (int c = 0; c < 3; ++c)
        g2->ColWidth(c, 2000 + 15 * c);
    f.grilla1->setProperty("PageSize", 75);
    f.vista->Columna(2)->EstablecerWidth(3000);
    // Moving Precio to the first place pushes the others along: Código goes to 2 and Descripción
    // to 3, as the ColPosition rows below expect.
    f.vista->Columna(3)->EstablecerPosition(1);
    f.vistaConCasillas->Columna(1)->EstablecerWidth(600);
    GrabaUltimosValoresDB(&f.form);

    const QStringList filas = Filas(QStringLiteral("FrmPrueba"));
    EXPECT_TRUE(filas.contains(QStringLiteral("TextBox|TxtNota|Text|Nota|O'Brien")));
    EXPECT_TRUE(filas.contains(QStringLiteral("TextBox|Txtfields|Text|Descripcion|con blancos delante")));
    EXPECT_TRUE(filas.contains(QStringLiteral("OptionButton|OptA|Value|OptA|True")));
    EXPECT_TRUE(filas.contains(QStringLiteral("CheckBox|ChkBaseMaestra|Value||1")));
    EXPECT_TRUE(filas.contains(QStringLiteral("CVDBGRID|CVDBGrid1|PageSize||75")));
    EXPECT_FALSE(filas.join(QLatin1Char('\n')).contains(QLatin1String("A001"))); // Txtfields(0) ligado a Codigo
    // The order matters here: the three widths come first and then the three positions, in both
    // groups by column index and not by place on screen.
    EXPECT_EQ(filas.filter(QStringLiteral("ListView|LvwDatos|")),
              (QStringList{QStringLiteral("ListView|LvwDatos|ColWidth|Código|1500"),
                           QStringLiteral("ListView|LvwDatos|ColWidth|Descripción|3000"),
                           QStringLiteral("ListView|LvwDatos|ColWidth|Precio|1500"),
                           QStringLiteral("ListView|LvwDatos|ColPosition|Código|2"),
                           QStringLiteral("ListView|LvwDatos|ColPosition|Descripción|3"),
                           QStringLiteral("ListView|LvwDatos|ColPosition|Precio|1")}));
    // Las grillas: todas sus columnas, la última como 0; al final la geometría con el último DATAFIELD.
    EXPECT_EQ(filas.filter(QStringLiteral("CVDBGrid1|ColWidth")),
              (QStringList{QStringLiteral("CVDBGRID|CVDBGrid1|ColWidth||1000"), QStringLiteral("CVDBGRID|CVDBGrid1|ColWidth||1100"),
                           QStringLiteral("CVDBGRID|CVDBGrid1|ColWidth||1200"), QStringLiteral("CVDBGRID|CVDBGrid1|ColWidth||0")}));
    // The geometry is the last thing written, in the order Top, Left, Width, Height and in twips.
    EXPECT_EQ(filas.mid(filas.size() - 4),
              (QStringList{QStringLiteral("FrmPrueba|FrmPrueba|Top||0"), QStringLiteral("FrmPrueba|FrmPrueba|Left||0"),
                           QStringLiteral("FrmPrueba|FrmPrueba|Width||9000"), QStringLiteral("FrmPrueba|FrmPrueba|Height||6000")}));

    // Todo cambia y vuelve.
    f.descripcion->setText(QStringLiteral("otra"));
    f.nota->clear();
    f.casilla->setChecked(false);
    f.opcionB->setChecked(true);
    f.lista->setCurrentIndex(0);
    f.plantilla->setCurrentIndex(0);
    f.grilla1->setProperty("PageSize", 10);
    f.grilla1->setProperty("CamposSel", QString());
    for (int c = 0; c < 4; ++c)
        g1->ColWidth(c, 500);
    for (int c = 0; c < 3; ++c)
        g2->ColWidth(c, 500);
    for (ui::ListView* v : {f.vista, f.vistaConCasillas})
        for (int c = 1; c <= 3; ++c)
            v->Columna(c)->EstablecerWidth(700);
    f.vista->Columna(1)->EstablecerPosition(1);
    // Only this counter is reset. clicksLista needs no reset, since setCurrentIndex does not emit
    // activated, and it must read exactly 1 after the recovery.
    f.clicksCasilla = 0;
    RecuperaUltimosValoresDB(&f.form);

    EXPECT_EQ(f.nota->text(), QStringLiteral("O'Brien"));
    EXPECT_EQ(f.descripcion->text(), QStringLiteral("con blancos delante"));
    EXPECT_TRUE(f.casilla->isChecked());
    // The box went from unticked to ticked through one click, so the code tied to that event runs
    // as if the user had done it.
    EXPECT_EQ(f.clicksCasilla, 1);
    EXPECT_TRUE(f.opcionA->isChecked());
    EXPECT_EQ(f.lista->currentIndex(), 2);
    EXPECT_EQ(f.clicksLista, 1);
    EXPECT_EQ(f.plantilla->currentIndex(), 0); // CboPlantilla no vuelve
    EXPECT_EQ(f.grilla1->property("PageSize"), QVariant(75));
    EXPECT_EQ(f.grilla1->property("CamposSel"), QVariant(QStringLiteral("Codigo,Descripcion")));
    EXPECT_EQ((QList<long>{g1->ColWidth(0), g1->ColWidth(1), g1->ColWidth(2), g1->ColWidth(3)}),
              (QList<long>{1000, 1100, 1200, 0}));
    // The third column was 2030 when saved and comes back as 0, like the last column of the other
    // grid.
    EXPECT_EQ((QList<long>{g2->ColWidth(0), g2->ColWidth(1), g2->ColWidth(2)}), (QList<long>{2000, 2015, 0}));
    // La lista: los anchos vuelven, las posiciones no; la de casillas queda como está.
    EXPECT_EQ((QList<double>{f.vista->Columna(1)->Width(), f.vista->Columna(2)->Width(), f.vista->Columna(3)->Width()}),
              (QList<double>{1500, 3000, 1500}));
    // Código was saved at position 2 and put back at 1 before recovering; staying at 1 shows that
    // the saved position is ignored.
    EXPECT_EQ(f.vista->Columna(1)->Position(), 1);
    // The width was 600 when saving and 700 before recovering. It stays at 700 because this list
    // has check boxes.
    EXPECT_EQ(f.vistaConCasillas->Columna(1)->Width(), 700);
}

// Index 2 does come back in the round trip above, but a saved 0 or -1 must leave the current
// choice, here 1. The second turn saves over the rows of the first.
TEST_F(UltimosValores, ListaGuardadaEnCeroOMenosUnoNoCambiaLaEleccion)
{
    for (const int guardado : {0, -1}) {
        FormPrueba f;
        f.lista->setCurrentIndex(guardado);
        GrabaUltimosValoresDB(&f.form);
        f.lista->setCurrentIndex(1);
        RecuperaUltimosValoresDB(&f.form);
        EXPECT_EQ(f.lista->currentIndex(), 1) << guardado;
    }
}

TEST_F(UltimosValores, MilUnaFilasVanEnInsercionesDeQuinientas)
{
    // Each item takes two rows, so 500 items give 1000, and the note adds the one that spills into
    // a third insertion.
    FormPrueba f;
    for (int i = 0; i < 500; ++i)
        f.listaSimple->addItem(QStringLiteral("item %1").arg(i));
    // Sólo la lista y la nota: 1000 + 1 filas; con sufijo no hay geometría.
    for (QWidget* w : f.form.findChildren<QWidget*>())
        if (w != f.listaSimple && w != f.nota)
            w->setProperty("TipoVb", QStringLiteral("Otro"));
    // Clears the record so that the count covers this save and not earlier statements.
    Grabador().textos.clear();
    GrabaUltimosValoresDB(&f.form, QStringLiteral("_L"), QString(), true);
    EXPECT_EQ(FilasPorInsercion(), (QList<int>{500, 500, 1}));
    // The count read back from the table confirms that the three insertions were stored and not
    // just sent.
    EXPECT_EQ(Filas(QStringLiteral("FrmPrueba_L")).size(), 1001);

    // Sin filas que escribir sólo se borra.
    f.listaSimple->clear();
    // With the list empty and the note excluded by its type, there are no rows left. The 1001
    // earlier ones must still go, or a later recovery would bring back stale values.
    f.nota->setProperty("TipoVb", QStringLiteral("Otro"));
    Grabador().textos.clear();
    GrabaUltimosValoresDB(&f.form, QStringLiteral("_L"), QString(), true);
    EXPECT_TRUE(FilasPorInsercion().isEmpty());
    EXPECT_TRUE(Filas(QStringLiteral("FrmPrueba_L")).isEmpty());
}

// A suffix that starts with @ stores the rows under an empty user, which makes them common to all
// users. That is why the search under ADMIN finds nothing.
TEST_F(UltimosValores, SufijoConArrobaEsDeTodosYSinGeometria)
{
    FormPrueba f;
    f.nota->setText(QStringLiteral("compartido"));
    GrabaUltimosValoresDB(&f.form, QStringLiteral("@TODOS"));
    const QStringList filas = Filas(QStringLiteral("FrmPrueba@TODOS"), QString());
    EXPECT_TRUE(filas.contains(QStringLiteral("TextBox|TxtNota|Text|Nota|compartido")));
    EXPECT_TRUE(filas.filter(QStringLiteral("FrmPrueba|FrmPrueba|")).isEmpty());
    EXPECT_TRUE(Filas(QStringLiteral("FrmPrueba@TODOS")).isEmpty());

    // Otro usuario la recupera; la posición no cambia aunque esté fuera de los límites.
    gUsuarioSistema = QStringLiteral("OTRO");
    f.nota->clear();
    // Both the position and the size break the limits on purpose: without a suffix they would be
    // corrected to 0 and 3500 twips. With this suffix the geometry is left alone.
    f.form.move(-30, -30);
    f.form.resize(50, 50);
    RecuperaUltimosValoresDB(&f.form, QStringLiteral("@TODOS"));
    EXPECT_EQ(f.nota->text(), QStringLiteral("compartido"));
    EXPECT_EQ(f.form.pos(), QPoint(-30, -30));
    EXPECT_EQ(f.form.size(), QSize(50, 50));
}

// The third argument limits saving and recovery to one control, and its name is compared without
// regard to case: txtnota and TXTNOTA both find TxtNota.
TEST_F(UltimosValores, SoloUnControl)
{
    FormPrueba f;
    f.nota->setText(QStringLiteral("antes"));
    f.descripcion->setText(QStringLiteral("descripción"));
    GrabaUltimosValoresDB(&f.form);
    const QStringList antes = Filas(QStringLiteral("FrmPrueba"));

    f.nota->setText(QStringLiteral("después"));
    f.descripcion->setText(QStringLiteral("cambiada"));
    GrabaUltimosValoresDB(&f.form, QString(), QStringLiteral("txtnota"));
    // The expected list is the old one without the note's row. "cambiada" must not appear, since
    // descripcion was changed on the form but was not the control asked for.
    QStringList esperadas = antes;
    esperadas.removeAll(QStringLiteral("TextBox|TxtNota|Text|Nota|antes"));
    QStringList despues = Filas(QStringLiteral("FrmPrueba"));
    // removeAll returns how many it took out; exactly 1 proves that the old row was replaced, with
    // no duplicate.
    EXPECT_TRUE(despues.removeAll(QStringLiteral("TextBox|TxtNota|Text|Nota|después")) == 1);
    EXPECT_EQ(despues, esperadas);

    // La recuperación de un control deja los demás como están.
    f.nota->setText(QStringLiteral("x"));
    f.descripcion->setText(QStringLiteral("y"));
    RecuperaUltimosValoresDB(&f.form, QString(), QStringLiteral("TXTNOTA"));
    EXPECT_EQ(f.nota->text(), QStringLiteral("después"));
    EXPECT_EQ(f.descripcion->text(), QStringLiteral("y"));
}

// Checks LimitarGeometria alone, with no form or table. The values go in the order Top, Left,
// Width, Height.
TEST_F(UltimosValores, LimitesDeLaPantalla)
{
    struct Caso {
        GeometriaTwips entrada, salida;
    };
    const double ancho = 12000, alto = 9000;
    // A position below 0 or past the screen goes to 0, but one equal to the limit stays: Left
    // 12001 becomes 0 and 12000 is kept. Sizes are brought between 3500 and the screen: width
    // 20000 drops to 12000 and height 3499 rises to 3500.
    const Caso casos[] = {
        {{100, 200, 5000, 4000}, {100, 200, 5000, 4000}},
        {{100, 12001, 5000, 4000}, {100, 0, 5000, 4000}},
        {{-1, -5, 5000, 4000}, {0, 0, 5000, 4000}},
        {{9001, 12000, 5000, 4000}, {0, 12000, 5000, 4000}},
        {{0, 0, 20000, 100}, {0, 0, 12000, 3500}},
        {{0, 0, 1000, 3499}, {0, 0, 3500, 3500}},
    };
    for (const Caso& c : casos) {
        const GeometriaTwips g = LimitarGeometria(c.entrada, ancho, alto);
        EXPECT_EQ(g.Top, c.salida.Top);
        EXPECT_EQ(g.Left, c.salida.Left);
        EXPECT_EQ(g.Width, c.salida.Width);
        EXPECT_EQ(g.Height, c.salida.Height);
    }
}

// The same limits seen through a real recovery, where twips are turned back into pixels.
TEST_F(UltimosValores, GeometriaRecuperadaDentroDeLaPantalla)
{
    FormPrueba f;
    f.form.move(10, 20);
    f.form.resize(100, 500);
    GrabaUltimosValoresDB(&f.form);
    // The table is changed directly because the form could hardly be placed that far away. Left
    // 999999 is past the screen and comes back as 0, while Top keeps its 20 pixels.
    gDBPrincipal->gCnn->Execute(QStringLiteral(
        "UPDATE TA_CONFIG_FORM SET VALOR = '999999' WHERE rtrim(NOMBRE) = 'FrmPrueba' AND rtrim(PROPIEDAD) = 'Left'"));
    f.form.move(40, 40);
    RecuperaUltimosValoresDB(&f.form);
    EXPECT_EQ(f.form.pos(), QPoint(0, 20));
    // The saved width of 100 pixels is 1500 twips, under the minimum, so it grows to 3500. The
    // height of 500 pixels is 7500 twips and stays.
    EXPECT_EQ(f.form.size(), QSize(ui::TwipsAPixeles(3500), 500));

    // Un borde fijo conserva el tamaño, pero igual lo lleva a 3500 twips.
    f.form.setProperty("BorderStyle", 1);
    // The saved 100 x 500 is not applied with this border. The current size is still checked: 300
    // pixels are 4500 twips and stay, but 200 are 3000 and rise to 3500.
    f.form.resize(300, 200);
    RecuperaUltimosValoresDB(&f.form);
    EXPECT_EQ(f.form.size(), QSize(300, ui::TwipsAPixeles(3500)));
}

// Saving deletes the old rows and inserts new ones in several statements, so a failure halfway
// could leave a mix. The test requires all or nothing.
TEST_F(UltimosValores, InsercionRechazadaConservaLasFilasAnteriores)
{
    FormPrueba f;
    for (int i = 0; i < 500; ++i)
        f.listaSimple->addItem(QStringLiteral("item %1").arg(i));
    f.nota->setText(QStringLiteral("primera"));
    GrabaUltimosValoresDB(&f.form, QString(), QString(), true);
    const QStringList antes = Filas(QStringLiteral("FrmPrueba"));
    // More than 1000 rows are needed so that there is a third insertion after the one that fails.
    ASSERT_GT(antes.size(), 1000);

    // La segunda inserción lleva el ítem 400 y el servidor la rechaza.
    f.nota->setText(QStringLiteral("segunda"));
    f.listaSimple->item(400)->setText(QStringLiteral("rechazado"));
    // The failure is tied to a text found in the changed item, so the first save, already done, is
    // not affected.
    ado::FallasGlobales().FallarSentencia(QStringLiteral("rechazado"), 547);
    Grabador().textos.clear();
    GrabaUltimosValoresDB(&f.form, QString(), QString(), true);
    EXPECT_EQ(FilasPorInsercion().size(), 3);
    // The old list must be identical, order included: neither the deletion nor the rows of the
    // accepted insertions may remain. "segunda" must not have replaced "primera".
    EXPECT_EQ(Filas(QStringLiteral("FrmPrueba")), antes);
}

// Element 0 of Txtfields is left out when it is bound to a key field, so that recovering a form
// does not bring back the code of an old record. Codigo, CUENTA and IDCliente count as keys;
// Nombre does not.
TEST_F(UltimosValores, CajaClaveDeTxtfieldsNoSeGuarda)
{
    struct Caso {
        const char* campo;
        bool guardada;
    };
    for (const Caso c : {Caso{"Codigo", false}, Caso{"CUENTA", false}, Caso{"IDCliente", false}, Caso{"Nombre", true}}) {
        FormPrueba f;
        f.clave->setProperty("DataField", QString::fromLatin1(c.campo));
        f.clave->setText(QStringLiteral("clave"));
        f.descripcion->setProperty("DataField", QStringLiteral("ID")); // otro elemento: se guarda siempre
        f.descripcion->setText(QStringLiteral("segundo"));
        // The suffix is the same in the four turns, so this also relies on each save replacing the
        // rows of the previous one. If they piled up, the exact comparison below would fail.
        GrabaUltimosValoresDB(&f.form, QStringLiteral("_C"));
        const QStringList filas = Filas(QStringLiteral("FrmPrueba_C")).filter(QStringLiteral("|Txtfields|"));
        QStringList esperadas;
        if (c.guardada)
            esperadas << QStringLiteral("TextBox|Txtfields|Text|%1|clave").arg(QString::fromLatin1(c.campo));
        esperadas << QStringLiteral("TextBox|Txtfields|Text|ID|segundo");
        EXPECT_EQ(filas, esperadas) << c.campo;
    }
}

// With nothing saved the controls keep their values, but the limits still apply to the form as it
// stands: -10 goes to 0, and a width of 50 pixels, 750 twips, rises to 3500. The height of 300
// pixels is 4500 twips and stays.
TEST_F(UltimosValores, SinFilasSoloLosLimites)
{
    FormPrueba f;
    f.form.setObjectName(QStringLiteral("FrmSinFilas"));
    f.nota->setText(QStringLiteral("queda"));
    f.form.move(-10, -10);
    f.form.resize(50, 300);
    RecuperaUltimosValoresDB(&f.form);
    EXPECT_EQ(f.nota->text(), QStringLiteral("queda"));
    EXPECT_EQ(f.form.pos(), QPoint(0, 0));
    EXPECT_EQ(f.form.size(), QSize(ui::TwipsAPixeles(3500), 300));
}
