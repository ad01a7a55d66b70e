#include "database/ModCamposValores.h"

#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/VbError.h"

namespace {

const std::vector<CampoValor>& Pares(const ListaCamposValores& lista)
{
    if (!lista)
        throw vb::VbError::Estandar(vb::vbErrSubindice);
    return *lista;
}

QString Columnas(const std::vector<CampoValor>& pares)
{
    QStringList c;
    for (const CampoValor& p : pares)
        c << p.Campo;
    return c.join(QLatin1Char(','));
}

QString Literales(const std::vector<CampoValor>& pares)
{
    QStringList v;
    for (const CampoValor& p : pares)
        v << p.Valor;
    return v.join(QLatin1Char(','));
}

// Programa hermano cuya columna RutaImagen se llama Fotografia en esta base.
const QString kProgramaFotografia = QStringLiteral("ARTICULOS");

// Una fecha (o sólo una hora) de texto regional en la forma que el servidor lee igual
// con cualquier idioma: "yyyymmdd[ hh:mm:ss]", o "hh:mm:ss" para una hora sola.
QString FechaSinAmbiguedad(const QString& valor)
{
    const vb::Variant fecha = vb::CDate(vb::Variant(valor));
    QDate dia;
    int hora = 0, minuto = 0, segundo = 0;
    vb::DescomponerFecha(fecha.toOleDate(), dia, hora, minuto, segundo);
    const QString tiempo = QStringLiteral("%1:%2:%3")
                               .arg(hora, 2, 10, QLatin1Char('0'))
                               .arg(minuto, 2, 10, QLatin1Char('0'))
                               .arg(segundo, 2, 10, QLatin1Char('0'));
    if (dia == QDate(1899, 12, 30))
        return tiempo;
    QString texto = dia.toString(QStringLiteral("yyyyMMdd"));
    if (hora || minuto || segundo)
        texto += QLatin1Char(' ') + tiempo;
    return texto;
}

} // namespace

void AgregaCampoValor(const QString& Campo, QString& Valor, const QString& Tipo, bool NuevaLista)
{
    if (NuevaLista) {
        gCamposValores = std::vector<CampoValor>(1);
    } else {
        if (!gCamposValores)
            throw vb::VbError::Estandar(vb::vbErrSubindice);
        if (int(gCamposValores->size()) > kMaximoElementosLista)
            throw vb::VbError::Estandar(vb::vbErrDesbordamiento);
        gCamposValores->emplace_back();
    }
    // Un texto va entre comillas con las suyas dobladas; en cualquier otro literal una
    // comilla cambiaría la sentencia.
    if (Tipo != QLatin1String("'"))
        Valor.remove(QLatin1Char('\''));
    CampoValor& par = gCamposValores->back();
    par.Campo = Campo;
    if (vb::UCase(Valor) == QLatin1String("NULL"))
        par.Valor = QStringLiteral("Null");
    else
        par.Valor = gDBPrincipal->SQLValue(vb::Variant(Valor), Tipo).toString();
}

void AgregaCampoValor(const QString& Campo, const QString& Valor, const QString& Tipo, bool NuevaLista)
{
    QString valor = Valor;
    AgregaCampoValor(Campo, valor, Tipo, NuevaLista);
}

void AgregaCampoSegunTipo(ado::Recordset& Rs, QString& Campo, QString& Valor, bool NuevaLista)
{
    Campo.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (vb::App::EXEName().compare(kProgramaFotografia, Qt::CaseInsensitive) == 0
        && Campo.compare(QLatin1String("RutaImagen"), Qt::CaseInsensitive) == 0)
        Campo = QStringLiteral("Fotografia");

    const ado::Field& campo = Rs.Fields[Campo];
    const long tipo = campo.Type();
    DB_Dll& db = gDBPrincipal();
    const QString texto = QStringLiteral("'");
    if (db.ADOText(tipo)) {
        if (vb::Trim(Valor).isEmpty())
            AgregaCampoValor(Campo, QStringLiteral("Null"), texto, NuevaLista);
        else if (campo.DefinedSize() < 30)
            AgregaCampoValor(Campo, gUtil->FormatoCodigo(vb::Variant(Valor), int(campo.DefinedSize())), texto,
                             NuevaLista);
        else
            AgregaCampoValor(Campo, vb::Trim(Valor), texto, NuevaLista);
    } else if (db.ADONumeric(tipo) || db.ADOCurrency(tipo)) {
        AgregaCampoValor(Campo, Valor, QStringLiteral("@"), NuevaLista);
    } else if (db.ADOBoolean(tipo)) {
        const QString digito = vb::TextoABooleano(Valor, vb::Variant(true)) ? QStringLiteral("1") : QStringLiteral("0");
        AgregaCampoValor(Campo, digito, texto, NuevaLista);
    } else if (db.adodate(tipo)) {
        if (vb::IsDate(vb::Variant(Valor)))
            AgregaCampoValor(Campo, FechaSinAmbiguedad(Valor), texto, NuevaLista);
        else
            AgregaCampoValor(Campo, QStringLiteral("Null"), texto, NuevaLista);
    } else {
        AgregaCampoValor(Campo, Valor, texto, NuevaLista);
    }
}

void AgregaCampoSegunTipo(ado::Recordset& Rs, const QString& Campo, const QString& Valor, bool NuevaLista)
{
    QString campo = Campo;
    QString valor = Valor;
    AgregaCampoSegunTipo(Rs, campo, valor, NuevaLista);
}

void ArmaSentencia(ListaCamposValores& Lista, QStringList& Sentencias, const QString& Tabla, bool Actualiza,
                   QString& Condicion, bool Conserva)
{
    const std::vector<CampoValor>& pares = Pares(Lista);
    QString sentencia;
    if (Actualiza) {
        QStringList asignaciones;
        for (const CampoValor& p : pares)
            asignaciones << p.Campo + QStringLiteral(" = ") + p.Valor;
        if (!Condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
            Condicion = QStringLiteral(" WHERE ") + Condicion;
        sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(','))
            + QLatin1Char(' ') + Condicion;
    } else {
        sentencia = QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") + Columnas(pares)
            + QStringLiteral(") VALUES (") + Literales(pares) + QLatin1Char(')');
    }
    if (Sentencias.size() > kMaximoElementosLista)
        throw vb::VbError::Estandar(vb::vbErrDesbordamiento);
    Sentencias.append(sentencia);
    if (!Conserva)
        Lista = std::vector<CampoValor>(1);
}

void ArmaSentencia(ListaCamposValores& Lista, QStringList& Sentencias, const QString& Tabla, bool Actualiza,
                   const QString& Condicion, bool Conserva)
{
    QString condicion = Condicion;
    ArmaSentencia(Lista, Sentencias, Tabla, Actualiza, condicion, Conserva);
}

void ArmaValues(QString& Texto, ListaCamposValores& Lista, bool Borra)
{
    const std::vector<CampoValor>& pares = Pares(Lista);
    Texto += QLatin1Char('(') + Columnas(pares) + QStringLiteral(") VALUES (") + Literales(pares) + QLatin1Char(')');
    if (Borra)
        Lista.reset();
}
