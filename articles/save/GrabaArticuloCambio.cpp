// Cambio de un artículo guardado (y alta por la misma vía): códigos, fila del artículo, lista
// de precios, equivalencias, imagen y código de barras por número de registro, en un lote.
#include "articles/save/GrabaArticulo.h"

#include "articles/save/ElCodigo.h"
#include "articles/save/ModGruposEmp.h"
#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "database/ModCamposValores.h"
#include "database/ModLoteSQL.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <array>

namespace {

// DataField de las cajas de texto, en el orden de la ventana.
const std::array<const char*, 14> kCampos = {"IdArticulo", "Descripcion", "Precio", "IdUnidad", "IdRubro",
                                             "IdTipo", "IdFamilia", "Costo", "Codigo", "TasaIVA", "Utl_P1",
                                             "CodigoArtProveedor", "CuentaProveedor", "RutaImagen"};

// El código escrito se conserva; uno en blanco toma el de la descripción.
QString CodigoEscrito(const QString& tabla, const QString& escrito, QString& descripcion)
{
    QString codigo = vb::Trim(escrito);
    if (codigo.isEmpty() && !vb::Trim(descripcion).isEmpty())
        codigo = vb::Trim(ElCodigoSinGrabar(tabla, descripcion));
    return codigo;
}

// Las dos sentencias de una tabla de códigos: alta con la etiqueta (la caja si está vacía),
// cambio con la caja. Sin código o sin descripción no se escribe nada.
void TablaCodigo(QStringList& lote, const QString& tabla, const QString& codigo, const QString& etiqueta,
                 const QString& caja)
{
    if (vb::Trim(codigo).isEmpty() || vb::Trim(caja).isEmpty())
        return;
    lote << SentenciasTablaCodigo(tabla, gUtil->FormatoCodigo(vb::Variant(codigo), 4),
                                  vb::Trim(etiqueta).isEmpty() ? caja : etiqueta, caja);
}

QString Fila25(const QString& codigo)
{
    return gUtil->FormatoCodigo(vb::Variant(vb::Trim(codigo)), 25);
}

// Gives the ID of the stored row, or an empty text when the article is not found or the query did
// not open; both callers then leave the barcode alone.
QString NumeroDeRegistro(const QString& codigo)
{
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT ID FROM v_ma_articulos WHERE IDARTICULO = ")
                                     + LiteralTexto(Fila25(codigo)),
                                 rs, nullptr, 0, 1, -1, true);
    QString id;
    if (rs.State() != 0 && !rs.EOF())
        id = vb::CStr(gUtil->ValorNoNulo(rs.Fields[QStringLiteral("ID")].Value()));
    gDBPrincipal->CierraRecordset(rs);
    return id;
}

// An ID of 1234 becomes the barcode 1234 padded to 25, the same form in which a barcode from the
// window is written.
QString BarrasPorRegistro(const QString& codigo, const QString& id)
{
    return QStringLiteral("UPDATE v_ma_articulos SET codigobarra = ") + LiteralTexto(Fila25(id))
           + QStringLiteral(" WHERE IDARTICULO = ") + LiteralTexto(Fila25(codigo));
}

} // namespace

