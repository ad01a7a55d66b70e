// FrmArtAlta: grabación (F2, corre en articles/save).
#include "articles/form/FrmArtAlta.h"
#include "articles/form/ExisteArticulo.h"
#include "articles/form/Rt_ImgThumbs.h"

#include "articles/save/ElCodigo.h"
#include "articles/save/GrabaArticulo.h"
#include "platform/ui/FormularioVb.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversiones.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <utility>

// Saves the article by copying the window into a DatosArticulo and handing it to a
// GrabacionArticulo, which does the work without touching the controls directly. Options and hooks
// must be set before its AltaArticulos call. On failure the window only takes the error flag and
// perhaps the focus; on success the resulting state and codes are copied back. ElCodigo just
// forwards to the free function of the same name.
void FrmArtAlta::AltaArticulos()
{
    auto texto = [this](const char* campo) { return Caja(QString::fromLatin1(campo))->text(); };
    DatosArticulo d;
    d.Codigo = texto("Codigo");
    d.Descripcion = texto("Descripcion");
    d.IdArticulo = texto("IdArticulo");
    d.IdRubro = texto("IdRubro");
    d.IdTipo = texto("IdTipo");
    d.IdUnidad = texto("IdUnidad");
    d.IdFamilia = texto("IdFamilia");
    d.CuentaProveedor = texto("CuentaProveedor");
    d.CodigoArtProveedor = texto("CodigoArtProveedor");
    d.Costo = texto("Costo");
    d.Precio = texto("Precio");
    d.Utl_P1 = texto("Utl_P1");
    d.TasaIva = texto("TasaIVA");
    d.RutaImagen = texto("RutaImagen");
    d.DescRubro = CajaDesc(QStringLiteral("IdRubro"))->text();
    d.DescTipo = CajaDesc(QStringLiteral("idTipo"))->text();
    d.DescUnidad = CajaDesc(QStringLiteral("IdUnidad"))->text();
    d.EtiqRubro = Etiqueta(QStringLiteral("IdRubro"))->text();
    d.EtiqTipo = Etiqueta(QStringLiteral("idTipo"))->text();
    d.EtiqUnidad = Etiqueta(QStringLiteral("IdUnidad"))->text();
    d.Exento = ui::ElementoArreglo<QCheckBox>(ChkFields, 0)->checkState();
    d.Pesable = Casilla(ChkFields, QStringLiteral("Pesable"))->checkState();
    // Whether there is an image depends on the picture shown, not on the text of the RutaImagen
    // box.
    d.HayImagen = imglogo->TienePicture();

    GrabacionArticulo g;
    g.EsRetail = EsRetail;
    g.CarpetaImagenes = CarpetaImagenes;
    g.LargoCodigoPesable = LargoCodigoPesable;
    g.EsProgramaCompras = vb::App::EXEName().compare(ProgramaCompras(), Qt::CaseInsensitive) == 0;
    g.pIdLista = pIdLista;
    // ArticuloNuevo is a Variant that may not have been assigned yet; while empty it counts as
    // false and is not converted.
    g.ArticuloNuevo = !ArticuloNuevo.isEmpty() && vb::CBool(ArticuloNuevo);
    g.ModificaArticulo = ModificaArticulo;
    // The hook captures this window, and g lives only for this call.
    g.Ganchos.Estado = [this](const QString& t) { LblProceso->setText(t); };
    g.Ganchos.ExisteArticulo = ExisteCodigoArticulo;
    GanchosImagenes(g.Ganchos);
    g.AltaArticulos(d);

    // Copied on success too, so a good save clears the flag left by an earlier failure.
    ErrorAlGrabar = g.ErrorAlGrabar;
    if (ErrorAlGrabar) {
        // Nada quedó grabado: la ventana sigue como estaba (sin el código que se había sacado).
        if (!g.CampoConError.isEmpty())
            Caja(g.CampoConError)->setFocus(Qt::OtherFocusReason);
        return;
    }
    ArticuloNuevo = vb::Variant(g.ArticuloNuevo);
    ModificaArticulo = g.ModificaArticulo;
    CodArtNuevo = g.CodArtNuevo;
    pIdLista = g.pIdLista;
    // An empty class coming back from the save does not erase the one the window already had.
    if (!g.NroClasePrecio.isEmpty())
        NroClasePrecio = g.NroClasePrecio;
    // These values are read from d after the save, so the boxes show the codes and image path as
    // the save left them.
    for (const auto& [campo, valor] : {std::pair{"IdArticulo", d.IdArticulo}, std::pair{"IdRubro", d.IdRubro},
                                       std::pair{"IdTipo", d.IdTipo}, std::pair{"IdUnidad", d.IdUnidad},
                                       std::pair{"Codigo", d.Codigo}, std::pair{"RutaImagen", d.RutaImagen}})
        Caja(QString::fromLatin1(campo))->setText(valor);
}

QString FrmArtAlta::ElCodigo(const QString& Tabla, QString& Valor)
{
    // The leading :: is needed: without it the name would find this method, which would call
    // itself without end.
    return ::ElCodigo(Tabla, Valor);
}
