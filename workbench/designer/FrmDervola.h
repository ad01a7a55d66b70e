#pragma once
// Formulario principal del diseñador de consultas: la ventana del programa. Sus controles
// son miembros públicos con los nombres del formulario; la geometría de cada uno se lleva
// en twips (Twips) y se pasa a pixeles al aplicarla.
//
// La implementación está repartida por áreas:
//   FrmDervola.cpp           controles, geometría y la interfaz del motor
//   FrmDervolaCarga.cpp      carga, activación, distribución, divisor, solapas y descarga
//   FrmDervolaComandos.cpp   barra de comandos, teclas, estado de edición y cabecera
//   FrmDervolaArbol.cpp      niveles de los códigos y árbol de consultas
//   FrmDervolaCuentas.cpp    rangos de cuentas y rutinas de teclas
//   FrmDervolaRegistro.cpp   consulta guardada y diseñador (carga, validación, grabación, listas)
//   FrmDervolaParametros.cpp grillas de parámetros, editores de celda, fechas y consulta de valores
#include "workbench/engine/FormularioMotor.h"

#include "platform/ado/Recordset.h"
#include "platform/kirovex2/AyudaControles.h"
#include "platform/vb/Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

class BarraEstado;
class NavegadorWeb;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QsciScintilla;
class UtilVex;

namespace ui {
class MSHFlexGrid;
class ListItem;
class ListView;
class Node;
class TreeView;
} // namespace ui

// Posición y tamaño de un control en twips.
struct GeometriaTwips
{
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// Ubicación de un nodo del árbol de consultas: se agrega con el pariente y la relación dados.
struct NodoArbol
{
    QString relativo;     // clave del nodo pariente
    int relacion = 0;     // 2 hermano siguiente, 4 hijo
    QString clave;        // "A" + CLAVE
    QString texto;        // CLAVE + " - " + GRUPO
    friend bool operator==(const NodoArbol&, const NodoArbol&) = default;
};

// Filas (código, nombre) en el orden de la sentencia a la ubicación de sus nodos bajo la raíz
// "A": cada fila sube desde el nodo anterior mientras su clave es más corta y entra como
// hermano si es del mismo largo o como hijo si es más larga.
std::vector<NodoArbol> UbicarNodosArbol(const std::vector<std::pair<QString, QString>>& filas);

// Texto de LIKE de SQL Server que sólo coincide consigo mismo: "%", "_" y "[" entre corchetes.
QString LiteralLikeExacto(const QString& texto);

class FrmDervola : public QWidget, public FormularioMotor
{
    Q_OBJECT

public:
    // Con `adelantarNavegador` el navegador pide la página de espera apenas se crea: su proceso
    // de páginas arranca mientras se arma el resto y se hace la carga (el arranque del programa).
    explicit FrmDervola(QWidget* parent = nullptr, bool adelantarNavegador = false);
    ~FrmDervola() override;

    // ---- Controles ----
    UtilVex* UtilVex1;
    ui::TreeView* TreeV;
    QPushButton* CmdRefresh;
    QGroupBox* Frame1;
    kirovex2::ArregloControles txtFields; // 0 CLAVE .. 5 CamposOrdenar
    QCheckBox* chkAlMenu;
    QLabel* lblNiveles;
    QTabWidget* SSTab1;
    // Solapa "Parámetros".
    QGroupBox* FrameFechaRango;
    QComboBox* cboRangoFecha;
    QLineEdit* txtFechaDesdeManual;
    QLineEdit* txtFechaHastaManual;
    ui::MSHFlexGrid* GridParametros;
    QLineEdit* txtEdit;
    // Solapa "Configuración".
    QsciScintilla* txtscript;
    // Solapa "Asistente".
    QLabel* Label1;
    QComboBox* CmbDefinicion;
    QPushButton* CmdSQL;
    QTabWidget* SSTab2;
    QLabel* lblAll;
    QListWidget* lstTodos;
    QPushButton* cmdAgregar;
    QPushButton* cmdAgregarTodos;
    QPushButton* cmdQuitar;
    QPushButton* cmdQuitartodos;
    QPushButton* cmdSubir;
    QPushButton* cmdBajar;
    QLabel* lblSelected;
    QListWidget* lstSeleccionado;
    QHash<int, QLabel*> lblLabels;   // 3, 4, 5
    QComboBox* cboField;
    QComboBox* cboOperator;
    QComboBox* cboValue;
    QPushButton* cmdGetValues;
    std::array<QRadioButton*, 2> optyo;
    QPushButton* CmdAgregarFiltro;
    QPushButton* CmdBorraCriterio;
    QPushButton* CmdModificaFiltro;
    ui::ListView* lstFiltro;
    QHash<int, QLabel*> LblTitulo;   // 3, 4, 5
    QListWidget* lstAgrupar;
    QListWidget* lstTotalizar;
    QListWidget* lstOrdenar;
    QPushButton* cmdSubirF;
    QPushButton* cmdBajarF;
    // Solapa "Tablas de Consulta".
    ui::MSHFlexGrid* GridTConsultas;
    QComboBox* cboTyC;
    // Zona de resultados, divisor y barra de estado.
    ui::MSHFlexGrid* MsFlexGrid;
    NavegadorWeb* wbGridControl;
    QFrame* picNivel;
    BarraEstado* sbStatusBar;
    // Botones ocultos del motor.
    QPushButton* CmdEjecutar;
    QPushButton* CmdExcel;
    QPushButton* cmdCrystal;

