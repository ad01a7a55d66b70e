// Consultas por parte de un texto: columnas de la definición, sentencias de cada familia blanco
// por blanco (corridas en la base de demostración), avisos, clave del destinatario y tropas.
#include "tests/lookup/ConsultaGuionada.h"

#include "lookup/SubConsultaLike.h"
#include "platform/vb/Cadenas.h"

#include <QFileInfo>

namespace {

// Los nueve argumentos de una llamada.
struct Llamada
{
    Llamada(QString t, QString x, QString c = {}) : tabla(std::move(t)), texto(std::move(x)), condicion(std::move(c)) {}

    QString tabla;
    QString texto;
    QString condicion;
    std::int16_t soloActivos = 0;
    QString valor = QStringLiteral("anterior");
    QString extra1 = QStringLiteral("e1");
    QString extra2 = QStringLiteral("e2");
    QString extra3 = QStringLiteral("e3");
};

} // namespace

class SubConsultaLikeDemo : public EntornoConsultaGuionada
{
protected:
    void SetUp() override
    {
        EntornoConsultaGuionada::SetUp();
        CreaConsultasPorDefecto(gClsCons());
        Ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, Suspendido) VALUES "
                                "('                       90', 'TORNILLO 3 MM', 0), "
                                "('                       91', 'TORTA NEGRA', 1), "
                                "('                       92', 'SATORI', 0)"));
        Ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA, DADA_DE_BAJA, NUMERO_DOCUMENTO) "
                                "VALUES ('1.1.3.009', 'O''BRIEN HNOS', 'CL', 0, '20-11111111-1')"));
    }
    void TearDown() override
    {
        gExigeClaveConsultaLike = false;
        gMostrarStockenConsultas = false;
        gTituloClientes.clear();
        gTituloProveedores.clear();
        EntornoConsultaGuionada::TearDown();
    }

    static void Cfg(const QString& clave, const QString& valor) { ASSERT_TRUE(GrabaCfg(clave, vb::Variant(valor))); }

    static void Consultar(Llamada& l)
    {
        const long numero = 0;
        SubConsultaLike(l.tabla, l.texto, l.valor, numero, l.soloActivos, l.condicion, l.extra1, l.extra2, l.extra3);
    }

    // Clientes y proveedores con una columna ACTIVO (el cliente 1.1.3.004 está inactivo).
    static void ConColumnaActivo()
    {
        Ejecutar(QStringLiteral("DROP VIEW VT_CLIENTES"));
        Ejecutar(QStringLiteral(
            "CREATE VIEW VT_CLIENTES AS SELECT c.CODIGO AS Codigo, c.DESCRIPCION AS Razon_Social, c.CONTACTO AS Contacto, "
            "c.NUMERO_DOCUMENTO AS Numero_Documento, c.DADA_DE_BAJA AS Dada_De_Baja, "
            "CASE WHEN c.CODIGO = '1.1.3.004' THEN 0 ELSE 1 END AS ACTIVO FROM MA_CUENTAS c WHERE c.TIPOVISTA = 'CL'"));
        Ejecutar(QStringLiteral("DROP VIEW VT_PROVEEDORES"));
        Ejecutar(QStringLiteral(
            "CREATE VIEW VT_PROVEEDORES AS SELECT c.CODIGO AS Codigo, c.DESCRIPCION AS Razon_Social, "
            "c.DADA_DE_BAJA AS Dada_De_Baja, 1 AS ACTIVO FROM MA_CUENTAS c WHERE c.TIPOVISTA = 'PR'"));
    }

};

