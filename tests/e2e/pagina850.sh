#!/bin/bash
# Accents that DOS shows right: pagina850/acentos.lum is translated with
# lumivara-compilar --pagina-dos 850 and run in DOSBox put into code page 850
# by KEYB BR 850, the way to do it in DOSBox 0.74 (its keyboardlayout=br
# setting loads code page 858 instead).
#
# 1. Headless, with the output redirected: DOSBox reports code page 850, and
#    what the program and its help print, read as code page 850, is
#    pagina850/saida.txt and pagina850/ajuda.txt ("Opção", "Você", "ação").
# 2. On a screen (Xvfb): DOSBox's own screenshot of the program's screen is
#    pagina850/tela.png, an image checked by eye to show every accent right.
#    The text cursor is switched off first, so that its blinking cannot
#    change the picture.
#
# DOSBox runs confined to its drive C through --confinar, as F5 runs it; on
# the screen with what its window needs.
#
# Usage: pagina850.sh --compilar BIN --confinar BIN --pasta DIR [--conf FILE]
# Environment: DOSBOX (default dosbox), LUMIVARA_DOS_PRAZO (seconds a run may
# take, default 30), LUMIVARA_ATUALIZAR=1 (write what DOS printed and showed
# as the expected files instead of comparing; review them before committing).
set -u

falha() { echo "FAIL: $*" >&2; exit 1; }

conf="$(dirname "$0")/dosbox.conf"
compilar= confinar= pasta=
while [ $# -gt 0 ]; do
  case "$1" in
    --compilar) compilar=$2 ;;
    --confinar) confinar=$2 ;;
    --pasta)    pasta=$2 ;;
    --conf)     conf=$2 ;;
    *) falha "unknown argument $1" ;;
  esac
  shift 2 || falha "missing value after $1"
done
[ -n "$compilar" ] && [ -n "$confinar" ] && [ -n "$pasta" ] ||
  falha "--compilar, --confinar and --pasta are required"
compilar=$(realpath "$compilar") confinar=$(realpath "$confinar") pasta=$(realpath "$pasta")
conf=$(realpath "$conf")

dosbox=$(command -v "${DOSBOX:-dosbox}") ||
  falha "DOSBox not found (install the Debian package dosbox: scripts/dependencias.sh)"
for programa in iconv Xvfb xdotool; do
  command -v "$programa" >/dev/null ||
    falha "$programa not found (install the Debian packages of scripts/dependencias.sh)"
done
[ -x "$compilar" ] || falha "lumivara-compilar not found at $compilar"
[ -x "$confinar" ] || falha "confinar not found at $confinar"

prazo=${LUMIVARA_DOS_PRAZO:-30}
# Short path: DOSBox's MOUNT takes at most a DOS command line.
trabalho=$(mktemp -d "${TMPDIR:-/tmp}/lumivara-850.XXXXXX") || falha "mktemp failed"
[ ${#trabalho} -lt 80 ] || falha "scratch folder path too long for DOSBox: $trabalho"
c="$trabalho/c"
mkdir -p "$c" "$trabalho/home" "$trabalho/capturas"
resultado=1
xvfb=
terminar() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  [ $resultado -eq 0 ] && rm -rf "$trabalho"
}
trap terminar EXIT

# TEXTO reads nota.txt beside the program.
(cd "$pasta" && SOURCE_DATE_EPOCH=983783742 TZ=UTC LC_ALL=C \
   "$compilar" --pagina-dos 850 -a acentos.aju -o "$c/ACENTOS.BAT" acentos.lum) \
   >"$trabalho/compilar.log" 2>&1 ||
  { cat "$trabalho/compilar.log" >&2; falha "lumivara-compilar failed (scratch: $trabalho)"; }

# Starts DOSBox in the background with the commands given, in code page 850;
# its PID goes to dosbox_pid. --janela when it shows its window on Xvfb.
dosbox_rodar() {
  local log=$1 janela=()
  shift
  [ "$1" = --janela ] && { janela=(--janela); shift; }
  (cd "$trabalho" && HOME="$trabalho/home" SDL_AUDIODRIVER=dummy \
     exec "$confinar" "${janela[@]}" --leitura "$trabalho/dosbox.conf" \
       --escrita "$trabalho/capturas" "$c" -- \
       "$dosbox" -conf "$trabalho/dosbox.conf" -c "MOUNT C \"$c\"" -c "C:" \
       -c "KEYB BR 850" "$@" -c "EXIT" -exit) >"$log" 2>&1 &
  dosbox_pid=$!
}

esperar() {  # esperar PID: waits for it or kills it after the time-out
  local pid=$1 decimos=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ $decimos -ge $((prazo * 10)) ]; then
      kill -KILL "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      return 1
    fi
    sleep 0.1
    decimos=$((decimos + 1))
  done
  wait "$pid" 2>/dev/null
  return 0
}

