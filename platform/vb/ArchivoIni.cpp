#include "platform/vb/ArchivoIni.h"

#include "platform/vb/App.h"
#include "platform/vb/ArchivoTexto.h"

namespace vb {

namespace {

QString Recortar(const QString& s)
{
    qsizetype i = 0, n = s.size();
    while (i < n && (s.at(i) == ' ' || s.at(i) == '\t'))
        ++i;
    while (n > i && (s.at(n - 1) == ' ' || s.at(n - 1) == '\t'))
        --n;
    return s.mid(i, n - i);
}

// Nombre de la sección si la línea es "[...]".
bool EsSeccion(const QString& linea, QString& nombre)
{
    const QString t = Recortar(linea);
    if (!t.startsWith('['))
        return false;
    const qsizetype fin = t.indexOf(']');
    nombre = Recortar(t.mid(1, fin < 0 ? -1 : fin - 1));
    return true;
}

bool EsClave(const QString& linea, QString& clave, QString& valor)
{
    const QString t = Recortar(linea);
    if (t.startsWith(';'))
        return false;
    const qsizetype igual = t.indexOf('=');
    if (igual < 0)
        return false;
    clave = Recortar(t.left(igual));
    valor = Recortar(t.mid(igual + 1));
    if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    return true;
}

bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList Lineas(const QString& archivo)
{
    if (archivo.isEmpty() || !ArchivoTexto::Existe(archivo))
        return {};
    return ArchivoTexto::LeerLineas(archivo);
}

// Índice de la cabecera de la sección (-1 si no está) y fin (primera línea después de ella).
qsizetype BuscarSeccion(const QStringList& lineas, const QString& seccion, qsizetype& fin)
{
    const QString buscada = Recortar(seccion);
    QString nombre;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (EsSeccion(lineas[i], nombre) && Igual(nombre, buscada)) {
            fin = i + 1;
            while (fin < lineas.size() && !EsSeccion(lineas[fin], nombre))
                ++fin;
            return i;
        }
    }
    fin = -1;
    return -1;
}

qsizetype BuscarClave(const QStringList& lineas, qsizetype desde, qsizetype hasta, const QString& clave)
{
    const QString buscada = Recortar(clave);
    QString k, v;
    for (qsizetype i = desde; i < hasta; ++i)
        if (EsClave(lineas[i], k, v) && Igual(k, buscada))
            return i;
    return -1;
}

QString SinSaltos(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace('\r', ' ');
    s.replace('\n', ' ');
    return s;
}

} // namespace

QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave, const QString& defecto)
{
    const QStringList lineas = Lineas(archivo);
    qsizetype fin;
    const qsizetype inicio = BuscarSeccion(lineas, seccion, fin);
    if (inicio < 0)
        return defecto;
    const qsizetype i = BuscarClave(lineas, inicio + 1, fin, clave);
    if (i < 0)
        return defecto;
    QString k, v;
    EsClave(lineas[i], k, v);
    return v;
}

void GrabarIni(const QString& archivo, const QString& seccion, const QString& clave, const QString& valor,
               bool soloPropietario)
{
    QStringList lineas = Lineas(archivo);
    const QString linea = SinSaltos(Recortar(clave)) + '=' + SinSaltos(valor);
    qsizetype fin;
    const qsizetype inicio = BuscarSeccion(lineas, seccion, fin);
    if (inicio < 0) {
        if (!lineas.isEmpty() && !Recortar(lineas.back()).isEmpty())
            lineas << QString();
        lineas << QStringLiteral("[") + SinSaltos(Recortar(seccion)) + QStringLiteral("]") << linea;
    } else {
        const qsizetype i = BuscarClave(lineas, inicio + 1, fin, clave);
        if (i >= 0) {
            QString k, v;
            EsClave(lineas[i], k, v);
            lineas[i] = k + '=' + SinSaltos(valor);
        } else {
            // Después de la última línea no vacía de la sección.
            qsizetype pos = fin;
            while (pos > inicio + 1 && Recortar(lineas[pos - 1]).isEmpty())
                --pos;
            lineas.insert(pos, linea);
        }
    }
    ArchivoTexto::GrabarLineas(archivo, lineas, soloPropietario);
}

void BorrarClaveIni(const QString& archivo, const QString& seccion, const QString& clave)
{
    QStringList lineas = Lineas(archivo);
    qsizetype fin;
    const qsizetype inicio = BuscarSeccion(lineas, seccion, fin);
    if (inicio < 0)
        return;
    const qsizetype i = BuscarClave(lineas, inicio + 1, fin, clave);
    if (i < 0)
        return;
    lineas.removeAt(i);
    ArchivoTexto::GrabarLineas(archivo, lineas);
}

std::vector<std::pair<QString, QString>> LeerSeccionIni(const QString& archivo, const QString& seccion)
{
    std::vector<std::pair<QString, QString>> r;
    const QStringList lineas = Lineas(archivo);
    qsizetype fin;
    const qsizetype inicio = BuscarSeccion(lineas, seccion, fin);
    if (inicio < 0)
        return r;
    QString k, v;
    for (qsizetype i = inicio + 1; i < fin; ++i)
        if (EsClave(lineas[i], k, v))
            r.emplace_back(k, v);
    return r;
}

QStringList LeerClavesIni(const QString& archivo, const QString& seccion)
{
    QStringList r;
    for (const auto& [k, v] : LeerSeccionIni(archivo, seccion))
        r << k;
    return r;
}

QStringList LeerSeccionesIni(const QString& archivo)
{
    QStringList r;
    QString nombre;
    for (const QString& l : Lineas(archivo))
        if (EsSeccion(l, nombre))
            r << nombre;
    return r;
}

QString RutaIniPrograma()
{
    return BuscarArchivoSinMayusculas(App::Path(), QStringLiteral("RX500pr.INI"));
}

} // namespace vb
