// Lecturas: AbrirRecordset, CierraRecordset, ExisteEnTabla, ExisteEnTablaST, DatosTabla
// y la existencia de tablas (ExisteTablaDB).
#include "Entorno.h"
#include "ProveedorGrabador.h"

#include "platform/kirovex2/Funciones.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/ui/Terminar.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoTexto.h"

#include <QDir>

namespace {

using ui::Guion;

const QString kAviso = QStringLiteral("Aviso al Operador");
const int kEstiloAviso = ui::vbAbortRetryIgnore | ui::vbCritical;

// Texto del diálogo de error estándar.
QString TextoDialogo(long numero, const QString& rutina, const QString& descripcion)
{
    return QStringLiteral("Se produjo el error %1 en %2.\r\n\r\n").arg(numero).arg(rutina) + descripcion;
}

// Deja un error de red (nativo 11) en la colección de la conexión principal.
void ErrorDeRedEnLaPrincipal()
{
    gDBPrincipal->gCnn->Fallas().PerderEnlace();
    try {
        gDBPrincipal->gCnn->Execute(QStringLiteral("SELECT 1"));
    } catch (const vb::VbError&) {
    }
    gDBPrincipal->gCnn->Fallas().Limpiar();
    ASSERT_GT(gDBPrincipal->gCnn->Errors.Count(), 0);
    ASSERT_EQ(gDBPrincipal->gCnn->Errors.Item(0).NativeError(), 11);
}

class Lecturas : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        PrepararGrabador();
        ASSERT_NO_FATAL_FAILURE(AbrirPrincipalComoAdmin());
    }

    QString UltimoTexto() const { return Grabador().textos.isEmpty() ? QString() : Grabador().textos.last(); }
};

// ---- DatosTabla ----

TEST_F(Lecturas, DatosTablaDevuelveElValorComoTexto)
{
    gDBPrincipal->gCnn->Execute(QStringLiteral(
        "INSERT INTO TA_USUARIOS (NOMBRE, GRUPO, Administrador, CLASEPUSA) VALUES ('O''Brien', 'VENTAS', 0, NULL)"));
    struct Caso
    {
        QString valor;
        QString devuelto;
        bool usaTrim;
        QString condicion;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        {"ADMIN", "GRUPO", false, "", "ADMINISTRACION"},
        {"  ADMIN ", "GRUPO", true, "", "ADMINISTRACION"},
        {"O'Brien", "GRUPO", false, "", "VENTAS"},             // la comilla va duplicada
        {" O'Brien  ", "GRUPO", true, "", "VENTAS"},
        {"OPERADOR", "GRUPO", false, "Administrador = 0", "VENTAS"},
        {"OPERADOR", "GRUPO", false, "Administrador = 1", ""}, // la condición no se cumple
        {"OPERADOR", "GRUPO", false, "   ", "VENTAS"},          // condición en blanco: sin AND
        {"NADIE", "GRUPO", false, "", ""},                      // sin fila
        {"O'Brien", "CLASEPUSA", false, "", ""},                // Null
        {"ADMIN", "Administrador", false, "", "Verdadero"},     // bit: el texto del booleano
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE((caso.valor + " " + caso.devuelto + " " + caso.condicion).toStdString());
        const vb::Variant r = gDBPrincipal->DatosTabla(QStringLiteral("TA_USUARIOS"), caso.valor, caso.devuelto,
                                                       QStringLiteral("NOMBRE"), vb::Variant(8), caso.condicion,
                                                       caso.usaTrim, false);
        ASSERT_TRUE(r.isString());
        EXPECT_EQ(r.toString(), caso.esperado);
    }
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Lecturas, DatosTablaTipoComillaPasaAOcho)
{
    vb::Variant tipo(QStringLiteral("'"));
    const vb::Variant r = gDBPrincipal->DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("OPERADOR"),
                                                   QStringLiteral("GRUPO"), QStringLiteral("NOMBRE"), tipo);
    EXPECT_EQ(r.toString(), "VENTAS");
    ASSERT_TRUE(tipo.isNumber());
    EXPECT_EQ(tipo.toInt(), 8);
}

