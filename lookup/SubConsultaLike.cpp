// Consultas por parte de un texto sobre las tablas de la suite.
#include "lookup/SubConsultaLike.h"

#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "lookup/ArchivoConsultas.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QFileInfo>

namespace {

const QString kRutina = QStringLiteral("SubConsultaLike");
const QString kAviso = QStringLiteral("Aviso al Operador");
const QString kSinCampos = QStringLiteral("No hay seleccionados campos personalizados para la consulta de ");
const QString kExigeClave = QStringLiteral("Atencion, por la gran cantidad de Articulos existentes al consultar se "
                                           "debe ingresar al menos parte de la clave...");

bool Igual(const QString& a, const char* b)
{
    // Only the first text is trimmed, so the constant has to be written without blanks around it.
    return vb::Trim(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool EsSi(const QString& valor)
{
    // Anything other than SI, an empty setting included, counts as no.
    return vb::Trim(valor).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// El archivo de definiciones de gClsCons, si está (sin distinguir mayúsculas en el nombre).
QString ArchivoDefiniciones()
{
    const QString ruta = vb::ResolverRutaSinMayusculas(gClsCons->gRutaMascaraConsultas);
    return !ruta.isEmpty() && QFileInfo(ruta).isFile() ? ruta : QString();
}

// Columnas de un registro: "|A|B|" da "A,B"; las tablas de artículos llevan el nombre de la tabla
// delante de cada columna.
QString ColumnasDeRegistro(const QString& tabla, const QString& campos)
{
    QString columnas;
    const bool stk = Igual(tabla, "STK_MA_ARTICULOS");
    if (stk || Igual(tabla, "V_MA_ARTICULOS")) {
        columnas = gUtil->QuitarRelleno(campos);
        // The last bar goes before the replacement, or it would leave a table name with no column
        // at the end. "|A|B|" becomes "|A|B", then ",V_MA_ARTICULOS.A,V_MA_ARTICULOS.B", and the
        // leading comma is removed below. The first column gets its table name from the bar in
        // front of it.
        if (columnas.endsWith(QLatin1Char('|')))
            columnas.chop(1);
        columnas = vb::Trim(gUtil->ReemplazarValor(
            columnas, QStringLiteral("|"), stk ? QStringLiteral(",STK_MA_ARTICULOS.") : QStringLiteral(",V_MA_ARTICULOS.")));
    } else {
        columnas = vb::Trim(gUtil->ReemplazarValor(campos, QStringLiteral("|"), QStringLiteral(",")));
    }
    if (columnas.startsWith(QLatin1Char(',')))
        columnas.remove(0, 1);
    if (columnas.endsWith(QLatin1Char(',')))
        columnas.chop(1);
    return columnas;
}

// Lo que una familia de tablas pide a la consulta.
struct Consulta
{
    // Familia fills this and the later steps of SubConsultaLike carry it out: first the message,
    // then the query, then the reading of the answer.
    QString aviso;               // mensaje antes de la consulta
    int estiloAviso = 0;
    bool consultar = true;       // false: después del aviso no hay consulta
    QString campoDevuelto;
    QString sentencia;
    bool conDevueltos = false;   // pasa CmpsDevueltos de gClsCons
    // Names added to CmpsDevueltos just before the query runs.
    QStringList agregarDevueltos;
    // Tells the last step how to split the chosen value: taken whole, cut into three fixed-width
    // parts, or accompanied by a second returned value.
    enum class Respuesta { Clave, Destinatario, Tropa } respuesta = Respuesta::Clave;
};

// Trabajo de una llamada.
struct Llamada
{
    Llamada(QString& tabla, QString& texto, bool activos, const QString& condicionDada)
        : Tabla(tabla), Texto(texto), soloActivos(activos), condicionArgumento(condicionDada)
    {
    }

    // Tabla and Texto are the caller's own variables, so changes made while building the query are
    // seen outside. SubConsultaLike puts Tabla back at the end, but not Texto.
    QString& Tabla;
    QString& Texto;
    bool soloActivos;
    const QString& condicionArgumento;

    // Name as the caller passed it, copied before Pasada can change Tabla. Articulos needs it for
    // its FROM, and SubConsultaLike for giving the name back.
    QString tablaOriginal;
    bool conImagen = false;
    // Limits Pasada to a single retry after the missing definitions have been added.
    bool tropaAgregada = false;
    bool definicionEncontrada = false;
    // Working condition: Pasada sets it from the caller's and the definition's, and Familia may
    // extend or replace it before the sentence is built.
    QString condicion;
    QString columnas;
    QString busqueda;
    Consulta consulta;

    // gTopConsArt gets its value in Pasada, which therefore has to run before any sentence is
    // built.
    QString Limite() const { return QString::number(gTopConsArt); }
    // Lo escrito sin blancos a los lados y con las comillas dobladas: siempre un literal.
    QString TextoSQL() const { return vb::Trim(Texto).replace(QLatin1Char('\''), QStringLiteral("''")); }
    // Cola continues a sentence that already has its WHERE, and Donde opens one. With "X = 1" they
    // give " AND X = 1" and " WHERE X = 1"; with a blank condition both give nothing, so no loose
    // keyword is left.
    QString Cola() const { return vb::Trim(condicion).isEmpty() ? QString() : QStringLiteral(" AND ") + condicion; }
    QString Donde(const QString& donde = QStringLiteral(" WHERE ")) const
    {
        return vb::Trim(condicion).isEmpty() ? QString() : donde + condicion;
    }

    void Pasada();
    void Familia();
    // Forma de búsqueda (con texto) o de recorrido (sin texto) con las partes FROM de la familia.
    QString Sentencia(const QString& fromBusqueda, const QString& fromRecorrido) const
    {
        // fromBusqueda must end in WHERE and fromRecorrido must not, since Donde adds it. With
        // limit 1000, columns "CODIGO,NOMBRE", search column CODIGO and text "per", the result is
        // "SELECT top 1000 CODIGO,NOMBRE", the FROM part and "CODIGO LIKE '%per%'". Text made only
        // of blanks still takes the search form, with the pattern '%%'.
        const QString inicio = QStringLiteral("SELECT top ") + Limite() + QLatin1Char(' ') + columnas;
        if (!Texto.isEmpty())
            return inicio + fromBusqueda + busqueda + QStringLiteral(" LIKE '%") + TextoSQL() + QStringLiteral("%'") +
                   Cola();
        return inicio + fromRecorrido + Donde();
    }
    // Sin columnas configuradas: el aviso y ninguna consulta.
    bool SinColumnas(const QString& nombre)
    {
        // "*" is what CamposConsultaTabla returns when it finds no usable definition.
        if (columnas != QLatin1String("*"))
            return false;
        consulta.aviso = kSinCampos + nombre;
        consulta.estiloAviso = ui::vbCritical | ui::vbOKOnly;
        consulta.consultar = false;
        return true;
    }
    void Articulos();
    void PrepararColumnasArticulos(const QString& tabla);
};

void Llamada::Pasada()
{
    // Runs at most twice: a table without a definition gets one more try after
    // AgregaConsultasTropa.
    for (;;) {
        const long limite = vb::CLng(vb::Variant(vb::Val(Cfg(QStringLiteral("TopConsArt")))));
        // A setting that is missing, zero or not a number ends up as 0 and means 1000 rows.
        gTopConsArt = limite == 0 ? 1000 : limite;
        condicion = condicionArgumento;
        // Both article tables share one definition and one branch of Familia. The sentence still
        // reads from the table asked for, through tablaOriginal.
        if (Igual(Tabla, "STK_MA_ARTICULOS"))
            Tabla = QStringLiteral("V_MA_ARTICULOS");
        // A text equal to one of these titles counts as nothing typed, so the query lists rows
        // instead of searching for the title.
        if (Texto.compare(gTituloClientes, Qt::CaseInsensitive) == 0)
            Texto.clear();
        if (Texto.compare(gTituloProveedores, Qt::CaseInsensitive) == 0)
            Texto.clear();

        const QString ruta = ArchivoDefiniciones();
        // Without a definitions file the condition is just the caller's, and the search goes on.
        if (ruta.isEmpty())
            return;
        // The definition's own condition goes first: "A = 1" with the caller's "B = 2" gives "A =
        // 1 and B = 2". If either is blank, the other is used alone, with no joining word.
        if (BuscarConsultaTabla(ruta, Tabla, gRegConsulta) > 0) {
            const QString propia = gRegConsulta.CondicionLimpia();
            if (vb::Trim(condicion).isEmpty())
                condicion = propia;
            else if (!propia.isEmpty())
                condicion = propia + QStringLiteral(" and ") + condicion;
            definicionEncontrada = true;
            return;
        }
        if (tropaAgregada)
            return;
        AgregaConsultasTropa(Tabla);
        tropaAgregada = true;
    }
}

void Llamada::PrepararColumnasArticulos(const QString& tabla)
{
    CamposConsultaTabla(tabla, columnas, busqueda);
    // The image column takes the table name when the other columns already carry STK_MA_ARTICULOS,
    // in keeping with how ColumnasDeRegistro writes them.
    if (conImagen)
        columnas += columnas.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive)
                        ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
                        : QStringLiteral(",RutaImagen ");
    // A condition on idlista means prices come from a list, so the price column is taken from
    // V_MA_PRECIOS. Articulos uses the same test to add the join that makes that table available.
    if (condicion.contains(QLatin1String("idlista"), Qt::CaseInsensitive)) {
        columnas = vb::Trim(gUtil->ReemplazarTexto(columnas, QStringLiteral("STK_MA_ARTICULOS.PRECIO"),
                                                   QStringLiteral("V_MA_PRECIOS.PRECIO")));
        columnas = vb::Trim(gUtil->ReemplazarTexto(columnas, QStringLiteral("V_MA_ARTICULOS.PRECIO"),
                                                   QStringLiteral("V_MA_PRECIOS.PRECIO")));
    }
}

void Llamada::Articulos()
{
    // With this setting on, a blank text gives only the message, and no sentence is built.
    if (vb::Trim(Texto).isEmpty() && gExigeClaveConsultaLike) {
        consulta.aviso = kExigeClave;
        consulta.estiloAviso = ui::vbQuestion | ui::vbOKOnly;
        consulta.consultar = false;
        return;
    }
    const QString& tabla = tablaOriginal;
    consulta.campoDevuelto = QStringLiteral("IDARTICULO");
    consulta.conDevueltos = true;
    const QString union_ = condicion.contains(QLatin1String("idlista"), Qt::CaseInsensitive)
                               ? QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + tabla +
                                     QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ")
                               : QString();
    const QString inicio = QStringLiteral("SELECT top ") + Limite() + QLatin1Char(' ');
    if (Texto.isEmpty()) {
        PrepararColumnasArticulos(tabla);
        consulta.sentencia = inicio + columnas + QStringLiteral(" FROM ") + tabla + QStringLiteral("  with(nolock) ") +
                             union_ + Donde(QStringLiteral(" where "));
        return;
    }
    if (soloActivos) {
        // Replaces the whole condition, the caller's and the definition's included. The search
        // column is set after PrepararColumnasArticulos because that call overwrites busqueda.
        condicion = QStringLiteral("SUSPENDIDO = 0");
        PrepararColumnasArticulos(tabla);
        busqueda = QStringLiteral("IdArticulo");
    } else {
        PrepararColumnasArticulos(tabla);
    }
    // With UsaConsultaLIKE the text may be anywhere in the column; without it the column has to
    // begin with the text. "900" finds "AB900" only in the first case.
    const bool contiene = EsSi(Cfg(QStringLiteral("UsaConsultaLIKE")));
    // Blanks become wildcards, so "aceite 900" looks for "aceite%900": both words in that order
    // with anything between them. The caller's Texto keeps the change.
    if (contiene && !soloActivos)
        Texto.replace(QLatin1Char(' '), QLatin1Char('%'));
    if (contiene)
        consulta.sentencia = inicio + columnas + QStringLiteral(" FROM ") + tabla + QStringLiteral(" with(nolock)  ") +
                             union_ + QStringLiteral(" WHERE ") + busqueda + QStringLiteral(" LIKE '%") + TextoSQL() +
                             QStringLiteral("%' ") + Cola();
    else
        consulta.sentencia = inicio + columnas + QStringLiteral(" FROM ") + tabla + QStringLiteral("  with(nolock) ") +
                             union_ + QStringLiteral(" WHERE ") + busqueda + QStringLiteral(" LIKE '") + TextoSQL() +
                             QStringLiteral("%' ") + Cola();
}

void Llamada::Familia()
{
    // Picks the branch by Tabla and leaves in consulta all that the remaining steps need. It
    // relies on Pasada having already settled the limit, the condition and the table name.
    Consulta& c = consulta;
    const QString inicio = QStringLiteral("SELECT top ") + Limite() + QLatin1Char(' ');

    if (Igual(Tabla, "VT_CLIENTES") || Igual(Tabla, "VT_CLIENTESvs")) {
        // For clients the Dada_De_Baja filter is added to whatever condition there is; the
        // providers' branch adds it only when there is no other.
        condicion = vb::Trim(condicion).isEmpty() ? QStringLiteral("Dada_De_Baja = 0")
                                                  : condicion + QStringLiteral(" and Dada_De_Baja = 0");
        c.campoDevuelto = QStringLiteral("CODIGO");
        // The definition is always looked up as VT_CLIENTES, also for VT_CLIENTESvs, while the
        // FROM uses the name in Tabla.
        CamposConsultaTabla(QStringLiteral("VT_CLIENTES"), columnas, busqueda);
        // SinColumnas has just turned the query off; this branch turns it on again but keeps the
        // message, so the user sees the warning and then the list.
        if (SinColumnas(QStringLiteral("Clientes"))) {
            // Sin columnas configuradas se consultan todas, sin condición.
            c.consultar = true;
            c.sentencia = inicio + columnas + QStringLiteral(" FROM VT_CLIENTES  with(nolock) ");
            return;
        }
        // The parentheses keep the two LIKE together. Without them the AND added by Cola would
        // bind only to the document number, and rows matching the first column would escape the
        // condition.
        if (!Texto.isEmpty())
            c.sentencia = inicio + columnas + QStringLiteral(" FROM ") + Tabla +
                          QStringLiteral(" with(nolock)  WHERE (") + busqueda + QStringLiteral(" LIKE '%") + TextoSQL() +
                          QStringLiteral("%' OR NUMERO_DOCUMENTO LIKE '%") + TextoSQL() + QStringLiteral("%') ") + Cola();
        else
            c.sentencia = inicio + columnas + QStringLiteral(" FROM ") + Tabla + QStringLiteral(" with(nolock)  ") + Donde();
        return;
    }
    if (Igual(Tabla, "VT_PROVEEDORES")) {
        // A condition that is already there is used as it stands.
        if (vb::Trim(condicion).isEmpty())
            condicion = QStringLiteral("Dada_De_Baja = 0");
        c.campoDevuelto = QStringLiteral("CODIGO");
        CamposConsultaTabla(QStringLiteral("VT_PROVEEDORES"), columnas, busqueda);
        if (!SinColumnas(QStringLiteral("Proveedores")))
            c.sentencia = Sentencia(QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) WHERE "),
                                    QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) "));
        return;
    }
    if (Igual(Tabla, "V_MA_ARTICULOS")) {
        Articulos();
        return;
    }
    if (Igual(Tabla, "MA_CONTACTOS")) {
        c.campoDevuelto = QStringLiteral("idContacto");
        CamposConsultaTabla(QStringLiteral("MA_CONTACTOS"), columnas, busqueda);
        if (!SinColumnas(QStringLiteral("Contactos")))
            c.sentencia = Sentencia(QStringLiteral(" FROM MA_CONTACTOS  with(nolock) WHERE "),
                                    QStringLiteral(" FROM MA_CONTACTOS  with(nolock) "));
        return;
    }
    // The first text ends in WHERE for the search form and the second stops at the table for the
    // listing form, as Sentencia expects. The accounts branch and the streets and localities
    // branch share them.
    const QString fromCuentas = QStringLiteral(" FROM ") + Tabla + QStringLiteral("  with(nolock)   WHERE ");
    const QString recorridoCuentas = QStringLiteral(" FROM ") + Tabla + QStringLiteral("  with(nolock) ");
    if (Igual(Tabla, "MA_CUENTAS")) {
        c.campoDevuelto = QStringLiteral("CODIGO");
        CamposConsultaTabla(Tabla, columnas, busqueda);
        if (!SinColumnas(QStringLiteral("Cuentas")))
            c.sentencia = Sentencia(fromCuentas, recorridoCuentas);
        return;
    }
    if (Igual(Tabla, "VT_MAPINFO_CALLES") || Igual(Tabla, "MAPINFO_LOCALIDADES")) {
        const bool calles = Igual(Tabla, "VT_MAPINFO_CALLES");
        c.campoDevuelto = calles ? QStringLiteral("STREET") : QStringLiteral("LOCALIDAD");
        CamposConsultaTabla(Tabla, columnas, busqueda);
        // These tables bring their own default columns, so they can be searched without a
        // definition and give no warning.
        if (busqueda.isEmpty())
            busqueda = calles ? QStringLiteral(" STREET ") : QStringLiteral(" LOCALIDAD ");
        if (vb::Trim(columnas).isEmpty() || columnas == QLatin1String("*"))
            columnas = calles ? QStringLiteral(" STREET ") : QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal");
        c.sentencia = Sentencia(fromCuentas, recorridoCuentas);
        return;
    }
    if (Igual(Tabla, "MA_DESTINATARIOS")) {
        c.campoDevuelto = QStringLiteral("ID");
        c.conDevueltos = true;
        c.respuesta = Consulta::Respuesta::Destinatario;
        // Id joins three columns in this order, and the Destinatario answer cuts it by position;
        // changing the order or a width here means changing that step too. This sentence has fixed
        // columns and does not use the row limit.
        const QString base =
            QStringLiteral("SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios ");
        if (!Texto.isEmpty())
            c.sentencia = base + QStringLiteral("WHERE Nombre LIKE '%") + TextoSQL() + QStringLiteral("%'  ") + Cola();
        else
            c.sentencia = base + Donde();
        return;
    }
    if (Igual(Tabla, "V_MA_EMAIL")) {
        c.campoDevuelto = QStringLiteral("EVENTO");
        CamposConsultaTabla(QStringLiteral("V_MA_EMAIL"), columnas, busqueda);
        // Falls back to Evento for both the list and the search instead of warning about missing
        // columns.
        if (columnas == QLatin1String("*"))
            columnas = QStringLiteral("Evento");
        if (busqueda.isEmpty())
            busqueda = QStringLiteral("Evento");
        c.sentencia = Sentencia(QStringLiteral(" FROM V_MA_EMAIL  with(nolock) WHERE "),
                                QStringLiteral(" FROM V_MA_EMAIL  with(nolock) "));
        return;
    }
    if (Igual(Tabla, "V_MV_TROPA")) {
        c.campoDevuelto = QStringLiteral("DTE");
        CamposConsultaTabla(QStringLiteral("V_MV_TROPA"), columnas, busqueda);
        // The search is always on this column, whichever one the definition lists first.
        busqueda = QStringLiteral("DTe");
        if (SinColumnas(QStringLiteral("Tropas")))
            return;
        // Las columnas devueltas se agregan sólo cuando la consulta corre: un aviso no las deja
        // en la colección del objeto para la consulta siguiente.
        c.agregarDevueltos = {QStringLiteral("DTE"), QStringLiteral("id")};
        c.conDevueltos = true;
        c.respuesta = Consulta::Respuesta::Tropa;
        // id is added to the configured columns in both forms because it is also requested as a
        // returned value, which later reaches Extra1.
        if (!Texto.isEmpty())
            c.sentencia = inicio + columnas + QStringLiteral(", id FROM ") + Tabla +
                          QStringLiteral("  with(nolock) WHERE ") + busqueda + QStringLiteral(" LIKE '%") + TextoSQL() +
                          QStringLiteral("%'") + Cola();
        else
            c.sentencia = inicio + columnas + QStringLiteral(",id FROM ") + Tabla + QStringLiteral("  with(nolock) ") +
                          Donde();
        return;
    }
    const QString fromTecnicos = QStringLiteral(" FROM ") + Tabla + QStringLiteral(" with(nolock)    WHERE ");
    const QString recorridoTecnicos = QStringLiteral(" FROM ") + Tabla + QStringLiteral(" with(nolock)  ");
    if (Igual(Tabla, "V_TA_TECNICOS")) {
        c.campoDevuelto = QStringLiteral("IDTECNICO");
        CamposConsultaTabla(Tabla, columnas, busqueda);
        if (!SinColumnas(QStringLiteral("Tecnicos")))
            c.sentencia = Sentencia(fromTecnicos, recorridoTecnicos);
        return;
    }
    // For any other table the returned field is the search column, the first one in its
    // definition, so the columns have to be read before it is assigned.
    CamposConsultaTabla(Tabla, columnas, busqueda);
    c.campoDevuelto = busqueda;
    if (!SinColumnas(vb::Trim(Tabla)))
        c.sentencia = Sentencia(fromTecnicos, recorridoTecnicos);
}

} // namespace

void CamposConsultaTabla(const QString& Tabla, QString& Campos, QString& CampoBusqueda)
{
    // Both outputs are cleared first, so nothing from an earlier call survives. A match also
    // leaves its record in the global gRegConsulta.
    CampoBusqueda.clear();
    Campos.clear();
    const QString ruta = ArchivoDefiniciones();
    if (!ruta.isEmpty()) {
        const QString buscada = vb::Trim(Tabla);
        const bool stk = Igual(buscada, "STK_MA_ARTICULOS");
        const long numero = BuscarRegistroConsulta(
            ruta,
            [&](const RegistroConsulta& r) {
                // STK_MA_ARTICULOS also accepts the definition of V_MA_ARTICULOS, so it can work
                // without one of its own.
                const QString tabla = r.TablaLimpia();
                return tabla.compare(buscada, Qt::CaseInsensitive) == 0 || (stk && Igual(tabla, "V_MA_ARTICULOS"));
            },
            gRegConsulta);
        if (numero > 0) {
            // The columns are qualified with the table asked for, even when the record belongs to
            // the other article table.
            Campos = ColumnasDeRegistro(buscada, gRegConsulta.Campos.Texto());
            const qsizetype coma = Campos.indexOf(QLatin1Char(','));
            // Una definición de una sola columna busca en esa columna.
            CampoBusqueda = coma >= 0 ? Campos.left(coma) : vb::Trim(Campos);
            // A borrowed definition has no stock columns, so they are added here: Deposito always,
            // Stock and PuntoPedido only when gMostrarStockenConsultas is on.
            if (stk && !Igual(gRegConsulta.TablaLimpia(), "STK_MA_ARTICULOS"))
                Campos += gMostrarStockenConsultas ? QStringLiteral(",Deposito,Stock,PuntoPedido")
                                                   : QStringLiteral(",Deposito");
        }
    }
    // "*" with no search column is the agreed sign of a missing definition; SinColumnas and
    // several branches of Familia test for it.
    if (vb::Trim(Campos).isEmpty()) {
        Campos = QStringLiteral("*");
        CampoBusqueda.clear();
    }
}

void SubConsultaLike(QString& Tabla, QString& Texto, QString& Valor, const long& Numero,
                     const std::int16_t& SoloActivos, const QString& Condicion, QString& Extra1, QString& Extra2,
                     QString& Extra3)
{
    (void)Numero;
    // Any nonzero value of SoloActivos counts as true. The object keeps references to the
    // arguments, so it must not outlive this call.
    Llamada l(Tabla, Texto, SoloActivos != 0, Condicion);
    Lib_ClsCons3& consultas = gClsCons();

    // The steps share l and run in order: settings, condition and table, sentence, message, query,
    // answer. Each one uses what the earlier ones left in l, so they cannot be reordered.
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, kRutina);
    });
    // Todo final sin elección (aviso, error o cancelación) deja el valor vacío.
    Valor.clear();
    pasos << [&] {
        l.conImagen = EsSi(Cfg(QStringLiteral("ConsultaArticuloConImagen")));
        l.tropaAgregada = false;
        l.tablaOriginal = Tabla;
    } << [&] { l.Pasada(); }
          << [&] { l.Familia(); }
          << [&] {
                 if (!l.consulta.aviso.isEmpty())
                     ui::MsgBox(l.consulta.aviso, l.consulta.estiloAviso, kAviso);
                 // Leaves before the query, so the answer step does not run and Valor stays empty.
                 if (!l.consulta.consultar)
                     vb::Pasos::Salir();
             }
          << [&] {
                 // gClsCons is shared by the process, so the field to return has to be set on it
                 // for each call, before ConsultaSearch.
                 consultas.CampoDevuelto = l.consulta.campoDevuelto;
                 for (const QString& nombre : l.consulta.agregarDevueltos)
                     consultas.CmpsDevueltos->Add(vb::Variant(nombre));
                 std::shared_ptr<vb::Collection> devueltos;
                 // Stays null for the families that return just one value.
                 if (l.consulta.conDevueltos)
                     devueltos = consultas.CmpsDevueltos;
                 QString clave, busqueda, where, opcional, defecto;
                 bool arbol = false;
                 consultas.ConsultaSearch(l.consulta.sentencia, devueltos, clave, busqueda, where, opcional, arbol,
                                          defecto);
             }
          << [&] {
                 const QString elegido = vb::Trim(vb::CStr(consultas.ValorDevuelto));
                 switch (l.consulta.respuesta) {
                 case Consulta::Respuesta::Clave:
                     Valor = elegido;
                     break;
                 case Consulta::Respuesta::Destinatario:
                     // With nothing chosen, the three extras keep what the caller had in them.
                     if (elegido.isEmpty())
                         break;
                     // Cliente (4), código (16) y sucursal (6), de ancho fijo.
                     Extra3 = vb::Trim(elegido.mid(0, 4));
                     // The offsets add up from the widths: the code starts at 4 and the branch at
                     // 4 + 16 = 20. "C001", "0000000000001234" and "000002" joined together go to
                     // Extra3, Valor and Extra1.
                     Valor = vb::Trim(elegido.mid(4, 16));
                     Extra1 = vb::Trim(elegido.mid(20, 6));
                     Extra2.clear();
                     break;
                 case Consulta::Respuesta::Tropa:
                     Valor = elegido;
                     // Items count from 1, so this is the second returned value. The count is
                     // checked first because a result may bring fewer.
                     if (!elegido.isEmpty() && consultas.Valores && consultas.Valores->Count() >= 2)
                         Extra1 = vb::CStr(consultas.Valores->Item(vb::Variant(2)));
                     break;
                 }
             };
    // Nothing queued above runs until this call. The steps hold references to locals and
    // arguments, so it has to happen inside this function.
    pasos.Ejecutar();
    // Quien llama recupera siempre la tabla que pasó.
    if (!l.tablaOriginal.isEmpty())
        Tabla = l.tablaOriginal;
}
