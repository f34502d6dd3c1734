# shellcheck shell=bash
# Shared helpers of the end-to-end tests: a private X server with a window manager, the program
# started from a fresh folder, and read-back through xprop, xwininfo and screenshots.
# Sourced by the test scripts, which call e2e_setup first. Needs bash.
# Many helpers are called through e2e_poll and e2e_check, and the scripts read the variables
# that helpers set, which shellcheck cannot follow:
# shellcheck disable=SC2317,SC2034

set -u

E2E_TITLE='Quorvane  ver 1.0'
E2E_FAILURES=0
E2E_PIDS=()
E2E_PROGRAM_PID=
E2E_DIR=
E2E_WINDOW=
E2E_DIALOG=
E2E_EXIT=
E2E_CX=0 E2E_CY=0 E2E_CW=0 E2E_CH=0
E2E_FL=0 E2E_FR=0 E2E_FT=0 E2E_FB=0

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

E2E_FINISHED=

e2e_cleanup() {
    local status=$? pid
    # A script that stops before e2e_finish (a syntax error, an unset variable) has failed.
    if [[ -z "$E2E_FINISHED" && "$status" == 0 ]]; then
        e2e_log "ABORT: the script ended before its last check"
        status=1
    fi
    if [[ -n "$E2E_PROGRAM_PID" ]]; then
        # The program may run as a child of faketime or gio.
        pkill -TERM -P "$E2E_PROGRAM_PID" 2>/dev/null
        kill "$E2E_PROGRAM_PID" 2>/dev/null
        wait "$E2E_PROGRAM_PID" 2>/dev/null
    fi
    # Window manager before server; each started process by its own id.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    if [[ -n "$E2E_DIR" && -d "$E2E_DIR" ]]; then
        chmod -R u+w "$E2E_DIR" 2>/dev/null
        rm -rf "$E2E_DIR"
    fi
    exit "$status"
}

# Temporary folder, X server on a free display, openbox; everything goes away on exit.
e2e_setup() {
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    local tool missing=()
    for tool in Xvfb openbox xdotool xprop xwininfo import convert compare faketime setpriv strace \
        desktop-file-validate; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    ((${#missing[@]} == 0)) || e2e_abort "missing tools: ${missing[*]} (scripts/packages.sh lists them)"
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-e2e.XXXXXX") || e2e_abort "no temporary folder"
    e2e_start_x
    [[ -n "${E2E_NO_WM:-}" ]] || e2e_start_wm
}

# Xvfb picks the free display number itself (-displayfd) and reports it once it listens.
e2e_start_x() {
    local fifo="$E2E_DIR/displayfd" number=
    mkfifo "$fifo" || e2e_abort "mkfifo"
    # A black root: whatever the clock does not cover reads as black in screenshots.
    Xvfb -displayfd 3 -ac -br -noreset -nolisten tcp -screen 0 "${E2E_SCREEN:-1280x1024}x24" 3>"$fifo" >"$E2E_DIR/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    read -r -t 20 number <"$fifo" || e2e_abort "Xvfb did not start: $(cat "$E2E_DIR/xvfb.log")"
    rm -f "$fifo"
    export DISPLAY=":$number"
    e2e_log "X server on $DISPLAY"
}

# openbox announces itself early and names its theme once the theme (and its fonts) are loaded.
e2e_wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' &&
        xprop -root _OB_THEME | grep -q ' = '
}

e2e_start_wm() {
    openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_poll 60 e2e_wm_ready || e2e_abort "openbox did not come up: $(cat "$E2E_DIR/openbox.log")"
}

# A fresh folder with a copy of the program under its own name (quorvane, or quorvane.exe for
# Windows), its Quorvane.ini to live beside it; prints the folder.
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
    } >"$dir/Quorvane.ini"
}

# e2e_setting DIR KEY: the value of the key in the settings file (empty when absent).
e2e_setting() {
    [[ -f "$1/Quorvane.ini" ]] || return 0
    tr -d '\r' <"$1/Quorvane.ini" | sed -n "s/^$2=//p" | head -n 1
}

# e2e_start_program DIR [FAKED_TIME]: starts DIR/quorvane from DIR (at the faked local time, UTC)
# and waits for its main window; E2E_WINDOW is the client window's id. Extra environment in
# E2E_RUN_ENV, a command to run it through (setpriv) in E2E_RUN_PREFIX.
e2e_start_program() {
    e2e_start_program_at "$1" "$1/quorvane" "${2:-}"
}

