// Funciones: textos, números, rutas, fechas y el diálogo de error.
#include "tests/Soporte.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Pasos.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCursor>
#include <QDialog>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

using kirovex2::Funciones;

namespace {

class FuncionesPrueba : public PerfilRegional
{
protected:
    Funciones f;
};

} // namespace

TEST_F(FuncionesPrueba, AjustarRellenaOCortaAlAnchoExacto)
{
    struct Caso { QString texto; int ancho; QString derecha; QString izquierda; };
    const Caso casos[] = {
        {"abc", 5, "  abc", "abc  "},
        {"abcdef", 4, "cdef", "abcd"},
        {"abcd", 4, "abcd", "abcd"},
        {"", 2, "  ", "  "},
        {"ñandú", 3, "ndú", "ñan"},
        {"x", 0, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString() + " " + std::to_string(c.ancho));
        EXPECT_EQ(f.AjustarDerecha(c.texto, c.ancho), c.derecha);
        EXPECT_EQ(f.AjustarIzquierda(c.texto, c.ancho), c.izquierda);
    }
}

TEST_F(FuncionesPrueba, FormatoCodigoAlineaALaDerechaSinCortar)
{
    EXPECT_EQ(f.FormatoCodigo("1"), "   1");              // ancho predeterminado 4
    EXPECT_EQ(f.FormatoCodigo("12345"), "12345");        // más largo: entero
    EXPECT_EQ(f.FormatoCodigo("7", 25), QString(24, ' ') + "7");
    EXPECT_EQ(f.FormatoCodigo("ab ", 4), " ab ");         // no recorta
    EXPECT_EQ(f.FormatoCodigo(vb::Variant(42)), "  42");
    EXPECT_EQ(f.FormatoCodigo(vb::Variant::Null()), "    ");
    EXPECT_EQ(f.FormatoCodigo(vb::Variant(1.5), 6), "   1,5");
}

TEST_F(FuncionesPrueba, TextoAMonedaLeeConComaOPuntoYRedondeaAlPar)
{
    struct Caso { QString texto; long long diezmilesimos; };
    const Caso casos[] = {
        {"", 0},           {"   ", 0},          {"12", 120000},          {" 1,5 ", 15000},
        {"1.5", 15000},    {"-2,25", -22500},    {"+3", 30000},           {"1.234,56", 12345600},
        {"1,234.56", 12345600}, {"1.234.567", 12345670000LL}, {",5", 5000}, {"5,", 50000},
        {"1E3", 10000000}, {"2,5e-1", 2500},     {"0,00005", 0},          {"0,00015", 2},
        {"0,00025", 2},    {"0,000251", 3},      {"-0,00015", -2},
        {"922337203685477,5807", 9223372036854775807LL},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const vb::Variant v = f.TextoAMoneda(c.texto);
        EXPECT_EQ(v.type(), vb::vbCurrency);
        EXPECT_EQ(v.currencyRaw(), c.diezmilesimos);
    }
}

TEST_F(FuncionesPrueba, TextoANumeroRechazaLoQueNoEsNumero)
{
    const QString invalidos[] = {"abc", "12a", "-", ".", "1 2", "$5", "1e", "1..2", "1,2,3.4.5", ".5.", "1,,5", "1.,5"};
    for (const QString& t : invalidos) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(NUMERO_ERROR_VB(f.TextoAMoneda(t)), 13);
        EXPECT_EQ(NUMERO_ERROR_VB(f.TextoAEntero(t)), 13);
        EXPECT_EQ(NUMERO_ERROR_VB(f.TextoADoble(t)), 13);
    }
    EXPECT_EQ(NUMERO_ERROR_VB(f.TextoAMoneda("999999999999999999")), 6);
    EXPECT_EQ(NUMERO_ERROR_VB(f.TextoAEntero("2147483648")), 6);
    EXPECT_EQ(NUMERO_ERROR_VB(f.TextoADoble("1e9999")), 6);
    EXPECT_EQ(NUMERO_ERROR_VB(f.TextoAMoneda(vb::Variant::Null())), 94);
}

