// Lecturas: recordsets de quien llama, existencia de filas y el valor de una columna.
#include "database/DB_Dll.h"

#include "core/ModGlobal.h"
#include "platform/ado/Constantes.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/Terminar.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"
#include "platform/vb/Regional.h"

#include <cmath>

namespace {

// vbObjectError + 1: no hay conexión abierta.
constexpr long kErrorSinConexion = -2147221503;
// Reaperturas calladas de la conexión que no curan una sentencia: pasadas estas, el
// error sigue su camino (la caja de error) en lugar de reabrir otra vez.
constexpr short kReaperturasPorSentencia = 3;

const QString kAvisoOperador = QStringLiteral("Aviso al Operador");

QString ComillasDobladas(const QString& valor)
{
    QString v = valor;
    v.replace(QLatin1String("'"), QLatin1String("''"));
    return v;
}

// Caja de error de las lecturas de una fila (sin línea en el archivo de errores).
int CajaAviso(const vb::VbError& error)
{
    return ui::MsgBox(error.Description(), ui::vbAbortRetryIgnore | ui::vbCritical, kAvisoOperador);
}

} // namespace

// ---- Ayudas ----

std::shared_ptr<ado::Connection> DB_Dll::ConexionPropia()
{
    if (!gCnn)
        gCnn = ado::Connection::Crear();
    return gCnn;
}

int DB_Dll::CodigoTipo(const vb::Variant& tipo)
{
    // Como Select Case: vale el número que el valor representa, sólo si es entero.
    try {
        if (tipo.isNumber() || (tipo.isString() && vb::IsNumeric(tipo))) {
            const double numero = vb::CDbl(tipo);
            if (numero == std::floor(numero) && std::abs(numero) < 1e9)
                return int(numero);
        }
    } catch (const vb::VbError&) {
    }
    return -1;
}

double DB_Dll::NumeroDeTexto(const QString& texto)
{
    // Val, sin los prefijos &H y &O.
    for (const QChar c : texto) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('&'))
            return 0;
        break;
    }
    return vb::Val(texto);
}

QString DB_Dll::NumeroSQL(const QString& texto)
{
    QString numero = vb::TextoDeDouble(NumeroDeTexto(texto));
    numero.replace(vb::Regional().separadorDecimal, QLatin1Char('.'));
    return numero;
}

// ---- Recordsets de quien llama ----

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& LRCS,
                            std::shared_ptr<ado::Connection> Conexionactiva, int CursorType, int LockType,
                            int Options, bool ConvOracle)
{
    QString sentencia = SentenciaSQL;
    AbrirRecordset(sentencia, LRCS, std::move(Conexionactiva), CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& LRCS,
                            std::shared_ptr<ado::Connection> Conexionactiva, int CursorType, int LockType,
                            int Options, bool ConvOracle)
{
    bool conectada = false;

    vb::Pasos pasos;
    pasos << [&] { CierraRecordset(LRCS); };
    pasos << [&] { LRCS.CursorLocation(ado::adUseClient); };
    pasos << [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); };
    pasos << [&] { conectada = AsegurarConexion(); };
    pasos << [&] {
        if (!conectada)
            throw vb::VbError(kErrorSinConexion, QStringLiteral("No hay conexión con la base de datos."));
    };
    pasos << [&] {
        const std::shared_ptr<ado::Connection> conexion = Conexionactiva ? Conexionactiva : ConexionPropia();
        // Se mira la cadena de la conexión propia también cuando se da otra.
        if (ConexionPropia()->ConnectionString().contains(QLatin1String("ORACLE"), Qt::CaseInsensitive)
            && ConvOracle)
            LRCS.Open(ORACLE_Dicc(SentenciaSQL), conexion, CursorType, LockType, Options);
        else
            LRCS.Open(SentenciaSQL, conexion, CursorType, LockType, Options);
    };
    pasos << [] { ui::DoEvents(); };

    // Cada reapertura que no curó la sentencia cuenta; Reintentar en la caja da otra tanda.
    short reaperturas = 0;
    pasos.FijarManejador([&](const vb::VbError& error, int) -> int {
        const QString rutina = QStringLiteral("AbrirRecordset");
        const long atendido = reaperturas < kReaperturasPorSentencia
            ? ManejaPerdidaConexion(error.Number(), m_reintentosAbrirRecordset, rutina)
            : 0;
        switch (atendido) {
        case 1:
            ++reaperturas;
            return vb::Pasos::Reintentar;
        case 2:
            ui::Terminar();
        default: {
            const int respuesta = m_util.DialogoError(error, kirovex2::Funciones::BotonesError, rutina);
            if (respuesta == vb::Pasos::Reintentar)
                reaperturas = 0;
            return respuesta;
        }
        }
    });
    pasos.Ejecutar();
}

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp)
{
    vb::Pasos pasos;
    pasos << [&] {
        if (LrcsTemp.State() != ado::adStateClosed)
            LrcsTemp.Close();
    };
    pasos.FijarManejador([&](const vb::VbError& error, int) -> int {
        if (error.Number() == ado::adErrIllegalOperation) {
            // Cambio en curso: se descarta y se cierra, sin caja.
            try {
                LrcsTemp.CancelUpdate();
            } catch (const vb::VbError&) {
            }
            try {
                if (LrcsTemp.State() != ado::adStateClosed)
                    LrcsTemp.Close();
            } catch (const vb::VbError&) {
            }
            return 0;
        }
        return TratamientoErrores(error, std::nullopt, QStringLiteral("CierraRecordset"));
    });
    pasos.Ejecutar();
}

