#!/bin/bash
# The completion offers the options, for `git msg` (through git's own
# completion) and for `git-msg`.

script=$1
git_completion=/usr/share/bash-completion/completions/git
fail() { echo "FAIL: $*" >&2; exit 1; }

complete_line() {  # prints the candidates for the words given
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  if [ "$1" = git ]; then __git_wrap__git_main; else _git_msg_standalone; fi
  printf '%s\n' "${COMPREPLY[@]}" | sed 's/ $//' | sort | tr '\n' ' '
}

source "$script"
[ "$(complete_line git-msg -a)" = "-amend -author " ] ||
  fail "git-msg -a: $(complete_line git-msg -a)"
[ "$(complete_line git-msg --)" = "--amend --author --help " ] ||
  fail "git-msg --: $(complete_line git-msg --)"

if [ -f "$git_completion" ]; then
  source "$git_completion"
  source "$script"
  [ "$(complete_line git msg -a)" = "-amend -author " ] ||
    fail "git msg -a: $(complete_line git msg -a)"
fi
echo "completion test passed"
