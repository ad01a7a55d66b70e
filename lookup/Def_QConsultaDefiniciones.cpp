// Definiciones de consulta por tabla: columnas de descripción, clave y extra de cada tabla
// de códigos, y la consulta que devuelve el código elegido.
#include "lookup/Def_QConsulta.h"

#include "core/ModGlobal.h"
#include "lookup/ArchivoConsultas.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Cómo sale la columna clave de una regla.
enum class FormaClave {
    Fija,        // el texto de la regla
    DespuesDe,   // "ID" y el nombre después de la primera aparición del texto
    DesdeSexto,  // "ID" y el nombre desde su sexto carácter
};

struct ReglaConsulta
{
    // Nombres iguales al de la tabla; o, con "prefijo", el comienzo del nombre y, si hay, sus
    // primeros seis caracteres posibles.
    QStringList nombres;
    QString prefijo;
    QStringList seis;
    QString descripcion;
    FormaClave forma = FormaClave::Fija;
    QString clave;          // Fija: la columna; DespuesDe: el texto buscado
    bool quitarS = false;   // la clave derivada pierde su S final
    QString extra;
    QString tablaNueva;     // la tabla que se consulta en su lugar
};

ReglaConsulta Tabla(QStringList nombres, QString descripcion, QString clave, QString extra = {})
{
    ReglaConsulta r;
    r.nombres = std::move(nombres);
    r.descripcion = std::move(descripcion);
    r.clave = std::move(clave);
    r.extra = std::move(extra);
    return r;
}

ReglaConsulta Derivada(QStringList nombres, QString descripcion, FormaClave forma, QString despuesDe, bool quitarS,
                       QString extra = {})
{
    ReglaConsulta r;
    r.nombres = std::move(nombres);
    r.descripcion = std::move(descripcion);
    r.forma = forma;
    r.clave = std::move(despuesDe);
    r.quitarS = quitarS;
    r.extra = std::move(extra);
    return r;
}

ReglaConsulta Prefijo(QString prefijo, QStringList seis, QString descripcion, QString clave, QString extra)
{
    ReglaConsulta r;
    r.prefijo = std::move(prefijo);
    r.seis = std::move(seis);
    r.descripcion = std::move(descripcion);
    r.clave = std::move(clave);
    r.extra = std::move(extra);
    return r;
}

const QString V_TA = QStringLiteral("V_TA_");
const QString TA = QStringLiteral("TA_");
const QString V_MA = QStringLiteral("V_MA_");
const QString MA = QStringLiteral("MA_");

