#!/usr/bin/env bash
# Configura y compila en build/ (incremental).
# Sin argumentos compila todo (programa y pruebas); con nombres de objetivos, solo esos y lo que necesitan.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
cd "$RAIZ"
"$RAIZ/scripts/install-deps.sh"
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
objetivos=()
for o in "$@"; do objetivos+=(--target "$o"); done
cmake --build build -j "$(nproc)" "${objetivos[@]}"
