// Las consultas de la ventana de artículos (F5 en el rubro, la marca —IdTipo— y la unidad)
// con el teclado solo: la consulta abre con el foco en su cuadro de búsqueda, unas letras y
// Enter eligen la fila; Esc apenas abierta cierra sin elegir.
#include "tests/articles/form/EntornoArticulo.h"

#include "lookup/Lib_FrmCons3.h"
#include "platform/ui/ListView.h"

#include <QComboBox>
#include <tuple>

using ui::Guion;

namespace {

// El campo y si el usuario cancela con Esc.
class ConsultasConTeclado : public EntornoArticulo,
                            public ::testing::WithParamInterface<std::tuple<const char*, bool>>
{
protected:
    // Escribe en el control con el foco de la consulta, como el usuario.
    static void Escribir(const QString& texto)
    {
        for (const QChar c : texto)
            Tecla(QApplication::focusWidget(), c.toUpper().unicode(), QString(c));
    }
};

} // namespace

TEST_P(ConsultasConTeclado, LetrasYEnterEligenEscCierra)
{
    const auto [campo, esc] = GetParam();
    Abrir();
    QString esperado;
    bool abierta = true;
    Guion().RegistrarModal(QStringLiteral("Lib_FrmCons3"), [&, esc = esc](QWidget* w) {
        auto* f = static_cast<Lib_FrmCons3*>(w);
        QApplication::setActiveWindow(f);
        ASSERT_EQ(QApplication::focusWidget(), f->CmbSearch[0]);
        if (esc) {
            Tecla(QApplication::focusWidget(), Qt::Key_Escape, QStringLiteral("\x1b"));
        } else {
            // La segunda fila, por el comienzo de su primera columna.
            ASSERT_GE(f->ListView1->CantidadFilas(), 2);
            const ui::ListItem* fila = f->ListView1->Fila(2);
            f->ValorDeColumna(fila, f->CampoDevuelto, esperado);
            Escribir(fila->Text().trimmed());
            Tecla(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
        }
        abierta = f->isVisible();
    });
    Enfocar(Caja(campo));
    const QString antes = Texto(campo);
    Tecla(Caja(campo), Qt::Key_F5);
    EXPECT_FALSE(abierta);
    if (esc) {
        EXPECT_EQ(Texto(campo), antes);
    } else {
        ASSERT_FALSE(esperado.trimmed().isEmpty());
        EXPECT_EQ(Texto(campo), esperado.trimmed());
    }
}

INSTANTIATE_TEST_SUITE_P(RubroMarcaYUnidad, ConsultasConTeclado,
                         ::testing::Combine(::testing::Values("IdRubro", "IdTipo", "IdUnidad"), ::testing::Bool()));
