// Entrada del motor de estilos: nunca falla y todavía no cambia el formulario.
#include "platform/ui/InteraccionGuionada.h"
#include "uikit/AplicarEstilo.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>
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

TEST(AplicarEstilo, PapelDeBotonMezclaYColorOscuro)
{
    struct CasoRol {
        const char* texto;
        bool cancel;
        int rol;
    };
    for (const CasoRol c : {CasoRol{"Conectar", false, 1}, CasoRol{"[ESC] Cancelar", false, 2},
                            CasoRol{"Reintentar", false, 0}, CasoRol{"&Aceptar", true, 2}}) {
        QPushButton boton(QString::fromUtf8(c.texto));
        if (c.cancel)
            boton.setProperty("Cancel", true);
        EXPECT_EQ(RolBoton(&boton), c.rol) << c.texto;
    }
    auto rgb = [](long r, long g, long b) { return r + g * 256 + b * 65536; };
    EXPECT_EQ(MezclaColor(0, rgb(46, 160, 67), 0.55f), rgb(25, 88, 37));
    // Mitades al par: 0,5 -> 0 y 1,5 -> 2.
    EXPECT_EQ(MezclaColor(0, rgb(1, 3, 5), 0.5f), rgb(0, 2, 2));
    EXPECT_TRUE(EsColorOscuro(rgb(54, 118, 69)));
    EXPECT_FALSE(EsColorOscuro(rgb(123, 187, 138)));
    EXPECT_FALSE(EsColorOscuro(rgb(206, 131, 132)));
    EXPECT_TRUE(EsColorOscuro(0x80000000L | 0x0F));
}

TEST(AplicarEstilo, TemaDeBarraYControlEnPestania)
{
    for (short estilo : {0, 1, 2, 3, 4, 5, 7, -1})
        EXPECT_EQ(TemaBarra(estilo), estilo >= 0 && estilo <= 4 ? estilo + 1 : 2) << estilo;

    QWidget formulario;
    auto* pestanias = new QTabWidget(&formulario);
    auto* pagina = new QWidget;
    pestanias->addTab(pagina, QStringLiteral("Datos"));
    auto* marco = new QFrame(pagina);
    auto* casilla = new QCheckBox(marco);
    auto* fuera = new QCheckBox(&formulario);
    EXPECT_TRUE(EstaEnSSTab(casilla));
    EXPECT_FALSE(EstaEnSSTab(fuera));
    EXPECT_FALSE(EstaEnSSTab(nullptr));
}
