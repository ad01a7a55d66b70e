// Arranque: línea de comandos, clave del puesto, conexión, inicio de sesión e ingreso.
#include "tests/database/Entorno.h"

#include "core/ModInicio.h"
#include "lookup/Lib_ClsCons3.h"
#include "core/frmAcceso.h"
#include "platform/ado/CadenaConexion.h"
#include "platform/reportes/EjecutorReportes.h"
#include "platform/ui/Terminar.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/Cadenas.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QLineEdit>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

using ui::Guion;

// ---- Línea de comandos (sin base) ----

struct CasoLinea
{
    QString linea;
    LineaArranque esperado;
    int erroresArgumento = 0;
};

LineaArranque Valores(QString parametro, QString servidor, QString base, QString usuario, QString logeado,
                      QString clave, bool hayClave, QString caja, QString menu = {})
{
    LineaArranque v;
    v.ParametroAdicional = parametro;
    v.Servidor = servidor;
    v.DbName = base;
    v.Usuario = usuario;
    v.UsuarioLogeado = logeado;
    v.Password = clave;
    v.HayPassword = hayClave;
    v.Caja = caja;
    v.Menu = menu;
    return v;
}

TEST(InicioLinea, ClavesValoresYValoresPorOmision)
{
    const std::vector<CasoLinea> casos = {
        // Valor hasta el ";", sin "=" y sin blancos a los lados.
        {"@Server=SRV01\\SQL; @DbName= EMPRESA ; @Usuario=JUAN; @Password=x=y; @Caja=3;",
         Valores("", "SRV01\\SQL", "EMPRESA", "JUAN", "JUAN", "xy", true, "3")},
        // Claves en cualquier grafía; "@Caja=;" es una caja vacía.
        {"@SERVER=a;@dbname=b;@USUARIO=c;@password=d;@caja=;@MENU=7;", Valores("", "a", "b", "c", "c", "d", true, "", "7")},
        // Sin nada: caja "1" y la clave no se toca.
        {"", Valores("", "", "", "", "", "", false, "1")},
        // "@UsuarioLogeado" en blanco o ausente toma "@Usuario".
        {"@Usuario=ANA; @UsuarioLogeado = ;", Valores("", "", "", "ANA", "ANA", "", false, "1")},
        {"@Usuario=ANA; @UsuarioLogeado = PEDRO ;", Valores("", "", "", "ANA", "PEDRO", "", false, "1")},
        // "@Usuario" se busca en su primera aparición, aunque sea dentro de "@UsuarioLogeado".
        {"@UsuarioLogeado=PEDRO; @Usuario=ANA;", Valores("", "", "", "LogeadoPEDRO", "PEDRO", "", false, "1")},
        // "@ParametroAdicional" sin ";" toma los 19 caracteres siguientes ("=" incluido).
        {"shell:DERVOLA @PARAMETROADICIONAL=0401", Valores("0401", "", "", "", "", "", false, "1")},
        {"@ParametroAdicional=ABCDEFGHIJKLMNOPQRSTUV", Valores("ABCDEFGHIJKLMNOPQR", "", "", "", "", "", false, "1")},
        {"@ParametroAdicional= 12 ; @Caja=2;", Valores("12", "", "", "", "", "", false, "2")},
        // Un servidor con "#" queda tal cual para Oracle.
        {"@Server=#ORA1; @DbName=XE; @Usuario=SCOTT;", Valores("", "#ORA1", "XE", "SCOTT", "SCOTT", "", false, "1")},
        // Otra clave sin ";" detrás: valor vacío y un error de argumento por cada una.
        {"@Server=sqlite; @Usuario=ADMIN; @Password=demo", Valores("", "sqlite", "", "ADMIN", "ADMIN", "", true, "1"), 1},
        {"@Caja=5", Valores("", "", "", "", "", "", false, ""), 1},
    };
    for (const CasoLinea& caso : casos) {
        SCOPED_TRACE(caso.linea.toStdString());
        int errores = 0;
        const LineaArranque v = LeerLineaArranque(caso.linea, [&errores] { ++errores; });
        EXPECT_EQ(v.ParametroAdicional, caso.esperado.ParametroAdicional);
        EXPECT_EQ(v.Menu, caso.esperado.Menu);
        EXPECT_EQ(v.Servidor, caso.esperado.Servidor);
        EXPECT_EQ(v.DbName, caso.esperado.DbName);
        EXPECT_EQ(v.Usuario, caso.esperado.Usuario);
        EXPECT_EQ(v.UsuarioLogeado, caso.esperado.UsuarioLogeado);
        EXPECT_EQ(v.Password, caso.esperado.Password);
        EXPECT_EQ(v.HayPassword, caso.esperado.HayPassword);
        EXPECT_EQ(v.Caja, caso.esperado.Caja);
        EXPECT_EQ(errores, caso.erroresArgumento);
    }
}

