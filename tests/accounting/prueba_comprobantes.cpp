// Lbc_Asiento: letra, datos, entrada, subdiarios y duplicados de los comprobantes.
#include "tests/accounting/Entorno.h"

#include "platform/vb/App.h"
#include "platform/vb/Conversiones.h"

namespace {

using ui::Guion;

class Comprobantes : public EntornoAsientos
{
protected:
    void SetUp() override
    {
        EntornoAsientos::SetUp();
        gTalonario = 0;
        m_asiento.emplace();
    }
    void TearDown() override
    {
        gTalonario = 0;
        EntornoAsientos::TearDown();
    }

    struct Salidas
    {
        QString mensaje = QStringLiteral("previo");
        QString mes = QStringLiteral("m");
        QString nro = QStringLiteral("n");
        QString fecha;
        QString periodo = QStringLiteral("p");
    };

    bool Validar(const char* tc, const char* suc, QString& numero, const char* letra, Salidas& s,
                 const QString& cuenta = {})
    {
        return m_asiento->ValidaComprobante(QString::fromUtf8(tc), QString::fromUtf8(suc), numero,
                                           QString::fromUtf8(letra), s.mensaje, s.mes, s.nro, s.fecha, cuenta,
                                           s.periodo);
    }

    std::optional<Lbc_Asiento> m_asiento; // creado con la base abierta
};

const QString kDuplicado = QStringLiteral("El Comprobante Duplicado, el nuevo numero es: ");
const int kEstiloOferta = ui::vbYesNo | ui::vbExclamation;

TEST_F(Comprobantes, DeterminaLetra)
{
    EXPECT_EQ(m_asiento->DeterminaLetra(QStringLiteral("3")), QStringLiteral("B"));
    EXPECT_EQ(m_asiento->DeterminaLetra(QStringLiteral("2")), QStringLiteral("A"));
    EXPECT_EQ(m_asiento->DeterminaLetra(QString()), QStringLiteral("A"));
    Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '6' WHERE CLAVE = 'CONDIVA'"));
    EXPECT_EQ(m_asiento->DeterminaLetra(QStringLiteral("3")), QStringLiteral("C"));
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CONDIVA'"));
    EXPECT_EQ(m_asiento->DeterminaLetra(QStringLiteral("3")), QStringLiteral("Z"));
}

TEST_F(Comprobantes, DatosComprobante)
{
    QString suc = QStringLiteral("s"), nro = QStringLiteral("n"), letra = QStringLiteral("b");
    m_asiento->DatosComprobante(QStringLiteral("FC"), suc, nro, letra, QStringLiteral("2"));
    EXPECT_EQ(suc, QStringLiteral("0002"));
    EXPECT_EQ(nro, QStringLiteral("00000009"));
    EXPECT_EQ(letra, QStringLiteral("b"));
    EXPECT_EQ(gTalonario, 1);

    // Una unidad sin fila: las de todas las unidades, el talonario más bajo.
    letra = QStringLiteral("A");
    m_asiento->DatosComprobante(QStringLiteral(" FC "), suc, nro, letra, QStringLiteral("9"));
    EXPECT_EQ(suc, QStringLiteral("0001"));
    EXPECT_EQ(nro, QStringLiteral("00000133"));

    // Sucursal 12 y último número Null.
    Ejecutar(QStringLiteral("UPDATE V_TA_CPTE SET C_SUC_DEFAULT = 12, TALONARIO = 4 WHERE CODIGO = '  NC'"));
    letra = QStringLiteral("C");
    m_asiento->DatosComprobante(QStringLiteral("NC"), suc, nro, letra, QString());
    EXPECT_EQ(suc, QStringLiteral("0012"));
    EXPECT_EQ(nro, QStringLiteral("00000000"));
    EXPECT_EQ(gTalonario, 4);

    for (const char* sinCambio : {"", "Z"}) {
        letra = QString::fromUtf8(sinCambio);
        m_asiento->DatosComprobante(QStringLiteral("FC"), suc, nro, letra, QString());
        EXPECT_EQ(suc, QStringLiteral("0012"));
        EXPECT_EQ(letra, QString::fromUtf8(sinCambio));
        EXPECT_EQ(gTalonario, 4);
    }

    letra = QStringLiteral("A");
    m_asiento->DatosComprobante(QStringLiteral("XX"), suc, nro, letra, QString());
    EXPECT_TRUE(suc.isEmpty() && nro.isEmpty() && letra.isEmpty());
    EXPECT_EQ(gTalonario, 0);
}

TEST_F(Comprobantes, ComprobanteEntrada)
{
    EXPECT_TRUE(m_asiento->ComprobanteEntrada(QStringLiteral("fcc")));
    EXPECT_FALSE(m_asiento->ComprobanteEntrada(QStringLiteral("FC")));
    EXPECT_FALSE(m_asiento->ComprobanteEntrada(QStringLiteral("RC")));   // X numerada
    EXPECT_FALSE(m_asiento->ComprobanteEntrada(QStringLiteral("QQ")));   // no está
    Ejecutar(QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO, Letras, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, "
                            "B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA) VALUES ('  LQ', 'AB', 5, 1, 99, 0, 0, 0), "
                            "('  LV', '', 0, 0, 0, 0, 0, 0)"));
    EXPECT_TRUE(m_asiento->ComprobanteEntrada(QStringLiteral("LQ")));   // la última letra decide
    EXPECT_FALSE(m_asiento->ComprobanteEntrada(QStringLiteral("LV")));
    // PR: la B tiene sus números en Null; Ignorar la cuenta como emitida.
    Guion().EsperarMsgBox(ui::vbIgnore).Contiene(QStringLiteral("(94)"));
    EXPECT_FALSE(m_asiento->ComprobanteEntrada(QStringLiteral("PR")));
    ASSERT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_TRUE(Guion().Cajas()[0].titulo.contains(QStringLiteral(" - ComprobanteEntrada ")));
}

