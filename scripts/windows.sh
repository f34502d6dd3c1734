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
# shellcheck source=scripts/sourcetree.sh
source scripts/sourcetree.sh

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

# The run leaves the home of whoever runs it as it was (Wine and the tools of the tests keep to
# folders of their own): the names at its top, and everything below ~/.cache, ~/.config and
# ~/.local, where Wine and other desktop programs put their files, are listed before and after
# and must be the same. ~/.cache/quorvane holds the Qt build (scripts/windows-qt.sh).
real_home=$HOME
home_listing() {
    (cd "$real_home" && {
        find . -mindepth 1 -maxdepth 1 -printf '%P\n'
        for folder in .cache .config .local; do
            if [ -d "$folder" ]; then find "$folder" -path .cache/quorvane -prune -o -print; fi
        done
    } | LC_ALL=C sort)
}
home_before=$(home_listing)
check_home_unchanged() {
    local changes
    # diff exits 1 on a difference, which is what is reported below, not a failure of its own.
    changes=$(diff <(printf '%s\n' "$home_before") <(home_listing) | sed -n 's/^\([<>]\) /\1 /p' ||
        true)
    [ -z "$changes" ] && return 0
    echo "This run changed $real_home (> made, < removed):" >&2
    printf '%s\n' "$changes" >&2
    return 1
}

ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
((run_tests)) && ensure_packages "${WINDOWS_TEST_PACKAGES[@]}"

echo "== Qt for Windows"
qt_prefix=$(bash scripts/windows-qt.sh)
echo "$qt_prefix"

echo "== build"
# Times stored in the build (the resource files' by rcc, the packages') are the release date: the
# last commit's, or debian/changelog's in a tree without git (scripts/sourcetree.sh).
SOURCE_DATE_EPOCH=$(source_date_epoch .)
export SOURCE_DATE_EPOCH
# The windows preset of CMakePresets.json, with the Qt prefix from the environment.
export QUORVANE_WINDOWS_QT=$qt_prefix
cmake --preset windows -DQUORVANE_BUILD_TESTS="$( ((run_tests)) && echo ON || echo OFF)"
cmake --build --preset windows

echo "== package"
bash scripts/windows-release.sh build/windows "$qt_prefix" dist

if ((run_tests == 0)); then
    check_home_unchanged
    exit
fi

# The reference faces of the end-to-end tests, and their timed screen grabs, come from a small
# Linux build of the clock.
echo "== reference faces"
cmake --preset windows-faces >/dev/null
cmake --build --preset windows-faces

echo "== tests under Wine"
# One Wine prefix and one X server (with a window manager, for the tests of the Win32 hints)
# for the unit and widget tests; the end-to-end tests make their own. From here on HOME is the
# prefix's own (scripts/wine.sh).
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wine.XXXXXX")
# shellcheck source=scripts/xserver.sh
source scripts/xserver.sh
# shellcheck source=scripts/wine.sh
source scripts/wine.sh
cleanup() {
    wine_prefix_stop
    xserver_stop
    rm -rf "$work"
}
trap cleanup EXIT
xserver_start --wm "$work"
wine_prefix_start "$work"

ctest --preset windows --parallel "$(nproc)" -LE e2e
QUORVANE_FACE_REFERENCE="$PWD/build/windows-faces/tests/e2e/e2e_facereference" \
    QUORVANE_GRABAT="$PWD/build/windows-faces/tests/e2e/e2e_grabat" \
    ctest --preset windows -L e2e

echo "== reproducibility"
bash scripts/windows-reproducible.sh "$qt_prefix"

echo "== nothing written to $real_home"
check_home_unchanged
