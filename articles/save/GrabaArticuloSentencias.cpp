// Sentencias de las filas del artículo, de su lista de precios, de las tablas de códigos y de
// las equivalencias de unidad.
#include "articles/save/GrabaArticulo.h"

#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "database/ModCamposValores.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"

namespace {

// Only joins the value lists of hand-written inserts. The order of those values must follow the
// order of the column names, because nothing else ties one to the other.
const QString kComa = QStringLiteral(",");

// Any nonzero value counts as set, so a VB style True of -1 is written as 1 and not as -1.
QString Bandera(int valor)
{
    return valor != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

// Nombre de la lista en su cabecera ("" sin cabecera).
QString NombreLista(const QString& lista4)
{
    // Both callers pass the code already set to width 4, the same form they write to IDLISTA, so
    // the header and the price row are looked up by one key.
    return vb::CStr(gUtil->ValorNoNulo(gDBPrincipal->DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), lista4,
                                                                QStringLiteral("Nombre"), QStringLiteral("IdLista"),
                                                                vb::Variant(8), QString(), true, false)));
}

// Importe de una caja como texto que SQLValue "@" vuelve a leer igual.
QString Importe(const QString& texto)
{
    return vb::CStr(gUtil->TextoAMoneda(vb::Variant(texto)));
}

} // namespace

// The result carries its own delimiters. Callers concatenate it straight into the SQL and must not
// add quotes around it.
QString LiteralTexto(const QString& texto)
{
    return vb::CStr(gDBPrincipal->SQLValue(vb::Variant(texto), QStringLiteral("'")));
}

// The text is trimmed first because it comes straight from the article data. The "@" kind marks a
// number, so the result goes into the SQL without quotes.
QString LiteralImporte(const QString& texto)
{
    return vb::CStr(gDBPrincipal->SQLValue(vb::Variant(vb::Trim(texto)), QStringLiteral("@")));
}

// Trimming comes before formatting so that stray blanks around the code do not use up part of the
// width: " 12 " is formatted as "12".
QString CodigoAncho(const QString& codigo, int ancho)
{
    return gUtil->FormatoCodigo(vb::Variant(vb::Trim(codigo)), ancho);
}

// A blank setting means class 1, but a filled one must be exactly one digit from 1 to 9: " 3 "
// gives "3", while "0", "12" and "A" give an empty text. An empty result therefore means an
// invalid setting, not an absent one, and callers have to tell it apart before using it.
QString ClasePrecio(const QString& clave)
{
    const QString valor = vb::Trim(Cfg(clave));
    if (valor.isEmpty())
        return QStringLiteral("1");
    if (valor.size() == 1 && valor.at(0) >= QLatin1Char('1') && valor.at(0) <= QLatin1Char('9'))
        return valor;
    return {};
}