// ---- Existencia de filas ----

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ado::Recordset* LRCS, const vb::Variant& Tipodato, const QString& Condicion,
                           bool SoloLectura)
{
    QString sentencia;
    if (Condicion.isEmpty()) {
        const QString desde = QStringLiteral(" with(nolock)  WHERE ");
        switch (CodigoTipo(Tipodato)) {
        case 8:
            sentencia = QStringLiteral("SELECT TOP 1  * FROM ") + Tabla + desde + QStringLiteral("LTRIM(RTRIM(")
                + Campo + QStringLiteral(")) ='") + ComillasDobladas(vb::Trim(ValorBuscado)) + QStringLiteral("'");
            break;
        case 7:
            sentencia = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + desde + Campo + QStringLiteral(" = ")
                + vb::Trim(ValorBuscado) + QStringLiteral(" ");
            break;
        case 3:
        case 4:
        case 5:
            sentencia = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + desde + Campo + QStringLiteral(" = ")
                + NumeroSQL(ValorBuscado);
            break;
        default:
            sentencia = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + desde + Campo + QStringLiteral(" = ")
                + ValorBuscado;
            break;
        }
    } else {
        sentencia = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) ")
            + (Condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                                 : QStringLiteral(" WHERE "))
            + Condicion;
    }
    return LeerExistencia(sentencia, LRCS, SoloLectura, false);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             ado::Recordset* LRCS, const vb::Variant& Tipodato, const QString& Condicion,
                             bool SoloLectura)
{
    QString sentencia;
    if (Condicion.isEmpty()) {
        sentencia = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ") + Campo;
        switch (CodigoTipo(Tipodato)) {
        case 8:
            sentencia += QStringLiteral(" ='") + ComillasDobladas(ValorBuscado) + QStringLiteral("'");
            break;
        case 7:
            sentencia += QStringLiteral(" = ") + vb::Trim(ValorBuscado) + QStringLiteral(" ");
            break;
        case 3:
        case 4:
        case 5:
            sentencia += QStringLiteral(" = ") + NumeroSQL(ValorBuscado);
            break;
        default:
            sentencia += QStringLiteral(" = ") + ValorBuscado;
            break;
        }
    } else {
        sentencia = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ")
            + (Condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                                 : QStringLiteral(" WHERE "))
            + Condicion;
    }
    return LeerExistencia(sentencia, LRCS, SoloLectura, true);
}

