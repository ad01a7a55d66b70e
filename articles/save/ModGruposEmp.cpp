/*
 * Answers from the settings whether a table is to be replicated to the group database, names the
 * columns that identify its rows, lists its columns with their types, and opens the connection to
 * that database. Keys are searched in three stages where the first match wins: exact names, names
 * from which the key is derived, and finally families by prefix. The settings behind the
 * replication decision pass through AjusteGrupo, which can note the first connection error for the
 * caller. The connection is a shared object, and connecting does not consult the replication
 * decision, so callers combine the two.
 */
#include "articles/save/ModGruposEmp.h"

#include "core/ModConfiguracion.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/LoginSQL.h"
#include "platform/ado/Constantes.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QRegularExpression>
#include <initializer_list>
#include <utility>

namespace {

// A null text and an empty one compare as equal, which lets VerificaCampos receive empty
// exclusions: they match no named column.
bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Removes the mark wherever it appears, not only at the start, in any case: "@admin_MA_CUENTAS"
// gives "MA_CUENTAS". The parameter is a copy, so the caller's text is untouched.
QString SinPrefijoAdmin(QString tabla)
{
    return tabla.remove(QStringLiteral("@ADMIN_"), Qt::CaseInsensitive);
}

// Fills from position 0 and leaves the rest empty. Nothing checks the length, so a list must not
// exceed the capacity of ClavesTabla; the longest ones here, such as MV_ASIENTOS, use eight
// positions.
ClavesTabla Claves(std::initializer_list<const char*> nombres)
{
    ClavesTabla claves;
    int i = 0;
    for (const char* nombre : nombres)
        claves[i++] = QString::fromLatin1(nombre);
    return claves;
}

// The order of the columns is the order in which CamposClaveTabla hands them out as K1 to K8. A
// column name with a blank carries its own brackets, as in [NUMERO ASIENTO].
struct ClaveFija
{
    const char* tabla;
    std::initializer_list<const char*> claves;
};

// Claves fijas: el nombre se compara entero, sin distinguir mayúsculas.
const std::initializer_list<ClaveFija> kClavesFijas = {
    {"V_TA_CategoriaArticulo", {"IdCategoria"}},
    {"s_ta_equiv", {"IDARTICULO", "IDUNIDAD", "IDUNIDAD_EQUIV"}},
    {"V_MA_ARTCATREL", {"IDARTICULO", "IDCATEGORIA"}},
    {"V_TA_INTERODBC", {"Proveedor"}},
    {"AC_VENTASDIARIA", {"UNEGOCIO", "FECHA", "IDARTICULO"}},
    {"AC_VENTASMES", {"UNEGOCIO", "FECHA", "IDARTICULO"}},
    {"ta_cai", {"cuenta", "cai", "vencimiento", "tc", "Sucursal", "Letra"}},
    {"V_TA_Cpte", {"CODIGO", "TALONARIO"}},
    {"V_TA_PERCEPCION", {"IDPERCEPCION"}},
    {"V_TA_RETENCIONES", {"IDRETENCION"}},
    {"V_ta_PoliticaPrecios", {"codigo"}},
    {"V_TA_TarifaFlete", {"IdTarifaFlete"}},
    {"V_TA_UnidadNegocio", {"Codigo"}},
    {"V_TA_FAMILIAS", {"IdFamilia"}},
    {"V_TA_FAMILIAS_USUARIOS", {"GrupoUser", "IdFamilia"}},
    {"P_SINDICATOS", {"IdSindicato"}},
    {"P_MA_Clientes", {"IDCLIENTE"}},
    {"TA_Cpte", {"CODIGO", "DESCRIPCION"}},
    {"MA_MODELOS", {"TIPO_REG", "NOMBRE", "SECUENCIA"}},
    {"MA_CHOFERES", {"CODIGO", "NOMBRES"}},
    {"MA_DESTINATARIOS", {"CODIGO", "NOMBRE"}},
    {"MA_VEHICULOS", {"PATENTE", "MODELO"}},
    {"MA_CONTACTOS_CUENTAS", {"IDCONTACTO", "CUENTA"}},
    {"MA_CONTACTOS", {"IDCONTACTO"}},
    {"MV_EJERCICIOS", {"PERIODO"}},
    {"TA_USUARIOS", {"NOMBRE", "GRUPO"}},
    {"MV_APLICACION",
     {"CUENTA", "TC", "SUCURSAL", "NUMERO", "LETRA", "TCO_ORIGEN", "IDCOMPROBANTE_ORIGEN", "IDCOMPROBANTE_PRINT"}},
    {"MV_ASIENTOS",
     {"CUENTA", "SECUENCIA", "TC", "SUCURSAL", "NUMERO", "LETRA", "[NUMERO ASIENTO]", "MES_OPERATIVO"}},
    {"MV_ASIENTOSCCOSTO",
     {"PERIODO", "MES_OPERATIVO", "[NUMERO ASIENTO]", "CUENTA", "SECUENCIA", "CCOSTO", "TIPO_REG"}},
    {"MA_CUENTASCCOSTO", {"CODIGO", "CCOSTO"}},
    {"MA_CUENTASCCOSTO_UNEG", {"CODIGO", "CCOSTO", "UNEGOCIO"}},
    {"MA_CUENTAS_CCDIST", {"ID"}},
    {"TA_REPORTES", {"NOMBRE"}},
    {"v_ta_input_compras", {"IdMotivoCpra", "CondIva"}},
    {"v_ta_input_ventas", {"IdMotivoVta", "CondIva"}},
    {"v_ta_colores", {"Color"}},
    {"v_ta_ctrl_chequeras", {"idbanco", "Serie", "Talonario"}},
    {"v_ta_cuentascomision", {"id"}},
    {"v_ta_interfaces", {"nombre"}},
    {"V_TA_Interfaces_Detalle", {"INTERFACE", "NOMBRE_CAMPO"}},
    {"V_TA_Interfaces_asignacionCampos", {"INTERFACE", "CAMPO_ORIGEN", "CAMPO_TABLA", "TABLA_ORIGEN", "CAMPO"}},
    {"V_TA_Interfaces_EquiSueldo", {"TIPO", "SECUENCIA"}},
    {"V_TA_Interfaces_Equivalencia", {"INTERFACE", "CAMPO_ORIGEN", "CAMPO"}},
    {"V_TA_INTERFACES_FILTROS", {"NOMBRE_INTERFACE", "CAMPO"}},
    {"v_ta_vendedores", {"idvendedor"}},
    {"v_ta_vendedorescm", {"idvendedor"}},
    {"P_MA_FAMILIAR", {"IDEMPRESA", "LEGAJO", "APELLIDO", "NOMBRE"}},
    {"P_MA_LEGAJOS", {"IDEMPRESA", "LEGAJO"}},
    {"V_MA_INSUMOS", {"IDARTICULO", "IDARTICULOINSUMO"}},
    {"V_MA_PRECIOS", {"IDLISTA", "TipoLista", "IDARTICULO"}},
    {"V_MA_PRECIOSCAB", {"IDLISTA", "TIPOLISTA"}},
    {"V_MV_STATUS", {"TC", "IDCOMPROBANTE", "IDTAREA", "FECHAHORA"}},
    {"V_MV_CPTE", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO"}},
    {"V_MV_CPTE_ELECTRONICOS", {"TC", "IDCOMPROBANTE", "IDREQUERIMIENTO"}},
    {"V_MV_CPTE_OBSERV", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA"}},
    {"V_MV_CPTEACCIONES", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_ACCION", "FECHAHORA", "SYSTEMUSER"}},
    {"V_MV_CPTEDOC", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "DOCUMENTO"}},
    {"V_MV_CPTEENCOMISION", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "IMPORTE"}},
    {"V_MV_CPTEINSUMOS", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "SECUENCIA"}},
    {"V_MV_CPTETAREAS", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "SECUENCIA"}},
    {"V_MV_CPTETERCEROS", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "DETALLE"}},
    {"C_MV_CPTE", {"TC", "IDCOMPROBANTE", "CUENTA"}},
    {"C_MV_CPTE_OBSERV", {"TC", "IDCOMPROBANTE", "CUENTA", "TIPO_OBS"}},
    {"C_MV_CPTEINSUMOS", {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "CANTIDAD"}},
    {"C_MV_CPTETAREAS", {"TC", "IDCOMPROBANTE", "CUENTA", "IDTAREA", "HORAS"}},
    {"P_MV_CTROLHORARIOS", {"IDEMPRESA", "LEGAJO", "FECHAOPERATIVA"}},
    {"P_MV_LIQUIDACIONES", {"EMPRESA", "NRO_LiQ", "LEGAJO", "PRIORIDAD", "CONCEPTO"}},
    {"P_MV_LIQUIDACIONESCAB", {"EMPRESA", "NRO_LiQ", "LEGAJO"}},
    {"V_MV_COMANDA", {"COMANDA", "IDCOMPROBANTE", "IDCOMPROBANTEG"}},
    {"V_MV_PRECIOSHIS", {"FECHAHORA", "IDARTICULO", "USUARIO"}},
    {"V_MV_STOCK", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "IDARTICULO"}},
};