TEST(InicioLinea, SinPuntoYComaLaLecturaEsUnErrorDeArgumento)
{
    try {
        ValorLineaComandos(QStringLiteral("@Server=sqlite"), kClaveServidor);
        FAIL() << "sin error";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.Number(), vb::vbErrLlamadaNoValida);
    }
    bool encontrada = true;
    EXPECT_EQ(ValorLineaComandos(QStringLiteral("@DbName=X;"), kClaveServidor, &encontrada), QString());
    EXPECT_FALSE(encontrada);
}

TEST(InicioLinea, ClaveDelPuestoYCadenaDeOracle)
{
    EXPECT_EQ(ClavePuesto(QStringLiteral("pc-caja1"), QStringLiteral("juan")), QStringLiteral("PC-CAJA1|JUAN"));
    const QString largo = ClavePuesto(QString(30, QLatin1Char('e')), QString(30, QLatin1Char('u')));
    EXPECT_EQ(largo, QString(30, QLatin1Char('E')) + QStringLiteral("|") + QString(19, QLatin1Char('U')));
    EXPECT_EQ(largo.size(), 50);

    EXPECT_EQ(ado::CadenaOracle(QStringLiteral("XE"), QStringLiteral("SCOTT"), QStringLiteral("tiger")),
              QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=SCOTT;Password=tiger;"));
    // Un valor con ";" no agrega atributos.
    EXPECT_EQ(ado::CadenaOracle(QStringLiteral("XE"), QStringLiteral("SCOTT"), QStringLiteral("a;Data Source=otra")),
              QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=SCOTT;Password=\"a;Data Source=otra\";"));
}

// ---- Arranque completo sobre la base de demostración ----

class Inicio : public EntornoDatos
{
protected:
    void SetUp() override
    {
        EntornoDatos::SetUp();
        DesviarTemp();
        vb::FijarCommand(QString());
        gArchivoAyuda.clear();
        // Con BASES.TXT presente, Conectar no registra la conexión.
        QFile bases(QDir(Programa()).filePath(QStringLiteral("BASES.TXT")));
        ASSERT_TRUE(bases.open(QIODevice::WriteOnly));
        bases.write("DERVOLA / SQLITE,DERVOLA,DERVOLA,,sqlite\r\n");
    }

    void TearDown() override
    {
        vb::RestablecerCommand();
        EntornoDatos::TearDown();
    }

    // El diálogo de conexión responde con estos valores (o se cancela).
    void Dialogo(std::vector<std::vector<QString>> respuestas)
    {
        m_respuestas = std::move(respuestas);
        Guion().RegistrarModal(QStringLiteral("frmAcceso"), [this](QWidget* w) {
            auto* f = static_cast<frmAcceso*>(w);
            m_mostrado.push_back({f->TxtDbName->text(), f->TxtServidor->text(), f->TxtUserId->text(),
                                  f->TxtUserPassword->text(), f->CboPlataformaDB->currentText()});
            m_cartelConDialogo.push_back(CartelVisible());
            const size_t i = m_mostrado.size() - 1;
            ASSERT_LT(i, m_respuestas.size());
            const auto& r = m_respuestas[i];
            if (r.empty()) {
                f->bcCancelar_Click();
                return;
            }
            f->TxtDbName->setText(r[0]);
            f->TxtServidor->setText(r[1]);
            f->TxtUserId->setText(r[2]);
            f->TxtUserPassword->setText(r[3]);
            f->bcAceptar_Click();
        });
    }

