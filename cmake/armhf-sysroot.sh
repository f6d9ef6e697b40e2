#!/bin/sh
# Usage: cmake/armhf-sysroot.sh DIR
# Fills DIR with Debian's 32-bit ARMv7 (armhf) libedit and the libraries it
# needs, unpacked rather than installed, plus links to the cross toolchain's
# C library. Installing libedit-dev:armhf would put a second armhf C library
# into /lib, and programs under qemu-user would then mix the two. DIR serves
# as GIT_MSG_ARM_SYSROOT for the cross build and as qemu-arm's -L prefix.
#
# It changes the machine in one way: it adds armhf to dpkg's foreign
# architectures (dpkg --add-architecture armhf) and updates apt's lists, so
# that apt can download the armhf packages. Nothing armhf is installed.
set -eu
dir=$(mkdir -p "$1" && cd "$1" && pwd)
debs=$(mktemp -d)
trap 'rm -rf "$debs"' EXIT
# apt downloads as its own user where it can
if id _apt >/dev/null 2>&1; then chown _apt "$debs"; fi

if ! dpkg --print-foreign-architectures | grep -qx armhf; then
  dpkg --add-architecture armhf
  apt-get update -qq
fi
(cd "$debs" && apt-get download -qq \
  libedit-dev:armhf libedit2:armhf libbsd0:armhf libmd0:armhf libtinfo6:armhf)
for deb in "$debs"/*.deb; do dpkg -x "$deb" "$dir"; done

mkdir -p "$dir/lib"
for lib in /usr/arm-linux-gnueabihf/lib/*; do
  ln -sf "$lib" "$dir/lib/"
done
