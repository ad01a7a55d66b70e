/*
 * Chooses the toolbar palette, a number from 1 to 5, for a user and a database from an INI file.
 * EstiloSegunContexto settles both names, BuscarSeccionEstilos picks the section, LeerIni fetches
 * the text through RutaIni, and NumeroInicial and MapearEstilo turn it into a palette. Names and
 * values fall back step by step, from argument to command line or environment and then to a fixed
 * default. The two helper objects are shared by all calls and built on first use.
 */
#include "uikit/ModUtilVexBar.h"

#include "platform/kirovex2/ArchivoIni.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoIni.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/Conversiones.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString kArchivoIni = QStringLiteral("rx500pr.ini");

kirovex2::ArchivoIni& Ini()
{
    static kirovex2::ArchivoIni ini;
    return ini;
}

kirovex2::InfoSistema& Equipo()
{
    static kirovex2::InfoSistema equipo;
    return equipo;
}

// Número al principio del texto, redondeado al par; fuera de 16 bits: nullopt.
std::optional<short> NumeroInicial(const QString& texto)
{
    // Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
    const double v = vb::RedondeoBancario(vb::Val(texto));
    // The range is tested on the double, before the cast, because converting an out-of-range
    // double to short is undefined behaviour.
    if (!std::isfinite(v) || v < -32768.0 || v > 32767.0)
        return std::nullopt;
    return static_cast<short>(v);
}

bool ExisteArchivo(const QString& ruta)
{
    const QString r = ruta.trimmed();
    return !r.isEmpty() && vb::ArchivoTexto::Existe(r);
}

} // namespace

QString EquipoEntorno()
{
    const QString v = vb::Environ(QStringLiteral("COMPUTERNAME")).trimmed();
    return v.isEmpty() ? Equipo().NombreEquipo().trimmed() : v;
}

QString UsuarioEntorno()
{
    const QString v = vb::Environ(QStringLiteral("USERNAME")).trimmed();
    return v.isEmpty() ? Equipo().UsuarioWindows().trimmed() : v;
}

QString AgregarBarra(const QString& Ruta)
{
    const QString r = Ruta.trimmed();
    // An empty path gets no slash, since a lone "/" would point to the root folder.
    if (r.isEmpty())
        return r;
    if (r.endsWith(QLatin1Char('\\')) || r.endsWith(QLatin1Char('/')))
        return r;
    return r + QLatin1Char('/');
}

QString RutaIni(const QString& Archivo)
{
    const QString a = Archivo.trimmed();
    if (a.isEmpty())
        return {};
    // Either kind of slash marks the name as a path, which is returned trimmed but otherwise as
    // given.
    if (a.contains(QLatin1Char('\\')) || a.contains(QLatin1Char('/')))
        return a;
    // El de la instalación se busca como lo buscan todos sus lectores.
    if (a.compare(kArchivoIni, Qt::CaseInsensitive) == 0)
        return vb::RutaIniPrograma();
    return vb::BuscarArchivoSinMayusculas(vb::App::Path(), a);
}

QString LeerIni(const QString& Archivo, const QString& Seccion, const QString& Clave, const QString& Predeterminado)
{
    const QString ruta = RutaIni(Archivo);
    if (ruta.isEmpty())
        return Predeterminado;
    try {
        // El búfer de GetPrivateProfileString tiene 1024 caracteres con el NUL.
        const QString valor = vb::LeerIni(ruta, Seccion, Clave, Predeterminado).left(1023);
        // An empty value counts as a missing key, so the caller can't tell the two apart.
        return valor.isEmpty() ? Predeterminado : valor;
    } catch (...) {
        // A read that throws gives the default, so callers need no error handling of their own.
        return Predeterminado;
    }
}

