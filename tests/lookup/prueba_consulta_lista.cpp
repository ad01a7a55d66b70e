// Consulta en lista sobre la base de demostración: columnas, colores de stock,
// anchos, marcas previas, búsquedas con F5, orden por fecha, cantidades, faltantes
// y "N&uevo".
#include "tests/lookup/EntornoConsultas.h"
#include "tests/TextosCortados.h"

#include "lookup/Lib_FrmCons3.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TeclasVb.h"
#include "platform/vb/Regional.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

// The tests set the statement and options on a form, load it with Form_Load or show, and then call
// its handlers or read ListView1. Answers to dialogs are queued in Guion before the action that
// opens them. Mind the two ways of counting: Fila and Columna start at 1, while CmbSearch, the
// header sections and the cell indexes of a row start at 0.
class ConsultaLista : public EntornoConsultas
{
protected:
    void SetUp() override
    {
        EntornoConsultas::SetUp();
        gEsAdministrador = true;
        // The declared types and sizes matter, because the column widths are checked against them.
        Ejecutar(QStringLiteral("CREATE TABLE T_PERSONAS (CODIGO VARCHAR(10), NOMBRE VARCHAR(200), SALDO NUMERIC(18,2), "
                                "FECHA DATETIME, GRUPO CHAR(5))"));
        // The rows are chosen for their edge cases: A0 is the beginning of A01, "JU" appears at
        // the start of some names and inside PEDRO JUAREZ, one code is empty, one name has an
        // apostrophe, and the dates do not follow the order of insertion.
        const char* filas[] = {"('A01', 'JUAN PEREZ', 10, '2026-03-01 00:00:00', 'B')",
                               "('B02', 'JULIA PENA', 20, '2026-01-01 00:00:00', 'A')",
                               "('A0', 'PEDRO JUAREZ', 30, '2026-02-01 00:00:00', 'A')",
                               "('C03', 'JU PEREZ', 40, '2026-04-01 00:00:00', 'B')",
                               "('', 'O''BRIEN', 50, '2026-05-01 00:00:00', 'B')"};
        for (const char* f : filas)
            Ejecutar(QStringLiteral("INSERT INTO T_PERSONAS VALUES ") + QString::fromLatin1(f));
    }

    // Column 0 is the row's own text and the others are its subitems, so 1 means the second column
    // on screen.
    static QStringList Textos(const Lib_FrmCons3& f, int columna = 0)
    {
        QStringList t;
        for (int i = 1; i <= f.ListView1->CantidadFilas(); ++i)
            t << (columna == 0 ? f.ListView1->Fila(i)->Text() : f.ListView1->Fila(i)->SubItems(columna));
        return t;
    }

    // Leaves the text in the box and sends F5 to that same box, as a user would. The box number is
    // also the position of the column it filters.
    static void F5(Lib_FrmCons3& f, int cuadro, const QString& texto)
    {
        f.CmbSearch[cuadro]->setEditText(texto);
        int tecla = ui::vbKeyF5;
        f.CmbSearch_KeyDown(cuadro, tecla, 0);
    }

    // Width in twips of that many "X" in the form's font, the unit in which the expected column
    // widths are given.
    static double AnchoX(const Lib_FrmCons3& f, int letras)
    {
        return ui::PixelesATwips(QFontMetrics(f.font()).horizontalAdvance(QString(letras, QLatin1Char('X'))));
    }
};

