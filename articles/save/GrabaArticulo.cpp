// Alta y cambio de un artículo de la ventana de altas, cada grabación en un solo lote.
#include "articles/save/GrabaArticulo.h"

#include "articles/save/ElCodigo.h"
#include "articles/save/ModGruposEmp.h"
#include "core/ModConfiguracion.h"
#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "database/ModCamposValores.h"
#include "database/ModLoteSQL.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

namespace {

// Saves what the article window holds, deciding whether the data belong to a stored article or a
// new one. AltaArticulos builds a chain of steps that share local variables, so their order is
// fixed: settings, search by barcode, search by description, new code, codes of the tables,
// statements, batch, and last the image files and group databases. A match by barcode, or one by
// description that the user confirms, goes to ActualizarDatos and ends the chain. NuevoCodigo and
// BuscarCodigoLibre supply the new code, and GrabarLote sends the statements together.
const QString kArticulos = QStringLiteral("V_MA_ARTICULOS");

// Código de la balanza: un código numérico con ceros delante hasta el largo dado.
QString CodigoPesable(const QString& codigo, int largo)
{
    // With a length of 5, "37" becomes "00037". A longer code is kept whole, because
    // rightJustified does not cut by default, and a code with a non-digit comes back only trimmed.
    const QString c = vb::Trim(codigo);
    bool numero = !c.isEmpty();
    for (const QChar ch : c)
        numero = numero && ch.isDigit();
    return numero ? c.rightJustified(largo, QLatin1Char('0')) : c;
}

// Máximo de una lectura ("" Null o sin fila; nullopt si no se pudo leer).
std::optional<vb::Variant> LeerMaximo(const QString& sentencia)
{
    // MAX without matching rows still gives one row holding Null, so callers have to test for Null
    // as well as for nullopt.
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
    std::optional<vb::Variant> maximo;
    if (rs.State() != 0 && !rs.EOF())
        maximo = rs.Fields[QStringLiteral("MAXIMO")].Value();
    gDBPrincipal->CierraRecordset(rs);
    return maximo;
}

QString TextoNumero(double valor)
{
    return vb::CStr(vb::Variant(valor));
}

// Ceros delante hasta el largo del máximo recortado.
QString ConCeros(const QString& candidato, const QString& maximo)
{
    // A maximum of "00099" gives the candidate "100", which becomes "00100"; with "99" the
    // candidate is already longer and stays "100". Without the trim, the padding of the stored
    // code would count as length and be filled with zeros.
    const QString m = vb::Trim(maximo);
    return m.size() > candidato.size() ? candidato.rightJustified(m.size(), QLatin1Char('0')) : candidato;
}

// Trims before padding, so a code that is already padded can be passed again.
QString Ancho25(const QString& codigo)
{
    return gUtil->FormatoCodigo(vb::Variant(vb::Trim(codigo)), 25);
}

void Replicar(const QString& codigo)
{
    QString tabla = kArticulos;
    ActualizaGEmpresas(tabla, 2, LiteralTexto(Ancho25(codigo)), {}, {}, {}, {}, {}, {}, {}, false);
}

// Código de una tabla de códigos: el escrito o, en blanco con descripción, el de la descripción.
QString ResolverCodigo(const QString& tabla, const QString& escrito, QString& descripcion)
{
    QString codigo = vb::Trim(escrito);
    // The description goes by reference and comes back cleaned, so the statements built from it
    // later use the cleaned text. A written code leaves the description as typed.
    if (codigo.isEmpty() && !vb::Trim(descripcion).isEmpty())
        codigo = ElCodigoSinGrabar(tabla, descripcion);
    return codigo;
}

// Sentencias de una tabla de códigos; nada sin código o sin descripción (no se crea una fila
// vacía ni se borra la descripción guardada).
void AgregarTablaCodigo(QStringList& lote, const QString& tabla, const QString& codigo, const QString& alta,
                        const QString& cambio)
{
    if (vb::Trim(codigo).isEmpty() || vb::Trim(cambio).isEmpty())
        return;
    // A blank alta text falls back on cambio, so a new row does not start without a description.
    const QString c = gUtil->FormatoCodigo(vb::Variant(vb::Trim(codigo)), 4);
    lote << SentenciasTablaCodigo(tabla, c, vb::Trim(alta).isEmpty() ? cambio : alta, cambio);
}

QString Mensaje(const QString& clave)
{
    return QStringLiteral("El valor de ") + clave
           + QStringLiteral(" en la configuracion no es una clase de precio valida (un numero de 1 a 9)."
                            "\r\nNo se grabo el articulo.");
}

} // namespace