TEST_F(FuncionesPrueba, TextoAEnteroYTextoADoble)
{
    struct Caso { QString texto; int entero; double doble; };
    const Caso casos[] = {
        {"", 0, 0.0},          {" 42 ", 42, 42.0},      {"2,5", 2, 2.5},          {"3,5", 4, 3.5},
        {"-2,5", -2, -2.5},    {"1.234,5", 1234, 1234.5}, {"-1,234.75", -1235, -1234.75},
        {"1e-3", 0, 0.001},    {"2147483647", 2147483647, 2147483647.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(f.TextoAEntero(c.texto), c.entero);
        EXPECT_DOUBLE_EQ(f.TextoADoble(c.texto), c.doble);
    }
    // Un valor que no es texto se convierte directamente.
    EXPECT_EQ(f.TextoAMoneda(vb::Variant(2.5)).currencyRaw(), 25000);
    EXPECT_EQ(f.TextoAEntero(vb::Variant(6.5)), 6);
    EXPECT_DOUBLE_EQ(f.TextoADoble(vb::Variant(7)), 7.0);
}

TEST_F(FuncionesPrueba, DividirRutaDaCarpetaArchivoExtensionYNombre)
{
    struct Caso { QString ruta; QString carpeta, archivo, extension, nombre; };
    const Caso casos[] = {
        {"/home/u/fotos/casa.jpg", "/home/u/fotos/", "casa.jpg", "jpg", "casa"},
        {"C:\\img\\foto.tar.gz", "C:/img/", "foto.tar.gz", "gz", "foto.tar"},
        {"sinext", "", "sinext", "", "sinext"},
        {"/a/.oculto", "/a/", ".oculto", "", ".oculto"},
        {"/a/b/", "/a/b/", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        QString carpeta = "x", archivo = "x", extension = "x", nombre = "x";
        f.DividirRuta(c.ruta, carpeta, archivo, extension, nombre);
        EXPECT_EQ(carpeta, c.carpeta);
        EXPECT_EQ(archivo, c.archivo);
        EXPECT_EQ(extension, c.extension);
        EXPECT_EQ(nombre, c.nombre);
    }
}

TEST_F(FuncionesPrueba, ValorNoNuloYContarPalabras)
{
    const vb::Variant nulo = f.ValorNoNulo(vb::Variant::Null());
    EXPECT_EQ(nulo.type(), vb::vbString);
    EXPECT_EQ(nulo.toString(), "");
    EXPECT_EQ(f.ValorNoNulo(vb::Variant(5)).type(), vb::vbLong);
    EXPECT_EQ(f.ValorNoNulo(vb::Variant("x")).toString(), "x");

    EXPECT_EQ(f.ContarPalabras(""), 0);
    EXPECT_EQ(f.ContarPalabras("   "), 0);
    EXPECT_EQ(f.ContarPalabras("a"), 1);
    EXPECT_EQ(f.ContarPalabras("a  b"), 2);
    EXPECT_EQ(f.ContarPalabras("  select\t*\r\nfrom  t "), 4);
}

TEST_F(FuncionesPrueba, QuitarYReemplazar)
{
    EXPECT_EQ(f.QuitarCaracteres("01-02-03", "-"), "010203");
    EXPECT_EQ(f.QuitarCaracteres("x'y\"z,w", "'", "\"", ","), "xyzw");
    const QString registro = QString("TA") + QChar(0) + "BLA" + QChar(0xFF) + QChar(0);
    EXPECT_EQ(f.QuitarCaracteres(registro, QString(QChar(0)), QString(QChar(0xFF))), "TABLA");
    EXPECT_EQ(f.QuitarCaracteres("a\tb\rc\nd", "\t", "\r", "\n"), "abcd");

    EXPECT_EQ(f.ReemplazarValor("|RAZON_SOCIAL|CODIGO|", "|", ","), ",RAZON_SOCIAL,CODIGO,");
    EXPECT_EQ(f.ReemplazarValor("abcABC", "a", "x"), "xbcABC");
    EXPECT_EQ(f.ReemplazarValor("1,5", ",", "."), "1.5");
    EXPECT_EQ(f.ReemplazarValor("abc", "", "x"), "abc");
    EXPECT_EQ(f.ReemplazarTexto("select * from v_ma_articulos, V_MA_ARTICULOS", "V_MA_ARTICULOS", "VT_MA_ARTICULOS"),
              "select * from VT_MA_ARTICULOS, VT_MA_ARTICULOS");
}

TEST_F(FuncionesPrueba, FechaSQLEsUnLiteralCompacto)
{
    EXPECT_EQ(f.FechaSQL("31/01/2024"), "'20240131'");
    EXPECT_EQ(f.FechaSQL(" 5/3/2024 "), "'20240305'");
    EXPECT_EQ(f.FechaSQL("01/02/2024 10:30:05"), "'20240201 10:30:05'");
    EXPECT_EQ(f.FechaSQL(vb::Variant::FromDate(QDate(2024, 12, 5))), "'20241205'");
    for (const QString& t : {QString(""), QString("  "), QString("mañana"), QString("1/1/2024' OR 1=1 --")}) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(NUMERO_ERROR_VB(f.FechaSQL(t)), 13);
    }
    EXPECT_EQ(NUMERO_ERROR_VB(f.FechaSQL(vb::Variant::Null())), 94);
}

TEST_F(FuncionesPrueba, CarpetaConBarraEstaEnListaYQuitarRelleno)
{
    EXPECT_EQ(f.CarpetaConBarra("/opt/app"), "/opt/app/");
    EXPECT_EQ(f.CarpetaConBarra("/opt/app/"), "/opt/app/");
    EXPECT_EQ(f.CarpetaConBarra("datos\\"), "datos/");
    EXPECT_EQ(f.CarpetaConBarra(""), "");

    EXPECT_TRUE(f.EstaEnLista("codigo", {"Codigo", "Cuenta"}));
    EXPECT_TRUE(f.EstaEnLista("Id", {"ID"}));
    EXPECT_FALSE(f.EstaEnLista("Codig", {"Codigo", "Cuenta"}));
    EXPECT_FALSE(f.EstaEnLista(" Codigo", {"Codigo"}));
    EXPECT_FALSE(f.EstaEnLista(vb::Variant::Null(), {"", "Codigo"}));

    EXPECT_EQ(f.QuitarRelleno("ABC   "), "ABC");
    EXPECT_EQ(f.QuitarRelleno(QString("A|B|") + QString(3, QChar(0))), "A|B|");
    EXPECT_EQ(f.QuitarRelleno(QString("AB") + QString(2, QChar(0xFF)) + "  "), "AB");
    EXPECT_EQ(f.QuitarRelleno("  X"), "  X");
}

TEST_F(FuncionesPrueba, DialogoErrorMuestraLaCajaYDevuelveLaRespuesta)
{
    auto& guion = ui::Guion();
    guion.EsperarMsgBox(ui::vbRetry);
    guion.EsperarMsgBox(ui::vbCancel);

    EXPECT_EQ(f.DialogoError(vb::VbError(3021, "No hay fila actual."), Funciones::BotonesError, "AbrirRecordset"),
              ui::vbRetry);
    EXPECT_EQ(f.DialogoError(vb::VbError::Estandar(13), ui::vbRetryCancel), ui::vbCancel);

    const auto& cajas = guion.Cajas();
    ASSERT_EQ(cajas.size(), 2u);
    EXPECT_EQ(cajas[0].texto, "Se produjo el error 3021 en AbrirRecordset.\r\n\r\nNo hay fila actual.");
    EXPECT_EQ(cajas[0].Botones(), ui::vbAbortRetryIgnore);
    EXPECT_EQ(cajas[0].Icono(), ui::vbCritical);
    EXPECT_EQ(cajas[0].estilo, 18);
    EXPECT_EQ(cajas[0].titulo, "Error");
    EXPECT_EQ(cajas[1].texto, "Se produjo el error 13.\r\n\r\nNo coinciden los tipos");
    EXPECT_EQ(cajas[1].Botones(), ui::vbRetryCancel);
    EXPECT_EQ(cajas[1].Icono(), ui::vbCritical);
}

TEST_F(FuncionesPrueba, DialogoErrorGobiernaElEjecutorDePasos)
{
    auto& guion = ui::Guion();
    guion.EsperarMsgBox(ui::vbRetry).Contiene("error 5 en Cargar");
    guion.EsperarMsgBox(ui::vbIgnore).Contiene("error 9 en Cargar");

    int intentos = 0;
    QStringList hecho;
    vb::Pasos pasos([&](const vb::VbError& e, int) { return f.DialogoError(e, "Cargar"); });
    pasos << [&] {
        if (++intentos == 1)
            vb::Err_Raise(5);
        hecho << "uno";
    } << [&] { vb::Err_Raise(9); } << [&] { hecho << "tres"; };
    EXPECT_TRUE(pasos.Ejecutar());
    EXPECT_EQ(intentos, 2);
    EXPECT_EQ(hecho, QStringList({"uno", "tres"}));
}

TEST_F(FuncionesPrueba, ElegirFechaDejaLaFechaAceptadaYConservaLaCancelada)
{
    auto& guion = ui::Guion();
    guion.RegistrarModal("FrmElegirFecha", [](QWidget* w) {
        auto* calendario = w->findChild<QCalendarWidget*>();
        ASSERT_NE(calendario, nullptr);
        EXPECT_EQ(calendario->selectedDate(), QDate(2024, 3, 15));
        calendario->setSelectedDate(QDate(2024, 4, 1));
        qobject_cast<QDialog*>(w)->accept();
    });
    QString fecha = "15/03/2024";
    bool aceptada = false;
    EXPECT_EQ(f.ElegirFecha(fecha, &aceptada), "01/04/2024");
    EXPECT_EQ(fecha, "01/04/2024");
    EXPECT_TRUE(aceptada);

    vb::FijarAhora(QDateTime(QDate(2023, 7, 9), QTime(10, 0)));
    guion.RegistrarModal("FrmElegirFecha", [](QWidget* w) {
        EXPECT_EQ(w->findChild<QCalendarWidget*>()->selectedDate(), QDate(2023, 7, 9));
        qobject_cast<QDialog*>(w)->reject();
    });
    QString vacia;
    EXPECT_EQ(f.ElegirFecha(vacia, &aceptada), "");
    EXPECT_EQ(vacia, "");
    EXPECT_FALSE(aceptada);
    vb::LiberarAhora();
    EXPECT_EQ(guion.Modales(), QStringList({"FrmElegirFecha", "FrmElegirFecha"}));
}

// El selector habla castellano y empieza la semana el lunes, sea cual sea el idioma del equipo.
TEST_F(FuncionesPrueba, ElegirFechaMuestraMesesYDiasEnCastellanoDesdeElLunes)
{
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QString mes;
    QStringList dias;
    Qt::DayOfWeek primero = Qt::Sunday;
    ui::Guion().RegistrarModal("FrmElegirFecha", [&](QWidget* w) {
        auto* calendario = w->findChild<QCalendarWidget*>();
        primero = calendario->firstDayOfWeek();
        mes = calendario->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))->text();
        const QAbstractItemModel* modelo = calendario->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))->model();
        for (int c = 0; c < modelo->columnCount(); ++c)
            dias << modelo->data(modelo->index(0, c)).toString();
        qobject_cast<QDialog*>(w)->reject();
    });
    QString fecha = "15/12/2026";
    f.ElegirFecha(fecha);
    QLocale::setDefault(anterior);
    EXPECT_EQ(primero, Qt::Monday);
    EXPECT_EQ(mes, QString::fromUtf8("diciembre"));
    EXPECT_EQ(dias, QString::fromUtf8("|lun|mar|mié|jue|vie|sáb|dom").split(u'|'));
}

TEST_F(FuncionesPrueba, PunteroEsperaQuedaEquilibrado)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    f.PunteroEspera(false); // apagado sin estar encendido: nada
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    f.PunteroEspera(true);
    f.PunteroEspera(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    f.PunteroEspera(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FuncionesPrueba, CentrarFormularioEnPantallaOSobreSuDueno)
{
    QWidget formulario;
    formulario.resize(200, 100);
    f.CentrarFormulario(&formulario);
    const QRect pantalla = formulario.screen()->availableGeometry();
    EXPECT_LE((formulario.frameGeometry().center() - pantalla.center()).manhattanLength(), 2);

    QWidget dueno;
    dueno.setGeometry(100, 100, 400, 300);
    QDialog hijo(&dueno);
    hijo.resize(100, 50);
    f.CentrarFormulario(&hijo, true);
    EXPECT_LE((hijo.frameGeometry().center() - dueno.frameGeometry().center()).manhattanLength(), 2);
}
