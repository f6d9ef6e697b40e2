#!/bin/sh
# Installs into a scratch prefix and uses the result as a user would: as
# `git msg`, with `git msg --help` showing the manual page.
set -eu
fail() { echo "FAIL: $*" >&2; exit 1; }
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/git-msg"
test -f "$prefix/share/man/man1/git-msg.1"
test -f "$prefix/share/bash-completion/completions/git-msg"
# The hook is a relative link to the program.
hook=$prefix/share/git-msg/hooks/prepare-commit-msg
[ "$(readlink "$hook")" = ../../../bin/git-msg ] || fail "hook link: $(readlink "$hook")"
[ "$hook" -ef "$prefix/bin/git-msg" ] || fail "the hook link does not reach the program"

export HOME=$scratch GIT_CONFIG_NOSYSTEM=1 TMPDIR=$scratch
export PATH="$prefix/bin:/usr/bin:/bin" MANPATH="$prefix/share/man:"
export MANPAGER=cat PAGER=cat MANWIDTH=80 LANG=C LC_ALL=C

# `git msg -h` is git running our program: the usage text, status 0.
usage=$(git msg -h 2>&1 >/dev/null) || fail "git msg -h exited $?"
case $usage in "Usage of "*"git-msg:"*) ;; *) fail "git msg -h printed: $usage" ;; esac

# `git msg --help` is git's help, which opens our manual page.
page=$(git msg --help 2>&1) || fail "git msg --help exited $?"
case $page in *"git-msg - ask for the parts of a commit message"*) ;;
  *) fail "git msg --help showed: $page" ;; esac

# And a commit made through `git msg`.
mkdir "$scratch/repo" && cd "$scratch/repo"
git init -q . && git config user.name T && git config user.email t@example.org
echo x > f && git add f
printf '3\nreadme\nsay hello\n\n\n\n' | git msg >/dev/null || fail "git msg exited $?"
[ "$(git log -1 --format=%s)" = "docs(readme): say hello" ] || fail "wrong subject"
# The hook, installed in a repository as README says, lets a commit that
# brings its message through untouched.
mkdir -p "$(git rev-parse --git-path hooks)"
ln -s "$hook" "$(git rev-parse --git-path hooks)/"
echo y >> f && git add f
git commit -q -m 'by hand' || fail "git commit with the hook exited $?"
[ "$(git log -1 --format=%s)" = "by hand" ] || fail "the hook changed a -m message"
echo "install test passed"