void GrabacionArticulo::Estado(const QString& texto)
{
    // The hooks are optional, and calling an empty std::function would throw.
    if (Ganchos.Estado)
        Ganchos.Estado(texto);
}

void GrabacionArticulo::DeshacerImagen(const QString& codigo)
{
    if (Ganchos.DeshaceImagenes)
        Ganchos.DeshaceImagenes(CarpetaImagenes, codigo);
}

void GrabacionArticulo::GrabarLote(const QStringList& lote)
{
    // Stored before it runs, so SentenciasSQL shows the batch that was tried even when it fails.
    SentenciasSQL = lote;
    bool error = false;
    std::int32_t numero = 0;
    QString texto, mensaje;
    GActualizarDatoScript(lote, error, numero, false, false, texto, mensaje, true);
    if (!error)
        return;
    // Salir ends the chain, so the rest of the calling step does not run; that is what keeps
    // grabado false in the callers. This method therefore has to be called from inside a step.
    ErrorAlGrabar = true;
    vb::Pasos::Salir();
}

bool GrabacionArticulo::Existe(QString& codigo)
{
    // The window's own search, when assigned, replaces the query and receives codigo as a writable
    // reference, so a caller that needs its value unchanged passes a copy.
    if (Ganchos.ExisteArticulo)
        return Ganchos.ExisteArticulo(codigo);
    // Both sides are compared trimmed, so padding does not matter, and a code also counts as used
    // when it is either barcode of another article.
    const QString lit = LiteralTexto(vb::Trim(codigo));
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT IdArticulo FROM @Admin_V_MA_ARTICULOS WHERE LTRIM(RTRIM(IdArticulo)) = ")
                                     + lit + QStringLiteral(" OR LTRIM(RTRIM(CodigoBarra)) = ") + lit
                                     + QStringLiteral(" OR LTRIM(RTRIM(CODIGOBARRA2)) = ") + lit,
                                 rs, nullptr, 0, 1, -1, true);
    const bool hay = rs.State() != 0 && !rs.EOF();
    gDBPrincipal->CierraRecordset(rs);
    return hay;
}

// ---- Código nuevo ----

