#include "workbench/engine/modHtmlGrid.h"

#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"
#include "platform/vb/Regional.h"
#include "uikit/Dll_Display.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

constexpr qsizetype kBuffer = 60000;

// Corre un paso; sus errores se ignoran.
template <typename F>
void SinErrores(F&& paso)
{
    try {
        paso();
    } catch (const std::exception&) {
    }
}

QSet<QString> ConjuntoDeNombres(const QString& lista)
{
    QSet<QString> nombres;
    for (const QString& pieza : lista.split(u',')) {
        const QString n = pieza.trimmed();
        if (!n.isEmpty())
            nombres.insert(n.toUpper());
    }
    return nombres;
}

QString DosDecimales(double valor)
{
    return vb::Format(vb::Variant(valor), QStringLiteral("#,##0.00"));
}

// Un tramo de la plantilla: su texto literal y el marcador que lo sigue (-1 al final).
struct Tramo
{
    QStringView texto;
    int marca;
};

// Parte la plantilla por {{HEADERS}} (0), {{ROWS}} (1) y {{FOOT}} (2) en una sola pasada.
std::vector<Tramo> PartirPlantilla(const QString& plantilla)
{
    static const QLatin1String marcas[] = {QLatin1String("{{HEADERS}}"), QLatin1String("{{ROWS}}"),
                                           QLatin1String("{{FOOT}}")};
    std::vector<Tramo> tramos;
    qsizetype desde = 0;
    for (;;) {
        qsizetype mejor = -1;
        int cual = -1;
        for (int i = 0; i < 3; ++i) {
            const qsizetype p = plantilla.indexOf(marcas[i], desde);
            if (p >= 0 && (mejor < 0 || p < mejor)) {
                mejor = p;
                cual = i;
            }
        }
        if (mejor < 0)
            break;
        tramos.push_back({QStringView(plantilla).mid(desde, mejor - desde), cual});
        desde = mejor + marcas[cual].size();
    }
    tramos.push_back({QStringView(plantilla).mid(desde), -1});
    return tramos;
}

// Agrega a la página los tramos [desde, hasta) con el texto de cada marcador.
void AgregarTramos(QString& pagina, const std::vector<Tramo>& tramos, size_t desde, size_t hasta,
                   const QString* const textos[3])
{
    for (size_t i = desde; i < hasta; ++i) {
        pagina += tramos[i].texto;
        if (tramos[i].marca >= 0)
            pagina += *textos[tramos[i].marca];
    }
}

// Agrega el texto escapado como EscaparHtml, sin copias si no hay nada que escapar.
void AgregarEscapado(QString& destino, QStringView texto)
{
    qsizetype desde = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        QLatin1String reemplazo;
        switch (texto[i].unicode()) {
        case u'&': reemplazo = QLatin1String("&amp;"); break;
        case u'<': reemplazo = QLatin1String("&lt;"); break;
        case u'>': reemplazo = QLatin1String("&gt;"); break;
        case u'"': reemplazo = QLatin1String("&quot;"); break;
        default: continue;
        }
        destino += texto.mid(desde, i - desde);
        destino += reemplazo;
        desde = i + 1;
    }
    destino += texto.mid(desde);
}


void DosDigitos(char* p, int n)
{
    p[0] = char('0' + n / 10);
    p[1] = char('0' + n % 10);
}

