// Niveles de los códigos, árbol de consultas, código siguiente y guarda de niveles inferiores.
#include "tests/workbench/designer/FormularioPrincipal.h"

#include "platform/vb/Conversiones.h"

#include <QLabel>
#include <algorithm>

namespace {

using ui::Guion;

// These cases check how the form turns the codes of V_TA_SCRIPT into a tree and how the configured
// levels decide which codes are valid. A node's key is "A" plus its code, and the root is plain
// "A". SinCarga opens the database and reads the levels without building the tree, so a case can
// alter the rows first and then call ArmarTreeVAutomatico. Changes made later by SQL show up only
// after the tree or the levels are read again.
class Arbol : public FormularioPrincipal
{
protected:
    // Claves de los nodos, sin la raíz, en orden de alta.
    QStringList Claves() const
    {
        QStringList claves;
        // Nodo counts from 1, so the loop includes CantidadNodos itself.
        for (int i = 1; i <= frm->TreeV->CantidadNodos(); ++i)
            if (frm->TreeV->Nodo(i)->Key() != u"A")
                claves.append(frm->TreeV->Nodo(i)->Key());
        return claves;
    }
    // Renders the whole tree as one string, so a single comparison covers texts, nesting and
    // order.
    QString Raiz() const { return Rama(frm->TreeV->NodoPorClave(QStringLiteral("A"))); }
};

TEST_F(Arbol, LaBaseDeDemostracionSigueLosNiveles)
{
    FrmDervolaPrueba& f = SinCarga();
    EXPECT_EQ(f.lblNiveles->text(), "Niveles: 2-2-3-0-0-0-0-0-0-0");
    EXPECT_EQ(f.DigitosNiveles(), (std::array<std::int16_t, 10>{2, 2, 3, 0, 0, 0, 0, 0, 0, 0}));
    // Each position is the running sum of the digits: 2, 2+2=4, 4+3=7. Levels with 0 digits add
    // nothing and repeat the 7.
    EXPECT_EQ(f.PosicionesNiveles(), (std::array<std::int16_t, 10>{2, 4, 7, 7, 7, 7, 7, 7, 7, 7}));
    f.ArmarTreeVAutomatico();
    EXPECT_EQ(Raiz(), "Consultas - Listados[01 - Ventas[0101 - Ventas por cliente[0101001 - Detalle por articulo],"
                      "0102 - Ventas por vendedor,0103 - Ventas mensuales],"
                      "02 - Articulos[0201 - Stock por deposito,0202 - Bajo punto de pedido,0203 - Los cinco mas caros],"
                      "03 - Contabilidad[0301 - Sumas y saldos],04 - Clientes activos]");
    EXPECT_TRUE(f.TreeV->NodoPorClave(QStringLiteral("A"))->Expanded());
}

TEST_F(Arbol, UnCodigoSinPadreQuedaJuntoAlAnteriorYSinFilasSoloLaRaiz)
{
    FrmDervolaPrueba& f = SinCarga();
    Ejecutar(QStringLiteral("DELETE FROM V_TA_SCRIPT WHERE CLAVE = '02'"));
    f.ArmarTreeVAutomatico();
    // With 02 gone, 0201 follows 0103 in code order. Both have four digits, so it becomes the next
    // sibling of 0103 and shares its parent, 01.
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A0201"))->Parent()->Key(), "A01");
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A0201"))->Previous()->Key(), "A0103");

    Ejecutar(QStringLiteral("UPDATE V_TA_SCRIPT SET MARCA = 'XX'"));
    f.ArmarTreeVAutomatico();
    // Rows whose MARCA is not 'CL' are left out, and the rebuild also drops the nodes of the
    // previous tree. The root is counted, hence one node.
    EXPECT_EQ(Raiz(), "Consultas - Listados");
    EXPECT_EQ(f.TreeV->CantidadNodos(), 1);
}

TEST_F(Arbol, ElParametroAdicionalSoloTraeSuCodigoYLosQueEmpiezanConEl)
{
    FrmDervolaPrueba& f = SinCarga();
    // These codes hold the wildcard characters as plain text. Taken as a pattern, "9%" would match
    // both 9%9 and 9_X; taken literally it finds only the first. 01010 starts with 0101 and is
    // listed even though five digits fit no level.
    Ejecutar(QStringLiteral("INSERT INTO V_TA_SCRIPT (CLAVE, GRUPO, MARCA) VALUES ('01010', 'Cinco', 'CL'), "
                            "('9%9', 'Raro', 'CL'), ('9_X', 'Otro', 'CL')"));
    const std::pair<QString, QStringList> casos[] = {
        {"0101", {"A0101", "A01010", "A0101001"}},
        // Los comodines de la línea de comandos sólo coinciden consigo mismos.
        {"%", {}},
        {"_", {}},
        {"0_", {}},
        {"[0]", {}},
        {"9%", {"A9%9"}},
        {"9_", {"A9_X"}},
    };
    for (const auto& [parametro, esperado] : casos) {
        // The filter is a global that takes effect when the tree is built, so it is set before
        // each rebuild.
        gParametroAdicional = parametro;
        f.ArmarTreeVAutomatico();
        QStringList claves = Claves();
        EXPECT_EQ(claves, esperado) << parametro.toStdString();
    }
}

TEST_F(Arbol, CuentaValidaPorLargoDeNivel)
{
    FrmDervolaPrueba& f = SinCarga();
    // With levels 2-2-3 the accepted lengths are 2, 4 and 7; three digits, eight digits or none at
    // all fail.
    const std::pair<QString, bool> conTres[] = {
        {"01", true}, {" 01 ", true}, {"010", false}, {"0101", true}, {"0101001", true}, {"", false}, {"01010011", false},
    };
    for (const auto& [codigo, valido] : conTres)
        EXPECT_EQ(f.CuentaValida(codigo), valido) << codigo.toStdString();

    Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '0' WHERE CLAVE = 'PN_NIVEL3'"));
    // Digits are read before positions, as in SinCarga. With the third level at 0 the longest
    // valid code has four digits, so 0101001 stops being valid.
    f.LeerDigitosNiveles();
    f.LeerPosicionesNiveles();
    EXPECT_EQ(f.lblNiveles->text(), "Niveles: 2-2-0-0-0-0-0-0-0-0");
    const std::pair<QString, bool> conDos[] = {{"01", true}, {"010", false}, {"0101", true}, {"0101001", false}};
    for (const auto& [codigo, valido] : conDos)
        EXPECT_EQ(f.CuentaValida(codigo), valido) << codigo.toStdString();
}

TEST_F(Arbol, CodigoSiguienteDelPrimerNivel)
{
    FrmDervolaPrueba& f = SinCarga();
    struct Caso
    {
        QStringList codigos;
        QString esperado;
    };
    // The next code is the highest two-digit one plus one. 0799 does not count because it belongs
    // to the second level, 99 goes on to 100 without being cut, and with only 0101 stored the
    // numbering starts at 01.
    const Caso casos[] = {
        {{}, "01"},
        {{"01", "02", "03", "04", "05", "06", "07", "0799"}, "08"},
        {{"99"}, "100"},
        {{"0101"}, "01"},
    };
    for (const Caso& c : casos) {
        Ejecutar(QStringLiteral("DELETE FROM V_TA_SCRIPT"));
        for (const QString& codigo : c.codigos)
            Ejecutar(QStringLiteral("INSERT INTO V_TA_SCRIPT (CLAVE, MARCA) VALUES ('") + codigo + QStringLiteral("', 'CL')"));
        EXPECT_EQ(f.BuscaCodigoMax(), c.esperado) << c.codigos.join(u',').toStdString();
    }
    // NUEVO lo pone en la caja del código.
    f.UtilVex1_click(QStringLiteral("NUEVO"));
    // The table still holds the last case's single code, 0101, so NUEVO proposes 01 again.
    EXPECT_EQ(f.TextoCaja(0), "01");
    EXPECT_TRUE(f.ModoNuevo());
}

TEST_F(Arbol, GrabarUnCodigoAgregaORenombraSuNodo)
{
    FrmDervolaPrueba& f = SinCarga();
    // Removes 03 together with its descendants, so that 0301 has no parent node to hang from.
    Ejecutar(QStringLiteral("DELETE FROM V_TA_SCRIPT WHERE CLAVE LIKE '03%'"));
    f.ArmarTreeVAutomatico();

    Guion().EsperarMsgBox(ui::vbOK)
        .Texto(QString::fromUtf8("Código Incorrecto.\r\nNo existe el nivel informado para el subnivel ingresado.\r\n"
                                 "Verifique que el código ingresado respete los dígitos de niveles configurados."))
        .Estilo(ui::vbInformation)
        .Titulo(QString::fromUtf8("ATENCIÓN"));
    // Cleared by hand so that a true value afterwards can only come from ActualizaTreeV.
    f.m_validacionFallida = false;
    f.ActualizaTreeV(QStringLiteral("0301"), QStringLiteral("Sumas"));
    EXPECT_TRUE(f.m_validacionFallida);
    EXPECT_FALSE(f.TreeV->ExisteClave(QStringLiteral("A0301")));

    f.m_validacionFallida = false;
    // Parents go in before their children, since a code whose upper level is absent is refused.
    f.ActualizaTreeV(QStringLiteral("03"), QStringLiteral("Contabilidad"));
    f.ActualizaTreeV(QStringLiteral("0301"), QStringLiteral("Sumas"));
    f.ActualizaTreeV(QStringLiteral("0301001"), QStringLiteral("Detalle"));
    EXPECT_FALSE(f.m_validacionFallida);
    EXPECT_EQ(Rama(f.TreeV->NodoPorClave(QStringLiteral("A03"))), "03 - Contabilidad[0301 - Sumas[0301001 - Detalle]]");
    // Va al final de los hijos de la raíz, después de 04.
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A03"))->Previous()->Key(), "A04");

    // Renombrar: el nodo del código grabado, aunque otro esté elegido.
    f.TreeV->EstablecerSelectedItem(f.TreeV->NodoPorClave(QStringLiteral("A01")));
    f.ActualizaTreeV(QStringLiteral("0102"), QStringLiteral("Vendedores"));
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A0102"))->Text(), "0102 - Vendedores");
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A0102"))->Parent()->Key(), "A01");
    EXPECT_EQ(f.TreeV->NodoPorClave(QStringLiteral("A01"))->Text(), "01 - Ventas");
}

TEST_F(Arbol, GuardaDeNivelesInferiores)
{
    FrmDervolaPrueba& f = SinCarga();
    Ejecutar(QStringLiteral("INSERT INTO V_TA_SCRIPT (CLAVE, MARCA) VALUES ('05', 'CL'), ('0501', 'XX')"));
    const std::pair<QString, bool> casos[] = {
        {"01", true}, {"0101", true}, {"0102", false}, {"0101001", false}, {"02", true}, {"04", false},
        {"05", false}, // sólo consultas guardadas (MARCA 'CL')
    };
    for (const auto& [codigo, existe] : casos) {
        // A named variable is needed because the routine can rewrite its argument: further down,
        // "01-01" comes back as "0101".
        vb::Variant v(codigo);
        EXPECT_EQ(f.ExisteNivelinferior(v), existe) << codigo.toStdString();
    }
    vb::Variant conGuion(QStringLiteral("01-01"));
    EXPECT_TRUE(f.ExisteNivelinferior(conGuion));
    EXPECT_EQ(vb::CStr(conGuion), "0101");
    vb::Variant comilla(QStringLiteral("0'1"));
    // A quote inside the code simply yields false, since no stored code begins that way.
    EXPECT_FALSE(f.ExisteNivelinferior(comilla));
}

} // namespace
