// El marco del control de búsqueda de códigos: cadena y propiedades, conexión propia, ajustes,
// caja de error, conversiones, el código elegido, la disposición y Esc.
#include "tests/codesearch/AnfitrionBusqueda.h"

#include "platform/ui/Conversiones.h"
#include "platform/vb/Cadenas.h"

#include <QFrame>

namespace {

using ui::Guion;

// Both accessors read and write one shared value. Assigning Tabla stores a name and derives
// nothing from it: the columns and the add image keep what the last preparation left, so changing
// the search itself takes a call to BusquedaDisponible.
TEST_F(EntornoBusqueda, LasDosCadenasSonUnaYTablaSoloGuardaElNombre)
{
    c_->gConnString(QStringLiteral("uno"));
    EXPECT_EQ(c_->ConnString(), QStringLiteral("uno"));
    c_->ConnString(QStringLiteral("dos"));
    EXPECT_EQ(c_->gConnString(), QStringLiteral("dos"));

    // The invented strings above cannot open a database, so the usable one goes back before
    // preparing.
    c_->ConnString(Cadena());
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros"), QStringLiteral("ADMIN")));
    ASSERT_FALSE(c_->imgMas->isHidden());
    c_->Tabla(QStringLiteral("VT_CLIENTES"));
    EXPECT_EQ(c_->Tabla(), QStringLiteral("VT_CLIENTES"));
    EXPECT_EQ(c_->CampoDescripcionActual(), QStringLiteral("DESCRIPCION"));
    // IDRubro still belongs to V_TA_Rubros although Tabla already says VT_CLIENTES.
    EXPECT_EQ(c_->CampoCodigoActual(), QStringLiteral("IDRubro"));
    EXPECT_FALSE(c_->imgMas->isHidden());
    EXPECT_TRUE(Grabador().textos.isEmpty());
}

// The key is found whatever its case, and the text after the equals sign is kept as it is, so
// "DATABASE = Ventas;" gives " Ventas" with its leading blank. Without a closing semicolon the
// result is empty.
TEST(BaseDeLaCadena, TomaLoQueSigueAlIgualHastaElPuntoYComa)
{
    struct Caso {
        const char* cadena;
        const char* base;
    };
    const Caso casos[] = {
        {"Server=s;Database=Ventas;", "Ventas"},
        {"Server=s;DATABASE = Ventas;", " Ventas"},
        {"Server=s;Database=Ventas", ""},
        {"Server=s;database=Ventas;UId=u;", "Ventas"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(codesearch::BusquedaCodigo::BaseDeLaCadena(QString::fromLatin1(c.cadena)),
                  QString::fromLatin1(c.base))
            << c.cadena;
    // A string with no database key raises an error, unlike one that merely lacks the final
    // semicolon, which gives an empty result.
    EXPECT_THROW(codesearch::BusquedaCodigo::BaseDeLaCadena(QStringLiteral("Server=s;")), vb::VbError);
}

TEST_F(EntornoBusqueda, AbrirConexionAbreLaPropiaYLeeLosDosAjustes)
{
    // Both flags start as true so that finding them false afterwards proves they were read from
    // the database.
    c_->DeshabilitarBCTodos = true;
    c_->DeshabilitarBCArticulos = true;
    c_->AbrirConexion();
    EXPECT_TRUE(c_->EstaConectado());
    ASSERT_TRUE(c_->ConexionPropia());
    EXPECT_EQ(c_->ConexionPropia()->State(), ado::adStateOpen);
    EXPECT_EQ(c_->ConexionPropia()->DefaultDatabase(), ruta_);
    EXPECT_EQ(c_->ConexionPropia()->CommandTimeout(), 60);
    // La base de demostración dice "NO": los ajustes del formulario se pisan.
    EXPECT_FALSE(c_->DeshabilitarBCTodos);
    EXPECT_FALSE(c_->DeshabilitarBCArticulos);
    // One call to the same procedure per setting, so opening the connection records two texts.
    EXPECT_EQ(Grabador().textos, (QStringList{QStringLiteral("sp1_getCfg"), QStringLiteral("sp1_getCfg")}));
    // El procedimiento corre después de atender los eventos pendientes.
    EXPECT_EQ(Guion().CantidadDoEvents(), 2);
}

TEST_F(EntornoBusqueda, UnaCadenaEnBlancoNoConectaNiMuestraNada)
{
    // Blanks alone count as no connection string: there is no attempt to open and no error box,
    // and the control simply stays unconnected.
    c_->ConnString(QStringLiteral("   "));
    c_->AbrirConexion();
    EXPECT_FALSE(c_->EstaConectado());
    EXPECT_EQ(Grabador().aperturas, 0);
}

// La caja de error del control no muestra la cadena de conexión ni la clave, aunque el
// proveedor las repita.
TEST_F(EntornoBusqueda, LaCajaDeErrorNoMuestraLaCadenaNiLaClave)
{
    // This failure stays in force until it is reset. Its description repeats the whole connection
    // string, password included, which gives the masking something to hide.
    Grabador().falloApertura = ado::DiagnosticoProveedor{};
    Grabador().falloApertura->nativo = 17;
    Grabador().falloApertura->descripcion = QStringLiteral("Login failed for ") + Cadena();
    // Ignorar sigue con la conexión cerrada: cada lectura de ajustes falla con su propia caja.
    Guion().EsperarMsgBox(ui::vbIgnore).Estilo(18);
    // Three boxes come out of one AbrirConexion: the failed opening, answered with Ignore, and
    // then the two setting reads, each answered with Abort.
    Guion().EsperarMsgBox(ui::vbAbort).Estilo(18);
    Guion().EsperarMsgBox(ui::vbAbort).Estilo(18);
    c_->AbrirConexion();

    ASSERT_EQ(Guion().Cajas().size(), 3u);
    for (const ui::CajaMostrada& caja : Guion().Cajas()) {
        EXPECT_TRUE(caja.texto.startsWith(QLatin1String("Ha ocurrido el Siguiente Error ("))) << caja.texto.toStdString();
        EXPECT_FALSE(caja.texto.contains(kClavePrueba)) << caja.texto.toStdString();
        EXPECT_FALSE(caja.titulo.contains(kClavePrueba)) << caja.titulo.toStdString();
        EXPECT_TRUE(caja.titulo.endsWith(QLatin1String(" Aviso al operador!!! "))) << caja.titulo.toStdString();
    }
    // The opening passes no routine name, so its title lacks the " - " separator; the boxes raised
    // by the reads carry " - sp_Cfg ".
    EXPECT_FALSE(Guion().Cajas()[0].titulo.contains(QLatin1String(" - "))) << Guion().Cajas()[0].titulo.toStdString();
    EXPECT_TRUE(Guion().Cajas()[1].titulo.contains(QLatin1String(" - sp_Cfg "))) << Guion().Cajas()[1].titulo.toStdString();
    // The provider and server stay readable in the text; the checks above look for the password.
    EXPECT_TRUE(Guion().Cajas()[0].texto.contains(QLatin1String("Login failed for PROVIDER=SQLOLEDB;Server=grabador;")))
        << Guion().Cajas()[0].texto.toStdString();
    // Una apertura ignorada deja el control sin conectar, y los ajustes en falso.
    EXPECT_FALSE(c_->EstaConectado());
    EXPECT_FALSE(c_->DeshabilitarBCTodos);

    // Por eso la próxima preparación vuelve a abrir la conexión.
    Grabador().falloApertura.reset();
    QString tabla = QStringLiteral("V_TA_Rubros");
    EXPECT_TRUE(c_->BusquedaDisponible(tabla));
    EXPECT_TRUE(c_->EstaConectado());
    EXPECT_EQ(c_->ConexionPropia()->State(), ado::adStateOpen);
    // The count includes the failed attempt: one from AbrirConexion and one from the preparation
    // that reopened the connection.
    EXPECT_EQ(Grabador().aperturas, 2);
}

// Reintentar vuelve a correr la apertura que falló; no queda nada anotado en ningún registro.
TEST_F(EntornoBusqueda, ReintentarVuelveAAbrirLaConexion)
{
    // Just one opening fails, so the retry succeeds. The failure plan is global and must be
    // cleared afterwards, or it could reach other tests.
    ado::FallasGlobales().FallarAperturas(1);
    Guion().EsperarMsgBox(ui::vbRetry).Estilo(18).Contiene(QStringLiteral("Ha ocurrido el Siguiente Error ("));
    c_->AbrirConexion();
    ado::FallasGlobales().Limpiar();
    EXPECT_TRUE(c_->EstaConectado());
    EXPECT_EQ(c_->ConexionPropia()->State(), ado::adStateOpen);
    EXPECT_EQ(Grabador().aperturas, 2);
    // The settings are read once, after the successful attempt; a repeat of the whole routine's
    // reads would leave more than two texts.
    EXPECT_EQ(Grabador().textos.size(), 2);
}

TEST_F(EntornoBusqueda, LaClaveSaleDeLaCajaSinEstropearElResto)
{
    struct Caso {
        const char* clave;
        const char* descripcion;
        const char* texto;
    };
    // The password "ab" is also the start of "abrir", so replacing every occurrence would ruin the
    // message: "Pwd=ab" becomes "Pwd=****" and "sin abrir" survives. A password standing alone as
    // a word, such as Secreto99, is masked even without "Pwd=" before it.
    const Caso casos[] = {
        {"ab", "Login failed; Pwd=ab; sin abrir", "Ha ocurrido el Siguiente Error (5) Login failed; Pwd=****; sin abrir"},
        {"Secreto99", "clave Secreto99 rechazada", "Ha ocurrido el Siguiente Error (5) clave **** rechazada"},
    };
    for (const Caso& caso : casos) {
        // The string is only stored, to tell the control which password to hide; the error is
        // handed over directly and nothing is opened.
        c_->ConnString(QStringLiteral("Server=grabador;Database=x;UId=sa;Pwd=") + QString::fromLatin1(caso.clave) +
                       QStringLiteral(";"));
        Guion().EsperarMsgBox(ui::vbAbort).Texto(QString::fromLatin1(caso.texto));
        c_->TratamientoErrores(vb::VbError(5, QString::fromLatin1(caso.descripcion)));
    }
}

TEST_F(EntornoBusqueda, SpCfgLeeElAjusteYLosMensajesCaenEnValorAux)
{
    // Both rows have an empty VALOR and the same VALORAUX, so the different results below depend
    // on the key's name and not on its data.
    EjecutarDirecto(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES "
                                   "('DATOS', 'Mensaje_Bienvenida', '', 'Hola'), ('DATOS', 'OtraClave', '', 'Hola')"));
    c_->AbrirConexion();
    struct Caso {
        const char* campo;
        const char* resultado;
        const char* aux;
    };
    // The message key falls back to VALORAUX and is found in lower case; OtraClave returns its
    // empty VALOR and leaves "Hola" in aux. A missing key gives a single blank, not an empty
    // string, so callers cannot test for absence with an empty comparison.
    const Caso casos[] = {
        {"mensaje_bienvenida", "Hola", "Hola"},
        {"OtraClave", "", "Hola"},
        {"NoExiste", " ", ""},
        {"DeshabilitaBusquedaCodigo", "NO", ""},
    };
    for (const Caso& caso : casos) {
        // A value set beforehand shows that aux is overwritten in each of these cases, even when
        // the key does not exist.
        QString aux = QStringLiteral("antes");
        EXPECT_EQ(c_->sp_Cfg(QString::fromLatin1(caso.campo), aux), QString::fromLatin1(caso.resultado)) << caso.campo;
        EXPECT_EQ(aux, QString::fromLatin1(caso.aux)) << caso.campo;
    }
}

TEST_F(EntornoBusqueda, SpCfgSinProcedimientoMuestraLaCajaConSuRutina)
{
    c_->AbrirConexion();
    // The procedure is removed after connecting, so the two reads made while opening succeed and
    // just the direct call below fails.
    EjecutarDirecto(QStringLiteral("DELETE FROM dervola_procedimientos WHERE NOMBRE = 'sp1_getCfg'"));
    Guion().EsperarMsgBox(ui::vbRetry).Estilo(18);
    QString aux = QStringLiteral("antes");
    // Retry does not run the procedure again here: one box appears, the result is empty and aux
    // keeps "antes". In AbrirConexion the same answer does repeat the opening.
    EXPECT_EQ(c_->sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigo"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("antes"));
    ASSERT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_TRUE(Guion().Cajas()[0].titulo.endsWith(QLatin1String(" - sp_Cfg Aviso al operador!!! ")))
        << Guion().Cajas()[0].titulo.toStdString();
}

TEST_F(EntornoBusqueda, TratamientoErroresArmaTextoYTituloYDevuelveElBoton)
{
    // Error number 0 means nothing failed: no box is shown and the answer is 0.
    EXPECT_EQ(c_->TratamientoErrores(vb::VbError(0, QStringLiteral("nada"))), 0);
    Guion().EsperarMsgBox(ui::vbRetry)
        .Texto(QStringLiteral("Ha ocurrido el Siguiente Error (13) No coinciden"))
        .Titulo(QStringLiteral("Origen - Rutina Aviso al operador!!! "))
        .Estilo(18);
    const vb::Variant rutina(QStringLiteral("Rutina"));
    // The description is trimmed before it enters the text, while source and routine are joined
    // with " - " in the title. The button pressed is returned, so the caller decides whether to
    // retry or go on.
    EXPECT_EQ(c_->TratamientoErrores(vb::VbError(13, QStringLiteral(" No coinciden "), QStringLiteral("Origen")),
                                     nullptr, &rutina),
              ui::vbRetry);
}

TEST_F(EntornoBusqueda, FmtLeerCodigoYFieldVal)
{
    struct Caso {
        const char* codigo;
        int largo; // 0: sin Largo
        const char* esperado;
    };
    // Numbers are aligned to the right and other texts are just trimmed: "12" in 4 gives "  12",
    // "A1" stays "A1". Text longer than the width keeps its first characters, so "123456" gives
    // "1234". With no width, " 7 " gives "  7", as long as the text that came in.
    const Caso casos[] = {
        {"12", 4, "  12"}, {"A1", 4, "A1"}, {" 7 ", 0, "  7"}, {"123456", 4, "1234"}, {" B2 ", 0, "B2"},
    };
    for (const Caso& caso : casos) {
        const vb::Variant largo(caso.largo);
        // The width is an optional argument passed by pointer; null means it was left out, which
        // is not the same as a width of 0.
        EXPECT_EQ(c_->FmtLeerCodigo(QString::fromLatin1(caso.codigo), caso.largo ? &largo : nullptr),
                  QString::fromLatin1(caso.esperado))
            << caso.codigo;
    }
    // A database Null becomes an empty string, so callers can use the value as text without
    // checking first.
    EXPECT_EQ(c_->FieldVal(vb::Variant::Null()).toString(), QString());
    EXPECT_EQ(c_->FieldVal(vb::Variant(15)).toString(), QStringLiteral("15"));
}

TEST_F(EntornoBusqueda, ObtieneCodigoLeeElCodigoDeLaFilaElegida)
{
    const QString blancos(50, QLatin1Char(' '));
    struct Caso {
        QString fila;
        const char* codigo;
    };
    // The code is the trimmed last 15 characters of the row once its trailing blanks are gone. The
    // 20-letter code therefore loses A to E, and a row without a code yields the end of its
    // description, "BASTANTE LARGA".
    const Caso casos[] = {
        {QStringLiteral("ALMACEN") + blancos + QStringLiteral("   7"), "7"},
        {QStringLiteral("LARGO") + blancos + QStringLiteral("ABCDEFGHIJKLMNOPQRST"), "FGHIJKLMNOPQRST"},
        {QStringLiteral("UNA DESCRIPCION BASTANTE LARGA") + blancos, "BASTANTE LARGA"},
    };
    for (const Caso& caso : casos) {
        c_->LstBusqueda->clear();
        c_->LstBusqueda->addItem(caso.fila);
        c_->LstBusqueda->setCurrentRow(0);
        // Deliveries accumulate in the form, so they are cleared to compare one case at a time.
        form_->codigos.clear();
        c_->ObtieneCodigo(false);
        EXPECT_EQ(form_->codigos, QStringList{QString::fromLatin1(caso.codigo)}) << caso.fila.toStdString();
    }
    c_->LstBusqueda->clear();
    form_->codigos.clear();
    // With no row to read, the form still receives one delivery, an empty code.
    c_->ObtieneCodigo(false);
    EXPECT_EQ(form_->codigos, QStringList{QString()});
}

TEST_F(EntornoBusqueda, ConFechaElControlTomaLaMedidaDelAlmanaque)
{
    // The box's Tag, not Tabla, decides the layout when the control is resized. In date mode the
    // requested 500 by 400 is discarded in favour of the almanac's width and the height of box
    // plus almanac.
    c_->TxtBusqueda->setProperty("Tag", QStringLiteral("FECHA"));
    c_->resize(500, 400);
    EXPECT_EQ(c_->width(), c_->Calendar->width());
    EXPECT_EQ(c_->height(), c_->TxtBusqueda->height() + c_->Calendar->height());
    EXPECT_TRUE(c_->LstBusqueda->isHidden());

    c_->TxtBusqueda->setProperty("Tag", QStringLiteral("V_TA_Rubros"));
    // Going back to a table name must undo the date layout: the list returns and the almanac hides
    // in the same resize.
    c_->resize(ui::TwipsAPixeles(3930), ui::TwipsAPixeles(3780));
    EXPECT_FALSE(c_->LstBusqueda->isHidden());
    EXPECT_TRUE(c_->Calendar->isHidden());
    // Cuadro, tres imágenes a su derecha y la lista debajo.
    EXPECT_EQ(c_->IMGOK->x(), ui::TwipsAPixeles(ui::PixelesATwips(c_->TxtBusqueda->width()) + 10));
    EXPECT_GT(c_->imgMas->x(), c_->IMGOK->x());
    EXPECT_GT(c_->ImgX->x(), c_->imgMas->x());
    EXPECT_GT(c_->LstBusqueda->y(), c_->TxtBusqueda->y() + c_->TxtBusqueda->height() - 1);
}

TEST_F(EntornoBusqueda, EscEnLaListaEntregaUnCodigoVacioUnaVezYEnElCuadroDos)
{
    ASSERT_TRUE(Preparar(QStringLiteral("V_TA_Rubros")));
    c_->TxtBusqueda->setText(QStringLiteral("alm"));
    // Buscar is filled so that Esc can be seen to empty it along with the box; otherwise the old
    // text would remain for a later preparation.
    c_->Buscar = QStringLiteral("algo");
    Tecla(c_->LstBusqueda, Qt::Key_Escape);
    EXPECT_EQ(form_->codigos, QStringList{QString()});
    EXPECT_EQ(c_->TxtBusqueda->text(), QString());
    EXPECT_EQ(c_->Buscar, QString());

    form_->codigos.clear();
    c_->TxtBusqueda->setText(QStringLiteral("alm"));
    Tecla(c_->TxtBusqueda, Qt::Key_Escape);
    // Esc in the box reaches the form twice, both times with an empty code, so a form must
    // tolerate the repeated notice. The list is left empty as well.
    EXPECT_EQ(form_->codigos, (QStringList{QString(), QString()}));
    EXPECT_EQ(c_->LstBusqueda->count(), 0);
}

} // namespace
