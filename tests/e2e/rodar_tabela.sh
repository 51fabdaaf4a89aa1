#!/bin/bash
# Runs one case of a table of small programs (manias_do_dos.txt) in DOSBox:
# writes the case's program, files and expected output as an example with its
# .casos file, and hands them to rodar_no_dos.sh.
#
# Usage: rodar_tabela.sh --compilar BIN --confinar BIN --tabela FILE --caso NAME
#                        [--conf FILE]
#
# Table format (UTF-8; '#' starts a comment line; blank lines end nothing):
#   caso <name> <keys|-> [arguments...]   starts a case, as a .casos "rodada"
#   programa: TEXT           a line of the program
#   arquivo NAME: TEXT       a line of the file NAME, put on C: before the run
#   saida: TEXT              a line the run printed
#   conteudo NAME: TEXT      a line of the file NAME on C: after the run
#   existe NAME | ausente NAME | tabela CP | direto   as in a .casos file
# After "tag:" one blank separates; TEXT is the rest of the line, exactly.
# Programs and files are written in Windows-1252 with CR LF, as the
# workbench writes them.
set -u

falha() { echo "FAIL: $*" >&2; exit 1; }

aqui=$(dirname "$(realpath "$0")")
compilar= confinar= tabela= caso= conf=
while [ $# -gt 0 ]; do
  case "$1" in
    --compilar) compilar=$2 ;;
    --confinar) confinar=$2 ;;
    --tabela)   tabela=$2 ;;
    --caso)     caso=$2 ;;
    --conf)     conf=$2 ;;
    *) falha "unknown argument $1" ;;
  esac
  shift 2 || falha "missing value after $1"
done
for v in compilar confinar tabela caso; do
  [ -n "${!v}" ] || falha "--$v is required"
done
[ -f "$tabela" ] || falha "no table $tabela"

trabalho=$(mktemp -d "${TMPDIR:-/tmp}/lumivara-tabela.XXXXXX") || falha "mktemp failed"
trap 'rm -rf "$trabalho"' EXIT
mkdir -p "$trabalho/exemplos" "$trabalho/esperado"
programa="$trabalho/programa.txt" casos="$trabalho/$caso.casos"
: >"$programa"
declare -A arquivos=()   # name -> its lines, UTF-8, LF
declare -A conteudos=()  # name -> its expected lines
ordem=()                 # names of conteudo files, in order
saida=""
dentro=0 achado=0 n=0
while IFS= read -r linha || [ -n "$linha" ]; do
  n=$((n + 1))
  if [[ "$linha" =~ ^caso\ ([^ ]+)\ (.+)$ ]]; then
    dentro=0
    if [ "${BASH_REMATCH[1]}" = "$caso" ]; then
      [ $achado -eq 0 ] || falha "$tabela:$n: case $caso is listed twice"
      dentro=1 achado=1
      echo "rodada padrao ${BASH_REMATCH[2]}" >"$casos"
    fi
    continue
  fi
  [ $dentro -eq 1 ] || continue
  case "$linha" in
    ''|'#'*) continue ;;
  esac
  if [[ "$linha" =~ ^(programa|saida):(\ (.*))?$ ]]; then
    texto=${BASH_REMATCH[3]}
    if [ "${BASH_REMATCH[1]}" = programa ]; then
      printf '%s\n' "$texto" >>"$programa"
    else
      saida+="$texto"$'\n'
    fi
  elif [[ "$linha" =~ ^(arquivo|conteudo)\ ([^\ :]+):(\ (.*))?$ ]]; then
    nome=${BASH_REMATCH[2]} texto=${BASH_REMATCH[4]}
    if [ "${BASH_REMATCH[1]}" = arquivo ]; then
      [ -n "${arquivos[$nome]+x}" ] || echo "apoio $nome" >>"$casos"
      arquivos[$nome]+="$texto"$'\n'
    else
      if [ -z "${conteudos[$nome]+x}" ]; then
        echo "conteudo $nome" >>"$casos"
        ordem+=("$nome")
      fi
      conteudos[$nome]+="$texto"$'\n'
    fi
  elif [[ "$linha" =~ ^(existe|ausente|tabela)\ [^\ ]+$ || "$linha" == direto ]]; then
    echo "$linha" >>"$casos"
  else
    falha "$tabela:$n: not a line of a case: $linha"
  fi
done <"$tabela"
[ $achado -eq 1 ] || falha "$tabela has no case $caso"
[ -s "$programa" ] || falha "case $caso has no 'programa:' line"

# The workbench's file format: Windows-1252, every line ending in CR LF.
paradisco() { iconv -f UTF-8 -t CP1252 | sed 's/$/\r/'; }
paradisco <"$programa" >"$trabalho/exemplos/$caso.lum" ||
  falha "case $caso: the program has a character outside Windows-1252"
for nome in "${!arquivos[@]}"; do
  printf '%s' "${arquivos[$nome]}" | paradisco >"$trabalho/exemplos/$nome" ||
    falha "case $caso: file $nome has a character outside Windows-1252"
done
{
  printf '%s' "$saida"
  for nome in "${ordem[@]}"; do
    echo "== $nome"
    printf '%s' "${conteudos[$nome]}"
  done
} >"$trabalho/esperado/$caso.padrao.txt"

extra=()
[ -n "$conf" ] && extra=(--conf "$conf")
bash "$aqui/rodar_no_dos.sh" --compilar "$compilar" --confinar "$confinar" --exemplos "$trabalho/exemplos" \
  --exemplo "$caso" --casos "$casos" --esperado "$trabalho/esperado" "${extra[@]}"
resultado=$?
# To write a new case: its printed lines, ready for the table.
if [ "${LUMIVARA_ATUALIZAR:-0}" = 1 ]; then
  awk '/^== / { arquivo = substr($0, 4); next }
       { marca = arquivo == "" ? "saida:" : "conteudo " arquivo ":"
         print ($0 == "" ? marca : marca " " $0) }' "$trabalho/esperado/$caso.padrao.txt"
fi
exit $resultado
