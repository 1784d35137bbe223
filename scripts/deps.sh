#!/usr/bin/env bash
# Installs the Debian packages the project needs.
#   scripts/deps.sh          what building and running the program needs (./run.sh); the
#                            build draws the shipped gallery's pictures on a virtual X server
#   scripts/deps.sh --tests  that, and the tools the tests use (./test.sh): GoogleTest,
#                            Google Benchmark, a window manager for the virtual X server,
#                            Maxima, a JDK, expat for the fuzz corpora replays,
#                            Ghostscript to measure exported EPS files and Chromium to
#                            open exported web pages headless
# Idempotent: when everything is present it only runs one dpkg query, and then it needs
# no root. When packages are missing, root installs them; anyone else is told the one
# command that does.
set -euo pipefail

program_packages=(
  cmake ninja-build ccache clang g++ lld pkg-config
  libwxgtk3.2-dev libcairo2-dev libpixman-1-dev libxerces-c-dev libsqlite3-dev libboost-dev
  zlib1g-dev libdeflate-dev libssl-dev libcurl4-openssl-dev libpng-dev libjpeg-dev libtiff-dev
  libgmp-dev libginac-dev
  bison flex python3
  xvfb xauth
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev
  openbox xclip
  maxima
  ghostscript
  default-jdk-headless
  chromium
)

packages=("${program_packages[@]}")
case "${1-}" in
  --tests) packages+=("${test_packages[@]}") ;;
  "") ;;
  *) echo "usage: scripts/deps.sh [--tests]" >&2; exit 2 ;;
esac

# dpkg-query prints nothing for packages it has never heard of, so each is asked alone.
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them once with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
