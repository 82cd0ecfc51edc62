#!/usr/bin/env bash
# Soak: scripts/soak.sh [SECONDS]
# The autoplay bot plays both players of Gameplay-Multi, match after match, for
# SECONDS (3600) of game time, headless, in the sanitizer build (build/asan, or
# $LANEHOP), sampling the resident memory every tenth of a second (a headless
# run is far faster than real time). Fails on a sanitizer
# report or a non-zero exit, and when the memory after the warm-up (the first
# quarter of the samples) grows by more than $SOAK_GROWTH_MB (24) MiB.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
lanehop=${LANEHOP:-build/asan/app/lanehop}
growth=${SOAK_GROWTH_MB:-24}
[ -x "$lanehop" ] || { echo "no $lanehop: build it first (cmake --preset asan && cmake --build --preset asan)" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# A small quarantine fills during the warm-up, so freed memory it holds does not read as growth.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=16:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
HOME=$out LANEHOP_DATA_DIR=$out/data XDG_STATE_HOME=$out/state SDL_AUDIODRIVER=dummy \
  "$lanehop" --headless --scene Gameplay-Multi --bot --seconds "$seconds" >"$out/log" 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null >>"$out/rss" || true
  sleep 0.1
done
status=0
wait "$pid" || status=$?
matches=$(grep -c "Match over" "$out/log" || true)
echo "soak: $seconds s of game time, $matches matches, exit code $status"
if [ "$status" -ne 0 ] || grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error" "$out/log"; then
  grep -E -A12 "ERROR|runtime error" "$out/log" | head -40
  exit 1
fi
[ -s "$out/rss" ] || { echo "soak: no memory samples"; exit 0; }
awk -v growth="$growth" '{rss[NR] = $1} END {
  warm = int(NR / 4) + 1; base = 0; for (i = 1; i <= warm; ++i) if (rss[i] > base) base = rss[i];
  top = 0; for (i = warm; i <= NR; ++i) if (rss[i] > top) top = rss[i];
  printf "soak: resident memory after warm-up %.1f MiB, highest later %.1f MiB, at the end %.1f MiB (%d samples)\n",
         base / 1024, top / 1024, rss[NR] / 1024, NR;
  if (top - base > growth * 1024) { print "soak: memory grew after the warm-up"; exit 1 }
}' "$out/rss"
