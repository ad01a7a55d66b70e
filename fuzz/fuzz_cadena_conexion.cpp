// Cadenas de conexión: el lector de pares clave=valor y la traducción a ODBC con cualquier
// texto; y la ida y vuelta de los valores que arma el sistema: servidor, base, usuario y
// clave en las cadenas de SQL Server y de Oracle (CitarValorCadena) se leen iguales, sin
// atributos de más ni de menos, también después de pasar a la cadena del controlador ODBC.
#include "Comun.h"
#include "platform/ado/CadenaConexion.h"
#include "platform/ado/odbc/CadenaOdbc.h"

#include <QMap>

namespace {

// Lee una cadena ODBC como los controladores: la clave hasta "=", un valor entre llaves
// hasta la primera "}", uno sin llaves hasta el ";".
QList<QPair<QString, QString>> LeerOdbc(const QString& t)
{
    QList<QPair<QString, QString>> pares;
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n) {
        const qsizetype igual = t.indexOf(QLatin1Char('='), i);
        if (igual < 0)
            fuzz::Falla("atributo ODBC sin \"=\"", fuzz::Escapado(t));
        const QString clave = t.mid(i, igual - i);
        i = igual + 1;
        QString valor;
        if (i < n && t.at(i) == QLatin1Char('{')) {
            const qsizetype cierre = t.indexOf(QLatin1Char('}'), i + 1);
            if (cierre < 0)
                fuzz::Falla("llave ODBC sin cerrar", fuzz::Escapado(t));
            valor = t.mid(i + 1, cierre - i - 1);
            i = cierre + 1;
            if (i < n && t.at(i) != QLatin1Char(';'))
                fuzz::Falla("algo entre \"}\" y \";\"", fuzz::Escapado(t));
        } else {
            qsizetype fin = t.indexOf(QLatin1Char(';'), i);
            if (fin < 0)
                fin = n;
            valor = t.mid(i, fin - i);
            i = fin;
        }
        pares.append({clave, valor});
        if (i < n)
            ++i; // ";"
    }
    return pares;
}

void Comparar(const char* que, const QString& leido, const QString& esperado, const QString& cadena)
{
    if (leido != esperado)
        fuzz::Falla(que, QStringLiteral("cadena: %1\nleído: %2\nesperado: %3")
                             .arg(fuzz::Escapado(cadena), fuzz::Escapado(leido), fuzz::Escapado(esperado)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Los nombres de los controladores, sin buscar RX500pr.INI en cada entrada.
    qputenv("DERVOLA_ODBC_SQLSERVER", "FreeTDS");
    qputenv("DERVOLA_ODBC_ORACLE", "Oracle");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    // 1. Cualquier texto como cadena de conexión.
    {
        const ado::CadenaConexion cadena(fuzz::Texto(datos, largo));
        (void)cadena.Proveedor();
        (void)cadena.Servidor();
        (void)cadena.Base();
        (void)cadena.Usuario();
        (void)cadena.Clave();
        (void)cadena.TiempoConexion(15);
        (void)cadena.TextoSinClave();
        ado::odbc::CadenaOdbc salida;
        QString error;
        if (ado::odbc::TraducirCadena(cadena, salida, error) && !salida.clave.isEmpty()
            && error.contains(salida.clave))
            fuzz::Falla("la clave en el mensaje de error");
        QString host, puerto;
        ado::odbc::SepararServidor(cadena.Servidor(), host, puerto);
    }

    // 2. Ida y vuelta de los valores que el sistema cita (partes separadas por 0xFF).
    const QList<QByteArray> partes = fuzz::Partes(datos, largo, 4);
    const QString servidor = QString::fromUtf8(partes[0]);
    const QString base = QString::fromUtf8(partes[1]);
    const QString usuario = QString::fromUtf8(partes[2]);
    const QString clave = QString::fromUtf8(partes[3]);
    const QString oracle = ado::CadenaOracle(base, usuario, clave);
    const ado::CadenaConexion leidaOracle(oracle);
    if (leidaOracle.Pares().size() != 4)
        fuzz::Falla("cuatro atributos (Oracle)", fuzz::Escapado(oracle));
    Comparar("Data Source", leidaOracle.Valor(QStringLiteral("Data Source")), base, oracle);
    Comparar("User Id", leidaOracle.Usuario(), usuario, oracle);
    Comparar("Password", leidaOracle.Clave(), clave, oracle);

    const QString texto = ado::CadenaSqlServer(QStringLiteral("SQLOLEDB"), servidor, base, usuario, clave);
    const ado::CadenaConexion leida(texto);
    if (leida.Pares().size() != 5)
        fuzz::Falla("cinco atributos", fuzz::Escapado(texto));
    Comparar("Server", leida.Servidor(), servidor, texto);
    Comparar("Database", leida.Base(), base, texto);
    Comparar("UId", leida.Usuario(), usuario, texto);
    Comparar("Pwd", leida.Clave(), clave, texto);

    // 3. La misma cadena hacia el controlador: o se niega, o cada valor llega entero.
    ado::odbc::CadenaOdbc salida;
    QString error;
    if (ado::odbc::TraducirCadena(leida, salida, error)) {
        QMap<QString, QString> atributos;
        for (const auto& par : LeerOdbc(salida.texto)) {
            if (atributos.contains(par.first))
                fuzz::Falla("atributo ODBC repetido", fuzz::Escapado(salida.texto));
            atributos.insert(par.first, par.second);
        }
        const QStringList conocidas = {QStringLiteral("Driver"), QStringLiteral("Server"), QStringLiteral("Port"),
                                       QStringLiteral("Database"), QStringLiteral("UID"), QStringLiteral("PWD"),
                                       QStringLiteral("TDS_Version"), QStringLiteral("ClientCharset")};
        for (auto it = atributos.cbegin(); it != atributos.cend(); ++it)
            if (!conocidas.contains(it.key()))
                fuzz::Falla("atributo ODBC de más", fuzz::Escapado(salida.texto));
        if (!base.isEmpty())
            Comparar("Database ODBC", atributos.value(QStringLiteral("Database")), base, salida.texto);
        if (!usuario.isEmpty() || !clave.isEmpty()) {
            Comparar("UID ODBC", atributos.value(QStringLiteral("UID")), usuario, salida.texto);
            Comparar("PWD ODBC", atributos.value(QStringLiteral("PWD")), clave, salida.texto);
        }
    }
    return 0;
}
