// El libro escrito por filas frente a la hoja en memoria con los pasos de la exportación
// (cabecera en negrita, CopyFromRecordset, End(xlUp), formatos por columna, AutoFit, SaveAs):
// los dos archivos tienen que leerse iguales celda por celda, con los mismos anchos.
#include "platform/excel/CeldasXlsx.h"
#include "platform/excel/LibroPorFilas.h"
#include "tests/platform/excel/LectorXlsx.h"
#include "platform/vb/Formato.h"
#include "tests/workbench/engine/FilasPrueba.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using prueba::Filas;

using Columnas = std::vector<std::pair<QString, ado::DataTypeEnum>>;

const Columnas kColumnas = {{"Numero", ado::adInteger},   {"Peso", ado::adDouble},       {"Fecha", ado::adDBTimeStamp},
                            {"Precio", ado::adCurrency},  {"Descripcion", ado::adVarWChar}, {"Activo", ado::adBoolean},
                            {"", ado::adBigInt},          {"Hora", ado::adDBTime},       {"Importe", ado::adNumeric}};
const std::vector<QString> kFormatos = {"0", "#,##0.00", "dd/mm/yyyy", "", "", "", "0", "", "#,##0.00"};

// Filas de prueba: la columna A con huecos y, si `conA`, vacía en las últimas `colaSinA` filas;
// textos vacíos, largos y con caracteres fuera del BMP, fechas con y sin hora, nulos.
std::vector<vb::Variant> Valores(int filas, bool conA, int colaSinA)
{
    std::vector<vb::Variant> v;
    const QString largo = QString(33000, QChar(u'x')) + QString::fromUtf8("😀");
    for (int i = 1; i <= filas; ++i) {
        const bool sinA = !conA || i > filas - colaSinA || i % 7 == 0;
        v.push_back(sinA ? (i % 2 ? vb::Variant::Null() : vb::Variant(QString())) : vb::Variant(i * 37 - 1000));
        v.push_back(i % 9 == 0 ? vb::Variant::Null() : vb::Variant(i * 1.37 - 900.005));
        v.push_back(i % 10 == 0 ? vb::Variant::Null() : vb::Variant::FromDate(45000.0 + i % 400 + (i % 13 == 0 ? 0.25 : 0.0)));
        v.push_back(prueba::Moneda((i % 997) * 12.5));
        v.push_back(i % 11 == 0   ? vb::Variant(QString())
                    : i % 500 == 0 ? vb::Variant(largo)
                                   : vb::Variant(QStringLiteral("Artículo ñ %1 €").arg(i)));
        v.push_back(vb::Variant(i % 3 == 0));
        v.push_back(vb::Variant(3000000000LL * i));
        v.push_back(i % 4 == 3 ? vb::Variant::Null() : vb::Variant::FromDate((i % 96) / 96.0));
        v.push_back(vb::Variant(i % 5 == 0 ? -0.005 * i : 1234567.125 + i));
    }
    return v;
}

class LibroPorFilasPrueba : public PerfilRegional
{
protected:
    QString Ruta(const QString& nombre) const { return QDir(dir.path()).filePath(nombre); }

    // La hoja en memoria con los pasos de la exportación.
    QString ConHojaEnMemoria(const std::vector<vb::Variant>& valores)
    {
        excel::Application xl;
        excel::Workbook& wb = xl.WorkbooksAdd();
        excel::Worksheet& ws = wb.Worksheets(1);
        for (size_t i = 0; i < kColumnas.size(); ++i) {
            ws.Valor(1, int(i) + 1, vb::Variant(kColumnas[i].first));
            ws.Negrita(1, int(i) + 1, true);
        }
        ado::Recordset rs = Filas(kColumnas, valores);
        ws.CopyFromRecordset(2, 1, rs);
        const long ultima = ws.FinArriba(ws.FilasCount(), 1);
        for (size_t c = 0; c < kFormatos.size(); ++c)
            if (!kFormatos[c].isEmpty())
                ws.FormatoNumero(2, int(c) + 1, ultima, int(c) + 1, kFormatos[c]);
        ws.AutoAjustarColumnas();
        const QString ruta = Ruta(QStringLiteral("memoria.xlsx"));
        wb.SaveAs(ruta);
        return ruta;
    }

