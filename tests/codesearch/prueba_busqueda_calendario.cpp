// Almanaque del modo fecha: disposición de un mes, nombres y días, el primer uso, el clic y el
// doble clic en un día y la elección de mes.
#include "tests/codesearch/AnfitrionBusqueda.h"

#include "platform/ui/CajaTextoVb.h"
#include "platform/ui/ControlesVb.h"

#include <QFrame>

namespace {

// Colours carry red in the low byte and blue in the high one, so 0xFF0000 is blue and 0x0000FF is
// red, the reverse of an HTML colour.
constexpr long kNegro = 0x000000;
constexpr long kAzul = 0xFF0000;
constexpr long kRojo = 0x0000FF;

class Almanaque : public EntornoBusqueda
{
protected:
    // Captions come back in button order, so comparing the result with a 42-element list checks
    // the number of buttons as well as their texts.
    QStringList Leyendas() const
    {
        QStringList r;
        for (auto* b : c_->OptDia)
            r << b->text();
        return r;
    }
    // Stops at the first checked button and gives -1 when none is. A second checked button would
    // go unnoticed here, which is why the selection test also looks at the old day directly.
    int Presionado() const
    {
        for (int i = 0; i < 42; ++i) {
            if (c_->OptDia[i]->isChecked())
                return i;
        }
        return -1;
    }
    // The year goes in before the month and the signal comes last, so the handler sees both new
    // values. Setting the text from code does not raise activated in Qt; it has to be emitted by
    // hand to stand for the user's choice.
    void ElegirMes(const QString& mes, const QString& anio)
    {
        c_->CmbAño->setCurrentText(anio);
        c_->CmbMes->setCurrentText(mes);
        Q_EMIT c_->CmbMes->activated(c_->CmbMes->currentIndex());
    }
};

// Indexes are zero-based button positions, with ultimo = primero + days - 1. February 2024 starts
// at 4 and has 29 days, so it ends at 4 + 29 - 1 = 32.
struct CasoMes {
    int mes;
    int anio;
    int primero;   // índice del día 1
    int ultimo;    // índice del último día
    QList<int> rojos;
};

TEST_F(Almanaque, CadaMesEmpiezaEnSuColumnaConLosFinesDeSemanaEnRojo)
{
    // Column 0 is Sunday and column 6 is Saturday. March 2025 starts on a Saturday, so its 31 days
    // reach index 36, in the sixth row; February 2026 starts on a Sunday and fills exactly four
    // rows, 0 to 27.
    const CasoMes casos[] = {
        {2, 2024, 4, 32, {3, 4, 10, 11, 17, 18, 24, 25}},
        {3, 2025, 6, 36, {1, 2, 8, 9, 15, 16, 22, 23, 29, 30}},
        {2, 2026, 0, 27, {1, 7, 8, 14, 15, 21, 22, 28}},
    };
    for (const CasoMes& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(caso.mes).arg(caso.anio).toStdString());
        c_->ArmarAlmanaque(caso.mes, caso.anio);
        EXPECT_TRUE(c_->CalendarioEstaListo());
        EXPECT_EQ(Presionado(), -1);
        for (int i = 0; i < 42; ++i) {
            auto* b = c_->OptDia[i];
            EXPECT_TRUE(b->font().bold());
            if (i < caso.primero || i > caso.ultimo) {
                EXPECT_EQ(b->text(), QStringLiteral(".")) << i;
                EXPECT_FALSE(b->isEnabled()) << i;
                EXPECT_EQ(ui::ForeColor(b), kNegro) << i;
                continue;
            }
            // Inverse of the layout: with primero = 4, button 4 holds day 1 and button 32 holds
            // day 29.
            const int dia = i - caso.primero + 1;
            EXPECT_EQ(b->text(), QString::number(dia)) << i;
            EXPECT_TRUE(b->isEnabled()) << i;
            EXPECT_EQ(ui::ForeColor(b), caso.rojos.contains(dia) ? kRojo : kAzul) << dia;
        }
    }
}

