#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium (tests/web).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-build.sh
node tests/web/page_test.mjs build/web/site
