#!/usr/bin/env bash
# Builds the Debian package from a finished build folder, unpacks it into a
# scratch folder (never installs it) and checks what it holds.
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/out/*.deb)
dpkg-deb -x "$deb" "$tmp/raiz"
r="$tmp/raiz/usr"

falhas=0
falha() { echo "FALHA: $*"; falhas=$((falhas + 1)); }

for f in bin/lumivara-compilar bin/lumivara \
         share/applications/lumivara.desktop \
         share/icons/hicolor/scalable/apps/lumivara.svg \
         share/mime/packages/lumivara.xml \
         share/man/man1/lumivara-compilar.1.gz \
         share/doc/lumivara/ajuda-lumivara.txt; do
  [ -s "$r/$f" ] || falha "falta $f"
done

campo() { dpkg-deb -f "$deb" "$1"; }
for dep in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2 qt6-translations-l10n; do
  campo Depends | grep -q "$dep" || falha "Depends sem $dep"
done
campo Recommends | grep -qx 'dosbox' || falha "Recommends deveria ser dosbox"

d="$r/share/applications/lumivara.desktop"
grep -qx 'Exec=lumivara' "$d" || grep -q '^Exec=lumivara ' "$d" || falha "desktop sem Exec"
grep -q '^Name=.*Lumivara' "$d" || falha "desktop sem Name"
grep -q '^Comment=' "$d" || falha "desktop sem Comment"
xmllint --noout "$r/share/mime/packages/lumivara.xml" "$r/share/icons/hicolor/scalable/apps/lumivara.svg"
for glob in '\*.lum' '\*.clu' '\*.aju'; do
  grep -q "pattern=\"$glob\"" "$r/share/mime/packages/lumivara.xml" || falha "MIME sem $glob"
done
zcat "$r/share/man/man1/lumivara-compilar.1.gz" | grep -q '^\.TH LUMIVARA-COMPILAR 1' || falha "manual ilegível"

# The unpacked programs run: the translator translates, the workbench starts and idles.
printf 'MOSTRAR Ol\xe1\r\n' >"$tmp/p.lum"
saida=$(SOURCE_DATE_EPOCH=0 TZ=UTC LC_ALL=C "$r/bin/lumivara-compilar" "$tmp/p.lum" | tr -d '\r')
echo "$saida" | grep -qx $' ECHO Ol\xe1' || falha "lumivara-compilar do pacote não traduz"
set +e
LUMIVARA_UNIDADE_C="$tmp/c" QT_QPA_PLATFORM=offscreen timeout 3 "$r/bin/lumivara" >/dev/null 2>&1
rc=$?
set -e
[ "$rc" -eq 124 ] || falha "lumivara do pacote não ficou aberto (saída $rc)"

[ "$falhas" -eq 0 ] || exit 1
echo "pacote ok: $(basename "$deb")"