// La sentencia exacta que llega al servidor, y lo que devuelve.
TEST_F(Lecturas, DatosTablaArmaLaSentencia)
{
    DB_Dll db;
    AbrirEnGrabador(db);
    struct Caso
    {
        QString valor;
        vb::Variant tipo;
        bool usaTrim;
        QString condicion;
        QString sentencia;
        QString resultado;
    };
    const QString inicio = QStringLiteral("SELECT TOP 1 * FROM TA_USUARIOS with(nolock)  WHERE ");
    const std::vector<Caso> casos = {
        {" OPERADOR ", vb::Variant(8), true, "", inicio + "LTRIM(RTRIM(NOMBRE)) ='OPERADOR' ", "VENTAS"},
        {" O'Brien ", vb::Variant(8), true, "", inicio + "LTRIM(RTRIM(NOMBRE)) ='O''Brien' ", ""},
        {"OPERADOR", vb::Variant(8), false, "Administrador = 0",
         inicio + "NOMBRE ='OPERADOR'  AND Administrador = 0", "VENTAS"},
        {"OPERADOR", vb::Variant(8), false, "   ", inicio + "NOMBRE ='OPERADOR'    ", "VENTAS"},
        {"OPERADOR", vb::Variant(QStringLiteral("8")), false, "", inicio + "NOMBRE ='OPERADOR' ", "VENTAS"},
        {"12,50", vb::Variant(5), false, "", inicio + "NOMBRE = 12", ""},
        {"abc", vb::Variant(3), false, "", inicio + "NOMBRE = 0", ""},
        {"  -3.5", vb::Variant(4), false, "", inicio + "NOMBRE = -3.5", ""},
        {"'OPERADOR'", vb::Variant(1), false, "", inicio + "NOMBRE = 'OPERADOR'", "VENTAS"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sentencia.toStdString());
        const vb::Variant r = db.DatosTabla(QStringLiteral("TA_USUARIOS"), caso.valor, QStringLiteral("GRUPO"),
                                            QStringLiteral("NOMBRE"), caso.tipo, caso.condicion, caso.usaTrim, false);
        EXPECT_EQ(UltimoTexto(), caso.sentencia);
        ASSERT_TRUE(r.isString());
        EXPECT_EQ(r.toString(), caso.resultado);
    }
    EXPECT_TRUE(Guion().Cajas().empty());
}

// Un error al abrir lo atiende AbrirRecordset; la lectura sobre el recordset cerrado
// falla después y muestra la caja de la lectura.
TEST_F(Lecturas, DatosTablaErrorAlAbrirPrimeroElDialogoYDespuesLaCaja)
{
    DB_Dll db;
    AbrirEnGrabador(db);
    const QString cerrado = QStringLiteral("No se permite la operación si el objeto está cerrado.");
    // La fecha va entre "#", que el servidor no acepta.
    Guion().EsperarMsgBox(ui::vbIgnore).Titulo(QStringLiteral("Error")).Contiene(QStringLiteral(" en AbrirRecordset."));
    Guion().EsperarMsgBox(ui::vbRetry).Texto(cerrado).Titulo(kAviso).Estilo(kEstiloAviso);
    Guion().EsperarMsgBox(ui::vbAbort).Texto(cerrado).Titulo(kAviso).Estilo(kEstiloAviso);
    const vb::Variant r = db.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral(" 05/03/2024 "),
                                        QStringLiteral("GRUPO"), QStringLiteral("NOMBRE"), vb::Variant(7));
    EXPECT_EQ(UltimoTexto(), "SELECT TOP 1 * FROM TA_USUARIOS with(nolock)  WHERE NOMBRE = #05/03/2024# ");
    EXPECT_TRUE(r.isEmpty());
    EXPECT_TRUE(Guion().Pendientes().isEmpty());
}

