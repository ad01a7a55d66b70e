// BusquedaDisponible: columna que se muestra, columna del código, tabla que se lee y condición
// adicional de cada tabla de códigos, por una tabla de reglas que se prueba desde arriba.
#include "codesearch/BusquedaCodigo.h"
#include "codesearch/Interno.h"

#include "platform/ado/Command.h"
#include "platform/ui/CajaTextoVb.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QFrame>
#include <QLineEdit>

#include <functional>
#include <vector>

namespace codesearch {

using interno::Comillas;
using interno::Igual;

namespace {

// "ID" y el nombre desde lo que sigue al prefijo (su primera aparición, sin distinguir
// mayúsculas; el resto con la escritura recibida), sin la "S" final.
QString ClaveDerivada(const QString& TB, const QString& prefijo)
{
    // InStr counts from 1, so pos plus the prefix length is the first character after it.
    // "V_TA_Rubros" with "V_TA_" gives pos 1, the text from character 6, and "IDRubros" before the
    // final S goes.
    const long pos = vb::InStr(1, TB, prefijo, vb::vbTextCompare);
    QString clave = QStringLiteral("ID") + vb::Mid(TB, pos + prefijo.size());
    // Only one S is removed, in either case: "IDRubros" becomes "IDRubro".
    if (clave.endsWith(QLatin1Char('S'), Qt::CaseInsensitive))
        clave.chop(1);
    return clave;
}

// "ID" y el nombre desde su sexto carácter.
QString ClaveDesdeSexto(const QString& TB, bool quitarS)
{
    // Suits prefixes of five characters: "P_TA_Parentesco" gives "IDParentesco". With quitarS
    // false the plural stays, as in "IDFunciones" for P_TA_Funciones.
    QString clave = QStringLiteral("ID") + vb::Mid(TB, 6);
    if (quitarS && clave.endsWith(QLatin1Char('S'), Qt::CaseInsensitive))
        clave.chop(1);
    return clave;
}

// Filtro de teléfonos sin letras y con seis dígitos o más.
const QString& FiltroTelefono()
{
    // The digits are counted by difference: the full length minus the length once 0 to 9 are
    // removed. "341-555123" has 10 characters and leaves 1, so it has 9 digits and passes.
    static const QString f = QStringLiteral(
        "TELEFONO IS NOT NULL AND TELEFONO NOT LIKE '%[a-zA-Z]%' AND "
        "(LEN(TELEFONO) - LEN(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE("
        "TELEFONO,'0',''),'1',''),'2',''),'3',''),'4',''),'5',''),'6',''),'7',''),'8',''),'9',''))) >= 6");
    return f;
}

// Returns a subquery with its alias, so it can stand after FROM where a table name would. Both
// halves must give CODIGO and TELEFONO in that order, and UNION drops the repeated rows. Only the
// voucher half is limited to the account.
QString TablaTelefonos(const QString& cuenta)
{
    // The name follows the phone only if there is one. NULLIF turns a blank name into null,
    // joining with null gives null, and ISNULL changes that to an empty text, so no loose " - "
    // remains.
    return QStringLiteral("(SELECT CODIGO, (TELEFONO + ISNULL(' - ' + NULLIF(LTRIM(RTRIM(RAZON_SOCIAL)), ''), '')) "
                          "AS TELEFONO FROM VT_CLIENTES WHERE ") +
           FiltroTelefono() + QStringLiteral(" ") +
           QStringLiteral("UNION SELECT DISTINCT IDCOMPROBANTE AS CODIGO, (TELEFONO + ISNULL(' - ' + "
                          "NULLIF(LTRIM(RTRIM(NOMBRE)), ''), '')) AS TELEFONO FROM V_MV_CPTE WHERE CUENTA = '") +
           Comillas(vb::Trim(cuenta)) + QStringLiteral("' AND ") + FiltroTelefono() + QStringLiteral(") AS X");
}

// Tablas generales de códigos (prefijo "V_TA_") y sus claves fijas.
const QStringList& ListaA()
{
    // Rule 10 derives the key column from the table name unless it names a fixed one, so a table
    // added here needs a key that follows that pattern or its own case there.
    static const QStringList l = {
        QStringLiteral("V_TA_ORIGEN"),      QStringLiteral("V_TA_DESTINO"),     QStringLiteral("V_TA_CATEGORIA"),
        QStringLiteral("V_TA_CPRA_VTA"),    QStringLiteral("V_TA_MotivoStock"), QStringLiteral("V_TA_Rubros"),
        QStringLiteral("V_TA_TipoArticulo"), QStringLiteral("V_TA_Unidad"),     QStringLiteral("V_TA_Tareas"),
        QStringLiteral("V_TA_Tecnicos"),    QStringLiteral("V_TA_Deposito"),    QStringLiteral("V_TA_MotivoCpra"),
        QStringLiteral("V_TA_MotivoVta"),   QStringLiteral("V_TA_Bancos"),      QStringLiteral("V_TA_Cajas"),
    };
    return l;
}

// Tablas de personal.
const QStringList& ListaB()
{
    // The key comes from ClaveDesdeSexto, which cuts at a fixed position: a name added here must
    // have a prefix of exactly five characters.
    static const QStringList l = {
        QStringLiteral("P_TA_EstadoCivil"),      QStringLiteral("P_TA_Parentesco"),
        QStringLiteral("P_TA_ESTADOPOSTULANTE"), QStringLiteral("P_TA_TITULOs"),
        QStringLiteral("P_TA_IDIOMAS"),          QStringLiteral("P_TA_Areas"),
        QStringLiteral("P_TA_EstadoBusqueda"),   QStringLiteral("P_TA_Grupos"),
        QStringLiteral("P_TA_MotivoEgreso"),     QStringLiteral("P_TA_ObraSocial"),
        QStringLiteral("P_TA_ZONARESIDENCIA"),   QStringLiteral("P_MA_Empresas"),
        QStringLiteral("P_TA_FormasDePago"),     QStringLiteral("P_TA_CentroMedico"),
        QStringLiteral("P_TA_Categorizacion"),   QStringLiteral("P_TA_CONOCIMIENTOS"),
        QStringLiteral("P_TA_NIVELESTUDIO"),
    };
    return l;
}

using Texto = std::function<QString(const QString& TB)>;

// Wraps a constant text as a function that ignores the table name, so fixed and computed columns
// fit the same field of a rule.
Texto Fijo(const char* texto)
{
    return [t = QString::fromLatin1(texto)](const QString&) { return t; };
}

// Compares the whole name without regard to case, so "MA_ARTICULOS" does not also catch
// "V_MA_ARTICULOS".
std::function<bool(const QString&)> Nombres(std::initializer_list<const char*> nombres)
{
    QStringList lista;
    for (const char* n : nombres)
        lista << QString::fromLatin1(n);
    return [lista](const QString& TB) { return lista.contains(TB, Qt::CaseInsensitive); };
}

std::function<bool(const QString&)> Prefijo(const char* prefijo)
{
    return [p = QString::fromLatin1(prefijo)](const QString& TB) { return TB.startsWith(p, Qt::CaseInsensitive); };
}

} // namespace

// Two results come back. The return value is false only when a rule's effect refuses the table,
// which ends the search. With no matching rule, resultado becomes false but the return is true, so
// AplicarCondicion still runs and can accept the table.
bool BusquedaCodigo::AplicarReglas(QString& TB, bool& resultado)
{
    // Efecto de una regla; false: la llamada termina aquí y devuelve false.
    using Efecto = std::function<bool(BusquedaCodigo& c, QString& TB)>;
    // One row of the table: the test decides, the two texts fill the shown column and the code
    // column, and the effect runs last and may change the table.
    struct Regla {
        std::function<bool(const QString&)> prueba;
        Texto mostrar; // nulo: no cambia
        Texto clave;   // nulo: no cambia
        Efecto efecto; // nulo: ninguno
    };
    // Built once and shared by all the controls, so an effect receives its control as a parameter
    // and must not capture one.
    static const std::vector<Regla> reglas = {
        // 1, 2: clientes y proveedores
        {Nombres({"vt_clientes"}), Fijo("Razon_Social"), Fijo("Codigo"), {}},
        {Nombres({"vt_proveedores"}), Fijo("Razon_Social"), Fijo("Codigo"), {}},
        // 3: teléfonos de clientes y de los comprobantes de la cuenta
        {Nombres({"VT_CLIENTES_TEL"}), Fijo("TELEFONO"), Fijo("CODIGO"),
         [](BusquedaCodigo& c, QString& TB) {
             // The subquery replaces the name in the caller's variable as well as in m_tabla, with
             // the account that Cuenta holds at this moment.
             TB = TablaTelefonos(c.Cuenta);
             c.m_tabla = TB;
             return true;
         }},
        // 4: tipos de comprobante
        {Nombres({"V_TA_Cpte", "TA_COMPROBANTES"}), Fijo("Descripcion"), Fijo("Codigo"),
         [](BusquedaCodigo&, QString& TB) {
             TB = QStringLiteral("VT_TA_Cpte");
             return true;
         }},
        {Nombres({"V_TA_PERCEPCION"}), Fijo("DESCRIPCION"), Fijo("IDPERCEPCION"), {}},
        {Nombres({"V_TA_RETENCIONES"}), Fijo("DESCRIPCION"), Fijo("IDRETENCION"), {}},
        {Nombres({"V_TA_UNIDADNEGOCIO"}), Fijo("DESCRIPCION"), Fijo("CODIGO"), {}},
        {Nombres({"V_ta_PoliticaPrecios"}), Fijo("Descripcion"), Fijo("codigo"), {}},
        {Nombres({"V_TA_CATEGORIAARTICULO"}), Fijo("DESCRIPCION"), Fijo("idcategoria"), {}},
        // 10: tablas generales de códigos
        {[](const QString& TB) { return ListaA().contains(TB, Qt::CaseInsensitive); },
         [](const QString& TB) { return Igual(TB, QStringLiteral("V_TA_Tecnicos")) ? QStringLiteral("NOMBRE")
                                                                                 : QStringLiteral("DESCRIPCION"); },
         [](const QString& TB) {
             // These keys do not follow the pattern: derived, V_TA_Cajas would give IDCaja and
             // V_TA_TipoArticulo would give IDTipoArticulo.
             if (Igual(TB, QStringLiteral("V_TA_CPRA_VTA")))
                 return QStringLiteral("IDCOND_CPRA_VTA");
             if (Igual(TB, QStringLiteral("V_TA_TipoArticulo")))
                 return QStringLiteral("IDTIPO");
             if (Igual(TB, QStringLiteral("V_TA_Cajas")))
                 return QStringLiteral("IDCajas");
             return ClaveDerivada(TB, QStringLiteral("V_TA_"));
         },
         {}},
        // 11: tablas de personal
        {[](const QString& TB) { return ListaB().contains(TB, Qt::CaseInsensitive); },
         [](const QString& TB) { return Igual(TB, QStringLiteral("P_MA_Empresas")) ? QStringLiteral("NombreEmpresa")
                                                                                 : QStringLiteral("Descripcion"); },
         [](const QString& TB) { return ClaveDesdeSexto(TB, !Igual(TB, QStringLiteral("P_TA_Areas"))); }, {}},
        {Nombres({"P_SINDICATOS"}), Fijo("Descripcion"), Fijo("IdSindicato"), {}},
        {Nombres({"P_TA_Funciones"}), Fijo("DESCRIPCION"),
         [](const QString& TB) { return ClaveDesdeSexto(TB, false); }, {}},
        // 14
        {Nombres({"TA_Rubros", "TA_TipoArticulo", "TA_MotivoStock", "TA_Deposito", "TA_Categoria"}),
         Fijo("DESCRIPCION"),
         [](const QString& TB) {
             // These names also begin with "TA_", so this rule must stay above the general rule
             // for that prefix, which would give CODIGO as the key.
             return Igual(TB, QStringLiteral("TA_TipoArticulo")) ? QStringLiteral("IDTIPO")
                                                                 : ClaveDerivada(TB, QStringLiteral("TA_"));
         },
         {}},
        {Nombres({"P_MA_Clientes"}), Fijo("RAZON_SOCIAL"), Fijo("IDCLIENTE"), {}},
        {Nombres({"TA_Cpte"}), Fijo("DESCRIPCION"), Fijo("CODIGO"), {}},
        {Nombres({"V_MA_MANTENIMIENTOS"}), Fijo("DESCRIPCION"), Fijo("CODIGO"), {}},
        {Nombres({"V_TA_VENDEDORES"}), Fijo("NOMBRE"), Fijo("idvendedor"), {}},
        // 19: artículos, que un ajuste puede deshabilitar
        {Nombres({"V_MA_ARTICULOS"}), Fijo("DESCRIPCION"),
         [](const QString& TB) { return ClaveDerivada(TB, QStringLiteral("V_MA_")); },
         [](BusquedaCodigo& c, QString&) { return !c.DeshabilitarBCArticulos; }},
        {Nombres({"V_MV_COTIZAR"}), Fijo("COT_OBSERVACIONES"), Fijo("IDARTICULO"), {}},
        {Nombres({"MA_ARTICULOS"}), Fijo("DESCRIPCION"),
         [](const QString& TB) { return ClaveDerivada(TB, QStringLiteral("MA_")); }, {}},
        {Nombres({"MA_MODELOS"}), Fijo("NOMBRE"), Fijo("NOMBRE"), {}},
        {Nombres({"MA_CHOFERES"}), Fijo("APELLIDO"), Fijo("CODIGO"), {}},
        {Nombres({"MA_DESTINATARIOS"}), Fijo("NOMBRE"), Fijo("CODIGO"), {}},
        {Nombres({"MA_VEHICULOS"}), Fijo("PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO"), Fijo("PATENTE"), {}},
        {Nombres({"MV_EJERCICIOS"}), Fijo("DESCRIPCION"), Fijo("PERIODO"), {}},
        {Nombres({"TA_USUARIOS"}), Fijo("NOMBRE"), Fijo("NOMBRE"), {}},
        // 28: prefijo "TA_" (también tras cuatro caracteres, como "FIS_")
        {[](const QString& TB) {
             // The second test reads characters 5 to 7, so "FIS_TA_X" enters. A name starting with
             // "V_TA_" does not enter by its prefix, since its "TA_" begins at character 3.
             return Igual(vb::Left(TB, 3), QStringLiteral("TA_")) || Igual(vb::Mid(TB, 5, 3), QStringLiteral("TA_"));
         },
         Fijo("DESCRIPCION"), Fijo("CODIGO"),
         [](BusquedaCodigo& c, QString& TB) {
             // Dropping the first four characters leaves the real table: "FIS_TA_X" becomes
             // "TA_X".
             if (TB.startsWith(QLatin1String("FIS_"), Qt::CaseInsensitive)) {
                 TB = vb::Mid(TB, 5);
                 c.m_tabla = TB;
             }
             // Comes after the prefix is removed, so "FIS_TA_COMPROBANTES_1" goes through both
             // changes and ends as TA_COMPROBANTES.
             if (Igual(TB, QStringLiteral("TA_COMPROBANTES_1"))) {
                 TB = QStringLiteral("TA_COMPROBANTES");
                 c.m_tabla = TB;
             }
             return true;
         }},
        // 29: prefijo "MA_"
        {Prefijo("MA_"),
         [](const QString& TB) {
             // The first six characters decide: MA_CLI and the others listed show the business
             // name, while MA_CUENTAS shows the description. MA_CONTACTOS also matches here
             // through MA_CON, but AplicarCondicion replaces its columns afterwards.
             static const QStringList razon = {QStringLiteral("MA_PRO"), QStringLiteral("MA_VEN"),
                                               QStringLiteral("MA_TRA"), QStringLiteral("MA_CON"),
                                               QStringLiteral("MA_AGE"), QStringLiteral("MA_CLI")};
             return razon.contains(vb::Left(TB, 6), Qt::CaseInsensitive) ? QStringLiteral("Razon_Social")
                                                                         : QStringLiteral("Descripcion");
         },
         Fijo("Codigo"), {}},
        // 30, 31: sólo algunos nombres de estos prefijos dan columnas
        {Prefijo("[MA"), {}, {},
         [](BusquedaCodigo& c, QString& TB) {
             // Any other name with this prefix keeps the columns already set, because this rule
             // has no column texts of its own.
             if (Igual(vb::Left(TB, 6), QStringLiteral("[MA_CA"))) {
                 c.CampoDescripcion = QStringLiteral("nombre");
                 c.CampoCodigo = QStringLiteral("Codigo");
             }
             return true;
         }},
        {Prefijo("MV_"), {}, {},
         [](BusquedaCodigo& c, QString& TB) {
             if (Igual(vb::Left(TB, 6), QStringLiteral("MV_PRO"))) {
                 c.CampoDescripcion = QStringLiteral("ASUNTO");
                 c.CampoCodigo = QStringLiteral("ID");
             }
             return true;
         }},
        {Nombres({"SERIE", "MPAGO"}), Fijo("Descripcion"), Fijo("CodigoOpcional"),
         [](BusquedaCodigo& c, QString&) {
             c.m_tabla = QStringLiteral("VT_MP_PAGOS");
             return true;
         }},
        {Nombres({"TC"}), Fijo("DESCRIPCION"), Fijo("CODIGO"),
         [](BusquedaCodigo& c, QString& TB) {
             // The new name is not tested against the rules again, so this rule has to give the
             // columns itself.
             TB = QStringLiteral("TA_COMPROBANTES");
             c.m_tabla = TB;
             return true;
         }},
        {Nombres({"V_TA_MOTIVOS"}), Fijo("DESCRIPCION"), Fijo("CODIGO"),
         [](BusquedaCodigo& c, QString& TB) {
             c.m_tabla = TB;
             return true;
         }},
        // 35: fechas
        {Nombres({"FECHA"}), {}, {},
         [](BusquedaCodigo& c, QString&) {
             // BusquedaDisponible hides the calendar before applying the rules; in the opposite
             // order it would vanish as soon as it was shown here.
             c.CargarCalendario();
             return true;
         }},
    };

    // The first rule that matches wins and the rest are not tried, so specific names must stand
    // above the prefixes that would also catch them.
    for (const Regla& regla : reglas) {
        if (!regla.prueba(TB))
            continue;
        // The columns are worked out from the name as received; the copy keeps that name whatever
        // the effect later writes into TB.
        const QString original = TB;
        if (regla.mostrar)
            CampoDescripcion = regla.mostrar(original);
        if (regla.clave)
            CampoCodigo = regla.clave(original);
        return regla.efecto ? regla.efecto(*this, TB) : true;
    }
    // Not a refusal yet: V_TA_FAMILIAS, for example, matches no rule and is accepted in
    // AplicarCondicion.
    resultado = false;
    return true;
}

// Limits customers or suppliers to the salesperson tied to the user. With no user, no row for the
// user or no salesperson in it, the condition stays as it was and nothing is limited.
void BusquedaCodigo::FiltroVendedor()
{
    if (vb::Trim(Util().ValorNoNulo(vb::Variant(Usuario)).toString()).isEmpty())
        return;
    // This runs before the step of BusquedaDisponible that opens the connection, so it has to open
    // it for itself.
    if (!Conectado)
        AbrirConexion();
    ado::Command cmd;
    cmd.ActiveConnection(Conexion);
    cmd.CommandText(QStringLiteral("SELECT * FROM ta_USUARIOS where LTRIM(RTRIM(NOMBRE)) = '") + Comillas(Usuario) +
                    QStringLiteral("'"));
    ado::Recordset rs = cmd.Execute(nullptr, ado::adOptionUnspecified);
    if (rs.BOF())
        return;
    const vb::Variant vendedor = rs.Fields[QStringLiteral("IdVendedor")].Value();
    // A user without a salesperson sees every row that the rest of the condition allows.
    if (vendedor.isNull() || vb::CStr(vendedor).isEmpty())
        return;
    // Added to the condition rather than replacing it. For salesperson 3 the result is "and
    // Dada_De_Baja = 0 and IDVENDEDOR = '3'".
    CondicionBusqueda += QStringLiteral(" and IDVENDEDOR = '") + Comillas(vb::CStr(vendedor)) + QStringLiteral("'");
}

// Runs after the rules and has the last word on table, columns and acceptance. Each condition
// begins with "and", so it can only be used after another condition in a WHERE.
void BusquedaCodigo::AplicarCondicion(const QString& TB, bool& resultado)
{
    // Cleared first, so a table with no condition does not inherit the one from the previous
    // search.
    CondicionBusqueda.clear();
    // Compares m_tabla and not TB, because the rules may have changed one without the other.
    auto es = [this](const char* nombre) { return Igual(m_tabla, QString::fromLatin1(nombre)); };
    if (es("MA_CUENTAS_CAJAYBANCO")) {
        // The received name only selects the condition; the rows come from MA_CUENTAS.
        m_tabla = QStringLiteral("MA_CUENTAS");
        CondicionBusqueda =
            QStringLiteral("and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1");
        resultado = true;
    } else if (es("MA_CUENTAS")) {
        CondicionBusqueda = QStringLiteral(" and Dada_De_Baja = 0 ");
        resultado = true;
    } else if (es("MA_CUENTAS/SOLOIMPUTABLES")) {
        // The part after the slash is not a table name but a mode: it goes away here and stays
        // only as a stricter condition.
        m_tabla = QStringLiteral("MA_CUENTAS");
        CondicionBusqueda = QStringLiteral(
            " and (TIPOVISTA IS NULL OR TIPOVISTA = '') AND (MEDIODEPAGO IS NULL OR MEDIODEPAGO = '' OR "
            "MEDIODEPAGO = 'RI' OR MEDIODEPAGO = 'RG' OR MEDIODEPAGO = 'RB')  AND TITULO = 0 AND Dada_De_Baja = 0 ");
        resultado = true;
    } else if (es("VT_PROVEEDORES") || es("VT_CLIENTES")) {
        // Set before the salesperson filter, which appends to it. Here resultado is left alone
        // because the first two rules already accepted both tables.
        CondicionBusqueda = QStringLiteral("and Dada_De_Baja = 0");
        // Una falla de la consulta del vendedor deja la condición sin él.
        vb::EjecutarSinErrores({[this] { FiltroVendedor(); }});
    } else if (es("V_MA_ARTICULOS") || es("VT_MA_ARTICULOS")) {
        CondicionBusqueda = QStringLiteral("and SUSPENDIDO = 0");
        resultado = true;
    } else if (es("MA_CONTACTOS")) {
        // Replaces the columns that the general "MA_" rule gave, which do not suit this table.
        CampoDescripcion = QStringLiteral("Nombre_y_Apellido");
        CampoCodigo = QStringLiteral("IdContacto");
        resultado = true;
    } else if (es("V_TA_FAMILIAS")) {
        // No rule knows this table, so both its columns and its acceptance come from here.
        CampoDescripcion = QStringLiteral("DESCRIPCION");
        CampoCodigo = QStringLiteral("IDFAMILIA");
        m_tabla = TB;
        resultado = true;
    }
}

// Prepares the control to search in a table and tells whether it can. TB is also an output: a rule
// may put another table name or a subquery in it. The order of the steps matters: the rules set
// the columns, the condition may still change the table, and only then is the right to add rows
// checked.
bool BusquedaCodigo::BusquedaDisponible(QString& TB)
{
    bool resultado = false;
    // Kept apart from resultado because leaving the steps early skips the one that updates the add
    // image; the check after the steps uses it to hide the image.
    bool rechazada = false;
    vb::EjecutarSinErrores({
        [&] { TxtBusqueda->setProperty("Tag", TB); },
        [&] {
            // Leaves before m_tabla is touched, so the table and columns of the previous search
            // remain.
            if (DeshabilitarBCTodos) {
                rechazada = true;
                vb::Pasos::Salir();
            }
        },
        [&] { Calendar->hide(); },
        [&] { m_tabla = vb::Trim(TB); },
        [&] { resultado = true; },
        [&] {
            // A refused table must not reach AplicarCondicion, which could set resultado back to
            // true.
            if (!AplicarReglas(TB, resultado)) {
                rechazada = true;
                resultado = false;
                vb::Pasos::Salir();
            }
        },
        [&] { AplicarCondicion(TB, resultado); },
        [&] {
            // Has to come before the next step, since AltaDisponible queries the user's task over
            // this connection.
            if (!Conectado)
                AbrirConexion();
        },
        [&] {
            // Sólo una comprobación cumplida de una tabla aceptada muestra la imagen de alta:
            // tras una tabla rechazada quedarían columnas de otra.
            imgMas->hide();
            // AltaDisponible also sets the code width, so the image appears only once LargoCodigo
            // belongs to this table.
            if (resultado && AltaDisponible())
                imgMas->show();
        },
        [&] { ui::EstablecerMaxLength(TxtBusqueda, 50); },
        [&] {
            // With no table or no text to search, the box keeps what it has.
            if (m_tabla.isEmpty() || Buscar.isEmpty())
                vb::Pasos::Salir();
        },
        [&] { TxtBusqueda->setText(vb::Trim(Buscar)); },
    });
    // Covers the exits that skipped the image step, where the image of an earlier table could
    // still be showing.
    if (rechazada)
        imgMas->hide();
    return resultado;
}

} // namespace codesearch
