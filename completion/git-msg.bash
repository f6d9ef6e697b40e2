# bash completion for git-msg: the options of `git msg` and `git-msg`.
# Installed as completions/git-msg, where bash-completion (and git's own
# completion, for `git msg`) looks for it.

# (Two hyphens work as one, but -S is written with one, as git writes it.)
_git_msg_words="-amend -S -author -help --amend --author --help"

# Called by git's completion for `git msg ...`.
_git_msg ()
{
	case "$cur" in
	-*) __gitcomp "$_git_msg_words" ;;
	esac
}

# For `git-msg ...` typed directly.
_git_msg_standalone ()
{
	local cur=${COMP_WORDS[COMP_CWORD]}
	case "$cur" in
	-*) COMPREPLY=($(compgen -W "$_git_msg_words" -- "$cur")) ;;
	*) COMPREPLY=() ;;
	esac
}
complete -F _git_msg_standalone git-msg
