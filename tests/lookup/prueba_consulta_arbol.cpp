// Consulta en árbol: familias de la demostración, árbol de una sentencia,
// búsqueda, F5, marcas de rama, aceptar y cancelar.
#include "tests/lookup/EntornoConsultas.h"

#include "lookup/Lib_FrmCons3Tree.h"
#include "platform/ui/TeclasVb.h"
#include "platform/ui/TreeView.h"

#include <QComboBox>
#include <QScreen>

// The tests fill in the form's fields, call its handlers directly and read the result from TreeV.
// Node keys are the letter "A" followed by the code, so code 0101 is "A0101", and the root, which
// has no code, is plain "A".
class ConsultaArbol : public EntornoConsultas
{
protected:
    void SetUp() override
    {
        // The base preparation goes first, ahead of the first statement run here. T_COD starts
        // with no rows, so a test that needs codes adds them through Codigos.
        EntornoConsultas::SetUp();
        gEsAdministrador = true;
        Ejecutar(QStringLiteral("CREATE TABLE T_COD (ORDEN INTEGER, COD TEXT, Descripcion TEXT)"));
    }

    // The key must exist in the tree, since the node found is used directly. Only a node without a
    // parent gives "(ninguno)".
    static QString Padre(const Lib_FrmCons3Tree& f, const QString& clave)
    {
        const ui::Node* padre = f.TreeV->NodoPorClave(clave)->Parent();
        return padre ? padre->Key() : QStringLiteral("(ninguno)");
    }

    // ORDEN takes the position in the list, so "ORDER BY ORDEN" returns the codes as the test
    // wrote them. The code is pasted twice into the statement, for COD and for "DES <code>", so it
    // must not contain an apostrophe.
    static void Codigos(const QStringList& codigos)
    {
        for (int i = 0; i < codigos.size(); ++i)
            Ejecutar(QStringLiteral("INSERT INTO T_COD VALUES (%1, '%2', 'DES %2')").arg(i).arg(codigos[i]));
    }
};

TEST_F(ConsultaArbol, FamiliasDeLaDemostracionSegunSusCodigos)
{
    Lib_FrmCons3Tree f;
    f.sql = QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS");
    f.CampoDevuelto = QStringLiteral("IdFamilia");
    f.Form_Load();
    // Form_Load swaps the short SELECT for the form's own families statement.
    EXPECT_EQ(f.sql, Lib_FrmCons3Tree::SentenciaFamilias());
    // The root plus the nine families listed below.
    ASSERT_EQ(f.TreeV->CantidadNodos(), 10);
    EXPECT_EQ(f.TreeV->Nodo(1)->Text(), QStringLiteral("Consulta..."));
    EXPECT_TRUE(f.TreeV->Nodo(1)->Expanded());
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A0101"))->Text(), QStringLiteral("0101 - BEBIDAS"));
    const std::pair<const char*, const char*> padres[] = {
        {"A01", "A"},       {"A0101", "A01"}, {"A010101", "A0101"}, {"A010102", "A0101"}, {"A0102", "A01"},
        {"A02", "A"},       {"A0201", "A02"}, {"A0202", "A02"},     {"A03", "A"}};
    for (const auto& [clave, padre] : padres)
        EXPECT_EQ(Padre(f, QString::fromLatin1(clave)), QString::fromLatin1(padre)) << clave;
}

// A code hangs from the longest other code that begins it: 101 starts with both 1 and 10 and goes
// under 10, while 2 has no such code and goes under the root. Letter case is ignored when
// comparing, so ab1 hangs from AB, but the key keeps it as written.
TEST_F(ConsultaArbol, ArbolDeUnaSentenciaPorElCodigoMasLargo)
{
    Codigos({QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("101"), QStringLiteral("2"),
             QStringLiteral("AB"), QStringLiteral("ab1")});
    Lib_FrmCons3Tree f;
    f.sql = QStringLiteral("SELECT COD, Descripcion FROM T_COD ORDER BY ORDEN");
    f.Form_Load();
    const std::pair<const char*, const char*> padres[] = {
        {"A1", "A"}, {"A10", "A1"}, {"A101", "A10"}, {"A2", "A"}, {"AAB", "A"}, {"Aab1", "AAB"}};
    for (const auto& [clave, padre] : padres)
        EXPECT_EQ(Padre(f, QString::fromLatin1(clave)), QString::fromLatin1(padre)) << clave;
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A101"))->Text(), QStringLiteral("101 - DES 101"));
}