// Texto (como CStr) y valor de orden de una fecha con los formatos regionales de siempre
// ("dd/mm/yyyy" y "hh:mm:ss"), armados sin el intérprete de formatos. false con otro perfil
// o una fecha fuera de rango: entonces van las funciones generales.
bool TextosFechaDirectos(const vb::Variant& valor, QString& texto, QString& orden)
{
    static const QDate kBase(1899, 12, 30);
    const vb::ConfiguracionRegional& r = vb::Regional();
    if (!valor.isDate() || r.fechaCorta != QLatin1String("dd/mm/yyyy") || r.formatoHora != QLatin1String("hh:mm:ss"))
        return false;
    QDate f;
    int h = 0, mi = 0, s = 0;
    try {
        vb::DescomponerFecha(valor.toDouble(), f, h, mi, s);
    } catch (const std::exception&) {
        return false;
    }
    const int anio = f.year();
    if (anio < 0 || anio > 9999)
        return false;
    // "yyyy-mm-dd hh:mm:ss"
    char o[20] = "0000-00-00 00:00:00";
    DosDigitos(o, anio / 100);
    DosDigitos(o + 2, anio % 100);
    DosDigitos(o + 5, f.month());
    DosDigitos(o + 8, f.day());
    DosDigitos(o + 11, h);
    DosDigitos(o + 14, mi);
    DosDigitos(o + 17, s);
    orden = QString::fromLatin1(o, 19);
    // "dd/mm/yyyy", "hh:mm:ss" o las dos partes, como TextoFecha.
    char t[20] = "00/00/0000 00:00:00";
    DosDigitos(t, f.day());
    DosDigitos(t + 3, f.month());
    DosDigitos(t + 6, anio / 100);
    DosDigitos(t + 8, anio % 100);
    DosDigitos(t + 11, h);
    DosDigitos(t + 14, mi);
    DosDigitos(t + 17, s);
    if (f == kBase)
        texto = QString::fromLatin1(t + 11, 8);
    else if (h == 0 && mi == 0 && s == 0)
        texto = QString::fromLatin1(t, 10);
    else
        texto = QString::fromLatin1(t, 19);
    return true;
}

} // namespace

QString EscaparHtml(const QString& valor)
{
    QString r;
    r.reserve(valor.size() + 8);
    AgregarEscapado(r, valor);
    return r;
}

QString EscaparTextoHtml(const QString& texto)
{
    QString r = texto;
    r.replace(u'&', QLatin1String("&amp;"));
    r.replace(u'<', QLatin1String("&lt;"));
    r.replace(u'>', QLatin1String("&gt;"));
    return r;
}

QString TipoCampo(const ado::Field& campo)
{
    switch (int(campo.Type())) {
    case 2: case 3: case 4: case 5: case 6: case 14: case 16: case 17: case 18: case 19: case 20: case 131:
        return QStringLiteral("n");
    case 7: case 133: case 134: case 135:
        return QStringLiteral("d");
    default:
        return QStringLiteral("s");
    }
}

QString ClaseCssCampo(const ado::Field& campo)
{
    const QString t = TipoCampo(campo);
    if (t == u"n")
        return QStringLiteral("num");
    if (t == u"d")
        return QStringLiteral("date");
    return {};
}

