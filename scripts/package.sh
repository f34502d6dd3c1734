#!/usr/bin/env bash
# Builds the Debian package dist/quorvane_<version>_<arch>.deb (with its debug symbols, .buildinfo
# and .changes beside it) from this tree, then checks it: lintian, and the launcher entry and the
# AppStream data in it with their own validators. Exits non-zero when any of them complains.
# DEB_BUILD_OPTIONS=nocheck leaves out the tests that run during the build.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/packages.sh
source scripts/packages.sh
# shellcheck source=scripts/sourcetree.sh
source scripts/sourcetree.sh

ensure_packages "${PACKAGE_PACKAGES[@]}"
# What debian/control's Build-Depends name, installed when something is missing.
if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
    apt_get update -qq
    apt_get build-dep -y -qq ./
fi

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
deb="dist/quorvane_${version}_${arch}.deb"

# dpkg-buildpackage writes its results into the folder above the tree: build in a copy of the
# tree's files (uncommitted changes included, build folders left out: scripts/sourcetree.sh)
# inside a temporary folder of our own.
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree="$work/quorvane-$version"
mkdir "$tree"
source_files . | tar --null --files-from=- -cf - | tar -xf - -C "$tree"

echo "== package build"
options="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)"
(cd "$tree" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc -b)
mkdir -p dist
rm -f dist/quorvane_* dist/quorvane-dbgsym_*
mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes dist/

echo "== lintian"
lintian --fail-on error,warning --display-info "dist/quorvane_${version}_${arch}.changes"

echo "== the launcher entry and the AppStream data in the package"
contents="$work/contents"
dpkg-deb -x "$deb" "$contents"
desktop-file-validate "$contents"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml

echo "== $deb: $(du -k "$deb" | cut -f1) KiB"
dpkg-deb -c "$deb"
