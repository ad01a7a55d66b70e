#pragma once
// Lo que el motor usa del formulario principal: sus controles y miembros, leídos y
// escritos sólo a través de esta interfaz (el formulario la implementa).
#include <QString>
#include <QStringList>
#include <vector>

class NavegadorWeb;
class QComboBox;
class QLineEdit;
class QWidget;

namespace ui {
class MSHFlexGrid;
}

// Controles de las grillas de parámetros, sus editores y el marco de fechas; los pone el
// formulario. ControlActivo es el editor que una grilla usó por última vez y ControlConFoco
// el último control de parámetros o de cabecera que tomó el foco (nullptr: la cabecera).
struct ControlesParametros
{
    ui::MSHFlexGrid* GridParametros = nullptr;
    ui::MSHFlexGrid* GridTConsultas = nullptr;
    ui::MSHFlexGrid* MsFlexGrid = nullptr;
    QLineEdit* txtEdit = nullptr;
    QComboBox* cboTyC = nullptr;
    QWidget* FrameFechaRango = nullptr;
    QComboBox* cboRangoFecha = nullptr;
    QLineEdit* txtFechaDesdeManual = nullptr;
    QLineEdit* txtFechaHastaManual = nullptr;
    int FilaFechaDesde = -1;
    int FilaFechaHasta = -1;
    QWidget* ControlActivo = nullptr;
    QWidget* ControlConFoco = nullptr;
};

// Una fila de lstFiltro: campo, operador (texto de NombreOperador), valor y conector (Y/O).
struct FilaFiltro
{
    QString campo;
    QString operador;
    QString valor;
    QString conector;
    friend bool operator==(const FilaFiltro&, const FilaFiltro&) = default;
};

class FormularioMotor
{
public:
    virtual ~FormularioMotor() = default;

    // txtscript: el script, líneas separadas por CR LF.
    virtual QString TextoScript() const = 0;
    virtual void TextoScript(const QString& texto) = 0;
    // txtFields: el texto de la caja cuyo campo de datos es ese (sin distinguir mayúsculas).
    virtual QString TextoCampo(const QString& campoDatos) const = 0;
    // CmbDefinicion: el texto elegido (la tabla desde la posición 201).
    virtual QString TextoDefinicion() const = 0;
    // TablaActual y ScriptPendiente.
    virtual QString TablaActual() const = 0;
    virtual void ScriptPendiente(bool valor) = 0;
    // lstSeleccionado, en el orden de la lista.
    virtual QStringList Seleccionados() const = 0;
    // lstFiltro.
    virtual std::vector<FilaFiltro> Filtros() const = 0;
    virtual void LimpiarFiltros() = 0;
    virtual void AgregarFiltro(const FilaFiltro& fila) = 0;
    virtual QString NombreOperador(const QString& simbolo) const = 0;
    // GridParametros: la columna "Valor" desde la fila 1.
    virtual QStringList ValoresParametros() const = 0;
    virtual void CargarParametros() = 0;
    // SSTab1: elige la solapa.
    virtual void SeleccionarSolapa(int solapa) = 0;
    // Pone el foco en txtscript.
    virtual void FocoScript() {}
    // Título del formulario.
    virtual QString Caption() const { return {}; }
    // wbGrid (nullptr: el formulario no tiene navegador).
    virtual NavegadorWeb* wbGrid() { return nullptr; }

    // Grillas de parámetros y sus editores (nullptr: el formulario no las tiene).
    virtual ControlesParametros* Parametros() { return nullptr; }
    // IdScriptActual: el ID de la consulta guardada en pantalla.
    virtual int IdScriptActual() const { return 0; }
    // Estado del elemento CONSULTAR de la barra de comandos.
    virtual void ConsultaEnabled(bool) {}
    // Vuelve a llenar CmbDefinicion con las tablas y vistas.
    virtual void Cargar_ListaDefiniciones() {}
    // Cajas de la cabecera (txtFields) por índice: texto, Tag y la tecla que las confirma.
    virtual QString TextoCaja(int) const { return {}; }
    virtual void FijarTextoCaja(int, const QString&) {}
    virtual QString TagCaja(int) const { return {}; }
    virtual void txtfields_KeyDown(int, int&, int) {}
    // Consulta de valores (CONSULTAR, F5, botón derecho en la grilla de parámetros).
    virtual void ConsultarValor() {}
};
