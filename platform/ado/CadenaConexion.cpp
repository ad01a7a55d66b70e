#include "platform/ado/CadenaConexion.h"

namespace ado {

namespace {

// Separa "clave=valor;clave='valor';clave={va;lor}".
QList<QPair<QString, QString>> Separar(const QString& texto)
{
    QList<QPair<QString, QString>> pares;
    const int n = texto.size();
    int i = 0;
    while (i < n) {
        // Clave hasta "=" o ";".
        int inicio = i;
        while (i < n && texto[i] != '=' && texto[i] != ';')
            ++i;
        QString clave = texto.mid(inicio, i - inicio).trimmed();
        QString valor;
        if (i < n && texto[i] == '=') {
            ++i;
            while (i < n && (texto[i] == ' ' || texto[i] == '\t'))
                ++i;
            if (i < n && (texto[i] == '"' || texto[i] == '\'' || texto[i] == '{')) {
                const QChar cierre = texto[i] == '{' ? QChar('}') : texto[i];
                ++i;
                while (i < n) {
                    if (texto[i] == cierre) {
                        // Un cierre doble es el carácter mismo.
                        if (i + 1 < n && texto[i + 1] == cierre) {
                            valor += cierre;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    valor += texto[i++];
                }
                while (i < n && texto[i] != ';')
                    ++i;
            } else {
                inicio = i;
                while (i < n && texto[i] != ';')
                    ++i;
                valor = texto.mid(inicio, i - inicio).trimmed();
            }
        }
        if (i < n && texto[i] == ';')
            ++i;
        if (!clave.isEmpty())
            pares.append({clave, valor});
    }
    return pares;
}

} // namespace

CadenaConexion::CadenaConexion(const QString& texto) : m_texto(texto), m_pares(Separar(texto)) {}

QString CadenaConexion::Valor(const QString& clave) const
{
    for (const auto& par : m_pares)
        if (par.first.compare(clave, Qt::CaseInsensitive) == 0)
            return par.second;
    return {};
}

QString CadenaConexion::Valor(std::initializer_list<const char*> claves) const
{
    for (const char* clave : claves)
        if (Tiene(QString::fromLatin1(clave)))
            return Valor(QString::fromLatin1(clave));
    return {};
}

bool CadenaConexion::Tiene(const QString& clave) const
{
    for (const auto& par : m_pares)
        if (par.first.compare(clave, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString CadenaConexion::Proveedor() const { return Valor({"Provider"}); }

QString CadenaConexion::Servidor() const
{
    return Valor({"Server", "Data Source", "Address", "Addr", "Network Address"});
}

QString CadenaConexion::Base() const { return Valor({"Database", "Initial Catalog"}); }

QString CadenaConexion::Usuario() const { return Valor({"UId", "User Id", "User ID", "User"}); }

QString CadenaConexion::Clave() const { return Valor({"Pwd", "Password"}); }

int CadenaConexion::TiempoConexion(int porDefecto) const
{
    bool ok = false;
    const int valor = Valor({"Connect Timeout", "Connection Timeout"}).toInt(&ok);
    return ok ? valor : porDefecto;
}

QString CadenaConexion::TextoSinClave() const
{
    QString salida;
    for (const auto& par : m_pares) {
        const bool esClave = par.first.compare("Pwd", Qt::CaseInsensitive) == 0
            || par.first.compare("Password", Qt::CaseInsensitive) == 0;
        salida += par.first + "=" + (esClave ? QString("***") : par.second) + ";";
    }
    return salida;
}

QString CitarValorCadena(const QString& valor)
{
    // Tal cual sólo lo que la lectura de la cadena devuelve igual y como un solo atributo:
    // sin ";", sin blancos ni tabuladores a los lados, sin comillas ni llave al empezar.
    const QList<QPair<QString, QString>> leido = Separar(QStringLiteral("k=") + valor);
    if (leido.size() == 1 && leido.front().second == valor)
        return valor;
    QString v = valor;
    v.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString CadenaSqlServer(const QString& proveedor, const QString& servidor, const QString& base,
                        const QString& usuario, const QString& clave)
{
    return QStringLiteral("PROVIDER=") + proveedor + QStringLiteral(";Server=") + CitarValorCadena(servidor)
        + QStringLiteral(";Database =") + CitarValorCadena(base) + QStringLiteral(";UId=") + CitarValorCadena(usuario)
        + QStringLiteral(";Pwd=") + CitarValorCadena(clave) + QStringLiteral(";");
}

QString CadenaOracle(const QString& base, const QString& usuario, const QString& clave)
{
    return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + CitarValorCadena(base)
        + QStringLiteral(";User Id=") + CitarValorCadena(usuario) + QStringLiteral(";Password=")
        + CitarValorCadena(clave) + QStringLiteral(";");
}

} // namespace ado
