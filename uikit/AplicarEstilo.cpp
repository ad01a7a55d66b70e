// Entrada del motor de estilos. Por ahora no cambia colores, fuentes ni el
// tema de la barra: sólo atiende los mensajes pendientes, como lo hace cada
// carga de formulario mientras se aplica el estilo.
#include "uikit/AplicarEstilo.h"

#include "platform/ui/ControlesVb.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/Pasos.h"

#include <QPushButton>
#include <QWidget>
#include <cmath>

void AplicarEstilo(QWidget* Formulario, bool& EstiloPlano, short EstiloForzado)
{
    if (!Formulario)
        return;
    vb::EjecutarSinErrores({[] { ui::DoEvents(); }});
}

namespace {

int Canal(long color, int desplazamiento) { return int((color >> desplazamiento) & 0xFF); }

} // namespace

int RolBoton(const QPushButton* boton)
{
    if (!boton)
        return 0;
    if (boton->property("Cancel").toBool())
        return 2;
    if (boton->isDefault() || boton->property("Default").toBool())
        return 1;
    const QString texto = boton->text().toUpper();
    for (const char* p : {"ACEPTAR", "CARGAR", "GUARDAR", "GRABAR", "CONFIRMAR", "CONECTAR"})
        if (texto.contains(QLatin1String(p)))
            return 1;
    for (const char* p : {"CANCELAR", "BORRAR", "ELIMINAR", "SALIR", "CERRAR"})
        if (texto.contains(QLatin1String(p)))
            return 2;
    return 0;
}

long MezclaColor(long base, long destino, float fraccion)
{
    long resultado = 0;
    for (int d : {0, 8, 16}) {
        const double b = Canal(base, d);
        const double valor = b + double(fraccion) * (Canal(destino, d) - b);
        resultado |= long(std::nearbyint(valor)) << d;
    }
    return resultado;
}

bool EsColorOscuro(long color)
{
    const float luminancia =
        float(0.299 * Canal(color, 0) + 0.587 * Canal(color, 8) + 0.114 * Canal(color, 16));
    return luminancia < 140.0f;
}

short TemaBarra(short estilo)
{
    return estilo >= 0 && estilo <= 4 ? short(estilo + 1) : short(2);
}

bool EstaEnSSTab(const QWidget* control)
{
    const QWidget* contenedor = control ? control->parentWidget() : nullptr;
    for (int nivel = 0; nivel < 15 && contenedor; ++nivel) {
        const QString tipo = ui::TipoVb(contenedor);
        if (tipo.compare(QStringLiteral("Form"), Qt::CaseInsensitive) == 0)
            return false;
        if (tipo.compare(QStringLiteral("SSTab"), Qt::CaseInsensitive) == 0)
            return true;
        contenedor = contenedor->parentWidget();
    }
    return false;
}