// Claves derivadas del nombre: "ID" + el nombre desde el carácter dado, sin una "s" final
// cuando se pide; las excepciones dan su clave fija.
struct FamiliaDerivada
{
    // Zero-based position where the useful part of the name begins: 5 skips "V_TA_" and 3 skips
    // "TA_".
    qsizetype desde;
    // Drops a single final "s", and only if there is one, so "V_TA_Bancos" gives "IDBanco" and
    // "V_TA_Unidad" gives "IDUnidad".
    bool sinS;
    std::initializer_list<const char*> tablas;
    // A null key does not mean a missing one: it tells the search to derive the key as usual but
    // keep the final "s", so "P_TA_Areas" gives "IDAreas".
    std::initializer_list<std::pair<const char*, const char*>> excepciones;
};

// A table belongs here only if its key follows from its name. One with another key goes in the
// exceptions or in kClavesFijas, which is searched earlier.
const std::initializer_list<FamiliaDerivada> kFamiliasDerivadas = {
    {5, true,
     {"V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos",
      "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros", "V_TA_MotivoStock", "V_TA_CPRA_VTA",
      "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"},
     {{"V_TA_Cajas", "IDCajas"}, {"V_TA_TipoArticulo", "IDTIPO"}, {"V_TA_CPRA_VTA", "IDCOND_CPRA_VTA"}}},
    {5, true,
     {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico", "P_TA_FormasDePago",
      "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial", "P_TA_MotivoEgreso", "P_TA_Grupos",
      "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS", "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE",
      "P_TA_Parentesco", "P_TA_EstadoCivil"},
     {{"P_TA_Areas", nullptr}}},
    {3, true,
     {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"},
     {{"TA_TipoArticulo", "IDTIPO"}}},
    {5, false, {"P_TA_Funciones"}, {}},
    {5, true, {"V_MA_ARTICULOS"}, {}},
    {3, true, {"MA_ARTICULOS"}, {}},
};

// On false, claves is left as it was, and the caller goes on to the prefix families.
bool ClaveDerivada(const QString& tabla, ClavesTabla& claves)
{
    for (const FamiliaDerivada& familia : kFamiliasDerivadas) {
        for (const char* nombre : familia.tablas) {
            if (!Igual(tabla, QString::fromLatin1(nombre)))
                continue;
            bool sinS = familia.sinS;
            for (const auto& [excepcion, clave] : familia.excepciones) {
                if (!Igual(tabla, QString::fromLatin1(excepcion)))
                    continue;
                if (clave) {
                    claves[0] = QString::fromLatin1(clave);
                    return true;
                }
                sinS = false; // conserva su última letra
            }
            // The text is cut from the name as received, so the key copies its case: "v_ta_rubros"
            // gives "IDrubro".
            QString resto = tabla.mid(familia.desde);
            if (sinS && resto.endsWith(QLatin1Char('s'), Qt::CaseInsensitive))
                resto.chop(1);
            claves[0] = QStringLiteral("ID") + resto;
            // The only derived table with a second key column: IDARTICULO plus DESCRIPCION.
            if (Igual(tabla, QStringLiteral("MA_ARTICULOS")))
                claves[1] = QStringLiteral("DESCRIPCION");
            return true;
        }
    }
    return false;
}

struct ClaveNombrada
{
    const char* tabla;
    std::initializer_list<const char*> claves;
};

// On false, claves is untouched, so each caller sets its own default afterwards. The list is built
// for the call and must not be kept beyond it.
bool BuscarEn(const QString& tabla, std::initializer_list<ClaveNombrada> lista, ClavesTabla& claves)
{
    for (const ClaveNombrada& fila : lista) {
        if (Igual(tabla, QString::fromLatin1(fila.tabla))) {
            claves = Claves(fila.claves);
            return true;
        }
    }
    return false;
}

// Familias por prefijo (los tres primeros caracteres).
ClavesTabla ClavesPorPrefijo(const QString& tabla)
{
    ClavesTabla claves;
    // Both prefixes are in upper case to match the constants below. A name shorter than the cut is
    // taken whole and simply matches no family.
    const QString prefijo = tabla.left(3).toUpper();
    const QString seis = tabla.left(6).toUpper();
    if (prefijo == QLatin1String("TA_")) {
        if (!BuscarEn(tabla,
                      {{"ta_configuracion", {"Clave"}},
                       {"ta_cotizacion", {"FECHA_HORA"}},
                       {"ta_config_form", {"Formulario", "Usuario", "TipoObjeto", "Nombre"}},
                       {"TA_CONFIG_IMP_CPTE", {"tc", "letra", "usuario"}},
                       {"TA_LOGOS", {"IDLOGO"}},
                       {"ta_cuentasiva", {"CFI_IVARI"}},
                       {"ta_menu", {"Menu", "Clave"}},
                       {"TA_RANGOS_DATOS_ADIC", {"DESCRIPCION"}},
                       {"TA_TAREAS", {"USUARIO", "SISTEMA", "TAREA"}},
                       {"TA_VISTAS", {"Nombre", "Campo", "TipoVista"}},
                       {"TA_MONEDAS_BILLETE", {"CUENTA", "DENOMINACION"}}},
                      claves))
            claves = Claves({"CODIGO"});
    } else if (prefijo == QLatin1String("MA_")) {
        // The groups by six characters are tested before the exact names, so an entry starting
        // with MA_PRO, MA_CLI or MA_CON would never be reached in the last list of this branch.
        // Exceptions to those groups belong in kClavesFijas, as with MA_CONTACTOS.
        if (seis == QLatin1String("MA_PRO") || seis == QLatin1String("MA_VEN") || seis == QLatin1String("MA_TRA")
            || seis == QLatin1String("MA_AGE"))
            claves = Claves({"Codigo", "Razon_Social"});
        else if (seis == QLatin1String("MA_CLI"))
            claves = Claves({"Codigo", "Codigo_sucursal"});
        else if (seis == QLatin1String("MA_CON"))
            claves = Claves({"id"});
        else if (seis == QLatin1String("MA_CUE")) {
            // Account tables without an entry fall back to CODIGO; MA_CUENTASADIC is one of them.
            if (!BuscarEn(tabla,
                          {{"MA_CUENTAS_USUARIOS", {"GrupoUser", "Cuenta"}},
                           {"MA_CUENTAS", {"codigo"}},
                           {"MA_CUENTASSUC", {"CODIGO", "SUCURSAL"}},
                           {"MA_CUENTAS_AUTOCPTES", {"CUENTA", "SUCURSALCUENTA"}},
                           {"MA_CUENTAS_SALDOS", {"CUENTA", "IDVENDEDOR"}}},
                          claves))
                claves = Claves({"CODIGO"});
        } else if (seis == QLatin1String("MA_EST"))
            claves = Claves({"ID"});
        else if (!BuscarEn(tabla,
                           {{"MA_ClavePIN", {"CUENTA", "MOTIVO", "FECHASOLICITUD"}},
                            {"MA_SUBDIARIOSCOMPROBANTES", {"SUBDIARIO", "TC"}},
                            {"MA_CALENDARIO", {"FECHA"}},
                            {"MA_CASH_CONTROL", {"ID"}},
                            {"MA_CASH-DETALLE", {"ID"}},
                            {"MA_CASH_PROYECTADO", {"ID"}},
                            {"MA_CASH_CTAS_PRINCIPALES", {"ID"}},
                            {"MA_CASH-GRUPO", {"CODIGO_CASH"}}},
                           claves))
            claves = Claves({"Codigo"});
    } else if (prefijo == QLatin1String("[MA")) {
        // For names that arrive in brackets. There is no default: other bracketed names keep all
        // their keys empty.
        if (seis == QLatin1String("[MA_CA"))
            claves = Claves({"Codigo", "nombre"});
    } else if (prefijo == QLatin1String("MV_")) {
        // This family has no default either, so an MV_ table outside these two groups and the
        // fixed list ends up without keys.
        if (seis == QLatin1String("MV_PRO"))
            claves = Claves({"ID", "ASUNTO"});
        else if (seis == QLatin1String("MV_AGE"))
            claves = Claves({"ID"});
    }
    return claves;
}

} // namespace

