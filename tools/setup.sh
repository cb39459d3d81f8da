#!/usr/bin/env bash
# Installs the Debian packages that the build, the game and the tests need.
# Safe to run again: packages already present are skipped.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git lld
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev libssl-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang libclang-rt-dev
  fonts-dejavu-core fonts-wqy-microhei
  # The transfer tests' local servers: FTP (pyftpdlib) and, on node, S3 (tools/s3server).
  python3-pyftpdlib nodejs
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's nodejs comes without npm; a node that brings its own npm needs none.
command -v npm >/dev/null 2>&1 || dpkg-query -W -f='${Status}' npm 2>/dev/null | grep -q "install ok installed" ||
  missing+=(npm)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The S3 test server, at the versions of its lock file, into tools/s3server/node_modules.
s3dir="$(dirname "$0")/s3server"
if [ ! -f "$s3dir/node_modules/.package-lock.json" ] ||
   [ "$s3dir/package-lock.json" -nt "$s3dir/node_modules/.package-lock.json" ]; then
  echo "Installing the S3 test server (npm ci in tools/s3server)"
  (cd "$s3dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
