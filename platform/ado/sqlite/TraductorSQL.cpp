// Corte del lote y sentencias compuestas (IF, BEGIN ... END, transacciones); cada
// sentencia simple pasa a TraductorSentencias::Traducir, que la da a su familia.
//
// Un comentario /* sin su */ (se anidan) rechaza el lote entero con el error 113 del servidor.
// Corte: ";", GO solo en su línea, o una palabra que empieza sentencia fuera de
// paréntesis y de CASE ... END (los saltos de línea, también CR solo, no cortan
// por sí mismos). Siguen en la misma sentencia: INSERT ... SELECT/EXEC, UNION
// [ALL]/EXCEPT/INTERSECT SELECT, UPDATE ... SET, CREATE VIEW ... AS SELECT,
// ALTER TABLE ... DROP COLUMN / ALTER COLUMN, DROP TABLE IF EXISTS, ON DELETE/UPDATE
// [SET ...], WITH cte ... SELECT. CREATE/ALTER PROCEDURE/FUNCTION/TRIGGER llegan hasta GO.
//
//  - IF cond con una sola sentencia: la condición va en su WHERE (INSERT ... VALUES ->
//    INSERT ... SELECT ... WHERE cond; SELECT -> SELECT * FROM (...) WHERE cond). IF con
//    BEGIN ... END o con ELSE: la condición se evalúa una vez y queda en la tabla de
//    variables ('#siN'); cada sentencia de la rama lleva "... = 1" o "... = 0". Se anidan.
//  - BEGIN TRAN[SACTION] [nombre], COMMIT y ROLLBACK [TRAN[SACTION]|WORK] [nombre]: las
//    marcas de Clase (sql vacío).
// No se traducen (vuelven con error): EXEC, MERGE, WHILE, BEGIN TRY/CATCH, BEGIN DISTRIBUTED
// TRAN, SAVE TRAN, cursores, USE, GRANT/REVOKE/DENY, RETURN, BREAK, CONTINUE, GOTO,
// RAISERROR, WAITFOR, DBCC, BACKUP, RESTORE, KILL, CHECKPOINT; transacciones dentro de un IF.
#include "platform/ado/sqlite/TraductorSQL.h"

#include "platform/ado/sqlite/TraductorInterno.h"