TEST_F(Almanaque, UnMesOAnioQueNoSonFechaDejanTodoEnBlanco)
{
    // A valid month is laid out first, so the dots expected below prove that old captions were
    // wiped and not just that nothing was written.
    c_->ArmarAlmanaque(2, 2024);
    for (const auto& [mes, anio] : {std::pair{vb::Variant(0), vb::Variant(2024)},
                                    std::pair{vb::Variant(3), vb::Variant(QStringLiteral("abc"))}}) {
        c_->ArmarAlmanaque(mes, anio);
        EXPECT_EQ(Leyendas(), QStringList(42, QStringLiteral(".")));
        EXPECT_TRUE(c_->CalendarioEstaListo());
    }
}

TEST_F(Almanaque, NombresDeMesesYDiasDelMes)
{
    EXPECT_EQ(c_->NombreMes(1), QStringLiteral("Enero"));
    EXPECT_EQ(c_->NombreMes(9), QStringLiteral("Septiembre"));
    EXPECT_EQ(c_->NombreMes(0), QString());
    EXPECT_EQ(c_->NombreMes(13), QString());
    // The lookup ignores case but needs the whole name: "marzo" gives 3, while the prefix "Marz"
    // gives 0.
    EXPECT_EQ(c_->Nromes(QStringLiteral("marzo")), 3);
    EXPECT_EQ(c_->Nromes(QStringLiteral("Marz")), 0);
    EXPECT_EQ(c_->CantidadDeDiasDelmes(12, 2023), 31);
    EXPECT_EQ(c_->CantidadDeDiasDelmes(2, 2024), 29);
    EXPECT_EQ(c_->CantidadDeDiasDelmes(2, 2023), 28);
    EXPECT_EQ(c_->CantidadDeDiasDelmes(4, QStringLiteral("2024")), 30);
    // Month 0 raises an error here, whereas NombreMes answers an empty string for the same value.
    EXPECT_THROW(c_->CantidadDeDiasDelmes(0, 2024), vb::VbError);
    c_->ArmarAlmanaque(4, 2024);
    // IndCaption searches the captions of the month on display, so ArmarAlmanaque must run first.
    // April 2024 starts on a Monday, which puts day 7 at index 7; it has no day 31, and the answer
    // is 0.
    EXPECT_EQ(c_->IndCaption(31), 0);
    EXPECT_EQ(c_->IndCaption(QStringLiteral("7")), 7);
}

TEST_F(Almanaque, SeleccionarPresionaUnSoloDiaYAsignarCambiaSuColor)
{
    c_->ArmarAlmanaque(2, 2024);
    const int tres = c_->IndCaption(3);
    const int cinco = c_->IndCaption(5);
    c_->Seleccionar(tres, true);
    EXPECT_EQ(Presionado(), tres);
    // Passing true swaps the colour: day 3 is a Saturday and goes from red to blue, while day 5, a
    // Monday, goes from blue to red further down.
    EXPECT_EQ(ui::ForeColor(c_->OptDia[tres]), kAzul);
    c_->Seleccionar(cinco, true);
    EXPECT_EQ(Presionado(), cinco);
    EXPECT_FALSE(c_->OptDia[tres]->isChecked());
    EXPECT_EQ(ui::ForeColor(c_->OptDia[cinco]), kRojo);
    c_->Seleccionar(cinco, false);
    // Passing false leaves the colour as the previous call set it.
    EXPECT_EQ(ui::ForeColor(c_->OptDia[cinco]), kRojo);
    EXPECT_TRUE(c_->CalendarioEstaListo());
    EXPECT_TRUE(form_->codigos.isEmpty());
}