TEST_F(Lecturas, DatosTablaConIgnoraErrorDevuelveTextoVacio)
{
    // Un error de la lectura misma: texto vacío, sin caja.
    vb::Variant r = gDBPrincipal->DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMIN"),
                                             QStringLiteral("NO_HAY_COLUMNA"), QStringLiteral("NOMBRE"),
                                             vb::Variant(8), QString(), false, true);
    ASSERT_TRUE(r.isString());
    EXPECT_TRUE(r.toString().isEmpty());
    EXPECT_TRUE(Guion().Cajas().empty());

    // Sin IgnoraError, la misma lectura muestra la caja de la lectura.
    Guion().EsperarMsgBox(ui::vbAbort).Titulo(kAviso).Estilo(kEstiloAviso);
    r = gDBPrincipal->DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMIN"),
                                 QStringLiteral("NO_HAY_COLUMNA"), QStringLiteral("NOMBRE"), vb::Variant(8));
    EXPECT_TRUE(r.isEmpty());
    ASSERT_EQ(Guion().Cajas().size(), 1u);

    // Una tabla que no existe: el diálogo de AbrirRecordset sale igual, pero no la caja de la lectura.
    Guion().Limpiar();
    Guion().EsperarMsgBox(ui::vbIgnore).Titulo(QStringLiteral("Error")).Contiene(QStringLiteral(" en AbrirRecordset."));
    r = gDBPrincipal->DatosTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("A"), QStringLiteral("B"),
                                 QStringLiteral("C"), vb::Variant(8), QString(), false, true);
    ASSERT_TRUE(r.isString());
    EXPECT_TRUE(r.toString().isEmpty());
    EXPECT_EQ(Guion().Cajas().size(), 1u);
}

// El error de red se mira en la conexión principal aunque lea otro objeto: con IgnoraError
// no se reconecta; sin él se reconecta hasta tres veces y después sale la caja.
TEST_F(Lecturas, DatosTablaErrorDeRedEnLaPrincipal)
{
    DB_Dll db;
    AbrirEnGrabador(db);
    ErrorDeRedEnLaPrincipal();
    const long tiempoComando = db.gCnn->CommandTimeout();

    vb::Variant r = db.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMIN"),
                                  QStringLiteral("NO_HAY_COLUMNA"), QStringLiteral("NOMBRE"), vb::Variant(8),
                                  QString(), false, true);
    ASSERT_TRUE(r.isString());
    EXPECT_TRUE(r.toString().isEmpty());
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_EQ(db.gCnn->CommandTimeout(), tiempoComando); // no se reabrió

    const int aperturas = Grabador().aperturas;
    Guion().EsperarMsgBox(ui::vbAbort).Titulo(kAviso).Estilo(kEstiloAviso);
    r = db.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMIN"), QStringLiteral("NO_HAY_COLUMNA"),
                      QStringLiteral("NOMBRE"), vb::Variant(8));
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(Grabador().aperturas - aperturas, 3);
    EXPECT_EQ(db.gCnn->CommandTimeout(), 10);
    EXPECT_TRUE(db.gOpenFlag);
}

TEST_F(Lecturas, DatosTablaSinConexionDevuelveEmpty)
{
    DB_Dll db;
    db.gConnString = CadenaGrabador();
    ado::DiagnosticoProveedor falla;
    falla.numero = -2147217843;
    falla.descripcion = QStringLiteral("Login failed for user 'DERVOLA'.");
    falla.nativo = 18456;
    Grabador().falloApertura = falla;
    Guion().EsperarMsgBox(ui::vbAbort).Texto(TextoDialogo(-2147217843, "AsegurarConexion", falla.descripcion));
    Guion()
        .EsperarMsgBox(ui::vbAbort)
        .Texto(TextoDialogo(-2147221503, "AbrirRecordset", "No hay conexión con la base de datos."));
    const vb::Variant r = db.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMIN"), QStringLiteral("GRUPO"),
                                        QStringLiteral("NOMBRE"), vb::Variant(8));
    EXPECT_TRUE(r.isEmpty());
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_TRUE(Guion().Pendientes().isEmpty());
}

