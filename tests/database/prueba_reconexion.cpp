// Conexión perdida: reconexión callada, pregunta, ventana de reconexión y error de red.
#include "ProveedorInerte.h"
#include "Entorno.h"

#include "database/frmReconectar.h"
#include "platform/ado/CadenaConexion.h"
#include "platform/ado/Proveedor.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Terminar.h"
#include "platform/vb/Conversiones.h"
#include "tests/TecleoRapido.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <functional>
#include <vector>

// Acceso al tratamiento de la conexión perdida, privado del objeto de datos.
struct AccesoReconexion
{
    // Forwards to the private member and passes contador by reference, so a test can read what the
    // call left in it. The tests below expect 0 when the number is not a lost connection, 1 when
    // the connection is back, and 2 when the operator answered No.
    static long ManejaPerdidaConexion(DB_Dll& db, long numero, short& contador, const QString& rutina)
    {
        return db.ManejaPerdidaConexion(numero, contador, rutina);
    }
};

namespace {

using ui::Guion;

const QString kCRLF = QStringLiteral("\r\n");
constexpr int kSiNoCritico = ui::vbYesNo | ui::vbCritical;
// Large enough that no test uses it up. It is also the base for counting: after
// FallarAperturas(1000), 996 failures left means four openings were tried.
constexpr int kMuchas = 1000;

// Interacción guionada que deja actuar a la prueba en cada espera de la reconexión.
class InteraccionConEsperas : public ui::InteraccionGuionada
{
public:
    // Runs inside the wait itself, so whatever it does (press a button, lose the connection again)
    // happens before the next attempt to open.
    std::function<void(int)> alEsperar; // número de la espera, desde 1

    void Esperar(int milisegundos) override
    {
        // The base call comes first because it records the wait: the size of Esperas() is then
        // already the number of this wait, 1 for the first.
        InteraccionGuionada::Esperar(milisegundos);
        // Tests that don't watch the waits leave it empty, and calling an empty std::function
        // would throw.
        if (alEsperar)
            alEsperar(int(Esperas().size()));
    }
};

// Lo que mostraba la ventana en una espera.
struct Vista
{
    // The field order matters: VigilarVentana fills the struct by position.
    int progreso;
    bool reintentarHabilitado;
    bool visible;
    QString mensaje;
};

// Proveedor que rechaza toda apertura con un error que no es de conexión perdida.
class ProveedorRechazo final : public ProveedorInerte
{
public:
    // It is not one of the three numbers handled as a lost connection (3704, 3709, -2147467259),
    // so a failure with it takes the path of the error dialog.
    static constexpr long kNumero = -2147217843; // inicio de sesión rechazado

    QString Nombre() const override { return QStringLiteral("RECHAZO"); }
    // Failure is told in two parts: the diagnostic added to errores and the false returned. Number
    // and description reappear in the dialog text that
    // AsegurarConexionConOtroErrorMuestraElDialogoDeError expects.
    bool Abrir(const ado::CadenaConexion&, const ado::OpcionesConexion&, ado::Diagnosticos& errores) override
    {
        ado::DiagnosticoProveedor d;
        d.numero = kNumero;
        d.descripcion = QStringLiteral("Login failed for user 'x'.");
        d.nativo = 18456;
        errores.append(d);
        return false;
    }
};

// Each test starts with the main connection open and a scripted interaction installed. The usual
// order is to inject the failures, queue the expected questions, run the operation, and then
// compare counter, openings, waits and boxes. Questions must be queued before the operation that
// asks them.
class Reconexion : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        auto guion = std::make_unique<InteraccionConEsperas>();
        // The plain pointer is taken before the move, which leaves guion empty. Ownership goes to
        // the interface layer and the fixture only looks.
        m_guion = guion.get();
        ui::EstablecerInteraccion(std::move(guion));

