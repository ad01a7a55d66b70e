// Lotes en una transacción (GActualizarDatoScript) y mensajes de grabación (MensajeErrorActualizar).
#include "Entorno.h"

#include "database/ModLoteSQL.h"
#include "platform/vb/Cadenas.h"
#include "platform/ui/InteraccionGuionada.h"

#include <functional>
#include <vector>

namespace {

using ui::Guion;

class Lote : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        DesviarTemp();
        gUsuarioSistema = QStringLiteral("ADMIN");
        ASSERT_NO_FATAL_FAILURE(AbrirPrincipal());
        Cnn().Execute(QStringLiteral("CREATE TABLE PRUEBA_LOTE (ID INT PRIMARY KEY, Nombre VARCHAR(20))"));
        Cnn().Execute(QStringLiteral("INSERT INTO PRUEBA_LOTE (ID, Nombre) VALUES (1, 'uno')"));
    }

    static int Cuenta(const QString& desde)
    {
        ado::Recordset rs = Cnn().Execute(QStringLiteral("SELECT COUNT(*) AS N FROM ") + desde);
        return rs.Fields[0].Value().toInt();
    }

    static QString Insert(int id) { return QStringLiteral("INSERT INTO PRUEBA_LOTE (ID,Nombre) VALUES (%1,'n%1')").arg(id); }

};

TEST_F(Lote, UnLoteCorrectoSeConfirma)
{
    const QStringList sentencias{QString(), Insert(2), QStringLiteral("   "), Insert(3)};
    bool hubo = true;
    std::int32_t nro = 77;
    QString lote, mensaje = QStringLiteral("antes");
    GActualizarDatoScript(sentencias, hubo, nro, false, false, lote, mensaje, true);

    EXPECT_FALSE(hubo);
    EXPECT_EQ(nro, 0);
    EXPECT_EQ(lote, "BEGIN TRANSACTION \r\r\r" + Insert(2) + "\r" + Insert(3) + "\r");
    EXPECT_EQ(mensaje, "antes");
    EXPECT_EQ(Cuenta("PRUEBA_LOTE"), 3);
    EXPECT_EQ(Cuenta("AUX_ERR"), 0);
    EXPECT_TRUE(Guion().Cajas().empty());
    // La transacción quedó cerrada: otra sentencia se confirma sola.
    Cnn().Execute(Insert(9));
    EXPECT_EQ(Cuenta("PRUEBA_LOTE"), 4);
}

TEST_F(Lote, UnaClaveDuplicadaDeshaceTodoElLote)
{
    const QStringList sentencias{QString(), Insert(2), Insert(1)};
    const QString linea = QStringLiteral(
        "2627 : Violation of PRIMARY KEY constraint 'PK_PRUEBA_LOTE'. Cannot insert duplicate key in object "
        "'dbo.PRUEBA_LOTE'.\r\n");
    Guion().EsperarMsgBox(ui::vbOK).Texto(linea).Titulo(QStringLiteral("Aviso al Operador!")).Estilo(ui::vbCritical);

    bool hubo = false;
    std::int32_t nro = 0;
    QString lote, mensaje;
    GActualizarDatoScript(sentencias, hubo, nro, false, false, lote, mensaje, true);

    EXPECT_TRUE(hubo);
    EXPECT_EQ(nro, 2627);
    EXPECT_EQ(mensaje, linea);
    EXPECT_EQ(Cuenta("PRUEBA_LOTE"), 1);
    EXPECT_EQ(Cuenta("PRUEBA_LOTE WHERE ID = 2"), 0);
    EXPECT_EQ(Cnn().Errors.Count(), 0);

    ado::Recordset rs = Cnn().Execute(QStringLiteral("SELECT Proceso, Error, Descripcion, sql, Usuario FROM AUX_ERR"));
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs.Fields["Proceso"].Value().toString(), "dervola");
    EXPECT_EQ(rs.Fields["Error"].Value().toInt(), 2627);
    EXPECT_EQ(rs.Fields["Descripcion"].Value().toString(), linea + QString(250 - linea.size(), ' '));
    EXPECT_EQ(rs.Fields["sql"].Value().toString(), lote);
    EXPECT_EQ(rs.Fields["Usuario"].Value().toString(), "ADMIN");
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
}