TEST_F(ConsultaLista, ArticulosConColoresDeStockYNombresDePrecio)
{
    Ejecutar(QStringLiteral("CREATE TABLE T_STOCK (IdArticulo CHAR(25), Stock NUMERIC(18,4))"));
    // The identifiers are stored padded with spaces, so they are trimmed to compare them. Article
    // 3 takes the ELSE branch and gets a stock of 10, equal to its reorder point.
    Ejecutar(QStringLiteral("INSERT INTO T_STOCK SELECT IdArticulo, CASE TRIM(IdArticulo) WHEN '9' THEN 5 WHEN '1' THEN 20 "
                            "WHEN '2' THEN 3 ELSE 10 END FROM V_MA_ARTICULOS WHERE TRIM(IdArticulo) IN ('1','2','3','9')"));
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT a.Descripcion, a.IdArticulo, a.PuntoPedido AS PUNTOPEDIDO, t.Stock, a.Precio1 AS PRECIO1 "
                           "FROM V_MA_ARTICULOS a JOIN T_STOCK t ON t.IdArticulo = a.IdArticulo ORDER BY a.ID");
    // The levels are given both as text and as numbers, and "si" in lower case, to check that all
    // of these forms are accepted.
    f.StkNivel1 = vb::Variant(QStringLiteral("49152"));
    f.StkNivel2 = vb::Variant(16711680);
    f.StkNivel3 = vb::Variant(QStringLiteral("255"));
    f.StkNivel4 = vb::Variant(33023);
    f.MuestraStock = QStringLiteral("si");
    f.Form_Load();
    ASSERT_EQ(f.ListView1->CantidadColumnas(), 5);
    // Only the title of PRECIO1 is replaced by the name of the price; IdArticulo keeps its own.
    EXPECT_EQ(f.ListView1->Columna(5)->Text(), QStringLiteral("PRECIO LISTA"));
    EXPECT_EQ(f.ListView1->Columna(2)->Text(), QStringLiteral("IdArticulo"));
    ASSERT_EQ(f.ListView1->CantidadFilas(), 4);
    // Artículos 1 (PP 10, S 20), 2 (PP 10, S 3), 3 (PP 10, S 10) y 9 (PP 0, S 5).
    const long colores[] = {16711680, 255, 33023, 49152};
    for (int i = 1; i <= 4; ++i) {
        const ui::ListItem* fila = f.ListView1->Fila(i);
        EXPECT_TRUE(fila->Bold(0)) << i;
        EXPECT_EQ(fila->ForeColor(0), colores[i - 1]) << i;
        // Index 4 is the fifth column: the colour and the bold reach the end of the row, not just
        // its first cell.
        EXPECT_EQ(fila->ForeColor(4), colores[i - 1]) << i;
        EXPECT_TRUE(fila->Bold(4)) << i;
    }
    // Sin "SI" no hay colores.
    Lib_FrmCons3 sinColor;
    sinColor.sql = f.sql;
    sinColor.StkNivel1 = vb::Variant(255);
    sinColor.Form_Load();
    EXPECT_FALSE(sinColor.ListView1->Fila(1)->Bold(0));
}

TEST_F(ConsultaLista, AnchosDeColumnaPorTipoYTamano)
{
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT CODIGO, NOMBRE, SALDO, GRUPO FROM T_PERSONAS");
    f.Form_Load();
    ASSERT_EQ(f.ListView1->CantidadColumnas(), 4);
    // VARCHAR(10) gives 10 letters, VARCHAR(200) stops at the limit of 60, NUMERIC(18,2) takes 12
    // and CHAR(5) takes 5.
    const int letras[] = {10, 60, 12, 5};
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(f.ListView1->Columna(i)->Width(), AnchoX(f, letras[i - 1])) << i;
    // "GRUPO" no entra en 5 "X": la columna toma el ancho de su título.
    const auto* cabecera = dynamic_cast<const ui::CabeceraListView*>(f.ListView1->header());
    ASSERT_NE(cabecera, nullptr);
    // Checks the premise first: if the title fitted in 5 "X", the next comparison would not test
    // the widening.
    ASSERT_GT(cabecera->AnchoParaTituloEntero(3), ui::TwipsAPixeles(AnchoX(f, 5)));
    EXPECT_EQ(f.ListView1->Columna(4)->Width(), ui::PixelesATwips(cabecera->AnchoParaTituloEntero(3)));
    // Cada columna con su cuadro de búsqueda, con el nombre de la columna.
    ASSERT_EQ(f.CmbSearch.size(), 4u);
    EXPECT_EQ(f.CmbSearch[2]->property("DataField").toString(), QStringLiteral("SALDO"));
    // The box starts where its column starts, once the twips are converted to pixels.
    EXPECT_EQ(f.CmbSearch[1]->x(), ui::TwipsAPixeles(f.ListView1->Columna(2)->Left()));

    Lib_FrmCons3 mas10;
    mas10.sql = f.sql;
    // "@10" adds ten letters to each column. It is added after the limit, so NOMBRE goes from 60
    // to 70, and with 15 letters GRUPO no longer needs widening for its title.
    mas10.ValoresDefault = QStringLiteral("@10");
    mas10.Form_Load();
    const int conDiez[] = {20, 70, 22, 15};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(mas10.ListView1->Columna(i)->Width(), AnchoX(mas10, conDiez[i - 1])) << i;
}

