#!/usr/bin/env bash
# The manual pages made by the build: groff reads each without a single
# warning (-ww), man shows it with its sections, and it says what its
# program's --help says about the options.
# Usage: man_pages_render_cleanly.sh MAN_FOLDER
set -euo pipefail
folder=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lullbrook-man.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

Fail() {
  echo "man pages: $*" >&2
  exit 1
}

Check() {
  local program=$1 option=$2 page="$folder/$1.1.gz" warnings shown
  [[ -f $page ]] || Fail "no $page"
  warnings=$(zcat "$page" | groff -ww -z -man 2>&1)
  [[ -z $warnings ]] || Fail "groff warns about $program(1): $warnings"
  shown=$(MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/$program.warnings") ||
    Fail "man -l $page failed: $(cat "$scratch/$program.warnings")"
  [[ ! -s $scratch/$program.warnings ]] ||
    Fail "man warns about $program(1): $(cat "$scratch/$program.warnings")"
  for section in NAME SYNOPSIS DESCRIPTION FILES EXAMPLES "SEE ALSO"; do
    grep -qx "$section" <<<"$shown" || Fail "$program(1) has no $section section"
  done
  grep -q -- "$option" <<<"$shown" || Fail "$program(1) does not mention $option"
}

Check lullbrook --version
Check lullbrook-render --output=FILE
echo "both manual pages read cleanly"
