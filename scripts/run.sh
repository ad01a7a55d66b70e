#!/usr/bin/env bash
# Instala lo que falte, compila, prepara la carpeta del programa y arranca DERVOLA
# sobre la base de demostración embebida.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
# --articulos: en lugar de DERVOLA abre la ventana de alta de artículos (dervola-articulos).
PROGRAMA=dervola
if [ "${1:-}" = "--articulos" ]; then
  PROGRAMA=dervola-articulos
  shift
fi
# Solo lo que hace falta para arrancar: el programa y el constructor de la base de demostración.
"$RAIZ/scripts/build.sh" "$PROGRAMA" dervola-demo dervola-servicios
export DERVOLA_HOME="${DERVOLA_HOME:-$RAIZ/build/programa}"
mkdir -p "$DERVOLA_HOME"
# Archivos que acompañan al programa (no pisa los que el usuario ya cambió).
if [ -d "$RAIZ/app/assets" ]; then
  cp -rn "$RAIZ/app/assets/." "$DERVOLA_HOME/"
fi
# El formato de los reportes personalizados, al lado de los reportes.
cp "$RAIZ/docs/reportes.md" "$DERVOLA_HOME/reportes.md"
PUERTO_SERVICIOS="${DERVOLA_PUERTO_SERVICIOS:-8765}"
# Base de demostración embebida (solo construye las que falten; la base maestra anterior de
# la ventana de artículos apunta a los servicios de abajo).
"$RAIZ/build/demo/dervola-demo" "$DERVOLA_HOME" "$PUERTO_SERVICIOS"
# Servicios de afuera de la ventana de artículos, en esta máquina; se detienen al salir.
"$RAIZ/build/demo/dervola-servicios" "$DERVOLA_HOME" "$PUERTO_SERVICIOS" &
SERVICIOS=$!
trap 'kill "$SERVICIOS" 2>/dev/null || true' EXIT
# Como root el navegador de resultados no arranca con su caja de arena: se apaga sólo para esta ejecución.
if [ "$(id -u)" -eq 0 ] && [ -z "${QTWEBENGINE_DISABLE_SANDBOX:-}" ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
  echo "run.sh: corriendo como root: el navegador de resultados arranca sin su caja de arena (QTWEBENGINE_DISABLE_SANDBOX=1) en esta ejecución."
fi
"$RAIZ/build/app/$PROGRAMA" "$@"
