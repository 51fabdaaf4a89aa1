#!/usr/bin/env bash
# Draws doc/imagens/bancada.png, the README's picture of the workbench, in a
# real X session: its own Xvfb display and openbox, the workbench as a user
# starts it with an example program and its help text, the mistake at the
# end typed by xdotool as keys, and the window grabbed with its frame, whose
# title (the program's name, starred while it has unsaved changes) the
# offscreen platform of scripts/captura-de-tela.sh does not draw.
#
#   scripts/captura-de-tela-x.sh [PASTA_DE_COMPILACAO]   (padrão: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
exemplo="${EXEMPLO:-menu}"
imagem="doc/imagens/bancada.png"

bash scripts/dependencias.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target lumivara

# A scratch home and drive C:, a fixed locale, and a display of its own.
pasta="$(mktemp -d)"
pids=()
terminar() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$pasta"
}
trap terminar EXIT
mkdir -p "$pasta/casa"
exec 3>"$pasta/tela"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$pasta/tela" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$pasta/tela")"
HOME="$pasta/casa" openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
HOME="$pasta/casa" LUMIVARA_UNIDADE_C="$pasta/c" XDG_RUNTIME_DIR="$pasta" \
  LC_ALL=C.UTF-8 LANG=C.UTF-8 \
  "$build/src/workbench/lumivara" "exemplos/$exemplo.lum" "exemplos/$exemplo.aju" >/dev/null 2>&1 &
pids+=($!)
janela=$(xdotool search --sync --name "^$exemplo\.lum - Criador de programas" | head -1)
xdotool windowactivate --sync "$janela"
sleep 0.5
# The program's empty last line (its file ends with a line end) gets a line
# with a mistake, as a student types it.
xdotool key --delay 60 ctrl+End
xdotool type --delay 60 "mostar Até logo!"
# The pause after typing, and the diagnostics' pass.
sleep 2
xdotool mousemove 0 0
sleep 0.3
mkdir -p "$(dirname "$imagem")"
import -frame -window "$janela" "$imagem"
echo "Gravada: $imagem ($(xdotool getwindowname "$janela"))"