namespace ado::sqlite::traduccion {

// ---------------------------------------------------------------- una sentencia

Salida TraductorSentencias::Traducir(const Tokens& t, const QString& pred)
{
    // A token left open would have swallowed text meant for other tokens, so this check runs
    // before any family method tries to read the statement. The message depends on the kind of
    // token: string, comment or delimited name.
    for (const Token& k : t) {
        if (!k.sinCerrar)
            continue;
        if (k.tipo == TipoToken::Texto)
            Fallar(QStringLiteral("Falta la comilla de cierre después de la cadena de caracteres '%1'.").arg(ValorDeTexto(k)));
        if (k.tipo == TipoToken::Comentario)
            Fallar(QStringLiteral("Falta la marca de fin de comentario '*/'."));
        Fallar(QStringLiteral("Falta el delimitador de cierre del nombre %1.").arg(k.texto));
    }
    ComprobarAnidamiento(t);
    const int s = Sig(t, 0);
    // A statement that opens with a parenthesis is handled as a SELECT, as in (SELECT 1) UNION
    // (SELECT 2). The index is used without a bounds check, so t must hold at least one
    // significant token; Simple meets this by starting its range on one.
    const QString u = t[s].tipo == TipoToken::Abre ? QStringLiteral("SELECT") : Mayus(t[s]);
    if (u == u"SELECT" || u == u"WITH")
        return Select(t, pred);
    if (u == u"INSERT")
        return Insert(t, pred);
    if (u == u"UPDATE")
        return Update(t, pred);
    if (u == u"DELETE")
        return Delete(t, pred);
    // TRUNCATE TABLE becomes a DELETE without a filter, or with the IF predicate as its WHERE.
    // Tokens after the table name are rejected rather than dropped.
    if (u == u"TRUNCATE") {
        const int k = Sig(t, s + 1);
        const int n = Sig(t, k + 1);
        if (!EnPalabra(t, k, "TABLE") || n >= t.size() || !EmpiezaNombre(t[n]))
            SintaxisCerca(t[s].texto);
        const NombreCompuesto nombre = LeerNombre(t, n);
        if (Sig(t, nombre.fin + 1) < t.size())
            SintaxisCerca(t[Sig(t, nombre.fin + 1)].texto);
        QString sql = QStringLiteral("DELETE FROM ") + nombre.salida.join(u'.');
        if (!pred.isEmpty())
            sql += QStringLiteral(" WHERE ") + pred;
        return {sql};
    }
    if (u == u"DECLARE")
        return Declare(t, pred);
    if (u == u"SET")
        return Set(t, pred);
    // PRINT yields no SQL and no row count. The Omitida class lets TraducirSentencia leave it out
    // when it counts statements.
    if (u == u"PRINT")
        return {QString(), SentenciaTraducida::Clase::Omitida, false};
    if (u == u"CREATE" || u == u"DROP" || u == u"ALTER") {
        // These statements have no WHERE that could carry the predicate, so inside an IF they fail
        // instead of running unconditionally.
        if (!pred.isEmpty())
            NoAdmite(QStringLiteral("%1 dentro de un IF").arg(u));
        return u == u"CREATE" ? Create(t) : u == u"DROP" ? Drop(t) : Alter(t);
    }
    if (u == u"COMMIT" || u == u"ROLLBACK") {
        if (!pred.isEmpty())
            NoAdmite(QStringLiteral("%1 dentro de un IF").arg(u));
        // The optional keyword and then the optional name are consumed, and whatever remains is a
        // syntax error. COMMIT TRAN t1 steps over TRAN and t1 and reaches the end; COMMIT TRAN t1
        // t2 fails near t2.
        int k = Sig(t, s + 1);
        if (EnPalabra(t, k, "TRAN") || EnPalabra(t, k, "TRANSACTION") || EnPalabra(t, k, "WORK"))
            k = Sig(t, k + 1);
        if (k < t.size() && (t[k].tipo == TipoToken::Palabra || t[k].tipo == TipoToken::Nombre || t[k].tipo == TipoToken::Variable))
            k = Sig(t, k + 1);
        if (k < t.size())
            SintaxisCerca(t[k].texto);
        return {QString(),
                u == u"COMMIT" ? SentenciaTraducida::Clase::ConfirmarTransaccion : SentenciaTraducida::Clase::DeshacerTransaccion,
                false};
    }
    if (u == u"EXEC" || u == u"EXECUTE")
        NoAdmite(QStringLiteral("EXEC (procedimientos almacenados dentro de un lote)"));
    if (u == u"SAVE")
        NoAdmite(QStringLiteral("SAVE TRANSACTION"));
    if (u == u"OPEN" || u == u"CLOSE" || u == u"FETCH" || u == u"DEALLOCATE")
        NoAdmite(QStringLiteral("cursores (%1)").arg(u));
    // The specific messages come first because this test catches the remaining words that can
    // start a statement. Each call from here on throws, which is why the function ends without a
    // return.
    if (InicioSentencia().contains(u) || u == u"MERGE")
        NoAdmite(u);
    SintaxisCerca(t[s].texto);
}

// ---------------------------------------------------------------- lote

namespace {

// Walks one batch by token index and collects the results in salida. Ends are exclusive
// throughout. FinSentencia, FinCondicion and Extension only measure how far something reaches,
// while Instruccion, Si and Simple translate and append, so both groups must agree on where each
// piece ends.
class Lote
{
public:
    // Members are initialized in declaration order: originales copies t before the parameters are
    // renumbered, and ts receives a reference to e, so the options assigned in the body reach it
    // too. Both token lists keep the same length, so an index into one is valid in the other.
    Lote(const QString& texto, const OpcionesTraduccion& opciones)
        : t(TokenizarSQL(texto)), originales(t), n(int(t.size())), ts(e)
    {
        e.opciones = opciones;
        // Los parámetros ? llevan su número en el lote (?1, ?2...): la condición de un IF que
        // pasa al WHERE de su sentencia, o una sentencia que no corre, no corren a los demás.
        int parametro = 0;
        // The rewrite changes a token's text but adds or removes none. With a = ? AND b = ?, the
        // tokens become ?1 and ?2.
        for (Token& k : t)
            if (k.tipo == TipoToken::Otro && k.texto == u"?")
                k.texto = u'?' + QString::number(++parametro);
    }

