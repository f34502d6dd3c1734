# shellcheck shell=bash source-path=SCRIPTDIR
# What every end-to-end scenario shares, whichever system's program it drives: the checks and
# their report, a private X server with openbox (scripts/xserver.sh), the program started from a
# fresh folder, the read-back through xprop, xwininfo and screenshots, and the input through
# xdotool. What differs between the Linux program and the Windows program under Wine is in the
# platform driver that E2E_PLATFORM names (platform/linux.sh or platform/wine.sh); README.md says
# how to write a scenario. Sourced by the scenarios, which call e2e_setup first. Needs bash.
# Many helpers are called through e2e_poll and e2e_check, and the scenarios read the variables
# that helpers set, which shellcheck cannot follow:
# shellcheck disable=SC2317,SC2034

set -u

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/xserver.sh
source "$E2E_LIB_DIR/../../scripts/xserver.sh"

E2E_TITLE='Quorvane  ver 1.0'
E2E_PLATFORM=${E2E_PLATFORM:-linux}
E2E_SCENARIO=$(basename "$0" .sh)
E2E_FAILURES=0
E2E_PROGRAM_PID=
E2E_DIR=
E2E_WINDOW=
E2E_DIALOG=
E2E_EXIT=
E2E_CX=0 E2E_CY=0 E2E_CW=0 E2E_CH=0
E2E_FL=0 E2E_FR=0 E2E_FT=0 E2E_FB=0
E2E_OX=0 E2E_OY=0
E2E_LOG_DIR=${E2E_LOG_DIR:-/tmp}
# Set by a scenario before e2e_setup: the screen's size, no window manager at all, and the other
# sizes the screen will take (xrandr -s), which ask for an X server that can change its size.
E2E_SCREEN=${E2E_SCREEN:-1280x1024}
E2E_NO_WM=${E2E_NO_WM:-}
E2E_SCREEN_SIZES=()
# Set before e2e_start_program: extra environment (QT_* reaches the program on both systems), a
# command to run it through (strace, setpriv), the program's arguments, and on Linux a start as
# in a Wayland session.
E2E_RUN_ENV=()
E2E_RUN_PREFIX=()
E2E_RUN_ARGS=()
E2E_WAYLAND_SESSION=
# Where the program's output goes (set by e2e_setup), and the processes of e2e_launch_another.
E2E_PROGRAM_LOG=
E2E_OTHER_PID=
E2E_OTHER_PIDS=()
# CTest reads this exit status as "skipped" (SKIP_RETURN_CODE in CMakeLists.txt).
E2E_SKIP_STATUS=77

# --- Checks and their report -----------------------------------------------------------------

e2e_log() { printf '%s\n' "$*" >&2; }

# Records a failed check and goes on, so one run reports every failure.
e2e_fail() {
    e2e_log "FAIL: $*"
    E2E_FAILURES=$((E2E_FAILURES + 1))
}

e2e_pass() { e2e_log "ok:   $*"; }

# Stops the script at once: what follows would only report consequences of this.
e2e_abort() {
    e2e_log "ABORT: $*"
    exit 1
}

# e2e_check DESCRIPTION COMMAND...: the command's success is the check.
e2e_check() {
    local what=$1
    shift
    if "$@"; then e2e_pass "$what"; else e2e_fail "$what"; fi
}

# e2e_expect_eq DESCRIPTION ACTUAL EXPECTED
e2e_expect_eq() {
    if [[ "$2" == "$3" ]]; then
        e2e_pass "$1 ($2)"
    else
        e2e_fail "$1: got '$2', expected '$3'"
    fi
}

# e2e_poll SECONDS COMMAND...: runs the command every 0.1 s until it succeeds; fails after SECONDS.
e2e_poll() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    while true; do
        if "$@" 2>/dev/null; then return 0; fi
        if ((SECONDS >= deadline)); then return 1; fi
        sleep 0.1
    done
}

# --- What applies where ----------------------------------------------------------------------

# e2e_on PLATFORM: the scenario drives that system's program (linux or wine).
e2e_on() { [[ "$E2E_PLATFORM" == "$1" ]]; }

