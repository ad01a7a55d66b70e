// Motor de estilos: lee la configuración del puesto y colorea el formulario,
// sus controles y sus barras de comandos.
#include "uikit/AplicarEstilo.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"
#include "platform/vb/VbError.h"
#include "uikit/UtilVex.h"

#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QWidget>
#include <cmath>

namespace {

// Red sits in the low byte and blue in the third, the order in which Canal takes them apart again:
// RGB(46, 160, 67) is 0x43A02E.
constexpr long RGB(int r, int g, int b) { return long(r) | (long(g) << 8) | (long(b) << 16); }

constexpr long kBlanco = 0xFFFFFF;
constexpr long kNegro = 0;
constexpr long kCaraBoton = 0x8000000FL;
constexpr long kConfirmar = RGB(46, 160, 67);
constexpr long kCancelar = RGB(196, 57, 57);
constexpr float kFraccionPapel = 0.55f;
constexpr double kTamanoMaximo = 12;
const QString kFuenteSimbolos = QStringLiteral("Marlett");
const QString kArchivoIni = QStringLiteral("RX500pr.INI");
// Programa hermano de la suite que conserva sus fuentes.
const QString kProgramaSinFuentes = QStringLiteral("RX500R");

struct Paleta {
    // The rows of kPaletas are filled by position, and since all the fields are long, moving one
    // here would swap colours without a compile error.
    long fondo, fondoFijo, entrada, texto, tituloMarco, caraBoton, textoBoton, lineas, lineasFijas;
};

// 0, 1 de "FRMMDI", 1 de los demás, 2, 3, 4 y cualquier otro número.
const Paleta kPaletas[] = {
    {RGB(239, 245, 250), RGB(214, 228, 240), RGB(255, 255, 255), RGB(34, 48, 62), RGB(78, 94, 110),
     RGB(216, 229, 242), RGB(28, 44, 60), RGB(210, 222, 234), RGB(184, 202, 218)},
    {RGB(38, 40, 42), RGB(52, 54, 58), RGB(47, 50, 54), RGB(238, 238, 238), RGB(190, 194, 198),
     RGB(64, 67, 72), RGB(245, 245, 245), RGB(70, 74, 80), RGB(88, 92, 98)},
    {RGB(205, 208, 211), RGB(184, 188, 192), RGB(242, 243, 244), RGB(0, 0, 0), RGB(20, 20, 20),
     RGB(218, 220, 222), RGB(0, 0, 0), RGB(198, 202, 206), RGB(170, 176, 182)},
    {RGB(242, 241, 225), RGB(220, 218, 200), RGB(255, 255, 244), RGB(58, 56, 46), RGB(95, 92, 76),
     RGB(224, 221, 205), RGB(54, 52, 42), RGB(212, 208, 188), RGB(188, 184, 164)},
    {RGB(238, 238, 244), RGB(222, 222, 232), RGB(255, 255, 255), RGB(48, 48, 62), RGB(86, 86, 104),
     RGB(220, 220, 232), RGB(42, 42, 56), RGB(210, 210, 222), RGB(188, 188, 206)},
    {RGB(235, 236, 238), RGB(218, 220, 222), RGB(255, 255, 255), RGB(42, 44, 46), RGB(88, 90, 92),
     RGB(218, 221, 224), RGB(36, 38, 40), RGB(210, 212, 214), RGB(188, 192, 196)},
    {RGB(244, 245, 247), RGB(232, 235, 239), RGB(255, 255, 255), RGB(38, 42, 46), RGB(86, 90, 96),
     RGB(224, 229, 234), RGB(34, 38, 42), RGB(214, 219, 224), RGB(190, 198, 206)},
};

// Número de estilo del proceso.
short gEstilo = 0;

bool Igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

bool EsUno(const QString& a, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres)
        if (Igual(a, n))
            return true;
    return false;
}

// Style 1 has two palettes, so for styles 2 to 4 the index is the style plus one. The reference
// points into the static table and stays valid after the call.
const Paleta& PaletaDe(short estilo, bool esMdi)
{
    switch (estilo) {
    case 0: return kPaletas[0];
    case 1: return esMdi ? kPaletas[1] : kPaletas[2];
    case 2: return kPaletas[3];
    case 3: return kPaletas[4];
    case 4: return kPaletas[5];
    default: return kPaletas[6];
    }
}

// El número con que empieza el texto, redondeado al par; fuera de 16 bits es error 6.
short NumeroDeEstilo(const QString& texto)
{
    const double v = vb::RedondeoBancario(vb::Val(texto));
    // The check must come before the cast, since converting a double outside the range of short is
    // undefined. It tests the rounded value: 32767.4 passes as 32767, while 32767.5 rounds to
    // 32768 and throws.
    if (!std::isfinite(v) || v < -32768.0 || v > 32767.0)
        throw vb::VbError(6, QStringLiteral("Desbordamiento"));
    return short(v);
}