    QList<SentenciaTraducida> Traducir()
    {
        // Un comentario sin cierre deja sin compilar todo el lote, como en el servidor: no corre nada.
        if (!t.isEmpty() && t.last().tipo == TipoToken::Comentario && t.last().sinCerrar) {
            Error(0, n, QStringLiteral("Missing end comment mark '*/'."), nativoFinDeComentario);
            // Error builds the original through Original, which cuts trailing tokens that are not
            // significant. The whole batch text is put back here so that the open comment is still
            // seen in it.
            salida.last().original = Texto(originales, 0, n).trimmed();
            return salida;
        }
        int i = 0;
        for (;;) {
            i = Separadores(i);
            if (i >= n)
                break;
            // Un anidamiento demasiado hondo deja sin corte seguro lo que sigue: el resto
            // del lote es una sola sentencia con error y no queda nada traducido a medias.
            const int inicio = i;
            // The count taken here allows a rollback: an instruction may already have appended
            // several results when the nesting limit throws. Errors inside a simple statement do
            // not get this far, since Simple catches them.
            const qsizetype antes = salida.size();
            try {
                Instruccion(i, QString());
            } catch (const ErrorTraduccion& err) {
                salida.resize(antes);
                // The exception can leave Si halfway, with its start index still set. Clearing it
                // keeps the next original text from beginning at the wrong token.
                inicioOriginal = -1;
                Error(inicio, n, err.mensaje, err.nativo);
                i = n;
            }
        }
        return salida;
    }

private:
    Tokens t;
    Tokens originales; // sin numerar los parámetros: el texto de cada sentencia tal como vino
    int n;
    Estado e;
    TraductorSentencias ts;
    QList<SentenciaTraducida> salida;
    int inicioOriginal = -1; // un IF de una sola sentencia: el original empieza en el IF
    // Mutable because the const method Extension also counts levels while it measures. It is
    // separate from the depth in Estado, which belongs to expressions and queries.
    mutable int profundidad = 0; // de IF y BEGIN ... END

    // Returns a significant token or n, and skips runs of separators such as ;; or ; followed by
    // GO. GO is accepted here, unlike in TrasRama.
    int Separadores(int i) const
    {
        for (;;) {
            i = Sig(t, i);
            if (i < n && (t[i].tipo == TipoToken::PuntoYComa || EsGo(t, i))) {
                ++i;
                continue;
            }
            return i;
        }
    }

    // Positions found in t are read from originales, so the caller gets ? back and not ?1. With
    // nothing significant in the range, b stops just before desde and the text is empty.
    QString Original(int desde, int hasta) const
    {
        int b = hasta - 1;
        while (b >= desde && !EsSignificativo(t[b]))
            --b;
        return Texto(originales, desde, b + 1).trimmed();
    }

    // Appends a result with a message and no SQL. A zero nativo marks a syntax error without a
    // server number of its own.
    void Error(int desde, int hasta, const QString& mensaje, long nativo = 0)
    {
        SentenciaTraducida s;
        s.original = Original(desde, hasta);
        s.error = mensaje;
        s.nativo = nativo;
        s.cuentaFilas = false;
        salida << s;
    }

