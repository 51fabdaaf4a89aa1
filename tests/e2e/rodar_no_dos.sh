#!/bin/bash
# Translates one example of exemplos/ with lumivara-compilar, runs the batch
# file in DOSBox once per run listed in its .casos file, and compares what it
# printed with tests/e2e/esperado/<example>.<run>.txt.
#
# Usage: rodar_no_dos.sh --compilar BIN --confinar BIN --exemplos DIR
#                        --exemplo NAME --casos FILE --esperado DIR [--conf FILE]
#
# DOSBox runs through --confinar (tests/e2e/confinar.cpp), confined to the
# run's drive C as F5 runs it: what the program does stays there.
#
# A .casos file holds one "rodada" line per run and, below it, lines for that
# run ('#' starts a comment):
#   rodada <name> <keys|-> [arguments...]   keys are fed to CHOICE and PAUSE
#                                           (printf %b escapes allowed)
#   apoio <file>         copy exemplos/<file> to C: before the run
#   existe <DOS path>    must exist on C: after the run
#   ausente <DOS path>   must not exist on C: after the run
#   conteudo <DOS path>  the file on C: after the run is compared too: its text
#                        follows the printed output, under a line "== <path>"
#   tabela <code page>   read the printed bytes in this code page (default
#                        CP1252); CP437 shows what DOSBox's screen shows
#   direto               start the batch as F5 does (straight from DOSBox's
#                        prompt, no COMMAND /C, no redirection); the program
#                        must end DOSBox itself (EXIT) and only files are
#                        compared, since nothing printed can be caught
#
# Environment: DOSBOX (default dosbox), LUMIVARA_DOS_PRAZO (seconds a run may
# take before DOSBox is killed, default 30), LUMIVARA_ATUALIZAR=1 (write the
# printed output as the expected output instead of comparing; review the diff).
set -u

falha() { echo "FAIL: $*" >&2; exit 1; }

conf="$(dirname "$0")/dosbox.conf"
compilar= confinar= exemplos= exemplo= casos= esperado=
while [ $# -gt 0 ]; do
  case "$1" in
    --compilar) compilar=$2 ;;
    --confinar) confinar=$2 ;;
    --exemplos) exemplos=$2 ;;
    --exemplo)  exemplo=$2 ;;
    --casos)    casos=$2 ;;
    --esperado) esperado=$2 ;;
    --conf)     conf=$2 ;;
    *) falha "unknown argument $1" ;;
  esac
  shift 2 || falha "missing value after $1"
done
for v in compilar confinar exemplos exemplo casos esperado; do
  [ -n "${!v}" ] || falha "--$v is required"
done
# The translation runs from the examples' folder: make every path absolute.
for v in compilar confinar exemplos casos esperado conf; do
  [ -e "${!v}" ] && printf -v "$v" '%s' "$(realpath "${!v}")"
done

dosbox=$(command -v "${DOSBOX:-dosbox}") ||
  falha "DOSBox not found (install the Debian package dosbox: scripts/dependencias.sh)"
[ -x "$compilar" ] || falha "lumivara-compilar not found at $compilar"
[ -x "$confinar" ] || falha "confinar not found at $confinar"
[ -f "$exemplos/$exemplo.lum" ] || falha "no program $exemplos/$exemplo.lum"
[ -f "$casos" ] || falha "example $exemplo has no runs: create $casos"
command -v iconv >/dev/null || falha "iconv not found"

# DOS sees the batch under an 8.3 name.
bat=$(echo "$exemplo" | tr '[:lower:]' '[:upper:]').BAT
[[ "$exemplo" =~ ^[A-Za-z0-9_-]{1,8}$ ]] || falha "example name $exemplo does not fit a DOS file name"

