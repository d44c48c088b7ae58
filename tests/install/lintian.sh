#!/usr/bin/env bash
# Lintian, pedantic, on what make_packages.sh made (source and binary packages): every finding
# is shown, and an error or a warning fails. Overrides live in debian/, each with its reason.
# Usage: lintian.sh SCRATCH_DIR
set -euo pipefail
command -v lintian >/dev/null || { echo "lintian is missing: run scripts/setup"; exit 1; }
lintian --pedantic --display-info --fail-on error,warning "$1"/*.changes 2>&1 |
  { grep -v 'running with root privileges' || true; }
