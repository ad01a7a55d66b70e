#include "workbench/engine/ModEjecutar.h"

#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Ado.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/NavegadorWeb.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Pasos.h"
#include "uikit/Dll_Display.h"
#include "workbench/engine/ModEdicionGrilla.h"
#include "workbench/engine/ModExportarExcel.h"
#include "workbench/engine/ModCodigosParametros.h"
#include "workbench/engine/ModParametros.h"
#include "workbench/engine/modHtmlGrid.h"

#include <QPointer>
#include <QUrl>

namespace {

constexpr int kPlazoBlanco = 30000;
int gPlazoFijo = 0;
bool gEjecutando = false;
// El navegador al que se escribió la página "Leyendo datos".
QPointer<NavegadorWeb> gNavegadorCargando;

// Espera a que la página termine de cargarse; error 5 si pasa el plazo.
void EsperarPagina(NavegadorWeb& nav, int plazo)
{
    if (!nav.EsperarCompleto(plazo))
        throw vb::VbError(vb::vbErrLlamadaNoValida, QStringLiteral("la página no terminó de cargarse en ")
                                                        + QString::number((plazo + 999) / 1000) + QStringLiteral(" segundos."));
}

// Escribe la página en el navegador y espera a que termine de cargarse, con plazo.
void EscribirPagina(NavegadorWeb& nav, const QString& html, int plazo)
{
    nav.DocumentoAbrir();
    nav.DocumentoEscribir(html);
    nav.DocumentoCerrar();
    EsperarPagina(nav, plazo);
}

// La palabra está en el texto sin letras, dígitos ni "_", "@", "#", "$" pegados (sin mayúsculas).
bool ContienePalabra(const QString& texto, const QString& palabra)
{
    auto deNombre = [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
    };
    for (qsizetype p = texto.indexOf(palabra, 0, Qt::CaseInsensitive); p >= 0;
         p = texto.indexOf(palabra, p + 1, Qt::CaseInsensitive)) {
        const qsizetype fin = p + palabra.size();
        if ((p == 0 || !deNombre(texto.at(p - 1))) && (fin >= texto.size() || !deNombre(texto.at(fin))))
            return true;
    }
    return false;
}

bool EnBlanco(NavegadorWeb& nav)
{
    // Una página de espera pendiente ya no va; lo que esté cargando termina antes.
    nav.AnularDocumentoPendiente();
    nav.EsperarQuieto(kPlazoBlanco);
    nav.Navigate(QStringLiteral("about:blank"));
    ui::DoEvents();
    return nav.EsperarCompleto(kPlazoBlanco) && nav.TieneDocumento();
}

} // namespace

void FijarPlazoPagina(int milisegundos)
{
    gPlazoFijo = milisegundos;
}

int PlazoPagina(qsizetype caracteres)
{
    if (gPlazoFijo > 0)
        return gPlazoFijo;
    // Medido: unos 3 s por millón de caracteres sin ventana; el plazo deja el doble y 30 s más.
    return int(30000 + (caracteres / 1000000 + 1) * 6000);
}

bool Ejecutando()
{
    return gEjecutando;
}

bool ScriptParaCorrer(FormularioMotor& frm, QString& script)
{
    // Lo escrito en un editor de celda todavía abierto cuenta.
    ConfirmarEditoresPendientes(frm);
    script = vb::Trim(frm.TextoScript());
    // Un script de sólo blancos, tabuladores y saltos de línea tampoco se corre.
    if (script.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No hay script para ejecutar"));
        return false;
    }
    return true;
}

void PonerParametros(FormularioMotor& frm, QString& script)
{
    QString rechazo;
    // Un código escrito para una columna de código se compara alineado como lo guarda la base.
    if (!RemplazaParametros(script, frm.ValoresParametros(), &rechazo, AjusteCodigos(AnchosDelScript(script)))) {
        ui::MsgBox(rechazo, ui::vbExclamation);
        vb::Pasos::Salir();
    }
}

void CmdEjecutar_Click(FormularioMotor& frm)
{
    // Mientras corre una ejecución o una exportación (sus pausas atienden eventos) no empieza otra.
    if (gEjecutando || ExportandoExcel())
        return;
    gEjecutando = true;
    struct Fin
    {
        ~Fin()
        {
            gEjecutando = false;
            TerminarCargando();
        }
    } fin;
    QString script;
    if (!ScriptParaCorrer(frm, script))
        return;
    QString totales, grupos;
    vb::Pasos pasos([](const vb::VbError& error, int) { return TratamientoErroresGlobal(error); });
    pasos << [&] { PonerParametros(frm, script); } << [&] {
        ui::DoEvents();
        MostrarCargando(frm);
        ui::DoEvents();
        gCartel->CartelInicio(QStringLiteral("procesando vista"), true);
        gCancelado = false;
    } << [&] {
        totales = frm.TextoCampo(QStringLiteral("CamposTotaliza"));
        grupos = frm.TextoCampo(QStringLiteral("CamposGrupo"));
    } << [&] {
        MostrarSQL_en_WebBrowser(frm, script, kMaxFilasPagina, totales, grupos);
        gCartel->CartelCerrar();
    };
    pasos.Ejecutar();
}

