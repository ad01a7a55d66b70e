#pragma once
// Control WebBrowser sobre QWebEngineView: Navigate, ReadyState, Silent, documento
// open/write/close y BeforeNavigate2 con cancelación. Las páginas escritas se sirven desde
// la memoria por el esquema propio "dervola:" (sin límite de tamaño); no hay acceso a
// archivos ni a la red desde ellas, y los diálogos y la consola del guion se callan.
#include <QByteArrayView>
#include <QString>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <optional>

// Registra el esquema de las páginas y comparte los contextos OpenGL; se llama una vez,
// antes de crear la QApplication (el programa y las pruebas).
void RegistrarEsquemaNavegador();

// El cuerpo de una página que se escribe mientras se carga (compartido con quien la sirve).
struct FlujoPagina;

class NavegadorWeb : public QWebEngineView
{
    Q_OBJECT
public:
    explicit NavegadorWeb(QWidget* padre = nullptr);
    ~NavegadorWeb() override;

    // Antes de cada navegación: dirección y cancelación (true la cancela).
    std::function<void(const QString& direccion, bool& cancelar)> BeforeNavigate2;

    void Navigate(const QString& direccion);
    // 4 = completo; 1 mientras carga; 0 sin página todavía.
    int ReadyState() const { return m_estado; }
    bool Silent() const { return m_silencioso; }
    void Silent(bool valor) { m_silencioso = valor; }

    // Documento: existe después de la primera navegación terminada.
    bool TieneDocumento() const { return m_tieneDocumento; }
    void DocumentoAbrir();
    void DocumentoEscribir(const QString& texto);
    // Carga lo escrito desde DocumentoAbrir; la página se muestra al terminar de cargarse.
    void DocumentoCerrar();

    // Documento que se carga mientras se escribe: la página se muestra desde las primeras
    // filas. Los bytes van en UTF-8 (un carácter puede quedar partido entre dos escrituras);
    // al cerrar, la página termina de cargarse y EsperarCompleto sirve como siempre. Abrir
    // otro documento deja el anterior terminado con lo que tenía.
    void DocumentoAbrirFlujo();
    void DocumentoEscribirFlujo(QByteArrayView bytes);
    void DocumentoCerrarFlujo();

    // Espera (atendiendo los eventos) a que la página esté completa; false si pasó el plazo.
    bool EsperarCompleto(int milisegundos);

    // Sin ninguna carga en curso (una carga encima de otra sin terminar deja su estado dudoso).
    bool Quieto() const;
    // Espera (atendiendo los eventos) a que no haya carga en curso, a lo sumo el plazo.
    void EsperarQuieto(int milisegundos);
    // Escribe el documento en cuanto no haya carga en curso (ya, si no la hay); vale el último
    // pedido. Se escribe en la misma señal que termina la carga anterior: quien espera la página
    // completa no la ve completa entre una y otra.
    void DocumentoAlQuedarQuieto(const QString& texto);
    void AnularDocumentoPendiente();
    // La página cargada, o en carga, es el documento escrito con este texto (sin otra
    // navegación después).
    bool DocumentoEs(const QString& texto) const;

    // Quita las animaciones de la página cargada (las de su estilo y las de su guion): lo que
    // mostraba un trabajo en curso queda quieto y la página deja de dibujarse.
    void DetenerAnimaciones();

    // El texto del guion de la página, evaluado y esperado (pruebas); "" si no respondió.
    QString EvaluarGuion(const QString& guion, int milisegundos = 10000);

    // Texto de la caja cuando el proceso que dibuja la página termina mal.
    static QString TextoCaidaProceso(int estado, int codigo);
    void AlCaerProceso(int estado, int codigo);

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MirarFocos();
    void AlTerminar(bool ok);
    void CargarDocumento(const QString& marca);
    QString RutaNueva();
    void TerminarFlujo();
    void EscribirPendiente();
    int m_estado = 0;
    bool m_silencioso = false;
    bool m_tieneDocumento = false;
    QString m_documento;
    quint64 m_numeroPagina = 0;
    QString m_ruta;
    std::shared_ptr<FlujoPagina> m_flujo;
    std::optional<QString> m_pendiente;
    // La página del navegador es el último documento escrito (guardado en m_ruta).
    bool m_esDocumento = false;
    // La página tiene algo que toma el foco con Tab (entonces Tab lo recorre el navegador).
    bool m_paginaConFocos = false;
    // Falso desde que empieza el destructor: la página responde a sus guiones pendientes al destruirse.
    std::shared_ptr<bool> m_vivo = std::make_shared<bool>(true);
    friend class PaginaNavegador;
};
