#!/usr/bin/env bash
# The Windows program from the same source: installs the cross compiler and Wine, builds Qt for
# Windows once into a cache outside the clone (scripts/windows-qt.sh), cross-builds one static
# build/windows/quorvane.exe with its tests, runs the tests under Wine (unit and widget tests, then
# the end-to-end scenarios of tests/e2e under Wine, each on a private X server), packs the installer
# and the zip into dist/ (scripts/windows-release.sh) and checks that a second build of the same
# source in another folder gives the same bytes (scripts/windows-reproducible.sh).
#   --no-tests   build and pack only
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

run_tests=1
for argument in "$@"; do
    case "$argument" in
    --no-tests) run_tests=0 ;;
    *)
        echo "usage: $0 [--no-tests]" >&2
        exit 2
        ;;
    esac
done

ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
((run_tests)) && ensure_packages "${WINDOWS_TEST_PACKAGES[@]}"

echo "== Qt for Windows"
qt_prefix=$(bash scripts/windows-qt.sh)
echo "$qt_prefix"

echo "== build"
# Times stored in the build (the resource files' by rcc, the packages') are the last commit's.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
# The windows preset of CMakePresets.json, with the Qt prefix from the environment.
export QUORVANE_WINDOWS_QT=$qt_prefix
cmake --preset windows -DQUORVANE_BUILD_TESTS="$( ((run_tests)) && echo ON || echo OFF)"
cmake --build --preset windows

echo "== package"
bash scripts/windows-release.sh build/windows "$qt_prefix" dist

((run_tests)) || exit 0

# The reference faces of the end-to-end tests, and their timed screen grabs, come from a small
# Linux build of the clock.
echo "== reference faces"
cmake --preset windows-faces >/dev/null
cmake --build --preset windows-faces

echo "== tests under Wine"
# One Wine prefix and one X server (with a window manager, for the tests of the Win32 hints)
# for the unit and widget tests; the end-to-end tests make their own.
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wine.XXXXXX")
# shellcheck source=scripts/xserver.sh
source scripts/xserver.sh
cleanup() {
    WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
    xserver_stop
    rm -rf "$work"
}
trap cleanup EXIT
xserver_start --wm "$work"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
wineserver -w

ctest --preset windows --parallel "$(nproc)" -LE e2e
QUORVANE_FACE_REFERENCE="$PWD/build/windows-faces/tests/e2e/e2e_facereference" \
    QUORVANE_GRABAT="$PWD/build/windows-faces/tests/e2e/e2e_grabat" \
    ctest --preset windows -L e2e

echo "== reproducibility"
bash scripts/windows-reproducible.sh "$qt_prefix"
