#!/usr/bin/env bash
# Makes the Debian packages from this build tree with CPack (it builds nothing new) and unpacks
# both into one scratch root, for the tests of what gets installed.
# Usage: make_packages.sh CPACK BUILD_DIR SCRATCH_DIR
set -euo pipefail
cpack=$1 build=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch/root"
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/packages" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
for deb in "$scratch"/packages/*.deb; do
  dpkg-deb --extract "$deb" "$scratch/root"
  echo "unpacked $(basename "$deb")"
done
