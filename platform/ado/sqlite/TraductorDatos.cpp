// Sentencias de datos: consultas (SELECT, también las de INSERT ... SELECT, de las
// subconsultas y de WITH), INSERT, UPDATE, DELETE, DECLARE y SET.
//
//  - SELECT [ALL|DISTINCT] TOP n | TOP (expr) ... -> ... LIMIT n al final de ese SELECT,
//    también en subconsultas y en WITH; TOP 100 PERCENT se quita. En una UNION, un
//    miembro con TOP que no es el último va como SELECT * FROM (... LIMIT n).
//  - SELECT alias = expr y SELECT 'alias' = expr -> SELECT expr AS alias.
//  - DELETE [FROM] t [WHERE] -> DELETE FROM t; INSERT [INTO] t [(cols)] VALUES (...)[, (...)] |
//    SELECT | DEFAULT VALUES -> INSERT INTO; UPDATE t SET [alias.]col = x, col += x ->
//    col = col + (x); UPDATE ... FROM otras tablas; TRUNCATE TABLE t -> DELETE FROM t.
//    Con tipoColumna, un literal de texto en una columna de fecha (lista de columnas dada)
//    se guarda en ISO; '' da 1900-01-01; un texto que no es fecha es un error.
//    En una columna de texto de largo declarado (tipoColumna), un valor que puede no caber va
//    en TSQL_LARGO(valor, n): falla como el servidor (8152) en vez de guardarse entero; lo que
//    sobra si son solo blancos finales se corta. Un literal que cabe, o NULL, queda igual.
//    INSERT t (cols) SELECT ...: WITH tsql_valores(c1, ...) AS (SELECT ...) SELECT
//    TSQL_LARGO(c1, n), ... FROM tsql_valores. Sin lista de columnas no se comprueba el largo.
//  - SELECT ... INTO t FROM ... -> CREATE [TEMP] TABLE t AS SELECT ... (la tabla nueva no
//    guarda NOCASE: sus textos comparan distinguiendo mayúsculas).
//  - DECLARE @v [AS] tipo [= valor] [, ...], SET @v = expr (también +=, -=, ...) y
//    SELECT @v = expr [, @w = ...] [FROM ...]: filas de la tabla temporal variables_tsql
//    (nombre sin @ en minúsculas, valor convertido al tipo declarado); cada uso de @v lee
//    esa fila con una subconsulta. Sin filas, SELECT @v = ... deja el valor; con varias,
//    toma una de ellas. Una variable no declarada antes en el lote es un error.
//  - SET NOCOUNT, ANSI_*, ARITHABORT, ARITHIGNORE, CONCAT_NULL_YIELDS_NULL, QUOTED_IDENTIFIER,
//    NUMERIC_ROUNDABORT, XACT_ABORT, LOCK_TIMEOUT, DEADLOCK_PRIORITY, TEXTSIZE, IDENTITY_INSERT,
//    CURSOR_CLOSE_ON_COMMIT, TRANSACTION ISOLATION LEVEL, STATISTICS, DATEFORMAT, DATEFIRST,
//    LANGUAGE, ROWCOUNT 0, IMPLICIT_TRANSACTIONS/FMTONLY/NOEXEC/PARSEONLY/SHOWPLAN... OFF,
//    y PRINT: Omitida. DATEFORMAT, DATEFIRST y LANGUAGE valen para lo que sigue del lote.
// No se traducen (vuelven con error): TOP n PERCENT (salvo 100), WITH TIES y TOP en el último
// SELECT de una UNION; INSERT/UPDATE/DELETE TOP; OUTPUT; UPDATE ... FROM que nombra la tabla
// de destino; DELETE con un segundo FROM; WITH ... INSERT/UPDATE/DELETE; FOR XML/BROWSE;
// variables TABLE y cursores; SET ROWCOUNT n, SET IMPLICIT_TRANSACTIONS/FMTONLY/NOEXEC/
// PARSEONLY/SHOWPLAN... ON y otras opciones SET; SELECT @v = @v + ... FROM (acumular filas);
// SELECT que asigna variables y también devuelve columnas; SELECT ... INTO dentro de un IF.
#include "platform/ado/sqlite/TraductorInterno.h"

#include "platform/ado/sqlite/FuncionesSQL.h"

