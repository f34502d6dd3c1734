#!/usr/bin/env bash
# Installs what the build needs, builds the clock into build/ and starts it on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF
cmake --build build --target quorvane
exec build/quorvane
