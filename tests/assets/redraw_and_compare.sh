#!/usr/bin/env bash
# Draws the pictures afresh into a scratch folder and checks that every
# committed output is byte for byte what the drawing script makes now.
set -euo pipefail
assets=$1
scratch=$2
rm -rf "$scratch"
/usr/bin/python3 "$assets/draw_pictures.py" "$scratch"
status=0
while IFS= read -r file; do
  if ! cmp -s "$scratch/$file" "$assets/$file"; then
    echo "differs from a fresh drawing: assets/$file"
    status=1
  fi
done < <(cd "$scratch" && find . -type f -printf '%P\n' | sort)
count=$(cd "$scratch" && find . -type f | wc -l)
echo "compared $count files"
[[ $count -eq 18 ]] || { echo "expected 18 drawn files"; status=1; }
exit $status