# Screenshots land in the scratch folder.
sed "s|^\[dosbox\]$|[dosbox]\ncaptures=$trabalho/capturas|" "$conf" >"$trabalho/dosbox.conf"

erros=0
comparar() {  # comparar EXPECTED PRODUCED
  if [ "${LUMIVARA_ATUALIZAR:-0}" = 1 ]; then
    cp "$2" "$1"
    echo "wrote $1"
  elif ! cmp -s "$1" "$2"; then
    if [[ "$1" == *.txt ]]; then
      diff -u --label "expected $(basename "$1")" --label "printed in DOS" "$1" "$2" >&2
    fi
    echo "FAIL: $(basename "$1") differs: see $2" >&2
    erros=$((erros + 1))
  fi
}

# 1. What DOS prints, read in code page 850.
SDL_VIDEODRIVER=dummy dosbox_rodar "$trabalho/texto.log" \
  -c "KEYB > PAGINA.TXT" -c "COMMAND /C ACENTOS.BAT > SAIDA.TXT" \
  -c "COMMAND /C ACENTOS.BAT /? > AJUDA.TXT"
esperar "$dosbox_pid" || falha "DOSBox still running after ${prazo}s (log: $trabalho/texto.log)"
grep -q "Codepage 850 has been loaded" "$c/PAGINA.TXT" 2>/dev/null ||
  falha "DOSBox did not load code page 850: $(cat "$c/PAGINA.TXT" 2>/dev/null)"
for nome in SAIDA AJUDA; do
  [ -f "$c/$nome.TXT" ] || falha "DOSBox wrote no $nome.TXT (log: $trabalho/texto.log)"
  minusculo=$(echo "$nome" | tr '[:upper:]' '[:lower:]')
  tr -d '\r' <"$c/$nome.TXT" | iconv -f CP850 -t UTF-8 >"$trabalho/$minusculo.txt" ||
    falha "$nome.TXT is not code page 850 text"
  comparar "$pasta/$minusculo.txt" "$trabalho/$minusculo.txt"
done

# 2. What the screen shows. A tiny DOS program switches the text cursor off
# (INT 10h, function 01h, CX=2000h); MD PRONTO says the screen is complete.
printf '\xB4\x01\xB9\x00\x20\xCD\x10\xC3' >"$c/SEMCURSO.COM"
# -noreset: an X server that resets when its last client leaves refuses the
# clients that come meanwhile, and DOSBox connects twice.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$trabalho/tela" \
  >"$trabalho/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$trabalho/tela" ] && break; sleep 0.1; done
[ -s "$trabalho/tela" ] || falha "Xvfb did not start (log: $trabalho/xvfb.log)"
export DISPLAY=":$(cat "$trabalho/tela")"

# CALL comes back to the commands after it; PAUSE waits without a word while
# the picture is taken.
SDL_VIDEODRIVER=x11 dosbox_rodar "$trabalho/tela.log" --janela -c "CLS" -c "CALL ACENTOS.BAT" \
  -c "SEMCURSO" -c "MD PRONTO" -c "PAUSE > NUL"
janela=
for _ in $(seq $((prazo * 10))); do
  kill -0 "$dosbox_pid" 2>/dev/null || falha "DOSBox ended on Xvfb (log: $trabalho/tela.log)"
  if [ -d "$c/PRONTO" ]; then
    janela=$(xdotool search --class dosbox 2>/dev/null | head -1)
    [ -n "$janela" ] && break
  fi
  sleep 0.1
done
[ -n "$janela" ] || falha "no DOSBox window after ${prazo}s (log: $trabalho/tela.log)"
# A busy machine may draw the last frame late: up to three pictures, a second
# apart, until one is the expected screen.
for foto in 0 1 2; do
  sleep 1
  xdotool key --window "$janela" ctrl+F5 2>/dev/null
  tela=$(printf '%s/capturas/dosbox_%03d.png' "$trabalho" "$foto")
  for _ in $(seq 50); do [ -s "$tela" ] && break; sleep 0.1; done
  sleep 0.3  # the file written whole
  if [ "${LUMIVARA_ATUALIZAR:-0}" = 1 ] || cmp -s "$pasta/tela.png" "$tela"; then break; fi
done
kill "$dosbox_pid" 2>/dev/null
wait "$dosbox_pid" 2>/dev/null
[ -s "$tela" ] || falha "DOSBox took no screenshot (log: $trabalho/tela.log)"
comparar "$pasta/tela.png" "$tela"

[ $erros -eq 0 ] || falha "$erros difference(s); scratch kept in $trabalho"
echo "ok: pagina850"
resultado=0
