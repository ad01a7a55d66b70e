// Expresiones: Traductor::Region recorre los tokens de una expresión (o de una
// cláusula), arma los nodos y les aplica, en orden, el encadenado de + y -, las
// comparaciones con fechas y la intercalación.
//
// Formas que traduce (las funciones que nombra están en FuncionesSQL.h):
//  - N'texto' -> 'texto'; 0x1F -> X'1F'; !< y !> -> >= y <=; CURRENT_TIMESTAMP -> GETDATE();
//    @@IDENTITY y SCOPE_IDENTITY() -> last_insert_rowid(); @@ROWCOUNT -> changes(); @@ERROR -> 0.
//  - COLLATE ..._CI_... -> NOCASE; ..._CS_... y ..._BIN... -> BINARY.
//  - ISNULL -> IFNULL; LEFT( y RIGHT( -> TSQL_LEFT( y TSQL_RIGHT( (LEFT/RIGHT JOIN no cambian);
//    CONVERT(t, v[, estilo]), CAST(v AS t), TRY_CONVERT, TRY_CAST -> TSQL_CONVERTIR /
//    TSQL_INTENTAR_CONVERTIR('t', v[, estilo]); a una fecha sin estilo se le da el de
//    SET DATEFORMAT mdy (101) o ymd (111). DATEADD/DATEDIFF/DATEPART(parte, ...): la parte
//    entre comillas (DATEPART lleva además SET DATEFIRST). LOG(x) -> ln(x), LOG(x, b) ->
//    log(b, x), CEILING -> ceil, SQUARE(x) -> power(x, 2), COUNT_BIG -> count. Las demás
//    funciones pasan igual (las registradas y las de SQLite). OPTION (...) se quita.
//  - a + b: || si los dos son texto conocido; + si los dos son número conocido; si no,
//    TSQL_SUMA(a, b), que decide al ejecutar como el servidor (texto + texto concatena,
//    número + texto convierte, fecha + número suma días). a - b: - si los dos son número
//    conocido; si no, TSQL_RESTA. & y | van entre paréntesis; ^ no se admite. Tipo conocido:
//    literales, funciones de tipo fijo, CONVERT/CAST, variables (tipo declarado) y columnas
//    cuyo tipo da OpcionesTraduccion::tipoColumna, buscadas por los alias del FROM (una
//    columna sin calificar que está en más de una tabla no tiene tipo conocido).
//  - a / b y a % b: el divisor va en TSQL_DIVISOR, que falla como el servidor (8134) si vale
//    cero, donde SQLite daría Null; un número literal distinto de cero queda igual. La
//    división sigue siendo la de SQLite (entera entre enteros, como en el servidor).
//  - Comparaciones (=, <>, <, >, <=, >=, BETWEEN, IN) de una columna o una expresión de
//    fecha conocida con un literal de texto, a cualquier lado: TSQL_FECHA(columna) y el
//    literal en ISO, leído como el servidor (vacío, 'yyyymmdd', 'yymmdd', 'yyyy', con hora o
//    sin ella, ISO, o numérica según SET DATEFORMAT: dmy mientras el lote no diga otra cosa);
//    un literal que no es fecha falla con el error 241 del servidor. Frente a una columna de
//    tipo no conocido, solo un literal de fecha con separadores. Fecha con fecha (salvo
//    columna con columna): TSQL_FECHA a los dos lados. Un texto que no es columna
//    comparado con un literal numérico se convierte a número, como en el servidor.
//  - Textos sin distinguir mayúsculas, como la intercalación del servidor: SQLite compara
//    con BINARY lo que no es una columna (LTRIM(x), ISNULL(x, ''), a || b, subconsultas,
//    variables...). Si ningún lado de =, <>, !=, <, >, <=, >= es una columna, un número, una
//    fecha o lleva COLLATE, el lado que no es literal (o el izquierdo) lleva COLLATE NOCASE;
//    igual el operando de IN, de BETWEEN y de CASE x WHEN, y los términos de GROUP BY,
//    PARTITION BY y ORDER BY (también el alias o la posición de una de esas expresiones de la
//    lista). La lista de SELECT no cambia (ni los nombres de sus columnas); DISTINCT y UNION
//    siguen distinguiendo mayúsculas en esas expresiones.
// No se traducen (vuelven con error): APPLY, PIVOT, UNPIVOT, OFFSET ... FETCH; FORMAT,
// DATENAME, PATINDEX, OBJECT_ID, IDENT_CURRENT, COL_LENGTH, OPENQUERY, OPENROWSET; otras
// variables @@; el operador ^; otras intercalaciones; tipos que TSQL_CONVERTIR no conoce.
#include "platform/ado/sqlite/TraductorInterno.h"

#include "platform/ado/sqlite/FuncionesSQL.h"

#include <QRegularExpression>

