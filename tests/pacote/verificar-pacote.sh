#!/usr/bin/env bash
# Builds the Debian package from a finished build folder, twice, unpacks it
# into a scratch folder (never installs it) and checks what it holds: the two
# builds must be the same bytes, Debian's own checker and the desktop's
# validators must find nothing at all, and the unpacked programs must run
# (a cross build's under its emulator). A build without the workbench must
# hold the translator alone, without the desktop's files or Qt.
set -euo pipefail
#
# Usage: verificar-pacote.sh BUILD [EMULATOR...]   (a cross build's emulator)
build=$(cd "$1" && pwd)
shift
emulador=("$@")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# CPack's shared-library scan leaves folders in TMPDIR: they go with ours.
export TMPDIR="$tmp"
bancada=false
[ -x "$build/src/workbench/lumivara" ] && bancada=true

falhas=0
falha() { echo "FALHA: $*"; falhas=$((falhas + 1)); }

# Two builds a second apart, so that any date taken from the clock differs.
for vez in 1 2; do
  [ "$vez" = 1 ] || sleep 1.1
  env -u SOURCE_DATE_EPOCH cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out$vez" \
    >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; exit 1; }
done
deb=$(ls "$tmp"/out1/*.deb)
ddeb=$(ls "$tmp"/out1/*-dbgsym_*.ddeb 2>/dev/null || true)
for pacote in $deb $ddeb; do
  cmp -s "$pacote" "$tmp/out2/$(basename "$pacote")" ||
    falha "$(basename "$pacote") sai diferente a cada vez que é feito"
done
dpkg-deb -x "$deb" "$tmp/raiz"
r="$tmp/raiz/usr"

for ferramenta in lintian desktop-file-validate appstreamcli xmllint; do
  command -v "$ferramenta" >/dev/null || { echo "FALHA: falta $ferramenta (rode scripts/dependencias.sh)"; exit 1; }
done

metainfo=share/metainfo/br.lumivara.lumivara.metainfo.xml
icones=()
for lado in 16 22 24 32 48 64 128 256; do icones+=("share/icons/hicolor/${lado}x$lado/apps/lumivara.png"); done
daBancada=(bin/lumivara share/applications/lumivara.desktop "$metainfo"
           share/icons/hicolor/scalable/apps/lumivara.svg "${icones[@]}"
           share/mime/packages/lumivara.xml share/man/man1/lumivara.1.gz)
for f in bin/lumivara-compilar bin/lumivara-corrigir \
         share/man/man1/lumivara-compilar.1.gz share/man/man1/lumivara-corrigir.1.gz \
         share/doc/lumivara/ajuda-lumivara.txt \
         share/doc/lumivara/copyright share/doc/lumivara/changelog.gz \
         share/lumivara/exemplos/LEIAME.md \
         share/lumivara/exemplos/menu.lum share/lumivara/exemplos/menu.aju; do
  [ -s "$r/$f" ] || falha "falta $f"
done
for f in "${daBancada[@]}"; do
  if $bancada; then
    [ -s "$r/$f" ] || falha "falta $f"
  else
    [ ! -e "$r/$f" ] || falha "$f num pacote sem o ambiente gráfico"
  fi
done
[ -z "$(find "$tmp/raiz" -name '.git*')" ] || falha "arquivos do git no pacote: $(find "$tmp/raiz" -name '.git*')"
[ -n "$ddeb" ] || falha "falta o pacote lumivara-dbgsym"

campo() { dpkg-deb -f "$deb" "$1"; }
# The architecture is the programs' own, whatever machine packed them.
maquina=$(LC_ALL=C file -b "$r/bin/lumivara-compilar")
case "$maquina" in
  *x86-64*) esperada=amd64 ;;
  *aarch64*) esperada=arm64 ;;
  *) esperada="?($maquina)" ;;
esac
[ "$(campo Architecture)" = "$esperada" ] || falha "Architecture $(campo Architecture), programas $esperada"
case "$(basename "$deb")" in *_"$esperada".deb) ;; *) falha "o nome $(basename "$deb") não diz $esperada" ;; esac
# Depends names each library package once, under the name the target's
# system installs (never a cross toolchain's copy), with what the workbench
# loads without linking; without the workbench, nothing of Qt.
dependencias=$(campo Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort)
[ -z "$(uniq -d <<<"$dependencias")" ] || falha "Depends repete: $(uniq -d <<<"$dependencias" | tr '\n' ' ')"
# Each library the programs link, by the package that has it.
declare -A pacotedabiblioteca=(
  [libc.so.6]=libc6 [libm.so.6]=libc6 [ld-linux-x86-64.so.2]=libc6 [ld-linux-aarch64.so.1]=libc6
  [libstdc++.so.6]=libstdc++6 [libgcc_s.so.1]=libgcc-s1
  [libQt6Core.so.6]=libqt6core6 [libQt6Gui.so.6]=libqt6gui6 [libQt6Widgets.so.6]=libqt6widgets6
  [libxcb.so.1]=libxcb1
)
for programa in "$r"/bin/*; do
  for biblioteca in $(LC_ALL=C readelf -d "$programa" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    dep=${pacotedabiblioteca[$biblioteca]:-}
    if [ -z "$dep" ]; then
      falha "$(basename "$programa") usa $biblioteca, que este teste não conhece"
    else
      grep -qx "$dep" <<<"$dependencias" || falha "Depends sem $dep, de $biblioteca"
    fi
  done
done
! grep -q -- '-cross$' <<<"$dependencias" || falha "Depends com pacotes de compilação cruzada: $(campo Depends)"
if $bancada; then
  for dep in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 qt6-qpa-plugins fonts-liberation2 \
             qt6-translations-l10n; do
    grep -qx "$dep" <<<"$dependencias" || falha "Depends sem $dep"
  done
  [ "$(campo Recommends)" = 'dosbox, bubblewrap, xdg-utils' ] ||
    falha "Recommends deveria ser dosbox, bubblewrap, xdg-utils"
else
  ! grep -qi 'qt' <<<"$dependencias" || falha "sem o ambiente gráfico, Depends com o Qt: $(campo Depends)"
  [ "$(campo Recommends)" = 'dosbox, bubblewrap' ] || falha "Recommends deveria ser dosbox, bubblewrap"
fi
# On the machine that built it, each dependency is a package it has.
if [ "${#emulador[@]}" -eq 0 ]; then
  for dep in $dependencias; do
    dpkg-query -W "$dep" >/dev/null 2>&1 || falha "Depends: $dep não é um pacote desta máquina"
  done
fi

# The desktop's files.
if $bancada; then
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
  for lado in 16 22 24 32 48 64 128 256; do
    LC_ALL=C file -b "$r/share/icons/hicolor/${lado}x$lado/apps/lumivara.png" |
      grep -q "^PNG image data, $lado x $lado," || falha "ícone de $lado pixels errado"
  done
fi
for manual in lumivara-compilar lumivara-corrigir $($bancada && echo lumivara); do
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
if $bancada; then
  # The entry is meant to be listed under Programming and under Education,
  # where teachers look: the hint that says it may appear twice is no fault.
  desktop-file-validate "$d" >"$tmp/desktop.log" 2>&1 || falha "desktop-file-validate falhou"
  if grep -v 'contains more than one main category; application might appear more than once' \
       "$tmp/desktop.log" | grep -q .; then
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
fi

# The unpacked programs run: the translator translates, and the workbench
# answers --help and --version without a display, refuses a wrong argument,
# and with files (one of them missing) starts and idles.
printf 'MOSTRAR Ol\xe1\r\n' >"$tmp/p.lum"
saida=$(SOURCE_DATE_EPOCH=0 TZ=UTC LC_ALL=C ${emulador[@]+"${emulador[@]}"} "$r/bin/lumivara-compilar" \
        "$tmp/p.lum" | tr -d '\r')
echo "$saida" | grep -qx $' ECHO Ol\xe1' || falha "lumivara-compilar do pacote não traduz"
if $bancada; then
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
fi

[ "$falhas" -eq 0 ] || exit 1
echo "pacote ok: $(basename "$deb")${ddeb:+, $(basename "$ddeb")}"