    QString PorFilas(const std::vector<vb::Variant>& valores, long* ultima = nullptr)
    {
        QStringList cabecera;
        for (const auto& [nombre, tipo] : kColumnas)
            cabecera << nombre;
        const QString ruta = Ruta(QStringLiteral("filas.xlsx"));
        excel::LibroPorFilas libro(ruta, cabecera, kFormatos);
        ado::Recordset rs = Filas(kColumnas, valores);
        EXPECT_EQ(libro.CopiarFilas(rs), long(valores.size() / kColumnas.size()));
        if (ultima)
            *ultima = libro.UltimaFila();
        libro.Guardar();
        return ruta;
    }

    static void Iguales(const QString& esperado, const QString& obtenido)
    {
        const prueba::HojaLeida a = prueba::LeerHoja(esperado);
        const prueba::HojaLeida b = prueba::LeerHoja(obtenido);
        ASSERT_TRUE(a.valida);
        ASSERT_TRUE(b.valida);
        EXPECT_EQ(a.celdas.keys(), b.celdas.keys());
        int diferencias = 0;
        for (auto it = a.celdas.begin(); it != a.celdas.end() && diferencias < 5; ++it) {
            const prueba::CeldaLeida otra = b.Celda(it.key());
            if (it->valor == otra.valor && it->tipo == otra.tipo && it->formato == otra.formato
                && it->negrita == otra.negrita)
                continue;
            ++diferencias;
            ADD_FAILURE() << it.key().toStdString() << ": " << it->valor.left(40).toStdString() << " "
                          << it->tipo.toStdString() << " " << it->formato.toStdString() << " " << it->negrita
                          << " / " << otra.valor.left(40).toStdString() << " " << otra.tipo.toStdString() << " "
                          << otra.formato.toStdString() << " " << otra.negrita;
        }
        EXPECT_EQ(a.anchos, b.anchos);
    }

    QTemporaryDir dir;
};

TEST_F(LibroPorFilasPrueba, TresMilFilasSeLeenComoLaHojaEnMemoria)
{
    // Con huecos en la columna A y las últimas filas sin ella: esas quedan fuera del rango de formato.
    const std::vector<vb::Variant> valores = Valores(3000, true, 40);
    long ultima = 0;
    const QString filas = PorFilas(valores, &ultima);
    EXPECT_EQ(ultima, 2961);
    Iguales(ConHojaEnMemoria(valores), filas);
    const prueba::HojaLeida hoja = prueba::LeerHoja(filas);
    // Muestras de lo que se compara: dentro y fuera del rango, la cabecera y una celda vacía con formato.
    prueba::EsperarCeldas(hoja, {{"A1", "Numero", "s", "General", true}, {"A2", "-963", "n", "0", false},
                          {"C2", "45001", "n", "dd/mm/yyyy", false}, {"A8", "", "", "0", false},
                          {"G2", "3000000000", "n", "0", false}, {"C2962", "45161", "n", "dd/mm/yyyy", false},
                          {"G2963", "8886000000000", "n", "General", false}, {"H49", "0.5", "n", "hh:mm:ss", false},
                          {"F4", "1", "b", "General", false}, {"G1", "", "", "General", true}});
    EXPECT_FALSE(hoja.celdas.contains("A2962"));
    EXPECT_EQ(prueba::NombresDeHojas(filas), QStringList{QStringLiteral("Hoja1")});
}

TEST_F(LibroPorFilasPrueba, SinValoresEnLaColumnaALosFormatosVanALasFilasUnoYDos)
{
    const std::vector<vb::Variant> valores = Valores(1200, false, 0);
    long ultima = 0;
    const QString filas = PorFilas(valores, &ultima);
    EXPECT_EQ(ultima, 1);
    Iguales(ConHojaEnMemoria(valores), filas);
    const prueba::HojaLeida hoja = prueba::LeerHoja(filas);
    EXPECT_EQ(hoja.Formato("A1"), "0");
    EXPECT_TRUE(hoja.Celda("A1").negrita);
    EXPECT_EQ(hoja.Formato("C1"), "dd/mm/yyyy");
    EXPECT_EQ(hoja.Formato("C2"), "dd/mm/yyyy");
    EXPECT_EQ(hoja.Formato("C4"), "dd/mm/yyyy");   // la fecha sola muestra su formato automático
    EXPECT_EQ(hoja.Formato("C14"), "dd/mm/yyyy hh:mm");
    EXPECT_EQ(hoja.Formato("B3"), "General");
    // La cabecera sin nombre queda como celda vacía en negrita con el formato de su columna.
    EXPECT_EQ(hoja.Celda("G1").tipo, "");
    EXPECT_TRUE(hoja.Celda("G1").negrita);
    EXPECT_EQ(hoja.Formato("G1"), "0");
}

