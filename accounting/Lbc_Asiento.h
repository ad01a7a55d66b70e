#pragma once
// Reglas que el formulario de asientos consulta antes de registrar un asiento:
// ejercicios y períodos, fechas operativas, comprobantes y sus duplicados, números de
// asiento, cuentas y su dígito
// verificador, bienes de uso y el informe de subdiarios. Lee las tablas contables por gDBPrincipal.
//
// Convenciones de la clase:
// - Los textos se comparan sin distinguir mayúsculas.
// - El valor numérico de un texto es el número con que empieza (Val): "00000125" da 125.
// - Un valor que va sin comillas en una sentencia se lee antes como número; un texto que
//   no es número falla (error 13) y nunca llega al SQL. Con comillas, se duplican.
// - Las fechas se leen día, mes, año (perfil regional).
// - Los métodos que tratan sus errores los pasan a TratamientoErroresGlobal con su
//   rótulo: 4 repite el paso, 5 sigue con el siguiente, otra respuesta sale con el
//   resultado que tenga. Los demás dejan pasar el vb::VbError a quien llama.
// - Los parámetros opcionales son punteros (nullptr: no se dio).
#include "platform/ado/Ado.h"
#include "platform/vb/Variant.h"

#include <QString>

// Talonario del último tipo de comprobante que encontró DatosComprobante (0 si ninguno).
inline short gTalonario = 0;

class Lbc_Asiento
{
public:
    // Lee PERIODO (grupo DATOS). Sin la clave o fuera de 16 bits: vb::VbError 13 o 6.
    Lbc_Asiento();