    // ---- Miembros públicos ----
    QString rutaArchivo; // archivo de reporte de la consulta abierta
    bool AlMenu = false; // última elección del diálogo de reportes

    // ---- Geometría en twips ----
    GeometriaTwips& Twips(QWidget* control);
    GeometriaTwips Twips(QWidget* control) const;
    // Pasa la geometría en twips del control a pixeles.
    void AplicarTwips(QWidget* control);
    // Tamaño del formulario en twips (el marco entero, como Width y Height de VB).
    double AnchoForm() const;
    double AltoForm() const;

    // ---- Carga, distribución y descarga ----
    // Arranque del programa: la carga y la ventana maximizada a la vista, sin esperar la página
    // de espera del navegador (llega después).
    void Arrancar();
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void AcomodarPantalla();
    void picNivel_MouseDown(int Button, int Shift, double X, double Y);
    void picNivel_MouseUp(int Button, int Shift, double X, double Y);
    void SSTab1_Click(int PreviousTab);
    void Treev_Estado(bool Mostrar);
    void Form_Unload(int& Cancel);

    // ---- Comandos y estado de edición ----
    void UtilVex1_click(QString BTag);
    // Teclas del formulario (códigos de VB); la tecla sigue hacia el control con el foco.
    void Form_KeyDown(int KeyCode, int Shift);
    void HabilitarEdicion(bool Habilitar);
    void LimpiarPantalla();
    void VaciarFormulario();
    void txtfields_GotFocus(int Index);
    void txtfields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtfields_KeyPress(int Index, int& KeyAscii);
    void txtfields_KeyUp(int Index, int& KeyCode, int Shift);
    void txtfields_LostFocus(int Index);
    void CmdRefresh_Click();

    // ---- Niveles y árbol ----
    bool CuentaValida(const QString& Cuenta) const;
    QString BuscaCodigoMax();
    void ArmarTreeVAutomatico();
    void ActualizaTreeV(const QString& Codigo, const QString& Nombre);
    bool ExisteNivelinferior(vb::Variant& Codigo);
    // Anchos (D1..D10) y posiciones (P1..P10) de los niveles.
    const std::array<std::int16_t, 10>& DigitosNiveles() const { return m_digitos; }
    const std::array<std::int16_t, 10>& PosicionesNiveles() const { return m_posiciones; }

    // ---- Cuentas ----
    void ObtieneVistaRangoVto(QString& Cuenta, vb::Variant* Rango = nullptr, vb::Variant* Vista = nullptr,
                              vb::Variant* TipoVista = nullptr, vb::Variant* PideVencimiento = nullptr);

    // ---- Consulta guardada y diseñador ----
    void Generar(const QString& Tabla);
    void Campo_Valida(vb::Variant& Index, QWidget* Caja);
    bool ValidarCampos();
    void ActualizarRegistro();
    void GrabarConfiguracion(std::int32_t& IdScript);
    void Cargar_ListaDefiniciones();
    void CargarOperadores();

    // Carga de una consulta guardada.
    void TreeV_NodeClick(ui::Node* Node);
    void TreeV_KeyPress(int& KeyAscii);
    void AsignarDatos();
    // Anclaje de la consulta en el menú de la suite según chkAlMenu.
    void PublicarEnMenu();

