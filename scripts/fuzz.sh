#!/usr/bin/env bash
# Fuzzes the file loaders with libFuzzer: scripts/fuzz.sh SECONDS [HARNESS...]
# Each harness (tests/fuzz/<Name>_fuzz.cpp; all unless named) runs SECONDS
# in $FUZZ_WORKERS processes (2 by default) sharing one working corpus in
# build/fuzz/work/<Name>, started from the stored corpus tests/fuzz/corpus/<Name>.
# A finding (crash, hang, sanitizer report, broken promise) is written to
# build/fuzz/findings/<Name>/; fix the bug, then store the input in the corpus
# so that ./test.sh replays it. Exits non-zero if anything was found.
# Needs clang 14 and its runtime (installed here as root; ./test.sh does not need them).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [HARNESS...]   (harnesses: $(cd tests/fuzz && ls ./*_fuzz.cpp | sed 's|./||; s|_fuzz.cpp||' | tr '\n' ' '))" >&2
  exit 2
fi
seconds=$1
shift
workers=${FUZZ_WORKERS:-2}

packages=(clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "fuzzing needs: ${missing[*]}. Install them with:  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
./scripts/deps.sh

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --preset fuzz "${launcher[@]}" >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for f in tests/fuzz/*_fuzz.cpp; do harnesses+=("$(basename "$f" _fuzz.cpp)"); done
fi

# Files the loaders write go to memory when it can (the harnesses save and reload).
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

total=0
failed=0
for name in "${harnesses[@]}"; do
  program=build/fuzz/tests/fuzz/fuzz_$name
  [ -x "$program" ] || { echo "no harness named $name" >&2; exit 2; }
  work=build/fuzz/work/$name
  findings=build/fuzz/findings/$name
  logs=build/fuzz/logs/$name
  mkdir -p "$work" "$findings" "$logs"
  rm -f "$logs"/*.log
  touch "$logs/started"  # findings of earlier runs stay, but count only for theirs
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1
    -artifact_prefix="$findings/")
  [ -f "tests/fuzz/$name.dict" ] && options+=(-dict="tests/fuzz/$name.dict")
  pids=()
  for w in $(seq 1 "$workers"); do
    "$program" "${options[@]}" "$work" "tests/fuzz/corpus/$name" >"$logs/$w.log" 2>&1 &
    pids+=($!)
  done
  status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  # A worker that stopped at a finding prints no final stats: its last status line counts.
  runs=0
  for log in "$logs"/*.log; do
    n=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)
    [ -n "$n" ] || n=$(grep -ao '^#[0-9]*' "$log" | tr -d '#' | tail -1)
    runs=$((runs + ${n:-0}))
  done
  total=$((total + runs))
  found=$(find "$findings" -type f -newer "$logs/started" | wc -l)
  echo "$name: $runs executions in ${seconds} s x $workers workers, $found findings in $findings"
  echo "$(date -u +%FT%TZ) $name $runs" >>build/fuzz/executions.log
  if [ "$status" -ne 0 ] || [ "$found" -gt 0 ]; then
    failed=1
    grep -h -A3 -E 'ERROR|broken promise|runtime error' "$logs"/*.log | head -20 || true
  fi
done
echo "fuzzing: $total executions in all"
exit $failed