        // A fatal failure inside the helper only leaves the helper; without this wrapper SetUp
        // would go on with a connection that never opened.
        ASSERT_NO_FATAL_FAILURE(AbrirPrincipalComoAdmin());
        // ReintentaConectarAgregaElTiempoSoloCuandoFalta uses this string as the case that already
        // has its timeout.
        ASSERT_TRUE(gDBPrincipal->gConnString.contains(QLatin1String("Connect Timeout=5")));
    }

    void TearDown() override
    {
        // The window is reached through static functions and outlives a test that leaves it
        // loaded, as the last one here does. Unloading it keeps its flags and progress from
        // reaching the next test.
        frmReconectar::Descargar();
        EntornoDatos::TearDown();
    }

    DB_Dll& db() { return gDBPrincipal(); }
    ado::InyeccionFallas& Fallas() { return gDBPrincipal->gCnn->Fallas(); }

    // Deja el error de red (nativo 11) en la conexión principal.
    void PerderEnlace()
    {
        Fallas().PerderEnlace();
        // The injected loss only shows when a statement runs, so this one is sent to fail and fill
        // Errors, which is where the network treatment looks.
        EXPECT_THROW(db().gCnn->Execute(QStringLiteral("SELECT 1")), vb::VbError);
        // The count is checked first because Item(0) needs at least one error. Both checks leave
        // only this helper when they fail, not the test that called it.
        ASSERT_GE(db().gCnn->Errors.Count(), 1);
        ASSERT_EQ(db().gCnn->Errors.Item(0).NativeError(), 11);
    }

    // Aperturas intentadas desde FallarAperturas(kMuchas).
    int AperturasIntentadas() { return kMuchas - Fallas().aperturasFallidas; }

    // Registra la ventana en cada espera; `accion` puede cambiar algo en esa espera.
    void VigilarVentana(std::function<void(int)> accion = {})
    {
        // Captures accion by copy, since the parameter is gone by the time the waits come.
        m_guion->alEsperar = [this, accion](int espera) {
            frmReconectar* f = frmReconectar::Instancia();
            // The view is stored before accion runs, so it holds what the reconnection had set and
            // not what the test changes in that same wait.
            m_vistas.push_back({f->prgIntentos->value(), f->CmdReintentar->isEnabled(), f->isVisible(),
                                f->lblMensaje->text()});
            if (accion)
                accion(espera);
        };
    }

    // Names only the server, while the network error text names the database as well.
    static QString TextoPerdida(const QString& servidor)
    {
        return "SE PERDIÓ LA CONEXION CON EL SERVIDOR. (" + servidor + ") " + kCRLF + kCRLF
            + "¿Querés que intentemos reconectar (Sí) " + kCRLF + "o cerrar la aplicación (No)?";
    }

    static QString TextoErrorRed(const QString& base, const QString& servidor)
    {
        return kCRLF + kCRLF + kCRLF + "Se perdio la conexion con la base de datos " + base + kCRLF + " Servidor "
            + servidor + kCRLF + kCRLF + "Elija SI para reintentar conectarse" + kCRLF
            + "Elija NO para cerrar la aplicacion" + kCRLF + kCRLF + kCRLF;
    }

    void EsperarPreguntaPerdida(int respuesta)
    {
        // Queues the answer for a question still to come. The server "sqlite" is the one in the
        // main connection string.
        Guion().EsperarMsgBox(respuesta).Texto(TextoPerdida(QStringLiteral("sqlite"))).Estilo(kSiNoCritico).Titulo(
            QStringLiteral("Conexión a la base de datos"));
    }

    void EsperarPreguntaRed(int respuesta)
    {
        Guion().EsperarMsgBox(respuesta).Texto(TextoErrorRed(QStringLiteral("DERVOLA"), QStringLiteral("sqlite")))
            .Estilo(kSiNoCritico).Titulo(QStringLiteral("AVISO AL OPERADOR"));
    }

    // Not owned: it points to the interaction handed over in SetUp.
    InteraccionConEsperas* m_guion = nullptr;
    // One entry per wait, not per attempt: the attempt that connects has no wait after it and
    // leaves no view. Entry i belongs to wait i + 1.
    std::vector<Vista> m_vistas;
};

// ---- ReintentaConectar ----

TEST_F(Reconexion, ReintentaConectarAgregaElTiempoSoloCuandoFalta)
{
    const QString sqlServer = db().gConnString;
    const QString sinTiempo = QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=DERVOLA;Application Name=ORACLE");
    struct Caso
    {
        QString cadena;
        QString abierta;
    };
    // The first string already has its timeout and is opened as it stands. The second ends in
    // "Application Name=ORACLE" and is opened with ";Connect Timeout=5" added.
    for (const Caso& c : {Caso{sqlServer, sqlServer}, Caso{sinTiempo, sinTiempo + ";Connect Timeout=5"}}) {
        SCOPED_TRACE(c.cadena.toStdString());
        db().gConnString = c.cadena;
        // Lowered by hand, so that finding it true afterwards proves the call raised it.
        db().gOpenFlag = false;
        EXPECT_TRUE(db().ReintentaConectar());
        EXPECT_TRUE(db().gOpenFlag);
        EXPECT_EQ(db().gCnn->State(), ado::adStateOpen);
        EXPECT_EQ(db().gCnn->ConnectionString(), c.abierta);
        // The addition is only for the opening: the saved string stays as the caller left it, so
        // repeated reconnections don't pile up timeouts.
        EXPECT_EQ(db().gConnString, c.cadena);
        EXPECT_EQ(db().gCnn->ConnectionTimeout(), 5);
        EXPECT_EQ(db().gCnn->CommandTimeout(), 10);
    }
}