double PuntosDe(const QFont& fuente)
{
    // A font sized in pixels reports -1 points; QFontInfo then gives the size in use.
    return fuente.pointSizeF() > 0 ? fuente.pointSizeF() : QFontInfo(fuente).pointSizeF();
}

struct Configuracion {
    QString fuente = QStringLiteral("Segoe UI");
    QString tamano = QStringLiteral("9");
};

void ReglaFuente(QWidget* control, const QString& tipo, const Configuracion& cfg)
{
    if (!EsUno(tipo, {"CommandButton", "Label", "TextBox", "CheckBox", "OptionButton", "ComboBox", "ListBox",
                      "SSTab", "ListView", "MSFlexGrid", "Frame"}))
        return;
    QFont fuente = control->font();
    // Un botón de símbolos dibujado con otra letra lleva "FontName" = "Marlett".
    const QVariant nombre = control->property("FontName");
    const QString familia = nombre.isValid() ? nombre.toString() : fuente.family();
    if (familia.compare(kFuenteSimbolos, Qt::CaseInsensitive) == 0 || PuntosDe(fuente) > kTamanoMaximo)
        return;
    vb::EjecutarSinErrores({
        [&] { fuente.setFamily(cfg.fuente); },
        [&] {
            const double puntos = vb::CDbl(vb::Variant(cfg.tamano));
            // Written this way, the test also rejects NaN, not just zero and negatives.
            if (!(puntos > 0))
                throw vb::VbError(380, QStringLiteral("Valor de propiedad no válido"));
            fuente.setPointSizeF(puntos);
        },
    });
    // Applied outside the steps, so a size that cannot be converted still leaves the new family in
    // place with the old size.
    control->setFont(fuente);
}

// White text decides the path. Any other colour takes the palette's text on a transparent
// background; white over an opaque background becomes white or black, whichever contrasts; white
// over a transparent one gets a black box. That last result is stable: on a second pass the black
// background is dark, so the text stays white.
void ReglaEtiqueta(QWidget* etiqueta, const Paleta& p)
{
    // These three keep their own colours, though ReglaFuente may already have changed their font.
    if (EsUno(etiqueta->objectName(), {"LblDescAux", "LblTotal", "LblVuelto"}))
        return;
    if (ui::ForeColor(etiqueta) != kBlanco) {
        vb::EjecutarSinErrores({[&] { ui::EstablecerForeColor(etiqueta, p.texto); },
                                [&] { ui::EstablecerBackStyle(etiqueta, 0); }});
    } else if (ui::BackStyle(etiqueta) == 1) {
        vb::EjecutarSinErrores(
            {[&] { ui::EstablecerForeColor(etiqueta, EsColorOscuro(ui::BackColor(etiqueta)) ? kBlanco : kNegro); }});
    } else {
        vb::EjecutarSinErrores({[&] { ui::EstablecerBackColor(etiqueta, kNegro); },
                                [&] { ui::EstablecerBackStyle(etiqueta, 1); },
                                [&] { ui::EstablecerForeColor(etiqueta, kBlanco); }});
    }
}

// With the palette of style 4, a confirm button goes 55% of the way from (218, 221, 224) to (46,
// 160, 67) and gets (123, 187, 138). A CommandButton that is not a QPushButton casts to null,
// counts as role 0 and keeps the plain button face.
long ColorDePapel(const QWidget* boton, const Paleta& p)
{
    switch (RolBoton(qobject_cast<const QPushButton*>(boton))) {
    case 1: return MezclaColor(p.caraBoton, kConfirmar, kFraccionPapel);
    case 2: return MezclaColor(p.caraBoton, kCancelar, kFraccionPapel);
    default: return p.caraBoton;
    }
}

