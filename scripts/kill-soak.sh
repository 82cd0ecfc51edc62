#!/usr/bin/env bash
# Kills the writer of the preferences, the persistent variables and the
# services database thousands of times (SIGKILL at random moments) and checks
# after each kill that every file loads whole and nothing piles up.
# usage: scripts/kill-soak.sh [KILLS (default 5000)] [BUILD_DIR (default build/debug)]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-5000}
build=${2:-build/debug}
cmake --build "$build" --target test_files -j "${LANEHOP_JOBS:-$(nproc)}" >/dev/null
LANEHOP_KILL_ROUNDS="$kills" "$build/tests/test_files" --gtest_filter='CrashConsistencyTest.*' --gtest_brief=1
echo "kill-soak: $kills kills, every file whole"
