#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# One clock per settings file. A later start for the same folder ends at once with status 0 and
# brings the running clock forward, above the window that covered it and with the focus, in the
# view it shows: the options keep a tick not yet accepted. A clock that does not answer is
# reported and a second one starts; after a kill -9 the next start shows a clock at once; copies in
# two folders run side by side; of five starts at once one clock is left; another user runs a clock
# of their own and cannot reach this user's.
# Helpers below run through e2e_poll and e2e_check, which shellcheck cannot follow:
# shellcheck disable=SC2317
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

# e2e ids are decimal, the root's lists hexadecimal.
decimal_ids() { sed -n 's/^[^#]*# //p' | tr ',' '\n' | while read -r id; do printf '%d\n' "$id"; done; }
top_of_stacking() { xprop -root _NET_CLIENT_LIST_STACKING | decimal_ids | tail -n 1; }
active_window() { xprop -root _NET_ACTIVE_WINDOW | decimal_ids; }
window_count() { e2e_titled_windows | wc -l; }
not_grep() { ! grep -q "$@"; }
window_count_is() { [[ $(window_count) == "$1" ]]; }
is_top_and_active() { [[ "$(top_of_stacking)" == "$1" && "$(active_window)" == "$1" ]]; }
is_top() { [[ "$(top_of_stacking)" == "$1" ]]; }

# expect_forward WHAT WINDOW: the window came forward: on top of the stacking order, with the
# focus where the system hands it on.
expect_forward() {
    e2e_check "$1: on top of the stacking order" e2e_poll 5 is_top "$2"
    if e2e_except_on wine "$1: the focus" "Wine 8 asks the window manager for no activation:" \
        "SetForegroundWindow moves the focus only between Wine's own windows"; then
        e2e_check "$1: with the focus" e2e_poll 5 is_top_and_active "$2"
    fi
}

# Another program's window over the clock, with the focus.
cover=
cover_the_clock() {
    if [[ -z "$cover" ]]; then
        xmessage -geometry 420x320+300+220 "another program" >/dev/null 2>&1 &
        E2E_OTHER_PIDS+=($!)
        e2e_poll 20 find_cover || e2e_abort "the covering window did not appear"
    fi
    xdotool windowactivate --sync "$cover" >/dev/null 2>&1
    e2e_poll 10 is_top_and_active "$cover" || e2e_abort "the covering window did not take the focus"
}
find_cover() { cover=$(xdotool search --onlyvisible --name '^xmessage$' | head -n 1) && [[ -n "$cover" ]]; }

# later_start DIR NAME: starts the program of DIR once more and waits for it to end; its exit
# status in E2E_EXIT, the time it took in later_ms, its output in $E2E_DIR/NAME.log. On Linux it
# carries a startup id as a launcher gives it, with the X server's time of the start.
later_ms=
later_start() {
    local dir=$1 name=$2 started
    E2E_RUN_ENV=()
    if e2e_on linux; then
        local time
        time=$("$QUORVANE_SERVER_TIME") || e2e_abort "no time from the X server"
        startup_id="quorvane-e2e-$name-${RANDOM}_TIME$time"
        E2E_RUN_ENV=(DESKTOP_STARTUP_ID="$startup_id")
    fi
    started=$(date +%s%N)
    e2e_launch_another "$dir" "$(e2e_program_file "$dir")" "$E2E_DIR/$name.log"
    E2E_EXIT=
    e2e_wait_process "$E2E_OTHER_PID" 30
    later_ms=$((($(date +%s%N) - started) / 1000000))
    E2E_RUN_ENV=()
}

# later_start_ends WHAT DIR NAME WINDOWS: a later start of DIR (later_start) ends with status 0
# and leaves WINDOWS windows of the program.
later_start_ends() {
    later_start "$2" "$3"
    e2e_expect_eq "$1: a later start ends with status 0" "$E2E_EXIT" 0
    e2e_check "$1: and leaves $4 window(s)" window_count_is "$4"
}

