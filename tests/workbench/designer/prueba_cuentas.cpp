// Rango y vista de una cuenta, detalle de una cuenta y rutinas de teclas del formulario principal.
#include "tests/workbench/designer/FormularioPrincipal.h"

#include "platform/vb/Conversiones.h"

namespace {

// Each test starts from SinCarga, calls a routine of the form directly and checks what it leaves
// in its arguments or in the database. Where a result depends on particular rows, Ejecutar adds or
// deletes them before the call.
class Cuentas : public FormularioPrincipal
{
protected:
    // The condition is pasted into the SQL as it stands, so a quote inside a value must arrive
    // doubled, as in O''Neil; "1 = 1" counts the whole table.
    static long Filas(const QString& condicion)
    {
        ado::Recordset rs = Cnn().Execute(QStringLiteral("SELECT COUNT(*) AS N FROM [MA_CASH-DETALLE] WHERE ") + condicion);
        return rs.Fields["N"].Value().toInt();
    }
};

// cuenta is the input; the other four fields are what ObtieneVistaRangoVto must leave in its
// outputs.
struct CasoRango
{
    QString cuenta;
    QString rango;
    QString vista;
    bool vencimiento;
    QString tipo;
};

TEST_F(Cuentas, RangoVistaVencimientoYTipo)
{
    FrmDervolaPrueba& f = SinCarga();
    const CasoRango casos[] = {
        {"1.1.3.001", "DEUDORES POR VENTAS", "VT_CLIENTES", true, "CL"},
        {" 2.1.1.5 ", "PROVEEDORES", "VT_PROVEEDORES", true, "PR"},
        // Descripción sin vista: "NN", sin mirar los prefijos (1.1.2 daría BC).
        {"1.1.2.010", "BANCOS", "", false, "NN"},
        // Fuera de todo rango: el tipo sale del prefijo, o queda vacío.
        {"2.1.5.3", "", "", false, "BC"},
        {"5.1.002", "", "", false, ""},
    };
    for (const CasoRango& c : casos) {
        SCOPED_TRACE(c.cuenta.toStdString());
        QString cuenta = c.cuenta;
        // rango and vista start as "x", which no case expects, so an output left unwritten shows
        // up. For 5.1.002 both must come back empty and pide must go from true to false.
        vb::Variant rango(QStringLiteral("x")), vista(QStringLiteral("x")), pide(true), tipo{QString()};
        f.ObtieneVistaRangoVto(cuenta, &rango, &vista, &tipo, &pide);
        EXPECT_EQ(vb::CStr(rango), c.rango);
        EXPECT_EQ(vb::CStr(vista), c.vista);
        EXPECT_EQ(vb::CBool(pide), c.vencimiento);
        EXPECT_EQ(vb::CStr(tipo), c.tipo);
    }

    // Sin TipoVista sólo se llenan los demás.
    QString cuenta = QStringLiteral("1.1.3.001");
    vb::Variant rango;
    f.ObtieneVistaRangoVto(cuenta, &rango);
    EXPECT_EQ(vb::CStr(rango), "DEUDORES POR VENTAS");
}

TEST_F(Cuentas, RangosSuperpuestosYConfiguracionQueFalta)
{
    FrmDervolaPrueba& f = SinCarga();
    Ejecutar(QStringLiteral("INSERT INTO TA_RANGOS_DATOS_ADIC ([CUENTA-DESDE], [CUENTA-HASTA], DESCRIPCION, Vista, "
                            "PideVencimiento) VALUES ('1.1', '1.9', 'AMPLIO', 'VT_PROVEEDORES', 0)"));
    QString cuenta = QStringLiteral("1.1.3.001");
    vb::Variant rango, tipo{QString()};
    f.ObtieneVistaRangoVto(cuenta, &rango, nullptr, &tipo);
    EXPECT_EQ(vb::CStr(rango), "AMPLIO");
    EXPECT_EQ(vb::CStr(tipo), "PR");

    // La configuración que falta se lee como un blanco: una cuenta que empieza con blanco es "BC".
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TituloBancos'"));
    QString conBlanco = QStringLiteral(" 9.9");
    vb::Variant tipoBlanco{QString()};
    f.ObtieneVistaRangoVto(conBlanco, nullptr, nullptr, &tipoBlanco);
    EXPECT_EQ(vb::CStr(tipoBlanco), "BC");
}

TEST_F(Cuentas, BorrarDetalleSoloDeEsaCuenta)
{
    FrmDervolaPrueba& f = SinCarga();
    Ejecutar(QStringLiteral("INSERT INTO [MA_CASH-DETALLE] (CUENTA, FECHA, DETALLE, IMPORTE) VALUES "
                            "('O''Neil', '2026-12-01', 'a', 1), (' O''Neil ', '2026-12-01', 'b', 2), "
                            "('O''Neil2', '2026-12-01', 'c', 3), ('X'' OR ''1''=''1', '2026-12-01', 'd', 4)"));
    const long antes = Filas(QStringLiteral("1 = 1"));
    // Blanks around the account are ignored both in the argument and in the stored value, so rows
    // a and b go, while O'Neil2, which only begins alike, stays.
    f.BorrarDetalleCuenta(QStringLiteral(" O'Neil"));
    EXPECT_EQ(Filas(QStringLiteral("CUENTA LIKE '%O''Neil%'")), 1);
    EXPECT_EQ(Filas(QStringLiteral("1 = 1")), antes - 2);
    // The quotes are part of the account's name, so only row d goes. Read as SQL, the OR would
    // hold for every row.
    f.BorrarDetalleCuenta(QStringLiteral("X' OR '1'='1"));
    EXPECT_EQ(Filas(QStringLiteral("1 = 1")), antes - 3);
}

TEST_F(Cuentas, RutinasDeTeclas)
{
    FrmDervolaPrueba& f = SinCarga();
    std::int16_t tecla = 65;
    // The key is changed in place: 65 becomes 0, while 13, the Enter code, comes back untouched.
    f.EnterComoTab(tecla);
    EXPECT_EQ(tecla, 0);
    tecla = 13;
    f.EnterComoTab(tecla);
    EXPECT_EQ(tecla, 13);
    tecla = 99;
    f.AnularTecla(tecla);
    EXPECT_EQ(tecla, 0);
}

} // namespace
