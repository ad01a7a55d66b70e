// Alta rápida de una fila de la tabla de códigos desde el control: derecho del usuario,
// código siguiente, la fila nueva y las ocho filas de entrada de un motivo de venta o compra.
#include "codesearch/BusquedaCodigo.h"
#include "codesearch/Interno.h"

#include "platform/ado/Command.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"

#include <QLineEdit>
#include <QSet>

namespace codesearch {

using interno::Comillas;
using interno::Igual;

namespace {

// Adds one row to a code table from the text typed in the search box. AltaDisponible checks the
// table and the user's task and sets LargoCodigo, the width that CodigoAlta and imgMas_Click use
// later, so it has to run first. imgMas_Click then refuses a description already present, takes a
// number from NumeroSiguiente, has SentenciaAlta build the INSERT and runs it, moving on with
// NumeroLibre when the key is taken. For a sale or purchase reason, the row and its input rows
// share one transaction. On success the new code replaces the typed text and ObtieneCodigo is
// called.
struct Derecho {
    const char* tabla;
    const char* tarea;
};

// Tablas que admiten el alta rápida y la tarea que debe tener el usuario.
constexpr Derecho kDerechos[] = {
    {"TA_ESTADOS", "D010301"},        {"TA_CCOSTO", "D010301"},         {"TA_CLASIFICACIONES", "D010301"},
    {"TA_TIPOVEHICULO", "D010301"},   {"TA_MARCAVEHICULO", "D010301"},  {"TA_PAISES", "D010301"},
    {"TA_TIPICOS", "D010301"},        {"TA_TIPODOCUMENTO", "D010301"},  {"V_TA_Bancos", "D010301"},
    {"V_Ta_Cajas", "D010301"},        {"V_TA_Categoria", "D010301"},    {"V_TA_Cpra_Vta", "D010301"},
    {"V_TA_DEPOSITO", "D010301"},     {"V_TA_DESTINO", "D010301"},      {"V_TA_MotivoCpra", "D010301"},
    {"V_TA_MotivoStock", "D010301"},  {"V_TA_MotivoVta", "D010301"},    {"V_TA_Origen", "D010301"},
    {"V_TA_Rubros", "D010301"},       {"V_TA_STATUS", "D010301"},       {"V_TA_Tecnicos", "D010301"},
    {"V_TA_TIPOACEITES", "D010301"},  {"V_TA_TipoArticulo", "D010301"}, {"V_TA_Unidad", "D010301"},
    {"V_TA_UnidadNegocio", "D010301"}, {"V_MA_MANTENIMIENTOS", "D010180"}, {"V_TA_VENDEDORES", "D010160"},
};

// Columnas de las filas de entrada que se copian de la fila modelo (después del motivo y CondIva).
const QStringList& ColumnasComunesEntrada()
{
    // AltaFilasEntrada builds both the column names and the copied values from this one list, so a
    // column added here enters both in the same position.
    static const QStringList l = {
        QStringLiteral("Repuestos"),       QStringLiteral("Servicios"),      QStringLiteral("Otros"),
        QStringLiteral("V_DFI_CTAVTA"),    QStringLiteral("V_DFI_IMPINT"),   QStringLiteral("V_DFI_PERCIB"),
        QStringLiteral("V_DFI_PERCIVA"),   QStringLiteral("V_DFI_PERCGAN"),  QStringLiteral("V_DFI_DESCUENTO"),
        QStringLiteral("C_CFI_CTACPRA"),   QStringLiteral("C_CFI_IMPINT"),   QStringLiteral("C_CFI_PERCIB"),
        QStringLiteral("C_CFI_PERCIVA"),   QStringLiteral("C_CFI_PERCGAN"),  QStringLiteral("C_CFI_DESCUENTO"),
        QStringLiteral("PG_DESCUENTO"),    QStringLiteral("PG_RETGAN"),      QStringLiteral("PG_RETIB"),
        QStringLiteral("PG_RETIVA"),       QStringLiteral("PG_ANTICIPOS"),   QStringLiteral("CB_DESCUENTO"),
        QStringLiteral("CB_RETGAN"),       QStringLiteral("CB_RETIB"),       QStringLiteral("CB_RETIVA"),
        QStringLiteral("CB_ANTICIPOS"),
    };
    return l;
}

// A failed statement surfaces as vb::VbError, which imgMas_Click catches. Only the INSERT of the
// new row asks for the affected count; the other callers leave it null.
ado::Recordset Ejecutar(const std::shared_ptr<ado::Connection>& conexion, const QString& sentencia,
                        long* afectados = nullptr)
{
    ado::Command cmd;
    cmd.ActiveConnection(conexion);
    cmd.CommandText(sentencia);
    return cmd.Execute(afectados);
}

} // namespace

// The table must be in kDerechos, the user must be set, and ta_tareas must hold a row joining that
// user with the table's task. Any of these missing gives false.
bool BusquedaCodigo::AltaDisponible()
{
    // Set on each call, so the width of 25 from an earlier table does not stay behind for a table
    // with 4.
    LargoCodigo = 4;
    const Derecho* derecho = nullptr;
    for (const Derecho& d : kDerechos) {
        if (Igual(m_tabla, d.tabla)) {
            derecho = &d;
            break;
        }
    }
    if (!derecho)
        return false;
    // The wider code changes the padding too: CodigoAlta turns 12 into 23 blanks and "12" here,
    // but into 2 blanks and "12" for the other tables.
    if (Igual(m_tabla, "V_MA_MANTENIMIENTOS"))
        LargoCodigo = 25;
    if (vb::Trim(Util().ValorNoNulo(vb::Variant(Usuario)).toString()).isEmpty())
        return false;
    ado::Recordset rs = Ejecutar(Conexion, QStringLiteral("select tarea from ta_tareas where tarea = '") +
                                               QString::fromLatin1(derecho->tarea) +
                                               QStringLiteral("' and usuario = '") + Comillas(Usuario) +
                                               QStringLiteral("'"));
    // Right after opening, BOF is true only when the query gave no rows, so one matching task row
    // is enough.
    return !rs.BOF();
}

// The statement is shown as far as it was built; it is empty when the failure came before
// SentenciaAlta ran.
void BusquedaCodigo::FallaAlta(const QString& sentencia)
{
    ui::MsgBox(QStringLiteral("ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENÚ CORRESPONDIENTE.") + vb::vbCrLf +
                   m_tabla + vb::vbCrLf + sentencia,
               ui::vbOKOnly);
}

// Takes the input row with the lowest reason id as a model and writes eight rows for the new
// reason, one per CondIva value from 1 to 8. It opens no transaction itself and relies on the one
// begun by imgMas_Click.
void BusquedaCodigo::AltaFilasEntrada(const QString& nuevoCodigo)
{
    const bool ventas = Igual(m_tabla, "V_TA_MotivoVta");
    ado::Recordset modelo =
        Ejecutar(Conexion, ventas ? QStringLiteral("SELECT top 1 * FROM V_TA_Input_Ventas order by idMotivoVta asc")
                                  : QStringLiteral("SELECT top 1 * FROM V_TA_Input_compras order by idMotivoCpra asc"));
    // With no model row there is nothing to copy: the reason is still committed, without input
    // rows.
    if (modelo.BOF())
        return;
    // These two must stay first. The loop below copies from the model only from index 2 on,
    // because the reason and CondIva get their own values in each new row.
    QStringList columnas = {ventas ? QStringLiteral("IdMotivoVta") : QStringLiteral("IdMotivoCpra"),
                            QStringLiteral("CondIva")};
    columnas << ColumnasComunesEntrada();
    // Sales and purchases differ in their last columns, so each side adds its own after the common
    // ones.
    if (ventas)
        columnas << QStringLiteral("DFI_IVARI") << QStringLiteral("DFI_IVARNI") << QStringLiteral("COSTO_MERCADERIA")
                 << QStringLiteral("V_DFI_IMPITC");
    else
        columnas << QStringLiteral("CFI_IVARI") << QStringLiteral("CFI_IVARNI") << QStringLiteral("C_CFI_IMPITC")
                 << QStringLiteral("CFI_IVARI1") << QStringLiteral("CFI_IVARI2");

    QStringList nombres;
    QStringList copiados; // valores de la fila modelo, ya entre comillas
    for (int i = 0; i < columnas.size(); ++i) {
        nombres << QStringLiteral("[") + columnas[i] + QStringLiteral("]");
        if (i >= 2) {
            const QString leida = columnas[i] == QLatin1String("Otros") ? QStringLiteral("otros") : columnas[i];
            // The copied values travel as quoted text whatever the column type, and the server
            // converts them on insert.
            copiados << QStringLiteral("'") + Comillas(FieldVal(modelo.Fields[leida].Value()).toString()) +
                            QStringLiteral("'");
        }
    }
    const QString inicio = ventas ? QStringLiteral("INSERT INTO [dbo].[V_TA_Input_Ventas] (")
                                  : QStringLiteral("INSERT INTO V_TA_Input_Compras (");
    QString lote;
    for (int condicion = 1; condicion <= 8; ++condicion) {
        // Right-aligned to four characters, the same shape as a padded code: condition 3 becomes
        // three blanks and "3".
        const QString condIva = vb::RSet(QString::number(condicion), 4);
        // The eight INSERT statements go into one text and reach the server in a single call.
        lote += vb::vbCrLf + inicio + nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES ('") +
                Comillas(nuevoCodigo) + QStringLiteral("','") + condIva + QStringLiteral("',") +
                copiados.join(QLatin1Char(',')) + QStringLiteral(")");
    }
    modelo.Close();
    if (!lote.isEmpty())
        Ejecutar(Conexion, lote);
}

// Looks for SQL Server errors 2627 (unique or primary key constraint) and 2601 (unique index).
// imgMas_Click asks before rolling back, while the failed INSERT is still the last thing the
// connection did.
bool BusquedaCodigo::ClaveDuplicada() const
{
    if (!Conexion)
        return false;
    for (const ado::Error& e : Conexion->Errors) {
        if (e.NativeError() == 2627 || e.NativeError() == 2601)
            return true;
    }
    return false;
}

// Pads on the left with blanks: with a width of 4, 37 becomes two blanks and "37". A longer number
// is returned whole, and imgMas_Click refuses it. NumeroSiguiente depends on the leading blank to
// recognise these codes.
QString BusquedaCodigo::CodigoAlta(long numero) const
{
    QString nuevo = QString::number(numero);
    if (nuevo.size() < LargoCodigo)
        nuevo = vb::Space(LargoCodigo - nuevo.size()) + nuevo;
    return nuevo;
}

// Returns the number itself if it is free, otherwise the next one up that no row uses. It reads
// all codes of the table, so it runs only after a collision.
long BusquedaCodigo::NumeroLibre(long numero)
{
    QSet<QString> usados;
    ado::Recordset rs = Ejecutar(Conexion, QStringLiteral("select ") + CampoCodigo + QStringLiteral(" from ") + m_tabla);
    for (; !rs.EOF(); rs.MoveNext())
        usados.insert(vb::Trim(FieldVal(rs.Fields[CampoCodigo].Value()).toString()).toUpper());
    rs.Close();
    // The codes were trimmed, so padding does not matter. With 1000 and 1001 in use, a start at
    // 1000 gives 1002. The sum is done in double so that it cannot overflow a long before the
    // conversion.
    while (usados.contains(QString::number(numero)))
        numero = vb::CLng(vb::Variant(double(numero) + 1));
    return numero;
}

// The maximum is taken over text, which follows number order because the codes are right-aligned.
// With "   9", "  12" and "0500" the last is left out for starting with 0, the maximum is "  12"
// and the result is 13.
long BusquedaCodigo::NumeroSiguiente()
{
    // El mayor código que empieza con blanco o con 9, más uno.
    ado::Recordset rs = Ejecutar(Conexion, QStringLiteral("select max(") + CampoCodigo + QStringLiteral(") as ") +
                                               CampoCodigo + QStringLiteral(" from ") + m_tabla +
                                               QStringLiteral(" where substring(") + CampoCodigo +
                                               QStringLiteral(",1,1) in (' ','9')"));
    // Stays 1 when no code qualifies: max then returns one row holding null, not an empty result.
    long numero = 1;
    if (!rs.BOF()) {
        const vb::Variant maximo = rs.Fields[CampoCodigo].Value();
        if (!maximo.isNull())
            numero = vb::CLng(vb::Variant(vb::Val(FieldVal(maximo).toString()) + 1));
    }
    // Un código que ya está (tras " 999" viene 1000, que no cuenta para el máximo) sigue con el
    // próximo número libre.
    rs = Ejecutar(Conexion, QStringLiteral("select ") + CampoCodigo + QStringLiteral(" from ") + m_tabla +
                                QStringLiteral(" where LTRIM(RTRIM(") + CampoCodigo + QStringLiteral(")) = '") +
                                QString::number(numero) + QStringLiteral("'"));
    if (!rs.BOF())
        numero = NumeroLibre(numero);
    return numero;
}

// Only builds the text. The plain form fills code and description; two tables need further columns
// and have their own branch.
QString BusquedaCodigo::SentenciaAlta(const QString& nuevo, const QString& descripcion)
{
    if (Igual(m_tabla, "V_TA_Cpra_Vta")) {
        // Fecha en la forma que el servidor lee igual con cualquier idioma.
        return QStringLiteral("INSERT INTO ") + m_tabla + QStringLiteral(" (") + CampoCodigo + QStringLiteral(",") +
               CampoDescripcion +
               QStringLiteral(",CantidadDias,HabilitadoPara,DtoMaximo,FechaHora_Grabacion) VALUES ('") +
               Comillas(nuevo) + QStringLiteral("','") + Comillas(descripcion) + QStringLiteral("',1,'VC',100,") +
               Util().FechaSQL(vb::Date()) + QStringLiteral(")");
    }
    // A maintenance row also carries the account held in Cuenta, trimmed.
    if (Igual(m_tabla, "V_MA_MANTENIMIENTOS")) {
        return QStringLiteral("INSERT INTO ") + m_tabla + QStringLiteral(" (") + CampoCodigo + QStringLiteral(",") +
               CampoDescripcion + QStringLiteral(",CUENTA) VALUES ('") + Comillas(nuevo) + QStringLiteral("','") +
               Comillas(descripcion) + QStringLiteral("','") + Comillas(vb::Trim(Cuenta)) + QStringLiteral("')");
    }
    return QStringLiteral("INSERT INTO ") + m_tabla + QStringLiteral(" (") + CampoCodigo + QStringLiteral(",") +
           CampoDescripcion + QStringLiteral(") VALUES ('") + Comillas(nuevo) + QStringLiteral("','") +
           Comillas(descripcion) + QStringLiteral("')");
}

void BusquedaCodigo::imgMas_Click()
{
    // Otra estación que da de alta a la vez puede tomar el número entre la lectura y el alta:
    // la clave duplicada lleva al próximo número libre, unas pocas veces.
    constexpr int kIntentos = 5;
    // Declared outside the try so that the final catch can show the statement that failed.
    QString sentencia;
    bool enTransaccion = false;
    // Clears the flag before rolling back, so a second call does nothing. An error from the
    // rollback is swallowed so that the user still gets the message about the original failure.
    auto deshacer = [&] {
        if (!enTransaccion)
            return;
        enTransaccion = false;
        try {
            Conexion->RollbackTrans();
        } catch (const vb::VbError&) {
        }
    };
    try {
        const QString texto = vb::Trim(TxtBusqueda->text());
        // La imagen visible es la única puerta del alta.
        if (texto.isEmpty() || vb::Trim(m_tabla).isEmpty() || imgMas->isHidden())
            return;

        // Both sides are compared without outer blanks, so a stored description with padding still
        // counts as present.
        ado::Recordset rs = Ejecutar(Conexion, QStringLiteral("select ") + CampoDescripcion + QStringLiteral(" from ") +
                                                   m_tabla + QStringLiteral(" where LTRIM(RTRIM(") + CampoDescripcion +
                                                   QStringLiteral(")) = '") + Comillas(texto) + QStringLiteral("'"));
        if (!rs.BOF()) {
            ui::MsgBox(QStringLiteral("El detalle ingresado ya existe, seleccionelo de la lista"), ui::vbOKOnly);
            return;
        }
        rs.Close();

        const QString descripcion = Util().QuitarCaracteres(Util().AjustarIzquierda(texto, 50), QStringLiteral(","),
                                                            QStringLiteral("'"));
        // Un motivo nuevo y sus filas de entrada quedan juntos o no quedan.
        const bool motivo = Igual(m_tabla, "V_TA_MotivoVta") || Igual(m_tabla, "V_TA_MotivoCpra");
        long numero = NumeroSiguiente();
        // The loop has no condition of its own: it ends by return or by an exception, and only a
        // duplicate key on tries 1 to 4 goes round again, so at most five INSERTs are sent.
        for (int intento = 1;; ++intento) {
            const QString nuevo = CodigoAlta(numero);
            sentencia = SentenciaAlta(nuevo, descripcion);
            // Un código más ancho que la columna: el servidor lo rechazaría (o lo cortaría).
            if (LargoCodigo > 0 && nuevo.size() > LargoCodigo) {
                // The width is checked before BeginTrans, so there is nothing to undo here. After
                // code 9999 in a table of width 4, the next number is 10000 and ends up here.
                FallaAlta(sentencia);
                return;
            }
            if (motivo) {
                // Begun inside the loop because a retry has already rolled back the transaction of
                // the try before it.
                Conexion->BeginTrans();
                enTransaccion = true;
            }
            long afectados = 0;
            try {
                Ejecutar(Conexion, sentencia, &afectados);
            } catch (const vb::VbError&) {
                if (intento < kIntentos && ClaveDuplicada()) {
                    // The rollback must come before the next round, which begins a new
                    // transaction.
                    deshacer();
                    // Starts one above the number that collided: if 13 was taken and 14 is also in
                    // use, the next try uses 15.
                    numero = NumeroLibre(vb::CLng(vb::Variant(double(numero) + 1)));
                    continue;
                }
                throw;
            }
            // An INSERT that reports no error but no affected row either is treated as a failure.
            if (afectados <= 0) {
                deshacer();
                FallaAlta(sentencia);
                return;
            }
            if (motivo) {
                // Runs before the commit, so an error here reaches the outer catch and takes the
                // reason row away too.
                AltaFilasEntrada(nuevo);
                Conexion->CommitTrans();
                enTransaccion = false;
            }
            // The row is already permanent at this point, so an error from here on does not remove
            // it.
            TxtBusqueda->setText(nuevo);
            ObtieneCodigo(true);
            return;
        }
    } catch (const vb::VbError&) {
        // Rolls back before the message box, so the transaction is not left open while the user
        // reads.
        deshacer();
        FallaAlta(sentencia);
    }
}

} // namespace codesearch
