// FrmArtAlta: carga de un artículo existente (AsignarDatos).
#include "articles/form/FrmArtAlta.h"

#include "articles/form/Rt_ImgThumbs.h"
#include "core/ModConfiguracion.h"
#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/FormularioVb.h"
#include "platform/ui/ValorControlVb.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

// Fills the window from the record already open in rsArticulo, so the caller must have placed that
// recordset on the article first, as Consultar does through ExisteEnTabla. CargarControles puts
// the fields into the boxes, and later steps read those boxes: the article code feeds the price
// list query, and cost, price and tax rate feed CalcularPrecio, which works out the profit. The
// steps therefore depend on their order. The image and the reference prices come last and are
// looked up with the article's code and its barcode.
void FrmArtAlta::AsignarDatos()
{
    ado::Recordset rs;
    vb::EjecutarSinErrores({
        [this] {
            // The price class is the number at the end of the price column name: with "2" the
            // steps below read precio2 or Precio2. A blank setting falls back to "1".
            NroClasePrecio = vb::Trim(Cfg(QStringLiteral("ClasePrecioVenta")));
            if (NroClasePrecio.isEmpty())
                NroClasePrecio = QStringLiteral("1");
        },
        [this] { ModificaArticulo = true; },
        [this] { gControles->CargarControles(txtFields, rsArticulo); },
        [this] { Caja(1)->setText(vb::CStr(rsArticulo.Fields["Descripcion"].Value())); },
        [this] {
            for (int i = 0; i < ChkFields.size(); ++i) {
                auto* casilla = qobject_cast<QCheckBox*>(ChkFields.at(i));
                int valor = 0;
                // Each checkbox has its own try, so a field that cannot be read or converted
                // leaves that box unchecked and the loop goes on. A null value also counts as
                // unchecked.
                try {
                    const vb::Variant v = rsArticulo.Fields[kirovex2::AyudaControles::CampoDe(casilla)].Value();
                    valor = !v.isNull() && vb::CBool(v) ? 1 : 0;
                } catch (const vb::VbError&) {
                }
                ui::EstablecerValorCasilla(casilla, valor);
            }
        },
        [this] {
            LblProceso->setText(QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS"));
            // repaint() draws the text at once; otherwise it would wait for the event loop, which
            // the queries that follow hold up.
            LblProceso->repaint();
        },
        [this] { CodArtNuevo = Caja(QStringLiteral("IdArticulo"))->text(); },
        [this] { pIdLista = Cfg(QStringLiteral("Pelt_ListaPR")); },
        [&] {
            // With a list configured, the price comes from that list; without one, from the
            // article's own PrecioN column. If the list has no row for the article, the box keeps
            // the text it had.
            if (!pIdLista.isEmpty()) {
                const QString sentencia =
                    QStringLiteral("select precio") + NroClasePrecio +
                    QStringLiteral(" from v_ma_precios where tipolista = 'V' and idlista = ") +
                    vb::CStr(gDBPrincipal->SQLValue(vb::Variant(gUtil->FormatoCodigo(vb::Variant(pIdLista), 4)),
                                                    QStringLiteral("'"))) +
                    QStringLiteral(" and idarticulo = ") +
                    vb::CStr(gDBPrincipal->SQLValue(vb::Variant(gUtil->FormatoCodigo(vb::Variant(CodArtNuevo), 25)),
                                                    QStringLiteral("'")));
                gDBPrincipal->AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                                             true);
                // State 0 is a closed recordset, and ADO raises an error when EOF is read on one,
                // so the state is tested first.
                if (rs.State() != 0 && !rs.EOF())
                    Caja(QStringLiteral("Precio"))
                        ->setText(vb::CStr(rs.Fields[QStringLiteral("Precio") + NroClasePrecio].Value()));
            } else {
                Caja(QStringLiteral("Precio"))
                    ->setText(vb::CStr(rsArticulo.Fields[QStringLiteral("Precio") + NroClasePrecio].Value()));
            }
        },
        [this] {
            const vb::Variant tasa = gUtil->TextoAMoneda(vb::Variant(Caja(QStringLiteral("TasaIva"))->text()));
            // A zero rate on the article is replaced by the PIVA setting, and the rate chosen is
            // written back to the box, where CalcularPrecio reads it.
            TasaIvaDefecto = tasa.currencyRaw() == 0 ? gUtil->TextoAMoneda(vb::Variant(Cfg(QStringLiteral("PIVA"))))
                                                     : tasa;
            Caja(QStringLiteral("TasaIva"))->setText(vb::CStr(TasaIvaDefecto));
        },
        [this] { UltimoPrecio = vb::CCur(vb::Variant(Caja(QStringLiteral("Precio"))->text())); },
        [this] { UltimoCosto = vb::CCur(vb::Variant(Caja(QStringLiteral("Costo"))->text())); },
        [this] { CalcularPrecio(QStringLiteral("Precio"), false); },
        [this] {
            // Imagen: miniatura guardada, si no la imagen por el código del artículo.
            const QString carpeta = RutaCompleta(CarpetaImagenes);
            const QString codigo = vb::Trim(vb::CStr(gUtil->ValorNoNulo(rsArticulo.Fields["IdArticulo"].Value())));
            const QString ruta = vb::CStr(gUtil->ValorNoNulo(rsArticulo.Fields["RutaImagen"].Value()));
            if (!ruta.isEmpty()) {
                for (const char* ext : {".bmp", ".jpg"}) {
                    QString miniatura = carpeta + QStringLiteral("thumbs4/") + codigo + QLatin1String(ext);
                    if (ExisteArchivo(miniatura)) {
                        AsignarFoto(miniatura);
                        // This return leaves only the image step; the reference price step is a
                        // separate lambda.
                        return;
                    }
                }
            } else {
                imglogo->EstablecerPicture(QPixmap());
            }
            const QString g = gUtil->CarpetaConBarra(carpeta);
            for (const char* ext : {".bmp", ".jpg"}) {
                QString imagen = g + codigo + QLatin1String(ext);
                if (ExisteArchivo(imagen)) {
                    AsignarFoto(imagen);
                    // AsignarFoto takes its argument by non-const reference, so the path is built
                    // again here instead of relying on imagen still holding it.
                    Caja(QStringLiteral("RutaImagen"))->setText(g + codigo + QLatin1String(ext));
                    return;
                }
            }
            // No image was found under any name, so both pictures are emptied and the previous
            // article's image does not stay on screen.
            imglogo->EstablecerPicture(QPixmap());
            PicLogo->EstablecerPicture(QPixmap());
        },
        [this] {
            QString codigoBarra = vb::Trim(vb::CStr(gUtil->ValorNoNulo(rsArticulo.Fields["codigobarra"].Value())));
            ObtenerDescMaestra2025(codigoBarra, false, QString(), true);
        },
    });
}