TEST_F(Reconexion, ReintentaConectarFallaSinMostrarNada)
{
    // The connection is open at this point. The failed attempt leaves it closed, so the old one is
    // not kept when the new one can't be opened.
    Fallas().FallarAperturas(1);
    EXPECT_FALSE(db().ReintentaConectar());
    EXPECT_FALSE(db().gOpenFlag);
    EXPECT_EQ(db().gCnn->State(), ado::adStateClosed);

    // Sin cadena guardada usa la de la conexión.
    db().gConnString.clear();
    EXPECT_TRUE(db().ReintentaConectar());
    EXPECT_EQ(db().gCnn->State(), ado::adStateOpen);

    // This object never opened anything, so it has neither a saved string nor one from its
    // connection. The result is a plain false, again with no box.
    DB_Dll sinCadena;
    EXPECT_FALSE(sinCadena.ReintentaConectar());
    EXPECT_FALSE(sinCadena.gOpenFlag);
    EXPECT_TRUE(Guion().Cajas().empty());
}

// ---- ManejaPerdidaConexion ----

TEST_F(Reconexion, SoloLosErroresDeConexionPerdidaSeAtienden)
{
    // With every opening set to fail and counted, the zero expected below proves that no attempt
    // was made for these numbers.
    Fallas().FallarAperturas(kMuchas);
    for (long numero : {-2147217900L, 5L, 3705L, 0L}) {
        short contador = 0;
        EXPECT_EQ(AccesoReconexion::ManejaPerdidaConexion(db(), numero, contador, QStringLiteral("AbrirRecordset")), 0) << numero;
        EXPECT_EQ(contador, 0);
    }
    EXPECT_EQ(AperturasIntentadas(), 0);
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Reconexion, UnaReconexionCalladaYLuegoLaPregunta)
{
    // The three numbers handled as a lost connection. Each round closes the connection first, so
    // the open state at the end can only come from the silent reopening.
    for (long numero : {3704L, 3709L, -2147467259L}) {
        SCOPED_TRACE(numero);
        db().gCnn->Close();
        short contador = 0;
        EXPECT_EQ(AccesoReconexion::ManejaPerdidaConexion(db(), numero, contador, QStringLiteral("AbrirRecordset")), 1);
        EXPECT_EQ(contador, 0);
        EXPECT_EQ(db().gCnn->State(), ado::adStateOpen);
    }
    EXPECT_TRUE(Guion().Cajas().empty());

    // La reconexión callada falla: la pregunta viene enseguida; No termina.
    Fallas().FallarAperturas(kMuchas);
    // From 0, the silent attempt fails and the counter goes to 1. The question follows at once,
    // and No gives 2 with a single opening tried.
    short contador = 0;
    EsperarPreguntaPerdida(ui::vbNo);
    EXPECT_EQ(AccesoReconexion::ManejaPerdidaConexion(db(), 3704, contador, QStringLiteral("AbrirRecordset")), 2);
    EXPECT_EQ(contador, 1);
    EXPECT_EQ(AperturasIntentadas(), 1);

    // Con el contador en 2 no hay intento callado.
    contador = 2;
    // The openings stay at 1 and the counter at 2: this time the question comes without trying
    // anything before it.
    EsperarPreguntaPerdida(ui::vbNo);
    EXPECT_EQ(AccesoReconexion::ManejaPerdidaConexion(db(), 3709, contador, QStringLiteral("AbrirRecordset")), 2);
    EXPECT_EQ(contador, 2);
    EXPECT_EQ(AperturasIntentadas(), 1);
    EXPECT_EQ(Guion().Cajas().size(), 2u);
    // No on both questions means the reconnection window was never shown.
    EXPECT_TRUE(Guion().Mostrados().isEmpty());
}