    // Tablas, columnas y listas de campos del asistente.
    bool ExisteEnCombo(std::int16_t& Indice) const;
    void Obtener_Campos(const QString& Definicion);
    void CmbDefinicion_Click();
    void CmbDefinicion_KeyDown(int KeyCode, int Shift);
    void lstTodos_DblClick();
    void cmdAgregar_Click();
    void cmdAgregarTodos_Click();
    void cmdQuitar_Click();
    void cmdQuitartodos_Click();
    void cmdSubir_Click();
    void cmdBajar_Click();
    void lstSeleccionado_MouseMove();
    void SSTab2_Click(int PreviousTab);
    void CargarSeleccionado();
    void ReordenarListBox(QListWidget* Lista);
    void LlenarTxt(QWidget* Caja, QListWidget* Lista);
    void CopiarCombo(QComboBox* Origen, QComboBox* Destino);
    void lstAgrupar_Click();
    void lstTotalizar_Click();
    void lstOrdenar_Click();
    void lstAgrupar_GotFocus();
    void lstTotalizar_GotFocus();
    void lstOrdenar_GotFocus();
    void cmdSubirF_Click();
    void cmdBajarF_Click();

    // Filtros, operadores y condiciones de parámetros.
    void CmdAgregarFiltro_Click();
    void CmdModificaFiltro_Click();
    void CmdBorraCriterio_Click();
    void lstFiltro_ItemClick(ui::ListItem* Item);
    void cmdGetValues_Click();
    void lstSeleccionado_ItemCheck(int Item);

    // ---- Procedimientos del motor ----
    virtual void CmdSQL_Click();
    virtual void CmdEjecutar_Click();
    virtual void CmdExcel_Click();
    virtual void cmdCrystal_Click();
    virtual void ConsultarValor();
    virtual void ShowPlaceholder(const QString& Msg, const QString& imgPath);
    virtual void InicializarGrillas(bool& LimpiarGrilla, bool& LimpiarParametros);
    virtual void ConfigurarFlexGridModern();
    virtual bool HayCambiosTablasConsulta();
    void DescartarTablasConsulta();
    // F5 sobre un parámetro sin tabla de consulta: lo dice en una caja y devuelve true.
    bool AvisoParametroSinConsulta();

    // ---- Interfaz del motor ----
    QString TextoScript() const override;
    void TextoScript(const QString& texto) override;
    QString TextoCampo(const QString& campoDatos) const override;
    QString TextoDefinicion() const override;
    QString TablaActual() const override { return m_tablaActual; }
    void ScriptPendiente(bool valor) override { m_scriptPendiente = valor; }
    QStringList Seleccionados() const override;
    std::vector<FilaFiltro> Filtros() const override;
    void LimpiarFiltros() override;
    void AgregarFiltro(const FilaFiltro& fila) override;
    QString NombreOperador(const QString& simbolo) const override;
    QStringList ValoresParametros() const override;
    void CargarParametros() override;
    void SeleccionarSolapa(int solapa) override;
    void FocoScript() override;
    QString Caption() const override { return windowTitle(); }
    NavegadorWeb* wbGrid() override { return wbGridControl; }
    ControlesParametros* Parametros() override { return &m_parametros; }
    int IdScriptActual() const override { return m_idActual; }
    void ConsultaEnabled(bool valor) override;
    QString TagCaja(int indice) const override;

    // ---- Estado del formulario (lectura) ----
    bool ScriptPendiente() const { return m_scriptPendiente; }
    const QString& TablaBase() const { return m_tablaBase; }
    std::int32_t IdActual() const { return m_idActual; }
    bool ModoNuevo() const { return m_modoNuevo; }
    bool ModoBorrar() const { return m_modoBorrar; }
    bool ModoEdicion() const { return m_modoEdicion; }
    bool Grabando() const { return m_grabando; }
    bool DatosCargados() const { return m_datosCargados; }
    bool ValidacionFallida() const { return m_validacionFallida; }
    bool ArbolVisible() const { return m_arbolVisible; }
    bool ArrastrandoNivel() const { return m_arrastrandoNivel; }
    // La pantalla tiene cambios sin grabar: en una consulta nueva, algo escrito en la cabecera,
    // el script, los campos, los filtros o las tablas de consulta de sus parámetros; en una
    // guardada, algo de eso distinto de lo que se cargó o se grabó.
    bool HayCambiosSinGrabar() const;
    // Controles de las grillas de parámetros y del rango de fechas para el motor.
    ControlesParametros m_parametros;
    int& FilaFechaDesde = m_parametros.FilaFechaDesde;
    int& FilaFechaHasta = m_parametros.FilaFechaHasta;