TEST_F(SubConsultaLikeDemo, ColumnasDeLaDefinicion)
{
    Definiciones(Registro("V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|") +
                 Registro("VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|") + Registro("MA_UNA", "|NOMBRE|") +
                 Registro("MA_VACIA", ""));
    struct Caso
    {
        const char* tabla;
        bool stock;
        const char* campos;
        const char* busqueda;
    };
    const Caso casos[] = {
        {"V_MA_ARTICULOS", false, "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO", "V_MA_ARTICULOS.DESCRIPCION"},
        {"STK_MA_ARTICULOS", false, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"stk_ma_articulos", true, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {" vt_clientes ", false, "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        // Una sola columna: se busca en ella.
        {"MA_UNA", false, "NOMBRE", "NOMBRE"},
        {"MA_VACIA", false, "*", ""},
        {"MA_OTRA", false, "*", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabla);
        gMostrarStockenConsultas = caso.stock;
        QString campos = QStringLiteral("x"), busqueda = QStringLiteral("x");
        CamposConsultaTabla(QString::fromUtf8(caso.tabla), campos, busqueda);
        EXPECT_EQ(campos, caso.campos);
        EXPECT_EQ(busqueda, caso.busqueda);
    }
    QFile::remove(Archivo());
    QString campos, busqueda = QStringLiteral("x");
    CamposConsultaTabla(QStringLiteral("VT_CLIENTES"), campos, busqueda);
    EXPECT_EQ(campos, "*");
    EXPECT_EQ(busqueda, "");
}

TEST_F(SubConsultaLikeDemo, ArticulosPorComienzoYPorContenido)
{
    // Por comienzo: el objeto de consultas la corre sobre VT_MA_ARTICULOS.
    Cfg(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("NO"));
    lista.Registrar(QStringLiteral("TORNILLO 3 MM"));
    Llamada l{QStringLiteral("V_MA_Articulos"), QStringLiteral("tor")};
    Consultar(l);
    EXPECT_EQ(lista.sentencia, "SELECT top 1000 VT_MA_ARTICULOS.DESCRIPCION,VT_MA_ARTICULOS.IDARTICULO FROM "
                               "VT_MA_ARTICULOS  with(nolock)  WHERE VT_MA_ARTICULOS.DESCRIPCION LIKE 'tor%' ");
    EXPECT_EQ(lista.campoDevuelto, "IDARTICULO");
    EXPECT_EQ(lista.devueltos, QStringList{});
    EXPECT_EQ(lista.filas, 2); // TORNILLO y TORTA, no SATORI
    EXPECT_EQ(l.valor, "90");
    EXPECT_EQ(l.texto, "tor");
    EXPECT_EQ(l.tabla, "V_MA_Articulos");
    EXPECT_EQ(l.extra1, "e1");

    // Por contenido: los blancos de lo escrito pasan a "%", también para quien llama.
    Cfg(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("si"));
    lista.Registrar(QStringLiteral("TORNILLO 3 MM"));
    l = Llamada{QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("tor ni")};
    Consultar(l);
    EXPECT_EQ(lista.sentencia, "SELECT top 1000 VT_MA_ARTICULOS.DESCRIPCION,VT_MA_ARTICULOS.IDARTICULO FROM "
                               "VT_MA_ARTICULOS with(nolock)   WHERE VT_MA_ARTICULOS.DESCRIPCION LIKE '%tor%ni%' ");
    EXPECT_EQ(lista.filas, 1);
    EXPECT_EQ(l.texto, "tor%ni");
    EXPECT_EQ(l.valor, "90");

    // Sólo activos: SUSPENDIDO = 0 y búsqueda por IdArticulo; lo escrito no cambia.
    lista.Registrar(QString());
    l = Llamada{QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("9 "), QStringLiteral("PRECIO1 > 0")};
    l.soloActivos = 1;
    Consultar(l);
    EXPECT_EQ(lista.sentencia, "SELECT top 1000 VT_MA_ARTICULOS.DESCRIPCION,VT_MA_ARTICULOS.IDARTICULO FROM "
                               "VT_MA_ARTICULOS with(nolock)   WHERE IdArticulo LIKE '%9%'  AND SUSPENDIDO = 0");
    EXPECT_EQ(l.texto, "9 ");
    EXPECT_EQ(l.valor, "");
}

TEST_F(SubConsultaLikeDemo, ArticulosSinTexto)
{
    // Con límite propio, condición y stock por depósito, sin texto: se recorren.
    Cfg(QStringLiteral("TopConsArt"), QStringLiteral("250"));
    lista.Registrar(QString());
    Llamada l{QStringLiteral("STK_MA_ARTICULOS"), QString(), QStringLiteral("Deposito = '   1'")};
    Consultar(l);
    EXPECT_EQ(lista.sentencia, "SELECT top 250 STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito FROM "
                               "STK_MA_ARTICULOS  with(nolock)  where Deposito = '   1'");
    EXPECT_GT(lista.filas, 0);
    EXPECT_EQ(l.tabla, "STK_MA_ARTICULOS");
    EXPECT_EQ(gTopConsArt, 250);

    // Sin texto y con la clave exigida: el aviso, sin consulta, y el valor vacío.
    gExigeClaveConsultaLike = true;
    lista = ListaGuionada{};
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("Atencion, por la gran cantidad de Articulos existentes al consultar se debe ingresar al "
                              "menos parte de la clave..."))
        .Estilo(ui::vbQuestion | ui::vbOKOnly)
        .Titulo(QStringLiteral("Aviso al Operador"));
    l = Llamada{QStringLiteral("STK_MA_ARTICULOS"), QStringLiteral("  ")};
    Consultar(l);
    EXPECT_EQ(lista.veces, 0);
    EXPECT_EQ(l.valor, "");
    EXPECT_EQ(l.tabla, "STK_MA_ARTICULOS");
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join('\n').toStdString();
}

TEST_F(SubConsultaLikeDemo, ClientesYProveedores)
{
    // Lo escrito va siempre como literal, con sus comillas dobladas.
    lista.Registrar(QStringLiteral("O'BRIEN HNOS"));
    Llamada l{QStringLiteral("VT_CLIENTES"), QStringLiteral(" o'brien ")};
    Consultar(l);
    EXPECT_EQ(lista.sentencia,
              "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)  WHERE (RAZON_SOCIAL LIKE "
              "'%o''brien%' OR NUMERO_DOCUMENTO LIKE '%o''brien%')  AND Dada_De_Baja = 0");
    EXPECT_EQ(lista.campoDevuelto, "CODIGO");
    EXPECT_EQ(lista.devueltos, std::nullopt);
    EXPECT_EQ(l.valor, "1.1.3.009");

    ConColumnaActivo();
    lista.Registrar(QStringLiteral("KIOSCO DON PEDRO"));
    l = Llamada{QStringLiteral("VT_CLIENTES"), QString(), QStringLiteral("ACTIVO = 1")};
    Consultar(l);
    EXPECT_EQ(lista.sentencia, "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)   WHERE "
                               "ACTIVO = 1 and Dada_De_Baja = 0");
    EXPECT_EQ(lista.filas, 5); // sin DESPENSA LOS ANDES, inactivo
    EXPECT_EQ(l.valor, "1.1.3.003");

    // El título de clientes escrito cuenta como nada escrito.
    gTituloProveedores = QStringLiteral("Proveedores");
    lista.Registrar(QStringLiteral("QUIMICA BRILLOSUR S.A."));
    l = Llamada{QStringLiteral("VT_PROVEEDORES"), QStringLiteral("PROVEEDORES"), QStringLiteral("ACTIVO = 1")};
    Consultar(l);
    EXPECT_EQ(lista.sentencia, "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE ACTIVO = 1");
    EXPECT_EQ(l.texto, "");
    EXPECT_EQ(l.valor, "2.1.1.003");
}

TEST_F(SubConsultaLikeDemo, CondicionDeLaDefinicionAntesDeLaDeQuienLlama)
{
    Definiciones(Registro("MA_CUENTAS", "|DESCRIPCION|CODIGO|", "TIPOVISTA = 'CL'"));
    lista.Registrar(QStringLiteral("KIOSCO DON PEDRO"));
    Llamada l{QStringLiteral("MA_CUENTAS"), QStringLiteral("kiosco"), QStringLiteral("DADA_DE_BAJA = 0")};
    Consultar(l);
    EXPECT_EQ(lista.sentencia, "SELECT top 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)   WHERE DESCRIPCION "
                               "LIKE '%kiosco%' AND TIPOVISTA = 'CL' and DADA_DE_BAJA = 0");
    EXPECT_EQ(l.valor, "1.1.3.003");
    EXPECT_EQ(l.condicion, "DADA_DE_BAJA = 0");
}

TEST_F(SubConsultaLikeDemo, SentenciasDeCadaFamilia)
{
    struct Caso
    {
        const char* tabla;
        const char* texto;
        const char* sentencia;
        int filas;
    };
    const Caso casos[] = {
        {"MA_CONTACTOS", "ana",
         "SELECT top 1000 Nombre_y_Apellido,Domicilio,Localidad,Telefono FROM MA_CONTACTOS  with(nolock) WHERE "
         "Nombre_y_Apellido LIKE '%ana%'",
         1},
        {"MA_CONTACTOS", "", "SELECT top 1000 Nombre_y_Apellido,Domicilio,Localidad,Telefono FROM MA_CONTACTOS  with(nolock) ",
         2},
        {"VT_MAPINFO_CALLES", "als", "SELECT top 1000  STREET  FROM VT_MAPINFO_CALLES  with(nolock)   WHERE  STREET  LIKE '%als%'",
         1},
        {"MAPINFO_LOCALIDADES", "", "SELECT top 1000  LOCALIDAD,PARTIDO,Cod_postal FROM MAPINFO_LOCALIDADES  with(nolock) ", 2},
        {"V_MA_EMAIL", "fact", "SELECT top 1000 Evento FROM V_MA_EMAIL  with(nolock) WHERE Evento LIKE '%fact%'", 1},
        {"V_TA_TECNICOS", "luc", "SELECT top 1000 NOMBRE,IDTECNICO FROM V_TA_TECNICOS with(nolock)    WHERE NOMBRE LIKE '%luc%'",
         1},
        {"V_TA_TECNICOS", "", "SELECT top 1000 NOMBRE,IDTECNICO FROM V_TA_TECNICOS with(nolock)  ", 2},
        {"V_TA_Tareas", "", "SELECT top 1000 Descripcion,IdTarea FROM V_TA_Tareas with(nolock)  ", -1},
        {"MA_DESTINATARIOS", "",
         "SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios ", 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabla);
        lista.Registrar(QString());
        Llamada l{QString::fromUtf8(caso.tabla), QString::fromUtf8(caso.texto)};
        Consultar(l);
        EXPECT_EQ(lista.sentencia, caso.sentencia);
        if (caso.filas >= 0) {
            EXPECT_EQ(lista.filas, caso.filas);
        }
        EXPECT_EQ(l.valor, "");
        EXPECT_EQ(l.tabla, caso.tabla);
        EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join('\n').toStdString();
    }
}

TEST_F(SubConsultaLikeDemo, DestinatarioPartidoEnClienteCodigoYSucursal)
{
    lista.Registrar(QStringLiteral("SUPERMERCADO EL SOL - CASTELLI"));
    Llamada l{QStringLiteral("MA_DESTINATARIOS"), QStringLiteral("sol"), QStringLiteral("Cliente = '0001'")};
    Consultar(l);
    EXPECT_EQ(lista.sentencia, "SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios WHERE "
                               "Nombre LIKE '%sol%'   AND Cliente = '0001'");
    EXPECT_EQ(lista.campoDevuelto, "ID");
    EXPECT_EQ(l.extra3, "0001");
    EXPECT_EQ(l.valor, "ABC");
    EXPECT_EQ(l.extra1, "000002");
    EXPECT_EQ(l.extra2, "");

    // Sin elegir: valor vacío y los extra como estaban.
    lista.Registrar(QString());
    l = Llamada{QStringLiteral("MA_DESTINATARIOS"), QStringLiteral("sol")};
    Consultar(l);
    EXPECT_EQ(l.valor, "");
    EXPECT_EQ(l.extra1, "e1");
    EXPECT_EQ(l.extra2, "e2");
    EXPECT_EQ(l.extra3, "e3");
}

TEST_F(SubConsultaLikeDemo, TropaAgregaSuDefinicionUnaVezYDevuelveElId)
{
    const qint64 largo = QFileInfo(Archivo()).size();
    ASSERT_EQ(largo, 11 * 1202);
    lista.Registrar(QStringLiteral("28/11/2026"));
    Llamada l{QStringLiteral("V_MV_TROPA"), QStringLiteral("000123")};
    Consultar(l);
    EXPECT_EQ(QFileInfo(Archivo()).size(), largo + 1202);
    EXPECT_EQ(AnchosConsulta(QStringLiteral("V_MV_TROPA")),
              QStringList{"1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|"});
    EXPECT_EQ(lista.sentencia, "SELECT top 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor, id FROM "
                               "V_MV_TROPA  with(nolock) WHERE DTe LIKE '%000123%'");
    EXPECT_EQ(lista.campoDevuelto, "DTE");
    EXPECT_EQ(lista.devueltos, (QStringList{"DTE", "id"}));
    EXPECT_EQ(l.valor, "DTE-000123");
    EXPECT_EQ(vb::Trim(l.extra1), "1"); // el id como lo muestra la lista

    // La segunda vez la definición ya está; cancelar deja el id como estaba.
    lista.Registrar(QString());
    l = Llamada{QStringLiteral("V_MV_TROPA"), QString()};
    Consultar(l);
    EXPECT_EQ(QFileInfo(Archivo()).size(), largo + 1202);
    EXPECT_EQ(AnchosConsulta(QStringLiteral("V_MV_TROPA")).size(), 1);
    EXPECT_EQ(lista.sentencia,
              "SELECT top 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor,id FROM V_MV_TROPA  with(nolock) ");
    EXPECT_EQ(l.valor, "");
    EXPECT_EQ(l.extra1, "e1");
    EXPECT_EQ(gClsCons->CmpsDevueltos->Count(), 0);
}

TEST_F(SubConsultaLikeDemo, SinColumnasElAvisoYElValorVacio)
{
    const auto aviso = [](const QString& familia) {
        Guion()
            .EsperarMsgBox(ui::vbOK)
            .Texto(QStringLiteral("No hay seleccionados campos personalizados para la consulta de ") + familia)
            .Estilo(ui::vbCritical | ui::vbOKOnly)
            .Titulo(QStringLiteral("Aviso al Operador"));
    };
    // Una tabla sin definición lee el archivo dos veces y termina con el aviso.
    aviso(QStringLiteral("V_TA_BANCOS"));
    Llamada l{QStringLiteral("V_TA_BANCOS"), QStringLiteral("banco")};
    Consultar(l);
    EXPECT_EQ(l.valor, "");
    EXPECT_EQ(QFileInfo(Archivo()).size(), 11 * 1202);

    // Tropas sin columnas: el aviso no deja sus columnas en la colección del objeto.
    Definiciones(Registro("V_MV_TROPA", ""));
    aviso(QStringLiteral("Tropas"));
    l = Llamada{QStringLiteral("V_MV_TROPA"), QStringLiteral("1")};
    Consultar(l);
    EXPECT_EQ(l.valor, "");
    EXPECT_EQ(gClsCons->CmpsDevueltos->Count(), 0);

    // Clientes sin columnas: el aviso y luego la consulta de todas, cuya elección vuelve.
    aviso(QStringLiteral("Clientes"));
    lista.Registrar(QStringLiteral("1.1.3.002"));
    l = Llamada{QStringLiteral("VT_CLIENTES"), QStringLiteral("sol")};
    Consultar(l);
    EXPECT_EQ(lista.sentencia, "SELECT top 1000 * FROM VT_CLIENTES  with(nolock) ");
    EXPECT_EQ(l.valor, "1.1.3.002");
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join('\n').toStdString();
}

TEST_F(SubConsultaLikeDemo, UnaDefinicionDeUnaColumnaBuscaEnElla)
{
    Definiciones(Registro("V_TA_CAJAS", "|Descripcion|"));
    lista.Registrar(QStringLiteral("CAJA SUCURSAL NORTE"));
    Llamada l{QStringLiteral("V_TA_CAJAS"), QStringLiteral("norte")};
    Consultar(l);
    EXPECT_EQ(lista.sentencia, "SELECT top 1000 Descripcion FROM V_TA_CAJAS with(nolock)    WHERE Descripcion LIKE '%norte%'");
    EXPECT_EQ(lista.campoDevuelto, "Descripcion");
    EXPECT_EQ(l.valor, "CAJA SUCURSAL NORTE");
}

TEST_F(SubConsultaLikeDemo, UnErrorVaALaCajaCentral)
{
    DesviarTemp();
    // Un límite que no cabe en un entero largo: error 6 al leerlo.
    Cfg(QStringLiteral("TopConsArt"), QStringLiteral("99999999999"));
    Guion().EsperarMsgBox(ui::vbAbort).Contiene(QStringLiteral("Ha ocurrido el Siguiente Error (6)"));
    Llamada l{QStringLiteral("STK_MA_ARTICULOS"), QStringLiteral("tor")};
    Consultar(l);
    EXPECT_EQ(lista.veces, 0);
    EXPECT_EQ(l.valor, "");
    EXPECT_EQ(l.tabla, "STK_MA_ARTICULOS");
    ASSERT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_TRUE(Guion().Cajas()[0].titulo.contains(QLatin1String("SubConsultaLike")))
        << Guion().Cajas()[0].titulo.toStdString();
    EXPECT_TRUE(Guion().Problemas().isEmpty()) << Guion().Problemas().join('\n').toStdString();
}

TEST_F(SubConsultaLikeDemo, ArticulosConListaDePreciosEImagen)
{
    Definiciones(Registro("V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|PRECIO1|"));
    Cfg(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("NO"));
    Cfg(QStringLiteral("ConsultaArticuloConImagen"), QStringLiteral("SI"));
    lista.Registrar(QStringLiteral("GASEOSA COLA 2,25 LT"));
    Llamada l{QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("gase"), QStringLiteral("V_MA_Precios.IDLISTA = '   1'")};
    Consultar(l);
    // El precio sale de la lista unida; el objeto de consultas pasa V_MA_ARTICULOS a VT_MA_ARTICULOS.
    EXPECT_EQ(lista.sentencia,
              "SELECT top 1000 VT_MA_ARTICULOS.DESCRIPCION,VT_MA_ARTICULOS.IDARTICULO,V_MA_PRECIOS.PRECIO1,RutaImagen FROM "
              "VT_MA_ARTICULOS  with(nolock)  LEFT OUTER JOIN V_MA_Precios ON VT_MA_ARTICULOS.IdArticulo = "
              "V_MA_Precios.IdArticulo  WHERE VT_MA_ARTICULOS.DESCRIPCION LIKE 'gase%'  AND V_MA_Precios.IDLISTA = '   1'");
    EXPECT_EQ(lista.filas, 1);
    EXPECT_EQ(l.valor, "1");
}