QString ValorOrdenCampo(const ado::Field& campo)
{
    const vb::Variant v = campo.Value();
    if (v.isNull())
        return {};
    const QString t = TipoCampo(campo);
    if (t == u"n")
        return TextoNoNulo(v).replace(u',', u'.');
    if (t == u"d")
        return vb::Format(v, QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    return {};
}

QString TextoNoNulo(const vb::Variant& valor)
{
    if (valor.isNull() || valor.isEmpty())
        return {};
    return vb::CStr(valor);
}

QString AgregarFilaGrupo(ado::Recordset& rs, const std::vector<bool>& grupo, int columnas)
{
    QString texto;
    for (int i = 0; i < columnas; ++i) {
        if (!grupo[size_t(i)])
            continue;
        if (!texto.isEmpty())
            texto += QLatin1String(" - ");
        texto += rs.Fields[i].Name() + QLatin1String(": ") + TextoNoNulo(rs.Fields[i].Value());
    }
    if (texto.isEmpty())
        return {};
    return QStringLiteral("<tr class='grp'><td colspan='") + QString::number(columnas) + QStringLiteral("'><b>")
           + EscaparHtml(texto) + QStringLiteral("</b></td></tr>");
}

QString AgregarFilaSubtotal(const std::vector<double>& sumas, const std::vector<bool>& total, int columnas)
{
    QString fila = QStringLiteral("<tr class='grpTotal'>");
    for (int i = 0; i < columnas; ++i) {
        if (total[size_t(i)])
            fila += QStringLiteral("<td class='num'><b>") + DosDecimales(sumas[size_t(i)]) + QStringLiteral("</b></td>");
        else if (i == 0)
            fila += QStringLiteral("<td><b>Subtotal</b></td>");
        else
            fila += QStringLiteral("<td></td>");
    }
    return fila + QStringLiteral("</tr>");
}

QString ArmarGrillaHtml(ado::Recordset& rs, const QString& plantilla, long maxRows, const QString& totalCols,
                        const QString& groupCols, const AvanceGrilla& avance)
{
    const QSet<QString> totales = ConjuntoDeNombres(totalCols);
    const QSet<QString> grupos = ConjuntoDeNombres(groupCols);
    const bool agrupa = !grupos.isEmpty();

    int n = 0;
    SinErrores([&] { n = int(rs.Fields.Count()); });
    std::vector<bool> esTotal(size_t(n), false), esGrupo(size_t(n), false);
    std::vector<double> sumaTotal(size_t(n), 0.0), sumaGrupo(size_t(n), 0.0);
    // Por columna: el principio de sus celdas ("<td" y la clase) y su tipo.
    std::vector<QString> apertura(size_t(n), QStringLiteral("<td"));
    std::vector<QChar> tipo(size_t(n), u's');
    QString encabezados;
    for (int i = 0; i < n; ++i)
        SinErrores([&] {
            ado::Field& f = rs.Fields[i];
            encabezados += QStringLiteral("<th>") + EscaparHtml(f.Name()) + QStringLiteral("</th>");
            const QString nombre = f.Name().toUpper();
            const QString clase = ClaseCssCampo(f);
            if (!clase.isEmpty())
                apertura[size_t(i)] += QLatin1String(" class=\"") + clase + u'"';
            tipo[size_t(i)] = TipoCampo(f).at(0);
            esTotal[size_t(i)] = totales.contains(nombre) && tipo[size_t(i)] == u'n';
            esGrupo[size_t(i)] = grupos.contains(nombre);
        });

    // Con la plantilla de siempre (las filas una vez, el pie después) las filas se escriben
    // directamente en la página; si no, aparte, y la página se arma al final.
    const std::vector<Tramo> tramos = PartirPlantilla(plantilla);
    size_t tramoFilas = tramos.size();
    int marcasFilas = 0;
    bool pieAntes = false;
    for (size_t i = 0; i < tramos.size(); ++i) {
        if (tramos[i].marca == 1 && marcasFilas++ == 0)
            tramoFilas = i;
        if (tramos[i].marca == 2 && marcasFilas == 0)
            pieAntes = true;
    }
    const bool directo = marcasFilas == 1 && !pieAntes;
    QString pagina, filasAparte;
    QString& filas = directo ? pagina : filasAparte;
    const QString sinTexto;
    if (directo) {
        const QString* const antes[3] = {&encabezados, &sinTexto, &sinTexto};
        AgregarTramos(pagina, tramos, 0, tramoFilas, antes);
        pagina += tramos[tramoFilas].texto;
    }

    QString buffer;
    buffer.reserve(kBuffer + 4096);
    long tomadas = 0;
    bool cancelado = false;
    QString claveAnterior, texto, orden;
    auto alFinal = [&] {
        bool fin = true;
        SinErrores([&] { fin = rs.EOF(); });
        return fin;
    };
    while (!alFinal() && tomadas < maxRows) {
        if (avance.cancelado && avance.cancelado()) {
            cancelado = true;
            break;
        }
        if (agrupa)
            SinErrores([&] {
                QString clave;
                for (int i = 0; i < n; ++i)
                    if (esGrupo[size_t(i)])
                        clave += u'|' + TextoNoNulo(rs.Fields[i].Value());
                if (tomadas == 0) {
                    buffer += AgregarFilaGrupo(rs, esGrupo, n);
                } else if (clave != claveAnterior) {
                    if (!totales.isEmpty())
                        buffer += AgregarFilaSubtotal(sumaGrupo, esTotal, n);
                    std::fill(sumaGrupo.begin(), sumaGrupo.end(), 0.0);
                    buffer += AgregarFilaGrupo(rs, esGrupo, n);
                }
                claveAnterior = clave;
            });
        buffer += QLatin1String("<tr>");
        for (int i = 0; i < n; ++i) {
            texto.clear();
            orden.clear();
            SinErrores([&] {
                const vb::Variant v = rs.Fields[i].Value();
                if (v.isNull())
                    return;
                if (esTotal[size_t(i)])
                    SinErrores([&] {
                        const double d = vb::CDbl(v);
                        sumaTotal[size_t(i)] += d;
                        if (agrupa)
                            sumaGrupo[size_t(i)] += d;
                    });
                // Los mismos textos que TextoNoNulo y ValorOrdenCampo.
                const QChar t = tipo[size_t(i)];
                if (t == u'd' && TextosFechaDirectos(v, texto, orden))
                    return;
                texto = TextoNoNulo(v);
                if (t == u'n')
                    orden = QString(texto).replace(u',', u'.');
                else if (t == u'd')
                    orden = vb::Format(v, QStringLiteral("yyyy-mm-dd hh:nn:ss"));
            });
            buffer += apertura[size_t(i)];
            if (!orden.isEmpty()) {
                buffer += QLatin1String(" data-v=\"");
                AgregarEscapado(buffer, orden);
                buffer += u'"';
            }
            buffer += u'>';
            AgregarEscapado(buffer, texto);
            buffer += QLatin1String("</td>");
        }
        buffer += QLatin1String("</tr>");
        if (buffer.size() > kBuffer) {
            filas += buffer;
            buffer.clear();
        }
        ++tomadas;
        SinErrores([&] { rs.MoveNext(); });
        if (tomadas % 50 == 0 && avance.avance)
            SinErrores([&] { avance.avance(tomadas); });
    }
    filas += buffer;
    if (agrupa && tomadas > 0 && !totales.isEmpty())
        filas += AgregarFilaSubtotal(sumaGrupo, esTotal, n);

    QString pie;
    if (!totales.isEmpty()) {
        pie = QStringLiteral("<tr>");
        for (int i = 0; i < n; ++i) {
            if (esTotal[size_t(i)])
                pie += QStringLiteral("<td><b>") + DosDecimales(sumaTotal[size_t(i)]) + QStringLiteral("</b></td>");
            else if (i == 0)
                pie += QStringLiteral("<td><b>Total</b></td>");
            else
                pie += QStringLiteral("<td></td>");
        }
        pie += QStringLiteral("</tr>");
    }
    // Quedaron filas sin mostrar: el pie lo dice, y que los totales son sólo de lo mostrado.
    if (!cancelado && tomadas >= maxRows && !alFinal())
        pie += QStringLiteral("<tr class='aviso'><td colspan='") + QString::number(qMax(n, 1))
               + QStringLiteral("'>Se muestran las primeras ") + vb::Format(vb::Variant(double(maxRows)), "#,##0")
               + QStringLiteral(" filas; la consulta devolvió más. Los totales suman sólo las filas mostradas.</td></tr>");

    const QString* const textos[3] = {&encabezados, &filasAparte, &pie};
    if (directo) {
        AgregarTramos(pagina, tramos, tramoFilas + 1, tramos.size(), textos);
        return pagina;
    }
    pagina.reserve(plantilla.size() + encabezados.size() + filasAparte.size() + pie.size());
    AgregarTramos(pagina, tramos, 0, tramos.size(), textos);
    return pagina;
}

QString GenerarGrillaHtml(ado::Recordset& rs, const QString& rutaPlantilla, long maxRows, const QString& totalCols,
                          const QString& groupCols)
{
    SinErrores([] { gCartel->CartelInicio(QStringLiteral("Generando informe"), true); });
    QString plantilla = LeeArchivoCompleto(rutaPlantilla);
    if (!plantilla.contains(QLatin1String("{{ROWS}}")))
        plantilla = PlantillaGrid();
    AvanceGrilla avance;
    avance.cancelado = [] { return gCancelado; };
    avance.avance = [](long filas) {
        SinErrores([&] {
            gCartel->CartelMostrar(gCancelado, vb::Variant(QStringLiteral("Procesando filas: ") + QString::number(filas)));
        });
        ui::DoEvents();
    };
    const QString pagina = ArmarGrillaHtml(rs, plantilla, maxRows, totalCols, groupCols, avance);
    SinErrores([] { gCartel->CartelCerrar(); });
    return pagina;
}

QString PlantillaGrid()
{
    Q_INIT_RESOURCE(motor);
    QFile f(QStringLiteral(":/motor/grid_tpl.html"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = vb::DesdeCp1252(f.readAll());
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(u'\n', QLatin1String("\r\n"));
    while (texto.endsWith(QLatin1String("\r\n")))
        texto.chop(2);
    return texto;
}

QString CarpetaPrograma()
{
    QString carpeta = vb::App::Path();
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    return carpeta;
}

QString AsegurarPlantillaGrid()
{
    const QString ruta = CarpetaPrograma() + QStringLiteral("grid_tpl.html");
    EscribirPlantillaGrid(ruta);
    return ruta;
}

void EscribirPlantillaGrid(const QString& ruta)
{
    EscribirArchivoTexto(ruta, PlantillaGrid());
}

QString LeeArchivoCompleto(const QString& ruta)
{
    try {
        return vb::ArchivoTexto::Leer(ruta);
    } catch (const std::exception&) {
        return {};
    }
}

void EscribirArchivoTexto(const QString& ruta, const QString& texto)
{
    SinErrores([&] { vb::ArchivoTexto::Grabar(ruta, texto + QStringLiteral("\r\n")); });
}

QString ImagenADataUri(const QString& ruta)
{
    try {
        if (!ExisteArchivo(ruta))
            return {};
        const qsizetype punto = ruta.lastIndexOf(u'.');
        const QString ext = (punto >= 0 ? ruta.mid(punto + 1) : ruta).toLower();
        QString tipo = QStringLiteral("application/octet-stream");
        if (ext == u"png")
            tipo = QStringLiteral("image/png");
        else if (ext == u"jpg" || ext == u"jpeg")
            tipo = QStringLiteral("image/jpeg");
        else if (ext == u"gif")
            tipo = QStringLiteral("image/gif");
        else if (ext == u"bmp")
            tipo = QStringLiteral("image/bmp");
        QFile f(vb::ResolverRutaSinMayusculas(QString(ruta).remove(u'"')));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QStringLiteral("data:") + tipo + QStringLiteral(";base64,") + QString::fromLatin1(f.readAll().toBase64());
    } catch (const std::exception&) {
        return {};
    }
}

QString PaginaEspera(const QString& Msg, const QString& imgPath)
{
    QString imagen;
    if (!imgPath.isEmpty() && ExisteArchivo(imgPath)) {
        const QString dato = ImagenADataUri(imgPath);
        if (!dato.isEmpty())
            imagen = QStringLiteral("<img src='") + dato
                     + QStringLiteral("' style='max-width:60%;height:auto;margin:0 0 12px 0;' alt=''>");
    }
    return QStringLiteral("<!doctype html><meta http-equiv='X-UA-Compatible' content='IE=edge'><meta charset='utf-8'>"
                          "<style>body{margin:0;background:#f5f5f5;font:13px Segoe UI,Arial}"
                          ".wrap{min-height:100vh;display:flex;align-items:center;justify-content:center}"
                          ".card{background:#fff;border:1px solid #e6e6e6;border-radius:10px;padding:28px 32px;"
                          "box-shadow:0 2px 12px rgba(0,0,0,.06);text-align:center}"
                          "h1{font-size:18px;margin:8px 0 4px}p{color:#666;margin:0}"
                          "</style><div class='wrap'><div class='card'>")
           + imagen + QStringLiteral("<h1>") + EscaparTextoHtml(Msg)
           + QStringLiteral("</h1><p>Usá <b>Ejecutar</b> para ver resultados.</p></div></div>");
}

QString PaginaLeyendoDatos()
{
    return QStringLiteral(
        "<html><head><meta charset='utf-8'><style>"
        "body{font-family:Segoe UI,Arial; font-size:13px; display:flex; align-items:center; justify-content:center; "
        "height:100vh; color:#444}"
        ".dot{width:10px;height:10px;background:#999;border-radius:50%;display:inline-block;margin:0 4px;animation:b 1s "
        "infinite}"
        ".dot:nth-child(2){animation-delay:.15s}.dot:nth-child(3){animation-delay:.3s}"
        "@keyframes b{0%,80%,100%{opacity:.2}40%{opacity:1}}"
        "</style></head><body> Leyendo datos&nbsp;<span class='dot'></span><span class='dot'></span><span "
        "class='dot'></span></body></html>");
}
