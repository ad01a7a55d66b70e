// Reglas por tabla de BusquedaDisponible: columnas, tabla leída, condición, vendedor, ajustes,
// la imagen de alta y la búsqueda con un texto puesto de antemano.
#include "tests/codesearch/AnfitrionBusqueda.h"

#include "platform/ui/CajaTextoVb.h"

#include <QFrame>

namespace {

using ui::Guion;

// The name travels both ways: BusquedaDisponible may rewrite the caller's variable, and what it
// leaves there can differ from Tabla. TA_COMPROBANTES turns the variable into VT_TA_Cpte while
// Tabla keeps the original name; with MPAGO the variable stays and Tabla becomes VT_MP_PAGOS.
struct CasoRegla {
    const char* tb;          // lo que pasa el formulario
    bool resultado;
    const char* tbDespues;   // lo que ve el formulario en su variable
    const char* tabla;       // Tabla
    const char* mostrar;     // CampoDescripcion
    const char* clave;       // CampoCodigo
    const char* condicion;   // CondicionBusqueda
};

TEST_F(EntornoBusqueda, CadaReglaDaSusColumnasSuTablaYSuCondicion)
{
    // The order of the rows matters because they run on one control. FECHA names no columns, so
    // the Razon_Social and Codigo expected of it are those left by VT_CLIENTES just before. The
    // match ignores case, and the key column keeps the spelling received: v_ta_rubros gives
    // IDrubro, V_TA_Rubros gives IDRubro.
    const CasoRegla casos[] = {
        {"v_ta_rubros", true, "v_ta_rubros", "v_ta_rubros", "DESCRIPCION", "IDrubro", ""},
        {"V_TA_Cajas", true, "V_TA_Cajas", "V_TA_Cajas", "DESCRIPCION", "IDCajas", ""},
        {"V_TA_CPRA_VTA", true, "V_TA_CPRA_VTA", "V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"V_TA_Tecnicos", true, "V_TA_Tecnicos", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"P_TA_Areas", true, "P_TA_Areas", "P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_TA_Grupos", true, "P_TA_Grupos", "P_TA_Grupos", "Descripcion", "IDGrupo", ""},
        {"P_MA_Empresas", true, "P_MA_Empresas", "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"P_TA_Funciones", true, "P_TA_Funciones", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        {"TA_TipoArticulo", true, "TA_TipoArticulo", "TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"TA_COMPROBANTES", true, "VT_TA_Cpte", "TA_COMPROBANTES", "Descripcion", "Codigo", ""},
        {"TA_COMPROBANTES_1", true, "TA_COMPROBANTES", "TA_COMPROBANTES", "DESCRIPCION", "CODIGO", ""},
        {"FIS_TA_COMPROBANTES_1", true, "TA_COMPROBANTES", "TA_COMPROBANTES", "DESCRIPCION", "CODIGO", ""},
        {"TC", true, "TA_COMPROBANTES", "TA_COMPROBANTES", "DESCRIPCION", "CODIGO", ""},
        {"MPAGO", true, "MPAGO", "VT_MP_PAGOS", "Descripcion", "CodigoOpcional", ""},
        {"V_MA_ARTICULOS", true, "V_MA_ARTICULOS", "V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "and SUSPENDIDO = 0"},
        {"MA_CUENTAS_CAJAYBANCO", true, "MA_CUENTAS_CAJAYBANCO", "MA_CUENTAS", "Descripcion", "Codigo",
         "and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1"},
        {"MA_CUENTAS", true, "MA_CUENTAS", "MA_CUENTAS", "Descripcion", "Codigo", " and Dada_De_Baja = 0 "},
        {"MA_CONTACTOS", true, "MA_CONTACTOS", "MA_CONTACTOS", "Nombre_y_Apellido", "IdContacto", ""},
        {"MA_PROVEEDORES", true, "MA_PROVEEDORES", "MA_PROVEEDORES", "Razon_Social", "Codigo", ""},
        {"V_TA_FAMILIAS", true, "V_TA_FAMILIAS", "V_TA_FAMILIAS", "DESCRIPCION", "IDFAMILIA", ""},
        {"VT_CLIENTES", true, "VT_CLIENTES", "VT_CLIENTES", "Razon_Social", "Codigo", "and Dada_De_Baja = 0"},
        {"FECHA", true, "FECHA", "FECHA", "Razon_Social", "Codigo", ""},
    };
    for (const CasoRegla& caso : casos) {
        SCOPED_TRACE(caso.tb);
        // The call takes the variable by reference and may change it, so each case starts from a
        // fresh string.
        QString tb = QString::fromLatin1(caso.tb);
        EXPECT_EQ(c_->BusquedaDisponible(tb), caso.resultado);
        EXPECT_EQ(tb, QString::fromLatin1(caso.tbDespues));
        EXPECT_EQ(c_->Tabla(), QString::fromLatin1(caso.tabla));
        EXPECT_EQ(c_->CampoDescripcionActual(), QString::fromLatin1(caso.mostrar));
        EXPECT_EQ(c_->CampoCodigoActual(), QString::fromLatin1(caso.clave));
        // Unlike the columns, the condition does not carry over: FECHA ends with an empty one
        // right after VT_CLIENTES set its own.
        EXPECT_EQ(c_->CondicionBusquedaActual(), QString::fromLatin1(caso.condicion));
        // Tag keeps the name exactly as the form passed it, even where the variable or Tabla was
        // rewritten.
        EXPECT_EQ(c_->TxtBusqueda->property("Tag").toString(), QString::fromLatin1(caso.tb));
    }
}

// Lo que ninguna regla nombra deja las columnas anteriores; un nombre con un blanco detrás no es
// ninguna regla.
TEST_F(EntornoBusqueda, SinReglaDevuelveFalsoConLasColumnasAnteriores)
{
    // An accepted table comes first to leave known columns, so IDRubro below means that nothing
    // replaced them.
    QString tb = QStringLiteral("V_TA_Rubros");
    ASSERT_TRUE(c_->BusquedaDisponible(tb));
    for (const char* nombre : {"V_TA_Rubros ", "", "NO_ES_TABLA"}) {
        tb = QString::fromLatin1(nombre);
        EXPECT_FALSE(c_->BusquedaDisponible(tb)) << nombre;
        // The name is stored trimmed although the rule was looked up with its blank: "V_TA_Rubros
        // " is rejected and Tabla still ends as "V_TA_Rubros".
        EXPECT_EQ(c_->Tabla(), QString::fromLatin1(nombre).trimmed());
        EXPECT_EQ(c_->CampoCodigoActual(), QStringLiteral("IDRubro"));
    }
    // "MV_" y "[MA" sin su forma larga aceptan la tabla sin nombrar columnas.
    for (const char* nombre : {"MV_OTRA", "[MA_OTRA"}) {
        tb = QString::fromLatin1(nombre);
        EXPECT_TRUE(c_->BusquedaDisponible(tb)) << nombre;
        EXPECT_EQ(c_->CampoCodigoActual(), QStringLiteral("IDRubro"));
    }
    tb = QStringLiteral("VT_MA_ARTICULOS");
    EXPECT_TRUE(c_->BusquedaDisponible(tb));
    EXPECT_EQ(c_->CondicionBusquedaActual(), QStringLiteral("and SUSPENDIDO = 0"));
}

TEST_F(EntornoBusqueda, LosTelefonosDeClientesYComprobantesDeLaCuenta)
{
    c_->Cuenta = QStringLiteral(" 1.1.3.001' ");
    QString tb = QStringLiteral("VT_CLIENTES_TEL");
    ASSERT_TRUE(c_->BusquedaDisponible(tb));
    // Keeps telephones without letters and with at least six digits. Digits are counted as the
    // length minus the length once they are removed: "0291-4551234" has 12 characters and leaves
    // just the hyphen, so 12 - 1 = 11 and it passes.
    const QString f = QStringLiteral(
        "TELEFONO IS NOT NULL AND TELEFONO NOT LIKE '%[a-zA-Z]%' AND (LEN(TELEFONO) - LEN(REPLACE(REPLACE(REPLACE("
        "REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(TELEFONO,'0',''),'1',''),'2',''),'3',''),'4',''),'5',"
        "''),'6',''),'7',''),'8',''),'9',''))) >= 6");
    // Number and name are joined under the TELEFONO alias, so the list shows them as one
    // description. A blank name turns into NULL, which voids the " - " with it, and ISNULL then
    // leaves the number alone. The account limits the second half of the union, not the clients.
    const QString esperada =
        QStringLiteral("(SELECT CODIGO, (TELEFONO + ISNULL(' - ' + NULLIF(LTRIM(RTRIM(RAZON_SOCIAL)), ''), '')) AS "
                       "TELEFONO FROM VT_CLIENTES WHERE ") +
        f +
        QStringLiteral(" UNION SELECT DISTINCT IDCOMPROBANTE AS CODIGO, (TELEFONO + ISNULL(' - ' + "
                       "NULLIF(LTRIM(RTRIM(NOMBRE)), ''), '')) AS TELEFONO FROM V_MV_CPTE WHERE CUENTA = '1.1.3.001''' AND ") +
        f + QStringLiteral(") AS X");
    EXPECT_EQ(tb, esperada);
    // The whole subquery takes the place of a table name, both in the form's variable and in
    // Tabla, so later queries can read from it like from a table.
    EXPECT_EQ(c_->Tabla(), esperada);

    // La tabla derivada corre en la base incrustada y lista los teléfonos con nombre.
    c_->Cuenta = QStringLiteral("1.1.3.001");
    tb = QStringLiteral("VT_CLIENTES_TEL");
    ASSERT_TRUE(c_->BusquedaDisponible(tb));
    c_->TxtBusqueda->setText(QStringLiteral("4551234"));
    // Rows are the description, 50 blanks and the code. The three expected ones share telephone
    // and name and differ in the code, which is why the union does not merge them.
    const QString fila = QStringLiteral("0291-4551234 - ALMACEN LA ESQUINA") + QString(50, QLatin1Char(' '));
    EXPECT_EQ(ItemsLista(), (QStringList{fila + QStringLiteral("1.1.3.001"), fila + QStringLiteral("A000100000125"),
                                         fila + QStringLiteral("A000100000128")}));
}

TEST_F(EntornoBusqueda, ElVendedorDelUsuarioLimitaClientesYProveedores)
{
    // The seller is looked up by user name during the preparation, so Usuario must be set before
    // the call.
    c_->Usuario = QStringLiteral("OPERADOR");
    QString tb = QStringLiteral("VT_CLIENTES");
    ASSERT_TRUE(c_->BusquedaDisponible(tb));
    // The seller is compared as text padded on the left to four characters, '   1', and is added
    // after the table's own condition.
    EXPECT_EQ(c_->CondicionBusquedaActual(), QStringLiteral("and Dada_De_Baja = 0 and IDVENDEDOR = '   1'"));
    EXPECT_TRUE(Grabador().textos.contains(
        QStringLiteral("SELECT * FROM ta_USUARIOS where LTRIM(RTRIM(NOMBRE)) = 'OPERADOR'")));

    // ADMIN no tiene vendedor; un nombre con comilla queda como literal.
    for (const char* usuario : {"ADMIN", "O'BRIEN", "  "}) {
        c_->Usuario = QString::fromLatin1(usuario);
        tb = QStringLiteral("VT_PROVEEDORES");
        ASSERT_TRUE(c_->BusquedaDisponible(tb)) << usuario;
        // The seller found for OPERADOR does not linger: a user without one, an unknown name or a
        // blank leaves the plain condition.
        EXPECT_EQ(c_->CondicionBusquedaActual(), QStringLiteral("and Dada_De_Baja = 0")) << usuario;
    }
    // The quote is doubled inside the literal, so O'BRIEN is searched as a name and does not cut
    // the statement short.
    EXPECT_TRUE(Grabador().textos.contains(
        QStringLiteral("SELECT * FROM ta_USUARIOS where LTRIM(RTRIM(NOMBRE)) = 'O''BRIEN'")));
}

// Los ajustes de la base valen desde la llamada siguiente a la que abrió la conexión.
TEST_F(EntornoBusqueda, LosAjustesDeshabilitanDesdeLaLlamadaSiguiente)
{
    // The value is written in lower case to show that "si" counts the same as "SI".
    EjecutarDirecto(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'si' WHERE CLAVE = 'DeshabilitaBusquedaCodigo'"));
    QString tb = QStringLiteral("V_TA_Rubros");
    // The table is accepted because the setting is read while this very call opens the connection,
    // after the point where it would have been refused.
    EXPECT_TRUE(c_->BusquedaDisponible(tb));
    EXPECT_TRUE(c_->DeshabilitarBCTodos);
    tb = QStringLiteral("V_TA_Unidad");
    c_->Buscar = QStringLiteral("x");
    // The first call has already recorded its own queries; clearing them lets the last check show
    // that the refused call runs none.
    Grabador().textos.clear();
    EXPECT_FALSE(c_->BusquedaDisponible(tb));
    // The refusal comes after Tag is set and before Tabla is: Tag names the new table while Tabla
    // keeps the previous one. The pending Buscar does not reach the box either.
    EXPECT_EQ(c_->Tabla(), QStringLiteral("V_TA_Rubros"));
    EXPECT_EQ(c_->TxtBusqueda->property("Tag").toString(), QStringLiteral("V_TA_Unidad"));
    EXPECT_EQ(c_->TxtBusqueda->text(), QString());
    EXPECT_TRUE(Grabador().textos.isEmpty());
}

TEST_F(EntornoBusqueda, ArticulosDeshabilitadosSoloRechazaVMaArticulos)
{
    EjecutarDirecto(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'DeshabilitaBusquedaCodigoArt'"));
    // Connecting beforehand loads the setting, so the very first preparation already obeys it.
    c_->AbrirConexion();
    QString tb = QStringLiteral("V_MA_ARTICULOS");
    EXPECT_FALSE(c_->BusquedaDisponible(tb));
    // The refusal happens with the rule already applied, so the key column has changed even though
    // the answer is false.
    EXPECT_EQ(c_->CampoCodigoActual(), QStringLiteral("IDARTICULO"));
    // The setting goes by the exact name: the other two article tables are still accepted.
    for (const char* nombre : {"MA_ARTICULOS", "VT_MA_ARTICULOS"}) {
        tb = QString::fromLatin1(nombre);
        EXPECT_TRUE(c_->BusquedaDisponible(tb)) << nombre;
    }
}

// La imagen de alta sólo se ve tras una comprobación cumplida de una tabla aceptada; una tabla
// rechazada (V_TA_STATUS tiene derecho de alta pero ninguna regla) la deja oculta.
TEST_F(EntornoBusqueda, LaImagenDeAltaQuedaOcultaTrasUnaTablaRechazada)
{
    // The user is set first because the right to add is checked while preparing; without it the
    // image would be hidden from the start and the test would prove nothing.
    c_->Usuario = QStringLiteral("ADMIN");
    QString tb = QStringLiteral("V_TA_Rubros");
    ASSERT_TRUE(c_->BusquedaDisponible(tb));
    EXPECT_FALSE(c_->imgMas->isHidden());
    for (const char* nombre : {"V_TA_STATUS", "V_TA_TIPOACEITES"}) {
        tb = QString::fromLatin1(nombre);
        EXPECT_FALSE(c_->BusquedaDisponible(tb)) << nombre;
        EXPECT_TRUE(c_->imgMas->isHidden()) << nombre;
        // An accepted table between rejections makes the image visible again, so the next hidden
        // state is due to that rejection and not to the one before.
        tb = QStringLiteral("V_TA_Rubros");
        ASSERT_TRUE(c_->BusquedaDisponible(tb));
        ASSERT_FALSE(c_->imgMas->isHidden());
    }
    // Un texto largo y Enter no ofrecen el alta: se toma el texto como código.
    tb = QStringLiteral("V_TA_STATUS");
    // The answer is known to be false; the call is made for the state it leaves, a rejected table
    // with the image hidden, before typing.
    c_->BusquedaDisponible(tb);
    c_->TxtBusqueda->setText(QStringLiteral("NUEVO ESTADO"));
    form_->codigos.clear();
    Tecla(c_->TxtBusqueda, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("NUEVO ESTADO")});
    // No row was added to the table accepted just before, whose columns are still in place after
    // the rejection.
    EXPECT_TRUE(Filas(QStringLiteral("SELECT IDRubro FROM V_TA_Rubros WHERE Descripcion LIKE 'NUEVO%'")).isEmpty());

    // Sin el derecho, o sin usuario, tampoco; la fecha nunca.
    for (const char* usuario : {"OPERADOR", ""}) {
        c_->Usuario = QString::fromLatin1(usuario);
        tb = QStringLiteral("V_TA_Rubros");
        ASSERT_TRUE(c_->BusquedaDisponible(tb));
        EXPECT_TRUE(c_->imgMas->isHidden()) << usuario;
    }
    // ADMIN does have the right to add, so the hidden image below is due to date mode and not to
    // the user.
    c_->Usuario = QStringLiteral("ADMIN");
    tb = QStringLiteral("FECHA");
    ASSERT_TRUE(c_->BusquedaDisponible(tb));
    EXPECT_TRUE(c_->imgMas->isHidden());
    EXPECT_FALSE(c_->Calendar->isHidden());
}

TEST_F(EntornoBusqueda, UnBuscarPuestoDeAntemanoBuscaAlPreparar)
{
    // Buscar is trimmed on its way to the box, and the search runs within the preparation itself:
    // the list already holds its row when the call returns, with no key pressed.
    c_->Buscar = QStringLiteral("  alm  ");
    QString tb = QStringLiteral("V_TA_Rubros");
    ASSERT_TRUE(c_->BusquedaDisponible(tb));
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("alm"));
    EXPECT_EQ(ItemsLista().size(), 1);
    EXPECT_EQ(ui::MaxLength(c_->TxtBusqueda), 50);
}

} // namespace
