#!/bin/bash
# Grades the fixture class of entregas/ with casos.txt in real DOSBox and
# compares every report (the terminal's, CSV, JSON, HTML) with esperado/.
# LUMIVARA_ATUALIZAR=1 writes them instead (review the diff).
# Usage: corrigir_turma.sh CORRIGIR
set -u
corrigir=$1
aqui=$(cd "$(dirname "$0")" && pwd)
falha() { echo "FAIL: $*" >&2; exit 1; }

saida=$(mktemp -d "${TMPDIR:-/tmp}/turma.XXXXXX") || falha "mktemp"
trap 'rm -rf "$saida"' EXIT
# gabi.lum mounts /tmp and writes there: confined, the host's /tmp never sees it.
rm -f /tmp/VAZOU.TXT /tmp/vazou.txt

cd "$aqui" || falha "cd $aqui"
"$corrigir" -j 4 --csv "$saida/turma.csv" --json "$saida/turma.json" --html "$saida/turma.html" \
  casos.txt entregas >"$saida/terminal.txt" 2>"$saida/progresso.txt"
estado=$?
[ $estado -eq 1 ] || falha "exit status $estado, expected 1 (some cases fail); stderr: $(cat "$saida/progresso.txt")"
grep -qx '12 de 12 programas, 11 com falhas' "$saida/progresso.txt" ||
  falha "progress lines: $(cat "$saida/progresso.txt")"
[ ! -e /tmp/VAZOU.TXT ] && [ ! -e /tmp/vazou.txt ] || falha "a MOUNT in a submission reached the host's /tmp"

erros=0
for f in terminal.txt turma.csv turma.json turma.html; do
  if [ "${LUMIVARA_ATUALIZAR:-0}" = 1 ]; then
    cp "$saida/$f" "$aqui/esperado/$f"
  elif ! diff -u "$aqui/esperado/$f" "$saida/$f" >&2; then
    echo "FAIL: $f differs from esperado/$f" >&2
    erros=$((erros + 1))
  fi
done
[ $erros -eq 0 ] || exit 1

# Graded in two parts and merged, the class gives the same reports.
for k in 1 2; do
  "$corrigir" --parte $k/2 --json "$saida/parte$k.json" casos.txt entregas >/dev/null 2>&1
  [ $? -le 1 ] || falha "part $k/2 failed"
done
"$corrigir" --juntar --json "$saida/juntas.json" --html "$saida/juntas.html" "$saida/parte1.json" "$saida/parte2.json" \
  >"$saida/juntas.txt" || [ $? -eq 1 ] || falha "--juntar failed"
cmp -s "$saida/parte1.json" "$saida/turma.json" && falha "part 1/2 holds the whole class"
for f in json html; do
  diff -u "$saida/turma.$f" "$saida/juntas.$f" >&2 || falha "the merged parts' $f differs from the whole class's"
done
diff -u "$saida/terminal.txt" "$saida/juntas.txt" >&2 || falha "the merged parts' terminal report differs"

# The template runs as it is; a fault in a cases file is shown at its line.
mkdir -p "$saida/vazia"
"$corrigir" --modelo >"$saida/modelo.txt" || falha "--modelo"
"$corrigir" "$saida/modelo.txt" "$saida/vazia" >/dev/null 2>&1 || falha "the template is no valid cases file"
printf 'caso = A\nteclas = S ENTRA\n' >"$saida/ruim.txt"
"$corrigir" "$saida/ruim.txt" entregas 2>"$saida/ruim.err" && falha "a bad cases file was taken"
grep -q "ruim.txt:2:12: erro: tecla desconhecida" "$saida/ruim.err" || falha "bad cases file: $(cat "$saida/ruim.err")"

# One student alone, as VPL and GitHub Classroom run it: its grade and a pass.
cd entregas || falha "cd entregas"
vpl=$("$corrigir" --vpl ../casos.txt ana.lum) || falha "ana.lum should pass every case"
grep -qx 'Grade :=>> 10' <<<"$vpl" || falha "VPL grade: $vpl"
"$corrigir" --vpl ../casos.txt julia.lum >/dev/null && falha "julia.lum should fail"
echo ok
