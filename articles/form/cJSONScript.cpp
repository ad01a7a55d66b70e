/*
 * Runs a script written in JSON and returns the text it produces. Eval parses the source and walks
 * the outer list: texts are copied and objects go to ExecCommand, which hands each key to Orden as
 * an order. Orden calls ExecCommand again for the parameters it needs, so orders can nest down to
 * a fixed depth. Script variables belong to the evaluator object and outlast one Eval, so a later
 * script can read what an earlier one stored.
 */
#include "articles/form/cJSONScript.h"

#include "articles/form/JSON.h"
#include "articles/form/cStringBuilder.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/Objetos.h"
#include "platform/vb/VbError.h"

namespace {

constexpr std::int32_t kNivelMaximo = 40;
constexpr long vbErrSeRequiereObjeto = 424;

// Salida de una evaluación: el constructor nace con la primera escritura.
class Salida
{
public:
    void Escribir(const QString& texto)
    {
        if (texto.isEmpty())
            return;
        if (!m_sb)
            m_sb = std::make_unique<cStringBuilder>();
        m_sb->Append(texto);
    }
    QString Texto() const { return m_sb ? m_sb->toString() : QString(); }

private:
    std::unique_ptr<cStringBuilder> m_sb;
};

// Sube el nivel de anidamiento y lo baja al salir, también cuando sale un error:
// un error no deja al evaluador rechazando todo lo que venga después.
class Nivel
{
public:
    explicit Nivel(std::int32_t& nivel) : m_nivel(nivel) { ++m_nivel; }
    ~Nivel() { --m_nivel; }
    Nivel(const Nivel&) = delete;
    Nivel& operator=(const Nivel&) = delete;

private:
    std::int32_t& m_nivel;
};

// Parámetro de un objeto de orden: lo que da objeto("nombre"). Un diccionario agrega
// la clave ausente con Empty; una lista no tiene claves (error 5); sin objeto, 424.
vb::Variant Parametro(const vb::Variant& objeto, const QString& nombre)
{
    if (auto d = vb::ComoDictionary(objeto))
        return d->Item(nombre);
    if (auto c = vb::ComoCollection(objeto))
        return c->Item(nombre);
    vb::Err_Raise(vbErrSeRequiereObjeto);
}

// Texto "crudo" de un parámetro en minúsculas (LCase); Null no iguala a nada.
QString Minusculas(const vb::Variant& v)
{
    // The leading control character keeps a Null label apart from the ordinary text "null", which
    // is what ExecCommand makes of a Null.
    if (v.isNull())
        return QStringLiteral("\x01null");
    return v.toString().toLower();
}

} // namespace

vb::Dictionary& cJSONScript::Variables()
{
    if (!m_variables)
        m_variables = std::make_unique<vb::Dictionary>();
    return *m_variables;
}