// La lista escribe en negrita y con otra letra que la de sus "X": una columna se ensancha hasta
// mostrar enteros su título y sus valores ("idRubro" y "WWWW" en 4 "X"), sin pasar del ancho de
// 60 "X"; lo que ni así entra termina en "…" y se lee entero en la ayuda.
TEST_F(ConsultaLista, TitulosYValoresEnterosHastaElTopeYLoDemasEnLaAyuda)
{
    // 80 letters in the value and 83 in the title, all or mostly wide ones, so that neither fits
    // in the 60 "X" limit.
    const QString nota(80, QLatin1Char('W'));
    const QString titulo = QStringLiteral("Observaciones") + QString(70, QLatin1Char('M'));
    Ejecutar(QStringLiteral("CREATE TABLE T_RUBROS (Descripcion VARCHAR(50), idRubro INT, Sigla CHAR(4), Nota VARCHAR(200))"));
    Ejecutar(QStringLiteral("INSERT INTO T_RUBROS VALUES ('LIMPIEZA', 3, 'WWWW', '%1')").arg(nota));
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT Descripcion, idRubro, Sigla, Nota AS %1 FROM T_RUBROS").arg(titulo);
    // Here the form is shown instead of calling Form_Load, because the test looks at texts as they
    // are painted and at help that appears over the window.
    f.show();
    ASSERT_EQ(f.ListView1->CantidadColumnas(), 4);
    EXPECT_EQ(prueba::TextosCortados(&f), QStringList());

    auto* cabecera = dynamic_cast<ui::CabeceraListView*>(f.ListView1->header());
    ASSERT_NE(cabecera, nullptr);
    const QStringList titulos{QStringLiteral("Descripcion"), QStringLiteral("idRubro"), QStringLiteral("Sigla")};
    ui::ListItem* fila = f.ListView1->Fila(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cabecera->TextoMostrado(i), titulos[i]) << i;
        EXPECT_FALSE(f.ListView1->CeldaRecortada(fila, i)) << i;
    }
    EXPECT_GT(f.ListView1->Columna(2)->Width(), AnchoX(f, 4));
    EXPECT_GT(f.ListView1->Columna(3)->Width(), AnchoX(f, 4));
    // La nota y su título no entran en 60 "X": la columna queda en el tope.
    EXPECT_EQ(f.ListView1->Columna(4)->Width(), AnchoX(f, 60));
    const QString mostrado = cabecera->TextoMostrado(3);
    // Without its last character, the ellipsis, the text must be the beginning of the real title.
    // The size check rules out a title reduced to the ellipsis alone.
    EXPECT_TRUE(mostrado.size() > 1 && mostrado.endsWith(QChar(0x2026)) && titulo.startsWith(mostrado.chopped(1)))
        << mostrado.toStdString();
    EXPECT_TRUE(f.ListView1->CeldaRecortada(fila, 3));

    // La ayuda que muestra el punto (vacía: ninguna; la anterior queda a la vista un momento).
    const auto ayuda = [](QWidget* donde, QPoint punto) {
        const QString ninguna = QStringLiteral("(ninguna)");
        QToolTip::showText(donde->mapToGlobal(punto), ninguna, donde);
        QHelpEvent evento(QEvent::ToolTip, punto, donde->mapToGlobal(punto));
        QApplication::sendEvent(donde, &evento);
        const QString texto = QToolTip::text();
        QToolTip::hideText();
        return texto == ninguna ? QString() : texto;
    };
    // The points fall 3 pixels inside each section, in viewport coordinates. The cut title gives
    // its full text, and the one that fits gives no help; the two checks after these do the same
    // with the cells of the row.
    EXPECT_EQ(ayuda(cabecera->viewport(), QPoint(cabecera->sectionViewportPosition(3) + 3, 4)), titulo);
    EXPECT_EQ(ayuda(cabecera->viewport(), QPoint(cabecera->sectionViewportPosition(1) + 3, 4)), QString());
    const int y = f.ListView1->visualItemRect(fila).center().y();
    EXPECT_EQ(ayuda(f.ListView1->viewport(), QPoint(cabecera->sectionViewportPosition(3) + 3, y)), nota);
    EXPECT_EQ(ayuda(f.ListView1->viewport(), QPoint(cabecera->sectionViewportPosition(2) + 3, y)), QString());
    f.hide();
}

