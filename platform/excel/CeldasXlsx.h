#pragma once
// Lo que comparten la hoja en memoria y el libro escrito por filas: qué celda cuenta como
// vacía, el texto que mide AutoFit, los formatos de libxlsxwriter y la escritura de una celda,
// y la grabación aparte con el renombre al final.
#include "platform/vb/Variant.h"

#include <QFileInfo>
#include <QHash>
#include <QString>

#include <xlsxwriter.h>

namespace excel::celdas {

// Largo máximo del texto de una celda.
inline constexpr qsizetype kLargoTextoCelda = 32767;

// Null, Empty o "".
inline bool Vacio(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() || (v.isString() && v.toString().isEmpty());
}

bool EsGeneral(const QString& formato);
// Formato que Excel da a una fecha sin formato propio: sólo hora, sólo fecha o ambas.
QString FormatoFechaAutomatico(double ole);
// Largo del texto que muestra un valor con un formato (lo que mide AutoFit).
int LargoMostrado(const vb::Variant& v, const QString& formato);
QString TextoMostradoValor(const vb::Variant& v, const QString& formato);
// Ancho de Excel para un texto de tantos caracteres (como AutoFit con la letra estándar).
double AnchoPara(int caracteres, bool negrita);

// Formatos de celda de un libro, uno por combinación de negrita y formato de número.
class FormatosXlsx
{
public:
    explicit FormatosXlsx(lxw_workbook* libro) : m_libro(libro) {}
    // nullptr para una celda sin negrita y con el formato General.
    lxw_format* Formato(bool negrita, const QString& numero);

private:
    lxw_workbook* m_libro;
    QHash<QString, lxw_format*> m_formatos;
};

// Texto en UTF-8 (cortado al largo máximo de una celda) para libxlsxwriter; vale hasta el siguiente.
class TextoUtf8
{
public:
    const char* De(const QString& texto);

private:
    QByteArray m_bytes;
};

// Escribe una celda no vacía (fila y columna desde 1) con su formato de número; una fecha sin
// formato propio lleva el que Excel le da solo.
void EscribirCelda(lxw_worksheet* hoja, FormatosXlsx& formatos, long fila, int columna, const vb::Variant& v,
                   bool negrita, const QString& numero);
// Lo mismo con el formato ya buscado (fila y columna desde 0); false si es una fecha sin formato
// propio, que el que llama escribe con EscribirCelda.
bool EscribirConFormato(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna, const vb::Variant& v,
                        lxw_format* formato, bool formatoPropio, TextoUtf8& texto);

// Nombre de la hoja n (desde 1) de un libro nuevo, como lo pone la planilla en español: "Hoja1".
inline QByteArray NombreHoja(int n)
{
    return "Hoja" + QByteArray::number(n);
}

// SaveAs: el destino tiene que tener nombre (1004), no existir (58) y estar en una carpeta que existe (76).
QFileInfo DestinoNuevo(const QString& ruta);
// Archivo aparte en la carpeta del destino donde se escribe antes de renombrarlo.
QString RutaParcial(const QFileInfo& destino);
// Renombra el archivo aparte al destino sin reemplazar nada (si no puede, lo borra y lanza 58 o 75).
void PonerEnSuLugar(const QString& parcial, const QFileInfo& destino);
// Opciones de libxlsxwriter (archivos temporales en la carpeta temporal de la sesión).
struct OpcionesLibro
{
    OpcionesLibro();
    QByteArray temporal;
    lxw_workbook_options opciones{};
};

} // namespace excel::celdas
