// Definiciones: CREATE TABLE / VIEW / INDEX, definiciones de columna, DROP y ALTER TABLE.
//
//  - CREATE TABLE: IDENTITY -> INTEGER PRIMARY KEY AUTOINCREMENT (y se quita la PRIMARY KEY
//    de tabla sobre esa columna), (max) -> text o blob, las columnas de texto sin COLLATE
//    llevan COLLATE NOCASE, DEFAULT de una función va entre paréntesis; se quitan CLUSTERED,
//    ON [PRIMARY], TEXTIMAGE_ON, WITH (...), ROWGUIDCOL, SPARSE. CREATE TABLE #t: TEMP.
//    CREATE VIEW (sin WITH SCHEMABINDING ni WITH CHECK OPTION); CREATE [UNIQUE] INDEX (sin
//    INCLUDE, WITH, ON). DROP TABLE/VIEW [IF EXISTS] a, b; DROP INDEX t.i / i ON t -> DROP INDEX i.
//  - ALTER TABLE t ADD c tipo [NULL|NOT NULL] [CONSTRAINT n] [DEFAULT x] [WITH VALUES] [, ...]:
//    un ADD COLUMN por columna; si admite nulos y tiene valor por omisión (sin WITH VALUES),
//    las filas que ya estaban quedan en Null, como en el servidor. ALTER TABLE t DROP COLUMN
//    a, b: uno por columna.
// No se traducen (vuelven con error): CREATE/ALTER/DROP de otros objetos (PROCEDURE,
// FUNCTION, TRIGGER, ALTER VIEW...); ALTER TABLE ... ALTER COLUMN, ADD CONSTRAINT, DROP
// CONSTRAINT; IDENTITY en ALTER TABLE o en una columna que no es la clave primaria; columnas
// calculadas y timestamp/rowversion; DDL dentro de un IF.
#include "platform/ado/sqlite/TraductorInterno.h"

#include "platform/ado/sqlite/FuncionesSQL.h"

namespace ado::sqlite::traduccion {

// Texto con los nombres compuestos normalizados (dbo., #temporal).
QString TraductorSentencias::TextoConNombres(const Tokens& t) const
{
    // Rebuilds the text token by token. Unlike a run through tr.Region, which CHECK and DEFAULT
    // use, only names and string prefixes change here; REFERENCES and FOREIGN KEY clauses come
    // through this path.
    QString r;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].tipo == TipoToken::Nombre || (t[i].tipo == TipoToken::Palabra && !EsReservada(t[i]))) {
            const NombreCompuesto n = LeerNombre(t, i);
            r += n.salida.join(u'.');
            // n.fin is the last token of the compound name, so the loop's ++i goes on just after
            // it. Without this the parts behind the first dot would be written twice.
            i = n.fin;
            continue;
        }
        // A string token that does not open with a quote carries a prefix, which SQLite does not
        // accept: N'abc' comes out as 'abc'.
        if (t[i].tipo == TipoToken::Texto && !t[i].texto.startsWith(u'\'')) {
            r += t[i].texto.mid(1);
            continue;
        }
        r += t[i].texto;
    }
    return r;
}