    // Fin de la transacción de BEGIN TRAN[SACTION] [nombre] [WITH MARK ['...']].
    int FinBeginTran(int i) const
    {
        // The inner Sig finds TRAN and the outer one the token after it. That token counts as the
        // name unless it starts a statement: BEGIN TRAN t1 takes t1, but in BEGIN TRAN SELECT 1
        // the SELECT is left for the next instruction.
        int k = Sig(t, Sig(t, i + 1) + 1);
        if (k < n && (t[k].tipo == TipoToken::Variable || (t[k].tipo == TipoToken::Palabra && !InicioSentencia().contains(Mayus(t[k]))
                                                             && !EsPalabra(t[k], "WITH") && !EsGo(t, k))))
            k = Sig(t, k + 1);
        if (EnPalabra(t, k, "WITH") && EnPalabra(t, Sig(t, k + 1), "MARK")) {
            k = Sig(t, Sig(t, k + 1) + 1);
            if (k < n && t[k].tipo == TipoToken::Texto)
                k = Sig(t, k + 1);
        }
        return k;
    }

    bool EsBeginTran(int i) const
    {
        const int k = Sig(t, i + 1);
        return EnPalabra(t, i, "BEGIN")
            && (EnPalabra(t, k, "TRAN") || EnPalabra(t, k, "TRANSACTION") || EnPalabra(t, k, "DISTRIBUTED"));
    }

    // Decides whether u, a word that can start a statement, still belongs to the one that began
    // with k0. True keeps it, false cuts before it. The answer rests on the two previous tokens,
    // the next word and what has been seen so far; vioPrincipal is also updated here.
    bool Continua(const QString& k0, const QString& u, const QString& prev, const QString& prev2, const QString& siguiente,
                  bool vioSet, bool vioDatos, bool& vioPrincipal) const
    {
        if (u == u"ALTER" && k0 == u"ALTER" && siguiente == u"COLUMN")
            return true;
        if (u == u"ELSE" || u == u"END")
            return false;
        if (prev == u"ON" && (u == u"DELETE" || u == u"UPDATE"))
            return true;
        // Covers ON DELETE SET NULL in a foreign key: at SET, prev is DELETE and prev2 is ON.
        if (u == u"SET" && (prev == u"DELETE" || prev == u"UPDATE") && prev2 == u"ON")
            return true;
        if (u == u"SELECT") {
            if (prev == u"UNION" || prev == u"ALL" || prev == u"EXCEPT" || prev == u"INTERSECT")
                return true;
            // The first SELECT supplies the rows of the INSERT; after VALUES or a SELECT, another
            // one starts a new statement. INSERT INTO a VALUES (1) SELECT 2 is therefore cut
            // before SELECT.
            if (k0 == u"INSERT" && !vioDatos)
                return true;
            if ((k0 == u"CREATE" || k0 == u"ALTER") && prev == u"AS")
                return true;
            if (k0 == u"DECLARE" && prev == u"FOR")
                return true;
        }
        // The SELECTs inside the CTE parentheses never get here because FinSentencia jumps over
        // them. The flag lets just one outer verb be taken as the main one.
        if (k0 == u"WITH" && !vioPrincipal && (u == u"SELECT" || u == u"INSERT" || u == u"UPDATE" || u == u"DELETE")) {
            vioPrincipal = true;
            return true;
        }
        // An UPDATE owns a single SET. In UPDATE t SET a = 1 SET @x = 2, the second one begins
        // another statement.
        if (u == u"SET")
            return k0 == u"UPDATE" && !vioSet;
        // The next word separates the two uses: ALTER TABLE t DROP COLUMN c goes on, while a DROP
        // followed by TABLE or another listed object is a statement of its own.
        if (u == u"DROP") {
            static const QSet<QString> objetos = {"TABLE", "VIEW", "INDEX", "PROCEDURE", "PROC", "FUNCTION", "TRIGGER",
                                                  "SCHEMA", "DATABASE", "TYPE", "SYNONYM", "USER", "LOGIN", "ROLE"};
            return k0 == u"ALTER" && !objetos.contains(siguiente);
        }
        // IF belongs to the DROP when it comes straight after the object kind, as in DROP TABLE IF
        // EXISTS t. In DROP TABLE t IF ..., prev is the table name and the IF starts a new
        // instruction.
        if (u == u"IF") {
            static const QSet<QString> objetos = {"TABLE", "VIEW", "INDEX", "PROCEDURE", "PROC", "FUNCTION", "TRIGGER"};
            return k0 == u"DROP" && objetos.contains(prev);
        }
        if (u == u"EXEC" || u == u"EXECUTE")
            return (k0 == u"INSERT" && !vioDatos) || k0 == u"GRANT";
        // Keeps the paging clause OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY in its query instead of
        // reading FETCH as a cursor operation.
        if (u == u"FETCH")
            return prev == u"ROWS" || prev == u"ROW";
        return false;
    }

