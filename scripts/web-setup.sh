#!/usr/bin/env bash
# Makes the browser build possible: installs Debian's emscripten and chromium
# (and npm) when missing (scripts/deps.sh --web), gives emscripten a config and
# a writable cache of its own, builds the libraries lanehop links from Debian's
# source packages, and installs the page test's playwright-core. Everything lands in
# build/web-deps, once: a second run finds its stamps and returns at once.
#
#   scripts/web-setup.sh          set up (as root it installs missing packages)
#   source scripts/web-setup.sh --env-only   only export the emscripten environment
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps=$root/build/web-deps
prefix=$deps/prefix
jobs=${LANEHOP_JOBS:-$(nproc)}

export EM_CONFIG=$deps/emscripten/config
export NODE_PATH=/usr/share/nodejs
[ "${1:-}" = "--env-only" ] && return 0 2>/dev/null

stamp() { [ -f "$deps/stamps/$1" ]; }
done_with() { mkdir -p "$deps/stamps" && touch "$deps/stamps/$1"; }

# ---- packages
"$root/scripts/deps.sh" --web

# ---- emscripten: Debian's config freezes its cache; this one builds into a copy of it
if ! stamp emscripten; then
  echo "web-setup: emscripten cache"
  rm -rf "$deps/emscripten"
  mkdir -p "$deps/emscripten"
  cp -r /usr/share/emscripten/cache "$deps/emscripten/cache"
  sed -e 's/^FROZEN_CACHE = True/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$EM_CONFIG"
  printf "\nCACHE = '%s'\n" "$deps/emscripten/cache" >>"$EM_CONFIG"
  done_with emscripten
fi

