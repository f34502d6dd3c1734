# shellcheck shell=bash
# The Windows program (quorvane.exe) in the end-to-end scenarios: run under Wine, with a Wine prefix
# of its own for each scenario, on the private X server; Wine turns the window's Win32 states into
# the same X properties the Linux program writes, so most read-backs are shared. The platform
# functions are listed in ../README.md. Sourced by ../lib.sh.
# Its functions are called from lib.sh and the scenarios, and it reads and sets lib.sh's variables:
# shellcheck disable=SC2317,SC2034,SC2153

# shellcheck source=scripts/wine.sh
source "$E2E_LIB_DIR/../../scripts/wine.sh"

# The Run keys of the machine (what the portable program writes) and of the user (the installer's
# program).
E2E_RUN_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
E2E_USER_RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

e2e_platform_tools() { echo wine wineboot wineserver; }

# A fresh Wine prefix in the scenario's folder, with a home of its own (scripts/wine.sh); its
# processes end before the X server.
e2e_platform_start() {
    wine_prefix_start "$E2E_DIR" 2>"$E2E_DIR/wine.err" || e2e_abort "$(cat "$E2E_DIR/wine.err")"
}

e2e_platform_stop() { wine_prefix_stop; }

# --- Start the program -----------------------------------------------------------------------

# e2e_program_file DIR: the program in a program folder.
e2e_program_file() { printf '%s/quorvane.exe\n' "$1"; }

# e2e_native_path PATH: the Windows path Wine gives a Linux path (the Z: drive is the root of the
# file system).
e2e_native_path() { printf 'Z:%s\n' "${1//\//\\}"; }

# e2e_launch WORKDIR PROGRAM [FAKED_TIME]: starts the program under Wine in the background from
# WORKDIR; sets E2E_PROGRAM_PID, its output goes to $E2E_PROGRAM_LOG. Wine passes no QT_*
# variable on but hands WINEQT_* to the program as QT_*, so E2E_RUN_ENV's QT_* are renamed. The
# real clock runs: no faked time (see e2e_clock_values). E2E_RUN_PREFIX runs wine itself;
# E2E_RUN_ARGS are the program's arguments.
e2e_launch() {
    local workdir=$1 program=$2 assignment
    local -a environment=(TZ=UTC)
    for assignment in "${E2E_RUN_ENV[@]}"; do
        [[ "$assignment" == QT_* ]] && assignment=WINE$assignment
        environment+=("$assignment")
    done
    (cd "$workdir" && exec env "${environment[@]}" "${E2E_RUN_PREFIX[@]}" wine "$program" \
        "${E2E_RUN_ARGS[@]}") >"$E2E_PROGRAM_LOG" 2>&1 &
    E2E_PROGRAM_PID=$!
}

# e2e_end_session: the Windows session ends, as at a logout: every window of the prefix's programs
# gets WM_QUERYENDSESSION, then WM_ENDSESSION.
e2e_end_session() { wineboot --end-session >>"$E2E_DIR/end-session.log" 2>&1; }

# --- Its settings file -----------------------------------------------------------------------

# e2e_settings_file DIR: the settings file of the program in DIR, beside the executable.
e2e_settings_file() { printf '%s/Quorvane.ini\n' "$1"; }

# --- Read back a window state ----------------------------------------------------------------

# The display values the real clock can show now, in the time zone of the test (UTC): the value
# when the check started and a minute either side cover a change of minute during the screenshot.
e2e_clock_values() {
    local now hour minute
    now=$(date -u +%s)
    hour=$((10#$(date -u -d "@$now" +%H) % 12))
    minute=$((10#$(date -u -d "@$now" +%M)))
    local value=$((hour * 60 + minute))
    echo "$value $(((value + 1) % 720)) $(((value + 719) % 720))"
}

# e2e_expected_opacity TRANSPVAL: Wine writes a layered window's constant alpha A (0-255) as A
# times 0x01010101, and removes the property for an opaque window.
e2e_expected_opacity() {
    local alpha=$((255 - $1))
    if ((alpha == 255)); then echo none; else echo $((alpha * 16843009)); fi
}

# The program's window has a caption. Openbox frames an ordinary window; a tool window (the window
# while it is off the taskbar) gets no frame from it, as Wine draws the small caption of Windows
# inside the X window itself, which is then taller than the face.
e2e_has_caption() {
    e2e_frame_extents "$E2E_WINDOW" && e2e_client_geometry "$E2E_WINDOW" &&
        { ((E2E_FT > 0)) || ((E2E_CH > 122)); }
}

# The top-left of the form's client area on the screen, in E2E_OX E2E_OY. Under a frame of the
# window manager, and in clock mode, it is the X window's; where Wine draws the caption itself it
# is found from the face, which the form shows at 32,24 in both modes.
e2e_form_origin() {
    e2e_client_geometry "$E2E_WINDOW" && e2e_frame_extents "$E2E_WINDOW" || return 1
    if ((E2E_FT > 0)) || [[ "$(e2e_shape_extents "$E2E_WINDOW")" != none ]]; then
        E2E_OX=$E2E_CX E2E_OY=$E2E_CY
        return 0
    fi
    e2e_find_face "$E2E_CX" "$E2E_CY" 200 220
}

# --- The autostart record --------------------------------------------------------------------

# e2e_run_value KEY [NAME]: the data of the value NAME ("Quorvane" unless given) under the Run key
# KEY as it is stored, or nothing when the value or the key is missing.
e2e_run_value() {
    local name=${2:-Quorvane}
    wine reg query "$1" /v "$name" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$name *REG_SZ *//p"
}

# e2e_command_program COMMAND: the program a command line of a Run value starts: a path in
# quotes, or else everything up to the first blank, the first program Windows tries for an
# unquoted path (C:\My for C:\My Clock\quorvane.exe). Fails on a quote that is not closed at the
# end.
e2e_command_program() {
    local command=$1
    if [[ "$command" == '"'* ]]; then
        command=${command#'"'}
        [[ "$command" == *'"' && "$command" != *'"'*'"' ]] || return 1
        printf '%s\n' "${command%'"'}"
    else
        printf '%s\n' "${command%% *}"
    fi
}

# The program the autostart record starts (the value "Quorvane" under the machine's Run key, read
# as Windows reads it), or nothing when the value or the key is missing.
e2e_autostart_command() { e2e_command_program "$(e2e_run_value "$E2E_RUN_KEY")"; }

# Where the record goes exists: the Run key.
e2e_autostart_place_exists() { wine reg query "$E2E_RUN_KEY" >/dev/null 2>&1; }

# As on a machine where the key is missing or the user may not open it (Wine has no access
# control): no record can be written.
e2e_remove_autostart_place() { wine reg delete "$E2E_RUN_KEY" /f >/dev/null 2>&1; }