QString cJSONScript::Eval(const QString& sJSON)
{
    vb::Variant guion = ParseJSON(sJSON);
    const QString errores = ErroresParser();
    Salida salida;
    if (errores.isEmpty() && guion.toObject()) {
        if (auto lista = vb::ComoCollection(guion)) {
            const long cantidad = lista->Count();
            for (long i = 1; i <= cantidad; ++i) {
                vb::Variant item = lista->Item(static_cast<int>(i));
                // Numbers, booleans and Empty placed directly in the outer list raise 424,
                // although ExecCommand accepts them inside an order.
                if (item.isNull())
                    salida.Escribir(QStringLiteral("null"));
                else if (item.isString())
                    salida.Escribir(item.toString());
                else if (!item.isObject())
                    vb::Err_Raise(vbErrSeRequiereObjeto);
                else
                    salida.Escribir(ExecCommand(item));
            }
        } else if (auto d = vb::ComoDictionary(guion); d && d->Count() > 0) {
            // Un objeto no tiene elementos en las posiciones 1, 2...: leer el primero
            // lo agrega con Empty, que no es un objeto.
            d->Item(1);
            vb::Err_Raise(vbErrSeRequiereObjeto);
        }
    } else {
        ui::MsgBox(errores, ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Parser Error"));
    }
    return salida.Texto();
}

QString cJSONScript::ExecCommand(vb::Variant& value)
{
    // Tested before Nivel adds one: the outermost call sees 0 and the 41st nested call sees 40, so
    // both run. The next one sees 41 and returns the message as ordinary output text, not as an
    // error, so the rest of the script goes on.
    if (m_nivel > kNivelMaximo)
        return QStringLiteral("ERROR: Nesting level exceeded.");
    Nivel nivel(m_nivel);
    Salida salida;
    switch (value.type()) {
    case vb::vbNull:
        salida.Escribir(QStringLiteral("null"));
        break;
    case vb::vbString:
        salida.Escribir(value.toString());
        break;
    case vb::vbBoolean:
        salida.Escribir(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    // An absent parameter reaches this point as Empty, so it counts as an empty text.
    case vb::vbEmpty:
        break;
    case vb::vbObject:
        if (auto lista = vb::ComoCollection(value)) {
            for (const vb::Variant& item : *lista) {
                vb::Variant copia = item;
                salida.Escribir(ExecCommand(copia));
            }
        } else if (auto d = vb::ComoDictionary(value)) {
            // Las claves del texto, en su orden (las que agreguen las lecturas no cuentan).
            const QList<vb::Variant> claves = d->Keys();
            for (const vb::Variant& clave : claves) {
                vb::Variant valor = d->Item(clave);
                salida.Escribir(Orden(clave.toString(), valor));
            }
        } else {
            vb::Err_Raise(vbErrSeRequiereObjeto);
        }
        break;
    default:
        if (!value.isNumber())
            vb::Err_Raise(vb::vbErrTipos);
        // El separador decimal del perfil sale como punto.
        salida.Escribir(value.toString().replace(QLatin1Char(','), QLatin1Char('.')));
        break;
    }
    return salida.Texto();
}

// Runs one order, its name compared in lower case, and returns the text that takes its place. The
// value must be a text or an object, otherwise 424. With a text value only "return" and the
// markers work, because an order that reads a parameter finds no object and raises 424.
QString cJSONScript::Orden(const QString& clave, vb::Variant& valor)
{
    QString textoValor;
    const bool esTexto = valor.isString();
    if (esTexto)
        textoValor = valor.toString();
    else if (!valor.isObject())
        vb::Err_Raise(vbErrSeRequiereObjeto);
    // El objeto de parámetros es el propio valor de la clave (nada cuando es un texto).
    const vb::Variant parametros = esTexto ? vb::Variant(std::shared_ptr<QObject>()) : valor;
    // A parameter may itself hold orders. Each call evaluates it anew, side effects included, so
    // the sequence of calls in an order matters.
    auto evaluar = [&](const QString& nombre) {
        vb::Variant p = Parametro(parametros, nombre);
        return ExecCommand(p);
    };

    const QString orden = clave.toLower();
    if (orden == QLatin1String("alert")) {
        const QString mensaje = evaluar(QStringLiteral("message"));
        const QString titulo = evaluar(QStringLiteral("title"));
        ui::MsgBox(mensaje, ui::vbInformation | ui::vbOKOnly, titulo);
        return {};
    }
    if (orden == QLatin1String("input")) {
        const QString pregunta = evaluar(QStringLiteral("prompt"));
        const QString titulo = evaluar(QStringLiteral("title"));
        const QString propuesto = evaluar(QStringLiteral("default"));
        return ui::InputBox(pregunta, titulo, propuesto);
    }
    if (orden == QLatin1String("switch")) {
        // The default is evaluated before any label is compared, so its boxes and assignments
        // happen even when an item matches and replaces its text.
        QString resultado = evaluar(QStringLiteral("default"));
        const QString buscado = evaluar(QStringLiteral("case")).toLower();
        const vb::Variant items = Parametro(parametros, QStringLiteral("items"));
        if (auto lista = vb::ComoCollection(items)) {
            const long cantidad = lista->Count();
            for (long i = 1; i <= cantidad; ++i) {
                const vb::Variant item = lista->Item(static_cast<int>(i));
                // Item labels are compared as they stand, without evaluation and ignoring case.
                // The first match wins, and only its "return" is evaluated.
                if (buscado == Minusculas(Parametro(item, QStringLiteral("case")))) {
                    vb::Variant retorno = Parametro(item, QStringLiteral("return"));
                    resultado = ExecCommand(retorno);
                    break;
                }
            }
        } else if (auto d = vb::ComoDictionary(items); !d || d->Count() > 0) {
            // A missing "items" ends here; an empty object is let through and leaves the default
            // as the result.
            vb::Err_Raise(vbErrSeRequiereObjeto);
        }
        return resultado;
    }
    if (orden == QLatin1String("set")) {
        // What is stored is the evaluated text, so a later "get" gives that text and does not run
        // the orders again.
        const QString valorNuevo = evaluar(QStringLiteral("value"));
        const vb::Variant nombre = Parametro(parametros, QStringLiteral("name"));
        Variables().SetItem(nombre, valorNuevo);
        return {};
    }
    if (orden == QLatin1String("get")) {
        const QString nombre = Parametro(parametros, QStringLiteral("name")).toString();
        // Reading an unknown name adds it to the variables with Empty, which evaluates to an empty
        // text. An unknown variable and one set to "" therefore both fall back to the default.
        vb::Variant variable = Variables().Item(nombre);
        QString v = ExecCommand(variable);
        if (v.isEmpty())
            v = evaluar(QStringLiteral("default"));
        return v;
    }
    if (orden == QLatin1String("if")) {
        const QString a = evaluar(QStringLiteral("value1"));
        const QString b = evaluar(QStringLiteral("value2"));
        const QString tipo = Minusculas(Parametro(parametros, QStringLiteral("type")));
        // Order goes by character codes, not by numeric value: "10" against "9" is negative, so
        // "lt" holds. Only "eq" ignores case: "a" and "A" satisfy it and also "gt", since 97 is
        // above 65.
        const int binaria = QString::compare(a, b, Qt::CaseSensitive);
        bool condicion = false;
        if (tipo == QLatin1String("eq"))
            condicion = QString::compare(a, b, Qt::CaseInsensitive) == 0;
        else if (tipo == QLatin1String("gt"))
            condicion = binaria > 0;
        else if (tipo == QLatin1String("lt"))
            condicion = binaria < 0;
        else if (tipo == QLatin1String("gte"))
            condicion = binaria >= 0;
        else if (tipo == QLatin1String("lte"))
            condicion = binaria <= 0;
        // Just the chosen branch is evaluated, so the boxes and assignments of the other do not
        // happen. An unknown type leaves condicion false.
        return evaluar(condicion ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (orden == QLatin1String("return")) {
        if (!esTexto)
            vb::Err_Raise(vb::vbErrTipos);
        return textoValor;
    }
    // Marcador: el texto de la clave y los valores del objeto, sin evaluar.
    QString argumentos = textoValor;
    // The key "foto" with the values 1 and "x" gives <%FOTO(1,x)%>. A list is not a dictionary and
    // leaves the parentheses empty.
    if (auto d = vb::ComoDictionary(parametros)) {
        bool primero = true;
        for (const vb::Variant& v : d->Items()) {
            if (v.isObject())
                vb::Err_Raise(vb::vbErrTipos);
            if (!primero)
                argumentos += QLatin1Char(',');
            // A Null adds no text but keeps its comma, so the other arguments do not change
            // position.
            argumentos += v.isNull() ? QString() : v.toString();
            primero = false;
        }
    }
    return QStringLiteral("<%") + clave.toUpper() + QLatin1Char('(') + argumentos + QStringLiteral(")%>");
}
