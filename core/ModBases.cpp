// Conexiones registradas en BASES.TXT y el registro de la conexión del diálogo de acceso.
#include "core/ModBases.h"
#include "platform/ado/CadenaConexion.h"

#include "core/ModFunciones.h"
#include "core/ModGlobal.h"
#include "core/TratamientoErroresGlobal.h"
#include "core/frmAcceso.h"
#include "database/DB_Dll.h"
#include "database/LoginSQL.h"
#include "platform/ado/Connection.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/Interaccion.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/CamposEntrada.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Pasos.h"

#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <memory>

namespace {

// Errores del registro que sólo saltan el paso: objeto cerrado, servicio ya iniciado
// (1056 y su forma de sistema 0x80070420), error de un objeto de automatización y 20480.
bool ErrorQueSaltaElPaso(long numero)
{
    return numero == 3704 || numero == 1056 || numero == -2147023840 || numero == 440 || numero == 20480;
}

// Str de VB: un blanco delante de los números no negativos.
QString NumeroComoStr(long numero)
{
    return numero >= 0 ? QStringLiteral(" ") + QString::number(numero) : QString::number(numero);
}

void CajaFallaRegistro(const vb::VbError& error)
{
    ui::MsgBox(QStringLiteral("SQL Server start failed.  ") + QStringLiteral("\r") + QStringLiteral("SQL-DMO error:  ")
                   + NumeroComoStr(error.Number()) + QStringLiteral(" ") + error.Description(),
               ui::vbOKOnly, vb::App::Title());
}

constexpr qsizetype kCamposPorLinea = 5;

bool EsFinDeLinea(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Nada más que blancos y tabuladores.
bool EnBlanco(const QString& texto)
{
    for (const QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

// Las líneas de un texto (fin de línea CR LF, CR o LF), sin las que están en blanco.
QStringList LineasDeTexto(const QString& texto)
{
    QStringList lineas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= texto.size(); ++i) {
        if (i < texto.size() && !EsFinDeLinea(texto.at(i)))
            continue;
        const QString linea = texto.mid(inicio, i - inicio);
        if (!EnBlanco(linea))
            lineas << linea;
        if (i < texto.size() && texto.at(i) == QLatin1Char('\r') && i + 1 < texto.size()
            && texto.at(i + 1) == QLatin1Char('\n'))
            ++i;
        inicio = i + 1;
    }
    return lineas;
}

bool ExisteArchivoBases(const QString& ruta)
{
    return !vb::Trim(ruta).isEmpty() && ExisteArchivo(ruta);
}

} // namespace

QString RutaArchivoBases()
{
    return gUtil->CarpetaConBarra(vb::App::Path()) + kArchivoBases;
}

QList<LineaBase> LineasDeBases(const QString& texto)
{
    // Línea por línea: una línea en blanco no es un campo, y unas comillas sin cerrar no
    // pasan de su línea, que cuenta como una línea entera (los campos que falten, vacíos).
    QStringList campos;
    for (const QString& linea : LineasDeTexto(texto)) {
        bool sinCerrar = false;
        QStringList deLinea = vb::CamposEntrada(linea, &sinCerrar);
        if (sinCerrar)
            deLinea.resize(kCamposPorLinea);
        campos << deLinea;
    }
    QList<LineaBase> lineas;
    for (qsizetype i = 0; i < campos.size(); i += kCamposPorLinea) {
        auto campo = [&](qsizetype k) { return i + k < campos.size() ? campos.at(i + k) : QString(); };
        lineas.append({campo(0), campo(1), campo(2), campo(3), campo(4)});
    }
    return lineas;
}

bool ValorRompeBases(const QString& valor)
{
    for (const QChar c : valor)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || EsFinDeLinea(c))
            return true;
    return false;
}

void RegistraBase(const QString& Nombre, const QString& BaseDeDatos, const QString& Usuario, const QString& Password,
                  const QString& Servidor, const QString& Instancia, bool Oracle)
{
    QString sufijo;
    if (!Instancia.isEmpty())
        sufijo = QStringLiteral("/") + Instancia + QStringLiteral(":") + gPuertoBase;
    else if (!gPuertoBase.isEmpty())
        sufijo = QStringLiteral(":") + gPuertoBase;

    QString servidor = Servidor;
    if (Oracle)
        servidor = QStringLiteral("#") + servidor;

    if (vb::Trim(gRutaBases).isEmpty())
        gRutaBases = RutaArchivoBases();

    const QStringList campos = {vb::Trim(Nombre), vb::Trim(BaseDeDatos), vb::Trim(Usuario),
                                vb::Trim(gUtil->CodificarClave(Password)), vb::Trim(servidor) + sufijo};
    for (const QString& campo : campos)
        if (ValorRompeBases(campo))
            throw vb::VbError(vb::vbErrLlamadaNoValida,
                              QStringLiteral("Un dato de la conexion lleva comas, comillas o saltos de linea"));

    // Si la última línea quedó sin terminar (con algo más que blancos después del último
    // fin de línea, sea CR LF, CR o LF), la nueva empieza con un CR: siempre en su propia línea.
    QString prefijo;
    if (vb::ArchivoTexto::Existe(gRutaBases)) {
        const QString texto = vb::ArchivoTexto::Leer(gRutaBases);
        const qsizetype ultimoFin = std::max(texto.lastIndexOf(QLatin1Char('\r')), texto.lastIndexOf(QLatin1Char('\n')));
        if (!EnBlanco(texto.mid(ultimoFin + 1)))
            prefijo = QStringLiteral("\r");
    }
    vb::ArchivoTexto::AgregarLinea(gRutaBases, prefijo + campos.join(QLatin1Char(',')), true);
}

bool ExisteBaseDeDatos(const QString& Servidor, const QString& BaseDeDatos, const QString& Usuario,
                       const QString& Password, const QString& Proveedor)
{
    const QString cadena = ado::CadenaSqlServer(Proveedor, Servidor, BaseDeDatos, Usuario, Password);
    const auto prueba = ado::Connection::Crear();
    try {
        prueba->Open(cadena, QString(), QString(), ado::adOptionUnspecified);
        prueba->Close();
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}

void llenarList(frmAcceso& formulario)
{
    QList<LineaBase> lineas;
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("FormLoad"));
    });
    pasos << [&] { formulario.Bases.RutaBases = RutaArchivoBases(); };
    pasos << [&] {
        if (!ExisteArchivoBases(formulario.Bases.RutaBases)) {
            formulario.lstBases->clear();
            vb::Pasos::Salir();
        }
    };
    pasos << [&] { formulario.lstBases->clear(); };
    pasos << [&] { lineas = LineasDeBases(vb::ArchivoTexto::Leer(formulario.Bases.RutaBases)); };
    pasos << [&] {
        for (const LineaBase& linea : lineas) {
            formulario.Bases.UltimaLinea = linea;
            if (!vb::Trim(linea.Nombre).isEmpty())
                formulario.lstBases->addItem(linea.Nombre);
        }
    };
    pasos << [&] {
        if (formulario.lstBases->count() > 0)
            formulario.lstBases->setCurrentRow(0);
    };
    pasos.Ejecutar();
}

