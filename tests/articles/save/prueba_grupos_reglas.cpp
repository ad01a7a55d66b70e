// Reglas de la copia a las bases del grupo: tablas que van a la base del grupo, columnas
// clave, columnas comunes y conexión de gDBGrupo.
#include "tests/database/Entorno.h"

#include "articles/save/ModGruposEmp.h"
#include "core/ModConfiguracion.h"

#include <gtest/gtest.h>

using ui::Guion;

namespace {

// Checks the rules through tables of cases, where a row holds the input and the result that must
// come back. Tests that read settings or use a connection run on this fixture, which opens the
// main database and lets them write TA_CONFIGURACION through Fijar before the call under test.
// Tests that only deal with names and text are plain TESTs and need no database. The group
// connection, gRsBases and gParametroAdicional are globals that outlive a test, so the fixture
// resets them at the end.
class EntornoGrupos : public EntornoDatos
{
protected:
    void SetUp() override
    {
        // The base environment goes first and the main database after it. Fijar works through
        // gDBPrincipal->gCnn, so it can only be called once this has run.
        EntornoDatos::SetUp();
        AbrirPrincipal();
    }

    void TearDown() override
    {
        // Released while the base environment is still up, so its TearDown comes last. Clearing
        // gParametroAdicional matters because the last row of the ReplicaTabla cases leaves it at
        // "1", and that value alone can turn a true answer into false.
        gDBGrupo.LiberarParaPruebas();
        gRsBases.LiberarParaPruebas();
        gParametroAdicional.clear();
        EntornoDatos::TearDown();
    }

