# shellcheck shell=bash disable=SC2034  # sourced; the lists are used by the scripts that source it
# Debian packages the project needs, and a helper that installs whichever of them are missing.
# Sourced by the other scripts.

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev
    fonts-liberation2 fonts-dejavu-core)
TEST_PACKAGES=(clang-format shellcheck xvfb xauth openbox xdotool x11-utils faketime imagemagick
    strace python3 desktop-file-utils util-linux libglib2.0-bin mandoc man-db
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
# A fresh minimal Debian to try the scripts in (scripts/fresh-debian.sh).
FRESH_DEBIAN_PACKAGES=(debootstrap)

# as_root COMMAND...: runs the command as root, through sudo when this is another user.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt_get ARGUMENT...: apt-get as root and without questions. Where another apt or dpkg run holds
# the machine's package locks, it waits for that run to end (for up to 15 minutes) instead of
# failing: for dpkg's lock through apt's own option; the package lists' lock, which "apt-get
# update" takes and that option does not cover, through a lock that these scripts share.
apt_get() {
    as_root flock --wait 900 /run/lock/quorvane-apt.lock \
        env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"
}

# ensure_packages PKG...: installs the missing ones with apt-get (through sudo when not root).
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
}