// Returns two statements to be run in this order: insert the code if it is missing, then update
// its description if it exists. For a new code the first one creates the row with DescAlta and the
// second finds it and leaves DescCambio; for an existing code only the second has effect. Swapping
// them would leave new rows with DescAlta.
QStringList SentenciasTablaCodigo(const QString& tabla, const QString& codigo, const QString& DescAlta,
                                  const QString& DescCambio)
{
    // The name only selects a branch and is not copied into the SQL, whose table names come from
    // the fixed texts below.
    const QString t = tabla.toLower();
    QString col, desde, alta, cambio, fin;
    if (t == QLatin1String("v_ta_rubros")) {
        col = QStringLiteral("idrubro");
        desde = QStringLiteral("select idrubro from v_ta_rubros where idrubro = ");
        alta = QStringLiteral(" insert into v_ta_rubros (idrubro, descripcion) values (");
        cambio = QStringLiteral(" update v_ta_rubros set descripcion = ");
        fin = QStringLiteral(" ");
    } else if (t == QLatin1String("v_ta_tipoarticulo")) {
        col = QStringLiteral("idTipo");
        desde = QStringLiteral("select idtipo from v_ta_tipoArticulo where idTipo = ");
        alta = QStringLiteral(" insert into v_ta_TipoArticulo (idTipo, descripcion) values (");
        cambio = QStringLiteral(" update v_ta_TipoArticulo set descripcion = ");
    } else {
        // Every name other than the two tested above ends here and works on the units table, so a
        // new code table needs its own branch before this one.
        col = QStringLiteral("idunidad");
        desde = QStringLiteral("select idunidad from v_ta_unidad where idunidad = ");
        alta = QStringLiteral(" insert into v_ta_unidad (idunidad, descripcion) values (");
        cambio = QStringLiteral(" update v_ta_unidad set descripcion = ");
    }
    // The same literal serves the existence test, the insert and the update, so all three aim at
    // one row. The code is not padded here: it must arrive in the form in which the table stores
    // it.
    const QString lit = LiteralTexto(codigo);
    const QString salto = QStringLiteral("\r\n");
    return {QStringLiteral("if not exists(") + desde + lit + QStringLiteral(") ") + salto + alta + lit + kComa
                + LiteralTexto(DescAlta) + QStringLiteral(")"),
            QStringLiteral("if exists(") + desde + lit + QStringLiteral(") ") + salto + cambio + LiteralTexto(DescCambio)
                + QStringLiteral(" where ") + col + QStringLiteral(" = ") + lit + fin};
}

// V and P are suffixes of the price columns: with V "1" and P "2" the sale price goes to precio1
// and the cost to precio2. An empty P leaves the second column out. V and P must differ, since SQL
// rejects an insert that names a column twice. fecha1 and fecha2 are inserted as they come, so
// they must already be valid SQL expressions.
QString SentenciaAltaArticulo(const DatosArticulo& d, const QString& codigo25, const QString& rubro,
                              const QString& tipo, const QString& unidad, const QString& V, const QString& P,
                              const QString& fecha1, const QString& fecha2)
{
    QString texto = QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo,DesdeTrigger,CodigoBarra,Descripcion,IdUnidad,"
                                   "UsaSerie,UsaLote,Exento,Suspendido,Pesable,idTipo,idRubro, fhultimocosto, fhalta, "
                                   "Costo, precio")
                    + V;
    // This condition and the one that adds the second cost below must stay the same; if only one
    // were met, the later values would shift against their columns.
    if (!P.isEmpty())
        texto += QStringLiteral(", precio") + P;
    texto += QStringLiteral(", CuentaProveedor, CodigoArtProveedor,RutaImagen) VALUES (");
    // One value per column, in the order of the names above. codigo25 is only quoted here, so the
    // caller must have set its width, while the other codes are formatted in place.
    QStringList valores{LiteralTexto(codigo25),
                        QStringLiteral("0"),
                        LiteralTexto(CodigoAncho(d.Codigo, 25)),
                        LiteralTexto(vb::Trim(d.Descripcion)),
                        LiteralTexto(CodigoAncho(unidad, 4)),
                        QStringLiteral("0"),
                        QStringLiteral("0"),
                        Bandera(d.Exento),
                        QStringLiteral("0"),
                        Bandera(d.Pesable),
                        LiteralTexto(CodigoAncho(tipo, 4)),
                        LiteralTexto(CodigoAncho(rubro, 4)),
                        fecha1,
                        fecha2,
                        LiteralImporte(d.Costo),
                        LiteralImporte(d.Precio)};
    if (!P.isEmpty())
        valores << LiteralImporte(d.Costo);
    valores << LiteralTexto(vb::Trim(d.CuentaProveedor)) << LiteralTexto(CodigoAncho(d.CodigoArtProveedor, 25))
            << LiteralTexto(vb::Trim(d.RutaImagen));
    return texto + valores.join(kComa) + QStringLiteral(")");
}

