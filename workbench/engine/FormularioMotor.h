#pragma once
// Lo que el motor usa del formulario principal: sus controles y miembros, leídos y
// escritos sólo a través de esta interfaz (el formulario la implementa).
#include <QString>
#include <QStringList>
#include <vector>

class NavegadorWeb;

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
    // wbGrid (nullptr: el formulario no tiene navegador).
    virtual NavegadorWeb* wbGrid() { return nullptr; }
};
