#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium (tests/web): the
# page by touch, then replays between it and the native game (built here in
# build/debug when ./test.sh has not built it already).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-build.sh
native=build/debug/app/lanehop
if [ ! -x "$native" ]; then
  cmake --preset debug >/dev/null
  cmake --build --preset debug -j "${LANEHOP_JOBS:-$(nproc)}" --target lanehop
fi
node tests/web/page_test.mjs build/web/site
node tests/web/replay_test.mjs "$native" build/web/site
