#pragma once
// Cadena de conexión de OLE DB/ODBC: pares clave=valor separados por ";".
// Las claves no distinguen mayúsculas y se toman sin blancos alrededor
// ("Database =" es "database"); un valor puede ir entre comillas o llaves.
#include <QList>
#include <QPair>
#include <QString>

namespace ado {

class CadenaConexion
{
public:
    CadenaConexion() = default;
    explicit CadenaConexion(const QString& texto);

    const QString& Texto() const { return m_texto; }

    // Valor de la primera de las claves dadas que esté presente ("" si ninguna).
    QString Valor(const QString& clave) const;
    QString Valor(std::initializer_list<const char*> claves) const;
    bool Tiene(const QString& clave) const;

    // Lo más usado.
    QString Proveedor() const;   // Provider
    QString Servidor() const;    // Server, Data Source, Address, Addr, Network Address
    QString Base() const;        // Database, Initial Catalog
    QString Usuario() const;     // UId, User Id, User
    QString Clave() const;       // Pwd, Password
    int TiempoConexion(int porDefecto) const; // Connect Timeout, Connection Timeout

    // Pares en el orden de la cadena (claves como se escribieron, sin blancos alrededor).
    const QList<QPair<QString, QString>>& Pares() const { return m_pares; }

    // La cadena sin la clave (para mostrarla o registrarla).
    QString TextoSinClave() const;

private:
    QString m_texto;
    QList<QPair<QString, QString>> m_pares;
};

// Un valor para escribir en una cadena de conexión: va tal cual sólo cuando esta misma
// lectura lo devuelve igual y sin agregar atributos; si no (un ";", blancos o tabuladores
// a los lados, comillas o llave al empezar), entre comillas dobles con las de adentro
// duplicadas.
QString CitarValorCadena(const QString& valor);

// Cadena de SQL Server por OLE DB, con cada valor citado:
// "PROVIDER=<proveedor>;Server=<servidor>;Database =<base>;UId=<usuario>;Pwd=<clave>;".
QString CadenaSqlServer(const QString& proveedor, const QString& servidor, const QString& base,
                        const QString& usuario, const QString& clave);
// Cadena de Oracle, con cada valor citado:
// "Provider=OraOLEDB.Oracle.1;Data Source=<base>;User Id=<usuario>;Password=<clave>;".
QString CadenaOracle(const QString& base, const QString& usuario, const QString& clave);

} // namespace ado