QString ValorLineaComando(const QString& Clave)
{
    const QString linea = vb::Command().trimmed();
    const QString clave = Clave.trimmed().toUpper();
    if (linea.isEmpty() || clave.isEmpty())
        return {};
    // The search ignores case, but its position is applied to the original line, so the value
    // keeps its own case. Only the first occurrence counts: if no "=" follows it, the result is
    // empty. With the key "@dbname", the line `@dbname = "Db1" ; x` leaves `= "Db1" ; x`, then
    // `"Db1"`, and finally `Db1`.
    const qsizetype p = linea.toUpper().indexOf(clave);
    if (p < 0)
        return {};
    const QString resto = linea.mid(p + clave.size()).trimmed();
    if (!resto.startsWith(QLatin1Char('=')))
        return {};
    QString valor = resto.mid(1);
    // The semicolon is looked for before the quotes are removed, so it ends the value even between
    // quotes.
    const qsizetype pc = valor.indexOf(QLatin1Char(';'));
    if (pc >= 0)
        valor = valor.left(pc);
    valor = valor.trimmed();
    if (valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"')))
        valor = valor.mid(1, valor.size() - 2);
    return valor.trimmed();
}

QString UsuarioContexto(const QString& ContextUserName)
{
    QString u = ContextUserName.trimmed();
    if (u.isEmpty())
        u = UsuarioEntorno();
    if (u.isEmpty())
        u = QStringLiteral("DEFAULT");
    return u.toUpper();
}

QString BaseContexto(const QString& ContextDbName)
{
    QString d = ContextDbName.trimmed();
    if (d.isEmpty())
        d = ValorLineaComando(QStringLiteral("@dbname"));
    // The variables are tried in this order, and only while no name has been found; the argument
    // and "@dbname" come before them.
    for (const char* variable : {"CDX_DBNAME", "GDBNAME", "DBNAME"}) {
        if (!d.isEmpty())
            break;
        d = vb::Environ(QString::fromLatin1(variable)).trimmed();
    }
    if (d.isEmpty())
        d = QStringLiteral("DEFAULT");
    return d.toUpper();
}

short MapearEstilo(short Numero)
{
    // Saved numbers count from 0 and palettes from 1, so 3 gives palette 4, while 5 falls to the
    // default 2.
    switch (Numero) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    default: return 2;
    }
}

short MapStyleNumber(short Numero) { return MapearEstilo(Numero); }

// Unlike MapearEstilo, this takes a number that is already a palette: 3 stays 3 here but becomes 4
// there. Mapping a palette a second time would shift it.
short NormalizeStyle(int Numero) { return (Numero >= 1 && Numero <= 5) ? static_cast<short>(Numero) : 2; }

int EstilosDeSeccion(const QString& Archivo, const QString& Seccion)
{
    if (Seccion.isEmpty())
        return -1;
    const QString v = LeerIni(Archivo, Seccion, QStringLiteral("Styles"), QString()).trimmed();
    if (v.isEmpty())
        return -1;
    const auto n = NumeroInicial(v);
    // -1 means "no usable section", because 0 is a valid saved number.
    if (!n || *n < 0 || *n > 99)
        return -1;
    return *n;
}

QString PrimeraSeccionEstilos(const QString& Archivo)
{
    try {
        const QString ruta = RutaIni(Archivo);
        if (ruta.isEmpty() || !vb::ArchivoTexto::Existe(ruta))
            return {};
        for (const QString& linea : vb::ArchivoTexto::LeerLineas(ruta)) {
            const QString l = linea.trimmed();
            // A section line needs both brackets and at least one character between them.
            if (l.size() < 3)
                continue;
            if (l.startsWith(QLatin1Char('[')) && l.endsWith(QLatin1Char(']'))) {
                const QString nombre = l.mid(1, l.size() - 2);
                if (nombre.right(6).compare(QLatin1String("STYLES"), Qt::CaseInsensitive) == 0)
                    return nombre;
            }
        }
    } catch (...) {
    }
    return {};
}

