#pragma once
// Campos separados por comas, leídos como Input # de VB.
#include <QString>
#include <QStringList>

namespace vb {

// Los campos de un texto como los lee Input #: un campo termina en una coma o en un fin
// de línea (CR LF, CR o LF); los blancos y tabuladores alrededor no cuentan; uno que
// empieza con comillas llega hasta las comillas que lo cierran y lo que sigue hasta el
// separador no cuenta. Una coma al final da un campo vacío más; una línea en blanco, un
// campo vacío; un texto vacío, ninguno. Unas comillas sin cerrar en su línea llegan sólo
// hasta el fin de esa línea (nunca se tragan las siguientes); comillasSinCerrar lo avisa.
QStringList CamposEntrada(const QString& texto, bool* comillasSinCerrar = nullptr);

} // namespace vb