// ---- AbrirRecordset ----

TEST_F(Lecturas, AbrirRecordsetDejaLaSentenciaReescrita)
{
    DB_Dll db; // no es administrador
    AbrirEnGrabador(db);
    struct Caso
    {
        QString sentencia;
        QString reescrita;
        long filas;
    };
    const std::vector<Caso> casos = {
        {"SELECT * FROM MA_CUENTAS WHERE TIPOVISTA = 'CL'", "SELECT * FROM SS_MA_CUENTAS WHERE TIPOVISTA = 'CL'", -1},
        {"SELECT * FROM @Admin_V_TA_Cajas ORDER BY IdCajas", "SELECT * FROM V_TA_Cajas ORDER BY IdCajas", 3},
        {"SELECT * FROM v_ta_cajas WHERE IdCajas = '   2'", "SELECT * FROM SS_V_TA_CAJAS WHERE IdCajas = '   2'", 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sentencia.toStdString());
        QString sentencia = caso.sentencia;
        ado::Recordset rs;
        const int doEvents = Guion().CantidadDoEvents();
        db.AbrirRecordset(sentencia, rs, nullptr, ado::adOpenDynamic, ado::adLockReadOnly, ado::adCmdUnspecified, true);
        EXPECT_EQ(sentencia, caso.reescrita);
        EXPECT_EQ(UltimoTexto(), caso.reescrita);
        ASSERT_EQ(rs.State(), ado::adStateOpen);
        EXPECT_EQ(rs.CursorLocation(), ado::adUseClient);
        EXPECT_EQ(rs.LockType(), ado::adLockReadOnly);
        EXPECT_EQ(rs.ActiveConnection(), db.gCnn);
        if (caso.filas >= 0)
            EXPECT_EQ(rs.RecordCount(), caso.filas);
        else
            EXPECT_GT(rs.RecordCount(), 0);
        EXPECT_EQ(Guion().CantidadDoEvents() - doEvents, 1);
        db.CierraRecordset(rs);
        EXPECT_EQ(rs.State(), ado::adStateClosed);
    }

    // Con otra conexión activa el recordset se abre en ella.
    auto otra = ado::Connection::Crear();
    otra->Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=DERVOLA;"));
    ado::Recordset rs;
    const int textos = Grabador().textos.size();
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CAJAS"), rs, otra, ado::adOpenForwardOnly,
                      ado::adLockReadOnly, ado::adCmdUnspecified, true);
    EXPECT_EQ(rs.ActiveConnection(), otra);
    EXPECT_EQ(Grabador().textos.size(), textos);
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Lecturas, AbrirRecordsetEnOracleAbreLaSentenciaTraducida)
{
    DB_Dll db;
    db.gEsAdmin = true;
    AbrirEnGrabador(db, CadenaGrabadorOracle());
    const QString original = QStringLiteral("SELECT SUBSTRING(Descripcion,1,4) AS D FROM V_TA_CAJAS ORDER BY IdCajas");
    const QString traducida = QStringLiteral("SELECT SUBSTR(Descripcion,1,4) AS D FROM V_TA_CAJAS ORDER BY IdCajas");
    ASSERT_EQ(db.ORACLE_Dicc(original), traducida);

    QString sentencia = original;
    ado::Recordset rs;
    db.AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified, true);
    EXPECT_EQ(sentencia, original);
    EXPECT_EQ(UltimoTexto(), traducida);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Fields["D"].Value().toString(), "CAJA");

    // Sin ConvOracle se abre el texto sin traducir.
    db.AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified, false);
    EXPECT_EQ(UltimoTexto(), original);
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Lecturas, AbrirRecordsetReconectaEnSilencio)
{
    gDBPrincipal->gCnn->Fallas().PerderEnlace();
    QString sentencia = QStringLiteral("SELECT * FROM V_TA_CAJAS");
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                 ado::adCmdUnspecified, true);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Lecturas, AbrirRecordsetConexionPerdidaSinRemedioTermina)
{
    gDBPrincipal->gCnn->Fallas().PerderEnlace();
    gDBPrincipal->gCnn->Fallas().FallarAperturas(1);
    Guion().EsperarMsgBox(ui::vbNo).Titulo(QStringLiteral("Conexión a la base de datos"));
    ado::Recordset rs;
    EXPECT_THROW(gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CAJAS"), rs, nullptr,
                                              ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified,
                                              true),
                 ui::ProgramaTerminado);
    EXPECT_TRUE(Guion().Pendientes().isEmpty());
}

