#pragma once
// Constantes de ADO con sus nombres y valores.

namespace ado {

enum CursorTypeEnum : int {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3
};

enum LockTypeEnum : int {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4
};

enum CursorLocationEnum : int {
    adUseNone = 1,
    adUseServer = 2,
    adUseClient = 3
};

enum CommandTypeEnum : int {
    adCmdUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdStoredProc = 4,
    adCmdUnknown = 8,
    adCmdFile = 256,
    adCmdTableDirect = 512
};

enum ExecuteOptionEnum : int {
    adOptionUnspecified = -1,
    adAsyncExecute = 0x10,
    adAsyncFetch = 0x20,
    adExecuteNoRecords = 0x80
};

enum ObjectStateEnum : int {
    adStateClosed = 0,
    adStateOpen = 1,
    adStateConnecting = 2,
    adStateExecuting = 4,
    adStateFetching = 8
};

enum IsolationLevelEnum : long {
    adXactUnspecified = -1,
    adXactChaos = 16,
    adXactReadUncommitted = 256,
    adXactBrowse = 256,
    adXactCursorStability = 4096,
    adXactReadCommitted = 4096,
    adXactRepeatableRead = 65536,
    adXactSerializable = 1048576,
    adXactIsolated = 1048576
};

enum SchemaEnum : int {
    adSchemaColumns = 4,
    adSchemaTables = 20
};

enum EditModeEnum : int {
    adEditNone = 0,
    adEditInProgress = 1,
    adEditAdd = 2,
    adEditDelete = 4
};

enum PositionEnum : long {
    adPosUnknown = -1,
    adPosBOF = -2,
    adPosEOF = -3
};

enum AffectEnum : int {
    adAffectCurrent = 1,
    adAffectGroup = 2,
    adAffectAll = 3
};

enum ParameterDirectionEnum : int {
    adParamUnknown = 0,
    adParamInput = 1,
    adParamOutput = 2,
    adParamInputOutput = 3,
    adParamReturnValue = 4
};

// Tipos de dato de ADO (también los indicadores DBTYPE de OLE DB del esquema de columnas).
enum DataTypeEnum : int {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adIDispatch = 9,
    adError = 10,
    adBoolean = 11,
    adVariant = 12,
    adIUnknown = 13,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adUnsignedBigInt = 21,
    adFileTime = 64,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adUserDefined = 132,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adChapter = 136,
    adPropVariant = 138,
    adVarNumeric = 139,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205
};

enum FieldAttributeEnum : long {
    adFldUnspecified = -1,
    adFldMayDefer = 0x2,
    adFldUpdatable = 0x4,
    adFldUnknownUpdatable = 0x8,
    adFldFixed = 0x10,
    adFldIsNullable = 0x20,
    adFldMayBeNull = 0x40,
    adFldLong = 0x80,
    adFldRowID = 0x100,
    adFldRowVersion = 0x200,
    adFldCacheDeferred = 0x1000,
    adFldIsChapter = 0x2000,
    adFldNegativeScale = 0x4000,
    adFldKeyColumn = 0x8000
};

// Números de error de ADO.
enum ErrorValueEnum : long {
    adErrProviderNotFound = 3706,
    adErrItemNotFound = 3265,
    adErrNoCurrentRecord = 3021,
    adErrIllegalOperation = 3219,
    adErrFeatureNotAvailable = 3251,
    adErrInvalidArgument = 3001,
    adErrObjectClosed = 3704,
    adErrObjectOpen = 3705,
    adErrInvalidConnection = 3709,
    adErrDataConversion = 3421,
    adErrInvalidParamInfo = 3708,
    adErrStillExecuting = 3711,
    adErrOperationCancelled = 3712,
    adErrInvalidTransaction = 3714,
    adErrUnsafeOperation = 3716,
    adErrCantChangeProvider = 3220
};

// HRESULT de los proveedores (como números de error de VB).
enum HResultProveedor : long {
    hrErrorNoEspecificado = -2147467259,   // 0x80004005
    hrErrorTextoComando = -2147217900,     // 0x80040E14
    hrTablaInexistente = -2147217865,      // 0x80040E37
    hrIntegridad = -2147217873,            // 0x80040E2F
    hrConversion = -2147217913,            // 0x80040E07
    hrTiempoAgotado = -2147217871,         // 0x80040E31
    hrErroresVarios = -2147217887,         // 0x80040E21
    hrFilaNoLocalizada = -2147217864,      // 0x80040E38
    hrTextoNoFijado = -2147217908,         // 0x80040E0C
    hrDatosDesbordados = -2147217833,      // 0x80040E57
    hrSinTransaccion = -2147168242         // 0x8004D00E
};

// Números nativos de SQL Server que el sistema distingue.
enum NativoSqlServer : long {
    nativoRed = 11,
    nativoServidorNoExiste = 17,
    nativoSintaxis = 102,
    nativoColumnaInvalida = 207,
    nativoObjetoInvalido = 208,
    nativoNuloNoPermitido = 515,
    nativoRestriccion = 547,
    nativoConversion = 1010,
    nativoIndiceUnicoDuplicado = 2601,
    nativoClaveDuplicada = 2627,
    nativoCommitSinBegin = 3902,
    nativoRollbackSinBegin = 3903,
    nativoBaseNoDisponible = 4060,
    nativoDatosTruncados = 8152,
    nativoDivisionPorCero = 8134,
    nativoConversionTexto = 245,
    nativoFechaInvalida = 241,
    nativoFechaFueraDeRango = 242,
    nativoFinDeComentario = 113,
    nativoProcedimientoInexistente = 2812,
    nativoTransaccionTerminada = 3930,
    nativoGeneral = 50000
};

} // namespace ado
