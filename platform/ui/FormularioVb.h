#pragma once
// Comportamiento de formulario de VB para cualquier formulario de Qt:
//  - KeyPreview: el KeyDown del formulario ve cada tecla antes que el control con el
//    foco, una sola vez, y la tecla sigue hacia el control; las teclas de otra ventana
//    (una caja de mensaje hija del formulario) no las ve;
//  - Validate con CausesValidation: al salir el foco de un control que se valida hacia
//    uno cuyo CausesValidation es verdadero corre su Validate; Cancel devuelve el foco;
//  - GotFocus y LostFocus de los controles, en el orden de VB (Validate antes que LostFocus);
//  - un elemento de un arreglo de controles que no existe da el error 340;
//  - una caja de imagen cuyo Picture es aparte de lo que se dibuja en ella.
#include <QHash>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <functional>

class QEvent;

namespace ui {

// Propiedad dinámica CausesValidation (sin ella: verdadera).
inline constexpr const char* kCausesValidation = "CausesValidation";
// Una ventana maximizada que no cubre el área libre de su pantalla (sin gestor de ventanas
// nadie la agranda) toma esa área. true si la movió.
bool CubrirPantallaSiMaximizada(QWidget* ventana);

// Activate de VB antes que la entrada del usuario. Windows activa una ventana al mostrarla,
// antes de que se la pueda tocar; sin gestor de ventanas la activación llega recién con el
// primer clic, y después de él. Hasta que la ventana se active por primera vez, la primera
// entrada del usuario que le llegue del sistema de ventanas (un clic, una tecla, la rueda) corre
// antes `activar`; la entrada espera a que termine y sigue después hacia donde iba.
void ActivarAntesDeLaPrimeraEntrada(QWidget* ventana, std::function<void()> activar);

bool CausesValidation(const QWidget* w);
void EstablecerCausesValidation(QWidget* w, bool valor);

// Elemento de un arreglo de controles; fuera del arreglo o hueco: error 340
// ("El elemento 'n' de la matriz de controles no existe").
QWidget* ElementoArreglo(const QList<QWidget*>& arreglo, int indice);
template <typename T>
T* ElementoArreglo(const QList<QWidget*>& arreglo, int indice)
{
    return qobject_cast<T*>(ElementoArreglo(arreglo, indice));
}

// Eventos de VB de un formulario, por filtro de eventos sobre él y sus controles
// (los controles que se agreguen después también entran). El formulario lo borra al
// empezar su destructor, para que el cierre de sus controles no corra sus manejadores.
class EventosFormularioVb : public QObject
{
public:
    // KeyDown(KeyCode, Shift) del formulario con KeyPreview.
    using TeclaAbajo = std::function<void(int codigo, int shift)>;
    // Validate(control, Cancel).
    using Validar = std::function<void(QWidget* control, bool& cancelar)>;
    using Foco = std::function<void(QWidget* control)>;
    // KeyDown(KeyCode, Shift) del control, después del del formulario.
    using TeclaControl = std::function<void(QWidget* control, int& codigo, int shift)>;
    // KeyPress(KeyAscii): 0 descarta el carácter; otro valor lo reemplaza.
    using Caracter = std::function<void(QWidget* control, int& ascii)>;

    explicit EventosFormularioVb(QWidget* formulario);
    ~EventosFormularioVb() override;

    void VistaPreviaTeclas(TeclaAbajo manejador) { m_tecla = std::move(manejador); }
    // Validate de un control (lo agrega a los que se validan).
    void AlValidar(QWidget* control, Validar manejador);
    void AlRecibirFoco(QWidget* control, Foco manejador);
    void AlPerderFoco(QWidget* control, Foco manejador);
    void AlTeclaAbajo(QWidget* control, TeclaControl manejador);
    void AlPulsarTecla(QWidget* control, Caracter manejador);

    // Corre el Validate pendiente del control que tiene el foco, como si lo dejara hacia un
    // control que valida (lo que VB hace al pulsar un botón). Devuelve false si se canceló.
    bool ValidarControlActivo();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Vigilar(QObject* objeto);
    bool CorrerValidate(QWidget* control);

    QPointer<QWidget> m_formulario;
    TeclaAbajo m_tecla;
    QHash<QWidget*, Validar> m_validar;
    QHash<QWidget*, Foco> m_recibe;
    QHash<QWidget*, Foco> m_pierde;
    QHash<QWidget*, TeclaControl> m_teclaControl;
    QHash<QWidget*, Caracter> m_caracter;
    bool m_validando = false;
};

// PictureBox: Picture es la imagen asignada (la que se guarda o se consulta con
// TienePicture); lo que se dibuja encima con Dibujar no cambia Picture.
class CajaImagenVb : public QLabel
{
public:
    explicit CajaImagenVb(QWidget* padre = nullptr);
    // Picture = imagen (nula: Picture = LoadPicture("")); se muestra tal cual.
    void EstablecerPicture(const QPixmap& imagen);
    const QPixmap& Picture() const { return m_picture; }
    bool TienePicture() const { return !m_picture.isNull(); }
    // Dibujo sobre la caja (PaintPicture): se ve, pero no es Picture.
    void Dibujar(const QPixmap& dibujo);
    // Cls: borra lo dibujado y deja ver Picture.
    void Cls();

private:
    QPixmap m_picture;
};

} // namespace ui