// Sin conexión posible: el diálogo con -2147221503; Reintentar lo repite, Ignorar sigue a la
// apertura, que falla sobre la conexión cerrada y se trata como conexión perdida.
TEST_F(Lecturas, AbrirRecordsetSinConexion)
{
    DB_Dll db;
    db.gConnString = CadenaGrabador();
    ado::DiagnosticoProveedor falla;
    falla.numero = -2147217843;
    falla.descripcion = QStringLiteral("Login failed for user 'DERVOLA'.");
    Grabador().falloApertura = falla;
    const QString sinConexion = TextoDialogo(-2147221503, "AbrirRecordset", "No hay conexión con la base de datos.");
    Guion()
        .EsperarMsgBox(ui::vbAbort)
        .Texto(TextoDialogo(-2147217843, "AsegurarConexion", falla.descripcion))
        .Titulo(QStringLiteral("Error"))
        .Estilo(kEstiloAviso);
    Guion().EsperarMsgBox(ui::vbRetry).Texto(sinConexion).Titulo(QStringLiteral("Error")).Estilo(kEstiloAviso);
    Guion().EsperarMsgBox(ui::vbIgnore).Texto(sinConexion);
    Guion().EsperarMsgBox(ui::vbNo).Titulo(QStringLiteral("Conexión a la base de datos"));
    QString sentencia = QStringLiteral("SELECT * FROM V_TA_CAJAS");
    ado::Recordset rs;
    EXPECT_THROW(db.AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                   ado::adCmdUnspecified, true),
                 ui::ProgramaTerminado);
    EXPECT_TRUE(Guion().Pendientes().isEmpty());
    EXPECT_EQ(rs.State(), ado::adStateClosed);
}

// ---- CierraRecordset ----

TEST_F(Lecturas, CierraRecordset)
{
    ado::Recordset rs;
    gDBPrincipal->CierraRecordset(rs); // cerrado: nada

    // Un alta en curso se descarta y el recordset se cierra, sin caja.
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CAJAS"), rs, nullptr, ado::adOpenDynamic,
                                 ado::adLockOptimistic, ado::adCmdUnspecified, true);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    rs.AddNew();
    rs.Fields["IdCajas"] = vb::Variant("   9");
    rs.Fields["Descripcion"] = vb::Variant("NUEVA");
    gDBPrincipal->CierraRecordset(rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_TRUE(gDBPrincipal->DatosTabla(QStringLiteral("V_TA_CAJAS"), QStringLiteral("   9"),
                                         QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), vb::Variant(8))
                    .toString()
                    .isEmpty());
}

// ---- ExisteEnTabla y ExisteEnTablaST ----

struct CasoExiste
{
    QString tabla;
    QString valor;
    QString campo;
    vb::Variant tipo;
    QString condicion;
    QString sentencia;
    bool existe;
};