prazo=${LUMIVARA_DOS_PRAZO:-30}
# Short path: DOSBox's MOUNT takes at most a DOS command line (127 characters).
trabalho=$(mktemp -d "${TMPDIR:-/tmp}/lumivara-e2e.XXXXXX") || falha "mktemp failed"
[ ${#trabalho} -lt 80 ] || falha "scratch folder path too long for DOSBox: $trabalho"
resultado=1
trap '[ $resultado -eq 0 ] && rm -rf "$trabalho"' EXIT

# Translate from the example's folder: TEXTO reads its file relative to it.
ajuda=()
[ -f "$exemplos/$exemplo.aju" ] && ajuda=(-a "$exemplo.aju")
if ! (cd "$exemplos" && SOURCE_DATE_EPOCH=983783742 TZ=UTC LC_ALL=C \
      "$compilar" "${ajuda[@]}" -o "$trabalho/$bat" "$exemplo.lum") \
      >"$trabalho/compilar.log" 2>&1; then
  cat "$trabalho/compilar.log" >&2
  falha "lumivara-compilar failed on $exemplo.lum (scratch: $trabalho)"
fi

erros=0
rodada=
# Runs DOSBox for the run described by the variables set from the .casos file.
executar_rodada() {
  local dir="$trabalho/$rodada" c="$trabalho/$rodada/c" antes=$erros
  mkdir -p "$c" "$dir/home" || falha "cannot create $dir"
  cp "$trabalho/$bat" "$c/$bat"
  local f
  for f in "${apoios[@]}"; do
    cp "$exemplos/$f" "$c/" || falha "$exemplo/$rodada: support file $f missing"
  done
  local linha="$bat${argumentos:+ $argumentos}"
  if [ $direto -eq 0 ]; then
    # Started straight from the prompt a batch replaces DOSBox's start-up
    # commands (the EXIT after it never runs) and a redirection of it catches
    # nothing: COMMAND /C runs it and returns.
    linha="COMMAND /C $linha"
    if [ "$teclas" != "-" ]; then
      printf '%b' "$teclas" >"$c/TECLAS.TXT"
      linha="$linha < TECLAS.TXT"
    fi
    linha="$linha > SAIDA.TXT"
  fi

  # DOSBox runs in the background so that a hang can be killed by its PID: it
  # ignores SIGTERM.
  (cd "$dir" && HOME="$dir/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
     exec "$confinar" --leitura "$conf" "$c" -- \
       "$dosbox" -conf "$conf" -c "MOUNT C \"$c\"" -c "C:" -c "$linha" -c "EXIT" -exit) \
    >"$dir/dosbox.log" 2>&1 &
  local pid=$! decimos=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ $decimos -ge $((prazo * 10)) ]; then
      kill -KILL "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      echo "FAIL: $exemplo/$rodada: DOSBox still running after ${prazo}s, killed" \
           "(waiting for keys? keys given: '$teclas'); log: $dir/dosbox.log" >&2
      erros=$((erros + 1))
      return
    fi
    sleep 0.1
    decimos=$((decimos + 1))
  done
  wait "$pid" 2>/dev/null

  # DOS ends lines in CR LF (echoed commands in LF alone); the text is in the
  # run's code page. Expected outputs are UTF-8 with LF.
  local p alvo
  if [ $direto -eq 1 ]; then
    : >"$dir/saida.txt"
  elif [ ! -f "$c/SAIDA.TXT" ]; then
    echo "FAIL: $exemplo/$rodada: DOSBox ended without writing SAIDA.TXT; log:" >&2
    tail -20 "$dir/dosbox.log" >&2
    erros=$((erros + 1))
    return
  elif ! tr -d '\r' <"$c/SAIDA.TXT" | iconv -f "$tabela" -t UTF-8 >"$dir/saida.txt"; then
    echo "FAIL: $exemplo/$rodada: output is not $tabela text: $c/SAIDA.TXT" >&2
    erros=$((erros + 1))
    return
  fi
  for p in "${conteudos[@]}"; do
    alvo=$(find "$c" -ipath "$c/${p//\\//}" -print -quit)
    echo "== $p" >>"$dir/saida.txt"
    if [ -z "$alvo" ]; then
      echo "(ausente)" >>"$dir/saida.txt"
    elif ! tr -d '\r' <"$alvo" | iconv -f "$tabela" -t UTF-8 >>"$dir/saida.txt"; then
      echo "FAIL: $exemplo/$rodada: $p is not $tabela text" >&2
      erros=$((erros + 1))
      return
    fi
  done
  local esp="$esperado/$exemplo.$rodada.txt"
  if [ $direto -eq 1 ] && [ ${#conteudos[@]} -eq 0 ]; then
    :  # only the files below are checked
  elif [ "${LUMIVARA_ATUALIZAR:-0}" = 1 ]; then
    cp "$dir/saida.txt" "$esp"
    echo "wrote $esp"
  elif [ ! -f "$esp" ]; then
    echo "FAIL: $exemplo/$rodada: no expected output $esp; the program printed:" >&2
    cat "$dir/saida.txt" >&2
    erros=$((erros + 1))
  elif ! diff -u --label "expected $exemplo.$rodada" --label "printed in DOS" \
         "$esp" "$dir/saida.txt" >&2; then
    echo "FAIL: $exemplo/$rodada: printed output differs (scratch: $dir)" >&2
    erros=$((erros + 1))
  fi

  # DOSBox keeps host names as DOS wrote them; compare without case.
  for p in "${existe[@]}"; do
    alvo="$c/${p//\\//}"
    if [ -z "$(find "$c" -ipath "$alvo" -print -quit)" ]; then
      echo "FAIL: $exemplo/$rodada: $p should exist on C: after the run" >&2
      erros=$((erros + 1))
    fi
  done
  for p in "${ausente[@]}"; do
    alvo="$c/${p//\\//}"
    if [ -n "$(find "$c" -ipath "$alvo" -print -quit)" ]; then
      echo "FAIL: $exemplo/$rodada: $p should not exist on C: after the run" >&2
      erros=$((erros + 1))
    fi
  done
  [ $erros -eq $antes ] && echo "ok: $exemplo/$rodada"
}

rodadas=0
while read -r tipo valor resto; do
  case "$tipo" in
    ''|'#'*) continue ;;
    rodada)
      [ -n "$rodada" ] && executar_rodada
      read -r teclas argumentos <<<"$resto"
      [ -n "$valor" ] && [ -n "$teclas" ] || falha "$casos: 'rodada <name> <keys|->' expected"
      rodada=$valor apoios=() existe=() ausente=() conteudos=() tabela=CP1252 direto=0
      rodadas=$((rodadas + 1)) ;;
    apoio|existe|ausente|conteudo|tabela)
      [ -n "$rodada" ] || falha "$casos: '$tipo' before the first 'rodada'"
      [ -n "$valor" ] || falha "$casos: '$tipo' needs a value"
      case "$tipo" in
        apoio) apoios+=("$valor") ;;
        existe) existe+=("$valor") ;;
        ausente) ausente+=("$valor") ;;
        conteudo) conteudos+=("$valor") ;;
        tabela) tabela=$valor ;;
      esac ;;
    direto)
      [ -n "$rodada" ] || falha "$casos: 'direto' before the first 'rodada'"
      [ "$teclas" = "-" ] || falha "$casos: a 'direto' run reads no keys"
      direto=1 ;;
    *) falha "$casos: unknown line '$tipo'" ;;
  esac
done <"$casos"
[ -n "$rodada" ] && executar_rodada
[ $rodadas -gt 0 ] || falha "$casos lists no run"

[ $erros -eq 0 ] || falha "$exemplo: $erros problem(s); scratch kept in $trabalho"
resultado=0