void MostrarSQL_en_WebBrowser(FormularioMotor& frm, QString sSQL, long maxRows, QString totalCols, QString groupCols)
{
    gCancelado = false;
    try {
        ado::Recordset rs;
        rs.CursorLocation(ado::adUseClient);
        rs.Open(sSQL, gDBPrincipal->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
        if (rs.EOF()) {
            TerminarCargando();
            ui::MsgBox(QStringLiteral("La consulta no devolvió datos."), ui::vbInformation);
            return;
        }
        NavegadorWeb* nav = frm.wbGrid();
        if (nav && !EnBlanco(*nav))
            throw vb::VbError(vb::vbErrLlamadaNoValida, QStringLiteral("el navegador no está listo."));
        EscribirGrillaEnFlujo(nav, rs, maxRows, totalCols, groupCols);
    } catch (const vb::VbError& e) {
        TerminarCargando();
        ui::MsgBox(QStringLiteral("Error mostrando consulta: ") + e.Description(), ui::vbCritical);
    }
}

void EscribirGrillaEnFlujo(NavegadorWeb* nav, ado::Recordset& rs, long maxRows, const QString& totalCols,
                           const QString& groupCols)
{
    // La página llega al navegador a medida que se arma: las primeras filas se ven enseguida.
    qsizetype bytes = 0;
    if (nav)
        nav->DocumentoAbrirFlujo();
    GenerarGrillaUtf8(rs, AsegurarPlantillaGrid(), maxRows, totalCols, groupCols, [&](QByteArrayView parte) {
        bytes += parte.size();
        if (nav)
            nav->DocumentoEscribirFlujo(parte);
    });
    rs.Close();
    if (!nav)
        return;
    nav->DocumentoCerrarFlujo();
    EsperarPagina(*nav, PlazoPagina(bytes));
}

void MostrarCargando(FormularioMotor& frm)
{
    NavegadorWeb* nav = frm.wbGrid();
    if (!nav || !EnBlanco(*nav))
        return;
    gNavegadorCargando = nav;
    try {
        EscribirPagina(*nav, PaginaLeyendoDatos(), kPlazoBlanco);
    } catch (const vb::VbError&) {
    }
}

void TerminarCargando()
{
    const QPointer<NavegadorWeb> nav = gNavegadorCargando;
    gNavegadorCargando = nullptr;
    // Otra página ya la reemplazó: no queda nada que detener.
    if (!nav || !nav->DocumentoEs(PaginaLeyendoDatos()))
        return;
    // Los puntos laten hasta que termina la lectura; el aviso queda, quieto. La espera cede el
    // turno: la ventana puede cerrarse mientras tanto.
    nav->EsperarQuieto(kPlazoBlanco);
    if (nav)
        nav->DetenerAnimaciones();
}

void ShowPlaceholder(FormularioMotor& frm, const QString& Msg, const QString& imgPath, bool esperar)
{
    const QString pagina = PaginaEspera(Msg, imgPath);
    NavegadorWeb* nav = frm.wbGrid();
    if (nav && !esperar) {
        // La misma página ya está o viene en camino: queda esa (y no otra pendiente).
        if (nav->DocumentoEs(pagina)) {
            nav->AnularDocumentoPendiente();
            return;
        }
        // La página se escribe cuando termina la carga en curso; una página del motor pedida
        // antes la anula.
        if (!EnBlancoOCargando(*nav)) {
            nav->Navigate(QStringLiteral("about:blank"));
            ui::DoEvents();
        }
        nav->DocumentoAlQuedarQuieto(pagina);
        return;
    }
    if (!nav || !EnBlanco(*nav))
        return;
    try {
        EscribirPagina(*nav, pagina, kPlazoBlanco);
    } catch (const vb::VbError&) {
    }
}

bool EnBlancoOCargando(NavegadorWeb& nav)
{
    return !nav.Quieto() || (nav.ReadyState() == 4 && nav.url() == QUrl(QStringLiteral("about:blank")));
}

void wbGrid_BeforeNavigate2(FormularioMotor& frm, const QString& URL, bool& Cancel)
{
    if (URL.isEmpty() || URL.compare(QLatin1String("http://"), Qt::CaseInsensitive) == 0) {
        Cancel = true;
        ShowPlaceholder(frm, QStringLiteral("Listo para consultar…"), QString());
    }
}

bool ValidarSentenciasPermitidas(FormularioMotor& frm)
{
    const QString script = vb::Trim(frm.TextoScript());
    for (const char* palabra : {"INSERT", "UPDATE", "DELETE", "DROP", "TRUNCATE", "CREATE"}) {
        const QString sentencia = QString::fromLatin1(palabra);
        if (!ContienePalabra(script, sentencia))
            continue;
        frm.SeleccionarSolapa(1);
        ui::MsgBox(QString::fromUtf8("No está permitido usar la sentencia ") + sentencia + QStringLiteral("!!!") + vb::vbCrLf
                       + QString::fromUtf8("Corríjalo y vuelva a intentarlo."),
                   ui::vbInformation, QStringLiteral("Aviso al Usuario"));
        frm.FocoScript();
        return false;
    }
    return true;
}

QString UrlDeArchivo(const QString& path)
{
    QString ruta = QString(path).replace(u'\\', u'/');
    // Una ruta absoluta de este sistema ya trae su barra inicial.
    if (ruta.startsWith(u'/'))
        ruta.remove(0, 1);
    // Lo que en una dirección cambiaría su sentido.
    ruta.replace(u'%', QStringLiteral("%25")).replace(u'#', QStringLiteral("%23")).replace(u'?', QStringLiteral("%3F"));
    return QStringLiteral("file:///") + ruta;
}
