#!/usr/bin/env bash
# Builds Qt base for 64-bit Windows, static, from Debian's own source package, into a cache folder
# outside the clone, and prints that folder. Reused while Debian's source version, the Qt options,
# the toolchain file and the Debian packages of the cross compiler stay the same; rebuilt from
# scratch when any of them changes. Builds on one machine take turns (a lock in the cache folder):
# one that finds its Qt built by another while it waited uses that. The two builds used last stay
# (two branches with different options each keep theirs); older ones are deleted.
# Needs what scripts/windows.sh installs (mingw-w64, dpkg-dev, Debian's host Qt).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

cache_root="${QUORVANE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvane}"
toolchain="$here/cmake/mingw-w64-x86_64.cmake"
qt_package=qt6-base
qt_version=6.4.2

# Everything the program and its tests do not use is off, so that neither the classes nor what
# they pull in (accessibility and the styles name most widget classes) reach the static program.
# Accessibility, high-DPI scaling, the Windows styles, the Fusion style (the offscreen tests draw
# with it), FreeType (the offscreen platform's fonts on Windows; the program itself draws text with
# Windows' own font engine), PNG and the XPM pictures of the styles stay. Qt is optimised for size;
# being static, it is compiled with -ffunction-sections -fdata-sections and hands --gc-sections on
# to the program (Qt's gc_binaries feature).
# Relocatable keeps this cache's path out of the program: Qt finds its prefix beside the exe.
# Two features are off because Debian's source cannot build them: tabletevent (wintab.h is removed
# from the package) and directwrite3 (with direct2d off, the windows platform plugin does not link
# without it). OpenGL is off through INPUT_opengl=no: FEATURE_opengl=OFF alone leaves dynamic OpenGL
# on for Windows, and the windows platform plugin of Qt 6.4.2 then fails to compile.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DFEATURE_optimize_size=ON
    -DBUILD_SHARED_LIBS=OFF -DFEATURE_relocatable=ON
    -DFEATURE_static_runtime=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
    # Core: no time zones other than the local one, no MIME database. (Regular expressions cannot
    # be left out: Qt 6.4 requires PCRE2 in any case.)
    -DFEATURE_timezone=OFF -DFEATURE_mimetype=OFF
    # Core: the Gregorian calendar alone, no parsing of date texts. (Gestures cannot be left out:
    # QApplication of Qt 6.4 does not compile without them.)
    -DFEATURE_hijricalendar=OFF -DFEATURE_jalalicalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
    -DFEATURE_datetimeparser=OFF
    # Gui: no image formats but PNG and the built-in small ones, no Markdown or ODF text, no
    # QMovie, QPicture, tray icon, and no 16-bit or floating-point painting pipelines.
    -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_movie=OFF -DFEATURE_picture=OFF -DFEATURE_systemtrayicon=OFF
    -DFEATURE_raster_64bit=OFF -DFEATURE_raster_fp=OFF
    # Gui: no file system model or PDF writer. (Drag and drop cannot be left out: the item views
    # of Qt 6.4 do not compile without it.)
    -DFEATURE_filesystemmodel=OFF -DFEATURE_pdf=OFF
    # Widgets: the program shows labels, check boxes, frames, a context menu and message boxes.
    # Item views, line and text edits, tab bars and the input dialog stay, as the windowsvista
    # style of Qt 6.4 uses them without asking whether they are there; so do the main window, its
    # tool bars and the menu bar, which Qt's compatibility file compat/removed_api.cpp needs.
    -DFEATURE_style_stylesheet=OFF -DFEATURE_graphicsview=OFF -DFEATURE_dockwidget=OFF
    -DFEATURE_mdiarea=OFF -DFEATURE_toolbox=OFF -DFEATURE_splitter=OFF
    -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_splashscreen=OFF -DFEATURE_scroller=OFF
    -DFEATURE_commandlinkbutton=OFF -DFEATURE_wizard=OFF -DFEATURE_progressdialog=OFF
    -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_filedialog=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_textbrowser=OFF
    -DFEATURE_completer=OFF -DFEATURE_fontcombobox=OFF
)