TEST_F(Almanaque, ElPrimerUsoMuestraElMesDeHoyConHoyPresionado)
{
    // The clock is fixed because the first use takes its month, year and pressed day from the
    // current date.
    vb::FijarAhora(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    QString tb = QStringLiteral("FECHA");
    ASSERT_TRUE(c_->BusquedaDisponible(tb));
    EXPECT_FALSE(c_->Calendar->isHidden());
    EXPECT_TRUE(c_->LstBusqueda->isHidden());
    // BusquedaDisponible deja 50 al terminar; cada pasada del almanaque vuelve a poner 10.
    EXPECT_EQ(ui::MaxLength(c_->TxtBusqueda), 50);
    ASSERT_EQ(c_->CmbMes->count(), 12);
    ASSERT_EQ(c_->CmbAño->count(), 120);
    EXPECT_EQ(c_->CmbAño->itemText(0), QStringLiteral("1930"));
    EXPECT_EQ(c_->CmbAño->itemText(119), QStringLiteral("2049"));
    EXPECT_EQ(c_->CmbMes->currentText(), QStringLiteral("Marzo"));
    EXPECT_EQ(c_->CmbAño->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(c_->OptDia[Presionado()]->text(), QStringLiteral("15"));
    // Date mode runs no list query when it is prepared.
    EXPECT_TRUE(Grabador().textos.filter(QStringLiteral("select top 100")).isEmpty());
    c_->TxtBusqueda->setText(QStringLiteral("1"));
    EXPECT_EQ(ui::MaxLength(c_->TxtBusqueda), 10);
}

TEST_F(Almanaque, UnClicProponeLaFechaYElDobleClicLaEntrega)
{
    vb::FijarAhora(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    QString tb = QStringLiteral("FECHA");
    ASSERT_TRUE(c_->BusquedaDisponible(tb));
    ElegirMes(QStringLiteral("Mayo"), QStringLiteral("2024"));
    // Changing the month drops the pressed day; 15 is not carried over from March to May, and the
    // text box stays empty until a day is clicked.
    EXPECT_EQ(Presionado(), -1);
    EXPECT_EQ(c_->TxtBusqueda->text(), QString());

    const int siete = c_->IndCaption(7);
    ASSERT_EQ(siete, 9); // mayo de 2024 empieza en miércoles
    c_->OptDia[siete]->click();
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("07/05/2024"));
    EXPECT_EQ(Presionado(), siete);
    EXPECT_TRUE(form_->codigos.isEmpty());

    // Otro clic en el mismo día lo deja presionado.
    c_->OptDia[siete]->click();
    EXPECT_EQ(Presionado(), siete);

    // The double click is sent on its own, without the press and release that would come before
    // it, so the delivery below comes from this event alone.
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(c_->OptDia[siete], &doble);
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("07/05/2024")});
    EXPECT_TRUE(c_->Calendar->isHidden());
}

TEST_F(Almanaque, BuscarCompletoMueveElAlmanaqueYUnoCortoNo)
{
    vb::FijarAhora(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    c_->Buscar = QStringLiteral("07/05/2024");
    QString tb = QStringLiteral("FECHA");
    ASSERT_TRUE(c_->BusquedaDisponible(tb));
    EXPECT_EQ(c_->CmbMes->currentText(), QStringLiteral("Mayo"));
    EXPECT_EQ(c_->OptDia[Presionado()]->text(), QStringLiteral("7"));
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("07/05/2024"));

    // Eight characters fall short of the ten in dd/mm/yyyy: the text reaches the box, but the
    // month stays on May.
    c_->Buscar = QStringLiteral("7/6/2024");
    c_->CargarCalendario();
    EXPECT_EQ(c_->CmbMes->currentText(), QStringLiteral("Mayo"));
    EXPECT_EQ(c_->TxtBusqueda->text(), QStringLiteral("7/6/2024"));

    // Con el almanaque a la vista el cursor va a SelStartInicial al tomar el foco.
    c_->SelStartInicial(3);
    // Moving the cursor to 0 first makes the 3 below attributable to the focus handler.
    c_->TxtBusqueda->setCursorPosition(0);
    c_->TxtBusqueda_GotFocus();
    EXPECT_EQ(c_->TxtBusqueda->cursorPosition(), 3);

    // Enter en un día entrega el texto del cuadro y oculta el almanaque.
    Tecla(c_->OptDia[3], Qt::Key_Return, QStringLiteral("\r"));
    // The code is the text of the box, not the date of the button that received the key: button 3
    // is 1 May 2024, yet 7/6/2024 is delivered.
    EXPECT_EQ(form_->codigos, QStringList{QStringLiteral("7/6/2024")});
    EXPECT_TRUE(c_->Calendar->isHidden());
}

} // namespace