# e2e_skip_on PLATFORM REASON...: the whole scenario does not apply to that system's program;
# there it ends at once, reported as skipped with the reason (the words joined). Called before
# e2e_setup.
e2e_skip_on() {
    e2e_on "$1" || return 0
    local platform=$1
    shift
    E2E_FINISHED=1
    e2e_log "SKIP: $E2E_SCENARIO does not apply on $platform: $*"
    exit "$E2E_SKIP_STATUS"
}

# e2e_except_on PLATFORM WHAT REASON...: true, unless the scenario drives that system's program;
# then it logs WHAT as skipped with the reason and is false. For a part of a scenario:
#   if e2e_except_on wine "the window class" "Wine names the class after the exe"; then ...; fi
e2e_except_on() {
    e2e_on "$1" || return 0
    local platform=$1 what=$2
    shift 2
    e2e_log "skip: $what (not on $platform: $*)"
    return 1
}

# --- Set-up and clean-up ---------------------------------------------------------------------

E2E_FINISHED=

e2e_cleanup() {
    local status=$?
    # A script that stops before e2e_finish (a syntax error, an unset variable) has failed.
    if [[ -z "$E2E_FINISHED" && "$status" == 0 ]]; then
        e2e_log "ABORT: the script ended before its last check"
        status=1
    fi
    e2e_stop_program
    local pid
    for pid in "${E2E_OTHER_PIDS[@]}"; do e2e_stop_process "$pid"; done
    e2e_platform_stop
    xserver_stop
    if [[ -n "$E2E_DIR" && -d "$E2E_DIR" ]]; then
        chmod -R u+w "$E2E_DIR" 2>/dev/null
        rm -rf "$E2E_DIR"
    fi
    exit "$status"
}