// ValorAux is handed to Cfg by reference, and callers may take the setting from there instead of
// from the returned text. With a null Lectura the setting is read without tracking errors.
QString AjusteGrupo(const QString& Clave, QString& ValorAux, LecturaAjustes* Lectura)
{
    // Cada lectura limpia los errores de la conexión: los que quedan son de ésta.
    const std::shared_ptr<ado::Connection> cnn = gDBPrincipal->gCnn;
    if (Lectura && cnn)
        cnn->Errors.Clear();
    const QString valor = Cfg(Clave, ValorAux);
    // The connection is fetched again so that errors are looked up on the one in place after the
    // read, even if the read replaced it.
    const std::shared_ptr<ado::Connection> despues = gDBPrincipal->gCnn;
    // Only the first failure is kept; later ones do not overwrite it. The flag is not reset here,
    // so each series of reads needs a Lectura that starts without failure. The value read is
    // returned even when an error is noted.
    if (Lectura && !Lectura->fallo && despues && despues->Errors.Count() > 0) {
        Lectura->fallo = true;
        Lectura->clave = Clave;
        Lectura->nativo = despues->Errors.Item(0).NativeError();
        Lectura->descripcion = despues->Errors.Item(0).Description();
    }
    return valor;
}

bool ReplicaTabla(const QString& Tabla, LecturaAjustes* Lectura)
{
    QString aux;
    const QString deshabilitado = AjusteGrupo(QStringLiteral("GRP_Deshabilitado"), aux, Lectura);
    QString lista;
    // The list of tables is taken from the second argument; the returned text is ignored.
    AjusteGrupo(QStringLiteral("GRP_Tablas"), lista, Lectura);
    // Replication needs an exact "0": a blank setting, "1" or even " 0" disables it. Both settings
    // are read before this exit, so a failure in either is noted in Lectura.
    if (vb::Trim(deshabilitado).isEmpty() || deshabilitado != QLatin1String("0"))
        return false;

    bool respuesta = false;
    if (!vb::Trim(lista).isEmpty()) {
        // The search is for "|NAME|", so that MA_CUENTAS is not found inside MA_CUENTASADIC. The
        // leading bar is added if missing, but the closing one is not: the setting must end in a
        // bar for its last table to count.
        if (!lista.startsWith(QLatin1Char('|')))
            lista.prepend(QLatin1Char('|'));
        const QString buscado = QLatin1Char('|') + SinPrefijoAdmin(Tabla) + QLatin1Char('|');
        if (lista.contains(buscado, Qt::CaseInsensitive))
            respuesta = true;
        // A partial match, so it also covers V_MV_CPTETAREAS or V_MV_CPTE_OBSERV. It applies
        // whenever the list has something in it, even if these tables are not named there.
        if (Tabla.contains(QStringLiteral("V_MV_STATUS"), Qt::CaseInsensitive)
            || Tabla.contains(QStringLiteral("V_MV_CPTE"), Qt::CaseInsensitive))
            respuesta = true;
    }
    // These two are replicated even with an empty list, though still only when GRP_Deshabilitado
    // is "0".
    if (Igual(Tabla, QStringLiteral("ma_contactos_cuentas")) || Igual(Tabla, QStringLiteral("ma_cuentas_servicios")))
        respuesta = true;
    if (!Igual(Tabla, QStringLiteral("MA_CUENTASADIC")) && !Igual(Tabla, QStringLiteral("MA_CUENTAS")))
        return respuesta;

    const QString checks = vb::Trim(AjusteGrupo(QStringLiteral("GRP_CHECKS"), aux, Lectura));
    if (checks.isEmpty())
        return respuesta;
    // Picks the first character when gParametroAdicional is "1" and the third otherwise. With
    // "110" the first case reads 1 and keeps the answer, and the second reads 0 and turns it off.
    // A text too short for the third position gives a null character, which vetoes nothing. This
    // switch can only turn replication off, never on.
    const QChar interruptor = gParametroAdicional == QLatin1String("1") ? checks.at(0)
                              : checks.size() >= 3                      ? checks.at(2)
                                                                        : QChar();
    if (interruptor == QLatin1Char('0'))
        respuesta = false;
    return respuesta;
}