    // Null: la clave no está.
    static void Fijar(const QString& clave, const char* valor, const char* valorAux = "")
    {
        // Deleting first makes the call a replacement: the cases set the same key again and again,
        // and a second row for it would leave the value read in doubt.
        gDBPrincipal->gCnn->Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        // Null stops after the delete, but an empty string still inserts a row with an empty
        // VALOR. These are two different states, and the first two ReplicaTabla cases test one
        // each.
        if (valor)
            gDBPrincipal->gCnn->Execute(
                QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', '%1', '%2', '%3')")
                    .arg(clave, QString::fromLatin1(valor), QString::fromLatin1(valorAux)));
    }
};

// One row: the settings to write, the additional parameter, the table asked about and the answer
// expected. The table list is stored in VALORAUX, the other two settings in VALOR.
struct CasoReplica
{
    const char* deshabilitado; // nullptr: la clave no está
    const char* tablas;
    const char* checks;
    const char* parametro;
    const char* tabla;
    bool esperado;
};

// Only a GRP_Deshabilitado of exactly "0" lets a table through: missing, empty, " 0" and "1" all
// give false, even for a table that is on the list.
TEST_F(EntornoGrupos, ReplicaTablaSegunLasConfiguraciones)
{
    // With "0" set, MA_CONTACTOS_CUENTAS and MA_CUENTAS_SERVICIOS pass with an empty list, and
    // V_MV_CPTEDOC passes without being named in it. Other names need a bar after them: in
    // "V_MA_ARTICULOS|V_MA_PRECIOS" the first is found and the last is not. Case and the @admin_
    // prefix don't count. For MA_CUENTAS, checks of "0|1" or "0" give true with an empty parameter
    // and false with "1", while blank checks give true even with "1".
    const CasoReplica casos[] = {
        {nullptr, "|MA_CONTACTOS_CUENTAS|", "", "", "ma_contactos_cuentas", false},
        {"", "|V_MA_ARTICULOS|", "", "", "V_MA_ARTICULOS", false},
        {" 0", "|V_MA_ARTICULOS|", "", "", "V_MA_ARTICULOS", false},
        {"1", "|V_MA_ARTICULOS|", "", "", "ma_contactos_cuentas", false},
        {"0", "", "", "", "ma_contactos_cuentas", true},
        {"0", "", "", "", "MA_CUENTAS_SERVICIOS", true},
        {"0", "", "", "", "V_MV_STATUS", false},
        {"0", "V_MA_ARTICULOS|V_MA_PRECIOS", "", "", "V_MA_ARTICULOS", true},
        {"0", "V_MA_ARTICULOS|V_MA_PRECIOS", "", "", "V_MA_PRECIOS", false},
        {"0", "|V_MA_ARTICULOS|", "", "", "@admin_v_ma_articulos", true},
        {"0", "|V_MA_ARTICULOS|", "", "", "V_MA_PRECIOS", false},
        {"0", "|V_MA_ARTICULOS|", "", "", "V_MV_CPTEDOC", true},
        {"0", "|MA_CUENTAS|", "0|1", "", "MA_CUENTAS", true},
        {"0", "|MA_CUENTAS|", "0|1", "1", "MA_CUENTAS", false},
        {"0", "|MA_CUENTAS|", "0", "", "MA_CUENTAS", true},
        {"0", "|MA_CUENTAS|", "0", "1", "MA_CUENTAS", false},
        {"0", "|MA_CUENTASADIC|", "1|0", "", "ma_cuentasadic", false},
        {"0", "|MA_CUENTAS|", "   ", "1", "MA_CUENTAS", true},
    };
    for (const CasoReplica& caso : casos) {
        // All three settings and the parameter are written again on each turn, so a row never
        // depends on the one before and rows can be added or moved freely.
        Fijar(QStringLiteral("GRP_Deshabilitado"), caso.deshabilitado);
        Fijar(QStringLiteral("GRP_Tablas"), "", caso.tablas);
        Fijar(QStringLiteral("GRP_CHECKS"), caso.checks);
        gParametroAdicional = QString::fromLatin1(caso.parametro);
        // EXPECT lets the remaining rows run after a failure. The message prints the settings too,
        // because several rows ask about the same table and its name alone wouldn't tell which one
        // failed.
        EXPECT_EQ(ReplicaTabla(QString::fromLatin1(caso.tabla)), caso.esperado)
            << caso.tabla << " deshabilitado=" << (caso.deshabilitado ? caso.deshabilitado : "(falta)")
            << " lista=" << caso.tablas << " checks=" << caso.checks << " parámetro=" << caso.parametro;
    }
}

// The keys are compared in order and with their exact case. An empty list means the table has no
// known key.
struct CasoClaves
{
    const char* tabla;
    QStringList claves;
};

// Turns the key slots into a list that can be compared with the expected one. Only empty slots at
// the end are dropped, so a gap between two keys stays in the list and makes the comparison fail.
QStringList Lista(const ClavesTabla& claves)
{
    QStringList lista;
    for (const QString& c : claves)
        lista << c;
    // The isEmpty test has to come first: for a table without keys every slot is removed, and
    // last() must not be called on an empty list.
    while (!lista.isEmpty() && lista.last().isEmpty())
        lista.removeLast();
    return lista;
}

// These tables have their keys written out, so the result doesn't depend on how the caller spells
// the name: "V_TA_Cpte" and "@admin_v_ta_cpte" both give CODIGO and TALONARIO. A table whose key
// is built from its name can't go here, since the lowercase pass would change the key.
TEST(ClavesTabla, TablaFijaCompleta)
{
    const CasoClaves casos[] = {
        {"V_TA_CategoriaArticulo", {"IdCategoria"}},
        {"s_ta_equiv", {"IDARTICULO", "IDUNIDAD", "IDUNIDAD_EQUIV"}},
        {"V_MA_ARTCATREL", {"IDARTICULO", "IDCATEGORIA"}},
        {"V_TA_INTERODBC", {"Proveedor"}},
        {"AC_VENTASDIARIA", {"UNEGOCIO", "FECHA", "IDARTICULO"}},
        {"AC_VENTASMES", {"UNEGOCIO", "FECHA", "IDARTICULO"}},
        {"ta_cai", {"cuenta", "cai", "vencimiento", "tc", "Sucursal", "Letra"}},
        {"V_TA_Cpte", {"CODIGO", "TALONARIO"}},
        {"V_TA_PERCEPCION", {"IDPERCEPCION"}},
        {"V_TA_RETENCIONES", {"IDRETENCION"}},
        {"V_ta_PoliticaPrecios", {"codigo"}},
        {"V_TA_TarifaFlete", {"IdTarifaFlete"}},
        {"V_TA_UnidadNegocio", {"Codigo"}},
        {"V_TA_FAMILIAS", {"IdFamilia"}},
        {"V_TA_FAMILIAS_USUARIOS", {"GrupoUser", "IdFamilia"}},
        {"P_SINDICATOS", {"IdSindicato"}},
        {"P_MA_Clientes", {"IDCLIENTE"}},
        {"TA_Cpte", {"CODIGO", "DESCRIPCION"}},
        {"MA_MODELOS", {"TIPO_REG", "NOMBRE", "SECUENCIA"}},
        {"MA_CHOFERES", {"CODIGO", "NOMBRES"}},
        {"MA_DESTINATARIOS", {"CODIGO", "NOMBRE"}},
        {"MA_VEHICULOS", {"PATENTE", "MODELO"}},
        {"MA_CONTACTOS_CUENTAS", {"IDCONTACTO", "CUENTA"}},
        {"MA_CONTACTOS", {"IDCONTACTO"}},
        {"MV_EJERCICIOS", {"PERIODO"}},
        {"TA_USUARIOS", {"NOMBRE", "GRUPO"}},
        {"MV_APLICACION",
         {"CUENTA", "TC", "SUCURSAL", "NUMERO", "LETRA", "TCO_ORIGEN", "IDCOMPROBANTE_ORIGEN", "IDCOMPROBANTE_PRINT"}},
        {"MV_ASIENTOS", {"CUENTA", "SECUENCIA", "TC", "SUCURSAL", "NUMERO", "LETRA", "[NUMERO ASIENTO]", "MES_OPERATIVO"}},
        {"MV_ASIENTOSCCOSTO", {"PERIODO", "MES_OPERATIVO", "[NUMERO ASIENTO]", "CUENTA", "SECUENCIA", "CCOSTO", "TIPO_REG"}},
        {"MA_CUENTASCCOSTO", {"CODIGO", "CCOSTO"}},
        {"MA_CUENTASCCOSTO_UNEG", {"CODIGO", "CCOSTO", "UNEGOCIO"}},
        {"MA_CUENTAS_CCDIST", {"ID"}},
        {"TA_REPORTES", {"NOMBRE"}},
        {"v_ta_input_compras", {"IdMotivoCpra", "CondIva"}},
        {"v_ta_input_ventas", {"IdMotivoVta", "CondIva"}},
        {"v_ta_colores", {"Color"}},
        {"v_ta_ctrl_chequeras", {"idbanco", "Serie", "Talonario"}},
        {"v_ta_cuentascomision", {"id"}},
        {"v_ta_interfaces", {"nombre"}},
        {"V_TA_Interfaces_Detalle", {"INTERFACE", "NOMBRE_CAMPO"}},
        {"V_TA_Interfaces_asignacionCampos", {"INTERFACE", "CAMPO_ORIGEN", "CAMPO_TABLA", "TABLA_ORIGEN", "CAMPO"}},
        {"V_TA_Interfaces_EquiSueldo", {"TIPO", "SECUENCIA"}},
        {"V_TA_Interfaces_Equivalencia", {"INTERFACE", "CAMPO_ORIGEN", "CAMPO"}},
        {"V_TA_INTERFACES_FILTROS", {"NOMBRE_INTERFACE", "CAMPO"}},
        {"v_ta_vendedores", {"idvendedor"}},
        {"v_ta_vendedorescm", {"idvendedor"}},
        {"P_MA_FAMILIAR", {"IDEMPRESA", "LEGAJO", "APELLIDO", "NOMBRE"}},
        {"P_MA_LEGAJOS", {"IDEMPRESA", "LEGAJO"}},
        {"V_MA_INSUMOS", {"IDARTICULO", "IDARTICULOINSUMO"}},
        {"V_MA_PRECIOS", {"IDLISTA", "TipoLista", "IDARTICULO"}},
        {"V_MA_PRECIOSCAB", {"IDLISTA", "TIPOLISTA"}},
        {"V_MV_STATUS", {"TC", "IDCOMPROBANTE", "IDTAREA", "FECHAHORA"}},
        {"V_MV_CPTE", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO"}},
        {"V_MV_CPTE_ELECTRONICOS", {"TC", "IDCOMPROBANTE", "IDREQUERIMIENTO"}},
        {"V_MV_CPTE_OBSERV", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA"}},
        {"V_MV_CPTEACCIONES", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_ACCION", "FECHAHORA", "SYSTEMUSER"}},
        {"V_MV_CPTEDOC", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "DOCUMENTO"}},
        {"V_MV_CPTEENCOMISION", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "IMPORTE"}},
        {"V_MV_CPTEINSUMOS", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "SECUENCIA"}},
        {"V_MV_CPTETAREAS", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "SECUENCIA"}},
        {"V_MV_CPTETERCEROS", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "DETALLE"}},
        {"C_MV_CPTE", {"TC", "IDCOMPROBANTE", "CUENTA"}},
        {"C_MV_CPTE_OBSERV", {"TC", "IDCOMPROBANTE", "CUENTA", "TIPO_OBS"}},
        {"C_MV_CPTEINSUMOS", {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "CANTIDAD"}},
        {"C_MV_CPTETAREAS", {"TC", "IDCOMPROBANTE", "CUENTA", "IDTAREA", "HORAS"}},
        {"P_MV_CTROLHORARIOS", {"IDEMPRESA", "LEGAJO", "FECHAOPERATIVA"}},
        {"P_MV_LIQUIDACIONES", {"EMPRESA", "NRO_LiQ", "LEGAJO", "PRIORIDAD", "CONCEPTO"}},
        {"P_MV_LIQUIDACIONESCAB", {"EMPRESA", "NRO_LiQ", "LEGAJO"}},
        {"V_MV_COMANDA", {"COMANDA", "IDCOMPROBANTE", "IDCOMPROBANTEG"}},
        {"V_MV_PRECIOSHIS", {"FECHAHORA", "IDARTICULO", "USUARIO"}},
        {"V_MV_STOCK", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "IDARTICULO"}},
    };
    for (const CasoClaves& caso : casos) {
        EXPECT_EQ(Lista(ClavesDeTabla(QString::fromLatin1(caso.tabla))), caso.claves) << caso.tabla;
        // El nombre se compara sin distinguir mayúsculas y sin el prefijo de administrador.
        EXPECT_EQ(Lista(ClavesDeTabla(QStringLiteral("@admin_") + QString::fromLatin1(caso.tabla).toLower())),
                  caso.claves)
            << caso.tabla;
    }
}