void ReglasColor(QWidget* c, const QString& tipo, const Paleta& p, bool plano)
{
    // Each helper returns one assignment as a separate step, so a control that rejects one
    // property still receives the rest.
    auto fondo = [c](long color) { return [c, color] { ui::EstablecerBackColor(c, color); }; };
    auto texto = [c](long color) { return [c, color] { ui::EstablecerForeColor(c, color); }; };
    const auto enPestania = [c] { return EstaEnSSTab(c); };

    if (Igual(tipo, "Label")) {
        ReglaEtiqueta(c, p);
    } else if (Igual(tipo, "Frame")) {
        // Inside a tab the background matches the system face colour that the SSTab itself
        // receives below, instead of the form's.
        vb::EjecutarSinErrores({fondo(enPestania() ? kCaraBoton : p.fondo), texto(p.tituloMarco)});
    } else if (Igual(tipo, "TextBox")) {
        // A box whose background is already white keeps both its colours; combos have no such
        // exception.
        if (ui::BackColor(c) != kBlanco)
            vb::EjecutarSinErrores({fondo(p.entrada), texto(p.texto)});
        if (plano)
            vb::EjecutarSinErrores({[c] { ui::EstablecerBorderStyle(c, 1); }, [c] { ui::EstablecerAppearance(c, 0); }});
    } else if (Igual(tipo, "ComboBox")) {
        vb::EjecutarSinErrores({fondo(p.entrada), texto(p.texto)});
        if (plano)
            vb::EjecutarSinErrores({[c] { ui::EstablecerAppearance(c, 0); }});
    } else if (EsUno(tipo, {"ListBox", "ListView"})) {
        vb::EjecutarSinErrores({fondo(p.entrada), texto(p.texto)});
    } else if (EsUno(tipo, {"CheckBox", "OptionButton"})) {
        vb::EjecutarSinErrores({fondo(enPestania() ? kCaraBoton : p.fondo), texto(p.texto)});
    } else if (Igual(tipo, "CommandButton")) {
        if (plano) {
            const long papel = ColorDePapel(c, p);
            // VB shows a button's BackColor only in graphical style, so Style is set to 1 first.
            // The text is then black or white by the paper's luminance: (123, 187, 138) gives
            // about 162, above 140, hence black.
            vb::EjecutarSinErrores({[c] { ui::EstablecerStyle(c, 1); }, [c] { ui::EstablecerAppearance(c, 0); },
                                    fondo(papel), texto(EsColorOscuro(papel) ? kBlanco : kNegro)});
        } else {
            vb::EjecutarSinErrores({texto(p.textoBoton)});
        }
    } else if (Igual(tipo, "SSTab")) {
        vb::EjecutarSinErrores({fondo(kCaraBoton), texto(p.texto)});
    } else if (Igual(tipo, "MSFlexGrid")) {
        vb::EjecutarSinErrores({fondo(p.entrada), texto(p.texto),
                                [&] { ui::EstablecerColor(c, "BackColorFixed", p.fondoFijo); },
                                [&] { ui::EstablecerColor(c, "ForeColorFixed", p.texto); },
                                [&] { ui::EstablecerColor(c, "GridColor", p.lineas); },
                                [&] { ui::EstablecerColor(c, "GridColorFixed", p.lineasFijas); }});
    }
}

} // namespace

short EstiloActual() { return gEstilo; }

void AplicarEstilo(QWidget* Formulario, bool& EstiloPlano, short EstiloForzado)
{
    if (!Formulario)
        return;
    // Copied at the start because pending events run midway and could change the caller's
    // variable.
    const bool plano = EstiloPlano;
    Configuracion cfg;
    QString seccion;
    short tema = 0;
    const Paleta* paleta = &kPaletas[5];
    const bool esMdi = Igual(Formulario->objectName(), "FRMMDI");

    // The steps run in order and share these locals, and a failed step does not stop the next.
    // User caja1 on base demo reads sections CAJA1_DEMOFont, CAJA1_DEMOFontSize and
    // CAJA1_DEMOStyles. A style that overflows leaves gEstilo as the previous call set it. Theme
    // and palette are fixed before the message step lets events run, so an AplicarEstilo started
    // by one of them cannot alter this call's colours.
    vb::EjecutarSinErrores({
        // 1. Configuración del usuario de Windows y la base.
        [&] { seccion = gEquipo->UsuarioWindows().toUpper() + QLatin1Char('_') + gDBPrincipal->gDBName.toUpper(); },
        [&] { cfg.fuente = gIni->LeerClaveIni(kArchivoIni, seccion + "Font", "Font", "Segoe UI").trimmed(); },
        [&] { cfg.tamano = gIni->LeerClaveIni(kArchivoIni, seccion + "FontSize", "FontSize", "9").trimmed(); },
        [&] { gEstilo = NumeroDeEstilo(gIni->LeerClaveIni(kArchivoIni, seccion + "Styles", "Styles", "4")); },
        // 2. Estilo forzado.
        [&] {
            // It follows the read so that it wins. The number is not checked against an upper
            // limit: 9 takes the last palette and bar theme 2.
            if (EstiloForzado >= 0)
                gEstilo = EstiloForzado;
        },
        // 3 y 4. Tema de las barras y paleta.
        [&] { tema = TemaBarra(gEstilo); },
        [&] { paleta = &PaletaDe(gEstilo, esMdi); },
        // 5. Aviso en la suite y eventos pendientes.
        [&] { MuestraMensajeInicio(QStringLiteral("Aplicando estilo liviano..."), true); },
        // 6. Fondo del formulario.
        [&] { ui::EstablecerBackColor(Formulario, paleta->fondo); },
        // 7. Fuente y colores de cada control.
        [&] {
            // The MDI form skips fonts and control colours, so of its palette only fondo is used.
            if (esMdi)
                return;
            const bool sinFuentes = vb::App::EXEName().compare(kProgramaSinFuentes, Qt::CaseInsensitive) == 0;
            for (QWidget* control : ui::ControlesDe(Formulario)) {
                const QString tipo = ui::TipoVb(control);
                vb::EjecutarSinErrores({
                    [&] {
                        if (!sinFuentes)
                            ReglaFuente(control, tipo, cfg);
                    },
                    [&] { ReglasColor(control, tipo, *paleta, plano); },
                });
            }
        },
        // 8. Tema de cada barra de comandos.
        [&] {
            // A second walk is needed because the MDI form left the previous step early and its
            // bars still take the theme.
            for (QWidget* control : ui::ControlesDe(Formulario)) {
                if (auto* barra = qobject_cast<UtilVex*>(control))
                    vb::EjecutarSinErrores({[&] { barra->Theme(tema); }, [&] { barra->ApplyColorStyle(tema); }});
            }
        },
    });
}

