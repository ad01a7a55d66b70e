#include "platform/excel/Excel.h"

#include "platform/ado/Ado.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/Formato.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QtMath>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace excel {

namespace {

constexpr long kLargoTextoCelda = 32767;

bool Vacio(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() || (v.isString() && v.toString().isEmpty());
}

// Formato que Excel da a una fecha sin formato propio: sólo hora, sólo fecha o ambas.
QString FormatoFechaAutomatico(double ole)
{
    const double dia = std::floor(ole);
    if (dia == 0.0)
        return QStringLiteral("hh:mm:ss");
    if (ole == dia)
        return QStringLiteral("dd/mm/yyyy");
    return QStringLiteral("dd/mm/yyyy hh:mm");
}

bool EsGeneral(const QString& formato)
{
    return formato.isEmpty() || formato.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
}

// Largo del entero con separadores de miles cada tres cifras.
int LargoAgrupado(qint64 entero)
{
    const QString cifras = QString::number(entero < 0 ? -entero : entero);
    return int(cifras.size() + (cifras.size() - 1) / 3 + (entero < 0 ? 1 : 0));
}

// Largo del texto que muestra un valor con un formato (lo que mide AutoFit). Los formatos
// de la exportación se calculan sin armar el texto; los demás pasan por Format.
int LargoMostrado(const vb::Variant& v, const QString& formato)
{
    switch (v.type()) {
    case vb::vbString:
        return int(std::min<qsizetype>(v.toString().size(), kLargoTextoCelda));
    case vb::vbBoolean:
        return v.toBool() ? 9 : 5; // VERDADERO, FALSO
    case vb::vbDate:
        return int(vb::Format(v, EsGeneral(formato) ? FormatoFechaAutomatico(v.toOleDate()) : formato).size());
    default:
        break;
    }
    if (!v.isNumber())
        return 0;
    const double d = v.toDouble();
    if (formato == QLatin1String("0"))
        return int(QString::number(qint64(std::llround(d))).size());
    if (formato == QLatin1String("#,##0.00"))
        return LargoAgrupado(qint64(std::trunc(std::abs(std::round(d * 100) / 100)))) + (d < 0 ? 1 : 0) + 3;
    if (EsGeneral(formato)) {
        // General: hasta once caracteres.
        return int(std::min<qsizetype>(QString::number(d, 'g', 10).size(), 11));
    }
    return int(vb::Format(v, formato).size());
}

QString TextoMostradoValor(const vb::Variant& v, const QString& formato)
{
    switch (v.type()) {
    case vb::vbString:
        return v.toString().left(kLargoTextoCelda);
    case vb::vbBoolean:
        return v.toBool() ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    case vb::vbDate:
        return vb::Format(v, EsGeneral(formato) ? FormatoFechaAutomatico(v.toOleDate()) : formato);
    default:
        break;
    }
    if (!v.isNumber())
        return QString();
    if (EsGeneral(formato))
        return vb::Format(v);
    return vb::Format(v, formato);
}

// Ancho de Excel para un texto de tantos caracteres (como AutoFit con la letra estándar).
double AnchoPara(int caracteres, bool negrita)
{
    if (caracteres <= 0)
        return 0.0;
    const double ancho = caracteres * (negrita ? 1.1 : 1.0) + 0.71;
    return std::min(255.0, std::round(ancho * 100) / 100);
}

} // namespace

