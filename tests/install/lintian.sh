#!/usr/bin/env bash
# Lintian on the packages make_packages.sh made: every finding is shown, an error fails.
# Usage: lintian.sh SCRATCH_DIR
set -euo pipefail
command -v lintian >/dev/null || { echo "lintian is missing: run scripts/setup"; exit 1; }
lintian --fail-on error --display-info "$1"/packages/*.deb 2>&1 | { grep -v 'running with root privileges' || true; }
