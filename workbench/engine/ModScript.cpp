/*
 * Translates between rows of a filter grid (field, operator, value, connector) and the WHERE text
 * of a script. On the way out, ArmaWhereDesdeFiltro and BuildWhereFromListView join rows into
 * conditions, and CmdSQL_Click puts the result of the former into a SELECT for the form. On the
 * way back, CargarFiltrosDesdeSQL isolates the WHERE, PartirCondiciones cuts it at its connectors
 * and Separar reads field, operator and value. A condition that Expresable rejects goes whole into
 * one row under kOperadorSQL, which both writers put back as it stands. A blank value in a row is
 * written as the mark "<P>".
 */
#include "workbench/engine/ModScript.h"

#include "core/TratamientoErroresGlobal.h"
#include "platform/vb/Pasos.h"
#include "workbench/engine/CacheGlobal.h"
#include "workbench/engine/ModParametros.h"

#include <QRegularExpression>

namespace {

QString Doblar(const QString& s)
{
    return QString(s).replace(u'\'', QStringLiteral("''"));
}

bool EsMarcador(const QString& s)
{
    return s.trimmed().compare(QLatin1String("<P>"), Qt::CaseInsensitive) == 0;
}

// El valor como va en el SQL según el tipo de la columna.
QString ValorConComillas(const QString& valor, bool comillas)
{
    // A text that is already well quoted must not be quoted twice.
    if (EsTextoEntreComillas(valor))
        return valor;
    QString texto = valor;
    // The outer quotes are taken off and the inner ones doubled: 'O'Brien' becomes 'O''Brien'. The
    // size test keeps a lone quote from counting as both ends.
    if (texto.size() >= 2 && texto.startsWith(u'\'') && texto.endsWith(u'\''))
        texto = texto.mid(1, texto.size() - 2); // entre comillas, pero con comillas sueltas adentro
    else if (!comillas && (EsMarcador(valor) || ValorSueltoAceptable(valor)))
        return valor;
    // Reached also when comillas is false but the value is neither a mark, a number nor a list, so
    // a plain word still ends up as a text. With comillas true the mark becomes '<P>'.
    return u'\'' + Doblar(texto) + u'\'';
}

// Posiciones fuera de comillas: true donde el carácter está dentro de un texto entre comillas.
std::vector<bool> DentroDeTexto(const QString& s)
{
    std::vector<bool> dentro(size_t(s.size()), false);
    bool en = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'\'')
            en = !en;
        // The quotes themselves count as inside. A doubled quote closes and reopens the text, with
        // both characters marked, so no gap appears; an unclosed text reaches the end.
        dentro[size_t(i)] = en || s.at(i) == u'\'';
    }
    return dentro;
}

// Parte el WHERE en condiciones y conectores (" AND " y " OR " fuera de textos y paréntesis);
// el AND de un BETWEEN queda dentro de su condición.
QStringList PartirCondiciones(const QString& texto)
{
    QStringList piezas;
    const std::vector<bool> dentro = DentroDeTexto(texto);
    int nivel = 0;
    qsizetype desde = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // Parentheses within texts are skipped here, so they cannot upset nivel.
        if (dentro[size_t(i)])
            continue;
        if (texto.at(i) == u'(')
            ++nivel;
        else if (texto.at(i) == u')')
            --nivel;
        if (nivel != 0 || texto.at(i) != u' ')
            continue;
        for (const char* conector : {" AND ", " OR "}) {
            const QLatin1String c(conector);
            if (texto.mid(i, c.size()).compare(c, Qt::CaseInsensitive) == 0) {
                piezas << texto.mid(desde, i - desde) << QString(c).trimmed();
                desde = i + c.size();
                // The loop's own increment then lands on the first character after the connector.
                // The connector is stored from the list, hence in capitals, whatever its case in
                // the script.
                i = desde - 1;
                break;
            }
        }
    }
    piezas << texto.mid(desde);
    // "X BETWEEN a" + "AND" + "b" vuelven a ser una condición.
    static const QRegularExpression between(QStringLiteral("\\bBETWEEN\\b"), QRegularExpression::CaseInsensitiveOption);
    // "X BETWEEN 1 AND 5 AND Y = 2" arrives as five pieces and leaves as three, the first being "X
    // BETWEEN 1 AND 5". The test for an AND already in the piece protects "(X BETWEEN 1 AND 5)",
    // which was never split and must not swallow the condition after it.
    for (qsizetype k = 0; k + 2 < piezas.size(); ++k)
        if (piezas.at(k + 1) == u"AND" && between.match(piezas.at(k)).hasMatch()
            && !piezas.at(k).contains(QRegularExpression(QStringLiteral("\\bAND\\b"), QRegularExpression::CaseInsensitiveOption))) {
            piezas[k] += QStringLiteral(" AND ") + piezas.at(k + 2);
            piezas.remove(k + 1, 2);
        }
    return piezas;
}

