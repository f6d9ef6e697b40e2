#!/usr/bin/env bash
# Proves README.md's two commands on a bare Debian SUITE (bookworm, trixie):
# a minimal tree made by mmdebstrap from this machine's own apt sources
# (cached in CACHE as SUITE.tar), a clean clone of this checkout copied in,
# then, inside it, exactly the README's install command, `git msg -author`,
# and the README's test command. EXTRA_CMAKE is added to the test command's
# configure step (e.g. -DGIT_MSG_WERROR=ON).
# Usage: .ci/fresh-debian.sh SUITE CACHE
set -euo pipefail
suite=$1 cache=$2
root=$(cd "$(dirname "$0")/.." && pwd)

# The mirror this machine's apt uses (deb822 or one-line form), for the
# other suite too.
mirror=$(cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null |
  sed -n -E 's,^(URIs:|deb) +(https?://[^ ]*/debian)/?( .*)?$,\2,p' | head -n 1) || true
mirror=${mirror:-http://deb.debian.org/debian}
mkdir -p "$cache"
if [ ! -s "$cache/$suite.tar" ]; then
  mmdebstrap --quiet --variant=apt --format=tar "$suite" "$cache/$suite.tar.part" "$mirror"
  mv "$cache/$suite.tar.part" "$cache/$suite.tar"
fi

tree=$(mktemp -d)
cleanup() {
  umount "$tree/dev/pts" "$tree/proc" 2>/dev/null || true
  rm -rf --one-file-system "$tree"
}
trap cleanup EXIT
tar -C "$tree" -xf "$cache/$suite.tar"
cp /etc/resolv.conf "$tree/etc/resolv.conf"
mount -t proc proc "$tree/proc"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$tree/dev/pts"
ln -sf pts/ptmx "$tree/dev/ptmx"
git clone -q "$root" "$tree/src/git-msg"

readme_command() {  # the README's line that runs `sh install-deps.sh $1`
  grep -E "^sh install-deps.sh${1:+ $1} &&" "$root/README.md" | head -n 1
}
install=$(readme_command "")
test=$(readme_command test)
[ -n "$install" ] && [ -n "$test" ] || { echo "README commands not found"; exit 1; }
test=${test/-DBUILD_TESTING=ON/-DBUILD_TESTING=ON ${EXTRA_CMAKE:-}}

chroot "$tree" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  TERM=dumb LANG=C.UTF-8 /bin/sh -euc "
    cd /src/git-msg
    echo '--- install: $install'
    ( $install ) >/tmp/install.log 2>&1 || { tail -n 40 /tmp/install.log; exit 1; }
    git msg -author
    rm -rf build
    echo '--- test: $test'
    $test
  "
