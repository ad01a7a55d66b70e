#!/usr/bin/env bash
# Arranque de DERVOLA frente a la ventana mínima con un QWebEngineView: cinco corridas de
# bench_arranque bajo Xvfb y cinco sin ventana; cada una da su razón de medianas y al final
# va la mediana de las cinco por plataforma.
#   bench/arranque.sh [repeticiones por corrida]     (compilado con -DDERVOLA_BUILD_BENCH=ON)
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
BENCH="$RAIZ/build/bench/bench_arranque"
REPS="${1:-10}"
mediana() { sort -n | awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else printf "%.2f\n", (v[NR/2]+v[NR/2+1])/2}'; }
for plataforma in xvfb offscreen; do
  razones=()
  for corrida in 1 2 3 4 5; do
    if [ "$plataforma" = xvfb ]; then
      salida="$(env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1600x1000x24" "$BENCH" "$REPS")"
    else
      salida="$(QT_QPA_PLATFORM=offscreen "$BENCH" "$REPS")"
    fi
    echo "$salida"
    razones+=("$(echo "$salida" | sed -n 's/^Razon P4: \([0-9.]*\).*/\1/p')")
  done
  printf "%s\n" "${razones[@]}" > /tmp/arranque_razones.$$
  echo "== $plataforma: razones ${razones[*]}"
  printf "Razon P4 (%s, mediana de 5): %s (objetivo: <= 1.2)\n" "$plataforma" "$(mediana < /tmp/arranque_razones.$$)"
  rm -f /tmp/arranque_razones.$$
done