// El alto de la ventana en sus medidas cuenta su marco (barra de título y bordes), como el de
// VB: los botones quedan al pie, sin una franja vacía del alto del marco debajo.
TEST_F(ConsultaLista, LosBotonesQuedanAlPieDeLaVentana)
{
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT CODIGO, NOMBRE FROM T_PERSONAS");
    f.show();
    for (const int alto : {341, 500}) {
        SCOPED_TRACE(alto);
        f.resize(f.width(), alto);
        // CmdAceptar is positioned inside Frame1, so both offsets are added to get its bottom edge
        // in the window. The result is the gap below the buttons, which must be neither negative
        // nor more than 12 pixels.
        const int debajo = f.height() - (f.Frame1->y() + f.CmdAceptar->y() + f.CmdAceptar->height());
        EXPECT_GE(debajo, 0);
        EXPECT_LE(debajo, 12);
        // La lista sigue por encima de su barra y de los botones.
        EXPECT_LE(f.picFields->y() + f.ListView1->y() + f.ListView1->height(), f.Frame1->y());
        EXPECT_LE(f.HScroll1->y() + f.HScroll1->height(), f.Frame1->y());
    }
    f.hide();
}

TEST_F(ConsultaLista, ArchivoDeAnchos)
{
    const QString ruta = Programa() + QStringLiteral("/CONSULTASLEN.CVX");
    struct Caso {
        QByteArray archivo;
        QString sql;
        std::vector<double> anchos; // 0: el de Encolumnar
    };
    const QString sql = QStringLiteral("SELECT CODIGO, NOMBRE, SALDO FROM T_PERSONAS");
    // The first case gives two widths and leaves the third column automatic. In the second, the
    // lower-case name does not match and the exact one is used. In the third, the first matching
    // line wins and its missing widths are not filled from the next line. The last looks up
    // Stk_ma_articulos under VT_MA_ARTICULOS and keeps the decimals.
    const Caso casos[] = {
        {"\"T_PERSONAS\",\"1500|2000|\"\r\n", sql, {1500, 2000, 0}},
        {"\"t_personas\",\"1500|2000|2500|\"\r\n\"T_PERSONAS\",\"900|800|700|\"\r\n", sql, {900, 800, 700}},
        {"\"T_PERSONAS\",\"1500|\"\r\n\"T_PERSONAS\",\"900|800|700|\"\r\n", sql, {1500, 0, 0}},
        {"\"VT_MA_ARTICULOS\",\"1529.188|1575.081|\"\r\n",
         QStringLiteral("SELECT Descripcion, IdArticulo FROM Stk_ma_articulos"), {1529.188, 1575.081}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo.toStdString());
        // The file is deleted before loading the reference form, which must measure the automatic
        // widths, and written again before loading the form under test. Swapping these steps would
        // compare the file with itself.
        QFile::remove(ruta);
        Lib_FrmCons3 sinArchivo;
        sinArchivo.sql = c.sql;
        sinArchivo.Form_Load();
        prueba::Escribir(ruta, c.archivo);
        Lib_FrmCons3 f;
        f.sql = c.sql;
        f.Form_Load();
        ASSERT_EQ(f.ListView1->CantidadColumnas(), static_cast<int>(c.anchos.size()));
        for (int i = 1; i <= f.ListView1->CantidadColumnas(); ++i) {
            // A 0 in the case stands for "no width in the file", and the expected value then comes
            // from the form loaded without it.
            const double esperado = c.anchos[i - 1] != 0 ? c.anchos[i - 1] : sinArchivo.ListView1->Columna(i)->Width();
            EXPECT_DOUBLE_EQ(f.ListView1->Columna(i)->Width(), esperado) << i;
        }
    }
    Lib_FrmCons3 f;
    f.sql = casos[3].sql;
    f.Form_Load();
    EXPECT_EQ(f.NombreTabla(), QStringLiteral("VT_MA_ARTICULOS"));
}

TEST_F(ConsultaLista, ListaAnchaOcupaLaPantallaMenos480)
{
    QString columnas;
    // Twelve copies of a column at the 60 "X" limit, each with its own alias, to exceed the width
    // of the screen.
    for (int i = 0; i < 12; ++i)
        columnas += QStringLiteral("%1NOMBRE AS N%2").arg(i ? QStringLiteral(", ") : QString()).arg(i);
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM T_PERSONAS");
    f.Form_Load();
    const double pantalla = ui::PixelesATwips(QGuiApplication::primaryScreen()->geometry().width());
    EXPECT_EQ(f.width(), ui::TwipsAPixeles(pantalla - 480));

    Lib_FrmCons3 angosta;
    angosta.sql = QStringLiteral("SELECT CODIGO FROM T_PERSONAS");
    angosta.Form_Load();
    // The list measures its column plus 360 twips, and the window adds 280 more. The value passes
    // through pixels and back because the list can only have a whole number of them; leaving out
    // that step could move the result by one pixel.
    const double lista = ui::PixelesATwips(ui::TwipsAPixeles(angosta.ListView1->Columna(1)->Width() + 360));
    EXPECT_EQ(angosta.width(), ui::TwipsAPixeles(lista + 280));
}

