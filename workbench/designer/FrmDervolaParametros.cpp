// Grillas de parámetros, editores de celda, marco de fechas y consulta de valores: el formulario
// da sus controles al motor y conecta sus eventos con los manejadores del motor.
#include "workbench/designer/FrmDervola.h"

#include "platform/ui/Interaccion.h"
#include "platform/ui/MSHFlexGrid.h"
#include "uikit/UtilVex.h"
#include "workbench/engine/ModConsultarValor.h"
#include "workbench/engine/ModEdicionGrilla.h"
#include "workbench/engine/ModGrillasParametros.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QScopedValueRollback>

void FrmDervola::ConectarParametros()
{
    m_parametros.GridParametros = GridParametros;
    m_parametros.GridTConsultas = GridTConsultas;
    m_parametros.MsFlexGrid = MsFlexGrid;
    m_parametros.txtEdit = txtEdit;
    m_parametros.cboTyC = cboTyC;
    m_parametros.FrameFechaRango = FrameFechaRango;
    m_parametros.cboRangoFecha = cboRangoFecha;
    m_parametros.txtFechaDesdeManual = txtFechaDesdeManual;
    m_parametros.txtFechaHastaManual = txtFechaHastaManual;

    // El combo de las tablas de consulta se escribe como el de VB.
    cboTyC->setEditable(true);
    ConectarEdicion(*this);
    connect(cboRangoFecha, &QComboBox::activated, this, [this] { ::cboRangoFecha_Click(*this); });
    connect(txtFechaDesdeManual, &QLineEdit::editingFinished, this, [this] { ::txtFechaDesdeManual_LostFocus(*this); });
    connect(txtFechaHastaManual, &QLineEdit::editingFinished, this, [this] { ::txtFechaHastaManual_LostFocus(*this); });
}

void FrmDervola::ConsultaEnabled(bool valor)
{
    UtilVex1->ConsultaEnabled(valor);
}

void FrmDervola::InicializarGrillas(bool& LimpiarGrilla, bool& LimpiarParametros)
{
    ::InicializarGrillas(*this, LimpiarGrilla, LimpiarParametros);
}

void FrmDervola::CargarParametros()
{
    // Lo elegido en "Tablas de Consulta" para la consulta en pantalla, por parámetro (nombre y
    // vez que aparece): cambiar de solapa, validar el código o generar el script no lo pierde.
    // Al cargar una consulta la grilla es la de otra: se lee de sus filas guardadas.
    QHash<QString, std::pair<QString, QString>> elegidas;
    auto claveDe = [](const QString& nombre, QHash<QString, int>& veces) {
        const QString n = nombre.trimmed().toLower();
        return n + u'\t' + QString::number(veces[n]++);
    };
    if (!m_cargandoConsulta && GridTConsultas->Cols() > 2) {
        QHash<QString, int> veces;
        for (int fila = GridTConsultas->FixedRows(); fila < GridTConsultas->Rows(); ++fila) {
            const QString nombre = GridTConsultas->TextMatrix(fila, 0);
            if (!nombre.trimmed().isEmpty())
                elegidas.insert(claveDe(nombre, veces),
                                {GridTConsultas->TextMatrix(fila, 1), GridTConsultas->TextMatrix(fila, 2)});
        }
    }
    ::CargarParametros(*this);
    if (elegidas.isEmpty())
        return;
    QHash<QString, int> veces;
    for (int fila = GridTConsultas->FixedRows(); fila < GridTConsultas->Rows(); ++fila) {
        const QString nombre = GridTConsultas->TextMatrix(fila, 0);
        if (nombre.trimmed().isEmpty())
            continue;
        const auto elegida = elegidas.constFind(claveDe(nombre, veces));
        if (elegida == elegidas.constEnd())
            continue;
        GridTConsultas->TextMatrix(fila, 1, elegida->first);
        GridTConsultas->TextMatrix(fila, 2, elegida->second);
    }
}

void FrmDervola::DescartarTablasConsulta()
{
    // "No" a guardarlos: la grilla vuelve a las filas guardadas de la consulta.
    const QScopedValueRollback<bool> guardadas(m_cargandoConsulta, true);
    CargarParametros();
}

bool FrmDervola::HayCambiosTablasConsulta()
{
    return ::CargarTablasConsulta(*this);
}

QString FrmDervola::TagCaja(int indice) const
{
    return indice >= 0 && indice < int(txtFields.size()) ? txtFields.at(indice)->property("Tag").toString() : QString();
}

void FrmDervola::ConsultarValor()
{
    ::ConsultarValor(*this);
}

bool FrmDervola::AvisoParametroSinConsulta()
{
    const QWidget* foco = m_parametros.ControlConFoco;
    if (!foco || (foco != txtEdit && foco != GridParametros))
        return false;
    const int fila = GridParametros->Row();
    if (fila < GridParametros->FixedRows() || fila >= GridParametros->Rows())
        return false;
    const QString nombre = GridParametros->TextMatrix(fila, 0).trimmed();
    const QString tabla = fila < GridTConsultas->Rows() ? GridTConsultas->TextMatrix(fila, 1).trimmed() : QString();
    if (nombre.isEmpty() || !tabla.isEmpty())
        return false;
    ui::MsgBox(QString::fromUtf8("El parámetro ") + nombre + QString::fromUtf8(" no tiene tabla de consulta."),
               ui::vbInformation, QStringLiteral("Aviso al operador..."));
    return true;
}

void FrmDervola::ConfigurarFlexGridModern()
{
    ::ConfigurarFlexGridModern(*this);
}