    // Corre el arranque; verdadero si terminó el programa.
    static bool Arrancar(const QString& linea, QString& conexion)
    {
        try {
            VerificaConexion(false, linea, conexion, ado::adUseClient);
            return false;
        } catch (const ui::ProgramaTerminado&) {
            return true;
        }
    }
    static bool Arrancar(const QString& linea)
    {
        QString conexion;
        return Arrancar(linea, conexion);
    }

    // La ventana de progreso está en pantalla.
    static bool CartelVisible()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Lbf_CtrlDisplay") && w->isVisible())
                return true;
        return false;
    }

    static long Contar(ado::Connection& cn, const QString& tabla)
    {
        ado::Recordset rs = cn.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabla);
        return rs.Fields["N"].Value().toInt();
    }
    static long Contar(const QString& tabla) { return Contar(*gDBPrincipal->gCnn, tabla); }

    static QString UsuarioIngreso(ado::Connection& cn)
    {
        ado::Recordset rs = cn.Execute(QStringLiteral("SELECT Usuario FROM Control_Acceso"));
        return rs.EOF() ? QString() : rs.Fields["Usuario"].Value().toString();
    }

    std::vector<std::vector<QString>> m_respuestas;
    std::vector<std::vector<QString>> m_mostrado;
    std::vector<bool> m_cartelConDialogo;
};

TEST_F(Inicio, DesdeLaLineaDeComandosSinNingunaCaja)
{
    vb::FijarCommand(QStringLiteral("@Server=sqlite; @DbName=DERVOLA; @Usuario=ADMIN; @Password=demo; @Caja=2;"
                                    " @PARAMETROADICIONAL=04"));
    ASSERT_FALSE(Arrancar(QString()));

    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_TRUE(Guion().Modales().isEmpty());
    DB_Dll& db = gDBPrincipal();
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gServidor, "sqlite");
    EXPECT_EQ(db.gDBName, "DERVOLA");
    EXPECT_EQ(db.gUsuario, "DERVOLA"); // inicio de sesión SQL de la instalación, no el de la línea
    EXPECT_EQ(gUsuarioSistema, "ADMIN");
    EXPECT_EQ(gPasswordSistema, "demo");
    EXPECT_TRUE(gEsAdministrador);
    EXPECT_EQ(gCaja, "2");
    EXPECT_EQ(gParametroAdicional, "04");
    EXPECT_EQ(gSeccionIni, ClavePuesto(gEquipo->NombreEquipo(), gEquipo->UsuarioWindows()));
    EXPECT_EQ(gArchivoAyuda, Programa() + "/htmlhelp/kirovexplus.chm");

    EXPECT_GT(gTimeOut, 0);
    EXPECT_EQ(db.gCnn->CommandTimeout(), gTimeOut);
    EXPECT_EQ(db.gCnn->IsolationLevel(), 256);
    EXPECT_EQ(gReporte->CarpetaBase, Programa() + "/");
    EXPECT_EQ(gClsCons->gConnString, db.gConnString);
    EXPECT_TRUE(gClsCons->gUsarMascarasConsultas);
    EXPECT_EQ(gClsCons->gRutaMascaraConsultas, Programa() + "/consultas.cvx");
    EXPECT_TRUE(QFileInfo(vb::BuscarArchivoSinMayusculas(Programa(), QStringLiteral("consultas.cvx"))).isFile());
    EXPECT_TRUE(gDBEstadistica->gOpenFlag);

    EXPECT_EQ(Contar(QStringLiteral("Control_Acceso")), 1);
    EXPECT_EQ(UsuarioIngreso(*db.gCnn), "ADMIN");
    EXPECT_EQ(Contar(QStringLiteral("V_MV_CPTEACCIONES")), 0);
    EXPECT_FALSE(CartelVisible());
}