// The order of the stages matters: MA_CONTACTOS gets IDCONTACTO from the fixed list, while its
// prefix alone would give "id". A table that no stage knows returns all its keys empty, and
// callers must allow for that.
ClavesTabla ClavesDeTabla(QString Tabla)
{
    Tabla = SinPrefijoAdmin(Tabla);
    ClavesTabla claves;
    for (const ClaveFija& fila : kClavesFijas) {
        if (Igual(Tabla, QString::fromLatin1(fila.tabla)))
            return Claves(fila.claves);
    }
    if (ClaveDerivada(Tabla, claves))
        return claves;
    return ClavesPorPrefijo(Tabla);
}

// All eight outputs are overwritten. Keys are filled from the front, so the first empty one marks
// the end, and an empty K1 means the table has no known key.
void CamposClaveTabla(const QString& Tabla, QString& K1, QString& K2, QString& K3, QString& K4, QString& K5,
                      QString& K6, QString& K7, QString& K8)
{
    const ClavesTabla claves = ClavesDeTabla(Tabla);
    K1 = claves[0];
    K2 = claves[1];
    K3 = claves[2];
    K4 = claves[3];
    K5 = claves[4];
    K6 = claves[5];
    K7 = claves[6];
    K8 = claves[7];
}

// The returned list and TiposDatos run in parallel: the nth type belongs to the nth column, and
// excluded columns are missing from both. An empty return can mean a failure, an unknown table or
// that every column was excluded. After a failure TiposDatos may hold the types gathered so far,
// so the returned list is the one to test.
QString VerificaCampos(const QString& Tabla, DB_Dll& Base, const QString& Excluir1, const QString& Excluir2,
                       const QString& Excluir3, const QString& Excluir4, bool Corchetes, QString& TiposDatos,
                       const QString& Excluir5)
{
    QString lista;
    ado::Recordset esquema;
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("VerificaCampos"));
    });
    pasos << [&] {
        TiposDatos.clear();
        lista.clear();
    };
    pasos << [&] {
        // 3704 is the ADO error for an operation on a closed object. Throwing it sends a missing
        // connection through the same handler as any other failure of these steps.
        if (!Base.gCnn)
            throw vb::VbError::Estandar(3704);
        // The restrictions are catalog, schema, table and column. The empty ones do not filter, so
        // all columns are returned, from any schema that has a table of this name.
        esquema = Base.gCnn->OpenSchema(ado::adSchemaColumns,
                                        {vb::Variant(Base.gDBName), vb::Variant(), vb::Variant(Tabla), vb::Variant()});
    };
    pasos << [&] {
        // Just after opening, BOF is true only when there are no rows. The return leaves this
        // step, not the whole function.
        if (esquema.BOF())
            return;
        while (!esquema.EOF()) {
            const QString nombre = vb::CStr(esquema.Fields[QStringLiteral("COLUMN_NAME")].Value());
            // The comparison uses the bare name, before any brackets are added, so exclusions must
            // be passed without them.
            const bool excluida = Igual(nombre, Excluir3) || Igual(nombre, Excluir2) || Igual(nombre, Excluir1)
                                  || Igual(nombre, Excluir4) || Igual(nombre, Excluir5);
            if (!excluida) {
                const QString columna = Corchetes ? QLatin1Char('[') + nombre + QLatin1Char(']') : nombre;
                lista = vb::Trim(lista).isEmpty() ? columna : lista + QLatin1Char(',') + columna;
                const QString tipo = vb::CStr(esquema.Fields[QStringLiteral("DATA_TYPE")].Value());
                TiposDatos = TiposDatos.isEmpty() ? tipo : TiposDatos + QLatin1Char(',') + tipo;
            }
            esquema.MoveNext();
        }
    };
    if (!pasos.Ejecutar())
        return QString();
    return lista;
}

