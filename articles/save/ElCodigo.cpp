/*
 * Turns a description into the code stored for it and, when there is none, works out the next code
 * and inserts the row. ElCodigo chooses the route by table name: plain code tables, families whose
 * code gains two digits per level, or colour and size entries in TA_CONFIGURACION; the sex letter
 * needs no database. CodigoGuardado only looks up, and ElCodigoSinGrabar proposes a code without
 * inserting it. All three rewrite the caller's valor with the filtered text before using it.
 */
#include "articles/save/ElCodigo.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/VbError.h"

#include <optional>

namespace {

bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The cast drops decimals, so a code read as a double is printed as a plain integer, with no point
// or exponent.
QString Numero(double valor)
{
    return QString::number(static_cast<long long>(valor));
}

// Lectura estricta: el texto debe ser un número (blancos alrededor); si no, error 13.
double Estricto(const QString& texto)
{
    const QString limpio = vb::Trim(texto);
    if (limpio.isEmpty())
        throw vb::VbError::Estandar(13);
    return vb::CDbl(vb::Variant(limpio));
}

// Lectura indulgente: el número con que empieza el texto, 0 si no empieza con uno.
double Indulgente(const QString& texto)
{
    return vb::Val(texto);
}

// The width is a minimum: 7 with width 3 gives "007", while 1234 with width 3 stays "1234".
QString DosDigitos(double n, int ancho)
{
    return QStringLiteral("%1").arg(static_cast<long long>(n), ancho, 10, QLatin1Char('0'));
}

// Máximo de una sentencia sobre toda la tabla (sin vistas por usuario). nullopt: no hubo fila.
std::optional<vb::Variant> LeerMaximo(const QString& sentencia)
{
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
    // MAX over no matching rows still returns one row, holding Null. Callers therefore tell apart
    // "no codes yet" (Null) and "no row" (nullopt).
    std::optional<vb::Variant> maximo;
    if (!rs.BOF())
        maximo = rs.Fields[QStringLiteral("Maximo")].Value();
    gDBPrincipal->CierraRecordset(rs);
    return maximo;
}

bool Vacio(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty();
}

// Candidato de una clase de códigos (vacío si la clase está llena o no hubo fila).
QString Candidato(const QString& tabla, const QString& col, QChar clase)
{
    // The class is the first character of the code, and each class is numbered separately from its
    // own maximum.
    const auto maximo = LeerMaximo(QStringLiteral("SELECT MAX(") + col + QStringLiteral(") AS Maximo From @Admin_")
                                   + tabla + QStringLiteral(" WHERE (SUBSTRING(") + col + QStringLiteral(", 1, 1) = '")
                                   + clase + QStringLiteral("') "));
    if (!maximo)
        return {};
    const bool blanco = clase == QLatin1Char(' ');
    const bool digito = clase.isDigit();
    // First code of an unused class: '3' starts at "3000" and 'A' at "A1". The blank class is
    // never started here, only continued when it already has codes.
    if (Vacio(*maximo)) {
        if (blanco)
            return {};
        return digito ? clase + QStringLiteral("000") : clase + QStringLiteral("1");
    }
    const QString texto = vb::CStr(*maximo);
    QString candidato;
    // La clase en blanco se lee con indulgencia: "  UD" cuenta como 0.
    if (blanco)
        candidato = QLatin1Char(' ') + Numero(Indulgente(texto) + 1);
    else if (digito)
        candidato = Numero(Estricto(texto) + 1);
    else
        candidato = clase + Numero(Estricto(texto.mid(1)) + 1);
    // Codes hold at most four characters. "A999" would become "A1000" and "9999" would become
    // "10000", so both classes count as full. "3999" becomes "4000", which fits but belongs to
    // another class; ProximoCodigo deals with that case.
    return candidato.size() > 4 ? QString() : candidato;
}

// Tries the classes in a fixed order, blank, '1' to '9', 'A' to 'Z' and 'a' to 'z', and keeps the
// first that still has room. Returns "" when none does.
QString ProximoCodigo(const QString& tabla, const QString& col)
{
    QString candidato = Candidato(tabla, col, QLatin1Char(' '));
    QChar ultima = QLatin1Char(' ');
    for (char d = '1'; d <= '9'; ++d) {
        if (candidato.isEmpty()) {
            ultima = QLatin1Char(d);
            candidato = Candidato(tabla, col, ultima);
        }
        if (!candidato.isEmpty()) {
            // A digit class that overflows yields a code of the next one: class '1' at "1999"
            // gives "2000". It is dropped, and the next turn asks class '2' for its own maximum,
            // since "2000" may already be taken.
            if (candidato.at(0) != ultima) {
                candidato.clear();
                continue;
            }
            break;
        }
    }
    for (const char inicio : {'A', 'a'}) {
        for (char l = inicio; l < inicio + 26; ++l) {
            if (candidato.isEmpty())
                candidato = Candidato(tabla, col, QLatin1Char(l));
            if (!candidato.isEmpty()) {
                // A code found in any class passes through here and gets its number padded to
                // three digits: "A1" becomes "A001" and " 13" becomes " 013". The pass over the
                // lower-case letters repeats this without changing the result.
                candidato = candidato.at(0) + DosDigitos(Indulgente(candidato.mid(1)), 3);
                break;
            }
        }
    }
    return candidato;
}

// Inserta y, si la base la rechaza, avisa con la descripción del primer error.
bool Insertar(QString sentencia)
{
    long afectados = 0;
    gDBPrincipal->EjecutaConsultaSQL(sentencia, afectados);
    // Success is judged by the connection's error list, not by the count of affected rows.
    auto& errores = gDBPrincipal->gCnn->Errors;
    if (errores.Count() > 0) {
        ui::MsgBox(errores.Item(0).Description(), ui::vbOKOnly, vb::App::Title());
        return false;
    }
    return true;
}

// Código guardado de la descripción, o "".
QString Buscar(const QString& tabla, const QString& descripcion, const QString& campo, const QString& condicion = {})
{
    ado::Recordset rs;
    QString codigo;
    if (gDBPrincipal->ExisteEnTablaST(tabla, descripcion, QStringLiteral("descripcion"), &rs, vb::Variant(8),
                                      condicion, false))
        codigo = vb::CStr(gUtil->ValorNoNulo(rs.Fields[campo].Value()));
    gDBPrincipal->CierraRecordset(rs);
    return codigo;
}

QString CodigoTabla(const QString& tabla, const QString& valor, const QString& col, const QString& campo,
                    const QString& columnas, bool ajustar, bool grabar = true)
{
    // An existing description keeps its code; a new one is worked out only when the search gives
    // "".
    const QString hallado = Buscar(tabla, valor, campo);
    if (!hallado.isEmpty())
        return hallado;
    QString codigo = ProximoCodigo(tabla, col);
    if (codigo.isEmpty())
        return {}; // todas las clases llenas: nada que insertar
    if (ajustar)
        codigo = gUtil->FormatoCodigo(vb::Variant(codigo), 4);
    // Nothing is reserved in this mode: until some row is inserted, the next call can propose the
    // same code.
    if (!grabar)
        return codigo;
    // columnas ends with an opening quote, so the code follows it directly.
    if (!Insertar(QStringLiteral("insert into ") + tabla + columnas + codigo + QStringLiteral("','") + valor
                  + QStringLiteral("')")))
        return Buscar(tabla, valor, campo);
    return codigo;
}

// Next family code at one level, ancho being the full length of the code there. Under parent "01"
// with width 4, a maximum of "0107" gives "0108", and no children gives "0101". Without a parent
// and with width 2, "05" gives "06".
QString ProximaFamilia(const QString& tabla, int ancho, const QString& padre)
{
    const QString col = QStringLiteral("Idfamilia");
    QString sentencia = QStringLiteral("SELECT MAX(") + col + QStringLiteral(") AS Maximo From @Admin_") + tabla;
    if (!padre.isEmpty())
        sentencia += QStringLiteral(" WHERE substring(idfamilia,1,") + QString::number(padre.size())
                     + QStringLiteral(") = '") + padre + QStringLiteral("' and LEN(LTRIM(RTRIM(") + col
                     + QStringLiteral("))) = ") + QString::number(ancho) + QStringLiteral(" ");
    else
        sentencia += QStringLiteral(" WHERE LEN(LTRIM(RTRIM(") + col + QStringLiteral("))) = ")
                     + QString::number(ancho) + QStringLiteral(" ");
    const auto maximo = LeerMaximo(sentencia);
    if (!maximo)
        return {};
    if (Vacio(*maximo))
        return padre.isEmpty() ? DosDigitos(1, ancho) : padre + QStringLiteral("01");
    const QString texto = vb::Trim(vb::CStr(*maximo));
    if (padre.isEmpty())
        return DosDigitos(Estricto(texto) + 1, ancho);
    return padre + DosDigitos(Indulgente(texto.mid(padre.size())) + 1, 2);
}

QString CodigoFamilia(const QString& tabla, QString& valor)
{
    // Levels come in one text separated by character 0xFF, from the top family down. The list
    // holds its own copies, so valor can be overwritten in the loop; it ends up with the trimmed
    // text of the last level.
    const QStringList niveles = valor.split(QChar(0xFF));
    QString padre;
    QString resultado;
    for (int n = 1; n <= niveles.size(); ++n) {
        const QString texto = vb::Trim(niveles.at(n - 1));
        valor = texto;
        if (texto.isEmpty())
            continue;
        // Each level adds two characters: codes have 2 at the first level, 4 at the second and 6
        // at the third.
        const int ancho = 2 * n;
        // The length test keeps a family with the same description at another level from being
        // taken for this one.
        const QString condicion = QStringLiteral(" where Descripcion = '") + texto
                                  + QStringLiteral("' and len(ltrim(rtrim(idfamilia))) = ") + QString::number(ancho);
        const QString hallado = Buscar(tabla, texto, QStringLiteral("IdFamilia"), condicion);
        if (!hallado.isEmpty()) {
            // The code found becomes the parent under which the next level is searched or
            // numbered.
            resultado = padre = hallado;
            continue;
        }
        const QString codigo = vb::Trim(ProximaFamilia(tabla, ancho, padre));
        if (codigo.isEmpty())
            return {};
        resultado = padre = codigo;
        if (!Insertar(QStringLiteral("insert into ") + tabla + QStringLiteral("(idfamilia,descripcion) values('")
                      + codigo + QStringLiteral("','") + texto + QStringLiteral("')"))) {
            // If the row is there after all, its code replaces the computed one as parent; if not,
            // the whole path is abandoned, though levels already inserted stay.
            resultado = Buscar(tabla, texto, QStringLiteral("IdFamilia"), condicion);
            if (resultado.isEmpty())
                return {};
            padre = resultado;
        }
    }
    return resultado;
}

// Colours and sizes share one table and are told apart by the prefix of Clave. Valor holds the
// name, and the code is kept in Descripcion.
QString CodigoConfiguracion(const QString& tabla, const QString& valor, bool color)
{
    const QString nombre = vb::Trim(valor);
    if (nombre.isEmpty())
        return {};
    const QString prefijo = color ? QStringLiteral("COLOR_ART_") : QStringLiteral("TALLE_ART_");
    const QString busqueda = QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE VALOR = '") + nombre
                             + QStringLiteral("' AND CLAVE LIKE '") + prefijo + QStringLiteral("%'");
    // Returns an optional so that a row whose code is empty still counts as found and no second
    // row is inserted. It runs again if the insert is rejected.
    auto buscar = [&]() -> std::optional<QString> {
        ado::Recordset rs;
        gDBPrincipal->AbrirRecordset(busqueda, rs, nullptr, 0, 1, -1, true);
        std::optional<QString> hallado;
        if (!rs.BOF())
            hallado = vb::CStr(gUtil->ValorNoNulo(rs.Fields[QStringLiteral("Descripcion")].Value()));
        gDBPrincipal->CierraRecordset(rs);
        return hallado;
    };
    if (const auto hallado = buscar())
        return *hallado;
    const auto maximo = LeerMaximo(QStringLiteral("SELECT MAX(DESCRIPCION) AS Maximo From TA_CONFIGURACION WHERE CLAVE LIKE '")
                                   + tabla + QStringLiteral("_ART_%' "));
    QString numero;
    if (!maximo || Vacio(*maximo))
        numero = gUtil->FormatoCodigo(vb::Variant(QStringLiteral("1")), 25);
    else
        numero = gUtil->FormatoCodigo(vb::Variant(Numero(Estricto(vb::CStr(*maximo).mid(1)) + 1)), 25);
    numero = gUtil->FormatoCodigo(vb::Variant(numero), 25);
    const QString insercion = color ? QStringLiteral("insert into TA_CONFIGURACION(Grupo,Clave,Valor,Descripcion) values('DATOS','")
                                    : QStringLiteral("insert into TA_CONFIGURACION (Grupo,Clave,Valor,Descripcion) values('DATOS','");
    // The colour "Rojo" is stored with Clave "COLOR_ART_Rojo" and Valor "Rojo".
    if (!Insertar(insercion + prefijo + nombre + QStringLiteral("','") + nombre + QStringLiteral("','") + numero
                  + QStringLiteral("')")))
        return buscar().value_or(QString());
    return numero;
}

// Reduces a word to one letter, ignoring case but requiring the whole word: "derecha" gives "D".
// An empty text counts as "F", and a word outside the lists gives "U".
QString Sexo(const QString& valor)
{
    const QString v = valor.toUpper();
    auto en = [&](std::initializer_list<const char*> palabras) {
        for (const char* p : palabras)
            if (v == QLatin1String(p))
                return true;
        return false;
    };
    if (en({"M", "MASCULINO", "MAN", "MEN"}))
        return QStringLiteral("M");
    if (v.isEmpty() || en({"F", "FEMENINO", "FEMALE"}))
        return QStringLiteral("F");
    if (en({"D", "DERECHO", "DERECHA"}))
        return QStringLiteral("D");
    if (en({"I", "IZQUIERDO", "IZQUIERDA"}))
        return QStringLiteral("I");
    return QStringLiteral("U");
}

// Tablas de códigos de una descripción: columna del código, campo buscado, columnas del alta
// y si el código nuevo va alineado a 4.
struct TablaDeCodigos
{
    const char* tabla;
    const char* col;
    const char* campo;
    // Start of the insert, up to and including the quote that opens the code value.
    const char* columnas;
    bool ajustar;
};

// Table names match without regard to case. The array is static, so the returned pointer stays
// valid; nullptr means the table is not one of these.
const TablaDeCodigos* TablaCodigos(const QString& tabla)
{
    static const TablaDeCodigos kTablas[] = {
        {"v_ta_tipoarticulo", "IdTipo", "idTipo", "(idtipo,descripcion) values('", false},
        {"v_ta_rubros", "IdRubro", "idRubro", "(idrubro,descripcion) values('", true},
        {"v_ta_Unidad", "IdUnidad", "IdUnidad", "(idUnidad,descripcion) values('", true},
    };
    for (const TablaDeCodigos& t : kTablas)
        if (Igual(tabla, QLatin1String(t.tabla)))
            return &t;
    return nullptr;
}

} // namespace