# A second start must end well within a second on Linux; Wine takes longer to start any program.
quick_enough() { e2e_on wine || ((later_ms < 1000)); }

# connect_to SOCKET [PREFIX...]: "connected", or the error a connection to the Unix socket meets,
# for a client run through PREFIX.
connect_to() {
    local socket=$1
    shift
    "$@" /usr/bin/python3 -c '
import socket, sys
try:
    socket.socket(socket.AF_UNIX).connect(sys.argv[1])
    print("connected")
except OSError as error:
    print(type(error).__name__)' "$socket"
}

# --- The clock view, covered by another window -----------------------------------------------
dir=$(e2e_new_program_dir)
e2e_write_settings "$dir" Left=400 Top=300
e2e_start_program "$dir"
clock=$E2E_WINDOW
# What an interrupted save of long ago looks like: a start of its own removes it, a later start
# touches nothing of the running clock's.
leftover="$(e2e_settings_file "$dir").kWzQeR"
printf '[Option]\r\n' >"$leftover" && touch -d '3 days ago' "$leftover"
cover_the_clock
later_start_ends "clock view" "$dir" later 1
e2e_log "      it took $later_ms ms"
e2e_check "within a second" quick_enough
expect_forward "clock view" "$clock"
e2e_check "still in clock mode" e2e_is_clock_mode
if e2e_except_on wine "the startup id" "Windows programs are started without one"; then
    e2e_expect_eq "the clock carries the later start's startup id" \
        "$(xprop -id "$clock" _NET_STARTUP_ID | sed -n 's/.* = "\(.*\)"$/\1/p')" "$startup_id"
fi
e2e_check "the later start wrote nothing" test ! -s "$E2E_DIR/later.log"
e2e_check "and removed nothing beside the settings file" test -f "$leftover"

# --- The options view with a tick not yet accepted -------------------------------------------
e2e_key F4
e2e_check "F4 opens the options" e2e_poll 10 e2e_is_panel_mode
e2e_click_control CBox_Top
settings_before=$(e2e_bytes_of "$(e2e_settings_file "$dir")")
cover_the_clock
later_start_ends "options view" "$dir" options 1
e2e_find_window
expect_forward "options view" "$E2E_WINDOW"
e2e_check "the options stay open" e2e_is_panel_mode
e2e_expect_eq "the settings file is as it was" \
    "$(e2e_bytes_of "$(e2e_settings_file "$dir")")" "$settings_before"
e2e_click_control SBut_Ok
e2e_check "Accept returns to the clock" e2e_poll 10 e2e_is_clock_mode
e2e_expect_eq "the tick made before the later start was kept and is saved" \
    "$(e2e_setting "$dir" OnTop)" 1
e2e_check "and applied" e2e_poll 5 e2e_states_are on off

# --- A clock that does not answer ------------------------------------------------------------
first=$E2E_PROGRAM_PID
kill -STOP "$first"
E2E_RUN_ENV=()
e2e_launch_another "$dir" "$(e2e_program_file "$dir")" "$E2E_DIR/unanswered.log"
second=$E2E_OTHER_PID
e2e_check "when the running clock does not answer, a second one starts" \
    e2e_poll 30 window_count_is 2
e2e_check "and says why on standard error" \
    grep -q 'the clock already running for these settings did not answer' \
    "$E2E_DIR/unanswered.log"
kill -CONT "$first"
e2e_stop_process "$second"
e2e_check "the second one ends" e2e_poll 20 window_count_is 1

# --- Killed ----------------------------------------------------------------------------------
kill -KILL "$first"
e2e_check "kill -9 ends the clock" e2e_wait_program_end 20
e2e_check "its window is gone" e2e_poll 20 window_count_is 0
e2e_start_program "$dir"
e2e_check "after kill -9, a new start shows a clock" e2e_is_clock_mode
e2e_check "without waiting for the killed one" \
    not_grep 'did not answer\|cannot make sure' "$E2E_PROGRAM_LOG"