// Translates one column in a single left-to-right pass: name, type up to the first constraint
// word, then the constraints, each branch leaving i on the next significant token. The flags of
// the result tell CrearTabla about the identity column and Alter about nulls and defaults. With
// enAlter, the clauses that SQLite's ADD COLUMN cannot take are rejected.
TraductorSentencias::Columna TraductorSentencias::DefinicionColumna(const Tokens& t, bool enAlter)
{
    // Words that end a type or a DEFAULT expression. A new branch in the constraint loop below
    // needs its word here too, or the word would be swallowed as part of the type before it.
    static const QSet<QString> restricciones = {"IDENTITY", "NOT",       "NULL",  "DEFAULT",    "CONSTRAINT",
                                                "PRIMARY",  "UNIQUE",    "CHECK", "REFERENCES", "FOREIGN",
                                                "COLLATE",  "ROWGUIDCOL", "SPARSE", "WITH",     "CLUSTERED",
                                                "NONCLUSTERED", "FILESTREAM", "MASKED", "AS"};
    Columna c;
    const int a = Sig(t, 0);
    if (!EmpiezaNombre(t[a]))
        SintaxisCerca(t[a].texto);
    c.nombre = t[a].texto;
    int i = Sig(t, a + 1);
    if (EnPalabra(t, i, "AS"))
        NoAdmite(QStringLiteral("columnas calculadas"));
    // A parenthesis group is jumped over as a unit, so the type in "precio decimal(10, 2) NOT
    // NULL" runs up to NOT. When nothing significant is left, k ends at t.size() and the whole
    // rest is the type.
    const int finTipo = [&] {
        int k = i;
        while (k < t.size()) {
            if (t[k].tipo == TipoToken::Abre) {
                k = Sig(t, Cierre(t, k) + 1);
                continue;
            }
            if (t[k].tipo == TipoToken::Palabra && restricciones.contains(t[k].texto.toUpper()))
                break;
            k = Sig(t, k + 1);
        }
        return k;
    }();
    // A constraint word or the end straight after the name means that no type was given, and that
    // is a syntax error.
    if (finTipo == i)
        SintaxisCerca(c.nombre);
    QString tipo = TextoDeTipo(Rango(t, i, finTipo));
    const QString base = LeerTipoDeclarado(tipo).nombre;
    if (base == u"timestamp" || base == u"rowversion")
        NoAdmite(QStringLiteral("columnas timestamp/rowversion"));
    // varbinary(max) turns into blob and nvarchar(max) into text. This has to come before esTexto
    // is worked out, because the type family is taken from the rewritten type.
    if (tipo.contains(QLatin1String("(max)"), Qt::CaseInsensitive))
        tipo = base.contains(QLatin1String("binary")) ? QStringLiteral("blob") : QStringLiteral("text");
    const bool esTexto = FamiliaDeTipoSQL(tipo) == FamiliaTipoSQL::Texto;

    QStringList partes;
    QString nombreRestriccion;
    bool conCollate = false;
    // Writes a waiting CONSTRAINT name just before the clause it names and then forgets it, so a
    // name goes to one clause at most: "CONSTRAINT df DEFAULT 0" gives the pieces "CONSTRAINT df"
    // and "DEFAULT 0".
    auto agregar = [&](const QString& texto) {
        if (!nombreRestriccion.isEmpty()) {
            partes << nombreRestriccion;
            nombreRestriccion.clear();
        }
        partes << texto;
    };
    i = finTipo;
    while (i < t.size()) {
        const QString u = Mayus(t[i]);
        const int sig = Sig(t, i + 1);
        if (u == u"IDENTITY") {
            // SQLite ties AUTOINCREMENT to the primary key, and ADD COLUMN cannot add a primary
            // key to an existing table.
            if (enAlter)
                NoAdmite(QStringLiteral("IDENTITY en ALTER TABLE ... ADD"));
            c.identidad = true;
            i = sig;
            // Seed and increment, as in IDENTITY(1, 1), are skipped whole and do not reach the
            // output.
            if (i < t.size() && t[i].tipo == TipoToken::Abre)
                i = Sig(t, Cierre(t, i) + 1);
            // The key is written as fixed text for identity columns, so a waiting constraint name
            // has no clause to go with and must not pass to the next one.
            nombreRestriccion.clear();
        } else if (u == u"NOT" && EnPalabra(t, sig, "NULL")) {
            if (EnPalabra(t, Sig(t, sig + 1), "FOR"))
                NoAdmite(QStringLiteral("NOT FOR REPLICATION"));
            agregar(QStringLiteral("NOT NULL"));
            // Alter reads this to decide whether the existing rows have to be set back to Null.
            c.admiteNulos = false;
            i = Sig(t, sig + 1);
        } else if (u == u"NULL") {
            agregar(QStringLiteral("NULL"));
            i = sig;
        } else if (u == u"CONSTRAINT") {
            if (sig >= t.size() || !EmpiezaNombre(t[sig]))
                SintaxisCerca(t[i].texto);
            // Only kept here; the name is written when the next clause calls agregar.
            nombreRestriccion = QStringLiteral("CONSTRAINT ") + t[sig].texto;
            i = Sig(t, sig + 1);
        } else if (u == u"DEFAULT") {
            int fin = sig;
            while (fin < t.size()) {
                if (t[fin].tipo == TipoToken::Abre) {
                    fin = Sig(t, Cierre(t, fin) + 1);
                    continue;
                }
                // NULL belongs to the expression only as its first token. "DEFAULT NULL" keeps it,
                // while in "DEFAULT 0 NULL" the expression is 0 and the NULL is left for the main
                // loop.
                if (t[fin].tipo == TipoToken::Palabra && restricciones.contains(t[fin].texto.toUpper())
                    && !EsPalabra(t[fin], "NULL"))
                    break;
                if (EsPalabra(t[fin], "NULL") && fin != sig)
                    break;
                fin = Sig(t, fin + 1);
            }
            const Tokens expr = Recortar(Rango(t, sig, fin));
            if (expr.isEmpty())
                SintaxisCerca(t[i].texto);
            const Resultado r = tr.Region(expr, nullptr);
            // SQLite wants parentheses around a default that is more than a literal. A single
            // token or an expression enclosed as a whole, like ((0)), stays as it is. (1)+(2) also
            // starts with a parenthesis, but that one closes before the last token, so the
            // expression gets wrapped.
            const bool literal = expr.size() == 1 || (expr[0].tipo == TipoToken::Abre && Cierre(expr, 0) == expr.size() - 1);
            agregar(QStringLiteral("DEFAULT ") + (literal ? r.texto : u'(' + r.texto + u')'));
            c.conDefault = true;
            i = fin;
        } else if (u == u"PRIMARY" && EnPalabra(t, sig, "KEY")) {
            if (enAlter)
                NoAdmite(QStringLiteral("PRIMARY KEY en ALTER TABLE ... ADD"));
            c.clavePrimaria = true;
            i = Sig(t, sig + 1);
            // Index kind and sort direction are skipped for a key declared on the column.
            while (EnPalabra(t, i, "CLUSTERED") || EnPalabra(t, i, "NONCLUSTERED") || EnPalabra(t, i, "ASC")
                   || EnPalabra(t, i, "DESC"))
                i = Sig(t, i + 1);
            // After IDENTITY the key is already part of the fixed column text, and a second
            // PRIMARY KEY would make SQLite reject the table. The name waiting for it is dropped
            // as well.
            if (!c.identidad)
                agregar(QStringLiteral("PRIMARY KEY"));
            else
                nombreRestriccion.clear();
        } else if (u == u"UNIQUE") {
            if (enAlter)
                NoAdmite(QStringLiteral("UNIQUE en ALTER TABLE ... ADD"));
            agregar(QStringLiteral("UNIQUE"));
            i = sig;
            while (EnPalabra(t, i, "CLUSTERED") || EnPalabra(t, i, "NONCLUSTERED"))
                i = Sig(t, i + 1);
        } else if (u == u"CHECK") {
            if (sig >= t.size() || t[sig].tipo != TipoToken::Abre)
                SintaxisCerca(t[i].texto);
            const int c2 = Cierre(t, sig);
            // Only the inside of the parentheses is translated; the outer pair is written again
            // here.
            agregar(QStringLiteral("CHECK (") + tr.Region(Rango(t, sig + 1, c2), nullptr).texto.trimmed() + u')');
            i = Sig(t, c2 + 1);
        } else if (u == u"REFERENCES" || u == u"FOREIGN") {
            int k = i;
            if (u == u"FOREIGN") {
                if (!EnPalabra(t, sig, "KEY"))
                    SintaxisCerca(t[i].texto);
                // A column constraint in SQLite starts at REFERENCES, so the optional FOREIGN KEY
                // in front is left out by copying from k instead of i.
                k = Sig(t, sig + 1);
            }
            if (!EnPalabra(t, k, "REFERENCES"))
                SintaxisCerca(t[i].texto);
            int fin = Sig(t, k + 1);
            // NOT and NULL do not end the clause, so "ON DELETE SET NULL" is copied in one piece.
            // A NOT NULL that directly follows the reference is copied along with it.
            while (fin < t.size() && !(t[fin].tipo == TipoToken::Palabra && restricciones.contains(t[fin].texto.toUpper())
                                       && !EsPalabra(t[fin], "NULL") && !EsPalabra(t[fin], "NOT")))
                fin = t[fin].tipo == TipoToken::Abre ? Sig(t, Cierre(t, fin) + 1) : Sig(t, fin + 1);
            agregar(TextoConNombres(Recortar(Rango(t, k, fin))));
            i = fin;
        } else if (u == u"COLLATE") {
            if (sig >= t.size())
                SintaxisFinal();
            const QString nombre = NombreSinDelimitar(t[sig]).toUpper();
            // SQLite has no SQL Server collations, so the name is reduced to whether it tells case
            // apart: Latin1_General_CS_AS gives BINARY and Modern_Spanish_CI_AS gives NOCASE.
            // Accent rules are lost.
            agregar(QStringLiteral("COLLATE ")
                    + (nombre.contains(QLatin1String("_CS")) || nombre.contains(QLatin1String("_BIN")) || nombre == u"BINARY"
                           ? QStringLiteral("BINARY")
                           : QStringLiteral("NOCASE")));
            // An explicit collation, even one mapped to BINARY, stops the NOCASE that text columns
            // get by default.
            conCollate = true;
            i = Sig(t, sig + 1);
        } else if (u == u"ROWGUIDCOL" || u == u"SPARSE") {
            i = sig;
        } else if (u == u"WITH" && EnPalabra(t, sig, "VALUES")) {
            // WITH VALUES is not written out; it only tells Alter to leave the default in the
            // existing rows.
            c.conValores = true;
            i = Sig(t, sig + 1);
        } else {
            SintaxisCerca(t[i].texto);
        }
    }
    if (c.identidad) {
        // The declared type is discarded because AUTOINCREMENT requires exactly INTEGER PRIMARY
        // KEY. The column becomes the primary key even if the source declares none.
        c.texto = c.nombre + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        c.clavePrimaria = true;
    } else {
        c.texto = c.nombre + u' ' + tipo;
    }
    // The collation goes between the type and the constraints: "nota nvarchar(max) NOT NULL"
    // becomes "nota text COLLATE NOCASE NOT NULL". NOCASE folds ASCII letters only, so Ñ and ñ
    // remain different.
    if (esTexto && !conCollate && !c.identidad)
        c.texto += QStringLiteral(" COLLATE NOCASE");
    if (!partes.isEmpty())
        c.texto += u' ' + partes.join(u' ');
    return c;
}