// Unlike the article insert, the column with suffix P is always present: an empty P writes the
// cost to plain Precio. The cost thus appears twice, in Costo and in Precio plus P, and the sale
// price goes to PRECIO plus V. The two suffixes must differ here too. The row is always created
// with list type V.
QString SentenciaAltaPrecio(const DatosArticulo& d, const QString& codigo25, const QString& lista,
                            const QString& nombreLista, const QString& V, const QString& P)
{
    return QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA,DESDETRIGGER,descripcionarticulo,IdArticulo,ConIVA,"
                          "TipoLista, Nombre, Costo, Utilidad,Precio")
           + P + QStringLiteral(", PRECIO") + V + QStringLiteral(") VALUES (")
           + QStringList{LiteralTexto(CodigoAncho(lista, 4)), QStringLiteral("0"),
                         LiteralTexto(vb::Trim(d.Descripcion)), LiteralTexto(codigo25), QStringLiteral("1"),
                         QStringLiteral("'V'"), LiteralTexto(nombreLista), LiteralImporte(d.Costo),
                         LiteralImporte(d.Utl_P1), LiteralImporte(d.Costo), LiteralImporte(d.Precio)}
                 .join(kComa)
           + QStringLiteral(")");
}

// Changes a single price column of the row that matches article, list and list type; cost, margin
// and the other prices stay as they are. If no row matches, the statement changes nothing and
// creates nothing.
QString SentenciaPrecioVenta(const DatosArticulo& d, const QString& codigo25, const QString& lista,
                             const QString& V, const QString& tipoLista)
{
    return QStringLiteral("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0, PRECIO") + V + QStringLiteral("=")
           + LiteralImporte(d.Precio) + QStringLiteral(" WHERE IDARTICULO=") + LiteralTexto(codigo25)
           + QStringLiteral(" AND IDLISTA=") + LiteralTexto(CodigoAncho(lista, 4))
           + QStringLiteral(" and tipolista = ") + LiteralTexto(tipoLista);
}

// ---- Lista de precios y equivalencias del cambio ----