TEST_F(LibroPorFilasPrueba, CopiaDetenidaNoDejaArchivoYLaHojaLlenaNoSeCopia)
{
    const std::vector<vb::Variant> valores = Valores(100, true, 0);
    {
        excel::LibroPorFilas libro(Ruta("detenido.xlsx"), {"A"}, {"0"});
        ado::Recordset rs = Filas(kColumnas, valores);
        std::vector<long> avisos;
        EXPECT_EQ(libro.CopiarFilas(rs, [&](long n) { avisos.push_back(n); return n >= 60; }, 30), 60);
        EXPECT_EQ(avisos, (std::vector<long>{30, 60}));
        EXPECT_EQ(libro.UltimaFila(), 61);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Un destino que ya existe: error 58 al guardar, el archivo queda y no hay archivo aparte.
    prueba::Escribir(Ruta("existe.xlsx"), "no tocar");
    {
        excel::LibroPorFilas libro(Ruta("existe.xlsx"), {"A"}, {""});
        ado::Recordset rs = Filas(kColumnas, valores);
        libro.CopiarFilas(rs);
        EXPECT_EQ(NUMERO_ERROR_VB(libro.Guardar()), 58);
    }
    EXPECT_EQ(prueba::Bytes(Ruta("existe.xlsx")), QByteArray("no tocar"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"existe.xlsx"});
}

TEST(TextoUtf8, IgualQueToUtf8CortadoAlLargoDeLaCelda)
{
    excel::celdas::TextoUtf8 texto;
    const QString cortaPar = QString(excel::celdas::kLargoTextoCelda - 1, QChar(u'a')) + QString::fromUtf8("😀b");
    for (const QString& s : {QString(), QStringLiteral("Artículo ñ €"), QString::fromUtf8("a😀b"),
                             QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("x") + QChar(0xD800),
                             QString(QChar(0xDC00)), cortaPar, QString(40000, QChar(u'é'))}) {
        SCOPED_TRACE(s.size());
        EXPECT_EQ(QByteArray(texto.De(s)), s.left(excel::celdas::kLargoTextoCelda).toUtf8());
    }
}

} // namespace

namespace {

// Los largos de los formatos de la exportación se cuentan sin armar el texto: los mismos que el texto.
TEST_F(LibroPorFilasPrueba, LargosContadosComoElTextoQueMideAutoFit)
{
    using excel::celdas::LargoMostrado;
    for (double d : {0.0, 0.4, -0.4, 2.5, -2.5, 7.0, 999.995, 1000.0, -1234567.891, 123456789012.0, 1e17, -1e17}) {
        SCOPED_TRACE(d);
        const vb::Variant v(d);
        EXPECT_EQ(LargoMostrado(v, "0"), QString::number(qint64(std::llround(d))).size());
        const QString cifras = QString::number(qint64(std::trunc(std::abs(std::round(d * 100) / 100))));
        EXPECT_EQ(LargoMostrado(v, "#,##0.00"), cifras.size() + (cifras.size() - 1) / 3 + (d < 0 ? 1 : 0) + 3);
    }
    for (double ole : {-657434.0, -1.25, 0.0, 0.5, 2.0, 45000.75, 2958465.5}) {
        SCOPED_TRACE(ole);
        const vb::Variant v = vb::Variant::FromDate(ole);
        EXPECT_EQ(LargoMostrado(v, "dd/mm/yyyy"), vb::Format(v, "dd/mm/yyyy").size());
    }
    // Con otro separador de fecha el largo es el del texto.
    vb::Regional().fechaCorta = QStringLiteral("dd.mm.yyyy");
    const vb::Variant fecha = vb::Variant::FromDate(45000.0);
    EXPECT_EQ(LargoMostrado(fecha, "dd/mm/yyyy"), vb::Format(fecha, "dd/mm/yyyy").size());
}

} // namespace
