#!/usr/bin/env bash
# Compila todo (programa y pruebas) con clang, ASan y UBSan en build-asan/ y corre las pruebas:
# cualquier informe de un sanitizador hace fallar la prueba.
#   ./scripts/sanitizadores.sh              compila y corre todas las pruebas
#   ./scripts/sanitizadores.sh -R NOMBRE    los argumentos van a ctest
# DERVOLA_JOBS: compilaciones y pruebas a la vez (por omisión, todos los procesadores).
# Las pruebas que abren el navegador ignoran las fugas de sus bibliotecas (tests/lsan-navegador.supp).
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
cd "$RAIZ"
# clang y sus bibliotecas de ejecución de los sanitizadores no van en la compilación normal.
"$RAIZ/scripts/install-deps.sh" clang libclang-rt-14-dev

if [ ! -f build-asan/build.ninja ]; then
  lanzador=()
  if command -v ccache >/dev/null; then
    lanzador=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDERVOLA_SANITIZADORES=ON -DDERVOLA_BUILD_TESTS=ON "${lanzador[@]}"
fi
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$RAIZ}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake --build build-asan -j "${DERVOLA_JOBS:-$(nproc)}"

cd build-asan
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
# Un informe corta el programa con un código distinto de cero: la prueba falla.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="print_suppressions=0"
ctest --output-on-failure -j "${DERVOLA_JOBS:-$(nproc)}" "$@"
