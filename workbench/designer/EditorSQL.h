#pragma once
// Cabeceras de QScintilla: usan las palabras signals y slots, que la compilación apaga.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots
