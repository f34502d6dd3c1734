# shellcheck shell=bash
# The end-to-end helpers of tests/e2e/lib.sh for the Windows program under Wine: the same private
# X server and openbox, the same read-back through xprop, xwininfo and screenshots, with a Wine
# prefix of its own for each script and the program started as quorvane.exe through wine.
# Sourced by the test scripts, which call e2e_setup first. Needs bash.
# shellcheck disable=SC2317,SC2034

# shellcheck source=../e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

E2E_RUN_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'

# The Linux setup, then a fresh Wine prefix; the prefix's processes end before the X server.
e2e_setup() {
    trap e2e_win_cleanup EXIT
    trap 'exit 130' INT TERM
    local tool missing=()
    for tool in Xvfb openbox xdotool xprop xwininfo import convert compare wine wineboot \
        wineserver; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    ((${#missing[@]} == 0)) || e2e_abort "missing tools: ${missing[*]} (scripts/packages.sh lists them)"
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-e2e-win.XXXXXX") || e2e_abort "no temporary folder"
    e2e_start_x
    e2e_start_wm
    export WINEPREFIX="$E2E_DIR/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # No desktop integration: Wine would otherwise write menu entries for the prefix.
    wineboot -i >"$E2E_DIR/wineboot.log" 2>&1 || e2e_abort "wineboot failed: $(cat "$E2E_DIR/wineboot.log")"
    wineserver -w
}

e2e_win_cleanup() {
    local status=$?
    [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]] && wineserver -k 2>/dev/null
    E2E_PROGRAM_PID=
    (exit "$status")
    e2e_cleanup
}

# A fresh folder with a copy of the program (its Quorvane.ini lives beside it); prints the folder.
e2e_new_program_dir() {
    local dir
    dir=$(mktemp -d "$E2E_DIR/run.XXXXXX") || e2e_abort "mktemp"
    cp "$QUORVANE_PROGRAM" "$dir/quorvane.exe" || e2e_abort "cannot copy $QUORVANE_PROGRAM"
    printf '%s\n' "$dir"
}

# e2e_start_program DIR: starts DIR/quorvane.exe under Wine from DIR and waits for its main window.
e2e_start_program() {
    local dir=$1
    E2E_STARTED_AT=$(date +%s)
    (cd "$dir" && exec env TZ=UTC "${E2E_RUN_ENV[@]}" wine "$dir/quorvane.exe") \
        >"$E2E_DIR/program.log" 2>&1 &
    E2E_PROGRAM_PID=$!
    e2e_poll 60 e2e_find_window ||
        e2e_abort "no window appeared (program $(e2e_program_running && echo running || echo ended));" \
            "windows: $(e2e_window_list); log: $(cat "$E2E_DIR/program.log")"
    e2e_poll 20 e2e_window_settled || e2e_abort "the window manager did not map the window"
    if (($(date +%s) - E2E_STARTED_AT > 5)); then
        e2e_log "note: the window took $(($(date +%s) - E2E_STARTED_AT)) s to appear"
    fi
}

# The Windows path Wine gives a Linux path (the Z: drive is the root of the file system).
e2e_windows_path() { printf 'Z:%s\n' "${1//\//\\}"; }

# The data of the autostart value "Quorvane", or nothing when the value or the key is missing.
e2e_run_value() {
    wine reg query "$E2E_RUN_KEY" /v Quorvane 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *Quorvane *REG_SZ *//p'
}

e2e_run_key_exists() { wine reg query "$E2E_RUN_KEY" >/dev/null 2>&1; }

# Wine writes a layered window's constant alpha A (0-255) as A times 0x01010101, and removes the
# property for an opaque window.
e2e_expected_opacity() {
    local alpha=$((255 - $1))
    if ((alpha == 255)); then echo none; else echo $((alpha * 16843009)); fi
}

# The display values the real clock can show now, in the time zone of the test (UTC): the value
# when the check started and a minute later cover a change of minute during the screenshot.
e2e_clock_values() {
    local now hour minute
    now=$(date -u +%s)
    hour=$((10#$(date -u -d "@$now" +%H) % 12))
    minute=$((10#$(date -u -d "@$now" +%M)))
    local value=$((hour * 60 + minute))
    echo "$value $(((value + 1) % 720)) $(((value + 719) % 720))"
}
