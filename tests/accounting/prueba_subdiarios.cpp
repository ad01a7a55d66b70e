// Lbc_Asiento: filas del informe de subdiarios en AUX_SUBDIARIOS.
#include "tests/accounting/Entorno.h"

#include "platform/vb/App.h"
#include "platform/vb/Conversiones.h"
#include "uikit/Dll_Display.h"
#include "uikit/Lbf_CtrlDisplay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

using ui::Guion;

const QString kAbortar = QStringLiteral("¿Realmente desea abortar el proceso?");

// Pulsa el botón de cancelar de la ventana de progreso cuando muestra la línea dada.
class CancelarEn : public QObject
{
public:
    // El botón se aprieta mientras la ventana pinta la línea: la ventana se pinta a cada llamada.
    explicit CancelarEn(QString linea) : m_linea(std::move(linea))
    {
        // With the usual interval the progress window could skip painting the wanted line, and the
        // filter would not see it. Zero makes the moment of the click predictable.
        Dll_Display::IntervaloRepintado(0);
        // A filter on the application object sees events sent to its widgets, so no pointer to the
        // progress window, which doesn't exist yet, is needed.
        qApp->installEventFilter(this);
    }
    ~CancelarEn() override
    {
        // Both changes are global to the process, so they are undone here, even when a failed
        // assertion leaves the test early.
        qApp->removeEventFilter(this);
        Dll_Display::IntervaloRepintado(100);
    }
    bool Pulsado() const { return m_pulsado; }

protected:
    // Returns false on each path: the filter just watches, and events go on to their targets.
    bool eventFilter(QObject*, QEvent*) override
    {
        if (m_pulsado)
            return false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* cartel = qobject_cast<Lbf_CtrlDisplay*>(w);
            if (!cartel)
                continue;
            for (QLabel* etiqueta : cartel->findChildren<QLabel*>())
                if (etiqueta->text() == m_linea) {
                    // Set before the click, because the click can bring up the question box and
                    // more events, which would enter this filter again and press the button twice.
                    m_pulsado = true;
                    cartel->CmdDisplayCancelar_Click();
                    return false;
                }
        }
        return false;
    }

private:
    QString m_linea;
    bool m_pulsado = false;
};

class Subdiarios : public EntornoAsientos
{
protected:
    void SetUp() override
    {
        EntornoAsientos::SetUp();
        // Two leftovers: OTRO's row must survive the runs, and ADMIN's 2020 row must disappear
        // after a normal run and come back after a failed one.
        Ejecutar(QStringLiteral("INSERT INTO AUX_SUBDIARIOS (Usuario, Periodo, cuenta_D) VALUES "
                                "('OTRO', 2026, 'X'), ('ADMIN', 2020, 'VIEJA')"));
        // Built after the base SetUp because the constructor reads the configured period from the
        // database; the optional member makes that delay possible.
        m_asiento.emplace();
    }

    // Filas del usuario: periodo, mes, número, fecha, cuenta_D, importe_D, cuenta_H, importe_H.
    static QStringList Filas(const QString& usuario = QStringLiteral("ADMIN"))
    {
        ado::Recordset rs;
        // The order is fixed so that rows can be compared by position; without it the database
        // could return them in another sequence.
        gDBPrincipal->AbrirRecordset(
            QStringLiteral("SELECT * FROM AUX_SUBDIARIOS WHERE Usuario = '") + usuario
                + QStringLiteral("' ORDER BY Mes_Operativo, [numero asiento], cuenta_H, cuenta_D"),
            rs);
        QStringList filas;
        for (; !rs.EOF(); rs.MoveNext()) {
            QStringList campos;
            // Twelve columns joined by bars, with nulls as empty text. The old row, which has just
            // a period and a debit account, reads "2020|||||VIEJA||||||".
            for (const char* c : {"Periodo", "Mes_Operativo", "numero asiento", "fecha", "TC", "cuenta_D",
                                  "descripcion_D", "importe_D", "cuenta_H", "descripcion_H", "importe_H", "Concepto"})
                campos << vb::CStr(gUtil->ValorNoNulo(rs.Fields[QString::fromUtf8(c)].Value()));
            filas << campos.join(QLatin1Char('|'));
        }
        return filas;
    }

