// Pruebas de la base de demostración: construcción, esquema, tipos declarados, datos sembrados
// y consultas guardadas.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QCoreApplication>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "demo/BaseDemo.h"
#include "demo/BaseTemporal.h"

namespace {

using Fila = QStringList;

// Conexión de solo lectura para revisar un archivo construido.
class Conexion {
public:
    explicit Conexion(const QString& ruta)
    {
        if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error_ = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~Conexion() { sqlite3_close(db_); }
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    bool Abierta() const { return db_ != nullptr; }
    QString Error() const { return error_; }
    sqlite3* Db() const { return db_; }

    // Filas de una consulta, cada valor como texto ("<NULL>" para Null). False si falla.
    bool Consultar(const QString& sql, std::vector<Fila>* filas, const QStringList& parametros = {})
    {
        filas->clear();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            error_ = QString::fromUtf8(sqlite3_errmsg(db_));
            return false;
        }
        for (int i = 0; i < parametros.size(); ++i) {
            const QByteArray valor = parametros.at(i).toUtf8();
            sqlite3_bind_text(st, i + 1, valor.constData(), valor.size(), SQLITE_TRANSIENT);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Fila fila;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_NULL)
                    fila << QStringLiteral("<NULL>");
                else
                    fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            }
            filas->push_back(fila);
        }
        if (rc != SQLITE_DONE)
            error_ = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    // Primer valor de la primera fila, o "<SIN FILAS>".
    QString Valor(const QString& sql, const QStringList& parametros = {})
    {
        std::vector<Fila> filas;
        if (!Consultar(sql, &filas, parametros))
            return QStringLiteral("<ERROR> ") + error_;
        if (filas.empty() || filas.front().isEmpty())
            return QStringLiteral("<SIN FILAS>");
        return filas.front().front();
    }

private:
    sqlite3* db_ = nullptr;
    QString error_;
};

