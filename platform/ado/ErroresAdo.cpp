#include "platform/ado/ErroresAdo.h"

#include "platform/vb/VbError.h"

namespace ado {

QString DescripcionErrorAdo(long numero)
{
    switch (numero) {
    case adErrNoCurrentRecord:
        return QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere un registro actual.");
    case adErrInvalidArgument:
        return QStringLiteral("Los argumentos son incorrectos, están fuera del intervalo permitido o están en conflicto con otros.");
    case adErrIllegalOperation:
        return QStringLiteral("No se permite la operación en este contexto.");
    case adErrCantChangeProvider:
        return QStringLiteral("El proveedor proporcionado es distinto del que ya se está usando.");
    case adErrFeatureNotAvailable:
        return QStringLiteral("El conjunto de registros actual no admite actualizaciones. Puede que se trate de una limitación del proveedor o del tipo de bloqueo seleccionado.");
    case adErrItemNotFound:
        return QStringLiteral("No se encontró el elemento en la colección que corresponde con el nombre o el ordinal pedido.");
    case adErrDataConversion:
        return QStringLiteral("La aplicación usa un valor de tipo incorrecto para la operación actual.");
    case adErrObjectClosed:
        return QStringLiteral("No se permite la operación si el objeto está cerrado.");
    case adErrObjectOpen:
        return QStringLiteral("No se permite la operación si el objeto está abierto.");
    case adErrProviderNotFound:
        return QStringLiteral("No se puede encontrar el proveedor. Es posible que no esté instalado correctamente.");
    case adErrInvalidParamInfo:
        return QStringLiteral("La información del parámetro no está bien definida.");
    case adErrInvalidConnection:
        return QStringLiteral("La conexión no se puede usar para realizar esta operación. Está cerrada o no es válida en este contexto.");
    case adErrInvalidTransaction:
        return QStringLiteral("No hay ninguna transacción activa.");
    default:
        return QStringLiteral("Error de ADO %1.").arg(numero);
    }
}

void LanzarErrorAdo(long numero, const QString& origen)
{
    throw vb::VbError(numero, DescripcionErrorAdo(numero), origen);
}

// ---- Números nativos de SQL Server ----

long NumeroAdoDeNativo(long nativo)
{
    switch (nativo) {
    case nativoObjetoInvalido:
        return hrTablaInexistente;
    case nativoColumnaInvalida:
    case nativoSintaxis:
    case nativoFinDeComentario:
    case nativoProcedimientoInexistente:
    case nativoCommitSinBegin:
    case nativoRollbackSinBegin:
    case 195:
    case 2705:
    case 2714:
        return hrErrorTextoComando;
    case nativoClaveDuplicada:
    case nativoIndiceUnicoDuplicado:
    case nativoRestriccion:
    case nativoNuloNoPermitido:
        return hrIntegridad;
    case nativoDatosTruncados:
    case nativoDivisionPorCero:
        return hrDatosDesbordados;
    case nativoConversion:
    case nativoConversionTexto:
    case nativoFechaInvalida:
    case nativoFechaFueraDeRango:
        return hrConversion;
    default:
        return hrErrorNoEspecificado;
    }
}

QString EstadoDeNativo(long nativo)
{
    switch (nativo) {
    case nativoRed:
        return QStringLiteral("08S01");
    case nativoServidorNoExiste:
        return QStringLiteral("08001");
    case nativoObjetoInvalido:
        return QStringLiteral("42S02");
    case nativoColumnaInvalida:
        return QStringLiteral("42S22");
    case nativoClaveDuplicada:
    case nativoIndiceUnicoDuplicado:
    case nativoRestriccion:
    case nativoNuloNoPermitido:
        return QStringLiteral("23000");
    case nativoDatosTruncados:
        return QStringLiteral("22001");
    case nativoDivisionPorCero:
        return QStringLiteral("22012");
    case nativoConversion:
    case nativoConversionTexto:
        return QStringLiteral("22018");
    case nativoFechaInvalida:
        return QStringLiteral("22007");
    case nativoFechaFueraDeRango:
        return QStringLiteral("22008");
    case nativoBaseNoDisponible:
    case nativoSintaxis:
    case nativoFinDeComentario:
    case nativoProcedimientoInexistente:
    case 195:
    case 2705:
    case 2714:
        return QStringLiteral("42000");
    case nativoCommitSinBegin:
    case nativoRollbackSinBegin:
    case nativoTransaccionTerminada:
        return QStringLiteral("25000");
    default:
        return QStringLiteral("HY000");
    }
}

QString DescripcionDeNativo(long nativo)
{
    switch (nativo) {
    case nativoRed:
        return QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]General network error. Check your network documentation.");
    case nativoServidorNoExiste:
        return QStringLiteral("[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or access denied.");
    case nativoObjetoInvalido:
        return QStringLiteral("Invalid object name.");
    case nativoColumnaInvalida:
        return QStringLiteral("Invalid column name.");
    case nativoNuloNoPermitido:
        return QStringLiteral("Cannot insert the value NULL into column; column does not allow nulls.");
    case nativoRestriccion:
        return QStringLiteral("The statement conflicted with a constraint.");
    case nativoClaveDuplicada:
    case nativoIndiceUnicoDuplicado:
        return QStringLiteral("Violation of PRIMARY KEY constraint. Cannot insert duplicate key.");
    case nativoDatosTruncados:
        return QStringLiteral("String or binary data would be truncated.");
    case nativoDivisionPorCero:
        return QStringLiteral("Divide by zero error encountered.");
    case nativoConversion:
    case nativoConversionTexto:
        return QStringLiteral("Error converting data type.");
    case nativoSintaxis:
        return QStringLiteral("Incorrect syntax.");
    case nativoFechaInvalida:
        return QStringLiteral("Conversion failed when converting date and/or time from character string.");
    case nativoFechaFueraDeRango:
        return QStringLiteral("The conversion of a varchar data type to a datetime data type resulted in an "
                              "out-of-range value.");
    case nativoFinDeComentario:
        return QStringLiteral("Missing end comment mark '*/'.");
    case nativoTransaccionTerminada:
        return QStringLiteral("The current transaction cannot be committed and cannot support operations that write "
                              "to the log file. Roll back the transaction.");
    default:
        return QStringLiteral("Error %1.").arg(nativo);
    }
}

DiagnosticoProveedor DiagnosticoDeNativo(long nativo, const QString& origen, const QString& descripcion, long numero)
{
    DiagnosticoProveedor d;
    d.nativo = nativo;
    d.numero = numero ? numero : NumeroAdoDeNativo(nativo);
    d.sqlState = EstadoDeNativo(nativo);
    d.descripcion = descripcion.isEmpty() ? DescripcionDeNativo(nativo) : descripcion;
    d.origen = origen;
    return d;
}

} // namespace ado
