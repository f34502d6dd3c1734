# shellcheck shell=bash
# A private X server, with a window manager if asked, for the end-to-end tests, the Windows tests
# under Wine and the benchmarks. Sourced; needs bash; works with and without set -e.
#
#   xserver_start [--wm] [--screen WxH] LOG_DIR
#       Starts Xvfb on a display it picks itself (-displayfd, so suites running side by side never
#       meet on one server), with a black root, and exports DISPLAY. With --wm it then starts
#       openbox and waits until openbox has announced itself (_NET_SUPPORTING_WM_CHECK) and loaded
#       its theme: a client mapped before that may never be managed. The servers' output goes to
#       LOG_DIR/xvfb.log and LOG_DIR/openbox.log. Returns non-zero, with the reason on standard
#       error, when either does not come up.
#   xserver_stop
#       Ends what xserver_start started, the window manager before the server, each by its own id.

XSERVER_PIDS=()

xserver_start() {
    local wm=0 screen=1280x1024 log_dir
    while (($# > 1)); do
        case $1 in
        --wm) wm=1 ;;
        --screen)
            screen=$2
            shift
            ;;
        *)
            echo "xserver_start: unknown option $1" >&2
            return 2
            ;;
        esac
        shift
    done
    log_dir=${1:?xserver_start: the log folder is missing}

    local fifo="$log_dir/displayfd" number=
    rm -f "$fifo"
    mkfifo "$fifo" || return 1
    Xvfb -displayfd 3 -ac -br -noreset -nolisten tcp -screen 0 "${screen}x24" \
        3>"$fifo" >"$log_dir/xvfb.log" 2>&1 &
    XSERVER_PIDS+=($!)
    read -r -t 20 number <"$fifo" || true
    rm -f "$fifo"
    if [[ -z "$number" ]]; then
        echo "Xvfb did not start: $(cat "$log_dir/xvfb.log")" >&2
        return 1
    fi
    export DISPLAY=":$number"
    ((wm)) || return 0

    openbox --sm-disable >"$log_dir/openbox.log" 2>&1 &
    XSERVER_PIDS+=($!)
    local deadline=$((SECONDS + 60))
    until xserver_wm_ready; do
        if ((SECONDS >= deadline)); then
            echo "openbox did not come up: $(cat "$log_dir/openbox.log")" >&2
            return 1
        fi
        sleep 0.1
    done
}

# openbox announces itself early and names its theme once the theme (and its fonts) are loaded.
xserver_wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _OB_THEME 2>/dev/null | grep -q ' = '
}

xserver_stop() {
    local i pid
    for ((i = ${#XSERVER_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${XSERVER_PIDS[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    XSERVER_PIDS=()
    return 0
}
