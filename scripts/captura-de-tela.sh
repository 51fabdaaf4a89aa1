#!/usr/bin/env bash
# Draws doc/imagens/bancada.png and doc/imagens/lote.png, the README's
# pictures of the workbench (colours and a diagnostic) and of the batch view
# linked to a program line: builds the small program scripts/captura in the
# project's build folder and runs it on Qt's offscreen platform with an
# example program and its help text.
#
#   scripts/captura-de-tela.sh [PASTA_DE_COMPILACAO]   (padrão: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
exemplo="${EXEMPLO:-menu}"
linha="${LINHA:-14}"  # the program line the batch view marks (menu.lum's OPÇÃO: 2)
imagem="doc/imagens/bancada.png"
lote="doc/imagens/lote.png"

bash scripts/dependencias.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target captura-de-tela

mkdir -p "$(dirname "$imagem")"
# A scratch drive C: and a fixed locale, so nothing of the user's leaks in.
unidade="$(mktemp -d)"
trap 'rm -rf "$unidade"' EXIT
LUMIVARA_UNIDADE_C="$unidade" XDG_RUNTIME_DIR="$unidade" QT_QPA_PLATFORM=offscreen \
  LC_ALL=C.UTF-8 LANG=C.UTF-8 \
  "$build/scripts/captura/captura-de-tela" \
  "exemplos/$exemplo.lum" "exemplos/$exemplo.aju" "$imagem" "$lote" "$linha"
echo "Gravados: $imagem $lote"