later_start_ends "the new clock" "$dir" after-kill 1

# --- Two folders -----------------------------------------------------------------------------
other_dir=$(e2e_new_program_dir)
e2e_write_settings "$other_dir" Left=600 Top=300
E2E_RUN_ENV=()
e2e_launch_another "$other_dir" "$(e2e_program_file "$other_dir")" "$E2E_DIR/other.log"
e2e_check "a copy in another folder starts a clock of its own" e2e_poll 60 window_count_is 2
later_start_ends "the other folder" "$other_dir" other-later 2

# --- Five starts at once ---------------------------------------------------------------------
many_dir=$(e2e_new_program_dir)
e2e_write_settings "$many_dir" Left=800 Top=300
E2E_RUN_ENV=()
many=()
for n in 1 2 3 4 5; do
    e2e_launch_another "$many_dir" "$(e2e_program_file "$many_dir")" "$E2E_DIR/many-$n.log"
    many+=("$E2E_OTHER_PID")
done
e2e_check "five starts at once: one more clock" e2e_poll 60 window_count_is 3
ended=0 zero=0
for pid in "${many[@]}"; do
    E2E_EXIT=
    if e2e_wait_process "$pid" 5; then
        ended=$((ended + 1))
        [[ "$E2E_EXIT" == 0 ]] && zero=$((zero + 1))
    fi
done
e2e_expect_eq "four of them ended" "$ended" 4
e2e_expect_eq "all with status 0" "$zero" 4
sleep 1
e2e_check "still one clock for them" window_count_is 3

# --- Another user ----------------------------------------------------------------------------
if e2e_except_on wine "another user" "Wine runs every program of a prefix as its one user"; then
    if [[ $(id -u) == 0 ]]; then
        home="$E2E_DIR/nobody"
        mkdir -p "$home/runtime" && chmod 700 "$home/runtime" && chown -R nobody:nogroup "$home"
        chmod 755 "$E2E_DIR" "$dir"
        E2E_RUN_PREFIX=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        E2E_RUN_ENV=(HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime")
        e2e_launch_another "$dir" "$(e2e_program_file "$dir")" "$E2E_DIR/nobody.log"
        e2e_check "nobody starts a clock of its own for the same folder" \
            e2e_poll 60 window_count_is 4
        e2e_check "in a private folder of its own" \
            test "$(stat -c '%a %U' "$home/runtime/quorvane")" == "700 nobody"
        # root's name, which nobody must neither reach nor use.
        socket=$(find "$E2E_RUNTIME_DIR/quorvane" -name '*.socket' | head -n 1)
        e2e_check "root's folder is root's alone" \
            test "$(stat -c '%a %U' "$E2E_RUNTIME_DIR/quorvane")" == "700 root"
        e2e_check "root's socket is root's alone" test "$(stat -c '%a %U' "$socket")" == "600 root"
        e2e_expect_eq "root can connect to it" "$(connect_to "$socket")" connected
        e2e_expect_eq "nobody cannot" \
            "$(connect_to "$socket" setpriv --reuid=nobody --regid=nogroup --clear-groups)" \
            PermissionError
        # Pointed at root's folder, nobody cannot use it: a clock of its own all the same.
        E2E_RUN_ENV=(HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$E2E_RUNTIME_DIR")
        e2e_launch_another "$dir" "$(e2e_program_file "$dir")" "$E2E_DIR/nobody-root-folder.log"
        e2e_check "nobody, given root's runtime folder, still starts a clock" \
            e2e_poll 60 window_count_is 5
        e2e_check "and says it cannot make sure of one clock" \
            grep -q 'cannot make sure that only one clock runs' "$E2E_DIR/nobody-root-folder.log"
        E2E_RUN_PREFIX=() E2E_RUN_ENV=()
        later_start_ends "root's clock, with nobody's beside it" "$dir" root-again 5
    else
        e2e_log "skip: another user (needs root to run a program as nobody)"
    fi
fi

e2e_finish
