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

# Panel mode: the window unshaped, with a caption. Openbox frames an ordinary window; a tool window
# (the window while it is off the taskbar) gets no frame from it, as Wine draws the small caption
# of Windows inside the window itself.
e2e_is_panel_mode() {
    e2e_find_window && [[ "$(e2e_shape_extents "$E2E_WINDOW")" == none ]] &&
        e2e_frame_extents "$E2E_WINDOW" && e2e_client_geometry "$E2E_WINDOW" &&
        { ((E2E_FT > 0)) || ((E2E_CH > 122)); }
}

# The top-left of the form's client area on the screen as "x,y". Under a frame of the window
# manager it is the X window's; where Wine draws the caption itself it is found from the face,
# which the form shows at 32,24 in both modes.
e2e_form_origin() {
    e2e_client_geometry "$E2E_WINDOW" && e2e_frame_extents "$E2E_WINDOW" || return 1
    if ((E2E_FT > 0)) || [[ "$(e2e_shape_extents "$E2E_WINDOW")" != none ]]; then
        printf '%s,%s\n' "$E2E_CX" "$E2E_CY"
        return 0
    fi
    local shot="$E2E_DIR/origin.ppm" region="$E2E_DIR/origin-region.ppm" ref value offset
    e2e_screenshot "$shot" || return 1
    convert "$shot" -crop "200x220+${E2E_CX}+${E2E_CY}" +repage "$region" || return 1
    for value in $(e2e_clock_values); do
        ref="$E2E_DIR/face-$value-x1.ppm"
        "$QUORVANE_FACE_REFERENCE" "$value" 1 "$ref" || return 1
        offset=$(compare -metric AE -subimage-search "$region" "$ref" null: 2>&1 |
            sed -n 's/^0 @ \([0-9]*\),\([0-9]*\)$/\1 \2/p')
        if [[ -n "$offset" ]]; then
            read -r x y <<<"$offset"
            printf '%s,%s\n' $((E2E_CX + x - 32)) $((E2E_CY + y - 24))
            return 0
        fi
    done
    return 1
}

# e2e_click_client X Y: a click at a point of the form's client area.
e2e_click_client() {
    local origin
    origin=$(e2e_form_origin) || return 1
    e2e_click $((${origin%,*} + $1)) $((${origin#*,} + $2))
}
