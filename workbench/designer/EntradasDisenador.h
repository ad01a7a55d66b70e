#pragma once
// Formatos de las entradas del asistente y el literal de texto de SQL que usan sus sentencias.
#include <QString>

class QComboBox;

namespace disenador {

// La lista del combo se abre tan ancha como su texto más largo.
void ListaTanAnchaComoSuTexto(QComboBox* combo);

// Ancho del texto a mostrar de una entrada de CmbDefinicion; la tabla sigue desde el carácter 201.
inline constexpr int kAnchoTextoTabla = 200;

// Texto entre comillas simples con cada comilla doblada.
inline QString LiteralSQL(const QString& texto)
{
    QString doblado = texto;
    doblado.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doblado + u'\'';
}

// La tabla o vista de una entrada de CmbDefinicion.
inline QString TablaDeEntrada(const QString& entrada)
{
    return entrada.mid(kAnchoTextoTabla).trimmed();
}

// El texto a mostrar de una entrada de CmbDefinicion.
inline QString TextoDeEntrada(const QString& entrada)
{
    return entrada.left(kAnchoTextoTabla).trimmed();
}

// La columna de una entrada de lstSeleccionado: lo que va antes de " | ", o todo.
inline QString ColumnaDeEntrada(const QString& entrada)
{
    const qsizetype barra = entrada.indexOf(QLatin1String(" | "));
    return (barra >= 0 ? entrada.left(barra) : entrada).trimmed();
}

} // namespace disenador
