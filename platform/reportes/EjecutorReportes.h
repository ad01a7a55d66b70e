#pragma once
// Ejecutor de los reportes personalizados. Un reporte es un archivo de definición propio
// (JSON en UTF-8, con la marca "dervola-reporte"): título, tabla o vista de origen, columnas,
// grupos, totales y orden. EjecutarReporte lee sus filas con la fórmula de selección y las
// muestra en una vista previa o las imprime.
#include "platform/vb/Variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct DefinicionReporte
{
    QString titulo;
    QString origen;        // tabla o vista; vacío en la plantilla
    QStringList columnas;  // vacío: todas
    QStringList grupos;    // una línea de título cada vez que cambia el valor
    QStringList totales;   // sumas al final
    QStringList orden;
};

class EjecutorReportes
{
public:
    // Carpeta de los archivos de reporte, terminada en separador.
    QString CarpetaBase;
    // Impresión a un archivo PDF en lugar de la impresora (vacío: la impresora predeterminada).
    QString ArchivoPdf;

    short DestinoVentana() const { return kVentana; }
    short DestinoImpresora() const { return kImpresora; }
    void DestinoSalida(short destino) { m_destino = destino; }
    short DestinoSalida() const { return m_destino; }

    // Corre el reporte del archivo con la fórmula de selección sobre la base de la cadena de
    // conexión y lo lleva al destino elegido. Los parámetros, el auxiliar, los cuatro opcionales
    // (nullptr cuando se omiten) y los tres textos finales no se usan. Una falla lanza vb::VbError;
    // su texto nunca lleva la cadena de conexión.
    void EjecutarReporte(QString& Reporte, QStringList& Parametros, QString& Formula, QString& Conexion,
                         vb::Variant& Auxiliar, vb::Variant* Opcional1, vb::Variant* Opcional2, vb::Variant* Opcional3,
                         vb::Variant* Opcional4, QString& Texto1, QString& Texto2, QString& Texto3);

    // Fórmula de selección de un script: una condición por línea del WHERE cuyo valor es un
    // marcador, un texto o un número, como {Tabla.Campo} op valor, unidas por su AND u OR.
    QString ConvertirFormula(QString& Script);

    // Definición de un archivo de reporte; un archivo que no es una definición lanza el error 5.
    static DefinicionReporte LeerDefinicion(const QString& ruta);
    static QByteArray EscribirDefinicion(const DefinicionReporte& definicion);
    // Sentencia del reporte con la fórmula (ver FormulaASql).
    static QString SentenciaReporte(const DefinicionReporte& definicion, const QString& formula);

    // Texto del último reporte armado (título, cabecera y filas separadas por tabuladores).
    QString UltimoTexto() const { return m_ultimoTexto; }

private:
    static constexpr short kVentana = 1;
    static constexpr short kImpresora = 2;
    short m_destino = kVentana;
    QString m_ultimoTexto;
};