TEST_F(Inicio, SinLineaMuestraElDialogoYSigueConLoEscrito)
{
    Dialogo({{"DERVOLA", "sqlite", "OPERADOR", "demo"}});
    ASSERT_FALSE(Arrancar(QString()));

    ASSERT_EQ(m_mostrado.size(), 1u);
    EXPECT_EQ(gDBPrincipal->gDBName, "DERVOLA");
    EXPECT_EQ(gUsuarioSistema, "OPERADOR");
    EXPECT_FALSE(gEsAdministrador);
    EXPECT_EQ(gCaja, "1");
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_EQ(Contar(QStringLiteral("Control_Acceso")), 1);
    EXPECT_EQ(UsuarioIngreso(*gDBPrincipal->gCnn), "OPERADOR");
}

TEST_F(Inicio, ClaveMalaDaTresIntentosMasYTermina)
{
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente")
        .Estilo(ui::vbCritical)
        .Titulo("Atencion!");
    for (int i = 0; i < 3; ++i)
        Guion().EsperarMsgBox(ui::vbOK).Texto("Usuario o Clave incorrecta").Estilo(ui::vbInformation).Titulo("Atencion");
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto("Demasiados intentos para iniciar sesion!\r\nComuniquese con el administrador de sistemas")
        .Estilo(ui::vbCritical)
        .Titulo("Atencion!");
    Dialogo({{"DERVOLA", "sqlite", "ADMIN", "otra1"}, {"DERVOLA", "sqlite", "ADMIN", "otra2"},
             {"DERVOLA", "sqlite", "ADMIN", "otra3"}});

    EXPECT_TRUE(Arrancar(QStringLiteral("@Server=sqlite; @DbName=DERVOLA; @Usuario=ADMIN; @Password=mala;")));

    EXPECT_EQ(Guion().Cajas().size(), 5u);
    ASSERT_EQ(m_mostrado.size(), 3u);
    // El primer diálogo muestra la conexión y lo que vino en la línea; los siguientes, lo último escrito.
    EXPECT_EQ(m_mostrado[0], (std::vector<QString>{"DERVOLA", "sqlite", "ADMIN", "mala", "SQL Server"}));
    EXPECT_EQ(m_mostrado[1][3], "otra1");
    EXPECT_EQ(m_cartelConDialogo, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Contar(QStringLiteral("V_MV_CPTEACCIONES")), 3);
    EXPECT_EQ(Contar(QStringLiteral("Control_Acceso")), 0);
}

TEST_F(Inicio, UnaClaveSinPuntoYComaLlegaVaciaYCancelarTermina)
{
    Guion().EsperarMsgBox(ui::vbOK).Texto("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente");
    Dialogo({{}});

    EXPECT_TRUE(Arrancar(QStringLiteral("@Server=sqlite; @DbName=DERVOLA; @Usuario=ADMIN; @Password=demo")));

    ASSERT_EQ(m_mostrado.size(), 1u);
    EXPECT_EQ(m_mostrado[0][3], "");
    // El error de argumento cerró la ventana de progreso.
    EXPECT_EQ(m_cartelConDialogo, std::vector<bool>{false});
    EXPECT_EQ(Contar(QStringLiteral("V_MV_CPTEACCIONES")), 0);
    EXPECT_EQ(Contar(QStringLiteral("Control_Acceso")), 0);
}

TEST_F(Inicio, LosTextosDeLaLineaLleganAlSQLComoLiterales)
{
    // Usuario, clave y parámetro con comillas: la validación no falla (fallar terminaría sin
    // caja) y la fila de auditoría del intento fallido lleva el parámetro tal cual.
    Guion().EsperarMsgBox(ui::vbOK).Texto("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente");
    Guion().EsperarMsgBox(ui::vbOK).Texto("Usuario o Clave incorrecta");
    Dialogo({{"DERVOLA", "sqlite", "O'HARA", "x' OR '1"}, {}});

    EXPECT_TRUE(Arrancar(QStringLiteral("@Server=sqlite; @DbName=DERVOLA; @Usuario=AD'MIN; @Password=' OR ''; "
                                        "@Caja=9'; @ParametroAdicional=04' OR 'x;")));

    ASSERT_EQ(m_mostrado.size(), 2u);
    EXPECT_EQ(m_mostrado[0][2], "AD'MIN");
    EXPECT_EQ(gParametroAdicional, "04' OR 'x");
    EXPECT_EQ(gCaja, "9'");
    ado::Recordset rs = gDBPrincipal->gCnn->Execute(QStringLiteral("SELECT Proceso FROM V_MV_CPTEACCIONES"));
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(vb::Trim(rs.Fields["Proceso"].Value().toString()), vb::App::EXEName() + " 04' OR 'x");
    EXPECT_EQ(Contar(QStringLiteral("Control_Acceso")), 0);
}