// La barra horizontal mueve el panel (cuadros de búsqueda y lista) hasta que la última columna
// queda a la vista al borde derecho, y no más: nunca muestra el fondo vacío después de ella. Una
// lista que entra en la ventana no se desplaza.
TEST_F(ConsultaLista, LaBarraHorizontalLlegaALaUltimaColumnaYNoMas)
{
    QString columnas;
    for (int i = 0; i < 12; ++i)
        columnas += QStringLiteral("%1NOMBRE AS N%2").arg(i ? QStringLiteral(", ") : QString()).arg(i);
    struct Caso {
        QString sql;
        bool entra;
    };
    const Caso casos[] = {
        {QStringLiteral("SELECT CODIGO, NOMBRE FROM T_PERSONAS"), true},
        {QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM T_PERSONAS"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        Lib_FrmCons3 f;
        f.sql = c.sql;
        f.show();
        const QHeaderView* cabecera = f.ListView1->header();
        const int ultima = f.ListView1->CantidadColumnas() - 1;
        // Borde derecho de la última columna y de lo que se ve, en la ventana.
        const auto finColumnas = [&] {
            return f.ListView1->viewport()->mapTo(&f, QPoint(cabecera->sectionViewportPosition(ultima)
                                                                 + cabecera->sectionSize(ultima), 0)).x();
        };
        const int finVisible = f.HScroll1->x() + f.HScroll1->width();
        // A maximum of 0 means there is nothing to scroll, which must happen exactly when the list
        // fits.
        EXPECT_EQ(f.HScroll1->maximum() == 0, c.entra);
        // Advances by pages as a user would. The limit of 200 steps makes a bar that does not move
        // fail the next check instead of leaving the test in an endless loop.
        for (int i = 0; i < 200 && f.HScroll1->value() < f.HScroll1->maximum(); ++i)
            f.HScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(f.HScroll1->value(), f.HScroll1->maximum());
        // Al final, la última columna se ve entera y el panel cubre todo el ancho visible.
        EXPECT_LE(finColumnas(), finVisible);
        EXPECT_GE(f.picFields->x() + f.picFields->width(), finVisible);
        // In the wide list the last column must also end less than 480 twips from the visible
        // edge, so the panel has not gone too far. The short list may end well before that edge.
        if (!c.entra)
            EXPECT_GT(finColumnas(), finVisible - ui::TwipsAPixeles(480));
        // Al achicar la ventana, el recorrido crece y sigue terminando en la última columna.
        f.resize(f.width() - 100, f.height());
        f.HScroll1->triggerAction(QAbstractSlider::SliderToMaximum);
        // The visible edge is read again from the bar, since the value saved earlier belongs to
        // the window before it was narrowed. With 100 pixels less, even the short list has to
        // scroll.
        EXPECT_LE(finColumnas(), f.HScroll1->x() + f.HScroll1->width());
        EXPECT_GE(f.picFields->x() + f.picFields->width(), f.HScroll1->x() + f.HScroll1->width());
        EXPECT_GT(f.HScroll1->maximum(), 0);
        f.hide();
    }
}

TEST_F(ConsultaLista, MarcasPreviasPorValoresEnteros)
{
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT NOMBRE, CODIGO FROM T_PERSONAS ORDER BY NOMBRE");
    f.CheckBoxes = true;
    f.CampoDevuelto = QStringLiteral("CODIGO");
    // The list is split by commas, ignoring spaces and letter case, so " b02" marks B02. Whole
    // values are compared: A01 does not mark A0, and the final comma does not mark the row with
    // the empty code. The code is in the second column and is found through CampoDevuelto.
    f.ValoresDefault = QStringLiteral("A01, b02,");
    f.Form_Load();
    QStringList marcadas;
    for (int i = 1; i <= f.ListView1->CantidadFilas(); ++i)
        if (f.ListView1->Fila(i)->Checked())
            marcadas << f.ListView1->Fila(i)->Text();
    EXPECT_EQ(marcadas, (QStringList{"JUAN PEREZ", "JULIA PENA"}));
}

TEST_F(ConsultaLista, F5ConYSinBusquedaPorContenido)
{
    struct Caso {
        bool like;
        const char* sentencia;
        QStringList filas;
    };
    const Caso casos[] = {
        {true, "SELECT CODIGO, NOMBRE FROM T_PERSONAS  WHERE NOMBRE LIKE '%ju%pe%' ORDER BY NOMBRE  ",
         {"C03", "A01", "B02"}},
        {false, "SELECT CODIGO, NOMBRE FROM T_PERSONAS  WHERE NOMBRE LIKE 'ju pe%' ORDER BY NOMBRE  ", {"C03"}},
    };
    for (const Caso& c : casos) {
        Lib_FrmCons3 f;
        f.sql = QStringLiteral("SELECT CODIGO, NOMBRE FROM T_PERSONAS ORDER BY NOMBRE");
        f.CfgUsaConsultaLIKE = c.like;
        f.Form_Load();
        F5(f, 1, QStringLiteral("ju pe"));
        EXPECT_EQ(f.sql, QString::fromLatin1(c.sentencia));
        EXPECT_EQ(Textos(f), c.filas);
        EXPECT_TRUE(f.CmbSearch[1]->currentText().isEmpty());
    }
}

TEST_F(ConsultaLista, F5SeSumaYConservaGroupBy)
{
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT CODIGO, NOMBRE FROM T_PERSONAS ORDER BY NOMBRE");
    f.Form_Load();
    F5(f, 1, QStringLiteral("ju"));
    F5(f, 0, QStringLiteral("a"));
    // The second condition is joined with AND to the first, still before ORDER BY, and each F5
    // leaves one more space at the end. JUAN, JULIA and JU PEREZ pass the first filter, and only
    // A01 also has a code starting with "a".
    EXPECT_EQ(f.sql, QStringLiteral("SELECT CODIGO, NOMBRE FROM T_PERSONAS  WHERE NOMBRE LIKE 'ju%'  AND CODIGO LIKE "
                                    "'a%' ORDER BY NOMBRE   "));
    EXPECT_EQ(Textos(f), (QStringList{"A01"}));
    // "&Nueva Busqueda" vuelve a la primera sentencia.
    f.CmdNueva_Click();
    EXPECT_EQ(f.ListView1->CantidadFilas(), 5);

    Lib_FrmCons3 g;
    g.sql = QStringLiteral("SELECT GRUPO, COUNT(*) AS N FROM T_PERSONAS GROUP BY GRUPO ORDER BY GRUPO");
    g.Form_Load();
    F5(g, 0, QStringLiteral("b"));
    // The WHERE has to go before GROUP BY, not just before ORDER BY, or the statement would not be
    // valid.
    EXPECT_EQ(g.sql, QStringLiteral("SELECT GRUPO, COUNT(*) AS N FROM T_PERSONAS  WHERE GRUPO LIKE 'b%' GROUP BY GRUPO "
                                    "ORDER BY GRUPO  "));
    EXPECT_EQ(Textos(g), (QStringList{"B"}));
    // Group B has three rows: A01, C03 and the one with the empty code. The count is expected with
    // its leading spaces.
    EXPECT_EQ(g.ListView1->Fila(1)->SubItems(1), QStringLiteral("   3"));

    Lib_FrmCons3 o;
    o.sql = QStringLiteral("SELECT NOMBRE, CODIGO FROM T_PERSONAS");
    o.Form_Load();
    // The apostrophe must reach the database as part of the text and not close the literal.
    F5(o, 0, QStringLiteral("o'b"));
    EXPECT_EQ(Textos(o), (QStringList{"O'BRIEN"}));
}

TEST_F(ConsultaLista, ClicEnColumnaDeFechaVuelveAConsultar)
{
    Lib_FrmCons3 f;
    const QString sql = QStringLiteral("SELECT CODIGO, FECHA FROM T_PERSONAS");
    f.sql = sql;
    f.OrdenarPorLwv = true;
    f.Form_Load();
    const QString antes = f.sql;
    f.ListView1_ColumnClick(f.ListView1->Columna(2));
    // From January to May, an order that neither the codes nor the insertion would give.
    EXPECT_EQ(Textos(f), (QStringList{"B02", "A0", "A01", "C03", ""}));
    // The query by date does not stay in the form's statement, so a later F5 starts from the same
    // text as before the click.
    EXPECT_EQ(f.sql, antes);
    EXPECT_FALSE(f.OrdenarPorLwv);
    // Un clic en otra columna ordena la lista por texto, alternando el sentido.
    f.ListView1_ColumnClick(f.ListView1->Columna(1));
    // The first click after ordering by date sorts upwards, with the empty code first, and the
    // second reverses it.
    EXPECT_EQ(Textos(f), (QStringList{"", "A0", "A01", "B02", "C03"}));
    f.ListView1_ColumnClick(f.ListView1->Columna(1));
    EXPECT_EQ(Textos(f), (QStringList{"C03", "B02", "A01", "A0", ""}));
}

TEST_F(ConsultaLista, TeclasDeCantidad)
{
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT CODIGO, '1,0' AS [**Cantidad**] FROM T_PERSONAS ORDER BY CODIGO");
    f.UsaCantidades = true;
    f.CheckBoxes = true;
    f.Form_Load();
    // Ordered by code, the first row is the one with the empty code, so this one is A0.
    ui::ListItem* fila = f.ListView1->Fila(2);
    f.ListView1->EstablecerSelectedItem(fila);
    // Sends the key to the list and returns the quantity left in the row. Each call uses its own
    // copy of the key code, because the handler can change it.
    auto tecla = [&](int codigo, int shift) {
        int k = codigo;
        f.ListView1_KeyDown(k, shift);
        return fila->SubItems(1);
    };
    // The answer is queued before pressing the key, since the dialog opens inside the handler. The
    // expected default is the current quantity, with its leading space.
    Guion().EsperarInputBox(QStringLiteral("3")).Texto(QStringLiteral("Ingrese la Cantidad del Articulo...")).Titulo(
        QStringLiteral("Carga de Datos")).Predeterminado(QStringLiteral(" 1,0"));
    // Shift+Insert asks for the quantity and writes it with two decimals, 3 as "3,00", and also
    // marks the row. Insert alone adds one without asking: 3,00 becomes "4,0".
    EXPECT_EQ(tecla(ui::vbKeyInsert, ui::vbShiftMask), QStringLiteral("3,00"));
    EXPECT_TRUE(fila->Checked());
    EXPECT_EQ(tecla(ui::vbKeyInsert, 0), QStringLiteral("4,0"));
    // An empty answer, as when cancelling, leaves the quantity at "0.00".
    Guion().EsperarInputBox(QString());
    EXPECT_EQ(tecla(ui::vbKeyInsert, ui::vbShiftMask), QStringLiteral("0.00"));
    fila->EstablecerSubItems(1, QStringLiteral("1,0"));
    // Delete subtracts one. From 1,0 it reaches zero, written "0.00", and the row loses its mark;
    // from 5,0 it goes down to "4,0".
    EXPECT_EQ(tecla(ui::vbKeyDelete, 0), QStringLiteral("0.00"));
    EXPECT_FALSE(fila->Checked());
    fila->EstablecerSubItems(1, QStringLiteral("5,0"));
    EXPECT_EQ(tecla(ui::vbKeyDelete, 0), QStringLiteral("4,0"));
}

TEST_F(ConsultaLista, TeclasDeLaListaVanAlCuadroDeBusqueda)
{
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT CODIGO, NOMBRE FROM T_PERSONAS ORDER BY CODIGO");
    f.Form_Load();
    // The list sends what is typed to the last box that had the focus, so the name box has to
    // receive it first.
    f.CmbSearch_GotFocus(1);
    for (int codigo : {int('J'), int('U'), ui::vbKeySpace, int('P')}) {
        int k = codigo;
        f.ListView1_KeyDown(k, 0);
        // The code is left at 0 to mark the key as handled; otherwise the list could also use it
        // for its own search.
        EXPECT_EQ(k, 0);
    }
    EXPECT_EQ(f.CmbSearch[1]->currentText(), QStringLiteral("JU P"));
    ASSERT_NE(f.ListView1->SelectedItem(), nullptr);
    EXPECT_EQ(f.ListView1->SelectedItem()->Text(), QStringLiteral("C03"));
    // The rows go by code: empty, A0, A01, B02 and C03, so JULIA PENA is number 4. The spaces
    // around the text and its case do not count. A result of 0 means no match, and an empty text
    // gives the first row.
    EXPECT_EQ(f.Busqueda(1, QStringLiteral(" jul ")), 4);
    EXPECT_EQ(f.Busqueda(1, QStringLiteral("zz")), 0);
    EXPECT_EQ(f.Busqueda(1, QString()), 1);
}

TEST_F(ConsultaLista, F12InformaElFaltante)
{
    // The clock is fixed because the date and time saved with the shortage are compared as exact
    // text.
    vb::FijarAhora(QDateTime(QDate(2026, 12, 17), QTime(10, 30, 0)));
    gUsuarioSistema = QStringLiteral("ANA");
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT Descripcion, TRIM(IdArticulo) AS idarticulo FROM V_MA_ARTICULOS ORDER BY ID");
    f.Form_Load();
    // Sin fila elegida no pasa nada.
    int tecla = ui::vbKeyF12;
    f.Form_KeyDown(tecla, 0);
    // The key counts as handled even without a chosen row, and no question appears.
    EXPECT_EQ(tecla, 0);
    f.ListView1->EstablecerSelectedItem(f.ListView1->Fila(1));
    Guion()
        .EsperarMsgBox(ui::vbYes)
        .Texto(QStringLiteral("Desea informar el articulo 1 GASEOSA COLA 2,25 LT\r\ncomo un faltante de stock?"))
        .Titulo(QStringLiteral("Atención!"))
        .Estilo(ui::vbQuestion | ui::vbYesNo);
    tecla = ui::vbKeyF12;
    f.Form_KeyDown(tecla, 0);
    ado::Recordset rs = Cnn().Execute(QStringLiteral("SELECT FechaHora, IdArticulo, Descripcion, Usuario FROM "
                                                     "V_MV_FALTANTES ORDER BY ID DESC"));
    // The statement shows the identifier trimmed, but it is saved again right-aligned in 25
    // characters, 24 spaces and the "1". The descending order puts the record just added first.
    EXPECT_EQ(rs.Fields(QStringLiteral("IdArticulo")).Value().toString(), QString(24, QLatin1Char(' ')) + QLatin1Char('1'));
    EXPECT_EQ(rs.Fields(QStringLiteral("Descripcion")).Value().toString(), QStringLiteral("GASEOSA COLA 2,25 LT"));
    EXPECT_EQ(rs.Fields(QStringLiteral("Usuario")).Value().toString(), QStringLiteral("ANA"));
    EXPECT_EQ(rs.Fields(QStringLiteral("FechaHora")).Value().toString(), QStringLiteral("17/12/2026 10:30:00"));

    // Un alta que falla se avisa.
    Ejecutar(QStringLiteral("DROP TABLE V_MV_FALTANTES"));
    // Two messages in this order: the usual question, answered yes, and then the warning, because
    // the table it would write to is gone. The row chosen before is still selected.
    Guion().EsperarMsgBox(ui::vbYes);
    Guion().EsperarMsgBox(ui::vbOK).Contiene(QStringLiteral("No se pudo informar el faltante de stock.")).Titulo(
        QStringLiteral("Atención!"));
    tecla = ui::vbKeyF12;
    f.Form_KeyDown(tecla, 0);
}

TEST_F(ConsultaLista, NuevoAbreElProgramaDeLaTabla)
{
    // The programs only need to exist in the folder: the launch is recorded by Guion, where the
    // test reads the command line.
    prueba::Escribir(Programa() + QStringLiteral("/CLIENTES.EXE"), "#!/bin/sh\n");
    prueba::Escribir(Programa() + QStringLiteral("/TABLAS.EXE"), "#!/bin/sh\n");
    // Suppliers open with parameter 0 and customers with 1, while another table passes its own
    // name.
    const std::pair<const char*, const char*> casos[] = {
        {"SELECT RAZON_SOCIAL, CODIGO FROM VT_PROVEEDORES", "@ParametroAdicional=0;"},
        {"SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES", "@ParametroAdicional=1;"},
        {"SELECT Descripcion, idRubro FROM V_TA_RUBROS", "@ParametroAdicional=V_TA_RUBROS;"}};
    for (const auto& [sql, parametro] : casos) {
        // Clears the launches of the previous case so that the count of one refers to this click.
        Guion().Limpiar();
        Lib_FrmCons3 f;
        f.sql = QString::fromLatin1(sql);
        f.Form_Load();
        f.CmdNuevo_Click();
        ASSERT_EQ(Guion().Programas().size(), 1u) << sql;
        EXPECT_TRUE(Guion().Programas()[0].lineaComandos.contains(QString::fromLatin1(parametro)))
            << Guion().Programas()[0].lineaComandos.toStdString();
    }
}
