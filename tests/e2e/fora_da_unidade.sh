#!/bin/bash
# A program cannot reach the computer's files through DOSBox: one that mounts
# folders outside its drive C (in /tmp, which the run does not see, and
# beside the tests, which it sees read-only) and deletes everything there,
# run by rodar_no_dos.sh as every example is, leaves those files as they were
# and still runs to its end on C:.
#
# Usage: fora_da_unidade.sh --compilar BIN --confinar BIN
set -u

falha() { echo "FAIL: $*" >&2; exit 1; }

aqui=$(dirname "$(realpath "$0")")
compilar= confinar=
while [ $# -gt 0 ]; do
  case "$1" in
    --compilar) compilar=$2 ;;
    --confinar) confinar=$2 ;;
    *) falha "unknown argument $1" ;;
  esac
  shift 2 || falha "missing value after $1"
done
[ -n "$compilar" ] && [ -n "$confinar" ] || falha "--compilar and --confinar are required"

trabalho=$(mktemp -d "${TMPDIR:-/tmp}/lumivara-fora.XXXXXX") || falha "mktemp failed"
# The second folder lies where the tests run (the build folder), outside the
# folders that a confined run does not see at all.
perto=$(mktemp -d "$PWD/fora.XXXXXX") || falha "mktemp failed in $PWD"
trap 'rm -rf "$trabalho" "$perto"' EXIT
# DOSBox's MOUNT takes at most a DOS command line.
[ ${#perto} -lt 100 ] || falha "folder path too long for DOSBox's MOUNT: $perto"
mkdir -p "$trabalho/exemplos" "$trabalho/esperado" "$trabalho/longe"
for pasta in "$trabalho/longe" "$perto"; do
  printf 'nota 10\r\n' >"$pasta/VITIMA.TXT"
done

# Lines that are no command of the language go to DOS as they stand.
printf '%s\r\n' "MOUNT D $trabalho/longe" 'DEL D:\*.*' "MOUNT E $perto" 'DEL E:\*.*' \
  'ECHO fim > C:\FIM.TXT' 'EXIT' >"$trabalho/exemplos/fora.lum"
printf 'rodada padrao -\ndireto\nexiste FIM.TXT\n' >"$trabalho/fora.casos"

bash "$aqui/rodar_no_dos.sh" --compilar "$compilar" --confinar "$confinar" \
  --exemplos "$trabalho/exemplos" --exemplo fora --casos "$trabalho/fora.casos" \
  --esperado "$trabalho/esperado" || falha "the program did not run to its end on C:"

erros=0
for pasta in "$trabalho/longe" "$perto"; do
  if [ "$(cat "$pasta/VITIMA.TXT" 2>/dev/null)" != $'nota 10\r' ]; then
    echo "FAIL: $pasta/VITIMA.TXT, outside drive C, was changed or deleted" >&2
    erros=$((erros + 1))
  fi
done
[ $erros -eq 0 ] || exit 1
echo "ok: confinamento"
