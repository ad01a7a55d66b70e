// Copia del cambio de una fila maestra a las bases del grupo (ActualizaGEmpresas).
#include "articles/save/ModGruposEmp.h"

#include "core/ModConexiones.h"
#include "core/ModConfiguracion.h"
#include "core/ModFunciones.h"
#include "core/ServiciosKit.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/LoginSQL.h"
#include "database/ModAuditoria.h"
#include "platform/ado/Constantes.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"
#include "platform/vb/Regional.h"

#include <QDateTime>
#include <array>
#include <deque>
#include <initializer_list>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Una llamada a ActualizaGEmpresas, con Tabla ya sin "@ADMIN_".
struct Copia
{
    // Holds the name without its "@ADMIN_" prefix, so the statements below can add "@admin_" or
    // "@Admin_" just where they need it.
    QString tabla;
    long operacion = 0;
    // Paired by position with the key columns of ClavesDeTabla: valores[i] is compared with
    // claves[i]. An empty entry means that the key takes no part in the condition; an empty text
    // as a key value has to come as a quoted SQL literal.
    std::array<QString, 6> valores;
    QString condicion;
};

// Mientras corre una copia, las que llegan por los DoEvents esperan su turno aquí.
bool gCopiaEnCurso = false;
// Copies must run one at a time because they share gDBGrupo, which stays connected to the last
// base, and gRsBases, whose current row drives the loop in Copiar. A copy started inside another
// one would move both under it.
std::deque<Copia> gCopiasPendientes;

// Table and column names are compared with this, so "V_MA_Precios_Borrador" and
// "V_MA_PRECIOS_BORRADOR" are the same table. MismoValor also uses it for data, where a change
// from "abc" to "ABC" counts as no change.
bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool EnLista(const QString& nombre, std::initializer_list<const char*> lista)
{
    for (const char* item : lista)
        if (Igual(nombre, QLatin1String(item)))
            return true;
    return false;
}

// Columna de V_TA_TPV que exceptúa a una base de la familia de la tabla. nullptr: la tabla
// no va a ningún punto de venta; "" (TA_CONFIGURACION): va a todos.
const char* ExcepcionDeFamilia(const QString& tabla)
{
    // A table belongs to the first family that lists it. The text returned is used as a column
    // name on each row of V_TA_TPV, so it has to match a column of that table exactly as the list
    // is read in Copiar.
    if (EnLista(tabla, {"V_MA_ARTICULOS", "V_MA_INSUMOS", "S_TA_EQUIV", "V_MA_ARTCATREL"}))
        return "OL_ExceptoArticulos";
    if (EnLista(tabla, {"V_MA_PRECIOS", "V_MA_PRECIOSCAB", "V_MA_Precios_Borrador"}))
        return "OL_ExceptoPrecios";
    if (EnLista(tabla, {"MA_CUENTAS", "VT_CLIENTES", "VT_PROVEEDORES", "MA_CUENTASADIC", "MA_CLAVEPIN"}))
        return "OL_ExceptoCuentas";
    if (EnLista(tabla, {"TA_CCOSTO",          "TA_CONDIVA",         "TA_CUENTASIVA",     "TA_ESTADOS",
                        "TA_MONEDAS",         "TA_PAISES",          "TA_TAREAS",         "TA_TIPODOCUMENTO",
                        "TA_TIPOVEHICULO",    "TA_USUARIOS",        "V_TA_BANCOS",       "V_TA_CAJAS",
                        "V_TA_CATEGORIA",     "V_TA_COLORES",       "V_TA_CPRA_VTA",     "V_TA_CPRA_VTADIAS",
                        "V_TA_DEPOSITO",      "V_TA_FAMILIAS",      "V_TA_INPUT_COMPRAS", "V_TA_INPUT_VENTAS",
                        "V_TA_MOTIVOCPRA",    "V_TA_MOTIVOVTA",     "V_TA_MOTIVOSTOCK",  "V_TA_PERCEPCION",
                        "V_TA_ORIGEN",        "V_TA_RUBROS",        "V_TA_STATUS",       "V_TA_TAREAS",
                        "V_TA_TECNICOS",      "V_TA_UNIDAD",        "V_TA_UNIDADNEGOCIO", "V_TA_VENDEDORES"}))
        return "OL_ExceptoTablas";
    if (Igual(tabla, QStringLiteral("TA_CONFIGURACION")))
        return "";
    return nullptr;
}

// Clase de un valor según el tipo ADO de su columna.
enum class Clase { Numero, Marca, Fecha, Texto };

