// AyudaControles sobre controles ligados por "DataField".
#include "tests/Soporte.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/kirovex2/Funciones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace kirovex2;

namespace {

// Un formulario con un arreglo txtFields(0..2) y otros controles ligados o no.
class ControlesPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* disposicion = new QVBoxLayout(&formulario);
        for (const char* campo : {"CLAVE", "GRUPO", "Descripcion"}) {
            auto* caja = new QLineEdit(&formulario);
            caja->setProperty(kPropiedadCampo, campo);
            disposicion->addWidget(caja);
            txtFields.append(caja);
        }
        AyudaControles::FormarArreglo(txtFields);
        combo = new QComboBox(&formulario);
        combo->addItems({"A", "B"});
        combo->setProperty(kPropiedadCampo, "Tipo");
        casilla = new QCheckBox(&formulario);
        casilla->setProperty(kPropiedadCampo, "AlMenu");
        etiqueta = new QLabel(&formulario);
        etiqueta->setProperty(kPropiedadCampo, "Nombre");
        libre = new QLineEdit(&formulario);
        for (QWidget* w : QList<QWidget*>{combo, casilla, etiqueta, libre})
            disposicion->addWidget(w);
        Llenar();
    }

    void Llenar()
    {
        for (int i = 0; i < txtFields.size(); ++i)
            Caja(i)->setText(QString("valor %1").arg(i));
        combo->setCurrentIndex(1);
        casilla->setChecked(true);
        etiqueta->setText("etiqueta");
        libre->setText("libre");
    }

    QLineEdit* Caja(int i) { return qobject_cast<QLineEdit*>(txtFields[i]); }

    QWidget formulario;
    ArregloControles txtFields;
    QComboBox* combo = nullptr;
    QCheckBox* casilla = nullptr;
    QLabel* etiqueta = nullptr;
    QLineEdit* libre = nullptr;
    AyudaControles ayuda;
};

} // namespace

TEST_F(ControlesPrueba, IndiceDeCampoSinDistinguirMayusculas)
{
    EXPECT_EQ(ayuda.IndiceDeCampo("grupo", txtFields), 1);
    EXPECT_EQ(ayuda.IndiceDeCampo("DESCRIPCION", txtFields), 2);
    EXPECT_EQ(ayuda.IndiceDeCampo(" Clave ", txtFields), 0);
    EXPECT_EQ(ayuda.IndiceDeCampo("Formula", txtFields), -1);
    const ArregloControles conHueco{txtFields[0], nullptr, txtFields[2]};
    EXPECT_EQ(ayuda.IndiceDeCampo("descripcion", conHueco), 2);

    Funciones f;
    EXPECT_TRUE(f.EsElementoDeArray(txtFields[1]));
    EXPECT_FALSE(f.EsElementoDeArray(libre));
    EXPECT_FALSE(f.EsElementoDeArray(nullptr));
}

TEST_F(ControlesPrueba, LimpiarFormularioVaciaLosLigadosYElModo1ConservaLaCajaClave)
{
    ayuda.LimpiarFormulario(&formulario, 1);
    EXPECT_EQ(Caja(0)->text(), "valor 0");
    EXPECT_EQ(Caja(1)->text(), "");
    EXPECT_EQ(Caja(2)->text(), "");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(casilla->isChecked());
    EXPECT_EQ(etiqueta->text(), "");
    EXPECT_EQ(libre->text(), "libre");

    Llenar();
    ayuda.LimpiarFormulario(&formulario);
    EXPECT_EQ(Caja(0)->text(), "");
    EXPECT_EQ(Caja(2)->text(), "");
    EXPECT_EQ(libre->text(), "libre");
}

TEST_F(ControlesPrueba, LimpiarControlesVaciaElArregloSinAbrirConexion)
{
    ayuda.LimpiarControles(txtFields, "V_TA_SCRIPT", "Server=sqlite;Database=/no/existe/base.db");
    for (int i = 0; i < txtFields.size(); ++i)
        EXPECT_EQ(Caja(i)->text(), "") << i;
    EXPECT_TRUE(casilla->isChecked());
    EXPECT_EQ(libre->text(), "libre");
}

TEST_F(ControlesPrueba, TeclasConfirmarYPasarAlSiguiente)
{
    for (int tecla : {13, int(Qt::Key_Return), int(Qt::Key_Enter)})
        EXPECT_TRUE(ayuda.EsTeclaConfirmar(tecla)) << tecla;
    for (int tecla : {0, 9, 27, 38, 40, int(Qt::Key_Escape), int(Qt::Key_Tab)})
        EXPECT_FALSE(ayuda.EsTeclaConfirmar(tecla)) << tecla;

    Caja(1)->setEnabled(false);
    formulario.show();
    Caja(0)->setFocus();
    int tecla = 27;
    EXPECT_FALSE(ayuda.PasarAlSiguiente(tecla, Caja(0)));
    EXPECT_EQ(tecla, 27);
    tecla = 13;
    EXPECT_TRUE(ayuda.PasarAlSiguiente(tecla, Caja(0)));
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(formulario.focusWidget(), Caja(2)); // la deshabilitada se salta
    EXPECT_TRUE(ayuda.PasarAlSiguiente(13, Caja(2)));
    EXPECT_EQ(formulario.focusWidget(), combo);
}

TEST_F(ControlesPrueba, FiltrarTeclaYPrepararControl)
{
    QLineEdit fecha;
    fecha.setProperty("Tag", " fecha ");
    struct Caso { int tecla; int queda; };
    for (const Caso& c : {Caso{'5', '5'}, Caso{'a', 0}, Caso{'-', '/'}, Caso{'.', '/'}, Caso{'/', '/'}, Caso{8, 8}}) {
        int tecla = c.tecla;
        ayuda.FiltrarTecla(&fecha, tecla);
        EXPECT_EQ(tecla, c.queda) << c.tecla;
    }

    QLineEdit numero;
    numero.setValidator(new QIntValidator(0, 999, &numero));
    numero.setText("12");
    int tecla = '3';
    ayuda.FiltrarTecla(&numero, tecla);
    EXPECT_EQ(tecla, '3');
    tecla = 'x';
    ayuda.FiltrarTecla(&numero, tecla);
    EXPECT_EQ(tecla, 0);
    numero.setText("123");
    tecla = '4';
    ayuda.FiltrarTecla(&numero, tecla);
    EXPECT_EQ(tecla, 0);
    ayuda.PrepararControl(&numero);
    EXPECT_EQ(numero.selectedText(), "123");
    tecla = '4'; // reemplaza la selección
    ayuda.FiltrarTecla(&numero, tecla);
    EXPECT_EQ(tecla, '4');

    tecla = 'x';
    ayuda.FiltrarTecla(libre, tecla);
    EXPECT_EQ(tecla, 'x');
}
