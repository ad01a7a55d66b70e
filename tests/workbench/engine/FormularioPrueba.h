/*
 * Implements the engine's form interface over public fields, so a test sets the inputs directly,
 * runs engine code and inspects what it left behind. Filters can be added and cleared as on a real
 * form, while loading parameters is merely counted and the chosen tab just stored.
 */
#pragma once
// Formulario de prueba del motor: los controles como datos simples.
#include "workbench/engine/FormularioMotor.h"

#include <QHash>

class FormularioPrueba : public FormularioMotor
{
public:
    QString script;
    // TextoCampo uppercases the name it looks up, so a key stored in lower case is never found and
    // yields an empty string.
    QHash<QString, QString> campos; // por campo de datos en mayúsculas
    QString definicion;
    QString tabla;
    bool pendiente = true;
    QStringList seleccionados;
    std::vector<FilaFiltro> filtros;
    QStringList valores;
    int cargasParametros = 0;
    int solapa = -1;
    NavegadorWeb* navegador = nullptr;

    QString TextoScript() const override { return script; }
    void TextoScript(const QString& texto) override { script = texto; }
    QString TextoCampo(const QString& campoDatos) const override { return campos.value(campoDatos.toUpper()); }
    QString TextoDefinicion() const override { return definicion; }
    QString TablaActual() const override { return tabla; }
    void ScriptPendiente(bool valor) override { pendiente = valor; }
    QStringList Seleccionados() const override { return seleccionados; }
    std::vector<FilaFiltro> Filtros() const override { return filtros; }
    void LimpiarFiltros() override { filtros.clear(); }
    void AgregarFiltro(const FilaFiltro& fila) override { filtros.push_back(fila); }
    // Pads the name to 47 characters and appends the symbol after a bar: ">=" gives "Es mayor o
    // igual a", 29 spaces and "| >=". Case is ignored, so "like" ends in "| Like".
    QString NombreOperador(const QString& simbolo) const override
    {
        static const QList<std::pair<QString, QString>> nombres = {
            {"=", "Igual a"},          {"<>", "Es distinto a"}, {">", "Es mayor que"},    {">=", "Es mayor o igual a"},
            {"<", "Es menor que"},     {"<=", "Es menor o igual a"}, {"LIKE", "Contiene"}};
        for (const auto& [s, n] : nombres)
            if (simbolo.compare(s, Qt::CaseInsensitive) == 0)
                return n.leftJustified(47, u' ') + QStringLiteral("| ") + (s == u"LIKE" ? QStringLiteral("Like") : s);
        // An unknown symbol comes back unchanged.
        return simbolo;
    }
    QStringList ValoresParametros() const override { return valores; }
    void CargarParametros() override { ++cargasParametros; }
    void SeleccionarSolapa(int s) override { solapa = s; }
    NavegadorWeb* wbGrid() override { return navegador; }

    // La entrada del combo de tablas: el texto a mostrar hasta 200 caracteres y la tabla.
    void ElegirTabla(const QString& nombre)
    {
        // VT_VENTAS takes 9 characters, gets 191 spaces and is then repeated from position 200. A
        // name longer than 200 is not cut, so its copy starts later.
        definicion = nombre.leftJustified(200, u' ') + nombre;
        tabla = nombre;
    }
};
