# shellcheck shell=bash disable=SC2034  # sourced; the lists are used by the scripts that source it
# Debian packages the project needs, and a helper that installs whichever of them are missing.
# Sourced by the other scripts.

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev
    fonts-liberation2 fonts-dejavu-core)
TEST_PACKAGES=(clang-format shellcheck xvfb xauth openbox xdotool x11-utils faketime imagemagick
    strace python3 desktop-file-utils util-linux libglib2.0-bin
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils)
BENCH_PACKAGES=(x11-apps xvfb libbenchmark-dev python3 valgrind)
# The Debian package: what builds it (its own Build-Depends come from debian/control) and checks it.
PACKAGE_PACKAGES=(build-essential dpkg-dev debhelper lintian appstream desktop-file-utils)
# The installed package's end-to-end test: its X server and window manager, what drives the clock
# and reads back, setpriv (util-linux) for the second user.
PACKAGE_TEST_PACKAGES=(dpkg-dev xvfb xauth openbox xdotool x11-utils imagemagick faketime strace
    util-linux desktop-file-utils)
# libFuzzer and the sanitizer runtimes come with Debian's clang.
FUZZ_PACKAGES=(clang libclang-rt-dev)
# The Windows program: the cross compiler, what fetches, unpacks and patches Qt's Debian source,
# the zip and the installer (with the clock held still for wixl, and python3 for its codes).
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix dpkg-dev xz-utils patch zip wixl msitools faketime
    python3)
# Its tests under Wine (64-bit only), with Wine's own replacements of the Windows fonts.
WINDOWS_TEST_PACKAGES=(wine wine64 fonts-wine xvfb xauth openbox xdotool x11-utils imagemagick
    python3-pefile)

# ensure_packages PKG...: installs the missing ones with apt-get (through sudo when not root).
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}
