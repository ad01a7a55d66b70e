#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
# Extra package names given as arguments are installed too (the clang builds pass theirs).
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin
  libqt6opengl6-dev libqt6printsupport6 libqscintilla2-qt6-dev
  libsqlite3-dev sqlite3
  unixodbc unixodbc-dev tdsodbc libsqliteodbc
  libcurl4-openssl-dev libxlsxwriter-dev
  zlib1g-dev
  fonts-liberation fonts-crosextra-carlito fonts-dejavu-core qt6-translations-l10n
  adwaita-icon-theme
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xdg-utils libxcb1-dev libxcb-xtest0-dev xvfb
  "$@"
)

# Una sola consulta a dpkg para todos los paquetes; los que no conoce no salen en la lista.
declare -A instalado=()
while read -r nombre estado; do
  if [ "$estado" = "install ok installed" ]; then instalado["${nombre%%:*}"]=1; fi
done < <(dpkg-query -W -f='${binary:Package} ${Status}\n' "${PKGS[@]}" 2>/dev/null || true)

missing=()
for p in "${PKGS[@]}"; do
  if [ -z "${instalado[$p]:-}" ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Instalando paquetes: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