bool DB_Dll::LeerExistencia(const QString& sentenciaArmada, ado::Recordset* LRCS, bool SoloLectura, bool directa)
{
    bool existe = false;
    QString sentencia = sentenciaArmada;
    ado::Recordset propio;
    short contadorRed = 0;
    const auto conexion = [&] { return directa ? gDBPrincipal->ConexionPropia() : ConexionPropia(); };

    vb::Pasos pasos;
    pasos << [&] {
        if (!directa)
            sentencia = SS_TSinonimos(sentencia);
    };
    if (LRCS) {
        pasos << [&] {
            if (LRCS->State() != ado::adStateClosed)
                LRCS->Close();
        };
        pasos << [&] {
            if (SoloLectura)
                LRCS->Open(sentencia, conexion(), ado::adOpenForwardOnly, ado::adLockReadOnly);
            else
                LRCS->Open(sentencia, conexion(), LRCS->CursorType(), LRCS->LockType());
        };
        pasos << [&] { existe = !LRCS->BOF(); };
    } else {
        pasos << [&] {
            if (!directa)
                sentencia = ORACLE_Dicc(sentencia);
        };
        pasos << [&] {
            propio.Open(sentencia, conexion(), ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
        };
        pasos << [&] { existe = !propio.BOF(); };
        pasos << [&] { propio.Close(); };
    }

    pasos.FijarManejador([&](const vb::VbError& error, int) -> int {
        if (ProtocoloErrorRed(VarianteRed::A, contadorRed) == RedReintentar)
            return vb::Pasos::Reintentar;
        return CajaAviso(error);
    });
    pasos.Ejecutar();
    return existe;
}

// ---- Valor de una columna ----

vb::Variant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                               const QString& Campo, const vb::Variant& Tipodato, const QString& Condicion,
                               bool UsaTrim, bool IgnoraError)
{
    vb::Variant tipo = Tipodato;
    return DatosTabla(Tabla, ValorBuscado, CampoDevuelto, Campo, tipo, Condicion, UsaTrim, IgnoraError);
}

vb::Variant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                               const QString& Campo, vb::Variant& Tipodato, const QString& Condicion, bool UsaTrim,
                               bool IgnoraError)
{
    vb::Variant resultado;
    QString sentencia;
    ado::Recordset rs;
    short contadorRed = 0;

    vb::Pasos pasos;
    pasos << [&] {
        if (Tipodato.isString() && Tipodato.toString() == QLatin1String("'"))
            Tipodato = vb::Variant(short(8));
    };
    pasos << [&] {
        const QString desde = QStringLiteral(" with(nolock)  WHERE ");
        sentencia = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla;
        switch (CodigoTipo(Tipodato)) {
        case 8:
            if (UsaTrim)
                sentencia += desde + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) ='")
                    + ComillasDobladas(vb::Trim(ValorBuscado)) + QStringLiteral("' ");
            else
                sentencia += desde + Campo + QStringLiteral(" ='") + ComillasDobladas(ValorBuscado) + QStringLiteral("' ");
            break;
        case 7:
            sentencia += desde + Campo + QStringLiteral(" = #") + vb::Trim(ValorBuscado) + QStringLiteral("# ");
            break;
        case 3:
        case 4:
        case 5:
            sentencia += desde + Campo + QStringLiteral(" = ") + NumeroSQL(ValorBuscado);
            break;
        default:
            sentencia += desde + Campo + QStringLiteral(" = ") + ValorBuscado;
            break;
        }
        if (!vb::Trim(Condicion).isEmpty())
            sentencia += QStringLiteral(" AND ");
        sentencia += Condicion;
    };
    pasos << [&] {
        AbrirRecordset(sentencia, rs, ConexionPropia(), ado::adOpenForwardOnly, ado::adLockReadOnly,
                       ado::adCmdUnspecified, true);
    };
    pasos << [&] {
        if (!gOpenFlag)
            vb::Pasos::Salir();
    };
    pasos << [&] {
        if (rs.EOF())
            resultado = vb::Variant(QString());
        else
            resultado = vb::Variant(vb::CStr(m_util.ValorNoNulo(rs.Fields[CampoDevuelto].Value())));
    };
    pasos << [&] { rs.Close(); };

    pasos.FijarManejador([&](const vb::VbError& error, int) -> int {
        if (IgnoraError) {
            resultado = vb::Variant(QString());
            return 0;
        }
        if (ProtocoloErrorRed(VarianteRed::B, contadorRed) == RedReintentar)
            return vb::Pasos::Reintentar;
        return CajaAviso(error);
    });
    pasos.Ejecutar();
    return resultado;
}

// ---- Sin efecto ----

void DB_Dll::QConsulta(const QString&, const vb::Variant&, const QString&, const QString&, const QString&,
                       const vb::Variant&)
{
}

void DB_Dll::QGridConsulta(const QString&, const QString&, const QString&, const vb::Variant&, const vb::Variant&)
{
}