namespace ado::sqlite::traduccion {

// ---------------------------------------------------------------- consultas

Ambito Traductor::AmbitoDeFrom(const Tokens& t, int desde, int hasta, const Ambito* padre) const
{
    Ambito amb;
    amb.padre = padre;
    bool esperaTabla = true, esperaAlias = false;
    QString tabla;
    for (int i = desde; i < hasta; ++i) {
        const Token& k = t[i];
        if (!EsSignificativo(k))
            continue;
        if (esperaTabla) {
            if (k.tipo == TipoToken::Abre) {
                i = Cierre(t, i);
                tabla.clear();
                esperaTabla = false;
                esperaAlias = true;
                continue;
            }
            if (EmpiezaNombre(k)) {
                const NombreCompuesto n = LeerNombre(t, i);
                tabla = n.limpios.last();
                i = n.fin;
                esperaTabla = false;
                esperaAlias = true;
                continue;
            }
        } else if (esperaAlias) {
            if (EsPalabra(k, "AS"))
                continue;
            if (k.tipo == TipoToken::Abre) {
                i = Cierre(t, i);
                continue;
            }
            esperaAlias = false;
            if (EmpiezaNombre(k)) {
                amb.tablas << TablaAmbito{tabla, NombreSinDelimitar(k)};
                continue;
            }
            amb.tablas << TablaAmbito{tabla, QString()};
        }
        if (k.tipo == TipoToken::Abre) {
            i = Cierre(t, i);
            continue;
        }
        if (k.tipo == TipoToken::Coma || EsPalabra(k, "JOIN"))
            esperaTabla = true;
    }
    if (esperaAlias)
        amb.tablas << TablaAmbito{tabla, QString()};
    return amb;
}

QString Traductor::Consulta(const Tokens& t, const Ambito* padre, OpcionesConsulta* oc)
{
    const NivelAnidado nivel(e.profundidad);
    const int s = Sig(t, 0);
    if (s >= t.size())
        SintaxisFinal();
    if (EsPalabra(t[s], "WITH")) {
        // Expresiones de tabla comunes: WITH x [(cols)] AS (consulta) [, ...] consulta
        QString salida = Texto(t, 0, s + 1);
        int i = s + 1;
        for (;;) {
            const int n = Sig(t, i);
            if (n >= t.size() || !EmpiezaNombre(t[n]))
                SintaxisCerca(t[s].texto);
            int as = Sig(t, n + 1);
            if (as < t.size() && t[as].tipo == TipoToken::Abre)
                as = Sig(t, Cierre(t, as) + 1);
            if (!EnPalabra(t, as, "AS"))
                SintaxisCerca(t[n].texto);
            const int abre = Sig(t, as + 1);
            if (abre >= t.size() || t[abre].tipo != TipoToken::Abre)
                SintaxisCerca(t[as].texto);
            const int cierra = Cierre(t, abre);
            salida += Texto(t, i, abre + 1) + Consulta(Rango(t, abre + 1, cierra), padre) + t[cierra].texto;
            i = cierra + 1;
            const int c = Sig(t, i);
            if (c < t.size() && t[c].tipo == TipoToken::Coma) {
                salida += Texto(t, i, c + 1);
                i = c + 1;
                continue;
            }
            break;
        }
        const int principal = Sig(t, i);
        if (principal >= t.size())
            SintaxisFinal();
        if (!EsPalabra(t[principal], "SELECT"))
            NoAdmite(QStringLiteral("WITH ... %1").arg(t[principal].texto.toUpper()));
        return salida + Consulta(Rango(t, i, t.size()), padre, oc);
    }
    // Miembros de UNION / EXCEPT / INTERSECT.
    QList<Tokens> miembros;
    QStringList uniones;
    int desde = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].tipo == TipoToken::Abre) {
            i = Cierre(t, i);
            continue;
        }
        if (EsPalabra(t[i], "UNION") || EsPalabra(t[i], "EXCEPT") || EsPalabra(t[i], "INTERSECT")) {
            int fin = i;
            const int todo = Sig(t, i + 1);
            if (EsPalabra(t[i], "UNION") && EnPalabra(t, todo, "ALL"))
                fin = todo;
            miembros << Rango(t, desde, i);
            uniones << Texto(t, i, fin + 1);
            desde = fin + 1;
            i = fin;
        }
    }
    miembros << Rango(t, desde, t.size());
    QString salida;
    for (int m = 0; m < miembros.size(); ++m) {
        if (m > 0)
            salida += uniones[m - 1];
        salida += Miembro(miembros[m], padre, miembros.size() > 1, m == miembros.size() - 1, m == 0 ? oc : nullptr);
    }
    if (miembros.size() > 1 && oc && oc->asignadas && !oc->asignadas->isEmpty())
        NoAdmite(QStringLiteral("asignar variables en un SELECT con UNION"));
    return salida;
}

// TOP n | TOP (expr) | TOP @v [PERCENT] [WITH TIES] desde la palabra TOP (`k`): el límite
// ("" con TOP 100 PERCENT) y en `fin` su último token.
QString Traductor::Top(const Tokens& t, int k, const Ambito* padre, int* fin)
{
    const int n = int(t.size());
    QString limite;
    int p = Sig(t, k + 1);
    if (p >= n)
        SintaxisFinal();
    int finTop = p;
    if (t[p].tipo == TipoToken::Numero) {
        limite = t[p].texto;
    } else if (t[p].tipo == TipoToken::Abre) {
        finTop = Cierre(t, p);
        limite = Region(Rango(t, p + 1, finTop), padre).texto.trimmed();
    } else if (t[p].tipo == TipoToken::Variable) {
        Tipo tipo;
        limite = Variable(t[p], &tipo);
    } else {
        SintaxisCerca(t[p].texto);
    }
    int q = Sig(t, finTop + 1);
    if (EnPalabra(t, q, "PERCENT")) {
        bool ok = false;
        const double cuanto = limite.toDouble(&ok);
        if (!ok || cuanto != 100)
            NoAdmite(QStringLiteral("SELECT TOP n PERCENT"));
        limite.clear();
        finTop = q;
        q = Sig(t, q + 1);
    }
    if (EnPalabra(t, q, "WITH") && EnPalabra(t, Sig(t, q + 1), "TIES"))
        NoAdmite(QStringLiteral("SELECT TOP ... WITH TIES"));
    *fin = finTop;
    return limite;
}

