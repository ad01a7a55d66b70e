// Lbc_Asiento: comprobantes (letra, números, subdiarios y duplicados).
#include "accounting/Lbc_Asiento.h"

#include "accounting/AsientoComun.h"
#include "core/ModConfiguracion.h"
#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Formato.h"
#include "platform/vb/VbError.h"

using namespace asiento;

namespace {

// El tipo sin blancos y alineado a la derecha en cuatro.
QString TCAlineado(const QString& TC)
{
    return gUtil->FormatoCodigo(vb::Variant(vb::Trim(TC)), 4);
}

bool Iguales(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Tipos que se deciden sin leer la base: de entrada (verdadero) o emitidos (falso).
std::optional<bool> EntradaPorCodigo(const QString& TC)
{
    static const QStringList entrada = {"FCC", "NDC", "NCC", "FPC", "NCCP"};
    static const QStringList emitidos = {"FC", "ND", "NC", "FP", "NCFP", "CBFP", "PGFP"};
    // The code has to match a whole entry, without regard to case: "fcc " is found after trimming,
    // "FCCX" is not.
    const QString codigo = vb::Trim(TC);
    if (entrada.contains(codigo, Qt::CaseInsensitive))
        return true;
    if (emitidos.contains(codigo, Qt::CaseInsensitive))
        return false;
    // The empty result means undecided, not false: ComprobanteEntrada then goes on to read
    // TA_COMPROBANTES.
    return std::nullopt;
}

} // namespace

bool Lbc_Asiento::ValidaSubdiarioTC(const QString& Subdiario, const QString& TC)
{
    bool resultado = false;
    ado::Recordset rs;
    vb::Pasos pasos(Manejador(QStringLiteral("ValidaSubdiarioTC")));
    pasos << [&] {
        Abrir(QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES WHERE RTRIM(LTRIM(SUBDIARIO)) = '")
                  + ComillasSQL(vb::Trim(Subdiario)) + QStringLiteral("'"),
              rs, ado::adOpenDynamic, ado::adLockOptimistic);
    };
    pasos << [&] {
        // The query filters by subdiario alone and the type is compared here, trimmed and without
        // regard to case, so " fc" in the table matches "FC". A Null TC is read as empty text.
        while (!rs.EOF()) {
            if (Iguales(vb::Trim(Texto(Campo(rs, QStringLiteral("TC")))), vb::Trim(TC))) {
                resultado = true;
                break;
            }
            rs.MoveNext();
        }
    };
    pasos.Ejecutar();
    Cerrar(rs);
    return resultado;
}

void Lbc_Asiento::DatosComprobante(QString TC, QString& Suc, QString& Nro, QString& L, const QString& Uneg)
{
    // L must occur in this list, upper or lower case. It later becomes part of a column name, so
    // the test also keeps other letters out of the field lookup. When it fails, the outputs and
    // gTalonario keep the values they had.
    if (L.isEmpty() || vb::InStr(1, QStringLiteral("ABCXEMR"), L, vb::vbTextCompare) == 0)
        return;
    ado::Recordset rs;
    const QString base = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = '") + ComillasSQL(TCAlineado(TC)) + QStringLiteral("'");
    const QString orden = QStringLiteral(" ORDER BY TALONARIO ASC");
    // The steps share this flag. It starts false, so if the opening fails and the handler goes on,
    // the last step treats the case as having no row.
    bool conFila = false;
    vb::Pasos pasos(Manejador(QStringLiteral("DatosComprobante")));
    pasos << [&] {
        if (Uneg.isEmpty())
            Abrir(base + orden, rs, ado::adOpenDynamic, ado::adLockOptimistic);
        else
            Abrir(base + QStringLiteral(" AND UNEGOCIO = '") + ComillasSQL(gUtil->FormatoCodigo(vb::Variant(Uneg), 4))
                      + QStringLiteral("'") + orden,
                  rs, ado::adOpenDynamic, ado::adLockOptimistic);
    };
    pasos << [&] {
        conFila = !rs.EOF();
        // A unit without a row of its own falls back to the same query without UNEGOCIO. Both are
        // ordered by TALONARIO, so the lowest one is used when several rows match.
        if (!conFila && !Uneg.isEmpty()) {
            Abrir(base + orden, rs, ado::adOpenDynamic, ado::adLockOptimistic);
            conFila = !rs.EOF();
        }
    };
    pasos << [&] {
        // Finding no row clears the three texts and the global, unlike the early return above,
        // which leaves them alone.
        if (!conFila) {
            Suc.clear();
            Nro.clear();
            L.clear();
            gTalonario = 0;
            vb::Pasos::Salir();
        }
        // The letter selects the columns. With "A", a 3 in A_SUC_DEFAULT gives "0003" and a 125 in
        // A_ULTIMO_NRO gives "00000125". Null or empty fields count as 0 and come out as zeros.
        const QString letra = vb::Trim(L);
        Suc = vb::Format(vb::Variant(vb::Val(Texto(Campo(rs, letra + QStringLiteral("_SUC_DEFAULT"))))),
                         QStringLiteral("0000"));
        Nro = vb::Format(vb::Variant(vb::Val(Texto(Campo(rs, letra + QStringLiteral("_ULTIMO_NRO"))))),
                         QStringLiteral("00000000"));
        L = letra;
        // This global keeps its value after the call, until another search that passes the letter
        // test replaces it, so a caller should read it before asking for a different voucher.
        gTalonario = vb::CInt(vb::Variant(vb::Val(Texto(Campo(rs, QStringLiteral("Talonario"))))));
    };
    pasos.Ejecutar();
    Cerrar(rs);
}

QString Lbc_Asiento::DeterminaLetra(const QString& COND_IVA_CLIEN)
{
    const QString condicion = Cfg(QStringLiteral("CONDIVA"));
    // The client's condition matters just when CONDIVA is 1: a 2 gives "A" and a 3 gives "B". A
    // client text without a number counts as 0 and gives "A".
    if (vb::Val(condicion) == 1)
        return vb::Val(COND_IVA_CLIEN) > 2 ? QStringLiteral("B") : QStringLiteral("A");
    // A blank setting also has the value 0, so it is told apart here by its text. Other settings
    // give "C" whatever the client is.
    if (vb::Trim(condicion).isEmpty())
        return QStringLiteral("Z");
    return QStringLiteral("C");
}

bool Lbc_Asiento::ValidaComprobante(QString TC, QString Sucursal, QString& Numero, QString Letra, QString& mensaje,
                                    QString& MesOP, QString& NroAsiento, QString& FechaAsto, const QString& Cuenta,
                                    QString& PeriodoModif)
{
    // Numero is both input and output and is raised by one below. If the user refuses the
    // proposal, the number this call received is put back.
    const QString numeroOriginal = Numero;
    ado::Recordset rs;
    try {
        const QString condicionCuenta =
            vb::Trim(Cuenta).isEmpty() ? QString()
                                       : QStringLiteral(" AND CUENTA = '") + ComillasSQL(Cuenta) + QStringLiteral("'");
        const QString subdiario = Texto(gDBPrincipal->DatosTabla(
            QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), TC, QStringLiteral("SUBDIARIO"), QStringLiteral("TC"),
            vb::Variant(8), QString(), true, false));
        // Toda la tabla: un comprobante de un asiento que el operador no ve también es duplicado.
        const QString comprobante = QStringLiteral("TC = '") + ComillasSQL(TCAlineado(TC))
                                    + QStringLiteral("' AND SUCURSAL = '") + ComillasSQL(Sucursal)
                                    + QStringLiteral("' AND NUMERO = '") + ComillasSQL(Numero)
                                    + QStringLiteral("' AND LETRA = '") + ComillasSQL(vb::Trim(Letra)) + QStringLiteral("'");
        const QString inicio = QStringLiteral("SELECT TOP 1 *  FROM @ADMIN_MV_ASIENTOS WHERE ");
        const QString delSubdiario = QStringLiteral("TIPO_REG = '") + ComillasSQL(subdiario) + QStringLiteral("' AND ");
        // The searches go from narrow to wide: subdiario and date, subdiario alone, then the
        // voucher by itself. The last covers the other two, so the order does not decide whether a
        // duplicate exists, but which row supplies the entry named in the message.
        const QStringList busquedas = {
            inicio + delSubdiario + QStringLiteral(" ") + comprobante + QStringLiteral(" and Fecha = '")
                + ComillasSQL(FechaAsto) + QStringLiteral("'") + condicionCuenta,
            inicio + delSubdiario + comprobante + condicionCuenta,
            inicio + comprobante + condicionCuenta,
        };
        bool encontrado = false;
        for (const QString& sentencia : busquedas) {
            Abrir(sentencia, rs, ado::adOpenForwardOnly, ado::adLockReadOnly);
            if (!rs.EOF()) {
                encontrado = true;
                break;
            }
        }
        // This is the one place that grants the number. The call made below for a proposed number
        // also has to arrive here to return true.
        if (!encontrado) {
            Cerrar(rs);
            return true;
        }
        const QString marca = vb::UCase(Texto(gDBPrincipal->DatosTabla(
            QStringLiteral("TA_COMPROBANTES"), TC, QStringLiteral("ModificaNumeracion"), QStringLiteral("Codigo"),
            vb::Variant(8), QString(), true, false)));
        // The flag is compared as text, so the Spanish, English and numeric forms of false are
        // listed. Other values, empty text included, skip the proposal and go to the message that
        // names the entry.
        if (marca == QStringLiteral("FALSO") || marca == QStringLiteral("FALSE") || marca == QStringLiteral("0")) {
            Cerrar(rs);
            // Val drops the leading zeros, so "00000125" gives "126" here.
            Numero = TextoNumero(vb::Val(Numero) + 1);
            const int respuesta = ui::MsgBox(QStringLiteral("El Comprobante Duplicado, el nuevo numero es: ")
                                                 + FormatoComprobante(Sucursal, Numero, Letra),
                                             ui::vbYesNo | ui::vbExclamation, QStringLiteral("Atencion"));
            if (respuesta == ui::vbYes) {
                // The proposed number is validated in turn, so the question comes back until a
                // free one is found or the user says no. The local strings receive the details of
                // any later duplicate, leaving the caller's own untouched. The empty Cuenta
                // removes the account condition, so the new number must be free for every account.
                QString mes, nro, fecha, periodo;
                return ValidaComprobante(TC, Sucursal, Numero, Letra, mensaje, mes, nro, fecha, QString(), periodo);
            }
            Numero = numeroOriginal;
            mensaje = QStringLiteral("Comprobante duplicado");
            return false;
        }
        MesOP = Texto(Campo(rs, QStringLiteral("Mes_Operativo")));
        NroAsiento = Texto(Campo(rs, QStringLiteral("NUMERO ASIENTO")));
        PeriodoModif = Texto(Campo(rs, QStringLiteral("PERIODO")));
        // FechaAsto came in as the date filter of the first search and leaves as the date of the
        // entry found. The fields have to be read before Cerrar.
        FechaAsto = Texto(Campo(rs, QStringLiteral("fecha")));
        mensaje = QStringLiteral("Comprobante registrado en el Asiento ") + MesOP + QStringLiteral("-") + NroAsiento;
        const QString tipoReg = Texto(Campo(rs, QStringLiteral("Tipo_Reg")));
        if (!vb::Trim(tipoReg).isEmpty())
            mensaje += vb::vbCrLf + QStringLiteral(" Para el subdiario: ") + tipoReg;
        Cerrar(rs);
        return false;
    } catch (const vb::VbError& error) {
        // An error also returns false, so a failed read is not taken for a free number. Its
        // description goes to the box and not to mensaje.
        Cerrar(rs);
        ui::MsgBox(error.Description(), ui::vbOKOnly, vb::App::Title());
        return false;
    }
}

