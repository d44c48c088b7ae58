#!/usr/bin/env bash
# Makes the Debian packages the way scripts/package does, through dpkg-buildpackage and debian/,
# but from the tree the tests run from (BRISA_BUILD_DIR: nothing is configured or built again):
# the source package from the files git knows, the binary packages brisa and brisa-service.
# Both are unpacked into one scratch root for the tests of what gets installed.
# Usage: make_packages.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR
set -euo pipefail
source=$1 build=$2 scratch=$3
rm -rf "$scratch"
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -SVersion)
tree=$scratch/brisa-$version
mkdir -p "$tree" "$scratch/root"
# Tracked and new files as they are in the work tree, without build trees or other leftovers.
git -C "$source" ls-files -z --cached --others --exclude-standard |
  (cd "$source" && tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$tree"
if ! (cd "$tree" && BRISA_BUILD_DIR=$build DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=2" \
  dpkg-buildpackage --build=full -us -uc -nc) >"$scratch/build.log" 2>&1; then
  cat "$scratch/build.log"
  exit 1
fi
for deb in "$scratch"/*.deb; do
  dpkg-deb --extract "$deb" "$scratch/root"
  echo "unpacked $(basename "$deb")"
done
