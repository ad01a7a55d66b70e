/*
 * Decodes scale labels into article code, sign, quantity and amount, and then adjusts the quantity
 * to the unit of the article found. Decoding depends on two globals, the label format and its
 * number of decimals, so tests set them before each call and the fixture clears them afterwards.
 * Without a format only the label check and the removal of the sign take place.
 */
#include "articles/form/EtiquetaBalanza.h"
#include "core/ModGlobal.h"
#include "tests/Soporte.h"

class EtiquetaBalanzaPrueba : public PerfilRegional
{
protected:
    void TearDown() override
    {
        // Both are globals; a format left behind would break the test that starts by requiring
        // them to be empty.
        gFormatoEtiqueta.clear();
        gDecimalesEtiqueta.clear();
        PerfilRegional::TearDown();
    }
};

namespace {

struct Resultado
{
    QString codigo;
    bool etiqueta;
    std::int16_t signo;
    std::int16_t desplazamiento;
    double cantidad;
    long long importe; // diezmilésimas
};

Resultado Decodificar(const QString& codigo)
{
    // Quantity 7 and amount 99 are marker values: if they come back unchanged, the decoder didn't
    // write them.
    Resultado r{codigo, true, 1, 0, 7, 0};
    vb::Variant importe = vb::Variant::FromCurrency(99);
    r.importe = 99;
    // The divisor comes from the decimals global at each call, so a test only has to change the
    // global.
    DecodificaEtiquetaBalanza(r.codigo, r.etiqueta, r.signo, r.cantidad, importe,
                              DivisorEtiqueta(gDecimalesEtiqueta), &r.desplazamiento);
    // Raw currency counts ten-thousandths, so 12.34 is compared as the integer 123400 without
    // rounding.
    r.importe = importe.currencyRaw();
    return r;
}

} // namespace

TEST_F(EtiquetaBalanzaPrueba, SinFormatoSoloReconoceYQuitaElSigno)
{
    EXPECT_TRUE(gFormatoEtiqueta.isEmpty());
    EXPECT_TRUE(gDecimalesEtiqueta.isEmpty());
    struct Caso
    {
        const char* codigo;
        const char* queda;
        bool etiqueta;
        std::int16_t signo;
        std::int16_t desplazamiento; // 0: no se llegó a calcular
    };
    // The offset follows the length once the sign is gone: 12 characters give 1 and 13 give 2. The
    // row with blanks keeps them in the code and gives 2, although only 12 digits remain when
    // trimmed. A code that isn't a label never gets an offset and keeps the initial 0.
    const Caso casos[] = {
        {"2123450012347", "2123450012347", true, 1, 2},
        {"-012345001250", "012345001250", true, -1, 1},     // 13 caracteres: "-" y doce cifras
        {"-2123450012347", "2123450012347", true, -1, 2},   // 14 caracteres
        {"0123450012507", "0123450012507", true, 1, 2},
        {"7123450012507", "7123450012507", true, 1, 2},
        {"ABCDEFGHIJKL", "ABCDEFGHIJKL", true, 1, 1},       // 12 caracteres, letras incluidas
        {"  123456789012  ", "  123456789012  ", true, 1, 2},
        {"7790001234567", "7790001234567", false, 1, 0},    // código de barras común
        {"21234.0012347", "21234.0012347", false, 1, 0},
        {"2123/50012347", "2123/50012347", false, 1, 0},
        {"2123$50012347", "2123$50012347", false, 1, 0},
        {"212*450012347", "212*450012347", false, 1, 0},
        {"2123-50012347", "2123-50012347", false, 1, 0},
        {"3123450012347", "3123450012347", false, 1, 0},
        {"212345001234A", "212345001234A", false, 1, 0},
        {"12345", "12345", false, 1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const Resultado r = Decodificar(QString::fromLatin1(c.codigo));
        EXPECT_EQ(r.codigo, QString::fromLatin1(c.queda));
        EXPECT_EQ(r.etiqueta, c.etiqueta);
        EXPECT_EQ(r.signo, c.signo);
        EXPECT_EQ(r.desplazamiento, c.desplazamiento);
        EXPECT_EQ(r.cantidad, 7);
        EXPECT_EQ(r.importe, 99);
    }
}

TEST_F(EtiquetaBalanzaPrueba, FormatosConPesoEImporte)
{
    struct Caso
    {
        const char* formato;
        const char* decimales;
        const char* codigo;
        const char* articulo;
        double cantidad;
        long long importe;
    };
    // The offset is the starting position counted from 1. In 0123450012507 it is 2: 12345 is the
    // article and 001250 the weight in grams, 1.25. In 012345001250 it is 1, so the same format
    // reads 01234 and 500125. For T, 001234 with two decimals is 12.34 and the quantity becomes
    // the sign. With CCCCCCQQQQQ the article loses its leading zeros and takes the sign itself,
    // -123, while the quantity stays positive.
    const Caso casos[] = {
        {"0CCCCCPPPPPP", "", "0123450012507", "12345", 1.25, 99},
        {"0cccccpppppp", "", "-012345001250", "01234", -500.125, 99}, // queda de 12: desplazamiento 1
        {"2CCCCCTTTTTT0", "2", "2123450012347", "12345", 1, 123400},
        {"2CCCCCTTTTTT0", "2", "-2123450012347", "12345", -1, -123400},
        {"2CCCCCTTTTTT0", "", "2123450012347", "12345", 1, 12340000},
        {"CCCCCCQQQQQ", "1", "2000123004567", "123", 45.6, 99},
        {"CCCCCCQQQQQ", "1", "-2000123004567", "-123", 45.6, 99},
        {"00CCCCPPPPP", "", "2001230045678", "1230", 4.567, 99},
        {"7CCCPPPPPP", "", "7123450012507", "234", 1.25, 99},
        {"XXXXXXXXXXX", "", "2123450012347", "2123450012347", 7, 99}, // formato que no está en la tabla
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.formato) + " " + c.codigo);
        gFormatoEtiqueta = QString::fromLatin1(c.formato);
        gDecimalesEtiqueta = QString::fromLatin1(c.decimales);
        const Resultado r = Decodificar(QString::fromLatin1(c.codigo));
        EXPECT_TRUE(r.etiqueta);
        EXPECT_EQ(r.codigo, QString::fromLatin1(c.articulo));
        EXPECT_DOUBLE_EQ(r.cantidad, c.cantidad);
        EXPECT_EQ(r.importe, c.importe);
    }
}