# Small changes to Qt's source that keep code nothing calls out of the static program (each patch
# says what it saves); they are listed in the program's third-party notices.
patches=("$here"/packaging/windows/qt-patches/*.patch)

# The Qt source is Debian's, of the same version as the host Qt whose tools (moc, rcc, uic) build
# the program, so a Debian update of qt6-base changes the key and the build.
debian_version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)"
# Qt's debug messages (qCDebug, shown only when QT_LOGGING_RULES asks for them) are left out
# together with the code that formats them; warnings stay. PCRE2 goes without its just-in-time
# compiler: the program's few regular expressions run as fast without it.
c_flags='-DPCRE2_DISABLE_JIT'
cxx_flags='-DQT_NO_DEBUG_OUTPUT'
# The build folder's path stays out of Qt's objects (assertion and log texts name source files).
path_map='-ffile-prefix-map=<work>/='

# The cross compiler, its runtime libraries and the Windows headers and import libraries, as Debian
# versions them (with Debian's revision and rebuilds, which the compiler's own version line does
# not show): a line "PACKAGE VERSION SOURCE SOURCE_VERSION" each. Kept in the prefix too, for the
# program's third-party notices.
toolchain_packages="$(dpkg-query -W -f='${Package} ${Version} ${source:Package} ${source:Version}\n' \
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime \
    mingw-w64-x86-64-dev binutils-mingw-w64-x86-64)"
key="$(printf '%s\n' "$qt_version" "$debian_version" "${qt_options[@]}" "$c_flags" "$cxx_flags" \
    "$path_map" "$toolchain_packages" \
    | cat - "$toolchain" "${patches[@]}" | sha256sum | cut -c1-12)"
prefix="$cache_root/qt-$qt_version-win64-static-$key"

log() { echo "$@" >&2; }
# complete_prefix: prints the prefix when its build has finished, marking it as just used (the
# time of .complete decides which builds stay).
complete_prefix() {
    [ -f "$prefix/.complete" ] || return 1
    touch "$prefix/.complete"
    echo "$prefix"
}

complete_prefix && exit 0

mkdir -p "$cache_root"
exec 9>"$cache_root/build.lock"
if ! flock --nonblock 9; then
    log "Waiting for another build of Qt for Windows on this machine to finish"
    flock 9
fi
complete_prefix && exit 0

log "Building Qt $qt_version for Windows into $prefix (a long build, once: README.md says how long)"
# Under the lock no other build runs: a work folder is what an interrupted build left.
rm -rf "$cache_root"/work-* "$prefix"
work="$cache_root/work-$key"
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
(cd "$work" && apt-get "${apt_options[@]}" source -qq "$qt_package=$debian_version" >&2) || {
    log "Debian's source $qt_package $debian_version is not available; bring the host Qt up to"
    log "date first (apt-get install --only-upgrade qt6-base-dev qt6-base-dev-tools)"
    exit 1
}
source_dir="$(find "$work" -maxdepth 1 -type d -name "$qt_package-$qt_version*" | head -n 1)"
[ -d "$source_dir" ] || { log "Qt source not found in $work"; exit 1; }
dsc_version="$(sed -n 's/^Version: //p' "$work/${qt_package}_"*.dsc)"
[ "$dsc_version" = "$debian_version" ] \
    || { log "unpacked $qt_package $dsc_version, expected $debian_version"; exit 1; }
for patch_file in "${patches[@]}"; do
    patch --quiet --forward -p1 -d "$source_dir" <"$patch_file" >&2
done

cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_C_FLAGS="$c_flags ${path_map/<work>/$work}" \
    -DCMAKE_CXX_FLAGS="$cxx_flags ${path_map/<work>/$work}" \
    "${qt_options[@]}" >"$work/configure.log" 2>&1 \
    || { tail -n 40 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" >"$work/build.log" 2>&1 \
    || { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1 \
    || { tail -n 40 "$work/install.log" >&2; exit 1; }

# What the notices of the Windows program quote: Qt's licence as shipped in the source, Debian's
# record of the source's licences, and the exact source version.
mkdir -p "$prefix/share/source"
cp "$source_dir/LICENSES/LGPL-3.0-only.txt" "$source_dir/LICENSES/GPL-3.0-only.txt" \
    "$source_dir/debian/copyright" "$prefix/share/source/"
echo "$qt_package $debian_version" >"$prefix/share/source/debian-source-version"
printf '%s\n' "$toolchain_packages" >"$prefix/share/source/mingw-w64-packages"
mkdir -p "$prefix/share/source/patches"
cp "${patches[@]}" "$prefix/share/source/patches/"

touch "$prefix/.complete"
rm -rf "$work"
# The two builds used last stay; older ones, and any a build left unfinished, go.
keep=2
for old in "$cache_root"/qt-*-win64-static-*; do
    [ -f "$old/.complete" ] || rm -rf "$old"
done
find "$cache_root" -maxdepth 2 -path "$cache_root/qt-*-win64-static-*/.complete" \
    -printf '%T@ %h\n' | sort -rn | tail -n +$((keep + 1)) | cut -d' ' -f2- |
    while IFS= read -r old; do rm -rf "$old"; done
echo "$prefix"