TEST_F(Reconexion, SiAbreLaVentanaHastaQueVuelveElEnlace)
{
    // La callada y las diez de la primera serie fallan; la tercera de la segunda conecta.
    Fallas().FallarAperturas(1 + 10 + 2);
    // Checks from the first wait on that the window was shown before the attempts began to fail.
    VigilarVentana([this](int) { EXPECT_TRUE(m_guion->Mostrados().contains(QStringLiteral("frmReconectar"))); });
    EsperarPreguntaPerdida(ui::vbYes);
    // A counter of 1 still allows the silent attempt, which is the 1 in the sum above; with 2 it
    // would be skipped. Success sets it back to 0.
    short contador = 1;
    EXPECT_EQ(AccesoReconexion::ManejaPerdidaConexion(db(), 3704, contador, QStringLiteral("AbrirRecordset")), 1);
    EXPECT_EQ(contador, 0);
    EXPECT_TRUE(db().gOpenFlag);
    EXPECT_EQ(db().gCnn->State(), ado::adStateOpen);

    // Una espera de medio segundo tras cada intento fallido.
    EXPECT_EQ(m_guion->Esperas(), std::vector<int>(12, 500));
    ASSERT_EQ(m_vistas.size(), 12u);
    // Each failure moves the bar by 10, so the tenth fills it to 100. Only then is Reintentar
    // enabled, which is why i == 9 is the one true value.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(m_vistas[i].progreso, (i + 1) * 10);
        EXPECT_EQ(m_vistas[i].reintentarHabilitado, i == 9);
        EXPECT_TRUE(m_vistas[i].visible);
        EXPECT_EQ(m_vistas[i].mensaje, "Intentando reconectar con el servidor..." + kCRLF + "AbrirRecordset");
    }
    // A new series starts over: the bar goes back to 10 and the button is disabled again.
    EXPECT_EQ(m_vistas[10].progreso, 10);
    EXPECT_FALSE(m_vistas[10].reintentarHabilitado);
    EXPECT_EQ(m_vistas[11].progreso, 20);
    // Se mostró al empezar cada serie y se descargó al final.
    EXPECT_EQ(m_guion->Mostrados(), QStringList({"frmReconectar", "frmReconectar"}));
    EXPECT_FALSE(frmReconectar::Cargada());
}

TEST_F(Reconexion, ReintentarEmpiezaOtraSerieEnElActo)
{
    // Callada, tres de la primera serie, una de la segunda; la segunda de la segunda conecta.
    Fallas().FallarAperturas(1 + 3 + 1);
    // The handler is called directly because at the third wait the button is still disabled, and
    // click() on a disabled button does nothing.
    VigilarVentana([](int espera) {
        if (espera == 3)
            frmReconectar::Instancia()->CmdReintentar_Click();
    });
    EsperarPreguntaPerdida(ui::vbYes);
    short contador = 0;
    EXPECT_EQ(AccesoReconexion::ManejaPerdidaConexion(db(), 3704, contador, QStringLiteral("AsegurarConexion")), 1);
    // Three waits from the first series and one from the second, whose second attempt connects.
    // The bar drops from 30 to 10 between the last two, instead of going on to 40.
    ASSERT_EQ(m_vistas.size(), 4u);
    EXPECT_EQ(m_vistas[2].progreso, 30);
    EXPECT_EQ(m_vistas[3].progreso, 10);
    EXPECT_FALSE(m_vistas[3].reintentarHabilitado);
    // The second line of the message is the routine name given to ManejaPerdidaConexion.
    EXPECT_EQ(m_vistas[3].mensaje, "Intentando reconectar con el servidor..." + kCRLF + "AsegurarConexion");
    EXPECT_EQ(m_guion->Mostrados().size(), 2);
}

TEST_F(Reconexion, OtraPerdidaDuranteLaVentanaSigueElMismoTratamiento)
{
    // La callada y el primer intento de la ventana fallan; en esa espera otra operación
    // pierde la conexión: su primer intento falla y el segundo conecta.
    Fallas().FallarAperturas(3);
    // No result of the treatment is -1, so it marks that the nested loss has not run yet.
    long anidada = -1;
    bool dentro = false;
    m_guion->alEsperar = [&](int) {
        // The nested treatment waits too and comes back through this same callback. dentro stops
        // it from nesting again, and anidada stops a second loss in later waits.
        if (dentro || anidada != -1)
            return;
        dentro = true;
        EsperarPreguntaPerdida(ui::vbYes);
        // With 2 the nested treatment skips its silent attempt, so the third failure falls on its
        // first attempt in the window.
        short otroContador = 2;
        anidada = AccesoReconexion::ManejaPerdidaConexion(db(), 3709, otroContador, QStringLiteral("DatosTabla"));
        dentro = false;
    };
    EsperarPreguntaPerdida(ui::vbYes);
    short contador = 0;
    EXPECT_EQ(AccesoReconexion::ManejaPerdidaConexion(db(), 3704, contador, QStringLiteral("AbrirRecordset")), 1);
    EXPECT_EQ(anidada, 1);
    EXPECT_EQ(Guion().Cajas().size(), 2u);
    // One wait from the outer treatment and one from the nested one. After the nested success no
    // failures are left, so the outer one also ends with 1, and the shared window is unloaded.
    EXPECT_EQ(m_guion->Esperas().size(), 2u);
    EXPECT_EQ(db().gCnn->State(), ado::adStateOpen);
    EXPECT_FALSE(frmReconectar::Cargada());
}

