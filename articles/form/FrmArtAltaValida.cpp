// FrmArtAlta: validación de una caja al dejarla o con Enter (CampoValida).
#include "articles/form/FrmArtAlta.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/FormularioVb.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/ValorControlVb.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

const QString kNoExiste = QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!");
const QString kAlicuotaRango = QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100");
const QString kAlicuotaNoHabilitada = QStringLiteral("Alicuota de IVA no habilitada en configuración");
const QString kCostoLargo = QStringLiteral("Verifique el campo COSTO, limite 10 caracteres");
const QString kPrecioLargo = QStringLiteral("Verifique el campo precio, limite 10 caracteres");
const QString kCuentaInexistente = QStringLiteral("El Codigo Ingresado es inexistente!!!");
const QString kNoProveedor = QStringLiteral("El Codigo Ingresado no Corresponde a un Proveedor ");
const QString kArtProveedorRepetido =
    QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!\r\nEs solo un aviso, puede continuar");

// Case is ignored, so "IdUnidad" and "IDUNIDAD" select the same branch wherever a field name or an
// account type is compared.
bool Es(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Literal de texto de SQL: entre comillas simples, las de adentro duplicadas.
QString Literal(const QString& valor)
{
    return vb::CStr(gDBPrincipal->SQLValue(vb::Variant(valor), QStringLiteral("'")));
}

// Una cuenta que sirve de proveedor: PR o CL.
bool TipoProveedor(const vb::Variant& tipoVista)
{
    const QString tipo = vb::CStr(gUtil->ValorNoNulo(tipoVista));
    return Es(tipo, "PR") || Es(tipo, "CL");
}

} // namespace

// The caller's text is taken by reference and emptied once shown, so the same message cannot come
// out twice from the same variable.
void FrmArtAlta::MostrarPendiente(QString& pendiente)
{
    ui::MsgBox(pendiente, ui::vbCritical, QStringLiteral("Aviso al operador..."));
    pendiente.clear();
}

// Gives the reason for refusing a box without opening a dialog. An empty result means either that
// MotivoRechazo accepted the value or that it could not be read, so it does not prove the text is
// a valid number.
QString FrmArtAlta::RechazoDeCampo(QLineEdit* caja)
{
    // Un valor que ni se puede leer ya lo informó la validación al dejar la caja.
    try {
        return MotivoRechazo(caja);
    } catch (const vb::VbError&) {
        return {};
    }
}

// Applies the checks of one field and returns the first reason that fails, or an empty string if
// none does. It only reads the box: it does not change its text, set ErrorAlGrabar or show a
// message. A field without a branch here is accepted. CampoValida also uses it for TasaIVA, and
// there an unreadable amount reaches the step handler instead of being swallowed as in
// RechazoDeCampo.
QString FrmArtAlta::MotivoRechazo(QLineEdit* caja)
{
    const QString campo = kirovex2::AyudaControles::CampoDe(caja);
    const QString texto = caja->text();
    if (Es(campo, "TasaIVA")) {
        if (vb::Trim(texto).isEmpty())
            return {};
        const vb::Variant importe = gUtil->TextoAMoneda(vb::Variant(texto));
        // A rate of zero is accepted here, before the lookup of enabled rates, so 0 passes even if
        // the configuration does not list it.
        if (importe.currencyRaw() == 0)
            return {};
        // currencyRaw counts ten-thousandths: 21 is 210000 and the top limit, 100, is 1000000. So
        // 100 passes, 100.0001 (1000001) is out of range, and so is -0.0001 (-1).
        if (importe.currencyRaw() > 100 * 10000LL || importe.currencyRaw() < 0)
            return kAlicuotaRango;
        if (!EsAlicuotaIVA(static_cast<float>(importe.toDouble())))
            return kAlicuotaNoHabilitada;
    } else if (Es(campo, "Costo")) {
        // The length is that of the text as typed, so blanks, signs and separators count too: 10
        // characters pass and 11 are refused.
        if (texto.size() > 10)
            return kCostoLargo;
    } else if (Es(campo, "Precio")) {
        if (texto.size() > 10)
            return kPrecioLargo;
    } else if (Es(campo, "CuentaProveedor") && !vb::Trim(texto).isEmpty()) {
        // ExisteCuenta receives a copy, so whatever it does with the code, the box keeps what the
        // user typed.
        QString codigo = texto;
        ado::Recordset rs;
        bool opcional = false;
        if (!ExisteCuenta(codigo, rs, true, opcional))
            return kCuentaInexistente;
        // The row comes from ExisteCuenta and may be read only after it returned true. The account
        // exists at this point; what is left to decide is whether its type can act as a supplier.
        if (!TipoProveedor(rs.Fields["TipoVista"].Value()))
            return kNoProveedor;
    }
    return {};
}

