# shellcheck shell=bash
# A Wine prefix for the Windows program's tests (scripts/windows.sh, the end-to-end scenarios
# under Wine), kept inside a folder of the caller's. Sourced; needs bash; works with and without
# set -e.
#
#   wine_prefix_start DIR
#       Makes a fresh prefix DIR/prefix (wineboot) and waits until it is ready. Exports what every
#       later wine command of the caller then uses: WINEPREFIX; WINEDEBUG=-all; WINEDLLOVERRIDES
#       with the menu builder off (it would put the prefix's programs and file types into the
#       desktop's menus) and without the Mono and Gecko installers; and a HOME and XDG folders
#       under DIR/home, so that nothing Wine writes lands in the user's own home (menu entries,
#       MIME types, desktop folders). wineboot's output goes to DIR/wineboot.log. Returns non-zero,
#       with that output on standard error, when the prefix cannot be made.
#   wine_prefix_stop
#       Ends the processes of the prefix wine_prefix_start made (wineserver -k), if any.

wine_prefix_start() {
    local dir=${1:?wine_prefix_start: the folder is missing}
    local home="$dir/home"
    mkdir -p "$home/.local/share" "$home/.config" "$home/.cache" "$home/.local/state" || return 1
    export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
    export XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state"
    export WINEPREFIX="$dir/prefix" WINEDEBUG=-all
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
    if ! { wineboot -i && wineserver -w; } >"$dir/wineboot.log" 2>&1; then
        echo "wineboot failed: $(cat "$dir/wineboot.log")" >&2
        return 1
    fi
}

wine_prefix_stop() {
    if [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]]; then
        # Fails when the prefix's server has already ended by itself, which is no failure here.
        wineserver -k 2>/dev/null || true
    fi
    return 0
}
