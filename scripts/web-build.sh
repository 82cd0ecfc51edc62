#!/usr/bin/env bash
# Builds the browser version into build/web/site (setting up its toolchain and
# libraries first, once), and prints the sizes of what a visitor downloads.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-setup.sh
source scripts/web-setup.sh --env-only
cmake --preset web -DLANEHOP_WERROR="${LANEHOP_WERROR:-OFF}" >/dev/null
cmake --build --preset web -j "${LANEHOP_JOBS:-$(nproc)}"
site=build/web/site
for f in lanehop.wasm lanehop.js lanehop.data; do
  printf 'web-build: %-13s %8d bytes, %8d gzipped\n' "$f" "$(stat -c %s "$site/$f")" "$(gzip -9c "$site/$f" | wc -c)"
done