TEST_F(Reconexion, CerrarSistemaTerminaElPrograma)
{
    db().gCnn->Close();
    Fallas().FallarAperturas(kMuchas);
    VigilarVentana([](int espera) {
        // Cancelar is clicked synchronously inside the second wait, so the flag is already set
        // when the loop goes on and no third attempt is made.
        if (espera == 2)
            frmReconectar::Instancia()->cmdCancelar->click();
    });
    EsperarPreguntaPerdida(ui::vbYes);
    // Under test the end of the program arrives as an exception. The checks below show that the
    // window is unloaded on this way out too.
    EXPECT_THROW(db().AsegurarConexion(), ui::ProgramaTerminado);
    // Apertura de AsegurarConexion, la callada y dos de la ventana.
    EXPECT_EQ(AperturasIntentadas(), 4);
    EXPECT_EQ(m_vistas.size(), 2u);
    EXPECT_FALSE(frmReconectar::Cargada());
}

// El clic del usuario en Cancelar llega mientras los intentos ceden el turno.
TEST_F(Reconexion, UnClicEnCancelarDuranteLosIntentosLosCorta)
{
    db().gCnn->Close();
    Fallas().FallarAperturas(kMuchas);
    VigilarVentana([](int espera) {
        if (espera == 2) {
            QPushButton* cancelar = frmReconectar::Instancia()->cmdCancelar;
            // The click is posted to the queue, unlike the direct click() of the previous test.
            // The same four openings and two waits show that it is handled before the next
            // attempt.
            PostearClic(cancelar, cancelar->rect().center());
        }
    });
    EsperarPreguntaPerdida(ui::vbYes);
    EXPECT_THROW(db().AsegurarConexion(), ui::ProgramaTerminado);
    EXPECT_EQ(AperturasIntentadas(), 4);
    EXPECT_EQ(m_vistas.size(), 2u);
    EXPECT_FALSE(frmReconectar::Cargada());
}

TEST_F(Reconexion, AsegurarConexionAbreOTermina)
{
    EXPECT_TRUE(db().AsegurarConexion());

    db().gCnn->Close();
    EXPECT_TRUE(db().AsegurarConexion());
    EXPECT_TRUE(db().gOpenFlag);

    // La apertura falla y la reconexión callada la recupera.
    db().gCnn->Close();
    // The single failure is spent on the opening of AsegurarConexion itself, so the silent attempt
    // after it connects and nobody is asked.
    Fallas().FallarAperturas(1);
    EXPECT_TRUE(db().AsegurarConexion());
    EXPECT_EQ(db().gCnn->State(), ado::adStateOpen);
    EXPECT_TRUE(Guion().Cajas().empty());

    // La apertura y la callada fallan; con Sí la ventana reconecta al segundo intento
    // y el paso fallido vuelve a correr.
    db().gCnn->Close();
    // Three failures: the opening, the silent attempt and the first in the window. Only the last
    // one has a wait, hence the single 500 below.
    Fallas().FallarAperturas(3);
    EsperarPreguntaPerdida(ui::vbYes);
    EXPECT_TRUE(db().AsegurarConexion());
    EXPECT_TRUE(db().gOpenFlag);
    EXPECT_EQ(m_guion->Esperas(), std::vector<int>{500});
    // Zero left confirms that the three failures were all used.
    EXPECT_EQ(Fallas().aperturasFallidas, 0);

    db().gCnn->Close();
    Fallas().FallarAperturas(kMuchas);
    EsperarPreguntaPerdida(ui::vbNo);
    EXPECT_THROW(db().AsegurarConexion(), ui::ProgramaTerminado);
}