    // Fin (exclusivo) de la sentencia simple que empieza en `i`.
    int FinSentencia(int i) const
    {
        const QString k0 = t[i].tipo == TipoToken::Abre ? QStringLiteral("SELECT") : Mayus(t[i]);
        const int k1 = Sig(t, i + 1);
        const QString objeto = k1 < n ? Mayus(t[k1]) : QString();
        // The body has statements of its own, so neither semicolons nor starting words may cut it.
        if ((k0 == u"CREATE" || k0 == u"ALTER")
            && (objeto == u"PROCEDURE" || objeto == u"PROC" || objeto == u"FUNCTION" || objeto == u"TRIGGER")) {
            int j = i + 1;
            while (j < n && !EsGo(t, j))
                ++j;
            return j;
        }
        // The branches of a MERGE contain UPDATE, INSERT and DELETE, so words do not cut it; a
        // semicolon, GO or the end of the batch does.
        const bool hastaPuntoYComa = k0 == u"MERGE";
        bool vioSet = false, vioDatos = false, vioPrincipal = false;
        QString prev = k0, prev2;
        int casos = 0;
        // An opening parenthesis must be visited so that its close is found, whereas a first word
        // is already held in k0 and would otherwise cut the statement at its own start.
        for (int j = (t[i].tipo == TipoToken::Abre ? i : i + 1); j < n; ++j) {
            const Token& k = t[j];
            if (!EsSignificativo(k))
                continue;
            if (k.tipo == TipoToken::Abre) {
                // Without the closing parenthesis there is no reliable cut point, so the rest of
                // the batch goes into this statement.
                const int c = CierreOpcional(t, j);
                if (c < 0)
                    return n;
                j = c;
                prev2 = prev;
                prev = QStringLiteral(")");
                continue;
            }
            if (k.tipo == TipoToken::PuntoYComa || EsGo(t, j))
                return j;
            const QString u = Mayus(k);
            if (!hastaPuntoYComa) {
                if (u == u"CASE") {
                    ++casos;
                } else if (u == u"END") {
                    // An END with no CASE open closes the surrounding block and stays outside the
                    // statement. In SELECT CASE WHEN a = 1 THEN 2 END END, the first END lowers
                    // casos from 1 to 0 and the second one cuts.
                    if (casos == 0)
                        return j;
                    --casos;
                } else if (casos == 0 && InicioSentencia().contains(u)) {
                    const int x = Sig(t, j + 1);
                    if (!Continua(k0, u, prev, prev2, x < n ? Mayus(t[x]) : QString(), vioSet, vioDatos, vioPrincipal))
                        return j;
                }
            }
            // The flags change after Continua has been asked, so a word is judged by what came
            // before it and does not count itself.
            if (u == u"VALUES" || u == u"SELECT")
                vioDatos = true;
            if (u == u"SET")
                vioSet = true;
            prev2 = prev;
            prev = u.isEmpty() ? k.texto : u;
        }
        return n;
    }

    // Fin de la condición de un IF o de un WHILE.
    int FinCondicion(int i) const
    {
        int casos = 0;
        for (int j = i; j < n; ++j) {
            const Token& k = t[j];
            if (!EsSignificativo(k))
                continue;
            if (k.tipo == TipoToken::Abre) {
                const int c = CierreOpcional(t, j);
                if (c < 0)
                    return n;
                j = c;
                continue;
            }
            if (k.tipo == TipoToken::PuntoYComa || EsGo(t, j))
                return j;
            const QString u = Mayus(k);
            if (u == u"CASE")
                ++casos;
            else if (u == u"END" && casos > 0)
                --casos;
            else if (casos == 0 && InicioSentencia().contains(u))
                return j;
        }
        return n;
    }

