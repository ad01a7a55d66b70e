// La ventana de artículos se lee entera: etiquetas, casillas y títulos de la barra con su ícono.
#include "tests/TextosCortados.h"
#include "tests/articles/form/EntornoArticulo.h"

#include "uikit/UtilVex.h"

namespace {

class TextosArticulo : public EntornoArticulo
{
};

TEST_F(TextosArticulo, NingunTextoCortadoYLaBarraConIconos)
{
    FrmArtAlta* f = Abrir();
    EXPECT_EQ(prueba::TextosCortados(f), QStringList());
    // También con los textos que aparecen en el modo retail y con precios con IVA.
    f->lbRubro.at(4)->show();
    f->lblPreciosIva->show();
    EXPECT_EQ(prueba::TextosCortados(f), QStringList());

    const auto& e = f->UtilVex1->Estado();
    QStringList conIcono;
    for (int i = 0; i < e.mCount; ++i)
        if (e.items[i].mVisible && e.lugares[i].icono.visible && !e.lugares[i].icono.dibujo.empty())
            conIcono << e.items[i].mTag;
    EXPECT_EQ(conIcono, QStringList({"CONSULTAR", "CANCELAR", "GRABAR"}));
}

} // namespace
