#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing.
# This is the one list of the project's packages.
# The page of the web edition has its npm packages pinned in web/package-lock.json,
# which `make web-deps` installs with npm ci.
set -euo pipefail

pacotes=(
  build-essential cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libxcb1-dev libqt6svg6 qt6-translations-l10n fonts-liberation2
  dosbox bubblewrap xvfb xdotool nasm
  # the README's picture of the workbench in real X (scripts/captura-de-tela-x.sh)
  openbox imagemagick
  clang libclang-rt-dev clang-format
  emscripten node-acorn nodejs
  chromium python3
  g++-aarch64-linux-gnu libc6-arm64-cross qemu-user
  time locales
  # making and checking the Debian package (git gives its dates, rsvg-convert
  # its icons)
  file lintian desktop-file-utils appstream libxml2-utils git librsvg2-bin
)
# Commands that another Node.js may already bring (with npm bundled into its
# own nodejs package, which conflicts with Debian's npm): their Debian package
# is installed only when the command is missing.
declare -A comandos=(
  [npm]=npm
)

faltam=()
for p in "${pacotes[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    faltam+=("$p")
  fi
done
for c in "${!comandos[@]}"; do
  command -v "$c" >/dev/null || faltam+=("${comandos[$c]}")
done
[ ${#faltam[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Instalando: ${faltam[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${faltam[@]}"