// Una lectura que sigue fallando con -2147467259 aunque cada reapertura callada funcione:
// tras tres reaperturas el error va a la caja de error y la lectura vuelve con él.
TEST_F(Reconexion, UnaLecturaQueLasReaperturasNoCuranVuelveConElError)
{
    // Only statements containing this text fail. The connection itself can be reopened each time,
    // so the reopening succeeds but the error comes back.
    Fallas().FallarSentencia(QStringLiteral("FROM TA_USUARIOS"), 50000, QStringLiteral("Falla de lectura"), kMuchas);
    // Counts reads by the failures used up. It needs the injected statement to be in the list, so
    // it can't be called after the clear() further down.
    auto lecturas = [this] { return kMuchas - Fallas().sentencias.front().veces; };
    const QString texto = QStringLiteral("Se produjo el error -2147467259 en AbrirRecordset.\r\n\r\nFalla de lectura");
    struct Caso
    {
        const char* nombre;
        std::vector<int> respuestas;
        int lecturas;
    };
    // One read plus one after each of the three reopenings makes 4. Reintentar starts a new batch
    // with its own three, so the second case reaches 8.
    const std::vector<Caso> casos = {
        {"Anular", {ui::vbAbort}, 1 + 3},
        {"Reintentar da otra tanda de tres", {ui::vbRetry, ui::vbAbort}, (1 + 3) * 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Refilled for each case, so that lecturas() starts again from zero.
        Fallas().sentencias.front().veces = kMuchas;
        for (int respuesta : c.respuestas)
            Guion().EsperarMsgBox(respuesta).Texto(texto).Titulo(QStringLiteral("Error")).Estilo(
                ui::vbAbortRetryIgnore | ui::vbCritical);
        const vb::Variant valor = db().DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMIN"),
                                                  QStringLiteral("Nombre"), QStringLiteral("Nombre"),
                                                  vb::Variant(short(8)), QString(), true, true);
        EXPECT_EQ(lecturas(), c.lecturas);
        // When the operator gives up, the read returns an empty value and the connection stays
        // open.
        EXPECT_EQ(vb::CStr(valor), "");
        EXPECT_TRUE(db().gOpenFlag);
        EXPECT_EQ(db().gCnn->State(), ado::adStateOpen);
    }
    // One box from the first case and two from the second.
    EXPECT_EQ(Guion().Cajas().size(), 3u);
    EXPECT_TRUE(Guion().Mostrados().isEmpty());

    // Curada la sentencia, la misma lectura vuelve con su valor.
    Fallas().sentencias.clear();
    EXPECT_EQ(vb::CStr(db().DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMIN"), QStringLiteral("Nombre"),
                                       QStringLiteral("Nombre"), vb::Variant(short(8)), QString(), true, true)),
              "ADMIN");
}

TEST_F(Reconexion, AsegurarConexionConOtroErrorMuestraElDialogoDeError)
{
    // The condition looks at the server in the string, so only connections to "rechazo" get this
    // provider and the main one keeps its own.
    ado::RegistrarProveedor(QStringLiteral("RECHAZO"), 100,
                            [](const ado::CadenaConexion& c) { return c.Servidor() == QLatin1String("rechazo"); },
                            [] { return std::make_unique<ProveedorRechazo>(); });
    DB_Dll otra;
    otra.gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=rechazo;Database=X;");
    const QString texto =
        QStringLiteral("Se produjo el error -2147217843 en AsegurarConexion.\r\n\r\nLogin failed for user 'x'.");
    // Reintentar vuelve a abrir; Anular termina con falso.
    Guion().EsperarMsgBox(ui::vbRetry).Texto(texto).Titulo(QStringLiteral("Error")).Estilo(
        ui::vbAbortRetryIgnore | ui::vbCritical);
    Guion().EsperarMsgBox(ui::vbAbort).Texto(texto);
    EXPECT_FALSE(otra.AsegurarConexion());
    EXPECT_FALSE(otra.gOpenFlag);
    EXPECT_EQ(Guion().Cajas().size(), 2u);

    // Ignorar: también falso, y gOpenFlag dice que la conexión no está abierta.
    otra.gOpenFlag = true;
    Guion().EsperarMsgBox(ui::vbIgnore).Texto(texto);
    EXPECT_FALSE(otra.AsegurarConexion());
    EXPECT_FALSE(otra.gOpenFlag);
    EXPECT_EQ(otra.gCnn->State(), ado::adStateClosed);
    EXPECT_EQ(Guion().Cajas().size(), 3u);
}

// ---- Error de red (nativo 11) ----

