// FrmArtAlta: manejadores compartidos de las cajas txtFields (foco, Enter, filtro de
// teclas, Validate).
#include "articles/form/FrmArtAlta.h"

#include "core/ModGlobal.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/FormularioVb.h"
#include "platform/ui/ValorControlVb.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Pasos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopedValueRollback>

void FrmArtAlta::txtFields_GotFocus(int Index)
{
    QLineEdit* caja = Caja(Index);
    vb::EjecutarSinErrores({
        [&] { CampoActual = static_cast<std::int16_t>(Index); },
        [&] { ui::EstablecerBackColor(caja, gColorFondo); },
        [&] { ui::EstablecerForeColor(caja, 0); },
        [&] { caja->setSelection(0, caja->text().size()); },
        [&] { ui::EstablecerCausesValidation(caja, true); },
        [&] {
            // En modo control de precios sólo se escribe el código de barras.
            if (ui::ValorCasilla(ChkControlPrecios) != 0 && Index != 8)
                Caja(8)->setFocus(Qt::OtherFocusReason);
        },
    });
}

void FrmArtAlta::txtFields_LostFocus(int Index)
{
    QLineEdit* caja = Caja(Index);
    vb::EjecutarSinErrores({
        [&] { ui::EstablecerBackColor(caja, 0xFFFFFF); },
        [&] { ui::EstablecerForeColor(caja, 0); },
    });
}

void FrmArtAlta::txtFields_KeyDown(int Index, int& KeyCode, int Shift)
{
    if (!gControles->EsTeclaConfirmar(KeyCode))
        return;
    QLineEdit* caja = Caja(Index);
    // Ya validada por Enter: tampoco la valida el foco que CampoValida mueve (al precio, a
    // una descripción), que si no la validaría dos veces.
    ui::EstablecerCausesValidation(caja, false);
    CampoValida(caja);
    if (ErrorAlGrabar) {
        caja->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Index == 1 && ui::ValorCasilla(ChkOrdenDP) != 0) {
        Caja(2)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // CampoValida pudo llevar el foco a otra caja (el precio, una descripción): ahí queda.
    // Es el foco de esta ventana, que una caja de mensaje recién cerrada todavía no devolvió.
    QWidget* actual = focusWidget();
    if (actual && actual != caja)
        return;
    gControles->PasarAlSiguiente(KeyCode, caja);
}

void FrmArtAlta::txtFields_KeyPress(int Index, int& KeyAscii)
{
    const int original = KeyAscii;
    try {
        gControles->FiltrarTecla(Caja(Index), KeyAscii);
    } catch (const vb::VbError&) {
        KeyAscii = original;
    }
}

void FrmArtAlta::txtFields_Validate(int Index, bool& Cancel)
{
    QLineEdit* caja = Caja(Index);
    if (!ui::CausesValidation(caja) || Index == 1)
        return;
    // El código de barras que la ventana ya buscó no se busca otra vez al pasar por él con
    // Tab o el mouse: la búsqueda borraría lo escrito después (la descripción) o repetiría el aviso.
    if (Index == 8 && !m_barrasBuscadas.isEmpty() && vb::Trim(caja->text()) == m_barrasBuscadas)
        return;
    const QScopedValueRollback<bool> alSalir(m_validandoAlSalir, true);
    CampoValida(caja);
}