    // Tres compras más en noviembre, un renglón por lado.
    static void MasCompras()
    {
        // The numbers follow the existing purchase 2. The counter also ends the day, as in
        // 2026-11-23, so it must stay a single digit. One debit and one credit share a row, so
        // these purchases add three rows to the report.
        for (int n = 3; n <= 5; ++n)
            Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, "
                                    "TIPO_REG, FECHA, TC, SUCURSAL, NUMERO, LETRA, CUENTA, CABIMPORTE, [DEBE-HABER], "
                                    "IMPORTE, DETALLE) VALUES (2026, 11, %1, 1, 'CPR', '2026-11-2%1 00:00:00', ' FCC', "
                                    "'0003', '0000460%1', 'A', '1.1.5.001', 10, 'D', 10, 'C%1'), (2026, 11, %1, 2, "
                                    "'CPR', '2026-11-2%1 00:00:00', ' FCC', '0003', '0000460%1', 'A', '2.1.1.001', 10, "
                                    "'H', 10, 'C%1')")
                         .arg(n));
    }

    std::optional<Lbc_Asiento> m_asiento;
};

TEST_F(Subdiarios, ComprasDeNoviembre)
{
    QString desde = QStringLiteral("01/11/2026");
    // Debits and credits are paired by position, not by amount. Two debits and three credits make
    // three rows, the last with its debit side empty, and both sides add up to 96800. ADMIN's old
    // row is gone because the run replaces that user's rows.
    m_asiento->GeneraAuxiliarSubdiarios(desde, QStringLiteral("30/11/2026"), QStringLiteral(" CPR "));
    const QStringList esperado = {
        "2026|11|2|05/11/26| FCC|1.1.4.001|IVA CREDITO FISCAL|16800|1.1.1.001|CAJA CENTRAL|5000|COMPRA SOL DEL VALLE",
        "2026|11|2|05/11/26| FCC|1.1.5.001|MERCADERIAS|80000|1.1.2.001|BANCO NACION CTA. CTE.|1800|COMPRA SOL DEL VALLE",
        "2026|11|2|05/11/26| FCC||||2.1.1.001|SOL DEL VALLE S.R.L.|90000|COMPRA SOL DEL VALLE",
    };
    EXPECT_EQ(Filas(), esperado);
    EXPECT_EQ(Filas(QStringLiteral("OTRO")).size(), 1);
}

TEST_F(Subdiarios, SinAsientosBorraLasFilasDelUsuario)
{
    QString desde = QStringLiteral("  ");
    // A blank start date becomes 01/01/1990 and is written back to the caller's variable, which is
    // why it is passed as a named QString.
    m_asiento->GeneraAuxiliarSubdiarios(desde, QStringLiteral("31/12/2026"), QStringLiteral("XXX"));
    EXPECT_EQ(desde, QStringLiteral("01/01/1990"));
    EXPECT_TRUE(Filas().isEmpty());
    EXPECT_EQ(Filas(QStringLiteral("OTRO")).size(), 1);
}

TEST_F(Subdiarios, AbortarEnElTerceroGuardaLosDosPrimeros)
{
    MasCompras();
    CancelarEn cancelar(QStringLiteral("0011-0000004"));
    Guion().EsperarMsgBox(ui::vbYes).Texto(kAbortar).Estilo(ui::vbYesNo | ui::vbQuestion).Titulo(vb::App::Title());
    QString desde = QStringLiteral("01/11/2026");
    m_asiento->GeneraAuxiliarSubdiarios(desde, QStringLiteral("30/11/2026"), QStringLiteral("CPR"));
    // Without this check the test could pass for the wrong reason if the progress line changed its
    // format and the button was not pressed.
    EXPECT_TRUE(cancelar.Pulsado());
    const QStringList filas = Filas();
    // Purchase 2 takes three rows and purchase 3 one, so four remain. Purchase 4, on screen at the
    // time of the click, is not written.
    ASSERT_EQ(filas.size(), 4);
    EXPECT_TRUE(filas[3].startsWith(QStringLiteral("2026|11|3|")));
}

TEST_F(Subdiarios, NoAbortarSigueConElMismoAsiento)
{
    MasCompras();
    CancelarEn cancelar(QStringLiteral("0011-0000004"));
    Guion().EsperarMsgBox(ui::vbNo).Texto(kAbortar);
    QString desde = QStringLiteral("01/11/2026");
    m_asiento->GeneraAuxiliarSubdiarios(desde, QStringLiteral("30/11/2026"), QStringLiteral("CPR"));
    // Three rows from purchase 2 and one from each of 3, 4 and 5. Skipping the purchase on screen
    // when the user answers No would leave five.
    EXPECT_EQ(Filas().size(), 6);
}

