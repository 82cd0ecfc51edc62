#!/usr/bin/env bash
# The same seeded headless runs give the same state hash in every build: debug,
# release and the sanitizer build differ in optimisation and instrumentation,
# never in what the game computes (a replay recorded on one plays on another).
#
# usage: scripts/same-hash.sh [--with-release] [BUILD_DIR...]
#   BUILD_DIRs default to every build/<preset> holding app/lanehop; at least two
#   are needed. --with-release first builds the release preset's lanehop.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--with-release" ]; then
  shift
  cmake --preset release >/dev/null
  cmake --build --preset release --target lanehop -j "${LANEHOP_JOBS:-$(nproc)}" >/dev/null
fi
builds=("$@")
if [ ${#builds[@]} -eq 0 ]; then
  for dir in build/*/; do [ -x "$dir/app/lanehop" ] && builds+=("${dir%/}"); done
fi
if [ ${#builds[@]} -lt 2 ]; then
  echo "same-hash: needs two builds of lanehop, found: ${builds[*]:-none}; skipped"
  exit 0
fi

# Each build is brought up to date first: a stale binary differs for good reason.
for b in "${builds[@]}"; do cmake --build "$b" --target lanehop -j "${LANEHOP_JOBS:-$(nproc)}" >/dev/null; done

# Runs that move the characters: hops, turns and a match's end on its own clock.
runs=(
  "--scene Playground --seed 11 --frames 240 --press W@0.5 --press D@0.9 --press W@1.3"
  "--scene Gameplay-Single --seed 7 --seconds 12 --press W@0.5 --press W@0.9 --press A@1.3 --press W@1.7 --press D@2.2"
  "--scene Gameplay-Multi --seed 3 --seconds 12 --press W@0.4 --press Up Arrow@0.6 --press D@1.0 --press Left Arrow@1.2"
)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failed=0
for run in "${runs[@]}"; do
  # "Up Arrow@0.6" holds a space: split on " --", keep each option's words.
  read -r -a words <<<"$run"
  args=() cur=""
  for w in "${words[@]}"; do
    if [[ $w == --* ]]; then [ -n "$cur" ] && args+=("$cur"); args+=("$w"); cur=""; else cur="${cur:+$cur }$w"; fi
  done
  [ -n "$cur" ] && args+=("$cur")
  first=""
  for b in "${builds[@]}"; do
    rm -rf "${data:?}"/*
    out=$(ASAN_OPTIONS=detect_leaks=0 LANEHOP_DATA_DIR="$data" XDG_STATE_HOME="$data/state" \
      "$b/app/lanehop" --headless --print-hash "${args[@]}" 2>/dev/null | sed -n "s/^state hash //p" || true)
    echo "$(basename "$b"): ${out:-no hash}  ($run)"
    if [ -z "$out" ]; then failed=1; elif [ -z "$first" ]; then first=$out; elif [ "$out" != "$first" ]; then failed=1; fi
  done
done
[ $failed -eq 0 ] && echo "same-hash: every build agrees" || echo "same-hash: the builds disagree" >&2
exit $failed