// Sorts by the column type and not by the value held. A type that is not listed falls into Texto,
// and its value is written as quoted text.
Clase ClaseDeTipo(long tipo)
{
    switch (tipo) {
    case ado::adSmallInt:
    case ado::adInteger:
    case ado::adSingle:
    case ado::adDouble:
    case ado::adCurrency:
    case ado::adDecimal:
    case ado::adTinyInt:
    case ado::adUnsignedTinyInt:
    case ado::adUnsignedSmallInt:
    case ado::adUnsignedInt:
    case ado::adBigInt:
    case ado::adUnsignedBigInt:
    case ado::adNumeric:
    case ado::adVarNumeric:
        return Clase::Numero;
    case ado::adBoolean:
        return Clase::Marca;
    case ado::adDate:
    case ado::adDBDate:
    case ado::adDBTimeStamp:
        return Clase::Fecha;
    default:
        return Clase::Texto;
    }
}

// Un nombre de columna en la sentencia: entre corchetes si no es un identificador simple
// ([DEBE-HABER], [NUMERO ASIENTO]).
QString NombreSQL(const QString& nombre)
{
    // A name that already carries its bracket is returned as it is, so it is not wrapped twice.
    if (nombre.startsWith(QLatin1Char('[')))
        return nombre;
    for (const QChar c : nombre)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return QLatin1Char('[') + nombre + QLatin1Char(']');
    return nombre;
}

// Doubles each inner quote before adding the outer ones, so O'Higgins becomes 'O''Higgins' and the
// literal does not end early. The replacement runs on a temporary copy, which leaves the argument
// unchanged.
QString Entrecomillado(const QString& texto)
{
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Literal de SQL del valor de una columna, que las dos bases leen igual: números con punto
// decimal, marcas 0 o 1, fechas ISO, textos con las comillas dobladas; Null sólo para Null.
QString LiteralDeValor(const vb::Variant& valor, long tipo)
{
    if (valor.isNull())
        return QStringLiteral("Null");
    // Each class converts only a value that really has that form. A numeric or date column whose
    // value does not fit leaves the switch and is written as quoted text, leaving the conversion
    // to the server.
    switch (ClaseDeTipo(tipo)) {
    case Clase::Marca:
        if (valor.type() == vb::vbBoolean)
            return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return vb::TextoABooleano(vb::CStr(valor), vb::Variant(true)) ? QStringLiteral("1") : QStringLiteral("0");
    case Clase::Numero:
        // CStr writes the decimal separator of the regional settings. With a comma, 12,5 becomes
        // 12.5; left as it was, the comma would split the value in two inside the VALUES list.
        if (valor.isNumber())
            return vb::CStr(valor).replace(vb::Regional().separadorDecimal, QLatin1Char('.'));
        break;
    case Clase::Fecha:
        // The quoted T in the pattern is a literal letter, giving for example
        // '2024-03-05T14:30:00'. That form does not depend on the day and month order set on the
        // server. The pattern stops at seconds, so fractions are not written.
        if (valor.isDate())
            return QLatin1Char('\'') + valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))
                   + QLatin1Char('\'');
        break;
    case Clase::Texto:
        break;
    }
    return Entrecomillado(vb::CStr(valor));
}

// Igualdad de la copia: Null igual a "", textos sin distinguir mayúsculas, números y fechas
// por su valor.
bool MismoValor(const vb::Variant& destino, const vb::Variant& origen)
{
    const vb::Variant a = gUtil->ValorNoNulo(destino);
    const vb::Variant b = gUtil->ValorNoNulo(origen);
    // Numbers and booleans are compared as doubles, so a column that is decimal in one base and
    // integer in the other matches when 5 meets 5.0. A number against a text does not enter here
    // and is compared as text at the end.
    if ((a.isNumber() || a.type() == vb::vbBoolean) && (b.isNumber() || b.type() == vb::vbBoolean))
        return a.toDouble() == b.toDouble();
    if (a.isDate() && b.isDate())
        return a.toOleDate() == b.toOleDate();
    return Igual(vb::CStr(a), vb::CStr(b));
}

QString NombreProceso(const QString& servidor, const QString& base)
{
    return vb::App::EXEName() + QLatin1Char('/') + servidor + QLatin1Char('/') + base;
}

// Una base que no recibe el cambio: su caja (tras cerrar la ventana de progreso) y su fila
// en AUX_ERR con la base y la sentencia.
void AnotarFalla(const QString& sentencia, const QString& proceso, long nativo, const QString& descripcion,
                 const QString& texto, int estilo, const QString& titulo)
{
    // The AUX_ERR row is written before the box is shown, so the record does not wait for the
    // operator to answer.
    RegistraAuxErr(sentencia, proceso, std::int32_t(nativo), vb::Variant(descripcion));
    gCartel->CartelCerrar();
    ui::MsgBox(texto, estilo, titulo);
}

