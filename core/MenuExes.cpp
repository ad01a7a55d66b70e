// Lanzador del menú y apertura con el escritorio.
#include "core/MenuExes.h"

#include "core/ModGlobal.h"
#include "core/ModKiroCore.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Pasos.h"

#include <QFileInfo>

namespace {

constexpr int kVentanaNormal = 1;
const QString kDireccionWebLocal = QStringLiteral("http://localhost:5055/");

bool EmpiezaCon(const QString& texto, const QString& inicio)
{
    return vb::LCase(vb::Left(texto, inicio.size())) == vb::LCase(inicio);
}

bool EsEntradaEdge(const QString& entrada)
{
    return entrada.compare(QLatin1String("msedge"), Qt::CaseInsensitive) == 0
        || EmpiezaCon(entrada, QStringLiteral("msedge "));
}

// La entrada sin su prefijo "shell:" (seis caracteres). Sólo se quitan cuando la entrada
// empieza con "shell": una ruta o un nombre sin prefijo queda entero.
QString SinPrefijoShell(const QString& entrada)
{
    return EmpiezaCon(entrada, QStringLiteral("shell")) ? vb::Mid(entrada, 7) : entrada;
}

// Entrada con la ruta completa del programa: con "\" como en los menús de la suite, o
// con una ruta absoluta de este sistema tras el prefijo.
bool EsRutaCompleta(const QString& entrada)
{
    return entrada.contains(QLatin1Char('\\')) || vb::Trim(SinPrefijoShell(entrada)).startsWith(QLatin1Char('/'));
}

long IniciarComando(const QString& comando)
{
    return ui::Interaction().Shell(comando, kVentanaNormal);
}

} // namespace

QString LineaComandosHermanos(const QString& ParametroAdicional)
{
    return QStringLiteral(" ; @server=") + gDBPrincipal->gServidor + QStringLiteral("; @dbname=")
        + gDBPrincipal->gDBName + QStringLiteral("; @usuario=") + gUsuarioSistema + QStringLiteral("; @Password=")
        + gPasswordSistema + QStringLiteral("; @ParametroAdicional=") + ParametroAdicional
        + QStringLiteral("; kiro@ ; @UsuarioLogeado = ") + gUsuarioSistema + QStringLiteral("; @Caja=") + gCaja
        + QStringLiteral(";");
}

long MenuExes(QString& Entrada, QString& ParametroAdicional)
{
    long resultado = 0;
    QString linea;
    QString trabajo;
    QString carpeta;
    QString comando;
    bool edge = false;
    bool ruta = false;
    bool resuelta = false; // una ruta o una página ya decidió el resultado

    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("MenuExes"));
    });

    pasos << [&] {
        const long blanco = vb::InStr(ParametroAdicional, QStringLiteral(" "));
        if (blanco > 0)
            ParametroAdicional = vb::Mid(ParametroAdicional, blanco + 1);
    };
    pasos << [&] { linea = LineaComandosHermanos(ParametroAdicional); };
    pasos << [&] {
        trabajo = vb::Trim(Entrada);
        if (EmpiezaCon(trabajo, QStringLiteral("shell:")))
            trabajo = vb::Trim(vb::Mid(trabajo, 7));
    };

    // Edge: primero el compañero web, después Edge con los argumentos.
    pasos << [&] { edge = EsEntradaEdge(trabajo); };
    pasos << [&] {
        if (edge && AbrirKiroCore(trabajo, true)) {
            resultado = 1;
            vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        if (edge && AbrirEdge(trabajo)) {
            resultado = 1;
            vb::Pasos::Salir();
        }
    };
    pasos << [&] {
        if (!edge)
            return;
        ui::MsgBox(QStringLiteral("No se pudo abrir Microsoft Edge.") + vb::vbCrLf + trabajo, ui::vbCritical,
                   QStringLiteral("Atencion"));
        vb::Pasos::Salir();
    };

    // Programa por su ruta completa.
    pasos << [&] {
        ruta = EsRutaCompleta(Entrada);
        if (ruta) {
            comando = SinPrefijoShell(Entrada) + linea;
            resuelta = true;
        }
    };
    pasos << [&] {
        if (ruta)
            resultado = IniciarComando(comando);
    };

    // Página de la aplicación web local en la máquina del servidor SQL.
    pasos << [&] {
        if (!resuelta)
            carpeta = gUtil->CarpetaConBarra(vb::App::Path());
    };
    pasos << [&] {
        if (resuelta || vb::InStr(1, Entrada, kDireccionWebLocal, vb::vbTextCompare) == 0)
            return;
        resuelta = true;
        Entrada = vb::Replace(Entrada, QStringLiteral("shell:"), QString(), 1, -1, vb::vbTextCompare);
        QString maquina = gDBPrincipal->gServidor;
        if (const long barra = vb::InStr(maquina, QStringLiteral("/")); barra > 0)
            maquina = vb::Left(maquina, barra - 1);
        if (const long barra = vb::InStr(maquina, QStringLiteral("\\")); barra > 0)
            maquina = vb::Left(maquina, barra - 1);
        Entrada = vb::Replace(Entrada, QStringLiteral("localhost"), maquina, 1, -1, vb::vbTextCompare);
        AbrirURL(Entrada);
        resultado = 1;
    };

    // Programa hermano en la carpeta del programa.
    pasos << [&] {
        if (!resuelta)
            comando = carpeta + SinPrefijoShell(Entrada) + linea;
    };
    pasos << [&] {
        if (!resuelta)
            resultado = IniciarComando(comando);
    };

    pasos << [&] {
        if (resultado == 0)
            ui::MsgBox(QStringLiteral("Opcion no Implementada!") + vb::vbCr
                           + QStringLiteral("Comuniquese con su proveedor de sistemas"),
                       ui::vbCritical, QStringLiteral("Atencion"));
    };
    pasos.Ejecutar();
    return resultado;
}

bool AbrirEdge(const QString& Entrada)
{
    const QString entrada = vb::Trim(Entrada);
    QString parametros;
    if (EmpiezaCon(entrada, QStringLiteral("msedge ")))
        parametros = vb::Trim(vb::Mid(entrada, 8));
    if (ui::Interaction().AbrirConShell(QStringLiteral("open"), QStringLiteral("msedge.exe"), parametros, QString(),
                                        kVentanaNormal)
        > 32)
        return true;
    const QString ruta = RutaEdge();
    if (ruta.isEmpty())
        return false;
    return ui::Interaction().AbrirConShell(QStringLiteral("open"), ruta, parametros, QString(), kVentanaNormal) > 32;
}

QString RutaEdge()
{
    for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "LocalAppData"}) {
        const QString candidato =
            vb::Environ(QString::fromLatin1(variable)) + QStringLiteral("/Microsoft/Edge/Application/msedge.exe");
        const QString real = vb::ResolverRutaSinMayusculas(candidato);
        if (QFileInfo(real).isFile())
            return real;
    }
    return {};
}

void AbrirURL(const QString& Direccion)
{
    const QString direccion = vb::Trim(Direccion);
    if (direccion.isEmpty()) {
        ui::MsgBox(QStringLiteral("URL vacia"), ui::vbExclamation);
        return;
    }
    const long resultado =
        ui::Interaction().AbrirConShell(QStringLiteral("open"), direccion, QString(), QString(), kVentanaNormal);
    if (resultado <= 32)
        ui::MsgBox(QStringLiteral("No se pudo abrir la URL: ") + direccion + vb::vbCrLf + QStringLiteral("Codigo: ")
                       + QString::number(resultado),
                   ui::vbCritical);
}
