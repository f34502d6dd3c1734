#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Whatever stands at the settings path, the clock comes up within a few seconds with little memory,
# and the close either saves into a real file (a link to one stays a link, a mode is kept) or shows
# "Unable to write to <path>" and leaves what is there as it was. Accept and close each replace
# the file exactly once.
# The prepare_ and check_ functions below run through e2e_special.
# shellcheck disable=SC2317
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

# What stands at the path, to compare before and after: type, mode, size, link target, bytes.
describe() {
    local path=$1
    stat -c '%F %a %s' "$path" 2>/dev/null
    [[ -L $path ]] && readlink "$path"
    [[ -f $path && ! -L $path && $(stat -c %s "$path") -lt 4096 ]] && od -c "$path"
    return 0
}

# The program's resident memory in KiB.
resident_kib() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$E2E_PROGRAM_PID/status"; }

# e2e_special NAME SAVES: prepare_NAME makes the settings path in a fresh program folder; the
# close then saves (SAVES=yes) or is refused (no).
e2e_special() {
    local name=$1 saves=$2 dir path before started
    dir=$(e2e_new_program_dir)
    path=$(e2e_settings_file "$dir")
    "prepare_$name" "$path" "$dir"
    before=$(describe "$path")
    started=$(date +%s)
    e2e_start_program "$dir"
    e2e_check "$name: the window comes within 5 s" test $(($(date +%s) - started)) -le 5
    e2e_check "$name: the defaults are in force" e2e_outer_is "400,300"
    local kib
    kib=$(resident_kib)
    e2e_check "$name: memory stays small (${kib:-?} KiB resident)" test "${kib:-999999}" -lt 150000
    e2e_key F5
    if [[ $saves == yes ]]; then
        e2e_check "$name: the close saves" e2e_wait_program_end 10
        "check_$name" "$path"
    else
        e2e_check "$name: the close shows an error box" e2e_poll 10 e2e_find_dialog
        e2e_answer_dialog
        e2e_check "$name: once answered, the program ends" e2e_wait_program_end 10
        e2e_expect_eq "$name: what stands at the path is unchanged" "$(describe "$path")" "$before"
        e2e_expect_eq "$name: nothing else in the folder" "$(find "$dir" -mindepth 1 -maxdepth 1 \
            ! -name "$(basename "$(e2e_program_file "$dir")")" ! -name "$(basename "$path")" \
            -printf '%f ')" ""
    fi
}

prepare_fifo() { mkfifo "$1"; }
prepare_devzero() { ln -s /dev/zero "$1"; }
prepare_folder() { mkdir "$1"; }
prepare_socket() { python3 -c 'import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$1"; }
prepare_huge() {
    printf '[Option]\r\nLeft=100\r\nTop=100\r\n' >"$1"
    truncate -s 4G "$1"
}
prepare_link() {
    mkdir "$2/real"
    printf '[Option]\r\nFix=0\r\n' >"$2/real/settings.ini"
    ln -s real/settings.ini "$1"
}
check_link() {
    e2e_check "link: still a link" test -L "$1"
    e2e_expect_eq "link: the target got the position" "$(tr -d '\r' <"$1" | tr '\n' ' ')" \
        "[Option] Fix=0 Left=400 Top=300 "
}
prepare_private() {
    printf '[Option]\r\n' >"$1"
    chmod 0640 "$1"
}
check_private() {
    e2e_expect_eq "private: mode kept" "$(stat -c %a "$1")" 640
    e2e_expect_eq "private: the position saved" "$(e2e_setting "$(dirname "$1")" Left)" 400
}

e2e_special folder no
e2e_special huge no
if e2e_except_on wine "a FIFO, /dev/zero, a socket, a link and a private mode at the path" \
    "Windows has no FIFOs, sockets or devices in folders and no mode bits, and making a link" \
    "needs a privilege"; then
    e2e_special fifo no
    e2e_special devzero no
    e2e_special socket no
    e2e_special link yes
    e2e_special private yes
fi

# One read at the start, one replace for Accept and one for the close, counted at the system
# calls: each a rename of the program's own temporary file over the settings file.
e2e_except_on wine "the count of reads and replaces" "strace sees Wine's calls, not the program's" ||
    e2e_finish
dir=$(e2e_new_program_dir)
e2e_write_settings "$dir" Fix=0
E2E_RUN_PREFIX=(strace -f -qq -e "trace=openat,rename,renameat,renameat2,link,linkat"
    -o "$E2E_DIR/replaces.log")
e2e_start_program "$dir"
E2E_RUN_PREFIX=()
# Successful calls whose target is the settings file, and those of them that rename a file named
# with the program's marker.
replaces() { grep -cE '"[^"]*/Quorvane\.ini"(, [A-Z_|0-9]+)?\) = 0$' "$E2E_DIR/replaces.log"; }
marked_renames() {
    local from='"[^"]*/Quorvane\.ini\.quorvane-tmp-[a-z0-9]{12}"' to='"[^"]*/Quorvane\.ini"'
    grep -cE "rename[a-z0-9]*\(([A-Z_]+, )?$from, ([A-Z_]+, )?$to(, [A-Z_|0-9]+)?\) = 0\$" \
        "$E2E_DIR/replaces.log"
}
e2e_expect_eq "the start replaces nothing" "$(replaces)" 0
e2e_expect_eq "the start reads the file once" \
    "$(grep -c 'openat([A-Z_]*, "[^"]*/Quorvane\.ini", O_RDONLY' "$E2E_DIR/replaces.log")" 1
e2e_change_options
e2e_check "Accept replaces the file once" e2e_poll 5 test "$(replaces)" = 1
e2e_key F5
e2e_check "F5 ends the program" e2e_wait_program_end 10
e2e_expect_eq "the close replaces it once more" "$(replaces)" 2
e2e_expect_eq "both by a rename of the program's temporary file" "$(marked_renames)" 2
e2e_expect_eq "all eight keys were saved" "$(tr -d '\r' <"$(e2e_settings_file "$dir")" | grep -c =)" 8

e2e_finish
