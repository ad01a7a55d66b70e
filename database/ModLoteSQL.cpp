#include "database/ModLoteSQL.h"

#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "database/ModAuditoria.h"
#include "platform/ado/Connection.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"
#include "platform/vb/VbError.h"

namespace {

// Aviso final de SQL Server tras un error de sentencia ("The statement has been terminated.").
constexpr long kNativoSentenciaTerminada = 3621;

const QString kNoSeDeshizo = QStringLiteral("No se pudo deshacer la transacción del lote:");
const QString kNoSeConfirmo = QStringLiteral("No se pudo confirmar la transacción del lote:");
const QString kReabierta =
    QStringLiteral("Se cerró y se volvió a abrir la conexión: el servidor descartó la transacción del lote.");
const QString kNoReabierta = QStringLiteral(
    "Se cerró la conexión para descartar la transacción del lote y no se pudo volver a abrir.");

ado::Errors* ErroresPrincipal()
{
    DB_Dll& db = gDBPrincipal();
    return db.gCnn ? &db.gCnn->Errors : nullptr;
}

bool ConexionPrincipalAbierta()
{
    DB_Dll& db = gDBPrincipal();
    return db.gCnn && db.gCnn->State() != ado::adStateClosed;
}

void Ejecutar(const QString& texto)
{
    QString sentencia = texto;
    long registros = 0;
    gDBPrincipal->EjecutaConsultaSQL(sentencia, registros);
}

QString LineaError(const ado::Error& e)
{
    return QString::number(e.NativeError()) + QStringLiteral(" : ") + e.Description() + vb::vbCrLf;
}

// El aviso y las líneas de los errores que dejó la última sentencia en la conexión
// principal, que queda sin errores; "" si no dejó ninguno.
QString AvisoDeErrores(const QString& aviso, std::int32_t* nativo = nullptr)
{
    ado::Errors* errores = ErroresPrincipal();
    if (!errores || errores->Count() == 0)
        return {};
    if (nativo)
        *nativo = std::int32_t(errores->Item(0).NativeError());
    QString lineas = aviso + vb::vbCrLf;
    for (long i = 0; i < errores->Count(); ++i)
        lineas += LineaError(errores->Item(i));
    errores->Clear();
    return lineas;
}

// Deshace la transacción del lote. Un ROLLBACK que falla se intenta otra vez; si vuelve a
// fallar, la conexión se cierra y se abre de nuevo, y el servidor descarta la transacción:
// nada del lote queda para un COMMIT posterior. Devuelve el aviso ("" si se deshizo).
QString DeshacerLote()
{
    if (!ConexionPrincipalAbierta())
        return {};
    QString fallo;
    for (int intento = 0; intento < 2; ++intento) {
        QString error;
        try {
            Ejecutar(QStringLiteral("ROLLBACK TRANSACTION"));
        } catch (const vb::VbError& e) {
            error = QString::number(e.Number()) + QStringLiteral(" : ") + e.Description() + vb::vbCrLf;
        }
        // Sin transacción abierta no hay nada que deshacer.
        if (ado::Errors* errores = ErroresPrincipal())
            errores->QuitarNativo(ado::nativoRollbackSinBegin);
        fallo = AvisoDeErrores(kNoSeDeshizo);
        if (fallo.isEmpty() && !error.isEmpty())
            fallo = kNoSeDeshizo + vb::vbCrLf + error;
        if (fallo.isEmpty())
            return {};
    }
    DB_Dll& db = gDBPrincipal();
    const long espera = db.gCnn->CommandTimeout();
    const bool abierta = db.ReintentaConectar();
    if (db.gCnn)
        db.gCnn->CommandTimeout(espera);
    return fallo + (abierta ? kReabierta : kNoReabierta) + vb::vbCrLf;
}

QString TextoConversion(const vb::Variant& campo)
{
    return QStringLiteral("Verifique las siguientes opciones: ") + vb::vbCrLf + vb::vbCrLf
        + QStringLiteral("1) Ha ingresado letras donde debe ingresar numeros") + vb::vbCrLf + vb::vbCrLf
        + QStringLiteral("2) Debe ingresar una fecha y el formato es incorrecto") + vb::vbCrLf + vb::vbCrLf
        + QStringLiteral("En el campo: ") + (campo.isNull() || campo.isEmpty() ? QString() : vb::CStr(campo));
}

} // namespace