QString NombreCelda(long fila, int columna)
{
    QString letras;
    for (int c = columna; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(fila);
}

// ---- Worksheet ----

const vb::Variant* Worksheet::Buscar(long fila, int columna) const
{
    for (const Bloque& b : m_bloques) {
        const int c = columna - b.columna;
        const long f = fila - b.fila;
        if (c >= 0 && c < int(b.columnas.size()) && f >= 0 && f < b.Filas())
            return &b.columnas[size_t(c)][size_t(f)];
    }
    auto it = m_celdas.find(Clave(fila, columna));
    return it == m_celdas.end() ? nullptr : &it->second;
}

void Worksheet::Valor(long fila, int columna, const vb::Variant& valor)
{
    if (fila < 1 || fila > kFilasHoja || columna < 1 || columna > kColumnasHoja)
        throw vb::VbError(kErrorExcel, QStringLiteral("La celda está fuera de la hoja."));
    for (Bloque& b : m_bloques) {
        const int c = columna - b.columna;
        const long f = fila - b.fila;
        if (c >= 0 && c < int(b.columnas.size()) && f >= 0 && f < b.Filas()) {
            b.columnas[size_t(c)][size_t(f)] = valor;
            return;
        }
    }
    if (Vacio(valor))
        m_celdas.erase(Clave(fila, columna));
    else
        m_celdas[Clave(fila, columna)] = valor;
}

vb::Variant Worksheet::Valor(long fila, int columna) const
{
    const vb::Variant* v = Buscar(fila, columna);
    return v && !Vacio(*v) ? *v : vb::Variant();
}

void Worksheet::Negrita(long fila, int columna, bool valor)
{
    if (valor)
        m_negritas.insert(Clave(fila, columna));
    else
        m_negritas.remove(Clave(fila, columna));
}

bool Worksheet::Negrita(long fila, int columna) const
{
    return m_negritas.contains(Clave(fila, columna));
}

long Worksheet::CopyFromRecordset(long fila, int columna, ado::Recordset& rs, const AvisoCopia& aviso, long cadaFilas)
{
    const int campos = int(rs.Fields.Count());
    long total = 0;
    if (!rs.EOF()) {
        const long pos = rs.AbsolutePosition();
        total = rs.RecordCount() - (pos > 0 ? pos - 1 : 0);
    }
    if (total > 0 && fila + total - 1 > kFilasHoja)
        throw vb::VbError(kErrorExcel, QStringLiteral("El resultado tiene ") + QString::number(total)
                                           + QStringLiteral(" filas y no cabe en la hoja, que llega a la fila ")
                                           + QString::number(kFilasHoja) + QStringLiteral("."));
    if (columna + campos - 1 > kColumnasHoja)
        throw vb::VbError(kErrorExcel, QStringLiteral("El resultado tiene más columnas de las que caben en la hoja."));
    Bloque b;
    b.fila = fila;
    b.columna = columna;
    b.columnas.resize(size_t(campos));
    for (auto& col : b.columnas)
        col.reserve(size_t(total));
    std::vector<ado::Field*> f;
    for (int i = 0; i < campos; ++i)
        f.push_back(&rs.Fields[i]);
    long copiadas = 0;
    while (!rs.EOF()) {
        for (int i = 0; i < campos; ++i)
            b.columnas[size_t(i)].push_back(f[size_t(i)]->Value());
        rs.MoveNext();
        ++copiadas;
        if (aviso && cadaFilas > 0 && copiadas % cadaFilas == 0 && aviso(copiadas))
            break;
    }
    if (copiadas > 0)
        m_bloques.push_back(std::move(b));
    return copiadas;
}

long Worksheet::FinArriba(long fila, int columna) const
{
    long ultima = 0;
    for (const Bloque& b : m_bloques) {
        const int c = columna - b.columna;
        if (c < 0 || c >= int(b.columnas.size()))
            continue;
        const auto& col = b.columnas[size_t(c)];
        for (long f = std::min<long>(b.Filas(), fila - b.fila + 1); f > 0; --f)
            if (!Vacio(col[size_t(f - 1)])) {
                ultima = std::max(ultima, b.fila + f - 1);
                break;
            }
    }
    for (const auto& [clave, v] : m_celdas)
        if (int(clave & 0xFFFF) == columna && long(clave >> 16) <= fila && !Vacio(v))
            ultima = std::max(ultima, long(clave >> 16));
    return ultima > 0 ? ultima : 1;
}

void Worksheet::FormatoNumero(long f1, int c1, long f2, int c2, const QString& formato)
{
    m_rangos.push_back({std::min(f1, f2), std::max(f1, f2), std::min(c1, c2), std::max(c1, c2), formato});
}

QString Worksheet::FormatoNumero(long fila, int columna) const
{
    for (auto it = m_rangos.rbegin(); it != m_rangos.rend(); ++it)
        if (fila >= it->f1 && fila <= it->f2 && columna >= it->c1 && columna <= it->c2)
            return it->formato;
    return QStringLiteral("General");
}

void Worksheet::AutoAjustarColumnas(int columna1, int columna2)
{
    m_ajustes.emplace_back(columna1, columna2);
}

QString Worksheet::TextoMostrado(long fila, int columna) const
{
    const vb::Variant* v = Buscar(fila, columna);
    return v ? TextoMostradoValor(*v, FormatoNumero(fila, columna)) : QString();
}

int Worksheet::UltimaColumna() const
{
    int ultima = 0;
    for (const Bloque& b : m_bloques)
        ultima = std::max(ultima, b.columna + int(b.columnas.size()) - 1);
    for (const auto& [clave, v] : m_celdas)
        ultima = std::max(ultima, int(clave & 0xFFFF));
    for (quint64 clave : m_negritas)
        ultima = std::max(ultima, int(clave & 0xFFFF));
    for (const Rango& r : m_rangos)
        ultima = std::max(ultima, r.c2);
    return ultima;
}

long Worksheet::UltimaFila() const
{
    long ultima = 0;
    for (const Bloque& b : m_bloques)
        ultima = std::max(ultima, b.fila + b.Filas() - 1);
    if (!m_celdas.empty())
        ultima = std::max(ultima, long(m_celdas.rbegin()->first >> 16));
    for (quint64 clave : m_negritas)
        ultima = std::max(ultima, long(clave >> 16));
    for (const Rango& r : m_rangos)
        ultima = std::max(ultima, r.f2);
    return ultima;
}

double Worksheet::AnchoColumna(int columna) const
{
    bool ajustada = false;
    for (const auto& [a, b] : m_ajustes)
        if (columna >= a && (b == 0 || columna <= b))
            ajustada = true;
    if (!ajustada)
        return kAnchoPredeterminado;
    // Los formatos de la columna, del último al primero, para no buscar celda por celda.
    std::vector<const Rango*> rangos;
    for (auto it = m_rangos.rbegin(); it != m_rangos.rend(); ++it)
        if (columna >= it->c1 && columna <= it->c2)
            rangos.push_back(&*it);
    auto formato = [&](long fila) -> const QString* {
        for (const Rango* r : rangos)
            if (fila >= r->f1 && fila <= r->f2)
                return &r->formato;
        return nullptr;
    };
    static const QString general = QStringLiteral("General");
    double ancho = 0.0;
    auto medir = [&](long fila, const vb::Variant& v) {
        if (Vacio(v))
            return;
        const QString* fmt = formato(fila);
        ancho = std::max(ancho, AnchoPara(LargoMostrado(v, fmt ? *fmt : general), Negrita(fila, columna)));
    };
    for (const Bloque& b : m_bloques) {
        const int c = columna - b.columna;
        if (c < 0 || c >= int(b.columnas.size()))
            continue;
        const auto& col = b.columnas[size_t(c)];
        for (size_t f = 0; f < col.size(); ++f)
            medir(b.fila + long(f), col[f]);
    }
    for (const auto& [clave, v] : m_celdas)
        if (int(clave & 0xFFFF) == columna)
            medir(long(clave >> 16), v);
    return ancho > 0.0 ? ancho : kAnchoPredeterminado;
}

// ---- Workbook ----

Worksheet& Workbook::Worksheets(int indice)
{
    if (indice < 1 || indice > int(m_hojas.size()))
        throw vb::VbError::Estandar(9);
    return *m_hojas[size_t(indice - 1)];
}

namespace {

// Escribe las hojas con libxlsxwriter en esa ruta.
void EscribirXlsx(const std::vector<std::unique_ptr<Worksheet>>& hojas, const QString& ruta,
                  const std::function<void(lxw_workbook*, lxw_worksheet*, const Worksheet&)>& escribirHoja)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    lxw_workbook_options opciones{};
    const QByteArray temp = QFile::encodeName(QDir::tempPath());
    opciones.tmpdir = const_cast<char*>(temp.constData());
    lxw_workbook* libro = workbook_new_opt(nombre.constData(), &opciones);
    if (!libro)
        throw vb::VbError(kErrorExcel, QStringLiteral("No se pudo crear el libro."));
    for (const auto& hoja : hojas) {
        lxw_worksheet* h = workbook_add_worksheet(libro, nullptr);
        escribirHoja(libro, h, *hoja);
    }
    const lxw_error error = workbook_close(libro);
    if (error != LXW_NO_ERROR)
        throw vb::VbError(kErrorExcel, QStringLiteral("No se pudo guardar el libro: ") + QString::fromUtf8(lxw_strerror(error)));
}

} // namespace

