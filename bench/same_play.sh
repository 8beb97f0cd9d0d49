#!/usr/bin/env bash
# The check that a speed change changed nothing the game does or draws: runs
# two builds of the host side by side and compares, byte for byte, every
# picture of `play --bot --levels 1-3` and every line of the bot's whole
# campaign (each try, then levels, tries, purse and simulated seconds; the
# wall-time figures are left out).
#   bench/same_play.sh OLD_BUILD_DIR NEW_BUILD_DIR     e.g. ../old/build/release build/release
# Exit status 0 when both agree, 1 otherwise.
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: bench/same_play.sh OLD_BUILD_DIR NEW_BUILD_DIR" >&2
  exit 2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kvt-same-play-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
for side in old new; do
  dir=$1
  [ "$side" = new ] && dir=$2
  host="$dir/host/kelvatrope"
  if [ ! -x "$host" ]; then
    echo "same_play: no host at $host" >&2
    exit 2
  fi
  "$host" play --bot --levels 1-3 --out "$work/$side-pics" --data "$work/$side-data3" >"$work/$side-3.txt" 2>&1
  "$host" play --bot --no-pictures --out "$work/$side-out" --data "$work/$side-data" >"$work/$side-50.txt" 2>&1
  for f in 3 50; do grep '^bot' "$work/$side-$f.txt" | sed 's/, wall .*//' >"$work/$side-$f.bot"; done
done
if diff -r -q "$work/old-pics" "$work/new-pics"; then
  echo "pictures of levels 1-3: identical ($(ls "$work/new-pics" | wc -l) files)"
else
  status=1
fi
for f in 3 50; do
  if diff "$work/old-$f.bot" "$work/new-$f.bot"; then
    echo "bot lines ($f): identical ($(wc -l <"$work/new-$f.bot") lines; $(tail -n 1 "$work/new-$f.bot"))"
  else
    status=1
  fi
done
exit $status