TEST_F(Comprobantes, Subdiarios)
{
    EXPECT_TRUE(m_asiento->ValidaSubdiarioTC(QStringLiteral(" vta "), QStringLiteral("fc")));
    EXPECT_FALSE(m_asiento->ValidaSubdiarioTC(QStringLiteral("VTA"), QStringLiteral("FCC")));
    EXPECT_FALSE(m_asiento->ValidaSubdiarioTC(QStringLiteral("XXX"), QStringLiteral("FC")));
    // El tipo va recortado: encuentra los guardados sin blancos a la izquierda.
    EXPECT_FALSE(m_asiento->ValidaTCRegistraciones(QStringLiteral("RC")));
    Ejecutar(QStringLiteral("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (SUBDIARIO, TC) VALUES ('CAJ', 'RC')"));
    EXPECT_TRUE(m_asiento->ValidaTCRegistraciones(QStringLiteral(" rc ")));
}

TEST_F(Comprobantes, ComprobanteLibre)
{
    Salidas s;
    QString numero = QStringLiteral("00000999");
    EXPECT_TRUE(Validar("FC", "0001", numero, "A", s));
    EXPECT_EQ(numero, QStringLiteral("00000999"));
    EXPECT_EQ(s.mensaje, QStringLiteral("previo"));
    // Otra cuenta no es duplicado; sin cuenta, sí.
    numero = QStringLiteral("00000125");
    EXPECT_TRUE(Validar("FC", "0001", numero, "A", s, QStringLiteral("9.9.9")));
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Comprobantes, DuplicadoConNumeracionPropiaOfreceElSiguiente)
{
    Salidas s;
    QString numero = QStringLiteral("00000125");
    Guion().EsperarMsgBox(ui::vbYes).Texto(kDuplicado + QStringLiteral("0001-00000126A")).Estilo(kEstiloOferta).Titulo(
        QStringLiteral("Atencion"));
    EXPECT_TRUE(Validar("FC", "0001", numero, "A", s));
    EXPECT_EQ(numero, QStringLiteral("126"));
    EXPECT_EQ(s.mensaje, QStringLiteral("previo"));

    numero = QStringLiteral("00000125");
    Guion().EsperarMsgBox(ui::vbNo).Texto(kDuplicado + QStringLiteral("0001-00000126A"));
    EXPECT_FALSE(Validar("FC", "0001", numero, "A", s));
    EXPECT_EQ(numero, QStringLiteral("00000125"));
    EXPECT_EQ(s.mensaje, QStringLiteral("Comprobante duplicado"));
    EXPECT_EQ(s.mes, QStringLiteral("m"));
}

TEST_F(Comprobantes, DuplicadoDiceDondeEstaRegistrado)
{
    Salidas s;
    QString numero = QStringLiteral("00004521");
    s.fecha = QStringLiteral("05/11/2026");
    EXPECT_FALSE(Validar("FCC", "0003", numero, "A", s));
    EXPECT_EQ(s.mensaje, QStringLiteral("Comprobante registrado en el Asiento 11-2") + QStringLiteral("\r\n")
                             + QStringLiteral(" Para el subdiario: CPR"));
    EXPECT_EQ(s.mes, QStringLiteral("11"));
    EXPECT_EQ(s.nro, QStringLiteral("2"));
    EXPECT_EQ(s.periodo, QStringLiteral("2026"));
    EXPECT_EQ(s.fecha, QStringLiteral("05/11/2026"));
    EXPECT_EQ(numero, QStringLiteral("00004521"));
    EXPECT_TRUE(Guion().Cajas().empty());
}

