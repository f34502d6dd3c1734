#!/usr/bin/env bash
# Packs the Windows program of a build folder for release, into OUT (dist/ by default):
#   quorvane-<version>-win64.msi  the per-user installer (packaging/windows/quorvane.wxs)
#   quorvane-<version>-win64.zip  the portable choice: a folder with the same three files
# Both carry quorvane.exe (stripped), LICENSE.txt and THIRD-PARTY-NOTICES.txt, which quotes the
# licences and the exact Qt source kept in the Qt prefix by scripts/windows-qt.sh. The zip's
# quorvane.exe is the build's own, which writes the machine's autostart value; the installer's is
# msi/quorvane.exe of the build, which writes its user's (app/CMakeLists.txt).
# The same build gives the same bytes: every time inside is SOURCE_DATE_EPOCH (the last commit's
# time, or debian/changelog's without git, unless set), the files go in in a fixed order, the
# installer's codes come from the version and the packed files.
#   scripts/windows-release.sh [--version V] BUILD_DIR QT_PREFIX [OUT]
# --version V packs under another version number (the tests make an older installer this way).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/sourcetree.sh
source "$here/scripts/sourcetree.sh"

version=
if [ "${1:-}" = --version ]; then
    version=$2
    shift 2
fi
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 [--version V] BUILD_DIR QT_PREFIX [OUT]" >&2
    exit 2
fi
build=$1
qt_prefix=$2
out=$(mkdir -p "${3:-$here/dist}" && cd "${3:-$here/dist}" && pwd)
[ -n "$version" ] || version=$(build_version "$build")
epoch=$(source_date_epoch "$here")
# strip writes SOURCE_DATE_EPOCH into the PE header in place of the time it runs at; zip and
# cabinet files keep local times.
export SOURCE_DATE_EPOCH=$epoch TZ=UTC
fixed_time=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
name=quorvane-$version-win64
stage=$work/$name
mkdir -p "$stage"

x86_64-w64-mingw32-strip -o "$stage/quorvane.exe" "$build/quorvane.exe"
cp "$here/LICENSE" "$stage/LICENSE.txt"

qt_source_dir=$qt_prefix/share/source
read -r qt_package qt_debian_version <"$qt_source_dir/debian-source-version"
# The compiler's runtime and the mingw-w64 runtime inside the program come from the Debian packages
# that Qt was built with (the Qt prefix's key, scripts/windows-qt.sh): their sources, as recorded.
toolchain_packages=$qt_source_dir/mingw-w64-packages
[ -f "$toolchain_packages" ] ||
    { echo "$qt_prefix names no mingw-w64 packages: build it with scripts/windows-qt.sh" >&2; exit 1; }
source_of() { awk -v package="$1" '$1 == package { print $3 " " $4 }' "$toolchain_packages"; }
mingw_source="$(source_of mingw-w64-x86-64-dev), $(source_of gcc-mingw-w64-x86-64-posix-runtime)"
section() { printf '\n\n%s\n%s\n\n' "$1" "$(printf '%s' "$1" | tr '[:print:]' '-')"; }
{
    sed -e "s|@VERSION@|$version|g" \
        -e "s|@QT_VERSION@|${qt_debian_version%%+*}|g" \
        -e "s|@QT_SOURCE@|$qt_package $qt_debian_version|g" \
        -e "s|@QT_SOURCE_APT@|$qt_package=$qt_debian_version|g" \
        -e "s|@MINGW_SOURCE@|$mingw_source|g" \
        "$here/packaging/windows/THIRD-PARTY-NOTICES.txt.in"
    section "4. GNU Lesser General Public License version 3 (Qt)"
    cat "$qt_source_dir/LGPL-3.0-only.txt"
    section "5. GNU General Public License version 3"
    cat "$qt_source_dir/GPL-3.0-only.txt"
    section "6. Debian's record of the copyright holders and licences of $qt_package"
    cat "$qt_source_dir/copyright"
    section "7. Debian's record of the copyright holders and licences of mingw-w64"
    cat /usr/share/doc/mingw-w64-common/copyright
    section "8. Changes made to Qt for this program"
    for patch_file in "$qt_source_dir"/patches/*.patch; do
        printf '%s\n\n' "$(basename "$patch_file")"
        cat "$patch_file"
        printf '\n'
    done
} >"$stage/THIRD-PARTY-NOTICES.txt"

chmod 0644 "$stage"/*
touch -d "@$epoch" "$stage"/*

echo "== $name.zip"
rm -f "$out/$name.zip"
(cd "$work" && find "$name" -type f | LC_ALL=C sort | zip -q -X -D -9 "$out/$name.zip" -@)

echo "== $name.msi"
# wixl takes the files from the folder it runs in; the icon is for the list of installed programs.
msi_files=$work/msi
mkdir -p "$msi_files"
cp -p "$stage"/*.txt "$msi_files/"
x86_64-w64-mingw32-strip -o "$msi_files/quorvane.exe" "$build/msi/quorvane.exe"
chmod 0644 "$msi_files/quorvane.exe"
cp "$here/resources/images/icon.ico" "$msi_files/quorvane.ico"
touch -d "@$epoch" "$msi_files/quorvane.exe" "$msi_files/quorvane.ico"
# A product code for each version (a major upgrade replaces the older product), a package code
# for each distinct package.
uuid_namespace=55bb9c04-b2d6-4862-8672-b165f79943f0
uuid_for() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' "$uuid_namespace" "$1"; }
product_code=$(uuid_for "product $version")
package_code=$(uuid_for "package $version $(cd "$msi_files" && sha256sum -- * | sha256sum)")
rm -f "$out/$name.msi"
# wixl stamps the package with the clock and a random package code: the clock stands still at the
# fixed time, and the code is set afterwards.
(cd "$msi_files" && faketime -f "$fixed_time" wixl -a x64 -D Version="$version" \
    -D ProductCode="$product_code" -o "$out/$name.msi" "$here/packaging/windows/quorvane.wxs")
faketime -f "$fixed_time" msibuild "$out/$name.msi" -s "Quorvane desktop clock" \
    "The Quorvane developers" "x64;1033" "{$package_code}"

echo "quorvane.exe (stripped): $(stat -c %s "$stage/quorvane.exe") bytes in the zip," \
    "$(stat -c %s "$msi_files/quorvane.exe") in the installer"
echo "$out/$name.zip: $(stat -c %s "$out/$name.zip") bytes"
echo "$out/$name.msi: $(stat -c %s "$out/$name.msi") bytes"
