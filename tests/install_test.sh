#!/bin/sh
# Installs into scratch prefixes and uses the result as a user would: as
# `git msg`, with `git msg --help` showing the manual page; the hook linked
# into a repository by README's lines after a ~/.local install, as an
# ordinary user, and a commit made through it at a terminal; then README's
# uninstall lines, which leave nothing behind.
#
# The installs name a component, so that cmake writes their list of files
# to install_manifest_Unspecified.txt: build/install_manifest.txt stays the
# one the person's own install wrote, for their uninstall.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -eu
fail() { echo "FAIL: $*" >&2; exit 1; }
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
manifest=$build/install_manifest_Unspecified.txt
readme=$source/README.md

install_into() {
  cmake --install "$build" --prefix "$1" --component Unspecified >/dev/null
}

user_manifest=$(cat "$build/install_manifest.txt" 2>/dev/null || echo none)
install_into "$prefix"
cp "$manifest" "$scratch/listed"
test -x "$prefix/bin/git-msg"
test -f "$prefix/share/man/man1/git-msg.1"
test -f "$prefix/share/bash-completion/completions/git-msg"
# The hooks are relative links to the program, and the list of installed
# files names them.
for hook in hooks/commit-msg hooks/prepare-commit-msg hooks/pre-push \
    server-hooks/pre-receive server-hooks/update; do
  hook=$prefix/share/git-msg/$hook
  [ "$(readlink "$hook")" = ../../../bin/git-msg ] || fail "hook link: $(readlink "$hook")"
  [ "$hook" -ef "$prefix/bin/git-msg" ] || fail "the hook link does not reach the program"
  grep -qx "$hook" "$scratch/listed" || fail "the hook's link is not in $manifest"
done
hook=$prefix/share/git-msg/hooks/prepare-commit-msg

# The completion of an install into a prefix bash-completion does not look
# in, found with README's XDG_DATA_DIRS line, for `git-msg` and `git msg`.
loader=/usr/share/bash-completion/bash_completion
if [ -f "$loader" ] && command -v bash >/dev/null; then
  xdg=$(sed -n 's|^export XDG_DATA_DIRS="<prefix>/share:\(.*\)"$|\1|p' "$readme")
  [ -n "$xdg" ] || fail "README has no XDG_DATA_DIRS line"
  found=$(env -i HOME="$scratch" PATH="$prefix/bin:/usr/bin:/bin" bash --norc -c '
    eval "export XDG_DATA_DIRS=\"$1/share:$2\""
    source "$3"
    _completion_loader git-msg
    complete -p git-msg
    COMP_WORDS=(git msg -a); COMP_CWORD=2; COMP_LINE="git msg -a"
    COMP_POINT=${#COMP_LINE}; COMPREPLY=()
    _completion_loader git; __git_wrap__git_main
    echo "git msg: ${COMPREPLY[*]}"' sh "$prefix" "$xdg" "$loader" 2>&1)
  case $found in *"_git_msg_standalone git-msg"*"git msg: -amend"*) ;;
    *) fail "the completion was not found under $prefix: $found" ;; esac
fi
[ "$(cat "$build/install_manifest.txt" 2>/dev/null || echo none)" = "$user_manifest" ] ||
  fail "the test's install wrote over build/install_manifest.txt"

(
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
# The hook, linked in as README says, lets a commit that brings its message
# through untouched.
mkdir -p "$(git rev-parse --git-path hooks)"
ln -s "$hook" "$(git rev-parse --git-path hooks)/"
echo y >> f && git add f
git commit -q -m 'by hand' || fail "git commit with the hook exited $?"
[ "$(git log -1 --format=%s)" = "by hand" ] || fail "the hook changed a -m message"
)

# README's lines that link the hooks into a repository (the questions,
# the check, the push's check).
link_lines=$(sed -n '/^hooks=\$(cd /,/^ln -s /p' "$readme")
[ "$(printf '%s\n' "$link_lines" | wc -l)" = 9 ] || fail "README's hook lines: $link_lines"

# A home install by an ordinary user (nobody, when this runs as root; the
# install itself is done here, since that user may not reach the build
# tree), then README's lines and a commit through the hook, at a terminal.
home=$scratch/home
mkdir "$home"
install_into "$home/.local"
cat > "$scratch/as_user.sh" <<EOF
set -eu
export HOME='$home' GIT_CONFIG_NOSYSTEM=1 TMPDIR='$home' LANG=C.UTF-8
export PATH="\$HOME/.local/bin:/usr/bin:/bin" TERM=xterm GIT_EDITOR=true
cd "\$HOME" && git init -q repo && cd repo
git config user.name T && git config user.email t@example.org
echo x > f && git add f
$link_lines
[ -L .git/hooks/prepare-commit-msg ] && [ -x .git/hooks/prepare-commit-msg ]
[ -L .git/hooks/commit-msg ] && [ -x .git/hooks/commit-msg ]
[ -L .git/hooks/pre-push ] && [ -x .git/hooks/pre-push ]
printf '1\rhome\rthrough the hook\r\r\r\r' |
  script -qec 'git commit -q' /dev/null >/dev/null
git log -1 --format=%s
EOF
run_as_user=sh
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$scratch"
  chown -R nobody "$home"
  run_as_user="setpriv --reuid=nobody --regid=$(id -g nobody) --clear-groups sh"
fi
subject=$($run_as_user "$scratch/as_user.sh") || fail "the hook's commit as a user failed"
[ "$subject" = "feat(home): through the hook" ] || fail "committed through the hook: $subject"

# README's uninstall lines, on the list of this test's first install.
uninstall=$(sed -n '/^xargs rm -f < build\/install_manifest.txt$/,/rmdir/p' "$readme")
[ "$(printf '%s\n' "$uninstall" | wc -l)" = 2 ] || fail "README's uninstall lines: $uninstall"
(cd "$scratch" && mkdir build && cp listed build/install_manifest.txt && eval "$uninstall")
left=$(find "$prefix" ! -type d; find "$prefix/share" -depth -type d -name 'git-msg*')
[ -z "$left" ] || fail "left behind after the uninstall: $left"
echo "install test passed"