TEST_F(Lecturas, ExisteEnTablaArmaLaSentencia)
{
    DB_Dll db; // no es administrador
    AbrirEnGrabador(db);
    db.gCnn->Execute(QStringLiteral(
        "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, PuntoPedido) VALUES ('                      900', "
        "'  VINO D''ANGELO  ', 99)"));
    const std::vector<CasoExiste> casos = {
        {"V_MA_ARTICULOS", " VINO D'ANGELO ", "DESCRIPCION", vb::Variant(8), "",
         "SELECT TOP 1  * FROM V_MA_ARTICULOS with(nolock)  WHERE LTRIM(RTRIM(DESCRIPCION)) ='VINO D''ANGELO'", true},
        {"V_MA_ARTICULOS", "VINO", "DESCRIPCION", vb::Variant(8), "",
         "SELECT TOP 1  * FROM V_MA_ARTICULOS with(nolock)  WHERE LTRIM(RTRIM(DESCRIPCION)) ='VINO'", false},
        {"V_MA_ARTICULOS", "12,50", "PuntoPedido", vb::Variant(5), "",
         "SELECT TOP 1 * FROM V_MA_ARTICULOS with(nolock)  WHERE PuntoPedido = 12", true},
        {"V_MA_ARTICULOS", "abc", "PuntoPedido", vb::Variant(3), "",
         "SELECT TOP 1 * FROM V_MA_ARTICULOS with(nolock)  WHERE PuntoPedido = 0", true},
        {"V_MA_ARTICULOS", "  -3.5", "PuntoPedido", vb::Variant(4), "",
         "SELECT TOP 1 * FROM V_MA_ARTICULOS with(nolock)  WHERE PuntoPedido = -3.5", false},
        {"V_MA_ARTICULOS", " 99 ", "PuntoPedido", vb::Variant(7), "",
         "SELECT TOP 1 * FROM V_MA_ARTICULOS with(nolock)  WHERE PuntoPedido = 99 ", true},
        {"V_TA_CAJAS", "'   2'", "IdCajas", vb::Variant(1), "",
         "SELECT TOP 1 * FROM SS_V_TA_CAJAS with(nolock)  WHERE IdCajas = '   2'", true},
        {"MA_CUENTAS", "x", "CODIGO", vb::Variant(8), "",
         "SELECT TOP 1  * FROM SS_MA_CUENTAS with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='x'", false},
        {"@Admin_V_TA_CAJAS", "   2", "IdCajas", vb::Variant(8), "",
         "SELECT TOP 1  * FROM V_TA_CAJAS with(nolock)  WHERE LTRIM(RTRIM(IdCajas)) ='2'", true},
        // La condición elige la fila sola; sin " WHERE " se antepone.
        {"V_TA_SCRIPT", "zz", "CLAVE", vb::Variant(8), " CLAVE = '02' AND MARCA = 'CL'",
         "SELECT TOP 1 * FROM V_TA_SCRIPT with(nolock)  WHERE  CLAVE = '02' AND MARCA = 'CL'", true},
        {"V_TA_SCRIPT", "02", "CLAVE", vb::Variant(8), " WHERE CLAVE = 'zz'",
         "SELECT TOP 1 * FROM V_TA_SCRIPT with(nolock)   WHERE CLAVE = 'zz'", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sentencia.toStdString());
        const bool existe = db.ExisteEnTabla(caso.tabla, caso.valor, caso.campo, nullptr, caso.tipo, caso.condicion);
        EXPECT_EQ(UltimoTexto(), caso.sentencia);
        EXPECT_EQ(existe, caso.existe);
    }
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Lecturas, ExisteEnTablaDejaAbiertoElRecordsetDeQuienLlama)
{
    ado::Recordset rs;
    // Sólo lectura, en la fila encontrada.
    EXPECT_TRUE(gDBPrincipal->ExisteEnTabla(QStringLiteral("V_TA_SCRIPT"), QStringLiteral("02"),
                                            QStringLiteral("CLAVE"), &rs, vb::Variant(8),
                                            QStringLiteral(" CLAVE = '02' AND MARCA = 'CL'"), true));
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Fields["DESCRIPCION"].Value().toString(), "Activos con precio de lista");
    EXPECT_EQ(rs.LockType(), ado::adLockReadOnly);

    // Sin sólo lectura: se reabre con el cursor y el bloqueo que ya tiene; la ubicación no cambia.
    gDBPrincipal->CierraRecordset(rs);
    rs.CursorLocation(ado::adUseServer);
    rs.CursorType(ado::adOpenDynamic);
    rs.LockType(ado::adLockOptimistic);
    EXPECT_TRUE(gDBPrincipal->ExisteEnTabla(QStringLiteral("V_TA_CAJAS"), QStringLiteral(" 3 "),
                                            QStringLiteral("IdCajas"), &rs, vb::Variant(8)));
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.LockType(), ado::adLockOptimistic);
    EXPECT_EQ(rs.CursorLocation(), ado::adUseServer);
    EXPECT_EQ(rs.Fields["Descripcion"].Value().toString(), "CAJA SUCURSAL NORTE");

    // Abierto: se cierra y se vuelve a abrir; sin fila queda abierto y vacío.
    EXPECT_FALSE(gDBPrincipal->ExisteEnTabla(QStringLiteral("V_TA_CAJAS"), QStringLiteral("77"),
                                             QStringLiteral("IdCajas"), &rs, vb::Variant(8)));
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_TRUE(rs.EOF());
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Lecturas, ExisteEnTablaReconectaTrasUnErrorDeRed)
{
    gDBPrincipal->gCnn->Fallas().PerderEnlace();
    EXPECT_TRUE(gDBPrincipal->ExisteEnTabla(QStringLiteral("V_TA_CAJAS"), QStringLiteral("1"),
                                            QStringLiteral("IdCajas"), nullptr, vb::Variant(8)));
    EXPECT_TRUE(gDBPrincipal->gOpenFlag);
    EXPECT_TRUE(Guion().Cajas().empty());
}

