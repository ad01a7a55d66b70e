#pragma once
// Interacción guionada para las pruebas: responde las cajas y diálogos desde
// una cola de respuestas esperadas, registra lo que se mostró, maneja los
// formularios modales con funciones registradas y no inicia nada.
//
// Una caja o un formulario modal que el guion no esperaba se registra como
// problema y lanza InteraccionInesperada, que detiene el código probado.
#include "platform/ui/Interaccion.h"

#include <QHash>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

// No deriva de std::exception: ningún manejador de errores del programa la atrapa.
class InteraccionInesperada
{
public:
    explicit InteraccionInesperada(QString descripcion) : m_descripcion(std::move(descripcion)) {}
    const QString& Descripcion() const { return m_descripcion; }

private:
    QString m_descripcion;
};

enum class TipoCaja { MsgBox, InputBox, DialogoAbrir, DialogoGuardar };

// Una caja o diálogo que se mostró y se respondió.
struct CajaMostrada {
    TipoCaja tipo = TipoCaja::MsgBox;
    QString texto;            // MsgBox, InputBox
    int estilo = 0;           // MsgBox: botones + icono + predeterminado
    QString titulo;           // como lo pidió el código
    QString tituloMostrado;   // el que se vio (vacío: el de la aplicación; diálogos de archivo: tal cual)
    QString predeterminado;   // InputBox
    QString filtro;           // diálogos de archivo, en la forma de VB
    QString carpeta;          // diálogos de archivo
    QString nombreInicial;    // DialogoGuardar
    int indiceFiltro = 1;     // diálogos de archivo
    int respuesta = 0;        // MsgBox
    QString respuestaTexto;   // InputBox y diálogos de archivo

    int Botones() const { return BotonesDeEstilo(estilo); }
    int Icono() const { return IconoDeEstilo(estilo); }
    int BotonPredeterminado() const { return PredeterminadoDeEstilo(estilo); }
};

// Una caja que el guion espera, con su respuesta y lo que debe mostrar.
class CajaEsperada
{
public:
    CajaEsperada& Texto(const QString& texto);      // texto exacto
    CajaEsperada& Contiene(const QString& parte);   // parte del texto
    CajaEsperada& Estilo(int estilo);                // estilo completo exacto
    CajaEsperada& Titulo(const QString& titulo);    // título mostrado exacto
    CajaEsperada& Predeterminado(const QString& texto); // InputBox
    CajaEsperada& Filtro(const QString& filtroVb);  // diálogos de archivo

    QString Describir() const;

private:
    friend class InteraccionGuionada;
    TipoCaja m_tipo = TipoCaja::MsgBox;
    int m_respuesta = 0;
    QString m_respuestaTexto;
    std::optional<QString> m_texto;
    std::optional<QString> m_contiene;
    std::optional<int> m_estilo;
    std::optional<QString> m_titulo;
    std::optional<QString> m_predeterminado;
    std::optional<QString> m_filtro;
};

struct LlamadaShell {
    QString verbo;
    QString archivo;
    QString parametros;
    QString carpeta;
    int mostrar = 1;
    long resultado = 0;
};

struct LlamadaPrograma {
    QString ruta;           // como la pidió el código
    QString rutaResuelta;   // vacía: no existe (se lanzó el error 53)
    QString lineaComandos;
    int estiloVentana = 1;
    long tarea = 0;
};

class InteraccionGuionada : public Interaccion
{
public:
    using AccionModal = std::function<void(QWidget*)>;

    // Guion. Las esperas se consumen en orden, sin importar su tipo.
    CajaEsperada& EsperarMsgBox(int respuesta);
    CajaEsperada& EsperarInputBox(const QString& respuesta);   // "" = cancelar
    CajaEsperada& EsperarDialogoAbrir(const QString& ruta);    // "" = cancelar
    CajaEsperada& EsperarDialogoGuardar(const QString& ruta);  // "" = cancelar

    // Acción para cada Show vbModal del formulario con ese objectName o
    // nombre de clase. Debe dejar el formulario oculto o descargado.
    void RegistrarModal(const QString& nombre, AccionModal accion);

    // Resultado de las próximas llamadas a AbrirConShell (por omisión ShellCorrecto).
    void EncolarResultadoShell(long resultado);

    // Lo registrado.
    const std::vector<CajaMostrada>& Cajas() const { return m_cajas; }
    const QStringList& Modales() const { return m_modales; }       // nombres, en orden
    const QStringList& Mostrados() const { return m_mostrados; }   // Show sin modalidad
    const std::vector<LlamadaShell>& LlamadasShell() const { return m_shell; }
    const std::vector<LlamadaPrograma>& Programas() const { return m_programas; }
    const std::vector<int>& Esperas() const { return m_esperas; }
    int CantidadDoEvents() const { return m_doEvents; }

    // Problemas: cajas o modales no esperados y esperas sin consumir.
    const QStringList& Inesperadas() const { return m_inesperadas; }
    QStringList Pendientes() const;
    QStringList Problemas() const;
    // Vacía el guion, lo registrado y los problemas.
    void Limpiar();

    int MsgBox(const QString& texto, int estilo, const QString& titulo) override;
    QString InputBox(const QString& texto, const QString& titulo, const QString& predeterminado) override;
    void MostrarModal(QWidget* formulario) override;
    void Mostrar(QWidget* formulario) override;
    QString DialogoAbrir(const QString& titulo, const QString& filtro, const QString& carpetaInicial,
                         int indiceFiltro) override;
    QString DialogoGuardar(const QString& titulo, const QString& filtro, const QString& carpetaInicial,
                           const QString& nombreInicial, int indiceFiltro) override;
    QString LeerPortapapeles() override { return m_portapapeles; }
    void EscribirPortapapeles(const QString& texto) override { m_portapapeles = texto; }
    QImage LeerImagenPortapapeles() override { return m_imagenPortapapeles; }
    void EscribirImagenPortapapeles(const QImage& imagen) { m_imagenPortapapeles = imagen; }
    long AbrirConShell(const QString& verbo, const QString& archivo, const QString& parametros,
                       const QString& carpeta, int mostrar) override;
    // No inicia nada; un programa que no existe en disco lanza el error 53 como en el programa.
    long IniciarPrograma(const QString& ruta, const QString& lineaComandos, int estiloVentana) override;
    void DoEvents() override;
    void Esperar(int milisegundos) override;

private:
    CajaEsperada& Encolar(TipoCaja tipo);
    // Toma la próxima espera si corresponde a la caja; si no, registra y lanza.
    CajaEsperada Consumir(const CajaMostrada& caja);
    [[noreturn]] void Inesperada(const QString& descripcion);

    std::deque<CajaEsperada> m_esperadas;
    std::vector<CajaMostrada> m_cajas;
    QStringList m_inesperadas;
    QHash<QString, AccionModal> m_accionesModales;
    QStringList m_modales;
    QStringList m_mostrados;
    std::deque<long> m_resultadosShell;
    std::vector<LlamadaShell> m_shell;
    std::vector<LlamadaPrograma> m_programas;
    std::vector<int> m_esperas;
    int m_doEvents = 0;
    long m_proximaTarea = 1000;
    QString m_portapapeles;
    QImage m_imagenPortapapeles;
};

// La interacción guionada instalada (falla la prueba si no lo es).
InteraccionGuionada& Guion();

// Descripción legible de una caja mostrada, con CR y LF visibles.
QString DescribirCaja(const CajaMostrada& caja);

} // namespace ui