bool Lbc_Asiento::ComprobanteEntrada(const QString& TC)
{
    // A code from the fixed lists is answered here, so what TA_COMPROBANTES says about it has no
    // effect.
    if (const auto porCodigo = EntradaPorCodigo(TC))
        return *porCodigo;
    bool resultado = false;
    QString letras;
    ado::Recordset rs;
    vb::Pasos pasos(Manejador(QStringLiteral("ComprobanteEntrada")));
    pasos << [&] {
        Abrir(QStringLiteral("SELECT * FROM TA_COMPROBANTES WHERE CODIGO = '") + ComillasSQL(TCAlineado(TC))
                  + QStringLiteral("'"),
              rs, ado::adOpenForwardOnly, ado::adLockReadOnly);
    };
    pasos << [&] {
        // A type missing from the table leaves with false, that is, as not being of entry.
        if (rs.EOF())
            vb::Pasos::Salir();
        letras = vb::Trim(Texto(Campo(rs, QStringLiteral("Letras"))));
    };
    pasos << [&] {
        // Cada letra decide de nuevo; la última deja la respuesta. Ignorar: la letra es emitida.
        for (const QChar letra : letras) {
            bool vacia = false;
            // Each letter has its own sequence, so the handler can pass over one that fails and
            // the loop continues with vacia still false.
            vb::Pasos porLetra(Manejador(QStringLiteral("ComprobanteEntrada")));
            porLetra << [&] {
                const QString x(letra);
                // The letter is empty when its three counters are 0 or less; a single positive one
                // makes it issued. With letters "AB", A at 0, 0, 0 and B at 125, 1, 9999, the
                // result is false, because B comes last.
                vacia = vb::Val(vb::CStr(Campo(rs, x + QStringLiteral("_ULTIMO_NRO")))) <= 0
                        && vb::Val(vb::CStr(Campo(rs, x + QStringLiteral("_NRO_DESDE")))) <= 0
                        && vb::Val(vb::CStr(Campo(rs, x + QStringLiteral("_NRO_HASTA")))) <= 0;
            };
            // When Ejecutar returns false the outer sequence ends too, and resultado keeps the
            // answer of the previous letter.
            if (!porLetra.Ejecutar())
                vb::Pasos::Salir();
            resultado = vacia;
        }
    };
    pasos.Ejecutar();
    Cerrar(rs);
    return resultado;
}