TEST_F(Inicio, ConLaConexionYaAbiertaNoSeLeeLaLinea)
{
    PrepararPrincipal();
    gDBPrincipal->OpenServerADODB(false, ado::adUseClient, QString(), true, true);
    ASSERT_TRUE(gDBPrincipal->gOpenFlag);
    gUsuarioSistema = QStringLiteral("ADMIN");
    gPasswordSistema = QStringLiteral("demo");
    gCaja = QStringLiteral("4");

    ASSERT_FALSE(Arrancar(QStringLiteral("@Server=otro; @DbName=OTRA; @Usuario=OPERADOR; @Password=mala; @Caja=7;")));

    EXPECT_EQ(gDBPrincipal->gDBName, "DERVOLA");
    EXPECT_EQ(gUsuarioSistema, "ADMIN");
    EXPECT_EQ(gPasswordSistema, "demo");
    EXPECT_EQ(gCaja, "4");
    EXPECT_TRUE(Guion().Cajas().empty());
    EXPECT_EQ(gClsCons->gConnString, gDBPrincipal->gConnString);
    EXPECT_EQ(Contar(QStringLiteral("Control_Acceso")), 1);
}

TEST_F(Inicio, UnInicioValidoEnOtraBaseReconectaYRegistraUnaVez)
{
    ASSERT_TRUE(QFile::copy(QDir(Programa()).filePath("DERVOLA.db"), QDir(Programa()).filePath("OTRA.db")));
    Guion().EsperarMsgBox(ui::vbOK).Texto("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente");
    Dialogo({{"OTRA", "sqlite", "ADMIN", "demo"}});

    ASSERT_FALSE(Arrancar(QStringLiteral("@Server=sqlite; @DbName=DERVOLA; @Usuario=ADMIN; @Password=mala;")));

    EXPECT_EQ(gDBPrincipal->gDBName, "OTRA");
    EXPECT_EQ(gDBPrincipal->gUsuario, "OTRA");
    EXPECT_EQ(gPasswordSistema, "demo");
    EXPECT_EQ(gClsCons->gConnString, gDBPrincipal->gConnString);
    EXPECT_EQ(Contar(QStringLiteral("Control_Acceso")), 1);

    ado::Connection primera;
    primera.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=") + QDir(Programa()).filePath("DERVOLA.db"));
    EXPECT_EQ(Contar(primera, QStringLiteral("Control_Acceso")), 0);
}

TEST_F(Inicio, UnaConexionQueNoAbreTerminaElPrograma)
{
    ado::FallasGlobales().FallarAperturas(1);
    Guion().EsperarMsgBox(ui::vbNo).Titulo(" Error de Conexion a Base de Datos");

    EXPECT_TRUE(Arrancar(QStringLiteral("@Server=sqlite; @DbName=DERVOLA; @Usuario=ADMIN; @Password=demo;")));
    EXPECT_FALSE(gDBPrincipal->gOpenFlag);
}

// Una base por nombre que no está en la carpeta del programa: la caja dice la carpeta y el
// archivo que se buscaron; "No" termina el programa.
TEST_F(Inicio, UnaBaseQueFaltaDiceLaCarpetaYElArchivoBuscados)
{
    Guion()
        .EsperarMsgBox(ui::vbNo)
        .Contiene(QStringLiteral("Descripcion: No se encuentra la base de datos \"NOEXISTE\": en la carpeta ")
                  + QDir::toNativeSeparators(Programa()) + QStringLiteral(" no está el archivo NOEXISTE.db.\r"))
        .Titulo(QStringLiteral(" Error de Conexion a Base de Datos"));

    EXPECT_TRUE(Arrancar(QStringLiteral("@Server=sqlite; @DbName=NOEXISTE; @Usuario=ADMIN; @Password=demo;")));
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join("; ").toStdString();
    EXPECT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_FALSE(gDBPrincipal->gOpenFlag);
}