void GrabacionArticulo::PrecioArticuloGuardado(const DatosArticulo& d, const QString& codigo,
                                               const QString& tipoLista, const QString& n, const QString& m)
{
    // Purchases work without a list, so for them the method ends at the blank test below and
    // queues no price statement.
    if (EsProgramaCompras)
        pIdLista.clear();
    else
        pIdLista = Cfg(QStringLiteral("Pelt_ListaPR"));
    // The member is set before the blank test because PrecioArticuloNuevo reads it later; a stale
    // list would otherwise survive there.
    IdListaPrecio = pIdLista;
    if (vb::Trim(IdListaPrecio).isEmpty())
        return;
    const QString lista4 = CodigoAncho(IdListaPrecio, 4);
    const QString codigo25 = CodigoAncho(codigo, 25);
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDLISTA=") + LiteralTexto(lista4)
                                     + QStringLiteral(" AND IDARTICULO=") + LiteralTexto(codigo25),
                                 rs, nullptr, 0, 1, -1, true);
    // State is tested first because ADO raises an error when EOF is asked of a closed recordset. A
    // recordset that did not open counts as no row and leads to the insert.
    const bool existe = rs.State() != 0 && !rs.EOF();
    gDBPrincipal->CierraRecordset(rs);
    const QString nombre = NombreLista(lista4);
    const QString texto = QStringLiteral("'");
    const QString numero = QStringLiteral("@");
    if (existe) {
        // True goes only with the first field of each group and false with the rest, so whichever
        // field is moved to the front must carry it. The search above ignores the list type, so a
        // row of another type is also updated and takes tipoLista.
        AgregaCampoValor(QStringLiteral("NOMBRE"), nombre, texto, true);
        AgregaCampoValor(QStringLiteral("PRECIO") + n, Importe(d.Precio), numero, false);
        // The code is stored at width 4 with leading blanks, which count when SQL compares texts;
        // a bare "1" would be a different value.
        AgregaCampoValor(QStringLiteral("IDMONEDA"), QStringLiteral("   1"), texto, false);
        AgregaCampoValor(QStringLiteral("Costo"), vb::Trim(d.Costo), numero, false);
        if (!m.isEmpty())
            AgregaCampoValor(QStringLiteral("Precio") + m, vb::Trim(d.Costo), numero, false);
        AgregaCampoValor(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), numero, false);
        AgregaCampoValor(QStringLiteral("TIPOLISTA"), tipoLista, texto, false);
        AgregaCampoValor(QStringLiteral("UTILIDAD"), vb::Trim(d.Utl_P1), numero, false);
        AgregaCampoValor(QStringLiteral("DESCRIPCIONARTICULO"), d.Descripcion, texto, false);
        AgregaCampoValor(QStringLiteral("RUBRO"), gUtil->FormatoCodigo(vb::Variant(d.IdRubro), 4), texto, false);
        AgregaCampoValor(QStringLiteral("Idunidad"), gUtil->FormatoCodigo(vb::Variant(d.IdUnidad), 4), texto, false);
        // The True argument asks for an update, and the condition repeats the keys of the search
        // above. The statement is only added to SentenciasSQL, not run here.
        ArmaSentencia(gCamposValores, SentenciasSQL, QStringLiteral("V_MA_PRECIOS"), true,
                      QStringLiteral(" Where IdArticulo = ") + LiteralTexto(codigo25) + QStringLiteral(" AND IDLISTA = ")
                          + LiteralTexto(lista4));
        return;
    }
    AgregaCampoValor(QStringLiteral("IDLISTA"), lista4, texto, true);
    AgregaCampoValor(QStringLiteral("NOMBRE"), nombre, texto, false);
    AgregaCampoValor(QStringLiteral("IDARTICULO"), gUtil->FormatoCodigo(vb::Variant(d.IdArticulo), 25), texto, false);
    AgregaCampoValor(QStringLiteral("COSTO"), Importe(d.Costo), numero, false);
    AgregaCampoValor(QStringLiteral("PRECIO") + n, Importe(d.Precio), numero, false);
    AgregaCampoValor(QStringLiteral("UTILIDAD"), vb::Trim(d.Utl_P1), numero, false);
    AgregaCampoValor(QStringLiteral("IDMONEDA"), QStringLiteral("   1"), texto, false);
    AgregaCampoValor(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), numero, false);
    AgregaCampoValor(QStringLiteral("TIPOLISTA"), tipoLista, texto, false);
    AgregaCampoValor(QStringLiteral("DESCRIPCIONARTICULO"), d.Descripcion, texto, false);
    AgregaCampoValor(QStringLiteral("RUBRO"), gUtil->FormatoCodigo(vb::Variant(d.IdRubro), 4), texto, false);
    AgregaCampoValor(QStringLiteral("Idunidad"), gUtil->FormatoCodigo(vb::Variant(d.IdUnidad), 4), texto, false);
    ArmaSentencia(gCamposValores, SentenciasSQL, QStringLiteral("V_MA_PRECIOS"), false);
}