// A derived key is "ID" plus the end of the name, usually without its final s: "V_TA_Bancos" gives
// IDBanco and "v_ta_bancos" gives IDbanco. Some names break the pattern, such as V_TA_Cajas, which
// keeps its s, or V_TA_TipoArticulo, which gives IDTIPO.
TEST(ClavesTabla, ClavesDerivadasYPorPrefijo)
{
    // Long names must not be taken for shorter ones they begin with: MA_CUENTAS gives codigo, but
    // MA_CUENTASSUC gives CODIGO and SUCURSAL. An unlisted MA_ name falls back to Codigo, while
    // the same name in brackets, [MA_OTRA], gets nothing.
    const CasoClaves casos[] = {
        // Derivadas: conservan la escritura de quien llama.
        {"@ADMIN_MA_ARTICULOS", {"IDARTICULO", "DESCRIPCION"}},
        {"ma_articulos", {"IDarticulo", "DESCRIPCION"}},
        {"v_ta_bancos", {"IDbanco"}},
        {"V_TA_Cajas", {"IDCajas"}},
        {"v_ta_cajas", {"IDCajas"}},
        {"V_TA_Bancos", {"IDBanco"}},
        {"V_TA_MotivoVta", {"IDMotivoVta"}},
        {"V_TA_Tecnicos", {"IDTecnico"}},
        {"V_TA_TipoArticulo", {"IDTIPO"}},
        {"V_TA_Rubros", {"IDRubro"}},
        {"V_TA_CPRA_VTA", {"IDCOND_CPRA_VTA"}},
        {"V_TA_CATEGORIA", {"IDCATEGORIA"}},
        {"V_TA_ORIGEN", {"IDORIGEN"}},
        {"P_TA_CONOCIMIENTOS", {"IDCONOCIMIENTO"}},
        {"P_MA_Empresas", {"IDEmpresa"}},
        {"P_TA_Areas", {"IDAreas"}},
        {"P_TA_TITULOs", {"IDTITULO"}},
        {"P_TA_EstadoCivil", {"IDEstadoCivil"}},
        {"TA_Categoria", {"IDCategoria"}},
        {"TA_Rubros", {"IDRubro"}},
        {"TA_TipoArticulo", {"IDTIPO"}},
        {"P_TA_Funciones", {"IDFunciones"}},
        {"V_MA_ARTICULOS", {"IDARTICULO"}},
        // Por prefijo.
        {"TA_ESTADOS", {"CODIGO"}},
        {"ta_configuracion", {"Clave"}},
        {"TA_CONFIG_FORM", {"Formulario", "Usuario", "TipoObjeto", "Nombre"}},
        {"TA_TAREAS", {"USUARIO", "SISTEMA", "TAREA"}},
        {"TA_MONEDAS_BILLETE", {"CUENTA", "DENOMINACION"}},
        {"MA_PROVEEDORES", {"Codigo", "Razon_Social"}},
        {"ma_clientes", {"Codigo", "Codigo_sucursal"}},
        {"MA_CONCEPTOS", {"id"}},
        {"MA_CUENTAS_USUARIOS", {"GrupoUser", "Cuenta"}},
        {"MA_CUENTAS", {"codigo"}},
        {"MA_CUENTASSUC", {"CODIGO", "SUCURSAL"}},
        {"MA_CUENTAS_SALDOS", {"CUENTA", "IDVENDEDOR"}},
        {"MA_CUENTASADIC", {"CODIGO"}},
        {"MA_ESTADOS", {"ID"}},
        {"MA_ClavePIN", {"CUENTA", "MOTIVO", "FECHASOLICITUD"}},
        {"MA_CASH-GRUPO", {"CODIGO_CASH"}},
        {"MA_OTRA", {"Codigo"}},
        {"[MA_CAMPOS]", {"Codigo", "nombre"}},
        {"[MA_OTRA]", {}},
        {"MV_PROYECTOS", {"ID", "ASUNTO"}},
        {"MV_AGENDA", {"ID"}},
        {"MV_STOCK_X", {}},
        {"XYZ", {}},
        // Fuera de las listas cerradas: sin clave conocida.
        {"V_TA_STATUS", {}},
        {"V_TA_CPRA_VTADIAS", {}},
    };
    // Each name is tried only as written, because lowercasing it would alter the derived keys.
    for (const CasoClaves& caso : casos)
        EXPECT_EQ(Lista(ClavesDeTabla(QString::fromLatin1(caso.tabla))), caso.claves) << caso.tabla;

    // The slots start as "x" so that one left untouched shows up. MV_APLICACION has eight keys and
    // fills up to the last; XYZ has none and must then blank all eight, so a caller that reuses
    // its variables keeps no keys from the previous table.
    QString k[8] = {"x", "x", "x", "x", "x", "x", "x", "x"};
    CamposClaveTabla(QStringLiteral("MV_APLICACION"), k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7]);
    EXPECT_EQ(k[7], QStringLiteral("IDCOMPROBANTE_PRINT"));
    CamposClaveTabla(QStringLiteral("XYZ"), k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7]);
    for (const QString& clave : k)
        EXPECT_TRUE(clave.isEmpty());
}

