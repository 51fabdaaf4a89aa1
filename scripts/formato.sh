#!/usr/bin/env bash
# The project's C++ files against its .clang-format: without arguments, shows
# every difference and fails if there is one; with --aplicar, rewrites the
# files. Debian 12's clang-format (14) is the reference: another version lays
# some lines out otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

# The tracked files, or every file when this is no git checkout (a tarball).
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t arquivos < <(git ls-files -- src tests fuzz bench scripts | grep -E '\.(cpp|h)$')
else
  mapfile -t arquivos < <(find src tests fuzz bench scripts -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
fi

if [ "${1:-}" = "--aplicar" ]; then
  printf '%s\0' "${arquivos[@]}" | xargs -0 -P 4 -n 16 clang-format -i --style=file
  exit 0
fi

diferencas=$(mktemp)
formatado=$(mktemp)
trap 'rm -f "$diferencas" "$formatado"' EXIT
for f in "${arquivos[@]}"; do
  clang-format --style=file "$f" >"$formatado"
  diff -u --label "$f" --label "$f (formatado)" "$f" "$formatado" >>"$diferencas" || true
done
if [ -s "$diferencas" ]; then
  cat "$diferencas"
  echo
  echo "Formatação diferente da do .clang-format em:"
  grep '^--- ' "$diferencas" | cut -c5- | sed 's/^/  /'
  echo "Para corrigir: make formatar"
  exit 1
fi
