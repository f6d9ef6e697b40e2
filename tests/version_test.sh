#!/bin/sh
# The version is written once, in CMakeLists.txt's project(); the manual page
# is made from it, and the Debian changelog's newest entry must say the same.
# Usage: version_test.sh <version> <source dir> <built manual page>
set -eu
version=$1 source=$2 page=$3
newest=$(sed -n '1s/^git-msg (\([^)]*\)).*/\1/p' "$source/debian/changelog")
upstream=${newest%-*}
if [ "$upstream" != "$version" ]; then
  echo "debian/changelog's newest entry is $newest, CMakeLists.txt says $version" >&2
  exit 1
fi
grep -q "^\.TH .*\"git-msg $version\"" "$page" || {
  echo "$page does not carry version $version" >&2; exit 1; }
