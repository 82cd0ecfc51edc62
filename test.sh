#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: in the normal build and
# again under AddressSanitizer and UBSan; then checks that both builds compute
# the same seeded runs alike. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh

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