QString ElCodigo(const QString& Tabla, QString& valor)
{
    // valor is later placed between quotes in SQL statements, so it is filtered before any route
    // uses it.
    valor = gUtil->QuitarCaracteres(valor, QStringLiteral("'"), QStringLiteral("\""), QStringLiteral(","));
    if (const TablaDeCodigos* t = TablaCodigos(Tabla))
        return CodigoTabla(Tabla, valor, QLatin1String(t->col), QLatin1String(t->campo), QLatin1String(t->columnas),
                           t->ajustar);
    if (Igual(Tabla, QStringLiteral("v_ta_familias")))
        return CodigoFamilia(Tabla, valor);
    if (Igual(Tabla, QStringLiteral("Color")))
        return CodigoConfiguracion(Tabla, valor, true);
    if (Igual(Tabla, QStringLiteral("Talle")))
        return CodigoConfiguracion(Tabla, valor, false);
    if (Igual(Tabla, QStringLiteral("Sexo")))
        return Sexo(valor);
    // An unknown table name is not an error: the caller receives "".
    return {};
}

// Covers only the tables listed in TablaCodigos; families, colours, sizes and sex give "" even if
// a code is stored.
QString CodigoGuardado(const QString& Tabla, QString& valor)
{
    valor = gUtil->QuitarCaracteres(valor, QStringLiteral("'"), QStringLiteral("\""), QStringLiteral(","));
    if (const TablaDeCodigos* t = TablaCodigos(Tabla))
        return Buscar(Tabla, valor, QLatin1String(t->campo));
    return {};
}

QString ElCodigoSinGrabar(const QString& Tabla, QString& valor)
{
    valor = gUtil->QuitarCaracteres(valor, QStringLiteral("'"), QStringLiteral("\""), QStringLiteral(","));
    // The column list can be empty because, with grabar false, CodigoTabla returns before building
    // the insert. A description already stored still gives its existing code.
    if (const TablaDeCodigos* t = TablaCodigos(Tabla))
        return CodigoTabla(Tabla, valor, QLatin1String(t->col), QLatin1String(t->campo), {}, t->ajustar, false);
    return {};
}
