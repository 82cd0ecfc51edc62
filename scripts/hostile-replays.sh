#!/usr/bin/env bash
# Makes the large and hostile replays that a stranger could send, plays each
# with lanehop, and checks that each is refused (exit 2, the cap named) within
# a bound on peak memory and on time, measured with /usr/bin/time.
#   scripts/hostile-replays.sh [LANEHOP]   (default: build/release/app/lanehop, else build/debug/app/lanehop)
# MAX_RSS_MB (default 300) and MAX_SECONDS (default 60) set the bounds. Needs
# g++ (for the small generator it builds) and GNU time (Debian's `time`).
# The files, up to 261 MB each, are made one at a time in a temporary folder
# that is removed at the end. Exits non-zero if any case fails.
set -euo pipefail
cd "$(dirname "$0")/.."

lanehop=${1:-}
if [ -z "$lanehop" ]; then
  for candidate in build/release/app/lanehop build/debug/app/lanehop; do
    [ -x "$candidate" ] && { lanehop=$candidate; break; }
  done
fi
if [ -z "$lanehop" ] || [ ! -x "$lanehop" ]; then
  echo "no lanehop program: build it, or name it" >&2
  exit 2
fi
[ -x /usr/bin/time ] || { echo "needs GNU time: apt-get install -y time" >&2; exit 2; }
max_rss_mb=${MAX_RSS_MB:-300}
max_seconds=${MAX_SECONDS:-60}

work=$(mktemp -d "${TMPDIR:-/tmp}/lanehop-hostile-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The generator: a header whose length and hash match its body, so that each
# file reaches the check it is meant for.
cat >"$work/make.cpp" <<'EOF'
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

static std::uint64_t hash = 1469598103934665603ull, bytes = 0;
static std::string body;
static void Add(const std::string& s, std::uint64_t times = 1) {
  for (std::uint64_t i = 0; i < times; ++i) {
    for (const char c : s) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    bytes += s.size();
    body += s;
  }
}
static void Write(FILE* out, std::uint64_t frames, const std::string& data) {
  std::fprintf(out,
               "{\"format\":\"lanehop-replay\",\"version\":1,\"game\":\"hostile\",\"seed\":1,\"clockEpochMs\":0,"
               "\"device\":\"desktop\",\"scene\":\"Playground\",\"frames\":%llu,\"endHash\":\"0000000000000000\","
               "\"texts\":[],\"data\":{%s},\"body\":{\"bytes\":%llu,\"fnv1a64\":\"%016llx\"}}\n",
               static_cast<unsigned long long>(frames), data.c_str(), static_cast<unsigned long long>(bytes),
               static_cast<unsigned long long>(hash));
  std::fwrite(body.data(), 1, body.size(), out);
}
int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string kind = argv[1];
  FILE* out = std::fopen(argv[2], "wb");
  if (!out) return 1;
  std::string data;
  std::uint64_t frames = 1;
  if (kind == "records") {  // 261 MB of key records in one frame
    Add("t 0.016 1\n@1\n");
    Add("k 1 1\n", 261'000'000 / 6);
  } else if (kind == "spaces") {  // one line of 240 MB of spaces
    Add("t 0 1\n@1\n");
    Add(std::string(1'000'000, ' '), 240);
    Add("\n");
  } else if (kind == "brackets") {  // a header of 200 MB of nested brackets
    const std::string block(1 << 20, '[');
    for (int i = 0; i < 200; ++i) std::fwrite(block.data(), 1, block.size(), out);
    std::fputs("\n", out);
    return std::fclose(out) == 0 ? 0 : 1;
  } else if (kind == "long-frame") {  // a frame of a million seconds
    Add("t 1000000 1\n");
  } else if (kind == "many-frames") {  // sixty million frames in a small file
    frames = 60'000'000;
    Add("t 0.016666666666666666 60000000\n");
  } else if (kind == "many-files") {  // 300,000 empty data files
    Add("t 0 1\n");
    for (int i = 0; i < 300'000; ++i) data += (i ? ",\"f" : "\"f") + std::to_string(i) + "\":\"\"";
  } else if (kind == "long-name") {  // a data file name of 255 characters
    Add("t 0 1\n");
    data = "\"" + std::string(255, 'n') + "\":\"eA==\"";
  } else if (kind == "plain") {  // nothing wrong with it but the options it is played with
    Add("t 0.016 1\n");
  } else {
    return 2;
  }
  Write(out, frames, data);
  return std::fclose(out) == 0 ? 0 : 1;
}
EOF
g++ -std=c++20 -O2 -o "$work/make" "$work/make.cpp"

# kind | what the refusal says | extra options
cases=(
  "records|input records a replay may hold|"
  "spaces|bytes a record may hold|"
  "brackets|bytes a replay's header may take|"
  "long-frame|s a frame may take|"
  "many-frames|a replay may hold|"
  "many-files|data files a replay may carry|"
  "long-name|a data file name may have|"
  "plain|--replay-speed: must be from|--replay-speed 1e-300"
)

failed=0
printf '%-12s %6s %10s %9s  %s\n' case exit "peak MB" seconds verdict
for entry in "${cases[@]}"; do
  IFS='|' read -r kind says options <<<"$entry"
  file=$work/$kind.replay
  "$work/make" "$kind" "$file"
  size=$(stat -c %s "$file")
  set +e
  # shellcheck disable=SC2086  # the options are words
  TMPDIR=$work LANEHOP_DATA_DIR=$work/data XDG_STATE_HOME=$work/state \
    /usr/bin/time -v -o "$work/time.txt" timeout -s KILL "$max_seconds" \
    "$lanehop" --headless --replay "$file" $options >"$work/out.txt" 2>&1
  code=$?
  set -e
  rss_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
  seconds=$(awk -v t="$elapsed" 'BEGIN { n = split(t, p, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + p[i]; print s }')
  rss_mb=$((rss_kb / 1024))
  verdict=ok
  if [ "$code" -ne 2 ]; then
    verdict="exit $code, not 2"
  elif ! grep -qF -- "$says" "$work/out.txt"; then
    verdict="the refusal does not name its cap ('$says')"
  elif [ "$rss_mb" -gt "$max_rss_mb" ]; then
    verdict="peak memory above $max_rss_mb MB"
  fi
  [ "$verdict" = ok ] || failed=1
  printf '%-12s %6s %10s %9s  %s (%s bytes)\n' "$kind" "$code" "$rss_mb" "$seconds" "$verdict" "$size"
  [ "$verdict" = ok ] || sed 's/^/    /' "$work/out.txt" | head -5
  if compgen -G "$work/lanehop-replay-*" >/dev/null; then
    echo "    a replay data folder was left behind" && failed=1
  fi
  rm -f "$file"
done
exit $failed