// Falla de una actualización o una baja (y de una base que no se pudo abrir).
void FallaActualizacion(const QString& sentencia, long nativo, const QString& descripcion)
{
    // Server and base names are taken from gDBGrupo as it stands now, so this must be called
    // before another base is connected; otherwise the notice would name the wrong one.
    const DB_Dll& grupo = gDBGrupo();
    AnotarFalla(sentencia, NombreProceso(grupo.gServidor, grupo.gDBName), nativo, descripcion,
                descripcion + kCrLf + QStringLiteral("No se pudo actualizar la base de datos ") + grupo.gDBName
                    + QStringLiteral(" Server: ") + grupo.gServidor,
                ui::vbCritical | ui::vbOKOnly, QStringLiteral("Atención"));
}

// Corre la sentencia en gDBGrupo; false (con el primer error) si la base la rechazó.
bool EjecutarEnGrupo(QString sentencia, long& nativo, QString& descripcion)
{
    long registros = 0;
    gDBGrupo->EjecutaConsultaSQL(sentencia, registros);
    // Success is judged by the connection's error collection and not by the number of rows. An
    // UPDATE or DELETE that finds no row therefore counts as done.
    const ado::Errors& errores = gDBGrupo->gCnn->Errors;
    if (errores.Count() == 0)
        return true;
    nativo = errores.Item(0).NativeError();
    descripcion = errores.Item(0).Description();
    return false;
}

// Primer error de la conexión de la base; sin errores, el texto dado.
void PrimerError(const DB_Dll& base, long& nativo, QString& descripcion, const QString& porOmision)
{
    nativo = 0;
    descripcion = porOmision;
    // Both outputs already hold their default values here, so a base that has no connection
    // object, or one without errors, still gives a usable description.
    if (!base.gCnn || base.gCnn->Errors.Count() == 0)
        return;
    nativo = base.gCnn->Errors.Item(0).NativeError();
    descripcion = base.gCnn->Errors.Item(0).Description();
}

bool Abierto(const ado::Recordset& rs)
{
    return rs.State() == ado::adStateOpen;
}

// Texto de una columna de la fila de la lista de bases, sin errores por Null ni por columna.
QString CampoDeLista(ado::Recordset& bases, const char* columna)
{
    try {
        // Used while a failure is being reported, where a second error from a missing column would
        // hide the first one. A column that cannot be read gives an empty text.
        return vb::Trim(vb::CStr(gUtil->ValorNoNulo(bases.Fields[QString::fromLatin1(columna)].Value())));
    } catch (const vb::VbError&) {
        return {};
    }
}

// Writes one change into one base at a time through gDBGrupo. Copiar uses a single object for the
// whole list and then for the group base; Escribir resets the pending flag and the last error on
// each call. Each path must either finish the write or report its failure before clearing
// m_pendiente, because a flag left set is reported at the end of Escribir.
class CopiaEnBase
{
public:
    // Keeps references, not copies. Copiar builds the object while w is still empty and fills it
    // in its first step, and the object sees that text because it refers to the same variable. The
    // copy, the condition and the flag must outlive it.
    CopiaEnBase(const Copia& copia, const QString& w, bool& fin) : m_c(copia), m_w(w), m_fin(fin) {}

