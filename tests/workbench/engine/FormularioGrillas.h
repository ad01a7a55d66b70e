/*
 * Joins the engine's grid functions to real Qt controls while the rest of the form stays plain
 * data. The constructor builds the controls inside one container, then initialises the grids and
 * connects their editing, so a test can act on a grid and read the effect in its cells or in the
 * recording fields. Parameter values are read from the grid itself, replacing the fixed list of
 * the base class.
 */
#pragma once
// Formulario de prueba con las grillas de parámetros, sus editores y el marco de fechas como
// controles de verdad dentro de un contenedor (como SSTab1).
#include "platform/ui/MSHFlexGrid.h"
#include "tests/workbench/engine/FormularioPrueba.h"
#include "workbench/engine/ModConsultarValor.h"
#include "workbench/engine/ModEdicionGrilla.h"
#include "workbench/engine/ModGrillasParametros.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <memory>

class FormularioGrillas : public FormularioPrueba
{
public:
    // Owns the controls: c holds plain pointers to children that Qt deletes with this widget, so
    // they must not be deleted separately.
    std::unique_ptr<QWidget> contenedor = std::make_unique<QWidget>();
    ControlesParametros c;
    int idScript = 0;
    std::vector<bool> consultaEnabled; // cada valor que recibió CONSULTAR
    int listasDefiniciones = 0;
    // Six empty boxes, matching the six entries of tags; valid indexes run from 0 to 5, with no
    // range check in the accessors.
    QStringList cajas = QStringList(6);
    QStringList tags = {QStringLiteral("V_TA_SCRIPT"), {}, {}, {}, {}, {}};
    std::vector<int> confirmadas; // cajas confirmadas con Enter

    FormularioGrillas()
    {
        contenedor->resize(1200, 800);
        c.GridParametros = new ui::MSHFlexGrid(contenedor.get());
        c.GridParametros->setObjectName(QStringLiteral("GridParametros"));
        c.GridParametros->setGeometry(10, 40, 800, 300);
        c.GridTConsultas = new ui::MSHFlexGrid(contenedor.get());
        c.GridTConsultas->setObjectName(QStringLiteral("GridTConsultas"));
        c.GridTConsultas->setGeometry(10, 400, 800, 300);
        c.MsFlexGrid = new ui::MSHFlexGrid(contenedor.get());
        c.txtEdit = new QLineEdit(contenedor.get());
        c.txtEdit->setObjectName(QStringLiteral("txtEdit"));
        c.txtEdit->hide();
        c.cboTyC = new QComboBox(contenedor.get());
        c.cboTyC->setObjectName(QStringLiteral("cboTyC"));
        c.cboTyC->setEditable(true);
        c.cboTyC->hide();
        c.FrameFechaRango = new QGroupBox(QStringLiteral("Rango de Fechas"), contenedor.get());
        c.FrameFechaRango->hide();
        c.cboRangoFecha = new QComboBox(c.FrameFechaRango);
        c.cboRangoFecha->addItems(PresetsRangoFecha());
        // Adding items to an empty combo selects the first one, so the index is reset to leave no
        // range chosen.
        c.cboRangoFecha->setCurrentIndex(-1);
        c.txtFechaDesdeManual = new QLineEdit(c.FrameFechaRango);
        c.txtFechaHastaManual = new QLineEdit(c.FrameFechaRango);
        // Both calls receive this form and reach the controls through Parametros(), so they come
        // after every pointer in c has been set.
        InicializarGrillas(*this, true, true);
        ConectarEdicion(*this);
    }

    ControlesParametros* Parametros() override { return &c; }
    int IdScriptActual() const override { return idScript; }
    void ConsultaEnabled(bool v) override { consultaEnabled.push_back(v); }
    void Cargar_ListaDefiniciones() override { ++listasDefiniciones; }
    QString TextoCaja(int i) const override { return cajas[i]; }
    void FijarTextoCaja(int i, const QString& t) override { cajas[i] = t; }
    QString TagCaja(int i) const override { return tags[i]; }
    void txtfields_KeyDown(int i, int& tecla, int) override
    {
        // Other keys are ignored, and tecla is left unchanged even for Enter.
        if (tecla == 13)
            confirmadas.push_back(i);
    }
    QStringList ValoresParametros() const override
    {
        QStringList v;
        // Row 0 is skipped as the heading; each later row gives its column 2, so a grid with just
        // the heading returns an empty list.
        for (int f = 1; f < c.GridParametros->Rows(); ++f)
            v << c.GridParametros->TextMatrix(f, 2);
        return v;
    }
    // The leading :: selects the free function; without it the name would find this member, which
    // takes no argument.
    void CargarParametros() override { ::CargarParametros(*this); }
    void ConsultarValor() override { ::ConsultarValor(*this); }

    // Texto de una fila de una grilla, columnas separadas por "|".
    static QString Fila(const ui::MSHFlexGrid* g, int fila)
    {
        // Empty cells keep their place: "Fecha", "" and "1" give "Fecha||1".
        QStringList t;
        for (int col = 0; col < g->Cols(); ++col)
            t << g->TextMatrix(fila, col);
        return t.join(QLatin1Char('|'));
    }
};
