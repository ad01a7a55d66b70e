// FrmArtAlta: consultas de la ventana (F5), descripciones de los códigos, foco en el
// proveedor y búsqueda de cuentas.
#include "articles/form/FrmArtAlta.h"

#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/SubConsultaLike.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/FormularioVb.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Lets the user pick a value for the active box from a lookup window and shows the descriptions
// that belong to the codes typed. Control properties drive the work: a box's Tag names its table,
// and a shared DataField pairs it with a label. Consultar either loads a whole article through
// rsArticulo, AsignarDatos and VerRelacion, or writes the chosen code and replays Enter on the
// box. ExisteCuenta stands apart from the window and searches accounts with a recordset supplied
// by its caller.
QString Propiedad(const QWidget* w, const char* nombre)
{
    return w ? w->property(nombre).toString() : QString();
}

} // namespace

void FrmArtAlta::Consultar()
{
    QString tag;
    QString codigo;
    // The steps share these variables by reference. A return leaves only the step it is in, so
    // terminado is what tells the later steps to do nothing.
    bool terminado = false;
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("Consultar"));
    });
    pasos << [&] {
        // Sin tabla (también la de un blanco) no hay consulta.
        tag = vb::Trim(Propiedad(Caja(CampoActual), "Tag"));
        terminado = tag.isEmpty();
    };
    pasos << [&] {
        if (terminado)
            return;
        if (tag.compare(QStringLiteral("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0) {
            QString tabla = QStringLiteral("V_MA_Articulos");
            QString texto, valor, extra1, extra2, extra3;
            SubConsultaLike(tabla, texto, valor, 0, 0, QString(), extra1, extra2, extra3);
            // The choice comes back through the shared gClsCons object: CampoDevuelto names the
            // wanted column before ValorDevuelto is read.
            gClsCons->CampoDevuelto = QStringLiteral("IdArticulo");
            codigo = vb::CStr(gUtil->ValorNoNulo(gClsCons->ValorDevuelto));
            if (vb::Trim(codigo).isEmpty())
                return;
            // The article must be in rsArticulo before AsignarDatos runs. If it is not found,
            // terminado stays false and the next step treats the code as if it had been typed in
            // the active box.
            if (gDBPrincipal->ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"),
                                            gUtil->FormatoCodigo(vb::Variant(vb::Trim(codigo)), 25),
                                            QStringLiteral("IDARTICULO"), &rsArticulo, vb::Variant(8), QString(),
                                            true)) {
                const QString barra = vb::CStr(gUtil->ValorNoNulo(rsArticulo.Fields["codigobarra"].Value()));
                Caja(8)->setText(barra);
                AsignarDatos();
                VerRelacion();
                // VerRelacion has just refreshed the labels; copying them earlier would carry over
                // the previous article's descriptions.
                for (int i = 0; i <= 2; ++i)
                    ui::ElementoArreglo<QLineEdit>(TxtDesc, i)->setText(ui::ElementoArreglo<QLabel>(lblDesc, i)->text());
                ArticuloNuevo = vb::Variant(false);
                ModificaArticulo = true;
                // The active box ends up with the barcode, not the IdArticulo returned by the
                // lookup.
                Caja(CampoActual)->setText(vb::Trim(barra));
                // Stops the next step from replaying Enter, which would validate the box again on
                // top of the article just loaded.
                terminado = true;
            }
        } else {
            QString tabla = tag, descripcion, clave, extra;
            DefinicionConsulta(tabla, descripcion, clave, extra, true, QString());
            codigo = clave;
        }
    };
    pasos << [&] {
        if (terminado || vb::Trim(codigo).isEmpty())
            return;
        Caja(CampoActual)->setText(vb::Trim(codigo));
        // 13 is the Enter key. It needs a variable because txtFields_KeyDown takes the key by
        // reference; that handler validates the code and moves the focus on.
        int tecla = 13;
        txtFields_KeyDown(CampoActual, tecla, 0);
    };
    pasos.Ejecutar();
}