// Gives the new article the equivalences that other articles hold as valid for all, where its unit
// stands on either side of the pair. GROUP BY folds repeats: the same pair and coefficient on
// fifty articles comes back as one row.
void GrabacionArticulo::EquivalenciasArticuloNuevo(const DatosArticulo& d)
{
    const QString A = gUtil->FormatoCodigo(vb::Variant(d.IdArticulo), 25);
    const QString U = gUtil->FormatoCodigo(vb::Variant(d.IdUnidad), 4);
    // The bare codes go to AgregaCampoValor, which receives the delimiter separately; these quoted
    // ones go into the SQL written by hand.
    const QString a = LiteralTexto(A);
    const QString u = LiteralTexto(U);
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(
        QStringLiteral("SELECT IDUNIDAD,IDUNIDAD_EQUIV,COEFICIENTE FROM S_TA_EQUIV WHERE (IDARTICULO <> ") + a
            + QStringLiteral(" AND IDUNIDAD=") + u + QStringLiteral(" AND PARATODOS=1) OR (IDARTICULO <> ") + a
            + QStringLiteral(" AND IDUNIDAD_EQUIV=") + u
            + QStringLiteral(" AND PARATODOS=1) GROUP BY IDUNIDAD,IDUNIDAD_EQUIV,COEFICIENTE"),
        rs, nullptr, 0, 1, -1, true);
    const QString texto = QStringLiteral("'");
    while (rs.State() != 0 && !rs.EOF()) {
        const QString unidad = vb::CStr(gUtil->ValorNoNulo(rs.Fields[QStringLiteral("IdUnidad")].Value()));
        const QString equiv = vb::CStr(gUtil->ValorNoNulo(rs.Fields[QStringLiteral("IDUNIDAD_EQUIV")].Value()));
        const QString coef = vb::CStr(gUtil->ValorNoNulo(rs.Fields[QStringLiteral("Coeficiente")].Value()));
        // The delete precedes each insert so the article keeps one row per pair. If a pair comes
        // with coefficients 10 and 12, two rows are read and the second delete removes the first
        // insert, leaving the one read last.
        SentenciasSQL << QStringLiteral("delete s_ta_equiv where idarticulo = ") + a + QStringLiteral(" and idunidad = ")
                             + LiteralTexto(unidad) + QStringLiteral(" and IDUNIDAD_EQUIV = ") + LiteralTexto(equiv);
        AgregaCampoValor(QStringLiteral("IdArticulo"), A, texto, true);
        AgregaCampoValor(QStringLiteral("IdUnidad"), unidad, texto, false);
        AgregaCampoValor(QStringLiteral("IDUNIDAD_EQUIV"), equiv, texto, false);
        AgregaCampoValor(QStringLiteral("Coeficiente"), coef, QStringLiteral("@"), false);
        AgregaCampoValor(QStringLiteral("PARATODOS"), QStringLiteral("1"), texto, false);
        ArmaSentencia(gCamposValores, SentenciasSQL, QStringLiteral("S_TA_EQUIV"), false);
        rs.MoveNext();
    }
    gDBPrincipal->CierraRecordset(rs);
}

// Queues an insert without looking for an existing row, so it suits only an article that has no
// price in the list yet. It uses IdListaPrecio as it stands and does not read the setting again.
void GrabacionArticulo::PrecioArticuloNuevo(const DatosArticulo& d, const QString& tipoLista, const QString& n)
{
    // Sin lista no hay fila de precios (una lista en blanco sería una fila suelta).
    if (vb::Trim(IdListaPrecio).isEmpty())
        return;
    const QString lista4 = CodigoAncho(IdListaPrecio, 4);
    const QString texto = QStringLiteral("'");
    const QString numero = QStringLiteral("@");
    AgregaCampoValor(QStringLiteral("IDLISTA"), lista4, texto, true);
    AgregaCampoValor(QStringLiteral("NOMBRE"), NombreLista(lista4), texto, false);
    AgregaCampoValor(QStringLiteral("IDARTICULO"), gUtil->FormatoCodigo(vb::Variant(d.IdArticulo), 25), texto, false);
    AgregaCampoValor(QStringLiteral("COSTO"), Importe(d.Costo), numero, false);
    AgregaCampoValor(QStringLiteral("PRECIO") + n, Importe(d.Precio), numero, false);
    AgregaCampoValor(QStringLiteral("IDMONEDA"), QStringLiteral("   1"), texto, false);
    AgregaCampoValor(QStringLiteral("TIPOLISTA"), tipoLista, texto, false);
    AgregaCampoValor(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), numero, false);
    AgregaCampoValor(QStringLiteral("DESCRIPCIONARTICULO"), d.Descripcion, texto, false);
    AgregaCampoValor(QStringLiteral("RUBRO"), gUtil->FormatoCodigo(vb::Variant(d.IdRubro), 4), texto, false);
    AgregaCampoValor(QStringLiteral("Idunidad"), gUtil->FormatoCodigo(vb::Variant(d.IdUnidad), 4), texto, false);
    ArmaSentencia(gCamposValores, SentenciasSQL, QStringLiteral("V_MA_PRECIOS"), false);
}
