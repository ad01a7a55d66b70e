// Entrada del motor de estilos: nunca falla y todavía no cambia el formulario.
#include "platform/ui/InteraccionGuionada.h"
#include "uikit/AplicarEstilo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Apariencia {
    QPalette paleta;
    QFont fuente;
    bool operator==(const Apariencia&) const = default;
};

QList<Apariencia> AparienciaDe(const QWidget& formulario)
{
    QList<Apariencia> apariencia{{formulario.palette(), formulario.font()}};
    for (const QWidget* w : formulario.findChildren<QWidget*>())
        apariencia << Apariencia{w->palette(), w->font()};
    return apariencia;
}

} // namespace

TEST(AplicarEstilo, NoFallaNiCambiaElFormulario)
{
    QWidget formulario;
    formulario.setObjectName("frmAcceso");
    auto* capa = new QVBoxLayout(&formulario);
    auto* etiqueta = new QLabel("Usuario");
    etiqueta->setFont(QFont("MS Sans Serif", 8));
    capa->addWidget(etiqueta);
    capa->addWidget(new QLineEdit("admin"));
    capa->addWidget(new QPushButton("&Aceptar"));
    capa->addWidget(new QPushButton("[ESC] Cancelar"));
    const auto antes = AparienciaDe(formulario);

    struct Caso {
        bool plano;
        short forzado;
    };
    for (const Caso c : {Caso{true, -1}, Caso{false, 2}, Caso{true, 32767}}) {
        bool plano = c.plano;
        EXPECT_NO_THROW(AplicarEstilo(&formulario, plano, c.forzado));
        EXPECT_EQ(plano, c.plano);
        EXPECT_TRUE(AparienciaDe(formulario) == antes) << "forzado " << c.forzado;
    }

    bool plano = true;
    EXPECT_NO_THROW(AplicarEstilo(nullptr, plano, -1));
}

TEST(AplicarEstilo, AtiendeLosEventosPendientes)
{
    QWidget formulario;
    bool atendido = false;
    QTimer::singleShot(0, [&] { atendido = true; });
    const int antes = ui::Guion().CantidadDoEvents();
    bool plano = true;
    AplicarEstilo(&formulario, plano, -1);
    EXPECT_TRUE(atendido);
    EXPECT_EQ(ui::Guion().CantidadDoEvents(), antes + 1);
}
