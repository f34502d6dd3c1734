#!/usr/bin/env bash
# Checks that the Windows release is reproducible: builds the program once more from a copy of
# this source in another folder (the two programs only, no tests, against the same Qt), packs
# them and compares the SHA-256 of both quorvane.exe (the zip's and the installer's), the zip and
# the installer with those of build/windows and dist/ (made by scripts/windows.sh just before).
#   scripts/windows-reproducible.sh QT_PREFIX
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/sourcetree.sh
source scripts/sourcetree.sh
qt_prefix=$1
version=$(build_version build/windows)
name=quorvane-$version-win64
SOURCE_DATE_EPOCH=$(source_date_epoch .)
export SOURCE_DATE_EPOCH QUORVANE_WINDOWS_QT=$qt_prefix

other=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-again.XXXXXX")
trap 'rm -rf "$other"' EXIT
# The files of this source as they are now, committed or not (scripts/sourcetree.sh).
source_files . | xargs -0 cp --parents --no-dereference -t "$other"
(cd "$other" && cmake --preset windows -DQUORVANE_BUILD_TESTS=OFF >/dev/null &&
    cmake --build --preset windows --target quorvane quorvane_msi >/dev/null)
bash scripts/windows-release.sh build/windows "$qt_prefix" "$other/dist" >/dev/null
bash scripts/windows-release.sh "$other/build/windows" "$qt_prefix" "$other/dist-again" >/dev/null

status=0
compare() {
    local first=$1 second=$2 a b
    a=$(sha256sum <"$first" | cut -d' ' -f1)
    b=$(sha256sum <"$second" | cut -d' ' -f1)
    if [ "$a" = "$b" ]; then
        echo "same  $a  $(basename "$first")"
    else
        echo "DIFFERENT  $a  $first"
        echo "           $b  $second"
        status=1
    fi
}
compare build/windows/quorvane.exe "$other/build/windows/quorvane.exe"
compare build/windows/msi/quorvane.exe "$other/build/windows/msi/quorvane.exe"
compare "dist/$name.zip" "$other/dist-again/$name.zip"
compare "dist/$name.msi" "$other/dist-again/$name.msi"
# Packing the same build twice gives the same bytes too.
compare "dist/$name.msi" "$other/dist/$name.msi"
exit "$status"