namespace ado::sqlite::traduccion {

namespace {

Tipo TipoDeFuncion(const QString& f)
{
    static const QSet<QString> textos = {"LTRIM",   "RTRIM",  "TRIM",      "UPPER",    "LOWER",  "TSQL_LEFT",
                                         "TSQL_RIGHT", "SUBSTRING", "REPLACE", "REPLICATE", "SPACE", "STR",
                                         "STUFF",   "REVERSE", "CONCAT",   "CHAR",     "NCHAR",  "NEWID",
                                         "HOST_NAME", "QUOTENAME", "DB_NAME", "USER_NAME", "SUSER_SNAME", "APP_NAME"};
    static const QSet<QString> numeros = {"LEN",     "DATALENGTH", "CHARINDEX", "ABS",     "ROUND",   "COUNT",
                                          "SUM",     "AVG",        "YEAR",      "MONTH",   "DAY",     "DATEDIFF",
                                          "DATEPART", "ASCII",     "UNICODE",   "ISNUMERIC", "ISDATE", "FLOOR",
                                          "CEILING", "CEIL",       "SIGN",      "POWER",   "SQRT",    "LN",
                                          "LOG",     "LOG10",      "EXP",       "PI",      "RAND",    "ROW_NUMBER",
                                          "RANK",    "DENSE_RANK", "LAST_INSERT_ROWID", "CHANGES"};
    static const QSet<QString> fechas = {"GETDATE", "SYSDATETIME", "GETUTCDATE", "DATEADD"};
    if (textos.contains(f))
        return Tipo::Texto;
    if (numeros.contains(f))
        return Tipo::Numero;
    if (fechas.contains(f))
        return Tipo::Fecha;
    return Tipo::Desconocido;
}

Nodo NodoDe(ClaseNodo clase, const QString& texto, const QString& clave = {})
{
    Nodo n;
    n.clase = clase;
    n.texto = texto;
    n.clave = clave;
    return n;
}

Nodo Operando(const QString& texto, Tipo tipo)
{
    Nodo n = NodoDe(ClaseNodo::Operando, texto);
    n.tipo = tipo;
    return n;
}

void QuitarBlancosFinales(QList<Nodo>& nodos)
{
    while (!nodos.isEmpty() && nodos.last().clase == ClaseNodo::Espacio)
        nodos.removeLast();
}

int SigNodo(const QList<Nodo>& v, int i)
{
    while (i < v.size() && v[i].clase == ClaseNodo::Espacio)
        ++i;
    return i;
}

int AntNodo(const QList<Nodo>& v, int i)
{
    --i;
    while (i >= 0 && v[i].clase == ClaseNodo::Espacio)
        --i;
    return i;
}

bool ContieneCollate(const Tokens& t)
{
    for (const Token& k : t)
        if (EsPalabra(k, "COLLATE"))
            return true;
    return false;
}

// Un paréntesis con una subconsulta.
bool EsConsulta(const Tokens& dentro)
{
    const int s = Sig(dentro, 0);
    return s < dentro.size() && (EsPalabra(dentro[s], "SELECT") || EsPalabra(dentro[s], "WITH"));
}

// El operando de un IN [NOT IN] que acaba de leerse (-1 si lo último no es un IN).
int OperandoDeIn(const QList<Nodo>& nodos)
{
    const int k = AntNodo(nodos, int(nodos.size()));
    if (k < 0 || nodos[k].clase != ClaseNodo::Clave || nodos[k].clave != u"IN")
        return -1;
    int a = AntNodo(nodos, k);
    if (a >= 0 && nodos[a].clase == ClaseNodo::Clave && nodos[a].clave == u"NOT")
        a = AntNodo(nodos, a);
    return a >= 0 && nodos[a].clase == ClaseNodo::Operando ? a : -1;
}

void SinMayusculas(Nodo& n)
{
    n.texto = (n.compuesto ? u'(' + n.texto + u')' : n.texto) + QStringLiteral(" COLLATE NOCASE");
    n.compuesto = false;
    n.conCollate = true;
}

} // namespace

// ---------------------------------------------------------------- nodos

bool EsOp(const Nodo& n, std::initializer_list<const char*> ops)
{
    if (n.clase != ClaseNodo::Operador)
        return false;
    for (const char* op : ops)
        if (n.clave == QLatin1String(op))
            return true;
    return false;
}

// ---------------------------------------------------------------- intercalación

// SQLite compara con BINARY (distinguiendo mayúsculas) los textos que no son columnas ni
// llevan COLLATE; el servidor, con la intercalación de la base, que no las distingue.

// Un operando que SQLite compararía con BINARY y que puede ser texto.
bool SinIntercalacion(const Nodo& n)
{
    return n.clase == ClaseNodo::Operando && !n.columna && !n.columnaEntreParentesis && !n.conCollate && !n.literalNumero
        && !n.fechaEnvuelta && n.tipo != Tipo::Numero && n.tipo != Tipo::Fecha;
}

// Nombre de un alias sin delimitadores, para buscarlo en ORDER BY ("" si tiene partes).
QString NombreDeAlias(const Nodo& n)
{
    if (n.literalTexto)
        return n.valor.toLower();
    if (!n.columna)
        return {};
    const QString t = n.texto;
    if (t.size() >= 2 && ((t.front() == u'[' && t.back() == u']') || (t.front() == u'"' && t.back() == u'"')))
        return t.mid(1, t.size() - 2).toLower();
    return t.contains(u'.') ? QString() : t.toLower();
}

// ---------------------------------------------------------------- tipos y valores

QString Traductor::TipoColumnaDeclarado(const QString& tabla, const QString& columna) const
{
    if (!e.opciones.tipoColumna || tabla.isEmpty() || columna.isEmpty())
        return {};
    return e.opciones.tipoColumna(tabla, columna);
}

Tipo Traductor::TipoColumna(const Ambito* amb, const QStringList& partes) const
{
    if (!e.opciones.tipoColumna || partes.isEmpty() || !amb)
        return Tipo::Desconocido;
    const QString columna = partes.last();
    if (partes.size() >= 2) {
        const QString calificador = partes[partes.size() - 2];
        for (const Ambito* a = amb; a; a = a->padre)
            for (const TablaAmbito& ta : a->tablas)
                if (ta.alias.compare(calificador, Qt::CaseInsensitive) == 0
                    || (ta.alias.isEmpty() && ta.tabla.compare(calificador, Qt::CaseInsensitive) == 0)
                    || ta.tabla.compare(calificador, Qt::CaseInsensitive) == 0)
                    return TipoDeDeclaracion(TipoColumnaDeclarado(ta.tabla, columna));
        return Tipo::Desconocido;
    }
    for (const Ambito* a = amb; a; a = a->padre) {
        QStringList encontrados;
        for (const TablaAmbito& ta : a->tablas) {
            const QString d = TipoColumnaDeclarado(ta.tabla, columna);
            if (!d.isEmpty())
                encontrados << d;
        }
        if (encontrados.size() == 1)
            return TipoDeDeclaracion(encontrados.first());
        if (encontrados.size() > 1)
            return Tipo::Desconocido;
    }
    return Tipo::Desconocido;
}

// Un literal que es una fecha, en ISO; nada si no lo es. Sin `compacta`, solo las
// fechas escritas con separadores ("15/03/2024", "2024-03-15 10:00").
std::optional<QString> Traductor::LiteralFecha(const QString& valor, bool compacta, bool soloFecha) const
{
    static const QRegularExpression conSeparadores(
        QStringLiteral("^\\s*(\\d{4}[-/.]\\d{1,2}[-/.]\\d{1,2}|\\d{1,2}[-/.]\\d{1,2}[-/.](\\d{4}|\\d{2}))(\\s|T|$)"));
    static const QRegularExpression compactaRe(QStringLiteral("^\\s*\\d{8}(\\s|$)"));
    if (!conSeparadores.match(valor).hasMatch() && !(compacta && compactaRe.match(valor).hasMatch()))
        return std::nullopt;
    const QDateTime f = LeerFechaSQL(valor, e.orden, compacta);
    if (!f.isValid())
        return std::nullopt;
    return soloFecha ? f.toString(QStringLiteral("yyyy-MM-dd")) : TextoFechaSQL(f);
}

// Un literal frente a una fecha conocida, en ISO, como lo convierte el servidor: vacío es
// 1900-01-01; sin separadores, yyyymmdd, yymmdd o yyyy (con la hora tras un blanco); si no,
// lo que lee LeerFechaSQL según SET DATEFORMAT. Lo que no es fecha da el error 241; lo que
// tiene su forma con un día que no existe ('2024-02-30'), el 242.
QString Traductor::LiteralComoFecha(const QString& valor) const
{
    const QString t = valor.trimmed();
    if (t.isEmpty())
        return QStringLiteral("1900-01-01 00:00:00");
    int cifras = 0;
    while (cifras < t.size() && t[cifras] >= u'0' && t[cifras] <= u'9')
        ++cifras;
    QDateTime f;
    bool fueraDeRango = false;
    if (cifras > 0 && (cifras == t.size() || t[cifras].isSpace())) {
        QString dia = t.left(cifras);
        if (cifras == 6) {
            const int anio = dia.left(2).toInt();
            dia = QString::number(anio < 50 ? 2000 + anio : 1900 + anio) + dia.mid(2);
        } else if (cifras == 4) {
            dia += QStringLiteral("0101");
        }
        if (dia.size() == 8)
            f = LeerFechaSQL(dia + t.mid(cifras), e.orden, true, &fueraDeRango);
    } else {
        f = LeerFechaSQL(t, e.orden, false, &fueraDeRango);
    }
    if (!f.isValid()) {
        if (fueraDeRango)
            FallarFechaFueraDeRango();
        FallarConversionFecha();
    }
    return TextoFechaSQL(f);
}

QString Traductor::Conversion(const QString& funcion, const QString& tipo, const QString& expr, QString estilo) const
{
    const FamiliaTipoSQL familia = FamiliaDeTipoSQL(tipo);
    if (familia == FamiliaTipoSQL::Ninguna)
        NoAdmite(QStringLiteral("el tipo de datos %1").arg(tipo));
    // Sin estilo, un texto se lee como fecha según SET DATEFORMAT.
    if (estilo.isEmpty() && familia == FamiliaTipoSQL::Fecha) {
        if (e.orden == u"mdy")
            estilo = QStringLiteral("101");
        else if (e.orden == u"ymd")
            estilo = QStringLiteral("111");
    }
    QString r = funcion + u'(' + LiteralSQL(tipo) + QStringLiteral(", ") + expr.trimmed();
    if (!estilo.isEmpty())
        r += QStringLiteral(", ") + estilo.trimmed();
    return r + u')';
}

QString Traductor::Variable(const Token& k, Tipo* tipo) const
{
    const QString nombre = k.texto;
    if (nombre.startsWith(QLatin1String("@@"))) {
        const QString g = nombre.toUpper();
        *tipo = Tipo::Numero;
        if (g == u"@@IDENTITY")
            return QStringLiteral("last_insert_rowid()");
        if (g == u"@@ROWCOUNT")
            return QStringLiteral("changes()");
        if (g == u"@@ERROR")
            return QStringLiteral("0");
        NoAdmite(QStringLiteral("la variable global %1").arg(nombre));
    }
    const QString clave = nombre.mid(1).toLower();
    if (!e.variables.contains(clave))
        Fallar(QStringLiteral("Debe declarar la variable escalar \"%1\".").arg(nombre));
    *tipo = TipoDeDeclaracion(e.variables.value(clave));
    return RefVariable(clave);
}

// ---------------------------------------------------------------- región

Resultado Traductor::Region(const Tokens& t, const Ambito* amb)
{
    const NivelAnidado nivel(e.profundidad);
    QList<Nodo> nodos;
    for (int i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        switch (k.tipo) {
        case TipoToken::Espacio:
        case TipoToken::Comentario:
            nodos << NodoDe(ClaseNodo::Espacio, k.texto);
            break;
        case TipoToken::Texto: {
            Nodo n = Operando(k.texto.startsWith(u'\'') ? k.texto : k.texto.mid(1), Tipo::Texto);
            n.literalTexto = true;
            n.valor = ValorDeTexto(k);
            nodos << n;
            break;
        }
        case TipoToken::Numero: {
            QString texto = k.texto;
            if (texto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
                QString hex = texto.mid(2);
                if (hex.size() % 2)
                    hex.prepend(u'0');
                texto = QStringLiteral("X'") + hex + u'\'';
            }
            Nodo n = Operando(texto, Tipo::Numero);
            n.literalNumero = true;
            nodos << n;
            break;
        }
        case TipoToken::Variable: {
            Tipo tipo = Tipo::Desconocido;
            const QString texto = Variable(k, &tipo);
            nodos << Operando(texto, tipo);
            break;
        }
        case TipoToken::Abre: {
            const int j = Cierre(t, i);
            const Tokens dentro = Rango(t, i + 1, j);
            if (EsGrupoDeSugerencias(dentro)) {
                QuitarBlancosFinales(nodos);
                if (!nodos.isEmpty() && nodos.last().clase == ClaseNodo::Clave && nodos.last().clave == u"WITH") {
                    nodos.removeLast();
                    QuitarBlancosFinales(nodos);
                }
            } else if (const int a = OperandoDeIn(nodos); a >= 0 && nodos[a].tipo == Tipo::Fecha && !EsConsulta(dentro)) {
                // fecha IN ('...', ...): cada literal se lee como fecha.
                nodos << ListaDeFechas(dentro, amb);
                if (!nodos[a].fechaEnvuelta) {
                    nodos[a].texto = QStringLiteral("TSQL_FECHA(") + nodos[a].texto + u')';
                    nodos[a].fechaEnvuelta = true;
                }
            } else {
                nodos << Grupo(dentro, amb);
            }
            i = j;
            break;
        }
        case TipoToken::Palabra:
        case TipoToken::Nombre:
            i = PalabraONombre(t, i, amb, nodos);
            break;
        case TipoToken::Operador: {
            QString op = k.texto;
            if (op == u"!<")
                op = QStringLiteral(">=");
            else if (op == u"!>")
                op = QStringLiteral("<=");
            nodos << NodoDe(ClaseNodo::Operador, op, op);
            break;
        }
        case TipoToken::Coma:
            nodos << NodoDe(ClaseNodo::Coma, k.texto);
            break;
        case TipoToken::Otro:
            if (k.texto.startsWith(u'?'))
                nodos << Operando(k.texto, Tipo::Desconocido);
            else
                nodos << NodoDe(ClaseNodo::Otro, k.texto);
            break;
        default:
            nodos << NodoDe(ClaseNodo::Otro, k.texto);
            break;
        }
    }
    Divisores(nodos);
    Encadenar(nodos);
    Comparaciones(nodos);
    Intercalar(nodos);
    Resultado r;
    for (const Nodo& n : nodos) {
        r.texto += n.texto;
        if (n.clase != ClaseNodo::Espacio) {
            r.significativos << n;
            r.nodo = n;
        }
    }
    r.unico = r.significativos.size() == 1 && r.nodo.clase == ClaseNodo::Operando;
    if (!r.unico)
        r.nodo = Nodo();
    return r;
}

// La lista de un IN frente a una fecha: los literales en ISO (o el error 241) y las
// expresiones de fecha normalizadas, como en una comparación.
Nodo Traductor::ListaDeFechas(const Tokens& dentro, const Ambito* amb)
{
    QStringList miembros;
    for (const Tokens& m : PartirEnComas(dentro)) {
        const Resultado r = Region(m, amb);
        if (!r.unico || (!r.nodo.literalTexto && r.nodo.tipo != Tipo::Fecha)) {
            miembros << r.texto;
            continue;
        }
        const int a = Sig(m, 0);
        int b = int(m.size()) - 1;
        while (b > a && !EsSignificativo(m[b]))
            --b;
        const QString valor = r.nodo.literalTexto ? LiteralSQL(LiteralComoFecha(r.nodo.valor))
            : r.nodo.fechaEnvuelta                ? r.nodo.texto
                                                  : QStringLiteral("TSQL_FECHA(") + r.nodo.texto + u')';
        miembros << Texto(m, 0, a) + valor + Texto(m, b + 1, m.size());
    }
    return Operando(u'(' + miembros.join(u',') + u')', Tipo::Desconocido);
}

Nodo Traductor::Grupo(const Tokens& dentro, const Ambito* amb)
{
    if (EsConsulta(dentro))
        return Operando(u'(' + Consulta(dentro, amb) + u')', Tipo::Desconocido);
    const Resultado r = Region(dentro, amb);
    Nodo n = Operando(u'(' + r.texto + u')', r.unico ? r.nodo.tipo : Tipo::Desconocido);
    n.columnaEntreParentesis = r.unico && (r.nodo.columna || r.nodo.columnaEntreParentesis);
    n.conCollate = ContieneCollate(dentro);
    return n;
}

int Traductor::PalabraONombre(const Tokens& t, int i, const Ambito* amb, QList<Nodo>& nodos)
{
    const Token& k = t[i];
    const QString u = Mayus(k);
    const int s = Sig(t, i + 1);
    const bool abreDespues = s < t.size() && t[s].tipo == TipoToken::Abre;
    if (k.tipo == TipoToken::Palabra) {
        if (u == u"CASE") {
            const int fin = FinCase(t, i);
            const Resultado r = Region(Rango(t, i + 1, fin), amb);
            Nodo n = Operando(k.texto + r.texto + t[fin].texto, Tipo::Desconocido);
            n.conCollate = ContieneCollate(Rango(t, i + 1, fin));
            nodos << n;
            return fin;
        }
        if (u == u"NULL") {
            nodos << Operando(k.texto, Tipo::Desconocido);
            return i;
        }
        if (u == u"CURRENT_TIMESTAMP") {
            nodos << Operando(QStringLiteral("GETDATE()"), Tipo::Fecha);
            return i;
        }
        if (u == u"OPTION" && abreDespues) {
            QuitarBlancosFinales(nodos);
            return Cierre(t, s);
        }
        if (u == u"COLLATE") {
            if (s >= t.size() || (t[s].tipo != TipoToken::Palabra && t[s].tipo != TipoToken::Nombre))
                SintaxisCerca(k.texto);
            const QString nombre = NombreSinDelimitar(t[s]).toUpper();
            QString destino = nombre;
            if (nombre == u"NOCASE" || nombre.contains(QLatin1String("_CI")))
                destino = QStringLiteral("NOCASE");
            else if (nombre == u"BINARY" || nombre.contains(QLatin1String("_CS")) || nombre.contains(QLatin1String("_BIN")))
                destino = QStringLiteral("BINARY");
            else if (nombre != u"RTRIM" && nombre != u"SQLSRV")
                NoAdmite(QStringLiteral("la intercalación %1").arg(NombreSinDelimitar(t[s])));
            nodos << NodoDe(ClaseNodo::Clave, k.texto, u) << NodoDe(ClaseNodo::Espacio, QStringLiteral(" "))
                  << NodoDe(ClaseNodo::Clave, destino, destino);
            return s;
        }
        if (u == u"APPLY" || u == u"PIVOT" || u == u"UNPIVOT")
            NoAdmite(u);
        if (u == u"OFFSET")
            NoAdmite(QStringLiteral("OFFSET ... FETCH"));
        const bool funcionReservada = (u == u"LEFT" || u == u"RIGHT") && abreDespues;
        if (EsReservada(k) && !funcionReservada) {
            nodos << NodoDe(ClaseNodo::Clave, k.texto, u);
            return i;
        }
    }
    const NombreCompuesto nombre = LeerNombre(t, i);
    const int d = Sig(t, nombre.fin + 1);
    if (d < t.size() && t[d].tipo == TipoToken::Abre && nombre.limpios.last() != u"*"
        && !EsGrupoDeSugerencias(Rango(t, d + 1, Cierre(t, d)))) {
        const int c = Cierre(t, d);
        Nodo f = Funcion(nombre, Rango(t, d + 1, c), amb);
        f.conCollate = ContieneCollate(Rango(t, d + 1, c));
        nodos << f;
        return c;
    }
    Nodo n = Operando(nombre.salida.join(u'.'), Tipo::Desconocido);
    n.columna = true;
    n.tipo = TipoColumna(amb, nombre.limpios);
    nodos << n;
    return nombre.fin;
}

Nodo Traductor::Funcion(const NombreCompuesto& nombre, const Tokens& dentro, const Ambito* amb)
{
    const QString u = nombre.limpios.last().toUpper();
    QStringList prefijo = nombre.salida;
    prefijo.removeLast();
    const QString calificador = prefijo.isEmpty() ? QString() : prefijo.join(u'.') + u'.';
    const QList<Tokens> args = PartirEnComas(dentro);
    auto cantidad = [&](int minimo, int maximo) {
        if (args.size() < minimo || args.size() > maximo)
            Fallar(QStringLiteral("La función %1 requiere %2 argumento(s).")
                       .arg(nombre.limpios.last(), minimo == maximo ? QString::number(minimo)
                                                                   : QStringLiteral("%1 a %2").arg(minimo).arg(maximo)));
    };
    auto textos = [&](int desde = 0) {
        QStringList r;
        for (int k = desde; k < args.size(); ++k)
            r << Region(args[k], amb).texto;
        return r;
    };
    auto llamada = [&](const QString& f, const QStringList& a, Tipo tipo) {
        return Operando(f + u'(' + a.join(u',') + u')', tipo);
    };
    auto parte = [&](const Tokens& a) {
        const Tokens r = Recortar(a);
        if (r.size() == 1 && r[0].tipo == TipoToken::Palabra)
            return LiteralSQL(r[0].texto.toLower());
        if (r.size() == 1 && r[0].tipo == TipoToken::Texto)
            return LiteralSQL(ValorDeTexto(r[0]).toLower());
        SintaxisCerca(TextoDeTokens(r));
    };

    if (u == u"ISNULL") {
        cantidad(2, 2);
        const Resultado a = Region(args[0], amb), b = Region(args[1], amb);
        const Tipo tipo = a.unico && a.nodo.tipo != Tipo::Desconocido ? a.nodo.tipo : (b.unico ? b.nodo.tipo : Tipo::Desconocido);
        return llamada(QStringLiteral("IFNULL"), {a.texto, b.texto}, tipo);
    }
    if (u == u"LEFT" || u == u"RIGHT") {
        cantidad(2, 2);
        return llamada(QStringLiteral("TSQL_") + u, textos(), Tipo::Texto);
    }
    if (u == u"CONVERT" || u == u"TRY_CONVERT") {
        cantidad(2, 3);
        const QString tipo = TextoDeTipo(args[0]);
        const QString expr = Region(args[1], amb).texto;
        const QString estilo = args.size() > 2 ? Region(args[2], amb).texto : QString();
        const QString f = u == u"CONVERT" ? QStringLiteral("TSQL_CONVERTIR") : QStringLiteral("TSQL_INTENTAR_CONVERTIR");
        return Operando(Conversion(f, tipo, expr, estilo), TipoDeDeclaracion(tipo));
    }
    if (u == u"CAST" || u == u"TRY_CAST") {
        const int as = BuscarNivel0(dentro, 0, [&](int k) { return EsPalabra(dentro[k], "AS"); });
        if (as >= dentro.size() || Vacio(Rango(dentro, 0, as)) || Vacio(Rango(dentro, as + 1, dentro.size())))
            SintaxisCerca(nombre.limpios.last());
        const QString tipo = TextoDeTipo(Rango(dentro, as + 1, dentro.size()));
        const QString expr = Region(Rango(dentro, 0, as), amb).texto;
        const QString f = u == u"CAST" ? QStringLiteral("TSQL_CONVERTIR") : QStringLiteral("TSQL_INTENTAR_CONVERTIR");
        return Operando(Conversion(f, tipo, expr, QString()), TipoDeDeclaracion(tipo));
    }
    if (u == u"DATEADD" || u == u"DATEDIFF") {
        cantidad(3, 3);
        QStringList a = textos(1);
        a.prepend(parte(args[0]));
        return llamada(u, a, u == u"DATEADD" ? Tipo::Fecha : Tipo::Numero);
    }
    if (u == u"DATEPART") {
        cantidad(2, 2);
        QStringList a = textos(1);
        a.prepend(parte(args[0]));
        if (e.primerDia > 0)
            a << QStringLiteral(" ") + QString::number(e.primerDia);
        return llamada(u, a, Tipo::Numero);
    }
    if (u == u"DATENAME" || u == u"FORMAT" || u == u"PATINDEX" || u == u"OBJECT_ID" || u == u"IDENT_CURRENT"
        || u == u"COL_LENGTH" || u == u"OPENQUERY" || u == u"OPENROWSET")
        NoAdmite(QStringLiteral("la función %1").arg(nombre.limpios.last()));
    if (u == u"LOG") {
        cantidad(1, 2);
        const QStringList a = textos();
        if (a.size() == 1)
            return llamada(QStringLiteral("ln"), a, Tipo::Numero);
        return llamada(QStringLiteral("log"), {a[1], a[0]}, Tipo::Numero);
    }
    if (u == u"CEILING")
        return llamada(QStringLiteral("ceil"), textos(), Tipo::Numero);
    if (u == u"SQUARE") {
        cantidad(1, 1);
        return llamada(QStringLiteral("power"), {textos().first(), QStringLiteral(" 2")}, Tipo::Numero);
    }
    if (u == u"SCOPE_IDENTITY") {
        cantidad(0, 0);
        return Operando(QStringLiteral("last_insert_rowid()"), Tipo::Numero);
    }
    if (u == u"COUNT_BIG")
        return llamada(QStringLiteral("count"), textos(), Tipo::Numero);
    if (u == u"NULLIF" || u == u"COALESCE" || u == u"MAX" || u == u"MIN") {
        QStringList a;
        Tipo tipo = Tipo::Desconocido;
        for (const Tokens& arg : args) {
            const Resultado r = Region(arg, amb);
            a << r.texto;
            if (tipo == Tipo::Desconocido && r.unico)
                tipo = r.nodo.tipo;
        }
        return llamada(calificador + nombre.salida.last(), a, tipo);
    }
    return llamada(calificador + nombre.salida.last(), textos(), TipoDeFuncion(u));
}

// a / b y a % b: el divisor va en TSQL_DIVISOR, que da el error del servidor si vale cero
// (SQLite daría Null); un número literal distinto de cero queda como está.
void Traductor::Divisores(QList<Nodo>& v)
{
    for (int p = 0; p < v.size(); ++p) {
        if (!EsOp(v[p], {"/", "%"}))
            continue;
        const int antes = AntNodo(v, p);
        if (antes < 0 || v[antes].clase != ClaseNodo::Operando)
            continue;
        const int desde = SigNodo(v, p + 1);
        int k = desde;
        while (k < v.size() && EsOp(v[k], {"+", "-", "~"}))
            k = SigNodo(v, k + 1);
        if (k >= v.size() || v[k].clase != ClaseNodo::Operando)
            continue;
        if (k == desde && v[k].literalNumero && v[k].texto.toDouble() != 0.0)
            continue;
        QString texto;
        for (int x = desde; x <= k; ++x)
            texto += v[x].texto;
        Nodo divisor = Operando(QStringLiteral("TSQL_DIVISOR(") + texto + u')', v[k].tipo);
        v[desde] = divisor;
        v.remove(desde + 1, k - desde);
    }
}

// Términos unidos por + - (y & |): a + b con su tipo decide || , + o TSQL_SUMA.
void Traductor::Encadenar(QList<Nodo>& v)
{
    struct Termino
    {
        int desde = 0, hasta = 0;
        Tipo tipo = Tipo::Desconocido;
    };
    auto esUnario = [](const Nodo& n) { return EsOp(n, {"+", "-", "~"}); };
    auto leerTermino = [&](int i, Termino* r) -> bool {
        bool compuesto = false;
        auto factor = [&](int k, int* fin) -> bool {
            while (k < v.size() && esUnario(v[k])) {
                compuesto = true;
                k = SigNodo(v, k + 1);
            }
            if (k >= v.size() || v[k].clase != ClaseNodo::Operando)
                return false;
            *fin = k;
            return true;
        };
        int fin = 0;
        if (!factor(i, &fin))
            return false;
        const Tipo primero = v[fin].tipo;
        for (;;) {
            const int k = SigNodo(v, fin + 1);
            int f2 = 0;
            if (k < v.size() && EsOp(v[k], {"*", "/", "%"}) && factor(SigNodo(v, k + 1), &f2)) {
                compuesto = true;
                fin = f2;
            } else {
                break;
            }
        }
        r->desde = i;
        r->hasta = fin;
        r->tipo = compuesto ? Tipo::Numero : primero;
        return true;
    };
    auto texto = [&](int a, int b) {
        QString s;
        for (int k = a; k <= b; ++k)
            s += v[k].texto;
        return s;
    };

    QList<Nodo> salida;
    int i = 0;
    while (i < v.size()) {
        Termino t0;
        if (v[i].clase == ClaseNodo::Espacio || !leerTermino(i, &t0)) {
            salida << v[i];
            ++i;
            continue;
        }
        QList<Termino> terminos{t0};
        QList<int> ops;
        int fin = t0.hasta;
        for (;;) {
            const int k = SigNodo(v, fin + 1);
            Termino tk;
            if (k < v.size() && EsOp(v[k], {"+", "-", "&", "|", "^"}) && leerTermino(SigNodo(v, k + 1), &tk)) {
                ops << k;
                terminos << tk;
                fin = tk.hasta;
            } else {
                break;
            }
        }
        if (terminos.size() == 1 && t0.desde == t0.hasta) {
            salida << v[i];
            ++i;
            continue;
        }
        QString acc = texto(t0.desde, t0.hasta);
        Tipo tipo = t0.tipo;
        bool compuesto = t0.desde != t0.hasta; // true: operadores sueltos; false: una llamada
        for (int n = 0; n < ops.size(); ++n) {
            const Termino& tk = terminos[n + 1];
            const int k = ops[n];
            const QString op = v[k].clave;
            const QString der = texto(tk.desde, tk.hasta);
            const QString antes = texto(terminos[n].hasta + 1, k - 1);
            const QString despues = texto(k + 1, tk.desde - 1);
            if (op == u"^")
                NoAdmite(QStringLiteral("el operador ^ (o exclusivo de bits)"));
            if (op == u"&" || op == u"|") {
                acc = u'(' + acc + QStringLiteral(") ") + op + QStringLiteral(" (") + der + u')';
                tipo = Tipo::Numero;
                compuesto = true;
            } else if (op == u"+") {
                if (tipo == Tipo::Numero && tk.tipo == Tipo::Numero) {
                    acc += antes + op + despues + der;
                    compuesto = true;
                } else if (tipo == Tipo::Texto && tk.tipo == Tipo::Texto) {
                    acc += antes + QStringLiteral("||") + despues + der;
                    compuesto = true;
                } else {
                    acc = QStringLiteral("TSQL_SUMA(") + acc + QStringLiteral(", ") + der + u')';
                    compuesto = false;
                    if (tipo == Tipo::Fecha || tk.tipo == Tipo::Fecha)
                        tipo = Tipo::Fecha;
                    else if (tipo == Tipo::Desconocido || tk.tipo == Tipo::Desconocido)
                        tipo = Tipo::Desconocido;
                    else
                        tipo = Tipo::Numero;
                }
            } else {
                if (tipo == Tipo::Numero && tk.tipo == Tipo::Numero) {
                    acc += antes + op + despues + der;
                    compuesto = true;
                } else {
                    acc = QStringLiteral("TSQL_RESTA(") + acc + QStringLiteral(", ") + der + u')';
                    compuesto = false;
                    if (tipo == Tipo::Fecha && tk.tipo == Tipo::Numero)
                        tipo = Tipo::Fecha;
                    else if (tipo == Tipo::Fecha && tk.tipo == Tipo::Fecha)
                        tipo = Tipo::Numero;
                    else if (tipo == Tipo::Desconocido || tk.tipo == Tipo::Desconocido)
                        tipo = Tipo::Desconocido;
                    else
                        tipo = Tipo::Numero;
                }
            }
        }
        Nodo cadena = Operando(acc, tipo);
        cadena.compuesto = compuesto;
        for (int k = t0.desde; k <= fin; ++k)
            cadena.conCollate = cadena.conCollate || v[k].conCollate;
        salida << cadena;
        i = fin + 1;
    }
    v = salida;
}

bool Traductor::AplicarFecha(Nodo& otro, Nodo& literal)
{
    if (!literal.literalTexto || otro.clase != ClaseNodo::Operando || otro.literalTexto)
        return false;
    QString iso;
    if (otro.tipo == Tipo::Fecha) {
        iso = LiteralComoFecha(literal.valor);
    } else {
        // De tipo no conocido: solo un literal con forma de fecha, que puede ser un texto.
        if (!otro.columna || otro.tipo != Tipo::Desconocido)
            return false;
        const auto leida = LiteralFecha(literal.valor, false);
        if (!leida)
            return false;
        iso = *leida;
    }
    literal.texto = LiteralSQL(iso);
    literal.literalTexto = false;
    if (!otro.fechaEnvuelta) {
        otro.texto = QStringLiteral("TSQL_FECHA(") + otro.texto + u')';
        otro.fechaEnvuelta = true;
    }
    return true;
}

void Traductor::Comparaciones(QList<Nodo>& v)
{
    for (int p = 0; p < v.size(); ++p) {
        const Nodo& n = v[p];
        if (EsOp(n, {"=", "<>", "!=", "<", ">", "<=", ">="})) {
            const int a = AntNodo(v, p), b = SigNodo(v, p + 1);
            if (a < 0 || b >= v.size() || v[a].clase != ClaseNodo::Operando || v[b].clase != ClaseNodo::Operando)
                continue;
            Nodo& izq = v[a];
            Nodo& der = v[b];
            if (!AplicarFecha(izq, der))
                AplicarFecha(der, izq);
            // Fecha con fecha: las guardadas sin hora se comparan como las de hora 00:00:00.
            if (izq.tipo == Tipo::Fecha && der.tipo == Tipo::Fecha && !(izq.columna && der.columna))
                for (Nodo* x : {&izq, &der})
                    if (!x->fechaEnvuelta) {
                        x->texto = QStringLiteral("TSQL_FECHA(") + x->texto + u')';
                        x->fechaEnvuelta = true;
                    }
            // Un texto que no es columna comparado con un número se convierte a número.
            auto numerico = [](Nodo& texto, const Nodo& numero) {
                if (texto.tipo != Tipo::Texto || texto.columna || !numero.literalNumero)
                    return;
                const bool entero = !numero.texto.contains(u'.') && !numero.texto.contains(u'e', Qt::CaseInsensitive);
                texto.texto = QStringLiteral("TSQL_CONVERTIR('%1', %2)").arg(entero ? QStringLiteral("int") : QStringLiteral("float"), texto.texto);
                texto.tipo = Tipo::Numero;
                texto.literalTexto = false;
            };
            numerico(izq, der);
            numerico(der, izq);
        } else if (n.clase == ClaseNodo::Clave && n.clave == u"BETWEEN") {
            int a = AntNodo(v, p);
            if (a >= 0 && v[a].clase == ClaseNodo::Clave && v[a].clave == u"NOT")
                a = AntNodo(v, a);
            const int b = SigNodo(v, p + 1);
            const int y = b < v.size() ? SigNodo(v, b + 1) : int(v.size());
            const int c = y < v.size() ? SigNodo(v, y + 1) : int(v.size());
            if (a < 0 || c >= v.size() || v[y].clave != u"AND")
                continue;
            if (v[a].clase != ClaseNodo::Operando || v[b].clase != ClaseNodo::Operando || v[c].clase != ClaseNodo::Operando)
                continue;
            AplicarFecha(v[a], v[b]);
            AplicarFecha(v[a], v[c]);
            // Un literal entre dos fechas se lee como fecha frente a ellas.
            if (v[a].literalTexto && (v[b].tipo == Tipo::Fecha || v[c].tipo == Tipo::Fecha)) {
                AplicarFecha(v[b].tipo == Tipo::Fecha ? v[b] : v[c], v[a]);
                for (Nodo* x : {&v[b], &v[c]})
                    if (x->tipo == Tipo::Fecha && !x->fechaEnvuelta) {
                        x->texto = QStringLiteral("TSQL_FECHA(") + x->texto + u')';
                        x->fechaEnvuelta = true;
                    }
            }
        }
    }
}

void Traductor::Intercalar(QList<Nodo>& v)
{
    auto clave = [&](int i, const char* c) { return i >= 0 && i < v.size() && v[i].clase == ClaseNodo::Clave && v[i].clave == QLatin1String(c); };
    auto operando = [&](int i) { return i >= 0 && i < v.size() && v[i].clase == ClaseNodo::Operando; };
    // El que no es un literal, si lo hay: los literales quedan como vinieron.
    auto marcar = [&](Nodo& a, Nodo& b) { SinMayusculas(a.literalTexto && !b.literalTexto ? b : a); };

    // CASE x WHEN ...: x se compara con cada WHEN.
    const int primero = SigNodo(v, 0);
    if (operando(primero) && clave(SigNodo(v, primero + 1), "WHEN") && SinIntercalacion(v[primero]) && !v[primero].literalTexto)
        SinMayusculas(v[primero]);

    for (int p = 0; p < v.size(); ++p) {
        if (EsOp(v[p], {"=", "<>", "!=", "<", ">", "<=", ">="})) {
            const int a = AntNodo(v, p), b = SigNodo(v, p + 1);
            if (!operando(a) || !operando(b) || clave(SigNodo(v, b + 1), "COLLATE"))
                continue;
            if (SinIntercalacion(v[a]) && SinIntercalacion(v[b]))
                marcar(v[a], v[b]);
        } else if (clave(p, "IN")) {
            int a = AntNodo(v, p);
            if (clave(a, "NOT"))
                a = AntNodo(v, a);
            if (operando(a) && SinIntercalacion(v[a]) && !v[a].literalTexto)
                SinMayusculas(v[a]);
        } else if (clave(p, "BETWEEN")) {
            int a = AntNodo(v, p);
            if (clave(a, "NOT"))
                a = AntNodo(v, a);
            const int b = SigNodo(v, p + 1);
            const int y = SigNodo(v, b + 1);
            const int c = SigNodo(v, y + 1);
            if (!operando(a) || !operando(b) || !clave(y, "AND") || !operando(c) || clave(SigNodo(v, c + 1), "COLLATE"))
                continue;
            if (SinIntercalacion(v[a]) && !v[a].literalTexto && SinIntercalacion(v[b]) && SinIntercalacion(v[c]))
                SinMayusculas(v[a]);
        } else if (clave(p, "BY")) {
            // ORDER BY, GROUP BY y PARTITION BY: agrupan y ordenan con la intercalación del término.
            const int antes = AntNodo(v, p);
            const bool orden = clave(antes, "ORDER");
            if (!orden && !clave(antes, "GROUP") && !operando(antes))
                continue;
            if (operando(antes) && v[antes].texto.compare(QLatin1String("PARTITION"), Qt::CaseInsensitive) != 0)
                continue;
            for (int k = SigNodo(v, p + 1); k < v.size();) {
                const int tras = SigNodo(v, k + 1);
                const bool solo = tras >= v.size() || v[tras].clase == ClaseNodo::Coma
                    || (v[tras].clase == ClaseNodo::Clave && v[tras].clave != u"COLLATE");
                if (operando(k) && solo) {
                    Nodo& n = v[k];
                    bool marca = SinIntercalacion(n) && !n.literalTexto;
                    // Un alias o una posición de la lista de SELECT que es un texto sin intercalación.
                    if (orden && m_lista && !marca) {
                        bool entero = false;
                        const int posicion = n.literalNumero ? n.texto.toInt(&entero) : 0;
                        marca = (entero && m_lista->posiciones.contains(posicion))
                            || (n.columna && m_lista->alias.contains(NombreDeAlias(n)));
                    }
                    if (marca)
                        SinMayusculas(n);
                }
                // Al término siguiente; otra cláusula termina la lista.
                int j = k;
                while (j < v.size() && v[j].clase != ClaseNodo::Coma
                       && !(v[j].clase == ClaseNodo::Clave && v[j].clave != u"ASC" && v[j].clave != u"DESC"
                            && v[j].clave != u"COLLATE" && !clave(AntNodo(v, j), "COLLATE")))
                    ++j;
                if (j >= v.size() || v[j].clase != ClaseNodo::Coma)
                    break;
                k = SigNodo(v, j + 1);
            }
        }
    }
}

} // namespace ado::sqlite::traduccion
