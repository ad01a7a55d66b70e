// Aviso de sí o no: la respuesta y el "No volver a mostrar" quedan para quien llama.
#include "platform/ui/InteraccionGuionada.h"
#include "uikit/frmMsgBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>

// One dialog object is shown six times, twice for each way of leaving it, so an answer or tick
// left over from an earlier showing would surface in the next one.
TEST(frmMsgBox, SiNoYCerrarDosVecesSeguidas)
{
    struct Caso {
        const char* nombre;
        std::function<void(frmMsgBox*)> accion;
        bool opcion;
    };
    const Caso casos[] = {
        {"Si", [](frmMsgBox* f) { f->cmdSi->click(); }, true},
        {"No", [](frmMsgBox* f) { f->cmdNO->click(); }, false},
        {"cerrar", [](frmMsgBox* f) { f->close(); }, false},
    };
    frmMsgBox aviso;
    for (const Caso& c : casos) {
        for (int vez = 0; vez < 2; ++vez) {
            aviso.mensaje = QStringLiteral("¿Actualizar los precios?");
            // Both flags start at true, the opposite of what is expected, so the test also fails
            // if the script below never runs.
            bool alCargar = true;
            bool casillaAlCargar = true;
            // The script has to be registered before MostrarModal, since it acts while the dialog
            // is open. It captures by reference, which holds because the call returns before these
            // locals go away.
            ui::Guion().RegistrarModal(QStringLiteral("frmMsgBox"), [&](QWidget* w) {
                auto* f = static_cast<frmMsgBox*>(w);
                alCargar = f->Opcion;
                casillaAlCargar = f->chkMostrar->isChecked();
                EXPECT_EQ(f->lblTexto->text(), QStringLiteral("¿Actualizar los precios?"));
                EXPECT_EQ(f->windowTitle(), QStringLiteral("Aviso al Usuario"));
                // The tick is set before the dialog is left, so Mostrar must end false even when
                // the answer is No or the window is just closed.
                f->chkMostrar->click();
                c.accion(f);
            });
            ui::Interaction().MostrarModal(&aviso);
            EXPECT_FALSE(alCargar) << c.nombre << " " << vez;
            EXPECT_FALSE(casillaAlCargar) << c.nombre << " " << vez;
            EXPECT_EQ(aviso.Opcion, c.opcion) << c.nombre << " " << vez;
            EXPECT_FALSE(aviso.Mostrar) << c.nombre << " " << vez;
            EXPECT_FALSE(aviso.isVisible());
            // Unloading comes last, after the results are read; the next showing must again start
            // with Opcion false and the box unticked.
            aviso.Descargar();
        }
    }
}

// Two clicks leave the box as it began, unticked, so Mostrar must be true: it follows the final
// state of the box and not the fact that it was touched.
TEST(frmMsgBox, LaCasillaDesmarcadaVuelveAMostrar)
{
    frmMsgBox aviso;
    ui::Guion().RegistrarModal(QStringLiteral("frmMsgBox"), [](QWidget* w) {
        auto* f = static_cast<frmMsgBox*>(w);
        f->chkMostrar->click();
        f->chkMostrar->click();
        f->cmdSi->click();
    });
    ui::Interaction().MostrarModal(&aviso);
    EXPECT_TRUE(aviso.Opcion);
    EXPECT_TRUE(aviso.Mostrar);
}
