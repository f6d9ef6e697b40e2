#!/bin/sh
# The manual page renders without a single groff warning.
set -eu
warnings=$(groff -man -Tutf8 -ww "$1" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }
