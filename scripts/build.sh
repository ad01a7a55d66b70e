#!/usr/bin/env bash
# Configura y compila en build/ (incremental).
# Sin argumentos compila todo (programa y pruebas); con nombres de objetivos, solo esos y lo que necesitan.
# DERVOLA_JOBS: trabajos de compilación a la vez (por omisión, todos los procesadores).
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
cd "$RAIZ"
"$RAIZ/scripts/install-deps.sh"
if [ ! -f build/build.ninja ]; then
  lanzador=()
  if command -v ccache >/dev/null; then
    lanzador=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${lanzador[@]}"
fi
# Con ccache, las rutas relativas a la raíz dejan compartir el caché entre copias del proyecto.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$RAIZ}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
objetivos=()
for o in "$@"; do objetivos+=(--target "$o"); done
cmake --build build -j "${DERVOLA_JOBS:-$(nproc)}" "${objetivos[@]}"