    // Escribe el cambio en la base con el permiso dado ("1" en la posición de alta, cambio
    // y baja lo permite).
    void Escribir(QString servidor, QString base, const QString& permiso)
    {
        QString columnas;
        ado::Recordset destino;
        bool existe = false;
        // Hasta que la base recibe el cambio (o su falla queda avisada) la base está pendiente.
        m_pendiente = m_c.operacion >= 1 && m_c.operacion <= 3;
        m_ultimoError.reset();
        vb::Pasos pasos(Manejador());
        pasos << [&] { ConectaBaseGrupo(servidor, base); };
        pasos << [&] {
            // Una base que no quedó abierta no se escribe (la capa la reabriría por su cuenta).
            if (gDBGrupo->gOpenFlag)
                return;
            if (m_pendiente)
                FallaActualizacion(SentenciaDeReferencia(), 0,
                                   QStringLiteral("No hay conexión con la base de datos."));
            m_pendiente = false;
            vb::Pasos::Salir();
        };
        pasos << [&] {
            QString tipos;
            // The columns come from the destination base, so one that exists only in the main base
            // is left out of the INSERT. The list is used only when the row has to be inserted.
            columnas = VerificaCampos(m_c.tabla, gDBGrupo(), QStringLiteral("ID"), QStringLiteral("IMAGEN"),
                                      QStringLiteral("TRANSMISION"), QStringLiteral("RECEPCION"), false, tipos,
                                      QStringLiteral("OBSERVACIONES"));
        };
        pasos << [&] {
            if (m_c.operacion == 3) {
                // The permission is read by position: "110" lets a row be inserted or changed but
                // not deleted. An empty or short text gives no match, and the change is then
                // skipped without a notice, since a base without permission is not a failure.
                if (permiso.mid(2, 1) == QLatin1String("1"))
                    Borrar();
                m_pendiente = false;
                vb::Pasos::Salir();
            }
            if (m_c.operacion != 1 && m_c.operacion != 2)
                vb::Pasos::Salir();
        };
        pasos << [&] {
            // These five tables are looked up in the destination with the "@admin_" prefix and the
            // others by their plain name. The result decides between INSERT and UPDATE, so a row
            // hidden from this read would be taken as missing.
            const bool directa = EnLista(m_c.tabla, {"MA_CUENTAS", "V_TA_DEPOSITO", "MV_ASIENTOS", "V_TA_FAMILIAS",
                                                     "V_TA_CAJAS"});
            const QString sentencia = QStringLiteral("SELECT * FROM ")
                                      + (directa ? QStringLiteral("@admin_") : QString()) + m_c.tabla + m_w;
            gDBGrupo->AbrirRecordset(sentencia, destino, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                                     true);
            if (!Abierto(destino)) {
                // Sin saber si la fila está no se escribe nada en esta base.
                FallaDeLectura(sentencia, gDBGrupo(), QStringLiteral("No se pudo leer la fila en la base."));
                vb::Pasos::Salir();
            }
            // Operations 1 and 2 are treated alike from here on: what counts is whether the row is
            // already in this base. A new row that is already there is updated, and a changed row
            // that is missing is inserted.
            existe = !destino.EOF();
        };
        pasos << [&] {
            if (!existe && permiso.left(1) == QLatin1String("1"))
                Insertar(columnas);
            else if (existe && permiso.mid(1, 1) == QLatin1String("1"))
                Actualizar(destino);
            m_pendiente = false;
        };
        pasos << [&] { gDBGrupo->CierraRecordset(destino); };
        pasos.Ejecutar();
        // Still pending here means that an error left a step before it could clear the flag.
        // Failures already reported have cleared it, so the operator does not get two boxes for
        // the same base.
        if (m_pendiente) {
            // Un error que cortó la escritura de esta base: también se anota y se avisa.
            FallaActualizacion(SentenciaDeReferencia(), m_ultimoError ? m_ultimoError->Number() : 0,
                               m_ultimoError ? m_ultimoError->Description()
                                             : QStringLiteral("No se pudo copiar el cambio."));
            m_pendiente = false;
        }
    }

    // The same handler serves the steps of Escribir and those of Copiar. Any answer other than
    // retry or ignore sets the shared flag, which ends the run over all remaining bases and not
    // just the current one. The lambda captures this, so the object must outlive the steps that
    // use it.
    vb::Pasos::Manejador Manejador()
    {
        return [this](const vb::VbError& error, int) -> int {
            m_ultimoError = error;
            const int respuesta = TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("ActualizaGEmpresas"));
            if (respuesta != vb::Pasos::Reintentar && respuesta != vb::Pasos::Ignorar)
                m_fin = true;
            return respuesta;
        };
    }

    // El último error que pasó por el manejador.
    const std::optional<vb::VbError>& UltimoError() const { return m_ultimoError; }
    // Called before each row of the list and before the group base, so that a failure there is not
    // reported with the error of an earlier base.
    void OlvidarError() { m_ultimoError.reset(); }