QString GrabacionArticulo::NuevoCodigo(DatosArticulo& d)
{
    // Takes codes that start with a blank, that is, padded ones, and leaves out those with an e,
    // so text such as "1E5" is not read as a number with an exponent. MAX compares text, which
    // follows numeric order only while the codes are aligned to the same width.
    const QString numericos = QStringLiteral("SUBSTRING(IDARTICULO,1,1) = ' ' AND CHARINDEX('e',IDARTIculo,1) = 0");
    const auto maximo = LeerMaximo(QStringLiteral("SELECT MAX(IDARTICULO) AS MAXIMO FROM @Admin_V_MA_ARTICULOS WHERE ")
                                   + numericos);
    QString candidato = QStringLiteral("1");
    // With no numeric code stored, or no reading, the candidate stays "1" and the checks below
    // decide whether it is free.
    if (maximo && !maximo->isNull() && !maximo->isEmpty()) {
        const QString texto = vb::CStr(*maximo);
        candidato = ConCeros(TextoNumero(gUtil->TextoADoble(vb::Variant(texto)) + 1), texto);
    }
    if (gDBPrincipal->ExisteEnTabla(QStringLiteral("@Admin_V_MA_ARTICULOS"), candidato, QStringLiteral("ltrim(IdArticulo)"),
                                    nullptr, vb::Variant(8), QString(), true))
        BuscarCodigoLibre(candidato, d);
    candidato = Ancho25(candidato);
    // Each turn jumps past the highest numeric code above the candidate: if 100 is taken and the
    // highest above it is 250, the next one tried is 251.
    while (gDBPrincipal->ExisteEnTabla(QStringLiteral("@Admin_V_MA_ARTICULOS"), vb::Trim(candidato),
                                       QStringLiteral("IdArticulo"), nullptr, vb::Variant(8), QString(), true)) {
        const auto siguiente = LeerMaximo(
            QStringLiteral("SELECT MAX(IDARTICULO) AS MAXIMO FROM @Admin_V_MA_ARTICULOS WHERE IDARTICULO > ")
            + LiteralTexto(candidato) + QStringLiteral(" and ") + numericos);
        if (!siguiente || siguiente->isNull() || siguiente->isEmpty()) {
            // Ningún numérico por encima: el mayor de todos más uno termina la búsqueda.
            const vb::Variant ultimo = gDBPrincipal->BuscaUltimoCodigo(kArticulos, QStringLiteral("IDARTICULO"));
            // This candidate is not looked up again here; AltaArticulos checks it with Existe
            // before it builds a statement.
            candidato = Ancho25(TextoNumero(vb::CDbl(gUtil->TextoAMoneda(ultimo)) + 1));
            Estado(QStringLiteral("Buscando Codigo ") + candidato);
            break;
        }
        const QString texto = vb::CStr(*siguiente);
        candidato = Ancho25(ConCeros(TextoNumero(gUtil->TextoADoble(vb::Variant(texto)) + 1), texto));
        Estado(QStringLiteral("Buscando Codigo ") + candidato);
        ui::DoEvents();
    }
    // The box gets the trimmed code and the caller the padded one. This also replaces what
    // BuscarCodigoLibre may have left in IdArticulo.
    d.IdArticulo = vb::Trim(candidato);
    return candidato;
}

void GrabacionArticulo::BuscarCodigoLibre(QString& Codigo, DatosArticulo& d)
{
    QString anterior;
    ado::Recordset rs;
    vb::EjecutarSinErrores({
        [&] {
            gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM @Admin_V_MA_ARTICULOS where idarticulo > '")
                                             + Ancho25(QStringLiteral("1"))
                                             + QStringLiteral("' and (left(idarticulo,1) = ' ') ORDER BY IDARTICULO ASC"),
                                         rs, nullptr, 0, 1, -1, true);
        },
        [&] {
            // Walks the codes upwards with the previous one in anterior. For 2, 3, 5 the walk
            // stops at 5, because it is not 3 + 1, and the next step turns anterior, still 3, into
            // 4. Without a gap the result is the last code plus one.
            while (rs.State() != 0 && !rs.EOF()) {
                ui::DoEvents();
                const QString codigo = vb::CStr(gUtil->ValorNoNulo(rs.Fields[QStringLiteral("IDARTICULO")].Value()));
                if (vb::IsNumeric(vb::Variant(codigo))) {
                    const double previo = anterior.isEmpty() ? 0 : vb::CDbl(gUtil->TextoAMoneda(vb::Variant(anterior)));
                    if (vb::CDbl(gUtil->TextoAMoneda(vb::Variant(codigo))) != previo + 1) {
                        d.IdArticulo = TextoNumero(previo + 1);
                        // The first row has no previous code, so it does not end the walk: 5, 6, 9
                        // gives 7, not 1. The break also skips the assignment below, because
                        // anterior must keep the code before the gap.
                        if (!anterior.isEmpty())
                            break;
                    }
                }
                anterior = codigo;
                rs.MoveNext();
            }
        },
        [&] { Codigo = TextoNumero(vb::CDbl(vb::Variant(vb::Trim(anterior))) + 1); },
        [&] {
            // The gap was found among article codes only, while the query in Existe also covers
            // barcodes; a number used there gives way to the last code plus one.
            if (!Codigo.isEmpty() && Existe(Codigo)) {
                const vb::Variant ultimo = gDBPrincipal->BuscaUltimoCodigo(kArticulos, QStringLiteral("IDARTICULO"));
                Codigo = vb::CStr(gUtil->TextoAMoneda(vb::Variant(vb::CDbl(gUtil->TextoAMoneda(ultimo)) + 1)));
            }
        },
        [&] { gDBPrincipal->CierraRecordset(rs); },
    });
}

