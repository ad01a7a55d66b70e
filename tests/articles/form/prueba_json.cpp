/*
 * Feeds JSON texts to ParseJSON and compares two results: the value tree, flattened to one string
 * by Arbol, and the error text from ErroresParser. The reader is lenient, so a damaged text
 * usually gives a partial tree plus error lines, and the expectations fix both. The error text
 * belongs to the latest parse, so it has to be read before the next one. Later tests cover value
 * types, regional separators, the nesting limit and large inputs.
 */
#include "ArbolJSON.h"
#include "articles/form/JSON.h"
#include "tests/Soporte.h"

class JSONPrueba : public PerfilRegional
{
};

TEST_F(JSONPrueba, ArbolYErroresDeCadaTexto)
{
    const QString tipos = QStringLiteral("No coinciden los tipos");
    const QString repetida = QStringLiteral("Esta clave ya está asociada con un elemento de esta colección");
    struct Caso
    {
        // arbol has no quotes around keys and shows Empty for an item that could not be read;
        // errores holds whole lines, CR LF included, except for "Invalid JSON", which stands
        // alone.
        QString texto, arbol, errores;
    };
    // An error line quotes up to 20 characters. A missing bracket quotes the tail of the text, so
    // the row with two ten-digit strings cites 56789","0123456789", which is exactly 20; a type
    // mismatch inside a list quotes from the failing point on. Positions count from 1: in {"a":tru
    // the t is character 6. A key runs to the next colon, dropping spaces and quotes, so after the
    // failed literal in {"a":tru, "b":1} the next key is tru,b with value 1.
    const Caso casos[] = {
        {"  \r\n {}", "{}", ""},
        {"\t []", "[]", ""},
        {"[1, 2.5] y más texto", "[1,2.5]", ""},
        {"[-1.25e2, +0.10, 1E-3]", "[-125,0.1,0.001]", ""},
        {"{'a':'x', b: 3}", "{a:\"x\",b:3}", ""},
        {"{\"a b\":1}", "{ab:1}", ""},
        {"{\" a\r\n\":1}", "{a:1}", ""},
        {"{\"a:b\":1, 'c d':2}", "{a:b:1,cd:2}", ""},
        {"{\"a\":1 \"b\":[true false null]}", "{a:1,b:[true,false,null]}", ""},
        {"/* antes */ ([1]) // después", "[1]", ""},
        {"// línea\r\n[(1) ( 2 )]", "[1,2]", ""},
        {"/* a * b /[7]", "[7]", ""},
        {"/* a **/ [1] */ [2]", "[2]", ""},
        {"[1 / 2 * 3]", "[1,2,3]", ""},
        {"{\"a\":1,\"a\":2,\"b\":3}", "{a:1}", repetida + ": a\r\n"},
        {"{\"a\":1,", "{a:1,:Empty}", "Missing '}': {\"a\":1,\r\n"},
        {"{\"a\":1, }", "{a:1,}:Empty}", "Missing '}': {\"a\":1, }\r\n"},
        {"[1,", "[1,Empty]", "Missing ']': [1,\r\n"},
        {"[1, 2", "[1,Empty]", "Missing ']': [1, 2\r\n"},
        {"[\"0123456789\",\"0123456789\",", "[\"0123456789\",\"0123456789\",Empty]", "Missing ']': 56789\",\"0123456789\",\r\n"},
        {"[1,]", "[1]", tipos + ": ]\r\n"},
        {"[1,,2] ", "[1]", tipos + ": ,2] \r\n"},
        {"{\"a\":1-2}", "{}", tipos + ": a\r\n"},
        {"{\"a\":[1,,2],\"b\":3}", "{a:[1],2],b:3}", tipos + ": ,2],\"b\":3}\r\n"},
        {"[1e30]", "[]", "Desbordamiento: ]\r\n"},
        {"[\"caf\\u00e9\",\"a\\qb\",\"\\/\\\\\\\"\",'it\\'s',\"\\t\\n\"]", "[\"café\",\"aqb\",\"/\\\"\",\"it's\",\"\t\n\"]", ""},
        {"[\"\\u20ACx\",\"\\uFFFF\",\"\\u4gzzq\"]", "[\"€x\",\"\xEF\xBF\xBF\",\"\x04q\"]", ""},
        {"[\"abc", "[\"abc\"]", "Missing ']': [\"abc\r\n"},
        {"[\"\"]", "[\"\"]", ""},
        {"{\"a\" 1}", "{a:1}", "Invalid Key at position 6 : a\r\n"},
        {"{\"a\":tru, \"b\":1}", "{a:false,tru,b:1}", "Invalid Boolean at position 6 : tru, \"b\":1}\r\n"},
        {"{\"a\":nul}", "{a:Empty,nul}:Empty}", "Invalid null value at position 6 : nul}\r\nMissing '}': {\"a\":nul}\r\n"},
        {"[1, nul, 2]", "[1]", "Invalid null value at position 5 : nul, 2]\r\n"},
        {"[fals]", "[]", "Invalid Boolean at position 2 : fals]\r\n"},
        {"hola", "Nothing", "Invalid JSON"},
        {"", "Nothing", "Invalid JSON"},
        {"1", "Nothing", "Invalid JSON"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const vb::Variant v = ParseJSON(c.texto);
        EXPECT_EQ(Arbol(v), c.arbol);
        EXPECT_EQ(ErroresParser(), c.errores);
    }
}

TEST_F(JSONPrueba, ClasesDeLosValores)
{
    const vb::Variant v = ParseJSON(QStringLiteral("{\"o\":{}, \"l\":[], \"t\":\"x\", \"n\":1.5, \"b\":true, \"z\":null}"));
    auto d = vb::ComoDictionary(v);
    ASSERT_TRUE(d);
    EXPECT_EQ(vb::TypeName(v), "Dictionary");
    EXPECT_EQ(vb::TypeName(d->Item("o")), "Dictionary");
    EXPECT_EQ(vb::TypeName(d->Item("l")), "Collection");
    EXPECT_EQ(vb::TypeName(d->Item("t")), "String");
    EXPECT_EQ(vb::TypeName(d->Item("n")), "Decimal");
    EXPECT_EQ(vb::TypeName(d->Item("b")), "Boolean");
    EXPECT_EQ(vb::TypeName(d->Item("z")), "Null");
    // True converts to -1, the Visual Basic value, so callers must not compare it with 1.
    EXPECT_EQ(d->Item("b").toInt(), -1);
    // Leer una clave ausente la agrega con Empty; las claves distinguen mayúsculas.
    EXPECT_TRUE(d->Item("N").isEmpty());
    // Six members come from the text; the seventh is N, added by the read above and placed last
    // because keys keep insertion order.
    EXPECT_EQ(d->Count(), 7);
    EXPECT_EQ(d->Keys().last().toString(), "N");
}

TEST_F(JSONPrueba, NumerosConPuntoSeaCualSeaElPerfil)
{
    // Con el perfil por omisión (decimal ",", miles ".") "1234.56" no es 123456.
    const vb::Variant v = ParseJSON(QStringLiteral("[1.5, 1234.56]"));
    auto lista = vb::ComoCollection(v);
    ASSERT_TRUE(lista);
    // currencyRaw counts ten-thousandths: 1.5 gives 15000 and 1234.56 gives 12345600. A dot taken
    // for a thousands separator would turn the first into 150000.
    EXPECT_EQ(lista->Item(1).currencyRaw(), 15000);
    EXPECT_EQ(lista->Item(2).currencyRaw(), 12345600);
    // Parsing ignores the profile but toString follows it, hence the comma.
    EXPECT_EQ(lista->Item(1).toString(), "1,5");
    EXPECT_DOUBLE_EQ(lista->Item(2).toDouble(), 1234.56);
    vb::Regional().separadorDecimal = '.';
    vb::Regional().separadorMiles = ',';
    EXPECT_EQ(Arbol(ParseJSON(QStringLiteral("[1.5, 1234.56]"))), "[1.5,1234.56]");
}

TEST_F(JSONPrueba, LaLecturaSiguienteVaciaLosErrores)
{
    ParseJSON(QStringLiteral("[1,"));
    EXPECT_FALSE(ErroresParser().isEmpty());
    EXPECT_EQ(Arbol(ParseJSON(QStringLiteral("{\"a\":[\"x\"]}"))), "{a:[\"x\"]}");
    EXPECT_EQ(ErroresParser(), "");
}

TEST_F(JSONPrueba, AnidamientoAcotadoSinAgotarLaPila)
{
    // Hasta el máximo se lee entero.
    const int n = kAnidamientoMaximoJSON;
    const vb::Variant ok = ParseJSON(QString(n, '[') + QString(n, ']'));
    EXPECT_EQ(ErroresParser(), "");
    EXPECT_EQ(Arbol(ok), QString(n, '[') + QString(n, ']'));

    // Más hondo: el arreglo que lo contiene termina con su línea; nunca desborda la pila.
    for (const QChar abre : {QLatin1Char('['), QLatin1Char('{')}) {
        const QString prefijo = abre == '[' ? QStringLiteral("[") : QStringLiteral("{\"k\":");
        QString texto;
        for (int i = 0; i < 20000; ++i)
            texto += prefijo;
        const vb::Variant v = ParseJSON(texto);
        EXPECT_TRUE(v.toObject());
        const QString errores = ErroresParser();
        EXPECT_TRUE(errores.startsWith(QStringLiteral("Espacio de pila insuficiente: "))) << errores.left(80).toStdString();
    }
    const vb::Variant v = ParseJSON(QString(n + 1, '[') + QString(n + 1, ']'));
    // The quote starts at the bracket that goes one level too deep and takes 20 characters: [] and
    // 18 of the closing brackets that follow.
    EXPECT_EQ(ErroresParser(), QStringLiteral("Espacio de pila insuficiente: []") + QString(n - 1, ']').left(18) + "\r\n");
    // The list at level n ends empty when its child is refused, and its parent then resumes at the
    // refused bracket and reads [] as a second item. That is why two empty lists sit inside n - 1
    // levels.
    EXPECT_EQ(Arbol(v), QString(n - 1, '[') + "[],[]" + QString(n - 1, ']'));
}

TEST_F(JSONPrueba, AnidamientoHondoDeUnMegaTerminaEnseguida)
{
    // Tras el segundo exceso la lectura termina: ni un arreglo ni una línea por cada "[" de más.
    struct Caso
    {
        QString prefijo, linea;
    };
    const QString pila = QStringLiteral("Espacio de pila insuficiente: ");
    const Caso casos[] = {
        {QStringLiteral("["), pila + QString(20, '[') + "\r\n"},
        {QStringLiteral("{\"k\":"), pila + "k\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.prefijo.toStdString());
        // Whole repetitions that fit in 1 MiB: 1048576 for the one-character prefix and 209715 for
        // the five-character one.
        const QString texto = c.prefijo.repeated(1024 * 1024 / c.prefijo.size());
        const vb::Variant v = prueba::EnPlazo(10000, [&] { return ParseJSON(texto); });
        EXPECT_TRUE(v.toObject());
        EXPECT_EQ(ErroresParser(), c.linea + c.linea);
    }
}

TEST_F(JSONPrueba, LiteralesFallidosCitanVeinteCaracteres)
{
    // En un objeto cada literal fallido deja leer la clave siguiente: si cada línea citara
    // el resto del texto, el texto de errores crecería con el cuadrado de la entrada.
    const int miembros = 2000;
    for (const char letra : {'t', 'n'}) {
        SCOPED_TRACE(letra);
        QString texto = QStringLiteral("{\"a\":");
        // The text becomes {"a":t1:t2: and so on. t1 fails as the value of a, is then read as a
        // key, and t2 fails as its value, so 2000 literals give 2000 failures.
        for (int i = 1; i <= miembros; ++i)
            texto += QLatin1Char(letra) + QString::number(i) + ':';
        texto += '}';
        ParseJSON(texto);
        const QStringList lineas = ErroresParser().split(QStringLiteral("\r\n"));
        // 2000 failed literals, one type mismatch for the last key, whose value is the closing
        // brace, and the empty piece after the final CR LF: 2002.
        ASSERT_EQ(lineas.size(), miembros + 2);
        EXPECT_EQ(lineas.front(), (letra == 't' ? QStringLiteral("Invalid Boolean") : QStringLiteral("Invalid null value"))
                                      + QStringLiteral(" at position 6 : ") + texto.mid(5, 20));
        EXPECT_EQ(lineas.at(miembros), QStringLiteral("No coinciden los tipos: ") + letra + QString::number(miembros));
        EXPECT_LT(ErroresParser().size(), 70 * (miembros + 1));
    }
}

TEST_F(JSONPrueba, ClavesRepetidasEntreObjetosYMuchasDistintas)
{
    // Los objetos de un arreglo repiten sus claves; más de mil claves distintas siguen leyéndose.
    QString texto = QStringLiteral("{\"l\":[{\"a\":1,\"b\":2},{\"b\":3,\"a\":4,\"c \":5}],\"m\":{");
    // k0 to k1499, then a, a key the objects of l have already used: 1501 members in m.
    for (int i = 0; i < 1500; ++i)
        texto += QStringLiteral("\"k%1\":%1,").arg(i);
    texto += QStringLiteral("\"a\":\"fin\"}}");
    const vb::Variant v = ParseJSON(texto);
    EXPECT_EQ(ErroresParser(), "");
    auto raiz = vb::ComoDictionary(v);
    ASSERT_TRUE(raiz);
    EXPECT_EQ(Arbol(raiz->Item("l")), "[{a:1,b:2},{b:3,a:4,c:5}]");
    auto m = vb::ComoDictionary(raiz->Item("m"));
    ASSERT_TRUE(m);
    ASSERT_EQ(m->Count(), 1501);
    for (int i = 0; i < 1500; i += 7)
        ASSERT_EQ(m->Keys().at(i).toString(), QStringLiteral("k%1").arg(i));
    EXPECT_EQ(m->Item("k1499").toInt(), 1499);
    EXPECT_EQ(m->Item("a").toString(), "fin");
}
