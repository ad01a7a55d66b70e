// Recorrido de tokens, palabras y nombres compuestos que comparten las partes del
// traductor.
//
// Nombres: dbo.x, [dbo].[x], base.dbo.x, base..x -> x; INFORMATION_SCHEMA.TABLES y .COLUMNS
// -> information_schema_tables e information_schema_columns (las vistas que crea el
// proveedor; otras vistas de INFORMATION_SCHEMA no se admiten); sysobjects y syscolumns
// quedan con su nombre; #t y ##t -> "#t".
// Sugerencias de tabla WITH (NOLOCK, ...), with(nolock) y (nolock): se quitan.
#include "platform/ado/sqlite/TraductorInterno.h"

#include "platform/ado/sqlite/FuncionesSQL.h"

namespace ado::sqlite::traduccion {

// ---------------------------------------------------------------- errores

[[noreturn]] void Fallar(const QString& mensaje)
{
    throw ErrorTraduccion{mensaje};
}

// Unlike Fallar, this sets a second member of ErrorTraduccion, a native error code, so a caller
// can tell this failure apart without reading the text.
[[noreturn]] void FallarConversionFecha()
{
    throw ErrorTraduccion{QString::fromUtf8(kErrorFechaInvalida), nativoFechaInvalida};
}

[[noreturn]] void FallarFechaFueraDeRango()
{
    throw ErrorTraduccion{QString::fromUtf8(kErrorFechaFueraDeRango), nativoFechaFueraDeRango};
}

[[noreturn]] void NoAdmite(const QString& construccion)
{
    Fallar(QStringLiteral("La base embebida no admite %1.").arg(construccion));
}

[[noreturn]] void SintaxisCerca(const QString& texto)
{
    Fallar(QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(texto));
}

[[noreturn]] void SintaxisFinal()
{
    Fallar(QStringLiteral("Sintaxis incorrecta cerca del final de la sentencia."));
}

namespace {

[[noreturn]] void DemasiadoAnidado()
{
    Fallar(QStringLiteral("Alguna parte de la instrucción SQL está anidada a demasiada profundidad. "
                          "Vuelva a escribir la consulta o divídala en consultas más pequeñas."));
}

} // namespace

// Throws before incrementing, so a refused level leaves the counter untouched. This matters
// because C++ runs no destructor for an object whose constructor threw. Starting from 0,
// kProfundidadMaxima nested objects are accepted and the next one fails.
NivelAnidado::NivelAnidado(int& profundidad) : m_profundidad(profundidad)
{
    if (profundidad >= kProfundidadMaxima)
        DemasiadoAnidado();
    ++m_profundidad;
}

// Checks depth in one flat pass, without recursion, so it can run on input of whatever depth.
// Parentheses and CASE share one counter: "(CASE WHEN (a" reaches 3.
void ComprobarAnidamiento(const Tokens& t)
{
    int nivel = 0;
    for (const Token& k : t) {
        if (k.tipo == TipoToken::Abre || EsPalabra(k, "CASE")) {
            if (++nivel > kProfundidadMaxima)
                DemasiadoAnidado();
        } else if ((k.tipo == TipoToken::Cierra || EsPalabra(k, "END")) && nivel > 0) {
            // BEGIN is not counted, so its END can arrive with nothing open. The nivel > 0 test
            // ignores it; a negative level would let later text nest deeper than the limit.
            --nivel;
        }
    }
}

// ---------------------------------------------------------------- palabras

const QSet<QString>& Reservadas()
{
    // Built once, on first use. Entries are upper case and QSet compares exactly, so a word has to
    // be upper-cased before it is looked up.
    static const QSet<QString> s = {
        "ADD",     "ALL",       "ALTER",   "AND",     "ANY",        "APPLY",    "AS",       "ASC",
        "BEGIN",   "BETWEEN",   "BY",      "CASE",    "CHECK",      "COLLATE",  "COLUMN",   "COMMIT",
        "CONSTRAINT", "CREATE", "CROSS",   "DECLARE", "DEFAULT",    "DELETE",   "DESC",     "DISTINCT",
        "DROP",    "ELSE",      "END",     "ESCAPE",  "EXCEPT",     "EXEC",     "EXECUTE",  "EXISTS",
        "FOR",     "FOREIGN",   "FROM",    "FULL",    "GROUP",      "HAVING",   "IF",       "IN",
        "INNER",   "INSERT",    "INTERSECT", "INTO",  "IS",         "JOIN",     "KEY",      "LEFT",
        "LIKE",    "NOT",       "NULL",    "OF",      "OFFSET",     "ON",       "OPTION",   "OR",
        "ORDER",   "OUTER",     "OVER",    "PERCENT", "PIVOT",      "PRIMARY",  "PRINT",    "REFERENCES",
        "RIGHT",   "ROLLBACK",  "SELECT",  "SET",     "TABLE",      "THEN",     "TOP",      "TRAN",
        "TRANSACTION", "UNION", "UNIQUE",  "UNPIVOT", "UPDATE",     "VALUES",   "WHEN",     "WHERE",
        "WITH"};
    return s;
}

// Palabras que empiezan una sentencia (fuera de paréntesis).
const QSet<QString>& InicioSentencia()
{
    // Belonging to this set does not prove that a statement starts: ELSE and END also occur inside
    // CASE, and SET inside UPDATE.
    static const QSet<QString> s = {
        "SELECT", "INSERT",   "UPDATE",   "DELETE",     "CREATE",  "DROP",    "ALTER",      "DECLARE",
        "SET",    "IF",       "ELSE",     "BEGIN",      "END",     "COMMIT",  "ROLLBACK",   "SAVE",
        "PRINT",  "TRUNCATE", "EXEC",     "EXECUTE",    "MERGE",   "WHILE",   "USE",        "GRANT",
        "REVOKE", "DENY",     "RETURN",   "BREAK",      "CONTINUE", "GOTO",   "RAISERROR",  "OPEN",
        "CLOSE",  "FETCH",    "DEALLOCATE", "WAITFOR",  "CHECKPOINT", "DBCC", "BACKUP",     "RESTORE",
        "KILL"};
    return s;
}

namespace {

const QSet<QString>& Sugerencias()
{
    static const QSet<QString> s = {
        "NOLOCK",   "READUNCOMMITTED", "UPDLOCK",  "ROWLOCK",       "HOLDLOCK",     "TABLOCK",
        "TABLOCKX", "PAGLOCK",         "READPAST", "XLOCK",         "NOWAIT",       "SERIALIZABLE",
        "READCOMMITTED", "READCOMMITTEDLOCK", "REPEATABLEREAD", "FORCESEEK", "FORCESCAN", "NOEXPAND",
        "INDEX",    "KEEPIDENTITY",    "KEEPDEFAULTS", "IGNORE_CONSTRAINTS", "IGNORE_TRIGGERS", "SNAPSHOT"};
    return s;
}

} // namespace

// ---------------------------------------------------------------- recorrido de tokens

int CierreOpcional(const Tokens& t, int abre)
{
    // `abre` must be the index of an opening parenthesis. For "(a(b)c)" the level goes 1, 2, 1, 0
    // and the last index, 6, is returned. The result is -1 when the text ends first, for callers
    // that treat an unclosed group as an ordinary answer.
    int nivel = 0;
    for (int i = abre; i < t.size(); ++i) {
        if (t[i].tipo == TipoToken::Abre)
            ++nivel;
        else if (t[i].tipo == TipoToken::Cierra && --nivel == 0)
            return i;
    }
    return -1;
}

// Same search as CierreOpcional, but an unclosed parenthesis is an error, so callers can use the
// result as an index without testing it.
int Cierre(const Tokens& t, int abre)
{
    const int c = CierreOpcional(t, abre);
    if (c < 0)
        Fallar(QStringLiteral("Falta el paréntesis de cierre."));
    return c;
}

// END que cierra el CASE de `i`.
int FinCase(const Tokens& t, int i)
{
    // `i` must point at the CASE itself, which takes the level to 1. A CASE nested directly adds a
    // level, so "CASE WHEN a THEN CASE WHEN b THEN 1 END END" counts 1, 2, 1, 0 and stops at the
    // second END.
    int nivel = 0;
    for (int k = i; k < t.size(); ++k) {
        if (t[k].tipo == TipoToken::Abre) {
            // Jumps over the whole group, so a CASE inside parentheses never touches the level. An
            // unclosed group throws from Cierre.
            k = Cierre(t, k);
            continue;
        }
        if (EsPalabra(t[k], "CASE"))
            ++nivel;
        else if (EsPalabra(t[k], "END") && --nivel == 0)
            return k;
    }
    Fallar(QStringLiteral("Falta el END de una expresión CASE."));
}

Tokens Rango(const Tokens& t, int desde, int hasta)
{
    // The range is half-open: `hasta` is left out. Empty or inverted ranges must return here,
    // because mid() takes a length of -1 as "up to the end" and would return tokens nobody asked
    // for.
    if (hasta <= desde)
        return {};
    return t.mid(desde, hasta - desde);
}

// Joins the tokens exactly as written, spaces and comments included. Both ends are clamped to the
// list, so out-of-range limits give a shorter text.
QString Texto(const Tokens& t, int desde, int hasta)
{
    QString r;
    for (int i = std::max(desde, 0); i < hasta && i < t.size(); ++i)
        r += t[i].texto;
    return r;
}

bool Vacio(const Tokens& t)
{
    return Sig(t, 0) >= t.size();
}

QList<Tokens> PartirEnComas(const Tokens& t)
{
    QList<Tokens> partes;
    // A blank list gives zero parts and no error, so "f()" can have no arguments, whereas "a," and
    // "a,,b" fail in the check at the end.
    if (Vacio(t))
        return partes;
    int desde = 0;
    for (int i = 0; i < t.size(); ++i) {
        // Commas inside parentheses do not split: "a, f(b,c)" gives "a" and " f(b,c)". Parts keep
        // their surrounding spaces.
        if (t[i].tipo == TipoToken::Abre)
            i = Cierre(t, i);
        else if (t[i].tipo == TipoToken::Coma) {
            partes << Rango(t, desde, i);
            desde = i + 1;
        }
    }
    partes << Rango(t, desde, t.size());
    for (const Tokens& p : partes)
        if (Vacio(p))
            SintaxisCerca(QStringLiteral(","));
    return partes;
}


Tokens Recortar(const Tokens& t)
{
    // With only spaces and comments, `a` is t.size() and `b` stays at the last index, so the range
    // is empty and so is the result.
    const int a = Sig(t, 0);
    int b = int(t.size()) - 1;
    while (b >= a && !EsSignificativo(t[b]))
        --b;
    return Rango(t, a, b + 1);
}

Tokens Tokenizar(const QString& texto)
{
    return TokenizarSQL(texto);
}

QString TextoDeTipo(const Tokens& t)
{
    QString r;
    for (const Token& k : t) {
        if (!EsSignificativo(k))
            continue;
        const QString s = NombreSinDelimitar(k);
        // A space is restored only between two words, where joining them would change the name:
        // "double  precision" gives "double precision", while "decimal ( 10 , 2 )" gives
        // "decimal(10,2)".
        if (!r.isEmpty() && (k.tipo == TipoToken::Palabra || k.tipo == TipoToken::Nombre) && r.back().isLetterOrNumber())
            r += u' ';
        r += s;
    }
    return r;
}

QString Envolver(const QString& condicion)
{
    const QString c = condicion.trimmed();
    const Tokens t = Tokenizar(c);
    // AND binds tighter than OR, so a condition with an OR outside parentheses has to be wrapped
    // before being joined. "a=1 OR b=2" gains parentheses; "(a=1 OR b=2)" is left as it is.
    const int i = BuscarNivel0(t, 0, [&](int k) { return EsPalabra(t[k], "OR"); });
    return i < t.size() ? u'(' + c + u')' : c;
}

QString Y(const QString& a, const QString& b)
{
    // A blank side is dropped, and two blank sides give an empty string. A lone condition comes
    // back without parentheses even if it holds an OR; a later call to Y wraps it when it is
    // really joined to something.
    if (a.trimmed().isEmpty())
        return b.trimmed();
    if (b.trimmed().isEmpty())
        return a.trimmed();
    return Envolver(a) + QStringLiteral(" AND ") + Envolver(b);
}

bool EsGo(const Tokens& t, int i)
{
    if (!EnPalabra(t, i, "GO"))
        return false;
    // GO counts as a separator only on a line of its own, so the neighbouring space tokens matter
    // and `t` must still contain them. In "SELECT a GO" the space before GO has no line break, so
    // GO is an ordinary word there.
    auto cortaLinea = [](const Token& k) { return k.texto.contains(u'\n') || k.texto.contains(u'\r'); };
    const bool antesOk = i == 0 || (t[i - 1].tipo == TipoToken::Espacio && cortaLinea(t[i - 1]));
    const bool despuesOk = i + 1 >= t.size() || (t[i + 1].tipo == TipoToken::Espacio && cortaLinea(t[i + 1]))
        || t[i + 1].tipo == TipoToken::Comentario;
    return antesOk && despuesOk;
}

bool EsGrupoDeSugerencias(const Tokens& t)
{
    // Takes the contents of the parentheses, without them. Every item must be a known hint and at
    // least one must exist, so an empty group gives false, as does "a, NOLOCK".
    bool alguna = false;
    for (int i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (!EsSignificativo(k) || k.tipo == TipoToken::Coma)
            continue;
        if (k.tipo == TipoToken::Palabra && Sugerencias().contains(k.texto.toUpper())) {
            alguna = true;
            const int s = Sig(t, i + 1);
            // Skips a hint's argument so that it is not judged as a hint: in "INDEX(ix)" up to the
            // parenthesis, in "INDEX = ix" up to the value.
            if (s < t.size() && t[s].tipo == TipoToken::Abre) {
                const int c = CierreOpcional(t, s);
                if (c < 0)
                    return false;
                i = c;
            } else if (s < t.size() && EsOperador(t[s], "=")) {
                i = Sig(t, s + 1);
            }
            continue;
        }
        return false;
    }
    return alguna;
}

// ---------------------------------------------------------------- nombres

NombreCompuesto LeerNombre(const Tokens& t, int i)
{
    // `salida` keeps the parts as they will be written, delimiters included, and `limpios` the
    // same parts without delimiters, for comparing. Both lists must stay aligned: an index found
    // in one is used to cut the other.
    NombreCompuesto n;
    auto agregar = [&](const Token& k) {
        // SQLite does not accept # at the start of a bare identifier, so #t is written as "#t", in
        // double quotes.
        if (k.tipo == TipoToken::Palabra && k.texto.startsWith(u'#'))
            n.salida << u'"' + k.texto + u'"';
        else
            n.salida << k.texto;
        n.limpios << NombreSinDelimitar(k);
    };
    agregar(t[i]);
    int j = i;
    while (j + 2 < t.size() + 1 && j + 1 < t.size() && t[j + 1].tipo == TipoToken::Punto) {
        if (j + 2 < t.size() && t[j + 2].tipo == TipoToken::Punto) {
            // In base..x the omitted schema is stored as an empty part, which the last step uses
            // to know where to cut.
            n.salida << QString();
            n.limpios << QString();
            if (j + 3 < t.size() && (t[j + 3].tipo == TipoToken::Palabra || t[j + 3].tipo == TipoToken::Nombre)) {
                agregar(t[j + 3]);
                j += 3;
                continue;
            }
            break;
        }
        // Reserved words are accepted after a dot, so "t.KEY" is read whole; EmpiezaNombre applies
        // its restriction only to the first part.
        if (j + 2 < t.size() && (t[j + 2].tipo == TipoToken::Palabra || t[j + 2].tipo == TipoToken::Nombre)) {
            agregar(t[j + 2]);
            j += 2;
            continue;
        }
        if (j + 2 < t.size() && EsOperador(t[j + 2], "*")) {
            n.salida << QStringLiteral("*");
            n.limpios << QStringLiteral("*");
            j += 2;
        }
        break;
    }
    // Index of the last token consumed, not the one after it. A dot must directly follow the part:
    // with a space before it, the name ends there.
    n.fin = j;
    // INFORMATION_SCHEMA.TABLES / COLUMNS: vistas que crea el proveedor.
    for (int k = 0; k + 1 < n.limpios.size(); ++k) {
        if (n.limpios[k].compare(QLatin1String("INFORMATION_SCHEMA"), Qt::CaseInsensitive) != 0)
            continue;
        const QString vista = n.limpios[k + 1].toUpper();
        QString nombre;
        if (vista == u"TABLES")
            nombre = QStringLiteral("information_schema_tables");
        else if (vista == u"COLUMNS")
            nombre = QStringLiteral("information_schema_columns");
        else
            NoAdmite(QStringLiteral("INFORMATION_SCHEMA.") + n.limpios[k + 1]);
        // Replaces everything up to the view name, a leading database included, and keeps what
        // follows: INFORMATION_SCHEMA.COLUMNS.x becomes information_schema_columns and x.
        n.salida = QStringList{nombre} + n.salida.mid(k + 2);
        n.limpios = QStringList{nombre} + n.limpios.mid(k + 2);
        break;
    }
    // Base y esquema: base.dbo.x, dbo.x, base..x -> x.
    int ultimo = -1;
    // Finds the last "dbo" or empty part and drops it with all before it: base.dbo.x.c leaves x
    // and c. The final part is not examined, so an object named dbo does not vanish.
    for (int k = 0; k + 1 < n.limpios.size(); ++k)
        if (n.limpios[k].isEmpty() || n.limpios[k].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
            ultimo = k;
    if (ultimo >= 0) {
        n.salida = n.salida.mid(ultimo + 1);
        n.limpios = n.limpios.mid(ultimo + 1);
    }
    return n;
}

bool EmpiezaNombre(const Token& k)
{
    // A delimited name may be a reserved word, as in [Order]; a bare word may not.
    return k.tipo == TipoToken::Nombre || (k.tipo == TipoToken::Palabra && !EsReservada(k));
}

// ---------------------------------------------------------------- tipos

namespace {

Tipo TipoDeFamilia(FamiliaTipoSQL f)
{
    switch (f) {
    case FamiliaTipoSQL::Texto: return Tipo::Texto;
    case FamiliaTipoSQL::Entero:
    case FamiliaTipoSQL::Bit:
    case FamiliaTipoSQL::Decimal:
    case FamiliaTipoSQL::Flotante: return Tipo::Numero;
    case FamiliaTipoSQL::Fecha: return Tipo::Fecha;
    case FamiliaTipoSQL::Ninguna: break;
    }
    return Tipo::Desconocido;
}

} // namespace

Tipo TipoDeDeclaracion(const QString& tipo)
{
    const TipoDeclarado d = LeerTipoDeclarado(tipo);
    // Tested before the family, so time gives Desconocido whatever family it was read with.
    if (d.nombre == u"time")
        return Tipo::Desconocido;
    return TipoDeFamilia(d.familia);
}

// ---------------------------------------------------------------- variables

QString RefVariable(const QString& clave)
{
    // The value is read when the statement runs, and in SQLite a missing row gives NULL. Both
    // arguments go in a single arg() call, so a "%1" inside the key is not replaced in turn.
    return QStringLiteral("(SELECT valor FROM %1 WHERE nombre = %2)").arg(QLatin1String(kTablaVariables), LiteralSQL(clave));
}

} // namespace ado::sqlite::traduccion