// Las reglas en el orden en que se prueban: la primera que coincide decide.
const std::vector<ReglaConsulta>& Reglas()
{
    static const std::vector<ReglaConsulta> reglas = [] {
        std::vector<ReglaConsulta> r;
        r.push_back(Tabla({"vt_proveedores", "vt_clientes"}, "Razon_Social", "Codigo"));
        ReglaConsulta cpte = Tabla({"TA_COMPROBANTES", "V_TA_Cpte"}, "Descripcion", "Codigo");
        cpte.tablaNueva = QStringLiteral("VT_TA_Cpte");
        r.push_back(cpte);
        r.push_back(Tabla({"V_TA_PERCEPCION"}, "DESCRIPCION", "IDPERCEPCION"));
        r.push_back(Tabla({"V_TA_RETENCIONES"}, "DESCRIPCION", "IDRETENCION"));
        r.push_back(Tabla({"V_TA_UNIDADNEGOCIO"}, "DESCRIPCION", "CODIGO"));
        r.push_back(Tabla({"V_ta_PoliticaPrecios"}, "Descripcion", "codigo"));
        r.push_back(Tabla({"V_TA_CATEGORIAARTICULO"}, "DESCRIPCION", "idcategoria"));
        // Primer grupo: "ID" y lo que sigue a "V_TA_", sin la S final.
        r.push_back(Tabla({"V_TA_CPRA_VTA"}, "DESCRIPCION", "IDCOND_CPRA_VTA"));
        r.push_back(Tabla({"V_TA_TipoArticulo"}, "DESCRIPCION", "IDTIPO"));
        r.push_back(Tabla({"V_TA_Cajas"}, "DESCRIPCION", "IDCajas"));
        r.push_back(Derivada({"V_TA_Tecnicos"}, "NOMBRE", FormaClave::DespuesDe, V_TA, true));
        r.push_back(Derivada({"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tareas",
                              "V_TA_Unidad", "V_TA_Rubros", "V_TA_MotivoStock", "V_TA_CATEGORIA", "V_TA_DESTINO",
                              "V_TA_ORIGEN"},
                             "DESCRIPCION", FormaClave::DespuesDe, V_TA, true));
        // Segundo grupo: "ID" y el nombre desde su sexto carácter, sin la S final (salvo P_TA_Areas).
        r.push_back(Derivada({"P_MA_Empresas"}, "NombreEmpresa", FormaClave::DesdeSexto, {}, true));
        r.push_back(Derivada({"P_TA_Areas"}, "Descripcion", FormaClave::DesdeSexto, {}, false));
        r.push_back(Derivada({"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                              "P_TA_FormasDePago", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial", "P_TA_MotivoEgreso",
                              "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_IDIOMAS", "P_TA_TITULOs",
                              "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"},
                             "Descripcion", FormaClave::DesdeSexto, {}, true));
        r.push_back(Tabla({"P_SINDICATOS"}, "Descripcion", "IdSindicato"));
        r.push_back(Derivada({"P_TA_Funciones"}, "DESCRIPCION", FormaClave::DesdeSexto, {}, false));
        // Tercer grupo: "ID" y lo que sigue a "TA_", sin la S final.
        r.push_back(Tabla({"TA_TipoArticulo"}, "DESCRIPCION", "IDTIPO"));
        r.push_back(Derivada({"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_Rubros"}, "DESCRIPCION",
                             FormaClave::DespuesDe, TA, true));
        r.push_back(Tabla({"P_MA_Clientes"}, "RAZON_SOCIAL", "IDCLIENTE"));
        r.push_back(Tabla({"TA_Cpte"}, "DESCRIPCION", "CODIGO", "DESCRIPCION"));
        r.push_back(Tabla({"V_TA_VENDEDORES"}, "NOMBRE", "idvendedor", "NOMBRE"));
        r.push_back(Derivada({"V_MA_ARTICULOS"}, "DESCRIPCION", FormaClave::DespuesDe, V_MA, true, "DESCRIPCION"));
        r.push_back(Tabla({"V_MV_COTIZAR"}, "COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES"));
        r.push_back(Derivada({"MA_ARTICULOS"}, "DESCRIPCION", FormaClave::DespuesDe, MA, true, "DESCRIPCION"));
        r.push_back(Tabla({"MA_MODELOS"}, "NOMBRE", "NOMBRE", "NOMBRE"));
        r.push_back(Tabla({"MA_CHOFERES"}, "APELLIDO, NOMBRES", "CODIGO", "NOMBRES"));
        r.push_back(Tabla({"MA_DESTINATARIOS"}, "NOMBRE", "CODIGO", "NOMBRE"));
        r.push_back(Tabla({"MA_VEHICULOS"}, "PATENTE,TIPO_VEHICULO,MODELO,TIPO", "PATENTE", "MODELO"));
        r.push_back(Tabla({"MV_EJERCICIOS"}, "DESCRIPCION", "PERIODO", "DESCRIPCION"));
        r.push_back(Tabla({"TA_USUARIOS"}, "NOMBRE", "NOMBRE"));
        // Por el comienzo del nombre.
        r.push_back(Prefijo("TA_", {}, "DESCRIPCION", "CODIGO", "DESCRIPCION"));
        r.push_back(Prefijo("MA_", {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"}, "Razon_Social", "Codigo",
                            "Razon_Social"));
        r.push_back(Prefijo("MA_", {"MA_CLI"}, "Razon_Social", "Codigo", "Codigo_sucursal"));
        r.push_back(Prefijo("MA_", {}, "Descripcion", "Codigo", "Descripcion"));
        r.push_back(Prefijo("[MA", {"[MA_CA"}, "nombre", "Codigo", "nombre"));
        r.push_back(Prefijo("MV_", {"MV_PRO"}, "ASUNTO", "ID", "ASUNTO"));
        return r;
    }();
    return reglas;
}

bool Coincide(const ReglaConsulta& regla, const QString& tabla)
{
    if (regla.prefijo.isEmpty())
        return regla.nombres.contains(tabla, Qt::CaseInsensitive);
    if (!tabla.startsWith(regla.prefijo, Qt::CaseInsensitive))
        return false;
    return regla.seis.isEmpty() || regla.seis.contains(tabla.left(6), Qt::CaseInsensitive);
}

// La clave de la regla; una derivada conserva la grafía del nombre que dio quien llama.
QString ClaveDeRegla(const ReglaConsulta& regla, const QString& tabla)
{
    QString clave;
    switch (regla.forma) {
    case FormaClave::Fija:
        return regla.clave;
    case FormaClave::DespuesDe: {
        const qsizetype desde = tabla.indexOf(regla.clave, 0, Qt::CaseInsensitive);
        clave = QStringLiteral("ID") + tabla.mid(desde + regla.clave.size());
        break;
    }
    case FormaClave::DesdeSexto:
        clave = QStringLiteral("ID") + tabla.mid(5);
        break;
    }
    if (regla.quitarS && clave.endsWith(QLatin1Char('S'), Qt::CaseInsensitive))
        clave.chop(1);
    return clave;
}

// La primera columna de "SELECT TOP n columnas FROM ..."; vacía si son todas ("*").
QString PrimeraColumna(const QString& sentencia)
{
    static const QRegularExpression re(QStringLiteral("^\\s*SELECT\\s+TOP\\s+\\d+\\s+(.*?)\\s+FROM\\s"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(sentencia);
    if (!m.hasMatch())
        return {};
    const QString primera = vb::Trim(m.captured(1).section(QLatin1Char(','), 0, 0));
    return primera == QLatin1String("*") ? QString() : primera;
}

// Sin columna clave la consulta se arma desde la tabla: el objeto de consultas elige sus
// columnas y se devuelve la primera (o su columna de búsqueda cuando muestra todas).
// false: el armado terminó con su aviso y no hay consulta.
bool ColumnaDevueltaDeTabla(const QString& tabla, const QString& where, QString& columna)
{
    QString busqueda;
    QString condicion = where;
    QString sentencia;
    if (!gClsCons->ArmarSentencia(tabla, busqueda, condicion, QString(), sentencia))
        return false;
    columna = PrimeraColumna(sentencia);
    if (columna.isEmpty())
        columna = vb::Trim(busqueda);
    return true;
}

const QString kSeccionConsultas = QStringLiteral("Consultas");
const QString kClaveProgramas = QStringLiteral("ProgramasSinDefiniciones");
const QString kProgramasPorOmision = QStringLiteral("RXVENTAS,RXCOMPRAS,RXSTOCK");

} // namespace

QString ReglaDefinicionConsulta(QString& NombreTabla, QString& CampoDescripcion, QString& CampoClave,
                                QString& CampoExtra)
{
    for (const ReglaConsulta& regla : Reglas()) {
        if (!Coincide(regla, NombreTabla))
            continue;
        CampoDescripcion = regla.descripcion;
        CampoClave = ClaveDeRegla(regla, NombreTabla);
        CampoExtra = regla.extra;
        if (!regla.tablaNueva.isEmpty())
            NombreTabla = regla.tablaNueva;
        break;
    }
    if (NombreTabla.compare(QLatin1String("ta_codigospostales"), Qt::CaseInsensitive) == 0) {
        CampoDescripcion = QStringLiteral("LOCALIDAD");
        CampoClave = QStringLiteral("cp");
        CampoExtra = QStringLiteral("LOCALIDAD");
    }
    return NombreTabla;
}

QStringList ProgramasSinDefiniciones()
{
    const QString lista = gIni->LeerClaveIni(vb::RutaIniPrograma(), kSeccionConsultas, kClaveProgramas,
                                             vb::Variant(kProgramasPorOmision));
    QStringList programas;
    for (const QString& p : lista.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!vb::Trim(p).isEmpty())
            programas << vb::Trim(p);
    return programas;
}

bool UsaDefinicionesConsulta()
{
    const QString ruta = gUtil->CarpetaConBarra(vb::App::Path()) + QStringLiteral("consultas.cvx");
    if (!QFileInfo(vb::ResolverRutaSinMayusculas(ruta)).isFile())
        return false;
    QString programa = vb::App::EXEName();
    const qsizetype punto = programa.lastIndexOf(QLatin1Char('.'));
    if (punto > 0)
        programa.truncate(punto);
    return !ProgramasSinDefiniciones().contains(programa, Qt::CaseInsensitive);
}

void DefinicionConsulta(QString& NombreTabla, QString& CampoDescripcion, QString& CampoClave, QString& CampoExtra,
                        bool ConsultarSiempre, const QString& TextoWhere)
{
    ReglaDefinicionConsulta(NombreTabla, CampoDescripcion, CampoClave, CampoExtra);

    QString clave;
    QString busqueda;
    QString where;
    QString opcional;
    QString defecto;
    bool arbol = false;
    Lib_ClsCons3& consultas = gClsCons();

    if (UsaDefinicionesConsulta()) {
        if (NombreTabla.compare(QLatin1String("VT_CLIENTES"), Qt::CaseInsensitive) == 0 ||
            NombreTabla.compare(QLatin1String("VT_PROVEEDORES"), Qt::CaseInsensitive) == 0)
            CampoClave = QStringLiteral("CODIGO");
        QString devuelta = CampoClave;
        if (vb::Trim(CampoClave).isEmpty()) {
            // Sin regla no hay columnas: la consulta se arma desde la tabla.
            if (!ColumnaDevueltaDeTabla(NombreTabla, TextoWhere, devuelta)) {
                CampoClave.clear();
                CampoExtra.clear();
                return;
            }
        } else {
            opcional = QStringLiteral("select ") + CampoDescripcion + QLatin1Char(',') + CampoClave +
                       QStringLiteral(" from ") + NombreTabla + QLatin1Char(' ') + TextoWhere;
        }
        consultas.CampoDevuelto = devuelta;
        if (!CampoExtra.isEmpty())
            consultas.CmpsDevueltos->Add(vb::Variant(CampoExtra));
        std::shared_ptr<vb::Collection> devueltos = consultas.CmpsDevueltos;
        where = TextoWhere;
        consultas.ConsultaSearch(NombreTabla, devueltos, clave, busqueda, where, opcional, arbol, defecto);
        const QString valor = vb::CStr(consultas.ValorDevuelto);
        if (!valor.isEmpty()) {
            CampoClave = valor;
            if (consultas.Valores && consultas.Valores->Count() > 0)
                CampoExtra = vb::CStr(consultas.Valores->Item(vb::Variant(1)));
        } else {
            CampoClave.clear();
            CampoExtra.clear();
        }
        return;
    }

    if (!ConsultarSiempre)
        return;

    if (vb::Trim(CampoDescripcion).isEmpty())
        CampoDescripcion = QStringLiteral(" * ");
    QString sql;
    QString devuelta = CampoClave;
    if (vb::Trim(CampoClave).isEmpty()) {
        // Sin columna clave, "select  * , from T" no corre: se consulta la tabla misma.
        if (!ColumnaDevueltaDeTabla(NombreTabla, TextoWhere, devuelta)) {
            CampoClave.clear();
            return;
        }
        sql = NombreTabla;
        where = TextoWhere;
    } else {
        sql = QStringLiteral("select ") + CampoDescripcion + QLatin1Char(',') + CampoClave + QStringLiteral(" from ") +
              NombreTabla + QLatin1Char(' ') + TextoWhere;
    }
    consultas.CampoDevuelto = devuelta;
    std::shared_ptr<vb::Collection> ninguna;
    consultas.ConsultaSearch(sql, ninguna, clave, busqueda, where, opcional, arbol, defecto);
    const QString valor = vb::CStr(consultas.ValorDevuelto);
    CampoClave = valor.isEmpty() ? QString() : valor;
}
