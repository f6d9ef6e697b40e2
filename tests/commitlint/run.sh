#!/bin/sh
# Compares git-msg's commit-msg check with commitlint's conventional preset
# on corpus.txt (see compare.mjs), with the Node.js and npm on this machine;
# where there are none, says so and does nothing. Never part of the
# program's run time.
#
# Usage: run.sh CHECK README, CHECK being the program started as
# commit-msg (a link of that name).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
check=$(absolute "$1") readme=$(absolute "$2")
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "commitlint comparison skipped: no node and npm on this machine"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
npm install --no-audit --no-fund --silent --no-save \
  @commitlint/lint@20.5.3 @commitlint/load@20.5.3 \
  @commitlint/config-conventional@20.5.3 >/dev/null
node "$here/compare.mjs" "$check" "$here/corpus.txt" "$readme"