// Chooses the translator from the word after CREATE and passes on the position of TABLE, VIEW or
// INDEX. Words allowed before INDEX are consumed first, and of these only UNIQUE affects the
// output.
Salida TraductorSentencias::Create(const Tokens& t)
{
    const int s = Sig(t, 0);
    int k = Sig(t, s + 1);
    if (k >= t.size())
        SintaxisFinal();
    const QString u = Mayus(t[k]);
    if (u == u"TABLE")
        return CrearTabla(t, k);
    if (u == u"VIEW")
        return CrearVista(t, k);
    int i = k;
    bool unico = false;
    while (EnPalabra(t, i, "UNIQUE") || EnPalabra(t, i, "CLUSTERED") || EnPalabra(t, i, "NONCLUSTERED")) {
        unico = unico || EsPalabra(t[i], "UNIQUE");
        i = Sig(t, i + 1);
    }
    if (EnPalabra(t, i, "INDEX"))
        return CrearIndice(t, i, unico);
    // Reports the word at k, not the one at i, so the message names what follows CREATE. No return
    // comes after it: the call itself has to leave the method.
    NoAdmite(QStringLiteral("CREATE %1").arg(k < t.size() ? t[k].texto.toUpper() : QString()));
}

// CREATE TABLE desde la palabra TABLE (`k`).
Salida TraductorSentencias::CrearTabla(const Tokens& t, int k)
{
    const int n = Sig(t, k + 1);
    if (n >= t.size() || !EmpiezaNombre(t[n]))
        SintaxisCerca(t[k].texto);
    const NombreCompuesto nombre = LeerNombre(t, n);
    const QString tabla = nombre.salida.join(u'.');
    // Looks at the clean name, since the output name is normalised and cannot be relied on to keep
    // the # that marks a temporary table.
    const bool temporal = nombre.limpios.last().startsWith(u'#');
    const int abre = Sig(t, nombre.fin + 1);
    if (abre >= t.size() || t[abre].tipo != TipoToken::Abre)
        SintaxisCerca(nombre.limpios.last());
    const int cierra = Cierre(t, abre);
    // Tras la lista: ON [PRIMARY], TEXTIMAGE_ON [PRIMARY], WITH (...): sin efecto aquí.
    for (int r = Sig(t, cierra + 1); r < t.size(); r = Sig(t, r + 1)) {
        // r is left on the single token after ON, and the loop steps past it. For WITH it is left
        // on the closing parenthesis in the same way. Anything else after the column list is a
        // syntax error.
        if (EsPalabra(t[r], "ON") || EsPalabra(t[r], "TEXTIMAGE_ON") || EsPalabra(t[r], "FILESTREAM_ON")) {
            r = Sig(t, r + 1);
            continue;
        }
        if (EsPalabra(t[r], "WITH") && Sig(t, r + 1) < t.size() && t[Sig(t, r + 1)].tipo == TipoToken::Abre) {
            r = Cierre(t, Sig(t, r + 1));
            continue;
        }
        SintaxisCerca(t[r].texto);
    }
    QStringList items;
    QString identidad;
    // Table keys are held back until all items have been read, because the identity column may be
    // declared after the PRIMARY KEY that names it.
    QList<QPair<QStringList, QString>> claves; // columnas de PRIMARY KEY de tabla y su texto
    for (const Tokens& item : PartirEnComas(Rango(t, abre + 1, cierra))) {
        const int a = Sig(item, 0);
        const QString v = Mayus(item[a]);
        // An item that starts with one of these words is a table constraint; the rest are column
        // definitions.
        if (v == u"CONSTRAINT" || v == u"PRIMARY" || v == u"UNIQUE" || v == u"FOREIGN" || v == u"CHECK"
            || v == u"INDEX") {
            if (v == u"INDEX")
                NoAdmite(QStringLiteral("INDEX dentro de CREATE TABLE"));
            int b = a;
            QString nombreRestriccion;
            if (v == u"CONSTRAINT") {
                const int nr = Sig(item, a + 1);
                if (nr >= item.size())
                    SintaxisFinal();
                nombreRestriccion = QStringLiteral("CONSTRAINT ") + item[nr].texto + u' ';
                // b is the word that says what the constraint is, with or without a name in front,
                // so both forms share the code below.
                b = Sig(item, nr + 1);
            }
            if (b >= item.size())
                SintaxisFinal();
            const QString w = Mayus(item[b]);
            if (w == u"PRIMARY" || w == u"UNIQUE") {
                int c = Sig(item, b + 1);
                if (w == u"PRIMARY") {
                    if (!EnPalabra(item, c, "KEY"))
                        SintaxisCerca(item[b].texto);
                    c = Sig(item, c + 1);
                }
                while (EnPalabra(item, c, "CLUSTERED") || EnPalabra(item, c, "NONCLUSTERED"))
                    c = Sig(item, c + 1);
                if (c >= item.size() || item[c].tipo != TipoToken::Abre)
                    SintaxisCerca(item[b].texto);
                const int fc = Cierre(item, c);
                QStringList cols;
                QStringList colsTexto;
                for (const Tokens& col : PartirEnComas(Rango(item, c + 1, fc))) {
                    const Tokens rc = Recortar(col);
                    // Two forms of each key column: the bare lower-case name, to compare with the
                    // identity column, and the full text with any ASC or DESC, to write out.
                    cols << NombreSinDelimitar(rc[0]).toLower();
                    colsTexto << TextoDeTokens(rc);
                }
                for (int r = Sig(item, fc + 1); r < item.size(); r = Sig(item, r + 1)) {
                    if (EsPalabra(item[r], "ON")) {
                        r = Sig(item, r + 1);
                        continue;
                    }
                    if (EsPalabra(item[r], "WITH") && Sig(item, r + 1) < item.size()
                        && item[Sig(item, r + 1)].tipo == TipoToken::Abre) {
                        r = Cierre(item, Sig(item, r + 1));
                        continue;
                    }
                    SintaxisCerca(item[r].texto);
                }
                const QString texto = nombreRestriccion + (w == u"PRIMARY" ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE"))
                    + QStringLiteral(" (") + colsTexto.join(QStringLiteral(", ")) + u')';
                if (w == u"PRIMARY")
                    claves << qMakePair(cols, texto);
                else
                    items << texto;
                continue;
            }
            if (w == u"FOREIGN" || w == u"CHECK") {
                if (w == u"CHECK") {
                    const int c = Sig(item, b + 1);
                    if (c >= item.size() || item[c].tipo != TipoToken::Abre)
                        SintaxisCerca(item[b].texto);
                    const int fc = Cierre(item, c);
                    // A CHECK holds an expression and goes through the expression translator,
                    // while a FOREIGN KEY holds only names and keywords, for which normalising the
                    // names is enough.
                    items << nombreRestriccion + QStringLiteral("CHECK (")
                            + tr.Region(Rango(item, c + 1, fc), nullptr).texto.trimmed() + u')';
                } else {
                    items << nombreRestriccion + TextoConNombres(Recortar(Rango(item, b, item.size())));
                }
                continue;
            }
            SintaxisCerca(item[b].texto);
        }
        const Columna c = DefinicionColumna(item, false);
        if (c.identidad) {
            if (!identidad.isEmpty())
                Fallar(QStringLiteral("Solo se permite una columna de identidad por tabla."));
            // Stored in the same form as the key columns, without delimiters and in lower case, so
            // that [Id] and ID match.
            identidad = NombreSinDelimitar(Recortar(item)[0]).toLower();
        }
        items << c.texto;
    }
    // With "Id int IDENTITY, PRIMARY KEY (Id)" the list is {id}, equal to identidad, and the
    // constraint is dropped because the column text already holds the key. PRIMARY KEY (Id, Otro)
    // differs and is rejected, as AUTOINCREMENT allows no other key. Without an identity column
    // the key is appended after the other items.
    for (const auto& [cols, texto] : claves) {
        if (!identidad.isEmpty()) {
            if (cols == QStringList{identidad})
                continue;
            NoAdmite(QStringLiteral("IDENTITY en una columna que no es la clave primaria"));
        }
        items << texto;
    }
    return {QStringLiteral("CREATE %1TABLE %2 (%3)").arg(temporal ? QStringLiteral("TEMP ") : QString(), tabla,
                                                         items.join(QStringLiteral(", ")))};
}

// CREATE VIEW desde la palabra VIEW (`k`).
Salida TraductorSentencias::CrearVista(const Tokens& t, int k)
{
    const int n = Sig(t, k + 1);
    if (n >= t.size() || !EmpiezaNombre(t[n]))
        SintaxisCerca(t[k].texto);
    const NombreCompuesto nombre = LeerNombre(t, n);
    QString salida = QStringLiteral("CREATE VIEW ") + nombre.salida.join(u'.');
    int i = Sig(t, nombre.fin + 1);
    if (i < t.size() && t[i].tipo == TipoToken::Abre) {
        const int c = Cierre(t, i);
        // The optional list of view column names is copied together with its parentheses.
        salida += u' ' + TextoDeTokens(Rango(t, i, c + 1));
        i = Sig(t, c + 1);
    }
    if (EnPalabra(t, i, "WITH")) {
        // WITH SCHEMABINDING / ENCRYPTION / VIEW_METADATA
        i = Sig(t, i + 1);
        // Everything between WITH and AS is dropped, whatever options are listed there.
        while (i < t.size() && !EsPalabra(t[i], "AS"))
            i = Sig(t, i + 1);
    }
    if (!EnPalabra(t, i, "AS"))
        SintaxisCerca(nombre.limpios.last());
    Tokens consulta = Rango(t, i + 1, t.size());
    // Positions of the significant tokens, so that blanks or comments between the closing words do
    // not hide them from the test below.
    QList<int> sig;
    for (int x = 0; x < consulta.size(); ++x)
        if (EsSignificativo(consulta[x]))
            sig << x;
    const int m = int(sig.size());
    // Only the last three significant tokens are tested, so a WITH elsewhere in the query is not
    // touched. The cut is made at the position of WITH in consulta, which is why sig stores
    // indexes.
    if (m >= 3 && EsPalabra(consulta[sig[m - 3]], "WITH") && EsPalabra(consulta[sig[m - 2]], "CHECK")
        && EsPalabra(consulta[sig[m - 1]], "OPTION"))
        consulta = Rango(consulta, 0, sig[m - 3]);
    return {salida + QStringLiteral(" AS ") + tr.Consulta(consulta, nullptr).trimmed()};
}

// CREATE [UNIQUE] INDEX desde la palabra INDEX (`i`).
Salida TraductorSentencias::CrearIndice(const Tokens& t, int i, bool unico)
{
    const int n = Sig(t, i + 1);
    const int on = Sig(t, n + 1);
    if (n >= t.size() || !EmpiezaNombre(t[n]) || !EnPalabra(t, on, "ON"))
        SintaxisCerca(t[i].texto);
    const int tn = Sig(t, on + 1);
    if (tn >= t.size() || !EmpiezaNombre(t[tn]))
        SintaxisCerca(t[on].texto);
    const NombreCompuesto tabla = LeerNombre(t, tn);
    const int abre = Sig(t, tabla.fin + 1);
    if (abre >= t.size() || t[abre].tipo != TipoToken::Abre)
        SintaxisCerca(tabla.limpios.last());
    const int cierra = Cierre(t, abre);
    // The column list is copied as written, with its parentheses and sort directions.
    QString salida = QStringLiteral("CREATE %1INDEX %2 ON %3 %4")
                         .arg(unico ? QStringLiteral("UNIQUE ") : QString(), t[n].texto, tabla.salida.join(u'.'),
                              TextoDeTokens(Rango(t, abre, cierra + 1)));
    for (int r = Sig(t, cierra + 1); r < t.size(); r = Sig(t, r + 1)) {
        const int g = Sig(t, r + 1);
        // INCLUDE columns only spare the server a lookup in the table, so leaving them out changes
        // no query result.
        if ((EsPalabra(t[r], "INCLUDE") || EsPalabra(t[r], "WITH")) && g < t.size() && t[g].tipo == TipoToken::Abre) {
            r = Cierre(t, g);
            continue;
        }
        if (EsPalabra(t[r], "ON")) {
            r = g;
            continue;
        }
        if (EsPalabra(t[r], "WHERE")) {
            // The filter runs up to a later WITH or ON, which belong to the index and not to the
            // condition. It is translated with the indexed table as the only one in scope.
            int fin = BuscarNivel0(t, r + 1, [&](int x) { return EsPalabra(t[x], "WITH") || EsPalabra(t[x], "ON"); });
            Ambito amb;
            amb.tablas << TablaAmbito{tabla.limpios.last(), QString()};
            salida += QStringLiteral(" WHERE ") + tr.Region(Rango(t, r + 1, fin), &amb).texto.trimmed();
            // The loop moves on from r + 1, so stopping one before fin makes it examine the WITH
            // or ON found there.
            r = fin - 1;
            continue;
        }
        SintaxisCerca(t[r].texto);
    }
    return {salida};
}

// Writes one DROP per listed object, since SQLite takes a single name in each: "DROP TABLE IF
// EXISTS a, b" gives "DROP TABLE IF EXISTS a; DROP TABLE IF EXISTS b". IF EXISTS is read once and
// repeated in every statement.
Salida TraductorSentencias::Drop(const Tokens& t)
{
    const int s = Sig(t, 0);
    const int k = Sig(t, s + 1);
    if (k >= t.size())
        SintaxisFinal();
    const QString u = Mayus(t[k]);
    if (u != u"TABLE" && u != u"VIEW" && u != u"INDEX")
        NoAdmite(QStringLiteral("DROP %1").arg(t[k].texto.toUpper()));
    int i = Sig(t, k + 1);
    QString siExiste;
    if (EnPalabra(t, i, "IF") && EnPalabra(t, Sig(t, i + 1), "EXISTS")) {
        siExiste = QStringLiteral("IF EXISTS ");
        i = Sig(t, Sig(t, i + 1) + 1);
    }
    QStringList sql;
    for (const Tokens& item : PartirEnComas(Rango(t, i, t.size()))) {
        const Tokens r = Recortar(item);
        if (r.isEmpty() || !EmpiezaNombre(r[0]))
            SintaxisCerca(TextoDeTokens(item));
        const NombreCompuesto nombre = LeerNombre(r, 0);
        int resto = Sig(r, nombre.fin + 1);
        QString objeto = nombre.salida.join(u'.');
        if (u == u"INDEX") {
            // In t.i the index is the last part, and the table is dropped because SQLite finds an
            // index by its own name.
            objeto = nombre.salida.last();
            if (EnPalabra(r, resto, "ON")) {
                const int tn = Sig(r, resto + 1);
                if (tn >= r.size() || !EmpiezaNombre(r[tn]))
                    SintaxisCerca(r[resto].texto);
                // The table after ON is read only to check the syntax and to find where the item
                // ends. An index given with neither ON nor a table prefix is a syntax error.
                resto = Sig(r, LeerNombre(r, tn).fin + 1);
            } else if (nombre.salida.size() < 2) {
                SintaxisCerca(objeto);
            }
        }
        // Tokens left over after the name make the statement fail instead of being ignored.
        if (resto < r.size())
            SintaxisCerca(r[resto].texto);
        sql << QStringLiteral("DROP %1 %2%3").arg(u, siExiste, objeto);
    }
    if (sql.isEmpty())
        SintaxisFinal();
    return {sql.join(QStringLiteral("; "))};
}

// Turns one ALTER TABLE into a list of SQLite statements, because there each one can add or drop a
// single column. DefinicionColumna supplies the column text and the flags for ADD.
Salida TraductorSentencias::Alter(const Tokens& t)
{
    const int s = Sig(t, 0);
    const int k = Sig(t, s + 1);
    if (!EnPalabra(t, k, "TABLE"))
        NoAdmite(QStringLiteral("ALTER %1").arg(k < t.size() ? t[k].texto.toUpper() : QString()));
    const int n = Sig(t, k + 1);
    if (n >= t.size() || !EmpiezaNombre(t[n]))
        SintaxisCerca(t[k].texto);
    const NombreCompuesto nombre = LeerNombre(t, n);
    const QString tabla = nombre.salida.join(u'.');
    int i = Sig(t, nombre.fin + 1);
    // WITH CHECK and WITH NOCHECK have no SQLite counterpart and are skipped before the action is
    // read.
    if (EnPalabra(t, i, "WITH") && (EnPalabra(t, Sig(t, i + 1), "CHECK") || EnPalabra(t, Sig(t, i + 1), "NOCHECK")))
        i = Sig(t, Sig(t, i + 1) + 1);
    if (i >= t.size())
        SintaxisFinal();
    const QString accion = Mayus(t[i]);
    QStringList sql;
    if (accion == u"ADD") {
        int desde = i + 1;
        // Accepts ADD COLUMN as well as the plain ADD of SQL Server.
        if (EnPalabra(t, Sig(t, desde), "COLUMN"))
            desde = Sig(t, desde) + 1;
        for (const Tokens& item : PartirEnComas(Rango(t, desde, t.size()))) {
            const int a = Sig(item, 0);
            const QString v = Mayus(item[a]);
            // Table constraints are caught before DefinicionColumna, which would otherwise take
            // the keyword for a column name.
            if (v == u"CONSTRAINT" || v == u"PRIMARY" || v == u"UNIQUE" || v == u"FOREIGN" || v == u"CHECK"
                || v == u"INDEX")
                NoAdmite(QStringLiteral("ALTER TABLE ... ADD %1").arg(v));
            const Columna c = DefinicionColumna(item, true);
            // Both values go in one arg call, so a %1 inside a default string is not replaced.
            // "ADD c int DEFAULT 5" also needs the UPDATE below, whereas NOT NULL or WITH VALUES
            // leaves ADD COLUMN alone. The UPDATE has no WHERE, so it is only right immediately
            // after its ADD COLUMN, before new rows come in.
            sql << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(tabla, c.texto);
            // SQL Server deja en Null las filas que ya estaban si la columna admite nulos
            // (salvo WITH VALUES); SQLite les daría el valor por omisión.
            if (c.conDefault && c.admiteNulos && !c.conValores)
                sql << QStringLiteral("UPDATE %1 SET %2 = NULL").arg(tabla, c.nombre);
        }
    } else if (accion == u"DROP") {
        const int c = Sig(t, i + 1);
        if (!EnPalabra(t, c, "COLUMN"))
            NoAdmite(QStringLiteral("ALTER TABLE ... DROP %1").arg(c < t.size() ? t[c].texto.toUpper() : QString()));
        int desde = c + 1;
        // SQLite has no IF EXISTS for columns, so the clause is rejected, not dropped: without it
        // a missing column would raise an error that the source meant to avoid.
        if (EnPalabra(t, Sig(t, desde), "IF") && EnPalabra(t, Sig(t, Sig(t, desde) + 1), "EXISTS"))
            NoAdmite(QStringLiteral("ALTER TABLE ... DROP COLUMN IF EXISTS"));
        for (const Tokens& item : PartirEnComas(Rango(t, desde, t.size()))) {
            const Tokens r = Recortar(item);
            // Each item must be exactly one token, so a qualified name or extra words after the
            // column are refused.
            if (r.size() != 1 || !EmpiezaNombre(r[0]))
                SintaxisCerca(TextoDeTokens(item).trimmed());
            sql << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(tabla, r[0].texto);
        }
    } else if (accion == u"ALTER") {
        NoAdmite(QStringLiteral("ALTER TABLE ... ALTER COLUMN"));
    } else {
        NoAdmite(QStringLiteral("ALTER TABLE ... %1").arg(accion.isEmpty() ? t[i].texto : accion));
    }
    // The joined statements have to run in this order, since each UPDATE needs the column added
    // just before it.
    return {sql.join(QStringLiteral("; ")), SentenciaTraducida::Clase::Normal, false};
}

} // namespace ado::sqlite::traduccion
