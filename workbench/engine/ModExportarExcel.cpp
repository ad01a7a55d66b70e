#include "workbench/engine/ModExportarExcel.h"

#include "core/ModGlobal.h"
#include "core/ServiciosKit.h"
#include "core/TratamientoErroresGlobal.h"
#include "database/DB_Dll.h"
#include "platform/ado/Ado.h"
#include "platform/excel/Excel.h"
#include "platform/excel/LibroPorFilas.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/vb/App.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/Cadenas.h"
#include "platform/vb/Pasos.h"
#include "workbench/engine/ModEjecutar.h"
#include "workbench/engine/ModEdicionGrilla.h"
#include "workbench/engine/ModParametros.h"
#include "workbench/engine/modHtmlGrid.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

bool gExportando = false;

struct Marca
{
    Marca() { gExportando = true; }
    ~Marca()
    {
        gExportando = false;
        TerminarCargando();
    }
};

} // namespace

bool ExportandoExcel()
{
    return gExportando;
}

QString FormatoExcelPorTipo(int tipo)
{
    switch (tipo) {
    case ado::adSmallInt:
    case ado::adInteger:
    case ado::adTinyInt:
    case ado::adBigInt:
        return QStringLiteral("0");
    case ado::adSingle:
    case ado::adDouble:
    case ado::adDecimal:
    case ado::adNumeric:
        return QStringLiteral("#,##0.00");
    case ado::adDate:
    case ado::adDBDate:
    case ado::adDBTimeStamp:
        return QStringLiteral("dd/mm/yyyy");
    default:
        return QString();
    }
}

QString ArchivoExcelRandom(const QString& Prefijo)
{
    const QDir carpeta(vb::App::Path());
    QString ruta;
    do {
        const QString nombre = Prefijo + QStringLiteral("_")
                               + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"))
                               + QStringLiteral("_") + QString::number(QRandomGenerator::global()->bounded(10000))
                               + QStringLiteral(".xlsx");
        ruta = carpeta.filePath(nombre);
    } while (QFileInfo::exists(ruta));
    return ruta;
}

void CmdExcel_Click(FormularioMotor& frm)
{
    // Mientras corre una exportación o una ejecución (sus pausas atienden eventos) no empieza otra.
    if (gExportando || Ejecutando())
        return;
    Marca marca;
    QString script;
    if (!ScriptParaCorrer(frm, script))
        return;
    std::shared_ptr<ado::Connection> cnn;
    QString ruta;
    vb::Pasos pasos([](const vb::VbError& error, int) { return TratamientoErroresGlobal(error); });
    pasos << [&] { PonerParametros(frm, script); } << [&] {
        ui::DoEvents();
        MostrarCargando(frm);
        ui::DoEvents();
    } << [&] { gCancelado = false; }
          << [&] {
                 cnn = gDBPrincipal->gCnn;
                 ruta = ArchivoExcelRandom(QStringLiteral("ventas"));
             }
          << [&] { ExportarExcel(script, cnn, ruta); } << [&] { gCartel->CartelCerrar(); };
    pasos.Ejecutar();
}

