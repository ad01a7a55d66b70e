#!/usr/bin/env bash
# Instala lo que falte, compila y corre todas las pruebas sin ventana.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
"$RAIZ/scripts/build.sh"
cd "$RAIZ/build"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
ctest --output-on-failure -j "${DERVOLA_JOBS:-$(nproc)}" "$@"
