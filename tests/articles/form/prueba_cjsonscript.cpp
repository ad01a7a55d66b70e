/*
 * Runs small JSON scripts through cJSONScript and compares the text Eval returns, the boxes it
 * opens or the VB error it raises. The evaluator keeps state between calls: variables last as long
 * as the object, while the nesting level must be back at 0 after each Eval, also when it ends in
 * an error. Dialogs are answered by the scripted interaction service, so a box is announced before
 * the Eval that opens it.
 */
#include "articles/form/cJSONScript.h"
#include "platform/ui/InteraccionGuionada.h"
#include "tests/Soporte.h"

class cJSONScriptPrueba : public PerfilRegional
{
protected:
    // googletest builds a new fixture for each test, so variables pass between the Eval calls of
    // one test but not from one test to the next.
    cJSONScript m_guion;
};

namespace {

// n listas anidadas alrededor de un texto: el texto se evalúa en el nivel n + 1.
QString Anidado(int n)
{
    // The outer pair is the script itself: Anidado(2) gives [[["x"]]], two lists inside the top
    // one.
    return QStringLiteral("[") + QString(n, '[') + QStringLiteral("\"x\"") + QString(n, ']') + QStringLiteral("]");
}

} // namespace

TEST_F(cJSONScriptPrueba, SalidaDeCadaGuion)
{
    struct Caso
    {
        QString guion, salida;
    };
    // Unknown names become uppercase tags with their member values joined by commas; 2.5 is
    // written 2,5 there but keeps its point in a plain list. In switch the first match wins
    // ignoring case, so "B" takes the "b" item and gives 2. EQ ignores case too, but the order
    // tests compare characters: "9" is greater than "10", and "a" comes after "B". A variable set
    // to empty text yields the default. The last row shows that text written before the nesting
    // limit stays in the output.
    const Caso casos[] = {
        {"[]", ""},
        {"[\"a\", \"b\"]", "ab"},
        {"[null, [true, false, null]]", "nulltruefalsenull"},
        {"[[1.5, [-0.25, 3]]]", "1.5-0.253"},
        {"[{\"return\":\"hola\"}, {\"RETURN\":\" mundo\"}]", "hola mundo"},
        {"[{\"url\":\"x y\"}]", "<%URL(x y)%>"},
        {"[{\"Fecha\":{\"a\":\"1\",\"b\":2.5,\"c\":true}}]", "<%FECHA(1,2,5,Verdadero)%>"},
        {"[{\"lista\":[1,2]}]", "<%LISTA()%>"},
        {"[{\"f\":{\"a\":\"1\"}, \"g\":\"t\"}]", "<%F(1)%><%G(t)%>"},
        {"[{\"f\":{\"a\":null,\"b\":\"2\"}}]", "<%F(,2)%>"},
        {"[{\"set\":{\"name\":\"v\",\"value\":{\"return\":\"7\"}}}, {\"get\":{\"name\":\"v\"}}]", "7"},
        {"[{\"get\":{\"name\":\"nunca\",\"default\":\"def\"}}]", "def"},
        {"[{\"set\":{\"name\":\"e\",\"value\":\"\"}}, {\"get\":{\"name\":\"e\",\"default\":\"d\"}}]", "d"},
        {"[{\"set\":{\"name\":5,\"value\":\"n\"}}, {\"get\":{\"name\":5,\"default\":\"no\"}}]", "no"},
        {"[{\"switch\":{\"case\":\"B\",\"default\":\"ninguno\",\"items\":[{\"case\":\"a\",\"return\":\"1\"},{\"case\":\"b\",\"return\":\"2\"},{\"case\":\"B\",\"return\":\"3\"}]}}]", "2"},
        {"[{\"switch\":{\"case\":\"z\",\"default\":\"ninguno\",\"items\":[{\"case\":\"a\",\"return\":\"1\"}]}}]", "ninguno"},
        {"[{\"if\":{\"value1\":\"Abc\",\"value2\":\"aBC\",\"type\":\"EQ\",\"true\":\"si\",\"false\":\"no\"}}]", "si"},
        {"[{\"if\":{\"value1\":\"9\",\"value2\":\"10\",\"type\":\"gt\",\"true\":\"si\",\"false\":\"no\"}}]", "si"},
        {"[{\"if\":{\"value1\":\"9\",\"value2\":\"10\",\"type\":\"lt\",\"true\":\"si\",\"false\":\"no\"}}]", "no"},
        {"[{\"if\":{\"value1\":\"a\",\"value2\":\"a\",\"type\":\"gte\",\"true\":\"si\",\"false\":\"no\"}}]", "si"},
        {"[{\"if\":{\"value1\":\"a\",\"value2\":\"B\",\"type\":\"lte\",\"true\":\"si\",\"false\":\"no\"}}]", "no"},
        {"[{\"if\":{\"value1\":\"a\",\"value2\":\"a\",\"type\":\"ne\",\"true\":\"si\",\"false\":\"no\"}}]", "no"},
        {Anidado(40), "x"},
        {Anidado(41), "ERROR: Nesting level exceeded."},
        {"[\"<\", " + Anidado(41).mid(1), "<ERROR: Nesting level exceeded."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guion.toStdString());
        EXPECT_EQ(m_guion.Eval(c.guion), c.salida);
        // One object evaluates all the rows, so a level left above 0 would make later rows reach
        // the limit too soon.
        EXPECT_EQ(m_guion.NivelAnidamiento(), 0);
    }
}

TEST_F(cJSONScriptPrueba, VariablesEntreEvaluacionesDistinguenMayusculas)
{
    EXPECT_EQ(m_guion.Eval("[{\"set\":{\"name\":\"Cliente\",\"value\":\"Ana\"}}]"), "");
    EXPECT_EQ(m_guion.Eval("[{\"get\":{\"name\":\"Cliente\"}}, \"|\", {\"get\":{\"name\":\"cliente\",\"default\":\"?\"}}]"),
              "Ana|?");
    EXPECT_EQ(m_guion.Eval("[{\"set\":{\"name\":\"Cliente\",\"value\":\"Luis\"}}, {\"get\":{\"name\":\"Cliente\"}}]"),
              "Luis");
    // Variables belong to the object: a second evaluator doesn't see Cliente and returns the
    // default.
    cJSONScript otro;
    EXPECT_EQ(otro.Eval("[{\"get\":{\"name\":\"Cliente\",\"default\":\"nadie\"}}]"), "nadie");
}

TEST_F(cJSONScriptPrueba, CajasPorElServicioDeInteraccion)
{
    // Message and default are scripts themselves: the list joins into "Hola Ana" and the return
    // gives 30. The alert adds nothing to the output, while the input box leaves its answer, 42,
    // in its place.
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto("Hola Ana").Titulo("Aviso").Estilo(ui::vbInformation);
    ui::Guion().EsperarInputBox("42").Texto("Edad?").Titulo("Datos").Predeterminado("30");
    EXPECT_EQ(m_guion.Eval("[{\"ALERT\":{\"message\":[\"Hola \",\"Ana\"],\"title\":\"Aviso\"}},"
                           " \"edad=\", {\"input\":{\"prompt\":\"Edad?\",\"title\":\"Datos\",\"default\":{\"return\":\"30\"}}}]"),
              "edad=42");
    ui::Guion().EsperarInputBox("").Texto("p");
    EXPECT_EQ(m_guion.Eval("[\"[\", {\"input\":{\"prompt\":\"p\"}}, \"]\"]"), "[]");
}

TEST_F(cJSONScriptPrueba, ErrorDeSintaxisMuestraParserError)
{
    // A syntax error is shown in a box and Eval returns empty text; it doesn't reach the caller as
    // a VB error.
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto("Missing ']': [\"a\", \"b\"\r\n").Titulo("Parser Error")
        .Estilo(ui::vbExclamation | ui::vbOKOnly);
    EXPECT_EQ(m_guion.Eval("[\"a\", \"b\""), "");
    ui::Guion().EsperarMsgBox(ui::vbOK).Texto("Invalid JSON").Titulo("Parser Error");
    EXPECT_EQ(m_guion.Eval("hola"), "");
    // Un objeto vacío arriba no escribe nada; con miembros falla.
    EXPECT_EQ(m_guion.Eval("{}"), "");
    EXPECT_EQ(NUMERO_ERROR_VB(m_guion.Eval("{\"return\":\"x\"}")), 424);
}

TEST_F(cJSONScriptPrueba, ErroresDeTiposLleganAlLlamadorYElNivelVuelveACero)
{
    struct Caso
    {
        QString guion;
        long error;
    };
    // 424 is VB's "Object required", 13 "Type mismatch" and 5 "Invalid procedure call". A bare
    // number or boolean fails only directly in the top list; one list deeper it is written, as
    // [[1.5]] shows in the output table.
    const Caso casos[] = {
        {"[1]", 424},
        {"[true]", 424},
        {"[{\"alert\":\"texto\"}]", 424},
        {"[{\"x\":1}]", 424},
        {"[{\"x\":null}]", 424},
        {"[{\"return\":{\"a\":\"b\"}}]", 13},
        {"[{\"switch\":{\"case\":\"a\"}}]", 424},
        {"[{\"f\":{\"a\":[1]}}]", 13},
        {"[[[[{\"f\":{\"a\":{}}}]]]]", 13},
        {"[{\"alert\":[\"x\"]}]", 5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guion.toStdString());
        EXPECT_EQ(NUMERO_ERROR_VB(m_guion.Eval(c.guion)), c.error);
        // Un error no deja el nivel arriba: lo siguiente se evalúa con normalidad.
        EXPECT_EQ(m_guion.NivelAnidamiento(), 0);
        // Forty is the deepest nesting accepted, so even one level left over from the error would
        // turn this "x" into the nesting message.
        EXPECT_EQ(m_guion.Eval(Anidado(40)), "x");
    }
    // Las variables guardan lo que se fijó antes del error.
    EXPECT_EQ(NUMERO_ERROR_VB(m_guion.Eval("[{\"set\":{\"name\":\"a\",\"value\":\"1\"}}, 5]")), 424);
    EXPECT_EQ(m_guion.Eval("[{\"get\":{\"name\":\"a\"}}]"), "1");
}
