#!/usr/bin/env bash
# Installs the Debian 12 packages lanehop needs, when they are missing.
# As root it runs apt-get; otherwise it prints the one line to run and fails.
# With --web, also those of the browser build (scripts/web-setup.sh).
set -euo pipefail

PACKAGES=(g++ cmake make ninja-build pkg-config
  libsdl2-dev libepoxy-dev libstb-dev libbullet-dev libsqlitecpp-dev nlohmann-json3-dev
  libcli11-dev libfmt-dev libglm-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth
  libcpp-httplib-dev libssl-dev libpqxx-dev postgresql-15)
# --web: also the browser build's toolchain, its test's browser, and what fetches source packages.
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=(emscripten chromium dpkg-dev xz-utils)
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "lanehop needs these Debian packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get update && sudo $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$line
