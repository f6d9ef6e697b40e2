#!/bin/sh
# Installs what building git-msg needs and a fresh Debian machine lacks:
# libedit's headers and pkg-config (and, with "test", GoogleTest, git and
# ssh-keygen). Does nothing where they are already there, or where apt-get is
# not (NetBSD has editline in its base system).
set -eu
need="libedit-dev pkg-config cmake g++"
[ "${1:-}" = test ] && need="$need libgtest-dev git openssh-client"
command -v dpkg-query >/dev/null 2>&1 || exit 0
missing=
for pkg in $need; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" ||
    missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0
sudo=
[ "$(id -u)" -ne 0 ] && sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