TEST_F(Comprobantes, DuplicadoEnUnAsientoQueElOperadorNoVe)
{
    Ejecutar(QStringLiteral("DROP VIEW SS_MV_ASIENTOS"));
    Ejecutar(QStringLiteral("CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS WHERE 1 = 0"));
    gDBPrincipal->gEsAdmin = false;
    gConfidencialidad = true;
    Salidas s;
    QString numero = QStringLiteral("00004521");
    EXPECT_FALSE(Validar("FCC", "0003", numero, "A", s));
    EXPECT_TRUE(s.mensaje.startsWith(QStringLiteral("Comprobante registrado en el Asiento 11-2")));
    // Las búsquedas que devuelven filas siguen con la vista del operador.
    EXPECT_FALSE(m_asiento->ExisteEnMVAsientos(QStringLiteral("FCC"), QStringLiteral("0003"), QStringLiteral("00004521"),
                                              QStringLiteral("A")));
}

TEST_F(Comprobantes, ErrorEnValidaComprobanteVaASuCaja)
{
    Ejecutar(QStringLiteral("DROP VIEW SS_MV_ASIENTOS"));
    Ejecutar(QStringLiteral("DROP TABLE MV_ASIENTOS"));
    Salidas s;
    QString numero = QStringLiteral("00000125");
    // La capa de datos muestra su caja; con Ignorar el recordset queda cerrado y el error
    // siguiente va a la caja propia del método (sólo la descripción, botón Aceptar).
    Guion().EsperarMsgBox(ui::vbIgnore).Contiene(QStringLiteral(" en AbrirRecordset."));
    Guion()
        .EsperarMsgBox(ui::vbOK)
        .Texto(QStringLiteral("No se permite la operación si el objeto está cerrado."))
        .Estilo(ui::vbOKOnly)
        .Titulo(vb::App::Title());
    EXPECT_FALSE(Validar("FC", "0001", numero, "A", s));
    EXPECT_EQ(numero, QStringLiteral("00000125"));
    EXPECT_EQ(s.mensaje, QStringLiteral("previo"));
}

TEST_F(Comprobantes, ExisteEnMVAsientos)
{
    // Estas búsquedas comparan el tipo recortado.
    Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET TC = LTRIM(TC)"));
    ado::Recordset rs;
    const QString tc = QStringLiteral(" FCC"), suc = QStringLiteral("0003"), nro = QStringLiteral("00004521"),
                  l = QStringLiteral("a");
    EXPECT_TRUE(m_asiento->ExisteEnMVAsientos(tc, suc, nro, l, nullptr, &rs));
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(vb::CLng(rs.Fields[QStringLiteral("SECUENCIA")].Value()), 1);
    const vb::Variant proveedor(QStringLiteral(" 2.1.1.001 ")), otro(QStringLiteral("2.1.1.002"));
    EXPECT_TRUE(m_asiento->ExisteEnMVAsientos(tc, suc, nro, l, &proveedor, &rs));
    EXPECT_FALSE(m_asiento->ExisteEnMVAsientos(tc, suc, nro, l, &otro, &rs));
    EXPECT_TRUE(m_asiento->ExisteEnMVAsientos(tc, suc, nro, l));

    // En otro asiento del mismo mes: sólo la primera búsqueda lo encuentra.
    EXPECT_FALSE(m_asiento->ExisteEnMVAsientos2(tc, suc, nro, l, nullptr, QStringLiteral("1"), QStringLiteral("11"),
                                               QStringLiteral("2026"), nullptr, &rs));
    EXPECT_TRUE(m_asiento->ExisteEnMVAsientos2(tc, suc, nro, l, nullptr, QStringLiteral(" 2 "), QStringLiteral("11"),
                                              QStringLiteral("1999"), nullptr, &rs));
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_TRUE(m_asiento->ExisteEnMVAsientos2(tc, suc, nro, l, nullptr, QStringLiteral("2"), QStringLiteral("11"),
                                              QStringLiteral("2026"), &proveedor, &rs));
    EXPECT_FALSE(m_asiento->ExisteEnMVAsientos2(tc, suc, nro, l, nullptr, QStringLiteral("2"), QStringLiteral("11"),
                                               QStringLiteral("2025"), &proveedor, &rs));
    rs.Close();

    // Un número de asiento que no es número no llega al SQL.
    Guion().EsperarMsgBox(ui::vbAbort).Contiene(QStringLiteral("(13)"));
    EXPECT_FALSE(m_asiento->ExisteEnMVAsientos2(tc, suc, nro, l, nullptr, QStringLiteral("2 OR 1=1"),
                                               QStringLiteral("11"), QStringLiteral("2026")));
    ASSERT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_TRUE(Guion().Cajas()[0].titulo.contains(QStringLiteral(" - ExisteEnMVAsientos2 ")));
}

} // namespace
