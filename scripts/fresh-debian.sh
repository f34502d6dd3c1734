#!/usr/bin/env bash
# Runs a command as root in a fresh, minimal Debian 12 (debootstrap --variant=minbase bookworm,
# from the Debian mirror apt already uses) holding a copy of this source without .git, to show
# that what the README promises for a fresh machine holds: no git, none of the build tools, only
# what the scripts install themselves. For example:
#   scripts/fresh-debian.sh scripts/test.sh
#   scripts/fresh-debian.sh --keep /var/tmp/bookworm bash -c 'scripts/package.sh && scripts/package-test.sh'
# The source is what `git archive HEAD` gives in a git work tree (uncommitted changes are not in
# it), else the files on disk without the build folders (scripts/sourcetree.sh); it lies at
# /root/quorvane, where the command runs. The system runs in a chroot with /proc, /sys, /dev,
# /dev/pts and a /dev/shm of its own mounted, in a mount namespace of its own, so the mounts go
# when the script ends, however it ends. It is made in a temporary folder and deleted after the
# command, unless --keep DIR names a folder to keep it in: made there the first time, used again
# (with a fresh copy of the source) afterwards. Exits with the command's status. Needs root; it
# installs debootstrap when missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/packages.sh
source "$here/scripts/packages.sh"
# shellcheck source=scripts/sourcetree.sh
source "$here/scripts/sourcetree.sh"

usage() {
    echo "usage: $0 [--keep DIR] COMMAND [ARGUMENT...]" >&2
    exit 2
}
keep=
if [ "${1:-}" = --keep ]; then
    [ $# -ge 2 ] || usage
    keep=$2
    shift 2
fi
[ $# -ge 1 ] || usage
if [ "$(id -u)" -ne 0 ]; then
    echo "$0: run as root (debootstrap, chroot and mounts need it)" >&2
    exit 1
fi
# Everything below runs in a mount namespace of its own: the mounts made for the chroot can never
# outlive the script, nor show in the machine's own.
if [ -z "${QUORVANE_FRESH_NAMESPACE:-}" ]; then
    exec unshare --mount --propagation private env QUORVANE_FRESH_NAMESPACE=1 "$0" \
        ${keep:+--keep "$keep"} "$@"
fi

ensure_packages "${FRESH_DEBIAN_PACKAGES[@]}"

# apt's Debian 12 sources as one-line entries "deb URI SUITE main", from the machine's own lists
# (one-line and deb822 files alike); other suites and other archives are left out.
debian_sources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*\) \(bookworm\(-updates\|-security\)\?\) .*\bmain\b.*/deb \2 \3 main/p' \
            "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '
            function flush(   u, s, uris, suites, nu, ns) {
                if (types ~ /(^| )deb( |$)/ && components ~ /(^| )main( |$)/) {
                    nu = split(uri_list, uris, " "); ns = split(suite_list, suites, " ")
                    for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++)
                        if (suites[s] ~ /^bookworm(-updates|-security)?$/)
                            print "deb " uris[u] " " suites[s] " main"
                }
                types = uri_list = suite_list = components = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
            /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uri_list = $0 }
            /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suite_list = $0 }
            /^Components:/ { sub(/^Components:[ \t]*/, ""); components = $0 }
            END { flush() }' "$file"
    done
}
sources=$(debian_sources | awk '!seen[$0]++')
mirror=$(awk '$3 == "bookworm" { print $2; exit }' <<<"$sources")
if [ -z "$mirror" ]; then
    echo "$0: apt's sources name no Debian mirror for bookworm" >&2
    exit 1
fi

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    root=$(cd "$keep" && pwd)
else
    root=$(mktemp -d "${TMPDIR:-/var/tmp}/quorvane-bookworm.XXXXXX")
fi
mounted=()
# shellcheck disable=SC2317  # run by the trap
cleanup() {
    local status=$? i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount --lazy "${mounted[i]}"
    done
    if [ -z "$keep" ]; then
        # Nothing may be mounted below the system when it is deleted: the host's /dev would go.
        if grep -qF " $root/" /proc/self/mountinfo; then
            echo "$0: $root still has mounts; left in place" >&2
        else
            rm -rf --one-file-system "$root"
        fi
    fi
    exit "$status"
}
trap cleanup EXIT

if [ ! -x "$root/usr/bin/apt-get" ]; then
    echo "== debootstrap --variant=minbase bookworm $mirror into $root"
    log=$(mktemp)
    debootstrap --variant=minbase bookworm "$root" "$mirror" >"$log" 2>&1 ||
        { tail -n 30 "$log" >&2; rm -f "$log"; exit 1; }
    rm -f "$log"
    printf '%s\n' "$sources" >"$root/etc/apt/sources.list"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

echo "== the source, without .git, into /root/quorvane"
rm -rf "$root/root/quorvane"
mkdir -p "$root/root/quorvane"
if source_tree_in_git "$here"; then
    if [ -n "$(git -C "$here" status --porcelain --untracked-files=no)" ]; then
        echo "note: uncommitted changes are not in the copy (git archive HEAD)" >&2
    fi
    git -C "$here" archive --format=tar HEAD | tar -xf - -C "$root/root/quorvane"
else
    (cd "$here" && source_files . | tar --null --files-from=- -cf -) |
        tar -xf - -C "$root/root/quorvane"
fi

mount_in() {
    mount "$@"
    mounted+=("${*: -1}")
}
# The system's root a mount point of its own, as on a real machine: tools that make a mount
# namespace inside it (unshare --propagation) need its / to be one.
mount_in --bind "$root" "$root"
mount_in -t proc proc "$root/proc"
mount_in --bind /sys "$root/sys"
mount_in --bind /dev "$root/dev"
mount_in --bind /dev/pts "$root/dev/pts"
mount_in -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"

echo "== in the fresh system: $*"
set +e
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd /root/quorvane && exec "$@"' bash "$@"
status=$?
set -e
echo "== the command ended with status $status"
exit "$status"