// Variante A: tres reconexiones logradas en la llamada dejan pasar el error a la caja.
TEST_F(Lecturas, ExisteEnTablaErrorDeRedTresVecesMuestraLaCaja)
{
    DB_Dll db;
    AbrirEnGrabador(db);
    ErrorDeRedEnLaPrincipal();
    const int aperturas = Grabador().aperturas;
    Guion().EsperarMsgBox(ui::vbAbort).Titulo(kAviso).Estilo(kEstiloAviso).Contiene(QStringLiteral("NO_EXISTE"));
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("1"), QStringLiteral("C"), nullptr,
                                  vb::Variant(8)));
    EXPECT_EQ(Grabador().aperturas - aperturas, 3);
    EXPECT_TRUE(Guion().Pendientes().isEmpty());
}

TEST_F(Lecturas, ExisteEnTablaSTLeeEnLaConexionPrincipal)
{
    gDBPrincipal->gCnn->Close();
    AbrirEnGrabador(gDBPrincipal());
    gDBPrincipal->gEsAdmin = false;
    DB_Dll otro; // nunca abierto
    const std::vector<CasoExiste> casos = {
        {"V_TA_CAJAS", "   2", "IdCajas", vb::Variant(8), "",
         "SELECT * FROM V_TA_CAJAS with(nolock)   WHERE IdCajas ='   2'", true},
        {"V_TA_CAJAS", "2", "IdCajas", vb::Variant(8), "", "SELECT * FROM V_TA_CAJAS with(nolock)   WHERE IdCajas ='2'",
         false},
        {"TA_USUARIOS", "O'Brien", "NOMBRE", vb::Variant(8), "",
         "SELECT * FROM TA_USUARIOS with(nolock)   WHERE NOMBRE ='O''Brien'", false},
        {"MA_CUENTAS", "x", "CODIGO", vb::Variant(8), "", "SELECT * FROM MA_CUENTAS with(nolock)   WHERE CODIGO ='x'",
         false},
        {"V_MA_ARTICULOS", "5,9", "PuntoPedido", vb::Variant(3), "",
         "SELECT * FROM V_MA_ARTICULOS with(nolock)   WHERE PuntoPedido = 5", true},
        {"V_MA_ARTICULOS", " 6 ", "PuntoPedido", vb::Variant(7), "",
         "SELECT * FROM V_MA_ARTICULOS with(nolock)   WHERE PuntoPedido = 6 ", true},
        {"V_MA_ARTICULOS", " 6 ", "PuntoPedido", vb::Variant(2), "",
         "SELECT * FROM V_MA_ARTICULOS with(nolock)   WHERE PuntoPedido =  6 ", true},
        {"V_TA_SCRIPT", "", "", vb::Variant(8), "MARCA = 'CL'",
         "SELECT * FROM V_TA_SCRIPT with(nolock)   WHERE MARCA = 'CL'", true},
        {"V_TA_SCRIPT", "", "", vb::Variant(8), " WHERE MARCA = 'ZZ'",
         "SELECT * FROM V_TA_SCRIPT with(nolock)    WHERE MARCA = 'ZZ'", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sentencia.toStdString());
        const bool existe = otro.ExisteEnTablaST(caso.tabla, caso.valor, caso.campo, nullptr, caso.tipo, caso.condicion);
        EXPECT_EQ(UltimoTexto(), caso.sentencia);
        EXPECT_EQ(existe, caso.existe);
    }
    EXPECT_TRUE(Guion().Cajas().empty());

    // Todas las filas, en el recordset de quien llama.
    ado::Recordset rs;
    EXPECT_TRUE(otro.ExisteEnTablaST(QStringLiteral("V_TA_SCRIPT"), QString(), QString(), &rs, vb::Variant(8),
                                     QStringLiteral("MARCA = 'CL'"), true));
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_GT(rs.RecordCount(), 1);
    EXPECT_EQ(rs.ActiveConnection(), gDBPrincipal->gCnn);

    // El prefijo "@Admin_" no se quita: la tabla no existe.
    Guion().EsperarMsgBox(ui::vbAbort).Titulo(kAviso).Estilo(kEstiloAviso);
    EXPECT_FALSE(otro.ExisteEnTablaST(QStringLiteral("@Admin_V_TA_CAJAS"), QStringLiteral("   2"),
                                      QStringLiteral("IdCajas"), nullptr, vb::Variant(8)));
    EXPECT_EQ(UltimoTexto(), "SELECT * FROM @Admin_V_TA_CAJAS with(nolock)   WHERE IdCajas ='   2'");
    EXPECT_FALSE(otro.gCnn->State() == ado::adStateOpen);
}