// Cuts at the first colon: "SRV:1433" gives "SRV", and a name without a colon comes back whole.
QString ServidorSinPuerto(const QString& Servidor)
{
    const qsizetype dosPuntos = Servidor.indexOf(QLatin1Char(':'));
    return dosPuntos < 0 ? Servidor : Servidor.left(dosPuntos);
}

// Empty arguments are filled from the settings and stay filled for the caller. Servidor keeps its
// port there, while the connection object receives the name without it.
void ConectaBaseGrupo(QString& Servidor, QString& BaseDeDatos)
{
    QString aux;
    if (Servidor.isEmpty())
        Servidor = Cfg(QStringLiteral("GRP_Server"), aux);
    if (BaseDeDatos.isEmpty())
        BaseDeDatos = Cfg(QStringLiteral("GRP_Base"), aux);
    DB_Dll& grupo = gDBGrupo();
    // The previous connection is closed before its data change, even if server and database are
    // the same, so each call opens a new one and drops whatever was using the old one.
    if (grupo.gOpenFlag && grupo.gCnn)
        grupo.gCnn->Close();
    grupo.gOpenFlag = false;
    grupo.gServidor = ServidorSinPuerto(Servidor);
    grupo.gDBName = BaseDeDatos;
    // The login depends on the database name, so it is requested once BaseDeDatos has its final
    // value.
    const LoginSQL login = LoginSQLInstalacion(BaseDeDatos);
    grupo.gUsuario = login.usuario;
    grupo.gUserPassWord = login.clave;
    // The call carries no server, database or user: these come from the fields set above, which
    // must be filled before it. The outcome is not returned to the caller.
    grupo.OpenServerADODB(false, 3, QString(), true, true);
}
