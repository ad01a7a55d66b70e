#include "core/ModFunciones.h"

#include "core/ModConfiguracion.h"
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Constantes.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoSeguro.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"
#include "platform/vb/Pasos.h"
#include "platform/vb/Regional.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Ancho máximo de FmtMoneda.
constexpr int kAnchoMaximo = 25;
// Bloque de copia.
constexpr qint64 kBloque = 32768;

// La ruta sin comillas dobles; si no está con esa grafía, la misma sin distinguir mayúsculas.
QString RutaDeArchivo(const QString& ruta)
{
    QString limpia = ruta;
    limpia.remove(QLatin1Char('"'));
    if (limpia.isEmpty() || QFileInfo::exists(limpia))
        return limpia;
    return vb::ResolverRutaSinMayusculas(limpia);
}

// Fecha y hora de un valor leído del servidor, sin fracción de segundo.
vb::Variant FechaAlSegundo(const vb::Variant& valor)
{
    QDateTime fecha = vb::CDate(valor).toDateTime();
    fecha.setTime(QTime(fecha.time().hour(), fecha.time().minute(), fecha.time().second()));
    return vb::Variant::FromDate(fecha);
}

} // namespace

QString FmtMoneda(const QString& Importe, int Decimales, bool Miles, short Ancho)
{
    if (Decimales == -3)
        return Importe;

    int decimales = Decimales == -1 ? vb::CInt(vb::Variant(vb::Val(gCantidadDecimales))) : Decimales;
    if (decimales == 0)
        decimales = vb::Regional().decimalesMoneda;
    if (decimales == -2)
        decimales = 0;

    // Menos de -3 decimales: argumento no válido.
    const QString patron = (Miles ? QStringLiteral("###,###,###,###0.") : QStringLiteral("############0."))
        + vb::String(decimales, QStringLiteral("0"));
    const vb::Variant importe = gUtil->TextoAMoneda(vb::Variant(Importe));
    const double redondeado = vb::Round(vb::Variant(vb::CStr(importe)), decimales);
    QString texto = vb::Format(vb::Variant(redondeado), patron);

    if (decimales == 0 && (texto.endsWith(QLatin1Char('.')) || texto.endsWith(QLatin1Char(','))))
        texto.chop(1);
    if (Ancho > 0)
        texto = gUtil->AjustarDerecha(texto, std::min<int>(Ancho, kAnchoMaximo));
    return texto;
}

vb::Variant FechaServidor()
{
    vb::Variant resultado;
    bool leida = false;
    QString sentencia = QStringLiteral("select  getDate() as fecha");
    ado::Recordset rs;

    vb::Pasos pasos(vb::Pasos::IgnorarTodo);
    pasos << [&] {
        gDBPrincipal->AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                                     ado::adCmdUnspecified, true);
    };
    pasos << [&] {
        // El valor del servidor se convierte directamente: sin pasar por un texto día/mes.
        if (!rs.EOF()) {
            resultado = FechaAlSegundo(rs.Fields["fecha"].Value());
            leida = true;
        }
    };
    pasos << [&] {
        if (leida)
            return;
        resultado = vb::Now();
        if (gUtilizarFechaDia) {
            const QString hasta = Cfg(QStringLiteral("FECHAOPERHASTA"));
            if (vb::IsDate(vb::Variant(hasta)))
                resultado = vb::CDate(vb::Variant(hasta));
        }
    };
    pasos << [&] { gDBPrincipal->CierraRecordset(rs); };
    pasos.Ejecutar();
    return resultado;
}

bool ExisteArchivo(const QString& Ruta)
{
    return vb::ArchivoLegible(RutaDeArchivo(Ruta));
}

bool CopiaArchivo(const QString& Origen, const QString& Destino)
{
    if (!ExisteArchivo(Origen))
        return false;

    QFile origen(RutaDeArchivo(Origen));
    if (!origen.open(QIODevice::ReadOnly))
        return false;
    // El destino se reemplaza sólo cuando la copia terminó entera.
    vb::ArchivoSeguro destino(Destino);
    if (!destino.Abrir())
        return false;

    QByteArray bloque;
    while (!origen.atEnd()) {
        bloque = origen.read(kBloque);
        if (bloque.isEmpty() && origen.error() != QFileDevice::NoError)
            break;
        if (!destino.Escribir(bloque))
            return false;
    }
    if (origen.error() != QFileDevice::NoError)
        return false;
    return destino.Confirmar();
}

QString FormatoComprobante(const QString& Sucursal, const QString& Numero, const QString& Letra)
{
    return vb::Format(vb::Variant(vb::Val(Sucursal)), QStringLiteral("0000")) + QStringLiteral("-")
        + vb::Format(vb::Variant(vb::Val(Numero)), QStringLiteral("00000000")) + gUtil->AjustarDerecha(Letra, 1);
}

QString ObtieneIP(const QString& Servidor)
{
    QString texto = Servidor;
    const long barra = vb::InStr(1, texto, QStringLiteral("/"), vb::vbTextCompare);
    if (barra > 0)
        texto = vb::Mid(texto, barra + 1);
    const long puerto = vb::InStr(1, texto, QStringLiteral(":"), vb::vbTextCompare);
    if (puerto > 0)
        texto = vb::Left(texto, puerto - 1);
    return texto;
}

void AbrirDocumento(const QString& Ruta, bool Minimizado)
{
    QString texto = Ruta;
    if (!texto.contains(QLatin1Char('"')) && texto.contains(QLatin1Char(' ')))
        texto = QStringLiteral("\"") + texto + QStringLiteral("\"");
    gEquipo->AbrirConShell(nullptr, QString(), texto, QString(), QString(), Minimizado ? 6 : 1);
}

void LogTiempoInicio(const QString&, double, const QString&) {}

void RecuperaColorDB(QWidget*, const QString&) {}