QString Traductor::Miembro(const Tokens& todo, const Ambito* padre, bool enUnion, bool ultimo, OpcionesConsulta* oc)
{
    const int iSel = Sig(todo, 0);
    if (iSel >= todo.size())
        SintaxisFinal();
    int fin = int(todo.size()) - 1;
    while (fin > iSel && !EsSignificativo(todo[fin]))
        --fin;
    const QString cabeza = Texto(todo, 0, iSel);
    const QString cola = Texto(todo, fin + 1, todo.size());
    const Tokens t = Rango(todo, iSel, fin + 1);
    const int n = int(t.size());
    // La lista de un SELECT exterior no vale aquí.
    struct Restaurar
    {
        const ListaSinIntercalacion*& lista;
        const ListaSinIntercalacion* antes;
        ~Restaurar() { lista = antes; }
    } restaurar{m_lista, m_lista};
    m_lista = nullptr;

    if (t[0].tipo == TipoToken::Abre) {
        const int c = Cierre(t, 0);
        if (Sig(t, c + 1) < n)
            SintaxisCerca(t[Sig(t, c + 1)].texto);
        return cabeza + QStringLiteral("SELECT * FROM (") + Consulta(Rango(t, 1, c), padre) + u')' + cola;
    }
    if (!EsPalabra(t[0], "SELECT"))
        SintaxisCerca(t[0].texto);

    QString salida = t[0].texto;
    int i = 1;
    int k = Sig(t, i);
    if (k < n && (EsPalabra(t[k], "ALL") || EsPalabra(t[k], "DISTINCT"))) {
        salida += Texto(t, i, k + 1);
        i = k + 1;
        k = Sig(t, i);
    }
    QString limite;
    if (k < n && EsPalabra(t[k], "TOP")) {
        int finTop = k;
        limite = Top(t, k, padre, &finTop);
        salida += Texto(t, i, k);
        i = Sig(t, finTop + 1);
    }

    // Cláusulas de nivel 0.
    auto esClausula = [&](int x) {
        static const QSet<QString> c = {"INTO", "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "OPTION", "FOR"};
        return c.contains(Mayus(t[x]));
    };
    QList<int> cortes;
    for (int x = BuscarNivel0(t, i, esClausula); x < n; x = BuscarNivel0(t, x + 1, esClausula))
        cortes << x;
    const int finLista = cortes.isEmpty() ? n : cortes.first();

    int iFrom = -1, finFrom = n;
    for (int c = 0; c < cortes.size(); ++c)
        if (EsPalabra(t[cortes[c]], "FROM")) {
            iFrom = cortes[c];
            finFrom = c + 1 < cortes.size() ? cortes[c + 1] : n;
        }
    const Ambito amb = iFrom >= 0 ? AmbitoDeFrom(t, iFrom + 1, finFrom, padre) : Ambito{{}, padre};

    // Lista de columnas: alias = expr, @v = expr.
    int asignaciones = 0, columnas = 0;
    QStringList items;
    ListaSinIntercalacion lista;
    bool posicionesConocidas = true; // tras un * las posiciones ya no se saben
    for (const Tokens& item : PartirEnComas(Rango(t, i, finLista))) {
        const int a = Sig(item, 0);
        const int b = Sig(item, a + 1);
        int ultimoSig = int(item.size()) - 1;
        while (ultimoSig > a && !EsSignificativo(item[ultimoSig]))
            --ultimoSig;
        const QString antes = Texto(item, 0, a);
        const QString despues = Texto(item, ultimoSig + 1, item.size());
        const bool igual = b < item.size() && item[b].tipo == TipoToken::Operador
            && (item[b].texto == u"=" || (item[b].texto.size() == 2 && item[b].texto.endsWith(u'=')
                                          && QStringLiteral("+-*/%&|^").contains(item[b].texto[0])));
        if (igual && item[a].tipo == TipoToken::Variable && !item[a].texto.startsWith(QLatin1String("@@"))) {
            if (!oc || !oc->asignadas)
                Fallar(QStringLiteral("No se puede asignar una variable en esta consulta."));
            const QString clave = item[a].texto.mid(1).toLower();
            if (!e.variables.contains(clave))
                Fallar(QStringLiteral("Debe declarar la variable escalar \"%1\".").arg(item[a].texto));
            Tokens expr = Rango(item, b + 1, ultimoSig + 1);
            if (iFrom >= 0)
                for (const Token& x : expr)
                    if (x.tipo == TipoToken::Variable && x.texto.mid(1).toLower() == clave)
                        NoAdmite(QStringLiteral("acumular filas en una variable (SELECT %1 = %1 ... FROM)").arg(item[a].texto));
            if (item[b].texto != u"=") {
                expr = Tokenizar(item[a].texto + u' ' + item[b].texto.left(1) + QStringLiteral(" (")
                                 + TextoDeTokens(expr) + u')');
                if (iFrom >= 0)
                    NoAdmite(QStringLiteral("acumular filas en una variable (SELECT %1 %2 ... FROM)").arg(item[a].texto, item[b].texto));
            }
            const QString tipo = e.variables.value(clave);
            const QString valor = Conversion(QStringLiteral("TSQL_CONVERTIR"), tipo, Region(expr, &amb).texto, QString());
            items << antes + valor + QStringLiteral(" AS valor") + QString::number(oc->asignadas->size() + 1) + despues;
            *oc->asignadas << clave;
            ++asignaciones;
            continue;
        }
        ++columnas;
        if (b < item.size() && EsOperador(item[b], "=")
            && (item[a].tipo == TipoToken::Nombre || item[a].tipo == TipoToken::Texto
                || (item[a].tipo == TipoToken::Palabra && !EsReservada(item[a])))) {
            const Resultado r = Region(Rango(item, b + 1, ultimoSig + 1), &amb);
            const QString alias = item[a].tipo == TipoToken::Texto ? LiteralSQL(ValorDeTexto(item[a])) : item[a].texto;
            items << antes + r.texto.trimmed() + QStringLiteral(" AS ") + alias + despues;
            if (r.unico && SinIntercalacion(r.nodo) && !r.nodo.literalTexto) {
                lista.alias << (item[a].tipo == TipoToken::Texto ? ValorDeTexto(item[a]) : NombreSinDelimitar(item[a])).toLower();
                if (posicionesConocidas)
                    lista.posiciones << columnas;
            }
            continue;
        }
        const Resultado r = Region(item, &amb);
        items << r.texto;
        // expr, expr alias, expr AS alias
        const QList<Nodo>& s = r.significativos;
        if (s.isEmpty() || EsOp(s[0], {"*"}) || s[0].texto.endsWith(QLatin1String(".*"))) {
            posicionesConocidas = false;
            continue;
        }
        const bool conAlias = (s.size() == 2 && s[1].clase == ClaseNodo::Operando)
            || (s.size() == 3 && s[1].clase == ClaseNodo::Clave && s[1].clave == u"AS" && s[2].clase == ClaseNodo::Operando);
        if ((s.size() != 1 && !conAlias) || !SinIntercalacion(s[0]) || s[0].literalTexto)
            continue;
        if (conAlias && !NombreDeAlias(s.last()).isEmpty())
            lista.alias << NombreDeAlias(s.last());
        if (posicionesConocidas)
            lista.posiciones << columnas;
    }
    if (asignaciones > 0 && columnas > 0)
        Fallar(QStringLiteral("Una instrucción SELECT que asigna un valor a una variable no debe combinarse con operaciones de recuperación de datos."));
    salida += items.join(u',');

    for (int c = 0; c < cortes.size(); ++c) {
        const int x = cortes[c];
        const int y = c + 1 < cortes.size() ? cortes[c + 1] : n;
        const QString u = Mayus(t[x]);
        if (u == u"INTO") {
            if (!oc || !oc->into)
                NoAdmite(QStringLiteral("SELECT ... INTO en esta posición"));
            const int nom = Sig(t, x + 1);
            if (nom >= y || !EmpiezaNombre(t[nom]))
                SintaxisCerca(t[x].texto);
            const NombreCompuesto destino = LeerNombre(t, nom);
            if (Sig(t, destino.fin + 1) < y)
                SintaxisCerca(t[Sig(t, destino.fin + 1)].texto);
            *oc->into = destino.salida.join(u'.');
            // Se quita "INTO destino" con los blancos que lo preceden.
            while (salida.endsWith(u' ') || salida.endsWith(u'\t') || salida.endsWith(u'\r') || salida.endsWith(u'\n'))
                salida.chop(1);
            salida += Texto(t, destino.fin + 1, y);
            continue;
        }
        if (u == u"OPTION") {
            while (salida.endsWith(u' ') || salida.endsWith(u'\t') || salida.endsWith(u'\r') || salida.endsWith(u'\n'))
                salida.chop(1);
            continue;
        }
        if (u == u"FOR")
            NoAdmite(QStringLiteral("FOR XML / FOR BROWSE"));
        m_lista = u == u"ORDER" ? &lista : nullptr;
        salida += Region(Rango(t, x, y), &amb).texto;
        m_lista = nullptr;
    }

    if (!limite.isEmpty()) {
        if (!enUnion)
            return cabeza + salida + QStringLiteral(" LIMIT ") + limite + cola;
        if (ultimo)
            NoAdmite(QStringLiteral("TOP en el último SELECT de una UNION"));
        return cabeza + QStringLiteral("SELECT * FROM (") + salida + QStringLiteral(" LIMIT ") + limite + u')' + cola;
    }
    return cabeza + salida + cola;
}

// ---------------------------------------------------------------- INSERT, UPDATE, DELETE

// Salta "WITH (NOLOCK)" o "(NOLOCK)" tras un nombre de tabla.
int TraductorSentencias::SaltarSugerencias(const Tokens& t, int i) const
{
    int k = Sig(t, i);
    if (EnPalabra(t, k, "WITH")) {
        const int a = Sig(t, k + 1);
        if (a < t.size() && t[a].tipo == TipoToken::Abre) {
            const int c = Cierre(t, a);
            if (EsGrupoDeSugerencias(Rango(t, a + 1, c)))
                return c + 1;
        }
        return i;
    }
    if (k < t.size() && t[k].tipo == TipoToken::Abre) {
        const int c = Cierre(t, k);
        if (EsGrupoDeSugerencias(Rango(t, k + 1, c)))
            return c + 1;
    }
    return i;
}

// VERBO [TOP] [INTO|FROM] tabla [WITH (NOLOCK)]: la tabla de destino y el token tras ella.
TraductorSentencias::Destino TraductorSentencias::LeerDestino(const Tokens& t, const char* verbo,
                                                               const char* optativa) const
{
    const int s = Sig(t, 0);
    int p = Sig(t, s + 1);
    if (EnPalabra(t, p, "TOP"))
        NoAdmite(QStringLiteral("%1 TOP").arg(QLatin1String(verbo)));
    if (optativa && EnPalabra(t, p, optativa))
        p = Sig(t, p + 1);
    if (p >= t.size() || !EmpiezaNombre(t[p]))
        SintaxisCerca(t[s].texto);
    Destino d;
    d.nombre = LeerNombre(t, p);
    d.tabla = d.nombre.limpios.last();
    d.tras = SaltarSugerencias(t, d.nombre.fin + 1);
    return d;
}

// Un valor para una columna: un literal de fecha en una columna de fecha se guarda en ISO;
// en una columna de texto de largo declarado, lo que puede no caber va en TSQL_LARGO, que da
// el error del servidor en vez de guardarlo entero.
QString TraductorSentencias::ValorParaColumna(const QString& tabla, const QString& columna, const Tokens& valor,
                                              const Ambito* amb)
{
    const Resultado r = tr.Region(valor, amb);
    const QString declarado = tr.TipoColumnaDeclarado(tabla, columna);
    const int a = Sig(valor, 0);
    int b = int(valor.size()) - 1;
    while (b > a && !EsSignificativo(valor[b]))
        --b;
    if (r.unico && r.nodo.literalTexto && TipoDeDeclaracion(declarado) == Tipo::Fecha) {
        // Como lo convierte el servidor; lo que no es fecha da su error 241 o 242.
        const bool soloFecha = LeerTipoDeclarado(declarado).nombre == u"date";
        const QString iso = tr.LiteralComoFecha(r.nodo.valor);
        return Texto(valor, 0, a) + LiteralSQL(soloFecha ? iso.left(10) : iso) + Texto(valor, b + 1, valor.size());
    }
    const TipoDeclarado tipo = LeerTipoDeclarado(declarado);
    if (tipo.familia != FamiliaTipoSQL::Texto || tipo.max || tipo.largo <= 0)
        return r.texto;
    const bool cabe = r.unico
        && ((r.nodo.literalTexto && r.nodo.valor.size() <= tipo.largo)
            || (r.nodo.literalNumero && r.nodo.texto.size() <= tipo.largo)
            || r.nodo.texto.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0);
    if (cabe)
        return r.texto;
    return Texto(valor, 0, a) + QStringLiteral("TSQL_LARGO(") + tr.Region(Rango(valor, a, b + 1), amb).texto
        + QStringLiteral(", %1)").arg(tipo.largo) + Texto(valor, b + 1, valor.size());
}

Salida TraductorSentencias::Select(const Tokens& t, const QString& pred)
{
    QString into;
    QStringList asignadas;
    OpcionesConsulta oc;
    oc.into = &into;
    oc.asignadas = &asignadas;
    const QString consulta = tr.Consulta(t, nullptr, &oc).trimmed();
    if (!asignadas.isEmpty()) {
        // SELECT @v = expr [FROM ...]: la fila leída pasa a la tabla de variables.
        QString casos;
        QStringList nombres;
        for (int k = 0; k < asignadas.size(); ++k) {
            casos += QStringLiteral(" WHEN %1 THEN s.valor%2").arg(LiteralSQL(asignadas[k])).arg(k + 1);
            nombres << LiteralSQL(asignadas[k]);
        }
        QString sql = QStringLiteral("UPDATE %1 SET valor = CASE nombre%2 END FROM (%3) AS s WHERE nombre IN (%4)")
                          .arg(QLatin1String(kTablaVariables), casos, consulta, nombres.join(QStringLiteral(", ")));
        if (!pred.isEmpty())
            sql += QStringLiteral(" AND ") + Envolver(pred);
        return {sql, SentenciaTraducida::Clase::Normal, false};
    }
    if (!into.isEmpty()) {
        if (!pred.isEmpty())
            NoAdmite(QStringLiteral("SELECT ... INTO dentro de un IF"));
        const bool temporal = into.startsWith(QLatin1String("\"#"));
        return {QStringLiteral("CREATE %1TABLE %2 AS %3").arg(temporal ? QStringLiteral("TEMP ") : QString(), into, consulta)};
    }
    if (!pred.isEmpty())
        return {QStringLiteral("SELECT * FROM (%1) WHERE %2").arg(consulta, pred)};
    return {consulta};
}

Salida TraductorSentencias::Insert(const Tokens& t, const QString& pred)
{
    const Destino d = LeerDestino(t, "INSERT", "INTO");
    const NombreCompuesto& destino = d.nombre;
    const QString& tabla = d.tabla;
    QString salida = QStringLiteral("INSERT INTO ") + destino.salida.join(u'.');
    int i = d.tras;
    int q = Sig(t, i);
    QStringList columnas;
    QString textoColumnas;
    if (q < t.size() && t[q].tipo == TipoToken::Abre) {
        const int a = Sig(t, q + 1);
        if (!(a < t.size() && (EsPalabra(t[a], "SELECT") || EsPalabra(t[a], "WITH")))) {
            const int c = Cierre(t, q);
            for (const Tokens& col : PartirEnComas(Rango(t, q + 1, c))) {
                const Tokens r = Recortar(col);
                if (r.isEmpty() || !EmpiezaNombre(r[0]))
                    SintaxisCerca(TextoDeTokens(col));
                const NombreCompuesto n = LeerNombre(r, 0);
                if (n.fin != r.size() - 1)
                    SintaxisCerca(TextoDeTokens(col));
                columnas << n.limpios.last();
            }
            textoColumnas = Texto(t, i, q) + Texto(t, q, c + 1);
            i = c + 1;
            q = Sig(t, i);
        }
    }
    salida += textoColumnas;
    if (q >= t.size())
        SintaxisFinal();
    Ambito amb;
    amb.tablas << TablaAmbito{tabla, QString()};
    if (EsPalabra(t[q], "OUTPUT"))
        NoAdmite(QStringLiteral("OUTPUT"));
    if (EsPalabra(t[q], "EXEC") || EsPalabra(t[q], "EXECUTE"))
        NoAdmite(QStringLiteral("INSERT ... EXEC"));
    if (EsPalabra(t[q], "DEFAULT")) {
        const int v = Sig(t, q + 1);
        if (!EnPalabra(t, v, "VALUES") || Sig(t, v + 1) < t.size())
            SintaxisCerca(t[q].texto);
        if (!pred.isEmpty())
            NoAdmite(QStringLiteral("INSERT ... DEFAULT VALUES dentro de un IF"));
        return {salida + QStringLiteral(" DEFAULT VALUES")};
    }
    if (EsPalabra(t[q], "VALUES")) {
        QStringList filas;
        QString separado = Texto(t, i, q) + t[q].texto;
        int k = q + 1;
        for (;;) {
            const int a = Sig(t, k);
            if (a >= t.size() || t[a].tipo != TipoToken::Abre)
                SintaxisCerca(t[q].texto);
            const int c = Cierre(t, a);
            const QList<Tokens> valores = PartirEnComas(Rango(t, a + 1, c));
            if (!columnas.isEmpty() && valores.size() != columnas.size())
                Fallar(QStringLiteral("El número de columnas de la instrucción INSERT no coincide con el de valores de la cláusula VALUES."));
            QStringList textos;
            for (int v = 0; v < valores.size(); ++v)
                textos << ValorParaColumna(tabla, columnas.value(v), valores[v], &amb);
            filas << textos.join(u',');
            separado += Texto(t, k, a) + u'(' + textos.join(u',') + u')';
            k = c + 1;
            const int coma = Sig(t, k);
            if (coma < t.size() && t[coma].tipo == TipoToken::Coma) {
                separado += Texto(t, k, coma + 1);
                k = coma + 1;
                continue;
            }
            if (coma < t.size())
                SintaxisCerca(t[coma].texto);
            break;
        }
        if (pred.isEmpty())
            return {salida + separado};
        QStringList selects;
        for (const QString& f : filas)
            selects << QStringLiteral("SELECT ") + f.trimmed() + QStringLiteral(" WHERE ") + pred;
        return {salida + u' ' + selects.join(QStringLiteral(" UNION ALL "))};
    }
    if (EsPalabra(t[q], "SELECT") || EsPalabra(t[q], "WITH") || t[q].tipo == TipoToken::Abre) {
        const QString consulta = tr.Consulta(Rango(t, q, t.size()), nullptr);
        // Con lista de columnas y alguna de texto de largo declarado: las filas pasan por una
        // expresión de tabla con nombres de columna, y cada una de esas va en TSQL_LARGO.
        QStringList nombres, valores;
        bool conLargo = false;
        for (int c = 0; c < columnas.size(); ++c) {
            const TipoDeclarado tipo = LeerTipoDeclarado(tr.TipoColumnaDeclarado(tabla, columnas[c]));
            nombres << QStringLiteral("c%1").arg(c + 1);
            if (tipo.familia == FamiliaTipoSQL::Texto && !tipo.max && tipo.largo > 0) {
                valores << QStringLiteral("TSQL_LARGO(%1, %2)").arg(nombres.last()).arg(tipo.largo);
                conLargo = true;
            } else {
                valores << nombres.last();
            }
        }
        if (conLargo)
            return {salida + QStringLiteral(" WITH tsql_valores(%1) AS (%2) SELECT %3 FROM tsql_valores")
                                 .arg(nombres.join(QStringLiteral(", ")), consulta.trimmed(),
                                      valores.join(QStringLiteral(", ")))
                    + (pred.isEmpty() ? QString() : QStringLiteral(" WHERE ") + pred)};
        if (pred.isEmpty())
            return {salida + Texto(t, i, q) + consulta};
        return {salida + QStringLiteral(" SELECT * FROM (") + consulta.trimmed() + QStringLiteral(") WHERE ") + pred};
    }
    SintaxisCerca(t[q].texto);
}

Salida TraductorSentencias::Update(const Tokens& t, const QString& pred)
{
    const Destino d = LeerDestino(t, "UPDATE", nullptr);
    const NombreCompuesto& destino = d.nombre;
    const QString& tabla = d.tabla;
    const int i = d.tras;
    const int set = Sig(t, i);
    if (!EnPalabra(t, set, "SET"))
        SintaxisCerca(set < t.size() ? t[set].texto : t[Sig(t, 0)].texto);
    const int iFrom = BuscarNivel0(t, set + 1, [&](int k) { return EsPalabra(t[k], "FROM"); });
    const int iWhere = BuscarNivel0(t, set + 1, [&](int k) { return EsPalabra(t[k], "WHERE"); });
    const int iOption = BuscarNivel0(t, set + 1, [&](int k) { return EsPalabra(t[k], "OPTION"); });
    if (BuscarNivel0(t, set + 1, [&](int k) { return EsPalabra(t[k], "OUTPUT"); }) < t.size())
        NoAdmite(QStringLiteral("OUTPUT"));
    const int finSet = std::min({iFrom, iWhere, iOption});
    const int finFrom = std::min(iWhere, iOption);

    Ambito amb;
    amb.tablas << TablaAmbito{tabla, QString()};
    QString textoFrom;
    if (iFrom < t.size()) {
        const Ambito delFrom = tr.AmbitoDeFrom(t, iFrom + 1, finFrom, nullptr);
        for (const TablaAmbito& ta : delFrom.tablas) {
            if (ta.tabla.compare(tabla, Qt::CaseInsensitive) == 0 || ta.alias.compare(tabla, Qt::CaseInsensitive) == 0)
                NoAdmite(QStringLiteral("UPDATE ... FROM con la tabla de destino en el FROM"));
            amb.tablas << ta;
        }
        textoFrom = tr.Region(Rango(t, iFrom, finFrom), &amb).texto;
    }

    QStringList asignaciones;
    for (const Tokens& item : PartirEnComas(Rango(t, set + 1, finSet))) {
        const int a = Sig(item, 0);
        if (item[a].tipo == TipoToken::Variable)
            NoAdmite(QStringLiteral("asignar una variable dentro de UPDATE"));
        if (!EmpiezaNombre(item[a]))
            SintaxisCerca(item[a].texto);
        const NombreCompuesto col = LeerNombre(item, a);
        const int op = Sig(item, col.fin + 1);
        if (op >= item.size() || item[op].tipo != TipoToken::Operador || !item[op].texto.endsWith(u'='))
            SintaxisCerca(TextoDeTokens(item).trimmed());
        Tokens expr = Rango(item, op + 1, item.size());
        if (Vacio(expr))
            SintaxisFinal();
        const QString nombreCol = col.salida.last();
        if (item[op].texto != u"=") {
            const QString o = item[op].texto.left(1);
            if (!QStringLiteral("+-*/%&|").contains(o))
                SintaxisCerca(item[op].texto);
            const Tokens limpio = Recortar(expr);
            int ultimoSig = int(expr.size()) - 1;
            while (ultimoSig > 0 && !EsSignificativo(expr[ultimoSig]))
                --ultimoSig;
            expr = Tokenizar(QStringLiteral(" ") + nombreCol + u' ' + o + QStringLiteral(" (") + TextoDeTokens(limpio) + u')'
                             + Texto(expr, ultimoSig + 1, expr.size()));
        }
        const QString valor = ValorParaColumna(tabla, col.limpios.last(), expr, &amb);
        asignaciones << Texto(item, 0, a) + nombreCol + u' ' + QStringLiteral("=") + (valor.startsWith(u' ') ? valor : u' ' + valor);
    }

    QString salida = QStringLiteral("UPDATE ") + destino.salida.join(u'.') + Texto(t, i, set) + t[set].texto
        + asignaciones.join(u',');
    salida += textoFrom;
    QString condicion;
    QString antesWhere;
    if (iWhere < t.size()) {
        condicion = tr.Region(Rango(t, iWhere + 1, iOption), &amb).texto;
        antesWhere = t[iWhere].texto;
    }
    if (pred.isEmpty()) {
        if (!antesWhere.isEmpty())
            salida += antesWhere + condicion;
    } else {
        while (salida.endsWith(u' '))
            salida.chop(1);
        salida += QStringLiteral(" WHERE ") + Y(condicion, pred);
    }
    return {salida};
}

Salida TraductorSentencias::Delete(const Tokens& t, const QString& pred)
{
    const Destino d = LeerDestino(t, "DELETE", "FROM");
    const NombreCompuesto& destino = d.nombre;
    const QString& tabla = d.tabla;
    const int i = d.tras;
    const int q = Sig(t, i);
    Ambito amb;
    amb.tablas << TablaAmbito{tabla, QString()};
    QString salida = QStringLiteral("DELETE FROM ") + destino.salida.join(u'.');
    QString condicion;
    if (q < t.size()) {
        if (EsPalabra(t[q], "FROM"))
            NoAdmite(QStringLiteral("DELETE con un segundo FROM (combinaciones)"));
        if (EsPalabra(t[q], "OUTPUT"))
            NoAdmite(QStringLiteral("OUTPUT"));
        if (EsPalabra(t[q], "WHERE")) {
            condicion = tr.Region(Rango(t, q + 1, t.size()), &amb).texto;
            if (Vacio(Tokenizar(condicion)))
                SintaxisFinal();
        } else if (!EsPalabra(t[q], "OPTION")) {
            SintaxisCerca(t[q].texto);
        }
    }
    if (pred.isEmpty()) {
        if (!condicion.isEmpty())
            salida += Texto(t, i, q) + t[q].texto + condicion;
        return {salida};
    }
    return {salida + QStringLiteral(" WHERE ") + Y(condicion, pred)};
}

Salida TraductorSentencias::Declare(const Tokens& t, const QString& pred)
{
    const int s = Sig(t, 0);
    QStringList sql;
    if (Vacio(Rango(t, s + 1, t.size())))
        SintaxisFinal();
    for (const Tokens& item : PartirEnComas(Rango(t, s + 1, t.size()))) {
        const int a = Sig(item, 0);
        if (item[a].tipo != TipoToken::Variable || item[a].texto.startsWith(QLatin1String("@@"))) {
            const int b = Sig(item, a + 1);
            if (EnPalabra(item, b, "CURSOR") || EnPalabra(item, Sig(item, b + 1), "CURSOR"))
                NoAdmite(QStringLiteral("cursores"));
            SintaxisCerca(item[a].texto);
        }
        int b = Sig(item, a + 1);
        if (EnPalabra(item, b, "AS"))
            b = Sig(item, b + 1);
        if (b >= item.size())
            SintaxisCerca(item[a].texto);
        if (EsPalabra(item[b], "TABLE"))
            NoAdmite(QStringLiteral("variables de tipo TABLE"));
        if (EsPalabra(item[b], "CURSOR"))
            NoAdmite(QStringLiteral("cursores"));
        const int igual = BuscarNivel0(item, b, [&](int k) { return EsOperador(item[k], "="); });
        const QString tipo = TextoDeTipo(Rango(item, b, igual));
        if (FamiliaDeTipoSQL(tipo) == FamiliaTipoSQL::Ninguna)
            NoAdmite(QStringLiteral("el tipo de datos %1").arg(tipo));
        const QString clave = item[a].texto.mid(1).toLower();
        if (e.variables.contains(clave))
            Fallar(QStringLiteral("El nombre de variable '%1' ya se declaró. Los nombres de variable deben ser únicos en un lote de consultas o en un procedimiento almacenado.")
                       .arg(item[a].texto));
        QString valor;
        if (igual < item.size()) {
            const Tokens expr = Rango(item, igual + 1, item.size());
            if (Vacio(expr))
                SintaxisFinal();
            valor = tr.Conversion(QStringLiteral("TSQL_CONVERTIR"), tipo, tr.Region(expr, nullptr).texto, QString());
        }
        e.variables.insert(clave, tipo);
        if (valor.isEmpty() || pred.isEmpty()) {
            sql << InsertarVariable(clave, valor.isEmpty() ? QStringLiteral("NULL") : valor);
        } else {
            sql << InsertarVariable(clave, QStringLiteral("NULL"));
            sql << QStringLiteral("UPDATE %1 SET valor = %2 WHERE nombre = %3 AND %4")
                       .arg(QLatin1String(kTablaVariables), valor, LiteralSQL(clave), Envolver(pred));
        }
    }
    return {sql.join(QStringLiteral("; ")), SentenciaTraducida::Clase::Normal, false};
}

Salida TraductorSentencias::Set(const Tokens& t, const QString& pred)
{
    const int s = Sig(t, 0);
    const int a = Sig(t, s + 1);
    if (a >= t.size())
        SintaxisFinal();
    const Salida omitida{QString(), SentenciaTraducida::Clase::Omitida, false};
    if (t[a].tipo == TipoToken::Variable && !t[a].texto.startsWith(QLatin1String("@@"))) {
        const int op = Sig(t, a + 1);
        if (op >= t.size() || t[op].tipo != TipoToken::Operador || !t[op].texto.endsWith(u'='))
            SintaxisCerca(t[a].texto);
        const QString clave = t[a].texto.mid(1).toLower();
        if (!e.variables.contains(clave))
            Fallar(QStringLiteral("Debe declarar la variable escalar \"%1\".").arg(t[a].texto));
        Tokens expr = Rango(t, op + 1, t.size());
        if (Vacio(expr))
            SintaxisFinal();
        if (t[op].texto != u"=") {
            const QString o = t[op].texto.left(1);
            if (!QStringLiteral("+-*/%&|").contains(o))
                SintaxisCerca(t[op].texto);
            expr = Tokenizar(t[a].texto + u' ' + o + QStringLiteral(" (") + TextoDeTokens(expr).trimmed() + u')');
        }
        const QString valor = tr.Conversion(QStringLiteral("TSQL_CONVERTIR"), e.variables.value(clave),
                                            tr.Region(expr, nullptr).texto, QString());
        QString sql = QStringLiteral("UPDATE %1 SET valor = %2 WHERE nombre = %3")
                          .arg(QLatin1String(kTablaVariables), valor, LiteralSQL(clave));
        if (!pred.isEmpty())
            sql += QStringLiteral(" AND ") + Envolver(pred);
        return {sql, SentenciaTraducida::Clase::Normal, false};
    }
    if (t[a].tipo != TipoToken::Palabra)
        SintaxisCerca(t[a].texto);
    const QString opcion = t[a].texto.toUpper();
    const Tokens resto = Recortar(Rango(t, a + 1, t.size()));
    const QString valor = resto.size() == 1 ? NombreSinDelimitar(resto[0]).toUpper() : QString();
    static const QSet<QString> omitidas = {
        "NOCOUNT",     "ANSI_NULLS",  "ANSI_PADDING", "ANSI_WARNINGS", "ANSI_NULL_DFLT_ON", "ANSI_NULL_DFLT_OFF",
        "ANSI_DEFAULTS", "ARITHABORT", "ARITHIGNORE", "CONCAT_NULL_YIELDS_NULL", "QUOTED_IDENTIFIER",
        "NUMERIC_ROUNDABORT", "XACT_ABORT", "LOCK_TIMEOUT", "DEADLOCK_PRIORITY", "TEXTSIZE", "IDENTITY_INSERT",
        "CURSOR_CLOSE_ON_COMMIT", "QUERY_GOVERNOR_COST_LIMIT", "TRANSACTION", "STATISTICS", "MULTI_USER"};
    if (opcion == u"DATEFORMAT") {
        const QString orden = resto.size() == 1 ? (resto[0].tipo == TipoToken::Texto ? ValorDeTexto(resto[0]) : resto[0].texto).toLower()
                                                : QString();
        static const QSet<QString> ordenes = {"dmy", "mdy", "ymd", "ydm", "myd", "dym"};
        if (!ordenes.contains(orden))
            Fallar(QStringLiteral("'%1' no es una opción de SET DATEFORMAT reconocida.").arg(TextoDeTokens(resto)));
        e.orden = orden;
        return omitida;
    }
    if (opcion == u"LANGUAGE") {
        const QString idioma = (resto.size() == 1 && resto[0].tipo == TipoToken::Texto ? ValorDeTexto(resto[0]) : valor).toLower();
        if (idioma.isEmpty())
            SintaxisCerca(t[a].texto);
        const bool ingles = idioma == u"english" || idioma == u"us_english";
        e.orden = ingles ? QStringLiteral("mdy") : QStringLiteral("dmy");
        e.primerDia = ingles ? 7 : 1;
        return omitida;
    }
    if (opcion == u"DATEFIRST") {
        bool ok = false;
        const int dia = resto.size() == 1 ? resto[0].texto.toInt(&ok) : 0;
        if (!ok || dia < 1 || dia > 7)
            Fallar(QStringLiteral("El valor de SET DATEFIRST debe estar entre 1 y 7."));
        e.primerDia = dia;
        return omitida;
    }
    if (opcion == u"ROWCOUNT") {
        if (resto.size() == 1 && resto[0].texto == u"0")
            return omitida;
        NoAdmite(QStringLiteral("SET ROWCOUNT"));
    }
    if (opcion == u"IMPLICIT_TRANSACTIONS" || opcion == u"FMTONLY" || opcion == u"NOEXEC" || opcion == u"PARSEONLY"
        || opcion.startsWith(QLatin1String("SHOWPLAN"))) {
        if (valor == u"OFF")
            return omitida;
        NoAdmite(QStringLiteral("SET %1 ON").arg(opcion));
    }
    if (omitidas.contains(opcion))
        return omitida;
    NoAdmite(QStringLiteral("SET %1").arg(opcion));
}

} // namespace ado::sqlite::traduccion
