#!/usr/bin/env bash
# Procesador del programa en reposo: DERVOLA con la consulta 0101 bajo Xvfb; se mide el grupo de
# procesos entero (el programa y los procesos del navegador) durante 10 s sin tocar nada, antes de
# la exportación y después de F11 y Enter en la caja que la da por terminada.
#   bench/reposo.sh [pantalla] [con-ventanas]   (pantalla: número de Xvfb, 99 si no se indica;
#                                                con-ventanas: "openbox" para medir con gestor de ventanas)
# Objetivo: en reposo menos de 0.1 procesador.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
PANTALLA="${1:-99}"
GESTOR="${2:-}"
SEGUNDOS=10
export DERVOLA_HOME="${DERVOLA_HOME:-$RAIZ/build/programa}"
PUERTO="${DERVOLA_PUERTO_SERVICIOS:-8765}"
mkdir -p "$DERVOLA_HOME"
cp -rn "$RAIZ/app/assets/." "$DERVOLA_HOME/"
"$RAIZ/build/demo/dervola-demo" "$DERVOLA_HOME" "$PUERTO" >/dev/null
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export DISPLAY=":$PANTALLA"
unset QT_QPA_PLATFORM

pids=()
terminar() { for p in "${pids[@]}"; do kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done; }
trap terminar EXIT
setsid Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 &
pids+=($!)
sleep 1
if [ -n "$GESTOR" ]; then
  setsid "$GESTOR" >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi
# El programa encabeza su propio grupo de procesos: sus hijos (los del navegador) quedan en él.
setsid "$RAIZ/build/app/dervola" \
  "@Server=sqlite; @DbName=DERVOLA; @Usuario=ADMIN; @Password=demo; @ParametroAdicional=0101;" >/dev/null 2>&1 &
GRUPO=$!
pids+=("$GRUPO")

# Tics de procesador (usuario + sistema) de todos los procesos del grupo.
tics() {
  local total=0 linea campos
  for f in /proc/[0-9]*/stat; do
    linea="$(cat "$f" 2>/dev/null)" || continue
    # Los campos después del nombre, que va entre paréntesis.
    campos=(${linea##*) })
    [ "${campos[2]}" = "$GRUPO" ] || continue
    total=$((total + campos[11] + campos[12]))
  done
  echo "$total"
}
medir() {
  local antes despues
  antes="$(tics)"
  sleep "$SEGUNDOS"
  despues="$(tics)"
  awk -v a="$antes" -v d="$despues" -v hz="$(getconf CLK_TCK)" -v s="$SEGUNDOS" \
    'BEGIN { printf "%.3f", (d - a) / hz / s }'
}

# Las cajas a la vista (toda ventana con nombre que no sea la principal).
cajas() { xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null | grep -v -e '^$' -e '^Dise' || true; }
esperar_caja() {
  local vueltas=$1
  while [ "$vueltas" -gt 0 ]; do
    [ -n "$(cajas)" ] && return 0
    sleep 0.5
    vueltas=$((vueltas - 1))
  done
  return 1
}

# Una ventana que se cierra mientras se busca hace fallar la búsqueda: se repite.
until xdotool search --onlyvisible --name "Dise" >/dev/null 2>&1; do sleep 0.5; done
sleep 8
echo "Reposo antes de exportar: $(medir) procesadores"
xdotool key F11
# Enter en cada caja (sin planilla del escritorio, antes de la del final va la que dice dónde
# quedó el libro) hasta que no aparezca otra en 3 s.
esperar_caja 120 || { echo "no apareció la caja del final de la exportación" >&2; exit 1; }
while esperar_caja 6; do
  xdotool key Return
  sleep 1
done
echo "Reposo después de F11: $(medir) procesadores"
if [ -n "${CAPTURA:-}" ]; then import -window root "$CAPTURA"; fi