void FrmArtAlta::QuitarImagenYPrecios()
{
    vb::EjecutarSinErrores({
        [this] {
            imglogo->EstablecerPicture(QPixmap());
            imglogo->setToolTip(QString());
        },
        [this] { PicLogo->EstablecerPicture(QPixmap()); },
        [this] { Caja(QStringLiteral("RutaImagen"))->clear(); },
        [this] { ListView1->QuitarFilas(); },
    });
}

// Starts a new article in the window while keeping the barcode just typed. The code is read before
// Inicializa and written back after it, because resetting the window may empty that box.
void FrmArtAlta::DejarArticuloCargado()
{
    // La puesta a cero de un artículo nuevo (sin mantener valores, la ventana queda vacía),
    // con el código de barras escrito. Mantener valores guarda lo que guarda al grabar; la
    // imagen y los precios de referencia eran del otro código.
    const QString barras = Caja(8)->text();
    vb::EjecutarSinErrores({
        [this] { Inicializa(); },
        [&] { Caja(8)->setText(barras); },
    });
    QuitarImagenYPrecios();
    // The window no longer edits the article loaded before; otherwise the next unknown code would
    // reset it again.
    ModificaArticulo = false;
}

// Chooses by field name which steps to queue, and runs them all at the end with Ejecutar; nothing
// is checked while the queue is being built. The steps capture locals by reference, so whatever
// they share must be declared at this level. A return inside a step leaves only that step, which
// is why the following ones repeat the same condition or look at alFinal.
void FrmArtAlta::CampoValida(QLineEdit* Campo)
{
    // Reset on entry, so after the call it speaks of this field alone and not of one refused
    // earlier.
    ErrorAlGrabar = false;
    QString texto = Campo->text();
    const QString campo = kirovex2::AyudaControles::CampoDe(Campo).trimmed();
    const QString recortado = vb::Trim(texto);
    QString pendiente;
    bool alFinal = false;
    // Lo que los pasos comparten: vive hasta que terminan.
    bool encontrado = false;
    QString descripcion, tabla, columna;
    ado::Recordset rs;
    // Al dejar la caja con Tab o el mouse el foco va donde el usuario lo llevó.
    QPointer<QWidget> destino = m_validandoAlSalir ? QApplication::focusWidget() : nullptr;

    // 340 (un elemento que el arreglo no tiene) sigue; lo demás, a la caja de la capa de datos.
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        if (error.Number() == 340)
            return vb::Pasos::Ignorar;
        return gDBPrincipal->TratamientoErrores(error, std::nullopt, QStringLiteral("CAMPO_VALIDA"));
    });
    // Only notes the refusal. The message waits until the steps have ended, and a second refusal
    // would replace the text of the first.
    auto Rechazar = [&](const QString& mensaje) {
        pendiente = mensaje;
        ErrorAlGrabar = true;
    };

    if (Es(campo, "Descripcion")) {
        pasos << [&] { Caja(1)->setText(texto); };
    } else if (Es(campo, "Codigo")) {
        // A blank code is not looked up and leaves encontrado false. From here the steps split:
        // those for a found article load it, and those for an unknown code look for a description
        // and prepare a new one.
        pasos << [&] {
            if (!recortado.isEmpty())
                encontrado = gDBPrincipal->ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"),
                                                         gUtil->FormatoCodigo(vb::Variant(recortado), 25),
                                                         QStringLiteral("codigobarra"), &rsArticulo, vb::Variant(8),
                                                         QString(), true);
        };
        pasos << [&] {
            if (recortado.isEmpty() || !encontrado)
                return;
            AsignarDatos();
        };
        pasos << [&] {
            if (recortado.isEmpty() || !encontrado)
                return;
            VerRelacion();
        };
        pasos << [&] {
            if (recortado.isEmpty() || !encontrado)
                return;
            for (int i = 0; i <= 2; ++i)
                ui::ElementoArreglo<QLineEdit>(TxtDesc, i)->setText(ui::ElementoArreglo<QLabel>(lblDesc, i)->text());
            ArticuloNuevo = vb::Variant(false);
            ModificaArticulo = true;
        };
        pasos << [&] {
            // Un código nuevo tras un artículo cargado, o tras los datos que los servicios
            // trajeron para otro código, empieza otro artículo.
            const bool deOtro = !m_llenadoPara.isEmpty() && m_llenadoPara != recortado;
            if (!recortado.isEmpty() && !encontrado && (ModificaArticulo || deOtro))
                DejarArticuloCargado();
        };
        pasos << [&] {
            if (recortado.isEmpty() || encontrado)
                return;
            bool error = false;
            QString mensaje;
            descripcion = ObtenerDescMaestra(texto, error, mensaje);
        };
        pasos << [&] {
            if (recortado.isEmpty() || encontrado)
                return;
            const int limpiar = ui::ValorCasilla(ChkLimpiar);
            // With the box unticked, Descripcion takes whatever was obtained, even if that is
            // nothing. Ticked (1) with a description, it takes it too. Ticked without one,
            // Descripcion is left alone, IdArticulo is emptied and the user is asked to complete
            // the data.
            if (limpiar == 0 && descripcion.isEmpty()) {
                Caja(QStringLiteral("Descripcion"))->clear();
            } else if (limpiar == 0 || (limpiar == 1 && !descripcion.isEmpty())) {
                Caja(QStringLiteral("Descripcion"))->setText(descripcion);
            } else {
                Caja(QStringLiteral("IdArticulo"))->clear();
                ui::MsgBox(kNoExiste, ui::vbInformation, QStringLiteral("Atenciòn"));
            }
        };
        pasos << [&] {
            // Covers both an unknown code and a blank one. It must follow the step that may call
            // DejarArticuloCargado, because that step still needs the old value of
            // ModificaArticulo.
            if (!recortado.isEmpty() && encontrado)
                return;
            ArticuloNuevo = vb::Variant(true);
            ModificaArticulo = false;
        };
        pasos << [&] {
            // A picture already in PicLogo is not replaced. If the code is blank, DescargarImagen
            // asks the user for one.
            if (!PicLogo->TienePicture() && ui::ValorCasilla(ChkBuscarImagen) != 0)
                DescargarImagen();
        };
        pasos << [&] { m_barrasBuscadas = recortado; };
        pasos << [&] {
            // The remembered widget gets the focus back only if it belongs to this window and can
            // receive it. With Enter there is none, so the focus goes to Precio.
            if (destino && destino->window() == window() && destino->isVisible() && destino->isEnabled())
                destino->setFocus(Qt::OtherFocusReason);
            else
                Caja(QStringLiteral("Precio"))->setFocus(Qt::OtherFocusReason);
        };
    } else if (Es(campo, "Utl_P1")) {
        // Sólo una utilidad que el usuario cambió da otro precio; pasar por la caja no lo toca.
        pasos << [&] {
            if (Grabando)
                return;
            const vb::Variant importe = gUtil->TextoAMoneda(vb::Variant(texto));
            // The comparison is by amount and not by text: with 30 shown (300000), typing "30,00"
            // or "30" changes nothing if both read as 300000, while 30.5 (305000) recalculates.
            if (importe.currencyRaw() == m_utilidadMostrada.currencyRaw())
                return;
            CalcularPrecio(campo, true);
            // Stored after CalcularPrecio, so if that call throws, the old value remains and the
            // next pass through the box tries again.
            m_utilidadMostrada = importe;
            m_utilidadExacta = importe;
        };
    } else if (Es(campo, "TasaIVA")) {
        pasos << [&] {
            const QString motivo = MotivoRechazo(Campo);
            if (!motivo.isEmpty())
                Rechazar(motivo);
        };
    } else if (Es(campo, "Costo") || Es(campo, "Precio")) {
        const bool costo = Es(campo, "Costo");
        // costo is captured by value because it belongs to this block, which has ended by the time
        // Ejecutar runs the step.
        pasos << [&, costo] {
            if (texto.size() > 10)
                Rechazar(costo ? kCostoLargo : kPrecioLargo);
        };
        pasos << [&, costo] {
            if (Grabando)
                return;
            const vb::Variant importe = gUtil->TextoAMoneda(vb::Variant(texto));
            // A reference to the member of the field being validated, so the assignment at the end
            // of the step updates UltimoCosto or UltimoPrecio and not a copy.
            vb::Variant& ultimo = costo ? UltimoCosto : UltimoPrecio;
            if (importe.currencyRaw() != ultimo.currencyRaw())
                CalcularPrecio(campo, false);
            ultimo = importe;
        };
    } else if (Es(campo, "IdUnidad") || Es(campo, "idTipo") || Es(campo, "idRubro")) {
        // columna serves twice: as the search column in the table and as the name that finds the
        // label and the description box. Changing it affects both.
        if (Es(campo, "IdUnidad")) {
            tabla = QStringLiteral("v_ta_unidad");
            columna = QStringLiteral("idunidad");
        } else if (Es(campo, "idTipo")) {
            tabla = QStringLiteral("v_ta_tipoarticulo");
            columna = QStringLiteral("idTipo");
        } else {
            tabla = QStringLiteral("v_ta_rubros");
            columna = QStringLiteral("idRubro");
        }
        // Un código en blanco no se busca ni mueve el foco.
        pasos << [&] {
            if (recortado.isEmpty())
                return;
            encontrado = gDBPrincipal->ExisteEnTabla(tabla, texto, columna, &rsRelacion, vb::Variant(8), QString(), true);
        };
        pasos << [&] {
            if (recortado.isEmpty())
                return;
            if (encontrado) {
                const QString descripcion = vb::CStr(rsRelacion.Fields["Descripcion"].Value());
                Etiqueta(columna)->setText(descripcion);
                CajaDesc(columna)->setText(descripcion);
            } else {
                // An unknown code is not an error here: ErrorAlGrabar stays false and the focus
                // goes to the description box, whose text is not touched.
                CajaDesc(columna)->setFocus(Qt::OtherFocusReason);
            }
        };
        if (Es(campo, "idRubro")) {
            pasos << [&] {
                if (recortado.isEmpty())
                    return;
                gDBPrincipal->AbrirRecordset(QStringLiteral("select * from v_ta_rubros where idrubro = ") +
                                                 Literal(gUtil->FormatoCodigo(vb::Variant(recortado), 4)),
                                             rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
                // State is checked first because reading EOF on a closed recordset is an error.
                // With no matching row, the pesable box keeps the value it had.
                if (rs.State() != 0 && !rs.EOF())
                    ui::EstablecerValorCasilla(Casilla(ChkFields, QStringLiteral("pesable")),
                                               vb::CBool(gUtil->ValorNoNulo(rs.Fields["pesable"].Value())) ? 1 : 0);
            };
        }
    } else if (Es(campo, "CuentaProveedor")) {
        pasos << [&] {
            // A blank supplier is valid: alFinal skips the remaining steps and ErrorAlGrabar stays
            // false, so no message appears.
            if (recortado.isEmpty()) {
                alFinal = true;
                return;
            }
            bool opcional = false;
            if (!ExisteCuenta(texto, rs, true, opcional)) {
                Rechazar(kCuentaInexistente);
                alFinal = true;
            }
        };
        pasos << [&] {
            if (alFinal)
                return;
            // From here texto holds the code as the account has it stored, not as it was typed.
            // The box receives it before the type is checked, so a refused account also shows its
            // stored code.
            texto = vb::CStr(rs.Fields["codigo"].Value());
            Campo->setText(texto);
            if (!TipoProveedor(rs.Fields["TipoVista"].Value())) {
                Rechazar(kNoProveedor);
                alFinal = true;
            }
        };
        pasos << [&] {
            if (!alFinal)
                VerRelacion();
        };
        pasos << [&] {
            // Written again after VerRelacion, so the box ends up with the account's code whatever
            // that call left in it.
            if (!alFinal)
                Campo->setText(texto);
        };
        pasos << [&] {
            // Al dejarla con Tab o el mouse el foco sigue adonde el usuario lo llevó: la caja
            // no lo toma de vuelta.
            if (!alFinal && !m_validandoAlSalir)
                EnfocaProveedor();
        };
    } else if (Es(campo, "CodigoArtProveedor")) {
        pasos << [&] {
            if (recortado.isEmpty())
                return;
            // The search pairs this code with the supplier now in its box, so the same article
            // code under another supplier does not count as repeated.
            gDBPrincipal->AbrirRecordset(
                QStringLiteral("select idarticulo from v_ma_articulos where cuentaproveedor= ") +
                    Literal(Caja(QStringLiteral("cuentaproveedor"))->text()) +
                    QStringLiteral(" and codigoartproveedor=") +
                    Literal(gUtil->FormatoCodigo(vb::Variant(recortado), 25)),
                rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
            // Only warns, without setting ErrorAlGrabar. While an existing article is being
            // modified nothing is said, since the row found may be that same article.
            if (rs.State() != 0 && !rs.EOF() && !ModificaArticulo)
                ui::MsgBox(kArtProveedorRepetido, ui::vbInformation, QStringLiteral("Atencion"));
        };
    }

    // If the steps were cut short, a pending refusal is not shown, though ErrorAlGrabar keeps the
    // value it had reached.
    if (!pasos.Ejecutar())
        return;
    if (ErrorAlGrabar)
        MostrarPendiente(pendiente);
}