# Temporary folder, X server on a free display, openbox unless E2E_NO_WM, then whatever the
# platform needs (a Wine prefix); everything goes away on exit.
e2e_setup() {
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    local tool missing=()
    for tool in Xvfb openbox xdotool xprop xwininfo import convert compare python3 \
        $(e2e_platform_tools); do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    ((${#missing[@]} == 0)) || e2e_abort "missing tools: ${missing[*]} (scripts/packages.sh lists them)"
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-e2e-$E2E_PLATFORM.XXXXXX") ||
        e2e_abort "no temporary folder"
    E2E_PROGRAM_LOG="$E2E_DIR/program.log"
    local options=(--screen "$E2E_SCREEN") size
    for size in "${E2E_SCREEN_SIZES[@]}"; do options+=(--resizable "$size"); done
    [[ -n "$E2E_NO_WM" ]] || options+=(--wm)
    xserver_start "${options[@]}" "$E2E_DIR" 2>"$E2E_DIR/xserver.err" ||
        e2e_abort "$(cat "$E2E_DIR/xserver.err")"
    e2e_log "$E2E_SCENARIO on $E2E_PLATFORM, X server on $DISPLAY"
    e2e_platform_start
}

# Ends the script with the result of all checks.
e2e_finish() {
    E2E_FINISHED=1
    if ((E2E_FAILURES > 0)); then
        e2e_log "$E2E_FAILURES check(s) failed"
        exit 1
    fi
    e2e_log "all checks passed"
    exit 0
}

# --- The program and its settings file -------------------------------------------------------

# A fresh folder with a copy of the program under its own name (quorvane, or quorvane.exe for
# Windows), its settings file to live beside it; prints the folder.
e2e_new_program_dir() {
    local dir
    dir=$(mktemp -d "$E2E_DIR/run.XXXXXX") || e2e_abort "mktemp"
    cp "$QUORVANE_PROGRAM" "$dir/$(basename "$QUORVANE_PROGRAM")" ||
        e2e_abort "cannot copy $QUORVANE_PROGRAM"
    printf '%s\n' "$dir"
}

# e2e_write_settings DIR KEY=VALUE...: the settings file with these keys in section Option.
e2e_write_settings() {
    local dir=$1
    shift
    {
        printf '[Option]\r\n'
        local pair
        for pair in "$@"; do printf '%s\r\n' "$pair"; done
    } >"$(e2e_settings_file "$dir")"
}

# e2e_setting DIR KEY: the value of the key in the settings file (empty when absent).
e2e_setting() {
    local file
    file=$(e2e_settings_file "$1")
    [[ -f "$file" ]] || return 0
    tr -d '\r' <"$file" | sed -n "s/^$2=//p" | head -n 1
}

# The bytes of a file as one line of od's characters, to compare two files' exact contents.
e2e_bytes_of() { od -An -c "$1" | tr -s ' \n' ' '; }

# e2e_start_program DIR [FAKED_TIME]: starts the program of DIR from DIR and waits for its main
# window; E2E_WINDOW is the client window's id. The Linux program sees FAKED_TIME (UTC) as the
# wall clock; under Wine the real clock runs, and e2e_clock_values knows which.
e2e_start_program() {
    e2e_start_program_at "$1" "$(e2e_program_file "$1")" "${2:-}"
}

# e2e_start_program_at WORKDIR PROGRAM [FAKED_TIME]: the same for any program path and folder.
e2e_start_program_at() {
    E2E_STARTED_AT=$(date +%s)
    e2e_launch "$@"
    # Generous: a busy machine may have to rebuild the font cache first.
    e2e_poll 60 e2e_find_window ||
        e2e_abort "no window appeared (program $(e2e_program_running && echo running || echo ended));" \
            "windows: $(e2e_window_list); log: $(cat "$E2E_PROGRAM_LOG")"
    e2e_poll 20 e2e_window_settled || e2e_abort "the window manager did not map the window"
    if (($(date +%s) - E2E_STARTED_AT > 5)); then
        e2e_log "note: the window took $(($(date +%s) - E2E_STARTED_AT)) s to appear"
    fi
}

e2e_program_running() { kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; }
e2e_program_ended() { ! e2e_program_running; }

# Waits for the program to end; its exit status in E2E_EXIT.
e2e_wait_program_end() {
    e2e_poll "${1:-10}" e2e_program_ended || return 1
    wait "$E2E_PROGRAM_PID"
    E2E_EXIT=$?
    E2E_PROGRAM_PID=
}

# Ends a program still running (and what it runs under, faketime or gio) at the end of a script.
e2e_stop_program() {
    [[ -n "$E2E_PROGRAM_PID" ]] || return 0
    e2e_stop_process "$E2E_PROGRAM_PID"
    E2E_PROGRAM_PID=
}

# e2e_stop_process PID: ends a process this script started, and its children.
e2e_stop_process() {
    pkill -TERM -P "$1" 2>/dev/null
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

# e2e_launch_another WORKDIR PROGRAM LOG [FAKED_TIME]: starts one more program beside the one in
# E2E_PROGRAM_PID, as e2e_launch does, its output in LOG; sets E2E_OTHER_PID. It is ended with
# the script if it still runs then.
e2e_launch_another() {
    local pid=$E2E_PROGRAM_PID log=$E2E_PROGRAM_LOG
    E2E_PROGRAM_LOG=$3
    e2e_launch "$1" "$2" "${4:-}"
    E2E_OTHER_PID=$E2E_PROGRAM_PID
    E2E_OTHER_PIDS+=("$E2E_OTHER_PID")
    E2E_PROGRAM_PID=$pid E2E_PROGRAM_LOG=$log
}

# e2e_wait_process PID SECONDS: waits for a process of e2e_launch_another to end; its exit status
# in E2E_EXIT. Fails when it still runs after SECONDS.
e2e_wait_process() {
    e2e_poll "$2" e2e_process_ended "$1" || return 1
    wait "$1"
    E2E_EXIT=$?
}
e2e_process_ended() { ! kill -0 "$1" 2>/dev/null; }

# The clock is started at a faked time of day; E2E_STARTED_AT is the real second it started.
E2E_FAKED_START='2026-12-12 10:37:00'
E2E_FAKED_START_VALUE=637
E2E_STARTED_AT=

# e2e_face_shows_clock X Y [SCALE]: the face at X,Y shows the time the running clock has now.
e2e_face_shows_clock() {
    # shellcheck disable=SC2046
    e2e_face_is "$1" "$2" "${3:-1}" $(e2e_clock_values)
}

# --- Windows of the program ------------------------------------------------------------------

# The program's visible windows with the application's title. The X server is private to the test
# and runs one program at a time, so no process id is needed (faketime, setpriv and wine stand
# between the test and the program's own process).
e2e_titled_windows() {
    xdotool search --all --onlyvisible --name "^${E2E_TITLE}\$" 2>/dev/null
}

# The visible top-level window of the program with the application's title; sets E2E_WINDOW.
# Looked up afresh whenever the window may have been re-created.
e2e_find_window() {
    local ids id
    ids=$(e2e_titled_windows) || return 1
    for id in $ids; do
        if ! xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q DIALOG; then
            E2E_WINDOW=$id
            return 0
        fi
    done
    return 1
}

# The program's message box (a dialog window with the application's title); sets E2E_DIALOG.
e2e_find_dialog() {
    local ids id
    ids=$(e2e_titled_windows) || return 1
    for id in $ids; do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q DIALOG; then
            E2E_DIALOG=$id
            return 0
        fi
    done
    return 1
}

# Answers the message box with Return.
e2e_answer_dialog() {
    xdotool windowactivate --sync "$E2E_DIALOG" >/dev/null 2>&1
    xdotool key --clearmodifiers Return
}

# Mapped and given its frame extents by the window manager, if there is one.
e2e_window_settled() {
    e2e_find_window && e2e_is_window_id "$E2E_WINDOW" &&
        xwininfo -id "$E2E_WINDOW" | grep -q 'Map State: IsViewable' &&
        { [[ -n "$E2E_NO_WM" ]] || xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS | grep -q ' = '; }
}

# The windows with a title, their map states and window manager states, for the log of a failure.
e2e_window_list() {
    local id
    for id in $(xdotool search --all --name '.' 2>/dev/null); do
        printf '%s %s %s %s; ' "$id" "$(xprop -id "$id" WM_NAME | sed 's/^[^=]*= //')" \
            "$(xwininfo -id "$id" | sed -n 's/^ *Map State: //p')" \
            "$(xprop -id "$id" WM_STATE _NET_WM_WINDOW_TYPE | tr '\n\t' '  ')"
    done 2>/dev/null
}

# --- Read-back -------------------------------------------------------------------------------

# xwininfo waits for a click when given something else, so every id is checked first.
e2e_is_window_id() { [[ "${1:-}" =~ ^(0x[0-9a-fA-F]+|[0-9]+)$ ]]; }

# Client area of the X window on the screen: sets E2E_CX E2E_CY E2E_CW E2E_CH.
e2e_client_geometry() {
    e2e_is_window_id "$1" || return 1
    local info
    info=$(xwininfo -id "$1") || return 1
    E2E_CX=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    E2E_CY=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    E2E_CW=$(sed -n 's/^ *Width: *//p' <<<"$info")
    E2E_CH=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# Frame extents left right top bottom (none without a window manager): sets E2E_FL E2E_FR E2E_FT
# E2E_FB.
e2e_frame_extents() {
    e2e_is_window_id "$1" || return 1
    if [[ -n "$E2E_NO_WM" ]]; then
        E2E_FL=0 E2E_FR=0 E2E_FT=0 E2E_FB=0
        return 0
    fi
    local values
    values=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    [[ -n "$values" ]] || return 1
    IFS=, read -r E2E_FL E2E_FR E2E_FT E2E_FB <<<"$values"
}

# Outer top-left corner (outside the frame) as "x,y".
e2e_outer_position() {
    e2e_client_geometry "$1" && e2e_frame_extents "$1" || return 1
    printf '%s,%s\n' $((E2E_CX - E2E_FL)) $((E2E_CY - E2E_FT))
}

# e2e_outer_is X,Y: the program's window has its outer top-left there.
e2e_outer_is() { [[ "$(e2e_outer_position "$E2E_WINDOW")" == "$1" ]]; }

# The extents of the window's bounding shape as "WxH+X+Y" relative to the window, or "none" when
# the window is not shaped.
e2e_shape_extents() {
    e2e_is_window_id "$1" || return 1
    local info
    info=$(xwininfo -id "$1" -shape) || return 1
    if grep -q 'No window shape defined' <<<"$info"; then
        echo none
    else
        sed -n 's/^ *Window shape extents: *//p' <<<"$info"
    fi
}

# Clock mode: the window cut to the face (SCALE, default 1), no frame.
e2e_is_clock_mode() {
    local scale=${1:-1}
    e2e_find_window &&
        [[ "$(e2e_shape_extents "$E2E_WINDOW")" == "$((86 * scale))x$((122 * scale))+$((32 * scale))+$((24 * scale))" ]]
}

# e2e_panel_frame_readable WHAT: true where the outer rectangle of the panel window read from X is
# the form's own. Under Wine the frame around it is openbox's, or the small caption Wine draws
# itself, not the Windows frame the program places; the corner read from X is off by the
# difference (-1,+3 under openbox's frame and -4,0 with Wine's tool-window caption, in a run of
# Wine 8), so WHAT is logged as skipped there and this is false.
e2e_panel_frame_readable() {
    e2e_except_on wine "$1" "the frame read from X is not the Windows frame the program places"
}

# Panel mode: the window unshaped, with a caption.
e2e_is_panel_mode() {
    e2e_find_window && [[ "$(e2e_shape_extents "$E2E_WINDOW")" == none ]] && e2e_has_caption
}

e2e_net_wm_state() { xprop -id "$1" _NET_WM_STATE; }

# e2e_has_state WINDOW ATOM
e2e_has_state() { e2e_net_wm_state "$1" | grep -q "$2"; }
e2e_lacks_state() { ! e2e_has_state "$@"; }

# e2e_states_are on|off on|off: kept above (_NET_WM_STATE_ABOVE) and off the taskbar
# (_NET_WM_STATE_SKIP_TASKBAR).
e2e_states_are() {
    e2e_find_window || return 1
    local state above=off skip=off
    state=$(e2e_net_wm_state "$E2E_WINDOW")
    [[ "$state" == *_NET_WM_STATE_ABOVE* ]] && above=on
    [[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* ]] && skip=on
    [[ "$above $skip" == "$1 $2" ]]
}

# The window's _NET_WM_WINDOW_OPACITY as a decimal number, or "none".
e2e_opacity() {
    local value
    value=$(xprop -id "$1" _NET_WM_WINDOW_OPACITY | sed -n 's/.* = //p')
    printf '%s\n' "${value:-none}"
}

# e2e_opacity_is VALUE: the program's window has this opacity property (see e2e_expected_opacity).
e2e_opacity_is() { e2e_find_window && [[ "$(e2e_opacity "$E2E_WINDOW")" == "$1" ]]; }

# Screenshot of the whole screen as 8-bit PPM.
e2e_screenshot() { import -window root -depth 8 "ppm:$1"; }

# e2e_face_is X Y SCALE VALUE...: the screen shows, with its top-left at X,Y, exactly the face for
# one of the display values, each face pixel a solid SCALE x SCALE block.
e2e_face_is() {
    local x=$1 y=$2 scale=$3
    shift 3
    local shot="$E2E_DIR/shot.ppm" crop="$E2E_DIR/crop.ppm"
    local width=$((86 * scale)) height=$((122 * scale))
    e2e_screenshot "$shot" || return 1
    convert "$shot" -crop "${width}x${height}+${x}+${y}" +repage "$crop" || return 1
    e2e_picture_is_face "$crop" "face-at-$x-$y" "$scale" "$@"
}

# e2e_picture_is_face FILE NAME SCALE VALUE...: the picture is exactly the face for one of the
# display values; when not, it is kept in the log folder under NAME.
e2e_picture_is_face() {
    local picture=$1 name=$2 scale=$3 value differing=
    shift 3
    for value in "$@"; do
        differing=$(compare -metric AE "$picture" "$(e2e_reference_face "$value" "$scale")" null: 2>&1)
        [[ "$differing" == 0 ]] && return 0
    done
    e2e_log "      $differing pixels differ from the face for $* in $name (saved in $E2E_LOG_DIR)"
    cp "$picture" "$E2E_LOG_DIR/$E2E_SCENARIO-$E2E_PLATFORM-$name.ppm" 2>/dev/null
    return 1
}

# e2e_grab_at X Y W H PREFIX MOMENT_NS...: pictures of the screen rectangle taken at these moments
# of the wall clock (nanoseconds since 1970), to the millisecond, as PREFIX-0.ppm, PREFIX-1.ppm...;
# prints "N SENT ANSWERED" per picture, in ms after its moment (the picture is the screen at some
# time in between). Waits for the last moment.
e2e_grab_at() { "$QUORVANE_GRABAT" "$@"; }

# The wall clock now in nanoseconds since 1970.
e2e_now_ns() { date +%s%N; }

# e2e_display_values ZONE SECONDS...: the display value of the wall clock in the time zone at each
# of these seconds since 1970.
e2e_display_values() {
    local zone=$1 second hour minute
    shift
    for second in "$@"; do
        read -r hour minute < <(TZ=$zone date -d "@$second" '+%H %M')
        echo $(((10#$hour % 12) * 60 + 10#$minute))
    done
}

# e2e_reference_face VALUE SCALE: draws the face for the display value once; prints its file.
e2e_reference_face() {
    local ref="$E2E_DIR/face-$1-x$2.ppm"
    [[ -f "$ref" ]] || "$QUORVANE_FACE_REFERENCE" "$1" "$2" "$ref" || return 1
    printf '%s\n' "$ref"
}

# e2e_find_face X Y W H: looks for the face (scale 1) that the clock shows now inside the screen
# rectangle; sets E2E_OX E2E_OY to the top-left of the form it sits in (the face is at 32,24).
e2e_find_face() {
    local shot="$E2E_DIR/search.ppm" value references=() offset x y
    e2e_screenshot "$shot" || return 1
    for value in $(e2e_clock_values); do
        references+=("$(e2e_reference_face "$value" 1)") || return 1
    done
    offset=$(python3 "$E2E_LIB_DIR/findimage.py" "$shot" "$@" "${references[@]}") || return 1
    read -r x y <<<"$offset"
    E2E_OX=$(($1 + x - 32)) E2E_OY=$(($2 + y - 24))
}

# e2e_only_rect_visible X Y W H RX RY RW RH: within the screen rectangle X,Y,W,H nothing but the
# rectangle RX,RY,RW,RH (relative to X,Y) differs from the black root.
e2e_only_rect_visible() {
    local shot="$E2E_DIR/shot.ppm" maximum
    e2e_screenshot "$shot" || return 1
    maximum=$(convert "$shot" -crop "${3}x${4}+${1}+${2}" +repage -fill black \
        -draw "rectangle $5,$6 $(($5 + $7 - 1)),$(($6 + $8 - 1))" -format '%[max]' info:) || return 1
    [[ "$maximum" == 0 ]]
}

# e2e_snapshot NAME X Y W H: keeps a screenshot of the rectangle under NAME.
e2e_snapshot() {
    local shot="$E2E_DIR/shot.ppm"
    e2e_screenshot "$shot" && convert "$shot" -crop "${4}x${5}+${2}+${3}" +repage "$E2E_DIR/$1.ppm"
}

# e2e_same_as_snapshot NAME X Y W H: the rectangle looks exactly as it did in the snapshot.
e2e_same_as_snapshot() {
    e2e_snapshot "$1-now" "${@:2}" &&
        [[ "$(compare -metric AE "$E2E_DIR/$1.ppm" "$E2E_DIR/$1-now.ppm" null: 2>&1)" == 0 ]]
}

# The window manager's frame around the client window (decimal id), the root when there is none.
e2e_frame_of() {
    e2e_is_window_id "$1" || return 1
    local parent
    parent=$(xwininfo -id "$1" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-fA-F]*\).*/\1/p')
    [[ -n "$parent" ]] && printf '%d\n' "$parent"
}

# Whether the pointer at the screen point X,Y reaches the window W (its client or its frame).
e2e_pointer_reaches() {
    local at
    at=$(e2e_window_at "$1" "$2")
    [[ "$at" == "$3" || "$at" == "$(e2e_frame_of "$3")" ]]
}

# The window that takes the pointer at the screen point: a client, a window manager's frame, or
# the root.
e2e_window_at() {
    local X Y SCREEN WINDOW=
    eval "$(xdotool mousemove --sync "$1" "$2" getmouselocation --shell)"
    echo "${WINDOW:-unknown}"
}

# Heights of the program's visible override-redirect windows (its tooltips and menus): only the
# program and the window manager, which shows none, run on the private X server.
e2e_popup_heights() {
    local id info
    for id in $(xwininfo -root -children | awk '/^ +0x[0-9a-f]+ / { print $1 }'); do
        info=$(xwininfo -id "$id")
        grep -q "Map State: IsViewable" <<<"$info" || continue
        awk '/Override Redirect State: yes/ { o = 1 } /Height:/ { h = $2 } END { if (o) print h }' \
            <<<"$info"
    done
}

# --- Input -----------------------------------------------------------------------------------

# Presses F-keys and the like into the program's focused window.
e2e_key() {
    if [[ -n "$E2E_NO_WM" ]]; then
        xdotool windowfocus --sync "$E2E_WINDOW"
    else
        xdotool windowactivate --sync "$E2E_WINDOW" >/dev/null 2>&1
    fi
    xdotool key --clearmodifiers "$@"
}

# e2e_click X Y [BUTTON]: a click at a screen position.
e2e_click() {
    xdotool mousemove --sync "$1" "$2" click "${3:-1}"
}

# e2e_click_client X Y: a click at a point of the form's client area (see e2e_form_origin).
e2e_click_client() {
    e2e_form_origin && e2e_click $((E2E_OX + $1)) $((E2E_OY + $2))
}

# e2e_drag X Y DX DY: press the left button at X,Y, move by DX,DY in steps, release.
e2e_drag() {
    local x=$1 y=$2 dx=$3 dy=$4 step
    xdotool mousemove --sync "$x" "$y"
    xdotool mousedown 1
    sleep 0.2
    for step in 1 2 3 4 5; do
        xdotool mousemove --sync $((x + dx * step / 5)) $((y + dy * step / 5))
        sleep 0.05
    done
    sleep 0.2
    xdotool mouseup 1
}

# --- The options and help views --------------------------------------------------------------

# A point on each control that the scenarios use, in the form's client area once its view shows:
# the view's place in the form (Pan_Opt and Pan_Help both at 152,8, Pan_Time at 0,176) plus the
# control's place in the view (tform1.ui) plus a point inside it: the centre of a button, the
# label, the slider's groove; for a check box a point on its box.
declare -gA E2E_CONTROLS=(
    [CBox_Arun]="$((152 + 8 + 16)) $((8 + 24 + 8))"
    [CBox_Top]="$((152 + 8 + 16)) $((8 + 48 + 8))"
    [CBox_Panz]="$((152 + 8 + 16)) $((8 + 72 + 8))"
    [CBox_Transp]="$((152 + 8 + 16)) $((8 + 96 + 8))"
    [CBox_Fix]="$((152 + 8 + 16)) $((8 + 120 + 8))"
    [SBut_Ok]="$((152 + 24 + 60)) $((8 + 160 + 11))"
    [SBut_Cancel]="$((152 + 168 + 60)) $((8 + 160 + 11))"
    [SBut_Ok2]="$((152 + 168 + 60)) $((8 + 152 + 11))"
    [Lab_Site]="$((152 + 64 + 80)) $((8 + 4 + 8))"
    [RSlider_Time]="$((0 + 100)) $((176 + 16 + 12))"
)

# e2e_control_on_screen NAME: the control's point (E2E_CONTROLS) on the screen, as "x y".
e2e_control_on_screen() {
    local point=${E2E_CONTROLS[$1]:-}
    if [[ -z "$point" ]]; then
        e2e_log "no control $1 in E2E_CONTROLS"
        return 1
    fi
    e2e_form_origin || return 1
    printf '%s %s\n' $((E2E_OX + ${point% *})) $((E2E_OY + ${point#* }))
}

# e2e_click_control NAME...: a click on each control in turn.
e2e_click_control() {
    local name point
    for name in "$@"; do
        point=$(e2e_control_on_screen "$name") || return 1
        # shellcheck disable=SC2086  # "x y"
        e2e_click $point
    done
}

# e2e_change_options CONTROL...: F4, a click on each control (a check box turns over), Accept;
# checks that the options view opened and that Accept went back to clock mode. With no control,
# an Accept alone (which writes every option).
# shellcheck disable=SC2120  # called with controls or without
e2e_change_options() {
    local what=${*:-nothing changed}
    e2e_key F4
    e2e_check "F4 opens the options view" e2e_poll 10 e2e_is_panel_mode
    e2e_click_control "$@" SBut_Ok
    e2e_check "Accept ($what) returns to clock mode" e2e_poll 10 e2e_is_clock_mode
}

# --- The platform ----------------------------------------------------------------------------

[[ -f "$E2E_LIB_DIR/platform/$E2E_PLATFORM.sh" ]] ||
    e2e_abort "no platform driver $E2E_PLATFORM (E2E_PLATFORM is linux or wine)"
# shellcheck source=platform/linux.sh
source "$E2E_LIB_DIR/platform/$E2E_PLATFORM.sh"
