#!/usr/bin/env bash
# Objetivos de fuzzing (libFuzzer con ASan y UBSan, compilados con clang en build-fuzz/).
#   ./scripts/fuzz.sh                      compila todos los objetivos
#   ./scripts/fuzz.sh OBJETIVO [opciones]  compila y corre uno; las opciones van a libFuzzer
#                                          (por omisión -runs=1000000 -max_len=4096)
# Los hallazgos quedan en build-fuzz/hallazgos/OBJETIVO/ y el corpus en build-fuzz/corpus/OBJETIVO/.
# ASAN_OPTIONS, si está definida, reemplaza la que pone este script.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
cd "$RAIZ"
# clang y libFuzzer solo hacen falta aquí: no van en la lista de la compilación normal.
"$RAIZ/scripts/install-deps.sh" clang libclang-rt-14-dev

# Varios fuzz.sh a la vez (uno por objetivo) compilan de a uno en la misma carpeta.
mkdir -p build-fuzz
exec 9>build-fuzz/.compilando
flock 9

if [ ! -f build-fuzz/build.ninja ]; then
  lanzador=()
  if command -v ccache >/dev/null; then
    lanzador=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDERVOLA_BUILD_FUZZ=ON -DDERVOLA_BUILD_TESTS=OFF "${lanzador[@]}"
fi

if [ $# -eq 0 ]; then
  cmake --build build-fuzz -j "${DERVOLA_FUZZ_JOBS:-$(nproc)}" --target fuzz
  exit 0
fi

objetivo="$1"
shift
cmake --build build-fuzz -j "${DERVOLA_FUZZ_JOBS:-$(nproc)}" --target "$objetivo"
flock -u 9
exec 9>&-
mkdir -p "build-fuzz/corpus/$objetivo" "build-fuzz/hallazgos/$objetivo"
opciones=("$@")
if [ ${#opciones[@]} -eq 0 ]; then opciones=(-runs=1000000 -max_len=4096); fi
export QT_QPA_PLATFORM=offscreen
# Pilas de asignación cortas: los lectores recursivos generan muchas pilas distintas y la
# tabla de pilas de ASan crece sin fin (más lento y más memoria). La falla se informa entera.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=8}"
semillas=()
if [ -d "fuzz/semillas/$objetivo" ]; then semillas=("fuzz/semillas/$objetivo"); fi
exec "build-fuzz/fuzz/$objetivo" "${opciones[@]}" -artifact_prefix="build-fuzz/hallazgos/$objetivo/" \
  "build-fuzz/corpus/$objetivo" "${semillas[@]}"
