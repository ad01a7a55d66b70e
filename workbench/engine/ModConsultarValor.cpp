#include "workbench/engine/ModConsultarValor.h"

#include "core/ModGlobal.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/kirovex2/Funciones.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/ui/TeclasVb.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversiones.h"
#include "workbench/engine/ModEdicionGrilla.h"

#include <QLineEdit>

namespace {

bool Es(const QString& texto, const char* valor)
{
    return texto.compare(QLatin1String(valor), Qt::CaseInsensitive) == 0;
}

void UsarMascaras()
{
    gClsCons->gUsarMascarasConsultas = true;
    gClsCons->gRutaMascaraConsultas = gUtil->CarpetaConBarra(vb::App::Path()) + QStringLiteral("CONSULTAS.CVX");
}

// El calendario empieza en esa fecha (hoy si no lo es); "" si no se eligió ninguna.
QString ElegirFecha(const QString& inicial = QString())
{
    QString fecha = inicial;
    bool aceptada = false;
    gUtil->ElegirFecha(fecha, &aceptada);
    return aceptada ? fecha : QString();
}

// Consulta en lista (o en árbol) con gClsCons; "" si no se eligió nada.
QString Buscar(const QString& sentencia, const QString& campoDevuelto, bool arbol)
{
    gClsCons->CampoDevuelto = campoDevuelto;
    std::shared_ptr<vb::Collection> devueltos;
    QString clave, campoBusqueda, condicion, opcional, predeterminados;
    gClsCons->ConsultaSearch(sentencia, devueltos, clave, campoBusqueda, condicion, opcional, arbol, predeterminados);
    return vb::CStr(gClsCons->ValorDevuelto);
}

void ConsultaCabecera(FormularioMotor& frm)
{
    const QString tag = frm.TagCaja(0);
    if (tag.trimmed().isEmpty())
        return;
    UsarMascaras();
    QString valor;
    const bool fecha = Es(tag.trimmed(), "FECHA");
    if (fecha) {
        valor = ElegirFecha();
    } else if (Es(tag.trimmed(), "V_TA_SCRIPT")) {
        valor = Buscar(QStringLiteral("SELECT CLAVE AS CÓDIGO, GRUPO AS NOMBRE, DESCRIPCION AS COMENTARIO FROM "
                                      "V_TA_SCRIPT WHERE MARCA = 'CL'"),
                       QStringLiteral("CÓDIGO"), false);
    } else {
        QString tabla = tag, descripcion, extra;
        DefinicionConsulta(tabla, descripcion, valor, extra, true, QString());
    }
    // Sin elección la caja queda como estaba.
    if (valor.isEmpty())
        return;
    frm.FijarTextoCaja(0, fecha ? valor : valor.trimmed());
    int tecla = ui::vbKeyReturn;
    frm.txtfields_KeyDown(0, tecla, 0);
}

void ConsultaParametro(FormularioMotor& frm, ControlesParametros& c)
{
    QLineEdit* editor = c.txtEdit;
    const QString tag = editor->property("Tag").toString();
    if (tag.trimmed().isEmpty())
        return;
    UsarMascaras();
    QString valor;
    if (Es(tag, "FECHA")) {
        valor = ElegirFechaDeLaCelda(c.GridParametros, editor);
    } else {
        QString campo = editor->property("DataField").toString();
        campo.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        valor = Buscar(tag, campo, Es(tag, "V_TA_FAMILIAS"));
    }
    // Sin elección la celda queda como estaba.
    if (valor.isEmpty())
        return;
    // El valor entra por el editor de la celda "Valor" de la fila: blanco lo abre con el texto
    // de la celda, el valor lo reemplaza y Enter lo confirma.
    ui::MSHFlexGrid* grid = c.GridParametros;
    if (grid->Col() != 2)
        grid->Col(2);
    int blanco = ui::vbKeySpace;
    grid->KeyPress(blanco);
    editor->show();
    editor->setText(valor);
    int tecla = ui::vbKeyReturn;
    txtEdit_KeyDown(frm, tecla, 0);
}

} // namespace

void ConsultarValor(FormularioMotor& frm)
{
    ControlesParametros* c = frm.Parametros();
    if (c && c->txtEdit && c->ControlConFoco && (c->ControlConFoco == c->txtEdit || c->ControlConFoco == c->GridParametros))
        ConsultaParametro(frm, *c);
    else
        ConsultaCabecera(frm);
}

QString ElegirFechaDeLaCelda(ui::MSHFlexGrid* grid, const QLineEdit* editor)
{
    // La fecha que muestra la celda del valor: la del editor abierto sobre ella, o la de la celda.
    return ElegirFecha(EditorVisible(editor) && grid->Col() == 2 ? editor->text() : grid->TextMatrix(grid->Row(), 2));
}
