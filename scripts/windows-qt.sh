#!/usr/bin/env bash
# Builds Qt base for 64-bit Windows, static, from Debian's own source package, into a cache folder
# outside the clone, and prints that folder. Reused while the Qt version, the options, the toolchain
# file and the compiler stay the same; rebuilt from scratch when any of them changes.
# Needs what scripts/windows.sh installs (mingw-w64, dpkg-dev, Debian's host Qt).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

cache_root="${QUORVANE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvane}"
toolchain="$here/cmake/mingw-w64-x86_64.cmake"
qt_package=qt6-base
qt_version=6.4.2

# Everything the program and its tests do not use is off. Two features are off because Debian's
# source cannot build them: tabletevent (wintab.h is removed from the package) and directwrite3
# (with direct2d off, the windows platform plugin does not link without it). OpenGL is off through
# INPUT_opengl=no: FEATURE_opengl=OFF alone leaves dynamic OpenGL on for Windows, and the windows
# platform plugin of Qt 6.4.2 then fails to compile.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DFEATURE_static_runtime=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
)

compiler_version="$(x86_64-w64-mingw32-g++-posix --version | head -n 1)"
key="$(printf '%s\n' "$qt_version" "${qt_options[@]}" "$compiler_version" \
    | cat - "$toolchain" | sha256sum | cut -c1-12)"
prefix="$cache_root/qt-$qt_version-win64-static-$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

log() { echo "$@" >&2; }
log "Building Qt $qt_version for Windows into $prefix (about 20 minutes on two cores)"
work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"

# The source comes from the same Debian mirror apt already uses, through a private source list so
# the machine's own apt configuration stays untouched.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial"
cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
    | sed -n 's/^deb\( .*\)$/deb-src\1/p' >"$apt_dir/sources.list" || true
for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/$(basename "$f")"
done
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir"
    -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Sandbox::User=root")
apt-get "${apt_options[@]}" update -qq >&2
(cd "$work" && apt-get "${apt_options[@]}" source -qq "$qt_package" >&2)
source_dir="$(find "$work" -maxdepth 1 -type d -name "$qt_package-$qt_version*" | head -n 1)"
[ -d "$source_dir" ] || { log "Qt source not found in $work"; exit 1; }

cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${qt_options[@]}" >"$work/configure.log" 2>&1 \
    || { tail -n 40 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" >"$work/build.log" 2>&1 \
    || { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1 \
    || { tail -n 40 "$work/install.log" >&2; exit 1; }

touch "$prefix/.complete"
rm -rf "$work"
# Builds made with other options are of no further use.
find "$cache_root" -maxdepth 1 -name "qt-*-win64-static-*" ! -path "$prefix" -exec rm -rf {} +
echo "$prefix"
