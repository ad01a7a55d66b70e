// Definiciones de consulta por tabla: la tabla de reglas y las dos formas de consultar
// (con el archivo de definiciones y sin él) sobre la base de demostración.
#include "tests/lookup/ConsultaGuionada.h"

#include "lookup/Def_QConsulta.h"
#include "platform/vb/Cadenas.h"
#include "tests/TextosCortados.h"

#include <QDir>

namespace {

// One table name with what the rule must leave in each of the three reference parameters, and the
// name the table has afterwards, which some rules replace.
struct CasoRegla
{
    const char* tabla;
    const char* descripcion;
    const char* clave;
    const char* extra;
    const char* tablaDespues;
};

} // namespace

TEST(ReglaDefinicionConsulta, PrimeraReglaQueCoincide)
{
    // The final S is not always dropped: Bancos gives IDBanco, but Cajas, Areas and Funciones keep
    // theirs. Tables are matched in any case, yet the derived key copies the caller's letters, so
    // v_ta_bancos gives IDbanco.
    const CasoRegla casos[] = {
        // Claves derivadas con la grafía de quien llama y sin la S final.
        {"v_ta_bancos", "DESCRIPCION", "IDbanco", "", "v_ta_bancos"},
        {"V_TA_Bancos", "DESCRIPCION", "IDBanco", "", "V_TA_Bancos"},
        {"V_TA_Cajas", "DESCRIPCION", "IDCajas", "", "V_TA_Cajas"},
        {"P_TA_Areas", "Descripcion", "IDAreas", "", "P_TA_Areas"},
        {"V_TA_Tecnicos", "NOMBRE", "IDTecnico", "", "V_TA_Tecnicos"},
        {"P_MA_Empresas", "NombreEmpresa", "IDEmpresa", "", "P_MA_Empresas"},
        {"P_TA_Funciones", "DESCRIPCION", "IDFunciones", "", "P_TA_Funciones"},
        {"V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION", "V_MA_ARTICULOS"},
        {"MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION", "MA_ARTICULOS"},
        // Tablas sueltas.
        {"VT_CLIENTES", "Razon_Social", "Codigo", "", "VT_CLIENTES"},
        {"TA_COMPROBANTES", "Descripcion", "Codigo", "", "VT_TA_Cpte"},
        {"v_ta_cpte", "Descripcion", "Codigo", "", "VT_TA_Cpte"},
        {"TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION", "TA_Cpte"},
        {"MA_CHOFERES", "APELLIDO, NOMBRES", "CODIGO", "NOMBRES", "MA_CHOFERES"},
        {"MA_VEHICULOS", "PATENTE,TIPO_VEHICULO,MODELO,TIPO", "PATENTE", "MODELO", "MA_VEHICULOS"},
        {"MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION", "MV_EJERCICIOS"},
        {"TA_USUARIOS", "NOMBRE", "NOMBRE", "", "TA_USUARIOS"},
        // Por el comienzo del nombre.
        {"TA_CPRA_VTA", "DESCRIPCION", "CODIGO", "DESCRIPCION", "TA_CPRA_VTA"},
        {"ta_codigospostales", "LOCALIDAD", "cp", "LOCALIDAD", "ta_codigospostales"},
        {"MA_CONTACTOS", "Razon_Social", "Codigo", "Razon_Social", "MA_CONTACTOS"},
        {"MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal", "MA_CLIENTES"},
        {"MA_CUENTAS", "Descripcion", "Codigo", "Descripcion", "MA_CUENTAS"},
        {"[MA_CASH-GRUPO]", "nombre", "Codigo", "nombre", "[MA_CASH-GRUPO]"},
        {"MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO", "MV_PROYECTOS"},
        // Sin regla: quedan las tres como vinieron.
        {"V_TA_FAMILIAS", "d", "c", "e", "V_TA_FAMILIAS"},
        {"MV_ASIENTOS", "d", "c", "e", "MV_ASIENTOS"},
        {"[MA_OTRA]", "d", "c", "e", "[MA_OTRA]"},
    };
    for (const CasoRegla& caso : casos) {
        SCOPED_TRACE(caso.tabla);
        QString tabla = QString::fromUtf8(caso.tabla);
        // Marker values that none of the rules produces. They tell a parameter that a rule emptied
        // from one that was never touched: the tables without a rule must keep d, c and e.
        QString descripcion = QStringLiteral("d"), clave = QStringLiteral("c"), extra = QStringLiteral("e");
        // The resulting name is both returned and written to the argument, so TA_COMPROBANTES must
        // read VT_TA_Cpte in the two places.
        EXPECT_EQ(ReglaDefinicionConsulta(tabla, descripcion, clave, extra), caso.tablaDespues);
        EXPECT_EQ(tabla, caso.tablaDespues);
        EXPECT_EQ(descripcion, caso.descripcion);
        EXPECT_EQ(clave, caso.clave);
        EXPECT_EQ(extra, caso.extra);
    }
}

