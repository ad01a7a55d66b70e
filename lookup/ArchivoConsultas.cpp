/*
 * Keeps two files: query definitions as fixed-length records, and column widths as quoted text
 * lines. Definitions are appended: AgregarRegistroConsulta works out the next record number from
 * the file size, and lookups scan from the first record until a predicate accepts one. Widths are
 * replaced per table, so GrabaAnchosConsulta rewrites the whole list through an auxiliary file.
 * The routines that add definitions fill the shared gRegConsulta before each append, so a record
 * that a search left there is lost.
 */
#include "lookup/ArchivoConsultas.h"

#include "lookup/Lib_ClsCons3.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/CamposEntrada.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

RegistroConsulta gRegConsulta;

namespace {

const QString kArchivoConsultas = QStringLiteral("CONSULTAS.CVX");
const QString kArchivoAnchos = QStringLiteral("CONSULTASLEN.CVX");
const QString kArchivoAnchosAux = QStringLiteral("CONSULTASLEN.AUX");

struct ConsultaPorDefecto
{
    const char* tabla;
    const char* titulo;
    const char* campos;
};

const ConsultaPorDefecto kPorDefecto[] = {
    {"V_MA_ARTICULOS", "ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"VT_CLIENTES", "CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"VT_PROVEEDORES", "PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"MA_CONTACTOS", "CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"V_TA_VENDEDORES", "VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"V_TA_TECNICOS", "TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"V_MA_MANTENIMIENTOS", "MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"MA_CUENTAS", "CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"V_TA_Tareas", "TAREAS", "|Descripcion|IdTarea|"},
    {"V_TA_UnidadNegocio", "UnidadNegocio", "|Descripcion|Codigo|"},
    {"V_TA_DEPOSITO", "DEPOSITO", "|Descripcion|IdDeposito|"},
};

QString CarpetaPrograma() { return vb::App::Path(); }

// La ruta existente sin distinguir mayúsculas; un archivo nuevo de definiciones se crea
// siempre como "CONSULTAS.CVX", con cualquier grafía que traiga la ruta pedida.
QString RutaDefinicionesParaGrabar(const QString& ruta)
{
    const QString real = vb::ResolverRutaSinMayusculas(ruta);
    if (real.isEmpty() || QFileInfo::exists(real))
        return real;
    const QFileInfo info(real);
    if (info.fileName().compare(kArchivoConsultas, Qt::CaseInsensitive) == 0)
        return info.path() + QLatin1Char('/') + kArchivoConsultas;
    return real;
}

// Una línea como la escribe Write # con dos textos.
QString LineaEscrita(const QString& tabla, const QString& anchos)
{
    return QLatin1Char('"') + tabla + QStringLiteral("\",\"") + anchos + QLatin1Char('"');
}

} // namespace

QString AjustarTextoFijo(const QString& texto, int largo)
{
    // Converting to Windows-1252 and back comes before the cut, so the length counted in
    // characters is also the length in bytes on disk.
    return vb::LSet(vb::DesdeCp1252(vb::ACp1252(texto)), largo);
}

QString RegistroConsulta::Registro() const
{
    // Plain joining puts each field at its offset because every TextoFijo is already at full
    // width: 100 + 100 + 500 + 500 + 2 = 1202.
    return Titulo.Texto() + Tabla.Texto() + Campos.Texto() + Condicion.Texto() + Fin.Texto();
}

void RegistroConsulta::DesdeRegistro(const QString& registro)
{
    const QString r = vb::LSet(registro, Largo);
    Titulo = r.mid(0, 100);
    Tabla = r.mid(100, 100);
    Campos = r.mid(200, 500);
    Condicion = r.mid(700, 500);
    Fin = r.mid(1200, 2);
}

QString RegistroConsulta::TablaLimpia() const { return CampoLimpio(Tabla); }
QString RegistroConsulta::CondicionLimpia() const { return CampoLimpio(Condicion); }

