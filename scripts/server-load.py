#!/usr/bin/env python3
"""The minute-long load run of the online services (scripts/server-load.sh starts it).

Clients submit a real replay for DURATION seconds, each submission from a new
player so that every one is a match of its own, and read the board (from the
replica) at the same time. Then it checks that nothing was lost or counted
twice (the board equals a recount of the accepted matches) and prints the
figures: verified submissions a second (and per verification worker), the
time from submit to the board, board reads a second and their latency, the
server's memory.
"""
import json, os, statistics, subprocess, sys, threading, time, urllib.request, urllib.error

url, replay_path, duration, clients, readers, server_pid, db = sys.argv[1:8]
duration, clients, readers, server_pid = float(duration), int(clients), int(readers), int(server_pid)
replay = open(replay_path, 'rb').read()
board = 'leaderboard_brumble_board'

def call(method, path, body=None, headers=None, timeout=120):
    req = urllib.request.Request(url + path, data=body, method=method, headers=headers or {})
    try:
        with urllib.request.urlopen(req, timeout=timeout) as r:
            return r.status, json.loads(r.read() or b'{}')
    except urllib.error.HTTPError as e:
        return e.code, json.loads(e.read() or b'{}')

def pct(values, p):
    if not values: return float('nan')
    values = sorted(values)
    return values[min(len(values) - 1, int(p / 100.0 * len(values)))]

stop = time.monotonic() + duration
lock = threading.Lock()
accepted, refused, to_board, reads = [], [], [], []
rss = {'server': 0, 'workers': 0}

def submitter():
    while time.monotonic() < stop:
        status, player = call('POST', '/v1/players', b'')
        if status != 201: time.sleep(0.1); continue
        auth = {'Authorization': 'Lanehop %s:%s' % (player['id'], player['secret'])}
        headers = dict(auth, **{'Lanehop-Submission': os.urandom(16).hex(), 'Lanehop-Board': board,
                           'Content-Type': 'text/plain'})
        start = time.monotonic()
        while True:  # as the game's queue does: the same submission until a final answer
            status, body = call('POST', '/v1/matches', replay, headers)
            if status not in (429, 503) and status < 500: break
            time.sleep(0.2)
        if status != 200:
            with lock: refused.append((status, body)); continue
        while True:  # until the replica's board has it
            s, around = call('GET', '/v1/boards/%s/around?player=%s&count=1' % (board, player['id']))
            if s == 200 and any(e['player'] == player['id'] for e in around['entries']): break
            time.sleep(0.002)
        with lock:
            accepted.append((player['id'], body['score']))
            to_board.append(time.monotonic() - start)

def reader():
    while time.monotonic() < stop:
        start = time.monotonic()
        s, _ = call('GET', '/v1/boards/%s/top?count=10' % board)
        if s == 200:
            with lock: reads.append(time.monotonic() - start)

def sampler():
    while time.monotonic() < stop + 5:
        try:
            out = subprocess.run(['ps', '-o', 'pid=,ppid=,rss=', '-A'], capture_output=True, text=True).stdout
            rows = [tuple(map(int, l.split())) for l in out.splitlines() if l.strip()]
            server = sum(r for p, pp, r in rows if p == server_pid)
            workers = sum(r for p, pp, r in rows if pp == server_pid)
            rss['server'] = max(rss['server'], server)
            rss['workers'] = max(rss['workers'], workers)
        except Exception:
            pass
        time.sleep(0.5)

threads = [threading.Thread(target=submitter) for _ in range(clients)] + \
          [threading.Thread(target=reader) for _ in range(readers)]
sample = threading.Thread(target=sampler, daemon=True)
sample.start()
began = time.monotonic()
for t in threads: t.start()
for t in threads: t.join()
elapsed = time.monotonic() - began

recount = subprocess.run(['psql', db, '-At', '-c',
    "SELECT (SELECT count(*) FROM matches), (SELECT count(*) FROM best), "
    "(SELECT count(*) FROM (SELECT player_id, max(score) FROM matches GROUP BY player_id "
    "EXCEPT SELECT player_id, score FROM best) d)"], capture_output=True, text=True).stdout.strip()
matches, best, differ = map(int, recount.split('|'))
print('accepted %d, refused %d (%s), in %.1f s' % (len(accepted), len(refused),
      sorted(set(s for s, _ in refused)), elapsed))
print('database: %d matches, %d board entries, %d differ from a recount' % (matches, best, differ))
print('verified submissions: %.2f a second' % (len(accepted) / elapsed))
print('submit to board (replica): p50 %.0f ms, p99 %.0f ms' % (1000 * pct(to_board, 50), 1000 * pct(to_board, 99)))
print('board reads (replica, top ten): %.0f a second, p50 %.1f ms, p99 %.1f ms' % (
      len(reads) / elapsed, 1000 * pct(reads, 50), 1000 * pct(reads, 99)))
print('server memory: peak %d MiB resident; its verification workers together peak %d MiB' % (
      rss['server'] // 1024, rss['workers'] // 1024))
ok = matches == len(accepted) and best == len(accepted) and differ == 0 and not refused
sys.exit(0 if ok else 1)
