// Campos separados por comas leídos como Input #.
#include "tests/Soporte.h"
#include "platform/vb/CamposEntrada.h"

#include <vector>

namespace {

// The name is more than a label: Comprobar derives an expected result from it.
struct Caso
{
    const char* nombre;
    QString texto;
    QStringList campos;
};

void Comprobar(const std::vector<Caso>& casos)
{
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(vb::CamposEntrada(caso.texto), caso.campos);
        // Starting at true shows that the function really writes false when the quotes are closed.
        bool sinCerrar = true;
        vb::CamposEntrada(caso.texto, &sinCerrar);
        // A row expects the flag exactly when its name contains "sin cerrar", so renaming a row
        // can change what it tests.
        EXPECT_EQ(sinCerrar, QString(caso.nombre).contains(QLatin1String("sin cerrar")));
    }
}

} // namespace

TEST(CamposEntrada, LosCamposSeLeenComoInputNumeral)
{
    // A final line end adds no field, but a comma before a line end does: "A,," gives three fields
    // and the next line ",B" gives two. An unclosed quote stops at its own line end, so the
    // following lines are still read normally.
    Comprobar({
        {"lineas con CR LF", "A,B,C,D,E\r\nF,G,H,I,J\r\n", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}},
        {"un CR solo tambien termina la linea", "A,B,C,D,E\rF,G,H,I,J", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}},
        {"un LF solo tambien", "A,B\nC", {"A", "B", "C"}},
        {"blancos alrededor no cuentan", "  A B , C\t,D ", {"A B", "C", "D"}},
        {"entre comillas llega a las que cierran", "\"X, Y\" ,B\r\n\"Z\"", {"X, Y", "B", "Z"}},
        {"comillas sin cerrar llegan al final", "\"X,Y", {"X,Y"}},
        {"comillas sin cerrar no pasan de su linea", "\"X,Y\r\nB,\"C\nD", {"X,Y", "B", "C", "D"}},
        {"campos vacios", "A,,\r\n,B", {"A", "", "", "", "B"}},
        {"una linea en blanco es un campo vacio", "A\r\n\r\nB", {"A", "", "B"}},
        {"archivo vacio", "", {}},
    });
}

// Las líneas de CONSULTASLEN.CVX, como las escribe Write #.
TEST(CamposEntrada, LineasDeDosTextosEntreComillas)
{
    // Once a quoted text closes, anything up to the next comma is dropped. A trailing comma still
    // opens an empty field, while a text made only of blanks has none.
    Comprobar({
        {"dos textos", "\"A\",\"1|2|\"", {"A", "1|2|"}},
        {"coma dentro de las comillas", "\"B\",\"3,5|4|\"", {"B", "3,5|4|"}},
        {"blancos fuera de las comillas", "  \"C\" , \"7|8|\"  ", {"C", "7|8|"}},
        {"blancos dentro de las comillas se conservan", "\" C \",\" 9| \"", {" C ", " 9| "}},
        {"lo que sigue a las comillas hasta la coma no cuenta", "\"D\"xy,\"1|\"zz", {"D", "1|"}},
        {"sin comillas", "E , 10|20| ", {"E", "10|20|"}},
        {"coma al final", "\"F\",", {"F", ""}},
        {"solo blancos", " \t ", {}},
    });
}