TEST_F(Reconexion, ErrorDeRedTresReconexionesEnUnaLlamadaDejanPasarElError)
{
    // Both variants give the same result here, because the connection comes back at the first
    // attempt each time.
    for (auto variante : {DB_Dll::VarianteRed::A, DB_Dll::VarianteRed::B}) {
        short contador = 0;
        std::vector<long> respuestas;
        // The counter is kept across the three losses, as within one call of the routine that owns
        // it: 1, 2, 3. The third reopening also succeeds, as gOpenFlag shows, but the answer is
        // RedNoAtendido, so a statement that keeps losing the link can't be retried forever.
        for (int vez = 0; vez < 3; ++vez) {
            PerderEnlace();
            respuestas.push_back(db().ProtocoloErrorRed(variante, contador));
        }
        EXPECT_EQ(respuestas, (std::vector<long>{DB_Dll::RedReintentar, DB_Dll::RedReintentar, DB_Dll::RedNoAtendido}));
        EXPECT_EQ(contador, 3);
        EXPECT_TRUE(db().gOpenFlag);
    }
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Reconexion, ErrorDeRedIntentosCalladosAntesDePreguntar)
{
    struct Caso
    {
        DB_Dll::VarianteRed variante;
        int callados;
    };
    for (const Caso& c : {Caso{DB_Dll::VarianteRed::A, 2}, Caso{DB_Dll::VarianteRed::B, 4}}) {
        SCOPED_TRACE(c.callados);
        PerderEnlace();
        // Set after PerderEnlace, so the count starts from 1000 and covers only the attempts of
        // the protocol.
        Fallas().FallarAperturas(kMuchas);
        EsperarPreguntaRed(ui::vbNo);
        short contador = 0;
        EXPECT_THROW(db().ProtocoloErrorRed(c.variante, contador), ui::ProgramaTerminado);
        EXPECT_EQ(AperturasIntentadas(), c.callados);
        // The exception leaves the connection closed. The failures are removed and it is reopened,
        // so that the next case can lose it again.
        Fallas().Limpiar();
        ASSERT_TRUE(db().ReintentaConectar());
    }
}

TEST_F(Reconexion, ErrorDeRedTrasUnSiUnIntentoPorPregunta)
{
    struct Caso
    {
        DB_Dll::VarianteRed variante;
        int fallidas;          // aperturas que fallan antes de volver el enlace
        size_t preguntas;
        short contadorFinal;
        long respuesta;
    };
    // Variant A makes two silent attempts and B four. With A and 3 failures, two are silent, the
    // third follows the first Sí, and the second Sí connects: two questions. With B and 3, the
    // fourth silent attempt connects without asking. The final counter stays at 1 in A, but in B
    // it grows with each question: 2, 3, 4.
    const std::vector<Caso> casos = {
        {DB_Dll::VarianteRed::A, 2, 1, 1, DB_Dll::RedReintentar},
        {DB_Dll::VarianteRed::A, 3, 2, 1, DB_Dll::RedReintentar},
        {DB_Dll::VarianteRed::B, 3, 0, 2, DB_Dll::RedReintentar},
        {DB_Dll::VarianteRed::B, 4, 1, 3, DB_Dll::RedReintentar},
        {DB_Dll::VarianteRed::B, 5, 2, 4, DB_Dll::RedReintentar},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fallidas);
        // The boxes add up over the whole test, so each case is measured by difference.
        const size_t cajasAntes = Guion().Cajas().size();
        PerderEnlace();
        Fallas().FallarAperturas(c.fallidas);
        for (size_t i = 0; i < c.preguntas; ++i)
            EsperarPreguntaRed(ui::vbYes);
        short contador = 0;
        EXPECT_EQ(db().ProtocoloErrorRed(c.variante, contador), c.respuesta);
        EXPECT_EQ(contador, c.contadorFinal);
        EXPECT_EQ(Guion().Cajas().size() - cajasAntes, c.preguntas);
        EXPECT_EQ(db().gCnn->State(), ado::adStateOpen);
    }
}