// ---- ExisteTablaDB ----

TEST_F(Lecturas, ExisteTablaDB)
{
    EXPECT_TRUE(gDBPrincipal->ExisteTablaDB(QStringLiteral("TA_USUARIOS")));
    EXPECT_TRUE(gDBPrincipal->ExisteTablaDB(QStringLiteral("  ta_usuarios ")));
    EXPECT_TRUE(gDBPrincipal->ExisteTablaDB(QStringLiteral("v_ta_script")));
    EXPECT_FALSE(gDBPrincipal->ExisteTablaDB(QStringLiteral("NO_EXISTE")));
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Lecturas, ExisteTablaDBSinConexionUsaLaCajaDeLaCapaDeDatos)
{
    vb::FijarAhora(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    DB_Dll otra; // nunca abierta
    Guion()
        .EsperarMsgBox(ui::vbAbort)
        .Texto(QStringLiteral("Ha ocurrido el Siguiente Error (3704) No se permite la operación si el objeto está cerrado."))
        .Titulo(QStringLiteral("ADODB.Connection - VerificaCampos Aviso al operador!!! - 5 "))
        .Estilo(18);
    EXPECT_FALSE(otra.ExisteTablaDB(QStringLiteral("TA_USUARIOS")));
    EXPECT_EQ(Contenido(QDir(vb::App::Path()).filePath(QStringLiteral("CVERR.LOG"))),
              vb::ACp1252(QStringLiteral("03-05-2024 14:07:09 Rutina: - VerificaCampos Mensaje Ha ocurrido el Siguiente "
                                         "Error (3704) No se permite la operación si el objeto está cerrado. "
                                         "Respondió : Abortar\r\n")));
}

} // namespace