// La condición se puede escribir de nuevo desde su fila: campo simple, un operador de la
// lista, un valor que es un texto entre comillas, un número o el marcador; sin paréntesis.
bool Expresable(const QString& condicion, const QString& campo, const QString& operador, const QString& escrito)
{
    // Separar leaves the operator empty when it finds none of its list, as with IN or BETWEEN.
    if (operador.isEmpty() || campo.isEmpty())
        return false;
    const std::vector<bool> dentro = DentroDeTexto(condicion);
    for (qsizetype i = 0; i < condicion.size(); ++i)
        if (!dentro[size_t(i)] && (condicion.at(i) == u'(' || condicion.at(i) == u')'))
            return false;
    const bool entreCorchetes = campo.startsWith(u'[') && campo.endsWith(u']');
    // A blank in an unbracketed field shows that more than a name stands before the operator: "X
    // NOT LIKE 'a'" yields the field "X NOT" and so stays whole, keeping its NOT.
    if (!entreCorchetes && campo.contains(QRegularExpression(QStringLiteral("\\s"))))
        return false;
    return EsTextoEntreComillas(escrito) || EsMarcador(escrito)
           || (ValorSueltoAceptable(escrito) && !escrito.contains(u','));
}

} // namespace

QString ArmaWhereDesdeFiltro(const QString& tabla, const std::vector<FilaFiltro>& filas)
{
    const TiposColumnas tipos = TiposColumnasTabla(tabla);
    QString texto;
    bool primera = true;
    for (const FilaFiltro& f : filas) {
        const QString campo = f.campo.trimmed();
        QString operador = f.operador.trimmed();
        QString valor = f.valor.trimmed();
        const QString yo = f.conector.trimmed();
        const qsizetype barra = operador.indexOf(u'|');
        // Only what follows the first bar is the operator; a row left without one is skipped
        // below.
        if (barra >= 0)
            operador = operador.mid(barra + 1);
        if (campo.isEmpty() || operador.isEmpty())
            continue;
        QString condicion;
        if (operador == kOperadorSQL) {
            condicion = campo;
        } else {
            // The mark is set before quoting, so a blank value on a column that needs quotes gives
            // '<P>' and on another column a bare <P>.
            if (valor.isEmpty())
                valor = QStringLiteral("<P>");
            condicion = campo + u' ' + operador + u' ' + ValorConComillas(valor, RequiereComillas(campo, tipos));
        }
        if (primera) {
            texto = condicion;
            primera = false;
        } else {
            // The connector of the first row used is ignored; after that "O" and "OR" give OR, and
            // anything else, blank included, gives AND. Edad > 18 followed by a blank Nombre with
            // "O" gives "Edad > 18", a line break and " OR Nombre = '<P>'", if only Nombre needs
            // quotes.
            const QString y = yo.toUpper();
            texto += QStringLiteral("\r\n ") + ((y == u"O" || y == u"OR") ? QStringLiteral("OR") : QStringLiteral("AND"))
                     + u' ' + condicion;
        }
    }
    return texto;
}

