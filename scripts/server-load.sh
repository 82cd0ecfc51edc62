#!/usr/bin/env bash
# The minute-long load run: scripts/server-load.sh [SECONDS] [WORKERS]
# Starts PostgreSQL (a primary and a streaming replica) and one lanehop-server
# with WORKERS (2) verification workers, all on 127.0.0.1 in a temporary
# folder; records a two-player bot match of about a minute with the release
# lanehop; then clients submit it for SECONDS (60), each as a new player, while
# others read the board from the replica. Prints the figures (verified
# submissions a second, submit-to-board and board-read latencies, memory) and
# fails if a match was lost or counted twice. Stops everything it started.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${2:-2}
lanehop=${LANEHOP:-build/release/app/lanehop}
server=${LANEHOP_SERVER:-build/release/server/lanehop-server}
for b in "$lanehop" "$server"; do
  [ -x "$b" ] || { echo "no $b: build the release preset first" >&2; exit 1; }
done
tmp=$(mktemp -d)
chmod 755 "$tmp"
pg_port=$((20000 + RANDOM % 20000))
port=$((pg_port + 2))
cleanup() {
  [ -n "${host:-}" ] && kill -TERM "$host" 2>/dev/null && wait "$host" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# A two-player match the bot plays to its end, cut at the frame its score was reported.
seed=${LOAD_SEED:-3}
"$lanehop" --headless --scene Gameplay-Multi --bot --seed "$seed" --seconds 120 --record "$tmp/long.replay" \
  --data-dir "$tmp/d1" >/dev/null 2>&1
verdict=$("$server" verify --board leaderboard_brumble_board "$tmp/long.replay")
frame=$(echo "$verdict" | python3 -c 'import json,sys; v=json.load(sys.stdin); print(v["scoreFrame"] if v["ok"] else 0)')
[ "$frame" -gt 0 ] || { echo "seed $seed: the bot's match did not end in 120 s; try LOAD_SEED" >&2; exit 1; }
"$lanehop" --headless --scene Gameplay-Multi --bot --seed "$seed" --frames "$frame" --record "$tmp/match.replay" \
  --data-dir "$tmp/d2" >/dev/null 2>&1
echo "match: seed $seed, $frame frames ($(python3 -c "print(round($frame/60, 1))") s of game), $(stat -c %s "$tmp/match.replay") bytes"
start=$(date +%s.%N)
"$server" verify --board leaderboard_brumble_board "$tmp/match.replay" >/dev/null
echo "one verification alone: $(python3 -c "print(round($(date +%s.%N) - $start, 3))") s"

LANEHOP_SERVER_DIR="$tmp/db" PG_PORT=$pg_port PORT=$port LANEHOP_SERVER="$server" scripts/server.sh --replica -- \
  --workers "$workers" --submissions-per-minute 100000 --requests-per-minute 10000000 \
  --players-per-minute 10000000 > "$tmp/server.log" 2>&1 &
host=$!
for _ in $(seq 300); do curl -sf "http://127.0.0.1:$port/v1/health" >/dev/null && break; sleep 0.1; done
server_pid=$(pgrep -P "$host" -f "lanehop-server serve" | head -1)
python3 scripts/server-load.py "http://127.0.0.1:$port" "$tmp/match.replay" "$seconds" $((2 * workers)) 2 \
  "$server_pid" "host=127.0.0.1 port=$pg_port dbname=postgres user=postgres"