bool DatosBase(frmAcceso& formulario, const QString& Nombre)
{
    bool encontrado = false;
    EstadoBases& estado = formulario.Bases;
    vb::Pasos pasos([](const vb::VbError& error, int) -> int {
        TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("DatosBase"));
        return 0;
    });
    pasos << [&] {
        if (vb::Trim(estado.RutaBases).isEmpty())
            estado.RutaBases = RutaArchivoBases();
        if (!ExisteArchivoBases(estado.RutaBases))
            vb::Pasos::Salir();
    };
    pasos << [&] {
        const QString buscado = vb::Trim(Nombre);
        for (const LineaBase& linea : LineasDeBases(vb::ArchivoTexto::Leer(estado.RutaBases))) {
            estado.UltimaLinea = linea;
            if (vb::Trim(linea.Nombre) == buscado) {
                estado.Servidor = linea.Servidor;
                estado.Base = linea.Base;
                estado.Usuario = linea.Usuario;
                estado.Clave = gUtil->DecodificarClave(linea.Clave);
                encontrado = true;
                break;
            }
        }
    };
    pasos.Ejecutar();
    return encontrado;
}

void AsignarDatosBase(frmAcceso& formulario)
{
    EstadoBases& estado = formulario.Bases;
    QListWidgetItem* elegido = formulario.lstBases->currentItem();
    DatosBase(formulario, vb::Trim(elegido ? elegido->text() : QString()));
    const qsizetype dosPuntos = estado.Servidor.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0) {
        estado.Puerto = vb::Variant(estado.Servidor.mid(dosPuntos + 1));
        estado.Servidor = vb::Trim(vb::UCase(estado.Servidor.left(dosPuntos)));
    }
    formulario.TxtServidor->setText(estado.Servidor);
    formulario.TxtUserId->setText(QString());
    formulario.TxtUserPassword->setText(QString());
    formulario.TxtDbName->setText(estado.Base);
    formulario.TxtPuerto->setText(estado.Puerto.isEmpty() ? QString() : vb::CStr(estado.Puerto));
}

void RegistrarBases(frmAcceso& formulario)
{
    formulario.Bases.RutaBases = RutaArchivoBases();
    if (!ExisteArchivoBases(formulario.Bases.RutaBases))
        RegistrarConexion(formulario);
}