QString CampoLimpio(const QString& campo)
{
    // The fillers go before the trim: in "ABC", blanks, Chr(0), the trailing null would otherwise
    // shield the blanks. They are removed anywhere in the text, not just at the ends.
    QString r = campo;
    r.remove(QChar(0));
    r.remove(QChar(0xFF));
    return vb::Trim(r);
}

QString RutaArchivoConsultas()
{
    return vb::BuscarArchivoSinMayusculas(CarpetaPrograma(), kArchivoConsultas);
}

long AgregarRegistroConsulta(const QString& ruta, const RegistroConsulta& registro)
{
    if (ruta.isEmpty())
        vb::ErrorArchivo(vb::vbErrAccesoArchivo, ruta);
    // Un último registro incompleto se pisa con el nuevo.
    const QFileInfo info(vb::ResolverRutaSinMayusculas(ruta));
    // Integer division drops a partial tail: 0 bytes gives record 1, 2404 gives 3, and 2500 also
    // gives 3, whose start at byte 2404 covers the 96 leftover bytes.
    const long numero = static_cast<long>((info.exists() ? info.size() : 0) / RegistroConsulta::Largo) + 1;
    try {
        vb::ArchivoTexto::GrabarRegistro(ruta, numero, RegistroConsulta::Largo, registro.Registro());
    } catch (const vb::VbError& error) {
        // An error that already has this number goes on with its own text; other VbErrors are
        // turned into it, so callers have one code to handle.
        if (error.Number() == vb::vbErrAccesoArchivo)
            throw;
        vb::ErrorArchivo(vb::vbErrAccesoArchivo, ruta);
    }
    return numero;
}

long BuscarRegistroConsulta(const QString& ruta, const std::function<bool(const RegistroConsulta&)>& cumple,
                            RegistroConsulta& registro)
{
    if (ruta.isEmpty() || !QFileInfo(vb::ResolverRutaSinMayusculas(ruta)).isFile())
        return 0;
    const QString contenido = vb::ArchivoTexto::Leer(ruta);
    long numero = 0;
    for (qsizetype desde = 0; desde < contenido.size(); desde += RegistroConsulta::Largo) {
        ++numero;
        // Each record tried overwrites the caller's object, so after a failed search it holds the
        // last record read; with a missing or empty file it is untouched.
        registro.DesdeRegistro(contenido.mid(desde, RegistroConsulta::Largo));
        if (cumple(registro))
            return numero;
    }
    return 0;
}

long BuscarConsultaTabla(const QString& ruta, const QString& tabla, RegistroConsulta& registro)
{
    const QString buscada = vb::Trim(tabla);
    return BuscarRegistroConsulta(
        ruta,
        [&buscada](const RegistroConsulta& r) {
            return r.TablaLimpia().compare(buscada, Qt::CaseInsensitive) == 0;
        },
        registro);
}

void CreaConsultasPorDefecto(const Lib_ClsCons3& consultas)
{
    const QString ruta = RutaDefinicionesParaGrabar(consultas.gRutaMascaraConsultas);
    // Must be read before the first append, which creates the file; the handler below relies on it
    // to delete only a file begun here.
    const bool existia = !ruta.isEmpty() && QFileInfo::exists(ruta);
    try {
        for (const ConsultaPorDefecto& c : kPorDefecto) {
            // All five fields are set on each pass because gRegConsulta may still hold another
            // record. The append does not look for an existing definition of the table;
            // BuscarConsultaTabla returns the earliest one.
            gRegConsulta.Titulo = vb::Trim(QString::fromLatin1(c.titulo));
            gRegConsulta.Tabla = QString::fromLatin1(c.tabla);
            gRegConsulta.Campos = vb::Trim(QString::fromLatin1(c.campos));
            gRegConsulta.Condicion = QString();
            gRegConsulta.Fin = vb::vbCrLf;
            AgregarRegistroConsulta(ruta, gRegConsulta);
        }
    } catch (...) {
        // Un archivo nuevo a medio escribir impediría que el próximo arranque lo vuelva a crear.
        if (!existia && !ruta.isEmpty() && QFileInfo(ruta).isFile())
            QFile::remove(ruta);
        throw;
    }
}