# e2e_start_program_at WORKDIR PROGRAM [FAKED_TIME]: the same for any program path and folder.
e2e_start_program_at() {
    local workdir=$1 program=$2 faked=${3:-}
    local -a command
    if [[ "$E2E_PLATFORM" == session ]]; then
        # As in a Wayland session: the program chooses the platform itself.
        command=(env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-quorvane-e2e)
    else
        command=(env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
    fi
    command+=(TZ=UTC LANG=C.UTF-8 LC_ALL=C.UTF-8 "${E2E_RUN_ENV[@]}")
    if [[ -n "$faked" ]]; then
        # Only the wall clock is faked: Qt's timers run on the monotonic clock.
        command+=(FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "@$faked")
    fi
    command+=("${E2E_RUN_PREFIX[@]}" "$program")
    E2E_STARTED_AT=$(date +%s)
    (cd "$workdir" && exec "${command[@]}") >"$E2E_DIR/program.log" 2>&1 &
    E2E_PROGRAM_PID=$!
    # Generous: a busy machine may have to rebuild the font cache first.
    e2e_poll 60 e2e_find_window ||
        e2e_abort "no window appeared (program $(e2e_program_running && echo running || echo ended));" \
            "windows: $(e2e_window_list); log: $(cat "$E2E_DIR/program.log")"
    e2e_poll 20 e2e_window_settled || e2e_abort "the window manager did not map the window"
    if (($(date +%s) - E2E_STARTED_AT > 5)); then
        e2e_log "note: the window took $(($(date +%s) - E2E_STARTED_AT)) s to appear"
    fi
}
E2E_RUN_ENV=()
E2E_RUN_PREFIX=()
E2E_PLATFORM=xcb

# e2e_refuse_writes DIR: programs started from now on cannot write into DIR. Permission bits refuse
# nothing to root, so as root the program runs as nobody (with a home of its own, so that
# fontconfig can keep a cache and Qt a runtime folder) in root's folder.
e2e_refuse_writes() {
    local dir=$1
    if [[ $(id -u) == 0 ]]; then
        E2E_RUN_PREFIX=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        local home="$E2E_DIR/nobody"
        mkdir -p "$home/runtime" && chmod 700 "$home/runtime" && chown -R nobody:nogroup "$home"
        E2E_RUN_ENV=(HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime")
        chmod 755 "$E2E_DIR" "$dir"
    else
        chmod 555 "$dir"
    fi
}

# The program's visible windows with the application's title. The X server is private to the test
# and runs one program at a time, so no process id is needed (faketime and setpriv stand between
# the test and the program's own process).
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

# Mapped and given its frame extents by the window manager, if there is one.
e2e_window_settled() {
    e2e_find_window && e2e_is_window_id "$E2E_WINDOW" &&
        xwininfo -id "$E2E_WINDOW" | grep -q 'Map State: IsViewable' &&
        { [[ -n "${E2E_NO_WM:-}" ]] || xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS | grep -q ' = '; }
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

e2e_program_running() { kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; }
e2e_program_ended() { ! e2e_program_running; }

# Waits for the program to end; its exit status in E2E_EXIT.
e2e_wait_program_end() {
    e2e_poll "${1:-10}" e2e_program_ended || return 1
    wait "$E2E_PROGRAM_PID"
    E2E_EXIT=$?
    E2E_PROGRAM_PID=
}

# xwininfo waits for a click when given something else, so every id is checked first.
e2e_is_window_id() { [[ "${1:-}" =~ ^(0x[0-9a-fA-F]+|[0-9]+)$ ]]; }

# Client area of the window on the screen: sets E2E_CX E2E_CY E2E_CW E2E_CH.
e2e_client_geometry() {
    e2e_is_window_id "$1" || return 1
    local info
    info=$(xwininfo -id "$1") || return 1
    E2E_CX=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    E2E_CY=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    E2E_CW=$(sed -n 's/^ *Width: *//p' <<<"$info")
    E2E_CH=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# Frame extents left right top bottom (none without a window manager): sets E2E_FL E2E_FR E2E_FT E2E_FB.
e2e_frame_extents() {
    e2e_is_window_id "$1" || return 1
    if [[ -n "${E2E_NO_WM:-}" ]]; then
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

# e2e_outer_is X,Y: the program's window has its outer top-left there.
e2e_outer_is() { [[ "$(e2e_outer_position "$E2E_WINDOW")" == "$1" ]]; }

# Clock mode: the window cut to the face (SCALE, default 1), no frame.
e2e_is_clock_mode() {
    local scale=${1:-1}
    e2e_find_window &&
        [[ "$(e2e_shape_extents "$E2E_WINDOW")" == "$((86 * scale))x$((122 * scale))+$((32 * scale))+$((24 * scale))" ]]
}

# Panel mode: the window unshaped, in a frame with a title bar.
e2e_is_panel_mode() {
    e2e_find_window && [[ "$(e2e_shape_extents "$E2E_WINDOW")" == none ]] &&
        e2e_frame_extents "$E2E_WINDOW" && ((E2E_FT > 0))
}

e2e_net_wm_state() { xprop -id "$1" _NET_WM_STATE; }

# e2e_has_state WINDOW ATOM
e2e_has_state() { e2e_net_wm_state "$1" | grep -q "$2"; }
e2e_lacks_state() { ! e2e_has_state "$@"; }

# The window's _NET_WM_WINDOW_OPACITY as a decimal number, or "none".
e2e_opacity() {
    local value
    value=$(xprop -id "$1" _NET_WM_WINDOW_OPACITY | sed -n 's/.* = //p')
    printf '%s\n' "${value:-none}"
}

# _NET_WM_WINDOW_OPACITY that Qt's xcb plugin writes for the opacity 255 - TranspVal out of 255:
# the level (a double) times 0xffffffff, rounded to the nearest integer.
e2e_expected_opacity() {
    awk -v a="$((255 - $1))" 'BEGIN { printf "%.0f\n", int(a / 255 * 4294967295 + 0.5) }'
}

# Screenshot of the whole screen as 8-bit PPM.
e2e_screenshot() { import -window root -depth 8 "ppm:$1"; }

# e2e_face_is X Y SCALE VALUE...: the screen shows, with its top-left at X,Y, exactly the face for
# one of the display values, each face pixel a solid SCALE x SCALE block.
e2e_face_is() {
    local x=$1 y=$2 scale=$3
    shift 3
    local shot="$E2E_DIR/shot.ppm" crop="$E2E_DIR/crop.ppm" ref value differing=
    local width=$((86 * scale)) height=$((122 * scale))
    e2e_screenshot "$shot" || return 1
    convert "$shot" -crop "${width}x${height}+${x}+${y}" +repage "$crop" || return 1
    for value in "$@"; do
        ref="$E2E_DIR/face-$value-x$scale.ppm"
        "$QUORVANE_FACE_REFERENCE" "$value" "$scale" "$ref" || return 1
        differing=$(compare -metric AE "$crop" "$ref" null: 2>&1)
        [[ "$differing" == 0 ]] && return 0
    done
    e2e_log "      $differing pixels differ from the face for $* at $x,$y (saved in $E2E_LOG_DIR)"
    cp "$crop" "$E2E_LOG_DIR/$(basename "$0" .sh)-face-at-$x-$y.ppm" 2>/dev/null
    return 1
}
E2E_LOG_DIR=${E2E_LOG_DIR:-/tmp}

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

# The clock is started at a faked time of day; E2E_STARTED_AT is the real second it started.
E2E_FAKED_START='2026-12-12 10:37:00'
E2E_FAKED_START_VALUE=637
E2E_STARTED_AT=

# The display values the running clock can show now: the faked clock has run for about as long as
# the program, give or take its start-up.
e2e_clock_values() {
    local elapsed=$(($(date +%s) - E2E_STARTED_AT))
    local earliest=$((elapsed > 5 ? elapsed - 5 : 0))
    local first=$(((E2E_FAKED_START_VALUE + earliest / 60) % 720))
    local last=$(((E2E_FAKED_START_VALUE + elapsed / 60) % 720))
    if ((first == last)); then echo "$first"; else echo "$first $last"; fi
}

# e2e_face_shows_clock X Y [SCALE]: the face at X,Y shows the time the faked clock has now.
e2e_face_shows_clock() {
    # shellcheck disable=SC2046
    e2e_face_is "$1" "$2" "${3:-1}" $(e2e_clock_values)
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

# Presses F-keys and the like into the program's focused window.
e2e_key() {
    if [[ -n "${E2E_NO_WM:-}" ]]; then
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

# e2e_click_client X Y: a click at a point of the program window's client area.
e2e_click_client() {
    e2e_client_geometry "$E2E_WINDOW" && e2e_click $((E2E_CX + $1)) $((E2E_CY + $2))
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
