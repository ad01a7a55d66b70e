#include "database/ModAuditoria.h"

#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "database/ModCamposValores.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Pasos.h"


namespace {

// La fecha y hora del puesto al minuto, como fecha: el patrón "dd/mm/yy hh:mm" sin pasar
// por un texto que otro orden de fecha leería cambiado.
vb::Variant AhoraAlMinuto()
{
    QDate dia;
    int hora = 0, minuto = 0, segundo = 0;
    vb::DescomponerFecha(vb::Now().toOleDate(), dia, hora, minuto, segundo);
    return vb::Variant::FromDate(QDateTime(dia, QTime(hora, minuto)));
}

} // namespace

void RegistraAccionCpte(const QString& TC, const QString& IdComprobante, QString& IdComplemento, bool Alta,
                        bool Modificacion, bool Baja, const vb::Variant& Detalle, const QString& Cuenta,
                        bool Error)
{
    DB_Dll& db = gDBPrincipal();
    const QString texto = QStringLiteral("'");
    auto literal = [&](const QString& valor) { return db.SQLValue(vb::Variant(valor), texto).toString(); };
    auto par = [&](int i) -> CampoValor& { return gCamposValores.value().at(size_t(i)); };
    QString sentencia;

    vb::Pasos pasos(vb::Pasos::IgnorarTodo);
    pasos << [&] {
        if (IdComplemento.isEmpty())
            IdComplemento = QStringLiteral("0");
    };
    pasos << [&] {
        gCamposValores = std::vector<CampoValor>(11);
        const char* columnas[] = {"TC",      "IdComprobante", "IdComplemento", "Tipo_accion",
                                  "FECHAHORA", "Usuario",     "PC",            "SYSTEMUSER",
                                  "Proceso", "ProcesoLote",   "Cuenta"};
        for (int i = 0; i < 11; ++i)
            par(i).Campo = QString::fromLatin1(columnas[i]);
    };
    pasos << [&] { par(0).Valor = literal(gUtil->FormatoCodigo(vb::Variant(vb::Trim(TC)), 4)); };
    pasos << [&] { par(1).Valor = literal(IdComprobante); };
    // Un número: un texto cualquiera no entra sin comillas en la sentencia.
    pasos << [&] { par(2).Valor = db.SQLValue(vb::Variant(IdComplemento), QStringLiteral("@")).toString(); };
    pasos << [&] {
        par(3).Valor = Error          ? QStringLiteral("'ER'")
                       : Alta         ? QStringLiteral("'A'")
                       : Modificacion ? QStringLiteral("'M'")
                                      : QStringLiteral("'B'");
    };
    // Fecha en la forma que el servidor lee igual con cualquier idioma.
    pasos << [&] { par(4).Valor = gUtil->FechaSQL(FechaServidor()); };
    pasos << [&] { par(5).Valor = literal(gUsuarioSistema); };
    pasos << [&] { par(6).Valor = literal(gEquipo->NombreEquipo()); };
    pasos << [&] { par(7).Valor = literal(vb::Trim(gUtil->AjustarIzquierda(vb::CStr(Detalle), 255))); };
    pasos << [&] {
        par(8).Valor = literal(gUtil->AjustarIzquierda(vb::Trim(vb::App::EXEName()) + QLatin1Char(' ') + gParametroAdicional, 255));
    };
    pasos << [&] { par(9).Valor = literal(QString()); };
    pasos << [&] { par(10).Valor = literal(vb::Trim(vb::Left(vb::Trim(Cuenta), 15))); };
    pasos << [&] {
        sentencia = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
        ArmaValues(sentencia, gCamposValores, true);
    };
    pasos << [&] {
        long registros = 0;
        db.EjecutaConsultaSQL(sentencia, registros);
    };
    pasos.Ejecutar();
}

void RegistraAccionCpte(const QString& TC, const QString& IdComprobante, const QString& IdComplemento, bool Alta,
                        bool Modificacion, bool Baja, const vb::Variant& Detalle, const QString& Cuenta,
                        bool Error)
{
    QString complemento = IdComplemento;
    RegistraAccionCpte(TC, IdComprobante, complemento, Alta, Modificacion, Baja, Detalle, Cuenta, Error);
}

void RegistraAuxErr(const QString& Sentencia, QString& Proceso, std::int32_t NroError,
                    const vb::Variant& Descripcion)
{
    ado::Recordset rs;
    vb::Pasos pasos(vb::Pasos::IgnorarTodo);
    pasos << [&] {
        if (Proceso.isEmpty())
            Proceso = vb::App::EXEName();
    };
    pasos << [&] {
        gDBPrincipal->AbrirRecordset(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), rs, nullptr,
                                     ado::adOpenDynamic, ado::adLockOptimistic, ado::adCmdUnspecified, true);
    };
    pasos << [&] { rs.AddNew(); };
    pasos << [&] { rs.Fields["Proceso"] = vb::Variant(Proceso); };
    pasos << [&] { rs.Fields["fecha"] = AhoraAlMinuto(); };
    pasos << [&] { rs.Fields["Error"] = vb::Variant(int(NroError)); };
    pasos << [&] { rs.Fields["Descripcion"] = vb::Variant(gUtil->AjustarIzquierda(vb::CStr(Descripcion), 250)); };
    pasos << [&] { rs.Fields["sql"] = vb::Variant(Sentencia); };
    pasos << [&] { rs.Fields["PC"] = vb::Variant(gEquipo->NombreEquipo()); };
    pasos << [&] { rs.Fields["Usuario"] = vb::Variant(gUsuarioSistema); };
    pasos << [&] { rs.Update(); };
    pasos << [&] { gDBPrincipal->CierraRecordset(rs); };
    pasos.Ejecutar();
}

void RegistraAuxErr(const QString& Sentencia, const QString& Proceso, std::int32_t NroError,
                    const vb::Variant& Descripcion)
{
    QString proceso = Proceso;
    RegistraAuxErr(Sentencia, proceso, NroError, Descripcion);
}

QString FmtFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FmtFecha() { return QStringLiteral("dd/mm/yy"); }
QString FmtHora() { return QStringLiteral("hh:mm"); }
