#pragma once
// Proveedor de prueba para el servidor "grabador": anota cada texto que recibe, tal cual,
// y lo pasa a la base de demostración. Puede hacer fallar las aperturas con un error dado.
#include "platform/ado/Connection.h"
#include "platform/ado/Proveedor.h"
#include "platform/ado/sqlite/ProveedorSQLite.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

struct GuionGrabador
{
    QStringList textos;                                 // en el orden en que llegaron
    std::optional<ado::DiagnosticoProveedor> falloApertura; // las aperturas fallan con este error
    int aperturas = 0;
    // Se llama con cada texto antes de pasarlo a la base (otra estación que escribe a la vez).
    std::function<void(const QString&)> antesDeEjecutar;
};

inline GuionGrabador& Grabador()
{
    static GuionGrabador guion;
    return guion;
}

class ProveedorGrabador : public ado::Proveedor
{
public:
    QString Nombre() const override { return m_interno->Nombre(); }
    bool Abrir(const ado::CadenaConexion& cadena, const ado::OpcionesConexion& opciones,
               ado::Diagnosticos& errores) override
    {
        ++Grabador().aperturas;
        if (Grabador().falloApertura) {
            errores.append(*Grabador().falloApertura);
            return false;
        }
        const QString base = cadena.Base().isEmpty() ? QStringLiteral("DERVOLA") : cadena.Base();
        return m_interno->Abrir(ado::CadenaConexion(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=") + base
                                                    + QStringLiteral(";")),
                                opciones, errores);
    }
    void Cerrar() override { m_interno->Cerrar(); }
    bool EjecutarLote(const QString& texto, ado::ResultadoLote& salida, ado::Diagnosticos& errores) override
    {
        Anotar(texto);
        return m_interno->EjecutarLote(texto, salida, errores);
    }
    bool Consultar(const QString& texto, bool paraEscritura, ado::Resultado& salida,
                   ado::Diagnosticos& errores) override
    {
        Anotar(texto);
        return m_interno->Consultar(texto, paraEscritura, salida, errores);
    }
    bool EjecutarComando(const QString& texto, ado::CommandTypeEnum tipo, const QList<ado::ParametroComando>& parametros,
                         ado::ResultadoLote& salida, ado::Diagnosticos& errores) override
    {
        Anotar(texto);
        return m_interno->EjecutarComando(texto, tipo, parametros, salida, errores);
    }
    bool IniciarTransaccion(int& nivel, ado::Diagnosticos& errores) override
    {
        Grabador().textos << QStringLiteral("<BeginTrans>");
        return m_interno->IniciarTransaccion(nivel, errores);
    }
    bool ConfirmarTransaccion(ado::Diagnosticos& errores) override
    {
        Grabador().textos << QStringLiteral("<CommitTrans>");
        return m_interno->ConfirmarTransaccion(errores);
    }
    bool DeshacerTransaccion(ado::Diagnosticos& errores) override
    {
        Grabador().textos << QStringLiteral("<RollbackTrans>");
        return m_interno->DeshacerTransaccion(errores);
    }
    int NivelTransaccion() const override { return m_interno->NivelTransaccion(); }
    bool ListarTablas(QList<ado::TablaEsquema>& salida, ado::Diagnosticos& errores) override
    {
        return m_interno->ListarTablas(salida, errores);
    }
    bool ListarColumnas(const ado::RestriccionColumnas& restriccion, QList<ado::ColumnaEsquema>& salida,
                        ado::Diagnosticos& errores) override
    {
        return m_interno->ListarColumnas(restriccion, salida, errores);
    }
    bool AplicarCambio(const ado::CambioFila& cambio, ado::FilaGuardada& guardada, ado::Diagnosticos& errores) override
    {
        return m_interno->AplicarCambio(cambio, guardada, errores);
    }
    void FijarTiempoComando(int segundos) override { m_interno->FijarTiempoComando(segundos); }
    void FijarNivelAislamiento(long nivel) override { m_interno->FijarNivelAislamiento(nivel); }
    bool FijarBaseDefecto(const QString& base, ado::Diagnosticos& errores) override
    {
        return m_interno->FijarBaseDefecto(base, errores);
    }
    QString BaseDefecto() const override { return m_interno->BaseDefecto(); }

private:
    static void Anotar(const QString& texto)
    {
        Grabador().textos << texto;
        if (auto antes = Grabador().antesDeEjecutar)
            antes(texto);
    }
    std::unique_ptr<ado::Proveedor> m_interno = ado::CrearProveedorSQLite();
};

// Registra el proveedor (una vez por proceso basta) y vacía lo anotado.
inline void PrepararGrabador()
{
    ado::RegistrarProveedor(
        QStringLiteral("grabador-de-prueba"), 1000,
        [](const ado::CadenaConexion& c) { return c.Servidor().compare(QLatin1String("grabador"), Qt::CaseInsensitive) == 0; },
        [] { return std::make_unique<ProveedorGrabador>(); });
    Grabador() = GuionGrabador{};
}

// Cadenas de conexión al grabador: como SQL Server y como Oracle.
inline QString CadenaGrabador()
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=grabador;Database=DERVOLA;UId=DERVOLA;Pwd=DERVOLA;");
}
inline QString CadenaGrabadorOracle()
{
    return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=grabador;User Id=DERVOLA;Password=DERVOLA;");
}

// Deja el objeto abierto en el grabador como lo deja la apertura normal.
template <class Db>
void AbrirEnGrabador(Db& db, const QString& cadena = CadenaGrabador())
{
    db.gConnString = cadena;
    db.gCnn->Open(cadena);
    db.gOpenFlag = true;
}
