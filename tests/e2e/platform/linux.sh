# shellcheck shell=bash
# The Linux program in the end-to-end scenarios: started directly on the private X server (through
# faketime for a faked time of day), read back as the xcb platform of Qt writes it. The platform
# functions are listed in ../README.md. Sourced by ../lib.sh.
# Its functions are called from lib.sh and the scenarios, and it reads and sets lib.sh's variables:
# shellcheck disable=SC2317,SC2034,SC2153

e2e_platform_tools() { echo faketime setpriv strace desktop-file-validate; }

# The autostart entry goes under the first folder of $XDG_CONFIG_DIRS, a private one here, and
# the names of running clocks under $XDG_RUNTIME_DIR, private too.
e2e_platform_start() {
    E2E_XDG_CONFIG="$E2E_DIR/xdg"
    mkdir -p "$E2E_XDG_CONFIG/autostart"
    E2E_RUNTIME_DIR="$E2E_DIR/runtime"
    mkdir -m 700 "$E2E_RUNTIME_DIR"
}

e2e_platform_stop() { :; }

# --- Start the program -----------------------------------------------------------------------

# e2e_program_file DIR: the program in a program folder.
e2e_program_file() { printf '%s/quorvane\n' "$1"; }

# e2e_native_path PATH: a path as the program itself names it.
e2e_native_path() { printf '%s\n' "$1"; }

# e2e_launch WORKDIR PROGRAM [FAKED_TIME]: starts the program in the background from WORKDIR, at
# the faked local time (UTC) if one is given; sets E2E_PROGRAM_PID, its output goes to
# $E2E_PROGRAM_LOG. Extra environment in E2E_RUN_ENV, a command to run it through in
# E2E_RUN_PREFIX, its arguments in E2E_RUN_ARGS; E2E_WAYLAND_SESSION starts it as in a Wayland
# session, where it must choose X itself.
e2e_launch() {
    local workdir=$1 program=$2 faked=${3:-}
    local -a command
    if [[ -n "$E2E_WAYLAND_SESSION" ]]; then
        command=(env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-quorvane-e2e)
    else
        command=(env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
    fi
    command+=(TZ=UTC LANG=C.UTF-8 LC_ALL=C.UTF-8 "XDG_CONFIG_DIRS=$E2E_XDG_CONFIG"
        "XDG_RUNTIME_DIR=$E2E_RUNTIME_DIR" "${E2E_RUN_ENV[@]}")
    if [[ -n "$faked" ]]; then
        # Only the wall clock is faked: Qt's timers run on the monotonic clock.
        command+=(FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "@$faked")
    fi
    command+=("${E2E_RUN_PREFIX[@]}" "$program" "${E2E_RUN_ARGS[@]}")
    (cd "$workdir" && exec "${command[@]}") >"$E2E_PROGRAM_LOG" 2>&1 &
    E2E_PROGRAM_PID=$!
}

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

# --- Its settings file -----------------------------------------------------------------------

# e2e_settings_file DIR: the settings file of the program in DIR, beside the executable.
e2e_settings_file() { printf '%s/Quorvane.ini\n' "$1"; }

# --- Read back a window state ----------------------------------------------------------------

# The display values the running clock can show now: the faked clock has run for about as long as
# the program, give or take its start-up.
e2e_clock_values() {
    local elapsed=$(($(date +%s) - E2E_STARTED_AT))
    local earliest=$((elapsed > 5 ? elapsed - 5 : 0))
    local first=$(((E2E_FAKED_START_VALUE + earliest / 60) % 720))
    local last=$(((E2E_FAKED_START_VALUE + elapsed / 60) % 720))
    if ((first == last)); then echo "$first"; else echo "$first $last"; fi
}

# e2e_expected_opacity TRANSPVAL: the _NET_WM_WINDOW_OPACITY that Qt's xcb plugin writes for the
# opacity 255 - TRANSPVAL out of 255: the level (a double) times 0xffffffff, rounded.
e2e_expected_opacity() {
    awk -v a="$((255 - $1))" 'BEGIN { printf "%.0f\n", int(a / 255 * 4294967295 + 0.5) }'
}

# The program's window has a caption: the window manager's frame, with its title bar.
e2e_has_caption() { e2e_frame_extents "$E2E_WINDOW" && ((E2E_FT > 0)); }

# The top-left of the form's client area on the screen, in E2E_OX E2E_OY: the X window's.
e2e_form_origin() {
    e2e_client_geometry "$E2E_WINDOW" || return 1
    E2E_OX=$E2E_CX E2E_OY=$E2E_CY
}

# --- The autostart record --------------------------------------------------------------------

# The entry the autostart option writes, under the first folder of $XDG_CONFIG_DIRS.
e2e_autostart_entry() { printf '%s/autostart/Quorvane.desktop\n' "$E2E_XDG_CONFIG"; }

# The command the autostart record starts (the program's path), or nothing when there is none.
e2e_autostart_command() {
    local entry exec_value
    entry=$(e2e_autostart_entry)
    [[ -f "$entry" ]] || return 0
    exec_value=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
    e2e_exec_program "$exec_value"
}

# Where the record goes exists: the autostart folder.
e2e_autostart_place_exists() { [[ -d "$E2E_XDG_CONFIG/autostart" ]]; }

# As on a system without the autostart folder (the program never makes it), or where the user may
# not write into it: no record can be written.
e2e_remove_autostart_place() { rm -rf "$E2E_XDG_CONFIG/autostart"; }

# e2e_exec_program VALUE: the program path of a one-argument Exec value as it stands in a desktop
# entry: first the escapes of string values are undone, then the argument's quotes and escapes,
# then %% for %. Fails on a value that is not written that way.
e2e_exec_program() {
    local value=$1 unescaped='' arg='' i c
    for ((i = 0; i < ${#value}; i++)); do
        c=${value:i:1}
        if [[ "$c" == "\\" ]]; then
            i=$((i + 1))
            case ${value:i:1} in
            s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; "\\") c="\\" ;;
            *) return 1 ;;
            esac
        fi
        unescaped+=$c
    done
    if [[ "$unescaped" != \"*\" ]]; then
        # Unquoted, the argument holds no reserved character.
        [[ "$unescaped" != *[[:space:]\"\'\\\>\<~\|\&\;\$\*\?\#\(\)\`]* ]] || return 1
        printf '%s\n' "${unescaped//%%/%}"
        return 0
    fi
    unescaped=${unescaped:1:${#unescaped}-2}
    for ((i = 0; i < ${#unescaped}; i++)); do
        c=${unescaped:i:1}
        if [[ "$c" == "\\" ]]; then
            i=$((i + 1))
            c=${unescaped:i:1}
            [[ "$c" == [\"\`\$\\] ]] || return 1
        elif [[ "$c" == [\"\`\$] ]]; then
            return 1
        fi
        arg+=$c
    done
    printf '%s\n' "${arg//%%/%}"
}