void Workbook::SaveAs(const QString& ruta)
{
    if (ruta.trimmed().isEmpty())
        throw vb::VbError(kErrorExcel, QStringLiteral("Falta el nombre del archivo."));
    const QFileInfo destino(ruta);
    if (destino.exists())
        throw vb::VbError(58, QStringLiteral("El archivo ya existe: ") + destino.fileName());
    if (!destino.absoluteDir().exists())
        throw vb::VbError(76, QStringLiteral("No se encontró la carpeta: ") + destino.absolutePath());
    // Se escribe aparte en la misma carpeta y se renombra sin reemplazar nada.
    const QString parcial = destino.absoluteDir().filePath(
        QStringLiteral(".") + destino.fileName() + QStringLiteral(".") + QString::number(QRandomGenerator::global()->bounded(1u << 30))
        + QStringLiteral(".parcial"));
    QHash<QString, lxw_format*> formatos;
    auto escribirHoja = [&formatos](lxw_workbook* libro, lxw_worksheet* h, const Worksheet& hoja) {
        auto formato = [&](bool negrita, const QString& numero) -> lxw_format* {
            const bool general = EsGeneral(numero);
            if (!negrita && general)
                return nullptr;
            const QString clave = (negrita ? QStringLiteral("b|") : QStringLiteral("|")) + numero;
            auto it = formatos.find(clave);
            if (it != formatos.end())
                return *it;
            lxw_format* f = workbook_add_format(libro);
            if (negrita)
                format_set_bold(f);
            if (!general)
                format_set_num_format(f, numero.toUtf8().constData());
            formatos.insert(clave, f);
            return f;
        };
        auto escribir = [&](long fila, int columna, const vb::Variant& v, const QString& numero) {
            const bool negrita = hoja.Negrita(fila, columna);
            const lxw_row_t r = lxw_row_t(fila - 1);
            const lxw_col_t c = lxw_col_t(columna - 1);
            switch (v.type()) {
            case vb::vbString:
                worksheet_write_string(h, r, c, v.toString().left(kLargoTextoCelda).toUtf8().constData(),
                                       formato(negrita, numero));
                return;
            case vb::vbBoolean:
                worksheet_write_boolean(h, r, c, v.toBool() ? 1 : 0, formato(negrita, numero));
                return;
            case vb::vbDate: {
                const double ole = v.toOleDate();
                worksheet_write_number(h, r, c, ole,
                                       formato(negrita, EsGeneral(numero) ? FormatoFechaAutomatico(ole) : numero));
                return;
            }
            default:
                break;
            }
            if (v.isNumber())
                worksheet_write_number(h, r, c, v.toDouble(), formato(negrita, numero));
        };
        static const QString general = QStringLiteral("General");
        // Formatos por columna, del último al primero.
        auto formatoDe = [&hoja](long fila, int columna) -> const QString& {
            for (auto it = hoja.m_rangos.rbegin(); it != hoja.m_rangos.rend(); ++it)
                if (fila >= it->f1 && fila <= it->f2 && columna >= it->c1 && columna <= it->c2)
                    return it->formato;
            return general;
        };
        for (const Worksheet::Bloque& b : hoja.m_bloques)
            for (size_t c = 0; c < b.columnas.size(); ++c) {
                const int columna = b.columna + int(c);
                const auto& col = b.columnas[c];
                for (size_t f = 0; f < col.size(); ++f)
                    if (!Vacio(col[f]))
                        escribir(b.fila + long(f), columna, col[f], formatoDe(b.fila + long(f), columna));
            }
        for (const auto& [clave, v] : hoja.m_celdas)
            escribir(long(clave >> 16), int(clave & 0xFFFF), v, formatoDe(long(clave >> 16), int(clave & 0xFFFF)));
        // Las celdas vacías con formato o negrita.
        auto vaciaConFormato = [&](long fila, int columna) {
            const vb::Variant* v = hoja.Buscar(fila, columna);
            if (v && !Vacio(*v))
                return;
            if (lxw_format* f = formato(hoja.Negrita(fila, columna), formatoDe(fila, columna)))
                worksheet_write_blank(h, lxw_row_t(fila - 1), lxw_col_t(columna - 1), f);
        };
        for (const Worksheet::Rango& r : hoja.m_rangos)
            for (int c = r.c1; c <= r.c2; ++c)
                for (long f = r.f1; f <= r.f2; ++f)
                    vaciaConFormato(f, c);
        for (quint64 clave : hoja.m_negritas)
            vaciaConFormato(long(clave >> 16), int(clave & 0xFFFF));
        // Anchos ajustados.
        if (!hoja.m_ajustes.empty())
            for (int c = 1, ultima = hoja.UltimaColumna(); c <= ultima; ++c) {
                const double ancho = hoja.AnchoColumna(c);
                if (ancho != kAnchoPredeterminado)
                    worksheet_set_column(h, lxw_col_t(c - 1), lxw_col_t(c - 1), ancho, nullptr);
            }
    };
    try {
        EscribirXlsx(m_hojas, parcial, escribirHoja);
    } catch (...) {
        QFile::remove(parcial);
        throw;
    }
    if (!QFile::rename(parcial, destino.absoluteFilePath())) {
        QFile::remove(parcial);
        if (destino.exists())
            throw vb::VbError(58, QStringLiteral("El archivo ya existe: ") + destino.fileName());
        throw vb::VbError(75, QStringLiteral("No se pudo guardar el libro en ") + destino.absoluteFilePath());
    }
    m_ruta = destino.absoluteFilePath();
}