// For each label, looks for the boxes with the same DataField, ignoring case, and shows the
// description of the code they hold. Boxes with no DataField or no Tag are skipped, and so are
// those tagged FECHA, which is not used as a table.
void FrmArtAlta::VerRelacion()
{
    for (QWidget* etiqueta : lblDesc) {
        auto* lbl = qobject_cast<QLabel*>(etiqueta);
        if (!lbl)
            continue;
        const QString campoLbl = vb::Trim(kirovex2::AyudaControles::CampoDe(lbl));
        for (QWidget* w : txtFields) {
            auto* caja = qobject_cast<QLineEdit*>(w);
            if (!caja)
                continue;
            const QString campo = vb::Trim(kirovex2::AyudaControles::CampoDe(caja));
            const QString tag = vb::Trim(Propiedad(caja, "Tag"));
            if (campo.isEmpty() || tag.isEmpty() || tag.compare(QStringLiteral("FECHA"), Qt::CaseInsensitive) == 0 ||
                campoLbl.compare(campo, Qt::CaseInsensitive) != 0)
                continue;
            const QString valor = vb::Trim(caja->text());
            if (valor.isEmpty()) {
                lbl->setText(QStringLiteral("..."));
                continue;
            }
            vb::Variant descripcion;
            // Suppliers are read from MA_CUENTAS by CODIGO, whatever the box's field is called. In
            // the other cases the box's Tag is the table, the label's Tag the column to show and
            // the shared DataField the key column.
            if (tag.compare(QStringLiteral("VT_PROVEEDORES"), Qt::CaseInsensitive) == 0)
                descripcion = gDBPrincipal->DatosTabla(QStringLiteral("MA_CUENTAS"), valor, QStringLiteral("DESCRIPCION"),
                                                       QStringLiteral("CODIGO"), vb::Variant(8), QString(), true, false);
            else
                descripcion = gDBPrincipal->DatosTabla(tag, valor, Propiedad(lbl, "Tag"), campoLbl, vb::Variant(8),
                                                       QString(), true, false);
            const QString texto = vb::CStr(gUtil->ValorNoNulo(descripcion));
            lbl->setText(texto);
            lbl->setToolTip(texto);
        }
    }
}

void FrmArtAlta::EnfocaProveedor()
{
    try {
        QWidget* caja = Caja(QStringLiteral("cuentaproveedor"));
        // isVisible() is false while any parent is hidden, so nothing happens before the window is
        // shown. The catch covers the error Caja raises when no box has that DataField.
        if (caja->isVisible() && caja->isEnabled())
            caja->setFocus(Qt::OtherFocusReason);
    } catch (const vb::VbError&) {
    }
}

// Tries one column and then the other, with OpcionalPrimero choosing which goes first. On success
// Registros stays open on the account for the caller. With OpcionalPrimero false, an account 0100
// whose optional code is A1 is found from "A1" on the second try: Codigo becomes "0100" and
// OpcionalPrimero becomes true. When nothing matches, both keep their values.
bool ExisteCuenta(QString& Codigo, ado::Recordset& Registros, bool SoloLectura, bool& OpcionalPrimero)
{
    // Doubles each quote in a copy, so O'X becomes O''X and does not end the SQL literal early.
    const QString literal = QString(Codigo).replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString porCodigo =
        QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE Codigo =  '") + literal + QLatin1Char('\'');
    const QString porOpcional = QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE CodigoOpcional =  '") +
                                literal + QLatin1Char('\'');
    auto Abrir = [&](const QString& sentencia) {
        // The dynamic cursor with optimistic locking lets the caller edit the account through
        // Registros; the read-only one moves forward only.
        if (SoloLectura)
            gDBPrincipal->AbrirRecordset(sentencia, Registros, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                         ado::adCmdUnspecified, true);
        else
            gDBPrincipal->AbrirRecordset(sentencia, Registros, nullptr, ado::adOpenDynamic, ado::adLockOptimistic,
                                         ado::adCmdUnspecified, true);
        return Registros.State() != 0 && !Registros.EOF();
    };
    const bool opcionalPrimero = OpcionalPrimero;
    if (Abrir(opcionalPrimero ? porOpcional : porCodigo)) {
        Codigo = vb::CStr(Registros.Fields["codigo"].Value());
        return true;
    }
    if (!Abrir(opcionalPrimero ? porCodigo : porOpcional))
        return false;
    // When the optional code was tried first and the match came by Codigo, the caller already has
    // the real code, so neither argument changes.
    if (!opcionalPrimero) {
        OpcionalPrimero = true;
        Codigo = vb::CStr(Registros.Fields["codigo"].Value());
    }
    return true;
}