void RegistrarConexion(frmAcceso& formulario)
{
    EstadoBases& estado = formulario.Bases;
    bool detener = false;
    QString nombre;
    QString servidor;
    LoginSQL login;
    // La conexión de prueba es propia: la principal de la sesión no se cierra ni cambia.
    std::unique_ptr<DB_Dll> prueba;

    vb::Pasos registro([](const vb::VbError& error, int) -> int {
        if (ErrorQueSaltaElPaso(error.Number()))
            return vb::Pasos::Ignorar;
        CajaFallaRegistro(error);
        return 0;
    });
    registro << [&] {
        QString clave = vb::UCase(vb::Trim(formulario.TxtServidor->text()));
        const long dosPuntos = vb::InStr(clave, QStringLiteral(":"));
        if (dosPuntos > 0)
            clave = vb::Left(clave, dosPuntos - 1);
        nombre = vb::UCase(vb::Trim(formulario.TxtDbName->text())) + QStringLiteral(" / ") + clave;
    };
    registro << [&] {
        if (DatosBase(formulario, nombre) && !vb::Trim(estado.Servidor).isEmpty()) {
            ui::MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), ui::vbInformation,
                       QStringLiteral("Atencion"));
            detener = true;
            vb::Pasos::Salir();
        }
    };
    registro << [&] {
        estado.Puerto = gUtil->TextoAMoneda(vb::Variant(formulario.TxtPuerto->text()));
        if (estado.Puerto.toDouble() == 0)
            estado.Puerto = vb::CCur(vb::Variant(1433));
    };
    registro << [&] {
        servidor = vb::Trim(formulario.TxtServidor->text());
        formulario.TxtServidor->setText(servidor);
        formulario.TxtUserId->setText(vb::Trim(formulario.TxtUserId->text()));
        formulario.TxtUserPassword->setText(vb::Trim(formulario.TxtUserPassword->text()));
        formulario.TxtDbName->setText(vb::Trim(formulario.TxtDbName->text()));
    };
    registro << [&] {
        login = LoginSQLInstalacion(formulario.TxtDbName->text());
        // Una coma o unas comillas correrían los campos de todas las líneas siguientes.
        if (ValorRompeBases(nombre) || ValorRompeBases(formulario.TxtDbName->text())
            || ValorRompeBases(formulario.TxtServidor->text()) || ValorRompeBases(login.usuario)) {
            ui::MsgBox(QStringLiteral("No se puede registrar la conexion: la base de datos, el servidor y el usuario "
                                      "no pueden llevar comas, comillas ni saltos de linea."),
                       ui::vbExclamation, QStringLiteral("Atencion"));
            detener = true;
            vb::Pasos::Salir();
        }
    };
    registro << [&] {
        if (ExisteBaseDeDatos(formulario.TxtServidor->text(), vb::UCase(formulario.TxtDbName->text()), login.usuario,
                              login.clave, QStringLiteral("SQLOLEDB")))
            return;
        // Si la prueba no abre, se intenta con el usuario y la contraseña escritos.
        prueba = std::make_unique<DB_Dll>();
        prueba->gServidor = formulario.TxtServidor->text();
        prueba->gUsuario = formulario.TxtUserId->text();
        prueba->gUserPassWord = formulario.TxtUserPassword->text();
        prueba->gDBName = formulario.TxtDbName->text();
        // Sin la marca de administrador: el objeto de prueba se descarta, y esa marca se lee
        // con la conexión principal, que puede estar cerrada mientras se muestra el diálogo.
        prueba->OpenServerADODB(false, ado::adUseClient, QString(), false, true);
        if (!prueba->gOpenFlag) {
            ui::MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + formulario.TxtServidor->text()
                           + QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                       ui::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
            detener = true;
            vb::Pasos::Salir();
        }
    };
    registro << [&] {
        RegistraBase(nombre, formulario.TxtDbName->text(), login.usuario, login.clave,
                     formulario.TxtServidor->text(), QString(), false);
    };
    registro.Ejecutar();
    if (detener)
        return;

    // Después de un error que no salta el paso, el registro sigue desde aquí.
    vb::Pasos cierre([](const vb::VbError& error, int) -> int {
        if (!ErrorQueSaltaElPaso(error.Number()))
            CajaFallaRegistro(error);
        return vb::Pasos::Ignorar;
    });
    cierre << [&] {
        const QString programa = gUtil->CarpetaConBarra(vb::App::Path()) + QStringLiteral("ODBC.exe");
        if (ui::ResolverPrograma(programa).isEmpty())
            return;
        // vbMinimizedNoFocus; no se espera.
        ui::Interaction().IniciarPrograma(programa,
                                          QStringLiteral("Server=") + servidor + QStringLiteral(";DB=")
                                              + formulario.TxtDbName->text() + QStringLiteral(";"),
                                          6);
    };
    cierre << [&] {
        if (prueba)
            prueba->gCnn->Close();
    };
    cierre << [&] { llenarList(formulario); };
    cierre.Ejecutar();
}
