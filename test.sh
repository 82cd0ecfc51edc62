#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: in the normal build and
# again under AddressSanitizer and UBSan; then checks that both builds compute
# the same seeded runs alike; then builds the browser version and plays it in
# headless Chromium (LANEHOP_SKIP_WEB=1 leaves that out). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
if [ -n "${LANEHOP_SKIP_WEB:-}" ]; then ./scripts/deps.sh; else ./scripts/deps.sh --web; fi

werror=OFF
[ -n "${CI:-}" ] && werror=ON
jobs=$(nproc)

for preset in debug asan; do
  echo "== $preset build"
  cmake --preset "$preset" -DLANEHOP_WERROR="$werror" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "== the same state hash in every build"
scripts/same-hash.sh build/debug build/asan
if [ -z "${LANEHOP_SKIP_WEB:-}" ]; then
  echo "== the browser build and its page test"
  LANEHOP_JOBS=$jobs LANEHOP_WERROR=$werror scripts/web-test.sh
fi