// Gathers the save in two lists: lote takes the code tables, and SentenciasSQL takes the article,
// prices, image and barcode. They are joined just before the batch runs. ModificaArticulo and
// ArticuloNuevo must be set beforehand and are meant to be opposite; with neither set no article
// statement is built, though the batch still runs. AltaArticulos calls this for articles that are
// already stored.
void GrabacionArticulo::ActualizarDatos(DatosArticulo& d)
{
    QString m, n, tipoLista, codigo, rubro, tipo, unidad, guardada;
    QStringList lote;
    bool copiada = false;
    bool grabado = false;
    bool porRegistro = false;
    int indice = 0; // caja de texto de la acción en curso (la nombra el mensaje de error)
    ErrorAlGrabar = false;
    CampoConError.clear();
    const QString texto = QStringLiteral("'");
    const QString numero = QStringLiteral("@");

    bool calculandoCodigos = false;
    vb::Pasos pasos([&](const vb::VbError& error, int) -> int {
        gUtil->PunteroEspera(false);
        ErrorAlGrabar = true;
        // indice tells which box the running step was handling, and the remainder keeps it inside
        // kCampos whatever its value.
        const QString campo = QString::fromLatin1(kCampos.at(static_cast<std::size_t>(indice) % kCampos.size()));
        const short respuesta = MensajeErrorActualizar(error, vb::Variant(campo));
        // Sin el código de un rubro, marca o unidad no se graba nada: Ignorar no sigue con él en blanco.
        if (calculandoCodigos && respuesta == vb::Pasos::Ignorar)
            return vb::Pasos::Abortar;
        // These three answers go back to the chain as they are. Any other one records the box in
        // CampoConError, so the window can put the focus there.
        if (respuesta == vb::Pasos::Reintentar || respuesta == vb::Pasos::Ignorar || respuesta == vb::Pasos::Abortar)
            return respuesta;
        CampoConError = campo;
        return 0;
    });
    auto agregar = [&](const char* campo, const QString& valor, const QString& tipoValor, bool nueva = false) {
        AgregaCampoValor(QString::fromLatin1(campo), valor, tipoValor, nueva);
    };

    pasos << [&] {
        n = ClasePrecio(QStringLiteral("ClasePrecioVenta"));
        // Empty outside retail, where the supplier price class is not used; the test below
        // therefore looks at m only with EsRetail.
        m = EsRetail ? ClasePrecio(QStringLiteral("ClasePrecioListaProv")) : QString();
        if (n.isEmpty() || (EsRetail && m.isEmpty())) {
            ErrorAlGrabar = true;
            ui::Interaction().MsgBox(
                QStringLiteral("El valor de ")
                    + (n.isEmpty() ? QStringLiteral("ClasePrecioVenta") : QStringLiteral("ClasePrecioListaProv"))
                    + QStringLiteral(" en la configuracion no es una clase de precio valida (un numero de 1 a 9)."
                                     "\r\nNo se grabo el articulo."),
                ui::vbCritical | ui::vbOKOnly, QStringLiteral("Atención"));
            vb::Pasos::Salir();
        }
        tipoLista = EsProgramaCompras ? QStringLiteral("C") : QStringLiteral("V");
        codigo = vb::Trim(d.IdArticulo);
        IdListaPrecio = pIdLista;
        NroClasePrecio = n;
    };
    pasos << [&] {
        calculandoCodigos = true;
        rubro = CodigoEscrito(QStringLiteral("v_ta_rubros"), d.IdRubro, d.DescRubro);
        tipo = CodigoEscrito(QStringLiteral("V_TA_TipoArticulo"), d.IdTipo, d.DescTipo);
        unidad = CodigoEscrito(QStringLiteral("v_ta_unidad"), d.IdUnidad, d.DescUnidad);
        // When the unit description is blank too, UD reaches only the article row, since
        // TablaCodigo adds nothing without a description.
        if (unidad.isEmpty())
            unidad = QStringLiteral("UD");
        calculandoCodigos = false;
    };
    pasos << [&] {
        // The resolved codes go back to d before the loop below, which reads rubro, type and unit
        // from there; in the other order a blank box would be written as blank.
        d.IdRubro = gUtil->FormatoCodigo(vb::Variant(rubro), 4);
        d.IdTipo = gUtil->FormatoCodigo(vb::Variant(tipo), 4);
        d.IdUnidad = gUtil->FormatoCodigo(vb::Variant(unidad), 4);
    };
    pasos << [&] {
        // Kept apart from SentenciasSQL, which a later step starts again. Clearing it lets this
        // step run twice without repeating statements.
        lote.clear();
        TablaCodigo(lote, QStringLiteral("v_ta_rubros"), rubro, d.EtiqRubro, d.DescRubro);
        TablaCodigo(lote, QStringLiteral("V_TA_TipoArticulo"), tipo, d.EtiqTipo, d.DescTipo);
        TablaCodigo(lote, QStringLiteral("v_ta_unidad"), unidad, d.EtiqUnidad, d.DescUnidad);
    };
    pasos << [&] {
        // Must come before the loop, which writes d.Codigo as the barcode, and before the
        // automatic barcode, which is given only while d.Codigo is blank. Article 123 with a
        // length of 5 gets "00123"; a code with letters is used as it is.
        if (d.Pesable == 1 && vb::Trim(d.Codigo).isEmpty()) {
            const QString c = vb::Trim(codigo);
            bool numerico = !c.isEmpty();
            for (const QChar ch : c)
                numerico = numerico && ch.isDigit();
            d.Codigo = numerico ? c.rightJustified(LargoCodigoPesable, QLatin1Char('0')) : c;
        }
    };
    // Drops the statements of the previous save, which stay in this member after GrabarLote; the
    // steps below add to the new list.
    pasos << [&] { SentenciasSQL = QStringList{QString(" ")}; };
    // Un par por caja, en el orden de la ventana.
    for (int i = 0; i < static_cast<int>(kCampos.size()); ++i) {
        // i is captured by value because the step runs after the loop has ended; a reference would
        // point to a variable that no longer exists.
        pasos << [&, i] {
            // Set before anything can fail, so an error names the box of this step.
            indice = i;
            // True for the first pair only: the flag goes with position 0, not with a particular
            // box.
            const bool nueva = i == 0;
            switch (i) {
            case 0: agregar("IdArticulo", Fila25(d.IdArticulo), texto, nueva); break;
            case 1: agregar("Descripcion", vb::Trim(d.Descripcion), texto); break;
            // The sale price class completes the column name: with n at "2" the price goes to
            // Precio2.
            case 2: AgregaCampoValor(QStringLiteral("Precio") + n, vb::Trim(d.Precio), numero, false); break;
            case 3: agregar("IdUnidad", gUtil->FormatoCodigo(vb::Variant(vb::Trim(d.IdUnidad)), 4), texto); break;
            case 4: agregar("IdRubro", gUtil->FormatoCodigo(vb::Variant(vb::Trim(d.IdRubro)), 4), texto); break;
            case 5: agregar("IdTipo", gUtil->FormatoCodigo(vb::Variant(vb::Trim(d.IdTipo)), 4), texto); break;
            case 6: agregar("IdFamilia", vb::Trim(d.IdFamilia), texto); break;
            case 7:
                // In retail the cost is written twice, as Costo and as the price of the supplier
                // class: with m at "3" it also goes to Precio3.
                if (EsRetail)
                    AgregaCampoValor(QStringLiteral("Precio") + m, vb::Trim(d.Costo), numero, false);
                agregar("Costo", vb::Trim(d.Costo), numero);
                break;
            case 8: agregar("CodigoBarra", Fila25(d.Codigo), texto); break;
            case 9: agregar("TasaIVA", vb::Trim(d.TasaIva), numero); break;
            case 10: break; // la utilidad va sólo a la lista de precios
            case 11: agregar("CodigoArtProveedor", Fila25(d.CodigoArtProveedor), texto); break;
            case 12: agregar("CuentaProveedor", vb::Trim(d.CuentaProveedor), texto); break;
            default: agregar("RutaImagen", vb::Trim(d.RutaImagen), texto); break;
            }
        };
    }
    pasos << [&] {
        indice = 0;
        // The grey value 2 is stored as "1", like a ticked box. The same holds for Pesable below,
        // although only an exact 1 made the barcode earlier.
        agregar("Exento", d.Exento != 0 ? QStringLiteral("1") : QStringLiteral("0"), texto);
        indice = 1;
        agregar("Pesable", d.Pesable != 0 ? QStringLiteral("1") : QStringLiteral("0"), texto);
        indice = 2;
    };
    pasos << [&] { codigo = vb::Trim(d.IdArticulo); };
    pasos << [&] {
        if (!ModificaArticulo && !ArticuloNuevo)
            return;
        agregar("DESDETRIGGER", QStringLiteral("0"), texto);
        // A change is limited by the Where to the row with the padded code, the same form the loop
        // gave to IdArticulo. If both flags were set, the change would win here.
        if (ModificaArticulo)
            ArmaSentencia(gCamposValores, SentenciasSQL, QStringLiteral("v_ma_articulos"), true,
                          QStringLiteral(" Where IdArticulo = ") + LiteralTexto(Fila25(codigo)));
        else
            ArmaSentencia(gCamposValores, SentenciasSQL, QStringLiteral("v_ma_articulos"), false);
    };
    pasos << [&] {
        if (ModificaArticulo)
            PrecioArticuloGuardado(d, codigo, tipoLista, n, m);
    };
    pasos << [&] {
        if (ArticuloNuevo)
            EquivalenciasArticuloNuevo(d);
    };
    pasos << [&] {
        // La fila de precios del artículo nuevo va en el mismo lote.
        if (ArticuloNuevo)
            PrecioArticuloNuevo(d, tipoLista, n);
    };
    pasos << [&] {
        // La imagen se copia antes del lote; su fila cambia dentro de él.
        const QString ruta = vb::Trim(d.RutaImagen);
        if (!d.HayImagen || ruta.isEmpty() || !Ganchos.GeneraThumbs)
            return;
        copiada = Ganchos.GeneraThumbs(CarpetaImagenes, ruta, codigo, guardada);
        // A copy that failed halfway is undone at once, and the save goes on without the UPDATE
        // below.
        if (!copiada)
            DeshacerImagen(codigo);
        // The article statement already carries the path from the window. This one comes later in
        // the batch, so the stored name is what remains in the row.
        if (copiada)
            SentenciasSQL << QStringLiteral("UPDATE v_ma_articulos SET Imagen = NULL, desdetrigger = 1, RutaImagen = ")
                                 + LiteralTexto(guardada) + QStringLiteral(" WHERE IDARTICULO = ")
                                 + LiteralTexto(Fila25(codigo));
    };
    pasos << [&] {
        // The setting is compared trimmed and without regard to case, so " si " also turns it on.
        porRegistro = vb::Trim(Cfg(QStringLiteral("CodigoBarraAutomatico"))).compare(QLatin1String("SI"),
                                                                                    Qt::CaseInsensitive) == 0;
        // Sólo da el código de barras a quien no tiene uno.
        if (!porRegistro || ArticuloNuevo || !vb::Trim(d.Codigo).isEmpty())
            return;
        // A stored article already has its record number, so its barcode can go in the batch; a
        // new one has to wait for the last step.
        const QString id = NumeroDeRegistro(codigo);
        if (!id.isEmpty())
            SentenciasSQL << BarrasPorRegistro(codigo, id);
    };
    pasos << [&] {
        // The code tables go first, ahead of the article that uses them. The sum is a new list, so
        // GrabarLote can replace SentenciasSQL with it while it is in use, and the member ends up
        // holding the whole batch.
        GrabarLote(lote + SentenciasSQL);
        grabado = true;
    };
    pasos << [&] {
        if (!d.HayImagen)
            return;
        // An image with no path means the files are to go. This waits for the saved batch, so a
        // failure does not lose them.
        if (vb::Trim(d.RutaImagen).isEmpty() && Ganchos.BorraImagenes)
            Ganchos.BorraImagenes(CarpetaImagenes, codigo);
        if (copiada)
            d.RutaImagen = guardada;
        QString tabla = QStringLiteral("V_MA_ARTICULOS");
        // Runs after the batch because the group databases take the row as saved. Without an image
        // the step has already ended, so the row is not passed on.
        ActualizaGEmpresas(tabla, 2, LiteralTexto(Fila25(codigo)), {}, {}, {}, {}, {}, {}, {}, false);
    };
    pasos << [&] {
        // Only for a new article that still has no barcode. Its record number can be read only
        // once the row has been inserted, so this UPDATE runs by itself after the batch, and a
        // failure here does not undo the saved article.
        if (!porRegistro || !ArticuloNuevo || !vb::Trim(d.Codigo).isEmpty())
            return;
        const QString id = NumeroDeRegistro(codigo);
        if (id.isEmpty())
            return;
        QString sentencia = BarrasPorRegistro(codigo, id);
        long afectados = 0;
        gDBPrincipal->EjecutaConsultaSQL(sentencia, afectados);
    };
    // Steps that leave through Salir without saving set the flag themselves; this covers a chain
    // that was cut short by an error.
    if (!pasos.Ejecutar())
        ErrorAlGrabar = true;
    // Sin lote grabado la fila sigue con la imagen anterior: se quita lo que se copió y vuelve
    // lo que había.
    if (copiada && !grabado)
        DeshacerImagen(codigo);
}