    // Salta blancos y ";" (no GO) tras una rama.
    int TrasRama(int i) const
    {
        // GO is left in place so that an ELSE after it is not attached to an IF before it.
        for (;;) {
            i = Sig(t, i);
            if (i < n && t[i].tipo == TipoToken::PuntoYComa) {
                ++i;
                continue;
            }
            return i;
        }
    }

    // Fin de una instrucción completa (IF con sus ramas, bloque BEGIN ... END).
    int Extension(int i) const
    {
        if (i >= n)
            return n;
        const NivelAnidado nivel(profundidad);
        const QString u = t[i].tipo == TipoToken::Abre ? QString() : Mayus(t[i]);
        if (u == u"IF" || u == u"WHILE") {
            const int c = FinCondicion(Sig(t, i + 1));
            const int b = Sig(t, c);
            if (b >= n || t[b].tipo == TipoToken::PuntoYComa || EsGo(t, b))
                return b;
            const int f = Extension(b);
            const int e2 = TrasRama(f);
            // An ELSE IF chain is resolved by recursion: the second IF is the instruction of the
            // ELSE, so its end is the end of the whole chain. Without an ELSE, f is returned and
            // the separators after it stay outside.
            if (u == u"IF" && EnPalabra(t, e2, "ELSE"))
                return Extension(Sig(t, e2 + 1));
            return f;
        }
        if (u == u"BEGIN") {
            if (EsBeginTran(i))
                return FinBeginTran(i);
            int k = Sig(t, i + 1);
            if (EnPalabra(t, k, "TRY") || EnPalabra(t, k, "CATCH"))
                ++k;
            else
                k = i + 1;
            for (;;) {
                k = Separadores(k);
                if (k >= n)
                    return n;
                if (EsPalabra(t[k], "END")) {
                    const int x = Sig(t, k + 1);
                    if (EnPalabra(t, x, "TRY") || EnPalabra(t, x, "CATCH"))
                        return x + 1;
                    return k + 1;
                }
                const int f = Extension(k);
                // The index must grow on each turn, or the loop would not end.
                k = f > k ? f : k + 1;
            }
        }
        // A stray word takes up one token, which guarantees progress to the callers.
        if (u == u"ELSE" || u == u"END")
            return i + 1;
        const int f = FinSentencia(i);
        return f > i ? f : i + 1;
    }

    // Translates the tokens from i up to fin under the predicate and appends exactly one result. A
    // translation error stays in that result, so the statements after it are still processed.
    void Simple(int i, int fin, const QString& pred)
    {
        SentenciaTraducida s;
        // The start index left by Si is used once and then cleared, so it cannot affect a later
        // statement.
        s.original = Original(inicioOriginal >= 0 ? inicioOriginal : i, fin);
        inicioOriginal = -1;
        int b = fin - 1;
        while (b > i && !EsSignificativo(t[b]))
            --b;
        try {
            const Salida r = ts.Traducir(Rango(t, i, b + 1), pred);
            s.sql = r.sql.trimmed();
            s.clase = r.clase;
            s.cuentaFilas = r.cuentaFilas;
        } catch (const ErrorTraduccion& err) {
            s.error = err.mensaje;
            s.nativo = err.nativo;
            s.condicion = pred;
            s.cuentaFilas = false;
        }
        salida << s;
    }

