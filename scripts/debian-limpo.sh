#!/usr/bin/env bash
# Runs `make test` on a plain Debian 12, as a new contributor's machine would:
# a minimal bookworm tree made by debootstrap from Debian's packages, where
# only `make` is installed (the README's first line), the project cloned from
# this repository's last commit, and then the README's command. Whatever the
# project needs must come from its own scripts, not from this machine.
#
# Usage: scripts/debian-limpo.sh [JOBS]   (as root)
# The base tree and the downloaded packages are kept in LUMIVARA_DEBIAN_CACHE
# (outside the repository), so that later runs need not download them again;
# every run starts from a fresh copy of the base, and the last run's tree
# stays in $LUMIVARA_DEBIAN_CACHE/arvore for a look after a failure.
set -euo pipefail

# The whole script is read before it runs: a run takes a quarter of an hour,
# and bash would otherwise read an edited copy from where it was.
principal() {
  repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
  cache=${LUMIVARA_DEBIAN_CACHE:-/var/cache/lumivara/debian-limpo}
  espelho=${DEBIAN_ESPELHO:-http://deb.debian.org/debian}
  jobs=${1:-$(nproc)}

  if [ "$(id -u)" -ne 0 ]; then
    echo "debian-limpo: precisa rodar como root (debootstrap e mount)" >&2
    exit 1
  fi
  command -v debootstrap >/dev/null || {
    echo "Instalando: debootstrap"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
  }

  inicio=$(date +%s)
  mkdir -p "$cache/apt-arquivos"
  base=$cache/base
  if [ ! -e "$base/.completa" ]; then
    echo "== debootstrap --variant=minbase bookworm ($base)"
    rm -rf --one-file-system "$base.nova"
    debootstrap --variant=minbase bookworm "$base.nova" "$espelho"
    touch "$base.nova/.completa"
    rm -rf --one-file-system "$base"
    mv "$base.nova" "$base"
  fi

  arvore=$cache/arvore
  echo "== Árvore nova em $arvore, clone de $(git -C "$repo" rev-parse --short HEAD)"
  rm -rf --one-file-system "$arvore"
  cp -a "$base" "$arvore"
  rm -f "$arvore/.completa"
  # Outside /root, whose mode 0700 would keep the tests that run a program as
  # another user (runuser -u nobody) from reaching the build.
  git clone -q --no-hardlinks "$repo" "$arvore/usr/local/src/lumivara"
  git -C "$arvore/usr/local/src/lumivara" checkout -q --detach "$(git -C "$repo" rev-parse HEAD)"
  # The network's own settings carry over, as they would to a new machine on
  # it: the name server, a proxy, and the certificates of a proxy that
  # intercepts TLS, which Node reads from NODE_EXTRA_CA_CERTS.
  cp /etc/resolv.conf "$arvore/etc/resolv.conf"
  rede=()
  for v in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
    [ -n "${!v:-}" ] && rede+=("$v=${!v}")
  done
  if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
    cp "$NODE_EXTRA_CA_CERTS" "$arvore/etc/certificados-da-rede.pem"
    rede+=(NODE_EXTRA_CA_CERTS=/etc/certificados-da-rede.pem)
  fi

  # What runs inside: the README's first line, then its command.
  cat >"$arvore/root/novo-contribuidor.sh" <<EOF
set -e
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq make
cd /usr/local/src/lumivara
make test JOBS=$jobs
EOF

  # A mount and process namespace of its own: the mounts disappear and every
  # process left behind (a display server, a browser) ends with the run. The
  # tree becomes the namespace's root by pivot_root, not chroot: the kernel
  # refuses new user namespaces to a chrooted process, and bwrap, which
  # confines DOSBox, makes them as on any machine.
  status=0
  unshare --mount --pid --fork --propagation private bash -c '
    set -e
    a=$1 arquivos=$2
    shift 2
    mount --bind "$a" "$a"
    mount -t proc proc "$a/proc"
    mount --rbind /sys "$a/sys"
    mount --rbind /dev "$a/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$a/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$a/tmp"
    mount --bind "$arquivos" "$a/var/cache/apt/archives"
    cd "$a"
    mkdir -p .raiz-de-fora
    pivot_root . .raiz-de-fora
    cd /
    umount -l /.raiz-de-fora
    exec /usr/bin/env -i HOME=/root TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@" \
      bash /root/novo-contribuidor.sh
  ' debian-limpo "$arvore" "$cache/apt-arquivos" ${rede[@]+"${rede[@]}"} || status=$?

  duracao=$(( $(date +%s) - inicio ))
  printf 'debian-limpo: %s em %dmin%02ds\n' \
    "$([ $status -eq 0 ] && echo passou || echo "falhou ($status)")" $((duracao / 60)) $((duracao % 60))
  exit $status
}

principal "$@"
