#pragma once
// Servicio de interacción con el usuario: cajas de mensaje, cajas de entrada,
// formularios modales, diálogos de archivo, portapapeles, apertura con el
// escritorio, inicio de programas, DoEvents y esperas.
//
// Todo el programa pasa por Interaction(); el programa instala la versión Qt
// (InteraccionQt) y las pruebas una guionada (InteraccionGuionada).
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace ui {

// Estilos de MsgBox (botones + icono + botón predeterminado), como en VB.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;
inline constexpr int vbApplicationModal = 0;
inline constexpr int vbSystemModal = 4096;

// Respuestas de MsgBox.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// Partes de un estilo.
inline int BotonesDeEstilo(int estilo) { return estilo & 0x0F; }
inline int IconoDeEstilo(int estilo) { return estilo & 0x70; }
inline int PredeterminadoDeEstilo(int estilo) { return estilo & 0x300; }
// Respuestas que ofrece un estilo, en el orden de sus botones
// (un juego de botones desconocido se toma como vbOKOnly).
QList<int> RespuestasDeEstilo(int estilo);
// Respuesta que da Esc (o la caja de cierre): Cancelar si lo hay, Aceptar en
// una caja de solo Aceptar; 0 cuando Esc no cierra la caja.
int RespuestaEscape(int estilo);

// Resultados de AbrirConShell (como ShellExecute: mayor que 32 es éxito).
inline constexpr long ShellCorrecto = 42;
inline constexpr long ShellArchivoNoEncontrado = 2;
inline constexpr long ShellRutaNoEncontrada = 3;
inline constexpr long ShellAccesoDenegado = 5;
inline constexpr long ShellSinAsociacion = 31;

// Título de la aplicación: el de las cajas sin título propio.
QString TituloAplicacion();
void EstablecerTituloAplicacion(const QString& titulo);
// Título que se muestra para un título pedido (vacío: el de la aplicación).
QString TituloEfectivo(const QString& titulo);

// Filtro de diálogo de VB ("Texto|*.txt|Todos|*.a;*.b") al de Qt
// ("Texto (*.txt);;Todos (*.a *.b)").
QString FiltroVbAQt(const QString& filtroVb);

// Programa a iniciar: la ruta tal cual cuando existe; si no, el mismo nombre
// en su carpeta sin distinguir mayúsculas, y luego sin la extensión ".exe".
// Vacío cuando no hay tal archivo.
QString ResolverPrograma(const QString& ruta);

// Separa una línea de comando de VB Shell en programa y argumentos: entre
// comillas cuando las lleva; si no, la primera partición en un blanco cuyo
// programa existe (como CreateProcess), y si ninguna existe, la primera palabra.
struct ComandoSeparado {
    QString programa;
    QString argumentos;
};
ComandoSeparado SepararComando(const QString& comando);

class Interaccion
{
public:
    virtual ~Interaccion() = default;

    // MsgBox de VB: devuelve la respuesta (vbOK...vbNo).
    virtual int MsgBox(const QString& texto, int estilo = vbOKOnly, const QString& titulo = {}) = 0;
    // InputBox de VB: el texto escrito, "" al cancelar.
    virtual QString InputBox(const QString& texto, const QString& titulo = {}, const QString& predeterminado = {}) = 0;

    // Show vbModal: vuelve cuando el formulario se oculta o se descarga.
    virtual void MostrarModal(QWidget* formulario) = 0;
    // Show sin modalidad.
    virtual void Mostrar(QWidget* formulario);

    // Diálogos comunes de archivo; devuelven la ruta elegida o "" al cancelar.
    // El filtro va en la forma de VB; el índice de filtro cuenta desde 1.
    virtual QString DialogoAbrir(const QString& titulo, const QString& filtro,
                                 const QString& carpetaInicial = {}, int indiceFiltro = 1) = 0;
    virtual QString DialogoGuardar(const QString& titulo, const QString& filtro,
                                   const QString& carpetaInicial = {}, const QString& nombreInicial = {},
                                   int indiceFiltro = 1) = 0;

    // Portapapeles (Clipboard.GetText / SetText).
    virtual QString LeerPortapapeles() = 0;
    virtual void EscribirPortapapeles(const QString& texto) = 0;
    // Clipboard.GetData: la primera imagen que ofrece el portapapeles (nula si no hay).
    virtual QImage LeerImagenPortapapeles() { return {}; }

    // ShellExecute: abre un documento o dirección con el escritorio, o inicia
    // un programa con sus parámetros como un solo argumento. Devuelve un
    // código mayor que 32 si tuvo éxito (ShellArchivoNoEncontrado...).
    virtual long AbrirConShell(const QString& verbo, const QString& archivo, const QString& parametros = {},
                               const QString& carpeta = {}, int mostrar = 1) = 0;
    // Inicia un programa (ver ResolverPrograma) con su línea de comandos como
    // un solo argumento; devuelve el identificador de la tarea. Un programa
    // que no existe lanza vb::VbError 53.
    virtual long IniciarPrograma(const QString& ruta, const QString& lineaComandos = {}, int estiloVentana = 1) = 0;
    // Shell de VB: una línea de comando completa (ver SepararComando).
    long Shell(const QString& comando, int estiloVentana = 1);

    // DoEvents: atiende los eventos pendientes; la entrada del usuario que llegue
    // entretanto se retiene y se entrega después (ver EntradaRetenida.h).
    virtual void DoEvents();
    // Sleep.
    virtual void Esperar(int milisegundos) = 0;
};

// Servicio del proceso. Sin uno instalado se crea el de Qt.
Interaccion& Interaction();
void EstablecerInteraccion(std::unique_ptr<Interaccion> interaccion);

// Atajos con la forma de VB.
inline int MsgBox(const QString& texto, int estilo = vbOKOnly, const QString& titulo = {})
{
    return Interaction().MsgBox(texto, estilo, titulo);
}
inline QString InputBox(const QString& texto, const QString& titulo = {}, const QString& predeterminado = {})
{
    return Interaction().InputBox(texto, titulo, predeterminado);
}
inline void DoEvents() { Interaction().DoEvents(); }

} // namespace ui
