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
"$RAIZ/scripts/install-deps.sh"

# clang y sus bibliotecas de ejecución de los sanitizadores no van en la compilación normal.
PAQUETES=(clang libclang-rt-14-dev)
faltan=()
for p in "${PAQUETES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Instalando paquetes: ${faltan[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi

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
