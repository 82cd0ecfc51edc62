#!/usr/bin/env bash
# Installs what is missing, builds lanehop and starts it. Extra arguments go to the game.
# ./play.sh --web builds the browser version and serves it on http://127.0.0.1:8080/.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
if [ "${1:-}" = "--web" ]; then
  # The browser version, served to this computer alone.
  scripts/web-build.sh
  port=${LANEHOP_WEB_PORT:-8080}
  echo "To play on a phone on the same network, you may choose to serve it to the whole network instead:"
  echo "  node web/serve.mjs build/web/site $port 0.0.0.0"
  echo "and open http://<this computer's address>:$port/ on the phone. Anyone on that network can then reach it."
  exec node web/serve.mjs build/web/site "$port"
fi
cmake --preset release >/dev/null
cmake --build --preset release --target lanehop
exec ./build/release/app/lanehop "$@"