TEST_F(ConsultaArbol, SinFilasSoloLaRaiz)
{
    Lib_FrmCons3Tree f;
    f.sql = QStringLiteral("SELECT COD, Descripcion FROM T_COD");
    f.Form_Load();
    ASSERT_EQ(f.TreeV->CantidadNodos(), 1);
    EXPECT_EQ(f.TreeV->Nodo(1)->Key(), QStringLiteral("A"));
}

TEST_F(ConsultaArbol, BusquedaPorCodigoODescripcion)
{
    Lib_FrmCons3Tree f;
    f.sql = QStringLiteral("v_ta_familias");
    f.Form_Load();
    // Changing the text is enough to search. "con" and "C" find the root by its text
    // "Consulta...", and an empty text returns to it. "02" selects A02 although 0102 and 0202 also
    // contain it. Going from "lava" (A0202) back to "beb" (A0101) shows that the search does not
    // just move forward from the current selection.
    const std::pair<const char*, const char*> casos[] = {
        {"con", "A"}, {"C", "A"}, {"", "A"}, {"02", "A02"}, {"0102", "A0102"}, {"lava", "A0202"}, {"beb", "A0101"}};
    for (const auto& [texto, clave] : casos) {
        f.CmbSearch->setEditText(QString::fromLatin1(texto));
        ASSERT_NE(f.TreeV->SelectedItem(), nullptr) << texto;
        EXPECT_EQ(f.TreeV->SelectedItem()->Key(), QString::fromLatin1(clave)) << texto;
    }
}

TEST_F(ConsultaArbol, F5EstrechaLaSentencia)
{
    Codigos({QStringLiteral("1"), QStringLiteral("2")});
    Ejecutar(QStringLiteral("UPDATE T_COD SET Descripcion = 'O''Brien' WHERE COD = '2'"));
    Lib_FrmCons3Tree f;
    f.sql = QStringLiteral("SELECT COD, Descripcion FROM T_COD ORDER BY ORDEN");
    f.Form_Load();
    f.CmbSearch->setEditText(QStringLiteral("o'b"));
    int tecla = ui::vbKeyF5;
    f.CmbSearch_KeyDown(tecla, 0);
    // The condition goes in before ORDER BY, and the apostrophe is doubled so that it stays inside
    // the literal. The repeated spaces are part of the expected text.
    EXPECT_EQ(f.sql, QStringLiteral("SELECT COD, Descripcion FROM T_COD  where Descripcion like '%o''b%' ORDER BY ORDEN"));
    EXPECT_TRUE(f.CmbSearch->currentText().isEmpty());
    ASSERT_EQ(f.TreeV->CantidadNodos(), 2);
    EXPECT_EQ(f.TreeV->Nodo(2)->Key(), QStringLiteral("A2"));
    // Una segunda búsqueda se suma con "and".
    f.CmbSearch->setEditText(QStringLiteral("x"));
    // The key is set again so that the second call receives F5 whatever the first one left in the
    // variable.
    tecla = ui::vbKeyF5;
    f.CmbSearch_KeyDown(tecla, 0);
    EXPECT_EQ(f.sql, QStringLiteral("SELECT COD, Descripcion FROM T_COD  where Descripcion like '%o''b%'  and "
                                    "Descripcion like '%x%' ORDER BY ORDEN"));
    // The remaining row, O'Brien, has no "x", so only the root is left.
    EXPECT_EQ(f.TreeV->CantidadNodos(), 1);

    // En las familias F5 vuelve a armar el árbol entero.
    Lib_FrmCons3Tree familias;
    familias.sql = QStringLiteral("v_ta_familias");
    familias.Form_Load();
    familias.CmbSearch->setEditText(QStringLiteral("zzz"));
    tecla = ui::vbKeyF5;
    familias.CmbSearch_KeyDown(tecla, 0);
    EXPECT_EQ(familias.TreeV->CantidadNodos(), 10);
    EXPECT_TRUE(familias.CmbSearch->currentText().isEmpty());
}