bool Lbc_Asiento::ValidaTCRegistraciones(const QString& Tipo)
{
    bool resultado = false;
    ado::Recordset rs;
    vb::Pasos pasos(Manejador(QStringLiteral("ValidaTCRegistraciones")));
    pasos << [&] {
        // The given type is trimmed but the column is not, and the match follows the server's
        // comparison rules, whereas ValidaSubdiarioTC compares in memory.
        Abrir(QStringLiteral("SELECT TC FROM MA_SUBDIARIOSCOMPROBANTES WHERE TC='") + ComillasSQL(vb::Trim(Tipo))
                  + QStringLiteral("'"),
              rs, ado::adOpenForwardOnly, ado::adLockReadOnly);
    };
    pasos << [&] { resultado = !rs.EOF(); };
    pasos.Ejecutar();
    Cerrar(rs);
    return resultado;
}

namespace {

// Búsqueda de un comprobante registrado; el recordset queda abierto en quien llama.
bool BuscarRegistrado(const QString& rutina, const std::function<QString()>& sentencia, ado::Recordset* lrcsaux)
{
    bool resultado = false;
    ado::Recordset propio;
    // With lrcsaux the search runs on the caller's own recordset, which is not closed here because
    // its rows are still to be read; closing it is up to the caller. Without it, propio lasts as
    // long as this call and just the answer survives.
    ado::Recordset& rs = lrcsaux ? *lrcsaux : propio;
    QString texto;
    vb::Pasos pasos(Manejador(rutina));
    // The statement is built inside a step because NumeroSQL can throw: the error then reaches the
    // handler under the name of the public method. The lambdas capture by reference, which is
    // valid because they run before that method returns.
    pasos << [&] { texto = sentencia(); };
    pasos << [&] { Abrir(texto, rs, ado::adOpenDynamic, ado::adLockOptimistic); };
    pasos << [&] { resultado = !rs.EOF(); };
    pasos.Ejecutar();
    return resultado;
}

// TC and L are trimmed, but Suc and Nro are compared as received, so they must be written as they
// are stored, leading zeros included.
QString Comprobante(const QString& TC, const QString& Suc, const QString& Nro, const QString& L)
{
    return QStringLiteral("TC = '") + ComillasSQL(vb::Trim(TC)) + QStringLiteral("' AND SUCURSAL = '")
           + ComillasSQL(Suc) + QStringLiteral("' AND NUMERO = '") + ComillasSQL(Nro)
           + QStringLiteral("' AND LETRA = '") + ComillasSQL(vb::Trim(L)) + QStringLiteral("'");
}

// The text begins with AND, so it can be added just to a WHERE that already has a condition.
QString DelProveedor(const vb::Variant& Proveedor)
{
    return QStringLiteral(" AND CABCUENTA = '") + ComillasSQL(vb::Trim(vb::CStr(Proveedor))) + QStringLiteral("'");
}

} // namespace