void GActualizarDatoScript(const QStringList& Sentencias, bool& HuboError, std::int32_t& NroError,
                           bool IgnoraDuplicado, bool IgnoraReferencia, QString& Lote, QString& Mensaje,
                           bool Muestra)
{
    QString unidas;
    QString textoEjecutado;
    QString lineas;
    std::int32_t nativo = 0;

    // Pasos que corren con los errores ignorados: el lote y su deshacer.
    enum { PasoLote = 4, PasoDeshacer = 6 };

    vb::Pasos pasos;
    pasos << [&] { HuboError = false; };
    pasos << [&] {
        for (const QString& s : Sentencias)
            if (!vb::Trim(s).isEmpty())
                unidas += vb::vbCr + s;
        if (unidas.isEmpty())
            vb::Pasos::Salir();
    };
    pasos << [&] { Lote = QStringLiteral("BEGIN TRANSACTION ") + vb::vbCr + vb::vbCr + unidas + vb::vbCr; };
    pasos << [&] {
        // Sin conexión abierta el lote no llega al servidor: es una falla, no una grabación.
        if (!ConexionPrincipalAbierta())
            HuboError = true;
        textoEjecutado = Lote;
        long registros = 0;
        gDBPrincipal->EjecutaConsultaSQL(textoEjecutado, registros);
    };
    pasos << [&] {
        ado::Errors* errores = ErroresPrincipal();
        if (!errores || errores->Count() == 0)
            return;
        nativo = std::int32_t(errores->Item(0).NativeError());
        HuboError = true;
        // Con varios errores el último suele ser el aviso de sentencia terminada: sólo ése se omite.
        long cantidad = errores->Count();
        if (cantidad > 1 && errores->Item(cantidad - 1).NativeError() == kNativoSentenciaTerminada)
            --cantidad;
        for (long i = 0; i < cantidad; ++i)
            lineas += LineaError(errores->Item(i));
        Mensaje = lineas;
        if ((IgnoraDuplicado && nativo == 2627) || (IgnoraReferencia && nativo == 547)) {
            Mensaje = errores->Item(0).Description();
            lineas.clear();
        }
        errores->Clear();
    };
    pasos << [&] {
        if (!HuboError)
            return;
        const QString fallo = DeshacerLote();
        lineas += fallo;
        Mensaje += fallo;
    };
    pasos << [&] {
        // La transacción del lote debe seguir abierta para confirmarse: si no se abrió o
        // terminó sola, el COMMIT falla y el lote es una falla.
        if (HuboError)
            return;
        Ejecutar(QStringLiteral("COMMIT TRANSACTION"));
        lineas = AvisoDeErrores(kNoSeConfirmo, &nativo);
        if (lineas.isEmpty())
            return;
        HuboError = true;
        // Lo que quede abierto se deshace.
        lineas += DeshacerLote();
        Mensaje = lineas;
    };
    pasos << [&] {
        if (!HuboError)
            return;
        QString proceso = vb::App::EXEName();
        RegistraAuxErr(textoEjecutado, proceso, nativo, vb::Variant(lineas));
        if (!vb::Trim(lineas).isEmpty() && Muestra)
            ui::MsgBox(lineas, ui::vbCritical | ui::vbOKOnly, QStringLiteral("Aviso al Operador!"));
    };
    pasos << [&] { NroError = nativo; };

    pasos.FijarManejador([](const vb::VbError& error, int paso) -> int {
        if (paso == PasoLote || paso == PasoDeshacer)
            return vb::Pasos::Ignorar;
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("GActualizarDatoScript"));
    });
    pasos.Ejecutar();
}

short MensajeErrorActualizar(const vb::VbError& Error, const vb::Variant& Campo)
{
    const int estilo = ui::vbCritical | ui::vbOKOnly;
    auto central = [&]() -> short {
        const short r = TratamientoErroresGlobal(Error, std::nullopt, QStringLiteral("Actualizar Datos"));
        return (r == vb::Pasos::Reintentar || r == vb::Pasos::Ignorar || r == ui::vbAbort) ? r : 0;
    };

    if (Error.Number() == 3421) {
        ui::MsgBox(TextoConversion(Campo), estilo, QStringLiteral("Error en conversion de datos"));
        return 0;
    }
    ado::Errors* errores = ErroresPrincipal();
    if (!errores || errores->Count() == 0)
        return central();
    const ado::Error& primero = errores->Item(0);
    const long nativo = primero.NativeError();
    const QString descripcion = QStringLiteral("Descripcion del Error: ") + QString::number(nativo)
        + QStringLiteral(" - ") + primero.Description();
    switch (nativo) {
    case 1010:
        ui::MsgBox(TextoConversion(Campo), estilo, QStringLiteral("Error en conversion de datos "));
        break;
    case 515:
        ui::MsgBox(descripcion, estilo, QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
        break;
    case 2627:
        ui::MsgBox(descripcion + vb::vbCrLf + vb::vbCrLf
                       + QStringLiteral("La grabacion se ha cancelado... Cambie el campo principal e intente grabar nuevamente"),
                   estilo, QStringLiteral("Clave Duplicada"));
        break;
    default:
        return central();
    }
    errores->Clear();
    return 0;
}
