// VistaPlanilla, CargarControles y FechaSQL sobre una base SQLite temporal.
#include "tests/Soporte.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/VistaPlanilla.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/Conversiones.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

using namespace kirovex2;

namespace {

class DatosPrueba : public PerfilRegional
{
protected:
    void SetUp() override
    {
        PerfilRegional::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        const QString ruta = carpeta.filePath("planilla.db");
        QFile vacia(ruta);
        ASSERT_TRUE(vacia.open(QIODevice::WriteOnly)); // un archivo vacío es una base vacía
        vacia.close();
        cadena = "Provider=SQLOLEDB;Server=sqlite;Database=" + ruta + ";UId=sa;Pwd=secreta";
        auto cn = ado::Connection::Crear();
        cn->Open(cadena);
        cn->Execute("CREATE TABLE V_TA_FAMILIAS (CODIGO VARCHAR(4) COLLATE NOCASE, DESCRIPCION VARCHAR(50), "
                    "PRECIO FLOAT, ALTA DATETIME, ACTIVO BIT)");
        cn->Execute("INSERT INTO V_TA_FAMILIAS VALUES ('  01', 'Bebidas', 12.5, '2024-01-31 00:00:00', 1)");
        cn->Execute("INSERT INTO V_TA_FAMILIAS VALUES ('  02', NULL, 3, '2024-02-01 10:30:00', 0)");
        cn->Close();
    }

    long Contar(const QString& condicion)
    {
        auto cn = ado::Connection::Crear();
        cn->Open(cadena);
        ado::Recordset rs = cn->Execute("SELECT COUNT(*) AS N FROM V_TA_FAMILIAS WHERE " + condicion);
        const long n = vb::CLng(rs.Fields[0L].Value());
        rs.Close();
        cn->Close();
        return n;
    }

    QTemporaryDir carpeta;
    QString cadena;
};

} // namespace

TEST_F(DatosPrueba, MostrarPlanillaMuestraLasFilasEnUnaGrilla)
{
    auto& guion = ui::Guion();
    bool visto = false;
    guion.RegistrarModal("FrmPlanilla", [&](QWidget* w) {
        visto = true;
        EXPECT_EQ(w->windowTitle(), "Familias");
        auto* grilla = w->findChild<QTableView*>();
        ASSERT_NE(grilla, nullptr);
        const QAbstractItemModel* m = grilla->model();
        ASSERT_EQ(m->columnCount(), 5);
        ASSERT_EQ(m->rowCount(), 2);
        QStringList titulos;
        for (int c = 0; c < m->columnCount(); ++c)
            titulos << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, QStringList({"CODIGO", "DESCRIPCION", "PRECIO", "ALTA", "ACTIVO"}));
        EXPECT_EQ(m->index(0, 0).data().toString(), "  01");
        EXPECT_EQ(m->index(0, 1).data().toString(), "Bebidas");
        EXPECT_EQ(m->index(0, 2).data().toString(), "12,5");
        EXPECT_EQ(m->index(1, 1).data().toString(), ""); // Null
        EXPECT_EQ(m->index(1, 3).data().toString(), "01/02/2024 10:30:00");
        EXPECT_EQ(w->findChild<QLabel*>("lblFilas")->text(), "Filas: 2");
        EXPECT_FALSE(grilla->editTriggers() & QAbstractItemView::DoubleClicked);
        w->hide();
    });
    VistaPlanilla().MostrarPlanilla("SELECT * FROM V_TA_FAMILIAS ORDER BY CODIGO", cadena, "Familias");
    EXPECT_TRUE(visto);
}

TEST_F(DatosPrueba, MostrarPlanillaConUnaSentenciaErradaNoMuestraNada)
{
    EXPECT_NE(NUMERO_ERROR_VB(VistaPlanilla().MostrarPlanilla("SELECT * FROM NO_EXISTE", cadena, "x")), 0);
    EXPECT_TRUE(ui::Guion().Modales().isEmpty());
}

TEST_F(DatosPrueba, CargarControlesLlenaLosLigadosDesdeLaFilaActual)
{
    QLineEdit codigo, descripcion, precio, otro;
    QCheckBox activo;
    codigo.setProperty(kPropiedadCampo, "codigo");
    descripcion.setProperty(kPropiedadCampo, "Descripcion");
    precio.setProperty(kPropiedadCampo, "PRECIO");
    otro.setProperty(kPropiedadCampo, "Inexistente");
    otro.setText("queda");
    activo.setProperty(kPropiedadCampo, "Activo");
    const ArregloControles controles{&codigo, &descripcion, &precio, &otro, &activo};

    auto cn = ado::Connection::Crear();
    cn->Open(cadena);
    ado::Recordset rs;
    rs.Open("SELECT * FROM V_TA_FAMILIAS ORDER BY CODIGO", cn, ado::adOpenStatic, ado::adLockReadOnly);
    AyudaControles ayuda;
    ayuda.CargarControles(controles, rs);
    EXPECT_EQ(codigo.text(), "  01");
    EXPECT_EQ(descripcion.text(), "Bebidas");
    EXPECT_EQ(precio.text(), "12,5");
    EXPECT_EQ(otro.text(), "queda");
    EXPECT_TRUE(activo.isChecked());

    rs.MoveNext();
    ayuda.CargarControles(controles, rs);
    EXPECT_EQ(codigo.text(), "  02");
    EXPECT_EQ(descripcion.text(), "");
    EXPECT_EQ(precio.text(), "3");
    EXPECT_FALSE(activo.isChecked());

    rs.MoveNext(); // EOF: nada cambia
    ayuda.CargarControles(controles, rs);
    EXPECT_EQ(codigo.text(), "  02");
    rs.Close();
    cn->Close();
}

TEST_F(DatosPrueba, FechaSQLComparaComoFechaEnLaBase)
{
    Funciones f;
    EXPECT_EQ(Contar("ALTA >= " + f.FechaSQL("01/02/2024")), 1);
    EXPECT_EQ(Contar("ALTA <= " + f.FechaSQL("31/01/2024")), 1); // la medianoche del día cuenta
    EXPECT_EQ(Contar("ALTA >= " + f.FechaSQL("31/01/2024") + " AND ALTA <= " + f.FechaSQL("01/02/2024 10:30:00")), 2);
    EXPECT_EQ(Contar("ALTA < " + f.FechaSQL("01/02/2024 10:30:00")), 1);
}