// Contenido lógico de una base: esquema y todas las filas de todas las tablas, en orden.
QString Volcado(const QString& ruta)
{
    Conexion cx(ruta);
    if (!cx.Abierta())
        return QStringLiteral("<ERROR> ") + cx.Error();
    QString texto;
    std::vector<Fila> objetos;
    cx.Consultar(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"), &objetos);
    for (const Fila& o : objetos) {
        texto += o.join(QLatin1Char('|')) + QLatin1Char('\n');
        if (o.at(0) != QLatin1String("table"))
            continue;
        std::vector<Fila> filas;
        cx.Consultar(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(o.at(1)), &filas);
        for (const Fila& f : filas)
            texto += f.join(QLatin1Char('\x1f')) + QLatin1Char('\n');
    }
    return texto;
}

QByteArray Huella(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(archivo.readAll(), QCryptographicHash::Sha256);
}

// Adaptación mínima de un guion guardado para correrlo aquí: parámetros sin valor (las líneas con
// "<P>" desaparecen, como hace el motor con un valor en blanco), sin "with(nolock)" y con
// "TOP n" pasado a LIMIT.
QString AdaptarGuion(QString sql)
{
    QStringList lineas = sql.split(QStringLiteral("\r\n"));
    lineas.erase(std::remove_if(lineas.begin(), lineas.end(),
                                [](const QString& l) { return l.contains(QStringLiteral("<P>"), Qt::CaseInsensitive); }),
                 lineas.end());
    sql = lineas.join(QLatin1Char('\n'));
    sql.remove(QRegularExpression(QStringLiteral("with\\s*\\(\\s*nolock\\s*\\)"),
                                  QRegularExpression::CaseInsensitiveOption));
    const QRegularExpression top(QStringLiteral("\\bTOP\\s+(\\d+)\\s"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(sql);
    if (m.hasMatch()) {
        const QString n = m.captured(1);
        sql.replace(m.capturedStart(), m.capturedLength(), QString());
        sql += QStringLiteral(" LIMIT ") + n;
    }
    return sql;
}

// Marcadores con nombre de un guion (palabra antes del "<P>"), en orden.
int ContarParametros(const QString& sql)
{
    int cuenta = 0;
    const QRegularExpression marcador(QStringLiteral("[A-Za-z0-9_]+\\W*<P>"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& linea : sql.split(QStringLiteral("\r\n"))) {
        auto it = marcador.globalMatch(linea);
        while (it.hasNext()) {
            it.next();
            ++cuenta;
        }
    }
    return cuenta;
}

class BaseDemoPrueba : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base_ = std::make_unique<demo::BaseTemporal>();
    }
    static void TearDownTestSuite() { base_.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(base_->Valida()) << base_->Error().toStdString();
        cx_ = std::make_unique<Conexion>(base_->RutaPrincipal());
        ASSERT_TRUE(cx_->Abierta()) << cx_->Error().toStdString();
    }

    static std::unique_ptr<demo::BaseTemporal> base_;
    std::unique_ptr<Conexion> cx_;
};

std::unique_ptr<demo::BaseTemporal> BaseDemoPrueba::base_;

enum Clase { kTabla, kVista };
struct Objeto {
    const char* nombre;
    Clase clase;
};

// Tablas y vistas que el sistema lee o escribe, con la grafía de los documentos.
const Objeto kObjetos[] = {
    // ajustes, usuarios, menú, registros
    {"TA_CONFIGURACION", kTabla}, {"TA_USUARIOS", kTabla}, {"ta_USUARIOS", kTabla}, {"TA_MENU", kTabla},
    {"TA_TAREAS", kTabla}, {"Control_Acceso", kTabla}, {"V_MV_CPTEACCIONES", kTabla}, {"AUX_ERR", kTabla},
    {"TA_CONFIG_FORM", kTabla}, {"TA_CONFIG_IMP_CPTE", kTabla}, {"TA_REPORTES", kTabla}, {"TA_LOGOS", kTabla},
    {"V_TA_TPV", kTabla}, {"v_ta_unidadNegocio", kTabla}, {"V_TA_UNIDADNEGOCIO", kTabla},
    // banco de consultas
    {"V_TA_SCRIPT", kTabla}, {"V_TA_SCRIPT_CFG", kTabla}, {"TA_RANGOS_DATOS_ADIC", kTabla}, {"TA_VISTAS", kTabla},
    {"MA_CASH-DETALLE", kTabla},
    // tablas de códigos
    {"V_TA_CAJAS", kTabla}, {"V_Ta_Cajas", kTabla}, {"TA_CAJAS", kTabla}, {"V_TA_DEPOSITO", kTabla},
    {"V_TA_FAMILIAS", kTabla}, {"V_TA_FAMILIAS_USUARIOS", kTabla}, {"v_ta_rubros", kTabla},
    {"V_TA_TipoArticulo", kTabla}, {"v_ta_unidad", kTabla}, {"V_TA_CategoriaArticulo", kTabla},
    {"V_TA_COLORES", kTabla}, {"V_TA_BANCOS", kTabla}, {"V_TA_CATEGORIA", kTabla}, {"V_TA_CPRA_VTA", kTabla},
    {"V_TA_CPRA_VTADIAS", kTabla}, {"V_TA_DESTINO", kTabla}, {"V_TA_ORIGEN", kTabla}, {"V_TA_MotivoCpra", kTabla},
    {"V_TA_MotivoVta", kTabla}, {"V_TA_MotivoStock", kTabla}, {"V_TA_MOTIVOS", kTabla}, {"V_TA_PERCEPCION", kTabla},
    {"V_TA_RETENCIONES", kTabla}, {"V_TA_STATUS", kTabla}, {"V_TA_Tareas", kTabla}, {"V_TA_Tecnicos", kTabla},
    {"V_TA_TIPOACEITES", kTabla}, {"V_TA_VENDEDORES", kTabla}, {"V_TA_VENDEDORESCM", kTabla},
    {"V_ta_PoliticaPrecios", kTabla}, {"V_TA_TarifaFlete", kTabla}, {"V_TA_INTERODBC", kTabla},
    {"V_TA_CTRL_CHEQUERAS", kTabla}, {"V_TA_CUENTASCOMISION", kTabla}, {"V_TA_INTERFACES", kTabla},
    {"V_TA_Interfaces_Detalle", kTabla}, {"V_TA_Interfaces_asignacionCampos", kTabla},
    {"V_TA_Interfaces_EquiSueldo", kTabla}, {"V_TA_Interfaces_Equivalencia", kTabla},
    {"V_TA_INTERFACES_FILTROS", kTabla}, {"V_TA_Input_Ventas", kTabla}, {"V_TA_Input_Compras", kTabla},
    {"TA_CCOSTO", kTabla}, {"TA_CONDIVA", kTabla}, {"TA_ESTADOS", kTabla}, {"TA_MONEDAS", kTabla},
    {"TA_PAISES", kTabla}, {"TA_TIPODOCUMENTO", kTabla}, {"TA_TIPOVEHICULO", kTabla}, {"TA_CLASIFICACIONES", kTabla},
    {"TA_MARCAVEHICULO", kTabla}, {"TA_TIPICOS", kTabla}, {"TA_CUENTASIVA", kTabla}, {"TA_Rubros", kTabla},
    {"TA_TipoArticulo", kTabla}, {"TA_MotivoStock", kTabla}, {"TA_Deposito", kTabla}, {"TA_Categoria", kTabla},
    {"TA_Cpte", kTabla}, {"ta_codigospostales", kTabla}, {"TA_CAI", kTabla}, {"TA_COTIZACION", kTabla},
    {"TA_MONEDAS_BILLETE", kTabla},
    // comprobantes y movimientos
    {"TA_COMPROBANTES", kTabla}, {"V_TA_CPTE", kTabla}, {"V_TA_Cpte", kTabla}, {"V_MV_CPTE", kTabla},
    {"V_MV_STOCK", kTabla}, {"V_MV_STATUS", kTabla}, {"V_MV_CPTE_ELECTRONICOS", kTabla},
    {"V_MV_CPTE_OBSERV", kTabla}, {"V_MV_CPTEDOC", kTabla}, {"V_MV_CPTEENCOMISION", kTabla},
    {"V_MV_CPTEINSUMOS", kTabla}, {"V_MV_CPTETAREAS", kTabla}, {"V_MV_CPTETERCEROS", kTabla}, {"C_MV_CPTE", kTabla},
    {"C_MV_CPTE_OBSERV", kTabla}, {"C_MV_CPTEINSUMOS", kTabla}, {"C_MV_CPTETAREAS", kTabla},
    {"V_MV_COMANDA", kTabla}, {"V_MV_FALTANTES", kTabla}, {"AC_VENTASDIARIA", kTabla}, {"AC_VENTASMES", kTabla},
    {"AC_COMPRASMES", kTabla},
    // artículos y precios
    {"V_MA_ARTICULOS", kTabla}, {"v_ma_articulos", kTabla}, {"V_MA_PRECIOSCAB", kTabla}, {"V_MA_PRECIOS", kTabla},
    {"V_MA_Precios", kTabla}, {"V_MA_Precios_Borrador", kTabla}, {"V_MV_PRECIOSHIS", kTabla}, {"S_TA_EQUIV", kTabla},
    {"V_MA_INSUMOS", kTabla}, {"V_MA_ARTCATREL", kTabla}, {"V_MV_COTIZAR", kTabla}, {"Aux_Articulos", kTabla},
    {"V_MA_MANTENIMIENTOS", kTabla}, {"v_ma_mantenimientos", kTabla},
    // cuentas y otros maestros
    {"MA_CUENTAS", kTabla}, {"MA_CUENTASADIC", kTabla}, {"MA_CUENTAS_USUARIOS", kTabla}, {"MA_CUENTASSUC", kTabla},
    {"MA_CUENTAS_AUTOCPTES", kTabla}, {"MA_CUENTAS_SALDOS", kTabla}, {"MA_CUENTAS_SERVICIOS", kTabla},
    {"MA_CUENTASCCOSTO", kTabla}, {"MA_CUENTASCCOSTO_UNEG", kTabla}, {"MA_CUENTAS_CCDIST", kTabla},
    {"MA_CLAVEPIN", kTabla}, {"MA_CONTACTOS", kTabla}, {"MA_CONTACTOS_CUENTAS", kTabla},
    {"MA_SUBDIARIOSCOMPROBANTES", kTabla}, {"MA_CALENDARIO", kTabla}, {"MA_POSICIONES", kTabla},
    {"MA_BIENES", kTabla}, {"MA_BIENES_novedades", kTabla}, {"MA_CASH_CONTROL", kTabla},
    {"MA_CASH_PROYECTADO", kTabla}, {"MA_CASH_CTAS_PRINCIPALES", kTabla}, {"MA_CASH-GRUPO", kTabla},
    {"MA_DESTINATARIOS", kTabla}, {"MA_MODELOS", kTabla}, {"MA_CHOFERES", kTabla}, {"MA_VEHICULOS", kTabla},
    {"VT_MP_PAGOS", kTabla}, {"V_MV_TROPA", kTabla}, {"V_MV_TROPA_STOCK", kTabla}, {"v_mv_mutuales", kTabla},
    {"VT_MAPINFO_CALLES", kTabla}, {"MAPINFO_LOCALIDADES", kTabla}, {"V_MA_EMAIL", kTabla},
    // personal
    {"P_MA_Clientes", kTabla}, {"P_MA_Empresas", kTabla}, {"P_SINDICATOS", kTabla}, {"P_TA_Funciones", kTabla},
    {"P_TA_NIVELESTUDIO", kTabla}, {"P_TA_CONOCIMIENTOS", kTabla}, {"P_TA_Categorizacion", kTabla},
    {"P_TA_CentroMedico", kTabla}, {"P_TA_FormasDePago", kTabla}, {"P_TA_ZONARESIDENCIA", kTabla},
    {"P_TA_ObraSocial", kTabla}, {"P_TA_MotivoEgreso", kTabla}, {"P_TA_Grupos", kTabla},
    {"P_TA_EstadoBusqueda", kTabla}, {"P_TA_Areas", kTabla}, {"P_TA_IDIOMAS", kTabla}, {"P_TA_TITULOs", kTabla},
    {"P_TA_ESTADOPOSTULANTE", kTabla}, {"P_TA_Parentesco", kTabla}, {"P_TA_EstadoCivil", kTabla},
    {"P_MA_LEGAJOS", kTabla}, {"P_MA_FAMILIAR", kTabla}, {"P_MV_CTROLHORARIOS", kTabla},
    {"P_MV_LIQUIDACIONESCAB", kTabla}, {"P_MV_LIQUIDACIONES", kTabla},
    // contabilidad
    {"MV_EJERCICIOS", kTabla}, {"MV_ASIENTOS", kTabla}, {"MV_CONTROL_AS_RES", kTabla}, {"MV_ASIENTOSCCOSTO", kTabla},
    {"MV_APLICACION", kTabla}, {"AUX_SUBDIARIOS", kTabla}, {"AC_CUENTASDIARIO", kTabla},
    {"AC_CUENTASDIARIO_CCOSTO", kTabla},
    // vistas
    {"SS_MA_CUENTAS", kVista}, {"SS_V_TA_DEPOSITO", kVista}, {"SS_MV_ASIENTOS", kVista},
    {"SS_V_TA_FAMILIAS", kVista}, {"SS_V_TA_CAJAS", kVista}, {"SS_AC_CUENTASDIARIO", kVista},
    {"SS_AC_CUENTAS_DIARIO_CCOSTO", kVista}, {"VT_MA_ARTICULOS", kVista}, {"vt_ma_articulos", kVista},
    {"MA_ARTICULOS", kVista}, {"STK_MA_ARTICULOS", kVista}, {"vt_MANTENIMIENTOS", kVista}, {"VT_TA_Cpte", kVista},
    {"VT_CLIENTES", kVista}, {"VT_CLIENTESvs", kVista}, {"VT_PROVEEDORES", kVista}, {"vt_proveedores", kVista},
    {"MA_CLIENTES", kVista}, {"VT_VENTAS", kVista}, {"VTP_VENTASRUBRO", kVista},
};

TEST_F(BaseDemoPrueba, TieneCadaTablaYVistaConSuClase)
{
    for (const Objeto& o : kObjetos) {
        const QString tipo = cx_->Valor(
            QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE"), {QString::fromUtf8(o.nombre)});
        EXPECT_EQ(tipo.toStdString(), o.clase == kTabla ? "table" : "view") << o.nombre;
    }
}

TEST_F(BaseDemoPrueba, TodasLasVistasSeLeenYDevuelvenFilas)
{
    std::vector<Fila> vistas;
    ASSERT_TRUE(cx_->Consultar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"), &vistas));
    ASSERT_GE(vistas.size(), 7u);
    for (const Fila& v : vistas) {
        const QString cuenta = cx_->Valor(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(v.at(0)));
        EXPECT_GT(cuenta.toInt(), 0) << v.at(0).toStdString() << ": " << cuenta.toStdString();
    }
}

TEST_F(BaseDemoPrueba, LasVistasPorUsuarioDevuelvenLasFilasDeSuTabla)
{
    const std::pair<const char*, const char*> pares[] = {
        {"MA_CUENTAS", "SS_MA_CUENTAS"},
        {"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO"},
        {"MV_ASIENTOS", "SS_MV_ASIENTOS"},
        {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS"},
        {"V_TA_CAJAS", "SS_V_TA_CAJAS"},
        {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO"},
        {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO"},
    };
    for (const auto& [tabla, vista] : pares) {
        const int enTabla = cx_->Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).toInt();
        const int enVista = cx_->Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(vista))).toInt();
        EXPECT_GT(enVista, 0) << vista;
        EXPECT_EQ(enVista, enTabla) << vista;
    }
}

TEST_F(BaseDemoPrueba, LasVistasDeColumnasDanLasMismasColumnasQueSuTabla)
{
    // El diseñador lista las columnas de V_MA_ARTICULOS y V_MA_MANTENIMIENTOS desde estas vistas.
    const std::pair<const char*, const char*> pares[] = {
        {"V_MA_ARTICULOS", "vt_ma_articulos"},
        {"v_ma_MANTENIMIENTOS", "vt_MANTENIMIENTOS"},
    };
    for (const auto& [tabla, vista] : pares) {
        std::vector<Fila> deTabla, deVista;
        ASSERT_TRUE(cx_->Consultar(QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"), &deTabla,
                                   {QString::fromUtf8(tabla)}));
        ASSERT_TRUE(cx_->Consultar(QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"), &deVista,
                                   {QString::fromUtf8(vista)}));
        EXPECT_FALSE(deTabla.empty()) << tabla;
        EXPECT_EQ(deTabla, deVista) << vista;
    }
}

TEST_F(BaseDemoPrueba, TiposDeclaradosDeColumnasClave)
{
    struct Caso {
        const char* tabla;
        const char* columna;
        const char* tipo;
    };
    const Caso casos[] = {
        {"V_MA_ARTICULOS", "IdArticulo", "CHAR(25)"},
        {"V_MA_ARTICULOS", "CodigoBarra", "CHAR(25)"},
        {"V_MA_ARTICULOS", "Costo", "MONEY"},
        {"V_MA_ARTICULOS", "Precio1", "MONEY"},
        {"V_MA_ARTICULOS", "TasaIVA", "DECIMAL(9,4)"},
        {"V_MA_ARTICULOS", "Suspendido", "BIT"},
        {"V_MA_ARTICULOS", "fhalta", "DATETIME"},
        {"V_MA_ARTICULOS", "ID", "INTEGER"},
        {"V_MA_PRECIOS", "IDLISTA", "CHAR(4)"},
        {"V_MA_PRECIOSCAB", "IdLista", "CHAR(4)"},
        {"V_TA_CAJAS", "IdCajas", "CHAR(4)"},
        {"V_TA_UNIDADNEGOCIO", "CODIGO", "CHAR(4)"},
        {"TA_COMPROBANTES", "CODIGO", "CHAR(4)"},
        {"V_TA_CPTE", "CODIGO", "CHAR(4)"},
        {"TA_USUARIOS", "Administrador", "BIT"},
        {"TA_USUARIOS", "UNegocio", "CHAR(4)"},
        {"TA_CONFIGURACION", "VALOR", "TEXT"},
        {"TA_CONFIGURACION", "PoliticaNegocio", "BIT"},
        {"V_TA_SCRIPT", "ID", "INTEGER"},
        {"V_TA_SCRIPT", "sql", "TEXT"},
        {"V_TA_SCRIPT", "CamposGrupo", "NVARCHAR(250)"},
        {"V_TA_SCRIPT_CFG", "EsParametro", "BIT"},
        {"MV_ASIENTOS", "PERIODO", "INT"},
        {"MV_ASIENTOS", "NUMERO ASIENTO", "INT"},
        {"MV_ASIENTOS", "FECHA", "DATETIME"},
        {"MV_ASIENTOS", "IMPORTE", "MONEY"},
        {"MV_ASIENTOS", "AJUSTE_HASTA", "INT"},
        {"MV_ASIENTOS", "ESAJUSTE", "INT"},
        {"MV_EJERCICIOS", "Fecha DESDE", "DATETIME"},
        {"MV_EJERCICIOS", "Cerrado", "BIT"},
        {"MV_CONTROL_AS_RES", "Anulado", "BIT"},
        {"AUX_SUBDIARIOS", "fecha", "VARCHAR(19)"},
        {"MA_BIENES", "CODIGO", "INT"},
        {"MA_BIENES_novedades", "ID", "INT"},
        {"V_TA_TPV", "OL_ExceptoArticulos", "BIT"},
        // cuentas contables, como "4.1.01"
        {"V_TA_Input_Ventas", "Repuestos", "VARCHAR(25)"},
        {"V_TA_Input_Ventas", "Servicios", "VARCHAR(25)"},
        {"V_TA_Input_Ventas", "Otros", "VARCHAR(25)"},
        {"V_TA_Input_Compras", "Repuestos", "VARCHAR(25)"},
        {"V_TA_Input_Compras", "Servicios", "VARCHAR(25)"},
        {"V_TA_Input_Compras", "Otros", "VARCHAR(25)"},
        {"MA_CUENTAS", "DESCRIPCION", "NVARCHAR(100)"},
        {"V_MV_STOCK", "CANTIDAD", "NUMERIC(18,4)"},
        {"Control_Acceso", "Ingreso", "VARCHAR(14)"},
        // las vistas conservan el tipo de la columna de origen
        {"VT_CLIENTES", "Codigo", "VARCHAR(25)"},
        {"STK_MA_ARTICULOS", "IDARTICULO", "CHAR(25)"},
        {"VT_VENTAS", "Importe", "MONEY"},
    };
    for (const Caso& c : casos) {
        const QString tipo = cx_->Valor(QStringLiteral("SELECT type FROM pragma_table_info(?1) WHERE name = ?2"),
                                        {QString::fromUtf8(c.tabla), QString::fromUtf8(c.columna)});
        EXPECT_EQ(tipo.toStdString(), c.tipo) << c.tabla << "." << c.columna;
    }
    // Identidades con su clave primaria.
    for (const char* tabla : {"V_TA_SCRIPT", "V_TA_SCRIPT_CFG", "Control_Acceso", "AUX_ERR", "TA_CONFIG_FORM"}) {
        EXPECT_EQ(cx_->Valor(QStringLiteral("SELECT pk FROM pragma_table_info(?1) WHERE name = 'ID'"),
                             {QString::fromUtf8(tabla)}).toStdString(),
                  "1")
            << tabla;
    }
    // Ajustes sin clave declarada.
    EXPECT_EQ(cx_->Valor(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('TA_CONFIGURACION') WHERE pk > 0"))
                  .toStdString(),
              "0");
}

TEST_F(BaseDemoPrueba, CadaColumnaDeTextoComparaSinMayusculas)
{
    std::vector<Fila> tablas;
    ASSERT_TRUE(cx_->Consultar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"), &tablas));
    int revisadas = 0;
    for (const Fila& t : tablas) {
        std::vector<Fila> columnas;
        ASSERT_TRUE(cx_->Consultar(QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"), &columnas, {t.at(0)}));
        for (const Fila& col : columnas) {
            const QString tipo = col.at(1).toUpper();
            if (!tipo.contains(QLatin1String("CHAR")) && tipo != QLatin1String("TEXT"))
                continue;
            const char* secuencia = nullptr;
            ASSERT_EQ(sqlite3_table_column_metadata(cx_->Db(), nullptr, t.at(0).toUtf8().constData(),
                                                    col.at(0).toUtf8().constData(), nullptr, &secuencia, nullptr,
                                                    nullptr, nullptr),
                      SQLITE_OK);
            EXPECT_STREQ(secuencia, "NOCASE") << t.at(0).toStdString() << "." << col.at(0).toStdString();
            ++revisadas;
        }
    }
    EXPECT_GT(revisadas, 500);
}

TEST_F(BaseDemoPrueba, LosCodigosSeGuardanAlineadosASuAncho)
{
    struct Caso {
        const char* tabla;
        const char* columna;
        int ancho;
    };
    const Caso casos[] = {
        {"V_MA_ARTICULOS", "IdArticulo", 25},   {"V_MA_ARTICULOS", "CodigoArtProveedor", 25},
        {"V_MA_PRECIOS", "IdArticulo", 25},     {"V_MA_PRECIOS", "IDLISTA", 4},
        {"V_MA_PRECIOSCAB", "IdLista", 4},      {"V_MA_STOCK", "IdArticulo", 25},
        {"V_MA_STOCK", "IdDeposito", 4},        {"V_MV_STOCK", "IDARTICULO", 25},
        {"AC_VENTASMES", "IDARTICULO", 25},     {"AC_VENTASMES", "UNEGOCIO", 4},
        {"V_TA_CAJAS", "IdCajas", 4},           {"V_TA_DEPOSITO", "IdDeposito", 4},
        {"V_TA_UNIDADNEGOCIO", "CODIGO", 4},    {"V_TA_RUBROS", "idRubro", 4},
        {"V_TA_TIPOARTICULO", "idTipo", 4},     {"V_TA_UNIDAD", "IdUnidad", 4},
        {"TA_COMPROBANTES", "CODIGO", 4},       {"V_TA_CPTE", "CODIGO", 4},
        {"V_MV_CPTE", "TC", 4},                 {"TA_USUARIOS", "UNegocio", 4},
        {"V_TA_TPV", "CODIGO", 4},              {"V_TA_VENDEDORES", "idvendedor", 4},
        {"V_TA_Input_Ventas", "CondIva", 4},    {"TA_CONFIG_FORM", "FORMULARIO", 100},
    };
    for (const Caso& c : casos) {
        std::vector<Fila> filas;
        ASSERT_TRUE(cx_->Consultar(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(c.columna), QLatin1String(c.tabla)),
                                   &filas))
            << cx_->Error().toStdString();
        EXPECT_FALSE(filas.empty()) << c.tabla;
        for (const Fila& f : filas)
            EXPECT_EQ(f.at(0).size(), c.ancho) << c.tabla << "." << c.columna << " = [" << f.at(0).toStdString() << "]";
    }
    // Un código numérico de artículo va alineado a la derecha con blancos.
    EXPECT_EQ(cx_->Valor(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IdArticulo = ?1"),
                         {QStringLiteral("123").rightJustified(25, QLatin1Char(' '))})
                  .toStdString(),
              "ARROZ LARGO FINO 1 KG");
    EXPECT_EQ(cx_->Valor(QStringLiteral("SELECT Descripcion FROM V_TA_CAJAS WHERE IdCajas = '   1'")).toStdString(),
              "CAJA 1");
}

TEST_F(BaseDemoPrueba, FechasEnTextoIsoYBitsEnCeroOUno)
{
    std::vector<Fila> tablas;
    ASSERT_TRUE(cx_->Consultar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"), &tablas));
    const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    int fechas = 0;
    for (const Fila& t : tablas) {
        std::vector<Fila> columnas;
        ASSERT_TRUE(cx_->Consultar(QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"), &columnas, {t.at(0)}));
        for (const Fila& col : columnas) {
            const bool esFecha = col.at(1) == QLatin1String("DATETIME");
            const bool esBit = col.at(1) == QLatin1String("BIT");
            if (!esFecha && !esBit)
                continue;
            std::vector<Fila> valores;
            ASSERT_TRUE(cx_->Consultar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%1] IS NOT NULL").arg(col.at(0), t.at(0)),
                                       &valores));
            for (const Fila& v : valores) {
                if (esFecha) {
                    EXPECT_TRUE(iso.match(v.at(0)).hasMatch())
                        << t.at(0).toStdString() << "." << col.at(0).toStdString() << " = " << v.at(0).toStdString();
                    ++fechas;
                } else {
                    EXPECT_TRUE(v.at(0) == QLatin1String("0") || v.at(0) == QLatin1String("1"))
                        << t.at(0).toStdString() << "." << col.at(0).toStdString() << " = " << v.at(0).toStdString();
                }
            }
        }
    }
    EXPECT_GT(fechas, 50);
}

TEST_F(BaseDemoPrueba, LosDatosSeReferencianEntreSi)
{
    // Filas de la primera tabla cuyo valor no aparece en la segunda.
    const char* huerfanos[] = {
        "SELECT p.IdArticulo FROM V_MA_PRECIOS p LEFT JOIN V_MA_ARTICULOS a ON a.IdArticulo = p.IdArticulo WHERE a.ID IS NULL",
        "SELECT p.IDLISTA FROM V_MA_PRECIOS p LEFT JOIN V_MA_PRECIOSCAB c ON c.IdLista = p.IDLISTA AND c.TIPOLISTA = p.TIPOLISTA WHERE c.IdLista IS NULL",
        "SELECT s.IdArticulo FROM V_MA_STOCK s LEFT JOIN V_MA_ARTICULOS a ON a.IdArticulo = s.IdArticulo WHERE a.ID IS NULL",
        "SELECT s.IdDeposito FROM V_MA_STOCK s LEFT JOIN V_TA_DEPOSITO d ON d.IdDeposito = s.IdDeposito WHERE d.IdDeposito IS NULL",
        "SELECT a.idRubro FROM V_MA_ARTICULOS a LEFT JOIN V_TA_RUBROS r ON r.idRubro = a.idRubro WHERE r.idRubro IS NULL",
        "SELECT a.idTipo FROM V_MA_ARTICULOS a LEFT JOIN V_TA_TIPOARTICULO t ON t.idTipo = a.idTipo WHERE t.idTipo IS NULL",
        "SELECT a.IdUnidad FROM V_MA_ARTICULOS a LEFT JOIN V_TA_UNIDAD u ON u.IdUnidad = a.IdUnidad WHERE u.IdUnidad IS NULL",
        "SELECT a.IdFamilia FROM V_MA_ARTICULOS a LEFT JOIN V_TA_FAMILIAS f ON f.IdFamilia = a.IdFamilia WHERE f.IdFamilia IS NULL",
        "SELECT a.CuentaProveedor FROM V_MA_ARTICULOS a LEFT JOIN MA_CUENTAS c ON c.CODIGO = a.CuentaProveedor WHERE c.TIPOVISTA IS NOT 'PR'",
        "SELECT m.IDARTICULO FROM V_MV_STOCK m LEFT JOIN V_MA_ARTICULOS a ON a.IdArticulo = m.IDARTICULO WHERE a.ID IS NULL",
        "SELECT m.IDCOMPROBANTE FROM V_MV_STOCK m LEFT JOIN V_MV_CPTE c ON c.TC = m.TC AND c.IDCOMPROBANTE = m.IDCOMPROBANTE WHERE c.TC IS NULL",
        "SELECT c.CUENTA FROM V_MV_CPTE c LEFT JOIN MA_CUENTAS m ON m.CODIGO = c.CUENTA WHERE m.CODIGO IS NULL",
        "SELECT c.IDVENDEDOR FROM V_MV_CPTE c LEFT JOIN V_TA_VENDEDORES v ON v.idvendedor = c.IDVENDEDOR WHERE v.idvendedor IS NULL",
        "SELECT a.CUENTA FROM MV_ASIENTOS a LEFT JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA WHERE m.CODIGO IS NULL",
        "SELECT a.PERIODO FROM MV_ASIENTOS a LEFT JOIN MV_EJERCICIOS e ON e.PERIODO = a.PERIODO WHERE e.PERIODO IS NULL",
        "SELECT c.IDSCRIPT FROM V_TA_SCRIPT_CFG c LEFT JOIN V_TA_SCRIPT s ON s.ID = c.IDSCRIPT WHERE s.ID IS NULL",
        "SELECT t.TAREA FROM TA_TAREAS t LEFT JOIN TA_MENU m ON m.CLAVE = t.TAREA WHERE m.CLAVE IS NULL",
        "SELECT m.TITULO FROM TA_MENU m LEFT JOIN TA_MENU p ON p.CLAVE = m.TITULO WHERE m.TITULO <> '' AND p.CLAVE IS NULL",
        "SELECT u.UNegocio FROM TA_USUARIOS u LEFT JOIN V_TA_UNIDADNEGOCIO n ON n.CODIGO = u.UNegocio WHERE n.CODIGO IS NULL",
        "SELECT c.IDVENDEDOR FROM MA_CUENTAS c LEFT JOIN V_TA_VENDEDORES v ON v.idvendedor = c.IDVENDEDOR WHERE c.IDVENDEDOR IS NOT NULL AND v.idvendedor IS NULL",
        "SELECT d.Unidad FROM V_TA_DEPOSITO d LEFT JOIN V_TA_UNIDADNEGOCIO n ON n.CODIGO = d.Unidad WHERE n.CODIGO IS NULL",
    };
    for (const char* sql : huerfanos) {
        std::vector<Fila> filas;
        ASSERT_TRUE(cx_->Consultar(QString::fromUtf8(sql), &filas)) << sql << ": " << cx_->Error().toStdString();
        EXPECT_TRUE(filas.empty()) << sql << " -> [" << filas.front().join(QLatin1Char('|')).toStdString() << "]";
    }
    // Cada asiento balancea el debe con el haber.
    std::vector<Fila> desbalanceados;
    ASSERT_TRUE(cx_->Consultar(QStringLiteral(
        "SELECT PERIODO, MES_OPERATIVO, [NUMERO ASIENTO] FROM MV_ASIENTOS GROUP BY PERIODO, MES_OPERATIVO, [NUMERO ASIENTO] "
        "HAVING ROUND(SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END), 2) <> 0"), &desbalanceados));
    EXPECT_TRUE(desbalanceados.empty());
}

TEST_F(BaseDemoPrueba, UsuariosDeDemostracion)
{
    std::vector<Fila> filas;
    ASSERT_TRUE(cx_->Consultar(
        QStringLiteral("SELECT NOMBRE, SISTEMA, Administrador, UNegocio, length(Password) > 0 FROM TA_USUARIOS "
                       "ORDER BY NOMBRE"), &filas));
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0], (Fila{"ADMIN", "KIRO", "1", "   1", "1"}));
    EXPECT_EQ(filas[1], (Fila{"OPERADOR", "rx500pr", "0", "   1", "1"}));
    // La búsqueda por nombre no distingue mayúsculas, como en el servidor.
    EXPECT_EQ(cx_->Valor(QStringLiteral("SELECT Administrador FROM TA_USUARIOS WHERE NOMBRE = 'admin' "
                                        "AND (SISTEMA = 'RX500PR' OR SISTEMA = 'kiro')")).toStdString(),
              "1");
}

TEST_F(BaseDemoPrueba, AjustesQueLeeElArranque)
{
    struct Caso {
        const char* clave;
        const char* valor;
    };
    const Caso casos[] = {
        {"SS_CONFIDENCIALIDAD", "NO"}, {"CantidadDecimales", "2"},  {"MostrarStockenConsultas", "SI"},
        {"TituloClientes", "1.1.3"},   {"TituloProveedores", "2.1.1"}, {"UNIDADDEMEDIDA_KG", "  KG"},
        {"PERIODO", "2026"},           {"CFondo", "16774118"},     {"CLetra", "0"},
        {"PN_NIVEL1", "2"},            {"PN_NIVEL2", "2"},         {"PN_NIVEL3", "3"},
        {"PN_NIVEL4", "0"},            {"PN_NIVEL10", "0"},        {"RutaRP_Personalizados", ""},
        {"RutaImagenes", "IMAGENES"},  {"Pelt_ListaPR", "1"},      {"ClasePrecioVenta", "1"},
        {"RETAIL", "NO"},              {"GRP_Deshabilitado", "0"}, {"CONDIVA", "1"},
        {"GRP_Server", "sqlite"},      {"GRP_Base", "DERVOLA_GRUPO"}, {"GRP_Tipos", "111"},
        {"FECHAOPERDESDE", "01/01/2026"}, {"FECHAOPERHASTA", "31/12/2026"}, {"Top_Default", "1000"},
        {"NOMBRE", "DISTRIBUIDORA DEL SUR"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(cx_->Valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = ?1 AND GRUPO = 'DATOS'"),
                             {QString::fromUtf8(c.clave)})
                      .toStdString(),
                  c.valor)
            << c.clave;
    }
    // Una sola fila por clave.
    std::vector<Fila> repetidas;
    ASSERT_TRUE(cx_->Consultar(
        QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION GROUP BY GRUPO, CLAVE HAVING COUNT(*) > 1"), &repetidas));
    EXPECT_TRUE(repetidas.empty());
    EXPECT_EQ(cx_->Valor(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'GRP_Tablas'")).toStdString(),
              "|V_MA_ARTICULOS|V_MA_PRECIOS|");

    Conexion estadisticas(base_->RutaEstadisticas());
    ASSERT_TRUE(estadisticas.Abierta());
    EXPECT_EQ(estadisticas.Valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'")).toStdString(),
              "30");
    EXPECT_EQ(estadisticas.Valor(QStringLiteral("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'")).toStdString(),
              "BaseDeDatos");
}

TEST_F(BaseDemoPrueba, ArbolDeConsultasRespetaLosNiveles)
{
    std::vector<Fila> claves;
    ASSERT_TRUE(cx_->Consultar(QStringLiteral("SELECT CLAVE FROM V_TA_SCRIPT WHERE MARCA = 'CL' ORDER BY CLAVE"), &claves));
    ASSERT_GE(claves.size(), 8u);
    QStringList todas;
    for (const Fila& f : claves)
        todas << f.at(0);
    for (const QString& clave : todas) {
        // Largos válidos con niveles 2, 2 y 3: 2, 4 y 7; el padre es el código del nivel anterior.
        ASSERT_TRUE(clave.size() == 2 || clave.size() == 4 || clave.size() == 7) << clave.toStdString();
        if (clave.size() > 2) {
            const QString padre = clave.left(clave.size() == 4 ? 2 : 4);
            EXPECT_TRUE(todas.contains(padre)) << clave.toStdString();
        }
    }
    // La consulta anclada al menú tiene su entrada con el comando del programa.
    EXPECT_EQ(cx_->Valor(QStringLiteral("SELECT PROCESO FROM TA_MENU WHERE TITULO = 'D017099' AND NOMBRE = "
                                        "(SELECT GRUPO FROM V_TA_SCRIPT WHERE AlMenu = 1)")).toStdString(),
              "shell:DERVOLA @PARAMETROADICIONAL=04");
}

TEST_F(BaseDemoPrueba, LasConsultasGuardadasCorrenYDevuelvenFilas)
{
    std::vector<Fila> consultas;
    ASSERT_TRUE(cx_->Consultar(
        QStringLiteral("SELECT ID, CLAVE, sql, (SELECT COUNT(*) FROM V_TA_SCRIPT_CFG c WHERE c.IDSCRIPT = s.ID AND "
                       "c.EsParametro = 1) FROM V_TA_SCRIPT s WHERE MARCA = 'CL' ORDER BY ID"),
        &consultas));
    ASSERT_FALSE(consultas.empty());
    bool huboTop = false;
    bool huboParametros = false;
    for (const Fila& c : consultas) {
        const QString& sql = c.at(2);
        EXPECT_TRUE(sql.contains(QStringLiteral("\r\n"))) << c.at(1).toStdString();
        // Una fila de parámetro por cada marcador del guion, en el mismo orden.
        EXPECT_EQ(ContarParametros(sql), c.at(3).toInt()) << c.at(1).toStdString();
        huboTop = huboTop || sql.contains(QStringLiteral("TOP "), Qt::CaseInsensitive);
        huboParametros = huboParametros || sql.contains(QStringLiteral("<P>"));

        const QString adaptado = AdaptarGuion(sql);
        std::vector<Fila> filas;
        EXPECT_TRUE(cx_->Consultar(adaptado, &filas))
            << c.at(1).toStdString() << ": " << cx_->Error().toStdString() << "\n" << adaptado.toStdString();
        EXPECT_FALSE(filas.empty()) << c.at(1).toStdString() << "\n" << adaptado.toStdString();
    }
    EXPECT_TRUE(huboTop);
    EXPECT_TRUE(huboParametros);
}

TEST(AdaptarGuion, QuitaParametrosSinValorNolockYPasaTopALimit)
{
    EXPECT_EQ(AdaptarGuion(QStringLiteral("SELECT TOP 5 A, B\r\nFROM T with(nolock)\r\nWHERE 1 = 1\r\n AND C = '<P>'"))
                  .toStdString(),
              "SELECT A, B\nFROM T \nWHERE 1 = 1 LIMIT 5");
    EXPECT_EQ(ContarParametros(QStringLiteral("WHERE 1 = 1\r\n AND Fecha >= '<P>'\r\n AND Codigo IN (<P>)")), 2);
}

TEST(ConstruirBaseDemo, DosConstruccionesDanLaMismaBase)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString a = carpeta.filePath(QStringLiteral("a.db"));
    const QString b = carpeta.filePath(QStringLiteral("b.db"));
    QString error;
    ASSERT_TRUE(demo::ConstruirBaseDemo(a, &error)) << error.toStdString();
    ASSERT_TRUE(demo::ConstruirBaseDemo(b, &error)) << error.toStdString();
    const QString volcadoA = Volcado(a);
    EXPECT_GT(volcadoA.size(), 10000);
    EXPECT_EQ(volcadoA, Volcado(b));
    EXPECT_EQ(Huella(a), Huella(b));
    // Sin archivos provisorios sobrantes.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(ConstruirBaseDemo, NoTocaUnArchivoExistente)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString ruta = carpeta.filePath(QStringLiteral("DERVOLA.db"));
    QString error;
    ASSERT_TRUE(demo::ConstruirBaseDemo(ruta, &error));
    const QByteArray antes = Huella(ruta);

    error.clear();
    EXPECT_FALSE(demo::ConstruirBaseDemo(ruta, &error));
    EXPECT_EQ(error.toStdString(), ("La base de datos ya existe y no se modifica: " + ruta).toStdString());
    EXPECT_FALSE(demo::ConstruirBaseEstadisticas(ruta, &error));
    EXPECT_EQ(Huella(ruta), antes);

    // Tampoco un archivo ajeno con ese nombre.
    const QString ajeno = carpeta.filePath(QStringLiteral("otro.db"));
    QFile f(ajeno);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una base");
    f.close();
    EXPECT_FALSE(demo::ConstruirBaseDemo(ajeno, &error));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("no es una base"));
}

TEST(ConstruirBaseDemo, FallaClaramenteSinCarpeta)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("no/existe/DERVOLA.db"));
    QString error;
    EXPECT_FALSE(demo::ConstruirBaseDemo(ruta, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No existe la carpeta de la base de datos: "))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_FALSE(demo::ConstruirBaseDemo(QString(), &error));
    EXPECT_EQ(error.toStdString(), "No se indicó el archivo de la base de datos.");
}

TEST(PrepararCarpetaDemo, CreaSoloLasBasesQueFaltan)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString carpeta = raiz.filePath(QStringLiteral("datos"));
    QStringList creadas;
    QString error;
    ASSERT_TRUE(demo::PrepararCarpetaDemo(carpeta, &creadas, &error)) << error.toStdString();
    EXPECT_EQ(creadas, (QStringList{carpeta + QStringLiteral("/DERVOLA.db"), carpeta + QStringLiteral("/PQ_MORVELUNTAKB.db"),
                                    carpeta + QStringLiteral("/DERVOLA_SUC1.db"),
                                    carpeta + QStringLiteral("/DERVOLA_GRUPO.db")}));

    // La sucursal activa de V_TA_TPV y la base del grupo de la configuración son las construidas al lado.
    Conexion cx(demo::ArchivoBase(carpeta, demo::kBasePrincipal));
    EXPECT_EQ(cx.Valor(QStringLiteral("SELECT Dbname FROM V_TA_TPV WHERE INTERNET = 0 AND BAJA = 0")).toStdString(),
              demo::kBaseSucursal.toStdString());
    EXPECT_EQ(cx.Valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'GRP_Base'")).toStdString(),
              demo::kBaseGrupo.toStdString());
    Conexion grupo(demo::ArchivoBase(carpeta, demo::kBaseGrupo));
    ASSERT_TRUE(grupo.Abierta());
    EXPECT_EQ(grupo.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")),
              cx.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")));

    const QByteArray huella = Huella(demo::ArchivoBase(carpeta, demo::kBaseEstadisticas));
    ASSERT_TRUE(QFile::remove(demo::ArchivoBase(carpeta, demo::kBaseSucursal)));
    creadas.clear();
    ASSERT_TRUE(demo::PrepararCarpetaDemo(carpeta, &creadas, &error)) << error.toStdString();
    EXPECT_EQ(creadas, QStringList{carpeta + QStringLiteral("/DERVOLA_SUC1.db")});
    EXPECT_EQ(Huella(demo::ArchivoBase(carpeta, demo::kBaseEstadisticas)), huella);

    creadas.clear();
    ASSERT_TRUE(demo::PrepararCarpetaDemo(carpeta, &creadas, &error));
    EXPECT_TRUE(creadas.isEmpty());
}

TEST(BaseTemporal, ConstruyeLoPedidoYBorraSuCarpeta)
{
    QString carpeta;
    {
        demo::BaseTemporal base(demo::BaseTemporal::Principal);
        ASSERT_TRUE(base.Valida()) << base.Error().toStdString();
        carpeta = base.Carpeta();
        EXPECT_TRUE(QFileInfo::exists(base.RutaPrincipal()));
        EXPECT_FALSE(QFileInfo::exists(base.RutaEstadisticas()));
        EXPECT_FALSE(QFileInfo::exists(base.RutaSucursal()));
        EXPECT_FALSE(QFileInfo::exists(base.RutaGrupo()));
        EXPECT_EQ(base.RutaPrincipal().toStdString(), (carpeta + QStringLiteral("/DERVOLA.db")).toStdString());
    }
    EXPECT_FALSE(QFileInfo::exists(carpeta));
}

TEST(CarpetaDemo, SigueADervolaHome)
{
    const QByteArray anterior = qgetenv("DERVOLA_HOME");
    qputenv("DERVOLA_HOME", "/opt/dervola");
    EXPECT_EQ(demo::CarpetaDemo().toStdString(), "/opt/dervola");
    qunsetenv("DERVOLA_HOME");
    EXPECT_EQ(demo::CarpetaDemo(), QCoreApplication::applicationDirPath());
    if (!anterior.isEmpty())
        qputenv("DERVOLA_HOME", anterior);
}

}  // namespace