private:
    // La sentencia que ubica la fila, para la fila de AUX_ERR de una base que no se escribió.
    QString SentenciaDeReferencia() const
    {
        // This text is only logged, never run from here. For a deletion it matches the statement
        // that Borrar builds.
        return m_c.operacion == 3 ? QStringLiteral("DELETE ") + m_c.tabla + m_w
                                  : QStringLiteral("SELECT * FROM ") + m_c.tabla + m_w;
    }

    // Una lectura que no se pudo hacer deja la base sin el cambio: se anota y se avisa.
    void FallaDeLectura(const QString& sentencia, const DB_Dll& leida, const QString& porOmision)
    {
        // Takes the error from the base that was being read, which may be the main one, while the
        // notice still names the destination, because that is the base left without the change.
        long nativo = 0;
        QString descripcion;
        PrimerError(leida, nativo, descripcion, porOmision);
        FallaActualizacion(sentencia, nativo, descripcion);
        m_pendiente = false;
    }

    // Reads the row from the main base with the destination's column list and builds a single
    // INSERT from it. The names in lista and the literals in valores must keep the same order and
    // number, since the statement pairs them by position.
    void Insertar(const QString& columnas)
    {
        QStringList lista;
        for (const QString& columna : columnas.split(QLatin1Char(',')))
            lista << NombreSQL(columna);
        ado::Recordset origen;
        QString valores;
        // Splitting an empty text still gives one empty name, so the check has to be made on
        // columnas and not on the size of lista.
        if (vb::Trim(columnas).isEmpty()) {
            FallaActualizacion(SentenciaDeReferencia(), 0,
                               QStringLiteral("No se pudieron leer las columnas de ") + m_c.tabla
                                   + QStringLiteral(" en la base."));
            return;
        }
        const QString lectura = QStringLiteral("SELECT ") + lista.join(QLatin1Char(',')) + QStringLiteral(" FROM [")
                                + gDBPrincipal->gDBName + QStringLiteral("].DBO.") + m_c.tabla + m_w;
        gDBPrincipal->AbrirRecordset(lectura, origen, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        if (!Abierto(origen)) {
            FallaDeLectura(lectura, gDBPrincipal(), QStringLiteral("No se pudo leer la fila de la base principal."));
            return;
        }
        const bool hayFila = !origen.EOF();
        while (!origen.EOF()) {
            // Lets pending events run, and one of them may call ActualizaGEmpresas again. That
            // call is queued and returns, so the connection and the recordsets in use here are not
            // disturbed.
            ui::DoEvents();
            valores.clear();
            for (ado::Field& campo : origen.Fields) {
                // IMAGE is read but not copied. The same name is taken out of lista further down;
                // dropping it in only one of the two places would shift every later value into the
                // wrong column.
                if (Igual(campo.Name(), QStringLiteral("IMAGE")))
                    continue;
                // An empty valores marks the first column reliably, because even an empty text
                // yields a two-quote literal and a Null yields the word Null. With A, an empty
                // text and 3 the result is 'A','',3.
                if (!valores.isEmpty())
                    valores += QLatin1Char(',');
                valores += LiteralDeValor(campo.Value(), campo.Type());
            }
            origen.MoveNext();
        }
        gDBPrincipal->CierraRecordset(origen);
        // With no row in the main base there is nothing to insert. This is not treated as a
        // failure, and Escribir clears the pending flag on return.
        if (!hayFila)
            return;

        lista.removeIf([](const QString& columna) { return Igual(columna, QStringLiteral("IMAGE")); });
        const QString sentencia = QStringLiteral("INSERT INTO ") + m_c.tabla + QLatin1Char('(')
                                  + lista.join(QLatin1Char(',')) + QStringLiteral(") ") + QStringLiteral(" VALUES (")
                                  + valores + QLatin1Char(')');
        long nativo = 0;
        QString descripcion;
        if (EjecutarEnGrupo(sentencia, nativo, descripcion))
            return;
        const DB_Dll& grupo = gDBGrupo();
        AnotarFalla(sentencia, NombreProceso(grupo.gServidor, grupo.gDBName), nativo, descripcion,
                    QStringLiteral("Error en base de datos ") + descripcion, ui::vbInformation | ui::vbOKOnly,
                    QStringLiteral("Atencion"));
    }

    // Compares the destination row with the main one column by column and writes only what
    // differs. If nothing differs, no statement is sent. The destination recordset must still be
    // open on its row; Escribir closes it in its next step.
    void Actualizar(ado::Recordset& destino)
    {
        // La fila de la base principal se lee entera, sin las vistas del usuario.
        ado::Recordset origen;
        const QString lectura = QStringLiteral("SELECT * FROM  @Admin_") + m_c.tabla + m_w;
        gDBPrincipal->AbrirRecordset(lectura, origen, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        if (!Abierto(origen)) {
            FallaDeLectura(lectura, gDBPrincipal(), QStringLiteral("No se pudo leer la fila de la base principal."));
            return;
        }
        // A row that is not in the main base leaves the destination row as it is, without a
        // notice.
        if (origen.EOF()) {
            gDBPrincipal->CierraRecordset(origen);
            return;
        }
        QString lista;
        for (ado::Field& campo : destino.Fields) {
            const QString nombre = campo.Name();
            // An update leaves these columns with the values the destination already has, even
            // when the main base differs.
            if (EnLista(nombre, {"ID", "IMAGE", "OBSERVACIONES", "DescripcionAdicional"}))
                continue;
            ado::Field& fuente = origen.Fields[nombre];
            if (MismoValor(campo.Value(), fuente.Value()))
                continue;
            // The literal follows the type of the source column, since the value comes from there.
            // Each assignment ends with a comma between blanks, which is trimmed after the loop.
            lista += NombreSQL(nombre) + QLatin1Char('=') + LiteralDeValor(fuente.Value(), fuente.Type()) + QStringLiteral("  , ");
        }
        gDBPrincipal->CierraRecordset(origen);
        if (lista.isEmpty())
            return;
        // Trimming first leaves the comma as the last character, so chop removes just that. "A=1
        // , B=2  , " becomes "A=1  , B=2  ,", then "A=1  , B=2  ". Without the trim, chop would
        // take a blank and leave the comma before WHERE.
        lista = vb::Trim(lista);
        lista.chop(1);
        const QString sentencia = QStringLiteral("UPDATE ") + m_c.tabla + QStringLiteral(" SET ") + lista + m_w;
        long nativo = 0;
        QString descripcion;
        if (!EjecutarEnGrupo(sentencia, nativo, descripcion))
            FallaActualizacion(sentencia, nativo, descripcion);
    }

    void Borrar()
    {
        // The statement is limited only by m_w. MotivoDeRechazo has to run before this, because an
        // empty condition would delete the whole table.
        const QString sentencia = QStringLiteral("DELETE ") + m_c.tabla + m_w;
        long nativo = 0;
        QString descripcion;
        if (!EjecutarEnGrupo(sentencia, nativo, descripcion))
            FallaActualizacion(sentencia, nativo, descripcion);
    }

    // References to variables of Copiar, valid only while that call runs.
    const Copia& m_c;
    const QString& m_w;
    bool& m_fin;
    bool m_pendiente = false;
    std::optional<vb::VbError> m_ultimoError;
};

// La condición de la fila: Condicion y las columnas clave con sus valores.
QString CondicionDeFila(const Copia& c, const ClavesTabla& claves)
{
    QString w;
    if (!c.condicion.isEmpty())
        w = c.condicion.contains(QStringLiteral("WHERE "), Qt::CaseInsensitive) ? c.condicion
                                                                                 : QStringLiteral(" WHERE ") + c.condicion;
    // The values go into the text as they come, so callers must pass complete SQL literals. With
    // keys K1 and K2, the values 'A' and 3 give " WHERE K1 = 'A' AND K2 = 3". If only the second
    // value is given, it opens the condition itself. ClavesTabla has eight places, but only the
    // first six can receive a value.
    for (int i = 0; i < 6; ++i) {
        if (c.valores[i].isEmpty())
            continue;
        if (w.isEmpty())
            w = (i == 1 ? QStringLiteral(" Where ") : QStringLiteral(" WHERE ")) + claves[i] + QStringLiteral(" = ")
                + c.valores[i];
        else
            w += QStringLiteral(" AND ") + claves[i] + QStringLiteral(" = ") + c.valores[i];
    }
    return w;
}

// Motivo por el que el cambio no puede copiarse sin tocar filas de más ("" si puede).
QString MotivoDeRechazo(const Copia& c, const ClavesTabla& claves, const QString& w)
{
    // Other operations write nothing, so there is nothing to refuse.
    if (c.operacion < 1 || c.operacion > 3)
        return {};
    // A value without a key column would produce a condition with nothing to the left of the
    // equals sign. This happens with a table that ClavesDeTabla does not know, since all its keys
    // are empty.
    for (int i = 0; i < 6; ++i)
        if (!c.valores[i].isEmpty() && claves[i].isEmpty())
            return QStringLiteral("la tabla no tiene columnas clave conocidas.");
    // A condition that holds only the word WHERE and blanks does not identify anything, and
    // neither does a value made of blanks. At least one real condition or value is required, or
    // the statement could reach every row.
    bool identificada = vb::Trim(QString(c.condicion).remove(QStringLiteral("WHERE"), Qt::CaseInsensitive)).size() > 0;
    for (const QString& valor : c.valores)
        identificada = identificada || !vb::Trim(valor).isEmpty();
    if (!identificada)
        return QStringLiteral("la fila no queda identificada.");
    // A deletion is decided without reading the main base, where the row may already be gone.
    if (c.operacion == 3)
        return {};
    ado::Recordset origen;
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM @Admin_") + c.tabla + w, origen, nullptr,
                                 ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    if (!Abierto(origen))
        return QStringLiteral("no se pudo leer la fila de la base principal.");
    const long filas = origen.RecordCount();
    gDBPrincipal->CierraRecordset(origen);
    // Only a count above one is refused. A condition that finds no row goes on, and Insertar and
    // Actualizar then write nothing.
    if (filas > 1)
        return QStringLiteral("la condición encuentra %1 filas.").arg(filas);
    return {};
}

// Una fila de la lista que no se pudo leer o escribir: su base queda sin el cambio.
void FilaSinCambio(const Copia& c, const QString& w, ado::Recordset& bases, const std::optional<vb::VbError>& error)
{
    const QString descripcion = error ? error->Description() : QStringLiteral("No se pudo leer la fila de la base.");
    // The fields are read from the current row of the list, so this must be called before
    // MoveNext.
    const QString nombre = CampoDeLista(bases, "Descripcion");
    const QString base = CampoDeLista(bases, "Dbname");
    AnotarFalla(QStringLiteral("SELECT * FROM ") + c.tabla + w,
                NombreProceso(vb::Trim(ObtieneIP(CampoDeLista(bases, "Server"))), base),
                error ? error->Number() : 0, descripcion,
                descripcion + kCrLf + QStringLiteral("No se pudo actualizar el Punto de ventas ")
                    + (nombre.isEmpty() ? CampoDeLista(bases, "CODIGO") : nombre) + QStringLiteral(" (base ") + base
                    + QStringLiteral(")"),
                ui::vbCritical | ui::vbOKOnly, QStringLiteral("Atención"));
}

// Los ajustes GRP_ que no se pudieron leer: la base del grupo queda sin el cambio.
void GrupoSinCambio(const Copia& c, const LecturaAjustes& lectura, const std::optional<vb::VbError>& error)
{
    // A setting that failed to read is the more precise cause and goes first; then the error seen
    // by the handler, and a general text if there is neither.
    long nativo = lectura.fallo ? lectura.nativo : error ? error->Number() : 0;
    const QString descripcion = lectura.fallo ? lectura.descripcion
                                : error       ? error->Description()
                                              : QStringLiteral("No se pudieron leer los ajustes GRP_.");
    AnotarFalla(QStringLiteral("Cfg ") + (lectura.fallo ? lectura.clave : QStringLiteral("GRP_")),
                vb::App::EXEName() + QStringLiteral("/ActualizaGEmpresas"), nativo, descripcion,
                descripcion + kCrLf
                    + QStringLiteral("No se pudieron leer los ajustes de la base del grupo: la base del grupo no "
                                     "recibió el cambio de ")
                    + c.tabla,
                ui::vbCritical | ui::vbOKOnly, QStringLiteral("Atención"));
}

// Builds and checks the condition, opens the list of bases, writes the change to each point of
// sale whose family is not excepted, and finally to the group base if its settings ask for it. A
// failure in one base is reported and the run goes on to the next, unless the handler sets fin,
// which also leaves out the group base.
void Copiar(const Copia& c)
{
    bool fin = false;
    QString w;
    bool rechazada = false;
    CopiaEnBase copia(c, w, fin);

    vb::Pasos preparacion(copia.Manejador());
    preparacion << [&] {
        w = CondicionDeFila(c, ClavesDeTabla(c.tabla));
        const QString motivo = MotivoDeRechazo(c, ClavesDeTabla(c.tabla), w);
        if (motivo.isEmpty())
            return;
        rechazada = true;
        AnotarFalla(QStringLiteral("SELECT * FROM ") + c.tabla + w,
                    vb::App::EXEName() + QStringLiteral("/ActualizaGEmpresas"), 0, motivo,
                    QStringLiteral("No se copió el cambio de ") + c.tabla + QStringLiteral(" a las bases del grupo: ")
                        + motivo,
                    ui::vbCritical | ui::vbOKOnly, QStringLiteral("Atención"));
        vb::Pasos::Salir();
    };
    const QString listaDeBases =
        QStringLiteral("SELECT * FROM V_TA_TPV  with(nolock)  WHERE INTERNET = 0 AND BAJA = 0 ORDER BY CODIGO ");
    preparacion << [&] {
        gDBPrincipal->AbrirRecordset(listaDeBases, gRsBases(), nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                     -1, true);
    };
    if (!preparacion.Ejecutar() || rechazada || fin)
        return;

    const bool escribe = c.operacion >= 1 && c.operacion <= 3;
    const char* excepcion = ExcepcionDeFamilia(c.tabla);
    ado::Recordset& bases = gRsBases();
    // Reported only if the table goes to the points of sale and the operation writes. The loop
    // below does not start with a closed list, so the run continues with the group base.
    if (escribe && excepcion != nullptr && !Abierto(bases)) {
        // Sin la lista no se sabe qué puntos de venta debían recibir el cambio.
        long nativo = 0;
        QString descripcion;
        PrimerError(gDBPrincipal(), nativo, descripcion, QStringLiteral("No se pudo leer la lista de bases."));
        AnotarFalla(listaDeBases, vb::App::EXEName() + QStringLiteral("/ActualizaGEmpresas"), nativo, descripcion,
                    descripcion + kCrLf + QStringLiteral("No se pudo leer la lista de bases de V_TA_TPV: ningún Punto de ventas recibió el cambio de ")
                        + c.tabla,
                    ui::vbCritical | ui::vbOKOnly, QStringLiteral("Atención"));
    }
    while (!fin && Abierto(bases) && !bases.EOF()) {
        bool saltar = false;
        bool atendida = false; // la base recibió el cambio o su falla quedó avisada
        QString codigo, servidor, base, descripcion;
        vb::Pasos fila(copia.Manejador());
        fila << [&] {
            saltar = excepcion == nullptr;
            if (saltar || !*excepcion)
                return;
            // A Null in the exception column counts as not excepted, so that base receives the
            // change.
            const vb::Variant exceptuada = bases.Fields[QString::fromLatin1(excepcion)].Value();
            saltar = !exceptuada.isNull() && vb::CBool(exceptuada);
        };
        fila << [&] {
            if (saltar)
                return;
            codigo = vb::CStr(bases.Fields[QStringLiteral("CODIGO")].Value());
            servidor = vb::CStr(bases.Fields[QStringLiteral("Server")].Value());
            base = vb::CStr(bases.Fields[QStringLiteral("Dbname")].Value());
            descripcion = vb::CStr(gUtil->ValorNoNulo(bases.Fields[QStringLiteral("Descripcion")].Value()));
            const LoginSQL login = LoginSQLInstalacion(base);
            // The connection call works on copies, which keeps servidor and base as they were read
            // from the list for the write and the notices that follow.
            QString s = servidor, b = base, u = login.usuario, p = login.clave, cod = codigo;
            if (ConexionBaseRemota(s, b, u, p, cod, vb::Variant(QString()))) {
                // The remote connection only proves that the base answers. It is closed at once,
                // and Escribir does the writing through gDBGrupo.
                gDBRemota->gCnn->Close();
                gDBRemota->gOpenFlag = false;
                // Set before Escribir because that method reports its own failures. Set
                // afterwards, an error there could lead to a second notice for the same base.
                atendida = true;
                copia.Escribir(vb::Trim(ObtieneIP(servidor)), base, QStringLiteral("111"));
                return;
            }
            atendida = true;
            const QString aviso = QStringLiteral("No se pudo conectar al Punto de ventas ") + descripcion;
            if (c.operacion >= 1 && c.operacion <= 3)
                RegistraAuxErr(QStringLiteral("SELECT * FROM ") + c.tabla + w,
                               NombreProceso(vb::Trim(ObtieneIP(servidor)), base), 0, vb::Variant(aviso));
            ui::MsgBox(aviso, ui::vbInformation | ui::vbOKOnly, QStringLiteral("Aviso al operador"));
        };
        fila << [&] {
            // Covers a row whose reading step was cut by an error while the steps went on. It
            // comes before MoveNext because the notice reads the current row.
            if (!saltar && !atendida && escribe)
                FilaSinCambio(c, w, bases, copia.UltimoError());
            atendida = true;
            if (!fin)
                bases.MoveNext();
        };
        copia.OlvidarError();
        if (!fila.Ejecutar())
            fin = true;
        // Covers the case where the steps ended before the last one could report the row. If that
        // step did run, atendida is already true and nothing is repeated.
        if (!saltar && !atendida && escribe)
            FilaSinCambio(c, w, bases, copia.UltimoError());
    }
    if (fin)
        return;

    // An operation that writes nothing starts as attended, so a failed read of the settings is not
    // reported for it.
    bool grupoAtendido = !escribe;
    copia.OlvidarError();
    vb::Pasos grupo(copia.Manejador());
    LecturaAjustes lectura;
    grupo << [&] {
        // Cleared on entry because the handler can have the step run again, and a failure noted in
        // the first attempt must not spoil the second.
        lectura = {};
        const bool replica = ReplicaTabla(c.tabla, &lectura);
        QString aux, permiso, servidor, base;
        if (replica) {
            permiso = AjusteGrupo(QStringLiteral("GRP_Tipos"), aux, &lectura);
            servidor = AjusteGrupo(QStringLiteral("GRP_Server"), aux, &lectura);
            base = AjusteGrupo(QStringLiteral("GRP_Base"), aux, &lectura);
        }
        // Con un ajuste sin leer no se sabe si la base del grupo debía recibir el cambio.
        if (lectura.fallo)
            return;
        // Reached only when all the settings needed were read. From here Escribir answers for its
        // own failures, and a table that is not replicated also counts as attended.
        grupoAtendido = true;
        if (replica)
            copia.Escribir(servidor, base, permiso);
    };
    grupo.Ejecutar();
    if (!grupoAtendido)
        GrupoSinCambio(c, lectura, copia.UltimoError());
}

} // namespace