TEST_F(Subdiarios, UnErrorQueTerminaLaCorridaVuelveTodoAtras)
{
    // Un asiento posterior sin período: su lectura falla (94) después de escribir el primero.
    Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, FECHA, CUENTA, "
                            "[DEBE-HABER], IMPORTE) VALUES (NULL, 11, 9, 'CPR', '2026-11-28 00:00:00', '1.1.5.001', 'D', 1)"));
    Guion().EsperarMsgBox(ui::vbAbort).Contiene(QStringLiteral("(94)"));
    QString desde = QStringLiteral("01/11/2026");
    m_asiento->GeneraAuxiliarSubdiarios(desde, QStringLiteral("30/11/2026"), QStringLiteral("CPR"));
    // The old row is back, so the initial delete belongs to the same transaction as the inserts.
    // Cancelling by the user keeps finished entries; an error keeps none.
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("2020|||||VIEJA||||||")});
    ASSERT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_TRUE(Guion().Cajas()[0].titulo.contains(QStringLiteral(" - GeneraAuxiliarSubdiarios ")));
    // La ventana de progreso quedó cerrada.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<Lbf_CtrlDisplay*>(w) && w->isVisible());
}

// Una fila de AUX_SUBDIARIOS que el servidor rechaza y Anular: todo vuelve atrás, se ve una
// sola caja y ningún error (3219 al cerrar con la fila pendiente) llega a quien llama.
TEST_F(Subdiarios, UnaFilaRechazadaYAnularNoDejaEscaparErrores)
{
    // Makes the insert fail with 547, the SQL Server number for a constraint conflict, so the
    // failure comes while a new row is pending.
    gDBPrincipal->gCnn->Fallas().FallarSentencia(QStringLiteral("INSERT INTO \"AUX_SUBDIARIOS\""), 547, {}, 1);
    Guion().EsperarMsgBox(ui::vbAbort);
    QString desde = QStringLiteral("01/11/2026");
    // NumeroDeError gives 0 when nothing is raised, so this checks that cleaning up after the
    // rejected row raises no second error.
    EXPECT_EQ(NumeroDeError([&] {
                  m_asiento->GeneraAuxiliarSubdiarios(desde, QStringLiteral("30/11/2026"), QStringLiteral("CPR"));
              }),
              0);
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("2020|||||VIEJA||||||")});
    ASSERT_EQ(Guion().Cajas().size(), 1u);
    EXPECT_TRUE(Guion().Cajas()[0].titulo.contains(QStringLiteral(" - GeneraAuxiliarSubdiarios ")));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<Lbf_CtrlDisplay*>(w) && w->isVisible());
}

} // namespace

namespace {

// Durante la corrida otra ventana no recibe el teclado; al terminar, sí.
class TeclaEnOtraVentana : public QObject
{
public:
    // The target is borrowed, not owned, so it must outlive this object.
    explicit TeclaEnOtraVentana(QWidget* destino) : m_destino(destino) { qApp->installEventFilter(this); }
    ~TeclaEnOtraVentana() override { qApp->removeEventFilter(this); }
    bool Enviada() const { return m_enviada; }

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        if (m_enviada)
            return false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Lbf_CtrlDisplay*>(w) && w->isVisible()) {
                // Set before sending, because sendEvent passes through the application's filters
                // and would enter this one again without end. The event can live on the stack
                // because sendEvent delivers it before returning.
                m_enviada = true;
                QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QApplication::sendEvent(m_destino, &tecla);
            }
        return false;
    }

private:
    QWidget* m_destino;
    bool m_enviada = false;
};

TEST_F(Subdiarios, OtrasVentanasNoRecibenEntradaDuranteLaCorrida)
{
    QLineEdit otra;
    otra.show();
    {
        // The inner block removes the filter as soon as the run ends, so the final key press is
        // sent without it.
        TeclaEnOtraVentana tecla(&otra);
        QString desde = QStringLiteral("01/11/2026");
        m_asiento->GeneraAuxiliarSubdiarios(desde, QStringLiteral("30/11/2026"), QStringLiteral("CPR"));
        // Proves that the key was really sent while the progress window was visible; otherwise an
        // empty field would prove nothing.
        EXPECT_TRUE(tecla.Enviada());
    }
    EXPECT_TRUE(otra.text().isEmpty());
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The same key now arrives, so the block was lifted at the end and the field was able to take
    // input from the start.
    QApplication::sendEvent(&otra, &tecla);
    EXPECT_EQ(otra.text(), QStringLiteral("a"));
}

} // namespace