    // 1. Fecha, hasta dónde ajusta y número de un renglón de ajuste del período actual.
    void UltimoAjuste(QString& fecha, QString& Periodo, vb::Variant& NroAsiento);
    // 2. Primer y último día del ejercicio (el actual si Periodo no se da).
    void EjercicioRango(QString& FhDesde, QString& FhHasta, const vb::Variant* Periodo = nullptr);
    // 3. "03-0000125" -> "3125"; con Tipo 3 o 2, como número.
    vb::Variant EliminaCarNroAsiento(const QString& QueAsiento, const vb::Variant* Tipo = nullptr,
                                     const vb::Variant* Char = nullptr);
    // 4. Ningún asiento resumen vigente del subdiario cubre la fecha.
    bool ValidaFechaSubdiario(const QString& fecha, const QString& Subdiario);
    // 5. El subdiario toma el tipo de comprobante.
    bool ValidaSubdiarioTC(const QString& Subdiario, const QString& TC);
    // 6. Sucursal por omisión, último número y talonario (gTalonario) del tipo y la letra.
    void DatosComprobante(QString TC, QString& Suc, QString& Nro, QString& L, const QString& Uneg);
    // 7. Letra del comprobante según la condición de IVA de la empresa y la del cliente.
    QString DeterminaLetra(const QString& COND_IVA_CLIEN);
    // 8. El comprobante puede usarse; si ya está registrado ofrece el número siguiente
    //    (tipos que numeran solos) o dice en qué asiento está. Sus errores: su propia caja.
    bool ValidaComprobante(QString TC, QString Sucursal, QString& Numero, QString Letra, QString& mensaje,
                           QString& MesOP, QString& NroAsiento, QString& FechaAsto, const QString& Cuenta,
                           QString& PeriodoModif);
    // 9. El tipo de comprobante es de entrada (lo numera la contraparte).
    bool ComprobanteEntrada(const QString& TC);
    // 10. El asiento resumen ("mm-n") ya fue contrasentado (con su caja).
    bool AsientoResumenAnulado(const QString& Subdiario, const QString& NroAsiento_ConFomato);
    // 11. Algún subdiario toma el tipo de comprobante.
    bool ValidaTCRegistraciones(const QString& Tipo);
    // 12. El comprobante está en ese asiento (renglones comunes); lrcsaux queda abierto en él.
    bool ExisteEnMVAsientos2(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                             const vb::Variant* TipoReg, const QString& NroAsiento, const QString& MesOP,
                             const QString& Periodo, const vb::Variant* Proveedor = nullptr,
                             ado::Recordset* lrcsaux = nullptr);
    // 13. El comprobante está registrado; lrcsaux queda abierto en sus renglones.
    bool ExisteEnMVAsientos(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                            const vb::Variant* Proveedor = nullptr, ado::Recordset* lrcsaux = nullptr);
    // 14. Valida la fecha; sólo escribe mensaje y lHayError cuando falla.
    void FechaValidada(const QString& Campo, QString& mensaje, bool& lHayError);
    // 15. Próximo número de asiento del mes (sobre toda la tabla).
    int UltimoNumeroAsiento(const vb::Variant& Mes, const vb::Variant* Tipo_Reg = nullptr,
                            const vb::Variant* Periodo = nullptr);
    // 16. "mm-nnnnnnn" con el mes de la fecha.
    QString FormatDisplayNroAsiento(const vb::Variant& NroAsiento, const vb::Variant& fecha);
    // 17. El número que sigue al primer "-".
    QString FormatNroAsiento(const QString& Nro_Con_Formato);
    // 18. Lo tipeado como "mm-nnnnnnn" (los dos primeros caracteres son el mes).
    QString FMTNroAsiento(const QString& NroAsiento);
    // 19. El período (Periodo, si se da, pasa a ser el actual) admite asientos.
    bool ValidaEstadoPeriodoActual(QString& mensaje, vb::Variant* lCierre = nullptr,
                                   vb::Variant* lCancelacion = nullptr, vb::Variant* lNoCreado = nullptr,
                                   const QString& Periodo = {});
    // 20. Último día del último ejercicio (30/12/1899 sin ejercicios).
    vb::Variant FechaHastaUltimoPeriodo();
    // 21. Ninguna de las fechas cae en un ejercicio que no sea el de lPeriodo.
    bool ValidaRangoFechaEjercicio(const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                   const vb::Variant* lPeriodo = nullptr);
    // 22. El ejercicio anterior está cerrado o no existe ("-1": el actual, que se devuelve).
    bool EjercicioAnteriorCerrado(QString& QueEjercicio);
    // 23. Hay renglones del período en los límites o fuera de ellos.
    bool ExistenMovFueraPeriodo(const QString& Periodo, const QString& NFecha_Desde, const QString& NFecha_Hasta);
    // 24. La cuenta existe, no está dada de baja ni bloqueada y no es título.
    bool CuentaImputable(const QString& Cuenta);
    // 25. Filas del informe de subdiarios del usuario en AUX_SUBDIARIOS, en una transacción
    //     sobre gCnn; Fecha_Desde vacía pasa a "01/01/1990".
    void GeneraAuxiliarSubdiarios(QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& TipoSub,
                                  const vb::Variant* EsArchivoLegal = nullptr);
    // 26. Días del mes; un mes o año sin ningún día válido: error 13.
    short UltimoDiaMes(const QString& Mes, const QString& Anio);
    // 27. Dígito verificador (0 a 99); una suma fuera de 16 bits: error 6.
    short CalculoDV(const vb::Variant& Cuenta);
    // 28. Próximo código de bien de uso.
    QString UltimoIDBienDeUso();
    // 29. La cuenta tiene datos adicionales; LRsTmp vuelve cerrado.
    bool ExisteDatosAdicionales(const QString& Valor_Buscado, ado::Recordset& LRsTmp);
    // 30. Próximo número de novedad del bien.
    QString UltimoIDNovedadBienDeUso(const QString& CodigoBien);
    // 31. La cuenta existe y está activa; escribe las salidas dadas.
    bool ExisteCuentas(const QString& Valor_Buscado, vb::Variant* Tipo = nullptr, vb::Variant* NombreLeido = nullptr,
                       vb::Variant* BiendeUso = nullptr, vb::Variant* Ajustable = nullptr);

    short Periodo() const { return mPeriodo; }

private:
    short mPeriodo = 0;
};
