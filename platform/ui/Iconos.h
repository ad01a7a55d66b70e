#pragma once
// Íconos por nombre del tema de íconos del escritorio (nombres de freedesktop: document-new,
// document-save...). Si el tema del escritorio no tiene el ícono, se lee de un juego de respaldo
// que instala la preparación del equipo, tomado de su carpeta conocida: no depende del tema que
// tenga elegido el escritorio.
#include <QIcon>
#include <QString>
#include <QStringList>

namespace ui {

// Carpeta del juego de respaldo (paquete adwaita-icon-theme).
QString CarpetaIconosRespaldo();

// Elige de dónde salen los íconos: el tema del escritorio (si temaEscritorio) y después la
// carpeta de respaldo. Las pruebas apagan el tema del escritorio: sólo cuenta la carpeta conocida.
void FijarOrigenIconos(bool temaEscritorio, const QString& carpetaRespaldo);

// El primer nombre que tenga ícono, del tema del escritorio o del respaldo; nulo si ninguno.
QIcon IconoDelTema(const QStringList& nombres);

} // namespace ui
