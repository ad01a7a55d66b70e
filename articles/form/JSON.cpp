#include "articles/form/JSON.h"

#include "articles/form/cStringBuilder.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/VbError.h"

#include <QSet>
#include <exception>

namespace {

// Texto de errores de la última lectura (el único estado del módulo).
QString gErroresParser;

const QString kFinLinea = QStringLiteral("\r\n");
// Caracteres del texto que cita una línea de error: cada línea cuesta lo mismo, por
// largo que sea el resto del texto, y el texto de errores crece en proporción a la entrada.
constexpr qsizetype kCita = 20;

QChar Caracter(const LecturaJSON& l)
{
    if (l.posicion < 1 || l.posicion > l.texto.size())
        return QChar();
    return l.texto[l.posicion - 1];
}

bool FueraDelTexto(const LecturaJSON& l)
{
    return l.posicion > l.texto.size();
}

// Mid$(texto, posicion, largo) sin error más allá del final.
QString Medio(const QString& texto, std::int32_t posicion, qsizetype largo = -1)
{
    if (posicion < 1 || posicion > texto.size())
        return {};
    return texto.mid(posicion - 1, largo);
}

// Descripción de una falla atrapada por un objeto o arreglo.
QString Descripcion(const std::exception& e)
{
    if (const auto* vbe = dynamic_cast<const vb::VbError*>(&e))
        return vbe->Description();
    return QString::fromLocal8Bit(e.what());
}

// Sube un nivel de anidamiento y lo baja al salir, también con error.
class Nivel
{
public:
    explicit Nivel(LecturaJSON& l) : m_l(l)
    {
        // Un anidamiento sin límite agotaría la pila. Tras el primer exceso el padre sigue
        // leyendo; el segundo termina la lectura, o cada "[" de más costaría un arreglo y una línea.
        if (m_l.profundidad >= kAnidamientoMaximoJSON) {
            if (++m_l.excesos > 1)
                m_l.detenida = true;
            vb::Err_Raise(28, QStringLiteral("Espacio de pila insuficiente"));
        }
        ++m_l.profundidad;
    }
    ~Nivel() { --m_l.profundidad; }
    Nivel(const Nivel&) = delete;
    Nivel& operator=(const Nivel&) = delete;

private:
    LecturaJSON& m_l;
};

int ValorHexa(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

// Claves de una lectura: el texto de trabajo y las ya leídas, para que los objetos
// de un arreglo compartan el texto de sus claves en vez de copiarlo cada vez.
struct ClavesJSON
{
    static constexpr qsizetype kMaximo = 1024;
    QString trabajo;
    QSet<QString> leidas;
};

namespace {

// Tramo de texto desde la posición (desde 1) sin copiarlo; vacío fuera del texto.
QStringView Tramo(const QString& texto, std::int32_t posicion, qsizetype largo)
{
    if (posicion < 1 || posicion > texto.size())
        return {};
    return QStringView(texto).mid(posicion - 1, largo);
}

} // namespace

QString ErroresParser()
{
    return gErroresParser;
}

vb::Variant ParseJSON(const QString& texto)
{
    gErroresParser.clear();
    cStringBuilder cadena;
    ClavesJSON claves;
    LecturaJSON l{texto};
    l.cadena = &cadena;
    l.claves = &claves;
    const vb::Variant nada{std::shared_ptr<QObject>()};
    try {
        SaltaBlancos(l);
        const QChar c = Caracter(l);
        if (c == '{')
            return ParseObjeto(l);
        if (c == '[')
            return ParseArreglo(l);
        gErroresParser = QStringLiteral("Invalid JSON");
    } catch (const std::exception& e) {
        gErroresParser += Descripcion(e) + kFinLinea;
    }
    return nada;
}

void SaltaBlancos(LecturaJSON& l)
{
    bool dentroBloque = false, saltando = false, pendiente = false;
    const std::int32_t largo = static_cast<std::int32_t>(l.texto.size());
    while (l.posicion >= 1 && l.posicion <= largo) {
        const char16_t c = l.texto[l.posicion - 1].unicode();
        if (c == '\r' || c == '\n') {
            if (!dentroBloque)
                pendiente = saltando = false;
        } else if (c == '\t' || c == ' ' || c == '(' || c == ')') {
        } else if (c == '/') {
            if (!dentroBloque) {
                saltando = pendiente;  // "//": empieza un comentario de línea
                pendiente = !pendiente;
            } else if (pendiente) {
                dentroBloque = saltando = pendiente = false; // termina el comentario de bloque
            }
        } else if (c == '*') {
            if (!pendiente) {
                pendiente = true;
            } else {
                pendiente = false;
                dentroBloque = saltando = true; // "/*" (o "**"): empieza un comentario de bloque
            }
        } else if (!saltando) {
            return;
        }
        ++l.posicion;
    }
}

ValorJSON ParseValor(LecturaJSON& l)
{
    SaltaBlancos(l);
    const QChar c = Caracter(l);
    if (c == '{')
        return ParseObjeto(l);
    if (c == '[')
        return ParseArreglo(l);
    if (c == '"' || c == '\'')
        return ValorJSON(ParseCadena(l));
    if (c == 't' || c == 'f')
        return ValorJSON(ParseBooleano(l));
    if (c == 'n')
        return ParseNulo(l);
    return ParseNumero(l);
}

namespace {

// Lazo común de objetos y arreglos: blancos, cierre, comas que sobran o faltan y
// el final del texto. leerMiembro lee un miembro y devuelve false si el contenedor termina.
template <typename LeerMiembro>
ValorJSON LeerContenedor(LecturaJSON& l, const ValorJSON& resultado, char cierre, LeerMiembro leerMiembro)
{
    SaltaBlancos(l);
    ++l.posicion; // la apertura
    for (;;) {
        if (l.detenida)
            return resultado;
        SaltaBlancos(l);
        const QChar c = Caracter(l);
        if (c == QLatin1Char(cierre)) {
            ++l.posicion;
            return resultado;
        }
        if (c == ',') {
            ++l.posicion;
            SaltaBlancos(l);
        } else if (FueraDelTexto(l)) {
            gErroresParser += QStringLiteral("Missing '") + QLatin1Char(cierre) + QStringLiteral("': ")
                              + l.texto.right(kCita) + kFinLinea;
            return resultado;
        }
        if (!leerMiembro())
            return resultado;
    }
}

} // namespace

ValorJSON ParseObjeto(LecturaJSON& l)
{
    Nivel nivel(l);
    auto diccionario = std::make_shared<vb::DictionaryObjeto>();
    return LeerContenedor(l, ValorJSON(diccionario), '}', [&] {
        QString clave;
        try {
            clave = ParseClave(l);
            ValorJSON valor = ParseValor(l);
            diccionario->Add(clave, std::move(valor));
        } catch (const std::exception& e) {
            gErroresParser += Descripcion(e) + QStringLiteral(": ") + clave + kFinLinea;
            return false;
        }
        return true;
    });
}

ValorJSON ParseArreglo(LecturaJSON& l)
{
    Nivel nivel(l);
    auto lista = std::make_shared<vb::CollectionObjeto>();
    return LeerContenedor(l, ValorJSON(lista), ']', [&] {
        try {
            l.literalFallido = false;
            ValorJSON valor = ParseValor(l);
            // Un true, false o null fallido deja la posición donde estaba: el arreglo
            // termina ahí (con su línea) en vez de leer el mismo carácter sin fin.
            if (l.literalFallido) {
                l.literalFallido = false;
                return false;
            }
            lista->Add(std::move(valor));
        } catch (const std::exception& e) {
            gErroresParser += Descripcion(e) + QStringLiteral(": ") + Medio(l.texto, l.posicion, kCita) + kFinLinea;
            return false;
        }
        return true;
    });
}

namespace {

void LeerClave(LecturaJSON& l, QString& clave)
{
    bool comillaDoble = false, comillaSimple = false;
    SaltaBlancos(l);
    while (!FueraDelTexto(l)) {
        const QChar c = Caracter(l);
        if (c == '"' || c == '\'') {
            ++l.posicion;
            bool& bandera = c == '"' ? comillaDoble : comillaSimple;
            bandera = !bandera;
            if (!bandera) {
                SaltaBlancos(l);
                if (Caracter(l) != ':') {
                    gErroresParser += QStringLiteral("Invalid Key at position ") + QString::number(l.posicion)
                                      + QStringLiteral(" : ") + clave + kFinLinea;
                    return;
                }
            }
        } else if (c == ':') {
            ++l.posicion;
            if (!comillaDoble && !comillaSimple)
                return;
            clave += c;
        } else {
            ++l.posicion;
            if (c != '\r' && c != '\n' && c != '\t' && c != ' ')
                clave += c;
        }
    }
}

} // namespace

QString ParseClave(LecturaJSON& l)
{
    if (!l.claves) {
        QString clave;
        LeerClave(l, clave);
        return clave;
    }
    QString& trabajo = l.claves->trabajo;
    trabajo.resize(0); // conserva la capacidad
    LeerClave(l, trabajo);
    QSet<QString>& leidas = l.claves->leidas;
    const auto it = leidas.constFind(trabajo);
    if (it != leidas.cend())
        return *it;
    const QString clave(trabajo.constData(), trabajo.size()); // copia propia: el de trabajo se reutiliza
    if (leidas.size() < ClavesJSON::kMaximo)
        leidas.insert(clave);
    return clave;
}

QString ParseCadena(LecturaJSON& l)
{
    cStringBuilder propio;
    cStringBuilder& sb = l.cadena ? *l.cadena : propio;
    sb.Remove(0, sb.Length());
    SaltaBlancos(l);
    const QChar delimitador = Caracter(l);
    ++l.posicion;
    const std::int32_t largo = static_cast<std::int32_t>(l.texto.size());
    while (l.posicion <= largo) {
        const QChar c = l.texto[l.posicion - 1];
        if (c == '\\') {
            ++l.posicion;
            const QChar e = Caracter(l);
            switch (e.unicode()) {
            case '"':
            case '\\':
            case '/':
            case '\'':
                sb.Append(QStringView(&e, 1));
                ++l.posicion;
                break;
            case 'b': sb.Append(u"\b"); ++l.posicion; break;
            case 'f': sb.Append(u"\f"); ++l.posicion; break;
            case 'n': sb.Append(u"\n"); ++l.posicion; break;
            case 'r': sb.Append(u"\r"); ++l.posicion; break;
            case 't': sb.Append(u"\t"); ++l.posicion; break;
            case 'u': {
                ++l.posicion;
                // Hasta cuatro cifras hexadecimales, hasta la primera que no lo es.
                char16_t valor = 0;
                for (std::int32_t k = 0; k < 4 && l.posicion + k <= largo; ++k) {
                    const int h = ValorHexa(l.texto[l.posicion + k - 1]);
                    if (h < 0)
                        break;
                    valor = static_cast<char16_t>(valor * 16 + h);
                }
                const QChar u(valor);
                sb.Append(QStringView(&u, 1));
                l.posicion += 4;
                break;
            }
            default:
                // Otra letra: se pierde la barra y la letra se lee como un carácter más.
                break;
            }
        } else if (c == delimitador) {
            ++l.posicion;
            return sb.toString();
        } else {
            // Un tramo de caracteres comunes de una vez.
            std::int32_t fin = l.posicion;
            while (fin < largo) {
                const QChar s = l.texto[fin];
                if (s == '\\' || s == delimitador)
                    break;
                ++fin;
            }
            sb.Append(QStringView(l.texto).sliced(l.posicion - 1, fin - l.posicion + 1));
            l.posicion = fin + 1;
        }
    }
    return sb.toString();
}

ValorJSON ParseNumero(LecturaJSON& l)
{
    SaltaBlancos(l);
    const std::int32_t inicio = l.posicion;
    const auto deNumero = [](char16_t c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
    };
    while (!FueraDelTexto(l) && deNumero(Caracter(l).unicode()))
        ++l.posicion;
    if (FueraDelTexto(l))
        return ValorJSON();
    // El punto es siempre el separador decimal del JSON, sea cual sea el perfil regional.
    vb::Decimal d;
    if (!vb::Decimal::Leer(Tramo(l.texto, inicio, l.posicion - inicio), QLatin1Char('.'), d))
        vb::Err_Raise(vb::vbErrTipos);
    return ValorJSON::FromDecimal(d);
}

bool ParseBooleano(LecturaJSON& l)
{
    SaltaBlancos(l);
    if (Tramo(l.texto, l.posicion, 4) == QLatin1String("true")) {
        l.posicion += 4;
        return true;
    }
    if (Tramo(l.texto, l.posicion, 5) == QLatin1String("false")) {
        l.posicion += 5;
        return false;
    }
    gErroresParser += QStringLiteral("Invalid Boolean at position ") + QString::number(l.posicion)
                      + QStringLiteral(" : ") + Medio(l.texto, l.posicion, kCita) + kFinLinea;
    l.literalFallido = true;
    return false;
}

ValorJSON ParseNulo(LecturaJSON& l)
{
    SaltaBlancos(l);
    if (Tramo(l.texto, l.posicion, 4) == QLatin1String("null")) {
        l.posicion += 4;
        return ValorJSON::Null();
    }
    gErroresParser += QStringLiteral("Invalid null value at position ") + QString::number(l.posicion)
                      + QStringLiteral(" : ") + Medio(l.texto, l.posicion, kCita) + kFinLinea;
    l.literalFallido = true;
    return ValorJSON();
}
