#pragma once
// Ayudas de texto que comparten las partes del control de búsqueda de códigos.
#include <QString>

namespace codesearch::interno {

// Un valor para ir entre comillas simples en una sentencia: cada comilla duplicada.
inline QString Comillas(const QString& valor)
{
    return QString(valor).replace(QLatin1Char('\''), QStringLiteral("''"));
}

// Igualdad sin distinguir mayúsculas, como compara el control todos sus textos.
inline bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
inline bool Igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace codesearch::interno
