#pragma once
// Control de búsqueda de códigos: un cuadro de texto que busca en una tabla de códigos mientras
// se escribe, una lista con las coincidencias, tres imágenes (confirmar, agregar, borrar) y, para
// fechas, un almanaque del mes. El código elegido llega al formulario por CodigoObtenido.
// Trabaja sobre una conexión propia, abierta con la cadena que le da el formulario.
//
// Partes de la implementación:
//   BusquedaCodigo.cpp            marco, conexión, ajustes, caja de error, teclas del control
//   BusquedaCodigoReglas.cpp      BusquedaDisponible: reglas por tabla
//   BusquedaCodigoTecleo.cpp      búsqueda al escribir, lista, teclas, máscara de fecha
//   BusquedaCodigoAlta.cpp        alta rápida de filas de tablas de códigos
//   BusquedaCodigoCalendario.cpp  almanaque del mes
#include "platform/ado/Connection.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QLabel>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QTimer;

namespace codesearch {

// Imagen que responde al clic (Image de VB con su evento Click).
class ImagenClic : public QLabel
{
    Q_OBJECT
public:
    explicit ImagenClic(QWidget* padre = nullptr) : QLabel(padre) {}
Q_SIGNALS:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// Botón de día del almanaque: botón de opción gráfico. Un clic siempre lo deja presionado
// (no se suelta con otro clic) y el doble clic es un evento aparte.
class BotonDia : public QToolButton
{
    Q_OBJECT
public:
    explicit BotonDia(QWidget* padre = nullptr) : QToolButton(padre) {}
Q_SIGNALS:
    void DobleClic();

protected:
    void nextCheckState() override { setChecked(true); }
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class BusquedaCodigo : public QWidget
{
    Q_OBJECT
public:
    explicit BusquedaCodigo(QWidget* padre = nullptr);
    ~BusquedaCodigo() override;

    // ------------------------------------------------------------ variables públicas
    QString Buscar;             // texto que se busca
    QString TextoIngresado;     // texto del cuadro según la última búsqueda
    QString codigo;             // código elegido (lo escribe sólo ObtieneCodigo)
    QString CodigoNoConfirmado; // texto del cuadro tras cada cambio
    QString CodigoAnt;          // del formulario
    QString idLista;            // lista de precios: busca artículos con precio en ella
    QString Cuenta;             // cuenta: teléfonos de VT_CLIENTES_TEL y CUENTA de V_MA_MANTENIMIENTOS
    QString Usuario;            // usuario: vendedor de clientes y proveedores, derecho de alta
    QString TablaEspecial;      // del formulario
    QString CampoEspecial;      // del formulario
    QString CodigoEspecial;     // del formulario
    bool DeshabilitarBCArticulos = false;
    bool DeshabilitarBCTodos = false;
    QString FechaCalendario;    // del formulario

    // ------------------------------------------------------------ propiedades
    // gConnString y ConnString son dos nombres de la misma cadena; asignarla no abre nada.
    QString gConnString() const { return m_cadenaConexion; }
    void gConnString(const QString& cadena) { m_cadenaConexion = cadena; }
    QString ConnString() const { return m_cadenaConexion; }
    void ConnString(const QString& cadena) { m_cadenaConexion = cadena; }
    // Sólo guarda el nombre: no toca las reglas de búsqueda.
    QString Tabla() const { return m_tabla; }
    void Tabla(const QString& tabla) { m_tabla = tabla; }
    long SelStartInicial() const { return m_selStartInicial; }
    void SelStartInicial(long posicion) { m_selStartInicial = posicion; }

    // ------------------------------------------------------------ operaciones
    bool AltaDisponible();
    bool BusquedaDisponible(QString& TB);
    void CargarCalendario();
    void AbrirConexion();
    void Busqueda();
    // La sentencia que la búsqueda manda a la conexión para el texto buscado (sus blancos valen
    // "%"), con las reglas de la tabla actual.
    QString SentenciaBusqueda(const QString& buscado);
    void ObtieneCodigo(bool DesdeTxt);
    // Caja de error propia: 3 anular, 4 reintentar, 5 ignorar; 0 sin caja para el error 0.
    int TratamientoErrores(const vb::VbError& CodErr, const vb::Variant* Botones = nullptr,
                           const vb::Variant* Rutina = nullptr);
    QString FmtLeerCodigo(const QString& Codigo, const vb::Variant* Largo = nullptr);
    vb::Variant FieldVal(const vb::Variant& recFieldVal);
    // Máscara de fecha de un cuadro cuyo Tag es "FECHA"; KeyAscii 0: el cuadro no recibe la tecla.
    void ClsDatosOk(QLineEdit* Textos, short& KeyAscii);
    int IndCaption(const vb::Variant& Caption);
    void CargarMesAño();
    void ArmarAlmanaque(const vb::Variant& Mes, const vb::Variant& año);
    void Seleccionar(const vb::Variant& DIA, bool Asignar);
    QString NombreMes(int Nromes);
    int Nromes(const QString& NombreMes);
    int CantidadDeDiasDelmes(const vb::Variant& Mes, const vb::Variant& año);
    QString sp_Cfg(const QString& Campo, QString& ValorAux);
    // Base por omisión que AbrirConexion toma de la cadena: desde "database" hasta el primer ";",
    // lo que sigue al primer "=", sin recortar; vacía si no hay ";" después; sin "database", el error 5.
    static QString BaseDeLaCadena(const QString& cadena);

    // ------------------------------------------------------------ controles
    QLineEdit* TxtBusqueda = nullptr;   // su Tag (propiedad dinámica) guarda la tabla pedida
    QListWidget* LstBusqueda = nullptr;
    ImagenClic* IMGOK = nullptr;
    ImagenClic* imgMas = nullptr;
    ImagenClic* ImgX = nullptr;
    QFrame* Calendar = nullptr;
    QComboBox* CmbMes = nullptr;
    QComboBox* CmbAño = nullptr;
    std::array<BotonDia*, 42> OptDia{};
    std::array<QLabel*, 7> LblDesc{};

    // ------------------------------------------------------------ eventos
    // Los manejadores son públicos, con códigos de tecla de VB, para poder llamarlos directamente.
    void UserControl_Initialize();
    void UserControl_Resize();
    void UserControl_KeyDown(int KeyCode);
    void TxtBusqueda_Change();
    void TxtBusqueda_KeyDown(int KeyCode);
    void TxtBusqueda_KeyPress(short& KeyAscii);
    void TxtBusqueda_GotFocus();
    void TxtBusqueda_MouseDown();
    void LstBusqueda_Click();
    void LstBusqueda_DblClick();
    void LstBusqueda_KeyPress(short& KeyAscii);
    void LstBusqueda_KeyUp(int KeyCode);
    void IMGOK_Click();
    void ImgX_Click();
    void imgMas_Click();
    void CmbMes_Click();
    void CmbAño_Click();
    void OptDia_Click(int Index);
    void OptDia_DblClick(int Index);
    void OptDia_KeyPress(int Index, short& KeyAscii);

    // ------------------------------------------------------------ estado privado, a la vista
    const QString& CampoDescripcionActual() const { return CampoDescripcion; }
    const QString& CampoCodigoActual() const { return CampoCodigo; }
    const QString& CondicionBusquedaActual() const { return CondicionBusqueda; }
    short LargoCodigoActual() const { return LargoCodigo; }
    bool EstaConectado() const { return Conectado; }
    bool CalendarioEstaListo() const { return CalendarioListo; }
    // La conexión propia (nula antes del primer uso).
    std::shared_ptr<ado::Connection> ConexionPropia() const { return Conexion; }

Q_SIGNALS:
    void CodigoObtenido();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CrearControles();
    void CrearCalendario();
    void EstiloPlano();
    kirovex2::Funciones& Util();
    ado::Connection& ConexionCreada();
    // Enter en el cuadro (también la imagen de confirmar sin fila elegida).
    void EnterEnCaja();
    // Corre ya la búsqueda de lo tecleado que espera su turno, si hay una.
    void BuscarPendiente();
    // Texto de la fila elegida de la lista ("" sin fila).
    QString TextoLista() const;
    // Reglas de BusquedaDisponible (paso 6); false: la llamada termina ahí con false.
    bool AplicarReglas(QString& TB, bool& resultado);
    void AplicarCondicion(const QString& TB, bool& resultado);
    void FiltroVendedor();
    // Alta de las ocho filas de entrada de un motivo nuevo (dentro de la transacción del alta).
    void AltaFilasEntrada(const QString& nuevoCodigo);
    void FallaAlta(const QString& sentencia);
    // Número del código nuevo: el mayor que empieza con blanco o 9, más uno; si ya está, el próximo libre.
    long NumeroSiguiente();
    // El primer número desde `numero` que ningún código de la tabla usa (sin blancos alrededor).
    long NumeroLibre(long numero);
    QString CodigoAlta(long numero) const;
    QString SentenciaAlta(const QString& nuevo, const QString& descripcion);
    // El último error de la conexión es de clave duplicada (2627 o 2601).
    bool ClaveDuplicada() const;
    // Texto de la caja de error sin la cadena de conexión ni la clave.
    QString SinSecretos(const QString& texto) const;
    QString TextoFecha(const QString& dia, int mes, const QString& anio) const;
    // El cuadro es el de una fecha (su Tag es "FECHA").
    bool EsModoFecha() const;
    // Día/mes/año (año de cuatro cifras, día primero) de una fecha que existe.
    static bool EsFechaCompleta(const QString& texto);
    void PresionarSolo(int indice);

    // Estado privado.
    QString m_cadenaConexion;
    QString m_tabla;
    long m_selStartInicial = 0;
    std::shared_ptr<ado::Connection> Conexion;
    bool Conectado = false;
    QString CampoDescripcion;
    QString CampoCodigo;
    QString CondicionBusqueda;
    short LargoCodigo = 0;
    bool SaltarBusqueda = false;
    bool CalendarioListo = false;
    std::unique_ptr<kirovex2::Funciones> m_funciones;

    QString m_textoAnterior;   // para avisar sólo los cambios reales del cuadro
    // Lo tecleado busca en la vuelta siguiente del ciclo de eventos, cuando ya llegaron las
    // teclas que esperaban: cada tecla nueva reinicia la espera y sólo busca la última.
    QTimer* m_busquedaTecleada = nullptr;
    bool m_tecleando = false;  // el cambio del cuadro viene de una tecla de la ventana
    bool m_enResize = false;
    int m_profundidadCalendario = 0;
};

} // namespace codesearch