// Una falla en medio del lote: nada de lo anterior ni de lo posterior queda.
TEST_F(Lote, UnaFallaEnMedioNoDejaNada)
{
    struct Caso
    {
        long nativo;
        bool callaDuplicado;
        bool callaReferencia;
        bool caja;
    };
    const std::vector<Caso> casos = {
        {547, false, false, true},
        {547, false, true, false},
        {547, true, false, true},
        {2627, true, false, false},
        {2627, false, true, true},
    };
    const QStringList sentencias{QString(), Insert(2), Insert(3), Insert(4)};
    for (const auto& caso : casos) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(caso.nativo).arg(caso.callaDuplicado).arg(caso.callaReferencia).toStdString());
        Cnn().Execute(QStringLiteral("DELETE FROM AUX_ERR"));
        Cnn().Fallas().Limpiar();
        Cnn().Fallas().FallarSentencia(QStringLiteral("VALUES (3,"), caso.nativo, QStringLiteral("Falla %1.").arg(caso.nativo));
        const QString linea = QStringLiteral("%1 : Falla %1.\r\n").arg(caso.nativo);
        if (caso.caja)
            Guion().EsperarMsgBox(ui::vbOK).Texto(linea).Titulo(QStringLiteral("Aviso al Operador!"));

        bool hubo = false;
        std::int32_t nro = 0;
        QString lote, mensaje;
        GActualizarDatoScript(sentencias, hubo, nro, caso.callaDuplicado, caso.callaReferencia, lote, mensaje, true);

        EXPECT_TRUE(hubo);
        EXPECT_EQ(nro, caso.nativo);
        EXPECT_EQ(Cuenta("PRUEBA_LOTE"), 1);
        EXPECT_EQ(mensaje, caso.caja ? linea : QStringLiteral("Falla %1.").arg(caso.nativo));
        ado::Recordset rs = Cnn().Execute(QStringLiteral("SELECT Error, Descripcion FROM AUX_ERR"));
        ASSERT_FALSE(rs.EOF());
        EXPECT_EQ(rs.Fields["Error"].Value().toInt(), caso.nativo);
        // Callado: la fila de error queda sin líneas.
        EXPECT_EQ(vb::Trim(rs.Fields["Descripcion"].Value().toString()), caso.caja ? vb::Trim(linea) : QString());
        EXPECT_EQ(Guion().Pendientes().size(), 0);
    }
}

// Con varios errores se ven todos; sólo el aviso final de sentencia terminada se omite.
TEST_F(Lote, ElMensajeLlevaTodosLosErrores)
{
    struct Caso
    {
        long otroNativo;
        QString otraDescripcion;
        QString mensaje;
    };
    const std::vector<Caso> casos = {
        {3621, "The statement has been terminated.", "2627 : Duplicada.\r\n"},
        {547, "Referencia.", "2627 : Duplicada.\r\n547 : Referencia.\r\n"},
    };
    const QStringList sentencias{QString(), Insert(2), Insert(3), Insert(4)};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.otroNativo);
        Cnn().Fallas().Limpiar();
        Cnn().Fallas().FallarSentencia(QStringLiteral("VALUES (2,"), 2627, QStringLiteral("Duplicada."));
        Cnn().Fallas().FallarSentencia(QStringLiteral("VALUES (4,"), caso.otroNativo, caso.otraDescripcion);
        bool hubo = false;
        std::int32_t nro = 0;
        QString lote, mensaje;
        GActualizarDatoScript(sentencias, hubo, nro, false, false, lote, mensaje, false); // sin caja
        EXPECT_TRUE(hubo);
        EXPECT_EQ(nro, 2627);
        EXPECT_EQ(mensaje, caso.mensaje);
        EXPECT_EQ(Cuenta("PRUEBA_LOTE"), 1);
    }
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_EQ(Cuenta("AUX_ERR"), 2);
}