void AgregaConsultasTropa(const QString& tabla)
{
    QString titulo, campos, anchos;
    // Whole names are compared, so V_MV_TROPA does not catch V_MV_TROPA_STOCK. Columns and widths
    // run in step: seven of each here, nine of each in the other case.
    if (tabla.compare(QStringLiteral("V_MV_TROPA"), Qt::CaseInsensitive) == 0) {
        titulo = QStringLiteral("TROPA");
        campos = QStringLiteral("|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|");
        anchos = QStringLiteral("1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|");
    } else if (tabla.compare(QStringLiteral("V_MV_TROPA_STOCK"), Qt::CaseInsensitive) == 0) {
        titulo = QStringLiteral("TROPA_STOCK");
        campos = QStringLiteral("|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|");
        anchos = QStringLiteral("1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|");
    } else {
        return;
    }
    try {
        gRegConsulta.Titulo = titulo;
        gRegConsulta.Tabla = tabla;
        gRegConsulta.Campos = campos;
        gRegConsulta.Condicion = QString();
        gRegConsulta.Fin = vb::vbCrLf;
        AgregarRegistroConsulta(RutaArchivoConsultas(), gRegConsulta);
    } catch (...) {
        return;
    }
    GrabaAnchosConsulta(tabla, anchos);
}

QString RutaArchivoAnchos()
{
    return vb::BuscarArchivoSinMayusculas(CarpetaPrograma(), kArchivoAnchos);
}

QList<LineaAnchos> LeerArchivoAnchos(const QString& ruta)
{
    QList<LineaAnchos> lineas;
    if (ruta.isEmpty() || !QFileInfo(vb::ResolverRutaSinMayusculas(ruta)).isFile())
        return lineas;
    for (const QString& linea : vb::ArchivoTexto::LeerLineas(ruta)) {
        // Blank lines never enter the list, so the next GrabaAnchosConsulta drops them from the
        // file.
        if (vb::Trim(linea).isEmpty())
            continue;
        // value() yields an empty string when a line has fewer than two fields, so a short line is
        // kept instead of reading past the list.
        const QStringList campos = vb::CamposEntrada(linea);
        lineas.append(LineaAnchos{campos.value(0), campos.value(1), linea});
    }
    return lineas;
}

QStringList AnchosConsulta(const QString& tabla)
{
    QStringList anchos;
    for (const LineaAnchos& l : LeerArchivoAnchos(RutaArchivoAnchos()))
        if (l.Tabla.compare(tabla, Qt::CaseInsensitive) == 0)
            anchos << l.Anchos;
    return anchos;
}

void GrabaAnchosConsulta(const QString& tabla, const QString& anchos)
{
    const QString rutaAnchos = RutaArchivoAnchos();
    const QString rutaAux = vb::BuscarArchivoSinMayusculas(CarpetaPrograma(), kArchivoAnchosAux);
    try {
        // Every line of this table is left out and one new line goes last, so duplicates collapse
        // into one and the table moves to the end.
        QStringList lineas;
        for (const LineaAnchos& l : LeerArchivoAnchos(rutaAnchos))
            if (l.Tabla.compare(tabla, Qt::CaseInsensitive) != 0)
                lineas << l.Texto; // la línea de otra tabla no se toca
        lineas << LineaEscrita(tabla, anchos);
        // The auxiliary is written in full before the swap. POSIX rename replaces an existing
        // target in one step, which QFile::rename refuses to do; it needs both paths on one
        // filesystem, which the shared folder provides.
        vb::ArchivoTexto::GrabarLineas(rutaAux, lineas);
        // El auxiliar reemplaza al archivo de una vez: nunca queda la carpeta sin archivo de anchos.
        if (std::rename(QFile::encodeName(rutaAux).constData(), QFile::encodeName(rutaAnchos).constData()) != 0)
            throw vb::VbError(75, QStringLiteral("No se pudo reemplazar ") + rutaAnchos);
    } catch (...) {
        if (QFileInfo(rutaAux).isFile())
            QFile::remove(rutaAux);
    }
}