TEST(ReglaDefinicionConsulta, ClavesDeLosTresGrupos)
{
    // Most keys are ID plus the rest of the table name, but some are fixed: TipoArticulo gives
    // IDTIPO and V_TA_CPRA_VTA gives IDCOND_CPRA_VTA. A key computed from the name alone would be
    // wrong for these.
    const std::pair<const char*, const char*> grupos[] = {
        {"V_TA_Cajas", "IDCajas"},
        {"V_TA_Bancos", "IDBanco"},
        {"V_TA_MotivoVta", "IDMotivoVta"},
        {"V_TA_MotivoCpra", "IDMotivoCpra"},
        {"V_TA_Deposito", "IDDeposito"},
        {"V_TA_Tecnicos", "IDTecnico"},
        {"V_TA_Tareas", "IDTarea"},
        {"V_TA_Unidad", "IDUnidad"},
        {"V_TA_TipoArticulo", "IDTIPO"},
        {"V_TA_Rubros", "IDRubro"},
        {"V_TA_MotivoStock", "IDMotivoStock"},
        {"V_TA_CPRA_VTA", "IDCOND_CPRA_VTA"},
        {"V_TA_CATEGORIA", "IDCATEGORIA"},
        {"V_TA_DESTINO", "IDDESTINO"},
        {"V_TA_ORIGEN", "IDORIGEN"},
        {"P_TA_NIVELESTUDIO", "IDNIVELESTUDIO"},
        {"P_TA_CONOCIMIENTOS", "IDCONOCIMIENTO"},
        {"P_TA_Categorizacion", "IDCategorizacion"},
        {"P_TA_CentroMedico", "IDCentroMedico"},
        {"P_TA_FormasDePago", "IDFormasDePago"},
        {"P_MA_Empresas", "IDEmpresa"},
        {"P_TA_ZONARESIDENCIA", "IDZONARESIDENCIA"},
        {"P_TA_ObraSocial", "IDObraSocial"},
        {"P_TA_MotivoEgreso", "IDMotivoEgreso"},
        {"P_TA_Grupos", "IDGrupo"},
        {"P_TA_EstadoBusqueda", "IDEstadoBusqueda"},
        {"P_TA_Areas", "IDAreas"},
        {"P_TA_IDIOMAS", "IDIDIOMA"},
        {"P_TA_TITULOs", "IDTITULO"},
        {"P_TA_ESTADOPOSTULANTE", "IDESTADOPOSTULANTE"},
        {"P_TA_Parentesco", "IDParentesco"},
        {"P_TA_EstadoCivil", "IDEstadoCivil"},
        {"TA_Categoria", "IDCategoria"},
        {"TA_Deposito", "IDDeposito"},
        {"TA_MotivoStock", "IDMotivoStock"},
        {"TA_TipoArticulo", "IDTIPO"},
        {"TA_Rubros", "IDRubro"},
    };
    for (const auto& [nombre, esperada] : grupos) {
        QString tabla = QString::fromUtf8(nombre), descripcion, clave, extra;
        ReglaDefinicionConsulta(tabla, descripcion, clave, extra);
        EXPECT_EQ(clave, esperada) << nombre;
        EXPECT_EQ(extra, "") << nombre;
    }
}