void ExportarExcel(const QString& sql, std::shared_ptr<ado::Connection> cnn, const QString& file)
{
    gCancelado = false;
    gCartel->CartelInicio(QStringLiteral("Exportando a Excel..."), true);
    ado::Recordset rs;
    try {
        rs.CursorLocation(ado::adUseClient);
        rs.Open(sql, cnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
        [&] {
            // Ninguna caja se muestra sobre la ventana de progreso: se cierra antes.
            if (rs.EOF()) {
                gCartel->CartelCerrar();
                TerminarCargando();
                ui::MsgBox(QStringLiteral("La consulta no devolvió datos."), ui::vbInformation);
                return;
            }
            // Las filas van al libro a medida que se leen: los formatos por tipo se conocen antes
            // de la copia y sólo las filas sin valor en la columna A del final esperan a saber si
            // entran en el rango de formato (de la fila 2 a la última con valor en la columna A).
            const int columnas = int(rs.Fields.Count());
            QStringList cabecera;
            std::vector<QString> formatos;
            for (int i = 0; i < columnas; ++i) {
                cabecera << rs.Fields[i].Name();
                formatos.push_back(FormatoExcelPorTipo(rs.Fields[i].Type()));
            }
            // Sin archivo el libro se muestra desde la carpeta temporal, como un libro sin guardar.
            excel::LibroPorFilas libro(file.isEmpty() ? excel::RutaLibroTemporal() : file, cabecera, formatos);
            // La copia de un resultado largo mueve la ventana y lee su cancelación cada tantas filas.
            const long total = rs.RecordCount();
            libro.CopiarFilas(rs, [total](long copiadas) {
                gCartel->CartelMostrar(gCancelado, vb::Variant(QStringLiteral("Copiando filas (") + QString::number(copiadas)
                                                               + QStringLiteral("/") + QString::number(total)
                                                               + QStringLiteral(")")));
                return gCancelado;
            }, kFilasAvisoCopia);
            if (gCancelado)
                return;
            // Los formatos ya están en las celdas; la ventana avanza y lee la cancelación por columnas.
            for (int c = 0; c < columnas; ++c) {
                if (gCancelado)
                    return;
                if (c % 5 == 0) {
                    gCartel->CartelMostrar(gCancelado, vb::Variant(QStringLiteral("Aplicando formato columnas (")
                                                                   + QString::number(c + 1) + QStringLiteral("/")
                                                                   + QString::number(columnas) + QStringLiteral(")")));
                    ui::DoEvents();
                }
            }
            // Anchos ajustados y el libro guardado; después se abre con la planilla del escritorio.
            // La ventana se cierra antes de abrirlo: sin planilla en el escritorio, una caja dice
            // dónde quedó el libro.
            libro.Guardar();
            gCartel->CartelCerrar();
            TerminarCargando();
            excel::Application xl;
            xl.WorkbooksOpen(libro.Ruta());
            xl.Visible(true);
            ui::MsgBox(QStringLiteral("Exportación finalizada correctamente."), ui::vbInformation);
        }();
    } catch (const vb::VbError& e) {
        gCartel->CartelCerrar();
        TerminarCargando();
        ui::MsgBox(QStringLiteral("Error al exportar a Excel: ") + e.Description(), ui::vbCritical);
    }
    vb::EjecutarSinErrores({[&] {
        if (rs.State() == ado::adStateOpen)
            rs.Close();
    }});
}

QString RellenoNbsp(short count)
{
    if (count == 1)
        return QStringLiteral("&nbsp");
    QString relleno;
    for (short i = 0; i < count; ++i)
        relleno += QStringLiteral("&nbsp;");
    return relleno;
}

void GrillaAHtml(FormularioMotor& frm, const QString& path, ui::MSHFlexGrid& grilla)
{
    // Los textos de la grilla y del título van escapados: son texto, no marcas.
    const QString fondo = QDir(vb::App::Path()).filePath(QStringLiteral("stone.jpg"));
    QStringList lineas{QStringLiteral("<html>"),
                       QString(),
                       QStringLiteral("</head>"),
                       QString(),
                       QStringLiteral("<body background=\"") + EscaparHtml(fondo) + QStringLiteral("\" text=\"navy\">"),
                       QStringLiteral("<br>"),
                       QStringLiteral("<H1 ALIGN = CENTER>") + EscaparHtml(frm.Caption()) + QStringLiteral("</H1>"),
                       QStringLiteral("<HR>"),
                       QStringLiteral("<br>"),
                       QStringLiteral("<br>"),
                       QStringLiteral("<TABLE Border=2 ALIGN = CENTER>"),
                       QStringLiteral("<TR>")};
    for (int c = 0; c < grilla.Cols(); ++c)
        lineas << QStringLiteral("<TH bgcolor = \"yellow\">") + RellenoNbsp(6)
                      + EscaparHtml(vb::Trim(grilla.TextMatrix(0, c))) + RellenoNbsp(6);
    for (int f = 1; f < grilla.Rows(); ++f) {
        QString linea = QStringLiteral("<TR> ");
        for (int c = 0; c < grilla.Cols(); ++c) {
            grilla.Row(f);
            grilla.Col(c);
            const QString texto = vb::Trim(grilla.TextMatrix(f, c));
            linea += QStringLiteral("<TD>") + (texto.isEmpty() ? QStringLiteral("&nbsp") : EscaparHtml(texto));
        }
        lineas << linea;
    }
    lineas << QStringLiteral("</TABLE>") << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    vb::ArchivoTexto::GrabarLineas(path, lineas);
}
