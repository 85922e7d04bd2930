#!/usr/bin/env bash
# Proves the README's Quick start on a brand-new machine: builds (or takes from the cache) a
# minimal Debian 12 root, copies a clean export of the checkout into it, and runs the two
# Quick start lines verbatim inside it, as root, in a private mount namespace so that nothing
# stays mounted. The base system is cached as a tarball outside the repository, and so are the
# packages its apt downloads; both are made again where they are missing.
# usage: .ci/fresh-machine.sh   (as root; needs debootstrap, unshare, chroot)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${CELLPACK_CI_CACHE:-/var/cache/cellpack-ci}
base=$cache/bookworm-minbase.tar.gz

# The Quick start block's two command lines, exactly as README.md gives them.
mapfile -t quick_start < <(awk '/^#+ .*[Qq]uick ?start/{q=1; next}
  q&&/^```/{if(b){exit} b=1; next} q&&b&&NF' "$repo/README.md")
((${#quick_start[@]} == 2)) || { echo "README's Quick start does not hold two lines" >&2; exit 1; }

# The package mirror this machine's apt already uses, read at run time.
mirror=$(awk '/^URIs:/ {print $2; exit} /^deb / && $0 !~ /security/ {print $2; exit}' \
  /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true)
[[ -n $mirror ]] || { echo "no Debian mirror in the apt sources" >&2; exit 1; }

work=$(mktemp -d /var/tmp/cellpack-fresh.XXXXXX)
root=$work/root
# The packages that earlier runs on this machine downloaded: the root's apt takes them rather
# than download them again (it checks each against the archive's hashes, as it checks a
# download), and this run's downloads join them at the end. A new CI machine has none; the
# run then downloads them all, as a new machine does.
debs=$cache/apt-archives
keep_debs() {  # each through a file of its own: another run may be reading the cache
  local deb
  for deb in "$root"/var/cache/apt/archives/*.deb; do
    [[ -f $deb && ! -e $debs/${deb##*/} ]] || continue
    cp "$deb" "$debs/.${deb##*/}.$$" && mv "$debs/.${deb##*/}.$$" "$debs/${deb##*/}"
  done
}
trap 'keep_debs 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$root" "$cache"
if [[ ! -f $base ]]; then
  echo "== debootstrap: a minimal Debian 12 root (cached in $cache)"
  debootstrap --variant=minbase --include=git,ca-certificates bookworm "$root" "$mirror" \
    >"$work/debootstrap.log" 2>&1 || { tail -n 20 "$work/debootstrap.log"; exit 1; }
  # A partial file of its own: two runs on one machine may make the cache at the same time.
  tar -C "$root" -czf "$base.$$.partial" . && mv "$base.$$.partial" "$base"
else
  echo "== the minimal Debian 12 root from the cache ($base)"
  tar -C "$root" -xzf "$base"
fi
echo "-- $SECONDS s"

# Network and package sources as this machine has them; nothing else of the host.
cp /etc/resolv.conf "$root/etc/resolv.conf"
rm -f "$root/etc/apt/sources.list"
cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" 2>/dev/null || true
[[ ! -f /etc/apt/sources.list ]] || cp /etc/apt/sources.list "$root/etc/apt/"
# But not a container's docker-clean, which deletes each package once installed: a Debian
# machine keeps them, and the cache below takes them.
for conf in /etc/apt/apt.conf.d/*; do
  [[ $(basename "$conf") == docker-clean ]] || cp -n "$conf" "$root/etc/apt/apt.conf.d/" 2>/dev/null || true
done
mkdir -p "$debs"
find "$debs" -maxdepth 1 -name '*.deb' -exec cp -n -t "$root/var/cache/apt/archives/" {} +

mkdir -p "$root/home/user/cellpack"
git -C "$repo" archive --format=tar HEAD | tar -C "$root/home/user/cellpack" -x

# Every check must run there: a skip would hide a missing install step. The shell gets no
# LANG, as the root shell of a new machine has none.
script=$(printf 'set -e\ncd /home/user/cellpack\n')
for line in "${quick_start[@]}"; do
  script+=$(printf '\nprintf "+ %%s\\n" %q\nSECONDS=0\n%s\necho "-- $SECONDS s"\n' "$line" "$line")
done
unshare -m bash -c '
  set -e
  mount --make-rprivate /
  mount -t proc proc "$1/proc"
  mount --rbind /dev "$1/dev"
  exec chroot "$1" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    CELLPACK_REQUIRE_BASIC=1 CELLPACK_REQUIRE_MANDOC=1 CELLPACK_REQUIRE_ANSILOVE=1 bash -c "$2"
' fresh "$root" "$script"