// La transacción del lote: si no se abre, termina sola en medio del lote, no se puede
// confirmar o no se puede deshacer, el lote es una falla, lo que siguió no queda grabado
// y el aviso lo dice.
TEST_F(Lote, UnaTransaccionQueNoSeAbreOTerminaSola)
{
    const QString terminada = QStringLiteral(
        "3930 : The current transaction cannot be committed and cannot support operations that write to the log "
        "file. Roll back the transaction.\r\n");
    struct Caso
    {
        const char* nombre;
        std::function<void(ado::InyeccionFallas&)> falla;
        QStringList sentencias;
        long nativo;
        QString mensaje;
        int filas;       // filas de PRUEBA_LOTE después del lote
        bool deshacer;   // la transacción quedó abierta: la prueba la deshace al final
    };
    const std::vector<Caso> casos = {
        {"termina sola",
         [](ado::InyeccionFallas& f) { f.FallarSentenciaTerminandoTransaccion("VALUES (3,", 1105, "Disco lleno.", 1); },
         {QString(), Insert(2), Insert(3), Insert(4)}, 1105, "1105 : Disco lleno.\r\n" + terminada, 1, false},
        {"BEGIN falla",
         [](ado::InyeccionFallas& f) { f.FallarSentencia("BEGIN TRANSACTION", 1105, "Sin espacio.", 1); },
         {QString(), Insert(2), Insert(3)}, 1105, "1105 : Sin espacio.\r\n" + terminada + terminada, 1, false},
        {"COMMIT sin transacción", [](ado::InyeccionFallas&) {},
         {QString(), Insert(2), QStringLiteral("COMMIT TRANSACTION"), Insert(3)}, 3902,
         "No se pudo confirmar la transacción del lote:\r\n3902 : The COMMIT TRANSACTION request has no "
         "corresponding BEGIN TRANSACTION.\r\n",
         3, false},
        // Un ROLLBACK que falla una vez se intenta otra y deshace el lote.
        {"ROLLBACK falla una vez",
         [](ado::InyeccionFallas& f) {
             f.FallarSentencia("VALUES (3,", 2627, "Duplicada.", 1);
             f.FallarSentencia("ROLLBACK TRANSACTION", 50000, "Sin deshacer.", 1);
         },
         {QString(), Insert(2), Insert(3), Insert(4)}, 2627, "2627 : Duplicada.\r\n", 1, false},
        // Si vuelve a fallar, la conexión se cierra y se abre: el servidor descarta la transacción.
        {"ROLLBACK falla siempre",
         [](ado::InyeccionFallas& f) {
             f.FallarSentencia("VALUES (3,", 2627, "Duplicada.", 1);
             f.FallarSentencia("ROLLBACK TRANSACTION", 50000, "Sin deshacer.", 2);
         },
         {QString(), Insert(2), Insert(3), Insert(4)}, 2627,
         "2627 : Duplicada.\r\nNo se pudo deshacer la transacción del lote:\r\n50000 : Sin deshacer.\r\n"
         "Se cerró y se volvió a abrir la conexión: el servidor descartó la transacción del lote.\r\n",
         1, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Cnn().Fallas().Limpiar();
        caso.falla(Cnn().Fallas());
        Guion().EsperarMsgBox(ui::vbOK).Texto(caso.mensaje).Titulo(QStringLiteral("Aviso al Operador!"));

        bool hubo = false;
        std::int32_t nro = 0;
        QString lote, mensaje;
        GActualizarDatoScript(caso.sentencias, hubo, nro, false, false, lote, mensaje, true);

        EXPECT_TRUE(hubo);
        EXPECT_EQ(nro, caso.nativo);
        EXPECT_EQ(mensaje, caso.mensaje);
        EXPECT_EQ(Cuenta("PRUEBA_LOTE"), caso.filas);
        EXPECT_EQ(Guion().Pendientes().size(), 0);
        ado::Recordset rs = Cnn().Execute(QStringLiteral("SELECT Error FROM AUX_ERR"));
        ASSERT_FALSE(rs.EOF());
        EXPECT_EQ(rs.Fields["Error"].Value().toInt(), caso.nativo);
        if (caso.deshacer)
            Cnn().Execute(QStringLiteral("ROLLBACK TRANSACTION"));
        // La conexión sigue en uso: una sentencia suelta se graba.
        Cnn().Execute(Insert(9));
        EXPECT_EQ(Cuenta("PRUEBA_LOTE WHERE ID = 9"), 1);
        Cnn().Execute(QStringLiteral("DELETE FROM PRUEBA_LOTE WHERE ID > 1"));
        Cnn().Execute(QStringLiteral("DELETE FROM AUX_ERR"));
    }
}

// Una falla en cualquier sentencia del lote (también el COMMIT y el ROLLBACK), sea un error,
// un enlace perdido o un disco lleno, no deja ninguna fila: ni al terminar el lote ni tras
// un COMMIT posterior en la misma conexión.
TEST_F(Lote, UnaFallaEnCualquierPosicionNoDejaNada)
{
    using Falla = std::function<void(ado::InyeccionFallas&, const QString&)>;
    const std::vector<std::pair<const char*, Falla>> fallas = {
        {"error", [](ado::InyeccionFallas& f, const QString& s) { f.FallarSentencia(s, 50000, "Falla.", 1); }},
        {"enlace perdido", [](ado::InyeccionFallas& f, const QString& s) { f.PerderEnlaceEn(s); }},
        {"disco lleno", [](ado::InyeccionFallas& f, const QString& s) { f.FallarSentencia(s, 1105, "Disco lleno.", 1); }},
        {"disco lleno que termina la transacción",
         [](ado::InyeccionFallas& f, const QString& s) {
             f.FallarSentenciaTerminandoTransaccion(s, 1105, "Disco lleno.", 1);
         }},
    };
    const QStringList posiciones{"BEGIN TRANSACTION", "VALUES (2,", "VALUES (3,", "COMMIT TRANSACTION"};
    // Lo que le pasa además al ROLLBACK del lote.
    const std::vector<std::pair<const char*, Falla>> deshacer = {
        {"sin falla", [](ado::InyeccionFallas&, const QString&) {}},
        {"error una vez", [](ado::InyeccionFallas& f, const QString& s) { f.FallarSentencia(s, 50000, "No.", 1); }},
        {"error siempre", [](ado::InyeccionFallas& f, const QString& s) { f.FallarSentencia(s, 50000, "No.", 2); }},
        {"enlace perdido", [](ado::InyeccionFallas& f, const QString& s) { f.PerderEnlaceEn(s); }},
        {"disco lleno siempre", [](ado::InyeccionFallas& f, const QString& s) { f.FallarSentencia(s, 1105, "Lleno.", 2); }},
    };
    const QString reabierta =
        QStringLiteral("Se cerró y se volvió a abrir la conexión: el servidor descartó la transacción del lote.\r\n");
    const QStringList sentencias{QString(), Insert(2), Insert(3)};
    for (const auto& [nombreFalla, falla] : fallas)
        for (const QString& posicion : posiciones)
            for (const auto& [nombreDeshacer, fallaDeshacer] : deshacer) {
                SCOPED_TRACE(QStringLiteral("%1 en %2, ROLLBACK %3")
                                 .arg(QString::fromUtf8(nombreFalla), posicion, QString::fromUtf8(nombreDeshacer))
                                 .toStdString());
                Cnn().Fallas().Limpiar();
                falla(Cnn().Fallas(), posicion);
                fallaDeshacer(Cnn().Fallas(), QStringLiteral("ROLLBACK TRANSACTION"));
                Guion().EsperarMsgBox(ui::vbOK).Titulo(QStringLiteral("Aviso al Operador!"));

                bool hubo = false;
                std::int32_t nro = 0;
                QString lote, mensaje;
                GActualizarDatoScript(sentencias, hubo, nro, false, false, lote, mensaje, true);

                EXPECT_TRUE(hubo);
                EXPECT_NE(nro, 0);
                EXPECT_EQ(Guion().Pendientes().size(), 0);
                Cnn().Fallas().Limpiar();
                EXPECT_EQ(Cuenta("PRUEBA_LOTE"), 1);
                // El ROLLBACK que no se pudo repetir cerró y volvió a abrir la conexión.
                const auto sinEnlace = [](const char* n) { return QString::fromUtf8(n) == QStringLiteral("enlace perdido"); };
                const bool siempre = QString::fromUtf8(nombreDeshacer).contains(QStringLiteral("siempre"))
                    || sinEnlace(nombreDeshacer) || sinEnlace(nombreFalla);
                EXPECT_EQ(mensaje.endsWith(reabierta), siempre) << mensaje.toStdString();
                // Un COMMIT más en la misma conexión no confirma nada del lote.
                try {
                    Cnn().Execute(QStringLiteral("COMMIT TRANSACTION"));
                } catch (const vb::VbError&) {
                }
                Cnn().Errors.Clear();
                EXPECT_EQ(Cuenta("PRUEBA_LOTE"), 1);
                ado::Recordset rs = Cnn().Execute(QStringLiteral("SELECT Error FROM AUX_ERR"));
                ASSERT_FALSE(rs.EOF());
                EXPECT_EQ(rs.Fields["Error"].Value().toInt(), nro);
                // La conexión sigue en uso.
                Cnn().Execute(Insert(9));
                EXPECT_EQ(Cuenta("PRUEBA_LOTE WHERE ID = 9"), 1);
                Cnn().Execute(QStringLiteral("DELETE FROM PRUEBA_LOTE WHERE ID > 1"));
                Cnn().Execute(QStringLiteral("DELETE FROM AUX_ERR"));
            }
}

TEST_F(Lote, SinSentenciasNoCorreNada)
{
    Cnn().Fallas().FallarSentencia(QStringLiteral("TRANSACTION"), 50000);
    bool hubo = true;
    std::int32_t nro = 77;
    QString lote = QStringLiteral("L"), mensaje = QStringLiteral("M");
    GActualizarDatoScript(QStringList{QString(), QStringLiteral("  ")}, hubo, nro, false, false, lote, mensaje, true);
    EXPECT_FALSE(hubo);
    EXPECT_EQ(nro, 77);
    EXPECT_EQ(lote, "L");
    EXPECT_EQ(mensaje, "M");
    EXPECT_EQ(Cuenta("AUX_ERR"), 0);
}

// Sin conexión abierta el lote no se graba y quien llama lo sabe.
TEST_F(Lote, SinConexionEsUnaFalla)
{
    Cnn().Close();
    bool hubo = false;
    std::int32_t nro = 5;
    QString lote, mensaje;
    GActualizarDatoScript(QStringList{QString(), Insert(2)}, hubo, nro, false, false, lote, mensaje, true);
    EXPECT_TRUE(hubo);
    EXPECT_EQ(nro, 0);
}

TEST_F(Lote, MensajeErrorActualizarSegunElError)
{
    const QString conversion = QStringLiteral(
        "Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
        "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\nEn el campo: Precio");
    struct Caso
    {
        long numero;       // del error atrapado
        long nativo;       // 0: colección vacía
        QString texto;     // caja propia; vacío: la del tratamiento central
        QString titulo;
        int respuesta;
        short resultado;
    };
    const std::vector<Caso> casos = {
        {3421, 2627, conversion, "Error en conversion de datos", ui::vbOK, 0},
        {5, 1010, conversion, "Error en conversion de datos ", ui::vbOK, 0},
        {5, 515, "Descripcion del Error: 515 - Sin nulos.", "Error en conversion de datos - NULOS NO PERMITIDO", ui::vbOK, 0},
        {5, 2627,
         "Descripcion del Error: 2627 - Sin nulos.\r\n\r\nLa grabacion se ha cancelado... Cambie el campo principal e "
         "intente grabar nuevamente",
         "Clave Duplicada", ui::vbOK, 0},
        {5, 0, "", "Prueba - Actualizar Datos Aviso al operador!!! - 2 ", ui::vbRetry, 4},
        {5, 208, "", "Prueba - Actualizar Datos Aviso al operador!!! - 2 ", ui::vbIgnore, 5},
        {5, 208, "", "Prueba - Actualizar Datos Aviso al operador!!! - 2 ", ui::vbAbort, 3},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(QString("%1 %2").arg(caso.numero).arg(caso.nativo).toStdString());
        Cnn().Fallas().Limpiar();
        Cnn().Errors.Clear();
        if (caso.nativo) {
            Cnn().Fallas().FallarSentencia(QStringLiteral("PRUEBA_LOTE"), caso.nativo, QStringLiteral("Sin nulos."));
            QString s = Insert(5);
            long n = 0;
            gDBPrincipal->EjecutaConsultaSQL(s, n);
            ASSERT_EQ(Cnn().Errors.Count(), 1);
        }
        auto& caja = Guion().EsperarMsgBox(caso.respuesta).Titulo(caso.titulo);
        if (!caso.texto.isEmpty())
            caja.Texto(caso.texto).Estilo(ui::vbCritical);
        const short r = MensajeErrorActualizar(vb::VbError(caso.numero, QStringLiteral("Falla"), QStringLiteral("Prueba")),
                                               vb::Variant(QStringLiteral("Precio")));
        EXPECT_EQ(r, caso.resultado);
        // La caja propia limpia la colección salvo con 3421; el tratamiento central no la toca.
        const bool limpia = !caso.texto.isEmpty() && caso.numero != 3421;
        EXPECT_EQ(Cnn().Errors.Count(), (caso.nativo && !limpia) ? 1 : 0);
    }
}

} // namespace