void CmdSQL_Click(FormularioMotor& frm)
{
    vb::Pasos pasos([](const vb::VbError& error, int) {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("CmdSQL_Click"));
    });
    pasos << [&] {
        frm.ScriptPendiente(false);
        QString lista;
        const QStringList seleccionados = frm.Seleccionados();
        if (seleccionados.isEmpty())
            lista = QStringLiteral("*");
        for (const QString& entrada : seleccionados) {
            const qsizetype barra = entrada.indexOf(QLatin1String(" | "), 0, Qt::CaseInsensitive);
            // The name is what precedes " | ". The brackets also make the duplicate test compare
            // whole names: [ID] is not found within [CLIENTE_ID].
            const QString item = u'[' + (barra >= 0 ? entrada.left(barra) : entrada) + u']';
            if (lista.isEmpty())
                lista = item;
            else if (!lista.contains(item, Qt::CaseInsensitive))
                lista += QStringLiteral(", ") + item;
        }
        // The table whose column types decide the quoting is read from position 200 of the
        // definition text, while the FROM below uses TablaActual.
        const QString condiciones = ArmaWhereDesdeFiltro(frm.TextoDefinicion().mid(200).trimmed(), frm.Filtros());
        QString script = QStringLiteral("SELECT ") + lista + QStringLiteral("\r\nFROM ") + frm.TablaActual().trimmed();
        if (!condiciones.trimmed().isEmpty())
            script += QStringLiteral(" where ") + condiciones;
        const QString orden = frm.TextoCampo(QStringLiteral("CamposOrdenar"));
        if (!orden.isEmpty())
            script += QStringLiteral("  order by ") + orden;
        frm.TextoScript(script);
        // Parameters are loaded after the new script has been set, and only if there are
        // conditions.
        if (!condiciones.isEmpty())
            frm.CargarParametros();
        frm.SeleccionarSolapa(0);
    };
    pasos.Ejecutar();
}