# ---- sources, through an apt configuration of our own carrying deb-src lines
# (the system's sources stay as they are). cpp-httplib's source holds the
# header-only form of the HTTP client (Debian's -dev package splits it).
sources=(libsdl2 bullet sqlitecpp fmtlib cpp-httplib)
missing_sources=()
for p in "${sources[@]}"; do stamp "source-$p" || missing_sources+=("$p"); done
if [ ${#missing_sources[@]} -gt 0 ]; then
  echo "web-setup: source packages ${missing_sources[*]}"
  apt=$deps/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$deps/src"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$apt/sources.list"
  cat >"$apt/apt.conf" <<EOF
Dir::Etc::sourcelist "$apt/sources.list";
Dir::Etc::sourceparts "$apt/sources.list.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
APT::Sandbox::User "root";
EOF
  export APT_CONFIG=$apt/apt.conf
  apt-get update -qq -o Debug::NoLocking=1
  (cd "$deps/src" && apt-get source -qq "${missing_sources[@]}" >/dev/null)
  unset APT_CONFIG
  for p in "${missing_sources[@]}"; do done_with "source-$p"; done
fi
src() { find "$deps/src" -maxdepth 1 -type d -name "$1-*" | head -1; }

# NAME COMMAND...: runs a step of NAME's build into its log; a failure shows the log's end and stops.
logged() {
  local name=$1
  shift
  "$@" >>"$deps/build-$name.log" 2>&1 || { tail -30 "$deps/build-$name.log"; exit 1; }
}
configure_lib() {  # NAME SOURCE_DIR [CMAKE ARGS...]
  local name=$1 dir=$2
  shift 2
  echo "web-setup: building $name"
  began=$SECONDS
  : >"$deps/build-$name.log"
  logged "$name" emcmake cmake -S "$dir" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
}
built() {  # NAME
  done_with "$1"
  echo "web-setup: built $1 in $((SECONDS - began)) s"
}
cmake_lib() {  # NAME SOURCE_DIR [CMAKE ARGS...]: configures, builds and installs one library
  configure_lib "$@"
  logged "$1" cmake --build "$deps/build/$1" -j "$jobs"
  logged "$1" cmake --install "$deps/build/$1"
  built "$1"
}

stamp fmt || cmake_lib fmt "$(src fmtlib)" -DFMT_DOC=OFF -DFMT_TEST=OFF

# Bullet: only the three libraries the game links (the others would double the
# build), put in place by hand, as Bullet's install step wants them all.
if ! stamp bullet; then
  dir=$(src bullet)
  configure_lib bullet "$dir" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF
  bullet_libs=(BulletDynamics BulletCollision LinearMath)
  logged bullet cmake --build "$deps/build/bullet" -j "$jobs" --target "${bullet_libs[@]}"
  mkdir -p "$prefix/include/bullet" "$prefix/lib"
  (cd "$dir/src" && cp --parents btBulletCollisionCommon.h btBulletDynamicsCommon.h \
    $(find "${bullet_libs[@]}" -name '*.h') "$prefix/include/bullet/")
  for lib in "${bullet_libs[@]}"; do cp "$deps/build/bullet/src/$lib/lib$lib.a" "$prefix/lib/"; done
  built bullet
fi

# SDL: static, no threads. Its configure's checks are answered for the emscripten
# and the SDL they were found with (each costs a second or more through emcc).
sdl_checks=()
if emcc --version | grep -q ' 3\.1\.6 ' && [[ $(src libsdl2) == *-2.26.5+dfsg ]]; then
  sdl_checks=(-C "$root/scripts/web/sdl2-checks.cmake")
fi
stamp sdl2 || cmake_lib sdl2 "$(src libsdl2)" "${sdl_checks[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF

# SQLite: the amalgamation that SQLiteCpp's source package carries, single-threaded and
# without WAL (its shared-memory index has no place in a page's files: commits go
# through a rollback journal, whole before each copy to lasting storage), then SQLiteCpp over it.
if ! stamp sqlite; then
  echo "web-setup: building sqlite"
  began=$SECONDS
  amalgamation=$(src sqlitecpp)/sqlite3
  mkdir -p "$deps/build/sqlite" "$prefix/lib" "$prefix/include"
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -c "$amalgamation/sqlite3.c" -o "$deps/build/sqlite/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite/sqlite3.o"
  cp "$amalgamation/sqlite3.h" "$prefix/include/"
  built sqlite
fi
stamp sqlitecpp || cmake_lib sqlitecpp "$(src sqlitecpp)" -DSQLITECPP_INTERNAL_SQLITE=OFF \
  -DSQLITECPP_RUN_CPPLINT=OFF -DSQLITECPP_RUN_CPPCHECK=OFF -DSQLITECPP_BUILD_TESTS=OFF \
  -DSQLITECPP_BUILD_EXAMPLES=OFF -DSQLITE_ENABLE_COLUMN_METADATA=OFF -DCMAKE_CXX_FLAGS=-fexceptions \
  -DSQLite3_INCLUDE_DIR="$prefix/include" -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.a"

# Header-only libraries come from their -dev packages, seen through links (the
# rest of /usr/include must stay out of a browser build); stb's code is compiled here.
mkdir -p "$prefix/include"
for d in glm nlohmann CLI stb; do ln -sfn "/usr/include/$d" "$prefix/include/$d"; done
ln -sfn "$(src cpp-httplib)/httplib.h" "$prefix/include/httplib.h"
if ! stamp headers; then
  mkdir -p "$deps/build/stb"
  printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n' \
    >"$deps/build/stb/stb.c"
  emcc -O2 -I/usr/include/stb -c "$deps/build/stb/stb.c" -o "$deps/build/stb/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$deps/build/stb/stb.o"
  done_with headers
fi

# ---- the page test's browser driver
if [ ! -d "$root/web/node_modules/playwright-core" ]; then
  echo "web-setup: playwright-core (npm)"
  (cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error) ||
    { echo "web-setup: npm could not install playwright-core from its registry (above: why)" >&2; exit 1; }
fi
echo "web-setup: ready ($deps)"
