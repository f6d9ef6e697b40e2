#!/bin/sh
# Installs what building git-msg needs and a bare Debian machine lacks: the
# compiler, cmake and make, and git, which the program runs. With "test",
# also what the tests use: GoogleTest, ssh-keygen (a throwaway signing key),
# man and groff (the manual page), bash-completion, tmux and python3-pyte
# (terminal emulators whose screens the tests read: one that rewraps its rows
# on a resize, one that keeps them), zsh (a shell the printed commands are
# pasted into), util-linux's unshare (a read-only or full repository in a
# private mount namespace), tig and pre-commit (clients that run the hook),
# GnuPG with pinentry-curses (a passphrase asked at the terminal), and the
# servers a push gate is tried behind (openssh-server with gitolite3,
# lighttpd; the tests start them on loopback ports themselves). Does nothing where they are already
# there, or where dpkg is not (NetBSD).
set -eu
need="g++ cmake make git"
[ "${1:-}" = test ] &&
  need="$need libgtest-dev openssh-client man-db groff-base bash-completion"
[ "${1:-}" = test ] && need="$need tmux python3-pyte gnupg pinentry-curses"
[ "${1:-}" = test ] && need="$need zsh util-linux tig pre-commit"
[ "${1:-}" = test ] && need="$need openssh-server gitolite3 lighttpd"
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