// ID and Imagen, both named in the call, must drop out of the list, the second although it is
// passed as IMAGEN. TRANSMISION, RECEPCION and OBSERVACIONES are not in the table, and naming them
// does no harm.
TEST_F(EntornoGrupos, VerificaCamposListaLasColumnasComunes)
{
    gDBPrincipal->gCnn->Execute(
        QStringLiteral("CREATE TABLE PRUEBA_COLS (ID INTEGER, CODIGO CHAR(4), Imagen TEXT, DESCRIPCION VARCHAR(50))"));
    struct Caso
    {
        const char* tabla;
        bool corchetes;
        const char* lista;
        const char* tipos;
    } casos[] = {
        {"PRUEBA_COLS", false, "CODIGO,DESCRIPCION", "129,200"},
        {"PRUEBA_COLS", true, "[CODIGO],[DESCRIPCION]", "129,200"},
        {"NO_EXISTE", false, "", ""},
    };
    for (const Caso& caso : casos) {
        // A previous value shows whether the output is really overwritten: for NO_EXISTE it must
        // come back empty, not as "previo".
        QString tipos = QStringLiteral("previo");
        const QString lista = VerificaCampos(QString::fromLatin1(caso.tabla), gDBPrincipal(), QStringLiteral("ID"),
                                             QStringLiteral("IMAGEN"), QStringLiteral("TRANSMISION"),
                                             QStringLiteral("RECEPCION"), caso.corchetes, tipos,
                                             QStringLiteral("OBSERVACIONES"));
        EXPECT_EQ(lista, QString::fromLatin1(caso.lista)) << caso.tabla;
        // There must be one type for each listed column, so the counts are compared: two and two
        // for PRUEBA_COLS.
        EXPECT_EQ(tipos.split(QLatin1Char(',')).size(), QString::fromLatin1(caso.lista).split(QLatin1Char(',')).size())
            << caso.tabla;
        // Splitting an empty string still gives one element, so for a missing table the count
        // above would also match with a single leftover type. This check rules that out.
        if (QByteArray(caso.tabla) == "NO_EXISTE") {
            EXPECT_TRUE(tipos.isEmpty());
        }
    }
    // A table that doesn't exist is answered with empty texts and no message box.
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST(ConectaBaseGrupo, ServidorCortadoEnDosPuntos)
{
    const std::pair<const char*, const char*> casos[] = {
        {"SRV01:1433", "SRV01"}, {"SRV01", "SRV01"}, {"10.0.0.5:1433:x", "10.0.0.5"}, {"", ""}, {":1433", ""}};
    for (const auto& [servidor, esperado] : casos)
        EXPECT_EQ(ServidorSinPuerto(QString::fromLatin1(servidor)), QString::fromLatin1(esperado)) << servidor;
}

TEST_F(EntornoGrupos, ConectaBaseGrupoLlenaLoVacioDesdeLaConfiguracion)
{
    Fijar(QStringLiteral("GRP_Server"), "sqlite:1433");
    Fijar(QStringLiteral("GRP_Base"), "DERVOLA");

    QString servidor;
    QString base;
    // Both variables go in empty and are filled by the call. The caller gets the server as
    // configured, port included, while the connection keeps it without the port.
    ConectaBaseGrupo(servidor, base);
    EXPECT_EQ(servidor, QStringLiteral("sqlite:1433"));
    EXPECT_EQ(base, demo::kBasePrincipal);
    EXPECT_EQ(gDBGrupo->gServidor, QStringLiteral("sqlite"));
    EXPECT_EQ(gDBGrupo->gDBName, demo::kBasePrincipal);
    // Sin inicio de sesión en la instalación: el nombre de la base.
    EXPECT_EQ(gDBGrupo->gUsuario, demo::kBasePrincipal);
    EXPECT_EQ(gDBGrupo->gUserPassWord, demo::kBasePrincipal);
    // ASSERT, because the steps below reconnect over this connection and would tell nothing if it
    // had never opened.
    ASSERT_TRUE(gDBGrupo->gOpenFlag);

    // Con los dos llenos no se leen las configuraciones; cada llamada reconecta.
    Fijar(QStringLiteral("GRP_Server"), nullptr);
    // With both keys gone, any attempt to read them would spoil the values passed in, so the
    // checks below would fail.
    Fijar(QStringLiteral("GRP_Base"), nullptr);
    servidor = QStringLiteral("sqlite");
    base = demo::kBasePrincipal;
    ConectaBaseGrupo(servidor, base);
    EXPECT_EQ(servidor, QStringLiteral("sqlite"));
    EXPECT_EQ(gDBGrupo->gDBName, demo::kBasePrincipal);
    EXPECT_TRUE(gDBGrupo->gOpenFlag);
    // Looking up a table proves that the new connection answers queries, beyond the flag being
    // set.
    EXPECT_TRUE(gDBGrupo->ExisteTablaDB(QStringLiteral("V_TA_TPV")));

    // Servidor lleno y base vacía: la base de GRP_Base (ahora falta: " ").
    base.clear();
    // The answer has to be queued before the call, since the box appears inside it when the
    // connection fails.
    Guion().EsperarMsgBox(7);
    ConectaBaseGrupo(servidor, base);
    EXPECT_EQ(base, QStringLiteral(" "));
    // The failed attempt must not leave the earlier connection looking open: the flag was true
    // just before this call.
    EXPECT_FALSE(gDBGrupo->gOpenFlag);
    EXPECT_EQ(Guion().Cajas().size(), 1u);
}

} // namespace