namespace {

// SepararCondicion; `escrito` recibe el valor tal como está en la condición.
void Separar(const QString& condicion, QString& campo, QString& operador, QString& valor, QString& escrito)
{
    escrito.clear();
    campo.clear();
    operador.clear();
    valor.clear();
    // The "<" and ">" of a mark would pass for operators, so its three characters are flagged and
    // matches touching them are skipped.
    std::vector<bool> enMarcador(size_t(condicion.size()), false);
    for (qsizetype p = condicion.indexOf(QLatin1String("<P>"), 0, Qt::CaseInsensitive); p >= 0;
         p = condicion.indexOf(QLatin1String("<P>"), p + 3, Qt::CaseInsensitive))
        for (qsizetype k = p; k < p + 3; ++k)
            enMarcador[size_t(k)] = true;
    // The order of this list decides, not the position in the text: the two-character operators
    // come first, or "A <= 5" would be read as "<" with the value "= 5".
    for (const char* op : {">=", "<=", "<>", "=", ">", "<", "LIKE"}) {
        const QLatin1String o(op);
        for (qsizetype p = condicion.indexOf(o, 0, Qt::CaseInsensitive); p >= 0;
             p = condicion.indexOf(o, p + 1, Qt::CaseInsensitive)) {
            bool fuera = true;
            for (qsizetype k = p; k < p + o.size(); ++k)
                fuera = fuera && !enMarcador[size_t(k)];
            if (!fuera)
                continue;
            campo = condicion.left(p).trimmed();
            const QString despues = condicion.mid(p + o.size()).trimmed();
            // The table prefix is dropped, so "T.X = 5" gives the field X, but before a bare mark
            // it is kept: "T.X = <P>" gives T.X.
            if (despues.compare(QLatin1String("<P>"), Qt::CaseInsensitive) != 0) {
                const qsizetype punto = campo.indexOf(u'.');
                if (punto >= 0)
                    campo = campo.mid(punto + 1);
            }
            operador = QString(o);
            escrito = despues;
            // Un texto entre comillas se lee con sus comillas dobladas como una sola.
            if (EsTextoEntreComillas(despues))
                valor = despues.mid(1, despues.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
            else
                valor = QString(despues).remove(u'\'');
            // A mark, quoted or not, becomes a blank value; escrito keeps the written form, which
            // Expresable needs to judge the condition.
            if (valor.compare(QLatin1String("<P>"), Qt::CaseInsensitive) == 0
                || valor.compare(QLatin1String("<P>)"), Qt::CaseInsensitive) == 0)
                valor.clear();
            return;
        }
    }
}

} // namespace

void SepararCondicion(const QString& condicion, QString& campo, QString& operador, QString& valor)
{
    QString escrito;
    Separar(condicion, campo, operador, valor, escrito);
}

void CargarFiltrosDesdeSQL(FormularioMotor& frm)
{
    const QString texto = frm.TextoScript();
    // Sólo cuenta la palabra WHERE entera, fuera de textos y de paréntesis (no la de una
    // subconsulta ni la de un nombre como NOWHERE_ID); el siguiente WHERE de ese nivel cierra.
    static const QRegularExpression where(QStringLiteral("where\\b"), QRegularExpression::CaseInsensitiveOption);
    const std::vector<PalabraSQL> wheres = PalabrasDeNivel(texto, where);
    // Without a WHERE at the outer level the filters already loaded stay untouched, since clearing
    // comes later.
    if (wheres.empty())
        return;
    const qsizetype desde = wheres.front().inicio + wheres.front().largo;
    const qsizetype hasta = wheres.size() > 1 ? wheres.at(1).inicio : texto.size();
    QString pieza = texto.mid(desde, hasta - desde).trimmed();
    // PartirCondiciones recognises connectors only between blanks, so line breaks must become
    // blanks first; CR LF is replaced as a pair to give one blank.
    pieza.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    static const QRegularExpression ordenPor(QStringLiteral("order\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const PalabraSQL& orden : PalabrasDeNivel(pieza, ordenPor))
        if (orden.inicio >= 1) {
            pieza.truncate(orden.inicio);
            break;
        }
    frm.LimpiarFiltros();
    QString pendiente;
    // "T.A = 5 and B in (1,2)" gives a row A, =, 5 without connector, then the row "B in (1,2)"
    // under kOperadorSQL with AND. The connector waits in pendiente for the condition that follows
    // it.
    for (const QString& p : PartirCondiciones(pieza)) {
        const QString t = p.trimmed();
        if (t == u"AND" || t == u"OR") {
            pendiente = t;
            continue;
        }
        QString campo, operador, valor, escrito;
        Separar(t, campo, operador, valor, escrito);
        if (Expresable(t, campo, operador, escrito))
            frm.AgregarFiltro({campo, frm.NombreOperador(operador), valor, pendiente});
        else
            frm.AgregarFiltro({t, frm.NombreOperador(kOperadorSQL), QString(), pendiente});
        pendiente.clear();
    }
}

QString BuildWhereFromListView(const std::vector<FilaFiltro>& lista)
{
    QString texto;
    bool primera = true;
    for (const FilaFiltro& f : lista) {
        const QString campo = f.campo.trimmed();
        QString operador = f.operador.trimmed();
        if (campo.isEmpty() || operador.isEmpty())
            continue;
        // De "Igual a ... | =" va el símbolo; el nombre no es SQL.
        const qsizetype barra = operador.lastIndexOf(u'|');
        // Here the last bar counts, unlike in ArmaWhereDesdeFiltro, so a name that contains bars
        // still leaves just the symbol.
        if (barra >= 0)
            operador = operador.mid(barra + 1).trimmed();
        QString condicion;
        if (operador == kOperadorSQL) {
            condicion = campo;
        } else {
            const QString valor = f.valor.trimmed();
            // No column types are consulted: 5 stays bare, Ana becomes 'Ana', and a blank value
            // gives an unquoted <P> even for a text column.
            condicion = campo + u' ' + operador + u' ' + (valor.isEmpty() ? QStringLiteral("<P>") : ValorConComillas(valor, false));
        }
        if (primera) {
            texto = condicion;
            primera = false;
        } else {
            const QString y = f.conector.trimmed().toUpper();
            texto += QStringLiteral("\r\n ") + ((y == u"O" || y == u"OR") ? QStringLiteral("OR") : QStringLiteral("AND"))
                     + u' ' + condicion;
        }
    }
    return texto;
}