// Queues the change and, unless a copy is already running, works through the queue until it is
// empty. A nested call returns before its change has been written, so its caller cannot count on
// the other bases being up to date.
void ActualizaGEmpresas(QString& Tabla, long Operacion, const QString& Valor1, const QString& Valor2,
                        const QString& Valor3, const QString& Valor4, const QString& Valor5, const QString& Valor6,
                        const QString& Condicion, const QString& /*NoUsado*/, bool /*NoUsado2*/)
{
    // This edits the caller's own variable, and it does so before the queue takes its copy of the
    // name.
    Tabla.remove(QStringLiteral("@ADMIN_"), Qt::CaseInsensitive);
    gCopiasPendientes.push_back({Tabla, Operacion, {Valor1, Valor2, Valor3, Valor4, Valor5, Valor6}, Condicion});
    if (gCopiaEnCurso)
        return;

    struct EnCurso
    {
        EnCurso() { gCopiaEnCurso = true; }
        // The destructor also runs when an exception leaves the loop. It frees the turn, so later
        // calls are not queued forever, and drops the copies still waiting, so they do not run
        // with some later call.
        ~EnCurso()
        {
            gCopiaEnCurso = false;
            gCopiasPendientes.clear();
        }
    } enCurso;
    while (!gCopiasPendientes.empty()) {
        // Copied and removed before it runs, because Copiar can add new entries to the queue.
        // Those are picked up by this same loop in order of arrival.
        const Copia copia = gCopiasPendientes.front();
        gCopiasPendientes.pop_front();
        Copiar(copia);
    }
}