TEST_F(Reconexion, ErrorDeRedSoloConNativo11YSinTransaccion)
{
    // Any attempt to reopen would fail and be counted, so the zero checked further down proves
    // that these cases are left alone.
    Fallas().FallarAperturas(kMuchas);
    short contador = 0;

    // Sin errores en la conexión principal.
    db().gCnn->Errors.Clear();
    EXPECT_EQ(db().ProtocoloErrorRed(DB_Dll::VarianteRed::B, contador), DB_Dll::RedNoAtendido);

    // Otro nativo.
    db().gCnn->Fallas().FallarSentencia(QStringLiteral("NO_ESTA"), 208);
    EXPECT_THROW(db().gCnn->Execute(QStringLiteral("SELECT * FROM NO_ESTA")), vb::VbError);
    EXPECT_EQ(db().ProtocoloErrorRed(DB_Dll::VarianteRed::A, contador), DB_Dll::RedNoAtendido);

    // Nativo 11 en una sentencia de transacción de EjecutaConsultaSQL.
    Fallas().FallarAperturas(0);
    PerderEnlace();
    // Setting the failures again restarts the count at 1000 before the transaction statements are
    // tried.
    Fallas().FallarAperturas(kMuchas);
    // The two spellings show that letter case doesn't matter and that the short form counts too. A
    // reopened connection would no longer have the transaction, so repeating only this statement
    // would be wrong.
    for (const QString& s : {QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("commit trans")}) {
        EXPECT_EQ(db().ProtocoloErrorRed(DB_Dll::VarianteRed::B, contador, &s), DB_Dll::RedNoAtendido);
        // The same error is a network error without a statement and stops being one when the
        // transaction statement is given.
        EXPECT_TRUE(DB_Dll::EsErrorRed());
        EXPECT_FALSE(DB_Dll::EsErrorRed(&s));
    }
    EXPECT_EQ(contador, 0);
    EXPECT_EQ(AperturasIntentadas(), 0);

    // Una sentencia sin TRANS sí entra.
    Fallas().FallarAperturas(0);
    const QString insercion = QStringLiteral("INSERT INTO X VALUES (1)");
    EXPECT_EQ(db().ProtocoloErrorRed(DB_Dll::VarianteRed::B, contador, &insercion), DB_Dll::RedReintentar);
    EXPECT_TRUE(Guion().Cajas().empty());
}

// ---- La ventana ----

TEST_F(Reconexion, VentanaDeReconexionControlesYTextos)
{
    // Instancia() loads the window if it isn't loaded, so the checks up to the clicks describe its
    // initial state.
    frmReconectar* f = frmReconectar::Instancia();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Intentando reconectar con el servidor") + QChar(0x2026));
    EXPECT_EQ(f->lblMensaje->text(), f->windowTitle());
    EXPECT_EQ(f->size(), QSize(304, 127));
    EXPECT_EQ(f->lblMensaje->geometry(), QRect(8, 8, 281, 41));
    EXPECT_EQ(f->lblMensaje->font().family(), QStringLiteral("Segoe UI"));
    // 9,75 en el diseño; el estilo común le da el tamaño configurado (9 sin configuración).
    EXPECT_DOUBLE_EQ(f->lblMensaje->font().pointSizeF(), 9);
    EXPECT_EQ(f->prgIntentos->geometry(), QRect(0, 64, 305, 25));
    EXPECT_EQ(f->prgIntentos->minimum(), 0);
    EXPECT_EQ(f->prgIntentos->maximum(), 100);
    EXPECT_EQ(f->prgIntentos->value(), 0);
    EXPECT_EQ(f->CmdReintentar->text(), QStringLiteral("Reintentar"));
    EXPECT_EQ(f->CmdReintentar->geometry(), QRect(40, 96, 97, 25));
    EXPECT_FALSE(f->CmdReintentar->isEnabled());
    EXPECT_EQ(f->cmdCancelar->text(), QStringLiteral("Cerrar Sistema"));
    EXPECT_EQ(f->cmdCancelar->geometry(), QRect(160, 96, 97, 25));
    // With no close button in the title bar, the operator is led to the two buttons of the window.
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    EXPECT_FALSE(f->Cancelar);
    EXPECT_FALSE(f->Reintentar);

    // The button only raises a flag. The window stays loaded, and acting on the flag is left to
    // the reconnection loop.
    f->cmdCancelar->click();
    EXPECT_TRUE(f->Cancelar);
    // Enabled by hand because it starts disabled and click() would otherwise have no effect.
    f->CmdReintentar->setEnabled(true);
    f->CmdReintentar->click();
    EXPECT_TRUE(f->Reintentar);
    frmReconectar::Descargar();
    EXPECT_FALSE(frmReconectar::Cargada());
    // Cancelar was true before unloading, so false here proves that the new window doesn't inherit
    // a cancellation.
    EXPECT_FALSE(frmReconectar::Instancia()->Cancelar);
}

} // namespace