void Workbook::Close(bool guardarCambios)
{
    if (guardarCambios && !m_ruta.isEmpty())
        throw vb::VbError(kErrorExcel, QStringLiteral("El libro ya está guardado."));
    m_cerrado = true;
    m_hojas.clear();
}

// ---- Application ----

Workbook& Application::WorkbooksAdd()
{
    auto libro = std::make_unique<Workbook>(this);
    libro->m_hojas.push_back(std::make_unique<Worksheet>());
    m_libros.push_back(std::move(libro));
    return *m_libros.back();
}

Workbook& Application::WorkbooksOpen(const QString& ruta)
{
    const QFileInfo archivo(ruta);
    if (!archivo.isFile())
        throw vb::VbError(kErrorExcel, QStringLiteral("No se encontró el libro ") + ruta);
    auto libro = std::make_unique<Workbook>(this);
    libro->m_ruta = archivo.absoluteFilePath();
    m_libros.push_back(std::move(libro));
    return *m_libros.back();
}

void Application::Visible(bool valor)
{
    if (valor && !m_visible)
        for (const auto& libro : m_libros) {
            if (libro->Cerrado())
                continue;
            if (libro->FullName().isEmpty()) {
                // Un libro sin archivo se guarda en la carpeta temporal para mostrarlo.
                QString ruta;
                do
                    ruta = QDir(QDir::tempPath()).filePath(QStringLiteral("Libro") + QString::number(QRandomGenerator::global()->bounded(1000000)) + QStringLiteral(".xlsx"));
                while (QFileInfo::exists(ruta));
                libro->SaveAs(ruta);
            }
            ui::Interaction().AbrirConShell(QStringLiteral("open"), libro->FullName());
            m_mostrados << libro->FullName();
        }
    m_visible = valor;
}

void Application::Quit()
{
    m_libros.clear();
    m_visible = false;
}

} // namespace excel