// ---- Alta ----

void GrabacionArticulo::AltaArticulos(DatosArticulo& d)
{
    QString V, P, barras, descripcion, codigo25, rubro, tipo, unidad;
    QStringList lote;
    QString imagenGuardada;
    bool imagenCopiada = false;
    bool conLista = false;
    bool pesado = false;
    bool grabado = false;
    ErrorAlGrabar = false;
    bool calculandoCodigos = false;
    auto& interaccion = ui::Interaction();
    vb::Pasos pasos([&](const vb::VbError& error, int) {
        const int respuesta = TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("AltaArticulos"));
        // Sin su código (el del artículo o el de un rubro, marca o unidad) no se graba nada:
        // Ignorar no sigue con un código en blanco.
        if (calculandoCodigos && respuesta == vb::Pasos::Ignorar)
            return vb::Pasos::Abortar;
        return respuesta;
    });
    // The blocks only join the chain here and run in this order when Ejecutar is called at the
    // end. They capture the locals by reference, which is how one step hands its results to the
    // next.
    pasos << [&] {
        V = ClasePrecio(QStringLiteral("ClasePrecioVenta"));
        P = EsRetail ? ClasePrecio(QStringLiteral("ClasePrecioListaProv")) : QString();
        // Names the first wrong setting. P is tested only with EsRetail, because otherwise it is
        // empty by construction.
        const QString clave = V.isEmpty() ? QStringLiteral("ClasePrecioVenta")
                              : (EsRetail && P.isEmpty()) ? QStringLiteral("ClasePrecioListaProv")
                                                          : QString();
        if (!clave.isEmpty()) {
            ErrorAlGrabar = true;
            interaccion.MsgBox(Mensaje(clave), ui::vbCritical | ui::vbOKOnly, QStringLiteral("Atención"));
            vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        barras = vb::Trim(d.Codigo);
        descripcion = vb::Trim(d.Descripcion);
    };
    pasos << [&] {
        // A stored barcode decides by itself: the user is not asked and the descriptions are not
        // compared.
        if (barras.isEmpty())
            return;
        if (!gDBPrincipal->ExisteEnTabla(QStringLiteral("@Admin_V_MA_ARTICULOS"), barras, QStringLiteral("codigobarra"),
                                         nullptr, vb::Variant(8), QString(), true))
            return;
        ArticuloNuevo = false;
        ModificaArticulo = true;
        d.IdArticulo = vb::Trim(vb::CStr(gUtil->ValorNoNulo(
            gDBPrincipal->DatosTabla(kArticulos, barras, QStringLiteral("IDARTICULO"), QStringLiteral("codigobarra"),
                                     vb::Variant(8), QString(), true, false))));
        // The two flags must be set before this call, since they choose between changing and
        // adding the row. Leaving the chain afterwards keeps the alta from running as well.
        ActualizarDatos(d);
        vb::Pasos::Salir();
    };
    pasos << [&] {
        if (!barras.isEmpty() || descripcion.isEmpty())
            return;
        ado::Recordset rs;
        const bool hay = gDBPrincipal->ExisteEnTabla(QStringLiteral("@Admin_V_MA_ARTICULOS"), descripcion,
                                                     QStringLiteral("DESCRIPCION"), &rs, vb::Variant(8), QString(), true);
        QString codigo, guardada, barrasGuardadas;
        if (hay) {
            codigo = vb::CStr(gUtil->ValorNoNulo(rs.Fields[QStringLiteral("IdArticulo")].Value()));
            guardada = vb::CStr(gUtil->ValorNoNulo(rs.Fields[QStringLiteral("Descripcion")].Value()));
            barrasGuardadas = vb::Trim(vb::CStr(gUtil->ValorNoNulo(rs.Fields[QStringLiteral("CodigoBarra")].Value())));
        }
        // The values were copied out above because the recordset is closed before the message
        // waits for an answer.
        gDBPrincipal->CierraRecordset(rs);
        if (!hay) {
            ArticuloNuevo = true;
            ModificaArticulo = false;
            return;
        }
        // Sin código de barras la descripción sola no basta para pisar otro artículo.
        const int respuesta = interaccion.MsgBox(
            QStringLiteral("Ya existe el articulo ") + vb::Trim(codigo) + QStringLiteral(" - ") + vb::Trim(guardada)
                + (barrasGuardadas.isEmpty() ? QString() : QStringLiteral(" (codigo de barras ") + barrasGuardadas + QStringLiteral(")"))
                + QStringLiteral(" con esa descripcion.\r\nDesea reemplazar sus datos con los de la ventana?"),
            ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención"));
        // Any answer but yes leaves the stored article untouched and is reported to the caller as
        // not saved.
        if (respuesta != ui::vbYes) {
            ErrorAlGrabar = true;
            vb::Pasos::Salir();
        }
        ArticuloNuevo = false;
        ModificaArticulo = true;
        d.IdArticulo = codigo;
        ActualizarDatos(d);
        vb::Pasos::Salir();
    };
    pasos << [&] {
        CodArtNuevo.clear();
        // Stays on until the codes of rubro, type and unit are ready, so choosing Ignore in any of
        // these steps ends the save.
        calculandoCodigos = true;
        codigo25 = NuevoCodigo(d);
    };
    pasos << [&] {
        QString busqueda = Ancho25(codigo25);
        if (Existe(busqueda)) {
            ErrorAlGrabar = true;
            interaccion.MsgBox(QStringLiteral("Error al obtener el nuevo codigo ") + Ancho25(codigo25)
                                   + QStringLiteral("\r\nNo se pudo dar de alta automaticamente"),
                               ui::vbCritical | ui::vbOKOnly, QStringLiteral("Atención"));
            vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        rubro = ResolverCodigo(QStringLiteral("v_ta_rubros"), d.IdRubro, d.DescRubro);
        tipo = ResolverCodigo(QStringLiteral("V_TA_TipoArticulo"), d.IdTipo, d.DescTipo);
        unidad = ResolverCodigo(QStringLiteral("v_ta_unidad"), d.IdUnidad, d.DescUnidad);
        // With neither a code nor a description the article gets the unit UD.
        if (unidad.isEmpty())
            unidad = QStringLiteral("UD");
        if (d.DescUnidad.isEmpty())
            d.DescUnidad = QStringLiteral("UNIDAD");
        d.IdRubro = CodigoAncho(rubro, 4);
        d.IdTipo = CodigoAncho(tipo, 4);
        d.IdUnidad = CodigoAncho(unidad, 4);
        calculandoCodigos = false;
    };
    pasos << [&] {
        // Cleared first, so running the step again does not repeat statements. The rows of the
        // code tables go ahead of the article that uses them.
        lote.clear();
        AgregarTablaCodigo(lote, QStringLiteral("v_ta_rubros"), rubro, d.DescRubro, d.DescRubro);
        AgregarTablaCodigo(lote, QStringLiteral("V_TA_TipoArticulo"), tipo, d.DescTipo, d.DescTipo);
        AgregarTablaCodigo(lote, QStringLiteral("v_ta_unidad"), unidad, d.DescUnidad, d.DescUnidad);
        const QString f1 = gUtil->FechaSQL(FechaServidor());
        const QString f2 = gUtil->FechaSQL(FechaServidor());
        lote << SentenciaAltaArticulo(d, codigo25, rubro, tipo, unidad, V, P, f1, f2);
    };
    pasos << [&] {
        // La imagen se copia antes del lote y se borra si el lote no se graba.
        if (!d.HayImagen)
            return;
        const QString ruta = vb::Trim(d.RutaImagen);
        if (ruta.isEmpty() || !Ganchos.GeneraThumbs)
            return;
        imagenCopiada = Ganchos.GeneraThumbs(CarpetaImagenes, ruta, vb::Trim(codigo25), imagenGuardada);
        // A failed copy may have left some files behind, so it is undone at once. The alta goes on
        // without the UPDATE below.
        if (!imagenCopiada)
            DeshacerImagen(vb::Trim(codigo25));
        // Has to come after the INSERT in the batch, because it needs the row to exist.
        if (imagenCopiada)
            lote << QStringLiteral("UPDATE v_ma_articulos SET Imagen = NULL, desdetrigger = 1, RutaImagen = ")
                        + LiteralTexto(imagenGuardada) + QStringLiteral(" WHERE IDARTICULO = ") + LiteralTexto(codigo25);
    };
    pasos << [&] {
        // Only a ticked box (1) counts, not the grey value 2, and a barcode typed in the window is
        // kept.
        if (d.Pesable != 1 || !vb::Trim(d.Codigo).isEmpty())
            return;
        // The INSERT was built while the barcode was blank, so the value goes in through a later
        // UPDATE of the same batch. Article 123 with a length of 5 gets "00123".
        d.Codigo = CodigoPesable(codigo25, LargoCodigoPesable);
        pesado = true;
        // Alineado a 25 como todo código de barras, para que la búsqueda exacta lo encuentre.
        lote << QStringLiteral("UPDATE v_ma_articulos SET desdetrigger = 1, codigobarra = ")
                    + LiteralTexto(CodigoAncho(d.Codigo, 25))
                    + QStringLiteral(" WHERE IDARTICULO = ") + LiteralTexto(codigo25);
    };
    pasos << [&] {
        QString tipoLista = QStringLiteral("V");
        // Clearing pIdLista leaves conLista false, so this program adds no price rows. A blank
        // setting in the other branch has the same effect.
        if (EsProgramaCompras) {
            tipoLista = QStringLiteral("C");
            pIdLista.clear();
        } else {
            pIdLista = Cfg(QStringLiteral("Pelt_ListaPR"));
        }
        conLista = !vb::Trim(pIdLista).isEmpty();
        if (!conLista)
            return;
        const QString lista4 = CodigoAncho(pIdLista, 4);
        const QString nombre = vb::CStr(gUtil->ValorNoNulo(gDBPrincipal->DatosTabla(
            QStringLiteral("V_MA_PRECIOSCAB"), lista4, QStringLiteral("Nombre"), QStringLiteral("IdLista"), vb::Variant(8),
            QString(), true, false)));
        lote << SentenciaAltaPrecio(d, codigo25, pIdLista, nombre, V, P)
             << SentenciaPrecioVenta(d, codigo25, pIdLista, V, QStringLiteral("V"));
    };
    pasos << [&] {
        // Does not return when the batch reports an error, so CodArtNuevo is filled only for a
        // saved article.
        GrabarLote(lote);
        grabado = true;
        CodArtNuevo = codigo25;
    };
    pasos << [&] {
        // Un lote que no quedó grabado no es una grabación, conteste lo que conteste el usuario.
        if (!grabado) {
            ErrorAlGrabar = true;
            vb::Pasos::Salir();
        }
        // Files are deleted only after the batch is saved, because a failed one must leave the
        // stored files as they were.
        if (d.HayImagen && vb::Trim(d.RutaImagen).isEmpty() && Ganchos.BorraImagenes)
            Ganchos.BorraImagenes(CarpetaImagenes, vb::Trim(codigo25));
        // Until here the window keeps the original path, which another attempt would need for the
        // copy.
        if (imagenCopiada)
            d.RutaImagen = imagenGuardada;
        // Como antes: sólo la fila con imagen o con código de balanza pasa a las bases del grupo.
        if (d.HayImagen || pesado)
            Replicar(codigo25);
    };
    if (!pasos.Ejecutar())
        ErrorAlGrabar = true;
    // Sin lote grabado la fila sigue con la imagen que tenía: no quedan los archivos copiados.
    if (imagenCopiada && !grabado)
        DeshacerImagen(vb::Trim(codigo25));
}
