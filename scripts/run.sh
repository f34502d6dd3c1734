#!/usr/bin/env bash
# Installs what the build needs, builds the clock into build/run/ (the run preset of
# CMakePresets.json) and starts it on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}"
cmake --preset run
cmake --build --preset run
exec build/run/quorvane
