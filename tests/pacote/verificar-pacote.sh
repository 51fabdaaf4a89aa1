#!/usr/bin/env bash
# Builds the Debian package from a finished build folder, unpacks it into a
# scratch folder (never installs it) and checks what it holds: Debian's own
# checker and the desktop's validators must find nothing at all, and the
# unpacked programs must run.
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/out/*.deb)
ddeb=$(ls "$tmp"/out/*-dbgsym_*.ddeb 2>/dev/null || true)
dpkg-deb -x "$deb" "$tmp/raiz"
r="$tmp/raiz/usr"

falhas=0
falha() { echo "FALHA: $*"; falhas=$((falhas + 1)); }

for ferramenta in lintian desktop-file-validate appstreamcli xmllint; do
  command -v "$ferramenta" >/dev/null || { echo "FALHA: falta $ferramenta (rode scripts/dependencias.sh)"; exit 1; }
done

metainfo=share/metainfo/br.lumivara.lumivara.metainfo.xml
for f in bin/lumivara-compilar bin/lumivara-corrigir bin/lumivara \
         share/applications/lumivara.desktop \
         "$metainfo" \
         share/icons/hicolor/scalable/apps/lumivara.svg \
         share/mime/packages/lumivara.xml \
         share/man/man1/lumivara.1.gz share/man/man1/lumivara-compilar.1.gz share/man/man1/lumivara-corrigir.1.gz \
         share/doc/lumivara/ajuda-lumivara.txt \
         share/doc/lumivara/copyright share/doc/lumivara/changelog.gz \
         share/lumivara/exemplos/LEIAME.md \
         share/lumivara/exemplos/menu.lum share/lumivara/exemplos/menu.aju; do
  [ -s "$r/$f" ] || falha "falta $f"
done
[ -z "$(find "$tmp/raiz" -name '.git*')" ] || falha "arquivos do git no pacote: $(find "$tmp/raiz" -name '.git*')"
[ -n "$ddeb" ] || falha "falta o pacote lumivara-dbgsym"

campo() { dpkg-deb -f "$deb" "$1"; }
for dep in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2 qt6-translations-l10n; do
  campo Depends | grep -q "$dep" || falha "Depends sem $dep"
done
campo Recommends | grep -qx 'dosbox, bubblewrap' || falha "Recommends deveria ser dosbox, bubblewrap"

d="$r/share/applications/lumivara.desktop"
grep -qx 'Exec=lumivara %F' "$d" || falha "o atalho não passa os arquivos ao lumivara (Exec=lumivara %F)"
grep -q '^Name=.*Lumivara' "$d" || falha "desktop sem Name"
xmllint --noout "$r/share/mime/packages/lumivara.xml" "$r/share/icons/hicolor/scalable/apps/lumivara.svg"
for glob in '\*.lum' '\*.clu' '\*.aju'; do
  grep -q "pattern=\"$glob\"" "$r/share/mime/packages/lumivara.xml" || falha "MIME sem $glob"
done
# Every MIME type the entry declares is one the package defines and the metainfo names.
for tipo in $(sed -n 's/^MimeType=//p' "$d" | tr ';' ' '); do
  grep -q "type=\"$tipo\"" "$r/share/mime/packages/lumivara.xml" || falha "tipo $tipo sem definição"
  grep -q "<mediatype>$tipo</mediatype>" "$r/$metainfo" || falha "metainfo sem o tipo $tipo"
done
for manual in lumivara lumivara-compilar lumivara-corrigir; do
  zcat "$r/share/man/man1/$manual.1.gz" | grep -qi "^\.TH $manual 1" || falha "manual de $manual ilegível"
done
zcat "$r/share/doc/lumivara/changelog.gz" | head -1 |
  grep -q "^lumivara ($(campo Version)) " || falha "o changelog não começa pela versão do pacote"

# Debian's checker and the desktop's validators: any finding fails. Lintian's
# note that it runs as root is about this machine, not about the package.
encontrado() {  # what a checker said, less the lines that are no finding
  grep -v -e '^running with root privileges is not recommended!$' -e '^N:' "$1" || true
}
lintian --info $deb $ddeb >"$tmp/lintian.log" 2>&1 || true
if [ -n "$(encontrado "$tmp/lintian.log")" ]; then
  falha "lintian:"; encontrado "$tmp/lintian.log"
fi
if ! desktop-file-validate "$d" >"$tmp/desktop.log" 2>&1 || [ -s "$tmp/desktop.log" ]; then
  falha "desktop-file-validate:"; cat "$tmp/desktop.log"
fi
# The metainfo alone, then with the desktop entry and icon it points at.
for validacao in "validate --no-net --pedantic $r/$metainfo" "validate-tree --no-net --pedantic $tmp/raiz"; do
  # shellcheck disable=SC2086
  if ! LC_ALL=C appstreamcli $validacao >"$tmp/appstream.log" 2>&1 ||
     grep -q '^ *[EWIP]: ' "$tmp/appstream.log"; then
    falha "appstreamcli ${validacao%% *}:"; cat "$tmp/appstream.log"
  fi
done

# The unpacked programs run: the translator translates, and the workbench
# answers --help and --version without a display, refuses a wrong argument,
# and with files (one of them missing) starts and idles.
printf 'MOSTRAR Ol\xe1\r\n' >"$tmp/p.lum"
saida=$(SOURCE_DATE_EPOCH=0 TZ=UTC LC_ALL=C "$r/bin/lumivara-compilar" "$tmp/p.lum" | tr -d '\r')
echo "$saida" | grep -qx $' ECHO Ol\xe1' || falha "lumivara-compilar do pacote não traduz"
semtela() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C "$@"; }
semtela "$r/bin/lumivara" --help | head -1 | grep -qx 'Uso: lumivara \[PROGRAMA\] \[AJUDA\]' ||
  falha "lumivara --help"
[ "$(semtela "$r/bin/lumivara" --version)" = "lumivara $(campo Version)" ] || falha "lumivara --version"
set +e
QT_QPA_PLATFORM=offscreen "$r/bin/lumivara" notas.txt >/dev/null 2>"$tmp/uso.log"
rc=$?
set -e
[ "$rc" -eq 2 ] && grep -q '^lumivara: ' "$tmp/uso.log" || falha "lumivara notas.txt deveria sair com 2 (saiu $rc)"
for argumentos in "" "$r/share/lumivara/exemplos/menu.lum $r/share/lumivara/exemplos/menu.aju" \
                  "$tmp/nada.aju $tmp/p.lum"; do
  set +e
  # shellcheck disable=SC2086
  LUMIVARA_UNIDADE_C="$tmp/c" QT_QPA_PLATFORM=offscreen timeout 3 "$r/bin/lumivara" $argumentos >/dev/null 2>&1
  rc=$?
  set -e
  [ "$rc" -eq 124 ] || falha "lumivara do pacote não ficou aberto com '$argumentos' (saída $rc)"
done

[ "$falhas" -eq 0 ] || exit 1
echo "pacote ok: $(basename "$deb")${ddeb:+, $(basename "$ddeb")}"
