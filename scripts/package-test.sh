#!/usr/bin/env bash
# The Debian package end to end (tests/package/installed.sh): installs dist/quorvane_<version>_
# <arch>.deb with apt, runs it as root and as an unprivileged user under a private X server,
# then removes and purges it. Run scripts/package.sh first. Needs root, or sudo for the test.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/packages.sh
source scripts/packages.sh

ensure_packages "${PACKAGE_TEST_PACKAGES[@]}"
deb="dist/quorvane_$(dpkg-parsechangelog -S Version)_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
    echo "$deb is missing: build it with scripts/package.sh first" >&2
    exit 1
fi
as_root bash tests/package/installed.sh "$deb"
