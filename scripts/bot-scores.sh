#!/usr/bin/env bash
# The autoplay bot's scores: scripts/bot-scores.sh [MATCHES] [SCENE]
# Plays seeded headless runs (seed 1, 2, ...) of $BOT_SECONDS (240) game
# seconds each with --bot, $JOBS (2) at a time, until MATCHES (100) matches of
# SCENE (Gameplay-Single) have ended; prints each score and the median.
# Uses $LANEHOP (default: the release build, else the debug build).
set -euo pipefail
cd "$(dirname "$0")/.."
matches=${1:-100}
scene=${2:-Gameplay-Single}
seconds=${BOT_SECONDS:-240}
jobs=${JOBS:-2}
lanehop=${LANEHOP:-}
if [ -z "$lanehop" ]; then
  for b in build/release/app/lanehop build/debug/app/lanehop; do [ -x "$b" ] && { lanehop=$b; break; }; done
fi
[ -x "${lanehop:-}" ] || { echo "no lanehop program built (set LANEHOP)" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
home=$out/home
mkdir -p "$home"
seed=1
found=0
while [ "$found" -lt "$matches" ]; do
  for s in $(seq "$seed" $((seed + jobs - 1))); do
    HOME=$home LANEHOP_DATA_DIR=$out/data-$s XDG_STATE_HOME=$out/state-$s \
      "$lanehop" --headless --scene "$scene" --bot --seed "$s" --seconds "$seconds" >"$out/$s.log" 2>&1 &
  done
  wait
  for s in $(seq "$seed" $((seed + jobs - 1))); do
    grep -ao "Match over in $scene: .* [0-9]*$" "$out/$s.log" | awk '{print $NF}' >>"$out/scores" || true
  done
  seed=$((seed + jobs))
  found=$(wc -l <"$out/scores")
done
head -n "$matches" "$out/scores" >"$out/first"
echo "scores of $matches matches ($scene, seeds 1-$((seed - 1)), $seconds s each): $(tr '\n' ' ' <"$out/first")"
sort -n "$out/first" | awk '{a[NR] = $1} END {m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; print "median", m, "min", a[1], "max", a[NR]}'