    // Translates one instruction and moves i past it. The predicate is empty outside an IF;
    // inside, it is handed down until Simple gives it to the statement.
    void Instruccion(int& i, const QString& pred)
    {
        const NivelAnidado nivel(profundidad);
        const QString u = t[i].tipo == TipoToken::Abre ? QString() : Mayus(t[i]);
        if (u == u"IF") {
            Si(i, pred);
            return;
        }
        if (u == u"WHILE") {
            const int fin = Extension(i);
            Error(i, fin, QStringLiteral("La base embebida no admite WHILE."));
            i = fin;
            return;
        }
        if (u == u"BEGIN") {
            const int k = Sig(t, i + 1);
            if (EsBeginTran(i)) {
                const int fin = FinBeginTran(i);
                if (EnPalabra(t, k, "DISTRIBUTED"))
                    Error(i, fin, QStringLiteral("La base embebida no admite BEGIN DISTRIBUTED TRANSACTION."));
                else if (!pred.isEmpty())
                    Error(i, fin, QStringLiteral("La base embebida no admite BEGIN TRANSACTION dentro de un IF."));
                else {
                    SentenciaTraducida s;
                    s.original = Original(i, fin);
                    s.clase = SentenciaTraducida::Clase::IniciarTransaccion;
                    s.cuentaFilas = false;
                    salida << s;
                }
                i = fin;
                return;
            }
            if (EnPalabra(t, k, "TRY") || EnPalabra(t, k, "CATCH")) {
                int fin = Extension(i);
                // TRY and its CATCH are reported as one error. Otherwise the CATCH block would
                // come up as a separate instruction with an error of its own.
                const int otro = Sig(t, fin);
                if (EnPalabra(t, otro, "BEGIN") && EnPalabra(t, Sig(t, otro + 1), "CATCH"))
                    fin = Extension(otro);
                Error(i, fin, QStringLiteral("La base embebida no admite BEGIN TRY ... BEGIN CATCH."));
                i = fin;
                return;
            }
            if (k < n && (EsPalabra(t[k], "DIALOG") || EsPalabra(t[k], "CONVERSATION"))) {
                const int fin = FinSentencia(i);
                Error(i, fin, QStringLiteral("La base embebida no admite BEGIN %1.").arg(t[k].texto.toUpper()));
                i = fin;
                return;
            }
            // BEGIN and END produce no result themselves; each instruction between them receives
            // the same predicate.
            int j = i + 1;
            for (;;) {
                j = Separadores(j);
                if (j >= n) {
                    Error(i, n, QStringLiteral("Falta el END del bloque BEGIN."));
                    i = n;
                    return;
                }
                if (EsPalabra(t[j], "END")) {
                    i = j + 1;
                    return;
                }
                Instruccion(j, pred);
            }
        }
        if (u == u"ELSE" || u == u"END") {
            Error(i, i + 1, QStringLiteral("Sintaxis incorrecta cerca de la palabra clave '%1'.").arg(u));
            ++i;
            return;
        }
        const int fin = FinSentencia(i);
        Simple(i, fin > i ? fin : i + 1, pred);
        i = fin > i ? fin : i + 1;
    }

    // Tells the branches that may yield several statements from those that yield one. BEGIN TRAN
    // is a single statement despite its first word.
    bool EsBloque(int b) const
    {
        return EnPalabra(t, b, "IF") || (EnPalabra(t, b, "BEGIN") && !EsBeginTran(b));
    }