QString BuscarSeccionEstilos(const QString& Archivo, const QString& Usuario, const QString& Base)
{
    const QString c = EquipoEntorno().toUpper();
    const QString& u = Usuario;
    const QString& d = Base;
    struct Candidato {
        bool usable;
        QString nombre;
    };
    const QString estilos = QStringLiteral("Styles");
    // The order is the priority, and the first section with a usable number wins. For machine PC1,
    // user U1 and database DB1 the names are U1Styles, PC1|U1Styles, U1_DB1Styles,
    // PC1|U1_DB1Styles and DB1_DB1Styles. The flag drops names that would be built from an empty
    // part.
    const Candidato candidatos[] = {
        {!u.isEmpty(), u + estilos},
        {!c.isEmpty() && !u.isEmpty(), c + QLatin1Char('|') + u + estilos},
        {!u.isEmpty() && !d.isEmpty(), u + QLatin1Char('_') + d + estilos},
        {!c.isEmpty() && !u.isEmpty() && !d.isEmpty(), c + QLatin1Char('|') + u + QLatin1Char('_') + d + estilos},
        {!d.isEmpty(), d + QLatin1Char('_') + d + estilos},
    };
    for (const Candidato& cand : candidatos) {
        if (cand.usable && EstilosDeSeccion(Archivo, cand.nombre) >= 0)
            return cand.nombre;
    }
    // With no match, the first styles section in the file is used, even if it belongs to another
    // user.
    return PrimeraSeccionEstilos(Archivo);
}

short EstiloSegunContexto(const QString& Usuario, const QString& Base)
{
    const QString u = UsuarioContexto(Usuario);
    const QString d = BaseContexto(Base);
    QString s;
    QString v;
    try {
        s = BuscarSeccionEstilos(kArchivoIni, u, d);
    } catch (...) {
    }
    if (!s.isEmpty())
        v = LeerIni(kArchivoIni, s, QStringLiteral("Styles"), QString()).trimmed();
    if (v.isEmpty()) {
        // Reached when no section was found or its value is empty. The Windows user's own section
        // is read with "0" as default; the "UtilVexBar_" section is tried only if that read
        // throws.
        try {
            v = Ini().LeerClaveIni(RutaIni(kArchivoIni), Equipo().UsuarioWindows().toUpper() + QStringLiteral("Styles"),
                                   QStringLiteral("Styles"), QStringLiteral("0"));
        } catch (...) {
            v = LeerIni(kArchivoIni, QStringLiteral("UtilVexBar_") + d, QStringLiteral("Estilo"), QString()).trimmed();
        }
    }
    // An empty text becomes "4", which maps to palette 5, while a number outside 16 bits becomes 0
    // and maps to palette 1.
    if (v.isEmpty())
        v = QStringLiteral("4");
    const short n = NumeroInicial(v).value_or(0);
    return MapearEstilo(n);
}

short StyleForContext(const QString& ContextUserName, const QString& ContextDbName)
{
    return NormalizeStyle(EstiloSegunContexto(ContextUserName, ContextDbName));
}

short StyleFromIniFile(const QString& Archivo)
{
    if (!ExisteArchivo(Archivo))
        return 0;
    QString v = LeerIni(Archivo, QStringLiteral("UtilVexBar"), QStringLiteral("Theme"), QString()).trimmed();
    if (v.isEmpty())
        v = LeerIni(Archivo, QStringLiteral("UtilVexBar"), QStringLiteral("Estilo"), QString()).trimmed();
    const short n = NumeroInicial(v).value_or(0);
    // The number is taken as a palette without mapping, and 0 tells the caller that none was
    // found.
    return (n >= 1 && n <= 5) ? n : 0;
}

short StyleFromUserSections(const QString& Archivo)
{
    if (!ExisteArchivo(Archivo))
        return 0;
    const QString u = UsuarioContexto();
    const QString d = BaseContexto();
    QString v = LeerIni(Archivo, u + QLatin1Char('_') + d + QStringLiteral("Styles"), QStringLiteral("Styles"), QString()).trimmed();
    if (v.isEmpty())
        v = LeerIni(Archivo, d + QLatin1Char('_') + d + QStringLiteral("Styles"), QStringLiteral("Styles"), QString()).trimmed();
    if (v.isEmpty())
        v = LeerIni(Archivo, QStringLiteral("UtilVexBar"), QStringLiteral("Skin"), QString()).trimmed();
    if (v.isEmpty())
        return 0;
    // Here the number is mapped, so a saved 0 gives 1 and a result of 0 can only mean that the
    // file or the value is missing.
    return MapStyleNumber(NumeroInicial(v).value_or(0));
}