bool Lbc_Asiento::ExisteEnMVAsientos2(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                                      const vb::Variant*, const QString& NroAsiento, const QString& MesOP,
                                      const QString& Periodo, const vb::Variant* Proveedor, ado::Recordset* lrcsaux)
{
    return BuscarRegistrado(
        QStringLiteral("ExisteEnMVAsientos2"),
        [&] {
            // NOLOCK avoids waiting for the locks of other sessions, at the price of possibly
            // seeing rows not yet committed. An entry number that is not numeric raises error 13,
            // and the result is false if the handler ends the sequence.
            const QString inicio = QStringLiteral("SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE ") + Comprobante(TC, Suc, Nro, L)
                                   + QStringLiteral(" AND [NUMERO ASIENTO] = ") + NumeroSQL(vb::Variant(vb::Trim(NroAsiento)));
            // Proveedor also decides whether Periodo takes part. Without it the search uses the
            // month and entry number, and Periodo is not even read, so its content cannot cause an
            // error.
            if (Proveedor)
                return inicio + QStringLiteral(" AND Periodo = ") + NumeroSQL(vb::Variant(Periodo))
                       + QStringLiteral(" AND MES_OPERATIVO = ") + NumeroSQL(vb::Variant(vb::Trim(MesOP)))
                       + QStringLiteral("  AND (ESRESUMEN = 0)") + DelProveedor(*Proveedor);
            return inicio + QStringLiteral("  AND MES_OPERATIVO = ") + NumeroSQL(vb::Variant(vb::Trim(MesOP)))
                   + QStringLiteral(" AND (ESRESUMEN = 0)");
        },
        lrcsaux);
}

bool Lbc_Asiento::ExisteEnMVAsientos(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                                     const vb::Variant* Proveedor, ado::Recordset* lrcsaux)
{
    return BuscarRegistrado(
        QStringLiteral("ExisteEnMVAsientos"),
        [&] {
            // Neither entry, month nor period is restricted here, and summary rows are not
            // excluded, so a match in whichever entry counts. Proveedor narrows it to the rows
            // with that CABCUENTA.
            if (Proveedor)
                return QStringLiteral("SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE ") + Comprobante(TC, Suc, Nro, L)
                       + DelProveedor(*Proveedor);
            return QStringLiteral("SELECT * FROM MV_ASIENTOS  WITH(NOLOCK) WHERE ") + Comprobante(TC, Suc, Nro, L);
        },
        lrcsaux);
}