    // Texto de una caja de la cabecera y su índice por campo de datos (-1 si no hay).
    QString TextoCaja(int indice) const;
    void FijarTextoCaja(int indice, const QString& texto);
    int IndiceCaja(const QString& campoDatos) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool event(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    // Estado compartido por las áreas del formulario.
    QString m_tablaBase;
    ado::Recordset RsActual;
    std::int32_t m_idActual = 0;
    bool m_modoNuevo = false;
    bool m_modoBorrar = false;
    bool m_modoEdicion = false;
    bool m_grabando = false;
    bool m_datosCargados = false;
    bool m_validacionFallida = false;
    bool m_scriptPendiente = false;
    bool m_arbolVisible = false;
    bool m_arrastrandoNivel = false;
    bool m_yaActivado = false;
    QString m_tablaActual;
    QString m_textoTablaActual;
    bool m_listasCargadas = false;
    bool m_cargandoListas = false;
    QListWidget* m_listaEnFoco = nullptr;
    bool m_cargandoCampos = false;
    bool m_cargandoConsulta = false; // AsignarDatos en curso: las grillas son las de la consulta cargada
    // Lo que se graba de la consulta en pantalla, tal como se cargó, se grabó o se limpió.
    struct EstadoConsulta
    {
        QStringList cabecera;
        bool anclada = false;
        QString script;
        QStringList campos;
        QStringList filtros;
        QStringList tablasConsulta;
        friend bool operator==(const EstadoConsulta&, const EstadoConsulta&) = default;
    };
    EstadoConsulta m_estadoSinCambios;
    QString m_claveNodoSinCambios; // nodo de la consulta guardada en pantalla; "" si es nueva
    std::array<std::int16_t, 10> m_digitos{};
    std::array<std::int16_t, 10> m_posiciones{};

private:
    // Página de espera del navegador: "Listo para consultar…" con el logo del programa.
    static QString TextoEspera();
    static QString ImagenEspera();
    void CrearControles(bool adelantarNavegador);
    void CrearSolapaParametros(QWidget* solapa);
    void CrearSolapaConfiguracion(QWidget* solapa);
    void CrearSolapaAsistente(QWidget* solapa);
    void CrearSolapaTablas(QWidget* solapa);
    void ConfigurarEditor();
    void LeerJuegoBarra();
    void LeerDigitosNiveles();
    void LeerPosicionesNiveles();
    void DistribuirMaximizada(double W, double H);
    void UbicarNavegador();
    void AplicarTodo();
    void UbicarBarraEstado();
    // Elige el nodo del código de la línea de comandos y le da el foco al árbol (35601 si no está).
    void SeleccionarNodoParametro(bool expandir);
    // Conecta los eventos de los controles del asistente y del árbol con sus manejadores.
    void ConectarDisenador();
    // Da al motor las grillas de parámetros, sus editores y el marco de fechas, y conecta sus eventos.
    void ConectarParametros();
    // El borrado de la consulta cargada.
    void BorrarConsulta();
    // La caja de texto ligada a ese campo de datos (nullptr si no hay).
    QWidget* CajaDeCampo(const QString& campoDatos) const;
    // Agrega las filas de filtro con el editor.
    void EscribirFilaFiltro(ui::ListItem* fila);
    void BorrarDetalleCuenta(const QString& Cuenta);
    void EnterComoTab(std::int16_t& KeyAscii);
    void AnularTecla(std::int16_t& Valor);
    // Pregunta por el script sin generar y lo genera con un Sí.
    void PreguntarScriptPendiente();
    // Lo que se graba de la consulta, como está en pantalla.
    EstadoConsulta EstadoEnPantalla() const;
    // Lo que está en pantalla pasa a ser lo cargado o lo grabado: no hay cambios.
    void MarcarSinCambios();
    // Con cambios sin grabar, pregunta si se abandonan; true si se puede seguir.
    bool AbandonarCambios();
    // "¿Esta seguro de abandonar la carga de datos?"; true con Sí.
    bool PreguntarAbandonar();
    // Cursor al final del texto recortado de la caja del código y foco en ella.
    void FocoEnCodigo();

    QHash<const QWidget*, GeometriaTwips> m_twips;
    bool m_pidioMaximizar = false;
    bool m_enCarga = false; // Form_Load en curso
    bool m_descargado = false;
    int m_solapaAnterior = 0;

    friend class FrmDervolaPrueba;
};
