#pragma once
// Ayudas de las pruebas del asistente y de las consultas guardadas: lecturas y sentencias
// directas sobre la base de la prueba, y el llenado de las listas del formulario.
#include "tests/workbench/designer/FormularioPrincipal.h"

#include "platform/ado/Constantes.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/vb/Conversiones.h"

#include <QListWidget>

class DisenadorConsultas : public FormularioPrincipal
{
protected:
    // Filas de la sentencia, cada una con sus columnas unidas por "|" (Null como "NULL").
    static QStringList Filas(const QString& sql)
    {
        ado::Recordset rs;
        gDBPrincipal->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
        QStringList filas;
        for (; rs.State() != ado::adStateClosed && !rs.EOF(); rs.MoveNext()) {
            QStringList valores;
            for (long i = 0; i < rs.Fields.Count(); ++i) {
                const vb::Variant v = rs.Fields[i].Value();
                if (v.isNull())
                    valores.append(QStringLiteral("NULL"));
                else if (rs.Fields[i].Type() == ado::adBoolean)
                    valores.append(vb::CBool(v) ? QStringLiteral("1") : QStringLiteral("0"));
                else
                    valores.append(v.toString());
            }
            filas.append(valores.join(u'|'));
        }
        return filas;
    }

    static void Ejecutar(const QString& sql) { Cnn().Execute(sql); }

    static QStringList Textos(const QListWidget* lista)
    {
        QStringList textos;
        for (int i = 0; i < lista->count(); ++i)
            textos.append(lista->item(i)->text());
        return textos;
    }

    static QStringList Marcados(const QListWidget* lista)
    {
        QStringList textos;
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->checkState() == Qt::Checked)
                textos.append(lista->item(i)->text());
        return textos;
    }

    static void Llenar(QListWidget* lista, const QStringList& textos)
    {
        lista->clear();
        lista->addItems(textos);
    }

    // Las filas de lstFiltro como "campo|operador|valor|conector".
    static QStringList FilasFiltro(const FrmDervola& f)
    {
        QStringList filas;
        for (const FilaFiltro& fila : f.Filtros())
            filas.append(fila.campo + u'|' + fila.operador + u'|' + fila.valor + u'|' + fila.conector);
        return filas;
    }

    // Clic en el nodo del árbol de ese código ("" es la raíz).
    void ClicNodo(const QString& codigo)
    {
        frm->TreeV_NodeClick(frm->TreeV->NodoPorClave(QStringLiteral("A") + codigo));
    }
};