TEST_F(ConsultaArbol, LaMarcaBajaPorTodaLaRama)
{
    QStringList codigos;
    // Nine codes, from "1" to nine ones, each beginning with the one before it. They form a single
    // chain below the root, deep enough to show that the mark reaches the last level.
    for (QString c = QStringLiteral("1"); c.size() <= 9; c += QStringLiteral("1"))
        codigos << c;
    Codigos(codigos);
    Lib_FrmCons3Tree f;
    f.sql = QStringLiteral("SELECT COD, Descripcion FROM T_COD ORDER BY ORDEN");
    f.CheckBoxes = true;
    f.CampoDevuelto = QStringLiteral("CODIGO");
    f.Form_Load();
    ASSERT_EQ(f.TreeV->CantidadNodos(), 10);
    f.TreeV->MarcarPorUsuario(f.TreeV->Nodo(1), true);
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(f.TreeV->Nodo(i)->Checked()) << i;
    // Unmarking code 1111 also clears the codes below it, but the ancestors keep their marks: 111
    // stays marked and the last code does not.
    f.TreeV->MarcarPorUsuario(f.TreeV->NodoPorClave(QStringLiteral("A1111")), false);
    EXPECT_TRUE(f.TreeV->NodoPorClave(QStringLiteral("A111"))->Checked());
    EXPECT_FALSE(f.TreeV->NodoPorClave(QStringLiteral("A111111111"))->Checked());
    // Aceptar devuelve los códigos marcados, la raíz con su código vacío.
    f.CmdAceptar_Click();
    ASSERT_TRUE(f.Valores);
    QStringList valores;
    for (const vb::Variant& v : *f.Valores)
        valores << v.toString();
    EXPECT_EQ(valores, (QStringList{QString(), "1", "11", "111"}));
}

TEST_F(ConsultaArbol, AceptarDevuelveElCodigoGuardado)
{
    // The key's leading "A" is dropped, so A0201 returns 0201 and the root returns an empty text.
    // With a CampoDevuelto that is not the code's field, the earlier value stays. Starting from
    // "previo" tells that case apart from an empty result.
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"IdFamilia", "A0201", "0201"}, {"IdFamilia", "A", ""}, {"OTRA", "A0201", "previo"}};
    for (const auto& [campo, clave, valor] : casos) {
        Lib_FrmCons3Tree f;
        f.sql = QStringLiteral("v_ta_familias");
        f.CampoDevuelto = QString::fromLatin1(campo);
        f.ValorDevuelto = vb::Variant(QStringLiteral("previo"));
        f.Form_Load();
        f.TreeV->NodoPorClave(QString::fromLatin1(clave))->EstablecerSelected(true);
        f.CmdAceptar_Click();
        EXPECT_EQ(f.ValorDevuelto.toString(), QString::fromLatin1(valor)) << clave;
    }
}

// Como la consulta en lista, el árbol se abre en el centro de la pantalla.
TEST_F(ConsultaArbol, SeAbreEnElCentroDeLaPantalla)
{
    auto consultas = Consultas();
    consultas->CampoDevuelto = QStringLiteral("IdFamilia");
    QRect marco, ventana, pantalla;
    // The callback is registered before the query opens the form. It measures the window while it
    // is visible and then cancels it to end the modal.
    Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3Tree"), [&](QWidget* w) {
        auto* f = static_cast<Lib_FrmCons3Tree*>(w);
        EXPECT_TRUE(f->isVisible());
        marco = f->frameGeometry();
        ventana = f->geometry();
        pantalla = f->screen()->availableGeometry();
        f->CmdCancelar_Click();
    });
    std::shared_ptr<vb::Collection> devueltos;
    QString clave, campoBusqueda, where, opcional, predeterminados;
    bool arbol = true;
    consultas->ConsultaSearch(QStringLiteral("V_TA_FAMILIAS"), devueltos, clave, campoBusqueda, where, opcional, arbol,
                              predeterminados);
    // An empty rectangle would mean that the callback did not run, and the check on the centre
    // would prove nothing.
    ASSERT_FALSE(marco.isEmpty());
    // A lo sumo corrido por el marco que el sistema de ventanas le pone alrededor.
    const int borde = (marco.width() - ventana.width() + marco.height() - ventana.height()) / 2;
    EXPECT_LE((marco.center() - pantalla.center()).manhattanLength(), borde + 2)
        << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
}