// Fixture for both ways of querying. A test chooses the way by calling ConArchivo or not,
// registers with Lista what the user does, and calls Consultar; the references below then show
// what the dialog received.
class DefinicionConsultaDemo : public EntornoConsultaGuionada
{
protected:
    // Writes the default definitions. It has to come before Consultar, and its effect lasts for
    // the rest of the test.
    static void ConArchivo() { CreaConsultasPorDefecto(gClsCons()); }

    // El diálogo en lista: guarda lo que recibió y elige la fila con ese texto (nulo: cancela).
    void Lista(const QString& fila) { lista.Registrar(fila); }

    struct Resultado
    {
        QString tabla, descripcion, clave, extra;
    };
    // Starts with the three texts empty and returns them as DefinicionConsulta left them, together
    // with the table name, which may also have changed.
    static Resultado Consultar(const QString& tabla, bool siempre = true)
    {
        Resultado r{tabla, {}, {}, {}};
        DefinicionConsulta(r.tabla, r.descripcion, r.clave, r.extra, siempre, QString());
        return r;
    }

    // Aliases of the members of lista, which belongs to the base class and so exists before they
    // are bound. They follow each new query without being read again.
    const QString& sentencia = lista.sentencia;
    const QString& campoDevuelto = lista.campoDevuelto;
    const std::optional<QStringList>& devueltos = lista.devueltos;
    const int& filas = lista.filas;
};

TEST_F(DefinicionConsultaDemo, ConArchivoLaSentenciaDeLaReglaEsLaOpcional)
{
    ConArchivo();
    ASSERT_TRUE(UsaDefinicionesConsulta());
    Lista(QStringLiteral("NOTA DE CREDITO"));
    const Resultado r = Consultar(QStringLiteral("TA_Cpte"));
    // The statement is put together from the rule: description, key and table, here DESCRIPCION,
    // CODIGO and TA_Cpte.
    EXPECT_EQ(sentencia, "select DESCRIPCION,CODIGO from TA_Cpte ");
    EXPECT_EQ(campoDevuelto, "CODIGO");
    // The extra column of the rule is requested as an additional returned column. That is how
    // r.extra goes from being a column name to holding the text of the chosen row.
    EXPECT_EQ(devueltos, QStringList{"DESCRIPCION"});
    EXPECT_EQ(filas, 2);
    // The key is compared without the blanks around it.
    EXPECT_EQ(vb::Trim(r.clave), "NC");
    EXPECT_EQ(r.extra, "NOTA DE CREDITO");
    EXPECT_EQ(r.descripcion, "DESCRIPCION");
    // La colección del objeto vuelve vacía para la consulta siguiente.
    EXPECT_EQ(gClsCons->CmpsDevueltos->Count(), 0);
    EXPECT_TRUE(gClsCons->CampoDevuelto.isEmpty());
}

TEST_F(DefinicionConsultaDemo, ConArchivoUnaTablaDefinidaUsaSuDefinicion)
{
    ConArchivo();
    Lista(QStringLiteral("CAJA CENTRAL"));
    const Resultado r = Consultar(QStringLiteral("MA_CUENTAS"));
    // The stored definition wins over the statement of the rule, as the row limit and the order
    // show. The returned field still comes from the rule, with its spelling Codigo.
    EXPECT_EQ(sentencia, "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION");
    EXPECT_EQ(campoDevuelto, "Codigo");
    EXPECT_EQ(devueltos, QStringList{"Descripcion"});
    EXPECT_EQ(r.clave, "1.1.1.001");
    EXPECT_EQ(r.extra, "CAJA CENTRAL");
}

TEST_F(DefinicionConsultaDemo, ConArchivoSinExtraYLaTablaReemplazada)
{
    ConArchivo();
    Lista(QStringLiteral("BANCO PROVINCIA"));
    Resultado r = Consultar(QStringLiteral("V_TA_Bancos"));
    EXPECT_EQ(sentencia, "select DESCRIPCION,IDBanco from V_TA_Bancos ");
    // A rule with no extra column leads to an empty list, not to a missing one; without the file
    // the value is nullopt instead.
    EXPECT_EQ(devueltos, QStringList{});
    EXPECT_EQ(vb::Trim(r.clave), "2");
    EXPECT_EQ(r.extra, ""); // sin extra ni valores queda la que tenía

    Lista(QStringLiteral("FACTURA"));
    r = Consultar(QStringLiteral("TA_COMPROBANTES"));
    // The caller sees the replaced name, so from here on its variable refers to VT_TA_Cpte.
    EXPECT_EQ(r.tabla, "VT_TA_Cpte");
    EXPECT_EQ(sentencia, "select Descripcion,Codigo from VT_TA_Cpte ");
    EXPECT_EQ(vb::Trim(r.clave), "FC");
}