void MuestraMensajeInicio(const QString& Texto, bool ProcesarMensajes)
{
    QString texto = Texto.trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("...");
    vb::EjecutarSinErrores({
        [&] {
            for (QWidget* ventana : QApplication::topLevelWidgets()) {
                const QString nombre = ventana->objectName().toLower();
                if (nombre == QLatin1String("frmsplash")) {
                    vb::EjecutarSinErrores({
                        [&] { ventana->setWindowTitle(QStringLiteral("KIRO GESTION - ") + texto); },
                        [&] {
                            if (QWidget* version = ui::ControlPorNombre(ventana, QStringLiteral("lblVersion"))) {
                                ui::EstablecerCaption(version, texto);
                                version->setVisible(true);
                                // repaint draws at once, so the text shows even when the caller
                                // does not ask for events.
                                version->repaint();
                            }
                        },
                        [&] { ventana->repaint(); },
                    });
                } else if (nombre == QLatin1String("frmmdi")) {
                    vb::EjecutarSinErrores({[&] {
                        if (QWidget* desc = ui::ControlPorNombre(ventana, QStringLiteral("LblDescBotonera"))) {
                            ui::EstablecerCaption(desc, texto);
                            desc->repaint();
                        }
                    }});
                }
            }
        },
        [&] {
            // Events come after the loop, since a handler may destroy windows whose plain pointers
            // the loop would still hold.
            if (ProcesarMensajes)
                ui::DoEvents();
        },
    });
}

namespace {

int Canal(long color, int desplazamiento) { return int((color >> desplazamiento) & 0xFF); }

} // namespace

int RolBoton(const QPushButton* boton)
{
    if (!boton)
        return 0;
    // Cancel is tested first, so a button that is also the default counts as cancel whatever its
    // text.
    if (boton->property("Cancel").toBool())
        return 2;
    if (boton->isDefault() || boton->property("Default").toBool())
        return 1;
    const QString texto = boton->text().toUpper();
    // The words match anywhere in the text and the confirm list goes first: DESCARGAR counts as
    // confirm through CARGAR, and so does CARGAR Y SALIR.
    for (const char* p : {"ACEPTAR", "CARGAR", "GUARDAR", "GRABAR", "CONFIRMAR", "CONECTAR"})
        if (texto.contains(QLatin1String(p)))
            return 1;
    for (const char* p : {"CANCELAR", "BORRAR", "ELIMINAR", "SALIR", "CERRAR"})
        if (texto.contains(QLatin1String(p)))
            return 2;
    return 0;
}

// fraccion must lie between 0 and 1; beyond that a channel could leave 0 to 255 and spill into its
// neighbours. Bits above the third byte of either colour are dropped.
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
    // Rounding the sum to single precision absorbs the noise of the double arithmetic, so a grey
    // of 140 counts as 140 and not as dark.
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
    // Cuentan sólo los contenedores VB: las páginas y la pila de un SSTab, o un
    // widget que sólo ordena otros, no son contenedores del control.
    const QWidget* contenedor = control ? control->parentWidget() : nullptr;
    // The search starts at the parent, so an SSTab does not count as being inside itself.
    for (int nivel = 0; nivel < 15 && contenedor; contenedor = contenedor->parentWidget()) {
        const QString tipo = ui::TipoVb(contenedor);
        // Skipping here leaves nivel alone while the loop still climbs, so pages, stacks and
        // layout widgets do not use up the limit of 15.
        if (tipo.isEmpty())
            continue;
        if (tipo.compare(QStringLiteral("Form"), Qt::CaseInsensitive) == 0)
            return false;
        if (tipo.compare(QStringLiteral("SSTab"), Qt::CaseInsensitive) == 0)
            return true;
        ++nivel;
    }
    return false;
}