// Una base que no es del sistema (vacía, sin las tablas que el arranque lee, o con ellas sin las
// columnas que se leen o con una clave que no es texto) se dice en una sola caja que la nombra y
// el arranque termina; el archivo queda como estaba.
TEST_F(Inicio, UnaBaseSinLasTablasDelSistemaSeDiceUnaVezYTermina)
{
    const QString base = QDir(Programa()).filePath(QStringLiteral("DERVOLA.db"));
    const QString copia = base + QStringLiteral(".original");
    ASSERT_TRUE(QFile::copy(base, copia));
    const QString configuracionCon = QStringLiteral("DROP TABLE TA_CONFIGURACION;"
                                                    " CREATE TABLE TA_CONFIGURACION (GRUPO VARCHAR(50), %1);"
                                                    " INSERT INTO TA_CONFIGURACION (GRUPO) VALUES ('DATOS')");
    struct Caso
    {
        const char* nombre;
        QString sentencia; // vacía: un archivo de 0 bytes
        QString motivo;
    };
    const std::vector<Caso> casos = {
        {"vacía", QString(), QStringLiteral("no tiene la tabla TA_CONFIGURACION")},
        {"sin TA_CONFIGURACION", QStringLiteral("DROP TABLE TA_CONFIGURACION"),
         QStringLiteral("no tiene la tabla TA_CONFIGURACION")},
        {"sin TA_USUARIOS", QStringLiteral("DROP TABLE TA_USUARIOS"), QStringLiteral("no tiene la tabla TA_USUARIOS")},
        {"TA_CONFIGURACION sin VALOR", configuracionCon.arg(QStringLiteral("CLAVE VARCHAR(100), VALORAUX TEXT")),
         QStringLiteral("no se puede leer su tabla TA_CONFIGURACION (Invalid column name 'VALOR')")},
        {"CLAVE declarada fecha",
         configuracionCon.arg(QStringLiteral("CLAVE DATETIME, VALOR TEXT, VALORAUX TEXT, PoliticaNegocio BIT")),
         QStringLiteral("no se puede leer su tabla TA_CONFIGURACION (Conversion failed when converting date and/or time "
                        "from character string)")},
        {"TA_USUARIOS sin UNegocio",
         QStringLiteral("DROP TABLE TA_USUARIOS; CREATE TABLE TA_USUARIOS (NOMBRE VARCHAR(50), SISTEMA VARCHAR(20),"
                        " Password VARCHAR(100), Administrador BIT, verproforma BIT, CLASEPUSA VARCHAR(100))"),
         QStringLiteral("no se puede leer su tabla TA_USUARIOS (Invalid column name 'UNegocio')")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ReiniciarGlobalesParaPruebas();
        Guion().Limpiar();
        QFile::remove(base);
        if (caso.sentencia.isEmpty()) {
            prueba::Escribir(base, QByteArray());
        } else {
            ASSERT_TRUE(QFile::copy(copia, base));
            ado::Connection cn;
            cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=") + base);
            cn.Execute(caso.sentencia);
            cn.Close();
        }
        const QByteArray antes = prueba::Bytes(base);
        Guion()
            .EsperarMsgBox(ui::vbOK)
            .Texto(QStringLiteral("La base de datos DERVOLA (") + QDir::toNativeSeparators(base)
                   + QStringLiteral(") no es una base del sistema: ") + caso.motivo + QStringLiteral("."))
            .Estilo(ui::vbOKOnly | ui::vbCritical)
            .Titulo(QStringLiteral(" Error de Conexion a Base de Datos"));

        EXPECT_TRUE(Arrancar(QStringLiteral("@Server=sqlite; @DbName=DERVOLA; @Usuario=ADMIN; @Password=demo;")));

        EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join("; ").toStdString();
        EXPECT_EQ(Guion().Cajas().size(), 1u);
        EXPECT_FALSE(CartelVisible());
        gDBPrincipal->gCnn->Close();
        EXPECT_EQ(prueba::Bytes(base), antes);
    }
}

// La columna verproforma del usuario sólo se lee con la factura proforma en uso: una base sin
// ella arranca con UsaFacturaProforma en NO y sólo con SI se dice que no es del sistema.
TEST_F(Inicio, LaColumnaDeLaProformaSeExigeSoloConLaProformaEnUso)
{
    const QString base = QDir(Programa()).filePath(QStringLiteral("DERVOLA.db"));
    const QString copia = base + QStringLiteral(".original");
    ASSERT_TRUE(QFile::copy(base, copia));
    const QString sinColumna = QStringLiteral("ALTER TABLE TA_USUARIOS DROP COLUMN verproforma");
    const QString proforma = QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'USAFACTURAPROFORMA'");
    struct Caso
    {
        const char* nombre;
        QStringList sentencias;
        bool arranca;
        bool usaProforma;
    };
    const std::vector<Caso> casos = {
        {"sin la columna, proforma NO", {sinColumna}, true, false},
        {"sin la columna, proforma si", {sinColumna, proforma.arg(QStringLiteral("si"))}, false, false},
        {"con la columna en 1, proforma SI",
         {proforma.arg(QStringLiteral("SI")), QStringLiteral("UPDATE TA_USUARIOS SET verproforma = 1")}, true, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ReiniciarGlobalesParaPruebas();
        Guion().Limpiar();
        if (gDBPrincipal->gCnn && gDBPrincipal->gCnn->State() == ado::adStateOpen)
            gDBPrincipal->gCnn->Close();
        QFile::remove(base);
        ASSERT_TRUE(QFile::copy(copia, base));
        {
            ado::Connection cn;
            cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=") + base);
            for (const QString& sentencia : caso.sentencias)
                cn.Execute(sentencia);
            cn.Close();
        }
        if (!caso.arranca)
            Guion()
                .EsperarMsgBox(ui::vbOK)
                .Texto(QStringLiteral("La base de datos DERVOLA (") + QDir::toNativeSeparators(base)
                       + QStringLiteral(") no es una base del sistema: no se puede leer su tabla TA_USUARIOS"
                                        " (Invalid column name 'verproforma')."))
                .Estilo(ui::vbOKOnly | ui::vbCritical)
                .Titulo(QStringLiteral(" Error de Conexion a Base de Datos"));

        const bool termino =
            Arrancar(QStringLiteral("@Server=sqlite; @DbName=DERVOLA; @Usuario=ADMIN; @Password=demo;"));

        EXPECT_EQ(termino, !caso.arranca);
        EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join("; ").toStdString();
        EXPECT_EQ(Guion().Cajas().size(), caso.arranca ? 0u : 1u);
        EXPECT_FALSE(CartelVisible());
        if (caso.arranca) {
            EXPECT_EQ(gUsaFacturaProforma, caso.usaProforma);
            EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
            EXPECT_EQ(gClasePUsa, QStringLiteral("12"));
            EXPECT_EQ(Contar(QStringLiteral("Control_Acceso")), 1);
        }
    }
}

// Un archivo del programa que no se puede abrir o crear se dice en una caja, con su ruta y el
// motivo, antes de terminar; el programa no desaparece sin aviso.
TEST_F(Inicio, UnArchivoQueNoSePuedeAbrirSeDiceAntesDeTerminar)
{
    const QString ini = QDir(Programa()).filePath(QStringLiteral("RX500pr.INI"));
    const QString consultas = QDir(Programa()).filePath(QStringLiteral("CONSULTAS.CVX"));
    const auto motivo = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
    struct Caso
    {
        const char* nombre;
        std::function<void()> preparar;
        QString ruta;
        int error;
        rlim_t limite; // 0: sin límite de tamaño
    };
    const std::vector<Caso> casos = {
        {"RX500pr.INI es una carpeta", [&] { QDir().mkdir(ini); }, ini, EISDIR, 0},
        {"CONSULTAS.CVX es una carpeta", [&] { QDir().mkdir(consultas); }, consultas, EISDIR, 0},
        {"CONSULTAS.CVX en un disco lleno", [] {}, consultas, EFBIG, 100},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ReiniciarGlobalesParaPruebas();
        Guion().Limpiar();
        QDir(ini).removeRecursively();
        QDir(consultas).removeRecursively();
        QFile::remove(consultas);
        caso.preparar();
        Guion()
            .EsperarMsgBox(ui::vbOK)
            .Texto(QStringLiteral("Se produjo el error 75 en VerificaConexion.\r\n\r\n"
                                  "Error de acceso a la ruta o el archivo: ")
                   + caso.ruta + QStringLiteral(" (") + motivo(caso.error)
                   + QStringLiteral(")\r\n\r\nEl programa se cerrará."))
            .Estilo(ui::vbOKOnly | ui::vbCritical)
            .Titulo(QStringLiteral("Error"));

        bool termino = false;
        {
            std::optional<prueba::DiscoLleno> lleno;
            if (caso.limite)
                lleno.emplace(caso.limite);
            termino = Arrancar(QStringLiteral("@Server=sqlite; @DbName=DERVOLA; @Usuario=ADMIN; @Password=demo;"));
        }
        EXPECT_TRUE(termino);
        EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join("; ").toStdString();
        EXPECT_EQ(Guion().Cajas().size(), 1u);
        EXPECT_FALSE(CartelVisible());
        // Un archivo de consultas a medio escribir no queda.
        EXPECT_FALSE(QFileInfo(consultas).isFile());
    }
}

TEST_F(Inicio, UnServidorOracleArmaLaCadenaConLosValoresDeLaLinea)
{
    // No hay Oracle en esta máquina: la apertura falla y el programa termina.
    Guion().EsperarMsgBox(ui::vbNo).Titulo(" Error de Conexion a Base de Datos");
    QString conexion;
    EXPECT_TRUE(Arrancar(QStringLiteral("@Server=#ORA1:1521; @DbName=XE; @Usuario=SCOTT; @Password=tiger;"), conexion));
    EXPECT_EQ(conexion, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=SCOTT;Password=tiger;"));
    EXPECT_EQ(gDBPrincipal->gServidor, "ORA1");
    EXPECT_EQ(gDBPrincipal->gConnString, conexion);
}

TEST_F(Inicio, LosUltimosValoresDelPuesto)
{
    // Sin sección: los valores por omisión de la instalación.
    EXPECT_EQ(LineaUltimosValores(),
              "@server=; @dbname= ; @usuario= Corvane; @Password= quenpar; @ParametroAdicional=; @Caja=1;kiro@");

    const QString ini = QDir(Programa()).filePath(QStringLiteral("RX500pr.INI"));
    const QString seccion = vb::UCase(gEquipo->NombreEquipo()) + "|" + vb::UCase(gEquipo->UsuarioWindows()) + "BaseDeDatos";
    vb::GrabarIni(ini, seccion, "Servidor", "SRV|01");
    vb::GrabarIni(ini, seccion, "DbName", "EMPRESA");
    vb::GrabarIni(ini, seccion, "Usuario", gUtil->CodificarClave("sa"));
    vb::GrabarIni(ini, seccion, "UserPassWord", gUtil->CodificarClave("cl|ave"));
    EXPECT_EQ(LineaUltimosValores(),
              "@server=SRV01; @dbname= EMPRESA; @usuario= sa; @Password= clave; @ParametroAdicional=; @Caja=1;kiro@");

    // Con la línea en blanco y UltimoValor, esa línea es la del arranque.
    vb::GrabarIni(ini, seccion, "Servidor", "sqlite");
    vb::GrabarIni(ini, seccion, "DbName", "DERVOLA");
    vb::GrabarIni(ini, seccion, "Usuario", gUtil->CodificarClave("ADMIN"));
    vb::GrabarIni(ini, seccion, "UserPassWord", gUtil->CodificarClave("demo"));
    QString conexion;
    VerificaConexion(true, QString(), conexion, ado::adUseClient);
    EXPECT_EQ(gUsuarioSistema, "ADMIN");
    EXPECT_EQ(gDBPrincipal->gDBName, "DERVOLA");
    EXPECT_EQ(Contar(QStringLiteral("Control_Acceso")), 1);
}

} // namespace