TEST_F(DefinicionConsultaDemo, ConArchivoCancelarDejaClaveYExtraVacias)
{
    ConArchivo();
    Lista(QString());
    // Built by hand because Consultar always starts with empty texts. Neither the earlier values
    // nor the column names that the rule puts in their place may remain after a cancel.
    Resultado r{QStringLiteral("TA_Cpte"), {}, QStringLiteral("anterior"), QStringLiteral("anterior")};
    DefinicionConsulta(r.tabla, r.descripcion, r.clave, r.extra, true, QString());
    EXPECT_EQ(r.clave, "");
    EXPECT_EQ(r.extra, "");
    EXPECT_EQ(gClsCons->CmpsDevueltos->Count(), 0);
}

TEST_F(DefinicionConsultaDemo, SinArchivoLaSentenciaSimple)
{
    // The starting point of the test: no definitions in use unless ConArchivo has been called.
    ASSERT_FALSE(UsaDefinicionesConsulta());
    Lista(QStringLiteral("CAJA CENTRAL"));
    const Resultado r = Consultar(QStringLiteral("MA_CUENTAS"));
    // La sentencia va entera, sin columnas devueltas: la extra queda con el nombre de la columna.
    EXPECT_EQ(sentencia, "select Descripcion,Codigo from MA_CUENTAS ");
    EXPECT_EQ(campoDevuelto, "Codigo");
    EXPECT_EQ(devueltos, std::nullopt);
    EXPECT_EQ(r.clave, "1.1.1.001");
    EXPECT_EQ(r.extra, "Descripcion");

    Lista(QString());
    const Resultado cancelada = Consultar(QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(cancelada.clave, "");
    // Only the key is cleared on cancel. The extra keeps the column name, unlike the way with the
    // file, where both end up empty; a caller has to look at the key to know whether something was
    // chosen.
    EXPECT_EQ(cancelada.extra, "Descripcion");
}

// With siempre false and no file, the function just applies the rule: the caller gets the
// description and key columns, and no dialog opens.
TEST_F(DefinicionConsultaDemo, SinArchivoNiConsultarSiempreNoHayConsulta)
{
    const Resultado r = Consultar(QStringLiteral("V_TA_Cajas"), false);
    EXPECT_EQ(r.descripcion, "DESCRIPCION");
    EXPECT_EQ(r.clave, "IDCajas");
    EXPECT_TRUE(Guion().Modales().isEmpty());
}

TEST_F(DefinicionConsultaDemo, LosProgramasHermanosNoUsanElArchivo)
{
    ConArchivo();
    // The list that applies while the INI has not set one. An entry in the INI replaces it
    // entirely instead of adding to it.
    EXPECT_EQ(ProgramasSinDefiniciones(), (QStringList{"RXVENTAS", "RXCOMPRAS", "RXSTOCK"}));
    QFile ini(QDir(Programa()).filePath(QStringLiteral("RX500pr.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The names are separated by commas and the blank after the comma is dropped, so the second
    // one reads dervola.
    ini.write("[Consultas]\r\nProgramasSinDefiniciones=RXPOS, dervola\r\n");
    // Closed before the list is read again, so that what was written is already on disk.
    ini.close();
    EXPECT_EQ(ProgramasSinDefiniciones(), (QStringList{"RXPOS", "dervola"}));
    // The definitions file is still there; the new list alone switches it off, and the query below
    // goes back to the simple statement.
    EXPECT_FALSE(UsaDefinicionesConsulta());
    Lista(QStringLiteral("CAJA CENTRAL"));
    const Resultado r = Consultar(QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(sentencia, "select Descripcion,Codigo from MA_CUENTAS ");
    EXPECT_EQ(r.clave, "1.1.1.001");
}

TEST_F(DefinicionConsultaDemo, UnaTablaSinReglaSeConsultaDesdeLaTabla)
{
    // Sin columna clave no se arma "select , from V_TA_FAMILIAS": la tabla da sus columnas y
    // se devuelve la primera.
    for (const bool archivo : {true, false}) {
        SCOPED_TRACE(archivo ? "con archivo" : "sin archivo");
        // The pass without the file comes second, so it has to remove what the first one wrote.
        if (archivo)
            ConArchivo();
        else
            QFile::remove(Archivo());
        Lista(QStringLiteral("0101"));
        const Resultado r = Consultar(QStringLiteral("V_TA_FAMILIAS"));
        EXPECT_EQ(sentencia, "SELECT TOP 1000 IdFamilia,Descripcion FROM V_TA_FAMILIAS  ORDER BY Descripcion");
        EXPECT_EQ(campoDevuelto, "IdFamilia");
        EXPECT_EQ(r.clave, "0101");
        // The description is the one visible difference between the two ways: empty with the file
        // and an asterisk between blanks without it. The statement, the field and the key are the
        // same.
        EXPECT_EQ(r.descripcion, archivo ? "" : " * ");
    }
}

// Las consultas de la demostración (unidades, rubros, marcas, clientes y proveedores) muestran
// enteros cada título y cada valor de sus columnas, con el archivo de definiciones y sin él.
TEST_F(DefinicionConsultaDemo, LasListasDeLaDemostracionMuestranEnterosTitulosYValores)
{
    Ejecutar(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (idTipo, Descripcion) VALUES ('0005', 'LA MOLIENDA')"));
    // Gathers the cut texts of all the lists instead of stopping at the first, so that a failure
    // names every table, column and value at once.
    QStringList cortados;
    int listas = 0;
    // A single registration serves the ten dialogs. It captures by reference, so cortados and
    // listas add up across them.
    Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3"), [&](QWidget* w) {
        auto* f = static_cast<Lib_FrmCons3*>(w);
        ++listas;
        const QString tabla = f->NombreTabla();
        cortados << prueba::TextosCortados(f);
        // The header class of the list knows the text it really draws, which can be shorter than
        // the title of the column.
        const auto* cabecera = dynamic_cast<const ui::CabeceraListView*>(f->ListView1->header());
        // An empty list would have nothing to cut and would pass without proving anything, so a
        // minimum of columns and rows is required.
        EXPECT_GE(f->ListView1->CantidadColumnas(), 2) << tabla.toStdString();
        EXPECT_GE(f->ListView1->CantidadFilas(), 3) << tabla.toStdString();
        // Two ways of counting meet here: Columna and Fila start at 1, while the header, the cells
        // and text(c) start at 0, hence the c + 1.
        for (int c = 0; c < f->ListView1->CantidadColumnas(); ++c) {
            const QString titulo = f->ListView1->Columna(c + 1)->Text();
            if (cabecera->TextoMostrado(c) != titulo)
                cortados << tabla + QStringLiteral(": título ") + titulo + QStringLiteral(" como ") + cabecera->TextoMostrado(c);
            for (int i = 1; i <= f->ListView1->CantidadFilas(); ++i)
                if (f->ListView1->CeldaRecortada(f->ListView1->Fila(i), c))
                    cortados << tabla + QStringLiteral(": ") + titulo + QStringLiteral(" \"")
                                    + f->ListView1->Fila(i)->text(c) + QLatin1Char('"');
        }
        f->CmdCancelar_Click();
    });
    const char* tablas[] = {"V_ta_unidad", "v_ta_rubros", "v_ta_tipoArticulo", "VT_CLIENTES", "vt_proveedores"};
    // First without the file, because once ConArchivo has written it the following queries use it.
    for (const bool archivo : {false, true}) {
        if (archivo)
            ConArchivo();
        for (const char* tabla : tablas)
            Consultar(QString::fromLatin1(tabla));
    }
    // Five tables in two passes. A query that opened no dialog would lower the count.
    EXPECT_EQ(listas, 10);
    EXPECT_EQ(cortados, QStringList());
}
