// Forma almacenada de las claves.
#include "tests/Soporte.h"
#include "platform/kirovex2/ClaveAlmacenada.h"
#include "platform/kirovex2/Funciones.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using kirovex2::Funciones;

namespace {

// Sin variable de entorno y con una carpeta del programa vacía: clave predeterminada.
class ClavePrueba : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(carpeta.isValid()); }

    QTemporaryDir carpeta;
    VariableTemporal home{"DERVOLA_HOME", carpeta.path().toUtf8()};
    VariableTemporal sinClave{kirovex2::detalle::kVariableClaveInstalacion, QByteArray()};
    Funciones f;
};

} // namespace

TEST_F(ClavePrueba, IdaYVueltaSinComasNiFinesDeLinea)
{
    const QString claves[] = {"Corvane", "ñandú", "precio €100", "a,b,c", "con\r\nsalto", " blancos ",
                              "\"comillas\" y 'apóstrofos' |barra|", QString(56, 'x')};
    static const QRegularExpression forma("^KV2:[A-Za-z0-9_-]+$");
    for (const QString& clave : claves) {
        SCOPED_TRACE(clave.toStdString());
        const QString almacenada = f.CodificarClave(clave);
        EXPECT_TRUE(forma.match(almacenada).hasMatch()) << almacenada.toStdString();
        EXPECT_FALSE(almacenada.contains(clave));
        EXPECT_LE(almacenada.size(), 100); // cabe en TA_USUARIOS.Password
        bool valida = false;
        EXPECT_EQ(f.DecodificarClave(almacenada, &valida), clave);
        EXPECT_TRUE(valida);
        EXPECT_EQ(f.DecodificarClave("  " + almacenada + " "), clave); // campo con relleno
        EXPECT_EQ(f.CodificarClave(clave), almacenada);              // determinista
    }
    EXPECT_EQ(f.CodificarClave(""), "");
    bool valida = false;
    EXPECT_EQ(f.DecodificarClave("", &valida), "");
    EXPECT_TRUE(valida);
}

TEST_F(ClavePrueba, RechazaLoAlteradoYLoQueNoEsFormaAlmacenada)
{
    const QString buena = f.CodificarClave("Corvane");
    QString alterada = buena;
    const qsizetype i = alterada.size() - 3;
    alterada[i] = alterada[i] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

    const QString malas[] = {"Corvane", alterada, buena.left(buena.size() - 1), "KV2:", "KV2:!!!!",
                             "kv2:" + buena.mid(4), buena + "A", "KV2:" + QString(30, 'A')};
    for (const QString& mala : malas) {
        SCOPED_TRACE(mala.toStdString());
        bool valida = true;
        EXPECT_EQ(f.DecodificarClave(mala, &valida), "");
        EXPECT_FALSE(valida);
    }
}

TEST_F(ClavePrueba, LaClaveDeInstalacionEsUnaConfiguracion)
{
    EXPECT_EQ(kirovex2::detalle::ClaveInstalacion(), QByteArray(kirovex2::detalle::kClaveInstalacionPredeterminada));
    const QString predeterminada = f.CodificarClave("Corvane");

    // Archivo en la carpeta del programa (el nombre sin distinguir mayúsculas).
    {
        QFile archivo(carpeta.filePath("DERVOLA.CLAVE"));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write("  clave del archivo \r\nsegunda linea\r\n");
    }
    EXPECT_EQ(kirovex2::detalle::ClaveInstalacion(), QByteArray("clave del archivo"));
    const QString delArchivo = f.CodificarClave("Corvane");
    EXPECT_NE(delArchivo, predeterminada);
    EXPECT_EQ(f.DecodificarClave(delArchivo), "Corvane");
    bool valida = true;
    EXPECT_EQ(f.DecodificarClave(predeterminada, &valida), "");
    EXPECT_FALSE(valida);

    // La variable de entorno manda sobre el archivo.
    {
        VariableTemporal variable(kirovex2::detalle::kVariableClaveInstalacion, "clave de la variable");
        const QString deLaVariable = f.CodificarClave("Corvane");
        EXPECT_NE(deLaVariable, delArchivo);
        EXPECT_NE(deLaVariable, predeterminada);
        EXPECT_EQ(f.DecodificarClave(deLaVariable), "Corvane");
        EXPECT_EQ(f.DecodificarClave(delArchivo, &valida), "");
        EXPECT_FALSE(valida);
    }
    EXPECT_EQ(f.DecodificarClave(delArchivo), "Corvane");
}