    // The limits are worked out before translating, so any failure can report the complete IF,
    // branches included, and move i to its end.
    void Si(int& i, const QString& pred)
    {
        const int inicio = i;
        const int c0 = Sig(t, i + 1);
        const int c1 = FinCondicion(c0);
        const int b = Sig(t, c1);
        const int fin = Extension(inicio);
        if (c0 >= c1 || Vacio(Rango(t, c0, c1))) {
            Error(inicio, fin, QStringLiteral("Sintaxis incorrecta cerca de la palabra clave 'IF'."));
            i = fin;
            return;
        }
        if (b >= n || t[b].tipo == TipoToken::PuntoYComa || EsGo(t, b)) {
            Error(inicio, fin, QStringLiteral("Falta la instrucción del IF."));
            i = std::max(fin, b);
            return;
        }
        QString condicion;
        try {
            // Traducir makes this check for statements, but Condicion does not, so the tokens of
            // the condition are examined here.
            for (int k = c0; k < c1; ++k)
                if (t[k].sinCerrar)
                    SintaxisCerca(t[k].texto);
            condicion = ts.Condicion(Rango(t, c0, c1));
        } catch (const ErrorTraduccion& err) {
            Error(inicio, fin, err.mensaje, err.nativo);
            i = fin;
            return;
        }
        const int finThen = Extension(b);
        const int e2 = TrasRama(finThen);
        const bool hayElse = EnPalabra(t, e2, "ELSE");
        // A single statement without ELSE can carry the condition in its own WHERE. Several
        // cannot: with IF NOT EXISTS (...) followed by two INSERTs in a block, the first could
        // make the condition false for the second.
        if (!hayElse && !EsBloque(b)) {
            int k = b;
            inicioOriginal = inicio;
            Instruccion(k, Y(pred, condicion));
            // A branch that ends in Error, such as a WHILE, does not go through Simple, so the
            // index is cleared here as well.
            inicioOriginal = -1;
            i = k;
            return;
        }
        // Un bloque o un ELSE: la condición se evalúa una vez y queda en la tabla de variables.
        const QString marca = QStringLiteral("#si%1").arg(++e.contadorSi);
        SentenciaTraducida s;
        s.original = Original(inicio, c1);
        // The outer predicate goes into the CASE, so the mark is 1 only if the outer and inner
        // conditions both hold. A NULL condition gives 0 and leads to the ELSE, as in SQL Server.
        s.sql = ts.InsertarVariable(marca, QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(Y(pred, condicion)));
        s.cuentaFilas = false;
        salida << s;
        const QString ref = RefVariable(marca);
        int k = b;
        Instruccion(k, ref + QStringLiteral(" = 1"));
        if (hayElse) {
            k = Sig(t, e2 + 1);
            if (k >= n) {
                Error(e2, n, QStringLiteral("Sintaxis incorrecta cerca de la palabra clave 'ELSE'."));
                i = n;
                return;
            }
            // The mark is also 0 when the outer IF was false, so the ELSE has to repeat pred. With
            // #si1 = 0 outside, #si2 is 0 inside too; without pred, the inner ELSE would run.
            Instruccion(k, Y(pred, ref + QStringLiteral(" = 0")));
        }
        i = k;
    }
};

} // namespace

} // namespace ado::sqlite::traduccion

namespace ado::sqlite {

QList<SentenciaTraducida> TraducirLote(const QString& textoSqlServer)
{
    return TraducirLote(textoSqlServer, OpcionesTraduccion());
}

QList<SentenciaTraducida> TraducirLote(const QString& textoSqlServer, const OpcionesTraduccion& opciones)
{
    // A new object for each call means that declared variables, the IF counter and the parameter
    // numbers start afresh.
    traduccion::Lote lote(textoSqlServer, opciones);
    return lote.Traducir();
}

// Accepts text that leaves one useful statement after the omitted ones are dropped: PRINT 'x'
// SELECT 1 returns the SELECT. An omitted statement with an error is kept so that its message is
// not lost.
SentenciaTraducida TraducirSentencia(const QString& textoSqlServer)
{
    const QList<SentenciaTraducida> lista = TraducirLote(textoSqlServer);
    QList<SentenciaTraducida> utiles;
    for (const SentenciaTraducida& s : lista)
        if (s.clase != SentenciaTraducida::Clase::Omitida || !s.error.isEmpty())
            utiles << s;
    if (utiles.size() == 1)
        return utiles.first();
    SentenciaTraducida r;
    r.original = textoSqlServer.trimmed();
    // Empty text, or text with nothing but PRINT, is not an error: it returns as omitted, with no
    // SQL and no row count.
    if (utiles.isEmpty()) {
        r.clase = SentenciaTraducida::Clase::Omitida;
        r.cuentaFilas = false;
        return r;
    }
    // With two or more statements none is chosen; the result has the message and the complete
    // original text.
    r.error = QStringLiteral("El texto tiene %1 sentencias; aquí se espera una sola.").arg(utiles.size());
    r.cuentaFilas = false;
    return r;
}

} // namespace ado::sqlite