TEST_F(EtiquetaBalanzaPrueba, AjusteTrasLaBusqueda)
{
    gFormatoEtiqueta = QStringLiteral("0CCCCCPPPPPP");
    const Resultado r = Decodificar(QStringLiteral("0123450012507"));
    ASSERT_DOUBLE_EQ(r.cantidad, 1.25);
    struct Caso
    {
        const char* formato;
        const char* unidad;
        double entra;
        std::int16_t signo;
        double sale;
    };
    // A weight in a format starting with 0 goes back to grams when the article isn't sold by the
    // kilo: 1.25 becomes 1250. For the Q format the quantity is then replaced by the sign, so 3.5
    // becomes -1. The six-C format and the empty one leave it alone.
    const Caso casos[] = {
        {"0CCCCCPPPPPP", "UN", 1.25, 1, 1250},
        {"0CCCCCPPPPPP", " kg ", 1.25, 1, 1.25},   // la unidad del kilo, sin blancos ni mayúsculas
        {"0cccccppppp", "UN", -0.5, -1, -500},
        {"0CCCCCQQQQQ", "UN", 3.5, -1, -1},
        {"0CCCCCQQQQQ", "KG", 3.5, -1, 3.5},
        {"CCCCCCPPPPP", "UN", 2, 1, 2},
        {"", "UN", 2, 1, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.formato) + " " + c.unidad);
        double cantidad = c.entra;
        AjustaCantidadEtiqueta(QString::fromLatin1(c.formato), QString::fromLatin1(c.unidad), QStringLiteral("KG"),
                               c.signo, cantidad);
        EXPECT_DOUBLE_EQ(cantidad, c.sale);
    }
}

TEST_F(EtiquetaBalanzaPrueba, DecimalesFueraDeRangoDanErrorDeDivision)
{
    EXPECT_EQ(DivisorEtiqueta(""), 1);
    EXPECT_EQ(DivisorEtiqueta("0"), 1);
    EXPECT_EQ(DivisorEtiqueta("1"), 10);
    EXPECT_EQ(DivisorEtiqueta("3 dec"), 1000);
    EXPECT_EQ(DivisorEtiqueta("4"), 10000);
    // Only 0 to 4 decimals give a power of ten; outside that range the result is 0, and the
    // failure appears later, on dividing.
    EXPECT_EQ(DivisorEtiqueta("5"), 0);
    EXPECT_EQ(DivisorEtiqueta("-1"), 0);
    EXPECT_EQ(FormatosEtiqueta().size(), 18);
    gDecimalesEtiqueta = QStringLiteral("5");
    // Amount and quantity formats both divide, so each raises error 11, VB's division by zero.
    for (const char* formato : {"2CCCCCTTTTTT0", "CCCCCCTTTTT", "0CCCCCQQQQQ", "CCCCCCQQQQQ"}) {
        SCOPED_TRACE(formato);
        gFormatoEtiqueta = QString::fromLatin1(formato);
        EXPECT_EQ(NUMERO_ERROR_VB(Decodificar(QStringLiteral("2123450012347"))), 11);
    }
    // Los formatos de peso no usan el divisor.
    gFormatoEtiqueta = QStringLiteral("0CCCCCPPPPPP");
    EXPECT_DOUBLE_EQ(Decodificar(QStringLiteral("0123450012507")).cantidad, 1.25);
}
