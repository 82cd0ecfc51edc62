#!/usr/bin/env bash
# Installs what is missing, builds lanehop and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target lanehop
exec ./build/release/app/lanehop "$@"
